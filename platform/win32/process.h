#pragma once
// Starting programs and waiting for them. Programs start from an argument
// vector through posix_spawn, never through a shell; a started program
// inherits no descriptors but 0-2 and those handed to it.
#include <string>
#include <utility>
#include <vector>

#include "win32/types.h"

// The command line is split by Windows' quoting rules; its first word
// names the program unless app names it (the first word then only stands
// for argv[0]). "x.exe" is also tried as "x"; ".bat" and ".cmd" files never
// run (ERROR_BAD_EXE_FORMAT); a bare name is looked for in the program's
// own folder, then along PATH.
BOOL CreateProcessA(LPCSTR app, LPSTR cmdline, LPSECURITY_ATTRIBUTES pattrs, LPSECURITY_ATTRIBUTES tattrs,
                    BOOL inherit, DWORD flags, LPVOID env, LPCSTR cwd, LPSTARTUPINFOA si,
                    LPPROCESS_INFORMATION pi);
inline BOOL CreateProcess(LPCSTR a, LPSTR c, LPSECURITY_ATTRIBUTES p, LPSECURITY_ATTRIBUTES t, BOOL i,
                          DWORD f, LPVOID e, LPCSTR d, LPSTARTUPINFOA s, LPPROCESS_INFORMATION pi) {
    return CreateProcessA(a, c, p, t, i, f, e, d, s, pi);
}
// Process handles: WAIT_OBJECT_0 when it ended, WAIT_TIMEOUT; a mutex
// handle answers WAIT_OBJECT_0 when this process holds it.
DWORD WaitForSingleObject(HANDLE h, DWORD ms);
// STILL_ACTIVE while running; a program ended by a signal gives 128 + signal.
BOOL GetExitCodeProcess(HANDLE h, LPDWORD code);
BOOL TerminateProcess(HANDLE h, UINT code);
DWORD GetProcessId(HANDLE h);
DWORD GetCurrentProcessId();

namespace win32 {

struct spawn_options {
    std::string cwd;                       // working folder ("" keeps the caller's)
    std::vector<std::pair<int, int>> fds;  // {descriptor in the child, descriptor here}
    bool new_session = false;              // setsid() in the child
};

// Starts argv[0] (found as CreateProcessA finds programs) with argv; answers
// a process handle, or null with the last error set. Every descriptor but
// 0-2 and those of opt.fds is closed in the child.
HANDLE spawn(const std::vector<std::string>& argv, const spawn_options& opt = {});

// Splits a command line by Windows' rules (argv[0] up to the first blank
// or inside its quotes; then backslashes escape quotes only, 2n
// backslashes and a quote give n and toggle quoting, 2n+1 give n and a
// literal quote, "" inside quotes is a literal quote).
std::vector<std::string> split_command_line(const char* cmdline);

// The file that would run for a program name, or "" (last error set).
std::string find_program(const char* name);

}  // namespace win32
