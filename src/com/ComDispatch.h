#pragma once
// IDispatch through the type information of an object's default interface:
// names resolve there, and Invoke calls the object's own vtable through it,
// so a late-bound call runs the same member as an early-bound one. A call
// whose counts do not match its arrays is refused with E_INVALIDARG, and one
// with more arguments than the member has parameters with
// DISP_E_BADPARAMCOUNT, before the type information sees either.

#include <ole2.h>
#include <windows.h>

#include "ComFrame.h"

namespace Vant {

HRESULT DispatchTypeInfo(ITypeInfo* Interface, UINT Index, ITypeInfo** Info);
// Both refuse a call from a thread other than Apartment's once their out
// values are set.
HRESULT DispatchIDsOfNames(ITypeInfo* Interface, const TApartment& Apartment, REFIID Iid, LPOLESTR* Names,
                           UINT NameCount, DISPID* DispIds);
// A failure arrives as DISP_E_EXCEPTION, and the error information the type
// information took off the thread to fill the exception is put back.
HRESULT DispatchInvoke(ITypeInfo* Interface, const TApartment& Apartment, const TErrorOrigin& Origin, void* Object,
                       DISPID DispId, REFIID Iid, WORD Flags, DISPPARAMS* Params, VARIANT* Result, EXCEPINFO* Exception,
                       UINT* ArgError);

}  // namespace Vant
