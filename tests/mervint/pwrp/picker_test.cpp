// The picker pages with one and two statement grids on list files written
// through the scrambling stream: searching inside an expression, unselect
// against clear on the interim page, the grid shown by the radios, the
// lists as command text, and the user-defined expressions by host title
// ("Stock Prices & Ratios": one more column and the "mac" limit; "Equity
// Ownership": the page's hook).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pwrptest.h"
#include "qgridtest.h"
#include "support/testkit.h"
#include "tempdir.h"

namespace {

using mx::modal_kind;

// An "Equity Ownership" page that records its hook.
struct equitypage : cqsidialog {
    using cqsidialog::cqsidialog;
    std::vector<std::string> hooked;
    cfqmacgrid* from = nullptr;
    int loaduserexprs(cfqmacgrid* g, const char* path) override {
        hooked.push_back(path ? path : "");
        from = g;
        return 7;
    }
};

using picker = pwrptest::leaf<cqsidialog, false>;
using equity = pwrptest::leaf<equitypage, false>;
using interim = pwrptest::leaf<cqsitmdlg, false>;
trtc<picker> regpicker(&rtcqd, "Statement Picker");
trtc<picker> regprices(&rtcqd, "Stock Prices & Ratios");
trtc<equity> regequity(&rtcqd, "Equity Ownership");
trtc<interim> reginterim(&rtcqd, "Interim Picker");

const std::string kstand = qgridtest::head("fqmac") +
                           "0100000|Net Sales|||Rs|x|\n"
                           "0200000|Profit After Tax|||Rs|x|\n"
                           "0300000|Total Assets|||Rs|x|\n";
const std::string kcons = qgridtest::head("fqmac") +
                          "0100000|Consolidated Sales|||Rs|x|\n"
                          "0200000|Minority Interest|||Rs|x|\n";
const std::string kuma = "-Desc{mine} -Name{MyMargin} -Unit{%} -Value{a/b}\n";

std::string cell(cfqmacgrid& g, ROWCOL r, ROWCOL c) { return g.GetValueRowCol(r, c).GetString(); }

void tick(cfqmacgrid& g, ROWCOL r, ROWCOL c) {
    ASSERT_TRUE(g.SetValueRange(CGXRange(r, c), "1"));
    g.updatecount(1, static_cast<int>(r), static_cast<int>(c), 0);
}

template <class L>
struct loaded {
    mxtest::TempDir dir;
    pwrptest::made<L> d;
    explicit loaded(const char* title) : d(title) {
        d->setindfile(qgridtest::writelist(dir, "stand.fld", kstand).c_str());
        d->setumafile(qgridtest::writelist(dir, "mine.uma", kuma).c_str());
    }
};

TEST(StatementPicker, FillsSearchesInsideAnExpressionAndGivesTheList) {
    loaded<picker> l("Statement Picker");
    cqsidialog& q = l.d->qpage;
    ASSERT_EQ(q.initlayout(), 0);
    ASSERT_TRUE(q.grid.isready());
    ASSERT_EQ(q.grid.GetRowCount(), 6u);  // sub-labels, three rows, the group, MyMargin
    EXPECT_EQ(cell(q.grid, 2, 2), "Net Sales");
    EXPECT_NE(cell(q.grid, 6, 2).find("MyMargin"), std::string::npos);
    CString tip;
    l.d->tooltip.GetText(tip, q.GetDlgItem(cqsidialog::kgrid));
    EXPECT_STREQ(tip, "Select Indicators");
    // The search button follows the text; a part of a name is found.
    const HWND w = q.m_hWnd;
    EXPECT_FALSE(dlgtest::enabled(w, cqsidialog::ksearch));
    ASSERT_TRUE(mxtest::type_text(::GetDlgItem(w, cqsidialog::ksearchtext), "fit Aft"));
    EXPECT_TRUE(dlgtest::enabled(w, cqsidialog::ksearch));
    ASSERT_TRUE(mxtest::click(w, cqsidialog::ksearch));
    ROWCOL row = 0, col = 0;
    q.grid.GetCurrentCell(&row, &col);
    EXPECT_EQ(row, 3u);
    q.SetDlgItemText(cqsidialog::ksearchtext, "Goodwill");
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "Expression 'Goodwill' not found.", mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(w, cqsidialog::ksearch));
    }
    q.SetDlgItemText(cqsidialog::ksearchtext, "");
    EXPECT_FALSE(dlgtest::enabled(w, cqsidialog::ksearch));
    // Ticks as command text through the host, and back.
    tick(q.grid, 2, 3);
    tick(q.grid, 4, 5);
    char buf[400] = "";
    EXPECT_EQ(l.d->getindlist(buf, sizeof buf, "@", "|"), 0);
    const std::string list = buf;
    EXPECT_EQ(list, "Net Sales|S|||Rs@Total Assets|SA|||Rs");
    ASSERT_TRUE(mxtest::click(w, cqsidialog::kunselect));
    EXPECT_EQ(cell(q.grid, 2, 3), "");
    EXPECT_EQ(l.d->setindlist(list.c_str(), "@", "|"), 0);
    EXPECT_EQ(cell(q.grid, 4, 5), "1");
    q.SetDlgItemText(cqsidialog::ksearchtext, "x");
    EXPECT_EQ(q.clear(), 0);
    EXPECT_EQ(cell(q.grid, 4, 5), "");
    EXPECT_EQ(dlgtest::text_of(w, cqsidialog::ksearchtext), "");
}

TEST(StatementPicker, InterimRadiosChooseTheGridShownAndUsed) {
    loaded<interim> l("Interim Picker");
    cqsitmdlg& q = l.d->qpage;
    EXPECT_STREQ(q.GetRuntimeClass()->m_lpszClassName, "cqsitmdlg");
    q.setlistfile2(qgridtest::writelist(l.dir, "cons.fld", kcons).c_str());
    ASSERT_EQ(q.initlayout(), 0);
    EXPECT_EQ(cell(q.grid2, 3, 2), "Minority Interest");
    EXPECT_NE(cell(q.grid2, 5, 2).find("MyMargin"), std::string::npos);
    const HWND w = q.m_hWnd;
    auto shown = [&](int n) {
        EXPECT_EQ(q.IsDlgButtonChecked(cqsitmdlg::kstandalone) == BST_CHECKED, n == 0);
        EXPECT_EQ(q.IsDlgButtonChecked(cqsitmdlg::kconsolidated) == BST_CHECKED, n == 1);
        EXPECT_EQ(q.grid.IsWindowVisible() != 0, n == 0);
        EXPECT_EQ(q.grid2.IsWindowVisible() != 0, n == 1);
    };
    shown(0);
    tick(q.grid, 2, 3);
    tick(q.grid2, 2, 3);
    ASSERT_TRUE(mxtest::click(w, cqsitmdlg::kconsolidated));
    shown(1);
    char buf[400] = "";
    EXPECT_EQ(l.d->getindlist(buf, sizeof buf, "@", "|"), 0);
    EXPECT_STREQ(buf, "Consolidated Sales|S|||Rs");
    // The search runs in the grid shown.
    q.SetDlgItemText(cqsidialog::ksearchtext, "Minority");
    ASSERT_TRUE(mxtest::click(w, cqsidialog::ksearch));
    ROWCOL row = 0, col = 0;
    q.grid2.GetCurrentCell(&row, &col);
    EXPECT_EQ(row, 3u);
    // Unselect clears the shown grid only; clear clears both.
    ASSERT_TRUE(mxtest::click(w, cqsidialog::kunselect));
    EXPECT_EQ(cell(q.grid2, 2, 3), "");
    EXPECT_EQ(cell(q.grid, 2, 3), "1");
    EXPECT_EQ(l.d->setindlist("Minority Interest|SQ|||Rs", "@", "|"), 0);
    EXPECT_EQ(cell(q.grid2, 3, 6), "1");
    EXPECT_EQ(cell(q.grid, 3, 6), "");
    q.settype(0);
    shown(0);
    EXPECT_EQ(q.clear(), 0);
    EXPECT_EQ(cell(q.grid, 2, 3), "");
    EXPECT_EQ(cell(q.grid2, 3, 6), "");
    // With neither radio checked the lists answer -1 and search does nothing.
    q.CheckDlgButton(cqsitmdlg::kstandalone, BST_UNCHECKED);
    EXPECT_EQ(q.getindlist(buf, sizeof buf, "@", "|"), -1);
    EXPECT_EQ(q.setindlist("Net Sales|S|||Rs", "@", "|"), -1);
    EXPECT_EQ(q.search(), 0);
    q.settype(5);
    EXPECT_EQ(q.IsDlgButtonChecked(cqsitmdlg::kstandalone), BST_UNCHECKED) << "other numbers do nothing";
}

// A grid on the page that counts the fields of each row it is given.
struct probe : cqsidialog::cfqmacgridex {
    using cfqmacgridex::cfqmacgridex;
    std::vector<int> fields;
    int filterrow(int n, char* const* f, int row) override {
        fields.push_back(n);
        return cfqmacgridex::filterrow(n, f, row);
    }
};

// The field counts of the user-defined rows a host of title gives, and
// the grid's limit after a "mac" list of rows lines.
template <class L>
std::pair<std::vector<int>, int> userrows(const char* title, int rows, int* rc, int* count = nullptr) {
    loaded<L> l(title);
    probe g(&l.d->qpage);
    EXPECT_TRUE(g.Create(WS_VISIBLE, CRect(0, 0, 600, 300), &l.d->qpage, 3000));
    EXPECT_EQ(g.init(0), 0);
    std::string list = qgridtest::head("mac", "4,3");
    for (int i = 1; i <= rows; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "%04d000|Item %d|||Rs|x|\n", i, i);
        list += line;
    }
    EXPECT_EQ(g.load(qgridtest::writelist(l.dir, "mac.fld", list).c_str(), nullptr, "|"), 0);
    g.fields.clear();
    *rc = g.loaduser(l.d->getumafile());
    const int limit = g.maxsel();
    if (count) *count = static_cast<int>(g.GetRowCount());
    g.DestroyWindow();
    return {g.fields, limit};
}

TEST(StatementPicker, UserExpressionsByHostTitle) {
    int rc = 0;
    // Elsewhere: the grid's own rows (group line and expression line).
    auto [plain, plainlimit] = userrows<picker>("Statement Picker", 3, &rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(plain.size(), 2u);
    // "Stock Prices & Ratios": one more empty column in each row.
    int count = 0;
    auto [prices, pricelimit] = userrows<picker>("Stock Prices & Ratios", 3, &rc, &count);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0], plain[0] + 1);
    EXPECT_EQ(prices[1], plain[1] + 1);
    EXPECT_EQ(pricelimit, count) << "a \"mac\" grid's limit is its row count";
    EXPECT_LT(count, 200);
    auto [many, manylimit] = userrows<picker>("Stock Prices & Ratios", 248, &rc, &count);
    EXPECT_GE(count, 250);
    EXPECT_EQ(manylimit, 200) << "250 rows and more: the limit stops at 200";
    // "Equity Ownership": the page's hook with the path, its answer.
    loaded<equity> e("Equity Ownership");
    ASSERT_EQ(e.d->qpage.initlayout(), 0);
    ASSERT_EQ(e.d->qpage.hooked.size(), 1u);
    EXPECT_EQ(e.d->qpage.hooked[0], e.d->getumafile());
    EXPECT_EQ(e.d->qpage.from, &e.d->qpage.grid);
    EXPECT_EQ(e.d->qpage.grid.loaduma("x.uma"), 7);
    // No owner page: -1.
    cqsidialog::cfqmacgridex orphan(nullptr);
    EXPECT_EQ(orphan.loaduser("x.uma"), -1);
}

TEST(StatementPicker, PricesLoaderKeepsItsPathAndReportsNamelessRecords) {
    loaded<picker> l("Stock Prices & Ratios");
    cqsidialog& q = l.d->qpage;
    ASSERT_EQ(q.initlayout(), 0);
    const ROWCOL rows = q.grid.GetRowCount();
    const std::string uma = qgridtest::writelist(
        l.dir, "two.uma", "-Name{First} -maskcheck{S~C}\n-Desc{no name}\n-Name{Second}\n");
    q.setumafile(uma.c_str());
    EXPECT_EQ(q.grid.loaduser(uma.c_str()), -1) << "a record without a name";
    EXPECT_EQ(q.grid.GetRowCount(), rows + 3) << "the group and two expressions";
    EXPECT_STREQ(q.grid.userfile(), uma.c_str());
    // Reloading replaces them from the remembered path.
    EXPECT_EQ(q.reloaduma(), -1);
    EXPECT_EQ(q.grid.GetRowCount(), rows + 3);
}

}  // namespace
