// The planner's command tests, the list's acceptance rule, the plan-mode
// rows and the paste text.
#include "planner/io/plcmds.h"

#include <cstring>

#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace plio {
namespace {

struct plnameentry {
    const char* name;
    int len;
};

constexpr plnameentry kNames[] = {
#define MX_PLNAME(n) {#n, static_cast<int>(sizeof(#n)) - 1},
#include "planner/io/plnames.h"
#undef MX_PLNAME
};
constexpr int kNameCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

constexpr plnameentry kSpecials[] = {
    {"DeleteOutq", 10},                      // empties the server's output queue
    {"UserAbortAll", 12},                    // aborts every running query
    {"QueryOnFinanceDataAvailability", 30},  // asks what data exist, answered at once
};

// 1 when text begins with the name, case ignored over the name's length.
int beginswith(const char* text, const plnameentry& e) noexcept {
    for (int i = 0; i < e.len; ++i) {
        if (text[i] == '\0') return 0;
        if (tu::tolower(static_cast<unsigned char>(text[i])) !=
            tu::tolower(static_cast<unsigned char>(e.name[i])))
            return 0;
    }
    return 1;
}

}  // namespace

int plnamecount() noexcept { return kNameCount; }

const char* plname(int i) noexcept { return i >= 0 && i < kNameCount ? kNames[i].name : nullptr; }

int isquerycmd(const char* text) noexcept {
    if (!text) return 0;
    for (const auto& e : kNames)
        if (beginswith(text, e)) return 1;
    return 0;
}

int isspecialcmd(const char* text) noexcept {
    if (!text) return 0;
    for (const auto& e : kSpecials)
        if (beginswith(text, e)) return 1;
    return 0;
}

int acceptcmd(const char* text, const char* last, char* out, int size, int* special) noexcept {
    if (out && size > 0) out[0] = '\0';
    if (!text || !*text) return 0;
    // Step 1: the command ends where a line feed and a carriage return meet.
    const char* cut = std::strstr(text, "\n\r");
    const std::size_t len = cut ? static_cast<std::size_t>(cut - text) : std::strlen(text);
    if (len >= static_cast<std::size_t>(kMaxCmd)) {
        // Too long to be one command: the flag still follows the text.
        if (special) *special = isspecialcmd(text);
        return 0;
    }
    char cmd[kMaxCmd];
    std::memcpy(cmd, text, len);
    cmd[len] = '\0';
    // Steps 3 to 5: a description line or a repeat is skipped; a leading
    // comment is dropped.
    static const plnameentry kDescription{"batchdescription= ", 18};
    bool skip = beginswith(cmd, kDescription) || (last && std::strcmp(cmd, last) == 0);
    const char* body = cmd;
    if (!skip) {
        const char* open = std::strstr(cmd, "/*");
        const char* close = std::strstr(cmd, "*/");
        if (open && close) body = close + 2;
    }
    // Step 6: the special test runs whatever was decided. The verb is looked
    // for behind the blank a dropped comment leaves; the row keeps it.
    const char* verb = body;
    while (tu::isblank(*verb)) ++verb;
    const int sp = isspecialcmd(verb);
    if (special) *special = sp;
    if (skip || sp || !isquerycmd(verb)) return 0;
    const int blen = static_cast<int>(std::strlen(body));
    if (!out || size <= blen) return 0;
    std::memcpy(out, body, static_cast<std::size_t>(blen) + 1);
    return 1;
}

int planrows(const char* text, rowsink each, void* ctx) noexcept {
    if (!text || !*text || isspecialcmd(text) || !isquerycmd(text)) return 0;
    int rows = 0;
    const char* p = text;
    while (*p) {
        const char* nl = std::strchr(p, '\n');
        const char* end = nl ? nl : p + std::strlen(p);
        const char* stop = end;
        if (stop > p && stop[-1] == '\r') --stop;
        const long n = stop - p;
        if (n > 0 && n < kMaxCmd) {
            if (each) each(ctx, p, static_cast<int>(n));
            ++rows;
        }
        if (!nl) break;
        p = nl + 1;
    }
    return rows;
}

namespace {

// Writes one pasted line: trailing white space off, then carriage returns
// off at both ends, then a line feed. Returns the new output length or -1.
int putline(const char* s, int n, char* out, int size, int at) noexcept {
    while (n > 0 && tu::isspace(static_cast<unsigned char>(s[n - 1]))) --n;
    while (n > 0 && s[n - 1] == '\r') --n;
    while (n > 0 && s[0] == '\r') ++s, --n;
    if (at + n + 1 >= size) return -1;
    std::memcpy(out + at, s, static_cast<std::size_t>(n));
    out[at + n] = '\n';
    return at + n + 1;
}

}  // namespace

int pastetext(const char* text, int len, char* out, int size) noexcept {
    if (!out || size <= 0) return -1;
    out[0] = '\0';
    if (!text || len <= 0) return 0;
    int at = 0;
    int start = 0;
    for (int i = 0; i < len; ++i) {
        if (text[i] != '\n') continue;
        at = putline(text + start, i - start, out, size, at);
        if (at < 0) return out[0] = '\0', -1;
        start = i + 1;
    }
    if (start < len) {
        // A last line without line feed is written when it holds anything.
        at = putline(text + start, len - start, out, size, at);
        if (at < 0) return out[0] = '\0', -1;
    }
    out[at] = '\0';
    return at;
}

}  // namespace plio
