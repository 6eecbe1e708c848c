#include "Identity.h"

#include <stdexcept>

namespace Sim {
namespace {

struct TModelRow {
    const char* ModelName;
    const char* FirmwareVersion;
    int Generation;
};

// Model names in code page 866: Cyrillic letters are written as their bytes,
// Latin letters as ASCII. A literal is split where a hex escape would
// otherwise swallow a following digit or letter.
constexpr TModelRow ModelRows[IdentityRowCount] = {
    /*  1 */ {"NQ FR T-40", "1.0 KA1.00", 9},
    /*  2 ВАНТРЕЛ-731.1Ф */
    {"\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94", "1.0 VQT B3.01", 3},
    /*  3 ВАНТРЕЛ-КОРУМ-Ф */
    {"\x82\x80\x8D\x92\x90\x85\x8B-\x8A\x8E\x90\x93\x8C-\x94", "1.0", 1},
    /*  4 Вантрел QT-K */
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB QT-K", "1.0 QTK B3.03", 7},
    /*  5 */ {"VANTREL-731.1F", "1.0 MD B1.00", 3},
    /*  6 ВАНТРЕЛ-731.1К (Cyrillic К) */
    {"\x82\x80\x8D\x92\x90\x85\x8B-731.1\x8A", "1.0", 8},
    /*  7 ВАНТРЕЛ-КОРУМ-К */
    {"\x82\x80\x8D\x92\x90\x85\x8B-\x8A\x8E\x90\x93\x8C-\x8A", "1.0", 8},
    /*  8 Вантрел-736K (Latin K) */
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB-736K", "1.0", 9},
    /*  9 Вантрел-739K (Latin K) */
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB-739K", "1.0", 9},
    /* 10 */ {"VANTREL-739F", "1.0 AZ", 9},
    /* 11 */ {"VANTREL-736F", "1.0 AZ", 9},
    /* 12 Тарлен ПЛВ-Ф */
    {"\x92\xA0\xE0\xAB\xA5\xAD \x8F\x8B\x82-\x94", "1.0 BY B7.10", 3},
    /* 13 Вантрел РЛ52K (Cyrillic РЛ, Latin K) */
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB \x90\x8B"
     "52K",
     "1.0 QTK B3.03", 7},
    /* 14 Тарлен ПЛВ-МФ */
    {"\x92\xA0\xE0\xAB\xA5\xAD \x8F\x8B\x82-\x8C\x94", "1.0 BY B7.10", 3},
    /* 15 */ {"KORDA-TK", "1.0 ULVAR-TK", 7},
    /* 16 KORDA-ФKZ (Cyrillic Ф, Latin KZ) */
    {"KORDA-\x94KZ", "3.1", 3},
    /* 17 Вантрел RXP410Ф (Latin RXP410, Cyrillic Ф) */
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB RXP410\x94", "3.1", 3},
    /* 18 the Georgian model, in the device's Georgian code page */
    {"\xC1\xDF\xCC\xD2\xD0\xC5\xCB-739\xD4", "1.0 KA1.00", 9},
    /* 19 */ {"VANTREL QT-F", "1.0 AZ1.00", 3},
};

}  // namespace

TIdentity IdentityOfRow(int Row)
{
    if (Row < 1 || Row > IdentityRowCount) throw std::out_of_range("no such identification row");
    const TModelRow& Model = ModelRows[Row - 1];
    return {"0012345", Model.ModelName, "VANTREL", Model.FirmwareVersion, Model.Generation};
}

uint8_t ReadyStatusByte(int Generation)
{
    // Bit 6: printer ready. Bit 3 set: no printer error. Bit 2 means "not in
    // service mode" on the newer generations and "service mode" on the older.
    return IsNewerGeneration(Generation) ? 0x4C : 0x48;
}

bool IsNewerGeneration(int Generation) { return Generation == 3 || Generation == 7 || Generation == 9; }

bool IsOlderWithoutIndex(int Generation) { return Generation <= 2 || Generation == 6; }

int SubVersionMajor(const std::string& Firmware)
{
    const size_t At = Firmware.find(" B");
    if (At == std::string::npos) return 0;
    int Major = 0;
    for (size_t Index = At + 2; Index < Firmware.size() && Firmware[Index] >= '0' && Firmware[Index] <= '9'; ++Index)
        Major = Major * 10 + (Firmware[Index] - '0');
    return Major;
}

bool IsQuickInfo(const TIdentity& Identity)
{
    return Identity.Generation == 7 && SubVersionMajor(Identity.FirmwareVersion) >= 3;
}

bool HasShortLayout(const TIdentity& Identity)
{
    return Identity.ModelName == "VANTREL-731.1F" && SubVersionMajor(Identity.FirmwareVersion) >= 3;
}

int DocNumberDigits(const TIdentity& Identity) { return HasShortLayout(Identity) ? 6 : 5; }

}  // namespace Sim
