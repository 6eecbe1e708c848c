# Cross-build for 32-bit Windows with the posix-thread MinGW-w64 compilers.
# Test programs run under WoW64 Wine through scripts/wine-run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
# A DLL's entry points are stdcall, whose 32-bit symbols carry "@bytes"; its
# .def file exports the plain names every loader asks for, and the linker
# ties the two together without a warning for each.
set(CMAKE_SHARED_LINKER_FLAGS_INIT -Wl,--enable-stdcall-fixup)
# Floating point as on 64-bit Windows: SSE2, each step rounded to a double.
# The x87 unit keeps 80-bit intermediates, so that a date decoded from the
# printer's clock and the same date a caller composes could differ in their
# last bit and compare unequal.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
