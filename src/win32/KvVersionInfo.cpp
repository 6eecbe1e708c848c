#include "KvVersionInfo.h"

#include <cstring>

#include "Exceptions.h"
#include "ModuleFile.h"
#include "SystemError.h"

namespace Vant {

namespace {

// A value of the version block and its length as the query gives it: in
// bytes, or in characters for a string value. The queries may fail without a
// last error; a missing value is then named as such, never as success. The
// value must lie inside the block, so that a damaged resource cannot lead a
// read past its end.
struct TVersionValue {
    const BYTE* Data;
    UINT Length;
};

TVersionValue QueryValue(const BYTE* Block, uint32_t Size, const std::wstring& SubBlock, size_t UnitBytes = 1)
{
    void* Data = nullptr;
    UINT Length = 0;
    SetLastError(ERROR_SUCCESS);
    if (!VerQueryValueW(Block, SubBlock.c_str(), &Data, &Length) || !Data) {
        RaiseLastErrorOr(ERROR_RESOURCE_NAME_NOT_FOUND, "VerQueryValueW");
    }
    const uintptr_t Begin = reinterpret_cast<uintptr_t>(Block);
    const uintptr_t At = reinterpret_cast<uintptr_t>(Data);
    if (At < Begin || At - Begin > Size || uint64_t(Length) * UnitBytes > Size - (At - Begin)) {
        RaiseSystemError(ERROR_INVALID_DATA, "VerQueryValueW");
    }
    return {static_cast<const BYTE*>(Data), Length};
}

uint64_t Version(DWORD MostSignificant, DWORD LeastSignificant)
{
    return uint64_t(MostSignificant) << 32 | LeastSignificant;
}

// A moment of the system's calendar as a date-time. Before day 0 the time of
// day counts forwards from midnight, as the fraction's magnitude.
TDateTime DateTimeOf(const SYSTEMTIME& Time)
{
    const TDateTime Day = DateOf(Time.wYear, Time.wMonth, Time.wDay);
    const TDateTime OfDay = TimeOf(Time.wHour, Time.wMinute, Time.wSecond, Time.wMilliseconds);
    return Day < 0 ? Day - OfDay : Day + OfDay;
}

}  // namespace

TKvVersionInfo::TKvVersionInfo(const std::wstring& FileName) { Load(FileName); }

void TKvVersionInfo::Load(const std::wstring& FileName)
{
    const std::wstring Name = FileName.empty() ? ModuleFileName(OwnModule()) : FileName;

    SetLastError(ERROR_SUCCESS);
    DWORD Ignored = 0;
    const DWORD Size = GetFileVersionInfoSizeW(Name.c_str(), &Ignored);
    if (Size == 0) RaiseLastErrorOr(ERROR_RESOURCE_TYPE_NOT_FOUND, "GetFileVersionInfoSizeW");

    auto Buffer = std::make_unique<BYTE[]>(Size);  // zero-filled
    SetLastError(ERROR_SUCCESS);
    if (!GetFileVersionInfoW(Name.c_str(), 0, Size, Buffer.get())) {
        RaiseLastErrorOr(ERROR_RESOURCE_DATA_NOT_FOUND, "GetFileVersionInfoW");
    }

    const TVersionValue Root = QueryValue(Buffer.get(), Size, L"\\");
    // A block may hold less than the structure at its root: read only what it holds.
    if (Root.Length < sizeof(VS_FIXEDFILEINFO)) RaiseSystemError(ERROR_INVALID_DATA, "VerQueryValueW");
    VS_FIXEDFILEINFO Fixed;
    std::memcpy(&Fixed, Root.Data, sizeof Fixed);

    const FILETIME FileDate{Fixed.dwFileDateLS, Fixed.dwFileDateMS};
    SYSTEMTIME FileTime;
    SetLastError(ERROR_SUCCESS);
    if (!FileTimeToSystemTime(&FileDate, &FileTime)) RaiseLastErrorOr(ERROR_INVALID_DATA, "FileTimeToSystemTime");

    const TVersionValue Translation = QueryValue(Buffer.get(), Size, L"\\VarFileInfo\\Translation");

    // Nothing below can fail: the object takes the new block whole.
    FSize = Size;
    FBuffer = std::move(Buffer);
    FFileVersion = Version(Fixed.dwFileVersionMS, Fixed.dwFileVersionLS);
    FProductVersion = Version(Fixed.dwProductVersionMS, Fixed.dwProductVersionLS);
    FFileFlagsMask = Fixed.dwFileFlagsMask;
    FFileFlags = Fixed.dwFileFlags;
    FFileOS = Fixed.dwFileOS;
    FFileType = Fixed.dwFileType;
    FFileSubtype = Fixed.dwFileSubtype;
    FFileDateTime = DateTimeOf(FileTime);
    FTranslatesCount = int32_t(Translation.Length / 4);
    FTranslates = Translation.Data;
}

uint32_t TKvVersionInfo::GetTranslates(int32_t Index) const
{
    if (Index < 0 || Index >= FTranslatesCount) throw EListError(Index);
    WORD Pair[2];  // language, code page
    std::memcpy(Pair, FTranslates + size_t(Index) * sizeof Pair, sizeof Pair);
    return uint32_t(Pair[0]) << 16 | Pair[1];
}

TText TKvVersionInfo::GetValue(uint32_t ATranslate, TTextView AName) const
{
    std::wstring SubBlock = L"\\StringFileInfo\\";
    for (int Shift = 28; Shift >= 0; Shift -= 4) SubBlock += L"0123456789ABCDEF"[ATranslate >> Shift & 0xF];
    SubBlock += L'\\';
    SubBlock.append(AName.begin(), AName.end());
    const TVersionValue Value = QueryValue(FBuffer.get(), FSize, SubBlock, sizeof(wchar_t));
    // The length the query gives bounds the text; the text ends at its first NUL.
    wchar_t Char = 0;
    TText Text;
    for (UINT I = 0; I < Value.Length; ++I) {
        std::memcpy(&Char, Value.Data + I * sizeof Char, sizeof Char);
        if (Char == L'\0') break;
        Text += char16_t(Char);
    }
    return Text;
}

}  // namespace Vant
