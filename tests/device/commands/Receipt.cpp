// The sales receipt of the older generations ('K').

#include "Handlers.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "Fields.h"
#include "SimPrinter.h"

namespace Sim {

// 'K': the sales receipt of the older generations, a 75-byte header and the
// items it counts, 82 bytes each. The document's sum is the cash paid.
TReply Receipt(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    constexpr size_t HeaderSize = 75, ItemSize = 82, ItemsCountAt = 71, PayInfoAt = 9;
    if (IsNewerGeneration(Printer.Identity().Generation)) return {Result::NoSuchCommand, {}};
    if (Record.size() < HeaderSize) return {Result::BadCommandFormat, {}};
    const std::string Count = FieldText(Record, ItemsCountAt);
    if (Count.empty() || Count.size() > 3 || !AllDigits(Count)) return {Result::BadFieldFormat, {}};
    const size_t Items = std::stoul(Count);
    if (Items == 0 || Record.size() != HeaderSize + ItemSize * Items) return {Result::BadCommandFormat, {}};
    const std::string Sum = FieldText(Record, PayInfoAt);
    Printer.Register(Record[0], Sum);
    if (Record[0] == '0') Printer.DayTotals().SaleSum = AddSums(Printer.DayTotals().SaleSum, Sum);
    return {};
}

}  // namespace Sim
