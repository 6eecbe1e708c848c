#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "TextCoding.h"

namespace Vant {
namespace {

using namespace std::literals;
using TByteList = std::vector<uint8_t>;

struct TEncoded {
    TByteList Field;
    int32_t Count;
};

// Encodes into a field of Size bytes that starts as garbage and is followed by
// a guard byte, so that the NUL fill and the field's end are both checked.
TEncoded Encode(TTextView S, size_t Size, TVantCodingType Type, bool Unescape)
{
    TByteList Memory(Size + 1, 0xAA);
    const int32_t Count = EncodeString(S, TBytes(Memory.data(), Size), Type, Unescape);
    EXPECT_EQ(Memory.back(), 0xAA) << "written past the field";
    Memory.pop_back();
    return {Memory, Count};
}

// The text bytes of S, one for each unit, in a field with room for them all.
TByteList EncodeText(TTextView S, TVantCodingType Type)
{
    TEncoded Encoded = Encode(S, S.size() + 1, Type, false);
    EXPECT_EQ(Encoded.Count, int32_t(S.size()));
    EXPECT_EQ(Encoded.Field.back(), 0);
    Encoded.Field.pop_back();
    return Encoded.Field;
}

TText Decode(const TByteList& Bytes, TVantCodingType Type = vctGeneral, bool SpecialDecoding = false)
{
    return DecodeString(Bytes, Type, SpecialDecoding);
}

TByteList Ascii(std::string_view S) { return TByteList(S.begin(), S.end()); }

TByteList Range(unsigned First, unsigned Last)
{
    TByteList Bytes;
    for (unsigned B = First; B <= Last; ++B) Bytes.push_back(uint8_t(B));
    return Bytes;
}

// The general coding's printable upper half, byte 80h first; FFh prints a space.
constexpr TTextView GeneralUpperHalf = u"АБВГДЕЖЗИЙКЛМНОП"
                                       u"РСТУФХЦЧШЩЪЫЬЭЮЯ"
                                       u"абвгдежзийклмноп"
                                       u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
                                       u"└┴─├┦┼╞╟╚╔╩╦╠═╬╧"
                                       u"╨╤╥╙╘╒╓╫╪┘┌█▀▌▐▄"
                                       u"рстуфхцчшщъыьэюя"
                                       u"Ёё╭╮╯╰→←↓↑÷±№¤\u2010 ";

TEST(TextCoding, EncodesIntoTheWholeField)
{
    struct TCase {
        TTextView Text;
        bool Unescape;
        TByteList Field;  // the whole field: its size is the field's size
        int32_t Count;
    };
    const TCase Cases[] = {
        {u"Привет", false, {0x8F, 0xE0, 0xA8, 0xA2, 0xA5, 0xE2, 0x00}, 6},
        {u"\t", false, {0x3F, 0x00}, 1},
        {u"\t", true, {0x09, 0x00}, 1},
        {u"A\0B"sv, false, {0x41, 0x3F, 0x42, 0x00}, 3},
        {u"A\0B"sv, true, {0x41, 0x00, 0x42, 0x00}, 3},
        {u"~\x7F", false, {0x7E, 0x7F, 0x00}, 2},
        {u"\U0001F600", false, {0x3F, 0x3F, 0x00}, 2},
        {u"A\xDC00", true, {0x41, 0x3F, 0x00}, 2},
        // Escapes.
        {uR"(\09)", true, {0x09, 0x00}, 1},
        {uR"(\41)", true, {0x41, 0x00}, 1},
        {uR"(\4G)", true, {0x04, 0x47, 0x00}, 2},
        {uR"(\G)", true, {0x47, 0x00}, 1},
        {uR"(\\)", true, {0x5C, 0x00}, 1},
        {uR"(\\41)", true, {0x5C, 0x34, 0x31, 0x00}, 3},
        {uR"(A\)", true, {0x41, 0x00, 0x00}, 1},
        {uR"(\411)", true, {0x41, 0x31, 0x00}, 2},
        {uR"(\00A)", true, {0x00, 0x41, 0x00}, 2},
        {uR"(\4)", true, {0x04, 0x00}, 1},
        {uR"(\FF\ff\aB)", true, {0xFF, 0xFF, 0xAB, 0x00}, 3},
        {uR"(\x)", true, {0x78, 0x00}, 1},
        {uR"(\Ж)", true, {0x86, 0x00}, 1},
        {u"\\\t", true, {0x09, 0x00}, 1},
        {uR"(\41\)", false, {0x5C, 0x34, 0x31, 0x5C, 0x00}, 4},
        // The field's size.
        {u"ABCDEF", false, {0x41, 0x42, 0x43, 0x44, 0x00}, 4},
        {u"AB", false, {0x41, 0x42, 0x00, 0x00, 0x00}, 2},
        {u"AB", false, {0x00}, 0},
        {uR"(\41\42\43)", true, {0x41, 0x42, 0x00}, 2},
        {u"Привет", false, {0x8F, 0xE0, 0x00}, 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(TextToUtf8(Case.Text) + (Case.Unescape ? " unescaped" : ""));
        const TEncoded Encoded = Encode(Case.Text, Case.Field.size(), vctGeneral, Case.Unescape);
        EXPECT_EQ(Encoded.Field, Case.Field);
        EXPECT_EQ(Encoded.Count, Case.Count);
    }
}

TEST(TextCoding, EmptyFieldIsLeftAlone)
{
    for (const bool Unescape : {false, true}) {
        const TEncoded Encoded = Encode(u"AB", 0, vctGeneral, Unescape);
        EXPECT_TRUE(Encoded.Field.empty());
        EXPECT_EQ(Encoded.Count, 0);
    }
}

TEST(TextCoding, GeneralUpperHalf)
{
    EXPECT_EQ(Decode(Range(0x80, 0xFF)), GeneralUpperHalf);
    // FFh is never produced: the space it prints is sent as 20h.
    EXPECT_EQ(EncodeText(GeneralUpperHalf.substr(0, 0x7F), vctGeneral), Range(0x80, 0xFE));
}

TEST(TextCoding, GeneralLowerHalf)
{
    const TText Printable =
        u" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~\x7F";
    EXPECT_EQ(Decode(Range(0x01, 0x7F)), TText(0x1F, u'?') + Printable);
    EXPECT_EQ(EncodeText(Printable, vctGeneral), Range(0x20, 0x7F));

    TText Controls;
    for (char16_t C = 0x01; C < 0x20; ++C) Controls += C;
    EXPECT_EQ(EncodeText(Controls, vctGeneral), TByteList(0x1F, '?'));
    TByteList Passed = Range(0x01, 0x1F);
    Passed.push_back(0x00);
    EXPECT_EQ(Encode(Controls, 0x20, vctGeneral, true).Field, Passed);
}

// The sixteen bytes where the general coding and code page 866 print different
// characters: what each byte decodes to, what the general character encodes
// to, and what code page 866's character at that byte encodes to.
TEST(TextCoding, DiffersFromCodePage866)
{
    struct TCase {
        uint8_t Byte;
        char16_t General;
        uint8_t GeneralGives;
        char16_t Cp866;
        uint8_t Cp866Gives;
    };
    const TCase Cases[] = {
        {0xC2, 0x2500, 0xC2, 0x252C, '?'},   // ─ for ┬
        {0xC4, 0x2526, 0xC4, 0x2500, 0xC2},  // ┦ for ─
        {0xDC, 0x2580, 0xDC, 0x2584, 0xDF},  // ▀ for ▄
        {0xDF, 0x2584, 0xDF, 0x2580, 0xDC},  // ▄ for ▀
        {0xF2, 0x256D, 0xF2, 0x0404, '?'},   // ╭ for Є
        {0xF3, 0x256E, 0xF3, 0x0454, '?'},   // ╮ for є
        {0xF4, 0x256F, 0xF4, 0x0407, '?'},   // ╯ for Ї
        {0xF5, 0x2570, 0xF5, 0x0457, '?'},   // ╰ for ї
        {0xF6, 0x2192, 0xF6, 0x040E, '?'},   // → for Ў
        {0xF7, 0x2190, 0xF7, 0x045E, '?'},   // ← for ў
        {0xF8, 0x2193, 0xF8, 0x00B0, '?'},   // ↓ for the degree sign
        {0xF9, 0x2191, 0xF9, 0x2219, '?'},   // ↑ for the bullet operator
        {0xFA, 0x00F7, 0xFA, 0x00B7, '?'},   // ÷ for the middle dot
        {0xFB, 0x00B1, 0xFB, 0x221A, '?'},   // ± for √
        {0xFE, 0x2010, 0xFE, 0x25A0, '?'},   // hyphen for ■
        {0xFF, 0x0020, 0x20, 0x00A0, '?'},   // space for the no-break space
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "byte " << std::hex << int(Case.Byte));
        EXPECT_EQ(Decode({Case.Byte}), TText(1, Case.General));
        EXPECT_EQ(EncodeText(TText(1, Case.General), vctGeneral), TByteList{Case.GeneralGives});
        EXPECT_EQ(EncodeText(TText(1, Case.Cp866), vctGeneral), TByteList{Case.Cp866Gives});
    }
}

TEST(TextCoding, VariantEncoders)
{
    struct TCase {
        TVantCodingType Type;
        TTextView Text;
        TByteList Bytes;
    };
    const TCase Cases[] = {
        {vctMoldavian, u"ĂăÎîŞşŢţÂâ", {0xB0, 0xB0, 0xB1, 0xB1, 0xB2, 0xB2, 0xB3, 0xB3, 0xB4, 0xB4}},
        {vctMoldavian, u"░▒▓│┤╡", {0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0xB5}},
        {vctMoldavian, u"Шa", {0x98, 0x61}},
        {vctAzerbaijani, u"ÇÖÜİŞƏǦ", {0x97, 0x9E, 0x96, 0x88, 0x98, 0x9F, 0x9C}},
        {vctAzerbaijani, u"çöüışǝǧ", {0xE7, 0xEE, 0xE6, 0xEB, 0xE8, 0xEF, 0xEC}},
        {vctAzerbaijani,
         u"ЧЮЦИШЯЬчюцышяь",
         {0x97, 0x9E, 0x96, 0x88, 0x98, 0x9F, 0x9C, 0xE7, 0xEE, 0xE6, 0xEB, 0xE8, 0xEF, 0xEC}},
        {vctAzerbaijani, u"\u011E\u011F\u0259\u018E", {0x3F, 0x3F, 0x3F, 0x3F}},  // near misses
        {vctGRZ, u"abcdefghijklmnopqrstuvwxyz", {0x61, 0xCF, 0xC5, 0xDA, 0xC4, 0xC2, 0x67, 0x68, 0x69,
                                                 0xCB, 0xCC, 0xC6, 0x6D, 0xCD, 0xD2, 0xC0, 0xD8, 0xD4,
                                                 0xC3, 0xD7, 0xD0, 0xC1, 0xE3, 0x78, 0xDD, 0xDB}},
        {vctGRZ, u"ABC0", {0x41, 0x42, 0x43, 0x30}},
        {vctGRZ, u"\u10D1Ж─", {0x3F, 0x86, 0xC2}},
        {vctGRZEpson,
         u"აბგდევზთიკლმნოპჟრსტუფქღყშჩცძწჭხჯჰ",
         {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0,
          0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xA8}},
        {vctGRZEpson, u"abcЖ─", {0x61, 0x62, 0x63, 0x86, 0xC2}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "coding " << int(Case.Type) << ": " << TextToUtf8(Case.Text));
        EXPECT_EQ(EncodeText(Case.Text, Case.Type), Case.Bytes);
    }
}

TEST(TextCoding, VariantDecoders)
{
    const TText Georgian = u"აბგდევზთიკლმნოპჟრსტუფქღყშჩცძწჭხჯჰ";
    TByteList GeorgianBytes = Range(0xC0, 0xDF);
    GeorgianBytes.push_back(0xA8);

    struct TCase {
        TVantCodingType Type;
        TByteList Bytes;
        TText Text;
    };
    const TCase Cases[] = {
        {vctMoldavian, Range(0xB0, 0xB5), u"ĂÎŞŢÂ╡"},
        {vctAzerbaijani, {0x97, 0x9E, 0x96, 0x88, 0x98, 0x9F, 0x9C}, u"ÇÖÜİŞƏǦ"},
        {vctAzerbaijani, {0xE7, 0xEE, 0xE6, 0xEB, 0xE8, 0xEF, 0xEC}, u"çöüışǝǧ"},
        {vctAzerbaijani, {0x80, 0x89, 0x9D, 0xE9, 0xB0}, u"АЙЭщ░"},
        {vctGRZ, GeorgianBytes, Georgian},
        {vctGRZEpson, GeorgianBytes, Georgian},
        {vctGRZ, {0x41, 0x80, 0xA7, 0xBF, 0xE0, 0xE3, 0xFF}, u"AАз┐ру "},
        {vctGRZEpson, {0x41, 0x80, 0xA7, 0xBF, 0xE0, 0xE3, 0xFF}, u"AАз┐ру "},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "coding " << int(Case.Type) << ": " << TextToUtf8(Case.Text));
        EXPECT_EQ(Decode(Case.Bytes, Case.Type), Case.Text);
    }
}

TEST(TextCoding, AzerbaijaniTransliteration)
{
    struct TCase {
        TVantCodingType Type;
        bool SpecialDecoding;
        TByteList Bytes;
        TText Text;
    };
    const TCase Cases[] = {
        {vctAzerbaijani, false, {0x97}, u"Ç"},
        {vctAzerbaijani, true, {0x97}, u"Ч"},
        {vctAzerbaijani, true, Ascii("Baki"), u"Баки"},
        {vctAzerbaijani, true, Ascii("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), u"АБЖДЕФЭЩЫЪКЛМНОПГРСТУВWХЙЗ"},
        {vctAzerbaijani, true, Ascii("abcdefghijklmnopqrstuvwxyz"), u"абждефэщиъклмнопгрстувwхйз"},
        {vctAzerbaijani,
         true,
         {0x97, 0x9E, 0x96, 0x88, 0x98, 0x9F, 0x9C, 0xE7, 0xEE, 0xE6, 0xEB, 0xE8, 0xEF, 0xEC},
         u"ЧЮЦИШЯЬчюцышяь"},
        {vctAzerbaijani, true, {0x31, 0x20, 0x81, 0xB0, 0x3F}, u"1 Б░?"},
        {vctGeneral, true, Ascii("Baki"), u"Baki"},
        {vctMoldavian, true, {0x42, 0xB0}, u"BĂ"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << "coding " << int(Case.Type) << ": " << TextToUtf8(Case.Text));
        EXPECT_EQ(Decode(Case.Bytes, Case.Type, Case.SpecialDecoding), Case.Text);
    }
}

TEST(TextCoding, DecodeEndsAtNulOrFieldEnd)
{
    struct TCase {
        TByteList Memory;
        size_t FieldSize;  // the decoded field is the start of Memory
        TText Text;
    };
    const TCase Cases[] = {
        {Ascii("AB\0CD"sv), 5, u"AB"},
        {Ascii("\0AB"sv), 3, u""},
        {Ascii("ABCD"), 3, u"ABC"},
        {Ascii("ABCD"), 0, u""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(TextToUtf8(Case.Text));
        EXPECT_EQ(DecodeString(TConstBytes(Case.Memory.data(), Case.FieldSize), vctGeneral, false), Case.Text);
    }
}

TEST(TextCoding, BelarussianIsGeneral)
{
    for (unsigned B = 0; B <= 0xFF; ++B) {
        const TByteList Bytes = {uint8_t(B)};
        EXPECT_EQ(Decode(Bytes, vctBelarussian, true), Decode(Bytes, vctGeneral, true)) << "byte " << B;
    }
    // Every unit of the blocks the codings touch, alone in a field, in both modes.
    const std::pair<char16_t, char16_t> Blocks[] = {
        {0x0000, 0x02FF}, {0x0400, 0x045F}, {0x10D0, 0x10FF}, {0x2010, 0x2219}, {0x2500, 0x25A0}, {0xD800, 0xDFFF},
    };
    for (const auto& [First, Last] : Blocks) {
        for (char16_t Unit = First; Unit <= Last; ++Unit) {
            for (const bool Unescape : {false, true}) {
                std::array<uint8_t, 2> General, Belarussian;
                EncodeString(TTextView(&Unit, 1), General, vctGeneral, Unescape);
                EncodeString(TTextView(&Unit, 1), Belarussian, vctBelarussian, Unescape);
                EXPECT_EQ(Belarussian, General) << "unit " << unsigned(Unit) << (Unescape ? " unescaped" : "");
            }
        }
    }
}

TEST(TextCoding, UnknownCodingIsGeneral)
{
    for (const auto Type : {TVantCodingType(6), TVantCodingType(0xFF)}) {
        SCOPED_TRACE(testing::Message() << "coding " << int(Type));
        EXPECT_EQ(EncodeText(u"ÇaĂა─", Type), (TByteList{0x3F, 0x61, 0x3F, 0x3F, 0xC2}));
        EXPECT_EQ(Decode({0x97, 0xC0, 0xB0, 0x61}, Type, true), u"Ч└░a");
    }
}

}  // namespace
}  // namespace Vant
