// Debt Prices: the prices and yields of the debt securities named by
// their ISIN codes ("-isincode{a|b}"; every security of the chosen
// companies when none) on the trading days of the query-on date. A code
// the demo lacks is refused. One row a security and day.
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family debtprices() {
    return {{"QueryOnDebtSecurityPrices"},
            {{"isin", "ISIN", true},
             {"security_type", "Security Type", true},
             {"price_date", "Price Date", true},
             {"debt_price", "Price (Rs.)", false},
             {"debt_yield", "Yield (%)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string list;
                option(command, "-isincode", list);
                const std::vector<std::string> isins = words(list);
                for (const std::string& i : isins) {
                    bool known = false;
                    for (const demodb::debtsec& s : db.debtsecs) known = known || s.isin == i;
                    if (!known) return error = "the server has no debt security \"" + i + "\"", false;
                }
                for (const demodb::debtprice& p : db.debtprices) {
                    const demodb::debtsec& s = db.debtsecs[static_cast<std::size_t>(p.sec)];
                    if (!when.has(p.date) || !oneof(s.isin, isins)) continue;
                    out.push_back(
                        {s.cocode, {text(s.isin), text(s.type), day(p.date), num(p.price), num(p.yield)}});
                }
                return true;
            }};
}

}  // namespace demorecords
