// Mergers & Acquisitions: the deals of the query-on date in which a chosen
// company took the role asked ("-cotype{Acquire|Target|Either}"), of the
// kind asked ("-dealtype{AS}" acquisition of shares, "A" sale of assets,
// "M" merger), its industry under "-indcode{0101*|...}" and, for share
// acquisitions, led by one of "-mngr{...}"; one row a deal and role. Only
// share acquisitions have a lead manager (NA for the others).
#include <cmath>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

const char* dealname(const std::string& type) {
    return type == "AS" ? "Acquisition of Shares" : type == "A" ? "Sale of Assets" : "Merger";
}

}  // namespace

family mergers() {
    return {{"QueryOnMergerAndAcquisition"},
            {{"deal_date", "Deal Date", true},
             {"role", "Role", true},
             {"other_party", "Other Party", true},
             {"deal_type", "Deal Type", true},
             {"lead_manager", "Lead Manager", true},
             {"cash_consideration", "Cash Consideration (Rs. Crore)", false},
             {"deal_value", "Deal Value (Rs. Crore)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string role, type, industries, managers;
                option(command, "-cotype", role);
                option(command, "-dealtype", type);
                option(command, "-indcode", industries);
                option(command, "-mngr", managers);
                if (role.empty()) role = "Either";
                if (role != "Acquire" && role != "Target" && role != "Either")
                    return error = "the role \"" + role + "\" is not Acquire, Target or Either", false;
                const std::vector<std::string> levels = words(industries), leads = words(managers);
                for (const demodb::merger& m : db.mergers) {
                    if (!when.has(m.date) || (!type.empty() && m.dealtype != type)) continue;
                    if (m.dealtype == "AS" && !oneof(m.manager, leads)) continue;
                    for (const bool acquirer : {true, false}) {
                        if ((acquirer && role == "Target") || (!acquirer && role == "Acquire")) continue;
                        const demodb::company* co = db.findco(acquirer ? m.acquirer : m.target);
                        const demodb::company* other = db.findco(acquirer ? m.target : m.acquirer);
                        if (!co || !other || !picked(db.industries[co->industry].gpcode, levels)) continue;
                        out.push_back(
                            {co->code,
                             {day(m.date), text(acquirer ? "Acquirer" : "Target"), text(other->name),
                              text(dealname(m.dealtype)), m.dealtype == "AS" ? text(m.manager) : num(NAN),
                              num(m.cash), num(m.value)}});
                    }
                }
                return true;
            }};
}

}  // namespace demorecords
