// Ownership: the companies whose owner class changed ("-ownercodes"
// picks the classes, owner class k coded "0k" with zero levels as the
// demo's mrown.dt codes them, either side of the change), the
// shareholding pattern of each quarter end (promoters, foreign
// institutions, mutual funds, public), and the holders of the codes
// "-codes{501,Promoters|...}" with their parts of the equity, all of them
// ("-holderset{ALL}"), those that came in ("NEW") or went out
// ("DROPPED") since the quarter before. The query-on date picks the
// quarters; "L" (or none) the latest.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// "0k" of owner class k (from 1).
std::string ownerlevel(int owner) {
    char b[16];  // room for any number
    // The owner is an index from 0, so index 0 gives "01" and index 2 gives "03"; the padding
    // makes it comparable with the two-digit levels in picked.
    std::snprintf(b, sizeof b, "%02d", owner + 1);
    return b;
}

// A command without "-refyear" counts as latest too, since option then leaves t empty. Other words
// such as "ALL" go on to querydays and pick every quarter.
bool latestonly(const std::string& command) {
    std::string t;
    option(command, "-refyear", t);
    return t.empty() || t == "L" || t == "LA";
}

// The quarters (indexes of quarters) the query-on date picks, or false
// with the reason.
bool quarters(const std::string& command, std::vector<int>& out, std::string& error) {
    const demodb::db& db = demodb::get();
    // The last index is taken as the latest quarter, so db.quarters has to run from oldest to
    // newest.
    const int last = static_cast<int>(db.quarters.size()) - 1;
    // This test must come before querydays: dates turns "L" into no spans, which means every day
    // and would pick all the quarters instead of the latest.
    if (latestonly(command)) return out = {last}, true;
    const days when = querydays(command);
    if (!when.ok) return error = when.error, false;
    // Going upwards keeps out in ascending order, which equityholders relies on when it takes the
    // last entry as the newest quarter.
    for (int q = 0; q <= last; ++q)
        if (when.has(db.quarters[static_cast<std::size_t>(q)])) out.push_back(q);
    if (out.empty()) return error = "no quarter of the demo in the query-on date", false;
    return true;
}

}  // namespace

family ownchanges() {
    return {{"QueryOnChangeInOwnerShip"},
            {{"ownership_changed", "Changed On", true},
             {"ownership_before", "Ownership Before", true},
             {"ownership_after", "Ownership After", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string list;
                option(command, "-ownercodes", list);
                const std::vector<std::string> classes = words(list);
                // A change from index 0 to index 2 has the codes "01" and "03", so
                // "-ownercodes{03*}" keeps it through its new class. With no classes listed picked
                // accepts any code and the date alone decides.
                for (const demodb::ownchange& c : db.ownchanges)
                    if (when.has(c.date) &&
                        (picked(ownerlevel(c.from), classes) || picked(ownerlevel(c.to), classes)))
                        out.push_back({c.cocode,
                                       {day(c.date), text(db.owners[static_cast<std::size_t>(c.from)]),
                                        text(db.owners[static_cast<std::size_t>(c.to)])}});
                return true;
            }};
}

// Companies are the outer loop, so the quarters of one company stay together, oldest first.
family equityownership() {
    return {{"QueryOnEquityOwnership"},
            {{"quarter", "Quarter", true},
             {"promoters_pct", "Promoters' Holding (%)", false},
             {"fii_pct", "Foreign Institutional Investors' Holding (%)", false},
             {"mf_pct", "Mutual Funds' Holding (%)", false},
             {"public_pct", "Public Holding (%)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                std::vector<int> qs;
                if (!quarters(command, qs, error)) return false;
                for (std::size_t c = 0; c < db.companies.size(); ++c)
                    for (int q : qs) {
                        // The first index is the company's place in db.companies, not its code, so
                        // both tables must keep the same order. The four values are read in the
                        // order of the columns.
                        const std::vector<double>& s = db.shareholding[c][static_cast<std::size_t>(q)];
                        out.push_back({db.companies[c].code,
                                       {day(db.quarters[static_cast<std::size_t>(q)]), num(s[0]), num(s[1]),
                                        num(s[2]), num(s[3])}});
                    }
                return true;
            }};
}

// Settles on one quarter, marks the chosen holders, then filters the holdings by whether the same
// company and holder also appear in the neighbouring quarter.
family equityholders() {
    return {{"QueryOnEquityHoldersInformation"},
            {{"holder_name", "Holder Name", true},
             {"holder_type", "Holder Type", true},
             {"holding_quarter", "Quarter", true},
             {"holding_pct", "Holding (%)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                std::vector<int> qs;
                if (!quarters(command, qs, error)) return false;
                // Only the newest of the picked quarters is reported, even when the date covers
                // several.
                const int q = qs.back();
                std::string set = "ALL", list;
                option(command, "-holderset", set);
                // The preset "ALL" survives a missing option, but "-holderset{}" overwrites it
                // with an empty string, so the default is set again.
                if (set.empty()) set = "ALL";
                const bool all = strcasecmp(set.c_str(), "ALL") == 0,
                           fresh = strcasecmp(set.c_str(), "NEW") == 0,
                           gone = strcasecmp(set.c_str(), "DROPPED") == 0;
                if (!all && !fresh && !gone)
                    return error = "the holder set \"" + set + "\" is none the server reads", false;
                // The holders of "code,type" (the type is the name's).
                option(command, "-codes", list);
                // One flag for each entry of db.holders, by index. Without codes they all start
                // true; otherwise they start false and the loop below sets those named.
                std::vector<bool> chosen(db.holders.size(), list.find_first_not_of(" ") == std::string::npos);
                std::size_t b = 0;
                // Split by hand because words also cuts at commas, which would make
                // "501,Promoters" two entries.
                while (b < list.size()) {
                    std::size_t e = list.find('|', b);
                    if (e == std::string::npos) e = list.size();
                    // atoi stops at the comma, so "501,Promoters" gives 501 and the type after it
                    // is not checked.
                    const int code = std::atoi(list.substr(b, e - b).c_str());
                    bool known = false;
                    for (std::size_t h = 0; h < db.holders.size(); ++h)
                        if (db.holders[h].code == code) chosen[h] = known = true;
                    if (!known)
                        return error = "the server has no holder \"" + list.substr(b, e - b) + "\"", false;
                    b = e + 1;
                }
                // Both holder and quarter are indexes, into db.holders and db.quarters, not a
                // holder's code or a date.
                auto holds = [&db](int cocode, int holder, int quarter) {
                    for (const demodb::holding& h : db.holdings)
                        if (h.cocode == cocode && h.holder == holder && h.quarter == quarter) return true;
                    return false;
                };
                for (const demodb::holding& h : db.holdings) {
                    if (!chosen[static_cast<std::size_t>(h.holder)]) continue;
                    // With q = 5, "NEW" keeps holdings of quarter 5 that have none in quarter 4,
                    // and "DROPPED" keeps those of quarter 4 that have none in quarter 5. With q =
                    // 0 there is no quarter before, so "NEW" keeps all of that quarter and
                    // "DROPPED" nothing.
                    const bool keep = all ? h.quarter == q
                                      : fresh
                                          ? h.quarter == q && (q == 0 || !holds(h.cocode, h.holder, q - 1))
                                          : q > 0 && h.quarter == q - 1 && !holds(h.cocode, h.holder, q);
                    if (!keep) continue;
                    const demodb::holder& x = db.holders[static_cast<std::size_t>(h.holder)];
                    // For "DROPPED" the quarter and percentage are those of the last holding
                    // before the holder went out, not of quarter q.
                    out.push_back({h.cocode,
                                   {text(x.name), text(x.type),
                                    day(db.quarters[static_cast<std::size_t>(h.quarter)]), num(h.pct)}});
                }
                return true;
            }};
}

// Searches the holders by name, ignoring the case of ASCII letters, and returns one
// "type|name|code" line for each match, or an empty string. With pattern the text may stand
// anywhere in the name, otherwise it must begin it.
std::string eqowners(const std::string& text, const std::string& type, bool pattern) {
    const demodb::db& db = demodb::get();
    auto lower = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return t;
    };
    std::string want = lower(text);
    // Stars are dropped, not expanded: "ab*" searches for "ab". A lone "*" leaves an empty string,
    // which is found at position 0 of every name and so matches them all.
    want.erase(std::remove(want.begin(), want.end(), '*'), want.end());
    std::string out;
    for (const demodb::holder& h : db.holders) {
        const std::size_t at = lower(h.name).find(want);
        if (at == std::string::npos || (!pattern && at != 0)) continue;
        if (!type.empty() && strcasecmp(type.c_str(), "ALL") != 0 &&
            strcasecmp(type.c_str(), h.type.c_str()) != 0)
            continue;
        out += h.type + "|" + h.name + "|" + std::to_string(h.code) + "\n";
    }
    return out;
}

// Matches each uploaded line against all holders and returns the matches in the line format of
// eqowners. A line that matches nothing adds nothing and raises no error.
std::string checkeqowners(const std::string& upload, const std::string& guide) {
    const demodb::db& db = demodb::get();
    // The bracketed value of name in the guide ("" when absent).
    auto bracketed = [&guide](const std::string& name) {
        // The guide writes its values in square brackets, "name[value]", so option, which looks
        // for braces, cannot read them.
        const std::size_t at = guide.find(name + "[");
        if (at == std::string::npos) return std::string();
        const std::size_t from = at + name.size() + 1, end = guide.find(']', from);
        return end == std::string::npos ? std::string() : guide.substr(from, end - from);
    };
    // Anything but "1", a missing setting included, means the lines hold names.
    const bool bycode = bracketed("-isvalidatecode") == "1";
    const std::string type = bracketed("-eqownertype");
    auto oftype = [&type](const demodb::holder& h) {
        return type.empty() || strcasecmp(type.c_str(), "ALL") == 0 ||
               strcasecmp(type.c_str(), h.type.c_str()) == 0;
    };
    std::string out;
    std::size_t at = 0;
    while (at < upload.size()) {
        std::size_t end = upload.find('\n', at);
        if (end == std::string::npos) end = upload.size();
        std::string line = upload.substr(at, end - at);
        // Moved on before the blank-line test, since the continue there would otherwise read the
        // same line for ever.
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty()) continue;
        const std::size_t comma = line.find(',');
        for (const demodb::holder& h : db.holders) {
            // By code a line reads "501,Promoters" and both parts must agree with the holder; the
            // guide's type is not consulted. By name the whole line is the name, commas included,
            // and oftype applies the guide's type.
            const bool match = bycode ? comma != std::string::npos &&
                                            std::atoi(line.substr(0, comma).c_str()) == h.code &&
                                            strcasecmp(line.substr(comma + 1).c_str(), h.type.c_str()) == 0
                                      : strcasecmp(line.c_str(), h.name.c_str()) == 0 && oftype(h);
            if (match) out += h.type + "|" + h.name + "|" + std::to_string(h.code) + "\n";
        }
    }
    return out;
}

}  // namespace demorecords
