// The output view: showing data, making sheets, loading options, status
// from "dvtitle.list", unsafe data names, the lookups and the window.
#include <string>

#include "core/cglob.h"
#include "settings/cwini.h"
#include "mfc/frame/statusbar.h"
#include "outtest.h"

namespace outtest {
namespace {

using OutputView = OutputTest;

// The option text a grid sheet's update gets while the colour settings stand at their defaults.
// The two colour triples are the part that follows the settings: with FontColor1 set to "1:2:3",
// LoadOptionsByKind expects 1:2:3 in the place of 255:0:0 and the rest unchanged.
const char kdefaultoptions[] = "arcoldata 100 altcolor 1 255:0:0 0:0:255 value 0 1 {}";

// Null for no sheet as well as for several, so a test that asserts the result also proves that
// exactly one sheet exists.
fakesheet* only() { return fakesheet::all().size() == 1 ? fakesheet::all().front() : nullptr; }

// The rows share one view, so each must delete its sheet again before the next. The first row
// finds a title under the data name. The other three fall back to the name itself: no such
// section, a section found ignoring case but with an empty title, and no list at all.
TEST_F(OutputView, FirstSheetMakesTabSheet0TitledFromTheList) {
    struct row {
        const char* list;  // "dvtitle.list", null: none
        const char* title;
    } rows[] = {
        {"[MS000123]\ntitle=Sales of steel makers\n", "Sales of steel makers"},
        {"[OTHER]\ntitle=Not this one\n", "MS000123"},
        {"[ms000123]\ntitle=\n", "MS000123"},
        {nullptr, "MS000123"},
    };
    for (const row& r : rows) {
        // The list of the row before is still in the temporary folder, so a row without one has to
        // delete it.
        if (r.list)
            writetitles(r.list);
        else
            std::remove((std::string(glob.tmpdir) + "/dvtitle.list").c_str());
        cvu::cv* unit = nullptr;
        // The tab a new sheet gets is first called after its tab number.
        ASSERT_EQ(view->addsheet(&unit, "Company Sheet"), 0);
        EXPECT_EQ(tabtitle(0), "Sheet0");
        EXPECT_STREQ(coutv::of(unit)->title, "Sheet0");
        EXPECT_EQ(view->deletesheet(), 0);
        EXPECT_EQ(tab().getcount(), 0);

        ASSERT_EQ(view->showdata("MS000123", "Company Sheet"), 0);
        ASSERT_EQ(tab().getcount(), 1);
        EXPECT_EQ(tabtitle(0), r.title);
        fakesheet* s = only();
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->title, r.title) << "the tab's sheets take the title";
        EXPECT_EQ(view->dlg.pageof(0), s->page) << "the tab keeps the page's whole address";
        // A data name becomes the last part of a path below the temporary folder, which is why
        // showdata must refuse names that hold path parts.
        EXPECT_EQ(s->path, std::string(glob.tmpdir) + "\\MS000123");
        EXPECT_EQ(s->updates.size(), 1u);
        EXPECT_EQ(view->deletesheet(), 0);
    }
}

TEST_F(OutputView, DataNamesMatchIgnoringCaseNewestFirst) {
    ASSERT_EQ(view->showdata("MS000123", "Company Sheet"), 0);
    fakesheet* first = only();
    ASSERT_NE(first, nullptr);
    // A title that neither the list nor the data name could give, so a later showing that wrote
    // the title afresh would be noticed.
    view->dlg.settabtitle("My steel sheet");
    ASSERT_EQ(view->showdata("MS000999", "Index Sheet"), 0);
    ASSERT_EQ(tab().getcount(), 2);
    EXPECT_EQ(first->ontop, 0);

    ASSERT_EQ(view->showdata("ms000123", "Company Sheet"), 0);
    EXPECT_EQ(fakesheet::all().size(), 2u) << "found, not made again";
    EXPECT_EQ(first->updates.size(), 2u);
    EXPECT_EQ(tabtitle(0), "My steel sheet") << "a found sheet keeps its tab title";
    // The control reports just those state bits named in dwStateMask, so the highlight bit has to
    // be asked for.
    TCITEMA item{};
    item.mask = TCIF_STATE;
    item.dwStateMask = TCIS_HIGHLIGHTED;
    ASSERT_TRUE(tab().GetItem(0, &item));
    EXPECT_TRUE(item.dwState & TCIS_HIGHLIGHTED) << "the sheet is not in front: its tab is highlighted";

    // Two sheets of the same data name: the newer one is updated.
    fakesheet* older = addsheet("Company Sheet", "/x/tmp/MS000555.f");
    // The lookup below gives a bare name, yet this sheet in folder /y is the one updated: the
    // folder does not count in the match.
    fakesheet* newer = addsheet("Company Sheet", "/y/MS000555");
    ASSERT_TRUE(older && newer);
    ASSERT_EQ(view->showdata("MS000555", "Company Sheet"), 0);
    EXPECT_EQ(newer->updates.size(), 1u);
    EXPECT_TRUE(older->updates.empty());
}

TEST_F(OutputView, LoadOptionsByKind) {
    struct row {
        const char* kind;
        const char* options;
    } rows[] = {
        {"Company Sheet", kdefaultoptions},
        {"Index Sheet", kdefaultoptions},
        {"Chart", ""},
    };
    int n = 0;
    for (const row& r : rows) {
        // Gives MS001, MS002 and MS003. A new name for each row forces a new sheet, so back() is
        // the sheet of that row and holds a single update.
        const std::string name = "MS00" + std::to_string(++n);
        ASSERT_EQ(view->showdata(name.c_str(), r.kind), 0) << r.kind;
        fakesheet* s = fakesheet::all().back();
        ASSERT_EQ(s->updates.size(), 1u);
        EXPECT_EQ(s->updates[0], r.options) << r.kind;
    }
    // The colours come from the settings' text form.
    ASSERT_EQ(winisettext("Output_sheet", "FontColor1", "1:2:3"), 0);
    ASSERT_EQ(view->showdata("MS009", "Company Sheet"), 0);
    EXPECT_EQ(fakesheet::all().back()->updates[0], "arcoldata 100 altcolor 1 1:2:3 0:0:255 value 0 1 {}");
    // Puts the default back, so that the changed colour is not left in the settings after the
    // test.
    winidefault("Output_sheet", "FontColor1");
}

TEST_F(OutputView, FailedUpdateRemovesSheetAndTab) {
    ASSERT_EQ(view->showdata("MS000001", "Company Sheet"), 0);
    // Set after the first showing, so the second sheet's update is the one that fails. Its code,
    // -7, comes back from showdata unchanged.
    fakesheet::nextupdate = -7;
    EXPECT_EQ(view->showdata("MS000002", "Company Sheet"), -7);
    EXPECT_EQ(fakesheet::all().size(), 1u);
    EXPECT_EQ(tab().getcount(), 1);
    EXPECT_EQ(fakesheet::all().front()->ontop, 1) << "the remaining sheet came to front";
}

TEST_F(OutputView, StatusFromIsCurrent) {
    struct row {
        const char* iscurrent;  // null: no key
        int pending;
        int status;
    } rows[] = {{"1", 0, TB_CURNT}, {"1", 1, TB_DIMCURNT}, {"0", 0, TB_BLANK}, {nullptr, 1, TB_BLANK}};
    // A second sheet of the same kind, there to show what a status change does to its neighbours.
    fakesheet* other = addsheet("Company Sheet", "/t/MS000777");
    ASSERT_NE(other, nullptr);
    for (const row& r : rows) {
        // An earlier row may have blanked this status, so it is set again before each showing.
        other->status = TB_CURNT;
        writetitles(std::string("[MS000123]\n") +
                    (r.iscurrent ? std::string("iscurrent=") + r.iscurrent + "\n" : ""));
        glob.pendingcmds = r.pending;
        ASSERT_EQ(view->showdata("MS000123", "Company Sheet"), 0);
        fakesheet* s = fakesheet::all().back();
        EXPECT_EQ(s->status, r.status) << (r.iscurrent ? r.iscurrent : "none") << " pending " << r.pending;
        // Data that is current, dimmed or not, blanks the other sheet of its kind. Data that is
        // not current leaves the other's status alone, and a missing key counts as "0".
        EXPECT_EQ(other->status, r.status == TB_BLANK ? TB_CURNT : TB_BLANK) << "the others of the kind";
    }
}

TEST_F(OutputView, AddSheetRefusals) {
    // "Aggregates Sheet" is registered, but its sheets fail to make.
    for (const char* kind :
         {"News Sheet", "Transcript Sheet", "Years Sheet", "company sheet", "Aggregates Sheet", ""}) {
        cvu::cv* unit = nullptr;
        EXPECT_EQ(view->addsheet(&unit, kind), -1) << kind;
        EXPECT_EQ(unit, nullptr);
        // An empty kind differs between the two calls: addsheet refuses it with -1, while showdata
        // takes it as nothing to show and returns 0.
        EXPECT_EQ(view->showdata("MS000123", kind), kind[0] ? -1 : 0) << kind;
    }
    EXPECT_EQ(tab().getcount(), 0);
    EXPECT_TRUE(fakesheet::all().empty());
    EXPECT_EQ(tab().GetWindow(GW_CHILD), nullptr) << "the page made for a sheet that failed went again";
}

TEST_F(OutputView, UnsafeDataNamesMakeNothing) {
    // One character over the limit; the last check of this test passes with 199.
    const std::string longname(200, 'M');
    for (const char* name : {".", "..", "../MS000123", "a/b", "a\\b", "MS\x01", "MS\n1", longname.c_str()}) {
        EXPECT_EQ(view->showdata(name, "Company Sheet"), -1) << name;
    }
    // An empty or null name, or a null kind, is no error: the result is 0 and no sheet is made.
    EXPECT_EQ(view->showdata("", "Company Sheet"), 0);
    EXPECT_EQ(view->showdata(nullptr, "Company Sheet"), 0);
    EXPECT_EQ(view->showdata("MS000123", nullptr), 0);
    EXPECT_TRUE(fakesheet::all().empty());
    EXPECT_EQ(tab().getcount(), 0);
    EXPECT_EQ(view->showdata(std::string(199, 'M').c_str(), "Company Sheet"), 0) << "199 characters are fine";
}

TEST_F(OutputView, LookupsByGroup) {
    EXPECT_EQ(view->sendtextverb("copy"), -1);
    cvu::cv* out = nullptr;
    EXPECT_EQ(view->gridavailable(&out), 0);
    fakesheet* grid = addsheet("Index Sheet");
    fakesheet* chart = addsheet("Chart");
    ASSERT_TRUE(grid && chart);
    EXPECT_EQ(view->getchartsheet(), chart);
    // A grid sheet exists but lies behind the chart, and the lookup answers for the sheet on top.
    EXPECT_EQ(view->getgridsheet(), nullptr);
    EXPECT_EQ(view->gridavailable(&out), 0);
    EXPECT_EQ(out, nullptr) << "left alone";
    chart->printable = 0;
    // A chart that cannot be printed is still handed out through the pointer; just the return
    // value says no.
    EXPECT_EQ(view->chartavailable(&out), 0);
    EXPECT_EQ(out, chart);
    grid->makeontop();
    EXPECT_EQ(view->gridavailable(&out), 1);
    EXPECT_EQ(out, grid);
    EXPECT_EQ(view->newsavailable(&out), 0);
    // The same -1 as with no sheet at all, so a caller cannot tell an unknown verb from a missing
    // sheet.
    EXPECT_EQ(view->sendtextverb("nosuchverb"), -1);
    EXPECT_EQ(view->sendtextverb("getname"), 0) << "reaches the on-top grid sheet";
    for (coutv* s :
         {view->getnewssheet(), view->gettextsheet(), view->gettranscriptsheet(), view->getratingssheet()})
        EXPECT_EQ(s, nullptr);
}

TEST_F(OutputView, TitleOnResizeAndReadyOnDeactivation) {
    view->GetDocument()->SetTitle("something else");
    CRect r;
    view->GetClientRect(&r);
    // The message alone carries the new width; the window keeps its size. The dialog must
    // therefore take its measure from the message.
    view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width() - 10, r.Height()));
    EXPECT_EQ(std::string(view->GetDocument()->GetTitle().GetString()), "Output View");
    CRect dr;
    view->dlg.GetWindowRect(&dr);
    EXPECT_EQ(dr.Width(), r.Width() - 10) << "the tab dialog fills the view";
    CMFCStatusBar* bar = frame->getstatusbar();
    bar->SetPaneText(0, "busy");
    view->OnActivateView(FALSE, nullptr, view);
    EXPECT_EQ(std::string(bar->GetPaneText(0).GetString()), "Ready");
}

}  // namespace
}  // namespace outtest
