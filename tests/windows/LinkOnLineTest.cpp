#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Field.h"
#include "Link.h"
#include "LinkHost.h"
#include "TestLine.h"
#include "Win32Platform.h"

namespace Vant {
namespace {

// A host that only keeps what the link told it.
class TTallyHost final : public ILinkHost {
public:
    std::vector<uint8_t> Sent, Received;
    std::vector<TVantConnState> States;
    int NoResponses = 0;

    void ChangeConnState(TVantConnState Value) override
    {
        if (States.empty() || States.back() != Value) States.push_back(Value);
    }
    void DoDataSend(TConstBytes Data) override { Sent.insert(Sent.end(), Data.begin(), Data.end()); }
    bool HearsDataSend() const override { return false; }  // as a COM client: each frame is one write
    void DoDataReceive(TConstBytes Data) override { Received.insert(Received.end(), Data.begin(), Data.end()); }
    void DoNoResponse() override { ++NoResponses; }
    void DoPrinterError() override {}
    void DoDisplayError() override {}
    void UpdateStatus(uint16_t, uint8_t) override {}
    void UpdateDevCoreStatus(uint8_t) override {}

    TTextView LinkPassword() const override { return u"8536"; }
    TVantCodingType LinkCodingType() const override { return vctGeneral; }
    TVantProtocol LinkProtocol() const override { return vprUnknown; }
    int32_t LinkGeneration() const override { return 0; }  // not identified yet
    int32_t LinkInternalTimeout() const override { return 1000; }
    int32_t LinkExternalTimeout() const override { return 30000; }
};

// The answer record of the identification command.
struct TFirmwareRecord {
    TField<7> SerialNum;
    TField<30> ModelName;
    TField<30> Manufacturer;
    TField<30> FirmwareVersion;
};
static_assert(sizeof(TFirmwareRecord) == 101);

std::string Text(const TConstBytes Chars)
{
    return std::string(reinterpret_cast<const char*>(Chars.data()), Chars.size());
}

// The whole way down and back: the link's frames through the Win32 port to
// the simulated printer on the other end of the line, which answers 'E' as
// the model of its second row.
TEST(Win32LinkOnLine, IdentificationCrossesTheLine)
{
    const auto PortNum = TestPortNum();
    if (!PortNum) GTEST_SKIP() << NoTestLine;

    TTallyHost Host;
    TLink Link(Host, Win32Platform());
    Link.OpenPort(*PortNum, 9600);
    TFirmwareRecord Record;
    Link.TransferIn('E', vctInternal, RecordBytes(Record));
    Link.ClosePort(false);

    using namespace std::string_literals;
    EXPECT_EQ(Text(Record.SerialNum.Bytes()), "0012345\0"s);
    EXPECT_EQ(Text(Record.ModelName.Bytes()), "\x82\x80\x8D\x92\x90\x85\x8B-731.1\x94"s + std::string(17, '\0'));
    EXPECT_EQ(Text(Record.Manufacturer.Bytes()), "VANTREL"s + std::string(24, '\0'));
    EXPECT_EQ(Text(Record.FirmwareVersion.Bytes()), "1.0 VQT B3.01"s + std::string(18, '\0'));

    EXPECT_EQ(Host.NoResponses, 0);
    // STX, 'E', the password 8536 and its NUL, checksum 1B, ETX.
    EXPECT_EQ(Host.Sent, (std::vector<uint8_t>{0x02, 0x45, 0x38, 0x35, 0x33, 0x36, 0x00, 0x31, 0x42, 0x03}));
    EXPECT_GT(Host.Received.size(), sizeof(Record));
    EXPECT_EQ(Host.States.back(), vcsIdle);
    EXPECT_FALSE(Link.Connected());
}

}  // namespace
}  // namespace Vant
