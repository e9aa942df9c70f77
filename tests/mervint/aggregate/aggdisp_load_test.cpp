// The display sheet's loading: load commands, cell texts by kind and
// setting, layout (hidden, frozen, numbering, count caption), widths,
// colours, the sheet names the window owns and its close.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "aggdispfix.h"
#include "core/cglob.h"
#include "values/kv.h"

namespace aggdisp {
namespace {

using DispLoad = DispTest;

// Its address serves as a pointer to code that is not null; the tests do not call it.
void somecode() {}

// Two head rows, one head column and nothing hidden: grid row 3 is the first data row, and grid
// row 2 is still head.
constexpr char kplain[] = "RT(aggeyi) RK(Aggregates Sheet) FR2 FC1 HR0 HC0";

TEST_F(DispLoad, CellTextsByKindAndSetting) {
    struct row {
        const char* value;
        const char* show;
        const char* data;  // in a data cell
        const char* head;  // in a head cell
        bool right;
    };
    // ShowAbbrevType decides whether missing, null and error values show as a short text or as
    // nothing. A head cell leaves "na" empty even with the setting on, and "(na)" given as text
    // too, though it does show (NL) and (ER). The real -2147483648 stands for no value and reads
    // N.A., yet is set to the right like a number.
    const row rows[] = {
        {"na", "0", "", "", false},
        {"na", "1", "(NA)", "", false},
        {"nu", "0", "", "", false},
        {"nu", "1", "(NL)", "(NL)", false},
        {"er", "0", "", "", false},
        {"er", "1", "(ER)", "(ER)", false},
        {"n:-42", "0", "-42", "-42", true},
        {"r:1234.5", "0", "1234.50", "1234.50", true},
        {"r:-2147483648", "1", "N.A.", "N.A.", true},
        {"d:20200131", "0", "20200131", "20200131", false},
        {"abc", "1", "abc", "abc", false},
        {"(na)", "0", "(na)", "", false},
    };
    for (const row& r : rows) {
        // The setting is changed before the sheet is loaded, so that the load fills the cells
        // under it.
        setting("ShowAbbrevType", r.show);
        // Sheet row 1 is head (FR 2), row 2 data.
        write("k", {{"", "x", r.value}, {"", "y", r.value}, {"", "z", r.value}}, kplain);
        ASSERT_EQ(dlg->loadcmd("rcs,k"), 0) << r.value;
        // One value stands in both head and data rows, so a single load tests the two texts side
        // by side.
        EXPECT_EQ(cell(3, 3), r.data) << r.value << " show " << r.show;
        EXPECT_EQ(cell(2, 3), r.head) << r.value << " show " << r.show;
        CGXStyle s;
        dlg->grid.ComposeStyleRowCol(3, 3, &s);
        // Integers and reals are set to the right; dates are not, although they show as digits.
        EXPECT_EQ(s.GetHorizontalAlignment() == static_cast<DWORD>(DT_RIGHT), r.right) << r.value;
    }
}

TEST_F(DispLoad, PointerKindsAndOthersByFormatter) {
    setting("ShowAbbrevType", "1");
    char buf[caggckdispdlg::kcell];
    ckv::kv_t v;
    v.kind = KV_KPD;
    v.payload.pd = nullptr;
    dlg->grid.celltext(buf, v);
    // A pointer is shown by its kind and whether it is null, not by its address: a null one reads
    // NULL, and the code pointer below reads @.
    EXPECT_STREQ(buf, "pd= NULL");
    v.kind = KV_KPC;
    v.payload.pc = &somecode;
    dlg->grid.celltext(buf, v);
    EXPECT_STREQ(buf, "pc= @");
    v.kind = KV_KNN;
    dlg->grid.celltext(buf, v);
    EXPECT_STREQ(buf, "INVALID TYPE");
    // No load comes between the two calls, so celltext has to look up the setting each time and
    // not keep an earlier value.
    setting("ShowAbbrevType", "0");
    dlg->grid.celltext(buf, v);
    EXPECT_STREQ(buf, "");
    v.kind = KV_KNA;
    v.payload.pc = nullptr;
}

// Integers and reals read as printf writes them with "%ld" and "%.2f":
// halves of a cent both ways, signs of zero, the ends of the range, values
// that are no number.
TEST_F(DispLoad, NumberTextsAsPrintf) {
    // Both buffers have the length of a cell text, so a number too long for a cell must be cut
    // where snprintf cuts it. DBL_MAX alone takes 312 characters with "%.2f".
    char buf[caggckdispdlg::kcell], want[caggckdispdlg::kcell];
    ckv::kv_t v;
    v.kind = KV_KSN;
    // The smallest integer has no positive counterpart in 32 bits, so a conversion that first
    // turns the sign round would overflow on it.
    for (std::int32_t n : {0, 1, -1, 7, 10, -10, 99999, 123456789, std::numeric_limits<std::int32_t>::max(),
                           std::numeric_limits<std::int32_t>::min()}) {
        v.payload.sn = n;
        dlg->grid.celltext(buf, v);
        // "%ld" needs a long, whose size may differ from that of the 32-bit value, hence the cast.
        std::snprintf(want, sizeof want, "%ld", static_cast<long>(n));
        EXPECT_STREQ(buf, want) << n;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    v.kind = KV_KSR;
    // Few of these are true halves. 1.005 is stored slightly below its written value and gives
    // 1.00, not 1.01, while 0.125 and 0.375 are exact. -0.004 keeps its sign as -0.00. Large
    // values go past what a 64-bit integer of cents can hold. -2147483647.0 lies next to the real
    // that reads N.A. and must still print as a number.
    for (double d :
         {0.0,     -0.0,          0.004,        -0.004, 0.005,      0.015,  0.025,     0.125,    0.375,
          1.005,   2.675,         -2.675,       9.995,  999999.995, 1234.5, -1234.565, 20001.25, 2.5e-7,
          5e-324,  -2147483647.0, 2147483648.0, 1e16,   9.99e16,    1e17,   -1e17,     1e22,     1e300,
          DBL_MAX, -DBL_MAX,      nan,          -nan,   inf,        -inf}) {
        v.payload.sr = d;
        dlg->grid.celltext(buf, v);
        std::snprintf(want, sizeof want, "%.2f", d);
        EXPECT_STREQ(buf, want) << d;
    }
}

TEST_F(DispLoad, LayoutNumberingCaptionAndColours) {
    write("s1", aggsheet(), kaggspec);
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    caggckdispdlg::crcsrcod& g = dlg->grid;
    // Three head rows and two data rows make 5, two head columns and two data columns make 4.
    // Hidden rows and columns are part of these counts and of the frozen ones.
    EXPECT_EQ(g.GetRowCount(), 5u);
    EXPECT_EQ(g.GetColCount(), 4u);
    EXPECT_EQ(g.FR, 3);
    EXPECT_EQ(g.FC, 2);
    EXPECT_TRUE(g.IsRowHidden(1));
    EXPECT_FALSE(g.IsRowHidden(2));
    EXPECT_TRUE(g.IsColHidden(1));
    EXPECT_FALSE(g.IsColHidden(2));
    EXPECT_EQ(g.GetFrozenRows(), 3u);
    EXPECT_EQ(g.GetFrozenCols(), 2u);
    EXPECT_TRUE(g.IsReadOnly());
    EXPECT_EQ(column(2), (std::vector<std::string>{"Cement", "Steel"}));
    EXPECT_EQ(column(3), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(column(4), (std::vector<std::string>{"1.50", "2.50"}));
    // Numbering of data rows and columns; the caption over column HC+1.
    EXPECT_EQ(cell(4, 0), "1");
    EXPECT_EQ(cell(5, 0), "2");
    EXPECT_EQ(cell(0, 3), "1");
    EXPECT_EQ(cell(0, 4), "2");
    // HC is 1, so the caption goes over column 2, the first one shown. The 2 counts the data rows.
    EXPECT_EQ(cell(0, 2), "No. of Companies = 2");
    EXPECT_EQ(cell(0, 1), "");
    // The grid cell (1, 1) holds the layout text itself.
    EXPECT_NE(cell(1, 1).find("RT(aggeyi)"), std::string::npos);
    // Data rows alternate between the two text colours; heads are black.
    CGXStyle first, second, head;
    g.ComposeStyleRowCol(4, 3, &first);
    g.ComposeStyleRowCol(5, 3, &second);
    g.ComposeStyleRowCol(3, 3, &head);
    EXPECT_EQ(first.GetTextColor(), RGB(255, 0, 0));
    EXPECT_EQ(second.GetTextColor(), RGB(0, 0, 255));
    EXPECT_EQ(head.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(first.GetInterior().GetColor(), RGB(255, 255, 255));
    // Widths: the first shown column at 250 for short texts, the others at
    // least the minimum of 100.
    EXPECT_EQ(g.GetColWidth(2), 250);
    EXPECT_EQ(g.GetColWidth(3), 100);
    // The grid may have no properties object, so margins and print colour are looked at when there
    // is one.
    if (CGXProperties* p = g.GetProperties()) {
        int t = 0, l = 0, b = 0, r = 0;
        p->GetMargins(t, l, b, r);
        EXPECT_EQ(t + l + b + r, 4 * 36);
        EXPECT_FALSE(p->GetBlackWhite());
    }
    render(dlg->m_hWnd, "aggdisp_sheet.png");
}

// With undo on, the data rows are numbered after the load (a step each);
// without, as the rows are filled: both give the same grid.
TEST_F(DispLoad, RowNumbersWithAndWithoutUndo) {
    caggckdispdlg::crcsrcod& g = dlg->grid;
    // Every cell's composed text, kind and alignment, headers included, and
    // the hidden rows.
    const auto shown = [&g] {
        std::vector<std::string> out;
        // Row 0 and column 0 are the headers, where the numbers stand, so the loops must begin at
        // 0.
        for (ROWCOL r = 0; r <= g.GetRowCount(); ++r) {
            out.push_back(g.IsRowHidden(r) ? "hidden" : "shown");
            for (ROWCOL c = 0; c <= g.GetColCount(); ++c) {
                CGXStyle s;
                g.ComposeStyleRowCol(r, c, &s);
                out.push_back(std::string(s.GetValue().GetString()) + "|" + std::to_string(s.GetValueType()) +
                              "|" + std::to_string(s.GetHorizontalAlignment()));
            }
        }
        return out;
    };
    const table cells = {{"", "x", "n:1", "r:2.5"},
                         {"", "Cement", "n:3", "r:1.5"},
                         {"", "Steel", "na", "abc"},
                         {"", "Oil", "r:-0.125", "n:-7"}};
    // The layouts differ in how many rows are numbered: with FR0 all four rows are data, with FR3
    // a single one is. The first number has to stand in row FR + 1 in each case.
    for (const char* spec :
         {kaggspec, "RT(aggeyi) FR0 FC0 HR0 HC0", "RT(aggiye) FR1 FC1 HR1 HC0", "RT(eyi) FR3 FC1 HR2 HC1"}) {
        // Undo is set before the load because the load chooses its way of numbering by it.
        g.GetParam()->EnableUndo(FALSE);
        write("s1", cells, spec);
        ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0) << spec;
        const std::vector<std::string> fast = shown();
        EXPECT_EQ(cell(static_cast<ROWCOL>(g.FR) + 1, 0), "1") << spec;
        g.GetParam()->EnableUndo(TRUE);
        write("s1", cells, spec);
        ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0) << spec;
        // The list from the load without undo is the standard; the one with undo must match it
        // cell by cell.
        EXPECT_EQ(shown(), fast) << spec;
        g.GetParam()->EnableUndo(FALSE);
    }
}

TEST_F(DispLoad, CountLabelByLayoutWord) {
    struct row {
        const char* rt;
        const char* caption;
    };
    // The layout word is compared without regard to case, and it works with or without "agg" in
    // front. An unknown word gives no label but keeps the count, hence " = 2".
    for (const row& r : {row{"AGGEYI", "No. of Companies = 2"}, row{"eyi", "No. of Companies = 2"},
                         row{"AggIye", "No. of Indicators = 2"}, row{"other", " = 2"}}) {
        const std::string spec = std::string("RT(") + r.rt + ") FR3 FC2 HR1 HC1";
        write("s1", aggsheet(), spec.c_str());
        ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
        EXPECT_EQ(cell(0, 2), r.caption) << r.rt;
    }
    // With HC 0 the caption lies in (0, 1), which the display's "value 0 1
    // {}" empties.
    write("s1", aggsheet(), "RT(aggeyi) FR3 FC2 HR0 HC0");
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    EXPECT_EQ(cell(0, 1), "");
    // HC 0 hides no column, so column 1 with the layout text stays in view.
    EXPECT_FALSE(dlg->grid.IsColHidden(1));
}

// Both rows belong to the head with FR 2, which leaves no data. The load still succeeds, but shows
// a blank grid of one cell without number or caption in place of the head rows.
TEST_F(DispLoad, NoDataRowsGivesOneEmptyCell) {
    write("s1", {{"", "a"}, {"", "b"}}, "RT(aggeyi) FR2 FC1 HR0 HC0");
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    EXPECT_EQ(dlg->grid.GetRowCount(), 1u);
    EXPECT_EQ(dlg->grid.GetColCount(), 1u);
    EXPECT_EQ(cell(0, 1), "");
    EXPECT_EQ(cell(1, 0), "");
}

TEST_F(DispLoad, WidthRule) {
    struct row {
        int largest, first, minimum, width;
    };
    // The width is the largest text plus a tenth, in whole numbers: 300 gives 330 and 455 gives
    // 500. Beyond 500 the text no longer counts and the lowest width applies: 456 would give 501
    // and falls back to 100. The lowest width is the given minimum, or 250 for the first shown
    // column, so 50 becomes 100 or 250.
    for (const row& r :
         {row{600, 0, 100, 100}, row{600, 1, 100, 250}, row{300, 0, 100, 330}, row{300, 1, 100, 330},
          row{50, 0, 100, 100}, row{50, 1, 100, 250}, row{100, 0, -1, 110}, row{455, 0, 100, 500},
          row{456, 0, 100, 100}, row{0, 0, 120, 120}}) {
        EXPECT_EQ(caggckdispdlg::crcsrcod::fitwidth(r.largest, r.first, r.minimum), r.width)
            << r.largest << " " << r.first << " " << r.minimum;
    }
}

TEST_F(DispLoad, LoadCommandForms) {
    struct row {
        const char* command;
        int result;
        const char* shown;  // the sheet name afterwards
    };
    // The command word may be in either case, and blanks and tabs around the name are dropped.
    // Another word or an empty command is no error and returns 0 without loading. The word without
    // a usable name returns -1: nothing after it, a second comma, a path or a name that is too
    // long.
    const row rows[] = {
        {"RCS,s1", 0, "s1"},      {"rcs, s1", 0, "s1"},
        {"rcs,\ts1 \t", 0, "s1"}, {"rcs,s1,x", -1, ""},
        {"xyz,s1", 0, ""},        {"", 0, ""},
        {"rcs", -1, ""},          {"rcs,", -1, ""},
        {"rcs,../x", -1, ""},     {"rcs,12345678901234567890", -1, ""},
    };
    for (const row& r : rows) {
        // The name is emptied by hand so that one left by the row before cannot pass for the
        // result of this row.
        dlg->rcsname[0] = '\0';
        write("s1", aggsheet(), kaggspec);
        EXPECT_EQ(dlg->loadcmd(r.command), r.result) << r.command;
        EXPECT_STREQ(dlg->rcsname, r.shown) << r.command;
        if (r.shown[0]) {
            EXPECT_EQ(column(2), (std::vector<std::string>{"Cement", "Steel"})) << r.command;
        }
    }
    // A null command counts as an empty one: nothing to do and no error.
    EXPECT_EQ(dlg->loadcmd(nullptr), 0);
    // Neither file: -1 and an empty grid.
    EXPECT_EQ(dlg->loadcmd("rcs,none"), -1);
    // After a failed load the grid does not go on showing the sheet from before.
    EXPECT_EQ(dlg->grid.GetRowCount(), 0u);
}

// The files go when the window turns to another sheet or closes. The test follows a pair through a
// reload, refused names, a change of sheet and the close.
TEST_F(DispLoad, TheWindowOwnsThePairItShows) {
    write("s1", aggsheet(), kaggspec);
    write("s3", aggsheet(), kaggspec);
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    // The same sheet again reloads it and keeps its pair.
    ASSERT_EQ(dlg->loadcmd("rcs, s1"), 0);
    EXPECT_TRUE(exists("s1"));
    EXPECT_EQ(column(2), (std::vector<std::string>{"Cement", "Steel"}));
    // A refused name deletes nothing.
    write("s1234567890123456789", aggsheet(), kaggspec);
    // The refused name is that of the pair just written with a 0 added. Were it cut by one
    // character in place of being refused, it would hit that pair, so the pair's survival is
    // checked below.
    EXPECT_EQ(dlg->loadcmd("rcs,s12345678901234567890"), -1);
    EXPECT_EQ(dlg->setrcsname(""), -1);
    EXPECT_EQ(dlg->setrcsname("../s3"), -1);
    // The refused calls came while s1 was shown, so the name must be checked before the old pair
    // is deleted.
    EXPECT_TRUE(exists("s1"));
    EXPECT_TRUE(exists("s1234567890123456789"));
    // A second sheet deletes the first pair.
    ASSERT_EQ(dlg->loadcmd("rcs,s3"), 0);
    EXPECT_FALSE(exists("s1"));
    EXPECT_TRUE(exists("s3"));
    // Close deletes the shown and the constituents pairs and hides.
    write("s2", conssheet(), kconsspec);
    dlg->setconstrcs("s2");
    // The handler is called directly. It hides the window without destroying it, so the dialog can
    // still be asked for its names and its state below.
    dlg->OnClose();
    EXPECT_FALSE(exists("s3"));
    EXPECT_FALSE(exists("s2"));
    EXPECT_STREQ(dlg->rcsname, "");
    EXPECT_STREQ(dlg->constrcs, "");
    EXPECT_FALSE(dlg->IsWindowVisible());
}

TEST_F(DispLoad, ConstituentsOfferTheDrillDown) {
    write("s1", aggsheet(), kaggspec);
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    ASSERT_EQ(dlg->settitle("Financial Statement Availability"), 0);
    char caption[200];
    dlg->GetWindowText(caption, sizeof caption);
    // The caption joins the title to the name of the sheet shown.
    EXPECT_STREQ(caption, "Financial Statement Availability (Output: s1)");
    for (int id : {caggckdispdlg::ksetlabel, caggckdispdlg::ksetname, caggckdispdlg::ksaveset})
        EXPECT_TRUE(dlg->GetDlgItem(id)->IsWindowVisible()) << id;
    // Without a constituents sheet there is nothing to drill into, so these two controls stay
    // hidden while the three for saving a user set are offered.
    EXPECT_FALSE(dlg->GetDlgItem(caggckdispdlg::kmultirows)->IsWindowVisible());
    EXPECT_FALSE(dlg->GetDlgItem(caggckdispdlg::kmulticols)->IsWindowVisible());
    CGXStyle s;
    dlg->grid.ComposeStyleRowCol(4, 3, &s);
    EXPECT_FALSE(s.GetIncludeUserAttribute(GX_IDS_UA_TOOLTIPTEXT));

    // Naming the constituents sheet turns the offer round. The main sheet is loaded again after
    // it, and the checks below look at the result of that load.
    dlg->setconstrcs("s2");
    write("s1", aggsheet(), kaggspec);
    ASSERT_EQ(dlg->loadcmd("rcs,s1"), 0);
    for (int id : {caggckdispdlg::ksetlabel, caggckdispdlg::ksetname, caggckdispdlg::ksaveset})
        EXPECT_FALSE(dlg->GetDlgItem(id)->IsWindowVisible()) << id;
    for (ROWCOL r : {4u, 5u}) {
        dlg->grid.ComposeStyleRowCol(r, 3, &s);
        EXPECT_EQ(std::string(s.GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetString()),
                  "Double Click to view companies");
    }
    // The style object still carries the tip from row 5, so the call has to replace what it held.
    // Row 3 is head and offers no drill-down.
    dlg->grid.ComposeStyleRowCol(3, 3, &s);
    EXPECT_FALSE(s.GetIncludeUserAttribute(GX_IDS_UA_TOOLTIPTEXT));
    EXPECT_TRUE(dlg->grid.IsLockReadOnly());
}

}  // namespace
}  // namespace aggdisp
