// The control in a container: its client site and the ambient UserMode, the
// verbs, in-place activation in the site's window and back to the parking
// window, the extent in HIMETRIC, and drawing on a container's DC.

#include <olectl.h>

#include "VantrelFPrtX.h"

namespace Vant {

namespace {

// HIMETRIC (hundredths of a millimetre) and the screen's pixels.
LONG PixelsPerInch(int Axis)
{
    // The DC of the whole screen. Both a missing DC and an answer of 0 or less end as 96, so
    // ToPixels never scales by zero and ToHimetric never divides by it.
    const HDC Screen = GetDC(nullptr);
    const int Result = Screen ? GetDeviceCaps(Screen, Axis) : 96;
    if (Screen) ReleaseDC(nullptr, Screen);
    return Result > 0 ? Result : 96;
}
// An inch is 2540 HIMETRIC, and MulDiv rounds to the nearest unit. At 96 pixels per inch, 100
// pixels give 100 * 2540 / 96 = 2646.
LONG ToHimetric(LONG Pixels, int Axis) { return MulDiv(Pixels, 2540, PixelsPerInch(Axis)); }
// The inverse of ToHimetric: at 96 pixels per inch, 2646 HIMETRIC give 2646 * 96 / 2540 = 100
// pixels again.
LONG ToPixels(LONG Himetric, int Axis) { return MulDiv(Himetric, PixelsPerInch(Axis), 2540); }

// A reference of our own to what a caller lends, and one for a caller to own.
template <typename TInterface>
TComPtr<TInterface> Retained(TInterface* Interface)
{
    // The caller keeps its own reference, so the one stored must be counted separately. Null
    // passes through, which is how a null site or sink clears the field it is assigned to.
    if (Interface) Interface->AddRef();
    return TComPtr<TInterface>(Interface);
}
template <typename TInterface>
TInterface* Shared(const TComPtr<TInterface>& Held)
{
    // The extra count belongs to the caller, who must release it; the field keeps its own. With
    // nothing held the caller gets null.
    if (Held) Held->AddRef();
    return Held.Get();
}

}  // namespace

// Asks the site's IDispatch for the ambient property. The default survives each way of getting no
// answer: no site, no IDispatch, a failed Invoke, or a value that does not convert to a boolean.
void TVantrelFPrtX::ReadAmbientUserMode()
{
    bool UserMode = true;  // a site that does not say is a running program
    TComPtr<IDispatch> Ambient;
    if (FClientSite && SUCCEEDED(FClientSite->QueryInterface(IID_IDispatch, Ambient.OutVoid()))) {
        DISPPARAMS None = {};
        VARIANT Result;
        VariantInit(&Result);
        // The value is converted in place because a container may answer in another type: a VT_I4
        // of 0 becomes VARIANT_FALSE, so UserMode ends false and the window control is set
        // designing.
        if (SUCCEEDED(Ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                      &None, &Result, nullptr, nullptr)) &&
            SUCCEEDED(VariantChangeType(&Result, &Result, 0, VT_BOOL)))
            UserMode = V_BOOL(&Result) != VARIANT_FALSE;
        // Reached whether or not the calls above succeeded; VariantInit made Result valid to clear
        // even when Invoke never filled it.
        VariantClear(&Result);
    }
    FWrappedCtrl->SetDesigning(!UserMode);
}

STDMETHODIMP TVantrelFPrtX::SetClientSite(IOleClientSite* Site)
{
    // Every COM method here tests the thread before it touches a field or the window control.
    // Where there is an out parameter to settle, WrongThread is usually given it too.
    if (!OnOwnThread()) return WrongThread();
    return ComCall(nullptr, [&] {
        // The site must be stored first, since ReadAmbientUserMode asks FClientSite. A null Site
        // drops the old one and puts the control back to running mode.
        FClientSite = Retained(Site);
        ReadAmbientUserMode();
    });
}

STDMETHODIMP TVantrelFPrtX::GetClientSite(IOleClientSite** Site)
{
    if (!OnOwnThread()) return WrongThread(Site);
    if (!ResetOut(Site)) return E_POINTER;
    *Site = Shared(FClientSite);
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::SetHostNames(LPCOLESTR, LPCOLESTR)
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::Close(DWORD)
{
    if (!OnOwnThread()) return WrongThread();
    return ComCall(nullptr, [&] {
        // Leaves the container's window before the advise sinks hear of the close. The result is
        // not looked at, and the save option is ignored: nothing is saved here.
        InPlaceDeactivate();
        if (FOleAdvise) FOleAdvise->SendOnClose();
    });
}

// A control is embedded, never linked: it has no moniker and no data of its own.
STDMETHODIMP TVantrelFPrtX::SetMoniker(DWORD, IMoniker*)
{
    if (!OnOwnThread()) return WrongThread();
    return E_NOTIMPL;
}
STDMETHODIMP TVantrelFPrtX::GetMoniker(DWORD, DWORD, IMoniker** Moniker)
{
    if (!OnOwnThread()) return WrongThread(Moniker);
    if (!ResetOut(Moniker)) return E_POINTER;
    return E_NOTIMPL;
}
STDMETHODIMP TVantrelFPrtX::InitFromData(IDataObject*, BOOL, DWORD)
{
    if (!OnOwnThread()) return WrongThread();
    return E_NOTIMPL;
}
STDMETHODIMP TVantrelFPrtX::GetClipboardData(DWORD, IDataObject** Data)
{
    if (!OnOwnThread()) return WrongThread(Data);
    if (!ResetOut(Data)) return E_POINTER;
    return E_NOTIMPL;
}

// Brings the control in place if it is not yet, then makes it UI-active if asked. FInPlaceSite is
// the mark of being in place, so a second activation skips the negotiation with the site and goes
// straight to the UI step.
void TVantrelFPrtX::InPlaceActivate(bool UIActivate)
{
    if (!FInPlaceSite) {
        if (!FClientSite) OleCheck(E_UNEXPECTED);
        TComPtr<IOleInPlaceSite> Site;
        OleCheck(FClientSite->QueryInterface(IID_IOleInPlaceSite, Site.OutVoid()));
        // A site refuses with S_FALSE, which is a success code that OleCheck alone would let pass;
        // hence the comparison with S_OK and the explicit E_FAIL.
        if (Site->CanInPlaceActivate() != S_OK) OleCheck(E_FAIL);
        OleCheck(Site->OnInPlaceActivate());
        // Kept only once the site has accepted the activation. From here GetWindow answers and
        // InPlaceDeactivate has a site to tell.
        FInPlaceSite = std::move(Site);

        HWND Parent = nullptr;
        TComPtr<IOleInPlaceFrame> Frame;
        TComPtr<IOleInPlaceUIWindow> Document;
        RECT Pos = {}, Clip = {};
        // The structure's first field is its size, which the container expects to find filled in.
        OLEINPLACEFRAMEINFO FrameInfo = {sizeof FrameInfo};
        OleCheck(FInPlaceSite->GetWindow(&Parent));
        OleCheck(FInPlaceSite->GetWindowContext(Frame.Out(), Document.Out(), &Pos, &Clip, &FrameInfo));
        FWrappedCtrl->SetParentWindow(Parent);
        // The site gives edges, while SetBounds takes a corner and a size: edges 10, 20, 110, 70
        // become a 100 by 50 control at 10, 20. The clip rectangle is not used.
        FWrappedCtrl->SetBounds(Pos.left, Pos.top, Pos.right - Pos.left, Pos.bottom - Pos.top);
        FWrappedCtrl->SetVisible(true);
        FWrappedCtrl->Handle();
    }
    if (UIActivate && !FUIActive) {
        // Set before the site and the focus are touched, so a call that comes back in during
        // either does not activate a second time.
        FUIActive = true;
        FInPlaceSite->OnUIActivate();
        FWrappedCtrl->SetFocus();
    }
}

STDMETHODIMP TVantrelFPrtX::DoVerb(LONG Verb, LPMSG, IOleClientSite* ActiveSite, LONG, HWND Parent, LPCRECT)
{
    if (!OnOwnThread()) return WrongThread();
    return ComCall(nullptr, [&]() -> HRESULT {
        // The site passed with the verb only fills a gap; one set by SetClientSite is kept. A site
        // taken here has its UserMode read before the verb runs, as SetClientSite would do.
        if (!FClientSite && ActiveSite) {
            FClientSite = Retained(ActiveSite);
            ReadAmbientUserMode();
        }
        switch (Verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
            InPlaceActivate(true);
            return S_OK;
        case OLEIVERB_INPLACEACTIVATE:
            InPlaceActivate(false);
            return S_OK;
        case OLEIVERB_HIDE:
            UIDeactivate();
            FWrappedCtrl->SetVisible(false);
            return S_OK;
        case OLEIVERB_PROPERTIES: {
            // The class reaches IUnknown through many bases, so the cast picks one of them; a
            // direct conversion would be ambiguous.
            IUnknown* Objects[] = {static_cast<IOleObject*>(this)};
            CLSID Page = CLSID_VantrelFPrtXPage;
            // The frame is modal: the verb returns only when the user has closed it. It shows one
            // object on one page.
            return OleCreatePropertyFrame(Parent, 0, 0, L"VantrelFPrtX", 1, Objects, 1, &Page, LOCALE_USER_DEFAULT, 0,
                                          nullptr);
        }
        default:
            // Negative numbers are OLE's own verbs, so one not handled above is an error. For a
            // positive number such as 5 the answer is a success code that says the verb is not
            // known.
            return Verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
        }
    });
}

STDMETHODIMP TVantrelFPrtX::EnumVerbs(IEnumOLEVERB** Verbs)
{
    if (!OnOwnThread()) return WrongThread();
    // The list comes from the class's Verb key in the registry, where the factory's rows put
    // Properties, and not from the switch in DoVerb.
    return OleRegEnumVerbs(CLSID_VantrelFPrtX, Verbs);
}
STDMETHODIMP TVantrelFPrtX::Update()
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}
STDMETHODIMP TVantrelFPrtX::IsUpToDate()
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::GetUserClassID(CLSID* ClassId)
{
    if (!OnOwnThread()) return WrongThread();
    if (!ClassId) return E_POINTER;
    *ClassId = CLSID_VantrelFPrtX;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::GetUserType(DWORD Form, LPOLESTR* UserType)
{
    if (!OnOwnThread()) return WrongThread();
    return OleRegGetUserType(CLSID_VantrelFPrtX, Form, UserType);
}

STDMETHODIMP TVantrelFPrtX::SetExtent(DWORD Aspect, SIZEL* Size)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Size) return E_POINTER;
    if (Aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    return ComCall(nullptr, [&] {
        // Only the size changes; the position is passed back as it was. At 96 pixels per inch an
        // extent of 2540 by 1270 gives 96 by 48 pixels.
        FWrappedCtrl->SetBounds(FWrappedCtrl->Left(), FWrappedCtrl->Top(), ToPixels(Size->cx, LOGPIXELSX),
                                ToPixels(Size->cy, LOGPIXELSY));
    });
}

STDMETHODIMP TVantrelFPrtX::GetExtent(DWORD Aspect, SIZEL* Size)
{
    if (!OnOwnThread()) return WrongThread(Size);
    if (!ResetOut(Size)) return E_POINTER;
    if (Aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // Computed from the window control's present size and not from the last SetExtent, so rounding
    // can make it differ slightly from what the container set.
    Size->cx = ToHimetric(FWrappedCtrl->Width(), LOGPIXELSX);
    Size->cy = ToHimetric(FWrappedCtrl->Height(), LOGPIXELSY);
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::Advise(IAdviseSink* Sink, DWORD* Connection)
{
    if (!OnOwnThread()) return WrongThread(Connection);
    if (!ResetOut(Connection)) return E_POINTER;
    // Not every holder refuses a missing sink; the close would call it.
    if (!Sink) return E_INVALIDARG;
    // The holder is made for the first sink, so a control nobody advises on goes without one; the
    // other methods test for it.
    if (!FOleAdvise) {
        const HRESULT Made = CreateOleAdviseHolder(FOleAdvise.Out());
        if (FAILED(Made)) return Made;
    }
    return FOleAdvise->Advise(Sink, Connection);
}

STDMETHODIMP TVantrelFPrtX::Unadvise(DWORD Connection)
{
    if (!OnOwnThread()) return WrongThread();
    return FOleAdvise ? FOleAdvise->Unadvise(Connection) : OLE_E_NOCONNECTION;
}

STDMETHODIMP TVantrelFPrtX::EnumAdvise(IEnumSTATDATA** Advises)
{
    if (!OnOwnThread()) return WrongThread(Advises);
    if (!ResetOut(Advises)) return E_POINTER;
    // With no holder there are no sinks: the caller gets S_OK and a null enumerator.
    return FOleAdvise ? FOleAdvise->EnumAdvise(Advises) : S_OK;
}

// The aspect is ignored: the same status is given for each, and it matches the one the factory
// registers.
STDMETHODIMP TVantrelFPrtX::GetMiscStatus(DWORD, DWORD* Status)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Status) return E_POINTER;
    *Status = ControlMiscStatus;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::SetColorScheme(LOGPALETTE*)
{
    if (!OnOwnThread()) return WrongThread();
    return E_NOTIMPL;
}

STDMETHODIMP TVantrelFPrtX::GetControlInfo(CONTROLINFO* Info)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Info) return E_POINTER;
    // No mnemonics: the control takes no keys of its own.
    Info->hAccel = nullptr;
    Info->cAccel = 0;
    Info->dwFlags = 0;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::OnMnemonic(MSG*)
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::OnAmbientPropertyChange(DISPID DispId)
{
    if (!OnOwnThread()) return WrongThread();
    // DISPID_UNKNOWN means that several ambient properties may have changed, so UserMode is read
    // again for it too. Other changes are ignored.
    if (DispId == DISPID_AMBIENT_USERMODE || DispId == DISPID_UNKNOWN)
        return ComCall(nullptr, [&] { ReadAmbientUserMode(); });
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::FreezeEvents(BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::GetWindow(HWND* Window)
{
    if (!OnOwnThread()) return WrongThread(Window);
    if (!ResetOut(Window)) return E_POINTER;
    // Out of place the window may still exist, hidden in the parking window, but it is not in the
    // container and is not given out.
    if (!FInPlaceSite) return E_FAIL;
    *Window = FWrappedCtrl->Handle();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::ContextSensitiveHelp(BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    return E_NOTIMPL;
}

STDMETHODIMP TVantrelFPrtX::InPlaceDeactivate()
{
    if (!OnOwnThread()) return WrongThread();
    // Already out of place counts as success, so Close can call this without asking first.
    if (!FInPlaceSite) return S_OK;
    return ComCall(nullptr, [&] {
        // UI deactivation comes first, while FInPlaceSite is still set, because it needs the site
        // to send OnUIDeactivate.
        UIDeactivate();
        // Back to the parking window, hidden, until the next activation.
        FWrappedCtrl->SetVisible(false);
        // Done before the site is told, since a container that then destroys its window would
        // destroy the control's window with it as a child.
        FWrappedCtrl->SetParentWindow(ParkingWindow());
        // Moving the site to a local clears the in-place mark before the call out, so a nested
        // deactivation returns at once. The local reference keeps the site alive until the call is
        // over.
        const TComPtr<IOleInPlaceSite> Site = std::move(FInPlaceSite);
        Site->OnInPlaceDeactivate();
    });
}

STDMETHODIMP TVantrelFPrtX::UIDeactivate()
{
    if (!OnOwnThread()) return WrongThread();
    if (!FUIActive) return S_OK;
    // Cleared before the call, so a site that calls back in finds nothing left to do.
    FUIActive = false;
    // FALSE says that no undo state is kept, in line with the refusal in ReactivateAndUndo.
    if (FInPlaceSite) FInPlaceSite->OnUIDeactivate(FALSE);
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::SetObjectRects(LPCRECT PosRect, LPCRECT)
{
    if (!OnOwnThread()) return WrongThread();
    if (!PosRect) return E_POINTER;
    return ComCall(nullptr, [&] {
        // Pixels in the parent window's client area, turned from edges to a size as in
        // InPlaceActivate. The clip rectangle is ignored.
        FWrappedCtrl->SetBounds(PosRect->left, PosRect->top, PosRect->right - PosRect->left,
                                PosRect->bottom - PosRect->top);
    });
}

STDMETHODIMP TVantrelFPrtX::ReactivateAndUndo()
{
    if (!OnOwnThread()) return WrongThread();
    return INPLACE_E_NOTUNDOABLE;
}
STDMETHODIMP TVantrelFPrtX::TranslateAccelerator(LPMSG)
{
    if (!OnOwnThread()) return WrongThread();
    // S_FALSE means the key was not used, so the container goes on to translate the message
    // itself.
    return S_FALSE;
}
STDMETHODIMP TVantrelFPrtX::OnFrameWindowActivate(BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}
STDMETHODIMP TVantrelFPrtX::OnDocWindowActivate(BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}
STDMETHODIMP TVantrelFPrtX::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}
STDMETHODIMP TVantrelFPrtX::EnableModeless(BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::Draw(DWORD Aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC DC, LPCRECTL Bounds, LPCRECTL,
                                 BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR)
{
    if (!OnOwnThread()) return WrongThread();
    if (Aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!DC) return E_INVALIDARG;
    return ComCall(nullptr, [&] {
        // Without bounds the picture starts at the DC's origin; with them it is painted to the
        // given rectangle. The target device and the callback for breaking off are not used.
        if (!Bounds) return FWrappedCtrl->PaintTo(DC, 0, 0);
        FWrappedCtrl->PaintTo(DC,
                              RECT{LONG(Bounds->left), LONG(Bounds->top), LONG(Bounds->right), LONG(Bounds->bottom)});
    });
}

STDMETHODIMP TVantrelFPrtX::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** Colors)
{
    if (!OnOwnThread()) return WrongThread(Colors);
    if (!ResetOut(Colors)) return E_POINTER;
    return S_FALSE;  // no palette of its own
}

STDMETHODIMP TVantrelFPrtX::Freeze(DWORD, LONG, void*, DWORD* Freeze)
{
    if (!OnOwnThread()) return WrongThread(Freeze);
    // The result is not tested, unlike elsewhere: a null pointer changes nothing, as the answer is
    // E_NOTIMPL either way.
    ResetOut(Freeze);
    return E_NOTIMPL;
}
STDMETHODIMP TVantrelFPrtX::Unfreeze(DWORD)
{
    if (!OnOwnThread()) return WrongThread();
    return E_NOTIMPL;
}

STDMETHODIMP TVantrelFPrtX::SetAdvise(DWORD Aspects, DWORD Flags, IAdviseSink* Sink)
{
    if (!OnOwnThread()) return WrongThread();
    // Aspects is a mask, so the bit is tested and not the whole value: content with icon (1 | 4 =
    // 5) is accepted, icon alone (4) is refused.
    if (!(Aspects & DVASPECT_CONTENT)) return DV_E_DVASPECT;
    // There is room for one view sink: a new one replaces the last, and null ends the connection.
    FViewAdvise = Retained(Sink);
    FViewAdviseFlags = Flags;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::GetAdvise(DWORD* Aspects, DWORD* Flags, IAdviseSink** Sink)
{
    if (!OnOwnThread()) return WrongThread();
    // Each out pointer may be null when the caller does not want that value. The sink comes with a
    // reference the caller must release.
    if (Aspects) *Aspects = DVASPECT_CONTENT;
    if (Flags) *Flags = FViewAdviseFlags;
    if (Sink) *Sink = Shared(FViewAdvise);
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::GetExtent(DWORD Aspect, LONG, DVTARGETDEVICE*, LPSIZEL Size)
{
    if (!OnOwnThread()) return WrongThread();
    // The view's extent is the object's: the overload of IOleObject checks the pointer and the
    // aspect and does the conversion.
    return GetExtent(Aspect, Size);
}

}  // namespace Vant
