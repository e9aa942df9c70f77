// coutdvgrid::loadsheet: fills the grid from a result sheet, numbers its
// data rows and columns, hides and freezes the heading area and applies
// the look of the options text.
#include <cstdio>
#include <cstring>
#include <memory>

#include "settings/cwini.h"
#include "fields/ffvf.h"
#include "frame/clpd.h"
#include "frame/sheetopts.h"
#include "output/outdvgrid.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "values/kv.h"

namespace {

constexpr COLORREF kblack = RGB(0, 0, 0);
constexpr COLORREF kwhite = RGB(255, 255, 255);
constexpr int kwidefloor = 100;  // the width floor when the width keyword gives none
constexpr ROWCOL kmanycols = 250;
constexpr int kminfirst = 250, kmaxfit = 500;

// The pointer comes straight from the settings entry, so it is null when "Output_sheet" has no
// such key and the caller has to test it.
const char* settingtext(const char* key) {
    const cwini* item = winifind("Output_sheet", key);
    return item ? static_cast<const char*>(item->variable()) : nullptr;
}

// Reads the entry's variable as a 32-bit integer, so the key must name an entry of that type. The
// fallback covers a missing entry as well as one without a variable.
int settingint(const char* key, int fallback) {
    const cwini* item = winifind("Output_sheet", key);
    const auto* v = item ? static_cast<const std::int32_t*>(item->variable()) : nullptr;
    return v ? *v : fallback;
}

}  // namespace

// What one loadsheet call shares with its steps. R and C stay 0 until the layout has passed its
// checks, and dlg stays null for a small sheet, so each use of the dialog tests it first.
struct coutdvgrid::loadstate {
    int R = 0, C = 0;
    std::unique_ptr<clpd> dlg;
    int rc = 0;

    // Only reads the flag; pump() is the one that also lets a pending click on the dialog come
    // through.
    bool cancelled() const { return dlg && dlg->stop != 0; }
    void say(const char* text) {
        if (dlg && !dlg->stop) dlg->setmsg(text, 5);
    }
    // Lets the window messages through; true when the user cancelled.
    bool pump() {
        if (!dlg) return false;
        dlg->pumpmessages();
        return dlg->stop != 0;
    }
};

// Turns one stored value into the text of its grid cell and returns the formatter's result. The
// value must point to a ckv::kv_t. A kind without a case shows as an "INVALID TYPE" error text
// instead of stopping the load.
int coutdvgrid::celltext(char* buf, const void* value) noexcept {
    const auto& v = *static_cast<const ckv::kv_t*>(value);
    buf[0] = '\0';
    switch (v.kind) {
    case KV_KNA: return fmtna(buf, "(NA)");
    case KV_KNU: return fmtnu(buf, "(NL)");
    case KV_KER: return fmter(buf, "(ER)");
    case KV_KSN: return fmtsn(buf, v.payload.sn);
    case KV_KSR: return fmtsr(buf, v.payload.sr);
    case KV_KPD: return fmtpd(buf, v.payload.pd ? 1 : 0);
    case KV_KPC: return fmtpc(buf, v.payload.pc ? 1 : 0);
    case KV_KDA: return fmtda(buf, v.payload.da);
    case KV_KST: {
        char text[kcell];
        const auto* chars = static_cast<const char*>(v.payload.st.chars);
        // The stored length bounds the copy, and only for characters one byte wide; another width
        // gives n = 0 and so an empty text. A length of 5 passes a bound of 6, the end byte
        // included, and kcell caps longer strings.
        const int n = chars && v.payload.st.width == 1 ? v.payload.st.length : 0;
        strncpyz(text, chars ? chars : "", n + 1 < kcell ? n + 1 : kcell);
        return fmtst(buf, text);
    }
    default: return fmter(buf, "INVALID TYPE");
    }
}

// Writes the cells row by row and returns 0, or -1 once the user cancels. The grid must already
// have its full row and column counts, and FR and FC must be set, because they separate heading
// cells from data.
int coutdvgrid::fillcells(cwrcs& store, loadstate& st) noexcept {
    if (st.R > kprogressrows) {
        st.dlg = std::make_unique<clpd>(this);
        if (st.dlg->create()) {
            st.dlg->setrange(1, st.R, 8, 1);
            st.dlg->setstep(1, 8);
            st.dlg->ShowWindow(SW_SHOW);
            st.dlg->showanim(0);
            st.dlg->startanim(7);
            if (CWnd* w = st.dlg->GetDlgItem(2)) w->ShowWindow(SW_HIDE);
            if (CWnd* w = st.dlg->GetDlgItem(clpd::kpercent)) w->ShowWindow(SW_HIDE);
            st.dlg->setmsg("Preparing Output sheet", clpd::kcaptiontype);
        } else {
            // A dialog that cannot be created is dropped, and the load goes on without progress
            // and without a way to cancel.
            st.dlg.reset();
        }
    }
    // A borrowed pointer: st owns the dialog, and loadsheet clears this member before st goes
    // away.
    progress = st.dlg.get();
    // The window moves in steps over the rows: a line and a bar position
    // a row, each letting the window messages through, cost more than the
    // row's cells.
    const int every = st.R / kprogresssteps > 1 ? st.R / kprogresssteps : 1;
    // Holds for the cell loop only. The loop has no return of its own, so a cancelled load also
    // reaches the reset to -1 below it.
    loaddecimals_ = decimalscale();
    char text[kcell];
    char line[200];
    long datarow = 0;
    CGXStyle right;
    right.SetHorizontalAlignment(DT_RIGHT);
    int rc = 0;
    for (int i = 0; i < st.R && rc == 0; ++i) {
        // Besides each step, the last row and the first data row report, so the bar reaches its
        // end and the text changes as soon as the headings are done. With FR = 3, row i = 3
        // reports "Processed 1 of".
        if (st.dlg && (i % every == 0 || i == st.R - 1 || i == FR)) {
            if (i < FR) {
                st.dlg->setmsg("Processing Header Information...", 5);
            } else {
                std::snprintf(line, sizeof line, "Processed %d of %d companies...", i - FR + 1, st.R - FR);
                st.dlg->setmsg(line, 5);
            }
            st.dlg->setpos(i + 1, 8);
        }
        if (st.cancelled()) rc = -1;
        // The row's number first: the row's cells then follow in column
        // order, each put at the end of the row.
        if (rc == 0 && i >= FR && st.C > 0)
            SetValueRange(CGXRange(static_cast<ROWCOL>(i) + 1, 0), ++datarow, gxOverride, 0, 0);
        // Numbers are right-aligned: each run of neighbouring numbers in
        // the row takes the alignment as one range once its values are in.
        const ROWCOL row = static_cast<ROWCOL>(i) + 1;
        ROWCOL run = 0;  // the first column of the open run (0: none)
        for (int j = 0; j < st.C && rc == 0; ++j) {
            ckv::kv_t v;
            text[0] = '\0';
            // A cell that cannot be read keeps the empty text set just above and is handled as a
            // blank.
            if (store.getcell(&v, i, j) == 0) celltext(text, &v);
            // Missing values are blanked in the heading rows and columns only; in the data area
            // "(NA)" stays visible.
            if ((i < FR || j < FC) && text[0] && stricmpn(text, "(NA)", 5) == 0) text[0] = '\0';
            const ROWCOL col = static_cast<ROWCOL>(j) + 1;
            const int kind = v.kind;
            if (kind == KV_KSN || kind == KV_KSR) {
                SetValueRange(CGXRange(row, col), text, gxOverride, 0, 0);
                if (run == 0) run = col;
            } else {
                // A cell that is no number closes the run before it: with numbers in columns 3 to
                // 5 and text in 6, columns 3 to 5 are aligned here.
                if (run != 0) SetStyleRange(CGXRange(row, run, row, col - 1), right, gxOverride, 0, 0);
                run = 0;
                if (text[0]) SetValueRange(CGXRange(row, col), text, gxOverride, 0, 0);
            }
            // The column numbers go into grid row 0 once, during the first data row. With FC = 2,
            // j = 2 puts 1 above grid column 3.
            if (i == FR && j >= FC)
                SetValueRange(CGXRange(0, col), static_cast<long>(j - FC + 1), gxOverride, 0, 0);
        }
        // A run that reaches the last column has no later cell to close it.
        if (run != 0)
            SetStyleRange(CGXRange(row, run, row, static_cast<ROWCOL>(st.C)), right, gxOverride, 0, 0);
    }
    loaddecimals_ = -1;
    return rc;
}

// Checks the layout, sizes the grid, fills it and then applies the look; returns 0, or nonzero on
// failure or cancel. Without a given store it loads and saves the pair at path itself. A given
// store must already be loaded, and saving it is left to the caller.
int coutdvgrid::loadsheet(const char* text, cwrcs* given) noexcept {
    const BOOL wasupdate = LockUpdate(TRUE);
    LockReadOnly(FALSE);
    // With a given store the options of the earlier load stay in force, and text is ignored.
    if (!given) strncpyz(savedoptions, text ? text : "");

    char f[kpathsize + 2], v[kpathsize + 2];
    std::snprintf(f, sizeof f, "%s.f", path);
    std::snprintf(v, sizeof v, "%s.v", path);
    chfvkv::cffvf files(f, v);
    cwrcs own(&files);
    cwrcs* store = given ? given : &own;
    loadstate st;
    bool loaded = given != nullptr;
    if (!given) {
        // One file of the pair is enough to try the load; only when both are missing does it fail
        // here.
        if (!fexist(f) && !fexist(v))
            st.rc = -1;
        else if ((st.rc = own.load()) == 0)
            loaded = true;
    }
    if (loaded) {
        // The layout comes from server files: refuse counts outside the
        // table and a size the fixed part cannot hold.
        const int R = store->nrows(), C = store->ncols();
        const int fr = store->getfr(), fc = store->getfc(), hr = store->gethr(), hc = store->gethc();
        chfv::cbase* fv = store->getfv();
        // Multiplied as long long, since two large int counts could overflow.
        const long long cells = static_cast<long long>(R) * C;
        // The table may exceed the fixed part's element count by at most one row. With 10 rows of
        // 4 columns, a count of 36 gives room for 40 and passes, while 35 is refused. Without a
        // fixed part only the count checks apply.
        const long long room = fv ? static_cast<long long>(fv->fnel()) + C : cells;
        if (R < 0 || C < 0 || fr < 0 || fc < 0 || hr < 0 || hc < 0 || fr > R || hr > R || fc > C || hc > C ||
            cells > room) {
            // Nothing in the grid or in FR, FC, HR and HC has changed yet, so a refused sheet
            // leaves the earlier contents standing.
            dlog("Sheet layout refused: rows %d cols %d FR %d FC %d HR %d HC %d", R, C, fr, fc, hr, hc);
            st.rc = -1;
        } else {
            FR = fr;
            FC = fc;
            HR = hr;
            HC = hc;
            st.R = R;
            st.C = C;
            store->sethead(FR, FC);
            // The old freezing and size go first, so no cell of an earlier sheet carries over into
            // the new one.
            SetFrozenRows(0, 0, 0);
            SetFrozenCols(0, 0, 0);
            SetRowCount(0, 0);
            SetColCount(0, 0);
            if (FR < st.R) {
                SetRowCount(static_cast<ROWCOL>(st.R), 0);
                SetColCount(static_cast<ROWCOL>(st.C), 0);
                st.rc = fillcells(*store, st);
            } else {
                // A sheet of headings alone becomes a grid of one blank cell, and rc stays 0: this
                // is no error.
                SetRowCount(1, 0);
                SetColCount(1, 0);
            }
            if (HR > 0) HideRows(1, static_cast<ROWCOL>(HR), TRUE, 0);
            if (HC > 0) HideCols(1, static_cast<ROWCOL>(HC), TRUE, 0);
            SetFrozenRows(static_cast<ROWCOL>(FR), 0, 0);
            SetFrozenCols(static_cast<ROWCOL>(FC), 0, 0);
            if (st.rc == 0 && FR < st.R && st.C > 0) st.rc = applylook(st);
        }
        if (!given) own.save(0);
    }
    if (st.dlg) {
        // A cancel noticed only after the last check still makes the whole load report -1.
        if (st.dlg->stop) st.rc = -1;
        st.dlg->DestroyWindow();
    }
    progress = nullptr;
    LockReadOnly(TRUE);
    SetReadOnly(TRUE);
    // Puts back the state found on entry, so a caller that had already locked updates keeps its
    // lock.
    LockUpdate(wasupdate);
    Redraw();
    return st.rc;
}

// Runs after the fill, because it changes the headings and styles of a grid that already has its
// rows. Returns -1 only when the options or the width pass fail or are cancelled.
int coutdvgrid::applylook(loadstate& st) noexcept {
    const ROWCOL rows = GetRowCount();
    if (static_cast<ROWCOL>(HR) + 1 <= rows) HideRows(static_cast<ROWCOL>(HR) + 1, rows, FALSE, 0);
    if (st.dlg) {
        if (CWnd* bar = st.dlg->GetDlgItem(clpd::kbar)) bar->ShowWindow(SW_HIDE);
        st.dlg->showanim(1);
        st.dlg->startanim(7);
        st.say("Applying User Styles to the output...");
    }
    char label[100], line[200];
    getcountlabel(label, sizeof label);
    std::snprintf(line, sizeof line, "%s = %ld", label, static_cast<long>(st.R - FR));
    // Goes into row 0 above the first column not hidden. When HC equals FC, it replaces the column
    // number 1 that fillcells put there. With 120 rows and FR = 4 the count is 116.
    SetValueRange(CGXRange(0, static_cast<ROWCOL>(HC) + 1), line, gxOverride, 0, 0);

    CGXStyle standard;
    CGXFont font;
    if (const char* face = settingtext("FontName")) font.SetFaceName(face);
    font.SetSize(settingint("FontSize", 9));
    standard.SetFont(font).SetInterior(kwhite);
    ChangeStandardStyle(standard, gxOverride, 0);
    CGXStyle black;
    black.SetTextColor(kblack);
    ChangeColHeaderStyle(black, gxOverride, 0);
    ChangeRowHeaderStyle(black, gxOverride, 0);

    // Without options the column widths are not fitted either, since widthpass is reached only
    // through applyoptions.
    if (!savedoptions[0]) return 0;
    strncpyz(appliedoptions, savedoptions);
    return applyoptions(st);
}

int coutdvgrid::applyoptions(loadstate& st) noexcept {
    // The width keyword only sets the floor; the widths follow in one pass
    // after the options, by the last keyword read.
    int floor = kwidefloor;
    sheetopts::hooks h;
    // Called while the options are read, so the last width given wins; a negative one brings back
    // the default of 100. The hooks refer to locals and must not outlive this call.
    h.width = [&floor](const char*, int n) { floor = n < 0 ? kwidefloor : n; };
    h.pump = [&st] { return st.pump(); };
    h.say = [&st](const char* what) { st.say(what); };
    const char* lastkey = nullptr;
    const sheetopts::area a{static_cast<ROWCOL>(FR), static_cast<ROWCOL>(FC), static_cast<ROWCOL>(HR),
                            static_cast<ROWCOL>(HC)};
    if (sheetopts::apply(*this, appliedoptions, a, h, &lastkey) != 0) return -1;
    return widthpass(st, lastkey, floor);
}

// Fits the columns after the hidden ones, normally by their data rows alone. lastkey is compared
// as a pointer, so it must be the sheetopts constant itself and not a copy of its text.
int coutdvgrid::widthpass(loadstate& st, const char* lastkey, int floor) noexcept {
    const ROWCOL rows = GetRowCount();
    const ROWCOL first = static_cast<ROWCOL>(HC) + 1;
    ROWCOL last = GetColCount();
    ROWCOL fromrow = static_cast<ROWCOL>(FR) + 1;
    if (lastkey == sheetopts::karcolheaders) {
        last = static_cast<ROWCOL>(FC);
        fromrow = static_cast<ROWCOL>(HC) + 1;
    } else if (lastkey == sheetopts::karcol) {
        // Starting below the hidden rows lets the visible heading rows count towards the width
        // too.
        fromrow = static_cast<ROWCOL>(HR) + 1;
    }
    // A width outside 250 to 500 becomes 250: 600 gives 250, while 300 stays.
    const auto firstwidth = [](int w) { return w > kmaxfit || w < kminfirst ? kminfirst : w; };
    // Fitting column by column is skipped for wide sheets; only the first visible column gets its
    // width there.
    if (last > kmanycols) {
        SetColWidth(first, first, firstwidth(GetColWidth(first)), nullptr, 0);
    } else {
        char line[200];
        for (ROWCOL c = first; c <= last; ++c) {
            if (st.dlg && !st.dlg->stop) {
                std::snprintf(line, sizeof line, "Setting optimal column width (%d of %d columns)",
                              static_cast<int>(c), static_cast<int>(last));
                st.dlg->setmsg(line, 5);
            }
            // A cancel stops between columns; those already done keep their new widths.
            if (st.pump()) return -1;
            if (fromrow <= rows) ResizeColWidthsToFit(CGXRange(fromrow, c, rows, c), TRUE, 0);
            int w = GetColWidth(c);
            if (c == first)
                w = firstwidth(w);
            else if (w > kmaxfit || w < floor)
                w = floor;
            SetColWidth(c, c, w, nullptr, 0);
        }
    }
    if (rows >= 1) ResizeColWidthsToFit(CGXRange(1, 0, rows, 0), TRUE, 0);
    return 0;
}
