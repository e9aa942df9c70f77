// The viewer's named commands: the answers of the command table by layout
// kind, the zoom steps, the grid-only view and back, the find dialog over
// the report grid, and the Expression Explorer of the report last shown.
#include <string>

#include "core/svc/svcexplorer.h"
#include "mfc/wnd/findreplace.h"
#include "mfc/wnd/winmsg.h"
#include "qvtest.h"
#include "textutil/strings.h"

namespace {

using mx::modal_kind;
using qvtest::QvTest;
using Commands = QvTest;

// Looks at the control's own style bit and not at IsWindowVisible, so the answer does not depend
// on whether the viewer is itself on screen. A control that does not exist counts as not shown.
bool shown(cqvdlg* q, int id) {
    CWnd* w = q->GetDlgItem(id);
    return w && (w->GetStyle() & WS_VISIBLE);
}

// Gives the place in the viewer's client coordinates, so rectangles taken before and after the
// viewer moves can be compared. The control must exist, as its pointer is not checked.
CRect rectof(cqvdlg* q, int id) {
    CRect r;
    q->GetDlgItem(id)->GetWindowRect(&r);
    q->ScreenToClient(&r);
    return r;
}

TEST_F(Commands, TableAnswersByKind) {
    // The order matters: line k opens the viewer whose answers stand in want[k] below.
    const char* lines[] = {"ReportContainer -type{SR-ME-GG}", "ReportContainer -type{MR-SE}",
                           "ReportContainer -type{MR-ME-GG}"};
    // Names must match exactly: "onfileopen" in small letters and "OnFileOpen " with a blank at
    // its end both get -1, the answer for an unknown command.
    const struct {
        const char* name;
        int want[3];  // kinds 5, 8, 11
    } rows[] = {
        {"companylist_exist", {0, -1, 0}},   {"ismultiqv", {0, -1, 0}},
        {"OnFileOpen", {0, 0, 0}},           {"OnFileSave", {0, 0, 0}},
        {"CanClearAllCpy", {-1, -1, -1}},    {"CanClearSelCpy", {-1, -1, -1}},
        {"clearselections", {0, 0, 0}},      {"OnViewZoomOut", {0, 0, 0}},
        {"OnEditClearFavourite", {0, 0, 0}}, {"onfileopen", {-1, -1, -1}},
        {"OnFileOpen ", {-1, -1, -1}},       {"nosuchcommand", {-1, -1, -1}},
    };
    for (int k = 0; k < 3; ++k) {
        cqvdlg* q = openviewer(lines[k]);
        ASSERT_NE(q, nullptr) << lines[k];
        for (const auto& r : rows) EXPECT_EQ(q->cmd(r.name), r.want[k]) << r.name << " in " << lines[k];
    }
    // The entity list's questions follow its rows and selection.
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    // Added without being selected. The next line clears the selected bit as well, so the
    // questions start from one row and no selection: clearing all is possible, clearing the
    // selected is not.
    q->addentities("0|TATA STEEL LTD.|123", 1, "select{0} visible{1} checkunique{1}");
    q->entities.SetItemState(0, 0, LVIS_SELECTED);
    EXPECT_EQ(q->cmd("CanClearAllCpy"), 0);
    EXPECT_EQ(q->cmd("CanClearSelCpy"), -1);
    // The third argument is the mask of bits to change, so only the selection changes.
    q->entities.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(q->cmd("CanClearSelCpy"), 0);
    EXPECT_EQ(q->cmd("clearselections"), 0);
    EXPECT_EQ(q->entities.GetSelectedCount(), 0u);
    // getqvname writes only into a given buffer.
    char name[cqvdlg::kname] = "untouched";
    // Without a buffer the command still answers 0; cmdr passes the buffer in which the name is
    // returned.
    EXPECT_EQ(q->cmd("getqvname"), 0);
    EXPECT_EQ(q->cmdr(name, "getqvname"), 0);
    EXPECT_STREQ(name, q->qvname);
    // enablewindow reads the low byte: 256 disables.
    EXPECT_EQ(q->cmd("enablewindow", 256), 0);
    for (int id : {cqvdlg::ktree, cqvdlg::klist, cqvdlg::kgrid, cqvdlg::knext, cqvdlg::kcosearch})
        EXPECT_FALSE(q->GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_EQ(q->cmd("enablewindow", 1), 0);
    EXPECT_TRUE(q->GetDlgItem(cqvdlg::ktree)->IsWindowEnabled());
    // "ongo" adds only with a text and options.
    EXPECT_EQ(q->cmd("ongo", static_cast<const char*>(nullptr), 1, "select{1}"), 0);
    EXPECT_EQ(q->entities.GetItemCount(), 1);
    EXPECT_EQ(q->cmd("ongo", "0|STEEL AUTHORITY OF INDIA LTD.|124", 1, "select{1} visible{1} checkunique{1}"),
              0);
    EXPECT_EQ(q->entities.GetItemCount(), 2);
}

TEST_F(Commands, ZoomSteps) {
    cqvdlg* q = openviewer("ReportContainer -type{SR}");
    ASSERT_NE(q, nullptr);
    // Each step starts from the zoom the one before it left. The figures agree with a step in of
    // 33 percent and a step out of 25 percent, the change cut to a whole number: 100 + 33 = 133,
    // 133 + 43 = 176, 176 - 44 = 132.
    const struct {
        const char* name;
        int want;
    } steps[] = {
        {"OnViewZoomIn", 133}, {"OnViewZoomIn", 176}, {"OnViewZoomOut", 132}, {"OnViewZoomNormal", 100}};
    for (const auto& s : steps) {
        EXPECT_EQ(q->cmd(s.name), 0);
        EXPECT_EQ(q->grid.GetZoom(), s.want) << s.name;
    }
    // From 32 the step out gives 24, which is not above 25: it stays.
    q->grid.SetZoom(32);
    q->cmd("OnViewZoomOut");
    EXPECT_EQ(q->grid.GetZoom(), 32);
    // A quarter of 34 cut to a whole number is 8, and 34 - 8 = 26 is still above 25, so this step
    // is taken.
    q->grid.SetZoom(34);
    q->cmd("OnViewZoomOut");
    EXPECT_EQ(q->grid.GetZoom(), 26);
}

// A report without shades leaves the strip hidden and the grid in its
// place. The viewer sized again, also while hidden behind another tab,
// keeps the grid there, not below the hidden strip with a blank band above
// it; once the strip shows, the grid starts below it.
TEST_F(Commands, GridTakesThePlaceOfAHiddenStrip) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    ASSERT_FALSE(shown(q, cqvdlg::kstrip));
    q->selectreport(0);
    // A hidden window keeps its rectangle, so the strip's top can still say where the grid
    // belongs.
    ASSERT_EQ(rectof(q, cqvdlg::kgrid).top, rectof(q, cqvdlg::kstrip).top);
    const struct {
        int cx, cy;
        bool hidden, strip;
    } sizes[] = {{1000, 600, false, false},
                 {700, 450, true, false},
                 {1200, 800, false, false},
                 {900, 600, false, true},
                 {1000, 650, true, true}};
    for (const auto& z : sizes) {
        // The strip is shown or hidden directly, which by itself is no request for a new layout;
        // the sizes differ from row to row so that each MoveWindow is a real change of size.
        q->strip.ShowWindow(z.strip ? SW_SHOW : SW_HIDE);
        if (z.hidden) q->ShowWindow(SW_HIDE);
        q->MoveWindow(0, 0, z.cx, z.cy, TRUE);
        q->ShowWindow(SW_SHOW);
        // Lets the waiting messages run before the places are measured.
        mxtest::pump();
        const CRect grid = rectof(q, cqvdlg::kgrid), strip = rectof(q, cqvdlg::kstrip);
        // The bottom of a rectangle lies just outside it, so bottom + 1 leaves one pixel between
        // the strip and the grid.
        EXPECT_EQ(grid.top, z.strip ? strip.bottom + 1 : strip.top)
            << z.cx << "x" << z.cy << (z.hidden ? " hidden" : "") << (z.strip ? " strip shown" : "");
        EXPECT_EQ(grid.bottom, rectof(q, cqvdlg::klist).bottom) << z.cx << "x" << z.cy;
    }
}

TEST_F(Commands, ToggleHidesAndRestoresThePanes) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    // Taken before the first toggle: the second one must bring the grid and the strip back to
    // exactly these places.
    const CRect grid0 = rectof(q, cqvdlg::kgrid), strip0 = rectof(q, cqvdlg::kstrip),
                tree0 = rectof(q, cqvdlg::ktree);
    EXPECT_FALSE(shown(q, cqvdlg::kfmtcap));
    q->cmd("OnViewToggle");
    EXPECT_EQ(q->panehidden, 1);
    for (int id : {cqvdlg::ktree, cqvdlg::klist, cqvdlg::kcocap, cqvdlg::kcosearch, cqvdlg::krepsearch,
                   cqvdlg::knext, cqvdlg::kdesc})
        EXPECT_FALSE(shown(q, id)) << id;
    const CRect grid1 = rectof(q, cqvdlg::kgrid), strip1 = rectof(q, cqvdlg::kstrip),
                cap1 = rectof(q, cqvdlg::kfmtcap), box1 = rectof(q, cqvdlg::kfmtcombo);
    EXPECT_EQ(grid1.left, tree0.left);
    EXPECT_EQ(grid1.right, grid0.right);
    EXPECT_EQ(grid1.bottom, grid0.bottom);
    // With the strip hidden the grid takes over its top as well as the tree's left edge, while its
    // right and bottom edges stay. The hidden strip is moved to the left edge too, ready for when
    // it is shown.
    EXPECT_EQ(grid1.top, strip0.top) << "the strip is hidden";
    EXPECT_EQ(strip1.left, tree0.left);
    EXPECT_EQ(cap1.left, tree0.left);
    EXPECT_EQ(box1.left, cap1.right + 1);
    shot(q->m_hWnd, "viewer_toggled");
    q->cmd("OnViewToggle");
    EXPECT_EQ(q->panehidden, 0);
    EXPECT_EQ(rectof(q, cqvdlg::kgrid), grid0);
    EXPECT_EQ(rectof(q, cqvdlg::kstrip), strip0);
    // The format caption and its box are among the controls shown after the return, although the
    // caption was hidden before the first toggle.
    for (int id : {cqvdlg::ktree, cqvdlg::klist, cqvdlg::kcosearch, cqvdlg::krepsearch, cqvdlg::kdesc,
                   cqvdlg::kfmtcap, cqvdlg::kfmtcombo})
        EXPECT_TRUE(shown(q, id)) << id;
    // Kinds without a grid beside panes: nothing.
    cqvdlg* other = openviewer("ReportContainer -type{MR-SE}");
    ASSERT_NE(other, nullptr);
    other->cmd("OnViewToggle");
    EXPECT_EQ(other->panehidden, 0);
}

// ---- find -----------------------------------------------------------------------------------------------

class Find : public QvTest {
protected:
    // Types text into the find dialog (case as given) and presses Find Next.
    void findnext(cqvdlg* q, const char* text, bool matchcase) {
        // q->find() must have been called first, since it makes the window used here. A failed
        // ASSERT leaves only this helper and the test goes on, so the tests check the cell or the
        // expected message afterwards.
        auto* dlg = static_cast<CFindReplaceDialog*>(q->findwnd);
        ASSERT_NE(dlg, nullptr);
        dlg->SetDlgItemText(CFindReplaceDialog::kwhat, text);
        dlg->CheckDlgButton(CFindReplaceDialog::kmatchcase, matchcase ? BST_CHECKED : BST_UNCHECKED);
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, IDOK));
    }
    static void current(cqvdlg* q, ROWCOL* r, ROWCOL* c) { q->grid.GetCurrentCell(r, c); }
};

TEST_F(Find, RefusedWithoutGridOrRows) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-SE}");
    ASSERT_NE(q, nullptr);
    {
        // The responder answers a message box while it is in scope, so it is made before the call
        // that opens the box; the block ends its life before the next step.
        mxtest::responder r(
            {{modal_kind::message_box, "", "Invalid Search operation.", mxtest::answer(IDOK)}});
        q->find();
    }
    EXPECT_EQ(q->findwnd, nullptr);
    cqvdlg* g = openviewer("ReportContainer -type{SR}");
    ASSERT_NE(g, nullptr);
    g->find();
    ASSERT_NE(g->findwnd, nullptr);
    CWnd* first = g->findwnd;
    g->find();
    EXPECT_EQ(g->findwnd, first) << "made once";
    {
        // This viewer has not run a report, so its grid is empty: the dialog opens all the same,
        // and the refusal comes only when Find Next is pressed.
        mxtest::responder r(
            {{modal_kind::message_box, "Find", "No rows or columns present", mxtest::answer(IDOK)}});
        findnext(g, "x", false);
    }
    // Closing forgets it.
    mxtest::close_box(g->findwnd->m_hWnd);
    mxtest::pump();
    EXPECT_EQ(g->findwnd, nullptr);
}

TEST_F(Find, SearchesColumnAfterColumn) {
    cqvdlg* q = openviewer("ReportContainer -type{SR}");
    ASSERT_NE(q, nullptr);
    // The script counts rows and columns from 0 and the grid from 1: R2C2 is cell (3, 3), R1C0 is
    // (2, 1) and R0C0 is (1, 1).
    ASSERT_EQ(q->run(dir.write("f.rcod",
                               "setrowcount 3\nsetcolcount 3\nsetst R0C0r1c1 Assets\n"
                               "setst R2C2r1c1 Total\nsetst R1C0r1c1 total\n")
                         .c_str()),
              0);
    // Starting in column 2 puts "total" in column 1 behind the search, so it can be reached only
    // by wrapping round.
    q->grid.SetCurrentCell(1, 2);
    q->find();
    ROWCOL r = 0, c = 0;
    findnext(q, "Total", true);  // column 2 holds none; column 3 does
    current(q, &r, &c);
    EXPECT_EQ(r, 3u);
    EXPECT_EQ(c, 3u);
    // Case off: from (3, 3) on, the wrap finds "total" in column 1.
    findnext(q, "TOTAL", false);
    current(q, &r, &c);
    EXPECT_EQ(r, 2u);
    EXPECT_EQ(c, 1u);
    {
        // The grid holds "Total" and "total" but no "TOTAL", so with case on even the current cell
        // does not match.
        mxtest::responder m({{modal_kind::message_box, "Find", "Cannot find 'TOTAL'", mxtest::answer(IDOK)}});
        findnext(q, "TOTAL", true);
    }
    {
        mxtest::responder m(
            {{modal_kind::message_box, "Find", "Cannot find 'Liabilities'", mxtest::answer(IDOK)}});
        findnext(q, "Liabilities", false);
    }
    current(q, &r, &c);
    EXPECT_EQ(c, 1u) << "a miss leaves the cell";
}

// ---- the Expression Explorer ------------------------------------------------------------------------------

struct explorer : svcexplorer {
    std::vector<std::string> got;
    int calls = 0;
    // Set before the constructor's body installs this object, so it holds the service that was
    // there earlier; the destructor puts that one back, also when a test ends early.
    svcexplorer* before = &svc::explorer();
    explorer() { svc::install(this); }
    ~explorer() override { svc::install(before); }
    int runexplorer(const char* code, const char* name, const char* file, const char* shade,
                    const char* years, const char* peers, int desc) override {
        ++calls;
        got = {code, name, file, shade, years, peers, std::to_string(desc)};
        return 0;
    }
};

TEST_F(Commands, ReportDataDescriptionsOpenTheExplorer) {
    // Made before the viewer is used, so that the click below reaches this object and not the real
    // service.
    explorer e;
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    // Sends the viewer the same message a click on the button would, so the way from button to
    // handler is tested too; further down the handler is called directly.
    q->SendMessage(WM_COMMAND, MAKEWPARAM(cqvdlg::kdesc, BN_CLICKED),
                   reinterpret_cast<LPARAM>(q->GetDlgItem(cqvdlg::kdesc)->m_hWnd));
    EXPECT_EQ(e.calls, 1) << "also for an empty record";
    // The record is filled by hand in place of a report that was run. The explorer must get its
    // fields in the order of runexplorer's parameters, with dispee passed as desc.
    strncpyz(q->last.entitycode, "123");
    strncpyz(q->last.entityname, "TATA STEEL LTD.");
    strncpyz(q->last.file, "balsheet");
    strncpyz(q->last.shade, "SA");
    strncpyz(q->last.yearlist, ":2021:2022");
    strncpyz(q->last.peercategory, ":steel");
    q->last.dispee = 1;
    q->OnReportDataDescriptions();
    EXPECT_EQ(e.got, (std::vector<std::string>{"123", "TATA STEEL LTD.", "balsheet", "SA", ":2021:2022",
                                               ":steel", "1"}));
}

}  // namespace
