// A C++ client of the automation object through its vtable: the ten versions
// of the chain are one interface, the members answer as the driver does and
// fail with its errors, and every property read through the vtable equals
// the same read through IDispatch, so a slot of the type library that points
// at another member shows as a wrong value.

#include <cstring>
#include <functional>

#include "ComClient.h"
#include "TypeLibrary.h"

namespace Vant {
namespace {

using ComVtableClient = TComClient;

TEST_F(ComVtableClient, TheTenVersionsAndIDispatchAreOneInterface)
{
    const IID* Versions[] = {&IID_IVantrelFPrt,  &IID_IVantrelFPrt2,  &IID_IVantrelFPrt3, &IID_IVantrelFPrt4,
                             &IID_IVantrelFPrt5, &IID_IVantrelFPrt6,  &IID_IVantrelFPrt7, &IID_IVantrelFPrt8,
                             &IID_IVantrelFPrt9, &IID_IVantrelFPrt10, &IID_IDispatch};
    // The comparison is of the very address QueryInterface gave for that IID. All being equal
    // means one vtable serves the whole chain, which BySlot relies on when it indexes any
    // version's slot from Fprt.
    for (const IID* Iid : Versions) {
        TComPtr<IUnknown> Version;
        ASSERT_EQ(Fprt->QueryInterface(*Iid, Version.OutVoid()), S_OK);
        EXPECT_EQ(static_cast<void*>(Version.Get()), static_cast<void*>(Fprt.Get()));
    }
    TComPtr<ISupportErrorInfo> Errors;
    ASSERT_EQ(Fprt->QueryInterface(IID_ISupportErrorInfo, Errors.OutVoid()), S_OK);
    EXPECT_EQ(Errors->InterfaceSupportsErrorInfo(IID_IVantrelFPrt10), S_OK);

    TComPtr<IProvideClassInfo> Provider;
    ASSERT_EQ(Fprt->QueryInterface(IID_IProvideClassInfo, Provider.OutVoid()), S_OK);
    TComPtr<ITypeInfo> Class;
    ASSERT_EQ(Provider->GetClassInfo(Class.Out()), S_OK);
    BSTR Name = nullptr;
    ASSERT_EQ(Class->GetDocumentation(MEMBERID_NIL, &Name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Taken(Name), L"VantrelFPrtCOM");
    EXPECT_EQ(Provider->GetClassInfo(nullptr), E_POINTER);
}

// A member's outcome: its HRESULT, and the last error the driver then reports.
struct TMemberCase {
    const char* What;
    std::function<HRESULT(IVantrelFPrt10&)> Call;
    HRESULT Result;
    LONG ErrCode;
};

TEST_F(ComVtableClient, MembersAnswerAsTheDriverOnAClosedConnection)
{
    // The cases run in order on one object and are not independent: "Version written" expects 2
    // because XReport just before it failed with 2, and port 24, accepted after 25 was refused, is
    // what is read back after the loop. Inserting or moving a case can change the codes expected
    // after it.
    const TMemberCase Cases[] = {
        {"OpenReceipt", [](IVantrelFPrt10& F) { return F.OpenReceipt(::votSale); }, E_UNEXPECTED, 2},
        {"port 25", [](IVantrelFPrt10& F) { return F.put_PortNum(25); }, E_UNEXPECTED, 14},
        {"port 24", [](IVantrelFPrt10& F) { return F.put_PortNum(24); }, S_OK, 0},
        {"baud 1234", [](IVantrelFPrt10& F) { return F.put_BaudRate(1234); }, E_UNEXPECTED, 14},
        {"XReport",
         [](IVantrelFPrt10& F) {
             LONG N = 0;
             return F.XReport(0, &N);
         },
         E_UNEXPECTED, 2},
        // No command: the last error stays that of XReport.
        {"Version written", [](IVantrelFPrt10& F) { return F.put_Version(nullptr); }, S_OK, 2},
        {"a NULL BSTR is empty text", [](IVantrelFPrt10& F) { return F.put_Password(nullptr); }, S_OK, 0},
        {"timeout -1", [](IVantrelFPrt10& F) { return F.put_InternalTimeout(-1); }, E_UNEXPECTED, 14},
    };
    for (const TMemberCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // Clears what an earlier case left on the thread, so an error found below comes from this
        // call.
        SetErrorInfo(0, nullptr);
        EXPECT_EQ(Case.Call(*Fprt.Get()), Case.Result);
        LONG ErrCode = -1;
        ASSERT_EQ(Fprt->get_ErrCode(&ErrCode), S_OK);
        EXPECT_EQ(ErrCode, Case.ErrCode);
        // Taken after get_ErrCode, so the test also needs that successful read to leave the failed
        // call's error object on the thread.
        const TErrorSeen Seen = ErrorInfo();
        if (FAILED(Case.Result)) {
            // The error information says what ErrMessage says, from the object.
            BSTR Message = nullptr;
            ASSERT_EQ(Fprt->get_ErrMessage(&Message), S_OK);
            EXPECT_EQ(Seen.Description, Taken(Message));
            EXPECT_EQ(Seen.Source, L"Kelmora.VantrelFPrtCOM");
            EXPECT_TRUE(IsEqualGUID(Seen.Guid, IID_IVantrelFPrt10));
        }
    }
    LONG Port = 0;
    ASSERT_EQ(Fprt->get_PortNum(&Port), S_OK);
    EXPECT_EQ(Port, 24) << "a refused port leaves the one before";
}

TEST_F(ComVtableClient, AFailureReportsTheDriversMessageAndSetsTheOutValues)
{
    LONG Number = 1234;
    EXPECT_EQ(Fprt->ZReport(0, &Number), E_UNEXPECTED);
    EXPECT_EQ(Number, 0) << "set on entry, never left as the caller's";
    EXPECT_EQ(ErrorInfo().Description, NotOpened);

    // A non-null garbage value shows that the failed call itself wrote NULL; a client that frees
    // its out strings regardless would otherwise free this address.
    BSTR Text = reinterpret_cast<BSTR>(0x1234);
    EXPECT_EQ(Fprt->QuerySerialNumber(&Text), E_UNEXPECTED);
    EXPECT_EQ(Text, nullptr);

    EXPECT_EQ(Fprt->get_EcrModel(nullptr), E_POINTER);
    EXPECT_EQ(Fprt->QueryTax(1, nullptr), E_POINTER);
    EXPECT_EQ(ErrorInfo().Description, L"") << "a NULL out pointer leaves no earlier error behind";
}

TEST_F(ComVtableClient, SettingsReadBackAsAutomationValues)
{
    // 7 is neither VARIANT_TRUE nor VARIANT_FALSE, so the check fails if the getter writes
    // nothing.
    VARIANT_BOOL Flag = 7;
    ASSERT_EQ(Fprt->get_Active(&Flag), S_OK);
    EXPECT_EQ(Flag, VARIANT_FALSE);
    // 0x100 has a zero low byte: a conversion that narrowed to eight bits before testing would
    // store false. Each of the three must read back as -1.
    for (const VARIANT_BOOL True : {VARIANT_BOOL(1), VARIANT_BOOL(-1), VARIANT_BOOL(0x100)}) {
        ASSERT_EQ(Fprt->put_RetryOperation(True), S_OK);
        ASSERT_EQ(Fprt->get_RetryOperation(&Flag), S_OK);
        EXPECT_EQ(Flag, VARIANT_TRUE) << True;
    }

    LONG Number = 0;
    ASSERT_EQ(Fprt->get_VersionNumber(&Number), S_OK);
    EXPECT_EQ(Number, 0x107);
    ASSERT_EQ(Fprt->get_BuildNumber(&Number), S_OK);
    EXPECT_EQ(Number, 101);

    const TBStr Other(TTextView(u"9.9"));
    ASSERT_EQ(Fprt->put_Version(Other.Get()), S_OK);
    BSTR Version = nullptr;
    ASSERT_EQ(Fprt->get_Version(&Version), S_OK);
    EXPECT_EQ(Taken(Version), L"1.7 (101)") << "a written version changes nothing";

    TxVantDocStatus Status = TxVantDocStatus(-1);
    ASSERT_EQ(Fprt->get_DocStatus(&Status), S_OK);
    EXPECT_EQ(Status, ::vdsUnknown);
}

TEST_F(ComVtableClient, EnumerationsTravelAsTheirFourBytes)
{
    if (!SetTestPort()) GTEST_SKIP() << NoTestLine;
    ASSERT_EQ(Fprt->Open(), S_OK);
    // 257 is no operation, though its low byte names a sale.
    EXPECT_EQ(Fprt->OpenReceipt(TxVantOperType(257)), E_UNEXPECTED);
    LONG ErrCode = 0;
    ASSERT_EQ(Fprt->get_ErrCode(&ErrCode), S_OK);
    EXPECT_EQ(ErrCode, 14);
    TxVantDocStatus Status = ::vdsUnknown;
    ASSERT_EQ(Fprt->get_DocStatus(&Status), S_OK);
    EXPECT_NE(Status, ::vdsReceipt) << "no receipt was opened";

    ASSERT_EQ(Fprt->OpenReceipt(::votSale), S_OK);
    ASSERT_EQ(Fprt->get_DocStatus(&Status), S_OK);
    EXPECT_EQ(Status, ::vdsReceipt);
    TxVantOperType Oper = ::votUnknown;
    ASSERT_EQ(Fprt->get_CurrentOper(&Oper), S_OK);
    EXPECT_EQ(Oper, ::votSale);
    // Cancelled before closing, so that the printer is not left with an open receipt.
    ASSERT_EQ(Fprt->CancelReceipt(), S_OK);
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);
}

// One value of any property, as a VARIANT: by its vtable slot, or by IDispatch.
struct TReadValue {
    HRESULT Result;
    VARTYPE Type;
    uint64_t Bits = 0;  // every type but BSTR
    std::wstring Text;  // BSTR
    // Compares all four fields, so both readers must fill Bits alike: the value's own bytes,
    // zero-extended. A LONG of -5 is 0xFFFFFFFB in both, not sign-extended to 64 bits.
    bool operator==(const TReadValue&) const = default;
};

VARTYPE VariantType(Com::TType Type)
{
    if (Type == Com::Bool) return VT_BOOL;
    if (Type == Com::Str) return VT_BSTR;
    if (Type == Com::Cy) return VT_CY;
    if (Type == Com::Date) return VT_DATE;
    // Whatever is not named above is read as four bytes, so a new eight-byte type needs its own
    // line here.
    return VT_I4;  // LONG and the enumerations
}

// Calls a getter by its position in the vtable instead of by name. The object's first word points
// to the table, slot 0 being QueryInterface. Property getters share one shape, a single out
// pointer after This, so one function type fits them and an untyped buffer takes the value. Slot
// must name a getter: a method with other parameters would be called with the wrong arguments.
TReadValue BySlot(IVantrelFPrt10* Object, int Slot, VARTYPE Type)
{
    using TGetter = HRESULT(STDMETHODCALLTYPE*)(void* This, void* Out);
    const TGetter Getter = (*reinterpret_cast<TGetter* const*>(Object))[Slot];
    // Eight bytes hold the widest results, CY and DATE; the zeros keep a getter that writes
    // nothing from yielding stray bits.
    alignas(8) unsigned char Out[8] = {};
    TReadValue Value{Getter(Object, Out), Type};
    if (Type == VT_BSTR) {
        BSTR Text;
        std::memcpy(&Text, Out, sizeof Text);
        Value.Text = TComClient::Taken(Text);
    } else {
        // The value lands in the low bytes of Bits on little-endian Windows and the rest stay
        // zero: VARIANT_TRUE becomes 0xFFFF.
        const size_t Size = Type == VT_BOOL ? 2 : Type == VT_I4 ? 4 : 8;
        std::memcpy(&Value.Bits, Out, Size);
    }
    return Value;
}

TReadValue ByDispatch(IDispatch* Dispatch, const std::string_view Name)
{
    std::wstring WideName(Name.begin(), Name.end());
    LPOLESTR Names[] = {WideName.data()};
    DISPID Id = DISPID_UNKNOWN;
    // VT_EMPTY is a type VariantType never gives, so a name that is not found cannot equal a
    // slot's value.
    if (const HRESULT Found = Dispatch->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &Id); FAILED(Found))
        return {Found, VT_EMPTY};
    DISPPARAMS None = {};
    VARIANT Result;
    VariantInit(&Result);
    TReadValue Value{
        Dispatch->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &None, &Result, nullptr, nullptr),
        V_VT(&Result)};
    switch (V_VT(&Result)) {
    case VT_BSTR:
        Value.Text = std::wstring(V_BSTR(&Result), SysStringLen(V_BSTR(&Result)));
        break;
    case VT_BOOL:
        // Goes through the unsigned type of the same width: converting -1 directly would set all
        // 64 bits and differ from BySlot.
        Value.Bits = uint16_t(V_BOOL(&Result));
        break;
    case VT_I4:
        Value.Bits = uint32_t(V_I4(&Result));
        break;
    default:
        std::memcpy(&Value.Bits, &V_CY(&Result), 8);
        break;  // CY and DATE
    }
    VariantClear(&Result);
    return Value;
}

TEST_F(ComVtableClient, EveryPropertyReadsTheSameThroughTheVtableAndIDispatch)
{
    if (!SetTestPort()) GTEST_SKIP() << NoTestLine;
    ASSERT_EQ(Fprt->Open(), S_OK);
    ASSERT_EQ(Fprt->QueryLastDocInfo(), S_OK);  // the last document's values, beside the identity's
    int Reads = 0;
    for (int Version = 1; Version <= 10; ++Version) {
        // The type library's description drives the loop, one version's functions at a time; puts
        // and methods are skipped, as they could change what later reads see.
        for (const Com::TFunction& F : Com::OwnFunctions(Com::InterfaceOf(Com::TChain::Plain, Version))) {
            if (F.Invoke != Com::TInvoke::PropGet) continue;
            SCOPED_TRACE(std::string(F.Member->Name));
            const VARTYPE Type = VariantType(F.Member->Result.Type);
            const TReadValue Slot = BySlot(Fprt.Get(), F.Slot, Type);
            EXPECT_EQ(Slot.Result, S_OK);
            // Slot's type comes from the description and ByDispatch's from the VARIANT actually
            // returned, so equality also checks the declared type.
            EXPECT_EQ(ByDispatch(Dispatch.Get(), F.Member->Name), Slot);
            ++Reads;
        }
    }
    // Guards the loop itself: with no getters listed it would pass without comparing anything.
    EXPECT_EQ(Reads, 75) << "the properties of IVantrelFPrt10, each read both ways";
    ASSERT_EQ(Fprt->Close(VARIANT_FALSE), S_OK);
}

}  // namespace
}  // namespace Vant
