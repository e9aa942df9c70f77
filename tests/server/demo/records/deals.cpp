// Bulk & Block Deals: the deals of the query-on date of the kind asked
// ("-dealtype{BULK|BLOCK|BOTH}") on the exchange asked ("-exchange{BSE|NSE|BOTH}":
// the demo's deals were all made on the BSE); one row a deal, its value
// the quantity times the price in Rs. Crore.
#include <strings.h>

#include <cmath>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family deals() {
    return {
        {"QueryOnBulkBlockDeals"},
        {{"deal_date", "Deal Date", true},
         {"deal_type", "Deal Type", true},
         {"deal_client", "Client", true},
         {"deal_side", "Buy / Sell", true},
         {"deal_quantity", "Quantity (Nos)", false},
         {"deal_price", "Price (Rs.)", false},
         {"deal_value", "Deal Value (Rs. Crore)", false}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const days when = querydays(command);
            if (!when.ok) return error = when.error, false;
            std::string kind = "BOTH", exchange = "BOTH";
            option(command, "-dealtype", kind);
            option(command, "-exchange", exchange);
            if (kind != "BULK" && kind != "BLOCK" && kind != "BOTH")
                return error = "the deal type \"" + kind + "\" is not BULK, BLOCK or BOTH", false;
            if (exchange != "BSE" && exchange != "NSE" && exchange != "BOTH")
                return error = "the exchange \"" + exchange + "\" is not BSE, NSE or BOTH", false;
            if (exchange == "NSE") return true;
            for (const demodb::deal& d : demodb::get().deals)
                if (when.has(d.date) && (kind == "BOTH" || strcasecmp(kind.c_str(), d.kind.c_str()) == 0))
                    out.push_back({d.cocode,
                                   {day(d.date), text(d.kind), text(d.client), text(d.side), num(d.quantity),
                                    num(d.price), num(std::round(d.quantity * d.price / 1e5) / 100.0)}});
            return true;
        }};
}

}  // namespace demorecords
