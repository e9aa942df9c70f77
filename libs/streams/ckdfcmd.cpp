// ckdf::command: one line of command words over a keyed data file.
#include <cstring>

#include "streams/ckdf.h"
#include "textutil/cursor.h"

namespace {

enum cmdword {
    C_KDPATH,
    C_KDXKEY,
    C_KDRKEY,
    C_CREATE,
    C_UNLINK,
    C_ADDF,
    C_ADDV,
    C_MAKELIST,
    C_LXLPRINTF,
    C_EXTF,
    C_EXTV,
    C_UMD5,
    C_VMD5
};

// Tried in this order; a word is recognised as a prefix of the text and
// takes its arguments after it.
struct cmdname {
    const char* word;
    cmdword op;
    int nargs;
};
constexpr cmdname kCmdWords[] = {
    {"kdpath", C_KDPATH, 1}, {"kdxkey", C_KDXKEY, 1},     {"kdrkey", C_KDRKEY, 1},
    {"create", C_CREATE, 0}, {"unlink", C_UNLINK, 0},     {"addf", C_ADDF, 2},
    {"addv", C_ADDV, 2},     {"makelist", C_MAKELIST, 0}, {"lxlprintf", C_LXLPRINTF, 0},
    {"extf", C_EXTF, 3},     {"extv", C_EXTV, 2},         {"umd5", C_UMD5, 0},
    {"vmd5", C_VMD5, 0},
};

// The command word at the text, or null.
const cmdname* findcmd(const char* text) noexcept {
    for (const cmdname& c : kCmdWords) {
        if (std::strncmp(text, c.word, std::strlen(c.word)) == 0) return &c;
    }
    return nullptr;
}

// One argument into a buffer of 2000 bytes. An argument longer than 1999
// characters is refused (false) instead of cut.
// dst holds kArgSize + 1 bytes, so that an overlong argument shows.
bool getarg(char* dst, char** cur) noexcept {
    scanarg(dst, ckdf::kArgSize + 1, cur);
    return std::strlen(dst) < ckdf::kArgSize;
}

void appendreply(char* reply, int size, const char* value) noexcept {
    std::size_t len = std::strlen(reply);
    std::size_t room = static_cast<std::size_t>(size) - 1 - len;
    const char* parts[2] = {"|", value};
    for (const char* s : parts) {
        std::size_t n = std::strlen(s);
        if (n > room) n = room;
        std::memcpy(reply + len, s, n);
        len += n;
        room -= n;
    }
    reply[len] = 0;
}

int hexnumber(const char* s) noexcept {
    unsigned v = 0;
    while (*s == ' ' || *s == '\t') ++s;
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s += 2;
    for (; *s; ++s) {
        int d = (*s >= '0' && *s <= '9')   ? *s - '0'
                : (*s >= 'a' && *s <= 'f') ? *s - 'a' + 10
                : (*s >= 'A' && *s <= 'F') ? *s - 'A' + 10
                                           : -1;
        if (d < 0) break;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return static_cast<int>(v & 0xFF);
}

}  // namespace

int ckdf::command(char* reply, int size, const char* text, const char** rest) noexcept {
    char own[kArgSize];
    if (!reply || size <= 0) {
        reply = own;
        size = static_cast<int>(sizeof own);
    }
    reply[0] = 0;
    if (!text) {
        if (rest) *rest = text;
        return 0;
    }
    char* cur = const_cast<char*>(text);
    int result = 0;
    auto fail = [&result](int rc) {
        if (rc != 0 && result == 0) result = -1;
    };
    char a1[kArgSize + 1], a2[kArgSize + 1], a3[kArgSize + 1];
    for (;;) {
        scanblanks(&cur);
        if (!*cur) break;
        const cmdname* c = findcmd(cur);
        if (!c) break;  // an unknown word stops the line
        cmdword w = c->op;
        char* wordstart = cur;
        cur += std::strlen(c->word);
        char* args[3] = {a1, a2, a3};
        bool ok = true;
        for (int k = 0; k < c->nargs && ok; ++k) ok = getarg(args[k], &cur);
        if (!ok || (w == C_KDPATH && std::strlen(a1) >= ckdab::kPathSize)) {
            // Refused: an argument longer than 1999 characters, or a path
            // longer than 1023 (a cut path would name another file).
            cur = wordstart;
            result = -1;
            break;
        }
        switch (w) {
        case C_KDPATH: ab_.setpath(a1); break;
        case C_KDXKEY: ab_.setxkey(hexnumber(a1)); break;
        case C_KDRKEY: ab_.setrkey(a1); break;
        case C_CREATE: fail(ab_.create()); break;
        case C_UNLINK: fail(unlinkfile()); break;
        case C_ADDF: fail(addf(a1, a2)); break;
        case C_ADDV: fail(addv(a1, a2)); break;
        case C_MAKELIST: makelist(); break;
        case C_LXLPRINTF: dumpout(); break;
        case C_EXTF: fail(extf(a1, a2, a3)); break;
        case C_EXTV: {
            char value[kArgSize];
            extv(value, static_cast<int>(sizeof value), a1, a2);
            appendreply(reply, size, value);
            break;
        }
        case C_UMD5: fail(umd5()); break;
        case C_VMD5: fail(vmd5()); break;
        default: break;
        }
    }
    if (rest) *rest = cur;
    return result;
}
