// Energy Consumption: the energy the companies consumed in a year, of
// the sources under "-engcodes{...}" (level codes of the demo's
// mrprcod.dt, as its mrenp.dt names the sources: electricity, coal;
// every source when none), measured in the unit of
// "-unitinfo{Total energy quantity@Tonnes}" ("All Units" every unit).
// "QueryOnTotalEnergyConsumption" sums each source over a company's
// products, "QueryOnProductwiseEnergyConsumption" keeps them apart and
// picks the products under "-prdcodes{...}". The query-on date picks the
// year ends; "L" (or none) the latest. One row a company, year and
// source (and product).
#include <strings.h>

#include <cmath>
#include <map>
#include <tuple>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// The energy records the command's date, sources and unit keep, or false
// with the reason.
bool energyrows(const std::string& command, std::vector<const demodb::energyuse*>& out, std::string& error) {
    const demodb::db& db = demodb::get();
    std::string t, codes, unit;
    option(command, "-refyear", t);
    const bool latest = t.empty() || t == "L" || t == "LA";
    const days when = querydays(command);
    if (!latest && !when.ok) return error = when.error, false;
    option(command, "-engcodes", codes);
    if (option(command, "-unitinfo", unit) && unit.find('@') != std::string::npos)
        unit = unit.substr(unit.find('@') + 1);
    const bool anyunit = unit.empty() || strcasecmp(unit.c_str(), "All Units") == 0;
    if (!anyunit) {
        bool known = false;
        for (const demodb::energyuse& e : db.energy)
            known = known || strcasecmp(db.products[static_cast<std::size_t>(e.source)].unit.c_str(),
                                        unit.c_str()) == 0;
        if (!known) return error = "no source of energy of the demo is measured in \"" + unit + "\"", false;
    }
    const std::vector<std::string> sources = words(codes);
    for (const std::string& w : sources) {
        bool known = false;
        for (const demodb::energyuse& e : db.energy) {
            const demodb::product& s = db.products[static_cast<std::size_t>(e.source)];
            known = known || picked(s.level, {w}) || oneof(s.name, {w});
        }
        if (!known) return error = "the server has no source of energy \"" + w + "\"", false;
    }
    for (const demodb::energyuse& e : db.energy) {
        const demodb::product& s = db.products[static_cast<std::size_t>(e.source)];
        if ((latest ? e.year != db.years.back() : !when.has(e.year)) ||
            !(picked(s.level, sources) || oneof(s.name, sources)) ||
            (!anyunit && strcasecmp(s.unit.c_str(), unit.c_str()) != 0))
            continue;
        out.push_back(&e);
    }
    return true;
}

}  // namespace

family totalenergy() {
    return {{"QueryOnTotalEnergyConsumption"},
            {{"energy_source", "Source of Energy", true},
             {"energy_year", "Year", true},
             {"energy_units", "Units Consumed", false},
             {"energy_unit", "Unit", true},
             {"energy_cost", "Cost (Rs. Crore)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                std::vector<const demodb::energyuse*> kept;
                if (!energyrows(command, kept, error)) return false;
                // Summed over the products, in the order first met.
                std::vector<std::tuple<int, int, int>> order;
                std::map<std::tuple<int, int, int>, std::pair<double, double>> sums;
                for (const demodb::energyuse* e : kept) {
                    const auto key = std::make_tuple(e->cocode, e->year, e->source);
                    if (!sums.count(key)) order.push_back(key);
                    sums[key].first += e->quantity;
                    sums[key].second += e->cost;
                }
                for (const auto& key : order) {
                    const auto& [cocode, year, source] = key;
                    const demodb::product& s = db.products[static_cast<std::size_t>(source)];
                    out.push_back({cocode,
                                   {text(s.name), day(year), num(std::round(sums[key].first * 100.0) / 100.0),
                                    text(s.unit), num(std::round(sums[key].second * 100.0) / 100.0)}});
                }
                return true;
            }};
}

family productenergy() {
    return {{"QueryOnProductwiseEnergyConsumption"},
            {{"product", "Product", true},
             {"energy_source", "Source of Energy", true},
             {"energy_year", "Year", true},
             {"energy_quantity", "Quantity", false},
             {"energy_unit", "Unit", true},
             {"energy_cost", "Cost (Rs. Crore)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                std::vector<const demodb::energyuse*> kept;
                if (!energyrows(command, kept, error)) return false;
                std::string list;
                option(command, "-prdcodes", list);
                const std::vector<std::string> products = words(list);
                for (const demodb::energyuse* e : kept) {
                    const demodb::product& p = db.products[static_cast<std::size_t>(e->product)];
                    const demodb::product& s = db.products[static_cast<std::size_t>(e->source)];
                    if (!picked(p.level, products)) continue;
                    out.push_back({e->cocode,
                                   {text(p.name), text(s.name), day(e->year), num(e->quantity), text(s.unit),
                                    num(e->cost)}});
                }
                return true;
            }};
}

}  // namespace demorecords
