// A C++ client of the automation object through IDispatch, as late-bound
// callers reach it: its one type information, every name of the chain
// resolved to its DISPID, arguments of every automation type coerced by the
// type information, and a failure as DISP_E_EXCEPTION with the driver's
// Russian message.

#include <vector>

#include "ComClient.h"
#include "TypeLibrary.h"

namespace Vant {
namespace {

class ComDispatchClient : public TComClient {
protected:
    // Invoke of Name with Args in their written order; the result in *Result.
    HRESULT Call(const wchar_t* Name, WORD Flags, std::vector<VARIANT> Args, VARIANT* Result = nullptr,
                 EXCEPINFO* Exception = nullptr)
    {
        std::vector<VARIANT> Reversed(Args.rbegin(), Args.rend());
        DISPID Put = DISPID_PROPERTYPUT;
        const bool IsPut = Flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
        DISPPARAMS Params = {Reversed.data(), IsPut ? &Put : nullptr, UINT(Reversed.size()), IsPut ? 1u : 0u};
        UINT ArgError = 0;
        const HRESULT Invoked =
            Dispatch->Invoke(IdOf(Name), IID_NULL, LOCALE_USER_DEFAULT, Flags, &Params, Result, Exception, &ArgError);
        for (VARIANT& Arg : Args) VariantClear(&Arg);
        return Invoked;
    }

    LONG PortNum()
    {
        const VARIANT Port = Get(L"PortNum");
        EXPECT_EQ(V_VT(&Port), VT_I4);
        return V_I4(&Port);
    }

    VARIANT Get(const wchar_t* Name)
    {
        VARIANT Result;
        VariantInit(&Result);
        EXPECT_EQ(Call(Name, DISPATCH_PROPERTYGET, {}, &Result), S_OK) << Name;
        return Result;
    }

    static VARIANT Text(const wchar_t* Value)
    {
        VARIANT V;
        V_VT(&V) = VT_BSTR;
        V_BSTR(&V) = SysAllocString(Value);
        return V;
    }
    static VARIANT Money(LONGLONG TenThousandths)
    {
        VARIANT V;
        V_VT(&V) = VT_CY;
        V_CY(&V).int64 = TenThousandths;
        return V;
    }
    static VARIANT Day(DATE Value)
    {
        VARIANT V;
        V_VT(&V) = VT_DATE;
        V_DATE(&V) = Value;
        return V;
    }
};

TEST_F(ComDispatchClient, OneTypeInformationThatOfIVantrelFPrt10)
{
    UINT Count = 0;
    ASSERT_EQ(Dispatch->GetTypeInfoCount(&Count), S_OK);
    EXPECT_EQ(Count, 1u);
    EXPECT_EQ(Dispatch->GetTypeInfoCount(nullptr), E_POINTER);

    ITypeInfo* Other = reinterpret_cast<ITypeInfo*>(0x1234);
    EXPECT_EQ(Dispatch->GetTypeInfo(1, LOCALE_USER_DEFAULT, &Other), DISP_E_BADINDEX);
    EXPECT_EQ(Other, nullptr);
    EXPECT_EQ(Dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, nullptr), E_POINTER);

    TComPtr<ITypeInfo> Info;
    ASSERT_EQ(Dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, Info.Out()), S_OK);
    BSTR Name = nullptr;
    ASSERT_EQ(Info->GetDocumentation(MEMBERID_NIL, &Name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Taken(Name), L"IVantrelFPrt10");
}

TEST_F(ComDispatchClient, EveryNameOfTheChainResolvesToItsDispId)
{
    const auto Members = Com::ChainMembers(Com::InterfaceOf(Com::TChain::Plain, 10));
    ASSERT_EQ(Members.size(), 193u);
    for (const Com::TMember* M : Members) {
        const std::wstring Name(M->Name.begin(), M->Name.end());
        EXPECT_EQ(IdOf(Name.c_str()), M->DispId) << Name;
    }

    // Written out by hand: a member of version 4, one of version 3 that the
    // control lacks, the gap at 341, and the control's own member.
    EXPECT_EQ(IdOf(L"AddRegNumber"), 501);
    EXPECT_EQ(IdOf(L"LastRepNumber"), 420);
    EXPECT_EQ(IdOf(L"XReport"), 342);
    EXPECT_EQ(IdOf(L"ReprintDocument"), 1101);

    // A parameter's name is part of the contract: named arguments find it.
    LPOLESTR Named[] = {const_cast<LPOLESTR>(L"FiscalReportByNum"), const_cast<LPOLESTR>(L"AEndNum")};
    DISPID Ids[2] = {};
    ASSERT_EQ(Dispatch->GetIDsOfNames(IID_NULL, Named, 2, LOCALE_USER_DEFAULT, Ids), S_OK);
    EXPECT_EQ(Ids[0], 237);
    EXPECT_EQ(Ids[1], 3);

    LPOLESTR Unknown[] = {const_cast<LPOLESTR>(L"BorderSize")};
    DISPID Id = 0;
    EXPECT_EQ(Dispatch->GetIDsOfNames(IID_NULL, Unknown, 1, LOCALE_USER_DEFAULT, &Id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(Id, DISPID_UNKNOWN);
    EXPECT_EQ(Dispatch->GetIDsOfNames(IID_NULL, Unknown, 1, LOCALE_USER_DEFAULT, nullptr), E_POINTER);
}

TEST_F(ComDispatchClient, AFailureIsAnExceptionWithTheDriversMessage)
{
    EXCEPINFO Exception = {};
    EXPECT_EQ(Call(L"OpenReceipt", DISPATCH_METHOD, {Long(::votSale)}, nullptr, &Exception), DISP_E_EXCEPTION);
    EXPECT_EQ(Exception.scode, E_UNEXPECTED);
    EXPECT_EQ(Taken(Exception.bstrDescription), NotOpened);
    EXPECT_EQ(Taken(Exception.bstrSource), L"Kelmora.VantrelFPrtCOM");
    SysFreeString(Exception.bstrHelpFile);

    const TErrorSeen Seen = ErrorInfo();
    EXPECT_TRUE(IsEqualGUID(Seen.Guid, IID_IVantrelFPrt10));
    EXPECT_EQ(Seen.Source, L"Kelmora.VantrelFPrtCOM");
    EXPECT_EQ(Seen.Description, NotOpened);
}

TEST_F(ComDispatchClient, PutsCoerceTheirArguments)
{
    // VT_BOOL: 1 and -1 are both true, and true reads back as -1.
    for (const VARIANT_BOOL True : {VARIANT_BOOL(1), VARIANT_BOOL(-1)}) {
        ASSERT_EQ(Call(L"RetryOperation", DISPATCH_PROPERTYPUT, {Bool(True)}), S_OK);
        const VARIANT Read = Get(L"RetryOperation");
        EXPECT_EQ(V_VT(&Read), VT_BOOL);
        EXPECT_EQ(V_BOOL(&Read), VARIANT_TRUE) << True;
    }
    ASSERT_EQ(Call(L"RetryOperation", DISPATCH_PROPERTYPUT, {Bool(VARIANT_FALSE)}), S_OK);
    const VARIANT Off = Get(L"RetryOperation");
    EXPECT_EQ(V_BOOL(&Off), VARIANT_FALSE);

    // A BSTR where a LONG is wanted, and a put by reference as a put.
    ASSERT_EQ(Call(L"PortNum", DISPATCH_PROPERTYPUT, {Text(L"7")}), S_OK);
    EXPECT_EQ(PortNum(), 7);
    ASSERT_EQ(Call(L"PortNum", DISPATCH_PROPERTYPUTREF, {Long(3)}), S_OK);
    EXPECT_EQ(PortNum(), 3);
    EXPECT_EQ(Call(L"PortNum", DISPATCH_PROPERTYPUT, {Text(L"seven")}), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(PortNum(), 3);
}

TEST_F(ComDispatchClient, MoneyAndDatesOnTheLine)
{
    if (!SetTestPort()) GTEST_SKIP() << NoTestLine;
    ASSERT_EQ(Call(L"Open", DISPATCH_METHOD, {}), S_OK);
    ASSERT_EQ(Call(L"OpenDay", DISPATCH_METHOD, {Long(1), Text(L""), Bool(VARIANT_FALSE), Long(::vprBS)}), S_OK);
    ASSERT_EQ(Call(L"OpenReceipt", DISPATCH_METHOD, {Long(::votSale)}), S_OK);
    // Two at 12.50, paid with 25.00 in cash.
    ASSERT_EQ(Call(L"AddReceiptItem", DISPATCH_METHOD,
                   {Text(L"Bread"), Money(125000), Bool(VARIANT_FALSE), Long(1), Long(101), Long(0), Long(2), Long(0),
                    Long(0), Text(L"pc"), Long(0)}),
              S_OK);
    ASSERT_EQ(Call(L"CloseReceipt", DISPATCH_METHOD,
                   {Text(L""), Long(::vptCash), Money(250000), Money(0), Text(L""), Long(1), Long(::voiNumber)}),
              S_OK);
    ASSERT_EQ(Call(L"QueryLastDocInfo", DISPATCH_METHOD, {}), S_OK);
    const VARIANT Sum = Get(L"LastDocSum");
    ASSERT_EQ(V_VT(&Sum), VT_CY);
    EXPECT_EQ(V_CY(&Sum).int64, 250000);

    // 1 March 2024 to 30 December 2024: DATE counts days from 30 December 1899.
    const DATE From = 45352.0, To = 45656.0;
    VARIANT Number;
    VariantInit(&Number);
    ASSERT_EQ(Call(L"FiscalReportByDate", DISPATCH_METHOD, {Text(L"11111"), Bool(VARIANT_FALSE), Day(From), Day(To)},
                   &Number),
              S_OK);
    EXPECT_EQ(V_VT(&Number), VT_I4);
    const VARIANT Start = Get(L"StartDate"), End = Get(L"EndDate");
    ASSERT_EQ(V_VT(&Start), VT_DATE);
    EXPECT_EQ(V_DATE(&Start), From);
    EXPECT_EQ(V_DATE(&End), To);
    // The day the test opened is closed again.
    ASSERT_EQ(Call(L"ZReport", DISPATCH_METHOD, {Long(0)}, &Number), S_OK);
    ASSERT_EQ(Call(L"Close", DISPATCH_METHOD, {Bool(VARIANT_FALSE)}), S_OK);
}

}  // namespace
}  // namespace Vant
