#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <typeinfo>
#include <vector>

#include "Exceptions.h"
#include "TestLine.h"
#include "Win32Platform.h"
#include "Win32SerialPort.h"

namespace Vant {
namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;
using TBuffer = std::vector<uint8_t>;

constexpr uint8_t Xon = 0x11, Xoff = 0x13;

int64_t MsSince(TClock::time_point Start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - Start).count();
}

TEST(Win32SerialPort, AMissingPortGivesThePortOpeningError)
{
    for (auto Open :
         {+[] { TWin32SerialPort Port(PortName(199)); }, +[] { Win32Platform().OpenSerialPort(PortName(199)); }}) {
        try {
            Open();
            FAIL() << "a port that is not there opened";
        } catch (const EBaseError& E) {
            EXPECT_EQ(typeid(E), typeid(EBaseError));  // not an operating-system error
            EXPECT_EQ(E.Message(), u"Ошибка открытия порта.");
        }
    }
}

// The driver's line settings, as the port holds them: 9600 8N1 with XON/XOFF
// on output alone. A speed change leaves everything else as it was.
TEST(Win32SerialPort, LineSettingsAreTheDriversOwn)
{
    const DCB Dcb = DriverLineSettings(9600);
    EXPECT_EQ(Dcb.DCBlength, sizeof(DCB));
    EXPECT_EQ(Dcb.BaudRate, 9600u);
    EXPECT_EQ(Dcb.fBinary, 1u);
    EXPECT_EQ(Dcb.fParity, 0u);
    EXPECT_EQ(Dcb.fOutxCtsFlow, 0u);
    EXPECT_EQ(Dcb.fOutxDsrFlow, 0u);
    EXPECT_EQ(Dcb.fDtrControl, 0u);  // disabled: the line is held off
    EXPECT_EQ(Dcb.fRtsControl, 0u);
    EXPECT_EQ(Dcb.fOutX, 1u);
    EXPECT_EQ(Dcb.fInX, 0u);
    EXPECT_EQ(Dcb.fErrorChar, 0u);
    EXPECT_EQ(Dcb.fNull, 0u);
    EXPECT_EQ(Dcb.fAbortOnError, 0u);
    EXPECT_EQ(Dcb.ByteSize, 8);
    EXPECT_EQ(Dcb.Parity, 0);    // none
    EXPECT_EQ(Dcb.StopBits, 0);  // one
    EXPECT_EQ(Dcb.XonChar, 0x11);
    EXPECT_EQ(Dcb.XoffChar, 0x13);
    EXPECT_EQ(Dcb.XonLim, 0);
    EXPECT_EQ(Dcb.XoffLim, 0);
    // Everything else stays zero.
    EXPECT_EQ(Dcb.fDsrSensitivity, 0u);
    EXPECT_EQ(Dcb.fTXContinueOnXoff, 0u);
    EXPECT_EQ(Dcb.ErrorChar, 0);
    EXPECT_EQ(Dcb.EofChar, 0);
    EXPECT_EQ(Dcb.EvtChar, 0);
}

// The port of the harness, with linepeer on the other end sending back every
// byte it gets (and, after an XOFF, XON two seconds later: --xon-after 2000).
class Win32SerialPortLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto PortNum = TestPortNum();
        if (!PortNum) GTEST_SKIP() << NoTestLine;
        FName = PortName(*PortNum);
        FPort = std::make_unique<TWin32SerialPort>(FName);
        FPort->SetLineSettings(9600);
        FPort->SetTimeouts({.ReadTotalConstant = 1000, .WriteTotalConstant = 1000});
    }

    // Reads until Count bytes came or a read brings nothing.
    TBuffer ReadUpTo(size_t Count)
    {
        TBuffer Got(Count);
        size_t Have = 0;
        while (Have < Count) {
            const int32_t Read = FPort->Read(TBytes(Got).subspan(Have));
            if (Read == 0) break;
            Have += size_t(Read);
        }
        Got.resize(Have);
        return Got;
    }

    // Runs Action on a second thread after Delay, while the caller blocks;
    // the thread is joined however the caller leaves, and keeps its errors.
    template <typename TAction>
    std::jthread After(std::chrono::milliseconds Delay, TAction Action)
    {
        return std::jthread([=] {
            std::this_thread::sleep_for(Delay);
            try {
                Action();
            } catch (const std::exception& E) {
                ADD_FAILURE() << "on the second thread: " << E.what();
            }
        });
    }

    std::string FName;
    std::unique_ptr<TWin32SerialPort> FPort;
};

// XON and XOFF are not among them: the line itself takes those as flow control.
TEST_F(Win32SerialPortLine, EveryOtherByteCrossesTheLineUnchanged)
{
    // Bytes that a line left in text mode would change or act on: NUL, ETX
    // (interrupt), LF and CR (translated), SUB, DEL, and the high half.
    const TBuffer Frame = {0x02, 0x45, 0x00, 0x03, 0x0A, 0x0D, 0x1A, 0x7F, 0x80, 0xFF, 0x0D, 0x0A};
    EXPECT_EQ(FPort->Write(Frame), 12);
    FPort->Flush();
    EXPECT_EQ(ReadUpTo(Frame.size()), Frame);

    TBuffer All;
    for (int Value = 0; Value < 256; ++Value)
        if (Value != Xon && Value != Xoff) All.push_back(uint8_t(Value));
    EXPECT_EQ(FPort->Write(All), 254);
    EXPECT_EQ(ReadUpTo(All.size()), All);

    EXPECT_FALSE(FPort->IsHeldByXoff());
    EXPECT_EQ(FPort->Write({}), 0);
    EXPECT_EQ(FPort->Read({}), 0);
}

TEST_F(Win32SerialPortLine, SettingsReadBackAsSet)
{
    const TPortTimeouts Timeouts{.ReadInterval = 1,
                                 .ReadTotalMultiplier = 2,
                                 .ReadTotalConstant = 3,
                                 .WriteTotalMultiplier = 4,
                                 .WriteTotalConstant = 5};
    FPort->SetTimeouts(Timeouts);
    EXPECT_EQ(FPort->GetTimeouts(), Timeouts);

    FPort->SetLineSettings(19200);
    DCB Dcb = FPort->LineSettings();
    EXPECT_EQ(Dcb.BaudRate, 19200u);
    EXPECT_EQ(Dcb.ByteSize, 8);
    EXPECT_EQ(Dcb.Parity, 0);
    EXPECT_EQ(Dcb.StopBits, 0);
    EXPECT_EQ(Dcb.fOutX, 1u);
    EXPECT_EQ(Dcb.fInX, 0u);
    EXPECT_EQ(Dcb.fOutxCtsFlow, 0u);

    FPort->SetBaudRate(115200);
    Dcb = FPort->LineSettings();
    EXPECT_EQ(Dcb.BaudRate, 115200u);
    EXPECT_EQ(Dcb.ByteSize, 8);
    EXPECT_EQ(Dcb.fOutX, 1u);
    EXPECT_EQ(Dcb.fInX, 0u);
}

// The total timeout is the constant plus the multiplier for each byte asked
// for; the interval timeout ends a read once the bytes stop coming.
TEST_F(Win32SerialPortLine, ReadsEndAtTheirTimeouts)
{
    uint8_t Buffer[10];
    FPort->SetTimeouts({.ReadTotalConstant = 300});
    auto Start = TClock::now();
    EXPECT_EQ(FPort->Read(Buffer), 0);
    EXPECT_GE(MsSince(Start), 250);
    EXPECT_LT(MsSince(Start), 1500);

    FPort->SetTimeouts({.ReadTotalMultiplier = 100});
    Start = TClock::now();
    EXPECT_EQ(FPort->Read(TBytes(Buffer, 5)), 0);
    EXPECT_GE(MsSince(Start), 450);
    EXPECT_LT(MsSince(Start), 1500);

    FPort->SetTimeouts({.ReadInterval = 50, .ReadTotalConstant = 5000, .WriteTotalConstant = 1000});
    EXPECT_EQ(FPort->Write(TBuffer{'a', 'b', 'c'}), 3);
    Start = TClock::now();
    EXPECT_EQ(FPort->Read(Buffer), 3);
    EXPECT_LT(MsSince(Start), 2000);
    EXPECT_EQ(TBuffer(Buffer, Buffer + 3), (TBuffer{'a', 'b', 'c'}));
}

TEST_F(Win32SerialPortLine, PurgeEmptiesWhatCameIn)
{
    EXPECT_EQ(FPort->Write(TBuffer{1, 2, 3, 4, 5}), 5);
    Sleep(200);  // the peer's answer is in by now
    FPort->Purge();
    FPort->SetTimeouts({.ReadTotalConstant = 200});
    EXPECT_EQ(ReadUpTo(5), TBuffer{});
}

// A read waiting for a silent peer returns as soon as another thread cancels
// it, with nothing and no error; so does any read until the cancel is
// cleared, and after that a read waits for its timeout again.
TEST_F(Win32SerialPortLine, CancelPendingCutsABlockedReadShort)
{
    FPort->SetTimeouts({.ReadTotalConstant = 10000});
    uint8_t Buffer[10];
    std::vector<int64_t> LatenciesUs;
    for (int Round = 0; Round < 20; ++Round) {
        TClock::time_point Cancelled;
        std::jthread Canceller = After(50ms, [&] {
            Cancelled = TClock::now();
            FPort->CancelPending();
        });
        const auto Start = TClock::now();
        const int32_t Read = FPort->Read(Buffer);
        const auto Returned = TClock::now();
        Canceller.join();
        EXPECT_EQ(Read, 0);
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(Returned - Start).count(), 3000);
        LatenciesUs.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Returned - Cancelled).count());
        FPort->ClearCancel();
    }
    std::sort(LatenciesUs.begin(), LatenciesUs.end());
    std::printf("[          ] read cancelled in %.1f ms (median), %.1f ms (worst) over %zu rounds\n",
                LatenciesUs[LatenciesUs.size() / 2] / 1000.0, LatenciesUs.back() / 1000.0, LatenciesUs.size());

    FPort->CancelPending();  // before the read: it returns at once all the same
    auto Start = TClock::now();
    EXPECT_EQ(FPort->Read(Buffer), 0);
    EXPECT_LT(MsSince(Start), 3000);

    FPort->ClearCancel();
    FPort->SetTimeouts({.ReadTotalConstant = 300});
    Start = TClock::now();
    EXPECT_EQ(FPort->Read(Buffer), 0);
    EXPECT_GE(MsSince(Start), 250);
}

TEST_F(Win32SerialPortLine, ACancelledReadKeepsTheBytesItGot)
{
    FPort->SetTimeouts({.ReadTotalConstant = 10000, .WriteTotalConstant = 1000});
    EXPECT_EQ(FPort->Write(TBuffer{'o', 'k'}), 2);
    uint8_t Buffer[10] = {};
    std::jthread Canceller = After(500ms, [&] { FPort->CancelPending(); });
    const int32_t Read = FPort->Read(Buffer);
    Canceller.join();
    FPort->ClearCancel();
    EXPECT_EQ(Read, 2);
    EXPECT_EQ(TBuffer(Buffer, Buffer + 2), (TBuffer{'o', 'k'}));
}

// The peer sends the XOFF back and lets the line go two seconds later. In
// between, a write is held: it ends when cancelled from another thread, or
// when its timeout runs out, with what went through. Once the line goes on,
// exactly those bytes and the next ones arrive.
TEST_F(Win32SerialPortLine, AWriteHeldByXoffEndsWhenCancelledOrTimedOut)
{
    FPort->SetTimeouts({.ReadTotalConstant = 200, .WriteTotalConstant = 10000});
    EXPECT_EQ(FPort->Write(TBuffer{Xoff}), 1);
    Sleep(100);

    bool HeldSeen = false;
    std::jthread Canceller = After(300ms, [&] {
        HeldSeen = FPort->IsHeldByXoff();
        FPort->CancelPending();
    });
    auto Start = TClock::now();
    const int32_t Cancelled = FPort->Write(TBuffer(100, 'x'));
    const int64_t CancelledAfterMs = MsSince(Start);
    Canceller.join();
    FPort->ClearCancel();
    EXPECT_LT(Cancelled, 100);
    EXPECT_GE(CancelledAfterMs, 250);
    EXPECT_LT(CancelledAfterMs, 1000);
    std::printf("[          ] held write: %d of 100 bytes, cancelled after %lld ms; hold %s by the port's status\n",
                Cancelled, (long long)CancelledAfterMs, HeldSeen ? "reported" : "not reported");

    FPort->SetTimeouts({.ReadTotalConstant = 200, .WriteTotalConstant = 300});
    Start = TClock::now();
    const int32_t TimedOut = FPort->Write(TBuffer(100, 'y'));
    EXPECT_LT(TimedOut, 100);
    EXPECT_GE(MsSince(Start), 250);
    EXPECT_LT(MsSince(Start), 1000);

    Sleep(2000);  // past the peer's XON
    FPort->SetTimeouts({.ReadInterval = 100, .ReadTotalConstant = 3000, .WriteTotalConstant = 1000});
    EXPECT_EQ(FPort->Write(TBuffer{'o', 'n'}), 2);
    TBuffer Expected(size_t(Cancelled), 'x');
    Expected.insert(Expected.end(), size_t(TimedOut), 'y');
    Expected.insert(Expected.end(), {'o', 'n'});
    EXPECT_EQ(ReadUpTo(Expected.size() + 1), Expected);
}

// The port can be opened again once it is closed. (Wine lets a second handle
// open a port that is open; Windows refuses it, as the driver expects.)
TEST_F(Win32SerialPortLine, AClosedPortOpensAgain)
{
    FPort->Close();
    FPort->Close();  // closed already: nothing to do
    TWin32SerialPort Again(FName);
    Again.SetLineSettings(9600);
}

}  // namespace
}  // namespace Vant
