// Address: the registered offices ("-atype{Registered Office}", the
// dialog's first office type and the only one the demo keeps) of the
// companies whose pincode is one of "-pin{400101,400110-400120}" (pincodes
// and ranges of pincodes, apart by commas) or whose district is under
// "-sdcodes{0102|02*}" (the district master's codes), and whose address
// holds the text "-address{...}" (case ignored); every company when none
// of them is given. A company's office: "<code> Demo Towers", its floor
// and district, in its city; its pincode 400000 and its code. One row a
// company.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "server/demo/demo_db.h"
#include "server/demo/records/records.h"

namespace demorecords {

namespace {

// Whether text holds word, case ignored (an empty word is in every text).
bool addressholds(const std::string& text, const std::string& word) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), same) != text.end();
}

bool sixdigits(const std::string& t) {
    return t.size() == 6 && t.find_first_not_of("0123456789") == std::string::npos;
}

// The ranges of pincodes of a "-pin" list, or false with the entry that
// is not a pincode or a range of two.
bool pinranges(const std::string& list, std::vector<std::pair<long, long>>& out, std::string& bad) {
    for (const std::string& entry : words(list)) {
        const std::size_t dash = entry.find('-');
        std::string from = entry.substr(0, dash),
                    to = dash == std::string::npos ? from : entry.substr(dash + 1);
        from.erase(0, from.find_first_not_of(' '));
        from.erase(from.find_last_not_of(' ') + 1);
        to.erase(0, to.find_first_not_of(' '));
        to.erase(to.find_last_not_of(' ') + 1);
        if (!sixdigits(from) || !sixdigits(to)) return bad = entry, false;
        out.emplace_back(std::atol(from.c_str()), std::atol(to.c_str()));
    }
    return true;
}

}  // namespace

family addresses() {
    return {
        {"QueryOnAddressByPincode", "QueryOnAddressByDistcode"},
        {{"address", "Address", true},
         {"pincode", "Pincode", true},
         {"city", "City", false},
         {"state", "State", false},
         {"district", "District", false}},
        [](const std::string& command, std::vector<record>& out, std::string& error) {
            const demodb::db& db = demodb::get();
            std::string office, pins, places, pattern;
            option(command, "-atype", office);
            if (!office.empty() && strcasecmp(office.c_str(), "Registered Office") != 0)
                return error = "the demo keeps the registered offices only, not \"" + office + "\"", false;
            const bool bypin = option(command, "-pin", pins) && !words(pins).empty();
            option(command, "-sdcodes", places);
            option(command, "-address", pattern);
            std::vector<std::pair<long, long>> ranges;
            if (std::string bad; bypin && !pinranges(pins, ranges, bad))
                return error = "\"" + bad + "\" is not a pincode of six digits or a range of two", false;
            const std::vector<std::string> codes = words(places);
            for (const demodb::company& c : db.companies) {
                const std::string& district = db.districts[static_cast<std::size_t>(c.district)];
                const long pin = 400000 + c.code;
                const std::string lines = std::to_string(c.code) + " Demo Towers, Floor " +
                                          std::to_string(c.code % 10 + 1) + ", " + district + " District";
                bool in = !bypin;
                for (const auto& [from, to] : ranges) in = in || (pin >= from && pin <= to);
                if (!in || !picked(districtcode(static_cast<std::size_t>(c.district)), codes) ||
                    !addressholds(lines + ", " + c.city + ", " + c.state, pattern))
                    continue;
                out.push_back(
                    {c.code,
                     {text(lines), text(std::to_string(pin)), text(c.city), text(c.state), text(district)}});
            }
            return true;
        }};
}

}  // namespace demorecords
