// Every byte of the answers a document close reads damaged in turn: the 'J'
// before it, the answer to the close, and the 'J' that checks a lost answer.
// Each byte is flipped, dropped and duplicated, and each answer is cut short
// after it. A client that sees the close fail tries once more, as a cash desk
// does. The documents are the sales receipt, the custom document and the
// document on a programmable form, each on a generation that takes it.
// Whatever happens, the document is registered exactly once, and the client
// is told it is done exactly when it is.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnswerDamage.h"
#include "ConnectedDriver.h"
#include "CustomSale.h"
#include "DamageSweep.h"
#include "Encoders.h"
#include "SimPrinter.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// A run past this many port calls is a hang: the port stops it.
constexpr int PortCallBudget = 100000;

// An answer frame: STX, the 15-byte header, the record, checksum and ETX.
constexpr size_t AnswerSize(size_t Record) { return 1 + 15 + Record + 3; }
constexpr int DocNumBefore = 7;

TMoney Sum(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// A document of one kind on one device: how it is filled, and its close.
struct TDocument {
    const char* Name;
    TDevice Device;
    size_t LastDocRecord;  // the device's 'J' record
    char Cmd;
    std::function<void(TVantrelFPrt&)> Fill, Close;
};

void FillReceipt(TVantrelFPrt& Driver)
{
    Driver.OpenReceipt(votSale);
    Driver.AddReceiptItem(u"Bread", Sum(1250), false, 3, 15, -550, 2500, 3, 2, u"", 0);
    Driver.AddReceiptItem(u"Milk", Sum(8750), false, 3, 16, 0, 1, 0, 1, u"", 0);
}

void CloseReceipt(TVantrelFPrt& Driver) { Driver.CloseReceipt(u"", vptCash, Sum(10000), TMoney{}, u"", 1, voiNumber); }

void FillCustomSale(TVantrelFPrt& Driver) { FillCustomDoc(Driver, votSale); }

void CloseCustomDoc(TVantrelFPrt& Driver) { Driver.CloseCustomDoc(vptCash, 0, 1, 0, 0, 40, 0, 1); }

// A sale on a programmable form of the first generation: no receipt number,
// total or payment, but the account that generation asks for.
void FillFormDoc(TVantrelFPrt& Driver)
{
    Driver.OpenCustomDoc(true, votSale);
    Driver.AddSerialNumber(0, 0, 0);
    Driver.AddHeaderLine(1, 0, 0, 1);
    Driver.AddDateTime(0, 0, 2);
    Driver.AddOperInfo(voiNumber, 0, 0, 3);
    Driver.AddDocNumber(0, 0, 4);
    Driver.AddAccount(u"40817", 0, 20, 4);
    Driver.AddTaxPayerNumber(0, 0, 5);
    Driver.AddItem(vitItem, Sum(1250), false, 3, 15, 0, 2000, 3, 0, u"", 0, 0, 6, 0);
    Driver.AddFiscalSign(0, 0, 7);
}

void CloseFormDoc(TVantrelFPrt& Driver) { Driver.CloseCustomDoc(vptCash, 0, 0, 0, 0, 0, 0, 0); }

const TDocument Documents[] = {
    {"receipt, generation 8", {6}, 70, 'K', FillReceipt, CloseReceipt},
    {"custom document, generation 8", {6}, 70, 'N', FillCustomSale, CloseCustomDoc},
    {"custom document, generation 6", {2, "6.0", 6}, 48, 'N', FillCustomSale, CloseCustomDoc},
    {"form document, generation 1", {3}, 42, 'P', FillFormDoc, CloseFormDoc},
};

// The answer that is damaged, after those ahead of it.
struct TTarget {
    std::string Name;
    std::vector<Sim::TFault> Before;
    size_t Size;
};

std::vector<TTarget> TargetsOf(const TDocument& Document)
{
    const std::string Cmd = std::string("'") + Document.Cmd + "'";
    const size_t J = AnswerSize(Document.LastDocRecord);
    return {
        {"the 'J' before " + Cmd, {}, J},
        {"the answer to " + Cmd, {Sim::TFault{}}, AnswerSize(0)},
        {"the 'J' after a lost answer to " + Cmd, {Sim::TFault{}, Sim::TFault{.Silent = true}}, J},
    };
}

TSweepRun RunOnce(const TDocument& Document, const TTarget& Target, const Sim::TFault& Damage)
{
    TConnectedDriver<> Connected;
    Sim::TSimPrinter& Printer = Connected.Printer;
    TVantrelFPrt& Driver = Connected.Driver;
    Impersonate(Printer, Document.Device);
    Printer.LastDocument().DocNum = DocNumBefore;
    Printer.LastDocument().TypeLetter = '5';
    Connected.Connect(PortCallBudget);
    Document.Fill(Driver);

    for (const Sim::TFault& Fault : Target.Before) Printer.Plan(Fault);
    Printer.Plan(Damage);
    TSweepRun Run;
    CloseWithRetry(
        Run, [&] { Document.Close(Driver); }, [&] { return Driver.GetDocStatus() == vdsClosed; });
    Run.Registered = Printer.LastDocument().DocNum - DocNumBefore;
    return Run;
}

TEST(DocumentDamageSweep, EveryDocumentIsRegisteredOnceAndReportedAsItIs)
{
    TSweepTally Tally;
    for (const TDocument& Document : Documents) {
        for (const TTarget& Target : TargetsOf(Document)) {
            const std::string Name = std::string(Document.Name) + ", " + Target.Name;
            for (size_t Index = 0; Index < Target.Size; ++Index) {
                for (const TAnswerDamage& Kind : AnswerDamages) {
                    Sim::TFault Damage;
                    Kind.ApplyAt(Damage, Index);
                    Tally.Count(Name, std::string(Kind.Name) + " at " + std::to_string(Index),
                                RunOnce(Document, Target, Damage));
                }
            }
        }
    }
    Tally.Report();
    // The sweep reaches each way out for every document: at once, after the
    // check, and on the retry.
    for (const TDocument& Document : Documents) {
        const std::vector<TTarget> Targets = TargetsOf(Document);
        const std::string Name = std::string(Document.Name) + ", ";
        EXPECT_GT(Tally.Reached(Name + Targets[1].Name + ": done"), 0) << Name;
        EXPECT_GT(Tally.Reached(Name + Targets[0].Name + ": error 15/7, then done"), 0) << Name;
        EXPECT_GT(Tally.Reached(Name + Targets[2].Name + ": error 15/7, then done"), 0) << Name;
    }
}

}  // namespace
}  // namespace Vant::Test
