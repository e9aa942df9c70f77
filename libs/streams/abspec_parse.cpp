// The open-spec parser and the open-flag names.
#include <cstring>

#include "streams/abspec.h"
#include "streams/abspec_impl.h"
#include "streams/oflags.h"
#include "textutil/ascii.h"

using namespace cab::of;

namespace {

bool wordchar(char c) noexcept { return tu::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool starts(const char* p, const char* pre) noexcept {
    return std::strncmp(p, pre, std::strlen(pre)) == 0;
}

// The open-flag names (without "O_"), searched from the last to the first.
// ACCMODE is listed but never matched.
constexpr aboflagname kNames[] = {
    {"ACCMODE", 0},      {"APPEND", APPEND},       {"ASYNC", 0},
    {"BINARY", BINARY},  {"CLOEXEC", 0},           {"CREAT", CREAT},
    {"DIRECT", 0},       {"DIRECTORY", 0},         {"DSYNC", 0},
    {"EXCL", EXCL},      {"FSYNC", 0},             {"LARGEFILE", 0},
    {"NDELAY", 0},       {"NOATIME", 0},           {"NOCTTY", 0},
    {"NOFOLLOW", 0},     {"NOINHERIT", NOINHERIT}, {"NONBLOCK", 0},
    {"RANDOM", RANDOM},  {"RDONLY", RDONLY},       {"RDWR", RDWR},
    {"RSYNC", 0},        {"SEQUENTIAL", SEQUENTIAL}, {"SHORT_LIVED", SHORT_LIVED},
    {"SYNC", 0},         {"TEMPORARY", TEMPORARY}, {"TEXT", TEXT},
    {"TRUNC", TRUNC},    {"U16TEXT", U16TEXT},     {"U8TEXT", U8TEXT},
    {"UTF16", 0},        {"UTF8", 0},              {"WRONLY", WRONLY},
    {"WTEXT", WTEXT},
};
constexpr int kNameCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

// The entry whose name stands at p (not followed by an alphanumeric), or null.
const aboflagname* findname(const char* p) noexcept {
    for (int i = kNameCount - 1; i >= 1; --i) {  // entry 0 (ACCMODE) never matches
        std::size_t n = std::strlen(kNames[i].name);
        if (std::strncmp(p, kNames[i].name, n) == 0 &&
            !tu::isalnum(static_cast<unsigned char>(p[n])))
            return &kNames[i];
    }
    return nullptr;
}

void setmode(char* m, const char* text) noexcept {
    std::strncpy(m, text, 9);
    m[9] = 0;
}

struct stdword {
    const char* word;
    int fd;
    int sect;
};
constexpr stdword kStd[] = {
    {"&h0", 0, 2}, {"&d0", 0, 3}, {"&0", 0, 2}, {"=in", 0, 2}, {"=stdin", 0, 3},
    {"&h1", 1, 2}, {"&d1", 1, 3}, {"&1", 1, 2}, {"=out", 1, 2}, {"=stdout", 1, 3},
    {"&h2", 2, 2}, {"&d2", 2, 3}, {"&2", 2, 2}, {"=err", 2, 2}, {"=stderr", 2, 3},
};

struct modeword {
    const char* word;
    int f1;        // ORed into F1
    int f2extra;   // ORed into F2 with F1's value
    int whence;    // start whence, or -1
    int need;      // 0 nothing after, 1 not a word char (end ok), 2 not a word char nor the end
};
constexpr modeword kModes[] = {
    {"rb", BINARY, 0, -1, 1},
    {"wb", BINARY | TRUNC | RDWR, CREAT, -1, 1},
    {"ab", BINARY | APPEND | RDWR, CREAT, 2, 1},
    {"rt", TEXT, 0, -1, 1},
    {"wt", TEXT | TRUNC | RDWR, CREAT, -1, 1},
    {"at", TEXT | APPEND | RDWR, CREAT, 2, 1},
    {"r+", TEXT | RDWR, 0, -1, 0},
    {"r", TEXT, 0, -1, 2},
    {"w+", TEXT | TRUNC | CREAT | RDWR, 0, -1, 0},
    {"w", TEXT | TRUNC | RDWR, CREAT, -1, 2},
    {"a+", TEXT | APPEND | RDWR, CREAT, 2, 0},
    {"a", TEXT | APPEND | RDWR, CREAT, 2, 2},
};

struct flagword {
    const char* word;
    int bit;
};
constexpr flagword kFlagWords[] = {
    {"RDONLY", RDONLY}, {"WRONLY", WRONLY}, {"RDWR", RDWR},   {"APPEND", APPEND},
    {"CREAT", CREAT},   {"TRUNC", TRUNC},   {"TEXT", TEXT},   {"BINARY", BINARY},
};

bool followed(const char* p, std::size_t n, int need) noexcept {
    char c = p[n];
    if (need == 0) return true;
    if (need == 1) return !wordchar(c);
    return c != 0 && !wordchar(c);
}

}  // namespace

const aboflagname* aboflagtable(int* count) noexcept {
    if (count) *count = kNameCount;
    return kNames;
}

int oflagsword(int* flags, const char* text, const char** rest, int count) noexcept {
    const char* p = text ? text : "";
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == '_') ++p;
    if (p[0] == 'O' && p[1] == '_') p += 2;
    int got = -1;
    int acc = 0;
    for (;;) {
        const aboflagname* e = findname(p);
        if (!e) break;
        acc |= e->value;
        got = 0;
        p += std::strlen(e->name);
        if (count != 0 || *p != '_') break;
        const char* q = p + 1;
        if (q[0] == 'O' && q[1] == '_') q += 2;
        if (!findname(q)) break;
        p = q;
    }
    if (flags && got == 0) *flags |= acc;
    if (rest) *rest = p;
    return got;
}

int oflagsword1(int* flags, const char* text, const char** rest) noexcept {
    return oflagsword(flags, text, rest, 1);
}

int abspecparse_at(abspec* rec, const char* text, std::size_t* pathat) noexcept {
    abspec scratch;
    if (!rec) rec = &scratch;
    *rec = abspec{};
    if (!text) text = "";
    int fscratch = 0;
    char mscratch[10] = {};
    int* F1 = &rec->flags1;
    int* F2 = &rec->flags2;
    char* M1 = rec->mode1;
    char* M2 = rec->mode2;
    const char* sep = "||";
    const char* p = text;
    const char* prev = nullptr;

    for (;;) {
        if (!*p || p == prev) break;  // 1
        prev = p;
        if (*p == ' ') {  // 2
            ++p;
            continue;
        }
        if (*p == '{' || *p == '[' || *p == '(') {  // 3
            sep = *p == '{' ? "}" : *p == '[' ? "]" : ")";
            ++p;
            continue;
        }
        if (starts(p, sep)) {  // 4
            p += std::strlen(sep);
            break;
        }
        bool done = false;
        for (const stdword& s : kStd) {  // 5
            if (!starts(p, s.word)) continue;
            rec->fp = s.fd == 0 ? stdin : s.fd == 1 ? stdout : stderr;
            rec->fh = s.fd;
            rec->oletter = rec->cletter = '-';
            int bits = BINARY | (s.fd ? WRONLY : 0);
            *F1 |= bits;
            *F2 |= bits;
            setmode(M1, s.fd == 0 ? "r" : "a");
            rec->sect = s.sect;
            p += std::strlen(s.word);
            done = true;
            break;
        }
        if (done) continue;
        {  // 6
            const char* q = p;
            int sect = 3;
            if (*q == 'd' || *q == 'h') {
                if (q[1] == '<' || q[1] == '>') {
                    sect = *q == 'h' ? 2 : 3;
                    ++q;
                }
            }
            if (*q == '<') {
                *F1 |= BINARY;
                *F2 |= *F1;
                setmode(M1, "r");
                rec->sect = sect;
                p = q + 1;
                continue;
            }
            if (q[0] == '>' && q[1] == '>') {
                *F1 |= BINARY | APPEND | RDWR;
                *F2 |= *F1 | CREAT;
                setmode(M1, "a");
                rec->startwhence = 2;
                rec->sect = sect;
                p = q + 2;
                continue;
            }
            if (*q == '>') {
                *F1 |= BINARY | TRUNC | RDWR;
                *F2 |= *F1 | CREAT;
                setmode(M1, "w");
                rec->sect = sect;
                p = q + 1;
                continue;
            }
        }
        if (starts(p, "|0") || starts(p, "|1")) {  // 7
            rec->nobuf = p[1] == '0' ? 1 : 0;
            p += 2;
            continue;
        }
        if (*p == '|') {  // 8
            rec->oletter = rec->cletter = 'p';
            rec->sect = 3;
            if (p[1] == '<' || p[1] == '>') {
                setmode(M1, p[1] == '<' ? "r" : "w");
                p += 2;
            } else {
                ++p;
            }
            continue;
        }
        if (starts(p, "O_0") && !wordchar(p[3])) {  // 9
            *F1 = 0;
            *F2 = 0;
            rec->sect = 2;
            rec->oletter = rec->cletter = 'h';
            p += 3;
            continue;
        }
        if (starts(p, "O_")) {
            rec->sect = 2;
            p += 2;
            continue;
        }
        for (const flagword& f : kFlagWords) {  // 10
            std::size_t n = std::strlen(f.word);
            if (!starts(p, f.word)) continue;
            if (f.bit != BINARY && wordchar(p[n])) continue;
            *F1 |= f.bit;
            *F2 |= f.bit;
            rec->sect = 2;
            rec->oletter = rec->cletter = 'h';
            p += n;
            done = true;
            break;
        }
        if (done) continue;
        if (*p == 'H' || *p == 'D' || *p == 'S') {  // 11
            rec->aletter = *p++;
            continue;
        }
        if ((p[0] == 'f' || p[0] == 'm' || p[0] == 'x') &&
            (p[1] == 'r' || p[1] == 'x' || p[1] == 'y' || p[1] == 'z') && p[2] != 0 &&
            !wordchar(p[2])) {  // 12
            bool fl = p[0] != 'm', md = p[0] != 'f';
            if (fl) {
                switch (p[1]) {
                case 'r': F1 = &rec->flags1; F2 = &rec->flags2; break;
                case 'x': F1 = F2 = &rec->flags1; break;
                case 'y': F1 = F2 = &rec->flags2; break;
                default: F1 = F2 = &fscratch; break;
                }
            }
            if (md) {
                switch (p[1]) {
                case 'r': M1 = rec->mode1; M2 = rec->mode2; break;
                case 'x': M1 = M2 = rec->mode1; break;
                case 'y': M1 = M2 = rec->mode2; break;
                default: M1 = M2 = mscratch; break;
                }
            }
            p += 2;
            continue;
        }
        for (const modeword& m : kModes) {  // 13
            std::size_t n = std::strlen(m.word);
            if (!starts(p, m.word) || !followed(p, n, m.need)) continue;
            setmode(M2, m.word);
            if (M1 != M2) setmode(M1, M2);
            *F1 |= m.f1;
            *F2 |= *F1 | m.f2extra;
            if (m.whence != -1) rec->startwhence = m.whence;
            p += n;
            done = true;
            break;
        }
        if (done) continue;
        int bits = 0;  // 14
        const char* after = p;
        if (oflagsword1(&bits, p, &after) == 0) {
            *F1 |= bits;
            *F2 |= bits;
            rec->sect = 2;
            p = after;
            continue;
        }
        p = after;
        break;
    }

    // The path rule.
    while (*p == ' ' || *p == '\t') ++p;
    if (pathat) *pathat = static_cast<std::size_t>(p - text);
    std::size_t n = std::strlen(p);
    if (n >= sizeof rec->path) {
        // Refused rather than cut: a cut path can name another file.
        rec->pathtoolong = 1;
        rec->path[0] = 0;
    } else {
        std::memcpy(rec->path, p, n + 1);
    }
    if (!rec->mode1[0] || (!rec->path[0] && rec->oletter == '-' && rec->cletter == '-'))
        setmode(rec->mode1, "r");
    return 0;
}

int abspecparse(abspec* rec, const char* text) noexcept { return abspecparse_at(rec, text, nullptr); }
