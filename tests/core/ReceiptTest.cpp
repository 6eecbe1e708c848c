// The sales receipt against the simulated printer: the 'K' requests of each
// generation that takes receipts, byte for byte as the record tables give
// them, the document state and its refusals, and the close that is never
// carried out twice when its answer fails.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "Encoders.h"
#include "FieldLayout.h"
#include "ReceiptWorkload.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using TFrame = std::vector<uint8_t>;

// The plain 'J' request has no data. Its check characters come from 4A+38+35+33+36 = 120h, whose
// low byte is written as "20".
const TFrame JFrame{0x02, 'J', '8', '5', '3', '6', 0, '2', '0', 0x03};

// A raw amount counts ten-thousandths, so Money(1250) is raw 125000, or 12.50.
TMoney Money(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

class Receipt : public ::testing::Test, protected TConnectedDriver<> {
protected:
    // Makes the simulated device one of the wanted generation and connects. A generation absent
    // from the table leaves the printer as it was, and the check at the end then reports the
    // mismatch.
    void OpenGeneration(int32_t Generation)
    {
        struct TRow {
            int32_t Generation;
            int Row;
            const char* Firmware;  // nullptr: the row's own
        };
        // Generations 1 and 6 share row 3 and differ only in firmware, 1.0 against 2.0.
        const TRow Rows[] = {{1, 3, "1.0"}, {2, 2, "2.0"}, {6, 3, "2.0"}, {8, 6, nullptr}, {9, 8, nullptr}};
        for (const TRow& Row : Rows) {
            if (Row.Generation != Generation) continue;
            Sim::TIdentity Identity = Sim::IdentityOfRow(Row.Row);
            if (Row.Firmware) Identity.FirmwareVersion = Row.Firmware;
            // Row 3 serves two generations, so the simulator has to be told which one it plays;
            // the row alone cannot say.
            Identity.Generation = Generation;
            Printer.SetIdentity(Identity);
            // The ready status differs by generation, so it is set before Connect along with the
            // identity.
            Printer.SetStatusByte(Sim::ReadyStatusByte(Generation));
        }
        Connect();
        // The driver works out the generation from the identification. If it found another one,
        // every record expected later would be for the wrong layout.
        ASSERT_EQ(Driver.Generation(), Generation);
    }

    // Bread at 12.50, department 3, code 15, 5.50 % off, 2.500 units, tax
    // index 2.
    void AddBread() { Driver.AddReceiptItem(u"Хлеб", Money(1250), false, 3, 15, -550, 2500, 3, 2, u"", 0); }
    // Tenders 100.00 in cash and asks for one copy. The voiName format appears as "40" at offset 2
    // of the header on generation 8.
    void CloseInCash() { Driver.CloseReceipt(u"", vptCash, Money(10000), TMoney{}, u"", 1, voiName); }
};

// The bread item of AddBread, its description in the device's code page.
const TFrame BreadItem = Layout(
    82, {{0, "\x95\xAB\xA5\xA1"}, {41, "82"}, {44, "3"}, {47, "15"}, {52, "5.50"}, {58, "2.500"}, {70, "12.50"}});

TEST_F(Receipt, GenerationEightSendsHeaderAndItemsAfterReadingTheLastDocument)
{
    OpenGeneration(8);
    Driver.OpenReceipt(votSale);
    EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
    EXPECT_EQ(Driver.GetCurrentOper(), votSale);
    AddBread();
    EXPECT_EQ(Printer.Requests().size(),
              1u);  // nothing goes to the device before the close
    CloseInCash();

    // The header is 75 bytes, NUL where nothing is placed. The offsets are 0 operation, 2 operator
    // format, 5 copies, 7 payment type, 9 cash, 14 cashless, 30 account and 71 the number of
    // items. Here one bread paid with 100.00 in cash gives "1" at offset 71.
    const TFrame Header = Layout(75, {{0, "0"}, {2, "40"}, {5, "1"}, {7, "0"}, {9, "100.00"}, {71, "1"}});
    ASSERT_EQ(Printer.Requests().size(), 3u);
    // The last document is read before 'K' goes out. Its number is what a later 'J' is compared
    // with when the answer to 'K' fails.
    EXPECT_EQ(Printer.Requests()[1].Frame, JFrame);
    EXPECT_EQ(Printer.Requests()[2].Frame, RequestFrame('K', Concat({Header, BreadItem})));
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Driver.GetCurrentOper(), votUnknown);
    // The device's own record confirms the sale: one document registered, with the letter that
    // stands first in the header.
    EXPECT_EQ(Printer.LastDocument().DocNum, 1);
    EXPECT_EQ(Printer.LastDocument().TypeLetter, '0');
}

TEST_F(Receipt, GenerationOneTakesADigitAccountAndNoOperatorFormat)
{
    OpenGeneration(1);
    Driver.OpenReceipt(votSale);
    // A quantity of -1 leaves the quantity field empty, and an adjustment of 0 leaves the field at
    // offset 52 empty.
    Driver.AddReceiptItem(u"Milk", Money(2000), false, 1, 0, 0, -1, 0, 0, u"", 0);
    // The operator format 7 is no valid value, yet on this generation it is neither refused nor
    // sent: offset 2 stays NUL. Zero copies are allowed and go out as "0".
    Driver.CloseReceipt(u"12345", vptCash, Money(2000), TMoney{}, u"", 0, 7);
    const TFrame Header = Layout(75, {{0, "0"}, {5, "0"}, {7, "0"}, {9, "20.00"}, {30, "12345"}, {71, "1"}});
    const TFrame Item = Layout(82, {{0, "Milk"}, {41, "00"}, {44, "1"}, {47, "0"}, {70, "20.00"}});
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('K', Concat({Header, Item})));
}

TEST_F(Receipt, GenerationTwoRefundWithSurchargeAndTare)
{
    OpenGeneration(2);
    Driver.OpenReceipt(votRefund);
    // 1000 is a surcharge of 10.00 %. The tax index 5 does not reach the record on this
    // generation, so the item's flags stay "00".
    Driver.AddReceiptItem(u"Tea", Money(320), false, 2, 7, 1000, 2, 0, 5, u"", 0);
    // The quantity is an integer with a separate precision: 1500 with 3 decimals is written
    // "1.500". The tare argument becomes the flag 40; the unit "pcs" and the 77 appear nowhere in
    // the record.
    Driver.AddReceiptItem(u"Box", Money(50), true, 2, 8, 0, 1500, 3, 0, u"pcs", 77);
    Driver.CloseReceipt(u"", vptCash, Money(1000), TMoney{}, u"", 3, 3);
    const TFrame Header = Layout(75, {{0, "1"}, {5, "3"}, {7, "0"}, {9, "10.00"}, {71, "2"}});
    const TFrame Tea =
        Layout(82, {{0, "Tea"}, {41, "00"}, {44, "2"}, {47, "7"}, {52, "10.00"}, {58, "2"}, {70, "3.20"}});
    const TFrame Box = Layout(82, {{0, "Box"}, {41, "40"}, {44, "2"}, {47, "8"}, {58, "1.500"}, {70, "0.50"}});
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('K', Concat({Header, Tea, Box})));
}

TEST_F(Receipt, GenerationSixVoidPaidByCard)
{
    OpenGeneration(6);
    Driver.OpenReceipt(votVoid);
    // Values at their limits: code 9999, tax index 15 and the smallest discount, -1, which is 0.01
    // %. The flags combine the discount bit 80 with the tax index 0F into "8F". The sign lives
    // only in that bit, and the field itself holds "0.01".
    Driver.AddReceiptItem(u"Juice", Money(199), false, 10, 9999, -1, 1, 1, 15, u"", 0);
    Driver.CloseReceipt(u"Acc 7", vptCard, Money(500), Money(1000), u"not sent", 2, voiNumberName);
    // Both amounts are sent for a card payment, 5.00 in cash and 10.00 cashless. The text "not
    // sent" has no field in the header.
    const TFrame Header =
        Layout(75, {{0, "A"}, {2, "80"}, {5, "2"}, {7, "2"}, {9, "5.00"}, {14, "10.00"}, {30, "Acc 7"}, {71, "1"}});
    const TFrame Item =
        Layout(82, {{0, "Juice"}, {41, "8F"}, {44, "10"}, {47, "9999"}, {52, "0.01"}, {58, "0.1"}, {70, "1.99"}});
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('K', Concat({Header, Item})));
    EXPECT_EQ(Printer.LastDocument().TypeLetter, 'A');
}

TEST_F(Receipt, ACashInCarriesAmountsOnlyAndTakesCashOnly)
{
    OpenGeneration(8);
    Driver.OpenReceipt(votCashIn);
    // Department 0, code -1 and tax index 99 would be refused in a sale. A cash-in accepts them
    // because only the amount goes into the record.
    Driver.AddReceiptItem(u"not printed", Money(50000), true, 0, -1, 0, 5, 0, 99, u"", 0);
    // The refused card payment must leave the document open with its item, or the cash close after
    // it would have nothing to send.
    EXPECT_THROW(Driver.CloseReceipt(u"", vptCard, Money(50000), TMoney{}, u"", 1, voiNumber), EVantInvalidArg);
    EXPECT_EQ(Driver.ErrCodeEx(), 19);
    Driver.CloseReceipt(u"", vptCash, Money(50000), TMoney{}, u"", 1, voiNumber);
    // The 500.00 appears in the item only; the cash field of the header stays empty. The tare flag
    // passed with the item is dropped as well, hence "00" at offset 41.
    const TFrame Header = Layout(75, {{0, "2"}, {2, "00"}, {5, "1"}, {7, "0"}, {71, "1"}});
    const TFrame Item = Layout(82, {{41, "00"}, {70, "500.00"}});
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('K', Concat({Header, Item})));
}

TEST_F(Receipt, EachOperationRefusesTheWrongState)
{
    struct TCase {
        const char* What;
        std::function<void()> Call;
        int32_t Code, CodeEx;
    };
    // The calls are kept as functions and run later, so the same four serve both before and after
    // the connection.
    auto Add = [&] { AddBread(); };
    auto Cancel = [&] { Driver.CancelReceipt(); };
    auto Close = [&] { CloseInCash(); };
    auto Open = [&] { Driver.OpenReceipt(votSale); };
    for (const TCase& Case :
         {TCase{"open, not connected", Open, 2, 0}, TCase{"add, not connected", Add, 2, 0},
          TCase{"cancel, not connected", Cancel, 2, 0}, TCase{"close, not connected", Close, 2, 0}}) {
        SCOPED_TRACE(Case.What);
        EXPECT_THROW(Case.Call(), EVantConnClosed);
    }

    OpenGeneration(8);
    // With no document open, add, cancel and close share code 8. For OpenReceipt, the extended
    // code 8 marks an operation that is no receipt type, and 9 a receipt type this generation does
    // not take, such as the void that generation 6 accepts.
    const TCase Closed[] = {
        {"add", Add, 8, 0},
        {"cancel", Cancel, 8, 0},
        {"close", Close, 8, 0},
        {"open a void on generation 8", [&] { Driver.OpenReceipt(votVoid); }, 14, 9},
        {"open 257, which would narrow to a sale", [&] { Driver.OpenReceipt(257); }, 14, 8},
        {"open an X report", [&] { Driver.OpenReceipt(votXReport); }, 14, 8},
    };
    for (const TCase& Case : Closed) {
        SCOPED_TRACE(Case.What);
        EXPECT_THROW(Case.Call(), EVantError);
        EXPECT_EQ(Driver.ErrCode(), Case.Code);
        EXPECT_EQ(Driver.ErrCodeEx(), Case.CodeEx);
        EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    }

    Driver.OpenReceipt(votSale);
    // A second open must not replace the receipt in progress.
    EXPECT_THROW(Driver.OpenReceipt(votSale), EVantDocOpened);
    // An empty receipt cannot be closed. It raises the same error as no document at all, but the
    // receipt stays open and can still take items.
    EXPECT_THROW(CloseInCash(), EVantNoDocument);  // no items yet
    EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
    AddBread();
    Driver.CancelReceipt();
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Driver.GetCurrentOper(), votUnknown);
    EXPECT_THROW(Driver.CancelReceipt(), EVantNoDocument);
    EXPECT_EQ(Printer.Requests().size(), 1u);  // none of it reached the device
}

TEST_F(Receipt, TheV03GroupTakesNoReceipt)
{
    OpenGeneration(9);
    // The exception is caught by hand because its message is compared. ADD_FAILURE covers the case
    // where nothing is thrown, which would otherwise pass unnoticed.
    try {
        Driver.OpenReceipt(votSale);
        ADD_FAILURE() << "generation 9 opened a receipt";
    } catch (const EVantUnsupported& E) {
        EXPECT_EQ(E.Message(), u"Операция не поддерживается используемой "
                               u"ККМ:\r\nпроведение стандартного чека");
    }
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
}

TEST_F(Receipt, AnOpenDocumentOfTheDeviceComesBeforeTheGroupRefusal)
{
    Printer.SetStatusWord(0x0100);  // generation 9: a sale open in the device
    OpenGeneration(9);
    // vdsOpened is a document the device itself has open, as opposed to vdsReceipt, one begun
    // through this driver.
    ASSERT_EQ(Driver.GetDocStatus(), vdsOpened);
    // Generation 9 takes no receipts at all, but the error is the open document and not the
    // unsupported operation. Adding an item is then forbidden, where without any document it would
    // raise EVantNoDocument.
    EXPECT_THROW(Driver.OpenReceipt(votSale), EVantDocOpened);
    EXPECT_THROW(AddBread(), EVantForbidden);
    EXPECT_EQ(Driver.GetDocStatus(), vdsOpened);
}

TEST_F(Receipt, CloseChecksComeInTheirOrder)
{
    OpenGeneration(1);
    Driver.OpenReceipt(votSale);
    Driver.AddReceiptItem(u"Milk", Money(2000), false, 1, 0, 0, -1, 0, 0, u"", 0);
    // Each call has every fault of the next one and one before them.
    struct TCase {
        const char* What;
        const char16_t* Account;
        int32_t PayType;
        int32_t Copies;
        int32_t CodeEx;
    };
    // The first call has a non-numeric account, payment type 8 and 10 copies, and must report 51.
    // With the account mended it reports 17, and with the payment mended 10. If two checks changed
    // places, one of these codes would change.
    const TCase Cases[] = {
        {"account before payment", u"12A", 8, 10, 51},
        {"payment before copies", u"1", 8, 10, 17},
        {"copies", u"1", vptCash, 10, 10},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        EXPECT_THROW(Driver.CloseReceipt(Case.Account, Case.PayType, Money(2000), TMoney{}, u"", Case.Copies, 0),
                     EVantInvalidArg);
        EXPECT_EQ(Driver.ErrCodeEx(), Case.CodeEx);
    }
    Driver.Close(false);

    OpenGeneration(6);
    Driver.OpenReceipt(votSale);
    AddBread();
    // Operator format 3 is wrong on this generation too and would give 16, so 10 shows that the
    // copies are tested earlier.
    EXPECT_THROW(Driver.CloseReceipt(u"", vptCash, Money(100), TMoney{}, u"", 10, 3), EVantInvalidArg);
    EXPECT_EQ(Driver.ErrCodeEx(), 10);         // copies before the operator format
    EXPECT_EQ(Printer.Requests().size(), 2u);  // the two identifications alone
}

TEST_F(Receipt, TheBufferHoldsWhatTheGenerationTakes)
{
    // The capacity is the number of items that fit before EVantDocOverflow. It depends on the
    // generation, and the buffer must hold exactly that many, not one fewer.
    for (const auto& [Generation, Capacity] : {std::pair{1, 40}, std::pair{2, 193}, std::pair{8, 196}}) {
        SCOPED_TRACE(Generation);
        // On the first pass nothing is connected yet and this has nothing to close; later it ends
        // the previous generation's connection.
        Driver.Close(false);
        OpenGeneration(Generation);
        EXPECT_EQ(FillLargestReceipt(Driver), Capacity);
        EXPECT_THROW(AddBread(), EVantDocOverflow);
        // A full buffer is refused before the line is looked at.
        EXPECT_THROW(Driver.AddReceiptItem(u"Bad", Money(-1), false, 100, -1, 0, 1, 9, 99, u"", 0), EVantDocOverflow);
        // Each line costs 1.00, so 100 hundredths per line pays the exact total: 40 lines take
        // 40.00. The account is "1" because generation 1 accepts only digits.
        Driver.CloseReceipt(u"1", vptCash, Money(100 * Capacity), TMoney{}, u"", 1, voiNumber);
        const std::vector<uint8_t>& Data = Printer.Requests().back().Data;
        // A 75-byte header and 82 bytes for each item: 40 items make 3355 bytes, and 196 make
        // 16147.
        ASSERT_EQ(Data.size(), 75u + 82u * size_t(Capacity));
        // The count field is four bytes at offset 71, filled up with NULs: "40" is followed by
        // two, "196" by one.
        EXPECT_EQ(std::string(Data.begin() + 71, Data.begin() + 75),
                  std::to_string(Capacity) + std::string(4 - std::to_string(Capacity).size(), '\0'));
        // The last item is the last one added, unit price 1.00 and quantity 1.000.
        const TFrame Last(Data.end() - 82, Data.end());
        // The item's code equals the capacity, so this record can only be the last one added. A
        // lost or overwritten line at the end would show here.
        EXPECT_EQ(
            Last,
            Layout(82,
                   {{0, "Item"}, {41, "00"}, {44, "1"}, {47, std::to_string(Capacity)}, {58, "1.000"}, {70, "1.00"}}));
    }
    // The largest request of all, 16 147 bytes of data, in one frame.
    Driver.Close(false);
    OpenGeneration(8);
    EXPECT_EQ(RingLargestReceipt(Driver), 196);
    EXPECT_EQ(Printer.Requests().back().Data.size(), 16147u);
    EXPECT_EQ(Printer.Requests().back().Result, 0);
}

TEST_F(Receipt, BadArgumentsSendNothingAndLeaveTheReceiptAsItWas)
{
    OpenGeneration(8);  // with control tape: department 0 is refused
    Driver.OpenReceipt(votSale);
    AddBread();
    const size_t Sent = Printer.Requests().size();
    // Builds a call to run later. The inner function copies the arguments, because they are gone
    // by the time it runs; only the driver is reached through this.
    auto Item = [&](TMoney Price, int32_t Dept, int32_t Code, int32_t Adj, int32_t Qty, int32_t Prec, int32_t Tax) {
        return [=, this] { Driver.AddReceiptItem(u"Bad", Price, false, Dept, Code, Adj, Qty, Prec, Tax, u"", 0); };
    };
    auto Close = [&](int32_t PayType, TMoney Cash, TMoney Cashless, int32_t Copies, int32_t OperInfo) {
        return [=, this] { Driver.CloseReceipt(u"", PayType, Cash, Cashless, u"", Copies, OperInfo); };
    };
    struct TCase {
        const char* What;
        std::function<void()> Call;
        int32_t Code, CodeEx;
    };
    const TMoney P = Money(100);
    // The largest amount is 99 999 999.99: one hundredth more is refused as a price, and so is
    // cash of that size plus 0.01 cashless. The overflowing line has a price that is itself
    // allowed, but its raw value of about 10^12 times 2 x 10^9 gives 2 x 10^21, beyond the 9.2 x
    // 10^18 of a signed 64-bit number.
    const TCase Cases[] = {
        {"price -0.01", Item(Money(-1), 1, 1, 0, 1, 0, 0), 14, 21},
        {"price above the largest", Item(Money(10000000000), 1, 1, 0, 1, 0, 0), 14, 21},
        {"department 0 with control tape", Item(P, 0, 1, 0, 1, 0, 0), 14, 22},
        {"department 100", Item(P, 100, 1, 0, 1, 0, 0), 14, 22},
        {"code 10000", Item(P, 1, 10000, 0, 1, 0, 0), 14, 23},
        {"adjustment 100.00 %", Item(P, 1, 1, -10000, 1, 0, 0), 14, 24},
        {"adjustment of the lowest 32-bit value", Item(P, 1, 1, INT32_MIN, 1, 0, 0), 999, 0},
        {"precision 4", Item(P, 1, 1, 0, 1, 4, 0), 14, 26},
        {"tax index 16", Item(P, 1, 1, 0, 1, 0, 16), 14, 27},
        {"line sum beyond 64 bits", Item(Money(9999999999), 1, 1, 0, 2000000000, 0, 0), 14, 28},
        {"pay type 8", Close(8, P, P, 1, 0), 14, 17},
        {"pay type 257, which would narrow to credit", Close(257, P, P, 1, 0), 14, 17},
        {"pay type -256, which would narrow to cash", Close(-256, P, P, 1, 0), 14, 17},
        {"negative cash", Close(vptCash, Money(-1), TMoney{}, 1, 0), 14, 20},
        {"cash and cashless above the largest", Close(vptCard, Money(9999999999), Money(1), 1, 0), 14, 20},
        {"copies 10", Close(vptCash, P, TMoney{}, 10, 0), 14, 10},
        {"copies -1", Close(vptCash, P, TMoney{}, -1, 0), 14, 10},
        {"operator format 3", Close(vptCash, P, TMoney{}, 1, 3), 14, 16},
        {"operator format 256, which would narrow to the number", Close(vptCash, P, TMoney{}, 1, 256), 14, 16},
        {"operator format -1", Close(vptCash, P, TMoney{}, 1, -1), 14, 16},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // Any exception is accepted here, as one case ends in code 999, the code a foreign
        // exception gets in AFailureBeforeTheWholeRequestIsWrittenIsFinal. The codes below tell
        // the cases apart.
        EXPECT_ANY_THROW(Case.Call());
        EXPECT_EQ(Driver.ErrCode(), Case.Code);
        EXPECT_EQ(Driver.ErrCodeEx(), Case.CodeEx);
        EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
    }
    // Compared with the count taken before the loop, so even a 'J' sent ahead of a failing check
    // would be noticed.
    EXPECT_EQ(Printer.Requests().size(), Sent);
    // The receipt is still the one bread item, with the header of the last
    // OpenReceipt.
    CloseInCash();
    const TFrame Header = Layout(75, {{0, "0"}, {2, "40"}, {5, "1"}, {7, "0"}, {9, "100.00"}, {71, "1"}});
    EXPECT_EQ(Printer.Requests().back().Frame, RequestFrame('K', Concat({Header, BreadItem})));
}

TEST_F(Receipt, GenerationOneRefusesAnAccountThatIsNoNumber)
{
    OpenGeneration(1);
    Driver.OpenReceipt(votSale);
    Driver.AddReceiptItem(u"Milk", Money(2000), false, 1, 0, 0, -1, 0, 0, u"", 0);
    // Letters, an empty text and a leading space are all refused: on this generation the account
    // is required and must be digits alone.
    for (const char16_t* Account : {u"12A", u"", u" 12"}) {
        EXPECT_THROW(Driver.CloseReceipt(Account, vptCash, Money(2000), TMoney{}, u"", 0, 0), EVantInvalidArg);
        EXPECT_EQ(Driver.ErrCodeEx(), 51);
    }
    EXPECT_EQ(Printer.Requests().size(), 1u);
}

TEST_F(Receipt, ClosingTheConnectionEndsTheReceipt)
{
    OpenGeneration(8);
    Driver.OpenReceipt(votSale);
    AddBread();
    Driver.Close(false);
    // Without a connection the state is unknown, not closed, since the device can no longer be
    // asked.
    EXPECT_EQ(Driver.GetDocStatus(), vdsUnknown);
    Connect();
    // The receipt must not come back with the new connection, or items from before the break could
    // be sold with later ones.
    EXPECT_THROW(AddBread(), EVantNoDocument);
    Driver.OpenReceipt(votSale);
    EXPECT_THROW(CloseInCash(),
                 EVantNoDocument);  // the bread went with the connection
}

// The close whose answer fails: the device's last document decides, and a
// client that tries again never gets a second receipt.
class ReceiptRecovery : public Receipt {
protected:
    void SetUp() override
    {
        OpenGeneration(8);
        Printer.LastDocument().DocNum = 7;  // the device's last document: a Z report
        Printer.LastDocument().TypeLetter = '5';
        Driver.OpenReceipt(votSale);
        AddBread();
        // Taken last, so the identification is not counted and SentSince(First) lists only what
        // the close sends.
        First = Printer.Requests().size();
    }

    // Checks the driver's view and the device's together. The exact number matters: from 7, one
    // registration gives 8 and a second would give 9.
    void ExpectClosed(int DocNum)
    {
        EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
        EXPECT_EQ(Printer.LastDocument().DocNum, DocNum);
    }

    size_t First = 0;
};

TEST_F(ReceiptRecovery, AnInterruptionAfterRegistrationIsASuccess)
{
    // Plans are used up one per request in order. The empty one lets the first 'J' through, so
    // that the fault falls on 'K'.
    Printer.Plan({});  // 'J'
    // The device registers the receipt and still answers with result 10. The second 'J' then finds
    // number 8 where the first found 7, so the driver reports success and drops the error.
    Printer.Plan({.Result = 10, .CarriedOut = true});
    CloseInCash();
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(SentSince(First), "JKJ");
    ExpectClosed(8);
}

TEST_F(ReceiptRecovery, AnInterruptionBeforeRegistrationReachesTheClient)
{
    Printer.Plan({});
    // The same result 10, but nothing was registered. The second 'J' still shows 7, so the error
    // reaches the client and the receipt stays open for another try.
    Printer.Plan({.Result = 10});
    EXPECT_THROW(CloseInCash(), EVantEcrError);
    EXPECT_EQ(Driver.ErrCodeEx(), 10);
    EXPECT_EQ(SentSince(First), "JKJ");
    EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
    CloseInCash();  // the client tries again, and the receipt goes through once
    ExpectClosed(8);
}

TEST_F(ReceiptRecovery, ARefusalIsFinal)
{
    Printer.Plan({});
    // Result 12 leaves no doubt about what happened, so no second 'J' follows, unlike result 10.
    // The receipt stays open.
    Printer.Plan({.Result = 12});
    EXPECT_THROW(CloseInCash(), EVantEcrError);
    EXPECT_EQ(Driver.ErrCodeEx(), 12);
    EXPECT_EQ(SentSince(First), "JK");
    EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
}

TEST_F(ReceiptRecovery, ALostOrDamagedAnswerIsCheckedAsAnInterruptionIs)
{
    // In all three the device does its work and only the answer goes wrong: it is missing, cut
    // after 5 bytes, or has one byte flipped. The driver must ask with 'J' each time and not
    // report the failure.
    const Sim::TFault Faults[] = {
        {.Silent = true},
        {.CutAfter = 5},
        {.Damages = {{.Index = 3, .Kind = Sim::TDamageKind::Flip, .Value = 1}}},
    };
    int DocNum = 7;
    for (const Sim::TFault& Fault : Faults) {
        First = Printer.Requests().size();
        Printer.Plan({});
        Printer.Plan(Fault);
        CloseInCash();
        EXPECT_EQ(Driver.ErrCode(), 0);
        EXPECT_EQ(SentSince(First), "JKJ");
        // Each pass must add exactly one document: 8, 9, then 10.
        ExpectClosed(++DocNum);
        Driver.OpenReceipt(votSale);
        AddBread();
    }
}

TEST_F(ReceiptRecovery, WhenTheCheckFailsTooTheNextCloseDecidesWithoutSendingAgain)
{
    Printer.Plan({});
    Printer.Plan({.Silent = true},
                 2);  // the answer to 'K' and to the 'J' after it
    // The second 'J' is lost as well, so the driver cannot know the outcome. It reports the
    // missing response and keeps the receipt open, although the device has registered it.
    EXPECT_THROW(CloseInCash(), EVantNoResponse);
    EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
    EXPECT_EQ(Printer.LastDocument().DocNum, 8);  // the device has registered it

    const size_t Retry = Printer.Requests().size();
    CloseInCash();
    EXPECT_EQ(Driver.ErrCode(), 0);
    // The next close compares the device's number 8 with the 7 remembered from the first attempt.
    // As it has moved, no second 'K' is sent and the close succeeds.
    EXPECT_EQ(SentSince(Retry), "J");
    ExpectClosed(8);
}

TEST_F(ReceiptRecovery, WhenTheCheckFailsAndNothingWasRegisteredTheNextCloseSends)
{
    Printer.Plan({});
    Printer.Plan({.Silent = true, .Result = 30});  // the device did not take it, and said nothing
    Printer.Plan({.Silent = true});
    // To the client this looks just like the case above; only the device's number, still 7, tells
    // them apart.
    EXPECT_THROW(CloseInCash(), EVantNoResponse);
    EXPECT_EQ(Printer.LastDocument().DocNum, 7);

    const size_t Retry = Printer.Requests().size();
    CloseInCash();
    // The new 'J' still finds 7, so nothing was registered and sending 'K' cannot make a second
    // receipt.
    EXPECT_EQ(SentSince(Retry), "JK");
    ExpectClosed(8);
}

TEST_F(ReceiptRecovery, AnotherDocumentAfterAnUndecidedCloseLeavesItUndecided)
{
    Printer.Plan({});
    Printer.Plan({.Silent = true}, 2);
    EXPECT_THROW(CloseInCash(), EVantNoResponse);
    // The receipt took number 8 and this report takes 9. The number has moved, but the last
    // document is not a sale, so it proves nothing about the receipt.
    Printer.Register('4', "0.00");  // an X report, before or after the receipt: nobody can tell

    const size_t Retry = Printer.Requests().size();
    // Neither success nor a second 'K' would be right here, so the driver refuses and leaves the
    // receipt open. CancelReceipt is the client's way out.
    EXPECT_THROW(CloseInCash(), EVantForbidden);
    EXPECT_EQ(SentSince(Retry), "J");
    EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
    Driver.CancelReceipt();
    // 8 is the receipt and 9 the report: the refused retry and the cancel added nothing.
    EXPECT_EQ(Printer.LastDocument().DocNum, 9);
}

TEST_F(ReceiptRecovery, AFailureBeforeTheWholeRequestIsWrittenIsFinal)
{
    // A handler that raises while the items are written: the request never gets
    // its ETX.
    int Writes = 0;
    // The handler sees the size of each write. An item record is 82 bytes, so the exception comes
    // after the request has begun and before its end.
    Driver.OnDataSend = [&](TVantrelFPrt&, const void*, int32_t Size) {
        if (Size == 82 && ++Writes == 1) throw std::runtime_error("the handler gave up");
    };
    EXPECT_ANY_THROW(CloseInCash());
    // An exception that is not the driver's own is reported as 999. A request without its end
    // cannot be carried out, so there is nothing to check with a second 'J'.
    EXPECT_EQ(Driver.ErrCode(), 999);
    EXPECT_EQ(SentSince(First), "J");  // no 'J' after the broken request
    EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
    EXPECT_EQ(Printer.LastDocument().DocNum, 7);
}

// The device's document number has five digits: after 99999 it starts again
// from 0. A close is registered when the number has moved on, whatever
// number it moved to; across the wrap as anywhere else.
TEST_F(ReceiptRecovery, ClosesAcrossTheDocumentNumberWrapAreDecidedRightly)
{
    struct TCase {
        const char* Answer;
        Sim::TFault Fault;
        bool Registered;
        const char* Sent;
    };
    // Sent lists the commands of the first close. Only the last case leaves the number where it
    // was, so it alone must end in an error.
    const TCase Cases[] = {
        {"healthy", {}, true, "JK"},
        {"lost", {.Silent = true}, true, "JKJ"},
        {"interrupted once registered", {.Result = 10, .CarriedOut = true}, true, "JKJ"},
        {"interrupted before registering", {.Result = 10}, false, "JKJ"},
    };
    struct TWrap {
        int Before, After;
    };
    // From 99999 the number goes to 0, so a test for a greater number would take a registered
    // receipt for a lost one and send it again.
    const TWrap Wraps[] = {{99998, 99999}, {99999, 0}, {0, 1}};
    for (const TWrap& Wrap : Wraps) {
        for (const TCase& Case : Cases) {
            SCOPED_TRACE(std::to_string(Wrap.Before) + ", answer " + Case.Answer);
            Printer.LastDocument().DocNum = Wrap.Before;
            // The previous document has the same type as the new receipt, so its letter cannot
            // tell them apart and the number alone must decide.
            Printer.LastDocument().TypeLetter = '0';  // a sale
            First = Printer.Requests().size();
            Printer.Plan({});
            Printer.Plan(Case.Fault);
            if (Case.Registered) {
                CloseInCash();
                EXPECT_EQ(Driver.ErrCode(), 0);
            } else {
                EXPECT_THROW(CloseInCash(), EVantEcrError);
                EXPECT_EQ(Driver.ErrCodeEx(), 10);
                EXPECT_EQ(Driver.GetDocStatus(), vdsReceipt);
                EXPECT_EQ(Printer.LastDocument().DocNum, Wrap.Before);
                CloseInCash();  // tried again, it goes through once
            }
            // A close that failed adds its retry: "JKJ" for the interrupted attempt and "JK" for
            // the one that went through.
            EXPECT_EQ(SentSince(First), Case.Registered ? Case.Sent : "JKJJK");  // else tried again
            ExpectClosed(Wrap.After);
            // Opens the receipt for the next pass, as each close uses one up.
            Driver.OpenReceipt(votSale);
            AddBread();
        }
    }
}

}  // namespace
}  // namespace Vant::Test
