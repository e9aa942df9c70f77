// cconndlg: the connection dialog, its tabs and the test of the profiles.
#include "link/ui/cconndlg.h"

#include <cstdio>
#include <cstring>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cproxyoptions.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "link/net/connguide.h"
#include "link/net/downloader.h"
#include "settings/cwini.h"
#include "textutil/strings.h"
#include "link/ui/cconsetdlg.h"

// Runs a dialog that loads connection profiles into tab pages, probes the network with each and
// stores the outcome. inittabs adds the tabs, and the page objects come into being only in the
// qualifier's activate, so code that uses a page does so after its tab is added and checks for
// null. A test goes from ontestsave to runprofile, which saves the page's text, has testprofile
// probe with it through the shared downloader, and saves "Not Defined" unless a working method is
// confirmed. ontestsave then saves the final text of a profile that passed, and success_ decides
// whether the pages are locked and Continue is enabled.
static_assert(cconndlg::IDD == IDD_CONNECTION);
// The header repeats the resource numbers as plain constants; these checks stop the build if the
// two sets drift apart.
static_assert(cconndlg::kpage == IDD_CONNPROFILE);
static_assert(cconndlg::kwarningicon == IDI_CONNWARNING);

#ifndef SS_CENTERIMAGE
#define SS_CENTERIMAGE 0x0200L
#endif

namespace {

constexpr const char* kconn = "Connections";
// Takes the profile name and yields a full profile text with the other fields empty, so
// saveprofile can store it like a text from a page.
constexpr const char* knotdefined =
    "-profile{%s} -type{Not Defined} -ip{} -port{} -script{} -auth{} -proxyauthtype{}";

// The profile table: the tab title and its page number.
struct profilerow {
    const char* name;
    // The same number selects the page in pageof and activate, which know 0 and 1 only; a new row
    // needs a case there too.
    long page;
};
constexpr profilerow kprofiles[] = {{"Profile1", 0}, {"Profile2", 1}};

// The downloader's stored text of a profile name, or null.
char* storedtext(const char* name) {
    cdownloader& dl = getdownloader();
    if (strieq(name, "Profile1")) return dl.prof1_connsett;
    if (strieq(name, "Profile2")) return dl.prof2_connsett;
    return nullptr;
}

}  // namespace

// ---- the tab qualifier ----

cconsetdlg* cconndlg::ctabcb::pageof(LPARAM page) const {
    // Null also for a page whose tab was not activated yet, hence the checks in the callers.
    return page == 0 ? dlg_->page1_ : page == 1 ? dlg_->page2_ : nullptr;
}

int cconndlg::ctabcb::gettabctrl(ctabctrl** control) {
    if (control) *control = &dlg_->tabs_;
    return 0;
}

int cconndlg::ctabcb::activate(int index, LPARAM page, const char* key) {
    if (page != 0 && page != 1) return 0;
    // A reference to the dialog's member, so the new page is stored there directly and a later
    // activation finds it instead of making a second one.
    cconsetdlg*& slot = page == 0 ? dlg_->page1_ : dlg_->page2_;
    if (!slot) {
        slot = new cconsetdlg(dlg_);
        if (!slot->Create(static_cast<UINT>(kpage), dlg_)) {
            // The slot goes back to null so that no page without a window stays behind and a later
            // activation can try again.
            delete slot;
            slot = nullptr;
            return 0;
        }
    }
    int l = 0, t = 0, r = 0, b = 0;
    dlg_->tabs_.getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    // Only the first tab's page shows; the others wait for their tab.
    slot->ShowWindow(dlg_->tabs_.getcount() == 1 ? SW_SHOW : SW_HIDE);
    return 0;
}

int cconndlg::ctabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    cconsetdlg* pg = pageof(page);
    if (!pg || !pg->GetSafeHwnd()) return 0;
    // The rectangle is relative to the tab control, but the page is a child of the dialog, so both
    // corners are converted through screen coordinates. With the control's client area at (10, 40)
    // in the dialog, a corner at (5, 25) becomes (15, 65).
    POINT a{left, top}, b{right, bottom};
    dlg_->tabs_.ClientToScreen(&a);
    dlg_->tabs_.ClientToScreen(&b);
    dlg_->ScreenToClient(&a);
    dlg_->ScreenToClient(&b);
    pg->MoveWindow(a.x, a.y, b.x - a.x, b.y - a.y, TRUE);
    return 0;
}

int cconndlg::ctabcb::show(int, LPARAM page, const char*) {
    if (cconsetdlg* pg = pageof(page); pg && pg->GetSafeHwnd()) pg->ShowWindow(SW_SHOW);
    return 0;
}

int cconndlg::ctabcb::hide(int, LPARAM page, const char*) {
    if (cconsetdlg* pg = pageof(page); pg && pg->GetSafeHwnd()) {
        pg->ShowWindow(SW_HIDE);
        // Repaints the dialog where the hidden page was.
        dlg_->Invalidate();
    }
    return 0;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(cconndlg, CDialogEx)
    ON_BN_CLICKED(cconndlg::kcontinue, &cconndlg::OnContinue)
    ON_BN_CLICKED(cconndlg::kcancel, &cconndlg::OnCancelButton)
    ON_BN_CLICKED(cconndlg::kexit, &cconndlg::OnCancelButton)
    ON_BN_CLICKED(cconndlg::kedit, &cconndlg::OnEditSettings)
    ON_BN_CLICKED(cconndlg::ktest, &cconndlg::OnTestSave)
    ON_WM_CLOSE()
    ON_WM_HELPINFO()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

cconndlg::cconndlg(int startup, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent),
      qualifier_(this),
      startup_(startup),
      tabs_("PROFILE", &qualifier_, nullptr, -1) {
    tabs_.setmargins(5, 5, 5, 5);
    strncpyz(
        message_,
        "Merovanix was unable to access the Internet using the settings in profile 1 and 2.\nKindly enter "
        "the correct settings below or contact your System administrator to resolve the issue.");
}

cconndlg::~cconndlg() {
    // The dialog owns the page objects. OnDestroy ends only their windows, so the objects can
    // still be read after the dialog has closed.
    delete page1_;
    delete page2_;
}

void cconndlg::setprofile(const char* name) { strncpyz(profile_, name ? name : ""); }

int cconndlg::getconnection(char* buf, int size) {
    if (!buf || size <= 0 || !profile_[0]) return -1;
    // The setting is read as it is stored now, so after a test it reflects what saveprofile wrote
    // last.
    cwini* item = winifind(kconn, profile_);
    if (!item) return -1;
    char text[cwini::ktext] = "";
    item->totext(text, sizeof text, nullptr);
    strncpyz(buf, text, size);
    return 0;
}

void cconndlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, klog, log_);
    DDX_Control(dx, ktabs, tabs_);
}

BOOL cconndlg::OnInitDialog() {
    // The base call runs DoDataExchange, which binds log_ and tabs_ to their windows; inittabs
    // needs both that and the dialog's own window, so it comes last.
    CDialogEx::OnInitDialog();
    SetIcon(AfxLoadIconRes(kappicon), TRUE);
    if (startup_ == 1) {
        if (CStatic* icon = static_cast<CStatic*>(GetDlgItem(kicon))) {
            icon->ModifyStyle(0, SS_CENTERIMAGE);
            icon->SetIcon(AfxLoadIconRes(kwarningicon));
        }
        SetDlgItemText(kmessage, message_);
        if (CWnd* w = GetDlgItem(kcancel)) w->ShowWindow(SW_HIDE);
    } else if (CWnd* w = GetDlgItem(kexit)) {
        w->ShowWindow(SW_HIDE);
    }
    // Both stay disabled until a test succeeds, and the state of Continue is also what OnOK
    // checks.
    if (CWnd* w = GetDlgItem(kcontinue)) w->EnableWindow(FALSE);
    if (CWnd* w = GetDlgItem(kedit)) w->EnableWindow(FALSE);
    inittabs();
    return TRUE;
}

void cconndlg::inittabs() {
    // A tab control does not take over its image list, so the list is a member that lives as long
    // as the dialog object.
    images_.Create(16, 16, ILC_MASK | ILC_COLOR32, 1, 1);
    images_.Add(AfxLoadIconRes(ktabicon));
    tabs_.SetImageList(&images_);
    auto addtab = [this](const profilerow& row) {
        char text[ctabctrl::kkeysize];
        // The second profile gives "|1||Profile2": page number, then title.
        std::snprintf(text, sizeof text, "|%ld||%s", row.page, row.name);
        tabs_.additem(text);
        const int last = tabs_.getcount() - 1;
        TCITEMA item{};
        // The mask limits the change to the image, so the text and data set by additem stay as
        // they are.
        item.mask = TCIF_IMAGE;
        item.iImage = 0;
        if (last >= 0) tabs_.SetItem(last, &item);
    };
    // Without a profile name both tabs are added and current_ stays null; ontestsave makes the
    // same distinction.
    if (!profile_[0]) {
        for (const profilerow& row : kprofiles) addtab(row);
        if (page1_) page1_->loadprofile("Profile1");
        if (page2_) page2_->loadprofile("Profile2");
        return;
    }
    for (const profilerow& row : kprofiles) {
        if (!strieq(profile_, row.name)) continue;
        addtab(row);
        // Read after addtab, since the page does not exist before its tab is activated. A name
        // that matches no row adds no tab and leaves current_ null, for which runprofile answers
        // -1.
        current_ = row.page == 0 ? page1_ : page2_;
        if (current_) current_->loadprofile(profile_);
        break;
    }
}

void cconndlg::log(const char* text) {
    if (log_.GetSafeHwnd()) log_.AddString(text);
}

int cconndlg::logstatus(void* ctx, const char* line) {
    auto* dlg = static_cast<cconndlg*>(ctx);
    if (!dlg || !line) return 0;
    // Only a line with exactly one dollar sign is logged: "step$Connecting" adds "Connecting",
    // while "a$b$c" and a line without the sign are dropped.
    const char* dollar = std::strchr(line, '$');
    if (dollar && !std::strchr(dollar + 1, '$')) dlg->log(dollar + 1);
    return 0;
}

void cconndlg::saveprofile(const char* text) {
    mx::link::connprofile p;
    mx::link::readprofile(&p, text);
    // Credentials matter for these two cases only; otherwise the proxy authentication type is
    // stored empty and the credential store is not written.
    const bool creds =
        strieq(p.type, "authenticated") || (strieq(p.type, "Auto-Config Script") && p.auth == 1);
    char stored[ktext];
    // Rebuilt from the parsed fields, which leaves the user name and password out of the setting.
    std::snprintf(stored, sizeof stored,
                  "-type{%s} -ip{%s} -port{%d} -script{%s} -auth{%d} -proxyauthtype{%s}", p.type, p.ip,
                  static_cast<int>(p.port), p.script, static_cast<int>(p.auth), creds ? p.proxyauthtype : "");
    // Maps the name to the fixed spelling of the setting's key; another name stores nothing.
    const char* key = strieq(p.profile, "profile1")   ? "Profile1"
                      : strieq(p.profile, "profile2") ? "Profile2"
                                                      : nullptr;
    if (key) {
        // Updates an existing setting only; a missing one is not created.
        if (winifind(kconn, key)) winisettext(kconn, key, stored);
        if (creds && cproxyoptions::saveproxyinfo(key, p.uname, p.upass) != 0) {
            const char* path = strieq(key, "Profile2") ? glob.uproxy2log : glob.uproxylog;
            char folder[cglob::kfolder];
            strncpyz(folder, path);
            // Cuts the log path down to its folder for the message: "C:/app/log/u.txt" becomes
            // "C:/app/log". A backslash is looked for only if there is no forward slash.
            if (char* slash = std::strrchr(folder, '/'))
                *slash = 0;
            else if (char* back = std::strrchr(folder, '\\'))
                *back = 0;
            char msg[cglob::kfolder + 100];
            std::snprintf(msg, sizeof msg,
                          "Unable to capture Proxy Information!\nPlease check write permissions of '%s'",
                          folder);
            AfxMessageBox(msg, MB_OK);
        }
    }
    std::memset(p.upass, 0, sizeof p.upass);
}

int cconndlg::testprofile(int* confirmed, char* guide, int size, const char* text) {
    mx::link::connprofile p;
    mx::link::readprofile(&p, text);
    std::memset(p.upass, 0, sizeof p.upass);
    // Returns before the downloader is started, leaving *confirmed and guide untouched, so the
    // caller must preset them.
    if (strieq(p.type, "Not Defined")) return 2;
    cdownloader& dl = getdownloader();
    dl.init();
    dl.setconndata(text);
    const int r = dl.checkconnection(&cconndlg::logstatus, this) == 0 ? 1 : 0;
    char taken[ktext] = "";
    // The guide is fetched before the connection data is reset and the downloader is closed below.
    if (r == 1 && dl.confirmed) dl.getconnguide(taken, sizeof taken);
    dl.setconndata("");
    dl.fini();
    if (r == 1) {
        if (confirmed) *confirmed = dl.confirmed;
        if (guide && size > 0) strncpyz(guide, taken, size);
    }
    std::memset(taken, 0, sizeof taken);
    return r;
}

int cconndlg::runprofile(cconsetdlg* pg, const char* name, int* defined, char* finaltext, int size) {
    if (defined) *defined = pg && pg->isdefined() ? 1 : 0;
    char page[ktext];
    // On this early return finaltext is not written, which is why the callers start with empty
    // strings.
    if (!pg || pg->getsettings(page, sizeof page) != 0) return -1;
    // Room for the longest name and page: 1,999 characters each, 11 for the fixed part and the
    // terminator make 4,010 of 4,016.
    char text[2 * ktext + 16];
    std::snprintf(text, sizeof text, "-profile{%s} %s", name, page);
    // Saved before the test, so the setting and the credential store already hold the entries
    // while the probe runs.
    saveprofile(text);
    char* stored = storedtext(name);
    if (stored) strncpyz(stored, text, cdownloader::kText);
    int confirmed = 0;
    char guide[ktext] = "";
    const int r = testprofile(&confirmed, guide, sizeof guide, text);
    // A confirmed method replaces the page's text in both the result and the downloader. A probe
    // that got through without confirmation stores "Not Defined" here, but finaltext still carries
    // the page's own entries, which ontestsave then saves over it.
    if (r >= 1 && confirmed) {
        strncpyz(page, guide);
        if (stored) strncpyz(stored, guide, cdownloader::kText);
    } else {
        char nd[ktext];
        std::snprintf(nd, sizeof nd, knotdefined, name);
        saveprofile(nd);
    }
    std::snprintf(finaltext, static_cast<std::size_t>(size), "-profile{%s} %s", name, page);
    std::memset(page, 0, sizeof page);
    std::memset(text, 0, sizeof text);
    std::memset(guide, 0, sizeof guide);
    return r;
}

void cconndlg::failedcaption() {
    ++failed_;
    log("Please enter the correct connection settings");
    // failed_ counts over the life of the dialog, so the third failure and later ones all show
    // three marks.
    const char* marks = failed_ == 1 ? "!" : failed_ == 2 ? "!!" : "!!!";
    char caption[200];
    std::snprintf(caption, sizeof caption, "Try Again %s HTTP Connection Settings", marks);
    SetWindowText(caption);
}

void cconndlg::ontestsave() {
    success_ = 0;
    // Drawing is off while lines are added, and they appear together at the end. Any new exit from
    // this method must turn it on again.
    log_.SetRedraw(FALSE);
    log_.ResetContent();
    {
        CWaitCursor wait;
        char final1[ktext] = "", final2[ktext] = "";
        if (!profile_[0]) {
            const int d1 = page1_ && page1_->isdefined();
            const int d2 = page2_ && page2_->isdefined();
            // With nothing defined only the message appears; neither page is saved or tested.
            if (!d1 && !d2) {
                AfxMessageBox("Please Define Atleast One Connection Profile", MB_OK);
            } else {
                int def1 = 0, def2 = 0;
                if (!d1) log("Internet Connection settings in profile 1 is \"Not Defined\"");
                // Runs for an undefined profile as well, so that this state is stored too; the
                // result is then 2, not 0.
                const int r1 = runprofile(page1_, "Profile1", &def1, final1, sizeof final1);
                if (!d2) log("Internet Connection settings in profile 2 is \"Not Defined\"");
                const int r2 = runprofile(page2_, "Profile2", &def2, final2, sizeof final2);
                if (r1 == 0 && r2 == 0) {
                    log("Unable to access the Internet using the settings in profile 1 and 2");
                    failedcaption();
                } else {
                    // The result 2 of an undefined profile would also pass r1 >= 1, so def1 keeps
                    // it from counting as a success. One working profile of the two is enough.
                    if (r1 >= 1 && def1) success_ = 1, saveprofile(final1);
                    if (r2 >= 1 && def2) success_ = 1, saveprofile(final2);
                }
            }
        } else {
            int def = 0;
            const int r = runprofile(current_, profile_, &def, final1, sizeof final1);
            if (r == 0) {
                char line[ktext + 80];
                std::snprintf(line, sizeof line,
                              "Unable to access the Internet using the settings in profile : %s", profile_);
                log(line);
                failedcaption();
            } else if (r >= 1 && def) {
                success_ = 1;
                saveprofile(final1);
            }
        }
        std::memset(final1, 0, sizeof final1);
        std::memset(final2, 0, sizeof final2);
    }
    log_.SetRedraw(TRUE);
    log_.Invalidate();
    if (success_) {
        if (CWnd* w = GetDlgItem(kcontinue)) w->EnableWindow(TRUE);
        if (CWnd* w = GetDlgItem(kedit)) w->EnableWindow(TRUE);
        enablepages(1);
    }
}

void cconndlg::enablepages(int flag) {
    for (cconsetdlg* pg : {page1_, page2_}) {
        if (!pg || !pg->GetSafeHwnd()) continue;
        pg->SetRedraw(FALSE);
        // Goes through the page's direct child windows, so a control added to the page later is
        // covered without a change here.
        for (CWnd* child = pg->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
            child->EnableWindow(flag == 0 ? TRUE : FALSE);
        pg->SetRedraw(TRUE);
        pg->Invalidate();
        // The loop has just enabled everything, including controls the chosen type may not use, so
        // the type is applied again after it.
        if (flag == 0) {
            char type[cconsetdlg::kfield];
            pg->gettype(type, sizeof type);
            pg->applytype(type);
        }
    }
}

void cconndlg::OnTestSave() { ontestsave(); }

void cconndlg::OnEditSettings() {
    if (CWnd* w = GetDlgItem(kedit)) w->EnableWindow(FALSE);
    // Entries that can change again must pass a new test before Continue is available.
    if (CWnd* w = GetDlgItem(kcontinue)) w->EnableWindow(FALSE);
    enablepages(0);
}

// Enter acts as Continue only once a test has enabled it.
void cconndlg::OnOK() {
    CWnd* go = GetDlgItem(kcontinue);
    if (go && go->IsWindowEnabled()) EndDialog(IDOK);
}

// Needs no check of its own, because a disabled button sends no click.
void cconndlg::OnContinue() { EndDialog(IDOK); }
void cconndlg::OnCancelButton() { EndDialog(IDCANCEL); }
void cconndlg::OnClose() { EndDialog(IDCANCEL); }
// TRUE marks the help request as handled, so F1 opens nothing.
BOOL cconndlg::OnHelpInfo(HELPINFO*) { return TRUE; }

void cconndlg::OnDestroy() {
    // The parent gets its destroy message while its children still exist, so the page windows are
    // ended here in a set order, before the base class does its part.
    for (cconsetdlg* pg : {page1_, page2_})
        if (pg && pg->GetSafeHwnd()) pg->DestroyWindow();
    CDialogEx::OnDestroy();
}
