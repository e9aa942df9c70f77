// Index Constituents: the companies of the indices picked by
// "-indcode{0301|...}" (the set master's codes, "03" every index, "03xx"
// the x-th, the VORSA family's "04" and "04xx" the same; or the index's
// own code, 5001) with their weight in the index
// and their market value on the last trading day. The demo's indices
// keep their constituents, so "QueryOnIndexConstituentsData" answers the
// same rows. One row a constituent of an index.
#include <cmath>
#include <cstdio>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// The market value of company row c on the last day, Rs. Crore.
double marketvalue(const demodb::db& db, std::size_t c) {
    return std::round(db.prices[c].back().close * db.companies[c].shares * 100.0) / 100.0;
}

}  // namespace

bool indexpicked(std::size_t x, int code, const std::vector<std::string>& codes) {
    char classed[32], vorsa[32];  // room for any number
    std::snprintf(classed, sizeof classed, "03%02zu", x + 1);
    std::snprintf(vorsa, sizeof vorsa, "04%02zu", x + 1);
    return picked(classed, codes) || picked(vorsa, codes) || oneof(std::to_string(code), codes);
}

family constituents() {
    return {{"QueryOnIndexConstituents", "QueryOnIndexConstituentsData"},
            {{"index_name", "Index", true},
             {"weight", "Weight (%)", false},
             {"market_cap", "Market Capitalisation (Rs. Crore)", false}},
            [](const std::string& command, std::vector<record>& out, std::string&) {
                const demodb::db& db = demodb::get();
                std::string list;
                option(command, "-indcode", list);
                const std::vector<std::string> codes = words(list);
                for (std::size_t x = 0; x < db.indices.size(); ++x) {
                    const demodb::index_t& ix = db.indices[x];
                    if (!indexpicked(x, ix.code, codes)) continue;
                    double total = 0;
                    for (int code : ix.constituents)
                        total += marketvalue(db, static_cast<std::size_t>(db.coindex(code)));
                    for (int code : ix.constituents) {
                        const double mv = marketvalue(db, static_cast<std::size_t>(db.coindex(code)));
                        out.push_back(
                            {code, {text(ix.name), num(std::round(mv / total * 10000.0) / 100.0), num(mv)}});
                    }
                }
                return true;
            }};
}

}  // namespace demorecords
