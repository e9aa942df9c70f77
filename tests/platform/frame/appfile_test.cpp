// The application's File New and File Open over its document manager.
#include <gtest/gtest.h>

#include <fstream>

#include "client/client_ids.h"
#include "mfc/frame/doc.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/view.h"
#include "mfc/wnd/winapp.h"
#include "support/testkit.h"
#include "tempdir.h"

// Swaps the application's document manager for an empty one and gives it a fresh main frame, then
// runs the file commands and counts the documents they leave in the template. Dialogs are answered
// by a scripted responder. The application object outlives each test, so its own manager is saved
// before and put back after.
extern const mx::resource_set res_client;

namespace {

class FileDoc : public CDocument {
    DECLARE_DYNCREATE(FileDoc)
public:
    // Accepts any path without reading it, so a test depends only on the command passing the path
    // on.
    BOOL OnOpenDocument(LPCSTR) override { return TRUE; }
};
IMPLEMENT_DYNCREATE(FileDoc, CDocument)
class FileFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(FileFrame)
};
IMPLEMENT_DYNCREATE(FileFrame, CMDIChildWnd)
class FileView : public CView {
    DECLARE_DYNCREATE(FileView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(FileView, CView)

mx::modal_reply chosen(int code, const std::string& path) {
    mx::modal_reply r = mxtest::answer(code);
    // A cancelled dialog is given an empty path and so its reply lists no file at all.
    if (!path.empty()) r.paths.push_back(path);
    return r;
}

class AppFile : public ::testing::Test {
protected:
    CWinApp* app = AfxGetApp();
    CDocManager* saved = nullptr;
    CDocManager manager;
    CMultiDocTemplate* tmpl = nullptr;
    CMDIFrameWnd* main = new CMDIFrameWnd;  // where templates put their frames
    void SetUp() override {
        ASSERT_NE(app, nullptr);
        mx::add_resource_set(&res_client);
        saved = app->m_pDocManager;
        app->m_pDocManager = &manager;
        ASSERT_TRUE(main->LoadFrame(IDR_MAINFRM));
        app->m_pMainWnd = main;
    }
    void TearDown() override {
        // Starts again from the first document on each pass, because closing one takes it out of
        // the list being walked. This comes before the main frame goes, as the documents' frames
        // live inside it.
        if (tmpl)
            while (POSITION pos = tmpl->GetFirstDocPosition()) tmpl->GetNextDoc(pos)->OnCloseDocument();
        mxtest::pump();
        // Cleared before the frame deletes itself, so the application is not left with a dangling
        // pointer.
        app->m_pMainWnd = nullptr;
        main->DestroyWindow();  // the frame deletes itself
        app->m_pDocManager = saved;
    }
    void addtemplate() {
        tmpl = new CMultiDocTemplate(IDR_MAINFRM, RUNTIME_CLASS(FileDoc), RUNTIME_CLASS(FileFrame),
                                     RUNTIME_CLASS(FileView));
        // From here the template is left to the manager; the fixture keeps only a pointer for
        // counting and closing.
        manager.AddDocTemplate(tmpl);
    }
    // Gives 0 when no template was added. GetNextDoc moves pos on, so two documents take n from 0
    // to 2 before pos becomes null.
    int docs() const {
        int n = 0;
        for (POSITION pos = tmpl ? tmpl->GetFirstDocPosition() : nullptr; pos; ++n) tmpl->GetNextDoc(pos);
        return n;
    }
};

// The application's own empty manager: neither command does anything
// (the strict responder fails on any dialog).
TEST_F(AppFile, EmptyManagerDoesNothing) {
    app->OnFileNew();
    app->OnFileOpen();
    // The commands must also cope with no manager at all, not just with an empty one.
    app->m_pDocManager = nullptr;
    app->OnFileNew();
    app->OnFileOpen();
    app->m_pDocManager = &manager;
}

TEST_F(AppFile, NewOpensADocumentOfTheFirstTemplate) {
    addtemplate();
    // No responder is set up, so with a single template the command must not ask which one to use.
    app->OnFileNew();
    EXPECT_EQ(docs(), 1);
}

TEST_F(AppFile, OpenAsksForTheFile) {
    addtemplate();
    mxtest::TempDir dir;
    const std::string path = dir.file("a.txt");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command opens it.
    std::ofstream(path) << "x";
    {
        mxtest::responder r({{mx::modal_kind::file_dialog, "", "", chosen(IDCANCEL, "")}});
        app->OnFileOpen();
    }
    EXPECT_EQ(docs(), 0);
    {
        mxtest::responder r({{mx::modal_kind::file_dialog, "", "", chosen(IDOK, path)}});
        app->OnFileOpen();
    }
    ASSERT_EQ(docs(), 1);
    POSITION pos = tmpl->GetFirstDocPosition();
    EXPECT_EQ(std::string(tmpl->GetNextDoc(pos)->GetPathName().GetString()), path);
}

// Print setup asks the print-setup dialog and keeps nothing on Cancel.
TEST_F(AppFile, PrintSetupAsksTheDialog) {
    mxtest::responder r({{mx::modal_kind::print_dialog, "", "", mxtest::answer(IDCANCEL)}});
    app->OnFilePrintSetup();
}

}  // namespace
