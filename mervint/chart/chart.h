#pragma once
// cchart (chart): the chart object, the interpreter of chartbase.h carrying
// its commands out on one chart window (CTCHTChart, platform/chart). It
// keeps a table of custom-axis records, the names under which custom axes
// were made with their axis indexes, and the control `ctrl` it works on.
//
// Ownership: over an existing control (or none) the object owns nothing;
// its holder may point `ctrl` at another control between lines. The
// creating constructor owns the window it made: the destructor destroys it
// and frees its wrapper, whatever `ctrl` points at by then; a creation that
// fails frees the wrapper at once and leaves `ctrl` null.
//
// Failure: every command answers -1 (-1.0) and touches nothing while `ctrl`
// is null; otherwise 0 done, -1 refused (a series index out of range,
// negative ones included, an unknown word, a name no record holds). A
// ChartError of the model ends the command; the interpreter's entry points
// catch it, settings made before it stay. No reference into the model is
// kept between commands (loading a chart value replaces the model).
#include <cstddef>

#include "chart/chart_axes.h"
#include "chart/chartbase.h"
#include "win32/types.h"

class CTCHTChart;
class CWnd;
namespace tchart {
class Axis;
class Chart;
class Font;
}  // namespace tchart

class cchart : public cchartbase {
public:
    static constexpr int kRecords = 20;      // custom-axis record slots
    static constexpr int kRecordSize = 200;  // bytes of a slot
    static constexpr int kFontSize = 200;    // bytes of a face name buffer
    // The point colour "not given" (the series' colour).
    static constexpr std::int32_t kDefaultPointColour = 0x20000000;

    // Over an existing control, or null (the shared object); owns nothing.
    explicit cchart(CTCHTChart* control) noexcept;
    // Creates a "TChart" window with the text (cut to 199 characters; null
    // gives "") as child id of parent at rect; ctrl null when that fails.
    cchart(DWORD style, RECT rect, CWnd* parent, UINT id, const char* text);
    ~cchart() override;

    // The control the commands work on; the holder may change it.
    CTCHTChart* ctrl = nullptr;

    // ---- custom-axis records --------------------------------------------
    // Writes "name|x|y" into the next slot (a count of -1 becomes 0 first):
    // 0, or -1 with nothing written when all slots are used or the record
    // would not fit into 199 characters.
    int addrecord(const char* name, long x, long y) noexcept;
    // The number of records written, -1 while none since construction or
    // "clear"; slot i's text ("" when empty or out of range).
    int recordcount() const noexcept { return naxisrec_; }
    const char* record(int i) const noexcept;
    // Empties the table (count -1).
    void clearrecords() noexcept;
    // The "X" or "Y" number (direction word in either case) of the first
    // record named name (ignoring case, first 199 characters) into *out: 0.
    // -1 with *out untouched for a name no record holds, another direction
    // word, a null out or an empty table. A stored -1 answers 0 with -1.
    int getpropxy(const char* name, const char* direction, int* out) const noexcept;

    // ---- shared readers ---------------------------------------------------
    // A font description "SSibFace...": size from atoi of the first two
    // characters, italic for a third "i"/"I", bold for a fourth "b"/"B",
    // the face from the fifth on (at most 199 characters). size may be
    // null. Answers 0 ("" gives 0, no flags, "").
    static int parsefont(const char* desc, int* italic, int* bold, int* size,
                         char (&face)[kFontSize]) noexcept;
    // A font description set on a font: italic, bold, face and size, in
    // that order.
    static void setfont(tchart::Font& font, const char* desc);
    // The type number of a series type word ("Line" 0 ... "HorizLine" 37,
    // ignoring case), or -1.
    static int seriestype(const char* word) noexcept;
    // The study type of a study name (ignoring case): the moving averages
    // 8 and 18, RSI 12, MACD 21, Bollinger 23, trend lines 13; -1 for the
    // names not offered and any other text.
    static int studykind(const char* name) noexcept;
    // A date argument (integer part yyyymmdd) as an OLE day number into
    // *out: 0; 0 gives 0. -1 (out untouched) for a value naming no day.
    static int oledate(double v, double* out) noexcept;
    // oledate over a run of dates: the month of the last day counted is
    // kept, and the other days of that month are counted from its first.
    // The same answers as oledate.
    class daymemo {
    public:
        int get(double v, double* out) noexcept {
            // A day of the month kept: its place in the month.
            if (v >= 1.0 && v < 2147483648.0) {
                const int ymd = static_cast<int>(v);
                if (ymd / 100 == month_) {
                    const unsigned d = static_cast<unsigned>(ymd - month_ * 100);
                    if (d - 1 >= len_) return -1;
                    if (out) *out = first_ + static_cast<int>(d) - 1;
                    return 0;
                }
            }
            return count(v, out);
        }

    private:
        // oledate, the month kept when the day is one.
        int count(double v, double* out) noexcept;
        int month_ = -1;    // yyyymm of the month kept; -1 none
        int first_ = 0;     // the OLE day of its first day
        unsigned len_ = 0;  // its days
    };

    // ---- chart-wide settings and series data ------------------------------
    int clear() override;
    int size(std::int32_t w, std::int32_t h) override;
    int chtzoom(std::int32_t isanimated, std::int32_t ani_steps, const char* mbutton) override;
    int chtint_repaint() override;
    int printchart(std::int32_t stpt, std::int32_t endpt) override;
    int shprintpreview() override;
    int bgcolor(std::int32_t color) override;
    int bgimage(const char* filepath) override;
    int bggradient(const char* direction, std::int32_t color1, std::int32_t color2) override;
    int seriesimage(std::int32_t js, const char* imgfilepath) override;
    int sertype(const char* curaxis, const char* stype) override;
    int add_series(const char* stype, const char* xaxis, const char* yaxis) override;
    int xyadd(std::int32_t js, const char* snull, double sx, double sy, const char* label,
              std::int32_t color) override;
    int yadd(std::int32_t js, const char* snull, double sy, const char* label, std::int32_t color) override;
    int addcandle(std::int32_t js, double sxdate, double openvalue, double highvalue, double lowvalue,
                  double closevalue) override;
    int addhighlow(std::int32_t js, double sxdate, double shigh, double slow, const char* sxlabel,
                   std::int32_t scolor) override;

    // ---- legend -----------------------------------------------------------
    int legend(std::int32_t js, const char* legend) override;
    int legendpos(const char* pos) override;
    int showlegend(std::int32_t show) override;
    int legendcheck(std::int32_t check) override;
    int legfontsrscolor(std::int32_t issrscolor) override;
    int legsyblw(std::int32_t w) override;
    int legendstyle(const char* style) override;
    int legbgvisible(std::int32_t isvisible) override;
    int legbgcolor(std::int32_t r, std::int32_t g, std::int32_t b) override;
    int legshadowsize(std::int32_t size) override;
    int legfrmvisible(std::int32_t isvisible) override;
    int legfrmstyle(const char* style) override;
    int legendfont(const char* font) override;
    int legsymbolwidth(std::int32_t width, std::int32_t inpercent) override;

    // ---- series appearance and studies ------------------------------------
    int ptsperpage(std::int32_t npts) override;
    int seriescolor(std::int32_t js, std::int32_t color) override;
    int removeseries(std::int32_t js) override;
    int seriesmarks(std::int32_t js, const char* style) override;
    int barsrsborderw_color(std::int32_t js, std::int32_t wsize, std::int32_t r, std::int32_t g,
                            std::int32_t b) override;
    int addfunc4(std::int32_t fseries, std::int32_t dseries, std::int32_t period,
                 const char* funcname) override;
    int addfunc5(std::int32_t fseries, std::int32_t dseries, std::int32_t period, std::int32_t exinf,
                 const char* funcname) override;

    // ---- custom axes and property lists -----------------------------------
    // "createcustaxis" refuses (-1, no axis made) a name holding "|" or one
    // whose record would not fit, and a table already holding 20 records.
    int createcustaxis(const char* axisname, std::int32_t xpos, std::int32_t xstpos, std::int32_t xendpos,
                       std::int32_t ypos, std::int32_t ystpos, std::int32_t yendpos) override;
    int defshowlabel(const char* axis, std::int32_t showlabel) override;
    int custshowlabel(const char* axis, const char* xyaxis, std::int32_t showlabel) override;
    int defshowaxis(const char* axis, std::int32_t showaxis) override;
    int custshowaxis(const char* axis, const char* xyaxis, std::int32_t showaxis) override;
    int setserprop(const char* guide) override;
    int setaxisprop(const char* guide) override;

    // ---- axis scales, lines and ticks, titles, ranges and labels ----------
    // Generated from the tables of chart_axes.h. A scale word other than
    // "date", "value" and "text", a negative series index, and "minmul" or
    // "maxmul" with n = 0 are refused with -1, nothing changed.
    MX_CHART_SCALES(MXC_SCALE_DECL)
    MX_CHART_AXIS_OPS(MXC_AXIS_DECL_OP)

    // ---- panel margins, size, titles and footers (chart_frame.cpp) -----
    // Each margin and size is its own setting, in the order the keyword
    // names ("ltrbmargin" sets bottom, left, right, top). The title text
    // commands set line 0 of a block with lines, else add it; the "c"
    // forms name no block and change nothing. All answer 0.
    int ltwhmargin(std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h) override;
    int ltrbmargin(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) override;
    int ltmargin(std::int32_t l, std::int32_t t) override;
    int rbmargin(std::int32_t r, std::int32_t b) override;
    int whmargin(std::int32_t w, std::int32_t h) override;
    int atitle(const char* title) override;
    int btitle(const char* title) override;
    int ctitle(const char* title) override;
    int atitlecolor(std::int32_t color) override;
    int btitlecolor(std::int32_t color) override;
    int ctitlecolor(std::int32_t color) override;
    int atitlefont(const char* font) override;
    int btitlefont(const char* font) override;
    int ctitlefont(const char* font) override;
    int ctitlehalign(std::int32_t align) override;
    int ctitlevalign(std::int32_t align) override;
    int afooter(const char* title) override;
    int bfooter(const char* title) override;
    int cfooter(const char* title) override;
    int afooterfont(const char* font) override;
    int bfooterfont(const char* font) override;
    int cfooterfont(const char* font) override;
    int afootercolor(std::int32_t color) override;
    int bfootercolor(std::int32_t color) override;
    int cfootercolor(std::int32_t color) override;
    int afooterhalign(std::int32_t align) override;
    int bfooterhalign(std::int32_t align) override;
    int cfooterhalign(std::int32_t align) override;
    int cfootervalign(std::int32_t align) override;
    int chart3Dview(std::int32_t show) override;

    // ---- drawing tools and annotations (chart_tools.cpp) ------------------
    // "dragmarktool" checks the series before adding its tool (-1, no
    // tool, for one the chart lacks); "drawlinetool" keeps the tool's
    // series for any negative index; "resetmarkpos" refuses an index
    // outside the series (-1).
    int dragmarktool(std::int32_t js, std::int32_t ptstyle, std::int32_t mstyle,
                     std::int32_t smcolor) override;
    int drawlinetool(const char* mbutton, std::int32_t js, std::int32_t linecolor) override;
    int addannotation4(std::int32_t leftpt, std::int32_t toppt, const char* text, std::int32_t txtcolor,
                       std::int32_t istrnp) override;
    int addannotation3(const char* text, std::int32_t txtcolor, const char* pos) override;
    int delseldrawline() override;
    int delalldrawlines() override;
    int resetmarkpos(std::int32_t js) override;

    // ---- queries and remaining settings (chart_query.cpp) -----------------
    // The settings answer 0 (a name no record holds, a record number of
    // -1, an unknown word, a part the series' kind does not draw: nothing
    // changed); a series or value index the model lacks raises ChartError.
    // "getminy"/"getmaxy" answer 0.0 for a name without a vertical axis.
    int getseriescount() override;
    int getseriescolor(std::int32_t js) override;
    int getsrs_y_valcount(std::int32_t js) override;
    int getsrs_x_valcount(std::int32_t js) override;
    int bsetwall(std::int32_t value) override;
    int lbsetwidth(std::int32_t js, std::int32_t value) override;
    int setpieradius(std::int32_t js, std::int32_t xvalue, std::int32_t yvalue) override;
    int xvgridvisible(const char* curaxis, std::int32_t value) override;
    int yvgridvisible(const char* curaxis, std::int32_t value) override;
    int bxvgridvisible(std::int32_t value) override;
    int txvgridvisible(std::int32_t value) override;
    int lxvgridvisible(std::int32_t value) override;
    int rxvgridvisible(std::int32_t value) override;
    int xdincrement(const char* curaxis, double value) override;
    int bxdincrement(double value) override;
    int txdincrement(double value) override;
    int ydincrement(const char* curaxis, double value) override;
    int lydincrement(double value) override;
    int rydincrement(double value) override;
    int setmultibar(const char* guide, std::int32_t js) override;
    int setstackgroup(std::int32_t value, std::int32_t js) override;
    int setserborder(const char* guide) override;
    double getminly() override;
    double getminry() override;
    double getminy(const char* curaxis) override;
    double getmaxly() override;
    double getmaxry() override;
    double getmaxy(const char* curaxis) override;
    double getsrs_y_val(std::int32_t js, std::int32_t yix) override;
    double getsrs_x_val(std::int32_t js, std::int32_t xix) override;

protected:
    // The model of the control, or null without one: every implementation
    // starts with it and answers -1 (-1.0) on null.
    tchart::Chart* model() const noexcept;
    // 0 <= js < the number of series.
    static bool hasseries(const tchart::Chart& c, std::int32_t js) noexcept;
    // The runs of points and point queries on the model itself: a run's
    // series looked up once, its dates through one daymemo; a query run
    // of a plain series (no study) within its points copied at once.
    int xyaddrun(std::int32_t js, const chartpoint* pts, int n, int* at) override;
    void srsvalrun(std::int32_t js, int first, int end, double* ys, double* xs, int* at) override;
    // A colour from the low 8 bits of red, green and blue.
    static std::int32_t rgb8(std::int32_t r, std::int32_t g, std::int32_t b) noexcept;
    // Adds a series of type number kind (a bar's marks hidden, a pie's
    // radius automatic); the new index, or -1.
    static int addseries(tchart::Chart& c, int kind);
    // Studies shared by "addfunc4" and "addfunc5" (exinf used by the latter
    // only when withexinf).
    int addfunc(std::int32_t fseries, std::int32_t dseries, std::int32_t period, bool withexinf,
                std::int32_t exinf, const char* funcname);
    // The axis a prefixed command addresses (chart_axes.h): a default axis,
    // or for a name form the custom axis of the record's number for the
    // prefix's direction. Null, nothing touched, without a control, for a
    // name no record holds and for a record number of -1; a number naming
    // no custom axis of this control raises ChartError.
    tchart::Axis* axisof(const chartaxis& which, const char* name);
    // The scale commands (chart_scale.cpp): the axes (second may be null),
    // looked up by name for a name form, the value lists made dates under
    // "date" (1 x, 2 y, 3 both) and the marks' style then.
    int scaletype(const chartaxis& first, const chartaxis* second, const char* name, std::int32_t js,
                  const char* type, int lists, int marks);

private:
    // The grid, increment and extreme commands' shared steps (chart_query.cpp).
    int gridvisible(const chartaxis& which, const char* name, std::int32_t value);
    int increment(const chartaxis& which, const char* name, double value);
    double vertical(const chartaxis& which, const char* name, bool highest);
    char axisrec_[kRecords][kRecordSize] = {};
    int naxisrec_ = -1;
    CTCHTChart* owned_ = nullptr;  // the window the creating constructor made
};

// The application's shared chart object over no control, made at the first
// call and kept for the run; the technical chart windows point its ctrl at
// their control and run "clear" first.
cchart& sharedchart() noexcept;
