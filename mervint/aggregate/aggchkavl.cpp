// aggchkavl: the result record and the work text of an availability check.
#include "aggregate/aggchkavl.h"

#include <string_view>

#include "aggregate/aggsplit.h"
#include "queue/cmdform.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace aggchkavl {

namespace {

constexpr char kvalueset[] = "\r\n\t ";

// The value trimmed of CR, LF, tab and blank into dst, cut to its size.
template <int N>
void keep(char (&dst)[N], std::string_view value) {
    strncpyz(dst, std::string(cmdq::trimset(value, kvalueset)).c_str());
}

void clear(result& out) noexcept { out.command[0] = out.cmdwork[0] = out.status[0] = out.errormsg[0] = 0; }

// One record into out: the first command and cmdwork, the last status and
// errormsg; keys cut to 199 characters, trimmed and compared in any case.
void take(const cmdq::formrecord& rec, result& out) {
    clear(out);
    bool command = false, cmdwork = false;
    for (const cmdq::formline& l : rec.lines) {
        const std::string_view key = cmdq::trimset(l.key.substr(0, kkeymax - 1), " \t");
        if (key.empty()) continue;
        if (cmdq::sameword(key, "command", true)) {
            if (!command) keep(out.command, l.value);
            command = true;
        } else if (cmdq::sameword(key, "cmdwork", true)) {
            if (!cmdwork) keep(out.cmdwork, l.value);
            cmdwork = true;
        } else if (cmdq::sameword(key, "status", true)) {
            keep(out.status, l.value);
        } else if (cmdq::sameword(key, "errormsg", true)) {
            keep(out.errormsg, l.value);
        }
    }
}

}  // namespace

int readresult(const char* path, result& out) noexcept {
    clear(out);
    std::string text;
    if (cmdq::readcmdfile(path, text) != 0) return -1;
    // The last record counts.
    return cmdq::eachform(text, cmdq::kavailform, [&](const cmdq::formrecord& rec) { take(rec, out); }) < 0
               ? -1
               : 0;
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
