#pragma once
// The answer of ISpecifyPropertyPages: the property pages an object names,
// as its definer names them. GetPages asks the definer twice, once to count
// the pages and once to fill the array the caller receives.

#include <ocidl.h>
#include <ole2.h>
#include <windows.h>

#include <cstdint>
#include <functional>

namespace Vant {

// Names each page of an object by calling DefinePage with its class id.
using TDefinePage = std::function<void(const GUID& Page)>;
using TPageDefiner = std::function<void(const TDefinePage& DefinePage)>;

class TKvPropertyPages {
public:
    explicit TKvPropertyPages(TPageDefiner ADefiner);
    TKvPropertyPages(const TKvPropertyPages&) = delete;
    TKvPropertyPages& operator=(const TKvPropertyPages&) = delete;

    // The pages in COM task memory, which the caller frees with
    // CoTaskMemFree; no pages and S_OK without a definer. Pages is empty
    // on entry, so a failure leaves nothing to free. A definer that names
    // more or fewer pages the second time gives E_UNEXPECTED; one that
    // raises, the failure's HRESULT. No error information either way.
    HRESULT GetPages(CAUUID* Pages) noexcept;

private:
    // Counts the page, and stores it while the array has room.
    void ProcessPage(const GUID& Page);

    TPageDefiner FDefiner;
    int32_t FPagesCount = 0;
    int32_t FPagesCapacity = 0;      // the counting pass's result: the filling pass writes no further
    GUID* FPagesGUIDList = nullptr;  // the array being filled; nullptr outside GetPages
};

}  // namespace Vant
