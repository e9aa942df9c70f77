#pragma once
// The 24-byte element record shared by the sheet file pair and the memory
// vectors, with the tag letters of stored values, and the single-value
// helpers kvtag and kvcmp.
//
// Record: typ (int32, the tag letter in the low byte), xtra (int32, a number
// attached to the element), val (16 bytes, by tag):
//   'X' NA, '~' NU, 'E' ER: nothing;  'N' SN, 'D' DA: int32 at 0;
//   'R' SR: IEEE double at 0;  'A' PD, 'F' PC: the address, 64 bits
//   little-endian at 0 (a 32-bit writer's record reads back zero-extended);
//   'S' ST: pos int32 at 0, nel int32 at 4 (characters + 1), elsize int32
//   at 8, 4 zero bytes.
// Bytes a tag does not use are zero. Numbers are little-endian.
#include <bit>
#include <cstdint>

#include "textutil/logsink.h"
#include "values/kv.h"

static_assert(std::endian::native == std::endian::little,
              "the record layout is written in native byte order");

namespace chfvkv {

struct rec_t {
    std::int32_t typ;
    std::int32_t xtra;
    unsigned char val[16];
};
static_assert(sizeof(rec_t) == 24);

// Texts longer than this cannot be read back through the 20,000-byte work
// area, so the stores refuse to write them.
inline constexpr int kMaxText = 19999;

// The text part of a record to write: `bytes` bytes starting at `chars`
// (the value's own characters, `have` bytes of them readable) followed by
// zero bytes up to `bytes`.
struct textout_t {
    const void* chars;
    int have;
    int nel;
    int elsize;
};

// The record form of each scalar kind (by kind number): its tag letter and
// the payload bits it keeps (the low word of a 32-bit number, all of an
// 8-byte one, none of a tag alone). Tag 0: no scalar form (text, MB, NN,
// NP).
struct scalarform_t {
    std::uint64_t tag;
    std::uint64_t keep;
};
inline constexpr scalarform_t kScalarForms[13] = {
    {0, 0},       {'X', 0},     {'~', 0},     {'E', 0},           {'N', 0xFFFFFFFFu},
    {'R', ~0ull}, {'A', ~0ull}, {'F', ~0ull}, {'D', 0xFFFFFFFFu}, {0, 0},
    {0, 0},       {0, 0},       {0, 0},
};
static_assert(KV_KNA == 1 && KV_KNU == 2 && KV_KER == 3 && KV_KSN == 4 && KV_KSR == 5 && KV_KPD == 6 &&
                  KV_KPC == 7 && KV_KDA == 8 && KV_KST == 9 && KV_KNP == 12,
              "kScalarForms follows the kind numbers");

// Builds the record for a value (null counts as ER): a zero record with the
// tag and payload. For a text the pos field is left 0 and *text describes
// what to store. -1 for MB, NN, NP, a text with no characters and a text of
// more than kMaxText characters.
// Inline: the stores call it once for every element they write. The record
// is stored as three 8-byte words, so that a copy of it read back in words
// at once finds them whole.
inline int recmake(rec_t* rec, const ckv::kv_t* in, textout_t* text, bool* istext) noexcept {
    *istext = false;
    std::uint64_t tag, lo = 0, hi = 0;
    const int kind = in ? in->kind : KV_KER;
    if (kind == KV_KST) {
        const ckv::vst_t& st = in->payload.st;
        // No characters: nothing can be written. More than kMaxText: the
        // readers could not read it back (the write would be lost).
        if (st.length < 1 || st.length > kMaxText || !st.chars) {
            *rec = rec_t{};
            return -1;
        }
        const int width = st.width > 0 ? st.width : 1;
        tag = 'S';
        text->chars = st.chars;
        text->have = st.length * width;
        text->nel = st.length + 1;
        text->elsize = width;
        lo = static_cast<std::uint64_t>(static_cast<std::uint32_t>(text->nel)) << 32;
        hi = static_cast<std::uint32_t>(width);
        *istext = true;
    } else {
        // The scalars by table rather than by a jump on the kind: a sheet's
        // elements come in no order of kind, and a jump among them would
        // be guessed wrong at most elements.
        const auto k = static_cast<unsigned>(kind);
        if (k >= sizeof kScalarForms / sizeof kScalarForms[0] || kScalarForms[k].tag == 0) {
            *rec = rec_t{};  // MB, NN, NP and unknown kinds have no tag
            return -1;
        }
        tag = kScalarForms[k].tag;
        if (in) {
            __builtin_memcpy(&lo, in->payload.raw, 8);
            lo &= kScalarForms[k].keep;
        }
    }
    unsigned char* p = reinterpret_cast<unsigned char*>(rec);
    __builtin_memcpy(p, &tag, 8);
    __builtin_memcpy(p + 8, &lo, 8);
    __builtin_memcpy(p + 16, &hi, 8);
    return 0;
}

// Reads the scalar tags into out ('X' '~' 'E' 'N' 'R' 'A' 'F' 'D'): 0.
// 'S' gives 1 (the caller reads the text). Any other tag makes out the empty
// text (not owned) and gives -1.
int recscalar(const rec_t* rec, ckv::kv_t* out) noexcept;
// The record that set writes for the value a scalar record reads back as
// (recscalar, then recmake, in one step), on records given by their 24
// bytes (out may be in itself; the record is built in registers and stored
// at once): 0. 1 for a text record (out untouched); -1, out untouched, for a
// tag recscalar does not read.
inline int recnormalbytes(unsigned char* out, const unsigned char* in) noexcept {
    std::int32_t typ;
    std::uint64_t v;
    __builtin_memcpy(&typ, in, 4);
    __builtin_memcpy(&v, in + 8, 8);
    switch (typ) {
    case 'X':
    case '~':
    case 'E': v = 0; break;
    case 'N':
    case 'D': v &= 0xFFFFFFFFu; break;
    case 'R':
    case 'A':
    case 'F': break;
    case 'S': return 1;
    default: return -1;
    }
    const std::uint64_t w[3] = {static_cast<std::uint32_t>(typ), v, 0};
    __builtin_memcpy(out, w, sizeof w);
    return 0;
}
// The same on records.
inline int recnormal(rec_t* out, const rec_t* in) noexcept {
    return recnormalbytes(reinterpret_cast<unsigned char*>(out), reinterpret_cast<const unsigned char*>(in));
}
// The empty text that unreadable elements give (not owned).
void setempty(ckv::kv_t* out) noexcept;
// out := an owned copy of the bytes up to the first zero byte (at most n).
void setowned(ckv::kv_t* out, const char* bytes, int n) noexcept;

// Text of a scalar record: "NA" "NULL" "ERR", "%d" for 'N' 'D' 'A' 'F',
// "%f" for 'R'; 1 for 'S' (nothing written), -1 for any other tag (nothing
// written). buf holds kTextArea bytes.
int recvis(char* buf, const rec_t* rec) noexcept;

inline std::int32_t recword(const rec_t* rec, int at) noexcept {
    std::int32_t v;
    __builtin_memcpy(&v, rec->val + at, 4);
    return v;
}
inline void setrecword(rec_t* rec, int at, std::int32_t v) noexcept {
    __builtin_memcpy(rec->val + at, &v, 4);
}
inline int rectag(const rec_t* rec) noexcept { return rec->typ; }

// Tag letter of a value kind: 1 'X', 2 '~', 3 'E', 4 'N', 5 'R', 6 'A',
// 7 'F', 8 'D', 9 'S'; -1 for any other kind.
int kvtag(int kind) noexcept;
// Three-way comparison of two values of the same kind (-1, 0, 1); values of
// different kinds compare 0. SN, DA signed; PD, PC unsigned addresses; SR as
// doubles (NaN compares 0); ST by the sign of a byte comparison (strcmp).
// A null pointer counts as ER.
int kvcmp(const ckv::kv_t* a, const ckv::kv_t* b) noexcept;

// Box tables of the header and of the record layout, to the debug log (or
// to the given sink); 0.
int layoutf(clxl::cbase* log = nullptr) noexcept;
int layoutr(clxl::cbase* log = nullptr) noexcept;

}  // namespace chfvkv
