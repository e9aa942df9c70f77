// cbthstdlg: opening the history page, the spans, the request, loading the
// history file and the text export.
#include "planner/bthstdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "client/client_ids.h"
#include "core/ccaldlg.h"
#include "frame/gridheads.h"
#include "core/cglob.h"
#include "frame/cfiledialog.h"
#include "shared/frameutil.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/findreplace.h"
#include "link/net/webtask.h"
#include "planner/btpldlg.h"
#include "textutil/dates.h"
#include "textutil/strings.h"
#include "tplwrap/xlwrap.h"
#include "win32/files.h"

// Turns a chosen span of dates into a grid of past commands and writes that grid out again. A date
// range or a period becomes a span text, request downloads the zip for it and extracts one text
// file, and loadhistory copies the records of that file into the grid. Both load buttons meet in
// request, so they differ only in how the span is built. After a load the grid alone holds the
// records, and the exports read them from there. The planner pointer set by create must be in
// place before a request can run.
static_assert(cbthstdlg::IDD == IDD_BATCHHIST);

// The find window reports through a message whose number is registered at run time, so its entry
// needs ON_REGISTERED_MESSAGE instead of a fixed message id.
BEGIN_MESSAGE_MAP(cbthstdlg, CDialogEx)
    ON_BN_CLICKED(cbthstdlg::krange, &cbthstdlg::OnRange)
    ON_BN_CLICKED(cbthstdlg::kperiod, &cbthstdlg::OnPeriod)
    ON_BN_CLICKED(cbthstdlg::kfromcal, &cbthstdlg::OnFromCal)
    ON_BN_CLICKED(cbthstdlg::ktocal, &cbthstdlg::OnToCal)
    ON_BN_CLICKED(cbthstdlg::kloadrange, &cbthstdlg::OnLoadRange)
    ON_BN_CLICKED(cbthstdlg::kloadperiod, &cbthstdlg::OnLoadPeriod)
    ON_BN_CLICKED(cbthstdlg::ktext, &cbthstdlg::OnExportText)
    ON_BN_CLICKED(cbthstdlg::kexcel, &cbthstdlg::OnExportExcel)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_REGISTERED_MESSAGE(::RegisterWindowMessageA(FINDMSGSTRING), &cbthstdlg::onfindmsg)
END_MESSAGE_MAP()

namespace {

// The entries stand from left to right, and fitrow depends on that: it measures each gap from the
// right edge of the entry before. A control added here is both anchored by OnInitDialog and laid
// out by fitrow.
constexpr struct {
    int id;
    const char* anchor;
} kanchors[] = {
    {cbthstdlg::krange, "L *550 -66 R *550 -51"},
    {cbthstdlg::kfromlabel, "L *550 -50 R *550 -46"},
    {cbthstdlg::kfrom, "L *550 -45 R *550 -37"},
    {cbthstdlg::kfromcal, "L *550 -37 R *550 -34"},
    {cbthstdlg::ktolabel, "L *550 -32 R *550 -30"},
    {cbthstdlg::kto, "L *550 -29 R *550 -21"},
    {cbthstdlg::ktocal, "L *550 -21 R *550 -18"},
    {cbthstdlg::kloadrange, "L *550 -16 R *550 -6"},
    {1090, "L *550 +0 R *560 +0"},
    {cbthstdlg::kperiod, "L *560 +6 R *560 +26"},
    {cbthstdlg::kperiods, "L *560 +27 R *560 +37"},
    {cbthstdlg::kloadperiod, "L *560 +38 R *560 +48"},
};

// OnInitDialog splits this at the commas, and the chosen text itself is what periodspan hands to
// plio::periodspan, so a new entry must be one that function can read.
constexpr char kperiodlist[] = "1 Day,7 Days,15 Days,1 Month,2 Months,3 Months,6 Months,1 Year";
// Shares of the grid's client width, columns 0 to 9.
constexpr double kshares[plio::hcols + 1] = {0.04, 0.47, 0, 0, 0.05, 0.12, 0.08, 0.08, 0.08, 0.08};

}  // namespace

cbthstdlg::cbthstdlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {}

// OnDestroy sets find_ to null, so this acts only when the object goes before that handler has
// run.
cbthstdlg::~cbthstdlg() {
    if (find_ && find_->GetSafeHwnd()) find_->DestroyWindow();
}

// The planner is stored before Create because OnInitDialog already runs inside that call. It
// serves as the parent window too.
int cbthstdlg::create(cbtpldlg* planner) {
    planner_ = planner;
    return Create(IDD, planner) ? 0 : -1;
}

BOOL cbthstdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    resizer_.relayout();
    grid_.SubclassDlgItem(kgrid, this);
    grid_.Initialize();
    // LockUpdate hands back the earlier state, which is restored below, so the grid does not
    // repaint for each header it is given.
    const BOOL old = grid_.LockUpdate(TRUE);
    grid_.SetColCount(plio::hcols);
    for (ROWCOL c = 1; c <= plio::hcols; ++c) grid_.SetValueRange(CGXRange(0, c), plio::khheaders[c]);
    grid_.SetStyleRange(CGXRange(0, 0, 0, plio::hcols),
                        CGXStyle().SetHorizontalAlignment(DT_CENTER).SetReadOnly(TRUE), gxOverride, 0, 0);
    grid_.SetRowHeight(0, 0, 2 * grid_.GetDefaultRowHeight());
    grid_.LockUpdate(old);
    for (int id : {kfromcal, ktocal})
        if (auto* b = static_cast<CButton*>(GetDlgItem(id))) b->SetIcon(AfxLoadIconRes(kcalicon));
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kperiods))) {
        std::string all = kperiodlist;
        // Each turn adds the text up to the next comma: from 0 the comma at 5 gives "1 Day", and
        // the next piece starts at 6. The last piece has no comma, so it runs to the end and
        // leaves the loop.
        std::size_t at = 0;
        while (at <= all.size()) {
            const std::size_t comma = all.find(',', at);
            list->AddString(
                all.substr(at, comma == std::string::npos ? std::string::npos : comma - at).c_str());
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        // Index 2 is "15 Days", so a period is already chosen when the user switches to that side.
        list->SetCurSel(2);
    }
    // Checking a button from code sends no click message, so OnRange does not run and enablerange
    // has to be called by hand.
    CheckDlgButton(krange, BST_CHECKED);
    CheckDlgButton(kperiod, BST_UNCHECKED);
    enablerange();
    // There is nothing to export yet; loadhistory enables both buttons once it has rows.
    for (int id : {ktext, kexcel})
        if (CWnd* b = GetDlgItem(id)) b->EnableWindow(FALSE);
    for (const auto& a : kanchors) resizer_.setanchor(a.id, a.anchor);
    setcolwidths();
    return TRUE;
}

// The two radio buttons are in neither list here, nor in enableperiod, so the user can switch back
// from either side.
void cbthstdlg::enablerange() {
    for (int id : {kfromlabel, ktolabel, kfrom, kfromcal, kto, ktocal, kloadrange})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
    for (int id : {kperiods, kloadperiod})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
}

// Disabling leaves the date texts in place, so they are there again when the user returns to the
// range.
void cbthstdlg::enableperiod() {
    for (int id : {kfromlabel, ktolabel, kfrom, kfromcal, kto, ktocal, kloadrange})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
    for (int id : {kperiods, kloadperiod})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(TRUE);
}

void cbthstdlg::setcolwidths() {
    // A size message can arrive while the dialog is still being created, before the grid has its
    // window.
    if (!grid_.GetSafeHwnd()) return;
    CRect rc;
    grid_.GetClientRect(&rc);
    // The shares add up to 1 and each width is cut to whole pixels, so the columns never exceed
    // the client width: at 1,150 pixels column 1 gets 540 (from 540.5) and column 4 gets 57 (from
    // 57.5).
    for (ROWCOL c = 0; c <= plio::hcols; ++c)
        grid_.SetColWidth(c, c, static_cast<int>(rc.Width() * kshares[c]), nullptr, 0);
    fitheaderrow(grid_, grid_.GetRowHeight(0));
}

// The calendar is given the edit control itself, so its result is not needed here; rangespan later
// reads whatever the edit holds.
void cbthstdlg::OnFromCal() {
    ccaldlg dlg(GetDlgItem(kfrom), "Select From Date :", this);
    dlg.DoModal();
}

void cbthstdlg::OnToCal() {
    ccaldlg dlg(GetDlgItem(kto), "Select To Date :", this);
    dlg.DoModal();
}

int cbthstdlg::rangespan(char* out, int size) {
    if (out && size > 0) out[0] = '\0';
    std::int32_t side[2] = {0, 0};
    // Twelve characters hold the longest 32-bit number, a sign and ten digits, with its
    // terminator.
    char text[2][12] = {"", ""};
    const int ids[2] = {kfrom, kto};
    for (int i = 0; i < 2; ++i) {
        CString t;
        GetDlgItemText(ids[i], t);
        // A side that is empty or does not parse is put back to 0, whatever the parser left in it,
        // because the tests below take 0 as "no date". One readable side is therefore enough, and
        // the other stays open.
        if (!t.IsEmpty() && parsedate(&side[i], t.GetString()) == 0)
            std::snprintf(text[i], sizeof text[i], "%d", static_cast<int>(side[i]));
        else
            side[i] = 0;
    }
    if (!side[0] && !side[1]) {
        MessageBox("Please enter valid date range!", nullptr, MB_OK);
        return -1;
    }
    // Dates written as yyyymmdd numbers sort as plain integers, so 20240210 is greater than
    // 20240105. This only informs the user; the span is still built.
    if (side[0] && side[1] && side[0] > side[1])
        MessageBox("From Date is greater than to date", nullptr, MB_OK);
    // Two dates give "20240105-20240210"; a from date alone gives "20240105-".
    std::snprintf(out, static_cast<std::size_t>(size), "%s-%s", text[0], text[1]);
    return 0;
}

int cbthstdlg::periodspan(char* out, int size) {
    if (out && size > 0) out[0] = '\0';
    if (IsDlgButtonChecked(kperiod) != BST_CHECKED) {
        MessageBox("Please enter / select a valid date range!", nullptr, MB_OK);
        return -1;
    }
    CString text;
    // With no entry selected the text stays empty, and plio::periodspan decides what comes of it.
    if (auto* list = static_cast<CComboBox*>(GetDlgItem(kperiods)); list && list->GetCurSel() >= 0)
        list->GetLBText(list->GetCurSel(), text);
    return plio::periodspan(text.GetString(), ymdtoday(), out, size);
}

// Does nothing, without a message, when the range radio is off; loadperiod has no such test
// because periodspan makes it and tells the user.
void cbthstdlg::loadrange() {
    CWaitCursor wait;
    if (IsDlgButtonChecked(krange) != BST_CHECKED) return;
    char span[40];
    if (rangespan(span, sizeof span) == 0) request(span);
}

void cbthstdlg::loadperiod() {
    CWaitCursor wait;
    char span[40];
    if (periodspan(span, sizeof span) == 0) request(span);
}

// Each step must succeed before the next one starts, and the grid is first touched in loadhistory,
// so a failed download leaves the shown rows alone.
int cbthstdlg::request(const char* span) {
    // Tab 1 is the slot under which this page registers itself with the planner.
    if (!planner_ || planner_->tab.GetCurSel() != 1) return -1;
    cwebtask* web = glob.webtask();
    if (!web || web->downloadq(span, "outqhistf", glob.tmpdir, nullptr, "zip") != 0) return -1;
    char path[1024] = "";
    // The file is taken from the zip of the download just made, so no other download may come
    // between the two calls. An empty path counts as a failure even when the call reports success.
    if (web->filefrmlastzip(path, sizeof path, "outqhist.txt") != 0 || !path[0]) return -1;
    return loadhistory(path);
}

int cbthstdlg::loadhistory(const char* path) {
    CWaitCursor wait;
    // The rows of the last load give their room to this one's.
    std::vector<plio::hrow>& rows = hrows_;
    // The file is read before the grid is changed, which is what keeps the old rows when reading
    // fails.
    if (plio::readhistory(path, rows) != 0) return -1;
    char dvtitle[2 * cglob::kfolder];
    std::snprintf(dvtitle, sizeof dvtitle, "%s/dvtitle.list", glob.tmpdir);
    // This has to come before the cells are filled, because the grid is given the texts as they
    // are at that moment.
    plio::historytitles(rows, dvtitle);
    const BOOL oldupdate = grid_.LockUpdate(TRUE);
    // The header and the data cells carry a read-only style that would also refuse changes made
    // from code, so the lock is lifted for the load and put back at the end.
    const BOOL oldlock = grid_.LockReadOnly(FALSE);
    // Every earlier row goes, whatever its first cell holds.
    grid_.SetRowCount(0, 0);
    const ROWCOL n = static_cast<ROWCOL>(rows.size());
    // Every data cell read-only, columns 4 to 9 centred: column styles,
    // which each row's cells compose; the cells hold their values only.
    grid_.SetStyleRange(CGXRange().SetCols(1, plio::hcols), CGXStyle().SetReadOnly(TRUE), gxOverride, 0, 0);
    grid_.SetStyleRange(CGXRange().SetCols(plio::hstatus, plio::hcols),
                        CGXStyle().SetHorizontalAlignment(DT_CENTER), gxOverride, 0, 0);
    grid_.SetRowCount(n, 0);
    // Grid row r shows record r - 1, since row 0 is the header. Empty texts are skipped because
    // the rows were just made anew and their cells are empty already.
    for (ROWCOL r = 1; r <= n; ++r)
        for (ROWCOL c = 1; c <= plio::hcols; ++c)
            if (const std::string& v = rows[r - 1].cell[c]; !v.empty())
                grid_.SetValueRange(CGXRange(r, c), v.c_str(), gxOverride, 0, 0);
    if (n > 0) {
        grid_.SetStyleRange(CGXRange(0, 0, 0, plio::hcols), CGXStyle().SetReadOnly(TRUE), gxOverride, 0, 0);
        grid_.SetStyleRange(CGXRange(1, 0, n, 0), CGXStyle().SetReadOnly(TRUE), gxOverride, 0, 0);
    }
    // The hidden columns still answer GetValueRowCol; the double-click, the context menu and the
    // copy to the planner read the command from there.
    grid_.HideCols(plio::hcommand, plio::hqtext, TRUE, 0);
    setheader();
    grid_.LockReadOnly(oldlock);
    grid_.LockUpdate(oldupdate);
    setcolwidths();
    for (int id : {ktext, kexcel})
        if (CWnd* b = GetDlgItem(id)) b->EnableWindow(n > 0 ? TRUE : FALSE);
    rows.clear();
    return 0;
}

// Takes the count from the grid, so it must run after the row count is set, and while the
// read-only lock is lifted because the header cell is read-only. Twelve rows give "List of
// Commands (12)", none the bare title.
void cbthstdlg::setheader() {
    const ROWCOL n = grid_.GetRowCount();
    char text[64] = "List of Commands";
    if (n > 0) std::snprintf(text, sizeof text, "List of Commands (%lu)", static_cast<unsigned long>(n));
    grid_.SetValueRange(CGXRange(0, 1), text, gxOverride, 0, 0);
}

int cbthstdlg::writetext(const char* path, const char* sep) {
    // Binary mode keeps the "\r\n" written below as it is; text mode would add a second carriage
    // return.
    std::FILE* f = path && *path ? win32::fopen(path, "wb") : nullptr;
    if (!f) return -1;
    bool ok = true;
    for (ROWCOL r = 0; r <= grid_.GetRowCount() && ok; ++r) {
        std::string line;
        for (ROWCOL c = 0; c <= grid_.GetColCount(); ++c) {
            if (c > 0) line += sep;
            // A line break inside a cell (the two-line headers) becomes a
            // blank, so that every row stays one line.
            // Column 0 shows the row numbers.
            std::string v =
                c == 0 && r > 0 ? std::to_string(r) : std::string(grid_.GetValueRowCol(r, c).GetString());
            // Each character is replaced singly, so a "\r\n" pair becomes two blanks.
            for (char& ch : v)
                if (ch == '\r' || ch == '\n') ch = ' ';
            line += v;
        }
        line += "\r\n";
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    }
    // fclose writes out what is still buffered, so its failure counts too. It stands first in the
    // test so that the file is closed even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    return ok ? 0 : -1;
}

void cbthstdlg::OnExportText() {
    // Always tab delimited, as the title says: the options stay hidden.
    cspfiledlg dlg("Save As Text (Tab Delimited format)", "Pipe Delimited", "Tab Delimited", FALSE, "txt",
                   "Text1.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Text Documents (*.txt)|*.txt||",
                   this, 1);
    dlg.setchoice(2);
    dlg.m_ofn.lpstrInitialDir = glob.workdir;
    if (dlg.DoModal() != IDOK) return;
    CWaitCursor wait;
    const CString path = dlg.GetPathName();
    if (writetext(path.GetString(), dlg.choice == 1 ? "|" : "\t") != 0) {
        const std::string msg = "An error occurred while accessing " + std::string(path.GetString()) + ".";
        MessageBox(msg.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
}

// The cells travel through the clipboard, so whatever the user had there is replaced.
int cbthstdlg::writeexcel(const char* path, int choice) {
    // A longer path is refused: cutting it would write another file.
    if (!path || !*path || std::strlen(path) >= 260) return -1;
    cxlwrap xl;
    if (!xl.isattached() || xl.newworkbook(nullptr, 0) != 0) return -1;
    const ROWCOL rows = grid_.GetRowCount(), cols = grid_.GetColCount();
    if (choice == 1) {
        // The range starts at (0, 0), so the header row and the row numbers are copied as well;
        // the selection is needed only for Copy and is taken off again.
        const CGXRange all(0, 0, rows, cols);
        grid_.SelectRange(all, TRUE, FALSE);
        grid_.Copy();
        grid_.SelectRange(all, FALSE, FALSE);
    } else {
        grid_.Copy();
    }
    xl.paste();
    // The range is at least one cell, even for a grid without rows.
    xl.autofit(1, 1, static_cast<int>(rows > 0 ? rows : 1), static_cast<int>(cols > 0 ? cols : 1));
    const int rc = xl.saveas(1, path);
    SetFocus();
    return rc == 0 ? 0 : -1;
}

void cbthstdlg::OnExportExcel() {
    cspfiledlg dlg("Export to Excel", "Entire File", "Selection", FALSE, "xlsx", "Book1.xlsx",
                   OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Excel Files (*.xlsx)|*.xlsx||", this);
    dlg.m_ofn.lpstrInitialDir = glob.workdir;
    if (dlg.DoModal() != IDOK) return;
    CWaitCursor wait;
    writeexcel(dlg.GetPathName().GetString(), dlg.choice);
}

void cbthstdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (m_hWnd) {
        // The anchors must be applied first, because fitrow measures the places they gave.
        resizer_.onsize(cx, cy);
        fitrow(cx);
        // The columns share the grid's width as it is now: set only at the
        // start, they kept the template's width and ran past the page.
        setcolwidths();
    }
    Invalidate();
}

void cbthstdlg::fitrow(int cx) {
    // The anchors centre a row of some 1,150 pixels on the page: wider
    // than a 1024-pixel screen leaves the page, and the fixed widths they
    // give the radio buttons and the "OR" cut their texts.
    constexpr int kmargin = 6, kgap = 4, kbox = 22, kpad = 12, kdatebox = 80;
    // One control of the row with its rectangle in page coordinates; want starts as the anchors'
    // width and is what the control finally gets.
    struct item {
        CWnd* w;
        CRect r;
        int want;   // the anchors' width, or more where the text needs it
        int least;  // the width it may narrow to when the row is too wide
    };
    std::vector<item> row;
    for (const auto& a : kanchors) {
        CWnd* w = GetDlgItem(a.id);
        if (!w) continue;
        item it{w, {}, 0, 0};
        w->GetWindowRect(&it.r);
        ScreenToClient(&it.r);
        // The two calendar buttons show an icon and no text, so they keep these equal values and
        // never narrow.
        it.want = it.least = it.r.Width();
        if (a.id == kfrom || a.id == kto || a.id == kperiods) {
            it.least = std::min(it.want, kdatebox);
        } else if (a.id != kfromcal && a.id != ktocal) {
            CString text;
            w->GetWindowText(text);
            CClientDC dc(w);
            // A new device context has the system's default font, so the control's own is selected
            // for measuring and the earlier one put back before the context goes.
            CFont* was = dc.SelectObject(w->GetFont());
            const int extent = static_cast<int>(dc.GetTextExtent(text).cx);
            dc.SelectObject(was);
            // A text 90 pixels wide needs 112 on a radio button, 92 for control 1090 and 102 on
            // the other labels and buttons.
            it.least = extent + (a.id == krange || a.id == kperiod ? kbox : a.id == 1090 ? 2 : kpad);
            it.want = std::max(it.want, it.least);
        }
        row.push_back(it);
    }
    if (row.empty()) return;
    bool fits = true;
    for (const item& it : row) fits = fits && it.r.left >= 0 && it.r.right <= cx && it.r.Width() >= it.least;
    if (fits) return;
    // Each control at its width, after the gap the anchors left before it
    // (a few pixels at least), the row centred where the anchors centred
    // it as far as the page allows, from the left margin when it is wider.
    int total = 0;
    std::vector<int> gaps(row.size(), 0);
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Controls that touch or overlap give a gap of 0 or less, which becomes 4.
        if (i) gaps[i] = std::max(kgap, static_cast<int>(row[i].r.left - row[i - 1].r.right));
        total += gaps[i] + row[i].want;
    }
    // Too wide still: the gaps close up to a few pixels, then the controls
    // narrow as far as their texts (a date, a period) allow.
    const int room = cx - 2 * kmargin;
    if (total > room)
        for (std::size_t i = 1; i < row.size(); ++i) {
            total -= gaps[i] - kgap;
            gaps[i] = kgap;
        }
    for (item& it : row) {
        if (total <= room) break;
        // Controls give way from left to right, each only by what is still missing. With 30 pixels
        // too many, one of 120 that may shrink to 112 gives 8, and the next, 150 with a least of
        // 102, gives the remaining 22 and ends at 128.
        const int narrower = std::max(it.least, it.want - (total - room));
        total -= it.want - narrower;
        it.want = narrower;
    }
    const int centre = (row.front().r.left + row.back().r.right) / 2;
    // On a page 900 wide, a row of 600 centred at 650 would start at 350 and run past the edge, so
    // it starts at 294 and ends at 894. The left margin is applied last and wins when both cannot
    // be kept.
    int x = std::min(centre - total / 2, cx - kmargin - total);
    x = std::max(x, kmargin);
    for (std::size_t i = 0; i < row.size(); ++i) {
        x += gaps[i];
        const CRect& r = row[i].r;
        row[i].w->MoveWindow(x, r.top, row[i].want, r.Height());
        x += row[i].want;
    }
}

void cbthstdlg::OnDestroy() {
    // A modeless find dialog deletes itself when its window is destroyed, so it is not deleted
    // here, and the pointer is cleared at once to keep the destructor away from it.
    if (find_ && find_->GetSafeHwnd()) find_->DestroyWindow();
    find_ = nullptr;
    CDialogEx::OnDestroy();
}
