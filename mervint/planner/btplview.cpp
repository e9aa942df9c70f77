// cbtplview: the planner view, its window handling and the routing of the
// ribbon's planner commands to the planner dialog.
#include "planner/btplview.h"

#include <cstring>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "mfc/frame/doc.h"
#include "settings/cwini.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/shellexec.h"

// Fills the view with the planner dialog and passes commands on to it. OnCreate makes the dialog's
// window and OnSize keeps it at the size of the client area. Handlers that use dlg test live()
// first, so a command that arrives without the dialog's window has no effect. The text folder
// commands stand apart: they read the setting afresh each time and need no dialog.
IMPLEMENT_DYNCREATE(cbtplview, CView)

namespace {
// "View batch history": no action of its own.
// "Saves batch command to local disk": the local save without a ribbon
// element.
}  // namespace

// Some ids share a handler: ID_LDDISK and ID_FILE_OPEN both load locally, ID_FILE_SAVEL and
// ID_SAVEBATCH both save locally. The ids at the end that have only an update entry are kept
// disabled while commands are routed through this view.
BEGIN_MESSAGE_MAP(cbtplview, CView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_COMMAND(ID_PLANNER_CLEAR_ALL, &cbtplview::onclear)
    ON_UPDATE_COMMAND_UI(ID_PLANNER_CLEAR_ALL, &cbtplview::onupdateclear)
    ON_COMMAND(ID_EDIT_COPY, &cbtplview::oncopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, &cbtplview::onupdatecopy)
    ON_COMMAND(ID_EDIT_PASTE, &cbtplview::onpaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &cbtplview::onupdatepaste)
    ON_COMMAND(ID_BUTTON_INSERT_ROW, &cbtplview::oninsertrow)
    ON_UPDATE_COMMAND_UI(ID_BUTTON_INSERT_ROW, &cbtplview::onupdatealways)
    ON_COMMAND(ID_BUTTON_DELETE_ROW, &cbtplview::ondeleterow)
    ON_UPDATE_COMMAND_UI(ID_BUTTON_DELETE_ROW, &cbtplview::onupdatedeleterow)
    ON_COMMAND(ID_RUNBT, &cbtplview::onrunbt)
    ON_UPDATE_COMMAND_UI(ID_RUNBT, &cbtplview::onupdaterunbt)
    ON_COMMAND(IDC_EXPBTTOPL, &cbtplview::oncopytoplanner)
    ON_UPDATE_COMMAND_UI(IDC_EXPBTTOPL, &cbtplview::onupdatecopytoplanner)
    ON_COMMAND(ID_FIND, &cbtplview::onfind)
    ON_UPDATE_COMMAND_UI(ID_FIND, &cbtplview::onupdatefind)
    ON_COMMAND(ID_VIEWTXTOP, &cbtplview::onviewtext)
    ON_UPDATE_COMMAND_UI(ID_VIEWTXTOP, &cbtplview::onupdateviewtext)
    ON_COMMAND(ID_BATCHHISTORY, &cbtplview::onhistory)
    ON_UPDATE_COMMAND_UI(ID_BATCHHISTORY, &cbtplview::onupdatealways)
    ON_COMMAND(ID_LDDISK, &cbtplview::onloadlocal)
    ON_UPDATE_COMMAND_UI(ID_LDDISK, &cbtplview::onupdatealways)
    ON_COMMAND(ID_FILE_OPEN, &cbtplview::onloadlocal)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, &cbtplview::onupdatealways)
    ON_COMMAND(ID_LDCLOUD, &cbtplview::onloadremote)
    ON_UPDATE_COMMAND_UI(ID_LDCLOUD, &cbtplview::onupdatealways)
    ON_COMMAND(ID_FILE_SAVEL, &cbtplview::onsavelocal)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVEL, &cbtplview::onupdatesave)
    ON_COMMAND(ID_SAVEBATCH, &cbtplview::onsavelocal)
    ON_UPDATE_COMMAND_UI(ID_SAVEBATCH, &cbtplview::onupdatesave)
    ON_COMMAND(ID_FILE_SAVES, &cbtplview::onsaveremote)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVES, &cbtplview::onupdatesave)
    ON_COMMAND(ID_RUNFILE, &cbtplview::onrunfile)
    ON_UPDATE_COMMAND_UI(ID_RUNFILE, &cbtplview::onupdatealways)
    ON_UPDATE_COMMAND_UI(ID_CURRENCY, &cbtplview::onupdatenever)
    ON_UPDATE_COMMAND_UI(ID_EXCHANGE, &cbtplview::onupdatenever)
    ON_UPDATE_COMMAND_UI(ID_ANNUALISE, &cbtplview::onupdatenever)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, &cbtplview::onupdatenever)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_DIRECT, &cbtplview::onupdatenever)
END_MESSAGE_MAP()

cbtplview::cbtplview() = default;

cbtplview::~cbtplview() = default;

cbtplview* cbtplview::get() {
    CDocTemplate* t = theapp.plannertemplate();
    // dynamic_cast gives null both for no view and for a view of another class.
    return t ? dynamic_cast<cbtplview*>(theapp.getview(t)) : nullptr;
}

// ---- window handling -------------------------------------------------------------------

int cbtplview::OnCreate(LPCREATESTRUCT cs) {
    if (CView::OnCreate(cs) == -1) return -1;
    // Returning -1 makes the window's creation fail, so the view does not stay up without its
    // dialog.
    if (!dlg.Create(cbtpldlg::IDD, this)) return -1;
    dlg.ShowWindow(SW_SHOW);
    return 0;
}

void cbtplview::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    if (!live()) return;
    dlg.MoveWindow(0, 0, cx, cy, TRUE);
    // Set again at each resize, so a caption changed in between goes back to ktitle.
    if (CDocument* doc = GetDocument()) doc->SetTitle(ktitle);
    if (CFrameWnd* frame = GetParentFrame()) frame->SetWindowText(ktitle);
}

void cbtplview::OnActivateView(BOOL activate, CView* activate_view, CView* deactive_view) {
    CView::OnActivateView(activate, activate_view, deactive_view);
    // The find windows stay when this same view is named again, and go when another view or none
    // takes over.
    if (activate_view != this && live()) dlg.hidefinds();
}

void cbtplview::OnSetFocus(CWnd* old) {
    cmfcribbonbar* bar = theapp.getribbon();
    if (bar && !bar->IsMinimized() && !glob.nocatswitch)
        bar->SetActiveCategory(bar->GetCategory(glob.catplanner));
    // nocatswitch works once: it is cleared at each focus, even when the ribbon is absent or
    // minimized, so the next focus can switch the category again.
    glob.nocatswitch = 0;
    CView::OnSetFocus(old);
}

// ---- commands ---------------------------------------------------------------------------

void cbtplview::enableif(CCmdUI* ui, const char* verb) { ui->Enable(live() && dlg.canexec(verb) == 0); }

void cbtplview::onupdaterunbt(CCmdUI* ui) {
    // canexec answers 0 for allowed, so any other value disables the command.
    if (live()) ui->Enable(dlg.canexec("canrunbt") == 0);
}

void cbtplview::onclear() {
    if (live()) dlg.clearcmds();
}

void cbtplview::oncopy() {
    if (!live()) return;
    // Brings what is typed in the controls into the dialog's members before copycmds runs.
    dlg.UpdateData(TRUE);
    dlg.copycmds();
}

void cbtplview::onpaste() {
    if (live()) dlg.pastecmds();
}

void cbtplview::oninsertrow() {
    if (live()) dlg.oninsert();
}

void cbtplview::ondeleterow() {
    if (live()) dlg.delcmds();
}

void cbtplview::onrunbt() {
    if (!live()) return;
    dlg.UpdateData(TRUE);
    // The wait cursor lasts until the handler returns, so it covers the whole of runcmds.
    CWaitCursor wait;
    dlg.runcmds();
}

void cbtplview::oncopytoplanner() {
    if (live()) dlg.copyfrompage();
}

void cbtplview::onfind() {
    if (live()) dlg.findinpage();
}

char* cbtplview::textdir(char* out, int size) {
    if (!out || size <= 0) return out;
    out[0] = '\0';
    char dir[kdir] = "";
    if (cwini* item = winifind("On_Merovanix_Start_Up", "Text_Dir")) item->totext(dir);
    // The path is cut to the caller's size; an absent setting leaves dir, and so out, empty.
    strncpyz(out, dir, size);
    return out;
}

void cbtplview::onupdateviewtext(CCmdUI* ui) {
    char dir[kdir];
    textdir(dir, sizeof dir);
    const DWORD a = dir[0] ? ::GetFileAttributesA(dir) : INVALID_FILE_ATTRIBUTES;
    // INVALID_FILE_ATTRIBUTES has all bits set, so a test of the directory bit alone would accept
    // a missing path: 0xFFFFFFFF & 0x10 is not 0. It is therefore ruled out first.
    ui->Enable(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY));
}

void cbtplview::onviewtext() {
    char dir[kdir];
    textdir(dir, sizeof dir);
    if (dir[0]) ::ShellExecuteA(m_hWnd, "open", dir, nullptr, nullptr, SW_RESTORE);
}

void cbtplview::onhistory() { CWaitCursor wait; }

// ---- batches -----------------------------------------------------------------------------

void cbtplview::onloadlocal() {
    if (live()) dlg.loadbtlocal();
}

void cbtplview::onloadremote() {
    if (live()) dlg.loadbtremote();
}

void cbtplview::onsavelocal() {
    // The argument picks the target: 1 saves to the local disk, 0 in onsaveremote to the remote
    // side.
    if (live()) dlg.onsavebt(1);
}

void cbtplview::onsaveremote() {
    if (live()) dlg.onsavebt(0);
}

void cbtplview::onrunfile() {
    // The map keeps this command enabled at all times, so live() is what guards against a missing
    // dialog window.
    if (live()) dlg.runbtfile();
}
