// MDI activation gives the activated child's view the focus, as the
// system's MDI activation does: whether the child became active through
// MDIActivate (the window menu), MDINext (Ctrl+F6), a click into a control
// of its view or the focus given to its frame, the view's WM_SETFOCUS
// handler runs. A clicked control keeps the focus; activating the active
// child again changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "mfc/frame/framewnd.h"
#include "mfc/wnd/controls.h"
#include "support/testkit.h"

namespace {

std::vector<HWND> g_focused;  // the views whose WM_SETFOCUS handler ran, in order
CWinAppEx g_app;

class Doc : public CDocument {
    DECLARE_DYNCREATE(Doc)
};
IMPLEMENT_DYNCREATE(Doc, CDocument)

class View : public CView {
    DECLARE_DYNCREATE(View)
public:
    CEdit edit;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (CView::OnCreate(cs) == -1) return -1;
        CRect rc(10, 10, 150, 34);
        return edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rc, this, 100) ? 0 : -1;
    }
    void OnSetFocus(CWnd* old) {
        g_focused.push_back(m_hWnd);
        CView::OnSetFocus(old);
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(View, CView)
BEGIN_MESSAGE_MAP(View, CView)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

class Child : public CMDIChildWndEx {
    DECLARE_DYNCREATE(Child)
};
IMPLEMENT_DYNCREATE(Child, CMDIChildWndEx)

class MdiFocus : public ::testing::Test {
public:  // reached from the table's actions
    CMDIFrameWndEx* frame = new CMDIFrameWndEx;
    CMultiDocTemplate* tpl =
        new CMultiDocTemplate(1, RUNTIME_CLASS(Doc), RUNTIME_CLASS(Child), RUNTIME_CLASS(View));
    View* a = nullptr;
    View* b = nullptr;
    CMDIChildWnd* ca = nullptr;
    CMDIChildWnd* cb = nullptr;

protected:
    void SetUp() override {
        ASSERT_TRUE(frame->LoadFrame(1));
        AfxGetApp()->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
        frame->MoveWindow(0, 0, 800, 600);
        a = open();
        b = open();
        ASSERT_TRUE(a && b);
        ca = static_cast<CMDIChildWnd*>(a->GetParentFrame());
        cb = static_cast<CMDIChildWnd*>(b->GetParentFrame());
        // Side by side, so that a click can reach either view.
        frame->MDITile(MDITILE_HORIZONTAL);
        mxtest::pump();
    }
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        frame->DestroyWindow();
        mxtest::pump();
        delete tpl;
        g_focused.clear();
    }
    View* open() {
        CDocument* d = tpl->OpenDocumentFile(nullptr);
        if (!d) return nullptr;
        POSITION p = d->GetFirstViewPosition();
        return dynamic_cast<View*>(d->GetNextView(p));
    }
    // The child b active with the focus in its view; the log emptied.
    void startonb() {
        frame->MDIActivate(cb);
        mxtest::pump();
        ASSERT_EQ(frame->MDIGetActive(), cb);
        g_focused.clear();
    }
};

TEST_F(MdiFocus, EachRoadOfActivationFocusesTheView) {
    struct row {
        const char* name;
        std::function<void(MdiFocus&)> act;
        bool onedit;  // where the focus ends: a's edit, else a's view
    } rows[] = {
        {"MDIActivate", [](MdiFocus& t) { t.frame->MDIActivate(t.ca); }, false},
        {"child's MDIActivate", [](MdiFocus& t) { t.ca->MDIActivate(); }, false},
        {"MDINext", [](MdiFocus& t) { t.frame->MDINext(); }, false},
        {"Ctrl+F6", [](MdiFocus& t) { mxtest::press_key(t.b->m_hWnd, VK_F6, MK_CONTROL); }, false},
        {"click into a control",
         [](MdiFocus& t) {
             mxtest::mouse_press(t.a->edit.m_hWnd, 5, 5);
             mxtest::mouse_release(t.a->edit.m_hWnd, 5, 5);
         },
         true},
        {"the frame's focus", [](MdiFocus& t) { t.ca->SetFocus(); }, false},
        {"a hidden child shown again",
         [](MdiFocus& t) {
             t.frame->MDIActivate(t.ca);
             t.ca->ShowWindow(SW_HIDE);
             mxtest::pump();
             g_focused.clear();
             t.frame->MDIActivate(t.ca);
         },
         false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        startonb();
        r.act(*this);
        mxtest::pump();
        EXPECT_EQ(frame->MDIGetActive(), ca);
        EXPECT_EQ(g_focused.empty() ? nullptr : g_focused.front(), a->m_hWnd);
        EXPECT_EQ(::GetFocus(), r.onedit ? a->edit.m_hWnd : a->m_hWnd);
    }
}

TEST_F(MdiFocus, TheActiveChildAgainKeepsTheFocus) {
    // The focus on a control of the active child's view stays there when
    // the child is activated again (as the main window coming back to the
    // front does): the view gets no second WM_SETFOCUS.
    frame->MDIActivate(ca);
    a->edit.SetFocus();
    mxtest::pump();
    ASSERT_EQ(::GetFocus(), a->edit.m_hWnd);
    g_focused.clear();
    frame->MDIActivate(ca);
    mxtest::pump();
    EXPECT_TRUE(g_focused.empty());
    EXPECT_EQ(::GetFocus(), a->edit.m_hWnd);
}

// A window of its own (a progress or message window) shown over the main
// window takes the activation and, hidden or destroyed, gives it to
// nobody: the main frame takes it back, as the system gives it back to the
// owner, with the focus where it was. A disabled main frame is left alone.
TEST_F(MdiFocus, TheMainWindowTakesTheActivationBack) {
    struct row {
        const char* name;
        bool destroy;   // else the window hides
        bool disabled;  // the main window is disabled while the window goes
    } rows[] = {
        {"destroyed", true, false},
        {"hidden", false, false},
        {"destroyed, the main window disabled", true, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        frame->MDIActivate(ca);
        a->edit.SetFocus();
        mxtest::pump();
        ASSERT_EQ(::GetFocus(), a->edit.m_hWnd);
        CWnd other;
        ASSERT_TRUE(
            other.CreateEx(0, nullptr, "other", WS_POPUP | WS_CAPTION, CRect(50, 50, 250, 150), nullptr, 0));
        other.ShowWindow(SW_SHOW);
        ::SetFocus(other.m_hWnd);
        mxtest::pump();
        ASSERT_EQ(::GetActiveWindow(), other.m_hWnd);
        if (r.disabled) frame->EnableWindow(FALSE);
        if (r.destroy)
            other.DestroyWindow();
        else
            other.ShowWindow(SW_HIDE);
        mxtest::pump();
        EXPECT_EQ(::GetActiveWindow(), r.disabled ? nullptr : frame->m_hWnd);
        EXPECT_EQ(::GetFocus(), r.disabled ? nullptr : a->edit.m_hWnd);
        frame->EnableWindow(TRUE);
        if (other.m_hWnd) other.DestroyWindow();
        mxtest::pump();
    }
}

// With no window active (the main window was disabled while the one that
// had the activation went), the focus the program gives to a view
// activates the main window again, as the system's does, so it is not
// lost; in a main window still disabled it is given nowhere.
TEST_F(MdiFocus, AFocusGivenInAnInactiveMainWindowActivatesIt) {
    struct row {
        const char* name;
        std::function<void(MdiFocus&)> act;
        bool disabled;  // the main window stays disabled
    } rows[] = {
        {"the view's SetFocus", [](MdiFocus& t) { t.a->SetFocus(); }, false},
        {"MDIActivate", [](MdiFocus& t) { t.frame->MDIActivate(t.ca); }, false},
        {"the view's SetFocus, the main window disabled", [](MdiFocus& t) { t.a->SetFocus(); }, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        startonb();
        CWnd other;
        ASSERT_TRUE(
            other.CreateEx(0, nullptr, "other", WS_POPUP | WS_CAPTION, CRect(50, 50, 250, 150), nullptr, 0));
        other.ShowWindow(SW_SHOW);
        ::SetFocus(other.m_hWnd);
        mxtest::pump();
        ASSERT_EQ(::GetActiveWindow(), other.m_hWnd);
        frame->EnableWindow(FALSE);
        other.DestroyWindow();
        mxtest::pump();
        ASSERT_EQ(::GetActiveWindow(), nullptr);
        if (!r.disabled) frame->EnableWindow(TRUE);
        g_focused.clear();
        r.act(*this);
        mxtest::pump();
        if (r.disabled) {
            EXPECT_EQ(::GetActiveWindow(), nullptr);
            EXPECT_EQ(::GetFocus(), nullptr);
            frame->EnableWindow(TRUE);
            continue;
        }
        EXPECT_EQ(::GetActiveWindow(), frame->m_hWnd);
        EXPECT_EQ(frame->MDIGetActive(), ca);
        EXPECT_EQ(::GetFocus(), a->m_hWnd);
        EXPECT_EQ(g_focused.empty() ? nullptr : g_focused.front(), a->m_hWnd);
    }
}

}  // namespace
