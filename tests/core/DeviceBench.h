#pragma once
// The devices the driver tests connect to, and what they ask of the simulated
// printer that plays them.

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "SimPrinter.h"
#include "VantrelFPrt.h"

namespace Vant::Test {

// A row of the identification table, and optionally another firmware text
// (with the generation it gives) for that model.
struct TDevice {
    int Row;
    const char* Firmware = nullptr;
    int Generation = 0;
};

// Makes the printer that device.
inline void Impersonate(Sim::TSimPrinter& Printer, const TDevice& Device)
{
    Printer.SetIdentity(Device.Row);
    if (!Device.Firmware) return;
    Sim::TIdentity Identity = Printer.Identity();
    Identity.FirmwareVersion = Device.Firmware;
    if (Device.Generation) Identity.Generation = Device.Generation;
    Printer.SetIdentity(Identity);
}

// The letters of the commands the printer received after the identification.
inline std::string SentLetters(const Sim::TSimPrinter& Printer)
{
    std::string Letters;
    for (size_t i = 1; i < Printer.Requests().size(); ++i) Letters += char(Printer.Requests()[i].Command);
    return Letters;
}

// The operation raises its typed error, records it as the last error, and
// sends the printer nothing.
template <typename TError>
void ExpectRefusedSendingNothing(const TVantrelFPrt& Driver, const Sim::TSimPrinter& Printer,
                                 const std::function<void()>& Operation, int32_t Code, int32_t CodeEx)
{
    const size_t Sent = Printer.Requests().size();
    EXPECT_THROW(Operation(), TError);
    EXPECT_EQ(Driver.ErrCode(), Code);
    EXPECT_EQ(Driver.ErrCodeEx(), CodeEx);
    EXPECT_EQ(Printer.Requests().size(), Sent);
}

}  // namespace Vant::Test
