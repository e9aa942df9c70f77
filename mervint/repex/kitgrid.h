#pragma once
// kitgrid (grid kit): the grid and report kit "evk-00" of the expression
// language. Its functions lay out and fill one grid, the target grid: a
// process-wide pointer that is null outside a worksheet run (csectex::runaws
// sets it and puts the previous one back, so runs nest). Without a target
// grid every function answers SN -1, except setcolbreakclear (0) and dlog
// (needs none).
//
// Arguments: a whole number is an SN, a DA or a truncated SR, any other
// kind reads as 0 (the size and break functions answer -1 for it). A range
// is top, left, bottom, right; bottom -1 stands for the row count and right
// -1 for the column count, and the range is then normalised with the
// numbers compared unsigned. Changes use override mode and apply at once.
// No function stops the program: the outcome is the result value only.
//
// Limits: a call that would grow the grid beyond kMaxRows rows, kMaxCols
// columns or kMaxCells cells answers -1 and changes nothing; loops run over
// ranges clipped to the grid.
#include "expr/kit.h"

class CGXGridCore;

namespace crepex {

inline constexpr unsigned kMaxRows = 1048576;
inline constexpr unsigned kMaxCols = 16384;
inline constexpr unsigned long long kMaxCells = 4194304;

// The target grid, or null.
CGXGridCore* targetgrid() noexcept;
// Makes grid the target grid; the previous one.
CGXGridCore* settargetgrid(CGXGridCore* grid) noexcept;

namespace gridk {
// clang-format off
#define MX_GRIDK(name) int name(ckv::kv_t* r, ckv::cv_t* a, ckv::cv_t* s, cev::cex* m);
// Sizes, counts, breaks, spans (kitgrid_size.cpp).
MX_GRIDK(setcolcount) MX_GRIDK(setrowcount) MX_GRIDK(setfrozenrows) MX_GRIDK(setfrozencols)
MX_GRIDK(setrowbreakclear) MX_GRIDK(setcolbreakclear) MX_GRIDK(setrowbreak) MX_GRIDK(setcolbreak)
MX_GRIDK(setcolwidth) MX_GRIDK(setrowheight) MX_GRIDK(setheight) MX_GRIDK(setheighttofit)
MX_GRIDK(setwidth) MX_GRIDK(setspan)
// Borders, values, fonts, colours, alignments (kitgrid_style.cpp).
MX_GRIDK(setborder) MX_GRIDK(settborder) MX_GRIDK(setlborder) MX_GRIDK(setrborder)
MX_GRIDK(setbborder) MX_GRIDK(setaborder) MX_GRIDK(setvalue) MX_GRIDK(settcolor) MX_GRIDK(setfont)
MX_GRIDK(setfontsize) MX_GRIDK(settablefont) MX_GRIDK(setbold) MX_GRIDK(setitalic)
MX_GRIDK(setunderline) MX_GRIDK(sethright) MX_GRIDK(sethcenter) MX_GRIDK(setvbottom)
MX_GRIDK(setvcenter) MX_GRIDK(setvtop) MX_GRIDK(setbcolor)
// Bands, multi-line texts, tests, sorts, the debug log (kitgrid_content.cpp).
MX_GRIDK(setbandloop) MX_GRIDK(divtext) MX_GRIDK(isdatafilled) MX_GRIDK(sortrows)
MX_GRIDK(sortcols) MX_GRIDK(dlog)
#undef MX_GRIDK
// clang-format on
}  // namespace gridk

}  // namespace crepex
