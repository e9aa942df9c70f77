// Changes in Capital: the bonus and rights issues of the query-on date
// (every day by default) that the question "-question{...}" asks for: a
// question whose text holds "bonus" (case ignored) keeps the bonus issues,
// one holding "rights" the rights issues, any other all changes; one row
// a change.
#include <algorithm>
#include <cctype>
#include <string>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// Whether text holds word, case ignored.
bool holds(const std::string& text, const std::string& word) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), same) != text.end();
}

}  // namespace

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
            const bool bonus = holds(question, "bonus");
            const bool rights = holds(question, "rights");
            for (const demodb::capchange& c : demodb::get().capchanges)
                if (when.has(c.date) && (bonus == rights || (bonus ? c.kind == "Bonus" : c.kind == "Rights")))
                    out.push_back({c.cocode, {day(c.date), text(c.kind), num(c.shares), num(c.price)}});
            return true;
        }};
}

}  // namespace demorecords
