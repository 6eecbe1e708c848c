// Feeds arbitrary streams to the settings-stream parser of a fresh driver. A
// stream may be refused with the driver's own errors (a bad line, an unknown
// setting, a bad value, a password that cannot be unprotected or is too
// long; with Active set, the port that cannot be opened), and then every
// setting is still a fresh driver's; a crash, a sanitizer report or any other
// exception is a finding. A stream that is taken must be written back and
// read again to the same stream.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "TestPlatform.h"
#include "VantrelFPrt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    using namespace Vant;
    Test::TTestPlatform Platform;
    TVantrelFPrt Driver(nullptr, Platform);
    const TSettingValues Fresh = Driver.KeepSettings();
    try {
        Driver.ReadSettings(std::string_view(reinterpret_cast<const char*>(Data), Size));
    } catch (const EBaseError&) {
        if (Driver.KeepSettings() != Fresh || Driver.Loading()) __builtin_trap();
        return 0;
    }
    if (Driver.GetConnected()) return 0;
    const TSettings Written = Driver.WriteSettings();
    TVantrelFPrt Again(nullptr, Platform);
    Again.ReadSettings(Written);
    if (Again.WriteSettings() != Written) __builtin_trap();
    return 0;
}
