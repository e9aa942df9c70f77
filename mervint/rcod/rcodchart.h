#pragma once
// crcod::crcodchart (report code chart target): the command target that
// draws charts from report code. It keeps a table of ten named charts
// (chart objects of the chart command language, each on its own chart
// window) and turns chart keywords into command lines sent to them through
// one route (crcodchart::send), plus a few direct calls on the control.
//
// Ownership: charts made by addchart are the target's and are destroyed by
// deletechart and reset (with their windows); the chart given to
// setdefchart stays the caller's: those calls only empty its entry. The
// destructor destroys the charts the target made, without clearing them.
//
// Failure: -1, nothing sent, for a missing chart, an empty text or a table
// that is full. Nothing throws and nothing is logged.
//
// The current custom-axis name ("def" at start, up to 59 characters) is one
// value for the whole process, shared by every chart target.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "rcod/rcodbase.h"
#include "win32/types.h"

class cchart;
class CWnd;

class crcod::crcodchart : public crcod::crcodbase {
public:
    static constexpr int kCharts = 10;
    static constexpr int kNameSize = 200;      // bytes of an entry name
    static constexpr int kChartObjWidth = 19;  // characters of a "-chartobj" value
    static constexpr int kDefaultColour = 0x20000000;

    crcodchart() noexcept;
    ~crcodchart() override;

    // Entry 0 gets "TheChart" and chart (not counted, not owned).
    void setdefchart(cchart* chart) noexcept;
    // The same (the name the chart dialog uses).
    void bind(cchart* chart) noexcept { setdefchart(chart); }

    // Makes one chart per "-chartobj" option of options, left to right,
    // each on a new chart window created with the other five arguments
    // (text: the window's text; the grid target passes null).
    // Answers the index of the last chart made, 0 for a text without
    // "-chartobj", -1 for null or empty options or when the last one failed
    // (empty name, entry taken, table full, no window could be made).
    int addchart(const char* options, DWORD style, RECT rect, CWnd* parent, UINT id, const char* text);
    // The chart of the first entry named name exactly; null for none.
    cchart* findchart(const char* name) const noexcept;
    // The chart of the last "-chartobj" option of options that names one.
    cchart* findchartobj(const char* options) const noexcept;
    cchart* chartat(int i) const noexcept;
    const char* nameat(int i) const noexcept;
    int chartcount() const noexcept { return count_; }
    // 3023 + i for i = 0..5 (the cell controls of the grid), else -1.
    static int cellcontrolid(int i) noexcept;

    // Default settings for chart i, or every chart for -1: 0 when at least
    // one chart was reset, else -1.
    int clearchart(int i);
    // clearchart, then the entry emptied and (when the target made it) the
    // chart with its window destroyed: 0 when at least one entry held a
    // chart, else -1. The count stays.
    int deletechart(int i);
    // deletechart(-1), count 0.
    void reset();

    // Two words: a chart keyword on its option text, or "clearchart" n;
    // everything else is the base's.
    int dispatch(int& result, int argc, const char* const* argv) override;

    // ---- the route of every chart line -----------------------------------
    // Sends line to chart with cchartbase::runcmd (sendint: runcmdint) and
    // answers what it answers; -1 for a null chart. The tap, when set, sees
    // each line as sent (tests).
    using taptype = void (*)(void* ctx, const cchart* chart, const char* line);
    static int send(cchart* chart, const char* line);
    static int sendint(cchart* chart, const char* line);
    static void settap(taptype tap, void* ctx) noexcept;
    // True while a tap is set.
    static bool tapped() noexcept;

    // ---- points (rcodchart_point.cpp) --------------------------------------
    // The point line "xyadd s mark date v" (v as "%f" writes it, then the
    // letter d when withd) through the route, as send sends it. While no tap
    // is set and the chart sink is lxlnull, no one sees the line: for the
    // marks "*" and "~" and a v that readsback works out, the point goes to
    // the chart's xyadd (cchartbase::runxyadd) with the very values the
    // line's words scan to, without the line being written and split.
    static int sendxyadd(cchart* chart, int s, char mark, int date, double v, bool withd);
    // The labelled point line of "addxy", "xyadd s * x y \"label\" colour",
    // already written into line by the caller (x with "%d" when xwhole: a
    // whole number in the int range; else with "%f"; y with "%f"; s and
    // colour with "%d"), through the route as send sends it. While no tap
    // is set and the chart sink is lxlnull, for an x and a y that the line
    // reads back exactly or as readsback works out, a label without the
    // quote and escape characters of the line's splitter ('"', '\\') and a
    // line shorter than the text of a log line (255 characters), the point
    // goes to the chart's xyadd (cchartbase::runxyadd) with the very values
    // the line's words scan to, without the line being split; a ChartError
    // is logged with line, as runcmd logs it.
    static int sendxyadd(cchart* chart, const char* line, int s, double x, bool xwhole, double y,
                         const char* label, int colour);
    // The double the chart language reads back (strto_sd) from v written
    // with "%f" (six decimals, v's exact value rounded half to even) into
    // *out: true, or false for the values not worked out here (not finite,
    // or 4e9 and more in size), which go through the text.
    static bool readsback(double v, double* out) noexcept;

    // ---- texts -----------------------------------------------------------
    // "r:g:b" as r + 256 g + 65536 b (each part's remainder by 256, as C
    // computes it); kDefaultColour for a null text, one with fewer than
    // three parts, or (when minusdefault) a part that reads -1.
    static int colour(const char* text, bool minusdefault = true) noexcept;

    // ---- option texts ----------------------------------------------------
    // One option a keyword reads: its name (an empty one matches nothing),
    // kind ('t' text, 'i' integer, 'd' real) and where the value goes (a
    // text of size bytes, cut; a number only when digits were read). The
    // name's length is taken once, when the option is made (for a literal
    // name the compiler works it out).
    struct option {
        const char* name;
        char kind;
        void* dst;
        int size;
        std::size_t len;
        option(const char* n, char k, void* d, int s) noexcept
            : name(n), kind(k), dst(d), size(s), len(std::strlen(n)) {}
    };
    // Reads an option text: at each position (after blanks and tabs) the
    // options are tried in their order as prefixes, else one character is
    // skipped. A later value of an option replaces an earlier one. Answers
    // the options found, bit k for option k (of the first 32).
    static unsigned readoptions(const char* text, const option* opts, int n) noexcept;
    // What the reader works out from the names of n options alone (which
    // of the first 32 a position may match, by its second character). A
    // keyword whose option names never change works it out once.
    struct optionindex {
        std::uint32_t next[32] = {};  // next[c & 31], bit k: c is option k's second character
        std::uint32_t any = 0;        // bit k: option k's name is one character
        int n = 0;                    // the options
        optionindex(const option* opts, int count) noexcept;
    };
    // The same, with the index made from options with the same names.
    static unsigned readoptions(const char* text, const option* opts, const optionindex& index) noexcept;

    // ---- numbers of option texts and chart lines -------------------------
    // The real strtod reads at text (the current locale), with the end it
    // sets; plain decimal forms are read without calling it.
    static double readreal(const char* text, char** end) noexcept;
    // The integer strtoll reads at text in base 10, held to the 32-bit
    // range, with the end it sets.
    static int readint(const char* text, char** end) noexcept;
    // v as printf's "%f" writes it in the C locale (std::to_chars, fixed,
    // six decimals), into [at, end) without a terminator: the position
    // after it, or null (nothing promised of [at, end)) when it does not fit.
    static char* fixedtext(char* at, char* end, double v) noexcept;

    // The handler of a chart keyword (rcodchartkw.cpp), or null.
    using handler = int (*)(crcodchart& target, const char* options);
    static handler keyword(const char* word) noexcept;
    // A font text "SSibName": size in two characters, "i"/" ", "b"/" ",
    // the name; cut to size - 1 characters. Answers dst.
    static char* fonttext(char* dst, int size, int points, bool italic, bool bold, const char* name) noexcept;

private:
    struct entry {
        char name[kNameSize] = {};
        cchart* chart = nullptr;
        bool owned = false;
    };
    void resetentry(int i);
    int clearone(int i);

    entry table_[kCharts];
    int count_ = 0;
};

// The current custom-axis name (process-wide; "def" at start).
void crcodsetcaxis(const char* name) noexcept;
// The same (the name the chart dialog uses).
inline void crcodsetdef(const char* name) noexcept { crcodsetcaxis(name); }
const char* crcodcaxis() noexcept;
