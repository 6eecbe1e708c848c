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
