// The grid kit's row bands, multi-line texts, the filled-cell test, the
// sorts and the debug-log function.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gridargs.h"
#include "mfc/wnd/screen.h"
#include "textutil/clocale.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace crepex::gridk {

namespace {

// Colours alternating bands of rows, spreads a text over rows, tests a cell for content, sorts
// rows or columns and writes values to the debug log. Apart from the log function, the code works
// on the grid from targetgrid() and answers -1 when there is none. Both sorts run through
// sortlines, which differs for them just in the direction it takes. setbandloop walks the rows and
// lets a bandstate decide which of two colours is due.
constexpr int kDivTextMax = 19999;  // characters of a divtext text
constexpr int kDivLines = 2000;     // lines of a divtext text

// The band counter j counts rows; every `band` rows (at least one) the
// band flag turns.
struct bandstate {
    // Rows already counted in the current band; advance leaves it from 0 to period - 1.
    long long j = 0;
    bool second = false;
    // Moves over many rows in one step: only an odd number of finished bands turns the flag. With
    // band 3, j 2 and 5 rows, total is 7, two bands end, the flag stays and j becomes 1. rows must
    // not be negative.
    void advance(long long rows, long long band) noexcept {
        const long long period = band < 1 ? 1 : band;
        const long long total = j + rows;
        if ((total / period) & 1) second = !second;
        j = total % period;
    }
};

int sortlines(kv_t* r, const cv_t* a, bool rows) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) != 4) {
        AfxMessageBox("Invalid number of parameters.", MB_OK);
        return answer(r, -1), 0;
    }
    int key, from, to, order;
    if (!num(a, 0, &key) || !num(a, 1, &from) || !num(a, 2, &to) || !num(a, 3, &order)) {
        AfxMessageBox("Variable initialization failed!", MB_OK);
        return answer(r, -1), 0;
    }
    // The current cell is noted before the sort and set again afterwards, even when the range was
    // refused. Without a current cell nothing is set.
    ROWCOL currow = GX_INVALID, curcol = GX_INVALID;
    const BOOL hadcell = g->GetCurrentCell(&currow, &curcol);
    // The ends are compared unsigned, so -1 is the largest number and ends up as the upper end. In
    // a grid of 40 rows, 5 and -1 sort rows 5 to 40.
    auto f = static_cast<ROWCOL>(from), t = static_cast<ROWCOL>(to);
    if (f > t) std::swap(f, t);
    int result = 0;
    // This test comes before the clipping, so it refuses equal arguments only. In a grid of 40
    // rows, 40 to 50 shrinks to one row and still answers 0, as does 50 to 60, which sorts
    // nothing.
    if (f == t) {
        AfxMessageBox("Invalid range.", MB_OK);
        result = -1;
    } else {
        // Lines past the grid are not there to sort.
        t = std::min(t, rows ? g->GetRowCount() : g->GetColCount());
        CGXSortInfoArray info;
        CGXSortInfo k;
        k.nRC = static_cast<ROWCOL>(key);
        k.sortType = GX_SORT_AUTO;
        // Order 1 sorts upwards; any other number sorts downwards.
        k.sortOrder = order == 1 ? GX_SORT_ASCENDING : GX_SORT_DESCENDING;
        info.Add(k);
        if (f <= t) {
            if (rows)
                g->SortRows(CGXRange().SetRows(f, t), info, kUpdate);
            else
                g->SortCols(CGXRange().SetCols(f, t), info, kUpdate);
        }
    }
    if (hadcell) g->SetCurrentCell(currow, curcol, kUpdate);
    answer(r, result);
    return 0;
}

}  // namespace

int setbandloop(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    const int n = nargs(a);
    if (!g || n < 10) {
        ::dlog("error: wrong parameters");
        return answer(r, -1), 0;
    }
    // The arguments are the first colour (0 to 2), the second colour (3 to 5), start row, column,
    // the flag for colouring empty rows, row count, and optionally span and band height.
    const COLORREF first = rgbat(a, 0), second = rgbat(a, 3), window = GetSysColor(COLOR_WINDOW);
    // A -1 in place of the second colour's first part gives the second bands the window colour.
    const bool r2none = num0(a, 3) == -1;
    const long long start = num0(a, 6), count = num0(a, 9), span = n > 10 ? num0(a, 10) : 1,
                    band = n > 11 ? num0(a, 11) : 1;
    const auto col = static_cast<ROWCOL>(num0(a, 7));
    const bool fillempty = num0(a, 8) != 0;
    const long long rows = g->GetRowCount();
    // The span is added to the column, so column 3 with span 1 colours columns 3 and 4, and a
    // negative span reaches to the left. The sum is taken in long long so that it cannot overflow
    // before it is clamped.
    const long long c1 = static_cast<long long>(col), c2 = c1 + span;
    const auto left = static_cast<ROWCOL>(std::clamp<long long>(std::min(c1, c2), 0, 0xFFFFFFF0LL));
    const auto right = static_cast<ROWCOL>(std::clamp<long long>(std::max(c1, c2), 0, 0xFFFFFFF0LL));
    bandstate bs;
    long long row = start, k = 0;
    // Rows before row 0 are not in the grid: they only move the counters.
    if (row < 0) {
        // Start -3 with count 10 skips 3 rows and leaves 7, from row 0. With band 2 those 3 rows
        // finish one band, so row 0 is the second row of a second-colour band.
        const long long skip = std::min(-row, std::max(count, 0LL));
        bs.advance(skip, band);
        row += skip;
        k += skip;
    }
    char text[2000];
    for (; row <= rows && k < count; ++row, ++k) {
        strncpyz(text, g->GetValueRowCol(static_cast<ROWCOL>(row), col).GetString());
        strtrimlr(text, text);
        // A row whose trimmed text in col is empty gets the window colour unless fillempty is set.
        // It still counts towards the band, so the alternation follows row positions and not
        // filled rows.
        const bool filled = fillempty || text[0] != 0;
        const COLORREF c = !filled ? window : !bs.second ? first : r2none ? window : second;
        applystyle(g, CGXRange(static_cast<ROWCOL>(row), left, static_cast<ROWCOL>(row), right),
                   CGXStyle().SetInterior(c));
        bs.advance(1, band);
    }
    answer(r, 0);
    return 0;
}

// Writes the lines of a text into rows from row downwards, covering the cells from col to lastcol
// in each. The answer is the row after the last line, ready as the start of a next call: "a\nb\nc"
// at row 5 fills rows 5 to 7 and answers 8. An empty or non-text argument writes nothing and
// answers row itself.
int divtext(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) != 4) return answer(r, -1), 0;
    const int row = num0(a, 0), col = num0(a, 1), lastcol = num0(a, 2);
    const char* p;
    int len;
    const kv_t* v = at(a, 3);
    if (!v || v->kind != KV_KST || !cev::kitargs::text(v, &p, &len) || len == 0) return answer(r, row), 0;
    std::string_view text(p, static_cast<std::size_t>(std::min(len, kDivTextMax)));
    // The lines: at most kDivLines, the last taking the rest.
    std::vector<std::string_view> lines;
    for (;;) {
        // Once 1999 lines are held the search stops, and the 2000th line keeps the rest with its
        // line feeds.
        const std::size_t at = lines.size() + 1 < kDivLines ? text.find('\n') : std::string_view::npos;
        lines.push_back(text.substr(0, at));
        if (at == std::string_view::npos) break;
        text.remove_prefix(at + 1);
    }
    const long long last = static_cast<long long>(row) + static_cast<long long>(lines.size()) - 1;
    // The last row is checked before the first write, so a text that does not fit leaves the grid
    // unchanged.
    if (row < 0 || !fits(g, static_cast<unsigned long long>(last), g->GetColCount())) return answer(r, -1), 0;
    auto at = static_cast<ROWCOL>(row);
    const auto c = static_cast<ROWCOL>(col), lc = static_cast<ROWCOL>(lastcol);
    for (std::string_view line : lines) {
        // The row count is set to the row being written and not just raised, so the grid ends at
        // the text's last line.
        g->SetRowCount(at, kUpdate);
        g->SetCoveredCellsRowCol(at, std::min(c, lc), at, std::max(c, lc), kUpdate);
        const std::string s(line);
        g->SetValueRange(CGXRange(at, c), s.c_str(), gxOverride, 0, kUpdate);
        ++at;
    }
    // at is now one past the last line, hence at - 1.
    g->ResizeRowHeightsToFit(CGXRange().SetRows(static_cast<ROWCOL>(row), at - 1), kUpdate);
    answer(r, static_cast<int>(at));
    return 0;
}

// Answers 0 for a filled cell and -1 both for an empty cell and for one outside the grid, so
// callers cannot tell these two apart. Row 0 and column 0 count as outside.
int isdatafilled(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    CGXGridCore* g = targetgrid();
    if (!g || nargs(a) != 2) return answer(r, -1), 0;
    const int row = num0(a, 0), col = num0(a, 1);
    if (row < 1 || col < 1 || static_cast<ROWCOL>(row) > g->GetRowCount() ||
        static_cast<ROWCOL>(col) > g->GetColCount())
        return answer(r, -1), 0;
    answer(r, g->GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col)).IsEmpty() ? -1 : 0);
    return 0;
}

int sortrows(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return sortlines(r, a, true); }
int sortcols(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return sortlines(r, a, false); }

// Logs one value and leaves r untouched; a missing or NU argument logs nothing. The calls need the
// leading :: because this function hides the global dlog. The text goes through a "%.1999s"
// format, so percent signs in it are not read as format codes.
int dlog(kv_t*, cv_t* a, cv_t*, cev::cex*) {
    const kv_t* v = at(a, 0);
    if (!v || v->kind == KV_KNU) return 0;
    char buf[64] = "";
    std::string text;
    switch (v->kind) {
    case KV_KNA: text = "NA"; break;
    case KV_KER: text = "ERROR"; break;
    case KV_KSN:
        tu::snprintf_c(buf, sizeof buf, "%ld", static_cast<long>(v->payload.sn));
        text = buf;
        break;
    case KV_KSR:
        tu::snprintf_c(buf, sizeof buf, "%.2lf", v->payload.sr);
        text = buf;
        break;
    case KV_KDA:
        tu::snprintf_c(buf, sizeof buf, "%d", v->payload.da);
        text = buf;
        break;
    case KV_KST: cev::kitargs::textcopy(v, &text); break;
    // text stays empty here, so an empty entry follows this message.
    default: ::dlog("EVKREPORT tvt-UNKNOWN"); break;
    }
    ::dlog("%.1999s", text.c_str());
    return 0;
}

}  // namespace crepex::gridk
