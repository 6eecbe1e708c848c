#include "VantrelFPrtCtrl.h"

// The control's drawing: the picture of its state, the lamp, the disabled
// hatch, the focus rectangle and the frame. Everything is worked out anew on
// each call from the control's and the driver's state; the geometry is
// DevicePictures'.

namespace Vant::Ui {

namespace {

constexpr COLORREF White = RGB(255, 255, 255), Black = RGB(0, 0, 0), Green = RGB(0, 128, 0), Yellow = RGB(255, 255, 0),
                   Red = RGB(255, 0, 0);

COLORREF LampColour(TVantConnState State)
{
    switch (State) {
    case vcsWriting:
        return Green;
    case vcsReading:
        return Yellow;
    case vcsNoResponse:
    case vcsPrinterError:
    case vcsDisplayError:
        return Red;
    case vcsNone:
    case vcsIdle:
        break;
    }
    return White;
}

RECT ToRect(const TRect& R) { return {LONG(R.Left), LONG(R.Top), LONG(R.Right), LONG(R.Bottom)}; }

// The white diagonal cross-hatch over R on a transparent background, with
// the given pen (none for the whole control, the lamp's outline for the lamp).
void Hatch(HDC DC, const TRect& R, bool Ellipse)
{
    TSelected Brush(DC, CreateHatchBrush(HS_DIAGCROSS, White));
    const int OldMode = SetBkMode(DC, TRANSPARENT);
    if (Ellipse) {
        TSelected Pen(DC, CreatePen(PS_SOLID, 1, Black));
        ::Ellipse(DC, int(R.Left), int(R.Top), int(R.Right), int(R.Bottom));
    } else {
        TSelected Pen(DC, GetStockObject(NULL_PEN), false);
        // Rectangle with no pen fills one pixel short on the right and bottom.
        ::Rectangle(DC, int(R.Left), int(R.Top), int(R.Right) + 1, int(R.Bottom) + 1);
    }
    SetBkMode(DC, OldMode);
}

void DrawPicture(HDC DC, const TJpegImage& Image, const TRect& Target)
{
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof Info.bmiHeader;
    Info.bmiHeader.biWidth = Image.Width();
    Info.bmiHeader.biHeight = -Image.Height();  // top-down rows
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 24;
    Info.bmiHeader.biCompression = BI_RGB;
    const int OldMode = SetStretchBltMode(DC, HALFTONE);
    SetBrushOrgEx(DC, 0, 0, nullptr);  // as HALFTONE wants
    StretchDIBits(DC, int(Target.Left), int(Target.Top), int(Target.Width()), int(Target.Height()), 0, 0, Image.Width(),
                  Image.Height(), Image.Pixels(), &Info, DIB_RGB_COLORS, SRCCOPY);
    SetStretchBltMode(DC, OldMode);
}

}  // namespace

void TVantrelFPrtCtrl::Paint()
{
    const HDC DC = Canvas().Handle();
    const int32_t CW = ClientWidth(), CH = ClientHeight();
    const TRect Client{0, 0, CW, CH};

    // 1. The picture of the state.
    const TJpegImage& Image = FImages[ChoosePicture(FActive, FVantrelFPrt->EcrModel(), FVantrelFPrt->EcrVersion())];
    // 2. White under everything.
    const RECT WholeArea = ToRect(Client);
    FillRect(DC, &WholeArea, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // 3. The picture, centred, scaled down when it does not fit.
    DrawPicture(DC, Image, PlacePicture(Image.Width(), Image.Height(), CW, CH));
    // 4. The lamp.
    if (FShowState) DrawConnState(FVantrelFPrt->ConnState());
    // 5. The hatch of a disabled control.
    if (!Enabled()) Hatch(DC, Client, false);
    // 6. The focus rectangle.
    if (Focused()) DrawFocusRectangle(DC);
    // 7. The frame, as many rings as fit.
    if (const int32_t Frames = FrameCount(CW, CH, FBorderSize); Frames > 0) {
        TSelected Pen(DC, CreatePen(PS_SOLID, 1, Black));
        TSelected Brush(DC, GetStockObject(HOLLOW_BRUSH), false);
        for (int32_t I = 1; I <= Frames; ++I) {
            const TRect R = FrameRect(CW, CH, I);
            ::Rectangle(DC, int(R.Left), int(R.Top), int(R.Right), int(R.Bottom));
        }
    }
}

void TVantrelFPrtCtrl::DrawConnState(TVantConnState AState)
{
    WithCanvas([&](HDC DC) {
        const auto Lamp = LampRect(ClientWidth(), ClientHeight(), FBorderSize);
        if (!Lamp) return;  // the frame leaves it no room
        {
            TSelected Pen(DC, CreatePen(PS_SOLID, 1, Black));
            TSelected Brush(DC, CreateSolidBrush(LampColour(AState)));
            Ellipse(DC, int(Lamp->Left), int(Lamp->Top), int(Lamp->Right), int(Lamp->Bottom));
        }
        if (!Enabled()) Hatch(DC, *Lamp, true);
    });
}

void TVantrelFPrtCtrl::DrawFocusRectangle(HDC DC)
{
    const auto Focus = FocusRect(ClientWidth(), ClientHeight(), FBorderSize);
    if (!Focus) return;
    SetBkColor(DC, White);
    const RECT R = ToRect(*Focus);
    DrawFocusRect(DC, &R);
}

void TVantrelFPrtCtrl::Click()
{
    TCustomControl::Click();
    if (TabStop()) SetFocus();
}

void TVantrelFPrtCtrl::DoEnter()
{
    TCustomControl::DoEnter();
    std::lock_guard Lock(Canvas().Lock());
    WithCanvas([&](HDC DC) { DrawFocusRectangle(DC); });
}

void TVantrelFPrtCtrl::DoExit()
{
    TCustomControl::DoExit();
    std::lock_guard Lock(Canvas().Lock());
    WithCanvas([&](HDC DC) { DrawFocusRectangle(DC); });
}

}  // namespace Vant::Ui
