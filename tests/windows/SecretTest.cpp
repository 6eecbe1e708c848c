/*
 * Checks that a secret put through the platform's protect and unprotect calls comes back whole,
 * first as raw bytes and then as a password inside a driver's streamed settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "VantrelFPrt.h"
#include "Win32Platform.h"

// The Win32 platform keeps a secret with the Data Protection API.

namespace Vant {
namespace {

bool Holds(const std::vector<uint8_t>& Bytes, const std::vector<uint8_t>& Part)
{
    // The search gives the end of Bytes when Part does not occur in it as one unbroken run.
    return std::search(Bytes.begin(), Bytes.end(), Part.begin(), Part.end()) != Bytes.end();
}

TEST(Win32Secret, OnlyWhatWasProtectedTurnsBack)
{
    IPlatform& Platform = Win32Platform();
    const std::vector<uint8_t> Clear{'8', '5', '3', '6'};
    const std::vector<uint8_t> Protected = Platform.ProtectSecret(Clear);
    EXPECT_GT(Protected.size(), Clear.size());
    EXPECT_FALSE(Holds(Protected, Clear));
    EXPECT_NE(Platform.ProtectSecret(Clear), Protected);  // salted afresh each time

    const auto Back = Platform.UnprotectSecret(Protected);
    ASSERT_TRUE(Back);
    EXPECT_EQ(*Back, Clear);

    EXPECT_FALSE(Platform.UnprotectSecret(Clear));
    EXPECT_FALSE(Platform.UnprotectSecret({}));
    const std::vector<uint8_t> Cut(Protected.begin(), Protected.end() - 1);
    EXPECT_FALSE(Platform.UnprotectSecret(Cut));
}

TEST(Win32Secret, TheStreamedPasswordComesBackAndIsNotInTheStream)
{
    TVantrelFPrt Source{nullptr, Win32Platform()};
    Source.SetPassword(u"1234");
    const std::string Stream = Source.WriteSettings();
    EXPECT_EQ(Stream.find("1234"), std::string::npos);
    // 31323334 is "1234" with each character code written in hex, so a password that was merely
    // hex-encoded is caught too.
    EXPECT_EQ(Stream.find("31323334"), std::string::npos);

    // This second driver was never given a password, so the one it reports must have come from the
    // stream.
    TVantrelFPrt Driver{nullptr, Win32Platform()};
    Driver.ReadSettings(Stream);
    EXPECT_EQ(Driver.Password(), u"1234");
}

}  // namespace
}  // namespace Vant
