#pragma once
// Expected records written as the device's field table reads: a block of
// NULs with each text at its offset. The offsets and texts in a test come
// from the record's table, never from the code under test.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Vant::Test {

struct TPlaced {
    size_t Offset;
    std::string_view Text;
};

inline std::vector<uint8_t> Layout(size_t Size, std::initializer_list<TPlaced> Fields)
{
    std::vector<uint8_t> Out(Size, 0);
    for (const TPlaced& Field : Fields)
        for (size_t i = 0; i < Field.Text.size(); ++i) Out.at(Field.Offset + i) = uint8_t(Field.Text[i]);
    return Out;
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> Parts)
{
    std::vector<uint8_t> Out;
    for (const auto& Part : Parts) Out.insert(Out.end(), Part.begin(), Part.end());
    return Out;
}

// A request frame: STX, the letter, the password 8536 and its NUL, the data,
// the sum of everything after STX as two hexadecimal digits, ETX.
inline std::vector<uint8_t> RequestFrame(char Cmd, const std::vector<uint8_t>& Data)
{
    const uint8_t Header[] = {0x02, uint8_t(Cmd), '8', '5', '3', '6', 0};
    std::vector<uint8_t> Out(std::begin(Header), std::end(Header));
    Out.reserve(Out.size() + Data.size() + 3);
    for (const uint8_t Byte : Data) Out.push_back(Byte);
    unsigned Sum = 0;
    for (size_t i = 1; i < Out.size(); ++i) Sum += Out[i];
    const char* Hex = "0123456789ABCDEF";
    Out.push_back(uint8_t(Hex[(Sum >> 4) & 15]));
    Out.push_back(uint8_t(Hex[Sum & 15]));
    Out.push_back(0x03);
    return Out;
}

}  // namespace Vant::Test
