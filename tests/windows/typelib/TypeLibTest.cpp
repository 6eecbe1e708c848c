/*
 * Loads the built type library through oleaut32 and compares what it reports with three
 * references: the expected dump, the library widl makes, and figures written out by hand.
 * Interfaces maps each interface name to the type info that carries its vtable, and Shape reduces
 * such a type info to a table size and a list of members that can be compared with ==. ChainNames
 * applies Shape up the line of bases. The fixture loads the library anew for each test, so the
 * tests share no state and may run in any order.
 */
#include <gtest/gtest.h>
#include <wrl/client.h>

#include <map>
#include <set>

#include "Generators.h"
#include "TypeLibDump.h"
#include "VantFPrtX_TLB.h"

// The written library, read back as a client's system reads it. The first
// test holds it to the member table; the others do not go through the table:
// widl's own library of the same IDL, and the contract's figures by hand.

namespace Vant::Com {
namespace {

using Microsoft::WRL::ComPtr;

// Copies each char into one wchar_t with no code page involved, so the path has to be ASCII.
std::wstring Wide(const char* Text) { return std::wstring(Text, Text + strlen(Text)); }

ComPtr<ITypeLib> Load(const char* Path)
{
    ComPtr<ITypeLib> Library;
    // REGKIND_NONE loads without registering, so a run leaves the registry as it was.
    Check(LoadTypeLibEx(Wide(Path).c_str(), REGKIND_NONE, &Library), Path);
    return Library;
}

// With the default MEMBERID_NIL, GetDocumentation answers for the type itself, otherwise for the
// member with that id. The BSTR belongs to the caller and is freed here. A missing text comes as a
// null BSTR, for which SysStringLen gives 0, so the result is empty.
TText Name(ITypeInfo* Info, MEMBERID Id = MEMBERID_NIL)
{
    BSTR Text = nullptr;
    Check(Info->GetDocumentation(Id, &Text, nullptr, nullptr, nullptr), "GetDocumentation");
    TText Result(reinterpret_cast<const char16_t*>(Text), SysStringLen(Text));
    SysFreeString(Text);
    return Result;
}

// Asks for the second string of GetDocumentation, the help text. The outputs passed as null are
// not produced, so there is one BSTR to free.
TText Help(ITypeInfo* Info, MEMBERID Id)
{
    BSTR Text = nullptr;
    Check(Info->GetDocumentation(Id, nullptr, &Text, nullptr, nullptr), "GetDocumentation");
    TText Result(reinterpret_cast<const char16_t*>(Text), SysStringLen(Text));
    SysFreeString(Text);
    return Result;
}

// The vtable half of every interface and the dispinterface, by name.
std::map<TText, ComPtr<ITypeInfo>> Interfaces(ITypeLib* Library)
{
    std::map<TText, ComPtr<ITypeInfo>> Result;
    for (UINT I = 0; I < Library->GetTypeInfoCount(); ++I) {
        ComPtr<ITypeInfo> Info;
        Check(Library->GetTypeInfo(I, &Info), "GetTypeInfo");
        TYPEATTR* Attr = nullptr;
        Check(Info->GetTypeAttr(&Attr), "GetTypeAttr");
        // Kind and flags are copied out first, because Attr may not be read after ReleaseTypeAttr.
        const TYPEKIND Kind = Attr->typekind;
        const bool Dual = Attr->wTypeFlags & TYPEFLAG_FDUAL;
        Info->ReleaseTypeAttr(Attr);
        if (Kind == TKIND_DISPATCH && Dual) {
            HREFTYPE Ref = 0;
            ComPtr<ITypeInfo> Vtable;
            // A dual interface is listed as its dispatch half. Index -1 is the special reference
            // from that half to the vtable half, which has the base interface and the slots that
            // the tests compare.
            Check(Info->GetRefTypeOfImplType(-1, &Ref), "GetRefTypeOfImplType");
            Check(Info->GetRefTypeInfo(Ref, &Vtable), "GetRefTypeInfo");
            Result[Name(Info.Get())] = Vtable;
        } else if (Kind == TKIND_INTERFACE || Kind == TKIND_DISPATCH) {
            // A plain interface or a pure dispinterface has no other half and goes in as it is.
            // Enums and coclasses match neither branch and are left out.
            Result[Name(Info.Get())] = Info;
        }
    }
    return Result;
}

// One function of an interface. The getter and the setter of a property share name and id, so Kind
// is what tells them apart. Vft is the slot's offset in bytes, not its index.
struct TEntry {
    TText Name;
    INVOKEKIND Kind;
    MEMBERID Id;
    SHORT Vft;
    bool operator==(const TEntry&) const = default;
};

// VtableBytes covers the whole table with the inherited slots, while Entries holds the functions
// the type info itself lists. For IVantrelFPrt in a 32-bit build that is 664 / 4 = 166 slots, of
// which 159 are its own and 7 come from IDispatch.
struct TShape {
    WORD VtableBytes;
    std::vector<TEntry> Entries;
};

TShape Shape(ITypeInfo* Info)
{
    TYPEATTR* Attr = nullptr;
    Check(Info->GetTypeAttr(&Attr), "GetTypeAttr");
    TShape Result{Attr->cbSizeVft, {}};
    const UINT Count = Attr->cFuncs;
    Info->ReleaseTypeAttr(Attr);
    for (UINT F = 0; F < Count; ++F) {
        FUNCDESC* Desc = nullptr;
        Check(Info->GetFuncDesc(F, &Desc), "GetFuncDesc");
        // A dispinterface written with oleaut32 lists the seven methods of IDispatch first, under
        // the numbers of inherited methods; widl's leaves them out. The events are what clients call.
        const bool Inherited = (static_cast<DWORD>(Desc->memid) & 0xFFFE0000u) == 0x60000000u;
        // The mask lets ids from 0x60000000 to 0x6001FFFF count as inherited: 0x60010000 &
        // 0xFFFE0000 is 0x60000000. An ordinary id such as 342 gives 0, and -514 gives 0xFFFE0000,
        // so both are kept. Everything needed from Desc is copied before it is released.
        if (!Inherited) Result.Entries.push_back({Name(Info, Desc->memid), Desc->invkind, Desc->memid, Desc->oVft});
        Info->ReleaseFuncDesc(Desc);
    }
    return Result;
}

class WrittenLibrary : public testing::Test {
protected:
    ComPtr<ITypeLib> Library = Load(VANT_TYPELIB_FILE);

    ComPtr<ITypeInfo> Type(const GUID& Guid)
    {
        ComPtr<ITypeInfo> Info;
        Check(Library->GetTypeInfoOfGuid(Guid, &Info), "GetTypeInfoOfGuid");
        return Info;
    }
};

TEST_F(WrittenLibrary, ReadsBackAsTheMemberTable)
{
    // Strings in a type library are stored in a code page, not as UTF-16, so the Russian texts
    // compare equal only under the right one. The assertion stops here rather than let every such
    // text show up as a difference.
    ASSERT_EQ(GetACP(), 1251u) << "run under LC_ALL=ru_RU.UTF-8";
    const TText Actual = DumpTypeLib(Library.Get());
    // A failure prints what FirstDifference returned instead of two whole dumps.
    EXPECT_EQ(FirstDifference(ExpectedDump(), Actual), "");
}

TEST_F(WrittenLibrary, AgreesWithWidlOnEverySlotAndDispId)
{
    const ComPtr<ITypeLib> Widl = Load(VANT_WIDL_TYPELIB_FILE);
    const auto Ours = Interfaces(Library.Get());
    const auto Theirs = Interfaces(Widl.Get());
    // Guards against an empty reference, with which the loop below would pass without comparing
    // anything. The 22 are the 20 dual interfaces and the two of the events.
    ASSERT_EQ(Theirs.size(), 22u);
    for (const auto& [InterfaceName, Info] : Theirs) {
        SCOPED_TRACE(TextToUtf8(InterfaceName));
        const auto Found = Ours.find(InterfaceName);
        ASSERT_NE(Found, Ours.end());
        const TShape Expected = Shape(Info.Get()), Actual = Shape(Found->second.Get());
        EXPECT_EQ(Actual.VtableBytes, Expected.VtableBytes);
        // Has to stop the test on a mismatch, since the loop indexes both lists by the size of
        // one.
        ASSERT_EQ(Actual.Entries.size(), Expected.Entries.size());
        for (size_t I = 0; I < Expected.Entries.size(); ++I)
            EXPECT_EQ(Actual.Entries[I], Expected.Entries[I]) << TextToUtf8(Expected.Entries[I].Name);
    }
}

// Turns any failure into DISPID_UNKNOWN, so that the tables below can state that a name is absent
// in the same way as they state an id.
MEMBERID IdOfName(ITypeInfo* Info, const wchar_t* Member)
{
    MEMBERID Id = 0;
    LPOLESTR Names[] = {const_cast<LPOLESTR>(Member)};
    const HRESULT Result = Info->GetIDsOfNames(Names, 1, &Id);
    return Result == S_OK ? Id : DISPID_UNKNOWN;
}

TEST_F(WrittenLibrary, ResolvesNamesToTheDispIdsOfEachChain)
{
    struct TCase {
        const wchar_t* Member;
        MEMBERID Plain, Control;
    };
    // The two chains number their later members differently: QueryFullJournal is 422 in the plain
    // one and 501 in the control's. DISPID_UNKNOWN demands that the chain does not know the name,
    // as with BorderSize in the plain one.
    const TCase Cases[] = {
        {L"Open", 201, 201},
        {L"XReport", 342, 342},
        {L"Version", 352, 352},
        {L"EcrSubVersion", 357, 357},
        {L"EKLZAttention", 419, 419},
        {L"LastRepNumber", 420, DISPID_UNKNOWN},
        {L"EKLZRest", 421, DISPID_UNKNOWN},
        {L"QueryFullJournal", 422, 501},
        {L"LastBuyingSum", 425, 504},
        {L"AddRegNumber", 501, 601},
        {L"WriteGraphic", 601, 701},
        {L"SetParameterInt", 704, 804},
        {L"PrintHeader", 801, 901},
        {L"SetOperPassword", 901, 1003},
        {L"QueryEKLState", 1002, 1102},
        {L"ReprintDocument", 1101, 1201},
        {L"BorderSize", DISPID_UNKNOWN, 1001},
        {L"ShowState", DISPID_UNKNOWN, 1002},
        {L"Enabled", DISPID_UNKNOWN, -514},
        {L"AboutBox", DISPID_UNKNOWN, -552},
    };
    const ComPtr<ITypeInfo> Plain = Type(IID_IVantrelFPrt10), Control = Type(IID_IVantrelFPrtX10);
    for (const TCase& C : Cases) {
        EXPECT_EQ(IdOfName(Plain.Get(), C.Member), C.Plain) << std::wstring(C.Member);
        EXPECT_EQ(IdOfName(Control.Get(), C.Member), C.Control) << std::wstring(C.Member);
    }
}

// Every member name reachable through an interface and its ancestors.
std::set<TText> ChainNames(ITypeInfo* Vtable)
{
    // A set, so the getter and setter of one property count as one name.
    std::set<TText> Result;
    for (ComPtr<ITypeInfo> Info = Vtable; Info;) {
        for (const TEntry& E : Shape(Info.Get()).Entries) Result.insert(E.Name);
        HREFTYPE Ref = 0;
        ComPtr<ITypeInfo> Base;
        // On a vtable interface index 0 is its base. The walk ends where there is none, or at
        // IDispatch, whose own methods are not to be counted.
        if (FAILED(Info->GetRefTypeOfImplType(0, &Ref)) || FAILED(Info->GetRefTypeInfo(Ref, &Base))) break;
        if (Name(Base.Get()) == u"IDispatch") break;
        Info = Base;
    }
    return Result;
}

TEST_F(WrittenLibrary, HoldsTheCountsOfTheContract)
{
    const auto All = Interfaces(Library.Get());
    const ComPtr<ITypeInfo> Plain = All.at(u"IVantrelFPrt10"), Control = All.at(u"IVantrelFPrtX10");
    // Dividing by the pointer size makes the figure the same in both builds: 832 / 4 and 1664 / 8
    // are both 208.
    EXPECT_EQ(Shape(Plain.Get()).VtableBytes / sizeof(void*), 208u);
    EXPECT_EQ(Shape(Control.Get()).VtableBytes / sizeof(void*), 213u);
    EXPECT_EQ(ChainNames(Plain.Get()).size(), 193u);
    EXPECT_EQ(ChainNames(Control.Get()).size(), 195u);
    EXPECT_EQ(Shape(All.at(u"IVantrelFPrt").Get()).Entries.size(), 159u);

    std::map<TYPEKIND, int> Kinds;
    int DualCount = 0;
    UINT Values = 0;
    for (UINT I = 0; I < Library->GetTypeInfoCount(); ++I) {
        ComPtr<ITypeInfo> Info;
        Check(Library->GetTypeInfo(I, &Info), "GetTypeInfo");
        TYPEATTR* Attr = nullptr;
        Check(Info->GetTypeAttr(&Attr), "GetTypeAttr");
        ++Kinds[Attr->typekind];
        // A dual interface is met once in this loop, as TKIND_DISPATCH, so taking DualCount from
        // the sum below leaves the interfaces that are not dual.
        DualCount += (Attr->wTypeFlags & TYPEFLAG_FDUAL) != 0;
        if (Attr->typekind == TKIND_ENUM) Values += Attr->cVars;
        Info->ReleaseTypeAttr(Attr);
    }
    EXPECT_EQ(DualCount, 20);
    EXPECT_EQ(Kinds[TKIND_DISPATCH] + Kinds[TKIND_INTERFACE] - DualCount, 2);  // the two event interfaces
    EXPECT_EQ(Kinds[TKIND_ENUM], 22);
    EXPECT_EQ(Values, 415u);
    EXPECT_EQ(Kinds[TKIND_COCLASS], 2);

    // DISPID 341 is not used: XReport follows DisableGraphicHeader at 342.
    for (const auto& [InterfaceName, Info] : All)
        for (const TEntry& E : Shape(Info.Get()).Entries) EXPECT_NE(E.Id, 341) << TextToUtf8(E.Name);
}

// A host loads the library of its own bitness: the system kind and the
// slots' offsets in bytes are those of the build, written out for each.
TEST_F(WrittenLibrary, IsLaidOutForTheHostsOfItsBitness)
{
    constexpr bool Is32 = sizeof(void*) == 4;
    TLIBATTR* Attr = nullptr;
    Check(Library->GetLibAttr(&Attr), "GetLibAttr");
    EXPECT_EQ(Attr->syskind, Is32 ? SYS_WIN32 : SYS_WIN64);
    Library->ReleaseTLibAttr(Attr);

    struct TCase {
        const char16_t* Interface;
        WORD VtableBytes32, VtableBytes64;
        SHORT FirstOffset32, FirstOffset64;  // of the interface's first own function: ReprintDocument in the tenth
    };
    // The first own function follows the inherited slots: 7 * 4 = 28 after IDispatch, 3 * 4 = 12
    // after IUnknown for the events. In the tenth interfaces it is the last slot, 832 - 4 = 828.
    const TCase Cases[] = {
        {u"IVantrelFPrt", 664, 1328, 28, 56},
        {u"IVantrelFPrt10", 832, 1664, 828, 1656},
        {u"IVantrelFPrtX10", 852, 1704, 848, 1696},
        {u"_IVantrelFPrtEventsDirect", 32, 64, 12, 24},
    };
    const auto All = Interfaces(Library.Get());
    for (const TCase& C : Cases) {
        // The qualified name is needed because the variable Shape already hides the function in
        // its own initializer.
        const TShape Shape = ::Vant::Com::Shape(All.at(C.Interface).Get());
        SCOPED_TRACE(TextToUtf8(C.Interface));
        EXPECT_EQ(Shape.VtableBytes, Is32 ? C.VtableBytes32 : C.VtableBytes64);
        ASSERT_FALSE(Shape.Entries.empty());
        EXPECT_EQ(Shape.Entries.front().Vft, Is32 ? C.FirstOffset32 : C.FirstOffset64);
    }
}

TEST_F(WrittenLibrary, KeepsTheRussianTexts)
{
    const ComPtr<ITypeInfo> Plain = Type(IID_IVantrelFPrt);
    EXPECT_EQ(Help(Plain.Get(), 307), u"Номер кассира, оформившего последний фискальный документ");

    struct TCase {
        const wchar_t* Enum;
        int Index;
        const char16_t* Help;
    };
    const TCase Cases[] = {
        {L"TxVantInvalidArgCode", 44, u"Неверное значение межстрочного интервала"},
        {L"TxVantEKLState", 2, u"ЭКЛ близка к заполнению (осталось менее 30 записей)"},
        {L"TxVantEcrModel", 3, u"Вантрел QT-K"},
        {L"TxVantEcrModel", 7, u"Вантрел-736К"},
        {L"TxVantEcrErrCode", 12, u"Буфер журнала пуст"},
    };
    for (const TCase& C : Cases) {
        ComPtr<ITypeInfo> Info;
        MEMBERID Id = 0;
        // In and out: the most matches wanted on the way in, the number found on the way out. The
        // assertion on it comes before Info is used.
        USHORT Found = 1;
        // FindName takes a writable buffer, so it gets a copy and not the literal.
        std::wstring EnumName = C.Enum;
        Check(Library->FindName(EnumName.data(), 0, &Info, &Id, &Found), "FindName");
        ASSERT_EQ(Found, 1);
        VARDESC* Var = nullptr;
        // Index is the position of the constant in its enum, not its value. The help text is then
        // looked up by the constant's member id.
        Check(Info->GetVarDesc(C.Index, &Var), "GetVarDesc");
        EXPECT_EQ(Help(Info.Get(), Var->memid), C.Help) << EnumName;
        Info->ReleaseVarDesc(Var);
    }
}

TEST_F(WrittenLibrary, NamesTheGuidsWidlDefines)
{
    TLIBATTR* Attr = nullptr;
    Check(Library->GetLibAttr(&Attr), "GetLibAttr");
    EXPECT_TRUE(IsEqualGUID(Attr->guid, LIBID_VantFPrtX));
    Library->ReleaseTLibAttr(Attr);
    EXPECT_EQ(Name(Type(CLSID_VantrelFPrtCOM).Get()), u"VantrelFPrtCOM");
    EXPECT_EQ(Name(Type(CLSID_VantrelFPrtX).Get()), u"VantrelFPrtX");
    EXPECT_EQ(Name(Type(DIID_IVantrelFPrtEvents).Get()), u"IVantrelFPrtEvents");
    EXPECT_EQ(Name(Type(IID__IVantrelFPrtEventsDirect).Get()), u"_IVantrelFPrtEventsDirect");
    EXPECT_EQ(Name(Type(IID_IVantrelFPrtX5).Get()), u"IVantrelFPrtX5");

    wchar_t Page[40];
    // A GUID in braces is 38 characters and a terminator, which fits in 40. The page is not looked
    // up in the library; its constant alone is held to the literal.
    StringFromGUID2(CLSID_VantrelFPrtXPage, Page, 40);
    EXPECT_EQ(std::wstring(Page), L"{C3B9AE25-0DA3-414D-B7E4-DAD254E50819}");
}

}  // namespace
}  // namespace Vant::Com
