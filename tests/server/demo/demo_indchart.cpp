#include "server/demo/demo_indchart.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "server/demo/demo_compute.h"
#include "server/demo/demo_db.h"
#include "server/demo/demo_reports.h"
#include "server/demo/records/records.h"

namespace democompute {

namespace {

using demorecords::option;

// The plot types the chart dialog offers; another draws as bars.
constexpr const char* kPlotTypes[] = {"Bar", "Line", "Point", "Area", "Pie", "FastLine"};

// A series to draw: its indicator, its title (without the unit) and its
// plot type.
struct drawn {
    statementind ind;
    std::string title, plot;
};

std::string trimmed(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The series of "-seriesdata{@label|code|name|plot type|info|key|info
// shown@...}": each record names its indicator by code, else by name;
// "None" leaves its slot empty. False with why for a record that does not
// read or an indicator the demo does not have.
bool readseries(const std::string& data, std::vector<drawn>& out, std::string& why) {
    for (const std::string& record : demorecords::fields(data, '@')) {
        if (trimmed(record).empty()) continue;
        const std::vector<std::string> f = demorecords::fields(record, '|');
        if (f.size() < 4) {
            why = "The series \"" + record + "\" does not read: label|code|name|plot type|... expected";
            return false;
        }
        const std::string code = trimmed(f[1]), name = trimmed(f[2]);
        if (strcasecmp(code.c_str(), "None") == 0 || strcasecmp(name.c_str(), "None") == 0) continue;
        drawn d;
        if (!(!code.empty() && findstatementind(code, &d.ind)) &&
            !(!name.empty() && findstatementind(name, &d.ind))) {
            why = "The demo has no figures of \"" + (name.empty() ? code : name) + "\"";
            return false;
        }
        d.title = name.empty() ? d.ind.desc : name;
        d.plot = "Bar";
        for (const char* t : kPlotTypes)
            if (strcasecmp(trimmed(f[3]).c_str(), t) == 0) d.plot = t;
        out.push_back(d);
    }
    if (out.empty()) why = "No indicator chosen: pick an indicator for a series";
    return !out.empty();
}

bool digits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The first and last day of one side of a range ("yyyy", "yyyymm" or
// "yyyymmdd"); false for any other text.
bool sidedays(const std::string& side, int* from, int* to) {
    const std::string s = trimmed(side);
    if (!digits(s)) return false;
    const int v = std::atoi(s.c_str());
    if (s.size() == 4) return *from = v * 10000 + 101, *to = v * 10000 + 1231, true;
    if (s.size() == 6) return *from = v * 100 + 1, *to = v * 100 + 31, true;
    if (s.size() == 8) return *from = *to = v, true;
    return false;
}

// The range asked: the last count periods, or the days from..to.
struct span {
    int count = 0;  // 0: a range of days
    int from = 0, to = 0;
};

bool readspan(const std::string& gdate, const std::string& gfreq, span& s, std::string& why) {
    const std::string text = trimmed(gdate);
    const std::size_t dash = text.find('-');
    if (dash != std::string::npos) {
        int f = 0, t = 0, ignored = 0;
        if (!sidedays(text.substr(0, dash), &s.from, &ignored) || !sidedays(text.substr(dash + 1), &f, &t)) {
            why = "The date range \"" + text + "\" does not read: yyyy, yyyymm or yyyymmdd on each side";
            return false;
        }
        s.to = t;
        return true;
    }
    if (!digits(text) || text.size() > 9) {
        why = "The number of observations \"" + text + "\" does not read";
        return false;
    }
    s.count = std::atoi(text.c_str());
    if (s.count < 1) {
        why = "No period to draw: ask for at least one observation";
        return false;
    }
    const std::string freq = trimmed(gfreq);
    if (strcasecmp(freq.c_str(), "Y") != 0 && strcasecmp(freq.c_str(), "Q") != 0) {
        why = "The demo draws indicator charts by years or quarters, not by \"" + freq + "\"";
        return false;
    }
    return true;
}

// The periods of an indicator the span keeps (indexes into the years or
// quarters, in order).
std::vector<std::size_t> periods(const statementind& ind, const span& s) {
    const demodb::db& d = demodb::get();
    const std::vector<int>& ends = ind.quarterly ? d.quarters : d.years;
    std::vector<std::size_t> out;
    const std::size_t first = s.count && static_cast<std::size_t>(s.count) < ends.size()
                                  ? ends.size() - static_cast<std::size_t>(s.count)
                                  : 0;
    for (std::size_t k = first; k < ends.size(); ++k)
        if (s.count || (ends[k] >= s.from && ends[k] <= s.to)) out.push_back(k);
    return out;
}

std::string number(double v) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f", v);
    return s;
}

// Report code lines of the chart: its title, then each series with its
// points at the period ends, then the value axis' ends.
std::string reportcode(const std::string& title, const std::vector<drawn>& series,
                       const std::vector<std::vector<std::size_t>>& ks, std::size_t c, double scale) {
    const demodb::db& d = demodb::get();
    const std::string chart = "-chartobj{TheChart}";
    std::string out = "atitle '" + chart + " -title{" + title + "}'\n";
    for (std::size_t i = 0; i < series.size(); ++i) {
        const drawn& s = series[i];
        const std::string ix = " -seriesix{" + std::to_string(i) + "}";
        out += "addseries '" + chart + " -stype{" + s.plot + "}'\n";
        out += "setdatetime '" + chart + ix + "'\n";
        const bool money = strcasecmp(s.ind.unit.c_str(), "Rs. Crore") == 0;
        const std::string unit = money && scale != 1 ? "Rs. Million" : s.ind.unit;
        out += "legend '" + chart + ix + " -legend{" + s.title + " (" + unit + ")}'\n";
        const std::vector<int>& ends = s.ind.quarterly ? d.quarters : d.years;
        const double f = money ? scale : 1;
        for (std::size_t k : ks[i]) {
            const double v = statementvalue(s.ind, c, k);
            if (std::isnan(v)) continue;
            out += "addxy '" + chart + ix + " -isdate{1} -xdata{" + std::to_string(ends[k]) + "} -ydata{" +
                   number(v * f) + "} -title{" + demodb::monthyear(ends[k]) + "}'\n";
        }
    }
    // The plotter leaves the value axis' ends to the chart: they are set
    // around the points, a tenth of their span beyond them.
    out += "setminmax '" + chart + " -percent{10}'\n";
    return out;
}

}  // namespace

indchart indicatorchart(const std::string& command) {
    indchart a;
    if (strcasecmp(verb(command).c_str(), "IndicatorChart") != 0) {
        a.error = "The demo server does not answer this chart request";
        return a;
    }
    const demodb::db& d = demodb::get();
    std::string cocode, data, gdate, gfreq, title, currency;
    option(command, "-cocode", cocode);
    option(command, "-gdate", gdate);
    option(command, "-gfreq", gfreq);
    option(command, "-gtitle", title);
    option(command, "-currency", currency);
    cocode = trimmed(cocode);
    const int c = digits(cocode) && cocode.size() < 9 ? d.coindex(std::atoi(cocode.c_str())) : -1;
    if (c < 0) {
        a.error = "The demo has no company \"" + cocode + "\"";
        return a;
    }
    std::vector<drawn> series;
    if (!option(command, "-seriesdata", data)) {
        a.error = "The chart request names no series";
        return a;
    }
    span s;
    if (!readseries(data, series, a.error) || !readspan(gdate, gfreq, s, a.error)) return a;
    const double scale = demoreports::perCrore(currency);
    if (scale == 0) {
        a.error = "No figures in \"" + currency + "\": the charts are in Rs. Crore or Rs. Million";
        return a;
    }
    std::vector<std::vector<std::size_t>> ks;
    for (const drawn& x : series) {
        if (s.count && x.ind.quarterly != (strcasecmp(trimmed(gfreq).c_str(), "Q") == 0)) {
            a.error = x.ind.desc + (x.ind.quarterly ? " is a figure of the quarters: choose Quarters"
                                                    : " is a figure of the years: choose Years");
            return a;
        }
        ks.push_back(periods(x.ind, s));
        if (ks.back().empty()) {
            a.error = "No figures of " + x.ind.desc + " from " + trimmed(gdate);
            return a;
        }
    }
    const demodb::company& co = d.companies[static_cast<std::size_t>(c)];
    a.code = reportcode(title.empty() ? co.name : title + ": " + co.name, series, ks,
                        static_cast<std::size_t>(c), scale);
    a.ok = true;
    return a;
}

}  // namespace democompute
