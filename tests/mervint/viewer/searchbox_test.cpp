// The viewer's search boxes as the user meets them, with no notification
// sent by the test: a mouse click, Tab or the program's SetFocus empties a
// box that shows its placeholder; what is then typed on the keyboard is
// searched for alone ("Key" finds "Key Ratios", "tata" the company); a box
// left empty shows its placeholder again, a box left with text keeps it.
#include <string>
#include <vector>

#include "mfc/wnd/winmsg.h"
#include "qvtest.h"

namespace {

using qvtest::QvTest;

std::string boxtext(cqvdlg* q, int id) {
    CString s;
    q->GetDlgItemText(id, s);
    return s.GetString();
}

std::string boxselectedtitle(cqvdlg* q) {
    HTREEITEM s = q->tree.GetSelectedItem();
    return s ? q->tree.GetItemText(s).GetString() : "";
}

std::vector<int> boxselectedrows(cqvdlg* q) {
    std::vector<int> rows;
    for (int r = q->entities.GetNextItem(-1, LVNI_SELECTED); r >= 0;
         r = q->entities.GetNextItem(r, LVNI_SELECTED))
        rows.push_back(r);
    return rows;
}

// The box's background as drawn, right of any text.
COLORREF boxbackground(cqvdlg* q, int id) {
    mxtest::pump();
    const mxtest::image im = mxtest::grab(q->GetDlgItem(id)->m_hWnd);
    return im.width > 10 ? im.at(im.width - 6, im.height / 2) : CLR_INVALID;
}

class SearchBoxes : public QvTest {
protected:
    cqvdlg* q = nullptr;
    void SetUp() override {
        QvTest::SetUp();
        q = openviewer("ReportContainer -type{MR-ME-GG}");
        ASSERT_NE(q, nullptr);
        q->MoveWindow(0, 0, 1000, 600, TRUE);
        for (const char* e :
             {"0|TATA STEEL LTD.|123", "0|STEEL AUTHORITY OF INDIA LTD.|124", "1|STEEL SET|S01"})
            q->addentityrow(e, "select{0} checkunique{1}");
        mxtest::pump();
    }
    HWND box(int id) { return q->GetDlgItem(id)->m_hWnd; }
    // A click into the middle of the window, as the mouse gives it.
    void clickinto(HWND w) {
        CRect r;
        ::GetClientRect(w, &r);
        ASSERT_TRUE(mxtest::click_at(w, r.Width() / 2, r.Height() / 2));
        mxtest::pump();
    }
    static std::string placeholder(int id) {
        return id == cqvdlg::kcosearch ? cqvdlg::kcoplaceholder : cqvdlg::krepplaceholder;
    }
};

// Clicked, typed "Key": the report search finds "Key Ratios" and the box
// stays white; the company box likewise finds its row.
TEST_F(SearchBoxes, ClickTypeAndFind) {
    const struct {
        int id;
        const char* typed;
        UINT timer;
    } cases[] = {{cqvdlg::krepsearch, "Key", cqvdlg::kreptimer},
                 {cqvdlg::kcosearch, "tata", cqvdlg::kcotimer}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_EQ(boxtext(q, c.id), placeholder(c.id));
        clickinto(box(c.id));
        ASSERT_EQ(::GetFocus(), box(c.id));
        EXPECT_EQ(boxtext(q, c.id), "") << "the click empties the placeholder";
        ASSERT_TRUE(mxtest::keyboard_type(box(c.id), c.typed));
        EXPECT_EQ(boxtext(q, c.id), c.typed);
        ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, c.timer)) << "typing starts the search";
        EXPECT_EQ(boxbackground(q, c.id), RGB(255, 255, 255)) << "a hit, not the miss colour";
    }
    EXPECT_EQ(boxselectedtitle(q), "Key Ratios");
    EXPECT_EQ(boxselectedrows(q), std::vector<int>{0});
    shot(q->m_hWnd, "viewer_search_typed");
}

// Leaving: a box with text keeps it; a box emptied and left shows its
// placeholder again, and focus by Tab or by the program empties it again.
TEST_F(SearchBoxes, LeavingRestoresThePlaceholder) {
    for (const int id : {cqvdlg::krepsearch, cqvdlg::kcosearch}) {
        SCOPED_TRACE(id);
        clickinto(box(id));
        ASSERT_TRUE(mxtest::keyboard_type(box(id), "Ke"));
        clickinto(q->tree.m_hWnd);
        ASSERT_EQ(::GetFocus(), q->tree.m_hWnd);
        EXPECT_EQ(boxtext(q, id), "Ke") << "a text stays";
        clickinto(box(id));
        EXPECT_EQ(boxtext(q, id), "Ke") << "only a placeholder is emptied";
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(mxtest::keyboard_key(box(id), VK_BACK));
        EXPECT_EQ(boxtext(q, id), "");
        clickinto(q->tree.m_hWnd);
        EXPECT_EQ(boxtext(q, id), placeholder(id)) << "left empty";
        EXPECT_EQ(boxbackground(q, id), RGB(255, 255, 255));
        q->KillTimer(cqvdlg::kcotimer);
        q->KillTimer(cqvdlg::kreptimer);
        // The program's focus.
        ::SetFocus(box(id));
        mxtest::pump();
        EXPECT_EQ(boxtext(q, id), "") << "SetFocus";
        ::SetFocus(q->tree.m_hWnd);
        mxtest::pump();
        EXPECT_EQ(boxtext(q, id), placeholder(id)) << "SetFocus elsewhere";
    }
    // Tab from the report box reaches the next control in the tab order;
    // Shift+Tab comes back and empties the placeholder.
    ::SetFocus(box(cqvdlg::krepsearch));
    mxtest::pump();
    ASSERT_TRUE(mxtest::keyboard_key(box(cqvdlg::krepsearch), VK_TAB));
    ASSERT_NE(::GetFocus(), box(cqvdlg::krepsearch));
    EXPECT_EQ(boxtext(q, cqvdlg::krepsearch), placeholder(cqvdlg::krepsearch)) << "Tab away";
    ASSERT_TRUE(mxtest::keyboard_key(::GetFocus(), VK_TAB, MK_SHIFT));
    ASSERT_EQ(::GetFocus(), box(cqvdlg::krepsearch));
    EXPECT_EQ(boxtext(q, cqvdlg::krepsearch), "") << "Shift+Tab back";
    shot(q->m_hWnd, "viewer_search_focused");
}

}  // namespace
