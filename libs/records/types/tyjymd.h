#pragma once
// The date type ctyjymd (the design's ctymod__ctyjymd: C++ reserves names
// with a double underscore): a forwarding descriptor to the 32-bit int type
// "si32" whose element is a date number yyyymmdd. Only reading from text
// and the tagged-value conversions know that the int is a date; everything
// else is the int's.
//
//   0                              no date (kind NU)
//   77777777, 88888888, 99999999   markers (kind NA)
//   a value that passes ymdvalid   a date (kind DA)
//   anything else                  invalid (kind ER)
//
// scan tries the date patterns "4Y2M2D vYMD", "1,4Y.1,2M.1,2D vYMD",
// "2D>-3M>-4Y vYMD", "2D3M4Y vYMD", "1,2Y.1,2M.1,2D K vYMD" in that order;
// when none matches, a decimal integer is read and kept only when it is 0
// or a marker (else 0 is stored). The answer is always 0.
#include <cstdint>

#include "types/ty.h"

namespace ctymod {

class ctyjymd : public ctyredir {
public:
    ctyjymd(const char* name, const char* tname, std::int32_t code) noexcept : ctyredir(name, tname, code) {}
    ~ctyjymd() override = default;

    int scan(const cmod* m, void* e, const char* text, char** end) const noexcept override;
    int msetkv(const cmod* m, void* e, const ckv::kv_t* v) const noexcept override;
    int mgetkv(const cmod* m, ckv::kv_t* out, const void* e) const noexcept override;
    int setkv(void* e, const ckv::kv_t* v) const noexcept override;
    int getkv(ckv::kv_t* out, const void* e) const noexcept override;

    using cty::format;
    using cty::getstr;
    using cty::print;

    // 1 for the three marker values.
    static int ismarker(long long v) noexcept { return v == 77777777 || v == 88888888 || v == 99999999; }
};

}  // namespace ctymod
