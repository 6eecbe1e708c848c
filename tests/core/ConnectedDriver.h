#pragma once
// The driver on the line to the simulated printer, which plays the device a
// test names, and what the tests ask of that printer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SimPrinter.h"
#include "SimulatedPort.h"
#include "TestPlatform.h"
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

// The letters of the commands the printer received from request First on;
// by default, after the identification.
inline std::string SentLetters(const Sim::TSimPrinter& Printer, size_t First = 1)
{
    std::string Letters;
    for (size_t i = First; i < Printer.Requests().size(); ++i) Letters += char(Printer.Requests()[i].Command);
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

// A driver connected to the simulated printer. A test that names the
// device connects at once; one that sets the printer up further first, or
// connects more than once, calls Connect or PlugIn itself. TDriverType is
// the driver or a test's own subclass of it.
template <typename TDriverType = TVantrelFPrt>
class TConnectedDriver {
public:
    TConnectedDriver() = default;
    // Made the device, then set up by Prepare, the printer is connected to.
    explicit TConnectedDriver(const TDevice& Device, const std::function<void(Sim::TSimPrinter&)>& Prepare = {})
    {
        Impersonate(Printer, Device);
        if (Prepare) Prepare(Printer);
        Connect();
    }
    TConnectedDriver(const TConnectedDriver&) = delete;
    TConnectedDriver& operator=(const TConnectedDriver&) = delete;

    // The next opening of the port finds the printer, as it is now, on the
    // line; a port with a call budget stops an exchange that never ends.
    TSimulatedPort& PlugIn(int CallBudget = 0)
    {
        Port = &Platform.SupplyPort(std::make_unique<TSimulatedPort>(Printer, CallBudget));
        return *Port;
    }
    // Plugs the printer in and opens the connection, which identifies it.
    TSimulatedPort& Connect(int CallBudget = 0)
    {
        PlugIn(CallBudget);
        Driver.Open();
        FOpenedAt = Printer.Requests().size();
        FOpenedAtByte = Printer.Received().size();
        return *Port;
    }

    // The letters of the commands sent after the identification.
    std::string Sent() const { return SentLetters(Printer); }
    // The letters of the commands sent since the connection was opened, and
    // since the printer had received First requests.
    std::string SentSinceOpen() const { return SentSince(FOpenedAt); }
    std::string SentSince(size_t First) const { return SentLetters(Printer, First); }
    // Every byte the host sent since the connection was opened.
    std::string BytesSinceOpen() const
    {
        const auto& All = Printer.Received();
        return std::string(All.begin() + std::ptrdiff_t(FOpenedAtByte), All.end());
    }
    // How many requests the printer had received when the connection was opened.
    size_t OpenedAt() const { return FOpenedAt; }
    // The frame of request Index after the identification, and the last one.
    const std::vector<uint8_t>& Frame(size_t Index) const { return Printer.Requests().at(Index + 1).Frame; }
    const std::vector<uint8_t>& LastFrame() const { return Printer.Requests().back().Frame; }

    TTestPlatform Platform;
    Sim::TSimPrinter Printer;
    TDriverType Driver{nullptr, Platform};
    TSimulatedPort* Port = nullptr;  // the port last plugged in, which the driver owns once open

private:
    size_t FOpenedAt = 0, FOpenedAtByte = 0;
};

}  // namespace Vant::Test
