/*
 * Turns the driver's settings into Name=Value text and back, through one table that pairs each
 * name with a writer and a reader. A reader does not touch the driver: it checks the text and
 * returns a setter call to be made later. ReadSettings collects these calls for the whole stream,
 * then makes them between BeginLoading and EndLoading. A copy of the fields taken just before lets
 * a failure at that stage be undone.
 */
#include "Settings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <vector>

#include "Codecs.h"
#include "Exceptions.h"
#include "MessageTable.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

// The settings stream: one row for each published setting, written in the
// order of the rows, read in the order of the stream.

namespace Vant {

namespace {

// The setter call that applies one value read.
using TApply = std::function<void(TVantrelFPrt&)>;

// Both members are plain function pointers, so a row's lambdas must capture nothing. Read is given
// no driver because its result may still be discarded when a later line is bad.
struct TPublished {
    const char* Name;
    // The value's text; none when it is not written.
    std::optional<std::string> (*Write)(const TVantrelFPrt& Driver, IPlatform& Platform);
    // The setter call for the value's text; none when the text is no value of
    // the setting.
    std::optional<TApply> (*Read)(std::string_view Text, IPlatform& Platform);
};

// A Boolean setting with no default: always written.
constexpr int NoDefault = -1;

std::string HexText(const std::vector<uint8_t>& Bytes)
{
    std::string Text;
    for (uint8_t B : Bytes) {
        Text += HexNumbers[B >> 4];
        Text += HexNumbers[B & 0xF];
    }
    return Text;
}

std::optional<std::vector<uint8_t>> HexBytes(std::string_view Text)
{
    // An odd length is refused first, which keeps Text[i + 1] below in range. Empty text is valid
    // and gives no bytes.
    if (Text.size() % 2 != 0) return std::nullopt;
    std::vector<uint8_t> Bytes;
    for (size_t i = 0; i < Text.size(); i += 2) {
        const int High = HexDigitValue(uint8_t(Text[i])), Low = HexDigitValue(uint8_t(Text[i + 1]));
        if (High < 0 || Low < 0) return std::nullopt;
        Bytes.push_back(uint8_t(High * 16 + Low));
    }
    return Bytes;
}

// The result points at Text's own characters, so it must not outlive them.
TConstBytes TextBytes(std::string_view Text) { return {reinterpret_cast<const uint8_t*>(Text.data()), Text.size()}; }

// Get and Set are template arguments because the lambdas cannot capture them. ReadSettings calls
// no setter for an absent name, so leaving a value out stands for the default only in an object
// that still holds it.
template <auto Get, auto Set, int32_t Default>
constexpr TPublished IntSetting(const char* Name)
{
    return {Name,
            [](const TVantrelFPrt& Driver, IPlatform&) -> std::optional<std::string> {
                const int32_t Value = (Driver.*Get)();
                if (Value == Default) return std::nullopt;
                return std::to_string(Value);
            },
            [](std::string_view Text, IPlatform&) -> std::optional<TApply> {
                const auto Value = ParseSettingInt(Text);
                if (!Value) return std::nullopt;
                return [Value = *Value](TVantrelFPrt& Driver) { (Driver.*Set)(Value); };
            }};
}

template <auto Get, auto Set, int Default>
constexpr TPublished BoolSetting(const char* Name)
{
    return {Name,
            [](const TVantrelFPrt& Driver, IPlatform&) -> std::optional<std::string> {
                const bool Value = (Driver.*Get)();
                // NoDefault has to be tested first: bool(-1) is true, so without that test a True
                // would be left out of the stream.
                if (Default != NoDefault && Value == bool(Default)) return std::nullopt;
                return Value ? "True" : "False";
            },
            [](std::string_view Text, IPlatform&) -> std::optional<TApply> {
                const auto Value = ParseSettingBool(Text);
                if (!Value) return std::nullopt;
                return [Value = *Value](TVantrelFPrt& Driver) { (Driver.*Set)(Value); };
            }};
}

[[noreturn]] void RaisePasswordTooLong()
{
    throw EBaseError(FormatMessage(TMsg::SettingsPasswordTooLong, IntToText(int32_t(MaxStreamedPasswordLength))));
}

TApply PasswordSetter(TText Value)
{
    // Checked while the stream is still being parsed, so a long password stops the reading before
    // any setter runs. The length is that of the decoded text, not of its UTF-8 bytes: 255 passes,
    // 256 raises.
    if (Value.size() > MaxStreamedPasswordLength) RaisePasswordTooLong();
    return [Value = std::move(Value)](TVantrelFPrt& Driver) { Driver.SetPassword(Value); };
}

using D = TVantrelFPrt;

// A new setting also needs its field in SettingFields and its type in TSettingValues, or a failed
// reading will not restore it.
constexpr TPublished Published[] = {
    BoolSetting<&D::Active, &D::SetActive, false>("Active"),
    IntSetting<&D::PortNum, &D::SetPortNum, 1>("PortNum"),
    IntSetting<&D::BaudRate, &D::SetBaudRate, 9600>("BaudRate"),
    // The password in the clear, as older streams hold it: read, never written.
    {"Password", [](const TVantrelFPrt&, IPlatform&) -> std::optional<std::string> { return std::nullopt; },
     [](std::string_view Text, IPlatform&) -> std::optional<TApply> { return PasswordSetter(Utf8ToText(Text)); }},
    {"ProtectedPassword",
     [](const TVantrelFPrt& Driver, IPlatform& Platform) -> std::optional<std::string> {
         if (Driver.Password().size() > MaxStreamedPasswordLength) RaisePasswordTooLong();
         // Hexadecimal digits keep the protected bytes, which may have any value, free of the LF,
         // CR and NUL that a line cannot carry.
         return HexText(Platform.ProtectSecret(TextBytes(TextToUtf8(Driver.Password()))));
     },
     [](std::string_view Text, IPlatform& Platform) -> std::optional<TApply> {
         const auto Protected = HexBytes(Text);
         if (!Protected) return std::nullopt;
         const auto Clear = Platform.UnprotectSecret(*Protected);
         // Text that is not hexadecimal has already returned none and becomes BadSettingValue;
         // well-formed bytes that the platform cannot turn back get this separate type.
         if (!Clear) throw EPasswordNotUnprotected();
         return PasswordSetter(
             Utf8ToText(std::string_view(reinterpret_cast<const char*>(Clear->data()), Clear->size())));
     }},
    IntSetting<&D::InternalTimeout, &D::SetInternalTimeout, 1000>("InternalTimeout"),
    IntSetting<&D::ExternalTimeout, &D::SetExternalTimeout, 30000>("ExternalTimeout"),
    BoolSetting<&D::RetryOperation, &D::SetRetryOperation, false>("RetryOperation"),
    BoolSetting<&D::CancelException, &D::SetCancelException, NoDefault>("CancelException"),
    BoolSetting<&D::SpecialDecoding, &D::SetSpecialDecoding, NoDefault>("SpecialDecoding"),
};

[[noreturn]] void RaiseSettingError(TMsg Id, TTextView What)
{
    throw EBaseError(TText(MessageText(Id)) + u": " + TText(What));
}

}  // namespace

EPasswordNotUnprotected::EPasswordNotUnprotected() : EBaseError(TText(MessageText(TMsg::PasswordNotUnprotected))) {}

std::optional<int32_t> ParseSettingInt(std::string_view Text)
{
    int32_t Value = 0;
    const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    // from_chars stops at the first character it cannot use, so End catches "12a", and Error
    // catches "3000000000", which overflows int32_t. A leading minus is accepted; a plus or a
    // space is not.
    if (Text.empty() || Error != std::errc{} || End != Text.data() + Text.size()) return std::nullopt;
    return Value;
}

std::optional<bool> ParseSettingBool(std::string_view Text)
{
    if (Text == "True") return true;
    if (Text == "False") return false;
    return std::nullopt;
}

bool IsSettingValueText(std::string_view Text)
{
    // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
    return Text.find_first_of(std::string_view("\n\r\0", 3)) == Text.npos;
}

// The views refer to string literals, so they stay valid. Password is listed too, although it is
// never written.
std::vector<std::string_view> SettingNames()
{
    std::vector<std::string_view> Names;
    for (const auto& Setting : Published) Names.push_back(Setting.Name);
    return Names;
}

TSettings TVantrelFPrt::WriteSettings() const
{
    TSettings Stream;
    // A new object with only BaudRate changed to 19200 gives four lines: BaudRate,
    // ProtectedPassword, CancelException and SpecialDecoding.
    for (const auto& Setting : Published)
        if (const auto Value = Setting.Write(*this, FPlatform)) Stream += Setting.Name + ("=" + *Value) + "\n";
    return Stream;
}

// Returns a tuple of references, const when Self is const: KeepSettings copies out of it and
// PutBackSettings assigns through it. The order must match the types of TSettingValues.
template <class Self>
auto TVantrelFPrt::SettingFields(Self& Driver)
{
    return std::tie(Driver.FActive, Driver.FPortNum, Driver.FBaudRate, Driver.FPassword, Driver.FInternalTimeout,
                    Driver.FExternalTimeout, Driver.FLink.Exchange().FRetryOperation, Driver.FCancelException,
                    Driver.FSpecialDecoding);
}

TSettingValues TVantrelFPrt::KeepSettings() const { return SettingFields(*this); }

// Straight into the fields: nothing is sent and the last error stays the one
// that made the host put them back.
void TVantrelFPrt::PutBackSettings(const TSettingValues& Values) { SettingFields(*this) = Values; }

void TVantrelFPrt::ReadSettings(std::string_view Stream)
{
    // No command bracket surrounds this method, so this refusal and the parsing errors leave the
    // last error unchanged.
    if (GetConnected()) throw EVantConnOpened();

    // The whole stream is taken apart before anything is applied.
    std::vector<TApply> Values;
    int LineNumber = 0;
    while (!Stream.empty()) {
        const size_t End = Stream.find('\n');
        std::string_view Line = Stream.substr(0, End);
        // For "PortNum=3\nActive=True" End is 9: the line takes nine characters and ten are
        // removed. A last line without LF takes all that remains.
        Stream.remove_prefix(End == std::string_view::npos ? Stream.size() : End + 1);
        // Counted before empty lines are skipped, so the number reported matches the line's place
        // in the text.
        ++LineNumber;
        if (Line.ends_with('\r')) Line.remove_suffix(1);
        if (Line.empty()) continue;

        const size_t Equals = Line.find('=');
        // Only the line's number: a line without its '=' may be a password.
        if (Equals == std::string_view::npos)
            RaiseSettingError(TMsg::SettingsBadLine, FormatMessage(TMsg::SettingsLineNumber, IntToText(LineNumber)));
        const std::string_view Name = Line.substr(0, Equals), Text = Line.substr(Equals + 1);
        const auto Setting = std::find_if(std::begin(Published), std::end(Published),
                                          [&](const TPublished& S) { return Name == S.Name; });
        if (Setting == std::end(Published)) RaiseSettingError(TMsg::UnknownSetting, Utf8ToText(Name));
        // The text check comes before Read because the reader of Password would itself accept a CR
        // or NUL.
        auto Apply = IsSettingValueText(Text) ? Setting->Read(Text, FPlatform) : std::nullopt;
        if (!Apply) RaiseSettingError(TMsg::BadSettingValue, Utf8ToText(Name));
        // Repeated names are not refused: with PortNum=2 and then PortNum=3 both calls are made,
        // the later one last.
        Values.push_back(std::move(*Apply));
    }

    const TSettingValues Kept = KeepSettings();
    BeginLoading();
    try {
        for (const auto& Apply : Values) Apply(*this);
        // Inside the try because ending the loading may open the connection, and a failure there
        // must also restore the settings.
        EndLoading();
    } catch (...) {
        // A setter refused its value, or the connection asked for failed: the
        // loading ends unconnected, and the stream is not taken.
        PutBackSettings(Kept);
        // The qualified call bypasses this class's own Loaded, so no connection is attempted even
        // if the restored Active is true.
        TComponent::Loaded();
        throw;
    }
}

}  // namespace Vant
