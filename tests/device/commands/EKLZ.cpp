// The electronic control tape (EKLZ): its activation ('X'), its reports
// ('Y') and the closing of its archive ('Z').

#include "Handlers.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Fields.h"
#include "SimPrinter.h"
#include "Wire.h"

namespace Sim {
namespace {

// The EKLZ's own refusals.
constexpr int16_t EKLZNoData = 56;
constexpr int16_t EKLZNotActivated = 74;
constexpr int16_t EKLZNoActivations = 76;
constexpr int16_t EKLZActivated = 77;
constexpr int16_t EKLZNoArchive = 79;

}  // namespace

std::string EKLZStatusText(const TSimPrinter& Printer)
{
    const TEKLZ& EKLZ = Printer.EKLZ();
    uint32_t Word = EKLZ.Bits;
    if (EKLZ.Activated) Word |= (EKLZ.ArchiveClosed ? 0u : 0x04u) | 0x08u | (Printer.DayOpen() ? 0x40u : 0u);
    std::vector<uint8_t> Digits;
    AppendHex(Digits, Word, 4);
    return std::string(Digits.begin(), Digits.end());
}

// 'X': activates the EKLZ, which takes one of the activations left.
TReply EKLZActivate(TSimPrinter& Printer, std::span<const uint8_t>)
{
    TEKLZ& EKLZ = Printer.EKLZ();
    std::string& Rest = Printer.Registers().EKLZRest;
    if (EKLZ.Activated && !EKLZ.ArchiveClosed) return {EKLZActivated, {}};
    if (Rest == "0") return {EKLZNoActivations, {}};
    Rest = std::to_string(std::stoi(Rest) - 1);
    EKLZ.Activated = true;
    EKLZ.ArchiveClosed = false;
    return {};
}

// 'Y': an EKLZ report, 20 bytes: the type '0' to '7' and two fields of eight.
// Types '1', '6' and '7' take a number and nothing, '2' and '3' two shift
// numbers, '4' and '5' two dates, '0' nothing at all.
TReply EKLZReport(TSimPrinter& Printer, std::span<const uint8_t> Record)
{
    const std::optional<std::string> Type = PaddedText(Record, 0, 1), First = PaddedText(Record, 2, 8),
                                     Second = PaddedText(Record, 11, 8);
    if (!Type || !First || !Second || Type->size() != 1 || (*Type)[0] < '0' || (*Type)[0] > '7')
        return {Result::BadFieldFormat, {}};
    const char Letter = (*Type)[0];
    const auto Shift = [](const std::string& Text) {
        return !Text.empty() && Text.size() <= 4 && AllDigits(Text) && Text[0] != '0';
    };
    const auto CheckCode = [](const std::string& Text) {
        return !Text.empty() && AllDigits(Text) && (Text.size() == 1 || Text[0] != '0');
    };
    bool Sound = false;
    switch (Letter) {
    case '0':
        Sound = First->empty() && Second->empty();
        break;
    case '1':
    case '7':
        Sound = Shift(*First) && Second->empty();
        break;
    case '6':
        Sound = CheckCode(*First) && Second->empty();
        break;
    case '2':
    case '3':
        Sound = Shift(*First) && Shift(*Second);
        break;
    default:
        Sound = IsDate(*First) && IsDate(*Second);
        break;
    }
    if (!Sound) return {Result::BadFieldFormat, {}};
    if (!Printer.EKLZ().Activated) return {EKLZNotActivated, {}};
    // The EKLZ holds no shift after the days the fiscal memory has closed.
    if ((Letter == '1' || Letter == '7') && std::stoi(*First) > Printer.FiscalMemory().Records) return {EKLZNoData, {}};
    Printer.EKLZ().Reports.push_back(*Type + ":" + *First + ":" + *Second);
    return {};
}

// 'Z': closes the EKLZ archive, with the shift closed.
TReply EKLZCloseArchive(TSimPrinter& Printer, std::span<const uint8_t>)
{
    TEKLZ& EKLZ = Printer.EKLZ();
    if (!EKLZ.Activated) return {EKLZNotActivated, {}};
    if (EKLZ.ArchiveClosed) return {EKLZNoArchive, {}};
    if (Printer.DayOpen()) return {Result::Forbidden, {}};
    EKLZ.ArchiveClosed = true;
    return {};
}

}  // namespace Sim
