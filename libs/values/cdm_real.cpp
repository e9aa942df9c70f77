// Real functions of the SR class, and the text constructor of the ST class.
#include <cmath>
#include <cstring>

#include "values/cdm.h"

namespace ckv::cdm {

double csr::floor(double x) noexcept { return std::floor(x); }
float csr::floor(float x) noexcept { return std::floor(x); }
double csr::pow(double a, double b) noexcept { return std::pow(a, b); }
double csr::pow(double a, int b) noexcept { return std::pow(a, static_cast<double>(b)); }
double csr::pow(int a, double b) noexcept { return std::pow(static_cast<double>(a), b); }
int csr::pow(int a, int b) noexcept {
    // An out-of-range power has no int value: INT32_MIN (never relied on).
    return conv::trunc32(std::pow(static_cast<double>(a), static_cast<double>(b)));
}
double csr::trunc(double x) noexcept {
    if (x > 0) return std::floor(x);
    if (x < 0) return -std::floor(-x);
    return x;  // zero and NaN
}

cst::cst(const char* s) noexcept : v{s, s ? static_cast<std::int32_t>(std::strlen(s)) : 0, 1} {}

}  // namespace ckv::cdm
