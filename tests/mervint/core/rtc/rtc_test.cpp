// The factory registries filled from two files (this program is built in
// both link orders): lookups, the invariants, creation and release.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "core/rtcnames.h"
#include "units.h"

namespace rtctest {
// The vector is a function-local static, so it is built on the first call. The registering files
// call note() while their own globals are being initialised, possibly before this file's globals
// exist; a plain global vector might not be constructed yet.
std::vector<std::string>& made() {
    static std::vector<std::string> m;
    return m;
}
// The returned 0 only gives a namespace-scope int something to be initialised with, which is what
// makes the call run right after the creator object defined above that int.
int note(const char* name) {
    made().emplace_back(name);
    return 0;
}
}  // namespace rtctest

namespace {

using rtctest::unit;

// Follows next() from the head until null, so an empty registry gives an empty vector.
std::vector<std::string> walk(crtc* head) {
    std::vector<std::string> out;
    for (crtc* e = head; e; e = e->next()) out.emplace_back(e->name());
    return out;
}

TEST(Registry, NewestFirstInEveryOrder) {
    // Each registry lists its entries in the reverse of their construction.
    for (crtc* reg : {rtcqd, rtcaws, rtcout}) {
        const std::vector<std::string> names = walk(reg);
        // made() mixes the names of all three registries, so keep this registry's and reverse
        // them. With reg_a.cpp initialised first, rtcqd's names were made as Statements, Ind AS,
        // Committee, and the walk must give Committee, Ind AS, Statements.
        std::vector<std::string> order;
        for (const std::string& n : rtctest::made())
            if (std::find(names.begin(), names.end(), n) != names.end()) order.push_back(n);
        std::reverse(order.begin(), order.end());
        EXPECT_EQ(names, order);
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "each name once";
    }
    EXPECT_EQ(walk(rtcqd).size(), 3u);
    EXPECT_EQ(rtcdef, nullptr);
    // Comparing addresses shows that both names denote one variable, not merely two heads that
    // happen to be equal.
    EXPECT_EQ(&rtcqdlg, &rtcqd);
    EXPECT_EQ(&rtcws, &rtcaws);
    EXPECT_EQ(&rtcsheet, &rtcout);
}

TEST(Registry, FindIsExactAndCaseSensitive) {
    const struct {
        crtc* reg;
        const char* name;
        bool found;
    } rows[] = {
        {rtcqd, "Annual Financial Statements", true},
        {rtcqd, "Annual Financial Statements - Ind AS", true},
        {rtcqd, "Annual Financial", false},
        {rtcqd, "Committee Name & designation", true},
        {rtcqd, "Committee Name & Designation", false},
        {rtcqd, "WS Sheet", false},
        {rtcaws, "WS Sheet", true},
        {rtcout, "WS Sheet", false},
        {rtcout, "Index Sheet", true},
        {rtcqd, "", false},
        {rtcqd, nullptr, false},
        {nullptr, "Index Sheet", false},
    };
    for (const auto& r : rows) {
        // No sizeof can be -5, so a write on a failed lookup would show.
        int size = -5;
        crtc* e = rtcfind(r.reg, r.name, &size);
        EXPECT_EQ(e != nullptr, r.found) << (r.name ? r.name : "null");
        if (e) {
            EXPECT_STREQ(e->name(), r.name);
            EXPECT_EQ(size, static_cast<int>(r.reg == rtcout ? sizeof(rtctest::otherunit) : sizeof(unit)));
        } else {
            EXPECT_EQ(size, -5) << "size untouched";
        }
    }
    EXPECT_EQ(rtcfinddef("WS Sheet"), nullptr);
}

TEST(Registry, CompareSigns) {
    crtc* e = rtcfind(rtcaws, "WS Sheet");
    ASSERT_NE(e, nullptr);
    const struct {
        const char* other;
        int sign;
    } rows[] = {{"WS Sheet", 0}, {"WS Sheeu", -1}, {"WS Shee", 1}, {"ws sheet", -1}, {"", 1}, {nullptr, 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(e->compare(r.other), r.sign) << (r.other ? r.other : "null");
        if (r.other) {
            // The sign of the C library's comparison.
            const int c = std::strcmp("WS Sheet", r.other);
            // strcmp promises only a sign, so its result is reduced to -1, 0 or 1 first.
            EXPECT_EQ(e->compare(r.other), (c > 0) - (c < 0));
        }
    }
    // The entry is registered in rtcaws, yet head() answers the default registry's head.
    EXPECT_EQ(e->head(), rtcdef);
}

TEST(Registry, CreateAndRelease) {
    unit::releases = 0;
    // A marker that is never dereferenced; it shows whether a call wrote the pointer.
    cvu::cv* obj = reinterpret_cast<cvu::cv*>(0x1);
    EXPECT_EQ(rtccreate(rtcqd, "No Such Dialog", &obj, nullptr, "x"), -1);
    EXPECT_EQ(obj, reinterpret_cast<cvu::cv*>(0x1)) << "untouched when not found";
    EXPECT_EQ(rtccreatedef("WS Sheet", &obj, nullptr, "x"), -1);

    ASSERT_EQ(rtccreate(rtcout, "Index Sheet", &obj, nullptr, "Index Sheet|outdu"), 0);
    // Kept as a second pointer because release() nulls obj without deleting the unit, which the
    // test must then do itself.
    auto* made = dynamic_cast<rtctest::otherunit*>(obj);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->args, "Index Sheet|outdu");
    EXPECT_EQ(unit::live, 1);
    crtc* e = rtcfind(rtcout, "Index Sheet");
    EXPECT_EQ(e->release(&obj), 0);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(unit::releases, 1);
    delete made;
    EXPECT_EQ(e->release(nullptr), -1);
    cvu::cv* none = nullptr;
    EXPECT_EQ(e->release(&none), 0) << "a null object: nothing released";
    EXPECT_EQ(unit::releases, 1);

    // A failing create: released, deleted, the pointer null, its code answered.
    obj = reinterpret_cast<cvu::cv*>(0x1);
    EXPECT_EQ(rtccreate(rtcqd, "Annual Financial Statements", &obj, nullptr, "7"), 7);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(unit::live, 0);
    EXPECT_EQ(unit::releases, 2);
}

TEST(Registry, BaseEntryMakesNothing) {
    crtc* saved = rtcdef;
    {
        crtc plain("Plain", 12);
        EXPECT_EQ(rtcdef, &plain);
        EXPECT_EQ(rtcfinddef("Plain"), &plain);
        cvu::cv* obj = reinterpret_cast<cvu::cv*>(0x1);
        // The entry is found here, so unlike an unknown name, which leaves the pointer alone, the
        // failed create nulls it.
        EXPECT_EQ(rtccreatedef("Plain", &obj, nullptr, nullptr), -1);
        EXPECT_EQ(obj, nullptr);
        EXPECT_EQ(plain.destroy(nullptr), -1);
        crtc unnamed(nullptr, 0);
        EXPECT_STREQ(unnamed.name(), "");
        // The entries live in this block, so the old head goes back before they are destroyed;
        // otherwise rtcdef would dangle.
        rtcdef = saved;
    }
}

// The client's list of registrations: 47 query dialogs, one grid, five
// sheets; each name once per registry; the grid sheet class under four names.
TEST(Registry, ClientRegistrationTable) {
    struct row {
        std::string reg, name, cls;
    };
    std::vector<row> rows;
// The registry and class are turned into text, so the table is checked without using the classes
// themselves.
#define MX_ROW(reg, name, cls) rows.push_back({#reg, name, #cls});
    MX_RTC_REGISTRATIONS(MX_ROW)
#undef MX_ROW
    std::map<std::string, std::set<std::string>> names;
    std::map<std::string, int> perclass;
    for (const row& r : rows) {
        EXPECT_TRUE(names[r.reg].insert(r.name).second) << r.name;
        ++perclass[r.cls];
    }
    EXPECT_EQ(names["rtcqd"].size(), 47u);
    EXPECT_EQ(names["rtcaws"].size(), 1u);
    EXPECT_EQ(names["rtcout"].size(), 5u);
    EXPECT_EQ(perclass["coutdvgrid"], 4);
    // Registries list newest first: the heads and tails the client relies on.
    std::vector<std::string> qd, out;
    for (const row& r : rows) {
        if (r.reg == "rtcqd") qd.push_back(r.name);
        if (r.reg == "rtcout") out.push_back(r.name);
    }
    // Rows stand in registration order, so the last one is the list's head and the first its tail.
    EXPECT_EQ(qd.back(), "Additions & Updations");
    EXPECT_EQ(qd.front(), "Address");
    EXPECT_EQ(out.back(), "Aggregate Indicator Sheet");
    EXPECT_EQ(out.front(), "Chart");
}

}  // namespace
