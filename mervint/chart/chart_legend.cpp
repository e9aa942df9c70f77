// The legend commands: series titles, the legend's place, style,
// background, frame, font and symbols.
#include <string>

#include "chart/chart.h"
#include "chart/chart_words.h"
#include "chart/model/tcchart.h"
#include "textutil/strings.h"

namespace {

using chartwords::lookup;
using chartwords::word;

// Compared in this order.
constexpr word kPositions[] = {{"left", 0}, {"top", 2}, {"bottom", 3}, {"right", 1}};
// legendstyle falls back to 1, the series names, for a word not listed, so it never refuses one.
constexpr word kStyles[] = {{"auto", 0}, {"seriesname", 1}, {"seriesvalue", 2}, {"lastvalue", 3}};
// The frame's corners: 1 round, 0 square.
constexpr word kFrames[] = {
    {"Round Frame", 1}, {"RoundFrame", 1}, {"Rectangle Frame", 0}, {"RectangleFrame", 0}};

}  // namespace

// A null text sets an empty title.
int cchart::legend(std::int32_t js, const char* legend) {
    tchart::Chart* c = model();
    if (!c || !hasseries(*c, js)) return -1;
    c->series(js).setTitle(legend ? legend : "");
    return 0;
}

int cchart::legendpos(const char* pos) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // Room for 19 characters and the closing zero; the longest word in the table, "bottom", needs
    // 7 bytes. Unlike a style, an unknown position is refused and the legend stays where it was.
    char w[20];
    strncpyz(w, pos ? pos : "");
    const int a = lookup(kPositions, w, -1);
    if (a < 0) return -1;
    c->legend().setAlignment(a);
    return 0;
}

int cchart::showlegend(std::int32_t show) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->legend().setVisible(show != 0);
    return 0;
}

int cchart::legendcheck(std::int32_t check) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->legend().setCheckBoxes(check != 0);
    return 0;
}

int cchart::legfontsrscolor(std::int32_t issrscolor) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->legend().setTextInSeriesColours(issrscolor != 0);
    return 0;
}

// Sets the width alone, so the number is read in whatever unit legsymbolwidth set last.
int cchart::legsyblw(std::int32_t w) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->legend().symbol().setWidth(w);
    return 0;
}

int cchart::legendstyle(const char* style) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->legend().setStyle(lookup(kStyles, style, 1));
    return 0;
}

int cchart::legbgvisible(std::int32_t isvisible) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // The model stores the opposite of the argument, and only exactly 1 shows the background: 2
    // makes the legend transparent just as 0 does.
    c->legend().setTransparent(isvisible != 1);
    return 0;
}

int cchart::legbgcolor(std::int32_t r, std::int32_t g, std::int32_t b) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // A transparent legend would not show the colour, so setting one also undoes an earlier
    // legbgvisible(0).
    c->legend().setTransparent(false);
    c->legend().setColor(static_cast<COLORREF>(rgb8(r, g, b)));
    return 0;
}

int cchart::legshadowsize(std::int32_t size) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->legend().setShadowSize(size);
    return 0;
}

int cchart::legfrmvisible(std::int32_t isvisible) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // Only 1 shows the frame, whereas showlegend takes any nonzero value.
    c->legend().framePen().setVisible(isvisible == 1);
    return 0;
}

int cchart::legfrmstyle(const char* style) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // 0 is a valid answer, the square frame, so a miss needs -1.
    const int round = lookup(kFrames, style, -1);
    if (round < 0) return -1;
    c->legend().setRoundFrame(round == 1);
    return 0;
}

// All four font settings are written on each call, so nothing of the previous font's face, size,
// bold or italic is kept. The face buffer has no starting value and relies on parsefont to fill
// it.
int cchart::legendfont(const char* font) {
    tchart::Chart* c = model();
    if (!c) return -1;
    int italic = 0, bold = 0, pt = 0;
    char face[kFontSize];
    parsefont(font, &italic, &bold, &pt, face);
    c->legend().font().setItalic(italic != 0);
    c->legend().font().setBold(bold != 0);
    c->legend().font().setName(face);
    c->legend().font().setSize(pt);
    return 0;
}

int cchart::legsymbolwidth(std::int32_t width, std::int32_t inpercent) {
    tchart::Chart* c = model();
    if (!c) return -1;
    // The unit is set before the width so that the number is meant in the new unit. The flag is
    // turned round: a nonzero inpercent gives unit 0, zero gives unit 1.
    c->legend().symbol().setWidthUnit(inpercent == 0 ? 1 : 0);
    c->legend().symbol().setWidth(width);
    return 0;
}
