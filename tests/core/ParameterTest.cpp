// The programmable parameters read by number with '\' and written by write
// index with 'W', against the simulated printer: the request bytes, the
// answer's checks, and what is refused before anything is sent.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "FieldLayout.h"
#include "SimPrinter.h"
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

// Row 8, Вантрел-736K, generation 9; or row 2 with firmware 2.0, generation 2.
struct TConnected : TConnectedDriver<TDriver> {
    explicit TConnected(int Generation = 9) : TConnectedDriver(Generation == 9 ? TDevice{8} : TDevice{2, "2.0", 2}) {}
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
        TConnected Connected;
        Connected.Driver.InternalQueryParameter(Case.Number);
        EXPECT_EQ(Connected.LastFrame(), RequestFrame('\\', Layout(4, {{0, Case.Text}})));
    }
}

TEST(Parameters, TheValueIsReadAsTextAndAsNumber)
{
    TConnected Connected;
    Connected.Printer.Registers().Parameters[310] = "150";
    Connected.Printer.Registers().Parameters[320] = "";
    Connected.Printer.Tables().HeaderLines[0] =
        "\x8C\x80\x83\x80\x87\x88\x8D  ";  // МАГАЗИН and two spaces, code page 866
    EXPECT_EQ(Connected.Driver.InternalQueryParameterInt(310), 150);
    EXPECT_EQ(Connected.Driver.InternalQueryParameterStr(310), u"150");
    EXPECT_EQ(Connected.Driver.InternalQueryParameterInt(320), 0);
    EXPECT_EQ(Connected.Driver.InternalQueryParameterStr(320), u"");
    EXPECT_EQ(Connected.Driver.InternalQueryParameterStr(300), u"МАГАЗИН  ");  // trailing spaces stay
}

TEST(Parameters, AValueThatIsNoNumberOrTooLargeIsABadResponse)
{
    for (const char* Value : {"-1", "1 2", "1.5", "2147483648", "12A"}) {
        SCOPED_TRACE(Value);
        TConnected Connected;
        Connected.Printer.Registers().Parameters[310] = Value;
        EXPECT_EQ(CodeExOf<EVantBadResponse>([&] { Connected.Driver.InternalQueryParameterInt(310); }),
                  VANT_BRE_INVALID_NUMBER);
    }
    TConnected Connected;
    Connected.Printer.Registers().Parameters[310] = "2147483647";
    EXPECT_EQ(Connected.Driver.InternalQueryParameterInt(310), 2147483647);
}

TEST(Parameters, AnAnswerForAnotherParameterIsRefused)
{
    TConnected Connected;
    Connected.Printer.Registers().AnswerFor = 307;
    EXPECT_EQ(CodeExOf<EVantBadResponse>([&] { Connected.Driver.InternalQueryParameter(306); }),
              VANT_BRE_UNEXPECTED_DATA);
}

TEST(Parameters, AnEchoWithALeadingZeroIsTheSameParameter)
{
    // The answer record begins at byte 16 of the frame. The echo "33", NUL
    // becomes "033" (three more than 48 in the bytes' sum) and the value "a"
    // becomes "1" (48 less): the checksum still holds.
    TConnected Connected;
    Connected.Printer.Registers().Parameters[33] = std::string(1, 'a');
    Connected.Printer.Plan({.Damages = {{.Index = 16, .Kind = Sim::TDamageKind::Replace, .Value = '0'},
                                        {.Index = 18, .Kind = Sim::TDamageKind::Replace, .Value = '3'},
                                        {.Index = 20, .Kind = Sim::TDamageKind::Replace, .Value = '1'}}});
    EXPECT_EQ(Connected.Driver.InternalQueryParameterStr(33), u"1");
    EXPECT_EQ(Connected.Sent().size(), 1u);
}

TEST(Parameters, ANumberBeyondThreeDigitsIsNeverSent)
{
    // Cut to its last three digits, 1306 would read parameter 306.
    TConnected Connected;
    for (const int32_t Number : {1306, -1}) EXPECT_ANY_THROW(Connected.Driver.InternalQueryParameter(Number)) << Number;
    EXPECT_EQ(Connected.Sent().size(), 0u);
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
        TConnected Connected;
        Connected.Driver.InternalSetParameter(Case.Index, Case.Value);
        EXPECT_EQ(Connected.LastFrame(), RequestFrame('W', Layout(9, {{0, Case.ValueText}, {4, Case.IndexText}})));
        EXPECT_EQ(Connected.Printer.Registers().Written.at(Case.Index), Case.ValueText);
    }
}

TEST(Parameters, AWriteIsRefusedBeforeAnythingIsSent)
{
    {
        TConnected Connected(2);
        EXPECT_THROW(Connected.Driver.InternalSetParameter(1, 5), EVantUnsupported);
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
    {
        // Three digits and no sign: 1000 would go out cut short.
        TConnected Connected;
        EXPECT_ANY_THROW(Connected.Driver.InternalSetParameter(1, 1000));
        EXPECT_ANY_THROW(Connected.Driver.InternalSetParameter(1, -1));
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
    TTestPlatform Platform;
    TDriver Closed{nullptr, Platform};
    EXPECT_THROW(Closed.InternalSetParameter(1, 5), EVantConnClosed);
}

}  // namespace
}  // namespace Vant::Test
