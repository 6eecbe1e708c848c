# The type library, made from the member table (src/com/typelib).
#
# Natively: the target vant_docs writes the reference in docs/ anew (a test
# in tests/core holds the committed file to the table).
#
# For Windows, at build time: vant_typegen writes the IDL; widl makes from a
# copy in code page 1251 the C++ header VantFPrtX_TLB.h, the IIDs and a
# library of its own (the tests' second oracle); vant_tlbwriter, run under
# Wine in a Russian code page, writes VantFPrtX.tlb and fails the build when
# it does not read back as the table. The generators that need no Windows API
# (vant_typegen, vant_ctrlgen) come from a build of their own for the build
# machine and run without Wine. For a resource script that embeds it
# (1 TYPELIB "VantFPrtX.tlb"):
#   vant_typelib               the target that makes them
#   VANT_TYPELIB_FILE          the written library
#   VANT_TYPELIB_DIR           its folder, for the resource compiler's include path
#   VANT_TYPELIB_INCLUDE_DIR   the folder of VantFPrtX_TLB.h, of VantrelFPrtMembers.h and of
#                              VantrelFPrtXMembers.h, the automation object's and the
#                              control's members made from the table
#   VANT_WIDL_TYPELIB_FILE     widl's library of the same IDL
#   vant_typelib_ids           a library that defines the IIDs, CLSIDs and LIBID
#   VANT_CTRLGEN               vant_ctrlgen of the build machine, for src/ui

set(VANT_DOCS_FILE ${CMAKE_SOURCE_DIR}/docs/reference.md)

if(NOT CMAKE_CROSSCOMPILING)
    add_custom_target(vant_docs COMMAND vant_typegen docs ${VANT_DOCS_FILE}
                      COMMENT "Writing docs/reference.md from the member table")
else()
    set(VANT_TYPELIB_DIR ${CMAKE_BINARY_DIR}/typelib)
    set(VANT_TYPELIB_FILE ${VANT_TYPELIB_DIR}/VantFPrtX.tlb)
    set(VANT_TYPELIB_INCLUDE_DIR ${VANT_TYPELIB_DIR}/widl)
    set(VANT_WIDL_TYPELIB_FILE ${VANT_TYPELIB_INCLUDE_DIR}/VantFPrtX_TLB.tlb)
    set(VANT_TYPELIB_IDL ${VANT_TYPELIB_DIR}/VantFPrtX.idl)
    set(VANT_TYPELIB_HEADER ${VANT_TYPELIB_INCLUDE_DIR}/VantFPrtX_TLB.h)
    set(VANT_TYPELIB_IIDS ${VANT_TYPELIB_INCLUDE_DIR}/VantFPrtX_TLB_i.c)
    set(VANT_TYPELIB_MEMBERS ${VANT_TYPELIB_INCLUDE_DIR}/VantrelFPrtMembers.h)
    set(VANT_TYPELIB_XMEMBERS ${VANT_TYPELIB_INCLUDE_DIR}/VantrelFPrtXMembers.h)
    file(MAKE_DIRECTORY ${VANT_TYPELIB_INCLUDE_DIR})

    # The generators built for the build machine, the member table with them.
    include(ExternalProject)
    set(VANT_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
    set(VANT_TYPEGEN ${VANT_HOST_TOOLS_DIR}/src/com/typelib/vant_typegen)
    set(VANT_CTRLGEN ${VANT_HOST_TOOLS_DIR}/src/com/typelib/vant_ctrlgen)
    ExternalProject_Add(vant_host_generators
                        SOURCE_DIR ${CMAKE_SOURCE_DIR}
                        BINARY_DIR ${VANT_HOST_TOOLS_DIR}
                        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVANT_GENERATORS_ONLY=ON
                        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target vant_typegen vant_ctrlgen
                        BUILD_ALWAYS ON
                        INSTALL_COMMAND ""
                        BUILD_BYPRODUCTS ${VANT_TYPEGEN} ${VANT_CTRLGEN})

    # The build runs Windows programs in a Wine prefix of its own.
    set(VANT_BUILD_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-build CACHE PATH "Wine prefix of the build-time Windows programs")
    set(VANT_BUILD_WINE ${CMAKE_COMMAND} -E env VANT_WINEPREFIX=${VANT_BUILD_WINEPREFIX}
                        ${CMAKE_SOURCE_DIR}/scripts/wine-run)
    set(VANT_WINE_WINDOWS_DIR /usr/include/wine/wine/windows)
    # widl of the target's processor, with Wine's system type libraries of the same bitness.
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
        set(VANT_WINE_LIBRARY_DIR /usr/lib/i386-linux-gnu/wine/i386-windows)
    else()
        set(VANT_WINE_LIBRARY_DIR /usr/lib/x86_64-linux-gnu/wine/x86_64-windows)
    endif()
    find_program(VANT_WIDL ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-widl REQUIRED)

    add_custom_command(OUTPUT ${VANT_TYPELIB_IDL}
                       COMMAND ${VANT_TYPEGEN} idl VantFPrtX.idl
                       WORKING_DIRECTORY ${VANT_TYPELIB_DIR}
                       DEPENDS ${VANT_TYPEGEN}
                       COMMENT "Writing the IDL from the member table")

    add_custom_command(OUTPUT ${VANT_TYPELIB_MEMBERS}
                       COMMAND ${VANT_TYPEGEN} members VantrelFPrtMembers.h
                       WORKING_DIRECTORY ${VANT_TYPELIB_INCLUDE_DIR}
                       DEPENDS ${VANT_TYPEGEN}
                       COMMENT "Writing the automation object's members from the member table")

    add_custom_command(OUTPUT ${VANT_TYPELIB_XMEMBERS}
                       COMMAND ${VANT_TYPEGEN} xmembers VantrelFPrtXMembers.h
                       WORKING_DIRECTORY ${VANT_TYPELIB_INCLUDE_DIR}
                       DEPENDS ${VANT_TYPEGEN}
                       COMMENT "Writing the control's members from the member table")

    add_custom_command(OUTPUT ${VANT_TYPELIB_HEADER} ${VANT_TYPELIB_IIDS} ${VANT_WIDL_TYPELIB_FILE}
                       COMMAND iconv -f UTF-8 -t CP1251 ${VANT_TYPELIB_IDL} -o VantFPrtX_TLB.idl
                       COMMAND ${VANT_WIDL} -I ${VANT_WINE_WINDOWS_DIR} -L ${VANT_WINE_LIBRARY_DIR} -t -h -u
                               VantFPrtX_TLB.idl
                       WORKING_DIRECTORY ${VANT_TYPELIB_INCLUDE_DIR}
                       DEPENDS ${VANT_TYPELIB_IDL}
                       COMMENT "Making the C++ header and the IIDs with widl")

    add_custom_command(OUTPUT ${VANT_TYPELIB_FILE}
                       COMMAND ${VANT_BUILD_WINE} $<TARGET_FILE:vant_tlbwriter> VantFPrtX.tlb
                       WORKING_DIRECTORY ${VANT_TYPELIB_DIR}
                       DEPENDS vant_tlbwriter
                       COMMENT "Writing VantFPrtX.tlb and holding it to the member table")

    add_custom_target(vant_typelib ALL DEPENDS ${VANT_TYPELIB_FILE} ${VANT_TYPELIB_HEADER} ${VANT_TYPELIB_IIDS}
                                               ${VANT_TYPELIB_MEMBERS} ${VANT_TYPELIB_XMEMBERS})

    # widl writes the IIDs as C; they compile as C++ too.
    set_source_files_properties(${VANT_TYPELIB_IIDS} PROPERTIES LANGUAGE CXX GENERATED TRUE)
    add_library(vant_typelib_ids STATIC ${VANT_TYPELIB_IIDS})
    target_include_directories(vant_typelib_ids PUBLIC ${VANT_TYPELIB_INCLUDE_DIR})
    add_dependencies(vant_typelib_ids vant_typelib)
endif()
