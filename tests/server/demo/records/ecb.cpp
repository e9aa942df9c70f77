// RBI Approval of ECB: the approvals of external commercial borrowing
// given within the query-on date (every day when none is given) of the
// instruments "-instrument{ECB|FCCB}" by the routes
// "-route{AUTOMATIC|APPROVAL}" (every one of them when none is checked).
// One row an approval.
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// Every word of list one of the two choices: true, else the reason.
bool choices(const std::vector<std::string>& list, const char* a, const char* b, const char* what,
             std::string& error) {
    for (const std::string& w : list)
        if (!oneof(w, {a, b}))
            return error = "the " + std::string(what) + " \"" + w + "\" is not " + a + " or " + b, false;
    return true;
}

}  // namespace

family ecbs() {
    return {{"QueryOnRBIApprovalOfECB"},
            {{"ecb_date", "Approval Date", true},
             {"ecb_instrument", "Instrument", true},
             {"ecb_route", "Route", true},
             {"ecb_amount", "Amount Approved (Mln. US dollar)", false},
             {"ecb_purpose", "Purpose", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string instruments, routes;
                option(command, "-instrument", instruments);
                option(command, "-route", routes);
                const std::vector<std::string> kinds = words(instruments), ways = words(routes);
                if (!choices(kinds, "ECB", "FCCB", "instrument", error) ||
                    !choices(ways, "AUTOMATIC", "APPROVAL", "route", error))
                    return false;
                for (const demodb::ecbapproval& e : demodb::get().ecbs)
                    if (when.has(e.date) && oneof(e.instrument, kinds) && oneof(e.route, ways))
                        out.push_back({e.cocode,
                                       {day(e.date), text(e.instrument), text(e.route), num(e.amount),
                                        text(e.purpose)}});
                return true;
            }};
}

}  // namespace demorecords
