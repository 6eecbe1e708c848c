// The property-page list of an object, over definers that behave and some
// that do not: a definer that names more pages the second time must not
// write past the array, and any failure leaves the caller nothing to free.

#include <gtest/gtest.h>

#include <ole2.h>
#include <windows.h>

#include <stdexcept>
#include <vector>

#include "KvPropertyPages.h"

namespace Vant {
namespace {

// {C3B9AE25-0DA3-414D-B7E4-DAD254E50819} and a second page.
const GUID PageA = {0xC3B9AE25, 0x0DA3, 0x414D, {0xB7, 0xE4, 0xDA, 0xD2, 0x54, 0xE5, 0x08, 0x19}};
const GUID PageB = {0xC3B9AE25, 0x0DA3, 0x414D, {0xB7, 0xE4, 0xDA, 0xD2, 0x54, 0xE5, 0x08, 0x1A}};

// Names Counts[n] pages (PageA, PageB, PageA ...) on its n-th call; the
// call numbered Throws raises.
TPageDefiner Definer(std::vector<int> Counts, int Throws = -1)
{
    return [Counts, Throws, Call = 0](const TDefinePage& DefinePage) mutable {
        const int This = Call++;
        for (int I = 0; I < Counts[size_t(This) % Counts.size()]; ++I) DefinePage(I % 2 ? PageB : PageA);
        if (This == Throws) throw std::runtime_error("a definer that fails");
    };
}

TEST(KvPropertyPages, GetPagesCountsThenFillsAndNeverWritesPastItsArray)
{
    struct TCase {
        const char* What;
        TPageDefiner Definer;
        HRESULT Result;
        std::vector<GUID> Pages;
    };
    const TCase Cases[] = {
        {"no definer", nullptr, S_OK, {}},
        {"no page", Definer({0}), S_OK, {}},
        {"one page", Definer({1}), S_OK, {PageA}},
        {"two pages, in order", Definer({2}), S_OK, {PageA, PageB}},
        {"more pages the second time", Definer({1, 3}), E_UNEXPECTED, {}},
        {"fewer pages the second time", Definer({2, 1}), E_UNEXPECTED, {}},
        {"fails while counting", Definer({1}, 0), E_UNEXPECTED, {}},
        {"fails while filling", Definer({1}, 1), E_UNEXPECTED, {}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TKvPropertyPages Pages(Case.Definer);
        CAUUID List = {7, reinterpret_cast<GUID*>(0x1234)};
        EXPECT_EQ(Pages.GetPages(&List), Case.Result);
        ASSERT_EQ(List.cElems, Case.Pages.size());
        if (Case.Pages.empty()) EXPECT_EQ(List.pElems, nullptr) << "nothing for the caller to free";
        for (size_t I = 0; I < Case.Pages.size(); ++I) EXPECT_TRUE(IsEqualGUID(List.pElems[I], Case.Pages[I])) << I;
        CoTaskMemFree(List.pElems);
    }
}

TEST(KvPropertyPages, GetPagesLeavesNoErrorInformation)
{
    ICreateErrorInfo* Create = nullptr;
    ASSERT_EQ(CreateErrorInfo(&Create), S_OK);
    IErrorInfo* Info = nullptr;
    ASSERT_EQ(Create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&Info)), S_OK);
    Create->Release();
    for (const HRESULT Expected : {E_POINTER, E_UNEXPECTED}) {
        ASSERT_EQ(SetErrorInfo(0, Info), S_OK);
        TKvPropertyPages Pages(Definer({1}, 0));
        CAUUID List{};
        EXPECT_EQ(Pages.GetPages(Expected == E_POINTER ? nullptr : &List), Expected);
        IErrorInfo* Left = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &Left), S_FALSE) << "the thread's earlier error information is cleared";
        if (Left) Left->Release();
    }
    Info->Release();
}

}  // namespace
}  // namespace Vant
