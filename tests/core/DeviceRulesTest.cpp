/*
 * Asks TEcrDevice its yes-or-no rules about devices built in memory, with no printer and no
 * connection. One test crosses a table of rules with a list of generations, so it checks the
 * refusals as well as the grants. The other takes the rules that also depend on model, firmware
 * subversion or coding type, and tries them on both sides of their limits. Both get their devices
 * from one helper, whose default model therefore decides what the table may expect.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Device.h"

// Every rule that differs by generation, against the generations that have
// it, written out by hand; and the model rules on the devices they name.

namespace Vant {
namespace {

// The defaults matter: the table is true for vem731_1F at subversion 0, and another model can
// change an answer, as the Georgian ones do on generation 9.
TEcrDevice DeviceOf(int32_t Generation, TVantEcrModel Model = vem731_1F, int32_t SubVersion = 0)
{
    TEcrDevice Device;
    Device.FGeneration = Generation;
    Device.FEcrModel = Model;
    Device.FEcrVersion = 0x100;
    Device.FEcrSubVersion = SubVersion;
    return Device;
}

// Fill a TRule with braces in place, as Rules does. An initializer_list only points at its
// numbers, and they live as long as Rules because they are written inside its initializer.
struct TRule {
    const char* Name;
    bool (TEcrDevice::*Test)() const;
    std::initializer_list<int32_t> Generations;
};

// Use only generations that the test loops over: 1, 2, 3, 6, 7, 8 and 9. A 4 in a row would never
// be compared with anything.
const TRule Rules[] = {
    {"IsV03", &TEcrDevice::IsV03, {3, 7, 9}},
    {"HasIndexedParameters", &TEcrDevice::HasIndexedParameters, {3, 7, 8, 9}},
    {"HasTaxes", &TEcrDevice::HasTaxes, {3, 6, 7, 8, 9}},
    {"ReadsTitles", &TEcrDevice::ReadsTitles, {2, 3, 6, 7, 8, 9}},
    {"ReadsTitlesAsParameters", &TEcrDevice::ReadsTitlesAsParameters, {3, 6, 7, 8, 9}},
    {"WritesTitles", &TEcrDevice::WritesTitles, {2, 3, 6, 7, 8}},
    {"WritesSerialNumber", &TEcrDevice::WritesSerialNumber, {2, 3, 6, 7, 8, 9}},
    {"HasDepartNames", &TEcrDevice::HasDepartNames, {3, 7, 9}},
    {"HasCounterBlock", &TEcrDevice::HasCounterBlock, {1, 2}},
    {"PrintsResources", &TEcrDevice::PrintsResources, {1, 2, 6}},
    {"ResourcesByProtocol", &TEcrDevice::ResourcesByProtocol, {7, 8, 9}},
    {"TakesDayFlags", &TEcrDevice::TakesDayFlags, {1, 2, 6}},
    {"HasXOnXOff", &TEcrDevice::HasXOnXOff, {2, 3, 6, 7, 8, 9}},
    {"KeepsReports", &TEcrDevice::KeepsReports, {7, 8, 9}},
    {"HasFullReport", &TEcrDevice::HasFullReport, {3, 6, 7, 8, 9}},
    {"ReportsWholeMemory", &TEcrDevice::ReportsWholeMemory, {3, 7, 8, 9}},
    {"ReportsBuyingSum", &TEcrDevice::ReportsBuyingSum, {6, 8}},
    {"IsFirstGeneration", &TEcrDevice::IsFirstGeneration, {1}},
    {"SendsLongPropertyRecords", &TEcrDevice::SendsLongPropertyRecords, {8}},
    {"CreditOnlyInSales", &TEcrDevice::CreditOnlyInSales, {1, 2}},
    {"TakesCashlessPayment", &TEcrDevice::TakesCashlessPayment, {3, 6, 7, 8, 9}},
    {"HasItemTax", &TEcrDevice::HasItemTax, {6, 8}},
    {"HasRightOffset", &TEcrDevice::HasRightOffset, {6, 8}},
    {"ChoosesOperInfo", &TEcrDevice::ChoosesOperInfo, {3, 6, 7, 8, 9}},
    {"ChoosesReceiptOperInfo", &TEcrDevice::ChoosesReceiptOperInfo, {6, 7, 8, 9}},
    {"HasBarcode", &TEcrDevice::HasBarcode, {2, 6, 8}},
    {"HasDisplay", &TEcrDevice::HasDisplay, {3, 7, 9}},
    {"CanFeed", &TEcrDevice::CanFeed, {2, 3, 6, 7, 8, 9}},
    {"FeedsBackward", &TEcrDevice::FeedsBackward, {1, 2, 6, 8}},
    {"CapGraphicHeader", &TEcrDevice::CapGraphicHeader, {3, 7}},
    {"CapGraphicHeaderProperty", &TEcrDevice::CapGraphicHeaderProperty, {3, 7}},
};

TEST(DeviceRules, EachGenerationRuleHoldsForItsGenerationsOnly)
{
    for (const TRule& Rule : Rules) {
        for (const int32_t Generation : {1, 2, 3, 6, 7, 8, 9}) {
            SCOPED_TRACE(std::string(Rule.Name) + " on generation " + std::to_string(Generation));
            bool Expected = false;
            // For IsV03 on generation 7 this goes false, true, true over 3, 7, 9; on generation 8
            // it stays false, so a rule that holds too widely fails too.
            for (const int32_t G : Rule.Generations) Expected = Expected || G == Generation;
            // The inner parentheses are required, because a call binds tighter than the member
            // pointer operator.
            EXPECT_EQ((DeviceOf(Generation).*Rule.Test)(), Expected);
        }
    }
}

TEST(DeviceRules, ModelRulesFollowTheirModels)
{
    // The Georgian models place a graphic header in a compound receipt but
    // do not load one.
    for (const TVantEcrModel Model : {vemGRZ, vemGRZEpson}) {
        // The table has this rule false on generation 9 for the default model, so here the model
        // alone turns it on.
        EXPECT_TRUE(DeviceOf(9, Model).CapGraphicHeaderProperty());
        EXPECT_FALSE(DeviceOf(9, Model).CapGraphicHeader());
    }
    // The header ahead is the quick-info firmware's: generation 7 from 3.00.
    EXPECT_TRUE(DeviceOf(7, vemQTK, 0x300).CapHeaderAhead());
    // 0x2FF is the last subversion below 0x300, which pins the limit exactly.
    EXPECT_FALSE(DeviceOf(7, vemQTK, 0x2FF).CapHeaderAhead());
    // A high enough subversion does not help on another generation.
    EXPECT_FALSE(DeviceOf(3, vem731_1F, 0x300).CapHeaderAhead());
    // The short resource answer: two models of generation 3.
    EXPECT_TRUE(DeviceOf(3, vem731_1F).HasShortResources());
    EXPECT_TRUE(DeviceOf(3, vemQTFAZ).HasShortResources());
    EXPECT_FALSE(DeviceOf(3, vemPLVF).HasShortResources());
    // The Belarusian firmware from 8.00 opens the day by itself.
    TEcrDevice Belarusian = DeviceOf(3, vemPLVF, 0x800);
    // DeviceOf leaves the coding type alone, so it is set by hand before the rule is asked.
    Belarusian.FCodingType = vctBelarussian;
    EXPECT_TRUE(Belarusian.OpensDayItself());
    Belarusian.FEcrSubVersion = 0x7FF;
    EXPECT_FALSE(Belarusian.OpensDayItself());
}

}  // namespace
}  // namespace Vant
