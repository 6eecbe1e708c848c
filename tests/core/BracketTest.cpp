#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "VantErrors.h"
#include "VantrelFPrt.h"

// The command bracket: what every public operation leaves as the last error,
// when the finish event is reset and signalled, and the cancellation.

namespace Vant {
namespace {

// A platform whose event counts what the bracket does to it.
class TCountingEvent final : public IManualResetEvent {
public:
    int Sets = 0, Resets = 0;
    bool Signalled = true;
    void Set() override { ++Sets, Signalled = true; }
    void Reset() override { ++Resets, Signalled = false; }
    void Wait() override {}
};

class TBracketPlatform final : public IPlatform {
public:
    TCountingEvent* Event = nullptr;
    bool FailLock = false, FailEvent = false;

    std::unique_ptr<ICriticalSection> NewCriticalSection() override
    {
        if (FailLock) throw EOutOfMemory();
        return NewStdCriticalSection();
    }
    std::unique_ptr<IManualResetEvent> NewManualResetEvent(bool) override
    {
        if (FailEvent) throw ESystemError(8, u"Недостаточно памяти.");
        auto E = std::make_unique<TCountingEvent>();
        Event = E.get();
        return E;
    }
    void YieldThread() override {}
    uint64_t TickCountMs() override { return 0; }
    TDateTime Now() override { return 0; }
    std::unique_ptr<ISerialPort> OpenSerialPort(const std::string&) override
    {
        throw EBaseError(TText(MessageText(TMsg::PortOpenError)));
    }
    // The bracket's tests stream no settings.
    std::vector<uint8_t> ProtectSecret(TConstBytes) override { return {}; }
    std::optional<std::vector<uint8_t>> UnprotectSecret(TConstBytes) override { return std::nullopt; }
};

// Opens the bracket to the tests: runs any work as a public operation would.
class TProbe : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    template <typename TWork>
    void Run(TWork&& Work)
    {
        Command(Work);
    }
    void UserGaveUpAWait() { FLink.Exchange().FOperationCancelled = true; }
    void CacheCompoundReceipt(TVantOperType Oper) { FDocState.FFiscalCacheOper = Oper; }
    void ChangeState(TVantConnState State) { ChangeConnState(State); }
    TResults& Results() { return FResults; }
};

class Bracket : public ::testing::Test {
protected:
    TBracketPlatform Platform;
    TProbe Driver{nullptr, Platform};

    // Runs work that raises, checks that the same exception reached the
    // caller, and returns nothing: the last error is what is looked at.
    template <typename TException, typename TWork>
    void RunFailing(TWork&& Work)
    {
        EXPECT_THROW(Driver.Run(Work), TException);
    }

    void ExpectLastError(int32_t Code, int32_t CodeEx, TTextView Message)
    {
        EXPECT_EQ(Driver.ErrCode(), Code);
        EXPECT_EQ(Driver.ErrCodeEx(), CodeEx);
        EXPECT_EQ(Driver.ErrMessage(), Message);
    }
};

TEST_F(Bracket, FreshObjectHasItsDefaults)
{
    EXPECT_EQ(Driver.Version(), u"1.7 (101)");
    EXPECT_EQ(Driver.VersionNumber(), 0x107);
    EXPECT_EQ(Driver.BuildNumber(), 101);
    EXPECT_EQ(Driver.PortNum(), 1);
    EXPECT_EQ(Driver.BaudRate(), 9600);
    EXPECT_EQ(Driver.InternalTimeout(), 1000);
    EXPECT_EQ(Driver.ExternalTimeout(), 30000);
    EXPECT_EQ(Driver.Password(), u"8536");
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    EXPECT_FALSE(Driver.GetConnected());
    EXPECT_FALSE(Driver.Active());
    EXPECT_EQ(Driver.EcrModel(), vemUnknown);
    EXPECT_EQ(Driver.Generation(), 0);
    EXPECT_EQ(Driver.GetDocStatus(), vdsUnknown);
    ExpectLastError(0, 0, u"");
    EXPECT_EQ(Platform.Event->Resets, 0);  // signalled until the first command

    Driver.SetVersion(u"9.9 (1)");
    EXPECT_EQ(Driver.Version(), u"1.7 (101)");
}

TEST_F(Bracket, SuccessClearsAnyEarlierError)
{
    RunFailing<EVantNoResponse>([] { throw EVantNoResponse(); });
    ExpectLastError(3, 0, u"ККМ не отвечает");
    Driver.Run([] {});
    ExpectLastError(0, 0, u"Нет ошибки");
    EXPECT_EQ(Platform.Event->Resets, 2);
    EXPECT_EQ(Platform.Event->Sets, 2);
    EXPECT_TRUE(Platform.Event->Signalled);
}

TEST_F(Bracket, RecordsEachKindOfFailureAndLetsTheSameExceptionGoOn)
{
    const EVantInvalidArg* Seen = nullptr;
    try {
        Driver.Run([] { throw EVantInvalidArg(VANT_IAE_INVALID_TIMEOUT); });
    } catch (const EVantInvalidArg& E) {
        Seen = &E;
        EXPECT_EQ(E.CodeEx(), 4);
    }
    ASSERT_NE(Seen, nullptr);
    ExpectLastError(14, 4, u"Неверное значение аргумента:\r\nневерное значение таймаута");

    RunFailing<EOutOfMemory>([] { throw EOutOfMemory(); });
    ExpectLastError(16, 0, u"Недостаточно памяти для выполнения операции");

    RunFailing<std::bad_alloc>([] { throw std::bad_alloc(); });
    ExpectLastError(16, 0, u"Недостаточно памяти для выполнения операции");

    RunFailing<ESystemError>([] { throw ESystemError(5, u"Отказано в доступе."); });
    ExpectLastError(17, 5, u"Ошибка операционной системы:\r\nОтказано в доступе. (5)");

    RunFailing<EBaseError>([] { throw EBaseError(u"Ошибка открытия порта."); });
    ExpectLastError(999, 0, u"Ошибка открытия порта.");

    RunFailing<EIntOverflow>([] { throw EIntOverflow(); });
    ExpectLastError(999, 0, MessageText(TMsg::IntOverflow));

    RunFailing<std::runtime_error>([] { throw std::runtime_error("not ours"); });
    ExpectLastError(999, 0, u"Неизвестная ошибка");

    RunFailing<int>([] { throw 42; });
    ExpectLastError(999, 0, u"Неизвестная ошибка");
}

TEST_F(Bracket, CancelledWaitEndsASuccessfulCommandOnlyWithCancelException)
{
    Driver.Run([&] { Driver.UserGaveUpAWait(); });
    ExpectLastError(0, 0, u"Нет ошибки");

    Driver.SetCancelException(true);
    RunFailing<EVantOperationCancelled>([&] { Driver.UserGaveUpAWait(); });
    ExpectLastError(20, 0, u"Операция была отменена");
    EXPECT_TRUE(Platform.Event->Signalled);

    // A command that fails reports its own error, not the cancellation.
    RunFailing<EVantNoResponse>([&] {
        Driver.UserGaveUpAWait();
        throw EVantNoResponse();
    });
    ExpectLastError(3, 0, u"ККМ не отвечает");

    // The next command starts with the flag cleared.
    Driver.Run([] {});
    ExpectLastError(0, 0, u"Нет ошибки");
}

TEST_F(Bracket, NestedCommandLeavesTheEventAndTheLastErrorToTheOutermost)
{
    Driver.SetCancelException(true);
    RunFailing<EVantOperationCancelled>([&] {
        const int ResetsBefore = Platform.Event->Resets;
        // A handler runs a command of its own that fails, and swallows it.
        try {
            Driver.Run([] { throw EVantEcrError(12); });
        } catch (const EVantEcrError&) {
        }
        EXPECT_EQ(Driver.ErrCode(), 18);  // the handler sees what its command did
        EXPECT_EQ(Platform.Event->Resets, ResetsBefore);
        EXPECT_EQ(Platform.Event->Sets, 0);
        EXPECT_FALSE(Platform.Event->Signalled);

        // A nested bracket neither clears nor raises the outer cancellation.
        Driver.UserGaveUpAWait();
        Driver.SetRetryOperation(true);
        EXPECT_FALSE(Platform.Event->Signalled);
    });
    // The outer command succeeded apart from the wait the user gave up.
    ExpectLastError(20, 0, u"Операция была отменена");
    EXPECT_TRUE(Driver.RetryOperation());
    EXPECT_EQ(Platform.Event->Sets, 1);
}

TEST_F(Bracket, SwallowedNestedFailureLeavesTheOuterCommandSuccessful)
{
    Driver.Run([&] {
        try {
            Driver.Run([] { throw EVantNoResponse(); });
        } catch (const EVantNoResponse&) {
        }
    });
    ExpectLastError(0, 0, u"Нет ошибки");
}

TEST_F(Bracket, NestedSuccessKeepsAFailureTheOuterCommandRecorded)
{
    // The way a failed opening closes the port: record, clean up, go on.
    RunFailing<EVantUnknownDevice>([&] {
        try {
            throw EVantUnknownDevice();
        } catch (...) {
            Driver.Run([] {});
            throw;
        }
    });
    ExpectLastError(4, 0, u"ККМ не опознана");
}

TEST_F(Bracket, WritingRetryOperationIsACommand)
{
    RunFailing<EVantNoResponse>([] { throw EVantNoResponse(); });
    Driver.SetRetryOperation(true);
    EXPECT_TRUE(Driver.RetryOperation());
    ExpectLastError(0, 0, u"Нет ошибки");
}

// A driver whose finish event cannot be made could not make an abort wait for
// its command: the failure is reported, as the lock's is.
TEST(BracketCreation, LockFailureIsOutOfMemoryAndEventFailureIsReported)
{
    TBracketPlatform Platform;
    Platform.FailLock = true;
    EXPECT_THROW(TProbe(nullptr, Platform), EOutOfMemory);
    Platform.FailLock = false;
    Platform.FailEvent = true;
    EXPECT_THROW(TProbe(nullptr, Platform), ESystemError);
}

TEST_F(Bracket, NotificationsAndGetters)
{
    int StateEvents = 0, StatusEvents = 0, Sent = 0;
    Driver.DoStatusUpdate();  // no handler: nothing happens
    Driver.OnConnStateUpdate = [&](TVantrelFPrt&) { ++StateEvents; };
    Driver.OnStatusUpdate = [&](TVantrelFPrt&) { ++StatusEvents; };
    Driver.ChangeState(vcsNone);
    Driver.ChangeState(vcsIdle);  // no port is open: the connection stays closed
    EXPECT_EQ(StateEvents, 0);
    EXPECT_EQ(Driver.ConnState(), vcsNone);
    Driver.DoStatusUpdate();
    EXPECT_EQ(StatusEvents, 1);

    // With no port open, a data notification ends the command that raised it.
    const uint8_t Bytes[] = {0x02, 0x45};
    Driver.OnDataSend = [&](TVantrelFPrt&, const void*, int32_t Size) { Sent += Size; };
    EXPECT_THROW(Driver.DoDataSend(Bytes), EVantConnClosed);
    EXPECT_EQ(Sent, 2);
    EXPECT_THROW(Driver.DoNoResponse(), EVantConnClosed);

    Driver.CacheCompoundReceipt(votRefund);
    EXPECT_EQ(Driver.GetDocStatus(), vdsCached);
    EXPECT_EQ(Driver.GetCurrentOper(), votRefund);
    EXPECT_EQ(Driver.GetEcrHour(), 0);
    EXPECT_EQ(Driver.GetLastDocMin(), 0);
}

TEST_F(Bracket, HourAndMinuteGettersReadTheirOwnDateTimes)
{
    // 5 March 2024 (day 45356) at four different times, one for each value.
    Driver.Results().FEcrDateTime = 45'356 + (13 * 60 + 7) / 1440.0;
    Driver.Results().FReportDateTime = 45'356 + (23 * 60 + 59) / 1440.0;
    Driver.Results().FDayDateTime = 45'356 + (8 * 60 + 1) / 1440.0;
    Driver.Results().FLastDoc.FLastDocDateTime = 45'356 + (17 * 60 + 42) / 1440.0;
    EXPECT_EQ(Driver.GetEcrHour(), 13);
    EXPECT_EQ(Driver.GetEcrMin(), 7);
    EXPECT_EQ(Driver.GetReportHour(), 23);
    EXPECT_EQ(Driver.GetReportMin(), 59);
    EXPECT_EQ(Driver.GetDayHour(), 8);
    EXPECT_EQ(Driver.GetDayMin(), 1);
    EXPECT_EQ(Driver.GetLastDocHour(), 17);
    EXPECT_EQ(Driver.GetLastDocMin(), 42);
    EXPECT_EQ(Driver.ErrCode(), 0);  // no bracket: the last error is untouched
    EXPECT_EQ(Driver.ErrMessage(), u"");
}

}  // namespace
}  // namespace Vant
