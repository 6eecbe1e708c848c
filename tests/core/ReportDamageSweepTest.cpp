// The Z report on the devices that check it against their last document,
// with every byte of every answer of the exchange damaged in turn: flipped,
// dropped, duplicated, and the answer cut after it. The client tries once
// more after a failure, as a cashier would. Whatever the damage, the day is
// never closed twice, a report that was not printed is never reported done,
// one that was printed is reported done, with the number the device printed.
// The device refuses a Z report of a closed day, so a driver that sent one
// again would show here as a report printed and reported failed.

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "AnswerDamage.h"
#include "ConnectedDriver.h"
#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// A read or write beyond this many is a driver that no longer ends.
constexpr int PortCallBudget = 10000;

struct TDevice {
    const char* Name;
    int Row;
};

const TDevice Devices[] = {
    {"generation 8, '5'", 6},
    {"generation 7 with quick info, '_' answering the last document", 4},
};

// How the device answers the exchange when nothing is damaged: the 'J'
// before the report, the report, and the 'J' after it where there is one.
struct TScenario {
    const char* Name;
    std::vector<Sim::TFault> Answers;
};

const TScenario Scenarios[] = {
    {"healthy", {{}, {}}},
    {"report answer lost", {{}, {.Silent = true}, {}}},
    {"interrupted after printing", {{}, {.Result = 10, .CarriedOut = true}, {}}},
    {"interrupted before printing", {{}, {.Result = 10}, {}}},
};

struct TRun {
    int Printed = 0;    // Z reports the device printed
    bool Done = false;  // the client was told the report is done
    bool RightNumber = false;
    std::string Unexpected;  // an error outside the exchange's failure table
    std::string Outcome;     // of each attempt: "done" or the error's codes
    std::vector<uint8_t> Delivered;
};

TRun RunOnce(int Row, const std::vector<Sim::TFault>& Answers)
{
    TConnectedDriver<> Connected;
    Sim::TSimPrinter& Printer = Connected.Printer;
    TVantrelFPrt& Driver = Connected.Driver;
    Printer.SetIdentity(Row);
    Printer.SetDayOpen(true);
    Printer.Register('0', "12.00");
    Printer.DayTotals() = {"12.00", "0.00"};
    Printer.Plan({});  // the identification
    for (const Sim::TFault& Fault : Answers) Printer.Plan(Fault);
    TSimulatedPort& Port = Connected.Connect(PortCallBudget);

    TRun Run;
    int32_t Number = 0;
    for (int Attempt = 0; Attempt < 2 && !Run.Done && Run.Unexpected.empty(); ++Attempt) {
        try {
            Number = Driver.ZReport(0);
            Run.Done = true;
            Run.Outcome += "done";
        } catch (const EVantError& E) {
            const bool Expected =
                E.Code() == VANT_ERR_NO_RESPONSE || E.Code() == VANT_ERR_BAD_RESPONSE || E.Code() == VANT_ERR_ECR_ERROR;
            if (!Expected) Run.Unexpected = "error " + std::to_string(E.Code());
            Run.Outcome += "error " + std::to_string(E.Code()) + "/" + std::to_string(E.CodeEx()) + ", then ";
        } catch (const std::exception& E) {
            Run.Unexpected = E.what();
        }
    }
    Run.Printed = Printer.LastDocument().ReportNum;
    Run.RightNumber = Number == Printer.LastDocument().ReportNum;
    Run.Delivered = Port.Delivered;
    return Run;
}

// The answer frames of a clean run, each ending with its ETX.
std::vector<size_t> AnswerSizes(const std::vector<uint8_t>& Delivered)
{
    std::vector<size_t> Sizes;
    size_t Size = 0;
    for (const uint8_t Byte : Delivered) {
        ++Size;
        if (Byte == 0x03) {
            Sizes.push_back(Size);
            Size = 0;
        }
    }
    return Sizes;
}

TEST(ReportDamageSweep, NoZReportIsPrintedTwiceOrReportedDoneUnprinted)
{
    std::map<std::string, int> Outcomes;
    int Runs = 0, PrintedTwice = 0, DoneUnprinted = 0, PrintedUntold = 0, WrongNumber = 0, CrashesOrHangs = 0;
    for (const TDevice& Device : Devices) {
        for (const TScenario& Scenario : Scenarios) {
            SCOPED_TRACE(std::string(Device.Name) + ", " + Scenario.Name);
            const TRun Clean = RunOnce(Device.Row, Scenario.Answers);
            ASSERT_EQ(Clean.Unexpected, "");
            ASSERT_EQ(Clean.Printed, 1);
            ASSERT_TRUE(Clean.Done && Clean.RightNumber);
            // The identification answer first, then the exchange's own; a
            // lost answer has no bytes to damage.
            const std::vector<size_t> Sizes = AnswerSizes(Clean.Delivered);
            std::vector<size_t> Frames;
            size_t Answered = 1;
            for (const Sim::TFault& Fault : Scenario.Answers) Frames.push_back(Fault.Silent ? 0 : Sizes.at(Answered++));

            for (size_t Answer = 0; Answer < Scenario.Answers.size(); ++Answer) {
                for (size_t Index = 0; Index < Frames[Answer]; ++Index) {
                    for (const TAnswerDamage& Kind : AnswerDamages) {
                        // The answers up to the damaged one as planned; the
                        // rest, and the retry's, healthy.
                        std::vector<Sim::TFault> Answers(Scenario.Answers.begin(),
                                                         Scenario.Answers.begin() + ptrdiff_t(Answer) + 1);
                        Kind.ApplyAt(Answers.back(), Index);
                        const TRun Run = RunOnce(Device.Row, Answers);
                        ++Runs;
                        const std::string Where = std::string(Kind.Name) + " at byte " + std::to_string(Index) +
                                                  " of answer " + std::to_string(Answer);
                        if (!Run.Unexpected.empty()) {
                            ++CrashesOrHangs;
                            ADD_FAILURE() << Where << ": " << Run.Unexpected;
                        }
                        if (Run.Printed > 1) {
                            ++PrintedTwice;
                            ADD_FAILURE() << Where << ": printed " << Run.Printed << " times";
                        }
                        if (Run.Done && Run.Printed == 0) {
                            ++DoneUnprinted;
                            ADD_FAILURE() << Where << ": done, yet nothing printed";
                        }
                        if (!Run.Done && Run.Printed == 1) {
                            ++PrintedUntold;
                            ADD_FAILURE() << Where << ": printed, reported failed";
                        }
                        if (Run.Done && !Run.RightNumber) {
                            ++WrongNumber;
                            ADD_FAILURE() << Where << ": done with another number";
                        }
                        ++Outcomes[Run.Outcome];
                    }
                }
            }
        }
    }
    for (const auto& [Outcome, Count] : Outcomes) std::cout << "  " << Count << " runs: " << Outcome << '\n';
    std::cout << "  " << Runs << " damaged exchanges\n"
              << "  printed twice: " << PrintedTwice << '\n'
              << "  reported done, not printed: " << DoneUnprinted << '\n'
              << "  printed, reported failed: " << PrintedUntold << '\n'
              << "  reported done with another number: " << WrongNumber << '\n'
              << "  crashed or hung: " << CrashesOrHangs << '\n';
    // The sweep reaches each way out: at once, and on the retry, after a
    // lost answer or a damaged one.
    EXPECT_GT(Outcomes["done"], 0);
    EXPECT_GT(Outcomes["error 3/0, then done"], 0);
    EXPECT_GT(Outcomes["error 15/7, then done"], 0);
}

}  // namespace
}  // namespace Vant::Test
