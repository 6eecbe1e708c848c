#include "Status.h"

#include <cstddef>
#include <initializer_list>

namespace Vant {

namespace {

// The devices decode their status values in five ways.
enum TStatusFamily : uint8_t {
    sfGen1,      // generation 1
    sfGen268,    // generations 2, 6 and 8
    sfGen37,     // generations 3 and 7, every model but vemKordaFKZ
    sfGen9,      // generation 9
    sfKordaFKZ,  // vemKordaFKZ, a generation 3 model with a status byte of its own
};

using TFamilies = uint8_t;  // one bit per TStatusFamily

constexpr TFamilies FamiliesOf(std::initializer_list<TStatusFamily> List)
{
    TFamilies Set = 0;
    for (const TStatusFamily Family : List) Set |= TFamilies(1u << Family);
    return Set;
}

constexpr TFamilies AllFamilies = FamiliesOf({sfGen1, sfGen268, sfGen37, sfGen9, sfKordaFKZ});
constexpr TFamilies V03Families = FamiliesOf({sfGen37, sfGen9, sfKordaFKZ});
constexpr TFamilies Gen37Families = FamiliesOf({sfGen37, sfKordaFKZ});
constexpr TFamilies OlderFamilies = FamiliesOf({sfGen1, sfGen268});

// Only for an identified device.
TStatusFamily FamilyOf(const TEcrDevice& Device)
{
    if (Device.FEcrModel == vemKordaFKZ && Device.IsV03()) return sfKordaFKZ;
    if (Device.FGeneration == 9) return sfGen9;
    if (Device.IsV03()) return sfGen37;
    if (Device.FGeneration == 1) return sfGen1;
    return sfGen268;
}

bool IsIn(TStatusFamily Family, TFamilies Set) { return (Set >> Family) & 1u; }

bool BitOf(uint32_t Value, uint8_t Bit) { return (Value >> Bit) & 1u; }

// One bit of a raw status value and the flag it gives; a Clear row gives its
// flag while the bit is clear.
struct TStatusBit {
    uint8_t Bit;
    uint32_t Flag;
    TFamilies Families;
    bool Clear = false;
};

// The status word W.
constexpr TStatusBit EcrBits[] = {
    {0, VANT_S_DAY_OPENED, AllFamilies},       {4, VANT_S_FISCAL_ECR, AllFamilies},
    {5, VANT_S_FISCAL_ATTENTION, AllFamilies}, {6, VANT_S_FISCAL_FULL, AllFamilies},
    {2, VANT_S_BUFFER_ATTENTION, V03Families}, {15, VANT_S_DOC_COPY, V03Families},
    {1, VANT_S_NARROW_PAPER, V03Families},     {3, VANT_S_GRAPHIC_HEADER, Gen37Families},
};

// The status byte B. Its bits 0, 1, 2 and 4 mean other things on the older
// generations than on the V03 group, and bit 2 gives the service mode with
// opposite senses.
constexpr TStatusBit DevBits[] = {
    {3, VANT_DS_PRINTER_ERROR, AllFamilies, true},
    {5, VANT_DS_PAPER_OUT, AllFamilies},
    {6, VANT_DS_PRINTER_READY, AllFamilies},
    {7, VANT_DS_PRINTER_BUSY, AllFamilies},
    {1, VANT_DS_CASH_DRAWER, V03Families},
    {0, VANT_DS_DISPLAY_READY, FamiliesOf({sfGen37, sfGen9})},
    {2, VANT_DS_SERVICE_MODE, FamiliesOf({sfGen37, sfGen9}), true},
    {4, VANT_DS_CUT_DISABLED, FamiliesOf({sfGen37, sfGen9})},
    {0, VANT_DS_JOURNAL_ATTENTION, FamiliesOf({sfGen268})},
    {1, VANT_DS_RECEIPT_ATTENTION, FamiliesOf({sfGen268})},
    {2, VANT_DS_SERVICE_MODE, FamiliesOf({sfGen268})},
    {4, VANT_DS_PRINTER_SELECTED, OlderFamilies},
};

struct TDecoded {
    uint32_t Flags = 0;
    uint32_t Mask = 0;
};

template <size_t N>
TDecoded Decode(const TStatusBit (&Table)[N], TStatusFamily Family, uint32_t Raw)
{
    TDecoded Result;
    for (const TStatusBit& Row : Table) {
        if (!IsIn(Family, Row.Families)) continue;
        Result.Mask |= Row.Flag;
        if (BitOf(Raw, Row.Bit) != Row.Clear) Result.Flags |= Row.Flag;
    }
    return Result;
}

// The document state in W bits 8-9.
constexpr TVantDocStatus DocStates[] = {vdsClosed, vdsOpened, vdsTotal, vdsCompleted};

// The operation numbers of W bits 10-14; every other number is none.
struct TOperNumber {
    uint8_t Number;
    TVantOperType Oper;
};
constexpr TOperNumber OperNumbers[] = {
    {0, votSale}, {1, votRefund}, {2, votCashIn}, {3, votCashOut}, {13, votRefundMixed}, {18, votRefundCashless},
};

TVantOperType OperOf(uint32_t Number)
{
    for (const TOperNumber& Row : OperNumbers)
        if (Row.Number == Number) return Row.Oper;
    return votUnknown;
}

// The extended status: one bit of the bytes X0..X4 in each column where a
// flag is decoded.
struct TExSource {
    bool Decoded = false;
    uint8_t Byte = 0;
    uint8_t Bit = 0;
    bool Clear = false;
};

constexpr TExSource None{};  // not decoded in this column
constexpr TExSource X(uint8_t Byte, uint8_t Bit) { return {true, Byte, Bit, false}; }
constexpr TExSource NotX(uint8_t Byte, uint8_t Bit) { return {true, Byte, Bit, true}; }

enum TExColumn : uint8_t { ecKordaFKZ, ecGen37, ecGen9, ecOlder, ecCount };

TExColumn ExColumnOf(TStatusFamily Family)
{
    switch (Family) {
    case sfKordaFKZ:
        return ecKordaFKZ;
    case sfGen37:
        return ecGen37;
    case sfGen9:
        return ecGen9;
    case sfGen1:
    case sfGen268:
        break;
    }
    return ecOlder;
}

struct TExRow {
    uint32_t Flag;
    TExSource Columns[ecCount];
};

// Columns: vemKordaFKZ; the other V03 models on generations 3 and 7, and on
// generation 9; the older models (vem731_1F with firmware 6.0, vem731_1K).
// The other V03 models report the service mode here too, with the value the
// status byte gave: it is in their basic mask already.
constexpr TExRow ExRows[] = {
    {VANT_DS_CASH_DRAWER, {X(0, 2), X(0, 2), X(0, 2), X(0, 2)}},
    {VANT_DS_OFFLINE, {None, None, None, X(0, 3)}},
    {VANT_DS_OPENED_COVER, {X(1, 2), X(1, 2), None, X(1, 2)}},
    {VANT_DS_PAPER_FEEDING, {None, None, None, X(1, 3)}},
    {VANT_DS_STOP_ON_PAPER_OUT, {None, None, None, X(1, 5)}},
    {VANT_DS_PRINTER_ERROR, {NotX(1, 6), NotX(1, 6), NotX(1, 6), X(1, 6)}},
    {VANT_DS_MECHANICAL_ERROR, {X(2, 2), None, None, X(2, 2)}},
    {VANT_DS_CUTTER_ERROR, {X(2, 3), None, None, X(2, 3)}},
    {VANT_DS_FATAL_ERROR, {X(2, 5), None, None, X(2, 5)}},
    {VANT_DS_OVERHEATING, {X(2, 6), None, None, X(2, 6)}},
    {VANT_DS_JOURNAL_ATTENTION, {None, None, None, X(3, 2)}},
    {VANT_DS_RECEIPT_ATTENTION, {X(3, 3), None, None, X(3, 3)}},
    {VANT_DS_JOURNAL_OUT, {None, X(3, 5), None, X(3, 5)}},
    {VANT_DS_RECEIPT_OUT, {X(3, 6), X(3, 6), None, X(3, 6)}},
    {VANT_DS_SLIP_SELECTED, {None, None, None, NotX(4, 2)}},
    {VANT_DS_SLIP_WAITING, {None, None, None, X(4, 3)}},
    {VANT_DS_NO_SLIP_IN, {None, None, None, X(4, 5)}},
    {VANT_DS_NO_SLIP_OUT, {None, None, None, X(4, 6)}},
    {VANT_DS_DISPLAY_READY, {None, X(0, 0), X(0, 0), None}},
    {VANT_DS_CUT_DISABLED, {None, X(2, 0), X(2, 0), None}},
    {VANT_DS_PAPER_OUT, {None, None, X(3, 6), None}},
    {VANT_DS_PRINTER_READY, {X(0, 4), X(0, 4), X(0, 4), None}},
    {VANT_DS_PRINTER_BUSY, {X(0, 3), X(0, 3), X(0, 3), None}},
    {VANT_DS_FACTORY_SETTINGS, {X(0, 6), X(0, 6), X(0, 6), None}},
    {VANT_DS_HARDWARE_RESET, {X(0, 7), X(0, 7), X(0, 7), None}},
    {VANT_DS_HEAD_LIFTED, {None, X(3, 1), X(3, 1), None}},
    {VANT_DS_JRN_HEAD_LIFTED, {None, X(3, 0), None, None}},
};

// Rebuilds DevStatus and DevStatusMask from the status byte alone, which
// also ends the flags of an extended query.
void DecodeStatusByte(const TEcrDevice& Device, TDeviceStatus& Status)
{
    TDecoded Decoded;
    if (Device.Identified()) {
        Decoded = Decode(DevBits, FamilyOf(Device), Status.FDevCoreStatus);
        if (Device.HasExStatus()) Decoded.Mask |= VANT_DS_EX_STATUS;
    }
    Status.FDevStatus = Decoded.Flags & Decoded.Mask;
    Status.FDevStatusMask = Decoded.Mask;
}

int32_t CheckFlag(uint32_t Flags, uint32_t Mask, int32_t Flag)
{
    if (Flag < 0 || Flag > 31) return 0;
    const uint32_t M = 1u << Flag;
    if ((Mask & M) == 0) return 0;
    return (Flags & M) != 0 ? 1 : -1;
}

}  // namespace

bool UpdateEcrStatus(const TEcrDevice& Device, TDeviceStatus& Status, TDocState& Doc)
{
    const uint32_t OldStatus = Status.FEcrStatus;
    const TVantDocStatus OldDocStatus = Doc.GetDocStatus();
    const TVantOperType OldOper = Doc.GetCurrentOper();
    const TVantProtocol OldProtocol = Status.FProtocol;

    if (!Device.Identified()) {
        // The mask stays: it is what the model last reported.
        Status.FEcrStatus = 0;
        Status.FProtocol = vprUnknown;
        Doc.FDocStatus = vdsUnknown;
        Doc.FCurrentOper = votUnknown;
        Doc.FFiscalCacheOper = votUnknown;
    } else {
        const uint16_t W = Status.FEcrCoreStatus;
        const TStatusFamily Family = FamilyOf(Device);
        const TDecoded Decoded = Decode(EcrBits, Family, W);
        Status.FEcrStatus = Decoded.Flags;
        Status.FEcrStatusMask = Decoded.Mask;
        // Generation 1 speaks only the BS protocol, whatever bit 7 says.
        Status.FProtocol = Device.FGeneration > 1 && BitOf(W, 7) ? vprXOnXoff : vprBS;
        if (Device.IsV03()) {
            Doc.FDocStatus = DocStates[(W >> 8) & 0x3u];
            Doc.FCurrentOper = OperOf((W >> 10) & 0x1Fu);
            // The device holds an open document: a compound receipt collected
            // in the driver has been sent, or will never be.
            if (Doc.FDocStatus != vdsClosed) Doc.FFiscalCacheOper = votUnknown;
        }
    }

    return Status.FEcrStatus != OldStatus || Doc.GetDocStatus() != OldDocStatus || Doc.GetCurrentOper() != OldOper ||
           Status.FProtocol != OldProtocol;
}

bool UpdateDevStatus(const TEcrDevice& Device, TDeviceStatus& Status, bool NoDevStatusEvent)
{
    const uint32_t OldStatus = Status.FDevStatus;
    DecodeStatusByte(Device, Status);
    return Status.FDevStatus != OldStatus && !NoDevStatusEvent;
}

bool UpdateDevStatus(const TEcrDevice& Device, TDeviceStatus& Status, const TCoreExStatus& CoreExStatus,
                     bool NoDevStatusEvent)
{
    const uint32_t OldStatus = Status.FDevStatus;
    DecodeStatusByte(Device, Status);  // one notification, at the end

    if ((Status.FDevStatusMask & VANT_DS_EX_STATUS) != 0) {
        const TExColumn Column = ExColumnOf(FamilyOf(Device));
        for (const TExRow& Row : ExRows) {
            const TExSource& Source = Row.Columns[Column];
            if (!Source.Decoded) continue;
            Status.FDevStatusMask |= Row.Flag;
            if (BitOf(CoreExStatus[Source.Byte], Source.Bit) != Source.Clear)
                Status.FDevStatus |= Row.Flag;
            else
                Status.FDevStatus &= ~Row.Flag;
        }
        Status.FDevStatus = (Status.FDevStatus | VANT_DS_EX_STATUS) & Status.FDevStatusMask;
    }

    return Status.FDevStatus != OldStatus && !NoDevStatusEvent;
}

int32_t CheckEcrStatus(const TDeviceStatus& Status, int32_t Flag)
{
    return CheckFlag(Status.FEcrStatus, Status.FEcrStatusMask, Flag);
}

int32_t CheckDevStatus(const TDeviceStatus& Status, int32_t Flag)
{
    return CheckFlag(Status.FDevStatus, Status.FDevStatusMask, Flag);
}

}  // namespace Vant
