// cstartupdlg: the connection profiles dialog.
#include "core/cstartupdlg.h"

#include <cstring>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/glob/parts.h"
#include "core/svc/svcserver.h"
#include "settings/cwini.h"
#include "textutil/strings.h"

// Runs the dialog that edits two connection profiles, the peer check, two timeouts and the masters
// folder. Opening copies the settings into the controls, and store copies them back and closes the
// dialog. OK, Cancel and a restart from the check box first pass through profilecheck, which wants
// one defined profile or the user's consent to go on without. The mode given at construction
// changes the course: 0 ends with a restart notice, 1 disables the masters folder and offers a
// restart as soon as the check box changes.
static_assert(cstartupdlg::IDD == IDD_STARTUP);

namespace {

constexpr const char* kconn = "Connections";
// Shared by every instance of the dialog; while it is null, OnVerify stores the changes without
// calling anything.
cstartupdlg::restartfn restarthook = nullptr;

// The item's text into buf; false when the item is missing.
bool itemtext(char* buf, int size, const char* section, const char* key) {
    // Emptied before the lookup, so callers that ignore the result can test buf[0] alone.
    buf[0] = 0;
    cwini* item = winifind(section, key);
    if (!item) return false;
    item->totext(buf, size, nullptr);
    return true;
}

// A profile's caption: its text, or "-type{Not Defined}" (at most 199 characters).
void caption(char* buf, int size, const char* key) {
    // A missing item and an empty one both give the placeholder, whose words "Not Defined"
    // profilecheck later searches for.
    if (!itemtext(buf, size, kconn, key) || !buf[0]) strncpyz(buf, cstartupdlg::knotdefined, size);
}

}  // namespace

BEGIN_MESSAGE_MAP(cstartupdlg, CDialogEx)
    ON_BN_CLICKED(cstartupdlg::kmodify, &cstartupdlg::OnModify)
    ON_BN_CLICKED(cstartupdlg::kverify, &cstartupdlg::OnVerify)
END_MESSAGE_MAP()

cstartupdlg::cstartupdlg(CWnd* parent, int mode) : CDialogEx(static_cast<UINT>(IDD), parent), mode_(mode) {}

cstartupdlg::~cstartupdlg() = default;

void cstartupdlg::setrestarthook(restartfn fn) noexcept { restarthook = fn; }

void cstartupdlg::DoDataExchange(CDataExchange* dx) { CDialogEx::DoDataExchange(dx); }

BOOL cstartupdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    char text[200];
    itemtext(text, sizeof text, kconn, "Verify_Peer");
    // Just the exact text "1" sets the check mark; a missing setting leaves it off.
    CheckDlgButton(kverify, std::strcmp(text, "1") == 0 ? BST_CHECKED : BST_UNCHECKED);
    caption(text, sizeof text, "Profile1");
    SetDlgItemText(kprofile1, text);
    caption(text, sizeof text, "Profile2");
    SetDlgItemText(kprofile2, text);
    CheckDlgButton(kprofile1, BST_CHECKED);
    itemtext(text, sizeof text, kconn, "Timeout(minutes)");
    SetDlgItemText(ksession, text);
    itemtext(text, sizeof text, kconn, "Con_Timeout(secs)");
    SetDlgItemText(kconnect, text);
    itemtext(text, sizeof text, "ZANT_Masters", "Directory");
    if (text[0]) SetDlgItemText(kmasters, text);
    if (mode_ == 1)
        if (CWnd* w = GetDlgItem(kmasters)) w->EnableWindow(FALSE);
    return TRUE;
}

void cstartupdlg::OnModify() {
    // With neither button checked, id is 0: the editor gets a null profile and no caption is
    // refreshed afterwards.
    const int id = IsDlgButtonChecked(kprofile1) == BST_CHECKED   ? kprofile1
                   : IsDlgButtonChecked(kprofile2) == BST_CHECKED ? kprofile2
                                                                  : 0;
    const char* profile = id == kprofile1 ? "profile1" : id == kprofile2 ? "profile2" : nullptr;
    char reply[2000] = {};
    const int rc = svc::server().editconnection(this, profile, reply, static_cast<int>(sizeof reply));
    // The caption is read again after Cancel too. An empty setting leaves the old caption
    // standing.
    if ((rc == IDOK || rc == IDCANCEL) && id) {
        char text[2000];
        itemtext(text, sizeof text, kconn, id == kprofile1 ? "Profile1" : "Profile2");
        if (text[0]) SetDlgItemText(id, text);
    }
}

bool cstartupdlg::profilecheck() {
    CString one, two;
    GetDlgItemText(kprofile1, one);
    GetDlgItemText(kprofile2, two);
    // Judges the captions now in the controls, not the settings. One caption without the words is
    // enough to pass.
    if (!std::strstr(one.GetString(), "Not Defined") || !std::strstr(two.GetString(), "Not Defined"))
        return true;
    return AfxMessageBox(
               "At least one valid connection profile should be defined for Merovanix to connect to the "
               "internet!\nDo you want to define it later ?",
               MB_YESNO | MB_ICONWARNING) == IDYES;
}

void cstartupdlg::store() {
    CString text;
    GetDlgItemText(kprofile1, text);
    // An empty control leaves its setting as it was, here and below, so clearing a timeout does
    // not erase the stored value.
    if (!text.IsEmpty()) winisettext(kconn, "Profile1", text.GetString());
    GetDlgItemText(kprofile2, text);
    if (!text.IsEmpty()) winisettext(kconn, "Profile2", text.GetString());
    char buf[200];
    GetDlgItemText(kmasters, buf, static_cast<int>(sizeof buf));
    if (buf[0]) winisettext("ZANT_Masters", "Directory", buf);
    char small[20];
    GetDlgItemText(ksession, small, static_cast<int>(sizeof small));
    if (small[0]) winisettext(kconn, "Timeout(minutes)", small);
    GetDlgItemText(kconnect, small, static_cast<int>(sizeof small));
    if (small[0]) winisettext(kconn, "Con_Timeout(secs)", small);
    winisettext(kconn, "Verify_Peer", IsDlgButtonChecked(kverify) == BST_CHECKED ? "1" : "0");
    if (mode_ == 0)
        AfxMessageBox(
            "Kindly restart Merovanix without /g parameter for the modified changes to bring into effect.",
            MB_OK);
    EndDialog(IDOK);
}

void cstartupdlg::OnOK() {
    if (profilecheck()) store();
}

void cstartupdlg::OnCancel() {
    if (profilecheck()) EndDialog(IDCANCEL);
}

void cstartupdlg::OnVerify() {
    // The state after the click, so its opposite is what the box showed before.
    const bool now = IsDlgButtonChecked(kverify) == BST_CHECKED;
    if (!now &&
        AfxMessageBox("Merovanix connections will no longer be secure over the network.\nDo you still agree "
                      "to continue?",
                      MB_YESNO | MB_ICONWARNING) != IDYES) {
        CheckDlgButton(kverify, BST_CHECKED);
        return;
    }
    if (mode_ != 1) return;
    if (AfxMessageBox("Merovanix needs to restart with the applied changes. Restart now?",
                      MB_YESNO | MB_ICONWARNING) != IDYES) {
        // Declining the restart undoes the click: a box just cleared (now is false) is checked
        // again.
        CheckDlgButton(kverify, now ? BST_UNCHECKED : BST_CHECKED);
        return;
    }
    if (!profilecheck()) return;
    store();
    // store has only asked the modal loop to end, so the hook runs before DoModal returns.
    if (restarthook) restarthook();
}

int editprofiles(CWnd* parent) {
    cstartupdlg dlg(parent, 1);
    const int rc = static_cast<int>(dlg.DoModal());
    char path[cglob::kfolder];
    joinpath(path, glob.workdir, "local_settings.ini");
    // Written whatever button closed the dialog, Cancel included.
    winiwrite(path);
    return rc;
}
