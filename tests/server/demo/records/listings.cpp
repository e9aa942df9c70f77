// Listing Classification: the companies of the BSE groups "-bseflag{A,T}"
// (the flags of the demo's mrlst.dt: "A", "B", "T", "X"; case ignored)
// and, with "-nse{1}", those the NSE lists; every company when neither
// is asked. A flag the demo lacks is refused. One row a company.
#include <strings.h>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

family listings() {
    return {{"QueryOnListingGroups"},
            {{"bse_group", "BSE Group", true}, {"nse_listed", "Listed on the NSE", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                std::string flags, nse;
                option(command, "-bseflag", flags);
                option(command, "-nse", nse);
                const std::vector<std::string> groups = words(flags);
                for (const std::string& f : groups)
                    if (!oneof(f, {"A", "B", "T", "X"}))
                        return error = "the listing group \"" + f + "\" is none the server reads", false;
                const bool onnse = nse == "1", any = groups.empty() && !onnse;
                for (const demodb::listing& l : db.listings)
                    if (any || (!groups.empty() && oneof(l.bsegroup, groups)) || (onnse && l.nse))
                        out.push_back(
                            {l.cocode, {text("BSE " + l.bsegroup + " Group"), text(l.nse ? "Yes" : "No")}});
                return true;
            }};
}

}  // namespace demorecords
