#pragma once
// TKvVersionInfo: the version resource of a module file, as the about box and
// the property page show it: the fixed version information, the translations
// and their string values.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "DateTime.h"
#include "Text.h"

namespace Vant {

class TKvVersionInfo {
public:
    // Load(FileName).
    explicit TKvVersionInfo(const std::wstring& FileName = {});
    // The translation table points into the block: the object stays where it is made.
    TKvVersionInfo(const TKvVersionInfo&) = delete;
    TKvVersionInfo& operator=(const TKvVersionInfo&) = delete;

    // Reads the version resource of FileName, or of the module this code is
    // linked into when FileName is empty, in place of what the object held.
    // ESystemError, never with code 0, when the file has none, or its read,
    // its fixed information or its translation table fails; the object then
    // keeps what it held.
    void Load(const std::wstring& FileName);

    // Major and minor in the high half (major in its high 16 bits), release
    // and build in the low half.
    uint64_t GetFileVersion() const { return FFileVersion; }
    uint64_t GetProductVersion() const { return FProductVersion; }
    uint32_t GetFileFlagsMask() const { return FFileFlagsMask; }
    uint32_t GetFileFlags() const { return FFileFlags; }
    uint32_t GetFileOS() const { return FFileOS; }
    uint32_t GetFileType() const { return FFileType; }
    uint32_t GetFileSubtype() const { return FFileSubtype; }
    // The file date; a resource without one (the usual case) gives 1 January 1601.
    TDateTime GetFileDateTime() const { return FFileDateTime; }
    int32_t GetTranslatesCount() const { return FTranslatesCount; }

    // Translation Index, from 0: its language in the high 16 bits and its code
    // page in the low 16 (0x041904E3 for Russian in code page 1251).
    // EListError outside the table.
    uint32_t GetTranslates(int32_t Index) const;
    // The string value AName of the translation ATranslate (as GetTranslates
    // gives it); ESystemError when there is none.
    TText GetValue(uint32_t ATranslate, TTextView AName) const;

private:
    uint32_t FSize = 0;               // of FBuffer, in bytes
    std::unique_ptr<BYTE[]> FBuffer;  // the whole version block
    uint64_t FFileVersion = 0;
    uint64_t FProductVersion = 0;
    uint32_t FFileFlagsMask = 0;
    uint32_t FFileFlags = 0;
    uint32_t FFileOS = 0;
    uint32_t FFileType = 0;
    uint32_t FFileSubtype = 0;
    TDateTime FFileDateTime = 0;
    int32_t FTranslatesCount = 0;
    // Into FBuffer: FTranslatesCount pairs of a 16-bit language and a 16-bit
    // code page, as stored.
    const BYTE* FTranslates = nullptr;
};

}  // namespace Vant
