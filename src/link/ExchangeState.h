#pragma once
// The flags an exchange keeps between the driver, its notification handlers
// and a second thread that aborts a request.

#include <atomic>
#include <cstdint>

namespace Vant {

struct TExchangeState {
    bool FRetryOperation = false;      // a handler asks for a retry
    bool FOperationCancelled = false;  // the user gave up a printer or display wait
    int32_t FDevErrCount = 0;          // printer or display notifications in progress
    bool FInternalUsing = false;       // the port runs with the internal timeout
    bool FExternalUsing = false;       // the port runs with the external timeout
    // Written by the aborting thread, read by the command's.
    std::atomic<bool> FRequestAborted{false};  // an abort of the running request is in progress
};

}  // namespace Vant
