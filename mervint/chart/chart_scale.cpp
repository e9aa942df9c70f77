// The scale commands: whether the labels of one or two axes stand for
// values, dates or point labels; "date" also makes the axes and a series'
// values dates and hides that series' marks.
#include "chart/chart.h"
#include "chart/chart_words.h"
#include "chart/model/tcchart.h"

namespace {

using chartwords::lookup;
using chartwords::word;

// The scale words and the label style each sets, compared in this order.
constexpr int kDateStyle = 3;
constexpr word kScales[] = {{"date", kDateStyle}, {"value", 2}, {"text", 4}};

// The axis setting without a role of its own that every scale word turns
// on (kept in the axis's role-less store).
constexpr int kAxisSwitch26 = 26;

}  // namespace

int cchart::scaletype(const chartaxis& first, const chartaxis* second, const char* name, std::int32_t js,
                      const char* type, int lists, int marks) {
    tchart::Chart* c = model();
    if (!c) return -1;
    tchart::Axis* axes[2] = {axisof(first, name), second ? axisof(*second, name) : nullptr};
    if (!axes[0] || (second && !axes[1])) return -1;
    if (!hasseries(*c, js)) return -1;
    const int style = lookup(kScales, type, -1);
    if (style < 0) return -1;
    const int n = second ? 2 : 1;
    if (style == kDateStyle) {
        for (int i = 0; i < n; ++i) axes[i]->setDateTime(true);
        if (lists & 1) c->series(js).xValues().setDateTime(true);
        if (lists & 2) c->series(js).yValues().setDateTime(true);
        c->series(js).marks().setVisible(false);
        c->series(js).marks().setStyle(marks);
    }
    for (int i = 0; i < n; ++i) axes[i]->labels().setStyle(style);
    for (int i = 0; i < n; ++i) axes[i]->setUnnamed(kAxisSwitch26, 1);
    return 0;
}

#define MXC_SCALE_DEF_named(keyword, first, second, lists, marks)                 \
    int cchart::keyword(const char* curaxis, std::int32_t js, const char* type) { \
        return scaletype(first, second, curaxis, js, type, lists, marks);         \
    }
#define MXC_SCALE_DEF_fixed(keyword, first, second, lists, marks)         \
    int cchart::keyword(std::int32_t js, const char* type) {              \
        return scaletype(first, second, nullptr, js, type, lists, marks); \
    }
#define MXC_SCALE_DEF(keyword, form, first, second, lists, marks) \
    MXC_SCALE_DEF_##form(keyword, first, second, lists, marks)
MX_CHART_SCALES(MXC_SCALE_DEF)
#undef MXC_SCALE_DEF
#undef MXC_SCALE_DEF_fixed
#undef MXC_SCALE_DEF_named
