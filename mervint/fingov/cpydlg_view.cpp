// cpydlg: the push of highlighted companies to the report viewer (timer
// 31), the lists' menus, the user set, the two search modes and their
// layout.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "core/cglob.h"
#include "core/svc/svcviewer.h"
#include "fingov/cpydlg.h"
#include "link/ui/cusrfiledlg.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/listctrl.h"
#include "rcs/clipboard.h"
#include "streams/ckdf.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

constexpr char kany[] = "ANY";
constexpr char koptions[] = "select{1} visible{1} checkunique{1}";

int highlighted(const clistctrl& list, int row) {
    return (list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0 ? 1 : 0;
}

}  // namespace

// ---- the viewer ---------------------------------------------------------------------------------

int ccpydlg::pushkey(UINT vkey) noexcept {
    const unsigned key = vkey & 0xFFFFu;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: return 1;
    // 0x41 to 0x5A are the letter keys A to Z, which can move the highlight by type-ahead as the
    // arrow and paging keys do; digits and Tab give 0 and start no push.
    default: return key >= 0x41 && key <= 0x5A ? 1 : 0;
    }
}

// The column pair depends on the list: name and code are in columns 0 and 2 of the selected list,
// and in 2 and 3 of the found list. Setting a timer that is already running restarts it, so clicks
// or keys that follow each other within ms lead to one push after the last of them.
void ccpydlg::schedule(clistctrl* list, int ms) {
    pendlist = list;
    pendname = list == &sellist ? 0 : 2;
    pendcode = list == &sellist ? 2 : 3;
    SetTimer(kviewtimer, static_cast<UINT>(ms), nullptr);
}

// The timer is killed before the push because a Windows timer repeats until then. The three
// pending values stay set afterwards, which lets OnReportViewer and the "ongo" verb push the same
// list again.
int ccpydlg::dotimer(UINT_PTR id) {
    if (id != kviewtimer) return 0;
    KillTimer(kviewtimer);
    if (pendlist && pendname != -1 && pendcode != -1) sendsel(pendlist, pendname, pendcode);
    return 0;
}

// Clears the viewer's selections first, so a missing list or one without highlighted rows ends
// with just that clearing. Rows go over one at a time with 0 as the third argument, and the last
// accepted row is sent again with 1: rows A and B give A 0, B 0, B 1.
int ccpydlg::sendsel(clistctrl* list, int namecol, int codecol) {
    svcviewer& viewer = svc::viewer();
    CView* view = viewer.getrepview();
    if (!view) return 0;
    viewer.repcmd(view, "clearselections", nullptr, 0, nullptr);
    if (!list || !list->GetSafeHwnd()) return 0;
    std::string last;
    for (int r = 0, n = list->GetItemCount(); r < n; ++r) {
        if (!highlighted(*list, r)) continue;
        char name[krow] = "", code[ktextsize] = "";
        list->getitemtext(name, r, namecol);
        list->getitemtext(code, r, codecol);
        // A code of -1 or an empty name keeps the row back. strtol gives 0 for a code with no
        // digits, so such a row still goes over.
        if (std::strtol(code, nullptr, 10) == -1 || !name[0]) continue;
        char line[krow + ktextsize + 16];
        std::snprintf(line, sizeof line, "%d|%s|%s", 0, name, code);
        viewer.addentities(view, line, 0, koptions);
        last = line;
    }
    if (!last.empty()) viewer.addentities(view, last.c_str(), 1, koptions);
    return 0;
}

void ccpydlg::OnTimer(UINT_PTR id) {
    dotimer(id);
    ontimerfdialog(this, id);
}

void ccpydlg::OnSelClick(NMHDR*, LRESULT* result) {
    schedule(&sellist, kviewms);
    *result = 0;
}

void ccpydlg::OnFoundClick(NMHDR*, LRESULT* result) {
    schedule(&foundlist, kviewms);
    *result = 0;
}

void ccpydlg::OnSelKey(NMHDR* nm, LRESULT* result) {
    if (nm && pushkey(reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey)) schedule(&sellist, kviewms);
    *result = 0;
}

void ccpydlg::OnFoundKey(NMHDR* nm, LRESULT* result) {
    if (nm && pushkey(reinterpret_cast<NMLVKEYDOWN*>(nm)->wVKey)) schedule(&foundlist, kviewms);
    *result = 0;
}

void ccpydlg::OnReportViewer() {
    svc::viewer().showrepviewer();
    if (!pendlist) return;
    // The list pushed last is sent again now that the viewer is shown; schedule works out the
    // columns anew, which matters because the menus change pendlist alone.
    schedule(pendlist, 10);
}

// Answers come back in two ways: "candelrows" answers with the return code, 0 for yes and -1 for
// no, while "canqv", "not_avail" and "addcol_avail" write an int through result and return 0.
// Verbs not listed here go on to chdialog.
int ccpydlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb) return chdialog::exec(result, verb, args);
    if (!*verb) return 0;
    if (streq(verb, "candelrows")) return sellist.GetSafeHwnd() && sellist.GetSelectedCount() > 0 ? 0 : -1;
    if (streq(verb, "delrows")) {
        tidysel();
        return 0;
    }
    if (streq(verb, "canqv") || streq(verb, "not_avail") || streq(verb, "addcol_avail")) {
        if (result) *static_cast<int*>(result) = streq(verb, "addcol_avail") ? 0 : 1;
        return 0;
    }
    if (streq(verb, "ongo")) return sendsel(pendlist, pendname, pendcode);
    return chdialog::exec(result, verb, args);
}

// ---- menus --------------------------------------------------------------------------------------

void ccpydlg::foundmenu(CPoint screen) {
    if (istype(kany)) return;
    pendlist = &foundlist;
    menus.listpopup(&foundlist, screen, this, cselmenu::kmenuentity, 1);
}

void ccpydlg::selmenu(CPoint screen) {
    pendlist = &sellist;
    static constexpr UINT kdrop[] = {cselmenu::kpaste, cselmenu::kclear, cselmenu::kcopy};
    menus.listpopup(&sellist, screen, this, cselmenu::kmenuentity, 1, kdrop, 3);
}

void ccpydlg::OnSelRClick(NMHDR*, LRESULT* result) {
    CPoint pt;
    GetCursorPos(&pt);
    selmenu(pt);
    *result = 0;
}

BOOL ccpydlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A menu command has no control handle in lp and 0 in the high word; control notifications and
    // accelerators fail this test and go to the base class.
    if (lp == 0 && HIWORD(wp) == 0) {
        switch (LOWORD(wp)) {
        case cselmenu::kpaste: {
            cclipboard clip;
            std::string text;
            // Kept open: the text is taken once, not again for every byte.
            if (clip.open("lr") == 0)
                for (int c; (c = clip.getch()) != -1;) text += static_cast<char>(c);
            clip.close();
            pastenames(text.c_str());
            return TRUE;
        }
        case cselmenu::kclear: clearfound(); return TRUE;
        case cselmenu::kcopy: copysel(&foundlist, 4); return TRUE;
        default: break;
        }
    }
    return chdialog::OnCommand(wp, lp);
}

// ---- the user set -------------------------------------------------------------------------------

int ccpydlg::saveuserset() {
    char local[cglob::kfolder * 2];
    std::snprintf(local, sizeof local, "%s\\set.psu", glob.tmpdir);
    int rows = 0;
    {
        std::FILE* f = win32::fopen(local, "wb");
        if (!f) return -1;
        for (int r = 0, n = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0; r < n; ++r) {
            char code[krow] = "";
            sellist.getitemtext(code, r, 2);
            std::fprintf(f, "%s\n", code);
            ++rows;
        }
        // Closing writes out the buffered text, which must be on disk before addf is given the
        // path below.
        std::fclose(f);
    }
    if (rows == 0) return -1;
    char listing[cglob::kfolder * 2];
    std::snprintf(listing, sizeof listing, "%s\\usersets.lst", glob.tmpdir);
    cusrfiledlg dlg("Upload", listing, "usersets", "|User Set Files (*.psu)", nullptr, 0, 0, this);
    dlg.setoptions("T_USRVER|L_DNSRVER");
    CString name;
    GetDlgItemText(ksetname, name);
    char setname[krow];
    strncpyz(setname, name.GetString());
    if (!setname[0] || cusrfiledlg::checkname(setname, 1) != 0) {
        AfxMessageBox("Please enter a valid userset name");
        return -1;
    }
    char target[cglob::kfolder * 2 + krow];
    std::snprintf(target, sizeof target, "%s\\%s.psu", glob.usersetsdir, setname);
    // The typed operations: the user's name never reaches the command
    // interpreter.
    tkdf<10> kdf;
    // The steps run from left to right and stop at the first that fails. The old target is removed
    // before create, so a set saved under the same name is replaced.
    if (kdf.setpath(target) != 0 || kdf.unlinkfile() != 0 || kdf.create() != 0 ||
        kdf.addf("usersets", local) != 0 || kdf.umd5() != 0) {
        dlog("ccpydlg: the user set \"%s\" could not be written", target);
        return -1;
    }
    // The dialog's result is not passed on: 0 tells the caller that the target was written, not
    // that an upload took place.
    dlg.DoModal();
    return 0;
}

// ---- modes and layout ---------------------------------------------------------------------------

int ccpydlg::filemode() const { return hasctl(kfileradio) && IsDlgButtonChecked(kfileradio) == BST_CHECKED; }

void ccpydlg::setmode(int file) {
    for (int id : {int(ksearchlabel), int(ksearch), int(kpatternlabel), int(kpattern), int(kpatternbtn)})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(file ? SW_HIDE : SW_SHOW);
    for (int id : {int(kimportlabel), int(kload), int(kbrowse), int(kpath)})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(file ? SW_SHOW : SW_HIDE);
    // The radio buttons are set before placelists, which asks filemode for the mode and so reads
    // these buttons.
    if (hasctl(kdbradio)) CheckDlgButton(kdbradio, file ? BST_UNCHECKED : BST_CHECKED);
    if (hasctl(kfileradio)) CheckDlgButton(kfileradio, file ? BST_CHECKED : BST_UNCHECKED);
    placelists();
    if (!file) {
        clearfound();
        // A text typed before is searched again.
        if (GetSafeHwnd()) SetTimer(ksearchtimer, ksearchms, nullptr);
    }
    updateimport();
}

void ccpydlg::placelists() {
    CWnd* save = GetDlgItem(ksaveset);
    if (!save || !foundlist.GetSafeHwnd() || !sellist.GetSafeHwnd()) return;
    auto rectof = [this](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        ScreenToClient(&r);
        return r;
    };
    // The found list fills the space down to one pixel above the save button. With the button's
    // top at 300 and the pattern box ending at 60, the list runs from 61 to 299, a height of 238.
    // In file mode the box is hidden and the list starts at the pattern label's top.
    const int bottom = rectof(save).top - 1;
    int top = 0;
    if (filemode()) {
        if (CWnd* label = GetDlgItem(kpatternlabel)) top = rectof(label).top;
    } else if (CWnd* edit = GetDlgItem(kpattern)) {
        top = rectof(edit).bottom + 1;
    }
    CRect f = rectof(&foundlist);
    if (top > 0 && bottom > top) foundlist.MoveWindow(f.left, top, f.Width(), bottom - top);
    CRect s = rectof(&sellist);
    if (bottom > s.top) sellist.MoveWindow(s.left, s.top, s.Width(), bottom - s.top);
}

void ccpydlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    placelists();
}

void ccpydlg::updateimport() {
    CWnd* edit = GetDlgItem(kpath);
    CString path;
    if (edit) edit->GetWindowText(path);
    const bool on = edit && edit->IsWindowEnabled() && !path.IsEmpty();
    const bool rows = foundlist.GetSafeHwnd() && foundlist.GetItemCount() > 0;
    auto set = [this](int id, bool want) {
        CWnd* w = GetDlgItem(id);
        if (w && (w->IsWindowEnabled() ? true : false) != want) w->EnableWindow(want ? TRUE : FALSE);
    };
    set(kload, on);
    set(kclearimport, on || rows);
}

void ccpydlg::clearfound() {
    foundcount = 0;
    if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
    updatefoundcount();
    updatebuttons();
    // updateimport counts the found rows, so it must run after they are deleted or the clear
    // button would stay enabled.
    updateimport();
}

void ccpydlg::OnBrowse() {
    CFileDialog fd(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "All Files (*.*)|*.*||", this);
    fd.m_ofn.lpstrInitialDir = glob.workdir;
    if (fd.DoModal() != IDOK) return;
    importpath = fd.GetPathName();
    SetDlgItemText(kpath, importpath);
    updateimport();
    loadfile();
}

void ccpydlg::OnClearImport() {
    importpath.Empty();
    if (GetSafeHwnd() && hasctl(kpath)) SetDlgItemText(kpath, "");
    // The path is emptied before clearfound, whose call of updateimport then finds neither path
    // nor rows and disables both import buttons.
    clearfound();
}

void ccpydlg::OnPathChange() { updateimport(); }

void ccpydlg::OnReset() {
    searchtext.Empty();
    patterntext.Empty();
    putdata();
    clearfound();
}
