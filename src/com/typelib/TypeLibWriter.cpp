// vant_tlbwriter FILE: writes VantFPrtX.tlb from the member table with
// CreateTypeLib2, reads it back and holds every name, DISPID, slot and text to
// the table; any difference fails the build and leaves no library behind.
// oleaut32 stores help strings in the ANSI code page, so the writer runs
// under code page 1251 and refuses any other.

#include <wrl/client.h>

#include <cstdio>
#include <deque>
#include <exception>
#include <map>
#include <vector>

#include "Generators.h"
#include "TypeLibDump.h"
#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

using Microsoft::WRL::ComPtr;

// Widens one byte to one character, so it is for ASCII names and GUIDs. Help texts use the UTF-16
// overload below, which copies unit by unit, as wchar_t has 16 bits on Windows.
std::wstring Wide(std::string_view Ascii) { return std::wstring(Ascii.begin(), Ascii.end()); }
std::wstring Wide(std::u16string_view Text) { return std::wstring(Text.begin(), Text.end()); }

// The table keeps GUIDs without braces, while IIDFromString demands them. A malformed GUID throws,
// which ends the run.
GUID GuidOf(std::string_view Text)
{
    GUID Guid;
    std::wstring Braced = L"{" + Wide(Text) + L"}";
    Check(IIDFromString(Braced.data(), &Guid), "IIDFromString");
    return Guid;
}

// Whatever is not one of the five plain types is taken for an enumeration; Described then adds the
// reference to it.
VARTYPE VarType(TType Type)
{
    if (Type == I4) return VT_I4;
    if (Type == Bool) return VT_BOOL;
    if (Type == Str) return VT_BSTR;
    if (Type == Cy) return VT_CY;
    if (Type == Date) return VT_DATE;
    return VT_USERDEFINED;
}

// The library describes the process that runs the writer: a 32-bit build writes
// the layout 32-bit hosts load (four-byte slots), a 64-bit build the other.
constexpr SYSKIND TargetSystem = sizeof(void*) == 4 ? SYS_WIN32 : SYS_WIN64;

// Builds the library through CreateTypeLib2 in one pass: construct, then call Write once. Each
// type is created by NewType, filled, and closed by Finish, which enters it in FTypes under its
// name. Ref looks names up there, so a type can only refer to types finished before it.
class TWriter {
public:
    // IDispatch and IUnknown are taken from stdole2.tlb and entered in FTypes under their names,
    // so Ref finds them in the same way as the library's own types.
    explicit TWriter(const std::wstring& Path)
    {
        Check(CreateTypeLib2(TargetSystem, Path.c_str(), &FLibrary), "CreateTypeLib2");
        ComPtr<ITypeLib> Std;
        Check(LoadTypeLib(L"stdole2.tlb", &Std), "LoadTypeLib(stdole2.tlb)");
        Check(Std->GetTypeInfoOfGuid(IID_IDispatch, &FTypes["IDispatch"]), "GetTypeInfoOfGuid(IDispatch)");
        Check(Std->GetTypeInfoOfGuid(IID_IUnknown, &FTypes["IUnknown"]), "GetTypeInfoOfGuid(IUnknown)");
    }

    // The order matters: interfaces use the enumerations as parameter types, and classes refer to
    // the dual and event interfaces, so enumerations come first and classes last. Within
    // Interfaces, a base has to stand before the interface derived from it. A wrong order ends in
    // the exception that Ref throws.
    void Write()
    {
        // The setters take pointers to non-const text, hence the named local strings; a view from
        // the table could not be passed directly.
        std::wstring Name = Wide(Library.Name);
        std::wstring Help = Wide(Library.Help);
        Check(FLibrary->SetName(Name.data()), "SetName");
        Check(FLibrary->SetGuid(GuidOf(Library.Guid)), "SetGuid");
        Check(FLibrary->SetVersion(Library.MajorVersion, Library.MinorVersion), "SetVersion");
        Check(FLibrary->SetLcid(Library.Lcid), "SetLcid");
        Check(FLibrary->SetDocString(Help.data()), "SetDocString");
        Check(FLibrary->SetLibFlags(LIBFLAG_FCONTROL), "SetLibFlags");
        for (const TEnum& E : Enumerations()) Enumeration(E);
        for (const TInterface& I : Interfaces) DualInterface(I);
        DispatchEvents();
        DirectEvents();
        for (const TClass& C : Classes) Coclass(C);
        // Saves the library to the path given to the constructor; types added after this call
        // would not be in the file.
        Check(FLibrary->SaveAllChanges(), "SaveAllChanges");
    }

private:
    ComPtr<ICreateTypeLib2> FLibrary;
    // std::less<> lets find take a string_view without building a std::string for it.
    std::map<std::string, ComPtr<ITypeInfo>, std::less<>> FTypes;

    ComPtr<ICreateTypeInfo> NewType(std::string_view Name, TYPEKIND Kind, std::u16string_view Help)
    {
        ComPtr<ICreateTypeInfo> Info;
        std::wstring WideName = Wide(Name);
        Check(FLibrary->CreateTypeInfo(WideName.data(), Kind, &Info), "CreateTypeInfo");
        std::wstring WideHelp = Wide(Help);
        // With no help text, no doc string is set at all.
        if (!Help.empty()) Check(Info->SetDocString(WideHelp.data()), "SetDocString");
        return Info;
    }

    // To be called after the last member has been added. LayOut assigns the type's final layout,
    // and the same object is then asked for its ITypeInfo, the form in which AddRefTypeInfo takes
    // it.
    void Finish(std::string_view Name, ICreateTypeInfo* Info)
    {
        Check(Info->LayOut(), "LayOut");
        Check(Info->QueryInterface(IID_PPV_ARGS(&FTypes[std::string(Name)])), "QueryInterface(ITypeInfo)");
    }

    // The handle returned belongs to Info, the type that makes the reference, and must not be used
    // in another type.
    HREFTYPE Ref(ICreateTypeInfo* Info, std::string_view Name)
    {
        const auto It = FTypes.find(Name);
        if (It == FTypes.end()) throw std::runtime_error("a type used before it is written: " + std::string(Name));
        HREFTYPE Result = 0;
        Check(Info->AddRefTypeInfo(It->second.Get(), &Result), "AddRefTypeInfo");
        return Result;
    }

    TYPEDESC Described(ICreateTypeInfo* Info, TType Type)
    {
        TYPEDESC Desc{};
        Desc.vt = VarType(Type);
        // Type.Idl has to equal the name under which the enumeration was finished.
        if (Desc.vt == VT_USERDEFINED) Desc.hreftype = Ref(Info, Type.Idl);
        return Desc;
    }

    void Enumeration(const TEnum& E)
    {
        const ComPtr<ICreateTypeInfo> Info = NewType(E.Name, TKIND_ENUM, E.Help);
        for (UINT I = 0; I < E.Values.size(); ++I) {
            const TEnumValue& V = E.Values[I];
            VARIANT Value;
            VariantInit(&Value);
            V_VT(&Value) = VT_I4;
            V_I4(&Value) = V.Value;
            VARDESC Desc{};
            // Each value needs an id of its own, as the dump looks up names and help by it: the
            // first value gets 0x40000000, the third 0x40000002.
            Desc.memid = 0x40000000 + static_cast<MEMBERID>(I);
            // Points at the local Value, which stays in scope until AddVarDesc has returned.
            Desc.lpvarValue = &Value;
            Desc.varkind = VAR_CONST;
            Desc.elemdescVar.tdesc.vt = VT_I4;
            Check(Info->AddVarDesc(I, &Desc), "AddVarDesc");
            std::wstring Name = Wide(V.Name), Help = Wide(std::u16string_view(V.Help));
            Check(Info->SetVarName(I, Name.data()), "SetVarName");
            Check(Info->SetVarDocString(I, Help.data()), "SetVarDocString");
        }
        Finish(E.Name, Info.Get());
    }

    // One function of a vtable or dispatch interface. Names[0] is the function's.
    void AddFunction(ICreateTypeInfo* Info, UINT Index, FUNCDESC Desc, std::vector<ELEMDESC> Params,
                     const std::vector<std::wstring>& Names, std::u16string_view Help)
    {
        // Desc is a copy, so the parameter list and the calling convention are filled in here and
        // the caller sets only what differs between functions.
        Desc.callconv = CC_STDCALL;
        Desc.cParams = static_cast<SHORT>(Params.size());
        Desc.lprgelemdescParam = Params.empty() ? nullptr : Params.data();
        Check(Info->AddFuncDesc(Index, &Desc), "AddFuncDesc");
        // The pointers lead into Names and are used only while it is alive. Names are matched to
        // parameters by position. For a property put the list holds the function name alone, one
        // entry fewer than usual.
        std::vector<LPOLESTR> Pointers;
        for (const std::wstring& N : Names) Pointers.push_back(const_cast<LPOLESTR>(N.c_str()));
        Check(Info->SetFuncAndParamNames(Index, Pointers.data(), static_cast<UINT>(Pointers.size())),
              "SetFuncAndParamNames");
        std::wstring WideHelp = Wide(Help);
        if (!Help.empty()) Check(Info->SetFuncDocString(Index, WideHelp.data()), "SetFuncDocString");
    }

    // Writes one version of a chain with only the functions it adds; the rest come from its base
    // interface.
    void DualInterface(const TInterface& I)
    {
        const ComPtr<ICreateTypeInfo> Info = NewType(I.Name, TKIND_INTERFACE, I.Help);
        Check(Info->SetGuid(GuidOf(I.Iid)), "SetGuid");
        // Because of the dual flag, oleaut32 later reports this type as TKIND_DISPATCH, though it
        // is created as TKIND_INTERFACE. DumpTypeLib has a branch for that.
        Check(Info->SetTypeFlags(TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION), "SetTypeFlags");
        Check(Info->AddImplType(0, Ref(Info.Get(), BaseName(I))), "AddImplType");

        const std::vector<TFunction> Functions = OwnFunctions(I);
        // Index counts the functions of this interface from 0, while F.Slot is the position in the
        // whole vtable. AddFunction needs the first, oVft the second.
        for (UINT Index = 0; Index < Functions.size(); ++Index) {
            const TFunction& F = Functions[Index];
            const TMember& M = *F.Member;
            std::deque<TYPEDESC> Pointees;  // the results' pointed-to types, at fixed addresses
            std::vector<ELEMDESC> Params;
            std::vector<std::wstring> Names{Wide(M.Name)};
            const auto In = [&](const TParam& P, bool Named) {
                ELEMDESC E{};
                E.tdesc = Described(Info.Get(), P.Type);
                E.paramdesc.wParamFlags = PARAMFLAG_FIN;
                Params.push_back(E);
                if (Named) Names.push_back(Wide(P.Name));
            };
            // A put has one input, the new value, and its type is the one the get returns.
            if (F.Invoke == TInvoke::PropPut) {
                In(M.Result, false);  // a put's one parameter has no name
            } else {
                for (const TParam& P : M.Params()) In(P, true);
                if (M.HasResult()) {
                    // E.tdesc.lptdesc refers to this entry until AddFunction has run, so it must
                    // stay in place until then.
                    Pointees.push_back(Described(Info.Get(), M.Result.Type));
                    ELEMDESC E{};
                    E.tdesc.vt = VT_PTR;
                    E.tdesc.lptdesc = &Pointees.back();
                    // The function itself returns an HRESULT, so the result travels through a
                    // pointer in the last parameter: a BSTR result becomes BSTR* marked
                    // [out,retval].
                    E.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
                    Params.push_back(E);
                    Names.push_back(Wide(M.Result.Name));
                }
            }
            FUNCDESC Desc{};
            Desc.memid = F.DispId;
            Desc.funckind = FUNC_PUREVIRTUAL;
            Desc.invkind = F.Invoke == TInvoke::PropGet   ? INVOKE_PROPERTYGET
                           : F.Invoke == TInvoke::PropPut ? INVOKE_PROPERTYPUT
                                                          : INVOKE_FUNC;
            // Given by hand: left at 0, an interface that derives from another of
            // this library would be numbered from the wrong slot.
            Desc.oVft = static_cast<SHORT>(F.Slot * sizeof(void*));
            Desc.elemdescFunc.tdesc.vt = VT_HRESULT;
            Desc.wFuncFlags = F.Nonbrowsable ? FUNCFLAG_FNONBROWSABLE : 0;
            AddFunction(Info.Get(), Index, Desc, std::move(Params), Names, M.Help);
        }
        Finish(I.Name, Info.Get());
    }

    // Writes the event interface that is called through IDispatch::Invoke. It has the same events
    // and DISPIDs as the one DirectEvents writes.
    void DispatchEvents()
    {
        const TNamedGuid& D = Library.DispatchEvents;
        const ComPtr<ICreateTypeInfo> Info = NewType(D.Name, TKIND_DISPATCH, D.Help);
        Check(Info->SetGuid(GuidOf(D.Guid)), "SetGuid");
        Check(Info->AddImplType(0, Ref(Info.Get(), "IDispatch")), "AddImplType");
        constexpr int DispatchSlots = 7;
        for (UINT Index = 0; Index < Events.size(); ++Index) {
            const TEvent& E = Events[Index];
            FUNCDESC Desc{};
            Desc.memid = E.DispId;
            Desc.funckind = FUNC_DISPATCH;
            Desc.invkind = INVOKE_FUNC;
            // IDispatch takes up slots 0 to 6, so the first event is at slot 7, which is byte 28
            // with four-byte pointers and 56 with eight-byte ones.
            Desc.oVft = static_cast<SHORT>((DispatchSlots + Index) * sizeof(void*));
            // The table decides per event whether this form returns an HRESULT or nothing; the
            // direct form returns an HRESULT throughout.
            Desc.elemdescFunc.tdesc.vt = E.DispatchReturnsHresult ? VT_HRESULT : VT_VOID;
            AddFunction(Info.Get(), Index, Desc, {}, {Wide(E.Name)}, E.Help);
        }
        Finish(D.Name, Info.Get());
    }

    void DirectEvents()
    {
        const TNamedGuid& D = Library.DirectEvents;
        const ComPtr<ICreateTypeInfo> Info = NewType(D.Name, TKIND_INTERFACE, D.Help);
        Check(Info->SetGuid(GuidOf(D.Guid)), "SetGuid");
        // Without the dual flag the type stays a TKIND_INTERFACE, and the dump reads it without
        // looking for a second half.
        Check(Info->SetTypeFlags(TYPEFLAG_FOLEAUTOMATION), "SetTypeFlags");
        Check(Info->AddImplType(0, Ref(Info.Get(), "IUnknown")), "AddImplType");
        constexpr int UnknownSlots = 3;
        for (UINT Index = 0; Index < Events.size(); ++Index) {
            const TEvent& E = Events[Index];
            FUNCDESC Desc{};
            Desc.memid = E.DispId;
            Desc.funckind = FUNC_PUREVIRTUAL;
            Desc.invkind = INVOKE_FUNC;
            // Only IUnknown's three methods come before the events here, so the first one is at
            // slot 3, byte 12 or 24.
            Desc.oVft = static_cast<SHORT>((UnknownSlots + Index) * sizeof(void*));
            Desc.elemdescFunc.tdesc.vt = VT_HRESULT;
            AddFunction(Info.Get(), Index, Desc, {}, {Wide(E.Name)}, E.Help);
        }
        Finish(D.Name, Info.Get());
    }

    void Coclass(const TClass& C)
    {
        const ComPtr<ICreateTypeInfo> Info = NewType(C.Name, TKIND_COCLASS, C.Help);
        Check(Info->SetGuid(GuidOf(C.Clsid)), "SetGuid");
        Check(Info->SetTypeFlags(TYPEFLAG_FCANCREATE | (C.Control ? TYPEFLAG_FCONTROL : 0) |
                                 (C.Aggregatable ? TYPEFLAG_FAGGREGATABLE : 0)),
              "SetTypeFlags");
        const std::vector<TImplemented> List = ImplementedBy(C);
        // The order of the list is the order in the library. The flags can be set only after
        // AddImplType has created the entry at that index.
        for (UINT Index = 0; Index < List.size(); ++Index) {
            Check(Info->AddImplType(Index, Ref(Info.Get(), List[Index].Name)), "AddImplType");
            const INT Flags =
                (List[Index].Default ? IMPLTYPEFLAG_FDEFAULT : 0) | (List[Index].Source ? IMPLTYPEFLAG_FSOURCE : 0);
            Check(Info->SetImplTypeFlags(Index, Flags), "SetImplTypeFlags");
        }
        Finish(C.Name, Info.Get());
    }
};

// The figures of the contract, asserted before anything is written: a row
// lost or added to the table fails the build.
bool HoldsTheCounts()
{
    // Values are summed over all enumerations, so moving a value from one to another leaves this
    // figure unchanged.
    size_t Values = 0;
    for (const TEnum& E : Enumerations()) Values += E.Values.size();
    // Version 10 is used because its counts include the inherited members, so one figure covers
    // the chain.
    const TInterface &Plain = InterfaceOf(TChain::Plain, 10), &Control = InterfaceOf(TChain::X, 10);
    const struct {
        const char* What;
        size_t Actual, Expected;
    } Figures[] = {
        {"members of IVantrelFPrt10", ChainMembers(Plain).size(), 193},
        {"vtable slots of IVantrelFPrt10", static_cast<size_t>(VtableSlots(Plain)), 208},
        {"members of IVantrelFPrtX10", ChainMembers(Control).size(), 195},
        {"vtable slots of IVantrelFPrtX10", static_cast<size_t>(VtableSlots(Control)), 213},
        {"dual interfaces", Interfaces.size(), 20},
        {"events", Events.size(), 5},
        {"enumerations", Enumerations().size(), 22},
        {"enumeration values", Values, 415},
    };
    bool Held = true;
    // Goes on after a mismatch, so that one run reports each wrong figure. One member too many
    // would print "194 members of IVantrelFPrt10, where the contract has 193".
    for (const auto& F : Figures) {
        if (F.Actual == F.Expected) continue;
        std::fprintf(stderr, "vant_tlbwriter: %zu %s, where the contract has %zu\n", F.Actual, F.What, F.Expected);
        Held = false;
    }
    return Held;
}

// Returns the exit code: 0 once the file has been read back and agrees with the table, 1
// otherwise. Counts and code page are checked before TWriter is created, so a refusal there leaves
// an existing file untouched.
int Run(const char* File)
{
    if (!HoldsTheCounts()) return 1;
    if (GetACP() != 1251) {
        std::fprintf(stderr,
                     "vant_tlbwriter: the ANSI code page is %u; run under LC_ALL=ru_RU.UTF-8 (1251), or "
                     "every Russian letter is stored as '?'\n",
                     GetACP());
        return 1;
    }
    wchar_t Path[MAX_PATH];
    const std::wstring Given(File, File + strlen(File));
    if (!GetFullPathNameW(Given.c_str(), MAX_PATH, Path, nullptr)) return 1;
    try {
        // The writer is a temporary and is destroyed at the end of this statement, which releases
        // the library being created before the file is opened for reading.
        TWriter(Path).Write();
        ComPtr<ITypeLib> Written;
        // REGKIND_NONE loads the library without registering it on the build machine.
        Check(LoadTypeLibEx(Path, REGKIND_NONE, &Written), "LoadTypeLibEx");
        const std::string Difference = FirstDifference(ExpectedDump(), DumpTypeLib(Written.Get()));
        if (!Difference.empty()) {
            // The loaded library is released first, since the file could still be in use and the
            // deletion fail.
            Written.Reset();
            DeleteFileW(Path);
            std::fprintf(stderr, "vant_tlbwriter: the written library differs from the member table at %s\n",
                         Difference.c_str());
            return 1;
        }
    } catch (const std::exception& E) {
        // Written belongs to the try block and is already released here, so no Reset is needed
        // before the deletion.
        DeleteFileW(Path);
        std::fprintf(stderr, "vant_tlbwriter: %s\n", E.what());
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace Vant::Com

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vant_tlbwriter FILE.tlb\n");
        // Code 2 marks a wrong command line, apart from the 1 that Run returns for a failed write
        // or comparison.
        return 2;
    }
    return Vant::Com::Run(argv[1]);
}
