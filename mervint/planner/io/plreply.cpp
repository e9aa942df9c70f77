// The validation reply reader.
#include "planner/io/plreply.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "planner/io/plcmds.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace plio {
namespace {

bool eqci(const char* s, long n, const char* word) noexcept {
    const long wl = static_cast<long>(std::strlen(word));
    if (n != wl) return false;
    for (long i = 0; i < n; ++i)
        if (tu::tolower(static_cast<unsigned char>(s[i])) != tu::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// The value of a key=value line: blanks and tabs off both ends, cut to
// keep-1 characters.
void takevalue(std::string& dst, const char* v, long n, long keep) {
    while (n > 0 && tu::isblank(v[0])) ++v, --n;
    while (n > 0 && tu::isblank(v[n - 1])) --n;
    if (n > keep - 1) n = keep - 1;
    dst.assign(v, static_cast<std::size_t>(n));
}

void endrecord(const plrecord& r, recordsink each, void* ctx, int& rejected) {
    const char* st = r.status.c_str();
    const long sl = static_cast<long>(r.status.size());
    if (eqci(st, sl, "NOTOK")) {
        if (r.command.empty() || r.errormsg.empty()) return;
        rejected = 1;
        if (each) each(ctx, plverdict::rejected, r);
    } else if (eqci(st, sl, "OK")) {
        if (each) each(ctx, plverdict::accepted, r);
    }
}

}  // namespace

int readreplytext(const char* data, long len, recordsink each, void* ctx) noexcept {
    try {
        int rejected = 0;
        plrecord r;
        long at = 0;
        while (data && at < len) {
            const void* nlp = std::memchr(data + at, '\n', static_cast<std::size_t>(len - at));
            const long end = nlp ? static_cast<const char*>(nlp) - data : len;
            const char* line = data + at;
            long n = end - at;
            at = end + 1;
            if (n > 0 && line[n - 1] == '\r') --n;
            if (eqci(line, n, "EOCU")) {
                endrecord(r, each, ctx, rejected);
                r = plrecord{};
                continue;
            }
            if (n == 0 || eqci(line, n, "SOCU")) continue;
            const void* eqp = std::memchr(line, '=', static_cast<std::size_t>(n));
            if (!eqp) continue;
            const long kl = static_cast<const char*>(eqp) - line;
            const char* v = line + kl + 1;
            const long vl = n - kl - 1;
            if (eqci(line, kl, "command"))
                takevalue(r.command, v, vl, kMaxCmd);
            else if (eqci(line, kl, "status"))
                takevalue(r.status, v, vl, kMaxStatus);
            else if (eqci(line, kl, "errormsg"))
                takevalue(r.errormsg, v, vl, kMaxCmd);
        }
        return rejected;
    } catch (...) {
        return -2;
    }
}

int readreply(const char* path, recordsink each, void* ctx) noexcept {
    if (!path || !*path) return -1;
    std::FILE* f = win32::fopen(path, "rb");
    if (!f) return -1;
    try {
        std::vector<char> data;
        char buf[8192];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed) return -2;
        return readreplytext(data.data(), static_cast<long>(data.size()), each, ctx);
    } catch (...) {
        std::fclose(f);
        return -2;
    }
}

}  // namespace plio
