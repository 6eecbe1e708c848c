// What the control offers a container beyond drawing and saving: its picture
// as data, the page its properties are edited on, quick activation, the
// messages of a simple frame, and its safety: a control that opens a fiscal
// printer's port is never safe for a page's untrusted script or data.

#include <olectl.h>
#include <shlobj.h>

#include "VantrelFPrtX.h"

namespace Vant {

namespace {

// The one format: the control's picture as an enhanced metafile.
bool IsPicture(const FORMATETC& Format)
{
    return Format.cfFormat == CF_ENHMETAFILE && Format.dwAspect == DVASPECT_CONTENT && (Format.tymed & TYMED_ENHMF);
}

constexpr FORMATETC PictureFormat{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};

}  // namespace

STDMETHODIMP TVantrelFPrtX::GetData(FORMATETC* Format, STGMEDIUM* Medium)
{
    if (!OnOwnThread()) return WrongThread(Medium);
    if (!Format || !Medium) return E_POINTER;
    *Medium = {};
    if (!IsPicture(*Format)) return DV_E_FORMATETC;
    return ComCall(nullptr, [&]() -> HRESULT {
        // In HIMETRIC, the control's size on the screen.
        SIZEL Size{};
        OleCheck(GetExtent(DVASPECT_CONTENT, &Size));
        const RECT Frame{0, 0, Size.cx, Size.cy};
        const HDC Recorder = CreateEnhMetaFileW(nullptr, nullptr, &Frame, nullptr);
        if (!Recorder) return E_OUTOFMEMORY;
        try {
            FWrappedCtrl->PaintTo(Recorder, 0, 0);
        } catch (...) {
            DeleteEnhMetaFile(CloseEnhMetaFile(Recorder));
            throw;
        }
        const HENHMETAFILE Picture = CloseEnhMetaFile(Recorder);
        if (!Picture) return E_OUTOFMEMORY;
        Medium->tymed = TYMED_ENHMF;
        Medium->hEnhMetaFile = Picture;
        return S_OK;
    });
}

// A metafile cannot be drawn into one the caller made.
STDMETHODIMP TVantrelFPrtX::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    if (!OnOwnThread()) return WrongThread();
    return DATA_E_FORMATETC;
}

STDMETHODIMP TVantrelFPrtX::QueryGetData(FORMATETC* Format)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Format) return E_POINTER;
    return IsPicture(*Format) ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP TVantrelFPrtX::GetCanonicalFormatEtc(FORMATETC* In, FORMATETC* Out)
{
    if (!OnOwnThread()) return WrongThread();
    if (!In || !Out) return E_POINTER;
    *Out = *In;
    Out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

// The control takes no data: its settings come through its members.
STDMETHODIMP TVantrelFPrtX::SetData(FORMATETC*, STGMEDIUM*, BOOL)
{
    if (!OnOwnThread()) return WrongThread();
    return E_NOTIMPL;
}

STDMETHODIMP TVantrelFPrtX::EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Formats)
{
    if (!OnOwnThread()) return WrongThread(Formats);
    if (!ResetOut(Formats)) return E_POINTER;
    if (Direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC Offered[] = {PictureFormat};
    return SHCreateStdEnumFmtEtc(1, Offered, Formats);
}

STDMETHODIMP TVantrelFPrtX::DAdvise(FORMATETC* Format, DWORD Flags, IAdviseSink* Sink, DWORD* Connection)
{
    if (!OnOwnThread()) return WrongThread(Connection);
    if (!Format || !Sink || !Connection) return E_POINTER;
    *Connection = 0;
    if (!IsPicture(*Format)) return DV_E_FORMATETC;
    if (!FDataAdvise) {
        const HRESULT Made = CreateDataAdviseHolder(FDataAdvise.Out());
        if (FAILED(Made)) return Made;
    }
    return FDataAdvise->Advise(static_cast<IDataObject*>(this), Format, Flags, Sink, Connection);
}

STDMETHODIMP TVantrelFPrtX::DUnadvise(DWORD Connection)
{
    if (!OnOwnThread()) return WrongThread();
    return FDataAdvise ? FDataAdvise->Unadvise(Connection) : OLE_E_NOCONNECTION;
}

STDMETHODIMP TVantrelFPrtX::EnumDAdvise(IEnumSTATDATA** Advises)
{
    if (!OnOwnThread()) return WrongThread(Advises);
    if (!ResetOut(Advises)) return E_POINTER;
    return FDataAdvise ? FDataAdvise->EnumAdvise(Advises) : OLE_E_ADVISENOTSUPPORTED;
}

// The container shows each property's own value, and offers no list of its own.
STDMETHODIMP TVantrelFPrtX::GetDisplayString(DISPID, BSTR* Text)
{
    if (!OnOwnThread()) return WrongThread(Text);
    if (!ResetOut(Text)) return E_POINTER;
    return E_NOTIMPL;
}

STDMETHODIMP TVantrelFPrtX::MapPropertyToPage(DISPID, CLSID* Page)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Page) return E_POINTER;
    *Page = CLSID_VantrelFPrtXPage;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::GetPredefinedStrings(DISPID, CALPOLESTR* Strings, CADWORD* Cookies)
{
    if (!OnOwnThread()) return WrongThread(Strings, Cookies);
    if (!Strings || !Cookies) return E_POINTER;
    *Strings = {};
    *Cookies = {};
    return E_NOTIMPL;
}

STDMETHODIMP TVantrelFPrtX::GetPredefinedValue(DISPID, DWORD, VARIANT* Value)
{
    if (!OnOwnThread()) return WrongThread(Value);
    if (!Value) return E_POINTER;
    VariantInit(Value);
    return E_NOTIMPL;
}

STDMETHODIMP TVantrelFPrtX::QuickActivate(QACONTAINER* Container, QACONTROL* Control)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Container || !Control || Container->cbSize < sizeof(QACONTAINER) || Control->cbSize < sizeof(QACONTROL))
        return E_INVALIDARG;
    const ULONG Size = Control->cbSize;
    *Control = {};
    Control->cbSize = Size;
    OleCheck(GetMiscStatus(DVASPECT_CONTENT, &Control->dwMiscStatus));
    Control->dwViewStatus = VIEWSTATUS_OPAQUE;
    if (const HRESULT Sited = SetClientSite(Container->pClientSite); FAILED(Sited)) return Sited;
    if (Container->pAdviseSink) SetAdvise(DVASPECT_CONTENT, 0, Container->pAdviseSink);
    // The container's sinks, as if it had found the points itself; a sink
    // a point refuses leaves its cookie 0 and the activation goes on.
    Control->dwEventCookie = Connect(Factory().EventInterface(), Container->pUnkEventSink);
    Control->dwPropNotifyCookie = Connect(IID_IPropertyNotifySink, Container->pPropertyNotifySink);
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::SetContentExtent(LPSIZEL Size)
{
    if (!OnOwnThread()) return WrongThread();
    return SetExtent(DVASPECT_CONTENT, Size);
}
STDMETHODIMP TVantrelFPrtX::GetContentExtent(LPSIZEL Size)
{
    if (!OnOwnThread()) return WrongThread();
    return GetExtent(DVASPECT_CONTENT, Size);
}

STDMETHODIMP TVantrelFPrtX::PreMessageFilter(HWND, UINT, WPARAM, LPARAM, LRESULT* Result, DWORD* Cookie)
{
    if (!OnOwnThread()) return WrongThread();
    if (Result) *Result = 0;
    if (Cookie) *Cookie = 0;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::PostMessageFilter(HWND, UINT, WPARAM, LPARAM, LRESULT* Result, DWORD)
{
    if (!OnOwnThread()) return WrongThread();
    if (Result) *Result = 0;
    return S_OK;
}

STDMETHODIMP TVantrelFPrtX::GetInterfaceSafetyOptions(REFIID Iid, DWORD* Supported, DWORD* Enabled)
{
    if (!OnOwnThread()) return WrongThread(Supported, Enabled);
    if (!Supported || !Enabled) return E_POINTER;
    *Supported = 0;
    *Enabled = 0;
    return Interface(Iid) ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP TVantrelFPrtX::SetInterfaceSafetyOptions(REFIID Iid, DWORD OptionSetMask, DWORD EnabledOptions)
{
    if (!OnOwnThread()) return WrongThread();
    if (!Interface(Iid)) return E_NOINTERFACE;
    // Asking for no safety is granted; asking to be marked safe is refused.
    return (OptionSetMask & EnabledOptions) ? E_FAIL : S_OK;
}

}  // namespace Vant
