// Bankers, Auditors & Registrars: the companies' bankers ("-qt{B}"),
// auditors ("-qt{A}"), auditors' partners ("-qt{P}") and registrars
// ("-qt{R}") of the names "-names{a|b}" (case ignored; every one when
// none). "QueryOnAll..." keeps those that served on some day of the
// query-on date, "QueryOnNew..." those that began in it and
// "QueryOnDropped..." those that left in it; "QueryOnRegistrars" is
// "all" for registrars. The verb's last word names the kind when "-qt"
// is absent. One row a term of service.
#include <strings.h>

#include <cmath>
#include <cstring>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

bool served(const demodb::associate& a, const days& when) {
    if (when.spans.empty()) return true;
    for (const auto& [from, to] : when.spans)
        if (a.from <= to && (a.to == 0 || a.to >= from)) return true;
    return false;
}

const char* rolename(const std::string& role) {
    return role == "B" ? "Banker" : role == "A" ? "Auditor" : role == "P" ? "Auditor's Partner" : "Registrar";
}

}  // namespace

family associates() {
    return {{"QueryOnAllBankers", "QueryOnNewBankers", "QueryOnDroppedBankers", "QueryOnAllAuditors",
             "QueryOnNewAuditors", "QueryOnDroppedAuditors", "QueryOnAllAuditorPartners",
             "QueryOnNewAuditorPartners", "QueryOnDroppedAuditorPartners", "QueryOnRegistrars"},
            {{"associate_role", "Associate", true},
             {"associate_name", "Name", true},
             {"serving_from", "From", true},
             {"serving_to", "To", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                const std::string verb = command.substr(0, command.find_first_of(" \t{"));
                auto ends = [&verb](const char* w) {
                    const std::size_t n = std::strlen(w);
                    return verb.size() >= n && strcasecmp(verb.c_str() + verb.size() - n, w) == 0;
                };
                std::string role;
                if (!option(command, "-qt", role) || role.empty())
                    role.assign(1, ends("AuditorPartners") ? 'P'
                                   : ends("Auditors")      ? 'A'
                                   : ends("Bankers")       ? 'B'
                                                           : 'R');
                if (role != "B" && role != "A" && role != "P" && role != "R") {
                    error = "the kind \"";
                    error += role;
                    error += "\" is not B, A, P or R";
                    return false;
                }
                const bool fresh = verb.find("New") != std::string::npos,
                           dropped = verb.find("Dropped") != std::string::npos;
                std::string names;
                option(command, "-names", names);
                const std::vector<std::string> who = words(names);
                for (const demodb::associate& a : demodb::get().associates) {
                    if (a.role != role || !oneof(a.name, who)) continue;
                    if (fresh ? !when.has(a.from) : dropped ? a.to == 0 || !when.has(a.to) : !served(a, when))
                        continue;
                    out.push_back(
                        {a.cocode,
                         {text(rolename(a.role)), text(a.name), day(a.from), a.to ? day(a.to) : num(NAN)}});
                }
                return true;
            }};
}

}  // namespace demorecords
