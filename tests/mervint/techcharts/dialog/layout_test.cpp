// The chart dialog in real report windows: the layout kinds with their
// controls, the container line's options (templates, the entity and its
// lookups), the caption, the set-up, the splitter and the full-chart view.
#include <iterator>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "mfc/wnd/screen.h"
#include "mfc/wnd/winmsg.h"
#include "settings/cwini.h"
#include "tchartdlgtest.h"
#include "textutil/strings.h"

namespace {

using tchartdlgtest::TchartTest;
using Layout = TchartTest;

// The panels shown, as letters: T tree, E "Edit Templates", L list,
// C chart, S search box, N "&Next".
std::string panels(ctchartdlg* d) {
    std::string out;
    const struct {
        int id;
        char c;
    } k[] = {{ctchartdlg::ktree, 'T'},   {ctchartdlg::kedit, 'E'},
             {ctchartdlg::klist, 'L'},   {static_cast<int>(cbasechart::kchart), 'C'},
             {ctchartdlg::ksearch, 'S'}, {ctchartdlg::knext, 'N'}};
    for (const auto& e : k)
        if (TchartTest::shown(d, e.id)) out += e.c;
    return out;
}

bool overlaps(const CRect& a, const CRect& b) {
    CRect i;
    return i.IntersectRect(&a, &b) != FALSE;
}

TEST_F(Layout, EachKindShowsItsPanels) {
    const struct {
        const char* type;
        int kind;
        const char* shown;
    } cases[] = {
        {"SR", 6, "C"},
        {"SR-SE", 3, "C"},
        {"SR-SE-GG", 3, "C"},
        {"SR-ME", 4, "L"},
        {"SR-ME-GG", 5, "LC"},
        {"SR-GG", 6, "C"},
        {"MR", 7, "TESN"},
        {"MR-SE", 8, "TESN"},
        {"MR-SE-GG", 9, "TECSN"},
        {"MR-ME", 10, "TELSN"},
        {"MR-ME-GG", 11, "TELCSN"},
        {"MR-GG", 12, "TECSN"},
        {"SE", 14, "C"},
        {"SE-GG", 14, "C"},
        {"ME", 15, "L"},
        {"ME-GG", 16, "LC"},
        {"GG", 17, "C"},
    };
    for (const auto& c : cases) {
        const std::string line = std::string("ChartContainer -type{") + c.type + "}";
        ctchartdlg* d = openchart(line.c_str());
        ASSERT_NE(d, nullptr) << c.type;
        EXPECT_EQ(d->getlayout(), c.kind) << c.type;
        EXPECT_EQ(panels(d), c.shown) << c.type;
        // What is shown has a size, stays within the dialog's width and apart.
        CRect client;
        d->GetClientRect(&client);
        const int ids[] = {ctchartdlg::ktree,   ctchartdlg::kedit,
                           ctchartdlg::klist,   static_cast<int>(cbasechart::kchart),
                           ctchartdlg::ksearch, ctchartdlg::knext};
        for (int a : ids) {
            if (!shown(d, a)) continue;
            const CRect ra = rectof(d, a);
            EXPECT_TRUE(ra.Width() > 0 && ra.Height() > 0 && ra.left >= 0 && ra.right <= client.right + 1)
                << c.type << " " << a;
            for (int b : ids) {
                if (b > a && shown(d, b)) {
                    EXPECT_FALSE(overlaps(ra, rectof(d, b))) << c.type << " " << a << "/" << b;
                }
            }
        }
        EXPECT_EQ(d->cmd("companylist_exist"), cbaserepchart::hasentitylist(c.kind) ? 0 : -1) << c.type;
    }
}

TEST_F(Layout, SetUpOfTheControls) {
    ctchartdlg* d = openchart("ChartContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    // The list: the company column and the locked code column.
    CHeaderCtrl* head = d->entities.GetHeaderCtrl();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetItemCount(), 2);
    EXPECT_EQ(d->entities.GetColumnWidth(1), 0);
    // The rows, "Refresh" and the info pair hidden; the plot types.
    for (int id : {1058, 1585, 1583, 1726, 1415, 1482, 1717, 1690, 1169, 1742, 1746})
        EXPECT_FALSE(shown(d, id)) << id;
    auto* types = static_cast<CComboBox*>(d->GetDlgItem(ctchartdlg::kplottype));
    ASSERT_NE(types, nullptr);
    std::string all;
    for (int i = 0; i < types->GetCount(); ++i) {
        CString t;
        types->GetLBText(i, t);
        (all += t.GetString()) += ",";
    }
    EXPECT_EQ(all, "Bar,Line,Point,Area,Pie,FastLine,");
    // The search box shows its prompt in grey; "&Next" waits for a search.
    CString prompt;
    d->GetDlgItemText(ctchartdlg::ksearch, prompt);
    EXPECT_EQ(prompt, "  < Search Technical / Indicator Charts >   ");
    EXPECT_FALSE(d->GetDlgItem(ctchartdlg::knext)->IsWindowEnabled());
    // The tree's two images; the shared chart object works on this chart.
    ASSERT_NE(d->tree.GetImageList(TVSIL_NORMAL), nullptr);
    EXPECT_EQ(d->tree.GetImageList(TVSIL_NORMAL)->GetImageCount(), 2);
    EXPECT_EQ(ctchartdlg::chartcommands().ctrl, &d->chart);
    // The places of the template and study work answer as nothing done.
    char code[20];
    EXPECT_EQ(d->gettemplatecode(code, sizeof code), -1);
    EXPECT_EQ(d->runchart(1, ""), -1);
    EXPECT_EQ(d->applytemplate("x"), -1);
    EXPECT_EQ(d->refresh(), -1);
}

TEST_F(Layout, LineOptionsTemplateEntityCaption) {
    const struct {
        const char* line;
        int kind;
        const char* title;  // template title
        const char* code;   // current template code
        int fixed, maker, technical;
        const char* entity;     // current entity
        const char* inCaption;  // a part of the window's caption
    } cases[] = {
        {"ChartContainer -type{SR}", 6, "", "", 0, 0, 0, "", "Chart Plotter"},
        {"ChartContainer -type{SR-SE-GG} -cocode{10} -iscompany{0}", 3, "", "", 0, 0, 0,
         "0|Company - ACME ALPHA|10", "Company - ACME ALPHA"},
        {"ChartContainer -type{SR-SE-GG} -cocode{10}", 3, "", "", 0, 0, 0, "", "Chart Plotter"},
        {"ChartContainer -type{SR-SE-GG} -cocode{99} -iscompany{0}", 3, "", "", 0, 0, 0, "", "Chart Plotter"},
        {"ChartContainer -type{MR} -cocode{10} -iscompany{0}", 7, "", "", 0, 0, 0, "", "Chart"},
        // The industry's own index, not the index master's current row.
        {"ChartContainer -type{SE-GG} -iscompany{1} -cocode{BANKS}", 14, "", "", 0, 0, 0, "0|BANK NIFTY|5002",
         "Index - BANK NIFTY"},
        {"ChartContainer -type{SR-GG} -template{USER|x.rpt}", 6, "x.rpt", "99000000000000", 1, 0, 0, "",
         "x.rpt"},
        {"ChartContainer -type{SR-GG} -template{USER|x}", 6, "x", "99000000000000", 1, 0, 1, "", "x"},
        {"ChartContainer -type{SR-GG} -template{ZANT|macd1}", 6, "MACD Crossover", "01010000000000", 0, 1, 1,
         "", "MACD Crossover"},
        {"ChartContainer -type{SR-GG} -template{zant|rsi2}", 6, "RSI Bands", "98010000000000", 0, 0, 0, "",
         "RSI Bands"},
        // Not a chart row; the wrong kind; not two parts.
        {"ChartContainer -type{SR-GG} -template{ZANT|grid1}", 6, "", "", 0, 0, 0, "", "Chart Plotter"},
        {"ChartContainer -type{MR-GG} -template{ZANT|macd1}", 12, "", "", 0, 0, 0, "", "Chart"},
        {"ChartContainer -type{SR-GG} -template{USER|a|b}", 6, "", "", 0, 0, 0, "", "Chart Plotter"},
    };
    for (const auto& c : cases) {
        ctchartdlg* d = openchart(c.line);
        ASSERT_NE(d, nullptr) << c.line;
        EXPECT_EQ(d->getlayout(), c.kind) << c.line;
        EXPECT_STREQ(d->templatetitle, c.title) << c.line;
        EXPECT_STREQ(d->curtemplate, c.code) << c.line;
        EXPECT_EQ(d->fixedtemplate, c.fixed) << c.line;
        EXPECT_EQ(d->maker, c.maker) << c.line;
        EXPECT_EQ(d->technical, c.technical) << c.line;
        EXPECT_STREQ(d->curentity, c.entity) << c.line;
        EXPECT_NE(title(views().back()).find(c.inCaption), std::string::npos)
            << c.line << ": " << title(views().back());
    }
}

TEST_F(Layout, StartSetFromTheSetting) {
    const struct {
        const char* setting;
        const char* line;
        const char* set;
    } cases[] = {
        {"USER~mine.psu", "ChartContainer -type{ME}", "USER|mine.psu"},
        {"ZANT~x~BANKS", "ChartContainer -type{ME}", "ZANT|BANKS"},
        {"zant~x", "ChartContainer -type{ME}", "zant|"},
        {"USER", "ChartContainer -type{ME}", ""},
        {"ZANT~a~BANKS", "ChartContainer -type{ME} -startset{USER|x.psu}", "USER|x.psu"},
    };
    for (const auto& c : cases) {
        winisettext("Report_Viewer", "DefaultSetToLoad", c.setting);
        ctchartdlg* d = openchart(c.line);
        ASSERT_NE(d, nullptr) << c.setting;
        EXPECT_STREQ(d->startset, c.set) << c.setting;
    }
    // The maker set was loaded: the industry's companies need its file.
    winisettext("Report_Viewer", "DefaultSetToLoad", "");
}

TEST_F(Layout, SplitterDragsTheLeftColumn) {
    ctchartdlg* d = openchart("ChartContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    d->RedrawWindow();
    mxtest::pump();
    const CRect tree0 = rectof(d, ctchartdlg::ktree), chart0 = rectof(d, cbasechart::kchart);
    ASSERT_LT(tree0.right, chart0.left + 1);
    const COLORREF chartpixel = mxtest::grab(d->m_hWnd).at(chart0.left + 3, chart0.top + 60);
    const int y = chart0.top + 60;
    const int gap = (tree0.right + chart0.left) / 2;

    // The east-west cursor over the gap only.
    mxtest::mouse_move(d->m_hWnd, gap, y);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEWE));
    ::SetCursor(nullptr);
    mxtest::mouse_move(d->m_hWnd, chart0.left + 50, y);
    EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEWE));

    // A drag to the right moves the tree's right edge and the chart.
    mxtest::mouse_press(d->m_hWnd, gap, y);
    mxtest::mouse_move(d->m_hWnd, gap + 100, y, MK_LBUTTON);
    mxtest::mouse_release(d->m_hWnd, gap + 100, y);
    mxtest::pump();
    CRect client;
    d->GetClientRect(&client);
    EXPECT_EQ(d->splitpos, (gap + 100) * 1000 / client.Width());
    const CRect tree1 = rectof(d, ctchartdlg::ktree), chart1 = rectof(d, cbasechart::kchart);
    EXPECT_NEAR(tree1.right, gap + 100, 2);
    EXPECT_EQ(chart1.left, tree1.right + 1);
    EXPECT_EQ(chart1.right, chart0.right);
    EXPECT_EQ(rectof(d, ctchartdlg::klist).right, tree1.right);
    EXPECT_EQ(rectof(d, ctchartdlg::knext).right, tree1.right);
    EXPECT_EQ(rectof(d, ctchartdlg::ksearch).right, rectof(d, ctchartdlg::knext).left - 1);
    // The list's heading follows its width.
    CRect lc;
    d->entities.GetClientRect(&lc);
    EXPECT_EQ(d->entities.GetColumnWidth(0), lc.Width());
    d->RedrawWindow();
    mxtest::pump();
    EXPECT_EQ(mxtest::grab(d->m_hWnd).at(chart1.left + 3, y), chartpixel)
        << "the chart's background moved along";

    // Drags that would end within 20 pixels of the chart's right edge or
    // of the screen's left edge change nothing.
    const int pos = d->splitpos;
    const int g1 = (tree1.right + chart1.left) / 2;
    POINT origin{0, 0};
    d->ClientToScreen(&origin);
    for (int x : {chart1.right - 10, static_cast<int>(10 - origin.x)}) {
        mxtest::mouse_press(d->m_hWnd, g1, y);
        mxtest::mouse_move(d->m_hWnd, x, y, MK_LBUTTON);
        mxtest::mouse_release(d->m_hWnd, x, y);
        mxtest::pump();
        EXPECT_EQ(d->splitpos, pos) << x;
        EXPECT_EQ(rectof(d, cbasechart::kchart), chart1) << x;
    }
    // A new size keeps the column at its share of the width.
    CRect w;
    d->GetWindowRect(&w);
    d->MoveWindow(0, 0, w.Width() / 2, w.Height());
    d->GetClientRect(&client);
    EXPECT_NEAR(rectof(d, ctchartdlg::ktree).right, pos * client.Width() / 1000, 1);
    // A window without width keeps the stored position.
    d->dragging = 1;
    d->lastpoint = {5000, y};
    d->MoveWindow(0, 0, 0, w.Height());
    d->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, y));
    d->dragging = 0;
    EXPECT_EQ(d->splitpos, pos);
    shot(d->m_hWnd, "tchartdlg-split");
}

TEST_F(Layout, FullChartViewAndBack) {
    ctchartdlg* d = openchart("ChartContainer -type{MR-SE-GG}");
    ASSERT_NE(d, nullptr);
    const int ids[] = {ctchartdlg::ktree, ctchartdlg::kedit, ctchartdlg::ksearch, ctchartdlg::knext,
                       static_cast<int>(cbasechart::kchart)};
    CRect before[5];
    for (int i = 0; i < 5; ++i) before[i] = rectof(d, ids[i]);
    EXPECT_EQ(d->cmd("OnViewToggle"), 0);
    EXPECT_EQ(panels(d), "C");
    const CRect full = rectof(d, cbasechart::kchart);
    EXPECT_EQ(full.left, before[0].left);
    EXPECT_EQ(full.right, before[4].right);
    // No splitter in the full-chart view.
    ::SetCursor(nullptr);
    mxtest::mouse_move(d->m_hWnd, (before[0].right + before[4].left) / 2, before[4].top + 40);
    EXPECT_NE(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEWE));
    EXPECT_EQ(d->cmd("OnViewToggle"), 0);
    EXPECT_EQ(panels(d), "TECSN");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rectof(d, ids[i]), before[i]) << ids[i];
    // Kinds without a chart beside the column have no full-chart view.
    ctchartdlg* list = openchart("ChartContainer -type{ME}");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cmd("OnViewToggle"), 0);
    EXPECT_EQ(panels(list), "L");
}

TEST_F(Layout, UploadAndDownloadAskTheUserFilesDialog) {
    using mx::modal_kind;
    ctchartdlg* d = openchart("ChartContainer -type{MR-GG}");
    ASSERT_NE(d, nullptr);
    mx::modal_reply picked = mxtest::answer(IDOK);
    picked.paths = {dir.write("mine.cht", "x")};
    // The user-files dialog is asked for (Cancel).
    const mxtest::expect noserver = {modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), 30052};
    {
        mxtest::responder r({{modal_kind::file_dialog, "Select File to Upload", "", picked}, noserver});
        EXPECT_EQ(d->upload(), 0);
    }
    {
        mxtest::responder r({noserver});
        EXPECT_EQ(d->download(), 0);
    }
}

// The technical and indicator rows above the panels keep their template
// places in a wide window and are drawn together in a narrow one: every
// control has a width, lies inside the dialog and clear of its row's other
// controls.
TEST_F(Layout, TheRowsFitTheWidth) {
    ctchartdlg* d = openchart("ChartContainer -type{MR-SE-GG}");
    ASSERT_NE(d, nullptr);
    for (const int width : {1000, 400, 200}) {
        d->MoveWindow(0, 0, width, 300, TRUE);
        CRect client;
        d->GetClientRect(&client);
        for (const auto& row :
             {std::vector<int>(std::begin(ctchartdlg::ktechrow), std::end(ctchartdlg::ktechrow)),
              std::vector<int>(std::begin(ctchartdlg::kindrow), std::end(ctchartdlg::kindrow))}) {
            for (int a : row) {
                const CRect ra = rectof(d, a);
                EXPECT_TRUE(ra.Width() > 0 && ra.left >= 0 && ra.right <= client.right) << width << " " << a;
                for (int b : row) {
                    if (b > a) {
                        EXPECT_FALSE(overlaps(ra, rectof(d, b))) << width << " " << a << "/" << b;
                    }
                }
            }
        }
        const CRect refresh = rectof(d, ctchartdlg::krefresh);
        EXPECT_TRUE(refresh.left >= 0 && refresh.right <= client.right) << width;
    }
    // As wide as the template or wider, the template's places.
    d->MoveWindow(0, 0, 1400, 300, TRUE);
    const CRect a = rectof(d, 1585), b = rectof(d, 1584);
    d->MoveWindow(0, 0, 1600, 300, TRUE);
    EXPECT_EQ(rectof(d, 1585), a);
    EXPECT_EQ(rectof(d, 1584), b);
}

TEST_F(Layout, PictureOfTheDialog) {
    dir.write("three", "10\n20\n35\n");
    ctchartdlg* d = openchart("ChartContainer -type{MR-ME-GG} -startset{USER|three}");
    ASSERT_NE(d, nullptr);
    d->RedrawWindow();
    mxtest::pump();
    const mxtest::image img = mxtest::grab(d->m_hWnd);
    ASSERT_GT(img.width, 0);
    shot(d->m_hWnd, "tchartdlg-kind11");
    ctchartdlg* e = openchart("ChartContainer -type{MR-ME}");
    ASSERT_NE(e, nullptr);
    shot(e->m_hWnd, "tchartdlg-kind10");
}

}  // namespace
