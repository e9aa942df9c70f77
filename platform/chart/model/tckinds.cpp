// The table of class numbers and how each is drawn.
#include "chart/model/tckinds.h"

namespace tchart {

namespace {

struct Row {
    int kind;
    Drawn drawn;
    bool hole;
};
// Kinds 0-6 are their own; the others are drawn by their nearest relative.
constexpr Row kRows[] = {
    {0, Drawn::line, false},      // line
    {1, Drawn::bar, false},       // bar
    {2, Drawn::horizbar, false},  // horizontal bar
    {3, Drawn::area, false},      // area
    {4, Drawn::point, false},     // point
    {5, Drawn::pie, false},       // pie
    {6, Drawn::fastline, false},  // fast line
    {8, Drawn::horizbar, false},  // a horizontal bar relative
    {9, Drawn::point, false},     // point relatives (bubble-like)
    {10, Drawn::line, false},     // line relatives
    {11, Drawn::candle, false},   // candle
    {14, Drawn::volume, false},   // volume
    {15, Drawn::bar, false},      // bar relatives
    {16, Drawn::line, false},    {18, Drawn::line, false},    {19, Drawn::point, false},
    {23, Drawn::bar, false},     {24, Drawn::bar, false},     {25, Drawn::pie, true},  // a pie with a hole
    {27, Drawn::point, false},   {28, Drawn::point, false},   {29, Drawn::bar, false},
    {31, Drawn::bar, false},     {32, Drawn::highlow, false},  // high-low
    {33, Drawn::bar, false},     {35, Drawn::bar, false},     {37, Drawn::line, false},
};

}  // namespace

KindInfo kind_info(int kind) noexcept {
    for (const Row& r : kRows)
        if (r.kind == kind) return KindInfo{r.drawn, r.hole, false};
    return KindInfo{Drawn::line, false, true};
}

}  // namespace tchart
