#pragma once
// A series' extremes checked against a plain count of its points.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"

namespace chartextremes {

// X and Y ends over the non-null points, whether X ascends, and the
// smallest step up between the sorted X values.
inline void expect_plain_extremes(const tchart::Series& s, const std::string& what) {
    std::vector<double> xs, ys;
    for (int k = 0; k < s.count(); ++k)
        if (!s.isNull(k)) {
            xs.push_back(s.xValues().value(k));
            ys.push_back(s.yValues().value(k));
        }
    std::vector<double> sorted = s.xValues().values();
    const bool ascending = std::is_sorted(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end());
    double gap = 0;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        if (sorted[i] > sorted[i - 1] && (gap == 0 || sorted[i] - sorted[i - 1] < gap))
            gap = sorted[i] - sorted[i - 1];
    const tchart::Series::Extremes& e = s.extremes();
    EXPECT_EQ(e.any, !xs.empty()) << what;
    EXPECT_EQ(e.xmin, xs.empty() ? 0 : *std::min_element(xs.begin(), xs.end())) << what;
    EXPECT_EQ(e.xmax, xs.empty() ? 0 : *std::max_element(xs.begin(), xs.end())) << what;
    EXPECT_EQ(e.ymin, ys.empty() ? 0 : *std::min_element(ys.begin(), ys.end())) << what;
    EXPECT_EQ(e.ymax, ys.empty() ? 0 : *std::max_element(ys.begin(), ys.end())) << what;
    EXPECT_EQ(e.ascending, ascending) << what;
    EXPECT_EQ(e.min_gap, gap) << what;
}

}  // namespace chartextremes
