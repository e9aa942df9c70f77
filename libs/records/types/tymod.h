#pragma once
// Type modules: the four values that fix how one use of a type is laid out
// and shown, handed to every element operation of a type descriptor
// (types/ty.h):
//   a     display alignment: 0 left, 1 centre, 2 right;
//   w     display width; for fixed-width text types also the element size;
//   p     precision: the number of decimals shown;
//   mask  one bit per letter A-Z (bit 0 = A), meaning left to the types.
//
// ctymod::cmod is the interface; it holds nothing (getters answer 2, 0, 0, 0
// and setters ignore their value). ctymod::cmawpm holds four ints;
// ctymod::cmawpackm packs a, w and p into one word (the layout a schema
// column keeps, see awpmpack_t) beside the mask.
//
// Text form: an alignment letter l/c/r (either case, or "*" for the
// default), a width, "." and a precision right after the width, ":" and mask
// letters right after that: "r10.2:K" is a 2, w 10, p 2, mask bit 10.
// awpmtext writes it back: "lcr?"[a & 3], the width unless both w and p are
// 0, ".p" when p is not 0, ":" and the letters when the mask is not 0.
//
// Also the small comparison helpers of the type layer (sign3, cmpchar,
// islt..isne, strcmp3, memcmp3, truth, negate).
#include <cstddef>
#include <cstdint>

namespace ctymod {

// A module's longest text form ("r" + two ints + ":" + 26 letters) fits.
inline constexpr int kAwpmTextSize = 64;

class cmod {
public:
    cmod() noexcept = default;
    virtual ~cmod() = default;
    cmod(const cmod&) = default;
    cmod& operator=(const cmod&) = default;

    // a, w, p and mask set to 0 through the setters; 0.
    virtual int reset() noexcept;

    virtual int seta(int a) noexcept;
    virtual int geta() const noexcept;
    // Part scanners: blanks and tabs skipped first; the value goes through
    // out and the position after what was read through end (both may be
    // null); def is stored when the text holds no such part. flag is passed
    // down from scanawpm and not used. All answer 0.
    //  scana: l/L 0, c/C 1, r/R 2 (consumed); "*" consumed and def; any other
    //         character def, not consumed.
    //  scanw, scanp: a decimal integer (strint, radix 10) when the next
    //         character is a digit, "-" or "+"; else def, end after blanks.
    //  scanmask: every letter sets bit (upper-case letter - 'A'); stops at
    //         the first non-letter; def is not used.
    virtual int scana(int* out, const char* text, char** end, int flag, int def) noexcept;

    virtual int setw(int w) noexcept;
    virtual int getw() const noexcept;
    virtual int scanw(int* out, const char* text, char** end, int flag, int def) noexcept;

    virtual int setp(int p) noexcept;
    virtual int getp() const noexcept;
    virtual int scanp(int* out, const char* text, char** end, int flag, int def) noexcept;

    virtual int setmask(int mask) noexcept;
    virtual int getmask() const noexcept;
    virtual int scanmask(int* out, const char* text, char** end, int flag, int def) noexcept;

    // The four setters in that order; answers the module itself.
    virtual cmod* setawpm(int a, int w, int p, int mask) noexcept;
    // Stores the four getters' answers; null pointers are skipped; 0.
    virtual int getawpm(int* pa, int* pw, int* pp, int* pmask) const noexcept;
    // scanawpm with flag 0 / flag 1.
    virtual int parse(const char* text, char** end) noexcept;
    virtual int parsex(const char* text, char** end) noexcept;
    // Reads the whole text form (null is ""), then reset and the four
    // setters; the position after the form goes through end; 0.
    virtual int scanawpm(const char* text, char** end, int flag) noexcept;

    // Writes the text form into buf (at most size-1 characters, always
    // terminated); answers buf.
    virtual char* awpmtext(char* buf, int size) const noexcept;
    template <std::size_t N>
    char* awpmtext(char (&buf)[N]) const noexcept {
        return awpmtext(buf, static_cast<int>(N));
    }
};

// Four signed 32-bit ints.
class cmawpm : public cmod {
public:
    // Stores nothing: set the values (reset or setawpm) before use.
    cmawpm() noexcept = default;
    cmawpm(int a, int w, int p, int mask) noexcept : a_(a), w_(w), p_(p), mask_(mask) {}
    // parsex(text, null).
    explicit cmawpm(const char* text) noexcept;
    ~cmawpm() override = default;

    int seta(int a) noexcept override;
    int geta() const noexcept override;
    int setw(int w) noexcept override;
    int getw() const noexcept override;
    int setp(int p) noexcept override;
    int getp() const noexcept override;
    int setmask(int mask) noexcept override;
    int getmask() const noexcept override;

private:
    std::int32_t a_ = 0;
    std::int32_t w_ = 0;
    std::int32_t p_ = 0;
    std::int32_t mask_ = 0;
};

// Packed a/w/p word beside a signed mask: bits 0-3 a, bits 4-27 w, bits
// 28-31 p, each a two's-complement field. A setter replaces only its own
// bits with the low bits of the value; a getter answers its field
// sign-extended (p = 9 reads back -7).
class cmawpackm : public cmod {
public:
    cmawpackm() noexcept = default;
    cmawpackm(int a, int w, int p, int mask) noexcept;
    explicit cmawpackm(const char* text) noexcept;
    ~cmawpackm() override = default;

    int seta(int a) noexcept override;
    int geta() const noexcept override;
    int setw(int w) noexcept override;
    int getw() const noexcept override;
    int setp(int p) noexcept override;
    int getp() const noexcept override;
    int setmask(int mask) noexcept override;
    int getmask() const noexcept override;

    // The packed word as it is.
    std::uint32_t word() const noexcept { return awp_; }

private:
    std::uint32_t awp_ = 0;
    std::int32_t mask_ = 0;
};

// The packed a/w/p word.
constexpr std::uint32_t awppack(int a, int w, int p) noexcept {
    return (static_cast<std::uint32_t>(a) & 0xFu) | ((static_cast<std::uint32_t>(w) & 0xFFFFFFu) << 4) |
           ((static_cast<std::uint32_t>(p) & 0xFu) << 28);
}

// The two-word form a schema column keeps: the packed word, then the mask.
struct awpmpack_t {
    std::uint32_t awp;
    std::int32_t mask;
};
// The four-int form.
struct awpm_t {
    std::int32_t a;
    std::int32_t w;
    std::int32_t p;
    std::int32_t mask;
};

inline awpmpack_t* awpmpackinit(awpmpack_t* v, int a, int w, int p, int mask) noexcept {
    v->awp = awppack(a, w, p);
    v->mask = mask;
    return v;
}
inline awpm_t* awpminit(awpm_t* v, int a, int w, int p, int mask) noexcept {
    v->a = a;
    v->w = w;
    v->p = p;
    v->mask = mask;
    return v;
}

// ---- comparison helpers ------------------------------------------------------

// -1, 0 or 1.
constexpr int sign3(int v) noexcept { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
// '<', '=' or '>'.
constexpr char cmpchar(int v) noexcept { return v < 0 ? '<' : (v > 0 ? '>' : '='); }
constexpr int islt(int v) noexcept { return v < 0 ? 1 : 0; }
constexpr int isle(int v) noexcept { return v <= 0 ? 1 : 0; }
constexpr int iseq(int v) noexcept { return v == 0 ? 1 : 0; }
constexpr int isge(int v) noexcept { return v >= 0 ? 1 : 0; }
constexpr int isgt(int v) noexcept { return v > 0 ? 1 : 0; }
constexpr int isne(int v) noexcept { return v != 0 ? 1 : 0; }
constexpr int truth(int x) noexcept { return x != 0 ? 1 : 0; }
constexpr int negate(int x) noexcept { return x == 0 ? 1 : 0; }
// Texts compared as unsigned bytes up to the terminator; -1, 0, 1.
int strcmp3(const char* a, const char* b) noexcept;
// n bytes compared as unsigned, the first difference deciding; -1, 0, 1
// (0 for n <= 0).
int memcmp3(const void* a, const void* b, int n) noexcept;

}  // namespace ctymod
