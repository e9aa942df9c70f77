#pragma once
// Type descriptors and the type registry.
//
// A type descriptor (ctymod::cty) knows how large an element of its type is,
// how it is aligned, how two elements compare, how an element is read from
// and written as text, and how it converts to and from every C scalar type,
// text and the tagged value ckv::kv_t. It holds no element: every element
// operation gets the element's address and a type module (types/tymod.h)
// that fixes the element's layout and display form.
//
// Descriptors are named (at most 19 characters; a longer name is cut, null is
// "") and register themselves, newest first, in one process-wide list when
// constructed; destruction unlinks them. findtype/matchtype turn a name into
// its descriptor. ctyredir gives a second name and its own type code to a
// descriptor registered under another name and forwards to it.
//
// Type code: up to four characters in an int, the first in the lowest byte,
// the rest zero ("si" is 0x6973, "stng" 0x676E7473): see tycode/tycodetext.
//
// ---- the operations, in order, with the base behaviour ------------------------
//  code 0, isredir 0, size 0, isty 1, isnumber .. isvarlen 0, defa 2 (0 left,
//  1 centre, 2 right), defw 0, defp 0;
//  clear: memsize(m) zero bytes; incr/decr -1; memalign 4; memsize 0;
//  copy/swap/rot3: memsize(m) bytes; compare: unsigned bytes, -1/0/1;
//  scan: pairs of hex digits (either case, no blanks skipped) until memsize(m)
//        bytes are stored or a pair is not hex; the rest zero-filled; end
//        after the last pair; 0;
//  print: "%02X" per byte, answers 2n; format: print, answers 0;
//  formatawpm: format under a temporary cmawpm(a, w, p, mask);
//  init/fini: clear;
//  conversion groups (sc ss si sl sL uc us ui ul uL sf sd sq pd pc str kv),
//  four each: mset<t>(m, e, v), mget<t>(m, out, e), set<t>(e, v),
//  get<t>(out, e): the base stores nothing and answers 0, the kv group -1;
//  ct -1; spare 0; the destructor unlinks.
// The virtual operations are called by those names; there is no separate
// non-virtual forward of the same name.
//
// Text buffers: every operation that writes a caller's text takes its size
// (at most size-1 characters, always terminated) and answers what it stored;
// a text that does not fit is cut, never overflowed.
//
// Modules: element operations take `const cmod*`. A null module stands for
// a plain cmod (a 2, w 0, p 0, mask 0) wherever a descriptor reads it.
//
// "sl"/"ul" are 32-bit, "sq" is an 8-byte double in a cell; the sq group
// passes long double values by value (converted through double).
//
// Derived descriptors override what their type needs; MX_TY_NUMGROUPS lists
// the fifteen number groups (tag, C type) so that a family can declare and
// define its overrides with one macro.
#include <cstddef>
#include <cstdint>

#include "textutil/logsink_fwd.h"
#include "types/tymod.h"
#include "values/kv.h"

namespace ctymod {

// Longest name kept (the name array holds one more for the terminator).
inline constexpr int kTyNameMax = 19;
// Work areas of the texts and dumps.
inline constexpr int kTyTextSize = 20000;
inline constexpr int kTyTestSize = 2000;

// The fifteen number groups, in order: X(tag, C type of the value).
// clang-format off
#define MX_TY_NUMGROUPS(X)                                                                            \
    X(sc, signed char)                                                                                \
    X(ss, short)                                                                                      \
    X(si, int)                                                                                        \
    X(sl, std::int32_t)                                                                               \
    X(sL, std::int64_t)                                                                               \
    X(uc, unsigned char)                                                                              \
    X(us, unsigned short)                                                                             \
    X(ui, unsigned int)                                                                               \
    X(ul, std::uint32_t)                                                                              \
    X(uL, std::uint64_t)                                                                              \
    X(sf, float)                                                                                      \
    X(sd, double)                                                                                     \
    X(sq, long double)                                                                                \
    X(pd, ::ckv::vpd_t)                                                                               \
    X(pc, ::ckv::vpc_t)
// clang-format on

// Declares the four operations of one number group: pre is `virtual` or
// nothing, post `override` or nothing.
// The members declared over MX_TY_NUMGROUPS (MX_TY_CONVGROUPS has all but pd and pc); the group
// macros of the descriptors (MX_TY_BASE_GROUP, MX_TY_REDIR_GROUP, MX_TY_AMT_GROUP,
// MX_TY_STRING_GROUP, MX_TY_CTYPE_GROUP) and their definitions in the .cpp files make the same
// names:
//   msetsc msetss msetsi msetsl msetsL msetuc msetus msetui msetul msetuL msetsf msetsd msetsq
//   msetpd msetpc mgetsc mgetss mgetsi mgetsl mgetsL mgetuc mgetus mgetui mgetul mgetuL mgetsf
//   mgetsd mgetsq mgetpd mgetpc setsc setss setsi setsl setsL setuc setus setui setul setuL setsf
//   setsd setsq setpd setpc getsc getss getsi getsl getsL getuc getus getui getul getuL getsf getsd
//   getsq getpd getpc
#define MX_TY_DECLARE_GROUP(tag, T, pre, post)                                             \
    pre int mset##tag(const ::ctymod::cmod* m, void* e, T v) const noexcept post;          \
    pre int mget##tag(const ::ctymod::cmod* m, T* out, const void* e) const noexcept post; \
    pre int set##tag(void* e, T v) const noexcept post;                                    \
    pre int get##tag(T* out, const void* e) const noexcept post;

// Packs up to four characters into a type code (the rest zero).
constexpr std::int32_t tycode(const char* s) noexcept {
    std::uint32_t v = 0;
    for (int i = 0; i < 4 && s[i]; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[i])) << (8 * i);
    return static_cast<std::int32_t>(v);
}
// The code's characters, lowest byte first, up to the first zero byte (at
// most four); buf needs 5 bytes. Answers buf.
char* tycodetext(char* buf, std::int32_t code) noexcept;

class cty {
public:
    explicit cty(const char* name) noexcept;
    virtual ~cty();  // 99: leaves the registry
    cty(const cty&) = delete;
    cty& operator=(const cty&) = delete;

    const char* name() const noexcept { return name_; }
    std::uint32_t namelen() const noexcept { return namelen_; }
    cty* next() const noexcept { return next_; }

    // 0-13: properties.
    virtual int code() const noexcept;
    virtual int isredir() const noexcept;
    virtual int size() const noexcept;
    virtual int isty() const noexcept;
    virtual int isnumber() const noexcept;
    virtual int isrealno() const noexcept;
    virtual int issigned() const noexcept;
    virtual int isstring() const noexcept;
    virtual int isstruct() const noexcept;
    virtual int isbyaddr() const noexcept;
    virtual int isvarlen() const noexcept;
    virtual int defa() const noexcept;
    virtual int defw() const noexcept;
    virtual int defp() const noexcept;

    // 14-28: element operations.
    virtual int clear(const cmod* m, void* e) const noexcept;
    virtual int incr(const cmod* m, void* e) const noexcept;
    virtual int decr(const cmod* m, void* e) const noexcept;
    virtual int memalign(const cmod* m) const noexcept;
    virtual int memsize(const cmod* m) const noexcept;
    virtual int copy(const cmod* m, void* dst, const void* src) const noexcept;
    virtual int swap(const cmod* m, void* a, void* b) const noexcept;
    virtual int rot3(const cmod* m, void* a, void* b, void* c) const noexcept;
    virtual int compare(const cmod* m, const void* a, const void* b) const noexcept;
    virtual int scan(const cmod* m, void* e, const char* text, char** end) const noexcept;
    virtual int print(const cmod* m, char* text, int size, const void* e) const noexcept;
    virtual int format(const cmod* m, char* text, int size, const void* e) const noexcept;
    virtual int formatawpm(char* text, int size, int a, int w, int p, int mask, const void* e) const noexcept;
    virtual int init(const cmod* m, void* e) const noexcept;
    virtual int fini(const cmod* m, void* e) const noexcept;

    // 29-88: the number groups.
#define MX_TY_BASE_GROUP(tag, T) MX_TY_DECLARE_GROUP(tag, T, virtual, )
    MX_TY_NUMGROUPS(MX_TY_BASE_GROUP)
#undef MX_TY_BASE_GROUP

    // 89-92: text; the get forms write at most size-1 characters.
    virtual int msetstr(const cmod* m, void* e, const char* text) const noexcept;
    virtual int mgetstr(const cmod* m, char* out, int size, const void* e) const noexcept;
    virtual int setstr(void* e, const char* text) const noexcept;
    virtual int getstr(char* out, int size, const void* e) const noexcept;

    // 93-96: tagged values; a null value counts as kind ER, a null out -1.
    virtual int msetkv(const cmod* m, void* e, const ckv::kv_t* v) const noexcept;
    virtual int mgetkv(const cmod* m, ckv::kv_t* out, const void* e) const noexcept;
    virtual int setkv(void* e, const ckv::kv_t* v) const noexcept;
    virtual int getkv(ckv::kv_t* out, const void* e) const noexcept;

    // 97, 98.
    virtual int ct(const cmod* m) const noexcept;
    virtual int spare(const cmod* m) const noexcept;

    // ---- non-virtual helpers ----------------------------------------------------
    template <std::size_t N>
    int print(const cmod* m, char (&text)[N], const void* e) const noexcept {
        return print(m, text, static_cast<int>(N), e);
    }
    template <std::size_t N>
    int format(const cmod* m, char (&text)[N], const void* e) const noexcept {
        return format(m, text, static_cast<int>(N), e);
    }
    template <std::size_t N>
    int getstr(char (&out)[N], const void* e) const noexcept {
        return getstr(out, static_cast<int>(N), e);
    }

    // The name into buf (at most size-1 characters); answers buf.
    char* tyname(char* buf, int size) const noexcept;
    // format(m, text, size, e); answers text.
    char* totext(char* text, int size, const cmod* m, const void* e) const noexcept;

    // Prints the element into a padded field:
    //  1. print into a 20000-byte work area (cut there, never overflowed);
    //  2. an empty text and a non-empty deftext: deftext instead;
    //  3. maxw < width: no padding, the whole text;
    //  4. else field = max(width, len) capped at maxw, the text cut to field,
    //     pad = field - len (0 when negative), placed by geta(m): 0 after,
    //     1 pad/2 before and the rest after, anything else before;
    //  5. out = prefix + leading blanks + text + trailing blanks + suffix
    //     (null prefix/suffix: nothing), cut to size-1 characters.
    // Defaults of the shorter forms: no deftext, width 0, maxw -1, no prefix
    // or suffix. Answers out.
    char* printfield(char* out, int size, const cmod* m, const void* e, const char* deftext, int width,
                     int maxw, const char* prefix, const char* suffix) const noexcept;
    char* printfield(char* out, int size, const cmod* m, const void* e, const char* deftext, int width,
                     int maxw) const noexcept {
        return printfield(out, size, m, e, deftext, width, maxw, nullptr, nullptr);
    }
    char* printfield(char* out, int size, const cmod* m, const void* e, const char* deftext,
                     const char* prefix, const char* suffix) const noexcept {
        return printfield(out, size, m, e, deftext, 0, -1, prefix, suffix);
    }
    char* printfield(char* out, int size, const cmod* m, const void* e, const char* deftext) const noexcept {
        return printfield(out, size, m, e, deftext, 0, -1, nullptr, nullptr);
    }
    char* printfield(char* out, int size, const cmod* m, const void* e, int width, int maxw,
                     const char* prefix, const char* suffix) const noexcept {
        return printfield(out, size, m, e, nullptr, width, maxw, prefix, suffix);
    }
    char* printfield(char* out, int size, const cmod* m, const void* e, int width, int maxw) const noexcept {
        return printfield(out, size, m, e, nullptr, width, maxw, nullptr, nullptr);
    }
    char* printfield(char* out, int size, const cmod* m, const void* e, const char* prefix,
                     const char* suffix) const noexcept {
        return printfield(out, size, m, e, nullptr, 0, -1, prefix, suffix);
    }
    char* printfield(char* out, int size, const cmod* m, const void* e) const noexcept {
        return printfield(out, size, m, e, nullptr, 0, -1, nullptr, nullptr);
    }

private:
    friend int tylink(cty** list, cty* d) noexcept;
    friend int tyappend(cty** list, cty* d) noexcept;
    friend int tyunlink(cty** list, cty* d) noexcept;

    char name_[kTyNameMax + 1];
    std::uint32_t namelen_;
    cty* next_;
};

// The forwarding descriptor. Answers on its own: code (its own), isredir 1,
// isty 1, defa 2, defw 0, defp 0 and the destructor. Every other operation
// resolves the target (findtype of the target name, once found it stays)
// and forwards with the same arguments; while no target is found the base
// behaviour answers (memsize 0, number conversions 0 storing nothing,
// tagged-value conversions -1). A target may itself forward.
class ctyredir : public cty {
public:
    // Target = d; target name = d's stored name (null when d is null).
    ctyredir(const char* name, cty* d, std::int32_t code) noexcept;
    // Target name = tname (not copied: it must outlive the descriptor);
    // target = findtype(tname) now, possibly null.
    ctyredir(const char* name, const char* tname, std::int32_t code) noexcept;
    ~ctyredir() override = default;

    // The target as it stands, without resolving.
    cty* target() const noexcept { return target_; }
    const char* targetname() const noexcept { return targetname_; }
    // The target, resolving it when it is still missing.
    cty* resolve() const noexcept;

    int code() const noexcept override;
    int isredir() const noexcept override;
    int size() const noexcept override;
    int isty() const noexcept override;
    int isnumber() const noexcept override;
    int isrealno() const noexcept override;
    int issigned() const noexcept override;
    int isstring() const noexcept override;
    int isstruct() const noexcept override;
    int isbyaddr() const noexcept override;
    int isvarlen() const noexcept override;
    int defa() const noexcept override;
    int defw() const noexcept override;
    int defp() const noexcept override;
    int clear(const cmod* m, void* e) const noexcept override;
    int incr(const cmod* m, void* e) const noexcept override;
    int decr(const cmod* m, void* e) const noexcept override;
    int memalign(const cmod* m) const noexcept override;
    int memsize(const cmod* m) const noexcept override;
    int copy(const cmod* m, void* dst, const void* src) const noexcept override;
    int swap(const cmod* m, void* a, void* b) const noexcept override;
    int rot3(const cmod* m, void* a, void* b, void* c) const noexcept override;
    int compare(const cmod* m, const void* a, const void* b) const noexcept override;
    int scan(const cmod* m, void* e, const char* text, char** end) const noexcept override;
    int print(const cmod* m, char* text, int size, const void* e) const noexcept override;
    int format(const cmod* m, char* text, int size, const void* e) const noexcept override;
    int formatawpm(char* text, int size, int a, int w, int p, int mask,
                   const void* e) const noexcept override;
    int init(const cmod* m, void* e) const noexcept override;
    int fini(const cmod* m, void* e) const noexcept override;
#define MX_TY_REDIR_GROUP(tag, T) MX_TY_DECLARE_GROUP(tag, T, , override)
    MX_TY_NUMGROUPS(MX_TY_REDIR_GROUP)
#undef MX_TY_REDIR_GROUP
    int msetstr(const cmod* m, void* e, const char* text) const noexcept override;
    int mgetstr(const cmod* m, char* out, int size, const void* e) const noexcept override;
    int setstr(void* e, const char* text) const noexcept override;
    int getstr(char* out, int size, const void* e) const noexcept override;
    int msetkv(const cmod* m, void* e, const ckv::kv_t* v) const noexcept override;
    int mgetkv(const cmod* m, ckv::kv_t* out, const void* e) const noexcept override;
    int setkv(void* e, const ckv::kv_t* v) const noexcept override;
    int getkv(ckv::kv_t* out, const void* e) const noexcept override;
    int ct(const cmod* m) const noexcept override;
    int spare(const cmod* m) const noexcept override;

    using cty::format;
    using cty::getstr;
    using cty::print;

private:
    const char* targetname_;
    mutable cty* target_;
    std::int32_t code_;
};

// ---- registry ------------------------------------------------------------------
// `list` is the address of a head pointer; null means the registry's own.

// The registry's head (newest first); null when empty.
cty** tyregistryhead() noexcept;

// The descriptor whose name begins text as a whole word, or null.
cty* findtype(const char* text) noexcept;
// 1 when a descriptor's namelen characters begin text (case-sensitive) and
// the next character is no letter, digit or "_"; the first match in list
// order wins. found receives the descriptor (or null), end the position after
// the name (or text); both may be null. Null text: 0.
int matchtype(cty** found, cty* const* list, const char* text, char** end) noexcept;
// Links d at the head (unlinking it first); 0.
int tylink(cty** list, cty* d) noexcept;
// Unlinks d if present and appends it at the tail; 0.
int tyappend(cty** list, cty* d) noexcept;
// Removes d if present and clears its next; a null d does nothing; 0.
int tyunlink(cty** list, cty* d) noexcept;
// matchtype, then tyunlink of what was found; 0.
int tyunlinkname(cty** list, const char* text) noexcept;
// 1 when d is reached by following next from `from`.
int tyinlist(const cty* from, const cty* d) noexcept;

// When *slot is null it becomes findtype(name); then writes
// "tymredir.setthat: %lX:%s\n" (the descriptor's address and name) or
// "tymredir.setthat: --\n" to standard output; answers *slot.
cty* setthat(cty** slot, const char* name) noexcept;

// ---- texts -----------------------------------------------------------------------
// Each writes at most size-1 characters, always terminated, and answers buf.

// The name, or "null".
char* tyname(char* buf, int size, const cty* d) noexcept;
// One item a descriptor in list order, the first after open, the others
// after sep, then close; empty when there is none. An item is the name, and
// for a forwarding descriptor ":" target name ":" resolved target's name,
// "null" for a missing part: "{ jymd:si32:si32, sc }". The two-argument
// forms use "{ ", ", ", " }", "{}".
char* tylist(char* buf, int size, cty* const* list, const char* open, const char* sep, const char* close,
             const char* empty) noexcept;
char* tylist(char* buf, int size, cty* const* list) noexcept;
char* tyregistry(char* buf, int size, const char* open, const char* sep, const char* close,
                 const char* empty) noexcept;
char* tyregistry(char* buf, int size) noexcept;

template <std::size_t N>
char* tyname(char (&buf)[N], const cty* d) noexcept {
    return tyname(buf, static_cast<int>(N), d);
}
template <std::size_t N>
char* tylist(char (&buf)[N], cty* const* list) noexcept {
    return tylist(buf, static_cast<int>(N), list);
}
template <std::size_t N>
char* tyregistry(char (&buf)[N]) noexcept {
    return tyregistry(buf, static_cast<int>(N));
}

// ---- dumps -------------------------------------------------------------------------
// Box tables written line by line to the sink (null: nowhere); `list` null
// means the registry. All answer 0.

// The type table under module m (or under a cmawpm built from its text).
int dumptypes(clxl::cbase* sink, const cmod* m, cty* const* list = nullptr) noexcept;
int dumptypes(clxl::cbase* sink, const char* modtext, cty* const* list = nullptr) noexcept;
// The two scan test tables of source under module m. A descriptor whose
// memsize(m) exceeds the 2000-byte element area gets a "memsize too large"
// row instead of being scanned.
int testtypes(clxl::cbase* sink, const cmod* m, const char* source, cty* const* list = nullptr) noexcept;
int testtypes(clxl::cbase* sink, const char* modtext, const char* source,
              cty* const* list = nullptr) noexcept;

}  // namespace ctymod
