// The editor in run mode (one change on every page, OK as one change,
// Cancel changing nothing) through the editor control a template hosts,
// and a template with the chart, editor, navigator and panel class ids
// carrying saved properties; rcgen's data= asset for such controls.
#include <gtest/gtest.h>

#include <QWidget>

#include <cstdio>
#include <string>

#include "chart/view/tceditor.h"
#include "chart/view/tcevents.h"
#include "chart/view/tchtchart.h"
#include "chart/view/tcnavigator.h"
#include "common/tempdir.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/dialog.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace {

// Drives the chart editor as a user would and then checks what reaches the chart. The fixture puts
// a chart in a host window and gives the editor the chart's link; Show() runs a modal dialog, and
// a responder registered beforehand fills in its pages and presses OK or Cancel. A draw counter
// fed by a chart event shows how many redraws an edit costs. The later tests create a dialog whose
// controls load their properties from registered resource assets, and run the resource generator
// as a child process to see such an asset written out.
constexpr UINT kChartId = 1701;

// The counter is shared by all host windows and outlives each test, so SetUp clears it and the run
// mode test compares it with an earlier reading.
int& after_draws() {
    static int n = 0;
    return n;
}

// Parent window that receives the chart's events. The sink map ties event 1 of the control
// kChartId to drawn(), so a chart created under another id would leave the counter at zero.
struct host : CWnd {
    void drawn() { ++after_draws(); }
    DECLARE_EVENTSINK_MAP()
};
BEGIN_EVENTSINK_MAP(host, CWnd)
    ON_EVENT(host, kChartId, 1, drawn, VTS_NONE)
END_EVENTSINK_MAP()

struct ChartEditor : ::testing::Test {
    // Declared before the chart so that it is destroyed after it: members go in reverse order, and
    // the chart's window is a child of this one.
    host top;
    CTCHTChart chart;
    CTCHTeeEditor editor;
    void SetUp() override {
        after_draws() = 0;
        ASSERT_TRUE(top.CreateEx(0, nullptr, "editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        ASSERT_TRUE(chart.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, kChartId));
        tchart::Chart& c = chart.chart();
        tchart::Series& s = c.series(c.addSeries(1));
        // 25 points make three pages once the editor sets ten points a page.
        for (int i = 0; i < 25; ++i) s.addXY(i, 1 + i % 5);
        c.header().text().add("Prices");
        // One empty line, not an empty list. The run mode test checks that merely viewing this
        // block in the editor keeps that line.
        c.subFooter().text().add("");
        // Kinds 0 and 8 differ so that after deleting the first tool the survivor can be told by
        // its kind.
        c.tools().add(0);
        c.tools().add(8);
        // The editor reaches the chart through this link value alone, so it must be set before
        // Show().
        editor.SetChartLink(chart.GetChartLink());
        editor.SetTitle("Properties");
    }
    void TearDown() override {
        chart.DestroyWindow();
        top.DestroyWindow();
    }
    // Repaints and then pumps messages, so that a draw still outstanding is counted before the
    // counter is read.
    void settle() {
        chart.chart().internalRepaint();
        mxtest::pump();
    }
};

// Picks item i of a drop list as the user would: the selection, then the
// notification to the dialog.
void pick(CWnd* dlg, int id, int i) {
    // Selecting an item from code sends no CBN_SELCHANGE, so the notification is sent by hand;
    // without it the dialog would not learn of the new choice.
    auto* box = static_cast<CComboBox*>(dlg->GetDlgItem(id));
    box->SetCurSel(i);
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box->m_hWnd));
}

TEST_F(ChartEditor, RunModeChangesEveryPageAsOneChange) {
    editor.Options().SetSwitch(3, TRUE);
    editor.Object7().SetSwitch(6, FALSE);
    EXPECT_TRUE(editor.Options().GetSwitch(3));
    EXPECT_FALSE(editor.Options().GetSwitch(4));
    settle();
    // Read after settle(), so the first draw of the new chart is not charged to the editor.
    const int before = after_draws();
    {
        // Show() blocks until the dialog closes, so the responder has to be in place first. Its
        // callback runs while the dialog is up and must end with a button click.
        mxtest::responder r({{mx::modal_kind::dialog, "Properties", "", mxtest::run([](HWND h) {
                                  CWnd* dlg = CWnd::FromHandle(h);
                                  CString caption;
                                  dlg->GetWindowText(caption);
                                  EXPECT_STREQ(caption.GetString(), "Properties");
                                  // The series page shows; the others wait.
                                  EXPECT_TRUE(dlg->GetDlgItem(IDC_TCHT_MARKSTYLE)->IsWindowVisible());
                                  EXPECT_FALSE(dlg->GetDlgItem(IDC_TCHT_AXTITLE)->IsWindowVisible());
                                  // Series: the first series' mark style.
                                  auto* list = static_cast<CListBox*>(dlg->GetDlgItem(IDC_TCHT_SERIES));
                                  // As in pick(), the list box needs its notification sent by hand
                                  // after the selection.
                                  list->SetCurSel(0);
                                  dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TCHT_SERIES, LBN_SELCHANGE),
                                                   reinterpret_cast<LPARAM>(list->m_hWnd));
                                  pick(dlg, IDC_TCHT_MARKSTYLE, 3);
                                  // Axes: the bottom axis' title.
                                  auto* tabs = static_cast<CTCHTPropertiesDlg*>(dlg);
                                  tabs->ShowPage(CTCHTPropertiesDlg::axes_page);
                                  EXPECT_TRUE(dlg->GetDlgItem(IDC_TCHT_AXTITLE)->IsWindowVisible());
                                  EXPECT_FALSE(dlg->GetDlgItem(IDC_TCHT_MARKSTYLE)->IsWindowVisible());
                                  // Item 3 is the bottom axis, as the title check after OK shows;
                                  // the left axis must keep its empty title.
                                  pick(dlg, IDC_TCHT_AXIS, 3);
                                  dlg->SetDlgItemText(IDC_TCHT_AXTITLE, "Days");
                                  // Titles: the footer's text (the subfooter seen on the way).
                                  pick(dlg, IDC_TCHT_BLOCK, 3);
                                  // Passing through block 3 first makes the dialog load and leave
                                  // the subfooter before the footer is edited, which must not
                                  // alter either block's own text.
                                  pick(dlg, IDC_TCHT_BLOCK, 2);
                                  // The line break splits the text into two items, so the footer
                                  // ends up with a count of 2 and "two" at index 1.
                                  dlg->SetDlgItemText(IDC_TCHT_BLKTEXT, "one\r\ntwo");
                                  // Legend: its style.
                                  pick(dlg, IDC_TCHT_LGSTYLE, 2);
                                  // Panel: the left margin.
                                  dlg->SetDlgItemText(IDC_TCHT_PNMARGIN, "7");
                                  // Paging: ten points a page.
                                  dlg->SetDlgItemText(IDC_TCHT_PGPOINTS, "10");
                                  // Tools: the first one deleted.
                                  auto* tools = static_cast<CListBox*>(dlg->GetDlgItem(IDC_TCHT_TOOLS));
                                  EXPECT_EQ(tools->GetCount(), 2);
                                  tools->SetCurSel(0);
                                  // The list shrinks from 2 to 1 at once, but the chart's own
                                  // tools wait for OK: the Cancel test deletes one the same way
                                  // and finds the chart unchanged.
                                  mxtest::click(h, IDC_TCHT_TOOLDEL);
                                  EXPECT_EQ(tools->GetCount(), 1);
                                  mxtest::click(h, IDOK);
                              }),
                              static_cast<int>(IDD_TCHT_EDITOR)}});
        EXPECT_EQ(editor.Show(), IDOK);
    }
    const tchart::Chart& c = chart.chart();
    EXPECT_EQ(c.series(0).marks().style(), 3);
    EXPECT_EQ(c.axes().bottom().title().text(), "Days");
    EXPECT_EQ(c.axes().left().title().text(), "");
    ASSERT_EQ(c.footer().text().count(), 2);
    EXPECT_EQ(c.footer().text().item(1), "two");
    // Looks at the last line, so lines the header held before "Prices" was added do not matter.
    EXPECT_EQ(c.header().text().item(c.header().text().count() - 1), "Prices") << "other blocks kept";
    EXPECT_EQ(c.legend().style(), 2);
    EXPECT_EQ(c.panel().marginLeft(), 7);
    EXPECT_EQ(c.pages().pointsPerPage(), 10);
    ASSERT_EQ(c.tools().count(), 1);
    EXPECT_EQ(c.tools().tool(0).kind(), 8);
    EXPECT_EQ(c.subFooter().text().count(), 1) << "its one empty line stays";
    // Settling twice gives a second redraw the chance to show up. The total must still be one more
    // than before, so several edits must not cause a draw each, and a repaint with nothing changed
    // must not count.
    settle();
    settle();
    EXPECT_EQ(after_draws(), before + 1) << "OK is one change";
}

// Edits fields on several pages and deletes a tool, then cancels. Comparing the saved bytes before
// and after covers every property the stream holds, not just the ones touched here.
TEST_F(ChartEditor, CancelLeavesTheChartAsItWas) {
    const std::string was = chart.chart().saveToStream(true).bytes;
    {
        mxtest::responder r({{mx::modal_kind::dialog, "Properties", "", mxtest::run([](HWND h) {
                                  CWnd* dlg = CWnd::FromHandle(h);
                                  pick(dlg, IDC_TCHT_AXIS, 0);
                                  dlg->SetDlgItemText(IDC_TCHT_AXTITLE, "Price");
                                  dlg->CheckDlgButton(IDC_TCHT_LGVISIBLE, BST_UNCHECKED);
                                  dlg->CheckDlgButton(IDC_TCHT_PN3D, BST_CHECKED);
                                  dlg->SetDlgItemText(IDC_TCHT_PGCURRENT, "2");
                                  dlg->SetDlgItemText(IDC_TCHT_BLKTEXT, "gone");
                                  auto* tools = static_cast<CListBox*>(dlg->GetDlgItem(IDC_TCHT_TOOLS));
                                  tools->SetCurSel(1);
                                  mxtest::click(h, IDC_TCHT_TOOLDEL);
                                  mxtest::click(h, IDCANCEL);
                              }),
                              static_cast<int>(IDD_TCHT_EDITOR)}});
        EXPECT_EQ(editor.Show(), IDCANCEL);
    }
    EXPECT_EQ(chart.chart().saveToStream(true).bytes, was);
}

// Show() answers -1 without opening a dialog, both when no link was set and when the link value
// belongs to no chart. No responder is registered, so a dialog that did open would have nobody to
// close it.
TEST_F(ChartEditor, WithoutALinkedChartNothingRuns) {
    CTCHTeeEditor lone;
    EXPECT_EQ(lone.Show(), -1);
    lone.SetChartLink(chart.GetChartLink() + 977);
    EXPECT_EQ(lone.Show(), -1);
    EXPECT_EQ(lone.GetTitle(), "");
}

// ---- a template with the four class ids and saved properties -------------

constexpr int kTemplate = 0x7E31;
// Each control is named by a class id in braces instead of a window class. Ids 1001 to 1003 are
// bound to the chart, editor and navigator members below; 1004 is the panel and is reached only by
// its id.
const mx::dlg_item kHostItems[] = {
    {"{B6C10489-FB89-11D4-93C9-006008A7EED4}", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 1001, "", 7, 7, 200,
     120, nullptr, 0, 0},
    {"{B6C10530-FB89-11D4-93C9-006008A7EED4}", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 1002, "", 7, 130, 20,
     20, nullptr, 0, 0},
    {"{C4BB55C5-9F2C-4B46-86F3-F3BB52A83B4E}", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 1003, "", 30, 130, 80,
     18, nullptr, 0, 0},
    {"{2C37B0AD-0FF7-4E18-BF8A-B43469A2C414}", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 1004, "", 120, 130, 20,
     20, nullptr, 0, 0},
};
const mx::dlg_template kHostTemplates[] = {
    {kTemplate, "Chart host", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 214, 160, false, "MS Sans Serif",
     8, true, kHostItems, 4},
};

// The saved chart: a value made by a chart as the template's data file.
std::string& saved_chart() {
    // Lives for the whole run because the asset table points into its bytes. It must be filled
    // before that table is built and not changed afterwards, or the pointer and size would go
    // stale.
    static std::string s;
    return s;
}
// The title must come out as plain "Properties", so the # line is skipped and the blanks around
// the equals sign are dropped.
const char kEditorData[] = "# saved\ntitle = Properties\n";
const char kNavigatorData[] = "width=80\nheight=18\n";

// Dialog over the template above. The members take over the template's controls through
// DDX_Control, so they can be used only once the dialog exists and data has been exchanged.
struct dialog_with_chart : CDialog {
    CTCHTChart chart;
    CTCHTeeEditor editor;
    CTCHChartPageNavigator navigator;
    dialog_with_chart() : CDialog(static_cast<UINT>(kTemplate)) {}
    void DoDataExchange(CDataExchange* dx) override {
        CDialog::DoDataExchange(dx);
        DDX_Control(dx, 1001, chart);
        DDX_Control(dx, 1002, editor);
        DDX_Control(dx, 1003, navigator);
    }
};

TEST(ChartHost, TemplateClassIdsCarryTheirSavedProperties) {
    {
        tchart::Chart c;
        c.header().setVisible(false);
        c.footer().setVisible(false);
        c.subTitle().setVisible(false);
        c.subFooter().setVisible(false);
        c.header().text().add("");
        c.panel().setMargins(3, 5, 3, 5);
        c.pages().setPointsPerPage(10);
        c.printerSettings().setMargins(15, 24, 15, 24);
        // add() returns the new tool's index, which tool() turns back into the object to set up.
        c.tools().tool(c.tools().add(12)).asPageNumber().setText("Page %d of %d");
        saved_chart() = c.saveToStream(false).bytes;
    }
    // An asset is found by template and control id joined with a colon, here "32305:1001" for the
    // chart. The strings are static because the table keeps only their c_str() pointers.
    static const std::string names[] = {std::to_string(kTemplate) + ":1001",
                                        std::to_string(kTemplate) + ":1002",
                                        std::to_string(kTemplate) + ":1003"};
    static const mx::asset_res assets[] = {
        {"ACTIVEX", 0, names[0].c_str(), reinterpret_cast<const unsigned char*>(saved_chart().data()),
         saved_chart().size(), 0xFFFFFFFFu},
        {"ACTIVEX", 0, names[1].c_str(), reinterpret_cast<const unsigned char*>(kEditorData),
         sizeof kEditorData - 1, 0xFFFFFFFFu},
        {"ACTIVEX", 0, names[2].c_str(), reinterpret_cast<const unsigned char*>(kNavigatorData),
         sizeof kNavigatorData - 1, 0xFFFFFFFFu},
    };
    // The counts 1 and 3 must match the tables. It is static because its address is handed to the
    // registry and must stay valid.
    static const mx::resource_set set = {"chart-host-test", nullptr, 0, kHostTemplates, 1, assets, 3};
    mx::add_resource_set(&set);

    dialog_with_chart dlg;
    ASSERT_TRUE(dlg.Create(static_cast<UINT>(kTemplate)));
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    tchart::Chart& c = dlg.chart.chart();
    EXPECT_EQ(c.pages().pointsPerPage(), 10);
    EXPECT_FALSE(c.header().visible());
    EXPECT_EQ(c.panel().marginTop(), 5);
    ASSERT_EQ(c.tools().count(), 1);
    EXPECT_EQ(c.tools().tool(0).kind(), 12);
    // The template gives 200 dialog units; at 6 pixels per 4 units for this font that is 200 * 6 /
    // 4 = 300 pixels.
    EXPECT_EQ(c.canvas().width(), 300) << "the template's size, not a saved one";
    EXPECT_EQ(dlg.editor.GetTitle(), "Properties");
    EXPECT_EQ(dlg.navigator.Property("width"), "80");
    // A property missing from the saved data reads as an empty string.
    EXPECT_EQ(dlg.navigator.Property("colour"), "");
    EXPECT_FALSE(dlg.editor.IsWindowVisible()) << "the editor is a dialog of its own";
    CWnd* panel = dlg.GetDlgItem(1004);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsWindowVisible());
    EXPECT_FALSE(panel->IsWindowEnabled());
    char cls[64] = {};
    ::GetClassNameA(dlg.GetDlgItem(1001)->m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, "TChart");
    // Linked through the editor's and navigator's links as a host does.
    tchart::Series& s = c.series(c.addSeries(1));
    for (int i = 0; i < 25; ++i) s.addXY(i, i);
    dlg.navigator.SetChartLink(dlg.chart.GetChartLink());
    // 25 points at the ten per page loaded from the saved chart make three pages, so there is a
    // next one to go to.
    EXPECT_TRUE(dlg.navigator.IsButtonEnabled(CTCHChartPageNavigator::next));
    dlg.DestroyWindow();
}

// ---- rcgen's data= asset ---------------------------------------------------

struct run_result {
    // The raw result of pclose: 0 means the tool succeeded. It is -1 when the process could not be
    // started.
    int status;
    std::string output;
};

// Writes the source as t.rcl, runs the generator on it and collects its output. Standard error is
// merged in, since the failing cases look for the message there, and the pipe is read to its end
// before pclose so the tool can finish writing.
run_result run_rcgen(const mxtest::TempDir& dir, const std::string& source) {
    const std::string rcl = dir.write("t.rcl", source);
    std::string cmd = MX_RCGEN;
    cmd.append(" --set t --out ").append(dir.path()).append(" ").append(rcl).append(" 2>&1");
    run_result r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    r.status = pclose(p);
    return r;
}

TEST(ChartHost, RcgenCarriesAnActiveXControlsDataFile) {
    mxtest::TempDir dir;
    // Written beside t.rcl. The command sets no working directory, so the bare name in data= has
    // to be found next to the source.
    dir.write("nav.txt", "width=80\n");
    const run_result ok =
        run_rcgen(dir,
                  "dialog D=30048 \"a\" 100x100\n"
                  "  activex 1003 \"\" 1,1,80,18 clsid={C4BB55C5-9F2C-4B46-86F3-F3BB52A83B4E} "
                  "data=\"nav.txt\"\nend\n");
    ASSERT_EQ(ok.status, 0) << ok.output;
    std::FILE* f = std::fopen((dir.path() + "/t_resources.cpp").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string tables;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) tables.append(buf, n);
    std::fclose(f);
    // The key has the same form as the names in the template test: dialog id, colon, control id.
    EXPECT_NE(tables.find("\"ACTIVEX\", 0, \"30048:1003\""), std::string::npos) << tables;
    // The bytes of "width=80\n".
    EXPECT_NE(tables.find("119, 105, 100, 116, 104, 61, 56, 48, 10,"), std::string::npos);

    struct bad {
        const char* source;
        const char* message;
    };
    // The first row names a file that does not exist, and the message must say which. The second
    // uses nav.txt, which does exist, so it fails only because a custom control does not accept
    // data=.
    for (const bad& b :
         {bad{"dialog D=5 \"a\" 10x10\n  activex 1 \"\" 1,1,2,2 clsid={X} data=\"none.txt\"\nend\n",
              "none.txt"},
          bad{"dialog D=5 \"a\" 10x10\n  custom 1 \"\" 1,1,2,2 class=X data=\"nav.txt\"\nend\n",
              "unknown flag"}}) {
        const run_result r = run_rcgen(dir, b.source);
        EXPECT_NE(r.status, 0) << b.source;
        EXPECT_NE(r.output.find(b.message), std::string::npos) << r.output;
    }
}

}  // namespace
