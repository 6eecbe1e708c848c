#pragma once
// Another program run from a test to its end, as a user or an installer
// runs it: regsvr32 on a library, or a client of the other bitness.

#include <windows.h>

#include <string>

#include "WinHandle.h"

namespace Vant {

// The result of a program run to its end, with what it printed.
struct TRun {
    DWORD ExitCode = DWORD(-1);
    std::string Output;
};

inline TRun RunProgram(std::wstring Command)
{
    SECURITY_ATTRIBUTES Inherit = {sizeof(Inherit), nullptr, TRUE};
    HANDLE Read = nullptr, Write = nullptr;
    TRun Run;
    if (!CreatePipe(&Read, &Write, &Inherit, 0)) return Run;
    TWinHandle ReadOwned(Read), WriteOwned(Write);
    SetHandleInformation(Read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW Startup{};
    Startup.cb = sizeof(Startup);
    Startup.dwFlags = STARTF_USESTDHANDLES;
    Startup.hStdOutput = Startup.hStdError = Write;
    PROCESS_INFORMATION Process = {};
    if (!CreateProcessW(nullptr, Command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &Startup, &Process))
        return Run;
    const TWinHandle ProcessHandle(Process.hProcess), ThreadHandle(Process.hThread);
    WriteOwned = TWinHandle();  // the pipe ends when the program's copy closes
    char Buffer[4096];
    DWORD Got = 0;
    while (ReadFile(Read, Buffer, sizeof(Buffer), &Got, nullptr) && Got) Run.Output.append(Buffer, Got);
    WaitForSingleObject(Process.hProcess, 60000);
    GetExitCodeProcess(Process.hProcess, &Run.ExitCode);
    return Run;
}

// The exit code of regsvr32 with Options on the library at Path.
inline DWORD Regsvr32(const std::wstring& Options, const std::wstring& Path)
{
    return RunProgram(L"regsvr32.exe " + Options + L" \"" + Path + L"\"").ExitCode;
}

// The file of the running test program.
inline std::wstring ProgramFile()
{
    wchar_t Path[MAX_PATH];
    return std::wstring(Path, GetModuleFileNameW(nullptr, Path, MAX_PATH));
}

}  // namespace Vant
