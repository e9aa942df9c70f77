// The output view's command table: availability of every command in four
// states, the sort toggles, Set Current Sheet, Delete Multiple Sheet, the
// chart commands and the focus handler; the tabs of many sheets, each
// reached through the tab strip's arrows.
#include <cstring>
#include <string>

#include "cmdtest.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/svc/svcviewer.h"
#include "mfc/base/cmdids.h"
#include "frame/csheettabs.h"
#include "mfc/wnd/tabctrl.h"
#include "output/cosmultidlg.h"

namespace cmdtest {
namespace {

using Commands = CmdTest;

// The states the availability table is read in. A grid sheet that never
// loaded answers canprint 1 (no layout counts yet) and is available like
// one with data; one emptied after a load holds no data.
enum state { none, chart, grid, emptied, unloaded };

// Enabled in the states none, chart with a series, grid with data, grid
// emptied (unloaded: as grid).
struct availrow {
    UINT id;
    const char* name;
    int on[4];
};

const availrow kavailable[] = {
    {ID_FILE_EXCEL, "Save as Excel", {0, 0, 1, 0}},
    {ID_FILE_SAVETEXT, "Save as Text", {0, 0, 1, 0}},
    {ID_FILE_SET, "Save as User Set", {0, 0, 1, 1}},
    {ID_FILE_PRINTBT, "Print", {0, 1, 1, 0}},
    {ID_FILE_PRINT_PREVIEW, "Print Preview", {0, 1, 1, 0}},
    {ID_FILE_PAGE_SETUP, "Page Setup", {0, 1, 1, 0}},
    {ID_FILE_PRINT_DIRECT, "Print Direct", {0, 1, 1, 0}},
    {32937, "32937", {0, 1, 1, 0}},
    {ID_FILE_PRINT_SETUP, "Print Setup", {0, 0, 1, 0}},
    {ID_EDIT_CLEARALL, "Clear All", {0, 0, 1, 0}},
    {ID_EDIT_COPY, "Copy", {0, 0, 1, 0}},
    {32912, "Delete/Clear Options", {0, 1, 1, 0}},
    {ID_EDIT_DELCOLS, "Delete Columns", {0, 0, 1, 0}},
    {ID_EDIT_DELROWS, "Delete Rows", {0, 0, 1, 0}},
    {ID_TOOLS_SORTRADV, "rows Multiple", {0, 0, 1, 0}},
    {ID_TOOLS_SORTRASC, "rows Ascending", {0, 0, 1, 0}},
    {ID_TOOLS_SORTRDSC, "rows Descending", {0, 0, 1, 0}},
    {ID_TOOLS_SORTCADV, "columns Multiple", {0, 0, 1, 0}},
    {ID_TOOLS_SORTCASC, "columns Ascending", {0, 0, 1, 0}},
    {ID_TOOLS_SORTCDSC, "columns Descending", {0, 0, 1, 0}},
    {ID_TOOLS_ROW_SORTOPTN, "Row Sorting", {0, 0, 1, 0}},
    {ID_TOOLS_COL_SORTOPTN, "Column Sorting", {0, 0, 1, 0}},
    {ID_VIEW_FIND, "Find", {0, 0, 1, 0}},
    {33224, "Sheet Status", {0, 0, 1, 0}},
    {32954, "Mailing Labels", {0, 0, 1, 0}},
    {ID_VIEW_ZOOMIN, "Zoom In", {0, 1, 1, 0}},
    {ID_VIEW_ZOOMOUT, "Zoom Out", {0, 1, 1, 0}},
    {ID_VIEW_ZOOMNO, "Zoom Normal", {0, 1, 1, 0}},
    {ID_CHART_3D, "3D Chart", {0, 1, 0, 0}},
    {ID_CHART_EDITOR, "Chart Editor", {0, 1, 0, 0}},
    {ID_CHART_DELSERIES, "Delete Series", {0, 1, 0, 0}},
    {ID_CHART_TYPE, "Change Type", {0, 1, 0, 0}},
    {ID_CHART_LEGEND, "Legend", {0, 1, 0, 0}},
    {ID_CHART_GLINE, "Grid Line", {0, 1, 0, 0}},
    {ID_CHART_SPLOT, "Standard Plot", {0, 1, 0, 0}},
    {ID_CHART_EPLOT, "Extended Plot", {0, 1, 0, 0}},
    {ID_CHART_MARKS, "Marks", {0, 1, 0, 0}},
    {ID_CHART_AXISLBL, "Axis Labels", {0, 1, 0, 0}},
    {ID_CHART_BG, "BackGround", {0, 1, 0, 0}},
    {32847, "Change Type, Line", {0, 1, 0, 0}},
    {32969, "Point and Figure (not drawn)", {0, 0, 0, 0}},
    {ID_CHART_INSERT, "Insert Chart", {0, 1, 1, 0}},
    {32958, "Create Notes", {0, 0, 1, 0}},
    {33139, "Split Output Sheet", {0, 0, 1, 0}},
    {33183, "Split Set", {0, 0, 1, 1}},
    {ID_CHANGENAME, "Rename OSC Sheet", {0, 1, 1, 1}},
    {ID_TOOLS_CURSTATUS, "Set Current Sheet", {0, 0, 1, 1}},
    {ID_EDIT_DELTAB, "Delete Sheet", {0, 1, 1, 1}},
    {ID_EDIT_MULDEL, "Delete Multiple Sheet", {0, 1, 1, 1}},
    {32898, "32898", {0, 1, 1, 1}},
    {32884, "32884", {0, 1, 1, 1}},
    {ID_CURRENCY, "Currency", {0, 0, 0, 0}},
    {ID_EXCHANGE, "Exchange", {0, 0, 0, 0}},
    {ID_REPOBS, "Observation", {0, 0, 0, 0}},
    {ID_ANNUALISE, "Annualise", {0, 0, 0, 0}},
    {ID_RELOAD, "Reload Report", {0, 0, 0, 0}},
    {ID_CLRREPCACHE, "Clear Report Cache", {0, 0, 0, 0}},
    {ID_FILE_NEW, "New", {0, 0, 0, 0}},
    {ID_PLANMODE, "Planner", {1, 1, 1, 1}},
    {32870, "New Outputs", {1, 1, 1, 1}},
};

TEST_F(Commands, AvailabilityByTheSheetInFront) {
    for (state s : {none, chart, grid, emptied, unloaded}) {
        SCOPED_TRACE(s);
        // Each state on a fresh view of its own sheets.
        while (view->getontop()) ASSERT_EQ(view->deletesheet(), 0);
        if (s == chart) {
            ASSERT_NE(addchart(), nullptr);
        }
        if (s == grid) {
            ASSERT_NE(addgrid("MS000123"), nullptr);
        }
        if (s == unloaded) {
            ASSERT_NE(addempty(), nullptr);
        }
        if (s == emptied) {
            coutdvgrid* g = addgrid("MS000124");
            ASSERT_NE(g, nullptr);
            g->cleargrid();
            ASSERT_EQ(g->canprint(), 0);
        }
        for (const availrow& r : kavailable) {
            SCOPED_TRACE(r.name);
            EXPECT_EQ(update(r.id).m_enabled, r.on[s == unloaded ? grid : s] ? TRUE : FALSE);
        }
        // The checks: 3D only while a chart is available (as the chart shows
        // it); Set Current Sheet unchecked without a sheet, untouched with a
        // chart, checked only at status 2.
        EXPECT_EQ(update(ID_CHART_3D).m_check, s == chart ? 0 : -1);
        EXPECT_EQ(update(ID_TOOLS_CURSTATUS).m_check, s == chart ? -1 : 0);
    }
}

TEST_F(Commands, ThreeDToggles) {
    // "Bar" under "Change Type" makes bars: the 3D command is the check
    // "3D Chart" alone.
    std::vector<CMFCRibbonBaseElement*> items;
    frame->getribbon()->GetElementsByID(ID_CHART_3D, items);
    int threeds = 0;
    for (CMFCRibbonBaseElement* e : items) {
        EXPECT_STRNE(e->GetText(), "Bar");
        threeds += std::strcmp(e->GetText(), "3D Chart") == 0;
    }
    EXPECT_EQ(threeds, 1);

    chartsheet* c = addchart();
    ASSERT_NE(c, nullptr);
    command(ID_CHART_3D);
    EXPECT_TRUE(c->chart().aspect().view3D());
    EXPECT_EQ(update(ID_CHART_3D).m_check, 1);
    command(ID_CHART_3D);
    EXPECT_FALSE(c->chart().aspect().view3D());
    EXPECT_EQ(update(ID_CHART_3D).m_check, 0);
    command(ID_CHART_EDITOR);
    EXPECT_EQ(c->verbs, std::vector<std::string>{"charteditor 0"});
    // A grid in front: the chart commands reach no chart.
    addgrid("MS1");
    command(ID_CHART_3D);
    command(ID_CHART_EDITOR);
    EXPECT_FALSE(c->chart().aspect().view3D());
    EXPECT_EQ(c->verbs.size(), 1u);
}

TEST_F(Commands, ZoomIsOffOnAPie) {
    addchart({tchart::kPie});
    EXPECT_FALSE(update(ID_VIEW_ZOOMIN).m_enabled);
    EXPECT_FALSE(update(ID_VIEW_ZOOMNO).m_enabled);
    addchart({tchart::kLine});
    EXPECT_TRUE(update(ID_VIEW_ZOOMIN).m_enabled);
}

TEST_F(Commands, ZoomReachesTheGrid) {
    coutdvgrid* g = addgrid("MS1");
    const int before = g->GetZoom();
    command(ID_VIEW_ZOOMIN);
    EXPECT_GT(g->GetZoom(), before);
    command(ID_VIEW_ZOOMNO);
    EXPECT_EQ(g->GetZoom(), 100);
}

// The sort a grid sheet sent last: "asc" or "dsc" and rows or columns.
std::string lastsort() {
    const auto& s = CmdTest::sent();
    if (s.empty()) return "(none)";
    const std::string& t = s.back().first;
    const bool rows = t.find("SortRows") != std::string::npos;
    const std::size_t by = t.find(rows ? "-bycol{" : "-byrow{");
    return by == std::string::npos ? t : (rows ? "rows " : "cols ") + t.substr(by + 7, 3);
}

TEST_F(Commands, SortTogglesAlternateAcrossSheets) {
    coutdvgrid* a = addgrid("MSA");
    coutdvgrid* b = addgrid("MSB");
    ASSERT_TRUE(a && b);
    // Rows 3-5 of data column 3 and columns 3-5 of data row 3, in each sheet.
    auto selectrows = [](coutdvgrid* g) {
        g->SetSelection(nullptr);
        g->SelectRange(CGXRange(3, 3, 5, 3));
    };
    auto selectcols = [](coutdvgrid* g) {
        g->SetSelection(nullptr);
        g->SelectRange(CGXRange(3, 3, 3, 5));
    };
    struct step {
        coutdvgrid* sheet;
        UINT id;
        const char* sort;
    };
    const step steps[] = {
        {b, ID_TOOLS_ROW_SORTOPTN, "rows asc"}, {b, ID_TOOLS_COL_SORTOPTN, "cols asc"},
        {a, ID_TOOLS_ROW_SORTOPTN, "rows dsc"}, {a, ID_TOOLS_ROW_SORTOPTN, "rows asc"},
        {b, ID_TOOLS_COL_SORTOPTN, "cols dsc"},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.sort);
        if (s.sheet->makeontop() != 0) {
            ASSERT_EQ(view->getontop(), s.sheet);
        }
        (s.id == ID_TOOLS_ROW_SORTOPTN ? selectrows : selectcols)(s.sheet);
        command(s.id);
        EXPECT_EQ(lastsort(), s.sort);
    }
    // With no grid in front the toggle still flips and nothing sorts.
    addchart();
    sent().clear();
    command(ID_TOOLS_ROW_SORTOPTN);
    EXPECT_EQ(view->rowsort, 1);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Commands, GridCommandsActOnTheGridInFrontOnly) {
    struct row {
        UINT id;
        CGXRange select;
        const char* sent;  // the start of the command the sheet sends
    };
    const row rows[] = {
        {ID_EDIT_DELROWS, CGXRange().SetRows(4), "MakeOntopSheet -rcsname{MS1}\nDeleteRows -info{"},
        {ID_EDIT_DELCOLS, CGXRange().SetCols(4),
         "MakeOntopSheet -rcsname{MS1}\nDeleteCols -scol{3} -ncols{1}"},
        {ID_EDIT_CLEARALL, CGXRange(), "ClearSheet -rcsname{MS1}"},
    };
    coutdvgrid* g = addgrid("MS1");
    ASSERT_NE(g, nullptr);
    for (const row& r : rows) {
        SCOPED_TRACE(r.sent);
        g->SetSelection(nullptr);
        g->SelectRange(r.select, TRUE, FALSE);
        sent().clear();
        command(r.id);
        ASSERT_EQ(sent().size(), 1u);
        EXPECT_EQ(sent()[0].first.rfind(r.sent, 0), 0u) << sent()[0].first;
    }
    EXPECT_EQ(g->GetRowCount(), 0u);
    // A chart in front: none of them reaches the grid.
    addchart();
    sent().clear();
    for (const row& r : rows) command(r.id);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Commands, SetCurrentSheetSendsTheDataName) {
    coutdvgrid* other = addgrid("MS5");
    other->setstatus(TB_CURNT);
    coutdvgrid* g = addgrid("MS7.f", gridtest::companies(), "Company Sheet", "a.b");
    ASSERT_TRUE(other && g);
    // The pair of "a.b/MS7.f": the folder's dot plays no part, the name's cuts.
    EXPECT_EQ(update(ID_TOOLS_CURSTATUS).m_check, 0);
    glob.planmode = 1;
    command(ID_TOOLS_CURSTATUS);
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(sent()[0].first, "MakeCurrentSheet -rcsname{MS7}");
    EXPECT_EQ(sent()[0].second, 1);
    EXPECT_EQ(g->status, TB_CURNT);
    EXPECT_EQ(other->status, TB_BLANK);
    EXPECT_EQ(update(ID_TOOLS_CURSTATUS).m_check, 1);
    // A current sheet while commands are queued shows unchecked.
    g->setstatus(TB_DIMCURNT);
    EXPECT_EQ(update(ID_TOOLS_CURSTATUS).m_check, 0);
}

TEST_F(Commands, SetCurrentSheetOnAnEmptyChartSendsNothing) {
    chartsheet* c = addchart({});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(update(ID_TOOLS_CURSTATUS).m_enabled);
    command(ID_TOOLS_CURSTATUS);
    EXPECT_EQ(c->status, TB_CURNT);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Commands, DeleteListedTakesOnlyLiveTickets) {
    // No sheet holds ticket 0 here (the first unit of a run has it).
    if (cvu::cv::nextticket() == 0) delete new coutv(cvu::koutputlist);
    coutdvgrid* a = addgrid("MSA");
    coutdvgrid* b = addgrid("MSB");
    chartsheet* c = addchart();
    ASSERT_TRUE(a && b && c);
    const long ta = a->ticket(), tc = c->ticket();
    const std::string live = "x|first~" + std::to_string(ta) + "|third~" + std::to_string(tc) + "abc";
    struct row {
        std::string list;
        int deleted;
    };
    const row rows[] = {
        {"Sheet0~0", 0},                                         // an item of 0
        {"no tilde " + std::to_string(ta), 0},                   // nothing collected
        {"~", 0},                                                // an empty item
        {"~" + std::to_string(cvu::cv::nextticket() + 100), 0},  // no live unit
        {"~99999999999999999999", 0},                            // no number a unit has
        {live, 2},                                               // two sheets, each by its tab
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.list);
        EXPECT_EQ(view->deletelisted(r.list.c_str()), r.deleted);
    }
    // b is left, on the only tab.
    EXPECT_EQ(view->dlg.tab.getcount(), 1);
    EXPECT_EQ(view->getontop(), b);
}

TEST_F(Commands, DeleteMultipleSheetThroughTheDialog) {
    addgrid("MSA");
    addchart();
    addgrid("MSB");
    // Every sheet chosen, then OK.
    mxtest::responder r({{mx::modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                              auto* d = dynamic_cast<cosmultidlg*>(CWnd::FromHandle(w));
                              if (!d) return;
                              d->addall();
                              ::PostMessageA(w, WM_COMMAND, IDOK, 0);
                          }),
                          cosmultidlg::IDD}});
    command(ID_EDIT_MULDEL);
    EXPECT_EQ(view->getontop(), nullptr);
    EXPECT_EQ(view->dlg.tab.getcount(), 0);
}

// Records what the chart dialog and the series dialog were asked.
struct viewerrec : svcviewer {
    std::vector<std::string> calls;
    CWnd dlg;
    int seriesdialog(int del, int function, CWnd* owner) override {
        calls.push_back("series " + std::to_string(del) + " " + std::to_string(function) +
                        (dynamic_cast<coutview*>(owner) ? " view" : " other"));
        return IDOK;
    }
    CWnd* newchartexdlg() override { return &dlg; }
    int createchartexdlg(CWnd* d, CWnd* parent) override {
        return d->CreateEx(0, nullptr, "chart", WS_CHILD, CRect(0, 0, 10, 10), parent, 1) ? TRUE : FALSE;
    }
    int showchart(CWnd*) override {
        calls.push_back("show");
        return 0;
    }
    int chartfromsel(CWnd* d, CGXGridCore* grid, int awsdata, const char* sheet) override {
        calls.push_back("fromsel " + std::string(d == &dlg ? "dlg " : "? ") + (grid ? "grid " : "none ") +
                        std::to_string(awsdata) + " " + (sheet ? sheet : "null"));
        return 0;
    }
    int importoutchart(CWnd* d) override {
        calls.push_back(d == &dlg ? "import" : "import?");
        return 0;
    }
};

TEST_F(Commands, ChartDialogsGoThroughTheViewer) {
    viewerrec rec;
    svc::install(&rec);
    coutdvgrid* g = addgrid("MS9");
    command(ID_CHART_DELSERIES);  // a grid in front: no series dialog
    command(ID_CHART_INSERT);
    addchart();
    command(ID_CHART_DELSERIES);
    command(ID_CHART_INSERT);
    svc::install(static_cast<svcviewer*>(nullptr));
    const std::vector<std::string> want = {"show", "fromsel dlg grid 0 " + std::string(g->path),
                                           "series 1 -1 view", "show", "import"};
    EXPECT_EQ(rec.calls, want);
    if (rec.dlg.GetSafeHwnd()) rec.dlg.DestroyWindow();
}

TEST_F(Commands, FocusBringsTheOutputCategoryUnlessMinimised) {
    cmfcribbonbar* bar = frame->getribbon();
    const int startup = glob.ribboncategory.output;
    glob.ribboncategory.output = 2;
    bar->SetActiveCategory(bar->GetCategory(1));
    glob.ribbonsuppress = 0;
    view->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_STREQ(bar->GetActiveCategory()->GetName(), "Output View ");
    // A tab the user picked just now is kept, once.
    bar->SetActiveCategory(bar->GetCategory(1));
    glob.ribbonsuppress = 1;
    view->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(bar->GetActiveCategory(), bar->GetCategory(1));
    EXPECT_EQ(glob.ribbonsuppress, 0);
    // Minimised: the category stays.
    bar->ToggleMimimizeState();
    ASSERT_TRUE(bar->IsMinimized());
    glob.ribbonsuppress = 0;
    view->SendMessage(WM_SETFOCUS, 0, 0);
    EXPECT_EQ(bar->GetActiveCategory(), bar->GetCategory(1));
    bar->ToggleMimimizeState();
    glob.ribboncategory.output = startup;
}

// Twenty-four outputs: the newest sheet's tab is in view, and the back
// arrow at the strip's right end brings every earlier one into view in
// turn, down to the first, which a click then brings to front.
TEST_F(Commands, TabsBeyondTheViewsWidthAreReachedByTheArrows) {
    constexpr int kSheets = 24;
    for (int i = 1; i <= kSheets; ++i) ASSERT_NE(addgrid("MS0000" + std::to_string(10 + i)), nullptr) << i;
    mxtest::pump();
    auto* tab = dynamic_cast<CTabCtrl*>(view->dlg.GetDlgItem(csheettabs::ktab));
    ASSERT_NE(tab, nullptr);
    ASSERT_EQ(tab->GetItemCount(), kSheets);
    CRect bar;
    tab->GetClientRect(&bar);
    RECT first{}, last{};
    ASSERT_TRUE(tab->GetItemRect(0, &first));
    ASSERT_TRUE(tab->GetItemRect(kSheets - 1, &last));
    const int strip = first.bottom - first.top;
    ASSERT_GT(kSheets * (first.right - first.left), bar.Width()) << "the tabs are wider than the view";
    // The current (newest) tab lies whole before the arrows.
    EXPECT_EQ(tab->GetCurSel(), kSheets - 1);
    EXPECT_GE(last.left, 0);
    EXPECT_LE(last.right, bar.right - 2 * strip);
    // The back arrow, pressed until the first tab shows.
    const int y = (first.top + first.bottom) / 2;
    int presses = 0;
    for (; first.left < 0 && presses <= kSheets; ++presses) {
        ASSERT_TRUE(mxtest::click_at(tab->m_hWnd, bar.right - 2 * strip + strip / 2, y));
        ASSERT_TRUE(tab->GetItemRect(0, &first));
    }
    EXPECT_GT(presses, 0);
    EXPECT_GE(first.left, 0);
    // A click on it brings the first sheet to front.
    mxtest::click_at(tab->m_hWnd, first.left + 6, y);
    mxtest::pump();
    EXPECT_EQ(tab->GetCurSel(), 0);
}

}  // namespace
}  // namespace cmdtest
