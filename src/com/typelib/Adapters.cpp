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

std::string Line(const TFunction& F)
{
    const TMember& M = *F.Member;
    const std::string Name(M.Name);
    std::vector<std::string> Params, Args;
    std::string Head, Body;
    switch (F.Invoke) {
    case TInvoke::Func:
        for (const TParam& P : M.Params()) {
            Params.push_back(CppType(P.Type) + " " + std::string(P.Name));
            Args.push_back(std::string(P.Name));
        }
        Args.insert(Args.begin(), "&TTarget::" + Name);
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
        Body = "Self().Fetch(Value, &TTarget::" + (Computed ? "Get" + Name : Name) + ")";
        break;
    }
    case TInvoke::PropPut:
        Head = "put_" + Name;
        Params.push_back(CppType(M.Result.Type) + " Value");
        Body = "Self().Call(&TTarget::Set" + Name + ", Value)";
        break;
    }
    return "    STDMETHODIMP " + Head + "(" + Join(Params) + ") override { return " + Body + "; }\n";
}

}  // namespace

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
            Out += Line(F);
            ++Count;
        }
    }
    // The contract's figure: 201 slots after IDispatch's seven.
    if (Count != 201) throw std::logic_error("the IVantrelFPrt chain has " + std::to_string(Count) + " entries");
    Out += "\nprivate:\n    TObject& Self() { return static_cast<TObject&>(*this); }\n};\n";
    return Out;
}

}  // namespace Vant::Com
