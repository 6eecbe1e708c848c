/*
 * Turns a loaded type library into plain text and finds the first line where two such texts part.
 * DumpTypeLib prints the library's own line, then walks the type infos by index and hands each to
 * the printer for its kind; the printers append to one shared TOut, so the order of lines is the
 * order in the library. Descriptors and strings that oleaut32 allocates are mostly kept in small
 * holder classes that release them on scope exit. That matters because Check turns a failed
 * HRESULT into an ETypeLibError, which can leave a printer halfway through.
 */
#include "TypeLibDump.h"

#include <wrl/client.h>

#include <cstdio>
#include <vector>

namespace Vant::Com {

using Microsoft::WRL::ComPtr;

namespace {

// Eight hexadecimal digits with leading zeros: E_FAIL gives 0x80004005. With the prefix and the
// terminator that is 11 characters, which fit the buffer.
std::string HexCode(HRESULT Result)
{
    char Text[16];
    std::snprintf(Text, sizeof Text, "0x%08lX", static_cast<unsigned long>(Result));
    return Text;
}

// A BSTR that frees itself.
class TBstr {
public:
    TBstr() = default;
    TBstr(const TBstr&) = delete;
    TBstr& operator=(const TBstr&) = delete;
    ~TBstr() { SysFreeString(FValue); }
    // Lets a TBstr be passed directly as an out parameter. The old value is not freed here, so a
    // TBstr may be filled only once.
    BSTR* operator&() { return &FValue; }
    // A null BSTR reads as empty text. The view points into the BSTR and must not outlive this
    // object; callers that keep the text copy it into a TText. The cast relies on wchar_t being 16
    // bits wide on Windows.
    TTextView View() const
    {
        return FValue ? TTextView(reinterpret_cast<const char16_t*>(FValue), SysStringLen(FValue)) : TTextView{};
    }

private:
    BSTR FValue = nullptr;
};

// The attributes of a type, released with it.
class TAttr {
public:
    // If GetTypeAttr fails, Check throws from the constructor and the destructor does not run, so
    // ReleaseTypeAttr is never given a null pointer.
    explicit TAttr(ITypeInfo* Info) : FInfo(Info) { Check(Info->GetTypeAttr(&FAttr), "GetTypeAttr"); }
    TAttr(const TAttr&) = delete;
    TAttr& operator=(const TAttr&) = delete;
    ~TAttr() { FInfo->ReleaseTypeAttr(FAttr); }
    const TYPEATTR* operator->() const { return FAttr; }

private:
    // Held without a reference: the caller's type info must outlive this object.
    ITypeInfo* FInfo;
    TYPEATTR* FAttr = nullptr;
};

// Holds one function descriptor under the same terms as TAttr: released on scope exit, copying
// forbidden because a second release would follow, and Info not kept alive by it.
class TFuncDesc {
public:
    TFuncDesc(ITypeInfo* Info, UINT Index) : FInfo(Info) { Check(Info->GetFuncDesc(Index, &FDesc), "GetFuncDesc"); }
    TFuncDesc(const TFuncDesc&) = delete;
    TFuncDesc& operator=(const TFuncDesc&) = delete;
    ~TFuncDesc() { FInfo->ReleaseFuncDesc(FDesc); }
    const FUNCDESC* operator->() const { return FDesc; }

private:
    ITypeInfo* FInfo;
    FUNCDESC* FDesc = nullptr;
};

// The same holder for the descriptor of a variable, here an enumeration value. Pointers read from
// it, such as lpvarValue, are good only while it lives.
class TVarDesc {
public:
    TVarDesc(ITypeInfo* Info, UINT Index) : FInfo(Info) { Check(Info->GetVarDesc(Index, &FDesc), "GetVarDesc"); }
    TVarDesc(const TVarDesc&) = delete;
    TVarDesc& operator=(const TVarDesc&) = delete;
    ~TVarDesc() { FInfo->ReleaseVarDesc(FDesc); }
    const VARDESC* operator->() const { return FDesc; }

private:
    ITypeInfo* FInfo;
    VARDESC* FDesc = nullptr;
};

// Collects the dump as UTF-16, since help texts are not limited to ASCII.
class TOut {
public:
    // Widens byte by byte, which is right for ASCII only. Text that may hold other letters has to
    // come in through the TTextView overload.
    TOut& operator<<(std::string_view Ascii)
    {
        FText.append(Ascii.begin(), Ascii.end());
        return *this;
    }
    TOut& operator<<(TTextView Text)
    {
        FText += Text;
        return *this;
    }
    TOut& operator<<(long long Value) { return *this << std::string_view(std::to_string(Value)); }
    // Moves the text out, so it is to be called once, after the last line is written.
    TText Take() { return std::move(FText); }

private:
    TText FText;
};

// StringFromGUID2 writes 38 characters, braces included, plus a terminator, so 40 are enough. They
// are all ASCII and can be narrowed one by one.
std::string GuidText(const GUID& Guid)
{
    wchar_t Text[40];
    StringFromGUID2(Guid, Text, 40);
    return std::string(Text, Text + wcslen(Text));
}

struct TDoc {
    TText Name;
    TText Help;
};

// Gives the name and help of a member, or of the type itself when Id is MEMBERID_NIL. The texts
// are copied because both BSTRs are freed on return.
TDoc Documentation(ITypeInfo* Info, MEMBERID Id)
{
    TBstr Name, Help;
    Check(Info->GetDocumentation(Id, &Name, &Help, nullptr, nullptr), "GetDocumentation");
    return {TText(Name.View()), TText(Help.View())};
}

// An HREFTYPE has meaning only within the type info that issued it, so Info must be the one Ref
// was read from.
TText RefName(ITypeInfo* Info, HREFTYPE Ref)
{
    ComPtr<ITypeInfo> Other;
    Check(Info->GetRefTypeInfo(Ref, &Other), "GetRefTypeInfo");
    return Documentation(Other.Get(), MEMBERID_NIL).Name;
}

// Follows pointers recursively: VT_PTR to VT_BSTR gives "BSTR*". A user-defined type is printed by
// the name of the type it refers to. A type not listed here still yields a stable text, such as
// "vt17" for VT_UI1, and so shows up as a difference instead of stopping the dump.
TText TypeName(ITypeInfo* Info, const TYPEDESC& Type)
{
    switch (Type.vt) {
    case VT_I4:
        return u"long";
    case VT_BOOL:
        return u"VARIANT_BOOL";
    case VT_BSTR:
        return u"BSTR";
    case VT_CY:
        return u"CURRENCY";
    case VT_DATE:
        return u"DATE";
    case VT_HRESULT:
        return u"HRESULT";
    case VT_VOID:
        return u"void";
    case VT_PTR:
        return TypeName(Info, *Type.lptdesc) + u"*";
    case VT_USERDEFINED:
        return RefName(Info, Type.hreftype);
    default:
        return u"vt" + IntToText(Type.vt);
    }
}

// The order of the names is that of the array, whichever bits are set: a dual, oleautomation
// interface gives "dual,oleautomation". A flag that is not in the array is not printed, so a
// comparison of dumps cannot notice it.
std::string FlagList(WORD Flags)
{
    static constexpr std::pair<WORD, const char*> Names[] = {
        {TYPEFLAG_FCANCREATE, "creatable"},         {TYPEFLAG_FCONTROL, "control"},
        {TYPEFLAG_FAGGREGATABLE, "aggregatable"},   {TYPEFLAG_FDUAL, "dual"},
        {TYPEFLAG_FOLEAUTOMATION, "oleautomation"}, {TYPEFLAG_FHIDDEN, "hidden"},
        {TYPEFLAG_FNONEXTENSIBLE, "nonextensible"},
    };
    std::string Result;
    for (const auto& [Flag, Name] : Names)
        if (Flags & Flag) Result += (Result.empty() ? "" : ",") + std::string(Name);
    return Result;
}

// A result parameter gives "[out,retval]", a plain input "[in]", and no flags at all "[]".
std::string ParamFlags(USHORT Flags)
{
    std::string Result;
    if (Flags & PARAMFLAG_FIN) Result += "in";
    if (Flags & PARAMFLAG_FOUT) Result += Result.empty() ? "out" : ",out";
    if (Flags & PARAMFLAG_FRETVAL) Result += Result.empty() ? "retval" : ",retval";
    return "[" + Result + "]";
}

// The numbers oleaut32 gives the methods a dispinterface inherits from IUnknown and IDispatch.
bool IsInheritedId(MEMBERID Id) { return (static_cast<DWORD>(Id) & 0xFFFE0000u) == 0x60000000u; }

const char* KindName(INVOKEKIND Kind)
{
    switch (Kind) {
    case INVOKE_PROPERTYGET:
        return "propget";
    case INVOKE_PROPERTYPUT:
        return "propput";
    case INVOKE_PROPERTYPUTREF:
        return "propputref";
    default:
        return "func";
    }
}

// Prints one function on one line. WithSlot is false for a dispinterface, whose functions are
// called by DISPID and not through a vtable slot.
void Function(TOut& Out, ITypeInfo* Info, UINT Index, bool WithSlot)
{
    const TFuncDesc F(Info, Index);
    // One entry for the function's own name and one for each parameter. GetNames may fill fewer;
    // Count tells how many are valid.
    std::vector<BSTR> Names(F->cParams + 1);
    UINT Count = 0;
    Check(Info->GetNames(F->memid, Names.data(), static_cast<UINT>(Names.size()), &Count), "GetNames");
    std::vector<TText> NameTexts;
    for (UINT I = 0; I < Count; ++I) {
        // GetNames passes ownership of the BSTRs to the caller, so each is copied and then freed.
        NameTexts.emplace_back(reinterpret_cast<const char16_t*>(Names[I]), SysStringLen(Names[I]));
        SysFreeString(Names[I]);
    }
    const TDoc Doc = Documentation(Info, F->memid);

    Out << "  ";
    // oVft is an offset in bytes. Dividing by the pointer size gives the same slot number for
    // either bitness: 28 / 4 and 56 / 8 are both slot 7.
    if (WithSlot) Out << "slot=" << static_cast<long long>(F->oVft / sizeof(void*)) << " ";
    Out << "id=" << static_cast<long long>(F->memid) << " " << KindName(F->invkind)
        << ((F->wFuncFlags & FUNCFLAG_FNONBROWSABLE) ? " nonbrowsable" : "") << " "
        << TTextView(TypeName(Info, F->elemdescFunc.tdesc)) << " " << TTextView(Doc.Name) << "(";
    // A put shares its DISPID with the get, whose names the library reports: the put's parameter has none.
    const bool Named = F->invkind != INVOKE_PROPERTYPUT;
    for (SHORT P = 0; P < F->cParams; ++P) {
        const ELEMDESC& E = F->lprgelemdescParam[P];
        Out << (P ? ", " : "") << ParamFlags(E.paramdesc.wParamFlags) << " " << TTextView(TypeName(Info, E.tdesc));
        // Entry 0 is the function's name, so parameter P is found at P + 1. The bound covers
        // functions for which fewer names came back.
        if (Named && static_cast<UINT>(P + 1) < NameTexts.size()) Out << " " << TTextView(NameTexts[P + 1]);
    }
    Out << ") help=" << TTextView(Doc.Help) << "\n";
}

void Enumeration(TOut& Out, ITypeInfo* Info, const TYPEATTR& Attr, const TDoc& Doc)
{
    Out << "enum " << TTextView(Doc.Name) << " values=" << static_cast<long long>(Attr.cVars)
        << " help=" << TTextView(Doc.Help) << "\n";
    for (UINT I = 0; I < Attr.cVars; ++I) {
        const TVarDesc V(Info, I);
        VARIANT Value;
        VariantInit(&Value);
        // Value must be initialised first, since VariantChangeType clears its destination before
        // writing. The result is a VT_I4, which owns no memory, so no VariantClear follows.
        Check(VariantChangeType(&Value, V->lpvarValue, 0, VT_I4), "VariantChangeType");
        const TDoc Item = Documentation(Info, V->memid);
        Out << "  " << TTextView(Item.Name) << " = " << static_cast<long long>(V_I4(&Value))
            << " help=" << TTextView(Item.Help) << "\n";
    }
}

// Info must be the vtable half of a dual interface, because slots and base are read from it. Doc
// comes from the caller, which has already read it from the entry in the library.
void VtableInterface(TOut& Out, ITypeInfo* Info, const TDoc& Doc)
{
    const TAttr Attr(Info);
    HREFTYPE Base = 0;
    // Index 0 is the interface this one derives from.
    Check(Info->GetRefTypeOfImplType(0, &Base), "GetRefTypeOfImplType");
    Out << "interface " << TTextView(Doc.Name) << " " << GuidText(Attr->guid) << " flags=" << FlagList(Attr->wTypeFlags)
        << " base=" << TTextView(RefName(Info, Base)) << " funcs=" << static_cast<long long>(Attr->cFuncs)
        << " vtable=" << static_cast<long long>(Attr->cbSizeVft / sizeof(void*)) << " help=" << TTextView(Doc.Help)
        << "\n";
    for (UINT I = 0; I < Attr->cFuncs; ++I) Function(Out, Info, I, true);
}

void Coclass(TOut& Out, ITypeInfo* Info, const TYPEATTR& Attr, const TDoc& Doc)
{
    Out << "coclass " << TTextView(Doc.Name) << " " << GuidText(Attr.guid) << " flags=" << FlagList(Attr.wTypeFlags)
        << " help=" << TTextView(Doc.Help) << "\n";
    // The implemented interfaces are printed in stored order, so a changed order counts as a
    // difference as well.
    for (UINT I = 0; I < Attr.cImplTypes; ++I) {
        HREFTYPE Ref = 0;
        INT Flags = 0;
        Check(Info->GetRefTypeOfImplType(I, &Ref), "GetRefTypeOfImplType");
        Check(Info->GetImplTypeFlags(I, &Flags), "GetImplTypeFlags");
        const bool Default = Flags & IMPLTYPEFLAG_FDEFAULT, Source = Flags & IMPLTYPEFLAG_FSOURCE;
        Out << "  "
            << (Default && Source ? "[default,source] "
                : Default         ? "[default] "
                : Source          ? "[source] "
                                  : "")
            << TTextView(RefName(Info, Ref)) << "\n";
    }
}

}  // namespace

// The message reads, for example, "GetTypeAttr failed with 0x80004005".
ETypeLibError::ETypeLibError(const char* What, HRESULT Result)
    : std::runtime_error(std::string(What) + " failed with " + HexCode(Result))
{
}

void Check(HRESULT Result, const char* What)
{
    // FAILED looks at the severity bit alone, so success codes other than S_OK, such as S_FALSE,
    // pass.
    if (FAILED(Result)) throw ETypeLibError(What, Result);
}

TText DumpTypeLib(ITypeLib* Library)
{
    TOut Out;
    TLIBATTR* LibAttr = nullptr;
    Check(Library->GetLibAttr(&LibAttr), "GetLibAttr");
    // The structure is copied and released at once, so a later Check that throws cannot leave it
    // unreleased.
    const TLIBATTR Lib = *LibAttr;
    Library->ReleaseTLibAttr(LibAttr);
    TBstr Name, Help;
    // Index -1 asks for the documentation of the library itself, not of one of its types.
    Check(Library->GetDocumentation(-1, &Name, &Help, nullptr, nullptr), "GetDocumentation");
    Out << "library " << Name.View() << " " << GuidText(Lib.guid) << " " << static_cast<long long>(Lib.wMajorVerNum)
        << "." << static_cast<long long>(Lib.wMinorVerNum) << " lcid=" << static_cast<long long>(Lib.lcid)
        << " flags=" << ((Lib.wLibFlags & LIBFLAG_FCONTROL) ? "control" : "") << " help=" << Help.View() << "\n";

    for (UINT I = 0; I < Library->GetTypeInfoCount(); ++I) {
        ComPtr<ITypeInfo> Info;
        Check(Library->GetTypeInfo(I, &Info), "GetTypeInfo");
        const TAttr Attr(Info.Get());
        const TDoc Doc = Documentation(Info.Get(), MEMBERID_NIL);
        switch (Attr->typekind) {
        case TKIND_ENUM:
            Enumeration(Out, Info.Get(), *Attr.operator->(), Doc);
            break;
        case TKIND_INTERFACE:
            VtableInterface(Out, Info.Get(), Doc);
            break;
        case TKIND_DISPATCH:
            if (Attr->wTypeFlags & TYPEFLAG_FDUAL) {
                // A dual interface is listed by its dispatch half; its vtable half holds the slots.
                HREFTYPE Ref = 0;
                ComPtr<ITypeInfo> Vtable;
                // For a dual interface, index -1 stands for its other half, here the vtable one.
                Check(Info->GetRefTypeOfImplType(-1, &Ref), "GetRefTypeOfImplType");
                Check(Info->GetRefTypeInfo(Ref, &Vtable), "GetRefTypeInfo");
                VtableInterface(Out, Vtable.Get(), Doc);
            } else {
                // The library lists IDispatch's seven methods first, under the numbers it gives
                // inherited methods; the events follow.
                std::vector<UINT> Own;
                // The indexes kept are those of the full function list, because Function passes
                // them on to GetFuncDesc. Each temporary TFuncDesc is released as soon as its id
                // has been tested.
                for (UINT F = 0; F < Attr->cFuncs; ++F)
                    if (!IsInheritedId(TFuncDesc(Info.Get(), F)->memid)) Own.push_back(F);
                // With twelve functions, seven of them inherited, this prints funcs=5 inherited=7.
                Out << "dispinterface " << TTextView(Doc.Name) << " " << GuidText(Attr->guid)
                    << " flags=" << FlagList(Attr->wTypeFlags) << " funcs=" << static_cast<long long>(Own.size())
                    << " inherited=" << static_cast<long long>(Attr->cFuncs - Own.size())
                    << " help=" << TTextView(Doc.Help) << "\n";
                for (const UINT F : Own) Function(Out, Info.Get(), F, false);
            }
            break;
        case TKIND_COCLASS:
            Coclass(Out, Info.Get(), *Attr.operator->(), Doc);
            break;
        default:
            Out << "type " << TTextView(Doc.Name) << " kind=" << static_cast<long long>(Attr->typekind) << "\n";
        }
    }
    return Out.Take();
}

// One offset serves both texts: as long as all earlier lines were equal, the next line starts at
// the same place in each.
std::string FirstDifference(TTextView Expected, TTextView Actual)
{
    size_t Line = 1, From = 0;
    while (true) {
        const size_t EndE = Expected.find(u'\n', From), EndA = Actual.find(u'\n', From);
        const TTextView E = Expected.substr(From, EndE == TTextView::npos ? TTextView::npos : EndE - From);
        const TTextView A = Actual.substr(From, EndA == TTextView::npos ? TTextView::npos : EndA - From);
        if (E != A || EndE != EndA)
            return "line " + std::to_string(Line) + "\n  expected: " + TextToUtf8(E) + "\n  actual:   " + TextToUtf8(A);
        if (EndE == TTextView::npos) return {};
        From = EndE + 1;
        ++Line;
    }
}

}  // namespace Vant::Com
