// The application object: identity, the context menu it registers, the
// templates and their frames and views, the singletons, window activation,
// file deletion and the chart control's registration.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "apptest.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "link/net/webtask.h"
#include "textutil/dlog.h"
#include "win32/module.h"

namespace {

using apptest::AppTest;
using mx::modal_kind;

// "*" in an expected line stands for any text.
bool like(const std::string& want, const std::string& got) {
    // Only the first star is a wildcard, and a later one would be compared literally. "Operating
    // System: *(64 bit platform)" splits into a head of 18 characters and a tail of 17.
    const std::size_t star = want.find('*');
    if (star == std::string::npos) return want == got;
    const std::string head = want.substr(0, star), tail = want.substr(star + 1);
    // The length test comes first so that head and tail cannot share characters: with the 18 and
    // 17 above, a text needs at least 35. It also keeps got.size() - tail.size() from wrapping
    // below zero for a short text.
    return got.size() >= head.size() + tail.size() && got.compare(0, head.size(), head) == 0 &&
           got.compare(got.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(AppTest, Identity) {
    EXPECT_STREQ(apptitle, "Merovanix (3.00)");
    // The lock is named by the one build date, the one the login sends.
    EXPECT_EQ(std::string(app.mutexname), std::string("ZANT_MEROVANIX") + cwebtask::builddt());
    EXPECT_STREQ(app.getappidtab()->name(), "zuzadidu");
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(app.splashid(), 407);
    EXPECT_EQ(app.wssplashid(), 416);
    // The main frame's state hook registered the edit menu under "Edit".
    EXPECT_EQ(app.GetContextMenuManager()->GetMenuIdByName("Edit"), static_cast<UINT>(IDR_POPUP_EDIT));
    // A second registration pass over the same menu; the count must stay at 1, not grow to 2.
    app.PreLoadState();
    EXPECT_EQ(app.GetContextMenuManager()->GetMenuCount(), 1) << "once per menu";
}

TEST_F(AppTest, TemplatesFramesAndViews) {
    for (CDocTemplate* t : {app.querytemplate(), app.outputtemplate(), app.worksheettemplate(),
                            app.plannertemplate(), app.reporttemplate()})
        ASSERT_NE(t, nullptr);
    EXPECT_EQ(app.querytemplate()->GetResourceID(), 130u);
    EXPECT_EQ(app.worksheettemplate()->GetResourceID(), 142u);
    EXPECT_EQ(app.outputtemplate()->GetResourceID(), 140u);
    EXPECT_EQ(app.plannertemplate()->GetResourceID(), 163u);
    EXPECT_EQ(app.reporttemplate()->GetResourceID(), 372u);
    EXPECT_EQ(app.templates[cwinappex::tsixth], nullptr);
    // The five templates exist at this point, yet the document manager counts none. The
    // application object holds them itself, so the fixture has to delete them through
    // deletetemplates.
    EXPECT_EQ(mx::doc_manager()->GetDocTemplateCount(), 0) << "never in the framework's list";

    CDocTemplate* q = app.querytemplate();
    // This has to come before getframe, which opens the template's window; afterwards findframe
    // would find that one.
    EXPECT_EQ(app.findframe(q), nullptr) << "findframe opens nothing";
    CFrameWnd* f = app.getframe(q);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->IsWindowVisible()) << "opened hidden";
    EXPECT_EQ(app.getframe(q), f) << "opened once";
    EXPECT_EQ(app.findframe(q), f);
    // GetNextDoc sets pos to null after the last document, so the check below proves that getframe
    // made exactly one.
    POSITION pos = q->GetFirstDocPosition();
    CDocument* doc = q->GetNextDoc(pos);
    EXPECT_EQ(pos, nullptr);
    CView* first = app.getview(q);
    ASSERT_NE(first, nullptr);
    // A second view: the query template answers it, the others the first.
    CFrameWnd* f2 = q->CreateNewFrame(doc, nullptr);
    ASSERT_NE(f2, nullptr);
    // FALSE leaves the second frame hidden while its view still gets the initial update. Document
    // and template are shared, so only the view count tells the two windows apart.
    q->InitialUpdateFrame(f2, doc, FALSE);
    ASSERT_EQ(doc->view_count(), 2);
    CView* second = app.getview(q);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetParentFrame(), f2);
    EXPECT_EQ(app.getframe(q), f) << "the frame is the first view's";
    CDocTemplate* o = app.outputtemplate();
    // Nothing has opened the output template yet, so this also shows that getview opens the window
    // itself when there is none.
    CView* ov = app.getview(o);
    ASSERT_NE(ov, nullptr);
    CFrameWnd* of2 = o->CreateNewFrame(ov->GetDocument(), nullptr);
    o->InitialUpdateFrame(of2, ov->GetDocument(), FALSE);
    EXPECT_EQ(app.getview(o), ov);
    EXPECT_EQ(app.getframe(nullptr), nullptr);
    EXPECT_EQ(app.getview(nullptr), nullptr);
    EXPECT_EQ(app.getmainfrm(), frame);
    EXPECT_EQ(app.getribbon(), &frame->ribbon);
}

TEST_F(AppTest, ANeighbourWithoutClassesLeavesItsSlotNull) {
    // The service now answers -1 instead of its classes. The slot changes only when the templates
    // are made again, hence the call after it.
    sheetsvc.has = false;
    templates();
    EXPECT_EQ(app.worksheettemplate(), nullptr);
    EXPECT_NE(app.querytemplate(), nullptr);
    // The worksheet template is null here, so this depends on getframe and getview accepting a
    // null template.
    EXPECT_EQ(app.getframe(app.worksheettemplate()), nullptr);
    EXPECT_EQ(app.getview(app.worksheettemplate()), nullptr);
    // An identity without rows: only the report template, which needs none.
    sheetsvc.has = true;
    // The application object is global and outlives the test, so the name is put back right after
    // the templates are made and before the checks.
    std::snprintf(app.appid.idname, sizeof app.appid.idname, "%s", "nobody");
    templates();
    std::snprintf(app.appid.idname, sizeof app.appid.idname, "%s", cwcw::kclient);
    EXPECT_EQ(app.querytemplate(), nullptr);
    EXPECT_EQ(app.worksheettemplate(), nullptr);
    EXPECT_EQ(app.outputtemplate(), nullptr);
    EXPECT_EQ(app.plannertemplate(), nullptr);
    EXPECT_NE(app.reporttemplate(), nullptr);
}

TEST_F(AppTest, ActivateShowsTheFrameOfTheLetter) {
    const struct {
        int letter;
        CDocTemplate* t;
    } rows[] = {{'q', app.querytemplate()}, {'r', app.outputtemplate()}, {'t', app.worksheettemplate()}};
    // Each letter must open its frame, make it the active child and maximize it. The frames of
    // earlier rows stay open, so the active child has to change with every row.
    for (const auto& r : rows) {
        app.activatewnd(r.letter);
        mxtest::pump();
        CFrameWnd* f = app.findframe(r.t);
        ASSERT_NE(f, nullptr) << r.letter;
        BOOL maximized = FALSE;
        EXPECT_EQ(frame->MDIGetActive(&maximized), f) << r.letter;
        EXPECT_TRUE(maximized) << r.letter;
    }
    app.activatewnd('x');
    // Planner and report frames are still unopened after q, r, t and x. The check on the report
    // template must precede the letter s, which opens it.
    EXPECT_EQ(app.findframe(app.plannertemplate()), nullptr) << "other letters open nothing";
    EXPECT_EQ(app.findframe(app.reporttemplate()), nullptr);
    app.activatewnd('s');
    EXPECT_NE(app.findframe(app.reporttemplate()), nullptr) << "the report viewer";
}

TEST_F(AppTest, DeleteFiles) {
    namespace fs = std::filesystem;
    const std::string dir = folder("tmp");
    struct {
        const char* name;
        const char* ext;
        // The names expected to remain directly in the folder, in sorted order. An empty or null
        // name deletes nothing, even with "*" as the extension, while "*" with "*" takes the three
        // files and leaves the subfolder.
        std::vector<std::string> left;
    } rows[] = {
        {"a", "txt", {"a.rcod", "b.txt", "sub"}},
        {"*", "rcod", {"a.txt", "b.txt", "sub"}},
        {"*", "*", {"sub"}},
        {"", "txt", {"a.rcod", "a.txt", "b.txt", "sub"}},
        {nullptr, "*", {"a.rcod", "a.txt", "b.txt", "sub"}},
    };
    for (const auto& r : rows) {
        // Every row starts from the same four files, so no row depends on what an earlier one
        // deleted.
        fs::remove_all(dir);
        fs::create_directories(dir + "/sub");
        for (const char* n : {"a.txt", "b.txt", "a.rcod", "sub/c.txt"}) std::ofstream(dir + "/" + n) << "x";
        delfiles(dir.c_str(), r.name, r.ext);
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
        // A directory iterator promises no order, and the comparison with the expected list needs
        // one.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, r.left) << (r.name ? r.name : "null") << "." << r.ext;
        EXPECT_TRUE(fs::exists(dir + "/sub/c.txt")) << "never below the folder";
    }
    // Nothing is compared after these two calls; they only have to return when there is no folder.
    delfiles("", "*", "*");
    delfiles(nullptr, "*", "*");
}

TEST_F(AppTest, ChartDialogIsMadeOnceItsWindowExists) {
    // The fake viewer refuses the first window. The failure must not be remembered: the second
    // call tries again, which makes two attempts, and the third returns the dialog already made,
    // so the count stays at 2.
    view.createfails = 1;
    EXPECT_EQ(app.getchartexdlg(), nullptr) << "no window: no dialog";
    CWnd* dlg = app.getchartexdlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(view.creates, 2);
    EXPECT_EQ(dlg->GetParent(), frame);
    EXPECT_EQ(app.getchartexdlg(), dlg);
    EXPECT_EQ(view.creates, 2) << "made once";
    EXPECT_EQ(cwinappex::getdownloader(), cwinappex::getdownloader());
    EXPECT_NE(cwinappex::getdownloader(), nullptr);
    EXPECT_EQ(cwinappex::getcsectex(), nullptr) << "no report language yet";
}

// The chart control: the registry road as the platform answers it, the
// other roads through the step's seams.
TEST_F(AppTest, ChartRegistration) {
    apptest::logfile log;
    const std::string program = win32::module_path();
    const std::string own = std::string(glob.startupdir) + "\\zantsys2.bin";
    // 1 is S_FALSE, which SUCCEEDED would accept. The "refused" row expects FAILED for it, so a
    // non-negative code alone does not count as registered.
    HRESULT (*failing)() = [] { return static_cast<HRESULT>(1); };
    HRESULT (*fine)() = [] { return static_cast<HRESULT>(0); };
    struct {
        const char* name;
        const char* clsid;    // null: the registry
        const char* path;     // null: the registry
        // Replaces only what gets loaded. The "not loadable" row sets "missing.bin", yet its log
        // lines and message box still name the path in own.
        const char* library;  // null: "zantsys2.bin"
        HRESULT (*entry)();   // null: one that succeeds
        bool noentry;         // the module lacks the entry point
        int rc;
        std::vector<std::string> lines;  // of the registration log
        // The start of the expected message box, to which the loop appends own; null where no box
        // may appear. It is set exactly in the rows whose rc is -1.
        const char* box;
    } rows[] = {
        {"registry",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         false,
         0,
         {"Operating System: *(64 bit platform)",
          "FOUND VALID ZANTSYS2 PATH FROM REGISTRY [" + program + "]!"},
         nullptr},
        {"no registration",
         "",
         nullptr,
         nullptr,
         nullptr,
         false,
         0,
         {"REGISTERING CHART USING PATH[" + own + "]", "CHART REGISTRATION STATUS: [SUCCESS]"},
         nullptr},
        {"path gone",
         nullptr,
         "/nonexistent/zantsys2.bin",
         nullptr,
         nullptr,
         false,
         0,
         {"Operating System: *(64 bit platform)",
          "ZANTSYS2.BIN PATH IN REGISTRY INACCESSIBLE[/nonexistent/zantsys2.bin]!",
          "REGISTERING CHART USING PATH[" + own + "]", "CHART REGISTRATION STATUS: [SUCCESS]"},
         nullptr},
        {"not loadable",
         "",
         nullptr,
         "missing.bin",
         nullptr,
         false,
         -1,
         {"REGISTERING CHART USING PATH[" + own + "]", "Unable to load chart functionalities*"},
         "Unable to load chart functionalities from following file: \n"},
        {"refused",
         "",
         nullptr,
         nullptr,
         failing,
         false,
         -1,
         {"REGISTERING CHART USING PATH[" + own + "]", "CHART REGISTRATION STATUS: [FAILED]",
          "Unable to register chart*"},
         "Unable to register chart from the following file: \n"},
        {"no entry point",
         "",
         nullptr,
         nullptr,
         nullptr,
         true,
         -1,
         {"REGISTERING CHART USING PATH[" + own + "]", "Unable to register chart*"},
         "Unable to register chart from the following file: \n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The registration log gathers lines across calls, so without this a row would also count
        // those of the rows before it.
        app.clearreglog();
        app.chartclsid = r.clsid;
        app.chartpath = r.path;
        app.chartlibrary = r.library;
        // The entry point is registered under a module and function name, so each row replaces the
        // previous row's. A null pointer stands for a module that lacks the function.
        win32::register_proc(
            "zantsys2.bin", "DllRegisterServer",
            r.noentry ? nullptr
                      : reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(r.entry ? r.entry : fine)));
        int rc;
        if (r.box) {
            // The responder must exist before regchart is called, because the message box is modal
            // and waits inside that call for its answer.
            mxtest::responder resp(
                {{modal_kind::message_box, "", std::string(r.box) + own, mxtest::answer(IDOK)}});
            rc = app.regchart();
        } else {
            rc = app.regchart();
        }
        EXPECT_EQ(rc, r.rc);
        std::vector<std::string> got;
        const std::string reg = app.reglog();
        // Every entry ends in a newline followed by a colon, and end + 2 steps over both:
        // "A\n:B\n:" yields "A" and "B". A newline without the colon stays inside its entry.
        for (std::size_t at = 0, end; (end = reg.find("\n:", at)) != std::string::npos; at = end + 2)
            got.push_back(reg.substr(at, end - at));
        // An assertion, not an expectation, because the loop below indexes r.lines by the size of
        // got.
        ASSERT_EQ(got.size(), r.lines.size()) << reg;
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(like(r.lines[i], got[i])) << got[i];
        // Every line went to the debug log at once.
        const std::string trace = log.text();
        // Only the first 30 characters are searched for. For "CHART REGISTRATION STATUS:
        // [SUCCESS]" that reaches "[SU", still enough to tell it from "[FA".
        for (const std::string& l : got) EXPECT_NE(trace.find(l.substr(0, 30)), std::string::npos) << l;
    }
    // The registered entry point and the overrides on the global application outlast this test, so
    // a succeeding entry and null overrides are left behind.
    win32::register_proc("zantsys2.bin", "DllRegisterServer",
                         reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(fine)));
    app.chartclsid = app.chartpath = app.chartlibrary = nullptr;
    // The expected answer follows the pointer size of the build: 8 bytes give 1, anything else 0.
    EXPECT_EQ(cwinappex::iswow64(), sizeof(void*) == 8 ? 1 : 0);
}

}  // namespace
