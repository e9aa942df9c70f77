// Self-print of a splitter.
#include "textutil/words.h"

#include "textutil/clocale.h"
#include "textutil/escapes.h"

#include <cstring>
#include <string>

namespace {
// Builds a one-line diagnostic dump of a splitter in the caller's buffer. A small appender holds
// the buffer and the length reached, and each formatted piece goes in at that length, so the order
// of calls is the order of the text. Once the buffer is full, later pieces are dropped and the
// caller gets a cut text with no error.
struct Pr {
    char* buf;
    int size;
    int len = 0;
    __attribute__((format(printf, 2, 3))) void f(const char* fmt, ...) noexcept {
        if (size <= 0 || len >= size - 1) return;
        va_list ap;
        va_start(ap, fmt);
        const int n = tu::vsnprintf_c(buf + len, static_cast<size_t>(size - len), fmt, ap);
        va_end(ap);
        // The length stops at size - 1, the terminator's place: with size 10, len 7 and n 5 it
        // becomes 9, and later calls return at once.
        if (n > 0) len = len + n > size - 1 ? size - 1 : len + n;
    }
    void names(const char* s, int n) noexcept {
        for (int i = 0; i < n; ++i) {
            // The cast keeps bytes above 127 from turning negative where char is signed.
            const char* nm = chrname(static_cast<unsigned char>(s[i]));
            f("%s", nm ? nm : "?");
        }
    }
};
}  // namespace

char* cwords::print(char* buf, int size) const noexcept {
    if (!buf || size <= 0) return buf;
    // Needed for size 1, where no append gets past the room check.
    buf[0] = 0;
    Pr p{buf, size};
    p.f("block %s:%d/%d", block_ ? "@" : "null", used_, size_);
    p.f(", mode %s", mode_);
    auto tab = [&](const char* name, int off, bool ext, int cnt, int dim) {
        // '?' marks a dimension from 0 up to cnt - 1: cnt 5 with dim 3 gives "5?3", while dim -1
        // gives "5/-1".
        const char rel = dim >= 0 && dim < cnt ? '?' : '/';
        // A negative offset prints null even when an external table is set.
        if (off >= 0 && !ext)
            p.f(", %s ^%d:%d%c%d", name, off, cnt, rel, dim);
        else if (off >= 0)
            p.f(", %s @:%d%c%d", name, cnt, rel, dim);
        else
            p.f(", %s null:%d%c%d", name, cnt, rel, dim);
    };
    tab("word", word_.off, wordext_ != nullptr, count_, word_.dim);
    tab("wosp", wosp_.off, wospext_ != nullptr, wosp_.used, wosp_.dim);
    tab("wlen", wlen_.off, false, count_, wlen_.dim);
    tab("from", from_.off, false, count_, from_.dim);
    tab("upto", upto_.off, false, count_, upto_.dim);
    tab("bare", bare_.off, false, count_, bare_.dim);
    tab("orig", orig_.off, false, count_, orig_.dim);
    tab("orsp", orsp_.off, false, orsp_.used, orsp_.dim);
    if (source_)
        p.f(", source @:%d", static_cast<int>(std::strlen(source_)));
    else
        p.f(", source null");
    p.f(", sfrom %d, supto %d", sfrom_, supto_);
    p.f(", next %d", next_);
    p.f(", n %d", n_);
    auto text = [&](const char* name, const char* s) {
        if (!s) {
            p.f(", %s null:", name);
            return;
        }
        // The offset has meaning only if s points into block_.
        p.f(", %s ^%d:", name, static_cast<int>(s - block_));
        p.names(s, static_cast<int>(std::strlen(s)));
    };
    if (pdel_) {
        p.f(", pdel ^%d:", static_cast<int>(pdel_ - block_));
        p.names(pdel_, static_cast<int>(std::strlen(pdel_)));
    } else {
        p.f(", pdel null");
    }
    p.f(", ndel %d", ndel_);
    text("white", lang_.white);
    text("qopcl", lang_.qopcl);
    text("escls", lang_.escls);
    auto list = [&](const char* name, const List& l) {
        if (l.off < 0) {
            p.f(", %s null:", name);
            return;
        }
        p.f(", %s ^%d:%d[ ", name, l.off, l.count);
        for (int k = 0; k < l.count; ++k) {
            int il = 0;
            // item() must run before the length is printed, since it sets il; two items of lengths
            // 2 and 1 give "[ 2.<names>, 1.<names> ]".
            const char* it = item(l, k, &il);
            p.f("%s%d.", k ? ", " : "", il);
            p.names(it, il);
        }
        p.f(" ]");
    };
    list("com", lang_.com);
    list("del", lang_.del);
    list("key", lang_.key);
    return buf;
}
