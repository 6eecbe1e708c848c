// The programmable parameters read by number with '\' and written by write
// index with 'W', against the simulated printer: the request bytes, the
// answer's checks, and what is refused before anything is sent.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FieldLayout.h"
#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

// The primitives run in the bracket of their callers; the tests call them
// as those callers do.
class TDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::InternalQueryParameter;
    using TVantrelFPrt::InternalQueryParameterInt;
    using TVantrelFPrt::InternalQueryParameterStr;
    using TVantrelFPrt::InternalSetParameter;
    using TVantrelFPrt::TVantrelFPrt;
};

struct TBench {
    // Row 8, Вантрел-736K, generation 9; or row 2 with firmware 2.0, generation 2.
    explicit TBench(int Generation = 9)
    {
        Printer.SetIdentity(Generation == 9 ? 8 : 2);
        if (Generation == 2) {
            Sim::TIdentity Identity = Printer.Identity();
            Identity.FirmwareVersion = "2.0";
            Identity.Generation = 2;
            Printer.SetIdentity(Identity);
        }
        Platform.SupplyPort(std::make_unique<TSimulatedPort>(Printer));
        Driver.Open();
    }
    size_t Sent() const { return Printer.Requests().size() - 1; }  // after the identification
    const std::vector<uint8_t>& LastFrame() const { return Printer.Requests().back().Frame; }

    TTestPlatform Platform;
    Sim::TSimPrinter Printer;
    TDriver Driver{nullptr, Platform};
};

// The extended code of what Call raised, of the type TError; -1 when it
// raised nothing.
template <typename TError>
int32_t CodeExOf(const std::function<void()>& Call)
{
    try {
        Call();
    } catch (const TError& E) {
        return E.CodeEx();
    }
    return -1;
}

TEST(Parameters, AReadSendsTheNumberWithoutLeadingZeros)
{
    struct TCase {
        int32_t Number;
        const char* Text;
    };
    for (const TCase& Case : {TCase{33, "33"}, TCase{306, "306"}, TCase{0, "0"}, TCase{999, "999"}}) {
        SCOPED_TRACE(Case.Text);
        TBench Bench;
        Bench.Driver.InternalQueryParameter(Case.Number);
        EXPECT_EQ(Bench.LastFrame(), RequestFrame('\\', Layout(4, {{0, Case.Text}})));
    }
}

TEST(Parameters, TheValueIsReadAsTextAndAsNumber)
{
    TBench Bench;
    Bench.Printer.Registers().Parameters[310] = "150";
    Bench.Printer.Registers().Parameters[320] = "";
    Bench.Printer.Tables().HeaderLines[0] = "\x8C\x80\x83\x80\x87\x88\x8D  ";  // МАГАЗИН and two spaces, code page 866
    EXPECT_EQ(Bench.Driver.InternalQueryParameterInt(310), 150);
    EXPECT_EQ(Bench.Driver.InternalQueryParameterStr(310), u"150");
    EXPECT_EQ(Bench.Driver.InternalQueryParameterInt(320), 0);
    EXPECT_EQ(Bench.Driver.InternalQueryParameterStr(320), u"");
    EXPECT_EQ(Bench.Driver.InternalQueryParameterStr(300), u"МАГАЗИН  ");  // trailing spaces stay
}

TEST(Parameters, AValueThatIsNoNumberOrTooLargeIsABadResponse)
{
    for (const char* Value : {"-1", "1 2", "1.5", "2147483648", "12A"}) {
        SCOPED_TRACE(Value);
        TBench Bench;
        Bench.Printer.Registers().Parameters[310] = Value;
        EXPECT_EQ(CodeExOf<EVantBadResponse>([&] { Bench.Driver.InternalQueryParameterInt(310); }),
                  VANT_BRE_INVALID_NUMBER);
    }
    TBench Bench;
    Bench.Printer.Registers().Parameters[310] = "2147483647";
    EXPECT_EQ(Bench.Driver.InternalQueryParameterInt(310), 2147483647);
}

TEST(Parameters, AnAnswerForAnotherParameterIsRefused)
{
    TBench Bench;
    Bench.Printer.Registers().AnswerFor = 307;
    EXPECT_EQ(CodeExOf<EVantBadResponse>([&] { Bench.Driver.InternalQueryParameter(306); }), VANT_BRE_UNEXPECTED_DATA);
}

TEST(Parameters, AnEchoWithALeadingZeroIsTheSameParameter)
{
    // The answer record begins at byte 16 of the frame. The echo "33", NUL
    // becomes "033" (three more than 48 in the bytes' sum) and the value "a"
    // becomes "1" (48 less): the checksum still holds.
    TBench Bench;
    Bench.Printer.Registers().Parameters[33] = std::string(1, 'a');
    Bench.Printer.Plan({.Damages = {{.Index = 16, .Kind = Sim::TDamageKind::Replace, .Value = '0'},
                                    {.Index = 18, .Kind = Sim::TDamageKind::Replace, .Value = '3'},
                                    {.Index = 20, .Kind = Sim::TDamageKind::Replace, .Value = '1'}}});
    EXPECT_EQ(Bench.Driver.InternalQueryParameterStr(33), u"1");
    EXPECT_EQ(Bench.Sent(), 1u);
}

TEST(Parameters, ANumberBeyondThreeDigitsIsNeverSent)
{
    // Cut to its last three digits, 1306 would read parameter 306.
    TBench Bench;
    for (const int32_t Number : {1306, -1}) EXPECT_ANY_THROW(Bench.Driver.InternalQueryParameter(Number)) << Number;
    EXPECT_EQ(Bench.Sent(), 0u);
}

TEST(Parameters, AWriteSendsTheValueInDecimalAndTheIndexInHex)
{
    struct TCase {
        uint16_t Index;
        int32_t Value;
        const char *IndexText, *ValueText;
    };
    const TCase Cases[] = {{18, 0, "0012", "0"}, {1, 5, "0001", "5"}, {0xABCD, 999, "ABCD", "999"}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.IndexText);
        TBench Bench;
        Bench.Driver.InternalSetParameter(Case.Index, Case.Value);
        EXPECT_EQ(Bench.LastFrame(), RequestFrame('W', Layout(9, {{0, Case.ValueText}, {4, Case.IndexText}})));
        EXPECT_EQ(Bench.Printer.Registers().Written.at(Case.Index), Case.ValueText);
    }
}

TEST(Parameters, AWriteIsRefusedBeforeAnythingIsSent)
{
    {
        TBench Bench(2);
        EXPECT_THROW(Bench.Driver.InternalSetParameter(1, 5), EVantUnsupported);
        EXPECT_EQ(Bench.Sent(), 0u);
    }
    {
        // Three digits and no sign: 1000 would go out cut short.
        TBench Bench;
        EXPECT_ANY_THROW(Bench.Driver.InternalSetParameter(1, 1000));
        EXPECT_ANY_THROW(Bench.Driver.InternalSetParameter(1, -1));
        EXPECT_EQ(Bench.Sent(), 0u);
    }
    TTestPlatform Platform;
    TDriver Closed{nullptr, Platform};
    EXPECT_THROW(Closed.InternalSetParameter(1, 5), EVantConnClosed);
}

}  // namespace
}  // namespace Vant::Test
