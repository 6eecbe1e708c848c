// Every byte of the answers a compound receipt's close reads damaged in turn:
// the 'J' before the closing 'S', the answer to 'S', and the 'J' that checks
// a lost answer. Each byte is flipped, dropped and duplicated, and each answer
// is cut short after it; the client tries once more when the close fails.
// The receipts are a sale on generation 9, a buying on generation 3 (sent as
// 'D', which its last document reads back as the mixed refund), and a refund
// on a quick-info device of generation 7, whose answer to 'S' is the last
// document itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnswerDamage.h"
#include "ConnectedDriver.h"
#include "DamageSweep.h"
#include "SimPrinter.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// A run past this many port calls is a hang: the port stops it.
constexpr int PortCallBudget = 100000;
constexpr int DocNumBefore = 7;

// An answer frame: STX, the 15 bytes of its header, the record, the checksum and ETX.
constexpr size_t FrameSize(size_t Record) { return 1 + 15 + Record + 3; }

struct TReceipt {
    const char* Name;
    TDevice Device;
    TVantOperType Oper;
    uint8_t Letter;  // what the device registers
    size_t JRecord;  // the last-document record this device sends
    size_t SRecord;  // the record of its answer to 'S'
    bool QuickInfo;  // the answer to 'S' is the last document
};

const TReceipt Receipts[] = {
    {"generation 9, a sale", {8}, votSale, '0', 54, 0, false},
    {"generation 3, a buying", {2}, votBuying, 'D', 48, 0, false},
    {"generation 7 with quick info, a refund", {4}, votRefund, '1', 54, 54, true},
};

struct TTarget {
    const char* Name;
    std::vector<Sim::TFault> Before;  // the answers ahead of the damaged one
    bool Closing;                     // the damaged answer is that to 'S', else a 'J'
};

const TTarget Targets[] = {
    {"the 'J' before 'S'", {}, false},
    {"the answer to 'S'", {Sim::TFault{}}, true},
    {"the 'J' after a lost answer to 'S'", {Sim::TFault{}, Sim::TFault{.Silent = true}}, false},
};

struct TRunOfReceipt {
    TSweepRun Run;
    bool ToldAnother = false;  // a quick-info close that left another last document in the driver
};

TRunOfReceipt RunOnce(const TReceipt& Receipt, const TTarget& Target, const Sim::TFault& Damage)
{
    TConnectedDriver<> Connected;
    Sim::TSimPrinter& Printer = Connected.Printer;
    TVantrelFPrt& Driver = Connected.Driver;
    Impersonate(Printer, Receipt.Device);
    Printer.SetDayOpen(true);
    Printer.LastDocument().DocNum = DocNumBefore;
    Printer.LastDocument().TypeLetter = '5';
    Connected.Connect(PortCallBudget);
    Driver.OpenFiscalDoc(Receipt.Oper);
    const TMoney Price = TMoney::FromRaw(125000);
    Driver.AddItem(vitItem, Price, false, 3, 15, 0, 2000, 3, 1, u"", 0, 0, 1, 0);
    Driver.AddTotal(0, 0, 2, 0);
    Driver.AddPay(vptCash, TMoney::FromRaw(250000), TMoney{}, u"", 0, 0, 3, 0);  // passed over in a buying

    for (const Sim::TFault& Fault : Target.Before) Printer.Plan(Fault);
    Printer.Plan(Damage);
    TRunOfReceipt Result;
    TSweepRun& Run = Result.Run;
    CloseWithRetry(
        Run, [&] { Driver.CloseFiscalDoc(); }, [&] { return Driver.GetDocStatus() == vdsClosed; });
    const Sim::TLastDocument& Last = Printer.LastDocument();
    Run.Registered = Last.DocNum - DocNumBefore;
    if (Run.Registered > 0 && Last.TypeLetter != Receipt.Letter) Run.Outcome += ", REGISTERED AS ANOTHER TYPE";
    Result.ToldAnother = Receipt.QuickInfo && Run.Done && Driver.LastDocNumber() != Last.DocNum;
    return Result;
}

TEST(CompoundReceiptDamageSweep, EveryReceiptIsRegisteredOnceAndReportedAsItIs)
{
    TSweepTally Tally;
    int ToldAnother = 0;
    for (const TReceipt& Receipt : Receipts) {
        for (const TTarget& Target : Targets) {
            const std::string Name = std::string(Receipt.Name) + ", " + Target.Name;
            const size_t Size = FrameSize(Target.Closing ? Receipt.SRecord : Receipt.JRecord);
            for (size_t Index = 0; Index < Size; ++Index) {
                for (const TAnswerDamage& Kind : AnswerDamages) {
                    Sim::TFault Damage;
                    Kind.ApplyAt(Damage, Index);
                    const TRunOfReceipt Result = RunOnce(Receipt, Target, Damage);
                    Tally.Count(Name, std::string(Kind.Name) + " at " + std::to_string(Index), Result.Run);
                    ToldAnother += Result.ToldAnother;
                }
            }
        }
    }
    Tally.Report();
    std::cout << "  quick info: done, another last document told: " << ToldAnother << '\n';
    EXPECT_EQ(ToldAnother, 0);
    // The sweep reaches each way out on every device: at once, after the
    // check, and on the retry.
    for (const TReceipt& Receipt : Receipts) {
        const std::string Name = Receipt.Name;
        EXPECT_GT(Tally.Reached(Name + ", the answer to 'S': done"), 0) << Name;
        EXPECT_GT(Tally.Reached(Name + ", the 'J' before 'S': error 15/7, then done"), 0) << Name;
        EXPECT_GT(Tally.Reached(Name + ", the 'J' after a lost answer to 'S': error 15/7, then done"), 0) << Name;
    }
}

}  // namespace
}  // namespace Vant::Test
