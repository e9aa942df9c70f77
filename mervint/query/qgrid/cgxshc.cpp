// cgxshc: node descriptions, showing and hiding child rows, toggling by
// mouse and keys, and the plus and minus boxes.
#include "query/qgrid/cgxshc.h"

#include <cstdio>
#include <cstring>

#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

// Too long a text is refused rather than cut, and dst keeps its contents: a cut list could name a
// wrong row, as "12,345" shortened to "12,3" would. Null counts as empty.
int settext(char (&dst)[cgxshc::cnodeinf::ktext], const char* text) noexcept {
    if (!text) text = "";
    if (std::strlen(text) > cgxshc::cnodeinf::ktext - 1) return -2;
    strncpyz(dst, text);
    return 0;
}

CGXGridWnd* wnd_of(CGXGridCore* g) { return dynamic_cast<CGXGridWnd*>(g); }

// Drawing locked for a change of several rows; the previous state comes
// back and the grid is redrawn once.
struct drawlock {
    // Remembers whether drawing was already locked. A nested lock then leaves the redraw to the
    // outer one, and a null grid makes the whole object idle.
    explicit drawlock(CGXGridCore* g) : g_(g), was_(g ? g->LockUpdate(TRUE) : FALSE) {}
    ~drawlock() {
        if (!g_) return;
        g_->LockUpdate(was_);
        if (!was_) g_->Redraw();
    }
    // A copy would restore the lock state a second time.
    drawlock(const drawlock&) = delete;
    drawlock& operator=(const drawlock&) = delete;
    CGXGridCore* g_;
    BOOL was_;
};

}  // namespace

// ---- the node description ----------------------------------------------------------

cgxshc::cnodeinf::~cnodeinf() = default;

void cgxshc::cnodeinf::reset() noexcept {
    rows_[0] = cols_[0] = xtra0_[0] = xtra1_[0] = 0;
    open_ = 0;
    openbmp_ = closebmp_ = -1;
}

int cgxshc::cnodeinf::setrows(const char* text) noexcept { return settext(rows_, text); }
int cgxshc::cnodeinf::setcols(const char* text) noexcept { return settext(cols_, text); }
int cgxshc::cnodeinf::setxtra0(const char* text) noexcept { return settext(xtra0_, text); }
int cgxshc::cnodeinf::setxtra1(const char* text) noexcept { return settext(xtra1_, text); }

int cgxshc::cnodeinf::parse(const char* text) noexcept {
    reset();
    cparse p;
    p.set(text ? text : "");
    // -open_bmp before -open, so the longer keyword is found whole.
    while (p.skip(" \t"), p.more()) {
        if (*p.pos() != '-') {
            // Stepping one character at a time guarantees progress through blanks, braces and
            // stray text.
            p.step();  // only an option begins with a dash
            continue;
        }
        if (p.keyfield("-rows", rows_)) continue;
        if (p.keyfield("-cols", cols_)) continue;
        if (p.key("-open_bmp")) {
            openbmp_ = p.getint();
        } else if (p.key("-close_bmp")) {
            closebmp_ = p.getint();
        } else if (p.key("-open")) {
            open_ = p.getint();
        } else if (p.keyfield("-xtra0", xtra0_) || p.keyfield("-xtra1", xtra1_)) {
        } else {
            // An unknown option loses its dash here, and the branch above then walks over the rest
            // up to the next dash.
            p.step();
        }
    }
    return 0;
}

int cgxshc::cnodeinf::format(char* buf, int size) const noexcept {
    // The 200 spare characters cover the fixed text (66), three numbers of at most 11 characters
    // each and the closing zero. For the 2000-character buffers of storecell and storestyle, the
    // four texts may therefore total 1800, though each setter alone accepts 1999.
    const std::size_t need =
        std::strlen(rows_) + std::strlen(cols_) + std::strlen(xtra0_) + std::strlen(xtra1_) + 200;
    if (!buf || size <= 0 || need > static_cast<std::size_t>(size)) return -2;
    const int written =
        std::snprintf(buf, static_cast<std::size_t>(size),
                      "-rows{%s} -cols{%s} -open{%d} -open_bmp{%d} -close_bmp{%d} -xtra0{%s} -xtra1{%s}",
                      rows_, cols_, open_, openbmp_, closebmp_, xtra0_, xtra1_);
    return written < size ? 0 : -2;
}

int cgxshc::cnodeinf::loadcell(CGXGridCore* grid, ROWCOL row, ROWCOL col) {
    if (!grid) return parse("");
    return parse(grid->GetValueRowCol(row, col).GetString());
}

int cgxshc::cnodeinf::loadstyle(const CGXStyle& style) {
    // A style without a value leaves the node as it was; Draw relies on its node being freshly
    // reset.
    if (!style.GetIncludeValue()) return -1;
    return parse(style.GetValue().GetString());
}

int cgxshc::cnodeinf::storecell(CGXGridCore* grid, ROWCOL row, ROWCOL col) {
    // One buffer serves all calls, so storing must stay on a single thread.
    static char buf[ktext];
    const int rc = format(buf, ktext);
    if (rc != 0 || !grid) return rc;
    // Group cells may be read-only to the user; the lock is lifted for this write and then put
    // back.
    const BOOL was = grid->LockReadOnly(FALSE);
    grid->SetValueRange(CGXRange(row, col), buf);
    grid->LockReadOnly(was);
    return 0;
}

int cgxshc::cnodeinf::storestyle(CGXStyle& style) {
    static char buf[ktext];
    const int rc = format(buf, ktext);
    if (rc == 0) style.SetValue(buf);
    return rc;
}

int cgxshc::cnodeinf::addchild(ROWCOL row) noexcept {
    const std::size_t len = std::strlen(rows_);
    // The last entry: its first row and, when a range, its last.
    const char* last = std::strrchr(rows_, ',');
    last = last ? last + 1 : rows_;
    char* end = nullptr;
    // On an empty list no digits are read and end stays at last, which sends the row to the append
    // branch below.
    const unsigned long a = std::strtoul(last, &end, 10);
    unsigned long b = a;
    const bool isrange = end != last && *end == '-';
    if (isrange) b = std::strtoul(end + 1, nullptr, 10);
    char num[16];
    std::snprintf(num, sizeof num, "%u", static_cast<unsigned>(row));
    // Only a row directly after the last entry extends it. For "3,7-9" and row 10, a is 7, b is 9
    // and keep is 3, the place of the dash, giving "3,7-10"; row 12 would be appended as
    // "3,7-9,12".
    if (len > 0 && end != last && b + 1 == row && b >= a) {
        // Extend: "7" becomes "7-8", "7-9" becomes "7-10".
        const std::size_t keep = isrange ? static_cast<std::size_t>(std::strchr(last, '-') - rows_) : len;
        // Tested before the first write, so a refused row leaves the list whole.
        if (keep + 1 + std::strlen(num) > ktext - 1) return -2;
        rows_[keep] = '-';
        std::strcpy(rows_ + keep + 1, num);
        return 0;
    }
    const std::size_t add = (len ? 1 : 0) + std::strlen(num);
    if (len + add > ktext - 1) return -2;
    if (len) rows_[len] = ',';
    std::strcpy(rows_ + len + (len ? 1 : 0), num);
    return 0;
}

int cgxshc::cnodeinf::haschild(ROWCOL row) const noexcept {
    int hit = 0;
    // Looks at direct children only; a grandchild is found through its own parent's list.
    eachchild([&](ROWCOL a, ROWCOL b) {
        if (row >= a && row <= b) hit = 1;
    });
    return hit;
}

// ---- the control --------------------------------------------------------------------

cgxshc::cgxshc(CGXGridCore* grid) noexcept : CGXStatic(grid) {
    // Going through the setters also builds the bitmap texts, which the member initialisers leave
    // empty.
    setopenbmp(kopenbmp);
    setclosebmp(kclosebmp);
}

cgxshc::~cgxshc() = default;

int cgxshc::setopenbmp(int id) {
    openid_ = id;
    // The text form is what Draw hands to GXDrawBitmap: 328 becomes "#BMP(328)".
    std::snprintf(opentext_, sizeof opentext_, "#BMP(%d)", id);
    return 0;
}

int cgxshc::setclosebmp(int id) {
    closeid_ = id;
    std::snprintf(closetext_, sizeof closetext_, "#BMP(%d)", id);
    return 0;
}

// A description is recognised by its opening "-rows{", which format writes first. A value with the
// options in another order would still parse but be shown as text.
BOOL cgxshc::GetControlText(CString& text, ROWCOL, ROWCOL, LPCSTR value, const CGXStyle&) {
    // A description is the node's data, not a text to show.
    if (!value || std::strncmp(value, "-rows{", 6) != 0) return FALSE;
    text = "";
    return TRUE;
}

void cgxshc::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                  const CGXStyle* standard) {
    CGXStatic::Draw(dc, rect, row, col, style, standard);
    // A hidden or squeezed cell has no room for a box.
    if (rect.Width() <= 1 || rect.Height() <= 1) return;
    cnodeinf node;
    node.loadstyle(style);
    if (!node.rows()[0] && !node.cols()[0]) return;
    DWORD align = style.GetHorizontalAlignment() | style.GetVerticalAlignment();
    // The bitmap is chosen from the control's two ids; the ids stored in the node are not
    // consulted.
    GXDrawBitmap(dc, rect, node.open() ? opentext_ : closetext_, align);
}

// Works down the tree through restore and collapse, which call back here for each child that is
// itself a group cell. Open flags are not altered, so closing and reopening a node brings its
// inner nodes back as they were.
int cgxshc::showrows(ROWCOL row, ROWCOL col, int state) {
    CGXGridCore* g = Grid();
    CGXGridWnd* w = wnd_of(g);
    if (!g) return 0;
    cnodeinf node;
    node.loadcell(g, row, col);
    if (state == -1) state = node.open();
    if (!node.rows()[0]) return 0;
    const ROWCOL count = g->GetRowCount(), cols = g->GetColCount();
    node.eachchild([&](ROWCOL a, ROWCOL b) {
        // Entries are fitted to the grid: in 12 rows "8-20" becomes 8 to 12, "15" is dropped, and
        // "0-3" starts at 1 to spare the header row.
        if (a > count) return;
        if (b > count) b = count;
        if (a == 0) a = 1;
        if (a > b) return;
        g->HideRows(a, b, state == 0 ? TRUE : FALSE);
        for (ROWCOL r = a; r <= b; ++r)
            for (ROWCOL c = 1; c <= cols; ++c) {
                // A child is a node of its own when its cell uses this same control. Without a
                // grid window that can't be asked, and only the direct children are shown or
                // hidden.
                if (!w || w->GetControl(r, c) != this) continue;
                // A shown child follows its own open flag, so the rows of a closed child stay
                // hidden; a hidden child takes all its descendants with it.
                if (state)
                    restore(r, c);
                else
                    collapse(r, c);
            }
    });
    return 0;
}

int cgxshc::collapse(ROWCOL row, ROWCOL col) { return showrows(row, col, 0); }

int cgxshc::restore(ROWCOL row, ROWCOL col) { return showrows(row, col, -1); }

int cgxshc::expand(ROWCOL row, ROWCOL col) {
    CGXGridCore* g = Grid();
    // State 1 shows the children whatever the cell says; the flag is stored afterwards so that a
    // later restore agrees.
    showrows(row, col, 1);
    cnodeinf node;
    node.loadcell(g, row, col);
    if (node.rows()[0]) {
        node.setopen(1);
        node.storecell(g, row, col);
    }
    if (g) g->RedrawRowCol(CGXRange(row, col));
    return 0;
}

int cgxshc::restorecur() {
    ROWCOL row, col;
    CGXGridCore* g = Grid();
    if (!g || !g->GetCurrentCell(&row, &col)) return 0;
    return restore(row, col);
}

int cgxshc::openpath(ROWCOL row, ROWCOL col) { return openpath(row, col, 0); }

int cgxshc::openpath(ROWCOL row, ROWCOL col, int depth) {
    CGXGridCore* g = Grid();
    // Codes keep a tree at most 10 levels deep; a cycle of child lists
    // stops here.
    if (!g || depth > 64) return 0;
    const ROWCOL count = g->GetRowCount();
    cnodeinf node;
    for (ROWCOL i = 1; i < count; ++i) {
        const CString v = g->GetValueRowCol(i, col);
        // Only a description with child rows can hold row.
        if (std::strncmp(v.GetString(), "-rows{", 6) != 0 || v.GetString()[6] == '}') continue;
        node.parse(v.GetString());
        if (!node.haschild(row)) continue;
        // The flag must be in the cell before restore, which reads it from there.
        node.setopen(1);
        node.storecell(g, i, col);
        restore(i, col);
        // Row i may itself be a hidden child, so the search starts again for its parents, which
        // are opened in the same way.
        openpath(i, col, depth + 1);
    }
    return 0;
}

// Answers 1 when the state changed. Opening an open node or closing a closed one does nothing, and
// neither does a cell without children.
int cgxshc::toggle(ROWCOL row, ROWCOL col, int mode) {
    CGXGridCore* g = Grid();
    if (!g) return 0;
    cnodeinf node;
    node.loadcell(g, row, col);
    if (!node.rows()[0] && !node.cols()[0]) return 0;
    // Held until the return, so that hiding or showing many rows ends in one redraw.
    drawlock lock(g);
    int changed = 0;
    if (mode == 0) {
        node.setopen(node.open() ? 0 : 1);
        changed = 1;
    } else if (mode == 1 && !node.open()) {
        node.setopen(1);
        changed = 1;
    } else if (mode == 2 && node.open()) {
        node.setopen(0);
        changed = 1;
    }
    if (changed) {
        // Stored first, because restore takes the new state from the cell. A node with only child
        // columns changes its box but hides nothing.
        node.storecell(g, row, col);
        g->RedrawRowCol(CGXRange(row, col));
        restore(row, col);
    }
    return changed;
}

BOOL cgxshc::LButtonUp(ROWCOL row, ROWCOL col, UINT, CPoint) {
    toggle(row, col, 0);
    return TRUE;
}

BOOL cgxshc::KeyPressed(UINT msg, UINT ch, UINT, UINT) {
    // Other key messages are ignored, so one press of Space doesn't toggle again on its release.
    if (msg != WM_KEYDOWN) return FALSE;
    ROWCOL row, col;
    CGXGridCore* g = Grid();
    if (!g || !g->GetCurrentCell(&row, &col)) return FALSE;
    if (ch == VK_SPACE)
        toggle(row, col, 0);
    else if (ch == kvkplus)
        toggle(row, col, 1);
    else if (ch == kvkminus)
        toggle(row, col, 2);
    return FALSE;
}
