#pragma once
// A serial port wired in memory to a simulated printer: a write hands the
// bytes to the printer, a read takes what the printer has ready, and a read
// that finds nothing is a read whose timeout ran out.

#include <atomic>
#include <cstdint>
#include <vector>

#include "SerialPort.h"
#include "SimPrinter.h"

namespace Vant::Test {

class TSimulatedPort final : public ISerialPort {
public:
    explicit TSimulatedPort(Sim::TSimPrinter& APrinter) : FPrinter(APrinter) {}

    std::vector<uint8_t> Delivered;  // every byte a read returned, in order

    void SetLineSettings(int32_t) override {}
    void SetBaudRate(int32_t) override {}
    TPortTimeouts GetTimeouts() override { return FTimeouts; }
    void SetTimeouts(const TPortTimeouts& Timeouts) override { FTimeouts = Timeouts; }
    // What the printer has sent has arrived at the port, and is dropped.
    void Purge() override;
    int32_t Write(TConstBytes Data) override;
    int32_t Read(TBytes Data) override;
    bool IsHeldByXoff() override { return false; }
    void Flush() override {}
    void Close() override {}
    void CancelPending() override { FCancelled = true; }
    void ClearCancel() override { FCancelled = false; }

private:
    Sim::TSimPrinter& FPrinter;
    TPortTimeouts FTimeouts;
    std::atomic<bool> FCancelled{false};
};

}  // namespace Vant::Test
