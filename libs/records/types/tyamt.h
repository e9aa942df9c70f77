#pragma once
// Fixed-decimal amounts: a signed 32-bit count of 10^-k units, k = 0..6
// ("amt0" .. "amt6"). The cell operations are those of a 32-bit int; the
// number conversions scale by 10^k, and the text form, text reader and
// tagged-value conversions are the amount's own. The type module's
// precision is never used: the decimals come from the type.
//
// Reader: blanks and tabs, an optional '-' or '+', whole digits, then (k >= 1)
// a '.' and at most k fraction digits (no rounding; missing digits count as
// zeros). v = w x 10^k + f, negated as a whole. The end is the first
// character not read; the answer is always 0.
// Writer: "%d" (k = 0), "%d.%0*d", and for v < 0 "-" and the magnitude.
//
// Values out of the 32-bit range: the reader and the integer scalings run in
// unsigned 32-bit arithmetic (the stored value is the low 32 bits of the
// exact result); a scaled real out of range saturates, NaN gives 0.
#include <cstdint>

#include "types/tyctype.h"

namespace ctymod {

template <std::int32_t Code, int K, std::int32_t Scale>
class LTamt : public cty {
public:
    static constexpr int kDecimals = K;
    static constexpr std::int32_t kScale = Scale;

    explicit LTamt(const char* name) noexcept : cty(name) {}
    ~LTamt() override = default;

    int code() const noexcept override { return Code; }
    int size() const noexcept override { return 4; }
    int isrealno() const noexcept override { return 1; }
    int issigned() const noexcept override { return 1; }

    int clear(const cmod*, void* e) const noexcept override;
    int incr(const cmod*, void* e) const noexcept override;
    int decr(const cmod*, void* e) const noexcept override;
    int memalign(const cmod*) const noexcept override { return 4; }
    int memsize(const cmod*) const noexcept override { return 4; }
    int copy(const cmod*, void* dst, const void* src) const noexcept override;
    int swap(const cmod*, void* a, void* b) const noexcept override;
    int rot3(const cmod*, void* a, void* b, void* c) const noexcept override;
    int compare(const cmod*, const void* a, const void* b) const noexcept override;
    int scan(const cmod*, void* e, const char* text, char** end) const noexcept override;
    int print(const cmod*, char* text, int size, const void* e) const noexcept override;
    int init(const cmod* m, void* e) const noexcept override { return clear(m, e); }
    int fini(const cmod*, void*) const noexcept override { return 0; }

// The number-group members mset<tag>, mget<tag>, set<tag>, get<tag>, listed at MX_TY_DECLARE_GROUP
// in types/ty.h.
#define MX_TY_AMT_GROUP(tag, T) MX_TY_DECLARE_GROUP(tag, T, , override)
    MX_TY_CONVGROUPS(MX_TY_AMT_GROUP)
#undef MX_TY_AMT_GROUP

    int msetstr(const cmod*, void* e, const char* text) const noexcept override;
    int mgetstr(const cmod*, char* out, int size, const void* e) const noexcept override;
    int setstr(void* e, const char* text) const noexcept override;
    int getstr(char* out, int size, const void* e) const noexcept override;

    int msetkv(const cmod*, void* e, const ckv::kv_t* v) const noexcept override { return setkv(e, v); }
    int mgetkv(const cmod*, ckv::kv_t* out, const void* e) const noexcept override { return getkv(out, e); }
    int setkv(void* e, const ckv::kv_t* v) const noexcept override;
    int getkv(ckv::kv_t* out, const void* e) const noexcept override;

    int ct(const cmod*) const noexcept override { return 8; }

    using cty::format;
    using cty::getstr;
    using cty::print;

    // The reader and writer on their own (e may be null: the value is lost).
    static int readamt(std::int32_t* e, const char* text, char** end) noexcept;
    // At most size-1 characters, always terminated; the length stored.
    static int writeamt(char* text, int size, std::int32_t v) noexcept;
};

using ctyamt0 = LTamt<tycode("amt0"), 0, 1>;
using ctyamt1 = LTamt<tycode("amt1"), 1, 10>;
using ctyamt2 = LTamt<tycode("amt2"), 2, 100>;
using ctyamt3 = LTamt<tycode("amt3"), 3, 1000>;
using ctyamt4 = LTamt<tycode("amt4"), 4, 10000>;
using ctyamt5 = LTamt<tycode("amt5"), 5, 100000>;
using ctyamt6 = LTamt<tycode("amt6"), 6, 1000000>;

extern template class LTamt<tycode("amt0"), 0, 1>;
extern template class LTamt<tycode("amt1"), 1, 10>;
extern template class LTamt<tycode("amt2"), 2, 100>;
extern template class LTamt<tycode("amt3"), 3, 1000>;
extern template class LTamt<tycode("amt4"), 4, 10000>;
extern template class LTamt<tycode("amt5"), 5, 100000>;
extern template class LTamt<tycode("amt6"), 6, 1000000>;

}  // namespace ctymod
