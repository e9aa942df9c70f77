// The date help window over two small masters: components of a dialog
// key, the inputs of the selected one, a key with one record, an unknown
// key, two instances, the read-only grid, and the keys it swallows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tempdir.h"
#include "frame/cyearhelp.h"
#include "kittest.h"
#include "support/testkit.h"

namespace {

// Writes two small tables to a temporary folder and runs real cyearhelp windows on them. The
// dialog table maps a dialog key to help keys in sequence; in the help table record 0 of a key
// holds the component's title, shown in the list, and records from 1 up hold its inputs, shown in
// the grid. listrows and gridrows flatten the two controls to "a~b" strings, so a test sets a key,
// fills the window and compares whole vectors. The last test needs no tables and compares two grid
// classes.
constexpr const char* kdlgmaster =
    "!!schemasize nrec 1 ndx 1 ncol 3 nseg 2 nssp 300 ntyp 4\n"
    "!!schema |guidlg|gui_dlg string l20|gui_seq si|gui_key string l20|*guidlgk2 gui_dlg gui_seq\n"
    "!!datasize 4\n"
    "!!specline |gui_dlg|gui_seq|gui_key\n"
    "!!dataline |finname|1|dates\n"
    "!!dataline |finname|2|single\n"
    "!!dataline |finname|3|nohelp\n"
    "!!dataline |divdlg|1|single\n";

// Of the help keys named in the dialog table, nohelp has no record here and so gets no list row,
// while single has only record 0, so its list row comes with an empty grid.
constexpr const char* khelpmaster =
    "!!schemasize nrec 1 ndx 1 ncol 4 nseg 3 nssp 400 ntyp 4\n"
    "!!schema |guihlp|guihlp_key string l20|guihlp_seq si|guihlp_input string l40|guihlp_desc string l80|"
    "*guihlpk2 guihlp_key guihlp_seq guihlp_input\n"
    "!!datasize 4\n"
    "!!specline |guihlp_key|guihlp_seq|guihlp_input|guihlp_desc\n"
    "!!dataline |dates|0|Query Dates|-\n"
    "!!dataline |dates|1|2020|The year 2020\n"
    "!!dataline |dates|2|Jan 2020|The month of January 2020\n"
    "!!dataline |single|0|Single Component|-\n";

// Members are initialised in the order declared, so dir must stay first: both paths come from its
// write calls.
struct masters {
    mxtest::TempDir dir;
    std::string dlg = dir.write("guidlg.dt", kdlgmaster);
    std::string help = dir.write("guihlp.dt", khelpmaster);
};

std::vector<std::string> listrows(cyearhelp& h) {
    std::vector<std::string> out;
    char a[200], b[200];
    for (int i = 0; i < h.list().GetItemCount(); ++i)
        out.push_back(std::string(h.list().getitemtext(a, i, 0)) + "~" + h.list().getitemtext(b, i, 1));
    return out;
}

// Counts from row 1 because row 0 holds the column headings; an empty grid gives an empty vector.
std::vector<std::string> gridrows(cyearhelp& h) {
    std::vector<std::string> out;
    for (ROWCOL r = 1; r <= h.grid().GetRowCount(); ++r)
        out.push_back(std::string(h.grid().GetValueRowCol(r, 1).GetString()) + "~" +
                      h.grid().GetValueRowCol(r, 2).GetString());
    return out;
}

TEST(DateHelp, ComponentsAndInputs) {
    kittest::sets s;
    masters m;
    cyearhelp help(m.dlg.c_str(), m.help.c_str());
    ASSERT_TRUE(help.Create(cyearhelp::IDD));
    EXPECT_EQ(kittest::text_of(help.m_hWnd), "Help on Date/s");
    ASSERT_TRUE(help.dlgmaster().isloaded());
    ASSERT_TRUE(help.helpmaster().isloaded());
    EXPECT_EQ(help.grid().GetValueRowCol(0, 1), CString("Input"));
    EXPECT_EQ(help.grid().GetValueRowCol(0, 2), CString("Description"));
    EXPECT_EQ(help.grid().GetColWidth(0), 20);
    EXPECT_EQ(help.grid().GetColWidth(1), 150);
    EXPECT_EQ(help.grid().GetColWidth(2), 300);
    EXPECT_TRUE(help.list().GetExtendedStyle() & LVS_EX_GRIDLINES);
    EXPECT_TRUE(help.list().GetExtendedStyle() & LVS_EX_FULLROWSELECT);

    // One window takes these keys in turn, so leftovers would show: divdlg must clear the two grid
    // rows of finname, and nosuch the list row of divdlg. An unknown key is an empty result with
    // 0, while an empty key gives -1.
    struct row {
        const char* key;
        int result;
        std::vector<std::string> list;
        std::vector<std::string> grid;  // for the first component
    } rows[] = {
        {"finname",
         0,
         {"Query Dates~dates", "Single Component~single"},
         {"2020~The year 2020", "Jan 2020~The month of January 2020"}},
        {"divdlg", 0, {"Single Component~single"}, {}},  // a help key with one record
        {"nosuch", 0, {}, {}},
        {"", -1, {}, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.key);
        help.setdlg(r.key);
        EXPECT_EQ(help.refresh(), r.result);
        EXPECT_EQ(listrows(help), r.list);
        EXPECT_EQ(gridrows(help), r.grid);
    }
    // A row change shows that component's inputs.
    help.setkey("finname");
    help.fill();
    // The fill showed component 0. Row 1 is single, which has no inputs, so the grid empties;
    // going back to row 0 brings its two rows again. The list control sends its change notice
    // inside SetItemState, so no messages need pumping.
    help.list().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(gridrows(help).empty());
    help.list().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(gridrows(help).size(), 2u);
    EXPECT_TRUE(help.grid().IsReadOnlyRowCol(1, 1));
    EXPECT_TRUE(help.grid().IsReadOnlyRowCol(0, 2));
    // The grid still has two rows here, so the empty key is seen to clear it as well as to return
    // -1.
    EXPECT_EQ(help.showkey(""), -1);
    EXPECT_TRUE(gridrows(help).empty());
    EXPECT_EQ(help.showkey(nullptr), -1);
    help.DestroyWindow();
}

TEST(DateHelp, KeysAndInstances) {
    kittest::sets s;
    masters m;
    cyearhelp one(m.dlg.c_str(), m.help.c_str()), two(m.dlg.c_str(), m.help.c_str());
    ASSERT_TRUE(one.Create(cyearhelp::IDD));
    ASSERT_TRUE(two.Create(cyearhelp::IDD));
    // Both windows exist before either gets its key, so a key shared between them would give equal
    // counts below instead of 2 and 1.
    one.setkey("finname");
    two.setkey("divdlg");
    EXPECT_EQ(one.fill(), 0);
    EXPECT_EQ(two.fill(), 0);
    EXPECT_EQ(one.list().GetItemCount(), 2);
    EXPECT_EQ(two.list().GetItemCount(), 1);
    one.ShowWindow(SW_SHOW);
    // In a plain dialog Enter stands for IDOK and would close the window; here it must stay up.
    mxtest::press_key(one.m_hWnd, VK_RETURN);
    EXPECT_TRUE(one.IsWindowVisible());
    // Sent with a zero lParam, so there is no HELPINFO to read; TRUE means the message was
    // handled.
    EXPECT_EQ(::SendMessageA(one.m_hWnd, WM_HELP, 0, 0), TRUE);
    EXPECT_TRUE(one.IsWindowVisible());
    mxtest::press_key(one.m_hWnd, VK_ESCAPE);
    EXPECT_FALSE(one.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(one.m_hWnd)) << "hidden, not destroyed";
    // Shown again so that the close box has a visible window to hide.
    one.ShowWindow(SW_SHOW);
    mxtest::close_box(one.m_hWnd);
    EXPECT_FALSE(one.IsWindowVisible());
    // A master that is missing: no rows.
    cyearhelp none((m.dir.path() + "/missing.dt").c_str(), m.help.c_str());
    // The window can be created without its dialog table. The failure comes from fill, whose -1
    // differs from the 0 of a key that merely has no rows.
    ASSERT_TRUE(none.Create(cyearhelp::IDD));
    none.setkey("finname");
    EXPECT_EQ(none.fill(), -1);
    EXPECT_EQ(none.list().GetItemCount(), 0);
}

// The read-only grid against the kit's own grid on the same cells: a
// double click or a typed key edits the kit's grid, never the cgrid.
TEST(DateHelp, GridRefusesEditing) {
    kittest::sets s;
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
    cgrid ours;
    CGXGridWnd kit;
    // The toolkit grid's row is the control: its edits show that the simulated input does reach a
    // cell, so the cgrid's refusal means something.
    struct row {
        CGXGridWnd* grid;
        bool edits;
    } rows[] = {{&kit, true}, {&ours, false}};
    int id = 10;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.edits ? "kit" : "cgrid");
        CGXGridWnd& g = *r.grid;
        ASSERT_TRUE(g.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 300, 200), &host, id++));
        g.Initialize();
        g.SetRowCount(2);
        g.SetColCount(2);
        g.SetValueRange(CGXRange(1, 1), "2020");
        g.ShowWindow(SW_SHOW);
        // A point in cell (1, 1): 20 pixels past the row headings, and half of row 1 below the
        // column headings.
        const int x = g.GetColWidth(0) + 20, y = g.GetRowHeight(0) + g.GetRowHeight(1) / 2;
        mxtest::double_click_at(g.m_hWnd, x, y);
        EXPECT_EQ(g.IsEditing() != FALSE, r.edits) << "double click";
        // Ends the edit begun by the double click, or the typing check below would find the grid
        // still editing and prove nothing.
        if (g.IsEditing()) mxtest::press_key(g.m_hWnd, VK_ESCAPE);
        mxtest::click_at(g.m_hWnd, x, y);
        mxtest::type_text(g.m_hWnd, "z");
        EXPECT_EQ(g.IsEditing() != FALSE, r.edits) << "typing";
        // Escape drops the typed z, so the toolkit grid also still reads 2020.
        if (g.IsEditing()) mxtest::press_key(g.m_hWnd, VK_ESCAPE);
        EXPECT_EQ(g.GetValueRowCol(1, 1), CString("2020"));
        // Both grids cover the same rectangle of host, so this one is hidden before the next is
        // clicked.
        g.ShowWindow(SW_HIDE);
    }
    // The program still writes a cgrid.
    ours.SetValueRange(CGXRange(1, 1), "set");
    EXPECT_EQ(ours.GetValueRowCol(1, 1), CString("set"));
    host.DestroyWindow();
}

}  // namespace
