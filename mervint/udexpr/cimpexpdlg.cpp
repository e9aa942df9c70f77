// cimpexpdlg: the dialog, the tree and the list.
#include "udexpr/cimpexpdlg.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/ddx.h"
#include "textutil/ascii.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"
#include "udexpr/cmacdepdlg.h"
#include "udexpr/umafile.h"
#include "win32/files.h"
#include "win32/ui.h"

// Shows the user's own expression file as a tree beside a list of the records in a second file
// picked for import. The tree is filled while the dialog initialises; the list waits for a
// one-shot timer that first creates its columns, or for a later browse. Whether a row is marked is
// held only in the image of its first cell, so clicks and the select-all commands just swap
// images. Names in square brackets at the end of tree labels are the key by which records are
// matched.
static_assert(cimpexpdlg::IDD == IDD_IMPEXP);

BEGIN_MESSAGE_MAP(cimpexpdlg, CDialog)
    ON_WM_TIMER()
    ON_WM_HELPINFO()
    ON_BN_CLICKED(cimpexpdlg::kbrowse, &cimpexpdlg::onbrowse)
    ON_BN_CLICKED(cimpexpdlg::kimport, &cimpexpdlg::onimport)
    ON_BN_CLICKED(cimpexpdlg::kup, &cimpexpdlg::onup)
    ON_BN_CLICKED(cimpexpdlg::kdown, &cimpexpdlg::ondown)
    ON_COMMAND(cimpexpdlg::kselectall, &cimpexpdlg::onselectall)
    ON_COMMAND(cimpexpdlg::kunselectall, &cimpexpdlg::onunselectall)
    ON_NOTIFY(TVN_KEYDOWN, cimpexpdlg::ktree, &cimpexpdlg::ontreekey)
END_MESSAGE_MAP()

namespace {

constexpr int ktreeicon = 342;
// Added to the image list in this order, so 151 becomes image 0, 156 image 1 and 353 image 2; the
// image numbers given to the rows depend on it.
constexpr int klisticons[] = {151, 156, 353};
constexpr int klabel = 2000;     // tree labels read back
constexpr UINT kkeypad8 = 0x68;  // VK_NUMPAD8: up
constexpr UINT kkeypad2 = 0x62;  // VK_NUMPAD2: down

// Names keep letters, digits, underscores and bytes outside ASCII.
void cleanname(char* name) {
    // Compacts in place: n never runs ahead of i, so no unread character is overwritten. "user_a
    // b" becomes "user_ab", and a name made only of dropped characters ends up empty.
    int n = 0;
    for (int i = 0; name[i]; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        bool drop = c == '\r' || c == '\n' || c == '\f' || c == ' ' || (tu::ispunct(c) && c != '_');
        if (!drop) name[n++] = name[i];
    }
    name[n] = 0;
}

}  // namespace

cimpexpdlg::cimpexpdlg(cimpexpowner* owner, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), list(&clcb_, nullptr, -1), owner_(owner) {
    // The list callbacks do nothing while this pointer is null, so it is set before the window can
    // exist.
    clcb_.dlg = this;
    char work[kfolder + 16];
    std::snprintf(work, sizeof work, "%s\\umactemp", glob.userdir);
    strncpyz(workfile_, work);
}

cimpexpdlg::~cimpexpdlg() = default;

// A null or empty path keeps the earlier one. The tree reads the path during OnInitDialog, so it
// has to be set before the dialog is run.
void cimpexpdlg::setumafile(const char* path) noexcept {
    if (path && *path) strncpyz(umafile_, path);
}

void cimpexpdlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
    DDX_Control(dx, ktree, tree);
}

BOOL cimpexpdlg::OnHelpInfo(HELPINFO*) { return TRUE; }

// Returns 0 once a path is taken, -1 on cancel or a wrong extension. It also works before the
// window exists: the path is then just kept, and OnTimer shows and loads it.
int cimpexpdlg::browse() {
    CFileDialog fd(TRUE, "uma", "*.uma",
                   OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR, kfilter,
                   m_hWnd ? this : nullptr);
    fd.m_ofn.lpstrInitialDir = glob.userdir;
    if (fd.DoModal() != IDOK) return -1;
    char ext[40];
    strncpyz(ext, fd.GetFileExt().GetString());
    // Lowered so that "UMA" passes too; the dialog's filter alone does not stop another extension
    // from being typed.
    strlower(ext);
    if (!streq(ext, "uma")) {
        ::MessageBoxA(GetSafeHwnd(), "Unknown file format!", "File Open error", MB_OK | MB_ICONERROR);
        return -1;
    }
    // Stored only after the extension check, so a refused choice leaves the previous import file
    // in place.
    strncpyz(importfile_, fd.GetPathName().GetString());
    if (m_hWnd) {
        SetDlgItemText(kpath, importfile_);
        loadlist();
    }
    return 0;
}

BOOL cimpexpdlg::OnInitDialog() {
    CDialog::OnInitDialog();
    list.setqualifier(nullptr, &list);
    if (treeimages_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) treeimages_.Add(AfxLoadIconRes(ktreeicon));
    if (listimages_.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 1))
        for (int icon : klisticons) listimages_.Add(AfxLoadIconRes(static_cast<UINT>(icon)));
    tree.SetImageList(&treeimages_, TVSIL_NORMAL);
    list.SetImageList(&listimages_, LVSIL_SMALL);
    tree.bindudlr();
    loadtree();
    SetTimer(ktimer, ktimerms, nullptr);
    return TRUE;
}

void cimpexpdlg::OnTimer(UINT_PTR id) {
    if (id != ktimer) {
        CDialog::OnTimer(id);
        return;
    }
    // Stopped at the first tick, otherwise the columns would be inserted again at each interval.
    KillTimer(ktimer);
    CRect rc;
    list.GetClientRect(&rc);
    list.insertcolumn(0, "Name", 'l', rc.Width() * 30 / 100, 0);
    list.insertcolumn(1, "Description", 'l', rc.Width() * 50 / 100, 0);
    list.insertcolumn(2, "Unit", 'l', rc.Width() * 20 / 100, 0);
    // Zero width hides this column; it carries the state number of the row as text.
    list.insertcolumn(3, "Expression exists", 'l', 0, 0);
    if (importfile_[0]) {
        SetDlgItemText(kpath, importfile_);
        loadlist();
    }
}

void cimpexpdlg::loadtree() {
    if (!umafile_[0]) return;
    ::CopyFileA(umafile_, workfile_, FALSE);
    // Inserted before the file is opened, so an empty or unreadable file still shows its root.
    root_ = tree.InsertItem(krootlabel, 0, 0);
    umafile f;
    std::unique_ptr<char[]> line(new (std::nothrow) char[kumaline + 1]);
    if (line && f.open(umafile_, "rb") == 0) {
        umarec rec;
        while (f.readline(line.get(), kumaline + 1) == 0) {
            readumarec(rec, line.get(), 1);
            cleanname(rec.name);
            // Records without a name or value are left out, and of several with the same name the
            // first one wins, because findname sees the labels already inserted.
            if (!rec.name[0] || !rec.value[0] || findname(&tree, rec.name)) continue;
            char label[klabel];
            // Description "Margin" and name "user_m" give "Margin[user_m]"; with no description it
            // is "Userexpression[user_m]".
            std::snprintf(label, sizeof label, "%s[%s]", rec.desc[0] ? rec.desc : "Userexpression", rec.name);
            tree.InsertItem(label, 0, 0, root_);
        }
    }
    tree.Expand(root_, TVE_EXPAND);
}

HTREEITEM cimpexpdlg::findname(ctreectrl* t, const char* name) {
    if (!t || !t->m_hWnd || !name || !*name) return nullptr;
    char pattern[klabel + 2];
    // The brackets make the match cover the whole name: "[user_a]" is not found in a label ending
    // in "[user_ab]".
    std::snprintf(pattern, sizeof pattern, "[%s]", name);
    char label[klabel];
    for (HTREEITEM item = t->GetRootItem(); item; item = t->nextitem(item)) {
        if (t->getitemtext(label, item) == 0 && stristr(label, pattern)) return item;
    }
    return nullptr;
}

void cimpexpdlg::loadlist() {
    // Emptied before opening, so a file that cannot be read leaves an empty list rather than the
    // rows of the previous one.
    list.DeleteAllItems();
    umafile f;
    std::unique_ptr<char[]> line(new (std::nothrow) char[kumaline + 1]);
    if (line && f.open(importfile_, "rb") == 0) {
        umarec rec;
        ctreectrl* pagetree = owner_ ? owner_->getexprtree() : nullptr;
        HTREEITEM userroot = owner_ ? owner_->getuserroot() : nullptr;
        for (int row = 0; f.readline(line.get(), kumaline + 1) == 0;) {
            if (!readumarec(rec, line.get(), 1)) continue;
            int state = knew;
            // A maker name takes precedence. Otherwise the record counts as existing only if the
            // item found lies directly under the user root; a match elsewhere in the tree stays
            // new.
            if (owner_ && owner_->ismakername(rec.name)) {
                state = kmaker;
            } else if (HTREEITEM item = findname(pagetree, rec.name);
                       item && userroot && pagetree->GetParentItem(item) == userroot) {
                state = kexists;
            }
            // Only names beginning with "user_" can be marked, so "user_x" starts unmarked and
            // "sales" locked. The length test keeps the five-byte comparison within the name.
            int image = std::strlen(rec.name) >= 5 && memieq(rec.name, "user_", 5) ? kunmarked : klocked;
            char statetext[8];
            std::snprintf(statetext, sizeof statetext, "%d", state);
            int at = list.setcell(row, 0, row, rec.name, image);
            if (at < 0) continue;
            list.setcell(at, 1, row, rec.desc, -2);
            list.setcell(at, 2, row, rec.unit, -2);
            list.setcell(at, 3, row, statetext, -2);
            // Advanced only after a successful insert, so a failed row leaves no gap in the
            // numbering.
            ++row;
        }
    }
    CRect rc;
    // Measured again after filling, since a vertical scroll bar narrows the client area. At 500
    // pixels the columns get 150, 250 and 100.
    list.GetClientRect(&rc);
    list.SetColumnWidth(0, rc.Width() * 30 / 100);
    list.SetColumnWidth(1, rc.Width() * 50 / 100);
    list.SetColumnWidth(2, rc.Width() * 20 / 100);
    list.SetColumnWidth(3, 0);
}

int cimpexpdlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int,
                                    int) {
    // Only a click on the icon toggles the mark; one on the text or below the last row changes
    // nothing.
    if (!dlg || row < 0 || !onimage) return 0;
    int image = dlg->list.getimage(row);
    if (image == kunmarked || image == kmarked)
        dlg->list.setimage(row, image == kunmarked ? kmarked : kunmarked);
    return 0;
}

int cimpexpdlg::clcb::getcontextmenu(CWnd*, int, clistctrl::data_t, const char*, int* menuid, char**, int,
                                     int, int) {
    // With an empty list menuid is left untouched.
    if (dlg && menuid && dlg->list.GetItemCount() > 0) *menuid = kmenu;
    return 0;
}

void cimpexpdlg::setallmarks(int image) {
    for (int r = 0; r < list.GetItemCount(); ++r)
        if (list.getimage(r) != klocked) list.setimage(r, image);
}

void cimpexpdlg::onselectall() { setallmarks(kmarked); }
void cimpexpdlg::onunselectall() { setallmarks(kunmarked); }
void cimpexpdlg::onbrowse() { browse(); }
void cimpexpdlg::onimport() { importmarked(); }
void cimpexpdlg::onup() { move(1); }
void cimpexpdlg::ondown() { move(0); }

void cimpexpdlg::ontreekey(NMHDR* nm, LRESULT* result) {
    auto* key = reinterpret_cast<NMTVKEYDOWN*>(nm);
    if (key->wVKey == VK_DELETE) removeselected();
    // The keypad sends these codes only with Num Lock on; 8 and 2 then act like the up and down
    // buttons.
    if (key->wVKey == kkeypad8) move(1);
    if (key->wVKey == kkeypad2) move(0);
    *result = 0;
}
