// A C++ client of the control VantrelFPrtX, created through the registered
// library as a container creates it: its two interface tables, the DISPIDs
// of its own chain, the rows its window control answers, and a member of the
// plain chain that only its vtable offers.

#include <utility>
#include <vector>

#include <objsafe.h>
#include <olectl.h>

#include "ComClient.h"

namespace Vant {
namespace {

// Calls a fiscal printer control through COM and pins down what its clients may rely on: interface
// identity, DISPIDs, saved settings, error reports and zeroed out values. The fixture takes
// Control, a vtable pointer, from the object its base class holds, while Invoke reaches members by
// DISPID through the base's Dispatch. Several checks write by one route and read by another, which
// shows that the routes share one state. Only the last test talks to a printer, and it skips when
// there is no test line.
class ControlClient : public TComClient {
protected:
    const CLSID& ClassId() const override { return CLSID_VantrelFPrtX; }
    void SetUp() override
    {
        TComClient::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before Fprt is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(Fprt->QueryInterface(IID_IVantrelFPrtX10, Control.OutVoid()), S_OK);
    }
    void TearDown() override
    {
        // The reference is dropped before the base class takes down its own set-up. Left to the
        // member's destructor, it would be released only after TearDown had finished.
        Control = {};
        TComClient::TearDown();
    }

    // Args come in the order of the member's declaration and are owned by this call, which clears
    // them whether or not the invocation succeeds. The caller must not clear them again, but does
    // own whatever arrives in Result.
    HRESULT Invoke(DISPID Id, WORD Flags, std::vector<VARIANT> Args, VARIANT* Result = nullptr)
    {
        // DISPPARAMS wants the last argument first. These are shallow copies that share any
        // strings with Args, so only one of the two vectors may be cleared.
        std::vector<VARIANT> Reversed(Args.rbegin(), Args.rend());
        DISPID Put = DISPID_PROPERTYPUT;
        const bool IsPut = Flags & DISPATCH_PROPERTYPUT;
        // A property put must pass its new value as an argument named DISPID_PROPERTYPUT. Named
        // arguments lead the array, and after the reversal that place holds the last of Args.
        // Putting ShowState, for example, gives one argument in all, one of them named; a get or a
        // method call names none.
        DISPPARAMS Params = {Reversed.data(), IsPut ? &Put : nullptr, UINT(Reversed.size()), IsPut ? 1u : 0u};
        const HRESULT Invoked =
            Dispatch->Invoke(Id, IID_NULL, LOCALE_USER_DEFAULT, Flags, &Params, Result, nullptr, nullptr);
        for (VARIANT& Arg : Args) VariantClear(&Arg);
        return Invoked;
    }

    TComPtr<IVantrelFPrtX10> Control;
};

TEST_F(ControlClient, AnswersBothChainsButNotTheEventInterfaces)
{
    // Written out by hand: the control's chain and IVantrelFPrt share one
    // table, the plain chain's newer versions the other.
    const IID* const XTable[] = {&IID_IVantrelFPrtX,  &IID_IVantrelFPrtX2,  &IID_IVantrelFPrtX3, &IID_IVantrelFPrtX4,
                                 &IID_IVantrelFPrtX5, &IID_IVantrelFPrtX6,  &IID_IVantrelFPrtX7, &IID_IVantrelFPrtX8,
                                 &IID_IVantrelFPrtX9, &IID_IVantrelFPrtX10, &IID_IVantrelFPrt,   &IID_IDispatch};
    const IID* const PlainTable[] = {&IID_IVantrelFPrt2, &IID_IVantrelFPrt3, &IID_IVantrelFPrt4,
                                     &IID_IVantrelFPrt5, &IID_IVantrelFPrt6, &IID_IVantrelFPrt7,
                                     &IID_IVantrelFPrt8, &IID_IVantrelFPrt9, &IID_IVantrelFPrt10};
    // These two pointers stand for the two tables, and each interface below is compared with one
    // of them.
    TComPtr<IUnknown> X10, Plain10;
    ASSERT_EQ(Control->QueryInterface(IID_IVantrelFPrtX10, X10.OutVoid()), S_OK);
    ASSERT_EQ(Control->QueryInterface(IID_IVantrelFPrt10, Plain10.OutVoid()), S_OK);
    EXPECT_NE(X10.Get(), Plain10.Get()) << "two tables";
    for (const IID* Iid : XTable) {
        TComPtr<IUnknown> Got;
        ASSERT_EQ(Control->QueryInterface(*Iid, Got.OutVoid()), S_OK);
        // COM promises a stable pointer only for IUnknown. That a whole chain answers with one
        // pointer is this control's own rule, and a separate table for one version would break it.
        EXPECT_EQ(Got.Get(), X10.Get());
    }
    for (const IID* Iid : PlainTable) {
        TComPtr<IUnknown> Got;
        ASSERT_EQ(Control->QueryInterface(*Iid, Got.OutVoid()), S_OK);
        EXPECT_EQ(Got.Get(), Plain10.Get());
    }
    // A control calls its event interfaces on the sinks connected to it and does not implement
    // them itself, so a query for one has to fail.
    for (const IID* Iid : {&DIID_IVantrelFPrtEvents, &IID__IVantrelFPrtEventsDirect}) {
        TComPtr<IUnknown> Got;
        EXPECT_EQ(Control->QueryInterface(*Iid, Got.OutVoid()), E_NOINTERFACE);
    }

    TComPtr<ISupportErrorInfo> Support;
    ASSERT_EQ(Control->QueryInterface(IID_ISupportErrorInfo, Support.OutVoid()), S_OK);
    EXPECT_EQ(Support->InterfaceSupportsErrorInfo(IID_IVantrelFPrt3), S_OK);
    // S_FALSE counts as success for the SUCCEEDED macro, so the exact value is compared.
    EXPECT_EQ(Support->InterfaceSupportsErrorInfo(IID_IClassFactory), S_FALSE);

    TComPtr<IProvideClassInfo> Provide;
    ASSERT_EQ(Control->QueryInterface(IID_IProvideClassInfo, Provide.OutVoid()), S_OK);
    TComPtr<ITypeInfo> Class;
    ASSERT_EQ(Provide->GetClassInfo(Class.Out()), S_OK);
    BSTR Name = nullptr;
    // MEMBERID_NIL asks for the name of the type itself and not of one of its members, so the
    // answer is the name of the coclass.
    ASSERT_EQ(Class->GetDocumentation(MEMBERID_NIL, &Name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(TComClient::Taken(Name), L"VantrelFPrtX");
}

// A container asks for the base of an interface, or its older version, and
// gets the interface itself.
TEST_F(ControlClient, BaseAndOlderInterfacesAreTheInterfacesTheyStandFor)
{
    // The interface asked for comes first, then the one whose pointer must come back.
    const std::pair<const IID*, const IID*> StandsFor[] = {
        {&IID_IOleWindow, &IID_IOleInPlaceObject},
        {&IID_IPersist, &IID_IPersistStreamInit},
        {&IID_IPersistStream, &IID_IPersistStreamInit},
        {&IID_IViewObject, &IID_IViewObject2},
    };
    for (const auto& [Base, Interface] : StandsFor) {
        TComPtr<IUnknown> FromBase, Itself;
        ASSERT_EQ(Control->QueryInterface(*Base, FromBase.OutVoid()), S_OK);
        ASSERT_EQ(Control->QueryInterface(*Interface, Itself.OutVoid()), S_OK);
        EXPECT_EQ(FromBase.Get(), Itself.Get());
    }
}

TEST_F(ControlClient, TheControlFrameworkAnswersAContainer)
{
    for (const IID* Iid :
         {&IID_IOleObject, &IID_IOleControl, &IID_IOleInPlaceObject, &IID_IOleInPlaceActiveObject, &IID_IViewObject,
          &IID_IViewObject2, &IID_IDataObject, &IID_IPersistStreamInit, &IID_IPersistStorage, &IID_IPersistPropertyBag,
          &IID_IPerPropertyBrowsing, &IID_IQuickActivate, &IID_ISimpleFrameSite, &IID_IObjectSafety,
          &IID_ISpecifyPropertyPages}) {
        // Declared inside the loop, so each reference is released before the next query.
        TComPtr<IUnknown> Got;
        EXPECT_EQ(Control->QueryInterface(*Iid, Got.OutVoid()), S_OK);
    }

    // One page: the control's property page.
    TComPtr<ISpecifyPropertyPages> Specify;
    ASSERT_EQ(Control->QueryInterface(IID_ISpecifyPropertyPages, Specify.OutVoid()), S_OK);
    CAUUID Pages{};
    ASSERT_EQ(Specify->GetPages(&Pages), S_OK);
    // This must stop the test on a wrong count, since the first element is read below.
    ASSERT_EQ(Pages.cElems, 1u);
    // {C3B9AE25-0DA3-414D-B7E4-DAD254E50819}
    const CLSID Page = {0xC3B9AE25, 0x0DA3, 0x414D, {0xB7, 0xE4, 0xDA, 0xD2, 0x54, 0xE5, 0x08, 0x19}};
    EXPECT_TRUE(IsEqualCLSID(Pages.pElems[0], Page));
    // The control allocates the array and the caller frees it with the COM task allocator.
    CoTaskMemFree(Pages.pElems);

    // A control that opens a fiscal printer's port is not for a web page's script.
    TComPtr<IObjectSafety> Safety;
    ASSERT_EQ(Control->QueryInterface(IID_IObjectSafety, Safety.OutVoid()), S_OK);
    // Starting from 77 shows that the zeros were written by the control and were not there before.
    DWORD Supported = 77, Enabled = 77;
    ASSERT_EQ(Safety->GetInterfaceSafetyOptions(IID_IDispatch, &Supported, &Enabled), S_OK);
    EXPECT_EQ(Supported, 0u);
    EXPECT_EQ(Enabled, 0u);
    // The second argument selects the option bits and the third gives their values. This call asks
    // to turn a bit on, which is refused. The next one selects a bit but asks for it to be off, as
    // it already is, and so succeeds.
    EXPECT_EQ(Safety->SetInterfaceSafetyOptions(IID_IDispatch, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                                INTERFACESAFE_FOR_UNTRUSTED_CALLER),
              E_FAIL);
    EXPECT_EQ(Safety->SetInterfaceSafetyOptions(IID_IPersistPropertyBag, INTERFACESAFE_FOR_UNTRUSTED_DATA, 0), S_OK);

    // A storage carries the settings as a stream does.
    ASSERT_EQ(Control->put_BorderSize(5), S_OK);
    // The storage lives in memory. TRUE frees the memory block with the last reference to the byte
    // array, so no file is left behind.
    TComPtr<ILockBytes> Bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, Bytes.Out()), S_OK);
    TComPtr<IStorage> Storage;
    ASSERT_EQ(StgCreateDocfileOnILockBytes(Bytes.Get(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                           Storage.Out()),
              S_OK);
    TComPtr<IPersistStorage> Saving;
    ASSERT_EQ(Control->QueryInterface(IID_IPersistStorage, Saving.OutVoid()), S_OK);
    // FALSE says that this is not the storage the control was loaded from.
    ASSERT_EQ(Saving->Save(Storage.Get(), FALSE), S_OK);
    // A second instance does the loading, so a border of 5 can only have come through the storage.
    TComPtr<IVantrelFPrtX10> Second;
    ASSERT_EQ(CoCreateInstance(CLSID_VantrelFPrtX, nullptr, CLSCTX_INPROC_SERVER, IID_IVantrelFPrtX10,
                               reinterpret_cast<void**>(Second.Out())),
              S_OK);
    TComPtr<IPersistStorage> Loading;
    ASSERT_EQ(Second->QueryInterface(IID_IPersistStorage, Loading.OutVoid()), S_OK);
    ASSERT_EQ(Loading->Load(Storage.Get()), S_OK);
    LONG Border = 0;
    ASSERT_EQ(Second->get_BorderSize(&Border), S_OK);
    EXPECT_EQ(Border, 5);

    // Its picture as an enhanced metafile, as large as the control.
    TComPtr<IDataObject> Data;
    ASSERT_EQ(Control->QueryInterface(IID_IDataObject, Data.OutVoid()), S_OK);
    FORMATETC Format{CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF};
    STGMEDIUM Medium{};
    ASSERT_EQ(Data->GetData(&Format, &Medium), S_OK);
    ASSERT_EQ(Medium.tymed, DWORD(TYMED_ENHMF));
    ENHMETAHEADER Header{};
    ASSERT_NE(GetEnhMetaFileHeader(Medium.hEnhMetaFile, sizeof Header, &Header), 0u);
    // Even an empty enhanced metafile has two records, its header and its end. More than 3
    // therefore means at least two records between them.
    EXPECT_GT(Header.nRecords, 3u) << "the picture was drawn";
    ReleaseStgMedium(&Medium);
    FORMATETC Text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(Data->QueryGetData(&Text), DV_E_FORMATETC);
}

TEST_F(ControlClient, NamesResolveToTheControlsDispIds)
{
    // The negative numbers are the standard DISPIDs that OLE gives to Enabled and AboutBox; the
    // positive ones are the control's own. Clients may have them compiled in, so they must not
    // change.
    const std::pair<const wchar_t*, DISPID> Known[] = {
        {L"AddRegNumber", 601}, {L"SetOperPassword", 1003}, {L"QueryFullJournal", 501},
        {L"BorderSize", 1001},  {L"Enabled", -514},         {L"AboutBox", -552},
    };
    for (const auto& [Name, Id] : Known) EXPECT_EQ(IdOf(Name), Id) << Name;
    // Only the plain chain has these.
    EXPECT_EQ(IdOf(L"LastRepNumber", DISP_E_UNKNOWNNAME), DISPID_UNKNOWN);
    // A client that binds by name cannot reach these members. It has to query for an interface of
    // the plain chain, as the last test does for LastRepNumber.
    EXPECT_EQ(IdOf(L"EKLZRest", DISP_E_UNKNOWNNAME), DISPID_UNKNOWN);
}

TEST_F(ControlClient, DispId1002IsShowStateAndAMemberIsOneOperationOnBothTables)
{
    // ShowState through Invoke, read through the control's vtable.
    VARIANT_BOOL Shown = 0;
    ASSERT_EQ(Control->get_ShowState(&Shown), S_OK);
    EXPECT_EQ(Shown, VARIANT_TRUE);
    ASSERT_EQ(Invoke(1002, DISPATCH_PROPERTYPUT, {Bool(VARIANT_FALSE)}), S_OK);
    ASSERT_EQ(Control->get_ShowState(&Shown), S_OK);
    EXPECT_EQ(Shown, VARIANT_FALSE);
    // 1 is true too, and goes out as -1.
    ASSERT_EQ(Control->put_ShowState(VARIANT_BOOL(1)), S_OK);
    VARIANT Read;
    VariantInit(&Read);
    ASSERT_EQ(Invoke(1002, DISPATCH_PROPERTYGET, {}, &Read), S_OK);
    EXPECT_EQ(V_VT(&Read), VT_BOOL);
    // VARIANT_TRUE is -1, so a client that compares with it would take a returned 1 for something
    // other than true.
    EXPECT_EQ(V_BOOL(&Read), VARIANT_TRUE);

    // A port set through the plain table reads back through the control's.
    TComPtr<IVantrelFPrt10> Plain;
    ASSERT_EQ(Control->QueryInterface(IID_IVantrelFPrt10, Plain.OutVoid()), S_OK);
    // Both tables must lead to one driver: a port stored per table would leave the control's value
    // unchanged here.
    ASSERT_EQ(Plain->put_PortNum(7), S_OK);
    LONG Port = 0;
    ASSERT_EQ(Control->get_PortNum(&Port), S_OK);
    EXPECT_EQ(Port, 7);

    ASSERT_EQ(Control->put_BorderSize(4), S_OK);
    LONG Border = 0;
    ASSERT_EQ(Control->get_BorderSize(&Border), S_OK);
    EXPECT_EQ(Border, 4);
    ASSERT_EQ(Control->put_Enabled(VARIANT_FALSE), S_OK);
    // Starts as true so that the false read back must have been written by the call.
    VARIANT_BOOL Enabled = VARIANT_TRUE;
    ASSERT_EQ(Control->get_Enabled(&Enabled), S_OK);
    EXPECT_EQ(Enabled, VARIANT_FALSE);
}

TEST_F(ControlClient, TheVersionIsTheDriversWhateverIsPut)
{
    BSTR Put = SysAllocString(L"9.9 (999)");
    // The put reports success although the value is dropped, so a client that writes back every
    // property it has read does not fail here.
    EXPECT_EQ(Control->put_Version(Put), S_OK);
    SysFreeString(Put);
    BSTR Version = nullptr;
    ASSERT_EQ(Control->get_Version(&Version), S_OK);
    EXPECT_EQ(TComClient::Taken(Version), L"1.7 (101)");
    LONG Number = 0, Build = 0;
    ASSERT_EQ(Control->get_VersionNumber(&Number), S_OK);
    ASSERT_EQ(Control->get_BuildNumber(&Build), S_OK);
    // 263 is 1 * 256 + 7, which agrees with the 1.7 of the text, and the build is the number in
    // its parentheses.
    EXPECT_EQ(Number, 263);
    EXPECT_EQ(Build, 101);
}

TEST_F(ControlClient, AFailedMemberLeavesTheDriversErrorAndZeroedResults)
{
    LONG Number = 77;
    EXPECT_EQ(Control->XReport(0, &Number), E_UNEXPECTED);
    EXPECT_EQ(Number, 0) << "the out value is set on entry";
    TComPtr<IErrorInfo> Info;
    // GetErrorInfo hands over the thread's error object and clears it, so it is read right after
    // the failing call, before another call can replace it.
    ASSERT_EQ(GetErrorInfo(0, Info.Out()), S_OK);
    GUID Guid{};
    BSTR Text = nullptr;
    Info->GetGUID(&Guid);
    EXPECT_TRUE(IsEqualGUID(Guid, IID_IVantrelFPrtX10));
    Info->GetSource(&Text);
    EXPECT_EQ(TComClient::Taken(Text), L"Kelmora.VantrelFPrtX");
    // Reset so that, if GetDescription failed without writing, the first string would not be
    // handed to Taken twice.
    Text = nullptr;
    Info->GetDescription(&Text);
    EXPECT_EQ(TComClient::Taken(Text), NotOpened);
    LONG Code = 0;
    // Reading the code is itself a call that succeeds, and it must not wipe out the error it
    // reports.
    ASSERT_EQ(Control->get_ErrCode(&Code), S_OK);
    EXPECT_NE(Code, 0);
}

TEST_F(ControlClient, TheFrameworksRefusalsLeaveNothingOfTheCallersInTheOutValues)
{
    // Each out value holds the caller's garbage before a call that fails.
    VARIANT Result;
    V_VT(&Result) = VT_I4;
    V_I4(&Result) = 77;
    EXCEPINFO Exception{};
    Exception.scode = 77;
    DISPPARAMS None{};
    const GUID Other = IID_IUnknown;
    // The interface argument of Invoke is reserved and must be IID_NULL, so any other GUID is
    // refused before the member is looked at.
    EXPECT_EQ(Dispatch->Invoke(1002, Other, 0, DISPATCH_PROPERTYGET, &None, &Result, &Exception, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(V_VT(&Result), VT_EMPTY);
    EXPECT_EQ(Exception.scode, 0);

    TComPtr<IOleObject> Ole;
    ASSERT_EQ(Control->QueryInterface(IID_IOleObject, Ole.OutVoid()), S_OK);
    SIZEL Size{77, 77};
    EXPECT_EQ(Ole->GetExtent(DVASPECT_ICON, &Size), DV_E_DVASPECT);
    EXPECT_EQ(Size.cx, 0);
    EXPECT_EQ(Size.cy, 0);
    DWORD Connection = 77;
    EXPECT_EQ(Ole->Advise(nullptr, &Connection), E_INVALIDARG);
    // Zero is never a valid connection, so a caller that ignores the failure has nothing it could
    // try to disconnect.
    EXPECT_EQ(Connection, 0u);
    TComPtr<IViewObject> View;
    ASSERT_EQ(Control->QueryInterface(IID_IViewObject, View.OutVoid()), S_OK);
    DWORD Frozen = 77;
    EXPECT_EQ(View->Freeze(DVASPECT_CONTENT, -1, nullptr, &Frozen), E_NOTIMPL);
    EXPECT_EQ(Frozen, 0u);

    // A missing argument beside an out value: the out value is set all the same.
    TComPtr<IDataObject> Data;
    ASSERT_EQ(Control->QueryInterface(IID_IDataObject, Data.OutVoid()), S_OK);
    STGMEDIUM Medium;
    Medium.tymed = TYMED_ENHMF;
    Medium.hEnhMetaFile = reinterpret_cast<HENHMETAFILE>(uintptr_t(77));
    Medium.pUnkForRelease = nullptr;
    EXPECT_EQ(Data->GetData(nullptr, &Medium), E_POINTER);
    // With TYMED_NULL a later ReleaseStgMedium has nothing to free. Had the medium been left
    // alone, it would have tried to delete 77 as a metafile handle.
    EXPECT_EQ(Medium.tymed, DWORD(TYMED_NULL));
    EXPECT_EQ(Medium.hEnhMetaFile, nullptr);
    Connection = 77;
    EXPECT_EQ(Data->DAdvise(nullptr, 0, nullptr, &Connection), E_POINTER);
    EXPECT_EQ(Connection, 0u);
    FORMATETC Canonical{CF_TEXT, nullptr, DVASPECT_ICON, 77, TYMED_HGLOBAL};
    EXPECT_EQ(Data->GetCanonicalFormatEtc(nullptr, &Canonical), E_POINTER);
    EXPECT_EQ(Canonical.cfFormat, 0);
    EXPECT_EQ(Canonical.lindex, 0);
    TComPtr<IPerPropertyBrowsing> Browsing;
    ASSERT_EQ(Control->QueryInterface(IID_IPerPropertyBrowsing, Browsing.OutVoid()), S_OK);
    CADWORD Cookies{77, reinterpret_cast<DWORD*>(uintptr_t(77))};
    // 1001 is BorderSize. The array for the strings is missing, yet the cookies must come back as
    // an empty array, or a caller's clean-up would free a stray pointer.
    EXPECT_EQ(Browsing->GetPredefinedStrings(1001, nullptr, &Cookies), E_POINTER);
    EXPECT_EQ(Cookies.cElems, 0u);
    EXPECT_EQ(Cookies.pElems, nullptr);
    TComPtr<IObjectSafety> Safety;
    ASSERT_EQ(Control->QueryInterface(IID_IObjectSafety, Safety.OutVoid()), S_OK);
    DWORD Enabled = 77;
    EXPECT_EQ(Safety->GetInterfaceSafetyOptions(IID_IDispatch, nullptr, &Enabled), E_POINTER);
    EXPECT_EQ(Enabled, 0u);
}

TEST_F(ControlClient, OnTheLineActiveIsTheWindowControlsAndLastRepNumberTheDrivers)
{
    if (!SetTestPort()) GTEST_SKIP() << NoTestLine;
    ASSERT_EQ(Control->put_Active(VARIANT_TRUE), S_OK);
    VARIANT_BOOL Active = VARIANT_FALSE;
    ASSERT_EQ(Control->get_Active(&Active), S_OK);
    EXPECT_EQ(Active, VARIANT_TRUE);

    VARIANT Number;
    VariantInit(&Number);
    // Only the argument 0 is passed. The report number, an out parameter on the vtable, comes back
    // as the result of the call.
    ASSERT_EQ(Invoke(IdOf(L"XReport"), DISPATCH_METHOD, {Long(0)}, &Number), S_OK);
    // V_I4 means something only when the type is VT_I4, so a different type ends the test here.
    ASSERT_EQ(V_VT(&Number), VT_I4);
    EXPECT_GT(V_I4(&Number), 0);
    // The last document, read back, is that report.
    ASSERT_EQ(Control->QueryLastDocInfo(), S_OK);
    // LastRepNumber is missing from the control's own chain, so it is read through the plain
    // table. It matches the number returned by XReport only if both tables share one driver.
    TComPtr<IVantrelFPrt3> Third;
    ASSERT_EQ(Control->QueryInterface(IID_IVantrelFPrt3, Third.OutVoid()), S_OK);
    LONG Last = 0;
    ASSERT_EQ(Third->get_LastRepNumber(&Last), S_OK);
    EXPECT_EQ(Last, V_I4(&Number));

    ASSERT_EQ(Control->Close(VARIANT_FALSE), S_OK);
    ASSERT_EQ(Control->get_Active(&Active), S_OK);
    EXPECT_EQ(Active, VARIANT_FALSE);
}

}  // namespace
}  // namespace Vant
