// capndlg: the access-point table and the "Access Point Viewer" dialog.
#include "core/capndlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/svc/svcserver.h"
#include "settings/cwini.h"
#include "settings/deploy.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Selects the access point the client works with and answers its product name, title and worker
// address. init drives the choice: it takes the stored setting into glob.apn, marks the table
// entries named in the offered text, and opens the dialog unless a single name already matches.
// OnOK stores the chosen index through setapnvalue, and the getcur methods then answer from
// glob.apn. The table with its offered marks and the worker overrides are shared by all dialog
// objects, while the offered text belongs to one.
static_assert(capndlg::IDD == IDD_APNVIEWER);

namespace {

// An entry's index is also the value of glob.apn and the number kept in the setting, so reordering
// the entries would change what a stored number selects. ktestworkers and overrides use the same
// index.
capndlg::centry table[capndlg::kentries] = {
    {1031, "mervint", "", 0},
    {1032, "mervtest", "[Beta]", 0},
    {1033, "mervdev", "[Development]", 0},
    {1034, "mervtestweb", "[WebTest]", 0},
};
// The test entries' built-in worker addresses (placeholders).
constexpr const char* ktestworkers[capndlg::kentries] = {
    nullptr,
    "http://beta.merovanix.invalid/divuro/bin/sr.php",
    "http://dev.merovanix.invalid/divuro/bin/sr.php",
    "http://webtest.merovanix.invalid/divuro/bin/sr.php",
};
char overrides[capndlg::kentries][capndlg::kworker] = {};

constexpr const char* ksection = "Connections";
constexpr const char* kkey = "Set_Environment";

// An index outside the table counts as 0: both -1 and 7 select the first entry, which keeps the
// lookups in bounds.
int current() noexcept { return glob.apn >= 0 && glob.apn < capndlg::kentries ? glob.apn : 0; }

}  // namespace

BEGIN_MESSAGE_MAP(capndlg, CDialogEx)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

capndlg::capndlg(const char* offered, CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {
    strncpyz(offered_, offered);
}

capndlg::~capndlg() = default;

void capndlg::DoDataExchange(CDataExchange* dx) { CDialogEx::DoDataExchange(dx); }

const capndlg::centry& capndlg::entry(int i) noexcept { return table[i >= 0 && i < kentries ? i : 0]; }

void capndlg::setworker(int i, const char* url) noexcept {
    if (i >= 0 && i < kentries) strncpyz(overrides[i], url);
}

// init only sets marks and the table outlives the dialog, so marks from an earlier run stay until
// this clears them.
void capndlg::resetoffered() noexcept {
    for (centry& e : table) e.offered = 0;
}

// An override wins for every entry. Without one, entry 0 takes its address from the deployment
// settings and the others take the built-in one. The index is not checked here, so callers must
// pass a valid one, as current() gives.
void capndlg::rawworker(char* dst, int size, int i) noexcept {
    if (overrides[i][0])
        strncpyz(dst, overrides[i], size);
    else if (i == 0)
        glob.deploy.workerurl(dst, size);
    else
        strncpyz(dst, ktestworkers[i], size);
}

// -1 means that the setting does not exist. Text without a number or out of range reads as 0: "2"
// gives 2, "9" gives 0.
int capndlg::readsetting() noexcept {
    cwini* item = winifind(ksection, kkey);
    if (!item) return -1;
    char text[40];
    item->totext(text);
    const long v = std::strtol(text, nullptr, 10);
    return v >= 0 && v < kentries ? static_cast<int>(v) : 0;
}

// glob.apn changes even when the setting is missing; -1 then says only that the choice was not
// stored.
int capndlg::setapnvalue(int n) {
    ::dlog("apndlg.setapnvalue(apn [%d])", n);
    glob.apn = n;
    int rc = -1;
    if (cwini* item = winifind(ksection, kkey)) {
        char text[20];
        std::snprintf(text, sizeof text, "%d", n);
        winisettext(item, text);
        rc = 0;
    }
    ::dlog("apndlg.setapnvalue(rc= %d)", rc);
    return rc;
}

int capndlg::getcurprdinfo(char* product, int psize, char* url, int usize) {
    ::dlog("apndlg.getcurprdinfo(prdnm:%s, prdsize:%d, url:%s, urlsize:%d)", product ? "@" : "null", psize,
           url ? "@" : "null", usize);
    int rc = -1;
    if (product && url && psize > 0 && usize > 0) {
        const int i = current();
        strncpyz(product, table[i].product, psize);
        char raw[kworker];
        rawworker(raw, static_cast<int>(sizeof raw), i);
        // The login and the session travel over this address: never in the clear.
        if (settings::secureaddress(url, usize, raw) != 0) url[0] = 0;
        ::dlog("(prdnm:%s, prdsize:%d, url:%s, urlsize:%d)", product, psize, url, usize);
        // Also 0 when secureaddress refused the address: the product name is still good, and the
        // caller has to look for an empty url.
        rc = 0;
    }
    ::dlog("apndlg.getcurprdinfo()   rc:%d", rc);
    return rc;
}

int capndlg::getcurtitle(char* buf, int size) {
    ::dlog("apndlg.getcurtitle(buffer:%s, bsize:%d)", buf ? "@" : "null", size);
    int rc = -1;
    if (buf && size > 0) {
        strncpyz(buf, table[current()].title, size);
        ::dlog("buffer:%s", buf);
        rc = 0;
    }
    ::dlog("apndlg.getcurtitle()   rc:%d", rc);
    return rc;
}

int capndlg::relogin(const char* product) {
    if (strieq(product, "mervint")) return 0;
    return svc::server().getworker("lg") == 1 ? 0 : -1;
}

// 0 means the access point can be used, -1 that nothing was offered or relogin failed, and -2 that
// the dialog ended without a choice.
int capndlg::init() {
    ::dlog("apndlg.init()");
    cmsgdlg msg;
    const bool made = msg.Create(cmsgdlg::IDD, nullptr) != FALSE;
    const int setting = readsetting();
    if (setting >= 0) glob.apn = setting;
    int rc = -1;
    char list[klist];
    strtrimlr(list, offered_, " \t");
    if (list[0]) {
        int names = 0;
        const char* p = offered_;
        // An empty place between two commas counts as a name, one after a last comma does not:
        // "a,,b" gives 3 names, "a," gives 1. Reading stops after 20.
        while (*p && names < 20) {
            const std::size_t len = std::strcspn(p, ",");
            char name[klist] = {};
            std::memcpy(name, p, len);
            name[len] = 0;
            strtrimlr(name, name, " \t");
            ++names;
            for (centry& e : table)
                if (strieq(e.product, name)) {
                    e.offered = 1;
                    break;
                }
            p += len;
            if (*p == ',') ++p;
        }
        char before[20] = {}, url[kworker];
        getcurprdinfo(before, static_cast<int>(sizeof before), url, static_cast<int>(sizeof url));
        // A single offered name that is already current needs no question, so the dialog is
        // skipped and nothing is stored.
        if (names <= 1 && strieq(before, list)) {
            rc = 0;
        } else if (DoModal() == IDOK) {
            if (made) {
                msg.ShowWindow(SW_SHOW);
                msg.setmsg("Routing via selected access point...");
            }
            char after[20] = {};
            // OnOK has set glob.apn by now, so this second call answers the product just chosen.
            getcurprdinfo(after, static_cast<int>(sizeof after), url, static_cast<int>(sizeof url));
            rc = relogin(names <= 1 ? before : after);
        } else {
            rc = -2;
        }
    }
    if (made && msg.m_hWnd) msg.DestroyWindow();
    ::dlog("apndlg.init(rc:%d)", rc);
    return rc;
}

BOOL capndlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (!offered_[0]) return TRUE;
    for (const centry& e : table)
        if (CWnd* w = GetDlgItem(e.radio)) w->ShowWindow(e.offered ? SW_SHOW : SW_HIDE);
    cwini* item = winifind(ksection, kkey);
    char text[40] = "0";
    if (item) item->totext(text);
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // The end pointer tells a real 0 from text without digits, for which strtol also answers 0. A
    // valid number whose entry is not offered checks no button, so OnOK then asks for a choice.
    if (end != text && v >= 0 && v < kentries) {
        if (table[v].offered) CheckDlgButton(table[v].radio, BST_CHECKED);
    } else {
        CheckDlgButton(table[0].radio, BST_CHECKED);
    }
    return TRUE;
}

void capndlg::OnOK() {
    for (int i = 0; i < kentries; ++i)
        if (IsDlgButtonChecked(table[i].radio) == BST_CHECKED) {
            setapnvalue(i);
            EndDialog(IDOK);
            return;
        }
    AfxMessageBox("Please select a gateway to proceed", MB_OK);
}

// Escape does nothing; only the close box ends the dialog without a choice.
void capndlg::OnCancel() {
    if (closing_) CDialogEx::OnCancel();
}

void capndlg::OnClose() {
    // The flag must be set before the base call: the default handling of a close arrives at
    // OnCancel, as Escape does, and OnCancel ignores it while closing_ is 0.
    closing_ = 1;
    CDialogEx::OnClose();
}
