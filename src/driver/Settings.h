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
// Reading first takes the whole stream apart; a malformed line, an unknown
// name, a value that is no value of its setting, or a protected password that
// cannot be turned back is an EBaseError, and then nothing is applied. An
// unknown name is refused rather than skipped: it is a misspelling or a
// setting of another version, and a driver that quietly runs on without it
// drives the printer otherwise than its user asked. The values are then
// applied through their setters in the loading state, in the stream's order;
// a value a setter refuses raises the setter's own error and ends the loading
// without connecting. Once all are applied the loading ends, and Loaded opens
// the connection when Active was read True. Reading is refused with
// EVantConnOpened while connected. No message names the password.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vant {

// The text of a settings stream.
using TSettings = std::string;

// The names a stream may hold, in the order they are written.
std::vector<std::string_view> SettingNames();
// A value as the stream writes an integer or a Boolean (True, False); none
// when the text is no such value.
std::optional<int32_t> ParseSettingInt(std::string_view Text);
std::optional<bool> ParseSettingBool(std::string_view Text);

}  // namespace Vant
