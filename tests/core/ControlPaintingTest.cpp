/*
 * Checks how a model, a control size and a border width turn into a picture and into rectangles,
 * and how picture files turn into pixels. The geometry tests call free functions and compare whole
 * rectangles, whose right and bottom edges lie just outside the area. The image tests read files
 * through ReadPicture, and FileOf leads from a resource name to such a file. Together they form a
 * loader that stands in for the library's resources, so TDeviceImages can be built here and made
 * to fail at a chosen picture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DeviceImages.h"
#include "DevicePictures.h"
#include "JpegImage.h"

// The window control's drawing rules and its pictures, without a window:
// the picture of every model, the placement of a picture in controls of
// other sizes, the lamp, the frames and the focus rectangle, and the
// decoding of the pictures the library carries.

namespace Vant::Ui {
namespace {

TEST(ControlPicture, EveryModelShowsItsFamily)
{
    struct TCase {
        TVantEcrModel Model;
        TPicture Picture;
    };
    // Firmware 0x0100 keeps the table clear of the special case for 0x0300 tested next. The casts
    // at the end give bare numbers as models, which must fall back to the unknown picture.
    const TCase Cases[] = {
        {vemUnknown, picUnknown},
        {vem731_1F, pic731F},
        {vemKorumF, picKorumF},
        {vemQTK, pic731F03},
        {vem731_1K, pic731F},
        {vem731_1FMD, pic731F03},
        {vemKorumK, picKorumF},
        {vem736K, pic736K},
        {vem739K, pic739K},
        {vem739FAZ, pic739K},
        {vemPLVF, pic731F03},
        {vemKordaFKZ, picKorda},
        {vemQTFAZ, pic731F03},
        {vem736FAZ, pic736K},
        {vem752F, picUnknown},
        {vemGRZ, pic739K},
        {vemGRZEpson, pic739K},
        {vemKordaTK, picUnknown},
        {vem731_F_KZ_Lombard, picUnknown},
        {TVantEcrModel(19), picUnknown},
        {TVantEcrModel(255), picUnknown},
    };
    for (const TCase& C : Cases) {
        EXPECT_EQ(ChoosePicture(true, C.Model, 0x0100), C.Picture) << "model " << int(C.Model);
        // Without a connection the model makes no difference.
        EXPECT_EQ(ChoosePicture(false, C.Model, 0x0100), picNone) << "model " << int(C.Model);
    }
}

TEST(ControlPicture, Only731FWithFirmware30ShowsTheThirdSeries)
{
    EXPECT_EQ(ChoosePicture(true, vem731_1F, 0x0300), pic731F03);
    // The version is matched exactly: 0x0301 is higher than 0x0300 and still gets the ordinary
    // picture.
    EXPECT_EQ(ChoosePicture(true, vem731_1F, 0x0301), pic731F);
    EXPECT_EQ(ChoosePicture(true, vem731_1F, 0x0200), pic731F);
    EXPECT_EQ(ChoosePicture(true, vem731_1K, 0x0300), pic731F);
    EXPECT_EQ(ChoosePicture(false, vem731_1F, 0x0300), picNone);
}

TEST(ControlPicture, PlacedCentredOrScaledDownBySideThatOverflowsMore)
{
    struct TCase {
        int32_t W, H, CW, CH;
        TRect Expected;
    };
    // Overflow is counted in pixels. 162 x 150 in 155 x 155 is 7 too wide and not too high, so the
    // width becomes 155 and the height 150 * 155 / 162 = 143, leaving (155 - 143) / 2 = 6 above.
    // In the tie both sides overflow by 12; had the height decided, the width would be 162 * 138 /
    // 150 = 149, not 150.
    const TCase Cases[] = {
        {155, 155, 155, 155, {0, 0, 155, 155}},    // natural size
        {162, 150, 155, 155, {0, 6, 155, 149}},    // 155 x 143
        {155, 155, 100, 200, {0, 50, 100, 150}},   // the width decides
        {155, 155, 200, 100, {50, 0, 150, 100}},   // the height decides
        {155, 155, 300, 301, {72, 73, 227, 228}},  // smaller: centred, not enlarged
        {162, 150, 150, 138, {0, 0, 150, 138}},    // a tie: the width decides (150 x 138)
    };
    for (const TCase& C : Cases)
        EXPECT_EQ(PlacePicture(C.W, C.H, C.CW, C.CH), C.Expected) << C.W << "x" << C.H << " in " << C.CW << "x" << C.CH;
}

TEST(ControlLamp, SitsInTheCornerInsideTheFrame)
{
    struct TCase {
        int32_t CW, CH, Border;
        TRect Expected;
    };
    // The diameter is 4/30 of the narrower side less twice the border plus 2, capped at 155 and
    // rounded down. With border 1, 155 - 6 = 149 gives 19, and the right edge is 155 - 1 - 2 =
    // 152. At 300 the 294 left is capped to 155, which gives 20.
    const TCase Cases[] = {
        {155, 155, 1, {133, 133, 152, 152}},  // 19 across
        {155, 155, 0, {133, 133, 153, 153}},  // 20 across
        {300, 300, 1, {277, 277, 297, 297}},  // the 155 cap
        {155, 155, 3, {131, 131, 150, 150}},  // 147 * 4 / 30 = 19
        {100, 200, 1, {85, 185, 97, 197}},    // the narrow side: 94 * 4 / 30 = 12
    };
    for (const TCase& C : Cases) {
        const auto Lamp = LampRect(C.CW, C.CH, C.Border);
        // Stops the test on an empty result, which must not be dereferenced below.
        ASSERT_TRUE(Lamp) << C.CW << "x" << C.CH << " border " << C.Border;
        EXPECT_EQ(*Lamp, C.Expected) << C.CW << "x" << C.CH << " border " << C.Border;
    }
}

TEST(ControlLamp, NoneWhereTheFrameLeavesNoRoom)
{
    // The room left is 155 - 2 * 74 = 7, and a diameter rounded down to zero means no lamp at all.
    EXPECT_FALSE(LampRect(155, 155, 72));  // 7 * 4 / 30 = 0
    EXPECT_TRUE(LampRect(155, 155, 71));   // 9 * 4 / 30 = 1
    // Twice this border does not fit in 32 bits, so the calculation needs a wider type or an
    // earlier check.
    EXPECT_FALSE(LampRect(155, 155, INT32_MAX));
    EXPECT_FALSE(LampRect(0, 0, 0));
}

// A client may set any BorderSize: drawing it must end, and fit.
TEST(ControlFrame, AHugeBorderDrawsOnlyTheFramesThatFit)
{
    EXPECT_EQ(FrameCount(155, 155, 3), 3);
    EXPECT_EQ(FrameCount(155, 155, 0), 0);
    EXPECT_EQ(FrameCount(155, 155, -5), 0);
    // Frames are one pixel thick and nest inwards, so (155 + 1) / 2 = 78 fit, and a side of 100
    // takes 50. Frame n is inset by n - 1: the third runs from 2 to 155 - 2 = 153.
    EXPECT_EQ(FrameCount(155, 155, 78), 78);
    EXPECT_EQ(FrameCount(155, 155, INT32_MAX), 78);  // the last is the one-pixel centre (77, 77, 78, 78)
    EXPECT_EQ(FrameCount(100, 200, INT32_MAX), 50);
    EXPECT_EQ(FrameRect(155, 155, 78), (TRect{77, 77, 78, 78}));
    EXPECT_EQ(FrameRect(155, 155, 3), (TRect{2, 2, 153, 153}));
    EXPECT_EQ(FrameCount(0, 0, INT32_MAX), 0);
}

TEST(ControlFrame, FocusRectangleJustInsideTheFrame)
{
    EXPECT_EQ(FocusRect(155, 155, 3), (TRect{4, 4, 151, 151}));
    EXPECT_EQ(FocusRect(155, 155, 0), (TRect{1, 1, 154, 154}));
    // The rectangle is inset by the border plus 1. With 77 it would run from 78 to 155 - 78 = 77,
    // so there is none.
    EXPECT_FALSE(FocusRect(155, 155, 77));
    EXPECT_FALSE(FocusRect(155, 155, INT32_MAX));
}

std::vector<uint8_t> ReadPicture(const std::string& FileName)
{
    // Binary mode keeps line-end translation from altering the data. A file that cannot be opened
    // gives an empty vector, which shows up later as a decoding error.
    std::ifstream In(std::string(VANT_PICTURES_DIR) + "/" + FileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// The files the library's resource script names for each resource.
std::string FileOf(TTextView ResName)
{
    struct TFile {
        std::u16string_view ResName;
        const char* File;
    };
    constexpr TFile Files[] = {{u"VANT_NONE", "none.jpg"},      {u"VANT_UNKNOWN", "unknown.jpg"},
                               {u"VANT_731F", "731f.jpg"},      {u"VANT_731F03", "731f03.jpg"},
                               {u"VANT_KORUM_F", "korumf.jpg"}, {u"VANT_736K", "736k.jpg"},
                               {u"VANT_739K", "739k.jpg"},      {u"VANT_KORDA", "korda.jpg"}};
    for (const TFile& F : Files)
        if (F.ResName == ResName) return F.File;
    return "missing.jpg";
}

TEST(ControlImages, EveryPictureDecodesAtItsSizeOnWhite)
{
    // The one picture that is not square, 162 x 150, is also the one that has to be scaled in a
    // 155 x 155 control.
    const struct {
        const char* File;
        int32_t Width, Height;
    } Pictures[] = {{"none.jpg", 155, 155},   {"unknown.jpg", 155, 155}, {"731f.jpg", 155, 155},
                    {"731f03.jpg", 155, 155}, {"korumf.jpg", 155, 155},  {"736k.jpg", 155, 155},
                    {"739k.jpg", 162, 150},   {"korda.jpg", 155, 155}};
    for (const auto& P : Pictures) {
        const TJpegImage Image = TJpegImage::Decode(ReadPicture(P.File));
        EXPECT_EQ(Image.Width(), P.Width) << P.File;
        EXPECT_EQ(Image.Height(), P.Height) << P.File;
        // Rows are padded to four bytes, as Windows bitmaps require.
        EXPECT_EQ(Image.Stride() % 4, 0) << P.File;
        EXPECT_GE(Image.PixelRgb(1, 1), 0xF4F4F4u) << P.File;  // white, within the coding's error
        EXPECT_GE(Image.PixelRgb(Image.Width() - 2, 1), 0xF4F4F4u) << P.File;
    }
}

TEST(ControlImages, TheNotConnectedPictureCarriesTheRedSign)
{
    const TJpegImage Image = TJpegImage::Decode(ReadPicture("none.jpg"));
    // The pixel is 0xRRGGBB, so the shifts below take red from the top byte and green from the
    // middle one.
    const uint32_t Ring = Image.PixelRgb(77, 33);  // the top of the prohibition ring
    EXPECT_GE(Ring >> 16, 0xC0u);
    EXPECT_LE(Ring >> 8 & 0xFF, 0x50u);
    EXPECT_LE(Ring & 0xFF, 0x50u);
}

TEST(ControlImages, DamagedDataIsAnErrorNeverACrash)
{
    const std::vector<uint8_t> Good = ReadPicture("731f.jpg");
    // Stops here if the file was not read: the code below writes to byte 0 and to bytes 20 to 199.
    ASSERT_GT(Good.size(), 1000u);
    std::vector<uint8_t> Truncated(Good.begin(), Good.begin() + Good.size() / 2);
    std::vector<uint8_t> NoMarker = Good;
    NoMarker[0] = 0;  // not a JPEG at all
    std::vector<uint8_t> BadHeader = Good;
    for (size_t I = 20; I < 200; ++I) BadHeader[I] = 0xFF;  // the tables destroyed
    // Added to the three damaged copies are empty input and a bare start-of-image marker.
    const std::vector<std::vector<uint8_t>> Damaged = {{}, Truncated, NoMarker, BadHeader, {0xFF, 0xD8}};
    for (const auto& Data : Damaged) EXPECT_THROW(TJpegImage::Decode(Data), EInvalidGraphic) << Data.size();
}

// The pictures load in their order; when picture k fails the error goes on
// and the k - 1 before it are freed (LeakSanitizer watches the native run).
TEST(ControlImages, AFailureAtPictureKLeavesNothingBehind)
{
    for (size_t K = 0; K < PictureResources.size(); ++K) {
        std::vector<std::u16string> Asked;
        const TImageLoader Load = [&](TTextView ResName) {
            Asked.emplace_back(ResName);
            // The name is noted before the throw, so the failing request counts too: for K = 0 the
            // first request fails and Asked holds one name. A larger count would mean that loading
            // went on after the error.
            if (Asked.size() == K + 1) throw EInvalidGraphic(u"picture k");
            return std::make_unique<TJpegImage>(TJpegImage::Decode(ReadPicture(FileOf(ResName))));
        };
        EXPECT_THROW(TDeviceImages{Load}, EInvalidGraphic) << K;
        EXPECT_EQ(Asked.size(), K + 1);
    }
    std::vector<std::u16string> Order;
    const TDeviceImages Images([&](TTextView ResName) {
        Order.emplace_back(ResName);
        return std::make_unique<TJpegImage>(TJpegImage::Decode(ReadPicture(FileOf(ResName))));
    });
    EXPECT_EQ(Order, (std::vector<std::u16string>{u"VANT_NONE", u"VANT_UNKNOWN", u"VANT_731F", u"VANT_731F03",
                                                  u"VANT_KORUM_F", u"VANT_736K", u"VANT_739K", u"VANT_KORDA"}));
    // Only this picture is 162 wide, so the width shows that the loading order agrees with the
    // numbering of TPicture.
    EXPECT_EQ(Images[pic739K].Width(), 162);
}

}  // namespace
}  // namespace Vant::Ui
