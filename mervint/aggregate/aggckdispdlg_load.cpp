// caggckdispdlg::crcsrcod: the loader of a sheet pair into the grid, the
// per-kind cell texts and the option text (widths, colours, values).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "aggregate/aggckdispdlg.h"
#include "settings/cwini.h"
#include "fields/ffvf.h"
#include "frame/sheetopts.h"
#include "mfc/wnd/gdi.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/strings.h"
#include "values/kv.h"

namespace {

constexpr COLORREF kblack = RGB(0, 0, 0);
constexpr COLORREF kwhite = RGB(255, 255, 255);
constexpr int kdefaultfloor = 100;
constexpr int kfirstwidth = 250, kmaxwidth = 500;

// The setting's storage is read as characters without a check of its type, so only text settings
// may be asked for here. Null means there is no such setting.
const char* settingtext(const char* key) {
    const cwini* item = winifind("Output_sheet", key);
    return item ? static_cast<const char*>(item->variable()) : nullptr;
}

// Reads the storage as a 32-bit integer, so it fits integer settings only.
int settingint(const char* key, int fallback) {
    const cwini* item = winifind("Output_sheet", key);
    const auto* v = item ? static_cast<const std::int32_t*>(item->variable()) : nullptr;
    return v ? *v : fallback;
}

// ShowAbbrevType, read at each use (missing: off).
bool showmarkers() { return settingint("ShowAbbrevType", 0) != 0; }

// With markers switched off the text is empty, and fillcells then stores no cell at all for the
// value.
int marker(char* buf, const char* text) {
    strncpyz(buf, showmarkers() ? text : "", caggckdispdlg::kcell);
    return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(caggckdispdlg::crcsrcod, crcod::crcodgrid::cthegrid)
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

caggckdispdlg::crcsrcod::crcsrcod(caggckdispdlg* owner, crcod::crcodgrid* interp) noexcept
    : cthegrid(interp), dlg(owner) {}

caggckdispdlg::crcsrcod::~crcsrcod() = default;

BOOL caggckdispdlg::crcsrcod::OnTrackColWidth(ROWCOL col) {
    if (IsColHidden(col)) return FALSE;
    return cthegrid::OnTrackColWidth(col);
}

// ---- cell texts -----------------------------------------------------------------------------

int caggckdispdlg::crcsrcod::fmtna(char* buf, const ckv::kv_t&) { return marker(buf, "(NA)"); }
int caggckdispdlg::crcsrcod::fmtnu(char* buf, const ckv::kv_t&) { return marker(buf, "(NL)"); }

int caggckdispdlg::crcsrcod::fmter(char* buf, const ckv::kv_t& v) {
    return marker(buf, v.kind == KV_KER ? "(ER)" : "INVALID TYPE");
}

// The numbers are written by to_chars, which gives printf's "%ld" and
// "%.2f" in the program's C numeric locale without the cost of a format
// string (a sheet holds a value per cell); reals that are no number go
// through snprintf.
int caggckdispdlg::crcsrcod::fmtsn(char* buf, const ckv::kv_t& v) {
    *std::to_chars(buf, buf + kcell - 1, static_cast<long>(v.payload.sn)).ptr = '\0';
    return 0;
}

int caggckdispdlg::crcsrcod::fmtsr(char* buf, const ckv::kv_t& v) {
    const double d = v.payload.sr;
    // This one value is shown as "N.A."; it has to be tested before the number formatting, which
    // would print it as an ordinary real.
    if (d == -2147483648.0) {
        strncpyz(buf, "N.A.", kcell);
        return 0;
    }
    if (std::isfinite(d)) {
        // to_chars writes no terminator, so one byte is held back for it. 1234.5 becomes
        // "1234.50".
        const std::to_chars_result r = std::to_chars(buf, buf + kcell - 1, d, std::chars_format::fixed, 2);
        if (r.ec == std::errc()) {
            *r.ptr = '\0';
            return 0;
        }
    }
    // Reached by infinities and not-a-number values, for which the finite test above fails.
    std::snprintf(buf, kcell, "%.2f", d);
    return 0;
}

int caggckdispdlg::crcsrcod::fmtpd(char* buf, const ckv::kv_t& v) {
    // Only tells whether the pointer is set; the address itself is not shown.
    std::snprintf(buf, kcell, "pd= %s", v.payload.pd ? "@" : "NULL");
    return 0;
}

int caggckdispdlg::crcsrcod::fmtpc(char* buf, const ckv::kv_t& v) {
    std::snprintf(buf, kcell, "pc= %s", v.payload.pc ? "@" : "NULL");
    return 0;
}

int caggckdispdlg::crcsrcod::fmtda(char* buf, const ckv::kv_t& v) {
    std::snprintf(buf, kcell, "%ld", static_cast<long>(v.payload.da));
    return 0;
}

int caggckdispdlg::crcsrcod::fmtst(char* buf, const ckv::kv_t& v) {
    const auto* chars = static_cast<const char*>(v.payload.st.chars);
    // The characters are copied by length and need no terminator. Text with a width other than 1,
    // a null pointer or a negative length gives an empty cell, and anything over 1999 bytes is
    // cut.
    int n = chars && v.payload.st.width == 1 ? static_cast<int>(v.payload.st.length) : 0;
    if (n < 0) n = 0;
    if (n > kcell - 1) n = kcell - 1;
    if (n) std::memcpy(buf, chars, static_cast<std::size_t>(n));
    buf[n] = '\0';
    return 0;
}

int caggckdispdlg::crcsrcod::celltext(char* buf, const ckv::kv_t& v) {
    buf[0] = '\0';
    switch (v.kind) {
    case KV_KNA: return fmtna(buf, v);
    case KV_KNU: return fmtnu(buf, v);
    case KV_KER: return fmter(buf, v);
    case KV_KSN: return fmtsn(buf, v);
    case KV_KSR: return fmtsr(buf, v);
    case KV_KPD: return fmtpd(buf, v);
    case KV_KPC: return fmtpc(buf, v);
    case KV_KDA: return fmtda(buf, v);
    case KV_KST: return fmtst(buf, v);
    // Kinds without a formatter share fmter, which marks them "INVALID TYPE" when markers are on.
    default: return fmter(buf, v);
    }
}

// ---- the loader -----------------------------------------------------------------------------

int caggckdispdlg::crcsrcod::fillcells(void* pstore, int R, int C, bool numbered) {
    // The pointer has to be the caller's loaded cwrcs, as the cast is unchecked.
    cwrcs& store = *static_cast<cwrcs*>(pstore);
    char text[kcell];
    // Two style objects for all cells, only their values change: a plain
    // one and one right-aligned for the numbers. The cells are stored
    // straight into the grid's cell store (the load runs with updates
    // locked and redraws once at its end).
    CGXStyle plain, right;
    right.SetHorizontalAlignment(DT_RIGHT);
    for (int i = 0; i < R; ++i) {
        // A data row's number goes in first, so the row is not moved up
        // for it once its cells are in.
        if (numbered && i >= FR)
            SetValueRange(CGXRange(static_cast<ROWCOL>(i) + 1, 0), static_cast<long>(i - FR + 1), gxOverride,
                          0, 0);
        for (int j = 0; j < C; ++j) {
            ckv::kv_t v;
            text[0] = '\0';
            // A cell that cannot be read stays empty and is given the NA kind, so the test for
            // numbers below does not see an undefined kind.
            if (store.getcell(&v, i, j) == 0)
                celltext(text, v);
            else
                v.kind = KV_KNA;
            // Head cells lose the "(NA)" marker and look blank; data cells keep it.
            if ((i + 1 <= FR || j + 1 <= FC) && text[0] && stricmpn(text, "(NA)", 5) == 0) text[0] = '\0';
            const ROWCOL row = static_cast<ROWCOL>(i) + 1, col = static_cast<ROWCOL>(j) + 1;
            // Numbers go through the right-aligned style. Other cells are stored only when they
            // have text, so blank ones take no room in the cell store.
            if (v.kind == KV_KSN || v.kind == KV_KSR) {
                right.SetValue(text);
                StoreStyleRowCol(row, col, &right, gxOverride, 0);
            } else if (text[0]) {
                plain.SetValue(text);
                StoreStyleRowCol(row, col, &plain, gxOverride, 0);
            }
        }
    }
    return 0;
}

// Runs in a fixed order: read the counts, empty the grid, fill it, hide and freeze the head,
// number the lines, set the fonts, and apply the options last. The locks are released on the
// failing paths too.
int caggckdispdlg::crcsrcod::loadrcs(const char* options) {
    const BOOL wasupdate = LockUpdate(TRUE);
    // Cells cannot be written while the grid is read-only, so the state is lifted for the load.
    const BOOL wasro = LockReadOnly(FALSE);
    int rc = 0;
    char f[1100], v[1100];
    pairpaths(dlg ? dlg->rcsname : "", f, v);
    chfvkv::cffvf files(f, v);
    cwrcs store(&files);
    bool loaded = false;
    if (!fexist(f) && !fexist(v))
        rc = -1;
    else if ((rc = store.load()) == 0)
        loaded = true;
    if (loaded) {
        // Counts from the server's layout text: a negative one counts as 0.
        const auto count = [](int n) { return n < 0 ? 0 : n; };
        // Set before any grid call below, because fillcells and the selection hook read these
        // members during the rebuild.
        FR = count(store.getfr());
        FC = count(store.getfc());
        HR = count(store.gethr());
        HC = count(store.gethc());
        store.sethead(FR, FC);
        const int R = store.nrows(), C = store.ncols();
        // The frozen lines are released before the counts drop to 0, so the old sheet's head does
        // not outlast its rows.
        SetFrozenRows(0, 0, 0);
        SetFrozenCols(0, 0, 0);
        SetRowCount(0, 0);
        SetColCount(0, 0);
        // A sheet with head rows only counts as empty and is shown as a single blank cell, without
        // numbers, caption or options.
        const bool data = R > FR;
        // The data rows are numbered as they are filled, unless undo steps
        // are recorded: a number's step keeps its row as it was before, so
        // there the numbers follow the filled rows, as steps of their own.
        bool numbered = false;
        if (data) {
            SetRowCount(static_cast<ROWCOL>(R), 0);
            SetColCount(static_cast<ROWCOL>(C), 0);
            numbered = C > 0 && !GetParam()->IsEnableUndo();
            fillcells(&store, R, C, numbered);
        } else {
            SetRowCount(1, 0);
            SetColCount(1, 0);
        }
        if (HR > 0) HideRows(1, static_cast<ROWCOL>(HR), TRUE, 0);
        if (HC > 0) HideCols(1, static_cast<ROWCOL>(HC), TRUE, 0);
        SetFrozenRows(static_cast<ROWCOL>(FR), 0, 0);
        SetFrozenCols(static_cast<ROWCOL>(FC), 0, 0);
        const char* rt = store.getrt();
        store.save(0);
        if (data && C > 0) {
            const ROWCOL rows = GetRowCount(), cols = GetColCount();
            // Only the first HR rows stay hidden. The test avoids a range that would start below
            // the last row.
            if (static_cast<ROWCOL>(HR) + 1 <= rows) HideRows(static_cast<ROWCOL>(HR) + 1, rows, FALSE, 0);
            long n = 0;
            // The second way of numbering, used when fillcells left the row headers alone; n is
            // raised before use, so the first data row gets 1.
            if (!numbered)
                for (ROWCOL r = static_cast<ROWCOL>(FR) + 1; r <= rows; ++r)
                    SetValueRange(CGXRange(r, 0), ++n, gxOverride, 0, 0);
            n = 0;
            for (ROWCOL c = static_cast<ROWCOL>(FC) + 1; c <= cols; ++c)
                SetValueRange(CGXRange(0, c), ++n, gxOverride, 0, 0);
            // The caption counts data rows: 15 rows with FR 3 on an "eyi" sheet give "No. of
            // Companies = 12". It is written over the number in the header of column HC + 1, so it
            // must follow the column numbering.
            const char* label = "";
            if (rt && (strieq(rt, "aggeyi") || strieq(rt, "eyi")))
                label = "No. of Companies";
            else if (rt && strieq(rt, "aggiye"))
                label = "No. of Indicators";
            char caption[200];
            std::snprintf(caption, sizeof caption, "%s = %ld", label, static_cast<long>(R - FR));
            SetValueRange(CGXRange(0, static_cast<ROWCOL>(HC) + 1), caption, gxOverride, 0, 0);

            CGXStyle standard;
            CGXFont font;
            const char* face = settingtext("FontName");
            font.SetFaceName(face && face[0] ? face : "Arial");
            font.SetSize(settingint("FontSize", 9));
            standard.SetFont(font).SetInterior(kwhite);
            ChangeStandardStyle(standard, gxOverride, 0);
            CGXStyle black;
            black.SetTextColor(kblack);
            ChangeRowHeaderStyle(black, gxOverride, 0);
            ChangeColHeaderStyle(black, gxOverride, 0);
            // Must come after the standard style is changed, since computewidths measures with the
            // standard font.
            applyoptions(options);
        }
    }
    LockReadOnly(wasro);
    // The grid ends read-only whatever the state was before, and this holds after a failed load
    // too.
    SetReadOnly(TRUE);
    LockUpdate(wasupdate);
    Redraw();
    return rc;
}

// ---- the option text ------------------------------------------------------------------------

void caggckdispdlg::crcsrcod::applyoptions(const char* options) {
    const ROWCOL cols = GetColCount();
    const ROWCOL fr = static_cast<ROWCOL>(FR), fc = static_cast<ROWCOL>(FC), hr = static_cast<ROWCOL>(HR),
                 hc = static_cast<ROWCOL>(HC);
    sheetopts::hooks h;
    // The width keywords size their columns at once.
    h.width = [&](const char* which, int n) {
        const int floor = n < 0 ? kdefaultfloor : n;
        // This compares addresses, not characters, so the hook depends on being handed the
        // sheetopts constants themselves; an equal text held elsewhere would fall to the last
        // branch.
        if (which == sheetopts::karcoldata)
            computewidths(hc + 1, cols, fr + 1, floor);
        else if (which == sheetopts::karcolheaders)
            computewidths(hc + 1, fc, hc + 1, floor);
        else
            computewidths(hc + 1, cols, hr + 1, floor);
    };
    sheetopts::apply(*this, options, {fr, fc, hr, hc}, h);
}

int caggckdispdlg::crcsrcod::fitwidth(int largest, int first, int minimum) noexcept {
    // A largest text of 200 gives 220, which becomes 250 in the first column and stays 220 in the
    // others. 480 gives 528, above the limit, and falls back to 250 or the minimum, not to 500. 50
    // gives 55 and is raised to the minimum.
    const int w = static_cast<int>(largest + largest * 0.1);
    if (first) return w > kmaxwidth || w < kfirstwidth ? kfirstwidth : w;
    const int floor = minimum < 0 ? kdefaultfloor : minimum;
    return w > kmaxwidth || w < floor ? floor : w;
}

void caggckdispdlg::crcsrcod::computewidths(ROWCOL first, ROWCOL last, ROWCOL fromrow, int minimum) {
    const ROWCOL rows = GetRowCount();
    CDC dc;
    CFont font;
    CFont* old = nullptr;
    bool measured = false;
    if (dc.CreateCompatibleDC(nullptr)) {
        LOGFONTA lf{};
        // Texts are measured in the standard font; a font set on a single cell is not considered.
        StandardStyle().GetFont().GetLogFont(lf);
        if (font.CreateFontIndirect(&lf) && (old = dc.SelectObject(&font)) != nullptr) measured = true;
    }
    // If the device context or the font could not be made, the widths stay as they are and only
    // column 0 is fitted.
    if (measured) {
        // An empty range, with first above last, does nothing. The test for c >= 1 ends the loop
        // if the unsigned counter wraps round to 0.
        for (ROWCOL c = first; c <= last && c >= 1; ++c) {
            int largest = 0;
            for (ROWCOL r = fromrow; r <= rows; ++r) {
                const CString& text = GetValueRowCol(r, c);
                if (text.IsEmpty()) continue;
                const CSize size = dc.GetTextExtent(text.GetString(), text.GetLength());
                if (size.cx > largest) largest = size.cx;
            }
            // A column without any text arrives with largest 0 and so gets 250 as the first column
            // or the minimum elsewhere.
            SetColWidth(c, c, fitwidth(largest, c == first, minimum), nullptr, 0);
        }
        // The font was declared after the device context and is destroyed before it, so it must be
        // taken out of the context here.
        dc.SelectObject(old);
    }
    // The row headers, which hold the numbers, are fitted to their contents from row 1 down; a
    // grid without rows has nothing to fit.
    if (rows >= 1) ResizeColWidthsToFit(CGXRange(1, 0, rows, 0), TRUE, 0);
}
