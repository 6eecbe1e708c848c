#include "KvPropertyPages.h"

#include <exception>
#include <memory>

#include "KvComUtils.h"

namespace Vant {

namespace {

struct TTaskMemFree {
    void operator()(GUID* List) const { CoTaskMemFree(List); }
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
    if (!Pages) return E_POINTER;
    *Pages = {};
    if (!FDefiner) return S_OK;
    const TDefinePage DefinePage = [this](const GUID& Page) { ProcessPage(Page); };
    std::unique_ptr<GUID, TTaskMemFree> List;
    try {
        FPagesGUIDList = nullptr;
        FPagesCount = 0;
        FDefiner(DefinePage);
        const int32_t Counted = FPagesCount;
        if (Counted == 0) return S_OK;
        List.reset(static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID) * size_t(Counted))));
        if (!List) return E_OUTOFMEMORY;
        FPagesGUIDList = List.get();
        FPagesCapacity = Counted;
        FPagesCount = 0;
        FDefiner(DefinePage);
        FPagesGUIDList = nullptr;
        if (FPagesCount != Counted) return E_UNEXPECTED;
        Pages->cElems = ULONG(Counted);
        Pages->pElems = List.release();
        return S_OK;
    } catch (const std::exception& E) {
        FPagesGUIDList = nullptr;
        return KvComSafeException(E, E_UNEXPECTED);
    } catch (...) {
        FPagesGUIDList = nullptr;
        return E_UNEXPECTED;
    }
}

}  // namespace Vant
