#pragma once
// Pseudo-random numbers: the multiplicative congruential generator with
// modulus 2147483399 and multiplier 40692 (computed by Schrage's method).
// The sequence is fixed: scrambled files are built from it with fixed seeds.
//
// A state is one int; a state below 1 is unseeded and the next draw first
// seeds it from the low 32 bits of the time. A null state pointer is a
// scratch state seeded from the time for that draw only. The g... forms work
// on the library's one shared state (0, unseeded, at start; no lock).
#include <cstdint>

// 2147483400: the range of rndrange's single-draw form.
int rndmax() noexcept;
// The C run time's 64-bit time in seconds.
std::int64_t abtime() noexcept;

// Sets the state to seed, or to the time when seed is below 1; the state.
int rndseed(int* state, int seed) noexcept;
// The next value, 1 to 2147483398.
int rndnext(int* state) noexcept;
// low + (draw mod n). n above 2147483400 combines two draws. n of 0 or less
// answers low without drawing (there is no range to draw from).
int rndrange(int* state, int low, int n) noexcept;
// a when a == b, else a value from min(a, b) up to but not including max.
int rndbetween(int* state, int a, int b) noexcept;
// rndrange(state, 0, n).
int rndbelow(int* state, int n) noexcept;
// A number whose count of decimal digits is rndbetween(a, b) (1: 0-9, 2:
// 10-99, ...).
int rnddigits(int* state, int a, int b) noexcept;
// One of the int values before the end mark (at most 199 are read); when
// the first value is the end mark it is the only candidate.
int rndpick(int* state, int end, ...) noexcept;

// The same on the shared state.
int grndseed(int seed) noexcept;
int grndnext() noexcept;
int grndrange(int low, int n) noexcept;
int grndbetween(int a, int b) noexcept;
int grndbelow(int n) noexcept;
int grnddigits(int a, int b) noexcept;
// The lowest bit of grndnext.
int grndbit() noexcept;

// Tests: the shared state back to 0 (unseeded), and its value.
void grnd_reset() noexcept;
int grndstate() noexcept;
