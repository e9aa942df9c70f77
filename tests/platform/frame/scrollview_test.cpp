// A form larger than its view: the view gets a scroll bar on each side the
// form does not fit (none when it fits), the form moves with the bars, and
// growing the view takes the bars away and brings the form back; the mouse
// wheel over the form scrolls it.
#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/frame/scrollview.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

constexpr UINT kForm = 9441;
const mx::dlg_item kFormItems[] = {
    {"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 1, "Execute", 250, 180, 40, 14, nullptr, 0, 0},
};
const mx::dlg_template kFormDialogs[] = {
    {static_cast<int>(kForm), "", WS_CHILD | DS_SETFONT, 0, 0, 0, 300, 200, false, "MS Shell Dlg", 8, true,
     kFormItems, 1},
};
const mx::resource_set kFormSet = {"scrollview-test", nullptr, 0, kFormDialogs, 1, nullptr, 0};

class Scroll : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&kFormSet);
        ASSERT_TRUE(
            owner.CreateEx(0, nullptr, "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 900), nullptr, 0));
        view = new CScrollView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &owner, 1));
        ASSERT_TRUE(form.Create(kForm, view));
        form.ShowWindow(SW_SHOW);
        owner.ShowWindow(SW_SHOW);
        mxtest::pump();
        need = form.GetTemplateSize();
        ASSERT_GT(need.cx, 200);
        ASSERT_GT(need.cy, 200);
        view->SetScrollSizes(MM_TEXT, need);
    }
    void TearDown() override {
        if (form.m_hWnd) form.DestroyWindow();
        if (owner.m_hWnd) owner.DestroyWindow();
        mxtest::pump();
        mx::reset_resource_sets();
    }
    void size_view(int cx, int cy) {
        view->MoveWindow(0, 0, cx, cy);
        mxtest::pump();
    }
    CPoint form_place() const {
        CRect r;
        form.GetWindowRect(&r);
        view->ScreenToClient(&r);
        return r.TopLeft();
    }
    CWnd owner;
    CScrollView* view = nullptr;
    CDialog form;
    CSize need;
};

TEST_F(Scroll, BarsShowOnlyOnTheSidesTheFormDoesNotFit) {
    const int t = CScrollView::bar_thickness();
    struct Case {
        const char* name;
        int dx, dy;  // the view's size less the form's
        bool horz, vert;
    } const cases[] = {
        {"both smaller", -150, -100, true, true},
        {"narrower only", -150, 100, true, false},
        {"lower only", 100, -100, false, true},
        {"fits with room", 100, 100, false, false},
        {"fits exactly", 0, 0, false, false},
        // The vertical bar's room makes the form too wide after all.
        {"narrow by the other bar", t / 2, -100, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_view(need.cx + c.dx, need.cy + c.dy);
        EXPECT_EQ(view->IsScrollBarShown(SB_HORZ), c.horz ? TRUE : FALSE);
        EXPECT_EQ(view->IsScrollBarShown(SB_VERT), c.vert ? TRUE : FALSE);
        const CSize vis = view->GetVisibleSize();
        EXPECT_EQ(view->GetScrollLimit(SB_HORZ), c.horz ? need.cx - vis.cx : 0);
        EXPECT_EQ(view->GetScrollLimit(SB_VERT), c.vert ? need.cy - vis.cy : 0);
        // The whole form can be reached: its far corner shows at the limits.
        EXPECT_GE(vis.cx + view->GetScrollLimit(SB_HORZ), need.cx);
        EXPECT_GE(vis.cy + view->GetScrollLimit(SB_VERT), need.cy);
    }
}

TEST_F(Scroll, ScrollingMovesTheFormAndGrowingTheViewBringsItBack) {
    size_view(need.cx - 150, need.cy - 100);
    EXPECT_EQ(form_place(), CPoint(0, 0));
    const struct {
        CPoint asked, got;
    } steps[] = {
        {CPoint(40, 30), CPoint(40, 30)},
        {CPoint(-5, 10), CPoint(0, 10)},
        {CPoint(100000, 100000), CPoint(view->GetScrollLimit(SB_HORZ), view->GetScrollLimit(SB_VERT))},
    };
    for (const auto& s : steps) {
        view->ScrollToPosition(s.asked);
        EXPECT_EQ(view->GetScrollPosition(), s.got);
        EXPECT_EQ(form_place(), CPoint(-s.got.x, -s.got.y));
    }
    // A smaller limit pulls the position (and the form) back within it.
    size_view(need.cx - 50, need.cy - 100);
    const CPoint kept = view->GetScrollPosition();
    EXPECT_EQ(kept.x, view->GetScrollLimit(SB_HORZ));
    EXPECT_EQ(form_place(), CPoint(-kept.x, -kept.y));
    size_view(need.cx + 50, need.cy + 50);
    EXPECT_FALSE(view->IsScrollBarShown(SB_HORZ));
    EXPECT_FALSE(view->IsScrollBarShown(SB_VERT));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(form_place(), CPoint(0, 0));
}

// The user's road: the bars are on top of the form, even after the form is
// raised, and moving a bar moves the form.
TEST_F(Scroll, TheBarsStayOnTopAndDraggingThemMovesTheForm) {
    size_view(need.cx - 150, need.cy - 100);
    QWidget* vw = mx::table_get(view->m_hWnd)->widget.data();
    auto* h = vw->findChild<QScrollBar*>(QStringLiteral("mx_hscroll"));
    auto* v = vw->findChild<QScrollBar*>(QStringLiteral("mx_vscroll"));
    ASSERT_TRUE(h && v);
    form.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::BringWindowToTop(form.m_hWnd);
    mxtest::pump();
    QWidget* fw = mx::table_get(form.m_hWnd)->widget.data();
    const QObjectList& order = vw->children();  // bottom to top
    EXPECT_GT(order.indexOf(h), order.indexOf(fw));
    EXPECT_GT(order.indexOf(v), order.indexOf(fw));
    h->setValue(25);
    v->setValue(15);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(25, 15));
    EXPECT_EQ(form_place(), CPoint(-25, -15));
}

// Real wheel events over the form (and over its button), as the user turns
// the wheel: each notch scrolls the system's lines of the bar's small step.
TEST_F(Scroll, TheWheelOverTheFormScrollsIt) {
    QWidget* fw = mx::table_get(form.m_hWnd)->widget.data();
    CWnd* button = form.GetDlgItem(1);
    ASSERT_NE(button, nullptr);
    QWidget* bw = mx::table_get(button->m_hWnd)->widget.data();
    auto turn = [](QWidget* w, QPoint angle, Qt::KeyboardModifiers mods) {
        const QPointF at(5, 5);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase, false);
        // As the window system delivers it (and as QTest sends keys):
        // handed up from the widget under the pointer to the parents
        // until one takes it.
        QSpontaneKeyEvent::setSpontaneous(&e);
        QApplication::instance()->notify(w, &e);
        mxtest::pump();
    };
    const struct Case {
        const char* name;
        int dx, dy;  // the view's size less the form's
        bool onbutton;
        QPoint angle;
        Qt::KeyboardModifiers mods;
        int notchesx, notchesy;  // notches scrolled right and down
    } cases[] = {
        {"down a notch", -150, -100, false, QPoint(0, -120), Qt::NoModifier, 0, 1},
        {"down over the button", -150, -100, true, QPoint(0, -120), Qt::NoModifier, 0, 1},
        {"two half notches make one", -150, -100, false, QPoint(0, -60), Qt::NoModifier, 0, 1},
        {"up at the top stays", -150, -100, false, QPoint(0, 120), Qt::NoModifier, 0, 0},
        {"shift scrolls sideways", -150, -100, false, QPoint(0, -120), Qt::ShiftModifier, 1, 0},
        {"a sideways wheel", -150, -100, false, QPoint(-120, 0), Qt::NoModifier, 1, 0},
        {"only a horizontal bar", -150, 100, false, QPoint(0, -120), Qt::NoModifier, 1, 0},
        {"ctrl is not a scroll", -150, -100, false, QPoint(0, -120), Qt::ControlModifier, 0, 0},
        {"nothing to scroll", 100, 100, false, QPoint(0, -120), Qt::NoModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        size_view(need.cx + c.dx, need.cy + c.dy);
        view->ScrollToPosition(CPoint(0, 0));
        turn(c.onbutton ? bw : fw, c.angle, c.mods);
        if (c.angle.y() == -60) turn(fw, c.angle, c.mods);  // the second half
        QWidget* vw = mx::table_get(view->m_hWnd)->widget.data();
        auto* h = vw->findChild<QScrollBar*>(QStringLiteral("mx_hscroll"));
        auto* v = vw->findChild<QScrollBar*>(QStringLiteral("mx_vscroll"));
        ASSERT_TRUE(h && v);
        const int lines = QApplication::wheelScrollLines();
        const CPoint want(c.notchesx ? lines * h->singleStep() : 0, c.notchesy ? lines * v->singleStep() : 0);
        EXPECT_EQ(view->GetScrollPosition(), want);
        EXPECT_EQ(form_place(), CPoint(-want.x, -want.y));
    }
}

TEST_F(Scroll, TheCoverSizeIsTheFormOrTheVisibleAreaWhereLarger) {
    size_view(need.cx - 150, need.cy + 100);
    const CSize vis = view->GetVisibleSize();
    EXPECT_EQ(view->GetCoverSize(), CSize(need.cx, vis.cy));
    view->SetScrollSizes(MM_TEXT, CSize(-4, -4));
    EXPECT_EQ(view->GetTotalSize(), CSize(0, 0));
    EXPECT_FALSE(view->IsScrollBarShown(SB_HORZ));
    EXPECT_EQ(view->GetCoverSize(), view->GetVisibleSize());
}

}  // namespace
