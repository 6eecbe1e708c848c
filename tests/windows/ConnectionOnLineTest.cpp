// The driver on a real Win32 serial port, with the simulated printer on the
// other end of the line: opening, closing and testing the connection, the
// refused settings, and the change of line speed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestLine.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"
#include "Win32Platform.h"
#include "Win32SerialPort.h"

namespace Vant {
namespace {

using namespace std::string_literals;

// The Win32 platform, which also keeps the port it opened last, so that a
// test can read the line settings the system holds for it.
class TWatchedPlatform final : public IPlatform {
public:
    std::unique_ptr<ICriticalSection> NewCriticalSection() override { return Win32Platform().NewCriticalSection(); }
    std::unique_ptr<IManualResetEvent> NewManualResetEvent(bool Signalled) override
    {
        return Win32Platform().NewManualResetEvent(Signalled);
    }
    void YieldThread() override { Win32Platform().YieldThread(); }
    uint64_t TickCountMs() override { return Win32Platform().TickCountMs(); }
    TDateTime Now() override { return Win32Platform().Now(); }
    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string& Name) override
    {
        auto Port = std::make_unique<TWin32SerialPort>(Name);
        LastPort = Port.get();
        return Port;
    }
    std::vector<uint8_t> ProtectSecret(TConstBytes Clear) override { return Win32Platform().ProtectSecret(Clear); }
    std::optional<std::vector<uint8_t>> UnprotectSecret(TConstBytes Protected) override
    {
        return Win32Platform().UnprotectSecret(Protected);
    }

    TWin32SerialPort* LastPort = nullptr;  // valid while the driver keeps the port open
};

// Every byte the driver reports, each direction as one string.
class TLineLog {
public:
    explicit TLineLog(TVantrelFPrt& Driver)
    {
        Driver.OnDataSend = [this](TVantrelFPrt&, const void* Data, int32_t Size) {
            Sent.append(static_cast<const char*>(Data), size_t(Size));
        };
        Driver.OnDataReceive = [this](TVantrelFPrt&, const void* Data, int32_t Size) {
            Received.append(static_cast<const char*>(Data), size_t(Size));
        };
    }
    void Clear()
    {
        Sent.clear();
        Received.clear();
    }

    std::string Sent, Received;
};

// The request for the identification: STX, 'E', the password 8536 and its
// NUL, checksum 1B, ETX.
const std::string IdentifyRequest = "\x02"
                                    "E8536\0"
                                    "1B\x03"s;

class OnLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto PortNum = TestPortNum();
        if (!PortNum) GTEST_SKIP() << NoTestLine;
        Driver.SetPortNum(*PortNum);
    }

    void ExpectLastError(int32_t Code, int32_t CodeEx)
    {
        EXPECT_EQ(Driver.ErrCode(), Code);
        EXPECT_EQ(Driver.ErrCodeEx(), CodeEx);
    }

    TWatchedPlatform Platform;
    TVantrelFPrt Driver{nullptr, Platform};
    TLineLog Line{Driver};
};

// simprinter --row 2 --baud 9600: ВАНТРЕЛ-731.1Ф, generation 3.
using ConnectionOnLine = OnLine;

TEST_F(ConnectionOnLine, OpenIdentifiesTheDeviceAndCloseSendsNothing)
{
    Driver.Open();
    EXPECT_EQ(Line.Sent, IdentifyRequest);
    // STX 'E' NUL, status word 0010, result 0000, status byte 4C, each with
    // its NUL; the 101-byte record; checksum 02, ETX.
    EXPECT_EQ(Line.Received, "\x02"
                             "E\0"
                             "0010\0"
                             "0000\0"
                             "4C\0"s
                             "0012345\0"s
                             "\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94"s +
                                 std::string(17, '\0') + "VANTREL"s + std::string(24, '\0') + "1.0 VQT B3.01"s +
                                 std::string(18, '\0') + "02\x03"s);
    ExpectLastError(0, 0);
    EXPECT_TRUE(Driver.GetConnected());
    EXPECT_EQ(Driver.ConnState(), vcsIdle);
    EXPECT_EQ(Driver.EcrModel(), vem731_1F);
    EXPECT_EQ(Driver.Generation(), 3);
    EXPECT_EQ(Driver.ModelName(), u"ВАНТРЕЛ-731.1Ф");
    EXPECT_EQ(Driver.SerialNumber(), u"0012345");
    EXPECT_EQ(Driver.FirmwareVersion(), u"1.0 VQT B3.01");
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);

    Line.Clear();
    Driver.Close(false);
    ExpectLastError(0, 0);
    EXPECT_EQ(Line.Sent, "");
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Active());
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    EXPECT_EQ(Driver.EcrModel(), vemUnknown);
    EXPECT_EQ(Driver.ModelName(), u"ВАНТРЕЛ-731.1Ф");  // the texts stay
}

TEST_F(ConnectionOnLine, OpeningTwiceLeavesTheFirstConnectionWorking)
{
    Driver.Open();
    Line.Clear();
    EXPECT_THROW(Driver.Open(), EVantConnOpened);
    ExpectLastError(1, 0);
    EXPECT_EQ(Line.Sent, "");
    EXPECT_TRUE(Driver.GetConnected());

    Driver.QueryFirmwareInfo();
    ExpectLastError(0, 0);
    EXPECT_EQ(Line.Sent, IdentifyRequest);
    EXPECT_EQ(Line.Received.size(), 120u);
    EXPECT_EQ(Driver.EcrModel(), vem731_1F);
}

TEST_F(ConnectionOnLine, TestConnectionOnAClosedDriverIdentifiesAndLeavesItClosed)
{
    Driver.TestConnection();
    ExpectLastError(0, 0);
    EXPECT_EQ(Line.Sent, IdentifyRequest);
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Active());
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    EXPECT_EQ(Driver.EcrModel(), vem731_1F);
    EXPECT_EQ(Driver.ModelName(), u"ВАНТРЕЛ-731.1Ф");

    // The port was let go: the driver opens it again.
    Driver.Open();
    EXPECT_TRUE(Driver.GetConnected());
}

// The device answers 'C' at the old speed and switches after it; the port
// follows, and the next exchange runs at the new speed. (A pseudo-terminal
// carries bytes at any speed, so what shows the port's change is the device
// control block the system holds for it.)
TEST_F(ConnectionOnLine, ASpeedChangeReachesTheDeviceAndThePort)
{
    Driver.Open();
    ASSERT_EQ(Platform.LastPort->LineSettings().BaudRate, 9600u);

    Line.Clear();
    Driver.SetBaudRate(115200);
    ExpectLastError(0, 0);
    EXPECT_EQ(Line.Sent, "\x02"
                         "C8536\0"
                         "3\0"
                         "4C\x03"s);
    EXPECT_EQ(Line.Received, "\x02"
                             "C\0"
                             "0010\0"
                             "0000\0"
                             "4C\0"
                             "3B\x03"s);
    EXPECT_EQ(Driver.BaudRate(), 115200);
    const DCB Fast = Platform.LastPort->LineSettings();
    EXPECT_EQ(Fast.BaudRate, 115200u);
    EXPECT_EQ(Fast.ByteSize, 8);  // only the speed changed
    EXPECT_EQ(Fast.fOutX, 1u);
    EXPECT_EQ(Fast.fInX, 0u);

    Line.Clear();
    Driver.QueryFirmwareInfo();
    ExpectLastError(0, 0);
    EXPECT_EQ(Line.Sent, IdentifyRequest);
    EXPECT_EQ(Line.Received.size(), 120u);
    EXPECT_EQ(Driver.SerialNumber(), u"0012345");

    Line.Clear();
    Driver.SetBaudRate(115200);  // the speed it has: nothing is sent
    EXPECT_EQ(Line.Sent, "");

    Driver.SetBaudRate(9600);  // and back, for the tests that follow on this line
    EXPECT_EQ(Line.Sent, "\x02"
                         "C8536\0"
                         "0\0"
                         "49\x03"s);
    EXPECT_EQ(Platform.LastPort->LineSettings().BaudRate, 9600u);
    Driver.QueryFirmwareInfo();
    ExpectLastError(0, 0);
}

// simprinter --row 3: ВАНТРЕЛ-КОРУМ-Ф, generation 1, which runs no faster
// than 19200 baud.
using OlderDeviceOnLine = OnLine;

TEST_F(OlderDeviceOnLine, RefusedSettingsSendNothingAndKeepTheirValue)
{
    Driver.Open();
    ASSERT_EQ(Driver.EcrModel(), vemKorumF);
    ASSERT_EQ(Driver.Generation(), 1);
    const int32_t PortNum = Driver.PortNum();
    Line.Clear();

    struct TCase {
        const char* What;
        void (*Set)(TVantrelFPrt&);
        int32_t CodeEx;
    };
    const TCase Cases[] = {
        {"port 25", [](TVantrelFPrt& D) { D.SetPortNum(25); }, 1},
        {"speed 4800", [](TVantrelFPrt& D) { D.SetBaudRate(4800); }, 2},
        {"speed 57600 on generation 1", [](TVantrelFPrt& D) { D.SetBaudRate(57600); }, 3},
        {"speed 115200 on generation 1", [](TVantrelFPrt& D) { D.SetBaudRate(115200); }, 3},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        EXPECT_THROW(Case.Set(Driver), EVantInvalidArg);
        ExpectLastError(14, Case.CodeEx);
    }
    EXPECT_EQ(Line.Sent, "");
    EXPECT_EQ(Driver.PortNum(), PortNum);
    EXPECT_EQ(Driver.BaudRate(), 9600);
    EXPECT_EQ(Platform.LastPort->LineSettings().BaudRate, 9600u);

    // The connection is as it was.
    Driver.QueryFirmwareInfo();
    ExpectLastError(0, 0);
    EXPECT_EQ(Line.Sent, IdentifyRequest);
}

}  // namespace
}  // namespace Vant
