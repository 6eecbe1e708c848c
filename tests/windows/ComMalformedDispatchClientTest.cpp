// Late-bound calls whose counts do not match what they hand over, on both
// objects: counts beyond their arrays are refused before anything reads
// them, and arguments beyond the member's parameters are refused as a
// client of a system's own type information expects, the call not made.

#include <vector>

#include "BothObjectsClient.h"

namespace Vant {
namespace {

using ComMalformedDispatch = TBothObjectsClient;

TEST_P(ComMalformedDispatch, InvokeRefusesCountsBeyondTheArraysAndArgumentsBeyondTheParameters)
{
    const DISPID PortNum = IdOf(L"PortNum"), Close = IdOf(L"Close");
    DISPID Put = DISPID_PROPERTYPUT;
    // Arguments in Invoke's order, the last first.
    VARIANT Seven = Long(7), Eight = Long(8), False = Bool(VARIANT_FALSE), One = Long(1);
    VARIANT PutTwo[] = {Eight, Seven}, CloseTwo[] = {One, False};

    struct TCase {
        const char* What;
        DISPID Member;
        WORD Flags;
        DISPPARAMS* Params;  // NULL: none given
        HRESULT Result;
    };
    DISPPARAMS NamedWithoutIds = {&Seven, nullptr, 1, 1};
    DISPPARAMS ArgumentsWithoutArray = {nullptr, nullptr, 1, 0};
    DISPPARAMS MoreNamedThanArguments = {nullptr, &Put, 0, 1};
    DISPPARAMS PutOfTwo = {PutTwo, &Put, 2, 1};
    DISPPARAMS CloseOfTwo = {CloseTwo, nullptr, 2, 0};
    DISPPARAMS GetOfOne = {&Seven, nullptr, 1, 0};
    DISPPARAMS PutOfOne = {&Seven, &Put, 1, 1};
    DISPPARAMS CloseOfOne = {&False, nullptr, 1, 0};
    const TCase Cases[] = {
        {"named arguments without their DISPIDs", PortNum, DISPATCH_PROPERTYPUT, &NamedWithoutIds, E_INVALIDARG},
        {"arguments without their array", Close, DISPATCH_METHOD, &ArgumentsWithoutArray, E_INVALIDARG},
        {"more named arguments than arguments", PortNum, DISPATCH_PROPERTYPUT, &MoreNamedThanArguments, E_INVALIDARG},
        {"no parameters at all", Close, DISPATCH_METHOD, nullptr, E_INVALIDARG},
        {"a put of two values", PortNum, DISPATCH_PROPERTYPUT, &PutOfTwo, DISP_E_BADPARAMCOUNT},
        {"Close(false, 1)", Close, DISPATCH_METHOD, &CloseOfTwo, DISP_E_BADPARAMCOUNT},
        {"a get with an argument", PortNum, DISPATCH_PROPERTYGET, &GetOfOne, DISP_E_BADPARAMCOUNT},
        {"a get with an argument, as a method or a get", PortNum, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &GetOfOne,
         DISP_E_BADPARAMCOUNT},
        {"a put by reference of two values", PortNum, DISPATCH_PROPERTYPUTREF, &PutOfTwo, DISP_E_BADPARAMCOUNT},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        VARIANT Result;
        VariantInit(&Result);
        UINT ArgError = 0;
        EXPECT_EQ(Dispatch->Invoke(Case.Member, IID_NULL, LOCALE_USER_DEFAULT, Case.Flags, Case.Params, &Result,
                                   nullptr, &ArgError),
                  Case.Result);
        EXPECT_EQ(V_VT(&Result), VT_EMPTY);
    }
    LONG Port = 0;
    EXPECT_EQ(Fprt->get_PortNum(&Port), S_OK);
    EXPECT_EQ(Port, 1) << "no refused put reached the object";

    // The same members with the arguments they take still work.
    EXPECT_EQ(Dispatch->Invoke(PortNum, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &PutOfOne, nullptr,
                               nullptr, nullptr),
              S_OK);
    EXPECT_EQ(Fprt->get_PortNum(&Port), S_OK);
    EXPECT_EQ(Port, 7);
    EXPECT_EQ(
        Dispatch->Invoke(Close, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &CloseOfOne, nullptr, nullptr, nullptr),
        S_OK);
}

TEST_P(ComMalformedDispatch, GetIDsOfNamesRefusesACallThatNamesNothing)
{
    LPOLESTR Names[] = {const_cast<LPOLESTR>(L"PortNum")};
    DISPID Id = 12345;
    EXPECT_EQ(Dispatch->GetIDsOfNames(IID_NULL, nullptr, 0, LOCALE_USER_DEFAULT, &Id), E_INVALIDARG);
    EXPECT_EQ(Dispatch->GetIDsOfNames(IID_NULL, Names, 0, LOCALE_USER_DEFAULT, &Id), E_INVALIDARG);
    EXPECT_EQ(Id, 12345) << "nothing written for no name";
    // A name that is not there: no member has it.
    LPOLESTR Missing[] = {nullptr};
    EXPECT_EQ(Dispatch->GetIDsOfNames(IID_NULL, Missing, 1, LOCALE_USER_DEFAULT, &Id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(Id, DISPID_UNKNOWN);
    EXPECT_EQ(Dispatch->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &Id), S_OK);
    EXPECT_NE(Id, DISPID_UNKNOWN);
}

INSTANTIATE_TEST_SUITE_P(Objects, ComMalformedDispatch, ::testing::ValuesIn(BothObjects),
                         TBothObjectsClient::ObjectName);

}  // namespace
}  // namespace Vant
