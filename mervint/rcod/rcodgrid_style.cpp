// crcod::crcodgrid: the style commands (states, colours, fonts, alignment,
// tooltips and attributes, borders, cell types, copied and long values).
#include <cstdint>
#include <cstring>

#include "mfc/wnd/screen.h"
#include "rcod/rcodgrid.h"
#include "rcod/rcodstyle.h"
#include "textutil/strings.h"

namespace {

// Keeps the low 32 bits of the pointer and extends their sign, so a value stored through asptr
// reads back unchanged: on a 64-bit build -1 is held as a pointer of all ones and returns as -1.
long sign32(void* p) noexcept {
    return static_cast<long>(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(p)));
}

void* asptr(long value) noexcept {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(static_cast<std::int32_t>(value)));
}

}  // namespace

int crcod::crcodgrid::setreadonly(const range_t& range, int flag) {
    // Tested here because both branches of the clearing path use grid_ directly, before applystyle
    // is reached.
    if (!begun || !grid_) return -1;
    if (flag) return applystyle(range, CGXStyle().SetReadOnly(TRUE));
    // While the lock is on, the grid refuses changes to read-only cells, so clearing the flag
    // needs it lifted. It goes back on before the result is returned, even when applystyle fails.
    grid_->LockReadOnly(FALSE);
    const int r = applystyle(range, CGXStyle().SetReadOnly(FALSE));
    grid_->LockReadOnly(TRUE);
    return r;
}

int crcod::crcodgrid::setenabled(const range_t& range, int flag) {
    return applystyle(range, CGXStyle().SetEnabled(flag ? TRUE : FALSE));
}

// Moves the two states in opposite directions with one style: flag 1 gives read-only and disabled,
// flag 0 gives writable and enabled.
int crcod::crcodgrid::setrods(const range_t& range, int flag) {
    return applystyle(range, CGXStyle().SetReadOnly(flag ? TRUE : FALSE).SetEnabled(flag ? FALSE : TRUE));
}

int crcod::crcodgrid::setcolour(const range_t& range, long colour, bool interior) {
    // colourid reaches grid_ through checkids, which has no null test of its own, so this one must
    // come first.
    if (!begun || !grid_) return -1;
    // -1 means the system window colour, for text as well as interior. It is looked up now, so the
    // cells keep this value if the system colour changes later.
    const COLORREF c =
        colour == -1 ? static_cast<COLORREF>(GetSysColor(COLOR_WINDOW)) : static_cast<COLORREF>(colour);
    return applyid(range, colourid(c, interior));
}

int crcod::crcodgrid::setbgcolor(const range_t& range, const char* colour) {
    const long c = crcodcolourref(colour);
    // A negative result must stop here: passed on, -1 would be taken by setcolour as the window
    // colour.
    return c < 0 ? -1 : setcolour(range, c, true);
}
int crcod::crcodgrid::setbgcolor(const range_t& range, long colour) { return setcolour(range, colour, true); }

int crcod::crcodgrid::setfgcolor(const range_t& range, const char* colour) {
    const long c = crcodcolourref(colour);
    return c < 0 ? -1 : setcolour(range, c, false);
}
int crcod::crcodgrid::setfgcolor(const range_t& range, long colour) {
    return setcolour(range, colour, false);
}

// ---- kept style ids ---------------------------------------------------------

void crcod::crcodgrid::checkids() noexcept {
    // Style ids hold for one grid only. The serial tells whether the kept ids came from the
    // present grid; callers must have checked grid_.
    const std::uint64_t serial = grid_->GetSerial();
    if (serial == idgrid_) return;
    idgrid_ = serial;
    for (colourmemo& m : colours_) m = colourmemo{};
    // Fonts lose only their id. Their text and style stay, so fontid can intern the style again
    // without parsing the font text.
    for (fontmemo& m : fonts_) m.id = 0;
}

std::uint32_t crcod::crcodgrid::colourid(COLORREF colour, bool interior) {
    checkids();
    const auto make = [&] {
        return grid_->InternAttributes(interior ? CGXStyle().SetInterior(colour)
                                                : CGXStyle().SetTextColor(colour));
    };
    // An RGB colour takes the low 24 bits; the next tells the text colour's
    // style. Other values are not kept.
    const auto value = static_cast<std::uint32_t>(colour);
    // A larger value would run into bit 24, the text mark: interior 0x01000005 would get the same
    // key as text colour 0x000005.
    if (value > 0xFFFFFFu) return make();
    const std::uint32_t key = value | (interior ? 0u : 1u << 24);
    // The multiplication wraps at 32 bits and its top byte picks one of 256 slots. Interior black
    // has key 0 and slot 0; text black has key 0x01000000 and slot 177.
    colourmemo& m = colours_[(key * 0x9E3779B1u) >> 24];
    // An empty slot is told by id 0, since key 0 is a real colour. Two keys that share a slot
    // replace each other, which costs a new intern but never gives a wrong id.
    if (m.id == 0 || m.key != key) {
        m.key = key;
        m.id = make();
    }
    return m.id;
}

std::uint32_t crcod::crcodgrid::fontid(const char* font) {
    checkids();
    const std::size_t n = font ? std::strlen(font) : 0;
    // Strictly less, because the copy below takes n + 1 bytes with the terminator. Null or longer
    // text is parsed and interned on each call.
    const bool keep = font && n < static_cast<std::size_t>(kFontText);
    if (keep)
        for (fontmemo& m : fonts_)
            if (m.used && m.length == n && std::memcmp(m.text, font, n) == 0) {
                // The id is 0 after checkids has seen another grid; the kept style gives a new
                // one.
                if (m.id == 0) m.id = grid_->InternAttributes(m.style);
                return m.id;
            }
    CGXFont f;
    crcodfont(f, font);
    if (!keep) return grid_->InternAttributes(CGXStyle().SetFont(f));
    // Slots are refilled in turn, whether or not the old entry was found lately.
    fontmemo& m = fonts_[nextfont_];
    nextfont_ = (nextfont_ + 1) % kFonts;
    m.used = true;
    m.length = n;
    std::memcpy(m.text, font, n + 1);
    m.style = CGXStyle().SetFont(f);
    m.id = grid_->InternAttributes(m.style);
    return m.id;
}

int crcod::crcodgrid::applyid(const range_t& range, std::uint32_t id) {
    CGXRange r;
    if (!clip(range, r)) return -1;
    return grid_->SetAttributesRange(r, id, GX_UPDATENOW) ? 0 : -1;
}

int crcod::crcodgrid::setsfont(const range_t& range, const char* font) {
    if (!begun || !grid_) return -1;
    return applyid(range, fontid(font));
}

// Takes 1 or the character codes of C and c for centre, 2 or those of R and r for right; any other
// code gives left.
int crcod::crcodgrid::sethalign(const range_t& range, int code) {
    DWORD a = DT_LEFT;
    if (code == 1 || code == 67 || code == 99)
        a = DT_CENTER;
    else if (code == 2 || code == 82 || code == 114)
        a = DT_RIGHT;
    return applystyle(range, CGXStyle().SetHorizontalAlignment(a));
}

// As sethalign, but 2 goes with the codes of B and b for bottom, and any other code gives top.
int crcod::crcodgrid::setvalign(const range_t& range, int code) {
    DWORD a = DT_TOP;
    if (code == 1 || code == 67 || code == 99)
        a = DT_VCENTER;
    else if (code == 2 || code == 66 || code == 98)
        a = DT_BOTTOM;
    return applystyle(range, CGXStyle().SetVerticalAlignment(a));
}

int crcod::crcodgrid::settip(const range_t& range, const char* text) {
    return applystyle(range, CGXStyle().SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, text ? text : ""));
}

int crcod::crcodgrid::setnast(const range_t& range, int attribute, const char* text) {
    return applystyle(range, CGXStyle().SetUserAttribute(static_cast<WORD>(attribute), text ? text : ""));
}

int crcod::crcodgrid::getnast(char* buffer, int size, const range_t& range, int attribute) {
    // Negative positions are refused before the casts, which would turn them into huge unsigned
    // ones. Only the top left cell of the range is read.
    if (!begun || !grid_ || range.top < 0 || range.left < 0) return -1;
    const ROWCOL r = static_cast<ROWCOL>(range.top), c = static_cast<ROWCOL>(range.left);
    if (r > grid_->GetRowCount() || c > grid_->GetColCount()) return -1;
    CGXStyle s;
    // The composed style also carries what the cell inherits, so an attribute set for a whole row
    // or column is found.
    grid_->ComposeStyleRowCol(r, c, &s);
    if (buffer && size > 0)
        strncpyz(buffer, s.GetUserAttribute(static_cast<WORD>(attribute)).GetString(), size);
    return 0;
}

int crcod::crcodgrid::setwraptext(const range_t& range) {
    return applystyle(range, CGXStyle().SetWrapText(TRUE));
}
int crcod::crcodgrid::setnowraptext(const range_t& range) {
    return applystyle(range, CGXStyle().SetWrapText(FALSE));
}
int crcod::crcodgrid::allowenter(const range_t& range, int flag) {
    return applystyle(range, CGXStyle().SetAllowEnter(flag ? TRUE : FALSE));
}

// ---- cell types -------------------------------------------------------------

int crcod::crcodgrid::setcelltype_dn(const range_t& range, const char* choices) {
    // Choices are separated by newlines, as in the list setcelltype_yn passes.
    return applystyle(
        range, CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList(choices ? choices : ""));
}
int crcod::crcodgrid::setcelltype_yn(const range_t& range) { return setcelltype_dn(range, "Yes\nNo"); }
int crcod::crcodgrid::setcelltype_fd(const range_t&) { return 0; }
int crcod::crcodgrid::setcelltype_fb(const range_t&, const char*) { return -1; }
int crcod::crcodgrid::setcelltype_fb(const range_t& range) { return setcelltype_fb(range, ""); }
int crcod::crcodgrid::setcelltype_db(const range_t&, const char*) { return 0; }
int crcod::crcodgrid::setcelltype_db(const range_t& range) { return setcelltype_db(range, ""); }
int crcod::crcodgrid::setcelltype_btn(const range_t& range, const char* caption) {
    return applystyle(range,
                      CGXStyle().SetControl(GX_IDS_CTRL_PUSHBTN).SetChoiceList(caption ? caption : ""));
}

// ---- copied styles and long values -------------------------------------------

int crcod::crcodgrid::cpystyle(const range_t& range, long row, long col) {
    if (!begun || !grid_) return -1;
    if (row < 0 || col < 0 || static_cast<unsigned long>(row) > grid_->GetRowCount() ||
        static_cast<unsigned long>(col) > grid_->GetColCount())
        return -1;
    CGXRange r;
    if (!clip(range, r)) return -1;
    CGXStyle s;
    grid_->ComposeStyleRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col), &s);
    // gxCopy replaces the target cells' styles instead of merging into them. The source was
    // composed into s beforehand, so the range may include the source cell.
    return grid_->SetStyleRange(r, s, gxCopy, 0, GX_UPDATENOW) ? 0 : -1;
}

int crcod::crcodgrid::cpystyle(const range_t& range, const range_t& source) {
    if (!begun) return -1;
    // Only a single cell can be the source; its top and left are grid positions, not offsets from
    // the home.
    if (source.rows != 1 || source.columns != 1) return -1;
    return cpystyle(range, source.top, source.left);
}

int crcod::crcodgrid::getstyle(CGXStyle* style, int row, int col) {
    if (!begun || !grid_ || !style) return -1;
    ROWCOL r, c;
    if (!offsetcell(row, col, r, c) || r > grid_->GetRowCount() || c > grid_->GetColCount()) return -1;
    grid_->ComposeStyleRowCol(r, c, style);
    return 0;
}

long crcod::crcodgrid::getlref(long row, long col) {
    if (!begun || !grid_) return -1;
    ROWCOL r, c;
    if (!offsetcell(row, col, r, c)) return 0;
    CGXStyle s;
    // Takes the style kept for the cell itself, not the composed one. No style, no stored value
    // and a stored 0 all return 0; -1 also comes from a grid not begun.
    if (!grid_->GetStyleRowCol(r, c, s)) return 0;
    return s.GetIncludeItemDataPtr() ? sign32(s.GetItemDataPtr()) : 0;
}

long crcod::crcodgrid::getlref(const range_t& range) {
    if (!begun || !grid_) return -1;
    // The other overload expects offsets from the home, so the home is taken off first: with home
    // row 3, top 5 is passed as 2.
    return getlref(static_cast<long>(range.top) - homerow(), static_cast<long>(range.left) - homecol());
}

int crcod::crcodgrid::setlref(const range_t& range, long value) {
    return applystyle(range, CGXStyle().SetItemDataPtr(asptr(value)));
}

int crcod::crcodgrid::setlref(long row, long col, long value) {
    if (!begun || !grid_) return -1;
    ROWCOL r, c;
    if (!offsetcell(row, col, r, c)) return -1;
    return applystyle(CGXRange(r, c), CGXStyle().SetItemDataPtr(asptr(value)));
}

// ---- borders and grid lines -----------------------------------------------------

int crcod::crcodgrid::setborder(const range_t& range, const char* border) {
    if (!begun || !grid_) return -1;
    CGXRange r;
    if (!clip(range, r) || !border) return 0;
    // The pen and the inside mode last from letter to letter, so one pen can serve several sides
    // until the next 's'.
    CGXPen pen;
    bool inside = false;
    for (const char* p = border; *p;) {
        const char ch = *p;
        if (ch == 's') {
            const char* end = p + 1;
            crcodpen(pen, p + 1, &end);
            // Moves at least one character on, so an 's' without readable pen text cannot hold the
            // loop.
            p = end > p ? end : p + 1;
            continue;
        }
        ++p;
        GXBorderType side;
        CGXRange cells = r;
        switch (ch) {
        // These continue the for loop, skipping applystyle, as no side has been chosen.
        case 'a': inside = false; continue;
        case 'i': inside = true; continue;
        case 'l':
            side = gxBorderLeft;
            // Outside inside mode a side is drawn only along the range's edge: for columns 2 to 5,
            // 'l' marks column 2 and 'r' column 5. After 'i' every cell in the range gets that
            // side.
            if (!inside) cells.right = cells.left;
            break;
        case 'r':
            side = gxBorderRight;
            if (!inside) cells.left = cells.right;
            break;
        case 't':
            side = gxBorderTop;
            if (!inside) cells.bottom = cells.top;
            break;
        case 'b':
            side = gxBorderBottom;
            if (!inside) cells.top = cells.bottom;
            break;
        default: continue;
        }
        applystyle(cells, CGXStyle().SetBorders(side, pen));
    }
    return 0;
}

int crcod::crcodgrid::setgridlines(const char* pens) {
    if (!begun || !grid_) return -1;
    CGXProperties* props = grid_->GetProperties();
    const char* p = pens ? pens : "";
    while (props) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* end = nullptr;
        const int style = crcodpenstyle(p, &end);
        // The first text that is no pen style ends the loop. Styles before it have been set in
        // turn, so the last one stands, and the result is still 0.
        if (style < 0) break;
        props->SetGridLineStyle(style);
        grid_->Redraw();
        p = end;
    }
    return 0;
}
