// The file kit's streams, path parts and nested sections.
#include "kitfile.h"

#include <cstdio>
#include <string>
#include <unordered_set>

#include "csectex.h"
#include "expr/kits/kitargs.h"
#include "expr/pathguard.h"
#include "textutil/dlog.h"
#include "textutil/paths.h"
#include "win32/files.h"

namespace crepex::filek {

namespace {

using cev::kitargs::at;
using ckv::cv_t;
using ckv::kv_t;

constexpr int kPathMax = 1024;  // a path part, terminator included
constexpr int kSectName = 199;  // characters of a section name

// The streams fopenab opened and fcloseab has not closed.
std::unordered_set<std::FILE*>& streams() {
    // Never destroyed: streams a program forgot stay known.
    static auto* live = new std::unordered_set<std::FILE*>;
    return *live;
}

// The pointer is only looked up in the set, not followed, so a value that is not an open stream of
// this kit gives null without being touched.
std::FILE* stream(const kv_t* v) noexcept {
    if (!v || v->kind != KV_KPD || !v->payload.pd) return nullptr;
    auto* f = static_cast<std::FILE*>(v->payload.pd);
    return streams().count(f) ? f : nullptr;
}

bool text(const kv_t* v, std::string* out) {
    return v && v->kind == KV_KST && cev::kitargs::textcopy(v, out);
}

// A bad argument is reported in the result as ER; the return value stays 0, as in the other
// functions of this kit.
int pathpart(kv_t* r, const cv_t* a, bool dir) {
    std::string path;
    if (!text(at(a, 0), &path)) return r->seter(), 0;
    char buf[kPathMax];
    if (dir)
        pathdir(buf, path.c_str());
    else
        pathfile(buf, path.c_str());
    r->setst(buf);
    return 0;
}

}  // namespace

// The "+" and "b" may come in either order: "rb+" and "r+b" pass, while "r++", "rt" and an empty
// mode are refused.
int modeok(const char* mode) noexcept {
    if (!mode || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return 0;
    int plus = 0, bin = 0;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == '+' && !plus)
            plus = 1;
        else if (*p == 'b' && !bin)
            bin = 1;
        else
            return 0;
    }
    return 1;
}

int fopenab(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    std::string path, mode;
    std::FILE* f = nullptr;
    // The order matters: the mode is checked before its first character is used, and the guard is
    // asked last. Its flag tells whether the mode can write: false for "r", true for "r+", "w" and
    // "a".
    if (text(at(a, 0), &path) && text(at(a, 1), &mode) && modeok(mode.c_str()) &&
        cev::pathallowed(path.c_str(), mode[0] != 'r' || mode.find('+') != std::string::npos)) {
        f = win32::fopen(path.c_str(), mode.c_str());
        if (f) streams().insert(f);
    }
    r->setpd_pd(f);
    return 0;
}

int fwriteab(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    std::FILE* f = stream(at(a, 0));
    const char* data;
    int len, length;
    const kv_t* d = at(a, 1);
    if (!f || !d || d->kind != KV_KST || !cev::kitargs::text(d, &data, &len) ||
        !cev::kitargs::integer(at(a, 2), &length))
        return r->seter(), 0;
    // Never more than the text holds: bytes beyond it are not the program's.
    const int n = length < 0 ? 0 : length < len ? length : len;
    // The copy gives the log a terminated text, since data comes with a separate length, and keeps
    // it to 1800 bytes.
    const std::string shown(data, static_cast<std::size_t>(n < 1800 ? n : 1800));
    dlog("fwriteab data %.1800s size %d", shown.c_str(), length);
    const std::size_t wrote = n > 0 ? std::fwrite(data, 1, static_cast<std::size_t>(n), f) : 0;
    // Asking for more than the text holds writes what there is but answers -1: with 5 bytes,
    // length 8 writes 5 and fails, length 5 gives 0. Length 0 succeeds without writing; a negative
    // one fails.
    r->setsn_si(length >= 0 && n == length && wrote == static_cast<std::size_t>(n) ? 0 : -1);
    return 0;
}

int fcloseab(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    std::FILE* f = stream(at(a, 0));
    if (!f) return r->setsn_si(-1), 0;
    // Removed before closing because the pointer may not be used after fclose, even when fclose
    // reports an error.
    streams().erase(f);
    r->setsn_si(std::fclose(f) == 0 ? 0 : -1);
    return 0;
}

int pathtodir(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return pathpart(r, a, true); }
int pathtobase(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return pathpart(r, a, false); }

int executesect(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    std::string name;
    csectex* ex = csectex::running();
    // Takes exactly one text argument. The status of the nested section is not passed on: any
    // failure becomes ER.
    if (!a || a->count != 1 || !text(at(a, 0), &name) || name.size() > kSectName || !ex) return r->seter(), 0;
    if (ex->execnested(name.c_str()) == 0)
        r->setsn_si(0);
    else
        r->seter();
    return 0;
}

}  // namespace crepex::filek
