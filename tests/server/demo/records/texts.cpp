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
// One row a passage: the year, its section and its text.
#include <cstdio>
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

}  // namespace

std::vector<family> texts() {
    return {textfamily("QueryOnCompanyText", performance),
            textfamily("QueryOnCorporateGovernanceText", governance),
            textfamily("QueryOnDirectorText", reports), textfamily("QueryOnEnergyText", conservation)};
}

}  // namespace demorecords
