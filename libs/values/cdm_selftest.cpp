// Self-test cases of the data-model kinds: constructors (group 0), tight
// and relaxed scans (groups 1 and 2) and word round trips (group 3).
//
// The input and result pointers point at caller buffers of at least
// kSelfTestBuffer bytes; group 0 points the input at its constructor text.
#include <cinttypes>
#include <cstdint>
#include <cstring>

#include "textutil/clocale.h"
#include "values/cdm.h"

namespace ckv::cdm {

namespace {

// Runs numbered self-test cases for the data-model kinds and hands back texts for the caller to
// show or compare. Each kind's selftest pairs its constructor texts and scan samples in a spec,
// adds a callable that builds the object for a constructor case, and leaves the rest to run. There
// the object is built or scanned, and its outcome is written into the caller's result buffer. A
// return of 0 means only that the case exists; a failed scan or conversion shows up in the result
// text, while -1 means a bad group, case number or pointer.
constexpr int kBuf = 2000;  // the caller's input and result buffers
const char* const kGroups[] = {"ctor", "scantight", "scanrelax", "wordconv"};

// The constructor texts are only displayed, never parsed, so entry c of ctors must be kept in step
// by hand with case c of the kind's make callable.
struct spec {
    const char* const* ctors;
    int nctors;
    const char* const* samples;
    int nsamples;
    bool llr;
};

// A store over a block of its own, as the expression language makes one.
struct selfstore {
    // The alignment is needed because get passes these raw bytes to storeinit as a vst_t.
    alignas(vst_t) unsigned char block[2000];
    vst_t* get() noexcept { return storeinit(reinterpret_cast<vst_t*>(block), sizeof block); }
};

// The result of groups 0-2 by kind.
void result(char* out, cbase& o, const vst_t* store, int group, int rc) noexcept {
    // The 32 bytes held back leave room for what is put before or after the show text: two ints of
    // up to 11 characters and two colons take 24.
    char show[kBuf - 32];
    o.show(show, sizeof show, "");
    const bool failed = group > 0 && rc != 0;
    switch (o.kind()) {
    case KV_KSN:
        // The cast to unsigned prints the stored word as its bit pattern: 770526 gives 000BC1DE
        // and -1 gives FFFFFFFF. A failed scan is not marked here; whatever value the object holds
        // is shown.
        tu::snprintf_c(out, kBuf, "%s/%08" PRIX32, show,
                       static_cast<std::uint32_t>(*static_cast<std::int32_t*>(o.payload())));
        break;
    case KV_KDA:
    case KV_KNN:
    case KV_KNP: tu::snprintf_c(out, kBuf, "%s", show); break;
    case KV_KST:
    case KV_KMB:
        // Group 0 passes a null store, so this test must come before any use of store. In the scan
        // groups the store's length and width are printed even after a failure, but only ST
        // replaces its text with "?".
        if (group == 0)
            tu::snprintf_c(out, kBuf, "%s", show);
        else
            tu::snprintf_c(out, kBuf, "%d:%d:%s", store->length, store->width,
                           failed && o.kind() == KV_KST ? "?" : show);
        break;
    default: tu::snprintf_c(out, kBuf, "%s", failed ? "?" : show);
    }
}

// Runs case c of group g on a default-constructed C. Group 0 redirects *input to the constructor
// text, while the other groups write into the buffer *input already points to; *res must be a
// writable buffer in every group.
template <class C, class Make>
int run(const spec& sp, Make make, const char** group, const char** input, const char** res,
        const char** layout, int g, int c) noexcept {
    // Set ahead of the checks, so the layout is reported even when the call returns -1. For kinds
    // without the flag *layout is left untouched, and the caller must preset it.
    if (sp.llr && layout) *layout = "llr";
    if (g < 0 || g > 3) return -1;
    // The limit depends on the group: for SN, case 5 is refused in group 0 (5 constructors) but
    // valid in the others (12 samples).
    if (c < 0 || c >= (g == 0 ? sp.nctors : sp.nsamples)) return -1;
    if (!input || !res || !*res || (g > 0 && !*input)) return -1;
    if (group) *group = kGroups[g];
    char* out = const_cast<char*>(*res);
    C o;
    if (g == 0) {
        // A case that make does not handle leaves the object as default-constructed, which is how
        // most kinds produce their case 0.
        make(o, c);
        *input = sp.ctors[c];
        result(out, o, nullptr, 0, 0);
        return 0;
    }
    const char* sample = sp.samples[c];
    selfstore s1, s2;
    vst_t* store = s1.get();
    char* end = nullptr;
    // Only group 1 passes mode 0; group 3 scans in mode 1, the same as group 2.
    const int rc = o.scanmode(nullptr, store, sample, &end, g == 1 ? 0 : 1);
    const int used = end ? static_cast<int>(end - sample) : 0;
    // The bar marks where the scan stopped: if 7 characters of "7705.26more" are used, the input
    // reads "7705.26|more". An end pointer left null counts as nothing used.
    tu::snprintf_c(const_cast<char*>(*input), kBuf, "%.*s|%s", used, sample, sample + used);
    if (g < 3) {
        result(out, o, store, g, rc);
        return 0;
    }
    // Static storage keeps 20000 bytes off the stack, and thread_local lets threads run cases at
    // the same time. The word is formatted into the result before the next call on this thread
    // overwrites it.
    static thread_local char word[20000];
    const char* mark = "=>";
    // Each step runs only if the one before succeeded, so the mark names the first failure: C? for
    // the scan, M? for toword, S? for fromword. Since fromword writes back into the object's own
    // payload, with a second store for its text, the value shown at the end is the one read from
    // the word.
    if (rc != 0)
        mark = "C?";
    else if (o.toword(word, sizeof word, o.payload(), store) != 0)
        mark = "M?";
    else if (o.fromword(o.payload(), s2.get(), word) != 0)
        mark = "S?";
    if (std::strcmp(mark, "=>") != 0) {
        tu::snprintf_c(out, kBuf, "-- %s --", mark);
        return 0;
    }
    char show[kBuf - 32];
    o.show(show, sizeof show, "");
    tu::snprintf_c(out, kBuf, "%s %s %s", word, mark, show);
    return 0;
}

// The counts come from the array bounds, so adding a text adds a case by itself. The spec keeps
// only pointers, so the arrays must outlive it.
template <std::size_t A, std::size_t B>
constexpr spec makespec(const char* const (&ctors)[A], const char* const (&samples)[B], bool llr) {
    return spec{ctors, static_cast<int>(A), samples, static_cast<int>(B), llr};
}

#define MX_NOMAKE [](auto&, int) {}

const char* const kNaCtors[] = {"na"};
const char* const kNaSamples[] = {"na",       "na:more", "nav",      "nav:more",   "Nav",
                                  "Nav:more", "NaV",     "NaV:more", "navailable", "Navailable"};
const char* const kNuCtors[] = {"nu"};
const char* const kNuSamples[] = {"nu",       "nu:more", "nul",      "nul:more", "Nul",
                                  "Nul:more", "NuL",     "NuL:more", "nullable", "Nullable"};
const char* const kErCtors[] = {"er"};
const char* const kErSamples[] = {"err",        "err:more", "error",      "error:more", "Error",
                                  "Error:more", "ErRor",    "ErRor:more", "errorsome",  "Errorsome"};
const char* const kSnCtors[] = {"sn", "sn(770526)", "sn(823939L)", "sn(7705.26)", "sn(8239.39L)"};
// The 22-digit samples lie beyond 64 bits, as 2^64 has only 20 decimal digits, and so exercise
// overflow with and without a radix prefix.
const char* const kSnSamples[] = {"7705.26",
                                  "8239.39",
                                  "1234567890123456789012",
                                  "9876543210987654321098",
                                  "0b1234567890123456789012",
                                  "0o1234567890123456789012",
                                  "0d1234567890123456789012",
                                  "0x1234567890123456789012",
                                  "0b9876543210987654321098",
                                  "0o9876543210987654321098",
                                  "0d9876543210987654321098",
                                  "0x9876543210987654321098"};
const char* const kSrCtors[] = {"sr(0.0)", "sr", "sr(7705.26)", "sr(8239.39)"};
const char* const kSrSamples[] = {"7705.26more", "8239.39more", "7705.26E-1more", "8239.39E+1more"};
const char* const kPdCtors[] = {"pd", "pd((ckv::vpd_t) &rc)", "pd((ckv::vpd_t) &z)"};
// The first two samples carry 21 hex digits, more than the 16 of a 64-bit address; the other two
// carry exactly 16. The "m" of "more" is no hex digit and so ends the run.
const char* const kPdSamples[] = {"D:0123456789ABCDEF01234more", "D:FEDCBA9876543210FEDCBmore",
                                  "D:0123456789ABCDEFmore", "D:FEDCBA9876543210more"};
const char* const kPcCtors[] = {"pc", "pc((ckv::vpc_t) &rc)", "pc((ckv::vpc_t) &z)"};
const char* const kPcSamples[] = {"T:12345678123456781234more", "1234567812345678more"};
const char* const kDaCtors[] = {"da",
                                "da(1999, 12, 13)",
                                "da(2000, 99, 12, 13)",
                                "da(ckv::cdm::cda::add(19591018, 0))",
                                "da(ckv::cdm::cda::add(19591018, 30))",
                                "da(ckv::cdm::cda::add(19591018, 60))",
                                "da(ckv::cdm::cda::add(19591018, 90))",
                                "da(ckv::cdm::cda::add(19591018, 120))",
                                "da(ckv::cdm::cda::add(19591018, 150))",
                                "da(ckv::cdm::cda::add(19591018, 180))",
                                "da(ckv::cdm::cda::add(19591018, 210))",
                                "da(ckv::cdm::cda::add(19591018, 240))",
                                "da(ckv::cdm::cda::add(19591018, 270))",
                                "da(ckv::cdm::cda::add(19591018, 300))",
                                "da(ckv::cdm::cda::add(19591018, 330))",
                                "da(ckv::cdm::cda::add(19591018, 360))"};
const char* const kDaSamples[] = {"18/10/59more",  "18/10/1959more", "18-Oct-1959more",
                                  "18Oct1959more", "1959.10.18more", "19591018more"};
// Texts of our own: plain, with blanks, tabs and a control byte, and one
// whose closing quote is missing.
const char kStText1[] = "hello, world";
// The \x01 stands last because a hex escape would swallow any hex digits written after it.
const char kStText2[] = "tab\there \"%:=_\" \x01";
const char* const kStCtors[] = {"st", "st(\"hello, world\")", "st(\"tab\\there \\\"%:=_\\\" \\x01\")"};
const char* const kStSamples[] = {"\"hello, world\"more", "\"tab\\there \\\"%:=_\\\" \\x01\"", "\"unclosed"};
const char* const kMbCtors[] = {"mb", "mb(\"hello, world\", 13, 1)",
                                "mb(\"tab\\there \\\"%:=_\\\" \\x01\", 18, 1)"};
const char* const kMbSamples[] = {"3:2:1234565432101234 more"};
const char* const kNnCtors[] = {"nn", "nn(7705, 26)"};
const char* const kNnSamples[] = {"7705.26", "8239:39"};
const char* const kNpCtors[] = {"np", "np(770526, (pd_t) 0x823939)"};
const char* const kNpSamples[] = {"7705.26", "8239:39"};

}  // namespace

int cna::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    return run<cna>(makespec(kNaCtors, kNaSamples, false), MX_NOMAKE, g, i, r, l, gn, cn);
}
int cnu::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    return run<cnu>(makespec(kNuCtors, kNuSamples, false), MX_NOMAKE, g, i, r, l, gn, cn);
}
int cer::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    return run<cer>(makespec(kErCtors, kErSamples, false), MX_NOMAKE, g, i, r, l, gn, cn);
}
int csn::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    auto make = [](csn& o, int c) {
        switch (c) {
        case 1: o = csn(770526); break;
        case 2: o = csn(823939L); break;
        case 3: o = csn(7705.26); break;
        case 4: o = csn(8239.39L); break;
        default: break;
        }
    };
    return run<csn>(makespec(kSnCtors, kSnSamples, true), make, g, i, r, l, gn, cn);
}
int csr::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    auto make = [](csr& o, int c) {
        // Indexed directly by the case number, which run has already checked against the four
        // constructor texts. The plain "sr" case is therefore also built from 0.0.
        const double v[] = {0.0, 0.0, 7705.26, 8239.39};
        o = csr(v[c]);
    };
    return run<csr>(makespec(kSrCtors, kSrSamples, true), make, g, i, r, l, gn, cn);
}
namespace {
int gSelfStatic = 0;  // the static variable whose address the PD and PC cases show
}
int cpd::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    // This local must stay in scope until run returns, because make captures it by reference and
    // stores its address. The addresses shown can differ between processes, so cases 1 and 2 have
    // no fixed result text.
    int rc = 0;
    auto make = [&rc](cpd& o, int c) {
        if (c == 1) o = cpd(static_cast<vpd_t>(&rc));
        if (c == 2) o = cpd(static_cast<vpd_t>(&gSelfStatic));
    };
    return run<cpd>(makespec(kPdCtors, kPdSamples, true), make, g, i, r, l, gn, cn);
}
int cpc::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    int rc = 0;
    auto make = [&rc](cpc& o, int c) {
        // A data address is recast as a code pointer purely to have a value to show; nothing here
        // calls it.
        if (c == 1) o = cpc(reinterpret_cast<vpc_t>(&rc));
        if (c == 2) o = cpc(reinterpret_cast<vpc_t>(&gSelfStatic));
    };
    return run<cpc>(makespec(kPcCtors, kPcSamples, true), make, g, i, r, l, gn, cn);
}
int cda::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    auto make = [](cda& o, int c) {
        if (c == 1) o = cda(1999, 12, 13);
        if (c == 2) o = cda(2000, 99, 12, 13);
        // Steps the day count by 30 in line with the constructor texts: case 3 adds 0, case 4 adds
        // 30 and case 15, the last, adds 360.
        if (c >= 3) o = cda(cda::add(19591018, (c - 3) * 30));
    };
    return run<cda>(makespec(kDaCtors, kDaSamples, false), make, g, i, r, l, gn, cn);
}
int cst::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    auto make = [](cst& o, int c) {
        if (c == 1) o = cst(kStText1);
        if (c == 2) o = cst(kStText2);
    };
    return run<cst>(makespec(kStCtors, kStSamples, false), make, g, i, r, l, gn, cn);
}
int cmb::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    auto make = [](cmb& o, int c) {
        // Here sizeof counts the terminator, giving 13 for the first text and 18 for the second,
        // the lengths written in kMbCtors.
        if (c == 1) o = cmb(kStText1, sizeof kStText1, 1);
        if (c == 2) o = cmb(kStText2, sizeof kStText2, 1);
    };
    return run<cmb>(makespec(kMbCtors, kMbSamples, false), make, g, i, r, l, gn, cn);
}
int cnn::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    auto make = [](cnn& o, int c) {
        if (c == 1) o = cnn(7705, 26);
    };
    return run<cnn>(makespec(kNnCtors, kNnSamples, true), make, g, i, r, l, gn, cn);
}
int cnp::selftest(const char** g, const char** i, const char** r, const char** l, int gn, int cn) noexcept {
    auto make = [](cnp& o, int c) {
        // The pointer is a bare number that is only stored and shown; it must never be
        // dereferenced.
        if (c == 1) o = cnp(770526, reinterpret_cast<void*>(std::uintptr_t{0x823939}));
    };
    return run<cnp>(makespec(kNpCtors, kNpSamples, true), make, g, i, r, l, gn, cn);
}

}  // namespace ckv::cdm
