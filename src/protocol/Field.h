#pragma once
// A record is declared field by field and looks like the bytes on the wire.
// TField<N> is N characters followed by the NUL that separates it from the
// next field: it starts as NULs, knows its width, and the codecs write into
// it and read from it through a span that cannot run past its end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace Vant {

using TBytes = std::span<uint8_t>;
using TConstBytes = std::span<const uint8_t>;

template <size_t N>
struct TField {
    static constexpr size_t Width = N;
    uint8_t FData[N + 1] = {};

    // The whole field, separator included: what an encoder may fill.
    TBytes Bytes() { return FData; }
    TConstBytes Bytes() const { return FData; }
    // The characters alone, without the separator.
    TBytes Chars() { return TBytes(FData, N); }
    TConstBytes Chars() const { return TConstBytes(FData, N); }
    uint8_t Separator() const { return FData[N]; }
};

// The separators of an answer record, in the order of its fields. Each
// answer record lists them once, beside its fields, as Separators().
template <typename... TFields>
constexpr std::array<uint8_t, sizeof...(TFields)> SeparatorsOf(const TFields&... Fields)
{
    return {Fields.Separator()...};
}

// A record's bytes as they travel. Records hold only fields, so they have no
// padding and their size is the size on the wire.
template <typename TRecord>
TBytes RecordBytes(TRecord& Record)
{
    static_assert(std::is_standard_layout_v<TRecord> && alignof(TRecord) == 1);
    return TBytes(reinterpret_cast<uint8_t*>(&Record), sizeof(TRecord));
}

template <typename TRecord>
TConstBytes RecordBytes(const TRecord& Record)
{
    static_assert(std::is_standard_layout_v<TRecord> && alignof(TRecord) == 1);
    return TConstBytes(reinterpret_cast<const uint8_t*>(&Record), sizeof(TRecord));
}

// Records that travel back to back, as one block of bytes.
template <typename TRecord>
TConstBytes RecordBytes(std::span<const TRecord> Records)
{
    static_assert(std::is_standard_layout_v<TRecord> && alignof(TRecord) == 1);
    return TConstBytes(reinterpret_cast<const uint8_t*>(Records.data()), Records.size_bytes());
}

}  // namespace Vant
