// Location of Plants: the plants making (or using) a product under
// "-prdcodes{01*|...}" (the products' classification) in a district
// under "-distcode{0102*|...}" (the district master's codes: the state's
// place from 1 in the demo's list of states, then the district's place
// among that state's districts that hold a company's registered office);
// every product or district when none is picked. One row a plant.
#include <cstdio>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// The district master's code of district x ("" for a district without a
// registered office, which the master leaves out).
std::string districtcode(const demodb::db& db, std::size_t x) {
    for (std::size_t s = 0; s < db.states.size(); ++s) {
        int k = 0;
        for (std::size_t y = 0; y < db.districts.size(); ++y) {
            const demodb::company* any = nullptr;
            for (const demodb::company& c : db.companies)
                if (c.city == db.districts[y]) any = &c;
            if (!any || any->state != db.states[s]) continue;
            ++k;
            if (y == x) {
                char b[48];  // room for any two numbers
                std::snprintf(b, sizeof b, "%02zu%02d", s + 1, k);
                return b;
            }
        }
    }
    return "";
}

}  // namespace

family plants() {
    return {{"QueryOnLocationOfPlants"},
            {{"product", "Product", true},
             {"location", "Location", true},
             {"capacity", "Capacity", false},
             {"unit", "Unit", false}},
            [](const std::string& command, std::vector<record>& out, std::string&) {
                const demodb::db& db = demodb::get();
                std::string products, districts;
                option(command, "-prdcodes", products);
                option(command, "-distcode", districts);
                const std::vector<std::string> prd = words(products), dist = words(districts);
                for (const demodb::plant& p : db.plants) {
                    const demodb::product& pr = db.products[static_cast<std::size_t>(p.product)];
                    const std::string place = districtcode(db, static_cast<std::size_t>(p.district));
                    if (!picked(pr.level, prd) || (!dist.empty() && (place.empty() || !picked(place, dist))))
                        continue;
                    out.push_back({p.cocode,
                                   {text(pr.name), text(db.districts[static_cast<std::size_t>(p.district)]),
                                    num(p.capacity), text(pr.unit)}});
                }
                return true;
            }};
}

}  // namespace demorecords
