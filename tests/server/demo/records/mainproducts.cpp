// Main Product/Services Group of Company: the companies whose main
// product (the product of their industry) is under "-prdcodes{01*|...}"
// (the level codes of the demo's mrprcod.dt) or whose NIC group is under
// "-niccodes{01|...}" (the demo's nicmast.dt: one group an industry,
// coded by the industry's number); every company when neither names one.
// The main product does not change over the years, so the query-on date
// only has to read. One row a company.
#include <cstdio>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family mainproducts() {
    return {{"QueryOnMainProductServiceGroup"},
            {{"main_product", "Main Product", true}, {"nic_group", "NIC Group", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string prd, nic;
                option(command, "-prdcodes", prd);
                option(command, "-niccodes", nic);
                const std::vector<std::string> products = words(prd), groups = words(nic);
                for (const demodb::company& c : db.companies) {
                    const demodb::product& p = db.products[static_cast<std::size_t>(c.industry)];
                    const demodb::industry& i = db.industries[static_cast<std::size_t>(c.nic)];
                    char level[16];  // room for any number
                    std::snprintf(level, sizeof level, "%02d", i.code);
                    if ((products.empty() && groups.empty()) ||
                        (!products.empty() && picked(p.level, products)) ||
                        (!groups.empty() && picked(level, groups)))
                        out.push_back({c.code, {text(p.name), text(i.name)}});
                }
                return true;
            }};
}

}  // namespace demorecords
