// Top-level windows: the hidden modal dialog of no-activate and
// application-window styles, a no-activate window shown beside the active
// one, an owned application window, a transparent child shaped by a window
// region over a sibling (the lock overlay's road), and menu bars.
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/gdi.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/qtbridge.h"
#include "mfckit.h"
#include "support/testkit.h"

namespace {

constexpr int kHidden = 9101;
constexpr UINT_PTR kTick = 100;

const mx::dlg_template kExStyleDialogs[] = {
    // 6 by 0 dialog units, a pop-up with a caption and no visible style.
    {kHidden, "mxnotify", WS_POPUP | WS_CAPTION | DS_SETFONT, WS_EX_NOACTIVATE | WS_EX_APPWINDOW, 0, 0, 6, 0,
     false, "MS Shell Dlg", 8, true, nullptr, 0},
};
const mx::resource_set kExStyleSet = {"exstyle-test", nullptr, 0, kExStyleDialogs, 1, nullptr, 0};

class Styles : public ::testing::Test {
protected:
    void SetUp() override { mx::add_resource_set(&kExStyleSet); }
    void TearDown() override { mx::reset_resource_sets(); }
};

using mfctest::widget;

// Counts the show events of every widget while it lives.
class ShowWatch : public QObject {
public:
    ShowWatch() { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    std::vector<const QObject*> shown;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) shown.push_back(o);
        return false;
    }
};

// As the notifier's main dialog: moved to (0, 0) with size 0 at start, a
// timer of its own, and its end ends the program.
class CHiddenDlg : public CDialog {
public:
    CHiddenDlg() : CDialog(kHidden) {}
    int ticks = 0;
    bool visible_at_tick = true;
    QWidget* made = nullptr;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        made = widget(m_hWnd);
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER);
        SetTimer(kTick, 20);
        return TRUE;
    }
    afx_msg void OnTimer(UINT_PTR id) {
        if (id != kTick) return;
        ++ticks;
        visible_at_tick = IsWindowVisible() || (made && made->isVisible());
        KillTimer(kTick);
        EndDialog(IDOK);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHiddenDlg, CDialog)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(Styles, HiddenModalDialogRunsItsLoopUnseen) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(50, 50, 350, 250), nullptr, 0));
    main.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(widget(main.m_hWnd));
    mxtest::pump();
    const HWND active = ::GetActiveWindow();
    ASSERT_EQ(active, main.m_hWnd);

    ShowWatch watch;
    CHiddenDlg dlg;
    INT_PTR code;
    {
        mxtest::responder r({{mx::modal_kind::dialog, "mxnotify", "", mx::modal_reply{}, kHidden}});
        code = dlg.DoModal();
    }
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(dlg.ticks, 1);
    EXPECT_FALSE(dlg.visible_at_tick);
    for (const QObject* o : watch.shown) EXPECT_NE(o, dlg.made) << "the dialog was shown";
    EXPECT_EQ(::GetActiveWindow(), active);
    main.DestroyWindow();
}

TEST_F(Styles, NoActivateWindowKeepsTheActiveWindow) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(50, 50, 350, 250), nullptr, 0));
    CWnd edit;
    ASSERT_TRUE(
        edit.CreateEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(5, 5, 100, 25), &main, 7));
    main.ShowWindow(SW_SHOW);
    QApplication::setActiveWindow(widget(main.m_hWnd));
    edit.SetFocus();
    mxtest::pump();

    CWnd pop;
    ASSERT_TRUE(pop.CreateEx(WS_EX_NOACTIVATE | WS_EX_TOPMOST, nullptr, "quiet", WS_POPUP | WS_CAPTION,
                             CRect(400, 300, 600, 400), &main, 0));
    EXPECT_EQ(pop.GetExStyle() & WS_EX_NOACTIVATE, static_cast<DWORD>(WS_EX_NOACTIVATE));
    pop.ShowWindow(SW_SHOW);
    mxtest::pump();
    EXPECT_TRUE(pop.IsWindowVisible());
    EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
    EXPECT_EQ(::GetFocus(), edit.m_hWnd);
    EXPECT_TRUE(widget(pop.m_hWnd)->testAttribute(Qt::WA_ShowWithoutActivating));
    pop.DestroyWindow();
    main.DestroyWindow();
}

// The active window hidden or destroyed hands the activation to its owner,
// as the system does: on a desktop without a window manager to pick the
// next window, the program would otherwise be left with none active.
TEST_F(Styles, HiddenActiveWindowHandsTheActivationToItsOwner) {
    const struct {
        const char* name;
        bool destroy;
    } cases[] = {{"hidden", false}, {"destroyed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd main;
        ASSERT_TRUE(
            main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(50, 50, 350, 250), nullptr, 0));
        main.ShowWindow(SW_SHOW);
        QApplication::setActiveWindow(widget(main.m_hWnd));
        mxtest::pump();
        CWnd pop;
        ASSERT_TRUE(
            pop.CreateEx(0, nullptr, "find", WS_POPUP | WS_CAPTION, CRect(400, 300, 600, 400), &main, 0));
        pop.ShowWindow(SW_SHOW);
        QApplication::setActiveWindow(widget(pop.m_hWnd));
        mxtest::pump();
        ASSERT_EQ(::GetActiveWindow(), pop.m_hWnd);
        if (c.destroy)
            pop.DestroyWindow();
        else
            pop.ShowWindow(SW_HIDE);
        mxtest::pump();
        EXPECT_EQ(::GetActiveWindow(), main.m_hWnd);
        if (pop.m_hWnd) pop.DestroyWindow();
        main.DestroyWindow();
    }
}

TEST_F(Styles, OwnedApplicationWindowStandsOnItsOwn) {
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, CRect(50, 50, 350, 250), nullptr, 0));
    struct row {
        DWORD exstyle;
        bool own_entry;  // a task-bar entry of its own: no transient parent, not a tool window
    };
    const row rows[] = {
        {0, false},
        {WS_EX_TOOLWINDOW, false},
        {WS_EX_APPWINDOW, true},
        {WS_EX_APPWINDOW | WS_EX_NOACTIVATE, true},
    };
    for (const row& r : rows) {
        CWnd owned;
        ASSERT_TRUE(owned.CreateEx(r.exstyle, nullptr, "owned", WS_POPUP | WS_CAPTION, CRect(0, 0, 100, 80),
                                   &main, 0));
        QWidget* q = widget(owned.m_hWnd);
        EXPECT_EQ(owned.GetOwner(), &main) << r.exstyle;
        EXPECT_EQ(owned.GetExStyle(), r.exstyle);
        EXPECT_EQ(q->parentWidget() == nullptr && q->windowType() != Qt::Tool, r.own_entry) << r.exstyle;
        owned.DestroyWindow();
    }
    main.DestroyWindow();
}

// ---- the lock overlay's road ---------------------------------------------------

constexpr int kRing = 9437;
constexpr int kOverlay = 9419;
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// 32 x 32: magenta, with a red ring between radii 9 and 14 about (16, 16).
bool on_ring(int x, int y) {
    const int dx = x - 16, dy = y - 16, d2 = dx * dx + dy * dy;
    return d2 >= 81 && d2 <= 196;
}
std::string ring_png() {
    QImage img(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.setPixel(x, y, on_ring(x, y) ? qRgb(255, 0, 0) : qRgb(255, 0, 255));
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

// A child pane of the transparent style, 22 x 20 units (33 x 33 pixels).
const mx::dlg_template kOverlayDialogs[] = {
    {kOverlay, "", WS_CHILD | WS_VISIBLE | DS_SETFONT, WS_EX_TRANSPARENT, 0, 0, 22, 20, false, "MS Shell Dlg",
     8, true, nullptr, 0},
};

// As the lock overlay: on each size its shape becomes the bitmap's
// non-magenta pixels, one row of runs at a time; it paints the bitmap.
class COverlay : public CDialog {
public:
    COverlay() : CDialog(kOverlay) {}
    int clicks = 0;

protected:
    afx_msg void OnSize(UINT type, int cx, int cy) {
        CDialog::OnSize(type, cx, cy);
        CDC mem;
        CBitmap bmp;
        if (!mem.CreateCompatibleDC(nullptr) || !bmp.LoadBitmap(kRing)) return;
        CBitmap* old = mem.SelectObject(&bmp);
        CRgn shape;
        shape.CreateRectRgn(0, 0, 0, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32;) {
                if (mem.GetPixel(x, y) == kMagenta) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < 32 && mem.GetPixel(end, y) != kMagenta) ++end;
                CRgn run;
                run.CreateRectRgn(x, y, end, y + 1);
                shape.CombineRgn(&shape, &run, RGN_OR);
                x = end;
            }
        mem.SelectObject(old);
        SetWindowRgn(shape, TRUE);
    }
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CDC mem;
        CBitmap bmp;
        if (!mem.CreateCompatibleDC(&dc) || !bmp.LoadBitmap(kRing)) return;
        CBitmap* old = mem.SelectObject(&bmp);
        dc.BitBlt(0, 0, 32, 32, &mem, 0, 0, SRCCOPY);
        mem.SelectObject(old);
    }
    afx_msg void OnLButtonDown(UINT, CPoint) { ++clicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COverlay, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// The chart or grid beneath: green, counting its clicks.
class CGreen : public CWnd {
public:
    int clicks = 0;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(&rc, RGB(0, 160, 0));
    }
    afx_msg void OnLButtonDown(UINT, CPoint) { ++clicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CGreen, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

// A press and release handed to the window, which finds the widget under
// the point as for the user's click.
void click_window(QWindow* win, QPoint at) {
    const QPointF global = win->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QGuiApplication::sendEvent(win, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QGuiApplication::sendEvent(win, &release);
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::string png = ring_png();
        static const mx::asset_res assets[] = {
            {"BITMAP", kRing, nullptr, reinterpret_cast<const unsigned char*>(png.data()), png.size(),
             0xFFFFFFFFu},
        };
        static const mx::resource_set set = {"overlay-test", nullptr, 0, kOverlayDialogs, 1, assets, 1};
        mx::add_resource_set(&set);
    }
    void TearDown() override { mx::reset_resource_sets(); }
};

TEST_F(Overlay, ShapeShowsAndPassesTheSiblingBeneath) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "view", WS_POPUP, CRect(100, 100, 300, 260), nullptr, 0));
    // The overlay comes first; the sibling made after it lies above until
    // the overlay is put on top.
    COverlay lock;
    ASSERT_TRUE(lock.Create(kOverlay, &top));
    CGreen chart;
    ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 160), &top, 5));
    lock.SetWindowPos(&CWnd::wndTop, 40, 30, 0, 0, SWP_NOSIZE);
    EXPECT_EQ(lock.GetExStyle() & WS_EX_TRANSPARENT, static_cast<DWORD>(WS_EX_TRANSPARENT));
    top.ShowWindow(SW_SHOW);
    mxtest::pump();

    const mxtest::image img = mxtest::grab(top.m_hWnd);
    ASSERT_EQ(img.width, 200);
    struct probe {
        int x, y;  // in the overlay's pixels
        COLORREF want;
    };
    const COLORREF green = RGB(0, 160, 0), red = RGB(255, 0, 0);
    const probe probes[] = {
        {16, 16, green},  // the ring's hole
        {1, 1, green},    // a corner of the bitmap
        {32, 32, green},  // the pane beyond the bitmap
        {16, 4, red},     // the ring, top
        {4, 16, red},     // the ring, left
        {28, 16, red},    // the ring, right
    };
    for (const probe& p : probes) {
        ASSERT_EQ(on_ring(p.x, p.y), p.want == red) << p.x << "," << p.y;
        EXPECT_EQ(img.at(40 + p.x, 30 + p.y), p.want) << p.x << "," << p.y;
    }

    // Clicks come in at the window, as the user's would.
    struct click {
        int x, y;
        bool overlay;
    };
    const click clicks[] = {{16, 16, false}, {1, 1, false}, {16, 4, true}, {28, 16, true}};
    QWindow* win = widget(top.m_hWnd)->windowHandle();
    ASSERT_NE(win, nullptr);
    for (const click& c : clicks) {
        const int lock_before = lock.clicks, chart_before = chart.clicks;
        click_window(win, QPoint(40 + c.x, 30 + c.y));
        mxtest::pump();
        EXPECT_EQ(lock.clicks - lock_before, c.overlay ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(chart.clicks - chart_before, c.overlay ? 0 : 1) << c.x << "," << c.y;
    }

    // A new size builds the same shape; the overlay stays above.
    lock.SetWindowPos(&CWnd::wndTop, 40, 30, 40, 40, 0);
    chart.Invalidate();
    mxtest::pump();
    const mxtest::image again = mxtest::grab(top.m_hWnd);
    for (const probe& p : probes) EXPECT_EQ(again.at(40 + p.x, 30 + p.y), p.want) << p.x << "," << p.y;
    top.DestroyWindow();
}

// ---- menu bars ---------------------------------------------------------------

constexpr int kViewer = 9295;
constexpr int kPane = 9296;
constexpr int kButton = 1001;
const UINT kCommands[] = {33067, 33186, 57609, 33057};

const mx::dlg_item kMenuItems[] = {
    {"Button", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, kButton, "Go", 7, 7, 50, 14, nullptr, 0, 0},
};
const mx::dlg_template kMenuDialogs[] = {
    {kViewer, "viewer", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 0, 0, 160, 100, false,
     "MS Shell Dlg", 8, true, kMenuItems, 1},
    {kPane, "", WS_CHILD | WS_VISIBLE | DS_SETFONT, 0, 0, 0, 100, 60, false, "MS Shell Dlg", 8, true,
     kMenuItems, 1},
};

// The same code as a top-level dialog and as a child pane: it makes the
// menu its window's menu, logs commands, sizes and clicks, greys 57609
// when its popup opens and paints a blue corner.
class CMenuDlg : public CDialog {
public:
    explicit CMenuDlg(UINT id) : CDialog(id) {}
    std::vector<UINT> commands;
    std::vector<CSize> sizes;
    std::vector<CPoint> clicks;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override {
        commands.push_back(LOWORD(wp));
        return CDialog::OnCommand(wp, lp);
    }
    afx_msg void OnSize(UINT type, int cx, int cy) {
        CDialog::OnSize(type, cx, cy);
        sizes.emplace_back(cx, cy);
    }
    afx_msg void OnLButtonDown(UINT, CPoint pt) { clicks.push_back(pt); }
    afx_msg void OnInitMenuPopup(CMenu* menu, UINT, BOOL) {
        menu->EnableMenuItem(57609, MF_BYCOMMAND | MF_GRAYED);
    }
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        dc.FillSolidRect(0, 0, 10, 10, RGB(0, 0, 255));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMenuDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_INITMENUPOPUP()
    ON_WM_PAINT()
END_MESSAGE_MAP()

void build_menu(CMenu& menu) {
    ASSERT_TRUE(menu.CreateMenu());
    CMenu file, view;
    file.CreatePopupMenu();
    file.AppendMenu(MF_STRING, kCommands[0], "&Save");
    file.AppendMenu(MF_STRING, kCommands[2], "&Print");
    view.CreatePopupMenu();
    view.AppendMenu(MF_STRING, kCommands[1], "&Zoom");
    view.AppendMenu(MF_STRING, kCommands[3], "&Grid");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(file.Detach()), "&File");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(view.Detach()), "&View");
}

QAction* bar_action(QMenuBar* bar, UINT id) {
    for (QAction* top : bar->actions())
        if (QMenu* sub = top->menu())
            for (QAction* a : sub->actions())
                if (a->data().toULongLong() == id) return a;
    return nullptr;
}

class MenuBar : public ::testing::Test {
protected:
    void SetUp() override {
        static const mx::resource_set set = {"menubar-test", nullptr, 0, kMenuDialogs, 2, nullptr, 0};
        mx::add_resource_set(&set);
    }
    void TearDown() override { mx::reset_resource_sets(); }
};

TEST_F(MenuBar, TopLevelDialogShowsABarAboveASmallerClientArea) {
    CMenuDlg dlg(kViewer);
    ASSERT_TRUE(dlg.Create(kViewer, nullptr));
    dlg.ShowWindow(SW_SHOW);
    mxtest::pump();
    CRect window_before, client_before, button_before;
    dlg.GetWindowRect(&window_before);
    dlg.GetClientRect(&client_before);
    dlg.GetDlgItem(kButton)->GetWindowRect(&button_before);
    dlg.ScreenToClient(&button_before);

    CMenu menu;
    build_menu(menu);
    ASSERT_TRUE(dlg.SetMenu(&menu));
    mxtest::pump();
    EXPECT_EQ(dlg.GetMenu(), &menu);
    const int bar = GetSystemMetrics(SM_CYMENU);
    CRect window_after, client_after, button_after;
    dlg.GetWindowRect(&window_after);
    dlg.GetClientRect(&client_after);
    dlg.GetDlgItem(kButton)->GetWindowRect(&button_after);
    dlg.ScreenToClient(&button_after);
    EXPECT_EQ(window_after, window_before) << "the window keeps its rectangle";
    EXPECT_EQ(client_after, CRect(0, 0, client_before.Width(), client_before.Height() - bar));
    EXPECT_EQ(button_after, button_before) << "controls keep their client places";
    ASSERT_FALSE(dlg.sizes.empty());
    EXPECT_EQ(dlg.sizes.back(), CSize(client_after.Width(), client_after.Height()));
    CRect moved(20, 30, 70, 50);
    dlg.GetDlgItem(kButton)->MoveWindow(&moved);
    dlg.GetDlgItem(kButton)->GetWindowRect(&button_after);
    dlg.ScreenToClient(&button_after);
    EXPECT_EQ(button_after, moved);
    dlg.GetDlgItem(kButton)->MoveWindow(&button_before);

    // The bar is drawn above the client area, which paints below it.
    QMenuBar* qbar = widget(dlg.m_hWnd)->findChild<QMenuBar*>();
    ASSERT_NE(qbar, nullptr);
    EXPECT_TRUE(qbar->isVisible());
    EXPECT_EQ(qbar->geometry(), QRect(0, 0, client_after.Width(), bar));
    ASSERT_EQ(qbar->actions().size(), 2);
    EXPECT_EQ(qbar->actions()[0]->text(), QStringLiteral("&File"));
    const mxtest::image img = mxtest::grab(dlg.m_hWnd);
    EXPECT_EQ(img.at(2, bar + 2), RGB(0, 0, 255));
    EXPECT_NE(img.at(2, 2), RGB(0, 0, 255));
    int dark = 0;
    for (int y = 0; y < bar; ++y)
        for (int x = 0; x < 40; ++x) dark += GetRValue(img.at(x, y)) < 100;
    EXPECT_GT(dark, 5) << "the bar's texts";

    // Commands chosen in the bar reach the dialog; a popup asks first.
    dlg.commands.clear();
    for (UINT id : kCommands) {
        QAction* a = bar_action(qbar, id);
        ASSERT_NE(a, nullptr) << id;
        a->trigger();
    }
    mxtest::pump();
    EXPECT_EQ(dlg.commands, std::vector<UINT>(std::begin(kCommands), std::end(kCommands)));
    QMenu* file = qbar->actions()[0]->menu();
    file->popup(QPoint(0, 0));
    mxtest::pump();
    EXPECT_FALSE(bar_action(qbar, 57609)->isEnabled());
    EXPECT_TRUE(bar_action(qbar, 33067)->isEnabled());
    file->close();

    // A press below the bar arrives in client coordinates.
    click_window(widget(dlg.m_hWnd)->windowHandle(), QPoint(200, bar + 100));
    mxtest::pump();
    EXPECT_EQ(dlg.clicks, std::vector<CPoint>{CPoint(200, 100)});

    // No menu: the bar goes and the client area is whole again.
    ASSERT_TRUE(dlg.SetMenu(nullptr));
    EXPECT_EQ(dlg.GetMenu(), nullptr);
    CRect client_end;
    dlg.GetClientRect(&client_end);
    EXPECT_EQ(client_end, client_before);
    dlg.GetDlgItem(kButton)->GetWindowRect(&button_after);
    dlg.ScreenToClient(&button_after);
    EXPECT_EQ(button_after, button_before);

    // The window's menu goes with the window.
    ASSERT_TRUE(dlg.SetMenu(&menu));
    dlg.DestroyWindow();
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
}

TEST_F(MenuBar, ChildPaneKeepsTheMenuAndShowsNothing) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "report", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300), nullptr, 0));
    CMenuDlg pane(kPane);
    ASSERT_TRUE(pane.Create(kPane, &top));
    top.ShowWindow(SW_SHOW);
    mxtest::pump();
    CRect before;
    pane.GetClientRect(&before);
    CMenu menu;
    build_menu(menu);
    EXPECT_TRUE(pane.SetMenu(&menu));
    EXPECT_EQ(pane.GetMenu(), &menu);
    pane.DrawMenuBar();
    mxtest::pump();
    CRect after;
    pane.GetClientRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(widget(top.m_hWnd)->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(top.GetMenu(), nullptr);
    top.DestroyWindow();
}

}  // namespace
