#include "DevicePictures.h"

#include <algorithm>

namespace Vant::Ui {

namespace {

struct TModelPicture {
    TVantEcrModel Model;
    TPicture Picture;
};

// Every model that has a picture of its own; all others show picUnknown.
constexpr TModelPicture ModelPictures[] = {
    {vem731_1F, pic731F}, {vem731_1K, pic731F},     {vemKorumF, picKorumF},  {vemKorumK, picKorumF},
    {vemQTK, pic731F03},  {vem731_1FMD, pic731F03}, {vemPLVF, pic731F03},    {vemQTFAZ, pic731F03},
    {vem736K, pic736K},   {vem736FAZ, pic736K},     {vem739K, pic739K},      {vem739FAZ, pic739K},
    {vemGRZ, pic739K},    {vemGRZEpson, pic739K},   {vemKordaFKZ, picKorda},
};

// The third firmware series of the 731-1F looks as the later models do.
constexpr int32_t Firmware30 = 0x0300;

// The lamp's size is taken from the control's inner side, at most this many pixels.
constexpr int64_t LampSideCap = 155;

}  // namespace

TPicture ChoosePicture(bool Active, TVantEcrModel EcrModel, int32_t EcrVersion)
{
    if (!Active) return picNone;
    if (EcrModel == vem731_1F && EcrVersion == Firmware30) return pic731F03;
    const auto Row = std::find_if(std::begin(ModelPictures), std::end(ModelPictures),
                                  [&](const TModelPicture& R) { return R.Model == EcrModel; });
    return Row == std::end(ModelPictures) ? picUnknown : Row->Picture;
}

TRect PlacePicture(int32_t W, int32_t H, int32_t CW, int32_t CH)
{
    int64_t TargetW = W, TargetH = H;
    if (W > CW || H > CH) {
        const int64_t Dw = int64_t(W) - CW, Dh = int64_t(H) - CH;
        if (Dw < Dh) {
            TargetH = CH;
            TargetW = int64_t(W) * CH / H;
        } else {
            TargetW = CW;
            TargetH = int64_t(H) * CW / W;
        }
    }
    const int64_t Left = (CW - TargetW) / 2, Top = (CH - TargetH) / 2;
    return {Left, Top, Left + TargetW, Top + TargetH};
}

std::optional<TRect> LampRect(int32_t CW, int32_t CH, int32_t BorderSize)
{
    const int64_t B = std::max<int64_t>(BorderSize, 0);
    const int64_t Inner = std::min({LampSideCap, CW - 2 * B - 4, CH - 2 * B - 4});
    const int64_t Size = Inner * 4 / 30;
    if (Size <= 0) return std::nullopt;
    const int64_t Right = CW - B - 2, Bottom = CH - B - 2;
    return TRect{Right - Size, Bottom - Size, Right, Bottom};
}

int32_t FrameCount(int32_t CW, int32_t CH, int32_t BorderSize)
{
    // Frame I is (I - 1, I - 1, CW - I + 1, CH - I + 1): it has an inside
    // while 2I - 2 < CW and 2I - 2 < CH.
    const int64_t Fits = (std::min<int64_t>(CW, CH) + 1) / 2;
    return int32_t(std::clamp<int64_t>(BorderSize, 0, std::max<int64_t>(Fits, 0)));
}

std::optional<TRect> FocusRect(int32_t CW, int32_t CH, int32_t BorderSize)
{
    const int64_t B = std::max<int64_t>(BorderSize, 0);
    const TRect R{B + 1, B + 1, CW - B - 1, CH - B - 1};
    if (R.Width() <= 0 || R.Height() <= 0) return std::nullopt;
    return R;
}

}  // namespace Vant::Ui
