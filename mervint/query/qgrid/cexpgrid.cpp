// cexpgrid: the expression list grid.
#include "query/qgrid/cexpgrid.h"

#include <cstring>
#include <string>
#include <vector>

#include "textutil/strings.h"
#include "textutil/wildcard.h"
#include "textutil/words.h"

// Routes the window's size message to OnSize, which hands it to the virtual onsize, so derived
// grids can override the layout without a message map of their own.
BEGIN_MESSAGE_MAP(cexpgrid, CGXGridWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

constexpr char kforbidden[] = "@#$";
// Indexed by column number; the first entry is for column 0, the row header.
constexpr const char* kheads[4] = {"Order", "Expression", "Header", "Unit"};

// text without CR and LF, at most 7999 characters.
std::string nobreaks(const char* text) {
    std::string out;
    // Null counts as empty. The limit applies to the characters kept, so removed line breaks don't
    // use it up.
    for (const char* p = text ? text : ""; *p && out.size() < 7999; ++p)
        if (*p != '\r' && *p != '\n') out += *p;
    return out;
}

}  // namespace

cexpgrid::cexpgrid(CWnd* owner, int replace, int unique) noexcept
    : owner_(owner), replace_(replace), unique_(unique) {}

cexpgrid::~cexpgrid() = default;

// Writes a cell even where it is read-only, then puts back the lock state it found, whether or not
// the write succeeded. Null writes an empty text.
BOOL cexpgrid::putcell(ROWCOL row, ROWCOL col, const char* value) {
    const BOOL was = LockReadOnly(FALSE);
    const BOOL ok = SetValueRange(CGXRange(row, col), value ? value : "");
    LockReadOnly(was);
    return ok;
}

int cexpgrid::init() {
    Initialize();
    SetScrollBarMode(SB_BOTH, GX_SCROLLBAR_AUTOMATIC);
    // The count leaves out the row header column, so the loop below writes four headers for three
    // columns.
    SetColCount(3);
    SetRowCount(0);
    for (ROWCOL c = 0; c < 4; ++c) putcell(0, c, kheads[c]);
    return 0;
}

// Looks at the rows from first to the last, beginning after the current cell when asked. With 5
// rows, first 2 and the current cell in row 4 it tries 5, 2, 3 and 4, so the current row comes
// last.
int cexpgrid::search(const char* pattern, int first, int col, const char* options) {
    if (col < 0 || col > static_cast<int>(GetColCount())) return -1;
    if (!pattern) pattern = "";
    if (!options) options = "";
    const int count = static_cast<int>(GetRowCount());
    if (first < 1) first = 1;
    int start = first;
    ROWCOL cr, cc;
    if (std::strstr(options, "|GT_CUR|") && GetCurrentCell(&cr, &cc)) start = static_cast<int>(cr) + 1;
    // The old selection is dropped before the search, so it is gone even when nothing matches.
    SetSelection(nullptr);
    int row = start;
    // The number of tries, not the row, ends the loop, since row jumps back to first past the end.
    // With first beyond the last row there are no tries and the answer is -1.
    for (int tries = count - first + 1; tries > 0; --tries, ++row) {
        if (row > count) row = first;
        const CString v = GetValueRowCol(static_cast<ROWCOL>(row), static_cast<ROWCOL>(col));
        if (!wildeq(v.GetString(), pattern, 1)) continue;
        if (std::strstr(options, "|ST_CUR|")) SetCurrentCell(static_cast<ROWCOL>(row), 0);
        if (std::strstr(options, "|ST_SEL|"))
            SelectRange(CGXRange(static_cast<ROWCOL>(row), 0, static_cast<ROWCOL>(row), GetColCount()));
        return row;
    }
    return -1;
}

int cexpgrid::findplain(const char* text, int first, int col) const {
    for (int r = first < 1 ? 1 : first; r <= static_cast<int>(GetRowCount()); ++r)
        if (strieq(GetValueRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(col)).GetString(), text))
            return r;
    return -1;
}

// Compares each row with every other one and renames the second of a pair, so the earliest keeps
// its text. "Vol", "vol", "Vol" become "Vol", "vol" with one blank and "Vol" with two, because one
// blank is already taken by row 2. Empty headers count as equal too. Rows before first are neither
// compared nor changed.
int cexpgrid::uniqueheaders(int first, int col) {
    const int rows = static_cast<int>(GetRowCount());
    if (first < 1) first = 1;
    const ROWCOL c = static_cast<ROWCOL>(col);
    // The column is read once; each renamed header is read back from the
    // grid, so the comparisons always see what the grid holds.
    std::vector<std::string> text(static_cast<std::size_t>(rows > 0 ? rows + 1 : 1));
    for (int r = first; r <= rows; ++r)
        text[static_cast<std::size_t>(r)] = GetValueRowCol(static_cast<ROWCOL>(r), c).GetString();
    const auto taken = [&](const std::string& t) {
        for (int r = first; r <= rows; ++r)
            if (strieq(text[static_cast<std::size_t>(r)].c_str(), t.c_str())) return true;
        return false;
    };
    for (int i = first; i <= rows; ++i)
        for (int j = first; j <= rows; ++j) {
            if (i == j) continue;
            std::string& b = text[static_cast<std::size_t>(j)];
            if (!strieq(text[static_cast<std::size_t>(i)].c_str(), b.c_str())) continue;
            std::string renamed = b;
            // Each round is one blank longer and the rows are finite in number, so a free text is
            // found in the end. The row's own old text is shorter and can't block it.
            do renamed += ' ';
            while (taken(renamed));
            // The rename must work whether or not the caller has lifted the read-only lock, so it
            // is lifted here and then put back as found.
            const BOOL was = LockReadOnly(FALSE);
            SetStyleRange(CGXRange(static_cast<ROWCOL>(j), c),
                          CGXStyle().SetValue(renamed.c_str()).SetInterior(kuniquecolor));
            LockReadOnly(was);
            b = GetValueRowCol(static_cast<ROWCOL>(j), c).GetString();
        }
    return 0;
}

int cexpgrid::addexpr(const char* expr, const char* header, const char*, const char*, const char* unit,
                      int unitlock, int replace, int unique) {
    if (!expr) expr = "";
    // -1 stands for no row to rewrite, either because replacing is off or because the expression
    // isn't listed yet; a new row is then appended.
    int row = -1;
    if (replace == 1 || (replace == -1 && replace_ == 1)) row = findplain(expr, 1, kexpr);
    if (row < 0) {
        const ROWCOL n = GetRowCount() + 1;
        // Fails before the lock is touched, so the grid's state stays as it was.
        if (!SetRowCount(n)) return -1;
        row = static_cast<int>(n);
    }
    // The expression column is read-only, so the lock has to be off for the writes below.
    lock(0);
    const ROWCOL r = static_cast<ROWCOL>(row);
    SetValueRange(CGXRange(r, kexpr), expr);
    SetValueRange(CGXRange(r, kheader), header ? header : "");
    SetValueRange(CGXRange(r, kunit), unit ? unit : "");
    if (unitlock) SetStyleRange(CGXRange(r, kunit), CGXStyle().SetInterior(klockcolor).SetReadOnly(TRUE));
    if (unique == 1 || (unique == -1 && unique_ == 1)) uniqueheaders(1, kheader);
    // Besides restoring the lock, this marks the expression cell of a newly added row read-only.
    lock(1);
    return 0;
}

int cexpgrid::addexprtext(const char* expr, const char* header, const char* unit, int unitlock, int replace,
                          int unique) {
    const std::string e = nobreaks(expr), h = nobreaks(header);
    return addexpr(e.c_str(), h.c_str(), nullptr, nullptr, unit, unitlock, replace, unique);
}

int cexpgrid::getcmd(char* buf, int size, const char* rowsep, const char* colsep) {
    if (!buf || size <= 0) return -1;
    // With the whole buffer zeroed, the text is terminated after each copy without writing a
    // terminator.
    std::memset(buf, 0, static_cast<std::size_t>(size));
    const int rows = static_cast<int>(GetRowCount());
    if (rows <= 0) return 0;
    if (!rowsep) rowsep = "";
    if (!colsep) colsep = "";
    kept_.clear();
    int rc = 0;
    std::size_t len = 0;
    for (int r = 1; r <= rows && rc == 0; ++r) {
        const ROWCOL row = static_cast<ROWCOL>(r);
        const std::string expr = GetValueRowCol(row, kexpr).GetString();
        // The three separators in a row leave two empty fields between header and unit, which
        // makes up the five fields per row that setcmd expects: "e|h|||u".
        const std::string text = expr + colsep + GetValueRowCol(row, kheader).GetString() + colsep + colsep +
                                 colsep + GetValueRowCol(row, kunit).GetString();
        kept_ += expr + ",";
        const std::size_t sep = len ? std::strlen(rowsep) : 0;
        // The extra 1 keeps a byte for the terminator. Separator and row are measured together
        // before either is copied, so buf never ends in half a row or a loose separator.
        if (len + sep + text.size() + 1 > static_cast<std::size_t>(size)) {
            rc = -1;
            break;
        }
        if (sep) std::memcpy(buf + len, rowsep, sep);
        std::memcpy(buf + len + sep, text.data(), text.size());
        len += sep + text.size();
    }
    if (rc != 0) kept_.clear();
    if (!kept_.empty() && kept_.back() == ',') kept_.pop_back();
    return rc;
}

// Adds to the rows already there; nothing is cleared first.
int cexpgrid::setcmd(const char* text, const char*, const char*, const char* rowsep, const char* colsep) {
    if (!text || !*text) return 0;
    // Row and field separators become one set, so the split no longer tells them apart and rows
    // are found by counting to five. "a|A|||u@b|B|||v" with "@" and "|" gives ten parts and so two
    // rows.
    const std::string delims = std::string(rowsep ? rowsep : "") + (colsep ? colsep : "");
    std::vector<char*> table(2000);
    std::vector<char> space(20000);
    int count = 0, used = 0;
    splitpd(table.data(), &count, 2000, space.data(), &used, static_cast<int>(space.size()), text,
            delims.c_str());
    // An incomplete group at the end is dropped. Replacing follows the grid's default, and unique
    // is off because a single pass after the loop does for all rows what would otherwise be
    // repeated for each one.
    for (int k = 0; k + 5 <= count; k += 5)
        addexpr(table[k], table[k + 1], table[k + 2], table[k + 3], table[k + 4], 0, -1, 0);
    uniqueheaders(1, kheader);
    Redraw();
    return 0;
}

// With usekept the list is the one left by the last getcmd or the last rebuild, so later changes
// to the rows don't show in it.
int cexpgrid::getexprlist(char* buf, int size, int usekept, const char* sep) {
    if (!buf || size <= 0) return -1;
    if (!usekept) {
        kept_.clear();
        for (ROWCOL r = 1; r <= GetRowCount(); ++r) {
            kept_ += GetValueRowCol(r, kexpr).GetString();
            kept_ += sep ? sep : "";
        }
        if (!kept_.empty() && sep && *sep) kept_.pop_back();
    }
    strncpyz(buf, kept_.c_str(), size);
    // 0 says only that buf isn't empty; the bounded copy may have shortened a long list.
    return buf[0] ? 0 : -1;
}

void cexpgrid::OnSize(UINT type, int cx, int cy) { onsize(type, cx, cy); }

void cexpgrid::onsize(UINT type, int cx, int cy) {
    // The kit handles the new size first, even for widths too small to share out.
    CGXGridWnd::OnSize(type, cx, cy);
    if (cx < 41) return;
    const BOOL was = LockUpdate(TRUE);
    const double share[4] = {0.07, 0.41, 0.41, 0.11};
    // Fractions are dropped, so the columns together don't exceed the width: 150 pixels give 10,
    // 61, 61 and 16, 148 in all.
    for (ROWCOL c = 0; c < 4; ++c) SetColWidth(c, c, static_cast<int>(cx * share[c]));
    LockUpdate(was);
    Redraw();
}

// Without a window there is nothing to empty. The kept expression list is left alone, and the grid
// ends up locked whatever its state before.
int cexpgrid::clear() {
    if (!m_hWnd) return 0;
    lock(0);
    SetRowCount(0);
    lock(1);
    return 0;
}

// The style is set with the lock off, since the column may already be read-only from an earlier
// call. The range reaches only to the present last row, so rows added later need another lock(1).
int cexpgrid::lock(int flag) {
    if (!flag) {
        LockReadOnly(FALSE);
        return 0;
    }
    LockReadOnly(FALSE);
    SetStyleRange(CGXRange(0, kexpr, GetRowCount(), kexpr), CGXStyle().SetReadOnly(TRUE));
    LockReadOnly(TRUE);
    return 0;
}

BOOL cexpgrid::OnValidateCell(ROWCOL row, ROWCOL col) {
    // The message box and the cell and focus calls below can bring validation in again; the flag
    // refuses those nested calls instead of showing a second message.
    if (warning_) return FALSE;
    if (!CGXGridWnd::OnValidateCell(row, col)) return FALSE;
    CString text;
    // Without an open editor the stored value is checked instead.
    if (!GetEditText(text)) text = GetValueRowCol(row, col);
    const int bad = text.FindOneOf(kforbidden);
    if (bad >= 0) {
        warning_ = 1;
        AfxMessageBox("Text should not contain $ # or @ symbols");
        SetCurrentCell(row, col);
        // The position found counts from 0, and an empty selection there puts the caret just
        // before the offending character.
        if (IsEditing() || StartEditing()) SetEditSel(bad, bad);
        SetFocus();
        warning_ = 0;
        return FALSE;
    }
    const BOOL was = LockReadOnly(FALSE);
    // Takes away the colour left by an automatic rename once the user has edited the cell. It
    // comes before the duplicate test, so a refused header turns white as well.
    SetStyleRange(CGXRange(row, col), CGXStyle().SetInterior(kwhite));
    LockReadOnly(was);
    if (col == kheader) {
        const int at = findplain(text.GetString(), 1, kheader);
        // The grid may already hold this text in the edited row itself, which is no conflict. If
        // rows 2 and 5 hold it and row 2 is being edited, the first hit is 2, the search goes on
        // from 3 and finds 5, and the header is refused. With no other holder it ends at -1.
        int other = at;
        while (other == static_cast<int>(row)) other = findplain(text.GetString(), other + 1, kheader);
        if (other > 0) {
            const std::string msg = std::string("Header '") + text.GetString() +
                                    "' already present. Please specify another header.";
            MessageBox(msg.c_str());
            return FALSE;
        }
    }
    return TRUE;
}
