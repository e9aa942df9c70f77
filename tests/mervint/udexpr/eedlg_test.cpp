// The expression explorer against the loopback stand-in, run modally: the
// server's "genee" answers come from rules keyed by fragments of the guide,
// and the guides the explorer sends are checked byte for byte. Also the
// information file lookup and the lists as the explorer reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uitest.h"
#include "streams/ckdf.h"
#include "udexpr/ceedlg.h"

namespace {

using mx::modal_kind;

// Every guide the explorer sends opens with this text, trailing space included, so a test adds
// only what differs. The values come from setdata's code, report and shade and from the currency
// id and annualise flag that SetUp puts in glob.
constexpr char khead[] = "-report_code{R1} -report_shade{S1} -cocode{100} -currency{INR} -isannualise{0} ";

// Each guide the tests expect holds just one of the first four fragments, so only the last rule,
// which names no guide, overlaps the others and stands after them. The answers carry deliberate
// misfits: the third JT record lacks its page and sign, and the TL list ends in a name without a
// number. Neither may turn into a row.
constexpr char krules[] =
    "rule\nfield type genee\nfield guide ~-justtbl\n"
    "body ST:1\\nPD:annual_report\\nJT:#|5|12.346|Net sales as reported|3|+#|6|1a|Other|4|-#|7|x|short\\n\n"
    "rule\nfield type genee\nfield guide ~-tabnum{1}\nbody ST:0\\nER:No data\\n\n"
    "rule\nfield type genee\nfield guide ~-tablist\n"
    "body ST:1\\nTL:|Net Sales|101|Total Income|102|Dangling\\nTA:25\\n"
    "BF:#|D|1|0|net_sales|R|10#| |0|0|sales|R|10\\nTE:sales\\nBL:|sales|101|A\\n\n"
    "rule\nfield type genee\nfield guide ~-isee{0}\nbody ST:1\\nTL:|Net Sales|101\\n\n"
    "rule\nfield type genee\nbody ST:0\\nER:none\\n\n";

class Explorer : public uitest::LinkUi {
protected:
    // This copy and the next are taken while the fixture is constructed, before SetUp changes
    // glob. The download folder is a character array and is copied inside SetUp instead, ahead of
    // its own overwrite.
    cglob::ccurrency savedcurrency = glob.curcurrency;
    int savedannualise = glob.annualise;
    char saveddl[cglob::kfolder] = {};
    mxtest::TempDir downloads;

    // The order matters: the base is set up first, the document is on disk before the server
    // starts, and login, the rules and the port lookup all need the running server.
    void SetUp() override {
        uitest::LinkUi::SetUp();
        strncpyz(saveddl, glob.dldir);
        strncpyz(glob.dldir, downloads.path().c_str());
        strncpyz(glob.curcurrency.id, "INR");
        strncpyz(glob.curcurrency.name, "Rs. Million");
        glob.annualise = 0;
        // The page of the constituents' document, as the article server keeps it.
        uitest::put(fix, "files/cffpage/.keep", "");
        // The file name joins page and document: 3 is the page of the first JT record and
        // annual_report is the PD value. No file exists for page 4, the page of the second record,
        // and the failed download depends on that.
        tkdf<50> k;
        ASSERT_EQ(k.setpath(fix.file("files/cffpage/3_annual_report").c_str()), 0);
        ASSERT_EQ(k.create(), 0);
        ASSERT_EQ(k.addv("dlrc", "0"), 0);
        ASSERT_EQ(k.addv("filetype", "pdf"), 0);
        ASSERT_EQ(k.addv("pdf", "%PDF-1.4 report"), 0);
        ASSERT_EQ(k.umd5(), 0);
        startserver();
        login();
        std::string err;
        ASSERT_TRUE(srv->add_rules_text(krules, &err)) << err;
        const std::string article = "https://127.0.0.1:" + std::to_string(srv->port("https"));
        strncpyz(glob.deploy.articleserver, article.c_str());
    }
    void TearDown() override {
        glob.curcurrency = savedcurrency;
        glob.annualise = savedannualise;
        strncpyz(glob.dldir, saveddl);
        uitest::LinkUi::TearDown();
    }
    // The guides of the "genee" requests so far, in order.
    std::vector<std::string> guides() {
        // The list runs from the server's start and is never cut. Tests that compare it whole
        // therefore also fail on a request too many, not just on a wrong guide.
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("type") == "genee") out.push_back(r.field("guide"));
        return out;
    }
    int articlefetches() {
        int n = 0;
        for (const auto& r : srv->requests()) n += r.field("kall") == "wrdaicff" ? 1 : 0;
        return n;
    }
    // Runs the explorer; drive runs inside its loop, then Escape ends it.
    void run(ceedlg& dlg, const std::function<void(HWND)>& drive, std::vector<mxtest::expect> more = {}) {
        // The first script entry answers the explorer itself: it calls drive with the window and
        // then closes it, which is why DoModal must return IDCANCEL. The entries in more answer
        // the dialogs and messages that drive brings up, in that order. The call blocks until the
        // explorer has closed, so drive may hold references to the test's locals.
        std::vector<mxtest::expect> script{{modal_kind::dialog, "Expression Explorer", "",
                                            mxtest::run([&](HWND w) {
                                                drive(w);
                                                mxtest::close_box(w);
                                            }),
                                            ceedlg::IDD}};
        script.insert(script.end(), more.begin(), more.end());
        // Declared outside the switch so that the responder is still in place when DoModal runs
        // below.
        std::unique_ptr<mxtest::responder> r;
        // An initializer list has its length fixed in the source, so each script size needs its
        // own case. The sizes in use are one, two and four entries, which means more holds none,
        // one or three.
        switch (script.size()) {
        case 1:
            r = std::make_unique<mxtest::responder>(std::initializer_list<mxtest::expect>{script[0]});
            break;
        case 2:
            r = std::make_unique<mxtest::responder>(
                std::initializer_list<mxtest::expect>{script[0], script[1]});
            break;
        default:
            r = std::make_unique<mxtest::responder>(
                std::initializer_list<mxtest::expect>{script[0], script[1], script[2], script[3]});
        }
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    // Returns a copy, so the text stays usable after the local buffer and the list window are
    // gone.
    static std::string text(clistctrl& list, int row, int col) {
        char buf[2000];
        return list.getitemtext(buf, row, col);
    }
};

// Code, name, report and shade are each required, and null counts as empty. Years and the text
// after them may be empty, as the accepted call further down shows.
TEST(ExplorerData, SetdataRefusesWithoutItsFourTexts) {
    const struct {
        const char *code, *name, *report, *shade;
    } refused[] = {{"", "n", "r", "s"}, {"c", "", "r", "s"}, {"c", "n", nullptr, "s"}, {"c", "n", "r", ""}};
    // Each case gets a new dialog and a good year list. The -1 from getyear then shows that a
    // refused call kept nothing of its arguments, the year included.
    for (const auto& r : refused) {
        ceedlg dlg;
        EXPECT_EQ(dlg.setdata(r.code, r.name, r.report, r.shade, "|20240331", "", 1), -1);
        EXPECT_EQ(dlg.getyear(), -1);
    }
    ceedlg dlg;
    EXPECT_EQ(dlg.setdata("c", "n", "r", "s", "", "", 0), 0);
    EXPECT_EQ(dlg.getyear(), -1);
    // A second setdata on the same dialog replaces the first. The list is split at commas here and
    // at bars in the other tests, and its first date becomes the current year.
    EXPECT_EQ(dlg.setdata("c", "n", "r", "s", ",20230331,20220331", "", 1), 0);
    EXPECT_EQ(dlg.getyear(), 20230331);
}

TEST(ExplorerData, InformationFilesAndTheirLists) {
    mxtest::TempDir dir;
    const std::string longline(400001, 'x');
    // The first ST line has blanks around key and value and a lower-case key. The ST:1 is glued to
    // the end of the long line, and st:2 comes last, so a lookup that gives 0 has taken the first
    // real line and skipped the overlong one.
    const std::string path = dir.write("eefile.info", " st \t: 0 \n" + longline + "ST:1\n" + "noline\r\n" +
                                                          "Er:\tNo data \r\nTL:|a|1|b\nst:2\n");
    // Keys match in any case, and blanks, tabs and the carriage return around a value are dropped.
    // A line without a colon is no entry, so noline fails just like TA, which is absent.
    const struct {
        const char* key;
        int rc;
        const char* value;
    } lookups[] = {
        {"ST", 0, "0"}, {"er", 0, "No data"}, {"TL", 0, "|a|1|b"}, {"noline", -1, ""}, {"TA", -1, ""}};
    for (const auto& l : lookups) {
        char buf[100] = "";
        EXPECT_EQ(ceedlg::infoget(buf, sizeof buf, l.key, path.c_str()), l.rc) << l.key;
        EXPECT_STREQ(buf, l.value) << l.key;
    }
    // A line past the limit goes whole: its tail is no line of its own.
    const std::string tail = dir.write("tail.info", longline + "ST:1\n");
    char st[10] = "";
    EXPECT_EQ(ceedlg::infoget(st, sizeof st, "ST", tail.c_str()), -1);
    // Bounded by the caller's size.
    char two[3];
    EXPECT_EQ(ceedlg::infoget(two, sizeof two, "TL", path.c_str()), 0);
    EXPECT_STREQ(two, "|a");
    EXPECT_EQ(ceedlg::infoget(two, sizeof two, "ST", dir.file("missing").c_str()), -1);

    // The list is read in pairs of name and number. Net Sales pairs with 101, while Dangling has
    // no partner and is dropped.
    const auto rows = ceedlg::indicatorlist("|Net Sales|101|Dangling");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "Net Sales");
    EXPECT_EQ(rows[0].field, 101);
    // Records are split at # and fields at the bar. Of four records the third is too short and
    // goes, leaving three. A numeric value is trimmed and given two decimals, so 12.346 becomes
    // 12.35 and .5 becomes 0.50, while 1a is no number and stays as it is.
    const auto table = ceedlg::constituentlist("#|5| 12.346 |p|3|+#|6|1a|q|4|-#|7|x|short#|8|.5|r|2|=");
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].value, "12.35");
    EXPECT_EQ(table[0].page, "3");
    EXPECT_EQ(table[0].data, 5);
    EXPECT_EQ(table[1].value, "1a");
    EXPECT_EQ(table[2].value, "0.50");
    EXPECT_EQ(ceedlg::yeardates("|20240331|20230331"), (std::vector<std::int32_t>{20240331, 20230331}));
}

// A year list entry's label: date numbers, year-months and years as a
// reader knows them; nothing else gets a row (never "0000").
TEST(ExplorerYears, Labels) {
    // The number of digits picks the form: eight for a date, six for a year and month, four for a
    // year. Years run from 1753 to 2740, with both ends tested from inside and outside. A date
    // must exist, so 20250229 has no label because 2025 is no leap year, and 202513 has none
    // because there is no month 13.
    const struct {
        std::int32_t date;
        const char* label;
    } cases[] = {
        {20240331, "Mar 2024"},
        {20250229, ""},
        {202503, "Mar 2025"},
        {202513, ""},
        {2024, "2024"},
        {1753, "1753"},
        {1752, ""},
        {2741, ""},
        {0, ""},
        {-1, ""},
        {17530101, "Jan 1753"},
        {27401231, "Dec 2740"},
    };
    for (const auto& c : cases) EXPECT_EQ(ceedlg::yearlabel(c.date), c.label) << c.date;
}

TEST_F(Explorer, OpensWithIndicatorsYearsAndTwentyTabs) {
    ceedlg dlg;
    // The padding around code, report and shade must be gone from the guide, which is compared
    // with the same khead as in the tests that pass clean texts. The capitals of the name change
    // only in the caption.
    ASSERT_EQ(dlg.setdata("  100 ", "ACME INDUSTRIES LTD", "R1\t", " S1", "|20240331|20230331", "A&B", 1), 0);
    std::string caption;
    std::vector<std::string> rows, years;
    std::vector<long> data, dates;
    int tabs = 0;
    ROWCOL cols = 0;
    // What the windows show is copied out here and compared after run returns, since the windows
    // exist only while the explorer is open.
    run(dlg, [&](HWND w) {
        caption = dlgtest::text_of(w, ceedlg::kcaption);
        for (int i = 0; i < dlg.indicators.GetItemCount(); ++i) {
            rows.push_back(text(dlg.indicators, i, 0));
            data.push_back(dlg.indicators.getitemdata(i));
        }
        for (int i = 0; i < dlg.years.GetItemCount(); ++i) {
            years.push_back(text(dlg.years, i, 0));
            dates.push_back(dlg.years.getitemdata(i));
        }
        tabs = dlg.tabs.getcount();
        ASSERT_NE(dlg.getpage(0), nullptr);
        // The page lays out its grid on a timer. Firing it by hand makes the column count ready at
        // once, without waiting for the clock.
        mxtest::fire_timer(dlg.getpage(0)->m_hWnd, cbflydlg::ktimer);
        cols = dlg.getpage(0)->grid.GetColCount();
    });
    EXPECT_EQ(caption, "Company Name: Acme Industries Ltd      Currency: Rs. Million        Annualise: No");
    // The peer set row stands ahead of the server's two names and carries 999999 where they carry
    // their field numbers. It appears here because setdata was given a peer text; the tests that
    // pass an empty one start with Net Sales.
    EXPECT_EQ(rows, (std::vector<std::string>{"Peer Set Description", "Net Sales", "Total Income"}));
    EXPECT_EQ(data, (std::vector<long>{999999, 101, 102}));
    EXPECT_EQ(years, (std::vector<std::string>{"Mar 2024", "Mar 2023"}));
    EXPECT_EQ(dates, (std::vector<long>{20240331, 20230331}));
    // The answer says TA:25, yet the strip stops at 20 tabs.
    EXPECT_EQ(tabs, 20);
    EXPECT_EQ(cols, 7u);
    EXPECT_EQ(guides(),
              std::vector<std::string>{std::string(khead) +
                                       "-year{20240331} -toplist -tablist -butterfly -botlist -topexpr"});
}

TEST_F(Explorer, WithoutYearsOnlyTheIndicators) {
    ceedlg dlg;
    ASSERT_EQ(dlg.setdata("100", "Acme", "R1", "S1", "", "", 0), 0);
    // Tabs and years start at -1 because the expected count is 0: if drive never ran, the checks
    // below would fail instead of passing by accident.
    int tabs = -1, years = -1, rows = 0;
    run(dlg, [&](HWND) {
        tabs = dlg.tabs.getcount();
        years = dlg.years.GetItemCount();
        rows = dlg.indicators.GetItemCount();
    });
    EXPECT_EQ(tabs, 0);
    EXPECT_EQ(years, 0);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(guides(), std::vector<std::string>{std::string(khead) + "-toplist -isee{0}"});
}

TEST_F(Explorer, LevelsYearsIndicatorsAndTheirPages) {
    ceedlg dlg;
    ASSERT_EQ(dlg.setdata("100", "Acme", "R1", "S1", "|20240331|20230331", "A&B", 1), 0);
    bool errorshown = false, gridhidden = false;
    COLORREF errorpixel = 0;
    std::string errortext;
    run(dlg, [&](HWND) {
        // The rule for tab 1 answers ST:0 with an ER text, so the page shows that text in place of
        // its grid.
        dlg.tabs.selectitem(1);
        cbflydlg* p = dlg.getpage(1);
        ASSERT_NE(p, nullptr);
        errorshown = dlgtest::visible(p->m_hWnd, cbflydlg::kerror);
        gridhidden = !dlgtest::visible(p->m_hWnd, cbflydlg::kgrid);
        errortext = dlgtest::text_of(p->m_hWnd, cbflydlg::kerror);
        mxtest::image img = mxtest::grab(::GetDlgItem(p->m_hWnd, cbflydlg::kerror));
        // The sample is taken at mid width, eight pixels above the bottom edge, to read the
        // background and not the letters.
        errorpixel = img.at(img.width / 2, img.height - 8);
        // A click on the second year, as the user makes it.
        CRect row;
        dlg.years.GetItemRect(1, &row, LVIR_BOUNDS);
        dlg.years.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(row.left + 30, row.CenterPoint().y));
        dlg.years.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(row.left + 30, row.CenterPoint().y));
        EXPECT_EQ(dlg.chosenyear(), 1);
        EXPECT_EQ(dlg.getyear(), 20230331);
        // Column 0 makes the row the choice and sends a request; column 1, used at the end of this
        // loop, is the picture and opens a web page.
        dlg.clickindicator(2, 0);
        EXPECT_EQ(dlg.chosenindicator(), 2);
        EXPECT_EQ(std::string(dlg.getindicator()), "Total Income");
        dlg.clickindicator(-1, 0);  // below the last row: the choice stays
        EXPECT_EQ(dlg.chosenindicator(), 2);
        EXPECT_EQ(dlg.indicators.GetItemState(2, LVIS_DROPHILITED), static_cast<UINT>(LVIS_DROPHILITED));
        // Keys only bring the highlight back to the chosen row.
        dlg.indicators.SetFocus();
        mxtest::press_key(dlg.indicators.m_hWnd, VK_UP);
        EXPECT_EQ(dlg.chosenindicator(), 2);
        EXPECT_EQ(dlg.indicators.GetItemState(1, LVIS_DROPHILITED), 0u);
        // The indicator list refuses selections: the highlight marks the choice.
        dlg.indicators.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(dlg.indicators.GetItemState(1, LVIS_SELECTED), 0u);
        // The pictures open the pages.
        dlg.clickindicator(0, 1);
        dlg.clickindicator(1, 1);
    });
    EXPECT_TRUE(errorshown);
    EXPECT_TRUE(gridhidden);
    EXPECT_EQ(errortext, "ERROR:\nNo data");
    EXPECT_EQ(errorpixel, cbflydlg::kerrorcolour);
    const std::string level = "-butterfly -botlist -topexpr";
    // Four requests in all: the opening, the tab, the year and the indicator. The click below the
    // rows, the key, the refused selection and the pictures send none. A new year or indicator
    // goes back to tab 0 and asks for -tablist again, while a mere tab change leaves it out.
    EXPECT_EQ(
        guides(),
        (std::vector<std::string>{
            std::string(khead) + "-year{20240331} -toplist -tablist " + level,
            std::string(khead) + "-year{20240331} -indicator{Peer Set Description} -tabnum{1} " + level,
            std::string(khead) + "-year{20230331} -indicator{Peer Set Description} -tabnum{0} -tablist " +
                level,
            std::string(khead) + "-year{20230331} -indicator{Total Income} -tabnum{0} -tablist " + level,
        }));
    const std::string worker =
        "https://127.0.0.1:" + std::to_string(srv->port("https")) + "/divuro/bin/sr.php";
    // The peer row passes the text given to setdata, with its ampersand escaped as %26 so that it
    // does not start a new parameter. The other row passes 101, its own item data.
    EXPECT_EQ(mxtest::opened(), (std::vector<std::string>{worker + "?kall=wmerv_peercat&value=A%26B",
                                                          worker + "?kall=wdbinfo&vname=mervint&fldno=101"}));
}

TEST_F(Explorer, ConstituentsAndTheirDocuments) {
    ceedlg dlg;
    ASSERT_EQ(dlg.setdata("100", "Acme", "R1", "S1", "|20240331", "", 1), 0);
    std::vector<std::vector<std::string>> table;
    std::vector<int> widths;
    int clientwidth = 0, fetched = 0;
    std::string document;
    const mxtest::expect viewer{modal_kind::dialog, "", "", mxtest::answer(IDOK), cpdfviewdlg::IDD};
    run(dlg,
        [&](HWND) {
            // Sends the -justtbl request for the chosen year and indicator and fills the
            // constituents list from the JT records. The indicator is Net Sales without any click,
            // as the first row is chosen on opening.
            dlg.exploreexpr("sales + cost");
            for (int i = 0; i < dlg.consts.GetItemCount(); ++i)
                table.push_back({text(dlg.consts, i, 0), text(dlg.consts, i, 1), text(dlg.consts, i, 2),
                                 text(dlg.consts, i, 3), std::to_string(dlg.consts.getitemdata(i))});
            for (int c = 0; c < 4; ++c) widths.push_back(dlg.consts.GetColumnWidth(c));
            CRect r;
            dlg.consts.GetClientRect(&r);
            clientwidth = r.Width();
            document = dlg.getdocument();
            dlg.clickconstituent(0);
            // The same row again: the viewer must open a second time, but the document must not be
            // fetched a second time.
            dlg.clickconstituent(0);
            // Read before the click on page 4, so the count covers the two clicks on the first row
            // alone.
            fetched = articlefetches();
            dlg.clickconstituent(1);  // page 4 is not on the server
        },
        {viewer, viewer, {modal_kind::message_box, "", "Failed to download PDF!", mxtest::answer(IDOK)}});
    EXPECT_EQ(table, (std::vector<std::vector<std::string>>{{"3", "Net sales as reported", "+", "12.35", "5"},
                                                            {"4", "Other", "-", "1a", "6"}}));
    // Shares of the client width in percent, 100 together. The division drops fractions, so the
    // four columns never add up to more than the width.
    const int parts[4] = {15, 57, 8, 20};
    for (int c = 0; c < 4; ++c) EXPECT_EQ(widths[c], clientwidth * parts[c] / 100) << c;
    EXPECT_EQ(document, "annual_report");
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(
        guides().back(),
        std::string(khead) + "-year{20240331} -indicator{Net Sales} -expr{sales + cost} -justtbl -pdfpath");
    EXPECT_EQ(uitest::exists(std::string(glob.dldir) + "/annual_report.pdf"), true);
}

}  // namespace
