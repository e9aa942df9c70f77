// crcod::crcodchart: the chart keywords of report code. Each reads its
// option text, finds its chart and sends chart command lines through
// crcodchart::send. Lines are built from fixed formats into bounded
// buffers; a line that would not fit is not sent and the keyword answers
// -1. Report text is only ever an argument, never a format.
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <cmath>
#include <cstdlib>
#include <exception>

#include "chart/chart.h"
#include "chart/model/tcchart.h"
#include "chart/view/tchtchart.h"
#include "rcod/rcodchart.h"
#include "textutil/dates.h"
#include "textutil/datetext.h"
#include "textutil/replace.h"
#include "textutil/strings.h"

namespace {

using crcodchart = crcod::crcodchart;
using opt = crcodchart::option;

// This marks a number the option text did not give: readoptions stores a number only when digits
// were read, so a variable still holding it was not set. A report that writes -9999999 itself is
// treated as if the option were absent.
constexpr int kNone = -9999999;
// These sizes count the terminator, so a line of kLine bytes holds at most 199 characters.
// kw_addxy also asserts that kLine stays within 256.
constexpr int kLine = 200;       // most keywords' line buffer
constexpr int kLineFunc = 400;   // "addfunc"
constexpr int kLineLong = 2000;  // "setchterr", "chartsubtitle"
constexpr int kText = 200;       // a text value (199 characters)
constexpr int kLongText = 2000;  // the long text values (1999)
constexpr int kShortText = 20;   // the short text values (19)
// The default colour as "%d" writes it.
constexpr char kDefaultColourText[] = "536870912";
// The assert ties the number to the header but cannot check the digits in kDefaultColourText; when
// the default colour changes, both the text and this value have to follow.
static_assert(crcodchart::kDefaultColour == 536870912);
// The reals that truncate to an int lie strictly between these two.
constexpr double kBeforeInts = -2147483649.0;
// Both bounds are exact as doubles and are compared strictly: -2147483648.5 truncates to
// -2147483648 and is let in, while 2147483648.0 is already one past the largest int and is kept
// out.
constexpr double kAfterInts = 2147483648.0;

// A line put together in a fixed buffer; finish() answers false (the
// line is not to be sent) when it did not fit with its terminator.
struct linebuf {
    // The next free byte; end is one past the last byte of the buffer. Pieces move it forward only
    // when they were written whole.
    char* at;
    char* end;
    // Once false it stays false, so a piece that did not fit is never followed by a shorter one
    // that would, and no line with a gap can come out of finish().
    bool ok = true;
    void text(const char* t) {
        if (!*t) {
            // Nothing to add; the line is full all the same at its end.
            if (at >= end) ok = false;
            return;
        }
        const std::size_t n = std::strlen(t);
        // Using <= keeps one byte for the terminator: with 10 bytes left, a text of 9 characters
        // fits and one of 10 does not.
        if (!ok || static_cast<std::size_t>(end - at) <= n) {
            ok = false;
            return;
        }
        std::memcpy(at, t, n);
        at += n;
    }
    // A literal, its length known here.
    template <std::size_t N>
    void lit(const char (&t)[N]) {
        // N counts the literal's own terminator, so N - 1 characters are needed, plus one byte
        // left over for the line's terminator.
        if (!ok || static_cast<std::size_t>(end - at) <= N - 1) {
            ok = false;
            return;
        }
        std::memcpy(at, t, N - 1);
        at += N - 1;
    }
    // to_chars may fill the buffer up to its very last byte, leaving no room for the terminator;
    // finish() catches that case, not put().
    void num(int v) { put(std::to_chars(at, end, v)); }
    // As printf's "%f".
    void fixed(double v) {
        // fixedtext promises nothing about the bytes when it answers null, so the position is
        // moved only on success and the line is given up otherwise.
        char* e = ok ? crcodchart::fixedtext(at, end, v) : nullptr;
        if (e)
            at = e;
        else
            ok = false;
    }
    void put(std::to_chars_result r) {
        if (!ok || r.ec != std::errc()) {
            ok = false;
            return;
        }
        at = r.ptr;
    }
    // The test of the position is needed besides ok, because num() and fixed() can succeed with at
    // equal to end, where writing the terminator would go past the buffer.
    bool finish() {
        if (!ok || at >= end) return false;
        *at = '\0';
        return true;
    }
};

// Builds a line from a fixed format into a buffer of size bytes and sends
// it: 0, or -1 (nothing sent) when it would not fit.
__attribute__((format(printf, 3, 4))) int sendf(cchart* c, int size, const char* fmt, ...) {
    // The buffer has the largest size for every caller; size only lowers the limit of the line. A
    // limit above the buffer is brought down to it, so vsnprintf cannot write past the end.
    char buf[kLineLong];
    if (size > static_cast<int>(sizeof buf)) size = sizeof buf;
    va_list ap;
    va_start(ap, fmt);
    // vsnprintf answers the length the whole text needs even when it cuts it, so n >= size means a
    // cut line: with size 200, 199 characters are sent and 200 are not.
    const int n = std::vsnprintf(buf, static_cast<size_t>(size), fmt, ap);
    va_end(ap);
    if (n < 0 || n >= size) return -1;
    // The chart's answer is dropped. A 0 from sendf, and so from most keywords, says that the line
    // was built and handed over, not that the chart accepted it.
    crcodchart::send(c, buf);
    return 0;
}

// The current custom-axis name addresses the standard axes.
bool defaxis() noexcept {
    // An empty name counts as the standard axes as well as "def", and the comparison is exact,
    // case included.
    const char* a = crcodcaxis();
    return !*a || std::strcmp(a, "def") == 0;
}

bool given(int v) noexcept { return v != kNone; }

// Runs a direct call on the chart's model: 0, or -1 when the chart has no
// control or the model refuses (a series or axis it does not have).
template <class F>
int direct(cchart* c, F&& f) {
    // Charts without a control are refused before f runs, so the callers' lambdas may use the
    // model they are given without a check of their own.
    if (!c || !c->ctrl) return -1;
    try {
        // f runs before direct returns, which is why the callers can capture their locals by
        // reference. Nothing is undone when it throws midway: the changes it made before that stay
        // on the chart.
        f(c->ctrl->chart());
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

// ---- series and data -----------------------------------------------------

int kw_addseries(crcodchart& t, const char* o) {
    char chart[kText] = "", y[kText] = "", x[kText] = "", type[kText] = "";
    // "-caxis" and "-yaxis" write into the same buffer, so of the two the one standing later in
    // the option text names the vertical axis.
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-caxis", 't', y, kText},
                        {"-xaxis", 't', x, kText},
                        {"-yaxis", 't', y, kText},
                        {"-stype", 't', type, kText}};
    crcodchart::readoptions(o, opts, 5);
    cchart* c = t.findchart(chart);
    if (!c) return -1;
    // The horizontal axis goes before the vertical one, and an axis not given is sent as "def" so
    // that the line keeps its number of words.
    return sendf(c, kLine, "add_series %s %s %s", type, *x ? x : "def", *y ? y : "def");
}

// Adds a custom axis to the chart. The array v follows the order of the words in the line:
// position, start and end for x, then the same for y.
int kw_addcustom(crcodchart& t, const char* o) {
    char chart[kText] = "", axis[kShortText] = "";
    int v[6] = {kNone, kNone, kNone, kNone, kNone, kNone};
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-caxis", 't', axis, kShortText},
                        {"-xpos", 'i', &v[0], 0},         {"-xstpos", 'i', &v[1], 0},
                        {"-xendpos", 'i', &v[2], 0},      {"-ypos", 'i', &v[3], 0},
                        {"-ystpos", 'i', &v[4], 0},       {"-yendpos", 'i', &v[5], 0}};
    crcodchart::readoptions(o, opts, 8);
    cchart* c = t.findchart(chart);
    if (!c) return -1;
    // All six positions are required, since a missing one would go out as the number -9999999.
    for (int k : v)
        if (!given(k)) return -1;
    return sendf(c, kLine, "createcustaxis %s %d %d %d %d %d %d", axis, v[0], v[1], v[2], v[3], v[4], v[5]);
}

// Adds one point to a series: the options are read, the series number is checked against the
// chart, and the point is written as a line and passed on together with the values it was written
// from. Nothing is sent when a check fails on the way.
int kw_addxy(crcodchart& t, const char* o) {
    // Only the texts' first bytes start empty: points come by the hundred
    // thousand, and a value read is always terminated.
    char chart[kLongText], title[kLongText], colour[kText];
    chart[0] = title[0] = colour[0] = 0;
    // Without "-isdate", or with 0, x is a real and written with six decimals; any other number
    // makes it a whole date.
    int n = kNone, isdate = 0;
    double x = kNone, y = kNone;
    const opt opts[] = {{"-chartobj", 't', chart, kLongText},
                        {"-seriesix", 'i', &n, 0},
                        {"-isdate", 'i', &isdate, 0},
                        {"-xdata", 'd', &x, 0},
                        {"-ydata", 'd', &y, 0},
                        {"-title", 't', title, kLongText},
                        {"-color", 't', colour, kText}};
    // Points come by the hundred thousand: the index of these names is
    // worked out once.
    static const crcodchart::optionindex index(opts, 7);
    // The index holds only what follows from the option names, so it stays good although opts
    // points at new locals on each call. Changing the names, their order or their number here
    // means the index must be built from the same list.
    const unsigned seen = crcodchart::readoptions(o, opts, index);
    cchart* c = t.findchart(chart);
    // The reals are compared exactly, which works because -9999999 has an exact double; a point
    // with that very coordinate is refused as missing.
    if (!c || !given(n) || x == kNone || y == kNone) return -1;
    // Bit 6 stands for "-color", the seventh option. Without it the point gets the default colour
    // and the text is not looked at.
    const int col = seen & (1u << 6) ? crcodchart::colour(colour) : crcodchart::kDefaultColour;
    // Series are numbered from 0, so in a chart with three series 2 is the last number let through
    // and 3 is refused. The count is asked of the chart for each point, so a series added just
    // before is seen.
    if (n >= crcodchart::sendint(c, "getseriescount")) return -1;
    // The line of "xyadd %d * %d|%f %f \"%s\" %d", put together piece by
    // piece: points come by the hundred thousand, and the numbers read the
    // same as printf writes them.
    char line[kLine];
    // The line has 200 bytes in all, terminator included; each piece below checks its own room,
    // and only finish() says whether the whole may be sent.
    linebuf b{line, line + sizeof line};
    b.lit("xyadd ");
    b.num(n);
    b.lit(" * ");
    if (isdate) {
        // A date is the integer the value truncates to; a value that
        // truncates to none (not a number, or outside the int range) makes
        // no date, and no line is sent.
        if (!(x > kBeforeInts && x < kAfterInts)) return -1;
        // The cast is defined only because the range was checked just before. Then x takes the
        // whole value, as sendxyadd uses it as it stands when told it is whole: 20240115.7 is
        // written as 20240115 and must be passed as 20240115.0, too.
        const int day = static_cast<int>(x);
        x = day;
        b.num(day);
    } else {
        b.fixed(x);
    }
    b.lit(" ");
    b.fixed(y);
    b.lit(" \"");
    // The title buffer takes up to 1999 characters but the line only 199 altogether, so a long
    // title makes the point fail with -1 rather than appear with a cut label.
    b.text(title);
    b.lit("\" ");
    if (col == crcodchart::kDefaultColour)
        b.lit(kDefaultColourText);
    else
        b.num(col);
    // This has to come before the call below: finish() also writes the terminator, and sendxyadd
    // reads the line as a terminated text.
    if (!b.finish()) return -1;
    // While no one sees the line, the point goes to the chart as the values
    // it reads back as (crcodchart::sendxyadd).
    static_assert(kLine <= 256, "a point line is logged whole");
    // The line and the values must describe the same point, because sendxyadd uses either the one
    // or the other depending on whether a tap or a log sink is watching. Its answer is not passed
    // on; the keyword answers 0 once the point was handed over.
    crcodchart::sendxyadd(c, line, n, x, isdate != 0, y, title, col);
    return 0;
}

// Adds a simple moving average over another series. Both series numbers and "-days" are required;
// here -1 marks missing days, so a report cannot pass -1 as a length.
int kw_addfuncsma(crcodchart& t, const char* o) {
    char chart[kText] = "";
    int n = kNone, src = kNone, days = -1;
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-seriesix", 'i', &n, 0},
                        {"-srcseriesix", 'i', &src, 0},
                        {"-days", 'i', &days, 0}};
    crcodchart::readoptions(o, opts, 4);
    cchart* c = t.findchart(chart);
    if (!c || !given(n) || !given(src) || days == -1) return -1;
    return sendf(c, kLine, "addfunc4 %d %d %d \"Simple Moving Average\"", n, src, days);
}

// Adds a function series with one or two parameters. The function name and both series numbers are
// required, and at least one parameter has to be given.
int kw_addfunc(crcodchart& t, const char* o) {
    char chart[kText] = "", name[kText] = "";
    int n = kNone, src = kNone, p1 = kNone;
    double p2 = kNone;
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-funcname", 't', name, kText},
                        {"-seriesix", 'i', &n, 0},        {"-datasrcix", 'i', &src, 0},
                        {"-param1", 'i', &p1, 0},         {"-param2", 'd', &p2, 0}};
    const unsigned seen = crcodchart::readoptions(o, opts, 6);
    cchart* c = t.findchart(chart);
    if (!c || !(seen & 2u) || !given(n) || !given(src)) return -1;
    // The second parameter is looked at first because its line carries the first one as well. The
    // letter d follows the number directly: 2.5 goes out as "2.500000d".
    if (p2 != kNone) return sendf(c, kLineFunc, "addfunc5 %d %d %d %fd \"%s\"", n, src, p1, p2, name);
    // With only the first parameter, a plain 0 without the letter takes the second one's place, so
    // the name stays the fifth argument.
    if (given(p1)) return sendf(c, kLineFunc, "addfunc5 %d %d %d 0 \"%s\"", n, src, p1, name);
    return -1;
}

int kw_setmultibar(crcodchart& t, const char* o) {
    char chart[kText] = "";
    int n = kNone;
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-seriesix", 'i', &n, 0}};
    crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    if (!c || !given(n)) return -1;
    return sendf(c, kLine, "setmultibar %s %d", o, n);
}

int kw_setstackgroup(crcodchart& t, const char* o) {
    char chart[kText] = "";
    int n = kNone, v = kNone;
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-seriesix", 'i', &n, 0}, {"-value", 'i', &v, 0}};
    crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    if (!c || !given(n) || !given(v)) return -1;
    return sendf(c, kLine, "setstackgroup %d %d", n, v);
}

int kw_setsrscolor(crcodchart& t, const char* o) {
    char chart[kText] = "", colour[kText] = "";
    int n = kNone;
    const opt opts[] = {
        {"-chartobj", 't', chart, kText}, {"-seriesix", 'i', &n, 0}, {"-color", 't', colour, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    // The mask 4u is the third option, "-color". The bits follow the places in opts, so moving an
    // option there means changing its mask here.
    if (!c || !given(n) || !(seen & 4u)) return -1;
    // The parts are red, green and blue from the lowest byte up: "255:128:0" gives 255 + 256 * 128
    // = 33023. A text with fewer than three parts, or with a part of -1, gives the default colour
    // instead.
    return sendf(c, kLine, "seriescolor %d %d", n, crcodchart::colour(colour));
}

int kw_legend(crcodchart& t, const char* o) {
    char chart[kText] = "", text[kText] = "";
    int n = kNone;
    const opt opts[] = {
        {"-chartobj", 't', chart, kText}, {"-seriesix", 'i', &n, 0}, {"-legend", 't', text, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    if (!c || !given(n) || !(seen & 4u)) return -1;
    return sendf(c, kLine, "legend %d \"%s\"", n, text);
}

int kw_setsermarks(crcodchart& t, const char* o) {
    char chart[kText] = "", style[kText] = "";
    int n = kNone;
    const opt opts[] = {
        {"-chartobj", 't', chart, kText}, {"-style", 't', style, kText}, {"-seriesix", 'i', &n, 0}};
    const unsigned seen = crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    // "-style" stands second in this list, hence 2u; in kw_setmarkstyle the same option stands
    // third and is tested with 4u.
    if (!c || !given(n) || !(seen & 2u)) return -1;
    return sendf(c, kLine, "seriesmarks %d '%s'", n, style);
}

int kw_setbserwidth(crcodchart& t, const char* o) {
    int n = kNone, w = kNone;
    const opt opts[] = {{"-seriesix", 'i', &n, 0}, {"-width", 'i', &w, 0}};
    crcodchart::readoptions(o, opts, 2);
    // "-chartobj" is missing from opts because findchartobj reads it from the same text. It takes
    // the last such option that names a chart, whereas the keywords using findchart go by the last
    // value alone.
    cchart* c = t.findchartobj(o);
    if (!c) return -1;
    sendf(c, kLine, "setserprop '-serno{%d} -serwidth{%d}'", n, w);
    return 0;
}

// Sets a series' line width, or the border width of a bar series. An empty type means a line; a
// type that is neither changes nothing and still answers 0, as does a width line that was sent.
int kw_setlserwidth(crcodchart& t, const char* o) {
    char chart[kText] = "", type[kText] = "";
    int n = kNone, w = 0;
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-srstype", 't', type, kText},
                        {"-seriesix", 'i', &n, 0},
                        {"-width", 'i', &w, 0}};
    crcodchart::readoptions(o, opts, 4);
    cchart* c = t.findchart(chart);
    if (!c || !given(n)) return -1;
    if (!*type || strieq(type, "line")) {
        sendf(c, kLine, "lbsetwidth %d %d", n, w);
    } else if (strieq(type, "bar")) {
        // Bars are changed on the model directly and not through a line, so a tap on the route
        // does not see it. A series the model refuses ends in -1.
        if (direct(c, [&](tchart::Chart& m) { m.series(n).asBar().borderPen().setWidth(w); }) != 0) return -1;
    }
    return 0;
}

int kw_setcustom(crcodchart& t, const char* o) {
    int n = kNone, axis = kNone;
    const opt opts[] = {{"-seriesix", 'i', &n, 0}, {"-caxisno", 'i', &axis, 0}};
    crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchartobj(o);
    if (!c || !given(n) || !given(axis)) return -1;
    // The axis number is passed on as given; the model decides whether it has that series, and a
    // refusal by exception becomes -1 in direct.
    return direct(c, [&](tchart::Chart& m) { m.series(n).setCustomVerticalAxis(axis); });
}

int kw_setmarkstyle(crcodchart& t, const char* o) {
    char chart[kText] = "", style[kText] = "";
    int n = kNone;
    const opt opts[] = {
        {"-chartobj", 't', chart, kText}, {"-seriesix", 'i', &n, 0}, {"-style", 't', style, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    if (!c || !given(n) || !(seen & 4u)) return -1;
    // The style number stands before the first vertical bar.
    const int k = static_cast<int>(std::strtol(style, nullptr, 10));
    return direct(c, [&](tchart::Chart& m) {
        tchart::Marks& marks = m.series(n).marks();
        marks.setStyle(k);
        marks.arrowPen().setColor(0);
        marks.setUnnamed(103, 1);
        // For these five styles the marks are switched to several lines. For the others the
        // setting is left as it was, so going from style 3 to style 1 does not switch it back.
        if (k == 3 || k == 4 || k == 6 || k == 7 || k == 9) marks.setMultiLine(true);
    });
}

int kw_setpieradius(crcodchart& t, const char* o) {
    char chart[kText] = "";
    int n = kNone, x = kNone, y = kNone;
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-seriesix", 'i', &n, 0},
                        {"-xradius", 'i', &x, 0},
                        {"-yradius", 'i', &y, 0}};
    crcodchart::readoptions(o, opts, 4);
    cchart* c = t.findchart(chart);
    if (!c || !given(n) || !given(x) || !given(y)) return -1;
    // The automatic radius is switched off before the fixed radii are sent. When the model refuses
    // this step the keyword ends here and no radius line goes out.
    if (direct(c, [&](tchart::Chart& m) { m.series(n).asPie().setAutoRadius(false); }) != 0) return -1;
    return sendf(c, kLine, "setpieradius %d %d %d", n, x, y);
}

// ---- axes ------------------------------------------------------------------

// The command with the whole option text in single quotes.
int wholetext(crcodchart& t, const char* o, const char* command) {
    cchart* c = t.findchartobj(o);
    if (!c) return -1;
    // The option text is copied as it stands, "-chartobj" included, and shares the 199 characters
    // with the command: "setaxisprop" with its blank and two quotes takes 14, which leaves 185 for
    // the options.
    return sendf(c, kLine, "%s '%s'", command, o);
}

int kw_setaxisprop(crcodchart& t, const char* o) { return wholetext(t, o, "setaxisprop"); }

int kw_setserborder(crcodchart& t, const char* o) { return wholetext(t, o, "setserborder"); }

int kw_setcurrcaxis(crcodchart& t, const char* o) {
    // The 60 bytes match the 59 characters the process-wide name can hold, so a longer name is cut
    // here already.
    char chart[kText] = "", axis[60] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-caxis", 't', axis, sizeof axis}};
    const unsigned seen = crcodchart::readoptions(o, opts, 2);
    // The chart has to exist, but the name is not stored with it: it holds for the charts of every
    // target until it is set again.
    if (!t.findchart(chart) || !(seen & 2u)) return -1;
    // From here on kw_setdatetime, kw_setlabelstyle, kw_setlaxissize, kw_showlabel and
    // kw_setminmax act on this axis, so a report has to send this keyword before them, and send
    // "def" to return to the standard axes.
    crcodsetcaxis(axis);
    return 0;
}

int kw_setdatetime(crcodchart& t, const char* o) {
    char chart[kText] = "";
    int n = kNone;
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-seriesix", 'i', &n, 0}};
    crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    if (!c || !given(n)) return -1;
    // The standard form addresses the bottom axis by its command and needs no name; the custom
    // form names the current axis first and the series second.
    if (defaxis()) return sendf(c, kLine, "bxscaletype %d %s", n, "date");
    return sendf(c, kLine, "xscaletype %s %d %s", crcodcaxis(), n, "date");
}

// The label-format line of "setaxislabelfmt" and "setdtformat".
int labelformat(cchart* c, const char* axis, const char* format, const char* kind) {
    // The four standard names are tried first, so "-xyaxis" has no effect for them; it matters
    // only for a custom axis.
    if (strieq(axis, "bottom")) return sendf(c, kLine, "bxlabelformat '%s'", format);
    if (strieq(axis, "top")) return sendf(c, kLine, "txlabelformat %s", format);
    if (strieq(axis, "left")) return sendf(c, kLine, "lylabelformat %s", format);
    if (strieq(axis, "right")) return sendf(c, kLine, "rylabelformat %s", format);
    if (strieq(kind, "x")) return sendf(c, kLine, "xlabelformat '%s' '%s'", axis, format);
    // Any kind that is neither empty nor "x" is taken as a vertical axis. With no kind at all a
    // custom axis cannot be addressed, and nothing is sent.
    if (*kind) return sendf(c, kLine, "ylabelformat '%s' '%s'", axis, format);
    return -1;
}

// The option reading shared by kw_setdtformat and kw_setaxislabelfmt. The constructor does all the
// work, and the option list points into the object's own buffers, which the callers then read.
struct axisformat {
    char chart[kText] = "", axis[kText] = "", format[kText] = "", kind[kText] = "";
    cchart* c = nullptr;
    bool ok = false;
    axisformat(crcodchart& t, const char* o) {
        const opt opts[] = {{"-chartobj", 't', chart, kText},
                            {"-axisname", 't', axis, kText},
                            {"-format", 't', format, kText},
                            {"-xyaxis", 't', kind, kText}};
        const unsigned seen = crcodchart::readoptions(o, opts, 4);
        c = t.findchart(chart);
        // Chart, axis name and format are required. The kind is not checked here because only
        // custom axes need it; labelformat refuses them without one.
        ok = c && (seen & 2u) && (seen & 4u);
    }
};

int kw_setdtformat(crcodchart& t, const char* o) {
    axisformat a(t, o);
    if (!a.ok) return -1;
    // The bottom axis is made a date axis through series 0 whichever axis the format is for. This
    // line goes out before the axis name is examined, so it has been sent even when labelformat
    // then answers -1.
    sendf(a.c, kLine, "bxscaletype 0 %s", "date");
    return labelformat(a.c, a.axis, a.format, a.kind);
}

int kw_setaxislabelfmt(crcodchart& t, const char* o) {
    axisformat a(t, o);
    if (!a.ok) return -1;
    return labelformat(a.c, a.axis, a.format, a.kind);
}

int kw_setlabelstyle(crcodchart& t, const char* o) {
    char chart[kText] = "";
    int n = kNone, angle = kNone;
    const opt opts[] = {
        {"-chartobj", 't', chart, kText}, {"-seriesix", 'i', &n, 0}, {"-angle", 'i', &angle, 0}};
    crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    // The series number is demanded although neither form of the line carries it; a report that
    // leaves it out gets -1.
    if (!c || !given(n) || !given(angle)) return -1;
    if (defaxis()) return sendf(c, kLine, "bxlabelangle %d", angle);
    // For a custom axis two lines are sent, the angle and then fixed margins; when the first does
    // not fit, the margins are not touched either.
    if (sendf(c, kLine, "xlabelangle %s %d", crcodcaxis(), angle) != 0) return -1;
    return sendf(c, kLine, "rbmargin 5, 25");
}

int kw_setlaxissize(crcodchart& t, const char* o) {
    char chart[kText] = "";
    // -1 marks a missing size, so 0 is a size a report can give.
    int size = -1;
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-size", 'i', &size, 0}};
    crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    if (!c || size == -1) return -1;
    if (defaxis()) return sendf(c, kLine, "lylabelmargin %d", size);
    return sendf(c, kLine, "ltmargin 15, 5");
}

// The option reading shared by the two axis font keywords. A font name not given stays "Arial",
// and the remaining numbers start at 0, which means upright, light and, for the size, missing.
struct axisfont {
    char chart[kText] = "", axis[kShortText] = "", kind[kShortText] = "", name[kText] = "Arial";
    int size = 0, italic = 0, bold = 0;
    char font[kText] = "";
    cchart* c = nullptr;
    unsigned seen = 0;
    axisfont(crcodchart& t, const char* o) {
        const opt opts[] = {{"-chartobj", 't', chart, kText},  {"-axisname", 't', axis, kShortText},
                            {"-fsize", 'i', &size, 0},         {"-isitalic", 'i', &italic, 0},
                            {"-isbold", 'i', &bold, 0},        {"-fontname", 't', name, kText},
                            {"-xyaxis", 't', kind, kShortText}};
        seen = crcodchart::readoptions(o, opts, 7);
        c = t.findchart(chart);
        // The font text is made even when the options are incomplete, so callers must ask ok()
        // before using it. Size 12, bold and not italic in Arial gives "12 bArial".
        crcodchart::fonttext(font, sizeof font, size, italic != 0, bold != 0, name);
    }
    bool ok() const { return c && (seen & 2u) && size > 0; }
};

int kw_setdefaxislabelfont(crcodchart& t, const char* o) {
    axisfont a(t, o);
    if (!a.ok()) return -1;
    const char* cmd = strieq(a.axis, "bottom")  ? "bxlabelfont"
                      : strieq(a.axis, "top")   ? "txlabelfont"
                      : strieq(a.axis, "left")  ? "lylabelfont"
                      : strieq(a.axis, "right") ? "rylabelfont"
                                                : nullptr;
    // Only the four standard axes have a command here; custom axes go through
    // kw_setcustaxislabelfont.
    if (!cmd) return -1;
    return sendf(a.c, kLine, "%s '%s'", cmd, a.font);
}

int kw_setcustaxislabelfont(crcodchart& t, const char* o) {
    axisfont a(t, o);
    // 64u is bit 6, the seventh option "-xyaxis". A custom axis needs it, and its value must be x
    // or y; other texts are refused rather than taken as y.
    if (!a.ok() || !(a.seen & 64u)) return -1;
    const char* cmd = strieq(a.kind, "x") ? "xlabelfont" : strieq(a.kind, "y") ? "ylabelfont" : nullptr;
    if (!cmd) return -1;
    return sendf(a.c, kLine, "%s %s '%s'", cmd, a.axis, a.font);
}

int kw_setbxlabelcolor(crcodchart& t, const char* o) {
    char chart[kText] = "", colour[kText] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-color", 't', colour, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    if (!c || !(seen & 2u)) return -1;
    // With false a part of -1 is not turned into the default colour but counted as a number:
    // "-1:0:0" gives -1.
    return sendf(c, kLine, "bxlabelcolor %d", crcodchart::colour(colour, false));
}

// An axis keyword with a name, an optional kind and one integer.
struct axisflag {
    char chart[kText] = "", axis[kText] = "", kind[kText] = "";
    int flag;
    cchart* c = nullptr;
    unsigned seen = 0;
    // The flag's option name and its value when absent come from the caller. Without a kind the
    // third place is kept with an empty name, so that the bits of the axis name and the flag stay
    // the same for all callers.
    axisflag(crcodchart& t, const char* o, const char* flagname, int def, bool haskind = true) : flag(def) {
        const opt opts[] = {{"-chartobj", 't', chart, kText},
                            {"-axisname", 't', axis, kText},
                            {haskind ? "-xyaxis" : "", 't', kind, kText},  // "" matches nothing
                            {flagname, 'i', &flag, 0}};
        seen = crcodchart::readoptions(o, opts, 4);
        c = t.findchart(chart);
    }
    // The flag is not checked here. Keywords that insist on it pass -1 as its default and compare
    // with that themselves; the others act on their default.
    bool ok() const { return c && (seen & 2u); }
};

int kw_gridvisible(crcodchart& t, const char* o) {
    axisflag a(t, o, "-flag", 0);
    if (!a.ok()) return -1;
    // The standard names come first, then the kind decides for a custom axis. An axis that is
    // neither, given without a kind, sends nothing and still answers 0.
    if (strieq(a.axis, "bottom"))
        sendf(a.c, kLine, "bxvgridvisible %d", a.flag);
    else if (strieq(a.axis, "top"))
        sendf(a.c, kLine, "txvgridvisible %d", a.flag);
    else if (strieq(a.axis, "left"))
        sendf(a.c, kLine, "lxvgridvisible %d", a.flag);
    else if (strieq(a.axis, "right"))
        sendf(a.c, kLine, "rxvgridvisible %d", a.flag);
    else if (strieq(a.kind, "x"))
        sendf(a.c, kLine, "xvgridvisible '%s' %d", a.axis, a.flag);
    else if (*a.kind)
        sendf(a.c, kLine, "yvgridvisible '%s' %d", a.axis, a.flag);
    return 0;
}

int kw_wallvisible(crcodchart& t, const char* o) {
    char chart[kText] = "", wall[kText] = "";
    int flag = 0;
    const opt opts[] = {
        {"-chartobj", 't', chart, kText}, {"-wall", 't', wall, kText}, {"-flag", 'i', &flag, 0}};
    const unsigned seen = crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    // "back" is the one wall handled; another name is refused. A missing flag is sent as 0.
    if (!c || !(seen & 2u) || !strieq(wall, "back")) return -1;
    return sendf(c, kLine, "bsetwall %d", flag);
}

int kw_showlabel(crcodchart& t, const char* o) {
    // The false leaves "-xyaxis" unread: which form is sent depends on the current custom-axis
    // name, not on an option.
    axisflag a(t, o, "-showlabel", -1, false);
    if (!a.ok() || a.flag == -1) return -1;
    if (strieq(crcodcaxis(), "def")) return sendf(a.c, kLine, "defshowlabel %s %d", a.axis, a.flag);
    return sendf(a.c, kLine, "custshowlabel %s %s %d", crcodcaxis(), a.axis, a.flag);
}

bool stdaxis(const char* a) noexcept {
    return strieq(a, "left") || strieq(a, "right") || strieq(a, "top") || strieq(a, "bottom");
}

int kw_showaxis(crcodchart& t, const char* o) {
    axisflag a(t, o, "-showaxis", 0);
    if (!a.ok()) return -1;
    // Unlike kw_showlabel, this goes by the axis name in the option text and not by the current
    // custom-axis name, so it does not depend on an earlier "setcurrcaxis".
    if (stdaxis(a.axis)) return sendf(a.c, kLine, "defshowaxis %s %d", a.axis, a.flag);
    if (*a.kind) return sendf(a.c, kLine, "custshowaxis %s %s %d", a.axis, a.kind, a.flag);
    return -1;
}

int kw_setaxismitick(crcodchart& t, const char* o) {
    axisflag a(t, o, "-showhide", 0);
    if (!a.ok()) return -1;
    if (strieq(a.axis, "bottom")) return sendf(a.c, kLine, "%s %d", "bxmitickhide", a.flag);
    if (strieq(a.axis, "top")) return sendf(a.c, kLine, "%s %d", "txmitickhide", a.flag);
    if (strieq(a.axis, "left")) return sendf(a.c, kLine, "%s %d", "lymitickhide", a.flag);
    if (strieq(a.axis, "right")) return sendf(a.c, kLine, "%s %d", "rymitickhide", a.flag);
    // For a custom axis the kind has to be x or y; another text falls through to -1.
    if (strieq(a.kind, "x")) return sendf(a.c, kLine, "%s %s %d", "xmitickhide", a.axis, a.flag);
    if (strieq(a.kind, "y")) return sendf(a.c, kLine, "%s %s %d", "ymitickhide", a.axis, a.flag);
    return -1;
}

int kw_setlabelangle(crcodchart& t, const char* o) {
    // The angle itself arrives in "-showlabel". As -1 stands for a missing value, an angle of -1
    // degree cannot be set; 0 can.
    axisflag a(t, o, "-showlabel", -1);
    if (!a.ok() || a.flag == -1) return -1;
    if (strieq(a.axis, "bottom")) return sendf(a.c, kLine, "bxlabelangle %d", a.flag);
    if (strieq(a.axis, "top")) return sendf(a.c, kLine, "txlabelangle %d", a.flag);
    if (strieq(a.axis, "right")) return sendf(a.c, kLine, "rylabelangle %d", a.flag);
    if (strieq(a.axis, "left")) return sendf(a.c, kLine, "lylabelangle %d", a.flag);
    if (strieq(a.kind, "x")) return sendf(a.c, kLine, "xlabelangle '%s' %d", a.axis, a.flag);
    if (*a.kind) return sendf(a.c, kLine, "ylabelangle '%s' %d", a.axis, a.flag);
    return -1;
}

// The step names of "setdincrement" and their numbers.
struct step {
    const char* name;
    long number;
};
// Several names may share a number: two, three and four months are all 21, and six months goes on
// with 22. The numbers are therefore not the places in the table and have to be written out.
constexpr step kSteps[] = {
    {"One Millisecond", 0}, {"One Second", 1},      {"Five Seconds", 2},    {"Ten Seconds", 3},
    {"Fifteen Seconds", 4}, {"Thirty Seconds", 5},  {"One Minute", 6},      {"Five Minutes", 7},
    {"Ten Minutes", 8},     {"Fifteen Minutes", 9}, {"Thirty Minutes", 10}, {"One Hour", 11},
    {"Two Hours", 12},      {"Six Hours", 13},      {"Twelve Hours", 14},   {"One Day", 15},
    {"Two Days", 16},       {"Three Days", 17},     {"One Week", 18},       {"Half Month", 19},
    {"One Month", 20},      {"Two Months", 21},     {"Three Months", 21},   {"Four Months", 21},
    {"Six Months", 22},     {"One Year", 23},
};

int kw_setdincrement(crcodchart& t, const char* o) {
    char chart[kText] = "", axis[kText] = "", kind[kText] = "", value[kText] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-axisname", 't', axis, kText},
                        {"-xyaxis", 't', kind, kText},
                        {"-value", 't', value, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 4);
    cchart* c = t.findchart(chart);
    if (!c || !(seen & 2u) || !(seen & 8u)) return -1;
    const step* s = nullptr;
    // The loop runs to the end without stopping; as the names all differ, at most one of them can
    // match.
    for (const step& k : kSteps)
        if (strieq(value, k.name)) s = &k;
    if (!s) return -1;
    const char* cmd = strieq(axis, "bottom")  ? "bxdincrement"
                      : strieq(axis, "top")   ? "txdincrement"
                      : strieq(axis, "left")  ? "lydincrement"
                      : strieq(axis, "right") ? "rydincrement"
                                              : nullptr;
    // A standard axis leaves the name's place empty, so its line has two blanks: "One Day" on the
    // bottom axis gives "bxdincrement", two blanks and 15.
    if (cmd) return sendf(c, kLine, "%s %s %ld", cmd, "", s->number);
    if (strieq(kind, "x")) return sendf(c, kLine, "%s %s %ld", "xdincrement", axis, s->number);
    if (*kind) return sendf(c, kLine, "%s %s %ld", "ydincrement", axis, s->number);
    return -1;
}

bool oneof(const char* a, const char* w1, const char* w2, const char* w3, const char* w4) {
    return strieq(a, w1) || strieq(a, w2) || strieq(a, w3) || strieq(a, w4);
}

int kw_setaxistitle(crcodchart& t, const char* o) {
    char chart[kText] = "", axis[kText] = "", kind[kText] = "", title[kText] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-axisname", 't', axis, kText},
                        {"-xyaxis", 't', kind, kText},
                        {"-title", 't', title, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 4);
    cchart* c = t.findchart(chart);
    if (!c || !(seen & 2u) || !(seen & 8u)) return -1;
    // Titles accept several spellings of each standard axis, and these are tried before the kind,
    // so a custom axis cannot be reached under one of these names.
    if (oneof(axis, "Left", "Left Axis", "LeftAxis", "ly")) return sendf(c, kLine, "lytitle '%s'", title);
    if (oneof(axis, "Right", "Right Axis", "RightAxis", "ry")) return sendf(c, kLine, "rytitle '%s'", title);
    if (oneof(axis, "Bottom", "Bottom Axis", "BottomAxis", "bx"))
        return sendf(c, kLine, "bxtitle '%s'", title);
    if (oneof(axis, "Top", "Top Axis", "TopAxis", "tx")) return sendf(c, kLine, "txtitle '%s'", title);
    if (strieq(kind, "x")) return sendf(c, kLine, "xtitle %s '%s'", axis, title);
    if (strieq(kind, "y")) return sendf(c, kLine, "ytitle %s '%s'", axis, title);
    return -1;
}

int kw_setaxisvalfmt(crcodchart& t, const char* o) {
    char chart[kText] = "", axis[kText] = "", format[kShortText] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-axisname", 't', axis, kText},
                        {"-format", 't', format, kShortText}};
    crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    const bool left = strieq(axis, "left"), right = strieq(axis, "right");
    // A missing chart or another axis is not treated as an error here: the answer is 0 and nothing
    // changes.
    if (!c || !(left || right)) return 0;
    direct(c, [&](tchart::Chart& m) {
        tchart::Axis& a = left ? m.axes().left() : m.axes().right();
        const char* f = format;
        // Without a format the decimals follow the span of the axis at this moment: 0 to 50 gets
        // none, 1 to 3.5 gets two, and 0 to 0.05 gets three. The format is not adapted when the
        // axis changes later.
        if (!*f) {
            const double range = std::fabs(a.maximum() - a.minimum());
            f = range > 9 ? "#,##0." : range >= 0.1 ? "#,##0.00" : "#,##0.000";
        }
        a.labels().setValueFormat(f);
    });
    return 0;
}

int kw_setcolorband(crcodchart& t, const char* o) {
    char chart[kText] = "", axis[kText] = "";
    // These values apply to whatever the report leaves out, so a call with only a chart and an
    // axis still makes a band from -200000 to 200000.
    int r = 0, g = 230, b = 230, from = -200000, to = 200000, behind = 0;
    // "axisname" has no dash, yet "-axisname" is read as well: the reader finds no option at the
    // dash, skips that one character and matches the name after it.
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"axisname", 't', axis, kText},
                        {"-r", 'i', &r, 0},
                        {"-g", 'i', &g, 0},
                        {"-b", 'i', &b, 0},
                        {"-startvalue", 'i', &from, 0},
                        {"-endvalue", 'i', &to, 0},
                        {"-drawbehind", 'i', &behind, 0}};
    crcodchart::readoptions(o, opts, 8);
    cchart* c = t.findchart(chart);
    if (!c || !*axis) return -1;
    int code;
    if (strieq(axis, "left")) {
        code = 0;
    } else if (strieq(axis, "right")) {
        code = 2;
    } else {
        int i = -1;
        // For a custom axis the chart looks up the record of that name and stores its vertical
        // axis in i. A failed lookup ends the keyword with the chart's own answer, before a band
        // is added.
        const int found = c->getpropxy(axis, "Y", &i);
        if (found != 0) return found;
        if (i < 0) return -1;  // a record without a vertical axis
        // Custom axes are numbered from 5 on, after the codes of the standard ones: index 2
        // becomes 7.
        code = 5 + i;
    }
    // Taking the remainder twice brings negative parts into 0 to 255 as well: -1 becomes 255 and
    // 300 becomes 44. A plain remainder would leave -1 negative and spoil the other two parts of
    // the sum.
    const COLORREF colour = static_cast<COLORREF>((r % 256 + 256) % 256 + 256 * ((g % 256 + 256) % 256) +
                                                  65536 * ((b % 256 + 256) % 256));
    return direct(c, [&](tchart::Chart& m) {
        // Each call adds a further band and leaves earlier ones in place. The answer of add is the
        // new tool's position, through which its settings are then reached.
        const int k = m.tools().add(5);
        tchart::ColorBandFacet band = m.tools().tool(k).asColorBand();
        band.setAxis(code);
        band.setStartValue(from);
        band.setEndValue(to);
        band.setTransparency(35);
        band.setColor(colour);
        band.pen().setVisible(false);
    });
}

// "setminmax" on the left or right axis: automatic ends off, then the
// per-cent lines, the minimum's first when the adjusted minimum is 0 or
// below.
int minmaxvertical(cchart* c, bool left, int p) {
    const char* pre = left ? "ly" : "ry";
    // Both automatic ends go off before the minimum is read, and these two lines have been sent
    // even when the read then fails with -1.
    sendf(c, kLine, "%sautomin %d", pre, 0);
    sendf(c, kLine, "%sautomax %d", pre, 0);
    double lo = 0;
    if (direct(c, [&](tchart::Chart& m) { lo = (left ? m.axes().left() : m.axes().right()).minYValue(); }) !=
        0)
        return -1;
    // The distance is taken from the size of the minimum, so the result moves down for either
    // sign: with 10 per cent, 50 gives 45 and the maximum goes first, while -20 gives -22 and the
    // minimum goes first.
    const double adjusted = lo - std::fabs(lo) * p / 100;
    if (adjusted <= 0) {
        sendf(c, kLine, "%sminpercent %d", pre, p);
        sendf(c, kLine, "%smaxpercent %d", pre, p);
    } else {
        sendf(c, kLine, "%smaxpercent %d", pre, p);
        sendf(c, kLine, "%sminpercent %d", pre, p);
    }
    return 0;
}

int minmaxbottom(cchart* c, int p) {
    direct(c, [&](tchart::Chart& m) {
        tchart::Axis& a = m.axes().bottom();
        if (!a.isDateTime()) return;
        const double lo = a.minXValue(), hi = a.maxXValue();
        // An axis with no extent is left alone, since a share of nothing would give two equal
        // ends. Written as a negation, the test also stops values that are not numbers.
        if (!(hi - lo > 0)) return;
        // The margin is a share of the span and goes on both sides: 100 to 200 with 10 per cent
        // gives 90 to 210. Both ends are read beforehand, so setting the maximum cannot shift the
        // minimum computed from them.
        const double d = (hi - lo) * p / 100;
        // Automatic scaling is switched off before the ends are set, so that the fixed ends are
        // set on an axis that no longer works them out itself.
        a.setAutomatic(false);
        a.setAutomaticMaximum(false);
        a.setAutomaticMinimum(false);
        a.setMaximum(hi + d);
        a.setMinimum(lo - d);
    });
    return 0;
}

int minmaxcustom(cchart* c, int p) {
    const char* caxis = crcodcaxis();
    // A custom axis the chart does not know changes nothing.
    int i = -1;
    const int found = c->getpropxy(caxis, "Y", &i);
    if (found != 0) return found;
    sendf(c, kLine, "yautomin %s %d", caxis, 0);
    sendf(c, kLine, "yautomax %s %d", caxis, 0);
    double lo = 0;
    if (direct(c, [&](tchart::Chart& m) { lo = m.axes().custom(i).minYValue(); }) != 0) return -1;
    // The minimum itself decides the order here, not the adjusted one as in minmaxvertical: a
    // minimum of 5 with 200 per cent sends the maximum first here, but the minimum first there.
    if (lo <= 0) {
        sendf(c, kLine, "yminpercent %s %d", caxis, p);
        sendf(c, kLine, "ymaxpercent %s %d", caxis, p);
    } else {
        sendf(c, kLine, "ymaxpercent %s %d", caxis, p);
        sendf(c, kLine, "yminpercent %s %d", caxis, p);
    }
    return 0;
}

int kw_setminmax(crcodchart& t, const char* o) {
    char chart[kText] = "", axis[kText] = "";
    int p = 10;
    const opt opts[] = {
        {"-chartobj", 't', chart, kText}, {"-percent", 'i', &p, 0}, {"-axisname", 't', axis, kText}};
    crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    if (!c) return -1;
    // The current custom-axis name decides which axes are meant, so the same option text acts
    // differently after "setcurrcaxis".
    if (strieq(crcodcaxis(), "def")) {
        const char* a = *axis ? axis : "Left";
        if (strieq(a, "left")) return minmaxvertical(c, true, p);
        if (strieq(a, "right")) return minmaxvertical(c, false, p);
        if (strieq(a, "bottom")) return minmaxbottom(c, p);
        // Other axis names, "top" among them, are accepted without effect.
        return 0;
    }
    // For a custom axis "-axisname" is read as its direction, with Y when absent; anything but y
    // changes nothing and answers 0.
    if (strieq(*axis ? axis : "Y", "y")) return minmaxcustom(c, p);
    return 0;
}

// ---- legend, titles and frame -----------------------------------------------

int kw_setlegend(crcodchart& t, const char* o) {
    char chart[kText] = "";
    // All three settings start at 1 and all three lines are sent every time, so leaving out an
    // option switches that part on again rather than keeping its present state.
    int show = 1, check = 1, frame = 1;
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-showlegend", 'i', &show, 0},
                        {"-shcheckbox", 'i', &check, 0},
                        {"-shframe", 'i', &frame, 0}};
    crcodchart::readoptions(o, opts, 4);
    cchart* c = t.findchart(chart);
    if (!c) return -1;
    sendf(c, kLine, "showlegend %d", show);
    sendf(c, kLine, "legendcheck %d", check);
    sendf(c, kLine, "legfrmvisible %d", frame);
    return 0;
}

int kw_setlegendpos(crcodchart& t, const char* o) {
    char chart[kText] = "", pos[kText] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-pos", 't', pos, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    // The position is sent as the report wrote it, but only after it matched one of the four
    // names.
    if (!c || !(seen & 2u) || !oneof(pos, "left", "top", "bottom", "right")) return -1;
    return sendf(c, kLine, "legendpos %s", pos);
}

int kw_setlegendstyle(crcodchart& t, const char* o) {
    char chart[kText] = "", style[kText] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-style", 't', style, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    if (!c || !(seen & 2u)) return -1;
    return sendf(c, kLine, "legendstyle %s", style);
}

int kw_setlegendfont(crcodchart& t, const char* o) {
    // font starts without a value because fonttext fills it before it is sent. The name starts
    // empty here, without the "Arial" that axisfont falls back on.
    char chart[kText] = "", name[kText] = "", font[kText];
    int size = 0, bold = 0, italic = 0;
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-fontname", 't', name, kText},
                        {"-fsize", 'i', &size, 0},
                        {"-isbold", 'i', &bold, 0},
                        {"-isitalic", 'i', &italic, 0}};
    crcodchart::readoptions(o, opts, 5);
    cchart* c = t.findchart(chart);
    if (!c || size <= 0) return -1;
    crcodchart::fonttext(font, sizeof font, size, italic != 0, bold != 0, name);
    return sendf(c, kLine, "legendfont '%s'", font);
}

int kw_setlegsymbolwidth(crcodchart& t, const char* o) {
    char chart[kText] = "";
    // Both values have defaults and neither is checked: a call without options beyond the chart
    // sends width 0 and the flag 1.
    int width = 0, inpercent = 1;
    const opt opts[] = {
        {"-chartobj", 't', chart, kText}, {"-width", 'i', &width, 0}, {"-inpercent", 'i', &inpercent, 0}};
    crcodchart::readoptions(o, opts, 3);
    cchart* c = t.findchart(chart);
    if (!c) return -1;
    return sendf(c, kLine, "legsymbolwidth %d %d", width, inpercent);
}

int kw_setlegshadowsize(crcodchart& t, const char* o) {
    char chart[kText] = "";
    int size = 0;
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-shadowsize", 'i', &size, 0}};
    crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    if (!c) return -1;
    return sendf(c, kLine, "legshadowsize %d", size);
}

int kw_atitle(crcodchart& t, const char* o) {
    char chart[kText] = "", title[kText] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-title", 't', title, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    if (!c || !(seen & 2u)) return -1;
    return sendf(c, kLine, "atitle \"%s\"", title);
}

// A yyyymmdd date written with a date picture; false when it did not fit.
bool writedate(char* dst, int size, const char* picture, int ymd) noexcept {
    int y = 0, m = 0, d = 0;
    ymdsplit(ymd, &y, &m, &d);
    // An empty picture gives an empty text, for which an answer of 0 is no failure; for any other
    // picture 0 or less means the date was not written.
    return dtfmt(dst, size, picture, y, m, d, 0, 0, 0) > 0 || !*picture;
}

int kw_chartsubtitle(crcodchart& t, const char* o) {
    char chart[kText] = "", format[kText] = "", title[kText] = "";
    int from = 0, to = 0;
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-format", 't', format, kText},
                        {"-frdate", 'i', &from, 0},
                        {"-todate", 'i', &to, 0},
                        {"-title", 't', title, kText}};
    const unsigned seen = crcodchart::readoptions(o, opts, 5);
    cchart* c = t.findchart(chart);
    if (!c) return -1;
    // A title that is not empty wins: the dates and the format are then ignored, even when they
    // were given.
    if (*title) return sendf(c, kLineLong, "btitle %s", title);
    if (!(seen & 2u)) return -1;
    // Twice the size is needed because a mark of two characters can grow to four, "%Y" into
    // "yyyy": 99 such marks and one more character make 397.
    char picture[kText * 2];
    // The marks are turned into the pictures dtfmt reads, so "%m/%Y" becomes "mm/yyyy". The list
    // is of variable length, so the null that ends it needs the cast to be passed as a pointer.
    strreplacev(picture, format, "%Y", "yyyy", "%y", "yy", "%b", "mmm", "%b", "Mmm", "%m", "mm", "%d", "dd",
                "%d", "DD", static_cast<const char*>(nullptr));
    char a[kText], b[kText];
    if (!writedate(a, sizeof a, picture, from)) return -1;
    // Without an end date the subtitle shows the start date alone, and "-todate" is not formatted
    // at all.
    if (to <= 0) return sendf(c, kLineLong, "btitle '(%s)'", a);
    if (!writedate(b, sizeof b, picture, to)) return -1;
    return sendf(c, kLineLong, "btitle '(%s - %s)'", a, b);
}

int kw_setmargin(crcodchart& t, const char* o) {
    char chart[kText] = "", axis[kText] = "def";
    int l = 3, tp = 3, r = 0, b = 0;
    const opt opts[] = {{"-chartobj", 't', chart, kText},
                        {"-axisname", 't', axis, kText},
                        {"-left", 'i', &l, 0},
                        {"-top", 'i', &tp, 0},
                        {"-right", 'i', &r, 0},
                        {"-bottom", 'i', &b, 0}};
    crcodchart::readoptions(o, opts, 6);
    cchart* c = t.findchart(chart);
    if (!c || !*axis) return -1;
    // For any axis name but "def" the left and top margins are fixed and replace what the report
    // gave, while right and bottom are kept: "-left" 20 and "-right" 5 then give "ltrbmargin 10 3
    // 5 0".
    if (std::strcmp(axis, "def") != 0) {
        l = 10;
        tp = 3;
    }
    return sendf(c, kLine, "ltrbmargin %d %d %d %d", l, tp, r, b);
}

int kw_setchterr(crcodchart& t, const char* o) {
    char chart[kText] = "", msg[kLongText] = "";
    const opt opts[] = {{"-chartobj", 't', chart, kText}, {"-errmsg", 't', msg, kLongText}};
    crcodchart::readoptions(o, opts, 2);
    cchart* c = t.findchart(chart);
    if (!c) return -1;
    // Place and flags are fixed; only the message varies. The other words take 27 of the 1999
    // characters, so a message of more than 1972 is not shown and the keyword answers -1.
    return sendf(c, kLineLong, "addannotation4 %d %d %s %d %d", 400, 300, msg, 0, 1);
}

// One row of the table keyword() searches. A new chart keyword needs its handler and a row here;
// without the row the word is not recognised as a chart keyword.
struct keyword {
    const char* word;
    crcodchart::handler run;
};

// The chart keywords, by word: series and data (points first: reports send
// them by the hundred thousand), axes, legend and titles.
constexpr keyword kKeywords[] = {
    {"addxy", kw_addxy},
    {"addseries", kw_addseries},
    {"addcustom", kw_addcustom},
    {"addfuncsma", kw_addfuncsma},
    {"addfunc", kw_addfunc},
    {"setmultibar", kw_setmultibar},
    {"setstackgroup", kw_setstackgroup},
    {"setsrscolor", kw_setsrscolor},
    {"legend", kw_legend},
    {"setsermarks", kw_setsermarks},
    {"setbserwidth", kw_setbserwidth},
    {"setlserwidth", kw_setlserwidth},
    {"setcustom", kw_setcustom},
    {"setmarkstyle", kw_setmarkstyle},
    {"setpieradius", kw_setpieradius},
    {"setaxisvalfmt", kw_setaxisvalfmt},
    {"setcolorband", kw_setcolorband},
    {"setminmax", kw_setminmax},
    {"setaxisprop", kw_setaxisprop},
    {"setserborder", kw_setserborder},
    {"setcurrcaxis", kw_setcurrcaxis},
    {"setdatetime", kw_setdatetime},
    {"setdtformat", kw_setdtformat},
    {"setaxislabelfmt", kw_setaxislabelfmt},
    {"setlabelstyle", kw_setlabelstyle},
    {"setlaxissize", kw_setlaxissize},
    {"setdefaxislabelfont", kw_setdefaxislabelfont},
    {"setcustaxislabelfont", kw_setcustaxislabelfont},
    {"setbxlabelcolor", kw_setbxlabelcolor},
    {"gridvisible", kw_gridvisible},
    {"wallvisible", kw_wallvisible},
    {"showlabel", kw_showlabel},
    {"showaxis", kw_showaxis},
    {"setaxismitick", kw_setaxismitick},
    {"setlabelangle", kw_setlabelangle},
    {"setdincrement", kw_setdincrement},
    {"setaxistitle", kw_setaxistitle},
    {"setlegend", kw_setlegend},
    {"setlegendpos", kw_setlegendpos},
    {"setlegendstyle", kw_setlegendstyle},
    {"setlegendfont", kw_setlegendfont},
    {"setlegsymbolwidth", kw_setlegsymbolwidth},
    {"setlegshadowsize", kw_setlegshadowsize},
    {"atitle", kw_atitle},
    {"chartsubtitle", kw_chartsubtitle},
    {"setmargin", kw_setmargin},
    {"setchterr", kw_setchterr},
};

}  // namespace

// Finds the handler for a word by going through the table from the top, so the order of the rows
// affects only the speed, as no word occurs twice. The match is exact, case included.
crcod::crcodchart::handler crcod::crcodchart::keyword(const char* word) noexcept {
    if (!word) return nullptr;
    // Comparing the first characters spares the call of strcmp for most rows. An empty word
    // matches none, since no row begins with a terminator.
    for (const auto& k : kKeywords)
        if (word[0] == k.word[0] && std::strcmp(word, k.word) == 0) return k.run;
    return nullptr;
}
