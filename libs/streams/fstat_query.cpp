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
    W_FEXIST, W_DEXIST, W_PATH, W_STATRC, W_STAT, W_TODAY, W_TIME, W_DEV, W_INO, W_RDEV, W_MODE,
    W_NLINK, W_SIZE, W_ATIME, W_MTIME, W_CTIME, W_UID, W_GID, W_S_IFMT, W_IS_IFMT, W_S_IFREG,
    W_S_IFDIR, W_S_IFCHR, W_IS_IFREG, W_IS_IFDIR, W_IS_IFCHR, W_ZERO, W_POP, W_ADD, W_SUB, W_MUL,
    W_AND, W_OR, W_XOR, W_DIV, W_MOD, W_GE, W_EQ, W_NE, W_LT, W_GT, W_NOT, W_INV, W_NEG
};

struct word {
    const char* text;
    bool whole;
    code op;
};

// In the order in which the words are tried: longer words before the words
// that are their prefixes.
const word kWords[] = {
    {"fexist", true, W_FEXIST},   {"dexist", true, W_DEXIST},
    {"path", true, W_PATH},       {"statrc", true, W_STATRC},
    {"stat", true, W_STAT},       {"time-to-yyyymmdd", true, W_TODAY},
    {"time", true, W_TIME},       {"st_dev", false, W_DEV},
    {"st_ino", false, W_INO},     {"st_rdev", false, W_RDEV},
    {"st_mode", false, W_MODE},   {"st_nlink", false, W_NLINK},
    {"st_size", false, W_SIZE},   {"st_atime", false, W_ATIME},
    {"st_mtime", false, W_MTIME}, {"st_ctime", false, W_CTIME},
    {"st_uid", false, W_UID},     {"st_gid", false, W_GID},
    {"S_IFMT", false, W_S_IFMT},  {"IS_IFMT", false, W_IS_IFMT},
    {"S_IFREG", false, W_S_IFREG}, {"S_IFDIR", false, W_S_IFDIR},
    {"S_IFCHR", false, W_S_IFCHR}, {"IS_IFREG", false, W_IS_IFREG},
    {"IS_IFDIR", false, W_IS_IFDIR}, {"IS_IFCHR", false, W_IS_IFCHR},
    // Kinds and bits the platform of the file format does not have: 0.
    {"S_IFSOCK", false, W_ZERO},  {"IS_IFSOCK", false, W_ZERO},
    {"S_IFLNK", false, W_ZERO},   {"IS_IFLNK", false, W_ZERO},
    {"S_IFBLK", false, W_ZERO},   {"IS_IFBLK", false, W_ZERO},
    {"S_IFIFO", false, W_ZERO},   {"IS_IFIFO", false, W_ZERO},
    {"S_ISUID", false, W_ZERO},   {"IS_ISUID", false, W_ZERO},
    {"S_ISGID", false, W_ZERO},   {"IS_ISGID", false, W_ZERO},
    {"S_ISVTX", false, W_ZERO},   {"IS_ISVTX", false, W_ZERO},
    {"S_IRWXU", false, W_ZERO},   {"IS_IRWXU", false, W_ZERO},
    {"S_IRUSR", false, W_ZERO},   {"IS_IRUSR", false, W_ZERO},
};

const word kOps[] = {
    {"pop", true, W_POP}, {"+", false, W_ADD}, {"-", false, W_SUB}, {"*", false, W_MUL},
    {"&", false, W_AND},  {"|", false, W_OR},  {"^", false, W_XOR}, {"/", false, W_DIV},
    {"%", false, W_MOD},  {">=", false, W_GE}, {"==", false, W_EQ}, {"!=", false, W_NE},
    {"<", false, W_LT},   {">", false, W_GT},  {"!", false, W_NOT}, {"~", false, W_INV},
    {"u-", false, W_NEG},
};

constexpr int kStack = 20;
constexpr std::size_t kPathMax = 1023;

struct query {
    std::string path;
    bool pathok = true;       // false when the path is too long to use
    int rc = -1;              // result of the last status call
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

int runquery(const char* path, const char* prog) {
    query q;
    if (path) q.setpath(path, std::strlen(path));
    if (!prog) return 0;
    const char* p = prog;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        const word* w = match(kWords, sizeof kWords / sizeof kWords[0], p);
        if (!w) w = nullptr;
        bool fail = q.rc != 0;
        if (w) {
            p += std::strlen(w->text);
            bool ok = true;
            switch (w->op) {
            case W_FEXIST:
                q.status();
                ok = q.push((q.st.st_mode & 0x8000) ? 1 : 0);
                break;
            case W_DEXIST:
                q.status();
                ok = q.push((q.st.st_mode & 0x4000) ? 1 : 0);
                break;
            case W_PATH: {
                while (*p == ' ' || *p == '\t') ++p;
                if (!*p) {
                    q.setpath("", 0);
                    break;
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
                break;
            }
            case W_STATRC: ok = q.push(q.rc); break;
            case W_STAT:
                q.status();
                ok = q.push(q.rc != 0 ? 1 : 0);
                break;
            case W_TODAY: ok = q.push(ymdtoday()); break;
            case W_TIME: ok = q.push(lowint(static_cast<long long>(win32::unixtime()))); break;
            case W_DEV: ok = q.push(fail ? -1 : lowint(static_cast<long long>(q.st.st_dev))); break;
            case W_INO: ok = q.push(fail ? -1 : static_cast<int>(q.st.st_ino & 0xFFFF)); break;
            case W_RDEV: ok = q.push(fail ? -1 : lowint(static_cast<long long>(q.st.st_rdev))); break;
            case W_MODE: ok = q.push(fail ? 0 : static_cast<int>(q.st.st_mode & 0xFFFF)); break;
            case W_NLINK: ok = q.push(fail ? 0 : sizeint(static_cast<long long>(q.st.st_nlink))); break;
            case W_SIZE: ok = q.push(fail ? 0 : sizeint(static_cast<long long>(q.st.st_size))); break;
            case W_ATIME: ok = q.push(fail ? 0 : lowint(static_cast<long long>(q.st.st_atime))); break;
            case W_MTIME: ok = q.push(fail ? 0 : lowint(static_cast<long long>(q.st.st_mtime))); break;
            case W_CTIME: ok = q.push(fail ? 0 : lowint(static_cast<long long>(q.st.st_ctime))); break;
            case W_UID: ok = q.push(fail ? -2 : lowint(static_cast<long long>(q.st.st_uid))); break;
            case W_GID: ok = q.push(fail ? -2 : lowint(static_cast<long long>(q.st.st_gid))); break;
            case W_S_IFMT: ok = q.push(0xF000); break;
            case W_IS_IFMT: ok = q.push((q.st.st_mode & 0xF000) == 0xF000 ? 1 : 0); break;
            case W_S_IFREG: ok = q.push(0x8000); break;
            case W_S_IFDIR: ok = q.push(0x4000); break;
            case W_S_IFCHR: ok = q.push(0x2000); break;
            case W_IS_IFREG: ok = q.push((q.st.st_mode & 0x8000) ? 1 : 0); break;
            case W_IS_IFDIR: ok = q.push((q.st.st_mode & 0x4000) ? 1 : 0); break;
            case W_IS_IFCHR: ok = q.push((q.st.st_mode & 0x2000) ? 1 : 0); break;
            case W_ZERO: ok = q.push(0); break;
            default: break;
            }
            if (!ok) break;
            continue;
        }
        if ((p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) && tu::isxdigit(static_cast<unsigned char>(p[2]))) {
            std::uint64_t v = 0;
            p += 2;
            while (tu::isxdigit(static_cast<unsigned char>(*p))) {
                int d = *p <= '9' ? *p - '0' : (tu::tolower(static_cast<unsigned char>(*p)) - 'a' + 10);
                v = v * 16 + static_cast<unsigned>(d);
                if (v > 0xFFFFFFFFull) v = 0xFFFFFFFFull;  // saturates as strtoul does
                ++p;
            }
            if (!q.push(static_cast<int>(static_cast<std::uint32_t>(v)))) break;
            continue;
        }
        if (*p >= '0' && *p <= '9') {
            long long v = 0;
            while (*p >= '0' && *p <= '9') {
                v = v * 10 + (*p - '0');
                if (v > INT_MAX) v = INT_MAX;  // saturates as strtol does
                ++p;
            }
            if (!q.push(static_cast<int>(v))) break;
            continue;
        }
        const word* o = match(kOps, sizeof kOps / sizeof kOps[0], p);
        if (!o) break;  // an unknown word ends the program
        if (o->op == W_POP) {
            if (q.depth == 0) break;
            --q.depth;
            p += std::strlen(o->text);
            continue;
        }
        bool unary = o->op == W_NOT || o->op == W_INV || o->op == W_NEG;
        // An operator without its operands ends the program.
        if (q.depth < (unary ? 1 : 2)) break;
        p += std::strlen(o->text);
        if (unary) {
            int& t = q.stack[q.depth - 1];
            std::uint32_t u = static_cast<std::uint32_t>(t);
            t = o->op == W_NOT ? (t == 0 ? 1 : 0) : o->op == W_INV ? static_cast<int>(~u)
                                                                   : static_cast<int>(0u - u);
            continue;
        }
        int b = q.stack[--q.depth];
        int a = q.stack[q.depth - 1];
        std::uint32_t ua = static_cast<std::uint32_t>(a), ub = static_cast<std::uint32_t>(b);
        int r = 0;
        switch (o->op) {
        case W_ADD: r = static_cast<int>(ua + ub); break;
        case W_SUB: r = static_cast<int>(ua - ub); break;
        case W_MUL: r = static_cast<int>(ua * ub); break;
        case W_AND: r = a & b; break;
        case W_OR: r = a | b; break;
        case W_XOR: r = a ^ b; break;
        // Division by 0 gives 0; INT_MIN / -1 wraps to INT_MIN instead of
        // trapping.
        case W_DIV: r = b == 0 ? 0 : (b == -1 ? static_cast<int>(0u - ua) : a / b); break;
        case W_MOD: r = (b == 0 || b == -1) ? 0 : a % b; break;
        case W_GE: r = a >= b; break;
        case W_EQ: r = a == b; break;
        case W_NE: r = a != b; break;
        case W_LT: r = a < b; break;
        case W_GT: r = a > b; break;
        default: break;
        }
        q.stack[q.depth - 1] = r;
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
