#include "textutil/treeview.h"

#include "win32/ui.h"

namespace {
// Class names are read into at most this many characters.
constexpr int kClassMax = 20000;
}  // namespace

// The class name is cut to the caller's size as well as to 20000
// characters, so a long name can never run past the buffer.
char* wndclass(char* buf, int size, HWND w) noexcept {
    if (!buf || size <= 0) return buf;
    buf[0] = '\0';
    int room = size > kClassMax + 1 ? kClassMax + 1 : size;
    if (w) GetClassNameA(w, buf, room);
    buf[room - 1] = '\0';
    return buf;
}

int wndtextlen(HWND w) noexcept { return w ? GetWindowTextLengthA(w) : 0; }

int wndtext(HWND w, char* buf, int* outlen, int size, int /*timeout_ms*/) noexcept {
    int n = 0;
    if (buf && size > 0) {
        buf[0] = '\0';
        if (w) n = GetWindowTextA(w, buf, size);
        if (n < 0) n = 0;
        if (n > size - 1) n = size - 1;
        buf[n] = '\0';
    }
    if (outlen) *outlen = n;
    return n;
}

char* wndtextb(HWND w, char* buf, int size, int timeout_ms) noexcept {
    wndtext(w, buf, nullptr, size, timeout_ms);
    return buf;
}

char* wndtextq(HWND w, char* buf, int size) noexcept {
    wndtext(w, buf, nullptr, size, 0);
    return buf;
}
