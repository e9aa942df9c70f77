// The named-constant tree: its shape and the sections whose contents are
// fixed here (character sets, mathematics, signals, resource limits, the
// framework's indicator IDs, the stdio streams). The long families of
// Windows and X11 names and the open-flag lists are in kvconst_gen.cpp.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "values/kvconst.h"
#include "values/kvconst_gen.h"

namespace ckv {

namespace {

// Builds the tree as static arrays, from the leaves up: each leaf array ends in a marker, a
// section's DIR node points to the array, a ".desc" wrapper points to the section, and groups and
// the root list collect the wrappers. Every link is the address of a first element's header plus
// hand-passed or deduced counts, so an array has to be defined, or declared with its size, before
// the DIR that uses it. Two static objects finish the work at start-up: one stores the stdio
// streams, the other registers the indexed search for the root.
constexpr std::int32_t LIVE = NKF_LIVE;

// Expands to two initialisers, the name and its length. It needs a string literal, because sizeof
// counts the characters and the closing NUL: "TRUE" gives 5 - 1 = 4. The index gives up on the
// whole tree if a name's length differs from its strlen.
#define NAME(s) s, static_cast<std::int16_t>(sizeof(s) - 1)
#define SN(s, v) \
    { {NAME(s), NK_STRIDE_KSN, LIVE | NKF_KSN}, v }
#define UN(s, v) \
    { {NAME(s), NK_STRIDE_KUN, LIVE | NKF_KUN}, v }
#define SR(s, v) \
    { {NAME(s), NK_STRIDE_KSR, LIVE | NKF_KSR}, v }
// The value comes before the header in this kind, unlike the others, so a node's address is not
// the address of its element. n is the number of characters without the closing NUL and is written
// by hand; change it together with the text.
#define ST(s, text, n)                                           \
    {                                                            \
        {text, n, 1}, { NAME(s), NK_STRIDE_KST, LIVE | NKF_KST } \
    }
// slots is the size of the child array with its end marker, count the children alone. A wrapper
// passes 1, 1 because its child is a one-element array that has no marker.
#define DIR(s, child, slots, count) \
    { {NAME(s), NK_STRIDE_DIR, LIVE | NKF_DIR}, child, slots, count }
// An end marker keeps its array's stride and kind bit but has no name, length -1 and no live bit.
// The null name is what makes the search callbacks skip such a node if they are handed one.
#define END_SN \
    { {nullptr, -1, NK_STRIDE_KSN, NKF_KSN}, 0 }
#define END_UN \
    { {nullptr, -1, NK_STRIDE_KUN, NKF_KUN}, 0 }
#define END_SR \
    { {nullptr, -1, NK_STRIDE_KSR, NKF_KSR}, 0.0 }
#define END_ST                                                   \
    {                                                            \
        {nullptr, 0, 0}, { nullptr, -1, NK_STRIDE_KST, NKF_KST } \
    }
#define END_DIR \
    { {nullptr, -1, NK_STRIDE_DIR, NKF_DIR}, nullptr, 0, 0 }

// ---- nk.lcset ----
constexpr std::array<char, 129> make_ascii() {
    // Value-initialised, so a[128], which the loop does not reach, stays 0 and closes the 128
    // characters like a string's NUL.
    std::array<char, 129> a{};
    for (int i = 0; i < 128; ++i) a[i] = static_cast<char>(i);
    return a;
}
// Has static storage, so the pointer that CS_ASCII keeps into it stays valid for the whole run.
constexpr std::array<char, 129> kAscii = make_ascii();

// The lengths have to be given: CS_ASCII begins with character 0, so strlen would make it empty.
// An escaped character counts once, which gives CS_PUNCT 32, and CS_XDIGIT lists the ten digits
// twice, 16 + 16 = 32.
const nk_st lcset[] = {
    ST("CS_ALNUM", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 62),
    ST("CS_ALPHA", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 52),
    ST("CS_ASCII", kAscii.data(), 128),
    ST("CS_DIGIT", "0123456789", 10),
    ST("CS_LOWER", "abcdefghijklmnopqrstuvwxyz", 26),
    ST("CS_PUNCT", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", 32),
    ST("CS_UPPER", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 26),
    ST("CS_BDIGIT", "01", 2),
    ST("CS_ODIGIT", "01234567", 8),
    ST("CS_DDIGIT", "0123456789", 10),
    ST("CS_XDIGIT", "0123456789ABCDEF0123456789abcdef", 32),
    ST("CS_UPPER_", "ABCDEFGHIJKLMNOPQRSTUVWXYZ_", 27),
    ST("CS_LOWER_", "abcdefghijklmnopqrstuvwxyz_", 27),
    ST("CS_ALPHA_", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_", 53),
    ST("CS_ALNUM_", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", 63),
    ST("CS_SPACETAB", " \t", 2),
    END_ST,
};

// ---- nk.lmath ----
const nk_sn lmath_sn[] = {SN("TRUE", 1), SN("FALSE", 0), SN("HIZ", 2), END_SN};

// The multiples below are computed from this at compile time; 2 * kPi and 4 * kPi only change the
// binary exponent, while 3 * kPi is rounded once more.
constexpr double kPi = 3.14159265358979323846;
const nk_sr lmath_sr[] = {
    SR("M_E", 2.7182818284590452354),
    SR("M_LOG2E", 1.4426950408889634074),
    SR("M_LOG10E", 0.43429448190325182765),
    SR("M_LN2", 0.69314718055994530942),
    SR("M_LN10", 2.30258509299404568402),
    SR("M_PI", kPi),
    SR("M_2PI", 2 * kPi),
    SR("M_3PI", 3 * kPi),
    SR("M_4PI", 4 * kPi),
    SR("M_PI_2", 1.57079632679489661923),
    SR("M_PI_4", 0.78539816339744830962),
    SR("M_1_PI", 0.31830988618379067154),
    SR("M_2_PI", 0.63661977236758134308),
    SR("M_2_SQRTPI", 1.12837916709551257390),
    SR("M_SQRT2", 1.41421356237309504880),
    SR("M_SQRT1_2", 0.70710678118654752440),
    SR("M_ER_EQUITORIAL", 6378099.0),
    SR("M_ER_EQUITORIAL_DELTA", 116.0),
    SR("M_ER_EQUIVOLUME", 6371200.0),
    SR("M_ER_POLAR", 6356631.0),
    END_SR,
};

// Brings the function pointer to the one type the node can hold. Whoever calls it must first cast
// it back to double (*)(double); a call through another function type is undefined.
vpc_t fn(double (*f)(double)) noexcept { return reinterpret_cast<vpc_t>(f); }
// std::sin and std::cos are overloaded, so the static_cast is needed to pick the double version
// before its address is taken.
const nk_pc lmath_pc[] = {
    {{NAME("sin"), NK_STRIDE_KPC, LIVE | NKF_KPC},
     fn(static_cast<double (*)(double)>(&std::sin)),
     "sd",
     "sd"},
    {{NAME("cos"), NK_STRIDE_KPC, LIVE | NKF_KPC},
     fn(static_cast<double (*)(double)>(&std::cos)),
     "sd",
     "sd"},
    {{nullptr, -1, NK_STRIDE_KPC, NKF_KPC}, nullptr, nullptr, nullptr},
};

// ---- nk.lsignal: the numbers of the original platform, not the host's ----
const nk_sn lsignal[] = {
    SN("SIGHUP", 1),     SN("SIGINT", 2),
    SN("SIGQUIT", 3),    SN("SIGILL", 4),
    SN("SIGTRAP", 5),    SN("SIGABRT", 22),
    SN("SIGIOT", 6),     SN("SIGBUS", 7),
    SN("SIGFPE", 8),     SN("SIGKILL", 9),
    SN("SIGUSR1", 10),   SN("SIGSEGV", 11),
    SN("SIGUSR2", 12),   SN("SIGPIPE", 13),
    SN("SIGALRM", 14),   SN("SIGTERM", 15),
    SN("SIGSTKFLT", 16), SN("SIGCHLD", 17),
    SN("SIGCONT", 18),   SN("SIGSTOP", 19),
    SN("SIGTSTP", 20),   SN("SIGBREAK", 21),
    SN("SIGTTIN", 21),   SN("SIGTTOU", 22),
    SN("SIGURG", 23),    SN("SIGXCPU", 24),
    SN("SIGXFSZ", 25),   SN("SIGVTALRM", 26),
    SN("SIGPROF", 27),   SN("SIGWINCH", 28),
    SN("SIGLOST", 29),   SN("SIGIO", 29),
    SN("SIGPWR", 30),    SN("SIGSYS", 31),
    SN("SIGUNUSED", 31), SN("SIGCLD", 17),
    SN("SIGPOLL", 29),   END_SN,
};

// ---- nk.lrlimit ----
const nk_sn lrlimit[] = {
    SN("RLIMIT_CPU", 0),
    SN("RLIMIT_FSIZE", 1),
    SN("RLIMIT_DATA", 2),
    SN("RLIMIT_STACK", 3),
    SN("RLIMIT_CORE", 4),
    SN("RLIMIT_RSS", 5),
    SN("RLIMIT_NPROC", 6),
    SN("RLIMIT_NOFILE", 7),
    SN("RLIMIT_OFILE", 7),
    SN("RLIMIT_MEMLOCK", 8),
    SN("RLIMIT_AS", 9),
    SN("RLIMIT_LOCKS", 10),
    SN("RLIMIT_SIGPENDING", 11),
    SN("RLIMIT_MSGQUEUE", 12),
    SN("RLIMIT_NICE", 13),
    SN("RLIMIT_RTPRIO", 14),
    SN("RLIMIT_RTTIME", 15),
    SN("RLIMIT_NLIMITS", 16),
    END_SN,
};

// ---- nk.lwmfc: status-bar indicator IDs and styles ----
#define XI(c) UN("ID_INDICATOR_X" #c, 0xE710 + (#c[0] - 'A'))
// XI takes the first character of its stringised argument as an offset from 'A': XI(A) gives
// 0xE710 and XI(Z) gives 0xE710 + 25 = 0xE729. Several SBT_ and SBPS_ names share a value, which
// does no harm since the search compares names only.
const nk_un lwmfc[] = {
    UN("ID_INDICATOR_EXT", 0xE700),
    UN("ID_INDICATOR_CAPS", 0xE701),
    UN("ID_INDICATOR_NUM", 0xE702),
    UN("ID_INDICATOR_SCRL", 0xE703),
    UN("ID_INDICATOR_OVR", 0xE704),
    UN("ID_INDICATOR_REC", 0xE705),
    UN("ID_INDICATOR_KANA", 0xE706),
    XI(A),
    XI(B),
    XI(C),
    XI(D),
    XI(E),
    XI(F),
    XI(G),
    XI(H),
    XI(I),
    XI(J),
    XI(K),
    XI(L),
    XI(M),
    XI(N),
    XI(O),
    XI(P),
    XI(Q),
    XI(R),
    XI(S),
    XI(T),
    XI(U),
    XI(V),
    XI(W),
    XI(X),
    XI(Y),
    XI(Z),
    UN("SBT_OWNERDRAW", 0x1000),
    UN("SBT_NOBORDERS", 0x100),
    UN("SBT_POPOUT", 0x200),
    UN("SBT_RTLREADING", 0x400),
    UN("SBT_TOOLTIPS", 0x800),
    UN("SBPS_NORMAL", 0),
    UN("SBPS_NOBORDERS", 0x100),
    UN("SBPS_POPOUT", 0x200),
    UN("SBPS_OWNERDRAW", 0x1000),
    UN("SBPS_DISABLED", 0x4000000),
    UN("SBPS_STRETCH", 0x8000000),
    END_UN,
};
#undef XI

// ---- nk.lxtdio.pd: the addresses of the streams are filled in below ----
nk_pd lxtdio_pd[] = {
    {{NAME("NULL"), NK_STRIDE_KPD, LIVE | NKF_KPD}, nullptr},
    {{NAME("stdin"), NK_STRIDE_KPD, LIVE | NKF_KPD}, nullptr},
    {{NAME("stdout"), NK_STRIDE_KPD, LIVE | NKF_KPD}, nullptr},
    {{NAME("stderr"), NK_STRIDE_KPD, LIVE | NKF_KPD}, nullptr},
    {{nullptr, -1, NK_STRIDE_KPD, NKF_KPD}, nullptr},
};
// The streams need not be constant expressions in every C library, so they are stored by a
// constructor and the array is not const. Until it has run, the three entries hold null.
struct stdio_fill {
    stdio_fill() noexcept {
        // The subscripts follow the order of the entries above, with "NULL" at 0; inserting or
        // moving an entry means changing them too.
        lxtdio_pd[1].vpd = stdin;
        lxtdio_pd[2].vpd = stdout;
        lxtdio_pd[3].vpd = stderr;
    }
} g_stdio_fill;

// An empty section's child array: the end marker alone.
const nk_dir empty_end[] = {END_DIR};

template <class T, std::size_t N>
constexpr const nk_t* first(const T (&a)[N]) {
    // Takes the header member, not the element's own address, so it also works for nk_st, whose
    // header is not first.
    return &a[0].h;
}
template <class T, std::size_t N>
constexpr int slots(const T (&)[N]) {
    // N includes the end marker: lcset has 16 sets and so 17 slots, from which SECTION derives the
    // child count 16.
    return N;
}

// ---- section directories ----
#define SECTION(var, name, arr) const nk_dir var[] = {DIR(name, first(arr), slots(arr), slots(arr) - 1)}
// An empty section still has a child array, the shared lone marker: one slot, no children.
#define EMPTY(var, name) const nk_dir var[] = {DIR(name, first(empty_end), 1, 0)}
#define DESC(var, name, inner) const nk_dir var[] = {DIR(name, first(inner), 1, 1)}

// Each section is an array of one node so that first() can be applied to it in turn. The generated
// arrays need only their declared bounds here: lcolor gives 726 slots and 725 children.
SECTION(s_lcolor, "nk.lcolor", nkgen::lcolor);
SECTION(s_lcset, "nk.lcset", lcset);
SECTION(s_lmath_sn, "nk.lmath.sn", lmath_sn);
SECTION(s_lmath_sr, "nk.lmath.sr", lmath_sr);
SECTION(s_lmath_pc, "nk.lmath.pc", lmath_pc);
SECTION(s_lsignal, "nk.lsignal", lsignal);
SECTION(s_lrlimit, "nk.lrlimit", lrlimit);
SECTION(s_lwmfc, "nk.lwmfc", lwmfc);
SECTION(s_lwmisc, "nk.lwmisc", nkgen::lwmisc);
SECTION(s_lwnm, "nk.lwnm", nkgen::lwnm);
SECTION(s_lwstyle, "nk.lwstyle", nkgen::lwstyle);
SECTION(s_lwtapi, "nk.lwtapi", nkgen::lwtapi);
SECTION(s_lwwmname, "nk.lwwmname", nkgen::lwwmname);
SECTION(s_lwwmuser, "nk.lwwmuser", nkgen::lwwmuser);
SECTION(s_lwwmctrl, "nk.lwwmctrl", nkgen::lwwmctrl);
SECTION(s_lxtdio_sn, "nk.lxtdio.sn", nkgen::lxtdio_sn);
// The DIR keeps the array's address, so the streams stored at start-up are seen through the tree.
SECTION(s_lxtdio_pd, "nk.lxtdio.pd", lxtdio_pd);
EMPTY(s_lresid, "nk.lresid");
SECTION(s_lsoket, "nk.lsoket", nkgen::lsoket);
EMPTY(s_l00, "nk.l00");
EMPTY(s_l01, "nk.l01");
EMPTY(s_l02, "nk.l02");
EMPTY(s_l03, "nk.l03");
EMPTY(s_l04, "nk.l04");
EMPTY(s_l05, "nk.l05");
EMPTY(s_l06, "nk.l06");
EMPTY(s_l07, "nk.l07");
EMPTY(s_l08, "nk.l08");
EMPTY(s_l09, "nk.l09");

// ---- groups ----
const nk_dir g_lmath_list[] = {
    DIR("nk.lmath.sn.desc", first(s_lmath_sn), 1, 1),
    DIR("nk.lmath.sr.desc", first(s_lmath_sr), 1, 1),
    DIR("nk.lmath.pc.desc", first(s_lmath_pc), 1, 1),
    END_DIR,
};
// The same macro serves a group, whose list also ends in a marker: 4 slots, 3 children.
SECTION(s_lmath, "nk.lmath", g_lmath_list);
const nk_dir g_lwwm_list[] = {
    DIR("nk.lwwmname.desc", first(s_lwwmname), 1, 1),
    DIR("nk.lwwmuser.desc", first(s_lwwmuser), 1, 1),
    DIR("nk.lwwmctrl.desc", first(s_lwwmctrl), 1, 1),
    END_DIR,
};
SECTION(s_lwwm, "nk.lwwm", g_lwwm_list);
const nk_dir g_lxtdio_list[] = {
    DIR("nk.lxtdio.sn.desc", first(s_lxtdio_sn), 1, 1),
    DIR("nk.lxtdio.pd.desc", first(s_lxtdio_pd), 1, 1),
    END_DIR,
};
SECTION(s_lxtdio, "nk.lxtdio", g_lxtdio_list);

// ---- the root's children, in the order the search visits them ----
const nk_dir root_list[] = {
    DIR("nk.lcolor.desc", first(s_lcolor), 1, 1),
    DIR("nk.lcset.desc", first(s_lcset), 1, 1),
    DIR("nk.lmath.desc", first(s_lmath), 1, 1),
    DIR("nk.lsignal.desc", first(s_lsignal), 1, 1),
    DIR("nk.lrlimit.desc", first(s_lrlimit), 1, 1),
    DIR("nk.lwmfc.desc", first(s_lwmfc), 1, 1),
    DIR("nk.lwmisc.desc", first(s_lwmisc), 1, 1),
    DIR("nk.lwnm.desc", first(s_lwnm), 1, 1),
    DIR("nk.lwstyle.desc", first(s_lwstyle), 1, 1),
    DIR("nk.lwtapi.desc", first(s_lwtapi), 1, 1),
    DIR("nk.lwwm.desc", first(s_lwwm), 1, 1),
    DIR("nk.lxtdio.desc", first(s_lxtdio), 1, 1),
    DIR("nk.lresid.desc", first(s_lresid), 1, 1),
    DIR("nk.lsoket.desc", first(s_lsoket), 1, 1),
    DIR("nk.l00.desc", first(s_l00), 1, 1),
    DIR("nk.l01.desc", first(s_l01), 1, 1),
    DIR("nk.l02.desc", first(s_l02), 1, 1),
    DIR("nk.l03.desc", first(s_l03), 1, 1),
    DIR("nk.l04.desc", first(s_l04), 1, 1),
    DIR("nk.l05.desc", first(s_l05), 1, 1),
    DIR("nk.l06.desc", first(s_l06), 1, 1),
    DIR("nk.l07.desc", first(s_l07), 1, 1),
    DIR("nk.l08.desc", first(s_l08), 1, 1),
    DIR("nk.l09.desc", first(s_l09), 1, 1),
    END_DIR,
};
SECTION(s_lroot, "nk.lroot", root_list);

// 24 wrappers and the end marker; stops the build when a section is added or dropped without this
// number being revisited.
static_assert(sizeof(root_list) / sizeof(root_list[0]) == 25);

// nkfind from the root goes through the prebuilt index.
struct accel_reg {
    // Roots are matched by address, so this has to be the same node as nkroot. Only the function
    // is stored here; the index is built by the first search that needs it.
    accel_reg() noexcept { nksetaccel(&s_lroot[0].h, &nkconstfind); }
} g_accel_reg;

}  // namespace

// The one way into the tree from other files, as the nodes are local to this one. The extern
// declaration in kvconst.h gives this const pointer external linkage.
const nk_t* const nkroot = &s_lroot[0].h;

}  // namespace ckv
