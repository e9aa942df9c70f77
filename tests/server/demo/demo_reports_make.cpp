// The demo's report files: the report code of "ExecuteReport" and the
// Expression Explorer's information file, made from the table of
// demo_reports.cpp and the demo database.
#include <strings.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "server/demo/demo_compute.h"
#include "server/demo/demo_cond.h"
#include "server/demo/demo_db.h"
#include "server/demo/demo_reports.h"
#include "server/demo/records/records.h"

namespace demoreports {

namespace {

const std::vector<demodb::indicator>& reportinds(const report& rep) {
    return rep.quarterly ? demodb::interiminds() : demodb::annualinds();
}

const std::vector<int>& reportends(const report& rep) {
    return rep.quarterly ? demodb::get().quarters : demodb::get().years;
}

// The value of an indicator name ("pat", "prior.pat") of the companies at
// rows cos in period k: one company's own, or the sum over several (a
// per-share figure has no sum: NaN); known false for a name the report's
// periods do not have.
double namedvalue(const report& rep, const std::vector<std::size_t>& cos, std::size_t k,
                  const std::string& name, bool* known) {
    const demodb::db& d = demodb::get();
    std::string n = name;
    bool prior = false;
    if (strncasecmp(n.c_str(), "prior.", 6) == 0) {
        n = n.substr(6);
        prior = true;
    }
    const int i = demodb::findind(reportinds(rep), n);
    *known = i >= 0;
    if (i < 0 || (prior && k == 0) || cos.empty()) return NAN;
    const auto at = static_cast<std::size_t>(i);
    if (cos.size() > 1 && strcasecmp(reportinds(rep)[at].unit, "Rs.") == 0) return NAN;
    const auto& table = rep.quarterly ? d.interim : d.annual;
    double sum = 0;
    for (std::size_t c : cos) sum += table[c][prior ? k - 1 : k][at];
    return sum;
}

std::string cellnumber(double v) {
    if (!std::isfinite(v)) return "NA";
    char s[64];
    std::snprintf(s, sizeof s, "%.2f", v);
    return s;
}

// What a guide asks for, checked against the table and the database.
struct request {
    const report* rep = nullptr;
    std::vector<std::size_t> cos;  // rows in the database's companies: one, or a set's or an index's
    double scale = 1;              // currency units per crore
    std::string currency;          // its name, "Rs. Crore" or "Rs. Million"
};

// The rows in the database's companies of an entity: a user's set file
// (a path under "usersets/") or a set of the demo's set master (set true),
// else a company, or an index's constituents; none, with why, for one the
// demo or the user does not have.
std::vector<std::size_t> entityrows(bool set, const std::string& cocode, const usersets& sets,
                                    std::string& why) {
    const demodb::db& d = demodb::get();
    std::vector<std::size_t> rows;
    auto add = [&](int code) {
        if (const int at = d.coindex(code); at >= 0) rows.push_back(static_cast<std::size_t>(at));
    };
    if (set && strncasecmp(cocode.c_str(), "usersets/", 9) == 0) {
        bool found = false;
        std::vector<int> codes = sets ? sets(cocode, &found) : std::vector<int>{};
        // A company the file names twice is counted once.
        std::sort(codes.begin(), codes.end());
        codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
        for (int code : codes) add(code);
        if (!found)
            why = "The user has no set of companies \"" + cocode + "\"";
        else if (rows.empty())
            why = "The user's set \"" + cocode + "\" holds no company of the database";
        return rows;
    }
    if (set) {
        bool found = false;
        for (int code : democompute::setcompanies(cocode, &found)) add(code);
        if (rows.empty()) why = "Unknown set of companies \"" + cocode + "\"";
        return rows;
    }
    why = "Unknown company code \"" + cocode + "\"";
    char* end = nullptr;
    const long n = std::strtol(cocode.c_str(), &end, 10);
    if (cocode.empty() || *end || n <= 0 || n > INT_MAX) return rows;
    add(static_cast<int>(n));
    for (const demodb::index_t& x : d.indices)
        if (x.code == n)
            for (int code : x.constituents) add(code);
    return rows;
}

bool readrequest(const std::string& guide, const char* shadeoption, const usersets& sets, request& q,
                 std::string& why) {
    std::string code, shade, agg, cocode;
    demorecords::option(guide, "-report_code", code);
    demorecords::option(guide, shadeoption, shade);
    demorecords::option(guide, "-isagg", agg);
    demorecords::option(guide, "-cocode", cocode);
    demorecords::option(guide, "-currency", q.currency);
    q.rep = find(code);
    if (!q.rep) {
        why = "Unknown report \"" + code + "\"";
        return false;
    }
    if (!shade.empty() && strcasecmp(shade.c_str(), q.rep->shade) != 0 &&
        strcasecmp(shade.c_str(), "DEF") != 0) {
        why = std::string("The report \"") + q.rep->title + "\" has no shade \"" + shade + "\"";
        return false;
    }
    q.cos = entityrows(!agg.empty() && agg != "0", cocode, sets, why);
    if (q.cos.empty()) return false;
    why.clear();
    q.scale = perCrore(q.currency);
    if (q.scale == 0) {
        why = "No figures in \"" + q.currency + "\": the reports are in Rs. Crore or Rs. Million";
        return false;
    }
    q.currency = q.scale == 1 ? "Rs. Crore" : "Rs. Million";
    return true;
}

double shownvalue(const request& q, const row& r, std::size_t k) {
    const double v = value(*q.rep, r, q.cos, k);
    return strcasecmp(r.unit, "Rs. Crore") == 0 ? v * q.scale : v;
}

bool hasmoney(const report& rep) {
    for (const row& r : rep.rows)
        if (strcasecmp(r.unit, "Rs. Crore") == 0) return true;
    return false;
}

// The names a rule reads, in order, each once.
std::vector<std::string> rulenames(const std::string& rule) {
    std::vector<std::string> out;
    auto namechar = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.';
    };
    for (std::size_t at = 0; at < rule.size();) {
        if (!namechar(rule[at])) {
            ++at;
            continue;
        }
        std::size_t e = at;
        while (e < rule.size() && namechar(rule[e])) ++e;
        const std::string w = rule.substr(at, e - at);
        const bool digit = w[0] >= '0' && w[0] <= '9';
        bool seen = false;
        for (const std::string& o : out) seen = seen || o == w;
        if (!digit && !seen && (e >= rule.size() || rule[e] != '(')) out.push_back(w);
        at = e;
    }
    return out;
}

// An indicator's field number in the database (its place in its list,
// from 1; the quarterly ones from 501).
long basefield(const report& rep, const std::string& name) {
    const std::string n = strncasecmp(name.c_str(), "prior.", 6) == 0 ? name.substr(6) : name;
    const int i = demodb::findind(reportinds(rep), n);
    return i < 0 ? 0 : i + 1 + (rep.quarterly ? 500 : 0);
}

// The explorer's level 0 of row r in period k: the row and the values its
// rule reads ("BF"), the rule ("TE") and the links of the names ("BL").
std::string explorerlevel(const request& q, const row& r, std::size_t k) {
    const report& rep = *q.rep;
    const std::size_t n = static_cast<std::size_t>(&r - rep.rows.data());
    std::string bf = "~|D|0|1|", bl = "|";
    bf.append(r.title).append("|R|").append(cellnumber(shownvalue(q, r, k)));
    bl.append(r.title).append("|").append(std::to_string(fieldno(rep, n))).append("|N");
    for (const std::string& name : rulenames(r.rule)) {
        bool known = false;
        double v = namedvalue(rep, q.cos, k, name, &known);
        const std::string base = strncasecmp(name.c_str(), "prior.", 6) == 0 ? name.substr(6) : name;
        const int i = demodb::findind(reportinds(rep), base);
        if (i >= 0 && strcasecmp(reportinds(rep)[static_cast<std::size_t>(i)].unit, "Rs. Crore") == 0)
            v *= q.scale;
        bf.append("~|D|1|0|").append(name).append("|R|").append(cellnumber(v));
        bl.append("|").append(name).append("|").append(std::to_string(basefield(rep, name))).append("|N");
    }
    std::string level = "TA:1\nBF:";
    return level.append(bf)
        .append("\nTE:")
        .append(r.title)
        .append(" = ")
        .append(r.rule)
        .append("\nBL:")
        .append(bl)
        .append("\n");
}

}  // namespace

double perCrore(const std::string& currency) {
    if (currency.empty() || currency == "01" || strcasecmp(currency.c_str(), "Rs. Crore") == 0) return 1;
    if (currency == "02" || strcasecmp(currency.c_str(), "Rs. Million") == 0) return 10;
    return 0;
}

double value(const report& rep, const row& r, const std::vector<std::size_t>& cos, std::size_t k) {
    const democompute::lookup look = [&](const std::string& name, bool* known) {
        return namedvalue(rep, cos, k, name, known);
    };
    double v = NAN;
    if (!democompute::evaluate(r.rule, look, &v, nullptr)) return NAN;
    return v;
}

std::vector<std::size_t> periods(const report& rep, long noofyears) {
    const std::size_t have = reportends(rep).size();
    std::size_t want = rep.quarterly ? 8 : 5;
    if (noofyears > 0)
        want = static_cast<std::size_t>(noofyears < 100 ? noofyears : 100) * (rep.quarterly ? 4 : 1);
    if (want > have) want = have;
    std::vector<std::size_t> out;
    for (std::size_t k = have - want; k < have; ++k) out.push_back(k);
    return out;
}

long fieldno(const report& rep, std::size_t n) {
    return static_cast<long>(&rep - reports().data() + 1) * 100 + static_cast<long>(n) + 1;
}

answer genrep(const std::string& guide, const usersets& sets) {
    answer a;
    request q;
    if (!readrequest(guide, "-rep_shade", sets, q, a.error)) return a;
    std::string years;
    demorecords::option(guide, "-noofyears", years);
    const std::vector<std::size_t> ks = periods(*q.rep, std::strtol(years.c_str(), nullptr, 10));
    const std::vector<int>& dates = reportends(*q.rep);
    // "setst RrCcr1c1 text", appended piece by piece (GCC 12 warns falsely
    // of the bounds of a chain that starts with a literal in an optimised
    // build).
    std::string& t = a.text;
    const auto setst = [&t](std::size_t r, std::size_t c, const std::string& text) {
        t.append("setst R").append(std::to_string(r)).append("C").append(std::to_string(c));
        t.append("r1c1 ").append(text).append("\n");
    };
    const auto quoted = [](const std::string& text) {
        return std::string(1, '\'').append(text).append(1, '\'');
    };
    t.append("setrowcount ").append(std::to_string(q.rep->rows.size() + 1)).append("\nsetcolcount ");
    t.append(std::to_string(ks.size() + 1)).append("\nsetwidth R0C0r1c1 260\nYearList");
    for (std::size_t k : ks) t.append(":").append(std::to_string(dates[k]));
    t.append("\n");
    setst(0, 0, quoted(hasmoney(*q.rep) ? q.currency : std::string()));
    for (std::size_t j = 0; j < ks.size(); ++j) setst(0, j + 1, quoted(demodb::monthyear(dates[ks[j]])));
    for (std::size_t i = 0; i < q.rep->rows.size(); ++i) {
        const row& r = q.rep->rows[i];
        setst(i + 1, 0, quoted(r.title));
        for (std::size_t j = 0; j < ks.size(); ++j) setst(i + 1, j + 1, cellnumber(shownvalue(q, r, ks[j])));
    }
    // The periods and the figures to the right, the first row and column
    // kept in view.
    t += "sethalign R0C1r>c> 2\nsetfreeze R0C0r1c1\n";
    a.ok = true;
    return a;
}

answer genee(const std::string& guide, const usersets& sets) {
    answer a;
    request q;
    if (!readrequest(guide, "-report_shade", sets, q, a.error)) return a;
    const report& rep = *q.rep;
    std::string list;
    for (std::size_t n = 0; n < rep.rows.size(); ++n)
        list.append("|").append(rep.rows[n].title).append("|").append(std::to_string(fieldno(rep, n)));
    std::string year, indicator, tab, expr;
    const bool hasyear = demorecords::option(guide, "-year", year);
    demorecords::option(guide, "-indicator", indicator);
    demorecords::option(guide, "-tabnum", tab);
    std::string why;
    const row* r = rep.rows.empty() ? nullptr : &rep.rows.front();
    if (!indicator.empty()) {
        r = nullptr;
        for (const row& x : rep.rows)
            if (strcasecmp(x.title, indicator.c_str()) == 0) r = &x;
    }
    const std::vector<int>& dates = reportends(rep);
    std::size_t k = dates.size();
    for (std::size_t x = 0; hasyear && x < dates.size(); ++x)
        if (std::to_string(dates[x]) == year) k = x;
    if (demorecords::option(guide, "-expr", expr) || guide.find("-justtbl") != std::string::npos)
        why = "The demo keeps no source documents";
    else if (!r)
        why = "No indicator \"" + indicator + "\" in " + rep.title;
    else if (hasyear && k == dates.size())
        why = "No figures for " + year + " in " + rep.title;
    else if (std::strtol(tab.c_str(), nullptr, 10) > 0)
        why = "Level " + tab + ": the demo's rules have one level";
    a.text = why.empty() ? "ST:1\n" : std::string("ST:0\nER:").append(why).append("\n");
    a.text.append("TL:").append(list).append("\n");
    if (why.empty() && hasyear) a.text += explorerlevel(q, *r, k);
    a.ok = true;
    return a;
}

}  // namespace demoreports
