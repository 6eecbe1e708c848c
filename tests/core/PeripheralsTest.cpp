// The peripherals and the non-fiscal output against the simulated printer:
// the records of feed, pulses, display speed and header, the streamed texts
// under both protocols, the extended status in its two modes, and the
// refusals that send nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "SimPrinter.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using namespace std::string_literals;

std::vector<uint8_t> Bytes(const std::string& S) { return {S.begin(), S.end()}; }

// The status word bit by which the device says it runs XON/XOFF.
constexpr uint16_t XOnXOffBit = 0x0080;

const TDevice Gen1{3};            // ВАНТРЕЛ-КОРУМ-Ф 1.0
const TDevice Gen2{2, "2.0", 2};  // ВАНТРЕЛ-731.1Ф 2.0
const TDevice Gen3{2};            // ВАНТРЕЛ-731.1Ф VQT B3.01: no extended status
const TDevice Gen7{4};            // Вантрел QT-K B3.03: extended status, header ahead
const TDevice Gen7Old{4, "1.0 QTK B2.99", 7};
const TDevice Gen8{6};  // ВАНТРЕЛ-731.1К
const TDevice Gen9{8};  // Вантрел-736K

// A driver connected to a simulated printer of one device.
// Optionally with the device's link set to XON/XOFF.
struct TConnected : TConnectedDriver<> {
    explicit TConnected(const TDevice& Device, bool XOnXOff = false)
        : TConnectedDriver(Device, [XOnXOff](Sim::TSimPrinter& Printer) {
              if (XOnXOff) Printer.SetStatusWord(uint16_t(Printer.StatusWord() | XOnXOffBit));
          })
    {
    }
};

TEST(Peripherals, EachSendsItsRecord)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        char Cmd;
        std::string Data;
    };
    const TCase Cases[] = {
        {"feed back and cut", Gen2, [](auto& D) { D.FeedAndCut(-5, true); }, 'R',
         "05\0"
         "03\0"s},
        {"feed the most forwards", Gen7, [](auto& D) { D.FeedAndCut(127, false); }, 'R',
         "7F\0"
         "00\0"s},
        {"feed and cut, upper case", Gen9, [](auto& D) { D.FeedAndCut(10, true); }, 'R',
         "0A\0"
         "01\0"s},
        {"feed the most backwards", Gen8, [](auto& D) { D.FeedAndCut(-127, false); }, 'R',
         "7F\0"
         "02\0"s},
        {"no feed at all", Gen3, [](auto& D) { D.FeedAndCut(0, false); }, 'R',
         "00\0"
         "00\0"s},
        {"pulses on channel 2", Gen2, [](auto& D) { D.ExternalPulse(2, 100, 50, 3); }, '8',
         "1\0"
         "64\0"
         "32\0"
         "03\0"s},
        {"pulses at the limits", Gen1, [](auto& D) { D.ExternalPulse(1, 0, 127, 255); }, '8',
         "0\0"
         "00\0"
         "7F\0"
         "FF\0"s},
        {"display at 9600", Gen7, [](auto& D) { D.SetDisplayBaudRate(9600); }, 'C', "4\0"s},
        {"display at 19200", Gen9, [](auto& D) { D.SetDisplayBaudRate(19200); }, 'C', "5\0"s},
        {"display at 57600", Gen3, [](auto& D) { D.SetDisplayBaudRate(57600); }, 'C', "6\0"s},
        {"display at 115200", Gen7, [](auto& D) { D.SetDisplayBaudRate(115200); }, 'C', "7\0"s},
        {"header ahead", Gen7, [](auto& D) { D.PrintHeader(); }, 'a', ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected B(Case.Device);
        Case.Call(B.Driver);
        EXPECT_EQ(B.Driver.ErrCode(), 0);
        ASSERT_EQ(B.Printer.Requests().size(), 2u);
        EXPECT_EQ(B.Printer.Requests()[1].Command, uint8_t(Case.Cmd));
        EXPECT_EQ(B.Printer.Requests()[1].Data, Bytes(Case.Data));
        EXPECT_EQ(B.Printer.Requests()[1].Result, 0);
    }
}

TEST(Peripherals, FeedFrameIsExact)
{
    TConnected B(Gen2);
    B.Driver.FeedAndCut(-5, true);
    // R=52, 8536 = 38 35 33 36, "05" = 30 35, "03" = 30 33: the sum is 1F0.
    EXPECT_EQ(B.BytesSinceOpen(), "\x02R8536\0"
                                  "05\0"
                                  "03\0"
                                  "F0\x03"s);
}

TEST(Peripherals, TheDisplaySpeedLeavesTheLinkSpeed)
{
    TConnected B(Gen7);
    B.Driver.SetDisplayBaudRate(57600);
    EXPECT_EQ(B.Printer.DisplaySpeedCode(), '6');
    EXPECT_EQ(B.Printer.SpeedCode(), '0');
    EXPECT_EQ(B.Driver.BaudRate(), 9600);
}

TEST(Peripherals, RefusalsSendNothing)
{
    struct TCase {
        const char* What;
        TDevice Device;
        std::function<void(TVantrelFPrt&)> Call;
        int32_t Code, CodeEx;
        const char16_t* Message;
    };
    const TCase Cases[] = {
        {"feed on generation 1 before the count", Gen1, [](auto& D) { D.FeedAndCut(128, false); }, 6, 0,
         u"Операция не поддерживается используемой ККМ:\r\nпрогон / отрез чековой ленты"},
        {"feed of 128", Gen2, [](auto& D) { D.FeedAndCut(128, false); }, 14, 37,
         u"Неверное значение аргумента:\r\nневерное число строк прогона чековой ленты"},
        {"feed of -128", Gen2, [](auto& D) { D.FeedAndCut(-128, false); }, 14, 37, nullptr},
        {"feed backwards on generation 7", Gen7, [](auto& D) { D.FeedAndCut(-5, true); }, 14, 38,
         u"Неверное значение аргумента:\r\nнаправление прогона чековой ленты не поддерживается используемой ККМ"},
        {"feed backwards on generation 3", Gen3, [](auto& D) { D.FeedAndCut(-1, false); }, 14, 38, nullptr},
        {"pulse channel 0", Gen2, [](auto& D) { D.ExternalPulse(0, 1, 1, 1); }, 14, 34,
         u"Неверное значение аргумента:\r\nневерный номер канала управления внешним устройством"},
        {"pulse channel 3", Gen2, [](auto& D) { D.ExternalPulse(3, 1, 1, 1); }, 14, 34, nullptr},
        {"pulse channel 2 and more", Gen2, [](auto& D) { D.ExternalPulse(0x10001, 1, 1, 1); }, 14, 34, nullptr},
        {"pulse of -1", Gen2, [](auto& D) { D.ExternalPulse(1, -1, 1, 1); }, 14, 35, nullptr},
        {"pulse of 356, 64h when cut to a byte", Gen2, [](auto& D) { D.ExternalPulse(1, 356, 1, 1); }, 14, 35, nullptr},
        {"pause of 128", Gen2, [](auto& D) { D.ExternalPulse(1, 1, 128, 1); }, 14, 35,
         u"Неверное значение аргумента:\r\nневерное значение интервала импульса"},
        {"count of 256", Gen2, [](auto& D) { D.ExternalPulse(1, 1, 1, 256); }, 14, 36,
         u"Неверное значение аргумента:\r\nневерное значение счетчика импульсов"},
        {"count of -1", Gen2, [](auto& D) { D.ExternalPulse(1, 1, 1, -1); }, 14, 36, nullptr},
        {"display speed 38400", Gen7, [](auto& D) { D.SetDisplayBaudRate(38400); }, 14, 2,
         u"Неверное значение аргумента:\r\nневерное значение скорости обмена данными"},
        {"display speed on generation 8", Gen8, [](auto& D) { D.SetDisplayBaudRate(9600); }, 6, 0,
         u"Операция не поддерживается используемой ККМ:\r\nвывод на дисплей покупателя"},
        {"display on generation 8", Gen8, [](auto& D) { D.ShowDisplay(u"x", true, true); }, 6, 0, nullptr},
        {"display on generation 2", Gen2, [](auto& D) { D.ShowDisplay(u"x", true, true); }, 6, 0, nullptr},
        {"header on sub-version 2.99", Gen7Old, [](auto& D) { D.PrintHeader(); }, 6, 0,
         u"Операция не поддерживается используемой ККМ:\r\nупреждающая печать заголовка чека"},
        {"header on generation 9", Gen9, [](auto& D) { D.PrintHeader(); }, 6, 0, nullptr},
        {"extended status without it", Gen3, [](auto& D) { D.QueryDevExStatus(); }, 6, 0,
         u"Операция не поддерживается используемой ККМ:\r\nзапрос расширенного статуса устройства"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected B(Case.Device);
        const size_t Sent = B.Printer.Received().size();
        EXPECT_ANY_THROW(Case.Call(B.Driver));
        EXPECT_EQ(B.Driver.ErrCode(), Case.Code);
        EXPECT_EQ(B.Driver.ErrCodeEx(), Case.CodeEx);
        if (Case.Message) {
            EXPECT_EQ(B.Driver.ErrMessage(), Case.Message);
        }
        EXPECT_EQ(B.Printer.Received().size(), Sent);
    }
}

TEST(Peripherals, ClosedConnectionIsRefused)
{
    TTestPlatform Platform;
    TVantrelFPrt Driver{nullptr, Platform};
    const std::function<void()> Calls[] = {
        [&] { Driver.PrintNonFiscal(u"x", true, true); }, [&] { Driver.ShowDisplay(u"x", true, true); },
        [&] { Driver.SetDisplayBaudRate(9600); },         [&] { Driver.FeedAndCut(1, false); },
        [&] { Driver.ExternalPulse(1, 1, 1, 1); },        [&] { Driver.QueryDevExStatus(); },
    };
    for (const auto& Call : Calls) {
        EXPECT_THROW(Call(), EVantConnClosed);
        EXPECT_EQ(Driver.ErrCode(), 2);
    }
    // Nothing is identified, so the generation refuses it first.
    EXPECT_THROW(Driver.PrintHeader(), EVantUnsupported);
    EXPECT_EQ(Driver.ErrCode(), 6);
    EXPECT_TRUE(Platform.OpenedNames.empty());
}

// '6' = 36 and 8536 = D6: the opening frame's sum is 10C.
const std::string OpenNonFiscalFrame = "\x02"
                                       "68536\0"
                                       "0C\x03"s;
// '^' = 5E: the sum is 134.
const std::string OpenDisplayFrame = "\x02^8536\0"
                                     "34\x03"s;

TEST(Peripherals, NonFiscalTextUnderXOnXOffGoesInOneStream)
{
    TConnected B(Gen2, true);
    ASSERT_EQ(B.Driver.Protocol(), vprXOnXoff);
    B.Driver.PrintNonFiscal(u"Ab\\1B\n\\7", true, true);
    EXPECT_EQ(B.Driver.ErrCode(), 0);
    EXPECT_EQ(B.BytesSinceOpen(), OpenNonFiscalFrame + "Ab\x1B\n\x07\x1B\x1B");
    EXPECT_EQ(B.Printer.NonFiscalText(), Bytes("Ab\x1B\n\x07"));
    ASSERT_EQ(B.Printer.Requests().size(), 2u);
    // The closing answer was read: the next command finds a quiet line.
    B.Driver.FeedAndCut(1, false);
    EXPECT_EQ(B.Printer.Requests().back().Result, 0);
    EXPECT_EQ(B.Driver.ConnState(), vcsIdle);
}

TEST(Peripherals, NonFiscalTextInSeveralCalls)
{
    TConnected B(Gen2, true);
    B.Driver.PrintNonFiscal(u"ab", true, false);
    B.Driver.PrintNonFiscal(u"cd", false, false);
    B.Driver.PrintNonFiscal(u"e", false, true);
    EXPECT_EQ(B.BytesSinceOpen(), OpenNonFiscalFrame + "abcde\x1B\x1B");
    EXPECT_EQ(B.Printer.NonFiscalText(), Bytes("abcde"));
    EXPECT_EQ(B.Printer.Requests().size(), 2u);
}

TEST(Peripherals, NonFiscalTextUnderBSWaitsForEachAck)
{
    TConnected B(Gen8);
    ASSERT_EQ(B.Driver.Protocol(), vprBS);
    const int32_t Yields = B.Platform.Yields;
    B.Driver.PrintNonFiscal(u"Hi", true, true);
    EXPECT_EQ(B.Driver.ErrCode(), 0);
    EXPECT_EQ(B.BytesSinceOpen(), OpenNonFiscalFrame + "Hi\x1B\x1B");
    EXPECT_EQ(B.Printer.NonFiscalText(), Bytes("Hi"));
    EXPECT_GE(B.Platform.Yields - Yields, 4);  // at least once after each byte
    B.Driver.ExternalPulse(1, 1, 1, 1);
    EXPECT_EQ(B.Printer.Requests().back().Result, 0);
}

// Under BS the device may answer in place of a byte's ACK. The answer is
// read in every case; before the last byte it means text was lost, which is
// a bad answer and never a success.
TEST(Peripherals, AnEarlyAnswerUnderBSEndsTheSending)
{
    struct TCase {
        size_t AnsweredAfter;  // bytes of the text
        bool CloseDoc;
        std::string Sent;
        int32_t ErrCode, ErrCodeEx;
    };
    const TCase Cases[] = {
        {1, true, "H", 15, 6},         {3, true, "Hel", 15, 6},
        {6, true, "Hello\x1B", 15, 6}, {7, true, "Hello\x1B\x1B", 0, 0},  // the answer to ESC ESC: the text is whole
        {2, false, "He", 15, 6},       {5, false, "Hello", 0, 0},         // every byte went
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE("answered after byte " + std::to_string(Case.AnsweredAfter) + (Case.CloseDoc ? ", closing" : ""));
        TConnected B(Gen8);
        B.Printer.AnswerTextAfter(Case.AnsweredAfter);
        if (Case.ErrCode != 0)
            EXPECT_THROW(B.Driver.PrintNonFiscal(u"Hello", true, Case.CloseDoc), EVantBadResponse);
        else
            B.Driver.PrintNonFiscal(u"Hello", true, Case.CloseDoc);
        EXPECT_EQ(B.Driver.ErrCode(), Case.ErrCode);
        EXPECT_EQ(B.Driver.ErrCodeEx(), Case.ErrCodeEx);
        EXPECT_EQ(B.BytesSinceOpen(), OpenNonFiscalFrame + Case.Sent);
        // The answer was read: the next command finds a quiet line.
        B.Driver.ExternalPulse(1, 1, 1, 1);
        EXPECT_EQ(B.Printer.Requests().back().Result, 0);
        EXPECT_EQ(B.Driver.ErrCode(), 0);
    }
}

TEST(Peripherals, ARefusedOpeningSendsNoText)
{
    TConnected B(Gen2, true);
    B.Printer.Plan({.Result = 11});
    EXPECT_THROW(B.Driver.PrintNonFiscal(u"never", true, true), EVantEcrError);
    EXPECT_EQ(B.Driver.ErrCode(), 18);
    EXPECT_EQ(B.Driver.ErrCodeEx(), 11);
    EXPECT_EQ(B.BytesSinceOpen(), OpenNonFiscalFrame);
}

TEST(Peripherals, DisplayTextAndItsDeviceReportIsADisplayError)
{
    TConnected B(Gen9, true);
    int DisplayErrors = 0, PrinterErrors = 0;
    B.Driver.OnDisplayError = [&](TVantrelFPrt& D) {
        ++DisplayErrors;
        EXPECT_EQ(D.ConnState(), vcsDisplayError);
        D.SetRetryOperation(true);
    };
    B.Driver.OnPrinterError = [&](TVantrelFPrt&) { ++PrinterErrors; };
    B.Printer.Plan({.Enquiries = {0x4C}});
    B.Driver.ShowDisplay(u"1\\2", true, true);  // one hexadecimal digit is one byte too
    EXPECT_EQ(B.Driver.ErrCode(), 0);
    EXPECT_EQ(DisplayErrors, 1);
    EXPECT_EQ(PrinterErrors, 0);
    EXPECT_EQ(B.BytesSinceOpen(), OpenDisplayFrame + "\x04"
                                                     "1\x02\x1B\x1B");
    EXPECT_EQ(B.Printer.DisplayText(), Bytes("1\x02"));
}

// Bytes 1 and 3 of the extended status: the cover open (byte 1 bit 2), no
// printer error (byte 1 bit 6 set), the receipt tape out (byte 3 bit 6).
const std::string CoverOpenReceiptOut = "0044004000";

void ExpectCoverOpenReceiptOut(const TVantrelFPrt& Driver)
{
    EXPECT_EQ(Driver.CheckDevStatus(VANT_DSBIT_EX_STATUS), 1);
    EXPECT_EQ(Driver.CheckDevStatus(VANT_DSBIT_OPENED_COVER), 1);
    EXPECT_EQ(Driver.CheckDevStatus(VANT_DSBIT_PRINTER_ERROR), -1);
    EXPECT_EQ(Driver.CheckDevStatus(VANT_DSBIT_RECEIPT_OUT), 1);
}

TEST(Peripherals, ExtendedStatusIsReadAsParameter306)
{
    TConnected B(Gen7);
    B.Printer.Registers().Parameters[306] = CoverOpenReceiptOut;
    int Updates = 0;
    B.Driver.OnStatusUpdate = [&](TVantrelFPrt&) { ++Updates; };
    B.Driver.QueryDevExStatus();
    EXPECT_EQ(B.Driver.ErrCode(), 0);
    // \ = 5C, 8536 = D6, "306" = 33 30 36: the sum is 1CB.
    EXPECT_EQ(B.BytesSinceOpen(), "\x02\\8536\0"
                                  "306\0"
                                  "CB\x03"s);
    ExpectCoverOpenReceiptOut(B.Driver);
    EXPECT_EQ(Updates, 1);
}

TEST(Peripherals, ExtendedStatusAnswerFaults)
{
    struct TCase {
        const char* What;
        std::string Value;
        std::optional<int> AnswerFor;
        int32_t CodeEx;
    };
    const TCase Cases[] = {
        {"another parameter's answer", CoverOpenReceiptOut, 305, 6},
        {"a letter that is no digit", "00G4004000", std::nullopt, 2},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected B(Gen7);
        const uint32_t Before = B.Driver.DevStatus();
        B.Printer.Registers().Parameters[306] = Case.Value;
        B.Printer.Registers().AnswerFor = Case.AnswerFor;
        EXPECT_THROW(B.Driver.QueryDevExStatus(), EVantBadResponse);
        EXPECT_EQ(B.Driver.ErrCode(), 15);
        EXPECT_EQ(B.Driver.ErrCodeEx(), Case.CodeEx);
        EXPECT_EQ(B.Driver.DevStatus(), Before);
    }
}

// The status event is muted for the extended status exchange only: the next
// command's status change is heard again, after a success or a failure.
TEST(Peripherals, TheStatusEventIsHeardAgainAfterTheExtendedStatus)
{
    for (const bool Fails : {false, true}) {
        SCOPED_TRACE(Fails);
        TConnected B(Gen7);
        B.Printer.Registers().Parameters[306] = CoverOpenReceiptOut;
        if (Fails) B.Printer.Plan({.Result = 21});  // the exchange itself fails
        int Updates = 0;
        B.Driver.OnStatusUpdate = [&](TVantrelFPrt&) { ++Updates; };
        if (Fails)
            EXPECT_THROW(B.Driver.QueryDevExStatus(), EVantEcrError);
        else
            B.Driver.QueryDevExStatus();
        const int Before = Updates;
        const uint32_t Status = B.Driver.DevStatus();
        B.Printer.SetStatusByte(0xFF);
        B.Driver.FeedAndCut(1, false);
        ASSERT_NE(B.Driver.DevStatus(), Status);
        EXPECT_EQ(Updates, Before + 1);
    }
}

TEST(Peripherals, ExtendedStatusInsideAPrinterWaitUsesTheEnquiryByte)
{
    TConnected B(Gen7, true);
    B.Printer.Registers().Parameters[306] = CoverOpenReceiptOut;
    // Noise before the answer to the enquiry is skipped.
    B.Printer.Plan({.Enquiries = {0x4C}, .EnquiryStray = {'x', 0x06}});
    int Handled = 0;
    B.Driver.OnPrinterError = [&](TVantrelFPrt& D) {
        ++Handled;
        D.QueryDevExStatus();
        EXPECT_EQ(D.ErrCode(), 0);
        ExpectCoverOpenReceiptOut(D);
        // The waiting command has its state and its external timeout again.
        EXPECT_EQ(D.ConnState(), vcsPrinterError);
        EXPECT_EQ(B.Port->GetTimeouts().ReadTotalConstant, 30000u);
        D.SetRetryOperation(true);
    };
    B.Driver.FeedAndCut(2, false);
    EXPECT_EQ(Handled, 1);
    EXPECT_EQ(B.Driver.ErrCode(), 0);
    // R=52, 8536 = D6, "02" = 30 32, "00" = 30 30: the sum is 1EA.
    EXPECT_EQ(B.BytesSinceOpen(), "\x02R8536\0"
                                  "02\0"
                                  "00\0"
                                  "EA\x03"
                                  "\x07\x04"s);
    ASSERT_EQ(B.Printer.Requests().size(), 2u);
    EXPECT_EQ(B.Printer.Requests()[1].Result, 0);
}

TEST(Peripherals, AFailedEnquiryStillRestoresTheWait)
{
    TConnected B(Gen7, true);
    B.Printer.Registers().AnswerFor = 305;  // the enquiry is answered for another parameter
    B.Printer.Plan({.Enquiries = {0x4C}});
    int Refused = 0;
    B.Driver.OnPrinterError = [&](TVantrelFPrt& D) {
        try {
            D.QueryDevExStatus();
        } catch (const EVantBadResponse& E) {
            ++Refused;
            EXPECT_EQ(E.CodeEx(), 6);
        }
        EXPECT_EQ(D.ConnState(), vcsPrinterError);
        EXPECT_EQ(B.Port->GetTimeouts().ReadTotalConstant, 30000u);
        D.SetRetryOperation(true);
    };
    B.Driver.FeedAndCut(2, false);
    EXPECT_EQ(Refused, 1);
    EXPECT_EQ(B.Driver.ErrCode(), 0);
}

}  // namespace
}  // namespace Vant::Test
