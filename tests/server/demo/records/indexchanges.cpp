// Changes in Index Constituents: the companies that came into or left
// the indices picked by "-indcode{0301|...}" (the set master's codes,
// "03" every index, "03xx" the x-th, the VORSA family's "04" and "04xx"
// the same; or the index's own code, 5001)
// within the query-on date (every day when none is given). One row a
// change.
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family indexchanges() {
    return {{"QueryOnChangesInIndexConstituents"},
            {{"index_name", "Index", true},
             {"index_change", "Change", true},
             {"change_date", "Change Date", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const days when = querydays(command);
                if (!when.ok) return error = when.error, false;
                std::string list;
                option(command, "-indcode", list);
                const std::vector<std::string> codes = words(list);
                for (const demodb::indexchange& c : db.indexchanges) {
                    const demodb::index_t& ix = db.indices[static_cast<std::size_t>(c.index)];
                    if (!when.has(c.date) || !indexpicked(static_cast<std::size_t>(c.index), ix.code, codes))
                        continue;
                    out.push_back(
                        {c.cocode, {text(ix.name), text(c.included ? "Included" : "Excluded"), day(c.date)}});
                }
                return true;
            }};
}

}  // namespace demorecords
