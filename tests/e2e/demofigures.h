#pragma once
// demofigures (the demo database's figures as a report shows them): what
// the suites expect of a report the stand-in makes, read straight from the
// demo database's tables and not through the stand-in's report maker.
// Inline, for any suite of the e2e program; nothing throws.
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "client.h"
#include "server/demo/demo_db.h"

namespace demofigures {

// "%.2f" of v.
inline std::string fixed2(double v) {
    char s[64];
    std::snprintf(s, sizeof s, "%.2f", v);
    return s;
}

// An annual figure of a company in the database (back from the last year:
// 0 the last). The company and indicator must exist.
inline double figure(int cocode, const char* name, std::size_t back) {
    const demodb::db& d = demodb::get();
    const auto& years = d.annual[static_cast<std::size_t>(d.coindex(cocode))];
    return years[years.size() - 1 - back]
                [static_cast<std::size_t>(demodb::findind(demodb::annualinds(), name))];
}

// Currency units per crore for the currency the run's reports were asked
// in: 10 when one asked in "Rs. Million", else 1.
inline double percrore(const e2e::ClientRun& run) {
    for (const standin::Recorded& r : run.requests())
        if (r.field("type") == "genrep" &&
            r.field("guide").find("-currency{Rs. Million}") != std::string::npos)
            return 10;
    return 1;
}

// A day of a sheet as the output sheet shows a date (the regional default
// picture of the plain locale, which the runs use: dd/mm/yyyy).
inline std::string day(int ymd) {
    char s[32];
    std::snprintf(s, sizeof s, "%02d/%02d/%04d", ymd % 100, ymd / 100 % 100, ymd / 10000);
    return s;
}

// The day of the database's last update (yyyymmdd).
inline int updated() { return std::stoi(demodb::get().updated.substr(0, 8)); }

// The two heading rows of a demo sheet of companies: the columns' names,
// then their headings, after the codes' and the names' columns.
inline std::vector<std::vector<std::string>> headings(
    const std::vector<std::pair<std::string, std::string>>& columns) {
    std::vector<std::string> names = {e2e::kCompanyLayout, "company_name"}, heads = {"", "Company Name"};
    for (const auto& [name, heading] : columns) {
        names.push_back(name);
        heads.push_back(heading);
    }
    return {names, heads};
}

}  // namespace demofigures
