#pragma once
// What identification learnt about the connected device. Every rule that
// differs by device asks this record, by a named test, never by numbers
// spelled out at the place of use.

#include <cstdint>

#include "Types.h"

namespace Vant {

struct TEcrDevice {
    TVantEcrModel FEcrModel = vemUnknown;
    int32_t FEcrVersion = 0;     // major * 256 + minor
    int32_t FEcrSubVersion = 0;  // major * 256 + minor
    TVantCodingType FCodingType = vctGeneral;
    int32_t FGeneration = 0;  // 0 while nothing is identified, else 1, 2, 3, 6, 7, 8 or 9
    bool FEKLZSupported = false;
    bool FMultiPassword = false;

    bool Identified() const { return FGeneration != 0; }
    // Generations 3, 7 and 9 share the newer record layouts.
    bool IsV03() const { return FGeneration == 3 || FGeneration == 7 || FGeneration == 9; }
    // This model, at this version and sub-version or later.
    bool CheckVersion(TVantEcrModel AModel, int32_t AVersion, int32_t ASubVersion) const
    {
        return FEcrModel == AModel &&
               (FEcrVersion > AVersion || (FEcrVersion == AVersion && FEcrSubVersion >= ASubVersion));
    }
    // Generation 7 from sub-version 3.00 on returns the last document's data
    // in the answer of the commands that make one.
    bool CapQuickInfoQuering() const { return FGeneration == 7 && FEcrSubVersion >= 0x300; }
    // Generations 3, 7, 8 and 9 keep the programmable parameters, read by
    // number and written by index.
    bool HasIndexedParameters() const { return IsV03() || FGeneration == 8; }
    // Prints its electronic control tape and reports its state.
    bool CapEKLSupporting() const { return FEcrModel == vemKordaFKZ; }
    // Loads, switches on and off the graphic header at the top of documents.
    bool CapGraphicHeader() const { return FGeneration == 3 || FGeneration == 7; }
    // Prints a raster at once, and stores images beyond the eight common slots.
    bool CapGraphicPrinting() const { return FEcrModel == vem731_1FMD && FGeneration == 3 && FEcrSubVersion >= 0x400; }
    bool CapDocReprinting() const { return CheckVersion(vemQTK, 0x100, 0x303); }
    // Prints, at once, the header of the next receipt: the quick-info firmware.
    bool CapHeaderAhead() const { return CapQuickInfoQuering(); }
    // Places a graphic header in a compound receipt: besides the two
    // generations that load one, the Georgian models, which keep theirs.
    bool CapGraphicHeaderProperty() const
    {
        return CapGraphicHeader() || FEcrModel == vemGRZ || FEcrModel == vemGRZEpson;
    }

    // The rules of the generations, each by its name. Every device check of
    // the driver and the documents asks one of these.
    //
    // Programmable parameters, taxes, numbers and texts.
    // Keeps taxes, numbers and texts among its programmable parameters, and
    // computes tax sums.
    bool HasTaxes() const { return FGeneration >= 3; }
    bool ReadsTitles() const { return FGeneration >= 2; }  // generation 2 with a record of its own
    bool ReadsTitlesAsParameters() const { return HasTaxes(); }
    // Generation 9 reads its titles but does not take new ones.
    bool WritesTitles() const { return FGeneration >= 2 && FGeneration != 9; }
    bool WritesSerialNumber() const { return FGeneration >= 2; }
    bool HasDepartNames() const { return IsV03(); }
    // Queries.
    bool HasCounterBlock() const { return FGeneration <= 2; }  // every counter at once
    bool PrintsResources() const { return FGeneration <= 2 || FGeneration == 6; }
    // Answers the resource query in the time of a printing command.
    bool ResourcesByProtocol() const { return FGeneration >= 7; }
    // Sends the resource answer without the EKLZ count.
    bool HasShortResources() const { return FGeneration == 3 && (FEcrModel == vem731_1F || FEcrModel == vemQTFAZ); }
    // Day and reports.
    // The Belarusian firmware from sub-version 8.00 registers its cashiers by
    // their passwords and opens the day by itself.
    bool OpensDayItself() const { return FGeneration == 3 && FCodingType == vctBelarussian && FEcrSubVersion >= 0x800; }
    // Takes the journal and protocol flags in the day opening (generation 8
    // chooses them by itself, the V03 group sends the operator alone).
    bool TakesDayFlags() const { return !IsV03() && FGeneration < 8; }
    // Speaks XON/XOFF besides BS.
    bool HasXOnXOff() const { return FGeneration > 1; }
    // Keeps a last document that a report's answer can be checked against.
    bool KeepsReports() const { return FGeneration > 6; }
    // The report '5' with the buying total and the short report.
    bool HasFullReport() const { return FGeneration > 2; }
    // Fiscal memory.
    bool ReportsWholeMemory() const { return FGeneration != 1 && FGeneration != 2 && FGeneration != 6; }
    // Adds the buying total to the general fiscal-memory answer.
    bool ReportsBuyingSum() const { return FGeneration == 6 || FGeneration == 8; }
    // Documents.
    // The first generation: an account of digits only, a form without
    // payment or receipt number, offsets below 100 and nothing below the
    // fiscal sign.
    bool IsFirstGeneration() const { return FGeneration == 1; }
    // A custom document's record in its 54-byte form, one piece a record.
    bool SendsLongPropertyRecords() const { return FGeneration == 8; }
    // A custom document paid by credit or card is a sale only.
    bool CreditOnlyInSales() const { return FGeneration <= 2; }
    bool TakesCashlessPayment() const { return FGeneration >= 3; }
    // A tax index in the price block outside the V03 group.
    bool HasItemTax() const { return FGeneration == 6 || FGeneration == 8; }
    // Prints a money line up to a right offset.
    bool HasRightOffset() const { return FGeneration == 6 || FGeneration == 8; }
    // Prints the operator as the client chooses: in a document's property,
    // and in the receipt's header flags.
    bool ChoosesOperInfo() const { return FGeneration >= 3; }
    bool ChoosesReceiptOperInfo() const { return FGeneration >= 6; }
    bool HasBarcode() const { return FGeneration != 1 && !IsV03(); }
    // Peripherals.
    bool HasDisplay() const { return IsV03(); }
    bool CanFeed() const { return FGeneration != 1; }  // neither feed nor cutter on generation 1
    bool FeedsBackward() const { return !IsV03(); }

    // The two older models that answer the extended status enquiry.
    bool HasLegacyExStatus() const
    {
        return (FEcrModel == vem731_1F && FEcrVersion == 0x600) || FEcrModel == vem731_1K;
    }
    // The device answers the extended status enquiry.
    bool HasExStatus() const
    {
        if (!IsV03()) return HasLegacyExStatus();
        return FGeneration == 9 || FEcrModel == vemPLVF || FEcrModel == vemKordaFKZ || CapQuickInfoQuering();
    }
};

}  // namespace Vant
