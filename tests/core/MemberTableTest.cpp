/*
 * Compares the tables that describe the COM type library with numbers, names and texts written out
 * here, so a changed row shows up as a changed contract. The interfaces form two chains, Plain and
 * X, each with versions 1 to 10, and both start from the first Plain interface. DISPIDs and vtable
 * slots follow from the order of the rows, so moving a row breaks the numbering tests even when
 * the counts still hold. Lookups by name go through three helpers that throw when the name is
 * missing, which fails the test that asked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "PropertyRecords.h"
#include "StatusFlags.h"
#include "TypeLibrary.h"
#include "Types.h"
#include "VantErrors.h"

// The member table against the rules of the COM contract: the counts, the
// DISPID rule of each chain, the attributes by version, and the enumerations
// with the driver's own values and texts.

namespace Vant::Com {
namespace {

// 10 is the last version of both chains. A new version has to change this number and the loop
// bounds in the tests below.
const TInterface& Newest(TChain Chain) { return InterfaceOf(Chain, 10); }

const TEnum& EnumNamed(std::string_view Name)
{
    const auto& All = Enumerations();
    const auto It = std::find_if(All.begin(), All.end(), [&](const TEnum& E) { return E.Name == Name; });
    // Without this check a misspelt name would dereference the end iterator. GoogleTest reports
    // the exception as a failure of the running test.
    if (It == All.end()) throw std::out_of_range(std::string(Name));
    return *It;
}

// The search stays within one enumeration, so a value has to be in the enumeration the test names.
// An unknown enumeration throws as well, from EnumNamed.
const TEnumValue& ValueNamed(std::string_view Enum, std::string_view Name)
{
    const auto& Values = EnumNamed(Enum).Values;
    const auto It = std::find_if(Values.begin(), Values.end(), [&](const TEnumValue& V) { return V.Name == Name; });
    if (It == Values.end()) throw std::out_of_range(std::string(Name));
    return *It;
}

// Searches the rows of all versions and returns the first with that name.
const TMember& MemberNamed(std::string_view Name)
{
    const auto It = std::find_if(Members.begin(), Members.end(), [&](const TMember& M) { return M.Name == Name; });
    if (It == Members.end()) throw std::out_of_range(std::string(Name));
    return *It;
}

TEST(MemberTable, HoldsTheCountsOfTheContract)
{
    // Two chains of ten versions each.
    EXPECT_EQ(Interfaces.size(), 20u);
    // 151 rows of version 1 and the 42 added by versions 2 to 10 make 193. The slots are the 7 of
    // IDispatch, 159 functions of version 1 and 42 more: 208.
    EXPECT_EQ(ChainMembers(Newest(TChain::Plain)).size(), 193u);
    EXPECT_EQ(VtableSlots(Newest(TChain::Plain)), 208);
    // The X chain has the 151 rows of the first Plain interface, 4 members of its own in 7
    // functions, and 40 added later: 195. Its slots are 7 + 159 + 7 + 40 = 213.
    EXPECT_EQ(ChainMembers(Newest(TChain::X)).size(), 195u);
    EXPECT_EQ(VtableSlots(Newest(TChain::X)), 213);
    EXPECT_EQ(OwnFunctions(InterfaceOf(TChain::Plain, 1)).size(), 159u);
    EXPECT_EQ(OwnFunctions(InterfaceOf(TChain::X, 1)).size(), 7u);

    // Entry 0 belongs to version 2, hence the index Version - 2 below.
    const std::vector<size_t> RowsAdded{5, 25, 1, 2, 4, 1, 1, 2, 1};
    for (int Version = 2; Version <= 10; ++Version)
        EXPECT_EQ(OwnFunctions(InterfaceOf(TChain::Plain, Version)).size(), RowsAdded[Version - 2]) << Version;

    // Each comparison adds 0 or 1. A read-write property is one row but two functions, get and
    // put, so these counts tie in with the 159 above: 88 + 55 + 2 * 8.
    size_t MethodRows = 0, ReadOnlyRows = 0, ReadWriteRows = 0;
    for (const TMember* M : ChainMembers(InterfaceOf(TChain::Plain, 1))) {
        MethodRows += M->Kind == TKind::Method;
        ReadOnlyRows += M->Kind == TKind::Get;
        ReadWriteRows += M->Kind == TKind::GetPut;
    }
    EXPECT_EQ(MethodRows, 88u);
    EXPECT_EQ(ReadOnlyRows, 55u);
    EXPECT_EQ(ReadWriteRows, 8u);

    EXPECT_EQ(Enumerations().size(), 22u);
    size_t Values = 0;
    for (const TEnum& E : Enumerations()) Values += E.Values.size();
    EXPECT_EQ(Values, 415u);
    EXPECT_EQ(EnumNamed("TxVantEcrErrCode").Values.size(), 110u);
    EXPECT_EQ(EnumNamed("TxVantInvalidArgCode").Values.size(), 59u);
}

// The DISPIDs each chain's rule gives, worked out version by version apart from the rows.
std::vector<int32_t> RuleDispIds(TChain Chain, int Version, size_t Count)
{
    std::vector<int32_t> Ids;
    // Each version starts a new hundred: version 3 at 401, version 10 at 1101. Version 2 instead
    // carries on from version 1, whose 151 ids run from 201 to 352 with one number left out.
    int32_t Next = Version == 2 ? 353 : (Version + 1) * 100 + 1;
    if (Version == 1) Next = 201;
    for (size_t I = 0; I < Count; ++I) {
        // In version 3 of the X chain the first 19 members get 401 to 419 and the twentieth jumps
        // to 501.
        if (Chain == TChain::X && Version == 3 && I == 19) Next = 501;
        // From version 4 the X chain runs a hundred ahead of the Plain one: version 4 starts at
        // 601, not 501. Version 8 would start at 1001, but IVantrelFPrtX already uses 1001 and
        // 1002, so it begins at 1003.
        if (Chain == TChain::X && Version >= 4) {
            if (I == 0) Next = Version == 8 ? 1003 : (Version + 2) * 100 + 1;
        }
        // 341 is left out: 340 is followed by 342. The test has to come before the push, or the
        // number would be handed out.
        if (Version == 1 && Next == 341) ++Next;
        Ids.push_back(Next++);
    }
    return Ids;
}

TEST(MemberTable, NumbersEveryChainByItsRule)
{
    for (const TChain Chain : {TChain::Plain, TChain::X}) {
        // The X chain starts at 2 because its first interface numbers its own members differently;
        // they are checked apart, after the loop.
        for (int Version = Chain == TChain::Plain ? 1 : 2; Version <= 10; ++Version) {
            std::vector<int32_t> Ids;
            for (const TMember& M : Members)
                if (M.Version == Version && DispIdOn(M, Chain) != NotInChain) Ids.push_back(DispIdOn(M, Chain));
            // The expected list is as long as the one found, so this compares numbers and their
            // order, not how many rows there are. The count test covers that.
            EXPECT_EQ(Ids, RuleDispIds(Chain, Version, Ids.size())) << static_cast<int>(Chain) << " " << Version;
        }
    }
    std::vector<int32_t> OwnX;
    for (const TFunction& F : OwnFunctions(InterfaceOf(TChain::X, 1))) OwnX.push_back(F.DispId);
    // Two equal ids in a row are the get and the put of one property, which share a DISPID. That
    // makes 4 members out of 7 functions.
    EXPECT_EQ(OwnX, (std::vector<int32_t>{1001, 1001, 1002, 1002, -514, -514, -552}));
}

TEST(MemberTable, GivesEachNameOneDispIdPerChain)
{
    for (const TChain Chain : {TChain::Plain, TChain::X}) {
        // New for each chain, because ids need to be unique only within one. 501, for example,
        // opens version 4 in the Plain chain but is the twentieth id of version 3 in the X chain.
        std::map<int32_t, std::string_view> ById;
        std::set<std::string_view> Names;
        for (const TMember* M : ChainMembers(Newest(Chain))) {
            // IVantrelFPrtX inherits the members of IVantrelFPrt with their DISPIDs.
            const int32_t Id = DispIdOn(*M, Chain) == NotInChain ? M->DispId : DispIdOn(*M, Chain);
            // emplace and insert return false in second when the key is already there, so a
            // duplicate id or name fails with the member that came later.
            EXPECT_TRUE(ById.emplace(Id, M->Name).second) << M->Name << " " << Id;
            EXPECT_TRUE(Names.insert(M->Name).second) << M->Name;
        }
    }
}

TEST(MemberTable, CountsSlotsFromIDispatchThroughTheChain)
{
    const std::vector<TFunction> First = OwnFunctions(InterfaceOf(TChain::Plain, 1));
    // IUnknown takes slots 0 to 2 and IDispatch 3 to 6, so the first own function gets 7 and the
    // last of the 159 gets 165.
    EXPECT_EQ(First.front().Slot, 7);
    EXPECT_EQ(First.back().Slot, 165);  // the put of Version
    EXPECT_EQ(First.back().Invoke, TInvoke::PropPut);
    // The first X interface and the second Plain one both extend the first Plain interface, so
    // both begin at 166. The second X interface follows the 7 functions of the first, at 173.
    EXPECT_EQ(OwnFunctions(InterfaceOf(TChain::X, 1)).front().Slot, 166);
    EXPECT_EQ(OwnFunctions(InterfaceOf(TChain::X, 2)).front().Slot, 173);
    EXPECT_EQ(OwnFunctions(InterfaceOf(TChain::Plain, 2)).front().Slot, 166);
    for (const TInterface& I : Interfaces) {
        // The slots before an interface's own functions are the total less its own count: 173 - 7
        // = 166 for the first X interface. From there they must rise by one without a gap.
        int Expected = VtableSlots(I) - static_cast<int>(OwnFunctions(I).size());
        for (const TFunction& F : OwnFunctions(I)) EXPECT_EQ(F.Slot, Expected++) << I.Name;
    }
}

TEST(MemberTable, HidesReadOnlyPropertiesExceptThoseOfVersionThree)
{
    // The answer depends on the chain as well as the member: the same row is visible on Plain and
    // hidden on X.
    const TMember& EKLZSupported = MemberNamed("EKLZSupported");
    EXPECT_FALSE(IsNonbrowsable(EKLZSupported, TChain::Plain));
    EXPECT_TRUE(IsNonbrowsable(EKLZSupported, TChain::X));
    EXPECT_TRUE(IsNonbrowsable(MemberNamed("EcrModel"), TChain::Plain));
    EXPECT_TRUE(IsNonbrowsable(MemberNamed("EcrSubVersion"), TChain::Plain));
    EXPECT_FALSE(IsNonbrowsable(MemberNamed("PortNum"), TChain::Plain));
    EXPECT_FALSE(IsNonbrowsable(MemberNamed("ZReport"), TChain::Plain));
}

TEST(MemberTable, GivesHelpStringsByVersion)
{
    // Comparing the two conditions checks both directions: help must be present up to version 6
    // and absent after it. For interfaces the limit is 5, so the version 6 interfaces have no text
    // although their members do.
    for (const TMember& M : Members) EXPECT_EQ(!M.Help.empty(), M.Version <= 6) << M.Name;
    for (const TInterface& I : Interfaces) EXPECT_EQ(!I.Help.empty(), I.Version <= 5) << I.Name;
    for (const TEnum& E : Enumerations()) {
        EXPECT_FALSE(E.Help.empty()) << E.Name;
        for (const TEnumValue& V : E.Values) EXPECT_FALSE(V.Help.empty()) << V.Name;
    }
    EXPECT_EQ(MemberNamed("LastDocOper").Help, u"Номер кассира, оформившего последний фискальный документ");
    EXPECT_EQ(MemberNamed("LastDocOper").Result.Type, OperType);
}

// The type library stores help strings in code page 1251.
bool InCodePage1251(std::u16string_view Text)
{
    // Accepts a subset of the code page: printable ASCII and the Russian letters. Ё and ё are
    // named apart because Unicode places them outside the run from А to я. An empty text passes,
    // which the members after version 6 rely on.
    return std::all_of(Text.begin(), Text.end(), [](char16_t C) {
        return (C >= 0x20 && C < 0x7F) || (C >= u'А' && C <= u'я') || C == u'Ё' || C == u'ё';
    });
}

TEST(MemberTable, WritesEveryTextInTheRussianCodePage)
{
    for (const TMember& M : Members) EXPECT_TRUE(InCodePage1251(M.Help)) << M.Name;
    for (const TEnum& E : Enumerations())
        for (const TEnumValue& V : E.Values) EXPECT_TRUE(InCodePage1251(V.Help)) << V.Name;
}

// Automation clients can name the arguments they pass, so renaming a parameter breaks their calls
// even if its type and place stay the same.
TEST(MemberTable, KeepsTheParameterNamesClientsPassByName)
{
    EXPECT_EQ(MemberNamed("Close").Params()[0].Name, "ForceAbort");
    EXPECT_EQ(MemberNamed("OpenDay").Params()[3].Name, "AProtocol");
    EXPECT_EQ(MemberNamed("OpenDay").Params()[3].Type, Protocol);
    EXPECT_EQ(MemberNamed("FiscalReportAll").Result.Name, "AReportNum");
    EXPECT_EQ(MemberNamed("QueryTax").Result.Name, "ATaxRate");
    EXPECT_EQ(MemberNamed("QueryCounter").Result.Name, "ASum");
    EXPECT_EQ(MemberNamed("QueryCounter").Result.Type, Cy);
    EXPECT_EQ(MemberNamed("AddItem").Params().size(), 14u);
    EXPECT_EQ(MemberNamed("QueryEKLState").Result.Name, "State");
}

TEST(MemberTable, TakesTheCodeTextsFromTheMessageTable)
{
    struct TCase {
        std::string_view Enum, Name;
        int32_t Value;
        std::u16string_view Help;
    };
    const TCase Cases[] = {
        {"TxVantInvalidArgCode", "VANT_IAE_INVALID_TIMEOUT_TYPE", 46, u"Неверное значение межстрочного интервала"},
        {"TxVantInvalidArgCode", "VANT_IAE_INVALID_QUANTITY", 25, u"Неверное значение количества"},
        {"TxVantInvalidArgCode", "VANT_IAE_INVALID_LEFT_SPACE", 47, u"Неверное значение левого отступа"},
        {"TxVantEcrErrCode", "VANT_ERR_ECR_EMPTY_JOURNAL", -13, u"Буфер журнала пуст"},
        {"TxVantEcrErrCode", "VANT_ERR_EKLZ_FULL", 54, u"ЭКЛЗ переполнена"},
        {"TxVantEcrErrCode", "VANT_ERR_ECR_FISC_INTERVAL_OVER", 156,
         u"Расхождение текущей даты и даты последней записи в ФП больше запрограммированного значения"},
        {"TxVantBadResponseCode", "VANT_BRE_INVALID_HEX", 2, u"Hex-число задано неверно"},
        {"TxVantBadResponseCode", "VANT_BRE_PACKET_SIZE", 9, u"Неверный размер пакета"},
    };
    for (const TCase& C : Cases) {
        const TEnumValue& V = ValueNamed(C.Enum, C.Name);
        EXPECT_EQ(V.Value, C.Value) << C.Name;
        EXPECT_EQ(V.Help, C.Help) << C.Name;
    }
    // The device codes in the library's order: -13 follows 12, and 13 follows 80.
    const auto& Ecr = EnumNamed("TxVantEcrErrCode").Values;
    // The order is part of the check: sorting by value would move -13 to the front and put 13
    // right after 12.
    EXPECT_EQ(Ecr[11].Value, 12);
    EXPECT_EQ(Ecr[12].Name, "VANT_ERR_ECR_EMPTY_JOURNAL");
    EXPECT_EQ(Ecr[63].Name, "VANT_ERR_EKLZ_FM_CONFLICT");
    EXPECT_EQ(Ecr[64].Name, "VANT_ERR_ECR_NO_OPERATOR");
    EXPECT_EQ(Ecr[64].Value, 13);
}

TEST(MemberTable, MakesTheStatusMasksFromTheirBits)
{
    // A flag is 1 shifted left by its bit number: 0x40000000 is bit 30, 0x10000000 bit 28 and 128
    // bit 7. The help of a flag equals that of its bit.
    EXPECT_EQ(ValueNamed("TxVantDevStatusFlags", "VANT_DS_EX_STATUS").Value, 0x40000000);
    EXPECT_EQ(ValueNamed("TxVantDevStatusFlags", "VANT_DS_JRN_HEAD_LIFTED").Value, 0x10000000);
    EXPECT_EQ(ValueNamed("TxVantEcrStatusFlags", "VANT_S_GRAPHIC_HEADER").Value, 128);
    EXPECT_EQ(ValueNamed("TxVantEcrStatusFlags", "VANT_S_DAY_OPENED").Help,
              ValueNamed("TxVantEcrStatusBits", "VANT_SBIT_DAY_OPENED").Help);
    EXPECT_EQ(EnumNamed("TxVantDevStatusFlags").Values.size(), 30u);
}

// The library names the driver's own values: one anchor per enumeration that the driver also declares.
TEST(MemberTable, CarriesTheDriversValues)
{
    struct TCase {
        std::string_view Enum, Name;
        // Filled from the driver's own constants, so a number changed on one side only, in the
        // driver or in the table, fails here.
        int32_t DriverValue;
    };
    const TCase Cases[] = {
        {"TxVantOperType", "votZReport", votZReport},
        {"TxVantPayType", "vptCashCard", vptCashCard},
        {"TxVantOperInfo", "voiNumberName", voiNumberName},
        {"TxVantItemType", "vitVoidAmountAdj", vitVoidAmountAdj},
        {"TxVantProtocol", "vprXOnXoff", vprXOnXoff},
        {"TxVantEcrModel", "vemPLVF", vemPLVF},
        {"TxVantDocStatus", "vdsForm", vdsForm},
        {"TxVantConnState", "vcsDisplayError", vcsDisplayError},
        {"TxVantEKLState", "veklFull", veklFull},
        {"TxVantPropFlags", "VANT_PROPF_VOIDED", VANT_PROPF_VOIDED},
        {"TxVantPropFlags", "VANT_PROPF_FONT_9X9", VANT_PROPF_FONT_9X9},
        {"TxVantDocPropertyType", "VANT_PT_BARCODE", VANT_PT_BARCODE},
        {"TxVantDocPropertyType", "VANT_PT_GRAPHIC_HEADER", VANT_PT_GRAPHIC_HEADER},
        {"TxVantReportFlags", "VANT_REPF_ACCUMULATE_DEP", VANT_REPF_ACCUMULATE_DEP},
        {"TxVantParamCode", "VANT_PARAM_CUTTER_TESTING", VANT_PARAM_CUTTER_TESTING},
        {"TxVantParamCode", "VANT_PARAM_HEADER_ALIGN", VANT_PARAM_HEADER_ALIGN},
        {"TxVantEcrStatusBits", "VANT_SBIT_NARROW_PAPER", VANT_SBIT_NARROW_PAPER},
        {"TxVantDevStatusBits", "VANT_DSBIT_EX_STATUS", VANT_DSBIT_EX_STATUS},
        {"TxVantErrorCode", "VANT_ERR_ECR_ERROR", VANT_ERR_ECR_ERROR},
        {"TxVantErrorCode", "VANT_ERR_UNKNOWN", VANT_ERR_UNKNOWN},
    };
    for (const TCase& C : Cases) EXPECT_EQ(ValueNamed(C.Enum, C.Name).Value, C.DriverValue) << C.Name;
}

TEST(MemberTable, ListsTheInterfacesOfEachClass)
{
    const std::vector<TImplemented> Control = ImplementedBy(Classes[0]);
    // An assertion that ends the test, since the indexes below would run past a shorter list.
    ASSERT_EQ(Control.size(), 22u);
    // The 22 entries are the newest X interface, two for events, X9 down to X1 at 3 to 11, and the
    // ten Plain interfaces at 12 to 21. The newest comes first in each chain.
    EXPECT_EQ(Control[0].Name, "IVantrelFPrtX10");
    EXPECT_TRUE(Control[1].Default && Control[1].Source);
    EXPECT_EQ(Control[2].Name, "_IVantrelFPrtEventsDirect");
    EXPECT_EQ(Control[3].Name, "IVantrelFPrtX9");
    EXPECT_EQ(Control[12].Name, "IVantrelFPrt10");
    EXPECT_EQ(Control[21].Name, "IVantrelFPrt");
    const std::vector<TImplemented> Automation = ImplementedBy(Classes[1]);
    // The ten Plain interfaces and two entries more; the X chain is not listed.
    ASSERT_EQ(Automation.size(), 12u);
    EXPECT_EQ(Automation[0].Name, "IVantrelFPrt10");
    EXPECT_EQ(Automation[11].Name, "IVantrelFPrt");
}

}  // namespace
}  // namespace Vant::Com
