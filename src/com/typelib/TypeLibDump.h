#pragma once
// The reader of a written type library: the same lines as ExpectedDump,
// printed from what oleaut32 reports, so that the two compare line by line.

#include <windows.h>

#include <oleauto.h>

#include <stdexcept>
#include <string>

#include "Text.h"

namespace Vant::Com {

// A failed call of oleaut32, with the call and its HRESULT.
class ETypeLibError : public std::runtime_error {
public:
    ETypeLibError(const char* What, HRESULT Result);
};

void Check(HRESULT Result, const char* What);

TText DumpTypeLib(ITypeLib* Library);

// The first line where two dumps differ, both sides, for a failure message; empty when they agree.
std::string FirstDifference(TTextView Expected, TTextView Actual);

}  // namespace Vant::Com
