// Insider Trading Transactions: the trades of the names "-aquire{A|B}"
// (case ignored; every name when none) of the kind "-qtype{INSD}"
// (insiders: the companies' directors) or "SAST" (substantial
// acquisitions: the groups' holding companies), buys, sells or both
// ("-dealtype{BUY|SELL|BOTH}"), within the query-on date. One row a
// trade; its value in Rs. Crore.
#include <strings.h>

#include <cmath>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family insidertrades() {
    return {
        {"QueryOnInsidertradingtransaction"},
        {{"trade_date", "Trade Date", true},
         {"trader_name", "Acquirer / Seller", true},
         {"trade_kind", "Kind", true},
         {"trade_side", "Buy / Sell", true},
         {"trade_quantity", "Quantity (Nos)", false},
         {"trade_price", "Price (Rs.)", false},
         {"trade_value", "Value (Rs. Crore)", false}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const demodb::db& db = demodb::get();
            const days when = querydays(command);
            if (!when.ok) return error = when.error, false;
            std::string names, side = "BOTH", kind;
            option(command, "-aquire", names);
            option(command, "-dealtype", side);
            option(command, "-qtype", kind);
            if (side.empty()) side = "BOTH";
            const bool buys = strcasecmp(side.c_str(), "BUY") == 0 || strcasecmp(side.c_str(), "BOTH") == 0,
                       sells = strcasecmp(side.c_str(), "SELL") == 0 || strcasecmp(side.c_str(), "BOTH") == 0;
            if (!buys && !sells)
                return error = "the deal type \"" + side + "\" is none the server reads", false;
            if (!kind.empty() && strcasecmp(kind.c_str(), "INSD") != 0 &&
                strcasecmp(kind.c_str(), "SAST") != 0)
                return error = "the kind \"" + kind + "\" is none the server reads", false;
            for (const demodb::insidertrade& t : db.insidertrades) {
                if (!when.has(t.date) || !oneof(t.name, words(names)) ||
                    (!kind.empty() && strcasecmp(kind.c_str(), t.kind.c_str()) != 0) ||
                    !(t.side == "Buy" ? buys : sells))
                    continue;
                out.push_back(
                    {t.cocode,
                     {day(t.date), text(t.name),
                      text(t.kind == "SAST" ? "Substantial Acquisition" : "Insider Trading"), text(t.side),
                      num(t.quantity), num(t.price), num(std::round(t.quantity * t.price / 1e5) / 100.0)}});
            }
            return true;
        }};
}

}  // namespace demorecords
