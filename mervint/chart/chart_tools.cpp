// Drawing tools and annotation commands: marks the user drags, lines the
// user draws with a chosen mouse button, text boxes at a point or in a
// corner, and clearing what the user did with them. Tools stay until
// "clear"; no command here removes one.
#include <cstdint>
#include <string>

#include "chart/chart.h"
#include "chart/chart_words.h"
#include "chart/model/tcchart.h"

namespace {

using chartwords::lookup;
using chartwords::word;

// Tool kinds.
constexpr int kMarksDrag = 1;
constexpr int kDrawLine = 3;
constexpr int kAnnotation = 10;
// Settings made by number without a role of their own: the line tool's
// setting 8 (set to 1) and the marks' setting 6 (set off).
constexpr int kLineSetting8 = 8;
constexpr int kMarksSetting6 = 6;
// The arrow length of dragged marks.
constexpr int kDragArrow = 35;
// The bottom axis's label style under dragged marks ("value" scale).
constexpr int kValueLabels = 2;

// Mouse buttons of the line tool: any other word draws with the right one.
constexpr word kButtons[] = {{"Left", 1}, {"Right", 2}, {"Middle", 4}};
constexpr word kCorners[] = {{"LeftTop", 0}, {"LeftBottom", 1}, {"RightTop", 2}, {"RightBottom", 3}};

// The tool's series as the model takes it: a 16-bit index.
int series16(std::int32_t js) noexcept { return static_cast<std::int16_t>(js); }

// The index of the first tool of a kind, the count read anew at each step;
// -1 for none.
int firsttool(tchart::Tools& tools, int kind) {
    for (int k = 0; k < tools.count(); ++k)
        if (tools.tool(k).kind() == kind) return k;
    return -1;
}

}  // namespace

int cchart::dragmarktool(std::int32_t js, std::int32_t ptstyle, std::int32_t mstyle, std::int32_t smcolor) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // A tool for a series the chart lacks would be left behind half made.
    if (!hasseries(*c, js)) return -1;
    const int k = c->tools().add(kMarksDrag);
    c->tools().tool(k).asMarksDrag().setSeries(series16(js));
    const COLORREF colour = static_cast<COLORREF>(smcolor);
    c->series(js).asLine().pointer().setStyle(ptstyle);
    c->series(js).marks().setVisible(true);
    c->series(js).marks().setTransparent(true);
    c->series(js).marks().setArrowLength(kDragArrow);
    c->series(js).marks().setStyle(mstyle);
    c->series(js).marks().setColor(colour);
    c->series(js).setColor(colour);
    c->series(js).marks().arrowPen().setColor(colour);
    c->series(js).marks().setUnnamed(kMarksSetting6, 0);
    c->axes().bottom().labels().setStyle(kValueLabels);
    return 0;
}

int cchart::drawlinetool(const char* mbutton, std::int32_t js, std::int32_t linecolor) {
    tchart::Chart* c = model();
    if (!c) return -1;
    tchart::Tools& tools = c->tools();
    int k = firsttool(tools, kDrawLine);
    if (k < 0) k = tools.add(kDrawLine);
    const int button = lookup(kButtons, mbutton, 2);
    // -1, any other negative index and one beyond the series keep the
    // tool's series.
    if (js >= 0 && js < c->seriesCount()) tools.tool(k).asDrawLine().setSeries(series16(js));
    tools.tool(k).asDrawLine().setActive(true);
    tools.tool(k).asDrawLine().setButton(button);
    tools.tool(k).setUnnamed(kLineSetting8, 1);
    tools.tool(k).asDrawLine().pen().setColor(static_cast<COLORREF>(linecolor));
    return 0;
}

int cchart::addannotation4(std::int32_t leftpt, std::int32_t toppt, const char* text, std::int32_t txtcolor,
                           std::int32_t istrnp) {
    tchart::Chart* c = model();
    if (!c) return -1;
    tchart::Tool& t = c->tools().tool(c->tools().add(kAnnotation));
    t.asAnnotation().shape().setLeft(leftpt);
    t.asAnnotation().shape().setTop(toppt);
    t.asAnnotation().setText(text ? text : "");
    t.asAnnotation().shape().font().setColor(static_cast<COLORREF>(txtcolor));
    if (istrnp != 0) t.asAnnotation().shape().setTransparent(true);
    return 0;
}

int cchart::addannotation3(const char* text, std::int32_t txtcolor, const char* pos) {
    tchart::Chart* c = model();
    if (!c) return -1;
    const int corner = lookup(kCorners, pos, 0);
    tchart::Tool& t = c->tools().tool(c->tools().add(kAnnotation));
    t.asAnnotation().setCorner(corner);
    t.asAnnotation().setText(text ? text : "");
    t.asAnnotation().shape().font().setColor(static_cast<COLORREF>(txtcolor));
    return 0;
}

int cchart::delseldrawline() {
    tchart::Chart* c = model();
    if (!c) return -1;
    const int k = firsttool(c->tools(), kDrawLine);
    if (k < 0) return 0;
    c->tools().tool(k).asDrawLine().deleteSelected();
    c->repaint();
    return 0;
}

int cchart::delalldrawlines() {
    tchart::Chart* c = model();
    if (!c) return -1;
    const int k = firsttool(c->tools(), kDrawLine);
    if (k < 0) return 0;
    c->tools().tool(k).asDrawLine().lines().clear();
    c->repaint();
    return 0;
}

// Every marks-dragging tool resets the marks of series js once, whichever
// series it works on.
int cchart::resetmarkpos(std::int32_t js) {
    tchart::Chart* c = model();
    if (!c) return -1;
    if (!hasseries(*c, js)) return -1;
    tchart::Tools& tools = c->tools();
    for (int k = 0; k < tools.count(); ++k)
        if (tools.tool(k).kind() == kMarksDrag) c->series(js).marks().resetPositions();
    return 0;
}
