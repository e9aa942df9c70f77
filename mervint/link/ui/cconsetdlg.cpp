// cconsetdlg: the settings page of one connection profile.
#include "link/ui/cconsetdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cproxyoptions.h"
#include "shared/frameutil.h"
#include "mfc/wnd/ddx.h"
#include "link/net/connguide.h"
#include "link/net/ezcurl.h"
#include "link/net/host.h"
#include "settings/cwini.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/path.h"
#include "winhttp/winhttp.h"

// Moves one connection profile between its stored text and the controls of a settings page. On
// load the stored text is parsed, its type picks the list entry, and applytype enables the fields
// that type needs. getsettings goes the other way: it runs validate, then reads only the fields of
// the selected type. OnDiscover fills the same controls from the system's proxy configuration and
// uses testproxyauth to decide whether credentials are wanted. The list's selection is the state
// these steps share, and the list has entries only once OnInitDialog has run.
static_assert(cconsetdlg::IDD == IDD_CONNPROFILE);

namespace {

constexpr const char* kconn = "Connections";

// The values double as list indices, so each must match the position of its name in ktypes:
// selections are compared with them directly.
enum : int { tnotdefined = 0, tdirect = 1, tauth = 2, tnonauth = 3, tscript = 4 };

// Null or an unknown name gives -1; "authenticated" gives 2, since case is ignored. The bound 5 is
// the length of ktypes and must change with it.
int typeindex(const char* type) {
    for (int i = 0; i < 5; ++i)
        if (type && strieq(type, cconsetdlg::ktypes[i])) return i;
    return -1;
}

// Blanks, tabs, CR and LF off both ends.
void trimall(char* text) { strtrimlr(text, text, " \t\r\n"); }

// UTF-16 of the platform's configuration into the client's code page.
void narrow(char* dst, int size, const WCHAR* text) {
    dst[0] = 0;
    if (!text) return;
    // A text too long for dst makes the conversion return 0, so dst ends up empty rather than cut.
    // The caller then sees no address instead of half of one.
    const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, dst, size, nullptr, nullptr);
    if (n <= 0) dst[0] = 0;
    dst[size - 1] = 0;
}

// Splits "host:port" into exactly two parts; false otherwise.
bool splitproxy(const char* text, std::string& host, std::string& port) {
    const char* colon = text ? std::strchr(text, ':') : nullptr;
    // A second colon is refused: "proxy:8080" splits into "proxy" and "8080", while
    // "http=a:80;https=b:80" returns false and leaves host and port as they were.
    if (!colon || std::strchr(colon + 1, ':')) return false;
    host.assign(text, static_cast<std::size_t>(colon - text));
    port.assign(colon + 1);
    return true;
}

int settingint(const char* key, int fallback) {
    cwini* item = winifind(kconn, key);
    if (!item) return fallback;
    char text[200] = "";
    item->totext(text, sizeof text, nullptr);
    // The fallback serves for a missing item and for an empty one. Text that is not a number goes
    // through atoi and gives 0, not the fallback.
    return text[0] ? std::atoi(text) : fallback;
}

}  // namespace

BEGIN_MESSAGE_MAP(cconsetdlg, CDialogEx)
    ON_CBN_SELCHANGE(cconsetdlg::ktypelist, &cconsetdlg::OnTypeChange)
    ON_BN_CLICKED(cconsetdlg::kscriptauth, &cconsetdlg::OnScriptAuth)
    ON_BN_CLICKED(cconsetdlg::kdiscover, &cconsetdlg::OnDiscover)
END_MESSAGE_MAP()

cconsetdlg::cconsetdlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {}

cconsetdlg::~cconsetdlg() = default;

void cconsetdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, ktypelist, types_);
}

BOOL cconsetdlg::OnInitDialog() {
    // The base call runs DoDataExchange, which binds types_ to the list box; adding the names
    // before it would have no window to work on.
    CDialogEx::OnInitDialog();
    for (const char* t : ktypes) types_.AddString(t);
    return TRUE;
}

// The base versions would call EndDialog and take the page away while its tab is still in use.
void cconsetdlg::OnOK() {}
void cconsetdlg::OnCancel() {}

void cconsetdlg::field(int id, char* buf, int size) const {
    // Emptied first, so callers can test the first character even when the page has no window yet.
    buf[0] = 0;
    if (GetSafeHwnd()) GetDlgItemText(id, buf, size);
}

void cconsetdlg::enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

void cconsetdlg::selecttype(int index) {
    if (index < 0 || index > 4) return;
    // SetCurSel sends no CBN_SELCHANGE, so OnTypeChange does not run and the fields have to be
    // switched here.
    types_.SetCurSel(index);
    applytype(ktypes[index]);
}

void cconsetdlg::gettype(char* buf, int size) const {
    buf[0] = 0;
    // Without a window or a selection the index is -1 and buf stays empty, which applytype then
    // ignores.
    const int sel = types_.GetSafeHwnd() ? types_.GetCurSel() : -1;
    if (sel >= 0 && sel < 5) strncpyz(buf, ktypes[sel], size);
}

int cconsetdlg::isdefined() const {
    const int sel = types_.GetSafeHwnd() ? types_.GetCurSel() : -1;
    // No selection (-1) counts as defined too, as does a list that has no window yet.
    return sel == tnotdefined ? 0 : 1;
}

int cconsetdlg::applytype(const char* type) {
    const int t = typeindex(type);
    if (t < 0) return 0;
    const bool proxy = t == tauth || t == tnonauth;
    const bool script = t == tscript;
    // For a script the check box decides about the credentials, so it must hold its final state
    // before this runs. With the box clear, only the script address and the box itself are
    // enabled.
    const bool creds = t == tauth || (script && IsDlgButtonChecked(kscriptauth) == BST_CHECKED);
    enable(kscript, script);
    enable(khost, proxy);
    enable(kport, proxy);
    enable(kuser, creds);
    enable(kpass, creds);
    enable(kscriptauth, script);
    return 0;
}

void cconsetdlg::OnTypeChange() {
    char type[kfield];
    gettype(type, sizeof type);
    applytype(type);
}

void cconsetdlg::OnScriptAuth() {
    const bool on = IsDlgButtonChecked(kscriptauth) == BST_CHECKED;
    enable(kuser, on);
    enable(kpass, on);
}

void cconsetdlg::readcredentials(char* user, int usize, char* pass, int psize, const char* profile) {
    // The name is tested before the buffers are cleared, so a refused name leaves them exactly as
    // the caller set them up.
    if (!profile || (!strieq(profile, "Profile1") && !strieq(profile, "Profile2"))) return;
    if (user && usize > 0) user[0] = 0;
    if (pass && psize > 0) pass[0] = 0;
    cproxyoptions(profile).getproxyinfo(user, usize, pass, psize, profile);
}

int cconsetdlg::loadprofile(const char* name) {
    // Stored before the lookup, so profile() returns this name even when -1 follows.
    strncpyz(profile_, name);
    cwini* item = winifind(kconn, profile_);
    if (!item) return -1;
    char text[kfield] = "";
    item->totext(text, sizeof text, nullptr);
    mx::link::connprofile p;
    mx::link::readprofile(&p, text);
    const int t = typeindex(p.type);
    // An unknown type gives -1, which clears the selection; applytype then leaves the fields as
    // they are.
    types_.SetCurSel(t);
    applytype(p.type);
    char port[40] = "";
    if (p.port) std::snprintf(port, sizeof port, "%ld", static_cast<long>(p.port));
    char user[cproxyoptions::ktext] = "", pass[cproxyoptions::ktext] = "";
    if (t == tauth || t == tnonauth) {
        SetDlgItemText(khost, p.ip);
        SetDlgItemText(kport, port);
    }
    if (t == tauth || (t == tscript && p.auth != 0)) {
        readcredentials(user, sizeof user, pass, sizeof pass, profile_);
        trimall(user);
        trimall(pass);
        SetDlgItemText(kuser, user);
        SetDlgItemText(kpass, pass);
        // This control is the only place the method is kept between load and getsettings, which
        // reads it back from here.
        SetDlgItemText(kmethod, p.proxyauthtype);
    }
    if (t == tscript) {
        SetDlgItemText(kscript, p.script);
        CheckDlgButton(kscriptauth, p.auth != 0 ? BST_CHECKED : BST_UNCHECKED);
        // applytype ran above while the check box still had its old state, so the user name and
        // password fields are set again from the new one.
        OnScriptAuth();
    }
    std::memset(pass, 0, sizeof pass);
    Invalidate();
    return 0;
}

int cconsetdlg::validate() {
    const int sel = types_.GetSafeHwnd() ? types_.GetCurSel() : -1;
    char host[kfield], port[kfield], script[kfield];
    field(khost, host, sizeof host);
    field(kport, port, sizeof port);
    field(kscript, script, sizeof script);
    if (sel == tauth || sel == tnonauth) {
        // Both fields empty gives "Proxy Information", only the host empty "IP Address", only the
        // port empty "Port Number". A missing user name or password is not reported, even for the
        // authenticated type.
        const char* missing = !host[0] && !port[0] ? "Proxy Information"
                              : !host[0]           ? "IP Address"
                              : !port[0]           ? "Port Number"
                                                   : nullptr;
        if (missing) {
            char text[200];
            std::snprintf(text, sizeof text, "Please Provide %s", missing);
            AfxMessageBox(text, MB_OK);
            return -1;
        }
    } else if (sel == tscript && !script[0]) {
        AfxMessageBox("Please Provide Configuration Script", MB_OK);
        return -1;
    }
    return 0;
}

int cconsetdlg::getsettings(char* buf, int size) {
    if (validate() != 0) return -1;
    // With no buffer the call is a pure check: validate has passed and 0 is returned.
    if (!buf || size <= 0) return 0;
    const int sel = types_.GetCurSel();
    char type[kfield] = "", host[kfield] = "", port[kfield] = "", script[kfield] = "";
    char method[kfield] = "", user[kfield] = "", pass[kfield] = "";
    gettype(type, sizeof type);
    // Choosing by type keeps text left over in disabled fields out of the profile; a
    // non-authenticated proxy gets empty -proxyauthtype, -uname and -upass values.
    if (sel == tauth || sel == tnonauth) {
        field(khost, host, sizeof host);
        field(kport, port, sizeof port);
        if (sel == tauth) {
            field(kmethod, method, sizeof method);
            field(kuser, user, sizeof user);
            field(kpass, pass, sizeof pass);
        }
        std::snprintf(
            buf, static_cast<std::size_t>(size),
            "-type{%s} -ip{%s} -port{%s} -script{} -auth{} -proxyauthtype{%s} -uname{%s} -upass{%s}", type,
            host, port, method, user, pass);
    } else if (sel == tscript) {
        field(kscript, script, sizeof script);
        const int auth = IsDlgButtonChecked(kscriptauth) == BST_CHECKED ? 1 : 0;
        if (auth) {
            field(kmethod, method, sizeof method);
            field(kuser, user, sizeof user);
            field(kpass, pass, sizeof pass);
        }
        std::snprintf(
            buf, static_cast<std::size_t>(size),
            "-type{%s} -ip{} -port{} -script{%s} -auth{%d} -proxyauthtype{%s} -uname{%s} -upass{%s}",
            ktypes[tscript], script, auth, method, user, pass);
    } else {
        // Reached for "Not Defined", "Direct" and an empty selection; the last writes an empty
        // type.
        std::snprintf(buf, static_cast<std::size_t>(size),
                      "-type{%s} -ip{} -port{} -script{} -auth{} -proxyauthtype{}", type);
    }
    std::memset(pass, 0, sizeof pass);
    return 0;
}

int cconsetdlg::discoverie(int* direct, char* script, char* proxy, int size) {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG cfg{};
    if (!WinHttpGetIEProxyConfigForCurrentUser(&cfg)) return -1;
    // A script wins over a proxy, and direct is reported only when both are absent. Only the
    // winner's output is written, so the caller must initialise all three.
    if (cfg.lpszAutoConfigUrl && cfg.lpszAutoConfigUrl[0]) {
        if (script && size > 0) narrow(script, size, cfg.lpszAutoConfigUrl);
    } else if (cfg.lpszProxy && cfg.lpszProxy[0]) {
        if (proxy && size > 0) narrow(proxy, size, cfg.lpszProxy);
    } else if (direct) {
        *direct = 1;
    }
    // The strings belong to the caller of WinHttpGetIEProxyConfigForCurrentUser and must be
    // released with GlobalFree, including the bypass list, which is not used here.
    for (LPWSTR text : {cfg.lpszAutoConfigUrl, cfg.lpszProxy, cfg.lpszProxyBypass})
        if (text) GlobalFree(reinterpret_cast<HGLOBAL>(text));
    return 0;
}

int cconsetdlg::testproxyauth(int* flag, const char* host, long port) {
    mx::link::host& h = mx::link::gethost();
    cezcurl ez;
    ez.init();
    if (glob.minrate > 0) ez.setminbytesdwnld(glob.minrate);
    ez.seterrbuf();
    ez.setconntimeout(settingint("Con_Timeout(secs)", 30));
    // The setting is in minutes and the transfer takes seconds: the default 5 becomes 300.
    ez.settimeout(settingint("Timeout(minutes)", 5) * 60L);
    char proxy[cezcurl::kProxy];
    std::snprintf(proxy, sizeof proxy, "%s:%ld", host ? host : "", port);
    ez.setproxy(proxy);
    char temp[1024] = "", sites[2][300] = {};
    h.tempdir(temp, sizeof temp);
    h.probesites(sites[0], sizeof sites[0], sites[1], sizeof sites[1]);
    char dest[1100], ca[1100];
    std::snprintf(dest, sizeof dest, "%s\\trial.html", temp);
    std::snprintf(ca, sizeof ca, "%s/cacert.crt", temp);
    const int verify = settingint("Verify_Peer", 0);
    bool known = false;
    // At most two sites with three asks each, six requests in all. Only a failure with status 200
    // is asked again; any other status except 407 moves on to the next site.
    for (int s = 0; s < 2 && !known; ++s) {
        for (int ask = 0; ask < kmaxretries && !known; ++ask) {
            char url[cezcurl::kUrl];
            std::snprintf(url, sizeof url, "https://%s/favicon.ico", sites[s]);
            // Each ask starts without the file a previous one may have left.
            win32::unlink(dest);
            ez.seturl(url);
            ez.setpeerverify(verify);
            if (win32::access(ca, F_OK) == 0) strncpyz(ez.capath, win32::hostpath(ca).c_str());
            const int rc = ez.performtofile(win32::hostpath(dest).c_str(), "binary");
            if (verify) {
                ez.logsslverify();
                if (glob.certlog) ez.logcertinfo();
            }
            if (rc == 0) {
                known = true;
                if (flag) *flag = 0;
                win32::unlink(dest);
            } else if (ez.hinfo.status == 407) {
                // 407 is HTTP's "Proxy Authentication Required", so the proxy itself has answered
                // the question and no further site is needed.
                known = true;
                if (flag) *flag = 1;
            } else if (ez.hinfo.status != 200) {
                break;  // the next site
            }
        }
    }
    win32::unlink(dest);
    ez.cleanup();
    return 0;
}

void cconsetdlg::OnDiscover() {
    int direct = 0;
    char script[2000] = "", proxy[2000] = "";
    if (discoverie(&direct, script, proxy, 2000) != 0) {
        AfxMessageBox("Unable To Discover IE Connection Settings", MB_OK);
        return;
    }
    std::string host, port;
    if (direct) {
        selecttype(tdirect);
    } else if (script[0]) {
        // selecttype is not used here because it would apply the type before the check box is set;
        // applytype follows once the probe has decided the box.
        types_.SetCurSel(tscript);
        SetDlgItemText(kscript, script);
        char named[200] = "";
        int flag = 0;
        if (getproxyforurl(named, sizeof named, script) == 0) {
            named[std::strcspn(named, ";")] = '\0';  // the first proxy of the script's list
            // flag stays 0 when the entry does not split or no site answers, so the box is then
            // left clear.
            if (splitproxy(named, host, port)) testproxyauth(&flag, host.c_str(), std::atol(port.c_str()));
        }
        CheckDlgButton(kscriptauth, flag ? BST_CHECKED : BST_UNCHECKED);
        applytype(ktypes[tscript]);
    } else if (proxy[0]) {
        int flag = 0;
        const bool two = splitproxy(proxy, host, port);
        if (two)
            testproxyauth(&flag, host.c_str(), std::atol(port.c_str()));
        else
            host.clear(), port.clear();
        // A proxy text that is not a single "host:port" is never probed: it ends as
        // non-authenticated with both fields empty, for the user to fill in.
        selecttype(flag ? tauth : tnonauth);
        SetDlgItemText(khost, host.c_str());
        SetDlgItemText(kport, port.c_str());
    } else {
        selecttype(tnotdefined);
    }
}
