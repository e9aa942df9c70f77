// The planner list in its pane: rows taken and refused, plan-mode rows,
// moving and deleting by keys and buttons, and the enabling answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "clipboard.h"
#include "dlgtest.h"
#include "core/cglob.h"
#include "planner/btpldlg.h"

namespace {

using mx::modal_kind;

// Fixture for the list tests: a top window that is created but not shown, with the planner pane as
// its child. Tests feed rows through addcmd or addcmds, choose them with select, act by key,
// button or direct call, and read the outcome back through rows, enabled and canexec.
class PlannerList : public ::testing::Test {
protected:
    dlgtest::sets res;
    CWnd top;
    cbtpldlg dlg;
    void SetUp() override {
        ASSERT_TRUE(
            top.CreateEx(0, nullptr, "planner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1400, 600), nullptr, 0));
        ASSERT_TRUE(dlg.Create(cbtpldlg::IDD, &top));
        dlg.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // The pane goes before its parent, while both C++ objects are still alive.
        dlg.DestroyWindow();
        top.DestroyWindow();
    }
    // Reads column 0 from top to bottom. The buffer is shared by all rows, which works because
    // emplace_back copies the text into a string before the next read.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        char t[2000];
        for (int i = 0; i < dlg.list.GetItemCount(); ++i) out.emplace_back(dlg.list.getitemtext(t, i, 0));
        return out;
    }
    // Clears the selection on all rows first, so that afterwards exactly the given indexes are
    // selected and an empty list means no selection. The pump lets pending messages run before a
    // test looks at the buttons.
    void select(std::initializer_list<int> which) {
        for (int i = 0; i < dlg.list.GetItemCount(); ++i) dlg.list.SetItemState(i, 0, LVIS_SELECTED);
        for (int i : which) dlg.list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        mxtest::pump();
    }
    HWND listw() const { return dlg.list.GetSafeHwnd(); }
    bool enabled(int id) const { return dlgtest::enabled(dlg.GetSafeHwnd(), id); }
};

TEST_F(PlannerList, ColumnAndAcceptedCommands) {
    LVCOLUMN col{};
    col.mask = LVCF_TEXT | LVCF_FMT;
    char title[100] = "";
    col.pszText = title;
    col.cchTextMax = sizeof title;
    dlg.list.GetColumn(0, &col);
    EXPECT_STREQ(title, cbtpldlg::ktitle);
    EXPECT_EQ(col.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    // Four of the eight texts become rows. The first is cut at its line break, and the second is
    // refused because it equals the last row. The fourth has the same text but is taken, since
    // "SortCols b" now stands between: only a repeat of the last row counts as a duplicate. The
    // comment is stripped but the blank after it stays, hence " SortRows c".
    const char* offered[] = {
        "SortRows a\n\rrest", "SortRows a",   "SortCols b", "SortRows a",
        "/* c */ SortRows c", "UserAbortAll", "Unknown x",  "batchdescription= SortRows"};
    for (const char* t : offered) dlg.addcmd(t);
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortRows a", "SortCols b", "SortRows a", " SortRows c"}));
    dlg.addcmd("deleteoutq");
    // The special mark stays set until clearspecial takes it away.
    EXPECT_EQ(dlg.getspecial(), 1);
    dlg.clearspecial();
    EXPECT_EQ(dlg.getspecial(), 0);
    CRect rc;
    dlg.list.GetClientRect(&rc);
    EXPECT_EQ(dlg.list.GetColumnWidth(0), rc.Width());
}

TEST_F(PlannerList, PlanModeRows) {
    // The result is the number of rows added. Once the first line has a known verb, later lines
    // are taken as they are, so "not a verb" becomes a row, while blank lines are dropped.
    EXPECT_EQ(dlg.addcmds("SortRows a\r\nnot a verb\n\n"), 2);
    // A special or unknown verb on the first line refuses the whole text: the good "SortRows b"
    // behind it is not added either.
    EXPECT_EQ(dlg.addcmds("UserAbortAll\nSortRows b"), 0);
    EXPECT_EQ(dlg.addcmds("Unknown\nSortRows b"), 0);
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortRows a", "not a verb"}));
}

TEST_F(PlannerList, MovesByKeysAndButtonsWithEnabling) {
    for (const char* t : {"SortRows 1", "SortRows 2", "SortRows 3"}) dlg.addcmd(t);
    EXPECT_FALSE(enabled(cbtpldlg::kup));
    EXPECT_FALSE(enabled(cbtpldlg::kdown));
    select({1});
    EXPECT_TRUE(enabled(cbtpldlg::kup));
    EXPECT_TRUE(enabled(cbtpldlg::kdown));
    mxtest::press_key(listw(), VK_UP, MK_CONTROL);
    mxtest::pump();
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortRows 2", "SortRows 1", "SortRows 3"}));
    // The selection travels with the moved row, from index 1 to 0. The click on the down button
    // relies on that: it moves the same row back to index 1.
    EXPECT_EQ(dlg.list.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_FALSE(enabled(cbtpldlg::kup));
    mxtest::click(dlg.GetSafeHwnd(), cbtpldlg::kdown);
    mxtest::pump();
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortRows 1", "SortRows 2", "SortRows 3"}));
    // The last row cannot go down. The button is disabled, but the key still reaches the list, so
    // the move itself must refuse and say so.
    select({2});
    EXPECT_FALSE(enabled(cbtpldlg::kdown));
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Invalid Move Down operation!", mxtest::answer(IDOK)}});
        mxtest::press_key(listw(), VK_DOWN, MK_CONTROL);
        mxtest::pump();
    }
    // This selection holds the top row and also has more than one row, so the case does not tell
    // which of the two refuses the move. With the button disabled, moveup is called directly.
    select({0, 1});
    EXPECT_FALSE(enabled(cbtpldlg::kup));
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Invalid Move up operation!", mxtest::answer(IDOK)}});
        dlg.moveup();
    }
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortRows 1", "SortRows 2", "SortRows 3"}));
}

TEST_F(PlannerList, DeleteKeyTakesEverySelectedRowAndClear) {
    for (const char* t : {"SortRows 1", "SortRows 2", "SortRows 3", "SortRows 4"}) dlg.addcmd(t);
    // canexec answers 0 for a verb that may run now and -1 for one that may not.
    EXPECT_EQ(dlg.canexec("candelrows"), -1);
    // Two neighbouring rows: removing row 1 shifts the old row 2 up to index 1, so a delete that
    // walks up through stale indexes would leave "SortRows 3" or take "SortRows 4".
    select({1, 2});
    EXPECT_EQ(dlg.canexec("candelrows"), 0);
    mxtest::press_key(listw(), VK_DELETE);
    mxtest::pump();
    EXPECT_EQ(rows(), (std::vector<std::string>{"SortRows 1", "SortRows 4"}));
    select({});
    {
        mxtest::responder r({{modal_kind::message_box, "", "No selection!", mxtest::answer(IDOK)}});
        mxtest::press_key(listw(), VK_DELETE);
        mxtest::pump();
    }
    EXPECT_EQ(dlg.canexec("cansave"), 0);
    dlg.clearcmds();
    EXPECT_EQ(dlg.rowcount(), 0);
    EXPECT_FALSE(enabled(cbtpldlg::kup));
    EXPECT_FALSE(enabled(cbtpldlg::kdown));
}

TEST_F(PlannerList, EnablingAnswers) {
    // The expected canexec answer in three states: no rows, one unselected row, that row selected.
    // An empty or unknown verb gets 0, so it counts as enabled. The last two verbs depend on the
    // tab pages and stay at -1, as the list's rows do not matter to them.
    struct Case {
        const char* verb;
        int empty, filled, selected;
    } cases[] = {
        {"cansave", -1, 0, 0},       {"candelrows", -1, -1, 0},
        {"candelallrows", -1, 0, 0}, {"cancopy", -1, -1, 0},
        {"canrunbt", -1, -1, 0},     {"canpaste", 0, 0, 0},
        {"canrunbtfile", 0, 0, 0},   {"", 0, 0, 0},
        {"nosuchverb", 0, 0, 0},     {"cancopyfromgrid", -1, -1, -1},
        {"canfind", -1, -1, -1},
    };
    // The three loops build on one another: the row added after the first is the one selected
    // before the third, so their order is fixed.
    for (const auto& c : cases) EXPECT_EQ(dlg.canexec(c.verb), c.empty) << c.verb;
    dlg.addcmd("SortRows 1");
    for (const auto& c : cases) EXPECT_EQ(dlg.canexec(c.verb), c.filled) << c.verb;
    select({0});
    for (const auto& c : cases) EXPECT_EQ(dlg.canexec(c.verb), c.selected) << c.verb;
}

TEST_F(PlannerList, EnterAndEscapeDoNothing) {
    dlg.addcmd("SortRows 1");
    // A dialog by default ends on Enter or Escape. The planner is a pane inside another window, so
    // both keys must leave its window and its rows alone.
    mxtest::press_key(dlg.GetSafeHwnd(), VK_RETURN);
    mxtest::press_key(dlg.GetSafeHwnd(), VK_ESCAPE);
    mxtest::pump();
    EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd()));
    EXPECT_EQ(dlg.rowcount(), 1);
}

}  // namespace

namespace {

// The global send routine in plan mode hands a triggered command to the
// planner it keeps: every line a row, nothing sent anywhere else.
TEST_F(PlannerList, SendInPlanModeAddsTheLines) {
    // glob outlives the test, so its planner fields are kept here and put back before the rows are
    // compared. The checks in between are non-fatal, so a failing one cannot skip the restore.
    cbtpldlg* kept = glob.planner;
    const int found = glob.plannerfound;
    glob.planner = &dlg;
    glob.plannerfound = 1;
    EXPECT_EQ(glob.sendcmd("QueryOnAllDirectors -a{1}\r\nSortRows x\n", 1), 0);
    // The result is 0 here as well, although the special command leaves no row. The return value
    // therefore does not tell whether anything was added, and the final look at the rows has to.
    EXPECT_EQ(glob.sendcmd("UserAbortAll", 1), 0);
    glob.planner = kept;
    glob.plannerfound = found;
    EXPECT_EQ(rows(), (std::vector<std::string>{"QueryOnAllDirectors -a{1}", "SortRows x"}));
}

}  // namespace

namespace {

TEST_F(PlannerList, CtrlCCopiesTheSelectedRows) {
    for (const char* t : {"SortRows 1", "SortRows 2", "SortRows 3"}) dlg.addcmd(t);
    // Known old contents, so that a copy that did nothing would show up as "old" in the
    // comparison.
    mxtest::clipboard_put(CF_TEXT, "old");
    select({0, 2});
    mxtest::press_key(listw(), 'C', MK_CONTROL);
    mxtest::pump();
    std::string got;
    ASSERT_TRUE(mxtest::clipboard_get(CF_TEXT, &got));
    // Rows are joined in list order with a newline after each, the last included. The unselected
    // middle row is left out.
    EXPECT_EQ(got, "SortRows 1\nSortRows 3\n");
    select({});
    {
        mxtest::responder r({{modal_kind::message_box, "", "No selection!", mxtest::answer(IDOK)}});
        mxtest::press_key(listw(), 'C', MK_CONTROL);
        mxtest::pump();
    }
}

TEST_F(PlannerList, RunWithoutSelectionSaysSoAndKeepsPlanMode) {
    dlg.addcmd("SortRows 1");
    glob.planmode = 1;
    glob.planoff = 0;
    glob.outqdirty = 0;
    {
        mxtest::responder r({{modal_kind::message_box, "", "Please select a command in planner to run",
                              mxtest::answer(IDOK)}});
        // With nothing selected the call still returns 0. What matters is that it leaves plan mode
        // on and does not mark the queue as changed.
        EXPECT_EQ(dlg.runcmds(), 0);
    }
    EXPECT_EQ(glob.planmode, 1);
    EXPECT_EQ(glob.planoff, 0);
    EXPECT_EQ(glob.outqdirty, 0);
    glob.planmode = 0;
    glob.planoff = 0;
}

}  // namespace

namespace {

TEST_F(PlannerList, ContextMenuItemsAndGreying) {
    dlg.addcmd("SortRows 1");
    // (a row selected, "View  Dialog" can be picked)
    for (bool sel : {false, true}) {
        select(sel ? std::initializer_list<int>{0} : std::initializer_list<int>{});
        // Starts as the opposite of the expected result, so that a menu that never opened fails
        // the check. Without a selection it starts true and the greyed item must turn it false;
        // with one it starts false and the pick must turn it true.
        bool picked = !sel;
        // The picked command runs: "View  Dialog" looks the verb up (none
        // known here), "Insert Command" opens the command editor.
        const mxtest::expect follow =
            sel ? mxtest::expect{modal_kind::message_box, "Dialog Finder Status",
                                 "No Dialog found for this Query!", mxtest::answer(IDOK)}
                : mxtest::expect{modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), 5034};
        mxtest::responder r(
            {{modal_kind::popup_menu, "", "View  Dialog\nInsert Command\nMeaning", mxtest::run([&](HWND) {
                  picked = mxtest::pick_menu(cbtpldlg::kcmdview);
                  // "Insert Command" is always there: it closes the menu.
                  if (!picked) {
                      EXPECT_TRUE(mxtest::pick_menu(cbtpldlg::kcmdinsert));
                  }
              })},
             follow});
        ::SendMessageA(dlg.GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(listw()),
                       MAKELPARAM(20, 20));
        mxtest::pump();
        EXPECT_EQ(picked, sel);
    }
}

}  // namespace
