// The device queries: a tax ('M'), the counters ('U', 'L'), the resources
// ('D') and the clock ('H').

#include "Handlers.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Fields.h"
#include "SimPrinter.h"

namespace Sim {

// 'M': a programmable tax by its one digit; from generation 3 on. A tax
// never programmed reads as a zero rate without a name.
TReply QueryTax(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    if (Printer.Identity().Generation < 3) return {Result::NoSuchCommand, {}};
    const int Index = PaddedNumber(Record, 0, 1);
    if (Index < 0) return {Result::BadFieldFormat, {}};
    const auto At = Printer.Tables().Taxes.find(Index);
    const TTax Tax = At == Printer.Tables().Taxes.end() ? TTax{"0.00", "", "01012024"} : At->second;
    std::vector<uint8_t> Answer;
    AppendNumber(Answer, Index, 1);
    AppendField(Answer, Tax.Rate, 5);
    AppendField(Answer, Tax.Name, 20);
    AppendField(Answer, Tax.ChangeDate, 8);
    AppendField(Answer, "", 4);
    return {0, Answer};
}

// 'U': one counter by number, three digits on generations 6 and 8, four on
// the newer ones; the answer echoes the number in a field of that width.
TReply QueryCounter(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const int Generation = Printer.Identity().Generation;
    if (Generation <= 2) return {Result::NoSuchCommand, {}};
    const size_t Width = IsNewerGeneration(Generation) ? 4 : 3;
    if (Record.size() != Width + 1) return {Result::BadCommandFormat, {}};
    const int Asked = PaddedNumber(Record, 0, Width);
    if (Asked < 0) return {Result::BadFieldFormat, {}};
    const int Number = Printer.Registers().AnswerFor.value_or(Asked);
    const auto At = Printer.Registers().Counters.find(Number);
    const TCounter Counter = At == Printer.Registers().Counters.end() ? TCounter{} : At->second;
    std::vector<uint8_t> Answer;
    AppendNumber(Answer, Number, Width);
    AppendNumber(Answer, Counter.Count, 5);
    AppendField(Answer, Counter.Sum, 15);
    return {0, Answer};
}

// 'L': every counter at once, on generations 1 and 2: two sums, ten pairs of
// a count and a sum, five reserved sums.
TReply QueryCounters(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (Printer.Identity().Generation > 2) return {Result::NoSuchCommand, {}};
    const TRegisters& Registers = Printer.Registers();
    std::vector<uint8_t> Answer;
    AppendField(Answer, Registers.TotalSum, 15);
    AppendField(Answer, Registers.CashSum, 15);
    for (const TCounter& Counter : Registers.Block) {
        AppendNumber(Answer, Counter.Count, 5);
        AppendField(Answer, Counter.Sum, 15);
    }
    for (int Reserved = 0; Reserved < 5; ++Reserved) AppendField(Answer, "", 15);
    return {0, Answer};
}

// 'D': the resources left, the last fiscal report and Z report, the opening
// of the open day and the EKLZ activations left. Generations 1, 2 and 6 take
// '1' to print it all, '0' not to; the others a NUL. The 731.1F and QT-F of
// generation 3 leave out the EKLZ field.
TReply QueryResources(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const TIdentity& Identity = Printer.Identity();
    const bool Prints = IsOlderWithoutIndex(Identity.Generation);
    if (Record[1] != 0 || (Prints ? Record[0] != '0' && Record[0] != '1' : Record[0] != 0))
        return {Result::BadFieldFormat, {}};
    const TRegisters& Registers = Printer.Registers();
    const TFiscalMemory& Memory = Printer.FiscalMemory();
    std::vector<uint8_t> Answer;
    AppendNumber(Answer, 9 - Memory.Rewrites, 4);
    AppendField(Answer, Registers.DaysRemain, 4);
    AppendNumber(Answer, Memory.Reports, 5);
    AppendNumber(Answer, Memory.Records, 5);
    AppendField(Answer, Printer.DayOpen() ? Registers.DayDate : "", 8);
    AppendField(Answer, Printer.DayOpen() ? Registers.DayTime : "", 4);
    const bool Short = Identity.Generation == 3 && (Identity.ModelName == "\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94" ||
                                                    Identity.ModelName == "VANTREL QT-F");
    if (!Short) AppendField(Answer, Registers.EKLZRest, 4);
    return {0, Answer};
}

// 'H': the clock, as last set; a clock never set reads the end of 2024.
TReply QueryClock(TSimPrinter& Printer, std::span<const uint8_t>)
{
    const TTables& Tables = Printer.Tables();
    std::vector<uint8_t> Answer;
    AppendField(Answer, Tables.Date.empty() ? "30122024" : Tables.Date, 8);
    AppendField(Answer, Tables.Time.empty() ? "1015" : Tables.Time, 4);
    return {0, Answer};
}

}  // namespace Sim
