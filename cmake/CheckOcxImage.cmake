# Checks the image of VantFPrtX.ocx with objdump: it exports exactly the four
# entry points of an in-process server, and imports only system DLLs.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -p ${IMAGE} OUTPUT_VARIABLE Dump RESULT_VARIABLE Result)
if(NOT Result EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${IMAGE}")
endif()

string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)+" ExportTable "${Dump}")
# Brackets would confuse CMake's lists: the entries are "<ordinal> <name>".
string(REGEX REPLACE "[][]" "" ExportTable "${ExportTable}")
string(REGEX MATCHALL "[0-9]+ [A-Za-z0-9_]+" Exports "${ExportTable}")
list(TRANSFORM Exports REPLACE "^[0-9]+ " "")
set(Expected DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
if(NOT Exports STREQUAL Expected)
    message(FATAL_ERROR "exports are [${Exports}], not [${Expected}]")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" Imports "${Dump}")
list(TRANSFORM Imports REPLACE "DLL Name: " "")
list(TRANSFORM Imports TOLOWER)
# crypt32 keeps the streamed password (the Data Protection API); comctl32
# gives the numeric edit its arrows.
set(System kernel32.dll user32.dll gdi32.dll advapi32.dll ole32.dll oleaut32.dll msvcrt.dll shell32.dll version.dll
           crypt32.dll comctl32.dll)
foreach(Import IN LISTS Imports)
    if(NOT Import IN_LIST System)
        message(FATAL_ERROR "imports ${Import}, which is no system DLL")
    endif()
endforeach()
message(STATUS "exports: ${Exports}; imports: ${Imports}")
