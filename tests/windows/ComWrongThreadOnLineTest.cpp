// A second thread that calls the object's raw pointer while the object's own
// thread is inside a long member, against a printer that answers the
// receipt's close too late (simprinter --row 6 --healthy 2 --late --count
// 1): every such call is refused at once and sends nothing, and the running
// Open and CloseReceipt end as they would alone, the receipt registered once.

#include <string>
#include <vector>

#include "BothObjectsClient.h"

namespace Vant {
namespace {

class ComWrongThreadOnLine : public TBothObjectsClient {
protected:
    void SetUp() override
    {
        TBothObjectsClient::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!SetTestPort()) GTEST_SKIP() << NoTestLine;
        ASSERT_EQ(Fprt->put_InternalTimeout(300), S_OK);  // how long the late answer is waited for
        Events = Point(IID__IVantrelFPrtEventsDirect);
        ASSERT_TRUE(Events);
        ASSERT_EQ(Events->Advise(static_cast<IDispatch*>(Sink.Get()), &Cookie), S_OK);
        Sink->Handler = [this](const std::wstring&, const std::wstring&) {
            if (Probing) Probe();
        };
    }
    void TearDown() override
    {
        if (Events) Events->Unadvise(Cookie);
        Events = {};
        TBothObjectsClient::TearDown();
    }

    // From a second thread, inside the running member: a command that would
    // send, a setting, a read, a late-bound call, and the sink's leaving.
    void Probe()
    {
        Probing = false;  // a probe's own events, were it let in, are no moments
        OnAnotherThread([this] {
            LONG Code = -1;
            DISPPARAMS None = {};
            Refusals.push_back(Fprt->QueryLastDocInfo());
            Refusals.push_back(Fprt->put_PortNum(9));
            Refusals.push_back(Fprt->get_ErrCode(&Code));
            Refusals.push_back(
                Dispatch->Invoke(QueryLastDocInfo, IID_NULL, 0, DISPATCH_METHOD, &None, nullptr, nullptr, nullptr));
            Refusals.push_back(Events->Unadvise(Cookie));
        });
        ++Probes;
        Probing = true;
    }

    // Every probe refused, and at least one made.
    void ExpectEveryProbeRefused()
    {
        EXPECT_GT(Probes, 0);
        for (size_t At = 0; At < Refusals.size(); ++At) EXPECT_EQ(Refusals[At], RPC_E_WRONG_THREAD) << At;
        Refusals.clear();
        Probes = 0;
    }

    LONG ErrCode()
    {
        LONG Code = -1;
        EXPECT_EQ(Fprt->get_ErrCode(&Code), S_OK);
        return Code;
    }

    const TComPtr<TEventSink> Sink = TEventSink::Make({.Dispatch = false});
    TComPtr<IConnectionPoint> Events;
    DWORD Cookie = 0;
    DISPID QueryLastDocInfo = DISPID_UNKNOWN;
    bool Probing = false;
    int Probes = 0;
    std::vector<HRESULT> Refusals;
};

TEST_P(ComWrongThreadOnLine, CallsFromAnotherThreadDuringOpenAndCloseReceiptAreRefused)
{
    LPOLESTR Names[] = {const_cast<LPOLESTR>(L"QueryLastDocInfo")};
    ASSERT_EQ(Dispatch->GetIDsOfNames(IID_NULL, Names, 1, LOCALE_USER_DEFAULT, &QueryLastDocInfo), S_OK);

    Probing = true;
    EXPECT_EQ(Fprt->Open(), S_OK);
    Probing = false;
    EXPECT_EQ(ErrCode(), 0);
    ExpectEveryProbeRefused();
    LONG Port = 0;
    EXPECT_EQ(Fprt->get_PortNum(&Port), S_OK);
    EXPECT_EQ(Port, *TestPortNum());

    const TBStr Bread(SysAllocString(L"Bread"));
    const TBStr None(SysAllocString(L""));
    const CURRENCY Price{.int64 = 125000};
    ASSERT_EQ(Fprt->OpenReceipt(::votSale), S_OK);
    ASSERT_EQ(Fprt->AddReceiptItem(Bread.Get(), Price, VARIANT_FALSE, 3, 15, 0, 1000, 3, 1, None.Get(), 0), S_OK);
    Probing = true;
    EXPECT_EQ(Fprt->CloseReceipt(None.Get(), ::vptCash, Price, CURRENCY{}, None.Get(), 1, ::voiNumber), S_OK);
    Probing = false;
    EXPECT_EQ(ErrCode(), 0);
    ExpectEveryProbeRefused();
    TxVantDocStatus Status = ::vdsUnknown;
    EXPECT_EQ(Fprt->get_DocStatus(&Status), S_OK);
    EXPECT_EQ(Status, ::vdsClosed);

    // The printer's own count: one document, the first it ever made.
    ASSERT_EQ(Fprt->QueryLastDocInfo(), S_OK);
    LONG Number = 0;
    EXPECT_EQ(Fprt->get_LastDocNumber(&Number), S_OK);
    EXPECT_EQ(Number, 1);
}

INSTANTIATE_TEST_SUITE_P(Objects, ComWrongThreadOnLine, ::testing::ValuesIn(BothObjects),
                         TBothObjectsClient::ObjectName);

}  // namespace
}  // namespace Vant
