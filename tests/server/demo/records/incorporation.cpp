// Year of Incorporation: the companies incorporated within the years
// "-incorpyr{from,to}" (either may be empty: no bound; a year alone: that
// year) or of the age groups "-agecode{0401|0403}" (the category
// master's codes "04kk"; "04*" every group). A company's age is the
// years from its incorporation to the year of the database's last update.
// One row a company.
#include <cstdlib>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// The age groups of the category master: code, name and the ages in it.
struct agegroup {
    const char* code;
    const char* name;
    int from, to;
};
const agegroup kAgeGroups[] = {{"0401", "Up to 10 years", 0, 10},
                               {"0402", "11 to 25 years", 11, 25},
                               {"0403", "26 to 50 years", 26, 50},
                               {"0404", "Above 50 years", 51, 1000}};

bool fourdigits(const std::string& t) {
    return t.size() == 4 && t.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

family incorporation() {
    return {{"QueryOnIncorporationYear", "QueryOnAgeCode"},
            {{"incorporation_year", "Year of Incorporation", true},
             {"age", "Age (Years)", true},
             {"age_group", "Age Group", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                const demodb::db& db = demodb::get();
                const int now = std::atoi(db.updated.substr(0, 4).c_str());
                std::string years, codes;
                int from = 0, to = 9999;
                if (option(command, "-incorpyr", years)) {
                    const std::size_t comma = years.find(',');
                    std::string a = years.substr(0, comma),
                                b = comma == std::string::npos ? a : years.substr(comma + 1);
                    for (std::string* t : {&a, &b}) {
                        t->erase(0, t->find_first_not_of(' '));
                        t->erase(t->find_last_not_of(' ') + 1);
                        if (!t->empty() && !fourdigits(*t))
                            return error = "the year \"" + *t + "\" is not a year of four digits", false;
                    }
                    if (!a.empty()) from = std::atoi(a.c_str());
                    if (!b.empty()) to = std::atoi(b.c_str());
                }
                option(command, "-agecode", codes);
                const std::vector<std::string> groups = words(codes);
                for (const std::string& g : groups) {
                    bool known = false;
                    for (const agegroup& k : kAgeGroups) known = known || picked(k.code, {g});
                    if (!known)
                        return error = "the age group \"" + g + "\" is none of the category master's", false;
                }
                for (const demodb::company& c : db.companies) {
                    const int age = now - c.incyear;
                    const agegroup* in = nullptr;
                    for (const agegroup& k : kAgeGroups)
                        if (age >= k.from && age <= k.to) in = &k;
                    if (c.incyear < from || c.incyear > to || !in || !picked(in->code, groups)) continue;
                    out.push_back({c.code, {year(c.incyear), num(age), text(in->name)}});
                }
                return true;
            }};
}

}  // namespace demorecords
