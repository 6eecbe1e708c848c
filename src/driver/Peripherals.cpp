#include "VantrelFPrt.h"

#include <array>
#include <vector>

#include "Codecs.h"
#include "Frame.h"
#include "ParameterRecords.h"
#include "SpeedRecord.h"
#include "TextCoding.h"
#include "VantErrors.h"

// What surrounds the fiscal documents: free text as a non-fiscal document,
// the customer display and its line speed, paper feed and cut, pulses for an
// external device, the advance printing of the receipt header, and the
// extended status of the printer and the display.

namespace Vant {

namespace {

constexpr uint8_t CmdNonFiscal = '6';
constexpr uint8_t CmdDisplaySpeed = 'C';  // the line-speed command, with the display's own codes
constexpr uint8_t CmdFeed = 'R';
constexpr uint8_t CmdPulse = '8';
constexpr uint8_t CmdPrintHeader = 'a';
constexpr uint8_t CmdQueryParameter = '\\';

// The device closes a streamed text on two ESC bytes.
constexpr uint8_t ESC = 0x1B;
// Inside a printer or display wait no frame can go out: this single byte
// asks for the extended status instead.
constexpr uint8_t ExStatusEnquiry = 0x07;
// The parameter that holds the five extended status bytes as hexadecimal pairs.
constexpr int32_t ParamExStatus = 306;

struct TDisplaySpeed {
    int32_t BaudRate;
    char Code;
};

constexpr TDisplaySpeed DisplaySpeeds[] = {
    {9600, '4'},
    {19200, '5'},
    {57600, '6'},
    {115200, '7'},
};

// The feed flags.
constexpr uint8_t FeedCut = 0x01;       // cut after the feed
constexpr uint8_t FeedBackward = 0x02;  // feed backwards

struct TFeedData {
    TField<2> LineCount;  // without its sign
    TField<2> Flags;
};
static_assert(sizeof(TFeedData) == 6);

constexpr int32_t MaxFeedLines = 127;

struct TPulseData {
    TField<1> Channel;  // the channel less one
    TField<2> TimeOn;
    TField<2> TimeOff;
    TField<2> Count;
};
static_assert(sizeof(TPulseData) == 11);

constexpr int32_t PulseChannels = 2;
constexpr int32_t MaxPulseTime = 127;
constexpr int32_t MaxPulseCount = 255;

}  // namespace

// The text is no record: its bytes go out as they are, without frame or
// checksum. Under the BS protocol the device takes them one at a time and
// may answer in place of a byte's ACK, which ends the sending: an answer
// before the last byte means the rest of the text is lost, and the call fails
// once that answer is read. Under XON/XOFF the device holds the line when it
// must.
void TVantrelFPrt::SendDevData(uint8_t Cmd, TTextView Data, bool OpenDev, bool CloseDev)
{
    if (OpenDev) FLink.TransferSimple(Cmd, vctInternal);

    // An escape never gives more bytes than its characters; the room beyond
    // the text holds ESC ESC and the NUL the encoder ends with.
    std::vector<uint8_t> Buffer(Data.size() + 3);
    size_t Size = size_t(EncodeString(Data, Buffer, FDevice.FCodingType, true));
    if (CloseDev) {
        Buffer[Size++] = ESC;
        Buffer[Size++] = ESC;
    }
    const TConstBytes Bytes = TConstBytes(Buffer).first(Size);

    try {
        FLink.CorrectTimeouts(Cmd, vctExternal);
        bool Answered = false;
        if (FStatus.FProtocol == vprXOnXoff) {
            if (!Bytes.empty()) FLink.SendData(Bytes);
            FPlatform.YieldThread();
        } else {
            size_t Sent = 0;
            while (Sent < Bytes.size() && !Answered) {
                FLink.SendData(Bytes.subspan(Sent++, 1));
                FPlatform.YieldThread();
                Answered = FLink.WaitResponse(Cmd);
            }
            // The device answers in place of an ACK when it ends the text
            // itself; a device error in that answer is raised as such.
            if (Answered) FLink.ReceiveResponse(Cmd, TBytes{});
            // Before the last byte, the rest of the text was never printed.
            if (Sent < Bytes.size()) throw EVantBadResponse(VANT_BRE_UNEXPECTED_DATA);
        }
        if (CloseDev && !Answered) FLink.WaitAndReceiveResponse(Cmd, {}, vctExternal);
    } catch (...) {
        FLink.ReleaseTimeouts();
        throw;
    }
    FLink.ReleaseTimeouts();
}

void TVantrelFPrt::PrintNonFiscal(TTextView Data, bool OpenDoc, bool CloseDoc)
{
    Command([&] {
        RequireConnected();
        SendDevData(CmdNonFiscal, Data, OpenDoc, CloseDoc);
    });
}

void TVantrelFPrt::ShowDisplay(TTextView Data, bool OpenMode, bool CloseMode)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.HasDisplay()) throw EVantUnsupported(TDetail::Display);
        SendDevData(CmdDisplay, Data, OpenMode, CloseMode);
    });
}

// The display's own speed; the driver's line keeps its own.
void TVantrelFPrt::SetDisplayBaudRate(int32_t BaudRate)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.HasDisplay()) throw EVantUnsupported(TDetail::Display);
        const TDisplaySpeed* Row = nullptr;
        for (const auto& Candidate : DisplaySpeeds)
            if (Candidate.BaudRate == BaudRate) Row = &Candidate;
        if (!Row) throw EVantInvalidArg(VANT_IAE_INVALID_BAUD_RATE);

        TSpeedData Data;
        Data.Code.FData[0] = uint8_t(Row->Code);
        FLink.TransferOut(CmdDisplaySpeed, vctInternal, RecordBytes(Data));
    });
}

void TVantrelFPrt::FeedAndCut(int32_t LineCount, bool CutAfterFeed)
{
    Command([&] {
        RequireConnected();
        if (!FDevice.CanFeed()) throw EVantUnsupported(TDetail::Feed);
        if (LineCount < -MaxFeedLines || LineCount > MaxFeedLines) throw EVantInvalidArg(VANT_IAE_INVALID_LINE_COUNT);
        if (LineCount < 0 && !FDevice.FeedsBackward()) throw EVantInvalidArg(VANT_IAE_UNSUPPORTED_FEED);

        uint8_t Flags = 0;
        if (LineCount < 0) Flags |= FeedBackward;
        if (CutAfterFeed) Flags |= FeedCut;
        TFeedData Data;
        ByteToHex(uint8_t(LineCount < 0 ? -LineCount : LineCount), Data.LineCount.Chars());
        ByteToHex(Flags, Data.Flags.Chars());
        FLink.TransferOut(CmdFeed, vctProtocol, RecordBytes(Data));
    });
}

void TVantrelFPrt::ExternalPulse(int32_t Channel, int32_t TimeOn, int32_t TimeOff, int32_t Count)
{
    Command([&] {
        RequireConnected();
        if (Channel < 1 || Channel > PulseChannels) throw EVantInvalidArg(VANT_IAE_INVALID_CHANNEL);
        for (const int32_t Time : {TimeOn, TimeOff})
            if (Time < 0 || Time > MaxPulseTime) throw EVantInvalidArg(VANT_IAE_INVALID_PULSE_TIME);
        if (Count < 0 || Count > MaxPulseCount) throw EVantInvalidArg(VANT_IAE_INVALID_PULSE_COUNT);

        TPulseData Data;
        EncodeNumber(Channel - 1, 0, false, Data.Channel.Bytes());
        ByteToHex(uint8_t(TimeOn), Data.TimeOn.Chars());
        ByteToHex(uint8_t(TimeOff), Data.TimeOff.Chars());
        ByteToHex(uint8_t(Count), Data.Count.Chars());
        FLink.TransferOut(CmdPulse, vctProtocol, RecordBytes(Data));
    });
}

// The device is in the middle of the command that waits for the user: the
// enquiry byte goes out in place of a request, and the wait finds its
// timeouts and its connection state again, whatever happens here.
void TVantrelFPrt::ExStatusEnquiryExchange(TBytes Answer)
{
    const TVantConnState OldConnState = FConnState;
    const bool OldExternalUsing = FLink.Exchange().FExternalUsing;
    try {
        FLink.CorrectTimeouts(CmdQueryParameter, vctInternal);
        FLink.SendData(TConstBytes(&ExStatusEnquiry, 1));
        FPlatform.YieldThread();
        uint8_t Byte = 0;
        do {
            FLink.ReceiveData(TBytes(&Byte, 1), true);
        } while (Byte != STX);
        FLink.ReceiveResponse(CmdQueryParameter, Answer);
    } catch (...) {
        if (OldExternalUsing) FLink.CorrectTimeouts(CmdQueryParameter, vctExternal);
        ChangeConnState(OldConnState);
        throw;
    }
    if (OldExternalUsing) FLink.CorrectTimeouts(CmdQueryParameter, vctExternal);
    ChangeConnState(OldConnState);
}

void TVantrelFPrt::QueryDevExStatus()
{
    Command([&] {
        RequireConnected();
        if ((FStatus.FDevStatusMask & VANT_DS_EX_STATUS) == 0) throw EVantUnsupported(TDetail::ExStatus);

        TCoreIndex Request;
        EncodeNumber(ParamExStatus, 0, false, Request.Index.Bytes());
        TParamData Answer;
        // The status byte of this answer is told once, with the extended bytes.
        const bool OldNoDevStatusEvent = FNoDevStatusEvent;
        FNoDevStatusEvent = true;
        try {
            if (FLink.Exchange().FDevErrCount > 0)
                ExStatusEnquiryExchange(RecordBytes(Answer));
            else
                FLink.Transfer(CmdQueryParameter, vctInternal, RecordBytes(Request), RecordBytes(Answer));
        } catch (...) {
            FNoDevStatusEvent = OldNoDevStatusEvent;
            throw;
        }
        FNoDevStatusEvent = OldNoDevStatusEvent;

        const TField<40>& Value = DecodeParameter(Answer, ParamExStatus);
        TCoreExStatus ExStatus;
        for (size_t i = 0; i < ExStatus.size(); ++i) ExStatus[i] = HexToByte(Value.Chars().subspan(2 * i, 2));
        if (UpdateDevStatus(FDevice, FStatus, ExStatus, FNoDevStatusEvent)) DoStatusUpdate();
    });
}

// No connection test of its own: with the connection closed nothing is
// identified, and the generation refuses it.
void TVantrelFPrt::PrintHeader()
{
    Command([&] {
        if (!FDevice.CapHeaderAhead()) throw EVantUnsupported(TDetail::HeaderAhead);
        FLink.TransferSimple(CmdPrintHeader, vctProtocol);
    });
}

}  // namespace Vant
