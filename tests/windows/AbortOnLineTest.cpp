// AbortRequest from a second thread on the line, at each moment of an
// exchange where a command can wait: every trial must end the command with
// EVantRequestAborted, and the abort must return. Each test needs its own
// behaviour of the simulated printer (see AbortTrial.h), so each runs alone.

#include <gtest/gtest.h>

#include "AbortTrial.h"
#include "TestLine.h"

namespace Vant {
namespace {

using namespace std::chrono_literals;

void ExpectEveryTrialAborted(Trial::TKind Kind)
{
    const auto PortNum = TestPortNum();
    if (!PortNum) GTEST_SKIP() << NoTestLine;
    Trial::TTrials Trials(*PortNum, Kind);
    // The abort comes at once, or a little later, so that it finds the
    // command inside a port call as well as between two.
    for (const int DelayUs : {0, 500, 2000, 5000, 11000, 0, 1000, 3000, 7000, 13000}) {
        const std::chrono::microseconds Delay(DelayUs);
        SCOPED_TRACE(testing::Message() << "abort " << DelayUs << " us after the moment");
        const Trial::TOutcome Outcome = Trials.Run(Delay);
        EXPECT_TRUE(Outcome.Aborted) << Outcome.What;
        EXPECT_TRUE(Trials.Driver().GetConnected());
    }
    // Each abort ended with its command: none is left pending.
    EXPECT_FALSE(Trials.Driver().AbortPending());
}

TEST(AbortOnLine, DuringARead) { ExpectEveryTrialAborted(Trial::TKind::Read); }
TEST(AbortOnLine, DuringAWriteHeldByXoff) { ExpectEveryTrialAborted(Trial::TKind::Write); }
TEST(AbortOnLine, DuringTheAckWait) { ExpectEveryTrialAborted(Trial::TKind::Ack); }
TEST(AbortOnLine, WhileTheEnquiryHandlerRuns) { ExpectEveryTrialAborted(Trial::TKind::Enquiry); }

}  // namespace
}  // namespace Vant
