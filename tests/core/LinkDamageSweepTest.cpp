// Every byte of an answer damaged in turn, through the link and a simulated
// printer: flipped, dropped, duplicated, and the answer cut after it; and a
// late answer to another command ahead of the answer, whole and with each of
// its bytes damaged in turn. Each run ends in success where the damage is
// harmless, or in a typed error of the exchange's failure table; never in a
// crash, a hang or a wrong record.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnswerDamage.h"
#include "Link.h"
#include "RecordingHost.h"
#include "ScriptedPort.h"
#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"

namespace Vant::Test {
namespace {

using namespace std::string_literals;

struct TScenario {
    const char* Name;
    uint8_t Cmd;
    std::string OutData;
    size_t InSize;
    Sim::TFault Fault;  // how the device answers when nothing is damaged
};

const TScenario Scenarios[] = {
    {"query E", 'E', "", 101, {}},
    {"command after two ACKs", '7', "8536\0"s, 0, {.Acks = 2}},
    {"ENQ round, then the answer", '7', "8536\0"s, 0, {.Enquiries = {0x48}}},
};

struct TRun {
    std::string Outcome;
    std::vector<uint8_t> Delivered;  // what the printer sent, as the link read it
    std::vector<uint8_t> Record;
};

// The late answer to an earlier 'K' (status word 0010, result 0000, status
// byte 4C, no record; 4B + C1 + C0 + 77 = 243), as it reaches the next
// command after that command's purge.
const std::string LateAnswerK = "\x02"
                                "K\0"
                                "0010\0"
                                "0000\0"
                                "4C\0"
                                "43\x03"s;

// Bytes with one damage of the sweep at Index.
std::vector<uint8_t> DamagedAt(const std::string& Bytes, const TAnswerDamage& Kind, size_t Index)
{
    std::vector<uint8_t> Out(Bytes.begin(), Bytes.end());
    const auto At = Out.begin() + ptrdiff_t(Index);
    if (Kind.Cut) {
        Out.erase(At + 1, Out.end());
        return Out;
    }
    switch (Kind.Damage.Kind) {
    case Sim::TDamageKind::Flip:
        *At ^= Kind.Damage.Value;
        break;
    case Sim::TDamageKind::Replace:
        *At = Kind.Damage.Value;
        break;
    case Sim::TDamageKind::Drop:
        Out.erase(At);
        break;
    case Sim::TDamageKind::Duplicate:
        Out.insert(At, *At);
        break;
    }
    return Out;
}

TRun RunOnce(const TScenario& Scenario, const Sim::TFault& Fault)
{
    TTestPlatform Platform;
    Sim::TSimPrinter Printer;
    Printer.Plan(Fault);
    TRecordingHost Host;
    TLink Link{Host, Platform};
    Host.Link = &Link;
    Host.OnPrinterError = [&] { Host.Retry(); };
    TSimulatedPort& Port = Platform.SupplyPort(std::make_unique<TSimulatedPort>(Printer));
    Link.OpenPort(1, 9600);

    TRun Run;
    Run.Record.assign(Scenario.InSize, 0xEE);
    try {
        Link.Transfer(Scenario.Cmd, vctInternal, AsBytes(Scenario.OutData), Run.Record);
        Run.Outcome = "success";
    } catch (const EVantError& E) {
        if (E.Code() == VANT_ERR_NO_RESPONSE) {
            Run.Outcome = "no response";
        } else if (E.Code() == VANT_ERR_ECR_ERROR) {
            Run.Outcome = "device error";
        } else if (E.Code() == VANT_ERR_BAD_RESPONSE) {
            const int32_t Known[] = {VANT_BRE_INVALID_HEX, VANT_BRE_PACKET_FORMAT, VANT_BRE_UNEXPECTED_DATA,
                                     VANT_BRE_INVALID_BCC, VANT_BRE_PACKET_SIZE};
            const bool InTable = std::find(std::begin(Known), std::end(Known), E.CodeEx()) != std::end(Known);
            Run.Outcome = (InTable ? "bad response " : "UNEXPECTED bad response ") + std::to_string(E.CodeEx());
        } else {
            Run.Outcome = "UNEXPECTED error " + std::to_string(E.Code());
        }
    } catch (const std::exception& E) {
        Run.Outcome = "UNEXPECTED "s + E.what();
    }
    Run.Delivered = Port.Delivered;
    return Run;
}

TEST(LinkDamageSweep, EveryDamagedByteEndsInSuccessOrATypedError)
{
    std::map<std::string, int> Counts;
    int Wrong = 0;  // crashes, hangs, errors outside the table, wrong records
    // One run of a damage: counted, and judged against the record it must bring.
    const auto Judge = [&](const char* Group, const TRun& Run, const std::vector<uint8_t>& Expected,
                           const std::string& What) {
        ++Counts[Group + ": "s + Run.Outcome];
        const bool Bad =
            Run.Outcome.find("UNEXPECTED") != std::string::npos || (Run.Outcome == "success" && Run.Record != Expected);
        Wrong += Bad;
        EXPECT_FALSE(Bad) << What << ": " << Run.Outcome;
    };
    for (const TScenario& Scenario : Scenarios) {
        SCOPED_TRACE(Scenario.Name);
        const TRun Clean = RunOnce(Scenario, Scenario.Fault);
        ASSERT_EQ(Clean.Outcome, "success");
        // The frame starts at the device's STX; the record follows its 15-byte header.
        const auto Stx = std::find(Clean.Delivered.begin(), Clean.Delivered.end(), uint8_t(0x02));
        ASSERT_NE(Stx, Clean.Delivered.end());
        const size_t FrameSize = size_t(Clean.Delivered.end() - Stx);
        ASSERT_EQ(FrameSize, 1 + 15 + Scenario.InSize + 3);
        const std::vector<uint8_t> Expected(Stx + 16, Stx + 16 + ptrdiff_t(Scenario.InSize));
        EXPECT_EQ(Clean.Record, Expected);

        for (size_t Index = 0; Index < FrameSize; ++Index) {
            for (const TAnswerDamage& Kind : AnswerDamages) {
                Sim::TFault Fault = Scenario.Fault;
                Kind.ApplyAt(Fault, Index);
                const TRun Run = RunOnce(Scenario, Fault);
                Judge("answer damaged", Run, Expected, Kind.Name + " at "s + std::to_string(Index));
                // The last byte of a frame is its ETX: anything else there is a wrong terminator.
                if (Index == FrameSize - 1 && !Kind.Cut && Kind.Damage.Kind == Sim::TDamageKind::Flip) {
                    EXPECT_EQ(Run.Outcome, "bad response 6") << Kind.Name;
                }
            }
        }
        // The answer cut after its last byte is the whole answer.
        Sim::TFault Whole = Scenario.Fault;
        Whole.CutAfter = FrameSize;
        EXPECT_EQ(RunOnce(Scenario, Whole).Outcome, "success");

        // A late answer ahead of the answer is dropped; damaged, it may cost
        // the command its answer, never bring a wrong one.
        Sim::TFault Late = Scenario.Fault;
        Late.Stray.assign(LateAnswerK.begin(), LateAnswerK.end());
        const TRun LateRun = RunOnce(Scenario, Late);
        EXPECT_EQ(LateRun.Outcome, "success");
        Judge("late answer ahead", LateRun, Expected, "whole");
        for (size_t Index = 0; Index < LateAnswerK.size(); ++Index) {
            for (const TAnswerDamage& Kind : AnswerDamages) {
                Late.Stray = DamagedAt(LateAnswerK, Kind, Index);
                Judge("late answer ahead", RunOnce(Scenario, Late), Expected,
                      Kind.Name + " at "s + std::to_string(Index));
            }
        }
    }
    int Total = 0;
    for (const auto& [Outcome, Count] : Counts) {
        std::cout << "  " << Count << " runs: " << Outcome << '\n';
        Total += Count;
    }
    std::cout << "  " << Total << " damaged answers in all, " << Wrong << " with a wrong outcome\n";
    EXPECT_EQ(Wrong, 0);
    EXPECT_GT(Counts["answer damaged: success"], 0);  // some damage is harmless: a checksum letter's case
    EXPECT_GT(Counts["answer damaged: no response"], 0);
    EXPECT_GT(Counts["answer damaged: bad response 7"], 0);
    EXPECT_GT(Counts["late answer ahead: success"], 0);
}

}  // namespace
}  // namespace Vant::Test
