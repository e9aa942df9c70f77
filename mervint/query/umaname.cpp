// The name lookup in a user-defined expression file.
#include "query/umaname.h"

#include <cstring>
#include <memory>
#include <new>

#include "core/ceab.h"
#include "expr/cfenc.h"
#include "streams/cfd.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

// Scans an expression file line by line until one line's first -Name value equals the wanted name.
// findumaname opens the file through the stream that mode selects, and linenames parses each
// non-empty line with a cursor; the first match ends the scan and closes the file.
constexpr int kline = 20000;
constexpr int kvalue = 2001;  // 2000 characters

// The first "-Name" of the line equals name.
bool linenames(const char* line, const char* name) {
    cparse p;
    p.set(line);
    while (p.skip(" \t"), p.more()) {
        if (p.key("-Name")) {
            char value[kvalue] = "";
            p.field(value, sizeof value);
            // The first -Name settles the line even when it differs, so a later -Name is not
            // looked at.
            return streq(value, name) != 0;
        }
        p.step();
    }
    return false;
}

}  // namespace

int findumaname(const char* name, const char* path, int mode) noexcept {
    if (!name || !*name || !path || !*path || (mode != 0 && mode != 1)) return 0;
    std::unique_ptr<char[]> line(new (std::nothrow) char[kline + 1]);
    if (!line) return 0;
    if (mode == 0) {
        ceab f;
        if (f.fopen(path, "rb") != 0) return 0;
        int rc;
        do {
            rc = f.readline(line.get(), kline + 1);
            // Tested before rc is, so a last line that arrives together with the end of the file
            // still counts.
            if (line[0] && linenames(line.get(), name)) {
                f.close();
                return 1;
            }
        } while (rc == 0);
        f.close();
        return 0;
    }
    cab::cfd file;
    if (file.fopen(path, "rb") != 0) return 0;
    cfenc enc(&file);
    int found = 0;
    while (!found && enc.readline(nullptr, line.get(), kline + 1, 's') >= 0) {
        line[std::strcspn(line.get(), "\r\n")] = 0;
        if (line[0] && linenames(line.get(), name)) found = 1;
    }
    file.close();
    return found;
}
