// The reference for client programmers in docs/: every class, interface,
// member, event and enumeration of the library. It is made from the member
// table and a test holds the committed file to it, so it cannot drift.

#include <cctype>

#include "Generators.h"
#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

std::string U8(std::u16string_view Text) { return TextToUtf8(Text); }

std::string Code(std::string_view Name) { return "`" + std::string(Name) + "`"; }

// Compares against the five plain types and takes whatever is left for an enumeration. Such a type
// becomes a link built from its Idl name: an Idl of `TMode` would give [`TMode`](#tmode). The link
// works only if ReferenceText prints a "### " heading with the same name, which it does for each
// entry of Enumerations().
std::string TypeName(TType Type)
{
    if (Type == I4) return "`long` (I4)";
    if (Type == Bool) return "`VARIANT_BOOL` (BOOL)";
    if (Type == Str) return "`BSTR`";
    if (Type == Cy) return "`CURRENCY` (CY)";
    if (Type == Date) return "`DATE`";
    // An enumeration, linked to its section (headings' anchors are in lower case).
    std::string Anchor(Type.Idl);
    // The cast to unsigned char comes first because std::tolower is undefined for a negative char.
    for (char& C : Anchor) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    return "[`" + std::string(Type.Idl) + "`](#" + Anchor + ")";
}

std::string Kind(const TMember& M)
{
    switch (M.Kind) {
    case TKind::Method:
        return "method";
    case TKind::Get:
        return "property, read-only";
    case TKind::GetPut:
        return "property, read-write";
    }
    return "";
}

// Gives one table cell in the form `Name`: type, with ", " before each parameter but the first. A
// member without parameters gives an empty cell. The result is not listed here, as it has a column
// of its own.
std::string Parameters(const TMember& M)
{
    std::string Result;
    for (const TParam& P : M.Params()) Result += (Result.empty() ? "" : ", ") + Code(P.Name) + ": " + TypeName(P.Type);
    return Result;
}

std::string Result(const TMember& M)
{
    if (!M.HasResult()) return "";
    // A method's result is a named last parameter, so its name is shown. For a property the
    // member's name already says what is returned, and the type alone is enough.
    return M.Kind == TKind::Method ? Code(M.Result.Name) + ": " + TypeName(M.Result.Type) : TypeName(M.Result.Type);
}

// The two negative DISPIDs are standard ones from OLE, so they carry their symbolic names; other
// ids are printed as bare numbers.
std::string DispIdText(int32_t DispId)
{
    if (DispId == -514) return "-514 (DISPID_ENABLED)";
    if (DispId == -552) return "-552 (DISPID_ABOUTBOX)";
    return std::to_string(DispId);
}

// Decisions a client relies on that a member's help string cannot carry,
// printed after the table of the interface that adds the member.
struct TMemberNote {
    // Member must equal the name in the member table exactly. A note whose name matches no row is
    // left out of the reference without any error.
    std::string_view Member, Text;
};
constexpr TMemberNote MemberNotes[] = {
    {"DaysRemain", "`RewritesRemain` and `DaysRemain` read -1 from the object's creation until `QueryResourceInfo` "
                   "reads them, and again after `Close`: -1 is unknown, where 0 would read as none left. Every other "
                   "result starts at 0 or empty."},
};

// Appends one section. The slot and member counts in its heading cover the whole chain, inherited
// members included, while the table below lists only what this version adds, so the two figures
// normally differ.
void Interface(std::string& Out, const TInterface& I)
{
    Out += "### " + std::string(I.Name) + "\n\n";
    Out += "Version " + std::to_string(I.Version) + ", IID `{" + std::string(I.Iid) + "}`, derives from " +
           Code(BaseName(I)) + ", " + std::to_string(VtableSlots(I)) + " vtable slots and " +
           std::to_string(ChainMembers(I).size()) + " members with those it inherits.";
    // The period is added here, so the help text in the table has to come without one.
    if (!I.Help.empty()) Out += " " + U8(I.Help) + ".";
    Out += "\n\n| DISPID | member | kind | parameters | result | description |\n|---|---|---|---|---|---|\n";
    std::string Notes;
    for (const TMember* M : ChainMembers(I)) {
        // ChainMembers also returns the inherited members; comparing versions drops those, so a
        // member of version 3 is listed under version 3 alone. In the X chain a member marked
        // NotInChain has no DISPID to print and is skipped as well.
        if (M->Version != I.Version || (I.Chain == TChain::X && M->DispIdX == NotInChain)) continue;
        // The DISPID is looked up for the chain of this interface, as one member can have
        // different numbers in the two chains.
        Out += "| " + DispIdText(DispIdOn(*M, I.Chain)) + " | " + Code(M->Name) + " | " + Kind(*M) + " | " +
               Parameters(*M) + " | " + Result(*M) + " | " + U8(M->Help) + " |\n";
        // Notes are collected while the rows are written and appended after the loop, because a
        // paragraph between two rows would end the Markdown table.
        for (const TMemberNote& Note : MemberNotes)
            if (Note.Member == M->Name) Notes += "\n" + std::string(Note.Text) + "\n";
    }
    // Each note starts with a line break, which gives the blank line that closes the table.
    // Without notes, only the blank line before the next heading is added.
    Out += Notes + "\n";
}

}  // namespace

// Builds the whole text in memory, in the order classes, interfaces, events, enumerations. Nothing
// in it depends on the time or the machine, so an unchanged table gives the same text on each run.
std::string ReferenceText()
{
    std::string Out = "# VantFPrtX reference\n\n"
                      "Made from the member table by `vant_typegen docs`; a test holds this file to the table, so "
                      "edit the table, not this file.\n\n";
    Out += "Type library `" + std::string(Library.Name) + "` version " + std::to_string(Library.MajorVersion) + "." +
           std::to_string(Library.MinorVersion) + ", LIBID `{" + std::string(Library.Guid) + "}`: " + U8(Library.Help) +
           ". Every member returns an HRESULT; a result is the last parameter, marked as the return value. "
           "Enumerations travel as 4-byte integers, and a value the library does not name may come back "
           "(a newer model, a newer operation). Parameter names are part of the contract for clients that pass "
           "named arguments.\n\n";

    Out += "## Classes\n\n| class | CLSID | interfaces, in order | description |\n|---|---|---|---|\n";
    for (const TClass& C : Classes) {
        std::string List;
        // The label has four cases: an interface that is both default and source reads "(default
        // source)", one that is neither gets no label.
        for (const TImplemented& I : ImplementedBy(C))
            List += (List.empty() ? "" : ", ") + Code(I.Name) +
                    (I.Default && I.Source ? " (default source)"
                     : I.Default           ? " (default)"
                     : I.Source            ? " (source)"
                                           : "");
        Out += "| " + Code(C.Name) + " | `{" + std::string(C.Clsid) + "}` | " + List + " | " + U8(C.Help) + " |\n";
    }
    Out += "\nThe property page of the control is the class `{" + std::string(Library.PropertyPageClsid) + "}`.\n\n";

    // This paragraph is fixed text. The interface names in it do not follow the table, so a new
    // last version of either chain needs an edit here.
    Out += "## Interfaces\n\nThe automation object `VantrelFPrtCOM` answers the `IVantrelFPrt` chain and resolves "
           "names in `IVantrelFPrt10`; the control `VantrelFPrtX` answers both chains and resolves names in "
           "`IVantrelFPrtX10`, where the same member may have another DISPID. Each version lists only the members "
           "it adds.\n\n";
    for (const TInterface& I : Interfaces) Interface(Out, I);

    // The word "five" is fixed too, while the rows come from Events. HoldsTheCounts in the type
    // library writer holds Events to five entries.
    Out += "## Events\n\n`" + std::string(Library.DispatchEvents.Name) + "` (dispinterface, the default source, `{" +
           std::string(Library.DispatchEvents.Guid) + "}`) and `" + std::string(Library.DirectEvents.Name) +
           "` (vtable interface, `{" + std::string(Library.DirectEvents.Guid) +
           "}`) carry the same five events, without parameters.\n\n"
           "| DISPID | event | description |\n|---|---|---|\n";
    for (const TEvent& E : Events)
        Out += "| " + std::to_string(E.DispId) + " | " + Code(E.Name) + " | " + U8(E.Help) + " |\n";

    Out += "\n## Enumerations\n\n";
    // These headings are the targets of the links that TypeName makes, so they must consist of the
    // plain enumeration name.
    for (const TEnum& E : Enumerations()) {
        Out +=
            "### " + std::string(E.Name) + "\n\n" + U8(E.Help) + ".\n\n| value | name | description |\n|---|---|---|\n";
        for (const TEnumValue& V : E.Values)
            Out += "| " + std::to_string(V.Value) + " | " + Code(V.Name) + " | " + U8(V.Help) + " |\n";
        Out += "\n";
    }
    return Out;
}

}  // namespace Vant::Com
