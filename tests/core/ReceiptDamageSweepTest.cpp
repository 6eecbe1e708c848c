// Every byte of the answers a receipt close reads damaged in turn: the 'J'
// before it, the answer to 'K', and the 'J' that checks a lost answer. Each
// byte is flipped, dropped and duplicated, and each answer is cut short after
// it. A client that sees the close fail tries once more, as a cash desk does.
// Whatever happens, the receipt is registered exactly once, and the client is
// told it is done exactly when it is.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AnswerDamage.h"
#include "Encoders.h"
#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// A run past this many port calls is a hang: the port stops it.
constexpr int PortCallBudget = 100000;

constexpr size_t JAnswerSize = 1 + 15 + 70 + 3;  // generation 8: the whole record
constexpr size_t KAnswerSize = 1 + 15 + 3;
constexpr int DocNumBefore = 7;

struct TTarget {
    const char* Name;
    std::vector<Sim::TFault> Before;  // the answers ahead of the damaged one
    size_t Size;
};

const TTarget Targets[] = {
    {"the 'J' before 'K'", {}, JAnswerSize},
    {"the answer to 'K'", {Sim::TFault{}}, KAnswerSize},
    {"the 'J' after a lost answer to 'K'", {Sim::TFault{}, Sim::TFault{.Silent = true}}, JAnswerSize},
};

struct TRun {
    std::string Outcome;  // of the close, and of the retry when there was one
    bool Done = false;    // the client was told the receipt is closed
    int Registered = 0;   // receipts the device registered
    bool Crashed = false;
};

std::string Attempt(TVantrelFPrt& Driver, bool& Done, bool& Crashed)
{
    try {
        Driver.CloseReceipt(u"", vptCash, TMoney::FromRaw(1000000), TMoney{}, u"", 1, voiNumber);
        Done = Driver.GetDocStatus() == vdsClosed;
        return Done ? "done" : "NOT CLOSED";
    } catch (const EVantError& E) {
        return "error " + std::to_string(E.Code()) + "/" + std::to_string(E.CodeEx());
    } catch (const std::exception& E) {
        Crashed = true;
        return std::string("CRASH ") + E.what();
    }
}

TRun RunOnce(const TTarget& Target, const Sim::TFault& Damage)
{
    TTestPlatform Platform;
    Sim::TSimPrinter Printer;
    Printer.SetIdentity(6);  // generation 8, the longest 'J' answer
    Printer.LastDocument().DocNum = DocNumBefore;
    Printer.LastDocument().TypeLetter = '5';
    TVantrelFPrt Driver{nullptr, Platform};
    Platform.SupplyPort(std::make_unique<TSimulatedPort>(Printer, PortCallBudget));
    Driver.Open();
    Driver.OpenReceipt(votSale);
    Driver.AddReceiptItem(u"Bread", TMoney::FromRaw(125000), false, 3, 15, -550, 2500, 3, 2, u"", 0);
    Driver.AddReceiptItem(u"Milk", TMoney::FromRaw(875000), false, 3, 16, 0, 1, 0, 1, u"", 0);

    for (const Sim::TFault& Fault : Target.Before) Printer.Plan(Fault);
    Printer.Plan(Damage);
    TRun Run;
    Run.Outcome = Attempt(Driver, Run.Done, Run.Crashed);
    if (!Run.Done && !Run.Crashed) Run.Outcome += ", then " + Attempt(Driver, Run.Done, Run.Crashed);
    Run.Registered = Printer.LastDocument().DocNum - DocNumBefore;
    return Run;
}

TEST(ReceiptDamageSweep, EveryReceiptIsRegisteredOnceAndReportedAsItIs)
{
    std::map<std::string, int> Outcomes;
    int Runs = 0, Twice = 0, DoneUnregistered = 0, RegisteredUntold = 0, NotClosed = 0, Crashed = 0;
    for (const TTarget& Target : Targets) {
        SCOPED_TRACE(Target.Name);
        for (size_t Index = 0; Index < Target.Size; ++Index) {
            for (const TAnswerDamage& Kind : AnswerDamages) {
                Sim::TFault Damage;
                Kind.ApplyAt(Damage, Index);
                const TRun Run = RunOnce(Target, Damage);
                ++Runs;
                ++Outcomes[std::string(Target.Name) + ": " + Run.Outcome];
                const bool Wrong = Run.Registered != 1 || !Run.Done || Run.Crashed;
                Twice += Run.Registered > 1;
                DoneUnregistered += Run.Done && Run.Registered == 0;
                RegisteredUntold += !Run.Done && Run.Registered == 1;
                NotClosed += !Run.Done && Run.Registered == 0;
                Crashed += Run.Crashed;
                EXPECT_FALSE(Wrong) << Kind.Name << " at " << Index << ": " << Run.Outcome << ", registered "
                                    << Run.Registered;
            }
        }
    }
    for (const auto& [Outcome, Count] : Outcomes) std::cout << "  " << Count << " runs: " << Outcome << '\n';
    std::cout << "  " << Runs << " runs in all\n"
              << "  registered twice: " << Twice << '\n'
              << "  reported done, not registered: " << DoneUnregistered << '\n'
              << "  registered, reported failed: " << RegisteredUntold << '\n'
              << "  not closed after the retry: " << NotClosed << '\n'
              << "  crashed or hung: " << Crashed << '\n';
    EXPECT_EQ(Twice, 0);
    EXPECT_EQ(DoneUnregistered, 0);
    EXPECT_EQ(RegisteredUntold, 0);
    EXPECT_EQ(NotClosed, 0);
    EXPECT_EQ(Crashed, 0);
    // The sweep reaches each way out: at once, after the check, and on the retry.
    EXPECT_GT(Outcomes["the answer to 'K': done"], 0);
    EXPECT_GT(Outcomes["the 'J' before 'K': error 15/7, then done"], 0);
    EXPECT_GT(Outcomes["the 'J' after a lost answer to 'K': error 15/7, then done"], 0);
}

}  // namespace
}  // namespace Vant::Test
