// The fiscal memory: its reports ('B') and the re-registration ('A').

#include "Handlers.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Fields.h"
#include "SimPrinter.h"

namespace Sim {
namespace {

// The fiscal-memory commands: the Moldavian 731.1F writes the registration
// and taxpayer numbers wider, 8 and 13 bytes at firmware 1.0 before
// sub-version 3, 10 and 13 after; every other model 8 and 12.
struct TRegistrationWidths {
    size_t RegNum, TaxPayerNum;
};

TRegistrationWidths RegistrationWidths(const TIdentity& Identity)
{
    if (Identity.ModelName != "VANTREL-731.1F") return {8, 12};
    const bool Old = Identity.FirmwareVersion.rfind("1.0", 0) == 0 && SubVersionMajor(Identity.FirmwareVersion) < 3;
    return Old ? TRegistrationWidths{8, 13} : TRegistrationWidths{10, 13};
}

// The field at Offset holds eight digits, DDMMYYYY.
bool IsDateField(std::span<const uint8_t> Record, size_t Offset)
{
    const std::string Text = FieldText(Record, Offset);
    return Text.size() == 8 && AllDigits(Text);
}

// The inspector's password, NUL-padded in five bytes at Offset.
bool InspectorPasswordMatches(const TSimPrinter& Printer, std::span<const uint8_t> Record, size_t Offset)
{
    return FieldText(Record, Offset).substr(0, 5) == Printer.FiscalMemory().InspPassword;
}

}  // namespace

// 'B': a fiscal-memory report. The password, the type ('0'/'1' full or short
// by dates, '2'/'3' by record numbers, '4' the whole memory, not on
// generations 1, 2 and 6) and the two range fields of eight bytes.
TReply FiscalReport(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const TIdentity& Identity = Printer.Identity();
    TFiscalMemory& Memory = Printer.FiscalMemory();
    for (size_t At : {5, 7, 16, 25})
        if (Record[At] != 0) return {Result::BadFieldFormat, {}};
    const uint8_t Type = Record[6];
    if (Type < '0' || Type > '4') return {Result::FieldOutOfRange, {}};
    const bool ByDate = Type <= '1', ByNum = Type == '2' || Type == '3';
    if (Type == '4' && (Identity.Generation <= 2 || Identity.Generation == 6)) return {Result::FieldOutOfRange, {}};
    int StartNum = 1, EndNum = Memory.Records;
    std::string StartDate = Memory.FirstDate, EndDate = Memory.LastDate;
    if (ByDate) {
        if (!IsDateField(Record, 8) || !IsDateField(Record, 17)) return {Result::BadFieldFormat, {}};
        StartDate = FieldText(Record, 8);
        EndDate = FieldText(Record, 17);
    } else if (ByNum) {
        StartNum = FieldNumber(Record, 8, 4);
        EndNum = FieldNumber(Record, 17, 4);
        if (StartNum < 1 || EndNum < 1) return {Result::BadFieldFormat, {}};
        if (StartNum > EndNum || EndNum > Memory.Records) return {Result::FieldOutOfRange, {}};
    } else if (Record[8] != 0 || Record[17] != 0) {
        return {Result::BadFieldFormat, {}};
    }
    if (!InspectorPasswordMatches(Printer, Record, 0)) return {Result::BadPassword, {}};

    Memory.Reports = NextCount(Memory.Reports, 5);
    const TRegistrationWidths Widths = RegistrationWidths(Identity);
    std::vector<uint8_t> Answer;
    AppendField(Answer, Identity.SerialNumber, 7);
    AppendField(Answer, Memory.RegNum, Widths.RegNum);
    AppendField(Answer, Memory.TaxPayerNum, Widths.TaxPayerNum);
    for (const std::string& Line : Printer.Tables().HeaderLines) AppendField(Answer, Line, 40);
    AppendField(Answer, Printer.LastDocument().Date, 8);
    AppendField(Answer, Printer.LastDocument().Time, 4);
    AppendNumber(Answer, Memory.Reports, 5);
    AppendField(Answer, StartDate, 8);
    AppendField(Answer, EndDate, 8);
    AppendNumber(Answer, StartNum, 4);
    AppendNumber(Answer, EndNum, 4);
    AppendField(Answer, Memory.SaleSum, 15);
    const bool Buying =
        Widths.RegNum == 8 && Widths.TaxPayerNum == 12 && (Identity.Generation == 6 || Identity.Generation == 8);
    if (Buying) AppendField(Answer, Memory.BuyingSum, 15);
    return {0, Answer};
}

// 'A': re-registration. The password, the registration and taxpayer numbers
// in the model's widths, the date, and the new password; the answer is the
// number of this re-registration, one digit.
TReply FiscalRewrite(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const TRegistrationWidths Widths = RegistrationWidths(Printer.Identity());
    const size_t TaxAt = 6 + Widths.RegNum + 1, DateAt = TaxAt + Widths.TaxPayerNum + 1, NewAt = DateAt + 9;
    if (Record.size() != NewAt + 6) return {Result::BadCommandFormat, {}};
    for (size_t At : {size_t(5), TaxAt - 1, DateAt - 1, NewAt - 1, NewAt + 5})
        if (Record[At] != 0) return {Result::BadFieldFormat, {}};
    if (!IsDateField(Record, DateAt)) return {Result::BadFieldFormat, {}};
    if (!InspectorPasswordMatches(Printer, Record, 0)) return {Result::BadPassword, {}};
    TFiscalMemory& Memory = Printer.FiscalMemory();
    if (Memory.Rewrites >= 9) return {Result::Forbidden, {}};
    ++Memory.Rewrites;
    Memory.RegNum = FieldText(Record, 6);
    Memory.TaxPayerNum = FieldText(Record, TaxAt);
    Memory.InspPassword = FieldText(Record, NewAt);
    return {0, {static_cast<uint8_t>('0' + Memory.Rewrites), 0}};
}

}  // namespace Sim
