// The request frame, the port timeouts of a command, and the transfers that
// put a request and its answer together.

#include <array>

#include "Codecs.h"
#include "Frame.h"
#include "Link.h"
#include "TextCoding.h"

namespace Vant {

namespace {

// Each byte asked for or written may take this long on top of the constant part.
constexpr uint32_t MsPerByte = 50;
// The line-speed change is answered after the device has switched its speed.
constexpr uint32_t SetBaudRateExtraMs = 500;

}  // namespace

// Whatever an earlier exchange left in the port is dropped before the frame
// begins. The checksum runs over the header and the data, never over STX.
//
// A handler that hears the bytes sent hears each piece of the frame once it
// is written, and may close the connection before the next; with nobody
// listening the frame is one write, which spares the port a write and a
// flush for every piece.
uint8_t TLink::StartRequest(uint8_t Cmd)
{
    ClearPort();
    FFrameHeld = !FHost.HearsDataSend();
    FHeldFrame.clear();
    SendPiece(TConstBytes(&STX, 1));
    TRequestHeader Header;
    Header.CmdCode = Cmd;
    EncodeString(FHost.LinkPassword(), Header.Password.Bytes(), FHost.LinkCodingType(), false);
    SendPiece(RecordBytes(Header));
    return CountBCC(RecordBytes(Header));
}

void TLink::DataRequest(TConstBytes Data, uint8_t& BCC)
{
    if (!Data.empty()) SendPiece(Data);
    BCC = uint8_t(BCC + CountBCC(Data));
}

void TLink::FinishRequest(uint8_t BCC)
{
    std::array<uint8_t, 2> Digits;
    ByteToHex(BCC, Digits);
    SendPiece(Digits);
    SendPiece(TConstBytes(&ETX, 1));
    if (FFrameHeld) {
        FFrameHeld = false;
        SendData(FHeldFrame);
    }
    FPlatform.YieldThread();
}

void TLink::SendPiece(TConstBytes Piece)
{
    if (FFrameHeld) {
        FHeldFrame.insert(FHeldFrame.end(), Piece.begin(), Piece.end());
    } else {
        SendData(Piece);
    }
}

void TLink::SendRequest(uint8_t Cmd, TConstBytes Data)
{
    uint8_t BCC = StartRequest(Cmd);
    DataRequest(Data, BCC);
    FinishRequest(BCC);
}

// Settings and queries answer within the internal timeout; a command that
// prints may take the external one, except under the BS protocol, where the
// device answers at once and reports its progress with ACK.
void TLink::CorrectTimeouts(uint8_t Cmd, TVantCmdType CmdType)
{
    const bool Internal = CmdType == vctInternal || (CmdType == vctProtocol && FHost.LinkProtocol() == vprBS);
    // The settings admit no negative timeout.
    uint32_t T = uint32_t(Internal ? FHost.LinkInternalTimeout() : FHost.LinkExternalTimeout());
    FExchange.FInternalUsing = Internal;
    FExchange.FExternalUsing = !Internal;
    if (Cmd == CmdSetBaudRate) T += SetBaudRateExtraMs;
    try {
        ApplyTimeouts({.ReadInterval = T,
                       .ReadTotalMultiplier = MsPerByte,
                       .ReadTotalConstant = T,
                       .WriteTotalMultiplier = MsPerByte,
                       .WriteTotalConstant = T});
    } catch (...) {
        ReleaseTimeouts();
        throw;
    }
}

void TLink::ReleaseTimeouts()
{
    FExchange.FInternalUsing = false;
    FExchange.FExternalUsing = false;
}

void TLink::Transfer(uint8_t Cmd, TVantCmdType CmdType, TConstBytes OutData, TBytes InData)
{
    try {
        CorrectTimeouts(Cmd, CmdType);
        SendRequest(Cmd, OutData);
        WaitAndReceiveResponse(Cmd, InData, CmdType);
    } catch (...) {
        ReleaseTimeouts();
        throw;
    }
    ReleaseTimeouts();
}

void TLink::TransferOut(uint8_t Cmd, TVantCmdType CmdType, TConstBytes OutData) { Transfer(Cmd, CmdType, OutData, {}); }

void TLink::TransferIn(uint8_t Cmd, TVantCmdType CmdType, TBytes InData) { Transfer(Cmd, CmdType, {}, InData); }

void TLink::TransferSimple(uint8_t Cmd, TVantCmdType CmdType) { Transfer(Cmd, CmdType, {}, {}); }

}  // namespace Vant
