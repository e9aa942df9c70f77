// The stock chart: construction, options, records, getters, the chart
// route and the expansion of indicator expressions.
#include "rcharts/rcscht.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "expr/macexp.h"
#include "mfc/base/afx.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "rcharts/rcsheet.h"
#include "rcod/rcodchart.h"
#include "streams/oflags.h"
#include "textutil/clocale.h"
#include "textutil/cursor.h"
#include "textutil/logsink.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "link/ui/clienthost.h"

int crcscht::ndata_ = 0;
int crcscht::nfunc_ = 0;
int crcscht::next_ = 0;

namespace {

crcscht::md5step g_md5step = nullptr;

int servermd5(const char* folder, const char* spec) {
    int flag = 0;
    return getclientwebtask().dfileusingmd5(nullptr, folder, spec, &flag, 0);
}

// The position texts in kind order.
constexpr const char* kPositions[] = {"Full Left",     "Full Right",     "Split Left 75",
                                      "Split Left 25", "Split Right 75", "Split Right 25"};

struct plottype {
    const char* name;
    int number;
};
constexpr plottype kPlotTypes[] = {{"Line", crcscht::kLine},
                                   {"Bar", crcscht::kBar},
                                   {"Volume", crcscht::kVolume},
                                   {"Candle", crcscht::kCandle},
                                   {"HighLow", crcscht::kHighLow}};

int copyout(char* dst, int size, const char* src) noexcept {
    if (!dst || size <= 0) return -1;
    strncpyz(dst, src, size);
    return 0;
}

// Opens the index of a loaded master, -1 otherwise.
int openindex(crecol::cmaster& m, const char* name) noexcept {
    if (!m.isloaded()) return -1;
    const int ndx = m.findndx(name);
    if (ndx < 0 || m.openndx(ndx) != 0) return -1;
    return ndx;
}

}  // namespace

crcscht::crcscht(CTCHTChart* control, const char* options) : cchart(control) {
    ndata_ = nfunc_ = next_ = 0;
    for (int& c : codes_) c = -1;
    bkstk1_ = openindex(mcobkstk, "bkstk1");
    indbkey_ = openindex(mindbkgrd, "indbkey");
    if (options && *options) setopts(options);
}

crcscht::~crcscht() {
    if (bkstk1_ >= 0) mcobkstk.closendx(bkstk1_);
    if (indbkey_ >= 0) mindbkgrd.closendx(indbkey_);
}

void crcscht::setmd5step(md5step step) noexcept { g_md5step = step; }

// ---- options ------------------------------------------------------------

int crcscht::setopts(const char* text) {
    kept_.reset();
    if (!text) return -1;
    char buf[kOptions];
    strncpyz(buf, text);
    char paths[kOptions] = {};
    char cocode[kOptions] = {};
    bool haspaths = false, hascodes = false;
    cparse p;
    p.set(buf);
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-rcspath", paths))
            haspaths = true;
        else if (p.keyfield("-cocode", cocode))
            hascodes = true;
        else if (p.key("-shexdt"))
            shexdt_ = p.getint();
        else if (p.key("-islive"))
            islive_ = p.getint();
        else if (p.key("-level1"))
            level1_ = p.getint();
        else
            p.step();
    }
    if (haspaths) {
        alignas(4) char space[4 * 20 * 4 + 200 + 256];
        cwords w(space, sizeof space, "pd | word 20 wosp 200");
        // Two plain file names: a separator or ".." would reach outside the
        // working folder.
        if (w.split(paths) != 2 || !mx::link::plainname(w.word(0)) || !mx::link::plainname(w.word(1)))
            return -1;
        // A path cut at its size would name another file.
        if (std::snprintf(fpath_, sizeof fpath_, "%s\\%s", glob.workdir, w.word(0)) >= kPath ||
            std::snprintf(vpath_, sizeof vpath_, "%s\\%s", glob.workdir, w.word(1)) >= kPath) {
            fpath_[0] = vpath_[0] = 0;
            return -1;
        }
    }
    if (hascodes) {
        if (!cocode[0]) return -1;
        alignas(4) char space[4 * 20 * 4 + 2000 + 256];
        cwords w(space, sizeof space, "ld 1 word 20 wosp 2000");
        const int n = w.splitld(cocode);
        int words = 0;
        for (int i = 0; i < n; ++i) words += w.word(i) && *w.word(i);
        if (words == 0) return -1;
        for (int i = 0; i < kCodes; ++i) codes_[i] = -1;
        for (int i = 0; i < n && i < kCodes; ++i) {
            const char* word = w.word(i);
            codes_[i] = static_cast<int>(std::strtol(word ? word : "", nullptr, 10));
        }
    }
    // The draw passes over the whole sheet once more: the pair stays open
    // for it, its fixed part read into memory once for both passes.
    auto sheet = std::make_unique<rcsheet::pair>(fpath_, vpath_);
    if (sheet->open() != 0) return -1;
    const bool held = sheet->hold() == 0;
    const int rc = readranges(sheet->sheet());
    if (rc == 0 && held) kept_ = std::move(sheet);
    return rc;
}

int crcscht::adddataseries(const char* line) {
    if (ndata_ >= kSeries || !line) return -1;
    char buf[kOptions];
    strncpyz(buf, line);
    dataseries& d = data_[ndata_];
    cparse p;
    p.set(buf);
    while (p.skip(" \t"), p.more()) {
        if (!p.keyfield("-dataindicator", d.indicator) && !p.keyfield("-datapltype", d.pltype) &&
            !p.keyfield("-dataplpos", d.plpos) && !p.keyfield("-datapltitle", d.title))
            p.step();
    }
    ++ndata_;
    return 0;
}

int crcscht::settitle(const char* text) {
    strncpyz(title_, text ? text : "");
    return 0;
}

int crcscht::setmaxidata(int n) {
    maxidata_ = n < 0 ? 0 : n > kSeries ? kSeries : n;
    return 0;
}

int crcscht::setmaxifunc(int n) {
    maxifunc_ = n < 0 ? 0 : n > kSeries ? kSeries : n;
    return 0;
}

// ---- getters ------------------------------------------------------------

int crcscht::codecount() const noexcept {
    int n = 0;
    while (n < kCodes && codes_[n] != -1) ++n;
    return n;
}

int crcscht::posofname(const char* text) noexcept {
    for (int k = 0; k < kAxes; ++k)
        if (text && strieq(text, kPositions[k])) return k;
    return kFullLeft;
}

int crcscht::pltypenum(const char* text) noexcept {
    char cut[kPlotType];
    strncpyz(cut, text ? text : "");
    for (const plottype& t : kPlotTypes)
        if (strieq(cut, t.name)) return t.number;
    return kLine;
}

int crcscht::poskind(int i, int isstudy) const noexcept {
    if (i < 0 || i >= (isstudy ? maxifunc_ : maxidata_)) return -1;
    return posofname(isstudy ? studies_[i].plpos : data_[i].plpos);
}

int crcscht::getpltype(int i, char* dst, int size) const noexcept {
    if (i < 0 || i >= maxidata_) return -1;
    char cut[kPlotType];
    strncpyz(cut, data_[i].pltype);
    return copyout(dst, size, cut);
}

int crcscht::getindicator(int i, char* dst, int size) const noexcept {
    return i < 0 || i >= maxidata_ ? -1 : copyout(dst, size, data_[i].indicator);
}

int crcscht::gettitle(int i, char* dst, int size) const noexcept {
    return i < 0 || i >= maxidata_ ? -1 : copyout(dst, size, data_[i].title);
}

int crcscht::registerseries(int code, const char* indicator, int series) {
    if (nregistry_ >= kRegistry) {
        AfxMessageBox("Out of memory. Please reduce indicators selection.");
        return -1;
    }
    regentry& e = registry_.emplace_back();
    ++nregistry_;
    e.code = code;
    strncpyz(e.indicator, indicator ? indicator : "");
    e.series = series;
    return 0;
}

// ---- the route ----------------------------------------------------------

namespace {

constexpr int kLineSize = 8192;

__attribute__((format(printf, 2, 0))) int format(char (&buf)[kLineSize], const char* fmt,
                                                 va_list ap) noexcept {
    tu::CLocaleScope c;
    const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
    return n < 0 ? -1 : 0;
}

}  // namespace

int crcscht::sendf(const char* fmt, ...) {
    char buf[kLineSize];
    va_list ap;
    va_start(ap, fmt);
    const int rc = format(buf, fmt, ap);
    va_end(ap);
    return rc != 0 ? -1 : crcod::crcodchart::send(this, buf);
}

int crcscht::sendintf(const char* fmt, ...) {
    char buf[kLineSize];
    va_list ap;
    va_start(ap, fmt);
    const int rc = format(buf, fmt, ap);
    va_end(ap);
    return rc != 0 ? -1 : crcod::crcodchart::sendint(this, buf);
}

double crcscht::queryf(const char* fmt, ...) {
    char buf[kLineSize];
    va_list ap;
    va_start(ap, fmt);
    const int rc = format(buf, fmt, ap);
    va_end(ap);
    // A query's status is -1 whatever it answers; the value is left as it
    // was (0) by anything but a query of a real.
    double d = 0;
    if (rc == 0) parsecmd(&d, buf);
    return d;
}

int crcscht::seriescount() { return sendintf("getseriescount"); }

namespace {

// A line built piece by piece; numbers through to_chars, which gives the
// digits printf gives ("%d") in any locale.
struct linebuilder {
    char b[128];
    char* p = b;
    char* end = b + sizeof b - 1;
    linebuilder& text(const char* t) {
        while (*t && p < end) *p++ = *t++;
        return *this;
    }
    linebuilder& ch(char c) {
        if (p < end) *p++ = c;
        return *this;
    }
    linebuilder& num(int v) {
        p = std::to_chars(p, end, v).ptr;
        return *this;
    }
    const char* c() {
        *p = 0;
        return b;
    }
};

}  // namespace

int crcscht::sendpoint(int s, char mark, int date, double v, bool withd) {
    return crcod::crcodchart::sendxyadd(this, s, mark, date, v, withd);
}

double crcscht::querypoint(const char* word, int s, int k) {
    const bool y = streq(word, "getsrs_y_val");
    if ((y || streq(word, "getsrs_x_val")) && chartsink() == &lxlnull) return querysrsval(y, s, k);
    linebuilder l;
    double d = 0;
    l.text(word).ch(' ').num(s).ch(' ').num(k);
    parsecmd(&d, l.c());
    return d;
}

double crcscht::querysrsval(bool y, int s, int k) {
    const char* const word = y ? "getsrs_y_val" : "getsrs_x_val";
    if (chartsink() != &lxlnull) {
        linebuilder l;
        double d = 0;
        l.text(word).ch(' ').num(s).ch(' ').num(k);
        parsecmd(&d, l.c());
        return d;
    }
    // No trace line to write: the query runs on the numbers its words read
    // as; the line is written only for a log line.
    struct query {
        const char* word;
        int s, k;
    } q{word, s, k};
    double d = 0;
    runsrsval(
        y, s, k, &d,
        [](const void* ctx, char* buf, int size) {
            const query& q = *static_cast<const query*>(ctx);
            std::snprintf(buf, static_cast<std::size_t>(size), "%s %d %d", q.word, q.s, q.k);
        },
        &q);
    return d;
}

void crcscht::sendpoints(int s, const runpoint* pts, int n) {
    auto one = [&](const runpoint& p) {
        if (p.gap)
            sendf("xyadd %d ~ %d 0", s, p.date);
        else
            sendpoint(s, p.mark, p.date, p.v);
    };
    if (crcod::crcodchart::tapped() || chartsink() != &lxlnull) {
        for (int i = 0; i < n; ++i) one(pts[i]);
        return;
    }
    // No one hears the lines: the points go as the values their words scan
    // to ("%d" reads back exactly, "0" as 0, a real as readsback says), in
    // runs of points that follow one another, broken by the points
    // sendpoint sends as lines.
    constexpr int kRun = 512;
    chartpoint run[kRun];
    int m = 0;
    struct lines {
        int s;
        const runpoint* first;  // the run's first point
    } ctx{s, pts};
    auto flush = [&](int end) {
        if (m > 0) {
            ctx.first = pts + (end - m);
            runxyadds(
                s, run, m,
                [](const void* c, int i, char* buf, int size) {
                    const lines& l = *static_cast<const lines*>(c);
                    const runpoint& p = l.first[i];
                    tu::CLocaleScope locale;
                    if (p.gap)
                        std::snprintf(buf, static_cast<std::size_t>(size), "xyadd %d ~ %d 0", l.s, p.date);
                    else
                        std::snprintf(buf, static_cast<std::size_t>(size), "xyadd %d %c %d %fd", l.s, p.mark,
                                      p.date, p.v);
                },
                &ctx);
        }
        m = 0;
    };
    for (int i = 0; i < n; ++i) {
        const runpoint& p = pts[i];
        double y = 0;
        if (!p.gap && !((p.mark == '*' || p.mark == '~') && crcod::crcodchart::readsback(p.v, &y))) {
            flush(i);
            one(p);
            continue;
        }
        run[m++] = chartpoint{static_cast<double>(p.date), y, p.gap ? '~' : p.mark};
        if (m == kRun) flush(i + 1);
    }
    flush(n);
}

void crcscht::querysrsvals(int s, int n, double* ys, double* xs) {
    for (int k = 0; k < n; ++k) ys[k] = xs[k] = 0;
    if (chartsink() != &lxlnull) {
        for (int k = 0; k < n; ++k) {
            ys[k] = querysrsval(true, s, k);
            xs[k] = querysrsval(false, s, k);
        }
        return;
    }
    struct query {
        int s;
    } q{s};
    runsrsvals(
        s, n, ys, xs,
        [](const void* ctx, int i, char* buf, int size) {
            const query& q = *static_cast<const query*>(ctx);
            std::snprintf(buf, static_cast<std::size_t>(size), "%s %d %d",
                          i % 2 == 0 ? "getsrs_y_val" : "getsrs_x_val", q.s, i / 2);
        },
        &q);
}

// ---- expansion ----------------------------------------------------------

namespace {

// The bytes of a definitions file (the expander's answers depend on
// nothing else of it): true with *out, or false when the file cannot be
// read whole or is larger than a definitions file is worth keeping.
bool filebytes(const char* path, std::string* out) {
    constexpr std::size_t kKeep = 1 << 20;
    std::FILE* f = hostfopen(path, "rb");
    if (!f) return false;
    out->clear();
    char buf[8192];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buf, 1, sizeof buf, f);
        out->append(buf, n);
        if (out->size() > kKeep) ok = false;
        if (n < sizeof buf || !ok) break;
    }
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    return ok;
}

// The answers of one definitions file as it was: each expression text with
// what the expander answered and wrote for it. One file's answers are kept
// a thread, for the bytes they were read from.
struct expansions {
    static constexpr std::size_t kKept = 64;
    struct answer {
        std::string text;
        int rc = -1;
        std::string out;
    };
    std::string path;
    std::string bytes;
    std::vector<answer> answers;

    const answer* find(const char* p, const std::string& now, const char* text) const {
        if (path != p || bytes != now) return nullptr;
        for (const answer& a : answers)
            if (a.text == text) return &a;
        return nullptr;
    }
    void keep(const char* p, const std::string& now, const char* text, int rc, const char* out) {
        if (path != p || bytes != now) {
            path = p;
            bytes = now;
            answers.clear();
        }
        if (answers.size() >= kKept) answers.clear();
        answers.push_back(answer{text, rc, out});
    }
};

thread_local expansions t_expansions;

}  // namespace

int crcscht::expandexpr(char* dest, int size, const char* expr, int isindex) {
    const char* set = isindex ? "sinc" : glob.curexchange.number == 1 ? "stknse" : "stkbse";
    char spec[64];
    std::snprintf(spec, sizeof spec, "dozivuv~%s.exp", set);
    (g_md5step ? g_md5step : servermd5)(glob.mastersdir, spec);
    char path[kPath + 16];
    std::snprintf(path, sizeof path, "%s\\%s.exp", glob.mastersdir, set);
    char text[kExpansion];
    strncpyz(text, expr ? expr : "");
    int rc = -1;
    static thread_local char out[kExpansion];
    out[0] = 0;
    // The file as it is now: when its bytes are those an earlier answer was
    // read from, that answer stands; else the expander reads it, and the
    // answer is kept when the bytes were the same before and after.
    expansions& memo = t_expansions;
    // A draw reads each file once, for all its series.
    const defsfile* read = nullptr;
    for (const defsfile& d : drawdefs_)
        if (d.path == path) read = &d;
    std::string now;
    bool known = false;
    if (read) {
        known = read->whole;
    } else {
        known = filebytes(path, &now);
        if (drawing_) {
            drawdefs_.push_back(defsfile{path, std::move(now), known});
            read = &drawdefs_.back();
        }
    }
    const std::string& before = read ? read->bytes : now;
    const expansions::answer* kept = known ? memo.find(path, before, text) : nullptr;
    if (kept) {
        rc = kept->rc;
        strncpyz(out, kept->out.c_str());
    } else {
        std::unique_ptr<cmacexp> m(new (std::nothrow) cmacexp());
        if (m) {
            m->open(path, 1);
            m->resetstatus();
            rc = m->expand(out, sizeof out, text, -1);
            m->clear();
            std::string after;
            if (known && filebytes(path, &after) && after == before) memo.keep(path, before, text, rc, out);
        }
    }
    if (rc != -1 && out[0] && dest && size > 0) {
        strncpyz(dest, out, size);
        return 0;
    }
    AfxMessageBox("Unable to Expand Expression.", MB_ICONERROR);
    return -1;
}
