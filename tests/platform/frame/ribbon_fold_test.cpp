// Folded ribbon panels, on a frame with the client's own ribbon: at a
// narrow width a panel that does not fit becomes one button, and a click
// on it drops down the panel's elements as the open panel lays them out.
// Every command of every tab is then reachable: each element shows in the
// bar or in its panel's drop-down, and a click on it (or on its menu item)
// runs its command and closes the drop-down.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "fixtures/fixtures_ids.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

extern const mx::resource_set res_client;
extern const mx::resource_set res_fixtures;

// A frame that answers every command: enabled, and noted when it runs.
class FoldFrame : public CMDIFrameWndEx {
public:
    CMFCRibbonBar ribbon;
    std::vector<UINT> ran;
    UINT checked = 0;  // the command its update handler checks
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
        return ribbon.Create(this) && ribbon.LoadFromResource(IDR_RIBBON) ? 0 : -1;
    }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override {
        if (code == CN_UPDATE_COMMAND_UI && extra) {
            static_cast<CCmdUI*>(extra)->Enable(TRUE);
            if (checked) static_cast<CCmdUI*>(extra)->SetCheck(id == checked ? 1 : 0);
            return TRUE;
        }
        if (code == CN_COMMAND) {
            if (info)
                static_cast<AFX_CMDHANDLERINFO*>(info)->pTarget = this;
            else
                ran.push_back(id);
            return TRUE;
        }
        return CMDIFrameWndEx::OnCmdMsg(id, code, extra, info);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(FoldFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

struct RibbonFold : ::testing::Test {
    FoldFrame* frame = new FoldFrame;
    void SetUp() override {
        mx::add_resource_set(&res_client);
        mx::add_resource_set(&res_fixtures);
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
        AfxGetApp()->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        frame->DestroyWindow();
    }
    void resize(int width, int height) {
        frame->MoveWindow(0, 0, width, height);
        frame->RecalcLayout();
        mx::update_command_ui();
        mxtest::pump();
    }
    CMFCRibbonBar& bar() { return frame->ribbon; }
    QWidget* bar_widget() { return mx::table_get(bar().m_hWnd)->widget; }
    // The widget showing at a point of the bar's client area (in the bar or
    // in a drop-down over it), as the direct child of its holder.
    QWidget* widget_at(CPoint pt) {
        const QPoint global = bar_widget()->mapToGlobal(QPoint(pt.x, pt.y));
        QWidget* holder = QApplication::activePopupWidget();
        if (!holder || !holder->geometry().contains(global)) holder = bar_widget();
        QWidget* w = holder->childAt(holder->mapFromGlobal(global));
        while (w && w->parentWidget() != holder) w = w->parentWidget();
        return w;
    }
    // Clicks the folded panel's button, as the user does.
    bool open(CMFCRibbonPanel* p) {
        const CPoint c = p->GetRect().CenterPoint();
        return mxtest::click_inside(bar().m_hWnd, c.x, c.y) && mx::ribbon_panel_dropped(p);
    }
};

namespace {

// The elements a user clicks: groups give their buttons; labels and
// separators are none.
void commands_of(CMFCRibbonBaseElement* e, std::vector<CMFCRibbonBaseElement*>& out) {
    if (auto* g = DYNAMIC_DOWNCAST(CMFCRibbonButtonsGroup, e)) {
        for (int i = 0; i < g->GetCount(); ++i) commands_of(g->GetButton(i), out);
        return;
    }
    if (e->GetID() == 0 || DYNAMIC_DOWNCAST(CMFCRibbonLabel, e) || DYNAMIC_DOWNCAST(CMFCRibbonSeparator, e))
        return;
    out.push_back(e);
}

// A left click at a point of w, as the window system delivers it.
void click_widget(QWidget* w, QPoint at) {
    const QPointF local(at), global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

bool is_menu_button(CMFCRibbonBaseElement* e) {
    auto* b = DYNAMIC_DOWNCAST(CMFCRibbonButton, e);
    return b && b->GetSubItemCount() > 0 && !b->is_split();
}

}  // namespace

TEST_F(RibbonFold, EveryCommandOfEveryTabIsReachableWhenNarrow) {
    for (const int width : {640, 1024}) {
        SCOPED_TRACE(width);
        resize(width, 480);
        int folded = 0, reached = 0;
        for (int ci = 1; ci < bar().GetCategoryCount(); ++ci) {
            CMFCRibbonCategory* c = bar().GetCategory(ci);
            SCOPED_TRACE(c->GetName());
            ASSERT_TRUE(bar().SetActiveCategory(c));
            mx::update_command_ui();
            mxtest::pump();
            for (CMFCRibbonPanel* p : c->panels()) {
                SCOPED_TRACE(p->GetName());
                const CRect pr = p->GetRect();
                ASSERT_FALSE(pr.IsRectEmpty());
                // The panel, folded or not, lies inside the bar.
                EXPECT_LE(pr.right, bar_widget()->width());
                std::vector<CMFCRibbonBaseElement*> cmds;
                for (CMFCRibbonBaseElement* e : p->elements()) commands_of(e, cmds);
                if (p->IsCollapsed()) ++folded;
                for (CMFCRibbonBaseElement* e : cmds) {
                    SCOPED_TRACE(e->GetText());
                    if (p->IsCollapsed()) {
                        EXPECT_TRUE(e->GetRect().IsRectEmpty());  // hidden until dropped down
                        ASSERT_TRUE(open(p));
                    }
                    const CRect r = e->GetRect();
                    ASSERT_FALSE(r.IsRectEmpty());
                    // An edit or combo shows its label before its box.
                    const bool boxed = DYNAMIC_DOWNCAST(CMFCRibbonEdit, e) != nullptr;
                    QWidget* w = widget_at(boxed ? CPoint(r.right - 8, r.CenterPoint().y) : r.CenterPoint());
                    ASSERT_NE(w, nullptr);
                    EXPECT_TRUE(w->isVisible() && w->isEnabled());
                    frame->ran.clear();
                    if (auto* combo = qobject_cast<QComboBox*>(w)) {
                        // A combo's items are picked in its list.
                        if (combo->count() > 0) {
                            combo->setCurrentIndex(0);
                            emit combo->activated(0);
                            EXPECT_EQ(frame->ran, std::vector<UINT>{e->GetID()});
                        }
                    } else if (qobject_cast<QLineEdit*>(w)) {
                        emit static_cast<QLineEdit*>(w)->returnPressed();
                        EXPECT_EQ(frame->ran, std::vector<UINT>{e->GetID()});
                    } else if (is_menu_button(e)) {
                        // The button drops its items; each item runs its command.
                        auto* b = qobject_cast<QToolButton*>(w);
                        ASSERT_TRUE(b && b->menu());
                        ASSERT_EQ(b->menu()->actions().size(), e->GetSubItemCount());
                        for (int i = 0; i < e->GetSubItemCount(); ++i) {
                            if (p->IsCollapsed() && !mx::ribbon_panel_dropped(p)) {
                                ASSERT_TRUE(open(p));
                            }
                            frame->ran.clear();
                            b->menu()->actions()[i]->trigger();
                            EXPECT_EQ(frame->ran, std::vector<UINT>{e->GetSubItem(i)->GetID()});
                            ++reached;
                        }
                    } else {
                        auto* b = qobject_cast<QAbstractButton*>(w);
                        ASSERT_NE(b, nullptr);
                        b->click();
                        EXPECT_EQ(frame->ran, std::vector<UINT>{e->GetID()});
                    }
                    ++reached;
                    // A command run from a drop-down closes it; its
                    // elements show nowhere again.
                    if (p->IsCollapsed()) {
                        if (mx::ribbon_panel_dropped(p)) QApplication::activePopupWidget()->close();
                        mxtest::pump();
                        EXPECT_FALSE(mx::ribbon_panel_dropped(p));
                        EXPECT_TRUE(e->GetRect().IsRectEmpty());
                    }
                }
            }
        }
        // 640 px folds panels on every tab; 1024 px still folds some.
        EXPECT_GT(folded, 0);
        EXPECT_GT(reached, 100);
    }
}

// The query builder's user-file box, filled as the program fills it at
// start, shows its longest item whole in the ribbon's font, and its panel
// still stands open at 1024 pixels.
TEST_F(RibbonFold, UserFileBoxShowsItsLongestItemWhole) {
    resize(1024, 768);
    CMFCRibbonCategory* query = bar().GetCategory(1);
    ASSERT_TRUE(bar().SetActiveCategory(query));
    auto* box = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, query->FindByID(ID_FLTYPECMB));
    ASSERT_NE(box, nullptr);
    for (const char* t : {"User Set", "User Batch", "User Template", "User Chart"}) box->AddItem(t);
    box->SelectItem("User Template");
    frame->RecalcLayout();
    mxtest::pump();
    ASSERT_FALSE(box->GetParentPanel()->IsCollapsed());
    const CRect r = box->GetRect();
    auto* shown = qobject_cast<QComboBox*>(widget_at(CPoint(r.right - 8, r.CenterPoint().y)));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->currentText(), "User Template");
    // What the style asks for the items in the box's own font.
    QComboBox need;
    need.setFont(shown->font());
    for (int i = 0; i < shown->count(); ++i) need.addItem(shown->itemText(i));
    need.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    EXPECT_GE(shown->width(), need.sizeHint().width());
}

TEST_F(RibbonFold, DropDownOpensBelowItsButtonOnTheScreenAndClosesOnACommand) {
    // The main window as it first opened: 800 x 600.
    resize(800, 600);
    CMFCRibbonCategory* output = bar().GetCategory(2);
    ASSERT_STREQ(output->GetName(), "Output View ");
    ASSERT_TRUE(bar().SetActiveCategory(output));
    mxtest::pump();
    std::vector<std::string> folded;
    for (CMFCRibbonPanel* p : output->panels())
        if (p->IsCollapsed()) folded.push_back(p->GetName());
    // The panels that window cannot hold.
    EXPECT_EQ(folded, (std::vector<std::string>{"Sheet", "Sort", "Chart", "View", "Options"}));
    CMFCRibbonPanel* sort = output->GetPanel(3);
    ASSERT_TRUE(open(sort));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    const QPoint below = bar_widget()->mapToGlobal(QPoint(sort->GetRect().left, sort->GetRect().bottom + 1));
    EXPECT_EQ(popup->geometry().top(), below.y());
    EXPECT_GE(popup->geometry().left(), 0);
    EXPECT_LE(popup->geometry().right(), 1920);
    // Its elements stand inside it, in the bar's coordinates.
    const QRect inside(bar_widget()->mapFromGlobal(popup->geometry().topLeft()), popup->size());
    for (CMFCRibbonBaseElement* e : sort->elements()) {
        const CRect r = e->GetRect();
        EXPECT_TRUE(inside.contains(QRect(r.left, r.top, r.Width(), r.Height()))) << e->GetText();
    }
    // Find (a small button) runs and the drop-down closes.
    CMFCRibbonBaseElement* find = sort->FindByID(32927);
    ASSERT_NE(find, nullptr);
    frame->ran.clear();
    const CPoint c = find->GetRect().CenterPoint();
    const QPoint at = popup->mapFromGlobal(bar_widget()->mapToGlobal(QPoint(c.x, c.y)));
    QWidget* button = popup->childAt(at);
    ASSERT_NE(button, nullptr);
    click_widget(button, button->mapFrom(popup, at));
    EXPECT_EQ(frame->ran, std::vector<UINT>{32927});
    EXPECT_FALSE(mx::ribbon_panel_dropped(sort));
    // Wide again: nothing folds, and no drop-down opens.
    resize(1900, 600);
    EXPECT_FALSE(sort->IsCollapsed());
    mx::ribbon_open_panel(sort);
    EXPECT_FALSE(mx::ribbon_panel_dropped(sort));
}

// The key tips reach the elements of the folded panels, the
// keys coming as the keyboard gives them (into the drop-down while it is
// open): a folded panel's tip shows with the tab's shown elements' (its
// own elements' do not), typing it drops the panel down with its
// elements' tips shown on the drop-down, and an element's tip runs its
// command (a split button's through its items) and closes the drop-down.
TEST_F(RibbonFold, KeyTipsReachTheElementsOfFoldedPanels) {
    struct road {
        int width;  // of the frame; the query builder's panels fold at 1024
                    // with the program's trigger field only
        int tab;
        const char* tab_keys;
        const char* panel;
        const char* panel_keys;
        const char* keys;  // typed in the drop-down
        UINT ran;
    } roads[] = {
        {800, 1, "B", "Settings", "YS", "A", 32822},  // Annualise
        {800, 1, "B", "Help", "YH", "QA", 5},         // About
        {1024, 4, "W", "Insert", "YI", "IR", 32785},  // Insert Rows, in a group
        {1024, 4, "W", "Format", "YM", "FF", 0},      // the font box takes the focus
        {1024, 4, "W", "View", "YV", "ZI", 32868},    // Zoom In
        {1024, 2, "O", "Sort", "YS", "FI", 32927},    // Find
        {1024, 2, "O", "Sort", "YS", "SRD", 32864},   // Row Sorting's Descending
    };
    const HWND main = frame->m_hWnd;
    // The texts of the tips shown on w (the bar, or a drop-down), sorted.
    const auto labels = [](QWidget* w) {
        std::vector<std::string> out;
        for (QLabel* l : w->findChildren<QLabel*>(QStringLiteral("mx_keytip"), Qt::FindDirectChildrenOnly))
            if (l->isVisible()) out.push_back(l->text().toStdString());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto shown = [&] {
        std::vector<std::string> out;
        for (const CMFCRibbonBar::keytip& k : bar().GetShownKeyTips()) out.push_back(k.keys.GetString());
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const road& r : roads) {
        SCOPED_TRACE(std::string(r.panel_keys) + r.keys);
        resize(r.width, 768);
        ASSERT_TRUE(mxtest::keyboard_key(main, VK_MENU));
        ASSERT_TRUE(mxtest::keyboard_type(main, r.tab_keys));
        mxtest::pump();
        ASSERT_EQ(bar().GetActiveCategory(), bar().GetCategory(r.tab));
        CMFCRibbonPanel* panel = nullptr;
        for (CMFCRibbonPanel* p : bar().GetActiveCategory()->panels())
            if (std::string(p->GetName()) == r.panel) panel = p;
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsCollapsed());
        // Every tip shown stands on the bar; the folded panel's is one.
        const std::vector<std::string> tab_tips = shown();
        EXPECT_EQ(labels(bar_widget()), tab_tips);
        EXPECT_NE(std::find(tab_tips.begin(), tab_tips.end(), r.panel_keys), tab_tips.end());
        ASSERT_TRUE(mxtest::keyboard_type(main, r.panel_keys));
        mxtest::pump();
        ASSERT_TRUE(mx::ribbon_panel_dropped(panel));
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr);
        // The drop-down's elements' tips, on the drop-down, and no others.
        const std::vector<std::string> panel_tips = shown();
        EXPECT_NE(std::find(panel_tips.begin(), panel_tips.end(), std::string(r.keys).substr(0, 2)),
                  panel_tips.end());
        EXPECT_EQ(labels(popup), panel_tips);
        EXPECT_TRUE(labels(bar_widget()).empty());
        frame->ran.clear();
        ASSERT_TRUE(mxtest::keyboard_type(main, r.keys));
        mxtest::pump();
        if (r.ran) {
            EXPECT_EQ(frame->ran, std::vector<UINT>{r.ran});
            EXPECT_FALSE(mx::ribbon_panel_dropped(panel));
        } else {
            // An edit or combo takes the focus in the open drop-down.
            EXPECT_TRUE(frame->ran.empty());
            ASSERT_TRUE(mx::ribbon_panel_dropped(panel));
            EXPECT_TRUE(popup->isAncestorOf(QApplication::focusWidget()));
            popup->close();
            mxtest::pump();
        }
        EXPECT_FALSE(bar().IsKeyTipMode());
        EXPECT_TRUE(labels(bar_widget()).empty());
        EXPECT_TRUE(labels(popup).empty());
    }
}

// Escape steps back from a folded panel's drop-down: it closes and the
// tab's tips show again; then to the tabs' tips; a click elsewhere that
// closes the drop-down ends the key tips.
TEST_F(RibbonFold, EscapeStepsBackFromAFoldedPanel) {
    resize(1024, 768);
    const HWND main = frame->m_hWnd;
    CMFCRibbonPanel* sort = bar().GetCategory(2)->GetPanel(3);
    ASSERT_STREQ(sort->GetName(), "Sort");
    const auto shows = [&](const char* keys) {
        for (const CMFCRibbonBar::keytip& k : bar().GetShownKeyTips())
            if (k.keys == keys) return true;
        return false;
    };
    ASSERT_TRUE(mxtest::keyboard_key(main, VK_MENU));
    ASSERT_TRUE(mxtest::keyboard_type(main, "OYS"));
    mxtest::pump();
    ASSERT_TRUE(mx::ribbon_panel_dropped(sort));
    EXPECT_TRUE(shows("FI"));
    ASSERT_TRUE(mxtest::keyboard_key(main, VK_ESCAPE));
    mxtest::pump();
    EXPECT_FALSE(mx::ribbon_panel_dropped(sort));
    EXPECT_TRUE(shows("YS"));
    EXPECT_FALSE(shows("FI"));
    ASSERT_TRUE(mxtest::keyboard_key(main, VK_ESCAPE));
    EXPECT_TRUE(shows("O"));  // the tabs'
    EXPECT_TRUE(bar().IsKeyTipMode());
    // Dropped down again, then closed by the mouse: key tips end.
    ASSERT_TRUE(mxtest::keyboard_type(main, "OYS"));
    mxtest::pump();
    ASSERT_TRUE(mx::ribbon_panel_dropped(sort));
    QApplication::activePopupWidget()->close();
    mxtest::pump();
    EXPECT_FALSE(bar().IsKeyTipMode());
}

// A window inside the frame that takes Escape itself, as a dialog page
// takes it for Cancel.
class EscapeTaker : public CWnd {
public:
    int taken = 0;
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return ++taken, TRUE;
        return CWnd::PreTranslateMessage(msg);
    }
};

// While the key tips show, the ribbon hears the keys before the window
// with the focus: Escape steps the tips back even where that window would
// take it, and goes to the window again once the tips are off.
TEST_F(RibbonFold, KeyTipsHearEscapeBeforeTheFocusedWindow) {
    resize(1024, 768);
    EscapeTaker page;
    ASSERT_TRUE(page.Create(nullptr, "page", WS_CHILD | WS_VISIBLE, CRect(10, 200, 300, 400), frame, 4321));
    page.SetFocus();
    const HWND w = page.m_hWnd;
    ASSERT_TRUE(mxtest::keyboard_key(w, VK_MENU));
    ASSERT_TRUE(mxtest::keyboard_type(w, "O"));
    ASSERT_EQ(bar().GetActiveCategory(), bar().GetCategory(2));
    ASSERT_TRUE(bar().IsKeyTipMode());
    ASSERT_TRUE(mxtest::keyboard_key(w, VK_ESCAPE));  // to the tabs' tips
    ASSERT_TRUE(mxtest::keyboard_key(w, VK_ESCAPE));  // off
    EXPECT_FALSE(bar().IsKeyTipMode());
    EXPECT_EQ(page.taken, 0);
    ASSERT_TRUE(mxtest::keyboard_key(w, VK_ESCAPE));
    EXPECT_EQ(page.taken, 1);
}

// The items of a menu button show the checks their update handlers give
// them, buttons as check boxes do, and follow them when they change.
TEST_F(RibbonFold, MenuItemsShowTheirChecks) {
    resize(1900, 600);
    CMFCRibbonCategory* output = bar().GetCategory(2);
    ASSERT_TRUE(bar().SetActiveCategory(output));
    mxtest::pump();
    CMFCRibbonBaseElement* legend = output->FindByID(ID_CHART_LEGEND);
    ASSERT_NE(legend, nullptr);
    ASSERT_GE(legend->GetSubItemCount(), 3);
    const auto menu = [&]() -> QMenu* {
        auto* b = qobject_cast<QToolButton*>(widget_at(legend->GetRect().CenterPoint()));
        return b ? b->menu() : nullptr;
    };
    const auto checks = [&] {
        std::vector<int> out;
        for (QAction* a : menu()->actions()) out.push_back(a->isCheckable() && a->isChecked() ? 1 : 0);
        return out;
    };
    ASSERT_NE(menu(), nullptr);
    frame->checked = legend->GetSubItem(1)->GetID();
    mx::update_command_ui();
    EXPECT_EQ(checks(), (std::vector<int>{0, 1, 0, 0, 0}));
    frame->checked = legend->GetSubItem(2)->GetID();
    mx::update_command_ui();
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 1, 0, 0}));
    frame->checked = 0;
}
