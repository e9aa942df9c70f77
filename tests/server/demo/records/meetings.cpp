// Board Meetings: the meetings of the query-on date held for one of the
// purposes "-event{01,02}" (the codes of the purposes' list: "01"
// financial results, "02" dividend, "03" bonus issue, "04" buyback, "05"
// fund raising; every purpose when none is given); one row a meeting.
#include <cstdlib>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

const char* purposename(const std::string& code) {
    static const char* const names[] = {"Financial Results", "Dividend", "Bonus Issue", "Buyback",
                                        "Fund Raising"};
    const int k = std::atoi(code.c_str());
    return k >= 1 && k <= 5 ? names[k - 1] : "";
}

}  // namespace

family meetings() {
    return {{"QueryOnBoardMeetings"},
            {{"meeting_date", "Meeting Date", true}, {"purpose", "Purpose", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string events;
                option(command, "-event", events);
                const std::vector<std::string> purposes = words(events);
                for (const demodb::boardmeeting& m : demodb::get().meetings)
                    if (when.has(m.date) && oneof(m.purpose, purposes))
                        out.push_back({m.cocode, {day(m.date), text(purposename(m.purpose))}});
                return true;
            }};
}

}  // namespace demorecords
