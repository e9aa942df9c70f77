// Subsidiaries: "QueryOnAllSubsidiaries" keeps the subsidiaries held on
// some day of the query-on date, "QueryOnNewSubsidiaries" those acquired
// in it and "QueryOnDroppedSubsidiaries" those given up in it, of the
// names "-names{a|b}" (the subsidiaries' master, case ignored; every one
// when none) and of the kind "-qt{S}"; "QueryOnCompanySubsidiaries" the
// subsidiaries held in it that are companies of the database themselves.
// One row a subsidiary.
#include <strings.h>

#include <cmath>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

bool subsidiaryheld(const demodb::subsidiary& s, const days& when) {
    if (when.spans.empty()) return true;
    for (const auto& [from, to] : when.spans)
        if (s.from <= to && (s.to == 0 || s.to >= from)) return true;
    return false;
}

}  // namespace

family subsidiaries() {
    return {
        {"QueryOnAllSubsidiaries", "QueryOnNewSubsidiaries", "QueryOnDroppedSubsidiaries",
         "QueryOnCompanySubsidiaries"},
        {{"subsidiary", "Subsidiary", true},
         {"holding", "Holding (%)", false},
         {"subsidiary_from", "Since", true},
         {"subsidiary_to", "Until", true}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const days when = querydays(command);
            if (!when.ok) return error = when.error, false;
            const std::string verb = command.substr(0, command.find_first_of(" \t{"));
            auto is = [&verb](const char* v) { return strcasecmp(verb.c_str(), v) == 0; };
            std::string kind, names;
            if (option(command, "-qt", kind) && !kind.empty() && kind != "S")
                return error = "the kind \"" + kind + "\" is not S", false;
            option(command, "-names", names);
            const std::vector<std::string> who = words(names);
            for (const demodb::subsidiary& s : demodb::get().subsidiaries) {
                bool keep = oneof(s.name, who);
                if (is("QueryOnNewSubsidiaries"))
                    keep = keep && when.has(s.from);
                else if (is("QueryOnDroppedSubsidiaries"))
                    keep = keep && s.to != 0 && when.has(s.to);
                else
                    keep =
                        keep && subsidiaryheld(s, when) && (!is("QueryOnCompanySubsidiaries") || s.subcode);
                if (keep)
                    out.push_back(
                        {s.cocode, {text(s.name), num(s.holding), day(s.from), s.to ? day(s.to) : num(NAN)}});
            }
            return true;
        }};
}

}  // namespace demorecords
