// cqvdlg's named commands: the command table the report window's view
// sends through vcmd, the export of the shown report, the print handlers,
// printing many reports, the grid-only view, the find dialog over the
// report grid and the Expression Explorer of the report last shown.
#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "core/svc/svcexplorer.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/findreplace.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"
#include "viewer/qvkit.h"
#include "viewer/qvmulti.h"

using qv::place;
using qv::rectof;

namespace {

// Carries out the commands the view sends by name. vcmd searches the table of handlers without
// arguments, then the table of executors that take one text, then a chain of special cases that
// fetch their own arguments. Export and print ask the current delegate for a command text and go
// on only when it answers 0. Several methods branch on the layout number in qvlayout. OnViewToggle
// keeps its state in panehidden and keptrects between calls, and the modeless find dialog stays in
// findwnd and reports back through OnFindReplace.
constexpr char kexcelfilter[] = "Excel Files (*.xlsx)|*.xlsx||";
constexpr char kbadpath[] =
    "The specified filepath '%s' contains spaces or special characters.\nPlease correct appropriately and "
    "try again.";

bool inkinds(int kind, std::initializer_list<int> kinds) {
    for (int k : kinds)
        if (k == kind) return true;
    return false;
}

void show(CWnd* dlg, int id, bool on) {
    // A control the dialog does not have is skipped, so callers can pass ids without checking the
    // layout.
    if (CWnd* w = dlg->GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// The commands without arguments and their handlers.
struct handler {
    const char* name;
    void (cqvdlg::*run)();
};
// A command without arguments needs just a row here. OnFilePrintBT and OnFilePrintSetup share one
// handler.
constexpr handler khandlers[] = {
    {"OnFileSave", &cqvdlg::OnFileSave},
    {"OnFileExcel", &cqvdlg::OnFileExcel},
    {"OnEditClearAllCpy", &cqvdlg::OnEditClearAllCpy},
    {"OnEditClearSelCpy", &cqvdlg::OnEditClearSelCpy},
    {"OnEditClearFavourite", &cqvdlg::OnEditClearFavourite},
    {"OnViewToggle", &cqvdlg::OnViewToggle},
    {"OnFilePrintSetup", &cqvdlg::OnFilePrintSetup},
    {"OnFilePrintPreview", &cqvdlg::OnFilePrintPreview},
    {"OnFilePrintBT", &cqvdlg::OnFilePrintSetup},
    {"OnFilePrintDirect", &cqvdlg::OnFilePrintDirect},
};

// The commands taking one command text and their executors.
struct executor {
    const char* name;
    int (cqvdlg::*run)(const char*);
};
constexpr executor kexecutors[] = {
    {"exportreportxl", &cqvdlg::exportreportxl},
    {"exportreportxl_companywise", &cqvdlg::exportreportxl_companywise},
    {"exportreportxl_reportwise", &cqvdlg::exportreportxl_reportwise},
};

}  // namespace

// ---- the command table ---------------------------------------------------------------------------------

int cqvdlg::vcmd(void* result, const char* name, cvu::argcur& args) {
    // 0 means the command was known, or "yes" for the commands that ask something; -1 means
    // unknown or "no". A sender cannot tell those two apart.
    if (!name) return -1;
    for (const handler& h : khandlers)
        if (streq(name, h.name)) {
            (this->*h.run)();
            return 0;
        }
    for (const executor& e : kexecutors)
        if (streq(name, e.name)) {
            (this->*e.run)(args.nexts());
            // The executor's own result is dropped: a failed export still answers 0 here.
            return 0;
        }
    if (streq(name, "ongo")) {
        // The arguments are fetched into locals one by one because the cursor hands them out in
        // order; inside one call expression C++ would not fix which is read first. They are also
        // taken when the text turns out to be missing.
        const char* text = args.nexts();
        const int flag = args.nexti();
        const char* options = args.nexts();
        if (text && options) addentities(text, flag, options);
        return 0;
    }
    if (streq(name, "clearselections")) {
        clearlist();
        return 0;
    }
    if (streq(name, "companylist_exist")) return hasentitylist(qvlayout) ? 0 : -1;
    if (streq(name, "ismultiqv")) return inkinds(qvlayout, {5, 9, 11, 12, 16}) ? 0 : -1;
    // Accepted, but with nothing to do.
    if (streq(name, "OnFileOpen")) return 0;
    if (streq(name, "OnFilePrintMultiple")) {
        if (inkinds(qvlayout, {5, 9, 11, 12, 16})) OnFilePrintMultiple();
        return 0;
    }
    // The window handle is tested first, since the list can only be asked once it has a window.
    if (streq(name, "CanClearAllCpy")) return entities.m_hWnd && entities.GetItemCount() > 0 ? 0 : -1;
    if (streq(name, "CanClearSelCpy")) return entities.m_hWnd && entities.GetSelectedCount() > 0 ? 0 : -1;
    if (streq(name, "printreport")) {
        const char* cmd = args.nexts();
        const int direct = args.nexti();
        printreport(cmd, direct);
        return 0;
    }
    if (streq(name, "getqvname")) {
        // The name is at most kname - 1 characters: the caller's buffer holds
        // a name of the viewer.
        if (result) std::snprintf(static_cast<char*>(result), sizeof qvname, "%s", qvname);
        return 0;
    }
    if (streq(name, "enablewindow")) {
        // Only the low byte counts: 1 enables, 256 disables.
        const BOOL on = (args.nexti() & 0xFF) ? TRUE : FALSE;
        for (int id : {ktree, klist, kgrid, kstrip, kcosearch, krepsearch, knext})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
        // The watermark follows the enabled state only while the list has no rows.
        if (entities.m_hWnd && entities.GetItemCount() == 0) setwatermark(on ? 1 : 0);
        return 0;
    }
    if (streq(name, "OnViewZoomIn") || streq(name, "OnViewZoomOut")) {
        // The step is cut to a whole number: from 100, zooming in gives 133 and zooming out gives
        // 75.
        const int z = grid.GetZoom();
        const int next =
            streq(name, "OnViewZoomIn") ? z + static_cast<int>(z * 0.33) : z - static_cast<int>(z * 0.25);
        // Zooming out must stay above 25. The steps down from 100 are 75, 57, 43 and 33; the next
        // would be 25 and is ignored. Zooming in has no limit here.
        if (streq(name, "OnViewZoomIn") || next > 25) grid.SetZoom(next);
        return 0;
    }
    if (streq(name, "OnViewZoomNormal")) {
        grid.SetZoom(100);
        if (grid.GetSafeHwnd()) {
            // The report is run again at the normal size. reload is set just for this run and
            // cleared after it, so that later runs are not taken for reloads.
            reload = 1;
            changed = 1;
            runreport();
            reload = 0;
        }
        return 0;
    }
    return -1;
}

// ---- export of the shown report ------------------------------------------------------------------------

int cqvdlg::badexportpath(const char* path) noexcept {
    // Answers 1 for a path that must not be used; null and empty count as such.
    if (!path || !*path) return 1;
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    // The name is the part after the last separator, and a colon is refused only there:
    // "C:/out/rep.xlsx" passes, "C:/out/rep:1.xlsx" does not. A blank anywhere is refused by the
    // next test.
    if (std::strpbrk(name, ":/\\ *?\"<>|")) return 1;
    // The folders may hold the separators and the drive colon, nothing else
    // of the set; braces would end the command's path option early.
    if (std::strpbrk(path, " *?\"<>|{}")) return 1;
    // The unsigned comparison lets bytes from 0x80 up through, so letters outside ASCII are
    // accepted.
    for (const char* p = path; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f) return 1;
    return 0;
}

void cqvdlg::OnFileExcel() {
    // FALSE as the first argument makes this a save dialog.
    CFileDialog dlg(FALSE, "xlsx", nullptr,
                    OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN |
                        OFN_NOTESTFILECREATE,
                    kexcelfilter, this);
    dlg.m_ofn.lpstrInitialDir = glob.textdir;
    if (dlg.DoModal() != IDOK) return;
    const CString path = dlg.GetPathName();
    char cmd[2000] = "";
    // The command is built before the path is checked, so a viewer with nothing to export ends
    // quietly without a complaint about the path. It is run only after the check below.
    if (delegate->exportcmd(view, cmd, sizeof cmd, path.GetString(), "") != 0) return;
    if (badexportpath(path.GetString())) {
        char text[2300];
        std::snprintf(text, sizeof text, kbadpath, path.GetString());
        MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    exportreportxl(cmd);
}

// ---- printing ---------------------------------------------------------------------------------------------

void cqvdlg::OnFilePrintSetup() {
    char cmd[kline] = "";
    // The neutral delegate answers -1, so nothing is printed while no layout has taken over.
    if (delegate->printcmd(view, cmd, sizeof cmd, 0) == 0) printreport(cmd, 0);
}

void cqvdlg::OnFilePrintDirect() {
    char cmd[kline] = "";
    // The direct flag is needed twice: by the delegate that writes the command and by printreport
    // that runs it.
    if (delegate->printcmd(view, cmd, sizeof cmd, 1) == 0) printreport(cmd, 1);
}

void cqvdlg::OnFilePrintPreview() {
    if (delegate != &neutral) interp.printpreview();
}

void cqvdlg::OnFilePrintMultiple() {
    char code[400] = "", shade[20] = "";
    HTREEITEM item = nullptr;
    // The tree layouts take the report group from the selected tree item, the others ask the
    // delegate for the shown report. item stays null in the second case, which later picks the
    // dialog's constructor.
    if (inkinds(qvlayout, {9, 11, 12})) {
        item = tree.m_hWnd ? tree.GetSelectedItem() : nullptr;
        if (!item) return;
        // glob.replvlsum serves as code length only from 1 to kcodesize - 1; outside that range
        // kcodesize is used.
        const int length =
            glob.replvlsum > 0 && glob.replvlsum < cqvtree::kcodesize ? glob.replvlsum : cqvtree::kcodesize;
        tree.levelcode(code, sizeof code, item, length, 1);
    } else if (inkinds(qvlayout, {5, 16})) {
        if (delegate->getdocreport(view, code, sizeof code, shade, sizeof shade) != 0) return;
    } else {
        return;
    }
    // Codes starting with 99, such as 9912, count as special reports and are refused for both
    // sources.
    if (code[0] == '9' && code[1] == '9') {
        MessageBox("Cannot print multiple report for special reports", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (item) {
        cqvmulti dlg(item, this);
        dlg.DoModal();
    } else {
        cqvmulti dlg(code, shade, this);
        dlg.DoModal();
    }
}

// ---- the grid-only view
// -------------------------------------------------------------------------------------

void cqvdlg::OnViewToggle() {
    if (!inkinds(qvlayout, {5, 9, 11, 12, 16}) || !m_hWnd) return;
    if (!panehidden) {
        panehidden = 1;
        for (int id : {ktree, kcocap, kcosearch, klist, krepsearch, knext, kdesc}) show(this, id, false);
        // The rectangles are refreshed and copied before any control moves. The recordrects call
        // at the end overwrites the members with the new places, so the way back needs these
        // separate copies.
        recordrects();
        keptrects[0] = rstrip;
        keptrects[1] = rfmtcap;
        keptrects[2] = rfmtcombo;
        keptrects[3] = rgrid;
        show(this, kgrid, true);
        // The remaining controls move to the left edge of the leftmost hidden pane: the list's, or
        // the tree's when there is no list. Layout 11 has both and uses the tree's.
        const int left = hasentitylist(qvlayout) && !(qvlayout == 11) ? rlist.left : rtree.left;
        const CRect st = rstrip, fc = rfmtcap, fb = rfmtcombo, gr = rgrid;
        // The right edge stays where it was and the width grows: with left 10 and a strip from 300
        // to 900 the new width is 890.
        place(this, kstrip, left, st.top, st.right - left, st.Height());
        place(this, kfmtcap, left, fc.top, fc.Width(), fc.Height());
        place(this, kfmtcombo, left + fc.Width() + 1, fb.top, fb.Width(), fb.Height());
        const bool stripshown = strip.m_hWnd && strip.IsWindowVisible();
        // A hidden strip leaves no gap: the grid then starts at the strip's top instead of one
        // pixel below it.
        const int top = stripshown ? st.bottom + 1 : st.top;
        place(this, kgrid, left, top, gr.right - left, gr.bottom - top);
    } else {
        panehidden = 0;
        // The ids must stand in the same order as the rectangles stored in keptrects above.
        const int ids[4] = {kstrip, kfmtcap, kfmtcombo, kgrid};
        for (int i = 0; i < 4; ++i) {
            const CRect r = keptrects[i];
            place(this, ids[i], r.left, r.top, r.Width(), r.Height());
        }
        // Layout 11 is in this list and the next, so it gets back both the tree and the entity
        // list.
        if (inkinds(qvlayout, {9, 12, 11}))
            for (int id : {ktree, krepsearch, knext, kdesc}) show(this, id, true);
        if (inkinds(qvlayout, {5, 16, 11}))
            for (int id : {kdesc, klist, kcocap, kcosearch}) show(this, id, true);
        show(this, kfmtcap, true);
        show(this, kfmtcombo, true);
    }
    Invalidate();
    recordrects();
}

// ---- find
// ------------------------------------------------------------------------------------------------------

void cqvdlg::find() {
    // These layouts have no report to search.
    if (inkinds(qvlayout, {1, 2, 4, 7, 8, 10, 13, 15})) {
        MessageBox("Invalid Search operation.\nActive Report Viewer does not contain report.", nullptr,
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The dialog is made on the first call and only shown again later. It must come from new, as
    // it is modeless and outlives this call.
    if (!findwnd) {
        auto* dlg = new CFindReplaceDialog;
        if (!dlg->Create(TRUE, "", nullptr, FR_DOWN | FR_HIDEUPDOWN | FR_HIDEWHOLEWORD, this)) {
            delete dlg;
            return;
        }
        findwnd = dlg;
        if (grid.GetSafeHwnd()) {
            CRect g;
            grid.GetWindowRect(&g);
            findwnd->SetWindowPos(nullptr, g.left, g.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    findwnd->ShowWindow(SW_SHOW);
}

LRESULT cqvdlg::OnFindReplace(WPARAM, LPARAM lp) {
    CFindReplaceDialog* dlg = CFindReplaceDialog::GetNotifier(lp);
    if (!dlg) return 0;
    // The dialog is going away and frees itself, so the pointer is dropped; the next find creates
    // a new one.
    if (dlg->IsTerminating()) {
        findwnd = nullptr;
        return 0;
    }
    if (!dlg->FindNext()) return 0;
    const ROWCOL rows = grid.GetSafeHwnd() ? grid.GetRowCount() : 0,
                 cols = grid.GetSafeHwnd() ? grid.GetColCount() : 0;
    if (rows == 0 || cols == 0) {
        ::MessageBoxA(dlg->m_hWnd, "No rows or columns present", "Find", MB_OK | MB_ICONSTOP);
        return 0;
    }
    ROWCOL row = 0, col = 0;
    // Without a current cell the search starts at 1, 1, which is also made current.
    if (!grid.GetCurrentCell(row, col)) {
        if (!grid.SetCurrentCell(1, 1)) return 0;
        row = col = 1;
    }
    // Row 0 and column 0 are the headers; the search starts in the cells proper.
    if (row == 0) row = 1;
    if (col == 0) col = 1;
    // FindText is given no search text, so this shared state must be filled before the first call.
    GX_FR_STATE* state = GXGetLastFRState();
    state->strFind = dlg->GetFindString();
    state->bCase = dlg->MatchCase();
    state->bNext = TRUE;
    state->bWholeWord = FALSE;

    // The start column from the row above the current cell; a hit on the
    // current cell itself is passed over, so that "Find Next" moves on.
    const ROWCOL startrow = row, startcol = col;
    // From current cell (5, 2) the search starts at row 4 of column 2; if it hits (5, 2) itself,
    // it goes on from there.
    ROWCOL r = startrow - 1, c = startcol;
    bool found = grid.FindText(r, c, FALSE) != FALSE;
    if (found && r == startrow) found = grid.FindText(r, c, FALSE) != FALSE;
    // The columns are searched one after another from the top, wrapping after the last. With 3
    // columns and a start in column 2 the order is 2, 3, 1 and 2 again, where the loop ends
    // whatever it finds.
    while (!found) {
        c = c >= cols ? 1 : c + 1;
        r = 0;
        found = grid.FindText(r, c, FALSE) != FALSE;
        if (c == startcol) {
            // Back at the start: only a hit above the starting row is new.
            if (!found || r >= startrow) found = false;
            break;
        }
    }
    if (!found) {
        const std::string text = std::string("Cannot find '") + dlg->GetFindString().GetString() + "'";
        ::MessageBoxA(dlg->m_hWnd, text.c_str(), "Find", MB_OK | MB_ICONSTOP);
        return 0;
    }
    grid.SetCurrentCell(r, c);
    return 0;
}

// ---- the Expression Explorer
// ----------------------------------------------------------------------------------

void cqvdlg::OnReportDataDescriptions() {
    // The values come from last, not from what is selected in the tree or the list now.
    svc::explorer().runexplorer(last.entitycode, last.entityname, last.file, last.shade, last.yearlist,
                                last.peercategory, last.dispee);
}
