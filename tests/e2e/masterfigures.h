#pragma once
// masterfigures (the demo's masters as the query dialogs show them): how
// many rows or items each list, grid or tree of a query dialog holds once
// it has read its master, worked out from the demo database's tables and
// the fixed lists the demo writes, and not through the client's code.
// Inline, for any suite of the e2e program; nothing throws.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "server/demo/demo_db.h"

namespace masterfigures {

// The distinct values a member has over a table.
template <typename Row, typename Value>
long distinct(const std::vector<Row>& rows, Value Row::*member) {
    std::set<Value> seen;
    for (const Row& r : rows) seen.insert(r.*member);
    return static_cast<long>(seen.size());
}

// The rows of an indicator list: a group row for each statement group,
// then each indicator one level below its group.
inline long indicatorrows(const std::vector<demodb::indicator>& inds) {
    std::set<std::string> groups;
    for (const demodb::indicator& i : inds) groups.insert(i.group);
    return static_cast<long>(groups.size() + inds.size());
}

// The rows of a list of n items under one group.
inline long grouprows(long n) { return 1 + n; }

// The annual statements' list: the annual indicators and, under a group
// "Ratios" of their own, the four ratios the maker defines on them
// (operating margin, net margin, return on net worth, debt to equity).
inline long annualrows() { return indicatorrows(demodb::annualinds()) + grouprows(4); }

// The rows a grid adds for the demo user's own expressions: a heading row
// "User-defined Expressions", then one row each (none without any).
inline long userrows(long n) { return n > 0 ? 1 + n : 0; }

// A statement grid (the indicator grids with a column per period) keeps
// its first row for the periods' labels.
constexpr long kLabelRow = 1;

// The set master: "All Industries" and each industry's set, "Business
// Groups" and each group, "Indices" and each index, the VORSA family of
// the same indices, and the maker's own steel set.
inline long setrows() {
    const demodb::db& d = demodb::get();
    const long indices = static_cast<long>(d.indices.size());
    return grouprows(static_cast<long>(d.industries.size())) + grouprows(static_cast<long>(d.groups.size())) +
           2 * grouprows(indices) + 1;
}

// The industries' family of the set master ("01": all industries and each
// industry's set).
inline long industryrows() { return grouprows(static_cast<long>(demodb::get().industries.size())); }

// The index classification of the set master: the business groups ("02")
// and the indices ("03"), each family with its own row.
inline long classificationrows() {
    const demodb::db& d = demodb::get();
    return grouprows(static_cast<long>(d.groups.size())) + grouprows(static_cast<long>(d.indices.size()));
}

// The VORSA family ("04"): its own row and each index.
inline long vorsarows() { return grouprows(static_cast<long>(demodb::get().indices.size())); }

// The owners' tree: each owner class, and the business groups under the
// first class.
inline long ownerrows() {
    const demodb::db& d = demodb::get();
    return static_cast<long>(d.owners.size() + d.groups.size());
}

// The products/services classification: "Products" and "Raw Materials",
// and every product and raw material below its class.
inline long classrows() { return 2 + static_cast<long>(demodb::get().products.size()); }

// The locations' tree: each state, and below it each district that is the
// city of a company of the demo.
inline long locationrows() {
    const demodb::db& d = demodb::get();
    std::set<std::string> cities;
    for (const demodb::company& c : d.companies) cities.insert(c.city);
    long n = static_cast<long>(d.states.size());
    for (const std::string& district : d.districts) n += static_cast<long>(cities.count(district));
    return n;
}

// The sources of energy the companies consumed (electricity, coal).
inline long energysources() { return distinct(demodb::get().energy, &demodb::energyuse::source); }

}  // namespace masterfigures
