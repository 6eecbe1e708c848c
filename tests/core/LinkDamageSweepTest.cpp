// Every byte of an answer damaged in turn, through the link and a simulated
// printer: flipped, dropped, duplicated, and the answer cut after it. Each run
// ends in success where the damage is harmless, or in a typed error of the
// exchange's failure table; never in a crash, a hang or a wrong record.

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
                ++Counts[Run.Outcome];
                EXPECT_EQ(Run.Outcome.find("UNEXPECTED"), std::string::npos)
                    << Kind.Name << " at " << Index << ": " << Run.Outcome;
                if (Run.Outcome == "success") {
                    EXPECT_EQ(Run.Record, Expected) << Kind.Name << " at " << Index << ": a wrong record";
                }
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
    }
    int Total = 0;
    for (const auto& [Outcome, Count] : Counts) {
        std::cout << "  " << Count << " runs: " << Outcome << '\n';
        Total += Count;
    }
    std::cout << "  " << Total << " damaged answers in all\n";
    EXPECT_GT(Counts["success"], 0);  // some damage is harmless: a checksum letter's case
    EXPECT_GT(Counts["no response"], 0);
    EXPECT_GT(Counts["bad response 7"], 0);
}

}  // namespace
}  // namespace Vant::Test
