// Panel, margin, title and footer commands: the panel's four margins and
// the chart's size, the text, colour, font and alignment of the title,
// subtitle, footer and subfooter, and the three-dimensional view. Every
// value is one setting of its own; none touches whether a block is shown.
// The "c" forms name no block: they answer 0 and change nothing.
#include <string>

#include "chart/chart.h"
#include "chart/model/tcchart.h"

namespace {

// The panel's margins, one at a time: the other three are read back so
// that each setting changes only its own margin.
enum margin { kLeft, kTop, kRight, kBottom };
void setmargin(tchart::Chart& c, margin which, std::int32_t v) {
    tchart::Panel& p = c.panel();
    double m[4] = {p.marginLeft(), p.marginTop(), p.marginRight(), p.marginBottom()};
    m[which] = v;
    p.setMargins(m[kLeft], m[kTop], m[kRight], m[kBottom]);
}

// Line 0 of a block with lines becomes the text, the others stay; a block
// without lines gets the text as its first.
int settext(tchart::Title& t, const char* text) {
    const std::string s = text ? text : "";
    if (t.text().count() > 0)
        t.text().setItem(0, s);
    else
        t.text().add(s);
    return 0;
}

// The blocks by letter and word.
tchart::Title& titleblock(tchart::Chart& c) { return c.header(); }
tchart::Title& subtitleblock(tchart::Chart& c) { return c.subTitle(); }
tchart::Title& footerblock(tchart::Chart& c) { return c.footer(); }
tchart::Title& subfooterblock(tchart::Chart& c) { return c.subFooter(); }

}  // namespace

// ---- margins and size ----------------------------------------------------

int cchart::ltwhmargin(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) {
    tchart::Chart* c = model();
    if (!c) return -1;
    setmargin(*c, kLeft, l);
    setmargin(*c, kTop, t);
    c->setWidth(w);
    c->setHeight(h);
    return 0;
}

int cchart::ltrbmargin(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    tchart::Chart* c = model();
    if (!c) return -1;
    setmargin(*c, kBottom, b);
    setmargin(*c, kLeft, l);
    setmargin(*c, kRight, r);
    setmargin(*c, kTop, t);
    return 0;
}

int cchart::ltmargin(std::int32_t l, std::int32_t t) {
    tchart::Chart* c = model();
    if (!c) return -1;
    setmargin(*c, kLeft, l);
    setmargin(*c, kTop, t);
    return 0;
}

int cchart::rbmargin(std::int32_t r, std::int32_t b) {
    tchart::Chart* c = model();
    if (!c) return -1;
    setmargin(*c, kRight, r);
    setmargin(*c, kBottom, b);
    return 0;
}

int cchart::whmargin(std::int32_t w, std::int32_t h) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->setWidth(w);
    c->setHeight(h);
    return 0;
}

// ---- titles and footers --------------------------------------------------------

// The text, colour (the block's own, not its font's), font and alignment
// of the lettered blocks.
#define MXC_FRAME_BLOCK(textcmd, colourcmd, fontcmd, block) \
    int cchart::textcmd(const char* title) {                \
        tchart::Chart* c = model();                         \
        return c ? settext(block(*c), title) : -1;          \
    }                                                       \
    int cchart::colourcmd(std::int32_t color) {             \
        tchart::Chart* c = model();                         \
        if (!c) return -1;                                  \
        block(*c).setColor(static_cast<COLORREF>(color));   \
        return 0;                                           \
    }                                                       \
    int cchart::fontcmd(const char* font) {                 \
        tchart::Chart* c = model();                         \
        if (!c) return -1;                                  \
        setfont(block(*c).font(), font);                    \
        return 0;                                           \
    }

MXC_FRAME_BLOCK(atitle, atitlecolor, atitlefont, titleblock)
MXC_FRAME_BLOCK(btitle, btitlecolor, btitlefont, subtitleblock)
MXC_FRAME_BLOCK(afooter, afootercolor, afooterfont, footerblock)
MXC_FRAME_BLOCK(bfooter, bfootercolor, bfooterfont, subfooterblock)
#undef MXC_FRAME_BLOCK

// The alignment passes as it comes (0 left, 1 right, 2 centre); a code the
// model does not know raises ChartError.
int cchart::afooterhalign(std::int32_t align) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->footer().setAlignment(align);
    return 0;
}

int cchart::bfooterhalign(std::int32_t align) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->subFooter().setAlignment(align);
    return 0;
}

// The "c" forms: accepted, nothing changed.
int cchart::ctitle(const char*) { return model() ? 0 : -1; }
int cchart::ctitlecolor(std::int32_t) { return model() ? 0 : -1; }
int cchart::ctitlefont(const char*) { return model() ? 0 : -1; }
int cchart::ctitlehalign(std::int32_t) { return model() ? 0 : -1; }
int cchart::ctitlevalign(std::int32_t) { return model() ? 0 : -1; }
int cchart::cfooter(const char*) { return model() ? 0 : -1; }
int cchart::cfooterfont(const char*) { return model() ? 0 : -1; }
int cchart::cfootercolor(std::int32_t) { return model() ? 0 : -1; }
int cchart::cfooterhalign(std::int32_t) { return model() ? 0 : -1; }
int cchart::cfootervalign(std::int32_t) { return model() ? 0 : -1; }

int cchart::chart3Dview(std::int32_t show) {
    tchart::Chart* c = model();
    if (!c) return -1;
    c->aspect().setView3D(show != 0);
    return 0;
}
