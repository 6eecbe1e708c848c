#pragma once
// What the window control draws, as pure rules: which of its eight device
// pictures shows, where a picture lands in a client area of any size, where
// the connection lamp sits, and which frames and focus rectangle fit. All the
// arithmetic is 64-bit, so that any BorderSize a client sets gives an answer
// that fits the control, never an overflow or a loop of billions of frames.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "Types.h"

namespace Vant::Ui {

// The pictures, in the order the control loads and frees them.
enum TPicture : uint8_t {
    picNone,     // not connected
    picUnknown,  // connected to a model without a picture of its own
    pic731F,
    pic731F03,
    picKorumF,
    pic736K,
    pic739K,
    picKorda,
};

struct TPictureResource {
    TPicture Picture;
    std::u16string_view ResName;  // the RCDATA resource of the library's module
    int32_t Width, Height;
};

inline constexpr std::array<TPictureResource, 8> PictureResources{{
    {picNone, u"VANT_NONE", 155, 155},
    {picUnknown, u"VANT_UNKNOWN", 155, 155},
    {pic731F, u"VANT_731F", 155, 155},
    {pic731F03, u"VANT_731F03", 155, 155},
    {picKorumF, u"VANT_KORUM_F", 155, 155},
    {pic736K, u"VANT_736K", 155, 155},
    {pic739K, u"VANT_739K", 162, 150},
    {picKorda, u"VANT_KORDA", 155, 155},
}};

// The picture of the control's state: not connected, or the identified model
// (firmware 3.0 of the 731-1F has its own).
TPicture ChoosePicture(bool Active, TVantEcrModel EcrModel, int32_t EcrVersion);

// Left, top, right, bottom; the right and bottom edges excluded.
struct TRect {
    int64_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr bool operator==(const TRect&) const = default;
    constexpr int64_t Width() const { return Right - Left; }
    constexpr int64_t Height() const { return Bottom - Top; }
};

// Where a picture of W x H lands in a client area of CW x CH: centred at its
// natural size when it fits, else scaled down, by the side that overflows
// more (the width on a tie), and centred.
TRect PlacePicture(int32_t W, int32_t H, int32_t CW, int32_t CH);

// The lamp's bounding square in the bottom-right corner, inside the frame;
// none when the frame leaves it no room.
std::optional<TRect> LampRect(int32_t CW, int32_t CH, int32_t BorderSize);

// The number of one-pixel frames drawn from the edge inwards: BorderSize, or
// as many as the client area holds.
int32_t FrameCount(int32_t CW, int32_t CH, int32_t BorderSize);

// Frame I (1-based), from the outer edge inwards.
constexpr TRect FrameRect(int32_t CW, int32_t CH, int32_t I)
{
    return {I - 1, I - 1, int64_t(CW) - I + 1, int64_t(CH) - I + 1};
}

// The focus rectangle just inside the frame; none when the frame fills the control.
std::optional<TRect> FocusRect(int32_t CW, int32_t CH, int32_t BorderSize);

}  // namespace Vant::Ui
