// The annual reports' texts: for each chosen company and year end of
// the query-on date among the last three ("L" or none: the latest), the
// passages its report would hold, written from the demo's tables:
// - "QueryOnCompanyText" (Extracts from Annual Reports): the year's
//   sales, their growth and the profit after tax;
// - "QueryOnCorporateGovernanceText": the directors serving at the year
//   end and how many of them are independent;
// - "QueryOnDirectorText" (Directors' & Auditors' Reports): the dividend
//   the directors recommend, and the auditor serving at the year end;
// - "QueryOnEnergyText" (Energy Conservation): the energy consumed in the
//   year (companies without energy records have none).
// One row a passage: the year, its section and its text. The calls'
// transcripts ("CallTranscripts") below.
// The texts come as company sheets, the text a column of its own: the
// client's output view makes sheets of the grid kinds and charts only, and
// names "Company Text Sheet" and "Transcript Sheet" without making them,
// so a sheet of either kind would never be shown.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

using passages = std::vector<std::pair<std::string, std::string>>;  // section, text
using writer = std::function<passages(std::size_t c, std::size_t y)>;

// A number as the reports print it: two decimals.
std::string two(double v) {
    char buf[64];  // room for any double
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

double annualvalue(std::size_t c, std::size_t y, const char* name) {
    return demodb::get().annual[c][y][static_cast<std::size_t>(demodb::findind(demodb::annualinds(), name))];
}

passages performance(std::size_t c, std::size_t y) {
    const double sales = annualvalue(c, y, "sales"), before = annualvalue(c, y - 1, "sales");
    return {{"Financial Performance", "Sales were Rs. " + two(sales) + " crore, " +
                                          two((sales / before - 1.0) * 100.0) +
                                          "% more than the year before; profit after tax was Rs. " +
                                          two(annualvalue(c, y, "pat")) + " crore."}};
}

passages governance(std::size_t c, std::size_t y) {
    const demodb::db& db = demodb::get();
    const int end = db.years[y];
    int all = 0, independent = 0;
    for (const demodb::director& x : db.directors)
        if (x.cocode == db.companies[c].code && x.appointed <= end && (x.ceased == 0 || x.ceased > end)) {
            ++all;
            independent += x.designation == "Independent Director";
        }
    return {{"Board of Directors", "The board had " + std::to_string(all) + " directors at the year end, " +
                                       std::to_string(independent) + " of them independent."}};
}

passages reports(std::size_t c, std::size_t y) {
    const demodb::db& db = demodb::get();
    const int end = db.years[y];
    const double dps = annualvalue(c, y, "dividend_per_share");
    std::string auditor;
    for (const demodb::associate& a : db.associates)
        if (a.cocode == db.companies[c].code && a.role == "A" && a.from <= end && (a.to == 0 || a.to >= end))
            auditor = a.name;
    return {
        {"Directors' Report", dps > 0 ? "The directors recommend a dividend of Rs. " + two(dps) + " a share."
                                      : std::string("The directors do not recommend a dividend.")},
        {"Auditors' Report", auditor + " audited the accounts of the year."}};
}

passages conservation(std::size_t c, std::size_t y) {
    const demodb::db& db = demodb::get();
    passages out;
    for (const demodb::energyuse& e : db.energy)
        if (e.cocode == db.companies[c].code && e.year == db.years[y]) {
            const demodb::product& s = db.products[static_cast<std::size_t>(e.source)];
            out.push_back({"Conservation of Energy", "The company consumed " + two(e.quantity) + " " +
                                                         s.unit + " of " + s.name + " at a cost of Rs. " +
                                                         two(e.cost) + " crore."});
        }
    return out;
}

family textfamily(const char* verb, writer write) {
    return {{verb},
            {{"text_year", "Year", true}, {"text_section", "Section", true}, {"text", "Text", true}},
            [write](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                std::string t;
                option(command, "-refyear", t);
                const bool latest = t.empty() || t == "L" || t == "LA";
                const days when = querydays(command);
                if (!latest && !when.ok) return error = when.error, false;
                for (std::size_t c = 0; c < db.companies.size(); ++c)
                    for (std::size_t y = db.years.size() - 3; y < db.years.size(); ++y) {
                        if (latest ? y + 1 != db.years.size() : !when.has(db.years[y])) continue;
                        for (const auto& [section, passage] : write(c, y))
                            out.push_back(
                                {db.companies[c].code, {day(db.years[y]), text(section), text(passage)}});
                    }
                return true;
            }};
}

// Call Transcripts: the calls on the quarters' results (on the days of
// the results' board meetings) of the companies whose code leaves a
// remainder other than 2 by 3, each a passage of the quarter's sales and
// profit. "-outyear{...}" picks them: a date text of the query pages, or
// "LOn" the n latest calls of each company; what follows a ";" is not
// read.
family transcripts() {
    return {
        {"CallTranscripts"},
        {{"call_date", "Call Date", true},
         {"call_quarter", "Quarter", true},
         {"transcript", "Transcript", true}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const demodb::db& db = demodb::get();
            std::string t;
            option(command, "-outyear", t);
            t = t.substr(0, t.find(';'));
            int latest = 0;
            days when;
            if (t.size() > 2 && t.compare(0, 2, "LO") == 0 &&
                t.find_first_not_of("0123456789", 2) == std::string::npos)
                latest = std::atoi(t.c_str() + 2);
            else
                when = dates(t);
            if (!when.ok) return error = when.error, false;
            const std::size_t sales =
                                  static_cast<std::size_t>(demodb::findind(demodb::interiminds(), "q_sales")),
                              pat = static_cast<std::size_t>(demodb::findind(demodb::interiminds(), "q_pat"));
            for (std::size_t c = 0; c < db.companies.size(); ++c) {
                const int code = db.companies[c].code;
                if (code % 3 == 2) continue;
                std::vector<record> calls;
                std::size_t q = 0;
                for (const demodb::boardmeeting& m : db.meetings) {
                    if (m.cocode != code || m.purpose != "01" || q >= db.quarters.size()) continue;
                    const std::vector<double>& v = db.interim[c][q];
                    const int quarter = db.quarters[q++];
                    if (!latest && !when.has(m.date)) continue;
                    calls.push_back({code,
                                     {day(m.date), day(quarter),
                                      text("Call on the results of the quarter to " +
                                           demodb::monthyear(quarter) + ": sales were Rs. " + two(v[sales]) +
                                           " crore and profit after tax Rs. " + two(v[pat]) + " crore.")}});
                }
                const std::size_t from = latest && calls.size() > static_cast<std::size_t>(latest)
                                             ? calls.size() - static_cast<std::size_t>(latest)
                                             : 0;
                out.insert(out.end(), calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end());
            }
            return true;
        }};
}

}  // namespace

std::vector<family> texts() {
    return {textfamily("QueryOnCompanyText", performance),
            textfamily("QueryOnCorporateGovernanceText", governance),
            textfamily("QueryOnDirectorText", reports), textfamily("QueryOnEnergyText", conservation),
            transcripts()};
}

}  // namespace demorecords
