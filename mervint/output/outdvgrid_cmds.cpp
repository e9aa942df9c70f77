// coutdvgrid's sheet commands: the sorts, the deletions and the frame they
// share (open the pair, change it, reload the grid, tell the server, write
// the pair back).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "fields/ffvf.h"
#include "frame/findwnd.h"
#include "mfc/wnd/findreplace.h"
#include "output/cosmultidlg.h"
#include "output/outdvgrid.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "values/kv.h"

// Keeps the two file names, the file object and the store together for one sort or deletion.
// Member order matters: the buffers must be cleared before mkpath fills them for files, and files
// must exist before store takes its address. The destructor saves on every return after a
// successful openstore, including those that changed nothing.
struct coutdvgrid::sheetpair {
    char f[kpathsize + 2] = {};
    char v[kpathsize + 2] = {};
    chfvkv::cffvf files;
    cwrcs store{&files};
    bool loaded = false;

    sheetpair(const char* path) : files(mkpath(f, path, "f"), mkpath(v, path, "v")) {}
    ~sheetpair() {
        // Without the flag, a failed load would still be followed by a save.
        if (loaded) store.save(0);
    }
    static const char* mkpath(char* out, const char* path, const char* ext) {
        std::snprintf(out, kpathsize + 2, "%s.%s", path, ext);
        return out;
    }
};

namespace {

void append(std::string& out, const char* sep, const char* text) {
    if (!out.empty()) out += sep;
    out += text;
}

// The text of a store cell for a heading list ("" for other kinds).
std::string headtext(cwrcs& store, int row, int col) {
    ckv::kv_t v;
    // The length comes from the payload, not from a terminating null. A failed read gives the same
    // empty string as an empty cell, and headinglist treats both as no heading.
    if (store.getcell(&v, row, col) != 0 || v.kind != KV_KST || !v.payload.st.chars ||
        v.payload.st.width != 1)
        return {};
    return std::string(static_cast<const char*>(v.payload.st.chars),
                       static_cast<std::size_t>(v.payload.st.length));
}

}  // namespace

// Takes what follows the last slash of either kind and cuts it at the first dot: path "out/q1.a"
// becomes "q1.a.f", then "q1".
void coutdvgrid::sheetname(char* buf, int size) const noexcept {
    char f[kpathsize + 2];
    std::snprintf(f, sizeof f, "%s.f", path);
    const char* s = std::strrchr(f, '/');
    const char* b = std::strrchr(f, '\\');
    if (b && (!s || b > s)) s = b;
    strncpyz(buf, s ? s + 1 : f, size);
    if (char* dot = std::strchr(buf, '.')) *dot = '\0';
}

// Loads the pair and marks it for saving; on -1 the command must stop. One existing file of the
// two is enough to go on.
int coutdvgrid::openstore(sheetpair& pair) noexcept {
    if (!path[0]) return -1;
    if (!fexist(pair.f) && !fexist(pair.v)) {
        char msg[2 * kpathsize + 40];
        std::snprintf(msg, sizeof msg, "Unable to open %s, %s", pair.f, pair.v);
        AfxMessageBox(msg);
        return -1;
    }
    if (pair.store.load() != 0) {
        dlog("Rcs init failed");
        return -1;
    }
    pair.loaded = true;
    pair.store.sethead(FR, FC);
    return 0;
}

// Shows and reports a change the caller has already made in the store. The grid is reloaded first,
// so it follows the store even when the command is then refused for its length. The command has
// two lines, such as MakeOntopSheet -rcsname{q1} and DeleteRows -info{TOP|1|2}.
int coutdvgrid::publish(cwrcs* store, const char* change) noexcept {
    loadsheet(nullptr, store);
    char name[kpathsize];
    sheetname(name, sizeof name);
    std::string text = "MakeOntopSheet -rcsname{";
    text += name;
    text += "}\n";
    text += change;
    if (text.size() > static_cast<std::size_t>(kcommand)) {
        dlog("Command line too big to execute");
        return -1;
    }
    return sendcmd(text.c_str(), glob.planmode);
}

// Sorts the first selected row range by the one selected column. An unusable selection returns 0
// and sends nothing.
int coutdvgrid::sortrows(int descending) noexcept {
    sheetpair pair(path);
    if (openstore(pair) != 0) return -1;
    CRowColArray rf, rt, cf, ct;
    if (GetSelectedRows(rf, rt, FALSE, TRUE) == 0) return 0;
    // Grid rows count from 1 and the first FR are headings. With FR 2 and rows 1 to 6 selected,
    // first is 3 and count 4; with rows 1 to 2, count is 0. The arithmetic is signed because a
    // selection inside the headings can give a negative count.
    const long long first = std::max<long long>(rf[0], FR + 1);
    const long long count = static_cast<long long>(rt[0]) - first + 1;
    if (count <= 0) return 0;
    if (GetSelectedCols(cf, ct, FALSE, TRUE) == 0 || cf[0] != ct[0]) return 0;
    const long long key = cf[0];
    char keys[200], item[40], change[400];
    // The key column is numbered from 0 for the store but from 1 after the HC columns for the
    // command: column 5 with HC 2 is 4 in keys and 3 in item.
    std::snprintf(keys, sizeof keys, "%lld %s", key - 1, descending ? kdescending : kascending);
    std::snprintf(item, sizeof item, "%s %lld", descending ? "dsc" : "asc", key - HC);
    cwrcs& s = pair.store;
    // The zero-based row, first - 1, has FR + getkr() taken off it: first 5, FR 2 and getkr() 0
    // give 2. The column argument is column 0 with FC + getkc() taken off in the same way.
    s.sortrows(static_cast<int>(first - 1 - FR - s.getkr()), -(FC + s.getkc()), static_cast<int>(count), -1,
               keys);
    std::snprintf(change, sizeof change, "SortRows -fromrow{%ld} -rows{%ld} -bycol{%s}",
                  static_cast<long>(first - FR), static_cast<long>(count), item);
    return publish(&s, change);
}

// Mirrors sortrows with the axes swapped: FC and HR take the places of FR and HC, and the key must
// be a single row.
int coutdvgrid::sortcols(int descending) noexcept {
    sheetpair pair(path);
    if (openstore(pair) != 0) return -1;
    CRowColArray rf, rt, cf, ct;
    if (GetSelectedCols(cf, ct, FALSE, TRUE) == 0) return 0;
    const long long first = std::max<long long>(cf[0], FC + 1);
    const long long count = static_cast<long long>(ct[0]) - first + 1;
    if (count <= 0) return 0;
    if (GetSelectedRows(rf, rt, FALSE, TRUE) == 0 || rf[0] != rt[0]) return 0;
    const long long key = rf[0];
    char keys[200], item[40], change[400];
    std::snprintf(keys, sizeof keys, "%lld %s", key - 1, descending ? kdescending : kascending);
    std::snprintf(item, sizeof item, "%s %lld", descending ? "dsc" : "asc", key - HR);
    cwrcs& s = pair.store;
    s.sortcols(-(FR + s.getkr()), static_cast<int>(first - 1 - FC - s.getkc()), -1, static_cast<int>(count),
               keys);
    std::snprintf(change, sizeof change, "SortCols -fromcol{%ld} -cols{%ld} -byrow{%s}",
                  static_cast<long>(first - FC), static_cast<long>(count), item);
    return publish(&s, change);
}

// Builds the sort dialog's choices. Sorting rows needs a column as key, so byrows lists columns:
// headings Sales and Q1 over store column 3 give "Sales Q1 ~3|".
std::string coutdvgrid::headinglist(cwrcs& store, int byrows, int hr, int fr, int hc, int fc) {
    std::string out;
    if (byrows) {
        for (int c = hc; c < store.ncols(); ++c) {
            std::string entry;
            for (int r = hr; r < fr; ++r) entry += headtext(store, r, c) + " ";
            // The heading row next to the data decides: a column without text there is left out,
            // whatever stands above it. Rows get no such test.
            if (fr > hr && headtext(store, fr - 1, c).empty()) continue;
            out += entry + "~" + std::to_string(c) + "|";
        }
    } else {
        for (int r = hr; r < store.nrows(); ++r) {
            std::string entry;
            for (int c = hc; c < fc; ++c) entry += headtext(store, r, c) + " ";
            out += entry + "~" + std::to_string(r) + "|";
        }
    }
    return out;
}

// Adds a direction to each word of the dialog's list: "2|-4" gives 2 with kmultiasc and -4, its
// minus kept, with kmultidsc. Null gives an empty string, and words past the 200th are dropped.
std::string coutdvgrid::multikeys(const char* list) {
    std::string out;
    int words = 0;
    for (const char* p = list ? list : ""; *p && words < 200; ++words) {
        const char* bar = std::strchr(p, '|');
        const std::string word(p, bar ? static_cast<std::size_t>(bar - p) : std::strlen(p));
        append(out, "|",
               (word + " " + (word.find('-') != std::string::npos ? kmultidsc : kmultiasc)).c_str());
        if (!bar) break;
        p = bar + 1;
    }
    return out;
}

// Sorts everything after the headings, whatever is selected. The store is loaded before the dialog
// opens because the heading list is read from it.
int coutdvgrid::sortmulti(int byrows) noexcept {
    sheetpair pair(path);
    if (openstore(pair) != 0) return -1;
    cwrcs& s = pair.store;
    const std::string heads = headinglist(s, byrows, HR, FR, HC, FC);
    cosmultidlg dlg(byrows ? "Advance sort on rows" : "Advance sort on columns", heads.c_str(), this, 0);
    if (dlg.DoModal() != IDOK) return 0;
    CWaitCursor wait;
    const int count = byrows ? s.nrows() - FR : s.ncols() - FC;
    if (count <= 0) return 0;
    const std::string keys = multikeys(dlg.getlist(nullptr, 0));
    std::string change;
    if (byrows) {
        // The same start as in sortrows for first = FR + 1, where first - 1 - FR - getkr() comes
        // to -getkr(); hence -fromrow{1}.
        s.sortrows(-s.getkr(), -(FC + s.getkc()), count, -1, keys.c_str());
        change = "SortRows -fromrow{1} -rows{" + std::to_string(count) + "} -bycol{" +
                 dlg.getbylist(nullptr, 0) + "}";
    } else {
        s.sortcols(-(FR + s.getkr()), -s.getkc(), -1, count, keys.c_str());
        change = "SortCols -fromcol{1} -cols{" + std::to_string(count) + "} -byrow{" +
                 dlg.getbylist(nullptr, 0) + "}";
    }
    return publish(&s, change.c_str());
}

int coutdvgrid::sortrowsmulti() noexcept { return sortmulti(1); }
int coutdvgrid::sortcolsmulti() noexcept { return sortmulti(0); }

// Joins neighbouring rows into ranges, the bottom one first and numbered from 1 below the
// headings. It needs rows in ascending order. With fr 2, rows 1, 3, 4 and 7 give TOP|5|1@TOP|1|2
// and a count of 2; heading row 1 ends the walk.
std::string coutdvgrid::rowranges(const CRowColArray& rows, int fr, int* count) {
    std::string out;
    int n = 0;
    for (int i = rows.GetSize() - 1; i >= 0;) {
        const ROWCOL last = rows[i];
        if (last <= static_cast<ROWCOL>(fr)) break;
        int j = i;
        while (j > 0 && rows[j - 1] + 1 == rows[j] && rows[j - 1] > static_cast<ROWCOL>(fr)) --j;
        char range[60];
        std::snprintf(range, sizeof range, "TOP|%ld|%ld", static_cast<long>(rows[j]) - fr,
                      static_cast<long>(last - rows[j] + 1));
        append(out, "@", range);
        ++n;
        i = j - 1;
    }
    if (count) *count = n;
    return out;
}

int coutdvgrid::deleterows() noexcept {
    sheetpair pair(path);
    if (openstore(pair) != 0) return -1;
    CRowColArray rows;
    if (GetSelectedRows(rows, FALSE, TRUE) == 0) {
        AfxMessageBox("Please select row to delete.");
        return 0;
    }
    int n = 0;
    const std::string info = rowranges(rows, FR, &n);
    if (n == 0) {
        AfxMessageBox("No valid rows for deletion");
        return 0;
    }
    // Tested before the first deletion, so a refused request removes nothing.
    if (n > kmaxranges) {
        AfxMessageBox(
            "Unable to delete rows exceeding 400 selective row ranges.\n"
            "Please reduce the number of ranges for deletion!");
        return 0;
    }
    cwrcs& s = pair.store;
    // Working from the bottom up, a deletion moves no row that a later range still names. TOP|5|1
    // with FR 2 deletes zero-based row 6, which is grid row 7.
    for (const char* p = info.c_str(); p;) {
        long first = 0, count = 0;
        if (std::sscanf(p, "TOP|%ld|%ld", &first, &count) == 2)
            s.del(static_cast<int>(first + FR - 1), 0, static_cast<int>(count), 0, "");
        p = std::strchr(p, '@');
        if (p) ++p;
    }
    return publish(&s, ("DeleteRows -info{" + info + "} ").c_str());
}

// Deletes the first selected column range only, unlike deleterows, which takes them all. Columns
// up to FC are trimmed off it.
int coutdvgrid::deletecols() noexcept {
    sheetpair pair(path);
    if (openstore(pair) != 0) return -1;
    CRowColArray cf, ct;
    if (GetSelectedCols(cf, ct, FALSE, TRUE) == 0) {
        AfxMessageBox("Please select column to delete.");
        return 0;
    }
    const long long first = std::max<long long>(cf[0], FC + 1);
    const long long count = static_cast<long long>(ct[0]) - first + 1;
    if (count <= 0) return 0;
    cwrcs& s = pair.store;
    s.del(0, static_cast<int>(first - 1), 0, static_cast<int>(count), "");
    char change[100];
    std::snprintf(change, sizeof change, "DeleteCols -scol{%ld} -ncols{%ld} ", static_cast<long>(first - 1),
                  static_cast<long>(count));
    return publish(&s, change);
}

// Searches the current column below the current row, then the following columns, wrapping after
// the last one: from column 3 of 4 the order is 3, 4, 1, 2, 3. Returns 1 for a match and 0 for
// none.
int coutdvgrid::findnext(const char* text, int matchcase) noexcept {
    ROWCOL row = 0, col = 0;
    // The search starts below the current cell, so that each Find Next
    // goes on to the following match; without a current cell, or on a
    // header, row 1 is searched too.
    ROWCOL from = 0;
    if (!GetCurrentCell(&row, &col)) {
        SetCurrentCell(1, 1);
        row = col = 1;
    } else if (row > 0) {
        from = row;
    }
    GX_FR_STATE* st = GXGetLastFRState();
    st->strFind = text ? text : "";
    st->bCase = matchcase ? TRUE : FALSE;
    st->bNext = TRUE;
    if (row == 0) row = 1;
    if (col == 0) col = 1;
    const ROWCOL start = col;
    // The search moves the current cell from column to column, so drawing waits until it ends. A
    // return added before the lock state is put back would leave the grid locked.
    const BOOL wasupdate = LockUpdate(TRUE);
    ROWCOL r = from, c = col;
    int found = FindText(r, c, TRUE) ? 1 : 0;
    while (!found && GetColCount() > 0) {
        c = c >= GetColCount() ? 1 : c + 1;
        SetCurrentCell(1, c);
        r = 0;
        found = FindText(r, c, TRUE) ? 1 : 0;
        // Back at the start column only its rows down to the start are
        // left (those below it were searched first).
        if (c == start) {
            // A match on the start row itself still counts, so text found only in the current cell
            // is not reported as missing.
            if (found && r > row) found = 0;
            if (!found) {
                const std::string msg = std::string("Cannot find '") + (text ? text : "") + "'";
                findwnd::msgowner(finddlg, this)->MessageBox(msg.c_str(), "Find", MB_OK | MB_ICONSTOP);
            }
            break;
        }
    }
    LockUpdate(wasupdate);
    Redraw();
    return found;
}

void coutdvgrid::showfind() noexcept {
    if (finddlg && finddlg->GetSafeHwnd()) {
        finddlg->ShowWindow(SW_SHOW);
        if (CWnd* what = finddlg->GetDlgItem(CFindReplaceDialog::kwhat)) finddlg->GotoDlgCtrl(what);
        return;
    }
    auto* dlg = new CFindReplaceDialog;
    // Direction and whole word are hidden because findnext takes only the text and the case
    // choice.
    if (!dlg->Create(TRUE, "", nullptr, FR_HIDEUPDOWN | FR_HIDEWHOLEWORD, this)) {
        delete dlg;
        return;
    }
    finddlg = dlg;
    CRect rc;
    dlg->GetClientRect(&rc);
    dlg->MoveWindow(0, 0, rc.Width(), rc.Height());
}

LRESULT coutdvgrid::onfind(WPARAM, LPARAM lp) {
    CString text;
    BOOL matchcase = FALSE;
    if (findwnd::findasked(finddlg, lp, text, matchcase)) findnext(text.GetString(), matchcase);
    return 0;
}

void coutdvgrid::OnEditFind() { showfind(); }
