#pragma once
// TLink: the driver's serial line. It owns the open port and the flags of the
// running exchange, writes request frames, reads answers with their ACK and
// ENQ rounds, checks every answer in one fixed order, picks the port timeouts
// per command, and lets a second thread cut a request short.
//
// Every port write and read is reported to the host (OnDataSend and
// OnDataReceive) and framed by connection-state changes; a stalled read or
// write raises the no-response notification, whose handler may ask for a
// retry. Everything but the abort runs on the thread of the command.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "ExchangeState.h"
#include "Field.h"
#include "LinkHost.h"
#include "Platform.h"
#include "SerialPort.h"
#include "Sync.h"
#include "Types.h"

namespace Vant {

// Asks ReceiveResponse to read the answer up to its ETX, whatever its length.
struct TReadToEtx {};
inline constexpr TReadToEtx ReadToEtx{};

// "COM3" for port 3; from 10 on the device namespace form "\\.\COM10".
std::string PortName(int32_t PortNum);
// The number of a port the system lists by name: "COM" in any case followed by
// a decimal integer (12 for "com12"); 0 for any other name ("CNCA0").
int32_t PortNumberOfName(TTextView Name);

class TLink {
public:
    TLink(ILinkHost& AHost, IPlatform& APlatform);
    TLink(const TLink&) = delete;
    TLink& operator=(const TLink&) = delete;

    bool Connected() const { return FPortHandle != nullptr; }
    TExchangeState& Exchange() { return FExchange; }
    const TExchangeState& Exchange() const { return FExchange; }

    // The port.
    void OpenPort(int32_t PortNum, int32_t BaudRate);
    void ClosePort(bool ForceAbort);
    void ClearPort();
    void SendData(TConstBytes Data);
    int32_t ReceiveData(TBytes Data, bool ForceSize);

    // The request frame, written piece by piece while a handler hears the
    // bytes sent, else held until FinishRequest writes it whole.
    uint8_t StartRequest(uint8_t Cmd);
    void DataRequest(TConstBytes Data, uint8_t& BCC);
    void FinishRequest(uint8_t BCC);
    void SendRequest(uint8_t Cmd, TConstBytes Data);

    // The answer. WaitResponse is true when STX came, false on ACK. A frame
    // that echoes another command than Cmd is a late answer to an earlier
    // request: the receivers drop it and read on to Cmd's own.
    bool WaitResponse(uint8_t Cmd);
    void ReceiveResponse(uint8_t Cmd, TBytes Data);
    void ReceiveResponse(uint8_t Cmd, TReadToEtx);
    void SafeReceiveData(TBytes Data, bool EndsWithTerminator = false);
    void WaitAndReceiveResponse(uint8_t Cmd, TBytes Data, TVantCmdType CmdType);

    void CorrectTimeouts(uint8_t Cmd, TVantCmdType CmdType);
    // Neither timeout is applied any more: the command that set them is over.
    void ReleaseTimeouts();
    // A new value of the internal or external timeout reaches the read of a
    // command that runs with it: a handler lengthens the wait it interrupts.
    void RetimeRunningRead(bool Internal, int32_t Value);
    // The port's own speed, after the device has been told the new one.
    void SetPortBaudRate(int32_t BaudRate);

    // A whole command: timeouts, request, answer.
    void Transfer(uint8_t Cmd, TVantCmdType CmdType, TConstBytes OutData, TBytes InData);
    void TransferOut(uint8_t Cmd, TVantCmdType CmdType, TConstBytes OutData);
    void TransferIn(uint8_t Cmd, TVantCmdType CmdType, TBytes InData);
    void TransferSimple(uint8_t Cmd, TVantCmdType CmdType);

    // The link half of an abort, safe on any thread. BeginAbort marks the
    // request aborted and makes the port's pending and next reads and writes
    // return at once; it is false, and does nothing, while no port is open.
    // EndAbort lifts both.
    bool BeginAbort();
    void EndAbort();

private:
    ISerialPort& Port();
    // One platform read or write, with the abort looked at on both sides.
    template <typename TCall>
    int32_t PortCall(TCall&& Call);
    // The work, then the idle connection state, whether it ended well or not.
    template <typename TWork>
    auto ThenIdle(TWork&& Work) -> decltype(Work());
    void NoResponse();
    void Flush();
    // The port takes new timeouts only when they differ from those it has.
    void ApplyTimeouts(const TPortTimeouts& Timeouts);
    // A piece of the request frame: written now, or added to the frame held.
    void SendPiece(TConstBytes Piece);
    void SendByte(uint8_t Value);
    uint8_t ReceiveByte();
    void DeviceAttention(uint8_t Cmd);
    void GiveUpAfterHandler(uint8_t Cmd);
    // Reads the answer after its STX; false when it was a late answer to
    // another command, dropped after its header.
    bool ReceiveAnswer(uint8_t Cmd, TBytes Data, bool ToEtx);
    // Up to the STX of the next answer, through any ACK and ENQ rounds.
    void AwaitNextAnswer(uint8_t Cmd);

    ILinkHost& FHost;
    IPlatform& FPlatform;
    // Guards FPortHandle against the abort's thread; the command's thread
    // takes it only to open and close.
    std::unique_ptr<ICriticalSection> FPortCS;
    std::unique_ptr<ISerialPort> FPortHandle;  // empty while no port is open
    // The timeouts the port holds, as the link set them; unknown after a
    // refusal. (An abort cancels the port's calls and leaves its timeouts.)
    std::optional<TPortTimeouts> FTimeouts;
    bool FFrameHeld = false;           // the request frame in progress goes out whole
    std::vector<uint8_t> FHeldFrame;   // its pieces so far
    std::vector<uint8_t> FAnswerRest;  // an answer's record, checksum and terminator, as read
    TExchangeState FExchange;
};

}  // namespace Vant

namespace Vant {

template <typename TWork>
auto TLink::ThenIdle(TWork&& Work) -> decltype(Work())
{
    try {
        if constexpr (std::is_void_v<decltype(Work())>) {
            Work();
            FHost.ChangeConnState(vcsIdle);
        } else {
            auto Result = Work();
            FHost.ChangeConnState(vcsIdle);
            return Result;
        }
    } catch (...) {
        FHost.ChangeConnState(vcsIdle);
        throw;
    }
}

}  // namespace Vant
