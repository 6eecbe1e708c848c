#include "Identification.h"

#include <array>
#include <span>

#include "Checked.h"

namespace Vant {

namespace {

// A model name as the device sends it: ASCII, Cyrillic letters as their
// code-page bytes (А..п at 80h..AFh, р..я at E0h..EFh). Written as text, so
// that a reader sees the name; compiled to the bytes the device sends.
struct TModelName {
    std::array<char, 31> Bytes{};
    size_t Size = 0;

    template <size_t N>
    constexpr TModelName(const char16_t (&Text)[N])
    {
        for (const char16_t C : std::u16string_view(Text, N - 1)) {
            const unsigned Code = C >= u'А' && C <= u'п'   ? 0x80 + (C - u'А')
                                  : C >= u'р' && C <= u'я' ? 0xE0 + (C - u'р')
                                                           : C;
            Bytes[Size++] = char(Code);
        }
    }
    template <size_t N>
    constexpr TModelName(const char (&Raw)[N])
    {
        for (const char C : std::string_view(Raw, N - 1)) Bytes[Size++] = C;
    }
    constexpr std::string_view View() const { return {Bytes.data(), Size}; }
};

struct TFirmwarePrefix {
    std::string_view Prefix;
    int32_t Version;
    std::string_view SubVersionAfter;  // empty: the firmware carries no sub-version
    int32_t Generation;
};

struct TModelRow {
    TModelName Name;
    TVantEcrModel Model;
    TVantCodingType Coding;
    std::span<const TFirmwarePrefix> Prefixes;
    bool EKLZ;
    // Belarusian firmware from sub-version 8.0 keeps a password per operator.
    bool MultiPasswordFrom8 = false;
};

constexpr TFirmwarePrefix GeorgianFirmware[] = {{"1.0 KA", 0x100, "1.0 KA", 9}};
// "1.0 VQT" must come before "1.0": each prefix is compared on its own length.
constexpr TFirmwarePrefix F731Firmware[] = {
    {"1.0 VQT", 0x300, "1.0 VQT B", 3}, {"1.0", 0x100, "", 1}, {"2.0", 0x200, "", 2}, {"6.0", 0x600, "", 6}};
constexpr TFirmwarePrefix KorumFFirmware[] = {{"1.0", 0x100, "", 1}, {"2.0", 0x200, "", 6}};
constexpr TFirmwarePrefix QTKFirmware[] = {{"1.0 QTK", 0x100, "1.0 QTK B", 7}};
constexpr TFirmwarePrefix MoldavianFirmware[] = {{"1.0 MD", 0x100, "1.0 MD B", 3}};
constexpr TFirmwarePrefix Gen8Firmware[] = {{"1.0", 0x100, "", 8}};
constexpr TFirmwarePrefix Gen9Firmware[] = {{"1.0", 0x100, "", 9}};
constexpr TFirmwarePrefix AzerbaijaniFirmware[] = {{"1.0 AZ", 0x100, "", 9}};
constexpr TFirmwarePrefix BelarusianFirmware[] = {{"1.0 BY", 0x100, "1.0 BY B", 3}};
// This firmware's text carries no sub-version the driver can read.
constexpr TFirmwarePrefix KordaTKFirmware[] = {{"1.0 ULVAR-TK", 0x100, "", 7}};
constexpr TFirmwarePrefix KordaFKZFirmware[] = {{"3.1", 0x301, "3.1", 3}};
constexpr TFirmwarePrefix QTFFirmware[] = {{"1.0 AZ", 0x100, "1.0 AZ", 3}};

// Latin letters are ASCII; in "ВАНТРЕЛ-731.1К" the last letter is Cyrillic,
// in "Вантрел-736K", "Вантрел-739K" and "Вантрел РЛ52K" it is Latin.
constexpr TModelRow ModelTable[] = {
    {u"NQ FR T-40", vemGRZEpson, vctGRZEpson, GeorgianFirmware, false},
    {u"NQ FR T-56", vemGRZEpson, vctGRZEpson, GeorgianFirmware, false},
    {u"ВАНТРЕЛ-731.1Ф", vem731_1F, vctGeneral, F731Firmware, false},
    {u"ВАНТРЕЛ-КОРУМ-Ф", vemKorumF, vctGeneral, KorumFFirmware, false},
    {u"Вантрел QT-K", vemQTK, vctGeneral, QTKFirmware, true},
    {u"VANTREL-731.1F", vem731_1FMD, vctMoldavian, MoldavianFirmware, false},
    {u"ВАНТРЕЛ-731.1К", vem731_1K, vctGeneral, Gen8Firmware, true},
    {u"ВАНТРЕЛ-КОРУМ-К", vemKorumK, vctGeneral, Gen8Firmware, true},
    {u"Вантрел-736K", vem736K, vctGeneral, Gen9Firmware, true},
    {u"Вантрел-739K", vem739K, vctGeneral, Gen9Firmware, true},
    {u"VANTREL-739F", vem739FAZ, vctAzerbaijani, AzerbaijaniFirmware, false},
    {u"VANTREL-736F", vem736FAZ, vctAzerbaijani, AzerbaijaniFirmware, false},
    {u"Тарлен ПЛВ-Ф", vemPLVF, vctBelarussian, BelarusianFirmware, false, true},
    {u"Вантрел РЛ52K", vemQTK, vctGeneral, QTKFirmware, true},
    {u"Тарлен ПЛВ-МФ", vemPLVF, vctBelarussian, BelarusianFirmware, false, true},
    {u"KORDA-TK", vemKordaTK, vctGeneral, KordaTKFirmware, true},
    {u"KORDA-ФKZ", vemKordaFKZ, vctGeneral, KordaFKZFirmware, false},
    {u"Вантрел RXP410Ф", vemKordaFKZ, vctGeneral, KordaFKZFirmware, false},
    // The family name, a hyphen, 739 and a letter, in the Georgian code page.
    {"\xC1\xDF\xCC\xD2\xD0\xC5\xCB-739\xD4", vemGRZ, vctGRZ, GeorgianFirmware, false},
    {u"VANTREL QT-F", vemQTFAZ, vctAzerbaijani, QTFFirmware, false},
};

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

int32_t ReadDecimal(std::string_view Text, size_t& Pos)
{
    int32_t Value = 0;
    for (; Pos < Text.size() && IsDigit(Text[Pos]); ++Pos)
        Value = CheckedAdd(CheckedMul(Value, int32_t(10)), int32_t(Text[Pos] - '0'));
    return Value;
}

}  // namespace

std::string_view FieldString(TConstBytes Field)
{
    size_t Size = 0;
    while (Size < Field.size() && Field[Size] != 0) ++Size;
    return {reinterpret_cast<const char*>(Field.data()), Size};
}

int32_t DispatchSubVersion(std::string_view AVersion, std::string_view Prefix)
{
    if (!AVersion.starts_with(Prefix)) return 0;
    size_t Pos = Prefix.size();
    const int32_t SubMajor = ReadDecimal(AVersion, Pos);
    int32_t SubMinor = 0;
    if (Pos < AVersion.size() && AVersion[Pos] == '.') {
        ++Pos;
        SubMinor = ReadDecimal(AVersion, Pos);
    }
    return CheckedAdd(CheckedMul(SubMajor, int32_t(256)), SubMinor);
}

std::optional<TEcrDevice> IdentifyDevice(std::string_view ModelName, std::string_view FirmwareVersion)
{
    for (const TModelRow& Row : ModelTable) {
        if (Row.Name.View() != ModelName) continue;
        for (const TFirmwarePrefix& Firmware : Row.Prefixes) {
            if (!FirmwareVersion.starts_with(Firmware.Prefix)) continue;
            TEcrDevice Device;
            Device.FEcrModel = Row.Model;
            Device.FEcrVersion = Firmware.Version;
            Device.FEcrSubVersion =
                Firmware.SubVersionAfter.empty() ? 0 : DispatchSubVersion(FirmwareVersion, Firmware.SubVersionAfter);
            Device.FGeneration = Firmware.Generation;
            Device.FCodingType = Row.Coding;
            Device.FEKLZSupported = Row.EKLZ;
            Device.FMultiPassword = Row.MultiPasswordFrom8 && Device.FEcrSubVersion >= 0x800;
            return Device;
        }
        return std::nullopt;  // the name is known, its firmware is not
    }
    return std::nullopt;
}

}  // namespace Vant
