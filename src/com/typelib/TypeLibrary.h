#pragma once
// The COM contract of VantFPrtX.ocx, written once: the library, its two
// classes, the two chains of dual interfaces with every member, the two event
// interfaces and the enumerations. The IDL, the type library, the reference in
// docs/ and the tests' expected dumps are all made from these tables; nothing
// else lists a member, a DISPID or a help string.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Text.h"
#include "VantErrors.h"

namespace Vant::Com {

// A type at the boundary, by its name in the IDL: an automation type or one of
// the library's enumerations (which travel as 4-byte integers).
struct TType {
    std::string_view Idl;
    constexpr bool operator==(const TType&) const = default;
};

inline constexpr TType I4{"long"}, Bool{"VARIANT_BOOL"}, Str{"BSTR"}, Cy{"CURRENCY"}, Date{"DATE"};
inline constexpr TType OperType{"TxVantOperType"}, PayType{"TxVantPayType"}, OperInfo{"TxVantOperInfo"},
    ItemType{"TxVantItemType"}, Protocol{"TxVantProtocol"}, EcrModel{"TxVantEcrModel"}, DocStatus{"TxVantDocStatus"},
    ConnState{"TxVantConnState"}, EKLState{"TxVantEKLState"};

struct TParam {
    std::string_view Name;
    TType Type;
};

enum class TKind : uint8_t { Method, Get, GetPut };

// What a member does beyond the device's own refusals and the checks every
// operation makes: a refusal of the library's own, with the error it raises,
// or what a value means before it has been read. The reference shows each
// beside its member, so a client learns it where it looks.
struct TNote {
    std::string_view Text;
    // The error of a refusal, built as the driver builds it; none for a value.
    Vant::EVantError (*Error)() = nullptr;
};

// A DISPID a member does not have: the member is not in that chain.
inline constexpr int32_t NotInChain = std::numeric_limits<int32_t>::min();

// One row of the member tables. A method's result is its last parameter,
// marked as the return value; a property's get returns `Value` and its put
// takes one unnamed parameter of the same type.
struct TMember {
    static constexpr size_t MaxParams = 14;

    uint8_t Version = 1;
    int32_t DispId = NotInChain;   // in the IVantrelFPrt chain
    int32_t DispIdX = NotInChain;  // as an own member of the IVantrelFPrtX chain
    std::string_view Name;
    TKind Kind = TKind::Method;
    std::array<TParam, MaxParams> ParamArray{};
    uint8_t ParamCount = 0;
    TParam Result{};
    std::u16string_view Help;
    std::span<const TNote> Notes{};

    constexpr std::span<const TParam> Params() const { return {ParamArray.data(), ParamCount}; }
    constexpr bool HasResult() const { return !Result.Name.empty(); }
};

// Every member, in vtable order within each version: the rows of version 1
// of both chains, the control's own rows of version 1, then versions 2 to 10.
extern const std::span<const TMember> Members;

enum class TChain : uint8_t { Plain, X };

struct TInterface {
    TChain Chain;
    uint8_t Version;
    std::string_view Name;
    std::string_view Iid;
    std::u16string_view Help;
};

// The twenty dual interfaces: the IVantrelFPrt chain by version, then the
// IVantrelFPrtX chain.
extern const std::span<const TInterface> Interfaces;

const TInterface& InterfaceOf(TChain Chain, int Version);
// IDispatch for IVantrelFPrt; IVantrelFPrt for IVantrelFPrtX; else the version before.
std::string_view BaseName(const TInterface& Interface);

// The DISPID a member has on the given chain.
constexpr int32_t DispIdOn(const TMember& Member, TChain Chain)
{
    return Chain == TChain::Plain ? Member.DispId : Member.DispIdX;
}

// Read-only properties are hidden from browsers, except those IVantrelFPrt3 adds.
constexpr bool IsNonbrowsable(const TMember& Member, TChain Chain)
{
    return Member.Kind == TKind::Get && !(Chain == TChain::Plain && Member.Version == 3);
}

enum class TInvoke : uint8_t { Func, PropGet, PropPut };

// One vtable entry of an interface: a method, or a property's get or put.
struct TFunction {
    const TMember* Member;
    TInvoke Invoke;
    int32_t DispId;
    int Slot;  // counted from IUnknown::QueryInterface, slot 0
    bool Nonbrowsable;
};

// The interface's own entries, in vtable order.
std::vector<TFunction> OwnFunctions(const TInterface& Interface);
// The whole vtable, IUnknown and IDispatch included.
int VtableSlots(const TInterface& Interface);
// The members reachable through the interface, its ancestors' included.
std::vector<const TMember*> ChainMembers(const TInterface& Interface);

struct TEvent {
    std::string_view Name;
    int32_t DispId;
    bool DispatchReturnsHresult;  // in IVantrelFPrtEvents; the vtable events all return HRESULT
    std::u16string_view Help;
};

// The five events, in the order of both event interfaces.
extern const std::span<const TEvent> Events;

struct TNamedGuid {
    std::string_view Name;
    std::string_view Guid;
    std::u16string_view Help;
};

struct TLibrary {
    std::string_view Name;
    std::string_view Guid;
    uint16_t MajorVersion;
    uint16_t MinorVersion;
    uint32_t Lcid;
    std::u16string_view Help;
    TNamedGuid DispatchEvents;  // IVantrelFPrtEvents
    TNamedGuid DirectEvents;    // _IVantrelFPrtEventsDirect
    std::string_view PropertyPageClsid;
};

extern const TLibrary Library;

struct TClass {
    std::string_view Name;
    std::string_view Clsid;
    TChain Chain;  // the chain of its default interface
    bool Control;
    bool Aggregatable;
    std::u16string_view Help;
};

// VantrelFPrtX, then VantrelFPrtCOM.
extern const std::span<const TClass> Classes;

// The interfaces a class lists, in order: the default interface, the two
// event sources, the older versions of its chain, and for the control the
// whole IVantrelFPrt chain from the newest.
struct TImplemented {
    std::string_view Name;
    bool Default;
    bool Source;
};
std::vector<TImplemented> ImplementedBy(const TClass& Class);

struct TEnumValue {
    std::string Name;
    int32_t Value;
    TText Help;
};

struct TEnum {
    std::string_view Name;
    std::u16string_view Help;
    std::vector<TEnumValue> Values;
};

// The 22 enumerations in the order of the library, every value with its help
// string. Those of the device errors, the refused arguments and the malformed
// answers take their texts from the driver's message table.
const std::vector<TEnum>& Enumerations();

}  // namespace Vant::Com
