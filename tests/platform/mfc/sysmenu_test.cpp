// A window's icons, its system menu and Alt+Space, the minimised state, the
// drag-icon message and icons drawn into a DC.
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/qtbridge.h"
#include "mfckit.h"
#include "mfc/wnd/resimage.h"
#include "support/testkit.h"

namespace {

// Tests what belongs to a top-level window's frame: its icons, minimised state, system menu,
// styles and drag icon. The fixture registers two icons generated as PNG data, a red one of 32
// pixels and a blue one of 16, and removes them after each test. CSysWnd logs system commands,
// while alt_space sends the key events that open the system menu. Menus block until answered, so a
// responder is set up before the keys are sent. Some checks look through the window handle at the
// Qt widget behind it.
constexpr int kBigIcon = 3;
constexpr int kSmallIcon = 903;
constexpr UINT kAbout = 0x10;

// Encodes a solid image in memory. One flat colour lets a pixel check tell icon from background
// without knowing any artwork.
std::string png_bytes(int w, int h, QRgb fill) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(fill);
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // The size is passed explicitly because PNG data contains zero bytes, at which a plain C
    // string would end.
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables below hold bare pointers into these strings, so everything is static and
        // stays valid however often the set is registered again.
        static const std::string big = png_bytes(32, 32, qRgb(255, 0, 0));
        static const std::string small = png_bytes(16, 16, qRgb(0, 0, 255));
        static const mx::asset_res assets[] = {
            {"ICON", kBigIcon, nullptr, reinterpret_cast<const unsigned char*>(big.data()), big.size(),
             0xFFFFFFFFu},
            {"ICON", kSmallIcon, nullptr, reinterpret_cast<const unsigned char*>(small.data()), small.size(),
             0xFFFFFFFFu},
        };
        static const mx::resource_set set = {"frametest", nullptr, 0, nullptr, 0, assets, 2};
        mx::add_resource_set(&set);
    }
    void TearDown() override { mx::reset_resource_sets(); }
};

// A top-level window that logs its system commands and answers the drag
// icon, as the notifier's dialog does.
class CSysWnd : public CWnd {
public:
    std::vector<UINT> commands;
    HICON drag_icon = nullptr;

protected:
    // Logs first, then hands on everything but kAbout, so standard commands such as close still
    // take effect. The low four bits of a system command are masked off because the system uses
    // them itself, which is why kAbout has them clear.
    afx_msg void OnSysCommand(UINT id, LPARAM lp) {
        commands.push_back(id);
        if ((id & 0xFFF0) != kAbout) CWnd::OnSysCommand(id, lp);
    }
    afx_msg HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(drag_icon); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CSysWnd, CWnd)
    ON_WM_SYSCOMMAND()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

using mfctest::widget;

// The press opens the menu and returns only once it has been answered. The widget is looked up
// again for the release, because a pointer kept from before could refer to a destroyed window.
void alt_space(HWND w) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier, " ");
    QApplication::sendEvent(widget(w), &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::AltModifier, " ");
    if (QWidget* q = widget(w)) QApplication::sendEvent(q, &release);  // the menu may have closed it
}

TEST_F(Frame, IconsBothSizes) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "icons", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    HICON big = static_cast<HICON>(LoadImage(nullptr, MAKEINTRESOURCE(kBigIcon), IMAGE_ICON, 32, 32, 0));
    HICON small = static_cast<HICON>(
        LoadImage(nullptr, MAKEINTRESOURCE(kSmallIcon), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), 16, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(top.GetIcon(TRUE), nullptr);
    // SetIcon answers the icon it replaces, so the first call for each size gives null. The big
    // and small icons are kept apart: setting one leaves the other as it was.
    EXPECT_EQ(top.SetIcon(big, TRUE), nullptr);
    EXPECT_EQ(top.GetIcon(TRUE), big);
    EXPECT_EQ(top.GetIcon(FALSE), nullptr);
    EXPECT_EQ(top.SetIcon(small, FALSE), nullptr);
    EXPECT_EQ(top.GetIcon(FALSE), small);
    EXPECT_EQ(top.GetIcon(TRUE), big);
    // The window shows both images; the message answers the one replaced.
    QList<QSize> sizes = widget(top.m_hWnd)->windowIcon().availableSizes();
    EXPECT_TRUE(sizes.contains(QSize(16, 16)));
    EXPECT_TRUE(sizes.contains(QSize(32, 32)));
    // A zero handle clears the big icon and answers the old one, after which only the 16 pixel
    // image is left on the widget.
    EXPECT_EQ(reinterpret_cast<HICON>(top.SendMessage(WM_SETICON, ICON_BIG, 0)), big);
    EXPECT_EQ(top.GetIcon(TRUE), nullptr);
    EXPECT_EQ(widget(top.m_hWnd)->windowIcon().availableSizes(), QList<QSize>{QSize(16, 16)});
    top.DestroyWindow();
}

TEST_F(Frame, IconicFollowsTheWindowState) {
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "min", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    CWnd kid;
    ASSERT_TRUE(kid.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &top, 5));
    top.ShowWindow(SW_SHOW);
    EXPECT_FALSE(top.IsIconic());
    top.ShowWindow(SW_MINIMIZE);
    EXPECT_TRUE(top.IsIconic());
    EXPECT_FALSE(kid.IsIconic()) << "a child is never minimised";
    top.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(top.IsIconic());
    // The system menu's Minimize does the same.
    top.SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(top.IsIconic());
    top.DestroyWindow();
}

TEST_F(Frame, SystemMenuItemReachesOnSysCommand) {
    CSysWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "sys", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    top.ShowWindow(SW_SHOW);
    CMenu* menu = top.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(top.GetSystemMenu(FALSE), menu) << "one menu kept with the window";
    const UINT standard[] = {SC_RESTORE, SC_MINIMIZE, SC_CLOSE};
    // GetMenuState answers all bits set, that is -1, for an item that does not exist.
    for (UINT id : standard) EXPECT_NE(menu->GetMenuState(id, MF_BYCOMMAND), static_cast<UINT>(-1)) << id;
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, kAbout, "&About mxnotify...");
    {
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "About mxnotify", mxtest::command(kAbout)}});
        alt_space(top.m_hWnd);
    }
    // Opening the menu is itself a command: Alt+Space logs SC_KEYMENU, then the chosen item logs
    // kAbout.
    ASSERT_EQ(top.commands.size(), 2u);
    EXPECT_EQ(top.commands[0] & 0xFFF0, static_cast<UINT>(SC_KEYMENU));
    EXPECT_EQ(top.commands[1] & 0xFFF0, kAbout);
    EXPECT_TRUE(::IsWindow(top.m_hWnd));

    // Revert: the program's items are gone.
    EXPECT_EQ(top.GetSystemMenu(TRUE), nullptr);
    EXPECT_EQ(top.GetSystemMenu(FALSE)->GetMenuState(kAbout, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Close from the menu closes the window.
    top.commands.clear();
    {
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "Close", mxtest::command(SC_CLOSE)}});
        alt_space(top.m_hWnd);
    }
    // Only the last entry is checked, since SC_KEYMENU was logged before it.
    EXPECT_EQ(top.commands.back(), static_cast<UINT>(SC_CLOSE));
    // CSysWnd passed the command to the base class, which destroyed the window, so this test needs
    // no DestroyWindow.
    EXPECT_EQ(top.m_hWnd, nullptr);
}

TEST_F(Frame, AltSpaceInAChildAsksTheTopLevelWindow) {
    CSysWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "sys", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    CWnd kid;
    ASSERT_TRUE(kid.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &top, 5));
    top.ShowWindow(SW_SHOW);
    {
        // Answers the menu with command 0, which chooses nothing, so no second entry can follow
        // SC_KEYMENU in the log.
        mxtest::responder r({{mx::modal_kind::popup_menu, "", "Restore", mxtest::command(0)}});
        alt_space(kid.m_hWnd);
    }
    EXPECT_EQ(top.commands, std::vector<UINT>{SC_KEYMENU}) << "once, at the top-level window";
    top.DestroyWindow();
}

TEST_F(Frame, OverlappedStyleAtRunTimeKeepsTheRectangle) {
    CWnd pop;
    ASSERT_TRUE(pop.CreateEx(0, nullptr, "chart", WS_POPUP, CRect(100, 120, 500, 420), nullptr, 0));
    pop.ShowWindow(SW_SHOW);
    mxtest::pump();
    // Fetched once and used after each style change, so the changes must alter the existing widget
    // and not replace it.
    QWidget* q = widget(pop.m_hWnd);
    CRect before;
    pop.GetWindowRect(&before);
    EXPECT_TRUE(pop.ModifyStyle(0, WS_OVERLAPPEDWINDOW));
    mxtest::pump();
    // The style is a combination of several bits, so the masked value is compared with the whole
    // and not just tested for being nonzero.
    EXPECT_EQ(pop.GetStyle() & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    const Qt::WindowFlags f = q->windowFlags();
    EXPECT_TRUE(f & Qt::WindowTitleHint);
    EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f & Qt::FramelessWindowHint);
    // A window that cannot be resized has equal minimum and maximum sizes, so a difference means
    // the user can size it.
    EXPECT_NE(q->minimumSize(), q->maximumSize()) << "a sizing border";
    EXPECT_TRUE(pop.IsWindowVisible());
    CRect after;
    pop.GetWindowRect(&after);
    EXPECT_EQ(after, before);

    // Tool window and back to a plain popup.
    EXPECT_TRUE(pop.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_EQ(q->windowType(), Qt::Tool);
    EXPECT_TRUE(pop.ModifyStyle(WS_OVERLAPPEDWINDOW, 0));
    EXPECT_TRUE(q->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(q->minimumSize(), q->maximumSize());
    // Removing the frame must leave the outer rectangle where it was, just as adding it did.
    pop.GetWindowRect(&after);
    EXPECT_EQ(after, before);
    pop.DestroyWindow();
}

TEST_F(Frame, DragIconMessageAndDrawIcon) {
    CSysWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "drag", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
    top.drag_icon = LoadIcon(nullptr, MAKEINTRESOURCE(kBigIcon));
    EXPECT_EQ(reinterpret_cast<HICON>(top.SendMessage(WM_QUERYDRAGICON)), top.drag_icon);
    top.DestroyWindow();

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dc, 48, 48));
    CBitmap* old = dc.SelectObject(&bmp);
    // White paper makes each pixel the red icon did not touch recognisable.
    dc.FillSolidRect(0, 0, 48, 48, RGB(255, 255, 255));
    ASSERT_TRUE(dc.DrawIcon(4, 6, LoadIcon(nullptr, MAKEINTRESOURCE(kBigIcon))));
    EXPECT_FALSE(dc.DrawIcon(0, 0, nullptr));
    struct probe {
        int x, y;
        COLORREF want;
    };
    // The 32 pixel icon drawn at 4,6 covers x 4 to 35 and y 6 to 37. The first two probes are its
    // opposite corners; the others lie just outside the left, right and bottom edges.
    const probe probes[] = {{4, 6, RGB(255, 0, 0)},
                            {35, 37, RGB(255, 0, 0)},
                            {3, 6, RGB(255, 255, 255)},
                            {36, 20, RGB(255, 255, 255)},
                            {10, 38, RGB(255, 255, 255)}};
    for (const probe& p : probes) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.want) << p.x << "," << p.y;
    // Puts the original bitmap back, so that bmp is no longer selected when it is destroyed, which
    // happens before dc goes.
    dc.SelectObject(old);
}

}  // namespace
