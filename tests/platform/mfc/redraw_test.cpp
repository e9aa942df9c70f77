// Redraw switched off: invalidation and the loop do not paint, an explicit
// update does (the window itself, and a child or grandchild of the window
// whose redraw is off), and switching redraw back on lets paints through.
#include <gtest/gtest.h>

#include "support/testkit.h"

namespace {

class CPaintCount : public CWnd {
public:
    int paints = 0;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaintCount, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Redraw, ExplicitUpdatesPaintWhileRedrawIsOff) {
    CPaintCount top, mid, leaf;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 160, 120), nullptr, 0));
    ASSERT_TRUE(mid.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 110, 90), &top, 1));
    ASSERT_TRUE(leaf.Create(nullptr, "", WS_VISIBLE, CRect(5, 5, 60, 40), &mid, 2));
    ASSERT_TRUE(mxtest::run_until([&] { return top.paints && mid.paints && leaf.paints; }));

    struct row {
        const char* what;
        CWnd* off;  // the window whose redraw is switched off
        CPaintCount* target;
    };
    const row rows[] = {
        {"the window itself", &top, &top},
        {"a child of the window", &top, &mid},
        {"a grandchild (a message pane inside a locked page)", &top, &leaf},
        {"a child whose own redraw is off", &mid, &mid},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        r.off->SetRedraw(FALSE);
        int before = r.target->paints;
        r.target->Invalidate();
        mxtest::pump();
        EXPECT_EQ(r.target->paints, before) << "invalidation does not paint while redraw is off";
        r.target->UpdateWindow();
        EXPECT_GT(r.target->paints, before) << "the explicit update painted before returning";
        int after = r.target->paints;
        r.target->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_GT(r.target->paints, after);
        // Still off afterwards: the loop paints nothing on its own.
        after = r.target->paints;
        r.target->Invalidate();
        mxtest::pump();
        EXPECT_EQ(r.target->paints, after);
        r.off->SetRedraw(TRUE);
        r.target->Invalidate();
        EXPECT_TRUE(mxtest::run_until([&] { return r.target->paints > after; })) << "redraw back on";
    }
}

TEST(Redraw, UpdateLockStillWinsOverAnExplicitUpdate) {
    CPaintCount top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, CRect(0, 0, 80, 60), nullptr, 0));
    ASSERT_TRUE(mxtest::run_until([&] { return top.paints > 0; }));
    ASSERT_TRUE(top.LockWindowUpdate());
    int before = top.paints;
    top.UpdateWindow();
    EXPECT_EQ(top.paints, before);
    top.UnlockWindowUpdate();
    EXPECT_TRUE(mxtest::run_until([&] { return top.paints > before; }));
}

}  // namespace
