// clienthost: the client's inputs of the server link.
#include "link/ui/clienthost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/capndlg.h"
#include "core/cglob.h"
#include "core/cproxyoptions.h"
#include "frame/clpd.h"
#include "shared/frameutil.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "settings/cwini.h"
#include "settings/deploy.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/ctimers.h"
#include "win32/files.h"
#include "win32/path.h"
#include "win32/ui.h"

namespace {

// Answers the link layer's questions about settings, folders, credentials and servers from the
// client's own state, mostly by forwarding to glob, the settings items and the credential store.
// Missing numeric settings are passed on as -1 rather than replaced by a default. Transfers report
// through a wrapper that fits 64-bit positions into the progress window's int range. The accessors
// at the end create the shared host, session record and protocol object on first use, the protocol
// object being built on the session record.
constexpr const char* kconn = "Connections";

// The setting's text form into buf; false when there is no such item.
bool settingtext(char* buf, int size, const char* key) {
    // A missing item returns false with buf untouched, while an item with empty text returns true
    // and "". Callers rely on the difference.
    cwini* item = winifind(kconn, key);
    if (!item) return false;
    buf[0] = 0;
    item->totext(buf, size, nullptr);
    return true;
}

int settingint(const char* key) {
    char text[200];
    // Missing and empty both become -1, so a real 0, such as Verify_Peer switched off, stays
    // distinct from "not set".
    if (!settingtext(text, sizeof text, key) || !text[0]) return -1;
    return std::atoi(text);
}

// The progress window of a transfer: clpd under the link's interface. The
// bar counts in int: 64-bit positions are scaled down by a power of two
// fixed when the range is set.
class clpdprogress final : public mx::link::progress {
public:
    int create() override { return wnd_.create(); }
    int exists() override { return wnd_.GetSafeHwnd() ? 1 : 0; }
    void setmsg(const char* text, int type) override { wnd_.setmsg(text, type); }
    void hideitem(int id) override {
        // The window may not exist yet or may already be destroyed, so its handle is tested before
        // the item is looked up.
        if (CWnd* item = wnd_.GetSafeHwnd() ? wnd_.GetDlgItem(id) : nullptr) item->ShowWindow(SW_HIDE);
    }
    void showanim(int show) override { wnd_.showanim(show); }
    void show() override {
        if (wnd_.GetSafeHwnd()) wnd_.ShowWindow(SW_SHOW);
    }
    void startanim(int type) override { wnd_.startanim(type); }
    void lockparent(int lock) override {
        CWnd* parent = wnd_.GetSafeHwnd() ? wnd_.GetParent() : nullptr;
        // Redrawing stays off in the parent until a second call with lock 0, so the calls have to
        // come in pairs.
        if (parent) parent->SetRedraw(lock ? FALSE : TRUE);
    }
    void setrange(std::int64_t lower, std::int64_t upper, int type, std::int64_t pos) override {
        // Finds the smallest shift at which both ends fit an int. For an upper end of
        // 5,000,000,000 one shift leaves 2,500,000,000, still above 2,147,483,647; two leave
        // 1,250,000,000, so shift_ becomes 2. setpos, setstep and stepit use the same shift, so
        // setrange has to come before them.
        shift_ = 0;
        while ((upper >> shift_) > 0x7fffffff || (-lower >> shift_) > 0x7fffffff) ++shift_;
        wnd_.setrange(scale(lower), scale(upper), type, scale(pos));
    }
    void setpos(std::int64_t pos, int type) override { wnd_.setpos(scale(pos), type); }
    void setstep(std::int64_t step, int type) override { wnd_.setstep(scale(step), type); }
    // A delta of 0 is handed on as 0; others are scaled like positions, so at shift 2 a delta of
    // 65,536 arrives as 16,384.
    void stepit(int type, std::int64_t delta) override { wnd_.stepit(type, delta ? scale(delta) : 0); }
    int stopstate() override { return wnd_.stop; }
    void destroy() override {
        if (wnd_.GetSafeHwnd()) wnd_.DestroyWindow();
    }

private:
    int scale(std::int64_t v) const { return static_cast<int>(v >> shift_); }
    clpd wnd_;
    int shift_ = 0;
};

}  // namespace

int clienthost::tempdir(char* buf, int size) {
    if (!glob.tmpdir[0]) return basichost::tempdir(buf, size);
    strncpyz(buf, glob.tmpdir, size);
    return 0;
}

mx::link::connsettings clienthost::settings() {
    mx::link::connsettings cs;
    cs.conntimeout = settingint("Con_Timeout(secs)");
    const int minutes = settingint("Timeout(minutes)");
    // Minutes become seconds, 5 giving 300, but -1 must pass unchanged: multiplied it would be -60
    // and no longer read as "not set".
    cs.timeout = minutes < 0 ? -1 : minutes * 60;
    cs.verifypeer = settingint("Verify_Peer");
    cs.minrate = glob.minrate > 0 ? glob.minrate : 0;
    cs.logcerts = glob.certlog;
    return cs;
}

int clienthost::storedprofile(const char* name, char* buf, int size) {
    char text[cwini::ktext];
    // On -1 buf is not written. A profile whose setting is empty still counts as found and gives 0
    // with "".
    if (!name || !settingtext(text, sizeof text, name)) return -1;
    strncpyz(buf, text, size);
    return 0;
}

void clienthost::updateprofile(const char* name, const char* stored) {
    // A name without an existing item is skipped; a null text is stored as "".
    if (name && winifind(kconn, name)) winisettext(kconn, name, stored ? stored : "");
}

void clienthost::proxylogin(const char* profile, char* user, int usize, char* password, int psize) {
    if (!profile || !*profile) return;
    // Takes the name of any profile, unlike the settings page's readcredentials, which accepts
    // just two. With a null or empty name the buffers stay as they are.
    cproxyoptions(profile).getproxyinfo(user, usize, password, psize, profile);
    // A password typed into the profile text itself (kept apart by the
    // settings) serves when the credential store has none.
    if (password && psize > 0 && !password[0]) getprofilepass(profile, password, psize);
}

int clienthost::proxyforurl(char* buf, int size, const char* script) {
    return getproxyforurl(buf, size, script);
}

// The leading :: reaches the shared function; without it the member would call itself.
int clienthost::pemfile(const char* path) noexcept { return ::pemfile(path); }

int clienthost::ensurecafile(const char* path) { return writecabundle(path, glob.deploy.cafile); }

void clienthost::probesites(char* primary, int psize, char* fallback, int fsize) {
    strncpyz(primary, glob.deploy.probes[0], psize);
    strncpyz(fallback, glob.deploy.probes[1], fsize);
}

std::unique_ptr<mx::link::progress> clienthost::makeprogress() { return std::make_unique<clpdprogress>(); }

bool clienthost::maymessage() { return win32::has_main_window(); }

int clienthost::loginpoint(char* product, int psize, char* address, int asize) {
    // The row the command line's /r chose, whatever the current route.
    const int keep = glob.apn;
    // An envno outside 0 to kentries-1 falls back to row 0, so -1 selects the first row. glob.apn
    // is changed only for the one call and put back whatever rc is, since it holds the current
    // route for everyone else.
    glob.apn = glob.envno >= 0 && glob.envno < capndlg::kentries ? glob.envno : 0;
    const int rc = capndlg().getcurprdinfo(product, psize, address, asize);
    glob.apn = keep;
    return rc;
}

int clienthost::curpoint(char* product, int psize, char* address, int asize) {
    return capndlg().getcurprdinfo(product, psize, address, asize);
}

void clienthost::articleserver(char* buf, int size) {
    const char* path = nullptr;
    const char* base = glob.deploy.articleserver;
    // Only the path is wanted, so the other outputs are null. An address that does not parse gives
    // an empty result.
    if (settings::parseaddress(base, nullptr, 0, nullptr, 0, nullptr, &path) != 0) {
        strncpyz(buf, "", size);
        return;
    }
    // An address without a path gets the server's script path.
    char url[settings::cdeploy::kurl + 40];
    if (!path || !*path || std::strcmp(path, "/") == 0) {
        int n = static_cast<int>(std::strlen(base));
        // One trailing slash is dropped before the script path is appended, so an address ending
        // in "/" and one without it give the same URL. An address with a real path is taken as it
        // stands.
        if (n > 0 && base[n - 1] == '/') --n;
        std::snprintf(url, sizeof url, "%.*s%s", n, base, settings::cdeploy::kworkerpath);
    } else {
        strncpyz(url, base);
    }
    strncpyz(buf, url, size);
}

int clienthost::checkfile(const char* line, mx::link::md5entry* entry) {
    cglob::cmd5entry e{};
    const int rc = glob.checkfile(line, &e);
    if (entry) {
        // The entry is filled whatever rc is, from an e that starts zeroed. Leading slashes of the
        // word are left out, so "//x" is handed on as "x".
        const char* word = e.word;
        while (*word == '/') ++word;
        strncpyz(entry->type, word);
        strncpyz(entry->file, e.file);
        strncpyz(entry->csum, e.csum);
        entry->size = e.size;
        entry->mtime = e.mtime;
    }
    return rc;
}

char* clienthost::mapmd5entry(char* dst, int size, const char* list) {
    return glob.mapmd5entry(dst, size, list);
}

clienthost& getclienthost() noexcept {
    static clienthost h;
    return h;
}

cuser& getclientuser() noexcept {
    static cuser u;
    // Tested on each call, and a record already present in glob is not replaced.
    if (!glob.user()) glob.install(&u);
    return u;
}

cwebtask& getclientwebtask() noexcept {
    // getclientuser runs before w is built, so the record exists first and, as statics are
    // destroyed in reverse order, outlives the protocol object that was given it.
    static cwebtask w(getclientuser(), getdownloader());
    if (!glob.webtask()) glob.install(&w);
    return w;
}
