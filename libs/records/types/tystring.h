#pragma once
// The text types "string" (code stng, case-sensitive, ct 0) and "strign"
// (code stgn, case-insensitive in the C locale, ct 2), instances of ttystring
// (the design's ctymod__ty__string: C++ reserves names with a double
// underscore): a fixed-width field
// of memsize(m) = getw(m) bytes holding a terminated text of at most w - 1
// characters (w <= 0 gives no usable element: nothing is stored into it).
//
// scan decodes an optionally double-quoted text with backslash escapes
// (strunescape) into a 20000-byte work area and stores it cut to w - 1
// characters; print writes the text with escapes (strescape, no quotes) and
// answers its length. msetstr and msetkv are bounded by the field; the plain
// forms setstr, setkv and the plain number setters have no module and so no
// width: the caller's field must hold the whole text (the typed element
// accessors of the record data bound every write into a text column).
//
// The number groups delegate to the scalar descriptor objects given at
// construction (in the order sc ss si sl sL uc us ui ul uL sf sd sq pd pc):
// the module setter writes the value as text with the scalar's format under
// the module (its precision applies, the field bounds the text), the module
// getter reads the text with numscan under the module's precision, the plain
// forms use precision 0. Data and code pointers travel as unsigned 4-byte
// numbers.
#include <cstdint>

#include "types/tyctype.h"

namespace ctymod {

// Number of scalar descriptors a text type delegates to.
inline constexpr int kTyScalarCount = 15;

template <std::int32_t Code, int Ct, bool Icase>
class ttystring : public cty {
public:
    // scalars: kTyScalarCount descriptors in group order; kept, not copied.
    ttystring(const char* name, const cty* const* scalars) noexcept : cty(name), d_(scalars) {}
    ~ttystring() override = default;

    int code() const noexcept override { return Code; }
    int isstring() const noexcept override { return 1; }
    int defa() const noexcept override { return 0; }
    int memalign(const cmod*) const noexcept override { return 1; }
    int memsize(const cmod* m) const noexcept override { return m ? m->getw() : 0; }
    int compare(const cmod* m, const void* a, const void* b) const noexcept override;
    int scan(const cmod* m, void* e, const char* text, char** end) const noexcept override;
    int print(const cmod* m, char* text, int size, const void* e) const noexcept override;

// The number-group members mset<tag>, mget<tag>, set<tag>, get<tag>, listed at MX_TY_DECLARE_GROUP
// in types/ty.h.
#define MX_TY_STRING_GROUP(tag, T) MX_TY_DECLARE_GROUP(tag, T, , override)
    MX_TY_NUMGROUPS(MX_TY_STRING_GROUP)
#undef MX_TY_STRING_GROUP

    int msetstr(const cmod* m, void* e, const char* text) const noexcept override;
    int mgetstr(const cmod* m, char* out, int size, const void* e) const noexcept override;
    int setstr(void* e, const char* text) const noexcept override;
    int getstr(char* out, int size, const void* e) const noexcept override;
    int msetkv(const cmod* m, void* e, const ckv::kv_t* v) const noexcept override;
    int mgetkv(const cmod* m, ckv::kv_t* out, const void* e) const noexcept override;
    int setkv(void* e, const ckv::kv_t* v) const noexcept override;
    int getkv(ckv::kv_t* out, const void* e) const noexcept override;

    int ct(const cmod*) const noexcept override { return Ct; }

    using cty::format;
    using cty::getstr;
    using cty::print;

    // Work area of scan, and the bound of the tagged-value copy.
    static constexpr int kScanSize = 20000;
    static constexpr int kKvCopySize = 200000;

private:
    const cty* scalar(int group) const noexcept { return d_ ? d_[group] : nullptr; }
    // The element's text length: bounded by the field when the module gives
    // a width, else up to the terminator.
    int textlen(const cmod* m, const void* e) const noexcept;

    const cty* const* d_;
};

using ctystring = ttystring<tycode("stng"), 0, false>;
using ctystrign = ttystring<tycode("stgn"), 2, true>;

extern template class ttystring<tycode("stng"), 0, false>;
extern template class ttystring<tycode("stgn"), 2, true>;

}  // namespace ctymod
