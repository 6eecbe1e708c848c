#include "VantrelFPrt.h"

#include <algorithm>

#include "Codecs.h"
#include "DocumentState.h"
#include "Encoders.h"
#include "TextCoding.h"
#include "VantErrors.h"

// The sales receipt: opened, filled and cancelled in the driver alone; only
// the close talks to the device, with the header and every item in one 'K'.
// A close is never carried out twice: when its answer fails, the device's
// last document tells whether the receipt was registered.

namespace Vant {

namespace {

constexpr uint8_t CmdReceipt = 'K';

bool IsCashOnly(TVantOperType Oper) { return Oper == votCashIn || Oper == votCashOut; }

}  // namespace

void TVantrelFPrt::OpenReceipt(int32_t Oper)
{
    Command([&] {
        RequireConnected();
        RequireNoDocument(FDocState);
        if (FDevice.IsV03()) throw EVantUnsupported(TDetail::StandardReceipt);
        const char Letter = ConvertOperType(Oper, FDevice);  // a refused operation leaves the state closed
        FReceipt = {};
        FReceipt.FRecHeader.Oper.FData[0] = uint8_t(Letter);
        FDocState = {.FDocStatus = vdsReceipt, .FCurrentOper = TVantOperType(Oper)};
        DoStatusUpdate();
    });
}

void TVantrelFPrt::AddReceiptItem(TTextView Desc, TMoney Price, bool ItemIsTare, int32_t Department, int32_t Code,
                                  int32_t Adjustment, int32_t Quantity, int32_t QuantityPrec, int32_t TaxIndex,
                                  TTextView UnitName, int32_t /*Flags: accepted, not used*/)
{
    Command([&] {
        RequireConnected();
        RequireDocument(FDocState, {vdsReceipt}, TDetail::StandardReceipt);
        if (FReceipt.FRecItemsCount >= DocCapacity(FDevice).RecItems) throw EVantDocOverflow();

        // Built apart, so that a refused line leaves the buffer as it was.
        TVantItemData Item;
        if (!IsCashOnly(GetCurrentOper())) EncodeString(Desc, Item.Desc.Bytes(), CodingType(), false);
        const uint16_t ItemFlags = FillPriceData(FDevice, FDocState,
                                                 {.ItemType = vitItem,
                                                  .ItemIsTare = ItemIsTare,
                                                  .Price = Price,
                                                  .Department = Department,
                                                  .Code = Code,
                                                  .Adjustment = Adjustment,
                                                  .Quantity = Quantity,
                                                  .QuantityPrec = QuantityPrec,
                                                  .TaxIndex = TaxIndex,
                                                  .UnitName = UnitName},
                                                 Item.PriceData);
        ByteToHex(uint8_t(ItemFlags), Item.Flags.Chars());
        FReceipt.FRecItems[size_t(FReceipt.FRecItemsCount)] = Item;
        ++FReceipt.FRecItemsCount;
    });
}

void TVantrelFPrt::CancelReceipt()
{
    Command([&] {
        RequireConnected();
        RequireDocument(FDocState, {vdsReceipt}, TDetail::StandardReceipt);
        EndReceipt();  // nothing to send: the device has seen nothing of the receipt
    });
}

void TVantrelFPrt::CloseReceipt(TTextView Account, int32_t PayType, TMoney PayCash, TMoney PayCashless,
                                TTextView /*PayInfo: accepted, not used*/, int32_t CopiesNum, int32_t OperInfo)
{
    Command([&] {
        RequireConnected();
        RequireDocument(FDocState, {vdsReceipt}, TDetail::StandardReceipt);
        if (FReceipt.FRecItemsCount == 0) throw EVantNoDocument();

        // Built apart, so that a refused argument leaves the buffer as it was.
        TVantReceiptHeader Header = FReceipt.FRecHeader;
        RequireAccount(FDevice, Account);
        EncodeString(Account, Header.Account.Bytes(), CodingType(), false);
        Header.PayType.FData[0] =
            uint8_t(FillPayInfo(FDevice, GetCurrentOper(), PayType, PayCash, PayCashless, Header.PayInfo.Bytes()));
        if (CopiesNum < 0 || CopiesNum > 9) throw EVantInvalidArg(VANT_IAE_INVALID_COPIES_NUM);
        EncodeNumber(CopiesNum, 0, false, Header.CopiesNum.Bytes());
        if (FDevice.ChoosesReceiptOperInfo()) {
            if (OperInfo < voiNumber || OperInfo > voiNumberName) throw EVantInvalidArg(VANT_IAE_INVALID_OPER_INFO);
            ByteToHex(uint8_t(OperInfo * 64), Header.Flags.Chars());
        }
        EncodeNumber(FReceipt.FRecItemsCount, 0, false, Header.ItemsCount.Bytes());
        FReceipt.FRecHeader = Header;

        FResults.FCountersPresent = false;
        TDocCheck Check{.OperType = GetCurrentOper()};
        TVantOperType LastType;
        Check.PrevDocNum = InternalDocNumber(LastType);
        if (FReceipt.FUndecidedDocNum) {
            // An earlier close of this receipt may have been registered. When
            // the device's last document has moved on, it is this receipt, or
            // a document of another kind that may have come before or after it.
            if (Check.PrevDocNum != *FReceipt.FUndecidedDocNum) {
                if (LastType != Check.OperType) throw EVantForbidden(TDetail::UndecidedReceipt);
                return EndReceipt();
            }
            FReceipt.FUndecidedDocNum.reset();  // it was not: this close sends the receipt
        }

        try {
            RegisterDocument(
                CmdReceipt, vctProtocol, {RecordBytes(FReceipt.FRecHeader), FReceipt.ItemBytes()},
                [&] { FLink.WaitAndReceiveResponse(CmdReceipt, {}, vctProtocol); }, Check);
        } catch (...) {
            if (Check.Undecided) FReceipt.FUndecidedDocNum = Check.PrevDocNum;
            throw;
        }
        EndReceipt();
    });
}

void TVantrelFPrt::EndReceipt()
{
    FReceipt = {};
    FDocState = {.FDocStatus = vdsClosed};
    DoStatusUpdate();
}

}  // namespace Vant
