// The dump a library written from the table must read back as. The reader
// of a written library (TypeLibDump.cpp) prints the same lines from what
// oleaut32 reports, so the two compare line by line, help strings as UTF-16.

#include "Generators.h"
#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

// Collects the dump as UTF-16. The operators return the object, so a whole line is written as one
// chain.
class TDump {
public:
    TDump& operator<<(std::string_view Ascii)
    {
        // Each char is widened to one code unit by itself, which is right for ASCII only. Help
        // strings have Cyrillic letters and must come in through the UTF-16 overload.
        FText.append(Ascii.begin(), Ascii.end());
        return *this;
    }
    TDump& operator<<(std::u16string_view Text)
    {
        FText += Text;
        return *this;
    }
    TDump& operator<<(long long Value) { return *this << std::string_view(std::to_string(Value)); }
    // Moves the text out, so it is called once, after the last line.
    TText Take() { return std::move(FText); }

private:
    TText FText;
};

std::string Braced(std::string_view Guid) { return "{" + std::string(Guid) + "}"; }

// The parameter list as one string: the inputs in table order, then the result as a pointer marked
// [out,retval]. An empty list gives an empty string.
std::string Parameters(const TFunction& F)
{
    const TMember& M = *F.Member;
    // A property write has one input, of the property's own type, printed without a name. The
    // return comes first so that the result is not listed as [out,retval] too.
    if (F.Invoke == TInvoke::PropPut) return "[in] " + std::string(M.Result.Type.Idl);
    std::string Result;
    for (const TParam& P : M.Params())
        Result += (Result.empty() ? "" : ", ") + ("[in] " + std::string(P.Type.Idl) + " " + std::string(P.Name));
    if (M.HasResult())
        Result += (Result.empty() ? "" : ", ") +
                  ("[out,retval] " + std::string(M.Result.Type.Idl) + "* " + std::string(M.Result.Name));
    return Result;
}

const char* KindName(TInvoke Invoke)
{
    switch (Invoke) {
    case TInvoke::Func:
        return "func";
    case TInvoke::PropGet:
        return "propget";
    case TInvoke::PropPut:
        return "propput";
    }
    return "";
}

}  // namespace

// The sections follow the order of the library: enumerations, interfaces, the two event
// interfaces, classes. The comparison goes line by line, so a section or a line feed out of place
// shifts everything after it.
TText ExpectedDump()
{
    TDump D;
    D << "library " << Library.Name << " " << Braced(Library.Guid) << " " << Library.MajorVersion << "."
      << Library.MinorVersion << " lcid=" << Library.Lcid << " flags=control help=" << Library.Help << "\n";

    for (const TEnum& E : Enumerations()) {
        D << "enum " << E.Name << " values=" << static_cast<long long>(E.Values.size()) << " help=" << E.Help << "\n";
        for (const TEnumValue& V : E.Values) D << "  " << V.Name << " = " << V.Value << " help=" << V.Help << "\n";
    }

    // Only an interface's own functions are listed; the inherited ones show through the base name
    // and the vtable size.
    for (const TInterface& I : Interfaces) {
        const std::vector<TFunction> Functions = OwnFunctions(I);
        D << "interface " << I.Name << " " << Braced(I.Iid) << " flags=dual,oleautomation base=" << BaseName(I)
          << " funcs=" << static_cast<long long>(Functions.size()) << " vtable=" << VtableSlots(I) << " help=" << I.Help
          << "\n";
        for (const TFunction& F : Functions)
            D << "  slot=" << F.Slot << " id=" << F.DispId << " " << KindName(F.Invoke)
              << (F.Nonbrowsable ? " nonbrowsable" : "") << " HRESULT " << F.Member->Name << "(" << Parameters(F)
              << ") help=" << F.Member->Help << "\n";
    }

    constexpr int DispatchSlots = 7;  // IUnknown's and IDispatch's methods, listed before the events
    const TNamedGuid& Dispatch = Library.DispatchEvents;
    D << "dispinterface " << Dispatch.Name << " " << Braced(Dispatch.Guid)
      << " flags= funcs=" << static_cast<long long>(Events.size()) << " inherited=" << DispatchSlots
      << " help=" << Dispatch.Help << "\n";
    // The same events are listed twice. Here the return type depends on the event, while the
    // direct interface below returns HRESULT for each of them.
    for (const TEvent& E : Events)
        D << "  id=" << E.DispId << " func " << (E.DispatchReturnsHresult ? "HRESULT " : "void ") << E.Name
          << "() help=" << E.Help << "\n";

    const TNamedGuid& Direct = Library.DirectEvents;
    // The direct interface derives from IUnknown, so its first event takes slot 3, and n events
    // make a vtable of 3 + n slots.
    constexpr int UnknownSlots = 3;
    D << "interface " << Direct.Name << " " << Braced(Direct.Guid)
      << " flags=oleautomation base=IUnknown funcs=" << static_cast<long long>(Events.size())
      << " vtable=" << UnknownSlots + static_cast<long long>(Events.size()) << " help=" << Direct.Help << "\n";
    int Slot = UnknownSlots;
    for (const TEvent& E : Events)
        D << "  slot=" << Slot++ << " id=" << E.DispId << " func HRESULT " << E.Name << "() help=" << E.Help << "\n";

    for (const TClass& C : Classes) {
        D << "coclass " << C.Name << " " << Braced(C.Clsid) << " flags=creatable" << (C.Control ? ",control" : "")
          << (C.Aggregatable ? ",aggregatable" : "") << " help=" << C.Help << "\n";
        // Default together with source is tested first, otherwise such an interface would be
        // printed as merely default.
        for (const TImplemented& I : ImplementedBy(C))
            D << "  "
              << (I.Default && I.Source ? "[default,source] "
                  : I.Default           ? "[default] "
                  : I.Source            ? "[source] "
                                        : "")
              << I.Name << "\n";
    }
    return D.Take();
}

}  // namespace Vant::Com
