// Counting new outputs and queued commands in the queue files.
#include "core/ncount.h"

#include <string>
#include <string_view>

#include "queue/cmdform.h"
#include "streams/fdio.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace notify {

namespace {

constexpr std::size_t kvalue = 200;  // 199 characters

// A record's value cut to 199 characters and trimmed of blanks and tabs.
std::string_view trimmedvalue(std::string_view v) noexcept {
    return cmdq::trimset(v.substr(0, kvalue - 1), " \t");
}

// The value of the record's first line of key (any case, cut to 199
// characters), trimmed; "" when the record has none.
std::string_view firstvalue(const cmdq::formrecord& rec, const char* key) noexcept {
    for (const cmdq::formline& l : rec.lines)
        if (cmdq::sameword(l.key.substr(0, kvalue - 1), key, true)) return trimmedvalue(l.value);
    return {};
}

// Each record of the file its "EOCU" closed, in turn: fn(record). A file that is
// missing or cannot be read has none.
template <typename Fn>
void eachrecord(const char* path, Fn fn) {
    if (!path) path = "";
    if (!fexist(path)) {
        dlog("FILE %s does not exists", path);
        return;
    }
    std::string text;
    if (cmdq::readcmdfile(path, text) != 0) {
        dlog("File %s cannot be open", path);
        return;
    }
    cmdq::eachform(text, cmdq::kcountform, [&](const cmdq::formrecord& rec) {
        if (rec.end == cmdq::ended::eocu) fn(rec);
    });
}

}  // namespace

int getoutdata(char* value, int size, const char* text, const char* option) {
    if (!value || size <= 0 || !text || !option) return -1;
    cparse p;
    p.set(text);
    while (p.skip(" \t"), p.more()) {
        if (p.key(option)) {
            p.field(value, size);
            return 0;
        }
        p.step();
    }
    return -1;
}

int countnewoutputs(const char* path) {
    int count = 0;
    eachrecord(path, [&](const cmdq::formrecord& rec) {
        const std::string status(firstvalue(rec, "status"));
        const int iserror = firstvalue(rec, "errormsg").empty() ? 0 : 1;
        dlog("iserror %d status %s", iserror, status.c_str());
        if (iserror || !strieq(status.c_str(), "OK")) return;
        for (const cmdq::formline& l : rec.lines) {
            if (!cmdq::sameword(l.key.substr(0, kvalue - 1), "cmdwork", true)) continue;
            const std::string work(trimmedvalue(l.value));
            if (work.empty()) continue;
            char out[kvalue] = "";
            getoutdata(out, sizeof out, work.c_str(), "-outdata");
            if (out[0]) {
                ++count;
                return;
            }
        }
    });
    return count;
}

int countqueued(int* processing, const char* path) {
    int count = 0;
    eachrecord(path, [&](const cmdq::formrecord& rec) {
        const std::string_view status = firstvalue(rec, "status");
        if (cmdq::sameword(status, "IN_QUEUE", true))
            ++count;
        else if (cmdq::sameword(status, "PROCESSING", true) && processing)
            *processing = 1;
    });
    return count;
}

}  // namespace notify
