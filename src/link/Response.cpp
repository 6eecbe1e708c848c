// The answer: the ACK and ENQ rounds that come before it, and the checks of
// the frame in the one order that decides which fault a damaged answer
// reports.

#include <algorithm>
#include <array>

#include "Codecs.h"
#include "Frame.h"
#include "Link.h"
#include "VantErrors.h"

namespace Vant {

bool TLink::WaitResponse(uint8_t Cmd)
{
    for (;;) {
        switch (ReceiveByte()) {
        case STX:
            return true;
        case ACK:
            FPlatform.YieldThread();
            return false;
        case ENQ:
            DeviceAttention(Cmd);
            break;
        default:
            break;  // line noise between frames
        }
    }
}

// The device waits for the user (paper, cover, display) and asks whether to
// try again. The handler answers through RetryOperation: EOT to try again,
// SOH to give the operation up. A handler that raises gives it up as well,
// and its own error is the one that leaves.
void TLink::DeviceAttention(uint8_t Cmd)
{
    std::array<uint8_t, 2> Digits;
    ReceiveData(Digits, true);
    FPlatform.YieldThread();
    FHost.UpdateDevCoreStatus(HexToByte(Digits));

    const bool Display = Cmd == CmdDisplay;
    ThenIdle([&] {
        FHost.ChangeConnState(Display ? vcsDisplayError : vcsPrinterError);
        FExchange.FRetryOperation = false;
        try {
            ++FExchange.FDevErrCount;
            try {
                Display ? FHost.DoDisplayError() : FHost.DoPrinterError();
            } catch (...) {
                --FExchange.FDevErrCount;
                throw;
            }
            --FExchange.FDevErrCount;
        } catch (...) {
            if (!Connected()) throw;  // the handler closed the connection
            GiveUpAfterHandler(Cmd);
            throw;
        }
        if (FExchange.FRetryOperation) {
            SendByte(EOT);
        } else {
            CorrectTimeouts(Cmd, vctExternal);
            SendByte(SOH);
            FExchange.FOperationCancelled = true;
        }
        FPlatform.YieldThread();
    });
}

// The device answers a SOH with the frame of the interrupted command, of a
// length nobody knows in advance. Its "interrupted by the user" error is the
// expected outcome and says nothing new; any other fault of it does.
void TLink::GiveUpAfterHandler(uint8_t Cmd)
{
    CorrectTimeouts(Cmd, vctExternal);
    SendByte(SOH);
    FPlatform.YieldThread();
    try {
        do {
            while (ReceiveByte() != STX) {}
        } while (!ReceiveAnswer(Cmd, {}, true));
    } catch (const EVantEcrError& E) {
        if (E.CodeEx() != VANT_ERR_ECR_USER_BREAK) throw;
    }
}

// Fixed-size parts of an answer come in as many reads as they take. An ETX
// inside one means the answer is shorter than the command's record; only the
// place of the terminator, when the part ends with it, may hold one.
void TLink::SafeReceiveData(TBytes Data, bool EndsWithTerminator)
{
    const size_t Fixed = EndsWithTerminator && !Data.empty() ? Data.size() - 1 : Data.size();
    size_t Received = 0;
    while (Received < Data.size()) {
        const auto Begin = Data.begin() + ptrdiff_t(std::min(Received, Fixed));
        Received += size_t(ReceiveData(Data.subspan(Received), false));
        const auto End = Data.begin() + ptrdiff_t(std::min(Received, Fixed));
        if (std::find(Begin, End, ETX) != End) throw EVantBadResponse(VANT_BRE_PACKET_SIZE);
        if (Received < Data.size()) ThenIdle([&] { NoResponse(); });
    }
}

void TLink::ReceiveResponse(uint8_t Cmd, TBytes Data)
{
    while (!ReceiveAnswer(Cmd, Data, false)) AwaitNextAnswer(Cmd);
}

void TLink::ReceiveResponse(uint8_t Cmd, TReadToEtx)
{
    while (!ReceiveAnswer(Cmd, {}, true)) AwaitNextAnswer(Cmd);
}

void TLink::AwaitNextAnswer(uint8_t Cmd)
{
    while (!WaitResponse(Cmd)) {}
}

// The frame after its STX. An answer that came after its command had stopped
// waiting for it reaches the next command, after that command's purge: its
// echo names the earlier command, and it is dropped after its header, the
// rest of it skipped as the noise before the next STX. Only the repeat of the
// last operation echoes another letter than its own and cannot tell. (A late
// answer to the same letter cannot be told from the awaited one either.)
//
// The order of the checks is the contract: the status words are taken from
// every well-formed answer, also from one that reports a device error.
bool TLink::ReceiveAnswer(uint8_t Cmd, TBytes Data, bool ToEtx)
{
    TResponseHeader Header;
    SafeReceiveData(RecordBytes(Header));
    if (Cmd != CmdRepeatLast && Header.CmdCode.Chars()[0] != Cmd) return false;
    uint8_t Sum = CountBCC(RecordBytes(Header));
    const auto CmdResult = int16_t(HexToWord(Header.CmdResult.Chars()));
    if (CmdResult != 0) Data = {};  // a failed command's answer carries no record

    std::array<uint8_t, 3> Tail{};  // the two checksum digits and the terminator
    if (!ToEtx) {
        // The record and the tail are asked for in one read: every read of an
        // exchange costs the port far more than the bytes it brings.
        FAnswerRest.resize(Data.size() + Tail.size());
        SafeReceiveData(FAnswerRest, true);
        std::copy_n(FAnswerRest.begin(), Data.size(), Data.begin());
        std::copy_n(FAnswerRest.end() - ptrdiff_t(Tail.size()), Tail.size(), Tail.begin());
        Sum = uint8_t(Sum + CountBCC(Data));
    } else {
        // Everything before the last three bytes is the record, summed and dropped.
        size_t Count = 0;
        do {
            if (Count >= Tail.size()) Sum = uint8_t(Sum + Tail[0]);
            Tail = {Tail[1], Tail[2], ReceiveByte()};
            ++Count;
        } while (Tail[2] != ETX);
        if (Count < Tail.size()) throw EVantBadResponse(VANT_BRE_PACKET_FORMAT);
    }
    FPlatform.YieldThread();

    if (Tail[2] != ETX && Cmd != CmdSetBaudRate) throw EVantBadResponse(VANT_BRE_UNEXPECTED_DATA);
    if (HexToByte(TConstBytes(Tail).first(2)) != Sum) throw EVantBadResponse(VANT_BRE_INVALID_BCC);
    CheckSeparators({Header.CmdCode.Separator(), Header.EcrStatus.Separator(), Header.CmdResult.Separator(),
                     Header.DevStatus.Separator()});
    const uint16_t EcrCoreStatus = HexToWord(Header.EcrStatus.Chars());
    const uint8_t DevCoreStatus = HexToByte(Header.DevStatus.Chars());
    FHost.UpdateStatus(EcrCoreStatus, DevCoreStatus);
    if (CmdResult != 0) throw EVantEcrError(CmdResult);
    return true;
}

// On the first generations a busy device keeps answering ACK for as long as
// it prints, so after the first ACK the wait takes the external timeout.
void TLink::WaitAndReceiveResponse(uint8_t Cmd, TBytes Data, TVantCmdType CmdType)
{
    bool Acked = false;
    do {
        while (!WaitResponse(Cmd)) {
            if (Acked) continue;
            Acked = true;
            const int32_t Generation = FHost.LinkGeneration();
            if ((Generation == 0 || Generation == 1) && CmdType != vctExternal) CorrectTimeouts(Cmd, vctExternal);
        }
    } while (!ReceiveAnswer(Cmd, Data, false));
}

}  // namespace Vant
