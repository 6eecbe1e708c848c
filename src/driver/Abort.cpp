#include "VantrelFPrt.h"

namespace Vant {

// The abort holds the request lock for its whole wait, so a command that
// another thread starts meanwhile waits in StartCmd until the abort is over.
// The port is cancelled rather than given shorter timeouts: a read or write
// already running returns at once, and so does every one begun until the
// abort ends. On the command's own thread (a notification handler) there is
// nothing to wait for: the command sees the abort at its next port access,
// and its FinishCmd ends the abort.
void TVantrelFPrt::AbortRequest()
{
    if (InNestedCommand()) {
        // Not the lock: an abort from another thread may hold it while it
        // waits for this very command.
        FLink.BeginAbort();
        return;
    }
    TLockGuard Lock(*FRequestCS);
    if (!FLink.BeginAbort()) return;
    try {
        FCmdFinishEvent->Wait();
    } catch (...) {
        FLink.EndAbort();
        throw;
    }
    FLink.EndAbort();
}

}  // namespace Vant
