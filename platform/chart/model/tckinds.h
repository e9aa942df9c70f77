#pragma once
// Series kinds: the class number a series is created with (kept and read
// back as given) and the kind it is drawn as. Numbers with a relative are
// drawn as that relative; every other number is drawn as a line, with one
// log line when a series takes it.
namespace tchart {

enum class Drawn : int {
    line,      // polyline through the points, optional markers
    bar,       // vertical bars at the X values, side by side
    horizbar,  // horizontal bars: X along the left axis, Y along the bottom
    area,      // the line filled down to the bottom of the plot
    point,     // markers only
    pie,       // one series as slices, its own radii, no axes
    fastline,  // a plain polyline, no markers
    candle,    // open-high-low-close candles
    volume,    // a line from 0 (or the axis minimum) up to Y
    highlow,   // a bar from low to high
};

struct KindInfo {
    Drawn drawn;
    bool hole;      // a pie with a hole in its middle
    bool fallback;  // a number without a relative (drawn as line, logged)
};

// The drawing of class number kind.
KindInfo kind_info(int kind) noexcept;

// The class numbers of the kinds drawn in full.
inline constexpr int kLine = 0, kBar = 1, kHorizBar = 2, kArea = 3, kPoint = 4, kPie = 5, kFastLine = 6,
                     kCandle = 11, kVolume = 14, kHighLow = 32;

}  // namespace tchart
