/*
 * Holds the registry of record families and the helpers their queries share for reading a command.
 * A verb is looked up with find, and the family's own function then takes its options out of the
 * command text with option, cuts lists with words and tests codes with picked or names with oneof.
 * Dates go from querydays through dates into spans of yyyymmdd numbers, which days::has tests.
 * Throughout, an empty list or no spans means no restriction, so an option left out widens the
 * answer.
 */
#include "server/demo/records/records.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "server/demo/demo_db.h"

namespace demorecords {

value num(double d) { return {true, d, ""}; }
value text(const std::string& s) { return {false, 0, s}; }
// The date stays a yyyymmdd number such as 20250331, which a double holds exactly.
value day(int ymd) { return {true, static_cast<double>(ymd), "", value::date}; }
value year(int yyyy) { return {true, static_cast<double>(yyyy), "", value::whole}; }

// Built once, on the first call, and kept for the life of the program, so the pointers find hands
// out stay valid. The order matters only if two families share a verb: find returns the first.
const std::vector<family>& families() {
    static const std::vector<family> v = [] {
        std::vector<family> all = {dividends(),    mergers(),  ratings(),   deals(),
                                   capital(),      meetings(), directors(), associates(),
                                   constituents(), segments(), plants(),    capex()};
        // The registers' families.
        for (family f : {updations(), addresses(), incorporation(), subsidiaries(), relatedparties(),
                         investments(), exposures(), ecbs()})
            all.push_back(std::move(f));
        // Ownership, holders, index changes, insider trades, debt,
        // listings, main products, energy and texts.
        for (family f : {ownchanges(), equityownership(), equityholders(), indexchanges(), insidertrades(),
                         debtprices(), listings(), mainproducts(), totalenergy(), productenergy()})
            all.push_back(std::move(f));
        for (family& f : texts()) all.push_back(std::move(f));
        return all;
    }();
    return v;
}

const family* find(const std::string& verb) {
    for (const family& f : families())
        for (const char* v : f.verbs)
            if (strcasecmp(v, verb.c_str()) == 0) return &f;
    return nullptr;
}

// Returns false and leaves out untouched when the option is missing or its brace is not closed, so
// callers can preset a default. An option with empty braces returns true and empties out.
bool option(const std::string& command, const char* name, std::string& out) {
    const std::string key = std::string(name) + "{";
    for (std::size_t at = command.find(key); at != std::string::npos; at = command.find(key, at + 1)) {
        // A whole option: at the start, after a blank or after the brace
        // that closes the one before ("-ol{x}-outyear{LO2}").
        if (at > 0 && command[at - 1] != ' ' && command[at - 1] != '\t' && command[at - 1] != '}') continue;
        // The value ends at the first closing brace: in "-nse{1}" the key takes 5 characters, e is
        // 6 and one character, "1", is copied.
        const std::size_t e = command.find('}', at + key.size());
        if (e == std::string::npos) return false;
        out = command.substr(at + key.size(), e - at - key.size());
        return true;
    }
    return false;
}

// Unlike words, keeps empty fields and blanks: "a||b" gives three fields, and an empty text gives
// one empty field.
std::vector<std::string> fields(const std::string& text, char sep) {
    std::vector<std::string> out;
    for (std::size_t b = 0;;) {
        const std::size_t e = text.find(sep, b);
        out.push_back(text.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) return out;
        b = e + 1;
    }
}

// Cuts at both bars and commas, trims blanks and drops empty entries, so "01*|, 02" gives "01*"
// and "02".
std::vector<std::string> words(const std::string& list) {
    std::vector<std::string> out;
    std::size_t b = 0;
    while (b <= list.size()) {
        std::size_t e = list.find_first_of("|,", b);
        if (e == std::string::npos) e = list.size();
        std::string w = list.substr(b, e - b);
        while (!w.empty() && w.front() == ' ') w.erase(0, 1);
        while (!w.empty() && w.back() == ' ') w.pop_back();
        if (!w.empty()) out.push_back(w);
        b = e + 1;
    }
    return out;
}

// A level picks each code that begins with it once its star and trailing "00" pairs are gone:
// "01000000" becomes "01" and picks "0102". A lone "*" becomes empty and picks everything.
bool picked(const std::string& code, const std::vector<std::string>& levels) {
    if (levels.empty()) return true;
    for (std::string p : levels) {
        if (!p.empty() && p.back() == '*') p.pop_back();
        while (p.size() >= 2 && p.compare(p.size() - 2, 2, "00") == 0) p.erase(p.size() - 2);
        if (code.rfind(p, 0) == 0) return true;
    }
    return false;
}

bool oneof(const std::string& s, const std::vector<std::string>& list) {
    if (list.empty()) return true;
    for (const std::string& w : list)
        if (strcasecmp(w.c_str(), s.c_str()) == 0) return true;
    return false;
}

// Both ends of a span count. The ok flag is not looked at here, so callers must test it first:
// after a failed read the spans may be empty, which would pass every day.
bool days::has(int ymd) const {
    if (spans.empty()) return true;
    for (const auto& [from, to] : spans)
        if (ymd >= from && ymd <= to) return true;
    return false;
}

namespace {

// The first and last day of "yyyy", "yyyymm" or "yyyymmdd"; false for
// anything else.
bool period(const std::string& t, int* from, int* to) {
    if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::atoi(t.c_str());
    // A month runs to day 31 whatever its length, so "202402" gives 20240201 to 20240231. That
    // suffices because the bounds are only compared as numbers.
    if (t.size() == 4) {
        *from = n * 10000 + 101;
        *to = n * 10000 + 1231;
    } else if (t.size() == 6 && n % 100 >= 1 && n % 100 <= 12) {
        *from = n * 100 + 1;
        *to = n * 100 + 31;
    } else if (t.size() == 8 && n / 100 % 100 >= 1 && n / 100 % 100 <= 12 && n % 100 >= 1 && n % 100 <= 31) {
        *from = *to = n;
    } else {
        return false;
    }
    return true;
}

// The day n months before ymd (the month's last day when it is shorter).
int monthsback(int ymd, long n) {
    // Counts months from year 0 so that years carry over by division. For 20250331 and n = 1, m is
    // 24301, which gives 2025 and month 2; the day is then cut from 31 to 28.
    const long m = ymd / 10000 * 12L + ymd / 100 % 100 - 1 - n;
    const int y = static_cast<int>(m / 12), mo = static_cast<int>(m % 12) + 1;
    const int next = mo == 12 ? (y + 1) * 10000 + 101 : y * 10000 + (mo + 1) * 100 + 1;
    const int last = demodb::addays(next, -1) % 100;
    return y * 10000 + mo * 100 + std::min(ymd % 100, last);
}

std::string trim(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A period or a range of two "a - b", the first no later than the second.
bool span(const std::string& t, int* from, int* to) {
    // A single period is tried first; "202404 - 202406" fails as one and is split at the dash,
    // taking the first day of the left part and the last day of the right.
    if (period(t, from, to)) return true;
    const std::size_t dash = t.find('-');
    int last = 0, first = 0;
    return dash != std::string::npos && period(trim(t.substr(0, dash)), from, &last) &&
           period(trim(t.substr(dash + 1)), &first, to) && *from <= *to;
}

}  // namespace

// Reads a comma-separated list into spans, any of which may match. Relative dates count back from
// the day the database was updated, not from today's clock.
days dates(const std::string& whole) {
    days out;
    const int updated = std::atoi(demodb::get().updated.substr(0, 8).c_str());
    std::size_t b = 0;
    // The "<=" lets an empty string yield one blank item, which the test below reads as every day.
    while (b <= whole.size()) {
        std::size_t e = whole.find(',', b);
        if (e == std::string::npos) e = whole.size();
        const std::string t = trim(whole.substr(b, e - b));
        b = e + 1;
        int from = 0, to = 0;
        // One such item overrides the whole list: spans already read are dropped and later items
        // are not looked at.
        if (t.empty() || t == "L" || t == "LA" || t == "ALL" || t == "AP") {
            out.spans.clear();
            return out;  // every day
        } else if (t == "T") {
            from = to = updated;
        } else if (t.size() > 1 && (t[0] == 'D' || t[0] == 'W' || t[0] == 'M') &&
                   t.find_first_not_of("0123456789", 1) == std::string::npos && t.size() < 7) {
            const long n = std::atol(t.c_str() + 1);
            // The day of the update counts as one of the n: "D1" is that day alone and "W1" the
            // seven days ending on it. With an update on 20250331, "M1" goes back to 20250228 and
            // starts a day later, on 20250301.
            from = t[0] == 'D'   ? demodb::addays(updated, 1 - n)
                   : t[0] == 'W' ? demodb::addays(updated, 1 - 7 * n)
                                 : demodb::addays(monthsback(updated, n), 1);
            to = updated;
        } else if (!span(t, &from, &to)) {
            out.ok = false;
            out.error = "the date \"" + t + "\" is none the server reads";
            return out;
        }
        out.spans.emplace_back(from, to);
    }
    return out;
}

// Here x is an index into db.districts. The third state's fifth counted district gives "0305"; a
// district in which no company sits is not counted and gets an empty string, which plants rejects
// once districts are asked for.
std::string districtcode(std::size_t x) {
    const demodb::db& db = demodb::get();
    for (std::size_t s = 0; s < db.states.size(); ++s) {
        int k = 0;
        for (std::size_t y = 0; y < db.districts.size(); ++y) {
            const demodb::company* any = nullptr;
            for (const demodb::company& c : db.companies)
                if (c.city == db.districts[y]) any = &c;
            if (!any || any->state != db.states[s]) continue;
            ++k;
            if (y == x) {
                char b[48];  // room for any two numbers
                std::snprintf(b, sizeof b, "%02zu%02d", s + 1, k);
                return b;
            }
        }
    }
    return "";
}

// Returns an index into db.years, or -1 when none fits. The last match wins, which is the latest
// year as long as the years ascend.
int yearwithin(const days& when) {
    const std::vector<int>& years = demodb::get().years;
    int out = -1;
    for (std::size_t y = 0; y < years.size(); ++y)
        if (when.has(years[y])) out = static_cast<int>(y);
    return out;
}

// A missing "-refyear" leaves t empty, which dates reads as every day.
days querydays(const std::string& command) {
    std::string t;
    option(command, "-refyear", t);
    return dates(t);
}

}  // namespace demorecords
