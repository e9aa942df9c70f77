// caggckdispdlg: the window, its load command, its sheet names and close,
// its buttons and keys, its timers, and the aggregates service over it.
#include "aggregate/aggckdispdlg.h"

#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "settings/cwini.h"
#include "core/svc/svcaggregate.h"
#include "mfc/wnd/findreplace.h"
#include "link/net/plainname.h"
#include "streams/fdio.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/files.h"

// Shows one aggregate output sheet in a grid window and owns the sheet's pair of files in the
// temporary directory. A load command passes through loadcmd, which checks the name, readies the
// grid, takes the name over with setrcsname and has refresh fill the grid. The kept names, rcsname
// and constrcs, are the shared state: they decide which files are deleted on a change of sheet or
// on close, and whether the window offers the drill tip or the user-set controls. Other code
// reaches the window through the service at the end, which takes plain CWnd pointers and casts
// them back.
IMPLEMENT_DYNAMIC(caggckdispdlg, CDialogEx)

namespace {

// The common find dialog reports to its owner through this registered message, whose number is
// known only at run time, so the message map takes it from this variable.
const UINT kfindmsg = ::RegisterWindowMessageA(FINDMSGSTRING);

// The buttons of the bottom row: id, icon, tooltip.
struct buttondef {
    int id;
    int icon;
    const char* tip;
};
constexpr buttondef kbuttons[] = {
    {caggckdispdlg::ksortrowsasc, 451, "Sorts Row in ascending order"},
    {caggckdispdlg::ksortrowsdesc, 452, "Sorts Row in descending order"},
    {caggckdispdlg::ksortcolsasc, 453, "Sorts Column in ascending order"},
    {caggckdispdlg::ksortcolsdesc, 454, "Sorts Column in descending order"},
    {caggckdispdlg::kmultirows, 456, "Multi Sort Rows"},
    {caggckdispdlg::kmulticols, 455, "Multi Sort Columns"},
    {caggckdispdlg::ksaveset, 3573, "Save as User Set"},
};
constexpr buttondef kfindbutton = {caggckdispdlg::kfind, 457, "Finds text in output"};

// The user-set controls keep their place at the right edge.
struct anchordef {
    int id;
    const char* text;
};
constexpr anchordef kanchors[] = {
    {caggckdispdlg::ksetlabel, "L *1000 -25 R *1000 -15"},
    {caggckdispdlg::ksetname, "L *1000 -15 R *1000 -5"},
    {caggckdispdlg::ksaveset, "L *1000 -5 R *1000 -2"},
};

void showitem(CWnd* dlg, int id, int show) {
    if (CWnd* w = dlg->GetDlgItem(id)) w->ShowWindow(show);
}

}  // namespace

BEGIN_MESSAGE_MAP(caggckdispdlg, CDialogEx)
    ON_COMMAND(caggckdispdlg::ksortrowsasc, &caggckdispdlg::OnSortRowsAsc)
    ON_COMMAND(caggckdispdlg::ksortrowsdesc, &caggckdispdlg::OnSortRowsDesc)
    ON_COMMAND(caggckdispdlg::ksortcolsasc, &caggckdispdlg::OnSortColsAsc)
    ON_COMMAND(caggckdispdlg::ksortcolsdesc, &caggckdispdlg::OnSortColsDesc)
    ON_COMMAND(caggckdispdlg::ksaveset, &caggckdispdlg::OnFileSet)
    ON_COMMAND(caggckdispdlg::kfind, &caggckdispdlg::OnFind)
    ON_REGISTERED_MESSAGE(kfindmsg, &caggckdispdlg::OnFindReplace)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

caggckdispdlg::caggckdispdlg(const char* command, CWnd* parent, int load)
    : CDialogEx(kidd, parent), grid(this, &interp), interp(kgridid, this), resizer(this) {
    strncpyz(initcmd, command ? command : "");
    loadatinit = load;
}

// The child is deleted only when childmade says this window made it. The find dialog is destroyed
// but not deleted, since MFC's find dialog deletes itself with its window; finddlg is nulled first
// so that nothing running meanwhile uses the dying dialog.
caggckdispdlg::~caggckdispdlg() {
    if (childmade && child) {
        if (child->GetSafeHwnd()) child->DestroyWindow();
        delete child;
    }
    child = nullptr;
    CFindReplaceDialog* find = finddlg;
    finddlg = nullptr;
    if (find && find->GetSafeHwnd()) find->DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL caggckdispdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // The resizer records the layout as the template laid it out, so this comes before anything
    // that could move a control.
    resizer.capture();
    interp.setgrid(&grid);
    redir.addtarget(&interp);
    setupbuttons();
    // The load comes last because setupgrid starts the redirector, which by then must have the
    // interpreter as its target, and the interpreter its grid.
    if (loadatinit && initcmd[0]) loadcmd(initcmd);
    return TRUE;
}

void caggckdispdlg::setupbuttons() {
    tooltip.Create(this);
    tooltip.Activate(TRUE);
    // The bottom row is dressed as a whole or not at all: if one of its buttons is absent, none of
    // them gets an icon or tooltip. The find button is handled apart from that test.
    bool all = true;
    for (const buttondef& b : kbuttons) all = all && GetDlgItem(b.id) != nullptr;
    const auto add = [this](const buttondef& b) {
        CWnd* w = GetDlgItem(b.id);
        if (!w) return;
        tooltip.AddTool(w, b.tip);
        static_cast<CButton*>(w)->SetIcon(AfxLoadIconRes(static_cast<UINT>(b.icon)));
    };
    if (all)
        for (const buttondef& b : kbuttons) add(b);
    add(kfindbutton);
    for (const anchordef& a : kanchors) resizer.setanchor(a.id, a.text);
}

BOOL caggckdispdlg::PreTranslateMessage(MSG* msg) {
    tooltip.RelayEvent(msg);
    if (msg->message == WM_KEYDOWN && (msg->wParam == 'F' || msg->wParam == 'f') &&
        GetKeyState(VK_CONTROL) < 0) {
        OnFind();
        // TRUE marks the key as handled, so the control with the focus, such as the grid, does not
        // receive it as well.
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(msg);
}

void caggckdispdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    resizer.resize(cx, cy);
    Invalidate();
    // WM_SIZE can arrive while the dialog is still being created, before the grid has a window.
    if (grid.GetSafeHwnd()) grid.Invalidate();
}

void caggckdispdlg::OnTimer(UINT_PTR id) {
    if (id == ktimerlink) {
        // A Windows timer repeats until it is killed. Killing it before the work makes it fire
        // once, even if the work takes longer than the timer's period.
        KillTimer(id);
        grid.sendongo();
    } else if (id == ktimerdrill) {
        KillTimer(id);
        showconstituents();
    }
    CDialogEx::OnTimer(id);
}

// ---- names and files ------------------------------------------------------------------------

void caggckdispdlg::pairpaths(const char* name, char (&f)[1100], char (&v)[1100]) noexcept {
    std::snprintf(f, sizeof f, "%s/%s.f", glob.tmpdir, name ? name : "");
    std::snprintf(v, sizeof v, "%s/%s.v", glob.tmpdir, name ? name : "");
}

void caggckdispdlg::deletepair(const char* name) noexcept {
    if (!name || !name[0]) return;
    char f[1100], v[1100];
    pairpaths(name, f, v);
    win32::remove(f);
    win32::remove(v);
}

// Gives 1 for a non-empty plain file name of at most maxlen characters, the terminator not
// counted. The name becomes part of a path that is later deleted, so it must not lead out of the
// temporary directory.
int caggckdispdlg::sheetnameok(const char* name, int maxlen) noexcept {
    if (!name || !name[0] || static_cast<int>(std::strlen(name)) > maxlen) return 0;
    return mx::link::plainname(name) ? 1 : 0;
}

int caggckdispdlg::setrcsname(const char* name) {
    if (!name || !name[0]) return -1;
    // The window deletes the pairs of the names it keeps: a name that
    // would not fit, or that is no plain file name, is refused whole.
    if (!sheetnameok(name, kname - 1)) return -1;
    // The same sheet again is reloaded, not deleted first.
    if (std::strcmp(name, rcsname) != 0) deletepair(rcsname);
    strncpyz(rcsname, name);
    return 0;
}

// A null name keeps the present one. The name is not checked here but in OnClose, before its pair
// is deleted. It has to be set before loadcmd, which looks at it to choose between the drill tip
// and the user-set controls.
int caggckdispdlg::setconstrcs(const char* name) {
    if (name) strncpyz(constrcs, name);
    return 0;
}

// Only forgets the name; the files of the pair stay.
int caggckdispdlg::clearconstrcs() {
    constrcs[0] = '\0';
    return 0;
}

void caggckdispdlg::showchild(int show) {
    if (childmade && child && child->GetSafeHwnd()) child->ShowWindow(show);
}

// The caption includes the current sheet name, so a title set before loadcmd shows the previous
// name or none. Without a window this does nothing and still returns 0.
int caggckdispdlg::settitle(const char* text) {
    if (!GetSafeHwnd()) return 0;
    char caption[kcaption];
    std::snprintf(caption, sizeof caption, "%s (Output: %s)", text ? text : "", rcsname);
    SetWindowText(caption);
    return 0;
}

// Emptying each name after its pair is deleted makes a second close harmless: deletepair ignores
// an empty name, so files made later under the old name are not touched.
void caggckdispdlg::OnClose() {
    deletepair(rcsname);
    rcsname[0] = '\0';
    // The constituents pair is the window's too (it is never shown itself).
    if (constrcs[0] && sheetnameok(constrcs, kname - 1)) deletepair(constrcs);
    constrcs[0] = '\0';
    // As the dialog's close box: Cancel, which hides a modeless window.
    if (GetSafeHwnd()) CDialogEx::DefWindowProc(WM_CLOSE, 0, 0);
}

// ---- loading --------------------------------------------------------------------------------

int caggckdispdlg::setupgrid() {
    if (!gridbegun) {
        const int rc = redir.begin();
        // Set even when begin fails, so the redirector is started once per window; later calls go
        // by interp.begun alone.
        gridbegun = 1;
        if (rc != 0 || !interp.begun) return -1;
        grid.EnableGridToolTips(TRUE);
    }
    if (!interp.begun) return -1;
    // Dropping all rows and columns clears the previous sheet before the next one is loaded.
    grid.SetRowCount(0, 0);
    grid.SetColCount(0, 0);
    if (CGXProperties* props = grid.GetProperties()) {
        props->SetBlackWhite(FALSE);
        props->SetMargins(36, 36, 36, 36);
    }
    const CGXPen none(PS_NULL, 0, RGB(0, 0, 0));
    CGXFont bold;
    bold.SetBold(TRUE);
    CGXStyle rowhead;
    rowhead.SetHorizontalAlignment(DT_RIGHT).SetBorders(gxBorderAll, none).SetFont(bold);
    grid.ChangeRowHeaderStyle(rowhead, gxOverride, 0);
    CGXStyle colhead;
    colhead.SetBorders(gxBorderAll, none).SetFont(bold);
    grid.ChangeColHeaderStyle(colhead, gxOverride, 0);
    return 0;
}

// Returns 0 for an empty command and for one whose first word is not RCS, in both cases loading
// nothing; -1 for a wrong word count or a refused name; otherwise the status of the load. The set
// name is emptied and the multi-sort buttons hidden before the words are judged, so a refused
// command does that too.
int caggckdispdlg::loadcmd(const char* text) {
    if (!text || !text[0]) return 0;
    CWaitCursor wait;
    alignas(8) char work[8192];
    cwords words(work, sizeof work, "pd , word 10 wosp 200");
    const int n = words.splitpd(text);
    if (CWnd* name = GetDlgItem(ksetname)) name->SetWindowText("");
    showitem(this, kmultirows, SW_HIDE);
    showitem(this, kmulticols, SW_HIDE);
    if (n != 2) return -1;
    char first[201] = "", second[201] = "";
    if (!words.getword(first, sizeof first, 0, "")) first[0] = '\0';
    if (!words.getword(second, sizeof second, 1, "")) second[0] = '\0';
    if (!strieq(first, "RCS")) return 0;
    // The name as the command gives it, blanks and tabs trimmed; one too
    // long for a command name is refused (cutting it would name another
    // sheet, whose pair the window would load and later delete).
    const char* from = second;
    while (*from == ' ' || *from == '\t') ++from;
    std::size_t len = std::strlen(from);
    while (len && (from[len - 1] == ' ' || from[len - 1] == '\t')) --len;
    // The limit leaves room for the terminator in name. A second word " ab " has from at the "a"
    // and len going from 3 to 2, which gives "ab".
    if (len == 0 || len > static_cast<std::size_t>(kcmdname - 1)) return -1;
    char name[kcmdname];
    std::memcpy(name, from, len);
    name[len] = '\0';
    if (!sheetnameok(name, kcmdname - 1)) return -1;

    // The grid is readied before the name is taken over: if it fails, rcsname and the files of the
    // sheet shown before are left alone.
    int rc = setupgrid();
    if (rc != 0) return rc;
    rc = setrcsname(name);
    if (rc == 0) rc = refresh();
    if (constrcs[0]) {
        showitem(this, ksetlabel, SW_HIDE);
        showitem(this, ksetname, SW_HIDE);
        showitem(this, ksaveset, SW_HIDE);
        // The tip is a cell style, which a read-only grid would refuse, so the lock is lifted for
        // the change and then put back as it was.
        const BOOL waslocked = grid.LockReadOnly(FALSE);
        const ROWCOL rows = grid.GetRowCount(), cols = grid.GetColCount();
        // The tip goes on the rows below the first FR. With FR 2 and 10 rows it covers rows 3 to
        // 10; with only 2 rows there is nothing to mark and the range would be upside down.
        if (rows >= static_cast<ROWCOL>(grid.FR) + 1 && cols >= 1) {
            CGXStyle tip;
            tip.SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, kdrilltip);
            grid.SetStyleRange(CGXRange(static_cast<ROWCOL>(grid.FR) + 1, 1, rows, cols), tip, gxOverride, 0,
                               0);
        }
        grid.LockReadOnly(waslocked);
    }
    showitem(this, ksortcolsasc, SW_SHOW);
    showitem(this, ksortcolsdesc, SW_SHOW);
    return rc;
}

// Loads the sheet named by rcsname again, with the colours as they are set now; without a name it
// does nothing and returns 0.
int caggckdispdlg::refresh() {
    if (!rcsname[0]) return 0;
    // The colour settings as texts ("255:0:0"), found by key in any section.
    const auto colour = [](char(&out)[100], const char* key, const char* fallback) {
        out[0] = '\0';
        if (cwini* item = winifindkey(key)) item->totext(out, sizeof out, nullptr);
        // A missing setting and an empty one both end in the fallback.
        if (!out[0]) strncpyz(out, fallback);
    };
    char c1[100], c2[100];
    colour(c1, "FontColor1", "255:0:0");
    colour(c2, "FontColor2", "0:0:255");
    char options[600];
    // Each colour is at most 99 characters and the fixed text 39, so the longest options take 237
    // of the 600 bytes.
    std::snprintf(options, sizeof options, "arcoldata 100 altcolor 1 %s %s value 0 1 {}", c1, c2);
    return grid.loadrcs(options);
}

// ---- the aggregates service -----------------------------------------------------------------

namespace {

// Null for a null pointer and for a window of another class, which the service methods answer with
// -1 or by doing nothing.
caggckdispdlg* sheetof(CWnd* w) { return dynamic_cast<caggckdispdlg*>(w); }

// The window's side of the aggregates service. Callers hold the display as a CWnd from newdisplay
// and hand it back to destroydisplay, which deletes it.
class aggdisplay final : public svcaggregate {
public:
    CWnd* newdisplay(CWnd* parent) override {
        // Made without a command, so OnInitDialog, which runs inside Create, loads nothing; the
        // caller loads later through loadrcs.
        auto* dlg = new caggckdispdlg(nullptr, nullptr, 0);
        if (!dlg->Create(caggckdispdlg::kidd, parent)) {
            delete dlg;
            return nullptr;
        }
        return dlg;
    }
    int loadrcs(CWnd* w, const char* text) override {
        caggckdispdlg* d = sheetof(w);
        return d ? d->loadcmd(text) : -1;
    }
    int settitle(CWnd* w, const char* title) override {
        caggckdispdlg* d = sheetof(w);
        return d ? d->settitle(title) : -1;
    }
    int showdisplay(CWnd* w) override {
        caggckdispdlg* d = sheetof(w);
        if (!d || !d->GetSafeHwnd()) return -1;
        d->ShowWindow(SW_SHOW);
        return 0;
    }
    // Ends the window and its object, after which the caller's pointer is dead. It does not delete
    // the sheet's files; closedisplay does.
    void destroydisplay(CWnd* w) override {
        caggckdispdlg* d = sheetof(w);
        if (!d) return;
        if (d->GetSafeHwnd()) d->DestroyWindow();
        delete d;
    }
    int hidedisplay(CWnd* w) override {
        caggckdispdlg* d = sheetof(w);
        if (!d || !d->GetSafeHwnd()) return -1;
        d->ShowWindow(SW_HIDE);
        return 0;
    }
    // Three answers: 1 visible, 0 hidden or without a window, -1 not a display of this class.
    int isvisible(CWnd* w) override {
        caggckdispdlg* d = sheetof(w);
        if (!d) return -1;
        return d->GetSafeHwnd() && d->IsWindowVisible() ? 1 : 0;
    }
    int showchild(CWnd* w, int show) override {
        caggckdispdlg* d = sheetof(w);
        if (!d) return -1;
        d->showchild(show);
        return 0;
    }
    int closedisplay(CWnd* w) override {
        caggckdispdlg* d = sheetof(w);
        if (!d) return -1;
        // The handler is called directly rather than by a posted message, so the files are gone on
        // return, and this works without a window too.
        d->OnClose();
        return 0;
    }
    int clearconstrcs(CWnd* w) override {
        caggckdispdlg* d = sheetof(w);
        return d ? d->clearconstrcs() : -1;
    }
    int setconstrcs(CWnd* w, const char* name) override {
        caggckdispdlg* d = sheetof(w);
        return d ? d->setconstrcs(name) : -1;
    }
};

// Installed at start-up: the aggregate dialogs and the output view reach
// the display through the service.
struct installer {
    aggdisplay service;
    installer() noexcept { svc::install(&service); }
    ~installer() {
        // Withdraws the service only while it is still the installed one, so a service installed
        // later in its place stays.
        if (&svc::aggregate() == &service) svc::install(static_cast<svcaggregate*>(nullptr));
    }
} install;

}  // namespace

svcaggregate* aggdisplayservice() noexcept { return &install.service; }
