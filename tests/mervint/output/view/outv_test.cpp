// The output sheet unit: status, current-sheet lookup, bringing to front,
// passing the front on, ticket lookup and the registry verbs.
#include <memory>

#include "core/rtc.h"
#include "textutil/strings.h"
#include "outtest.h"

namespace outtest {
namespace {

using SheetUnit = OutputTest;

// A plain sheet unit of "outdu" with a name.
std::unique_ptr<coutv> unit(const char* name) {
    auto u = std::make_unique<coutv>();
    cvu::cmd(u.get(), "setname", name);
    cvu::cmd(u.get(), "settype", cvu::koutputlist);
    return u;
}

TEST_F(SheetUnit, SetStatusTable) {
    struct row {
        int value;
        int self, others;  // the statuses after the call (others start at 2)
    } rows[] = {
        {TB_BLANKALL, TB_BLANK, TB_BLANK},
        {7, TB_BLANK, TB_CURNT},
        {-2, TB_BLANK, TB_CURNT},
        {TB_NONE, TB_NONE, TB_CURNT},
        {TB_DIMCURNT, TB_DIMCURNT, TB_CURNT},
    };
    for (const row& r : rows) {
        auto a = unit("Chart"), b = unit("Chart"), c = unit("Chart"), other = unit("Company Sheet");
        for (coutv* u : {a.get(), b.get(), c.get(), other.get()}) u->status = TB_CURNT;
        b->setstatus(r.value);
        EXPECT_EQ(b->status, r.self) << r.value;
        EXPECT_EQ(a->status, r.others) << r.value;
        EXPECT_EQ(c->status, r.others) << r.value;
        EXPECT_EQ(other->status, TB_CURNT) << "another kind is never touched, " << r.value;
    }
}

TEST_F(SheetUnit, CurrentSheetIsStatusTwoOnly) {
    auto older = unit("Company Sheet"), newer = unit("Company Sheet");
    older->status = TB_CURNT;
    newer->status = TB_DIMCURNT;
    for (const char* verb : {"getcurdv", "getactivedv"}) {
        cvu::cv* found = nullptr;
        EXPECT_EQ(cvu::cmdr(newer.get(), &found, verb, "Company Sheet"), 0);
        EXPECT_EQ(found, older.get()) << verb;
    }
    older->status = TB_DIMCURNT;
    cvu::cv* found = newer.get();
    EXPECT_EQ(cvu::cmdr(older.get(), &found, "getcurdv", "Company Sheet"), 0);
    EXPECT_EQ(found, newer.get()) << "none found: the result is left alone";
}

TEST_F(SheetUnit, MakeOnTopMovesTheOneFlag) {
    auto a = unit("Chart"), b = unit("Chart"), c = unit("Company Sheet");
    strncpyz(a->caption, "Chart of MS000123");
    EXPECT_EQ(cvu::cmd(a.get(), "makeontop"), 0);
    EXPECT_EQ(cvu::cmd(a.get(), "isontop"), 1);
    EXPECT_EQ(std::string(view->GetDocument()->GetTitle().GetString()), "Chart of MS000123");
    b->ontop = 1;  // a stale second flag
    EXPECT_EQ(a->makeontop(), -1) << "already on top";
    EXPECT_EQ(a->ontop, 1);
    EXPECT_EQ(b->ontop, 0) << "the others lose the flag all the same";
    cvu::cv* top = nullptr;
    EXPECT_EQ(cvu::cmdr(c.get(), &top, "getontop"), 0);
    EXPECT_EQ(top, a.get());
    EXPECT_EQ(c->makeontop(), 0);
    EXPECT_EQ(coutv::findontop(), c.get());
    EXPECT_EQ(a->ontop + b->ontop + c->ontop, 1);
}

TEST_F(SheetUnit, PassOnTopTable) {
    // Sheets made one after another, oldest first ('q' a query dialog
    // between them); the deleted one is on top.
    struct row {
        const char* made;
        int deleted;
        int expect;  // index of the sheet brought to front, -1 none
    } rows[] = {
        {"abc", 2, 1},   // the newest: the one after it in the list (the fallback)
        {"abc", 1, 2},   // the middle one: the one made right after it
        {"aqb", 0, -1},  // a query dialog in between and no fallback: none
        {"abc", 0, 1},   // the oldest: the one made right after it
    };
    for (const row& r : rows) {
        std::vector<std::unique_ptr<cvu::cv>> units;
        std::vector<coutv*> sheets;
        for (const char* m = r.made; *m; ++m) {
            if (*m == 'q') {
                units.push_back(std::make_unique<cvu::cv>(cvu::kquerylist));
                continue;
            }
            auto s = unit("Chart");
            sheets.push_back(s.get());
            units.push_back(std::move(s));
        }
        coutv* gone = sheets[static_cast<std::size_t>(r.deleted)];
        gone->makeontop();
        EXPECT_EQ(gone->passontop(), 0);
        for (auto& u : units)
            if (u.get() == gone) u.reset();
        coutv* top = coutv::findontop();
        EXPECT_EQ(top, r.expect < 0 ? nullptr : sheets[static_cast<std::size_t>(r.expect)])
            << r.made << " deleting " << r.deleted;
    }
}

TEST_F(SheetUnit, TicketLookupAndRegistryVerbs) {
    auto a = unit("Chart"), b = unit("Text Sheet");
    cvu::cv* found = nullptr;
    EXPECT_EQ(cvu::cmdr(b.get(), &found, "getticket", a->ticket()), 0);
    EXPECT_EQ(found, a.get()) << "the sheet with that ticket, not the sheet's own";
    found = b.get();
    EXPECT_EQ(cvu::cmdr(a.get(), &found, "getticket", cvu::cv::nextticket() + 5), -1);
    EXPECT_EQ(found, b.get());

    // "Text Sheet" is no registered kind: nothing is deleted.
    EXPECT_EQ(cvu::cmd(b.get(), "delete"), -1);
    EXPECT_EQ(cvu::cv::islinked(b.get()), 1);

    EXPECT_EQ(cvu::cmd(a.get(), "setparent", static_cast<CWnd*>(view)), 0);
    EXPECT_EQ(cvu::cmd(a.get(), "setparent", static_cast<CWnd*>(nullptr)), 0);
    EXPECT_EQ(a->page, view) << "a null page is ignored";

    cvu::cv* made = nullptr;
    EXPECT_EQ(cvu::cmdr(a.get(), &made, "createdv", "News Sheet", static_cast<CWnd*>(view)), -1);
    EXPECT_EQ(made, nullptr);
    ASSERT_EQ(cvu::cmdr(a.get(), &made, "createdv", "Index Sheet", static_cast<CWnd*>(view)), 0);
    auto* sheet = dynamic_cast<fakesheet*>(made);
    ASSERT_NE(sheet, nullptr);
    EXPECT_STREQ(sheet->name(), "Index Sheet");
    EXPECT_STREQ(sheet->type(), "outdu");
    EXPECT_EQ(cvu::cmd(sheet, "delete"), 0);
    EXPECT_TRUE(fakesheet::all().empty()) << "the registry entry released the sheet";
}

TEST_F(SheetUnit, NoSheetOnTop) {
    auto a = unit("Chart");
    cvu::cv* top = a.get();
    EXPECT_EQ(cvu::cmdr(a.get(), &top, "getontop"), 0);
    EXPECT_EQ(top, a.get());
    EXPECT_EQ(cvu::cmd(a.get(), "clearontop"), 0);
    EXPECT_EQ(cvu::cmd(a.get(), "saveas", "x"), 0);
    EXPECT_EQ(cvu::cmd(a.get(), "isontop"), 0);
    EXPECT_EQ(cvu::cmd(a.get(), "nosuchverb"), -1) << "other verbs end at the view unit";
}

}  // namespace
}  // namespace outtest
