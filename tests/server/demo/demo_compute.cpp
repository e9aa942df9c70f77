#include "server/demo/demo_compute.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include "server/demo/demo_cond.h"
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"
#include "expr/cfenc.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"

namespace democompute {

namespace {

// ---- a sheet in memory -------------------------------------------------------------

// A number is written as its form says: a real, a day (yyyymmdd, the
// sheet's date kind, which the output sheet shows in the user's date
// format) or a whole number (a year); it compares as its number either way.
struct cell {
    enum kind_t { empty, text, number, na } kind = empty;
    std::string s;
    double d = 0;
    enum form_t { real, day, whole } form = real;
};
using table = std::vector<std::vector<cell>>;

cell txt(const std::string& s) { return {cell::text, s, 0}; }
cell numc(double d) { return std::isfinite(d) ? cell{cell::number, "", d} : cell{cell::na, "", 0}; }
cell dayc(int ymd) {
    return ymd > 0 ? cell{cell::number, "", static_cast<double>(ymd), cell::day} : cell{cell::na, "", 0};
}
cell wholec(int n) { return {cell::number, "", static_cast<double>(n), cell::whole}; }

struct layout {
    int fr = 2, fc = 2, hr = 1, hc = 1;
};

bool writesheet(const std::string& base, const table& t, layout l = {}) {
    const std::string f = base + ".f", v = base + ".v";
    std::error_code ec;
    std::filesystem::remove(f, ec);
    std::filesystem::remove(v, ec);
    chfvkv::cffvf store(f.c_str(), v.c_str());
    cwrcs sheet(&store);
    if (sheet.load() != 0) return false;
    int rc = sheet.setfr(l.fr) | sheet.setfc(l.fc) | sheet.sethr(l.hr) | sheet.sethc(l.hc);
    // A sheet of companies (codes in column 0, names in column 1) names its
    // entity cells, counted from the first data column, as the viewer's
    // link reads them: the name one column left of it, the code two.
    if (t.size() > 1 && t[1].size() > 1 && t[1][1].s == "Company Name" && l.fc == 2)
        rc |= sheet.setoeflow(1) | sheet.setderc("-1") | sheet.setoerc("-2");
    rc |= sheet.applyspec();
    rc |= sheet.sethead(0, 0);
    for (std::size_t r = 0; r < t.size(); ++r)
        for (std::size_t c = 0; c < t[r].size(); ++c) {
            if (r == 0 && c == 0) continue;  // the layout's cell
            const cell& x = t[r][c];
            const int ri = static_cast<int>(r), ci = static_cast<int>(c);
            if (x.kind == cell::text)
                rc |= sheet.setst(ri, ci, x.s.c_str());
            else if (x.kind == cell::number && x.form == cell::day)
                rc |= sheet.setda(ri, ci, static_cast<int>(std::lround(x.d)));
            else if (x.kind == cell::number && x.form == cell::whole)
                rc |= sheet.setsl(ri, ci, static_cast<std::int32_t>(std::lround(x.d)));
            else if (x.kind == cell::number)
                rc |= sheet.setsd(ri, ci, x.d);
            else if (x.kind == cell::na)
                rc |= sheet.setna(ri, ci);
        }
    if (sheet.save(0) != 0) return false;
    return rc == 0;
}

bool readsheet(const std::string& base, table& t, layout& l) {
    const std::string f = base + ".f", v = base + ".v";
    if (!std::filesystem::exists(f) || !std::filesystem::exists(v)) return false;
    chfvkv::cffvf store(f.c_str(), v.c_str());
    cwrcs sheet(&store);
    if (sheet.load() != 0) return false;
    l = {sheet.getfixedrows(), sheet.getfixedcols(), sheet.getheaderrows(), sheet.getheadercols()};
    sheet.sethead(0, 0);
    t.assign(static_cast<std::size_t>(sheet.nrows()),
             std::vector<cell>(static_cast<std::size_t>(sheet.ncols())));
    static char buf[20000];
    for (int r = 0; r < sheet.nrows(); ++r)
        for (int c = 0; c < sheet.ncols(); ++c) {
            if (r == 0 && c == 0) continue;
            double d = 0;
            int ymd = 0;
            std::int32_t n = 0;
            cell& x = t[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (sheet.getsd(&d, r, c) == 0)
                x = numc(d);
            else if (sheet.getda(&ymd, r, c) == 0)
                x = dayc(ymd);
            else if (sheet.getsl(&n, r, c) == 0)
                x = wholec(n);
            else if (sheet.getst(buf, sizeof buf, r, c) == 0)
                x = txt(buf);
            else
                x.kind = cell::na;
        }
    sheet.save(0);
    return true;
}

// ---- reading commands --------------------------------------------------------------

bool option(const std::string& text, const std::string& name, std::string& value) {
    const std::string key = name + "{";
    std::size_t at = text.find(key);
    if (at == std::string::npos) return false;
    const std::size_t e = text.find('}', at + key.size());
    if (e == std::string::npos) return false;
    value = text.substr(at + key.size(), e - at - key.size());
    return true;
}

bool wordchar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether name stands in text as a whole word (case ignored).
bool hasword(const std::string& text, const std::string& name) {
    std::string lt = text, ln = name;
    for (char& c : lt) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : ln) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::size_t at = lt.find(ln); at != std::string::npos; at = lt.find(ln, at + 1)) {
        const bool left = at == 0 || !wordchar(lt[at - 1]);
        const bool right = at + ln.size() >= lt.size() || !wordchar(lt[at + ln.size()]);
        if (left && right) return true;
    }
    return false;
}

// A condition of the command's expression list: name, from, to.
struct range {
    std::string name;
    bool hasfrom = false, hasto = false;
    double from = 0, to = 0;
};

std::vector<range> ranges(const std::string& command) {
    std::vector<range> out;
    // The query pages send their rows as "-exprlist", the statement pages
    // as "-ficexprlist" (name|options|from|to|unit; the statements' grids
    // put their unit where the others put the range's ends, so only an
    // end that reads whole as a number is one).
    std::string list, fic;
    option(command, "-exprlist", list);
    option(command, "-ficexprlist", fic);
    auto bound = [](const std::string& text, double* out) {
        char* end = nullptr;
        const double d = std::strtod(text.c_str(), &end);
        if (end == text.c_str() ||
            text.find_first_not_of(" ", static_cast<std::size_t>(end - text.c_str())) != std::string::npos)
            return false;
        return *out = d, true;
    };
    // Each row "name|...": its ends in the fields from (and from + 1).
    auto rows = [&out](const std::string& text, std::size_t from, auto end) {
        if (text.empty()) return;
        for (const std::string& row : demorecords::fields(text, '@')) {
            const std::vector<std::string> f = demorecords::fields(row, '|');
            range r;
            r.name = f[0];
            while (!r.name.empty() && r.name.front() == ' ') r.name.erase(0, 1);
            while (!r.name.empty() && r.name.back() == ' ') r.name.pop_back();
            if (f.size() > from) r.hasfrom = end(f[from], &r.from);
            if (f.size() > from + 1) r.hasto = end(f[from + 1], &r.to);
            if (!r.name.empty()) out.push_back(r);
        }
    };
    rows(fic, 2, bound);
    rows(list, 1, [](const std::string& text, double* out) {
        if (text.empty()) return false;
        return *out = std::atof(text.c_str()), true;
    });
    return out;
}

// The first and last day (yyyymmdd) of a period "yyyy", "yyyymm" or
// "yyyymmdd"; false for any other number.
bool perioddays(const std::string& n, int* from, int* to) {
    const int v = std::atoi(n.c_str());
    if (n.size() == 4) return *from = v * 10000 + 101, *to = v * 10000 + 1231, true;
    if (n.size() == 6) return *from = v * 100 + 1, *to = v * 100 + 31, true;
    if (n.size() == 8) return *from = *to = v, true;
    return false;
}

// Periods named in the command (yyyymm or yyyy; "a - b" every period
// from a to b), among the given ends.
std::vector<std::size_t> periods(const std::string& command, const std::vector<int>& ends) {
    std::vector<std::size_t> out;
    std::string years;
    for (const char* o : {"-refyear", "-outyear", "-years", "-outyears"}) {
        std::string v;
        if (option(command, o, v)) years += " " + v;
    }
    auto number = [&years](std::size_t i) {
        std::size_t j = i;
        while (j < years.size() && std::isdigit(static_cast<unsigned char>(years[j]))) ++j;
        return j;
    };
    for (std::size_t i = 0; i < years.size();) {
        if (!std::isdigit(static_cast<unsigned char>(years[i]))) {
            ++i;
            continue;
        }
        std::size_t j = number(i);
        int from = 0, to = 0, last = 0;
        const bool known = perioddays(years.substr(i, j - i), &from, &to);
        // A range: the number after a dash.
        std::size_t k = years.find_first_not_of(' ', j);
        if (known && k != std::string::npos && years[k] == '-') {
            const std::size_t b = years.find_first_not_of(' ', k + 1);
            if (b != std::string::npos && std::isdigit(static_cast<unsigned char>(years[b]))) {
                const std::size_t e = number(b);
                int first = 0;
                if (perioddays(years.substr(b, e - b), &first, &last) && last >= from) to = last, j = e;
            }
        }
        for (std::size_t x = 0; known && x < ends.size(); ++x)
            if (ends[x] >= from && ends[x] <= to && std::find(out.begin(), out.end(), x) == out.end())
                out.push_back(x);
        i = j;
    }
    if (out.empty()) out.push_back(ends.size() - 1);
    std::sort(out.begin(), out.end());
    return out;
}

// The indicator a row of the command names: by its name, else by its
// description (what the query grids send), case ignored; -1 none.
int resolve(const std::vector<demodb::indicator>& inds, const std::string& name) {
    const int i = demodb::findind(inds, name);
    if (i >= 0) return i;
    for (std::size_t x = 0; x < inds.size(); ++x)
        if (strcasecmp(inds[x].desc, name.c_str()) == 0) return static_cast<int>(x);
    return -1;
}

// ---- values ---------------------------------------------------------------------------

// An indicator source: its names and a value of company c at period k.
struct source {
    const std::vector<demodb::indicator>* inds;
    std::vector<int> ends;
    std::function<double(std::size_t c, std::size_t k, int ind)> value;
};

double ratio(double a, double b, double f) { return b == 0 ? NAN : std::round(a / b * f * 100.0) / 100.0; }

// Derived annual expressions (the demo's finc.exp).
double annualexpr(const std::string& name, const std::vector<double>& v) {
    auto at = [&](const char* n) {
        return v[static_cast<std::size_t>(demodb::findind(demodb::annualinds(), n))];
    };
    if (strcasecmp(name.c_str(), "operating_margin") == 0) return ratio(at("pbdit"), at("sales"), 100);
    if (strcasecmp(name.c_str(), "net_margin") == 0) return ratio(at("pat"), at("sales"), 100);
    if (strcasecmp(name.c_str(), "return_on_net_worth") == 0) return ratio(at("pat"), at("net_worth"), 100);
    if (strcasecmp(name.c_str(), "debt_equity") == 0) return ratio(at("borrowings"), at("net_worth"), 1);
    return NAN;
}
const char* const kAnnualExprs[][3] = {{"operating_margin", "Operating Margin", "%"},
                                       {"net_margin", "Net Profit Margin", "%"},
                                       {"return_on_net_worth", "Return on Net Worth", "%"},
                                       {"debt_equity", "Debt to Equity", "Times"}};

// A column of the answer: heading and the value of company row c.
struct column {
    std::string code, heading;
    std::function<cell(std::size_t c)> value;
};

// Whether a row of the command's lists names the identity column of this
// heading by its description (the heading without a bracketed unit), as
// the identity grid sends it.
bool identityrow(const std::string& command, const std::string& heading) {
    const std::string desc = heading.substr(0, heading.find(" ("));
    for (const range& r : ranges(command))
        if (strcasecmp(r.name.c_str(), desc.c_str()) == 0) return true;
    return false;
}

// The identity columns of a company.
std::vector<column> identitycols(const std::string& command, bool all) {
    const demodb::db& d = demodb::get();
    using C = demodb::company;
    struct def {
        const char* name;
        const char* heading;
        std::function<cell(const C&)> get;
    };
    const std::vector<def> defs = {
        {"industry", "Industry", [&d](const C& c) { return txt(d.industries[c.industry].name); }},
        {"business_group", "Business Group", [&d](const C& c) { return txt(d.groups[c.group]); }},
        {"ownership", "Ownership", [&d](const C& c) { return txt(d.owners[c.owner]); }},
        {"city", "City", [](const C& c) { return txt(c.city); }},
        {"state", "State", [](const C& c) { return txt(c.state); }},
        {"incorporation_year", "Year of Incorporation", [](const C& c) { return wholec(c.incyear); }},
        {"isin", "ISIN", [](const C& c) { return txt(c.isin); }},
        {"face_value", "Face Value (Rs.)", [](const C& c) { return numc(c.facevalue); }},
        {"auditor", "Auditor", [](const C& c) { return txt(c.auditor); }},
        {"banker", "Banker", [](const C& c) { return txt(c.banker); }},
        {"registrar", "Registrar", [](const C& c) { return txt(c.registrar); }},
    };
    std::vector<column> out;
    for (const def& x : defs)
        if (all || hasword(command, x.name) || identityrow(command, x.heading)) {
            auto get = x.get;
            out.push_back({x.name, x.heading, [&d, get](std::size_t c) { return get(d.companies[c]); }});
        }
    return out;
}

// Whether company row c passes the ranges the command gives its identity
// columns (numbers only: a text column has no range).
bool identitypasses(const std::string& command, const std::vector<column>& cols, std::size_t c) {
    for (const range& r : ranges(command)) {
        if (!r.hasfrom && !r.hasto) continue;
        for (const column& col : cols) {
            if (strcasecmp(col.code.c_str(), r.name.c_str()) != 0 &&
                !identityrow("-exprlist{" + r.name + "}", col.heading))
                continue;
            const cell v = col.value(c);
            if (v.kind != cell::number) continue;
            if ((r.hasfrom && v.d < r.from) || (r.hasto && v.d > r.to)) return false;
        }
    }
    return true;
}

source annualsource() {
    const demodb::db& d = demodb::get();
    return {&demodb::annualinds(), d.years, [&d](std::size_t c, std::size_t k, int i) {
                return d.annual[c][k][static_cast<std::size_t>(i)];
            }};
}
source interimsource() {
    const demodb::db& d = demodb::get();
    return {&demodb::interiminds(), d.quarters, [&d](std::size_t c, std::size_t k, int i) {
                return d.interim[c][k][static_cast<std::size_t>(i)];
            }};
}
// Prices at the last trading day of each month-end period (the year ends
// within the price years and the last day).
source pricesource() {
    const demodb::db& d = demodb::get();
    std::vector<int> ends = {20230331, 20240331, 20250331, d.days.back()};
    return {
        &demodb::priceinds(), ends, [&d, ends](std::size_t c, std::size_t k, int i) {
            std::size_t day = 0;
            for (std::size_t x = 0; x < d.days.size(); ++x)
                if (d.days[x] <= ends[k]) day = x;
            const demodb::price& p = d.prices[c][day];
            const double eps =
                d.annual[c].back()[static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "eps"))];
            switch (i) {
            case 0: return p.close;
            case 1: return p.open;
            case 2: return p.high;
            case 3: return p.low;
            case 4: return p.volume;
            case 5: return std::round(p.close * d.companies[c].shares * 100.0) / 100.0;
            default: return eps > 0 ? std::round(p.close / eps * 100.0) / 100.0 : NAN;
            }
        }};
}

enum family { identity, annual, interim, prices, aggregate, indexnums, stockchart, ownership, products };

family familyof(const std::string& v) {
    auto is = [&v](const char* w) { return strcasecmp(v.c_str(), w) == 0; };
    auto has = [&v](const char* w) { return v.find(w) != std::string::npos; };
    if (is("QueryOnStockForChart")) return stockchart;
    if (has("Aggregate")) return aggregate;
    if (is("QueryOnIndexNumbers") || is("SelectIndices")) return indexnums;
    if (has("Interim") || has("CSInterim")) return interim;
    if (is("QueryOnFinanceStatements") || is("QueryOnINDASStatements") || is("QueryOnCSFinanceStatements") ||
        is("QueryOnCSINDASStatements") || is("QueryOnFinanceDataAvailability"))
        return annual;
    if (is("QueryOnStockPricesAndRatios")) return prices;
    if (is("QueryOnOwnerShip")) return ownership;
    if (v.rfind("QueryOnProductData", 0) == 0 || v.rfind("QueryOnRawMaterialData", 0) == 0 ||
        is("QueryOnProductNames") || is("QueryOnRawMaterialNames"))
        return products;
    return identity;
}

// The words of a list "a|b|c" (blanks around each trimmed, empty ones
// dropped).
std::vector<std::string> words(const std::string& list) {
    std::vector<std::string> out;
    std::size_t b = 0;
    while (b <= list.size()) {
        std::size_t e = list.find('|', b);
        if (e == std::string::npos) e = list.size();
        std::string w = list.substr(b, e - b);
        while (!w.empty() && w.front() == ' ') w.erase(0, 1);
        while (!w.empty() && w.back() == ' ') w.pop_back();
        if (!w.empty()) out.push_back(w);
        b = e + 1;
    }
    return out;
}

// The companies a command asks about, in the demo's order (rows of
// d.companies):
// - by code: "-cocodes{...}", "-cocode{...}", "-companies{...}", and the
//   company picker's "-codes{a|b}" ("SelectCompanies"; elsewhere "-codes"
//   holds products' or holders' codes);
// - by a company's full name anywhere in the command;
// - by set: "-zantsets{0101|02*}", the maker's sets (setcompanies), and
//   "-usersets{usersets/f1/a.psu}", the user's set files;
// - all of them when it names none;
// then "-l{a}" (Companies in OS) keeps those of the sheet in front.
// A set the server lacks, or "-l{a}" without a sheet in front, fails
// with the reason (false).
bool chosen(const std::string& command, const context& ctx, std::vector<std::size_t>& out, std::string& why) {
    const demodb::db& d = demodb::get();
    const std::string v = verb(command);
    std::string codes;
    const bool picker = strcasecmp(v.c_str(), "SelectCompanies") == 0;
    for (const char* o : {"-cocodes", "-cocode", "-companies", "-codes"})
        if (std::string x; option(command, o, x) && (picker || std::string(o) != "-codes")) codes += " " + x;
    std::set<int> bysets;
    bool named = false;
    std::string list;
    if (option(command, "-zantsets", list))
        for (std::string code : words(list)) {
            code.erase(std::remove(code.begin(), code.end(), '*'), code.end());
            bool found = false;
            for (int c : setcompanies(code, &found)) bysets.insert(c);
            if (!found) {
                why = v + ": the server has no company set \"" + code + "\"";
                return false;
            }
            named = true;
        }
    if (list.clear(); option(command, "-usersets", list))
        for (const std::string& path : words(list)) {
            bool found = false;
            if (ctx.userset)
                for (int c : ctx.userset(path, &found)) bysets.insert(c);
            if (!found) {
                why = v + ": the server has no user set \"" + path + "\"";
                return false;
            }
            named = true;
        }
    out.clear();
    for (std::size_t c = 0; c < d.companies.size(); ++c) {
        const auto& co = d.companies[c];
        if (hasword(codes, std::to_string(co.code)) || hasword(command, co.name) || bysets.count(co.code))
            out.push_back(c);
    }
    if (out.empty() && !named && words(codes).empty())
        for (std::size_t c = 0; c < d.companies.size(); ++c) out.push_back(c);
    if (std::string domain; option(command, "-l", domain) && (domain == "a" || domain == "A")) {
        if (ctx.front.empty()) {
            why = v + ": Companies in OS asked with no output sheet in front";
            return false;
        }
        std::vector<std::size_t> inos;
        for (std::size_t c : out)
            if (std::find(ctx.front.begin(), ctx.front.end(), std::to_string(d.companies[c].code)) !=
                ctx.front.end())
                inos.push_back(c);
        out = inos;
    }
    return true;
}

// Columns of indicators × periods of a source that the command names; a
// default list when it names none.
std::vector<column> indcols(const std::string& command, const source& s, std::vector<const char*> defaults,
                            std::vector<range>& conds, bool withexprs) {
    const demodb::db& d = demodb::get();
    (void)d;
    std::vector<std::size_t> ks = periods(command, s.ends);
    std::vector<std::pair<std::string, std::string>> names;  // name, heading
    // The rows of the command's lists name the columns (by name or by
    // description); a command without lists names them in its text.
    const std::vector<range> rows = ranges(command);
    auto named = [&rows, &command](const char* name, const char* desc) {
        if (rows.empty()) return hasword(command, name);
        for (const range& r : rows)
            if (strcasecmp(r.name.c_str(), name) == 0 || strcasecmp(r.name.c_str(), desc) == 0) return true;
        return false;
    };
    for (const auto& i : *s.inds)
        if (named(i.name, i.desc)) names.emplace_back(i.name, i.desc);
    if (withexprs)
        for (const auto& e : kAnnualExprs)
            if (named(e[0], e[1])) names.emplace_back(e[0], e[1]);
    if (names.empty())
        for (const char* n : defaults)
            names.emplace_back(n, (*s.inds)[static_cast<std::size_t>(demodb::findind(*s.inds, n))].desc);
    std::vector<column> out;
    for (const auto& [name, heading] : names)
        for (std::size_t k : ks) {
            const int i = demodb::findind(*s.inds, name);
            const std::string nm = name;
            out.push_back({name, heading + " " + demodb::monthyear(s.ends[k]), [s, i, k, nm](std::size_t c) {
                               if (i >= 0) return numc(s.value(c, k, i));
                               std::vector<double> v(s.inds->size());
                               for (std::size_t x = 0; x < v.size(); ++x)
                                   v[x] = s.value(c, k, static_cast<int>(x));
                               return numc(annualexpr(nm, v));
                           }});
        }
    // The conditions apply to the last period asked.
    std::vector<range> keep;
    for (range r : rows) {
        if (const int i = resolve(*s.inds, r.name); i >= 0)
            r.name = (*s.inds)[static_cast<std::size_t>(i)].name;
        for (const auto& e : kAnnualExprs)
            if (withexprs && strcasecmp(r.name.c_str(), e[1]) == 0) r.name = e[0];
        const bool known = demodb::findind(*s.inds, r.name) >= 0 ||
                           (withexprs && !std::isnan(annualexpr(
                                             r.name, std::vector<double>(demodb::annualinds().size(), 1.0))));
        if (known && (r.hasfrom || r.hasto)) keep.push_back(r);
    }
    conds = keep;
    return out;
}

// The period of the query-on date "-refyear" among the ends, whose values
// the ranges and the condition test while the columns show the output
// dates: "L" (or no date) the latest, "L-n" n periods before it, else the
// last period the date names (the latest when it names none).
std::size_t queryon(const std::string& command, const std::vector<int>& ends) {
    const std::size_t latest = ends.size() - 1;
    std::string ref;
    option(command, "-refyear", ref);
    ref.erase(std::remove(ref.begin(), ref.end(), ' '), ref.end());
    if (ref.empty() || ref == "L" || ref == "LA") return latest;
    if (ref.size() > 2 && ref[0] == 'L' && ref[1] == '-' &&
        ref.find_first_not_of("0123456789", 2) == std::string::npos) {
        const std::size_t back = static_cast<std::size_t>(std::atoi(ref.c_str() + 2));
        return back > latest ? 0 : latest - back;
    }
    return periods("-refyear{" + ref + "}", ends).back();
}

bool passes(const source& s, std::size_t c, const std::vector<range>& conds, std::size_t k) {
    for (const range& r : conds) {
        const int i = demodb::findind(*s.inds, r.name);
        double v;
        if (i >= 0) {
            v = s.value(c, k, i);
        } else {
            std::vector<double> all(s.inds->size());
            for (std::size_t x = 0; x < all.size(); ++x) all[x] = s.value(c, k, static_cast<int>(x));
            v = annualexpr(r.name, all);
        }
        if (std::isnan(v) || (r.hasfrom && v < r.from) || (r.hasto && v > r.to)) return false;
    }
    return true;
}

// Rows of companies × columns into a sheet table.
table companytable(const std::vector<std::size_t>& rows, const std::vector<column>& cols) {
    const demodb::db& d = demodb::get();
    table t(2 + rows.size(), std::vector<cell>(2 + cols.size()));
    t[1][1] = txt("Company Name");
    t[0][1] = txt("company_name");
    for (std::size_t j = 0; j < cols.size(); ++j) {
        t[0][2 + j] = txt(cols[j].code);
        t[1][2 + j] = txt(cols[j].heading);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& co = d.companies[rows[i]];
        t[2 + i][0] = txt(std::to_string(co.code));
        t[2 + i][1] = txt(co.name);
        for (std::size_t j = 0; j < cols.size(); ++j) t[2 + i][2 + j] = cols[j].value(rows[i]);
    }
    return t;
}

answer companies(const std::string& command, const std::string& base, family f, const context& ctx) {
    answer a;
    a.kind = "Company Sheet";
    std::vector<range> conds;
    std::vector<column> cols;
    source s = annualsource();
    bool usesource = true;
    if (f == annual) {
        cols = indcols(command, s, {"sales", "pat", "total_assets"}, conds, true);
    } else if (f == interim) {
        s = interimsource();
        cols = indcols(command, s, {"q_sales", "q_pat"}, conds, false);
    } else if (f == prices) {
        s = pricesource();
        cols = indcols(command, s, {"close_price", "market_cap", "pe_ratio"}, conds, false);
    } else {
        usesource = false;
        cols = identitycols(command, false);
        if (cols.empty()) cols = identitycols(command, true);
    }
    std::vector<std::size_t> rows, cos;
    if (!chosen(command, ctx, cos, a.error)) return a;
    const std::size_t last = queryon(command, s.ends);
    // The Advanced Query page's condition, over the values of the query-on
    // period (the identity columns' numbers for the other queries).
    std::string expr;
    option(command, "-expr", expr);
    const bool conditioned = expr.find_first_not_of(" \t") != std::string::npos;
    const std::vector<column> named = identitycols(command, true);
    for (std::size_t c : cos) {
        if (!(usesource ? passes(s, c, conds, last) : identitypasses(command, cols, c))) continue;
        const lookup value = [&](const std::string& name, bool* known) -> double {
            *known = true;
            if (usesource) {
                if (const int i = resolve(*s.inds, name); i >= 0) return s.value(c, last, i);
                if (f == annual) {
                    std::vector<double> v(s.inds->size());
                    for (std::size_t x = 0; x < v.size(); ++x) v[x] = s.value(c, last, static_cast<int>(x));
                    for (const auto& e : kAnnualExprs)
                        if (strcasecmp(name.c_str(), e[0]) == 0) return annualexpr(e[0], v);
                }
            } else {
                for (const column& col : named)
                    if (strcasecmp(col.code.c_str(), name.c_str()) == 0) {
                        const cell x = col.value(c);
                        return x.kind == cell::number ? x.d : NAN;
                    }
            }
            *known = false;
            return NAN;
        };
        std::string why;
        const int held = conditioned ? holds(expr, value, &why) : 1;
        if (held < 0) {
            a.error = verb(command) + ": the condition \"" + expr + "\" does not read: " + why;
            return a;
        }
        if (held == 1) rows.push_back(c);
    }
    a.title = verb(command);
    a.ok = writesheet(base, companytable(rows, cols));
    a.sheet = a.ok;
    if (!a.ok) a.error = "The result could not be written";
    return a;
}

// A level code of a picker ("020000000000", "0201*") as the prefix the
// codes under it share: the subtree mark and the zero levels dropped.
std::string levelprefix(std::string code) {
    if (!code.empty() && code.back() == '*') code.pop_back();
    while (code.size() >= 2 && code.compare(code.size() - 2, 2, "00") == 0) code.erase(code.size() - 2);
    return code;
}

bool underany(const std::string& code, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes)
        if (code.rfind(p, 0) == 0) return true;
    return false;
}

// A two-digit level code: "0" + the position from 1 ("03").
std::string level(std::size_t at) {
    std::string b = std::to_string(at + 1);
    if (b.size() < 2) b.insert(0, 1, '0');
    return b;
}

answer sheetanswer(const std::string& command, const std::string& base, const table& t) {
    answer a;
    a.kind = "Company Sheet";
    a.title = verb(command);
    a.ok = a.sheet = writesheet(base, t);
    if (!a.ok) a.error = "The result could not be written";
    return a;
}

// "QueryOnOwnerShip -ownercodes{...}": the companies of the ownership
// groups picked (the group of owner class k is "0k" and zero levels, as
// the demo's mrown.dt codes them), with their ownership class; without a
// group, the identity columns the command names.
answer ownershipgroups(const std::string& command, const std::string& base, const context& ctx) {
    const demodb::db& d = demodb::get();
    std::string list;
    option(command, "-ownercodes", list);
    std::vector<std::string> prefixes;
    for (const std::string& w : words(list)) prefixes.push_back(levelprefix(w));
    if (prefixes.empty()) return companies(command, base, identity, ctx);  // no group: the identity columns
    std::vector<column> cols = identitycols("ownership", false);
    std::vector<std::size_t> rows, cos;
    if (std::string why; !chosen(command, ctx, cos, why)) return {false, why, "", "", false};
    for (std::size_t c : cos)
        if (underany(level(static_cast<std::size_t>(d.companies[c].owner)), prefixes)) rows.push_back(c);
    return sheetanswer(command, base, companytable(rows, cols));
}

// The product and raw-material queries: the products the command picks
// by level code ("-codes{0101|02*}": products "01kk", raw materials
// "02kk", k their place from 1, as the demo's mrprcod.dt codes them) or
// by name or alias ("-names{...}", case ignored), within the category asked ("-category{1}"
// products, 2 raw materials); one row per company with a plant of one of
// them: the names it makes (or uses) and their capacity summed; a
// command that names none gets the identity columns it names.
answer productplants(const std::string& command, const std::string& base, const context& ctx) {
    const demodb::db& d = demodb::get();
    const std::string v = verb(command);
    std::string cat;
    option(command, "-category", cat);
    const bool raw = cat == "2" || v.find("RawMaterial") != std::string::npos;
    std::string codes, names;
    option(command, "-codes", codes);
    option(command, "-names", names);
    std::vector<std::string> prefixes;
    for (const std::string& w : words(codes)) prefixes.push_back(levelprefix(w));
    const std::vector<std::string> wanted = words(names);
    std::vector<bool> picked(d.products.size(), false);
    bool any = false;
    for (std::size_t p = 0; p < d.products.size(); ++p) {
        const demodb::product& pr = d.products[p];
        bool byname = false;
        for (const std::string& n : wanted)
            byname = byname || strcasecmp(n.c_str(), pr.name.c_str()) == 0 ||
                     (!pr.alias.empty() && strcasecmp(n.c_str(), pr.alias.c_str()) == 0);
        picked[p] = pr.raw == raw && (underany(pr.level, prefixes) || byname);
        any = any || picked[p];
    }
    if (prefixes.empty() && wanted.empty()) return companies(command, base, identity, ctx);  // none named
    if (!any) return {false, v + ": no product of the demo chosen", "", "", false};
    const std::string what = raw ? "Raw Materials" : "Products";
    std::vector<std::size_t> rows;
    std::vector<std::string> made;
    std::vector<double> capacity;
    std::vector<std::size_t> cos;
    if (std::string why; !chosen(command, ctx, cos, why)) return {false, why, "", "", false};
    for (std::size_t c : cos) {
        std::string list;
        double sum = 0;
        bool has = false;
        for (const demodb::plant& pl : d.plants) {
            if (pl.cocode != d.companies[c].code || !picked[static_cast<std::size_t>(pl.product)]) continue;
            const std::string& n = d.products[static_cast<std::size_t>(pl.product)].name;
            if (list.find(n) == std::string::npos) list += (list.empty() ? "" : ", ") + n;
            sum += pl.capacity;
            has = true;
        }
        if (!has) continue;
        rows.push_back(c);
        made.push_back(list);
        capacity.push_back(std::round(sum * 100.0) / 100.0);
    }
    std::vector<column> cols = {
        {raw ? "raw_material" : "product", what, [&rows, &made](std::size_t c) {
             return txt(
                 made[static_cast<std::size_t>(std::find(rows.begin(), rows.end(), c) - rows.begin())]);
         }}};
    if (!raw)
        cols.push_back({"capacity", "Capacity", [&rows, &capacity](std::size_t c) {
                            return numc(capacity[static_cast<std::size_t>(
                                std::find(rows.begin(), rows.end(), c) - rows.begin())]);
                        }});
    return sheetanswer(command, base, companytable(rows, cols));
}

// Whether a row of the command's lists names a column: by its name or its
// heading without a bracketed unit (case ignored).
bool names(const range& r, const demorecords::column& col) {
    const std::string heading = col.heading, desc = heading.substr(0, heading.find(" ("));
    return strcasecmp(r.name.c_str(), col.name) == 0 || strcasecmp(r.name.c_str(), desc.c_str()) == 0;
}

// An empty text stays an empty cell.
cell cellof(const demorecords::value& v) {
    if (!v.number) return v.s.empty() ? cell{} : txt(v.s);
    if (!std::isfinite(v.d) || v.shape == demorecords::value::real) return numc(v.d);
    const int n = static_cast<int>(std::lround(v.d));
    return v.shape == demorecords::value::date ? dayc(n) : wholec(n);
}

// A display expression of the Advanced Query page: a row of
// "-exprhead{expr$header$...$unit@...}".
struct display {
    std::string expr, header, unit;
};

std::vector<display> displays(const std::string& command) {
    std::vector<display> out;
    std::string list;
    option(command, "-exprhead", list);
    for (const std::string& row : demorecords::fields(list, '@')) {
        const std::vector<std::string> f = demorecords::fields(row, '$');
        display x{f[0], f.size() > 1 ? f[1] : "", f.size() > 2 ? f.back() : ""};
        while (!x.expr.empty() && x.expr.front() == ' ') x.expr.erase(0, 1);
        while (!x.expr.empty() && x.expr.back() == ' ') x.expr.pop_back();
        if (!x.expr.empty()) out.push_back(x);
    }
    return out;
}

// A family of dated records (records/records.h): the records of the chosen
// companies, in the demo's order of companies, that pass the ranges of the
// command's list and its condition; the family's fixed columns, then those
// the list names (all when it names none), or the values of the display
// expressions of "-exprhead" over the record's columns when it has some.
answer recordsheet(const std::string& command, const std::string& base, const context& ctx,
                   const demorecords::family& fam) {
    const demodb::db& d = demodb::get();
    answer a;
    std::vector<std::size_t> cos;
    if (!chosen(command, ctx, cos, a.error)) return a;
    std::vector<demorecords::record> records;
    if (std::string why; !fam.rows(command, records, why)) {
        a.error = verb(command) + ": " + why;
        return a;
    }
    const std::vector<range> rows = ranges(command);
    const std::vector<display> heads = displays(command);
    std::vector<std::size_t> shown;
    bool anynamed = !heads.empty();
    for (std::size_t k = 0; k < fam.columns.size(); ++k)
        for (const range& r : rows)
            anynamed = anynamed || (!fam.columns[k].fixed && names(r, fam.columns[k]));
    for (std::size_t k = 0; k < fam.columns.size(); ++k) {
        bool named = false;
        for (const range& r : rows) named = named || names(r, fam.columns[k]);
        if (fam.columns[k].fixed || named || !anynamed) shown.push_back(k);
    }
    std::string expr;
    option(command, "-expr", expr);
    const bool conditioned = expr.find_first_not_of(" \t") != std::string::npos;
    // The record's columns by their names.
    auto columns = [&fam](const demorecords::record& rec) -> lookup {
        return [&fam, &rec](const std::string& name, bool* known) -> double {
            for (std::size_t k = 0; k < fam.columns.size(); ++k)
                if (strcasecmp(fam.columns[k].name, name.c_str()) == 0) {
                    *known = true;
                    return rec.values[k].number ? rec.values[k].d : NAN;
                }
            *known = false;
            return NAN;
        };
    };
    auto passes = [&](const demorecords::record& rec, std::string* why) {
        for (const range& r : rows)
            for (std::size_t k = 0; k < fam.columns.size(); ++k) {
                if (!names(r, fam.columns[k]) || (!r.hasfrom && !r.hasto)) continue;
                const demorecords::value& v = rec.values[k];
                if (!v.number || (r.hasfrom && v.d < r.from) || (r.hasto && v.d > r.to)) return 0;
            }
        return conditioned ? holds(expr, columns(rec), why) : 1;
    };
    table t(2, std::vector<cell>(2 + shown.size() + heads.size()));
    t[0][1] = txt("company_name");
    t[1][1] = txt("Company Name");
    for (std::size_t j = 0; j < shown.size(); ++j) {
        t[0][2 + j] = txt(fam.columns[shown[j]].name);
        t[1][2 + j] = txt(fam.columns[shown[j]].heading);
    }
    for (std::size_t j = 0; j < heads.size(); ++j) {
        const display& h = heads[j];
        t[0][2 + shown.size() + j] = txt(h.expr);
        t[1][2 + shown.size() + j] =
            txt((h.header.empty() ? h.expr : h.header) + (h.unit.empty() ? "" : " (" + h.unit + ")"));
    }
    for (std::size_t c : cos)
        for (const demorecords::record& rec : records) {
            if (rec.cocode != d.companies[c].code) continue;
            std::string why;
            const int held = passes(rec, &why);
            if (held < 0) {
                a.error = verb(command) + ": the condition \"" + expr + "\" does not read: " + why;
                return a;
            }
            if (held == 0) continue;
            std::vector<cell> line = {txt(std::to_string(rec.cocode)), txt(d.companies[c].name)};
            for (std::size_t k : shown) line.push_back(cellof(rec.values[k]));
            for (const display& h : heads) {
                double v = NAN;
                if (!evaluate(h.expr, columns(rec), &v, &why)) {
                    a.error = verb(command) + ": the expression \"" + h.expr + "\" does not read: " + why;
                    return a;
                }
                line.push_back(numc(v));
            }
            t.push_back(std::move(line));
        }
    return sheetanswer(command, base, t);
}

// The aggregate functions of "-aggfunc{sum|mean|median|count}" (the
// demo's finfunc.fld keys), with the words their headings end in.
const char* const kAggFuncs[][2] = {
    {"sum", "Sum"}, {"mean", "Average"}, {"median", "Median"}, {"count", "Number of Companies"}};

double applyfunc(const std::string& func, std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    if (func == "count") return static_cast<double>(v.size());
    if (v.empty()) return NAN;
    double sum = 0;
    for (double x : v) sum += x;
    if (func == "mean") return sum / static_cast<double>(v.size());
    if (func == "median") {
        std::sort(v.begin(), v.end());
        const std::size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
    }
    return sum;
}

// One row of an aggregate: its code, name and companies (rows of
// d.companies).
struct agggroup {
    std::string code, name;
    std::vector<std::size_t> cos;
};

// Aggregates of annual (or interim) indicators over groups of companies:
// - the groups: the user's set of "-usersets{...}" (one row), else the
//   industries of "-indcode{0101|0102}" ("01" all industries as one row),
//   else each of the ten industries;
// - the companies counted: those the command chooses (codes, the maker's
//   sets, "Companies in OS"), of an owner class under "-ownercodes{0k}",
//   a constituent of an index under "-indexcode{03xx}", meeting the
//   condition "-expr{...}" in the last period asked;
// - the columns: each indicator and period asked, once for each function
//   of "-aggfunc{sum|mean|median|count}" (sum when none).
// The product (raw material) aggregates, over the chosen companies with a
// plant: one row for each group of "-groupinfo{Heavy@0101*,0105|...}" (as
// the group dialog sends its ticked groups: a name, "@", its members'
// codes; "*" takes what lies below a code too), the group's member codes
// and name, the number of companies with a plant of any of its members
// and, for products, their capacities summed; without groups, one row for
// each product (raw material) under "-codes{0101|02*}" (every one of its
// kind when none). A group without a name or a member does not read.
answer productaggregates(const std::string& command, const std::string& base, const context& ctx) {
    const demodb::db& d = demodb::get();
    const bool raw = verb(command).find("RawMaterial") != std::string::npos;
    answer a;
    std::vector<std::size_t> cos;
    if (!chosen(command, ctx, cos, a.error)) return a;
    // The rows asked for: a code, a name and the level prefixes they take.
    struct asked {
        std::string code, name;
        std::vector<std::string> prefixes;
    };
    std::vector<asked> rows;
    std::string list;
    if (option(command, "-groupinfo", list) && list.find_first_not_of(" ") != std::string::npos) {
        std::size_t at = 0;
        while (at <= list.size()) {
            std::size_t end = list.find('|', at);
            if (end == std::string::npos) end = list.size();
            const std::string group = list.substr(at, end - at);
            at = end + 1;
            const std::size_t sign = group.find('@');
            asked x;
            if (sign != std::string::npos) {
                x.name = group.substr(0, sign);
                x.code = group.substr(sign + 1);
                std::string members = x.code;
                std::replace(members.begin(), members.end(), ',', '|');
                for (const std::string& w : words(members)) x.prefixes.push_back(levelprefix(w));
            }
            if (x.name.empty() || x.prefixes.empty()) {
                a.error = verb(command) + ": the group \"" + group + "\" does not read";
                return a;
            }
            rows.push_back(std::move(x));
        }
    } else {
        list.clear();
        option(command, "-codes", list);
        std::vector<std::string> prefixes;
        for (const std::string& w : words(list)) prefixes.push_back(levelprefix(w));
        for (const demodb::product& pr : d.products)
            if (pr.raw == raw && (prefixes.empty() || underany(pr.level, prefixes)))
                rows.push_back({pr.level, pr.name, {levelprefix(pr.level)}});
    }
    table t(2, std::vector<cell>(raw ? 3 : 4));
    t[1][1] = txt(raw ? "Raw Material" : "Product");
    t[0][2] = txt("count");
    t[1][2] = txt("Number of Companies");
    if (!raw) {
        t[0][3] = txt("capacity");
        t[1][3] = txt("Capacity (Sum)");
    }
    for (const asked& x : rows) {
        std::set<int> makers;
        double capacity = 0;
        for (const demodb::plant& pl : d.plants) {
            const demodb::product& pr = d.products[static_cast<std::size_t>(pl.product)];
            if (pr.raw != raw || !underany(pr.level, x.prefixes)) continue;
            for (std::size_t c : cos)
                if (d.companies[c].code == pl.cocode) makers.insert(pl.cocode), capacity += pl.capacity;
        }
        std::vector<cell> row = {txt(x.code), txt(x.name), numc(static_cast<double>(makers.size()))};
        if (!raw) row.push_back(numc(std::round(capacity * 100.0) / 100.0));
        t.push_back(std::move(row));
    }
    a.kind = "Aggregates Sheet";
    a.title = verb(command);
    a.ok = a.sheet = writesheet(base, t);
    if (!a.ok) a.error = "The result could not be written";
    return a;
}

answer aggregates(const std::string& command, const std::string& base, const context& ctx) {
    const demodb::db& d = demodb::get();
    if (verb(command).rfind("QueryOnProductAggregate", 0) == 0 ||
        verb(command).rfind("QueryOnRawMaterialAggregate", 0) == 0)
        return productaggregates(command, base, ctx);
    const bool itm = command.find("Interim") != std::string::npos;
    source s = itm ? interimsource() : annualsource();
    std::vector<range> conds;
    std::vector<column> cols = indcols(command, s,
                                       itm ? std::vector<const char*>{"q_sales", "q_pat"}
                                           : std::vector<const char*>{"sales", "pat", "total_assets"},
                                       conds, false);
    answer a;
    std::vector<std::size_t> cos;
    if (!chosen(command, ctx, cos, a.error)) return a;
    // The companies counted.
    std::string list, expr;
    std::vector<std::string> owners, indices;
    if (option(command, "-ownercodes", list))
        for (const std::string& w : words(list)) owners.push_back(levelprefix(w));
    if (list.clear(); option(command, "-indexcode", list))
        for (const std::string& w : words(list)) indices.push_back(levelprefix(w));
    option(command, "-expr", expr);
    const bool conditioned = expr.find_first_not_of(" \t") != std::string::npos;
    const std::size_t last = periods(command, s.ends).back();
    std::vector<std::size_t> counted;
    for (std::size_t c : cos) {
        if (!owners.empty() && !underany(level(static_cast<std::size_t>(d.companies[c].owner)), owners))
            continue;
        if (!indices.empty()) {
            bool in = false;
            for (std::size_t x = 0; x < d.indices.size(); ++x)
                if (underany("03" + level(x), indices))
                    for (int code : d.indices[x].constituents) in = in || code == d.companies[c].code;
            if (!in) continue;
        }
        if (conditioned) {
            const lookup value = [&](const std::string& name, bool* known) -> double {
                const int i = resolve(*s.inds, name);
                *known = i >= 0;
                return i >= 0 ? s.value(c, last, i) : NAN;
            };
            std::string why;
            const int held = holds(expr, value, &why);
            if (held < 0) {
                a.error = verb(command) + ": the condition \"" + expr + "\" does not read: " + why;
                return a;
            }
            if (held == 0) continue;
        }
        counted.push_back(c);
    }
    // The groups.
    std::vector<agggroup> groups;
    auto industry = [&](std::size_t g) {
        agggroup x{d.industries[g].gpcode, d.industries[g].name, {}};
        for (std::size_t c : counted)
            if (d.companies[c].industry == static_cast<int>(g)) x.cos.push_back(c);
        return x;
    };
    list.clear();
    std::string sets;
    if (option(command, "-usersets", sets) && !words(sets).empty()) {
        const std::string path = words(sets).front();
        groups.push_back({path, path.substr(path.find_last_of('/') + 1), counted});
    } else if (option(command, "-indcode", list) && !words(list).empty()) {
        for (const std::string& w : words(list)) {
            const std::string p = levelprefix(w);
            if (p == "01" || p.empty()) {
                groups.push_back({"01", "All Industries", counted});
                continue;
            }
            bool found = false;
            for (std::size_t g = 0; g < d.industries.size(); ++g)
                if (d.industries[g].gpcode == p) groups.push_back(industry(g)), found = true;
            if (!found) {
                a.error = verb(command) + ": the server has no industry \"" + w + "\"";
                return a;
            }
        }
    } else {
        for (std::size_t g = 0; g < d.industries.size(); ++g) groups.push_back(industry(g));
    }
    // The functions.
    std::vector<std::size_t> funcs;
    list.clear();
    option(command, "-aggfunc", list);
    for (const std::string& w : words(list)) {
        bool known = false;
        for (std::size_t f = 0; f < std::size(kAggFuncs); ++f)
            if (strcasecmp(w.c_str(), kAggFuncs[f][0]) == 0) funcs.push_back(f), known = true;
        if (!known) {
            a.error = verb(command) + ": the function \"" + w + "\" is not sum, mean, median or count";
            return a;
        }
    }
    if (funcs.empty()) funcs.push_back(0);
    table t(2 + groups.size(), std::vector<cell>(2 + cols.size() * funcs.size()));
    t[1][1] = txt("Set Name");
    for (std::size_t j = 0; j < cols.size(); ++j)
        for (std::size_t f = 0; f < funcs.size(); ++f) {
            t[0][2 + j * funcs.size() + f] = txt(cols[j].code);
            t[1][2 + j * funcs.size() + f] = txt(cols[j].heading + " (" + kAggFuncs[funcs[f]][1] + ")");
        }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        t[2 + g][0] = txt(groups[g].code);
        t[2 + g][1] = txt(groups[g].name);
        for (std::size_t j = 0; j < cols.size(); ++j) {
            std::vector<double> v;
            for (std::size_t c : groups[g].cos) {
                const cell x = cols[j].value(c);
                v.push_back(x.kind == cell::number ? x.d : NAN);
            }
            for (std::size_t f = 0; f < funcs.size(); ++f)
                t[2 + g][2 + j * funcs.size() + f] =
                    numc(std::round(applyfunc(kAggFuncs[funcs[f]][0], v) * 100.0) / 100.0);
        }
    }
    a.kind = "Aggregates Sheet";
    a.title = verb(command);
    a.ok = a.sheet = writesheet(base, t);
    if (!a.ok) a.error = "The result could not be written";
    return a;
}

// The trading days (indices into d.days) an index query shows: those of
// the output date "-outyear{...}" (the query-on date's language,
// records.h; "L" the latest trading day alone) at the frequency
// "-outfreq{Daily|Weekly|Monthly|Annual}" (the last trading day of each
// week, month or year); without a frequency the year ends (Mar) within the
// price years and the last day.
bool indexdays(const std::string& command, std::vector<std::size_t>& out, std::string& why) {
    const demodb::db& d = demodb::get();
    std::string text, freq;
    option(command, "-outyear", text);
    option(command, "-outfreq", freq);
    if (text == "L") {
        if (d.days.empty()) return why = "no trading day of the demo in the output date", false;
        out.push_back(d.days.size() - 1);
        return true;
    }
    const demorecords::days when = demorecords::dates(text);
    if (!when.ok) return why = when.error, false;
    for (std::size_t i = 0; i < d.days.size(); ++i) {
        if (!when.has(d.days[i])) continue;
        const int day = d.days[i], next = i + 1 < d.days.size() ? d.days[i + 1] : 99999999;
        bool take;
        if (freq.empty())
            take = next == 99999999 || (day / 100 % 100 == 3 && next / 100 % 100 == 4);
        else if (strcasecmp(freq.c_str(), "Daily") == 0)
            take = true;
        else if (strcasecmp(freq.c_str(), "Weekly") == 0)
            take = next == 99999999 || demodb::addays(day, 1) != next;  // the demo trades every weekday
        else if (strcasecmp(freq.c_str(), "Monthly") == 0)
            take = next / 100 != day / 100;
        else if (strcasecmp(freq.c_str(), "Annual") == 0 || strcasecmp(freq.c_str(), "ann") == 0)
            take = next / 10000 != day / 10000;
        else
            return why = "the frequency \"" + freq + "\" is not Daily, Weekly, Monthly or Annual", false;
        if (take) out.push_back(i);
    }
    if (out.empty()) return why = "no trading day of the demo in the output date", false;
    return true;
}

// The figures of an index the index queries ask by their names or
// descriptions: its value (the closing value), high and low of the day,
// and the range between them (the expression file's "index_range").
struct indexfigure {
    const char* code;
    const char* heading;
    const char* alias;
    demodb::db::at which;
    bool range;  // the high less the low
};
constexpr indexfigure kIndexFigures[] = {
    {"index_value", "Index Value", "Closing Value", demodb::db::at::close, false},
    {"index_high", "Index High", "", demodb::db::at::high, false},
    {"index_low", "Index Low", "", demodb::db::at::low, false},
    {"index_range", "Index Range", "", demodb::db::at::high, true},
};

// A figure of an index on each trading day.
std::vector<double> indexfigures(const demodb::index_t& ix, const indexfigure& f) {
    const demodb::db& d = demodb::get();
    std::vector<double> out = d.indexseries(ix, f.which);
    if (f.range) {
        const std::vector<double> low = d.indexseries(ix, demodb::db::at::low);
        for (std::size_t k = 0; k < out.size(); ++k) out[k] = std::round((out[k] - low[k]) * 100.0) / 100.0;
    }
    return out;
}

const indexfigure* findindexfigure(const std::string& name) {
    for (const indexfigure& f : kIndexFigures)
        if (strcasecmp(name.c_str(), f.code) == 0 || strcasecmp(name.c_str(), f.heading) == 0 ||
            (*f.alias && strcasecmp(name.c_str(), f.alias) == 0))
            return &f;
    return nullptr;
}

// Index numbers: the indices picked by "-indcode{03xx|5001}" (the set
// master's codes or the index's own; every index when none) whose figures
// on the last trading day of the query-on date "-refyear{...}" lie in the
// ranges of "-exprlist{Index High|from|to|Points@...}", with the figures
// the list names (the index value when it names none) on the days of the
// output date (indexdays), figure by figure, headed by the month, or by the
// day when a frequency is asked. A figure the demo lacks is NOTOK.
answer indexnumbers(const std::string& command, const std::string& base) {
    const demodb::db& d = demodb::get();
    answer a;
    a.title = verb(command);
    std::vector<std::size_t> ends;
    if (!indexdays(command, ends, a.error)) {
        a.error = verb(command) + ": " + a.error;
        return a;
    }
    std::string reftext, list, freq;
    option(command, "-refyear", reftext);
    // At a frequency the headings name the day (yyyymmdd), else the month.
    const bool byday = option(command, "-outfreq", freq) && !freq.empty();
    const demorecords::days ref = demorecords::dates(reftext == "T" || reftext == "L" ? "" : reftext);
    if (!ref.ok) {
        a.error = verb(command) + ": " + ref.error;
        return a;
    }
    std::size_t refday = d.days.size();
    for (std::size_t i = 0; i < d.days.size(); ++i)
        if (ref.has(d.days[i])) refday = i;
    if (refday == d.days.size()) {
        a.error = verb(command) + ": no trading day of the demo in the query-on date";
        return a;
    }
    // The index queries name their indices in "-indcode", the index
    // selection dialog in "-codes" (either tree: "03xx" or "04xx").
    if (!option(command, "-indcode", list)) option(command, "-codes", list);
    const std::vector<std::string> codes = words(list);
    std::vector<const indexfigure*> figures;
    std::vector<std::pair<const indexfigure*, range>> conds;
    for (const range& r : ranges(command)) {
        const indexfigure* f = findindexfigure(r.name);
        if (!f) {
            a.error = verb(command) + ": the demo has no index figure \"" + r.name + "\"";
            return a;
        }
        if (std::find(figures.begin(), figures.end(), f) == figures.end()) figures.push_back(f);
        if (r.hasfrom || r.hasto) conds.emplace_back(f, r);
    }
    if (figures.empty()) figures.push_back(&kIndexFigures[0]);
    table t(2, std::vector<cell>(2 + figures.size() * ends.size()));
    t[1][1] = txt("Index Name");
    for (std::size_t j = 0; j < figures.size(); ++j)
        for (std::size_t k = 0; k < ends.size(); ++k) {
            const std::size_t col = 2 + j * ends.size() + k;
            t[0][col] = txt(figures[j]->code);
            t[1][col] = txt(std::string(figures[j]->heading) + " " +
                            (byday ? std::to_string(d.days[ends[k]]) : demodb::monthyear(d.days[ends[k]])));
        }
    for (std::size_t x = 0; x < d.indices.size(); ++x) {
        const std::string own = std::to_string(d.indices[x].code), lvl = "03" + level(x),
                          vorsa = "04" + level(x);
        bool picked = codes.empty();
        for (const std::string& c : codes)
            picked = picked || c == own || lvl.rfind(levelprefix(c), 0) == 0 ||
                     vorsa.rfind(levelprefix(c), 0) == 0;
        if (!picked) continue;
        bool inside = true;
        for (const auto& [f, r] : conds) {
            const double v = indexfigures(d.indices[x], *f)[refday];
            inside = inside && !(r.hasfrom && v < r.from) && !(r.hasto && v > r.to);
        }
        if (!inside) continue;
        std::vector<cell> row = {txt(own), txt(d.indices[x].name)};
        for (const indexfigure* f : figures) {
            const std::vector<double> series = indexfigures(d.indices[x], *f);
            for (std::size_t k : ends) row.push_back(numc(series[k]));
        }
        t.push_back(std::move(row));
    }
    a.kind = "Index Sheet";
    a.ok = a.sheet = writesheet(base, t);
    if (!a.ok) a.error = "The result could not be written";
    return a;
}

// The stock chart's price sheet: one block of daily rows per company the
// command names, as the chart reads it. Eight fixed rows and four fixed
// columns: in each data column the company's code (row 1) and the
// indicator's name (row 6); the dates (yyyymmdd) in column 0, the time
// column; a block's identity "STK|code" in column 3 of the row above it,
// its first and last rows marked "DT START" and "DT END" in column 1; the
// identity's row holds the company's name in its data columns, the head
// of the series' legends.
constexpr int kChartFr = 8, kChartFc = 4;
constexpr const char* kChartInds[] = {"close", "open", "high", "low", "volume"};

double pricevalue(const demodb::price& p, int k) {
    switch (k) {
    case 0: return p.close;
    case 1: return p.open;
    case 2: return p.high;
    case 3: return p.low;
    default: return p.volume;
    }
}

bool writechartsheet(const std::string& base, const std::vector<std::size_t>& cos, std::size_t first,
                     std::size_t last) {
    const demodb::db& d = demodb::get();
    const std::string f = base + ".f", v = base + ".v";
    std::error_code ec;
    std::filesystem::remove(f, ec);
    std::filesystem::remove(v, ec);
    chfvkv::cffvf store(f.c_str(), v.c_str());
    cwrcs sheet(&store);
    if (sheet.load() != 0) return false;
    int rc = sheet.sethead(0, 0);
    const int nind = static_cast<int>(std::size(kChartInds));
    const int days = static_cast<int>(last - first + 1);
    rc |= sheet.setst(kChartFr - 2, 0, "Date");
    int at = kChartFr;
    for (std::size_t i = 0; i < cos.size(); ++i) {
        const demodb::company& co = d.companies[cos[i]];
        for (int k = 0; k < nind; ++k) {
            const int col = kChartFc + static_cast<int>(i) * nind + k;
            rc |= sheet.setsd(kChartFr - 7, col, co.code);
            rc |= sheet.setst(kChartFr - 2, col, kChartInds[k]);
        }
        rc |= sheet.setst(at, kChartFc - 1, ("STK|" + std::to_string(co.code)).c_str());
        for (int k = 0; k < nind; ++k)
            rc |= sheet.setst(at, kChartFc + static_cast<int>(i) * nind + k, co.name.c_str());
        for (int r = 0; r < days; ++r) {
            const demodb::price& p = d.prices[cos[i]][first + static_cast<std::size_t>(r)];
            rc |= sheet.setsd(at + 1 + r, 0, p.date);
            for (int k = 0; k < nind; ++k)
                rc |= sheet.setsd(at + 1 + r, kChartFc + static_cast<int>(i) * nind + k, pricevalue(p, k));
        }
        rc |= sheet.setst(at + 1, 1, "DT START");
        rc |= sheet.setst(at + days, 1, "DT END");
        at += days + 1;
    }
    rc |= sheet.setfr(kChartFr);
    rc |= sheet.setfc(kChartFc);
    rc |= sheet.setqvtrc(0);
    if (sheet.save(0) != 0) return false;
    return rc == 0;
}

// The days of "-outyear{yyyymmdd - yyyymmdd}" (every day when the command
// gives no such range): first and last index, false when none falls in it.
bool chartdays(const std::string& command, std::size_t* first, std::size_t* last) {
    const demodb::db& d = demodb::get();
    if (d.days.empty()) return false;
    int from = d.days.front(), to = d.days.back();
    std::string range;
    if (option(command, "-outyear", range)) {
        int a = 0, b = 0;
        char tail = 0;
        if (std::sscanf(range.c_str(), " %8d - %8d %c", &a, &b, &tail) == 2 && a > 19000000 && b >= a) {
            from = a;
            to = b;
        }
    }
    bool any = false;
    for (std::size_t i = 0; i < d.days.size(); ++i)
        if (d.days[i] >= from && d.days[i] <= to) {
            if (!any) *first = i;
            *last = i;
            any = true;
        }
    return any;
}

// The daily prices of the companies the command names ("-cocode{|123|124}").
answer chartprices(const std::string& command, const std::string& base, const context& ctx) {
    const demodb::db& d = demodb::get();
    std::vector<std::size_t> cos;
    answer a;
    if (!chosen(command, ctx, cos, a.error)) return a;
    if (cos.empty() || cos.size() == d.companies.size()) {
        a.error = "QueryOnStockForChart: no company of the demo named";
        return a;
    }
    std::size_t first = 0, last = 0;
    if (!chartdays(command, &first, &last)) {
        a.error = "QueryOnStockForChart: no trading day of the demo in the range asked";
        return a;
    }
    a.kind = "Company Sheet";
    a.title = "Prices of " + d.companies[cos.front()].name;
    a.ok = a.sheet = writechartsheet(base, cos, first, last);
    if (!a.ok) a.error = "The result could not be written";
    return a;
}

// One key of a sort: the store row or column it compares by, descending
// or not. The text is the command's list "asc K|dsc K|..." with K counted
// from the sheet's header (offset: the store index of K 0).
struct sortkey {
    long at = -1;
    bool desc = false;
};

std::vector<sortkey> sortkeys(const std::string& list, long offset) {
    std::vector<sortkey> keys;
    std::size_t b = 0;
    while (b <= list.size()) {
        std::size_t e = list.find('|', b);
        if (e == std::string::npos) e = list.size();
        const std::string item = list.substr(b, e - b);
        const std::size_t digit = item.find_first_of("0123456789");
        if (digit != std::string::npos) {
            const bool desc = item.find("dsc") != std::string::npos;
            keys.push_back({std::strtol(item.c_str() + digit, nullptr, 10) + offset, desc});
        } else if (item.find_first_not_of(" ") != std::string::npos) {
            return {};  // an item without its number: refused whole
        }
        b = e + 1;
    }
    return keys;
}

// -1, 0 or 1: empty cells first, then texts, numbers and NA (by kind),
// texts by their bytes, numbers by value.
int order(const cell& p, const cell& q) {
    if (p.kind != q.kind) return p.kind < q.kind ? -1 : 1;
    if (p.kind == cell::number) return p.d < q.d ? -1 : q.d < p.d ? 1 : 0;
    return p.s < q.s ? -1 : q.s < p.s ? 1 : 0;
}

long num(const std::string& command, const char* name, long def) {
    std::string v;
    return option(command, name, v) && !v.empty() ? std::strtol(v.c_str(), nullptr, 10) : def;
}

}  // namespace

std::vector<int> setcompanies(const std::string& code, bool* found) {
    const demodb::db& d = demodb::get();
    std::vector<int> out;
    if (found) *found = false;
    auto industryof = [&d](const std::string& name) {
        for (std::size_t i = 0; i < d.industries.size(); ++i)
            if (d.industries[i].name == name) return static_cast<int>(i);
        return -1;
    };
    // The maker's named sets first, then the level codes: two digits a
    // level, trailing zero levels ignored.
    int kind = 0, item = 0;
    if (code == "S01") {
        kind = 1;
        item = industryof("Steel");
        if (item < 0) return out;
        item = d.industries[static_cast<std::size_t>(item)].code;
    } else {
        if (code.size() < 2 || code.find_first_not_of("0123456789") != std::string::npos) return out;
        kind = std::stoi(code.substr(0, 2));
        for (std::size_t at = 4; at < code.size(); ++at)
            if (code[at] != '0') return out;  // deeper than the sets' two levels
        item = code.size() >= 4 ? std::stoi(code.substr(2, 2)) : 0;
    }
    if (kind == 1) {
        bool known = item == 0;
        for (const auto& i : d.industries) known = known || i.code == item;
        if (!known) return out;
        for (const auto& c : d.companies)
            if (item == 0 || d.industries[static_cast<std::size_t>(c.industry)].code == item)
                out.push_back(c.code);
    } else if (kind == 2) {
        if (item < 0 || item > static_cast<int>(d.groups.size())) return out;
        for (const auto& c : d.companies)
            if (item == 0 || c.group == item - 1) out.push_back(c.code);
    } else if (kind == 3 || kind == 4) {  // the index classification and the VORSA family: the same indices
        if (item < 0 || item > static_cast<int>(d.indices.size())) return out;
        std::set<int> seen;
        for (std::size_t x = 0; x < d.indices.size(); ++x)
            if (item == 0 || static_cast<int>(x) == item - 1)
                for (int c : d.indices[x].constituents)
                    if (seen.insert(c).second) out.push_back(c);
    } else {
        return out;
    }
    if (found) *found = true;
    return out;
}

answer clearsheet(const std::string& command, const std::string& dir) {
    answer a;
    std::string name;
    option(command, "-rcsname", name);
    for (const char* ext : {".f", ".v", ".F", ".V"})
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ext) == 0) name.erase(name.size() - 2);
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." || name == "..") {
        a.error = "ClearSheet: no output sheet named";
        return a;
    }
    table t;
    layout l;
    if (!readsheet(dir + "/" + name, t, l)) {
        a.error = "ClearSheet: no output sheet named \"" + name + "\"";
        return a;
    }
    t.resize(std::min(t.size(), static_cast<std::size_t>(std::max(0, l.fr))));
    for (auto& row : t) row.resize(std::min(row.size(), static_cast<std::size_t>(std::max(0, l.fc))));
    a.ok = writesheet(dir + "/" + name, t, l);
    if (!a.ok) a.error = "ClearSheet: the sheet could not be written";
    return a;
}

std::string umafile(const std::string& type) {
    if (type.empty() || type.size() > 40 ||
        type.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") !=
            std::string::npos)
        return "";
    if (strcasecmp(type.c_str(), "finagg") == 0) return "aggfinu.uma";
    if (strcasecmp(type.c_str(), "itmagg") == 0) return "aggitmu.uma";
    return type + "u.uma";
}

answer userexprcmd(const std::string& command, const std::string& dir) {
    answer a;
    std::string op, type, name;
    option(command, "-op", op);
    option(command, "-type", type);
    option(command, "-macname", name);
    const std::string file = umafile(type);
    if (file.empty()) {
        a.error = "UserExprCmd: no expression type (-type) the server keeps";
        return a;
    }
    const bool add = strcasecmp(op.c_str(), "add") == 0, del = strcasecmp(op.c_str(), "delete") == 0,
               clear = strcasecmp(op.c_str(), "clearall") == 0;
    if (!add && !del && !clear) {
        a.error = "UserExprCmd: the operation \"" + op + "\" is not add, delete or clearall";
        return a;
    }
    if ((add || del) && name.empty()) {
        a.error = "UserExprCmd: no expression name (-macname)";
        return a;
    }
    std::string desc, value, unit;
    option(command, "-macdesc", desc);
    option(command, "-macvalue", value);
    option(command, "-macunit", unit);
    if (add && (desc.empty() || value.empty())) {
        a.error = "UserExprCmd: an expression needs a description and a definition";
        return a;
    }
    // The copy through the scrambling table (its own inverse), one record
    // a line.
    unsigned char table[256];
    cfenctable(table, kCfencSeed);
    auto through = [&table](std::string s) {
        for (char& ch : s) ch = static_cast<char>(table[static_cast<unsigned char>(ch)]);
        return s;
    };
    const std::string path = dir + "/" + file;
    std::vector<std::string> lines;
    if (!clear) {
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text = through(text);
        std::size_t b = 0;
        while (b < text.size()) {
            std::size_t e = text.find('\n', b);
            if (e == std::string::npos) e = text.size();
            std::string line = text.substr(b, e - b);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::string has;
            const bool same = option(line, "-Name", has) && strcasecmp(has.c_str(), name.c_str()) == 0;
            if (!line.empty() && !same) lines.push_back(line);
            b = e + 1;
        }
    }
    if (add) {
        std::string line =
            "-Desc{" + desc + "} -Name{" + name + "} -Value{" + value + "} -Unit{" + unit + "}";
        if (command.find("-maskcheck{") != std::string::npos) line += " -maskcheck{BSE~NSE}";
        lines.push_back(line);
    }
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << through(text);
        if (!out.flush()) {
            a.error = "UserExprCmd: the expressions could not be stored";
            return a;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        a.error = "UserExprCmd: the expressions could not be stored";
        return a;
    }
    a.ok = true;
    return a;
}

std::vector<std::string> sheetcodes(const std::string& base) {
    table t;
    layout l;
    std::vector<std::string> out;
    if (!readsheet(base, t, l)) return out;
    for (std::size_t r = static_cast<std::size_t>(std::max(0, l.fr)); r < t.size(); ++r) {
        if (t[r].empty()) continue;
        const cell& c = t[r][0];
        if (c.kind == cell::text && !c.s.empty()) out.push_back(c.s);
        if (c.kind == cell::number) out.push_back(std::to_string(std::llround(c.d)));
    }
    return out;
}

bool findstatementind(const std::string& name, statementind* out) {
    for (const source& s : {annualsource(), interimsource()})
        if (const int i = resolve(*s.inds, name); i >= 0) {
            const demodb::indicator& x = (*s.inds)[static_cast<std::size_t>(i)];
            *out = {x.name, x.desc, x.unit, s.inds == &demodb::interiminds()};
            return true;
        }
    for (const auto& e : kAnnualExprs)
        if (strcasecmp(name.c_str(), e[0]) == 0 || strcasecmp(name.c_str(), e[1]) == 0) {
            *out = {e[0], e[1], e[2], false};
            return true;
        }
    return false;
}

double statementvalue(const statementind& ind, std::size_t c, std::size_t k) {
    const source s = ind.quarterly ? interimsource() : annualsource();
    if (c >= demodb::get().companies.size() || k >= s.ends.size()) return NAN;
    if (const int i = demodb::findind(*s.inds, ind.name); i >= 0) return s.value(c, k, i);
    std::vector<double> v(s.inds->size());
    for (std::size_t x = 0; x < v.size(); ++x) v[x] = s.value(c, k, static_cast<int>(x));
    return annualexpr(ind.name, v);
}

std::string verb(const std::string& command) {
    std::size_t b = command.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    std::size_t e = command.find_first_of(" \t{", b);
    return command.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

answer query(const std::string& command, const std::string& base, const context& ctx) {
    const std::string v = verb(command);
    if (v.empty()) return {false, "An empty command", "", "", false};
    // The records' families first: a family may answer a verb of another
    // form ("CallTranscripts").
    if (const demorecords::family* fam = demorecords::find(v)) return recordsheet(command, base, ctx, *fam);
    const bool queryverb =
        v.rfind("QueryOn", 0) == 0 || v.rfind("Select", 0) == 0 || v.find("Aggregate") != std::string::npos;
    if (!queryverb) return {false, "The demo server does not answer \"" + v + "\"", "", "", false};
    switch (familyof(v)) {
    case aggregate: return aggregates(command, base, ctx);
    case indexnums: return indexnumbers(command, base);
    case stockchart: return chartprices(command, base, ctx);
    case ownership: return ownershipgroups(command, base, ctx);
    case products: return productplants(command, base, ctx);
    default: return companies(command, base, familyof(v), ctx);
    }
}

// The availability check of the aggregate dialogs: the aggregate's
// command counted ("-aggfunc{count}") over its groups, with the indicators
// of "-exprlist{...}", else those the indicators page lists in
// "-expr{a,b}" (the check's one indicator option; a comparison there is
// the condition), else the statements'
// own (sales, profit, total assets: "-method{recordwise}"); the
// constituents: the chosen companies with those values.
answer availability(const std::string& command, const std::string& base, const std::string& constituents,
                    const context& ctx) {
    std::string counted = command, names, list;
    // A list of names, not a condition, in "-expr".
    const bool listed = !option(command, "-exprlist", list) && option(command, "-expr", names) &&
                        names.find_first_of("<>=!") == std::string::npos;
    // The options the count replaces.
    for (const char* o : {" -aggfunc{", " -sortindic{", listed ? " -expr{" : " -aggfunc{"})
        for (std::size_t at = counted.find(o); at != std::string::npos; at = counted.find(o)) {
            const std::size_t e = counted.find('}', at);
            counted.erase(at, e == std::string::npos ? std::string::npos : e - at + 1);
        }
    if (listed) {
        std::string rows;
        for (std::size_t b = 0; b <= names.size();) {
            std::size_t e = names.find(',', b);
            if (e == std::string::npos) e = names.size();
            std::string n = names.substr(b, e - b);
            while (!n.empty() && n.front() == ' ') n.erase(0, 1);
            while (!n.empty() && n.back() == ' ') n.pop_back();
            if (!n.empty()) rows += (rows.empty() ? "" : "@") + n + "|||";
            b = e + 1;
        }
        if (!rows.empty()) counted += " -exprlist{" + rows + "}";
    }
    counted += " -aggfunc{count}";
    answer a = aggregates(counted, base, ctx);
    if (!a.ok) return a;
    const bool itm = command.find("Interim") != std::string::npos;
    answer c = companies(counted, constituents, itm ? interim : annual, ctx);
    if (!c.ok) return c;
    a.title = verb(command);
    return a;
}

answer sheetcmd(const std::string& command, const std::string& base) {
    answer a;
    table t;
    layout l;
    if (!readsheet(base, t, l)) {
        a.error = "No sheet to change: make a sheet current first (MakeOntopSheet)";
        return a;
    }
    const std::string v = verb(command);
    const auto lastrow = static_cast<long>(t.size()) - 1;
    const long ncols = t.empty() ? 0 : static_cast<long>(t[0].size());
    if (strcasecmp(v.c_str(), "SortRows") == 0) {
        const long from = l.fr + num(command, "-fromrow", 1) - 1;
        const long count = num(command, "-rows", lastrow - from + 1);
        std::string by;
        option(command, "-bycol", by);
        const std::vector<sortkey> keys = sortkeys(by, l.hc - 1);
        bool inside = !keys.empty() && from >= l.fr && count >= 1 && from + count - 1 <= lastrow;
        for (const sortkey& k : keys) inside = inside && k.at >= 0 && k.at < ncols;
        if (!inside) {
            a.error = "SortRows: rows or key column outside the sheet";
            return a;
        }
        std::stable_sort(t.begin() + from, t.begin() + from + count, [&keys](const auto& x, const auto& y) {
            for (const sortkey& k : keys) {
                const int o = order(x[static_cast<std::size_t>(k.at)], y[static_cast<std::size_t>(k.at)]);
                if (o != 0) return k.desc ? o > 0 : o < 0;
            }
            return false;
        });
    } else if (strcasecmp(v.c_str(), "SortCols") == 0) {
        const long from = l.fc + num(command, "-fromcol", 1) - 1;
        const long count = num(command, "-cols", ncols - from);
        std::string by;
        option(command, "-byrow", by);
        const std::vector<sortkey> keys = sortkeys(by, l.hr - 1);
        bool inside = !keys.empty() && from >= l.fc && count >= 1 && from + count <= ncols;
        for (const sortkey& k : keys) inside = inside && k.at >= 0 && k.at <= lastrow;
        if (!inside) {
            a.error = "SortCols: columns or key row outside the sheet";
            return a;
        }
        // The columns' new order, then every row laid out in it.
        std::vector<long> cols(static_cast<std::size_t>(count));
        for (long i = 0; i < count; ++i) cols[static_cast<std::size_t>(i)] = from + i;
        std::stable_sort(cols.begin(), cols.end(), [&keys, &t](long x, long y) {
            for (const sortkey& k : keys) {
                const auto& row = t[static_cast<std::size_t>(k.at)];
                const int o = order(row[static_cast<std::size_t>(x)], row[static_cast<std::size_t>(y)]);
                if (o != 0) return k.desc ? o > 0 : o < 0;
            }
            return false;
        });
        for (auto& row : t) {
            std::vector<cell> moved;
            for (long c : cols) moved.push_back(row[static_cast<std::size_t>(c)]);
            std::copy(moved.begin(), moved.end(), row.begin() + from);
        }
    } else if (strcasecmp(v.c_str(), "DeleteCols") == 0) {
        const long from = num(command, "-scol", -1), count = num(command, "-ncols", 1);
        if (from < l.fc || count < 1 || from + count > ncols) {
            a.error = "DeleteCols: columns outside the sheet's data";
            return a;
        }
        for (auto& row : t) row.erase(row.begin() + from, row.begin() + from + count);
    } else if (strcasecmp(v.c_str(), "DeleteRows") == 0) {
        std::string info;
        option(command, "-info", info);
        std::vector<std::pair<long, long>> spans;
        for (std::size_t at = info.find("TOP|"); at != std::string::npos; at = info.find("TOP|", at + 4)) {
            char* end = nullptr;
            const long r = std::strtol(info.c_str() + at + 4, &end, 10);
            const long n = end && *end == '|' ? std::strtol(end + 1, nullptr, 10) : 1;
            spans.emplace_back(l.fr + r - 1, n);
        }
        std::sort(spans.rbegin(), spans.rend());
        for (const auto& [r, n] : spans) {
            if (r < l.fr || n < 1 || r + n - 1 > lastrow) {
                a.error = "DeleteRows: rows outside the sheet's data";
                return a;
            }
            t.erase(t.begin() + r, t.begin() + r + n);
        }
    } else {
        a.error = "The demo server does not carry out \"" + v + "\" on a sheet";
        return a;
    }
    a.ok = writesheet(base, t, l);
    if (!a.ok) a.error = "The sheet could not be written";
    return a;
}

}  // namespace democompute
