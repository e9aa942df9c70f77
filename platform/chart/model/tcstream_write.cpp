// Saving a chart as its value stream.
#include <charconv>

#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"
#include "chart/model/tcstream.h"

namespace tchart {

// Appends text as one quoted token. Quotes, backslashes and control bytes are escaped, so a label
// with a line break can't end the record early: Writer::end() uses a raw newline as the record's
// end. Bytes from 0x80 up pass through unchanged, which keeps UTF-8 text intact.
void put_text(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (char ch : text) {
        // Where plain char is signed, a byte such as 0xC3 would be negative, pass the c < 0x20
        // test and give a negative index into kHex. The unsigned copy prevents both.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                // Two digits are written for every such byte: 0x1F gives 1 from the high half and
                // F from the low half, so \x1F. The fixed width keeps a following letter such as A
                // apart from the code.
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Without a format argument, to_chars gives the shortest text that reads back as the same double,
// whatever the locale. 3.0 becomes 3, but 100000 becomes 1e+05 because that is shorter, so even
// counts and colours must be read as floating point. Flags arrive here converted to 1 or 0.
void put_number(std::string& out, double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    // The longest shortest form of a double is well under 64 characters. If the conversion did
    // fail, an empty range is appended and the field stays blank.
    out.append(buf, r.ec == std::errc() ? r.ptr : buf);
}

namespace {

// Builds records of the form key, space, field, space, field, newline. The field methods return
// the writer so that calls chain, and a record may run over several statements until end() closes
// it. Only text() quotes its value, so whatever goes to key() or word() must hold no spaces of its
// own.
struct Writer {
    std::string out;
    Writer& key(const char* k) {
        out += k;
        return *this;
    }
    Writer& num(double v) {
        out += ' ';
        put_number(out, v);
        return *this;
    }
    Writer& text(const std::string& t) {
        out += ' ';
        put_text(out, t);
        return *this;
    }
    Writer& word(const char* w) {
        out += ' ';
        out += w;
        return *this;
    }
    void end() { out += '\n'; }
};

// Writes one record with the flags, then one name.line record for each line of text, in order. A
// title of two lines named header gives header, header.line, header.line; an empty one gives just
// the first.
void title(Writer& w, const char* name, const Title& t) {
    w.key(name).num(t.visible()).num(t.alignment()).end();
    const std::string line = std::string(name) + ".line";
    for (int i = 0; i < t.text().count(); ++i) w.key(line.c_str()).text(t.text().item(i)).end();
}

const char* const kAxisNames[] = {"left", "top", "right", "bottom"};

// Indexes 0 to 3 take the fixed names and later ones count on from there, so 4 is custom0 and 6 is
// custom2. The index must not be negative.
std::string axis_name(int a) { return a < 4 ? kAxisNames[a] : "custom" + std::to_string(a - 4); }

// Callers with no sub-part to name pass "-" for which. An empty word would leave two spaces in a
// row and blur the field positions.
void pen(Writer& w, const char* key, const std::string& name, const char* which, const Pen& p) {
    w.key(key).word(name.c_str()).word(which).num(p.visible()).num(p.color()).num(p.width()).end();
}
void font(Writer& w, const char* key, const std::string& name, const Font& f) {
    w.key(key)
        .word(name.c_str())
        .text(f.name())
        .num(f.size())
        .num(f.bold())
        .num(f.italic())
        .num(f.color())
        .end();
}

// Every record here repeats the axis name n, so each can be matched to its axis without relying on
// the record before it.
void axis_more(Writer& w, const Axis& x, const std::string& n) {
    w.key("axis.place").word(n.c_str()).num(x.positionPercent()).num(x.startPosition()).num(x.endPosition());
    w.num(x.increment()).num(x.titleMargin()).num(x.automaticMinimum()).num(x.automaticMaximum()).end();
    const AxisLabels& l = x.labels();
    w.key("axis.labels").word(n.c_str()).num(l.visible()).num(l.style()).num(l.angle()).num(l.margin());
    w.text(l.valueFormat()).text(l.dateTimeFormat()).end();
    font(w, "axis.labelfont", n, l.font());
    const AxisTitle& t = x.title();
    w.key("axis.title").word(n.c_str()).text(t.text()).num(t.visible()).num(t.angle()).end();
    font(w, "axis.titlefont", n, t.font());
    w.key("axis.ticks").word(n.c_str()).num(x.tickLength()).num(x.innerTickLength()).num(x.minorTickLength());
    w.num(x.minorTickCount()).end();
    pen(w, "axis.pen", n, "line", x.axisPen());
    pen(w, "axis.pen", n, "ticks", x.ticksPen());
    pen(w, "axis.pen", n, "inner", x.innerTicksPen());
    pen(w, "axis.pen", n, "minor", x.minorTicksPen());
}

}  // namespace

// With with_data false the settings of all series are still written and just their points are left
// out. Fields have no names in the text, so their order within a record is part of the format.
ChartValue Chart::saveToStream(bool with_data) const {
    Writer w;
    w.key("MXCHART 1").end();
    title(w, "header", header());
    title(w, "footer", footer());
    title(w, "subtitle", subTitle());
    title(w, "subfooter", subFooter());
    const Title* blocks[] = {&header(), &footer(), &subTitle(), &subFooter()};
    const char* const names[] = {"header", "footer", "subtitle", "subfooter"};
    // names[i] must stay in step with blocks[i], since the name is all that ties these records to
    // a title.
    for (int i = 0; i < 4; ++i) {
        w.key("title.colour").word(names[i]).num(blocks[i]->color()).end();
        font(w, "title.font", names[i], blocks[i]->font());
    }
    const Legend& lg = legend();
    w.key("legend.more")
        .num(lg.checkBoxes())
        .num(lg.textInSeriesColours())
        .num(lg.style())
        .num(lg.transparent());
    w.num(lg.color()).num(lg.shadowSize()).num(lg.symbol().width()).num(lg.symbol().widthUnit()).end();
    w.key("legend.round").num(lg.roundFrame()).end();
    pen(w, "legend.frame", "frame", "-", lg.framePen());
    font(w, "legend.font", "legend", lg.font());
    const Panel& pn = panel();
    w.key("panel.margins")
        .num(pn.marginLeft())
        .num(pn.marginTop())
        .num(pn.marginRight())
        .num(pn.marginBottom())
        .end();
    const Gradient& g = pn.gradient();
    w.key("panel.gradient").num(g.visible()).num(g.direction()).num(g.startColor()).num(g.endColor()).end();
    w.key("panel.image").text(pn.backImage()).end();
    w.key("pages").num(pages().pointsPerPage()).num(pages().currentPage()).end();
    w.key("walls.back").num(walls().back().visible()).end();
    w.key("legend").num(legend().visible()).num(legend().alignment()).end();
    w.key("view3d").num(aspect().view3D()).end();
    w.key("canvas.brush").num(canvas().brush().color()).end();
    w.key("scroll").num(scroll().enable()).end();
    w.key("zoom.enable").num(zoom().enable()).end();
    w.key("zoom.animation").num(zoom().animated()).num(zoom().animationSteps()).end();
    w.key("zoom.button").num(zoom().mouseButton()).end();
    const PrinterSettings& p = printerSettings();
    w.key("printer.margins")
        .num(p.marginLeft())
        .num(p.marginTop())
        .num(p.marginRight())
        .num(p.marginBottom())
        .end();
    w.key("axes.visible").num(axes().visible()).end();
    // One record for each custom axis comes before the axis records, so the custom axes are
    // announced before names such as custom0 are used.
    for (int i = 0; i < axes().customCount(); ++i)
        w.key("axes.custom").num(axes().custom(i).horizontal()).end();
    for (int a = 0; a < axes().total(); ++a) {
        const Axis& x = axes().axis(static_cast<AxisId>(a));
        const std::string n = axis_name(a);
        w.key("axis").word(n.c_str()).num(x.automatic()).num(x.userMinimum()).num(x.userMaximum());
        w.num(x.visible()).num(x.dateTime()).end();
        w.key("axis.grid").word(n.c_str()).num(x.gridPen().visible()).num(x.gridPen().color());
        w.num(x.gridPen().width()).end();
        axis_more(w, x, n);
    }
    // The series records carry no index. Each belongs to the latest "series" record above it, so
    // that one has to come first in the block.
    for (int i = 0; i < seriesCount(); ++i) {
        const Series& s = series(i);
        w.key("series").num(s.kind()).end();
        w.key("series.title").text(s.title()).end();
        w.key("series.colour").num(s.color()).end();
        w.key("series.visible").num(s.visible()).end();
        // The line, pie and bar settings are written for every series whatever its kind().
        w.key("series.line")
            .num(s.lineWidth())
            .num(s.asLine().pointer().visible())
            .num(s.asLine().pointer().style());
        w.end();
        w.key("series.marks").num(s.marks().visible()).end();
        w.key("series.pie").num(s.asPie().xRadius()).num(s.asPie().yRadius()).end();
        w.key("series.datetime").num(s.xValues().dateTime()).num(s.yValues().dateTime()).end();
        w.key("series.name").text(s.name()).end();
        w.key("series.axes")
            .num(static_cast<int>(s.horizontalAxisId()))
            .num(static_cast<int>(s.verticalAxisId()))
            .end();
        w.key("series.each").num(s.colorEachPoint()).end();
        pen(w, "series.pen", "line", "-", s.asLine().pen());
        const BarPart& b = s.asBar();
        w.key("series.bar").num(b.widthPercent()).num(b.multiBar()).num(b.stackGroup()).end();
        pen(w, "series.pen", "bar", "-", b.borderPen());
        w.key("series.pieauto").num(s.asPie().autoRadius()).end();
        const Marks& m = s.marks();
        w.key("series.markstyle").num(m.style()).num(m.drawEvery()).num(m.arrowLength()).num(m.shape());
        w.num(m.multiLine()).num(m.transparent()).num(m.color()).end();
        pen(w, "series.pen", "arrow", "-", m.arrowPen());
        font(w, "series.marksfont", "marks", m.font());
        const FunctionPart& f = s.function();
        w.key("series.function").num(s.functionType()).num(f.period()).num(f.rsi().parameter());
        w.num(f.macd().parameter()).num(f.bollinger().parameter()).end();
        std::string src;
        // Joins the source names with commas: a and b give "a,b", and no sources give an empty
        // quoted text.
        for (const std::string& name : s.dataSource()) src += (src.empty() ? "" : ",") + name;
        w.key("series.source").text(src).end();
        // A functionType() of 0 or more marks a series with a function. Its settings and sources
        // are already written above, so its points are skipped, as they are for every series when
        // with_data is false.
        if (!with_data || s.functionType() >= 0) continue;
        const int n = s.count();
        // The count goes ahead of the points, so the number of "p" records that follow is known
        // beforehand.
        w.key("series.points").num(n).end();
        const std::vector<double>& xs = s.xValues().values();
        const std::vector<double>& ys = s.yValues().values();
        for (int k = 0; k < n; ++k) {
            // A null point keeps its record, with its stored X and Y and the flag set, so the
            // number of records still matches n.
            w.key("p")
                .num(xs[static_cast<std::size_t>(k)])
                .num(ys[static_cast<std::size_t>(k)])
                .num(s.isNull(k));
            w.num(s.pointColor(k)).text(s.pointLabel(k)).end();
        }
        // Written when there is one open value for each point. The test n > 0 keeps an empty
        // series, where 0 == 0 would hold, from writing a bare header. The high and low values are
        // read by the same index, so they need n entries too.
        if (s.openValues().count() == n && n > 0) {
            w.key("series.ohl").num(n).end();
            for (int k = 0; k < n; ++k) {
                const std::size_t q = static_cast<std::size_t>(k);
                w.key("q")
                    .num(s.openValues().values()[q])
                    .num(s.highValues().values()[q])
                    .num(s.lowValues().values()[q])
                    .end();
            }
        }
    }
    // As with series, the tool records have no index and belong to the latest "tool" record.
    for (int i = 0; i < tools().count(); ++i) {
        const Tool& t = tools().tool(i);
        w.key("tool").num(t.kind()).end();
        w.key("tool.set").num(t.active()).num(t.series).num(t.button).num(t.corner).num(t.left).num(t.top);
        w.num(t.transparent).num(t.axis).num(t.start).num(t.end).num(t.colour).num(t.transparency).end();
        w.key("tool.text").text(t.text).end();
        w.key("tool.image").text(t.image).end();
        pen(w, "tool.pen", "tool", "-", t.pen);
        font(w, "tool.font", "tool", t.font);
        for (const DrawnLine& l : t.lines) w.key("tool.line").num(l.x0).num(l.y0).num(l.x1).num(l.y1).end();
    }
    // Settings without a role: the part by its place in the chart's order.
    long k = 0;
    // k goes up for every part, even one with nothing to write. If just the first and third parts
    // have such settings, their records carry 0 and 2. The numbers hold only while each_part
    // visits the parts in the same order, so a changed order would attach settings to other parts.
    s_->each_part([&](Part& p) {
        for (const auto& [id, v] : p.unnamed_) w.key("unnamed").num(k).num(id).num(v).end();
        ++k;
    });
    // The closing record marks a complete stream; a text cut short lacks it.
    w.key("end").end();
    // The buffer is given up here, so w must not be used after this.
    return ChartValue{std::move(w.out)};
}

}  // namespace tchart
