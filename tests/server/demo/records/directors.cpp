// Directors: the seats of directors and managers. "QueryOnAllDirectors"
// (and "QueryOnDirectorNames") keeps the seats held on some day of the
// query-on date, "QueryOnNewDirectors" those taken in it and
// "QueryOnDroppedDirectors" those left in it, of the names "-names{a|b}"
// (case ignored; every director when none). "QueryOnDirectorDesig" keeps
// the seats held of a designation "-designations{Chairman|...}" (the
// names of the designation master), "QueryOnDirectorDesigCat" those of a
// category under "-categories{01*}" (0101 chairman and managing, 0102
// whole-time, 0201 independent, 0202 nominee) and
// "QueryOnCommitteenameanddesignation" the committee seats of a committee
// "-committee{...}" with a role "-designations{Chairman|Member}". One row
// a seat.
#include <strings.h>

#include <cmath>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

std::string category(const std::string& designation) {
    if (designation == "Chairman" || designation == "Managing Director") return "0101";
    if (designation == "Whole-time Director") return "0102";
    return designation == "Independent Director" ? "0201" : "0202";
}

// Whether the seat was held on some day of the query-on date.
bool held(const demodb::director& x, const days& when) {
    if (when.spans.empty()) return true;
    for (const auto& [from, to] : when.spans)
        if (x.appointed <= to && (x.ceased == 0 || x.ceased >= from)) return true;
    return false;
}

}  // namespace

family directors() {
    return {
        {"QueryOnAllDirectors", "QueryOnDirectorNames", "QueryOnNewDirectors", "QueryOnDroppedDirectors",
         "QueryOnDirectorDesig", "QueryOnDirectorDesigCat", "QueryOnCommitteenameanddesignation"},
        {{"director_name", "Director Name", true},
         {"designation", "Designation", true},
         {"committee", "Committee", true},
         {"committee_role", "Committee Designation", true},
         {"appointed", "Appointed On", true},
         {"ceased", "Ceased On", true}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const days when = querydays(command);
            if (!when.ok) return error = when.error, false;
            const std::string verb = command.substr(0, command.find_first_of(" \t{"));
            auto is = [&verb](const char* v) { return strcasecmp(verb.c_str(), v) == 0; };
            std::string names, designations, categories, committees;
            option(command, "-names", names);
            option(command, "-designations", designations);
            option(command, "-categories", categories);
            option(command, "-committee", committees);
            const std::vector<std::string> who = words(names);
            for (const demodb::director& x : demodb::get().directors) {
                bool keep = oneof(x.name, who);
                if (is("QueryOnNewDirectors"))
                    keep = keep && when.has(x.appointed);
                else if (is("QueryOnDroppedDirectors"))
                    keep = keep && x.ceased != 0 && when.has(x.ceased);
                else
                    keep = keep && held(x, when);
                if (is("QueryOnDirectorDesig")) keep = keep && oneof(x.designation, words(designations));
                if (is("QueryOnDirectorDesigCat"))
                    keep = keep && picked(category(x.designation), words(categories));
                if (is("QueryOnCommitteenameanddesignation"))
                    keep = keep && !x.committee.empty() && oneof(x.committee, words(committees)) &&
                           oneof(x.committeerole, words(designations));
                if (!keep) continue;
                const bool committee = !x.committee.empty();
                out.push_back({x.cocode,
                               {text(x.name), text(x.designation), committee ? text(x.committee) : num(NAN),
                                committee ? text(x.committeerole) : num(NAN), day(x.appointed),
                                x.ceased ? day(x.ceased) : num(NAN)}});
            }
            return true;
        }};
}

}  // namespace demorecords
