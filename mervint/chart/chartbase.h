#pragma once
// cchartbase (chart base): the chart command interpreter, the base of every
// chart object. A line of the chart command language ("xyadd 0 * 731
// 152.50d", "lytitle 'Net sales'") is split into words, its keyword found
// among the commands of chartcmds.h, its arguments converted by the
// command's type string, and the command's implementation called. Here
// every implementation does nothing and answers -1 (-1.0 for the commands of
// double result); chart classes override them.
//
// The interpreter keeps no state between lines. Each line writes two trace
// lines, "s: <line> " and "maxv: <word count> ", to the interpreter's
// process-wide sink: unless one is set, the debug log while it is on
// (tracing) and nowhere otherwise; standard output never gets them. A ChartError thrown by an
// implementation is caught at the entry points: one debug-log line, status
// -1, the result cell untouched. Nothing else is caught.
//
// Implementations may run further lines, on this object or another: each
// nesting level splits into a splitter of its own, so the line still being
// run is never overwritten.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "chart/chartcmds.h"

namespace clxl {
class cbase;
}

// The result cell: an int command writes only i, a double command only d;
// every other line leaves both.
struct chartcell {
    std::int32_t i = 0;
    double d = 0;
};

// A text buffer of an argument record: empty until the scan fills it.
template <int N>
struct chartbuf {
    char s[N];
    chartbuf() noexcept { s[0] = 0; }
    operator const char*() const noexcept { return s; }
};

// One output of the argument scanner: a typed variable (or a text buffer
// with its size) that the scan stores a converted word into. A null output
// is accepted: the word is converted and dropped.
class chartout {
public:
    enum kind : unsigned char {
        any,    // null: any code
        int8,   // "sc", "uc"
        int16,  // "ss", "us", "ww"
        int32,  // "si", "sl", "ui", "ul", "dw", "pd"
        int64,  // "sL", "uL"
        flt,    // "sf"
        dbl,    // "sd", "sq"
        text,   // "st"
    };
    chartout(std::nullptr_t) noexcept : kind_(any) {}
    chartout(signed char* p) noexcept : kind_(int8), p_(p) {}
    chartout(unsigned char* p) noexcept : kind_(int8), p_(p) {}
    chartout(short* p) noexcept : kind_(int16), p_(p) {}
    chartout(unsigned short* p) noexcept : kind_(int16), p_(p) {}
    chartout(int* p) noexcept : kind_(int32), p_(p) {}
    chartout(unsigned* p) noexcept : kind_(int32), p_(p) {}
    chartout(long long* p) noexcept : kind_(int64), p_(p) {}
    chartout(unsigned long long* p) noexcept : kind_(int64), p_(p) {}
    chartout(float* p) noexcept : kind_(flt), p_(p) {}
    chartout(double* p) noexcept : kind_(dbl), p_(p) {}
    // A text buffer of size bytes (at most size-1 characters are stored;
    // a size below 1 stores nothing).
    chartout(char* buf, int size) noexcept : kind_(text), p_(buf), size_(size) {}
    template <std::size_t N>
    chartout(char (&buf)[N]) noexcept : kind_(text), p_(buf), size_(static_cast<int>(N)) {}

    kind what() const noexcept { return kind_; }
    void* where() const noexcept { return p_; }
    int size() const noexcept { return size_; }

private:
    kind kind_;
    void* p_ = nullptr;
    int size_ = 0;
};

// The argument record of each command: one field per argument, named as the
// argument (chartargs::xyadd_args{js, snull, sx, sy, label, color}).
namespace chartargs {
#define MXC_FIELD_si(name, ...) std::int32_t name = 0;
#define MXC_FIELD_ul(name, ...) std::uint32_t name = 0;
#define MXC_FIELD_sd(name, ...) double name = 0;
#define MXC_FIELD_st(name, size) chartbuf<size> name;
#define MXC_FIELD(kind, name, ...) MXC_FIELD_##kind(name, __VA_ARGS__)
#define MXC_ROW(k, keyword, types, result, fwd, args) \
    struct keyword##_args {                           \
        MXC_EACH(MXC_FIELD, MXC_UNPAREN args)         \
    };
MX_CHART_COMMANDS(MXC_ROW)
#undef MXC_ROW
#undef MXC_FIELD
#undef MXC_FIELD_si
#undef MXC_FIELD_ul
#undef MXC_FIELD_sd
#undef MXC_FIELD_st
}  // namespace chartargs

// One row of the command list as data (chartcommands()).
struct chartcmd {
    int k;
    const char* keyword;
    const char* types;
    char result;  // 'S', 'I' or 'D'
    bool forwarded;
    int nargs;
    const char* codes[8];  // "si", "ul", "sd" or "st" per argument
    int sizes[8];          // buffer size of each text argument, else 0
};

class cchartbase {
public:
    // The number of commands, and the most arguments a command takes.
    static constexpr int kCommands = 302;
    static constexpr int kMaxArgs = 7;

    cchartbase() noexcept = default;
    virtual ~cchartbase() = default;
    cchartbase(const cchartbase&) = delete;
    cchartbase& operator=(const cchartbase&) = delete;

    // ---- entry points --------------------------------------------------
    // A null line is the empty line. Unknown keyword, a keyword in another
    // case, an empty line, a line of blanks or comments: -1, no call.

    // The status; a result of the command is dropped.
    int runcmd(const char* line);
    // The int result of an int command; -39 after any other line (status
    // and double commands, unknown keywords, a ChartError).
    int runcmdint(const char* line);
    // The status; the result goes into cell (null: a cell of the call's own).
    int runcmdres(chartcell* cell, const char* line);
    // The same as runcmdres.
    int parsecmd(chartcell* cell, const char* line);
    // The status; *cell receives the result of a double command and is left
    // as it was after any other line (null: dropped).
    int parsecmd(double* cell, const char* line);

    // ---- a point without its line -----------------------------------------
    // Runs xyadd on the argument values as runcmd runs a line whose words
    // scan to exactly these values: at a line's nesting level, its status,
    // a ChartError logged with the line's text (which linetext writes into
    // buf, size bytes, only then) and answered -1. The trace lines are not
    // written: a caller sends the line itself while the sink is not lxlnull.
    using linetext = void (*)(const void* ctx, char* buf, int size);
    int runxyadd(const chartargs::xyadd_args& a, linetext text, const void* ctx);
    // The same for the point queries: getsrs_y_val (y true) or getsrs_x_val
    // of series js, point k, as parsecmd(cell, line) runs their line: the
    // value into *cell (null: dropped), left as it was on a ChartError; -1.
    int runsrsval(bool y, std::int32_t js, std::int32_t k, double* cell, linetext text, const void* ctx);

    // ---- runs of points ----------------------------------------------------
    // One point of a run: the values the words of "xyadd js mark x y" scan
    // to (the label and colour words missing); a mark of 0 is the empty word.
    struct chartpoint {
        double x, y;
        char mark;
    };
    // The text of the line of a run's point i (or query i), written into
    // buf (size bytes) only for a log line.
    using pointtext = void (*)(const void* ctx, int i, char* buf, int size);
    // Runs the n points of series js in order, each as runxyadd runs it
    // (no trace lines either): a ChartError of point i is logged with text
    // i and the run goes on with the next point. 0 when every point
    // answered 0, else -1.
    int runxyadds(std::int32_t js, const chartpoint* pts, int n, pointtext text, const void* ctx);
    // The point queries of points 0 to n-1 of series js, in the order
    // getsrs_y_val k into ys[k], then getsrs_x_val k into xs[k], k = 0, 1,
    // ..., each as runsrsval runs it: a cell is left as it was on a
    // ChartError, logged with text 2k (the y query) or 2k+1 (the x query).
    // Answers -1 as runsrsval does.
    int runsrsvals(std::int32_t js, int n, double* ys, double* xs, pointtext text, const void* ctx);

    // Calls the command named by words[0] with the arguments from words[1]
    // (count words, null entries read as "") into cell (null: a cell of the
    // call's own); the status as above. The line only names the line in the
    // log line of a ChartError.
    int dispatch(chartcell* cell, int count, const char* const* words, const char* line = nullptr);

    // ---- argument scanner -------------------------------------------------
    // Converts words[first], words[first+1], ... (a word outside [first,
    // count) or null is "") by the codes of types (blanks and tabs between
    // codes allowed) into outs, one output per code:
    //   si sl        32-bit int: strtol base 10 in the C locale, saturated
    //                at the 32-bit limits ("0xFF" 0, "480px" 480, "640.9" 640)
    //   ui ul dw     the same reading kept as a 32-bit unsigned ("-1" 0xFFFFFFFF)
    //   ss us ww     the low 16 bits of that reading
    //   sL uL        that reading widened with its sign to 64 bits
    //   sd sq        double, plain decimal only ("152.50d" 152.5, "inf" 0)
    //   sf           float: the double narrowed
    //   sc uc        one byte: the first character, 0 for an empty word
    //   st           the text, at most size-1 characters
    //   pd           the word passed over, a 32-bit 0 stored
    //   --           no word taken, nothing stored, an output still taken
    // An unknown code, a code whose width does not fit its output (one
    // debug-log line), or a missing output ends the scan: outputs before it
    // hold their values, the rest keep theirs. Answers 0.
    static int scanargs(const char* const* words, int first, int count, const char* types,
                        const chartout* outs, int nouts) noexcept;
    static int scanargs(const char* const* words, int first, int count, const char* types,
                        std::initializer_list<chartout> outs) noexcept {
        return scanargs(words, first, count, types, outs.begin(), static_cast<int>(outs.size()));
    }
    // The same from word 1.
    static int scanline(int count, const char* const* words, const char* types,
                        std::initializer_list<chartout> outs) noexcept {
        return scanargs(words, 1, count, types, outs);
    }

    // The nesting level of the line being run on this thread (0 outside
    // any line, 1 inside a line, 2 inside a line run by a command, ...).
    static int depth() noexcept;

    // Writes the class tag "chartbase" (at most size-1 characters); buf.
    virtual char* getname(char* buf, int size) const noexcept;
    template <std::size_t N>
    char* getname(char (&buf)[N]) const noexcept {
        return getname(buf, static_cast<int>(N));
    }

    // ---- the commands ----------------------------------------------------
    // For each command of chartcmds.h: its implementation (virtual; here
    // -1 or -1.0), its scanner (fills the argument record from the words,
    // answers 0) and its wrapper (scans and calls the implementation).
#define MXC_ROW(k, keyword, types, result, fwd, args)                                         \
    virtual MXC_RESULT_##result keyword(MXC_PARAMS(args));                                    \
    static int scan_##keyword(const char* const* words, int first, int count, const char* ts, \
                              chartargs::keyword##_args& a) noexcept;                         \
    MXC_RESULT_##result run_##keyword(const char* const* words, int first, int count);
    MX_CHART_COMMANDS(MXC_ROW)
#undef MXC_ROW

protected:
    // The steps of the runs, which a chart class may do faster. xyaddrun
    // adds the n points as xyadd would, one after another, writing each
    // point's index into *at before it is added (so that a ChartError names
    // its point); the number of points refused. srsvalrun answers the
    // queries first to end-1 of runsrsvals (query q: of point q / 2, the y
    // value for an even q) the same way. Here each calls the command's
    // implementation per point: a class that overrides xyadd or the queries
    // below a class that overrides these overrides these too.
    virtual int xyaddrun(std::int32_t js, const chartpoint* pts, int n, int* at);
    virtual void srsvalrun(std::int32_t js, int first, int end, double* ys, double* xs, int* at);

private:
    // Splits the line on the splitter of its nesting level and dispatches
    // it; *kind receives the result kind of the command found (0 none).
    int runline(chartcell* cell, const char* line, char* kind);
    int call(chartcell* cell, int count, const char* const* words, const char* line, char* kind);
    // call with the command already found: k is chartfind(keyword), the
    // keyword call reads from words.
    int callcommand(int k, const char* keyword, chartcell* cell, int count, const char* const* words,
                    const char* line, char* kind);
};

// The command list as data, in order of k (kCommands rows).
const chartcmd* chartcommands() noexcept;
// The number k of the command with exactly this keyword, or -1 (null: -1).
int chartfind(const char* keyword) noexcept;

// The sink of the trace lines of every chart object: null restores the
// default, the debug log while it is on. Answers the sink it replaces,
// null when that was the default, so that setting the answer back
// restores what was there.
clxl::cbase* setchartsink(clxl::cbase* sink) noexcept;
// The sink the next trace lines go to: the one set, else lxldlog while the
// debug log is on, else lxlnull (no one listens, so callers may take roads
// that write no line).
clxl::cbase* chartsink() noexcept;
