#pragma once
// crcscht (report chart, stock chart): the stock price chart. Draws the
// prices, volumes, flags and events of up to 20 companies or stock indices
// from a sheet pair (".f" and ".v" in the working folder), then their
// technical studies, on the chart control it was made over. It draws only
// by chart command lines sent through the report-code chart route
// (crcod::crcodchart::send, sendint) and reads numbers back with
// cchartbase::parsecmd; the date axes get two direct settings.
//
// Ownership: the control stays the caller's. The object opens the index
// "bkstk1" of the stock master and "indbkey" of the index master when each
// is loaded and closes them in its destructor. The sheet is opened and
// closed inside each operation that reads it; nothing keeps it open.
//
// Failure: 0 or -1 as each operation says. The sheet comes from the
// server: rows, columns and block ranges outside it, or codes that are no
// numbers, are missing data and never read outside the store; values that
// are not finite become gaps. Three counters (records filled, studies
// filled, the next series index) are shared by all stock charts and reset
// by every constructor: one chart is filled at a time.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "values/kv.h"

namespace rcstudy {
struct line;
}

class cwrcs;
class CTCHTChart;
namespace rcsheet {
class pair;
}

class crcscht : public cchart {
public:
    static constexpr int kAxes = 6;
    static constexpr int kSeries = 5;        // data series and study records
    static constexpr int kText = 200;        // bytes of a record text
    static constexpr int kPlotType = 20;     // bytes of a plot type used
    static constexpr int kRegistry = 200;    // series registry entries
    static constexpr int kIndicator = 2000;  // bytes of a registry indicator
    static constexpr int kCodes = 20;
    static constexpr int kRanges = 10;
    static constexpr int kRangeSize = 20;
    static constexpr int kPath = 1024;
    static constexpr int kOptions = 2000;    // bytes of an option text read
    static constexpr int kExpansion = 4000;  // bytes of an expanded expression
    static constexpr int kPoints = 5000;     // points read back from a series

    // Position kinds ("Full Left" ... "Split Right 25") and plot types.
    enum { kFullLeft, kFullRight, kSplitLeft75, kSplitLeft25, kSplitRight75, kSplitRight25 };
    enum { kLine = 0, kBar = 1, kCandle = 11, kVolume = 14, kHighLow = 32 };

    struct axisentry {
        int kind = -1;  // -1 free
        char name[kText] = {};
    };
    struct dataseries {
        char indicator[kText] = {};
        char pltype[kText] = {};
        char plpos[kText] = {};
        char title[kText] = {};
    };
    // A study record: name, source data series (from 1), plot type,
    // position, legend title, three parameters with their texts, and the
    // number of parameters the study takes.
    struct study {
        char name[kText] = {};
        int source = 0;
        char pltype[kText] = {};
        char plpos[kText] = {};
        char title[kText] = {};
        char ptext[3][kText] = {};
        ckv::kv_t param[3];
        int nparams = 0;
    };
    struct regentry {
        int code = 0;
        char indicator[kIndicator] = {};
        int series = -1;
    };
    struct company {
        char head[kText] = {};
        int colour = 0;
        int series = -1;
    };

    // Over the control; options, when given and not empty, go to setopts.
    explicit crcscht(CTCHTChart* control, const char* options = nullptr);
    ~crcscht() override;

    // ---- filling --------------------------------------------------------
    // Reads "-rcspath" (two plain file names joined by "|"), "-cocode"
    // (codes split at the value's first character, at most 20), "-shexdt",
    // "-islive", "-level1" from the first 1999 characters, then the block
    // ranges of the sheet. -1 for a "-rcspath" of other than two plain
    // names, a "-cocode" without words, both sheet files missing, a failed
    // load, or a block count outside 1 to 9.
    int setopts(const char* text);
    // The next data series record from "-dataindicator", "-datapltype",
    // "-dataplpos", "-datapltitle" (texts cut to 199 characters). -1 when
    // five are filled.
    int adddataseries(const char* line);
    // The next study record (rcscht_study.cpp): "-funcindi", "-funcsrcdata",
    // "-funcpltype", "-funcplpos", "-funcpltitle", "-fparam1" to "-fparam3"
    // ("I~20", "F~0.015", "S~text"; another form leaves the parameter) and
    // "-funcmaxp". -1 when five are filled.
    int addfuncseries(const char* line);
    int settitle(const char* text);
    // At most 5; below 0 is 0.
    int setmaxidata(int n);
    int setmaxifunc(int n);

    // ---- expansion and drawing -------------------------------------------
    // Expands an indicator expression by the maker's definitions ("sinc"
    // for an index, else "stknse" under NSE, "stkbse" otherwise), the local
    // file brought up to date from the server first. 0 with dest filled
    // (cut to size); -1 with the message box "Unable to Expand Expression."
    // and dest untouched. The expander (large tables) reads a file once:
    // while the file holds the same bytes, an expression expanded before is
    // answered as it was (kept per thread); the step that brings the file
    // up to date runs, and a failure shows its message, every time. Inside
    // draw a set's file is read once, at its first expansion: the answers
    // kept for those bytes stand for the rest of the draw (an expression
    // without one is expanded from the file as it is then).
    int expandexpr(char* dest, int size, const char* expr, int isindex);
    // Draws every company's data series, flags and events, then the
    // studies, then finishes the axes. 0, or -1 (nothing drawn) when the
    // sheet cannot be loaded or has no data rows.
    int draw();

    // ---- getters ---------------------------------------------------------
    // Codes before the first -1 (at most 20).
    int codecount() const noexcept;
    int code(int i) const noexcept { return i >= 0 && i < kCodes ? codes_[i] : -1; }
    // The position kind of data series i (study i when isstudy), -1 when i
    // is not below maxidata (maxifunc).
    int poskind(int i, int isstudy = 0) const noexcept;
    // Position kind of a position text ("Full Left" for any other text).
    static int posofname(const char* text) noexcept;
    // Plot type number of a plot type text (0 for any other text).
    static int pltypenum(const char* text) noexcept;
    // Copies the texts of data series i (nothing when i is not below
    // maxidata); 0 or -1.
    int getpltype(int i, char* dst, int size) const noexcept;
    int getindicator(int i, char* dst, int size) const noexcept;
    int gettitle(int i, char* dst, int size) const noexcept;
    const study* getstudy(int i) const noexcept { return i >= 0 && i < kSeries ? &studies_[i] : nullptr; }
    const dataseries* getdata(int i) const noexcept { return i >= 0 && i < kSeries ? &data_[i] : nullptr; }
    int maxidata() const noexcept { return maxidata_; }
    int maxifunc() const noexcept { return maxifunc_; }
    const char* title() const noexcept { return title_; }
    int shexdt() const noexcept { return shexdt_; }
    int islive() const noexcept { return islive_; }
    int level1() const noexcept { return level1_; }
    int rangecount() const noexcept { return nranges_; }
    const char* range(int i) const noexcept { return i >= 0 && i < nranges_ ? ranges_[i] : nullptr; }
    const char* fpath() const noexcept { return fpath_; }
    const char* vpath() const noexcept { return vpath_; }
    const axisentry& axis(int i) const noexcept { return axes_[i < 0 || i >= kAxes ? 0 : i]; }
    int registrycount() const noexcept { return nregistry_; }
    const regentry* registry(int i) const noexcept {
        return i >= 0 && i < nregistry_ ? &registry_[i] : nullptr;
    }
    const company* companyentry(int i) const noexcept {
        return i >= 0 && i < kCodes ? &companies_[i] : nullptr;
    }
    // Records a chart series in the registry: 0, or -1 with the message
    // "Out of memory. Please reduce indicators selection." when it is full.
    int registerseries(int code, const char* indicator, int series);

    // The shared counters.
    static int datafilled() noexcept { return ndata_; }
    static int studiesfilled() noexcept { return nfunc_; }
    static int nextseries() noexcept { return next_; }

    // The step that brings a definitions file up to date (folder, server
    // name "dozivuv~<set>.exp"); null restores the server link's. Tests
    // answer it themselves.
    using md5step = int (*)(const char* folder, const char* spec);
    static void setmd5step(md5step step) noexcept;

    // ---- the sheet, as the drawing reads it (public for the studies) -----
    struct rows {
        int first = -1, last = -1;
        int isindex = 0;
    };
    // The rows of company i (block i): 0, or -1 when none are found.
    int companyrows(cwrcs& w, int i, rows* out);
    // The event block of company i: 0 or -1.
    int eventrows(cwrcs& w, int i, rows* out);
    // The data columns of the first four names of the indicator for company
    // i (-1 where not found): 1 for an index, 0 for a company, -1 on failure.
    int indicatorcols(cwrcs& w, int i, const char* indicator, int isindex, int cols[4]);
    // The operands of an expanded indicator, as mxkits::splitcond answers
    // them; a text that is one plain name (what most indicators expand to)
    // is told without the splitter and its tables.
    static int operands(int* count, char* out, int size, const char* text) noexcept;

protected:
    // One chart line through the route, printf-formatted in the C locale.
    int sendf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int sendintf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // A query of a real ("getminly") through parsecmd: its value, 0 when the
    // line is no such query.
    double queryf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int seriescount();
    // The hot lines: "xyadd s mark date v" with the real as "%f" and, when
    // withd, the letter d (crcodchart::sendxyadd); and the point query
    // "word s k" (a query of a real), built without printf and answered as
    // queryf does.
    int sendpoint(int s, char mark, int date, double v, bool withd = true);
    double querypoint(const char* word, int s, int k);
    // querypoint of "getsrs_y_val" (y) or "getsrs_x_val" (not y), without
    // comparing the word per point.
    double querysrsval(bool y, int s, int k);
    // A run of point lines of one series: each sendpoint's line (with the
    // letter d) or, for a gap, "xyadd s ~ date 0".
    struct runpoint {
        int date;
        double v;
        char mark;
        bool gap;
    };
    // Sends the lines of the run in order, as sendpoint and sendf send
    // them. While no one hears the route (no tap, the chart sink lxlnull),
    // the points whose lines sendpoint would hand over as values go to the
    // chart in runs (cchartbase::runxyadds), without their lines.
    void sendpoints(int s, const runpoint* pts, int n);
    // Points 0 to n-1 of series s as querysrsval answers them, the y and
    // then the x value of each point in turn (0 where a query fails); while
    // the chart sink is lxlnull, as one run (cchartbase::runsrsvals).
    void querysrsvals(int s, int n, double* ys, double* xs);

    // Drawing steps (rcscht_draw.cpp).
    void buildaxes();
    const char* axisname(int kind) const noexcept;
    // Adds a series for the kind and plot type: the new index, or -1.
    int newseries(int kind, const char* pltype);
    // Date x axis of series s.
    void dateaxis(int s);
    // The minimum of the axis of kind.
    double axismin(int kind);
    int drawcompany(cwrcs& w, int i);
    // The number cells of a company's rows that its series read, read in
    // one pass over the rows (rcscht_draw.cpp).
    struct block;
    void readblock(cwrcs& w, int i, const rows& r, block* b);
    int drawpoints(cwrcs& w, int s, int kind, int type, const rows& r, const int cols[4], const block& b);
    void legendtext(char* dst, int size, const char* head, const char* title, int isindex) const;
    // The reference axis of flags and events: its table index or -1.
    int refaxis() const noexcept;
    void refrange(int ref, double* lo, double* hi);
    const char* refname(int ref) const noexcept;
    int drawflags(cwrcs& w, int i);
    int drawevents(cwrcs& w, int i);
    void finishaxes();
    // The full left (right) axis shortened to the upper part when the lower
    // split axis of its side is in use.
    void sharefullaxes();

    // Studies (rcscht_study*.cpp).
    void drawstudies(cwrcs& w);
    void drawstudy(cwrcs& w, int i, int j);
    int clientstudy(cwrcs& w, int i, int j, int t, int src);
    // The steps of clientstudy. A study's input, earliest first.
    struct studypoints {
        std::vector<int> dates;
        std::vector<double> values;
    };
    // Series s read back (at most kPoints points) onto out: 0, or -1 for
    // no such series.
    int readseries(int s, studypoints* out);
    // The rows of company i for an indicator, from the last row back to
    // the block's second: the dates, and the values of the indicator's
    // first three names (NaN where one is missing).
    void readstudysheet(cwrcs& w, int i, const char* indicator, std::vector<int>* dates,
                        std::vector<double> (&v)[3]);
    // Sends a line's points (from its first date on) to series s: gaps as
    // "~" with 0, a piece at a time.
    void sendline(int s, const rcstudy::line& l, const std::vector<int>& dates);
    // A further line series beside study j's: its index.
    int furtherseries(int j);

    // The block ranges of the sheet (rcscht_sheet.cpp): 0, or -1 for a
    // count outside 1 to 9.
    int readranges(cwrcs& w);

private:
    // The code row (FR-7) and name row (FR-2) of a sheet as indicatorcols
    // reads them, kept while draw runs (every series asks for them): for
    // each column from FC on, its code and name where those read.
    struct headrows {
        const cwrcs* sheet = nullptr;
        int fr = 0, fc = 0, ncols = 0;
        std::vector<bool> hascode, hasname;
        std::vector<int> code;
        std::vector<std::string> name;
    };
    void readheadrows(cwrcs& w);
    // The code of column c (indicatorcols' reading): 0 with *out, or -1.
    int columncode(cwrcs& w, int c, int* out);
    std::unique_ptr<headrows> head_;
    // The definitions files as draw read them, a set at its first
    // expansion: the path, the bytes and whether they were read whole.
    struct defsfile {
        std::string path;
        std::string bytes;
        bool whole = false;
    };
    std::vector<defsfile> drawdefs_;
    bool drawing_ = false;

    axisentry axes_[kAxes];
    dataseries data_[kSeries];
    study studies_[kSeries];
    int maxidata_ = 0;
    int maxifunc_ = 0;
    char title_[kText] = {};
    // The entries registered (at most kRegistry, each made as it is
    // registered: a chart registers a few), kept in place.
    std::deque<regentry> registry_;
    int nregistry_ = 0;
    int codes_[kCodes];
    int shexdt_ = 0;
    int islive_ = 0;
    int level1_ = 0;
    int bkstk1_ = -1;
    int indbkey_ = -1;
    char ranges_[kRanges][kRangeSize] = {};
    int nranges_ = 0;
    company companies_[kCodes];
    char fpath_[kPath] = {};
    char vpath_[kPath] = {};
    // The sheet pair setopts found the ranges in, its fixed part held, for
    // the draw that follows while its files stay as they were.
    std::unique_ptr<rcsheet::pair> kept_;

    static int ndata_;
    static int nfunc_;
    static int next_;
};
