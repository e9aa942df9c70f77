// Credit Ratings: the ratings given in the query-on date by one of the
// agencies "-agency{a|b}", for an instrument under "-instcode{0101*}"
// (the instrument classification: "0101" long term loans, "0102"
// debentures), of a grade in "-ratinggrd{AAA|AA}" and a status under
// "-ratingstatus{02}" ("01" assigned, "02" reaffirmed, "03" upgraded,
// "04" downgraded); "QueryOnLatestCreditRatings" keeps only the newest of
// each company, agency and instrument. "-coperating{Y}" asks for issuers
// that do not co-operate with the agency: the demo has none.
#include <map>
#include <tuple>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

std::string instrumentcode(const std::string& name) { return name == "Debentures" ? "0102" : "0101"; }

std::string statuscode(const std::string& name) {
    return name == "Assigned" ? "01" : name == "Reaffirmed" ? "02" : name == "Upgraded" ? "03" : "04";
}

}  // namespace

family ratings() {
    return {{"QueryOnCreditRatings", "QueryOnLatestCreditRatings"},
            {{"rating_date", "Rating Date", true},
             {"agency", "Rating Agency", true},
             {"instrument", "Instrument", true},
             {"grade", "Rating", true},
             {"rating_status", "Rating Status", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string agencies, instruments, grades, statuses, coop;
                option(command, "-agency", agencies);
                option(command, "-instcode", instruments);
                option(command, "-ratinggrd", grades);
                option(command, "-ratingstatus", statuses);
                if (option(command, "-coperating", coop) && coop == "Y") return true;
                const bool latest = command.rfind("QueryOnLatestCreditRatings", 0) == 0;
                std::map<std::tuple<int, std::string, std::string>, const demodb::rating*> newest;
                std::vector<const demodb::rating*> kept;
                for (const demodb::rating& r : db.ratings) {
                    if (!when.has(r.date) || !oneof(r.agency, words(agencies)) ||
                        !oneof(r.grade, words(grades)) ||
                        !picked(instrumentcode(r.instrument), words(instruments)) ||
                        !picked(statuscode(r.status), words(statuses)))
                        continue;
                    const demodb::rating*& n = newest[{r.cocode, r.agency, r.instrument}];
                    if (!n || n->date < r.date) n = &r;
                    kept.push_back(&r);
                }
                for (const demodb::rating* r : kept)
                    if (!latest || newest[{r->cocode, r->agency, r->instrument}] == r)
                        out.push_back({r->cocode,
                                       {day(r->date), text(r->agency), text(r->instrument), text(r->grade),
                                        text(r->status)}});
                return true;
            }};
}

}  // namespace demorecords
