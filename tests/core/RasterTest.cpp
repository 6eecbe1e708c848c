// Raster images on command '3' against the simulated printer: the header and
// the digits on the wire, the devices that take each operation, and the size
// and character checks that refuse a raster before anything is sent.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ConnectedDriver.h"
#include "SimPrinter.h"
#include "VantErrors.h"
#include "VantrelFPrt.h"

namespace Vant::Test {
namespace {

using namespace std::string_literals;

// The copy goes by the string's length, so NULs inside it are kept. The expected records therefore
// end in the s suffix, since a plain literal would be cut at its first NUL.
std::vector<uint8_t> Bytes(const std::string& S) { return {S.begin(), S.end()}; }

// Identification rows of the simulated printer.
constexpr int RowGen3 = 2;  // generation 3, not the Moldavian model
constexpr int RowGen7 = 4;
constexpr int RowGen9 = 1;
constexpr int RowMoldavian = 5;  // the 731.1F of the Moldavian firmware, generation 3

// Lets a test see whether the port timeouts are still marked as applied.
class TProbedDriver : public TVantrelFPrt {
public:
    using TVantrelFPrt::TVantrelFPrt;
    // Either flag alone makes this true, so a false result proves that both were cleared.
    bool TimeoutsApplied() const { return FLink.Exchange().FInternalUsing || FLink.Exchange().FExternalUsing; }
};

// Driver, Printer and Connect come from TConnectedDriver; its driver type is the probed one so
// that the timeout test can ask TimeoutsApplied.
class Raster : public ::testing::Test, protected TConnectedDriver<TProbedDriver> {
protected:
    // Selects what the simulated device is before connecting, because the driver identifies the
    // device while it connects. With Firmware null the row keeps its own version.
    void OpenRow(int Row, const char* Firmware = nullptr)
    {
        Printer.SetIdentity(Row);
        if (Firmware) Printer.SetFirmwareVersion(Firmware);
        Connect();
    }

    // The last request: command '3', this record, accepted by the device.
    void ExpectLastSent(const std::string& Record)
    {
        // back() on an empty list is undefined, so the helper stops here. ASSERT leaves only this
        // helper, and the calling test goes on.
        ASSERT_FALSE(Printer.Requests().empty());
        const Sim::TRequest& Request = Printer.Requests().back();
        EXPECT_EQ(Request.Command, '3');
        EXPECT_EQ(Request.Data, Bytes(Record));
        EXPECT_EQ(Request.Result, 0);
    }

    template <typename TError>
    void ExpectRefused(const std::function<void()>& Operation, int32_t Code, int32_t CodeEx)
    {
        ExpectRefusedSendingNothing<TError>(Driver, Printer, Operation, Code, CodeEx);
    }
};

TEST_F(Raster, EnableSendsHeaderThenUpperCaseDigitsAndNul)
{
    OpenRow(RowGen7);
    Driver.EnableGraphicHeader(1, 1, u"a5");
    // 33+38+35+33+36 + 31+31 + 30+31 + 41+35 = 242h.
    EXPECT_EQ(Printer.Requests().back().Frame, Bytes("\x02"
                                                     "38536\0"
                                                     "1\0\0\0\0"
                                                     "1\0\0\0\0"
                                                     "01\0"
                                                     "A5\0"
                                                     "42\x03"s));
    EXPECT_EQ(Printer.Requests().back().Result, 0);

    std::u16string Data;
    std::string Digits;
    // A raster takes 2 x width x height digits: 5 x 12 needs 120, which is 30 rounds of four. The
    // mixed case of the input shows that letters are raised and digits left alone.
    for (int i = 0; i < 30; ++i) {
        Data += u"9fA0";
        Digits += "9FA0";
    }
    Driver.EnableGraphicHeader(5, 12, Data);
    ExpectLastSent("5\0\0\0\0"
                   "12\0\0\0"
                   "01\0"s +
                   Digits + "\0"s);
    EXPECT_EQ(Driver.ErrCode(), 0);
}

TEST_F(Raster, DisableSendsAOneByOneHeaderWithTwoNulDigits)
{
    OpenRow(RowGen3);
    // Switching the header off still sends a full record: size 1 by 1, flag byte 81, then two NULs
    // where the digits would be and the closing NUL. The sum 1D4h leaves "D4" as the check
    // characters.
    Driver.DisableGraphicHeader();
    // 33+38+35+33+36 + 31+31 + 38+31 = 1D4h.
    EXPECT_EQ(Printer.Requests().back().Frame, Bytes("\x02"
                                                     "38536\0"
                                                     "1\0\0\0\0"
                                                     "1\0\0\0\0"
                                                     "81\0"
                                                     "\0\0\0"
                                                     "D4\x03"s));
    EXPECT_EQ(Printer.Requests().back().Result, 0);
}

TEST_F(Raster, TheGraphicHeaderIsForGenerationsThreeAndSevenOnly)
{
    // No row is open yet, so all four operations must fail with code 2 for the missing connection,
    // even though their arguments are good.
    ExpectRefused<EVantConnClosed>([&] { Driver.EnableGraphicHeader(1, 1, u"00"); }, 2, 0);
    ExpectRefused<EVantConnClosed>([&] { Driver.DisableGraphicHeader(); }, 2, 0);
    ExpectRefused<EVantConnClosed>([&] { Driver.WriteGraphic(0, 1, 1, u"00"); }, 2, 0);
    ExpectRefused<EVantConnClosed>([&] { Driver.PrintGraphic(1, 1, u"00"); }, 2, 0);
    OpenRow(RowGen9);
    // The device test comes before the arguments.
    ExpectRefused<EVantUnsupported>([&] { Driver.EnableGraphicHeader(0, 0, u"x"); }, 6, 0);
    // The driver's message is the general text of the error, a line break, and then the operation
    // that was refused.
    EXPECT_EQ(Driver.ErrMessage(), u"Операция не поддерживается используемой ККМ:\r\n"
                                   u"использование графического клише");
    ExpectRefused<EVantUnsupported>([&] { Driver.DisableGraphicHeader(); }, 6, 0);
}

TEST_F(Raster, SizesAndDigitsAreCheckedInOrderBeforeAnythingIsSent)
{
    OpenRow(RowGen7);
    struct TCase {
        int32_t Width, Height;
        std::u16string Data;
        int32_t CodeEx;
    };
    // Code 48 is for a width outside 1 to 70, 49 for a height outside 1 to 120, and 50 for text
    // that is not exactly 2 x width x height hex digits. The row -1 by 0 has both sizes wrong and
    // expects 48, so the width is tested first. The bad characters come in texts of the right
    // length, so only the character test can refuse them.
    const TCase Cases[] = {
        {0, 1, u"00", 48},        {71, 1, u"00", 48},     {-1, 0, u"", 48},
        {1, 0, u"", 49},          {1, 121, u"zz", 49},     // the height before the text
        {70, 121, u"", 49},       {2, 2, u"0123456", 50},  // 7 of 8 digits
        {2, 2, u"012345678", 50},                          // 9 of 8
        {1, 1, u"0 ", 50},        {1, 1, u"G0", 50},      {1, 1, u"0\0"s, 50},
        {1, 1, u"0д", 50},  // U+0434, whose low byte is the digit 4
        {1, 1, u"Ł0", 50},  // U+0141, whose low byte is the letter A
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(testing::Message() << Case.Width << " x " << Case.Height << " " << Case.Data.size());
        ExpectRefused<EVantInvalidArg>([&] { Driver.EnableGraphicHeader(Case.Width, Case.Height, Case.Data); }, 14,
                                       Case.CodeEx);
        // The same checks guard both operations. Image number 2 is valid here, so the number test,
        // which runs earlier, cannot hide the size error.
        ExpectRefused<EVantInvalidArg>([&] { Driver.WriteGraphic(2, Case.Width, Case.Height, Case.Data); }, 14,
                                       Case.CodeEx);
    }
    EXPECT_EQ(Driver.ErrMessage(), u"Неверное значение аргумента:\r\nневерные данные графического клише");
}

TEST_F(Raster, TheLargestRasterTravelsWhole)
{
    OpenRow(RowGen3);
    // 70 x 120 x 2 = 16800 digits, the upper limit of both sizes at once.
    Driver.EnableGraphicHeader(70, 120, std::u16string(16800, u'c'));
    ExpectLastSent("70\0\0\0"
                   "120\0\0"
                   "01\0"s +
                   std::string(16800, 'C') + "\0"s);
}

TEST_F(Raster, WriteGraphicTakesTheImageNumberAsItsFlagByte)
{
    OpenRow(RowGen7);
    // The image number is written as two hex digits where EnableGraphicHeader puts 01. The data is
    // 1 x 2 x 2 = 4 digits.
    Driver.WriteGraphic(3, 1, 2, u"0F1e");
    ExpectLastSent("1\0\0\0\0"
                   "2\0\0\0\0"
                   "03\0"
                   "0F1E\0"s);
    // 7 is the highest number this device takes; 8 is refused below.
    Driver.WriteGraphic(7, 1, 1, u"ff");
    ExpectLastSent("1\0\0\0\0"
                   "1\0\0\0\0"
                   "07\0"
                   "FF\0"s);
    // The sizes 0 by 0 and the empty text are wrong too, so code 53 instead of 48 shows that the
    // number is tested first.
    for (int32_t Number : {8, -1, 0x40, 0x100}) {
        SCOPED_TRACE(Number);
        // The number before the sizes.
        ExpectRefused<EVantInvalidArg>([&] { Driver.WriteGraphic(Number, 0, 0, u""); }, 14, 53);
    }
    EXPECT_EQ(Driver.ErrMessage(),
              u"Неверное значение аргумента:\r\nневерный номер программируемого графического изображения");
}

TEST_F(Raster, TheRasterPrintingDeviceNumbersItsImagesByTheWholeFlagByte)
{
    OpenRow(RowMoldavian, "1.0 MD B4.00");
    struct TCase {
        int32_t Number;
        const char* Flags;
    };
    // This device goes on where generation 7 stops at 7. 3F is the last number below the print
    // flag 40, and 80 sits just below 81, the flag that switches the header off.
    const TCase Sent[] = {{8, "08"}, {0x3F, "3F"}, {0x80, "80"}, {0xFF, "FF"}};
    for (const TCase& Case : Sent) {
        SCOPED_TRACE(Case.Number);
        Driver.WriteGraphic(Case.Number, 1, 1, u"00");
        ExpectLastSent("1\0\0\0\0"
                       "1\0\0\0\0"s +
                       Case.Flags +
                       "\0"
                       "00\0"s);
    }
    // Its low byte would print at once, switch the header off, or take slot 0.
    for (int32_t Number : {0x40, 0x81, 0x100, 0x140, -1, -256}) {
        // The whole value has to be tested, not its low byte: 0x140 ends in 40, and 0x100 and -256
        // end in 00. The low byte of -1 is FF, a number that is accepted above.
        SCOPED_TRACE(Number);
        ExpectRefused<EVantInvalidArg>([&] { Driver.WriteGraphic(Number, 1, 1, u"00"); }, 14, 53);
    }
}

TEST_F(Raster, PrintGraphicOnlyOnTheMoldavianModelFromSubVersionFour)
{
    OpenRow(RowMoldavian, "1.0 MD B4.00");
    // There is no image number to pass: the flag byte is fixed at 40. The data is 2 x 1 x 2 = 4
    // digits, again raised to upper case.
    Driver.PrintGraphic(2, 1, u"80c1");
    ExpectLastSent("2\0\0\0\0"
                   "1\0\0\0\0"
                   "40\0"
                   "80C1\0"s);
    ExpectRefused<EVantInvalidArg>([&] { Driver.PrintGraphic(71, 1, u"00"); }, 14, 48);
    // Each connection is closed before the next OpenRow, so that the driver identifies the changed
    // device afresh.
    Driver.Close(false);

    // The version after the B decides: 4.00 prints above, while 3.90 and 1.00 are refused on the
    // same model.
    const std::string Refusing[] = {"1.0 MD B3.90", "1.0 MD B1.00"};
    for (const std::string& Firmware : Refusing) {
        SCOPED_TRACE(Firmware);
        OpenRow(RowMoldavian, Firmware.c_str());
        ExpectRefused<EVantUnsupported>([&] { Driver.PrintGraphic(1, 1, u"00"); }, 6, 0);
        Driver.Close(false);
    }
    // RowGen3 has the same generation as the Moldavian model and is still refused, so the
    // generation alone does not open this operation.
    for (int Row : {RowGen3, RowGen7, RowGen9}) {
        SCOPED_TRACE(Row);
        OpenRow(Row);
        ExpectRefused<EVantUnsupported>([&] { Driver.PrintGraphic(1, 1, u"00"); }, 6, 0);
        EXPECT_EQ(Driver.ErrMessage(), u"Операция не поддерживается используемой ККМ:\r\n"
                                       u"программирование / печать графических изображений");
        Driver.Close(false);
    }
}

TEST_F(Raster, NeitherTimeoutStaysAppliedAfterTheExchange)
{
    OpenRow(RowGen7);
    Driver.WriteGraphic(1, 1, 1, u"00");
    EXPECT_FALSE(Driver.TimeoutsApplied());
    // The device refuses the next request with result 21, which the driver passes on as the
    // extended code. The timeouts must be released on this throwing path as well as after the
    // success above.
    Printer.Plan({.Result = 21});
    EXPECT_THROW(Driver.EnableGraphicHeader(1, 1, u"00"), EVantEcrError);
    EXPECT_EQ(Driver.ErrCodeEx(), 21);
    EXPECT_FALSE(Driver.TimeoutsApplied());
}

}  // namespace
}  // namespace Vant::Test
