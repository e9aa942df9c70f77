#pragma once
// demo_rng (the demo database's generator): a small seeded generator, the
// same sequence on every machine, and the rounding to two decimals the
// demo's numbers carry. Each table of the demo draws from a generator of
// its own seed, so that a table added later leaves the earlier ones'
// values as they were. Header only; nothing throws.
#include <cmath>
#include <cstdint>

namespace demodb {

// A 64-bit LCG whose upper bits give the numbers.
class rng {
public:
    explicit rng(std::uint64_t seed) : s_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    double uniform() {  // [0, 1)
        s_ = s_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s_ >> 11) / 9007199254740992.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    int pick(int n) { return static_cast<int>(uniform() * n) % n; }
    double normal() {  // about N(0, 1)
        double t = 0;
        for (int i = 0; i < 12; ++i) t += uniform();
        return t - 6.0;
    }

private:
    std::uint64_t s_;
};

// v rounded to two decimals.
inline double r2(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace demodb
