#pragma once
// The clipboard as tests use it: a format's bytes put and read back through
// the Windows calls (OpenClipboard, SetClipboardData, GetClipboardData), so
// that a suite checks what reaches the clipboard without building global
// memory blocks by hand. Header only: a suite that uses it links plat_win32
// (win32/ui.h). CF_DIB blocks keep their exact bytes; every other format is
// a text, stored with its terminator and read up to it.
#include <cstring>
#include <string>

#include "win32/ui.h"

namespace mxtest {

// A moveable, zeroed global block holding the bytes (plus a terminator when
// asked); the caller owns it.
inline HGLOBAL clipboard_block(const std::string& bytes, bool terminate) {
    HGLOBAL g = GlobalAlloc(GHND, bytes.size() + (terminate ? 1 : 0));
    if (char* p = static_cast<char*>(GlobalLock(g))) std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(g);
    return g;
}

// Sets the format's data to the bytes; false when the clipboard cannot be
// opened or refuses the data.
inline bool clipboard_put(UINT format, const std::string& bytes) {
    if (!OpenClipboard(nullptr)) return false;
    HANDLE ok = SetClipboardData(format, clipboard_block(bytes, format != CF_DIB));
    CloseClipboard();
    return ok != nullptr;
}

// Reads the format's data into *out (left alone when there is none); false
// when the clipboard cannot be opened or holds no data of the format.
inline bool clipboard_get(UINT format, std::string* out) {
    if (!OpenClipboard(nullptr)) return false;
    HANDLE h = GetClipboardData(format);
    if (h) {
        const char* p = static_cast<const char*>(GlobalLock(h));
        *out = format == CF_DIB ? std::string(p, GlobalSize(h)) : std::string(p);
        GlobalUnlock(h);
    }
    CloseClipboard();
    return h != nullptr;
}

}  // namespace mxtest
