// The chart from grid data: layout, rectangles, series, points and the
// left axis's extra space; and the variant over one column of a sheet.
#include "rcharts/pgrid2chart.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "grid/core/gxcore.h"
#include "grid/core/gxparam.h"
#include "grid/core/gxrange.h"
#include "rcharts/rcsheet.h"
#include "rcod/rcodchart.h"
#include "rcs/gdspec.h"
#include "rcs/wrcs.h"
#include "textutil/clocale.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

namespace {

// Holds -1 until a series is added. addseries sets it and clearchart puts it back to -1, so
// clearing one chart also resets the index that every other chart object reads.
int g_current = -1;

// Size of the buffer sendf formats into: a command line holds at most 8191 characters and its
// closing zero.
constexpr int kLine = 8192;
constexpr int kText = 2000;

struct stypename {
    int number;
    const char* name;
};
// Number 2 has no entry, so getstypename answers it with its default name, as it does any number
// not listed here.
constexpr stypename kTypes[] = {{0, "Line"},  {1, "Bar"}, {3, "Area"},
                                {4, "Point"}, {5, "Pie"}, {6, "FastLine"}};

// Indexed by gridtype_ (1 to 3) for the log line in initgridinfo; entry 0 only fills the place of
// the unused number.
const char* kGridTypes[] = {"", "TT", "TL", "NT"};

// The marks style of a date series and the bottom axis's setting that
// every scale command sets last.
constexpr int kDateMarks = 2;
constexpr int kAxisSwitch26 = 26;
// The store variant's mark tips tool and its two settings.
constexpr int kMarkTips = 8;

// A whole number between blanks and tabs.
bool wholenumber(const char* s, int* out) noexcept {
    if (!s) return false;
    while (*s == ' ' || *s == '\t') ++s;
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    // No digits were read, as for an empty or blank text. On every failure *out keeps the caller's
    // value.
    if (end == s) return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything left after the trailing blanks refuses the text, so " 12 " gives 12 but "12a" and
    // "1.5" fail. The range test matters where long is wider than int; the lowest value is written
    // as a difference because its plain literal would not fit a 32-bit long.
    if (*end || v < -2147483647L - 1 || v > 2147483647L) return false;
    *out = static_cast<int>(v);
    return true;
}

// Splits text at sep into its pieces (empty ones kept).
std::vector<std::string> pieces(const char* text, char sep) {
    // There is always one piece more than there are separators: "a||b" gives "a", "" and "b", and
    // an empty or null text gives a single empty piece. Callers must therefore expect an empty
    // piece rather than an empty list.
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    out.push_back(cur);
    return out;
}

// Up to n numbers of a "|"-list.
int numbers(const char* text, int* out, int n) {
    // Pieces that are no whole number are left out and the rest close up: "2|x|5" gives 2 and 5
    // with a count of 2. An empty list gives 0, which initgridinfo relies on to choose its default
    // title row or column. Numbers past the first n are dropped.
    int count = 0;
    for (const std::string& p : pieces(text, '|')) {
        int v = 0;
        if (count < n && wholenumber(p.c_str(), &v)) out[count++] = v;
    }
    return count;
}

std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// Joined titles: "t1 {t2} {t3}", trailing blanks and tabs removed.
std::string joined(const std::vector<std::string>& texts) {
    // The texts "A", "B" and "C" grow as "A {", then "A {B} {", then "A {B} {C}". A single text
    // comes back without braces and an empty list gives "".
    std::string out;
    const std::size_t n = texts.size();
    for (std::size_t i = 0; i < n; ++i) {
        out += texts[i];
        if (i > 0 && !out.empty()) out += "}";
        if (i + 1 < n && !out.empty()) out += " {";
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    return out;
}

// A thin reader over the caller's grid, which it does not own; g must not be null. Row and column
// numbers run from 0 up to and including rows() and cols().
struct gridview {
    CGXGridCore* g;
    int rows() const { return static_cast<int>(g->GetRowCount()); }
    int cols() const { return static_cast<int>(g->GetColCount()); }
    std::string text(int r, int c) const {
        // Positions outside the grid read as empty text, so callers may ask for the cell before a
        // rectangle that starts at row or column 0.
        if (r < 0 || c < 0 || r > rows() || c > cols()) return std::string();
        return g->GetValueRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c)).GetString();
    }
    // A number cell: true with its value; an empty cell or a text that is
    // no number is a gap.
    bool real(int r, int c, double* out) const {
        const std::string t = trimmed(text(r, c));
        if (t.empty()) return false;
        char* end = nullptr;
        const double v = strto_sd(t.c_str(), &end);
        // The whole trimmed text has to be the number: "12%" is a gap, not 12. *out is written on
        // success only.
        if (end == t.c_str() || *end) return false;
        *out = v;
        return true;
    }
    int integer(int r, int c) const {
        double v = 0;
        // The range test is put as "not inside", so a value that is not a number also fails it and
        // gives 0. It guards the cast below, which is undefined for values an int cannot hold;
        // fractions are cut toward zero.
        if (!real(r, c, &v) || !(v > -2147483648.0 && v < 2147483648.0)) return 0;
        return static_cast<int>(v);
    }
};

// Titles and labels are sent between double quotes, so a double quote inside one would end it
// early; it becomes a single quote.
std::string quotable(std::string s) {
    for (char& ch : s)
        if (ch == '"') ch = '\'';
    return s;
}

}  // namespace

int cpgrid2chart::current() noexcept { return g_current; }

cpgrid2chart::cpgrid2chart(CTCHTChart* control) : cchart(control) {
    dlogentr("ctor cpgrid2chart::cpgrid2chart");
    dlogquit("ctor cpgrid2chart::cpgrid2chart");
}

// The settings are in place before chartfgrid runs, because the drawing reads them. A constructor
// has no result, so the outcome of the drawing shows only in the debug log.
cpgrid2chart::cpgrid2chart(CTCHTChart* control, CGXGridCore* grid, int rowwise, int dtaxis, int stype)
    : cchart(control), rowwise_(rowwise), dtaxis_(dtaxis), stype_(stype) {
    dlogentr("ctor cpgrid2chart::cpgrid2chart");
    if (grid) chartfgrid(grid);
    dlogquit("ctor cpgrid2chart::cpgrid2chart");
}

cpgrid2chart::~cpgrid2chart() = default;

int cpgrid2chart::sendf(const char* fmt, ...) {
    char buf[kLine];
    va_list ap;
    va_start(ap, fmt);
    int n = 0;
    {
        // "%f" must write a decimal point whatever the user's locale is, since the commands
        // separate their fields in their own way. The scope ends right after the formatting.
        tu::CLocaleScope c;
        n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    }
    va_end(ap);
    // Only a formatting failure gives -1 here; otherwise the result is the route's own.
    return n < 0 ? -1 : crcod::crcodchart::send(this, buf);
}

int cpgrid2chart::getstypename(int stype, char* dst, int size) noexcept {
    dlogentr("cpgrid2chart::getstypename(stype %d)", stype);
    const char* name = "Line";
    for (const stypename& t : kTypes)
        if (t.number == stype) name = t.name;
    // The copy is bounded by the smaller of the caller's size and kName. A null dst or a size
    // below 1 skips the copy, and the result is 0 all the same.
    if (dst && size > 0) strncpyz(dst, name, size < kName ? size : kName);
    dlogquit("cpgrid2chart::getstypename %s", name);
    return 0;
}

// ---- layout and settings --------------------------------------------------

int cpgrid2chart::initgridinfo(CGXGridCore* grid) {
    const std::string text = gridview{grid}.text(1, 1);
    dlogentr("initgridinfo(%s)", text.c_str());
    nhr_ = nhc_ = 0;
    timerc_ = 0;
    fr_ = fc_ = 0;
    // Set before the layout is examined, so the type is valid even when the layout is refused
    // below. gridkind_ must already hold the caller's value at this point.
    gridtype_ = gridkind_ ? 3 : 1;
    dlog("Grid Type: %d [%s]", gridtype_, kGridTypes[gridtype_]);
    cgdspec spec(text.c_str());
    fr_ = spec.getfr();
    fc_ = spec.getfc();
    // Without a fixed row and a fixed column the title lists stay empty and timerc_ stays 0. The
    // chartfgrid callers go on to draw, and a type 1 chart then has empty titles.
    if (fr_ < 1 || fc_ < 1) return dlogquit("initgridinfo %d", -1), -1;
    nhr_ = numbers(spec.getqvhr(), hr_, kTitles);
    nhc_ = numbers(spec.getqvhc(), hc_, kTitles);
    // A layout that names no title rows (columns) takes the last fixed row
    // (column), the sheet's own header: the series are named by the
    // columns' headings and the points by the rows' names, never left as
    // "Series1" over positions 0, 1, 2.
    if (nhr_ == 0) hr_[nhr_++] = fr_;
    // With fc_ at 2 and no title columns named, hc_ becomes {2} and nhc_ becomes 1.
    if (nhc_ == 0) hc_[nhc_++] = fc_;
    timerc_ = spec.getqvtrc() + 1;
    dlog("Grid QV Header rows %s maxr %d", spec.getqvhr(), nhr_);
    dlog("Grid QV Header cols: %s maxc %d", spec.getqvhc(), nhc_);
    dlog("Grid QV datetime in row/col: %d", timerc_);
    return dlogquit("initgridinfo %d", 0), 0;
}

int cpgrid2chart::chartinit() {
    // These settings take no values, so they go through "%s" as plain data. drawchart runs this
    // for each rectangle, which repeats the same settings on the same chart.
    for (const char* line :
         {"chart3Dview 0", "lyautomax 0", "lyautomin 0", "legendpos bottom", "legfontsrscolor 1",
          "legsyblw 5", "legendstyle seriesname", "legbgvisible 0", "ptsperpage 0"})
        sendf("%s", line);
    chtint_repaint();
    chtzoom(0, 4, "Left");
    return 0;
}

int cpgrid2chart::clearchart() {
    sendf("clear");
    // The series are gone, so current() must not go on naming one of them.
    g_current = -1;
    return 0;
}

int cpgrid2chart::initdtset(int six, int isdt) {
    dlogentr("initdtset(six %d, isdt %d)", six, isdt);
    if (!isdt) return dlogquit("initdtset %d", 0), 0;
    sendf("bxscaletype %d date", six);
    // The scale command goes through the route, but these two settings are made on the chart model
    // itself. They are skipped when there is no model, and an error from them is swallowed, so the
    // result is 0 either way.
    if (tchart::Chart* c = model()) {
        try {
            c->series(six).marks().setStyle(kDateMarks);
            c->axes().bottom().setUnnamed(kAxisSwitch26, 1);
        } catch (const tchart::ChartError&) {}
    }
    return dlogquit("initdtset %d", 0), 0;
}

int cpgrid2chart::addseries() {
    char name[kName];
    getstypename(stype_, name, sizeof name);
    sendf("sertype def \"%s\"", name);
    // A new series is the last one, so its index is the count minus one: with three series after
    // the command the new one is 2. The index is asked of the control because earlier rectangles
    // may have added series already.
    g_current = crcod::crcodchart::sendint(this, "getseriescount") - 1;
    if (dtaxis_) initdtset(g_current, 1);
    return g_current;
}

void cpgrid2chart::leftaxis() {
    // Both start at 0 for a query that leaves them alone. The points must have been sent before
    // this runs, as the extremes are taken from them.
    double m = 0, M = 0;
    parsecmd(&m, "getminly");
    parsecmd(&M, "getmaxly");
    dlog("min %f max %f", m, M);
    // Which of the two lines comes first, or neither.
    int order = 0;  // 1 max first, -1 min first
    // The side further from zero goes first when both have one sign: 5 to 20 sends the maximum
    // first, -20 to -5 the minimum. A range across zero, such as -5 to 20, also sends the maximum
    // first.
    if (m >= 0 && M >= 0)
        order = m <= M ? 1 : -1;
    else if (m < 0 && M < 0)
        order = m <= M ? -1 : 1;
    else if (m < 0 && M > 0)
        order = 1;
    // A negative minimum with a maximum of exactly 0 matches none of the cases above, so the axis
    // gets no extra space.
    if (order == 0) return;
    sendf(order > 0 ? "lymaxpercent 10" : "lyminpercent 10");
    sendf(order > 0 ? "lyminpercent 10" : "lymaxpercent 10");
}

// ---- drawing the grid -----------------------------------------------------

int cpgrid2chart::drawchart(CGXGridCore* grid, int l, int t, int r, int b) {
    dlogentr("cpgrid2chart::drawchart(l %d, t %d, r %d, b %d)", l, t, r, b);
    const gridview g{grid};
    // A rectangle larger than the grid is clipped to it.
    if (l < 0) l = 0;
    if (t < 0) t = 0;
    if (r > g.cols()) r = g.cols();
    if (b > g.rows()) b = g.rows();
    chartinit();
    const bool rowwise = rowwise_ != 0;
    // Column-wise charts with a layout take the title rows, title columns
    // and time column as type 2 does.
    const bool layout = gridtype_ == 1 || gridtype_ == 2;
    // The outer loop walks the series and the inner one the points. For l 3, t 2, r 6, b 4, a
    // row-wise chart has rows 2 to 4 as three series of four points; a column-wise one has columns
    // 3 to 6 as four series of three points.
    const int outer0 = rowwise ? t : l, outer1 = rowwise ? b : r;
    const int inner0 = rowwise ? l : t, inner1 = rowwise ? r : b;
    for (int o = outer0; o <= outer1; ++o) {
        // A column (row) without a single number, such as the companies'
        // names beside the figures of whole rows, is no series.
        bool figures = false;
        // Stops at the first number found. The test comes before addseries because a series, once
        // added, would stay in the chart and take up an index.
        for (int in = inner0; in <= inner1 && !figures; ++in) {
            double v = 0;
            figures = g.real(rowwise ? o : in, rowwise ? in : o, &v);
        }
        if (!figures) continue;
        const int s = addseries();
        // The legend.
        std::string legend;
        // Type 3 has no layout titles: the name is the cell just before the rectangle, left of the
        // row or above the column. The layout types join the cells of all title columns or title
        // rows instead.
        if (gridtype_ == 3) {
            legend = rowwise ? g.text(o, l - 1) : g.text(t - 1, o);
        } else if (layout) {
            std::vector<std::string> texts;
            if (rowwise)
                for (int k = 0; k < nhc_; ++k) texts.push_back(g.text(o, hc_[k]));
            else
                for (int k = 0; k < nhr_; ++k) texts.push_back(trimmed(g.text(hr_[k], o)));
            legend = joined(texts);
        }
        sendf("legend %d \"%s\"", s, quotable(legend).c_str());
        for (int in = inner0; in <= inner1; ++in) {
            const int y = rowwise ? o : in, x = rowwise ? in : o;
            double v = 0;
            const bool value = g.real(y, x, &v);
            // A gap is still sent, marked "~" with the value 0, so that the points after it keep
            // their positions and all series of the rectangle have equally many points.
            if (!value) v = 0;
            std::string label;
            if (gridtype_ == 3) {
                label = rowwise ? g.text(t - 1, x) : g.text(y, l - 1);
            } else if (layout) {
                std::vector<std::string> texts;
                if (rowwise)
                    for (int k = 0; k < nhr_; ++k) texts.push_back(trimmed(g.text(hr_[k], x)));
                else
                    for (int k = 0; k < nhc_; ++k) texts.push_back(g.text(y, hc_[k]));
                label = joined(texts);
            }
            // On a date axis the x value comes from the time row or column and the label is not
            // sent. Type 3 has no time row, so it sends labelled points even when dtaxis_ is set.
            if (layout && dtaxis_) {
                const int d = rowwise ? g.integer(timerc_, x) : g.integer(y, timerc_);
                sendf("xyadd %d %s %d %f", s, value ? "*" : "~", d, v);
            } else {
                sendf("yadd %d %s %f \"%s\"", s, value ? "*" : "~", v, quotable(label).c_str());
            }
        }
    }
    // Runs after all points of the rectangle, since it asks the chart for the minimum and maximum
    // they produced.
    leftaxis();
    // Counts the series of the whole chart, so a later rectangle without numbers does not switch
    // off the legend of an earlier one.
    sendf("legendcheck %d", crcod::crcodchart::sendint(this, "getseriescount") > 0 ? 1 : 0);
    return dlogquit("cpgrid2chart::drawchart %d", 0), 0;
}

int cpgrid2chart::chartfgrid(CGXGridCore* grid, const char* options, int gridkind) {
    dlogentr("cpgrid2chart::chartfgrid(%s) %s", grid ? "grid" : "null", options ? options : "");
    if (!grid) return dlogquit("cpgrid2chart::chartfgrid %d", -1), -1;
    // Cleared once here and not in drawchart, so all the rectangles add their series to one chart.
    clearchart();
    gridkind_ = gridkind;
    char buf[kText];
    strncpyz(buf, options ? options : "");
    char rects[kText] = {};
    cparse p;
    p.set(buf);
    // The keys may come in any order, and a setting not given keeps its earlier value. Text that
    // matches no key is stepped over so that the loop moves on.
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-selerect_ltrb", rects)) continue;
        if (p.key("-isrowwise"))
            rowwise_ = p.getint();
        else if (p.key("-isxdtaxis"))
            dtaxis_ = p.getint();
        else if (p.key("-srstype"))
            stype_ = p.getint();
        else
            p.step();
    }
    // Needs gridkind_, set above, to choose the grid type, and must come before the first
    // drawchart, which reads the titles it finds.
    initgridinfo(grid);
    int drawn = 0;
    for (const std::string& part : pieces(rects, '|')) {
        // Only well-formed rectangles count toward the limit: "1,2,3,4|x|5,6,7,8" draws two. An
        // empty list gives one empty piece, which is skipped, and the chart stays cleared.
        if (drawn >= kRects) break;
        const std::vector<std::string> n = pieces(part.c_str(), ',');
        int v[4];
        if (n.size() != 4 || !wholenumber(n[0].c_str(), &v[0]) || !wholenumber(n[1].c_str(), &v[1]) ||
            !wholenumber(n[2].c_str(), &v[2]) || !wholenumber(n[3].c_str(), &v[3]))
            continue;
        ++drawn;
        drawchart(grid, v[0], v[1], v[2], v[3]);
    }
    return dlogquit("cpgrid2chart::chartfgrid %d", 0), 0;
}

int cpgrid2chart::chartfgrid(CGXGridCore* grid) {
    dlogentr("cpgrid2chart::chartfgrid(%s)", grid ? "grid" : "null");
    if (!grid) return dlogquit("cpgrid2chart::chartfgrid %d", -1), -1;
    clearchart();
    initgridinfo(grid);
    CGXRangeList* list = grid->GetParam() ? grid->GetParam()->GetRangeList() : nullptr;
    CRowColArray rows, cols;
    const ROWCOL nrows = grid->GetSelectedRows(rows, FALSE, FALSE);
    const ROWCOL ncols = grid->GetSelectedCols(cols, FALSE, FALSE);
    // The ranges are used only when more than one row or column is selected; otherwise the current
    // cell alone is drawn.
    if (list && list->GetCount() > 0 && (nrows > 1 || ncols > 1)) {
        const int rowcount = static_cast<int>(grid->GetRowCount());
        const int colcount = static_cast<int>(grid->GetColCount());
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const CGXRange* range = list->GetNext(pos);
            if (!range) continue;
            // A bound of 0 means the range is open on that side, as when whole columns are
            // selected. It is replaced by the first row after the fixed ones or by the grid's
            // last: with fr_ 1 and 40 rows, a whole column runs from row 2 to 40.
            const int t = range->top ? static_cast<int>(range->top) : fr_ + 1;
            const int l = range->left ? static_cast<int>(range->left) : fc_ + 1;
            const int b = range->bottom ? static_cast<int>(range->bottom) : rowcount;
            const int r = range->right ? static_cast<int>(range->right) : colcount;
            drawchart(grid, l, t, r, b);
        }
    } else {
        ROWCOL row = 0, col = 0;
        // The cell is passed as a rectangle of one cell, which gives one point, or no series when
        // it holds no number.
        if (grid->GetCurrentCell(&row, &col))
            drawchart(grid, static_cast<int>(col), static_cast<int>(row), static_cast<int>(col),
                      static_cast<int>(row));
    }
    return dlogquit("cpgrid2chart::chartfgrid %d", 0), 0;
}

// ---- one column of a sheet ------------------------------------------------

int cpgrid2chart::chartfgrid(cwrcs* store, int startcol, int gridkind) {
    dlogentr("cpgrid2chart::chartfgrid(%s) %d", store ? "store" : "null", startcol);
    if (!store) return dlogquit("cpgrid2chart::chartfgrid %d", -1), -1;
    clearchart();
    gridkind_ = gridkind;
    chartinit();
    if (tchart::Chart* c = model()) c->axes().bottom().labels().setUnnamed(1, 1);
    const int dtaxis = dtaxis_;
    // Switched off around addseries, which would otherwise give the series a date axis; the
    // caller's setting is put back right after.
    dtaxis_ = 0;
    const int s = addseries();
    dtaxis_ = dtaxis;
    const int fr = store->getfixedrows(), fc = store->getfixedcols();
    // startcol counts from the first data column: with two fixed columns, startcol 0 is absolute
    // column 2, as the sheet's columns count from 0.
    const int a = fc + startcol;  // absolute column A
    char text[kText];
    // The series is named by the heading in the last fixed row. Quotes are taken out because the
    // title is sent between quotes.
    rcsheet::text(*store, fr - 1, a, text);
    rcsheet::noquotes(text);
    sendf("legend %d \"%s\"", s, text);
    const int n = store->nrows() - fr, k = store->ncols() - fc;
    for (int i = 0; i < n; ++i) {
        const int row = fr + i;
        double v = 0;
        rcsheet::real(*store, row, a, &v);
        // With exactly two data columns the second is a switch and the label comes from the last
        // fixed column. A row whose switch is 0 or unreadable adds no point, unlike the gaps
        // drawchart sends.
        if (k == 2) {
            double flag = 0;
            if (rcsheet::real(*store, row, a + 1, &flag) != 0 || flag == 0) continue;
            rcsheet::text(*store, row, fc - 1, text);
            rcsheet::noquotes(text);
            sendf("yadd %d ` %f \"%s\"", s, v, text);
        } else {
            int w = -1, z = -1;
            double x = 0;
            rcsheet::integer(*store, row, a + 1, &w);
            rcsheet::integer(*store, row, a + 3, &z);
            rcsheet::real(*store, row, a + 2, &x);
            // Here columns A + 1 and A + 3 are the switches, and both must be nonzero; A + 2 gives
            // the x value and A the y value.
            if (w != 0 && z != 0) sendf("xyadd %d ! \"%f\" %f", s, x, v);
        }
    }
    if (tchart::Chart* c = model()) {
        try {
            // The tool is an extra on the finished chart: if adding or setting it fails, the error
            // is swallowed and the chart stands.
            tchart::Tool& tool = c->tools().tool(c->tools().add(kMarkTips));
            tool.setUnnamed(0, 5);
            tool.setUnnamed(1, 4);
        } catch (const tchart::ChartError&) {}
    }
    leftaxis();
    sendf("legendcheck %d", crcod::crcodchart::sendint(this, "getseriescount") > 0 ? 1 : 0);
    return dlogquit("cpgrid2chart::chartfgrid %d", 0), 0;
}
