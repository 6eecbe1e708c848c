// The refusals the reference lists beside their members are the driver's own:
// each, provoked against the simulated printer, raises the code, extended code
// and message the reference shows, and sends nothing more; and every refusal
// the member table notes is provoked here.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ConnectedDriver.h"
#include "CustomSale.h"
#include "SimPrinter.h"
#include "TypeLibrary.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

TMoney Money(int64_t Hundredths) { return TMoney::FromRaw(Hundredths * 100); }

// A printer of generation 8, which takes receipts and custom documents, or
// of generation 9, which takes the compound receipt.
struct TBench : TConnectedDriver<> {
    explicit TBench(int Generation)
        : TConnectedDriver({.Row = Generation == 8 ? 6 : 8}, [Generation](Sim::TSimPrinter& P) {
              P.SetStatusByte(Sim::ReadyStatusByte(Generation));
              P.SetDayOpen(true);
          })
    {
        EXPECT_EQ(Driver.Generation(), Generation);
    }

    void Receipt()
    {
        Driver.OpenReceipt(votSale);
        Driver.AddReceiptItem(u"Хлеб", Money(1250), false, 1, 0, 0, 1, 0, 0, u"", 0);
    }
    void CloseReceipt(int32_t PayType) { Driver.CloseReceipt(u"", PayType, Money(1250), {}, u"", 1, voiNumber); }

    // Copies across and down that make 20 impressions: the fiscal sign may
    // stand on any of 0 to 19 as far as their number goes.
    void CloseCustomDoc(int32_t PayType, int32_t FiscalCopy)
    {
        Driver.CloseCustomDoc(PayType, VANT_DOCF_PRINT_RECEIPT, 4, 3, 0, 30, 0, FiscalCopy);
    }

    void CompoundReceipt()
    {
        Driver.OpenFiscalDoc(votSale);
        for (int Line = 1; Line <= 3; ++Line) Driver.AddCustom(u"Строка", 0, 0, Line);
    }

    // The close's answer is lost and so is the check of the last document;
    // then another kind of document is registered: the next close cannot tell.
    void LoseTheClose(const std::function<void()>& Close)
    {
        Printer.Plan({});                   // the 'J' before the close
        Printer.Plan({.Silent = true}, 2);  // the close, and the 'J' after it
        EXPECT_THROW(Close(), EVantNoResponse);
        Printer.Register('4', "0.00");  // an X report, before or after: nobody can tell
    }
};

struct TCase {
    std::string_view Member;
    size_t Note;  // its index among the member's notes
    const char* What;
    int Generation;
    std::function<void(TBench&)> Prepare;  // what comes before the refused call
    std::function<void(TBench&)> Refused;
};

const Com::TMember& MemberNamed(std::string_view Name)
{
    for (const Com::TMember& M : Com::Members)
        if (M.Name == Name) return M;
    throw std::logic_error("no such member");
}

TEST(ReferenceNotes, EachRefusalIsTheDriversOwn)
{
    const TCase Cases[] = {
        {"CloseReceipt", 0, "pay type -1", 8, [](auto& T) { T.Receipt(); }, [](auto& T) { T.CloseReceipt(-1); }},
        {"CloseReceipt", 0, "pay type 8", 8, [](auto& T) { T.Receipt(); }, [](auto& T) { T.CloseReceipt(8); }},
        {"CloseReceipt", 1, "undecided receipt", 8,
         [](auto& T) {
             T.Receipt();
             T.LoseTheClose([&] { T.CloseReceipt(vptCash); });
         },
         [](auto& T) { T.CloseReceipt(vptCash); }},
        {"CloseCustomDoc", 0, "pay type -1 in a refund", 8, [](auto& T) { FillCustomDoc(T.Driver, votRefund); },
         [](auto& T) { T.CloseCustomDoc(-1, 0); }},
        {"CloseCustomDoc", 1, "fiscal copy 16 of 20", 8, [](auto& T) { FillCustomDoc(T.Driver, votSale); },
         [](auto& T) { T.CloseCustomDoc(vptCash, 16); }},
        {"CloseCustomDoc", 2, "undecided custom document", 8,
         [](auto& T) {
             FillCustomDoc(T.Driver, votSale);
             T.LoseTheClose([&] { T.CloseCustomDoc(vptCash, 0); });
         },
         [](auto& T) { T.CloseCustomDoc(vptCash, 0); }},
        {"AddPay", 0, "pay type -1", 8, [](auto& T) { T.Driver.OpenCustomDoc(false, votSale); },
         [](auto& T) { T.Driver.AddPay(-1, Money(100), {}, u"", 0, 0, 0, 0); }},
        {"AddPay", 0, "pay type 8", 8, [](auto& T) { T.Driver.OpenCustomDoc(false, votSale); },
         [](auto& T) { T.Driver.AddPay(8, Money(100), {}, u"", 0, 0, 0, 0); }},
        {"CloseFiscalDoc", 0, "undecided compound receipt", 9,
         [](auto& T) {
             T.CompoundReceipt();
             T.LoseTheClose([&] { T.Driver.CloseFiscalDoc(); });
         },
         [](auto& T) { T.Driver.CloseFiscalDoc(); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Member) + ": " + Case.What);
        TBench T(Case.Generation);
        Case.Prepare(T);
        const Com::TNote& Note = MemberNamed(Case.Member).Notes[Case.Note];
        ASSERT_TRUE(Note.Error);
        const EVantError Expected = Note.Error();
        // At most the 'J' that reads the last document goes out.
        const size_t Sent = T.Printer.Requests().size();
        EXPECT_THROW(Case.Refused(T), EVantError);
        EXPECT_EQ(T.Driver.ErrCode(), Expected.Code());
        EXPECT_EQ(T.Driver.ErrCodeEx(), Expected.CodeEx());
        EXPECT_EQ(T.Driver.ErrMessage(), Expected.Message());
        for (size_t At = Sent; At < T.Printer.Requests().size(); ++At) EXPECT_EQ(T.Printer.Requests()[At].Command, 'J');
        EXPECT_NE(T.Driver.GetDocStatus(), vdsClosed) << "the document stays open";
    }
    // Every refusal the member table notes is one of the cases.
    for (const Com::TMember& M : Com::Members)
        for (size_t N = 0; N < M.Notes.size(); ++N) {
            if (!M.Notes[N].Error) continue;
            bool Provoked = false;
            for (const TCase& Case : Cases) Provoked = Provoked || (Case.Member == M.Name && Case.Note == N);
            EXPECT_TRUE(Provoked) << M.Name << " note " << N;
        }
}

}  // namespace
}  // namespace Vant::Test
