#pragma once
// The shell's "open" action. Only http and https addresses and existing
// local files and folders are opened, through the UI table's opener (the
// Qt layer registers win32::xdg_open); the texts may come from the server,
// so nothing else is ever handed on: no other scheme, no program.
#include <string>
#include <utility>
#include <vector>

#include "win32/types.h"

// Answers a value above 32 on success, else 2 (missing file), 5 (refused
// scheme, program or verb other than "open") or 31 (no opener).
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, INT show);
inline HINSTANCE ShellExecute(HWND w, LPCSTR v, LPCSTR f, LPCSTR p, LPCSTR d, INT s) {
    return ShellExecuteA(w, v, f, p, d, s);
}

namespace win32 {

// The decision alone: 0 when the text may be opened (target then holds the
// address, or the absolute host path), else the error code above.
int shell_open_decision(const char* verb, const char* file, std::string* target);

// Starts "xdg-open target" (no shell, own session, not waited for); false
// when it cannot be started.
bool xdg_open(const char* target);

// Percent-encodes every byte but A-Z a-z 0-9 "-._~".
std::string url_encode(const std::string& value);
// base, then "?" (or "&" when base has a query) and name=value pairs joined
// by "&", each value percent-encoded; names are the program's own.
std::string build_url(const std::string& base, const std::vector<std::pair<std::string, std::string>>& query);

}  // namespace win32
