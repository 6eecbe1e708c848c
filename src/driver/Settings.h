#pragma once
// The settings stream of a driver object: its published, writable settings,
// written by TVantrelFPrt::WriteSettings and read back by ReadSettings.
//
// The stream is UTF-8 text, one setting a line, each line Name=Value and
// ended by LF (a CR before the LF is dropped on reading, and empty lines are
// skipped). The value is everything after the first '='. Integers are
// decimal, Booleans True or False:
//
//     Active=True
//     PortNum=3
//     BaudRate=19200
//     ProtectedPassword=0123ABCD...
//     InternalTimeout=500
//     ExternalTimeout=60000
//     RetryOperation=True
//     CancelException=False
//     SpecialDecoding=False
//
// As a component stream does, a setting with a default is written only when
// it differs from it: Active False, PortNum 1, BaudRate 9600, InternalTimeout
// 1000, ExternalTimeout 30000, RetryOperation False. CancelException,
// SpecialDecoding and the password have no default and are always written.
//
// The link password is never written in the clear: ProtectedPassword holds,
// in hexadecimal digits, its UTF-8 bytes as the platform protects them for
// the current user on the current machine. An older stream with the password
// in the clear (Password=8536) is still read.
//
// The password is at most MaxStreamedPasswordLength characters, on writing
// as on reading: a longer one is refused with EBaseError when the settings
// are written (the setter itself still only stores it), so that everything
// written is read again.
//
// Reading first takes the whole stream apart; a malformed line, an unknown
// name, a value that is no value of its setting (a NUL or a CR inside a value
// among them: no value holds one, and a CR before the LF is the line's
// ending), or a protected password that cannot be turned back
// (EPasswordNotUnprotected) is an EBaseError, and then nothing is applied. An
// unknown name is refused rather than skipped: it is a misspelling or a
// setting of another version, and a driver that quietly runs on without it
// drives the printer otherwise than its user asked. The values are then
// applied through their setters in the loading state, in the stream's order;
// a value a setter refuses raises the setter's own error (the last error
// says so). Once all are applied the loading ends, and Loaded opens the
// connection when Active was read True. A reading that fails, by a refused
// value or by the connection it asked for, puts every setting back as it was
// before: a stream is taken whole or not at all. Reading is refused with
// EVantConnOpened while connected. No message names the password.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "Exceptions.h"
#include "Text.h"

namespace Vant {

// The text of a settings stream.
using TSettings = std::string;

// The names a stream may hold, in the order they are written.
std::vector<std::string_view> SettingNames();
// A value as the stream writes an integer or a Boolean (True, False); none
// when the text is no such value.
std::optional<int32_t> ParseSettingInt(std::string_view Text);
std::optional<bool> ParseSettingBool(std::string_view Text);
// Whether Text may stand as the value of a line: it holds no LF, CR or NUL.
// A host that builds a stream from values of its own checks each with this,
// so that no value can end its line and begin another setting's.
bool IsSettingValueText(std::string_view Text);

// The longest link password the settings carry: far more than the device's
// four characters, and short enough that its protected form keeps a stream
// small.
inline constexpr size_t MaxStreamedPasswordLength = 255;

// The protected password of a stream that this user on this machine cannot
// turn back: it was protected elsewhere, or it is damaged.
class EPasswordNotUnprotected : public EBaseError {
public:
    EPasswordNotUnprotected();
};

// Every published setting as it stands, kept by a host that puts them back
// when a loading of its own fails (TVantrelFPrt::KeepSettings).
using TSettingValues = std::tuple<bool, int32_t, int32_t, TText, int32_t, int32_t, bool, bool, bool>;

}  // namespace Vant
