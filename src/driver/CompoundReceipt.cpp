#include "VantrelFPrt.h"

#include <type_traits>

#include "Codecs.h"
#include "DocumentState.h"
#include "Encoders.h"
#include "Field.h"
#include "VantErrors.h"

// The compound receipt of the V03 group and the copy of the last document.
// The driver collects the receipt's properties; each 'S' sends those
// collected since the last one, and the device prints them while its document
// stays open, until the 'S' that closes or cancels it. A close is never
// carried out twice: when its answer fails, the device's last document tells
// whether the receipt was registered.

namespace Vant {

namespace {

constexpr uint8_t CmdFiscalData = 'S';
constexpr uint8_t CmdCopy = 'T';

// The flags of 'S': without close or cancel, the device prints the portion
// and keeps the document open.
constexpr uint8_t FiscalFlagClose = 0x04;
constexpr uint8_t FiscalFlagCancel = 0x08;
constexpr uint8_t FiscalFlagDocInfo = 0x10;  // the answer is the last-document record

// The header of 'S'; the property records follow it.
struct TDocHeader {
    TField<1> Oper;  // the operation letter, NUL when it has none on this device
    TField<2> Flags;
    TField<3> PropsCount;
};
static_assert(sizeof(TDocHeader) == 9);

TConstBytes PropsBytes(std::span<const TVantDocPropertyDataV03> Props)
{
    static_assert(std::is_standard_layout_v<TVantDocPropertyDataV03> && alignof(TVantDocPropertyDataV03) == 1);
    return TConstBytes(reinterpret_cast<const uint8_t*>(Props.data()), Props.size_bytes());
}

// The number of the device's last document, 0 when it has none.
int32_t DocNumber(const TLastDocInfo& Info) { return Info.FLastDocType == votUnknown ? 0 : Info.FLastDocNumber; }

}  // namespace

void TVantrelFPrt::OpenFiscalDoc(int32_t Oper)
{
    Command([&] {
        RequireConnected();
        RequireNoDocument(FDocState);
        if (!FDevice.IsV03()) throw EVantUnsupported(TDetail::CompoundReceipt);
        ConvertOperType(Oper, FDevice);  // the letter goes with each 'S', from the operation then current
        Oper1 = TVantOperType(Oper);
        FDocState.FFiscalCacheOper = Oper1;
        FProps.Reset();
        FUndecidedFiscalDoc.reset();
        DoStatusUpdate();
    });
}

void TVantrelFPrt::PrintFiscalDocBuffer()
{
    Command([&] {
        RequireConnected();
        RequireDocument(FDocState, {vdsCached, vdsOpened, vdsTotal, vdsCompleted}, TDetail::CompoundReceipt);
        SendFiscalData(false, false);
    });
}

void TVantrelFPrt::CloseFiscalDoc()
{
    Command([&] {
        RequireConnected();
        RequireDocument(FDocState, {vdsCached, vdsOpened, vdsTotal, vdsCompleted}, TDetail::CompoundReceipt);
        SendFiscalData(true, false);
    });
}

void TVantrelFPrt::CancelFiscalDoc(bool BufferOnly)
{
    Command([&] {
        RequireConnected();
        RequireDocument(FDocState, {vdsCached, vdsOpened, vdsTotal, vdsCompleted}, TDetail::CompoundReceipt);
        // A receipt still cached has never reached the device.
        const bool Cached = GetDocStatus() == vdsCached;
        if (!Cached && !BufferOnly) SendFiscalData(false, true);
        FProps.Reset();
        if (Cached) Oper1 = votUnknown;
        if (FDocState.FFiscalCacheOper != votUnknown) {
            FDocState.FFiscalCacheOper = votUnknown;
            DoStatusUpdate();
        }
    });
}

void TVantrelFPrt::CopyFiscalDoc()
{
    Command([&] {
        RequireConnected();
        if (!FDevice.IsV03()) throw EVantUnsupported(TDetail::DocCopy);
        FLink.TransferSimple(CmdCopy, vctProtocol);  // the device refuses it when it has no document
    });
}

void TVantrelFPrt::SendFiscalData(bool CloseDoc, bool CancelDoc)
{
    const bool QuickInfo = FDevice.CapQuickInfoQuering();
    uint8_t Flags = CancelDoc ? FiscalFlagCancel : CloseDoc ? FiscalFlagClose : 0;
    if (QuickInfo) Flags |= FiscalFlagDocInfo;

    // While the device holds the document, the operation is the status
    // word's, which may be one without a letter.
    TDocHeader Header;
    try {
        Header.Oper.FData[0] = uint8_t(ConvertOperType(GetCurrentOper(), FDevice));
    } catch (const EVantInvalidArg&) {
    }
    ByteToHex(Flags, Header.Flags.Chars());
    EncodeNumber(FProps.FDocPropsCount, 0, false, Header.PropsCount.Bytes());

    FResults.FCountersPresent = false;
    // Only a close registers a document, and only its failure is checked
    // against the device's last document.
    // The receipt is of the operation the client opened it with; one that an
    // earlier connection left open is of the status word's, which may be none.
    const TVantOperType Oper = Oper1 != votUnknown ? ReadBackType(FDevice, Oper1) : GetCurrentOper();
    TDocCheck Check{.OperType = Oper, .Recover = CloseDoc};
    bool Registered = false;
    TDocOutcome Outcome;
    TLastDocInfo Info;
    if (CloseDoc) {
        const TLastDocInfo Last = InternalLastDocInfo();
        Check.PrevDocNum = DocNumber(Last);
        if (FUndecidedFiscalDoc) {
            // An earlier close of this receipt may have been registered. When
            // the device's last document has moved on, it is this receipt, or
            // a document of another kind that may have come before or after it.
            if (Check.PrevDocNum != *FUndecidedFiscalDoc) {
                if (!Check.OfItsOperation(Last)) throw EVantForbidden(TDetail::UndecidedReceipt);
                Registered = true;
                Outcome = {true, Last};
            }
            FUndecidedFiscalDoc.reset();
        }
    }

    if (!Registered) {
        const TConstBytes Records = CancelDoc ? TConstBytes{} : PropsBytes(FProps.PropsV03());
        auto ReadAnswer = [&] {
            if (QuickInfo)
                Info = DocInfoResponse(CmdFiscalData, vctProtocol);
            else
                FLink.WaitAndReceiveResponse(CmdFiscalData, {}, vctProtocol);
        };
        try {
            Outcome = CancelDoc ? RegisterDocument(CmdFiscalData, vctProtocol, {RecordBytes(Header)}, ReadAnswer, Check)
                                : RegisterDocument(CmdFiscalData, vctProtocol, {RecordBytes(Header), Records},
                                                   ReadAnswer, Check);
        } catch (...) {
            // The buffer keeps its records: the portion can be sent again.
            if (Check.Undecided) FUndecidedFiscalDoc = Check.PrevDocNum;
            throw;
        }
    }
    if (QuickInfo) FResults.FLastDoc = Outcome.Recovered ? Outcome.LastDoc : Info;

    // The vertical order spans every portion of the receipt.
    FProps.ResetPortion();
    if (CloseDoc || CancelDoc) Oper1 = votUnknown;
    if (FDocState.FFiscalCacheOper != votUnknown) {
        FDocState.FFiscalCacheOper = votUnknown;
        DoStatusUpdate();
    }
}

}  // namespace Vant
