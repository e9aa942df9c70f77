// The application-wide commands: the main frames, settings, the three
// modes, currency, the ribbon, the report cache, the update notice and the
// About box.
#include <strings.h>

#include <cstring>
#include <ctime>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/cwinidlg.h"
#include "core/svc/svcmainwnd.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "mfc/base/cmdids.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/gdi.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/find.h"
#include "win32/shellexec.h"

namespace {

// Handles the commands that belong to no single view. Window commands reuse the first frame a
// document template already has and open a new document only when there is none, then bring the
// matching ribbon tab forward. Mode commands flip a flag, in glob or in the application object,
// and then bring the button texts, ticker lines or report processing into line with it. The
// message map ties menu and ribbon ids to these methods, and update handlers set the enabled or
// checked state from the same flags and files.
constexpr UINT kplanner = ID_PLANMODE;
constexpr UINT kannualise = ID_ANNUALISE;
constexpr UINT kcurrency = ID_CURRENCY;
constexpr UINT ktoggle = ID_RIBBONTOGGLE;
constexpr char kkeptcolour[] = "#505CD3";
constexpr char konecolour[] = "GREEN";
constexpr char kfreezeline[] =
    "Reports / Charts processing disabled. Uncheck 'Freeze Reports' under 'Report / Chart Viewer' category "
    "to exit "
    "this state.";
constexpr char kplanline[] =
    "Plan mode is currently active. Query Commands triggered will not channel to Merovanix Servers.";
constexpr char kannualiseline[] = "Annualise mode is currently active";

// FALSE makes the search cover hidden elements too, so the box is found whichever tab is showing.
// The result is null when there is no bar, no such id, or the element is not a combo box, and
// callers must test for it.
CMFCRibbonComboBox* findcombo(cmfcribbonbar* bar, UINT id) {
    return bar ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, bar->FindByID(id, FALSE)) : nullptr;
}

// The mode buttons' texts on the given tabs.
void settabtexts(cmfcribbonbar* bar, UINT id, std::initializer_list<int> tabs, const char* text) {
    if (!bar) return;
    for (int tab : tabs)
        if (CMFCRibbonCategory* c = bar->GetCategory(tab))
            if (CMFCRibbonBaseElement* e = c->FindByID(id)) e->SetText(text);
}

// A new button text can change the button's width, so the layout is computed again before the
// redraw.
void relayout(cmfcribbonbar* bar) {
    if (!bar || !bar->m_hWnd) return;
    bar->RecalcLayout();
    bar->RedrawWindow();
}

// Shows a frame normally when minimised, else as it is, on top.
void showframe(CFrameWnd* f, bool focus) {
    if (auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, f)) {
        WINDOWPLACEMENT wp{};
        // Windows requires the length to be filled in before the placement is asked for.
        wp.length = sizeof wp;
        child->GetWindowPlacement(&wp);
        // SW_SHOW keeps the present size, so a maximised child stays maximised; only a minimised
        // one is restored with SW_SHOWNORMAL.
        child->ShowWindow(wp.showCmd == SW_SHOWMINIMIZED || wp.showCmd == SW_MINIMIZE ? SW_SHOWNORMAL
                                                                                      : SW_SHOW);
        child->BringWindowToTop();
        // The main frame has to be told as well, so that the MDI client treats this child as the
        // active one.
        if (CMDIFrameWnd* main = child->GetMDIFrame()) main->MDIActivate(child);
    } else {
        f->ShowWindow(SW_SHOW);
    }
    if (focus) f->SetFocus();
}

// The shell's answers of 32 or less.
const char* shellerror(int code, const char* link, char* buf, int size) {
    switch (code) {
    case 0: return "The operating system is out of memory or resources";
    case 2: return "File Not Found";
    case 3: return "The specified path was not found.";
    case 5: return "The operating system denied access to the specified file";
    case 8: return "There was not enough memory to complete the operation";
    case 11: return "The .exe file is invalid (non-Win32. .exe or error in .exe image)";
    case 26: return "A sharing violation occurred";
    case 27: return "The file name association is incomplete or invalid";
    case 28: return "The DDE transaction could not be completed because the request timed out";
    case 29: return "The DDE transaction failed";
    case 30:
        return "The DDE transaction could not be completed because other DDE transactions were being "
               "processed.";
    // Only this case writes into buf and returns it, so the caller must keep buf alive while it
    // uses the text. The other cases return literals. A long link is cut to the buffer's size.
    case 31:
        std::snprintf(buf, static_cast<std::size_t>(size),
                      "No application is associated to open the link\n%s", link);
        return buf;
    case 32: return "The specified dynamic-link library was not found";
    default: return "Unhandled Error";
    }
}

class CAboutDlg : public CDialogEx {
public:
    enum { IDD = 100 };
    CAboutDlg() : CDialogEx(IDD) {}
    BOOL OnInitDialog() override {
        CDialogEx::OnInitDialog();
        // Height 25 gives the large title; the 0 below asks for the default height and changes
        // only the weight.
        title_.CreateFont(25, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        bold_.CreateFont(0, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
        if (CWnd* w = GetDlgItem(1094)) {
            w->SetFont(&title_);
            w->SetWindowText(apptitle);
        }
        char date[40], line[80];
        cwinappex::builddate(date, sizeof date);
        std::snprintf(line, sizeof line, "Build Date: %s (%s)", date, kbuildtime);
        SetDlgItemText(1097, line);
        SetDlgItemText(
            1007,
            "Merovanix is the desktop client of the ZANT corporate database: company financial "
            "statements, share prices, ownership, directors and indicators, with queries, output sheets, "
            "worksheets, reports and charts over them.");
        SetDlgItemText(1092, "ZANT Data Services\nMerovanix Desk, Example Park");
        SetDlgItemText(1093, "ZANT");
        if (CWnd* w = GetDlgItem(1093)) w->SetFont(&bold_);
        return TRUE;
    }
    void openlink(const char* link) {
        // ShellExecute returns a number dressed as a handle: above 32 means success, anything else
        // is an error code. For example, 2 ends in the "File Not Found" box, while 42 returns
        // silently.
        HINSTANCE rc;
        {
            // The inner block ends the wait cursor before a message box can appear.
            CWaitCursor wait;
            rc = ShellExecuteA(m_hWnd, "open", link, nullptr, nullptr, SW_SHOWNORMAL);
        }
        const auto code = reinterpret_cast<INT_PTR>(rc);
        if (code > 32) return;
        char buf[cglob::kfolder + 80];
        AfxMessageBox(shellerror(static_cast<int>(code), link, buf, sizeof buf), MB_OK | MB_ICONSTOP);
    }
    void onproduct() { openlink(glob.deploy.homepage); }
    void onmaker() { openlink(glob.deploy.homepage); }
    DECLARE_MESSAGE_MAP()

private:
    // A control does not take over the font it is given, so both fonts are members and live as
    // long as the dialog.
    CFont title_, bold_;
};

BEGIN_MESSAGE_MAP(CAboutDlg, CDialogEx)
    ON_STN_CLICKED(IDC_ABOUT_PRODUCT, &CAboutDlg::onproduct)
    ON_STN_CLICKED(IDC_ABOUT_MAKER, &CAboutDlg::onmaker)
END_MESSAGE_MAP()

}  // namespace

// The framework greys a command that has no handler unless an update handler enables it.
// ID_QUERYHISTORY has no command entry in this map, so its updalways entry is what keeps it
// enabled here.
BEGIN_MESSAGE_MAP(cwinappex, CWinAppEx)
    ON_COMMAND(ID_APP_ABOUT, &cwinappex::onabout)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
    ON_COMMAND(ID_QUERYFRM, &cwinappex::showqueryfrm)
    ON_COMMAND(ID_OUTPUTFRM, &cwinappex::showoutputfrm)
    ON_COMMAND(ID_WORKSHEETFRM, &cwinappex::showworksheetfrm)
    ON_UPDATE_COMMAND_UI(ID_QUERYHISTORY, &cwinappex::updalways)
    ON_COMMAND(ID_SETTING, &cwinappex::onsettings)
    ON_COMMAND(ID_FREEZEREPCHART, &cwinappex::onfreezereports)
    ON_UPDATE_COMMAND_UI(ID_FREEZEREPCHART, &cwinappex::updfreeze)
    ON_COMMAND(ID_ITERATEVIEWS, &cwinappex::togglerepviewer)
    ON_COMMAND(ID_PLANMODE, &cwinappex::onplanmode)
    ON_COMMAND(ID_ANNUALISE, &cwinappex::onannualise)
    ON_COMMAND(ID_CURRENCY, &cwinappex::oncurrency)
    ON_COMMAND(ID_RIBBONTOGGLE, &cwinappex::toggleribbon)
    ON_UPDATE_COMMAND_UI(ID_RIBBONTOGGLE, &cwinappex::updalways)
    ON_COMMAND(ID_CLRREPCACHE, &cwinappex::onclearrepcache)
    ON_UPDATE_COMMAND_UI(ID_CLRREPCACHE, &cwinappex::updclearcache)
END_MESSAGE_MAP()

void cwinappex::onabout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

void cwinappex::showqueryfrm() {
    CDocTemplate* t = querytemplate();
    if (!t) return;
    cmfcribbonbar* bar = getribbon();
    if (CFrameWnd* f = getframe(t)) {
        showframe(f, false);
        // A minimised ribbon is left alone; the tab is chosen only when the ribbon is open.
        if (bar && !bar->IsMinimized()) bar->SetActiveCategory(bar->GetCategory(glob.catquery));
    } else {
        t->OpenDocumentFile(nullptr, TRUE);
    }
}

void cwinappex::showoutputfrm() {
    CDocTemplate* t = outputtemplate();
    if (!t) return;
    if (CFrameWnd* f = getframe(t))
        showframe(f, false);
    else
        t->OpenDocumentFile(nullptr, TRUE);
    cmfcribbonbar* bar = getribbon();
    // Here the tab is chosen for a newly opened window as well as for an existing one; the query,
    // worksheet and planner commands choose it only for an existing one.
    if (bar && !bar->IsMinimized()) bar->SetActiveCategory(bar->GetCategory(glob.catoutput));
}

void cwinappex::showworksheetfrm() {
    CDocTemplate* t = worksheettemplate();
    if (!t) return;
    cmfcribbonbar* bar = getribbon();
    if (CFrameWnd* f = getframe(t)) {
        // Unlike the query and output windows, the worksheet frame is also given the keyboard
        // focus.
        showframe(f, true);
        if (bar && !bar->IsMinimized()) bar->SetActiveCategory(bar->GetCategory(glob.catworksheet));
    } else {
        t->OpenDocumentFile(nullptr, TRUE);
    }
}

void cwinappex::showplannerfrm() {
    CDocTemplate* t = plannertemplate();
    if (!t) return;
    if (CFrameWnd* f = getframe(t)) {
        // This path does not use showframe: it raises and activates the child without calling
        // ShowWindow.
        if (auto* child = DYNAMIC_DOWNCAST(CMDIChildWnd, f)) {
            child->BringWindowToTop();
            if (CMDIFrameWnd* main = child->GetMDIFrame()) main->MDIActivate(child);
        }
        cmfcribbonbar* bar = getribbon();
        if (bar && !bar->IsMinimized()) bar->SetActiveCategory(bar->GetCategory(glob.catplanner));
    } else {
        t->OpenDocumentFile(nullptr, TRUE);
    }
}

// Gives the keyboard to the frame's active view, but leaves it alone when the frame or one of its
// children already has it, so a user typing in a control there is not interrupted. A null frame,
// or one without a window, is ignored.
void cwinappex::focusview(CFrameWnd* frame) {
    CView* view = frame && frame->m_hWnd ? frame->GetActiveView() : nullptr;
    if (!view || !view->m_hWnd) return;
    CWnd* focus = CWnd::GetFocus();
    if (focus && (focus == frame || frame->IsChild(focus))) return;
    view->SetFocus();
}

// Also called by the start-up for /c, which shows the settings and then ends. Cancel skips
// everything after the dialog.
void cwinappex::onsettings() {
    cwinidlg dlg(m_pMainWnd);
    if (dlg.DoModal() != IDOK) return;
    CWaitCursor wait;
    setregionaldate();
    const cuser* u = glob.user();
    cwebtask* web = glob.webtask();
    // The upload needs a user with a non-empty id, a server link and an existing file; access with
    // mode 0 tests existence only.
    if (u && u->getuid()[0] && web && win32::access(glob.settingsini, 0) == 0) {
        char srvname[kpath];
        std::snprintf(srvname, sizeof srvname, "profile/%s", "user_settings.ini");
        // The server name is fixed, whatever the local file is called. The local file is deleted
        // only after the upload returned 0, so a failed upload leaves the settings on disk.
        if (web->uploadfile(glob.settingsini, "profile", srvname) == 0) ::DeleteFileA(glob.settingsini);
    }
}

void cwinappex::onfreezereports() {
    // The flag is flipped first, because applyfreeze takes no argument and runs last, after the
    // ticker lines.
    freezereports = freezereports ? 0 : 1;
    if (freezereports) {
        glob.tickermsg(kfreezeline, 1, kkeptcolour, nullptr);
    } else {
        glob.tickermsg(kfreezeline, 0, kkeptcolour, nullptr);
        glob.tickermsg("Reports / Charts processing enabled.", -1, konecolour, nullptr);
    }
    applyfreeze();
}

// planmode and planoff are kept as opposites and must change together. From planmode 0, one click
// gives "Planner ON", planmode 1 and planoff 0; the next click reverses all three. The button text
// names the state now in force, not what a click would do.
void cwinappex::onplanmode() {
    cmfcribbonbar* bar = getribbon();
    if (glob.planmode) {
        settabtexts(bar, kplanner, {glob.catquery, glob.catoutput, glob.catreport}, "Planner OFF");
        glob.planmode = 0;
        glob.planoff = 1;
        // The standing line goes out with 1 on entering the mode and with the same text and 0 on
        // leaving; the notice that the mode has ended is sent with -1.
        glob.tickermsg(kplanline, 0, kkeptcolour, nullptr);
        glob.tickermsg("Plan mode has been deactivated", -1, konecolour, nullptr);
    } else {
        settabtexts(bar, kplanner, {glob.catquery, glob.catoutput, glob.catreport}, "Planner ON");
        glob.planmode = 1;
        glob.planoff = 0;
        glob.tickermsg(kplanline, 1, kkeptcolour, nullptr);
    }
    relayout(bar);
}

// Works as onplanmode does, but with a single flag.
void cwinappex::onannualise() {
    cmfcribbonbar* bar = getribbon();
    if (glob.annualise) {
        settabtexts(bar, kannualise, {glob.catquery, glob.catreport, glob.catoutput}, "Annualise OFF");
        glob.annualise = 0;
        glob.tickermsg(kannualiseline, 0, kkeptcolour, nullptr);
        glob.tickermsg("Annualise mode has been deactivated", -1, konecolour, nullptr);
    } else {
        settabtexts(bar, kannualise, {glob.catquery, glob.catreport, glob.catoutput}, "Annualise ON");
        glob.annualise = 1;
        glob.tickermsg(kannualiseline, 1, kkeptcolour, nullptr);
    }
    relayout(bar);
}

void cwinappex::oncurrency() {
    CMFCRibbonComboBox* c = findcombo(getribbon(), kcurrency);
    if (!c) return;
    const int sel = c->GetCurSel();
    // The box's position is used directly as the index into glob.currencies, so both must keep the
    // same order. With nothing selected the position is -1 and the current currency stays.
    if (sel >= 0 && sel < cglob::kcurrencies) glob.curcurrency = glob.currencies[sel];
}

void cwinappex::toggleribbon() {
    cmfcribbonbar* bar = getribbon();
    if (!bar) return;
    auto* button = DYNAMIC_DOWNCAST(CMFCRibbonButton, bar->FindByID(ktoggle, FALSE));
    // The spelling of this method is MFC's own. The icon is picked afterwards, from the new state:
    // 374 when minimised, 375 when open.
    bar->ToggleMimimizeState();
    if (button) button->SetIcon(AfxLoadIconRes(bar->IsMinimized() ? 374 : 375));
}

// Deletes the same *.rcod files that the start-up and the shut-down clear.
void cwinappex::onclearrepcache() { delfiles(glob.userrepsdir, "*", "rcod"); }

void cwinappex::updalways(CCmdUI* ui) { ui->Enable(TRUE); }

void cwinappex::updfreeze(CCmdUI* ui) { ui->SetCheck(freezereports ? 1 : 0); }

// Enables the command only while at least one cached report exists. The framework calls update
// handlers often, so this looks for the first match and does not list the folder.
void cwinappex::updclearcache(CCmdUI* ui) {
    char pattern[kpath + 10];
    std::snprintf(pattern, sizeof pattern, "%s/*.rcod", glob.userrepsdir);
    WIN32_FIND_DATAA fd;
    HANDLE h = glob.userrepsdir[0] ? ::FindFirstFileA(pattern, &fd) : INVALID_HANDLE_VALUE;
    ui->Enable(h != INVALID_HANDLE_VALUE);
    // A search handle is released with FindClose, not CloseHandle, and only when the search
    // succeeded.
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);
}
