// Dialogs from the real templates: every control where the dialog-unit
// formula puts it, class names and order, the settings dialog's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "client/client_ids.h"
#include "common/common_ids.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/dialog.h"
#include "support/testkit.h"

namespace {

class DialogTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
    }
    void TearDown() override { mx::reset_resource_sets(); }
};

// MulDiv with halves away from zero, written out independently.
int muldiv(int a, int b, int c) {
    double v = static_cast<double>(a) * b / c;
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

RECT child_rect(CWnd& dlg, HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    dlg.ScreenToClient(&r);
    return r;
}

TEST_F(DialogTemplates, EveryTemplateBuildsWithItsRectangles) {
    const mx::dlg_template* all[512];
    std::size_t n = mx::dialog_templates(all, std::size(all));
    ASSERT_LE(n, std::size(all));  // the count answered may pass the room given
    ASSERT_GE(n, 7u);              // 100, 376, 379, 429, 5024, 5026, 30043
    for (std::size_t k = 0; k < n; ++k) {
        const mx::dlg_template& t = *all[k];
        SCOPED_TRACE("dialog " + std::to_string(t.id));
        int bx = 0, by = 0;
        mx::dialog_base_units(t.face, t.points, &bx, &by, nullptr, nullptr);
        bool small = t.points == 8;
        EXPECT_EQ(bx, small ? 6 : 7);
        EXPECT_EQ(by, small ? 13 : 16);
        CDialog dlg;
        // Child templates (the file dialog's panes) need a parent window.
        CWnd pane_parent;
        if (t.style & WS_CHILD)
            pane_parent.CreateEx(0, nullptr, "parent", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0);
        ASSERT_TRUE(dlg.Create(static_cast<UINT>(t.id), (t.style & WS_CHILD) ? &pane_parent : nullptr));
        RECT client{};
        dlg.GetClientRect(&client);
        EXPECT_EQ(client.right, muldiv(t.cx, bx, 4));
        EXPECT_EQ(client.bottom, muldiv(t.cy, by, 8));
        // Count and order: the child walk is template order.
        std::vector<HWND> kids;
        for (CWnd* c = dlg.GetWindow(GW_CHILD); c; c = c->GetWindow(GW_HWNDNEXT)) kids.push_back(c->m_hWnd);
        ASSERT_EQ(kids.size(), t.count);
        for (std::size_t i = 0; i < t.count; ++i) {
            const mx::dlg_item& it = t.items[i];
            SCOPED_TRACE("item " + std::to_string(i) + " id " + std::to_string(it.id));
            EXPECT_EQ(::GetDlgCtrlID(kids[i]), it.id);
            char cls[64] = {};
            ::GetClassNameA(kids[i], cls, sizeof cls);
            EXPECT_STREQ(cls, it.wndclass);
            RECT r = child_rect(dlg, kids[i]);
            EXPECT_EQ(r.left, muldiv(it.x, bx, 4));
            EXPECT_EQ(r.top, muldiv(it.y, by, 8));
            EXPECT_EQ(r.right, muldiv(it.x + it.cx, bx, 4));
            if (std::strcmp(it.wndclass, "ComboBox") == 0 || std::strcmp(it.wndclass, "ComboBoxEx32") == 0)
                EXPECT_EQ(r.bottom - r.top, small ? 21 : 24);  // the closed combo
            else
                EXPECT_EQ(r.bottom, muldiv(it.y + it.cy, by, 8));
        }
        dlg.DestroyWindow();
    }
}

TEST_F(DialogTemplates, SettingsDialogMatchesTheWorkedExample) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    RECT client{};
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.right, 513);
    EXPECT_EQ(client.bottom, 328);
    RECT grid = child_rect(dlg, dlg.GetDlgItem(1207)->m_hWnd);
    EXPECT_EQ(grid.left, 143);
    EXPECT_EQ(grid.top, 26);
    EXPECT_EQ(grid.right, 503);
    EXPECT_EQ(grid.bottom, 270);
    char cls[32];
    ::GetClassNameA(dlg.GetDlgItem(1207)->m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "GXWND");
    // Styles answer each kind's Windows bits.
    EXPECT_EQ(dlg.GetDlgItem(IDOK)->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_DEFPUSHBUTTON));
    EXPECT_TRUE(dlg.GetDlgItem(1206)->GetStyle() & WS_VSCROLL);
    CString text;
    dlg.GetDlgItem(3005)->GetWindowText(text);
    EXPECT_STREQ(text.GetString(), "Reset Selected &Section");
    dlg.DestroyWindow();
}

TEST_F(DialogTemplates, MessageWindowShowsItsIconAndBigFont) {
    CDialogEx dlg;
    ASSERT_TRUE(dlg.Create(IDD_MSGWND));
    // "Microsoft Sans Serif" 10: 7 x 16 base units.
    RECT client{};
    dlg.GetClientRect(&client);
    EXPECT_EQ(client.right, muldiv(308, 7, 4));
    EXPECT_EQ(client.bottom, muldiv(50, 16, 8));
    // The group box is a sibling in template order, not a parent.
    CWnd* frame = dlg.GetDlgItem(1069);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetParent(), &dlg);
    EXPECT_EQ(frame->GetStyle() & BS_TYPEMASK, static_cast<DWORD>(BS_GROUPBOX));
    EXPECT_EQ(dlg.GetDlgItem(1068)->GetParent(), &dlg);
    dlg.DestroyWindow();
}

TEST_F(DialogTemplates, SettingsDialogPixels) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SETTINGS));
    dlg.ShowWindow(SW_SHOW);
    mxtest::pump();
    mxtest::image img = mxtest::grab(dlg.m_hWnd);
    ASSERT_EQ(img.width, 513);
    ASSERT_EQ(img.height, 328);
    COLORREF face = img.at(2, 2);
    // Inside the list box (1206: 11,26 to 141,270): its white base.
    COLORREF list = img.at(76, 150);
    EXPECT_EQ(list, RGB(255, 255, 255));
    EXPECT_NE(list, face);
    // The grid placeholder (143,26 to 503,270) is an empty host: the
    // dialog's face shows through until the grid fills it; the gap between
    // list and grid is face too.
    EXPECT_EQ(img.at(320, 150), face);
    EXPECT_EQ(img.at(142, 150), face);
    // The list box's frame is drawn at its left edge.
    EXPECT_NE(img.at(11, 150), list);
    dlg.DestroyWindow();
}

TEST_F(DialogTemplates, MissingTemplateFails) {
    CDialog dlg;
    EXPECT_FALSE(dlg.Create(4242u));
    CDialog modal(4242u);
    EXPECT_EQ(modal.DoModal(), -1);
}

TEST_F(DialogTemplates, AnimationClipsOpenOrFail) {
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_PROGRESS));
    auto* anim = static_cast<CAnimateCtrl*>(dlg.GetDlgItem(1238));
    char cls[32];
    ::GetClassNameA(anim->m_hWnd, cls, sizeof cls);
    ASSERT_STREQ(cls, "SysAnimate32");
    EXPECT_TRUE(anim->Open(IDA_SEARCH));
    EXPECT_TRUE(anim->Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1)));
    EXPECT_TRUE(anim->Stop());
    EXPECT_FALSE(anim->Open(999));
    dlg.DestroyWindow();
}

}  // namespace
