// Loading a chart from its value stream: parsed into a new model, taken
// only when the whole stream is valid. Every count and text is bounded.
#include <charconv>
#include <cmath>
#include <new>

#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"
#include "chart/model/tcstream.h"
#include "win32/log.h"

namespace tchart {

bool split_words(std::string_view line, std::vector<std::string>* words) {
    words->clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        std::string w;
        if (line[i] != '"') {
            while (i < n && line[i] != ' ' && line[i] != '\t') w += line[i++];
            if (w.size() > kMaxStreamText) return false;
            words->push_back(std::move(w));
            continue;
        }
        ++i;
        bool closed = false;
        while (i < n) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c != '\\') {
                w += c;
            } else {
                if (i >= n) return false;
                const char e = line[i++];
                switch (e) {
                case '"': w += '"'; break;
                case '\\': w += '\\'; break;
                case 'n': w += '\n'; break;
                case 'r': w += '\r'; break;
                case 't': w += '\t'; break;
                case 'x': {
                    if (i + 2 > n || hex(line[i]) < 0 || hex(line[i + 1]) < 0) return false;
                    w += static_cast<char>(hex(line[i]) * 16 + hex(line[i + 1]));
                    i += 2;
                    break;
                }
                default: return false;
                }
            }
            if (w.size() > kMaxStreamText) return false;
        }
        if (!closed) return false;
        if (i < n && line[i] != ' ' && line[i] != '\t') return false;
        words->push_back(std::move(w));
    }
    return true;
}

bool parse_number(const std::string& word, double* v) {
    const char* b = word.data();
    const char* e = b + word.size();
    auto r = std::from_chars(b, e, *v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(*v);
}

bool parse_int(const std::string& word, long* v) {
    const char* b = word.data();
    const char* e = b + word.size();
    auto r = std::from_chars(b, e, *v);
    return r.ec == std::errc() && r.ptr == e;
}

namespace {

using Words = std::vector<std::string>;

struct Reader {
    Chart& c;
    Series* cur = nullptr;
    const Words* w = nullptr;
    bool ok = true;

    long integer(std::size_t i, long lo, long hi) {
        long v = 0;
        if (i >= w->size() || !parse_int((*w)[i], &v) || v < lo || v > hi) ok = false;
        return v;
    }
    bool flag(std::size_t i) { return integer(i, 0, 1) != 0; }
    double number(std::size_t i) {
        double v = 0;
        if (i >= w->size() || !parse_number((*w)[i], &v)) ok = false;
        return v;
    }
    COLORREF colour(std::size_t i) { return static_cast<COLORREF>(integer(i, 0, 0xFFFFFFFFL)); }
    const std::string& text(std::size_t i) {
        static const std::string none;
        if (i >= w->size()) {
            ok = false;
            return none;
        }
        return (*w)[i];
    }
    Series* series() {
        if (!cur) ok = false;
        return cur;
    }
};

void title(Reader& r, Title& t) {
    const bool visible = r.flag(1);
    const int align = static_cast<int>(r.integer(2, 0, 2));
    if (!r.ok) return;
    t.setVisible(visible);
    t.setAlignment(align);
    t.text().clear();
}
void title_line(Reader& r, Title& t) {
    const std::string& s = r.text(1);
    if (!r.ok) return;
    if (t.text().count() >= kMaxStreamLines) r.ok = false;
    else t.text().add(s);
}

int axis_index(Reader& r) {
    static const char* const kNames[] = {"left", "top", "right", "bottom"};
    const std::string& n = r.text(1);
    for (int a = 0; a < 4; ++a)
        if (n == kNames[a]) return a;
    r.ok = false;
    return 0;
}

using Handler = void (*)(Reader&);
struct Key {
    const char* name;
    Handler fn;
};

// One entry per setting line; "series.points" is read by the loop.
const Key kKeys[] = {
    {"header", [](Reader& r) { title(r, r.c.header()); }},
    {"header.line", [](Reader& r) { title_line(r, r.c.header()); }},
    {"footer", [](Reader& r) { title(r, r.c.footer()); }},
    {"footer.line", [](Reader& r) { title_line(r, r.c.footer()); }},
    {"legend",
     [](Reader& r) {
         const bool v = r.flag(1);
         const int a = static_cast<int>(r.integer(2, 0, 3));
         if (!r.ok) return;
         r.c.legend().setVisible(v);
         r.c.legend().setAlignment(a);
     }},
    {"view3d", [](Reader& r) { r.c.aspect().setView3D(r.flag(1)); }},
    {"canvas.brush", [](Reader& r) { r.c.canvas().brush().setColor(r.colour(1)); }},
    {"scroll", [](Reader& r) { r.c.scroll().setEnable(static_cast<int>(r.integer(1, 0, 3))); }},
    {"zoom.enable", [](Reader& r) { r.c.zoom().setEnable(r.flag(1)); }},
    {"printer.margins",
     [](Reader& r) {
         int m[4];
         for (int i = 0; i < 4; ++i) m[i] = static_cast<int>(r.integer(static_cast<std::size_t>(i) + 1, 0, 45));
         if (r.ok) r.c.printerSettings().setMargins(m[0], m[1], m[2], m[3]);
     }},
    {"axes.visible", [](Reader& r) { r.c.axes().setVisible(r.flag(1)); }},
    {"axis",
     [](Reader& r) {
         const int a = axis_index(r);
         const bool automatic = r.flag(2);
         const double mn = r.number(3), mx = r.number(4);
         const bool visible = r.flag(5), datetime = r.flag(6);
         if (!r.ok || mn > mx) {
             r.ok = false;
             return;
         }
         Axis& x = r.c.axes().axis(static_cast<AxisId>(a));
         x.setMinMax(mn, mx);
         x.setAutomatic(automatic);
         x.setVisible(visible);
         x.setDateTime(datetime);
     }},
    {"axis.grid",
     [](Reader& r) {
         const int a = axis_index(r);
         const bool visible = r.flag(2);
         const COLORREF c = r.colour(3);
         const int width = static_cast<int>(r.integer(4, 1, 100));
         if (!r.ok) return;
         Pen& p = r.c.axes().axis(static_cast<AxisId>(a)).gridPen();
         p.setVisible(visible);
         p.setColor(c);
         p.setWidth(width);
     }},
    {"series",
     [](Reader& r) {
         const long kind = r.integer(1, -1000000, 1000000);
         if (!r.ok) return;
         if (r.c.seriesCount() >= kMaxStreamSeries) {
             r.ok = false;
             return;
         }
         r.cur = &r.c.series(r.c.addSeries(static_cast<int>(kind)));
     }},
    {"series.title",
     [](Reader& r) {
         Series* s = r.series();
         const std::string& t = r.text(1);
         if (r.ok) s->setTitle(t);
     }},
    {"series.colour",
     [](Reader& r) {
         Series* s = r.series();
         const COLORREF c = r.colour(1);
         if (r.ok) s->setColor(c);
     }},
    {"series.visible",
     [](Reader& r) {
         Series* s = r.series();
         const bool v = r.flag(1);
         if (r.ok) s->setVisible(v);
     }},
    {"series.line",
     [](Reader& r) {
         Series* s = r.series();
         const int width = static_cast<int>(r.integer(1, 1, 100));
         const bool pv = r.flag(2);
         const int style = static_cast<int>(r.integer(3, 0, 2));
         if (!r.ok) return;
         s->setLineWidth(width);
         s->asLine().pointer().setVisible(pv);
         s->asLine().pointer().setStyle(style);
     }},
    {"series.marks",
     [](Reader& r) {
         Series* s = r.series();
         const bool v = r.flag(1);
         if (r.ok) s->marks().setVisible(v);
     }},
    {"series.pie",
     [](Reader& r) {
         Series* s = r.series();
         const int x = static_cast<int>(r.integer(1, 0, 100000)), y = static_cast<int>(r.integer(2, 0, 100000));
         if (!r.ok) return;
         s->asPie().setXRadius(x);
         s->asPie().setYRadius(y);
     }},
    {"series.datetime",
     [](Reader& r) {
         Series* s = r.series();
         const bool x = r.flag(1), y = r.flag(2);
         if (!r.ok) return;
         s->xValues().setDateTime(x);
         s->yValues().setDateTime(y);
     }},
};

// The next line of text (without its line end); false at the end.
bool next_line(std::string_view all, std::size_t* at, std::string_view* line) {
    if (*at >= all.size()) return false;
    const std::size_t e = all.find('\n', *at);
    const std::size_t stop = e == std::string_view::npos ? all.size() : e;
    *line = all.substr(*at, stop - *at);
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    *at = e == std::string_view::npos ? all.size() : e + 1;
    return true;
}

bool read_points(Reader& r, std::string_view all, std::size_t* at, long n, Words& w) {
    Series* s = r.series();
    if (!r.ok) return false;
    std::string_view line;
    for (long k = 0; k < n; ++k) {
        if (!next_line(all, at, &line) || !split_words(line, &w) || w.size() != 6 || w[0] != "p") return false;
        r.w = &w;
        const double x = r.number(1), y = r.number(2);
        const bool null = r.flag(3);
        const COLORREF c = r.colour(4);
        if (!r.ok) return false;
        if (null) s->addNullXY(x, y, w[5]);
        else s->addXY(x, y, w[5], c);
    }
    return true;
}

bool read_stream(std::string_view all, Chart& c) {
    std::size_t at = 0;
    std::string_view line;
    Words w;
    if (!next_line(all, &at, &line) || !split_words(line, &w) || w.size() != 2 || w[0] != "MXCHART") return false;
    // The major version is the number before an optional ".minor".
    const std::string& ver = w[1];
    const std::size_t dot = ver.find('.');
    long major = 0;
    if (!parse_int(ver.substr(0, dot), &major) || major != kStreamMajor) return false;
    Reader r{c};
    while (next_line(all, &at, &line)) {
        if (!split_words(line, &w)) return false;
        if (w.empty()) continue;
        if (w[0] == "end") return w.size() == 1;
        r.w = &w;
        if (w[0] == "series.points") {
            const long n = r.integer(1, 0, kMaxStreamPoints);
            if (!r.ok || !read_points(r, all, &at, n, w)) return false;
            continue;
        }
        for (const Key& k : kKeys) {
            if (w[0] != k.name) continue;
            k.fn(r);
            break;
        }
        // Keys of later minor versions are skipped.
        if (!r.ok) return false;
    }
    return false;  // no "end": cut short
}

}  // namespace

bool Chart::loadFromStream(const ChartValue& value) {
    try {
        Chart fresh;
        if (!read_stream(value.bytes, fresh)) return false;
        s_.swap(fresh.s_);
        s_->adopt(this);
        fresh.s_->adopt(&fresh);
        touch();
        return true;
    } catch (const ChartError& e) {
        win32::logf("chart: stream refused: %s", e.what());
    } catch (const std::bad_alloc&) {
        win32::logf("chart: stream refused: out of memory");
    }
    return false;
}

}  // namespace tchart
