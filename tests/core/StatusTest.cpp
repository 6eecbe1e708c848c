/*
 * Decodes raw status values through UpdateEcrStatus and UpdateDevStatus and compares flags, masks,
 * protocol, document state and return value with expected ones. AfterWord and AfterByte start from
 * a new TDeviceStatus and give its state after one decode. The notification tests then overwrite
 * the raw field in that same object and decode again, because the returned bool tells of a change
 * against what the object already held. CheckFlags reads the resulting pairs of flags and mask
 * through CheckDevStatus and CheckEcrStatus.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Status.h"

// The status word and byte of an answer, and the extended status bytes, as
// the devices send them; every expected flag set and mask is worked out by
// hand from the meaning of each bit.

namespace Vant {
namespace {

// Version, subversion and generation share one type, so swapped arguments would still compile.
constexpr TEcrDevice Device(TVantEcrModel Model, int32_t Version, int32_t SubVersion, int32_t Generation)
{
    TEcrDevice D;
    D.FEcrModel = Model;
    D.FEcrVersion = Version;
    D.FEcrSubVersion = SubVersion;
    D.FGeneration = Generation;
    return D;
}

constexpr TEcrDevice Unidentified{};
constexpr TEcrDevice F731Gen1 = Device(vem731_1F, 0x100, 0, 1);
constexpr TEcrDevice F731Gen2 = Device(vem731_1F, 0x200, 0, 2);
constexpr TEcrDevice F731Gen6 = Device(vem731_1F, 0x600, 0, 6);  // answers the extended enquiry
constexpr TEcrDevice KorumFGen6 = Device(vemKorumF, 0x200, 0, 6);
constexpr TEcrDevice K731Gen8 = Device(vem731_1K, 0x100, 0, 8);  // answers the extended enquiry
constexpr TEcrDevice KorumKGen8 = Device(vemKorumK, 0x100, 0, 8);
constexpr TEcrDevice F731Gen3 = Device(vem731_1F, 0x300, 0x301, 3);
constexpr TEcrDevice PLVFGen3 = Device(vemPLVF, 0x100, 0x800, 3);
constexpr TEcrDevice KordaFKZ = Device(vemKordaFKZ, 0x301, 0, 3);
// QTK300 and QTK2FF differ in the subversion alone, on either side of 0x300, where extended flags
// begin: the first expects V03Mask | Ex, the second plain V03Mask.
constexpr TEcrDevice QTK300 = Device(vemQTK, 0x100, 0x300, 7);
constexpr TEcrDevice QTK2FF = Device(vemQTK, 0x100, 0x2FF, 7);
constexpr TEcrDevice K736Gen9 = Device(vem736K, 0x100, 0, 9);

// Masks of the status byte alone, by hand from the flags' bit numbers.
constexpr uint32_t V03Mask = 0x01EC0021;    // busy, ready, paper out, error, drawer, display, service, cut
constexpr uint32_t KordaMask = 0x41C00021;  // busy, ready, paper out, error, drawer, extended
constexpr uint32_t Gen1Mask = 0x01D00020;   // busy, ready, paper out, selected, error
constexpr uint32_t OlderMask = 0x01D80C20;  // and journal and receipt attention, service
// Bit 30. A device that answers the extended enquiry has it in its mask from the first status
// byte, but the flag itself is set only once extended bytes are decoded. KordaMask already
// includes it.
constexpr uint32_t Ex = 0x40000000;

// Doc belongs to the caller, so a test can inspect what the word did to the document or go on
// decoding with it. The result of UpdateEcrStatus is dropped here.
TDeviceStatus AfterWord(const TEcrDevice& D, uint16_t W, TDocState& Doc)
{
    TDeviceStatus S;
    S.FEcrCoreStatus = W;
    UpdateEcrStatus(D, S, Doc);
    return S;
}

// Uses the overload without extended bytes; the false leaves notification unmuted.
TDeviceStatus AfterByte(const TEcrDevice& D, uint8_t B)
{
    TDeviceStatus S;
    S.FDevCoreStatus = B;
    UpdateDevStatus(D, S, false);
    return S;
}

struct TEcrCase {
    const char* Name;
    TEcrDevice Device;
    uint16_t W;
    uint32_t EcrStatus, Mask;
    TVantProtocol Protocol;
};

// Flag numbers differ from the word's bit numbers: bits 0, 1, 2, 3, 4, 5, 6 and 15 become flags 0,
// 6, 1, 7, 2, 3, 4 and 5. Bit 7 selects the protocol instead of a flag. So 0x0589 on generation 3,
// with bits 0, 3, 7, 8 and 10 set, gives 0x01 | 0x80 = 0x81 and XON/XOFF. A flag outside the
// device's mask must stay clear even when its bit is set.
TEST(Status, EcrFlagsMaskAndProtocolByGeneration)
{
    const TEcrCase Cases[] = {
        {"gen 9 day and copy", K736Gen9, 0x8001, 0x21, 0x7F, vprBS},
        {"gen 3 day, header, XON/XOFF", F731Gen3, 0x0589, 0x81, 0xFF, vprXOnXoff},
        {"gen 1 never XON/XOFF", F731Gen1, 0x0080, 0x00, 0x1D, vprBS},
        {"gen 2 XON/XOFF", F731Gen2, 0x0080, 0x00, 0x1D, vprXOnXoff},
        {"gen 1 all bits", F731Gen1, 0xFFFF, 0x1D, 0x1D, vprBS},
        {"gen 6 all bits", KorumFGen6, 0xFFFF, 0x1D, 0x1D, vprXOnXoff},
        {"gen 8 all bits", K731Gen8, 0xFFFF, 0x1D, 0x1D, vprXOnXoff},
        {"gen 3 all bits", F731Gen3, 0xFFFF, 0xFF, 0xFF, vprXOnXoff},
        {"gen 7 all bits", QTK300, 0xFFFF, 0xFF, 0xFF, vprXOnXoff},
        {"gen 9 all bits", K736Gen9, 0xFFFF, 0x7F, 0x7F, vprXOnXoff},
        {"KordaFKZ all bits", KordaFKZ, 0xFFFF, 0xFF, 0xFF, vprXOnXoff},
        // one bit at a time on generation 3
        {"bit 0 day opened", F731Gen3, 0x0001, 0x01, 0xFF, vprBS},
        {"bit 1 narrow paper", F731Gen3, 0x0002, 0x40, 0xFF, vprBS},
        {"bit 2 buffer attention", F731Gen3, 0x0004, 0x02, 0xFF, vprBS},
        {"bit 3 graphic header", F731Gen3, 0x0008, 0x80, 0xFF, vprBS},
        {"bit 4 fiscal", F731Gen3, 0x0010, 0x04, 0xFF, vprBS},
        {"bit 5 fiscal attention", F731Gen3, 0x0020, 0x08, 0xFF, vprBS},
        {"bit 6 fiscal full", F731Gen3, 0x0040, 0x10, 0xFF, vprBS},
        {"bit 15 document copy", F731Gen3, 0x8000, 0x20, 0xFF, vprBS},
        {"bits 8-14 no flag", F731Gen3, 0x7F00, 0x00, 0xFF, vprBS},
        // the V03 bits mean nothing on the older generations, bit 3 nothing on 9
        {"gen 8 bits 1-3, 15", K731Gen8, 0x800E, 0x00, 0x1D, vprBS},
        {"gen 9 bit 3", K736Gen9, 0x0008, 0x00, 0x7F, vprBS},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDocState Doc;
        const TDeviceStatus S = AfterWord(C.Device, C.W, Doc);
        EXPECT_EQ(S.FEcrStatus, C.EcrStatus);
        EXPECT_EQ(S.FEcrStatusMask, C.Mask);
        EXPECT_EQ(S.FProtocol, C.Protocol);
    }
}

// Bits 8 and 9 hold the document state, from 0 closed to 3 completed, and bits 10 to 14 the
// operation number. 0x4A00 thus has state 2, total, and operation 18. Bit 15 is the copy flag and
// must not leak into the operation: 0x8001 is still a closed document with operation 0, a sale.
TEST(Status, EcrDocumentStateAndOperationOnV03)
{
    struct TCase {
        TEcrDevice Device;
        uint16_t W;
        TVantDocStatus DocStatus;
        TVantOperType Oper;
    };
    const TCase Cases[] = {
        {K736Gen9, 0x8001, vdsClosed, votSale},        {F731Gen3, 0x0589, vdsOpened, votRefund},
        {QTK300, 0x0200, vdsTotal, votSale},           {K736Gen9, 0x0300, vdsCompleted, votSale},
        {K736Gen9, 0x0900, vdsOpened, votCashIn},       // operation 2
        {K736Gen9, 0x0D00, vdsOpened, votCashOut},      // 3
        {K736Gen9, 0x1100, vdsOpened, votUnknown},      // 4
        {KordaFKZ, 0x3500, vdsOpened, votRefundMixed},  // 13
        {QTK300, 0x4A00, vdsTotal, votRefundCashless},  // 18
        {K736Gen9, 0x7F00, vdsCompleted, votUnknown},   // 31
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.W);
        TDocState Doc;
        AfterWord(C.Device, C.W, Doc);
        EXPECT_EQ(Doc.FDocStatus, C.DocStatus);
        EXPECT_EQ(Doc.FCurrentOper, C.Oper);
    }
}

// 0xFF00 sets every state and operation bit, so a decoder that read them on these generations
// would overwrite the values put in Doc beforehand.
TEST(Status, EcrLeavesTheDocumentAloneOutsideV03)
{
    for (const TEcrDevice& D : {F731Gen1, F731Gen2, KorumFGen6, K731Gen8}) {
        SCOPED_TRACE(D.FGeneration);
        TDocState Doc;
        Doc.FDocStatus = vdsReceipt;
        Doc.FCurrentOper = votBuying;
        Doc.FFiscalCacheOper = votRefund;
        AfterWord(D, 0xFF00, Doc);
        EXPECT_EQ(Doc.FDocStatus, vdsReceipt);
        EXPECT_EQ(Doc.FCurrentOper, votBuying);
        EXPECT_EQ(Doc.FFiscalCacheOper, votRefund);
    }
}

TEST(Status, EcrOpenDocumentDropsTheCachedReceipt)
{
    struct TCase {
        uint16_t W;
        TVantOperType CacheAfter;
        TVantDocStatus Shown;
        bool Notified;
    };
    const TCase Cases[] = {
        {0x0589, votUnknown, vdsOpened, true},  // the device opened the document
        {0x0000, votSale, vdsCached, false},    // closed: still collected in the driver
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.W);
        TDocState Doc;
        // This first decode settles flags and protocol, so the result of the second call depends
        // only on the document fields changed below.
        TDeviceStatus S = AfterWord(F731Gen3, C.W, Doc);  // the flags of this word already
        Doc.FDocStatus = vdsClosed;
        Doc.FFiscalCacheOper = votSale;
        EXPECT_EQ(UpdateEcrStatus(F731Gen3, S, Doc), C.Notified);
        EXPECT_EQ(Doc.FFiscalCacheOper, C.CacheAfter);
        // GetDocStatus can differ from FDocStatus: with the word 0x0000 the stored state is
        // closed, but the pending cached sale makes it show vdsCached.
        EXPECT_EQ(Doc.GetDocStatus(), C.Shown);
    }
}

TEST(Status, EcrUnidentifiedClearsAllButTheMask)
{
    TDeviceStatus S;
    S.FEcrCoreStatus = 0xFFFF;
    S.FEcrStatus = 0xFF;
    S.FEcrStatusMask = 0xFF;
    S.FProtocol = vprXOnXoff;
    TDocState Doc;
    Doc.FDocStatus = vdsOpened;
    Doc.FCurrentOper = votRefund;
    Doc.FFiscalCacheOper = votSale;
    // The word 0xFFFF must not be decoded while the model is unknown. Clearing the old values
    // counts as a change, so this call notifies; the repeat below finds them already cleared and
    // does not.
    EXPECT_TRUE(UpdateEcrStatus(Unidentified, S, Doc));
    EXPECT_EQ(S.FEcrStatus, 0u);
    EXPECT_EQ(S.FEcrStatusMask, 0xFFu);
    EXPECT_EQ(S.FProtocol, vprUnknown);
    EXPECT_EQ(Doc.FDocStatus, vdsUnknown);
    EXPECT_EQ(Doc.FCurrentOper, votUnknown);
    EXPECT_EQ(Doc.FFiscalCacheOper, votUnknown);
    EXPECT_FALSE(UpdateEcrStatus(Unidentified, S, Doc));

    // Identified at last: the mask is the model's own again.
    S.FEcrCoreStatus = 0x0000;
    // The flags are 0 before and after, so it is the protocol and document state leaving unknown
    // that make this call notify.
    EXPECT_TRUE(UpdateEcrStatus(K736Gen9, S, Doc));
    EXPECT_EQ(S.FEcrStatusMask, 0x7Fu);
    EXPECT_EQ(S.FProtocol, vprBS);
    EXPECT_EQ(Doc.FDocStatus, vdsClosed);
}

// The comparison is of decoded values, not raw words. On generation 8, 0xFF0E differs from 0x0000
// in eleven bits and still changes nothing; it leaves out bit 7, which would switch the protocol
// there. 0x0100 to 0x0500 keeps the state opened and moves only the operation, from 0 to 1.
TEST(Status, EcrNotifiesOnARealChangeOnly)
{
    struct TCase {
        const char* Name;
        TEcrDevice Device;
        uint16_t Before, After;
        bool Notified;
    };
    const TCase Cases[] = {
        {"same word", K736Gen9, 0x8D01, 0x8D01, false},
        {"flag", K736Gen9, 0x0000, 0x0001, true},
        {"protocol", K736Gen9, 0x0000, 0x0080, true},
        {"document state", K736Gen9, 0x0000, 0x0100, true},
        {"operation", K736Gen9, 0x0100, 0x0500, true},
        {"bits without meaning on gen 9", K736Gen9, 0x0000, 0x0008, false},
        {"bits without meaning on gen 8", K731Gen8, 0x0000, 0xFF0E, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDocState Doc;
        // The second decode must reuse this S and Doc, as they hold the values it is compared
        // with.
        TDeviceStatus S = AfterWord(C.Device, C.Before, Doc);
        S.FEcrCoreStatus = C.After;
        EXPECT_EQ(UpdateEcrStatus(C.Device, S, Doc), C.Notified);
    }
}

struct TDevCase {
    const char* Name;
    TEcrDevice Device;
    uint8_t B;
    uint32_t DevStatus, Mask;
};

// Error is set when bit 3 of the byte is clear, on every identified device here. Service mode
// depends on the device: bit 2 clear means service on generations 3, 7 and 9, bit 2 set means
// service on generations 2 and 6, and KordaFKZ and generation 1 have no such flag. For 0x17 on
// generation 9, bits 0, 1 and 4 give flags 0, 18 and 21, the clear bit 3 gives flag 5, and the set
// bit 2 keeps service off: 0x00240021. An unidentified device gets an empty mask, unlike the
// status word, whose mask is kept.
TEST(Status, DevFlagsAndMaskByDevice)
{
    const TDevCase Cases[] = {
        {"unidentified", Unidentified, 0xFF, 0, 0},
        {"gen 3 B=00: error, service", F731Gen3, 0x00, 0x00080020, V03Mask},
        {"gen 8 B=00: error only", KorumKGen8, 0x00, 0x00000020, OlderMask},
        {"gen 6 B=04: service set", KorumFGen6, 0x04, 0x00080020, OlderMask},
        {"gen 7 B=04: service clear", QTK300, 0x04, 0x00000020, V03Mask | Ex},
        {"gen 9 B=FF", K736Gen9, 0xFF, 0x01E40001, V03Mask | Ex},
        {"gen 9 B=17", K736Gen9, 0x17, 0x00240021, V03Mask | Ex},
        {"gen 9 B=08", K736Gen9, 0x08, 0x00080000, V03Mask | Ex},
        {"KordaFKZ B=FF", KordaFKZ, 0xFF, 0x01C00001, KordaMask},
        {"KordaFKZ B=00: no service", KordaFKZ, 0x00, 0x00000020, KordaMask},
        {"KordaFKZ B=11: no display, no cut", KordaFKZ, 0x11, 0x00000020, KordaMask},
        {"gen 2 B=17", F731Gen2, 0x17, 0x00180C20, OlderMask},
        {"gen 1 B=17: five flags only", F731Gen1, 0x17, 0x00100020, Gen1Mask},
        {"gen 1 B=E8", F731Gen1, 0xE8, 0x01C00000, Gen1Mask},
        // which models report extended flags
        {"gen 3 PLVF", PLVFGen3, 0x08, 0x00080000, V03Mask | Ex},
        {"gen 3 other", F731Gen3, 0x08, 0x00080000, V03Mask},
        {"gen 7 below 3.00", QTK2FF, 0x08, 0x00080000, V03Mask},
        {"731.1F 6.0", F731Gen6, 0x00, 0x00000020, OlderMask | Ex},
        {"731.1F 2.0", F731Gen2, 0x00, 0x00000020, OlderMask},
        {"731.1K", K731Gen8, 0x00, 0x00000020, OlderMask | Ex},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TDeviceStatus S = AfterByte(C.Device, C.B);
        EXPECT_EQ(S.FDevStatus, C.DevStatus);
        EXPECT_EQ(S.FDevStatusMask, C.Mask);
    }
}

// Muting changes only the returned value. The starting byte 0x48 has bit 3 set, so no error, and
// bit 2 clear, so service mode; 0x40 then raises the error flag by dropping a bit.
TEST(Status, DevNotifiesOnARealChangeUnlessMuted)
{
    struct TCase {
        uint8_t Before, After;
        bool Muted, Notified;
    };
    const TCase Cases[] = {
        {0x48, 0x48, false, false}, {0x48, 0x68, false, true}, {0x48, 0x68, true, false},
        {0x48, 0x48, true, false},  {0x48, 0x40, false, true},  // a flag from a clear bit
        {0x48, 0x4A, false, true},                              // the cash drawer
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(testing::Message() << int(C.Before) << " " << int(C.After) << " " << C.Muted);
        TDeviceStatus S = AfterByte(K736Gen9, C.Before);
        S.FDevCoreStatus = C.After;
        EXPECT_EQ(UpdateDevStatus(K736Gen9, S, C.Muted), C.Notified);
        EXPECT_EQ(S.FDevStatus, AfterByte(K736Gen9, C.After).FDevStatus);  // decoded even when muted
    }
}

// X holds the five extended bytes, called X0 to X4 in the case names; B is the status byte decoded
// along with them.
struct TExCase {
    const char* Name;
    TEcrDevice Device;
    uint8_t B;
    TCoreExStatus X;
    uint32_t DevStatus, Mask;
};

// Extended bytes add flags and also override some from the status byte. X1=40 has opposite
// meanings: on KordaFKZ and generations 3, 7 and 9 it clears the error, on the legacy column it
// sets it. Flag 14 of that column is set while bit 2 of X4 is clear, which is why all bits set
// gives 0x41DBBFFF, the mask without 0x4000, and why the single-bit rows carry 04 in X4.
TEST(Status, ExtendedByColumn)
{
    constexpr TCoreExStatus None = {0x00, 0x00, 0x00, 0x00, 0x00};
    constexpr TCoreExStatus All = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    // Each of these masks contains the device's basic mask, including bit 30, and adds the flags
    // that only extended bytes can supply.
    constexpr uint32_t KordaExMask = 0x47C02BE5;
    constexpr uint32_t V03ExMask = 0x5FEC3025;
    constexpr uint32_t Gen9ExMask = 0x4FEC0021;
    constexpr uint32_t OlderExMask = 0x41DBFFFF;
    const TExCase Cases[] = {
        {"KordaFKZ all set", KordaFKZ, 0x00, All, 0x47802BC5, KordaExMask},
        {"KordaFKZ none set, paper out stays", KordaFKZ, 0xFF, None, 0x40400020, KordaExMask},
        {"gen 7 all set", QTK300, 0xFB, All, 0x5FEC3005, V03ExMask},
        {"gen 3 PLVF all set", PLVFGen3, 0xFB, All, 0x5FEC3005, V03ExMask},
        {"gen 7 none set, paper out stays", QTK300, 0x20, None, 0x40480020, V03ExMask},
        {"gen 9 all set", K736Gen9, 0xFB, All, 0x4FEC0001, Gen9ExMask},
        {"gen 9 none set, paper out cleared", K736Gen9, 0x20, None, 0x40080020, Gen9ExMask},
        {"gen 9 X1=40 clears error", K736Gen9, 0x0C, {0x00, 0x40, 0x00, 0x00, 0x00}, 0x40000000, Gen9ExMask},
        {"gen 9 keeps basic service mode", K736Gen9, 0x08, {0x00, 0x40, 0x00, 0x00, 0x00}, 0x40080000, Gen9ExMask},
        {"731.1K X1=40 sets error", K731Gen8, 0x08, {0x00, 0x40, 0x00, 0x00, 0x00}, 0x40004020, OlderExMask},
        {"731.1K attention cleared by X3", K731Gen8, 0x03, None, 0x40004000, OlderExMask},
        {"731.1F 6.0 all set", F731Gen6, 0xFF, All, 0x41DBBFFF, OlderExMask},
        // single bits of the legacy column
        {"731.1K X0=08 offline", K731Gen8, 0x08, {0x08, 0x00, 0x00, 0x00, 0x04}, 0x40000002, OlderExMask},
        {"731.1K X1=28 feeding, stop", K731Gen8, 0x08, {0x00, 0x28, 0x00, 0x00, 0x04}, 0x40000018, OlderExMask},
        {"731.1K X4=68 slips", K731Gen8, 0x08, {0x00, 0x00, 0x00, 0x00, 0x6C}, 0x40038000, OlderExMask},
        // models that do not answer the enquiry keep the basic decode
        {"gen 3 other", F731Gen3, 0x00, All, 0x00080020, V03Mask},
        {"gen 7 below 3.00", QTK2FF, 0x00, All, 0x00080020, V03Mask},
        {"gen 8 Korum-K", KorumKGen8, 0x00, All, 0x00000020, OlderMask},
        {"gen 2", F731Gen2, 0x00, All, 0x00000020, OlderMask},
        {"unidentified", Unidentified, 0xFF, All, 0, 0},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDeviceStatus S;
        S.FDevCoreStatus = C.B;
        UpdateDevStatus(C.Device, S, C.X, false);
        EXPECT_EQ(S.FDevStatus, C.DevStatus);
        EXPECT_EQ(S.FDevStatusMask, C.Mask);
    }
}

// Nothing of the extended answer is carried over: decoding the unchanged byte 0x08 alone drops
// flags 0, 2 and 30, counts that as a change and narrows the mask again.
TEST(Status, ExtendedFlagsLastUntilTheNextStatusByte)
{
    TDeviceStatus S = AfterByte(KordaFKZ, 0x08);
    UpdateDevStatus(KordaFKZ, S, {0x04, 0x44, 0x00, 0x00, 0x00}, false);
    EXPECT_EQ(S.FDevStatus, 0x40000005u);
    EXPECT_TRUE(UpdateDevStatus(KordaFKZ, S, false));
    EXPECT_EQ(S.FDevStatus, 0u);
    EXPECT_EQ(S.FDevStatusMask, KordaMask);
}

// F731Gen3 does not answer the enquiry, so X is ignored for it and only the step from 0x08 to
// 0x28, which adds paper out, can notify.
TEST(Status, ExtendedNotifiesOnceUnlessMuted)
{
    constexpr TCoreExStatus X = {0x10, 0x00, 0x00, 0x00, 0x00};
    struct TCase {
        const char* Name;
        TEcrDevice Device;
        uint8_t Before, After;
        bool Muted, Notified;
    };
    const TCase Cases[] = {
        {"extended flags appear", K736Gen9, 0x08, 0x08, false, true},
        {"muted", K736Gen9, 0x08, 0x08, true, false},
        {"status byte change only, no enquiry", F731Gen3, 0x08, 0x28, false, true},
        {"status byte change only, muted", F731Gen3, 0x08, 0x28, true, false},
        {"nothing changes", F731Gen3, 0x08, 0x08, false, false},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TDeviceStatus S = AfterByte(C.Device, C.Before);
        S.FDevCoreStatus = C.After;
        EXPECT_EQ(UpdateDevStatus(C.Device, S, X, C.Muted), C.Notified);
    }

    // The same extended answer twice: the second changes nothing.
    TDeviceStatus S = AfterByte(K736Gen9, 0x08);
    EXPECT_TRUE(UpdateDevStatus(K736Gen9, S, X, false));
    EXPECT_FALSE(UpdateDevStatus(K736Gen9, S, X, false));
}

// The checks return 1 for a flag that is set, -1 for one the device has but which is clear, and 0
// for one not in its mask. Flag 7 of the status word gives 0 because generation 9 has the mask
// 0x7F.
TEST(Status, CheckFlags)
{
    TDocState Doc;
    TDeviceStatus Gen9 = AfterWord(K736Gen9, 0x0001, Doc);
    Gen9.FDevCoreStatus = 0x08;
    UpdateDevStatus(K736Gen9, Gen9, false);
    EXPECT_EQ(CheckDevStatus(Gen9, VANT_DSBIT_EX_STATUS), -1);
    EXPECT_EQ(CheckDevStatus(Gen9, 19), 1);  // service mode
    EXPECT_EQ(CheckDevStatus(Gen9, 5), -1);  // printer error
    EXPECT_EQ(CheckDevStatus(Gen9, 20), 0);  // printer selected: not on the V03 group
    EXPECT_EQ(CheckEcrStatus(Gen9, 0), 1);
    EXPECT_EQ(CheckEcrStatus(Gen9, 5), -1);
    EXPECT_EQ(CheckEcrStatus(Gen9, 7), 0);

    // Decoding the extended bytes turns flag 30 from -1 to 1.
    UpdateDevStatus(K736Gen9, Gen9, {0x00, 0x40, 0x00, 0x00, 0x00}, false);
    EXPECT_EQ(CheckDevStatus(Gen9, 30), 1);
    // 29 and 31 are valid bit numbers outside both masks. The rest are no bit of a 32-bit value,
    // and shifting by such a count is undefined in C++, so they need a range test before any
    // shift.
    for (const int32_t Flag : {29, 31, 32, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(Flag);
        EXPECT_EQ(CheckDevStatus(Gen9, Flag), 0);
        EXPECT_EQ(CheckEcrStatus(Gen9, Flag), 0);
    }

    // With the byte 0x00 the clear bit 3 sets the error flag, while flag 30 is not in the mask of
    // generation 1.
    const TDeviceStatus Gen1 = AfterByte(F731Gen1, 0x00);
    EXPECT_EQ(CheckDevStatus(Gen1, 30), 0);
    EXPECT_EQ(CheckDevStatus(Gen1, 5), 1);
}

}  // namespace
}  // namespace Vant
