// The stock chart builder: construction, the option walk, the date range,
// the template fetch and the company codes text.
#include "chartdb/cchfdb.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "chartdb/chfwords.h"
#include "core/cglob.h"
#include "link/net/host.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "chtfile/ctchtfile.h"
#include "textutil/cursor.h"
#include "textutil/dates.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"

namespace {

// The server link's own calls.
struct linktransfer final : cchfdb::transfer {
    int dfileusingmd5(char* file, int fsize, const char* folder, const char* spec, int showerr) override {
        mx::link::md5entry entry;
        int flag = 0;
        const int rc = getclientwebtask().dfileusingmd5(&entry, folder, spec, &flag, showerr);
        if (file && fsize > 0) strncpyz(file, entry.file, fsize);
        return rc;
    }
    int downlfileas(const char* target, const char* type, const char* srvname) override {
        return getclientwebtask().downlfileas(target, type, srvname, "", nullptr);
    }
    int ufiletodfile(const char* target, const char* path, const char* type) override {
        return getclientwebtask().ufiletodfile(target, path, type, "");
    }
    int strip(const char* zip, const char* pattern, const char* dest, int test, int list) override {
        return getclientwebtask().strip(zip, pattern, dest, test, list);
    }
    const char* getzipfilelist() override { return getclientwebtask().getzipfilelist(); }
};

linktransfer g_link;
cchfdb::transfer* g_transfer = nullptr;

// A path in the form compared: "/" for "\\", no doubled separators.
void normalise(char* dst, int size, const char* src) noexcept {
    int n = 0;
    for (const char* s = src ? src : ""; *s && n < size - 1; ++s) {
        const char c = *s == '\\' ? '/' : *s;
        if (c == '/' && n > 0 && dst[n - 1] == '/') continue;
        dst[n++] = c;
    }
    while (n > 1 && dst[n - 1] == '/') --n;
    dst[n < 0 ? 0 : n] = 0;
}

// 1 when the path lies inside folder: the folder and a separator as its
// prefix and no ".." component anywhere.
int inside(const char* path, const char* folder) noexcept {
    char p[cchfdb::kText], f[cchfdb::kText];
    normalise(p, sizeof p, path);
    normalise(f, sizeof f, folder);
    if (!f[0] || std::strlen(path) >= sizeof p) return 0;
    for (std::string_view rest = p;;) {
        const std::size_t at = rest.find('/');
        if (rest.substr(0, at) == "..") return 0;
        if (at == std::string_view::npos) break;
        rest.remove_prefix(at + 1);
    }
    const std::size_t n = std::strlen(f);
    return std::strncmp(p, f, n) == 0 && p[n] == '/' && p[n + 1] ? 1 : 0;
}

bool exists(const char* path) noexcept { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// 1 when every character of text is in set.
bool onlyof(std::string_view text, const char* set) noexcept {
    for (char c : text)
        if (!std::strchr(set, c) || !c) return false;
    return true;
}

}  // namespace

cchfdb::transfer& chfdblink() noexcept { return g_transfer ? *g_transfer : g_link; }

void cchfdb::settransfer(transfer* t) noexcept { g_transfer = t; }

cchfdb::cchfdb(CTCHTChart* control) noexcept : control_(control), tmpl_(new (std::nothrow) ctchtfile()) {}

cchfdb::~cchfdb() { delete tmpl_; }

// ---- options -------------------------------------------------------------------------------------

int cchfdb::setopts(const char* text) noexcept {
    if (!text || !tmpl_) return -1;
    auto days = std::unique_ptr<char[]>(new (std::nothrow) char[kDays]);
    if (!days) return -1;
    char cname[kName] = {}, uname[kName] = {}, value[kText];
    int status = 0;
    bool hasdays = false;
    cparse p;
    p.set(text);
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-tfile", path_)) {
        } else if (p.keyfield("-ctfile", cname)) {
        } else if (p.keyfield("-utfile", uname)) {
        } else if (p.keyfield("-cocode", value)) {
            readcodes(value, &status);
        } else if (p.key("-ndays")) {
            days[0] = 0;
            p.field(days.get(), kDays);
            hasdays = true;
        } else if (p.key("-shexdt")) {
            shexdt_ = p.getint();
        } else if (p.key("-showevent")) {
            event_ = p.getint();
        } else if (p.key("-islive")) {
            islive_ = p.getint();
        } else if (p.keyfield("-funclist", value)) {
            readstudies(value);
        } else {
            p.step();
        }
    }
    if (hasdays) readrange(days.get());
    // The maker's fetch decides, with codes or without (index codes of the
    // studies may still be accepted); otherwise a run without codes ends
    // here, before anything is fetched.
    if (cname[0])
        status = fetchtemplate(cname, uname, path_);
    else if (status == 0)
        status = fetchtemplate(cname, uname, path_);
    if (status == 0 && path_[0])
        tmpl_->load(path_, maker_);
    else
        status = -1;
    writecodes(status);
    return status;
}

void cchfdb::readcodes(const char* value, int* status) noexcept {
    if (!value[0]) {
        *status = -1;
        return;
    }
    std::string_view words[kWords];
    const int n = chfdb::split(value, '|', words, kWords, false);
    if (n == 0) {
        *status = -1;
        return;
    }
    ncodes_ = 0;
    for (int i = 0; i < n && i < kWords && ncodes_ < kCodes; ++i)
        codes_[ncodes_++] = chfdb::leadint(words[i]);
}

void cchfdb::readstudies(const char* value) noexcept {
    if (!value[0]) return;
    std::string_view words[20];
    const int n = chfdb::split(value, '@', words, 20, true);
    nstudies_ = 0;
    for (int i = 0; i < n && i < 20 && nstudies_ < kStudies; ++i)
        chfdb::copy(studies_[nstudies_++], words[i]);
}

void cchfdb::readrange(const char* value) noexcept {
    range_[0] = 0;
    const std::string_view v = value;
    if (v.empty()) return;
    if (onlyof(v, "0123456789")) {
        ndays_ = chfdb::leadint(v);
        if (ndays_ <= 0) return;
        // The base date is the day of the database's last update; without
        // a stamp (no queue read since the client started) it is today, so
        // the range stays a valid one.
        const char* stamp = glob.dbtimestamp;
        const char* bar = std::strchr(stamp, '_');
        int base = bar ? chfdb::leadint(std::string_view(stamp, static_cast<std::size_t>(bar - stamp))) : 0;
        if (!ymdvalid(base)) base = ymdtoday();
        chfdb::append(range_, sizeof range_, "%d - ", ymdadd(base, 0, 0, -ndays_));
        chfdb::append(range_, sizeof range_, "%d", ymdtoday());
        return;
    }
    // A range given as it stands; one that does not fit is no range (a cut
    // one would mean other dates).
    if ((onlyof(v, "0123456789 -/.") || onlyof(v, "0123456789 L")) && v.size() < sizeof range_)
        chfdb::copy(range_, v);
}

// ---- template --------------------------------------------------------------------------------------

int cchfdb::fetchtemplate(const char* cname, const char* uname, const char* tpath) noexcept {
    char spec[kName + 32];
    if (cname[0]) {
        maker_ = 1;
        // The name becomes a local file name: a plain name only.
        if (!mx::link::plainname(cname)) {
            path_[0] = 0;
            return -1;
        }
        if (std::snprintf(path_, sizeof path_, "%s\\%s.cht", glob.zantchtdir, cname) >= kText) {
            path_[0] = 0;
            return -1;
        }
        std::snprintf(spec, sizeof spec, "revezov~%s.cht", cname);
        return chfdblink().dfileusingmd5(nullptr, 0, glob.zantchtdir, spec, 1);
    }
    if (uname[0]) {
        maker_ = 0;
        if (!mx::link::plainname(uname) ||
            std::snprintf(path_, sizeof path_, "%s\\%s.cht", glob.userchtdir, uname) >= kText) {
            path_[0] = 0;
            return -1;
        }
        std::snprintf(spec, sizeof spec, "usercht/%s.cht", uname);
        // A failed download goes on with an earlier copy; without one there
        // is no template to ask data for.
        if (chfdblink().downlfileas(path_, "usercht", spec) != 0 && !exists(path_)) {
            dlog("cchfdb: user template [%s] not found", uname);
            return -1;
        }
        return 0;
    }
    if (!tpath[0]) return -1;
    if (inside(tpath, glob.zantchtdir))
        maker_ = 1;
    else if (inside(tpath, glob.userchtdir))
        maker_ = 0;
    else
        return -1;
    return 0;
}

void cchfdb::writecodes(int status) noexcept {
    cocodes_[0] = 0;
    if (status == 0 && tmpl_->getncos() == 0 && ncodes_ >= 2) {
        chfdb::append(cocodes_, sizeof cocodes_, "%d", static_cast<int>(codes_[0]));
        return;
    }
    for (int i = 0; i < ncodes_; ++i)
        chfdb::append(cocodes_, sizeof cocodes_, i + 1 < ncodes_ ? "%d|" : "%d", static_cast<int>(codes_[i]));
}
