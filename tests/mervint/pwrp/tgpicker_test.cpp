// The grouped picker by user simulation: the tree from the list and the
// user-defined expressions (item data, codes), ticks by icon and Ctrl, the
// grid in step (one row per text, group lines never), double-click
// removal, the column toggle, "&Unselect Indicators", the selection limit
// reached from the tree, recall, reloading the expressions, and the
// mended item data and code width.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pwrp/listlines.h"
#include "pwrptest.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strwarn.h"

namespace {

using pwrptest::tgfix;

TEST(GroupedPicker, TreeHoldsTheListAndTheUserExpressions) {
    tgfix f;
    cqstgidialog& q = f.q;
    EXPECT_EQ(q.store.GetItemCount(), 10) << "eight list lines, the group line and one expression";
    // Levels by code; user expressions under their group after the list.
    EXPECT_EQ(q.tree.GetParentItem(f.item("Rent")), f.item("Other Income"));
    EXPECT_EQ(q.tree.GetParentItem(f.item("Net Sales", 1)), f.item("Balance Sheet"));
    EXPECT_EQ(q.tree.GetParentItem(f.item("Cash Flow")), nullptr);
    ASSERT_NE(q.groupnode, nullptr);
    EXPECT_EQ(q.tree.GetNextSiblingItem(f.item("Cash Flow")), q.groupnode);
    EXPECT_EQ(q.tree.GetParentItem(f.item("MyMargin")), q.groupnode);
    // Item data: line position * 10000 + own group value.
    const std::pair<const char*, int> data[] = {
        {"Income Statement", 10001}, {"Rent", 40001}, {"Total Assets", 60001}, {"Cash Flow", 80003}};
    for (auto [text, want] : data) {
        ctreectrl::data_t d = 0;
        ASSERT_EQ(q.tree.getitemdata(&d, f.item(text)), 0);
        EXPECT_EQ(d, want) << text;
        EXPECT_EQ(q.storeindex(f.item(text)), want / 10000 - 1);
    }
    EXPECT_EQ(q.store.GetItemText(3, 0), CString("010201|Rent|||Rs|x|"));
    // The page's code reading.
    const struct {
        const char* code;
        int level, value;
    } codes[] = {{"010203", 2, 3}, {"0102", 1, 2}, {"000102", -1, -1}, {"120005", 0, 12}};
    for (const auto& c : codes) {
        char padded[40];
        q.padcode(padded, sizeof padded, c.code);
        EXPECT_EQ(q.codelevel(padded), c.level) << c.code;
        EXPECT_EQ(q.codevalue(padded), c.value) << c.code;
    }
    char code[40];
    EXPECT_EQ(q.makecode(code, sizeof code, 1), 0);
    EXPECT_STREQ(code, "999900");
    EXPECT_EQ(q.makecode(code, sizeof code, 3), -1);
    EXPECT_EQ(q.makecode(code, 6, 0), -1) << "no room for the terminator";
    // Expression lines.
    char line[400];
    EXPECT_EQ(q.makeudeline(line, sizeof line, "-Name{R1} -Unit{%} -maskcheck{S~C}", 0), 0);
    EXPECT_STREQ(line, "999900|R1|||%|R1|-nonclick{0} -readonly{0} -maskcheck{S~C}");
    EXPECT_EQ(q.makeudeline(line, sizeof line, "-Name{R2}", 0), 0);
    EXPECT_STREQ(line, "999900|R2||||R2|-nonclick{0} -readonly{0}");
    EXPECT_EQ(q.makeudeline(line, sizeof line, "-Desc{no name}", 0), -1);
    EXPECT_EQ(q.makeudeline(line, sizeof line, "", 1), -1);
    EXPECT_EQ(q.makeudeline(line, sizeof line, "-Name{R3}", 1), 0);
    EXPECT_EQ(std::string(line).rfind(
                  "990000|User-defined Expressions|||||-nonclick{1} -readonly{1} -maskcheck{", 0),
              0u)
        << line;
    CString tip;
    f.d->tooltip.GetText(tip, q.GetDlgItem(cqstgidialog::ktree));
    EXPECT_STREQ(tip, "Tree of Indicators");
}

TEST(GroupedPicker, TicksByIconKeepTheGridInStep) {
    tgfix f;
    f.showall();
    // The group line has no sixth field: ticked, but no row.
    f.clickitem(f.item("Income Statement"), true);
    EXPECT_EQ(f.ticks(), "Income Statement");
    EXPECT_EQ(f.rows(), "");
    // A click on the text ticks nothing.
    f.clickitem(f.item("Total Assets"), false);
    EXPECT_EQ(f.ticks(), "Income Statement");
    // A leaf: its row with column 3 ticked; the same text again: no row.
    f.clickitem(f.item("Net Sales"), true);
    f.clickitem(f.item("Net Sales", 1), true);
    EXPECT_EQ(f.ticks(), "Income Statement,Net Sales,Net Sales");
    EXPECT_EQ(f.rows(), "Net Sales:3");
    EXPECT_EQ(f.q.grid.selected(), 1);
    EXPECT_GT(f.q.grid.GetTopRow(), f.q.grid.GetFrozenRows()) << "the sub-label row shows once";
    // Ctrl on a group's icon: the whole subtree by the group's own state.
    f.clickitem(f.item("Balance Sheet"), true, MK_CONTROL);
    EXPECT_EQ(f.ticks(), "Income Statement,Net Sales,Balance Sheet,Total Assets,Net Sales");
    EXPECT_EQ(f.rows(), "Net Sales:3,Total Assets:3");
    EXPECT_EQ(f.q.grid.selected(), 2);
    f.clickitem(f.item("Balance Sheet"), true, MK_CONTROL);
    EXPECT_EQ(f.ticks(), "Income Statement,Net Sales");
    EXPECT_EQ(f.rows(), "") << "unticking a text removes its row";
    EXPECT_EQ(f.q.grid.selected(), 0);
    f.clickitem(f.item("Rent"), true);
    char cmd[200] = "";
    EXPECT_EQ(f.d->getindlist(cmd, sizeof cmd, "@", "|"), 0);
    EXPECT_STREQ(cmd, "Rent|S|||Rs");
}

TEST(GroupedPicker, DoubleClickRemovesTheRowAndUnticksTheItem) {
    tgfix f;
    f.showall();
    for (const char* t : {"Net Sales", "Total Assets", "Cash Flow"}) f.clickitem(f.item(t), true);
    ASSERT_EQ(f.rows(), "Net Sales:3,Total Assets:3,Cash Flow:3");
    char limits[64] = "";
    ASSERT_EQ(f.q.grid.rowlimits(limits, sizeof limits, 3), 0);
    EXPECT_STREQ(limits, "1|5|1");
    CPoint p = f.cellcentre(2, 2);
    mxtest::double_click_at(f.q.grid.m_hWnd, p.x, p.y);
    mxtest::pump();
    EXPECT_EQ(f.rows(), "Total Assets:3,Cash Flow:3");
    EXPECT_EQ(f.ticks(), "Total Assets,Cash Flow");
    EXPECT_EQ(f.q.grid.selected(), 2);
    // The range limits move up with their row.
    ASSERT_EQ(f.q.grid.rowlimits(limits, sizeof limits, 2), 0);
    EXPECT_STREQ(limits, "1|5|1");
    EXPECT_EQ(f.q.grid.rowlimits(limits, sizeof limits, 3), -1);
    // On the header rows nothing happens.
    p = f.cellcentre(1, 3);
    mxtest::double_click_at(f.q.grid.m_hWnd, p.x, p.y);
    mxtest::pump();
    EXPECT_EQ(f.rows(), "Total Assets:3,Cash Flow:3");
}

TEST(GroupedPicker, HeaderClickTogglesAColumnAndTheLimitHoldsSilently) {
    tgfix f;
    f.showall();
    for (const char* t : {"Net Sales", "Rent", "Cash Flow"}) f.clickitem(f.item(t), true);
    const int before = f.q.selchanges;
    auto toggle = [&](ROWCOL c) {
        const CPoint p = f.cellcentre(1, c);
        mxtest::click_at(f.q.grid.m_hWnd, p.x, p.y);
        mxtest::pump();
    };
    toggle(5);
    EXPECT_EQ(f.rows(), "Net Sales:3 5,Rent:3 5,Cash Flow:3 5");
    EXPECT_EQ(f.q.grid.selected(), 6);
    toggle(5);
    EXPECT_EQ(f.rows(), "Net Sales:3,Rent:3,Cash Flow:3");
    toggle(3);
    EXPECT_EQ(f.rows(), "Net Sales,Rent,Cash Flow") << "a column with a tick is cleared";
    EXPECT_EQ(f.q.grid.selected(), 0);
    EXPECT_EQ(f.q.selchanges, before);
    // The limit: a tick from the tree past it is taken back without a
    // message; the row stays unticked and the item ticked.
    f.q.grid.setmaxsel(2);
    toggle(3);
    EXPECT_EQ(f.rows(), "Net Sales:3,Rent:3,Cash Flow");
    EXPECT_EQ(f.q.grid.selected(), 2);
    f.clickitem(f.item("Total Assets"), true);
    EXPECT_EQ(f.rows(), "Net Sales:3,Rent:3,Cash Flow,Total Assets");
    EXPECT_NE(f.ticks().find("Total Assets"), std::string::npos);
    EXPECT_EQ(f.q.grid.selected(), 2);
    // setchecks counts only changed cells: ticking ticked cells again keeps
    // the count.
    f.q.grid.setmaxsel(200);
    f.q.grid.setchecks(2, 3, 2, 1, "1");
    EXPECT_EQ(f.q.grid.selected(), 2);
    f.q.grid.setchecks(2, 3, -1, -1, "0");
    EXPECT_EQ(f.q.grid.selected(), 0);
    EXPECT_EQ(f.q.grid.setchecks(0, 3, 1, 1, "1"), -1);
}

TEST(GroupedPicker, UnselectIndicatorsRebuildsTheTree) {
    tgfix f;
    f.showall();
    f.clickitem(f.item("Rent"), true);
    f.clickitem(f.item("Income Statement"), true);
    const HTREEITEM old = f.item("Rent");
    ASSERT_TRUE(mxtest::click(f.q.m_hWnd, cqstgidialog::kunselect));
    EXPECT_EQ(f.rows(), "");
    EXPECT_EQ(f.ticks(), "");
    EXPECT_EQ(f.q.grid.selected(), 0);
    EXPECT_NE(f.item("Rent"), old) << "the tree is read again";
    EXPECT_EQ(f.q.store.GetItemCount(), 10);
    EXPECT_EQ(f.q.grid.GetValueRowCol(1, 3), "S") << "the headers stay";
    // The page's clear does the same without reading the files.
    f.q.tree.expandtolevel(-1);
    f.clickitem(f.item("Rent"), true);
    EXPECT_EQ(f.q.clear(), 0);
    EXPECT_EQ(f.rows(), "");
    EXPECT_EQ(f.ticks(), "");
}

// The grid's header rows show once on every road to a grid without
// ticked rows: the first open, ticks taken back in the tree or by a double
// click, "&Unselect Indicators", the page's clear and a second layout (the
// masters read again); a tick then adds its row right under them and the
// command text stays as it was.
TEST(GroupedPicker, TheHeaderRowsShowOnceOnEveryRoad) {
    const struct {
        const char* road;
        std::function<void(tgfix&)> take;
    } roads[] = {
        {"first open", [](tgfix&) {}},
        {"ticked and unticked in the tree",
         [](tgfix& f) {
             f.clickitem(f.item("Rent"), true);
             f.clickitem(f.item("Rent"), true);
         }},
        {"the row double-clicked away",
         [](tgfix& f) {
             f.clickitem(f.item("Rent"), true);
             const CPoint p = f.cellcentre(2, 2);
             mxtest::double_click_at(f.q.grid.m_hWnd, p.x, p.y);
             mxtest::pump();
         }},
        {"&Unselect Indicators",
         [](tgfix& f) {
             f.clickitem(f.item("Rent"), true);
             ASSERT_TRUE(mxtest::click(f.q.m_hWnd, cqstgidialog::kunselect));
         }},
        {"the page cleared",
         [](tgfix& f) {
             f.clickitem(f.item("Rent"), true);
             EXPECT_EQ(f.q.clear(), 0);
         }},
        {"laid out again",
         [](tgfix& f) {
             f.clickitem(f.item("Rent"), true);
             EXPECT_EQ(f.q.initlayout(), 0);
         }},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        tgfix f;
        f.showall();
        r.take(f);
        ASSERT_EQ(f.rows(), "");
        qgridtest::headersonce(f.q.grid);
        f.showall();
        f.clickitem(f.item("Net Sales"), true);
        ASSERT_EQ(f.rows(), "Net Sales:3");
        qgridtest::headersonce(f.q.grid);
        char cmd[200] = "";
        EXPECT_EQ(f.d->getindlist(cmd, sizeof cmd, "@", "|"), 0);
        EXPECT_STREQ(cmd, "Net Sales|S|||Rs");
    }
}

TEST(GroupedPicker, RecallTicksTheTreeThenTheExactColumns) {
    tgfix f;
    f.showall();
    f.clickitem(f.item("Cash Flow"), true);
    f.clickitem(f.item("Total Assets"), true);
    const int before = f.q.selchanges;
    // The tree matches names ignoring case, the grid's columns with case:
    // "cash flow" gets its row, but no tick.
    EXPECT_EQ(f.d->setindlist("Net Sales|SA|||Rs@Rent|S~SQ|||Rs@Missing|S|||@cash flow|S|||", "@", "|"), 0);
    EXPECT_EQ(f.ticks(), "Net Sales,Rent,Net Sales,Cash Flow") << "the old ticks go";
    EXPECT_EQ(f.rows(), "Net Sales:5,Rent:3 6,Cash Flow");
    EXPECT_EQ(f.q.selchanges, before + 1);
    char cmd[300] = "";
    EXPECT_EQ(f.d->getindlist(cmd, sizeof cmd, "@", "|"), 0);
    EXPECT_STREQ(cmd, "Net Sales|SA|||Rs@Rent|S~SQ|||Rs");
}

// The line under the grid's rows: "S" solid, "-" none, per data row.
std::string rowlines(const tgfix& f) {
    std::string out;
    for (ROWCOL r = 2; r <= f.q.grid.GetRowCount(); ++r) {
        CGXStyle s;
        f.q.grid.ComposeStyleRowCol(r, 4, &s);
        out += s.GetBorders(gxBorderRight).GetStyle() == static_cast<UINT>(PS_SOLID) ? "S" : "-";
    }
    return out;
}

TEST(GroupedPicker, RecallLinesOnlyTheLastRowLikeClicks) {
    // Ticked one by one, every row but the last loses its line again; a
    // recall ticking several at once ends in the same grid.
    tgfix clicked;
    clicked.showall();
    for (const char* name : {"Rent", "Total Assets", "Cash Flow"})
        clicked.clickitem(clicked.item(name), true);
    tgfix recalled;
    recalled.showall();
    recalled.clickitem(recalled.item("Net Sales"), true);
    EXPECT_EQ(recalled.q.recalltree("Cash Flow|S@Rent|S@Total Assets|S", "@", "|"), 0);
    EXPECT_EQ(recalled.rows(), "Rent:3,Total Assets:3,Cash Flow:3");
    EXPECT_EQ(recalled.rows(), clicked.rows());
    EXPECT_EQ(rowlines(recalled), rowlines(clicked));
    EXPECT_EQ(rowlines(recalled), "--S");
    EXPECT_EQ(recalled.q.grid.GetTopRow(), clicked.q.grid.GetTopRow());
    // A tick after the recall lines the new last row.
    for (tgfix* f : {&recalled, &clicked}) ASSERT_EQ(f->q.tree.setimage(f->item("Net Sales"), 1), 0);
    EXPECT_EQ(recalled.rows(), clicked.rows());
    EXPECT_EQ(rowlines(recalled), "---S");
}

// The items a recall ticks as the tree's texts were matched before: every
// item's text read and folded to lower case, looked up among the folded
// names, in walk order once the ticks are gone, until as many as entries.
std::string recallticks(const tgfix& f, const std::vector<std::string>& names) {
    std::set<std::string> want;
    for (const std::string& n : names) {
        std::string low = n;
        for (char& c : low) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
        want.insert(low);
    }
    std::string out;
    std::size_t found = 0;
    char t[ctreectrl::ktextsize];
    for (HTREEITEM x = f.q.tree.GetRootItem(); x && found < names.size(); x = f.q.tree.nextitem(x)) {
        EXPECT_EQ(f.q.tree.getitemtext(t, x), 0);
        std::string low = t;
        for (char& c : low) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
        if (!want.count(low)) continue;
        ++found;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        out += (out.empty() ? "" : ",") + std::string(t);
        MX_STRING_WARNINGS_ON
    }
    return out;
}

TEST(GroupedPicker, RecallMatchesTextsAsFoldedStrings) {
    // The tree's texts are looked up while they are folded, in a table of
    // the folded names: the items ticked are those a set of folded strings
    // finds, for case, bytes past ASCII (never folded), repeated names,
    // names that are a text's start or end, a text cut at the tree's limit
    // and more matching items than entries.
    const std::string cut(ctreectrl::ktextsize - 1, 'L');
    const std::string group2 = "020000|" + cut + "LONG|||||\n";
    const std::string list = pwrptest::fqhead("2|2|2") +
                             "010000|Caf\xc9 Group|||||\n"
                             "010100|caf\xe9|||Rs|x|\n"
                             "010200|CAF\xc9|||Rs|x|\n"
                             "010300|Net|||Rs|x|\n"
                             "010400|Net Sales|||Rs|x|\n"
                             "010500|net sales|||Rs|x|\n" +
                             group2 +
                             "020100|Sales|||Rs|x|\n"
                             "020200|SALES|||Rs|x|\n";
    const std::vector<std::vector<std::string>> cases = {
        {"caf\xc9"},
        {"CAF\xe9", "Missing"},
        {"NET SALES"},
        {"net sales", "Net Sales"},
        {"Net", "sales", "Sales", "SALES"},
        {cut},
        {cut + "LONG"},
        {"Net Sale", "et Sales", "", "net  sales"},
        {"Caf\xc9 group", "CAF\xc9", "caf\xe9", "sales"},
    };
    for (const auto& names : cases) {
        std::string text;
        for (const std::string& n : names) text += (text.empty() ? "" : "@") + n + "|S";
        SCOPED_TRACE(text.substr(0, 80));
        tgfix f(list);
        f.showall();
        f.clickitem(f.item("Net"), true);
        std::vector<std::string> entries;
        for (const std::string& n : names)
            if (!n.empty()) entries.push_back(n);
        ASSERT_EQ(f.q.unselectall(), 0);
        const std::string want = recallticks(f, entries);
        f.clickitem(f.item("Net"), true);
        EXPECT_EQ(f.q.recalltree(text.c_str(), "@", "|"), 0);
        EXPECT_EQ(f.ticks(), want);
        // The same names through the bar-separated lookup.
        tgfix g(list);
        g.showall();
        std::string bars;
        for (const std::string& n : entries) bars += (bars.empty() ? "" : "|") + n;
        EXPECT_EQ(g.q.checkbytext(bars.c_str(), static_cast<int>(entries.size())), 0);
        EXPECT_EQ(g.ticks(), want);
    }
}

// Every cell of the grid: its value and composed style, row by row.
std::string gridcells(const tgfix& f) {
    std::string out;
    const CGXGridCore& g = f.q.grid;
    for (ROWCOL r = 0; r <= g.GetRowCount(); ++r)
        for (ROWCOL c = 0; c <= g.GetColCount(); ++c) {
            CGXStyle s;
            g.ComposeStyleRowCol(r, c, &s);
            out += std::to_string(r) + "," + std::to_string(c) + "=" + g.GetValueRowCol(r, c).GetString() +
                   "/" + std::to_string(s.GetBorders(gxBorderRight).GetStyle()) + "/" +
                   std::to_string(s.GetInterior().GetColor()) + "/" + std::to_string(s.GetTextColor()) + "\n";
        }
    return out;
}

TEST(GroupedPicker, RecallGridEqualsClicksCellForCell) {
    // Ticks of several items at once (one read of the tree, the lines of
    // the rows taken off together) against the same items clicked one by
    // one: the same cells, values and styles; a group without a line and a
    // text already in the grid among them.
    const struct {
        const char* before;  // clicked first in both
        const char* names;   // the recall
        std::vector<const char*> clicks;
    } cases[] = {
        {nullptr, "Rent|S@Total Assets|S@Cash Flow|S", {"Rent", "Total Assets", "Cash Flow"}},
        {"Net Sales",
         "Cash Flow|S@Income Statement|S@MyMargin|S@Rent|S",
         {"Income Statement", "Rent", "Cash Flow", "MyMargin"}},
        // Two entries tick two items: the second "Net Sales" stays.
        {"Cash Flow", "Net Sales|S@Balance Sheet|S", {"Net Sales", "Balance Sheet"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        tgfix clicked, recalled;
        for (tgfix* f : {&clicked, &recalled}) {
            f->showall();
            if (c.before) f->clickitem(f->item(c.before), true);
        }
        if (c.before) clicked.clickitem(clicked.item(c.before), true);  // unticked again, as the recall does
        for (const char* name : c.clicks) clicked.clickitem(clicked.item(name), true);
        EXPECT_EQ(recalled.q.recalltree(c.names, "@", "|"), 0);
        EXPECT_EQ(recalled.ticks(), clicked.ticks());
        EXPECT_EQ(recalled.rows(), clicked.rows());
        EXPECT_EQ(gridcells(recalled), gridcells(clicked));
    }
}

TEST(GroupedPicker, ATickAddsTheLineAsTheItemsCodesGiveIt) {
    // A tick through the tree's qualifier adds the row that addgridrows
    // gives from the item's codes (asked for the item and its empty
    // subtree): the same cells, for leaves, a group without a line,
    // expressions and a text already present.
    const std::string list = pwrptest::treelist() + "040000|Lonely Group|||||\n";
    const std::pair<const char*, int> items[] = {{"Rent", 0},      {"MyMargin", 0},     {"Total Assets", 0},
                                                 {"Cash Flow", 0}, {"Lonely Group", 0}, {"Net Sales", 1}};
    for (auto [name, nth] : items) {
        SCOPED_TRACE(name);
        tgfix ticked(list), added(list);
        for (tgfix* f : {&ticked, &added}) {
            f->showall();
            f->clickitem(f->item("Net Sales"), true);
        }
        ASSERT_EQ(ticked.q.tree.setimage(ticked.item(name, nth), 1), 0);
        added.q.grid.lastrowline(PS_NULL);
        EXPECT_EQ(added.q.addgridrows(added.item(name, nth), 1, cqstgidialog::kfirstcheck), 0);
        EXPECT_EQ(ticked.rows(), added.rows());
        for (ROWCOL r = 0; r <= ticked.q.grid.GetRowCount(); ++r)
            for (ROWCOL col = 0; col <= ticked.q.grid.GetColCount(); ++col)
                EXPECT_EQ(ticked.q.grid.GetValueRowCol(r, col), added.q.grid.GetValueRowCol(r, col))
                    << r << "," << col;
    }
}

TEST(ListLines, ReadersAfterAndBesideEachOtherReadTheirOwnLines) {
    // Lines over several decoding blocks; readers one after another (the
    // block handed on) and two at once (each with its own block), and a
    // file that does not open.
    mxtest::TempDir dir;
    std::string a, b;
    for (int i = 0; i < 6000; ++i)
        a += "line a " + std::to_string(i) + " " + std::string(static_cast<std::size_t>(i % 37 + 1), 'x') +
             "\r\n";
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 4000; ++i) b += "b" + std::to_string(i) + "\t \n";
    MX_STRING_WARNINGS_ON
    const std::string pa = qgridtest::writelist(dir, "a.fld", a), pb = qgridtest::writelist(dir, "b.fld", b);
    auto expect = [](int i, bool first) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        return first ? "line a " + std::to_string(i) + " " +
                           std::string(static_cast<std::size_t>(i % 37 + 1), 'x')
                     : "b" + std::to_string(i);
        MX_STRING_WARNINGS_ON
    };
    char line[pwrp::listlines::klinesize];
    for (int round = 0; round < 3; ++round) {
        pwrp::listlines gone(dir.file("none.fld").c_str());
        EXPECT_EQ(gone.ok(), 0);
        EXPECT_EQ(gone.next(line, sizeof line), nullptr);
        int n = 0;
        {
            pwrp::listlines in(pa.c_str());
            while (in.next(line, sizeof line)) ASSERT_EQ(std::string(line), expect(n++, true)) << round;
        }
        EXPECT_EQ(n, 6000);
        pwrp::listlines one(pa.c_str()), two(pb.c_str());
        int i = 0, j = 0;
        for (bool more = true; more;) {
            more = false;
            if (one.next(line, sizeof line)) {
                ASSERT_EQ(std::string(line), expect(i++, true));
                more = true;
            }
            if (two.next(line, sizeof line)) {
                ASSERT_EQ(std::string(line), expect(j++, false));
                more = true;
            }
        }
        EXPECT_EQ(i, 6000);
        EXPECT_EQ(j, 4000);
    }
}

// The lines as the scrambling stream gave them to the reader before: the
// whole file decoded through cfenc, cut after each line feed or after
// size-1 bytes, each cut at its first line end (or NUL) and trimmed on the
// right of " \n\t\f".
std::vector<std::string> streamlines(const std::string& path, int size) {
    cab::cfd f;
    EXPECT_EQ(f.fopen(path.c_str(), "rb"), 0);
    cfenc e(&f);
    std::string all;
    char block[4096];
    for (int n; (n = e.read(block, sizeof block)) > 0;) all.append(block, static_cast<std::size_t>(n));
    f.close();
    std::vector<std::string> out;
    for (std::size_t at = 0; at < all.size();) {
        std::size_t n = std::min(all.size() - at, static_cast<std::size_t>(size - 1));
        const std::size_t lf = all.find('\n', at);
        if (lf != std::string::npos && lf < at + n) n = lf - at + 1;
        std::vector<char> buf(all.begin() + static_cast<std::ptrdiff_t>(at),
                              all.begin() + static_cast<std::ptrdiff_t>(at + n));
        buf.push_back(0);
        at += n;
        buf[std::strcspn(buf.data(), "\r\n\f")] = 0;
        std::size_t m = std::strlen(buf.data());
        while (m > 0 && std::strchr(" \n\t\f", buf[m - 1])) --m;
        buf[m] = 0;
        out.emplace_back(buf.data());
    }
    return out;
}

TEST(ListLines, DecodedAsTheStreamGaveThem) {
    // The reader finds lines in the stored bytes and decodes each as it is
    // copied out: the same lines as decoding the whole stream first, for
    // every kind of line end, NULs, bytes of both scrambled ranges, lines
    // longer than the buffer and lines across the reader's blocks.
    std::string wide;
    for (int i = 0; wide.size() < 200000; ++i)
        wide += std::string(static_cast<std::size_t>(i * 37 % 301), static_cast<char>('a' + i % 26)) +
                (i % 3 ? "\n" : " \r\n");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"plain", "010000|Group|||||\n010100|Item|||Rs|x|\n"},
        {"ends", "crlf\r\nform\ffeed\ntabs \t \f\n\rlead\n   \t\n"},
        {"nul", std::string("a\0b\nc\0\n\0\n", 9)},
        {"high", "\xa0\xff\x80 caf\xe9 \x7f\x9f|\xfe\n~ !\n"},
        {"no final line feed", "first\nlast line"},
        {"empty", ""},
        {"line feeds", "\n\n\n"},
        {"long", std::string(100, 'x') + "\n" + std::string(9, 'y') + " \n"},
        {"blocks", wide},
    };
    mxtest::TempDir dir;
    char line[pwrp::listlines::klinesize];
    for (const auto& c : cases) {
        const std::string path = qgridtest::writelist(dir, "c.fld", c.text);
        for (int size : {pwrp::listlines::klinesize, 300, 8, 3, 2}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(size));
            const std::vector<std::string> want = streamlines(path, size);
            std::vector<std::string> got;
            pwrp::listlines in(path.c_str());
            while (in.next(line, size)) got.emplace_back(line);
            EXPECT_EQ(got, want);
        }
    }
}

TEST(GroupedPicker, ReloadingTheUserExpressionsReplacesThem) {
    tgfix f;
    f.showall();
    f.clickitem(f.item("MyMargin"), true);
    f.clickitem(f.item("Cash Flow"), true);
    ASSERT_EQ(f.rows(), "MyMargin:3,Cash Flow:3");
    qgridtest::writelist(f.dir, "mine.uma", "-Name{NewOne} -Value{1}\n-Name{NewTwo} -Value{2}\n");
    EXPECT_EQ(f.q.reloaduma(), 0);
    EXPECT_EQ(f.rows(), "Cash Flow:3");
    EXPECT_EQ(f.ticks(), "Cash Flow");
    ASSERT_NE(f.q.groupnode, nullptr);
    EXPECT_EQ(f.q.tree.GetParentItem(f.item("NewTwo")), f.q.groupnode);
    EXPECT_EQ(f.q.tree.GetParentItem(f.item("Cash Flow")), nullptr) << "the list items stay";
    f.q.tree.expandtolevel(-1);
    f.clickitem(f.item("NewTwo"), true);
    EXPECT_EQ(f.rows(), "Cash Flow:3,NewTwo:3");
    // The group node comes from the first record with a name, so no
    // expression lands under a list item.
    qgridtest::writelist(f.dir, "mine.uma", "-Desc{nameless}\n-Name{Later} -Value{3}\n");
    EXPECT_EQ(f.q.reloaduma(), 0);
    ASSERT_NE(f.q.groupnode, nullptr);
    EXPECT_EQ(f.q.tree.GetParentItem(f.item("Later")), f.q.groupnode);
    // An unreadable expression file: -1, the list stays.
    f.q.setumafile(f.dir.file("gone.uma").c_str());
    EXPECT_EQ(f.q.reloaduma(), -1);
    EXPECT_EQ(f.q.groupnode, nullptr);
    EXPECT_NE(f.item("Cash Flow"), nullptr);
}

TEST(GroupedPicker, ItemDataNeverCollideAndWideCodesAreRefused) {
    mxtest::TempDir logdir;
    const std::string log = logdir.file("d.log");
    dlogctl("+w%s", log.c_str());
    // An own group value of 10000 would name the next line's data.
    tgfix f(pwrptest::fqhead("5") + "00001|One|||Rs|x|\n10000|Too big|||Rs|x|\n00002|Two|||Rs|x|\n");
    dlogctl("-");
    std::ifstream in(log);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_NE(all.str().find("left out"), std::string::npos) << all.str();
    char t[100];
    std::string texts;
    for (HTREEITEM x = f.q.tree.GetRootItem(); x; x = f.q.tree.nextitem(x)) {
        f.q.tree.getitemtext(t, x);
        texts += std::string(t) + ",";
    }
    EXPECT_EQ(texts, "One,Two,") << "the expressions' group code (99999) is refused the same way";
    // A first group of zeros still gets data of its own line.
    EXPECT_EQ(f.q.setgroups("2,2"), 0);
    EXPECT_EQ(f.q.setgroups("100|100"), -1) << "a code of 200 digits or more cannot be padded";
    EXPECT_EQ(f.q.ngroups, 0);
    EXPECT_EQ(f.q.setgroups("100|99"), 0);
    EXPECT_EQ(f.q.setgroups(""), -1);
    EXPECT_EQ(f.q.setgroups("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"), -1) << "21 groups";
    EXPECT_EQ(f.q.setgroups("1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"), 0);
    EXPECT_EQ(f.q.setgroups("2,x"), -1);
}

TEST(GroupedPicker, FirstGroupOfZerosGetsDataOfItsOwnLine) {
    tgfix f(pwrptest::fqhead("2|2") + "0100|One|||Rs|x|\n0007|Odd|||Rs|x|\n0200|Two|||Rs|x|\n");
    ctreectrl::data_t a = 0, b = 0;
    f.q.tree.getitemdata(&a, f.item("Odd"));
    f.q.tree.getitemdata(&b, f.item("One"));
    EXPECT_EQ(f.q.storeindex(f.item("Odd")), 1);
    EXPECT_NE(a, b);
    f.clickitem(f.item("Odd"), true);
    EXPECT_EQ(f.rows(), "Odd:3");
}

}  // namespace
