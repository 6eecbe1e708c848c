/*
 * Feeds model names and firmware texts through IdentifyDevice and compares the resulting device
 * record, field by field, with a hand-written table; names and firmware outside the known rows
 * must give an empty result. The text helpers DispatchSubVersion and FieldString are called
 * directly, with inputs at their edges. The last test bypasses identification and fills a
 * TEcrDevice by hand, so that the capability queries can be tried on both sides of their version
 * limits. The tests share no changing state and can run in any order.
 */
#include <gtest/gtest.h>

#include "Exceptions.h"
#include "Identification.h"

// Every row of the identification table from the bytes a device sends. The
// model names are written as the device's code-page bytes, by hand.

namespace Vant {
namespace {

struct TRowCase {
    const char* ModelName;  // raw bytes as sent
    const char* Firmware;
    TVantEcrModel Model;
    // Both versions are packed as major * 256 + minor, with each part read as decimal: 7.99
    // becomes 0x763, since 99 is 0x63.
    int32_t Version, SubVersion, Generation;
    TVantCodingType Coding;
    bool EKLZ, MultiPassword;
};

// The version belongs to the matched row and need not equal the leading digits: firmware 1.0 VQT
// B3.01 gives 0x300. The name ending in 52K is split into two literals because a hex escape takes
// in every hex digit that follows it, so the 5 and the 2 would otherwise become part of the byte
// before them.
const TRowCase RowCases[] = {
    {"NQ FR T-40", "1.0 KA2.01", vemGRZEpson, 0x100, 0x201, 9, vctGRZEpson, false, false},
    {"NQ FR T-56", "1.0 KA", vemGRZEpson, 0x100, 0, 9, vctGRZEpson, false, false},
    // ВАНТРЕЛ-731.1Ф
    {"\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94", "1.0 VQT B3.01", vem731_1F, 0x300, 0x301, 3, vctGeneral, false, false},
    {"\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94", "1.0 VQT 2.05", vem731_1F, 0x300, 0, 3, vctGeneral, false, false},
    {"\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94", "1.0", vem731_1F, 0x100, 0, 1, vctGeneral, false, false},
    {"\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94", "2.0", vem731_1F, 0x200, 0, 2, vctGeneral, false, false},
    {"\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94", "6.0 B1", vem731_1F, 0x600, 0, 6, vctGeneral, false, false},
    // ВАНТРЕЛ-КОРУМ-Ф
    {"\x82\x80\x8D\x92\x90\x85\x8B-\x8A\x8E\x90\x93\x8C-\x94", "1.0", vemKorumF, 0x100, 0, 1, vctGeneral, false, false},
    {"\x82\x80\x8D\x92\x90\x85\x8B-\x8A\x8E\x90\x93\x8C-\x94", "2.0", vemKorumF, 0x200, 0, 6, vctGeneral, false, false},
    // Вантрел QT-K
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB QT-K", "1.0 QTK B3.03", vemQTK, 0x100, 0x303, 7, vctGeneral, true, false},
    {"VANTREL-731.1F", "1.0 MD B1.2", vem731_1FMD, 0x100, 0x102, 3, vctMoldavian, false, false},
    // ВАНТРЕЛ-731.1К, ВАНТРЕЛ-КОРУМ-К
    {"\x82\x80\x8D\x92\x90\x85\x8B-731.1\x8A", "1.0", vem731_1K, 0x100, 0, 8, vctGeneral, true, false},
    {"\x82\x80\x8D\x92\x90\x85\x8B-\x8A\x8E\x90\x93\x8C-\x8A", "1.0", vemKorumK, 0x100, 0, 8, vctGeneral, true, false},
    // Вантрел-736K, Вантрел-739K (Latin K)
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB-736K", "1.0", vem736K, 0x100, 0, 9, vctGeneral, true, false},
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB-739K", "1.0", vem739K, 0x100, 0, 9, vctGeneral, true, false},
    {"VANTREL-739F", "1.0 AZ B2", vem739FAZ, 0x100, 0, 9, vctAzerbaijani, false, false},
    {"VANTREL-736F", "1.0 AZ", vem736FAZ, 0x100, 0, 9, vctAzerbaijani, false, false},
    // Тарлен ПЛВ-Ф: several passwords from sub-version 8.0
    {"\x92\xA0\xE0\xAB\xA5\xAD \x8F\x8B\x82-\x94", "1.0 BY B8.00", vemPLVF, 0x100, 0x800, 3, vctBelarussian, false,
     true},
    {"\x92\xA0\xE0\xAB\xA5\xAD \x8F\x8B\x82-\x94", "1.0 BY B7.99", vemPLVF, 0x100, 0x763, 3, vctBelarussian, false,
     false},
    // Вантрел РЛ52K
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB \x90\x8B"
     "52K",
     "1.0 QTK", vemQTK, 0x100, 0, 7, vctGeneral, true, false},
    // Тарлен ПЛВ-МФ
    {"\x92\xA0\xE0\xAB\xA5\xAD \x8F\x8B\x82-\x8C\x94", "1.0 BY B9.1", vemPLVF, 0x100, 0x901, 3, vctBelarussian, false,
     true},
    {"KORDA-TK", "1.0 ULVAR-TK B3.00", vemKordaTK, 0x100, 0, 7, vctGeneral, true, false},
    // KORDA-ФKZ, Вантрел RXP410Ф: "3.1" catches "3.12.1"
    {"KORDA-\x94KZ", "3.1", vemKordaFKZ, 0x301, 0, 3, vctGeneral, false, false},
    {"\x82\xA0\xAD\xE2\xE0\xA5\xAB RXP410\x94", "3.12.1", vemKordaFKZ, 0x301, 0x201, 3, vctGeneral, false, false},
    {"\xC1\xDF\xCC\xD2\xD0\xC5\xCB-739\xD4", "1.0 KA1", vemGRZ, 0x100, 0x100, 9, vctGRZ, false, false},
    {"VANTREL QT-F", "1.0 AZ3.5", vemQTFAZ, 0x100, 0x305, 3, vctAzerbaijani, false, false},
};

TEST(Identification, EveryRowFromTheDevicesBytes)
{
    for (const auto& Case : RowCases) {
        SCOPED_TRACE(std::string(Case.ModelName) + " / " + Case.Firmware);
        const auto Device = IdentifyDevice(Case.ModelName, Case.Firmware);
        // This must be an ASSERT: the lines below dereference the optional, which is undefined
        // when it is empty. A failure here ends the test, so later rows are not tried.
        ASSERT_TRUE(Device.has_value());
        EXPECT_EQ(Device->FEcrModel, Case.Model);
        EXPECT_EQ(Device->FEcrVersion, Case.Version);
        EXPECT_EQ(Device->FEcrSubVersion, Case.SubVersion);
        EXPECT_EQ(Device->FGeneration, Case.Generation);
        EXPECT_EQ(Device->FCodingType, Case.Coding);
        EXPECT_EQ(Device->FEKLZSupported, Case.EKLZ);
        EXPECT_EQ(Device->FMultiPassword, Case.MultiPassword);
    }
}

TEST(Identification, UnknownNamesAndFirmwareAreRefused)
{
    // The table has several rows for this name, so the next two refusals come from the firmware
    // text alone.
    const char* const F731 = "\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94";
    EXPECT_FALSE(IdentifyDevice(F731, "7.0"));
    EXPECT_FALSE(IdentifyDevice(F731, ""));
    EXPECT_FALSE(IdentifyDevice("\x82\xA0\xAD\xE2\xE0\xA5\xAB QT-K", "1.0 qtk"));  // prefixes are case-sensitive
    EXPECT_FALSE(IdentifyDevice("VANTREL-731.1F   ", "1.0 MD"));                   // blanks in place of NULs
    // One letter short of VANTREL-731.1F: the name has to match in full, while firmware may go on
    // past its row's prefix.
    EXPECT_FALSE(IdentifyDevice("VANTREL-731.1", "1.0 MD"));
    EXPECT_FALSE(IdentifyDevice("\x82\xA0\xAD\xE2\xE0\xA5\xAB-736\x8A", "1.0"));  // Cyrillic К, not Latin K
    // The name as UTF-8 text is not what a device sends.
    EXPECT_FALSE(IdentifyDevice("ВАНТРЕЛ-731.1Ф", "1.0"));
}

TEST(Identification, SubVersionFollowsItsPrefix)
{
    EXPECT_EQ(DispatchSubVersion("1.0 VQT B2.05", "1.0 VQT B"), 0x205);
    // The text lacks the B of the prefix, so no sub-version is read, and the result is 0 rather
    // than 0x205.
    EXPECT_EQ(DispatchSubVersion("1.0 VQT 2.05", "1.0 VQT B"), 0);
    EXPECT_EQ(DispatchSubVersion("3.1", "3.1"), 0);
    // What follows the prefix 3.1 is 2.1, hence 0x201.
    EXPECT_EQ(DispatchSubVersion("3.12.1", "3.1"), 0x201);
    // A missing major or minor part counts as 0: .7 gives 7, and 3. gives 0x300.
    EXPECT_EQ(DispatchSubVersion("1.0 KA.7", "1.0 KA"), 7);
    EXPECT_EQ(DispatchSubVersion("1.0 KA3.", "1.0 KA"), 0x300);
    // 99999999 fits in an int32_t by itself, but not once multiplied by 256 as the major part; the
    // overflow is thrown, not wrapped.
    EXPECT_THROW(DispatchSubVersion("1.0 KA99999999", "1.0 KA"), EIntOverflow);
}

TEST(Identification, FieldStringEndsAtTheNulOrTheField)
{
    const uint8_t WithNul[] = {'1', '.', '0', 0, 'X'};
    // No NUL here: the length of the array has to stop the read.
    const uint8_t Full[] = {'3', '.', '1'};
    EXPECT_EQ(FieldString(WithNul), "1.0");
    EXPECT_EQ(FieldString(Full), "3.1");
}

TEST(Identification, CapabilitiesFollowModelAndVersion)
{
    const auto Device = [](TVantEcrModel Model, int32_t Version, int32_t SubVersion, int32_t Generation) {
        TEcrDevice D;
        D.FEcrModel = Model;
        D.FEcrVersion = Version;
        D.FEcrSubVersion = SubVersion;
        D.FGeneration = Generation;
        return D;
    };
    EXPECT_TRUE(Device(vemQTK, 0x100, 0x303, 7).CapDocReprinting());
    EXPECT_TRUE(Device(vemQTK, 0x100, 0x400, 7).CapDocReprinting());
    // The version is compared before the sub-version: 1.1 passes with sub-version 0, while 1.0
    // needs at least 3.03.
    EXPECT_TRUE(Device(vemQTK, 0x101, 0, 7).CapDocReprinting());
    EXPECT_FALSE(Device(vemQTK, 0x100, 0x302, 7).CapDocReprinting());
    // The model decides first; a higher version does not help another model.
    EXPECT_FALSE(Device(vemKordaTK, 0x200, 0x303, 7).CapDocReprinting());

    EXPECT_TRUE(Device(vemQTK, 0x100, 0x300, 7).CapQuickInfoQuering());
    EXPECT_FALSE(Device(vemQTK, 0x100, 0x2FF, 7).CapQuickInfoQuering());
    EXPECT_FALSE(Device(vem731_1F, 0x300, 0x301, 3).CapQuickInfoQuering());

    // This is separate from FEKLZSupported: in the table above vemKordaFKZ has that flag false and
    // vemQTK has it true, the reverse of the answers here.
    EXPECT_TRUE(Device(vemKordaFKZ, 0x301, 0, 3).CapEKLSupporting());
    EXPECT_FALSE(Device(vemQTK, 0x100, 0x303, 7).CapEKLSupporting());

    EXPECT_TRUE(Device(vem731_1F, 0x300, 0, 3).IsV03());
    EXPECT_FALSE(Device(vem731_1K, 0x100, 0, 8).IsV03());
}

}  // namespace
}  // namespace Vant
