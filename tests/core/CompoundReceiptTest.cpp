// The compound receipt of the V03 group and the copy of the last document,
// against the simulated printer: the 'S' requests byte for byte, the document
// held in the driver and then on the device, the refusals, and the close that
// is never carried out twice when its answer fails.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ConnectedDriver.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using TFrame = std::vector<uint8_t>;

const TDevice Gen3{2};  // ВАНТРЕЛ-731.1Ф VQT B3.01
// Shares its first value with Gen3; the other two values set it apart, and the copy test expects
// this one to be refused.
const TDevice Gen6{2, "6.0", 6};
const TDevice Gen7QuickInfo{4};  // Вантрел QT-K B3.03
// Refuses the compound receipt but opens an ordinary one, which gives the tests a document of
// another kind.
const TDevice Gen8{6};           // ВАНТРЕЛ-731.1К
const TDevice Gen9{8};           // Вантрел-736K

// Written out byte by byte as a check independent of RequestFrame. The bytes from 'J' to the zero
// add up to 0x4A + 0x38 + 0x35 + 0x33 + 0x36 + 0 = 0x120, whose low byte gives the "20" before
// ETX.
const TFrame JFrame{0x02, 'J', '8', '5', '3', '6', 0, '2', '0', 0x03};

constexpr uint8_t Custom = 99;  // a free text line: no vertical order to keep
// Totals and the fiscal sign do keep a vertical order: after a total at offset 10, a sign at
// offset 5 is refused.
constexpr uint8_t Total = 12;
constexpr uint8_t FiscalSign = 20;

// The adders come later: the tests place properties as they will.
class TDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    // Writes straight into the driver's property buffer. The length comes from the view, so Data
    // needs no terminating zero and may be empty.
    void AddProp(uint8_t Kind, std::string_view Data, int32_t VOffset)
    {
        FProps.AddDocProperty(FDevice, Kind, 0, TConstBytes(reinterpret_cast<const uint8_t*>(Data.data()), Data.size()),
                              0, VOffset);
    }
    // What the driver still holds: zero once the device has accepted a portion or a close,
    // unchanged after one that failed.
    int32_t PropsCount() const { return FProps.FDocPropsCount; }
    // Changes only when an opening succeeds, so a test can tell a refused opening from one that
    // left a trace.
    int32_t LastOpened() const { return Oper1; }
};

// A custom line as the 61-byte record gives it: kind, flag word, offsets, text.
TFrame CustomRecord(std::string_view VOffset, std::string_view Text)
{
    // Each pair is a byte position in the record and the text placed there. The kind is fixed at
    // 99, so other kinds need a Layout of their own.
    return Layout(61, {{0, "99"}, {3, "0000"}, {8, "0"}, {11, VOffset}, {20, Text}});
}

// The day open, and an X report the device's last document.
struct TConnected : TConnectedDriver<TDriver> {
    explicit TConnected(const TDevice& Device)
        : TConnectedDriver(Device, [](Sim::TSimPrinter& Printer) {
              Printer.SetDayOpen(true);
              // This report gets number 1, so the tests expect DocNum 2 after one registered
              // receipt and 1 when nothing was registered.
              Printer.Register('4', "0.00");  // the device's last document: an X report
          })
    {
    }

    void AddLines(int Count, int FromVOffset = 1)
    {
        for (int i = 0; i < Count; ++i)
            Driver.AddProp(Custom, "Line " + std::to_string(FromVOffset + i), FromVOffset + i);
    }
};

TEST(CompoundReceipt, OpeningHoldsTheReceiptInTheDriverAndSendsNothing)
{
    TConnected Connected(Gen9);
    Connected.Driver.OpenFiscalDoc(votSale);
    EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsCached);
    EXPECT_EQ(Connected.Driver.GetCurrentOper(), votSale);
    // The letters of the requests in the order sent, so an empty string means no traffic at all.
    EXPECT_EQ(Connected.SentSinceOpen(), "");
    EXPECT_THROW(Connected.Driver.OpenFiscalDoc(votRefund), EVantDocOpened);
    // The refused second opening must leave the first receipt as it was, with the operation that
    // its close will send.
    EXPECT_EQ(Connected.Driver.GetCurrentOper(), votSale);
    EXPECT_EQ(Connected.Driver.LastOpened(), votSale);
}

TEST(CompoundReceipt, OpeningRefusesOtherGroupsAndOperationsOfAnotherGeneration)
{
    // Here the device is refused as a whole, whatever the operation; on generation 9 below it is
    // the operation that is refused.
    TConnected OnGen8(Gen8);
    EXPECT_THROW(OnGen8.Driver.OpenFiscalDoc(votSale), EVantUnsupported);
    EXPECT_EQ(OnGen8.Driver.GetDocStatus(), vdsClosed);

    TConnected Connected(Gen9);
    // EXPECT_THROW cannot look inside the exception, and the extended code is part of what is
    // checked.
    try {
        Connected.Driver.OpenFiscalDoc(votBuying);
        ADD_FAILURE() << "the buying is not a generation 9 operation";
    } catch (const EVantInvalidArg& E) {
        EXPECT_EQ(E.CodeEx(), 9);
    }
    EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Connected.Driver.LastOpened(), votUnknown);  // a refused operation opens nothing
    EXPECT_THROW(Connected.Driver.OpenFiscalDoc(1000), EVantInvalidArg);
    EXPECT_EQ(Connected.Driver.LastOpened(), votUnknown);
    EXPECT_EQ(Connected.SentSinceOpen(), "");
}

TEST(CompoundReceipt, ACachedReceiptClosesInOneRequestAfterReadingTheLastDocument)
{
    TConnected Connected(Gen9);
    Connected.Driver.OpenFiscalDoc(votSale);
    Connected.AddLines(12);
    Connected.Driver.CloseFiscalDoc();

    // Nine bytes: the operation letter, a zero, a two-character flag, a zero, then the record
    // count as decimal text filled up with zeros. The flag is "04" for a close, "00" for a portion
    // and "08" for a cancel.
    const TFrame Header{'0', 0, '0', '4', 0, '1', '2', 0, 0};
    TFrame Data = Header;
    for (int i = 1; i <= 12; ++i) {
        const std::string Number = std::to_string(i);
        const TFrame Record = CustomRecord(Number, "Line " + Number);
        Data.insert(Data.end(), Record.begin(), Record.end());
    }
    // 9 bytes of header and 12 records of 61 bytes, 732. A wrong size here would make the frame
    // comparison below meaningless, so the test stops.
    ASSERT_EQ(Data.size(), 9u + 732u);
    // The 'J' goes first to learn the last document before the close; without that a lost answer
    // to 'S' could not be judged afterwards.
    EXPECT_EQ(Connected.SentSinceOpen(), "JS");
    EXPECT_EQ(Connected.Printer.Requests()[Connected.OpenedAt()].Frame, JFrame);
    EXPECT_EQ(Connected.LastFrame(), RequestFrame('S', Data));
    EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Connected.Driver.PropsCount(), 0);
    EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 2);
    EXPECT_EQ(Connected.Printer.LastDocument().TypeLetter, '0');
}

TEST(CompoundReceipt, AQuickInfoDeviceAnswersWithTheLastDocument)
{
    TConnected Connected(Gen7QuickInfo);
    Connected.Driver.OpenFiscalDoc(votRefund);
    Connected.AddLines(1);
    Connected.Driver.CloseFiscalDoc();
    // The flag is "14" here, where a device without quick info gets "04".
    const TFrame Data = Concat({{'1', 0, '1', '4', 0, '1', 0, 0, 0}, CustomRecord("1", "Line 1")});
    // No second 'J' follows, so the number and type checked below come from the answer to 'S'
    // itself.
    EXPECT_EQ(Connected.SentSinceOpen(), "JS");
    EXPECT_EQ(Connected.LastFrame(), RequestFrame('S', Data));
    EXPECT_EQ(Connected.Driver.LastDocNumber(), 2);
    EXPECT_EQ(Connected.Driver.LastDocType(), votRefund);
}

TEST(CompoundReceipt, PortionsKeepTheDocumentOpenOnTheDevice)
{
    TConnected Connected(Gen3);
    Connected.Driver.OpenFiscalDoc(votSale);
    // After this the document is on the device, although no line has been sent.
    Connected.Driver.PrintFiscalDocBuffer();  // an empty portion: the header alone
    EXPECT_EQ(Connected.LastFrame(), RequestFrame('S', {'0', 0, '0', '0', 0, '0', 0, 0, 0}));
    EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsOpened);  // now the device's, from its status word
    EXPECT_EQ(Connected.Driver.GetCurrentOper(), votSale);
    EXPECT_THROW(Connected.Driver.OpenFiscalDoc(votSale), EVantDocOpened);

    Connected.Driver.AddProp(Total, "10.00", 10);
    Connected.AddLines(1, 11);
    Connected.Driver.PrintFiscalDocBuffer();
    const TFrame Total10 = Layout(61, {{0, "12"}, {3, "0000"}, {8, "0"}, {11, "10"}, {20, "10.00"}});
    // The count covers this portion alone: the total and one line make 2.
    EXPECT_EQ(Connected.LastFrame(),
              RequestFrame('S', Concat({{'0', 0, '0', '0', 0, '2', 0, 0, 0}, Total10, CustomRecord("11", "Line 11")})));
    EXPECT_EQ(Connected.Driver.PropsCount(), 0);
    // The vertical order spans the portions: the sign still goes below the total.
    EXPECT_THROW(Connected.Driver.AddProp(FiscalSign, "", 5), EVantInvalidArg);

    // Nothing is left in the buffer, so the close is a header with flag "04" and count 0.
    Connected.Driver.CloseFiscalDoc();
    // Only the closing 'S' has a 'J' before it, since a portion registers no document that could
    // be checked.
    EXPECT_EQ(Connected.SentSinceOpen(), "SSJS");
    EXPECT_EQ(Connected.LastFrame(), RequestFrame('S', {'0', 0, '0', '4', 0, '0', 0, 0, 0}));
    EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Connected.Printer.LastDocument().TypeLetter, '0');
}

TEST(CompoundReceipt, CancelSendsOnlyWhatTheDeviceHolds)
{
    // The device knows nothing of a cached receipt, so dropping it needs no request.
    TConnected Cached(Gen9);
    Cached.Driver.OpenFiscalDoc(votSale);
    Cached.AddLines(2);
    Cached.Driver.CancelFiscalDoc(false);
    EXPECT_EQ(Cached.SentSinceOpen(), "");
    EXPECT_EQ(Cached.Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Cached.Driver.PropsCount(), 0);

    TConnected Printed(Gen9);
    Printed.Driver.OpenFiscalDoc(votRefund);
    Printed.Driver.PrintFiscalDocBuffer();
    Printed.AddLines(2);
    Printed.Driver.CancelFiscalDoc(false);  // the count goes, the records do not
    // The count 2 stands for the two lines still in the buffer, yet the frame ends after the
    // header.
    EXPECT_EQ(Printed.LastFrame(), RequestFrame('S', {'1', 0, '0', '8', 0, '2', 0, 0, 0}));
    EXPECT_EQ(Printed.Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Printed.Printer.LastDocument().DocNum, 1);  // nothing registered

    TConnected BufferOnly(Gen9);
    BufferOnly.Driver.OpenFiscalDoc(votSale);
    BufferOnly.Driver.PrintFiscalDocBuffer();
    BufferOnly.AddLines(2);
    // With true only the buffer is emptied: the device keeps its document, and the single 'S' is
    // the earlier portion.
    BufferOnly.Driver.CancelFiscalDoc(true);
    EXPECT_EQ(BufferOnly.SentSinceOpen(), "S");
    EXPECT_EQ(BufferOnly.Driver.GetDocStatus(), vdsOpened);
    EXPECT_EQ(BufferOnly.Driver.PropsCount(), 0);
}

TEST(CompoundReceipt, EachOperationRefusesAnotherDocumentOrNone)
{
    TConnected Connected(Gen9);
    EXPECT_THROW(Connected.Driver.PrintFiscalDocBuffer(), EVantNoDocument);
    EXPECT_THROW(Connected.Driver.CloseFiscalDoc(), EVantNoDocument);
    EXPECT_THROW(Connected.Driver.CancelFiscalDoc(false), EVantNoDocument);
    EXPECT_EQ(Connected.SentSinceOpen(), "");

    // A document of another kind gives EVantForbidden, where no document at all gave
    // EVantNoDocument, and the open receipt must come through all three refusals untouched.
    TConnected Receipt(Gen8);
    Receipt.Driver.OpenReceipt(votSale);
    EXPECT_THROW(Receipt.Driver.PrintFiscalDocBuffer(), EVantForbidden);
    EXPECT_THROW(Receipt.Driver.CloseFiscalDoc(), EVantForbidden);
    EXPECT_THROW(Receipt.Driver.CancelFiscalDoc(true), EVantForbidden);
    EXPECT_EQ(Receipt.Driver.GetDocStatus(), vdsReceipt);
    EXPECT_EQ(Receipt.SentSinceOpen(), "");

    Connected.Driver.Close(false);
    EXPECT_THROW(Connected.Driver.OpenFiscalDoc(votSale), EVantConnClosed);
    EXPECT_THROW(Connected.Driver.CopyFiscalDoc(), EVantConnClosed);
}

TEST(CompoundReceipt, ACopyIsOfTheV03GroupWhateverTheDocumentState)
{
    TConnected OnGen6(Gen6);
    EXPECT_THROW(OnGen6.Driver.CopyFiscalDoc(), EVantUnsupported);
    EXPECT_EQ(OnGen6.SentSinceOpen(), "");

    // The copy goes out while a receipt is cached and must not disturb it, since 'T' carries no
    // data and concerns only the device's last document.
    TConnected Connected(Gen3);
    Connected.Driver.OpenFiscalDoc(votSale);
    Connected.Driver.CopyFiscalDoc();
    EXPECT_EQ(Connected.LastFrame(), RequestFrame('T', {}));
    EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsCached);

    Connected.Printer.LastDocument().TypeLetter = 0;  // nothing to copy
    EXPECT_THROW(Connected.Driver.CopyFiscalDoc(), EVantEcrError);
    EXPECT_EQ(Connected.Driver.ErrCodeEx(), 11);
}

// The close whose answer fails: the device's last document decides, and a
// client that tries again never gets the receipt twice.
struct TRecovery : TConnected {
    // Three lines are cached, so a count of 3 after a failure proves that the buffer was kept.
    TRecovery() : TConnected(Gen9)
    {
        Driver.OpenFiscalDoc(votSale);
        AddLines(3);
    }
};

TEST(CompoundReceiptRecovery, AnInterruptedOrLostCloseThatWasRegisteredIsASuccess)
{
    // In each of these the device registers the receipt and only the answer goes wrong: a false
    // result, silence, a cut frame and a flipped byte.
    const Sim::TFault Faults[] = {
        {.Result = 10, .CarriedOut = true},
        {.Silent = true},
        {.CutAfter = 5},
        {.Damages = {{.Index = 3, .Kind = Sim::TDamageKind::Flip, .Value = 1}}},
    };
    for (const Sim::TFault& Fault : Faults) {
        TRecovery Connected;
        // Faults are used up in order, one for each request. The empty one lets the 'J' pass, so
        // the next hits the 'S'.
        Connected.Printer.Plan({});  // 'J'
        Connected.Printer.Plan(Fault);
        Connected.Driver.CloseFiscalDoc();
        EXPECT_EQ(Connected.Driver.ErrCode(), 0);
        // The second 'J' is the check: the last document has gone from 1 to 2, so the close counts
        // as done and no error remains.
        EXPECT_EQ(Connected.SentSinceOpen(), "JSJ");
        EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsClosed);
        EXPECT_EQ(Connected.Driver.PropsCount(), 0);
        EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 2);
    }
}

TEST(CompoundReceiptRecovery, AnInterruptionBeforeRegistrationKeepsTheBufferForTheRetry)
{
    TRecovery Connected;
    Connected.Printer.Plan({});
    // The same result 10 as above but without CarriedOut: the check still finds document 1, so the
    // error goes to the caller.
    Connected.Printer.Plan({.Result = 10});
    EXPECT_THROW(Connected.Driver.CloseFiscalDoc(), EVantEcrError);
    EXPECT_EQ(Connected.SentSinceOpen(), "JSJ");
    EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsCached);
    EXPECT_EQ(Connected.Driver.PropsCount(), 3);
    // The retry sends the kept lines and ends at number 2, which shows that the first try
    // registered nothing.
    Connected.Driver.CloseFiscalDoc();
    EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 2);
}

TEST(CompoundReceiptRecovery, APortionOrARefusalIsFinal)
{
    TRecovery Portion;
    // Even carried out, an interrupted portion leaves no new last document to look for, so no 'J'
    // follows and the lines stay.
    Portion.Printer.Plan({.Result = 10, .CarriedOut = true});
    EXPECT_THROW(Portion.Driver.PrintFiscalDocBuffer(), EVantEcrError);
    EXPECT_EQ(Portion.SentSinceOpen(), "S");
    EXPECT_EQ(Portion.Driver.PropsCount(), 3);

    TRecovery Refused;
    Refused.Printer.Plan({});
    // Result 12 is taken as a plain refusal and needs no check, unlike result 10, after which the
    // driver asks again with 'J'.
    Refused.Printer.Plan({.Result = 12});
    EXPECT_THROW(Refused.Driver.CloseFiscalDoc(), EVantEcrError);
    EXPECT_EQ(Refused.SentSinceOpen(), "JS");
    EXPECT_EQ(Refused.Driver.PropsCount(), 3);
}

TEST(CompoundReceiptRecovery, WhenTheCheckFailsTooTheRetryDecidesWithoutSendingAgain)
{
    for (const bool Printed : {false, true}) {
        SCOPED_TRACE(Printed ? "after a portion" : "cached");
        TRecovery Connected;
        if (Printed) Connected.Driver.PrintFiscalDocBuffer();
        // Gives both runs a line to close with, as the portion has emptied the buffer in the
        // second. Offset 10 lies below the lines at 1 to 3.
        Connected.AddLines(1, 10);
        Connected.Printer.Plan({});
        Connected.Printer.Plan({.Silent = true}, 2);  // the answer to 'S' and to the 'J' after it
        EXPECT_THROW(Connected.Driver.CloseFiscalDoc(), EVantNoResponse);
        EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 2);  // the device has registered it

        const size_t Retry = Connected.Printer.Requests().size();
        Connected.Driver.CloseFiscalDoc();
        EXPECT_EQ(Connected.Driver.ErrCode(), 0);
        // One request only, the 'J'. An 'S' here would register the sale a second time, as number
        // 3.
        EXPECT_EQ(Connected.Printer.Requests().size(), Retry + 1);
        EXPECT_EQ(Connected.Printer.Requests().back().Command, 'J');
        EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsClosed);
        EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 2);
    }
}

TEST(CompoundReceiptRecovery, WhenTheCheckFailsAndNothingWasRegisteredTheRetrySends)
{
    TRecovery Connected;
    Connected.Printer.Plan({});
    // Silent hides the result 30 from the driver, which sees the same silence as after a
    // registered close. Only the last document tells the two apart.
    Connected.Printer.Plan({.Silent = true, .Result = 30});  // the device did not take it, and said nothing
    Connected.Printer.Plan({.Silent = true});
    EXPECT_THROW(Connected.Driver.CloseFiscalDoc(), EVantNoResponse);
    EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 1);

    const size_t Retry = Connected.Printer.Requests().size();
    Connected.Driver.CloseFiscalDoc();
    // First 'J', which still finds document 1, then 'S', now known to be no repeat.
    EXPECT_EQ(Connected.Printer.Requests().size(), Retry + 2);
    EXPECT_EQ(Connected.Printer.Requests().back().Command, 'S');
    EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 2);
}

// Generation 3 sends a buying as 'D', and its last document reads 'D' back
// as the mixed refund: that is the buying, and a client that tries again
// does not get it twice.
TEST(CompoundReceiptRecovery, ABuyingOfGeneration3IsKnownByItsLetter)
{
    // Requests beyond the listed faults are answered normally, so the first two cases get a good
    // check and the third gets one only on the retry.
    struct TCase {
        const char* What;
        std::vector<Sim::TFault> Faults;  // of 'J', 'S' and the 'J' after it
        std::string Sent;
    };
    const TCase Cases[] = {
        {"interrupted", {{}, {.Result = 10, .CarriedOut = true}}, "JSJ"},
        {"lost", {{}, {.Silent = true}}, "JSJ"},
        {"lost, its check too, then tried again", {{}, {.Silent = true}, {.Silent = true}}, "JSJJ"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected(Gen3);
        Connected.Driver.OpenFiscalDoc(votBuying);
        Connected.AddLines(2);
        for (const Sim::TFault& Fault : Case.Faults) Connected.Printer.Plan(Fault);
        try {
            Connected.Driver.CloseFiscalDoc();
        } catch (const EVantError&) {
            Connected.Driver.CloseFiscalDoc();  // as a cash desk does
        }
        EXPECT_EQ(Connected.Driver.ErrCode(), 0);
        // Each case has a single 'S', also the one tried again, where "JSJJ" ends with the check
        // that settles it.
        EXPECT_EQ(Connected.SentSinceOpen(), Case.Sent);
        EXPECT_EQ(Connected.Driver.GetDocStatus(), vdsClosed);
        EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 2);
        EXPECT_EQ(Connected.Printer.LastDocument().TypeLetter, 'D');
    }
}

TEST(CompoundReceiptRecovery, AnotherDocumentAfterAnUndecidedCloseIsNotTakenForIt)
{
    TRecovery Connected;
    Connected.Printer.Plan({});
    Connected.Printer.Plan({.Silent = true}, 2);
    EXPECT_THROW(Connected.Driver.CloseFiscalDoc(), EVantNoResponse);
    // Takes number 3, because the receipt was registered as 2 behind the lost answer. The last
    // document is now neither the one read before the close nor the receipt.
    Connected.Printer.Register('4', "0.00");  // an X report, before or after the receipt: nobody can tell

    // The driver can prove neither outcome, so it refuses instead of reporting success or sending
    // again.
    EXPECT_THROW(Connected.Driver.CloseFiscalDoc(), EVantForbidden);
    EXPECT_EQ(Connected.Printer.Requests().back().Command, 'J');
    // The first report, the receipt and the second report make 3; a repeated sale would have made
    // it 4.
    EXPECT_EQ(Connected.Printer.LastDocument().DocNum, 3);
}

}  // namespace
}  // namespace Vant::Test
