#pragma once
// A control's saved settings as a container keeps them: in a stream, as the
// control saves it or as a test writes one, and in a property bag.

#include <ole2.h>
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "ComPtr.h"

namespace Vant {

// What Control saves in a stream, read from its start.
inline TComPtr<IStream> SavedStream(IUnknown* Control)
{
    TComPtr<IStream> Stream;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, Stream.Out()), S_OK);
    TComPtr<IPersistStreamInit> Persist;
    EXPECT_EQ(Control->QueryInterface(IID_IPersistStreamInit, Persist.OutVoid()), S_OK);
    EXPECT_EQ(Persist->Save(Stream.Get(), TRUE), S_OK);
    const LARGE_INTEGER Start{};
    Stream->Seek(Start, STREAM_SEEK_SET, nullptr);
    return Stream;
}

// A stream as the control writes one, from its text written by hand: a
// 32-bit byte count, then the text; read from its start.
inline TComPtr<IStream> StreamOf(const std::string& Text)
{
    TComPtr<IStream> Stream;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, Stream.Out()), S_OK);
    const uint32_t Size = uint32_t(Text.size());
    Stream->Write(&Size, sizeof Size, nullptr);
    Stream->Write(Text.data(), Size, nullptr);
    const LARGE_INTEGER Start{};
    Stream->Seek(Start, STREAM_SEEK_SET, nullptr);
    return Stream;
}

// A property bag as a form keeps one: names and values as text. A value may
// hold any character, a NUL among them.
class TBag : public IPropertyBag {
public:
    STDMETHODIMP QueryInterface(REFIID Iid, void** Out) override
    {
        *Out = nullptr;
        if (!IsEqualIID(Iid, IID_IUnknown) && !IsEqualIID(Iid, IID_IPropertyBag)) return E_NOINTERFACE;
        *Out = this;
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Read(LPCOLESTR Name, VARIANT* Value, IErrorLog*) override
    {
        const auto Found = Values.find(Name);
        if (Found == Values.end()) return E_INVALIDARG;
        V_VT(Value) = VT_BSTR;
        V_BSTR(Value) = SysAllocStringLen(Found->second.data(), UINT(Found->second.size()));
        return S_OK;
    }
    STDMETHODIMP Write(LPCOLESTR Name, VARIANT* Value) override
    {
        VARIANT Text;
        VariantInit(&Text);
        if (FAILED(VariantChangeType(&Text, Value, 0, VT_BSTR))) return E_INVALIDARG;
        Values[Name] = std::wstring(V_BSTR(&Text), SysStringLen(V_BSTR(&Text)));
        VariantClear(&Text);
        return S_OK;
    }

    std::map<std::wstring, std::wstring> Values;
};

}  // namespace Vant
