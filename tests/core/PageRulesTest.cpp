#include <gtest/gtest.h>

#include "PageRules.h"

// The property page's port items and the places in its logo panel.

namespace Vant::Ui {
namespace {

TEST(PagePortItem, TakesDigitsAfterTheFirstThreeCharacters)
{
    struct TCase {
        const char16_t* Item;
        std::optional<int32_t> Port;
    };
    const TCase Cases[] = {
        {u"COM3", 3},
        {u"COM10", 10},
        {u"com12", 12},
        {u"XYZ7", 7},  // the first three are not checked
        {u"COM", std::nullopt},
        {u"CO", std::nullopt},
        {u"CNCA0", std::nullopt},
        {u"COM-1", std::nullopt},
        {u"COM+1", std::nullopt},
        {u"COM 1", std::nullopt},
        {u"COM0x1F", std::nullopt},
        {u"COM2147483647", 2147483647},
        {u"COM2147483648", std::nullopt},
    };
    for (const TCase& C : Cases) EXPECT_EQ(PortNumberOfItem(C.Item), C.Port) << TextToUtf8(C.Item);
}

TEST(PagePanel, CentresTheLogoAndPlacesTheLabelsOnIt)
{
    // The form's panel, 354 x 134 with its bevel, around the 350 x 130 logo.
    const TPanelLayout L = ImagePanelLayout(354, 134, 350, 130, 64);
    EXPECT_EQ(L.Logo.Left, 2);
    EXPECT_EQ(L.Logo.Top, 2);
    EXPECT_EQ(L.Link.Left, 28);
    EXPECT_EQ(L.Link.Top, 4);
    EXPECT_EQ(L.Copyright.Left, 8);
    EXPECT_EQ(L.Copyright.Top, 114);
    EXPECT_EQ(L.Version.Left, 280);
    EXPECT_EQ(L.Version.Top, 108);
    // A picture wider than its panel: (100 - 351) / 2 is -125, not -126.
    const TPanelLayout Small = ImagePanelLayout(100, 50, 351, 131, 64);
    EXPECT_EQ(Small.Logo.Left, -125);
    EXPECT_EQ(Small.Logo.Top, -40);
}

}  // namespace
}  // namespace Vant::Ui
