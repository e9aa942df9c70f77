// The report windows: containers from their lines, the forwarded commands
// and check states, the update rules, F5 and Ctrl+F, the focus marking,
// closing all windows after one question, the observation count and the
// document's rules.
#include <cstring>

#include "core/cglob.h"
#include "mfc/frame/cmdui.h"
#include "settings/cwini.h"
#include "viewertest.h"

namespace {

using mx::modal_kind;
using viewertest::reccontainer;
using viewertest::ViewerTest;

constexpr char kreport[] = "ReportContainer -type{MR-ME-GG}";
constexpr char kchart[] = "ChartContainer -type{GG}";

using Window = ViewerTest;

TEST_F(Window, ContainerLines) {
    const struct {
        const char* line;
        int rc;
        int kind;
    } rows[] = {
        {"ReportContainer -type{MR-ME-GG}", 0, crepview::kreport},
        {"  chartcontainer -type{GG}", 0, crepview::kchart},
        {"\tCHARTCONTAINER", 0, crepview::kchart},
        {"reportcontainerX -type{SR}", -1, crepview::knone},
        {"report container", -1, crepview::knone},
        {"", -1, crepview::knone},
    };
    ASSERT_EQ(open(nullptr), 0);
    crepview* v = views().front();
    for (const auto& r : rows) {
        reccontainer::inits.clear();
        crepview fresh;  // a view without a window keeps no container of a failed line
        EXPECT_EQ(fresh.createcontainer(r.line), r.rc) << r.line;
        EXPECT_EQ(fresh.containerkind(), r.kind) << r.line;
        if (r.rc == 0) {
            ASSERT_EQ(reccontainer::inits.size(), 1u) << r.line;
            EXPECT_EQ(reccontainer::inits[0], r.line) << "init gets the whole line";
        } else {
            EXPECT_TRUE(reccontainer::inits.empty()) << r.line;
        }
    }
    // In a window the container fills the view; a failed init hides it.
    reccontainer::initanswer = 3;
    EXPECT_EQ(v->createcontainer(kreport), 3);
    ASSERT_NE(v->container(), nullptr);
    EXPECT_FALSE(v->container()->IsWindowVisible());
    reccontainer::initanswer = 0;
    EXPECT_EQ(v->createcontainer(kchart), 0);
    EXPECT_TRUE(v->container()->IsWindowVisible());
    CRect vr, cr;
    v->GetClientRect(&vr);
    v->container()->GetWindowRect(&cr);
    v->ScreenToClient(&cr);
    EXPECT_EQ(cr.left, 0);
    EXPECT_EQ(cr.top, 0);
    // An unregistered kind word: -1.
    crepview::registermaker("chartcontainer", {});
    crepview bare;
    EXPECT_EQ(bare.createcontainer(kchart), -1);
}

TEST_F(Window, CommandsSendTheirTexts) {
    const struct {
        UINT id;
        const char* text;
    } rows[] = {
        {32816, "OnFileExcel"},        {33099, "OnFilePrintMultiple"},
        {32823, "OnEditClearAllCpy"},  {32831, "OnEditClearSelCpy"},
        {32923, "OnEditClearSelCpy"},  {32908, "OnEditClearFavourite"},
        {32828, "OnViewToggle"},       {57606, "OnFilePrintSetup"},
        {57609, "OnFilePrintPreview"}, {32920, "OnFilePrintBT"},
        {57608, "OnFilePrintDirect"},  {33067, "OnFileExportOutput"},
        {33186, "OnFileExportChart"},  {33057, "OnEditDelSelLines"},
        {33058, "OnEditDelAllLines"},  {33059, "OnEditProperties"},
        {57634, "OnEditCopy"},         {32868, "OnViewZoomIn"},
        {32905, "OnViewZoomOut"},      {32867, "OnViewZoomNormal"},
        {33062, "OnViewLegendRight"},  {33063, "OnViewLegendLeft"},
        {33064, "OnViewLegendBottom"}, {33065, "OnViewLegendTop"},
        {33066, "OnViewLegendNone"},   {33060, "OnViewPageSingle"},
        {33061, "OnViewPageMulti"},    {33095, "OnViewScroll"},
        {33094, "OnViewLine"},         {32859, "upload"},
        {32865, "download"},           {32927, "find"},
    };
    ASSERT_EQ(open(kreport), 0);
    crepview* v = views().front();
    for (const auto& r : rows) {
        box(v)->log.clear();
        frame->SendMessage(WM_COMMAND, r.id, 0);
        ASSERT_EQ(box(v)->log.size(), 1u) << r.id;
        EXPECT_EQ(box(v)->log[0], r.text) << r.id;
    }
    // Help does nothing; a view without a container sends nothing.
    box(v)->log.clear();
    frame->SendMessage(WM_COMMAND, 57670, 0);
    EXPECT_TRUE(box(v)->log.empty());
}

TEST_F(Window, CheckStates) {
    using c = crepview::checks;
    const struct {
        UINT id;
        c want;  // scroll line top bottom left right none single multi
    } rows[] = {
        {33065, {1, 0, 1, 0, 0, 0, 0, 1, 0}}, {33062, {1, 0, 0, 0, 0, 1, 0, 1, 0}},
        {33063, {1, 0, 0, 0, 1, 0, 0, 1, 0}}, {33066, {1, 0, 0, 0, 0, 0, 1, 1, 0}},
        {33064, {1, 0, 0, 1, 0, 0, 0, 1, 0}}, {33061, {1, 0, 0, 1, 0, 0, 0, 0, 1}},
        {33094, {0, 1, 0, 1, 0, 0, 0, 0, 1}}, {33060, {0, 1, 0, 1, 0, 0, 0, 1, 0}},
        {33095, {1, 0, 0, 1, 0, 0, 0, 1, 0}},
    };
    ASSERT_EQ(open(kchart), 0);
    crepview* v = views().front();
    for (const auto& r : rows) {
        frame->SendMessage(WM_COMMAND, r.id, 0);
        const c& s = v->checkstate();
        const int got[] = {s.scroll, s.line, s.top, s.bottom, s.left, s.right, s.none, s.single, s.multi};
        const int want[] = {r.want.scroll, r.want.line, r.want.top,    r.want.bottom, r.want.left,
                            r.want.right,  r.want.none, r.want.single, r.want.multi};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << r.id << " state " << i;
        // The check mark on the ribbon element follows.
        CCmdUI ui;
        ui.m_nID = r.id;
        ui.DoUpdate(v, TRUE);
        EXPECT_EQ(ui.m_check, 1) << r.id;
    }
    // Reloading a chart redraws it through its maker's hook and resets.
    frame->SendMessage(WM_COMMAND, 32814, 0);
    EXPECT_EQ(reccontainer::reloads, 1);
    EXPECT_EQ(v->checkstate().multi, 0);
    EXPECT_EQ(v->checkstate().scroll, 1);
}

// The update rules in a report window, a chart window and a view without a
// container: E enabled, D disabled, C enabled and checked, U unchecked.
TEST_F(Window, UpdateRules) {
    const struct {
        UINT id;
        const char* want;  // report, chart, none
    } rows[] = {
        {32816, "EDD"}, {32908, "EDD"}, {32920, "EDD"}, {32927, "EDD"}, {33230, "EDD"}, {32868, "EDD"},
        {32867, "EDD"}, {32905, "EDD"}, {33067, "DED"}, {33186, "DED"}, {33057, "DED"}, {33058, "DED"},
        {33059, "DED"}, {57634, "DED"}, {32914, "DED"}, {32821, "DED"}, {32915, "DED"}, {32871, "DED"},
        {33062, "DUD"}, {33063, "DUD"}, {33064, "DCD"}, {33065, "DUD"}, {33066, "DUD"}, {33095, "DCD"},
        {33094, "DUD"}, {33060, "DCD"}, {33061, "DUD"}, {32823, "EDD"}, {32831, "DED"}, {33099, "DDD"},
        {32828, "EEE"}, {32837, "EEE"}, {32830, "EEE"}, {32822, "EEE"}, {32859, "EEE"}, {32865, "EEE"},
        {32870, "EEE"}, {32814, "EEE"}, {57604, "DDD"}, {32845, "DDD"}, {57600, "DDD"}, {57601, "DDD"},
        {57608, "EED"}, {32809, "DDD"},
    };
    ASSERT_EQ(open(kreport), 0);
    ASSERT_EQ(open(kchart), 0);
    ASSERT_EQ(open(nullptr), 0);
    std::vector<crepview*> v = views();
    ASSERT_EQ(v.size(), 3u);
    // The report window may clear all companies, the chart window selected
    // ones; neither is a multiple viewer.
    reccontainer::answers = {{"CanClearAllCpy", 0}, {"CanClearSelCpy", -1}};
    box(v[1])->log.clear();
    for (int w = 0; w < 3; ++w) {
        if (w == 1) reccontainer::answers = {{"CanClearAllCpy", -1}, {"CanClearSelCpy", 0}};
        for (const auto& r : rows) {
            CCmdUI ui;
            ui.m_nID = r.id;
            ui.DoUpdate(v[static_cast<std::size_t>(w)], TRUE);
            const char want = r.want[w];
            EXPECT_EQ(ui.m_enabled != FALSE, want != 'D') << r.id << " window " << w;
            if (want == 'C' || want == 'U') {
                EXPECT_EQ(ui.m_check, want == 'C' ? 1 : 0) << r.id << " window " << w;
            }
        }
    }
    // Through the main frame's route to the active report window, as the
    // ribbon's elements are updated.
    for (int w : {0, 1}) {
        static_cast<CMDIChildWnd*>(v[static_cast<std::size_t>(w)]->GetParentFrame())->MDIActivate();
        mxtest::pump();
        for (UINT id : {32816u, 33067u}) {
            CCmdUI ui;
            ui.m_nID = id;
            ui.DoUpdate(frame, TRUE);
            EXPECT_EQ(ui.m_enabled != FALSE, (id == 32816u) == (w == 0)) << id << " window " << w;
        }
    }
    // Next window: enabled with more than one layout window.
    app.containercount = 2;
    CCmdUI ui;
    ui.m_nID = 32809;
    ui.DoUpdate(v[0], TRUE);
    EXPECT_TRUE(ui.m_enabled);
}

TEST_F(Window, F5WalksTheWindowsAndCtrlFFinds) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(open(kreport), 0);
    ASSERT_EQ(open(kchart), 0);
    std::vector<crepview*> v = views();
    ASSERT_EQ(v.size(), 4u);
    MSG f5{};
    f5.hwnd = v[3]->m_hWnd;
    f5.message = WM_KEYDOWN;
    f5.wParam = VK_F5;
    v[3]->PreTranslateMessage(&f5);
    mxtest::pump();
    EXPECT_EQ(frame->MDIGetActive(), v[0]->GetParentFrame()) << "after the last comes the first";
    f5.hwnd = v[0]->m_hWnd;
    v[0]->PreTranslateMessage(&f5);
    mxtest::pump();
    EXPECT_EQ(frame->MDIGetActive(), v[1]->GetParentFrame());

    // F alone finds nothing; Ctrl+F finds in a report window only.
    for (crepview* w : {v[0], v[3]}) box(w)->log.clear();
    ASSERT_TRUE(mxtest::press_key(v[0]->m_hWnd, 'F'));
    EXPECT_TRUE(box(v[0])->log.empty());
    ASSERT_TRUE(mxtest::press_key(v[0]->m_hWnd, 'F', MK_CONTROL));
    EXPECT_EQ(box(v[0])->log, std::vector<std::string>{"find"});
    ASSERT_TRUE(mxtest::press_key(v[3]->m_hWnd, 'F', MK_CONTROL));
    EXPECT_TRUE(box(v[3])->log.empty());
}

TEST_F(Window, F5WithMaximisedWindows) {
    winisettext("Report_Viewer", "Maximize_Window", "1");
    for (int i = 0; i < 2; ++i) ASSERT_EQ(open(kreport), 0);
    std::vector<crepview*> v = views();
    auto* target = static_cast<CMDIChildWnd*>(v[0]->GetParentFrame());
    v[1]->nextview();
    mxtest::pump();
    BOOL maximized = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&maximized), target);
    EXPECT_TRUE(maximized);
    winisettext("Report_Viewer", "Maximize_Window", "0");
    v[0]->nextview();
    mxtest::pump();
    EXPECT_EQ(frame->MDIGetActive(&maximized), v[1]->GetParentFrame());
    EXPECT_FALSE(maximized) << "restored";
}

TEST_F(Window, FocusMarksOneWindowAndSwitchesTheTab) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(open(kreport), 0);
    std::vector<crepview*> v = views();
    for (int i = 0; i < 3; ++i)
        v[static_cast<std::size_t>(i)]->setcaption(("Window " + std::to_string(i)).c_str());
    cmfcribbonbar& bar = frame->ribbon;
    glob.uiready = 1;  // the ribbon switches tabs only once the program runs
    // A switch by program, not by the user's hand.
    bar.SetActiveCategory(bar.GetCategory(glob.catquery));
    glob.nocatswitch = 0;
    for (int pick : {1, 2, 0}) {
        v[static_cast<std::size_t>(pick)]->SetFocus();
        mxtest::pump();
        int marked = 0;
        for (int i = 0; i < 3; ++i) {
            const std::string t = title(v[static_cast<std::size_t>(i)]);
            const bool on = t.rfind("Active ", 0) == 0;
            marked += on;
            EXPECT_EQ(on, i == pick) << t;
            EXPECT_EQ(v[static_cast<std::size_t>(i)]->isactive(), i == pick ? 1 : 0);
        }
        EXPECT_EQ(marked, 1);
        EXPECT_EQ(title(v[static_cast<std::size_t>(pick)]), "Active Window " + std::to_string(pick));
        EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(glob.catreport));
        EXPECT_EQ(app.getactiverepview(), v[static_cast<std::size_t>(pick)]);
    }
    // The one-shot flag keeps the tab once.
    bar.SetActiveCategory(bar.GetCategory(glob.catquery));
    glob.nocatswitch = 1;
    v[1]->SetFocus();
    mxtest::pump();
    EXPECT_EQ(bar.GetActiveCategory(), bar.GetCategory(glob.catquery));
    EXPECT_EQ(glob.nocatswitch, 0);
    // A document update leaves exactly the "Active " window marked.
    doc()->settitle("0|C1");
    int marks = 0;
    for (crepview* w : v) marks += w->isactive();
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(v[1]->isactive(), 1);
    glob.uiready = 0;
}

TEST_F(Window, CloseOneAsksOnceForAll) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(open(kreport), 0);
    CFrameWnd* middle = views()[1]->GetParentFrame();
    {
        mxtest::responder r({{modal_kind::message_box, "", crepchildframe::kquestion, mxtest::answer(IDNO)}});
        middle->SendMessage(WM_CLOSE);
        mxtest::pump();
    }
    EXPECT_EQ(views().size(), 3u) << "No closes none";
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", crepchildframe::kquestion, mxtest::answer(IDYES)}});
        middle->SendMessage(WM_CLOSE);
        mxtest::pump();
    }
    EXPECT_TRUE(views().empty()) << "Yes closes all three";
    // The program's end asks nothing.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(open(kreport), 0);
}

// The count is the report tab's box's pick; the query builder's tab holds
// an empty box of the same command, which is found first on the ribbon and
// must not turn the pick into a count of 0.
TEST_F(Window, ObservationCount) {
    ASSERT_EQ(open(kreport), 0);
    CMFCRibbonCategory* report = frame->ribbon.GetCategory(glob.catreport);
    CMFCRibbonCategory* query = frame->ribbon.GetCategory(glob.catquery);
    ASSERT_TRUE(report && query);
    auto* combo = dynamic_cast<CMFCRibbonComboBox*>(report->FindByID(33230));
    auto* empty = dynamic_cast<CMFCRibbonComboBox*>(query->FindByID(33230));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(combo, empty);
    empty->RemoveAllItems();
    const struct {
        const char* item;
        int count;
    } rows[] = {{"5", 5}, {"Default", -1}, {"120", 120}, {"DEFAULT", -1}};
    for (const auto& r : rows) {
        combo->RemoveAllItems();
        combo->AddItem("Default");
        combo->AddItem(r.item);
        combo->SelectItem(1);
        glob.obscount = 99;
        frame->SendMessage(WM_COMMAND, 33230, 0);
        EXPECT_EQ(glob.obscount, r.count) << r.item;
    }
}

TEST_F(Window, EntitiesAndCommandsThroughTheService) {
    ASSERT_EQ(open(kreport), 0);
    crepview* v = views().front();
    svcviewer& s = svc::viewer();
    EXPECT_EQ(s.addentities(v, "0|Acme|C1", 1, "select{1}"), 7);
    EXPECT_EQ(s.addentities(v, "", 1, "select{1}"), -1);
    EXPECT_EQ(box(v)->log.back(), "addentities 0|Acme|C1 1 select{1}");
    s.repcmd(v, "clearselections", nullptr, 0, nullptr);
    EXPECT_EQ(box(v)->log.back(), "clearselections");
    EXPECT_EQ(s.layoutkind(v), 11) << "MR-ME-GG";
    // The one entity-list window takes the entities of other windows.
    s.updatesinglelayout(doc());
    EXPECT_EQ(s.singlelayout(doc()), 1);
    EXPECT_EQ(s.getrepview(), v);
    EXPECT_EQ(s.settitle(v, "Caption"), 0);
    EXPECT_EQ(title(v), "Caption");
    EXPECT_EQ(std::string(doc()->GetTitle().GetString()), "Caption");
}

TEST_F(Window, DocumentRules) {
    ASSERT_EQ(open(kreport), 0);
    crepdoc* d = doc();
    crepview* v = views().front();
    char code[400], shade[20];
    // An empty shade changes nothing and updates no view.
    box(v)->log.clear();
    d->setreport("ZANT|R1|DEF", "");
    d->getreport(code, sizeof code, shade, sizeof shade);
    EXPECT_STREQ(code, "");
    EXPECT_TRUE(box(v)->log.empty());
    d->setreport("ZANT|R1|DEF", "DEF");
    d->getreport(code, sizeof code, shade, sizeof shade);
    EXPECT_STREQ(code, "ZANT|R1|DEF");
    EXPECT_EQ(box(v)->log, std::vector<std::string>{"refresh"});
    EXPECT_EQ(d->getreport(nullptr, 0, shade, sizeof shade), -1);

    // 250 characters: without "@" the first 199; with items the last whole
    // one within 199.
    char buf[crepdoc::ktitle];
    const std::string plain(250, 'x');
    d->settitle(plain.c_str());
    d->gettitle(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), plain.substr(0, 199));
    std::string items;
    while (items.size() < 250) items += "0|C" + std::to_string(items.size()) + "@";
    d->settitle(items.c_str());
    d->gettitle(buf, sizeof buf);
    const std::string cut = items.substr(0, items.rfind('@', 198));
    EXPECT_EQ(std::string(buf), cut);
    // A limit that ends an item keeps that item.
    const std::string whole = "0|C1@0|" + std::string(192, 'y');  // 199 characters
    d->settitle((whole + "@0|C2@0|" + std::string(60, 'z')).c_str());
    d->gettitle(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), whole);
    d->settitle(items.c_str());
    d->settitle("");
    d->gettitle(buf, sizeof buf);
    EXPECT_EQ(std::string(buf), cut) << "an empty text is ignored";
    EXPECT_EQ(d->gettitle(nullptr, 5), -1);

    // One entity-list window makes the single flag; a second clears it.
    d->updsinglelayout();
    EXPECT_EQ(d->issinglelayout(), 1);
    ASSERT_EQ(open("ReportContainer -type{SR-ME}"), 0);
    d->updsinglelayout();
    EXPECT_EQ(d->issinglelayout(), 0);
    ASSERT_EQ(open("ChartContainer -type{SR-SE-GG}"), 0);
    d->updsinglelayout();
    EXPECT_EQ(d->issinglelayout(), 0);
}

}  // namespace
