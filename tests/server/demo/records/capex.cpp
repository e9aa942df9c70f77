// Capital Expenditure Projects: the projects of the companies whose
// industry is under "-industries{0101|...}" (the set master's industry
// codes; every industry when none), announced within the query-on date
// (every day when none is given). One row a project.
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family capex() {
    return {{"QueryOnCapex"},
            {{"project", "Project", true},
             {"project_status", "Status", true},
             {"project_location", "Location", true},
             {"project_announced", "Announced On", true},
             {"project_cost", "Cost (Rs. Crore)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string list;
                option(command, "-industries", list);
                const std::vector<std::string> industries = words(list);
                for (const demodb::capex& p : db.projects) {
                    const demodb::company* co = db.findco(p.cocode);
                    if (!co || !when.has(p.announced) ||
                        !picked(db.industries[static_cast<std::size_t>(co->industry)].gpcode, industries))
                        continue;
                    out.push_back({p.cocode,
                                   {text(p.project), text(p.status),
                                    text(db.districts[static_cast<std::size_t>(p.district)]),
                                    day(p.announced), num(p.cost)}});
                }
                return true;
            }};
}

}  // namespace demorecords
