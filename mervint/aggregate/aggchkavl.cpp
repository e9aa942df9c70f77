// aggchkavl: the result record and the work text of an availability check.
#include "aggregate/aggchkavl.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "aggregate/aggsplit.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace aggchkavl {

namespace {

constexpr char kvalueset[] = "\r\n\t ";

// One line of f into buf (at most size-1 characters; the rest of a longer
// line is dropped, so it never reads as a line of its own). false at the
// end of the file.
bool readline(std::FILE* f, char* buf, int size) {
    int n = 0, c = 0;
    bool any = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (n < size - 1) buf[n++] = static_cast<char>(c);
    }
    buf[n] = 0;
    return any;
}

// The value trimmed of CR, LF, tab and blank into dst, cut to its size.
template <int N>
void keep(char (&dst)[N], const std::string& value) {
    strncpyz(dst, aggsplit::trim(value, kvalueset).c_str());
}

}  // namespace

int readresult(const char* path, result& out) noexcept {
    out.command[0] = out.cmdwork[0] = out.status[0] = out.errormsg[0] = 0;
    std::FILE* f = path ? win32::fopen(path, "rb") : nullptr;
    if (!f) return -1;
    try {
        std::unique_ptr<char[]> line(new char[klinemax]);
        bool command = false, cmdwork = false;
        while (readline(f, line.get(), klinemax)) {
            const std::string text = aggsplit::trim(line.get(), " \t\r");
            if (strieq(text.c_str(), "SOCU")) {
                out.command[0] = out.cmdwork[0] = out.status[0] = out.errormsg[0] = 0;
                command = cmdwork = false;
                continue;
            }
            const std::size_t eq = text.find('=');
            if (eq == std::string::npos) continue;
            const std::string key =
                aggsplit::trim(text.substr(0, std::min<std::size_t>(eq, kkeymax - 1)), " \t");
            const std::string value = aggsplit::trim(text.substr(eq + 1), " \t");
            if (key.empty()) continue;
            if (strieq(key.c_str(), "command")) {
                if (!command) keep(out.command, value);
                command = true;
            } else if (strieq(key.c_str(), "cmdwork")) {
                if (!cmdwork) keep(out.cmdwork, value);
                cmdwork = true;
            } else if (strieq(key.c_str(), "status")) {
                keep(out.status, value);
            } else if (strieq(key.c_str(), "errormsg")) {
                keep(out.errormsg, value);
            }
        }
    } catch (...) {
        std::fclose(f);
        return -1;
    }
    std::fclose(f);
    return 0;
}

void linebreaks(char* dst, int size, const char* src) noexcept {
    if (!dst || size <= 0) return;
    int n = 0;
    for (const char* p = src ? src : ""; *p && n < size - 1; ++p) {
        if (p[0] == '\\' && p[1] == 'n') {
            dst[n++] = '\n';
            ++p;
        } else {
            dst[n++] = *p;
        }
    }
    dst[n] = 0;
}

std::vector<std::vector<std::string>> datasheets(const char* work) {
    std::vector<std::vector<std::string>> out;
    const std::string copy(work ? work : "");
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        char value[kfieldmax] = "";
        if (p.key("-outdata")) {
            p.field(value);
        } else if (p.key("-datasheet")) {
            p.field(value);
            out.push_back(aggsplit::split(aggsplit::trim(value, kvalueset).c_str(), "|", kitemmax));
        } else {
            p.step();
        }
    }
    return out;
}

std::vector<std::string> sheetnames(const std::vector<std::string>& items) {
    std::vector<std::string> out;
    for (std::size_t i = 2; i < items.size(); i += 3) out.push_back(items[i]);
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
    return out;
}

}  // namespace aggchkavl
