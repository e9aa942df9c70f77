// The forwarding descriptor: a second name and type code for a descriptor
// registered under another name. Its target is looked up by name on the
// first forwarded call that needs it and kept once found.
#include "types/ty.h"

namespace ctymod {

ctyredir::ctyredir(const char* name, cty* d, std::int32_t code) noexcept
    : cty(name), targetname_(d ? d->name() : nullptr), target_(d), code_(code) {}

ctyredir::ctyredir(const char* name, const char* tname, std::int32_t code) noexcept
    : cty(name), targetname_(tname), target_(findtype(tname)), code_(code) {}

cty* ctyredir::resolve() const noexcept {
    if (!target_ && targetname_) target_ = findtype(targetname_);
    return target_;
}

int ctyredir::code() const noexcept { return code_; }
int ctyredir::isredir() const noexcept { return 1; }
int ctyredir::isty() const noexcept { return 1; }
int ctyredir::defa() const noexcept { return 2; }
int ctyredir::defw() const noexcept { return 0; }
int ctyredir::defp() const noexcept { return 0; }

namespace {

// Depth of forwarding calls on this thread. A descriptor that resolves to
// itself, or a ring of forwarding descriptors naming each other, would
// recurse until the stack overflows; past this depth the base behaviour
// answers instead.
constexpr int kMaxRedirDepth = 32;
thread_local int redirdepth = 0;

struct depthguard {
    depthguard() noexcept { ++redirdepth; }
    ~depthguard() { --redirdepth; }
    depthguard(const depthguard&) = delete;
    depthguard& operator=(const depthguard&) = delete;
};

}  // namespace

// Forwards to the target, or answers with the base behaviour while there is
// none (or the forwarding runs in a ring).
#define MX_REDIR_FWD(ret, op, params, args)                  \
    ret ctyredir::op params const noexcept {                 \
        const cty* t = resolve();                            \
        if (t && t != this && redirdepth < kMaxRedirDepth) { \
            depthguard g;                                    \
            return t->op args;                               \
        }                                                    \
        return cty::op args;                                 \
    }

MX_REDIR_FWD(int, size, (), ())
MX_REDIR_FWD(int, isnumber, (), ())
MX_REDIR_FWD(int, isrealno, (), ())
MX_REDIR_FWD(int, issigned, (), ())
MX_REDIR_FWD(int, isstring, (), ())
MX_REDIR_FWD(int, isstruct, (), ())
MX_REDIR_FWD(int, isbyaddr, (), ())
MX_REDIR_FWD(int, isvarlen, (), ())
MX_REDIR_FWD(int, clear, (const cmod* m, void* e), (m, e))
MX_REDIR_FWD(int, incr, (const cmod* m, void* e), (m, e))
MX_REDIR_FWD(int, decr, (const cmod* m, void* e), (m, e))
MX_REDIR_FWD(int, memalign, (const cmod* m), (m))
MX_REDIR_FWD(int, memsize, (const cmod* m), (m))
MX_REDIR_FWD(int, copy, (const cmod* m, void* dst, const void* src), (m, dst, src))
MX_REDIR_FWD(int, swap, (const cmod* m, void* a, void* b), (m, a, b))
MX_REDIR_FWD(int, rot3, (const cmod* m, void* a, void* b, void* c), (m, a, b, c))
MX_REDIR_FWD(int, compare, (const cmod* m, const void* a, const void* b), (m, a, b))
MX_REDIR_FWD(int, scan, (const cmod* m, void* e, const char* text, char** end), (m, e, text, end))
MX_REDIR_FWD(int, print, (const cmod* m, char* text, int size, const void* e), (m, text, size, e))
MX_REDIR_FWD(int, format, (const cmod* m, char* text, int size, const void* e), (m, text, size, e))
MX_REDIR_FWD(int, formatawpm, (char* text, int size, int a, int w, int p, int mask, const void* e),
             (text, size, a, w, p, mask, e))
MX_REDIR_FWD(int, init, (const cmod* m, void* e), (m, e))
MX_REDIR_FWD(int, fini, (const cmod* m, void* e), (m, e))

// The number-group members mset<tag>, mget<tag>, set<tag>, get<tag>, listed at MX_TY_DECLARE_GROUP
// in types/ty.h.
#define MX_REDIR_GROUP(tag, T)                                                        \
    MX_REDIR_FWD(int, mset##tag, (const cmod* m, void* e, T v), (m, e, v))            \
    MX_REDIR_FWD(int, mget##tag, (const cmod* m, T* out, const void* e), (m, out, e)) \
    MX_REDIR_FWD(int, set##tag, (void* e, T v), (e, v))                               \
    MX_REDIR_FWD(int, get##tag, (T * out, const void* e), (out, e))
MX_TY_NUMGROUPS(MX_REDIR_GROUP)
#undef MX_REDIR_GROUP

MX_REDIR_FWD(int, msetstr, (const cmod* m, void* e, const char* text), (m, e, text))
MX_REDIR_FWD(int, mgetstr, (const cmod* m, char* out, int size, const void* e), (m, out, size, e))
MX_REDIR_FWD(int, setstr, (void* e, const char* text), (e, text))
MX_REDIR_FWD(int, getstr, (char* out, int size, const void* e), (out, size, e))
MX_REDIR_FWD(int, msetkv, (const cmod* m, void* e, const ckv::kv_t* v), (m, e, v))
MX_REDIR_FWD(int, mgetkv, (const cmod* m, ckv::kv_t* out, const void* e), (m, out, e))
MX_REDIR_FWD(int, setkv, (void* e, const ckv::kv_t* v), (e, v))
MX_REDIR_FWD(int, getkv, (ckv::kv_t * out, const void* e), (out, e))
MX_REDIR_FWD(int, ct, (const cmod* m), (m))
MX_REDIR_FWD(int, spare, (const cmod* m), (m))

#undef MX_REDIR_FWD

}  // namespace ctymod
