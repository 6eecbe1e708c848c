// The IDL of the library. widl makes the C++ header and the IIDs from it, and
// a library of its own that the tests hold against the one the writer makes.
// widl refuses help strings on enumeration values, so the IDL has none; the
// writer gives them.

#include "Generators.h"
#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

std::string Quoted(std::u16string_view Text)
{
    std::string Result = "\"";
    for (const char C : TextToUtf8(Text)) {
        if (C == '"' || C == '\\') Result += '\\';
        Result += C;
    }
    return Result + "\"";
}

std::string Attributes(std::initializer_list<std::string> Items)
{
    std::string Result;
    for (const std::string& I : Items) {
        if (I.empty()) continue;
        Result += (Result.empty() ? "[" : ", ") + I;
    }
    return Result + "]";
}

std::string HelpAttribute(std::u16string_view Help) { return Help.empty() ? "" : "helpstring(" + Quoted(Help) + ")"; }

std::string Parameter(const char* Direction, const TParam& P, bool Out)
{
    return std::string(Direction) + " " + std::string(P.Type.Idl) + (Out ? "* " : " ") + std::string(P.Name);
}

std::string Signature(const TFunction& F)
{
    const TMember& M = *F.Member;
    std::vector<std::string> Params;
    if (F.Invoke == TInvoke::PropPut) {
        Params.push_back(Parameter("[in]", M.Result, false));
    } else {
        for (const TParam& P : M.Params()) Params.push_back(Parameter("[in]", P, false));
        if (M.HasResult()) Params.push_back(Parameter("[out, retval]", M.Result, true));
    }
    std::string Result = "HRESULT " + std::string(M.Name) + "(";
    if (Params.empty()) Result += "void";
    for (size_t I = 0; I < Params.size(); ++I) Result += (I ? ", " : "") + Params[I];
    return Result + ");";
}

void Interface(std::string& Out, const TInterface& I)
{
    Out += "    " + Attributes({"uuid(" + std::string(I.Iid) + ")", HelpAttribute(I.Help), "dual", "oleautomation"}) +
           "\n";
    Out += "    interface " + std::string(I.Name) + " : " + std::string(BaseName(I)) + "\n    {\n";
    for (const TFunction& F : OwnFunctions(I)) {
        const char* Kind = F.Invoke == TInvoke::PropGet ? "propget" : F.Invoke == TInvoke::PropPut ? "propput" : "";
        Out += "        " +
               Attributes({"id(" + std::to_string(F.DispId) + ")", Kind, F.Nonbrowsable ? "nonbrowsable" : "",
                           HelpAttribute(F.Member->Help)}) +
               " " + Signature(F) + "\n";
    }
    Out += "    };\n\n";
}

void Enumeration(std::string& Out, const TEnum& E)
{
    Out += "    typedef " + Attributes({HelpAttribute(E.Help)}) + " enum " + std::string(E.Name) + " {\n";
    for (size_t I = 0; I < E.Values.size(); ++I)
        Out += "        " + E.Values[I].Name + " = " + std::to_string(E.Values[I].Value) +
               (I + 1 < E.Values.size() ? ",\n" : "\n");
    Out += "    } " + std::string(E.Name) + ";\n\n";
}

void EventInterfaces(std::string& Out)
{
    const TNamedGuid& D = Library.DispatchEvents;
    Out += "    " + Attributes({"uuid(" + std::string(D.Guid) + ")", HelpAttribute(D.Help)}) + "\n";
    Out += "    dispinterface " + std::string(D.Name) + "\n    {\n    properties:\n    methods:\n";
    for (const TEvent& E : Events)
        Out += "        " + Attributes({"id(" + std::to_string(E.DispId) + ")", HelpAttribute(E.Help)}) +
               (E.DispatchReturnsHresult ? " HRESULT " : " void ") + std::string(E.Name) + "(void);\n";
    Out += "    };\n\n";

    const TNamedGuid& V = Library.DirectEvents;
    Out += "    " + Attributes({"uuid(" + std::string(V.Guid) + ")", HelpAttribute(V.Help), "oleautomation"}) + "\n";
    Out += "    interface " + std::string(V.Name) + " : IUnknown\n    {\n";
    for (const TEvent& E : Events)
        Out += "        " + Attributes({"id(" + std::to_string(E.DispId) + ")", HelpAttribute(E.Help)}) + " HRESULT " +
               std::string(E.Name) + "(void);\n";
    Out += "    };\n\n";
}

void Coclass(std::string& Out, const TClass& C)
{
    Out += "    " +
           Attributes({"uuid(" + std::string(C.Clsid) + ")", HelpAttribute(C.Help), C.Control ? "control" : "",
                       C.Aggregatable ? "aggregatable" : ""}) +
           "\n";
    Out += "    coclass " + std::string(C.Name) + "\n    {\n";
    for (const TImplemented& I : ImplementedBy(C)) {
        const std::string Flags = I.Default && I.Source ? "[default, source] "
                                  : I.Default           ? "[default] "
                                  : I.Source            ? "[source] "
                                                        : "";
        const bool Dispatch = I.Name == Library.DispatchEvents.Name;
        Out += "        " + Flags + (Dispatch ? "dispinterface " : "interface ") + std::string(I.Name) + ";\n";
    }
    Out += "    };\n\n";
}

// "89821A97-ED44-4E4D-83DC-1A1F4B6E53E9" as the initialiser of a GUID.
std::string GuidInitialiser(std::string_view Guid)
{
    const auto Hex = [&](size_t At, size_t Length) { return "0x" + std::string(Guid.substr(At, Length)); };
    std::string Result =
        "{" + Hex(0, 8) + ", " + Hex(9, 4) + ", " + Hex(14, 4) + ", {" + Hex(19, 2) + ", " + Hex(21, 2);
    for (size_t At = 24; At < 36; At += 2) Result += ", " + Hex(At, 2);
    return Result + "}}";
}

std::string Hex(uint32_t Value)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string Result;
    do {
        Result.insert(Result.begin(), Digits[Value % 16]);
        Value /= 16;
    } while (Value);
    return "0x" + Result;
}

}  // namespace

std::string IdlText()
{
    std::string Out = "// VantFPrtX type library. Made from the member table by vant_typegen: do not edit.\n\n"
                      "import \"oaidl.idl\";\nimport \"ocidl.idl\";\n\n";
    // The property page is no class of the library, but its CLSID is one of the fixed ones.
    Out += "cpp_quote(\"#ifdef __cplusplus\")\n";
    Out += "cpp_quote(\"inline constexpr CLSID CLSID_VantrelFPrtXPage = " + GuidInitialiser(Library.PropertyPageClsid) +
           ";\")\n";
    Out += "cpp_quote(\"#endif\")\n\n";
    Out += Attributes(
               {"uuid(" + std::string(Library.Guid) + ")",
                "version(" + std::to_string(Library.MajorVersion) + "." + std::to_string(Library.MinorVersion) + ")",
                "lcid(" + Hex(Library.Lcid) + ")", "control", HelpAttribute(Library.Help)}) +
           "\n";
    Out += "library " + std::string(Library.Name) + "\n{\n    importlib(\"stdole2.tlb\");\n\n";
    for (const TEnum& E : Enumerations()) Enumeration(Out, E);
    for (const TInterface& I : Interfaces) Interface(Out, I);
    EventInterfaces(Out);
    for (const TClass& C : Classes) Coclass(Out, C);
    return Out + "};\n";
}

}  // namespace Vant::Com
