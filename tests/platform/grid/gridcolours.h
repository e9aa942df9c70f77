#pragma once
// The colours the grid's suites paint with and look for.
#include "win32/types.h"

namespace gridtest {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kGreen = RGB(0, 160, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kFace = RGB(240, 240, 240);

}  // namespace gridtest
