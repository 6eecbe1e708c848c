#pragma once
// The machine a driver runs on, when it is Windows.

#include "Platform.h"

namespace Vant {

// One for the whole process; it holds no state of its own.
IPlatform& Win32Platform();

}  // namespace Vant
