#pragma once
// The texts made from the member table: the IDL that widl turns into the C++
// header and the IIDs, the members of the automation object, the reference for client programmers, and the dump
// that a type library written from the table must read back as.

#include <string>

#include "Text.h"

namespace Vant::Com {

// UTF-8; widl is given a copy in code page 1251.
std::string IdlText();

// The C++ members of the IVantrelFPrt chain over a target (Adapters.cpp).
std::string MembersText();
// The C++ members of both chains of the control, each member once (Adapters.cpp).
std::string ControlMembersText();

// Markdown, for docs/.
std::string ReferenceText();

// One line per library, type, member, value and implemented interface, in the
// order of the library (see TypeLibDump.h for the reader of a written library).
TText ExpectedDump();

}  // namespace Vant::Com
