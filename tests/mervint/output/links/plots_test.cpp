// Constituents and plots on a sheet of sets by periods, with members
// sheets served by the stand-in: the block search, the copies, the
// constituents' filters and order, the windows and plots asked for, the
// messages, and the mends (hostile set codes, a negative block step, the
// temporary names).
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "linkstest.h"
#include "win32/files.h"

namespace {

using linkstest::PlotTest;
using strings = std::vector<std::string>;
using gridtest::table;

// The current sheet: FR 5, FC 3. Store row 0 holds the period ids of the
// data columns, (1, 0) the record mode, (3, 2) the block step, row 4 the
// headings; the data rows are setA (value offset 1), setB (offset 2) and
// a row whose set code names no plain file. Store columns 7-11 carry the
// texts the constituents title reads (grid columns 8-12).
table currentsheet(const char* mode, const char* step, const char* hostile = "../x") {
    table t(9, std::vector<std::string>(12));
    t[0][3] = "n:2020";
    t[0][4] = "n:2021";
    t[1][0] = mode;
    t[3][2] = step;
    t[4][3] = "Mar 2020";
    t[4][4] = "Mar 2021";
    const char* sets[] = {"setA", "setB", hostile};
    for (int i = 0; i < 3; ++i) {
        std::vector<std::string>& r = t[5 + i];
        r[0] = sets[i];
        r[1] = std::string("Set ") + sets[i];
        r[2] = i == 1 ? "n:2" : "n:1";
        r[3] = "r:10.5";
        r[4] = "r:11.5";
        r[7] = "G8";
        for (int c = 8; c < 12; ++c) r[c] = "G" + std::to_string(c + 1);
    }
    return t;
}

// A members sheet: FR 5 (the current sheet's), FC 2, one block of four
// data columns (step 3) per period: the period marker, "r:<100 + 10p + m>"
// (read by setA's value offset 1), values[p][m] (setB's offset 2) and
// the validity valid[p][m], for the members C1-C4 (Alpha, Beta, Gamma,
// Delta).
table members(const std::vector<long>& periods, const std::vector<std::vector<std::string>>& values,
              const std::vector<std::vector<std::string>>& valid) {
    const char* codes[] = {"C1", "C2", "C3", "C4"};
    const char* names[] = {"Alpha", "Beta", "Gamma", "Delta"};
    table t(9, std::vector<std::string>(2 + 4 * periods.size()));
    for (std::size_t m = 0; m < 4; ++m) {
        t[5 + m][0] = codes[m];
        t[5 + m][1] = names[m];
    }
    for (std::size_t p = 0; p < periods.size(); ++p) {
        const std::size_t j = 2 + 4 * p;
        t[0][j] = "n:" + std::to_string(periods[p]);
        for (std::size_t m = 0; m < 4; ++m) {
            t[5 + m][j + 1] = "r:" + std::to_string(100 + p * 10 + m);
            t[5 + m][j + 2] = values[p][m];
            t[5 + m][j + 3] = valid[p][m];
        }
    }
    return t;
}

constexpr gridtest::layout kcurrent{5, 3, 0, 0};
constexpr gridtest::layout kmembers{5, 2, 0, 0};

std::vector<std::string> files(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            // Leaves out the certificate file the server link keeps there.
            if (e->d_name[0] != '.' && std::strcmp(e->d_name, "cacert.crt") != 0) out.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Column c of a sheet's rows from..end.
strings colof(const table& t, std::size_t c, std::size_t from = 5) {
    strings out;
    for (std::size_t r = from; r < t.size(); ++r) out.push_back(c < t[r].size() ? t[r][c] : "?");
    return out;
}

class Plots : public PlotTest {
protected:
    // The current sheet loaded into the grid.
    void loadcurrent(const char* mode = "valuewise", const char* step = "n:3") {
        gridtest::writesheet(base, currentsheet(mode, step), kcurrent);
        cvu::cmd(sheet, "resetfvpath", base.c_str());
        ASSERT_EQ(cvu::cmd(sheet, "update", ""), 0);
    }
    void pick(ROWCOL top, ROWCOL left, ROWCOL bottom, ROWCOL right) {
        sheet->SetSelection(nullptr);
        sheet->SetCurrentCell(top, left);
        if (bottom != top || right != left) sheet->SelectRange(CGXRange(top, left, bottom, right));
    }
    // setA_2020: the period 2019 at data column 0, 2020 at data column 4
    // (the value of setA, offset 1, at data column 5; the validity at 7).
    void servesetA() {
        serve("setA_2020",
              members({2019, 2020}, {{"na", "na", "na", "na"}, {"r:5", "na", "r:9", "r:7"}},
                      {{"n:9", "n:9", "n:9", "n:9"}, {"n:2", "n:0", "n:2", "n:1"}}),
              kmembers);
    }
};

TEST_F(Plots, HistogramCopiesTheBlockOfThePeriodAndPlotsIt) {
    loadcurrent();
    serve("setA_2020",
          members({2019, 2020}, {{"na", "na", "na", "na"}, {"r:5", "na", "r:9", "r:7"}},
                  {{"n:9", "n:9", "n:9", "n:9"}, {"n:2", "n:0", "n:2", "n:1"}}),
          kmembers);
    pick(6, 4, 6, 4);  // setA, 2020
    sheet->plothistogram();
    ASSERT_EQ(viewer.calls, (strings{"showchart", "hidechartcontrols", "plotrcs 0 0 1"}));
    const table& p = viewer.plotted;
    EXPECT_EQ(colof(p, 0), (strings{"C1", "C2", "C3", "C4"}));
    EXPECT_EQ(colof(p, 1), (strings{"Alpha", "Beta", "Gamma", "Delta"}));
    // Block 2020 starts at data column 4 (store 6): value at 4 + 1, validity at 4 + 3.
    EXPECT_EQ(colof(p, 2), (strings{"r:110", "r:111", "r:112", "r:113"}));
    EXPECT_EQ(colof(p, 3), (strings{"n:2", "n:0", "n:2", "n:1"}));
    ASSERT_EQ(p[0].size(), 4u);
    EXPECT_EQ(p[0][0], "") << "the layout text";
    // Written back with flag 1: the members sheet and the plotted sheet are
    // gone, the current sheet stays.
    EXPECT_EQ(files(tmp.path()), strings{});
    EXPECT_EQ(fetches(), strings{"setA_2020"});
    // The menu's "Plot Histogram" (33260) runs it again: fetched again.
    viewer.calls.clear();
    sheet->SendMessage(WM_COMMAND, 33260, 0);
    EXPECT_EQ(viewer.calls.back(), "plotrcs 0 0 1");
    EXPECT_EQ(fetches(), (strings{"setA_2020", "setA_2020"}));
}

TEST_F(Plots, ConstituentsFilterAndOrderByTheRecordMode) {
    struct row {
        const char* mode;
        strings codes;
        strings values;  // the value column kept
    };
    const row rows[] = {
        // Largest value first; the row without a real value goes.
        {"valuewise", {"C3", "C4", "C1"}, {"r:9", "r:7", "r:5"}},
        // Validity descending, then the name; validity 0 goes.
        {"RecordWise", {"C1", "C3", "C4"}, {"r:5", "r:9", "r:7"}},
    };
    for (const row& r : rows) {
        loadcurrent(r.mode);
        // setB's value offset 2 reads the given values.
        serve("setB_2020",
              members({2019, 2020}, {{"na", "na", "na", "na"}, {"r:5", "na", "r:9", "r:7"}},
                      {{"n:9", "n:9", "n:9", "n:9"}, {"n:2", "n:0", "n:2", "n:1"}}),
              kmembers);
        pick(7, 4, 7, 4);
        aggregate.calls.clear();
        sheet->showconstituents();
        const table& s = aggregate.shown;
        EXPECT_EQ(colof(s, 0), r.codes) << r.mode;
        EXPECT_EQ(colof(s, 2), r.values) << r.mode;
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s[0].size(), 3u) << "the validity column is deleted";
        ASSERT_EQ(aggregate.calls.size(), r.mode[0] == 'v' ? 4u : 3u) << r.mode;
        EXPECT_EQ(aggregate.calls.back(), "showdisplay");
        EXPECT_EQ(aggregate.calls[aggregate.calls.size() - 2],
                  "settitle Constituents - G9, G10, G11, G12, Mar 2020, G8: 10.50");
    }
    // The window was made once and loaded twice, each time a new sheet.
    EXPECT_EQ(aggregate.made, 1);
    EXPECT_EQ(sheet->constituentsshown, 1);
}

TEST_F(Plots, ConstituentsWindowIsReusedWithANewTemporaryName) {
    loadcurrent();
    servesetA();
    pick(6, 4, 6, 4);
    sheet->showconstituents();
    const std::string first = aggregate.shownname;
    servesetA();
    sheet->SendMessage(WM_COMMAND, 33266, 0);  // the menu's "Show Constituent"
    EXPECT_EQ(aggregate.made, 1);
    EXPECT_NE(aggregate.shownname, first);
    EXPECT_EQ(aggregate.shownname.rfind("tmp_", 0), 0u);
    // Both shown sheets stay in the temporary folder; the members sheets
    // were deleted when written back.
    strings want{first + ".f", first + ".v", aggregate.shownname + ".f", aggregate.shownname + ".v"};
    std::sort(want.begin(), want.end());  // the names are drawn at random
    EXPECT_EQ(files(tmp.path()), want);
}

TEST_F(Plots, ScatterByRowsLeavesOutARowThatCannotBeFetched) {
    loadcurrent();
    servesetA();  // setB_2020 is not on the server
    pick(6, 4, 7, 4);
    sheet->SendMessage(WM_COMMAND, 33265, 0);  // "Plot Scatter - Indicator"
    ASSERT_EQ(viewer.calls, (strings{"showchart", "hidechartcontrols", "plotrcs 0 0 4"}));
    const table& p = viewer.plotted;
    ASSERT_EQ(p[5].size(), 4u);
    EXPECT_EQ(colof(p, 2), (strings{"r:110", "r:111", "r:112", "r:113"}));
    EXPECT_EQ(fetches(), (strings{"setA_2020", "setB_2020"}));
}

TEST_F(Plots, ScatterByYearsAppendsOneBlockPerColumn) {
    loadcurrent();
    serve("setA",
          members({2019, 2020, 2021},
                  {{"na", "na", "na", "na"}, {"r:5", "na", "r:9", "r:7"}, {"r:1", "r:2", "r:3", "r:4"}},
                  {{"n:9", "n:9", "n:9", "n:9"}, {"n:2", "n:0", "n:2", "n:1"}, {"n:1", "n:1", "n:1", "n:0"}}),
          kmembers);
    pick(6, 4, 6, 5);
    sheet->SendMessage(WM_COMMAND, 33264, 0);  // "Plot Scatter - Year"
    ASSERT_EQ(viewer.calls, (strings{"showchart", "hidechartcontrols", "plotrcs 0 0 4"}));
    const table& p = viewer.plotted;
    ASSERT_EQ(p[5].size(), 6u);
    EXPECT_EQ(colof(p, 2), (strings{"r:110", "r:111", "r:112", "r:113"}));
    EXPECT_EQ(colof(p, 3), (strings{"n:2", "n:0", "n:2", "n:1"}));
    EXPECT_EQ(colof(p, 4), (strings{"r:120", "r:121", "r:122", "r:123"}));
    EXPECT_EQ(colof(p, 5), (strings{"n:1", "n:1", "n:1", "n:0"}));
    EXPECT_EQ(fetches(), strings{"setA"});
}

TEST_F(Plots, WrongSelectionsAndHeadingCellsAreTold) {
    loadcurrent();
    const auto run = [this](char command) {
        switch (command) {
        case 'c': sheet->showconstituents(); break;
        case 'h': sheet->plothistogram(); break;
        case 'r': sheet->plotscatterrows(); break;
        default: sheet->plotscattercols(); break;
        }
    };
    struct row {
        const char* name;
        char command;  // c constituents, h histogram, r rows, y years
        ROWCOL t, l, b, r;
        const char* message;  // null: silent
    };
    const row rows[] = {
        {"constituents, heading", 'c', 5, 4, 5, 4, "Please Select valid cell."},
        {"constituents, hostile set", 'c', 8, 4, 8, 4, "Please Select valid cell."},
        {"constituents, two cells", 'c', 6, 4, 7, 4, nullptr},
        {"histogram, heading", 'h', 6, 3, 6, 3, "Please Select valid cell to plot histogram"},
        {"histogram, hostile set", 'h', 8, 4, 8, 4, "Please Select valid cell to plot histogram"},
        {"histogram, two cells", 'h', 6, 4, 6, 5, nullptr},
        {"rows, one row", 'r', 6, 4, 6, 4, "Please select only Two Rows to plot scatter chart."},
        {"rows, two years", 'r', 6, 4, 7, 5, "Please select same year to plot scatter chart."},
        {"rows, heading", 'r', 5, 4, 6, 4, "Please select valid cells to plot scatter chart"},
        {"rows, hostile set", 'r', 7, 4, 8, 4, "Please select valid cells to plot scatter chart"},
        {"years, one", 'y', 6, 4, 6, 4, "Please Select only Two Column to plot scatter chart"},
        {"years, two rows", 'y', 6, 4, 7, 5, "Please select one row to plot scatter chart"},
        {"years, heading", 'y', 6, 3, 6, 4, "Please select valid cells to plot scatter chart"},
    };
    for (const row& r : rows) {
        pick(r.t, r.l, r.b, r.r);
        viewer.calls.clear();
        {
            if (r.message) {
                mxtest::responder script{{mx::modal_kind::message_box, "", r.message, mxtest::answer(IDOK)}};
                run(r.command);
                EXPECT_EQ(script.seen(), 1u) << r.name;
            } else {
                run(r.command);
            }
        }
        EXPECT_EQ(std::count(viewer.calls.begin(), viewer.calls.end(), "plotrcs 0 0 1") +
                      std::count(viewer.calls.begin(), viewer.calls.end(), "plotrcs 0 0 4"),
                  0)
            << r.name;
    }
    EXPECT_EQ(fetches(), strings{}) << "nothing is fetched, no hostile name is asked for";
    EXPECT_EQ(aggregate.made, 0);
    EXPECT_EQ(files(tmp.path()), strings{}) << "no temporary sheet is left";
}

TEST_F(Plots, NoBlockNothingCopiedOrPlotted) {
    struct row {
        const char* step;
        std::vector<long> periods;
    };
    // A negative step (its search would never end), and a period the
    // members sheet does not hold.
    for (const row& r : {row{"n:-1", {2019, 2020}}, row{"n:3", {2018, 2019}}}) {
        loadcurrent("valuewise", r.step);
        serve("setA_2020",
              members(r.periods, {{"r:1", "r:1", "r:1", "r:1"}, {"r:5", "na", "r:9", "r:7"}},
                      {{"n:9", "n:9", "n:9", "n:9"}, {"n:2", "n:0", "n:2", "n:1"}}),
              kmembers);
        pick(6, 4, 6, 4);
        viewer.calls.clear();
        sheet->plothistogram();
        EXPECT_EQ(viewer.calls, (strings{"showchart", "hidechartcontrols"})) << r.step;
        sheet->showconstituents();
        EXPECT_EQ(aggregate.made, 0) << r.step;
        EXPECT_EQ(files(tmp.path()), (strings{"setA_2020.f", "setA_2020.v"})) << r.step;
        win32::unlink((tmp.path() + "/setA_2020.f").c_str());
        win32::unlink((tmp.path() + "/setA_2020.v").c_str());
    }
}

TEST_F(Plots, TemporaryNamesNeverTakeAnExistingSheet) {
    char a[64] = {}, b[64] = {};
    ASSERT_EQ(coutdvgrid::newtmpname(tmp.path().c_str(), a, sizeof a), 0);
    ASSERT_EQ(coutdvgrid::newtmpname(tmp.path().c_str(), b, sizeof b), 0);
    EXPECT_STRNE(a, b) << "the first name's file is taken";
    strings two{std::string(a) + ".f", std::string(b) + ".f"};
    std::sort(two.begin(), two.end());
    EXPECT_EQ(files(tmp.path()), two);
    // Every other name taken by a ".f" or a ".v" of another sheet: refused,
    // nothing touched.
    for (int i = 0; i < 10000; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tmp_%04d", i);
        if (name == std::string(a) || name == std::string(b)) continue;
        tmp.write(std::string(name) + (i % 2 ? ".f" : ".v"), "other");
    }
    char c[64] = "x";
    EXPECT_EQ(coutdvgrid::newtmpname(tmp.path().c_str(), c, sizeof c), -1);
    EXPECT_STREQ(c, "");
    EXPECT_EQ(files(tmp.path()).size(), 10000u);
    EXPECT_EQ(mxtest::TempDir::read(tmp.path() + "/tmp_0001.f"), "other");
    EXPECT_EQ(sheet->plotsheet(0, nullptr, 1), -1);
    EXPECT_EQ(sheet->plotsheet(0, "", 1), -1);
}

// A name that would not fit whole is refused, never cut: a cut path would
// name (and later delete) another file.
TEST_F(Plots, TemporaryNamesThatDoNotFitAreRefused) {
    // A folder whose path fills the path buffer but for the last characters
    // of "/tmp_0000.f" (a cut name there could be created).
    std::string deep = tmp.path() + "/deep";
    while (deep.size() < coutdvgrid::kpathsize - 4) deep += "/d";
    std::filesystem::create_directories(deep);
    const struct {
        std::string folder;
        int size;
    } rows[] = {
        {deep, 64},
        {tmp.path(), 8},  // "tmp_0000" and its terminator need 9 bytes
        {tmp.path(), 1},
    };
    for (const auto& r : rows) {
        char name[64] = "x";
        EXPECT_EQ(coutdvgrid::newtmpname(r.folder.c_str(), name, r.size), -1)
            << r.folder.size() << " " << r.size;
        EXPECT_STREQ(name, "");
    }
    EXPECT_EQ(files(tmp.path()), (strings{"deep"})) << "nothing made";
    EXPECT_TRUE(files(deep).empty()) << "nothing made";
}

}  // namespace
