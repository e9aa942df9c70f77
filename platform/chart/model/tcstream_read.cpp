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

// Bare words are taken as they stand, so a quote or backslash inside one has no special meaning. A
// quoted text may hold blanks or be empty, and "" still counts as a word, which keeps the later
// words at their positions. A blank line gives true with no words. After false, words holds only
// what was split before the bad spot.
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
        // Trailing blanks end here; without this test the next one would index past the end of the
        // line.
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
                // A backslash as the last character has nothing to escape, so the line is refused.
                if (i >= n) return false;
                const char e = line[i++];
                switch (e) {
                case '"': w += '"'; break;
                case '\\': w += '\\'; break;
                case 'n': w += '\n'; break;
                case 'r': w += '\r'; break;
                case 't': w += '\t'; break;
                case 'x': {
                    // The length is tested first so that neither digit is read past the end.
                    // "\x41" gives 4 * 16 + 1 = 65, the letter A.
                    if (i + 2 > n || hex(line[i]) < 0 || hex(line[i + 1]) < 0) return false;
                    w += static_cast<char>(hex(line[i]) * 16 + hex(line[i + 1]));
                    i += 2;
                    break;
                }
                default: return false;
                }
            }
            // Tested after every character, so an overlong quoted text stops growing as soon as it
            // passes the limit; a text of exactly the limit is accepted.
            if (w.size() > kMaxStreamText) return false;
        }
        if (!closed) return false;
        // The closing quote must end the word: "a"b is refused, not split into two words.
        if (i < n && line[i] != ' ' && line[i] != '\t') return false;
        words->push_back(std::move(w));
    }
    return true;
}

// from_chars stops at the first character it cannot use, so comparing the end pointer refuses
// "12x". It also reads "inf" and "nan", which isfinite turns away, so accepted values can be
// compared and ordered without thinking of NaN.
bool parse_number(const std::string& word, double* v) {
    const char* b = word.data();
    const char* e = b + word.size();
    auto r = std::from_chars(b, e, *v);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(*v);
}

// The plain integer form is tried first because it is exact for large values that a double would
// round. After false, *v may hold a partial result ("12x" leaves 12), so callers must look at the
// answer before the number.
bool parse_int(const std::string& word, long* v) {
    const char* b = word.data();
    const char* e = b + word.size();
    auto r = std::from_chars(b, e, *v);
    if (r.ec == std::errc() && r.ptr == e) return true;
    // Numbers are written in their shortest form: 100000 is "1e+05".
    double d = 0;
    // For "1e+05" the integer read stops after the 1; this one takes the whole word and gives
    // 100000.
    auto rd = std::from_chars(b, e, d);
    // The range is tested before the cast, since converting a double outside the target's range is
    // undefined. Writing the test as a negated "inside" also refuses NaN. "1.5" casts to 1,
    // differs from 1.5 and is refused.
    if (rd.ec != std::errc() || rd.ptr != e || !(d >= -9.2e18 && d <= 9.2e18) ||
        d != static_cast<double>(static_cast<long>(d)))
        return false;
    *v = static_cast<long>(d);
    return true;
}

namespace {

using Words = std::vector<std::string>;

// What the setting handlers share: the model being built, the words of the current line, and the
// series and tool opened last, to which the "series.*" and "tool.*" lines apply. ok only ever goes
// from true to false. The readers below still return something after a failure, so a handler can
// read all its words in a row and test ok once before using them.
struct Reader {
    Chart& c;
    ChartState* st = nullptr;
    Tool* tool = nullptr;
    Series* cur = nullptr;
    const Words* w = nullptr;
    bool ok = true;
    // Settings without a role, set once every part exists.
    struct unnamed_setting {
        long part, id;
        double v;
    };
    std::vector<unnamed_setting> unnamed{};

    // Word 0 is the key, so a handler's own words start at 1. A missing, malformed or out-of-range
    // word clears ok, and the returned number may then lie outside lo to hi. Words beyond those a
    // handler asks for go unnoticed.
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
    // Takes all 32 bits, not only the 24 of an RGB value, so special colour values with high bits
    // pass too.
    COLORREF colour(std::size_t i) { return static_cast<COLORREF>(integer(i, 0, 0xFFFFFFFFL)); }
    // The reference points into the current line's words and holds only until the next line is
    // split; code that keeps the text must copy it.
    const std::string& text(std::size_t i) {
        static const std::string none;
        if (i >= w->size()) {
            ok = false;
            return none;
        }
        return (*w)[i];
    }
    // Null when no "series" line has come yet; ok is then false, so the handlers stop before they
    // use the pointer.
    Series* series() {
        if (!cur) ok = false;
        return cur;
    }
};

// Clears the lines, so this setting has to come before its ".line" settings, which append one line
// each; the other way round the text would be lost.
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
    if (t.text().count() >= kMaxStreamLines)
        r.ok = false;
    else
        t.text().add(s);
}

// Turns an axis name into its AxisId number: left 0, top 1, right 2, bottom 3, and custom axes
// from 4 on, so "custom2" is 6. A custom axis must already have been added by an "axes.custom"
// line, or its name is refused.
int axis_index(Reader& r) {
    static const char* const kNames[] = {"left", "top", "right", "bottom"};
    const std::string& n = r.text(1);
    for (int a = 0; a < 4; ++a)
        if (n == kNames[a]) return a;
    if (n.size() > 6 && n.compare(0, 6, "custom") == 0) {
        long i = 0;
        if (parse_int(n.substr(6), &i) && i >= 0 && i < r.c.axes().customCount())
            return 4 + static_cast<int>(i);
    }
    // 0 is still a valid axis, so axis_of can return a reference even after a failure; callers
    // test ok before they change it.
    r.ok = false;
    return 0;
}

Axis& axis_of(Reader& r) { return r.c.axes().axis(static_cast<AxisId>(axis_index(r))); }

// Reads three words from position at: visibility, colour and width. Words before at are the
// caller's affair and are not checked here. Nothing is set unless all three are good.
void read_pen(Reader& r, Pen& p, std::size_t at) {
    const bool v = r.flag(at);
    const COLORREF c = r.colour(at + 1);
    const int width = static_cast<int>(r.integer(at + 2, 1, 100));
    if (!r.ok) return;
    p.setVisible(v);
    p.setColor(c);
    p.setWidth(width);
}
// Reads five words from position at: name, size, bold, italic and colour, and sets them only when
// all are good.
void read_font(Reader& r, Font& f, std::size_t at) {
    const std::string name = r.text(at);
    const int size = static_cast<int>(r.integer(at + 1, -100000, 100000));
    const bool b = r.flag(at + 2), i = r.flag(at + 3);
    const COLORREF c = r.colour(at + 4);
    if (!r.ok) return;
    f.setName(name);
    f.setSize(size);
    f.setBold(b);
    f.setItalic(i);
    f.setColor(c);
}
// An unknown name still yields a real title, so the pointer is not null; ok is false by then, and
// the callers leave that title alone.
Title* block(Reader& r) {
    const std::string& n = r.text(1);
    if (n == "header") return &r.c.header();
    if (n == "footer") return &r.c.footer();
    if (n == "subtitle") return &r.c.subTitle();
    if (n == "subfooter") return &r.c.subFooter();
    r.ok = false;
    return &r.c.header();
}
// A common bound for settings without a tighter range of their own; it fits an int, so the cast
// loses nothing.
int small(Reader& r, std::size_t i) { return static_cast<int>(r.integer(i, -1000000, 1000000)); }

using Handler = void (*)(Reader&);
// The table's lambdas capture nothing, which lets them convert to this plain function pointer;
// whatever a handler needs must therefore come through the Reader.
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
    {"unnamed",
     [](Reader& r) {
         // Only noted here: part is a position in the order of ChartState::each_part, which
         // depends on the series, custom axes and tools, so it can be resolved only at "end". The
         // range of id leaves the later cast to int exact.
         const long part = r.integer(1, 0, 100000000);
         const long id = r.integer(2, -2147483647L, 2147483647L);
         const double v = r.number(3);
         if (r.ok) r.unnamed.push_back({part, id, v});
     }},
    {"zoom.animation",
     [](Reader& r) {
         const bool on = r.flag(1);
         const int steps = static_cast<int>(r.integer(2, 1, 100000));
         if (!r.ok) return;
         r.c.zoom().setAnimated(on);
         r.c.zoom().setAnimationSteps(steps);
     }},
    {"zoom.button",
     [](Reader& r) {
         const long b = r.integer(1, 1, 4);
         // Of the range 1 to 4 only 1, 2 and 4 are accepted.
         if (r.ok && b == 3) r.ok = false;
         if (r.ok) r.c.zoom().setMouseButton(static_cast<int>(b));
     }},
    {"printer.margins",
     [](Reader& r) {
         int m[4];
         for (int i = 0; i < 4; ++i)
             m[i] = static_cast<int>(r.integer(static_cast<std::size_t>(i) + 1, 0, 45));
         if (r.ok) r.c.printerSettings().setMargins(m[0], m[1], m[2], m[3]);
     }},
    {"axes.visible", [](Reader& r) { r.c.axes().setVisible(r.flag(1)); }},
    {"axis",
     [](Reader& r) {
         const int a = axis_index(r);
         const bool automatic = r.flag(2);
         const double mn = r.number(3), mx = r.number(4);
         const bool visible = r.flag(5), datetime = r.flag(6);
         // A reversed range refuses the stream; equal ends pass. number() lets no NaN through,
         // which would slip past this comparison.
         if (!r.ok || mn > mx) {
             r.ok = false;
             return;
         }
         Axis& x = r.c.axes().axis(static_cast<AxisId>(a));
         // The range goes in before the automatic flag, so the flag from the stream has the last
         // word.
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
    {"subtitle", [](Reader& r) { title(r, r.c.subTitle()); }},
    {"subtitle.line", [](Reader& r) { title_line(r, r.c.subTitle()); }},
    {"subfooter", [](Reader& r) { title(r, r.c.subFooter()); }},
    {"subfooter.line", [](Reader& r) { title_line(r, r.c.subFooter()); }},
    {"title.colour",
     [](Reader& r) {
         Title* t = block(r);
         const COLORREF c = r.colour(2);
         if (r.ok) t->setColor(c);
     }},
    {"title.font",
     [](Reader& r) {
         Title* t = block(r);
         if (r.ok) read_font(r, t->font(), 2);
     }},
    {"legend.more",
     [](Reader& r) {
         const bool cb = r.flag(1), sc = r.flag(2);
         const int style = static_cast<int>(r.integer(3, 0, 3));
         const bool tr = r.flag(4);
         const COLORREF c = r.colour(5);
         const int shadow = small(r, 6), sw = small(r, 7), su = static_cast<int>(r.integer(8, 0, 1));
         if (!r.ok) return;
         Legend& lg = r.c.legend();
         lg.setCheckBoxes(cb);
         lg.setTextInSeriesColours(sc);
         lg.setStyle(style);
         lg.setTransparent(tr);
         lg.setColor(c);
         lg.setShadowSize(shadow);
         lg.symbol().setWidth(sw);
         lg.symbol().setWidthUnit(su);
     }},
    {"legend.round",
     [](Reader& r) {
         const bool round = r.flag(1);
         if (r.ok) r.c.legend().setRoundFrame(round);
     }},
    {"legend.frame", [](Reader& r) { read_pen(r, r.c.legend().framePen(), 3); }},
    {"legend.font", [](Reader& r) { read_font(r, r.c.legend().font(), 2); }},
    {"panel.margins",
     [](Reader& r) {
         const double a = r.number(1), b = r.number(2), c = r.number(3), d = r.number(4);
         if (r.ok) r.c.panel().setMargins(a, b, c, d);
     }},
    {"panel.gradient",
     [](Reader& r) {
         const bool v = r.flag(1);
         const int dir = static_cast<int>(r.integer(2, 0, 6));
         const COLORREF a = r.colour(3), b = r.colour(4);
         if (!r.ok) return;
         Gradient& g = r.c.panel().gradient();
         g.setVisible(v);
         g.setDirection(dir);
         g.setStartColor(a);
         g.setEndColor(b);
     }},
    {"panel.image",
     [](Reader& r) {
         const std::string& path = r.text(1);
         // A picture that cannot be read now is left out, not an error.
         if (r.ok && !path.empty()) r.c.panel().loadBackImage(path);
     }},
    {"tool",
     [](Reader& r) {
         const int kind = static_cast<int>(r.integer(1, -1000000, 1000000));
         if (!r.ok) return;
         // The kind is checked before the tool is made, and the count is bounded so that a stream
         // cannot ask for more than 1000 tools.
         if (!Tools::known(kind) || r.c.tools().count() >= 1000) {
             r.ok = false;
             return;
         }
         // From here on the "tool.*" lines go to this tool, until the next "tool" line.
         r.tool = &r.c.tools().tool(r.c.tools().add(kind));
     }},
    {"tool.set",
     [](Reader& r) {
         Tool* t = r.tool;
         const bool active = r.flag(1);
         // The upper bound is the number of series read so far, so a tool must follow the series
         // it names. With no series yet, only -1 passes.
         const int series = static_cast<int>(r.integer(2, -1, r.c.seriesCount() - 1));
         const int button = static_cast<int>(r.integer(3, 1, 4));
         const int corner = static_cast<int>(r.integer(4, 0, 3));
         const int left = small(r, 5), top = small(r, 6);
         const bool tr = r.flag(7);
         // The bound counts the custom axes read so far, and 4 itself is refused below: with two
         // custom axes, 0 to 3, 5 and 6 pass.
         const int axis = static_cast<int>(r.integer(8, 0, 4 + r.c.axes().customCount()));
         const double start = r.number(9), end = r.number(10);
         const COLORREF c = r.colour(11);
         const int transparency = static_cast<int>(r.integer(12, 0, 100));
         // The missing tool is folded into ok before the first write through t.
         if (!t || axis == 4) r.ok = false;
         if (!r.ok) return;
         t->setActive(active);
         t->series = series;
         t->button = button;
         t->corner = corner;
         t->left = left;
         t->top = top;
         t->transparent = tr;
         t->axis = axis;
         t->start = start;
         t->end = end;
         t->colour = c;
         t->transparency = transparency;
         // The fields above are plain data written directly, so the tool is told of the change
         // once, after the last of them.
         t->touched();
     }},
    {"tool.text",
     [](Reader& r) {
         const std::string& s = r.text(1);
         if (!r.tool) r.ok = false;
         if (r.ok) r.tool->text = s;
     }},
    {"tool.image",
     [](Reader& r) {
         const std::string& s = r.text(1);
         if (!r.tool) r.ok = false;
         if (r.ok && !s.empty()) r.tool->asImage().loadImage(s);
     }},
    {"tool.pen",
     [](Reader& r) {
         if (!r.tool)
             r.ok = false;
         else
             read_pen(r, r.tool->pen, 3);
     }},
    {"tool.font",
     [](Reader& r) {
         if (!r.tool)
             r.ok = false;
         else
             read_font(r, r.tool->font, 2);
     }},
    {"tool.line",
     [](Reader& r) {
         const double a = r.number(1), b = r.number(2), c = r.number(3), d = r.number(4);
         // Lines add up on the tool opened last; the bound keeps one tool to 100000 of them.
         if (!r.tool || r.tool->lines.size() >= 100000) r.ok = false;
         if (r.ok) r.tool->lines.push_back(DrawnLine{a, b, c, d});
     }},
    {"pages",
     [](Reader& r) {
         const int n = static_cast<int>(r.integer(1, 0, kMaxStreamPoints)),
                   cur = static_cast<int>(r.integer(2, 1, kMaxStreamPoints));
         if (!r.ok) return;
         r.c.pages().setPointsPerPage(n);
         // The page is kept aside because the points that make up the pages may not be loaded yet;
         // Chart::loadFromStream sets it after the whole stream is read.
         r.st->pages_current = cur;
     }},
    {"walls.back", [](Reader& r) { r.c.walls().back().setVisible(r.flag(1)); }},
    {"axes.custom",
     [](Reader& r) {
         const bool h = r.flag(1);
         if (!r.ok) return;
         // The order of these lines gives the axes their names: the first is "custom0". They must
         // come before settings that name the axis or refer to its number.
         if (r.c.axes().customCount() >= 1000)
             r.ok = false;
         else
             r.c.axes().addCustom(h);
     }},
    {"axis.place",
     [](Reader& r) {
         Axis& x = axis_of(r);
         const double pos = r.number(2), start = r.number(3), end = r.number(4), inc = r.number(5);
         const int tm = small(r, 6);
         const bool amin = r.flag(7), amax = r.flag(8);
         if (!r.ok) return;
         x.setPositionPercent(pos);
         x.setStartPosition(start);
         x.setEndPosition(end);
         x.setIncrement(inc);
         x.setTitleMargin(tm);
         // The two flags come last so that nothing set above can override what the stream says
         // about them.
         x.setAutomaticMinimum(amin);
         x.setAutomaticMaximum(amax);
     }},
    {"axis.labels",
     [](Reader& r) {
         Axis& x = axis_of(r);
         const bool v = r.flag(2);
         const int style = static_cast<int>(r.integer(3, 0, 4));
         const int angle = small(r, 4), margin = small(r, 5);
         const std::string vf = r.text(6), df = r.text(7);
         if (!r.ok) return;
         x.labels().setVisible(v);
         x.labels().setStyle(style);
         x.labels().setAngle(angle);
         x.labels().setMargin(margin);
         x.labels().setValueFormat(vf);
         x.labels().setDateTimeFormat(df);
     }},
    {"axis.labelfont",
     [](Reader& r) {
         Axis& x = axis_of(r);
         if (r.ok) read_font(r, x.labels().font(), 2);
     }},
    {"axis.title",
     [](Reader& r) {
         Axis& x = axis_of(r);
         const std::string t = r.text(2);
         const bool v = r.flag(3);
         const int angle = small(r, 4);
         if (!r.ok) return;
         x.title().setText(t);
         x.title().setVisible(v);
         x.title().setAngle(angle);
     }},
    {"axis.titlefont",
     [](Reader& r) {
         Axis& x = axis_of(r);
         if (r.ok) read_font(r, x.title().font(), 2);
     }},
    {"axis.ticks",
     [](Reader& r) {
         Axis& x = axis_of(r);
         const int a = small(r, 2), b = small(r, 3), c = small(r, 4),
                   d = static_cast<int>(r.integer(5, 0, 1000));
         if (!r.ok) return;
         x.setTickLength(a);
         x.setInnerTickLength(b);
         x.setMinorTickLength(c);
         x.setMinorTickCount(d);
     }},
    {"axis.pen",
     [](Reader& r) {
         Axis& x = axis_of(r);
         const std::string& which = r.text(2);
         if (!r.ok) return;
         // The word picks one of the axis' four pens; an unknown word refuses the stream. The
         // pen's own settings follow from word 3.
         Pen* p = which == "line"    ? &x.axisPen()
                  : which == "ticks" ? &x.ticksPen()
                  : which == "inner" ? &x.innerTicksPen()
                  : which == "minor" ? &x.minorTicksPen()
                                     : nullptr;
         if (!p)
             r.ok = false;
         else
             read_pen(r, *p, 3);
     }},
    {"series.name",
     [](Reader& r) {
         Series* s = r.series();
         const std::string& t = r.text(1);
         // Series offers no public way to set its name, so this goes through ChartState, which is
         // its friend.
         if (r.ok) ChartState::set_name(*r.st, *s, t);
     }},
    {"series.axes",
     [](Reader& r) {
         Series* s = r.series();
         const int total = r.c.axes().total();
         // The numbers are AxisId values, as axis_index gives them: "series.axes 3 0" means bottom
         // and left. They are bounded by the axes that exist before any axis is fetched.
         const int h = static_cast<int>(r.integer(1, 0, total - 1)),
                   v = static_cast<int>(r.integer(2, 0, total - 1));
         if (!r.ok) return;
         const bool hh = r.c.axes().axis(static_cast<AxisId>(h)).horizontal();
         const bool vh = r.c.axes().axis(static_cast<AxisId>(v)).horizontal();
         // The first axis must be horizontal and the second vertical; "series.axes 0 3" is
         // refused.
         if (!hh || vh)
             r.ok = false;
         else
             ChartState::set_axes(*s, h, v);
     }},
    {"series.each",
     [](Reader& r) {
         Series* s = r.series();
         const bool v = r.flag(1);
         if (r.ok) s->setColorEachPoint(v);
     }},
    {"series.pen",
     [](Reader& r) {
         Series* s = r.series();
         const std::string& which = r.text(1);
         if (!r.ok) return;
         Pen* p = which == "line"    ? &s->asLine().pen()
                  : which == "bar"   ? &s->asBar().borderPen()
                  : which == "arrow" ? &s->marks().arrowPen()
                                     : nullptr;
         if (!p)
             r.ok = false;
         else
             read_pen(r, *p, 3);
     }},
    {"series.bar",
     [](Reader& r) {
         Series* s = r.series();
         const int w = small(r, 1), m = static_cast<int>(r.integer(2, 0, 3)), g = small(r, 3);
         if (!r.ok) return;
         s->asBar().setWidthPercent(w);
         s->asBar().setMultiBar(m);
         s->asBar().setStackGroup(g);
     }},
    {"series.pieauto",
     [](Reader& r) {
         Series* s = r.series();
         const bool v = r.flag(1);
         if (r.ok) s->asPie().setAutoRadius(v);
     }},
    {"series.markstyle",
     [](Reader& r) {
         Series* s = r.series();
         const int style = static_cast<int>(r.integer(1, 0, 9)),
                   every = static_cast<int>(r.integer(2, 1, 1000000));
         const int len = small(r, 3), shape = static_cast<int>(r.integer(4, 0, 1));
         const bool multi = r.flag(5), tr = r.flag(6);
         const COLORREF c = r.colour(7);
         if (!r.ok) return;
         Marks& m = s->marks();
         m.setStyle(style);
         m.setDrawEvery(every);
         m.setArrowLength(len);
         m.setShape(shape);
         m.setMultiLine(multi);
         m.setTransparent(tr);
         m.setColor(c);
     }},
    {"series.marksfont",
     [](Reader& r) {
         Series* s = r.series();
         if (r.ok) read_font(r, s->marks().font(), 2);
     }},
    {"series.function",
     [](Reader& r) {
         Series* s = r.series();
         const int t = static_cast<int>(r.integer(1, -1, 1000000));
         const double period = r.number(2), rsi = r.number(3), macd = r.number(4), boll = r.number(5);
         if (!r.ok) return;
         s->setFunctionType(t);
         s->function().setPeriod(period);
         s->function().rsi().setParameter(rsi);
         s->function().macd().setParameter(macd);
         s->function().bollinger().setParameter(boll);
     }},
    {"series.source",
     [](Reader& r) {
         Series* s = r.series();
         const std::string& t = r.text(1);
         if (r.ok) s->setDataSource(t);
     }},
    {"series",
     [](Reader& r) {
         const long kind = r.integer(1, -1000000, 1000000);
         if (!r.ok) return;
         // Tested before the series is added, so the limit itself can be reached but not passed.
         if (r.c.seriesCount() >= kMaxStreamSeries) {
             r.ok = false;
             return;
         }
         // Opens the block: the "series.*" lines and points that follow go to this series until
         // the next "series" line.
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
         const int style = static_cast<int>(r.integer(3, 0, 9));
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
         const int x = static_cast<int>(r.integer(1, 0, 100000)),
                   y = static_cast<int>(r.integer(2, 0, 100000));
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
    // A last line without a line feed is still returned; a line feed at the very end does not add
    // an empty line after it.
    if (*at >= all.size()) return false;
    const std::size_t e = all.find('\n', *at);
    const std::size_t stop = e == std::string_view::npos ? all.size() : e;
    *line = all.substr(*at, stop - *at);
    // Accepts CR LF line ends as well: from "a\r\nb" the first call gives "a" and leaves *at at 3,
    // on the "b".
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    *at = e == std::string_view::npos ? all.size() : e + 1;
    return true;
}

// Appends n points to the current series and moves *at past their lines. n is only the stream's
// claim: points are stored as their lines are read, so a large count with few lines fails without
// first taking memory for it.
bool read_points(Reader& r, std::string_view all, std::size_t* at, long n, Words& w) {
    Series* s = r.series();
    if (!r.ok) return false;
    std::string_view line;
    for (long k = 0; k < n; ++k) {
        // The word count is exact here, unlike for settings, so a point without a label still
        // needs its "" as the sixth word.
        if (!next_line(all, at, &line) || !split_words(line, &w) || w.size() != 6 || w[0] != "p")
            return false;
        r.w = &w;
        const double x = r.number(1), y = r.number(2);
        const bool null = r.flag(3);
        // Checked for null points too, though addNullXY takes no colour and the value is then
        // dropped.
        const COLORREF c = r.colour(4);
        if (!r.ok) return false;
        if (null)
            s->addNullXY(x, y, w[5]);
        else
            s->addXY(x, y, w[5], c);
    }
    return true;
}

// Checks the heading, then takes one line at a time: "end" finishes, the two settings with data
// lines of their own are read here, and the others go through kKeys. The model is changed as lines
// arrive, so after false it is half filled and must be thrown away; c has to be a chart nobody
// else uses yet, and st its own state.
bool read_stream(std::string_view all, Chart& c, ChartState& st) {
    std::size_t at = 0;
    std::string_view line;
    Words w;
    if (!next_line(all, &at, &line) || !split_words(line, &w) || w.size() != 2 || w[0] != "MXCHART")
        return false;
    // The major version is the number before an optional ".minor".
    const std::string& ver = w[1];
    // Without a dot find gives npos and substr takes the whole word. "1" and "1.7" both give 1 and
    // pass; "2.0" is refused. ver refers into w, so it must not be used once the next line is
    // split.
    const std::size_t dot = ver.find('.');
    long major = 0;
    if (!parse_int(ver.substr(0, dot), &major) || major != kStreamMajor) return false;
    Reader r{c, &st};
    while (next_line(all, &at, &line)) {
        if (!split_words(line, &w)) return false;
        // Blank lines are allowed between settings, but not among the data lines of a points or
        // ohl block, whose word counts are exact.
        if (w.empty()) continue;
        if (w[0] == "end") {
            // "end" must stand alone on its line; whatever follows that line is not looked at.
            if (w.size() != 1) return false;
            std::vector<Part*> parts;
            // Series, axes and tools are complete now, so the numbering matches the one the stored
            // part numbers refer to.
            st.each_part([&parts](Part& p) { parts.push_back(&p); });
            for (const auto& u : r.unnamed) {
                // The handler could only bound the number roughly; the real count is known here
                // and guards the index below.
                if (u.part >= static_cast<long>(parts.size())) return false;
                parts[static_cast<std::size_t>(u.part)]->setUnnamed(static_cast<int>(u.id), u.v);
            }
            return true;
        }
        r.w = &w;
        // Handled here and not in the table, because its data lines move the read position, which
        // a handler cannot reach.
        if (w[0] == "series.points") {
            const long n = r.integer(1, 0, kMaxStreamPoints);
            if (!r.ok || !read_points(r, all, &at, n, w)) return false;
            continue;
        }
        if (w[0] == "series.ohl") {
            const long n = r.integer(1, 0, kMaxStreamPoints);
            Series* s = r.series();
            // One "q" line per point is required, so this block must follow the series' points; a
            // different count would leave the lists out of step with the X and Y values.
            if (!r.ok || n != s->xValues().count()) return false;
            std::vector<double> v[3];
            for (long k = 0; k < n; ++k) {
                if (!next_line(all, &at, &line) || !split_words(line, &w) || w.size() != 4 || w[0] != "q")
                    return false;
                r.w = &w;
                // Columns 1, 2 and 3 are open, high and low, the order in which set_ohl takes
                // them.
                for (int j = 0; j < 3; ++j) v[j].push_back(r.number(static_cast<std::size_t>(j) + 1));
                if (!r.ok) return false;
            }
            ChartState::set_ohl(*s, std::move(v[0]), std::move(v[1]), std::move(v[2]));
            continue;
        }
        // Names are compared whole, so "header" does not catch "header.line". A key that matches
        // nothing leaves ok as it was.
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

// Reads into a separate chart and exchanges the states only on success, so a refused stream leaves
// this chart as it was. A malformed stream answers false without a log line; a ChartError from a
// setter or a lack of memory is logged as well. After success the former series, axes and tools go
// with fresh, so references to them taken earlier no longer hold.
bool Chart::loadFromStream(const ChartValue& value) {
    try {
        Chart fresh;
        if (!read_stream(value.bytes, fresh, *fresh.s_)) return false;
        // 0 means that the stream had no "pages" line. This runs before the exchange, so an error
        // thrown here still leaves the old model in place.
        if (fresh.s_->pages_current > 0) fresh.pages().setCurrentPage(fresh.s_->pages_current);
        s_.swap(fresh.s_);
        // The loaded parts still point at fresh, which is destroyed when this block ends; they
        // have to be pointed at this chart first.
        s_->adopt(this);
        // The old parts now belong to fresh and must not refer to this chart while they are torn
        // down.
        fresh.s_->adopt(&fresh);
        // Called once, after the new state is in place and adopted, so whoever reacts to it meets
        // the complete new model.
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
