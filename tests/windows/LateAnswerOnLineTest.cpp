// A device on the line that answers one request too late: the simulated
// printer holds that answer until the host's next request is in and sends it
// ahead of that request's answer, as a device does whose answer comes after
// the host has given up waiting. The command it belonged to fails as
// unanswered or is found done; the command that meets it drops it and gets
// its own answer.

#include <gtest/gtest.h>

#include <string>

#include "TestLine.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"
#include "Win32Platform.h"

namespace Vant {
namespace {

class LateAnswerOnLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto PortNum = TestPortNum();
        if (!PortNum) GTEST_SKIP() << NoTestLine;
        // Nobody listens to the bytes sent: each request is one write, as
        // from a COM client.
        Driver.OnDataReceive = [this](TVantrelFPrt&, const void* Data, int32_t Size) {
            Received.append(static_cast<const char*>(Data), size_t(Size));
        };
        Driver.SetPortNum(*PortNum);
        Driver.SetInternalTimeout(300);  // how long the late answer is waited for
        Driver.Open();
        ASSERT_EQ(Driver.ErrCode(), 0);
        Received.clear();
    }

    // The letters of the answers heard: the byte after each STX.
    std::string AnswerLetters() const
    {
        std::string Letters;
        for (size_t At = Received.find('\x02'); At != std::string::npos && At + 1 < Received.size();
             At = Received.find('\x02', At + 1))
            Letters += Received[At + 1];
        return Letters;
    }

    TVantrelFPrt Driver{nullptr, Win32Platform()};
    std::string Received;
};

// simprinter --row 2 --healthy 1 --late --count 1: the answer after the
// identification's, that of the clock query, comes late.
using LateQueryOnLine = LateAnswerOnLine;

TEST_F(LateQueryOnLine, TheNextQueryDropsTheLateAnswerAndGetsItsOwn)
{
    EXPECT_THROW(Driver.QueryEcrDateTime(), EVantNoResponse);
    EXPECT_EQ(Driver.ErrCode(), VANT_ERR_NO_RESPONSE);
    EXPECT_EQ(Received, "");

    Driver.QueryLastDocInfo();
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(AnswerLetters(), "HJ");
    EXPECT_EQ(Driver.ConnState(), vcsIdle);

    Driver.QueryEcrDateTime();
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(AnswerLetters(), "HJH");
}

// simprinter --row 6 --healthy 2 --late --count 1: generation 8; after the
// identification and the 'J' before the close, the answer to 'K' comes late.
using LateCloseOnLine = LateAnswerOnLine;

TEST_F(LateCloseOnLine, TheCheckAfterAReceiptCloseAnsweredLateFindsItDone)
{
    Driver.OpenReceipt(votSale);
    Driver.AddReceiptItem(u"Bread", TMoney::FromRaw(125000), false, 3, 15, 0, 1000, 3, 1, u"", 0);
    Driver.CloseReceipt(u"", vptCash, TMoney::FromRaw(125000), TMoney{}, u"", 1, voiNumber);
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(Driver.GetDocStatus(), vdsClosed);
    EXPECT_EQ(AnswerLetters(), "JKJ");  // the late 'K' ahead of the check's own answer

    Driver.QueryLastDocInfo();
    EXPECT_EQ(Driver.ErrCode(), 0);
    EXPECT_EQ(Driver.LastDocNumber(), 1);
}

}  // namespace
}  // namespace Vant
