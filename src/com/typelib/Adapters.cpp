// The members of the IVantrelFPrt chain as C++: one line each over a target
// object, by the adapter rules. A method calls the target's operation of the
// same name with the same arguments, its result (if any) going out through
// the last parameter; a property read calls the target's reader of the same
// name, or Get<Name> for those the driver computes; a property write calls
// Set<Name>. The object that instantiates the template gives Call and Fetch,
// which convert every argument and result and run the one frame.

#include <algorithm>
#include <stdexcept>

#include "Generators.h"
#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

// The properties the driver computes on each read, through its getters.
constexpr std::string_view ComputedReads[] = {"DocStatus", "CurrentOper", "EcrHour", "EcrMin",      "ReportHour",
                                              "ReportMin", "DayHour",     "DayMin",  "LastDocHour", "LastDocMin"};

// The C++ type of widl's header for a type of the IDL.
std::string CppType(TType Type)
{
    if (Type == I4) return "LONG";
    if (Type == Cy) return "CURRENCY";
    return std::string(Type.Idl);  // VARIANT_BOOL, BSTR, DATE and the enumerations keep their names
}

std::string Join(const std::vector<std::string>& Items)
{
    std::string Result;
    for (const std::string& I : Items) Result += (Result.empty() ? "" : ", ") + I;
    return Result;
}

// One entry over the target class Target: its operation of the same name,
// Operation when given.
std::string Line(const TMember& M, TInvoke Invoke, const std::string& Target = "TTarget",
                 std::string_view Operation = {})
{
    const std::string Name(M.Name);
    const std::string Own = Operation.empty() ? Name : std::string(Operation);
    std::vector<std::string> Params, Args;
    std::string Head, Body;
    switch (Invoke) {
    case TInvoke::Func:
        for (const TParam& P : M.Params()) {
            Params.push_back(CppType(P.Type) + " " + std::string(P.Name));
            Args.push_back(std::string(P.Name));
        }
        Args.insert(Args.begin(), "&" + Target + "::" + Own);
        if (M.HasResult()) {
            Params.push_back(CppType(M.Result.Type) + "* " + std::string(M.Result.Name));
            Args.insert(Args.begin(), std::string(M.Result.Name));
            Body = "Self().Fetch(" + Join(Args) + ")";
        } else {
            Body = "Self().Call(" + Join(Args) + ")";
        }
        Head = Name;
        break;
    case TInvoke::PropGet: {
        const bool Computed =
            std::find(std::begin(ComputedReads), std::end(ComputedReads), M.Name) != std::end(ComputedReads);
        Head = "get_" + Name;
        Params.push_back(CppType(M.Result.Type) + "* Value");
        Body = "Self().Fetch(Value, &" + Target + "::" + (Computed ? "Get" + Name : Name) + ")";
        break;
    }
    case TInvoke::PropPut:
        Head = "put_" + Name;
        Params.push_back(CppType(M.Result.Type) + " Value");
        Body = "Self().Call(&" + Target + "::Set" + Name + ", Value)";
        break;
    }
    return "    STDMETHODIMP " + Head + "(" + Join(Params) + ") override { return " + Body + "; }\n";
}

// The rows of the control that its window control answers, not the driver:
// the connection as the window control opens and mirrors it, its frame, lamp
// and Enabled, and the version it keeps nowhere.
constexpr std::string_view ControlRows[] = {"Open",       "Close",     "TestConnection", "Active",
                                            "BorderSize", "ShowState", "Enabled",        "Version"};

std::vector<TInvoke> InvokesOf(const TMember& M)
{
    switch (M.Kind) {
    case TKind::Method:
        return {TInvoke::Func};
    case TKind::Get:
        return {TInvoke::PropGet};
    case TKind::GetPut:
        break;
    }
    return {TInvoke::PropGet, TInvoke::PropPut};
}

}  // namespace

std::string ControlMembersText()
{
    std::string Out = "// The members of both chains of the control, IVantrelFPrtX to IVantrelFPrtX10 and\n"
                      "// IVantrelFPrt to IVantrelFPrt10, one line each: a member both chains declare is one\n"
                      "// operation. Made from the member table by vant_typegen: do not edit.\n"
                      "//\n"
                      "// TObject derives from TVantrelFPrtXMembers<TObject, TDriver, TControl> and gives\n"
                      "//   HRESULT Call(Operation, Args...)        the operation on the object that owns it\n"
                      "//   HRESULT Fetch(Out, Operation, Args...)  the operation's result stored in *Out\n"
                      "//   ShowAboutBox()                          the about box, shown modally\n"
                      "// Both convert every argument and result and run the one frame of a member.\n\n"
                      "#pragma once\n\n#include \"VantFPrtX_TLB.h\"\n\n"
                      "template <typename TObject, typename TDriver, typename TControl>\n"
                      "class TVantrelFPrtXMembers : public IVantrelFPrtX10, public IVantrelFPrt10 {\npublic:\n";
    size_t Count = 0;
    for (const TMember& M : Members) {
        if (M.DispId == NotInChain && M.DispIdX == NotInChain) continue;
        const bool OfControl =
            std::find(std::begin(ControlRows), std::end(ControlRows), M.Name) != std::end(ControlRows);
        for (const TInvoke Invoke : InvokesOf(M)) {
            if (M.Name == "AboutBox") {
                Out += Line(M, Invoke, "TObject", "ShowAboutBox");
            } else {
                Out += Line(M, Invoke, OfControl ? "TControl" : "TDriver");
            }
            ++Count;
        }
    }
    // The plain chain's 201 entries and the control's own seven.
    if (Count != 208) throw std::logic_error("the control's chains have " + std::to_string(Count) + " entries");
    Out += "\nprivate:\n    TObject& Self() { return static_cast<TObject&>(*this); }\n};\n";
    return Out;
}

std::string MembersText()
{
    std::string Out = "// The members of IVantrelFPrt to IVantrelFPrt10 over a target object, one line each.\n"
                      "// Made from the member table by vant_typegen: do not edit.\n"
                      "//\n"
                      "// TObject derives from TVantrelFPrtMembers<TObject, TTarget> and gives\n"
                      "//   HRESULT Call(Operation, Args...)        the operation of its target, no result\n"
                      "//   HRESULT Fetch(Out, Operation, Args...)  the operation's result stored in *Out\n"
                      "// Both convert every argument and result and run the one frame of a member.\n\n"
                      "#pragma once\n\n#include \"VantFPrtX_TLB.h\"\n\n"
                      "template <typename TObject, typename TTarget>\n"
                      "class TVantrelFPrtMembers : public IVantrelFPrt10 {\npublic:\n";
    size_t Count = 0;
    for (int Version = 1; Version <= 10; ++Version) {
        const TInterface& I = InterfaceOf(TChain::Plain, Version);
        Out += "    // " + std::string(I.Name) + "\n";
        for (const TFunction& F : OwnFunctions(I)) {
            Out += Line(*F.Member, F.Invoke);
            ++Count;
        }
    }
    // The contract's figure: 201 slots after IDispatch's seven.
    if (Count != 201) throw std::logic_error("the IVantrelFPrt chain has " + std::to_string(Count) + " entries");
    Out += "\nprivate:\n    TObject& Self() { return static_cast<TObject&>(*this); }\n};\n";
    return Out;
}

}  // namespace Vant::Com
