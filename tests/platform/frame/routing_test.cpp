// A small MDI application with two document templates: commands reach the
// active view first and the frame when the view has no handler; CCmdUI
// disables commands without handlers; a document dies with its last view.
#include <gtest/gtest.h>

#include "client/client_ids.h"
#include "fixtures/fixtures_ids.h"
#include "mfc/frame/cmdreg.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/frameres.h"

extern const mx::resource_set res_client;
extern const mx::resource_set res_fixtures;

namespace {

std::vector<std::string> g_routelog;
CWinAppEx g_app;  // the application at the end of the route

class TDoc : public CDocument {
    DECLARE_DYNCREATE(TDoc)
public:
    static int alive;
    TDoc() { ++alive; }
    ~TDoc() override { --alive; }
};
int TDoc::alive = 0;
IMPLEMENT_DYNCREATE(TDoc, CDocument)

class ViewA : public CView {
    DECLARE_DYNCREATE(ViewA)
public:
    int updates = 0;
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }
    void OnOne() { g_routelog.push_back("viewA:1"); }
    void OnCheckUi(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(ViewA, CView)
BEGIN_MESSAGE_MAP(ViewA, CView)
    ON_COMMAND(40001, &ViewA::OnOne)
    ON_UPDATE_COMMAND_UI(40003, &ViewA::OnCheckUi)
END_MESSAGE_MAP()

class ViewB : public CView {
    DECLARE_DYNCREATE(ViewB)
};
IMPLEMENT_DYNCREATE(ViewB, CView)

class Child : public CMDIChildWndEx {
    DECLARE_DYNCREATE(Child)
};
IMPLEMENT_DYNCREATE(Child, CMDIChildWndEx)

class MainFrame : public CMDIFrameWndEx {
public:
    void OnOne() { g_routelog.push_back("frame:1"); }
    void OnTwo() { g_routelog.push_back("frame:2"); }
    void OnThree() {}
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(MainFrame, CMDIFrameWndEx)
    ON_COMMAND(40001, &MainFrame::OnOne)
    ON_COMMAND(40002, &MainFrame::OnTwo)
    ON_COMMAND(40003, &MainFrame::OnThree)
    ON_COMMAND(13, &MainFrame::OnTwo)
END_MESSAGE_MAP()

struct Fixture : ::testing::Test {
    void SetUp() override {
        mx::add_resource_set(&res_client);
        g_routelog.clear();
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
        AfxGetApp()->m_pMainWnd = frame;
    }
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        frame->DestroyWindow();  // the frame deletes itself
        delete ta;
        delete tb;
    }
    MainFrame* frame = new MainFrame;
    CMultiDocTemplate* ta =
        new CMultiDocTemplate(IDR_MAINFRM, RUNTIME_CLASS(TDoc), RUNTIME_CLASS(Child), RUNTIME_CLASS(ViewA));
    CMultiDocTemplate* tb =
        new CMultiDocTemplate(IDR_MAINFRM, RUNTIME_CLASS(TDoc), RUNTIME_CLASS(Child), RUNTIME_CLASS(ViewB));
};

TEST_F(Fixture, LoadFrameReadsTitleAndMenu) {
    EXPECT_EQ(frame->GetTitle(), CString("Merovanix"));
    CMenu* bar = CMenu::FromHandle(frame->GetMenu());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMenuItemCount(), 2);
    EXPECT_EQ(bar->GetSubMenu(0)->GetMenuItemID(2), 57665u);
}

TEST_F(Fixture, CommandsRouteToActiveViewThenFrame) {
    CDocument* a = ta->OpenDocumentFile(nullptr);
    CDocument* b = tb->OpenDocumentFile(nullptr);
    ASSERT_TRUE(a && b);
    struct row {
        CDocument* active;
        UINT cmd;
        const char* expect;
    } rows[] = {
        {a, 40001, "viewA:1"},  // the view of A handles it
        {b, 40001, "frame:1"},  // view B has none: the frame
        {a, 40002, "frame:2"},
        {b, 13, "frame:2"},  // a low id is an ordinary command
    };
    for (const row& r : rows) {
        POSITION p = r.active->GetFirstViewPosition();
        CView* v = r.active->GetNextView(p);
        frame->MDIActivate(v->GetParentFrame());
        g_routelog.clear();
        frame->SendMessage(WM_COMMAND, r.cmd, 0);
        ASSERT_EQ(g_routelog.size(), 1u) << r.cmd;
        EXPECT_EQ(g_routelog[0], r.expect) << r.cmd;
    }
}

TEST_F(Fixture, CmdUiDisablesWithoutHandlerAndChecks) {
    ta->OpenDocumentFile(nullptr);
    struct row {
        UINT id;
        BOOL enabled;
        int check;
    } rows[] = {{40002, TRUE, -1}, {40099, FALSE, -1}, {40003, TRUE, 1}};
    for (const row& r : rows) {
        CCmdUI ui;
        ui.m_nID = r.id;
        ui.DoUpdate(frame, TRUE);
        EXPECT_EQ(ui.m_enabled, r.enabled) << r.id;
        EXPECT_EQ(ui.m_check, r.check) << r.id;
    }
}

TEST_F(Fixture, DocumentDiesWithLastViewAndUpdatesViews) {
    int before = TDoc::alive;
    CDocument* d = ta->OpenDocumentFile(nullptr, FALSE);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(TDoc::alive, before + 1);
    POSITION p = d->GetFirstViewPosition();
    auto* v = static_cast<ViewA*>(d->GetNextView(p));
    int u = v->updates;
    d->UpdateAllViews(nullptr);
    EXPECT_EQ(v->updates, u + 1);
    d->UpdateAllViews(v);  // the sender is skipped
    EXPECT_EQ(v->updates, u + 1);
    v->GetParentFrame()->DestroyWindow();
    EXPECT_EQ(TDoc::alive, before);
    EXPECT_EQ(ta->GetFirstDocPosition(), nullptr);
}

// Commands a library registers (mfc/frame/cmdreg.h): answered after the
// application, from the main frame's route and from a child's own; a map
// entry of the route wins, the newest registration of an id answers.
void regrun11() { g_routelog.push_back("reg:11"); }
void regrun12() { g_routelog.push_back("reg:12"); }
void regold13() { g_routelog.push_back("reg:13 old"); }
void regnew13() { g_routelog.push_back("reg:13 new"); }
void regrun01() { g_routelog.push_back("reg:1"); }
void regoff12(CCmdUI* ui) {
    ui->Enable(FALSE);
    ui->SetCheck(1);
}
void regon14(CCmdUI* ui) { ui->Enable(TRUE); }
const mx::cmdreg kreg11(40011, &regrun11);
const mx::cmdreg kreg12(40012, &regrun12, &regoff12);
const mx::cmdreg kreg13old(40013, &regold13);
const mx::cmdreg kreg13new(40013, &regnew13);
const mx::cmdreg kreg14(40014, nullptr, &regon14);  // an enable rule without a handler
const mx::cmdreg kreg01(40001, &regrun01);          // the view and the frame map 40001

TEST_F(Fixture, RegisteredCommandsAnswerAfterTheApplication) {
    CDocument* a = ta->OpenDocumentFile(nullptr);
    CDocument* b = tb->OpenDocumentFile(nullptr);
    ASSERT_TRUE(a && b);
    POSITION p = b->GetFirstViewPosition();
    CFrameWnd* childb = b->GetNextView(p)->GetParentFrame();
    frame->MDIActivate(childb);
    const struct {
        CWnd* to;  // the main frame, or a child frame directly
        UINT cmd;
        const char* expect;  // null: nothing runs
    } runs[] = {
        {frame, 40011, "reg:11"},     {childb, 40011, "reg:11"}, {frame, 40012, "reg:12"},
        {frame, 40013, "reg:13 new"}, {frame, 40001, "frame:1"},  // the map wins
        {frame, 40014, nullptr},      {frame, 40098, nullptr},
    };
    for (const auto& r : runs) {
        g_routelog.clear();
        r.to->SendMessage(WM_COMMAND, r.cmd, 0);
        if (!r.expect) {
            EXPECT_TRUE(g_routelog.empty()) << r.cmd;
            continue;
        }
        ASSERT_EQ(g_routelog.size(), 1u) << r.cmd;
        EXPECT_EQ(g_routelog[0], r.expect) << r.cmd;
    }
    const struct {
        UINT id;
        BOOL enabled;
        int check;
    } updates[] = {
        {40011, TRUE, -1}, {40012, FALSE, 1}, {40013, TRUE, -1}, {40014, TRUE, -1}, {40098, FALSE, -1}};
    for (const auto& u : updates) {
        for (CWnd* target : {static_cast<CWnd*>(frame), static_cast<CWnd*>(childb)}) {
            CCmdUI ui;
            ui.m_nID = u.id;
            ui.DoUpdate(target, TRUE);
            EXPECT_EQ(ui.m_enabled, u.enabled) << u.id;
            EXPECT_EQ(ui.m_check, u.check) << u.id;
        }
    }
    EXPECT_EQ(mx::cmdreg::find(40013)->id(), 40013u);
    EXPECT_EQ(mx::cmdreg::find(40099), nullptr);
}

TEST(FrameResources, RibbonSourceHasTheFiveTabsAndSharedIds) {
    mx::add_resource_set(&res_client);
    mx::add_resource_set(&res_fixtures);
    const mx::ribbon_res* r = mx::find_ribbon(IDR_RIBBON_FIXTURE);
    ASSERT_NE(r, nullptr);
    std::vector<std::string> cats;
    int exchange = 0;
    for (std::size_t i = 0; i < r->count; ++i) {
        if (std::string(r->items[i].kind) == "category") cats.push_back(r->items[i].text);
        if (r->items[i].id == 32830) ++exchange;
    }
    EXPECT_EQ(cats, (std::vector<std::string>{"Query Builder", "Output View ", "Report Viewer/Chart Plotter",
                                              "Work Sheet", "Commands History and Planner"}));
    EXPECT_EQ(exchange, 2);  // duplicate ids are allowed among ribbon elements
    const mx::accel_table_res* a = mx::find_accelerators(IDR_MAINFRM);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->items[1].key, 'Q');
    EXPECT_EQ(a->items[1].fVirt, 0x1 | 0x8);
}

}  // namespace

// A frame whose OnCreate refuses is destroyed (and deleted) inside the
// create; LoadFrame answers FALSE without touching the dead object (the
// sanitizer build catches a write after the delete).
namespace {
class RefusingFrame : public CFrameWnd {
public:
    static int alive;
    RefusingFrame() { ++alive; }
    ~RefusingFrame() override { --alive; }
    int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()
};
int RefusingFrame::alive = 0;
BEGIN_MESSAGE_MAP(RefusingFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()
}  // namespace

TEST(FrameCreate, ARefusedCreateAnswersFalseAndFreesTheFrame) {
    auto* f = new RefusingFrame;
    EXPECT_FALSE(f->LoadFrame(IDR_MAINFRM));
    EXPECT_EQ(RefusingFrame::alive, 0);
}
