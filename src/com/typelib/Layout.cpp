// What the rows imply: the interfaces each member belongs to, the vtable
// slots, and the interfaces each class lists.

#include <stdexcept>

#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

// IUnknown's three methods and IDispatch's four.
constexpr int DispatchSlots = 7;

bool IsOwnMember(const TMember& Member, const TInterface& Interface)
{
    return Member.Version == Interface.Version && DispIdOn(Member, Interface.Chain) != NotInChain;
}

const TInterface* BaseOf(const TInterface& Interface)
{
    if (Interface.Version > 1) return &InterfaceOf(Interface.Chain, Interface.Version - 1);
    if (Interface.Chain == TChain::X) return &InterfaceOf(TChain::Plain, 1);
    return nullptr;
}

}  // namespace

const TInterface& InterfaceOf(TChain Chain, int Version)
{
    for (const TInterface& I : Interfaces)
        if (I.Chain == Chain && I.Version == Version) return I;
    throw std::out_of_range("no interface of that version");
}

std::string_view BaseName(const TInterface& Interface)
{
    const TInterface* Base = BaseOf(Interface);
    return Base ? Base->Name : "IDispatch";
}

std::vector<TFunction> OwnFunctions(const TInterface& Interface)
{
    const TInterface* Base = BaseOf(Interface);
    int Slot = Base ? VtableSlots(*Base) : DispatchSlots;
    std::vector<TFunction> Result;
    for (const TMember& M : Members) {
        if (!IsOwnMember(M, Interface)) continue;
        const int32_t DispId = DispIdOn(M, Interface.Chain);
        const bool Hidden = IsNonbrowsable(M, Interface.Chain);
        switch (M.Kind) {
        case TKind::Method:
            Result.push_back({&M, TInvoke::Func, DispId, Slot++, Hidden});
            break;
        case TKind::Get:
            Result.push_back({&M, TInvoke::PropGet, DispId, Slot++, Hidden});
            break;
        case TKind::GetPut:
            Result.push_back({&M, TInvoke::PropGet, DispId, Slot++, Hidden});
            Result.push_back({&M, TInvoke::PropPut, DispId, Slot++, Hidden});
            break;
        }
    }
    return Result;
}

int VtableSlots(const TInterface& Interface)
{
    const TInterface* Base = BaseOf(Interface);
    return (Base ? VtableSlots(*Base) : DispatchSlots) + static_cast<int>(OwnFunctions(Interface).size());
}

std::vector<const TMember*> ChainMembers(const TInterface& Interface)
{
    std::vector<const TMember*> Result;
    if (const TInterface* Base = BaseOf(Interface)) Result = ChainMembers(*Base);
    for (const TMember& M : Members)
        if (IsOwnMember(M, Interface)) Result.push_back(&M);
    return Result;
}

std::vector<TImplemented> ImplementedBy(const TClass& Class)
{
    constexpr int Newest = 10;
    std::vector<TImplemented> Result{{InterfaceOf(Class.Chain, Newest).Name, true, false},
                                     {Library.DispatchEvents.Name, true, true},
                                     {Library.DirectEvents.Name, false, true}};
    for (int V = Newest - 1; V >= 1; --V) Result.push_back({InterfaceOf(Class.Chain, V).Name, false, false});
    if (Class.Chain == TChain::X)
        for (int V = Newest; V >= 1; --V) Result.push_back({InterfaceOf(TChain::Plain, V).Name, false, false});
    return Result;
}

}  // namespace Vant::Com
