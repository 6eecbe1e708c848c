#pragma once
// The ActiveX control VantrelFPrtX: the COM face of the window control. Each
// control wraps one window control (FWrappedCtrl), which owns the driver
// object. It answers both chains of its class with two tables, one laid out
// as IVantrelFPrtX10 (for IVantrelFPrtX to IVantrelFPrtX10 and IVantrelFPrt,
// whose entries begin every X interface) and one as IVantrelFPrt10 (for
// IVantrelFPrt2 to IVantrelFPrt10). A member both chains declare is one
// operation, made from the member table (VantrelFPrtXMembers.h): the rows of
// the window control go to it, AboutBox to the about box, every other row to
// the driver object. IDispatch goes through the type information of
// IVantrelFPrtX10, so DISPIDs are the control's chain's.

#include <ole2.h>
#include <windows.h>

#include <memory>
#include <type_traits>

#include "ClassFactory.h"
#include "ComConvert.h"
#include "ComObject.h"
#include "VantrelFPrt.h"
#include "VantrelFPrtCtrl.h"
#include "VantrelFPrtXMembers.h"

namespace Vant {

class TVantrelFPrtXFactory;
class TVantrelFPrtX;

using TVantrelFPrtXBase = TVantrelFPrtXMembers<TVantrelFPrtX, TVantrelFPrt, Ui::TVantrelFPrtCtrl>;

class TVantrelFPrtX final : public TComObject<TVantrelFPrtXBase, IProvideClassInfo> {
public:
    TVantrelFPrtX(TComServer& AServer, TVantrelFPrtXFactory& AFactory, IUnknown* Outer);
    ~TVantrelFPrtX() override;

    // IDispatch: one type information, that of IVantrelFPrtX10.
    STDMETHODIMP GetTypeInfoCount(UINT* Count) override;
    STDMETHODIMP GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override;
    STDMETHODIMP GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT NameCount, LCID Locale, DISPID* DispIds) override;
    STDMETHODIMP Invoke(DISPID DispId, REFIID Iid, LCID Locale, WORD Flags, DISPPARAMS* Params, VARIANT* Result,
                        EXCEPINFO* Exception, UINT* ArgError) override;

    // IProvideClassInfo: the coclass VantrelFPrtX.
    STDMETHODIMP GetClassInfo(ITypeInfo** Info) override;

    Ui::TVantrelFPrtCtrl& WrappedCtrl() { return *FWrappedCtrl; }

protected:
    void* Interface(REFIID Iid) override;

private:
    friend TVantrelFPrtXBase;

    // The about box, modal, for AboutBox.
    void ShowAboutBox();

    // The object an operation of the member table belongs to: the driver
    // object, the window control (or its window base), or the control itself.
    template <typename TOwner>
    auto& Target()
    {
        if constexpr (std::is_base_of_v<TOwner, TVantrelFPrt>) {
            return FWrappedCtrl->VantrelFPrt();
        } else if constexpr (std::is_base_of_v<TOwner, Ui::TVantrelFPrtCtrl>) {
            return *FWrappedCtrl;
        } else {
            static_assert(std::is_same_v<TOwner, TVantrelFPrtX>);
            return *this;
        }
    }

    template <typename TOperation>
    struct TOwnerOf;
    template <typename TResult, typename TOwner, typename... TParams>
    struct TOwnerOf<TResult (TOwner::*)(TParams...)> {
        using Type = TOwner;
    };
    template <typename TResult, typename TOwner, typename... TParams>
    struct TOwnerOf<TResult (TOwner::*)(TParams...) const> {
        using Type = TOwner;
    };

    template <typename TOperation, typename... TArgs>
    decltype(auto) Run(TOperation Operation, TArgs... Args)
    {
        return (Target<typename TOwnerOf<TOperation>::Type>().*Operation)(FromCom(Args)...);
    }

    // A member without a result.
    template <typename TOperation, typename... TArgs>
    HRESULT Call(TOperation Operation, TArgs... Args)
    {
        const TKeepAlive Alive(*this);
        return ComCall(&Origin(), [&] { Run(Operation, Args...); });
    }

    // A member whose result goes out through Out, converted to its type.
    template <typename TOut, typename TOperation, typename... TArgs>
    HRESULT Fetch(TOut* Out, TOperation Operation, TArgs... Args)
    {
        const TKeepAlive Alive(*this);
        return ComFetch(&Origin(), Out, [&] { return ToComAs<TOut>(Run(Operation, Args...)); });
    }

    // A reference held across a member: a client's handler that releases
    // the control inside the operation must not free it under the driver.
    class TKeepAlive {
    public:
        explicit TKeepAlive(TVantrelFPrtX& AObject) : FObject(AObject) { FObject.AddRef(); }
        ~TKeepAlive() { FObject.Release(); }
        TKeepAlive(const TKeepAlive&) = delete;
        TKeepAlive& operator=(const TKeepAlive&) = delete;

    private:
        TVantrelFPrtX& FObject;
    };

    const TErrorOrigin& Origin() const;

    TVantrelFPrtXFactory& FFactory;  // lives as long as the server
    std::unique_ptr<Ui::TVantrelFPrtCtrl> FWrappedCtrl;
};

// The factory of VantrelFPrtX: "Kelmora.VantrelFPrtX", apartment threaded,
// with the rows that make it a control in a form designer's toolbox.
class TVantrelFPrtXFactory final : public TTypedComObjectFactory {
public:
    explicit TVantrelFPrtXFactory(TComServer& AServer);

protected:
    TComPtr<IUnknown> CreateObject(IUnknown* Outer) override;
    std::vector<TRegistryRow> RegistryRows() const override;
};

}  // namespace Vant
