// One end of an axis's own range at a time: the automatic switches stay,
// the other end follows, the range survives the value stream.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/model/tcchart.h"

namespace {

using tchart::Axis;
using tchart::Chart;

TEST(ChartAxisBounds, OneEndAtATime) {
    Chart chart;
    Axis& a = chart.axes().left();
    a.setAutomaticMaximum(true);
    struct row {
        char end;  // 'n' minimum, 'x' maximum
        double v, min, max;
    } rows[] = {
        {'n', 5, 5, 5},  // the maximum (0) follows up
        {'x', 20, 5, 20},
        {'n', -3, -3, 20},
        {'x', -10, -10, -10},  // the minimum follows down
        {'n', 1e300, 1e300, 1e300},
    };
    for (const row& r : rows) {
        if (r.end == 'n')
            a.setUserMinimum(r.v);
        else
            a.setUserMaximum(r.v);
        EXPECT_EQ(a.userMinimum(), r.min) << r.v;
        EXPECT_EQ(a.userMaximum(), r.max) << r.v;
        EXPECT_TRUE(a.automatic()) << r.v;
        EXPECT_FALSE(a.automaticMinimum()) << r.v;
        EXPECT_TRUE(a.automaticMaximum()) << r.v;
    }
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(a.setUserMinimum(bad), tchart::ChartError);
        EXPECT_THROW(a.setUserMaximum(-bad), tchart::ChartError);
    }
    EXPECT_EQ(a.userMinimum(), 1e300);

    // Off automatic, the range is the one set; the stream keeps it.
    a.setUserMinimum(2);
    a.setUserMaximum(8);
    a.setAutomatic(false);
    a.setAutomaticMaximum(false);
    EXPECT_EQ(a.minimum(), 2);
    EXPECT_EQ(a.maximum(), 8);
    Chart copy;
    ASSERT_TRUE(copy.loadFromStream(chart.saveToStream(false)));
    EXPECT_EQ(copy.axes().left().userMinimum(), 2);
    EXPECT_EQ(copy.axes().left().userMaximum(), 8);
}

}  // namespace
