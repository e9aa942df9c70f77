// The worksheet sheet unit: tab states, the on-top sheet and its verbs,
// over plain sheet units of the list "awsdu".
#include <memory>

#include "client/client_ids.h"

#include "wstest.h"

namespace {

// Tests a worksheet sheet unit together with its siblings, using a stub subclass that records the
// clear and saveas calls reaching it. The constructor gives each unit a name and the worksheet
// list type, and units find one another through these, so a call on one can change or report
// another. The shared state under test is the tabstate and ontop flags spread over the units.
// Tests set the flags by hand, call one unit directly or by verb through cvu::cmd, then check all
// the units involved. The last test ties the on-top sheet to a real document title.
struct sheet : cawsv {
    int cleared = 0;
    std::string saved;
    explicit sheet(const char* name = "WS Sheet") {
        cvu::cmd(this, "setname", name);
        cvu::cmd(this, "settype", cvu::kworksheetlist);
    }
    int clear() noexcept override {
        ++cleared;
        return 0;
    }
    int saveas(const char* path) noexcept override {
        saved = path ? path : "";
        return 0;
    }
};

using sheets = std::vector<std::unique_ptr<sheet>>;

sheets three() {
    sheets s;
    // Creation order matters: s[0] is the oldest, and NextOnTop relies on that. Holding the units
    // by pointer keeps their addresses fixed while the vector grows.
    for (int i = 0; i < 3; ++i) s.push_back(std::make_unique<sheet>());
    return s;
}

TEST(SheetUnit, TabStates) {
    struct row {
        const char* what;
        int before[3];
        int sheet, state;
        int after[3];
    };
    // In the second row sheet 1 starts as TB_NONE and is asked to become current: it stays
    // TB_NONE, yet sheet 0 still drops from TB_CURNT to TB_BLANK. Only an explicit TB_NONE request
    // sets that state.
    const row rows[] = {
        {"current demotes the other current",
         {TB_CURNT, TB_BLANK, TB_BLANK},
         1,
         TB_CURNT,
         {TB_BLANK, TB_CURNT, TB_BLANK}},
        {"none sticks and still demotes",
         {TB_CURNT, TB_NONE, TB_BLANK},
         1,
         TB_CURNT,
         {TB_BLANK, TB_NONE, TB_BLANK}},
        {"blank leaves none", {TB_NONE, TB_BLANK, TB_BLANK}, 0, TB_BLANK, {TB_NONE, TB_BLANK, TB_BLANK}},
        {"none always", {TB_CURNT, TB_BLANK, TB_BLANK}, 0, TB_NONE, {TB_NONE, TB_BLANK, TB_BLANK}},
        {"other values are blank", {TB_CURNT, TB_BLANK, TB_BLANK}, 0, 7, {TB_BLANK, TB_BLANK, TB_BLANK}},
    };
    for (const row& r : rows) {
        sheets s = three();
        // Written straight to the field, since settabstate would demote siblings and disturb the
        // starting row.
        for (int i = 0; i < 3; ++i) s[i]->tabstate = r.before[i];
        s[r.sheet]->settabstate(r.state);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s[i]->tabstate, r.after[i]) << r.what << ", sheet " << i;
    }
    // Another name is left alone.
    sheet other("Other");
    other.tabstate = TB_CURNT;
    sheet mine;
    mine.settabstate(TB_CURNT);
    EXPECT_EQ(other.tabstate, TB_CURNT);
}

TEST(SheetUnit, OnTop) {
    sheets s = three();
    strncpyz(s[1]->title, "kept");
    s[0]->ontop = 1;
    EXPECT_EQ(cvu::cmd(s[1].get(), "makeontop"), 0);
    EXPECT_EQ(s[0]->ontop, 0);
    EXPECT_EQ(s[1]->ontop, 1);
    s[2]->ontop = 1;  // a stray flag is cleared by the second call too
    // -1 means the sheet was already on top, not that nothing was done: the flags of the other
    // sheets are still cleared.
    EXPECT_EQ(cvu::cmd(s[1].get(), "makeontop"), -1);
    EXPECT_EQ(s[2]->ontop, 0);
    EXPECT_STREQ(s[1]->title, "kept");
    // These verbs answer 0 for yes and -1 for no, so the result must not be read as a boolean.
    EXPECT_EQ(cvu::cmd(s[1].get(), "isontop"), 0);
    EXPECT_EQ(cvu::cmd(s[0].get(), "isontop"), -1);

    cvu::cv* got = nullptr;
    EXPECT_EQ(cvu::cmdr(s[0].get(), &got, "getontop"), 0);
    EXPECT_EQ(got, s[1].get());
    // Sent to s[0] but carried out by s[1]: saveas and clearontop act on whichever sheet is on
    // top, not on the unit that receives the verb.
    EXPECT_EQ(cvu::cmd(s[0].get(), "saveas", "x.aws"), 0);
    EXPECT_EQ(s[1]->saved, "x.aws");
    EXPECT_EQ(cvu::cmd(s[0].get(), "clearontop"), 0);
    EXPECT_EQ(s[1]->cleared, 1);
    s[1]->ontop = 0;
    got = nullptr;
    // With no sheet on top the verb still returns 0, so a caller has to test the pointer and not
    // the return value.
    EXPECT_EQ(cvu::cmdr(s[0].get(), &got, "getontop"), 0);
    EXPECT_EQ(got, nullptr);
}

TEST(SheetUnit, Lookups) {
    sheets s = three();
    // A non-null address that is no unit. It is only compared, never dereferenced, and shows
    // whether a lookup wrote to its result.
    cvu::cv* const mark = reinterpret_cast<cvu::cv*>(&s);
    cvu::cv* got = mark;
    EXPECT_EQ(cvu::cmdr(s[0].get(), &got, "getactivedv", "WS Sheet"), 0);
    EXPECT_EQ(got, mark) << "no current sheet: result untouched";
    s[0]->tabstate = TB_CURNT;
    EXPECT_EQ(cvu::cmdr(s[2].get(), &got, "getcurdv", "WS Sheet"), 0);
    EXPECT_EQ(got, s[0].get());
    got = mark;
    EXPECT_EQ(cvu::cmdr(s[2].get(), &got, "getactivedv", "Other"), 0);
    EXPECT_EQ(got, mark);

    EXPECT_EQ(cvu::cmdr(s[0].get(), &got, "getticket", s[2]->ticket()), 0);
    EXPECT_EQ(got, s[2].get());
    cvu::cv plain;  // a unit of no list
    got = mark;
    // Unlike the lookups by name, which return 0 when nothing matches, an unmatched ticket returns
    // -1. Both leave the result untouched.
    EXPECT_EQ(cvu::cmdr(s[0].get(), &got, "getticket", plain.ticket()), -1);
    EXPECT_EQ(got, mark);

    CWnd page;
    EXPECT_EQ(cvu::cmd(s[0].get(), "setparent", static_cast<CWnd*>(nullptr)), 0);
    EXPECT_EQ(s[0]->parent, nullptr);
    EXPECT_EQ(cvu::cmd(s[0].get(), "setparent", &page), 0);
    EXPECT_EQ(s[0]->parent, &page);
    EXPECT_EQ(cvu::cmdr(s[0].get(), &got, "createdv", "No Such Kind", &page), -1);
    // Every other verb is the unit's own.
    const char* name = nullptr;
    EXPECT_EQ(cvu::cmdr(s[0].get(), &name, "getname"), 0);
    EXPECT_STREQ(name, "WS Sheet");
    EXPECT_EQ(cvu::cmd(s[0].get(), "nosuchverb"), -1);
}

TEST(SheetUnit, NextOnTop) {
    {
        // The sheet made right after the going one comes on top.
        sheets s = three();
        s[0]->ontop = 1;
        s[0]->nextontop();
        EXPECT_EQ(s[1]->ontop, 1);
        EXPECT_EQ(s[0]->ontop, 0);
        EXPECT_EQ(s[2]->ontop, 0);
    }
    {
        // A unit of another list made in between: the sheet after the
        // on-top one in the walk (newest first) comes on top.
        auto a = std::make_unique<sheet>();
        auto b = std::make_unique<sheet>();
        cvu::cv between;
        auto c = std::make_unique<sheet>();
        // The walk meets c, b, a. The unit made right after b is in another list, so the choice
        // falls to the sheet following b in the walk, which is a and not the newer c.
        b->ontop = 1;
        b->nextontop();
        EXPECT_EQ(a->ontop, 1);
        EXPECT_EQ(c->ontop, 0);
        EXPECT_EQ(b->ontop, 0);
    }
    {
        sheet only;
        only.ontop = 1;
        // With no sibling to take over, the sheet keeps its flag and the call still succeeds.
        EXPECT_EQ(only.nextontop(), 0);
        EXPECT_EQ(only.ontop, 1);
    }
}

TEST(SheetUnit, StateNames) {
    const struct {
        int state;
        const char* name;
    } rows[] = {
        {TB_NONE, "TB_NONE"}, {TB_BLANK, "TB_BLANK"}, {TB_CURNT, "TB_CURNT"}, {7, "error"}, {-1, "error"}};
    for (const auto& r : rows) EXPECT_STREQ(cawsv::statename(r.state), r.name);
    EXPECT_EQ(cawsv::statevalue("TB_CURNT"), TB_CURNT);
    EXPECT_EQ(cawsv::statevalue("TB_BLANK"), TB_BLANK);
    // The two directions treat unknown input differently: a bad value is named "error", while an
    // unknown or null name becomes TB_NONE.
    EXPECT_EQ(cawsv::statevalue("x"), TB_NONE);
    EXPECT_EQ(cawsv::statevalue(nullptr), TB_NONE);
    sheet s;
    EXPECT_EQ(s.tabstate, TB_BLANK);
    EXPECT_EQ(s.tabindex, -1);
    EXPECT_EQ(s.extrahook(1, 2), 0);
}

}  // namespace

namespace {

// The worksheet service answering the test classes for the "asheet" template.
struct classes : svcworksheet {
    // Initialised before the constructor body installs this object, so it holds the previous
    // service for the destructor to put back.
    svcworksheet* old = &svc::worksheet();
    classes() { svc::install(this); }
    ~classes() override { svc::install(old); }
    int docclasses(svc::docclasses& o) override {
        o = {RUNTIME_CLASS(wstest::tdoc), RUNTIME_CLASS(wstest::tframe), RUNTIME_CLASS(wstest::tview)};
        return 0;
    }
};

using wstest::WorksheetTest;

TEST_F(WorksheetTest, OnTopTitlesTheWorksheetDocument) {
    classes svcs;
    auto* frame = new CMDIFrameWndEx;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
    theapp.m_pMainWnd = frame;
    // The templates are rebuilt while svcs is installed, so that they take the test document,
    // frame and view classes.
    theapp.deletetemplates();
    theapp.maketemplates();
    ASSERT_NE(theapp.worksheettemplate(), nullptr);
    sheet a, b;
    strncpyz(a.title, "WS Sheet");
    strncpyz(b.title, "Second");
    EXPECT_EQ(a.makeontop(), 0);
    CView* view = theapp.getview(theapp.worksheettemplate());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->GetDocument()->GetTitle().GetString(), "WS Sheet");
    EXPECT_EQ(b.makeontop(), 0);
    EXPECT_STREQ(view->GetDocument()->GetTitle().GetString(), "Second");
    strncpyz(b.title, "changed");
    // b is already on top, so the call returns -1 and its new title does not reach the document.
    EXPECT_EQ(b.makeontop(), -1);
    EXPECT_STREQ(view->GetDocument()->GetTitle().GetString(), "Second") << "the title is left alone";
    theapp.deletetemplates();
    frame->DestroyWindow();
    // The heap-allocated frame deletes itself once destroyed, so the application's pointer to it
    // must not be left behind.
    theapp.m_pMainWnd = nullptr;
    mxtest::pump();
}

}  // namespace
