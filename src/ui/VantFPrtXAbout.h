#pragma once
// The about box of the control: a borderless modal window with the product's
// banner, the library's copyright line and version read from its version
// resource, a link to the maker's site and a close image. It is dragged by
// any point but the link and the close image; Esc, Enter and Space close it.

#include <windows.h>

#include <cstdint>

#include "Text.h"

namespace Vant::Ui {

// The window class of the box, by which a test or a helper finds it.
inline constexpr wchar_t AboutFormClass[] = L"TVantrelFPrtXAboutForm";
// The labels' child-window identifiers.
enum : int { CopyrightLabelId = 1, VersionLabelId, LinkLabelId };

// What the box shows of the library: the version label's text and the
// copyright line (empty: the box's own line stays).
struct TAboutTexts {
    TText Version, Copyright;
};

// The texts from the library's own version resource.
TAboutTexts ReadAboutTexts();

// Shows the box and returns when it is closed. While it is open every other
// window of the thread is disabled, so a second click on the control or a
// release of it cannot run under the box; a call made meanwhile (from a
// message the box's loop dispatches) brings the open box to the front
// instead of opening a second one. Whatever reading the texts raises, of
// any kind, is reported in a message box, and the box then opens without a
// version.
void ShowVantFPrtXAbout(TAboutTexts (*ReadTexts)() = ReadAboutTexts);

// The version label's text for a product version of the version resource:
// its major and minor numbers, the high and low 16 bits of its upper half.
TText AboutVersionText(uint64_t ProductVersion);

// What a mouse at a client point of the box hits: HTCLIENT over the link (at
// Link) and the close image, which react to it, else HTCAPTION, which drags
// the box.
LRESULT AboutHitTest(POINT ClientPoint, const RECT& Link);

}  // namespace Vant::Ui
