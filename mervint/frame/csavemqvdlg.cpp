// csavemqvdlg: the save template dialog and the file-name rule.
#include "frame/csavemqvdlg.h"

#include <cstring>

#include "client/client_ids.h"
#include "textutil/strings.h"

// Collects a template's file name and description, and lets OK close the dialog only once the name
// passes the rule. The constructor's name fills the edit, and OK reads both fields back into the
// fixed buffers before it checks. The rule itself is a static function, so it can be applied
// without a dialog.
static_assert(csavemqvdlg::IDD == IDD_SAVETEMPLATE);

namespace {

constexpr const char* ktoolong = "File name is too large.Please specify a smaller name";
constexpr const char* kbadchars =
    "Filename beginning with number and special characters (\\/:*?\"<>|!@#$%^&&+-',.;~`) are not allowed.";
constexpr const char* kallowed = "abcdefghijklmnopqrstuvwxyz0123456789_";

}  // namespace

csavemqvdlg::csavemqvdlg(const char* name, CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {
    if (name && *name) strncpyz(filename, name);
}

csavemqvdlg::~csavemqvdlg() = default;

const char* csavemqvdlg::refusal(const char* name) noexcept {
    if (!name || !*name) return nullptr;
    if (std::strlen(name) >= static_cast<std::size_t>(knamesize)) return ktoolong;
    // Tested apart because the list below also takes digits and the underscore: "a1_" passes, "1a"
    // and "_a" stop here.
    if (name[0] < 'a' || name[0] > 'z') return kbadchars;
    for (const char* p = name; *p; ++p)
        if (!std::strchr(kallowed, *p)) return kbadchars;
    return nullptr;
}

int csavemqvdlg::validate() {
    const char* why = refusal(filename);
    if (!why) return 1;
    MessageBox(why, nullptr, MB_OK | MB_ICONSTOP);
    return 0;
}

BOOL csavemqvdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetDlgItemText(kname, filename);
    if (CWnd* name = GetDlgItem(kname)) {
        name->SetFocus();
        name->SendMessage(EM_SETSEL, 0, -1);
    }
    if (!descenabled)
        if (CWnd* desc = GetDlgItem(kdesc)) desc->EnableWindow(FALSE);
    // FALSE keeps the focus set above; after TRUE the dialog manager would set it itself.
    return FALSE;
}

void csavemqvdlg::OnOK() {
    filename[0] = 0;
    description[0] = 0;
    GetDlgItemText(kname, filename, knamesize);
    GetDlgItemText(kdesc, description, kdescsize);
    if (!validate()) {
        if (CWnd* name = GetDlgItem(kname)) GotoDlgCtrl(name);
        return;
    }
    EndDialog(IDOK);
}
