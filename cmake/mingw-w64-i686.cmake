# Cross-build for 32-bit Windows; its programs run under WoW64 Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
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
