// The settings stream: what is written, what is read back, and what reading
// refuses. The test platform protects a secret as "TS" and each byte XOR 5Ah.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "TestPlatform.h"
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

TEST_F(Settings, AValueItsSetterRefusesRaisesTheSettersError)
{
    PlugIn();
    EXPECT_THROW(Driver.ReadSettings("Active=True\nInternalTimeout=5\nBaudRate=4800\n"), EVantInvalidArg);
    EXPECT_EQ(Driver.ErrCode(), 14);
    EXPECT_EQ(Driver.ErrCodeEx(), 2);
    EXPECT_EQ(Driver.BaudRate(), 9600);
    EXPECT_EQ(Driver.InternalTimeout(), 5);  // applied before the refusal
    // The loading ends without connecting, and the connection is not wanted.
    EXPECT_FALSE(Driver.Loading());
    EXPECT_FALSE(Driver.Active());
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_TRUE(Platform.OpenedNames.empty());

    EXPECT_THROW(Driver.ReadSettings("PortNum=25\n"), EVantInvalidArg);
    EXPECT_EQ(Driver.ErrCodeEx(), 1);
    EXPECT_EQ(Driver.PortNum(), 1);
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
