// The compound receipt of the newer generations ('S') and the copy of the
// last document ('T').

#include "Handlers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "Fields.h"
#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {
namespace {

// The compound receipt's operations: the letter of 'S' and its number in
// bits 10-14 of the status word.
struct TFiscalOper {
    uint8_t Letter;
    uint16_t Number;
};
constexpr TFiscalOper FiscalOpers[] = {{'0', 0}, {'1', 1}, {'2', 2}, {'3', 3}, {'D', 13}, {'C', 18}};

}  // namespace

// 'S': the compound receipt of the newer generations: a 9-byte header (the
// operation letter, two flag digits, the count of property records) and the
// records, 61 bytes each. Flag 04 closes and registers the document, 08
// cancels it (the header alone), neither prints the portion and keeps it
// open; 10 (quick-info devices only) answers with the last-document record.
// The open document lives in the status word: bits 8-9 its state (1 open),
// bits 10-14 its operation.
TReply FiscalData(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    constexpr size_t HeaderSize = 9, PropSize = 61;
    constexpr uint16_t DocBits = 0x7F00, OpenBits = 0x0100;
    const TIdentity& Identity = Printer.Identity();
    if (!IsNewerGeneration(Identity.Generation)) return {Result::NoSuchCommand, {}};
    if (Record.size() < HeaderSize) return {Result::BadCommandFormat, {}};
    const std::optional<uint8_t> Parsed = ParseHexByte(Record[2], Record[3]);
    const int Count = FieldNumber(Record, 5, 3);
    if (Record[1] != 0 || Record[4] != 0 || Record[8] != 0 || !Parsed || Count < 0) return {Result::BadFieldFormat, {}};
    const uint8_t Flags = *Parsed;
    const bool Close = (Flags & 0x04) != 0, Cancel = (Flags & 0x08) != 0;
    if ((Flags & ~0x1C) != 0 || (Close && Cancel) || ((Flags & 0x10) != 0 && !IsQuickInfo(Identity)))
        return {Result::FieldOutOfRange, {}};
    const size_t Expected = Cancel ? HeaderSize : HeaderSize + PropSize * static_cast<size_t>(Count);
    if (Record.size() != Expected) return {Result::BadCommandFormat, {}};

    const uint16_t Word = Printer.StatusWord();
    const bool Open = (Word & 0x0300) != 0;
    if (Cancel && !Open) return {Result::Forbidden, {}};
    uint16_t Oper = (Word >> 10) & 0x1F;
    if (!Open) {
        // The first portion opens the document with the header's operation.
        const auto Row = std::find_if(std::begin(FiscalOpers), std::end(FiscalOpers),
                                      [&](const TFiscalOper& Known) { return Known.Letter == Record[0]; });
        if (Row == std::end(FiscalOpers)) return {Result::FieldOutOfRange, {}};
        Oper = Row->Number;
    }
    if (Close) {
        const auto Row = std::find_if(std::begin(FiscalOpers), std::end(FiscalOpers),
                                      [&](const TFiscalOper& Known) { return Known.Number == Oper; });
        Printer.Register(Row == std::end(FiscalOpers) ? Record[0] : Row->Letter, "0.00");
    }
    const bool StaysOpen = !Close && !Cancel;
    Printer.SetStatusWord(static_cast<uint16_t>((Word & ~DocBits) | (StaysOpen ? OpenBits | (Oper << 10) : 0)));
    if ((Flags & 0x10) != 0) return {0, LastDocumentRecord(Printer)};
    return {};
}

// 'T': a copy of the last document; it registers nothing.
TReply CopyDocument(TSimPrinter& Printer, std::span<const uint8_t>)
{
    if (!IsNewerGeneration(Printer.Identity().Generation)) return {Result::NoSuchCommand, {}};
    if (Printer.LastDocument().TypeLetter == 0) return {Result::Forbidden, {}};
    return {};
}

}  // namespace Sim
