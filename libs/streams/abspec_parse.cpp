// The open-spec parser and the open-flag names.
#include <cstring>

#include "streams/abspec.h"
#include "streams/abspec_impl.h"
#include "streams/oflags.h"
#include "textutil/ascii.h"

using namespace cab::of;

namespace {

bool wordchar(char c) noexcept { return tu::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool starts(const char* p, const char* pre) noexcept { return std::strncmp(p, pre, std::strlen(pre)) == 0; }

// The open-flag names (without "O_"), searched from the last to the first.
// ACCMODE is listed but never matched.
constexpr aboflagname kNames[] = {
    {"ACCMODE", 0},
    {"APPEND", APPEND},
    {"ASYNC", 0},
    {"BINARY", BINARY},
    {"CLOEXEC", 0},
    {"CREAT", CREAT},
    {"DIRECT", 0},
    {"DIRECTORY", 0},
    {"DSYNC", 0},
    {"EXCL", EXCL},
    {"FSYNC", 0},
    {"LARGEFILE", 0},
    {"NDELAY", 0},
    {"NOATIME", 0},
    {"NOCTTY", 0},
    {"NOFOLLOW", 0},
    {"NOINHERIT", NOINHERIT},
    {"NONBLOCK", 0},
    {"RANDOM", RANDOM},
    {"RDONLY", RDONLY},
    {"RDWR", RDWR},
    {"RSYNC", 0},
    {"SEQUENTIAL", SEQUENTIAL},
    {"SHORT_LIVED", SHORT_LIVED},
    {"SYNC", 0},
    {"TEMPORARY", TEMPORARY},
    {"TEXT", TEXT},
    {"TRUNC", TRUNC},
    {"U16TEXT", U16TEXT},
    {"U8TEXT", U8TEXT},
    {"UTF16", 0},
    {"UTF8", 0},
    {"WRONLY", WRONLY},
    {"WTEXT", WTEXT},
};
constexpr int kNameCount = static_cast<int>(sizeof kNames / sizeof kNames[0]);

// The entry whose name stands at p (not followed by an alphanumeric), or null.
const aboflagname* findname(const char* p) noexcept {
    for (int i = kNameCount - 1; i >= 1; --i) {  // entry 0 (ACCMODE) never matches
        std::size_t n = std::strlen(kNames[i].name);
        if (std::strncmp(p, kNames[i].name, n) == 0 && !tu::isalnum(static_cast<unsigned char>(p[n])))
            return &kNames[i];
    }
    return nullptr;
}

void setmode(char* m, const char* text) noexcept {
    std::strncpy(m, text, 9);
    m[9] = 0;
}

// The standard streams by name: handle number and the word's kind (2
// handle-style, 3 stdio-style).
struct stdword {
    const char* word;
    int fd;
    int sect;
};
constexpr stdword kStd[] = {
    {"&h0", 0, 2}, {"&d0", 0, 3}, {"&0", 0, 2}, {"=in", 0, 2},  {"=stdin", 0, 3},
    {"&h1", 1, 2}, {"&d1", 1, 3}, {"&1", 1, 2}, {"=out", 1, 2}, {"=stdout", 1, 3},
    {"&h2", 2, 2}, {"&d2", 2, 3}, {"&2", 2, 2}, {"=err", 2, 2}, {"=stderr", 2, 3},
};

// The stdio mode texts, tried in this order.
struct modeword {
    const char* word;
    int f1;       // ORed into F1
    int f2extra;  // ORed into F2 with F1's value
    int whence;   // start whence, or -1
    int need;     // 0 nothing after, 1 not a word char (end ok), 2 not a word char nor the end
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

// The redirections "<", ">>" and ">" (after an optional "d" or "h"), tried
// in this order: always binary.
struct redirword {
    const char* word;
    int f1;       // ORed into F1
    int f2extra;  // ORed into F2 with F1's value
    const char* mode;
    int whence;  // start whence, or -1
};
constexpr redirword kRedirs[] = {
    {"<", BINARY, 0, "r", -1},
    {">>", BINARY | APPEND | RDWR, CREAT, "a", 2},
    {">", BINARY | TRUNC | RDWR, CREAT, "w", -1},
};

// The handle-style flag words; BINARY may run into the next word.
struct flagword {
    const char* word;
    int bit;
};
constexpr flagword kFlagWords[] = {
    {"RDONLY", RDONLY}, {"WRONLY", WRONLY}, {"RDWR", RDWR}, {"APPEND", APPEND},
    {"CREAT", CREAT},   {"TRUNC", TRUNC},   {"TEXT", TEXT}, {"BINARY", BINARY},
};

// Where the words that follow a target word ("f", "m" or "x" for flags,
// modes or both, then one of these letters) set flags or modes: 0 the first
// attempt, 1 the second, 2 nowhere.
struct targetletter {
    char letter;
    int first, second;
};
constexpr targetletter kTargets[] = {{'r', 0, 1}, {'x', 0, 0}, {'y', 1, 1}, {'z', 2, 2}};

bool followed(const char* p, std::size_t n, int need) noexcept {
    char c = p[n];
    if (need == 0) return true;
    if (need == 1) return !wordchar(c);
    return c != 0 && !wordchar(c);
}

// The parse: the record, where flags and modes go (F1/M1 the first target,
// F2/M2 the second) and the closing text of an opened bracket.
struct parser {
    abspec* rec;
    int* F1 = &rec->flags1;
    int* F2 = &rec->flags2;
    char* M1 = rec->mode1;
    char* M2 = rec->mode2;
    int fscratch = 0;
    char mscratch[10] = {};
    const char* sep = "||";

    int* flagsat(int where) noexcept {
        return where == 0 ? &rec->flags1 : where == 1 ? &rec->flags2 : &fscratch;
    }
    char* modeat(int where) noexcept { return where == 0 ? rec->mode1 : where == 1 ? rec->mode2 : mscratch; }
    // A handle-style word: the bits into both targets.
    void handlebits(int bits) noexcept {
        *F1 |= bits;
        *F2 |= bits;
        rec->sect = 2;
    }
};

// What a recogniser found at the cursor: nothing (the next one is tried), a
// word (the parse goes on after it), or the end of the open words.
enum class took { nothing, word, end };
using recogniser = took (*)(parser& s, const char*& p);

took blank(parser&, const char*& p) noexcept {
    if (*p != ' ') return took::nothing;
    ++p;
    return took::word;
}

// "{", "[" or "(": the words end at the matching closer instead of "||".
took opener(parser& s, const char*& p) noexcept {
    if (*p != '{' && *p != '[' && *p != '(') return took::nothing;
    s.sep = *p == '{' ? "}" : *p == '[' ? "]" : ")";
    ++p;
    return took::word;
}

took closer(parser& s, const char*& p) noexcept {
    if (!starts(p, s.sep)) return took::nothing;
    p += std::strlen(s.sep);
    return took::end;
}

took stdstream(parser& s, const char*& p) noexcept {
    for (const stdword& w : kStd) {
        if (!starts(p, w.word)) continue;
        abspec* rec = s.rec;
        rec->fp = w.fd == 0 ? stdin : w.fd == 1 ? stdout : stderr;
        rec->fh = w.fd;
        rec->oletter = rec->cletter = '-';
        int bits = BINARY | (w.fd ? WRONLY : 0);
        *s.F1 |= bits;
        *s.F2 |= bits;
        setmode(s.M1, w.fd == 0 ? "r" : "a");
        rec->sect = w.sect;
        p += std::strlen(w.word);
        return took::word;
    }
    return took::nothing;
}

// "<", ">>" or ">", handle-style after "h", stdio-style otherwise.
took redirection(parser& s, const char*& p) noexcept {
    const char* q = p;
    int sect = 3;
    if ((*q == 'd' || *q == 'h') && (q[1] == '<' || q[1] == '>')) {
        sect = *q == 'h' ? 2 : 3;
        ++q;
    }
    for (const redirword& r : kRedirs) {
        if (!starts(q, r.word)) continue;
        *s.F1 |= r.f1;
        *s.F2 |= *s.F1 | r.f2extra;
        setmode(s.M1, r.mode);
        if (r.whence != -1) s.rec->startwhence = r.whence;
        s.rec->sect = sect;
        p = q + std::strlen(r.word);
        return took::word;
    }
    return took::nothing;
}

// "|0" unbuffered, "|1" buffered.
took buffering(parser& s, const char*& p) noexcept {
    if (!starts(p, "|0") && !starts(p, "|1")) return took::nothing;
    s.rec->nobuf = p[1] == '0' ? 1 : 0;
    p += 2;
    return took::word;
}

// "|", "|<" or "|>": a pipe, read or written.
took pipeword(parser& s, const char*& p) noexcept {
    if (*p != '|') return took::nothing;
    s.rec->oletter = s.rec->cletter = 'p';
    s.rec->sect = 3;
    if (p[1] == '<' || p[1] == '>') {
        setmode(s.M1, p[1] == '<' ? "r" : "w");
        p += 2;
    } else {
        ++p;
    }
    return took::word;
}

// "O_0" clears both targets' flags; "O_" before a flag name is skipped.
took flagprefix(parser& s, const char*& p) noexcept {
    if (starts(p, "O_0") && !wordchar(p[3])) {
        *s.F1 = 0;
        *s.F2 = 0;
        s.rec->sect = 2;
        s.rec->oletter = s.rec->cletter = 'h';
        p += 3;
        return took::word;
    }
    if (!starts(p, "O_")) return took::nothing;
    s.rec->sect = 2;
    p += 2;
    return took::word;
}

took flagname(parser& s, const char*& p) noexcept {
    for (const flagword& f : kFlagWords) {
        std::size_t n = std::strlen(f.word);
        if (!starts(p, f.word)) continue;
        if (f.bit != BINARY && wordchar(p[n])) continue;
        s.handlebits(f.bit);
        s.rec->oletter = s.rec->cletter = 'h';
        p += n;
        return took::word;
    }
    return took::nothing;
}

// "H", "D" or "S": the access letter.
took accessletter(parser& s, const char*& p) noexcept {
    if (*p != 'H' && *p != 'D' && *p != 'S') return took::nothing;
    s.rec->aletter = *p++;
    return took::word;
}

// "fr" ... "xz": where the following flags ("f"), modes ("m") or both ("x")
// go.
took target(parser& s, const char*& p) noexcept {
    if (p[0] != 'f' && p[0] != 'm' && p[0] != 'x') return took::nothing;
    for (const targetletter& t : kTargets) {
        if (p[1] != t.letter || p[2] == 0 || wordchar(p[2])) continue;
        if (p[0] != 'm') {
            s.F1 = s.flagsat(t.first);
            s.F2 = s.flagsat(t.second);
        }
        if (p[0] != 'f') {
            s.M1 = s.modeat(t.first);
            s.M2 = s.modeat(t.second);
        }
        p += 2;
        return took::word;
    }
    return took::nothing;
}

// A stdio mode text: into M2 and M1, its flags into both targets.
took stdiomode(parser& s, const char*& p) noexcept {
    for (const modeword& m : kModes) {
        std::size_t n = std::strlen(m.word);
        if (!starts(p, m.word) || !followed(p, n, m.need)) continue;
        setmode(s.M2, m.word);
        if (s.M1 != s.M2) setmode(s.M1, s.M2);
        *s.F1 |= m.f1;
        *s.F2 |= *s.F1 | m.f2extra;
        if (m.whence != -1) s.rec->startwhence = m.whence;
        p += n;
        return took::word;
    }
    return took::nothing;
}

// Any other open-flag name; the first text that is none ends the words.
took oflagname(parser& s, const char*& p) noexcept {
    int bits = 0;
    const char* after = p;
    bool got = oflagsword1(&bits, p, &after) == 0;
    if (got) s.handlebits(bits);
    p = after;
    return got ? took::word : took::end;
}

// Tried in this order at each word; the last always decides.
constexpr recogniser kSteps[] = {blank,     opener,    closer,     stdstream, redirection,
                                 buffering, pipeword,  flagprefix, flagname,  accessletter,
                                 target,    stdiomode, oflagname};

// The path is the rest of the text after blanks; the first mode defaults
// to "r".
void takepath(abspec* rec, const char* p) noexcept {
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
    parser s{rec};
    const char* p = text;
    for (const char* prev = nullptr; *p && p != prev;) {
        prev = p;
        took t = took::nothing;
        for (recogniser step : kSteps) {
            t = step(s, p);
            if (t != took::nothing) break;
        }
        if (t == took::end) break;
    }
    while (*p == ' ' || *p == '\t') ++p;
    if (pathat) *pathat = static_cast<std::size_t>(p - text);
    takepath(rec, p);
    return 0;
}

int abspecparse(abspec* rec, const char* text) noexcept { return abspecparse_at(rec, text, nullptr); }
