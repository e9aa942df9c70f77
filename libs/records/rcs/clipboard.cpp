// cclipboard: the clipboard text stream, and its default backend.
#include "rcs/clipboard.h"

#include <cstring>

#include "win32/ui.h"

namespace {

// Backend over the win32::ui() table. The table is asked for on every call and not remembered, so
// a table registered later takes effect at once. open and close are inherited and just return 1;
// an entry that is not set counts as failure and gives 0.
class uibackend : public cclipbackend {
public:
    int empty() noexcept override {
        const auto& t = win32::ui();
        return t.clipboard_set && t.clipboard_set(std::string()) ? 1 : 0;
    }
    // Fetches the whole text and drops it, so the answer is 1 exactly when gettext succeeds, at
    // the price of a full copy.
    int hastext() noexcept override {
        std::string s;
        return gettext(&s);
    }
    int gettext(std::string* text) noexcept override {
        const auto& t = win32::ui();
        try {
            return t.clipboard_get && t.clipboard_get(text) ? 1 : 0;
        } catch (...) {
            // The method is noexcept, so an exception leaving it would end the program; a failed
            // copy counts as no text.
            return 0;
        }
    }
    int settext(const std::string& text) noexcept override {
        const auto& t = win32::ui();
        try {
            return t.clipboard_set && t.clipboard_set(text) ? 1 : 0;
        } catch (...) {
            return 0;
        }
    }
};

uibackend g_ui;
cclipbackend* g_backend = &g_ui;

}  // namespace

cclipbackend* defaultclipbackend() noexcept { return &g_ui; }

// Swaps only the pointer: nothing is closed or freed, and the caller keeps ownership of both
// backends. Swap while no stream is open, since a stream closes through whichever backend is
// installed at that moment.
cclipbackend* setclipbackend(cclipbackend* backend) noexcept {
    cclipbackend* old = g_backend;
    g_backend = backend;
    return old;
}

cclipbackend* clipbackend() noexcept { return g_backend; }

// Opens the clipboard for one call unless it is kept open; false when it
// cannot be opened.
bool cclipboard::begin() noexcept {
    // finish() skips kept streams, so a second open here would have no matching close. After
    // close() a kept stream is opened again here and then stays open until the next close().
    if (keep_ && open_) return true;
    if (!g_backend || !g_backend->open()) return false;
    open_ = true;
    return true;
}

void cclipboard::finish() noexcept {
    if (keep_) return;
    if (open_ && g_backend) g_backend->close();
    open_ = false;
}

// The text and its length (up to its first zero byte) as a private copy.
bool cclipboard::fetch() noexcept {
    // Cleared first, so that a failed fetch makes the readers return -1 instead of serving the
    // previous text.
    have_ = false;
    if (!g_backend) return false;
    std::string s;
    try {
        if (!g_backend->gettext(&s)) return false;
        const std::size_t z = s.find('\0');
        if (z != std::string::npos) s.resize(z);
        text_ = std::move(s);
    } catch (...) {
        return false;
    }
    len_ = static_cast<int>(text_.size());
    have_ = true;
    return true;
}

// An "l" is taken off first: "lr" gives keep_ 1 and mode 'r'. Null, "", "l" alone and unknown
// letters all end up as 'a'.
int cclipboard::open(const char* mode) noexcept {
    const char* m = mode ? mode : "";
    keep_ = 0;
    if (*m == 'l') {
        keep_ = 1;
        ++m;
    }
    mode_ = *m == 'r' || *m == 'w' ? *m : 'a';
    pos_ = 0;
    have_ = false;
    // Opening a stream that is still open closes it first, which keeps opens and closes paired.
    if (open_ && g_backend) g_backend->close();
    open_ = false;
    if (!g_backend || !g_backend->open()) return -1;
    open_ = true;
    int rc = 0;
    if (mode_ == 'r') {
        if (!g_backend->hastext())
            rc = -1;
        else if (keep_)
            fetch();
    } else if (mode_ == 'w') {
        // Mode "w" wipes the clipboard already at open, even if nothing is written afterwards.
        g_backend->empty();
        g_backend->settext(std::string());
    } else {
        // Kept open for append, the position starts behind the text (length 5 gives 6), so reads
        // report the end. Without keep-open it stays 0.
        if (keep_ && g_backend->hastext() && fetch()) pos_ = len_ + 1;
        if (!g_backend->hastext()) {
            g_backend->empty();
            g_backend->settext(std::string());
        }
    }
    if (!keep_) {
        g_backend->close();
        open_ = false;
    }
    return rc;
}

int cclipboard::close() noexcept {
    if (!open_) return 0;
    if (g_backend) g_backend->close();
    open_ = false;
    return 1;
}

// The position always moves by the whole line, even where buf is null or too small. With "ab\ncd"
// and size 2, buf gets "a" and the position becomes 3, the start of "cd". After a last line
// without a line feed the position is len_ + 1, hence the >= in the end test.
int cclipboard::getline(char* buf, int size) noexcept {
    if (!begin()) return -1;
    // The text is fetched anew but pos_ is kept, so the position applies to whatever the clipboard
    // holds now.
    if (!keep_) fetch();
    // Kept open, the text was taken at open and nobody else changes it:
    // asking again would copy the whole text for every byte read.
    const bool still = keep_ || (g_backend && g_backend->hastext());
    finish();
    if (!have_ || pos_ >= len_ || !still) return -1;
    if (buf && size > 0) {
        const char* p = text_.c_str() + pos_;
        int n = 0;
        while (n < size - 1 && p[n] && p[n] != '\n') {
            buf[n] = p[n];
            ++n;
        }
        buf[n] = 0;
    }
    const char* nl = std::strchr(text_.c_str() + pos_, '\n');
    const int linelen = nl ? static_cast<int>(nl - (text_.c_str() + pos_)) : len_ - pos_;
    pos_ += linelen + 1;
    return 0;
}

// A byte of 0xFF is data, not the end: bytes come as 0..255.
int cclipboard::getch() noexcept {
    if (!begin()) return -1;
    if (!keep_) fetch();
    // Kept open, the text was taken at open and nobody else changes it:
    // asking again would copy the whole text for every byte read.
    const bool still = keep_ || (g_backend && g_backend->hastext());
    finish();
    if (!have_ || pos_ >= len_ || !still) return -1;
    return static_cast<unsigned char>(text_[static_cast<std::size_t>(pos_++)]);
}

// Works in any mode and leaves text_ and pos_ alone. An open stream is used as it is; otherwise
// the clipboard is opened and closed around this one write.
int cclipboard::puttext(const char* text) noexcept {
    if (!text || !g_backend) return -1;
    const bool was = open_;
    if (!was && !g_backend->open()) return -1;
    g_backend->empty();
    const int ok = g_backend->settext(std::string(text));
    if (!was) g_backend->close();
    return ok ? 0 : -1;
}

// Rewrites the whole clipboard on each call. Mode 'a' reads the current text, adds part and stores
// both; the other modes store part alone, so two putline calls in "w" leave only the second line.
int cclipboard::put(const std::string& part) noexcept {
    if (!begin()) return -1;
    std::string out;
    if (mode_ == 'w') g_backend->empty();
    try {
        if (mode_ == 'a') {
            std::string cur;
            if (g_backend->gettext(&cur)) {
                // Cut at the first zero byte, or part would land behind it, where fetch() no
                // longer reads.
                const std::size_t z = cur.find('\0');
                if (z != std::string::npos) cur.resize(z);
                out = cur;
            } else {
                g_backend->empty();
                g_backend->settext(std::string());
            }
        }
        out += part;
    } catch (...) {
        // The early return needs this too, or a stream that is not kept open would leave the
        // clipboard open.
        finish();
        return -1;
    }
    g_backend->empty();
    const int ok = g_backend->settext(out);
    finish();
    return ok ? 0 : -1;
}

int cclipboard::putline(const char* text) noexcept {
    if (!text || !*text) return -1;
    try {
        std::string part(text);
        if (!std::strchr(text, '\n')) part += '\n';
        return put(part);
    } catch (...) {
        return -1;
    }
}

// Only the low 8 bits of c are stored.
int cclipboard::putch(int c) noexcept {
    try {
        return put(std::string(1, static_cast<char>(c)));
    } catch (...) {
        return -1;
    }
}
