#include "KvPropertyPages.h"

#include <memory>

#include "ComFrame.h"

namespace Vant {

namespace {

struct TTaskMemFree {
    void operator()(GUID* List) const { CoTaskMemFree(List); }
};

// The array being filled is the caller's, or freed, once GetPages ends.
struct TFillingEnds {
    GUID*& List;
    ~TFillingEnds() { List = nullptr; }
};

}  // namespace

TKvPropertyPages::TKvPropertyPages(TPageDefiner ADefiner) : FDefiner(std::move(ADefiner)) {}

void TKvPropertyPages::ProcessPage(const GUID& Page)
{
    if (FPagesGUIDList && FPagesCount < FPagesCapacity) FPagesGUIDList[FPagesCount] = Page;
    ++FPagesCount;
}

HRESULT TKvPropertyPages::GetPages(CAUUID* Pages) noexcept
{
    SetErrorInfo(0, nullptr);
    if (!ResetOut(Pages)) return E_POINTER;
    if (!FDefiner) return S_OK;
    // A failure of the definer's is its HRESULT, and makes no error information.
    return ComCall(nullptr, [&]() -> HRESULT {
        const TDefinePage DefinePage = [this](const GUID& Page) { ProcessPage(Page); };
        const TFillingEnds FillingEnds{FPagesGUIDList};
        FPagesGUIDList = nullptr;
        FPagesCount = 0;
        FDefiner(DefinePage);
        const int32_t Counted = FPagesCount;
        if (Counted == 0) return S_OK;
        std::unique_ptr<GUID, TTaskMemFree> List(static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * size_t(Counted))));
        if (!List) return E_OUTOFMEMORY;
        FPagesGUIDList = List.get();
        FPagesCapacity = Counted;
        FPagesCount = 0;
        FDefiner(DefinePage);
        if (FPagesCount != Counted) return E_UNEXPECTED;
        Pages->cElems = ULONG(Counted);
        Pages->pElems = List.release();
        return S_OK;
    });
}

}  // namespace Vant
