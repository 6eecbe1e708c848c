#include "PropertyPage.h"

#include <commctrl.h>
#include <ocidl.h>
#include <olectl.h>
#include <prsht.h>

#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

#include "BStr.h"
#include "ComFrame.h"
#include "ComObject.h"
#include "ComServer.h"
#include "KvComUtils.h"
#include "ProductTexts.h"
#include "SystemError.h"
#include "VantFPrtXPage.h"
#include "VantFPrtX_TLB.h"

namespace Vant {

namespace {

using Ui::IPageObject;
using Ui::TVantrelFPrtXPage;

// The maker's page that the link shows and opens.
constexpr std::wstring_view MakerAddress = L"" VANT_MAKER_ADDRESS;

const OLECHAR* Ole(const char16_t* Text) { return reinterpret_cast<const OLECHAR*>(Text); }

// A selected object reached through its IDispatch, each property by name.
class TDispatchObject final : public IPageObject {
public:
    explicit TDispatchObject(TComPtr<IDispatch> ADispatch) : FDispatch(std::move(ADispatch)) {}

    int32_t GetInteger(const char16_t* Name) override
    {
        TVariant V;
        Get(Name, VT_I4, V);
        return V.lVal;
    }
    bool GetBoolean(const char16_t* Name) override
    {
        TVariant V;
        Get(Name, VT_BOOL, V);
        return V.boolVal != VARIANT_FALSE;
    }
    TText GetText(const char16_t* Name) override
    {
        TVariant V;
        Get(Name, VT_BSTR, V);
        return BStrText(V.bstrVal);
    }
    void PutInteger(const char16_t* Name, int32_t Value) override
    {
        VARIANT V;
        V.vt = VT_I4;
        V.lVal = Value;
        Put(Name, V);
    }
    void PutBoolean(const char16_t* Name, bool Value) override
    {
        VARIANT V;
        V.vt = VT_BOOL;
        V.boolVal = Value ? VARIANT_TRUE : VARIANT_FALSE;
        Put(Name, V);
    }
    void PutText(const char16_t* Name, TTextView Value) override
    {
        const TBStr Text(Value);
        VARIANT V;
        V.vt = VT_BSTR;
        V.bstrVal = Text.Get();
        Put(Name, V);
    }

private:
    // A VARIANT owned for the scope.
    struct TVariant : VARIANT {
        TVariant() { VariantInit(this); }
        ~TVariant() { VariantClear(this); }
        TVariant(const TVariant&) = delete;
        TVariant& operator=(const TVariant&) = delete;
    };

    DISPID DispId(const char16_t* Name) const
    {
        DISPID Id = DISPID_UNKNOWN;
        LPOLESTR Names[] = {const_cast<LPOLESTR>(Ole(Name))};
        OleCheck(FDispatch->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &Id));
        return Id;
    }

    // Invoke, with a failure of the object raised as its own code and text.
    void Invoke(const char16_t* Name, WORD Flags, DISPPARAMS& Params, VARIANT* Result) const
    {
        const DISPID Id = DispId(Name);
        EXCEPINFO Failure{};
        UINT ArgError = 0;
        const HRESULT Invoked =
            FDispatch->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, Flags, &Params, Result, &Failure, &ArgError);
        if (Invoked == DISP_E_EXCEPTION) {
            if (Failure.pfnDeferredFillIn) Failure.pfnDeferredFillIn(&Failure);
            const TBStr Source(Failure.bstrSource), Description(Failure.bstrDescription), Help(Failure.bstrHelpFile);
            const HRESULT Code = FAILED(Failure.scode) ? Failure.scode : DISP_E_EXCEPTION;
            TText Text = BStrText(Description.Get());
            if (Text.empty()) Text = SystemErrorText(DWORD(Code));
            throw EOleSysError(Code, std::move(Text));
        }
        OleCheck(Invoked);
    }

    void Get(const char16_t* Name, VARTYPE Type, TVariant& Result) const
    {
        DISPPARAMS None{};
        Invoke(Name, DISPATCH_PROPERTYGET, None, &Result);
        OleCheck(VariantChangeType(&Result, &Result, 0, Type));
    }

    void Put(const char16_t* Name, VARIANT& Value) const
    {
        DISPID Named = DISPID_PROPERTYPUT;
        DISPPARAMS Params{&Value, &Named, 1, 1};
        Invoke(Name, DISPATCH_PROPERTYPUT, Params, nullptr);
    }

    TComPtr<IDispatch> FDispatch;
};

// A selected object the page cannot reach: a NULL one, or one without
// IDispatch. Every call raises, so the page reports it and fails.
class TUnreachableObject final : public IPageObject {
public:
    explicit TUnreachableObject(HRESULT AReason) : FReason(AReason) {}
    int32_t GetInteger(const char16_t*) override { Raise(); }
    bool GetBoolean(const char16_t*) override { Raise(); }
    TText GetText(const char16_t*) override { Raise(); }
    void PutInteger(const char16_t*, int32_t) override { Raise(); }
    void PutBoolean(const char16_t*, bool) override { Raise(); }
    void PutText(const char16_t*, TTextView) override { Raise(); }
    void RequireReachable() override { Raise(); }

private:
    [[noreturn]] void Raise() const { throw EOleSysError(FReason, SystemErrorText(DWORD(FReason))); }
    HRESULT FReason;
};

// The property sheet the page may sit in. A frame that shows the page as a
// page of a property sheet, and leaves the page's dirty state and Apply to
// the sheet's own messages (Wine's system frame does: it never asks the
// page whether it is dirty nor applies it), hears of the page only through
// the dialog it gives Activate. So the page listens on that dialog: once
// the sheet has spoken to it (a PSN_ notification from its parent), a dirty
// page tells the sheet, which enables its Apply button, and the sheet's
// PSN_APPLY runs the page's own apply. A refused value keeps the sheet open
// on the page; an accepted one goes on to the frame, whose own call of
// Apply then finds a clean page and writes nothing.
class TSheetLink {
public:
    // Apply answers whether the page's values were written.
    explicit TSheetLink(std::function<bool()> AApply) : FApply(std::move(AApply)) {}
    ~TSheetLink() { Detach(); }
    TSheetLink(const TSheetLink&) = delete;
    TSheetLink& operator=(const TSheetLink&) = delete;

    void Attach(HWND Dialog, bool Dirty)
    {
        Detach();
        if (!Dialog || !SetWindowSubclass(Dialog, &Proc, 0, DWORD_PTR(this))) return;
        FDialog = Dialog;
        FDirty = Dirty;
    }
    void Detach()
    {
        if (FDialog) RemoveWindowSubclass(FDialog, &Proc, 0);
        FDialog = FSheet = nullptr;
    }
    // The page turned dirty, or clean.
    void SetDirty(bool Dirty)
    {
        FDirty = Dirty;
        if (Dirty && FSheet) SendMessageW(FSheet, PSM_CHANGED, WPARAM(FDialog), 0);
    }

private:
    static LRESULT CALLBACK Proc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR, DWORD_PTR Data)
    {
        auto& Link = *reinterpret_cast<TSheetLink*>(Data);
        if (Msg == WM_NOTIFY) {
            const auto* Header = reinterpret_cast<const NMHDR*>(LParam);
            if (Header && Header->hwndFrom && Header->hwndFrom == GetParent(Wnd) && IsSheetCode(Header->code)) {
                Link.SheetFound(Header->hwndFrom);
                if (Header->code == PSN_APPLY && !Link.FApply()) return PSNRET_INVALID_NOCHANGEPAGE;
            }
        } else if (Msg == WM_NCDESTROY) {
            const LRESULT Result = DefSubclassProc(Wnd, Msg, WParam, LParam);
            if (Link.FDialog == Wnd) Link.Detach();
            return Result;
        }
        return DefSubclassProc(Wnd, Msg, WParam, LParam);
    }
    static bool IsSheetCode(UINT Code) { return Code <= UINT(PSN_FIRST) && Code >= UINT(PSN_LAST); }

    void SheetFound(HWND Sheet)
    {
        if (FSheet == Sheet) return;
        FSheet = Sheet;
        SetDirty(FDirty);  // an edit made before the sheet spoke
    }

    std::function<bool()> FApply;
    HWND FDialog = nullptr, FSheet = nullptr;
    bool FDirty = false;
};

class TPropertyPage final : public TComObject<IPropertyPage> {
public:
    TPropertyPage(TComServer& AServer, IUnknown* Outer)
        : TComObject(AServer, Outer), FForm(Utf8ToText(VANT_COMPANY_NAME), std::wstring(MakerAddress))
    {
        FForm.OnModified = [this] { SetDirty(true); };
    }

    STDMETHODIMP SetPageSite(IPropertyPageSite* Site) override
    {
        return ComCall(nullptr, [&] {
            if (Site) Site->AddRef();
            FSite = TComPtr<IPropertyPageSite>(Site);
        });
    }

    STDMETHODIMP Activate(HWND Parent, LPCRECT Rect, BOOL) override
    {
        return ComCall(nullptr, [&]() -> HRESULT {
            if (!Rect) return E_POINTER;
            FForm.SetParentWindow(Parent, {Rect->left, Rect->top});
            FSheet.Attach(Parent, FDirty);
            return S_OK;
        });
    }

    STDMETHODIMP Deactivate() override
    {
        return ComCall(nullptr, [&] {
            FSheet.Detach();
            FForm.SetParentWindow(nullptr, {});
        });
    }

    STDMETHODIMP GetPageInfo(PROPPAGEINFO* Info) override
    {
        return ComCall(nullptr, [&]() -> HRESULT {
            if (!Info) return E_POINTER;
            const TText& Caption = FForm.Caption();
            const size_t Bytes = (Caption.size() + 1) * sizeof(OLECHAR);
            auto* Title = static_cast<LPOLESTR>(CoTaskMemAlloc(Bytes));
            if (!Title) return E_OUTOFMEMORY;
            std::memcpy(Title, Caption.c_str(), Bytes);
            *Info = {};
            Info->cb = sizeof *Info;
            Info->pszTitle = Title;
            Info->size = {TVantrelFPrtXPage::FormWidth, TVantrelFPrtXPage::FormHeight};
            return S_OK;
        });
    }

    STDMETHODIMP SetObjects(ULONG Count, IUnknown** Objects) override
    {
        return ComCall(nullptr, [&]() -> HRESULT {
            if (Count && !Objects) return E_POINTER;
            FObjects.clear();
            FPageObjects.clear();
            SetDirty(false);
            for (ULONG Index = 0; Index < Count; ++Index) {
                IUnknown* Object = Objects[Index];
                if (Object) Object->AddRef();
                FObjects.emplace_back(Object);
                TComPtr<IDispatch> Dispatch;
                if (!Object) {
                    FPageObjects.push_back(std::make_unique<TUnreachableObject>(E_POINTER));
                } else if (FAILED(Object->QueryInterface(IID_IDispatch, Dispatch.OutVoid()))) {
                    FPageObjects.push_back(std::make_unique<TUnreachableObject>(E_NOINTERFACE));
                } else {
                    FPageObjects.push_back(std::make_unique<TDispatchObject>(std::move(Dispatch)));
                }
            }
            // A Null first object: nothing to show.
            if (!FObjects.empty() && FObjects.front()) FForm.UpdatePropertyPage(PageObjects());
            return S_OK;
        });
    }

    STDMETHODIMP Show(UINT Command) override
    {
        ShowWindow(FForm.Handle(), int(Command));
        return S_OK;
    }

    STDMETHODIMP Move(LPCRECT Rect) override
    {
        if (!Rect) return E_POINTER;
        MoveWindow(FForm.Handle(), Rect->left, Rect->top, Rect->right - Rect->left, Rect->bottom - Rect->top, TRUE);
        return S_OK;
    }

    STDMETHODIMP IsPageDirty() override { return FDirty ? S_OK : S_FALSE; }

    STDMETHODIMP Apply() override
    {
        return ComCall(nullptr, [&] {
            if (!FDirty) return;
            FForm.UpdateObject(PageObjects());
            SetDirty(false);
            if (FSite) FSite->OnStatusChange(PROPPAGESTATUS_CLEAN);
            NotifyChanged();
        });
    }

    STDMETHODIMP Help(LPCOLESTR) override { return E_NOTIMPL; }

    STDMETHODIMP TranslateAccelerator(MSG* Message) override
    {
        if (!Message) return E_POINTER;
        return IsDialogMessageW(FForm.Handle(), Message) ? S_OK : S_FALSE;
    }

protected:
    void* Interface(REFIID Iid) override
    {
        return IsEqualIID(Iid, IID_IPropertyPage) ? static_cast<IPropertyPage*>(this) : nullptr;
    }

private:
    std::vector<IPageObject*> PageObjects() const
    {
        std::vector<IPageObject*> List;
        for (const auto& Object : FPageObjects) List.push_back(Object.get());
        return List;
    }

    void SetDirty(bool Dirty)
    {
        FDirty = Dirty;
        FSheet.SetDirty(Dirty);
        if (Dirty && FSite) FSite->OnStatusChange(PROPPAGESTATUS_DIRTY | PROPPAGESTATUS_VALIDATE);
    }

    // The first object's property-change sinks learn that its properties changed.
    void NotifyChanged() const
    {
        if (FObjects.empty() || !FObjects.front()) return;
        TComPtr<IConnectionPointContainer> Container;
        TComPtr<IConnectionPoint> Point;
        TComPtr<IEnumConnections> Connections;
        if (FAILED(FObjects.front()->QueryInterface(IID_IConnectionPointContainer, Container.OutVoid())) ||
            FAILED(Container->FindConnectionPoint(IID_IPropertyNotifySink, Point.Out())) ||
            FAILED(Point->EnumConnections(Connections.Out())))
            return;
        CONNECTDATA Connection;
        while (Connections->Next(1, &Connection, nullptr) == S_OK) {
            const TComPtr<IUnknown> Sink(Connection.pUnk);
            TComPtr<IPropertyNotifySink> Notify;
            if (SUCCEEDED(Sink->QueryInterface(IID_IPropertyNotifySink, Notify.OutVoid())))
                Notify->OnChanged(DISPID_UNKNOWN);
        }
    }

    TVantrelFPrtXPage FForm;
    TSheetLink FSheet{[this] { return SUCCEEDED(Apply()); }};
    TComPtr<IPropertyPageSite> FSite;
    std::vector<TComPtr<IUnknown>> FObjects;
    std::vector<std::unique_ptr<IPageObject>> FPageObjects;
    bool FDirty = false;
};

}  // namespace

TActiveXPropertyPageFactory::TActiveXPropertyPageFactory(TComServer& AServer, const CLSID& AClassId,
                                                         const wchar_t* PageClassName)
    : TComObjectFactory(AServer, AClassId, TThreadingModel::Single)
{
    SetNames({}, std::wstring(PageClassName) + L" property page");
}

TComPtr<IUnknown> TActiveXPropertyPageFactory::CreateObject(IUnknown* Outer)
{
    auto* Page = new TPropertyPage(Server(), Outer);
    return TComPtr<IUnknown>(Page->Inner());
}

std::unique_ptr<TComObjectFactory> NewVantrelFPrtXPageFactory(TComServer& Server)
{
    return std::make_unique<TActiveXPropertyPageFactory>(Server, CLSID_VantrelFPrtXPage, L"TVantrelFPrtXPage");
}

}  // namespace Vant
