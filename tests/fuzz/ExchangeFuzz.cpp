// Arbitrary device answers through the whole exchange: the ACK and ENQ
// rounds, the read to ETX after a handler gave up, and every check of the
// answer. The first two bytes choose the command, the handlers and the size
// of the expected record; the rest is what the device sends. Every run must
// end in success or in one of the driver's own errors, with no notification
// left in progress and the line idle.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "Link.h"
#include "RecordingHost.h"
#include "ScriptedPort.h"
#include "TestPlatform.h"
#include "VantErrors.h"

using namespace Vant;
using namespace Vant::Test;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 2) return 0;
    const uint8_t Setup = Data[0];
    const size_t RecordSize = Data[1];
    const std::string_view Answer(reinterpret_cast<const char*>(Data + 2), Size - 2);

    static constexpr uint8_t Commands[] = {'E', 'T', 'O', 'C', '^', 'M', 'K', 'S'};
    const uint8_t Cmd = Commands[Setup & 7];
    const bool RetryEnq = Setup & 0x08;
    const bool RaiseInHandler = Setup & 0x10;
    const bool RetryNoResponse = Setup & 0x20;  // a few times, then gives up

    TTestPlatform Platform;
    TRecordingHost Host;
    TLink Link{Host, Platform};
    Host.Link = &Link;
    Host.Generation = Setup & 0x40 ? 1 : 3;
    Host.Protocol = Setup & 0x80 ? vprBS : vprXOnXoff;
    int NoResponseRetries = 3;
    Host.OnNoResponse = [&] {
        if (RetryNoResponse && NoResponseRetries-- > 0) Host.Retry();
    };
    const auto Enq = [&] {
        if (RaiseInHandler) throw EVantUnsupported();
        if (RetryEnq) Host.Retry();
    };
    Host.OnPrinterError = Enq;
    Host.OnDisplayError = Enq;

    TScriptedPort& Port = Platform.SupplyPort(std::make_unique<TScriptedPort>(&Platform.Clock));
    Link.OpenPort(1, 9600);
    // The answer comes in pieces cut at each 0xFF, with a timeout between them.
    size_t Start = 0;
    for (size_t Pos = 0; Pos <= Answer.size(); ++Pos) {
        if (Pos == Answer.size() || uint8_t(Answer[Pos]) == 0xFF) {
            Port.Arrive(Answer.substr(Start, Pos - Start));
            if (Pos != Answer.size()) Port.Silence();
            Start = Pos + 1;
        }
    }

    std::vector<uint8_t> Record(RecordSize);
    try {
        Link.Transfer(Cmd, vctProtocol, {}, Record);
    } catch (const EVantError&) {
        // Every fault of the answer is one of the driver's own errors.
    }
    if (Link.Exchange().FDevErrCount != 0 || Host.State != vcsIdle) __builtin_trap();
    return 0;
}
