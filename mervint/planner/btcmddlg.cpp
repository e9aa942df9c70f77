// cbtcmddlg: the batch explorer's commands page.
#include "planner/btcmddlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "mainwnd/cchildfrm.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cqdview.h"
#include "mfc/wnd/controls.h"
#include "planner/io/plbatch.h"
#include "rcs/clipboard.h"
#include "textutil/paths.h"
#include "textutil/strings.h"

// The header's template number must equal the resource id; a mismatch stops the build instead of
// opening another template.
static_assert(cbtcmddlg::IDD == IDD_BTCMDS);

// The button and the menu entry for viewing share onview, so a change to viewdialog reaches both.
BEGIN_MESSAGE_MAP(cbtcmddlg, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
    ON_WM_TIMER()
    ON_NOTIFY(LVN_ITEMCHANGED, cbtcmddlg::klist, &cbtcmddlg::onitemchanged)
    ON_BN_CLICKED(cbtcmddlg::kexport, &cbtcmddlg::onexport)
    ON_BN_CLICKED(cbtcmddlg::kview, &cbtcmddlg::onview)
    ON_COMMAND(cbtcmddlg::kcmdview, &cbtcmddlg::onview)
    ON_COMMAND(cbtcmddlg::kcmdcopy, &cbtcmddlg::oncopy)
END_MESSAGE_MAP()

namespace {

constexpr char knodialog[] = "No Dialog found for this Query!";
constexpr char kfinder[] = "Dialog Finder Status";
constexpr char knoexport[] = "No batch command selections found to export!";
// Both sizes count the terminator: a title or a verb is cut to 199 characters.
constexpr int ktitle = 200;
constexpr int kverb = 200;

const struct {
    int id;
    const char* tip;
} ktips[] = {
    {cbtcmddlg::klist, "List of User Batch Commands of the User Batch File selected in the Tree View"},
    {cbtcmddlg::kexport,
     "Export the check marked batch commands from the list below to the Planner list in 'Command History and "
     "Planner' category"},
    {cbtcmddlg::kedit,
     "Shows the complete Batch Command which is selected in the above User Batch Command list"},
    {cbtcmddlg::kview, "Navigates selected Batch Command to its corresponding Query Trigger"},
};

}  // namespace

// The tooltip control is borrowed and may be null, hence the tests before each use; the destructor
// does not free it.
cbtcmddlg::cbtcmddlg(CWnd* parent, CToolTipCtrl* tips)
    : CDialogEx(IDD, parent), list(nullptr, nullptr, -1), tips_(tips) {}

cbtcmddlg::~cbtcmddlg() = default;

void cbtcmddlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
}

BOOL cbtcmddlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches list to its control; the list calls below
    // need that window.
    CDialogEx::OnInitDialog();
    list.setqualifier(&cb_, this);
    images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
    // The order of the two icons fixes the meaning of the image index: 0 is unticked, 1 is ticked.
    // The click handler and exporttoplanner rely on it.
    images.Add(AfxLoadIconRes(kunticked));
    images.Add(AfxLoadIconRes(kticked));
    list.SetImageList(&images, LVSIL_SMALL);
    setcaption(nullptr);
    CRect rc;
    list.GetClientRect(&rc);
    list.insertcolumn(0, kcolumn, 'l', rc.Width(), 0);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (tips_ && tips_->GetSafeHwnd()) {
        tips_->Activate(TRUE);
        for (const auto& t : ktips)
            if (CWnd* w = GetDlgItem(t.id)) tips_->AddTool(w, t.tip);
    }
    enableview(false);
    return TRUE;
}

BOOL cbtcmddlg::PreTranslateMessage(MSG* msg) {
    // Relayed before the base call, which may consume the message; the tooltip control needs to
    // see the mouse messages of the page's controls to show its tips.
    if (tips_ && tips_->GetSafeHwnd()) tips_->RelayEvent(msg);
    return CDialogEx::PreTranslateMessage(msg);
}

void cbtcmddlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    // A size message can arrive before the list is attached, and there is nothing to lay out then.
    if (!list.GetSafeHwnd()) return;
    // The list and edit follow the page's width; the buttons stay below
    // the list.
    CRect l, e, b;
    list.GetWindowRect(&l);
    ScreenToClient(&l);
    CWnd* edit = GetDlgItem(kedit);
    CWnd* xb = GetDlgItem(kexport);
    CWnd* vb = GetDlgItem(kview);
    if (!edit || !xb || !vb) return;
    xb->GetWindowRect(&b);
    edit->GetWindowRect(&e);
    const int gap = 3, bh = b.Height(), eh = e.Height();
    // The list gets the height left after the button row, the edit and three gaps. With cy 300,
    // list top 20, buttons 20 high and the edit 40, that is 300 - 20 - 20 - 40 - 9 = 211; the
    // buttons then start at 234 and the edit at 257, ending 3 above the bottom edge.
    const int listh = cy - l.top - bh - eh - 3 * gap;
    // On a page too low for a list of more than 20 pixels the controls keep their last places;
    // only the column is fitted again.
    if (listh > 20) {
        list.MoveWindow(l.left, l.top, cx - l.left, listh);
        const int by = l.top + listh + gap;
        CRect xr, vr;
        xb->GetWindowRect(&xr);
        vb->GetWindowRect(&vr);
        ScreenToClient(&xr);
        ScreenToClient(&vr);
        // The buttons move only vertically, keeping their left edge and width.
        xb->MoveWindow(xr.left, by, xr.Width(), bh);
        vb->MoveWindow(vr.left, by, vr.Width(), bh);
        edit->MoveWindow(l.left, by + bh + gap, cx - l.left, eh);
    }
    fitcolumn();
}

void cbtcmddlg::fitcolumn() {
    // OnSize can call this before OnInitDialog has inserted the column, so the column count is
    // tested too.
    if (!list.GetSafeHwnd() || list.getcolumncount() < 1) return;
    CRect rc;
    list.GetClientRect(&rc);
    list.SetColumnWidth(0, rc.Width());
}

void cbtcmddlg::setcaption(const char* title) {
    if (!title) {
        SetDlgItemText(kcaption, kempty);
        return;
    }
    // The fixed wording takes 21 characters, so a title of 199, the longest that load passes, fits
    // with room to spare.
    char text[ktitle + 64];
    std::snprintf(text, sizeof text, "Batch Commands of '%s':", title);
    SetDlgItemText(kcaption, text);
}

void cbtcmddlg::enableview(bool on) {
    if (CWnd* b = GetDlgItem(kview)) b->EnableWindow(on);
}

// The old rows go first, so a file that cannot be read leaves an empty list under the new caption.
// The message box comes only after the page is in that state.
int cbtcmddlg::load(const char* path, const char* title) {
    if (!GetSafeHwnd() || !path || !*path) return -1;
    list.DeleteAllItems();
    int rc = 0;
    std::string text;
    if (plio::readbtfile(path, text) == 0) {
        int row = 0;
        for (const std::string& r : plio::cmdrows(text)) list.setcell(row++, 0, 0, r.c_str(), 0);
    } else {
        rc = -1;
    }
    char shown[ktitle] = "";
    if (title && *title) {
        strncpyz(shown, title);
    } else {
        char name[1024];
        pathfile(name, path);
        strtrimlr(name, name, " \t");
        strncpyz(shown, name);
    }
    setcaption(shown);
    fitcolumn();
    if (rc != 0) {
        char msg[1100];
        std::snprintf(msg, sizeof msg, "File '%s' not found.", path);
        AfxMessageBox(msg);
    }
    if (list.GetItemCount() > 0) {
        // Selecting the row makes the list send LVN_ITEMCHANGED, and onitemchanged then puts the
        // first command into the edit.
        list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        enableview(true);
    } else {
        enableview(false);
    }
    return rc;
}

void cbtcmddlg::clear() {
    if (!GetSafeHwnd()) return;
    list.DeleteAllItems();
    SetDlgItemText(kedit, "");
    setcaption(nullptr);
    enableview(false);
}

// Ticks are ignored on purpose of the result's use: the description page writes these rows back as
// the whole batch, and a skipped row would be lost from the file.
std::vector<std::string> cbtcmddlg::rows() const {
    std::vector<std::string> out;
    static char row[plio::kmaxrun + 1];
    for (int i = 0; i < list.GetItemCount(); ++i) out.emplace_back(list.getitemtext(row, i, 0));
    return out;
}

void cbtcmddlg::onitemchanged(NMHDR* nm, LRESULT* result) {
    (void)nm;
    *result = 0;
    // The selection is read from the list, not from the notification, since one move of the
    // selection can send several. With several rows selected the first one shows here, while
    // getselverb takes the last.
    const int sel = list.GetNextItem(-1, LVNI_SELECTED);
    CWnd* edit = GetDlgItem(kedit);
    if (sel >= 0) {
        static char row[plio::kmaxrun + 1];
        if (edit) {
            edit->EnableWindow(TRUE);
            edit->SetWindowText(list.getitemtext(row, sel, 0));
        }
        enableview(true);
    } else {
        if (edit) edit->EnableWindow(FALSE);
        enableview(false);
    }
}

int cbtcmddlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int, int modifier, int,
                                   int) {
    // A click below the rows or with a modifier leaves the ticks alone.
    if (row < 0 || modifier != 0) return 0;
    owner_->list.setimage(row, owner_->list.getimage(row) == 1 ? 0 : 1);
    return 0;
}

void cbtcmddlg::OnContextMenu(CWnd* w, CPoint pt) {
    // Context menu messages of the other controls arrive here too; only the list has a menu.
    if (!w || w->GetSafeHwnd() != list.GetSafeHwnd()) return;
    CMenu menu;
    if (!menu.LoadMenu(kmenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    for (UINT id : {kcmdinsert, kcmdmeaning, kcmdadd, kcmdinfo}) popup->RemoveMenu(id, MF_BYCOMMAND);
    // Copy and view both work on selected rows, so they are greyed without a selection; ticks play
    // no part.
    const UINT state = list.GetSelectedCount() ? MF_ENABLED : MF_GRAYED;
    popup->EnableMenuItem(kcmdcopy, MF_BYCOMMAND | state);
    popup->EnableMenuItem(kcmdview, MF_BYCOMMAND | state);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

int cbtcmddlg::exporttoplanner() {
    int sent = 0;
    static char row[plio::kmaxrun + 1];
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.getimage(i) != 1) continue;
        glob.sendcmd(list.getitemtext(row, i, 0), 1);  // the planner drops what it cannot plan
        ++sent;
    }
    // With nothing ticked the ribbon is left as it is. Otherwise the returned count is of rows
    // sent, including those the planner drops.
    if (!sent) {
        AfxMessageBox(knoexport);
        return 0;
    }
    if (cmfcribbonbar* bar = theapp.getribbon()) {
        // A minimized ribbon is opened first, so that the planner's category is visible once it is
        // made active.
        if (bar->IsMinimized()) bar->ToggleMimimizeState();
        if (CMFCRibbonCategory* c = bar->GetCategory(glob.catplanner)) bar->SetActiveCategory(c);
    }
    return sent;
}

void cbtcmddlg::copy() {
    std::string text;
    static char row[plio::kmaxrun + 1];
    // GetNextItem starts after the given row, so -1 begins at the top and each hit leads to the
    // next selected row until -1 ends the loop.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED)) {
        text += list.getitemtext(row, i, 0);
        text += '\n';
    }
    cclipboard clip;
    if (clip.open("w") == 0) clip.puttext(text.c_str());
    clip.close();
}

char* cbtcmddlg::getselverb(char* out, int size, int verbonly) {
    if (!out || size <= 0) return out;
    out[0] = '\0';
    int last = -1;
    // The walk keeps overwriting last, so the lowest selected row in the list wins.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        last = i;
    if (last < 0) return out;
    static char row[plio::kmaxrun + 1];
    list.getitemtext(row, last, 0);
    if (!verbonly) return strncpyz(out, row, size);
    // The verb ends at the first "-" (the planner's own rule stops at the
    // first blank).
    if (char* dash = std::strchr(row, '-')) *dash = '\0';
    strtrimlr(row, row, " \t");
    return strncpyz(out, row, size);
}

// The verb leads to a query title, the title to its navigator group and item. The command itself
// travels over the clipboard: copy puts it there and OnTimer pastes it later.
void cbtcmddlg::viewdialog() {
    char verb[kverb];
    getselverb(verb, sizeof verb, 1);
    if (!verb[0]) return;
    theapp.showqueryfrm();
    char item[200] = "";
    // A negative result and an empty title both mean that no dialog is known; the clipboard is
    // then left untouched.
    if (glob.querytitles.getst(verb, item, sizeof item) < 0 || !item[0]) {
        MessageBox(knodialog, kfinder, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int group = cqdview::findquerygroup(item);
    if (group >= 0) {
        auto* frame = dynamic_cast<cchildfrm*>(theapp.findframe(theapp.querytemplate()));
        // The group must be within the navigator's panes and its pane must exist. If not, the item
        // is not selected, but the copy and the timed paste still follow.
        if (frame && group < cmfcoutlookbar::kpanes && frame->navbar.panes[group]) {
            frame->showgroup(group);
            frame->navbar.panes[group]->selectitem(item, -1, 0);
        }
    }
    copy();
    // The paste runs from a later timer message, after this handler has returned. Calling this
    // again within the 1.1 seconds restarts the same timer, so only one paste comes.
    SetTimer(kviewtimer, kviewms, nullptr);
}

void cbtcmddlg::OnTimer(UINT_PTR id) {
    if (id != kviewtimer) {
        CDialogEx::OnTimer(id);
        return;
    }
    // Windows timers repeat, so it is stopped before the paste; otherwise the command would be
    // pasted again every 1.1 seconds.
    KillTimer(kviewtimer);
    if (cqdview* view = cqdview::get()) view->pastequery();
}
