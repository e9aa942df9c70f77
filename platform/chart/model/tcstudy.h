#pragma once
// Studies: series computed from source series. Types 0 copy, 1 add,
// 2 subtract, 3 multiply, 4 divide, 5 average, 6 high, 7 low, 8 SMA,
// 9 and 18 EMA, 10 momentum, 11 curve fit, 12 RSI, 13 trend, 14 standard
// deviation, 16 count, 21 MACD, 23 Bollinger. Plain arithmetic over
// vectors, so each can be checked against a hand computation.
#include <vector>

namespace tchart {

struct StudyPoints {
    std::vector<double> x, y;
    std::vector<unsigned char> null;
    // Lines drawn beside the study and not read back: the Bollinger bands
    // and the MACD signal (same X as the study).
    std::vector<std::vector<double>> extra;
    // What the studies that place their points in one ascending pass find
    // on the way (known false when not: the series then scans its points).
    struct Extent {
        bool known = false;
        bool any = false;                               // a non-null point
        double xmin = 0, xmax = 0, ymin = 0, ymax = 0;  // over the non-null points
        double min_gap = 0;                             // the smallest X step up between points (0: none)
    } extent;
};

struct StudySource {
    const std::vector<double>* x = nullptr;
    const std::vector<double>* y = nullptr;  // closes for candles
    const std::vector<unsigned char>* null = nullptr;
};

// A known type.
bool study_known(int type) noexcept;
// Computes study type over the sources with the period and parameter (RSI
// unused, MACD fast/slow/signal, Bollinger deviations); false for an
// unknown type (out empty). Non-finite results are null points. out's
// earlier points are overwritten: their room is used again.
bool compute_study(int type, const std::vector<StudySource>& sources, double period, const double params[3],
                   StudyPoints* out);

// The moving averages and RSI over plain values (NaN where none).
std::vector<double> study_sma(const std::vector<double>& v, int n);
std::vector<double> study_ema(const std::vector<double>& v, int n);
std::vector<double> study_rsi(const std::vector<double>& v, int n);

}  // namespace tchart
