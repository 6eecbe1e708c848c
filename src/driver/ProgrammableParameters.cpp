#include "VantrelFPrt.h"

#include "Codecs.h"
#include "ParameterRecords.h"
#include "VantErrors.h"

// The device's programmable settings, by their code or by name: each query
// reads the device and each setter writes it at once, nothing is cached. A
// setting is read by its parameter number and written by its write index;
// the table below gives both for every code.

namespace Vant {

namespace {

constexpr uint8_t CmdLegacySettings = 'W';

enum TParamKind : uint8_t {
    pkFlag = 1,
    pkInteger = 2,
    pkBoth = pkFlag | pkInteger,
};

constexpr int32_t NoNumber = -1;  // the code cannot be read, or cannot be written

// What the integer setter takes, and the error outside it.
struct TAccepted {
    int32_t Min = 0, Max = 0;
    TxVantInvalidArgCode Error = VANT_IAE_INVALID_PARAM_CODE;
};

struct TParamRow {
    int32_t Code;
    uint8_t Kinds;       // TParamKind
    int32_t ReadNumber;  // the parameter number of '\', or NoNumber
    int32_t TrueState;   // the device value that reads as True, for a flag
    int32_t WriteIndex;  // the write index of 'W', or NoNumber
    TAccepted Accepted;  // for an integer with a write index
};

constexpr TParamRow Flag(int32_t Code, int32_t ReadNumber, int32_t WriteIndex, int32_t TrueState = 0)
{
    return {Code, pkFlag, ReadNumber, TrueState, WriteIndex, {}};
}

constexpr TParamRow Integer(int32_t Code, int32_t ReadNumber, int32_t WriteIndex = NoNumber, TAccepted Accepted = {})
{
    return {Code, pkInteger, ReadNumber, 0, WriteIndex, Accepted};
}

constexpr TAccepted Timeouts{0, 900, VANT_IAE_INVALID_TIMEOUT};

// The code without a name: as a flag it reads parameter 33, as an integer
// it depends on the firmware (FirmwareDependentValue).
constexpr int32_t UnnamedCode = 36;

// Several codes share a write index (9 and 11, 12 and 26, 13 and 27): they
// are sent as the device numbers them, and which setting changes is the
// device's matter.
constexpr TParamRow ParamTable[] = {
    Integer(VANT_PARAM_PRN_TIMEOUT, 310, 1, Timeouts),
    Integer(VANT_PARAM_DSP_TIMEOUT, 311, 2, Timeouts),
    Integer(VANT_PARAM_PRN_CONTRAST, 312, 3, {0, 7, VANT_IAE_INVALID_CONTRAST}),
    Integer(VANT_PARAM_LEADING, 313, 4, {0, 255, VANT_IAE_INVALID_TIMEOUT_TYPE}),  // code 46: the line spacing
    Flag(VANT_PARAM_HEADER_ALIGN, 314, 7),
    Flag(VANT_PARAM_AUTOCUT, 316, 8),
    Flag(VANT_PARAM_ECONOMIC_MODE, 317, 9),
    Flag(VANT_PARAM_PAPER_JOURNAL, 319, 10),
    Flag(VANT_PARAM_FULL_JOURNAL, 320, 11),
    Flag(VANT_PARAM_AUTO_CASHOUT, 323, 12),
    Flag(VANT_PARAM_DECIMAL_POINT, 322, 11),
    Integer(VANT_PARAM_ROUNDUP_MODE, 333, 18, {0, 1, VANT_IAE_INVALID_ROUNDUP_MODE}),
    Integer(VANT_PARAM_ROUNDUP_UNIT, 334, 19, {0, 3, VANT_IAE_INVALID_ROUNDUP_UNIT}),
    Integer(VANT_PARAM_RESTART_COUNT, 324),
    Flag(VANT_PARAM_AUTOHEADER, NoNumber, 17),
    Flag(VANT_PARAM_AUTOHEADER_LINE1, 325, 13),
    Flag(VANT_PARAM_AUTOHEADER_LINE2, 326, 14),
    Flag(VANT_PARAM_AUTOHEADER_LINE3, 327, 15),
    Flag(VANT_PARAM_AUTOHEADER_LINE4, 328, 16),
    Flag(VANT_PARAM_HEADER_PRINTED_LINE1, 329, NoNumber, 1),
    Flag(VANT_PARAM_HEADER_PRINTED_LINE2, 330, NoNumber, 1),
    Flag(VANT_PARAM_HEADER_PRINTED_LINE3, 331, NoNumber, 1),
    Flag(VANT_PARAM_HEADER_PRINTED_LINE4, 332, NoNumber, 1),
    Integer(VANT_PARAM_CURRENT_DOC_NUMBER, 335),
    Integer(VANT_PARAM_CURRENT_REC_NUMBER, 336),
    Flag(VANT_PARAM_PAPER_AUTOLOAD, 337, 18),
    Integer(VANT_PARAM_FISCAL_TIME_INTERVAL, 338, 19, {0, 255, VANT_IAE_INVALID_FISC_INTERVAL}),
    Flag(VANT_PARAM_NON_FISCAL_HEADER, 339, 20),
    Flag(VANT_PARAM_DAY_ELAPSED, 340, NoNumber, 1),
    Flag(VANT_PARAM_EKL_ENABLED, 341, 21),
    Integer(VANT_PARAM_I2C_FREQUENCY, 342, 22, {0, 19, VANT_IAE_INVALID_I2C_FREQUENCY}),
    Flag(VANT_PARAM_EKLZ_AUTOTESTING, 343, 23),
    Integer(VANT_PARAM_REPORT_TOTAL_MODE, 345, 24, {0, 2, VANT_IAE_INVALID_REP_TOTAL_MODE}),
    Flag(VANT_PARAM_DOCUMENT_REPRINTING, 344, NoNumber, 1),
    Integer(VANT_PARAM_CUTTER_TESTING, 346, 25, {0, 200, VANT_IAE_INVALID_CUTTER_COUNT}),
    {UnnamedCode, pkBoth, 33, 0, NoNumber, {}},
};

constexpr bool CodesInOrder()
{
    int32_t Expected = 1;
    for (const TParamRow& Row : ParamTable)
        if (Row.Code != Expected++) return false;
    return true;
}
static_assert(CodesInOrder());

enum TParamUse : uint8_t { puRead, puWrite };

// The row of Code when it is of Kind and can be used so; every other code,
// of any 32-bit value, is refused.
const TParamRow& ParamRow(int32_t Code, TParamKind Kind, TParamUse Use)
{
    for (const TParamRow& Row : ParamTable) {
        if (Row.Code != Code) continue;
        const int32_t Number = Use == puRead ? Row.ReadNumber : Row.WriteIndex;
        if ((Row.Kinds & Kind) == 0 || Number == NoNumber) break;
        return Row;
    }
    throw EVantInvalidArg(VANT_IAE_INVALID_PARAM_CODE);
}

// The write index of an integer setting, once Value is one it takes.
uint16_t AcceptedIndex(const TParamRow& Row, int32_t Value)
{
    if (Value < Row.Accepted.Min || Value > Row.Accepted.Max) throw EVantInvalidArg(Row.Accepted.Error);
    return uint16_t(Row.WriteIndex);
}

uint16_t AcceptedIndex(TxVantParamCode Code, int32_t Value)
{
    return AcceptedIndex(ParamRow(Code, pkInteger, puWrite), Value);
}

// The device keeps a flag as a number and takes 0 for True.
int32_t FlagValue(bool Value) { return Value ? 0 : 1; }

// These two settings take 1 for True.
constexpr uint16_t IndexCutterDisabled = 5;
constexpr uint16_t IndexNarrowPaper = 6;

constexpr int32_t ParamOperNumber = 315;
constexpr int32_t ParamOperNames = 400;  // + the operator, 0..99
constexpr int32_t MaxOperNum = 99;
constexpr int32_t ParamEKLStatus = 318;  // a status word; its top two bits are the tape's state
constexpr int32_t ParamUnnamedValue = 358;

// The protocol as the write by index and as the older 'W' carry it.
struct TProtocolRow {
    int32_t Protocol;  // TVantProtocol
    int32_t Value;     // written to index 0
    uint16_t Flags;    // the flag word of the older 'W'
};

constexpr TProtocolRow Protocols[] = {{vprBS, 0, 0}, {vprXOnXoff, 1, 4}};
constexpr uint16_t IndexProtocol = 0;

const TProtocolRow& ProtocolRow(int32_t Protocol)
{
    for (const TProtocolRow& Row : Protocols)
        if (Row.Protocol == Protocol) return Row;
    throw EVantInvalidArg(VANT_IAE_INVALID_PROTOCOL);
}

void RequireQueries(const TEcrDevice& Device)
{
    if (!Device.HasIndexedParameters()) throw EVantUnsupported(TDetail::ParamQuery);
}

void RequireSetters(const TEcrDevice& Device)
{
    if (!Device.HasIndexedParameters()) throw EVantUnsupported(TDetail::ParamSet);
}

// The unnamed code read as an integer: 0 while the twelfth character of the
// firmware version is a digit up to 4, else parameter 358. Any other
// character there is no number, and fails as a conversion does.
bool ReadsUnnamedValue(const TCoreFirmwareData& Data)
{
    const uint8_t Char = Data.FirmwareVersion.Chars()[11];
    if (Char < '0' || Char > '9') {
        const TText Shown = Char >= 0x20 && Char < 0x7F ? TText(1, char16_t(Char)) : TText();
        throw EBaseError(FormatMessage(TMsg::NotAnInteger, Shown));
    }
    return Char > '4';
}

}  // namespace

bool TVantrelFPrt::QueryParameterBool(int32_t ParamCode)
{
    return Command([&] {
        RequireConnected();
        RequireQueries(FDevice);
        const TParamRow& Row = ParamRow(ParamCode, pkFlag, puRead);
        return InternalQueryParameterInt(Row.ReadNumber) == Row.TrueState;
    });
}

int32_t TVantrelFPrt::QueryParameterInt(int32_t ParamCode)
{
    return Command([&] {
        RequireConnected();
        RequireQueries(FDevice);
        const TParamRow& Row = ParamRow(ParamCode, pkInteger, puRead);
        if (Row.Code != UnnamedCode) return InternalQueryParameterInt(Row.ReadNumber);
        return ReadsUnnamedValue(FFirmware.FirmData) ? InternalQueryParameterInt(ParamUnnamedValue) : 0;
    });
}

void TVantrelFPrt::SetParameterBool(int32_t ParamCode, bool ParamValue)
{
    Command([&] {
        RequireConnected();
        RequireSetters(FDevice);
        const TParamRow& Row = ParamRow(ParamCode, pkFlag, puWrite);
        InternalSetParameter(uint16_t(Row.WriteIndex), FlagValue(ParamValue));
    });
}

void TVantrelFPrt::SetParameterInt(int32_t ParamCode, int32_t ParamValue)
{
    Command([&] {
        RequireConnected();
        RequireSetters(FDevice);
        const TParamRow& Row = ParamRow(ParamCode, pkInteger, puWrite);
        InternalSetParameter(AcceptedIndex(Row, ParamValue), ParamValue);
    });
}

int32_t TVantrelFPrt::QueryPrinterTimeout() { return QueryParameterInt(VANT_PARAM_PRN_TIMEOUT); }
int32_t TVantrelFPrt::QueryDisplayTimeout() { return QueryParameterInt(VANT_PARAM_DSP_TIMEOUT); }
int32_t TVantrelFPrt::QueryPrinterContrast() { return QueryParameterInt(VANT_PARAM_PRN_CONTRAST); }
int32_t TVantrelFPrt::QueryLeading() { return QueryParameterInt(VANT_PARAM_LEADING); }
bool TVantrelFPrt::QueryHeaderAlignment() { return QueryParameterBool(VANT_PARAM_HEADER_ALIGN); }
bool TVantrelFPrt::QueryAutocut() { return QueryParameterBool(VANT_PARAM_AUTOCUT); }
bool TVantrelFPrt::QueryEconomicMode() { return QueryParameterBool(VANT_PARAM_ECONOMIC_MODE); }
bool TVantrelFPrt::QueryPaperJournal() { return QueryParameterBool(VANT_PARAM_PAPER_JOURNAL); }
bool TVantrelFPrt::QueryFullJournal() { return QueryParameterBool(VANT_PARAM_FULL_JOURNAL); }

int32_t TVantrelFPrt::QueryOperNumber()
{
    return Command([&] {
        RequireConnected();
        RequireQueries(FDevice);
        return InternalQueryParameterInt(ParamOperNumber);
    });
}

TText TVantrelFPrt::QueryOperName(int32_t OperNum)
{
    return Command([&] {
        RequireConnected();
        RequireQueries(FDevice);
        if (OperNum < 0 || OperNum > MaxOperNum) throw EVantInvalidArg(VANT_IAE_INVALID_OPER_NUM);
        return InternalQueryParameterStr(ParamOperNames + OperNum);
    });
}

// The integer setters check their argument first; the connection and the
// generation are then tested by the write itself.
void TVantrelFPrt::SetPrinterTimeout(int32_t Timeout)
{
    Command([&] { InternalSetParameter(AcceptedIndex(VANT_PARAM_PRN_TIMEOUT, Timeout), Timeout); });
}

void TVantrelFPrt::SetDisplayTimeout(int32_t Timeout)
{
    Command([&] { InternalSetParameter(AcceptedIndex(VANT_PARAM_DSP_TIMEOUT, Timeout), Timeout); });
}

void TVantrelFPrt::SetPrinterContrast(int32_t Contrast)
{
    Command([&] { InternalSetParameter(AcceptedIndex(VANT_PARAM_PRN_CONTRAST, Contrast), Contrast); });
}

void TVantrelFPrt::SetLeading(int32_t Leading)
{
    Command([&] { InternalSetParameter(AcceptedIndex(VANT_PARAM_LEADING, Leading), Leading); });
}

void TVantrelFPrt::SetCutterDisabled(bool Disabled)
{
    Command([&] { InternalSetParameter(IndexCutterDisabled, Disabled ? 1 : 0); });
}

void TVantrelFPrt::SetNarrowPaper(bool Narrow)
{
    Command([&] { InternalSetParameter(IndexNarrowPaper, Narrow ? 1 : 0); });
}

void TVantrelFPrt::SetHeaderAlignment(bool Aligned) { SetParameterBool(VANT_PARAM_HEADER_ALIGN, Aligned); }
void TVantrelFPrt::SetAutocut(bool Autocut) { SetParameterBool(VANT_PARAM_AUTOCUT, Autocut); }
void TVantrelFPrt::SetEconomicMode(bool EconomicMode) { SetParameterBool(VANT_PARAM_ECONOMIC_MODE, EconomicMode); }
void TVantrelFPrt::SetPaperJournal(bool PaperJournal) { SetParameterBool(VANT_PARAM_PAPER_JOURNAL, PaperJournal); }
void TVantrelFPrt::SetFullJournal(bool FullJournal) { SetParameterBool(VANT_PARAM_FULL_JOURNAL, FullJournal); }

TVantEKLState TVantrelFPrt::QueryEKLState()
{
    return Command([&] {
        RequireConnected();
        if (!FDevice.CapEKLSupporting()) throw EVantUnsupported(TDetail::EKL);
        const TField<40> Value = InternalQueryParameter(ParamEKLStatus);
        const uint16_t Word = HexToWord(Value.Chars().first(4));
        return TVantEKLState((Word >> 14) & 3);
    });
}

// The protocol is checked before the write tests the connection.
void TVantrelFPrt::SetProtocol(int32_t Protocol)
{
    Command([&] { InternalSetParameter(IndexProtocol, ProtocolRow(Protocol).Value); });
}

// The driver's Protocol is not changed here: it follows the status words of
// the device's answers.
void TVantrelFPrt::SetParameters(int32_t Protocol, int32_t PrnTimeout)
{
    Command([&] {
        RequireConnected();
        AcceptedIndex(VANT_PARAM_PRN_TIMEOUT, PrnTimeout);
        if (FDevice.HasIndexedParameters()) {
            // Two writes: when the second fails, the protocol has changed already.
            SetProtocol(Protocol);
            SetPrinterTimeout(PrnTimeout);
            return;
        }
        TLegacyParamData Data;
        WordToHex(ProtocolRow(Protocol).Flags, Data.Flags.Chars());
        EncodeNumber(PrnTimeout, 0, false, Data.PrnTimeout.Bytes());
        FLink.TransferOut(CmdLegacySettings, vctInternal, RecordBytes(Data));
    });
}

}  // namespace Vant
