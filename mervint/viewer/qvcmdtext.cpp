// The viewer's command texts: print and export commands with their
// readers, the result file's name and the report request.
#include "viewer/qvcmdtext.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace qvcmd {

namespace {

// Writes and reads the viewer's one-line command texts and result file names. The writers end in
// put, which stores a whole text or none; printcmd and exportcmd first let entityword quote the
// entity, and stop when it fails. The print and export readers cut a command into shell words and
// pick parts by position, while readexportmanycmd looks for named brace options in free order.
// Apart from thread-local scratch space, nothing is kept between calls.
constexpr char kShellWords[] = "word 200 wosp 2000 mode sh langc";

// printf into buf; -1 (buf emptied) when the text did not fit.
__attribute__((format(printf, 3, 4))) int put(char* buf, int size, const char* fmt, ...) noexcept {
    // Without a usable buffer there is nothing to empty, so this answers -1 and leaves memory
    // alone.
    if (!buf || size <= 0) return -1;
    va_list ap;
    va_start(ap, fmt);
    const int n = std::vsnprintf(buf, static_cast<std::size_t>(size), fmt, ap);
    va_end(ap);
    // vsnprintf returns the length the full text needs, without the terminator, so n equal to size
    // already means a lost character: a buffer of 10 holds at most 9.
    if (n < 0 || n >= size) {
        buf[0] = 0;
        return -1;
    }
    return 0;
}

const char* nz(const char* s) noexcept { return s ? s : ""; }

// The text in lower case (ASCII), cut to size.
void lower(char* dst, int size, const char* src) noexcept {
    // The terminator is written without a test, so size must be at least 1. A null src gives an
    // empty text.
    int i = 0;
    for (src = nz(src); src[i] && i < size - 1; ++i) dst[i] = static_cast<char>(tu::tolower(src[i]));
    dst[i] = 0;
}

// src without braces and control characters.
void dropunsafe(char* dst, int size, const char* src) noexcept {
    // n counts only kept characters, so dropped ones use up no room. The bytes are read as
    // unsigned: as signed values, letters from 0x80 up would be negative and vanish with the
    // control characters.
    int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(nz(src)); *p && n < size - 1; ++p)
        if (*p != '{' && *p != '}' && *p >= 0x20 && *p != 0x7f) dst[n++] = static_cast<char>(*p);
    dst[n] = 0;
}

// A decimal long as the C library's strtol reads it (blanks, sign,
// digits), saturated at the 32-bit limits.
std::int32_t decimal(const char* s) noexcept {
    s = nz(s);
    while (tu::isspace(*s)) ++s;
    const bool neg = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    long long v = 0;
    for (; tu::isdigit(*s); ++s) {
        v = v * 10 + (*s - '0');
        // The cap sits one above the largest positive value so that -2147483648 can still be read,
        // and it keeps v * 10 far from overflowing. "99999999999" stays at 2147483648 here and
        // ends as 2147483647; with a minus sign it gives -2147483648.
        if (v > 2147483648LL) v = 2147483648LL;
    }
    if (neg) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    return static_cast<std::int32_t>(v);
}

}  // namespace

// Null counts as an empty text and gives 0. Bytes from 0x80 up pass, since they are compared as
// unsigned.
int unsafeoption(const char* text) noexcept {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(nz(text)); *p; ++p)
        if (*p == '{' || *p == '}' || *p < 0x20 || *p == 0x7f) return 1;
    return 0;
}

int entityword(char* buf, int size, const entity& e) noexcept {
    // A code other than -1 needs no quotes, as the word holds only two numbers: agg 0 and code 123
    // give 0|123. The name and set code are ignored then.
    if (e.code != -1) return put(buf, size, "%d|%d", e.agg, e.code);
    const char* name = nz(e.name);
    const char* set = nz(e.setcode);
    const bool single = std::strchr(name, '\'') || std::strchr(set, '\'');
    const bool dbl = std::strchr(name, '"') || std::strchr(set, '"');
    // The reader groups a quoted word by its quote character: a name that
    // holds the single quote would end the word early, so the other quote
    // is used; a name holding both kinds cannot be quoted at all.
    if (single && dbl) {
        if (buf && size > 0) buf[0] = 0;
        return -1;
    }
    // Agg 1, name My Set and set code S1 give '1|My Set|S1'; with the name Tom's the word becomes
    // "1|Tom's|S1".
    const char q = single ? '"' : '\'';
    return put(buf, size, "%c%d|%s|%s%c", q, e.agg, name, set, q);
}

int printcmd(char* buf, int size, int direct, const char* code, const char* shade, const entity& e) noexcept {
    char ent[1024];
    if (entityword(ent, sizeof ent, e) != 0) {
        if (buf && size > 0) buf[0] = 0;
        return -1;
    }
    // The entity comes last because readprintcmd expects it as the third word. Code and shade are
    // not quoted, so a blank inside one of them would shift the entity to a later word.
    return put(buf, size, "%s %s~%s %s", direct ? "PrintDirectReport" : "PrintReport", nz(code), nz(shade),
               ent);
}

int exportcmd(char* buf, int size, const entity& e, const char* list, const char* code, const char* shade,
              const char* path) noexcept {
    char ent[1024];
    if (entityword(ent, sizeof ent, e) != 0) {
        if (buf && size > 0) buf[0] = 0;
        return -1;
    }
    // A non-empty list wins, and code and shade are then ignored.
    if (list && *list) return put(buf, size, "ExportReportxl %s %s \"%s\"", ent, list, nz(path));
    return put(buf, size, "ExportReportxl %s %s~%s \"%s\"", ent, nz(code), nz(shade), nz(path));
}

int exportmanycmd(char* buf, int size, int mode, const char* cocodes, const char* repcodes, const char* code,
                  const char* shade, const char* path) noexcept {
    // Any mode below 2 takes the company verb, negative ones included; the mode itself still goes
    // unchanged into -flag.
    const char* verb = mode <= 1 ? "ExportReportxl_Companywise" : "ExportReportxl_Reportwise";
    if (repcodes && *repcodes)
        return put(buf, size, "%s -flag{%d} -cocodes{%s} -repcodes{%s} -path{%s}", verb, mode, nz(cocodes),
                   repcodes, nz(path));
    return put(buf, size, "%s -flag{%d} -cocodes{%s} -repcodes{%s~%s} -path{%s}", verb, mode, nz(cocodes),
               nz(code), nz(shade), nz(path));
}

int readprintcmd(const char* cmd, char* ent, int entsize, char* code, int codesize, char* shade,
                 int shadesize) noexcept {
    // The outputs are emptied first, so that each early return leaves them as valid empty texts. A
    // null buffer means the caller does not want that part.
    for (char* b : {ent, code, shade})
        if (b) b[0] = 0;
    char text[2000];
    // Slashes replace backslashes before the split, and only the code gets them back below; the
    // entity and the shade keep slashes. A slash that was in the code from the start therefore
    // also comes back as a backslash.
    strncpyz(text, nz(cmd));
    for (char* p = text; *p; ++p)
        if (*p == '\\') *p = '/';
    static thread_local unsigned char space[16384];
    cwords words(space, sizeof space, kShellWords);
    const int n = words.split(text);
    // A failed split, reported as a negative count, is answered as 0 words.
    if (n <= 2) return n < 0 ? 0 : n;
    if (ent) words.getword(ent, entsize, 2, "");
    char report[2000];
    words.getword(report, sizeof report, 1, "");
    unsigned char space2[4096];
    cwords parts(space2, sizeof space2, "pd ~ word 20 wosp 200");
    // In "PrintReport A~B 0|123" the report word A~B splits into code A and shade B, and the
    // entity is 0|123.
    if (parts.split(report) == 2) {
        char first[400];
        parts.getword(first, sizeof first, 0, "");
        for (char* p = first; *p; ++p)
            if (*p == '/') *p = '\\';
        if (code) strncpyz(code, first, codesize);
        if (shade) parts.getword(shade, shadesize, 1, "");
        // Half a report is of no use: if a requested part is empty, both are emptied.
        if ((code && !*code) || (shade && !*shade)) {
            if (code) code[0] = 0;
            if (shade) shade[0] = 0;
        }
    }
    // The count says nothing about the report word, so a caller must also test the code for being
    // empty.
    return n;
}

int readexportcmd(const char* cmd, char* ent, int entsize, char* reports, int repsize, char* path,
                  int pathsize) noexcept {
    for (char* b : {ent, reports, path})
        if (b) b[0] = 0;
    static thread_local char text[20000];
    strncpyz(text, nz(cmd));
    static thread_local unsigned char space[16384];
    cwords words(space, sizeof space, kShellWords);
    const int n = words.split(text);
    // Four words are needed: verb, entity, reports and path. Backslashes are left as they are
    // here, unlike in readprintcmd.
    if (n <= 3) return n < 0 ? 0 : n;
    if (ent) words.getword(ent, entsize, 1, "");
    if (reports) words.getword(reports, repsize, 2, "");
    if (path) {
        words.getword(path, pathsize, 3, "");
        for (char* p = path; *p; ++p)
            if (*p == '"') *p = ' ';
    }
    return n;
}

int readexportmanycmd(const char* cmd, int* mode, char* cocodes, int cosize, char* repcodes, int repsize,
                      char* path, int pathsize) noexcept {
    for (char* b : {cocodes, repcodes, path})
        if (b) b[0] = 0;
    if (mode) *mode = 0;
    char scratch[2000];
    char flag[40] = "";
    int found = 0;
    cparse p;
    p.set(nz(cmd));
    // Each pass takes one known option or steps past text that is none, so the order is free and
    // unknown text is skipped. An option given twice is counted twice.
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-flag", flag)) {
            // Text without leading digits reads as mode 0, the same as a missing -flag; only the
            // returned count tells them apart.
            if (mode) *mode = decimal(flag);
            ++found;
        } else if (p.keyfield("-cocodes", cocodes ? cocodes : scratch, cocodes ? cosize : 2000)) {
            ++found;
        } else if (p.keyfield("-repcodes", repcodes ? repcodes : scratch, repcodes ? repsize : 2000)) {
            ++found;
        } else if (p.keyfield("-path", path ? path : scratch, path ? pathsize : 2000)) {
            ++found;
        } else {
            p.step();
        }
    }
    return found;
}

int cachesuffix(char* buf, int size, const char* hint, const char* currency, int annualise,
                const char* exchange, int years) noexcept {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    const char* h = hint && *hint ? hint : "c";
    // Hint "AC" with currency USD and annualise 1 gives "_cusd_a1". The order of the tests below
    // fixes the order of the parts, so "ac" and "ca" name the same file.
    auto has = [h](char c) { return std::strchr(h, c) || std::strchr(h, tu::toupper(c)); };
    char low[200], part[240];
    std::string out;
    if (has('c')) {
        lower(low, sizeof low, currency);
        std::snprintf(part, sizeof part, "_c%s", low);
        out += part;
    }
    if (has('a')) {
        std::snprintf(part, sizeof part, "_a%d", annualise);
        out += part;
    }
    if (has('e')) {
        lower(low, sizeof low, exchange);
        std::snprintf(part, sizeof part, "_e%s", low);
        out += part;
    }
    if (has('o')) {
        std::snprintf(part, sizeof part, "_o%d", years == -1 ? 0 : years);
        out += part;
    }
    // The parts are collected without a limit, and put then decides whether the whole suffix fits.
    return put(buf, size, "%s", out.c_str());
}

int cachename(char* buf, int size, const char* file, const char* key, int agg, const char* code,
              const char* suffix) noexcept {
    // A non-zero agg keeps the code as text. Otherwise file bal, key k, code 00123 and suffix
    // _cusd give bal_k_123_cusd.rcod, so differing leading zeros lead to one file.
    if (agg) return put(buf, size, "%s_%s_%s%s.rcod", nz(file), nz(key), nz(code), nz(suffix));
    return put(buf, size, "%s_%s_%d%s.rcod", nz(file), nz(key), decimal(code), nz(suffix));
}

int requestcmd(char* buf, int size, const char* file, const char* shade, const char* agg, const char* code,
               const request& r, const char* title, const char* shadedesc, const char* name) noexcept {
    // These six values are refused, not cleaned, since dropping a character would ask for a
    // different report or entity. Null passes as empty.
    for (const char* v : {file, shade, agg, code, r.currency, r.exchange})
        if (unsafeoption(v)) {
            if (buf && size > 0) buf[0] = 0;
            return -1;
        }
    char raw[200], desc[200], t[2000], d[200], n[2000];
    // A shade description "(Standard)" goes into -desc as Standard.
    strncpyz(raw, nz(shadedesc));
    strtrimlr(desc, raw, " ()");
    dropunsafe(t, sizeof t, title);
    dropunsafe(d, sizeof d, desc);
    dropunsafe(n, sizeof n, name);
    return put(
        buf, size,
        "ExecuteReport -report_code{%s} -rep_shade{%s} -isagg{%s} -cocode{%s} -currency{%s} -exchange{%s} "
        "-isannualise{%d} -noofyears{%d} -desc{%s:%s:%s}",
        nz(file), nz(shade), nz(agg), nz(code), nz(r.currency), nz(r.exchange), r.annualise, r.years, t, d,
        n);
}

}  // namespace qvcmd
