// Dividend Declarations: the dividends whose announcement ("-datetype{divanndt}")
// or ex-dividend day ("-datetype{exdivdt}", the default) falls in the
// query-on date; one row a dividend.
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

// Pairs the query's name and its five columns with a function that checks the command first and
// then scans the dividends once, so a refused command leaves the rows untouched. The cells of each
// row stand in the order of the columns.
family dividends() {
    return {{"QueryOnDividendDeclarations"},
            {{"announced", "Announcement Date", true},
             {"ex_date", "Ex-dividend Date", true},
             {"dividend_type", "Dividend Type", true},
             {"dividend_per_share", "Dividend per Share (Rs.)", false},
             {"dividend_pct", "Dividend Rate (%)", false}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const days when = querydays(command);
                // The comma operator stores the reason first, then returns false.
                if (!when.ok) return error = when.error, false;
                std::string kind;
                option(command, "-datetype", kind);
                // The match is case-sensitive, and an empty kind passes and counts as exdivdt.
                if (!kind.empty() && kind != "divanndt" && kind != "exdivdt")
                    return error = "the date type \"" + kind + "\" is not divanndt or exdivdt", false;
                const bool byannouncement = kind == "divanndt";
                // Only the chosen date is tested, though the row shows both: announced 20 May and
                // ex-dividend 10 June, a dividend falls in a June query by default but not under
                // divanndt.
                for (const demodb::dividend& d : demodb::get().dividends)
                    if (when.has(byannouncement ? d.announced : d.exdate))
                        out.push_back(
                            {d.cocode,
                             {day(d.announced), day(d.exdate), text(d.kind), num(d.pershare), num(d.pct)}});
                return true;
            }};
}

}  // namespace demorecords
