/*
 * Turns one int of state into random numbers in several shapes. Each draw seeds the state from the
 * clock if it is below 1, advances it one step and returns it; the range, digit and pick functions
 * reduce that value to their own bounds. The shared forms pass one static state through the same
 * code. Results depend on how many draws came before, so adding or dropping a draw anywhere shifts
 * every later value for a given seed.
 */
#include "streams/rnd.h"

#include <cstdarg>

#include "win32/clock.h"

namespace {

constexpr int kModulus = 2147483399;
constexpr int kMultiplier = 40692;
// kQ and kR are the quotient and remainder of kModulus / kMultiplier: 40692 * 52774 + 3791 =
// 2147483399. All four constants must change together.
constexpr int kQ = 52774;
constexpr int kR = 3791;
constexpr std::uint32_t kRange = 2147483400u;
constexpr int kMaxPick = 199;

int shared_state = 0;

int timeseed() noexcept { return static_cast<int>(static_cast<std::uint32_t>(abtime())); }

// Splitting s by kQ keeps both products within a 32-bit int. For s = 52774, k is 1 and t is -3791,
// which the added modulus turns into 2147479608, exactly 40692 * 52774.
int step(int s) noexcept {
    int k = s / kQ;
    int t = kMultiplier * (s - k * kQ) - kR * k;
    if (t < 1) t += kModulus;
    return t;
}

// A draw of the state, or of a scratch state when there is none.
int draw(int* state) noexcept {
    // Nothing survives the call, so two stateless draws within the same second return the same
    // value.
    int scratch = 0;
    if (!state) state = &scratch;
    if (*state < 1) *state = timeseed();
    if (*state < 1) *state = 1;  // a time whose low bits are not positive
    *state = step(*state);
    return *state;
}

// (draw mod count) for any positive count, two draws beyond kRange.
std::uint32_t drawmod(int* state, std::uint32_t count) noexcept {
    if (count <= kRange) return static_cast<std::uint32_t>(draw(state)) % count;
    std::uint32_t d1 = static_cast<std::uint32_t>(draw(state)) % kRange;
    std::uint32_t d2 = static_cast<std::uint32_t>(draw(state)) % kRange;
    return (d1 * kRange + d2) % count;  // 32-bit arithmetic, wrapping
}

// Adds in unsigned arithmetic because the offset from drawmod may exceed the largest int.
int addwrap(int a, std::uint32_t b) noexcept { return static_cast<int>(static_cast<std::uint32_t>(a) + b); }

}  // namespace

int rndmax() noexcept { return static_cast<int>(kRange); }
std::int64_t abtime() noexcept { return static_cast<std::int64_t>(win32::unixtime()); }

int rndseed(int* state, int seed) noexcept {
    int v = seed < 1 ? timeseed() : seed;
    if (state) *state = v;
    return v;
}

int rndnext(int* state) noexcept { return draw(state); }

// With n of 0 or less there is nothing to draw from (a modulo by zero):
// low is the answer and the state does not move.
int rndrange(int* state, int low, int n) noexcept {
    if (n <= 0) return low;
    return addwrap(low, drawmod(state, static_cast<std::uint32_t>(n)));
}

int rndbetween(int* state, int a, int b) noexcept {
    if (a == b) return a;
    int lo = a < b ? a : b, hi = a < b ? b : a;
    // The unsigned difference stays right even when hi - lo would overflow an int. For 9 and 3 it
    // is 6, giving 3 to 8.
    std::uint32_t n = static_cast<std::uint32_t>(hi) - static_cast<std::uint32_t>(lo);
    return addwrap(lo, drawmod(state, n));
}

int rndbelow(int* state, int n) noexcept { return rndrange(state, 0, n); }

int rnddigits(int* state, int a, int b) noexcept {
    int d = a == b ? a : rndbetween(state, a, b);
    int high = 1;
    // Stops before another factor of ten would overflow. Three digits give high 1000 and low 100,
    // so 100 to 999.
    for (int i = 0; i < d && high <= 214748364; ++i) high *= 10;
    int low = d == 1 ? 0 : high / 10;
    if (high <= low) return low;
    return rndrange(state, low, high - low);
}

// The caller must close the list with the end value unless it passes at least 199 values. A
// repeated value is proportionally likelier.
int rndpick(int* state, int end, ...) noexcept {
    int values[kMaxPick];
    int count = 0;
    va_list ap;
    va_start(ap, end);
    while (count < kMaxPick) {
        int v = va_arg(ap, int);
        if (v == end) {
            // Keeps count at 1 or more, so the modulo below never divides by zero.
            if (count == 0) values[count++] = v;
            break;
        }
        values[count++] = v;
    }
    va_end(ap);
    return values[drawmod(state, static_cast<std::uint32_t>(count))];
}

int grndseed(int seed) noexcept { return rndseed(&shared_state, seed); }
int grndnext() noexcept { return rndnext(&shared_state); }
int grndrange(int low, int n) noexcept { return rndrange(&shared_state, low, n); }
int grndbetween(int a, int b) noexcept { return rndbetween(&shared_state, a, b); }
int grndbelow(int n) noexcept { return rndbelow(&shared_state, n); }
int grnddigits(int a, int b) noexcept { return rnddigits(&shared_state, a, b); }
int grndbit() noexcept { return grndnext() & 1; }
void grnd_reset() noexcept { shared_state = 0; }
int grndstate() noexcept { return shared_state; }
