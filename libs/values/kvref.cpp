// Reading and assigning through references: PD references to tagged values
// and NP references to host variables by C type code.
#include <cstring>

#include "textutil/widetext.h"
#include "values/cdm.h"
#include "values/kvops.h"
#include "values/kvref.h"

namespace ckv {

namespace {

// Reads and assigns through a reference, with the NP form split by refcode into a type code and a
// capacity before its pointer is followed. rtov loads the place into a result. asgn gives
// integers, reals and pointers to asgnnumber and handles raw memory, arrays and text pointers
// itself. The range tests on codes in both paths depend on the numeric order of the kRef
// constants, so a new code cannot be put just anywhere. Refused NP references go through fail,
// which turns a well-formed result into ER and returns -1.
inline int refwidth(int code) noexcept {
    switch (code) {
    case kRefA1:
    case kRefP1: return 1;
    case kRefA2:
    case kRefP2: return 2;
    default: return 4;
    }
}

// Characters before the terminator, looking at no more than `cap` (cap 0:
// unbounded) characters of a host array.
int arraylen(const void* p, int width, std::uint32_t cap) noexcept {
    if (cap == 0) return strlenw(p, width, 0);
    for (std::uint32_t i = 0; i < cap; ++i) {
        std::int32_t c;
        switch (width) {
        case 1: c = static_cast<const char*>(p)[i]; break;
        case 2: c = static_cast<const char16_t*>(p)[i]; break;
        default: c = static_cast<const std::int32_t*>(p)[i];
        }
        if (c == 0) return static_cast<int>(i);
    }
    // No zero was found within the capacity, so the whole array is the text: five characters that
    // fill an array of 5 give 5, and nothing behind the array is read.
    return static_cast<int>(cap);
}

int fail(kv_t& r) noexcept {
    // A result that is not well formed is not written to; the caller then learns of the failure
    // from the -1 alone.
    if (wellformed(&r)) r.seter2();
    return -1;
}

// The code of an NP reference (0 for none); cap receives an array's capacity.
int refcode(const kv_t& ref, std::uint32_t* cap) noexcept {
    // The number is taken as unsigned so that the shift below brings in zeros even when the top
    // bit is set. For example 2576 (0xA10) splits into code 16, a char array, and capacity 10.
    const auto n = static_cast<std::uint32_t>(ref.payload.np.number);
    const int code = static_cast<int>(n & 0xFF);
    *cap = n >> 8;
    if (code < kRefSc || code > kRefRaw) return 0;
    // Only array codes may carry a capacity. The number 259 (0x103) has code 3 with a capacity of
    // 1 and is therefore no reference at all.
    if (*cap != 0 && (code < kRefA1 || code > kRefA4)) return 0;
    return code;
}

}  // namespace

int rtov(kv_t& r, const kv_t& ref) noexcept {
    if (ref.kind == KV_KPD) {
        const kv_t* target = static_cast<const kv_t*>(ref.payload.pd);
        if (!wellformed(target)) return fail(r);
        // An unusable result does not make the read fail: the target was good, so the call still
        // returns 0.
        if (wellformed(&r)) copy(r, *target);
        return 0;
    }
    if (ref.kind != KV_KNP) return fail(r);
    std::uint32_t cap = 0;
    const int code = refcode(ref, &cap);
    const void* p = ref.payload.np.pointer;
    // A null address reads nothing (it would crash): ER.
    if (code == 0 || code == kRefRaw || !p) return fail(r);
    // As for PD, a valid reference with no usable result returns 0, here without loading the
    // variable.
    if (!wellformed(&r)) return 0;
    switch (code) {
    case kRefSc: r.setsn_sc(*static_cast<const signed char*>(p)); break;
    case kRefSs: r.setsn_ss(*static_cast<const short*>(p)); break;
    case kRefSi: r.setsn_si(*static_cast<const int*>(p)); break;
    case kRefSl: r.setsn_sl(*static_cast<const std::int32_t*>(p)); break;
    case kRefSL: r.setsn_sL(*static_cast<const std::int64_t*>(p)); break;
    case kRefUc: r.setsn_uc(*static_cast<const unsigned char*>(p)); break;
    case kRefUs: r.setsn_us(*static_cast<const unsigned short*>(p)); break;
    case kRefUi: r.setsn_ui(*static_cast<const unsigned int*>(p)); break;
    case kRefUl: r.setsn_ul(*static_cast<const std::uint32_t*>(p)); break;
    case kRefUL: r.setsn_uL(*static_cast<const std::uint64_t*>(p)); break;
    case kRefSf: r.setsr_sf(*static_cast<const float*>(p)); break;
    case kRefSd: r.setsr_sd(*static_cast<const double*>(p)); break;
    case kRefSq: r.setsr_sd(static_cast<double>(*static_cast<const long double*>(p))); break;
    case kRefPd: r.setpd_pd(*static_cast<void* const*>(p)); break;
    case kRefPc: r.setpc_pc(*static_cast<const vpc_t*>(p)); break;
    case kRefA1:
    case kRefA2:
    case kRefA4: {
        // An array with a known capacity is read no further than it.
        const int w = refwidth(code);
        // The length is counted first, within the capacity, and handed over, because an array that
        // is full has no terminator to stop at.
        r.setstx(w, 1, p, 0, arraylen(p, w, cap), w);
        break;
    }
    default: {  // text pointers
        const int w = refwidth(code);
        // Here p is the address of the pointer variable, so one load gives the address of the
        // text. No capacity is known, and -1 stands in place of a length.
        r.setstx(w, 1, *static_cast<const void* const*>(p), 0, -1, w);
        break;
    }
    }
    // A setter may itself leave ER in the result, and that counts as a failed read.
    return r.iser() ? -1 : 0;
}

namespace {

// Converts the source before anything is stored, so a source that does not convert leaves the
// variable as it was. A null p skips only the store: the conversion still runs and the result is
// still set.
int asgnnumber(kv_t& r, int code, void* p, const kv_t& src) noexcept {
    const bool wf = wellformed(&r);
    if (code <= kRefUL) {
        int n;
        if (src.getnum(&n) != 0) return fail(r);
        // The result must show what the variable holds after narrowing, not the source number: 300
        // assigned to a signed char gives 44, and -1 assigned to an unsigned short gives 65535.
        std::int32_t back = n;
        switch (code) {
        case kRefSc: back = static_cast<signed char>(n); break;
        case kRefSs: back = static_cast<short>(n); break;
        case kRefUc: back = static_cast<unsigned char>(n); break;
        case kRefUs: back = static_cast<unsigned short>(n); break;
        // Codes of 32 bits and more keep n itself, so -1 assigned to an unsigned int stores
        // 4294967295 while the result stays -1.
        default: break;
        }
        if (p) {
            switch (code) {
            case kRefSc: *static_cast<signed char*>(p) = static_cast<signed char>(n); break;
            case kRefSs: *static_cast<short*>(p) = static_cast<short>(n); break;
            case kRefSi: *static_cast<int*>(p) = n; break;
            case kRefSl: *static_cast<std::int32_t*>(p) = n; break;
            case kRefSL: *static_cast<std::int64_t*>(p) = n; break;
            case kRefUc: *static_cast<unsigned char*>(p) = static_cast<unsigned char>(n); break;
            case kRefUs: *static_cast<unsigned short*>(p) = static_cast<unsigned short>(n); break;
            case kRefUi: *static_cast<unsigned int*>(p) = static_cast<unsigned int>(n); break;
            case kRefUl: *static_cast<std::uint32_t*>(p) = static_cast<std::uint32_t>(n); break;
            default:  // 64-bit unsigned: the number extended by its sign
                *static_cast<std::uint64_t*>(p) = static_cast<std::uint64_t>(static_cast<std::int64_t>(n));
            }
        }
        if (wf) r.assign_sl(back);
        return 0;
    }
    if (code <= kRefSq) {
        double d;
        if (src.getreal(&d) != 0) return fail(r);
        // The result takes the value after rounding to float: 16777217 is stored, and returned, as
        // 16777216.
        if (code == kRefSf) {
            const float f = static_cast<float>(d);
            if (p) *static_cast<float*>(p) = f;
            d = f;
        } else if (p) {
            if (code == kRefSd)
                *static_cast<double*>(p) = d;
            else
                *static_cast<long double*>(p) = d;
        }
        if (wf) r.assign_sd(d);
        return 0;
    }
    if (code == kRefPd) {
        vpd_t v;
        if (src.getpd(&v) != 0) return fail(r);
        if (p) *static_cast<vpd_t*>(p) = v;
        if (wf) r.assign_pd(v);
        return 0;
    }
    // Only the code pointer is left here, since asgn passes no code above kRefPc.
    vpc_t v;
    if (src.getpc(&v) != 0) return fail(r);
    if (p) *static_cast<vpc_t*>(p) = v;
    if (wf) r.assign_pc(v);
    return 0;
}

}  // namespace

int asgn(kv_t& r, const kv_t& ref, const kv_t& src) noexcept {
    if (ref.kind == KV_KPD) {
        kv_t* target = static_cast<kv_t*>(ref.payload.pd);
        if (wellformed(target)) {
            copy(*target, src);
            // When the result is the target itself it already has the value, so the second copy is
            // left out.
            if (wellformed(&r) && &r != target) copy(r, src);
            return 0;
        }
        // A PD without a well-formed target stores nowhere, but the source still becomes the value
        // of the assignment. This differs from rtov, which fails for such a target.
        if (!wellformed(&r)) return -1;
        copy(r, src);
        return 0;
    }
    if (ref.kind != KV_KNP) return fail(r);
    std::uint32_t cap = 0;
    const int code = refcode(ref, &cap);
    void* p = ref.payload.np.pointer;
    if (code == 0) return fail(r);
    if (code <= kRefPc) return asgnnumber(r, code, p, src);
    if (code == kRefRaw) {
        // Raw memory needs an address and a whole payload to copy from.
        if (!p) return fail(r);
        std::int64_t bytes;
        const void* from;
        if (src.kind == KV_KST) {
            const vst_t& t = src.payload.st;
            if (!t.chars || t.length < 0) return fail(r);
            // The terminator is copied along with the text: three characters of width 2 make 8
            // bytes. The source must therefore have its zero character in place.
            bytes = (std::int64_t{t.length} + 1) * t.width;
            from = t.chars;
        } else if (src.kind == KV_KMB) {
            const vmb_t& m = src.payload.mb;
            // A null address is accepted only for an empty block, which then copies nothing.
            if (m.length < 0 || (!m.bytes && m.length > 0)) return fail(r);
            bytes = std::int64_t{m.length} * m.width;
            from = m.bytes;
        } else {
            return fail(r);
        }
        // The source may overlap the place it is copied to, hence memmove.
        if (bytes > 0) std::memmove(p, from, static_cast<std::size_t>(bytes));
        return 0;
    }
    if (src.kind != KV_KST) return fail(r);
    const vst_t& t = src.payload.st;
    const int w = refwidth(code);
    if (code <= kRefA4) {
        // A null text or one of negative length is assigned as an empty text.
        const int len = t.chars && t.length > 0 ? t.length : 0;
        // An array of known capacity must hold the text and its terminator:
        // a longer text is refused and the array left as it was.
        if (cap != 0 && std::uint64_t(len) + 1 > cap) return fail(r);
        if (p) {
            if (len > 0) memcpyw(p, w, t.chars, t.width, len);
            strtermw(p, w, len);
        }
    } else {
        // A text pointer of another width would make the host read the
        // characters as units of the wrong size (past the terminator).
        if (t.width != w) return fail(r);
        // Only the address is stored, so the host variable is good only as long as the source's
        // characters stay alive.
        if (p) *static_cast<const void**>(p) = t.chars;
    }
    if (wellformed(&r)) copy(r, src);
    return 0;
}

}  // namespace ckv
