// vant_ctrlgen FILE: writes the window control's forwarders, made from the
// member table. Every operation and read-only property of the driver's
// interface is one line that passes its arguments unchanged to the driver
// object and returns its result unchanged; the control's own members (Open,
// Close, TestConnection, Active, the Version write, and those only the
// control's chain has) are written by hand. The file is included in the
// class body of TVantrelFPrtCtrl.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

#include "TypeLibrary.h"

namespace {

using namespace Vant::Com;

// The driver's type of a parameter of the contract.
std::string CppType(TType Type)
{
    if (Type == Bool) return "bool";
    if (Type == Str) return "TTextView";
    if (Type == Cy) return "TMoney";
    if (Type == Date) return "TDateTime";
    return "int32_t";  // I4, and the enumerations as the integers they travel as
}

// The ten read-only properties whose driver accessor is Get<Name>.
constexpr std::string_view GetPrefixed[] = {"DocStatus", "CurrentOper", "EcrHour", "EcrMin",      "ReportHour",
                                            "ReportMin", "DayHour",     "DayMin",  "LastDocHour", "LastDocMin"};

// What the control does itself.
constexpr std::string_view OwnMethods[] = {"Open", "Close", "TestConnection"};

bool In(std::string_view Name, std::span<const std::string_view> List)
{
    return std::find(List.begin(), List.end(), Name) != List.end();
}

std::string Forwarders()
{
    std::string Out = "// Made by vant_ctrlgen from the member table: the control's forwarders to its\n"
                      "// driver object. Do not edit; change the table.\n";
    int MethodCount = 0, GetterCount = 0;
    for (const TMember& M : Members) {
        if (M.DispId == NotInChain) continue;  // only the control's chain has it
        const std::string Name(M.Name);
        switch (M.Kind) {
        case TKind::Method: {
            if (In(M.Name, OwnMethods)) break;
            std::string Params, Args;
            for (const TParam& P : M.Params()) {
                if (!Params.empty()) Params += ", ", Args += ", ";
                Params += CppType(P.Type) + " " + std::string(P.Name);
                Args += std::string(P.Name);
            }
            Out += "decltype(auto) " + Name + "(" + Params + ") { return FVantrelFPrt->" + Name + "(" + Args + "); }\n";
            ++MethodCount;
            break;
        }
        case TKind::Get: {
            const std::string Accessor = In(M.Name, GetPrefixed) ? "Get" + Name : Name;
            Out += "decltype(auto) " + Name + "() const { return std::as_const(*FVantrelFPrt)." + Accessor + "(); }\n";
            ++GetterCount;
            break;
        }
        case TKind::GetPut:
            if (M.Name == "Active") break;  // the control keeps its own
            Out += "decltype(auto) " + Name + "() const { return std::as_const(*FVantrelFPrt)." + Name + "(); }\n";
            if (M.Name == "Version") break;  // a write is the control's: accepted and ignored
            Out += "void Set" + Name + "(" + CppType(M.Result.Type) + " Value) { FVantrelFPrt->Set" + Name +
                   "(Value); }\n";
            break;
        }
    }
    // Every operation but the three the control overrides, and every
    // read-only property of the driver's interface.
    if (MethodCount != 115 || GetterCount != 67)
        throw std::logic_error("the member table gives " + std::to_string(MethodCount) + " forwarded operations and " +
                               std::to_string(GetterCount) + " read-only properties, not 115 and 67");
    return Out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vant_ctrlgen FILE\n");
        return 2;
    }
    try {
        std::ofstream Out(argv[1], std::ios::binary);
        Out << Forwarders();
        Out.close();
        if (!Out) {
            std::fprintf(stderr, "vant_ctrlgen: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& E) {
        std::fprintf(stderr, "vant_ctrlgen: %s\n", E.what());
        return 1;
    }
    return 0;
}
