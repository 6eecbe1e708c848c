// The reference for client programmers in docs/: every class, interface,
// member, event and enumeration of the library. It is made from the member
// table and a test holds the committed file to it, so it cannot drift.

#include <cctype>

#include "MessageTable.h"

#include "Generators.h"
#include "TypeLibrary.h"

namespace Vant::Com {

namespace {

std::string U8(std::u16string_view Text) { return TextToUtf8(Text); }

std::string Code(std::string_view Name) { return "`" + std::string(Name) + "`"; }

std::string TypeName(TType Type)
{
    if (Type == I4) return "`long` (I4)";
    if (Type == Bool) return "`VARIANT_BOOL` (BOOL)";
    if (Type == Str) return "`BSTR`";
    if (Type == Cy) return "`CURRENCY` (CY)";
    if (Type == Date) return "`DATE`";
    // An enumeration, linked to its section (headings' anchors are in lower case).
    std::string Anchor(Type.Idl);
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

std::string Parameters(const TMember& M)
{
    std::string Result;
    for (const TParam& P : M.Params()) Result += (Result.empty() ? "" : ", ") + Code(P.Name) + ": " + TypeName(P.Type);
    return Result;
}

std::string Result(const TMember& M)
{
    if (!M.HasResult()) return "";
    return M.Kind == TKind::Method ? Code(M.Result.Name) + ": " + TypeName(M.Result.Type) : TypeName(M.Result.Type);
}

std::string DispIdText(int32_t DispId)
{
    if (DispId == -514) return "-514 (DISPID_ENABLED)";
    if (DispId == -552) return "-552 (DISPID_ABOUTBOX)";
    return std::to_string(DispId);
}

// A message as ErrMessage gives it, its line break written as \r\n.
std::string Quoted(TTextView Message)
{
    std::string Text = U8(Message);
    for (size_t At = Text.find("\r\n"); At != std::string::npos; At = Text.find("\r\n", At + 4))
        Text.replace(At, 2, "\\r\\n");
    return "\"" + Text + "\"";
}

// The name of a value of one of the library's enumerations, linked to it.
std::string ValueName(std::string_view Enum, int32_t Value)
{
    std::string Anchor(Enum);
    for (char& C : Anchor) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
    for (const TEnum& E : Enumerations())
        if (E.Name == Enum)
            for (const TEnumValue& V : E.Values)
                if (V.Value == Value) return std::to_string(Value) + " ([`" + V.Name + "`](#" + Anchor + "))";
    return std::to_string(Value);
}

std::string NoteText(const TNote& Note)
{
    std::string Text(Note.Text);
    if (!Note.Error) return Text;
    const EVantError Error = Note.Error();
    Text += " `ErrCode` " + ValueName("TxVantErrorCode", Error.Code());
    if (Error.Code() == VANT_ERR_INVALID_ARG)
        Text += ", `ErrCodeEx` " + ValueName("TxVantInvalidArgCode", Error.CodeEx());
    return Text + ", " + Quoted(Error.Message()) + ".";
}

// What the listed members do beyond the device's refusals, under their table.
void Notes(std::string& Out, const std::vector<const TMember*>& Listed)
{
    std::string List;
    for (const TMember* M : Listed)
        for (const TNote& N : M->Notes) List += "- " + Code(M->Name) + ": " + NoteText(N) + "\n";
    if (!List.empty())
        Out += "What the library adds to these members, beyond the device's own refusals:\n\n" + List + "\n";
}

// The texts the library returns apart from the members' own refusals and the
// device's errors, and when.
struct TOtherText {
    TMsg Id;
    std::string_view When;
};

constexpr TOtherText OtherTexts[] = {
    {TMsg::IntOverflow, "An integer overflow in an operation's arithmetic, or a number too long for the device's "
                        "field, refused before it could go out cut short: `ErrCode` 999."},
    {TMsg::NotAnInteger, "`QueryParameterInt` of parameter 36 on a device whose firmware version has no digit as its "
                         "twelfth character, which stands in %1: `ErrCode` 999."},
    {TMsg::SettingsBadLine, "The control's saved settings, loaded by a container (`Load` of IPersistStreamInit, "
                            "IPersistPropertyBag or IPersistStorage), hold a line that is not Name=Value; the line's "
                            "number follows. The load fails with E_UNEXPECTED and this description, and nothing of "
                            "the settings applies."},
    {TMsg::SettingsLineNumber, "What follows the text above, %1 the line's number."},
    {TMsg::UnknownSetting, "The saved settings name a setting the control does not have; its name follows. The load "
                           "fails as above."},
    {TMsg::BadSettingValue, "A saved setting holds a value the setting cannot take; its name follows. The load fails "
                            "as above."},
    {TMsg::SettingsPasswordTooLong, "A control asked to save its settings with a password longer than 255 "
                                    "characters (255 stands in %1), or saved settings that hold one: the save or the "
                                    "load fails with E_UNEXPECTED and this description, and nothing changes."},
};

void OtherTextsSection(std::string& Out)
{
    Out += "## Other texts the library returns\n\nBesides the messages of the codes below (`TxVantErrorCode`, "
           "`TxVantInvalidArgCode`, `TxVantBadResponseCode` and the device's `TxVantEcrErrCode`):\n\n"
           "| text | when |\n|---|---|\n";
    for (const TOtherText& T : OtherTexts)
        Out += "| " + Quoted(Vant::MessageText(T.Id)) + " | " + std::string(T.When) + " |\n";
    Out += "\n";
}

void Interface(std::string& Out, const TInterface& I)
{
    Out += "### " + std::string(I.Name) + "\n\n";
    Out += "Version " + std::to_string(I.Version) + ", IID `{" + std::string(I.Iid) + "}`, derives from " +
           Code(BaseName(I)) + ", " + std::to_string(VtableSlots(I)) + " vtable slots and " +
           std::to_string(ChainMembers(I).size()) + " members with those it inherits.";
    if (!I.Help.empty()) Out += " " + U8(I.Help) + ".";
    Out += "\n\n| DISPID | member | kind | parameters | result | description |\n|---|---|---|---|---|---|\n";
    std::vector<const TMember*> Listed;
    for (const TMember* M : ChainMembers(I)) {
        if (M->Version != I.Version || (I.Chain == TChain::X && M->DispIdX == NotInChain)) continue;
        Listed.push_back(M);
        Out += "| " + DispIdText(DispIdOn(*M, I.Chain)) + " | " + Code(M->Name) + " | " + Kind(*M) + " | " +
               Parameters(*M) + " | " + Result(*M) + " | " + U8(M->Help) + " |\n";
    }
    Out += "\n";
    Notes(Out, Listed);
}

}  // namespace

std::string ReferenceText()
{
    std::string Out = "# VantFPrtX reference\n\n"
                      "Made from the member table by `vant_typegen docs`; a test holds this file to the table, so "
                      "edit the table, not this file. How a program gets these definitions, which thread calls, how a "
                      "failure reads and what to do after a close of unknown outcome: [guide.md](guide.md).\n\n";
    Out += "Type library `" + std::string(Library.Name) + "` version " + std::to_string(Library.MajorVersion) + "." +
           std::to_string(Library.MinorVersion) + ", LIBID `{" + std::string(Library.Guid) + "}`: " + U8(Library.Help) +
           ". Every member returns an HRESULT; a result is the last parameter, marked as the return value. "
           "Enumerations travel as 4-byte integers, and a value the library does not name may come back "
           "(a newer model, a newer operation). Parameter names are part of the contract for clients that pass "
           "named arguments.\n\n";

    Out += "## Classes\n\n| class | CLSID | interfaces, in order | description |\n|---|---|---|---|\n";
    for (const TClass& C : Classes) {
        std::string List;
        for (const TImplemented& I : ImplementedBy(C))
            List += (List.empty() ? "" : ", ") + Code(I.Name) +
                    (I.Default && I.Source ? " (default source)"
                     : I.Default           ? " (default)"
                     : I.Source            ? " (source)"
                                           : "");
        Out += "| " + Code(C.Name) + " | `{" + std::string(C.Clsid) + "}` | " + List + " | " + U8(C.Help) + " |\n";
    }
    Out += "\nThe property page of the control is the class `{" + std::string(Library.PropertyPageClsid) + "}`.\n\n";

    Out += "## Interfaces\n\nThe automation object `VantrelFPrtCOM` answers the `IVantrelFPrt` chain and resolves "
           "names in `IVantrelFPrt10`; the control `VantrelFPrtX` answers both chains and resolves names in "
           "`IVantrelFPrtX10`, where the same member may have another DISPID. Each version lists only the members "
           "it adds.\n\n";
    for (const TInterface& I : Interfaces) Interface(Out, I);

    Out += "## Events\n\n`" + std::string(Library.DispatchEvents.Name) + "` (dispinterface, the default source, `{" +
           std::string(Library.DispatchEvents.Guid) + "}`) and `" + std::string(Library.DirectEvents.Name) +
           "` (vtable interface, `{" + std::string(Library.DirectEvents.Guid) +
           "}`) carry the same five events, without parameters.\n\n"
           "| DISPID | event | description |\n|---|---|---|\n";
    for (const TEvent& E : Events)
        Out += "| " + std::to_string(E.DispId) + " | " + Code(E.Name) + " | " + U8(E.Help) + " |\n";

    Out += "\n";
    OtherTextsSection(Out);
    Out += "## Enumerations\n\n";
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
