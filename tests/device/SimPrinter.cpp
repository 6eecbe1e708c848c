#include "SimPrinter.h"

#include <algorithm>
#include <span>

#include "Commands.h"
#include "Wire.h"

namespace Sim {
namespace {

// STX, command letter, 4 password bytes, NUL, two checksum digits, ETX.
constexpr size_t FrameOverhead = 10;
// The device's receive buffer; a longer request overflows it. The longest
// request, a raster of 70 x 120 bytes, takes 16 824 bytes.
constexpr size_t MaxFrameSize = 16896;

std::vector<uint8_t> Damaged(const std::vector<uint8_t>& Frame, const std::vector<TDamage>& Damages)
{
    std::vector<uint8_t> Out;
    for (size_t Index = 0; Index < Frame.size(); ++Index) {
        uint8_t Byte = Frame[Index];
        size_t Copies = 1;
        for (const TDamage& Damage : Damages) {
            if (Damage.Index != Index) continue;
            switch (Damage.Kind) {
            case TDamageKind::Flip:
                Byte ^= Damage.Value;
                break;
            case TDamageKind::Replace:
                Byte = Damage.Value;
                break;
            case TDamageKind::Drop:
                Copies = 0;
                break;
            case TDamageKind::Duplicate:
                Copies = Copies == 0 ? 0 : Copies + 1;
                break;
            }
        }
        Out.insert(Out.end(), Copies, Byte);
    }
    return Out;
}

}  // namespace

TSimPrinter::TSimPrinter()
{
    SetIdentity(2);
    FStatusWord = 0x0010;  // fiscalised, day closed, no document, BS protocol
}

void TSimPrinter::SetIdentity(int Row)
{
    FIdentity = IdentityOfRow(Row);
    FStatusByte = ReadyStatusByte(FIdentity.Generation);
}

int TSimPrinter::BaudRate() const
{
    switch (FSpeedCode) {
    case '0':
        return 9600;
    case '1':
        return 19200;
    case '2':
        return 57600;
    case '3':
        return 115200;
    default:
        return 0;
    }
}

void TSimPrinter::Register(uint8_t TypeLetter, const std::string& Sum)
{
    FLastDocument.DocNum = NextCount(FLastDocument.DocNum, DocNumberDigits(FIdentity));
    if (TypeLetter != '4' && TypeLetter != '5' && TypeLetter != '6')
        FLastDocument.ReceiptNum = NextCount(FLastDocument.ReceiptNum, 5);
    FLastDocument.TypeLetter = TypeLetter;
    FLastDocument.Sum = Sum;
}

void TSimPrinter::Plan(const TFault& Fault, size_t Count)
{
    if (Count > 0) FPlans.push_back({Fault, Count});
}

void TSimPrinter::PlanEvery(size_t Every, std::vector<TFault> Faults)
{
    FEvery = Faults.empty() ? 0 : Every;
    FEveryFaults = std::move(Faults);
}

TFault TSimPrinter::NextFault()
{
    if (FPlans.empty()) {
        if (FEvery == 0 || ++FUnplanned % FEvery != 0) return {};
        return FEveryFaults[(FUnplanned / FEvery - 1) % FEveryFaults.size()];
    }
    TFault Fault = FPlans.front().Fault;
    if (--FPlans.front().Count == 0) FPlans.pop_front();
    return Fault;
}

void TSimPrinter::Receive(const uint8_t* Data, size_t Size)
{
    for (size_t Index = 0; Index < Size; ++Index) {
        FReceived.push_back(Data[Index]);
        TakeByte(Data[Index]);
    }
}

size_t TSimPrinter::Send(uint8_t* Out, size_t Max)
{
    size_t Ready = FOutbox.size();
    if (FStallReads > 0) {
        if (FBeforeStall == 0) {
            --FStallReads;
            return 0;
        }
        Ready = std::min(Ready, FBeforeStall);
    }
    const size_t Count = std::min(Ready, Max);
    std::copy_n(FOutbox.begin(), Count, Out);
    FOutbox.erase(FOutbox.begin(), FOutbox.begin() + static_cast<std::ptrdiff_t>(Count));
    if (FStallReads > 0) FBeforeStall -= Count;
    return Count;
}

void TSimPrinter::TakeByte(uint8_t Byte)
{
    switch (FInput) {
    case TInput::Hunting:
        // Whatever comes between frames is line noise to the device.
        if (Byte == STX) {
            FFrame.assign(1, STX);
            FInput = TInput::InFrame;
        }
        return;
    case TInput::AwaitingReply:
        if (Byte == EOT) {
            if (++FEnquiry < FFault.Enquiries.size()) {
                SendEnquiry();
            } else {
                FInput = TInput::Hunting;
                Answer(std::nullopt);
            }
        } else if (Byte == SOH) {
            FInput = TInput::Hunting;
            Answer(FFault.GiveUpResult);
        } else if (Byte == ExStatusEnquiry) {
            AnswerExStatusEnquiry();
        }
        return;
    case TInput::InText:
        return TakeTextByte(Byte);
    case TInput::InFrame:
        break;
    }
    FFrame.push_back(Byte);
    if (Byte == ETX) return EndFrame(std::nullopt);
    if (FFrame.size() >= MaxFrameSize) return EndFrame(Result::InputOverflow);
    // The device knows how long each of its commands is: a frame that has
    // reached that length without ETX has lost it. The rest of it is skipped
    // as noise before the next STX.
    const TCommand* Command = FindCommand(FFrame[1]);
    if (Command != nullptr && Command->RecordSize >= 0 &&
        FFrame.size() == FrameOverhead + static_cast<size_t>(Command->RecordSize))
        EndFrame(Result::BadChecksum);
}

void TSimPrinter::EndFrame(std::optional<int16_t> FrameError)
{
    FInput = TInput::Hunting;
    TRequest Request;
    Request.Frame = std::move(FFrame);
    const std::vector<uint8_t>& Frame = Request.Frame;
    if (Frame.size() >= 3) Request.Command = Frame[1];
    if (Frame.size() >= 6) std::copy_n(Frame.begin() + 2, 4, Request.Password.begin());
    if (!FrameError && Frame.size() >= FrameOverhead) Request.Data.assign(Frame.begin() + 7, Frame.end() - 3);
    FFrameResult = FrameError ? *FrameError : CheckFrame(Request);
    FRequests.push_back(std::move(Request));

    FOutbox.insert(FOutbox.end(), FLateAnswer.begin(), FLateAnswer.end());
    FLateAnswer.clear();
    FFault = NextFault();
    FEnquiry = 0;
    if (FFault.Silent) return Answer(std::nullopt);
    FOutbox.insert(FOutbox.end(), static_cast<size_t>(std::max(FFault.Acks, 0)), ACK);
    if (FFault.Enquiries.empty()) return Answer(std::nullopt);
    FInput = TInput::AwaitingReply;
    SendEnquiry();
}

int16_t TSimPrinter::CheckFrame(const TRequest& Request) const
{
    const std::vector<uint8_t>& Frame = Request.Frame;
    const size_t Size = Frame.size();
    if (Size < FrameOverhead || Frame[6] != 0) return Result::BadChecksum;
    const std::optional<uint8_t> Sent = ParseHexByte(Frame[Size - 3], Frame[Size - 2]);
    const auto Summed = std::span(Frame).subspan(1, Size - 4);
    if (!Sent || *Sent != Checksum(Summed)) return Result::BadChecksum;
    if (Request.Password != FPassword) return Result::BadPassword;
    const TCommand* Command = FindCommand(Request.Command);
    if (Command == nullptr) return Result::NoSuchCommand;
    if (Command->RecordSize >= 0 && Request.Data.size() != static_cast<size_t>(Command->RecordSize))
        return Result::BadCommandFormat;
    return 0;
}

void TSimPrinter::BeginText(uint8_t Command)
{
    FTextCommand = Command;
    FTextBytes = 0;
    FInput = TInput::InText;
}

// The protocol is the one the status word shows: bit 7 XON/XOFF from
// generation 2 on, else BS, where each byte is acknowledged.
void TSimPrinter::TakeTextByte(uint8_t Byte)
{
    std::vector<uint8_t>& Text = FTextCommand == '^' ? FDisplayText : FNonFiscalText;
    Text.push_back(Byte);
    ++FTextBytes;
    const bool ByteByByte = FIdentity.Generation <= 1 || (FStatusWord & 0x0080) == 0;
    const bool Closed = FTextBytes >= 2 && Byte == ESC && Text[Text.size() - 2] == ESC;
    const bool Early = ByteByByte && FTextAnswerAfter == FTextBytes;
    if (Early)
        FTextAnswerAfter.reset();
    else if (ByteByByte)
        FOutbox.push_back(ACK);
    if (!Early && !Closed) return;
    if (Closed) Text.resize(Text.size() - 2);
    FInput = TInput::Hunting;
    const std::vector<uint8_t> Frame = AnswerFrame(FTextCommand, 0, {});
    FOutbox.insert(FOutbox.end(), Frame.begin(), Frame.end());
}

// Inside an ENQ round the host asks for the extended status with one byte;
// the device answers it as '\' for parameter 306 and goes on waiting.
void TSimPrinter::AnswerExStatusEnquiry()
{
    const std::vector<uint8_t> Asked{'3', '0', '6', 0};
    const TReply Reply = FindCommand('\\')->Handler(*this, Asked);
    const std::vector<uint8_t> Frame = AnswerFrame('\\', Reply.Result, Reply.Record);
    FOutbox.insert(FOutbox.end(), FFault.EnquiryStray.begin(), FFault.EnquiryStray.end());
    FOutbox.insert(FOutbox.end(), Frame.begin(), Frame.end());
}

void TSimPrinter::SendEnquiry()
{
    FOutbox.push_back(ENQ);
    std::vector<uint8_t> Digits;
    AppendHex(Digits, FFault.Enquiries[FEnquiry], 2);
    FOutbox.insert(FOutbox.end(), Digits.begin(), Digits.end());
}

void TSimPrinter::Answer(std::optional<int16_t> GiveUpResult)
{
    TRequest& Request = FRequests.back();
    TReply Reply;
    if (FFrameResult != 0) {
        Reply.Result = FFrameResult;
    } else if (GiveUpResult) {
        Reply.Result = *GiveUpResult;
    } else if (FFault.Result) {
        if (FFault.CarriedOut) FindCommand(Request.Command)->Handler(*this, Request.Data);
        Reply.Result = *FFault.Result;
    } else {
        Reply = FindCommand(Request.Command)->Handler(*this, Request.Data);
    }
    if (Reply.Result != 0) Reply.Record.clear();
    Request.Result = Reply.Result;
    if (FFault.Silent) return;

    std::vector<uint8_t> Frame =
        Damaged(AnswerFrame(FFault.Echo.value_or(Request.Command), Reply.Result, Reply.Record), FFault.Damages);
    if (FFault.CutAfter && *FFault.CutAfter < Frame.size()) Frame.resize(*FFault.CutAfter);

    if (FFault.Late) {
        FLateAnswer = FFault.Stray;
        FLateAnswer.insert(FLateAnswer.end(), Frame.begin(), Frame.end());
        return;
    }
    FOutbox.insert(FOutbox.end(), FFault.Stray.begin(), FFault.Stray.end());
    if (FFault.Stall) {
        FBeforeStall = FOutbox.size() + FFault.Stall->After;
        FStallReads = FFault.Stall->Reads;
    }
    FOutbox.insert(FOutbox.end(), Frame.begin(), Frame.end());
}

std::vector<uint8_t> TSimPrinter::AnswerFrame(uint8_t Echo, int16_t Result, const std::vector<uint8_t>& Record) const
{
    std::vector<uint8_t> Frame{STX, Echo, 0};
    AppendHex(Frame, FStatusWord, 4);
    Frame.push_back(0);
    AppendHex(Frame, static_cast<uint16_t>(Result), 4);  // negative codes in two's complement
    Frame.push_back(0);
    AppendHex(Frame, FStatusByte, 2);
    Frame.push_back(0);
    Frame.insert(Frame.end(), Record.begin(), Record.end());
    AppendHex(Frame, Checksum(std::span(Frame).subspan(1)), 2);
    Frame.push_back(ETX);
    return Frame;
}

}  // namespace Sim
