// Additions & Updations: the companies added to the database and the
// updates of their information within the query-on date, of the
// information types "-infotype{NEW|FIN|...}" (the codes of the types'
// master "addimst.dt"; every type when none is checked). The date reads
// as the other families' dates, and also as days "dd/mm/yyyy" (the
// calendar's), several apart by blanks or commas. One row an update.
#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// The information types the demo keeps: the code and what it says.
const char* const kInfoTypes[][2] = {
    {"NEW", "New Companies"}, {"FIN", "Updated Annual Statements"}, {"PRC", "Updated Prices"}};

bool calendardigit(char c) { return c >= '0' && c <= '9'; }

// Whether the ten characters at t are a day "dd/mm/yyyy"; its yyyymmdd
// in ymd.
bool calendarday(const std::string& t, std::size_t at, int* ymd) {
    if (at + 10 > t.size() || t[at + 2] != '/' || t[at + 5] != '/') return false;
    int v[3] = {0, 0, 0};
    for (std::size_t k = 0, part = 0; k < 10; ++k) {
        if (k == 2 || k == 5) {
            ++part;
            continue;
        }
        if (!calendardigit(t[at + k])) return false;
        v[part] = v[part] * 10 + (t[at + k] - '0');
    }
    *ymd = v[2] * 10000 + v[1] * 100 + v[0];
    return v[1] >= 1 && v[1] <= 12 && v[0] >= 1 && v[0] <= 31;
}

// The date text with every calendar day written as yyyymmdd and days
// apart by blanks alone joined by commas ("a - b" stays a range).
std::string plaindates(const std::string& text) {
    std::string s;
    for (std::size_t k = 0; k < text.size();) {
        int ymd = 0;
        if (calendarday(text, k, &ymd)) {
            s += std::to_string(ymd);
            k += 10;
        } else {
            s += text[k++];
        }
    }
    std::string out;
    for (std::size_t k = 0; k < s.size(); ++k) {
        const std::size_t next = s.find_first_not_of(' ', k);
        if (s[k] == ' ' && !out.empty() && calendardigit(out.back()) && next != std::string::npos &&
            calendardigit(s[next])) {
            out += ',';
            k = next - 1;
            continue;
        }
        out += s[k];
    }
    return out;
}

}  // namespace

family updations() {
    return {{"QueryOnAdditionsAndUpdations"},
            {{"info_type", "Information Type", true}, {"updated_on", "Updated On", true}},
            [](const std::string& command, std::vector<record>& out, std::string& error) {
                std::string ref;
                option(command, "-refyear", ref);
                const days when = dates(plaindates(ref));
                if (!when.ok) return error = when.error, false;
                std::string list;
                option(command, "-infotype", list);
                const std::vector<std::string> types = words(list);
                for (const std::string& t : types) {
                    bool known = false;
                    for (const auto& k : kInfoTypes) known = known || oneof(t, {k[0]});
                    if (!known)
                        return error = "the information type \"" + t + "\" is none the demo keeps", false;
                }
                for (const demodb::updation& u : demodb::get().updations) {
                    if (!oneof(u.type, types) || !when.has(u.date)) continue;
                    const char* what = "";
                    for (const auto& k : kInfoTypes)
                        if (u.type == k[0]) what = k[1];
                    out.push_back({u.cocode, {text(what), day(u.date)}});
                }
                return true;
            }};
}

}  // namespace demorecords
