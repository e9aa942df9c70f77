// xyadd's label: missing, empty or given, on a point and on a null point,
// leaves the points the model's own calls leave with the label's text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "charthost.h"
#include "mervint/chart/samepoints.h"

namespace {

using charttest::ChartHost;

using charttest::bits;

// Draws the same points twice, into series 0 through the xyadd command and into series 1 through
// the model's addXY or addNullXY, then compares the two series point by point. Both must be
// defined before the model is used, and each label is tried with each mark.
TEST_F(ChartHost, XyaddLabelAsItsText) {
    obj.runcmd("sertype def \"Line\"");
    obj.runcmd("sertype def \"Line\"");
    tchart::Chart& c = model();
    ASSERT_EQ(c.seriesCount(), 2);
    const char* const labels[] = {nullptr, "",    "lab",
                                  " ",     "a b", "a longer label past any small string buffer"};
    // "~" asks for a null point; "*", a null mark and an empty mark are all expected to give an
    // ordinary point in the default colour.
    const char* const marks[] = {"*", "~", nullptr, ""};
    double x = 1;
    for (const char* label : labels)
        for (const char* mark : marks) {
            ASSERT_EQ(obj.xyadd(0, mark, x, 2 * x, label, 0), 0) << (label ? label : "(null)");
            const std::string text = label ? label : "";
            if (mark && std::strcmp(mark, "~") == 0)
                c.series(1).addNullXY(x, 2 * x, text);
            else
                c.series(1).addXY(x, 2 * x, text, static_cast<COLORREF>(cchart::kDefaultPointColour));
            // A new x for each pair makes a lost or swapped point show up in the comparison.
            x += 1;
        }
    const tchart::Series& a = c.series(0);
    const tchart::Series& b = c.series(1);
    ASSERT_EQ(a.count(), b.count());
    EXPECT_EQ(a.hasLabels(), b.hasLabels());
    for (int k = 0; k < a.count(); ++k) {
        EXPECT_EQ(a.pointLabel(k), b.pointLabel(k)) << k;
        EXPECT_EQ(a.isNull(k), b.isNull(k)) << k;
        EXPECT_EQ(a.pointColor(k), b.pointColor(k)) << k;
        EXPECT_EQ(bits(a.xValues().value(k)), bits(b.xValues().value(k))) << k;
        EXPECT_EQ(bits(a.yValues().value(k)), bits(b.yValues().value(k))) << k;
    }
}

}  // namespace
