// The annotation dialog over a chart's tools and the shade strip.
#include <memory>
#include <tuple>

#include "chart/model/tctools.h"
#include "viewer/qvannotedlg.h"
#include "viewer/radiogrid.h"
#include "viewertest.h"

namespace {

using mx::modal_kind;
using viewertest::ViewerTest;

using Dialogs = ViewerTest;

// Four tools go in, three of kind 10 and one of kind 3, and only the three annotations may be
// listed. Choosing the first and third rows and pressing IDOK must take out those two tools and
// leave the line and "second" in their old order.
TEST_F(Dialogs, AnnotationsDeleteTheChosen) {
    tchart::Tools tools;
    // The line stands between two annotations so that a list row and a tool index differ: rows 0,
    // 1 and 2 stand for tools 0, 2 and 3. A deletion that took the row for the index would remove
    // the wrong tools.
    const int a = tools.add(10), line = tools.add(3), b = tools.add(10), c = tools.add(10);
    tools.tool(a).asAnnotation().setText("first");
    tools.tool(b).asAnnotation().setText("second");
    tools.tool(c).asAnnotation().setText("third");
    (void)line;
    cqvannotedlg d(&tools, frame);
    std::vector<std::string> listed;
    CString caption, ok;
    // DoModal blocks until the dialog closes, so everything done inside it is scripted here first.
    // The lambda fills listed, caption and ok by reference, and they are compared after the dialog
    // has ended.
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                              for (int i = 0; i < d.list.GetCount(); ++i) {
                                  CString t;
                                  d.list.GetText(i, t);
                                  listed.emplace_back(t.GetString());
                              }
                              // The caption and button text are copied now because the window they
                              // are read from is gone once DoModal returns.
                              d.GetWindowText(caption);
                              d.GetDlgItemText(IDOK, ok);
                              // Button 1590 selects all three rows and 1591 clears them again, so
                              // the choice made next starts from an empty selection.
                              mxtest::click(h, 1590);
                              EXPECT_EQ(d.list.GetSelCount(), 3);
                              mxtest::click(h, 1591);
                              EXPECT_EQ(d.list.GetSelCount(), 0);
                              d.list.SetSel(0, TRUE);
                              d.list.SetSel(2, TRUE);
                              mxtest::click(h, IDOK);
                          }),
                          cqvannotedlg::IDD}});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(listed, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(std::string(caption.GetString()), "Select Annotations(s) to delete...");
    EXPECT_EQ(std::string(ok.GetString()), "Delete");
    // An assertion that stops the test, because the lines after it index tools 0 and 1. Tools 0
    // and 3 are gone, and the line moves from index 1 to 0 and "second" from 2 to 1.
    ASSERT_EQ(tools.count(), 2);
    EXPECT_EQ(tools.tool(0).kind(), 3) << "the line tool stays";
    EXPECT_EQ(tools.tool(1).text, "second");
}

// A null tools pointer is allowed: the dialog still opens, lists nothing, and OK has nothing to
// delete.
TEST_F(Dialogs, AnnotationsWithoutTools) {
    cqvannotedlg d(nullptr, frame);
    // Starts at -1 so that a script that never ran can't pass for an empty list.
    int rows = -1;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                              rows = d.list.GetCount();
                              mxtest::click(h, IDOK);
                          }),
                          cqvannotedlg::IDD}});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(rows, 0);
    // Through the service: the same dialog, OK answers 1.
    tchart::Tools tools;
    mxtest::responder r2({{modal_kind::dialog, "", "",
                           mxtest::run([&](HWND h) { mxtest::click(h, IDCANCEL); }), cqvannotedlg::IDD}});
    EXPECT_EQ(svc::viewer().annotedlg(&tools, frame), 0);
}

// A callback recording its clicks.
struct clicks : cradiogrid::ccb {
    // Row and column of each call, in the order the calls came.
    std::vector<std::pair<ROWCOL, ROWCOL>> seen;
    int onclick(ROWCOL row, ROWCOL col, UINT, int, int) override {
        seen.emplace_back(row, col);
        return 0;
    }
};

// Builds a strip with the group names in row 1 and the radios in row 2. The callback is declared
// before the grid that holds its address, so it outlives the grid.
struct Strip : ViewerTest {
    clicks cb;
    std::unique_ptr<cradiogrid> grid;
    // Can be called more than once in a test; the caller destroys the former window first, as
    // GroupWidths does. A failed Create ends only this function, not the calling test.
    void make(ROWCOL cols, int width) {
        grid = std::make_unique<cradiogrid>(frame, &cb);
        ASSERT_TRUE(grid->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 90), frame, 4711));
        grid->Initialize();
        grid->setup();
        grid->SetRowCount(3);
        grid->SetColCount(cols);
        grid->SetRowHeight(1, 2, 22);
        // Row 3 gets no height, and row 0 and column 0 are closed up below, so only the header and
        // radio rows show.
        grid->SetRowHeight(3, 3, 0);
        grid->SetColWidth(0, 0, 0);
        grid->SetRowHeight(0, 0, 0);
        grid->SetColWidth(1, cols, width);
    }
    // The grid is a child window of the frame, so it goes before the base fixture cleans up. The
    // handle is tested because a test may have destroyed the window already.
    void TearDown() override {
        if (grid && grid->m_hWnd) grid->DestroyWindow();
        grid.reset();
        ViewerTest::TearDown();
    }
    // Dark pixels in the radio's part (the left 16 pixels) of a row-2 cell.
    int darkradio(const mxtest::image& im, ROWCOL col) {
        CRect cell;
        EXPECT_TRUE(grid->GetCellRect(2, col, &cell));
        int n = 0;
        for (int y = cell.top + 1; y < cell.bottom - 1 && y < im.height; ++y)
            for (int x = cell.left + 1; x < cell.left + 16 && x < im.width; ++x) {
                const COLORREF c = im.at(x, y);
                // Dark means that the three channels add up to less than 200 of 765: a grey of 66
                // (198) counts, one of 67 (201) does not.
                n += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200;
            }
        return n;
    }
    std::string chosen() {
        // The marker shows whether getselected wrote at all: with nothing chosen it returns 0 and
        // leaves the buffer alone.
        char buf[20] = "untouched";
        EXPECT_EQ(grid->getselected(buf, sizeof buf), 0);
        return buf;
    }
};

// A group too narrow for its name is widened to about 100 pixels, shared by integer division: two
// columns of 30 become 50 each, three of 20 become 33 each. Two of 60 already have 120 and stay.
TEST_F(Strip, GroupWidths) {
    const struct {
        ROWCOL a, b;
        int width;  // of every column before
        std::vector<int> after;
    } rows[] = {
        {1, 2, 30, {50, 50}},
        {1, 1, 30, {100}},
        {1, 2, 60, {60, 60}},
        {1, 3, 20, {33, 33, 33}},
    };
    for (const auto& r : rows) {
        make(3, r.width);
        grid->setgroup(r.a, r.b, "Shades");
        for (ROWCOL c = r.a; c <= r.b; ++c)
            EXPECT_EQ(grid->GetColWidth(c), r.after[c - r.a]) << r.a << "-" << r.b;
        EXPECT_EQ(std::string(grid->GetValueRowCol(1, r.a).GetString()), "Shades");
        grid->DestroyWindow();
    }
    // Out of range or unnamed: nothing.
    make(2, 30);
    for (auto [a, b, n] : {std::tuple<ROWCOL, ROWCOL, const char*>{0, 1, "x"}, {1, 3, "x"}, {1, 2, ""}}) {
        grid->setgroup(a, b, n);
        EXPECT_EQ(grid->GetColWidth(1), 30);
    }
}

TEST_F(Strip, ChoosingAndReading) {
    make(3, 60);
    const char* codes[] = {"STD", "CON", "ALT"};
    for (ROWCOL c = 1; c <= 3; ++c) {
        grid->setoption(c, codes[c - 1]);
        grid->setcode(c, codes[c - 1]);
    }
    grid->setgroup(1, 3, "Shade");
    EXPECT_EQ(chosen(), "untouched") << "nothing chosen yet";
    // The code is matched without regard to case, and reading it back gives the stored spelling.
    grid->selectcode("con");
    EXPECT_EQ(chosen(), "CON");
    grid->selectcode("nothing");
    EXPECT_EQ(chosen(), "STD") << "an unknown code chooses column 1";
    int zeros = 0;
    // One cell of three may hold "0"; the earlier choice of column 2 must not linger beside the
    // new one.
    for (ROWCOL c = 1; c <= 3; ++c) zeros += grid->GetValueRowCol(2, c) == "0";
    EXPECT_EQ(zeros, 1);
    // On screen: the chosen radio carries its dot, the header its name
    // over the group.
    mxtest::pump();
    const mxtest::image im = mxtest::grab(grid->m_hWnd);
    // Any dark outline is common to all three radios, so the comparison is between cells, and the
    // margin of 3 pixels leaves room for small drawing differences.
    EXPECT_GT(darkradio(im, 1), darkradio(im, 2) + 3);
    EXPECT_GT(darkradio(im, 1), darkradio(im, 3) + 3);
    CRect head, last;
    ASSERT_TRUE(grid->GetCellRect(1, 1, &head));
    ASSERT_TRUE(grid->GetCellRect(1, 3, &last));
    // The name is drawn across the whole group, so the strip searched runs from column 1 to the
    // right edge of column 3.
    head.right = last.right;
    int ink = 0;
    for (int x = head.left + 2; x < head.right - 2; ++x) {
        const COLORREF c = im.at(x, head.CenterPoint().y);
        ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
    }
    EXPECT_GT(ink, 0) << "the group's name";
    // The size counts the terminating null: with 3 bytes, "ALT" is cut to "AL".
    char small[3] = "zz";
    grid->select(3);
    grid->getselected(small, sizeof small);
    EXPECT_STREQ(small, "AL");
    EXPECT_EQ(grid->getselected(nullptr, 5), -1);
    // Without columns there is nothing to read, and the answer is -1 instead of the 0 given when
    // no radio is chosen.
    grid->SetColCount(0);
    char buf[8];
    EXPECT_EQ(grid->getselected(buf, sizeof buf), -1);
}

TEST_F(Strip, ClicksOnRadiosOnly) {
    make(3, 60);
    for (ROWCOL c = 1; c <= 3; ++c) {
        grid->setoption(c, "opt");
        grid->setcode(c, ("C" + std::to_string(c)).c_str());
    }
    grid->setgroup(1, 3, "Group");
    // Column 1 is chosen beforehand so that the header click can be seen to leave the choice as it
    // was.
    grid->select(1);
    mxtest::pump();
    CRect cell;
    ASSERT_TRUE(grid->GetCellRect(1, 1, &cell));
    ASSERT_TRUE(mxtest::click_at(grid->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y));
    mxtest::pump();
    EXPECT_TRUE(cb.seen.empty()) << "a header click calls nothing";
    EXPECT_EQ(chosen(), "C1");
    ASSERT_TRUE(grid->GetCellRect(2, 2, &cell));
    ASSERT_TRUE(mxtest::click_at(grid->m_hWnd, cell.CenterPoint().x, cell.CenterPoint().y));
    mxtest::pump();
    ASSERT_EQ(cb.seen.size(), 1u);
    EXPECT_EQ(cb.seen[0], (std::pair<ROWCOL, ROWCOL>{2, 2}));
    EXPECT_EQ(chosen(), "C2");
    EXPECT_EQ(std::string(grid->lastclicked().GetString()), "C2");
    EXPECT_EQ(cb.owner, frame);
}

}  // namespace
