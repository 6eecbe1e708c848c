#pragma once
// The few exceptions of the component framework that the driver meets and its
// command bracket tells apart: the root that carries a message, running out of
// memory, an operating-system call that failed with a system code, and integer
// overflow; and the two that the Win32 utilities raise, an index outside a list
// and a registry value of the wrong type. The driver's own errors derive from
// EBaseError (VantErrors.h).

#include <cstdint>
#include <exception>
#include <string>

#include "Text.h"

namespace Vant {

class EBaseError : public std::exception {
public:
    explicit EBaseError(TText AMessage);
    const TText& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    TText FMessage;
    std::string FWhat;  // UTF-8 copy, for diagnostics of the native tools
};

class EOutOfMemory : public EBaseError {
public:
    EOutOfMemory();
};

// An operating-system call failed. The message names the system's own text
// for the code, which only the platform layer can look up; the name of the
// call that failed goes with it for whoever reads the error in a debugger or
// a trace, and stays out of the message a user sees.
class ESystemError : public EBaseError {
public:
    ESystemError(int32_t AErrorCode, TTextView ASystemText, const char* ACall = "");
    int32_t ErrorCode() const noexcept { return FErrorCode; }
    const char* Call() const noexcept { return FCall; }

private:
    int32_t FErrorCode;
    const char* FCall;  // a string literal: the system call's name
};

class EIntOverflow : public EBaseError {
public:
    EIntOverflow();
};

// An index outside a list; the message gives the index.
class EListError : public EBaseError {
public:
    explicit EListError(int32_t Index);
};

// A registry value whose data is not of the type asked for; the message names
// the value.
class ERegistryError : public EBaseError {
public:
    explicit ERegistryError(TTextView ValueName);
};

}  // namespace Vant
