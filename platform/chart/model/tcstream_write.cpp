// Saving a chart as its value stream.
#include <charconv>

#include "chart/model/tcchart.h"
#include "chart/model/tcstate.h"
#include "chart/model/tcstream.h"

namespace tchart {

void put_text(std::string& out, std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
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

void put_number(std::string& out, double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ec == std::errc() ? r.ptr : buf);
}

namespace {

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

void title(Writer& w, const char* name, const Title& t) {
    w.key(name).num(t.visible()).num(t.alignment()).end();
    const std::string line = std::string(name) + ".line";
    for (int i = 0; i < t.text().count(); ++i) w.key(line.c_str()).text(t.text().item(i)).end();
}

const char* const kAxisNames[] = {"left", "top", "right", "bottom"};

}  // namespace

ChartValue Chart::saveToStream(bool with_data) const {
    Writer w;
    w.key("MXCHART 1").end();
    title(w, "header", header());
    title(w, "footer", footer());
    w.key("legend").num(legend().visible()).num(legend().alignment()).end();
    w.key("view3d").num(aspect().view3D()).end();
    w.key("canvas.brush").num(canvas().brush().color()).end();
    w.key("scroll").num(scroll().enable()).end();
    w.key("zoom.enable").num(zoom().enable()).end();
    const PrinterSettings& p = printerSettings();
    w.key("printer.margins").num(p.marginLeft()).num(p.marginTop()).num(p.marginRight()).num(p.marginBottom()).end();
    w.key("axes.visible").num(axes().visible()).end();
    for (int a = 0; a < 4; ++a) {
        const Axis& x = axes().axis(static_cast<AxisId>(a));
        w.key("axis").word(kAxisNames[a]).num(x.automatic()).num(x.userMinimum()).num(x.userMaximum());
        w.num(x.visible()).num(x.dateTime()).end();
        w.key("axis.grid").word(kAxisNames[a]).num(x.gridPen().visible()).num(x.gridPen().color());
        w.num(x.gridPen().width()).end();
    }
    for (int i = 0; i < seriesCount(); ++i) {
        const Series& s = series(i);
        w.key("series").num(s.kind()).end();
        w.key("series.title").text(s.title()).end();
        w.key("series.colour").num(s.color()).end();
        w.key("series.visible").num(s.visible()).end();
        w.key("series.line").num(s.lineWidth()).num(s.asLine().pointer().visible()).num(s.asLine().pointer().style());
        w.end();
        w.key("series.marks").num(s.marks().visible()).end();
        w.key("series.pie").num(s.asPie().xRadius()).num(s.asPie().yRadius()).end();
        w.key("series.datetime").num(s.xValues().dateTime()).num(s.yValues().dateTime()).end();
        if (!with_data) continue;
        const int n = s.count();
        w.key("series.points").num(n).end();
        const std::vector<double>& xs = s.xValues().values();
        const std::vector<double>& ys = s.yValues().values();
        for (int k = 0; k < n; ++k) {
            w.key("p").num(xs[static_cast<std::size_t>(k)]).num(ys[static_cast<std::size_t>(k)]).num(s.isNull(k));
            w.num(s.pointColor(k)).text(s.pointLabel(k)).end();
        }
    }
    w.key("end").end();
    return ChartValue{std::move(w.out)};
}

}  // namespace tchart
