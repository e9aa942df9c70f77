// Building and reading the 24-byte element records.
#include "fields/fvrec.h"

#include <cstring>

#include "fields/fv.h"
#include "textutil/clocale.h"

namespace chfvkv {

namespace {
// Translates between element records, values and display text, and compares single values. Both
// recscalar and recvis switch on the record's tag, finish the scalars themselves and return 1 for
// a text, whose bytes the caller must fetch from its own storage. The caller then hands those
// bytes to setowned, or falls back to setempty when they cannot be read.
const char kEmpty[] = "";

std::uint64_t getaddr(const rec_t* rec) noexcept {
    std::uint64_t a;
    // Copied bytewise because val is only sure to be 4-byte aligned inside the record.
    std::memcpy(&a, rec->val, 8);
    return a;
}
}  // namespace

void setempty(ckv::kv_t* out) noexcept { out->refst(kEmpty); }

// Stored texts count a closing zero, which is dropped here: "abc" held as 4 bytes comes back with
// length 3. An n of zero or less gives length 0 without looking at bytes.
void setowned(ckv::kv_t* out, const char* bytes, int n) noexcept {
    const void* z = n > 0 ? std::memchr(bytes, 0, static_cast<std::size_t>(n)) : nullptr;
    const int len = z ? static_cast<int>(static_cast<const char*>(z) - bytes) : (n > 0 ? n : 0);
    out->setstx(1, 1, bytes, 0, len, 1);
}

int recscalar(const rec_t* rec, ckv::kv_t* out) noexcept {
    switch (rec->typ) {
    case 'X': out->setna(); return 0;
    case '~': out->setnu(); return 0;
    case 'E': out->seter(); return 0;
    case 'N': out->setsn_si(recword(rec, 0)); return 0;
    case 'D': out->setda_si(recword(rec, 0)); return 0;
    case 'R': {
        double d;
        std::memcpy(&d, rec->val, 8);
        out->setsr_sd(d);
        return 0;
    }
    case 'A': out->setpd_pd(reinterpret_cast<void*>(static_cast<std::uintptr_t>(getaddr(rec)))); return 0;
    case 'F':
        out->setpc_pc(reinterpret_cast<ckv::vpc_t>(static_cast<std::uintptr_t>(getaddr(rec))));
        return 0;
    case 'S': return 1;
    default: setempty(out); return -1;
    }
}

int recvis(char* buf, const rec_t* rec) noexcept {
    switch (rec->typ) {
    case 'X': std::strcpy(buf, "NA"); return 0;
    case '~': std::strcpy(buf, "NULL"); return 0;
    case 'E': std::strcpy(buf, "ERR"); return 0;
    case 'N':
    case 'D':
    case 'A':
    // Addresses go through the same 32-bit word as numbers, so only their low half is shown:
    // 0x100000005 prints as 5.
    case 'F': tu::snprintf_c(buf, chfv::kTextArea, "%d", recword(rec, 0)); return 0;
    case 'R': {
        double d;
        std::memcpy(&d, rec->val, 8);
        tu::snprintf_c(buf, chfv::kTextArea, "%f", d);
        return 0;
    }
    case 'S': return 1;
    default: return -1;
    }
}

int kvtag(int kind) noexcept {
    static const char tags[] = "X~ENRAFDS";
    // The letters stand in kind order, so kind 5 takes tags[4], 'R'. The upper bound also keeps
    // kind 10 from returning the string's closing zero.
    return kind >= 1 && kind <= 9 ? tags[kind - 1] : -1;
}

namespace {
template <class T>
int sign3(T a, T b) noexcept {
    // Compares rather than subtracts, as a difference of far apart numbers could overflow.
    return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

int kvcmp(const ckv::kv_t* a, const ckv::kv_t* b) noexcept {
    const int ka = a ? a->kind : KV_KER;
    const int kb = b ? b->kind : KV_KER;
    // A result of 0 therefore does not prove two values equal; callers that care must compare the
    // kinds as well.
    if (ka != kb) return 0;
    switch (ka) {
    case KV_KSN: return sign3(a->payload.sn, b->payload.sn);
    case KV_KDA: return sign3(a->payload.da, b->payload.da);
    case KV_KSR: return sign3(a->payload.sr, b->payload.sr);  // NaN: neither < holds
    case KV_KPD:
        return sign3(reinterpret_cast<std::uintptr_t>(a->payload.pd),
                     reinterpret_cast<std::uintptr_t>(b->payload.pd));
    case KV_KPC:
        return sign3(reinterpret_cast<std::uintptr_t>(a->payload.pc),
                     reinterpret_cast<std::uintptr_t>(b->payload.pc));
    case KV_KST: {
        // strcmp over the texts, bounded by their recorded lengths.
        const auto* p = static_cast<const unsigned char*>(a->payload.st.chars);
        const auto* q = static_cast<const unsigned char*>(b->payload.st.chars);
        const int la = p ? a->payload.st.length : 0;
        const int lb = q ? b->payload.st.length : 0;
        for (int i = 0;; ++i) {
            // Past its length a text reads as zero, so "ab" against "abc" meets 0 and 'c' at i = 2
            // and gives -1. A zero inside both texts at the same place ends the comparison as
            // equal.
            const unsigned c = i < la ? p[i] : 0;
            const unsigned d = i < lb ? q[i] : 0;
            if (c != d) return c < d ? -1 : 1;
            if (c == 0) return 0;
        }
    }
    default: return 0;
    }
}

}  // namespace chfvkv
