// The viewer's layout delegates against data masters written by the test:
// which kind gets which delegate, entity texts, name resolution, the
// report file variant, shade descriptions, the layout line's options and
// expandentities; then the reader of report-code files and a report run
// against the stand-in, with formats, shades and the result file cache.
#include <filesystem>
#include <fstream>
#include <typeinfo>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "qvtest.h"
#include "mfc/wnd/winmsg.h"
#include "settings/cwini.h"
#include "viewer/qvlayouts.h"

namespace {

using qvtest::QvTest;
using qvtest::table;

class Layouts : public QvTest {
protected:
    void SetUp() override {
        QvTest::SetUp();
        load(mreplist, "replist.dt",
             table("replist",
                   {"replist_report_code string l60", "replist_flag string l20",
                    "replist_unique_name string l60", "replist_iscacheable ss", "rephint string l20",
                    "disp_ee ss", "nf_helpcode string l20", "indices_rep_filename string l60",
                    "non_fin_cos_rep_filename string l60", "non_bkg_fin_cos_rep_filename string l60",
                    "bkg_cos_rep_filename string l60", "non_bkg_fin_helpcode string l20",
                    "bkg_helpcode string l20", "rl2 si"},
                   "*replk1 replist_report_code replist_flag|#replk2 ^rl2 replist_unique_name", 3,
                   {"balsheet|CO|bs|1|ce|1|H1|bs_ix|bs_nf|bs_nbf|bs_bk|H2|H3|0",
                    "balsheet|SA|bs|1|ce|1|H1|bs_ix|bs_nf|bs_nbf|bs_bk|H2|H3|0",
                    "balsheet_quarterly|SA|bsq|0||0|H1|bs_ix|bs_nf|bs_nbf|bs_bk|H2|H3|0",
                    "ratios|DEF|ratios|0||0|R1|r_ix|r_nf|r_nbf|r_bk|R2|R3|0"}));
        load(mmrshade, "mrshade.dt",
             table("mrshade",
                   {"mrshade_flag string l20", "report_option_gp_name string l60",
                    "report_option_name string l60", "mrshade_info_type string l4", "mr_hordern ss",
                    "mr_sordern ss"},
                   "*mrshak1 mrshade_flag", 1, {"CO|Basis|Consolidated|C|1|2", "SA|Basis|Standalone|S|1|1"}));
        load(mcoindtype, "coindtype.dt",
             table("coindtype", {"co_code si", "info_type string l4", "cit_industry_type si"},
                   "*coindtpk co_code info_type", 2, {"123|S|2"}));
        load(mindproj, "indproj.dt",
             table("indproj",
                   {"industry_gp_code string l20", "ind_mqvname string l40", "industry_name string l60",
                    "mktcap_wt_index_code si", "ip3 si"},
                   // The rows lie in the first index's order; the second keeps
                   // its own in an index column, as the server's masters do
                   // (without one it would walk, and search, in row order).
                   "*indprk1 industry_gp_code|*indprk3 ^ip3 ind_mqvname", 2,
                   {"S01|Steel Set|Steel|0|0", "SX|Sensex Set|Sensex group|5001|0"}));
        delete commaster;
        commaster = new crecol::cmaster(
            dir.write("cobkgrd2.dt",
                      table("cobkgrd", {"co_code si", "company_name string l60", "co_industry_type si"},
                            "*cobkgk1 co_code", 1, {"123|TATA STEEL LTD.|1", "124|SAIL|3"}))
                .c_str());
        EXPECT_EQ(commaster->load(), 0);
        glob.curcurrency = {"RsMn", "Rs. Million"};
        glob.curexchange = {0, "BSE"};
        glob.annualise = 0;
        glob.obscount = -1;
    }
    void TearDown() override {
        for (crecol::cmaster* m : {&mreplist, &mmrshade, &mcoindtype}) m->reset(nullptr);
        QvTest::TearDown();
    }
    void load(crecol::cmaster& m, const char* name, const std::string& text) {
        m.reset(dir.write(name, text).c_str());
        ASSERT_EQ(m.load(), 0) << name;
    }
    // The grid delegate of a new viewer of the line.
    cqvonlyg* grid(const char* line, cqvdlg** viewer = nullptr) {
        cqvdlg* q = openviewer(line);
        if (viewer) *viewer = q;
        return q ? dynamic_cast<cqvonlyg*>(q->delegate) : nullptr;
    }
};

TEST_F(Layouts, EachKindGetsItsDelegate) {
    const struct {
        std::vector<int> kinds;
        const std::type_info& type;
    } cases[] = {
        {{7}, typeid(cqvonlyr)},         {{4, 8, 10}, typeid(cqvrc)}, {{15}, typeid(cqvonlyc)},
        {{17}, typeid(cqvonlyg)},        {{6, 12}, typeid(cqvrg)},    {{14, 16}, typeid(cqvcg)},
        {{3, 5, 9, 11}, typeid(cqvrcg)},
    };
    for (const auto& c : cases)
        for (int k : c.kinds) {
            std::unique_ptr<cqvdlg::ccbqvdata> d(makelayout(k));
            ASSERT_NE(d, nullptr) << k;
            const cqvdlg::ccbqvdata& layout = *d;
            EXPECT_EQ(typeid(layout), c.type) << k;
        }
    EXPECT_EQ(makelayout(0), nullptr);
    // The viewer attaches the delegate of its kind.
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(typeid(*q->delegate), typeid(cqvrcg));
    EXPECT_EQ(q->delegate->owner, q);
}

TEST_F(Layouts, EntityTextsAndNames) {
    cqvonlyg* d = grid("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    const struct {
        const char* text;
        int rc;
        const char* entity;  // getentity afterwards; null: -1
    } cases[] = {
        {"0|123", 0, "0|TATA STEEL LTD.|123"},
        {"0|x|00124", 0, "0|SAIL|124"},
        {"0|5001", 0, "0|SENSEX|5001"},
        {"1|S01", 0, "1|Steel|S01"},
        {"1|Steel Set|S01", 0, "1|Steel|S01"},
        {"1|mine(U)|mine", 0, "1|mine(U)|mine"},  // not in the industry master: its own name
        {"0|999", 0, nullptr},                    // unknown: no name
        {"0|1|2|3", -1, nullptr},
        {"", -1, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d->setentity(nullptr, c.text), c.rc) << c.text;
        char buf[400] = "";
        const int got = d->getentity(nullptr, buf, sizeof buf);
        if (c.entity) {
            EXPECT_EQ(got, 0) << c.text;
            EXPECT_STREQ(buf, c.entity) << c.text;
        } else {
            EXPECT_EQ(got, -1) << c.text << " gave " << buf;
        }
    }
    // A set code with aggregate flag 0 has no entity text.
    d->setentity(nullptr, "0|123");
    d->entitycode = -1;
    char buf[400];
    EXPECT_EQ(d->getentity(nullptr, buf, sizeof buf), -1);
    // reset keeps the report; rememberreport takes the key whatever it is given.
    ASSERT_EQ(d->setreport(nullptr, "0101000000", "SA"), 0);
    d->setreportkey(nullptr, "bs_nf");
    d->rememberreport(nullptr, "ignored");
    EXPECT_STREQ(d->lastreport, "bs_nf");
    d->reset(nullptr);
    EXPECT_STREQ(d->code, "0101000000");
    EXPECT_STREQ(d->reportkey, "");
    EXPECT_EQ(d->reportchanged(nullptr, "BS_NF"), 0);
    EXPECT_EQ(d->reportchanged(nullptr, "error"), 1);
    EXPECT_EQ(d->reportchanged(nullptr, "other"), 1);
}

TEST_F(Layouts, ReportFileFollowsTheEntity) {
    cqvdlg* q = nullptr;
    cqvonlyg* d = grid("ReportContainer -type{MR-ME-GG}", &q);
    ASSERT_NE(d, nullptr);
    const struct {
        const char* entity;
        const char* code;
        const char* shade;
        int rc;
        const char* key;
        const char* help;
    } cases[] = {
        {"0|123", "0101000000", "SA", 0, "1_bs_nbf", "H2"},  // by type of the shade's information
        {"0|123", "0101000000", "CO", 0, "bs_nf", "H1"},     // its own type 1
        {"0|124", "0101000000", "CO", 0, "bs_bk", "H3"},     // type 3
        {"0|5001", "0101000000", "SA", 0, "bs_ix", "H1"},    // an index
        {"1|S01", "0101000000", "SA", 0, "error", ""},       // class I for a set
        {"1|S01", "1100000000", "DEF", 0, "r_nf", "R1"},     // class A for a set
        {"0|123", "1100000000", "DEF", 0, "error", ""},      // class A for a company
        {"0|123", "0101000000", "XX", -1, "error", ""},      // no row
    };
    for (const auto& c : cases) {
        d->setentity(nullptr, c.entity);
        d->setreport(nullptr, c.code, c.shade);
        q->sethelpcode("");
        const char* file = c.code[0] == '1' ? "ratios" : "balsheet";
        EXPECT_EQ(d->reportfile(nullptr, file, c.shade), c.rc) << c.entity << " " << c.shade;
        EXPECT_STREQ(d->reportkey, c.key) << c.entity << " " << c.shade;
        char help[200] = "";
        q->gethelpcode(help, sizeof help);
        EXPECT_STREQ(help, c.help) << c.entity << " " << c.shade;
    }
}

TEST_F(Layouts, ShadesAndOptions) {
    cqvonlyg* d = grid("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    char buf[200] = "";
    EXPECT_EQ(d->shadedesc(buf, sizeof buf, "SA"), 0);
    EXPECT_STREQ(buf, " (Basis-Standalone)");
    for (const char* s : {"DEF", "def", "ZZ", ""}) EXPECT_EQ(d->shadedesc(buf, sizeof buf, s), -1) << s;

    // The options of a layout line: report, entity and caption.
    const struct {
        const char* type;
        const char* options;
        int rc;
        const char* code;
        const char* entity;
        const char* caption;
    } cases[] = {
        {"SR-ME-GG", "-report_code{ZANT|bs|SA}", 0, "0101000000", "",
         "Report - Balance Sheet (Basis-Standalone)"},
        {"SR-SE-GG", "-report_code{ZANT|bs|SA} -cocode{123}", 0, "0101000000", "0|TATA STEEL LTD.|123",
         "Report Balance Sheet (Basis-Standalone)"},
        {"GG", "-report_code{ZANT|bs|SA}", 0, "", "", ""},
        {"SR-ME-GG", "-report_code{ZANT|nothing|SA}", -1, "", "", ""},
        {"SR-ME-GG", "-report_code{MINE|My report|x}", 0, "9910000000", "", "Report - My report"},
        {"SE-GG", "-iscompany{0} -cocode{123}", 0, "", "0|TATA STEEL LTD.|123", "Company - TATA STEEL LTD."},
        {"SE-GG", "-iscompany{2} -cocode{USER|mine.psu}", 0, "", "1|mine(U)|mine", "Set - mine"},
        {"SE-GG", "-iscompany{2} -cocode{ZANT|Steel Set}", 0, "", "1|Steel|S01", "Set - Steel"},
        {"SE-GG", "-iscompany{2} -cocode{ZANT|Sensex Set}", 0, "", "1|Sensex group|SX", "Set - Sensex group"},
        {"SE-GG", "-iscompany{2} -cocode{ZANT|Steel}", -1, "", "", ""},
        {"SE-GG", "-iscompany{1} -cocode{Sensex Set}", 0, "", "0|SENSEX|5001", "Index - SENSEX"},
        {"SE-GG", "-iscompany{0} -cocode{999}", -1, "", "", ""},
    };
    for (const auto& c : cases) {
        // Kinds of one entity need one to open.
        const std::string line =
            std::string("ReportContainer -type{") + c.type + "} -iscompany{0} -cocode{124}";
        cqvdlg* q = openviewer(line.c_str());
        ASSERT_NE(q, nullptr) << line;
        auto* g = dynamic_cast<cqvonlyg*>(q->delegate);
        ASSERT_NE(g, nullptr) << line;
        g->reset(nullptr);
        g->code[0] = 0;
        EXPECT_EQ(g->init(q->view, c.options), c.rc) << c.options;
        EXPECT_STREQ(g->code, c.code) << c.options;
        char ent[400] = "";
        g->getentity(nullptr, ent, sizeof ent);
        EXPECT_STREQ(ent, c.entity) << c.options;
        if (*c.caption) {
            EXPECT_NE(title(q->view).find(c.caption), std::string::npos)
                << c.options << ": " << title(q->view);
        }
    }
}

TEST_F(Layouts, ExpandEntities) {
    char out[400];
    EXPECT_EQ(expandentities(out, sizeof out, "0|123@1|S01@0|5001"), 0);
    EXPECT_STREQ(out, "0|TATA STEEL LTD.|123@1|Steel|S01@0|SENSEX|5001");
    EXPECT_EQ(expandentities(out, sizeof out, "1|NOPE"), -1);
    EXPECT_STREQ(out, "1|NOPE|NOPE");
    EXPECT_EQ(expandentities(out, sizeof out, ""), -1);
    // The output stops before an item that would come within 20 of its size.
    char small[50];
    expandentities(small, sizeof small, "0|123@0|124");
    EXPECT_STREQ(small, "0|TATA STEEL LTD.|123");
    EXPECT_EQ(seltoentities(small, sizeof small, "0|124"), 0);
    EXPECT_STREQ(small, "0|SAIL|124");
}

TEST_F(Layouts, CommandsOfTheDelegate) {
    cqvonlyg* d = grid("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(d, nullptr);
    d->setentity(nullptr, "1|Steel Set|S01");
    d->setreport(nullptr, "0101000000", "SA");
    char cmd[2000];
    ASSERT_EQ(d->printcmd(nullptr, cmd, sizeof cmd, 0), 0);
    EXPECT_STREQ(cmd, "PrintReport 0101000000~SA '1|Steel|S01'");
    d->setentity(nullptr, "0|123");
    d->setreport(nullptr, "x", "y");
    d->setprintcmd(nullptr, cmd);
    EXPECT_STREQ(d->code, "0101000000");
    EXPECT_STREQ(d->entityname, "Steel");
    EXPECT_STREQ(d->setcode, "S01");
    char path[200], opts[200];
    ASSERT_EQ(d->parseexportcmd(nullptr, path, sizeof path, opts, sizeof opts,
                                "ExportReportxl 0|124 a~SA \"/o.xls\""),
              0);
    EXPECT_STREQ(d->entityname, "SAIL");
    EXPECT_STREQ(opts, "a~SA");
    EXPECT_STREQ(path, "/o.xls");
}

// ---- the reader --------------------------------------------------------------------------------------

// The metadata lines as the report-code reader hands them over (trimmed,
// without their line end; crcod::feedlines).
TEST(QvReader, Metadata) {
    const struct {
        const char* line;
        int meta;
        const char* yearlist;  // the record afterwards
        const char* peer;
    } cases[] = {
        {"YearList:2021:2022", 1, ":2021:2022", ""},
        {"yearlistings:x", 1, ":x", ""},
        {"YEARLIST no colon", 1, "old", ""},
        {"peercategory:steel", 1, "old", ":steel"},
        {"PeerCategory:a:b", 1, "old", ":a:b"},
        {"peer:steel", 0, "old", ""},
        {"setst R1C1 'a'", 0, "old", ""},
        {"", 0, "old", ""},
    };
    for (const auto& c : cases) {
        cqvdlg::lastrun r{};
        std::strcpy(r.yearlist, "old");
        EXPECT_EQ(cqvdlg::metaline(c.line, r), c.meta) << c.line;
        EXPECT_STREQ(r.yearlist, c.yearlist) << c.line;
        EXPECT_STREQ(r.peercategory, c.peer) << c.line;
    }
    cqvdlg::lastrun r{};
    EXPECT_EQ(cqvdlg::metaline(nullptr, r), 0);
    // A value longer than the record's field is cut at 1999 characters.
    const std::string longline = "yearlist:" + std::string(3000, '9');
    EXPECT_EQ(cqvdlg::metaline(longline.c_str(), r), 1);
    EXPECT_EQ(std::strlen(r.yearlist), 1999u);
}

TEST_F(Layouts, RunLoadsTheGrid) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    const std::string file =
        dir.write("r.rcod",
                  "setrowcount 3\nsetcolcount 2\nYearList:2021:2022\nsetst R0C0r1c1 Assets\n"
                  "setst R1C0r1c1 Liabilities\nsetst R2C1r1c1 Total\npeercategory:steel\n");
    EXPECT_EQ(q->run(file.c_str()), 0);
    EXPECT_EQ(q->grid.GetRowCount(), 3u);
    EXPECT_EQ(q->grid.GetColCount(), 2u);
    std::string texts;
    for (ROWCOL r = 1; r <= 3; ++r)
        for (ROWCOL c = 1; c <= 2; ++c) texts += std::string(q->grid.GetValueRowCol(r, c).GetString()) + "|";
    EXPECT_EQ(texts, "Assets||Liabilities|||Total|");
    EXPECT_STREQ(q->last.yearlist, ":2021:2022");
    EXPECT_STREQ(q->last.peercategory, ":steel");
    CGXStyle style;
    q->grid.GetStyleRowCol(3, 2, style);
    EXPECT_TRUE(style.GetIncludeReadOnly() && style.GetReadOnly());

    // Frozen: nothing is touched.
    freezereports = 1;
    EXPECT_EQ(q->run(dir.write("other.rcod", "setrowcount 1\n").c_str()), -1);
    freezereports = 0;
    EXPECT_EQ(q->grid.GetRowCount(), 3u);
    EXPECT_EQ(q->run(nullptr), -1);
    // A missing file empties the grid.
    EXPECT_EQ(q->run((dir.path() + "/missing.rcod").c_str()), -1);
    EXPECT_EQ(q->grid.GetRowCount(), 0u);
}

// ---- runs against the stand-in ---------------------------------------------------------------------

const char kbalsheet[] =
    "setrowcount 3\nsetcolcount 2\nsetst R0C0r1c1 Assets\nsetst R1C0r1c1 Liabilities\nsetst R2C1r1c1 Total\n"
    "YearList:2021:2022\npeercategory:steel\n";

void genrep(const mxtest::TempDir& fix) {
    std::filesystem::create_directories(fix.file("files/genrep"));
    fix.write("files/genrep/balsheet_123.rcod", kbalsheet);
    fix.write("files/genrep/balsheet.rcod",
              "setrowcount 1\nsetcolcount 1\nsetst R0C0r1c1 Aggregate\nYearList:agg\n");
    fix.write("files/genrep/ratios.rcod", "setrowcount 1\nsetcolcount 1\nsetst R0C0r1c1 Ratios\n");
    fix.write("files/genrep/balsheet_quarterly.rcod",
              "setrowcount 1\nsetcolcount 1\nsetst R0C0r1c1 Quarter\n");
    fix.write("files/genrep/userreps_a_x.rpt.rcod", "setrowcount 1\nsetcolcount 1\nsetst R0C0r1c1 Mine\n");
}

std::vector<std::string> guides(const apptest::Session& s) {
    std::vector<std::string> out;
    for (const auto& r : s.posts("genrep")) out.push_back(r.field("guide"));
    return out;
}

std::string cells(cqvdlg* q) {
    std::string t;
    for (ROWCOL r = 1; r <= q->grid.GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= q->grid.GetColCount(); ++c)
            t += std::string(q->grid.GetValueRowCol(r, c).GetString()) + "|";
    return t;
}

// A click on a report of the tree, as the user does it: the qualifier,
// then the tree timer's tick.
void pick(cqvdlg* q, const char* text) {
    HTREEITEM i = q->tree.GetRootItem();
    while (i && q->tree.GetItemText(i) != text) i = q->tree.ctreectrl::nextitem(i);
    ASSERT_NE(i, nullptr) << text;
    q->tree.SelectItem(i);
    q->treecb.lbuttondown(q, i, 1, text, 0, 0, 1, 1);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer)) << text;
}

TEST_F(Layouts, ReportRunsWithFormatsShadesAndCache) {
    apptest::Session s(genrep);
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    q->addentities("0|TATA STEEL LTD.|123", 1, "select{1} visible{1} checkunique{1}");
    pick(q, "Balance Sheet");
    auto* combo = static_cast<CComboBox*>(q->GetDlgItem(cqvdlg::kfmtcombo));
    ASSERT_EQ(combo->GetCount(), 2);
    CString f;
    combo->GetLBText(1, f);
    EXPECT_EQ(std::string(f.GetString()), "Quarterly");
    EXPECT_TRUE(q->strip.IsWindowVisible());
    EXPECT_EQ(std::string(q->strip.GetValueRowCol(2, 1).GetString()), "0") << "the first shade checked";
    EXPECT_EQ(std::string(q->strip.GetValueRowCol(3, 1).GetString()), "SA");
    EXPECT_EQ(std::string(q->strip.GetValueRowCol(3, 2).GetString()), "CO");
    EXPECT_EQ(std::string(q->strip.GetValueRowCol(1, 1).GetString()), "Basis");
    // The strip as drawn: the white group row above the menu-coloured radios.
    shot(q->m_hWnd, "viewer_balsheet");
    {
        const mxtest::image im = mxtest::grab(q->strip.m_hWnd);
        const int row1 = static_cast<int>(q->strip.GetRowHeight(1));
        ASSERT_GT(im.height, row1 + 10);
        EXPECT_EQ(im.at(3, row1 / 2), RGB(255, 255, 255));
        int menu1 = 0, menu2 = 0;
        for (int x = 0; x < im.width; ++x) {
            menu1 += im.at(x, row1 / 2) == ::GetSysColor(COLOR_MENU);
            menu2 += im.at(x, row1 + 9) == ::GetSysColor(COLOR_MENU);
        }
        EXPECT_EQ(menu1, 0);
        EXPECT_GT(menu2, 20);
    }

    const std::string want =
        "ExecuteReport -report_code{balsheet} -rep_shade{SA} -isagg{0} -cocode{123} -currency{Rs. Million} "
        "-exchange{BSE} -isannualise{0} -noofyears{-1} -desc{Balance Sheet:Basis-Standalone:TATA STEEL LTD.}";
    ASSERT_EQ(guides(s), std::vector<std::string>{want});
    EXPECT_TRUE(std::filesystem::exists(std::string(glob.userrepsdir) +
                                        "/balsheet_1_bs_nbf_123_crs. million_ebse.rcod"));
    EXPECT_EQ(cells(q), "Assets||Liabilities|||Total|");
    EXPECT_STREQ(q->last.yearlist, ":2021:2022");
    EXPECT_STREQ(q->last.peercategory, ":steel");
    EXPECT_STREQ(q->last.file, "balsheet");

    // The same again: cacheable and present, nothing changed: no request,
    // no reload.
    // (The record is emptied by a run and refilled only by a load.)
    pick(q, "Balance Sheet");
    EXPECT_EQ(guides(s).size(), 1u);
    EXPECT_STREQ(q->last.yearlist, "") << "not reloaded";
    EXPECT_EQ(cells(q), "Assets||Liabilities|||Total|");

    // Another shade: a new request.
    q->changed = 1;
    q->strip.select(2);
    q->radiocb.onclick(2, 2, 0, 0, 0);
    ASSERT_EQ(guides(s).size(), 2u);
    EXPECT_NE(guides(s)[1].find("-rep_shade{CO}"), std::string::npos);

    // The format Quarterly: its own file, fetched on every run.
    combo->SetCurSel(1);
    q->SendMessage(WM_COMMAND, MAKEWPARAM(cqvdlg::kfmtcombo, CBN_SELCHANGE), 0);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    ASSERT_EQ(guides(s).size(), 3u);
    EXPECT_NE(guides(s)[2].find("-report_code{balsheet_quarterly}"), std::string::npos);
    EXPECT_EQ(cells(q), "Quarter|");
    q->changed = 1;
    q->selectreport(0);
    EXPECT_EQ(guides(s).size(), 4u) << "not cacheable: fetched again";
    // Picking the same format again does nothing.
    q->changed = 0;
    q->SendMessage(WM_COMMAND, MAKEWPARAM(cqvdlg::kfmtcombo, CBN_SELCHANGE), 0);
    EXPECT_EQ(q->changed, 0);
    combo->SetCurSel(0);
    q->SendMessage(WM_COMMAND, MAKEWPARAM(cqvdlg::kfmtcombo, CBN_SELCHANGE), 0);
    q->KillTimer(cqvdlg::ktreetimer);

    // A set for a class-I report: the key stays "error"; reloaded every run.
    q->addentities("1|Steel|S01", 1, "select{1} visible{1} checkunique{1}");
    pick(q, "Balance Sheet");
    const std::size_t n = guides(s).size();
    EXPECT_NE(guides(s).back().find("-isagg{1} -cocode{S01}"), std::string::npos) << guides(s).back();
    EXPECT_EQ(cells(q), "Aggregate|");
    pick(q, "Balance Sheet");
    EXPECT_STREQ(q->last.yearlist, ":agg") << "reloaded";
    EXPECT_GE(guides(s).size(), n);
}

// A company handed over again between a click on a report and the tree
// timer's tick (the query window's rows come on a timer of their own) does
// not swallow the pick: the report runs; picked so again while it is on
// screen for that company, it is neither fetched nor loaded again.
TEST_F(Layouts, PickSurvivesACompanyHandedOverBeforeItsTick) {
    apptest::Session s(genrep);
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    const char* company = "0|TATA STEEL LTD.|123";
    const char* options = "select{1} visible{1} checkunique{1}";
    q->addentities(company, 1, options);
    HTREEITEM bs = q->tree.GetRootItem();
    while (bs && q->tree.GetItemText(bs) != "Balance Sheet") bs = q->tree.ctreectrl::nextitem(bs);
    ASSERT_NE(bs, nullptr);
    q->tree.SelectItem(bs);
    q->treecb.lbuttondown(q, bs, 1, "Balance Sheet", 0, 0, 1, 1);
    q->addentities(company, 1, options);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    ASSERT_EQ(guides(s).size(), 1u) << "the pick ran";
    EXPECT_STREQ(q->last.file, "balsheet");
    EXPECT_STREQ(q->last.entitycode, "123");
    EXPECT_EQ(cells(q), "Assets||Liabilities|||Total|");
    EXPECT_STREQ(q->last.yearlist, ":2021:2022");

    q->treecb.lbuttondown(q, bs, 1, "Balance Sheet", 0, 0, 1, 1);
    q->addentities(company, 1, options);
    ASSERT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    EXPECT_EQ(guides(s).size(), 1u) << "cacheable and present";
    EXPECT_STREQ(q->last.yearlist, "") << "not reloaded";
    EXPECT_EQ(cells(q), "Assets||Liabilities|||Total|");
}

// A company clicked in the list, its report shown, then the list cleared
// (the selected rows, then all): no entity is current (code -1), the
// grid and the record of the report last shown are empty, and whatever
// asks for a run afterwards asks for none. Companies handed over next as
// the output view hands them (flag 0, then the current one with flag 1),
// the current one a company just removed: a run asks for that one only
// and loads its report anew.
TEST_F(Layouts, ClearedCompaniesTakeTheirReportAlong) {
    apptest::Session s(genrep);
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    auto* d = dynamic_cast<cqvonlyg*>(q->delegate);
    ASSERT_NE(d, nullptr);
    const char* options = "select{1} visible{1} checkunique{1}";
    const char* steel = "0|TATA STEEL LTD.|123";
    q->addentities(steel, 1, options);
    q->addentities("0|SAIL|124", 1, options);
    pick(q, "Key Ratios");
    // A click on the row's label, then the list timer's tick.
    auto click = [q](int row) {
        CRect r;
        return q->entities.GetItemRect(row, &r, LVIR_LABEL) &&
               mxtest::click_at(q->entities.m_hWnd, r.left + 4, r.CenterPoint().y) &&
               mxtest::fire_timer(q->m_hWnd, cqvdlg::klisttimer);
    };
    ASSERT_TRUE(click(q->findentityrow(steel)));
    ASSERT_FALSE(guides(s).empty());
    EXPECT_NE(guides(s).back().find("-cocode{123}"), std::string::npos) << guides(s).back();
    EXPECT_EQ(cells(q), "Ratios|");

    q->OnEditClearSelCpy();
    q->OnEditClearAllCpy();
    EXPECT_EQ(q->entities.GetItemCount(), 0);
    EXPECT_EQ(d->entitycode, -1);
    EXPECT_STREQ(d->entityname, "");
    EXPECT_EQ(q->grid.GetRowCount(), 0u) << "the removed company's report stays on screen";
    EXPECT_EQ(cells(q), "");
    EXPECT_STREQ(q->last.entitycode, "");
    const std::size_t cleared = guides(s).size();
    pick(q, "Key Ratios");
    q->changed = 1;
    q->refresh();
    EXPECT_EQ(guides(s).size(), cleared) << guides(s).back();
    EXPECT_EQ(cells(q), "");

    q->addentities("0|SAIL|124", 0, options);
    q->addentities(steel, 0, options);
    q->addentities(steel, 1, options);
    pick(q, "Key Ratios");
    const std::vector<std::string> asked = guides(s);
    ASSERT_EQ(asked.size(), cleared + 1) << "the company current again is run";
    EXPECT_NE(asked.back().find("-cocode{123}"), std::string::npos) << asked.back();
    EXPECT_EQ(cells(q), "Ratios|");
    EXPECT_STREQ(q->last.entitycode, "123");
}

// The list cleared while a report is on its way (the fetch lets the
// user's clicks through while it waits for the server; here the delegate
// clears it as the fetch asks for the title): the report that comes is
// not shown for the company that went.
TEST_F(Layouts, AReportThatComesAfterItsCompanyWentIsNotShown) {
    apptest::Session s(genrep);
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    struct clearing : cqvrcg {
        cqvdlg* viewer = nullptr;
        int getreporttitle(crepview* v, char* buf, int size) override {
            if (viewer) viewer->OnEditClearAllCpy();
            return cqvrcg::getreporttitle(v, buf, size);
        }
    } mine;
    q->attach(&mine, q->view);
    q->addentities("0|TATA STEEL LTD.|123", 1, "select{1} visible{1} checkunique{1}");
    mine.viewer = q;
    pick(q, "Key Ratios");
    q->attach(q->layoutdelegate, q->view);
    ASSERT_EQ(guides(s).size(), 1u) << "the report was asked for";
    EXPECT_EQ(q->grid.GetRowCount(), 0u);
    EXPECT_EQ(cells(q), "");
    EXPECT_STREQ(q->last.entitycode, "");
}

// A grid-only window follows the reports picked in a tree window of the
// same layout, once a company was clicked in a list window.
TEST_F(Layouts, GridWindowFollowsTheOtherWindows) {
    apptest::Session s(genrep);
    cqvdlg* tree = openviewer("ReportContainer -type{MR}");
    ASSERT_NE(tree, nullptr);
    cqvdlg* list = openviewer("ReportContainer -type{ME}");
    cqvdlg* grid = openviewer("ReportContainer -type{GG}");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(grid, nullptr);
    if (crepdoc* d = doc()) d->settitle("0|123");
    pick(tree, "Balance Sheet");
    EXPECT_EQ(cells(grid), "Assets||Liabilities|||Total|");
    pick(tree, "Key Ratios");
    EXPECT_EQ(cells(grid), "Ratios|");
    EXPECT_GE(guides(s).size(), 1u);
}

// A grid-only window shows the report of the company the list window
// handed to the document; clearing the list (all of it, or the selected
// rows) takes that company out of the grid window too: its grid and its
// record of the report last shown are emptied, and a report picked next
// asks for no company until one is handed over again.
TEST_F(Layouts, ClearingTheListEmptiesTheGridWindow) {
    apptest::Session s(genrep);
    cqvdlg* tree = openviewer("ReportContainer -type{MR}");
    cqvdlg* list = openviewer("ReportContainer -type{ME}");
    cqvdlg* grid = openviewer("ReportContainer -type{GG}");
    ASSERT_TRUE(tree && list && grid);
    const char* options = "select{1} visible{1} checkunique{1}";
    const struct {
        const char* name;
        void (cqvdlg::*clear)();
    } cases[] = {{"all", &cqvdlg::OnEditClearAllCpy}, {"selected", &cqvdlg::OnEditClearSelCpy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list->addentities("0|TATA STEEL LTD.|123", 1, options);
        pick(tree, "Key Ratios");
        ASSERT_EQ(cells(grid), "Ratios|");
        ASSERT_STREQ(grid->last.entitycode, "123");

        (list->*c.clear)();
        EXPECT_EQ(list->entities.GetItemCount(), 0);
        EXPECT_EQ(grid->grid.GetRowCount(), 0u) << "the removed company's report stays on screen";
        EXPECT_EQ(cells(grid), "");
        EXPECT_STREQ(grid->last.entitycode, "");
        const std::size_t cleared = guides(s).size();
        pick(tree, "Balance Sheet");
        EXPECT_EQ(guides(s).size(), cleared) << guides(s).back();
        EXPECT_EQ(cells(grid), "");
    }
    // Handed over again, the company's report comes anew.
    list->addentities("0|TATA STEEL LTD.|123", 1, options);
    EXPECT_EQ(cells(grid), "Assets||Liabilities|||Total|");
    EXPECT_STREQ(grid->last.entitycode, "123");
}

// A report the server answers with an error or with bytes that are no
// report code: the user is told, the grid stays empty and nothing is kept
// in the cache; once the server answers, the report comes.
TEST_F(Layouts, AReportThatDoesNotComeSaysSo) {
    apptest::Session s(genrep);
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    q->addentities("0|TATA STEEL LTD.|123", 1, "select{1} visible{1} checkunique{1}");
    const char* const faults[] = {
        "status 500\nbody Internal Server Error",
        "type text/plain\nbody STATUS\\x00\\xff==\\nDATA2\\nDATA0\\n\\x01\\x02garbage",
    };
    const std::string cache = std::string(glob.userrepsdir) + "/balsheet_1_bs_nbf_123_crs. million_ebse.rcod";
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        s.srv->clear_rules();
        s.rules(std::string("rule\nfield type genrep\n") + fault + "\n");
        const std::size_t asked = guides(s).size();
        {
            mxtest::responder r{{mx::modal_kind::message_box, "",
                                 "Failed to load the report 'Balance Sheet' of 'TATA STEEL LTD.'.\nUnable to "
                                 "connect to Merovanix Server!",
                                 mxtest::answer(IDOK)}};
            pick(q, "Balance Sheet");
        }
        EXPECT_GT(guides(s).size(), asked);
        EXPECT_EQ(cells(q), "");
        EXPECT_FALSE(std::filesystem::exists(cache));
    }
    s.srv->clear_rules();
    pick(q, "Balance Sheet");
    EXPECT_EQ(cells(q), "Assets||Liabilities|||Total|");
    EXPECT_TRUE(std::filesystem::exists(cache));
}

// A user report's file is fetched once and serves every entity.
TEST_F(Layouts, UserReportFetchedOnce) {
    apptest::Session s(genrep);
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    auto* d = dynamic_cast<cqvonlyg*>(q->delegate);
    ASSERT_NE(d, nullptr);
    for (const char* e : {"0|123", "0|124"}) {
        d->setentity(q->view, e);
        d->setreport(q->view, "9901000000|userreps/a/x.rpt", "DEF");
        q->changed = 1;
        EXPECT_EQ(q->runreport(), 0) << e;
        EXPECT_EQ(cells(q), "Mine|") << e;
    }
    ASSERT_EQ(guides(s).size(), 1u);
    EXPECT_NE(guides(s)[0].find("-report_code{userreps/a/x.rpt}"), std::string::npos);
    // A path whose last part is not a plain name reads nothing.
    d->setreport(q->view, "9901000000|userreps/a/..", "DEF");
    q->changed = 1;
    EXPECT_EQ(q->runreport(), -1);
}

TEST(QvFormats, UserReportCodeFits) {
    char code[400] = "9901000000";
    EXPECT_EQ(cqvdlg::userreportcode(code, sizeof code, "userreps/a/x.rpt"), 0);
    EXPECT_STREQ(code, "9901000000|userreps/a/x.rpt");
    char fits[400] = "9901000000";
    EXPECT_EQ(cqvdlg::userreportcode(fits, sizeof fits, std::string(388, 'p').c_str()),
              0);  // 10 + 1 + 388 = 399
    char over[400] = "9901000000";
    EXPECT_EQ(cqvdlg::userreportcode(over, sizeof over, std::string(389, 'p').c_str()), -1);
    EXPECT_STREQ(over, "9901000000");
}

}  // namespace
