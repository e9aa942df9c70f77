// The stock chart's drawing: axes, data series with their legends, dates
// and points, flags, events and the finish of the axes.
#include <cstdio>
#include <cstring>

#include "chart/model/tcchart.h"
#include "core/cglob.h"
#include "frame/shared/frameutil.h"
#include "rcharts/rcscht.h"
#include "rcharts/rcsheet.h"
#include "textutil/strings.h"

namespace {

// Custom vertical axes of kinds 2 to 5: horizontal place, first and last
// per cent of the height.
struct custplace {
    int x, first, last;
};
constexpr custplace kCustom[4] = {{0, 0, 75}, {0, 80, 100}, {100, 0, 75}, {100, 80, 100}};

bool custom(int kind) noexcept { return kind >= crcscht::kSplitLeft75 && kind <= crcscht::kSplitRight25; }

// The label style of the scale type "value" and the bottom axis's setting
// that every scale command sets last.
constexpr int kValueStyle = 2;
constexpr int kAxisSwitch26 = 26;

// Event label heights above the minimum, as parts of the maximum, by level.
constexpr double kEventHeights[5] = {0.12, 0.05, 0.22, 0.3, 0.17};

constexpr int kHead = 2000;   // bytes of a legend head text
constexpr int kLegend = 4400;  // bytes of a legend

}  // namespace

// ---- axes -----------------------------------------------------------------

void crcscht::buildaxes() {
    for (axisentry& a : axes_) a = axisentry{};
    int used = 0, ncust = 0;
    auto take = [&](int kind) {
        for (int k = 0; k < used; ++k)
            if (axes_[k].kind == kind) return;
        if (used >= kAxes) return;
        axisentry& a = axes_[used++];
        a.kind = kind;
        if (!custom(kind)) {
            strncpyz(a.name, "def");
            return;
        }
        std::snprintf(a.name, sizeof a.name, "cust%d", ncust++);
        const custplace& c = kCustom[kind - kSplitLeft75];
        sendf("createcustaxis \"%s\" 0 0 0 %d %d %d", a.name, c.x, c.first, c.last);
        sendf("ymitickhide \"%s\" 0", a.name);
    };
    for (int q = 0; q < maxidata_; ++q) take(poskind(q, 0));
    for (int j = 0; j < maxifunc_; ++j) take(poskind(j, 1));
}

const char* crcscht::axisname(int kind) const noexcept {
    for (const axisentry& a : axes_)
        if (a.kind == kind && kind >= 0) return a.name;
    return nullptr;
}

int crcscht::newseries(int kind, const char* pltype) {
    const char* name = axisname(kind);
    if (!name) return -1;
    char type[kPlotType];
    strncpyz(type, pltype ? pltype : "");
    if (kind == kFullLeft)
        sendf("sertype def \"%s\"", type);
    else if (kind == kFullRight)
        sendf("add_series \"%s\" def Right", type);
    else
        sendf("sertype %s \"%s\"", name, type);
    next_ = seriescount() - 1;
    return next_;
}

void crcscht::dateaxis(int s) {
    if (s < 0 || s >= seriescount()) return;
    sendf("bxscaletype %d date", s);
    tchart::Chart* c = model();
    if (!c) return;
    try {
        c->axes().bottom().labels().setStyle(kValueStyle);
        c->axes().bottom().setUnnamed(kAxisSwitch26, 1);
    } catch (const tchart::ChartError&) {
    }
}

double crcscht::axismin(int kind) {
    if (kind == kFullLeft) return queryf("getminly");
    if (kind == kFullRight) return queryf("getminry");
    const char* name = axisname(kind);
    return name ? queryf("getminy %s", name) : 0;
}

void crcscht::finishaxes() {
    sendf("bxvgridvisible 0");
    bool anycustom = false;
    for (const axisentry& a : axes_) {
        if (a.kind == kFullLeft) {
            sendf("lymaxpercent 05");
            sendf("lyminpercent 05");
        } else if (a.kind == kFullRight) {
            sendf("rymaxpercent 05");
            sendf("ryminpercent 05");
        } else if (custom(a.kind)) {
            anycustom = true;
            sendf("ymaxpercent %s 5", a.name);
            sendf("yminpercent %s 5", a.name);
        }
    }
    sendf(anycustom ? "ltmargin 10 3" : "ltmargin 3 3");
}

// ---- data series ----------------------------------------------------------

void crcscht::legendtext(char* dst, int size, const char* head, const char* title, int isindex) const {
    // A title of two or more "|"-words shows the index's or the company's.
    char part[kText];
    strncpyz(part, title ? title : "");
    const char* bar = std::strchr(part, '|');
    if (bar) {
        const char* from = isindex ? bar + 1 : part;
        const char* to = isindex ? std::strchr(bar + 1, '|') : bar;
        char word[kText];
        const int n = static_cast<int>((to ? to : from + std::strlen(from)) - from);
        strncpyz(word, from, n + 1 < kText ? n + 1 : kText);
        strncpyz(part, word);
    }
    const char* exchange = glob.curexchange.number == 1 ? "Nse" : "Bse";
    std::snprintf(dst, static_cast<std::size_t>(size), "%s{%s%s%s}", head ? head : "", part,
                  title && title[0] ? " - " : "", exchange);
}

int crcscht::drawpoints(cwrcs& w, int s, int kind, int type, const rows& r, const int cols[4]) {
    const double lo = axismin(kind);
    const int t = w.getqvtrc();
    for (int row = r.first; row <= r.last; ++row) {
        int d = 0;
        rcsheet::integer(w, row, t, &d);
        double v[4] = {};
        bool ok[4];
        for (int k = 0; k < 4; ++k) ok[k] = cols[k] >= 0 && rcsheet::real(w, row, cols[k], &v[k]) == 0;
        switch (type) {
        case kLine:
        case kBar:
        case kVolume:
            if (ok[0])
                sendpoint(s, '*', d, v[0]);
            else
                sendpoint(s, '~', d, lo);
            break;
        case kCandle:
            if (ok[0] && ok[1] && ok[2] && ok[3])
                sendf("addcandle %d %d %fd %fd %fd %fd", s, d, v[2], v[0], v[1], v[3]);
            break;
        case kHighLow:
            if (ok[0] && ok[1]) sendf("addhighlow %d %d %fd %fd", s, d, v[0], v[1]);
            break;
        default:
            return -1;
        }
    }
    return 0;
}

int crcscht::drawcompany(cwrcs& w, int i) {
    rows r;
    if (companyrows(w, i, &r) != 0) return -1;
    const int code = codes_[i];
    const int fc = w.getfixedcols();
    char head[kHead] = {};
    char legend[kLegend];
    int last = -1;
    for (int q = 0; q < maxidata_; ++q) {
        const int kind = poskind(q, 0);
        const int s = newseries(kind, data_[q].pltype);
        registerseries(code, data_[q].indicator, s);
        int cols[4];
        indicatorcols(w, i, data_[q].indicator, r.isindex, cols);
        w.sethead(r.first, fc);
        rcsheet::text(w, r.first - 1, cols[0], head);
        legendtext(legend, sizeof legend, head, data_[q].title, r.isindex);
        rcsheet::noquotes(legend);
        sendf("legend %d \"%s\"", s, legend);
        dateaxis(s);
        drawpoints(w, s, kind, pltypenum(data_[q].pltype), r, cols);
        last = s;
        ++next_;
    }
    company& e = companies_[i];
    strncpyz(e.head, head);
    e.colour = sendintf("getseriescolor %d", last);
    e.series = last;
    if (shexdt_ != 0) drawflags(w, i);
    if (level1_ == 1) drawevents(w, i);
    return 0;
}

// ---- flags and events -----------------------------------------------------

int crcscht::refaxis() const noexcept {
    for (int k = 0; k < kAxes; ++k)
        if (axes_[k].kind == kFullLeft) return k;
    for (int k = 0; k < kAxes; ++k)
        if (axes_[k].kind == kFullRight) return k;
    for (int k = kAxes - 1; k >= 0; --k)
        if (axes_[k].kind == kSplitLeft75 || axes_[k].kind == kSplitRight75) return k;
    for (int k = kAxes - 1; k >= 0; --k)
        if (axes_[k].kind == kSplitLeft25 || axes_[k].kind == kSplitRight25) return k;
    return -1;
}

const char* crcscht::refname(int ref) const noexcept {
    if (ref < 0) return nullptr;
    if (axes_[ref].kind == kFullLeft) return "left";
    if (axes_[ref].kind == kFullRight) return "right";
    return axes_[ref].name;
}

void crcscht::refrange(int ref, double* lo, double* hi) {
    const int kind = axes_[ref].kind;
    if (kind == kFullLeft) {
        *lo = queryf("getminly");
        *hi = queryf("getmaxly");
    } else if (kind == kFullRight) {
        *lo = queryf("getminry");
        *hi = queryf("getmaxry");
    } else {
        *lo = queryf("getminy %s", axes_[ref].name);
        *hi = queryf("getmaxy %s", axes_[ref].name);
    }
}

int crcscht::drawflags(cwrcs& w, int i) {
    const int ref = refaxis();
    if (ref < 0) return -1;
    sendf("add_series \"%s\" def %s", "Point", refname(ref));
    const int s = seriescount() - 1;
    next_ = s + 1;
    sendf("legend %d Flags", s);
    dateaxis(s);
    rows r;
    if (companyrows(w, i, &r) != 0) return -1;
    int cols[4];
    indicatorcols(w, i, "flags", r.isindex, cols);
    const int colour = companies_[i].colour;
    sendf("dragmarktool %d %d %d %d", s, 5, 2, colour);
    double lo = 0, hi = 0;
    refrange(ref, &lo, &hi);
    const int dc = w.getfixedcols() - 2;
    char t[kText];
    for (int row = r.first; row <= r.last; ++row) {
        int d = 0;
        rcsheet::integer(w, row, dc, &d);
        rcsheet::text(w, row, cols[0], t);
        rcsheet::noquotes(t);
        if (t[0])
            sendf("xyadd %d * %d %fd \"%s\" %d", s, d, lo, t, colour);
        else
            sendf("xyadd %d ~ %d %fd \"%s\"", s, d, lo, t);
    }
    return 0;
}

int crcscht::drawevents(cwrcs& w, int i) {
    const int ref = refaxis();
    if (ref < 0) return -1;
    rows r;
    if (eventrows(w, i, &r) != 0) return -1;
    sendf("add_series \"%s\" def %s", "Point", refname(ref));
    const int s = seriescount() - 1;
    next_ = s + 1;
    sendf("legend %d Events", s);
    dateaxis(s);
    const int colour = companies_[i].colour;
    sendf("dragmarktool %d %d %d %d", s, 5, 2, colour);
    double lo = 0, hi = 0;
    refrange(ref, &lo, &hi);
    double h[5];
    for (int k = 0; k < 5; ++k) h[k] = lo + hi * kEventHeights[k];
    const int dc = w.getfixedcols() - 2;
    const int tc = w.getfixedcols();
    int level = 0;
    char t[kText], label[kText];
    for (int row = r.first; row <= r.last; ++row) {
        int d = 0;
        rcsheet::integer(w, row, dc, &d);
        rcsheet::text(w, row, tc, t);
        rcsheet::noquotes(t);
        label[0] = 0;
        if (t[0]) breakwords(label, sizeof label, t, "\r", 3);
        if (t[0]) {
            sendf("xyadd %d * %d %fd \"%s\" %d", s, d, h[level], label, colour);
            level = level == 4 ? 0 : level + 1;
        } else {
            sendf("xyadd %d ~ %d %fd \"%s\"", s, d, h[level], label);
        }
    }
    return 0;
}

// ---- the whole drawing ----------------------------------------------------

int crcscht::draw() {
    rcsheet::pair sheet(fpath_, vpath_);
    if (sheet.open() != 0) return -1;
    cwrcs& w = sheet.sheet();
    const int fr = w.getfixedrows();
    if (fr < 0 || fr >= w.nrows()) return -1;
    buildaxes();
    w.sethead(fr, w.getfixedcols());
    const int n = codecount();
    for (int i = 0; i < n; ++i) drawcompany(w, i);
    if (maxifunc_ > 0) drawstudies(w);
    finishaxes();
    return 0;
}
