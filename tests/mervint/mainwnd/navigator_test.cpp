// The query window: the navigator's pages and the table of query kinds,
// clicks and marks, the trigger history, the navigator switch and width,
// the search, the query view's dialogs and titles, and the user files'
// arguments.
#include <algorithm>
#include <string>

#include "core/cglob.h"
#include "settings/cwini.h"
#include "core/svc/svcmainwnd.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cquerytabcombo.h"
#include "mainwnd/navbar.h"
#include "mainwnd/querykinds.h"
#include "mainwndtest.h"
#include "link/ui/cusrfiledlg.h"

namespace {

using mwtest::fakeqd;
using mwtest::MainWndTest;

// Gives each test a main frame with the query document already open. Tests drive the navigator
// through pane(), click() and row(), then read the effect from three places: the pane's marks, the
// fake dialogs and the trigger history.
class NavigatorTest : public MainWndTest {
protected:
    cchildfrm* child = nullptr;
    // The base must run first, because openquery() needs the frame it builds. A failed ASSERT here
    // is fatal in SetUp, so the test body does not run with a null child or view.
    void SetUp() override {
        MainWndTest::SetUp();
        child = openquery();
        ASSERT_NE(child, nullptr);
        ASSERT_NE(view(), nullptr);
    }
    // There is no range check: page indexes the navigator's array directly and must be 0 to 8.
    cpanedlg* pane(int page) { return child->navbar.panes[page]; }
    // A click on a row as the list reports it.
    void click(int page, int row) {
        // The record goes to onclick together with the row, as the pane wants both; a click with
        // an empty record is tested on its own below.
        char record[clistctrl::krecordsize] = "";
        pane(page)->list().getrowrecord(record, row);
        pane(page)->onclick(row, record);
    }
    int row(int page, const char* display) { return pane(page)->list().findbytext(display); }
    // Gives the first fake made for an item, or null when none was made. Tests use the null to
    // prove that a query was not opened, so the name must be the item name and not the text shown
    // in the list.
    fakeqd* fake(const char* item) {
        for (fakeqd* f : fakeqd::all())
            if (f->item == item) return f;
        return nullptr;
    }
    cquerytabcombo* history() { return frame->gethistory(); }
};

TEST_F(NavigatorTest, NinePagesFillTheTableOnce) {
    // Fatal on purpose: the loops below compare every table row, which says little once the table
    // has the wrong size.
    ASSERT_EQ(nquerykinds, 43);
    EXPECT_EQ(frame->getquerytabs()->GetCount(), 9);
    int rows = 0;
    for (int p = 0; p < 9; ++p) {
        ASSERT_NE(pane(p), nullptr) << p;
        EXPECT_NE(child->navbar.tabwnds[p], nullptr);
        rows += pane(p)->list().GetItemCount();
    }
    // The rows of the nine lists add up to the table's size, so no kind is left out of the lists
    // or shown twice without another going missing.
    EXPECT_EQ(rows, 43);
    // Each kind has to survive the round trip: group title to page number, item to display text,
    // and display text back to the same item. Two kinds sharing a display text would break the
    // last step for one of them.
    for (int i = 0; i < nquerykinds; ++i) {
        EXPECT_EQ(qkinds::pageoftitle(querykinds[i].group), querykinds[i].groupindex) << querykinds[i].item;
        EXPECT_STREQ(qkinds::itemtodisp(querykinds[i].item), querykinds[i].display);
        EXPECT_STREQ(qkinds::disptoitem(querykinds[i].display), querykinds[i].item);
    }
    // Inside this test the local type hides the fixture's row() method, so rows cannot be looked
    // up by text here.
    struct row {
        const char* display;
        const char* item;
        int group;
        const char* description;
    };
    // These rows pin the exact spelling. Display text and item name may differ entirely, or only
    // in one letter's case as in "Designation" and "designation", and the blank at the end of
    // "Companies by Subsidiaries " counts.
    const row rows_[] = {
        {"Bankers, Auditors & Registrars", "Select Company by Associates", 2,
         "Companies by Bankers, Auditors and Registrars"},
        {"Committee Name & Designation", "Committee Name & designation", 2,
         "Companies by Committee Name and Designation"},
        {"Subsidiaries", "Subsidiaries", 2, "Companies by Subsidiaries "},
        {"Mergers & Acquisitions", "Mergers & Acquisitions", 6, "Companies by Mergers and Acquisitions"},
        {"Index Numbers", "Index Numbers", 8, "Indices by Index Numbers"},
    };
    for (const row& r : rows_) {
        const int k = cqdview::findquerykind(r.item);
        ASSERT_GE(k, 0) << r.item;
        EXPECT_STREQ(querykinds[k].display, r.display);
        EXPECT_EQ(cqdview::findquerygroup(r.item), r.group);
        EXPECT_STREQ(querykinds[k].description, r.description);
    }
    // The lookup by item ignores case, so both spellings must give the same index.
    EXPECT_EQ(cqdview::findquerykind("COMMITTEE NAME & DESIGNATION"),
              cqdview::findquerykind("Committee Name & designation"));
    EXPECT_EQ(cqdview::findquerykind("Dummy"), -1);
    EXPECT_STREQ(querykinds[cqdview::findquerykind("Address")].masters,
                 "-addmast{|masters~mrdist.dt} | -adddir{|dozivuv~addr.fld}");
    // A null title is refused with -1. A title that already has a tab gives that tab's index, 8
    // for the last of the nine, and adds no tab.
    EXPECT_EQ(frame->getquerytabs()->additem(nullptr, 0, 0), -1);
    EXPECT_EQ(frame->getquerytabs()->additem("Miscellaneous", 0, 1), 8);
    EXPECT_EQ(frame->getquerytabs()->GetCount(), 9);
    // A second fill adds nothing.
    pane(3)->fillitems();
    EXPECT_EQ(nquerykinds, 43);
}

// The table starts with its 43 kinds and takes 157 of the 200 extra rows before it is full at 200;
// the other 43 are refused with -1.
TEST_F(NavigatorTest, TableRefusesPastItsCapacity) {
    queryrow extra = {"Miscellaneous", "x", nullptr, "x", ""};
    // One string per row in a fixed array keeps every display pointer given to append valid, and
    // distinct, until the test ends.
    std::string names[200];
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        names[i] = "extra " + std::to_string(i);
        extra.display = names[i].c_str();
        if (qkinds::append(extra, 7, "Miscellaneous") == -1) ++refused;
    }
    EXPECT_EQ(nquerykinds, kquerykinds);
    EXPECT_EQ(refused, 43);
    // Filling the table to the brim must not move or overwrite the rows that were there first.
    EXPECT_EQ(cqdview::findquerykind("Address"), 3);
}

TEST_F(NavigatorTest, ClicksMarkOneRowAndOpenItsDialog) {
    // Until uiready is set a click does nothing: no row becomes current and no dialog is made. The
    // same click is repeated below with the flag on to show that the flag alone made the
    // difference.
    glob.uiready = 0;
    click(1, row(1, "Address"));
    EXPECT_EQ(pane(1)->currentrow, -1);
    EXPECT_EQ(fake("Address"), nullptr);
    glob.uiready = 1;
    // Even when the program is ready, a row that comes with an empty record is ignored.
    pane(1)->onclick(0, "");
    EXPECT_EQ(pane(1)->currentrow, -1);
    click(1, row(1, "Address"));
    EXPECT_EQ(pane(1)->currentrow, row(1, "Address"));
    // Image 1 is the red mark of the current query; image 2 is the grey one of a query visited
    // before.
    EXPECT_EQ(pane(1)->list().getimage(row(1, "Address")), 1);
    ASSERT_NE(fake("Address"), nullptr);
    EXPECT_EQ(fake("Address")->args, "Address|qddu");
    EXPECT_EQ(fake("Address")->kind, cqdview::findquerykind("Address"));
    // Another page: one red mark, the previous one grey.
    click(2, row(2, "Bankers, Auditors & Registrars"));
    EXPECT_EQ(pane(1)->list().getimage(row(1, "Address")), 2);
    int red = 0;
    // Each page has its own list, so the one red mark has to be counted over all nine; a mark left
    // behind on another page would make it two.
    for (int p = 0; p < 9; ++p) red += pane(p)->list().countimage(1);
    EXPECT_EQ(red, 1);
    ASSERT_NE(fake("Select Company by Associates"), nullptr);
    // The earlier dialog is deactivated and hidden but still exists, so a return to it finds the
    // same object.
    EXPECT_EQ(fake("Address")->active, 0);
    EXPECT_FALSE(fake("Address")->wnd.IsWindowVisible());
    EXPECT_EQ(fake("Select Company by Associates")->active, 1);
    // The title is the group's name, " : " and the kind's description, not the text that was
    // clicked.
    EXPECT_STREQ(
        view()->GetDocument()->GetTitle().GetString(),
        "Ownership Structure and Governance Indicators : Companies by Bankers, Auditors and Registrars");
}

TEST_F(NavigatorTest, PanePaintsItsMarks) {
    child->MDIMaximize();
    // Two selections on one page leave both marks in one picture: the first row turns grey when
    // the second becomes current.
    pane(3)->selectitem("Annual Financial Statements", -1, 0);
    pane(3)->selectitem("Credit Ratings", -1, 0);
    child->showgroup(3);
    // The page has just been switched, so pending paint messages must run before the pixels are
    // read.
    mxtest::pump();
    const mxtest::image im = mxtest::grab(pane(3)->list().GetSafeHwnd());
    ASSERT_GT(im.width, 40);
    // Counts pixels of exactly this colour in columns x0 up to but not including x1, cut off at
    // the image's width.
    auto count = [&](COLORREF c, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = x0; x < x1 && x < im.width; ++x) n += im.at(x, y) == c;
        return n;
    };
    // The marks' column holds one red dot and one grey one; the list's
    // background is the navigator's blue-grey.
    EXPECT_GT(count(RGB(220, 0, 0), 0, 33), 10);
    EXPECT_GT(count(RGB(150, 150, 150), 0, 33), 10);
    EXPECT_GT(count(RGB(203, 207, 239), 0, im.width), im.width * im.height / 4);
}

TEST_F(NavigatorTest, ShowQueryCreatesOnceAndTitles) {
    // The call that creates the dialog answers 0. Asking for the same query again answers -1, and
    // the count below shows that no second dialog was made.
    EXPECT_EQ(view()->showquery("Address"), 0);
    EXPECT_EQ(view()->showquery("Address"), -1);
    int made = 0;
    for (fakeqd* f : fakeqd::all()) made += f->item == "Address";
    EXPECT_EQ(made, 1);
    EXPECT_EQ(view()->showquery("Year of Incorporation"), -1);  // no factory entry
    EXPECT_EQ(view()->showquery("Year of Incorporation"), -1);
    // A query whose dialog cannot be made still takes the old one off the screen: the title is
    // emptied and the Address dialog hidden.
    EXPECT_STREQ(view()->GetDocument()->GetTitle().GetString(), "");
    EXPECT_FALSE(fake("Address")->wnd.IsWindowVisible());
    // "&&" of the group reads as "&"; a loaded dialog is put on top.
    EXPECT_EQ(view()->showquery("Mergers & Acquisitions"), 0);
    EXPECT_STREQ(view()->GetDocument()->GetTitle().GetString(),
                 "CapEx and M&A : Companies by Mergers and Acquisitions");
    // The fake returns this flag from mastersloaded(), which decides whether the view sends the
    // on-top verbs.
    fake("Address")->loaded = 1;
    view()->showquery("Address");
    // Besides its size (every showing sizes the dialogs to the view), the
    // loaded dialog is put on top.
    std::vector<std::string> others;
    for (const std::string& verb : fake("Address")->verbs)
        if (verb != "setsize") others.push_back(verb);
    EXPECT_EQ(others, (std::vector<std::string>{"setontopwnd", "setontopvu"}));
    // The size comes after the on-top verbs, so it has to be the last one received.
    EXPECT_EQ(fake("Address")->verbs.back(), "setsize");
    CRect client;
    view()->GetClientRect(&client);
    EXPECT_EQ(fake("Address")->lastw, client.Width());
    EXPECT_EQ(fake("Address")->lasth, client.Height());
    // "Dummy": the title goes, the dialogs stay as they are.
    EXPECT_EQ(view()->showquery("Dummy"), -2);
    EXPECT_STREQ(view()->GetDocument()->GetTitle().GetString(), "");
    EXPECT_EQ(fake("Address")->active, 1);
    EXPECT_EQ(view()->currentkind, cqdview::findquerykind("Address"));
    // A dialog without a window turns the answer into -1.
    fake("Mergers & Acquisitions")->nowindow = true;
    // Address itself still has a window; the missing one belongs to the other dialog. One failing
    // dialog is enough to spoil the answer for all.
    EXPECT_EQ(view()->showquery("Address"), -1);
    // Clear and paste reach only the current query's dialog; size all.
    view()->clearquery();
    view()->pastequery();
    EXPECT_EQ(fake("Address")->clears, 1);
    EXPECT_EQ(fake("Address")->verbs.back(), "paste");
    // The message is sent without resizing the window, so 640 and 480 can only have come from its
    // parameter.
    view()->SendMessage(WM_SIZE, 0, MAKELPARAM(640, 480));
    EXPECT_EQ(fake("Address")->lastw, 640);
    EXPECT_EQ(fake("Address")->lasth, 480);
}

TEST_F(NavigatorTest, HistoryKeepsThirtyAndCutsAfterStepsBack) {
    // Thirty-five selections: the last thirty stay, newest last.
    const char* items[] = {"Address", "Year of Incorporation", "Identity Indicators", "Subsidiaries",
                           "Board Meetings"};
    // Seven rounds of five names. Selections 0 to 4 fall out, so entry 0 is selection 5 and entry
    // 29 is selection 34; 34 % 5 = 4 gives "Board Meetings".
    for (int i = 0; i < 35; ++i) {
        const char* item = items[i % 5];
        pane(cqdview::findquerygroup(item))->selectitem(item, -1, 0);
    }
    EXPECT_EQ(history()->GetCount(), 30);
    EXPECT_EQ(triggerpos, 29);
    EXPECT_STREQ(history()->GetItem(29), "Board Meetings");
    // The same query again adds nothing.
    pane(2)->selectitem("Board Meetings", -1, 0);
    EXPECT_EQ(history()->GetCount(), 30);
    // Two steps back, then a new query: the two later entries go.
    view()->onprevtrigger();
    view()->onprevtrigger();
    EXPECT_EQ(triggerpos, 27);
    EXPECT_EQ(history()->GetCurSel(), 27);
    // Entry 27 is selection 32, and 32 % 5 = 2 gives "Identity Indicators". Stepping back moves
    // the pane's mark too, but drops no entry yet.
    EXPECT_EQ(pane(1)->currentrow, row(1, "Identity Indicators"));
    EXPECT_EQ(history()->GetCount(), 30);
    pane(1)->selectitem("Address", -1, 0);
    // Entries 28 and 29 are cut, which leaves 28; the new query is added at index 28 and makes 29.
    EXPECT_EQ(history()->GetCount(), 29);
    EXPECT_EQ(triggerpos, 28);
    view()->onnexttrigger();
    // There is nothing after the newest entry, so a step forward stays where it is.
    EXPECT_EQ(triggerpos, 28);
}

TEST_F(NavigatorTest, HistoryEntriesWithAmpersands) {
    pane(2)->selectitem("Bankers, Auditors & Registrars", -1, 1);
    pane(1)->selectitem("Address", -1, 0);
    ASSERT_EQ(history()->GetCount(), 2);
    // The history stores each "&" doubled, and picking the entry must turn it back before the
    // query is looked up.
    EXPECT_STREQ(history()->GetItem(0), "Bankers, Auditors && Registrars");
    history()->onselect(0);
    EXPECT_EQ(triggerpos, 0);
    EXPECT_EQ(history()->GetCount(), 2);
    // Picking an entry must not record it as a new one, hence the unchanged count, and
    // recordtriggers has to read 1 afterwards.
    EXPECT_EQ(recordtriggers, 1);
    EXPECT_EQ(view()->currentkind, cqdview::findquerykind("Select Company by Associates"));
    EXPECT_EQ(pane(2)->currentrow, row(2, "Bankers, Auditors & Registrars"));
    // The command states of the two steps.
    const struct {
        int pos;
        UINT id;
        BOOL on;
    } cases[] = {{0, 32948, FALSE}, {0, 32949, TRUE}, {1, 32948, TRUE}, {1, 32949, FALSE}};
    // With two entries, 32948 steps back and is off at position 0, while 32949 steps forward and
    // is off at position 1.
    for (const auto& c : cases) {
        triggerpos = c.pos;
        CCmdUI s;
        s.m_nID = c.id;
        // FALSE keeps DoUpdate from disabling a command merely for having no handler, so a
        // disabled state comes from the view's own handler.
        s.DoUpdate(view(), FALSE);
        EXPECT_EQ(s.m_enabled, c.on) << c.pos << " " << c.id;
    }
}

TEST_F(NavigatorTest, ShowNavigatorFollowsTheSetting) {
    view()->showquery("Annual Financial Statements");
    const int page = cqdview::findquerygroup("Annual Financial Statements");
    // With -1 the setting decides, and the bar opens on the page of the current query.
    child->navbar.shownavigator(-1);
    EXPECT_EQ(child->navbar.currentpage, page);
    EXPECT_TRUE(child->navbar.IsPaneVisible());
    winisettext("On_Merovanix_Start_Up", "ShowQueryNavigator", "0");
    // Set to -1 so that a page chosen by the next call would show. With the setting at "0", that
    // call leaves both the bar and the page alone.
    child->navbar.currentpage = -1;
    child->navbar.shownavigator(-1);
    EXPECT_TRUE(child->navbar.IsPaneVisible());
    EXPECT_EQ(child->navbar.currentpage, -1);
    child->navbar.shownavigator(0);
    EXPECT_FALSE(child->navbar.IsPaneVisible());
    // When the section does not exist, even an explicit request to show the bar is not followed.
    navset::section = "No_Such_Section";
    child->navbar.shownavigator(1);
    EXPECT_FALSE(child->navbar.IsPaneVisible());
}

TEST_F(NavigatorTest, SearchWalksThePagesOnce) {
    // Case is ignored: "statements" finds what "Statements" names.
    frame->gettrigger()->SetEditText("  statements\t");
    // From page 0: the first title holding the text, then the next ones,
    // across pages, round again.
    const char* expected[] = {"Annual Financial Statements",
                              "Annual Financial Statements - Ind AS",
                              "Interim Financial Statements",
                              "Financial Statements - Combined",
                              "Aggregate Annual Financial Statements",
                              "Aggregate Interim Financial Statements",
                              "Annual Financial Statements"};
    // Six titles match. Each call goes on from the last hit, and the seventh comes round to the
    // first title again.
    for (const char* title : expected) {
        view()->onsearch();
        ASSERT_EQ(child->navbar.currentpage, 3) << title;
        EXPECT_EQ(pane(3)->list().getselected(), row(3, title)) << title;
    }
    // A title in upper case, and a pattern, ignore case too.
    for (const char* text : {"ADDRESS", "*ADD?ESS*"}) {
        frame->gettrigger()->SetEditText(text);
        view()->onsearch();
        EXPECT_EQ(pane(1)->list().getselected(), row(1, "Address")) << text;
        // Without this, the second text could pass on the selection left by the first.
        pane(1)->list().clearselection();
    }
    // Not found anywhere: nothing selected, the search ends.
    frame->gettrigger()->SetEditText("no such title");
    view()->onsearch();
    EXPECT_EQ(pane(3)->list().getselected(), -1);
    // Blanks only, or the navigator off: nothing happens.
    frame->gettrigger()->SetEditText("Address");
    // The text would match a row, so only the setting can stop this search. It is switched on
    // again below so that the blank text is tested by itself.
    winisettext("On_Merovanix_Start_Up", "ShowQueryNavigator", "0");
    view()->onsearch();
    EXPECT_EQ(pane(1)->list().getselected(), -1);
    winisettext("On_Merovanix_Start_Up", "ShowQueryNavigator", "1");
    frame->gettrigger()->SetEditText(" \t ");
    view()->onsearch();
    EXPECT_EQ(pane(1)->list().getselected(), -1);
    // The search never opens the query.
    EXPECT_EQ(fake("Annual Financial Statements"), nullptr);
}

TEST_F(NavigatorTest, NavigatorWidthRule) {
    // The percentage is held between 0 and 100: 25 of 1200 gives 300, 150 of 1000 gives the full
    // 1000, and -5 gives 0.
    const struct {
        int width, percent, min;
    } cases[] = {{1200, 25, 300}, {1000, 15, 150}, {1000, 0, 0}, {1000, 150, 1000}, {1000, -5, 0}};
    for (const auto& c : cases) EXPECT_EQ(cchildfrm::minwidth(c.width, c.percent), c.min) << c.percent;
    child->MDIMaximize();
    mxtest::pump();
    CRect outer;
    child->GetWindowRect(&outer);
    view()->applynavigator();
    mxtest::pump();
    CSize min;
    child->navbar.GetMinSize(min);
    // The setting's share of the window, wider where the longest title
    // needs it, never past two fifths of the window.
    EXPECT_GE(min.cx, outer.Width() * 15 / 100);
    // For a window 1200 pixels wide the minimum lies between 180 and 480.
    EXPECT_LE(min.cx, std::max(outer.Width() * 15 / 100, outer.Width() * 2 / 5));
    EXPECT_EQ(min.cy, 100);
    CRect bar;
    child->navbar.GetWindowRect(&bar);
    EXPECT_GE(bar.Width(), min.cx);
    // The Query Pane command hides the bar and shows it again.
    view()->onqpane();
    // Applying the navigator again must keep what the command chose, not bring the bar back from
    // the setting.
    view()->applynavigator();
    EXPECT_FALSE(child->navbar.IsPaneVisible());
    view()->onqpane();
    view()->applynavigator();
    EXPECT_TRUE(child->navbar.IsPaneVisible());
}

TEST_F(NavigatorTest, UserFileKinds) {
    const struct {
        const char* text;
        int rc;
        const char* folder;
        const char* types;
        int sendnow;
    } cases[] = {
        {"User Set", 0, "usersets", "|User Set Files (*.psu)", 0},
        {"user batch", 0, "ubatch", "|User Batch Files (*.bt)", 1},
        {"User Template", 0, "usertpt", "|User Template Files (*.tpu)", 1},
        {"USER CHART", 0, "usercht", "|User Chart Files (*.cht)", 1},
        {"User Report", -1, nullptr, nullptr, -1},
        {nullptr, -1, nullptr, nullptr, -1},
    };
    for (const auto& c : cases) {
        // Start values no valid kind gives, so an unknown text is seen to leave all three outputs
        // untouched. EXPECT_STREQ takes two null pointers as equal.
        const char* folder = nullptr;
        const char* types = nullptr;
        int sendnow = -1;
        EXPECT_EQ(cqdview::userfilekind(c.text, &folder, &types, &sendnow), c.rc);
        EXPECT_STREQ(folder, c.folder);
        EXPECT_STREQ(types, c.types);
        EXPECT_EQ(sendnow, c.sendnow);
    }
    // The commands run the dialog with the box's kind.
    auto* box = dynamic_cast<CMFCRibbonComboBox*>(frame->findelement(32952, 1));
    ASSERT_NE(box, nullptr);
    box->RemoveAllItems();
    for (const char* t : {"User Set", "User Batch", "Other"}) box->AddItem(t);
    // Static because the replacement below has to be a plain function pointer, and so its lambda
    // cannot capture a local. The clear() matters when the test is repeated in one process.
    static std::vector<std::pair<cusrfiledlg::op, int>> runs;
    runs.clear();
    auto* old = cqdview::runuserfiles;
    cqdview::runuserfiles = [](cusrfiledlg& dlg, int upload) {
        runs.emplace_back(dlg.operation(), upload);
        return 0;
    };
    box->SelectItem(0);
    view()->ondownload();
    box->SelectItem(1);
    view()->onupload();
    box->SelectItem(2);
    view()->ondownload();
    // runuserfiles is shared by the whole program, so it is put back before the first ASSERT that
    // could leave the test early.
    cqdview::runuserfiles = old;
    // "Other" is no user file kind, so the third command never reaches the dialog.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], std::make_pair(cusrfiledlg::op::download, 0));
    EXPECT_EQ(runs[1], std::make_pair(cusrfiledlg::op::upload, 1));
}

// The start-up query names a navigator text as the picker stores it, in
// any case; the pane marks its row and the history records it under the
// item name the table spells.
TEST_F(NavigatorTest, StartQueryTakesTheNavigatorsTexts) {
    // The type has no name, which keeps the fixture's row() usable in the loop.
    const struct {
        const char* title;
        int page;
        const char* display;  // null: opens nothing
    } cases[] = {
        {"Execute ZANT / User Batches", 0, "Execute Zant / User Batches"},
        {"Bankers, Auditors & Registrars", 2, "Bankers, Auditors & Registrars"},
        {"Committee Name & Designation", 2, "Committee Name & Designation"},
        {"committee name & designation", 2, "Committee Name & Designation"},
        {"Industry-wise Exposure of Banks", 3, "Industry-wise Exposure of Banks"},
        {"Main Product / Services Group", 5, "Main Product / Services Group"},
        {"Products & Raw Materials", 5, "Products & Raw Materials"},
        {"Business Segments", 5, "Business Segments"},
        {"Select Company by Associates", 2, "Bankers, Auditors & Registrars"},  // an item name
        {"No Such Query", -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const int opened = svc::mainwnd().startquery(child, c.title);
        if (!c.display) {
            EXPECT_EQ(opened, 0);
            continue;
        }
        ASSERT_EQ(opened, 1);
        EXPECT_EQ(pane(c.page)->currentrow, row(c.page, c.display));
        // Rules out that the line above merely compared two rows of -1.
        EXPECT_GE(pane(c.page)->currentrow, 0);
        std::string entry;
        // Builds the history's spelling: += returns the string, so each character is added and
        // then a second "&" if it was one. "A & B" becomes "A && B".
        for (const char* p = c.display; *p; ++p) (entry += *p) += *p == '&' ? "&" : "";
        ASSERT_GE(history()->GetCurSel(), 0);
        EXPECT_STREQ(history()->GetItem(history()->GetCurSel()), entry.c_str());
    }
    // This lookup ignores case but takes display texts only: an item name gives null, and so does
    // a null text.
    EXPECT_STREQ(qkinds::disptoitemi("EXECUTE ZANT / USER BATCHES"), "Ready Batches to Pick Stocks");
    EXPECT_EQ(qkinds::disptoitemi("Ready Batches to Pick Stocks"), nullptr);
    EXPECT_EQ(qkinds::disptoitemi(nullptr), nullptr);
}

}  // namespace
