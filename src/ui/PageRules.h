#pragma once
// The property page's rules that need no window: the port number of a
// chosen item, and where the logo and its three labels sit in their panel.

#include <cstdint>
#include <optional>

#include "Text.h"

namespace Vant::Ui {

// The number an item of the port list stands for: the text from its fourth
// character on, as decimal digits only, within the 32-bit range (the first
// three, normally "COM", are not checked). None for a shorter item or any
// other tail: the port is then not written.
std::optional<int32_t> PortNumberOfItem(TTextView Item);

struct TPlace {
    int32_t Left = 0, Top = 0;
};

// The logo centred in the panel (halves rounded toward zero), the link, the
// copyright and the version placed on it; VersionWidth is the version
// label's own width, whose right edge sits 342 pixels right of the logo's
// left edge.
struct TPanelLayout {
    TPlace Logo, Link, Copyright, Version;
};
TPanelLayout ImagePanelLayout(int32_t PanelWidth, int32_t PanelHeight, int32_t PictureWidth, int32_t PictureHeight,
                              int32_t VersionWidth);

}  // namespace Vant::Ui
