// The validation reply reader.
#include "planner/io/plreply.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "planner/io/plcmds.h"
#include "queue/cmdform.h"
#include "win32/files.h"

namespace plio {
namespace {

// The value of a key=value line: blanks and tabs off both ends, cut to
// keep-1 characters.
void takevalue(std::string& dst, std::string_view v, long keep) {
    v = cmdq::trimset(v, " \t");
    dst.assign(v.substr(0, static_cast<std::size_t>(keep - 1)));
}

void endrecord(const plrecord& r, recordsink each, void* ctx, int& rejected) {
    if (cmdq::sameword(r.status, "NOTOK", true)) {
        // A rejection without its command or message is dropped before the flag is set, so it
        // changes neither the return value nor what the sink gets.
        if (r.command.empty() || r.errormsg.empty()) return;
        // Set even without a sink, so a caller that passes null still learns that something was
        // rejected.
        rejected = 1;
        if (each) each(ctx, plverdict::rejected, r);
    } else if (cmdq::sameword(r.status, "OK", true)) {
        // An acceptance is handed on even with an empty command, and it never takes back an
        // earlier rejection.
        if (each) each(ctx, plverdict::accepted, r);
    }
}

}  // namespace

int readreplytext(const char* data, long len, recordsink each, void* ctx) noexcept {
    int rejected = 0;
    plrecord r;
    const std::string_view text =
        data && len > 0 ? std::string_view(data, static_cast<std::size_t>(len)) : "";
    const int n = cmdq::eachform(text, cmdq::kreplyform, [&](const cmdq::formrecord& rec) {
        // Lines after the last "EOCU" are no record.
        if (rec.end != cmdq::ended::eocu) return;
        // r outlives the single record, so it is emptied first; otherwise a key missing here would
        // keep the value of the record before.
        r = plrecord{};
        for (const cmdq::formline& l : rec.lines) {
            // The last line of a key counts.
            if (cmdq::sameword(l.key, "command", true))
                takevalue(r.command, l.value, kMaxCmd);
            else if (cmdq::sameword(l.key, "status", true))
                takevalue(r.status, l.value, kMaxStatus);
            else if (cmdq::sameword(l.key, "errormsg", true))
                takevalue(r.errormsg, l.value, kMaxCmd);
        }
        endrecord(r, each, ctx, rejected);
    });
    // A failure outranks the flag: -2 comes back even when rejections were already handed on.
    return n < 0 ? -2 : rejected;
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
        // Asked before the close, as the stream cannot be queried afterwards.
        const bool failed = std::ferror(f) != 0;
        std::fclose(f);
        if (failed) return -2;
        // The file is already closed when the first record goes out. readreplytext is noexcept, so
        // the catch below is reached only while f is still open and never closes it twice.
        return readreplytext(data.data(), static_cast<long>(data.size()), each, ctx);
    } catch (...) {
        std::fclose(f);
        return -2;
    }
}

}  // namespace plio
