// The chart dialog's template choice and technical run: a pick in the
// tree sets the rows up, publishes the code and draws every chart window
// of the document; the rows from a type text; the studies row with its
// typed parameters, the index picker and the date rule; the options of
// the "ChartOnStock" line; the chart's look after a run, the import
// without an output chart and the copy.
#include <string>
#include <vector>

#include "chart/model/tcchart.h"
#include "groupq/indicedlg.h"
#include "mfc/wnd/controls.h"
#include "support/testkit.h"
#include "templatetest.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

using templatetest::TemplateTest;
using TechRun = TemplateTest;

// The lines handed to the chart data builder, with their dialogs.
struct lines {
    static inline std::vector<std::pair<ctchartdlg*, std::string>> seen;
    lines() {
        seen.clear();
        ctchartdlg::chartline = [](ctchartdlg* d, const char* line) {
            seen.emplace_back(d, line);
            return 1;
        };
    }
    ~lines() { ctchartdlg::chartline = nullptr; }
};

std::string runentries(ctchartdlg* d, int id, std::string* selected = nullptr) {
    auto* box = static_cast<CComboBox*>(d->GetDlgItem(id));
    std::string out;
    for (int i = 0; box && i < box->GetCount(); ++i) {
        CString t;
        box->GetLBText(i, t);
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        out += (i ? "|" : "") + std::string(t.GetString());
        MX_STRING_WARNINGS_ON
        if (selected && i == box->GetCurSel()) *selected = t.GetString();
    }
    return out;
}

void runpick(ctchartdlg* d, int id, const char* text) {
    auto* box = static_cast<CComboBox*>(d->GetDlgItem(id));
    ASSERT_NE(box, nullptr);
    box->SetCurSel(box->FindStringExact(-1, text));
    d->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
}

constexpr char kmacdline[] = "ChartOnStock -ctfile{macd} -cocode{10}-ndays{365} -islive{0} ";

TEST_F(TechRun, PickPublishesAndDrawsEveryWindow) {
    apptest::Session s(templatetest::usercharts);
    lines l;
    ctchartdlg* other = openchart("ChartContainer -type{SE-GG} -cocode{10} -iscompany{0}");
    ASSERT_NE(other, nullptr);
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    lines::seen.clear();

    HTREEITEM macd = item(d, "MACD");
    ASSERT_NE(macd, nullptr);
    d->tree.SelectItem(macd);
    NMHDR nm{d->tree.m_hWnd, static_cast<UINT_PTR>(ctchartdlg::ktree), static_cast<UINT>(NM_CLICK)};
    d->SendMessage(WM_NOTIFY, ctchartdlg::ktree, reinterpret_cast<LPARAM>(&nm));
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimerpick));

    EXPECT_TRUE(shown(d, ctchartdlg::kstudy));
    EXPECT_TRUE(shown(d, ctchartdlg::krefresh));
    EXPECT_FALSE(shown(d, ctchartdlg::kseries));
    char code[40] = "";
    doc()->getchartsel(code, sizeof code);
    EXPECT_STREQ(code, templatetest::kmacd);
    EXPECT_STREQ(d->curtemplate, templatetest::kmacd);
    // Both windows ran the maker's chart for company 10 with the
    // template's range and studies.
    std::string kinds;
    for (const auto& [dlg, line] : lines::seen) {
        kinds += dlg == d ? "9" : dlg == other ? "14" : "?";
        EXPECT_EQ(line, kmacdline);
    }
    EXPECT_EQ(kinds.size(), 3u) << kinds;  // "9" and "14"
    EXPECT_NE(kinds.find('9'), std::string::npos);
    EXPECT_NE(kinds.find("14"), std::string::npos);
    for (ctchartdlg* w : {d, other}) {
        EXPECT_EQ(runentries(w, ctchartdlg::kstudy), "Simple Mov. Avg|Index Relative");
        EXPECT_EQ(text(w, ctchartdlg::kparam1), "14");
        EXPECT_EQ(text(w, ctchartdlg::kdays), "365");
        EXPECT_EQ(w->templatechosen, 0);
    }
    EXPECT_EQ(d->changed, 0) << "the reload mark is cleared";
    // Nothing changed: no second drawing.
    lines::seen.clear();
    EXPECT_EQ(d->templatechanged(), -1);
    d->changed = 1;
    EXPECT_EQ(d->refresh(), -1);
    EXPECT_TRUE(lines::seen.empty());

    // The chart after a run: legend at the bottom, no 3D, no paging.
    const tchart::Chart& c = d->chart.chart();
    EXPECT_EQ(c.legend().alignment(), 3);
    EXPECT_FALSE(c.aspect().view3D());
    EXPECT_EQ(c.pages().pointsPerPage(), 0);
    EXPECT_EQ(c.axes().bottom().labels().font().name(), "Arial");
    if (CFrameWnd* f = d->view ? d->view->GetParentFrame() : nullptr) f->MoveWindow(0, 0, 1000, 480);
    mxtest::pump();
    tchartdlgtest::TchartTest::shot(d->m_hWnd, "tchartdlg_run");
}

// Companies handed over (the output view's road: the selection cleared,
// the rows added, the current one selected and made current) are charted
// at once: the row shown selected is the company drawn, whether the list
// was empty, a company was charted already or the list was just cleared.
TEST_F(TechRun, CompaniesHandedOverAreCharted) {
    apptest::Session s(templatetest::usercharts);
    lines l;
    ctchartdlg* d = openchart("ChartContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    d->tree.SelectItem(item(d, "MACD"));
    NMHDR nm{d->tree.m_hWnd, static_cast<UINT_PTR>(ctchartdlg::ktree), static_cast<UINT>(NM_CLICK)};
    d->SendMessage(WM_NOTIFY, ctchartdlg::ktree, reinterpret_cast<LPARAM>(&nm));
    ASSERT_TRUE(mxtest::fire_timer(d->m_hWnd, ctchartdlg::ktimerpick));
    ASSERT_STREQ(d->curtemplate, templatetest::kmacd);
    ASSERT_EQ(d->changed, 0) << "the pick's run disarmed the dialog";
    constexpr char kongo[] = "select{1} visible{1} checkunique{1}";
    const struct {
        const char* clear;   // the ribbon's command before the hand-over, or null
        const char* others;  // a row handed over without being made current, or null
        const char* current;
        const char* selected;
        const char* cocode;
    } cases[] = {
        {nullptr, "0|ACME ALPHA|10", "0|ACME BETA|20", "Acme Beta/20\n", "-cocode{20} "},
        // One charted already: the new one takes its place.
        {nullptr, nullptr, "0|ACME GAMMA|35", "Acme Gamma/35\n", "-cocode{35} "},
        // A row of the list made current again.
        {nullptr, "0|ACME GAMMA|35", "0|ACME ALPHA|10", "Acme Alpha/10\n", "-cocode{10} "},
        {"OnEditClearAllCpy", nullptr, "0|ACME ALPHA|10", "Acme Alpha/10\n", "-cocode{10} "},
        {"OnEditClearSelCpy", "0|ACME BETA|20", "0|ACME GAMMA|35", "Acme Gamma/35\n", "-cocode{35} "},
    };
    for (const auto& c : cases) {
        if (c.clear) EXPECT_EQ(d->cmd(c.clear), 0) << c.clear;
        lines::seen.clear();
        EXPECT_EQ(d->cmd("clearselections"), 0);
        if (c.others) EXPECT_EQ(d->cmd("ongo", c.others, 0, kongo), 0);
        EXPECT_EQ(d->cmd("ongo", c.current, 1, kongo), 0);
        EXPECT_EQ(rows(d, true), c.selected) << c.current;
        EXPECT_STREQ(d->curentity, c.current);
        ASSERT_EQ(lines::seen.size(), 1u) << c.current << (c.clear ? c.clear : "");
        EXPECT_EQ(lines::seen[0].first, d);
        EXPECT_NE(lines::seen[0].second.find(c.cocode), std::string::npos) << lines::seen[0].second;
        EXPECT_STREQ(d->lastentity, c.current);
        EXPECT_EQ(d->changed, 0) << "the mark is kept as it was";
    }
}

TEST_F(TechRun, UserChartAndMissingTemplate) {
    apptest::Session s([](const mxtest::TempDir& fix) {
        templatetest::usercharts(fix);
        ctchtfile t;
        t.setids(1, "MERV", ctchtfile::displayname());
        t.setdaterange("20");
        EXPECT_EQ(t.save(fix.file("userfiles/usercht/c.cht").c_str()), 0);
    });
    lines l;
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    d->changed = 0;  // publishing alone draws nothing
    // "Odd Row" is no chart of the server's: asked for, missing, -1.
    d->tree.SelectItem(item(d, "Odd Row"));
    ASSERT_EQ(d->publishtemplate(), 0);
    lines::seen.clear();
    EXPECT_EQ(d->runchart(1, d->curentity), -1);
    EXPECT_EQ(s.posts("usercht").size(), 2u) << "the listing and the chart";
    EXPECT_TRUE(lines::seen.empty());
    // The group and the bad name never run.
    for (const char* name : {"User Technical Charts", "Bad Name"}) {
        d->tree.SelectItem(item(d, name));
        d->publishtemplate();
        EXPECT_EQ(d->runchart(1, d->curentity), -1) << name;
    }
    EXPECT_TRUE(lines::seen.empty());
    // A chart of the user's is always fetched and runs as "utfile".
    d->tree.SelectItem(item(d, "c.cht"));
    d->publishtemplate();
    EXPECT_EQ(d->runchart(1, d->curentity), 0);
    EXPECT_EQ(s.posts("usercht").size(), 3u);
    ASSERT_EQ(lines::seen.size(), 1u);
    EXPECT_EQ(lines::seen[0].second, "ChartOnStock -utfile{c} -cocode{10}-ndays{20} -islive{1} ");
}

TEST_F(TechRun, ChartOptions) {
    ctchartdlg* d = openchart("ChartContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    ctchtfile f;
    ASSERT_EQ(f.load((dir.file("revezov") + "/macd.cht").c_str(), 1), 0);
    d->studies[0].count = 2;
    d->studies[0].values[0] = ckv::kv_t(14);
    d->studies[0].values[1].setsr_sd(2.5);
    d->studies[1].count = 0;
    for (const char* r : {"0|ACME ALPHA|10", "0|ACME BETA|20", "0|ACME GAMMA|35"})
        d->addcompany(r, "checkunique{1}", 0);
    for (int r : {0, 2}) d->entities.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    const struct {
        int live;
        const char* companies;
        const char* days;
        int freeze, exdate, event;
        const char* options;
    } cases[] = {
        {1, "0|A|123@0|B", "", 0, 0, 0,
         "-cocode{123}-ndays{365} -funclist{Simple Mov. Avg$I~14|F~2.500000@Index Relative$} -islive{1} "},
        {1, "0|A|123", "30", 0, 0, 0,
         "-cocode{123}-ndays{30} -funclist{Simple Mov. Avg$I~14|F~2.500000@Index Relative$} -islive{1} "},
        {0, "0|A|123", "30", 0, 0, 0, "-cocode{123}-ndays{365} -islive{0} "},
        {0, "0|A|123", "", 1, 0, 0, "-cocode{123}-ndays{365} -islive{0} "},
        {0, "0|A|123", "30", 1, 1, 1, "-cocode{123}-ndays{30} -shexdt{1} -showevent{1} -islive{0} "},
        {0, "", "30", 0, 0, 0, "-cocode{10|35} -ndays{365} -islive{0} "},
        {0, "1|x@0|y|5@a|b|c|d", "", 0, 0, 0, "-cocode{5}-ndays{365} -islive{0} "},
    };
    for (const auto& c : cases) {
        d->GetDlgItem(ctchartdlg::kdays)->SetWindowText(c.days);
        d->CheckDlgButton(ctchartdlg::kfreeze, c.freeze ? BST_CHECKED : BST_UNCHECKED);
        d->CheckDlgButton(1593, c.exdate ? BST_CHECKED : BST_UNCHECKED);
        d->CheckDlgButton(1058, c.event ? BST_CHECKED : BST_UNCHECKED);
        char buf[2000];
        EXPECT_EQ(d->chartoptions(f, buf, sizeof buf, c.live, c.companies), 0) << c.options;
        EXPECT_STREQ(buf, c.options);
    }
    // Options beyond the size are not cut: nothing at all.
    std::string many;
    for (int i = 0; i < 190; ++i) many += "0|A|" + std::to_string(1000000000 + i) + "@";
    char buf[2000] = "x";
    EXPECT_EQ(d->chartoptions(f, buf, sizeof buf, 0, many.c_str()), -1);
    EXPECT_STREQ(buf, "");
}

TEST_F(TechRun, StudiesRowAndIndexPicker) {
    lines l;
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    d->tree.SelectItem(item(d, "MACD"));
    ASSERT_EQ(d->publishtemplate(), 0);
    d->setuptemplate("", 1, "-t{T}");
    ASSERT_EQ(d->loadtemplate(0, 1, "macd", "-t{T}"), 0);
    CWnd* p1 = d->GetDlgItem(ctchartdlg::kparam1);
    CWnd* p2 = d->GetDlgItem(ctchartdlg::kparam2);
    EXPECT_TRUE(p1->IsWindowEnabled());
    EXPECT_FALSE(p2->IsWindowEnabled());
    // Typed parameters go into the table on "Refresh" and into the line.
    p1->SetWindowText("21");
    lines::seen.clear();
    ASSERT_TRUE(mxtest::click(d->m_hWnd, ctchartdlg::krefresh));
    EXPECT_EQ(d->studies[0].values[0].payload.sn, 21);
    ASSERT_EQ(lines::seen.size(), 1u);
    EXPECT_EQ(lines::seen[0].second,
              "ChartOnStock -ctfile{macd} -cocode{10}-ndays{365} "
              "-funclist{Simple Mov. Avg$I~21@Index Relative$S~20200101|S~7} -islive{1} ");

    // The focus notice of parameter 2 as the edit sends it.
    auto focus2 = [&] {
        d->SendMessage(WM_COMMAND, MAKEWPARAM(ctchartdlg::kparam2, EN_SETFOCUS),
                       reinterpret_cast<LPARAM>(p2->m_hWnd));
    };
    // Parameter 2 of another study: no picker (the strict responder
    // fails on any).
    focus2();
    mxtest::run_until([] { return false; }, 100);
    // "Index Relative": the picker, answered with its first index.
    runpick(d, ctchartdlg::kstudy, "Index Relative");
    EXPECT_EQ(text(d, ctchartdlg::kparam1), "20200101");
    EXPECT_EQ(text(d, ctchartdlg::kparam2), "7");
    {
        mxtest::responder r({{mx::modal_kind::dialog, "", "", mxtest::run([](HWND h) {
                                  HWND list = ::GetDlgItem(h, cindicedlg::klist);
                                  ::SendMessage(list, LB_SETCURSEL, 0, 0);
                                  ::SendMessage(h, WM_COMMAND, MAKEWPARAM(cindicedlg::klist, LBN_SELCHANGE),
                                                reinterpret_cast<LPARAM>(list));
                                  mxtest::click(h, IDOK);
                              }),
                              cindicedlg::kidd}});
        focus2();
        // Timer 3 runs the picker.
        EXPECT_TRUE(mxtest::run_until([&] { return text(d, ctchartdlg::kparam2) == "5001"; }));
    }
    EXPECT_EQ(text(d, ctchartdlg::kparam2), "5001");

    // A comma typed into the range is undone.
    CWnd* days = d->GetDlgItem(ctchartdlg::kdays);
    days->SetWindowText("");
    days->SetFocus();
    ASSERT_TRUE(mxtest::type_text(days->m_hWnd, "3,0"));
    EXPECT_EQ(text(d, ctchartdlg::kdays), "30");
}

TEST_F(TechRun, RowsFromTheTypeText) {
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    std::string sel;
    d->setuptemplate("sales", 1, "-t{I} -sc{3} -date{60~M} -freq{M@Y@Q@M} -cexpfile{fin}");
    EXPECT_EQ(runentries(d, ctchartdlg::kfrequency, &sel), "Years|Quarters|Months");
    EXPECT_EQ(sel, "Months");
    EXPECT_EQ(text(d, ctchartdlg::krange), "60");
    EXPECT_EQ(runentries(d, ctchartdlg::kplottype), "Bar|Line|Point|Area|Pie|FastLine");
    EXPECT_TRUE(shown(d, ctchartdlg::kseries));
    EXPECT_FALSE(shown(d, ctchartdlg::kstudy));
    EXPECT_FALSE(shown(d, ctchartdlg::kinfo));
    EXPECT_STREQ(d->makerexp, "fin");

    d->setuptemplate("", 1, "-t{t} -ptype{Line~Bar} -info{Basis@Standalone~S@Consolidated}");
    EXPECT_TRUE(shown(d, ctchartdlg::kstudy));
    EXPECT_FALSE(shown(d, ctchartdlg::kseries));
    EXPECT_EQ(runentries(d, ctchartdlg::kplottype), "Line|Bar");
    EXPECT_EQ(text(d, ctchartdlg::krange), "10");
    EXPECT_EQ(runentries(d, ctchartdlg::kfrequency), "");
    EXPECT_TRUE(shown(d, ctchartdlg::kinfo));
    EXPECT_EQ(text(d, ctchartdlg::kinfolabel), "Basis");
    EXPECT_EQ(runentries(d, ctchartdlg::kinfo, &sel), "Standalone|Consolidated");
    EXPECT_EQ(sel, "Standalone");
    EXPECT_STREQ(d->infotab[0].value, "S");
    EXPECT_STREQ(d->infotab[1].value, "Consolidated");
    EXPECT_STREQ(d->makerexp, "") << "no expression file named";

    d->setuptemplate("", 1, "");
    EXPECT_FALSE(shown(d, ctchartdlg::kstudy));
    EXPECT_FALSE(shown(d, ctchartdlg::kseries));
    EXPECT_FALSE(shown(d, ctchartdlg::krefresh));
    EXPECT_FALSE(shown(d, ctchartdlg::kinfo));

    const struct {
        const char *in, *name, *code, *plot;
    } names[] = {
        {"Y", "Years", "Y", "Bar"},
        {"q", "Quarters", "q", "Bar"},
        {"sy", "Span One year", "sy", "Bar"},
        {"Years", "Years", "Y", "Bar"},
        {"span one YEAR", "span one YEAR", "SY", "Bar"},
        {"X", "X", "X", "Bar"},
        {"fastline", "fastline", "fastline", "FastLine"},
        {"PIE", "PIE", "PIE", "Pie"},
        {"", "", "", "Bar"},
    };
    for (const auto& n : names) {
        char buf[200];
        EXPECT_STREQ(ctchartdlg::freqname(buf, sizeof buf, n.in), n.name) << n.in;
        EXPECT_STREQ(ctchartdlg::freqcode(buf, sizeof buf, n.in), n.code) << n.in;
        EXPECT_STREQ(ctchartdlg::plottype(buf, sizeof buf, n.in), n.plot) << n.in;
    }
}

TEST_F(TechRun, ImportWithoutSheetAndCopy) {
    ctchartdlg* d = openchart(templatetest::kkind9);
    ASSERT_NE(d, nullptr);
    tchart::Chart& c = d->chart.chart();
    const int s = c.addSeries(1);
    c.series(s).add(5);
    c.series(s).add(7);
    EXPECT_EQ(d->importoutput(), -1);
    EXPECT_EQ(c.seriesCount(), 1) << "no chart sheet: nothing changes";
    ASSERT_TRUE(OpenClipboard(d->m_hWnd));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(d->cmd("OnEditCopy"), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
}

}  // namespace
