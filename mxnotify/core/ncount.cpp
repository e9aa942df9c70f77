// Counting new outputs and queued commands in the queue files.
#include "core/ncount.h"

#include "rcs/sectfile.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace notify {

namespace {

constexpr int kvalue = 200;  // 199 characters

// The value of a record's line, trimmed of blanks and tabs; "" when the
// record has none. Answers the position after the line, or -2.
int trimmedvalue(csectfile& f, char (&dst)[kvalue], const char* key, int start) {
    dst[0] = 0;
    const int at = f.getvalue(dst, kvalue, key, nullptr, start);
    if (at < 0) dst[0] = 0;
    strtrimlr(dst, dst, " \t");
    return at;
}

// Each record of the file in turn: fn(file).
template <typename Fn>
void eachrecord(const char* path, Fn fn) {
    csectfile f(path, "SOCU", "EOCU", -1, -1);
    if (f.open() != 0) return;
    for (int rc = f.first(); rc == 0; rc = f.next()) fn(f);
    f.close();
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
    eachrecord(path, [&](csectfile& f) {
        char status[kvalue], error[kvalue];
        trimmedvalue(f, status, "status", 0);
        trimmedvalue(f, error, "errormsg", 0);
        const int iserror = error[0] ? 1 : 0;
        dlog("iserror %d status %s", iserror, status);
        if (iserror || !strieq(status, "OK")) return;
        char work[kvalue];
        for (int at = 0; (at = trimmedvalue(f, work, "cmdwork", at)) >= 0;) {
            if (!work[0]) continue;
            char out[kvalue] = "";
            getoutdata(out, sizeof out, work, "-outdata");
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
    eachrecord(path, [&](csectfile& f) {
        char status[kvalue];
        trimmedvalue(f, status, "status", 0);
        if (strieq(status, "IN_QUEUE"))
            ++count;
        else if (strieq(status, "PROCESSING") && processing)
            *processing = 1;
    });
    return count;
}

}  // namespace notify
