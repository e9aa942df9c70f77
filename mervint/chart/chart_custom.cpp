// Custom axes and property lists: making custom axes under a record name,
// finding the axis a prefixed command addresses, showing labels and axis
// lines, and the option lists of series and default axes.
#include <cstdio>
#include <cstring>

#include "chart/chart.h"
#include "chart/chart_words.h"
#include "chart/model/tcchart.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

using chartwords::lookup;
using chartwords::word;

// defaultaxis casts the numbers of the chartaxes table straight to AxisId. A renumbered enum would
// make the "bx" or "ly" commands reach another axis, so the build stops instead. The word tables
// below repeat these numbers as literals that this check does not cover, so they must be changed
// along with it.
static_assert(static_cast<int>(tchart::AxisId::left) == chartaxes::kLeft.axis &&
              static_cast<int>(tchart::AxisId::top) == chartaxes::kTop.axis &&
              static_cast<int>(tchart::AxisId::right) == chartaxes::kRight.axis &&
              static_cast<int>(tchart::AxisId::bottom) == chartaxes::kBottom.axis);

// The default axes by word, in the order each command compares them.
constexpr word kShowWords[] = {{"Left", 0}, {"Right", 2}, {"Top", 1}, {"Bottom", 3}};
constexpr word kPropWords[] = {{"Bottom", 3}, {"Top", 1}, {"Left", 0}, {"Right", 2}};

tchart::Axis& defaultaxis(tchart::Chart& c, int id) { return c.axes().axis(static_cast<tchart::AxisId>(id)); }

// One direction of "createcustaxis": made when one of its numbers is not 0.
int makeaxis(tchart::Chart& c, bool horizontal, int pos, int start, int end) {
    const int i = c.axes().addCustom(horizontal);
    c.axes().custom(i).setPositionPercent(pos);
    c.axes().custom(i).setStartPosition(start);
    c.axes().custom(i).setEndPosition(end);
    c.axes().custom(i).setAutomatic(true);
    c.axes().custom(i).setAutomaticMaximum(true);
    c.axes().custom(i).setAutomaticMinimum(true);
    return i;
}

// The options of "setaxisprop", each integer with its mark.
struct axisprops {
    // Stays empty when the guide has no "-axis"; setaxisprop then finds no word for it and refuses
    // the whole guide.
    char axis[20] = {};
    int pos = 0, stpos = 0, endpos = 0, showlabel = 0;
    // The flags tell a given 0 from an option left out: "-pos 0" moves the axis to 0, while a
    // guide without "-pos" leaves its position alone.
    bool haspos = false, hasstpos = false, hasendpos = false, hasshowlabel = false;
};

// Only collects the options and touches no axis. An integer option given twice keeps its last
// value. The guide must not be null, which setaxisprop checks first.
axisprops readaxisprops(const char* guide) noexcept {
    axisprops a;
    cparse p;
    p.set(guide);
    while (p.skip(" \t"), p.more()) {
        if (p.key("-axis")) {
            p.field(a.axis);
        } else if (p.key("-pos")) {
            a.pos = p.getint();
            a.haspos = true;
        } else if (p.key("-stpos")) {
            a.stpos = p.getint();
            a.hasstpos = true;
        } else if (p.key("-endpos")) {
            a.endpos = p.getint();
            a.hasendpos = true;
        } else if (p.key("-showlabel")) {
            a.showlabel = p.getint();
            a.hasshowlabel = true;
        } else {
            // Text that is no known option is passed over, not refused; without this step the loop
            // would stay on it for ever.
            p.step();
        }
    }
    return a;
}

}  // namespace

tchart::Axis* cchart::axisof(const chartaxis& which, const char* name) {
    tchart::Chart* c = model();
    if (!c) return nullptr;
    if (!which.direction) return &defaultaxis(*c, which.axis);
    int i = -1;
    // Both tests are needed, since getpropxy answers 0 for a stored -1 too. With the record
    // "A|0|-1", "X" leads to custom axis 0 and "Y" to null.
    if (getpropxy(name, which.direction, &i) != 0 || i == -1) return nullptr;
    return &c->axes().custom(i);
}

int cchart::createcustaxis(const char* axisname, std::int32_t xpos, std::int32_t xstpos, std::int32_t xendpos,
                           std::int32_t ypos, std::int32_t ystpos, std::int32_t yendpos) {
    tchart::Chart* c = model();
    if (!c) return -1;
    const char* name = axisname ? axisname : "";
    const bool horizontal = xpos != 0 || xstpos != 0 || xendpos != 0;
    const bool vertical = ypos != 0 || ystpos != 0 || yendpos != 0;
    // Six zeros count as done, yet write no record, so the name stays unknown to later commands.
    if (!horizontal && !vertical) return 0;
    // Axes made without a record could never be named: refuse before
    // making them when the record cannot be written or found again.
    if (recordcount() >= kRecords || std::strchr(name, '|')) return -1;
    // Forecasts the indexes so that the record can be measured before any axis exists. With two
    // custom axes present, a call for both directions gives 2 and 3, a vertical one alone gives -1
    // and 2.
    const long first = c->axes().customCount();
    const long ix = horizontal ? first : -1, iy = vertical ? first + (horizontal ? 1 : 0) : -1;
    char rec[kRecordSize];
    const int n = std::snprintf(rec, sizeof rec, "%s|%ld|%ld", name, ix, iy);
    // snprintf answers the full length even when it cuts the text, so 200 or more means the record
    // does not fit its slot with the closing null.
    if (n < 0 || n >= kRecordSize) return -1;
    // The horizontal axis is made first, as the forecast assumes. The record then takes the
    // indexes the model really gave.
    const long x = horizontal ? makeaxis(*c, true, xpos, xstpos, xendpos) : -1;
    const long y = vertical ? makeaxis(*c, false, ypos, ystpos, yendpos) : -1;
    return addrecord(name, x, y);
}

int cchart::defshowlabel(const char* axis, std::int32_t showlabel) {
    tchart::Chart* c = model();
    if (!c) return -1;
    const int id = lookup(kShowWords, axis, -1);
    if (id < 0) return -1;
    defaultaxis(*c, id).labels().setVisible(showlabel != 0);
    return 0;
}

int cchart::defshowaxis(const char* axis, std::int32_t showaxis) {
    tchart::Chart* c = model();
    if (!c) return -1;
    const int id = lookup(kShowWords, axis, -1);
    if (id < 0) return -1;
    // Only the axis line's pen is switched; the labels keep their own setting, which defshowlabel
    // changes.
    defaultaxis(*c, id).axisPen().setVisible(showaxis != 0);
    return 0;
}

namespace {

// "custshowlabel" and "custshowaxis": the custom axis of the name's record
// in the direction given into *out (null: none, answer 0); else -1.
int custaxis(const cchart& obj, tchart::Chart& c, const char* name, const char* xyaxis, tchart::Axis** out) {
    *out = nullptr;
    // Tested before the direction, so "def" answers 0 even with an unknown direction word.
    if (strieq(name ? name : "", "def")) return 0;
    const char* dir = xyaxis ? xyaxis : "";
    if (!strieq(dir, "X") && !strieq(dir, "Y")) return -1;
    int i = -1;
    if (obj.getpropxy(name, dir, &i) != 0) return -1;
    // A record without an axis in this direction still answers 0 with nothing changed, whereas
    // axisof gives null there and its commands answer -1.
    if (i != -1) *out = &c.axes().custom(i);
    return 0;
}

}  // namespace

int cchart::custshowlabel(const char* axis, const char* xyaxis, std::int32_t showlabel) {
    tchart::Chart* c = model();
    if (!c) return -1;
    tchart::Axis* a = nullptr;
    const int r = custaxis(*this, *c, axis, xyaxis, &a);
    // The pointer is tested, not r, because r is 0 in the cases without an axis too.
    if (a) a->labels().setVisible(showlabel != 0);
    return r;
}

int cchart::custshowaxis(const char* axis, const char* xyaxis, std::int32_t showaxis) {
    tchart::Chart* c = model();
    if (!c) return -1;
    tchart::Axis* a = nullptr;
    const int r = custaxis(*this, *c, axis, xyaxis, &a);
    if (a) a->axisPen().setVisible(showaxis != 0);
    return r;
}

int cchart::setserprop(const char* guide) {
    tchart::Chart* c = model();
    if (!c || !guide || !guide[0]) return -1;
    // A guide without "-serno" leaves -1, which hasseries refuses.
    int serno = -1, width = 0;
    bool haswidth = false;
    cparse p;
    p.set(guide);
    while (p.skip(" \t"), p.more()) {
        if (p.key("-serno")) {
            serno = p.getint();
        } else if (p.key("-serwidth")) {
            width = p.getint();
            haswidth = true;
        } else {
            p.step();
        }
    }
    if (!hasseries(*c, serno)) return -1;
    // Applied after the whole guide is read, so "-serwidth" may come before "-serno". For a series
    // that is not a bar the width is ignored and the answer is still 0.
    if (haswidth && c->series(serno).kind() == tchart::kBar) c->series(serno).asBar().setWidthPercent(width);
    return 0;
}

int cchart::setaxisprop(const char* guide) {
    tchart::Chart* c = model();
    if (!c || !guide || !guide[0]) return -1;
    // Everything is read before the axis is looked up, so "-axis" may stand anywhere in the guide,
    // and an unknown axis word changes nothing.
    const axisprops a = readaxisprops(guide);
    const int id = lookup(kPropWords, a.axis, -1);
    if (id < 0) return -1;
    tchart::Axis& x = defaultaxis(*c, id);
    // Only 0 and 1 count here: a 2 leaves the labels as they are while the other options still
    // apply, unlike defshowlabel, where any value but 0 shows them.
    if (a.hasshowlabel && (a.showlabel == 0 || a.showlabel == 1)) x.labels().setVisible(a.showlabel == 1);
    if (a.haspos) x.setPositionPercent(a.pos);
    if (a.hasstpos) x.setStartPosition(a.stpos);
    if (a.hasendpos) x.setEndPosition(a.endpos);
    return 0;
}
