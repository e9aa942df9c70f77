// Business Segments: the segments of the companies in the year of the
// query-on date (the latest year, Mar 2025, for "L" or none; the last
// year end within the date otherwise) whose product is under
// "-codes{0101*|...}" (the products' classification; "Others" has no
// code and shows only when none is picked), with their share of the
// year's sales and the sales that share makes. One row a segment.
#include <cmath>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family segments() {
    return {
        {"QueryOnSegmentwiseInformation", "QueryOnSegmentwiseInformationClubbed",
         "QueryOnSegmentwiseInformationNonClubbed", "QueryOnGeoSegmentwiseInformation"},
        {{"segment", "Segment", true},
         {"segment_year", "Year", true},
         {"segment_share", "Share of Sales (%)", false},
         {"segment_sales", "Segment Sales (Rs. Crore)", false}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const demodb::db& db = demodb::get();
            const days when = querydays(command);
            if (!when.ok) return error = when.error, false;
            std::size_t year = db.years.size();
            for (std::size_t y = 0; y < db.years.size(); ++y)
                if (when.has(db.years[y])) year = y;
            if (year == db.years.size()) return error = "no year end of the demo in the date asked", false;
            std::string list;
            option(command, "-codes", list);
            const std::vector<std::string> codes = words(list);
            const std::size_t sales =
                static_cast<std::size_t>(demodb::findind(demodb::annualinds(), "sales"));
            for (const demodb::segment& s : db.segments) {
                std::string level;
                for (const demodb::product& p : db.products)
                    if (p.name == s.name) level = p.level;
                if (!codes.empty() && (level.empty() || !picked(level, codes))) continue;
                const double total = db.annual[static_cast<std::size_t>(db.coindex(s.cocode))][year][sales];
                out.push_back({s.cocode,
                               {text(s.name), day(db.years[year]), num(std::round(s.share * 10000.0) / 100.0),
                                num(std::round(total * s.share * 100.0) / 100.0)}});
            }
            return true;
        }};
}

}  // namespace demorecords
