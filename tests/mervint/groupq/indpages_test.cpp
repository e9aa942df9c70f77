// The three index pages of "Index Constituents" on their own, in a plain
// parent window over the application-wide index master: which rows reach
// the tree, the code lists of the marks and their recall (a recall marks,
// never unmarks), the menus each page offers, "delrows", the history
// page's own marks, and the data page's one chosen index.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "fixture.h"
#include "groupq/inddatadlg.h"
#include "groupq/indhistdlg.h"
#include "groupq/indsmpldlg.h"
#include "iconsfix.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace {

using mx::modal_kind;

// Runs the index pages without their host dialog, as children of a plain window, over an index
// master that the whole application shares. A page is created, told its masters and then filled;
// after that the tests click, open menus or recall, and read the marks back from the tree's
// images. Two of the page classes are handled through the first one's type, so the helpers serve
// them too. Pages must go before the parent window and the master they work with, which is the
// order in which the teardown proceeds.
class IndexPages : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::TempDir dir;
    CWnd parent;
    // Owns the pages through the base type. The references that open returns stay valid until this
    // vector is cleared.
    std::vector<std::unique_ptr<cindsmpldlg>> pages;

    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "indices", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1100, 650),
                                    nullptr, 0));
        master();
    }
    void TearDown() override {
        pages.clear();
        parent.DestroyWindow();
        mindproj.reset(nullptr);
    }
    // Writes the file and loads it into the shared master, so calling it again changes the data
    // for pages opened afterwards.
    void master(bool sensexempty = false) {
        mindproj.reset(dir.write("indproj.dt", iconsfix::indproj(sensexempty)).c_str());
        ASSERT_EQ(mindproj.load(), 0);
    }
    // A page made as the host makes it, its masters read and filled.
    template <class P>
    P& open() {
        // The order matters: the window must exist before it is shown, and setmasters empties the
        // tree, so fill has to come last.
        auto p = std::make_unique<P>(&parent);
        EXPECT_TRUE(p->Create(P::kidd, &parent));
        p->ShowWindow(SW_SHOW);
        p->setmasters("-indproj{|masters~indproj.dt}");
        p->fill();
        // The reference is taken before the move, which leaves p null. The page itself does not
        // move, so the reference stays good.
        P& page = *p;
        pages.push_back(std::move(p));
        return page;
    }
    static HTREEITEM item(cindsmpldlg& p, const char* text) { return p.tree.finditem(text, 0); }
    // An icon click; "^" before the name holds Ctrl.
    static void click(cindsmpldlg& p, std::string name) {
        const UINT mods = name[0] == '^' ? MK_CONTROL : 0;
        // The sign must be taken off before the lookup, as it is not part of the item's name.
        if (mods) name.erase(0, 1);
        groupqfix::clickicon(p.tree, item(p, name.c_str()), mods);
    }
    static std::string options(cindsmpldlg& p) {
        std::vector<char> buf(20000, 0);
        // Success is expected here, so a test of failing options has to call getoptions itself.
        EXPECT_EQ(p.getoptions(buf.data(), 20000), 0);
        return buf.data();
    }
    // Image 1 stands for a mark on the picker and history pages. The data page's tests compare its
    // own image constants instead.
    static std::string marked(cindsmpldlg& p) { return iconsfix::withimage(p.tree, 1); }
    // The popup menu's texts (one a line) that open shows; no command.
    template <class F>
    static std::string menu(F&& open) {
        // This text survives when no popup opens, so a missing menu shows up as a plain mismatch.
        std::string texts = "(no menu)";
        mxtest::responder restore({});
        // The handler holds a reference to a local string, so it must not stay installed once this
        // function has returned; the responder declared before it is there for that.
        mx::set_modal_responder([&texts](const mx::modal_request& r) {
            mx::modal_reply reply;
            // Anything but a popup menu gets the default reply and leaves the text untouched.
            if (r.kind != modal_kind::popup_menu) return reply;
            texts = r.text;
            reply.mode = mx::modal_reply::answer;
            return reply;
        });
        open();
        mxtest::pump();
        return texts;
    }
    // The screen point of an item's text, or below the items.
    static CPoint at(cindsmpldlg& p, const char* text) {
        CRect r;
        if (text) {
            p.tree.GetItemRect(item(p, text), &r, TRUE);
        } else {
            p.tree.GetClientRect(&r);
            // Narrows the area to the bottom 10 pixels, so the point lies about 5 above the edge.
            // That is empty ground only if the tree is taller than its items, which is why the
            // menu tests enlarge the pages.
            r.top = r.bottom - 10;
        }
        CPoint pt = r.CenterPoint();
        p.tree.ClientToScreen(&pt);
        return pt;
    }
};

TEST_F(IndexPages, OnlyTheClassificationReachesTheTree) {
    const std::string classes =
        "Broad Indices(Sensex,Nifty 50(Nifty Next 50),Old Index),Sectoral Indices(Bank Index,IT Index)";
    // The casts give the three page types one common pointer type for the loop.
    for (cindsmpldlg* p :
         {static_cast<cindsmpldlg*>(&open<cindsmpldlg>()), static_cast<cindsmpldlg*>(&open<cindhistdlg>()),
          static_cast<cindsmpldlg*>(&open<cinddatadlg>())}) {
        // Parentheses enclose an item's children, so the string checks nesting and order together.
        EXPECT_EQ(iconsfix::shape(p->tree), classes);
        p->showlist();
        EXPECT_EQ(groupqfix::column(p->list, 0),
                  (std::vector<std::string>{"Broad Indices", "Sensex", "Nifty 50", "Nifty Next 50",
                                            "Old Index", "Sectoral Indices", "Bank Index", "IT Index"}));
        p->showtree();
        // Only the top level shows.
        EXPECT_FALSE(p->tree.GetItemState(p->tree.GetRootItem(), TVIS_EXPANDED) & TVIS_EXPANDED);
    }
}

TEST_F(IndexPages, CodeListsOfTheMarksAndTheirRecall) {
    const struct {
        std::vector<const char*> clicks;
        const char* options;
        const char* marked;
    } cases[] = {
        {{}, " -indcode{} ", ""},
        {{"Sensex"}, " -indcode{0201} ", "Sensex"},
        {{"Nifty Next 50"}, " -indcode{020201} ", "Nifty Next 50"},
        {{"^Nifty 50"}, " -indcode{0202*} ", "Nifty 50,Nifty Next 50"},
        {{"^Broad Indices"}, " -indcode{02*} ", "Broad Indices,Sensex,Nifty 50,Nifty Next 50,Old Index"},
        // Descendants before a partly marked group.
        {{"Sensex", "^Nifty 50", "Broad Indices"},
         " -indcode{0201|0202*|02} ",
         "Broad Indices,Sensex,Nifty 50,Nifty Next 50"},
        {{"Bank Index", "IT Index", "Sensex"}, " -indcode{0201|0301|0302} ", "Sensex,Bank Index,IT Index"},
    };
    cindsmpldlg& p = open<cindsmpldlg>();
    // The master is three levels deep, so this opens it completely.
    p.tree.expandtolevel(3);
    for (const auto& c : cases) {
        p.clear();
        // The order of the clicks does not carry over: Bank Index, IT Index, Sensex still give
        // 0201|0301|0302, in tree order.
        for (const char* name : c.clicks) click(p, name);
        // The options are kept before the marks are cleared, because the recall below is fed with
        // this very text. In the mixed case Old Index is unmarked, so the group cannot be written
        // as 02*; its bare 02 follows 0201 and 0202*.
        const std::string opts = options(p);
        EXPECT_EQ(opts, c.options);
        EXPECT_EQ(marked(p), c.marked);
        // The case without clicks says nothing about the heading, so it is left out.
        if (!c.clicks.empty()) {
            EXPECT_EQ(iconsfix::heading(p.selected),
                      "Selected Indices (" + std::to_string(p.selected.GetItemCount()) + ")");
        }
        p.clear();
        EXPECT_EQ(marked(p), "");
        EXPECT_EQ(p.recall(("QueryOnIndexConstituents -l{o} -ol{x}  " + opts).c_str(), 1), 0);
        EXPECT_EQ(marked(p), c.marked) << c.options;
    }
}

TEST_F(IndexPages, RecallMarksAndNeverUnmarks) {
    const struct {
        const char* before;
        const char* codes;
        const char* marked;
    } cases[] = {
        {nullptr, "0202", "Nifty 50"},
        {nullptr, "020200000000", "Nifty 50"},
        {nullptr, "0202*", "Nifty 50,Nifty Next 50"},
        {nullptr, "0101|0401|9999", ""},  // outside the classification
        {"Sensex", "0201|0301", "Sensex,Bank Index"},
        {"Bank Index", "0201", "Sensex,Bank Index"},
        {"Sensex", "0201", "Sensex"},
    };
    cindsmpldlg& p = open<cindsmpldlg>();
    // Trailing zeros do not matter, so 020200000000 finds the same index as 0202. The last case
    // shows that a recall is no toggle: Sensex is marked already and stays so.
    for (const auto& c : cases) {
        p.clear();
        if (c.before) click(p, c.before);
        p.recall((std::string("-indcode{") + c.codes + "}").c_str(), 2);
        EXPECT_EQ(marked(p), c.marked) << c.codes;
        const std::string m = c.marked;
        // Names are counted as commas plus one, which would turn an empty string into 1; hence the
        // separate 0.
        EXPECT_EQ(p.selected.GetItemCount(),
                  m.empty() ? 0 : static_cast<int>(std::count(m.begin(), m.end(), ',')) + 1);
    }
}

TEST_F(IndexPages, EachPageOffersItsMenus) {
    cindsmpldlg& picker = open<cindsmpldlg>();
    cinddatadlg& data = open<cinddatadlg>();
    // Both pages get the same place and size, so one is hidden whenever the other is being tested.
    data.MoveWindow(0, 0, 1000, 600);
    picker.MoveWindow(0, 0, 1000, 600);
    // Over an item the menu also offers "Select Level", which needs an item to start from.
    const std::string overitem =
        "Select Level\n&2\n&3\n&Last\nSelect All Siblings\nSelect &All Levels\n&1\n&2\n&3\nExpand Upto "
        "Levels\n&1\n&2\n&3\n&Collapse All\n&Unselect All\n";
    const std::string offitem =
        "Select &All Levels\n&1\n&2\n&3\nSelect All Siblings\nExpand Upto Levels\n&1\n&2\n&3\n&Collapse "
        "All\n&Unselect All\n";
    // The data page has the same menu on and off an item, without the commands that select levels
    // or clear the marks.
    const std::string datamenu = "Select All Siblings\nExpand Upto Levels\n&1\n&2\n&3\n&Collapse All\n";
    data.ShowWindow(SW_HIDE);
    EXPECT_EQ(menu([&] { picker.treemenu(at(picker, "Broad Indices")); }), overitem);
    EXPECT_EQ(menu([&] { picker.treemenu(at(picker, nullptr)); }), offitem);
    picker.showlist();
    CRect row;
    picker.list.GetItemRect(0, &row, LVIR_LABEL);
    picker.list.ClientToScreen(&row);
    // The flat list has no levels or siblings, so one command remains.
    EXPECT_EQ(menu([&] { picker.listmenu(row.CenterPoint()); }), "Unselect All\n");
    picker.ShowWindow(SW_HIDE);
    data.ShowWindow(SW_SHOW);
    EXPECT_EQ(menu([&] { data.treemenu(at(data, "Broad Indices")); }), datamenu);
    EXPECT_EQ(menu([&] { data.treemenu(at(data, nullptr)); }), datamenu);
}

TEST_F(IndexPages, KeptCommandsWithoutAnEffect) {
    cindsmpldlg& p = open<cindsmpldlg>();
    p.MoveWindow(0, 0, 1000, 600);
    p.tree.expandtolevel(3);
    // "Select All Siblings", "&Last" mark nothing; "Select Level" "&2"
    // marks the children; "Select All Levels" "&1" the top level.
    const struct {
        const char* on;
        UINT command;
        const char* marked;
    } cases[] = {
        {"Sensex", 32899, ""},
        {"Broad Indices", 33051, ""},
        {"Broad Indices", 32878, "Sensex,Nifty 50,Old Index"},
        {"Broad Indices", 32881, "Nifty Next 50"},
        {"Sensex", 32887, "Broad Indices,Sectoral Indices"},
    };
    for (const auto& c : cases) {
        p.clear();
        {
            // The responder lives for one menu only, so the next case gets its own command.
            mxtest::responder resp({{modal_kind::popup_menu, "", "", mxtest::command(c.command)}});
            p.treemenu(at(p, c.on));
            mxtest::pump();
        }
        EXPECT_EQ(marked(p), c.marked) << c.command;
    }
}

TEST_F(IndexPages, DelrowsRemovesEverySelectedRow) {
    cindsmpldlg& p = open<cindsmpldlg>();
    p.tree.expandtolevel(3);
    // The rows come out as Sensex 0, Nifty 50 1 and Bank Index 2.
    for (const char* name : {"Sensex", "Nifty 50", "Bank Index"}) click(p, name);
    cvu::argcur none;
    EXPECT_EQ(p.cmd(nullptr, "candelrows", none), -1);
    p.selected.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Rows 0 and 2 leave a gap on purpose: once row 0 is gone, Bank Index moves up to row 1, and a
    // removal that kept using the old number would miss it.
    p.selected.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(p.cmd(nullptr, "candelrows", none), 0);
    EXPECT_EQ(p.cmd(nullptr, "delrows", none), 0);
    EXPECT_EQ(marked(p), "Nifty 50");
    EXPECT_EQ(iconsfix::heading(p.selected), "Selected Indices (1)");
    // An empty name and an unknown one both give -1, the same result as a command that is
    // unavailable.
    EXPECT_EQ(p.cmd(nullptr, "", none), -1);
    EXPECT_EQ(p.cmd(nullptr, "other", none), -1);
}

TEST_F(IndexPages, TooManyCodesFailTheOptions) {
    // 2,079 indices marked one by one need as many code entries.
    mindproj.reset(dir.write("indproj.dt", iconsfix::bigindproj(2079)).c_str());
    ASSERT_EQ(mindproj.load(), 0);
    cindsmpldlg& p = open<cindsmpldlg>();
    // Marks the whole level in one call; a single group mark would be written as one starred code
    // and would not fill the table.
    p.mngr->marklevel(&p.tree, &p.list, nullptr, &p.markstate, 2, 0);
    std::vector<char> buf(20000, 0);
    EXPECT_EQ(p.getoptions(buf.data(), 20000), -1);
    // The index of the last entry stops at the table's final slot.
    EXPECT_EQ(p.lastentry, cindsmpldlg::kcapacity - 1);  // the table was not overrun
    // One index fewer than the table fits.
    p.clear();
    // The same page is used again after the failure, which shows that a full table does not spoil
    // the next code list.
    p.recall("-indcode{020101}", 1);
    EXPECT_EQ(options(p), " -indcode{020101} ");
}

TEST_F(IndexPages, LaterMastersReplaceTheTree) {
    cindsmpldlg& p = open<cindsmpldlg>();
    // Leaves a mark and a selection row behind, so the checks below can tell that setmasters
    // removed both.
    click(p, "Broad Indices");
    p.setmasters("-indproj{|masters~indproj.dt}");
    EXPECT_EQ(p.tree.GetCount(), 0u);
    EXPECT_EQ(p.selected.GetItemCount(), 0);
    // The tree stays empty until fill is called; setmasters alone does not bring the items back.
    p.fill();
    EXPECT_EQ(
        iconsfix::shape(p.tree),
        "Broad Indices(Sensex,Nifty 50(Nifty Next 50),Old Index),Sectoral Indices(Bank Index,IT Index)");
}

TEST_F(IndexPages, SelectionListLeadsTheTree) {
    cindsmpldlg& p = open<cindsmpldlg>();
    p.tree.expandtolevel(3);
    for (const char* name : {"Sensex", "Bank Index", "IT Index"}) click(p, name);
    // The rectangle is read at each call, because rows move up when one is removed.
    const auto rowpoint = [&p](int row) {
        CRect r;
        p.selected.GetItemRect(row, &r, LVIR_LABEL);
        return r.CenterPoint();
    };
    // A click selects the row's index at once.
    ASSERT_TRUE(mxtest::click_at(p.selected.m_hWnd, rowpoint(1).x, rowpoint(1).y));
    mxtest::pump();
    EXPECT_EQ(p.tree.GetSelectedItem(), item(p, "Bank Index"));
    // A double click unmarks the row's index.
    ASSERT_TRUE(mxtest::double_click_at(p.selected.m_hWnd, rowpoint(0).x, rowpoint(0).y));
    mxtest::pump();
    EXPECT_EQ(marked(p), "Bank Index,IT Index");
    EXPECT_EQ(iconsfix::heading(p.selected), "Selected Indices (2)");
}

TEST_F(IndexPages, NothingMarkedIsRefused) {
    cindsmpldlg& p = open<cindsmpldlg>();
    {
        // Message 13 must name "Index" and validate must return -1, which stops the caller from
        // going on.
        mxtest::responder resp({groupqfix::box(13, "Index")});
        EXPECT_EQ(p.validate("o"), -1);
    }
    click(p, "Broad Indices");
    // One marked group is enough, even with none of its children marked.
    EXPECT_EQ(p.validate("o"), 0);
}

TEST_F(IndexPages, HistoryPageKeepsItsOwnMarksAndStaysOpen) {
    cindsmpldlg& picker = open<cindsmpldlg>();
    // Both pages read the same master, but a mark in one must not show in the other.
    cindhistdlg& history = open<cindhistdlg>();
    picker.ShowWindow(SW_HIDE);
    click(history, "Sectoral Indices");
    EXPECT_EQ(marked(history), "Sectoral Indices");
    EXPECT_EQ(marked(picker), "");
    for (cindsmpldlg* p : {static_cast<cindsmpldlg*>(&history), &picker}) {
        p->ShowWindow(SW_SHOW);
        // Enter and Escape in a dialog's edit field normally arrive as OK and Cancel, which would
        // close the page; an embedded page has to swallow both.
        for (UINT key : {static_cast<UINT>(VK_RETURN), static_cast<UINT>(VK_ESCAPE)}) {
            HWND edit = ::GetDlgItem(p->m_hWnd, cindsmpldlg::ksearchedit);
            ::SetFocus(edit);
            ASSERT_TRUE(mxtest::press_key(edit, key));
            mxtest::pump();
            EXPECT_TRUE(p->IsWindowVisible()) << key;
        }
    }
    // Neither key may change the marks either.
    EXPECT_EQ(marked(history), "Sectoral Indices");
}

// ---- the data page ------------------------------------------------------------------------------

TEST_F(IndexPages, DataPageChoosesTheFirstIndexFirst) {
    // Sensex is the first choice in both passes, so filling the page does not pass over it when
    // the master is written with the other setting. Old Index is shown as unavailable in both.
    for (bool empty : {false, true}) {
        master(empty);
        cinddatadlg& p = open<cinddatadlg>();
        EXPECT_EQ(iconsfix::withimage(p.tree, cinddatadlg::kchosen), "Sensex");
        EXPECT_EQ(iconsfix::withimage(p.tree, cinddatadlg::kunavailable), "Old Index");
        EXPECT_EQ(iconsfix::withimage(p.tree, cinddatadlg::kchoosable),
                  "Broad Indices,Nifty 50,Nifty Next 50,Sectoral Indices,Bank Index,IT Index");
        EXPECT_EQ(groupqfix::column(p.selected, 0), std::vector<std::string>{"Sensex"});
        EXPECT_EQ(options(p), " -indcode{0201}  -exprlist{}");
        // The page goes before its master is reset, and the next pass loads a new one.
        pages.clear();
        mindproj.reset(nullptr);
    }
}

TEST_F(IndexPages, DataPageTakesOneChoice) {
    cinddatadlg& p = open<cinddatadlg>();
    p.tree.expandtolevel(3);
    const auto chosen = [&p] { return iconsfix::withimage(p.tree, cinddatadlg::kchosen); };
    click(p, "Old Index");
    // An unavailable index ignores the click, and the earlier choice stays.
    EXPECT_EQ(chosen(), "Sensex");
    // Ctrl has no special effect here: the choice moves to this one index, and its code is written
    // without a star.
    click(p, "^Bank Index");
    EXPECT_EQ(chosen(), "Bank Index");
    EXPECT_EQ(options(p), " -indcode{0301}  -exprlist{}");
    click(p, "Bank Index");  // chosen again, stays chosen
    EXPECT_EQ(chosen(), "Bank Index");
    // Space in the tree chooses as a click does.
    p.tree.SelectItem(item(p, "Nifty 50"));
    p.tree.SetFocus();
    // The key goes to the tree with the focus, where Nifty 50 has just been made the current item.
    ASSERT_TRUE(mxtest::press_key(p.tree.m_hWnd, VK_SPACE));
    mxtest::pump();
    EXPECT_EQ(chosen(), "Nifty 50");
    // The flat list: a row without companies is passed over.
    p.showlist();
    groupqfix::clickicon(p.list, p.list.findbytext("Old Index"));
    EXPECT_EQ(chosen(), "Nifty 50");
    groupqfix::clickicon(p.list, p.list.findbytext("IT Index"));
    EXPECT_EQ(chosen(), "IT Index");
    EXPECT_EQ(p.list.getimage(p.list.findbytext("IT Index")), cinddatadlg::kchosen);
    // The list's images must follow the tree's, so the index chosen before goes back to the
    // choosable image.
    EXPECT_EQ(p.list.getimage(p.list.findbytext("Nifty 50")), cinddatadlg::kchoosable);
    EXPECT_EQ(groupqfix::column(p.selected, 0), std::vector<std::string>{"IT Index"});
    p.clear();
    // Unlike on the other pages, clear does not empty the selection; one index remains chosen.
    EXPECT_EQ(chosen(), "IT Index");
}

TEST_F(IndexPages, DataPageRecallChoosesTheLastMatch) {
    const struct {
        const char* codes;
        const char* chosen;
    } cases[] = {
        {"0301", "Bank Index"},    {"0201|0301|0203", "Bank Index"},  // 0203 has no companies
        {"0203", "Sensex"},        {"02*", "Nifty Next 50"},
        {"0302|0201", "IT Index"},  // tree order, not the codes' order
    };
    cinddatadlg& p = open<cinddatadlg>();
    p.tree.expandtolevel(3);
    for (const auto& c : cases) {
        // Puts a known choice in place first. The case 0203 depends on it, since that index cannot
        // be chosen and Sensex simply stays.
        click(p, "Sensex");
        // The tree is walked from the top and the last available match wins. For 02* these are the
        // Broad Indices entries down to Nifty Next 50, with Old Index passed over; for 0302|0201
        // Sensex comes first and IT Index last.
        p.recall((std::string("QueryOnIndexConstituentsData -indcode{") + c.codes + "} -exprlist{}").c_str(),
                 1);
        EXPECT_EQ(iconsfix::withimage(p.tree, cinddatadlg::kchosen), c.chosen) << c.codes;
    }
}

}  // namespace
