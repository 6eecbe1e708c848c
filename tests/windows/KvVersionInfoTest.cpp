// The version reader over the built library, whose resource the about box
// and the property page show, and over modules without one.

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Exceptions.h"
#include "KvVersionInfo.h"
#include "WinePath.h"

namespace Vant {
namespace {

std::wstring OcxPath() { return WinePath(VANT_OCX_FILE); }

TEST(KvVersionInfo, ReadsTheLibrarysFixedInformation)
{
    const TKvVersionInfo Info(OcxPath());
    EXPECT_EQ(Info.GetProductVersion(), 0x0001000700000065u);  // 1.7.0.101
    EXPECT_EQ(Info.GetFileVersion(), 0x0001000700000065u);
    EXPECT_EQ(Info.GetFileFlagsMask(), 0x3Fu);
    EXPECT_EQ(Info.GetFileFlags(), 0u);
    EXPECT_EQ(Info.GetFileOS(), 0x40004u);  // Windows NT, 32-bit Windows
    EXPECT_EQ(Info.GetFileType(), 2u);      // a DLL
    EXPECT_EQ(Info.GetFileSubtype(), 0u);
    EXPECT_EQ(Info.GetFileDateTime(), -109205.0);  // no file date: 1 January 1601
}

TEST(KvVersionInfo, ReadsTheTranslationAndItsTexts)
{
    const TKvVersionInfo Info(OcxPath());
    ASSERT_EQ(Info.GetTranslatesCount(), 1);
    EXPECT_EQ(Info.GetTranslates(0), 0x041904E3u);  // Russian, code page 1251

    struct TValue {
        const char16_t* Name;
        const char16_t* Text;
    };
    const TValue Values[] = {
        {u"LegalCopyright", u"© Kelmora"},
        {u"ProductName", u"Драйвер фискальных регистраторов Vantrel"},
        {u"ProductVersion", u"1.7.0.101"},
        {u"OLESelfRegister", u""},
    };
    for (const auto& [Name, Text] : Values) EXPECT_EQ(Info.GetValue(0x041904E3, Name), Text) << TextToUtf8(Name);

    // A name or a translation the resource has not: the query fails without a
    // last error, and the error still carries a code of failure.
    for (const auto& [Translate, Name] :
         {std::pair{0x041904E3u, u"Comments"}, std::pair{0x040904B0u, u"ProductName"}}) {
        try {
            Info.GetValue(Translate, Name);
            ADD_FAILURE() << "nothing raised for " << TextToUtf8(Name);
        } catch (const ESystemError& E) {
            EXPECT_NE(E.ErrorCode(), 0) << TextToUtf8(Name);
        }
    }
}

TEST(KvVersionInfo, ATranslationOutsideTheTableIsAListError)
{
    const TKvVersionInfo Info(OcxPath());
    for (const auto& [Index, Message] :
         {std::pair{1, u"List index out of bounds (1)"}, std::pair{-1, u"List index out of bounds (-1)"}}) {
        try {
            Info.GetTranslates(Index);
            ADD_FAILURE() << "nothing raised for " << Index;
        } catch (const EListError& E) {
            EXPECT_EQ(E.Message(), Message);
        }
    }
}

// This test program has no version resource: it is also the module whose
// resource an empty file name reads.
TEST(KvVersionInfo, AModuleWithoutAResourceOrNoFileIsASystemError)
{
    try {
        TKvVersionInfo Info(L"");
        ADD_FAILURE() << "nothing raised";
    } catch (const ESystemError& E) {
        // The system's own code: Wine says its data, Windows its type, is not found.
        EXPECT_TRUE(E.ErrorCode() == ERROR_RESOURCE_DATA_NOT_FOUND || E.ErrorCode() == ERROR_RESOURCE_TYPE_NOT_FOUND)
            << E.ErrorCode();
    }
    try {
        TKvVersionInfo Info(OcxPath() + L".missing");
        ADD_FAILURE() << "nothing raised";
    } catch (const ESystemError& E) {
        EXPECT_EQ(E.ErrorCode(), ERROR_FILE_NOT_FOUND);
    }
}

// The root's value is shorter than the fixed information: the reader goes by
// the length the query gives, and reads nothing beyond it.
TEST(KvVersionInfo, ARootWithoutFixedInformationIsInvalidData)
{
    try {
        TKvVersionInfo Info(WinePath(VANT_NO_FIXED_INFO_FILE));
        ADD_FAILURE() << "nothing raised";
    } catch (const ESystemError& E) {
        EXPECT_EQ(E.ErrorCode(), ERROR_INVALID_DATA);
    }
}

TEST(KvVersionInfo, AFailedLoadKeepsWhatTheObjectHeld)
{
    TKvVersionInfo Info(OcxPath());
    EXPECT_THROW(Info.Load(L""), ESystemError);
    EXPECT_EQ(Info.GetProductVersion(), 0x0001000700000065u);
    ASSERT_EQ(Info.GetTranslatesCount(), 1);
    EXPECT_EQ(Info.GetValue(Info.GetTranslates(0), u"LegalCopyright"), u"© Kelmora");

    Info.Load(OcxPath());  // and a load replaces it whole
    EXPECT_EQ(Info.GetTranslates(0), 0x041904E3u);
}

}  // namespace
}  // namespace Vant
