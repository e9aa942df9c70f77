// fstatq: the stack program over a file's status; statpath and statmode.
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "win32/clock.h"
#include "win32/path.h"
#include "streams/fstat.h"
#include "textutil/ascii.h"
#include "textutil/dates.h"

int statpath(const char* path, struct stat* st) noexcept {
    struct stat tmp;
    struct stat* rec = st ? st : &tmp;
    if (!path) {
        std::memset(rec, 0, sizeof *rec);
        return -1;
    }
    std::string host = win32::hostpath(path);
    if (host.empty() || ::stat(host.c_str(), rec) != 0) {
        std::memset(rec, 0, sizeof *rec);
        return -1;
    }
    return 0;
}

int statmode(const char* path, struct stat* st, int* result, int mask) noexcept {
    struct stat tmp;
    struct stat* rec = st ? st : &tmp;
    int rc = statpath(path, rec);
    if (result) *result = rc;
    int mode = static_cast<int>(rec->st_mode & 0xFFFF);
    return (mode & mask) == mask ? 1 : 0;
}

namespace {

enum code {
    W_FEXIST,
    W_DEXIST,
    W_PATH,
    W_STATRC,
    W_STAT,
    W_TODAY,
    W_TIME,
    W_DEV,
    W_INO,
    W_RDEV,
    W_MODE,
    W_NLINK,
    W_SIZE,
    W_ATIME,
    W_MTIME,
    W_CTIME,
    W_UID,
    W_GID,
    W_S_IFMT,
    W_IS_IFMT,
    W_S_IFREG,
    W_S_IFDIR,
    W_S_IFCHR,
    W_IS_IFREG,
    W_IS_IFDIR,
    W_IS_IFCHR,
    W_ZERO,
    W_POP,
    W_ADD,
    W_SUB,
    W_MUL,
    W_AND,
    W_OR,
    W_XOR,
    W_DIV,
    W_MOD,
    W_GE,
    W_EQ,
    W_NE,
    W_LT,
    W_GT,
    W_NOT,
    W_INV,
    W_NEG
};

struct word {
    const char* text;
    bool whole;
    code op;
};

// In the order in which the words are tried: longer words before the words
// that are their prefixes.
const word kWords[] = {
    {"fexist", true, W_FEXIST},
    {"dexist", true, W_DEXIST},
    {"path", true, W_PATH},
    {"statrc", true, W_STATRC},
    {"stat", true, W_STAT},
    {"time-to-yyyymmdd", true, W_TODAY},
    {"time", true, W_TIME},
    {"st_dev", false, W_DEV},
    {"st_ino", false, W_INO},
    {"st_rdev", false, W_RDEV},
    {"st_mode", false, W_MODE},
    {"st_nlink", false, W_NLINK},
    {"st_size", false, W_SIZE},
    {"st_atime", false, W_ATIME},
    {"st_mtime", false, W_MTIME},
    {"st_ctime", false, W_CTIME},
    {"st_uid", false, W_UID},
    {"st_gid", false, W_GID},
    {"S_IFMT", false, W_S_IFMT},
    {"IS_IFMT", false, W_IS_IFMT},
    {"S_IFREG", false, W_S_IFREG},
    {"S_IFDIR", false, W_S_IFDIR},
    {"S_IFCHR", false, W_S_IFCHR},
    {"IS_IFREG", false, W_IS_IFREG},
    {"IS_IFDIR", false, W_IS_IFDIR},
    {"IS_IFCHR", false, W_IS_IFCHR},
    // Kinds and bits the platform of the file format does not have: 0.
    {"S_IFSOCK", false, W_ZERO},
    {"IS_IFSOCK", false, W_ZERO},
    {"S_IFLNK", false, W_ZERO},
    {"IS_IFLNK", false, W_ZERO},
    {"S_IFBLK", false, W_ZERO},
    {"IS_IFBLK", false, W_ZERO},
    {"S_IFIFO", false, W_ZERO},
    {"IS_IFIFO", false, W_ZERO},
    {"S_ISUID", false, W_ZERO},
    {"IS_ISUID", false, W_ZERO},
    {"S_ISGID", false, W_ZERO},
    {"IS_ISGID", false, W_ZERO},
    {"S_ISVTX", false, W_ZERO},
    {"IS_ISVTX", false, W_ZERO},
    {"S_IRWXU", false, W_ZERO},
    {"IS_IRWXU", false, W_ZERO},
    {"S_IRUSR", false, W_ZERO},
    {"IS_IRUSR", false, W_ZERO},
};

const word kOps[] = {
    {"pop", true, W_POP}, {"+", false, W_ADD},  {"-", false, W_SUB}, {"*", false, W_MUL}, {"&", false, W_AND},
    {"|", false, W_OR},   {"^", false, W_XOR},  {"/", false, W_DIV}, {"%", false, W_MOD}, {">=", false, W_GE},
    {"==", false, W_EQ},  {"!=", false, W_NE},  {"<", false, W_LT},  {">", false, W_GT},  {"!", false, W_NOT},
    {"~", false, W_INV},  {"u-", false, W_NEG},
};

constexpr int kStack = 20;
constexpr std::size_t kPathMax = 1023;

struct query {
    std::string path;
    bool pathok = true;  // false when the path is too long to use
    int rc = -1;         // result of the last status call
    struct stat st {};
    int stack[kStack];
    int depth = 0;

    void status() noexcept {
        if (!pathok) {
            std::memset(&st, 0, sizeof st);
            rc = -1;
            return;
        }
        rc = statpath(path.c_str(), &st);
    }
    bool push(int v) noexcept {
        if (depth >= kStack) return false;  // a full stack ends the program
        stack[depth++] = v;
        return true;
    }
    void setpath(const char* p, std::size_t n) {
        pathok = n <= kPathMax;
        path.assign(p, pathok ? n : 0);
    }
};

bool wordchar(char c) noexcept { return tu::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

const word* match(const word* table, std::size_t n, const char* p) noexcept {
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t len = std::strlen(table[i].text);
        if (std::strncmp(p, table[i].text, len) != 0) continue;
        if (table[i].whole && wordchar(p[len])) continue;
        return &table[i];
    }
    return nullptr;
}

int lowint(long long v) noexcept { return static_cast<int>(static_cast<std::uint32_t>(v)); }
int sizeint(long long v) noexcept { return v > INT_MAX ? INT_MAX : static_cast<int>(v); }

// What a step found at the cursor: nothing (the next one is tried), a word
// (the program goes on after it), or the end of the program.
enum class took { nothing, word, end };
using step = took (*)(query& q, const char*& p);

// "path" and its argument: a bracketed or quoted text ("(x)", "[x]", "{x}",
// "'x'"), or the rest of the program when it is not closed.
void readpath(query& q, const char*& p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) {
        q.setpath("", 0);
        return;
    }
    char open = *p;
    char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : open;
    const char* end = std::strchr(p + 1, close);
    if (end) {
        q.setpath(p + 1, static_cast<std::size_t>(end - p - 1));
        p = end + 1;
    } else {
        q.setpath(p, std::strlen(p));
        p += std::strlen(p);
    }
}

// The value a status word pushes; the st_ fields give their failure value
// when the last status call failed.
int wordvalue(query& q, code op) noexcept {
    bool fail = q.rc != 0;
    const struct stat& st = q.st;
    switch (op) {
    case W_FEXIST: q.status(); return (q.st.st_mode & 0x8000) ? 1 : 0;
    case W_DEXIST: q.status(); return (q.st.st_mode & 0x4000) ? 1 : 0;
    case W_STATRC: return q.rc;
    case W_STAT: q.status(); return q.rc != 0 ? 1 : 0;
    case W_TODAY: return ymdtoday();
    case W_TIME: return lowint(static_cast<long long>(win32::unixtime()));
    case W_DEV: return fail ? -1 : lowint(static_cast<long long>(st.st_dev));
    case W_INO: return fail ? -1 : static_cast<int>(st.st_ino & 0xFFFF);
    case W_RDEV: return fail ? -1 : lowint(static_cast<long long>(st.st_rdev));
    case W_MODE: return fail ? 0 : static_cast<int>(st.st_mode & 0xFFFF);
    case W_NLINK: return fail ? 0 : sizeint(static_cast<long long>(st.st_nlink));
    case W_SIZE: return fail ? 0 : sizeint(static_cast<long long>(st.st_size));
    case W_ATIME: return fail ? 0 : lowint(static_cast<long long>(st.st_atime));
    case W_MTIME: return fail ? 0 : lowint(static_cast<long long>(st.st_mtime));
    case W_CTIME: return fail ? 0 : lowint(static_cast<long long>(st.st_ctime));
    case W_UID: return fail ? -2 : lowint(static_cast<long long>(st.st_uid));
    case W_GID: return fail ? -2 : lowint(static_cast<long long>(st.st_gid));
    case W_S_IFMT: return 0xF000;
    case W_IS_IFMT: return (st.st_mode & 0xF000) == 0xF000 ? 1 : 0;
    case W_S_IFREG: return 0x8000;
    case W_S_IFDIR: return 0x4000;
    case W_S_IFCHR: return 0x2000;
    case W_IS_IFREG: return (st.st_mode & 0x8000) ? 1 : 0;
    case W_IS_IFDIR: return (st.st_mode & 0x4000) ? 1 : 0;
    case W_IS_IFCHR: return (st.st_mode & 0x2000) ? 1 : 0;
    default: return 0;  // W_ZERO
    }
}

// A status word of kWords: pushes its value ("path" sets the path).
took statusword(query& q, const char*& p) {
    const word* w = match(kWords, sizeof kWords / sizeof kWords[0], p);
    if (!w) return took::nothing;
    p += std::strlen(w->text);
    if (w->op == W_PATH) {
        readpath(q, p);
        return took::word;
    }
    return q.push(wordvalue(q, w->op)) ? took::word : took::end;
}

// "0x" and hex digits, saturated at the 32-bit maximum as strtoul does.
took hexnumber(query& q, const char*& p) noexcept {
    if (p[0] != '0' || (p[1] != 'x' && p[1] != 'X') || !tu::isxdigit(static_cast<unsigned char>(p[2])))
        return took::nothing;
    std::uint64_t v = 0;
    p += 2;
    while (tu::isxdigit(static_cast<unsigned char>(*p))) {
        int d = *p <= '9' ? *p - '0' : (tu::tolower(static_cast<unsigned char>(*p)) - 'a' + 10);
        v = v * 16 + static_cast<unsigned>(d);
        if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;
        ++p;
    }
    return q.push(static_cast<int>(static_cast<std::uint32_t>(v))) ? took::word : took::end;
}

// Decimal digits, saturated at INT_MAX as strtol does.
took decnumber(query& q, const char*& p) noexcept {
    if (*p < '0' || *p > '9') return took::nothing;
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p - '0');
        if (v > INT_MAX) v = INT_MAX;
        ++p;
    }
    return q.push(static_cast<int>(v)) ? took::word : took::end;
}

int unary(code op, int t) noexcept {
    std::uint32_t u = static_cast<std::uint32_t>(t);
    return op == W_NOT ? (t == 0 ? 1 : 0) : op == W_INV ? static_cast<int>(~u) : static_cast<int>(0u - u);
}

// Arithmetic wraps as 32-bit unsigned.
int binary(code op, int a, int b) noexcept {
    std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
    switch (op) {
    case W_ADD: return static_cast<int>(ua + ub);
    case W_SUB: return static_cast<int>(ua - ub);
    case W_MUL: return static_cast<int>(ua * ub);
    case W_AND: return a & b;
    case W_OR: return a | b;
    case W_XOR: return a ^ b;
    // Division by 0 gives 0; INT_MIN / -1 wraps to INT_MIN instead of
    // trapping.
    case W_DIV: return b == 0 ? 0 : (b == -1 ? static_cast<int>(0u - ua) : a / b);
    case W_MOD: return (b == 0 || b == -1) ? 0 : a % b;
    case W_GE: return a >= b;
    case W_EQ: return a == b;
    case W_NE: return a != b;
    case W_LT: return a < b;
    case W_GT: return a > b;
    default: return 0;
    }
}

// "pop" or an operator of kOps on the top of the stack. An unknown word, or
// an operator without its operands, ends the program.
took operation(query& q, const char*& p) noexcept {
    const word* o = match(kOps, sizeof kOps / sizeof kOps[0], p);
    if (!o) return took::end;
    bool unaryop = o->op == W_NOT || o->op == W_INV || o->op == W_NEG;
    int operands = o->op == W_POP || unaryop ? 1 : 2;
    if (q.depth < operands) return took::end;
    p += std::strlen(o->text);
    if (o->op == W_POP) {
        --q.depth;
    } else if (unaryop) {
        q.stack[q.depth - 1] = unary(o->op, q.stack[q.depth - 1]);
    } else {
        int b = q.stack[--q.depth];
        q.stack[q.depth - 1] = binary(o->op, q.stack[q.depth - 1], b);
    }
    return took::word;
}

// Tried in this order at each word; the last always decides.
constexpr step kSteps[] = {statusword, hexnumber, decnumber, operation};

int runquery(const char* path, const char* prog) {
    query q;
    if (path) q.setpath(path, std::strlen(path));
    if (!prog) return 0;
    const char* p = prog;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        took t = took::nothing;
        for (step s : kSteps) {
            t = s(q, p);
            if (t != took::nothing) break;
        }
        if (t == took::end) break;
    }
    return q.depth > 0 ? q.stack[q.depth - 1] : 0;
}

}  // namespace

int fstatq(const char* path, const char* program) noexcept {
    try {
        return runquery(path, program);
    } catch (...) {
        return 0;
    }
}

int fstatq(const char* program) noexcept { return fstatq(nullptr, program); }
