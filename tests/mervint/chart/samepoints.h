#pragma once
// Two chart models holding the same series point for point: values bit for
// bit (so -0.0, NaN payloads and last-place differences count), gaps,
// colours and labels, and whatever else a series compares equal on
// (extremes, kinds, flags). For tests that draw one chart two ways.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "chart/model/tcchart.h"

namespace charttest {

inline std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

inline void expectsamepoints(const tchart::Chart& p, const tchart::Chart& q) {
    ASSERT_EQ(p.seriesCount(), q.seriesCount());
    for (int s = 0; s < p.seriesCount(); ++s) {
        const tchart::Series& a = p.series(s);
        const tchart::Series& b = q.series(s);
        ASSERT_EQ(a.count(), b.count()) << s;
        EXPECT_TRUE(a == b) << s;
        for (int k = 0; k < a.count(); ++k) {
            ASSERT_EQ(bits(a.xValues().value(k)), bits(b.xValues().value(k))) << s << ' ' << k;
            ASSERT_EQ(bits(a.yValues().value(k)), bits(b.yValues().value(k))) << s << ' ' << k;
            ASSERT_EQ(a.isNull(k), b.isNull(k)) << s << ' ' << k;
            ASSERT_EQ(a.pointColor(k), b.pointColor(k)) << s << ' ' << k;
            ASSERT_EQ(a.pointLabel(k), b.pointLabel(k)) << s << ' ' << k;
        }
    }
}

}  // namespace charttest
