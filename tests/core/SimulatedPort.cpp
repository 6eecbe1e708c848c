/*
 * Carries bytes between a driver and the simulated printer, counting reads and writes; purged
 * bytes are neither counted nor added to Delivered.
 */
#include "SimulatedPort.h"

namespace Vant::Test {

void TSimulatedPort::Purge()
{
    uint8_t Discarded[256];
    while (FPrinter.Send(Discarded, sizeof Discarded) != 0) {}
}

void TSimulatedPort::CountCall()
{
    // With a budget of 3 the fourth call throws; with 0 nothing is counted.
    if (FCallBudget > 0 && ++FCalls > FCallBudget) throw EPortHang();
}

int32_t TSimulatedPort::Write(TConstBytes Data)
{
    CountCall();
    if (FCancelled) return 0;
    FPrinter.Receive(Data.data(), Data.size());
    return int32_t(Data.size());
}

int32_t TSimulatedPort::Read(TBytes Data)
{
    CountCall();
    if (FCancelled || Data.empty()) return 0;
    const size_t Count = FPrinter.Send(Data.data(), Data.size());
    Delivered.insert(Delivered.end(), Data.begin(), Data.begin() + ptrdiff_t(Count));
    return int32_t(Count);
}

}  // namespace Vant::Test
