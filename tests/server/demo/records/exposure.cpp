// Industry-wise Exposure of Banks: the banks' lending to the industries
// under "-indcode{0102|01*}" (the set master's industry codes; every
// industry when none is picked) at the year end of the query-on date (the
// latest within it; Mar 2025 for "L"). One row a bank's exposure to an
// industry.
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family exposures() {
    return {{"QueryOnBanksIndustrywiseExposure"},
            {{"exposure_industry", "Industry", true},
             {"exposure_year", "Year", true},
             {"exposure", "Exposure (Rs. Crore)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                const int year = yearwithin(when);
                if (year < 0) return error = "no year end of the demo in the date asked", false;
                std::string list;
                option(command, "-indcode", list);
                const std::vector<std::string> codes = words(list);
                for (const std::string& c : codes) {
                    bool known = false;
                    for (const demodb::industry& i : db.industries) known = known || picked(i.gpcode, {c});
                    if (!known) return error = "the industry \"" + c + "\" is none of the demo's", false;
                }
                for (const demodb::exposure& x : db.exposures) {
                    const demodb::industry& i = db.industries[static_cast<std::size_t>(x.industry)];
                    if (x.year != db.years[static_cast<std::size_t>(year)] || !picked(i.gpcode, codes))
                        continue;
                    out.push_back({x.cocode, {text(i.name), day(x.year), num(x.amount)}});
                }
                return true;
            }};
}

}  // namespace demorecords
