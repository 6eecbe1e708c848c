// The settings stream: what is written, what is read back, and what reading
// refuses. The test platform protects a secret as "TS" and each byte XOR 5Ah.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using namespace std::string_literals;

std::vector<uint8_t> Bytes(const std::string& S) { return {S.begin(), S.end()}; }

class Settings : public ::testing::Test, protected TConnectedDriver<> {
protected:
    // Everything a reading could change, as one stream, passwords in the clear.
    static std::string Everything(const TVantrelFPrt& D)
    {
        return std::string(D.Active() ? "A" : "-") + " " + std::to_string(D.PortNum()) + " " +
               std::to_string(D.BaudRate()) + " " + TextToUtf8(D.Password()) + " " +
               std::to_string(D.InternalTimeout()) + " " + std::to_string(D.ExternalTimeout()) + " " +
               (D.RetryOperation() ? "R" : "-") + (D.CancelException() ? "C" : "-") + (D.SpecialDecoding() ? "S" : "-");
    }

    // Reading Stream raises EBaseError with Message and applies nothing.
    void ExpectRefusedWhole(const std::string& Stream, const char16_t* Message)
    {
        SCOPED_TRACE(Stream);
        const std::string Before = Everything(Driver);
        try {
            Driver.ReadSettings(Stream);
            ADD_FAILURE() << "nothing raised";
        } catch (const EVantError&) {
            ADD_FAILURE() << "a setter's error";
        } catch (const EBaseError& E) {
            EXPECT_EQ(E.Message(), Message);
        }
        EXPECT_EQ(Everything(Driver), Before);
        EXPECT_FALSE(Driver.Loading());
    }
};

TEST_F(Settings, EverySettingOffItsDefaultIsWritten)
{
    Driver.SetDesigning(true);  // so that Active only wants the connection
    Driver.SetActive(true);
    Driver.SetPortNum(3);
    Driver.SetBaudRate(19200);
    Driver.SetPassword(u"1234");
    Driver.SetInternalTimeout(500);
    Driver.SetExternalTimeout(60000);
    Driver.SetRetryOperation(true);
    Driver.SetCancelException(true);
    Driver.SetSpecialDecoding(true);
    EXPECT_EQ(Driver.WriteSettings(), "Active=True\n"
                                      "PortNum=3\n"
                                      "BaudRate=19200\n"
                                      "ProtectedPassword=54536B68696E\n"
                                      "InternalTimeout=500\n"
                                      "ExternalTimeout=60000\n"
                                      "RetryOperation=True\n"
                                      "CancelException=True\n"
                                      "SpecialDecoding=True\n");
}

TEST_F(Settings, DefaultsAreNotWrittenAndThePasswordNeverInTheClear)
{
    // The password and the two settings without a default are always written.
    const std::string Stream = Driver.WriteSettings();
    EXPECT_EQ(Stream, "ProtectedPassword=5453626F696C\n"
                      "CancelException=False\n"
                      "SpecialDecoding=False\n");
    EXPECT_EQ(Stream.find("8536"), std::string::npos);
    EXPECT_EQ(Stream.find("38353336"), std::string::npos);  // nor its bytes in hexadecimal
}

TEST_F(Settings, WhatIsWrittenIsReadBack)
{
    TVantrelFPrt Source{nullptr, Platform};
    Source.SetPortNum(24);
    Source.SetBaudRate(115200);
    Source.SetPassword(u"7щ1");  // not ASCII: its UTF-8 bytes are protected
    Source.SetInternalTimeout(0);
    Source.SetExternalTimeout(1);
    Source.SetRetryOperation(true);
    Source.SetSpecialDecoding(true);
    const std::string Stream = Source.WriteSettings();

    Driver.ReadSettings(Stream);
    EXPECT_EQ(Everything(Driver), "- 24 115200 7щ1 0 1 R-S");
    EXPECT_EQ(Driver.WriteSettings(), Stream);
    EXPECT_FALSE(Driver.Loading());
    EXPECT_TRUE(Platform.OpenedNames.empty());
}

TEST_F(Settings, AnOlderStreamWithThePasswordInTheClearIsRead)
{
    Driver.ReadSettings("PortNum=2\r\n\r\nPassword=1234\r\nCancelException=True");
    EXPECT_EQ(Everything(Driver), "- 2 9600 1234 1000 30000 -C-");
    EXPECT_EQ(Driver.WriteSettings(), "PortNum=2\n"
                                      "ProtectedPassword=54536B68696E\n"
                                      "CancelException=True\n"
                                      "SpecialDecoding=False\n");
}

TEST_F(Settings, StreamedActiveConnectsOnlyOnceLoaded)
{
    // Active comes first: a driver that connected at once would open COM1,
    // and would then refuse the port number as a setting of an open line.
    Printer.SetIdentity(8);
    Printer.SetPassword({'1', '2', '3', '4'});
    PlugIn();
    Driver.ReadSettings("Active=True\nPortNum=3\nPassword=1234\n");
    EXPECT_EQ(Platform.OpenedNames, std::vector<std::string>{"COM3"});
    EXPECT_TRUE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Loading());
    EXPECT_EQ(Driver.EcrModel(), vem736K);
    ASSERT_EQ(Printer.Requests().size(), 1u);
    EXPECT_EQ(Printer.Requests()[0].Frame, Bytes("\x02"
                                                 "E1234\0"
                                                 "0F\x03"s));  // with the password read

    // A connected driver is not loaded again, not even with a setting it
    // would take while connected.
    EXPECT_THROW(Driver.ReadSettings("CancelException=True\n"), EVantConnOpened);
    EXPECT_FALSE(Driver.CancelException());
    EXPECT_TRUE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Loading());
    EXPECT_EQ(Printer.Requests().size(), 1u);
}

TEST_F(Settings, AValueItsSetterRefusesRaisesTheSettersErrorAndNothingIsApplied)
{
    PlugIn();
    EXPECT_THROW(Driver.ReadSettings("Active=True\nInternalTimeout=5\nBaudRate=4800\n"), EVantInvalidArg);
    EXPECT_EQ(Driver.ErrCode(), 14);
    EXPECT_EQ(Driver.ErrCodeEx(), 2);
    EXPECT_EQ(Driver.BaudRate(), 9600);
    EXPECT_EQ(Driver.InternalTimeout(), 1000) << "taken before the refusal, and put back";
    // The loading ends without connecting, and the connection is not wanted.
    EXPECT_FALSE(Driver.Loading());
    EXPECT_FALSE(Driver.Active());
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_TRUE(Platform.OpenedNames.empty());

    EXPECT_THROW(Driver.ReadSettings("PortNum=25\n"), EVantInvalidArg);
    EXPECT_EQ(Driver.ErrCodeEx(), 1);
    EXPECT_EQ(Driver.PortNum(), 1);
}

// A driver whose settings all differ from their defaults and from the
// stream's, so that neither a value taken nor one reset goes unseen.
class SettingsRefused : public Settings {
protected:
    void SetUp() override
    {
        Driver.SetDesigning(true);  // Active read True only wants the connection
        Driver.SetPortNum(2);
        Driver.SetBaudRate(57600);
        Driver.SetPassword(u"5555");
        Driver.SetInternalTimeout(800);
        Driver.SetExternalTimeout(40000);
        Driver.SetRetryOperation(true);
        ASSERT_EQ(Everything(Driver), "- 2 57600 5555 800 40000 R--");
    }

    // Every setting once, each off what the driver holds.
    static std::vector<std::string> Lines()
    {
        return {"Active=True",          "PortNum=7",
                "BaudRate=19200",       "Password=4321",
                "InternalTimeout=700",  "ExternalTimeout=45000",
                "RetryOperation=False", "CancelException=True",
                "SpecialDecoding=True", "ProtectedPassword=54536E6B6968"};
    }
    static std::string Joined(const std::vector<std::string>& Lines)
    {
        std::string Stream;
        for (const std::string& Line : Lines) Stream += Line + "\n";
        return Stream;
    }
};

TEST_F(SettingsRefused, AStreamTakenWholeAppliesEverySetting)
{
    Driver.ReadSettings(Joined(Lines()));
    // The protected password, read last, is the one that holds.
    EXPECT_EQ(Everything(Driver), "A 7 19200 4132 700 45000 -CS");
    EXPECT_FALSE(Driver.Loading());
}

TEST_F(SettingsRefused, ARefusedValueAnywhereLeavesEverySettingAsItWas)
{
    // One refused value of each setting: by the stream's rules or by its setter.
    const std::string Refused[] = {
        "Active=yes",
        "PortNum=25",
        "BaudRate=12345",
        "Password=" + std::string(MaxStreamedPasswordLength + 1, '1'),
        "ProtectedPassword=5854626F696C",  // protected for someone else
        "InternalTimeout=-1",
        "ExternalTimeout=-5",
        "RetryOperation=1",
        "CancelException=",
        "SpecialDecoding=True\0"s,
    };
    const std::vector<std::string> Good = Lines();
    for (const std::string& Bad : Refused)
        for (size_t At = 0; At <= Good.size(); ++At) {
            std::vector<std::string> Stream = Good;
            Stream.insert(Stream.begin() + ptrdiff_t(At), Bad);
            SCOPED_TRACE(Joined(Stream));
            EXPECT_THROW(Driver.ReadSettings(Joined(Stream)), EBaseError);
            EXPECT_EQ(Everything(Driver), "- 2 57600 5555 800 40000 R--");
            EXPECT_FALSE(Driver.Loading());
        }
}

TEST_F(Settings, AConnectionThatFailsAfterLoadingLeavesEverySettingAsItWas)
{
    // No port to open: the stream is read whole, then Loaded cannot connect.
    EXPECT_THROW(Driver.ReadSettings("PortNum=3\nActive=True\nPassword=4321\n"), EBaseError);
    EXPECT_EQ(Platform.OpenedNames, std::vector<std::string>{"COM3"});
    EXPECT_EQ(Everything(Driver), "- 1 9600 8536 1000 30000 ---");
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Loading());
    EXPECT_NE(Driver.ErrCode(), 0) << "the failed opening is the last error";
}

TEST_F(Settings, ThePasswordsLengthBoundsWritingAndReadingAlike)
{
    const TText Longest(MaxStreamedPasswordLength, u'щ');  // two bytes each in UTF-8
    const char16_t* const TooLong =
        u"Пароль связи длиннее 255 символов не сохраняется в настройках и не читается из них";
    TVantrelFPrt Source{nullptr, Platform};
    Source.SetPassword(Longest);
    Driver.ReadSettings(Source.WriteSettings());
    EXPECT_EQ(Driver.Password(), Longest);

    // One more is stored, as any value without a connection is, but not written.
    Source.SetPassword(Longest + u"щ");
    EXPECT_EQ(Source.Password().size(), MaxStreamedPasswordLength + 1);
    try {
        (void)Source.WriteSettings();
        ADD_FAILURE() << "written";
    } catch (const EBaseError& E) {
        EXPECT_EQ(E.Message(), TooLong);
    }

    // Nor read, in the clear or protected: "TS", then each '1' XOR 5Ah.
    Driver.SetPassword(u"1234");
    std::string Protected = "ProtectedPassword=5453";
    for (size_t I = 0; I <= MaxStreamedPasswordLength; ++I) Protected += "6B";
    ExpectRefusedWhole(Protected + "\n", TooLong);
    ExpectRefusedWhole("Password=" + std::string(MaxStreamedPasswordLength + 1, '1') + "\n", TooLong);
    EXPECT_EQ(Driver.Password(), u"1234");
}

TEST_F(Settings, NoValueHoldsACharacterThatCouldBeginAnotherLine)
{
    // A NUL or a CR inside a value or at its end, for every setting (the CR
    // just before the LF is the line's ending).
    for (const std::string Line : {"Active=True", "PortNum=3", "BaudRate=19200", "Password=1234",
                                   "ProtectedPassword=54536B68696E", "InternalTimeout=500", "ExternalTimeout=600",
                                   "RetryOperation=True", "CancelException=True", "SpecialDecoding=True"}) {
        const std::string Name = Line.substr(0, Line.find('='));
        const std::u16string Message = u"Неверное значение настройки в потоке настроек: " + Utf8ToText(Name);
        for (const char Inside : {'\0', '\r'}) {
            std::string Bad = Line;
            Bad.insert(Bad.size() - 1, 1, Inside);
            ExpectRefusedWhole("PortNum=2\n" + Bad + "\n", Message.c_str());
            ExpectRefusedWhole("PortNum=2\n" + Line + Inside + "\r\n", Message.c_str());
        }
    }
    EXPECT_TRUE(IsSettingValueText("12=34"));  // an '=' after the first is the value's own
    Driver.ReadSettings("Password=12=3\r\n");
    EXPECT_EQ(Driver.Password(), u"12=3");
}

TEST_F(Settings, AMalformedStreamIsRefusedWhole)
{
    ExpectRefusedWhole("PortNum=2\nSpeed=9600\n", u"Неизвестная настройка в потоке настроек: Speed");
    ExpectRefusedWhole("PortNum=2\nportnum=3\n", u"Неизвестная настройка в потоке настроек: portnum");
    ExpectRefusedWhole("PortNum=2\n\n4321\n", u"Строка потока настроек не имеет вида Имя=Значение: строка 3");
    ExpectRefusedWhole("PortNum=2\nBaudRate=19200 \n", u"Неверное значение настройки в потоке настроек: BaudRate");
    ExpectRefusedWhole("PortNum=2\nBaudRate=\n", u"Неверное значение настройки в потоке настроек: BaudRate");
    ExpectRefusedWhole("PortNum=99999999999\n", u"Неверное значение настройки в потоке настроек: PortNum");
    ExpectRefusedWhole("PortNum=2\nActive=true\n", u"Неверное значение настройки в потоке настроек: Active");
    ExpectRefusedWhole("PortNum=2\nProtectedPassword=5453626F696\n",
                       u"Неверное значение настройки в потоке настроек: ProtectedPassword");
    ExpectRefusedWhole("PortNum=2\nProtectedPassword=5453626F69XC\n",
                       u"Неверное значение настройки в потоке настроек: ProtectedPassword");
}

TEST_F(Settings, APasswordThatCannotBeUnprotectedIsRefusedAndKept)
{
    Driver.SetPassword(u"1234");
    // What another user's protection made: this platform cannot turn it back.
    ExpectRefusedWhole("PortNum=2\nProtectedPassword=5854626F696C\n",
                       u"Пароль связи из потока настроек не удаётся расшифровать: он повреждён или защищён для "
                       u"другого пользователя или компьютера");
    EXPECT_EQ(Driver.Password(), u"1234");
}

}  // namespace
}  // namespace Vant::Test
