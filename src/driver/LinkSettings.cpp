#include "VantrelFPrt.h"

#include "SpeedRecord.h"
#include "TextCoding.h"
#include "VantErrors.h"

// The link settings. Each setter checks its value first, so a refused value
// sends nothing and leaves the setting as it was; while connected a change
// goes to the device or the port before it is stored.

namespace Vant {

namespace {

struct TBaudRateCode {
    int32_t BaudRate;
    char Code;     // what command 'C' tells the device
    bool V03Only;  // only the newer generations run this fast
};

constexpr TBaudRateCode BaudRateCodes[] = {
    {9600, '0', false},
    {19200, '1', false},
    {57600, '2', true},
    {115200, '3', true},
};

struct TPasswordData {
    TField<4> Password;
};
static_assert(sizeof(TPasswordData) == 5);

}  // namespace

void TVantrelFPrt::SetPortNum(int32_t Value)
{
    Command([&] {
        if (Value < 1 || Value > 24) throw EVantInvalidArg(VANT_IAE_INVALID_PORT_NUM);
        if (GetConnected()) throw EVantConnOpened();
        FPortNum = Value;  // the next Open uses it
    });
}

void TVantrelFPrt::SetBaudRate(int32_t Value)
{
    Command([&] {
        if (Value == FBaudRate) return;
        const TBaudRateCode* Row = nullptr;
        for (const auto& Candidate : BaudRateCodes)
            if (Candidate.BaudRate == Value) Row = &Candidate;
        if (!Row) throw EVantInvalidArg(VANT_IAE_INVALID_BAUD_RATE);
        if (GetConnected()) {
            if (Row->V03Only && !FDevice.IsV03()) throw EVantInvalidArg(VANT_IAE_UNSUPPORTED_BAUD_RATE);
            TSpeedData Data;
            Data.Code.FData[0] = uint8_t(Row->Code);
            FLink.TransferOut('C', vctInternal, RecordBytes(Data));
            FLink.SetPortBaudRate(Value);
        }
        FBaudRate = Value;
    });
}

void TVantrelFPrt::SetPassword(TTextView Value)
{
    Command([&] {
        if (Value == FPassword) return;
        // A device with a password per operator is not told of a new one.
        if (GetConnected() && !FDevice.FMultiPassword) {
            TPasswordData Data;  // the request's own header still carries the old password
            EncodeString(Value, Data.Password.Bytes(), FDevice.FCodingType, false);
            FLink.TransferOut('7', vctInternal, RecordBytes(Data));
        }
        FPassword = Value;
    });
}

void TVantrelFPrt::SetInternalTimeout(int32_t Value)
{
    Command([&] {
        if (Value < 0) throw EVantInvalidArg(VANT_IAE_INVALID_TIMEOUT);
        FLink.RetimeRunningRead(true, Value);
        FInternalTimeout = Value;
    });
}

void TVantrelFPrt::SetExternalTimeout(int32_t Value)
{
    Command([&] {
        if (Value < 0) throw EVantInvalidArg(VANT_IAE_INVALID_TIMEOUT);
        FLink.RetimeRunningRead(false, Value);
        FExternalTimeout = Value;
    });
}

}  // namespace Vant
