// The chart dialog's company list: adding and finding rows, "ongo" and the
// current entity, start sets from user and industry set files, stopping a
// load, publishing the selection to the other windows of the document,
// clearing, and the named commands.
#include <cstring>
#include <filesystem>
#include <string>

#include "app/cwinappex.h"
#include "core/cprogressdlg.h"
#include "mfc/wnd/winmsg.h"
#include "tchartdlgtest.h"

namespace {

using tchartdlgtest::TchartTest;
using Cos = TchartTest;

constexpr char kunique[] = "select{1} visible{1} checkunique{1}";

std::string heading(ctchartdlg* d) {
    char text[200] = "";
    HDITEM item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    CHeaderCtrl* head = d->entities.GetHeaderCtrl();
    if (head) head->GetItem(0, &item);
    return text;
}

// A click on row (the list's notification as the control sends it).
void clickrow(ctchartdlg* d, int row) {
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = d->entities.m_hWnd;
    nm.hdr.idFrom = ctchartdlg::klist;
    nm.hdr.code = NM_CLICK;
    nm.iItem = row;
    d->SendMessage(WM_NOTIFY, ctchartdlg::klist, reinterpret_cast<LPARAM>(&nm));
}

TEST_F(Cos, AddingRowsAndOngo) {
    ctchartdlg* d = openchart("ChartContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    const struct {
        const char* record;
        const char* options;
        int flag, answer;
        const char* rows;
    } steps[] = {
        {"0|ACME ALPHA|10", kunique, 1, 1, "Acme Alpha/10\n"},
        {"0|acme alpha|10", kunique, 1, 1, "Acme Alpha/10\n"},  // found, not added again
        {"0|ACME ALPHA|10", "checkunique{0}", 1, 1, "Acme Alpha/10\nAcme Alpha/10\n"},
        {"0|ACME BETA|20", kunique, 0, 0, "Acme Alpha/10\nAcme Alpha/10\nAcme Beta/20\n"},
        {"1|Banks|0201", kunique, 1, 0, "Acme Alpha/10\nAcme Alpha/10\nAcme Beta/20\n"},  // not a company
        {"0|ACME GAMMA", kunique, 1, 0, "Acme Alpha/10\nAcme Alpha/10\nAcme Beta/20\n"},  // two parts
        {"", kunique, 1, 0, "Acme Alpha/10\nAcme Alpha/10\nAcme Beta/20\n"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(d->addcompany(s.record, s.options, s.flag), s.answer) << s.record << " " << s.options;
        EXPECT_EQ(rows(d), s.rows) << s.record << " " << s.options;
    }
    EXPECT_EQ(d->findcompany("0|Acme Beta|20"), 2);
    EXPECT_EQ(d->findcompany("0|Acme Beta|21"), -1);
    EXPECT_EQ(d->findcompany(""), -1);
    EXPECT_EQ(rows(d, true), "Acme Alpha/10\n") << "select{1} selected the first row";

    // "ongo" without make-current: a row, no document change.
    d->clearallcompanies();
    EXPECT_EQ(d->cmd("ongo", "0|ACME BETA|20", 0, kunique), 0);
    EXPECT_EQ(rows(d), "Acme Beta/20\n");
    EXPECT_EQ(heading(d), "Select Company (1)");
    EXPECT_EQ(selection(), "");
    EXPECT_STREQ(d->curentity, "");
    // With make-current: the current entity and the document follow.
    EXPECT_EQ(d->cmd("ongo", "0|ACME GAMMA|35", 1, kunique), 0);
    EXPECT_EQ(rows(d), "Acme Beta/20\nAcme Gamma/35\n");
    EXPECT_STREQ(d->curentity, "0|ACME GAMMA|35");
    EXPECT_EQ(selection(), "0|35");
    // Null options or record: nothing.
    EXPECT_EQ(d->cmd("ongo", "0|ACME ALPHA|10", 1, nullptr), 0);
    EXPECT_EQ(d->entities.GetItemCount(), 2);
    // While reports are frozen nothing is added.
    freezereports = 1;
    EXPECT_EQ(d->addentities("0|ACME ALPHA|10", 1, kunique), -1);
    freezereports = 0;
    EXPECT_EQ(d->entities.GetItemCount(), 2);

    // A single-entity window: the document changes, its own entity not.
    ctchartdlg* one = openchart("ChartContainer -type{SE-GG}");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->cmd("ongo", "0|ACME ALPHA|10", 1, kunique), 0);
    EXPECT_EQ(selection(), "0|10");
    EXPECT_STREQ(one->curentity, "");
    EXPECT_EQ(one->entities.GetItemCount(), 0);
}

TEST_F(Cos, UserStartSet) {
    // The named set's server copy lands beside the user's own "set1.psu".
    dir.write("set1.psu.psu", "10\n;\n99\n  35 \r\n");
    dir.write("set1.psu", "20\n");
    ctchartdlg* d = openchart("ChartContainer -type{ME-GG} -startset{USER|set1.psu}");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(rows(d), "Acme Alpha/10\nAcme Gamma/35\n") << "the ';' line and the unknown 99 skipped";
    EXPECT_EQ(heading(d), "Select Company (2)");
    EXPECT_EQ(rows(d, true), "Acme Alpha/10\n");
    // Timer 5 publishes the first row.
    ASSERT_TRUE(mxtest::run_until([&] { return selection() == "0|10"; }));
    EXPECT_STREQ(d->curentity, "0|Acme Alpha|10");

    // The local file is the name's last part and a plain file name.
    dir.write("set2", "20\n");
    d->clearallcompanies();
    EXPECT_EQ(d->loadstartset("USER|some/where/set2"), 0);
    EXPECT_EQ(rows(d), "Acme Beta/20\n");
    for (const char* set : {"USER|..", "USER|a/..", "USER|", "USER", "", "USER|set2|x", "USER|a\\..\\set2"})
        EXPECT_EQ(d->loadstartset(set), -1) << set;
    EXPECT_EQ(d->entities.GetItemCount(), 1);
}

TEST_F(Cos, IndustryStartSet) {
    ctchartdlg* d = openchart("ChartContainer -type{ME}");
    ASSERT_NE(d, nullptr);
    // The maker set's file is fetched anew: the old copy goes first, and
    // without a server nothing comes.
    dir.write("cs0201.psc", "10\n");
    EXPECT_EQ(d->loadstartset("ZANT|BANKS"), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("cs0201.psc")));
    EXPECT_EQ(d->loadstartset("ZANT|AUTOS"), -1) << "an industry without companies";
    EXPECT_EQ(d->loadstartset("ZANT|NONE"), -1);
    EXPECT_EQ(d->entities.GetItemCount(), 0);
}

TEST_F(Cos, StopEndsTheLoadAfterTheCurrentLine) {
    dir.write("three", "10\n20\n35\n");
    ctchartdlg* d = openchart("ChartContainer -type{ME}");
    ASSERT_NE(d, nullptr);
    // The user presses "&Stop" as soon as the progress window lets input
    // in: the click waits in the queue from the window's creation, and the
    // load first lets messages through after its first company.
    static int stops;
    stops = 0;
    mxtest::when_created(cprogressdlg::IDD, [](HWND progress) {
        ++stops;
        ::PostMessage(progress, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      reinterpret_cast<LPARAM>(::GetDlgItem(progress, IDCANCEL)));
    });
    EXPECT_EQ(d->loadstartset("USER|three"), 0);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(rows(d), "Acme Alpha/10\n");
    EXPECT_EQ(heading(d), "Select Company (1)");
}

TEST_F(Cos, SelectionGoesToTheOtherWindows) {
    dir.write("three", "10\n20\n35\n");
    ctchartdlg* d = openchart("ChartContainer -type{ME-GG} -startset{USER|three}");
    ASSERT_NE(d, nullptr);
    ctchartdlg* one = openchart("ChartContainer -type{SE-GG}");
    ctchartdlg* graph = openchart("ChartContainer -type{GG}");
    ASSERT_TRUE(one && graph);
    ASSERT_TRUE(mxtest::run_until([&] { return selection() == "0|10"; }));
    for (int r = 0; r < 3; ++r) d->entities.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    clickrow(d, 2);
    EXPECT_EQ(d->changed, 1);
    ASSERT_TRUE(mxtest::run_until([&] { return d->changed == 0; }));
    EXPECT_EQ(selection(), "0|10@0|20@0|35");
    EXPECT_STREQ(d->curentity, "0|Acme Alpha|10");
    // A window without an entity of its own takes the document's
    // selection as entity records.
    char entity[400];
    EXPECT_EQ(graph->getentity(entity, sizeof entity), 0);
    EXPECT_STREQ(entity, "0|ACME ALPHA|10@0|ACME BETA|20@0|ACME GAMMA|35");
    EXPECT_STREQ(graph->curentity, entity);
    EXPECT_EQ(graph->entitychanged(), 0);
    std::strncpy(graph->lastentity, "0|acme alpha|10@0|acme beta|20@0|acme gamma|35",
                 sizeof graph->lastentity);
    EXPECT_EQ(graph->entitychanged(), -1) << "the same, ignoring case";
    // A single-entity window keeps its own.
    EXPECT_EQ(one->getentity(entity, sizeof entity), -1);
    // A click beside the rows arms nothing.
    d->changed = 0;
    clickrow(d, -1);
    EXPECT_EQ(d->changed, 0);
}

// The company charted removed from the list takes its chart along: no
// current company is left, and the chart shows none; removing another
// company leaves both.
TEST_F(Cos, RemovingTheChartedCompanyEmptiesTheChart) {
    dir.write("three", "10\n20\n35\n");
    ctchartdlg* d = openchart("ChartContainer -type{ME-GG} -startset{USER|three}");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(mxtest::run_until([&] { return selection() == "0|10"; }));
    const auto chartas = [&](int row) {
        for (int r = 0; r < d->entities.GetItemCount(); ++r) d->entities.SetItemState(r, 0, LVIS_SELECTED);
        d->entities.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        clickrow(d, row);
        ASSERT_TRUE(mxtest::run_until([&] { return d->changed == 0; }));
        // What the chart drew for it.
        std::strncpy(d->lastentity, d->curentity, sizeof d->lastentity);
        d->chart.chart().addSeries(0);
    };
    const auto only = [&](int row) {
        for (int r = 0; r < d->entities.GetItemCount(); ++r)
            d->entities.SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    };
    chartas(2);
    ASSERT_STREQ(d->curentity, "0|Acme Gamma|35");
    only(0);
    EXPECT_EQ(d->cmd("OnEditClearSelCpy"), 0);
    EXPECT_STREQ(d->curentity, "0|Acme Gamma|35") << "another company went";
    EXPECT_GT(d->chart.chart().seriesCount(), 0);
    only(1);  // Acme Gamma, now the second row
    EXPECT_EQ(d->cmd("OnEditClearSelCpy"), 0);
    EXPECT_STREQ(d->curentity, "");
    EXPECT_STREQ(d->lastentity, "");
    EXPECT_EQ(d->chart.chart().seriesCount(), 0);

    chartas(0);
    EXPECT_STREQ(d->curentity, "0|Acme Beta|20");
    EXPECT_EQ(d->cmd("OnEditClearAllCpy"), 0);
    EXPECT_STREQ(d->curentity, "");
    EXPECT_EQ(d->chart.chart().seriesCount(), 0);
}

// A window that charts the document's selection lets its companies go
// when the list that published them is cleared (all rows, or the selected
// ones): the selection is emptied, and that window charts none.
TEST_F(Cos, ClearingTheListEmptiesTheWindowsThatChartTheSelection) {
    const char* const clears[] = {"OnEditClearAllCpy", "OnEditClearSelCpy"};
    for (const char* clear : clears) {
        SCOPED_TRACE(clear);
        ctchartdlg* d = openchart("ChartContainer -type{ME-GG}");
        ctchartdlg* graph = openchart("ChartContainer -type{GG}");
        ASSERT_TRUE(d && graph);
        EXPECT_EQ(d->cmd("ongo", "0|ACME BETA|20", 1, kunique), 0);
        ASSERT_EQ(selection(), "0|20");
        char entity[400];
        ASSERT_EQ(graph->getentity(entity, sizeof entity), 0);
        // What the chart drew for it.
        std::strncpy(graph->lastentity, entity, sizeof graph->lastentity);
        graph->chart.chart().addSeries(0);

        EXPECT_EQ(d->cmd(clear), 0);
        EXPECT_EQ(selection(), "");
        EXPECT_STREQ(graph->curentity, "");
        EXPECT_STREQ(graph->lastentity, "");
        EXPECT_EQ(graph->chart.chart().seriesCount(), 0);
    }
}

TEST_F(Cos, SelectionPairsAndEntities) {
    char buf[200];
    const struct {
        const char* selection;
        int answer;
        const char* records;
    } cases[] = {
        {"0|10@0|35", 0, "0|ACME ALPHA|10@0|ACME GAMMA|35"},
        {"0|99@1|0201", 0, "1|Banks|0201"},
        {"0|99", -1, ""},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seltoentities(buf, sizeof buf, c.selection), c.answer) << c.selection;
        EXPECT_STREQ(buf, c.records) << c.selection;
    }
    // A record that no longer fits is left out whole.
    char small[30];
    EXPECT_EQ(seltoentities(small, sizeof small, "0|10@0|35"), 0);
    EXPECT_STREQ(small, "0|ACME ALPHA|10");
}

TEST_F(Cos, NamedCommands) {
    ctchartdlg* d = openchart("ChartContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    auto add = [&] {
        d->clearallcompanies();
        for (const char* r : {"0|ACME ALPHA|10", "0|ACME BETA|20", "0|ACME GAMMA|35"})
            d->addentities(r, 0, "checkunique{0}");
    };
    auto select = [&](const char* picked) {
        for (const char* r = picked; *r; ++r)
            d->entities.SetItemState(*r - '0', LVIS_SELECTED, LVIS_SELECTED);
    };
    const struct {
        const char* name;
        bool rows;
        const char* selected;  // rows selected before, as digits
        int answer;
        const char* after;  // rows afterwards, selected ones marked '*'
    } cases[] = {
        {"CanClearAllCpy", false, "", -1, ""},
        {"CanClearAllCpy", true, "", 0, "10 20 35 "},
        {"CanClearSelCpy", true, "", -1, "10 20 35 "},
        {"CanClearSelCpy", true, "1", 0, "10 20* 35 "},
        {"clearselections", true, "02", 0, "10 20 35 "},
        {"OnEditClearSelCpy", true, "02", 0, "20 "},
        {"OnEditClearAllCpy", true, "1", 0, ""},
        {"OnFilePrintDirect", true, "", 0, "10 20 35 "},
        {"OnViewLegendNone", true, "", 0, "10 20 35 "},
        {"OnFileImportOutput", true, "", 0, "10 20 35 "},
        {"OnEditCopy", true, "", 0, "10 20 35 "},
        {"companylist_exist", true, "", 0, "10 20 35 "},
        {"onGo", true, "", -1, "10 20 35 "},
        {"no such command", true, "", -1, "10 20 35 "},
    };
    for (const auto& c : cases) {
        if (c.rows)
            add();
        else
            d->clearallcompanies();
        select(c.selected);
        EXPECT_EQ(d->cmd(c.name), c.answer) << c.name;
        std::string after;
        char code[20];
        for (int r = 0; r < d->entities.GetItemCount(); ++r)
            after += std::string(d->entities.getitemtext(code, r, 1)) +
                     (d->entities.GetItemState(r, LVIS_SELECTED) ? "* " : " ");
        EXPECT_EQ(after, c.after) << c.name;
        EXPECT_EQ(heading(d), "Select Company (" + std::to_string(d->entities.GetItemCount()) + ")")
            << c.name;
    }
    int ccr = 7;
    EXPECT_EQ(d->cmdr(&ccr, "getfromccr"), 0);
    EXPECT_EQ(ccr, 0);
    int section = 0;
    EXPECT_EQ(d->cmd("execsect", &section), 0);
    EXPECT_EQ(d->cmd("execsectccr", &section), 0);
}

TEST_F(Cos, EnableWindowLocksAndShowsTheOverlay) {
    ctchartdlg* d = openchart("ChartContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->enablewindow(0), 0);
    for (int id :
         {ctchartdlg::ktree, ctchartdlg::klist, static_cast<int>(cbasechart::kchart), ctchartdlg::krefresh})
        EXPECT_FALSE(d->GetDlgItem(id)->IsWindowEnabled()) << id;
    EXPECT_FALSE(d->IsWindowEnabled());
    ASSERT_TRUE(d->lock.m_hWnd && d->lock.IsWindowVisible());
    EXPECT_EQ(d->enablewindow(1), 0);
    EXPECT_FALSE(d->lock.IsWindowVisible());
    EXPECT_TRUE(d->IsWindowEnabled());
    EXPECT_TRUE(d->GetDlgItem(ctchartdlg::klist)->IsWindowEnabled());
}

TEST_F(Cos, HostileSetFiles) {
    ctchartdlg* d = openchart("ChartContainer -type{ME}");
    ASSERT_NE(d, nullptr);
    const std::string longline(5000, '1');
    const struct {
        std::string bytes;
        const char* rows;
    } cases[] = {
        {"", ""},
        {"35", "Acme Gamma/35\n"},                // no line end
        {longline + "\n20\n", "Acme Beta/20\n"},  // a line longer than the reader's buffer
        {std::string("10\0\n20\n", 6), "Acme Alpha/10\nAcme Beta/20\n"},
        {"-10\n0\n99999999999999999999\n1e1\n\xff\xfe\n", ""},              // no codes of the master
        {";\n;;\n 20abc\n\t10\t\r\n", "Acme Beta/20abc\nAcme Alpha/10\n"},  // the line is the code
        {"\n\n\n20\r\r\n", "Acme Beta/20\n"},
    };
    for (const auto& c : cases) {
        dir.write("hostile", c.bytes);
        d->clearallcompanies();
        EXPECT_EQ(d->loadstartset("USER|hostile"), 0);
        EXPECT_EQ(rows(d), c.rows) << c.bytes.substr(0, 40);
        EXPECT_EQ(heading(d), "Select Company (" + std::to_string(d->entities.GetItemCount()) + ")");
    }
}

}  // namespace
