// Schedule of Investments: the investments of the companies at the year
// end of the query-on date (the latest within it; Mar 2025 for "L") in
// the companies "-invscos{105|111}" (the investments' master: the
// database's companies whose codes three divides; "*" or none every one)
// of the security types under "-type{0102|02*}" (the security types'
// master: "01" debt, "0101" long term loans, "0102" debentures, "02"
// equity shares; every type when none is marked). One row an investment.
#include <cstdlib>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// The security types of the master, padded as the tree sends them.
const char* const kSecurityTypes[][2] = {{"01000000000000000000", "Debt Instruments"},
                                         {"01010000000000000000", "Long Term Loans"},
                                         {"01020000000000000000", "Debentures"},
                                         {"02000000000000000000", "Equity Shares"}};

}  // namespace

family investments() {
    return {
        {"QueryOnInvestmentSchedule"},
        {{"investee", "Company Invested In", true},
         {"security_type", "Security Type", true},
         {"investment_year", "Year", true},
         {"investment_value", "Book Value (Rs. Crore)", false}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const demodb::db& db = demodb::get();
            const days when = querydays(command);
            if (!when.ok) return error = when.error, false;
            const int year = yearwithin(when);
            if (year < 0) return error = "no year end of the demo in the date asked", false;
            std::string list, companies;
            option(command, "-type", list);
            const std::vector<std::string> types = words(list);
            for (const std::string& t : types) {
                bool known = false;
                for (const auto& k : kSecurityTypes) known = known || picked(k[0], {t});
                if (!known) return error = "the security type \"" + t + "\" is none of the master's", false;
            }
            option(command, "-invscos", companies);
            std::vector<int> investees;
            for (const std::string& w : words(companies)) {
                if (w == "*") {
                    investees.clear();
                    break;
                }
                const int code = std::atoi(w.c_str());
                if (w.find_first_not_of("0123456789") != std::string::npos || !db.findco(code) || code % 3)
                    return error = "the company \"" + w + "\" is none the investments' master lists", false;
                investees.push_back(code);
            }
            for (const demodb::investment& v : db.investments) {
                bool in = investees.empty();
                for (int code : investees) in = in || code == v.investee;
                if (!in || v.year != db.years[static_cast<std::size_t>(year)] || !picked(v.sectype, types))
                    continue;
                const char* type = "";
                for (const auto& k : kSecurityTypes)
                    if (v.sectype == k[0]) type = k[1];
                out.push_back(
                    {v.cocode, {text(db.findco(v.investee)->name), text(type), day(v.year), num(v.value)}});
            }
            return true;
        }};
}

}  // namespace demorecords
