// The programmable settings by code and by name, against the simulated
// printer: which parameter each reads and which write index it writes, what
// reads as True, and what is refused before anything is sent.

#include <gtest/gtest.h>

#include <climits>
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

const TDevice Gen9{8};            // Вантрел-736K, firmware "1.0"
const TDevice Gen8{6};            // ВАНТРЕЛ-731.1К
const TDevice Gen3{2};            // ВАНТРЕЛ-731.1Ф, firmware "1.0 VQT B3.01"
const TDevice Gen2{2, "2.0", 2};  // the same model, firmware 2.0
const TDevice Gen6{2, "6.0", 6};
const TDevice Korda{16};  // KORDA-ФKZ, with an electronic control tape

struct TConnected : TConnectedDriver<> {
    explicit TConnected(const TDevice& Device = Gen9) : TConnectedDriver(Device) {}
};

std::vector<uint8_t> ReadFrame(const char* Number) { return RequestFrame('\\', Layout(4, {{0, Number}})); }

std::vector<uint8_t> WriteFrame(const char* Value, const char* Index)
{
    return RequestFrame('W', Layout(9, {{0, Value}, {4, Index}}));
}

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

bool EndsWith(const TText& Text, std::u16string_view Tail) { return Text.ends_with(Tail); }

TEST(ProgrammableParameters, AFlagReadsItsNumberAndIsTrueOnlyForItsValue)
{
    struct TCase {
        int32_t Code;
        const char* Number;
        const char* Answer;
        bool Expected;
    };
    const TCase Cases[] = {
        {VANT_PARAM_HEADER_PRINTED_LINE2, "330", "1", true},
        {VANT_PARAM_HEADER_PRINTED_LINE2, "330", "2", false},
        {VANT_PARAM_HEADER_PRINTED_LINE2, "330", "0", false},
        {VANT_PARAM_AUTOCUT, "316", "0", true},
        {VANT_PARAM_AUTOCUT, "316", "1", false},
        {VANT_PARAM_DECIMAL_POINT, "322", "0", true},
        {VANT_PARAM_AUTOHEADER_LINE4, "328", "0", true},
        {VANT_PARAM_DAY_ELAPSED, "340", "1", true},
        {VANT_PARAM_DOCUMENT_REPRINTING, "344", "0", false},
        {VANT_PARAM_EKLZ_AUTOTESTING, "343", "5", false},
        {36, "33", "0", true},
        {36, "33", "1", false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Code) + " " + Case.Answer);
        TConnected Connected;
        Connected.Printer.Registers().Parameters[std::stoi(Case.Number)] = Case.Answer;
        EXPECT_EQ(Connected.Driver.QueryParameterBool(Case.Code), Case.Expected);
        EXPECT_EQ(Connected.LastFrame(), ReadFrame(Case.Number));
    }
}

TEST(ProgrammableParameters, AnIntegerReadsItsNumber)
{
    struct TCase {
        int32_t Code;
        const char* Number;
        const char* Answer;
        int32_t Expected;
    };
    const TCase Cases[] = {
        {VANT_PARAM_PRN_TIMEOUT, "310", "150", 150},        {VANT_PARAM_LEADING, "313", "", 0},
        {VANT_PARAM_RESTART_COUNT, "324", "17", 17},        {VANT_PARAM_CURRENT_REC_NUMBER, "336", "4321", 4321},
        {VANT_PARAM_FISCAL_TIME_INTERVAL, "338", "24", 24}, {VANT_PARAM_CUTTER_TESTING, "346", "200", 200},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Number);
        TConnected Connected(Gen8);
        Connected.Printer.Registers().Parameters[std::stoi(Case.Number)] = Case.Answer;
        EXPECT_EQ(Connected.Driver.QueryParameterInt(Case.Code), Case.Expected);
        EXPECT_EQ(Connected.LastFrame(), ReadFrame(Case.Number));
    }
}

TEST(ProgrammableParameters, TheNamedQueriesReadTheirParameters)
{
    struct TCase {
        const char* Number;
        std::function<int32_t(TVantrelFPrt&)> Call;
        const char* Answer;
        int32_t Expected;
    };
    const TCase Cases[] = {
        {"310", [](TVantrelFPrt& D) { return D.QueryPrinterTimeout(); }, "30", 30},
        {"311", [](TVantrelFPrt& D) { return D.QueryDisplayTimeout(); }, "45", 45},
        {"312", [](TVantrelFPrt& D) { return D.QueryPrinterContrast(); }, "7", 7},
        {"313", [](TVantrelFPrt& D) { return D.QueryLeading(); }, "3", 3},
        {"315", [](TVantrelFPrt& D) { return D.QueryOperNumber(); }, "12", 12},
        {"314", [](TVantrelFPrt& D) { return int32_t(D.QueryHeaderAlignment()); }, "0", 1},
        {"316", [](TVantrelFPrt& D) { return int32_t(D.QueryAutocut()); }, "1", 0},
        {"317", [](TVantrelFPrt& D) { return int32_t(D.QueryEconomicMode()); }, "0", 1},
        {"319", [](TVantrelFPrt& D) { return int32_t(D.QueryPaperJournal()); }, "0", 1},
        {"320", [](TVantrelFPrt& D) { return int32_t(D.QueryFullJournal()); }, "2", 0},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Number);
        TConnected Connected;
        Connected.Printer.Registers().Parameters[std::stoi(Case.Number)] = Case.Answer;
        EXPECT_EQ(Case.Call(Connected.Driver), Case.Expected);
        EXPECT_EQ(Connected.LastFrame(), ReadFrame(Case.Number));
    }
}

TEST(ProgrammableParameters, AnUnsuitableCodeIsRefusedBeforeAnythingIsSent)
{
    struct TCase {
        const char* What;
        std::function<void(TVantrelFPrt&)> Call;
    };
    const TCase Cases[] = {
        {"bool query of an integer", [](TVantrelFPrt& D) { D.QueryParameterBool(VANT_PARAM_PRN_TIMEOUT); }},
        {"bool query of a write-only flag", [](TVantrelFPrt& D) { D.QueryParameterBool(VANT_PARAM_AUTOHEADER); }},
        {"int query of a write-only flag", [](TVantrelFPrt& D) { D.QueryParameterInt(VANT_PARAM_AUTOHEADER); }},
        {"int query of a flag", [](TVantrelFPrt& D) { D.QueryParameterInt(VANT_PARAM_AUTOCUT); }},
        {"bool query of 0", [](TVantrelFPrt& D) { D.QueryParameterBool(0); }},
        {"int query of 37", [](TVantrelFPrt& D) { D.QueryParameterInt(37); }},
        {"int query of the largest", [](TVantrelFPrt& D) { D.QueryParameterInt(INT32_MAX); }},
        {"bool write of a read-only flag",
         [](TVantrelFPrt& D) { D.SetParameterBool(VANT_PARAM_HEADER_PRINTED_LINE1, true); }},
        {"bool write of the elapsed shift", [](TVantrelFPrt& D) { D.SetParameterBool(VANT_PARAM_DAY_ELAPSED, true); }},
        {"bool write of 36", [](TVantrelFPrt& D) { D.SetParameterBool(36, true); }},
        {"bool write of an integer", [](TVantrelFPrt& D) { D.SetParameterBool(VANT_PARAM_LEADING, true); }},
        {"int write of a read-only integer",
         [](TVantrelFPrt& D) { D.SetParameterInt(VANT_PARAM_CURRENT_DOC_NUMBER, 1); }},
        {"int write of a flag", [](TVantrelFPrt& D) { D.SetParameterInt(VANT_PARAM_AUTOCUT, 0); }},
        {"int write of 36", [](TVantrelFPrt& D) { D.SetParameterInt(36, 0); }},
        {"int write of the smallest", [](TVantrelFPrt& D) { D.SetParameterInt(INT32_MIN, 0); }},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected;
        EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Case.Call(Connected.Driver); }), VANT_IAE_INVALID_PARAM_CODE);
        EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), u":\r\nневерный код программируемого параметра"));
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
}

TEST(ProgrammableParameters, EachSetterWritesItsIndex)
{
    struct TCase {
        const char* What;
        std::function<void(TVantrelFPrt&)> Call;
        const char *Value, *Index;
    };
    const TCase Cases[] = {
        {"autoheader", [](TVantrelFPrt& D) { D.SetParameterBool(VANT_PARAM_AUTOHEADER, true); }, "0", "0011"},
        {"decimal point", [](TVantrelFPrt& D) { D.SetParameterBool(VANT_PARAM_DECIMAL_POINT, false); }, "1", "000B"},
        {"full journal", [](TVantrelFPrt& D) { D.SetParameterBool(VANT_PARAM_FULL_JOURNAL, false); }, "1", "000B"},
        {"paper autoload", [](TVantrelFPrt& D) { D.SetParameterBool(VANT_PARAM_PAPER_AUTOLOAD, true); }, "0", "0012"},
        {"EKL enabled", [](TVantrelFPrt& D) { D.SetParameterBool(VANT_PARAM_EKL_ENABLED, true); }, "0", "0015"},
        {"timeout", [](TVantrelFPrt& D) { D.SetParameterInt(VANT_PARAM_PRN_TIMEOUT, 900); }, "900", "0001"},
        {"fiscal interval", [](TVantrelFPrt& D) { D.SetParameterInt(VANT_PARAM_FISCAL_TIME_INTERVAL, 255); }, "255",
         "0013"},
        {"total mode", [](TVantrelFPrt& D) { D.SetParameterInt(VANT_PARAM_REPORT_TOTAL_MODE, 2); }, "2", "0018"},
        {"cutter count", [](TVantrelFPrt& D) { D.SetParameterInt(VANT_PARAM_CUTTER_TESTING, 0); }, "0", "0019"},
        {"SetPrinterTimeout", [](TVantrelFPrt& D) { D.SetPrinterTimeout(30); }, "30", "0001"},
        {"SetDisplayTimeout", [](TVantrelFPrt& D) { D.SetDisplayTimeout(30); }, "30", "0002"},
        {"SetPrinterContrast", [](TVantrelFPrt& D) { D.SetPrinterContrast(7); }, "7", "0003"},
        {"SetLeading", [](TVantrelFPrt& D) { D.SetLeading(255); }, "255", "0004"},
        {"SetCutterDisabled", [](TVantrelFPrt& D) { D.SetCutterDisabled(true); }, "1", "0005"},
        {"SetNarrowPaper", [](TVantrelFPrt& D) { D.SetNarrowPaper(false); }, "0", "0006"},
        {"SetHeaderAlignment", [](TVantrelFPrt& D) { D.SetHeaderAlignment(false); }, "1", "0007"},
        {"SetAutocut", [](TVantrelFPrt& D) { D.SetAutocut(true); }, "0", "0008"},
        {"SetEconomicMode", [](TVantrelFPrt& D) { D.SetEconomicMode(true); }, "0", "0009"},
        {"SetPaperJournal", [](TVantrelFPrt& D) { D.SetPaperJournal(false); }, "1", "000A"},
        {"SetFullJournal", [](TVantrelFPrt& D) { D.SetFullJournal(true); }, "0", "000B"},
        {"SetProtocol BS", [](TVantrelFPrt& D) { D.SetProtocol(vprBS); }, "0", "0000"},
        {"SetProtocol XON/XOFF", [](TVantrelFPrt& D) { D.SetProtocol(vprXOnXoff); }, "1", "0000"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.What);
        TConnected Connected;
        Case.Call(Connected.Driver);
        ASSERT_EQ(Connected.Sent().size(), 1u);
        EXPECT_EQ(Connected.LastFrame(), WriteFrame(Case.Value, Case.Index));
    }
}

TEST(ProgrammableParameters, AValueOutsideItsRangeIsRefusedWithItsOwnCode)
{
    struct TCase {
        int32_t Code, Value, CodeEx;
    };
    const TCase Cases[] = {
        {VANT_PARAM_PRN_TIMEOUT, 901, 4},           {VANT_PARAM_DSP_TIMEOUT, -1, 4},
        {VANT_PARAM_PRN_CONTRAST, 8, 45},           {VANT_PARAM_LEADING, 256, 46},
        {VANT_PARAM_ROUNDUP_MODE, 2, 55},           {VANT_PARAM_ROUNDUP_UNIT, 4, 56},
        {VANT_PARAM_FISCAL_TIME_INTERVAL, 256, 57}, {VANT_PARAM_I2C_FREQUENCY, 20, 58},
        {VANT_PARAM_REPORT_TOTAL_MODE, 3, 59},      {VANT_PARAM_CUTTER_TESTING, 201, 60},
        {VANT_PARAM_CUTTER_TESTING, INT32_MIN, 60}, {VANT_PARAM_PRN_TIMEOUT, INT32_MAX, 4},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::to_string(Case.Code) + " " + std::to_string(Case.Value));
        TConnected Connected;
        EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Connected.Driver.SetParameterInt(Case.Code, Case.Value); }),
                  Case.CodeEx);
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
    TConnected Connected;
    EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Connected.Driver.SetLeading(-1); }), 46);
    EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), u":\r\nневерное значение межстрочного интервала"));
    EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Connected.Driver.SetDisplayTimeout(901); }), 4);
    EXPECT_EQ(Connected.Sent().size(), 0u);
}

TEST(ProgrammableParameters, WithTheConnectionClosedTheNamedSettersCheckTheirArgumentFirst)
{
    TTestPlatform Platform;
    TVantrelFPrt Driver{nullptr, Platform};
    EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Driver.SetPrinterContrast(8); }), 45);
    EXPECT_THROW(Driver.SetPrinterContrast(7), EVantConnClosed);
    EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Driver.SetProtocol(vprUnknown); }), VANT_IAE_INVALID_PROTOCOL);
    EXPECT_THROW(Driver.SetProtocol(vprBS), EVantConnClosed);
    EXPECT_THROW(Driver.SetCutterDisabled(true), EVantConnClosed);
    // The generic operations and SetParameters test the connection first.
    EXPECT_THROW(Driver.SetParameterInt(VANT_PARAM_PRN_TIMEOUT, 901), EVantConnClosed);
    EXPECT_THROW(Driver.QueryParameterBool(0), EVantConnClosed);
    EXPECT_THROW(Driver.SetParameters(vprUnknown, 1000), EVantConnClosed);
    EXPECT_THROW(Driver.QueryOperName(100), EVantConnClosed);
    EXPECT_THROW(Driver.QueryEKLState(), EVantConnClosed);
}

TEST(ProgrammableParameters, TheOlderGenerationsRefuseBeforeAnythingIsSent)
{
    for (const TDevice& Device : {Gen2, Gen6}) {
        SCOPED_TRACE(Device.Generation);
        TConnected Connected(Device);
        const std::function<void()> Queries[] = {
            [&] { Connected.Driver.QueryParameterBool(VANT_PARAM_AUTOCUT); },
            [&] { Connected.Driver.QueryParameterInt(0); },  // the generation before the code
            [&] { Connected.Driver.QueryPrinterTimeout(); },
            [&] { Connected.Driver.QueryOperName(100); },  // the generation before the number
            [&] { Connected.Driver.QueryOperNumber(); },
        };
        for (const auto& Call : Queries) {
            EXPECT_THROW(Call(), EVantUnsupported);
            EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), u":\r\nзапрос параметров ККМ"));
        }
        const std::function<void()> Setters[] = {
            [&] { Connected.Driver.SetParameterBool(VANT_PARAM_AUTOCUT, true); },
            [&] { Connected.Driver.SetParameterInt(VANT_PARAM_PRN_TIMEOUT, 901); },
            [&] { Connected.Driver.SetAutocut(true); },
            [&] { Connected.Driver.SetLeading(3); },
            [&] { Connected.Driver.SetNarrowPaper(true); },
            [&] { Connected.Driver.SetProtocol(vprBS); },
        };
        for (const auto& Call : Setters) {
            EXPECT_THROW(Call(), EVantUnsupported);
            EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), u":\r\nустановка параметров ККМ"));
        }
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
}

TEST(ProgrammableParameters, AnOperatorNameIsReadByItsNumber)
{
    TConnected Connected;
    Connected.Printer.Registers().Parameters[400] =
        "\x88\xA2\xA0\xAD\xAE\xA2\xA0 ";  // Иванова and a space, code page 866
    Connected.Printer.Registers().Parameters[499] = "";
    EXPECT_EQ(Connected.Driver.QueryOperName(0), u"Иванова ");
    EXPECT_EQ(Connected.LastFrame(), ReadFrame("400"));
    EXPECT_EQ(Connected.Driver.QueryOperName(99), u"");
    EXPECT_EQ(Connected.LastFrame(), ReadFrame("499"));
    for (const int32_t OperNum : {100, -1, INT32_MAX - 399}) {
        EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Connected.Driver.QueryOperName(OperNum); }),
                  VANT_IAE_INVALID_OPER_NUM)
            << OperNum;
    }
    EXPECT_EQ(Connected.Sent().size(), 2u);
}

TEST(ProgrammableParameters, SetParametersWritesTheProtocolAndTheTimeout)
{
    {
        TConnected Connected(Gen2);
        Connected.Driver.SetParameters(vprXOnXoff, 120);
        ASSERT_EQ(Connected.Sent().size(), 1u);
        EXPECT_EQ(Connected.LastFrame(), WriteFrame("120", "0004"));
        EXPECT_EQ(Connected.Printer.Registers().PrinterTimeout, 120);
        EXPECT_EQ(Connected.Printer.Registers().LinkFlags, 4);
        Connected.Driver.SetParameters(vprBS, 0);
        EXPECT_EQ(Connected.LastFrame(), WriteFrame("0", "0000"));
    }
    for (const TDevice& Device : {Gen9, Gen3, Gen8}) {
        TConnected Connected(Device);
        Connected.Driver.SetParameters(vprXOnXoff, 120);
        ASSERT_EQ(Connected.Sent().size(), 2u);
        EXPECT_EQ(Connected.Frame(0), WriteFrame("1", "0000"));
        EXPECT_EQ(Connected.Frame(1), WriteFrame("120", "0001"));
        EXPECT_EQ(Connected.Driver.ErrCode(), 0);
    }
}

TEST(ProgrammableParameters, SetParametersChecksTheTimeoutThenTheProtocol)
{
    for (const TDevice& Device : {Gen2, Gen6, Gen9}) {
        SCOPED_TRACE(Device.Row * 10 + Device.Generation);
        TConnected Connected(Device);
        EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Connected.Driver.SetParameters(vprUnknown, 120); }),
                  VANT_IAE_INVALID_PROTOCOL);
        EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Connected.Driver.SetParameters(vprUnknown, 1000); }),
                  VANT_IAE_INVALID_TIMEOUT);
        EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Connected.Driver.SetParameters(vprBS, -1); }),
                  VANT_IAE_INVALID_TIMEOUT);
        EXPECT_EQ(CodeExOf<EVantInvalidArg>([&] { Connected.Driver.SetParameters(256 + vprBS, 120); }),
                  VANT_IAE_INVALID_PROTOCOL);
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
}

TEST(ProgrammableParameters, TheTapeStateIsTheTopTwoBitsOfItsStatusWord)
{
    struct TCase {
        const char* Word;
        TVantEKLState Expected;
    };
    const TCase Cases[] = {{"C000", veklFull},    {"8000", veklAttention}, {"4000", veklNonEmpty},
                           {"3FFF", veklEmpty},   {"BFFF", veklAttention}, {"7001", veklNonEmpty},
                           {"C0FF1234", veklFull}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Word);
        TConnected Connected(Korda);
        Connected.Printer.Registers().Parameters[318] = Case.Word;
        EXPECT_EQ(Connected.Driver.QueryEKLState(), Case.Expected);
        EXPECT_EQ(Connected.LastFrame(), ReadFrame("318"));
    }
    TConnected Connected(Korda);
    Connected.Printer.Registers().Parameters[318] = "C0G0";
    EXPECT_EQ(CodeExOf<EVantBadResponse>([&] { Connected.Driver.QueryEKLState(); }), VANT_BRE_INVALID_HEX);
}

TEST(ProgrammableParameters, TheTapeStateIsRefusedWithoutATape)
{
    for (const TDevice& Device : {Gen9, Gen3}) {
        TConnected Connected(Device);
        EXPECT_THROW(Connected.Driver.QueryEKLState(), EVantUnsupported);
        EXPECT_TRUE(EndsWith(Connected.Driver.ErrMessage(), u":\r\nработа с ЭКЛ"));
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
}

TEST(ProgrammableParameters, TheUnnamedIntegerDependsOnTheFirmware)
{
    {
        // "1.0 VQT B3.01": the twelfth character is 0, nothing is read.
        TConnected Connected(Gen3);
        Connected.Printer.Registers().Parameters[358] = "7";
        EXPECT_EQ(Connected.Driver.QueryParameterInt(36), 0);
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
    {
        TConnected Connected({2, "1.0 VQT B3.51"});
        Connected.Printer.Registers().Parameters[358] = "7";
        EXPECT_EQ(Connected.Driver.QueryParameterInt(36), 7);
        EXPECT_EQ(Connected.LastFrame(), ReadFrame("358"));
    }
    {
        // "1.0" has no twelfth character: no number, the unknown error.
        TConnected Connected(Gen9);
        EXPECT_ANY_THROW(Connected.Driver.QueryParameterInt(36));
        EXPECT_EQ(Connected.Driver.ErrCode(), 999);
        EXPECT_EQ(Connected.Sent().size(), 0u);
    }
}

}  // namespace
}  // namespace Vant::Test
