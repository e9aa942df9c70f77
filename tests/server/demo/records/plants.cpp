// Location of Plants: the plants making (or using) a product under
// "-prdcodes{01*|...}" (the products' classification) in a district
// under "-distcode{0102*|...}" (the district master's codes: the state's
// place from 1 in the demo's list of states, then the district's place
// among that state's districts that hold a company's registered office);
// every product or district when none is picked. One row a plant.
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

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
                    const std::string place = districtcode(static_cast<std::size_t>(p.district));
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
