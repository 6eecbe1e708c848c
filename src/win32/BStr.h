#pragma once
// The owner of one BSTR: it frees what it holds, once. A NULL BSTR is the
// empty string, as automation clients send it.

#include <ole2.h>
#include <windows.h>

#include <utility>

#include "Text.h"

namespace Vant {

class TBStr {
public:
    TBStr() = default;
    // Takes over a string the caller owns.
    explicit TBStr(BSTR AString) : FString(AString) {}
    // A copy of Text; EOutOfMemory when the system cannot allocate it.
    explicit TBStr(TTextView Text);
    ~TBStr() { SysFreeString(FString); }

    TBStr(TBStr&& Other) noexcept : FString(std::exchange(Other.FString, nullptr)) {}
    TBStr& operator=(TBStr&& Other) noexcept
    {
        TBStr Old(std::move(*this));
        FString = std::exchange(Other.FString, nullptr);
        return *this;
    }
    TBStr(const TBStr&) = delete;
    TBStr& operator=(const TBStr&) = delete;

    BSTR Get() const noexcept { return FString; }
    // Hands the string to the caller, who frees it.
    BSTR Release() noexcept { return std::exchange(FString, nullptr); }

private:
    BSTR FString = nullptr;
};

// The text of a BSTR: its length from the string's own count, so embedded
// NULs stay, and NULL reads as empty.
TText BStrText(BSTR String);

}  // namespace Vant
