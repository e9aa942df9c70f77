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

}  // namespace
