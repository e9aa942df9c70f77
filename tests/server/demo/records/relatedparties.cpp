// Related Party Transactions: the companies' trade with their related
// parties of the types "-partytype{02|03}" (the party types' master:
// "01" holding company, "02" subsidiary, "03" associate, "04" key
// management; every type when none is checked) in the year of the
// query-on date (the latest year end within it; Mar 2025 for "L").
// "-partyname{Individual Party}" gives one row a party, "-partyname{All
// Party}" one row a type with the trade of its parties summed.
#include <strings.h>

#include <cmath>
#include <map>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

const char* const kPartyTypes[][2] = {
    {"01", "Holding Company"}, {"02", "Subsidiary"}, {"03", "Associate"}, {"04", "Key Management"}};

const char* partytype(const std::string& code) {
    for (const auto& t : kPartyTypes)
        if (code == t[0]) return t[1];
    return nullptr;
}

double cents(double v) { return std::round(v * 100.0) / 100.0; }

}  // namespace

family relatedparties() {
    return {
        {"QueryOnRelatedPartyTransactions"},
        {{"related_party", "Related Party", true},
         {"party_type", "Party Type", true},
         {"rp_year", "Year", true},
         {"rp_sales", "Sales to Related Parties (Rs. Crore)", false},
         {"rp_purchases", "Purchases from Related Parties (Rs. Crore)", false},
         {"rp_trade", "Related Party Trade (Rs. Crore)", false}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const demodb::db& db = demodb::get();
            const days when = querydays(command);
            if (!when.ok) return error = when.error, false;
            const int year = yearwithin(when);
            if (year < 0) return error = "no year end of the demo in the date asked", false;
            std::string list, party;
            option(command, "-partytype", list);
            const std::vector<std::string> types = words(list);
            for (const std::string& t : types)
                if (!partytype(t))
                    return error = "the party type \"" + t + "\" is none of the master's", false;
            option(command, "-partyname", party);
            const bool summed = strcasecmp(party.c_str(), "All Party") == 0;
            if (!summed && !party.empty() && strcasecmp(party.c_str(), "Individual Party") != 0)
                return error = "the party name \"" + party + "\" is not Individual Party or All Party", false;
            // The rows in the order of the register; summed, one for each
            // company and type in the order of their first party.
            std::map<std::pair<int, std::string>, std::size_t> sums;
            for (const demodb::relparty& p : db.relparties) {
                if (p.year != db.years[static_cast<std::size_t>(year)] || !oneof(p.type, types)) continue;
                const auto at = sums.find({p.cocode, p.type});
                if (summed && at != sums.end()) {
                    std::vector<value>& v = out[at->second].values;
                    v[3].d = cents(v[3].d + p.sales);
                    v[4].d = cents(v[4].d + p.purchases);
                    v[5].d = cents(v[3].d + v[4].d);
                    continue;
                }
                if (summed) sums[{p.cocode, p.type}] = out.size();
                out.push_back({p.cocode,
                               {text(summed ? "All Parties" : p.name), text(partytype(p.type)), day(p.year),
                                num(p.sales), num(p.purchases), num(cents(p.sales + p.purchases))}});
            }
            return true;
        }};
}

}  // namespace demorecords
