// An answer that comes after its command stopped waiting for it, against the
// simulated printer: the device holds it until the next request is in and
// sends it ahead of that request's answer. The next command drops it, hears
// its bytes as received, and reads its own answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using namespace std::string_literals;

constexpr int DocNumBefore = 7;

class LinkLateAnswer : public ::testing::Test, protected TConnectedDriver<> {
protected:
    void SetUp() override
    {
        Printer.SetIdentity(6);  // generation 8
        Printer.LastDocument().DocNum = DocNumBefore;
        Printer.LastDocument().TypeLetter = '5';
        Driver.OnDataReceive = [this](TVantrelFPrt&, const void* Data, int32_t Size) {
            Received.append(static_cast<const char*>(Data), size_t(Size));
        };
        Connect();
        Received.clear();
    }

    // The letters of the answers heard since the opening: the byte after each STX.
    std::string AnswerLetters() const
    {
        std::string Letters;
        for (size_t At = Received.find('\x02'); At != std::string::npos && At + 1 < Received.size();
             At = Received.find('\x02', At + 1))
            Letters += Received[At + 1];
        return Letters;
    }

    std::string Received;  // every byte OnDataReceive heard
};

// The close times out; the check of the last document meets the late answer
// to 'K' first, drops it and reads its own, which shows the receipt
// registered: the close is done, once.
TEST_F(LinkLateAnswer, AReceiptCloseAnsweredLateIsFoundDoneByTheCheckThatFollows)
{
    Driver.OpenReceipt(votSale);
    Driver.AddReceiptItem(u"Bread", TMoney::FromRaw(125000), false, 3, 15, 0, 1000, 3, 1, u"", 0);
    Printer.Plan({});              // the 'J' before 'K'
    Printer.Plan({.Late = true});  // 'K'
    Driver.CloseReceipt(u"", vptCash, TMoney::FromRaw(125000), TMoney{}, u"", 1, voiNumber);
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(Printer.LastDocument().DocNum, DocNumBefore + 1);
    EXPECT_EQ(SentLetters(Printer, 0), "EJKJ");
    EXPECT_EQ(AnswerLetters(), "JKJ");  // the late 'K' was heard, then dropped
}

// A query whose answer comes late fails as unanswered; the next, unrelated
// query drops that answer and gets its own.
TEST_F(LinkLateAnswer, AQueryAnsweredLateLeavesTheNextQueryItsOwnAnswer)
{
    Printer.Plan({.Late = true});
    EXPECT_THROW(Driver.QueryEcrDateTime(), EVantNoResponse);
    EXPECT_EQ(Driver.ErrCode(), VANT_ERR_NO_RESPONSE);

    Driver.QueryLastDocInfo();
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(Driver.LastDocNumber(), DocNumBefore);
    EXPECT_EQ(AnswerLetters(), "HJ");

    Driver.QueryEcrDateTime();  // and the line is as it was
    EXPECT_EQ(Driver.ErrCode(), 0);
}

}  // namespace
}  // namespace Vant::Test
