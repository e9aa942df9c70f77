// Dialog auto-resize, the plain functions: building the table, guessing
// anchors, anchor texts, applying a size and the dump.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/cardialoglist.h"
#include "mfc/wnd/controls.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace {

// ---- stretching by window class -------------------------------------------

// When an entry of a class stretches along one axis.
enum stretch : unsigned char {
    kNo,
    kYes,
    kMultiline,   // a multi-line edit
    kVScroll,     // a static with a vertical scroll bar
    kHorizontal,  // a track bar or scroll bar lying horizontally
    kVertical,    // the same standing
    kGroupBox,    // a button that is a group box
};

// h and v are conditions rather than answers: applies settles them for each window from its style,
// so one class can stretch differently from control to control.
struct class_stretch {
    const char* name;
    stretch h;
    stretch v;
};

// Compared ignoring case; any other class stretches neither way.
constexpr class_stretch kStretch[] = {
    {"listbox", kYes, kYes},
    {"SysListView32", kYes, kYes},
    {"SysTreeView32", kYes, kYes},
    {"SysTabControl32", kYes, kYes},
    {"Internet Explorer_Server", kYes, kYes},
    {"Shell Embedding", kYes, kYes},
    {"edit", kYes, kMultiline},
    {"richedit", kYes, kMultiline},
    {"RichEdit20A", kYes, kMultiline},
    {"helas", kYes, kNo},
    {"velas", kNo, kYes},
    {"hvelas", kYes, kYes},
    {"vhelas", kYes, kYes},
    {"noelas", kNo, kNo},
    {"hpstatic", kYes, kNo},
    {"hestatic", kYes, kNo},
    {"hmstatic", kYes, kNo},
    {"hdlg", kYes, kNo},
    {"vpstatic", kNo, kYes},
    {"vestatic", kNo, kYes},
    {"vmstatic", kNo, kYes},
    {"vdlg", kNo, kYes},
    {"hvpstatic", kYes, kYes},
    {"vhpstatic", kYes, kYes},
    {"hvestatic", kYes, kYes},
    {"vhestatic", kYes, kYes},
    {"hvmstatic", kYes, kYes},
    {"vhmstatic", kYes, kYes},
    {"hvdlg", kYes, kYes},
    {"vhdlg", kYes, kYes},
    {"nodlg", kNo, kNo},
    {"static", kYes, kVScroll},
    {"combobox", kYes, kNo},
    {"combolbox", kYes, kNo},
    {"comboboxex32", kYes, kNo},
    {"msctls_progress32", kYes, kNo},
    {"msctls_updown32", kNo, kNo},
    {"msctls_trackbar32", kHorizontal, kVertical},
    {"ScrollBar", kHorizontal, kVertical},
    {"CGXGridWnd", kYes, kYes},
    {"GXWND", kYes, kYes},
    {"CGXTabWnd", kYes, kYes},
    {"TChart", kYes, kYes},
    {"TChartChart", kYes, kYes},
    {"TODBCChart", kYes, kYes},
    {"TTeeCommander", kYes, kNo},
    {"TChartPageNavigator", kYes, kNo},
    {"SysGridView32", kYes, kYes},
    {"TSFLEX", kYes, kYes},
    {"hgroupbox", kYes, kNo},
    {"vgroupbox", kNo, kYes},
    {"hvgroupbox", kYes, kYes},
    {"button", kGroupBox, kGroupBox},
};

// Style bits the table reads (Windows values).
constexpr DWORD kTrackbarVert = 0x0002;   // TBS_VERT
constexpr DWORD kScrollbarVert = 0x0001;  // SBS_VERT

// Answers whether condition s holds for a window of class cls with this style; kNo falls to the
// default.
bool applies(stretch s, const char* cls, DWORD style) {
    switch (s) {
    case kYes: return true;
    case kMultiline: return (style & ES_MULTILINE) != 0;
    case kVScroll: return (style & WS_VSCROLL) != 0;
    case kHorizontal:
    case kVertical: {
        // The two bar classes keep their upright bit in different places, so the class decides
        // which bit is read.
        DWORD vert = strieq(cls, "ScrollBar") ? kScrollbarVert : kTrackbarVert;
        // Compares two truths: with the bit set only kVertical holds, with it clear only
        // kHorizontal. A bar with this pair in the table therefore stretches along its length and
        // never across.
        return ((style & vert) != 0) == (s == kVertical);
    }
    // The button type is a number in the low bits and not a flag, so the whole field is masked and
    // compared.
    case kGroupBox: return (style & BS_TYPEMASK) == BS_GROUPBOX;
    default: return false;
    }
}

void stretchof(ardlgentry& e) {
    char cls[64] = "";
    GetClassNameA(e.hwnd, cls, sizeof cls);
    DWORD style = static_cast<DWORD>(GetWindowLong(e.hwnd, GWL_STYLE));
    // The first row with the name wins. A class that is not listed leaves the entry's stretch
    // fields as they were set when it was made.
    for (const class_stretch& c : kStretch)
        if (strieq(cls, c.name)) {
            e.hstretch = applies(c.h, cls, style) ? 1 : 0;
            e.vstretch = applies(c.v, cls, style) ? 1 : 0;
            return;
        }
}

// Keeps the edges with the size worked out from them: ardlgguess reads the edges, while ardlgapply
// needs the size for entries that do not stretch.
void setrect(ardlgentry& e, const RECT& r) {
    e.left = r.left;
    e.top = r.top;
    e.right = r.right;
    e.bottom = r.bottom;
    e.width = r.right - r.left;
    e.height = r.bottom - r.top;
}

// ---- numbers -----------------------------------------------------------------

std::int32_t clamp32(long long v) {
    return static_cast<std::int32_t>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
}

// A decimal number at p (an optional sign when signed), saturating far
// beyond the int range; p moves past it.
long long readnumber(const char*& p, bool sign) {
    bool neg = false;
    if (sign && (*p == '+' || *p == '-')) neg = *p++ == '-';
    long long v = 0;
    while (tu::isdigit(static_cast<unsigned char>(*p))) {
        // Digits stop counting once v reaches 2^40, so v stays below about 1.1e13. Multiplied by
        // 100000 in scaled this is about 1.1e18, still within 64 bits. The remaining digits are
        // passed over all the same.
        if (v < (1LL << 40)) v = v * 10 + (*p - '0');
        ++p;
    }
    return neg ? -v : v;
}

// n x 100000 / d, in 64 bits, clamped to the int range.
std::int32_t scaled(long long n, long long d) { return clamp32(n * 100000 / d); }

// ---- one coordinate by an anchor --------------------------------------------

// The start edge for a size of `size`; w0 is 0 for a stretching entry.
long long startof(const ardlgedge& a, long long size, long long w0) {
    // A fixed entry passes its width as w0: centred with offset 0 and width 100 in a size of 400,
    // it starts at (400 - 100) / 2 = 150. A stretching one passes 0, so its start edge alone is
    // placed. A part counts in ten-thousandths, so 5000 is half the size.
    switch (a.kind) {
    case ardlgnear: return a.offset;
    case ardlgcentre: return (size - w0) / 2 + a.offset;
    case ardlgfar: return size - a.offset - w0;
    case ardlgpart: return a.offset + size * a.part / 10000;
    default: return 3939;
    }
}

long long endof(const ardlgedge& a, long long size, long long start, long long extent) {
    // A near end ignores its offset and keeps the entry's old extent from the new start; the other
    // kinds place the end by the size alone.
    switch (a.kind) {
    case ardlgnear: return start + extent;
    case ardlgcentre: return size / 2 + a.offset;
    case ardlgfar: return size - a.offset;
    case ardlgpart: return a.offset + size * a.part / 10000;
    default: return 3939;
    }
}

// Answers 0, which ardlgdump takes as leave to go on.
int silent(void*, const char*) { return 0; }

}  // namespace

// ---- building the table -------------------------------------------------------

int ardlgguess(std::int32_t* nearkind, std::int32_t* nearoffset, std::int32_t* farkind,
               std::int32_t* faroffset, int s, int e, int rs, int re, int stretch) {
    // The middle of the reference, against which an edge or a centre is measured.
    int m = (rs + re) / 2;
    // Strict tests: the near side wins only when closer than both others,
    // the middle when closer than the far side, else the far side.
    auto pick = [](long long dn, long long dm, long long df, long long on, long long om, long long of,
                   std::int32_t* kind, std::int32_t* offset) {
        if (dn < dm && dn < df) {
            *kind = ardlgnear;
            *offset = clamp32(on);
        } else if (dm < df) {
            *kind = ardlgcentre;
            *offset = clamp32(om);
        } else {
            *kind = ardlgfar;
            *offset = clamp32(of);
        }
    };
    auto dist = [](long long a) { return a < 0 ? -a : a; };
    // A stretching entry has its two edges judged apart. With a reference from 0 to 200 and an
    // entry from 10 to 190, the start is 10 from the near side and the end 10 from the far side.
    // At a size of 300 the entry then runs from 10 to 290.
    if (stretch) {
        if (nearkind && nearoffset)
            pick(s - rs, dist(s - m), re - s, s - rs, s - m, re - s, nearkind, nearoffset);
        if (farkind && faroffset)
            pick(e - rs, dist(e - m), re - e, e - rs, e - m, re - e, farkind, faroffset);
    } else {
        // A fixed entry is judged as a whole, by the gaps outside it and by its centre. From 80 to
        // 120 in 0 to 200 the centres agree, so it is centred with offset 0 and at a size of 300
        // starts at (300 - 40) / 2 = 130.
        int c = (s + e) / 2;
        if (nearkind && nearoffset)
            pick(s - rs, dist(m - c), re - e, s - rs, c - m, re - e, nearkind, nearoffset);
        // The far edge gets a plain near anchor, since ardlgapply takes it from the start and the
        // old size unless an anchor text later makes it a part.
        if (farkind && faroffset) {
            *farkind = ardlgnear;
            *faroffset = 0;
        }
    }
    return 0;
}

int ardlginit(ardlgentry* entries, int capacity, HWND dlg) {
    if (!entries || capacity <= 0 || !dlg) return 0;
    int n = 0;
    // One place is kept free for the dialog's own entry, which may be added after the children.
    // Children beyond the capacity are left out and so are not moved.
    for (HWND c = GetWindow(dlg, GW_CHILD); c && n < capacity - 1; c = GetWindow(c, GW_HWNDNEXT)) {
        ardlgentry& e = entries[n++];
        e = ardlgentry{};
        e.hwnd = c;
        RECT r{};
        // Screen coordinates, as the reference has them too; the guesses need only the
        // differences.
        GetWindowRect(c, &r);
        setrect(e, r);
    }
    int largest = -1;
    long long area = -1;
    for (int i = 0; i < n; ++i) {
        // Multiplied in 64 bits, so large sides cannot overflow.
        long long a = static_cast<long long>(entries[i].width) * entries[i].height;
        // A strict test, so of equally large children the first in window order is taken.
        if (a > area) {
            area = a;
            largest = i;
        }
    }
    int ref;
    char cls[64] = "";
    if (largest >= 0) GetClassNameA(entries[largest].hwnd, cls, sizeof cls);
    // Visible by its own style: while the dialog initialises, no child shows yet.
    bool visible = largest >= 0 && (GetWindowLong(entries[largest].hwnd, GWL_STYLE) & WS_VISIBLE);
    // Only a hidden button that is the largest child can be the reference. A dialog without
    // children also comes here, and the free place kept above takes its entry.
    if (largest < 0 || visible || !strieq(cls, "button")) {
        // The dialog itself is the reference: its client area, in screen
        // coordinates, since the new places are client coordinates.
        ardlgentry& d = entries[n];
        d = ardlgentry{};
        d.hwnd = dlg;
        d.isdialog = 1;
        RECT r{};
        GetClientRect(dlg, &r);
        if (CWnd* w = CWnd::FromHandle(dlg)) w->ClientToScreen(&r);
        setrect(d, r);
        ref = n++;
    } else {
        ref = largest;  // a hidden button marks the area the controls refer to
    }
    for (int i = 0; i < n; ++i) {
        ardlgentry& e = entries[i];
        e.isref = i == ref ? 1 : 0;
        if (e.isref) {
            // Measured against itself, a reference that is not empty gets near 0 and far 0, so a
            // hidden button used as reference is later stretched over the full new size.
            e.hstretch = e.vstretch = 1;
        } else if (!e.isdialog) {
            // Must come before the guesses below, which depend on the stretch fields. The dialog's
            // own entry is skipped, since it is never moved.
            stretchof(e);
        }
    }
    const ardlgentry& r = entries[ref];
    for (int i = 0; i < n; ++i) {
        ardlgentry& e = entries[i];
        ardlgguess(&e.l.kind, &e.l.offset, &e.r.kind, &e.r.offset, e.left, e.right, r.left, r.right,
                   e.hstretch);
        ardlgguess(&e.t.kind, &e.t.offset, &e.b.kind, &e.b.offset, e.top, e.bottom, r.top, r.bottom,
                   e.vstretch);
    }
    const cbpair quiet{&silent, nullptr};
    ardlgdump(&quiet, entries, n);
    return n;
}

// ---- anchor texts ----------------------------------------------------------------

int ardlganchor(ardlgentry* entries, int count, int index, const char* text) {
    if (!entries || !text || index < 0 || index >= count) return 0;
    ardlgentry& e = entries[index];
    ardlgedge* edge = nullptr;
    // With this divisor a number counts tenfold: "*500" becomes 500 * 100000 / 10000 = 5000, half
    // the size, and "+2" becomes 20 pixels. After "D100000" a number stands for itself, so "+2" is
    // 2 pixels. A D holds for the numbers after it, up to the next D.
    long long d = 10000;
    for (const char* p = text; *p;) {
        char c = *p;
        if (c == 'L' || c == 'l') {
            edge = &e.l;
        } else if (c == 'T' || c == 't') {
            edge = &e.t;
        } else if (c == 'R' || c == 'r') {
            edge = &e.r;
        } else if (c == 'B' || c == 'b') {
            edge = &e.b;
        } else if (c == 'D' || c == 'd') {
            ++p;
            d = readnumber(p, true);
            // Keeps the divisor above zero, as scaled divides by it.
            if (d <= 0) d = 10000;
            continue;
        } else if (c == '*' || c == '+' || c == '-' || tu::isdigit(static_cast<unsigned char>(c))) {
            // A bare digit is left for readnumber and counts as a part, like one after "*". A sign
            // must touch its number: "+ 2" reads as an offset of 0 and then as a part of 20.
            if (!tu::isdigit(static_cast<unsigned char>(c))) ++p;
            std::int32_t v = scaled(readnumber(p, false), d);
            // A number before the first edge letter is read past but sets nothing.
            if (edge) {
                if (c == '+')
                    edge->offset = v;
                else if (c == '-')
                    edge->offset = -v;
                else
                    edge->part = v;
                // Either number turns the edge into a part, and the other value keeps what it
                // held. "L *500" alone thus keeps the offset that ardlgguess found, so a text
                // should give both.
                edge->kind = ardlgpart;
            }
            continue;
        }
        // Steps past edge letters, blanks and any character without a meaning here.
        ++p;
    }
    return 0;
}

// Answers -1 when the window has no entry, which tells it from the 0 of ardlganchor.
int ardlganchorwnd(ardlgentry* entries, int count, HWND w, const char* text) {
    if (!entries || !w) return -1;
    for (int i = 0; i < count; ++i)
        if (entries[i].hwnd == w) return ardlganchor(entries, count, i, text);
    return -1;
}

int ardlganchorid(ardlgentry* entries, int count, int id, const char* text) {
    if (!entries) return -1;
    HWND dlg = nullptr;
    // The dialog is found through its own entry in the table. A table whose reference is a hidden
    // button has no such entry, and the answer is then -1.
    for (int i = 0; i < count && !dlg; ++i)
        if (entries[i].isdialog) dlg = entries[i].hwnd;
    if (!dlg) return -1;
    // The first child with the id is taken, so among controls that share an id the later ones
    // cannot be reached this way; ardlganchorwnd can name them.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (GetDlgCtrlID(c) == id) return ardlganchorwnd(entries, count, c, text);
    return -1;
}

// ---- applying a size ---------------------------------------------------------------

int ardlgmove(void*, HWND w, int x, int y, int cx, int cy, int repaint) {
    // A control may have been destroyed since the table was built, so its handle is tested before
    // use.
    CWnd* wnd = ::IsWindow(w) ? CWnd::FromHandle(w) : nullptr;
    if (!wnd) return 0;
    // Moved without painting; the Invalidate after it marks the whole window, so it is drawn once
    // at its new size.
    wnd->MoveWindow(x, y, cx, cy, FALSE);
    if (repaint) wnd->Invalidate(TRUE);
    return 1;
}

int ardlgapply(ardlgentry* entries, int* count, int capacity, HWND dlg, int w, int h, ardlgmovefn move,
               void* context) {
    if (!dlg || !entries || !count || capacity <= 0) return 0;
    // A table of one entry is built again too, as it may hold just the dialog from a time before
    // its children were made. Building anew drops the anchor texts, so these must be set on a
    // table that already has its controls.
    if (*count == 0 || *count == 1) *count = ardlginit(entries, capacity, dlg);
    if (!move) move = &ardlgmove;
    for (int i = 0; i < *count && i < capacity; ++i) {
        const ardlgentry& e = entries[i];
        // Only a fixed entry gives its width, which startof needs to centre it or to set it
        // against the far side.
        long long x = startof(e.l, w, e.hstretch ? 0 : e.width);
        // A fixed entry keeps its width unless an anchor text made its right edge a part. With "L
        // *500 +20 R *500 +25" and a width of 800, x is 400 + 200 = 600 and right is 400 + 250 =
        // 650, so the control becomes 50 wide.
        long long right = e.hstretch || e.r.kind == ardlgpart ? endof(e.r, w, x, e.width) : x + e.width;
        long long y = startof(e.t, h, e.vstretch ? 0 : e.height);
        long long bottom = e.vstretch || e.b.kind == ardlgpart ? endof(e.b, h, y, e.height) : y + e.height;
        // The dialog is in the table only as the reference; its size is what is being applied, so
        // it is not moved.
        if (e.isdialog) continue;
        // The edges are turned into a position and a size here, and clamped only now, so the sums
        // above stay in 64 bits.
        move(context, e.hwnd, clamp32(x), clamp32(y), clamp32(right - x), clamp32(bottom - y), 1);
    }
    return 0;
}

int ardlgonsize(ardlgentry* entries, int* count, int capacity, HWND dlg, int w, int h) {
    return ardlgapply(entries, count, capacity, dlg, w, h, nullptr, nullptr);
}

// ---- the dump ------------------------------------------------------------------------

int ardlgdump(const cbpair* sink, const ardlgentry* entries, int count) {
    if (!sink || !sink->proc) return 0;
    auto line = [sink](const char* text) { return sink->proc(sink->data, text); };
    // An answer from the sink other than 0 ends the dump at that line and is returned to the
    // caller.
    if (int rc = line("seq CtID Class_______ Style___ ExStyle_ Rect________________ Size______ HC__ VC__ "
                      "L__________ T__________ R__________ B__________ D L H V"))
        return rc;
    if (int rc = line("                                            L    T    R    B     W    H")) return rc;
    static const char kHorizontal[] = "<|>+?";
    static const char kVertical[] = "^=_+?";
    // The kind is the index into the set, so the letters must stay in the order of the kinds; a
    // value outside 0 to 3 shows as "?".
    auto letter = [](const char* set, std::int32_t kind) { return set[kind >= 0 && kind <= 3 ? kind : 4]; };
    // Null entries leave just the headings and the closing line.
    for (int i = 0; entries && i < count; ++i) {
        const ardlgentry& e = entries[i];
        char cls[64] = "";
        // The dialog's entry gets a spelled-out name in place of its window class, so it stands
        // out among the controls.
        if (e.isdialog)
            strncpyz(cls, "d i a l o g");
        else
            GetClassNameA(e.hwnd, cls, sizeof cls);
        char text[400];
        std::snprintf(
            text, sizeof text,
            "%3d %4ld %-12.12s %8lX %8lX %5ld%5ld%5ld%5ld %5ld%5ld %4d %4d %c%5d%5d %c%5d%5d %c%5d%5d "
            "%c%5d%5d %c %c %c %c%s",
            i, static_cast<long>(GetDlgCtrlID(e.hwnd)), cls,
            static_cast<unsigned long>(static_cast<DWORD>(GetWindowLong(e.hwnd, GWL_STYLE))),
            static_cast<unsigned long>(static_cast<DWORD>(GetWindowLong(e.hwnd, GWL_EXSTYLE))),
            static_cast<long>(e.left), static_cast<long>(e.top), static_cast<long>(e.right),
            static_cast<long>(e.bottom), static_cast<long>(e.width), static_cast<long>(e.height),
            static_cast<int>((static_cast<long long>(e.left) + e.right) / 2),
            static_cast<int>((static_cast<long long>(e.top) + e.bottom) / 2), letter(kHorizontal, e.l.kind),
            e.l.part, e.l.offset, letter(kVertical, e.t.kind), e.t.part, e.t.offset,
            letter(kHorizontal, e.r.kind), e.r.part, e.r.offset, letter(kVertical, e.b.kind), e.b.part,
            e.b.offset, e.isdialog ? 'D' : '_', e.isref ? 'L' : '_', e.hstretch ? 'H' : '_',
            e.vstretch ? 'V' : '_', "");
        if (int rc = line(text)) return rc;
    }
    return line(
        "=== ==== ============ ======== ======== ==================== ========== ==== ==== ====== ====== "
        "====== ====== = = =");
}
