// The compiler's input stream.
#include "expr/cabsemi.h"

#include <cstdio>

#include "expr/textbuf.h"

namespace cev {

namespace {
// Default tail of the input. It ends a last statement written without its own ";", which the
// parser demands after each statement, and it turns an empty text into a lone ";".
char semi[] = ";";
}

cabsemi::cabsemi(const char* t) noexcept : text(t), tail(semi) {
    ab[0] = &text;
    ab[1] = &tail;
}

cabsemi::cabsemi(const char* t, const char* second) noexcept : text(t), tail(second) {
    ab[0] = &text;
    ab[1] = &tail;
}

cabsemi::cabsemi(cab::cbase* stream) noexcept : text(), tail(semi) {
    ab[0] = stream;
    ab[1] = &tail;
}

cabsemi::cabsemi() noexcept : text(), tail() {}

cabsemi::~cabsemi() = default;

// A negative answer from the current stream moves here on to the next one. Nothing but restart()
// moves it back, so a stream that has ended is not asked again. The first null entry, or the end
// of the list, gives -1.
int cabsemi::getc() noexcept {
    while (here >= 0 && here < 3 && ab[here]) {
        // Its own texts without a virtual read per byte.
        cab::cbase* s = ab[here];
        const int c = s == &text ? text.nextbyte() : s == &tail ? tail.nextbyte() : s->cbase::getc();
        if (c >= 0) return c;
        ++here;
    }
    return -1;
}

int cabsemi::read(void* buf, int n) noexcept {
    if (!buf || n <= 0) return 0;
    auto* b = static_cast<unsigned char*>(buf);
    int got = 0;
    while (got < n) {
        const int c = getc();
        if (c < 0) break;
        b[got++] = static_cast<unsigned char>(c);
    }
    return got;
}

// Rewinds the tail, which an earlier pass may have read to its end. The new stream is not rewound
// and is read from where it stands.
void cabsemi::restart(cab::cbase* stream) noexcept {
    tail.seek(0, 0);
    ab[0] = stream;
    ab[1] = &tail;
    ab[2] = nullptr;
    here = 0;
}

char* cabsemi::print(char* buf, const char* /*opt*/) noexcept {
    char p[3][20100];
    for (int i = 0; i < 3; ++i) {
        // The list ends at the first absent stream.
        bool present = true;
        for (int k = 0; k <= i; ++k) present = present && ab[k] != nullptr;
        abprint(p[i], present ? ab[i] : nullptr);
    }
    textbuf t(buf, 1000);
    t.printf("ab-semi{ ab [ %s, %s, %s ], here %d }", p[0], p[1], p[2], here);
    return buf;
}

char* cabsemivis(char* buf, cabsemi* s) noexcept {
    if (!s) {
        std::snprintf(buf, 5, "null");
        return buf;
    }
    return s->vis(buf);
}

// Reader callback for ccg::compile(). The context must be a pointer to a cabsemi itself, as the
// cast from void* is not checked.
int cabsnext(void* context, ccg* /*cg*/) noexcept {
    return context ? static_cast<cabsemi*>(context)->getc() : -1;
}

}  // namespace cev
