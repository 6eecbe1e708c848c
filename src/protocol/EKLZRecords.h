#pragma once
// The electronic control tape (EKLZ): the request of its reports 'Y', and
// its status word, read as a programmable parameter. Activation 'X' and the
// closing of the archive 'Z' carry no record.

#include <cstdint>

#include "Field.h"
#include "Types.h"

namespace Vant {

// The parameter whose value begins with the status word, four hexadecimal digits.
inline constexpr int32_t EKLZStatusParameter = 318;

// The request of 'Y'. Each field holds a shift or document number, a date
// (DDMMYYYY), or nothing.
struct TEKLZReportData {
    TField<1> ReportType;
    TField<8> First;
    TField<8> Second;
};
static_assert(sizeof(TEKLZReportData) == 20);

// The report types of 'Y'.
inline constexpr char EKLZRepActivation = '0';
inline constexpr char EKLZRepDay = '1';
inline constexpr char EKLZRepFullByNum = '2';
inline constexpr char EKLZRepShortByNum = '3';
inline constexpr char EKLZRepFullByDate = '4';
inline constexpr char EKLZRepShortByDate = '5';
inline constexpr char EKLZRepDocument = '6';
inline constexpr char EKLZRepControlTape = '7';

// The EKLZ as its status word last told it.
struct TEKLZState {
    bool FEKLZActivated = false;
    TVantOperType FEKLZOper = votUnknown;  // the operation it has open
    bool FEKLZArchiving = false;           // the archive is switched on
    bool FEKLZReporting = false;           // a report is being printed
    bool FEKLZDayOpened = false;
    bool FEKLZFatalError = false;
    bool FEKLZAttention = false;  // close to its end
};

// Bit 5 tells an operation is open; bits 0 and 1 which.
inline constexpr uint16_t EKLZOperOpenMask = 1u << 5;
inline constexpr uint16_t EKLZOperMask = 0x0003;
inline constexpr TVantOperType EKLZOpers[] = {votSale, votBuying, votRefund, votBuyingRefund};

struct TEKLZFlag {
    int Bit;
    bool TEKLZState::*Field;
};

// Bits 8 to 14 mean nothing to the EKLZ.
inline constexpr TEKLZFlag EKLZFlags[] = {
    {2, &TEKLZState::FEKLZArchiving}, {3, &TEKLZState::FEKLZActivated},  {4, &TEKLZState::FEKLZReporting},
    {6, &TEKLZState::FEKLZDayOpened}, {7, &TEKLZState::FEKLZFatalError}, {15, &TEKLZState::FEKLZAttention},
};

constexpr TEKLZState DecodeEKLZStatus(uint16_t Word)
{
    TEKLZState State;
    for (const TEKLZFlag& Flag : EKLZFlags) State.*Flag.Field = (Word >> Flag.Bit & 1u) != 0;
    if ((Word & EKLZOperOpenMask) != 0) State.FEKLZOper = EKLZOpers[Word & EKLZOperMask];
    return State;
}

}  // namespace Vant
