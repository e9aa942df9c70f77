// The query state file "merovanix.sta" of the profile folder: records
// "@name|length|payload\n", looked up by name and merged with the open
// query dialogs' states when the main window closes.
//
// The merge keeps every record it can read (no cap on their number, names
// or payload sizes): a name too long to compare is copied verbatim and
// never matches, payloads are copied in pieces. The new file is written
// beside the old one under a temporary name and renamed over it, so a
// crash leaves either file whole.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "core/svc/svcquery.h"
#include "core/vu/cvu.h"
#include "link/net/webtask.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

constexpr char kstafile[] = "merovanix.sta";
constexpr unsigned char kpartsep = 0xDE;
constexpr int kstate = 20000;
constexpr long kmaxdigits = 18;

// Copies len bytes from the file at from into out, in pieces. false on a
// short read or a failed write.
bool copybytes(std::FILE* in, long from, long len, std::FILE* out) {
    if (std::fseek(in, from, SEEK_SET) != 0) return false;
    char piece[8192];
    while (len > 0) {
        const std::size_t want =
            static_cast<std::size_t>(len < static_cast<long>(sizeof piece) ? len : sizeof piece);
        const std::size_t got = std::fread(piece, 1, want, in);
        if (got != want || std::fwrite(piece, 1, got, out) != got) return false;
        len -= static_cast<long>(got);
    }
    return true;
}

// Reads the whole payload of rec (any length).
bool readpayload(std::FILE* f, const cstarec& rec, std::string& out) {
    out.clear();
    if (std::fseek(f, rec.offset, SEEK_SET) != 0) return false;
    try {
        out.resize(static_cast<std::size_t>(rec.length));
    } catch (...) {
        return false;
    }
    return std::fread(out.data(), 1, out.size(), f) == out.size();
}

bool samename(const cstarec& rec, const char* name) { return !rec.toolong && strieq(rec.name, name); }

// Moves past the payload and its line break; false when the file ends
// before them (a record cut short).
bool skippayload(std::FILE* f, const cstarec& rec, long filesize) {
    if (rec.offset + rec.length + 1 > filesize) return false;
    return std::fseek(f, rec.offset + rec.length + 1, SEEK_SET) == 0;
}

long filesizeof(std::FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long n = std::ftell(f);
    std::rewind(f);
    return n;
}

// The walk of the lookups: calls fn(rec, payload) for each record with the
// name (fn answers true to stop); false when none stopped it.
template <class F>
bool walk(cwinappex& app, const char* name, F fn) {
    char path[cwinappex::kpath + 32];
    app.stapath(path, static_cast<int>(sizeof path));
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return false;
    const long size = filesizeof(f);
    bool stopped = false;
    cstarec rec;
    std::string payload;
    while (!stopped && app.readstarec(&rec, f) == 0) {
        if (rec.marker == '@' && samename(rec, name)) {
            if (!readpayload(f, rec, payload)) break;
            stopped = fn(payload);
        }
        if (!stopped && !skippayload(f, rec, size)) break;
    }
    std::fclose(f);
    return stopped;
}

bool contains(const std::string& payload, const char* text) {
    return !text || !*text || payload.find(text) != std::string::npos;
}

// Opens (creating with owner read and write) for reading.
std::FILE* openrw(const char* path) {
    const int fd = win32::open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "r+b");
    if (!f) ::close(fd);
    return f;
}

std::FILE* opennew(const char* path) {
    const int fd = win32::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
}

}  // namespace

void cwinappex::stapath(char* out, int size) const {
    std::snprintf(out, static_cast<std::size_t>(size), "%s/%s", glob.profiledir, kstafile);
}

int cwinappex::readstarec(cstarec* rec, std::FILE* f) {
    if (!rec || !f) return -1;
    *rec = cstarec{};
    int c = std::fgetc(f);
    if (c == EOF) return -1;
    rec->marker = static_cast<char>(c);
    rec->nameat = std::ftell(f);
    long n = 0;
    while ((c = std::fgetc(f)) != EOF && c != '|') {
        if (n < cstarec::kname - 1) rec->name[n] = static_cast<char>(c);
        ++n;
    }
    if (c == EOF) return -1;
    rec->namelen = n;
    rec->toolong = n > cstarec::kname - 1;
    long digits = 0;
    long value = 0;
    while ((c = std::fgetc(f)) != EOF && c != '|') {
        // Not a length: the header is not one and the reading ends.
        if (c < '0' || c > '9' || ++digits > kmaxdigits) return -1;
        value = value * 10 + (c - '0');
    }
    if (c == EOF || digits == 0) return -1;
    rec->length = value;
    rec->offset = std::ftell(f);
    return 0;
}

int cwinappex::findsta(const char* name, char* buf, int size, const char* contained) {
    if (buf && size > 0) buf[0] = 0;
    if (!name) return -1;
    const bool found = walk(*this, name, [&](const std::string& payload) {
        if (!contains(payload, contained)) return false;
        if (buf && size > 0) {
            const std::size_t n = payload.size() < static_cast<std::size_t>(size - 1)
                                      ? payload.size()
                                      : static_cast<std::size_t>(size - 1);
            std::memcpy(buf, payload.data(), n);
            buf[n] = 0;
        }
        return true;
    });
    return found ? 0 : -1;
}

int cwinappex::loadsta(char* buf, int size, const char* name, const char* contained, const char* part) {
    if (buf && size > 0) buf[0] = 0;
    if (!name || !part) return -1;
    int rc = -1;
    walk(*this, name, [&](const std::string& payload) {
        if (!contains(payload, contained)) return false;
        // The first such record decides: exactly two parts or nothing.
        const std::size_t sep = payload.find(static_cast<char>(kpartsep));
        if (sep == std::string::npos ||
            payload.find(static_cast<char>(kpartsep), sep + 1) != std::string::npos)
            return true;
        std::string piece;
        if (streq(part, "state"))
            piece = payload.substr(0, sep);
        else if (streq(part, "history"))
            piece = payload.substr(sep + 1);
        else
            return true;
        if (buf && size > 0) strncpyz(buf, piece.c_str(), size);
        rc = 0;
        return true;
    });
    return rc;
}

int cwinappex::savesta() {
    if (settingsloaded != 1) return 0;
    char path[kpath + 32];
    stapath(path, static_cast<int>(sizeof path));
    std::FILE* old = openrw(path);
    if (!old) return -1;
    ::dlog("loading sta file");
    std::vector<cstarec> heads;
    const long size = filesizeof(old);
    cstarec rec;
    while (readstarec(&rec, old) == 0) {
        if (!skippayload(old, rec, size)) break;  // cut short: the ones before are kept
        try {
            heads.push_back(rec);
        } catch (...) {
            break;
        }
    }
    char tmp[kpath + 48];
    std::snprintf(tmp, sizeof tmp, "%s.new", path);
    std::FILE* out = opennew(tmp);
    if (!out) {
        std::fclose(old);
        return -1;
    }
    bool ok = true;
    // The open query dialogs' records first, in list order.
    cvu::cudlr units(cvu::kquerylist);
    static char state[kstate + 1];
    for (std::intptr_t it = units.first(); !units.isnone(it); it = units.rightof(it)) {
        cvu::cv* unit = cvu::tocv(it);
        CWnd* w = nullptr;
        if (unit->getcwnd(&w) != 0 || !w || !w->m_hWnd) continue;
        char name[kname + 1] = {};
        state[0] = 0;
        if (svc::query().getstate(unit, name, kname + 1, state, kstate + 1) != 0) continue;
        for (cstarec& h : heads)
            if (samename(h, name)) h.offset = -1;
        ok = ok && std::fprintf(out, "@%s|%zu|%s\n", name, std::strlen(state), state) > 0;
    }
    // Then every old record that was not replaced, as it stood.
    for (const cstarec& h : heads) {
        if (h.offset < 0) continue;
        ok = ok && std::fputc('@', out) != EOF && copybytes(old, h.nameat, h.namelen, out) &&
             std::fprintf(out, "|%ld|", h.length) > 0 && copybytes(old, h.offset, h.length, out) &&
             std::fputc('\n', out) != EOF;
    }
    std::fclose(old);
    ok = std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0 && ok;
    ok = std::fclose(out) == 0 && ok;
    if (!ok || !MoveFileExA(tmp, path, MOVEFILE_REPLACE_EXISTING)) {
        win32::unlink(tmp);
        return -1;
    }

    cwebtask* web = glob.webtask();
    if (web && web->user().getuid()[0]) {
        int rc = 0;
        struct ::stat st {};
        if (win32::stat(path, &st) == 0 && st.st_size > 0) {
            char srvname[kname];
            std::snprintf(srvname, sizeof srvname, "profile/%s", kstafile);
            rc = web->uploadfile(path, "profile", srvname);
        }
        if (rc == 0) {
            ::dlog("DELETING LOCAL STA FILE...");
            win32::unlink(path);
            ::dlog("DELETED LOCAL STA FILE...");
        }
    }
    return 0;
}
