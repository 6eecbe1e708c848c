#include "PageRules.h"

namespace Vant::Ui {

std::optional<int32_t> PortNumberOfItem(TTextView Item)
{
    if (Item.size() < 4) return std::nullopt;
    return DecimalToInt(Item.substr(3));
}

TPanelLayout ImagePanelLayout(int32_t PanelWidth, int32_t PanelHeight, int32_t PictureWidth, int32_t PictureHeight,
                              int32_t VersionWidth)
{
    // C++ division rounds toward zero, as the layout wants for a picture
    // larger than its panel.
    const TPlace Logo{(PanelWidth - PictureWidth) / 2, (PanelHeight - PictureHeight) / 2};
    return {
        .Logo = Logo,
        .Link = {Logo.Left + 26, Logo.Top + 2},
        .Copyright = {Logo.Left + 6, Logo.Top + 112},
        .Version = {Logo.Left + 342 - VersionWidth, Logo.Top + 106},
    };
}

}  // namespace Vant::Ui
