#include "textutil/runprog.h"

#include <string>
#include <vector>

#include "textutil/ascii.h"
#include "win32/handles.h"
#include "win32/process.h"

// The program is looked for in the given path or along PATH (and the
// program's own folder), never first in the current folder, so a file planted
// in the working folder cannot stand in for the intended program.
int runprog(const char* command, int wait, int timeout_ms) noexcept {
    if (!command) return -1;
    try {
        const char* p = command;
        while (tu::isblank(*p)) ++p;
        const char* end = p;
        while (*end && !tu::isblank(*end)) ++end;
        if (end == p) return -1;
        std::string word(p, end);

        std::string found;
        for (const char* suffix : {"", ".exe", ".bat"}) {
            found = win32::find_program((word + suffix).c_str());
            if (!found.empty()) break;
        }
        if (found.empty()) return -1;

        // The arguments are read as a C run time reads a command line; a
        // stand-in first word takes argv[0]'s place and is then replaced.
        std::vector<std::string> argv;
        if (*end) {
            // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
            std::string line = "x" + std::string(end);
#pragma GCC diagnostic pop
            argv = win32::split_command_line(line.c_str());
        }
        if (argv.empty()) argv.emplace_back();
        argv[0] = found;

        HANDLE h = win32::spawn(argv);
        if (!h) return -1;
        if (wait && timeout_ms != 0)
            WaitForSingleObject(h, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
        CloseHandle(h);
        return 0;
    } catch (...) {
        return -1;
    }
}
