// The entry points of the chart command interpreter: splitting a line,
// finding its command, running its wrapper; the implementations of
// cchartbase (all -1), the wrappers and the command list as data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "chart/chartbase.h"
#include "chart/model/tcerror.h"
#include "textutil/dlog.h"
#include "textutil/logsink.h"
#include "textutil/plainwords.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// The splitter of a line: 2000 words in 20000 bytes of word text, shell
// words, C conventions, laid out in a working buffer of 40000 bytes.
constexpr char kSplitOptions[] = "word 2000 wosp 20000 mode sh langc";
constexpr int kSplitSpace = 40000;

struct splitter {
    alignas(8) char space[kSplitSpace];
    cwords words{space, kSplitSpace, kSplitOptions};
};

// Configuring a splitter costs far more than a split, so each thread keeps
// one configured splitter for each of the first nesting levels; a line run
// from inside a command gets the next level's, so the words of the line
// still being run stay intact. Deeper levels build one on the stack.
constexpr int kLevels = 4;

struct levels {
    int depth = 0;
    std::unique_ptr<splitter> at[kLevels];
};

levels& mylevels() noexcept {
    static thread_local levels l;
    return l;
}

struct depthguard {
    levels& l;
    int level;
    explicit depthguard(levels& ls) noexcept : l(ls), level(ls.depth++) {}
    ~depthguard() { --l.depth; }
    depthguard(const depthguard&) = delete;
    depthguard& operator=(const depthguard&) = delete;
};

// The trace lines' sink; null: the debug log while it is on (tracing),
// else nowhere.
clxl::cbase* g_sink = nullptr;

// The command's wrapper, by its result kind.
struct runner {
    char result;
    int (cchartbase::*run)(const char* const*, int, int);
    double (cchartbase::*rund)(const char* const*, int, int);
};

#define MXC_RUNNER_S(keyword) \
    { 'S', &cchartbase::run_##keyword, nullptr }
#define MXC_RUNNER_I(keyword) \
    { 'I', &cchartbase::run_##keyword, nullptr }
#define MXC_RUNNER_D(keyword) \
    { 'D', nullptr, &cchartbase::run_##keyword }
#define X(k, keyword, types, result, fwd, args) MXC_RUNNER_##result(keyword),
const runner kRunners[] = {MX_CHART_COMMANDS(X)};
#undef X
static_assert(sizeof kRunners / sizeof kRunners[0] == cchartbase::kCommands);

// The command list as data.
#define MXC_COUNT(kind, name, ...) +1
#define MXC_CODE(kind, name, ...) , #kind
#define MXC_SIZE_si(...) 0
#define MXC_SIZE_ul(...) 0
#define MXC_SIZE_sd(...) 0
#define MXC_SIZE_st(size) size
#define MXC_SIZE(kind, name, ...) , MXC_SIZE_##kind(__VA_ARGS__)
#define X(k, keyword, types, result, fwd, args)          \
    {k,                                                  \
     #keyword,                                           \
     types,                                              \
     #result[0],                                         \
     fwd != 0,                                           \
     0 MXC_EACH(MXC_COUNT, MXC_UNPAREN args),            \
     {MXC_TAIL(0 MXC_EACH(MXC_CODE, MXC_UNPAREN args))}, \
     {MXC_TAIL(0 MXC_EACH(MXC_SIZE, MXC_UNPAREN args))}},
const chartcmd kList[] = {MX_CHART_COMMANDS(X)};
#undef X
static_assert(sizeof kList / sizeof kList[0] == cchartbase::kCommands);

// Keyword lookup: an open-addressed hash table of the command numbers. A
// probe compares the first character before the whole keyword.
constexpr unsigned kSlots = 1024;

unsigned keyhash(const char* s) noexcept {
    unsigned h = 2166136261u;
    for (; *s; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
    return h;
}

struct keytable {
    std::int16_t slot[kSlots];
    keytable() noexcept {
        for (std::int16_t& s : slot) s = -1;
        for (int k = 0; k < cchartbase::kCommands; ++k) {
            unsigned h = keyhash(kList[k].keyword) & (kSlots - 1);
            while (slot[h] >= 0) h = (h + 1) & (kSlots - 1);
            slot[h] = static_cast<std::int16_t>(k);
        }
    }
};

const keytable& keys() noexcept {
    static const keytable t;
    return t;
}

}  // namespace

const chartcmd* chartcommands() noexcept { return kList; }

int chartfind(const char* keyword) noexcept {
    if (!keyword) return -1;
    const keytable& t = keys();
    for (unsigned h = keyhash(keyword) & (kSlots - 1);; h = (h + 1) & (kSlots - 1)) {
        const int k = t.slot[h];
        if (k < 0) return -1;
        const char* cand = kList[k].keyword;
        if (cand[0] == keyword[0] && streq(cand, keyword)) return k;
    }
}

clxl::cbase* setchartsink(clxl::cbase* sink) noexcept {
    clxl::cbase* old = g_sink;
    g_sink = sink;
    return old;
}

clxl::cbase* chartsink() noexcept {
    if (g_sink) return g_sink;
    return tu::dlog_on() ? static_cast<clxl::cbase*>(&lxldlog) : &lxlnull;
}

int cchartbase::depth() noexcept { return mylevels().depth; }

char* cchartbase::getname(char* buf, int size) const noexcept {
    if (buf) strncpyz(buf, "chartbase", size);
    return buf;
}

// ---- running a line ------------------------------------------------------

// Worked into each caller, so that a line through call pays for no
// further call.
[[gnu::always_inline]] inline int cchartbase::callcommand(int k, const char* keyword, chartcell* cell,
                                                          int count, const char* const* words,
                                                          const char* line, char* kind) {
    if (k < 0) return -1;
    const runner& r = kRunners[k];
    try {
        if (r.result == 'D') {
            const double v = (this->*r.rund)(words, 1, count);
            cell->d = v;
            *kind = 'D';
            return -1;
        }
        const int v = (this->*r.run)(words, 1, count);
        if (r.result == 'S') {
            *kind = 'S';
            return v;
        }
        cell->i = v;
        *kind = 'I';
        return -1;
    } catch (const tchart::ChartError& e) {
        // A chart that cannot carry a command out must not end the client:
        // the line fails like an unknown command.
        dlog("chart line \"%s\": %s", line ? line : keyword, e.what());
        *kind = 0;
        return -1;
    }
}

int cchartbase::call(chartcell* cell, int count, const char* const* words, const char* line, char* kind) {
    const char* keyword = count > 0 && words && words[0] ? words[0] : "";
    return callcommand(chartfind(keyword), keyword, cell, count, words, line, kind);
}

int cchartbase::dispatch(chartcell* cell, int count, const char* const* words, const char* line) {
    chartcell own;
    char kind = 0;
    return call(cell ? cell : &own, count, words, line, &kind);
}

namespace {

// The trace lines of a line split into n words. A sink set to lxlnull
// costs one comparison; the default asks whether the debug log is on.
void traceline(const char* line, int n) {
    clxl::cbase* sink = g_sink;
    if (sink == &lxlnull) return;
    if (!sink) {
        if (!tu::dlog_on()) return;
        sink = &lxldlog;
    }
    sink->printf("s: %s ", line);
    sink->printf("maxv: %d ", n);
}

// Splits the line and hands the first words to the command; the trace
// lines go to the sink first.
template <class Call>
int splitrun(cwords& w, const char* line, Call&& callwords) {
    int n = w.splitsh(line);
    if (n < 0) n = 0;
    traceline(line, n);
    // A command reads at most its keyword and kMaxArgs words; a word the
    // splitter could not store is null and reads as "".
    const char* words[cchartbase::kMaxArgs + 1];
    const int m = n < cchartbase::kMaxArgs + 1 ? n : cchartbase::kMaxArgs + 1;
    for (int i = 0; i < m; ++i) words[i] = w.word(i);
    return callwords(m, words);
}

// A splitter on this call's stack, for the levels past the kept ones.
template <class Call>
__attribute__((noinline)) int splitrunlocal(const char* line, Call&& callwords) {
    splitter local;
    return splitrun(local.words, line, callwords);
}

}  // namespace

int cchartbase::runline(chartcell* cell, const char* line, char* kind) {
    if (!line) line = "";
    *kind = 0;
    levels& ls = mylevels();
    depthguard guard(ls);
    auto callwords = [&](int count, const char* const* words) {
        return call(cell, count, words, line, kind);
    };
    if (guard.level < kLevels) {
        std::unique_ptr<splitter>& s = ls.at[guard.level];
        if (!s) s.reset(new (std::nothrow) splitter);
        if (s) return splitrun(s->words, line, callwords);
    }
    return splitrunlocal(line, callwords);
}

int cchartbase::runcmd(const char* line) {
    chartcell ignore;
    char kind;
    return runline(&ignore, line, &kind);
}

namespace {

// The characters no word of a plain line holds: its white space and the
// splitter's quote, escape and comment characters (textutil/plainwords.h).
constexpr char kNotInWords[] = " \t\r\n\f'\"\\/";

}  // namespace

int cchartbase::runcmdint(const char* line) {
    chartcell cell;
    cell.i = -39;
    char kind;
    // Report code asks the same question point after point: the last
    // keyword asked on this thread is kept with its command (the command
    // list never changes). It is a plain word, or empty.
    struct asked {
        char keyword[32] = "";
        int k = -1;
    };
    static thread_local asked last;
    // A question is asked once per point by report code: a plain one is
    // cut without the splitter (textutil/plainwords.h) into the same words.
    // A line that is one plain word (most often the last keyword again) is
    // that word: it is used where it lies.
    char buf[tu::kPlainLine + 1];
    const char* words[kMaxArgs + 1];
    int n = -1;
    bool known = false;  // the command of words[0] is last.k
    if (line) {
        if (last.keyword[0] && streq(line, last.keyword)) {
            words[0] = line;
            n = 1;
            known = true;
        } else if (const std::size_t len = std::strcspn(line, kNotInWords);
                   !line[len] && len > 0 && len <= tu::kPlainLine) {
            words[0] = line;
            n = 1;
        } else {
            n = tu::plainwords(line, buf, words, kMaxArgs + 1);
        }
    }
    if (n < 0) {
        runline(&cell, line, &kind);
        return cell.i;
    }
    // As runline runs it, the words cut here.
    depthguard guard(mylevels());
    traceline(line, n);
    const int count = n < kMaxArgs + 1 ? n : kMaxArgs + 1;
    const char* keyword = count > 0 ? words[0] : "";
    int k = last.k;
    if (!known && !streq(keyword, last.keyword)) {
        k = chartfind(keyword);
        const std::size_t len = std::strlen(keyword);
        if (len < sizeof last.keyword) {
            std::memcpy(last.keyword, keyword, len + 1);
            last.k = k;
        }
    }
    callcommand(k, keyword, &cell, count, words, line, &kind);
    return cell.i;
}

int cchartbase::runcmdres(chartcell* cell, const char* line) {
    chartcell own;
    char kind;
    return runline(cell ? cell : &own, line, &kind);
}

int cchartbase::parsecmd(chartcell* cell, const char* line) { return runcmdres(cell, line); }

int cchartbase::parsecmd(double* cell, const char* line) {
    chartcell own;
    char kind;
    const int status = runline(&own, line, &kind);
    if (cell && kind == 'D') *cell = own.d;
    return status;
}

int cchartbase::runxyadd(const chartargs::xyadd_args& a, linetext text, const void* ctx) {
    // What call does for a line of xyadd once its words are scanned.
    depthguard guard(mylevels());
    try {
        return xyadd(a.js, a.snull, a.sx, a.sy, a.label, a.color);
    } catch (const tchart::ChartError& e) {
        char line[256] = "";
        if (text) text(ctx, line, sizeof line);
        dlog("chart line \"%s\": %s", line, e.what());
        return -1;
    }
}

int cchartbase::runsrsval(bool y, std::int32_t js, std::int32_t k, double* cell, linetext text,
                          const void* ctx) {
    depthguard guard(mylevels());
    try {
        const double v = y ? getsrs_y_val(js, k) : getsrs_x_val(js, k);
        if (cell) *cell = v;
    } catch (const tchart::ChartError& e) {
        char line[256] = "";
        if (text) text(ctx, line, sizeof line);
        dlog("chart line \"%s\": %s", line, e.what());
    }
    return -1;
}

namespace {

// The log line of a ChartError that ended point (or query) i of a run.
void logrun(const tchart::ChartError& e, cchartbase::pointtext text, const void* ctx, int i) {
    char line[256] = "";
    if (text) text(ctx, i, line, sizeof line);
    dlog("chart line \"%s\": %s", line, e.what());
}

}  // namespace

int cchartbase::runxyadds(std::int32_t js, const chartpoint* pts, int n, pointtext text, const void* ctx) {
    depthguard guard(mylevels());
    int refused = 0;
    // A ChartError ends xyaddrun at its point: that point is refused and
    // the run resumes after it.
    for (int from = 0; from < n;) {
        int at = 0;
        try {
            refused += xyaddrun(js, pts + from, n - from, &at);
            break;
        } catch (const tchart::ChartError& e) {
            logrun(e, text, ctx, from + at);
            ++refused;
            from += at + 1;
        }
    }
    return refused == 0 ? 0 : -1;
}

int cchartbase::runsrsvals(std::int32_t js, int n, double* ys, double* xs, pointtext text, const void* ctx) {
    depthguard guard(mylevels());
    for (int from = 0; from < 2 * n;) {
        int at = from;
        try {
            srsvalrun(js, from, 2 * n, ys, xs, &at);
            break;
        } catch (const tchart::ChartError& e) {
            logrun(e, text, ctx, at);
            from = at + 1;
        }
    }
    return -1;
}

int cchartbase::xyaddrun(std::int32_t js, const chartpoint* pts, int n, int* at) {
    int refused = 0;
    for (int i = 0; i < n; ++i) {
        *at = i;
        const char mark[2] = {pts[i].mark, 0};
        if (xyadd(js, mark, pts[i].x, pts[i].y, "", 0) != 0) ++refused;
    }
    return refused;
}

void cchartbase::srsvalrun(std::int32_t js, int first, int end, double* ys, double* xs, int* at) {
    for (int q = first; q < end; ++q) {
        *at = q;
        const int k = q / 2;
        if (q % 2 == 0)
            ys[k] = getsrs_y_val(js, k);
        else
            xs[k] = getsrs_x_val(js, k);
    }
}

// ---- implementations and wrappers -------------------------------------------

#define MXC_TYPEONLY(kind, name, ...) , MXC_TYPE_##kind
#define MXC_FROM(kind, name, ...) , a.name
#define X(k, keyword, types, result, fwd, args)                                                     \
    MXC_RESULT_##result cchartbase::keyword(MXC_TAIL(0 MXC_EACH(MXC_TYPEONLY, MXC_UNPAREN args))) { \
        return -1;                                                                                  \
    }                                                                                               \
    MXC_RESULT_##result cchartbase::run_##keyword(const char* const* words, int first, int count) { \
        chartargs::keyword##_args a;                                                                \
        scan_##keyword(words, first, count, types, a);                                              \
        return keyword(MXC_TAIL(0 MXC_EACH(MXC_FROM, MXC_UNPAREN args)));                           \
    }
MX_CHART_COMMANDS(X)
#undef X
