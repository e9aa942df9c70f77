// The expression viewer filled as the page fills it, with an expander over
// a macro file written by the test: one level, nested user expressions
// merged and indented, a quoted text, 25 levels (20 tabs, 25 columns), the
// header and its note, and the view kept across refills.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "expr/macexp.h"
#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "tempdir.h"
#include "udexpr/cviewmacdlg.h"
#include "udexpr/umafile.h"

namespace {

// Members are destroyed in the reverse of their order here: the view goes first, then the
// expander, then the folder holding its file.
class Viewer : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::TempDir dir;
    std::unique_ptr<cmacexp> exp;
    cviewmacdlg view;

    void SetUp() override {
        ASSERT_TRUE(view.Create(cviewmacdlg::IDD, nullptr));
        // A page counts as visible only while its parents are, so the IsWindowVisible checks need
        // the viewer itself shown.
        view.ShowWindow(SW_SHOW);
    }
    void TearDown() override { view.DestroyWindow(); }

    void load(const std::string& records) {
        const std::string path = dir.file("finu.uma");
        umafile f;
        ASSERT_EQ(f.open(path.c_str(), "wb"), 0);
        ASSERT_EQ(f.write(records.c_str()), 0);
        // Closed before the expander opens the same path, so that it reads the finished file. The
        // expander is made anew, so nothing stays from an earlier load.
        f.close();
        exp = std::make_unique<cmacexp>();
        ASSERT_EQ(exp->open(path.c_str(), 1), 0);
    }
    // What the page does for a name: levels, tabs, grid, header.
    int fill(const char* name) {
        char out[cviewmacdlg::kunfold], whole[cviewmacdlg::kunfold];
        // The level -1 asks for the full expansion. depth() takes no name, so it must be read
        // straight after this call, before the expansions by level below.
        exp->expand(whole, sizeof whole, name, -1);
        const int levels = exp->depth();
        view.clearlevels();
        if (levels == 0) {
            view.addlevel(0, name);
        } else {
            // The expander counts levels from 1 and the tabs from 0: the text of level 2 goes to
            // tab 1.
            for (int d = 1; d <= levels; ++d) {
                exp->expand(out, sizeof out, name, d);
                view.addlevel(d - 1, out);
            }
        }
        view.setlock(0);
        if (levels > 0) {
            // Level j is filled into column 2j-1, which leaves a free column between two levels.
            // Two levels take columns 1 and 3 of three; alignlevels brings the grid down to one
            // column per level, hence the 2 and 25 columns the tests expect.
            view.setcols(2 * levels - 1);
            view.setlevelheads();
            view.filltokens(whole, 2 * levels - 1);
            for (int j = 1; j < levels; ++j) {
                exp->expand(out, sizeof out, name, j);
                view.filltokens(out, 2 * j - 1);
            }
            view.alignlevels(exp.get());
        } else {
            view.setcols(1);
            view.filltokens(whole, 1);
            view.alignlevels(nullptr);
        }
        // Locked again only after the grid is filled; the lock is taken off above for the filling.
        view.setlock(1);
        view.setheader("User Defined Expression", name, "desc", "Rs", whole);
        return levels;
    }
    std::string cell(int r, int c) { return view.grid.GetValueRowCol(r, c).GetString(); }
};

TEST_F(Viewer, NestedExpressionsMergeAndIndent) {
    load(
        "-Desc{a} -Name{user_a} -Value{user_b + 1} -Unit{}\n"
        "-Desc{b} -Name{user_b} -Value{(sales - (cost * 2))} -Unit{}\n");
    ASSERT_EQ(fill("user_a"), 2);
    EXPECT_EQ(view.tabs.getcount(), 2);
    ASSERT_EQ(view.grid.GetColCount(), 2u);
    // The second level has 11 tokens: nine from user_b's value, then "+" and "1". The cell
    // "user_b" in column 1 therefore covers rows 1 to 9, and the rest of level 1 stands in rows 10
    // and 11.
    ASSERT_EQ(view.grid.GetRowCount(), 11u);
    EXPECT_EQ(cell(0, 1), "Level 1");
    EXPECT_EQ(cell(1, 1), "user_b");
    CGXRange merged;
    ASSERT_TRUE(view.grid.GetCoveredCellsRowCol(1, 1, merged));
    EXPECT_EQ(merged.bottom, 9u);
    EXPECT_EQ(cell(10, 1), "+");
    EXPECT_EQ(cell(11, 1), "1");
    // Only the inner bracket pair and what it holds are indented, by two blanks; the outer pair
    // starts at the edge.
    const char* tokens[] = {"(", "sales", "-", "  (", "  cost", "  *", "  2", "  )", ")", "+", "1"};
    for (int r = 1; r <= 11; ++r) EXPECT_EQ(cell(r, 2), tokens[r - 1]) << r;
    EXPECT_EQ(view.viewmode(), 1);
    EXPECT_EQ(dlgtest::text_of(view.m_hWnd, cviewmacdlg::knote), "");
    EXPECT_EQ(dlgtest::text_of(view.m_hWnd, cviewmacdlg::kname), "user_a");
    // Editing is refused.
    EXPECT_FALSE(view.grid.OnStartEditing(1, 2));
}

TEST_F(Viewer, OneLevelQuotedTextAndConditionNote) {
    // The quoted text must stay one token with its blank, so it fills row 3 alone.
    load("-Desc{q} -Name{user_q} -Value{name == \"ab c\" and x > 1} -Unit{}\n");
    ASSERT_EQ(fill("user_q"), 1);
    EXPECT_EQ(view.tabs.getcount(), 1);
    ASSERT_EQ(view.grid.GetColCount(), 1u);
    EXPECT_EQ(cell(1, 1), "name");
    EXPECT_EQ(cell(2, 1), "==");
    EXPECT_EQ(cell(3, 1), "\"ab c\"");
    EXPECT_EQ(dlgtest::text_of(view.m_hWnd, cviewmacdlg::knote), cviewmacdlg::kcondnote);
    ASSERT_NE(view.getpage(0), nullptr);
    EXPECT_EQ(dlgtest::text_of(view.getpage(0)->m_hWnd, 1000), "name == \"ab c\" and x > 1");
}

TEST_F(Viewer, TwentyFiveLevelsAndTheViewKeptAcrossRefills) {
    std::string records;
    // Each name refers to the next, user_1 to user_2 and so on up to user_25, whose value is
    // plain: 24 references and the last value make 25 levels.
    for (int i = 1; i < 25; ++i)
        records +=
            "-Desc{} -Name{user_" + std::to_string(i) + "} -Value{user_" + std::to_string(i + 1) + " + 1}\n";
    records += "-Desc{} -Name{user_25} -Value{x}\n";
    load(records);
    // Chosen before the fill, so that the mode 2 read afterwards shows that clearing and refilling
    // does not bring back the text view.
    view.showtabular();
    ASSERT_EQ(fill("user_1"), 25);
    // fill adds 25 levels but tabs stop at 20, while the grid keeps a column for each of the 25.
    EXPECT_EQ(view.tabs.getcount(), 20);
    EXPECT_EQ(view.grid.GetColCount(), 25u);
    EXPECT_EQ(view.viewmode(), 2);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(view.getpage(i)->IsWindowVisible()) << i;
    view.showtext();
    EXPECT_EQ(view.viewmode(), 1);
    EXPECT_TRUE(view.getpage(0)->IsWindowVisible());
    EXPECT_FALSE(view.getpage(1)->IsWindowVisible());
    // Valid tabs run from 0 to 19, so 20 and -1 are out of range; these calls must leave the count
    // as it is.
    view.addlevel(20, "ignored");
    view.addlevel(-1, "ignored");
    view.addlevel(3, "");
    EXPECT_EQ(view.tabs.getcount(), 20);
}

}  // namespace
