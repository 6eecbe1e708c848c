// The last document the device registered ('J'), and the repeat of the last
// operation ('O').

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

// How much of the 70-byte record each device sends.
size_t LastDocumentLength(const TIdentity& Identity)
{
    const bool LongerModel = Identity.ModelName == "KORDA-\x94KZ" ||
                             Identity.ModelName == "\x82\xA0\xAD\xE2\xE0\xA5\xAB RXP410\x94" ||
                             Identity.ModelName == "VANTREL QT-F";
    switch (Identity.Generation) {
    case 1:
    case 2:
        return 42;
    case 7:
    case 9:
        return 54;
    case 8:
        return 70;
    default:
        return LongerModel ? 54 : 48;
    }
}

}  // namespace

std::vector<uint8_t> LastDocumentRecord(const TSimPrinter& Printer)
{
    const TLastDocument& Doc = Printer.LastDocument();
    const bool Short = HasShortLayout(Printer.Identity());
    const std::string Type = Doc.TypeLetter == 0 ? "FF" : std::string{'0', static_cast<char>(Doc.TypeLetter)};
    std::vector<uint8_t> Record;
    AppendNumber(Record, Doc.OperNum, 2);
    AppendNumber(Record, Doc.DocNum, size_t(DocNumberDigits(Printer.Identity())));
    AppendField(Record, Doc.Date, 8);
    AppendField(Record, Doc.Time, 4);
    AppendField(Record, Type, 2);
    AppendField(Record, Doc.Sum, 15);
    AppendNumber(Record, Doc.ReceiptNum, 5);
    if (Short) return Record;
    AppendNumber(Record, Doc.ReportNum, 5);
    AppendField(Record, Doc.BuyingSum, 15);
    Record.resize(LastDocumentLength(Printer.Identity()));
    return Record;
}

// 'J': the last-document record.
TReply LastDocument(TSimPrinter& Printer, std::span<const uint8_t>) { return {0, LastDocumentRecord(Printer)}; }

// 'O': the last operation once more; a quick-info device answers with the
// record of the document it registered.
TReply Repeat(TSimPrinter& Printer, std::span<const uint8_t>)
{
    const TLastDocument Last = Printer.LastDocument();
    if (Last.TypeLetter == 0) return {Result::Forbidden, {}};
    Printer.Register(Last.TypeLetter, Last.Sum);
    const TIdentity& Identity = Printer.Identity();
    if (IsQuickInfo(Identity)) return {0, LastDocumentRecord(Printer)};
    return {};
}

}  // namespace Sim
