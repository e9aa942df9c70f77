#pragma once
// Owned texts and memory blocks in counted blocks of the value memory:
// allocation, sharing, release, and builds out of runs (joins, repeats, the
// text forms of multiplication and division).
//
// A run is (pointer, start, length, width): `length` characters (elements)
// of `width` bytes from pointer + start. Builds compute their totals in 64
// bits; a total above INT32_MAX fails. A failed text build leaves the view as
// (null, -1, 1), a failed block build as (null, 0, 1), and returns -1.
// The source views are read before the destination is written, so a
// destination may be one of the sources (the source's block is not released).
#include <cstdint>

#include "values/kvtypes.h"

namespace ckv {

// ---- texts -------------------------------------------------------------------
// length + 1 zero characters of the width into chars; 0 or -1.
int stalloc(vst_t* v, int length, int width) noexcept;
// dst := src's block with one more holder, src's length and width; on
// failure dst is untouched and the hook's status returned.
int stshare(vst_t* dst, const vst_t* src) noexcept;
int strelease(const void** chars) noexcept;
int stset(vst_t* v, const void* chars, int length, int width) noexcept;
int stview(vst_t* dst, const vst_t* src) noexcept;
// r1 copies of run 1 then r2 copies of run 2 at target width tw (0 or less:
// the wider run width), converted character by character, terminated. A
// null pointer is an empty run; a negative length measures the text at its
// width; a negative start counts as 0; negative repetitions fail.
int stjoin(vst_t* dst, int tw, int r1, const void* p1, int s1, int l1, int w1, int r2, const void* p2, int s2,
           int l2, int w2) noexcept;
int strepeat(vst_t* dst, int tw, int reps, const void* p, int start, int length, int width) noexcept;
// An owned copy of `length` characters (negative: measured; null: empty).
int stcopy(vst_t* dst, const void* p, int length, int width) noexcept;
int stcopyv(vst_t* dst, const vst_t* src) noexcept;
// a then b at the wider width.
int stcat(vst_t* dst, const vst_t* a, const vst_t* b) noexcept;
// n copies; -1 for n < 0 (dst untouched).
int stmul(vst_t* dst, const vst_t* src, int n) noexcept;
// trunc(x) copies and the first frac(x) x length characters; x < 1 divides
// by 1/x; x < 0 fails (dst untouched); an infinite factor fails.
int stmulr(vst_t* dst, const vst_t* src, double x) noexcept;
// The first length / n characters; -1 for n <= 0 (dst untouched).
int stdiv(vst_t* dst, const vst_t* src, int n) noexcept;
// The first length / x characters; x < 1 multiplies by 1/x; x < 0 fails
// (dst untouched); 0.0 fails (an infinite factor).
int stdivr(vst_t* dst, const vst_t* src, double x) noexcept;
// The text and its last n characters (n >= length: twice); n < 0 shrinks.
int stgrow(vst_t* dst, const vst_t* src, int n) noexcept;
int stgrowr(vst_t* dst, const vst_t* src, double x) noexcept;
// The text without its last n characters (n >= length: empty); n < 0 grows.
int stshrink(vst_t* dst, const vst_t* src, int n) noexcept;
int stshrinkr(vst_t* dst, const vst_t* src, double x) noexcept;
// The text less the suffix, when the suffix is shorter, of the same width
// and equal to the text's end; else -1 and nothing built.
int stcutsuffix(vst_t* dst, const vst_t* src, const vst_t* suffix) noexcept;

// ---- memory blocks ---------------------------------------------------------------
int mballoc(vmb_t* v, int length, int width) noexcept;
int mbshare(vmb_t* dst, const vmb_t* src) noexcept;
int mbrelease(const void** bytes) noexcept;
int mbset(vmb_t* v, const void* bytes, int length, int width) noexcept;
int mbview(vmb_t* dst, const vmb_t* src) noexcept;
// As stjoin, but both runs must have the same width, a negative length
// counts as 0, bytes are copied as they are and no terminator is added.
int mbjoin(vmb_t* dst, int tw, int r1, const void* p1, int s1, int l1, int w1, int r2, const void* p2, int s2,
           int l2, int w2) noexcept;
int mbrepeat(vmb_t* dst, int tw, int reps, const void* p, int start, int length, int width) noexcept;
int mbcopy(vmb_t* dst, const void* p, int length, int width) noexcept;
int mbcopyv(vmb_t* dst, const vmb_t* src) noexcept;

}  // namespace ckv
