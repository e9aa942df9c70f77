#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#ifdef __GLIBC__
#include <stdio_ext.h>
#endif

#include "streams/cfd.h"
#include "streams/cini.h"
#include "streams/linefast.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"

namespace cini {

namespace {
enum { kWalk0 = 1, kHead0, kHead1, kHead2, kSect0, kLine1, kSect2, kWalk2 };
constexpr int kLineBuf = 20000;
}  // namespace

cwalkbase::cwalkbase(char* nb, int ns, char* lb, int ls, const char* anchors) noexcept
    : sanchor('D'),
      namebuf(nb),
      namesize(ns),
      danchor('B'),
      linebuf(lb),
      linesize(ls),
      lineno(0),
      sectno(0),
      sectline(0),
      sseek(0),
      slen(0),
      dseek(0),
      dlen(0),
      prevpos(0),
      linepos_(0),
      endpos(0),
      lpart(nullptr),
      lpartlen(0),
      text(nullptr),
      textlen(0),
      dumpflags{},
      dumpsink(&lxlstdout),
      stream(nullptr) {
    inianchors(&sanchor, &danchor, anchors);
}

cwalkbase::~cwalkbase() = default;

int cwalkbase::event(int, int, const char*) noexcept { return 0; }
int cwalkbase::walk0() noexcept { return event('W', 0, "walk-0"); }
int cwalkbase::head0() noexcept { return event('H', 0, "head-0"); }
int cwalkbase::head1() noexcept { return event('H', 1, "head-1"); }
int cwalkbase::head2() noexcept { return event('H', 2, "head-2"); }
int cwalkbase::sect0() noexcept { return event('S', 0, "sect-0"); }
int cwalkbase::line1() noexcept { return event('L', 1, "line-1"); }
int cwalkbase::sect2() noexcept { return event('S', 2, "sect-2"); }
int cwalkbase::walk2() noexcept { return event('W', 2, "walk-2"); }
int cwalkbase::onsect(int, int, const char*) noexcept { return 0; }
int cwalkbase::online(int, int, const char*, int, const char*) noexcept { return 0; }
int cwalkbase::onsectend(int, int, const char*, int) noexcept { return 0; }

int cwalkbase::begin() noexcept { return step(0, nullptr, -1); }
int cwalkbase::line(const char* t) noexcept { return step(1, t, -1); }
int cwalkbase::linepos(const char* t, int pos) noexcept { return step(1, t, pos); }
int cwalkbase::end() noexcept { return step(2, nullptr, -1); }

int cwalkbase::setdump(const char* flags) noexcept {
    strncpyz(dumpflags, flags ? flags : "");
    return 0;
}
int cwalkbase::dumpflag(int c) const noexcept {
    return c != 0 && std::strchr(dumpflags, c) != nullptr ? 1 : 0;
}

// The steps of step() below are inlined into it (always_inline): a walk
// runs them for every line, and their calls cost more than their work.

// The trace row (when asked for), then the event.
[[gnu::always_inline]] inline int cwalkbase::fire(int which) noexcept {
    if (isdump('t')) trace(which);
    switch (which) {
    case kWalk0: return walk0();
    case kHead0: return head0();
    case kHead1: return head1();
    case kHead2: return head2();
    case kSect0: return sect0();
    case kLine1: return line1();
    case kSect2: return sect2();
    default: return walk2();
    }
}

// The line into linebuf (cut to its size); the text to walk, and its
// length into *len.
[[gnu::always_inline]] inline const char* cwalkbase::takeline(const char* t, int n, int* len) noexcept {
    if (!linebuf) {
        *len = 0;
        return "";
    }
    if (t != linebuf && linesize > 0) {
        int m = n < linesize - 1 ? n : linesize - 1;
        if (m > 0) std::memcpy(linebuf, t, static_cast<std::size_t>(m));
        linebuf[m] = 0;
        *len = m;
    } else {
        *len = t == linebuf ? n : static_cast<int>(std::strlen(linebuf));
    }
    return linebuf;
}

void cwalkbase::restart() noexcept {
    sseek = slen = dseek = dlen = prevpos = linepos_ = endpos = 0;
    lineno = sectno = sectline = -1;
    if (namebuf && namesize > 0) namebuf[0] = 0;
}

// sect-2 for the open section, its listings and its end hook.
[[gnu::always_inline]] inline int cwalkbase::closesection() noexcept {
    int r = fire(kSect2);
    if (r != 0) return r;
    if (isdump('s')) dumpsink->printf("2: %3d%3d%3d %s", lineno, sectno, sectline, name());
    if (isdump('S') && stream && sectno >= 0) sectable();
    return onsectend(lineno, sectno, name(), sectline);
}

// A head line starts the next section: its seeks, parts and name (b: the
// positions iniparsehead found in lb).
[[gnu::always_inline]] inline void cwalkbase::opensection(const int* b, const char* lb) noexcept {
    ++sectno;
    sectline = danchor == 'C' ? -1 : 0;
    int hs, he, ds, le;
    iniseeks(&hs, &he, &ds, &le, linepos_, sanchor, danchor, b);
    sseek = hs;
    slen = he - hs;
    dseek = ds;
    dlen = le - ds;
    lpart = lb + (sseek - linepos_);
    lpartlen = slen;
    text = lb + (dseek - linepos_);
    textlen = dlen;
    if (namebuf && namesize > 0) {
        int len = b[4] - b[3];
        if (len > namesize - 1) len = namesize - 1;
        std::memcpy(namebuf, lb + b[3], static_cast<std::size_t>(len));
        namebuf[len] = 0;
    }
}

// sect-0 and its hook, then line-1 for the text after the data anchor.
[[gnu::always_inline]] inline int cwalkbase::announcesection() noexcept {
    int saved = textlen;
    textlen = -1;
    int r = fire(kSect0);
    if (r == 0) {
        if (isdump('s')) dumpsink->printf("0: %3d%3d    %s", lineno, sectno, name());
        r = onsect(lineno, sectno, name());
    }
    textlen = saved;
    if (textlen > 0) {
        int savedl = lpartlen;
        lpartlen = -1;
        r = dataline(text, textlen);
        lpartlen = savedl;
    }
    return r;
}

// line-1, its listing and the line hook. len >= 0: the listing shows the
// first len characters only (the data part of a head line).
[[gnu::always_inline]] inline int cwalkbase::dataline(const char* line, int len) noexcept {
    int r = fire(kLine1);
    if (r != 0) return r;
    if (isdump('s')) {
        char vis[kLineBuf];
        char part[kLineBuf];
        const char* shown = line;
        if (len >= 0) {
            // Counted unsigned, so that no path the compiler follows (with
            // len's sign test out of its sight) copies a negative count.
            const std::size_t want = static_cast<std::size_t>(len);
            const std::size_t m = want < kLineBuf ? want : kLineBuf - 1;
            std::memcpy(part, line, m);
            part[m] = 0;
            shown = part;
        }
        dumpsink->printf("1: %3d%3d%3d %s %s", lineno, sectno, sectline, name(), inivisible(vis, shown));
    }
    return online(lineno, sectno, name(), sectline, line);
}

int cwalkbase::finishwalk() noexcept {
    if (isdump('S') && stream && sectno >= 0)
        dumpsink->printf(
            "+------------------------------------------------------------------------------------------+");
    return fire(kWalk2);
}

int cwalkbase::step(int k, const char* t, int p) noexcept {
    int n = !t ? 0 : t == known_ ? knownlen_ : static_cast<int>(std::strlen(t));
    int lblen;
    const char* lb = takeline(t, n, &lblen);
    int b[12];
    // A head opens with "[" after its blanks: other lines need no parse.
    const char* first = lb;
    while (tu::isblank(*first)) ++first;
    bool head = k == 1 && *first == '[' && iniparsehead(b, nullptr, lb, lblen) == 1;
    bool plain = k == 1 && !head;
    lpart = text = lb;
    lpartlen = textlen = -1;
    int r = 0;
    if (k == 0) {
        restart();
        r = fire(kWalk0);
    }
    if (k == 1) {
        prevpos = linepos_;
        linepos_ = endpos;
        endpos = p > endpos ? p : endpos + n;
    }
    // The file head: the lines before the first section.
    if (plain && sectno == -1 && lineno == -1) r = fire(kHead0);
    if (k == 1) {
        ++lineno;
        if (plain && sectno == -1) r = fire(kHead1);
    }
    if (sectno == -1 && ((head && lineno > 0) || (k == 2 && lineno >= 0))) r = fire(kHead2);
    if ((head && sectno >= 0) || k == 2) r = closesection();
    if (head) {
        opensection(b, lb);
        r = announcesection();
    }
    if (plain) {
        lpartlen = -1;
        // The length of the text as held in linebuf: a line cut to the
        // buffer must not announce more characters than it holds. Unless
        // a file-head event ran (and could have written linebuf), that is
        // the length takeline measured.
        textlen = sectno == -1 ? static_cast<int>(std::strlen(lb)) : lblen;
        if (sectno >= 0) {
            ++sectline;
            dlen += endpos - linepos_;
            r = dataline(lb, -1);
        }
    }
    if (k == 2) r = finishwalk();
    return r;
}

int cwalkbase::walkstream(cab::cbase* s) noexcept {
    cab::cbase* prev = stream;
    stream = s;
    begin();
    int r = 0;
    if (s) {
        char buf[kLineBuf];
        // getline's own fast path, asked also whether the line holds a 0.
        const cab::linefastfn fast = cab::linefastof(s);
        for (;;) {
            bool zero = false;
            int n = fast ? fast(s, buf, kLineBuf, true, &zero) : cab::kNoFastPath;
            if (n == cab::kNoFastPath) {
                n = s->getline(buf, kLineBuf);
                zero = true;
            }
            if (n < 0) break;
            known_ = zero ? nullptr : buf;
            knownlen_ = n;
            r = line(buf);
            known_ = nullptr;
            if (r != 0) break;
        }
    }
    end();
    stream = prev;
    return r;
}

int cwalkbase::walkfile(const char* path) noexcept {
    // A walk reads the file once from start to end: large reads. Handed no
    // buffer, stdio keeps its own of one disk block whatever size is asked,
    // so the walk brings its own (declared before the file: it outlives the
    // FILE); without one it reads through stdio's. The FILE is this walk's
    // own, so no other thread can reach it: no locking.
    constexpr std::size_t kReadBuf = 1 << 16;
    const std::unique_ptr<char[]> readbuf(new (std::nothrow) char[kReadBuf]);
    cab::cfd f;
    if (f.fopen(path, "rb") != 0) return -1;
    if (readbuf) std::setvbuf(f.file(), readbuf.get(), _IOFBF, kReadBuf);
#ifdef __GLIBC__
    __fsetlocking(f.file(), FSETLOCKING_BYCALLER);
#endif
    int r = walkstream(&f);
    f.close();
    return r;
}

char* cwalkbase::print(char* buf) noexcept {
    tu::snprintf_c(buf, 200, "L %d:%d:%d, S %d:%d(%d) D %d:%d(%d), s %d:%d:%d, anchor %c%c", lineno, sectno,
                   sectline, sseek, slen, sseek + slen, dseek, dlen, dseek + dlen, prevpos, linepos_, endpos,
                   sanchor, danchor);
    return buf;
}

}  // namespace cini
