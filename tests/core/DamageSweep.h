#pragma once
// What the damage sweep of a document close counts. Each run closes one
// document with one answer damaged (AnswerDamage.h); a client that sees the
// close fail tries once more, as a cash desk does. Whatever happens, the
// document is registered exactly once, and the client is told it is done
// exactly when it is.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>

#include "VantErrors.h"

namespace Vant::Test {

struct TSweepRun {
    std::string Outcome;  // of the close, and of the retry when there was one
    bool Done = false;    // the client was told the document is closed
    int Registered = 0;   // documents the device registered
    bool Crashed = false;
};

// One close, and a second when the first did not end the document.
// Closed tells whether the driver holds the document as ended.
inline void CloseWithRetry(TSweepRun& Run, const std::function<void()>& Close, const std::function<bool()>& Closed)
{
    const auto Attempt = [&]() -> std::string {
        try {
            Close();
            Run.Done = Closed();
            return Run.Done ? "done" : "NOT CLOSED";
        } catch (const EVantError& E) {
            return "error " + std::to_string(E.Code()) + "/" + std::to_string(E.CodeEx());
        } catch (const std::exception& E) {
            Run.Crashed = true;
            return std::string("CRASH ") + E.what();
        }
    };
    Run.Outcome = Attempt();
    if (!Run.Done && !Run.Crashed) Run.Outcome += ", then " + Attempt();
}

class TSweepTally {
public:
    // One run of the sweep, against Target; Where names the damage.
    void Count(const std::string& Target, const std::string& Where, const TSweepRun& Run)
    {
        ++FRuns;
        ++FOutcomes[Target + ": " + Run.Outcome];
        FTwice += Run.Registered > 1;
        FDoneUnregistered += Run.Done && Run.Registered == 0;
        FRegisteredUntold += !Run.Done && Run.Registered == 1;
        FNotClosed += !Run.Done && Run.Registered == 0;
        FCrashed += Run.Crashed;
        EXPECT_FALSE(Run.Registered != 1 || !Run.Done || Run.Crashed)
            << Target << ", " << Where << ": " << Run.Outcome << ", registered " << Run.Registered;
    }

    // How many runs against a target ended this way.
    int Reached(const std::string& TargetOutcome) const
    {
        const auto At = FOutcomes.find(TargetOutcome);
        return At == FOutcomes.end() ? 0 : At->second;
    }

    // The figures, printed, and each failure count expected 0.
    void Report() const
    {
        for (const auto& [Outcome, Count] : FOutcomes) std::cout << "  " << Count << " runs: " << Outcome << '\n';
        std::cout << "  " << FRuns << " runs in all\n"
                  << "  registered twice: " << FTwice << '\n'
                  << "  reported done, not registered: " << FDoneUnregistered << '\n'
                  << "  registered, reported failed: " << FRegisteredUntold << '\n'
                  << "  not closed after the retry: " << FNotClosed << '\n'
                  << "  crashed or hung: " << FCrashed << '\n';
        EXPECT_EQ(FTwice, 0);
        EXPECT_EQ(FDoneUnregistered, 0);
        EXPECT_EQ(FRegisteredUntold, 0);
        EXPECT_EQ(FNotClosed, 0);
        EXPECT_EQ(FCrashed, 0);
    }

private:
    std::map<std::string, int> FOutcomes;
    int FRuns = 0, FTwice = 0, FDoneUnregistered = 0, FRegisteredUntold = 0, FNotClosed = 0, FCrashed = 0;
};

}  // namespace Vant::Test
