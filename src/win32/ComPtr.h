#pragma once
// The owner of one reference to a COM interface: it releases what it holds,
// once. Out() hands the address of the pointer to a call that fills it.

#include <ole2.h>
#include <windows.h>

#include <utility>

namespace Vant {

template <typename TInterface>
class TComPtr {
public:
    TComPtr() = default;
    // Takes over a reference the caller already holds.
    explicit TComPtr(TInterface* AInterface) : FInterface(AInterface) {}
    ~TComPtr()
    {
        if (FInterface) FInterface->Release();
    }

    TComPtr(TComPtr&& Other) noexcept : FInterface(std::exchange(Other.FInterface, nullptr)) {}
    TComPtr& operator=(TComPtr&& Other) noexcept
    {
        TComPtr Old(std::move(*this));
        FInterface = std::exchange(Other.FInterface, nullptr);
        return *this;
    }
    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;

    TInterface* Get() const noexcept { return FInterface; }
    TInterface* operator->() const noexcept { return FInterface; }
    explicit operator bool() const noexcept { return FInterface != nullptr; }

    // Gives up what it holds and hands back the slot for a new reference.
    TInterface** Out() noexcept
    {
        *this = TComPtr();
        return &FInterface;
    }
    void** OutVoid() noexcept { return reinterpret_cast<void**>(Out()); }

private:
    TInterface* FInterface = nullptr;
};

}  // namespace Vant
