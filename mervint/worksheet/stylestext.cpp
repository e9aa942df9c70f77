// The cell style text: a cell's own formatting as one line of items
// "key: value ", written in a fixed order and read in any order. The text
// comes from files and the clipboard: every field copy is sized, and sizes
// and angles are brought into range before they reach the style.
#include <cstdarg>
#include <cstdio>
#include <string>

#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "worksheet/asgrid.h"

namespace {

// Bounds for the text taken in. formatstyle builds its line through writer, while parsestyle
// copies the text into a buffer of this size and hands each key it finds to a handler.
constexpr int kread = 2000;    // the first 1999 characters are read
constexpr int kface = 32;      // the font's face buffer (31 characters)
constexpr int kfield = 200;    // a brush or pen description
constexpr int kmaxsize = 409;  // largest font size taken, in points

// Format codes of the text and the grid's formats they stand for.
constexpr struct {
    int code;
    UINT format;
} kformats[] = {
    {1, 5},   {2, 14},  {3, 4},   {4, 0},   {5, 1},   {6, 2},   {7, 3},   {8, 6},   {9, 7},   {10, 8},
    {11, 9},  {12, 10}, {13, 11}, {14, 12}, {15, 13}, {16, 15}, {17, 16}, {18, 17}, {19, 18}, {20, 25},
    {21, 26}, {22, 27}, {23, 23}, {24, 24}, {25, 19}, {26, 20}, {27, 21}, {28, 22},
};

// Format 14 gives code 2. Since no code is 0, 0 can mean that the format has none, and writecell
// then leaves the item out.
int codeof(UINT format) {
    for (const auto& f : kformats)
        if (f.format == format) return f.code;
    return 0;
}

// The sides in the order of their keys.
constexpr struct {
    const char* key;
    GXBorderType side;
} kborders[] = {
    {"cbdup: ", gxBorderTop},
    {"cbddn: ", gxBorderBottom},
    {"cbdlt: ", gxBorderLeft},
    {"cbdrt: ", gxBorderRight},
};

// Three-way choices: the grid's value of '1', '2', '3'.
constexpr DWORD khalign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
constexpr DWORD kvalign[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};

// DT_CENTER in khalign gives '2'; the reader turns it back with c - '1'. The result 0 means the
// value is not in the table, and no item is written.
char choice(DWORD value, const DWORD (&table)[3]) {
    for (int i = 0; i < 3; ++i)
        if (table[i] == value) return static_cast<char>('1' + i);
    return 0;
}

class writer {
public:
    // The implicit object counts as argument 1 in the attribute, so the format is 2 and the values
    // start at 3.
    void item(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        char buf[512];
        va_list ap;
        va_start(ap, fmt);
        std::vsnprintf(buf, sizeof buf, fmt, ap);
        va_end(ap);
        text += buf;
    }
    void flag(const char* key, BOOL on) { item("%s: %c ", key, on ? '1' : '0'); }
    std::string text;
};

// Each item depends on its GetInclude test, so an attribute that the style does not set itself
// stays out of the text.
void writefont(writer& w, const CGXFont& f) {
    if (f.GetIncludeFaceName()) w.item("fname: '%s' ", f.GetFaceName().GetString());
    if (f.GetIncludeSize()) w.item("fsize: %d ", static_cast<int>(f.GetSize()));
    if (f.GetIncludeWeight()) w.flag("fbold", f.GetBold());
    if (f.GetIncludeItalic()) w.flag("fital", f.GetItalic());
    if (f.GetIncludeUnderline()) w.flag("fudln", f.GetUnderline());
    if (f.GetIncludeOrientation()) w.item("fortn: %d ", static_cast<int>(f.GetOrientation()));
    if (f.GetIncludeStrikeOut()) w.flag("fstrk", f.GetStrikeOut());
}

void writecell(writer& w, const CGXStyle& s) {
    // The range test keeps the digit within '1' to '3', the values onc3dfr accepts.
    if (s.GetIncludeDraw3dFrame() && s.GetDraw3dFrame() >= 0 && s.GetDraw3dFrame() <= 2)
        w.item("c3dfr: %c ", '1' + s.GetDraw3dFrame());
    if (s.GetIncludeWrapText()) w.flag("cwrpt", s.GetWrapText());
    if (s.GetIncludeAutoSize()) w.flag("cauts", s.GetAutoSize());
    if (s.GetIncludeHorizontalAlignment())
        if (char c = choice(s.GetHorizontalAlignment(), khalign)) w.item("chagn: %c ", c);
    if (s.GetIncludeVerticalAlignment())
        if (char c = choice(s.GetVerticalAlignment(), kvalign)) w.item("cvagn: %c ", c);
    if (s.GetIncludeFormat())
        if (int code = codeof(s.GetFormat())) w.item("cfrmt: %d ", code);
    if (s.GetIncludePlaces()) w.item("cplcs: %d ", static_cast<int>(s.GetPlaces()));
    if (s.GetIncludeInterior()) w.item("cintr: '%s' ", s.GetInterior().GetDescription().GetString());
    if (s.GetIncludeTextColor()) {
        const COLORREF c = s.GetTextColor();
        w.item("ffclr: %d %d %d ", GetRValue(c), GetGValue(c), GetBValue(c));
    }
    // The table keys end in ": ", so "%.5s" takes the five letters and the format adds the colon
    // itself.
    for (const auto& b : kborders)
        if (s.GetIncludeBorders(b.side))
            w.item("%.5s: '%s' ", b.key, s.GetBorders(b.side).GetDescription().GetString());
}

// Also asks about the control, for which writecell has no item: a style that sets just a control
// gives an empty text and still counts as carrying something.
bool carriesnothing(const CGXStyle& s) {
    bool border = false;
    for (const auto& b : kborders) border = border || s.GetIncludeBorders(b.side);
    return !(s.GetIncludeControl() || s.GetIncludeFont() || s.GetIncludeDraw3dFrame() ||
             s.GetIncludeWrapText() || s.GetIncludeAutoSize() || s.GetIncludeHorizontalAlignment() ||
             s.GetIncludeVerticalAlignment() || s.GetIncludeFormat() || s.GetIncludePlaces() ||
             s.GetIncludeInterior() || s.GetIncludeTextColor() || border);
}

// ---- reading ----

struct reader {
    cparse p;
    CGXStyle& style;
    CGXFont font;  // laid over the style's font at the end

    // The value character after blanks: '1'... (moved past), or 0.
    char flag() {
        // At the end of the text nothing is stepped over, so the position never passes the
        // terminator.
        p.skip(" \t");
        const char c = *p.pos();
        if (c) p.step();
        return c;
    }
    void field(char* buf, int size) { p.field(buf, size); }
};

using handler = void (*)(reader&);

// The number is read and dropped, so that it is not searched for keys; the style is unchanged.
void onctype(reader& r) { r.p.getint(); }
void onfname(reader& r) {
    char face[kface];
    r.field(face, kface);
    r.font.SetFaceName(face);
}
// Sizes below 1 are ignored and large ones capped: 500 is stored as 409.
void onfsize(reader& r) {
    const std::int32_t n = r.p.getint();
    if (n >= 1) r.font.SetSize(n > kmaxsize ? kmaxsize : n);
}
// '1' sets the attribute; with any other character it stays unset in the font collected here. The
// other on/off handlers work alike.
void onfbold(reader& r) {
    if (r.flag() == '1') r.font.SetBold(TRUE);
}
void onfital(reader& r) {
    if (r.flag() == '1') r.font.SetItalic(TRUE);
}
void onfudln(reader& r) {
    if (r.flag() == '1') r.font.SetUnderline(TRUE);
}
void onfstrk(reader& r) {
    if (r.flag() == '1') r.font.SetStrikeOut(TRUE);
}
void onfortn(reader& r) {
    // The remainder keeps the sign of the number, so negative angles need the correction: -900
    // becomes 2700, and 4000 becomes 400.
    std::int32_t n = r.p.getint() % 3600;
    if (n < 0) n += 3600;
    r.font.SetOrientation(n);
}
void onffclr(reader& r) {
    // Each part is cut to its low byte, so 300 becomes 44. The steps between the reads pass the
    // one separator character.
    const int red = r.p.getint() & 0xFF;
    r.p.step();
    const int green = r.p.getint() & 0xFF;
    r.p.step();
    const int blue = r.p.getint() & 0xFF;
    r.style.SetTextColor(RGB(red, green, blue));
}
void oncintr(reader& r) {
    char text[kfield];
    r.field(text, kfield);
    CGXBrush b;
    // A description the brush refuses leaves the style's interior as it was; onborder treats pens
    // the same way.
    if (b.SetDescription(text)) r.style.SetInterior(b);
}
void onc3dfr(reader& r) {
    const char c = r.flag();
    if (c >= '1' && c <= '3') r.style.SetDraw3dFrame(c - '1');
}
void oncvagn(reader& r) {
    const char c = r.flag();
    if (c >= '1' && c <= '3') r.style.SetVerticalAlignment(kvalign[c - '1']);
}
void onchagn(reader& r) {
    const char c = r.flag();
    if (c >= '1' && c <= '3') r.style.SetHorizontalAlignment(khalign[c - '1']);
}
void oncfrmt(reader& r) {
    const std::int32_t n = r.p.getint();
    // A code missing from the table matches nothing and leaves the format alone.
    for (const auto& f : kformats)
        if (f.code == n) r.style.SetFormat(f.format);
}
void oncwrpt(reader& r) {
    if (r.flag() == '1') r.style.SetWrapText(TRUE);
}
void oncauts(reader& r) {
    if (r.flag() == '1') r.style.SetAutoSize(TRUE);
}
// Just the low four bits are kept, so the result is 0 to 15: 18 becomes 2.
void oncplcs(reader& r) { r.style.SetPlaces(static_cast<UINT>(r.p.getint()) & 0xF); }
template <GXBorderType side>
void onborder(reader& r) {
    char text[kfield];
    r.field(text, kfield);
    CGXPen pen;
    if (pen.SetDescription(text)) r.style.SetBorders(side, pen);
}

// The keys in the order they are tried.
constexpr struct {
    const char* key;
    handler fn;
} kkeys[] = {
    {"ctype:", onctype},
    {"fname:", onfname},
    {"fsize:", onfsize},
    {"fbold:", onfbold},
    {"fital:", onfital},
    {"fudln:", onfudln},
    {"fortn:", onfortn},
    {"fstrk:", onfstrk},
    {"ffclr:", onffclr},
    {"cintr:", oncintr},
    {"c3dfr:", onc3dfr},
    {"cvagn:", oncvagn},
    {"chagn:", onchagn},
    {"cfrmt:", oncfrmt},
    {"cwrpt:", oncwrpt},
    {"cauts:", oncauts},
    {"cplcs:", oncplcs},
    {"cbdup:", onborder<gxBorderTop>},
    {"cbddn:", onborder<gxBorderBottom>},
    {"cbdlt:", onborder<gxBorderLeft>},
    {"cbdrt:", onborder<gxBorderRight>},
};

}  // namespace

// The answer comes from the style, not from the text: 1 when it carries nothing, else 0. A caller
// may therefore pass a null out just to ask. An exception while building, such as failed memory,
// gives an empty text instead of leaving this noexcept function.
int casgrid::formatstyle(char* out, int size, const CGXStyle& style) noexcept {
    writer w;
    try {
        if (style.GetIncludeFont()) writefont(w, style.GetFont());
        writecell(w, style);
    } catch (...) {
        w.text.clear();
    }
    if (out && size > 0) strncpyz(out, w.text.c_str(), size);
    return carriesnothing(style) ? 1 : 0;
}

int casgrid::parsestyle(const char* text, CGXStyle& style) noexcept {
    char buf[kread];
    strncpyz(buf, text);
    // The style is held by reference, so cell items take effect as they are read, on top of what
    // the caller's style already has. Font items gather in a separate font.
    reader r{cparse{}, style, CGXFont{}};
    r.p.set(buf);
    while (r.p.skip(" \t"), r.p.more()) {
        bool hit = false;
        for (const auto& k : kkeys) {
            if (!r.p.key(k.key)) continue;
            k.fn(r);
            hit = true;
            break;
        }
        // Unknown text is passed one character at a time until a key matches, so a damaged item
        // does not stop the ones after it.
        if (!hit) r.p.step();
    }
    // The font goes in once, after the whole text, so font items may be scattered among the
    // others. With none read, the call is left out and the style's own font is untouched.
    if (!r.font.IsEmpty()) style.SetFont(r.font, gxOverride);
    return 0;
}
