// The library module: the four exports of VantFPrtX.ocx. The server and its
// factories are made on the first call of an export, never while the library
// loads: loading a type library under the loader's lock can deadlock, and a
// failure there would only stop the load without a word. A start-up failure
// surfaces at the call that needed the server, and the next call tries again.

#include <ole2.h>
#include <windows.h>

#include <memory>
#include <mutex>

#include "ComFrame.h"
#include "ComServer.h"
#include "ModuleFile.h"
#include "PropertyPage.h"
#include "VantrelFPrt.h"
#include "VantrelFPrtCOM.h"
#include "VantrelFPrtX.h"
#include "VersionNumbers.h"

namespace Vant {
namespace {

// The version resource is made from the driver's own version numbers.
static_assert(VANT_VERSION_MAJOR == TVantrelFPrt::FVersionNumber >> 8 &&
              VANT_VERSION_MINOR == (TVantrelFPrt::FVersionNumber & 0xFF) &&
              VANT_VERSION_BUILD == TVantrelFPrt::FBuildNumber);

std::mutex ServerLock;
std::unique_ptr<TComServer> Server;  // made once, kept until the library unloads
std::atomic<TComServer*> ServerMade{nullptr};

TComServer& LibraryServer()
{
    const std::lock_guard Guard(ServerLock);
    if (!Server) {
        auto Made = std::make_unique<TComServer>(OwnModule());
        // Newest first: the automation object's factory is the last one added.
        Made->AddFactory(NewVantrelFPrtXPageFactory(*Made));
        Made->AddFactory(std::make_unique<TVantrelFPrtXFactory>(*Made));
        Made->AddFactory(std::make_unique<TVantrelFPrtCOMFactory>(*Made));
        Server = std::move(Made);
        ServerMade = Server.get();
    }
    return *Server;
}

}  // namespace
}  // namespace Vant

using namespace Vant;

STDAPI DllGetClassObject(REFCLSID ClassId, REFIID Iid, void** Out)
{
    if (!ResetOut(Out)) return E_POINTER;
    return ComCall(nullptr, [&] { return LibraryServer().GetClassObject(ClassId, Iid, Out); });
}

STDAPI DllCanUnloadNow()
{
    const TComServer* Made = ServerMade;
    return !Made || Made->CanUnloadNow() ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer()
{
    return SUCCEEDED(ComCall(nullptr, [] { LibraryServer().RegisterServer(); })) ? S_OK : E_FAIL;
}

STDAPI DllUnregisterServer()
{
    return SUCCEEDED(ComCall(nullptr, [] { LibraryServer().UnregisterServer(); })) ? S_OK : E_FAIL;
}
