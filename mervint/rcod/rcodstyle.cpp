// The readers of the report grid's colour, font and pen texts.
#include "rcod/rcodstyle.h"

#include <cstdlib>
#include <cstring>

#include "textutil/cursor.h"

namespace {

constexpr char kBlanks[] = " \t";
// A colour field holds at most this many characters.
constexpr int kColourField = 200;

// The parts of a colour field ("r:g:b") split at colons as the word
// splitter's option text "pd : word 4 wosp 20" splits them: empty parts
// count, and the parts share a 20-byte word space in which each takes its
// length and a terminator; a part that no longer fits is not kept and
// reads as 0. Exactly three parts make a colour.
constexpr int kColourSpace = 20;

int colourparts(const char* field, int* rgb) noexcept {
    if (!field[0]) return -1;
    const char* part[3];
    int len[3];
    int n = 0;
    const char* start = field;
    for (const char* p = field;; ++p) {
        if (*p != ':' && *p) continue;
        if (n < 3) {
            part[n] = start;
            len[n] = static_cast<int>(p - start);
        }
        ++n;
        if (!*p) break;
        start = p + 1;
    }
    if (n != 3) return -1;
    int used = 0;
    for (int i = 0; i < 3; ++i) {
        rgb[i] = 0;
        if (used + len[i] + 1 > kColourSpace) continue;
        used += len[i] + 1;
        char word[kColourSpace];
        std::memcpy(word, part[i], static_cast<std::size_t>(len[i]));
        word[len[i]] = 0;
        // As atoi reads it (the C library's conversion, cut to int).
        rgb[i] = static_cast<int>(std::strtol(word, nullptr, 10));
    }
    return 0;
}

// The commonest colour text, "color{r:g:b}" after blanks and tabs with
// one to three digits a part and nothing after it, read straight: what the
// full reader makes of it. False for any other text.
bool plaincolour(const char* t, int* rgb) noexcept {
    while (*t == ' ' || *t == '\t') ++t;
    for (const char* k = "color{"; *k; ++k, ++t)
        if (*t != *k) return false;
    int got[3];
    for (int i = 0; i < 3; ++i) {
        int v = 0, n = 0;
        for (unsigned d; (d = static_cast<unsigned char>(*t) - static_cast<unsigned>('0')) < 10; ++t) {
            if (++n > 3) return false;
            v = v * 10 + static_cast<int>(d);
        }
        if (n == 0 || *t++ != (i < 2 ? ':' : '}')) return false;
        got[i] = v;
    }
    if (*t) return false;
    for (int i = 0; i < 3; ++i) rgb[i] = got[i];
    return true;
}

struct penname {
    const char* name;
    int style;
};
// Tested in this order, so the longer dash names win.
constexpr penname kPens[] = {
    {"PS_DASHDOTDOT", 4}, {"PS_DASHDOT", 3}, {"PS_DASH", 1}, {"PS_SOLID", 0}, {"PS_DOT", 2}, {"PS_NULL", 5},
};

// The full reader of a colour text: 0 with rgb written, or -1.
int readcolour(const char* text, int (&rgb)[3]) noexcept {
    cparse p;
    p.set(text);
    int status = -1;
    while (p.skip(kBlanks), p.more()) {
        // Every colour keyword begins with "color": other positions step on
        // at once.
        if (*p.pos() == 'c' && p.key("color")) {
            // "color1" and "color2" are read as "color".
            if (*p.pos() == '1' || *p.pos() == '2') p.step();
            char field[kColourField + 1];
            p.field(field);
            int got[3];
            status = colourparts(field, got);
            if (status == 0)
                for (int i = 0; i < 3; ++i) rgb[i] = got[i];
        } else {
            p.step();
        }
    }
    return status;
}

}  // namespace

int crcodcolour(const char* text, int* r, int* g, int* b) noexcept {
    int rgb[3] = {0, 0, 0};
    if (!(text && plaincolour(text, rgb)) && readcolour(text, rgb) != 0) return -1;
    if (r) *r = rgb[0];
    if (g) *g = rgb[1];
    if (b) *b = rgb[2];
    return 0;
}

long crcodcolourref(const char* text) noexcept {
    int r, g, b;
    if (crcodcolour(text, &r, &g, &b) != 0) return -1;
    return static_cast<long>(RGB(r & 255, g & 255, b & 255));
}

int crcodfont(CGXFont& font, const char* text, const char** end) noexcept {
    cparse p;
    p.set(text);
    while (p.skip(kBlanks), p.more()) {
        // A keyword is only tried where its first character stands.
        const char c = *p.pos();
        if (c == 'n' && p.key("noitalic")) {
            font.SetItalic(FALSE);
        } else if (c == 'n' && p.key("nobold")) {
            font.SetWeight(400);
        } else if (c == 'n' && p.key("nounderline")) {
            font.SetUnderline(FALSE);
        } else if (c == 'i' && p.key("italic")) {
            font.SetItalic(TRUE);
        } else if (c == 'b' && p.key("bold")) {
            font.SetWeight(700);
        } else if (c == 'u' && p.key("underline")) {
            font.SetUnderline(TRUE);
        } else if (c == 's' && p.key("size")) {
            font.SetSize(p.getint());
        } else if (c == 'f' && p.key("face")) {
            char face[kColourField + 1];
            p.field(face);
            font.SetFaceName(face);
        } else {
            break;
        }
    }
    if (end) *end = p.pos();
    return 0;
}

int crcodpenstyle(const char* text, const char** end) noexcept {
    if (!text) return -1;
    cparse p;
    p.set(text);
    for (const penname& n : kPens)
        if (p.key(n.name)) {
            if (end) *end = p.pos();
            return n.style;
        }
    return -1;
}

int crcodpen(CGXPen& pen, const char* text, const char** end) noexcept {
    cparse p;
    p.set(text);
    while (p.skip(kBlanks), p.more()) {
        const char* at = p.pos();
        const char* after = nullptr;
        const int style = crcodpenstyle(at, &after);
        if (style >= 0) {
            pen.SetStyle(static_cast<UINT>(style));
            p.set(after);
        } else if (p.key("width")) {
            pen.SetWidth(p.getint());
        } else if (p.key("color")) {
            // The keyword and the rest of the text: its last colour decides.
            int r = 0, g = 0, b = 0;
            if (crcodcolour(at, &r, &g, &b) != 0) r = g = b = 0;
            pen.SetColor(RGB(r & 255, g & 255, b & 255));
        } else {
            break;
        }
    }
    if (end) *end = p.pos();
    return 0;
}
