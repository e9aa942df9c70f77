// A list box of several rows: Shift and Ctrl extend the selection, the
// program reads and sets it, and removing the extended style at run time
// leaves a single-selection list with one selected row.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

class ExtendedList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            parent.CreateEx(0, nullptr, "list", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_EXTENDEDSEL,
                                CRect(10, 10, 200, 200), &parent, 40));
        for (const char* row : {"zero", "one", "two", "three", "four"}) list.AddString(row);
        parent.ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    // Clicks row i (mods MK_SHIFT, MK_CONTROL).
    void click_row(int i, UINT mods = 0) {
        auto* q = qobject_cast<QListWidget*>(mx::table_get(list.m_hWnd)->widget.data());
        ASSERT_NE(q, nullptr);
        // The rows live in the list's viewport: the press goes there, as a
        // real click's would.
        QWidget* port = q->viewport();
        QPoint at = q->visualItemRect(q->item(i)).center();
        Qt::KeyboardModifiers km;
        if (mods & MK_SHIFT) km |= Qt::ShiftModifier;
        if (mods & MK_CONTROL) km |= Qt::ControlModifier;
        QMouseEvent press(QEvent::MouseButtonPress, at, port->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          km);
        QApplication::sendEvent(port, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, port->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, km);
        QApplication::sendEvent(port, &release);
    }
    std::vector<int> selected() const {
        int rows[200];
        int n = list.GetSelItems(200, rows);
        return n < 0 ? std::vector<int>{} : std::vector<int>(rows, rows + n);
    }
    CWnd parent;
    CListBox list;
};

TEST_F(ExtendedList, ShiftAndCtrlExtendTheSelection) {
    struct step {
        int row;
        UINT mods;
        std::vector<int> want;
    };
    const step steps[] = {
        {1, 0, {1}},
        {3, MK_SHIFT, {1, 2, 3}},
        {0, MK_CONTROL, {0, 1, 2, 3}},
        {2, MK_CONTROL, {0, 1, 3}},
        {4, 0, {4}},
        {1, 0, {1}},
        {3, MK_CONTROL, {1, 3}},
    };
    for (const step& s : steps) {
        click_row(s.row, s.mods);
        EXPECT_EQ(selected(), s.want) << "row " << s.row;
    }
    int two[2];
    click_row(0, MK_SHIFT);
    EXPECT_EQ(list.GetSelItems(2, two), 2) << "at most max rows";
    EXPECT_EQ(two[0], 0);
    EXPECT_EQ(two[1], 1);
}

TEST_F(ExtendedList, ProgramSelectionAndStyleRemoval) {
    EXPECT_EQ(list.SetSel(-1, TRUE), 0);
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list.SetSel(-1, FALSE), 0);
    EXPECT_TRUE(selected().empty());
    click_row(1);
    click_row(3, MK_CONTROL);
    ASSERT_EQ(selected(), (std::vector<int>{1, 3}));

    EXPECT_TRUE(list.ModifyStyle(LBS_EXTENDEDSEL, 0));
    EXPECT_FALSE(list.GetStyle() & LBS_EXTENDEDSEL);
    EXPECT_EQ(list.GetSelCount(), 1);
    EXPECT_EQ(selected(), std::vector<int>{3}) << "the current row stays";
    // Ctrl no longer adds a row.
    click_row(0, MK_CONTROL);
    EXPECT_EQ(list.GetSelCount(), 1);
}

}  // namespace
