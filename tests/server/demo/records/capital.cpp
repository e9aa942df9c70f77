// Changes in Capital: the bonus and rights issues of the query-on date
// (every day by default) that the question "-question{...}" asks for: a
// question whose text holds "bonus" (case ignored) keeps the bonus issues,
// one holding "rights" the rights issues, any other all changes; one row
// a change.
#include <strings.h>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family capital() {
    return {
        {"QueryOnChangesInCapital"},
        {{"change_date", "Date of Change", true},
         {"change_kind", "Kind of Change", true},
         {"change_shares", "Shares Issued (Crore)", false},
         {"issue_price", "Issue Price (Rs.)", false}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const days when = querydays(command);
            if (!when.ok) return error = when.error, false;
            std::string question;
            option(command, "-question", question);
            const bool bonus = strcasestr(question.c_str(), "bonus") != nullptr;
            const bool rights = strcasestr(question.c_str(), "rights") != nullptr;
            for (const demodb::capchange& c : demodb::get().capchanges)
                if (when.has(c.date) && (bonus == rights || (bonus ? c.kind == "Bonus" : c.kind == "Rights")))
                    out.push_back({c.cocode, {day(c.date), text(c.kind), num(c.shares), num(c.price)}});
            return true;
        }};
}

}  // namespace demorecords
