// Opening, closing and testing the connection against the simulated printer,
// and the link settings with their refusals.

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

// The length comes from the string, not from a terminator. Callers pass literals with the s suffix
// because the frames hold NUL separators, at which a plain C string would end.
std::vector<uint8_t> Bytes(const std::string& S) { return {S.begin(), S.end()}; }

// The fixture starts unconnected, so a test can change the printer's identity, plan a fault or set
// handlers before the identification is sent. A fresh fixture is built for each test, so request
// counts start from zero.
class Connection : public ::testing::Test, protected TConnectedDriver<> {
protected:
    // Makes the printer that row of the identification table and connects to it.
    void OpenRow(int Row)
    {
        // The identity has to be in place first: Connect sends the identification at once, and the
        // driver settles on a model from its answer.
        Printer.SetIdentity(Row);
        Connect();
    }

    // Reads the recorded error rather than an exception, so it also serves calls that record an
    // error without throwing, as TestConnection does with 18 and 12.
    void ExpectLastError(int32_t Code, int32_t CodeEx)
    {
        EXPECT_EQ(Driver.ErrCode(), Code);
        EXPECT_EQ(Driver.ErrCodeEx(), CodeEx);
    }
};

TEST_F(Connection, OpenIdentifiesTheDeviceAndDecodesItsTexts)
{
    int StatusEvents = 0;
    std::vector<TVantConnState> States;
    // Both handlers are set before the opening, or its notifications would be missed.
    Driver.OnStatusUpdate = [&](TVantrelFPrt&) { ++StatusEvents; };
    Driver.OnConnStateUpdate = [&](TVantrelFPrt& D) { States.push_back(D.ConnState()); };

    Driver.SetPortNum(3);
    OpenRow(2);  // ВАНТРЕЛ-731.1Ф, firmware 1.0 VQT B3.01

    EXPECT_EQ(Platform.OpenedNames, std::vector<std::string>{"COM3"});
    ASSERT_EQ(Printer.Requests().size(), 1u);
    // The literal is cut because an escape swallows the digits after it: \x02E8536 would be one
    // hex escape and \01 one octal one. The checksum is the low byte of the sum from the letter to
    // the last NUL: 0x45 + 0x38 + 0x35 + 0x33 + 0x36 + 0 = 0x11B, written as 1B.
    EXPECT_EQ(Printer.Requests()[0].Frame, Bytes("\x02"
                                                 "E8536\0"
                                                 "1B\x03"s));
    EXPECT_TRUE(Driver.GetConnected());
    EXPECT_TRUE(Driver.Active());
    EXPECT_EQ(Driver.ConnState(), vcsIdle);
    EXPECT_EQ(Driver.EcrModel(), vem731_1F);
    EXPECT_EQ(Driver.EcrVersion(), 0x300);
    // The 3.01 in the firmware text appears here as 0x301, with the major number in the high byte
    // and the minor in the low one.
    EXPECT_EQ(Driver.EcrSubVersion(), 0x301);
    EXPECT_EQ(Driver.Generation(), 3);
    EXPECT_EQ(Driver.CodingType(), vctGeneral);
    EXPECT_EQ(Driver.ModelName(), u"ВАНТРЕЛ-731.1Ф");
    EXPECT_EQ(Driver.FirmwareVersion(), u"1.0 VQT B3.01");
    EXPECT_EQ(Driver.SerialNumber(), u"0012345");
    EXPECT_EQ(Driver.Manufacturer(), u"VANTREL");
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_GT(StatusEvents, 0);
    // Only the first and last reported states are fixed; the driver may pass through others
    // between them.
    EXPECT_EQ(States.front(), vcsIdle);
    EXPECT_EQ(States.back(), vcsIdle);
}

TEST_F(Connection, TextsAreDecodedInTheCodingOfTheDeviceFound)
{
    OpenRow(18);  // the Georgian model: its name is in the Georgian code page
    EXPECT_EQ(Driver.EcrModel(), vemGRZ);
    EXPECT_EQ(Driver.CodingType(), vctGRZ);
    EXPECT_EQ(Driver.ModelName(), u"ბჯნტრვმ-739ფ");
}

TEST_F(Connection, AFailedOpenClosesEverythingAndKeepsItsError)
{
    // The printer still answers, but with a name that belongs to no known device, so the error
    // differs from that of a silent line.
    Printer.SetModelName("VANTREL-999");
    PlugIn();
    EXPECT_THROW(Driver.Open(), EVantUnknownDevice);
    // Checked after the failed opening has cleaned up: closing the port must not overwrite the
    // error that caused it.
    ExpectLastError(4, 0);
    EXPECT_EQ(Driver.ErrMessage(), u"ККМ не опознана");
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Active());
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    EXPECT_EQ(Driver.EcrModel(), vemUnknown);

    // No port at all: the port-opening error of the framework.
    EXPECT_THROW(Driver.Open(), EBaseError);
    // PlugIn supplies a port for one opening and was not called again, so this attempt finds none.
    // An error from outside the driver's own list is recorded as 999.
    ExpectLastError(999, 0);
    EXPECT_EQ(Driver.ErrMessage(), u"Ошибка открытия порта.");
    EXPECT_FALSE(Driver.Active());

    // A device that does not answer.
    Printer.SetIdentity(2);
    // The plan strikes the next request, which is the identification. The known identity was
    // restored first, so silence is the one thing wrong.
    Printer.Plan({.Silent = true});
    PlugIn();
    EXPECT_THROW(Driver.Open(), EVantNoResponse);
    ExpectLastError(3, 0);
    EXPECT_EQ(Driver.ConnState(), vcsNone);
}

TEST_F(Connection, OpeningTwiceLeavesTheFirstConnectionWorking)
{
    OpenRow(6);
    EXPECT_THROW(Driver.Open(), EVantConnOpened);
    ExpectLastError(1, 0);
    EXPECT_TRUE(Driver.GetConnected());
    Driver.QueryFirmwareInfo();
    ExpectLastError(0, 0);
    // One identification and one query: the refused second opening sent nothing.
    EXPECT_EQ(Printer.Requests().size(), 2u);
}

TEST_F(Connection, CloseForgetsTheDeviceAndKeepsItsTexts)
{
    OpenRow(4);
    int StatusEvents = 0;
    Driver.OnStatusUpdate = [&](TVantrelFPrt&) { ++StatusEvents; };
    Driver.Close(false);
    EXPECT_EQ(Printer.Requests().size(), 1u);  // nothing is sent on closing
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Active());
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    EXPECT_EQ(Driver.EcrModel(), vemUnknown);
    EXPECT_EQ(Driver.Generation(), 0);
    EXPECT_EQ(Driver.CodingType(), vctGeneral);
    EXPECT_EQ(Driver.EcrStatus(), 0u);
    EXPECT_EQ(Driver.DevStatusMask(), 0u);
    EXPECT_EQ(Driver.Protocol(), vprUnknown);
    EXPECT_EQ(Driver.GetDocStatus(), vdsUnknown);
    // The name outlives the model it was decoded for, while model, generation and coding are reset
    // above.
    EXPECT_EQ(Driver.ModelName(), u"Вантрел QT-K");
    EXPECT_EQ(StatusEvents, 1);

    // Closing a closed driver succeeds and still notifies.
    Driver.Close(true);
    ExpectLastError(0, 0);
    EXPECT_EQ(StatusEvents, 2);
}

TEST_F(Connection, ActiveWhileLoadingConnectsOnlyOnceLoaded)
{
    Printer.SetIdentity(8);
    PlugIn();
    Driver.BeginLoading();
    // Active reports the wish and GetConnected the real connection. While loading, only the wish
    // is recorded; EndLoading carries it out, which is why the port is plugged in beforehand.
    Driver.SetActive(true);
    EXPECT_TRUE(Driver.Active());
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_TRUE(Platform.OpenedNames.empty());
    Driver.EndLoading();
    EXPECT_TRUE(Driver.GetConnected());
    EXPECT_EQ(Driver.EcrModel(), vem736K);

    Driver.SetActive(true);  // already wanted: only the last error is cleared
    EXPECT_EQ(Printer.Requests().size(), 1u);
    Driver.SetActive(false);
    EXPECT_FALSE(Driver.GetConnected());
}

TEST_F(Connection, TestConnectionIdentifiesAClosedDeviceAndLeavesItClosed)
{
    Printer.SetIdentity(7);
    PlugIn();
    Driver.TestConnection();
    ExpectLastError(0, 0);
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    // The model found stays readable here, unlike after an explicit Close, which resets it to
    // vemUnknown.
    EXPECT_EQ(Driver.EcrModel(), vemKorumK);

    // On an open connection a device error still counts as an answer.
    Connect();
    Printer.Plan({.Result = 12});
    Driver.TestConnection();
    // Code 18 says that the device reported an error, and the extended code carries the device's
    // own number, 12.
    ExpectLastError(18, 12);
    EXPECT_TRUE(Driver.GetConnected());

    Printer.Plan({.Silent = true});
    EXPECT_THROW(Driver.TestConnection(), EVantNoResponse);
    ExpectLastError(3, 0);
}

// A device error during the identification of a closed driver is an answer
// all the same; the port is let go again.
TEST_F(Connection, TestConnectionOnAClosedDriverTakesADeviceErrorAsAnAnswer)
{
    Printer.SetIdentity(7);
    Printer.Plan({.Result = 12});
    PlugIn();
    EXPECT_NO_THROW(Driver.TestConnection());
    ExpectLastError(18, 12);
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    // The device error is not followed by a second attempt.
    EXPECT_EQ(Printer.Requests().size(), 1u);
}

TEST_F(Connection, QueryFirmwareInfoRefreshesTheTextsOnly)
{
    EXPECT_THROW(Driver.QueryFirmwareInfo(), EVantConnClosed);
    ExpectLastError(2, 0);
    EXPECT_TRUE(Printer.Requests().empty());

    OpenRow(2);  // ВАНТРЕЛ-731.1Ф, generation 3
    // The name and firmware text now differ from those the device was identified by. Model,
    // version, generation and coding must stay as the opening found them, since a refresh of texts
    // is no new identification.
    Printer.SetSerialNumber("0099999");
    Printer.SetModelName("VANTREL QT-F");
    Printer.SetManufacturer("ACME");
    Printer.SetFirmwareVersion("1.0 AZ3.5");
    Driver.QueryFirmwareInfo();
    ExpectLastError(0, 0);
    EXPECT_EQ(Driver.SerialNumber(), u"0099999");
    EXPECT_EQ(Driver.ModelName(), u"VANTREL QT-F");
    EXPECT_EQ(Driver.Manufacturer(), u"ACME");
    EXPECT_EQ(Driver.FirmwareVersion(), u"1.0 AZ3.5");
    EXPECT_EQ(Driver.EcrModel(), vem731_1F);
    EXPECT_EQ(Driver.EcrSubVersion(), 0x301);
    EXPECT_EQ(Driver.Generation(), 3);
    EXPECT_EQ(Driver.CodingType(), vctGeneral);
}

TEST_F(Connection, OpenWhileDesigningOnlyWantsTheConnection)
{
    // A port is waiting, so an opening would succeed if it were tried; the empty list of names
    // below shows that it was not.
    PlugIn();
    Driver.SetDesigning(true);
    Driver.Open();
    ExpectLastError(0, 0);
    EXPECT_TRUE(Driver.Active());
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    EXPECT_TRUE(Platform.OpenedNames.empty());
}

TEST_F(Connection, RefusedSettingsSendNothingAndKeepTheirValue)
{
    OpenRow(3);  // ВАНТРЕЛ-КОРУМ-Ф, generation 1
    const size_t Sent = Printer.Requests().size();
    struct TCase {
        const char* What;
        std::function<void()> Set;
        int32_t CodeEx;
    };
    // The extended code tells the reasons apart: 1 for a port outside 1 to 24, 2 for a speed that
    // is not offered, 3 for a speed this generation cannot run, 4 for a negative timeout.
    const TCase Cases[] = {
        {"port 0", [&] { Driver.SetPortNum(0); }, 1},
        {"port 25", [&] { Driver.SetPortNum(25); }, 1},
        {"speed 4800", [&] { Driver.SetBaudRate(4800); }, 2},
        {"speed 57600 on generation 1", [&] { Driver.SetBaudRate(57600); }, 3},
        {"speed 115200 on generation 1", [&] { Driver.SetBaudRate(115200); }, 3},
        {"internal timeout -1", [&] { Driver.SetInternalTimeout(-1); }, 4},
        {"external timeout -1", [&] { Driver.SetExternalTimeout(-1); }, 4},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        EXPECT_THROW(Case.Set(), EVantInvalidArg);
        ExpectLastError(14, Case.CodeEx);
    }
    // Port 2 is in range, so here the open connection is the reason. Port 0 was refused as an
    // argument on the same connection, so the range is checked first.
    EXPECT_THROW(Driver.SetPortNum(2), EVantConnOpened);
    EXPECT_EQ(Printer.Requests().size(), Sent);
    EXPECT_EQ(Driver.PortNum(), 1);
    EXPECT_EQ(Driver.BaudRate(), 9600);
    EXPECT_EQ(Driver.InternalTimeout(), 1000);
    EXPECT_EQ(Driver.ExternalTimeout(), 30000);

    Driver.SetInternalTimeout(0);
    EXPECT_EQ(Driver.InternalTimeout(), 0);
    Driver.SetBaudRate(9600);  // its own value: nothing is sent
    EXPECT_EQ(Printer.Requests().size(), Sent);

    // Without a connection every speed is stored for the next opening.
    Driver.Close(false);
    // With no device there is no generation to limit the speed, so the value refused above is
    // accepted.
    Driver.SetBaudRate(115200);
    EXPECT_EQ(Driver.BaudRate(), 115200);
    Driver.SetPortNum(24);
    EXPECT_EQ(Driver.PortNum(), 24);
}

TEST_F(Connection, SpeedAndPasswordChangesReachTheDevice)
{
    OpenRow(2);
    Driver.SetBaudRate(19200);
    // The request carries a one-character code, not the speed: '1' for 19200 and, further down,
    // '3' for 115200.
    EXPECT_EQ(Printer.Requests().back().Frame, Bytes("\x02"
                                                     "C8536\0"
                                                     "1\0"
                                                     "4A\x03"s));
    EXPECT_EQ(Printer.SpeedCode(), '1');
    EXPECT_EQ(Driver.BaudRate(), 19200);
    Driver.SetBaudRate(115200);  // generation 3 runs this fast
    EXPECT_EQ(Printer.SpeedCode(), '3');

    // The request that changes the password still carries the old one.
    Driver.SetPassword(u"1234");
    EXPECT_EQ(Printer.Requests().back().Frame, Bytes("\x02"
                                                     "78536\0"
                                                     "1234\0"
                                                     "D7\x03"s));
    EXPECT_EQ(Driver.Password(), u"1234");
    // Any request would show the password now in use; this one proves that the driver has switched
    // to 1234.
    Driver.QueryFirmwareInfo();
    EXPECT_EQ(Printer.Requests().back().Frame, Bytes("\x02"
                                                     "E1234\0"
                                                     "0F\x03"s));

    // A device that refuses keeps the old password, and so does the driver.
    Printer.Plan({.Result = 18});
    // The driver may store the new password only after the device has accepted it, or the two
    // would disagree from the next request on.
    EXPECT_THROW(Driver.SetPassword(u"9999"), EVantEcrError);
    EXPECT_EQ(Driver.Password(), u"1234");
}

TEST_F(Connection, APasswordPerOperatorDeviceIsNotToldOfANewPassword)
{
    Printer.SetIdentity(12);
    Printer.SetFirmwareVersion("1.0 BY B8.00");
    Connect();
    EXPECT_TRUE(Driver.MultiPassword());
    Driver.SetPassword(u"0000");
    // The one request is the identification: with a password per operator the change stays in the
    // driver.
    EXPECT_EQ(Printer.Requests().size(), 1u);
    EXPECT_EQ(Driver.Password(), u"0000");
}

}  // namespace
}  // namespace Vant::Test
