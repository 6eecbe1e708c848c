#include "TextCoding.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <optional>
#include <span>

#include "Codecs.h"
#include "CodingTables.h"
#include "Exceptions.h"

namespace Vant {
namespace {

constexpr uint8_t Unprintable = '?';

// The general encoder is the inverse of the general decoder on 80h..FEh: each
// character there with its byte, sorted by character for a binary search.
constexpr auto GeneralUpperHalf = [] {
    std::array<TCharByte, 0xFF - 0x80> Table{};
    for (size_t B = 0x80; B < 0xFF; ++B) Table[B - 0x80] = {DefaultCharTable[B], uint8_t(B)};
    std::ranges::sort(Table, {}, &TCharByte::Char);
    return Table;
}();
static_assert(std::ranges::adjacent_find(GeneralUpperHalf, {}, &TCharByte::Char) == GeneralUpperHalf.end(),
              "two bytes print the same character: the general encoder would have no inverse");
static_assert(GeneralUpperHalf.front().Char >= 0x80, "the upper half repeats an ASCII character");

std::optional<uint8_t> ByteOf(std::span<const TCharByte> Table, char16_t C)
{
    for (const TCharByte& Entry : Table)
        if (Entry.Char == C) return Entry.Byte;
    return std::nullopt;
}

std::optional<char16_t> CharOf(std::span<const TCharByte> Table, uint8_t B)
{
    for (const TCharByte& Entry : Table)
        if (Entry.Byte == B) return Entry.Char;
    return std::nullopt;
}

uint8_t StrEncoderDefault(char16_t C, bool AllowCtrl)
{
    if (C < 0x20) return AllowCtrl ? uint8_t(C) : Unprintable;
    if (C < 0x80) return uint8_t(C);
    const auto Found = std::ranges::lower_bound(GeneralUpperHalf, C, {}, &TCharByte::Char);
    return Found != GeneralUpperHalf.end() && Found->Char == C ? Found->Byte : Unprintable;
}

char16_t StrDecoderDefault(uint8_t B) { return DefaultCharTable[B]; }

uint8_t StrEncoderMoldavian(char16_t C, bool AllowCtrl)
{
    for (const TMoldavianLetter& Letter : MoldavianLetters) {
        if (C == Letter.Capital || C == Letter.Small) return Letter.Byte;
        if (C == DefaultCharTable[Letter.Byte]) return Unprintable;  // the shape the letter displaced
    }
    return StrEncoderDefault(C, AllowCtrl);
}

char16_t StrDecoderMoldavian(uint8_t B)
{
    for (const TMoldavianLetter& Letter : MoldavianLetters)
        if (B == Letter.Byte) return Letter.Capital;
    return StrDecoderDefault(B);
}

// The Cyrillic letters that gave up their bytes still encode to them.
uint8_t StrEncoderAzerbaijani(char16_t C, bool AllowCtrl)
{
    if (const auto B = ByteOf(AzerbaijaniLetters, C)) return *B;
    return StrEncoderDefault(C, AllowCtrl);
}

char16_t StrDecoderAzerbaijani(uint8_t B)
{
    if (const auto C = CharOf(AzerbaijaniLetters, B)) return *C;
    return StrDecoderDefault(B);
}

uint8_t StrEncoderBelarussian(char16_t C, bool AllowCtrl) { return StrEncoderDefault(C, AllowCtrl); }

char16_t StrDecoderBelarussian(uint8_t B) { return StrDecoderDefault(B); }

// Georgian letters themselves go through the general encoder, which has no
// byte for them.
uint8_t StrEncoderGRZExA(char16_t C, bool AllowCtrl)
{
    if (C >= u'a' && C <= u'z') return GRZLatinBytes[C - u'a'];
    return StrEncoderDefault(C, AllowCtrl);
}

char16_t StrDecoderGRZ(uint8_t B)
{
    if (const auto C = CharOf(GeorgianLetters, B)) return *C;
    return StrDecoderDefault(B);
}

uint8_t StrEncoderGRZEpson(char16_t C, bool AllowCtrl)
{
    if (const auto B = ByteOf(GeorgianLetters, C)) return *B;
    return StrEncoderDefault(C, AllowCtrl);
}

char16_t StrDecoderGRZEpson(uint8_t B) { return StrDecoderGRZ(B); }

char16_t AZDecoder(char16_t C)
{
    for (const TCharPair& Pair : AZTransliteration)
        if (Pair.From == C) return Pair.To;
    return C;
}

char16_t ProcStub(char16_t C) { return C; }

struct TCoding {
    uint8_t (*Encoder)(char16_t C, bool AllowCtrl);
    char16_t (*Decoder)(uint8_t B);
};

// In the order of TVantCodingType.
constexpr TCoding Codings[] = {
    {StrEncoderDefault, StrDecoderDefault},
    {StrEncoderMoldavian, StrDecoderMoldavian},
    {StrEncoderAzerbaijani, StrDecoderAzerbaijani},
    {StrEncoderBelarussian, StrDecoderBelarussian},
    {StrEncoderGRZExA, StrDecoderGRZ},
    {StrEncoderGRZEpson, StrDecoderGRZEpson},
};
static_assert(std::size(Codings) == vctGRZEpson + 1);

const TCoding& CodingOf(TVantCodingType ACodingType)
{
    return ACodingType < std::size(Codings) ? Codings[ACodingType] : Codings[vctGeneral];
}

}  // namespace

int32_t EncodeString(TTextView S, TBytes Buffer, TVantCodingType ACodingType, bool Unescape)
{
    if (Buffer.size() > size_t(std::numeric_limits<int32_t>::max())) throw EIntOverflow();  // the count must fit
    const auto Encoder = CodingOf(ACodingType).Encoder;
    // Control characters pass exactly in the texts that may also carry raw bytes.
    const bool AllowCtrl = Unescape;
    // The last byte of the field is always NUL.
    const size_t Room = Buffer.empty() ? 0 : Buffer.size() - 1;

    size_t Written = 0;
    size_t i = 0;
    while (i < S.size() && Written < Room) {
        char16_t C = S[i++];
        if (Unescape && C == u'\\') {
            if (i == S.size()) break;  // a lone backslash at the end writes nothing
            C = S[i++];
            if (const int High = HexDigitValue(C); High >= 0) {
                // One or two digits: a raw byte, past the encoder and the control rule.
                int Value = High;
                if (const int Low = i < S.size() ? HexDigitValue(S[i]) : -1; Low >= 0) {
                    Value = Value * 16 + Low;
                    ++i;
                }
                Buffer[Written++] = uint8_t(Value);
                continue;
            }
        }
        Buffer[Written++] = Encoder(C, AllowCtrl);
    }
    std::fill(Buffer.begin() + Written, Buffer.end(), 0);
    return int32_t(Written);
}

TText DecodeString(TConstBytes Buffer, TVantCodingType ACodingType, bool SpecialDecoding)
{
    const auto Decoder = CodingOf(ACodingType).Decoder;
    const auto PostMapping = ACodingType == vctAzerbaijani && SpecialDecoding ? AZDecoder : ProcStub;

    const auto End = std::find(Buffer.begin(), Buffer.end(), 0);
    TText Result;
    Result.reserve(size_t(End - Buffer.begin()));
    for (auto It = Buffer.begin(); It != End; ++It) Result += PostMapping(Decoder(*It));
    return Result;
}

}  // namespace Vant
