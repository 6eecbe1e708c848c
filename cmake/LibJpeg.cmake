# libjpeg for the window control's pictures: the system's natively, and for
# Windows the static libjpeg-turbo that scripts/libjpeg-mingw cross-builds for
# each processor into build/libjpeg-mingw/PROCESSOR/install (scripts/setup
# runs it for both).
if(CMAKE_CROSSCOMPILING)
    set(VANT_LIBJPEG_DIR ${CMAKE_SOURCE_DIR}/build/libjpeg-mingw/${CMAKE_SYSTEM_PROCESSOR}/install)
    if(NOT EXISTS ${VANT_LIBJPEG_DIR}/lib/libjpeg.a)
        message(FATAL_ERROR "libjpeg for MinGW ${CMAKE_SYSTEM_PROCESSOR} is not built: "
                            "run scripts/libjpeg-mingw ${CMAKE_SYSTEM_PROCESSOR} (scripts/setup does)")
    endif()
    add_library(vant_jpeg STATIC IMPORTED)
    set_target_properties(vant_jpeg PROPERTIES IMPORTED_LOCATION ${VANT_LIBJPEG_DIR}/lib/libjpeg.a
                                               INTERFACE_INCLUDE_DIRECTORIES ${VANT_LIBJPEG_DIR}/include)
else()
    find_package(JPEG REQUIRED)
    add_library(vant_jpeg INTERFACE)
    target_link_libraries(vant_jpeg INTERFACE JPEG::JPEG)
endif()
