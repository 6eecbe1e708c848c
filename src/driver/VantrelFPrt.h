#pragma once
// TVantrelFPrt: one driver object drives one fiscal device on one serial
// port. It is a front: its state lives in the small parts that own it (the
// link, the identified device, the status, the documents, the results and the
// last error), and every public operation runs in the command bracket, which
// records the outcome as the last error and lets an abort wait for the end.

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <type_traits>

#include "Component.h"
#include "CustomDocRecords.h"
#include "DateTime.h"
#include "Device.h"
#include "DocState.h"
#include "EKLZRecords.h"
#include "FirmwareData.h"
#include "LastDocument.h"
#include "Link.h"
#include "LinkHost.h"
#include "MessageTable.h"
#include "Platform.h"
#include "PropertyBuffer.h"
#include "QueryRecords.h"
#include "ReceiptBuffer.h"
#include "Settings.h"
#include "Status.h"
#include "Text.h"
#include "Types.h"

namespace Vant {

class TVantrelFPrt;

using TNotifyEvent = std::function<void(TVantrelFPrt& Sender)>;
using TVantDataEvent = std::function<void(TVantrelFPrt& Sender, const void* Data, int32_t DataSize)>;

// The built-in link password of a new driver object, as devices leave the factory.
inline constexpr char16_t DefaultLinkPassword[] = u"8536";

struct TLastError {
    int32_t FErrCode = 0;
    int32_t FErrCodeEx = 0;
    TText FErrMessage;
};

// What the device said of itself: the raw identification answer and its
// four texts. Closing the connection keeps them.
struct TFirmwareInfo {
    TCoreFirmwareData FirmData;
    TText FSerialNumber;
    TText FModelName;
    TText FManufacturer;
    TText FFirmwareVersion;
};

// Values read back from the device by reports and queries.
struct TResults {
    TDateTime FEcrDateTime = 0;     // the device clock of the last clock query
    TDateTime FReportDateTime = 0;  // the date of the last fiscal-memory report
    TDateTime FDayDateTime = 0;     // the opening of the shift
    TLastDocInfo FLastDoc;          // the last document, as a query or a quick-info answer told it
    bool FCountersPresent = false;  // the counter block cache is valid; every printing command clears it
    TMoney FSaleSum;                // the sales total of the last report
    TMoney FBuyingSum;              // its buying total
    // The four header lines, as the device last took or told them.
    TText FHeaderLine1, FHeaderLine2, FHeaderLine3, FHeaderLine4;
    // The registration and range of the last fiscal-memory report.
    TText FRegNumber, FTaxPayerNumber;
    TDateTime FStartDate = 0, FEndDate = 0;
    int32_t FStartNumber = 0, FEndNumber = 0;
    int32_t FLastFiscalReport = 0;
    // What the device queries read.
    TText FTaxName;                       // the last tax read
    TDateTime FTaxDate = 0;               // the day from which it applies
    int32_t FCounterCount = 0;            // the count of the last counter read
    TVantCountersValues FCountersValues;  // the counter block, while FCountersPresent
    int32_t FRewritesRemain = -1;         // -1 until the resources are read
    int32_t FDaysRemain = -1;
    int32_t FLastDayClosing = 0;
    int32_t FEKLZRest = 0;  // 0 on a device without EKLZ
    TEKLZState FEKLZ;       // the EKLZ as the last EKLZQueryStatus read it
};

// A command that registers a document, when it did not raise.
struct TDocOutcome {
    bool Recovered = false;  // its answer failed, but the device's last document shows it done
    TLastDocInfo LastDoc;    // that last document, when Recovered
};

class TVantrelFPrt : public TComponent, protected ILinkHost {
public:
    TVantrelFPrt(TComponent* AOwner, IPlatform& APlatform);
    ~TVantrelFPrt() override;

    // Component version.
    static constexpr int32_t FVersionNumber = 0x107;
    static constexpr int32_t FBuildNumber = 101;
    TText Version() const;
    void SetVersion(TTextView) {}  // the version is the library's own: writes change nothing
    int32_t VersionNumber() const { return FVersionNumber; }
    int32_t BuildNumber() const { return FBuildNumber; }

    // The connection.
    virtual void TestConnection();
    virtual void Open();
    virtual void Close(bool ForceAbort);
    virtual void OpenEx();
    virtual void CloseEx(bool ForceAbort);
    void QueryFirmwareInfo();

    // Published settings; each setter is a command.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    int32_t PortNum() const { return FPortNum; }
    void SetPortNum(int32_t Value);
    int32_t BaudRate() const { return FBaudRate; }
    void SetBaudRate(int32_t Value);
    const TText& Password() const { return FPassword; }
    void SetPassword(TTextView Value);
    int32_t InternalTimeout() const { return FInternalTimeout; }
    void SetInternalTimeout(int32_t Value);
    int32_t ExternalTimeout() const { return FExternalTimeout; }
    void SetExternalTimeout(int32_t Value);
    bool RetryOperation() const { return FLink.Exchange().FRetryOperation; }
    void SetRetryOperation(bool Value);
    bool CancelException() const { return FCancelException; }
    void SetCancelException(bool Value) { FCancelException = Value; }
    bool SpecialDecoding() const { return FSpecialDecoding; }
    void SetSpecialDecoding(bool Value) { FSpecialDecoding = Value; }
    TVantCodingType CodingType() const { return FDevice.FCodingType; }
    bool MultiPassword() const { return FDevice.FMultiPassword; }

    // The published settings as a settings stream, and back (Settings.h).
    TSettings WriteSettings() const;
    void ReadSettings(std::string_view Stream);
    // The published settings as they stand, and put back as they were kept,
    // for a host whose own loading fails after the driver's succeeded.
    TSettingValues KeepSettings() const;
    void PutBackSettings(const TSettingValues& Values);

    // Events.
    TVantDataEvent OnDataSend, OnDataReceive;
    TNotifyEvent OnNoResponse, OnPrinterError, OnDisplayError, OnStatusUpdate, OnConnStateUpdate;

    // Link and identity.
    TVantConnState ConnState() const { return FConnState; }
    bool GetConnected() const;
    TVantEcrModel EcrModel() const { return FDevice.FEcrModel; }
    int32_t EcrVersion() const { return FDevice.FEcrVersion; }
    int32_t EcrSubVersion() const { return FDevice.FEcrSubVersion; }
    int32_t Generation() const { return FDevice.FGeneration; }
    bool EKLZSupported() const { return FDevice.FEKLZSupported; }
    const TText& SerialNumber() const { return FFirmware.FSerialNumber; }
    const TText& ModelName() const { return FFirmware.FModelName; }
    const TText& Manufacturer() const { return FFirmware.FManufacturer; }
    const TText& FirmwareVersion() const { return FFirmware.FFirmwareVersion; }

    // Decoded status.
    TVantProtocol Protocol() const { return FStatus.FProtocol; }
    uint32_t EcrStatus() const { return FStatus.FEcrStatus; }
    uint32_t EcrStatusMask() const { return FStatus.FEcrStatusMask; }
    uint32_t DevStatus() const { return FStatus.FDevStatus; }
    uint32_t DevStatusMask() const { return FStatus.FDevStatusMask; }
    int32_t CheckEcrStatus(int32_t Flag) const { return Vant::CheckEcrStatus(FStatus, Flag); }
    int32_t CheckDevStatus(int32_t Flag) const { return Vant::CheckDevStatus(FStatus, Flag); }

    // Document state, through the compound-receipt cache.
    TVantDocStatus GetDocStatus() const { return FDocState.GetDocStatus(); }
    TVantOperType GetCurrentOper() const { return FDocState.GetCurrentOper(); }

    // The sales receipt of generations 1, 2, 6 and 8: collected in the driver,
    // sent by the close.
    void OpenReceipt(int32_t Oper);
    void AddReceiptItem(TTextView Desc, TMoney Price, bool ItemIsTare, int32_t Department, int32_t Code,
                        int32_t Adjustment, int32_t Quantity, int32_t QuantityPrec, int32_t TaxIndex,
                        TTextView UnitName, int32_t Flags);
    void CancelReceipt();
    void CloseReceipt(TTextView Account, int32_t PayType, TMoney PayCash, TMoney PayCashless, TTextView PayInfo,
                      int32_t CopiesNum, int32_t OperInfo);

    // The compound receipt of the V03 group: opened in the driver with its
    // operation, its properties sent in portions that the device prints while
    // the document stays open, or all at once with the close. BufferOnly drops
    // the driver's properties and leaves the device's document open.
    void OpenFiscalDoc(int32_t Oper);
    void PrintFiscalDocBuffer();
    void CloseFiscalDoc();
    void CancelFiscalDoc(bool BufferOnly);
    // A copy of the device's last document, on the V03 group.
    void CopyFiscalDoc();

    // The custom document and the document on a programmable form
    // (UseForm) of generations 1, 2, 6 and 8: opened in the driver for an
    // operation, filled with the positioned properties below, and sent whole
    // by the close, which lays out the original and its copies on the sheet:
    // HCopiesNum across and VCopiesNum down (0..9 each), the offsets 0..99,
    // Flags TxVantDocFlags, and FiscalCopy the index of the impression that
    // carries the fiscal sign. PayType counts only when the document has no
    // payment property.
    void OpenCustomDoc(bool UseForm, int32_t Oper);
    void CancelCustomDoc();
    void CloseCustomDoc(int32_t PayType, int32_t Flags, int32_t HCopiesNum, int32_t VCopiesNum, int32_t VOrigOffset,
                        int32_t HCopyOffset, int32_t VCopyOffset, int32_t FiscalCopy);

    // The positioned properties of the document being built: a custom or
    // form document, or a compound receipt. Each checks its arguments and
    // appends one record; nothing is sent. Flags are TxVantPropFlags; a
    // money line prints up to RightOffset on generations 6 and 8.
    void AddItem(int32_t ItemType, TMoney Price, bool ItemIsTare, int32_t Department, int32_t Code, int32_t Adjustment,
                 int32_t Quantity, int32_t QuantityPrec, int32_t TaxIndex, TTextView UnitName, int32_t Flags,
                 int32_t HOffset, int32_t VOffset, int32_t RightOffset);
    void AddTotal(int32_t Flags, int32_t HOffset, int32_t VOffset, int32_t RightOffset);
    void AddPay(int32_t PayType, TMoney PayCash, TMoney PayCashless, TTextView PayInfo, int32_t Flags, int32_t HOffset,
                int32_t VOffset, int32_t RightOffset);
    void AddChange(int32_t Flags, int32_t HOffset, int32_t VOffset, int32_t RightOffset);
    void AddTaxSum(int32_t TaxIndex, int32_t Flags, int32_t HOffset, int32_t VOffset, int32_t RightOffset);
    // Value in hundredths of a percent; negative for a discount.
    void AddDocPercentAdj(int32_t Value, int32_t TaxIndex, int32_t Flags, int32_t HOffset, int32_t VOffset,
                          int32_t RightOffset);
    // Zero or less is a discount of that magnitude.
    void AddDocAmountAdj(TMoney Value, int32_t TaxIndex, int32_t Flags, int32_t HOffset, int32_t VOffset,
                         int32_t RightOffset);
    void AddSerialNumber(int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddHeaderLine(int32_t LineNum, int32_t Flags, int32_t HOffset, int32_t VOffset);  // LineNum 1..4
    void AddDateTime(int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddOperInfo(int32_t OperInfo, int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddDocNumber(int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddReceiptNumber(int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddAccount(TTextView Account, int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddTaxPayerNumber(int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddFiscalSign(int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddEKLZData(int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddRegNumber(int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddGraphicHeader(int32_t Flags, int32_t HOffset, int32_t VOffset);  // always at the left edge
    // Five 32-bit bar patterns, printed in turn.
    void AddBarcode(int32_t Mask1, int32_t Mask2, int32_t Mask3, int32_t Mask4, int32_t Mask5, bool DoubleDensity,
                    int32_t Flags, int32_t HOffset, int32_t VOffset);
    void AddCustom(TTextView Text, int32_t Flags, int32_t HOffset, int32_t VOffset);

    // The last document the device registered.
    void RepeatOperation();
    int32_t LastDocOper() const { return FResults.FLastDoc.FLastDocOper; }
    int32_t LastDocNumber() const { return FResults.FLastDoc.FLastDocNumber; }
    int32_t LastRecNumber() const { return FResults.FLastDoc.FLastRecNumber; }
    int32_t LastRepNumber() const { return FResults.FLastDoc.FLastRepNumber; }
    TVantOperType LastDocType() const { return FResults.FLastDoc.FLastDocType; }
    TMoney LastDocSum() const { return FResults.FLastDoc.FLastDocSum; }
    TMoney LastBuyingSum() const { return FResults.FLastDoc.FLastBuyingSum; }
    TDateTime LastDocDate() const { return FResults.FLastDoc.FLastDocDateTime; }

    // The day and its reports. A report returns its number; Flags are
    // TxVantReportFlags.
    void OpenDay(int32_t OperNum, TTextView OperName, bool FullJournal, int32_t AProtocol);
    int32_t XReport(int32_t Flags);
    int32_t ZReport(int32_t Flags);
    int32_t XReportByDep(int32_t DepartNum, int32_t Flags);
    int32_t XReportByOper(int32_t OperNum, int32_t Flags);
    int32_t PrintEKL(int32_t Flags);
    void ReprintDocument();
    TMoney SaleSum() const { return FResults.FSaleSum; }
    TMoney BuyingSum() const { return FResults.FBuyingSum; }

    // The device's own tables and its clock. Each is one request the device
    // answers without data.
    void SynchronizeEcrDateTime();  // the device clock to the computer's
    // Index 0..9, TaxRate in hundredths of a percent; the rate applies from today.
    void SetTax(int32_t Index, TTextView TaxName, int32_t TaxRate);
    void SetSerialNumber(TTextView Value);  // at most seven decimal digits
    void SetHeader(TTextView Line1, TTextView Line2, TTextView Line3, TTextView Line4);
    void SetDepartName(int32_t DepartNum, TTextView Value);
    void SetTitle(int32_t TitleNum, TTextView Value);
    // Only on a device that keeps one password per operator (MultiPassword).
    void SetOperPassword(int32_t OperNum, TTextView OperName, TTextView OperPassword);
    const TText& HeaderLine1() const { return FResults.FHeaderLine1; }
    const TText& HeaderLine2() const { return FResults.FHeaderLine2; }
    const TText& HeaderLine3() const { return FResults.FHeaderLine3; }
    const TText& HeaderLine4() const { return FResults.FHeaderLine4; }

    // The fiscal memory, with the tax inspector's password. A report returns
    // its number, the re-registration its own.
    int32_t FiscalReportByNum(TTextView InspPswd, bool PrintFull, int32_t AStartNum, int32_t AEndNum);
    int32_t FiscalReportByDate(TTextView InspPswd, bool PrintFull, TDateTime AStartDate, TDateTime AEndDate);
    int32_t FiscalReportAll(TTextView InspPswd);
    int32_t FiscalRewrite(TTextView InspPswd, TTextView RegNum, TTextView TaxPayerNum, TTextView NewInspPswd);
    const TText& RegNumber() const { return FResults.FRegNumber; }
    const TText& TaxPayerNumber() const { return FResults.FTaxPayerNumber; }
    TDateTime ReportDate() const { return FResults.FReportDateTime; }
    TDateTime StartDate() const { return FResults.FStartDate; }
    TDateTime EndDate() const { return FResults.FEndDate; }
    int32_t StartNumber() const { return FResults.FStartNumber; }
    int32_t EndNumber() const { return FResults.FEndNumber; }
    int32_t LastFiscalReport() const { return FResults.FLastFiscalReport; }

    // Device queries: each reads without changing the device. The texts of
    // the programmable parameters exist from generation 3 on.
    int32_t QueryTax(int32_t Index);  // the rate in hundredths of a percent
    TMoney QueryCounter(int32_t Index, bool NoRequest);
    void QueryResourceInfo(bool PrintInfo);
    void QueryLastDocInfo();
    TText QuerySerialNumber();
    TText QueryTaxPayerNumber();
    TText QueryRegNumber();
    TText QueryHeaderLine(int32_t LineNum);
    TText QueryDepartName(int32_t DepartNum);
    TText QueryTitle(int32_t TitleNum);
    TDateTime QueryEcrDateTime();
    const TText& TaxName() const { return FResults.FTaxName; }
    TDateTime TaxDate() const { return FResults.FTaxDate; }
    int32_t CounterCount() const { return FResults.FCounterCount; }
    int32_t RewritesRemain() const { return FResults.FRewritesRemain; }
    int32_t DaysRemain() const { return FResults.FDaysRemain; }
    int32_t LastDayClosing() const { return FResults.FLastDayClosing; }
    int32_t EKLZRest() const { return FResults.FEKLZRest; }
    TDateTime DayDate() const { return FResults.FDayDateTime; }

    // The programmable settings, by code (TxVantParamCode) or by name. Each
    // reads or writes the device at once, from generation 3 and on 8.
    bool QueryParameterBool(int32_t ParamCode);
    int32_t QueryParameterInt(int32_t ParamCode);
    void SetParameterBool(int32_t ParamCode, bool ParamValue);
    void SetParameterInt(int32_t ParamCode, int32_t ParamValue);
    int32_t QueryPrinterTimeout();
    int32_t QueryDisplayTimeout();
    int32_t QueryPrinterContrast();
    int32_t QueryLeading();
    bool QueryHeaderAlignment();
    int32_t QueryOperNumber();             // the registered operator
    TText QueryOperName(int32_t OperNum);  // 0..99
    bool QueryAutocut();
    bool QueryEconomicMode();
    bool QueryPaperJournal();
    bool QueryFullJournal();
    void SetPrinterTimeout(int32_t Timeout);  // 0..900, as SetDisplayTimeout
    void SetDisplayTimeout(int32_t Timeout);
    void SetPrinterContrast(int32_t Contrast);  // 0..7
    void SetLeading(int32_t Leading);           // 0..255
    void SetCutterDisabled(bool Disabled);
    void SetNarrowPaper(bool Narrow);
    void SetHeaderAlignment(bool Aligned);
    void SetAutocut(bool Autocut);
    void SetEconomicMode(bool EconomicMode);
    void SetPaperJournal(bool PaperJournal);
    void SetFullJournal(bool FullJournal);
    TVantEKLState QueryEKLState();  // on a device with an electronic control tape
    // The device's link protocol (TVantProtocol), and with it the printer
    // timeout; the driver's Protocol follows the device's answers.
    void SetProtocol(int32_t Protocol);
    void SetParameters(int32_t Protocol, int32_t PrnTimeout);

    // The electronic control tape (EKLZ), on a device that has one. Each
    // report prints from its archive; shift numbers are 1..9999.
    void EKLZActivate();
    void EKLZCloseArchive();
    void EKLZActivationReport();
    void EKLZDayReport(int32_t DayNumber);
    void EKLZReportByNum(bool IsFull, int32_t AStartNum, int32_t AEndNum);
    void EKLZReportByDate(bool IsFull, TDateTime AStartDate, TDateTime AEndDate);  // the times of day are dropped
    void EKLZDocByNum(int32_t Number);  // by its cryptographic check code's number, 0..99999999
    void EKLZControlByNum(int32_t DayNumber);
    void EKLZQueryStatus();
    bool EKLZActivated() const { return FResults.FEKLZ.FEKLZActivated; }
    TVantOperType EKLZOper() const { return FResults.FEKLZ.FEKLZOper; }
    bool EKLZArchiving() const { return FResults.FEKLZ.FEKLZArchiving; }
    bool EKLZReporting() const { return FResults.FEKLZ.FEKLZReporting; }
    bool EKLZDayOpened() const { return FResults.FEKLZ.FEKLZDayOpened; }
    bool EKLZFatalError() const { return FResults.FEKLZ.FEKLZFatalError; }
    bool EKLZAttention() const { return FResults.FEKLZ.FEKLZAttention; }

    // Hours and minutes of the stored date-times.
    int32_t GetEcrHour() const;
    int32_t GetEcrMin() const;
    int32_t GetReportHour() const;
    int32_t GetReportMin() const;
    int32_t GetDayHour() const;
    int32_t GetDayMin() const;
    int32_t GetLastDocHour() const;
    int32_t GetLastDocMin() const;

    // What surrounds the fiscal documents. A long text goes in several
    // calls: the first opens the non-fiscal document or the display output,
    // the last closes it, those between do neither.
    void PrintNonFiscal(TTextView Data, bool OpenDoc, bool CloseDoc);
    void ShowDisplay(TTextView Data, bool OpenMode, bool CloseMode);
    // The customer display's speed; the link keeps its own.
    void SetDisplayBaudRate(int32_t BaudRate);
    void FeedAndCut(int32_t LineCount, bool CutAfterFeed);  // a negative count feeds backwards
    void ExternalPulse(int32_t Channel, int32_t TimeOn, int32_t TimeOff, int32_t Count);
    // Also from an OnPrinterError or OnDisplayError handler, while the
    // command that raised it waits.
    void QueryDevExStatus();
    void PrintHeader();  // the next receipt's header, printed ahead

    // Raster images, Width bytes across (1..70) by Height rows (1..120),
    // passed as two hexadecimal digits a byte. The graphic header prints at
    // the top of documents; a stored image waits in its numbered slot.
    void EnableGraphicHeader(int32_t Width, int32_t Height, TTextView Data);
    void DisableGraphicHeader();
    void WriteGraphic(int32_t Number, int32_t Width, int32_t Height, TTextView Data);
    void PrintGraphic(int32_t Width, int32_t Height, TTextView Data);

    // The last error.
    int32_t ErrCode() const { return FLastError.FErrCode; }
    int32_t ErrCodeEx() const { return FLastError.FErrCodeEx; }
    const TText& ErrMessage() const { return FLastError.FErrMessage; }

    // Notifications; the proxies of the COM objects override them.
    virtual void DoDataSend(TConstBytes Data) override;
    virtual void DoDataReceive(TConstBytes Data) override;
    virtual void DoNoResponse() override;
    virtual void DoPrinterError() override;
    virtual void DoDisplayError() override;
    // A subclass that hears the bytes sent in its DoDataSend says so here too.
    virtual bool HearsDataSend() const override;
    virtual void DoStatusUpdate();
    virtual void DoConnStateUpdate();

    // Cuts the running request short from another thread: the command ends
    // with EVantRequestAborted, and the call returns once it has ended. From
    // a notification handler of the running command it only marks the
    // request aborted. With no port open it does nothing.
    virtual void AbortRequest();

protected:
    void ChangeConnState(TVantConnState Value) override;
    void Loaded() override;

    // Opens the port and identifies the device; on failure the port is closed.
    void StartConnection();
    void DecodeFirmwareTexts(const TCoreFirmwareData& Data);

    // The first check of every operation that talks to the device.
    void RequireConnected() const;
    // The first checks of a property adder: a connection, and an open
    // document that takes properties (any but a sales receipt).
    void RequirePropertyDocument() const;

    // The adder of a once-only document property that carries no data.
    void AddOnceOnly(uint8_t PropType, TDetail DupDetail, int32_t Flags, int32_t HOffset, int32_t VOffset);

    // The command bracket. Brackets nest when a handler runs a command inside
    // a running one: only the outermost takes the lock, resets and signals the
    // finish event and clears or raises the cancellation.
    void StartCmd();
    void SetError(int32_t AErrCode, int32_t AErrCodeEx, TTextView AErrMessage);
    void ClearError();
    void HandleError();  // only while an exception is being handled
    void FinishCmd();

    // StartCmd, the work, HandleError on an exception, FinishCmd: written once.
    template <typename TWork>
    auto Command(TWork&& Work) -> decltype(Work());

    // The last-document record. None of these opens a bracket: they run in
    // that of their caller.
    // The answer of Cmd, whose request has just been sent.
    TLastDocInfo DocInfoResponse(uint8_t Cmd, TVantCmdType CmdType);
    // A whole exchange whose answer is the record.
    TLastDocInfo DocInfoCommand(uint8_t Cmd, TVantCmdType CmdType, TConstBytes OutData = {});
    // Command 'J'.
    TLastDocInfo InternalLastDocInfo();
    // The number of the device's last document, 0 when it has none.
    int32_t InternalDocNumber(TVantOperType& ADocType);

    // The lost-answer recovery around a command that registers a document:
    // the request of Cmd is written in Pieces, ReadAnswer reads its answer.
    // When the answer says "interrupted", or fails in any way once the whole
    // frame has been written (lost, damaged, cut short), the outcome is not
    // known: 'J' is read again and decides by Check. The command's error goes
    // on when the document is not there, and the error of 'J' when it cannot
    // be read (Check.Undecided is then set). A refusal by the device, or a
    // failure before the frame was complete, is final.
    TDocOutcome RegisterDocument(uint8_t Cmd, TVantCmdType CmdType, std::span<const TConstBytes> Pieces,
                                 const std::function<void()>& ReadAnswer, TDocCheck& Check);
    TDocOutcome RegisterDocument(uint8_t Cmd, TVantCmdType CmdType, std::initializer_list<TConstBytes> Pieces,
                                 const std::function<void()>& ReadAnswer, TDocCheck& Check)
    {
        return RegisterDocument(Cmd, CmdType, std::span(Pieces.begin(), Pieces.size()), ReadAnswer, Check);
    }

    // The receipt is over: closed, or cancelled.
    void EndReceipt();
    // The custom or form document is over: closed, or cancelled.
    void EndCustomDoc();

    // One 'S' of the compound receipt with the buffered properties: a
    // portion, the close, or (with the header alone) the cancel. In the
    // bracket of its caller, which has made the document checks.
    void SendFiscalData(bool CloseDoc, bool CancelDoc);

    // The clock and tax records, without a bracket or a connection test of
    // their own: they run in that of SynchronizeEcrDateTime and SetTax.
    void SetEcrDateTime(TDateTime ADateTime);
    void SetTaxDate(int32_t Index, TTextView TaxName, int32_t TaxRate, TDateTime ADate);

    // The fiscal-memory commands, in the bracket of their caller: 'B' with
    // its report type and range fields, 'A' with the date of the new
    // registration.
    int32_t FiscalReport(TTextView InspPswd, char RepType, const TField<8>& RepStart, const TField<8>& RepEnd);
    int32_t FiscalRewriteDate(TTextView InspPswd, TTextView RegNum, TTextView TaxPayerNum, TTextView NewInspPswd,
                              TDateTime ADate);

    // The programmable parameters, in the bracket of their caller, which has
    // tested the connection. A read is by parameter number (0..999) and
    // returns the value's characters; a write is by write index, of a value
    // 0..999, and refused on generations 1, 2 and 6.
    TField<40> InternalQueryParameter(int32_t Index);
    TText InternalQueryParameterStr(int32_t Index);
    int32_t InternalQueryParameterInt(int32_t Index);
    void InternalSetParameter(uint16_t Index, int32_t Value);

    // Text as raw bytes under command Cmd ('6' or '^'), in the bracket of its
    // caller: OpenDev opens the device's text mode first, CloseDev ends it
    // with ESC ESC and reads the device's answer.
    void SendDevData(uint8_t Cmd, TTextView Data, bool OpenDev, bool CloseDev);
    // The answer of '\' for the extended status, asked for with the enquiry
    // byte while another command waits for the user.
    void ExStatusEnquiryExchange(TBytes Answer);

    // The report commands: '5' of generations 1, 2, 6 and 8, '_' of the V03
    // group with its wire flags and an operator or department number,
    // negative for none. Each returns the report's number.
    int32_t PrintReport(bool AZReport, bool ShortReport);
    int32_t PrintReportV03(char RepType, uint8_t Flags, int32_t OperDepNum);
    // A report whose answer is its own record, AnswerSize bytes of it.
    int32_t ReportWithRecord(bool AZReport, uint8_t Cmd, TConstBytes Request, size_t AnswerSize);
    // One report through the lost-answer recovery, where the device allows it.
    TDocOutcome RegisterReport(bool AZReport, uint8_t Cmd, TConstBytes Request,
                               const std::function<void()>& ReadAnswer);
    // A report whose answer failed and that the last document shows done.
    int32_t RecoveredReport(const TLastDocInfo& LastDoc);

    // Command '3' with a raster, in the bracket of its caller, which has
    // made every device check: the size, the header and the digits.
    void SendRaster(uint8_t Flags, int32_t Width, int32_t Height, TTextView Data);

    // ILinkHost
    void UpdateStatus(uint16_t EcrCoreStatus, uint8_t DevCoreStatus) override;
    void UpdateDevCoreStatus(uint8_t DevCoreStatus) override;
    TTextView LinkPassword() const override { return FPassword; }
    TVantCodingType LinkCodingType() const override { return FDevice.FCodingType; }
    TVantProtocol LinkProtocol() const override { return FStatus.FProtocol; }
    int32_t LinkGeneration() const override { return FDevice.FGeneration; }
    int32_t LinkInternalTimeout() const override { return FInternalTimeout; }
    int32_t LinkExternalTimeout() const override { return FExternalTimeout; }

    IPlatform& FPlatform;

    // Link and identity.
    TVantConnState FConnState = vcsNone;
    TLink FLink;  // the open port and the flags of the running exchange
    TEcrDevice FDevice;
    TFirmwareInfo FFirmware;
    TDeviceStatus FStatus;
    TDocState FDocState;
    TReceiptBuffer FReceipt;
    // The properties of a custom document or compound receipt; a new object
    // starts with it empty and nothing placed.
    TPropertyBuffer FProps;
    // The header of the open custom or form document: its operation from the
    // opening, the rest written by each close.
    TVantCustomDocHeader FCustomDocHeader;
    // The device's last document before a custom document's close whose
    // outcome could not be told; the next close decides from it first.
    std::optional<int32_t> FUndecidedCustomDoc;
    // The device's last document before a Z report whose outcome could not be
    // told; the next Z report decides from the last document first.
    std::optional<int32_t> FUndecidedZReport;
    // The operation the client opened the compound receipt of this
    // connection with, while the receipt is cached or open on the device;
    // votUnknown once it has ended, after a close of the connection, and
    // while the receipt open on the device is one an earlier connection left.
    TVantOperType Oper1 = votUnknown;
    // The device's last document before a compound receipt's close whose
    // outcome could not be told; the next close decides from it first.
    std::optional<int32_t> FUndecidedFiscalDoc;
    bool FNoDevStatusEvent = false;
    TResults FResults;

    // Settings; SettingFields names them all, for KeepSettings.
    template <class Self>
    static auto SettingFields(Self& Driver);
    bool FActive = false;
    int32_t FPortNum = 1;
    int32_t FBaudRate = 9600;
    TText FPassword = DefaultLinkPassword;
    int32_t FInternalTimeout = 1000;
    int32_t FExternalTimeout = 30000;
    bool FCancelException = false;
    bool FSpecialDecoding = false;

    // Request synchronisation.
    std::unique_ptr<ICriticalSection> FRequestCS;
    std::unique_ptr<IManualResetEvent> FCmdFinishEvent;  // signalled while no command runs
    // Brackets open on the command's thread, and that thread; an abort on
    // another thread reads them.
    std::atomic<int32_t> FCmdDepth{0};
    std::atomic<std::thread::id> FCmdThread{};

    TLastError FLastError;
    TLastError FOuterError;  // what the outermost command has recorded of itself

private:
    // Runs a client's handler; a handler that closed the connection ends the
    // command that raised the notification.
    void Notify(const TVantDataEvent& Handler, TConstBytes Data);
    void Notify(const TNotifyEvent& Handler);
    void RecordError(int32_t AErrCode, int32_t AErrCodeEx, TTextView AErrMessage);
    bool InNestedCommand() const;
};

template <typename TWork>
auto TVantrelFPrt::Command(TWork&& Work) -> decltype(Work())
{
    StartCmd();
    auto Guarded = [&]() -> decltype(Work()) {
        try {
            return Work();
        } catch (...) {
            HandleError();
            FinishCmd();
            throw;
        }
    };
    // FinishCmd runs outside the guard: the cancellation it may raise is
    // already the last error and must not be handled twice.
    if constexpr (std::is_void_v<decltype(Work())>) {
        Guarded();
        FinishCmd();
    } else {
        auto Result = Guarded();
        FinishCmd();
        return Result;
    }
}

}  // namespace Vant
