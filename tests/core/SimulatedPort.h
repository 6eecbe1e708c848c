#pragma once
// A serial port wired in memory to a simulated printer: a write hands the
// bytes to the printer, a read takes what the printer has ready, and a read
// that finds nothing is a read whose timeout ran out.

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "SerialPort.h"
#include "SimPrinter.h"

namespace Vant::Test {

// A driver that keeps reading or writing past the port's call budget no
// longer ends its exchange: the port stops it.
class EPortHang : public std::runtime_error {
public:
    EPortHang() : std::runtime_error("the exchange does not end") {}
};

class TSimulatedPort final : public ISerialPort {
public:
    explicit TSimulatedPort(Sim::TSimPrinter& APrinter, int ACallBudget = 0)
        : FPrinter(APrinter), FCallBudget(ACallBudget)
    {
    }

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
    void CountCall();

    Sim::TSimPrinter& FPrinter;
    int FCallBudget;  // reads and writes allowed; 0 for no limit
    int FCalls = 0;
    TPortTimeouts FTimeouts;
    std::atomic<bool> FCancelled{false};
};

}  // namespace Vant::Test
