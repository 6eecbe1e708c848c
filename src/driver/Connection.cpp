#include "VantrelFPrt.h"

#include "Codecs.h"
#include "Identification.h"
#include "TextCoding.h"
#include "VantErrors.h"

// Opening, closing and testing the connection, and identifying the device.

namespace Vant {

namespace {

// The identification answer 'E', its separators checked.
void ReadIdentification(TLink& Link, TCoreFirmwareData& Data)
{
    Link.TransferIn('E', vctInternal, RecordBytes(Data));
    CheckRecordSeparators(Data);
}

}  // namespace

void TVantrelFPrt::DecodeFirmwareTexts(const TCoreFirmwareData& Data)
{
    const TVantCodingType Coding = FDevice.FCodingType;
    FFirmware.FSerialNumber = DecodeString(Data.SerialNum.Chars(), Coding, FSpecialDecoding);
    FFirmware.FModelName = DecodeString(Data.ModelName.Chars(), Coding, FSpecialDecoding);
    FFirmware.FManufacturer = DecodeString(Data.Manufacturer.Chars(), Coding, FSpecialDecoding);
    FFirmware.FFirmwareVersion = DecodeString(Data.FirmwareVersion.Chars(), Coding, FSpecialDecoding);
}

void TVantrelFPrt::StartConnection()
{
    FLink.OpenPort(FPortNum, FBaudRate);
    try {
        FDevice.FMultiPassword = false;
        ChangeConnState(vcsIdle);
        // The request carries the password in the coding known so far: the
        // general one after construction or a close.
        TCoreFirmwareData& Data = FFirmware.FirmData;
        ReadIdentification(FLink, Data);
        // The table is matched on the device's own bytes, before decoding.
        const auto Device =
            IdentifyDevice(FieldString(Data.ModelName.Chars()), FieldString(Data.FirmwareVersion.Chars()));
        if (!Device) throw EVantUnknownDevice();
        FDevice = *Device;
        DecodeFirmwareTexts(Data);
    } catch (...) {
        ChangeConnState(vcsNone);
        FLink.ClosePort(true);
        throw;
    }
}

void TVantrelFPrt::QueryFirmwareInfo()
{
    Command([&] {
        RequireConnected();
        // Only the texts are read again: what the device is was settled when
        // it was identified, whatever this answer's model name says.
        TCoreFirmwareData Data;
        ReadIdentification(FLink, Data);
        DecodeFirmwareTexts(Data);
    });
}

void TVantrelFPrt::Open()
{
    Command([&] {
        if (GetConnected()) throw EVantConnOpened();  // the open connection is left as it is
        try {
            FActive = true;
            if (Designing() || Loading()) return;  // Loaded connects once loading is over
            StartConnection();
            // The identification answer was decoded while the generation was
            // still unknown; its status is decoded again now that it is known.
            UpdateStatus(FStatus.FEcrCoreStatus, FStatus.FDevCoreStatus);
            if (GetDocStatus() == vdsUnknown) {
                FDocState.FDocStatus = vdsClosed;
                DoStatusUpdate();
            }
        } catch (...) {
            HandleError();
            Close(true);  // its own bracket keeps the error that made the opening fail
            throw;
        }
    });
}

void TVantrelFPrt::Close(bool ForceAbort)
{
    Command([&] {
        FLink.ClosePort(ForceAbort);  // nothing is sent, whatever the device holds open
        FActive = false;
        ChangeConnState(vcsNone);
        // Everything learnt from the device goes; the settings, the device's
        // texts and its raw identification answer stay.
        FDevice = {};
        FStatus = {};
        FDocState = {};
        FReceipt = {};
        FProps.Reset();
        FUndecidedZReport.reset();
        Oper1 = votUnknown;
        FUndecidedFiscalDoc.reset();
        FUndecidedCustomDoc.reset();
        FResults = {};
        DoStatusUpdate();
    });
}

void TVantrelFPrt::OpenEx() { Open(); }

void TVantrelFPrt::CloseEx(bool ForceAbort) { Close(ForceAbort); }

void TVantrelFPrt::TestConnection()
{
    Command([&] {
        try {
            if (GetConnected()) {
                QueryFirmwareInfo();
            } else {
                StartConnection();  // the identification stays after the port is closed again
                FLink.ClosePort(true);
                ChangeConnState(vcsNone);
            }
        } catch (const EVantEcrError&) {
            // The device answered, so the test succeeds; its error stays the
            // last error for the caller to read.
            HandleError();
        }
    });
}

void TVantrelFPrt::SetActive(bool Value)
{
    if (Value && !FActive)
        Open();
    else if (!Value && FActive)
        Close(false);
    else
        ClearError();
}

void TVantrelFPrt::Loaded()
{
    TComponent::Loaded();
    if (FActive) Open();
}

}  // namespace Vant
