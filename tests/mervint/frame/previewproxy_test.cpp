// The shared print preview in a frame of its own: forwarding to the
// target, the main window handed back when the preview closes, and a
// preview that cannot start leaving no frame or template behind.
#include <gtest/gtest.h>

#include "client/client_ids.h"
#include "frame/cpreviewproxy.h"
#include "mfc/base/cmdids.h"
#include "mfc/base/resources.h"
#include "mfc/wnd/print.h"
#include "support/testkit.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

// A view that previews two pages and counts the printing calls and its
// Print command.
class pageview : public CView {
public:
    int prepared = 0, begun = 0, pages = 0, ended = 0, printed = 0;
    BOOL OnPreparePrinting(CPrintInfo* info) override {
        ++prepared;
        info->SetMaxPage(2);
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++begun; }
    void OnPrint(CDC* dc, CPrintInfo*) override {
        ++pages;
        dc->TextOut(100, 100, "page");
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++ended; }
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override {
        if (id == ID_FILE_PRINTBT && code == CN_COMMAND && !info) {
            ++printed;
            return TRUE;
        }
        return CView::OnCmdMsg(id, code, extra, info);
    }
};

// A forwarding view whose preview never starts.
class refusingproxy : public cpreviewproxy {
    DECLARE_DYNCREATE(refusingproxy)
public:
    BOOL dopreview() override { return FALSE; }
};
IMPLEMENT_DYNCREATE(refusingproxy, cpreviewproxy)

class PreviewProxy : public ::testing::Test {
protected:
    CWnd mainwnd;
    pageview* view = nullptr;  // a child of the main window, freed with it

    void SetUp() override {
        mx::add_resource_set(&res_common);
        mx::add_resource_set(&res_client);
        ASSERT_TRUE(mainwnd.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                     CRect(10, 20, 610, 420), nullptr, 0));
        AfxGetApp()->m_pMainWnd = &mainwnd;
        view = new pageview;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &mainwnd,
                                 AFX_IDW_PANE_FIRST));
    }
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        mainwnd.DestroyWindow();
        mxtest::pump();
        mx::reset_resource_sets();
    }
};

TEST_F(PreviewProxy, PreviewForwardsAndGivesTheMainWindowBack) {
    ASSERT_EQ(cpreviewproxy::start(view, RUNTIME_CLASS(cpreviewproxy), RUNTIME_CLASS(cpreviewprint)), 0);
    auto* preview = dynamic_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd);
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(static_cast<CWnd*>(preview), &mainwnd);
    EXPECT_FALSE(mainwnd.IsWindowVisible());
    EXPECT_TRUE(preview->IsPrintPreview());
    EXPECT_NE(cpreviewproxy::previewtemplate, nullptr);
    EXPECT_EQ(cpreviewproxy::previewview, view);
    ASSERT_NE(preview->preview_view(), nullptr);
    EXPECT_EQ(preview->preview_view()->GetPageCount(), 2u);
    EXPECT_EQ(view->prepared, 1);
    EXPECT_GE(view->pages, 1);
    auto* forward = dynamic_cast<cpreviewproxy*>(preview->preview_view()->GetPrintView());
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward->target, view);
    // The frame's Print reaches the target's Print.
    forward->SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
    EXPECT_EQ(view->printed, 1);
    // The tool bar's Print closes the preview, then the target prints.
    HWND previewwnd = preview->m_hWnd;
    preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PRINT, 0);
    mxtest::pump();
    EXPECT_EQ(view->printed, 2);
    EXPECT_EQ(view->ended, 1);
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, &mainwnd);
    EXPECT_TRUE(mainwnd.IsWindowVisible());
    EXPECT_EQ(cpreviewproxy::previewtemplate, nullptr);
    EXPECT_FALSE(::IsWindow(previewwnd));
}

TEST_F(PreviewProxy, APreviewThatCannotStartLeavesNothingBehind) {
    EXPECT_EQ(cpreviewproxy::start(view, RUNTIME_CLASS(refusingproxy), RUNTIME_CLASS(cpreviewprint)), -1);
    mxtest::pump();
    EXPECT_EQ(AfxGetApp()->m_pMainWnd, &mainwnd);
    EXPECT_TRUE(mainwnd.IsWindowVisible());
    EXPECT_EQ(cpreviewproxy::previewtemplate, nullptr);
    // Without a target or a main window nothing starts.
    EXPECT_EQ(cpreviewproxy::start(nullptr, RUNTIME_CLASS(cpreviewproxy), RUNTIME_CLASS(cpreviewprint)), -1);
    AfxGetApp()->m_pMainWnd = nullptr;
    EXPECT_EQ(cpreviewproxy::start(view, RUNTIME_CLASS(cpreviewproxy), RUNTIME_CLASS(cpreviewprint)), -1);
    EXPECT_EQ(cpreviewproxy::previewtemplate, nullptr);
    // A forwarding view without a target prints nothing.
    cpreviewproxy lone;
    CPrintInfo info;
    EXPECT_FALSE(lone.OnPreparePrinting(&info));
}

}  // namespace
