// The stock chart's drawing: axes, data series with their legends, dates
// and points, flags, events and the finish of the axes.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "core/cglob.h"
#include "shared/frameutil.h"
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

constexpr int kHead = 2000;    // bytes of a legend head text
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
    } catch (const tchart::ChartError&) {}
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
    sharefullaxes();
}

void crcscht::sharefullaxes() {
    // A full axis beside the lower split axis of its side (the volume below
    // the price) ends where the upper split part ends, so that its labels
    // are never drawn over the lower axis's labels; otherwise it spans the
    // whole height (a chart drawn before may have shortened it).
    tchart::Chart* c = model();
    if (!c) return;
    const double upper = kCustom[0].last;
    try {
        c->axes().left().setEndPosition(axisname(kFullLeft) && axisname(kSplitLeft25) ? upper : 100);
        c->axes().right().setEndPosition(axisname(kFullRight) && axisname(kSplitRight25) ? upper : 100);
    } catch (const tchart::ChartError&) {}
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

// The company's rows as its series read them: the dates (0 where the time
// cell is no integer), and the cells of up to kColumns of the company's
// data columns (those whose code row holds its code: every column
// indicatorcols can name for it), row by row.
struct crcscht::block {
    static constexpr int kColumns = 8;
    std::vector<int> dates;
    int cols[kColumns];
    int ncols = 0;
    // Row k's cells: the time cell, then column j's, at v[k * (ncols + 1)
    // + 1 + j] (good where ok says so).
    std::vector<double> v;
    std::unique_ptr<bool[]> ok;
    // The text cells of the row above the rows (the series' heads).
    std::vector<std::string> heads;
    std::vector<bool> hashead;

    // The head of a series: the text cell above the rows in its first
    // column, as rcsheet::text reads it into head.
    void headtext(cwrcs& w, const rows& r, int col, char (&head)[kHead]) const {
        for (int j = 0; j < ncols; ++j) {
            if (cols[j] != col) continue;
            head[0] = 0;
            if (hashead[static_cast<std::size_t>(j)])
                strncpyz(head, heads[static_cast<std::size_t>(j)].c_str());
            return;
        }
        rcsheet::text(w, r.first - 1, col, head);
    }
};

void crcscht::readblock(cwrcs& w, int i, const rows& r, block* b) {
    const int code = codes_[i];
    b->ncols = 0;
    for (int c = w.getfixedcols(); c >= 0 && c < w.ncols() && b->ncols < block::kColumns; ++c) {
        int got = 0;
        if (columncode(w, c, &got) == 0 && got == code) b->cols[b->ncols++] = c;
    }
    b->heads.assign(static_cast<std::size_t>(b->ncols), std::string());
    b->hashead.assign(static_cast<std::size_t>(b->ncols), false);
    char head[kHead];
    for (int j = 0; j < b->ncols; ++j) {
        if (rcsheet::text(w, r.first - 1, b->cols[j], head) != 0) continue;
        b->hashead[static_cast<std::size_t>(j)] = true;
        b->heads[static_cast<std::size_t>(j)] = head;
    }
    const int n = r.last >= r.first ? r.last - r.first + 1 : 0;
    // The time column first, then the data columns, in one pass.
    int cols[block::kColumns + 1];
    cols[0] = w.getqvtrc();
    for (int j = 0; j < b->ncols; ++j) cols[j + 1] = b->cols[j];
    const int m = b->ncols + 1;
    b->v.assign(static_cast<std::size_t>(n) * m, 0);
    b->ok.reset(new bool[static_cast<std::size_t>(n) * m + 1]);
    rcsheet::reals(w, r.first, r.last, cols, m, b->v.data(), b->ok.get());
    b->dates.assign(static_cast<std::size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(k) * m;
        int d = 0;
        if (b->ok[at] && rcsheet::toint(b->v[at], &d)) b->dates[static_cast<std::size_t>(k)] = d;
    }
}

int crcscht::drawpoints(cwrcs& w, int s, int kind, int type, const rows& r, const int cols[4],
                        const block& b) {
    const double lo = axismin(kind);
    const int n = r.last >= r.first ? r.last - r.first + 1 : 0;
    // Where each of the four columns is read from: the block's column j,
    // or (a column the block lacks) column m of one more pass.
    int inblock[4], more[4], nmore = 0, wherem[4];
    for (int k = 0; k < 4; ++k) {
        inblock[k] = -1;
        wherem[k] = -1;
        if (cols[k] < 0) continue;
        for (int j = 0; j < b.ncols && inblock[k] < 0; ++j)
            if (b.cols[j] == cols[k]) inblock[k] = j;
        if (inblock[k] < 0) {
            wherem[k] = nmore;
            more[nmore++] = cols[k];
        }
    }
    std::vector<double> mv;
    std::unique_ptr<bool[]> mok;
    if (nmore > 0 && n > 0) {
        mv.assign(static_cast<std::size_t>(n) * nmore, 0);
        mok.reset(new bool[static_cast<std::size_t>(n) * nmore]);
        rcsheet::reals(w, r.first, r.last, more, nmore, mv.data(), mok.get());
    }
    // Where column c of row k lies: v[k * stride + at], good where ok says.
    struct source {
        const double* v = nullptr;
        const bool* ok = nullptr;
        std::size_t stride = 0, at = 0;
        bool get(int k, double* out) const {
            if (!v) return false;
            const std::size_t i = static_cast<std::size_t>(k) * stride + at;
            if (!ok[i]) return false;
            *out = v[i];
            return true;
        }
    } src[4];
    for (int c = 0; c < 4; ++c) {
        if (inblock[c] >= 0)
            src[c] = source{b.v.data(), b.ok.get(), static_cast<std::size_t>(b.ncols) + 1,
                            static_cast<std::size_t>(inblock[c]) + 1};
        else if (wherem[c] >= 0)
            src[c] = source{mv.data(), mok.get(), static_cast<std::size_t>(nmore),
                            static_cast<std::size_t>(wherem[c])};
    }
    if (type == kLine || type == kBar || type == kVolume) {
        // The points of a line, bar or volume series (their first column)
        // go as one run, handed over a piece at a time: sendpoints treats
        // each point on its own, so the pieces leave what the whole would.
        constexpr int kPiece = 512;
        runpoint run[kPiece];
        int m = 0;
        for (int k = 0; k < n; ++k) {
            const int d = b.dates[static_cast<std::size_t>(k)];
            double v = 0;
            if (src[0].get(k, &v))
                run[m++] = runpoint{d, v, '*', false};
            else
                run[m++] = runpoint{d, lo, '~', false};
            if (m == kPiece || k == n - 1) {
                sendpoints(s, run, m);
                m = 0;
            }
        }
        return 0;
    }
    for (int k = 0; k < n; ++k) {
        const int d = b.dates[static_cast<std::size_t>(k)];
        double v[4] = {};
        bool ok[4];
        for (int c = 0; c < 4; ++c) ok[c] = src[c].get(k, &v[c]);
        switch (type) {
        case kCandle:
            if (ok[0] && ok[1] && ok[2] && ok[3])
                sendf("addcandle %d %d %fd %fd %fd %fd", s, d, v[2], v[0], v[1], v[3]);
            break;
        case kHighLow:
            if (ok[0] && ok[1]) sendf("addhighlow %d %d %fd %fd", s, d, v[0], v[1]);
            break;
        default: return -1;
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
    // The cells its series read, in one pass over its rows.
    block b;
    if (maxidata_ > 0) readblock(w, i, r, &b);
    for (int q = 0; q < maxidata_; ++q) {
        const int kind = poskind(q, 0);
        const int s = newseries(kind, data_[q].pltype);
        registerseries(code, data_[q].indicator, s);
        int cols[4];
        indicatorcols(w, i, data_[q].indicator, r.isindex, cols);
        w.sethead(r.first, fc);
        b.headtext(w, r, cols[0], head);
        legendtext(legend, sizeof legend, head, data_[q].title, r.isindex);
        rcsheet::noquotes(legend);
        sendf("legend %d \"%s\"", s, legend);
        dateaxis(s);
        drawpoints(w, s, kind, pltypenum(data_[q].pltype), r, cols, b);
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
    // The pair setopts kept, while its files are as it found them; else
    // the pair opened again.
    std::unique_ptr<rcsheet::pair> sheet = std::move(kept_);
    if (!sheet || !sheet->unchanged()) {
        sheet = std::make_unique<rcsheet::pair>(fpath_, vpath_);
        if (sheet->open() != 0) return -1;
    }
    cwrcs& w = sheet->sheet();
    const int fr = w.getfixedrows();
    if (fr < 0 || fr >= w.nrows()) return -1;
    buildaxes();
    w.sethead(fr, w.getfixedcols());
    // The head rows are read once for every series of the draw.
    readheadrows(w);
    // So are the definitions files.
    drawing_ = true;
    struct forget {
        crcscht& c;
        ~forget() {
            c.head_.reset();
            c.drawdefs_.clear();
            c.drawing_ = false;
        }
    } done{*this};
    const int n = codecount();
    for (int i = 0; i < n; ++i) drawcompany(w, i);
    if (maxifunc_ > 0) drawstudies(w);
    finishaxes();
    return 0;
}
