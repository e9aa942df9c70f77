// The viewer's direct reactions in real report windows, driven as the user
// drives them: typing into the company and report search boxes (their
// timers, hits, misses and colours), the placeholders on focus changes,
// "&Next", a click on a list row, and dragging the divider between the
// left panes and the report grid.
#include <chrono>
#include <string>

#include "core/cglob.h"
#include "mfc/wnd/winmsg.h"
#include "qvtest.h"

namespace {

using qvtest::QvTest;
using Events = QvTest;
using clock_type = std::chrono::steady_clock;

CRect rectof(cqvdlg* q, CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    q->ScreenToClient(&r);
    return r;
}

std::string text(cqvdlg* q, int id) {
    CString s;
    q->GetDlgItemText(id, s);
    return s.GetString();
}

// The box's background as drawn, right of any text.
COLORREF background(cqvdlg* q, int id) {
    mxtest::pump();
    const mxtest::image im = mxtest::grab(q->GetDlgItem(id)->m_hWnd);
    return im.width > 10 ? im.at(im.width - 6, im.height / 2) : CLR_INVALID;
}

// Pixels of the box drawn in the placeholder's grey, and in a dark colour
// (right of the caret's place).
struct inks {
    int grey = 0, dark = 0;
};
inks inkof(cqvdlg* q, int id) {
    mxtest::pump();
    const mxtest::image im = mxtest::grab(q->GetDlgItem(id)->m_hWnd);
    inks n;
    for (int y = 0; y < im.height; ++y)
        for (int x = 6; x < im.width; ++x) {
            const COLORREF c = im.at(x, y);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            if (r == g && g == b && r >= 110 && r <= 146) ++n.grey;
            if (r < 60 && g < 60 && b < 60) ++n.dark;
        }
    return n;
}

std::vector<int> selectedrows(cqvdlg* q) {
    std::vector<int> rows;
    for (int r = q->entities.GetNextItem(-1, LVNI_SELECTED); r >= 0;
         r = q->entities.GetNextItem(r, LVNI_SELECTED))
        rows.push_back(r);
    return rows;
}

std::string selectedtitle(cqvdlg* q) {
    HTREEITEM s = q->tree.GetSelectedItem();
    return s ? q->tree.GetItemText(s).GetString() : "";
}

// The keyboard focus moved to w: the box that gains it or loses it tells
// its dialog itself (EN_SETFOCUS, EN_KILLFOCUS), as on a click or Tab.
void focusto(CWnd* w) {
    w->SetFocus();
    mxtest::pump();
}

// The box focused (its placeholder goes) and its text replaced by typing.
void typeinto(cqvdlg* q, int id, const char* what) {
    CWnd* box = q->GetDlgItem(id);
    focusto(box);
    box->SetWindowText("");
    if (*what) {
        ASSERT_TRUE(mxtest::type_text(box->m_hWnd, what)) << what;
    }
}

class ListEvents : public Events {
protected:
    cqvdlg* q = nullptr;
    void SetUp() override {
        Events::SetUp();
        q = openviewer("ReportContainer -type{MR-ME-GG}");
        ASSERT_NE(q, nullptr);
        for (const char* e :
             {"0|TATA STEEL LTD.|123", "0|STEEL AUTHORITY OF INDIA LTD.|124", "1|STEEL SET|S01"})
            q->addentityrow(e, "select{0} checkunique{1}");
    }
};

// The company search: a prefix of a row's name, from the top, ignoring
// case; every other row deselected; a miss turns the box light red and the
// next hit white again.
TEST_F(ListEvents, CompanySearchHitsAndMisses) {
    const struct {
        const char* typed;
        std::vector<int> selected;
        COLORREF box;
    } steps[] = {
        {"steel", {1}, RGB(255, 255, 255)},   {"TATA", {0}, RGB(255, 255, 255)},
        {"Steel S", {2}, RGB(255, 255, 255)}, {"zinc", {}, RGB(255, 128, 128)},
        {"ste", {1}, RGB(255, 255, 255)},     {"steel set x", {}, RGB(255, 128, 128)},
        {"T", {0}, RGB(255, 255, 255)},
    };
    q->entities.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    for (const auto& s : steps) {
        typeinto(q, cqvdlg::kcosearch, s.typed);
        ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::kcotimer))
            << s.typed << ": typing starts the search timer";
        EXPECT_EQ(selectedrows(q), s.selected) << s.typed;
        EXPECT_EQ(background(q, cqvdlg::kcosearch), s.box) << s.typed;
    }
}

// Three keystrokes, each within the delay of the one before, give one
// search, for the final text, 500 ms after the last keystroke.
TEST_F(ListEvents, CompanySearchWaitsForTheLastKeystroke) {
    typeinto(q, cqvdlg::kcosearch, "");
    CWnd* box = q->GetDlgItem(cqvdlg::kcosearch);
    ASSERT_TRUE(mxtest::type_text(box->m_hWnd, "t"));
    mxtest::run_until([] { return false; }, 150);
    ASSERT_TRUE(mxtest::type_text(box->m_hWnd, "a"));
    mxtest::run_until([] { return false; }, 150);
    ASSERT_TRUE(mxtest::type_text(box->m_hWnd, "t"));
    const auto last = clock_type::now();
    ASSERT_EQ(text(q, cqvdlg::kcosearch), "tat");
    EXPECT_TRUE(selectedrows(q).empty());
    ASSERT_TRUE(mxtest::run_until([&] { return selectedrows(q) == std::vector<int>{0}; }, 5000));
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - last).count();
    EXPECT_GE(waited, 480)
        << "a timer never fires early: the first keystroke's would have come 200 ms after the last";
    EXPECT_FALSE(mxtest::fire_timer(q->m_hWnd, cqvdlg::kcotimer)) << "one search only";
}

// The placeholders: focus empties a box that shows one, the text is then
// drawn in the automatic colour; leaving an empty box brings the
// placeholder back in grey on white, and that starts no search.
TEST_F(ListEvents, PlaceholdersComeAndGo) {
    for (const int id : {cqvdlg::kcosearch, cqvdlg::krepsearch}) {
        const std::string placeholder =
            id == cqvdlg::kcosearch ? cqvdlg::kcoplaceholder : cqvdlg::krepplaceholder;
        ASSERT_EQ(text(q, id), placeholder);
        const inks before = inkof(q, id);
        EXPECT_GT(before.grey, 10) << id << ": the placeholder in grey";
        EXPECT_EQ(before.dark, 0) << id;
        focusto(q->GetDlgItem(id));
        ASSERT_EQ(::GetFocus(), q->GetDlgItem(id)->m_hWnd) << id;
        EXPECT_EQ(text(q, id), "") << id;
        ASSERT_TRUE(mxtest::type_text(q->GetDlgItem(id)->m_hWnd, "Tata"));
        const inks typed = inkof(q, id);
        EXPECT_GT(typed.dark, 10) << id << ": typed text in the automatic colour";
        // A text that stays is kept when the focus leaves.
        focusto(&q->tree);
        ASSERT_EQ(::GetFocus(), q->tree.m_hWnd) << id;
        EXPECT_EQ(text(q, id), "Tata") << id;
        // Emptied and left: the placeholder again, grey on white.
        focusto(q->GetDlgItem(id));
        EXPECT_EQ(text(q, id), "Tata") << id << ": only a placeholder is emptied";
        q->GetDlgItem(id)->SetWindowText("");
        q->KillTimer(cqvdlg::kcotimer);
        q->KillTimer(cqvdlg::kreptimer);
        static_cast<CRichEditCtrl*>(q->GetDlgItem(id))->SetBackgroundColor(FALSE, RGB(255, 128, 128));
        focusto(&q->tree);
        EXPECT_EQ(text(q, id), placeholder) << id;
        EXPECT_EQ(background(q, id), RGB(255, 255, 255)) << id;
        const inks after = inkof(q, id);
        EXPECT_GT(after.grey, 10) << id;
        EXPECT_EQ(after.dark, 0) << id;
        EXPECT_FALSE(mxtest::fire_timer(q->m_hWnd, cqvdlg::kcotimer))
            << id << ": the placeholder searches nothing";
        EXPECT_FALSE(mxtest::fire_timer(q->m_hWnd, cqvdlg::kreptimer)) << id;
    }
}

// A click on a row arms the run; 100 ms later the row becomes the entity
// and the document's selection, and the list takes the focus.
TEST_F(ListEvents, RowClickSetsTheEntity) {
    q->entities.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    CRect r;
    ASSERT_TRUE(q->entities.GetItemRect(1, &r, LVIR_LABEL));
    q->changed = 0;
    ASSERT_TRUE(mxtest::click_at(q->entities.m_hWnd, r.left + 4, r.CenterPoint().y));
    EXPECT_EQ(q->changed, 1);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::klisttimer));
    char title[200] = "";
    doc()->gettitle(title, sizeof title);
    EXPECT_STREQ(title, "0|124");
    char entity[200] = "";
    EXPECT_EQ(q->delegate->getentity(q->view, entity, sizeof entity), 0);
    EXPECT_STREQ(entity, "0|STEEL AUTHORITY OF INDIA LTD.|124");
    q->GetDlgItem(cqvdlg::kcosearch)->SetFocus();
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::kfocustimer));
    EXPECT_EQ(CWnd::GetFocus(), &q->entities);
    // A click beside the rows starts nothing.
    q->changed = 0;
    mxtest::click_at(q->entities.m_hWnd, 4, rectof(q, q->entities).Height() - 4);
    EXPECT_EQ(q->changed, 0);
    EXPECT_FALSE(mxtest::fire_timer(q->m_hWnd, cqvdlg::klisttimer));
}

// The report search: an empty box disables "&Next"; a text enables it and
// selects the next report holding it (a selection that holds it stays);
// "&Next" goes on to the following one.
TEST_F(Events, ReportSearchAndNext) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-GG}");
    ASSERT_NE(q, nullptr);
    CWnd* next = q->GetDlgItem(cqvdlg::knext);
    const struct {
        const char* typed;
        const char* selected;
        bool next;
    } steps[] = {
        {"report", "User reports", true}, {"", "User reports", false},
        {"e", "User reports", true},  // the selection holds it: it stays
        {"RATIO", "Key Ratios", true},    {"sheet", "Balance Sheet", true},
    };
    for (const auto& s : steps) {
        typeinto(q, cqvdlg::krepsearch, s.typed);
        if (*s.typed) {
            ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::kreptimer)) << s.typed;
        } else {
            q->reportsearch();
        }
        EXPECT_EQ(selectedtitle(q), s.selected) << s.typed;
        EXPECT_EQ(next->IsWindowEnabled() != FALSE, s.next) << s.typed;
    }
    // "&Next" for "e": from Balance Sheet on, depth first, round to the top.
    typeinto(q, cqvdlg::krepsearch, "e");
    q->KillTimer(cqvdlg::kreptimer);
    const char* order[] = {"Key Ratios", "Favourites", "User reports", "Balance Sheet"};
    for (const char* want : order) {
        ASSERT_TRUE(mxtest::click(q->m_hWnd, cqvdlg::knext));
        EXPECT_EQ(selectedtitle(q), want);
    }
}

// The report search waits 2000 ms after the last keystroke.
TEST_F(Events, ReportSearchWaitsTwoSeconds) {
    cqvdlg* q = openviewer("ReportContainer -type{MR}");
    ASSERT_NE(q, nullptr);
    typeinto(q, cqvdlg::krepsearch, "");
    ASSERT_TRUE(mxtest::type_text(q->GetDlgItem(cqvdlg::krepsearch)->m_hWnd, "ratio"));
    const auto last = clock_type::now();
    ASSERT_TRUE(mxtest::run_until([&] { return selectedtitle(q) == "Key Ratios"; }, 6000));
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_type::now() - last).count();
    EXPECT_GE(waited, 1980);
}

// The divider: a press in the gap between the left panes and the grid
// starts a drag; the panes follow the cursor while it stays more than 20
// pixels inside the left pane's left edge and the grid's right edge; the
// release ends it. Layouts without a grid beside a pane have no divider.
TEST_F(Events, DividerKeepsItsMargins) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-GG}");
    ASSERT_NE(q, nullptr);
    q->MoveWindow(0, 0, 1000, 600, TRUE);
    mxtest::pump();
    static POINT cursor;
    cqvdlg::cursorhook = [](POINT* pt) {
        *pt = cursor;
        return TRUE;
    };
    const CRect tree = rectof(q, q->tree), grid = rectof(q, q->grid);
    ASSERT_LT(tree.right, grid.left);
    const int gapx = tree.right, y = tree.CenterPoint().y;
    cursor = {gapx, y};
    q->ClientToScreen(&cursor);
    ASSERT_EQ(q->insplitgap(), 1);
    ASSERT_TRUE(mxtest::mouse_press(q->m_hWnd, gapx, y));
    ASSERT_EQ(q->splitdrag, 1);
    const struct {
        int x;
        bool follows;
    } moves[] = {
        {500, true},
        {tree.left + 21, true},
        {tree.left + 20, false},
        {tree.left + 5, false},
        {grid.right - 21, true},
        {grid.right - 20, false},
        {grid.right + 40, false},
        {400, true},
    };
    for (const auto& m : moves) {
        const int before = rectof(q, q->tree).right;
        ASSERT_TRUE(mxtest::mouse_move(q->m_hWnd, m.x, y)) << m.x;
        const CRect t = rectof(q, q->tree), g = rectof(q, q->grid);
        if (m.follows) {
            EXPECT_NEAR(t.right, m.x, 3) << m.x;
            EXPECT_NEAR(g.left, m.x, 3) << m.x;
            CRect c;
            q->GetClientRect(&c);
            EXPECT_EQ(q->splitratio,
                      static_cast<int>(rectof(q, *q->GetDlgItem(cqvdlg::krepcap)).right * 1000LL / c.Width()))
                << m.x << ": the ratio stored";
        } else {
            EXPECT_EQ(t.right, before) << m.x;
        }
        EXPECT_EQ(g.right, grid.right) << m.x;
        EXPECT_EQ(t.left, tree.left) << m.x;
    }
    ASSERT_TRUE(mxtest::mouse_release(q->m_hWnd, 400, y));
    EXPECT_EQ(q->splitdrag, 0);
    const int kept = rectof(q, q->tree).right;
    mxtest::mouse_move(q->m_hWnd, 600, y);
    EXPECT_EQ(rectof(q, q->tree).right, kept) << "the drag has ended";

    // No divider where no grid stands beside a pane.
    for (const char* line :
         {"ReportContainer -type{MR}", "ReportContainer -type{MR-ME}", "ReportContainer -type{ME}"}) {
        cqvdlg* o = openviewer(line);
        ASSERT_NE(o, nullptr) << line;
        o->MoveWindow(0, 0, 1000, 600, TRUE);
        mxtest::pump();
        const CRect t = rectof(o, *o->GetDlgItem(o->getlayout() == 15 ? cqvdlg::klist : cqvdlg::ktree));
        cursor = {t.right, t.CenterPoint().y};
        o->ClientToScreen(&cursor);
        mxtest::mouse_press(o->m_hWnd, t.right, t.CenterPoint().y);
        EXPECT_EQ(o->splitdrag, 0) << line;
        mxtest::mouse_release(o->m_hWnd, t.right, t.CenterPoint().y);
    }
}

}  // namespace
