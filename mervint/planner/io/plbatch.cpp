// plbatch: batch text, description codec, listing and run command.
#include "planner/io/plbatch.h"

#include <cstdio>
#include <utility>

#include "planner/io/plqueue_text.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace plio {

namespace {

// Turns command rows and a description into batch text and back, reads the listing of batches and
// assembles the RunBatch command. A description stays on one line because descencode swaps its
// line feeds for kbreak; descdecode restores them, with utf8seq telling such a byte from part of a
// character. The file readers load into a local string first, so a file that cannot be read leaves
// the caller's output alone. runbatchcmd likewise assigns its output only on success.
constexpr unsigned char kbreak = 0x80;

// Length of the valid UTF-8 sequence at the start of s (2-4), else 0.
std::size_t utf8seq(std::string_view s) noexcept {
    // Positions past the end read as 0, which is no continuation byte, so a sequence cut off by
    // the end of the text counts as invalid.
    auto at = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
    auto cont = [](unsigned c) { return c >= 0x80 && c <= 0xBF; };
    const unsigned c = at(0);
    if (c >= 0xC2 && c <= 0xDF) return cont(at(1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte's range shuts out overlong forms after E0 and surrogates after ED: E0 80
        // 80 gives 0, E0 A0 80 gives 3.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return at(1) >= lo && at(1) <= hi && cont(at(2)) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 needs at least 90 to exclude overlong forms, F4 at most 8F to stay within U+10FFFF.
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(1) >= lo && at(1) <= hi && cont(at(2)) && cont(at(3)) ? 4 : 0;
    }
    return 0;
}

bool blankoreol(char c) noexcept { return tu::isblankoreol(static_cast<unsigned char>(c)); }

std::string_view trimeol(std::string_view v) noexcept {
    while (!v.empty() && blankoreol(v.front())) v.remove_prefix(1);
    while (!v.empty() && blankoreol(v.back())) v.remove_suffix(1);
    return v;
}

// Every "/"-separated part of path passes the check.
bool plainpath(const std::string& path, namecheck plain) {
    if (path.empty()) return false;
    if (!plain) return true;
    // The check reads each part as a C string: a zero byte would hide the
    // rest of the name from it.
    if (path.find('\0') != std::string::npos) return false;
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = path.find('/', from);
        // A leading, trailing or doubled slash yields an empty part, which is put to the check
        // too: "a//b" tests "a", "" and "b".
        const std::string part =
            path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (!plain(part.c_str())) return false;
        if (slash == std::string::npos) return true;
        from = slash + 1;
    }
}

}  // namespace

std::string descencode(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\n') c = static_cast<char>(kbreak);
    return out;
}

std::string descdecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        // Whole sequences are taken first: in C3 A9 80 the first two bytes go together, then the
        // 80 matches nothing and becomes a line feed.
        const std::size_t n = utf8seq(text);
        if (n) {
            out.append(text.substr(0, n));
            text.remove_prefix(n);
            continue;
        }
        out.push_back(static_cast<unsigned char>(text.front()) == kbreak ? '\n' : text.front());
        text.remove_prefix(1);
    }
    return out;
}

std::string batchtext(const std::vector<std::string>& rows, const char* desc, eol e) {
    const char* end = e == eol::crlf ? "\r\n" : "\n";
    std::string out;
    if (desc) out.append(kdescstart).append(descencode(desc)).append(end);
    for (const std::string& r : rows) out.append(r).append(end);
    return out;
}

int writetext(const char* path, std::string_view text) noexcept {
    if (!path || !*path) return -1;
    std::FILE* f = win32::fopen(path, "wb");
    if (!f) return -1;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed even after a short write, and the result of fclose counts because
    // buffered bytes may fail to be written only then.
    return std::fclose(f) == 0 && ok ? 0 : -1;
}

int readbtfile(const char* path, std::string& out) noexcept {
    try {
        std::string data;
        if (readwhole(path, data) != 0) return -1;
        out = std::move(data);
        return 0;
    } catch (...) {
        return -1;
    }
}

int isdescline(std::string_view line) noexcept {
    // The array size less its terminator, so the blank after "=" must be present here; readdesc
    // does without it but compares the key case-sensitively.
    constexpr int n = sizeof kdescstart - 1;
    return line.size() >= n && memieq(line.data(), kdescstart, n) ? 1 : 0;
}

int readdesc(std::string_view line, std::string& out) {
    if (line.size() > 39999) line = line.substr(0, 39999);
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || line.substr(0, eq) != kdesckey) return 0;
    out = descdecode(trimeol(line.substr(eq + 1)));
    return 1;
}

std::vector<std::string> cmdrows(std::string_view text) {
    std::vector<std::string> rows;
    batchlines(text, [&](std::string_view l) {
        // The cut comes before the trim, so blanks left at the end by cutting go as well.
        if (l.size() > kmaxrun) l = l.substr(0, kmaxrun);
        l = trimeol(l);
        if (!l.empty() && !isdescline(l)) rows.emplace_back(l);
    });
    return rows;
}

void readlisting(std::string_view text, std::vector<lsentry>& out, namecheck plain) {
    out.clear();
    eachline(text.data(), static_cast<long>(text.size()), [&](std::string_view l) {
        if (l.find("status=") != std::string_view::npos) return;
        const std::string line = trimmed(l, klinekeep);
        lsentry e;
        e.path = line.substr(0, line.find('~'));
        e.file = line.find('.') != std::string::npos;
        if (plainpath(e.path, plain)) out.push_back(std::move(e));
    });
}

int readlistingfile(const char* path, std::vector<lsentry>& out, namecheck plain) noexcept {
    try {
        std::string data;
        if (readwhole(path, data) != 0) return -1;
        readlisting(data, out, plain);
        return 0;
    } catch (...) {
        return -1;
    }
}

int safebatchpath(std::string_view path) noexcept {
    if (path.empty()) return 0;
    for (const char c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        // Braces and bars delimit the list in the run command, so one inside a path would end or
        // split it.
        if (c == '{' || c == '}' || c == '|' || u < 0x20 || u == 0x7f) return 0;
    }
    return 1;
}

std::string paddedcode(std::string_view code) {
    std::string out(code);
    if (out.size() < 20) out.append(20 - out.size(), '0');
    return out;
}

std::string sentcode(std::string_view code) {
    // Pairs go only while the length is even, so a zero belonging to a segment survives: "1000"
    // gives "10", and "0000" gives an empty string.
    while (code.size() >= 2 && code.size() % 2 == 0 && code.substr(code.size() - 2) == "00")
        code.remove_suffix(2);
    return std::string(code);
}

runresult runbatchcmd(const std::vector<std::string>& userpaths, const std::vector<std::string>& codes,
                      std::string& out) {
    std::string cmd = "RunBatch";
    if (!userpaths.empty()) {
        std::string list;
        for (const std::string& p : userpaths) {
            if (!safebatchpath(p)) return runresult::badpath;
            if (!list.empty()) list += '|';
            list += p;
        }
        // The 200 leaves room for the option text that list.size() does not count. With cmd at 8
        // characters, the list may hold up to 19791: 8 + 19791 + 200 = 19999.
        if (cmd.size() + list.size() + 200 >= kmaxrun) return runresult::toolong;
        cmd.append(" -userbatch{").append(list).append("}");
    }
    std::string list;
    const std::size_t n = codes.size() < kmaxmaker ? codes.size() : kmaxmaker;
    for (std::size_t i = 0; i < n; ++i) {
        if (i) list += '|';
        list += codes[i];
    }
    // By now cmd holds the user part, so a long user list leaves less room for codes.
    if (list.size() + 20 > kmaxrun || cmd.size() + list.size() + 200 >= kmaxrun) return runresult::none;
    cmd.append(" -zantbatch{").append(list).append("}");
    out = std::move(cmd);
    return runresult::ok;
}

}  // namespace plio
