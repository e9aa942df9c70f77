// The report and chart window base on a test dialog of its own: the
// "-type" options, the layout kinds and their captions, the help code, the
// function keys on a focused edit, the entity list's selection, the named
// commands; the lock overlay's place, shape and showing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartdlg/cbaserepchart.h"
#include "chartdlgtest.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/screen.h"
#include "support/testkit.h"

// Builds a small report dialog in memory, drives it by direct calls, key presses and clicks, and
// checks what it answers, what it asks of others and what it paints. testdlg and the small windows
// record what reaches them and the viewer stub records titles and next-window requests, so a test
// acts first and then reads a list. Those lists grow through a test; clear them before a step that
// counts entries. The dialog is created and shown in SetUp, but init is left to the tests that
// need options read or the overlay.
extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace {

constexpr int kTemplate = 0x7E31;
constexpr int kEdit = 1001;
constexpr int kList = 1002;
// Places are in dialog units, turned into pixels by 6/4 across and 13/8 down: the template's 700 x
// 400 gives 1050 x 650. The template states the number of these items separately, so an item added
// here needs that number raised too.
const mx::dlg_item kItems[] = {
    {"Edit", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, kEdit, "", 7, 7, 100, 14, nullptr, 0, 0},
    {"SysListView32", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT, 0, kList, "", 7, 30, 200,
     100, nullptr, 0, 0},
};
// 1050 x 650 pixels: the overlay's place in the middle of the screen lies
// inside.
const mx::dlg_template kTemplates[] = {
    {kTemplate, "Report", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 700, 400, false, "MS Sans Serif", 8,
     true, kItems, 2},
};
const mx::resource_set kSet = {"chartdlg-base-test", nullptr, 0, kTemplates, 1, nullptr, 0};

// A report window recording its named commands (name and integer
// arguments) and its find requests.
class testdlg : public cbaserepchart {
public:
    testdlg() : cbaserepchart(static_cast<UINT>(kTemplate), nullptr) {}
    // Writes the call down before the base sees it, so a refused command is recorded too. The loop
    // empties the argument cursor, which is passed by reference, and the base then gets it with
    // nothing left to read. Each argument is taken as an int; a command with a pointer or text
    // argument can't be recorded this way.
    int vcmd(void* result, const char* name, cvu::argcur& args) override {
        std::string call = name ? name : "";
        while (args.left() > 0) call += " " + std::to_string(args.nexti());
        calls.push_back(call);
        return cbaserepchart::vcmd(result, name, args);
    }
    void find() override { ++finds; }
    std::vector<std::string> calls;
    int finds = 0;
};

// An edit that records the keys that reach it.
class keyedit : public CEdit {
public:
    std::vector<UINT> keys;

protected:
    // Noted first and then handed on, so a key missing from the list is one that was consumed
    // before the edit got it.
    afx_msg void OnKeyDown(UINT vk, UINT repeat, UINT flags) {
        keys.push_back(vk);
        CEdit::OnKeyDown(vk, repeat, flags);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(keyedit, CEdit)
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

// A green window that counts the clicks it gets.
class greenwnd : public CWnd {
public:
    int clicks = 0;

protected:
    afx_msg void OnPaint() {
        // Needed even for a plain fill: CPaintDC validates the update region, and without it
        // Windows would keep sending WM_PAINT.
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(0, 255, 0));
    }
    afx_msg void OnLButtonDown(UINT, CPoint) { ++clicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(greenwnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

std::vector<int>& switched() {
    // The switchwindow callback is set from a lambda without captures, so the keys need a place
    // outside the test. The vector outlives a test and has to be cleared before a count.
    static std::vector<int> keys;
    return keys;
}

// Members are destroyed in reverse order, so the dialog goes while the view it points to and the
// installed viewer are still there. Keep dlg last.
class RepChartBase : public ::testing::Test {
protected:
    // The resources are there before the dialogs load their pictures.
    struct sets {
        sets() {
            mx::add_resource_set(&res_common);
            mx::add_resource_set(&res_client);
            mx::add_resource_set(&kSet);
        }
    } sets_;
    chartdlgtest::fakeviewer viewer;
    chartdlgtest::reportview view;
    testdlg dlg;

    void SetUp() override {
        ASSERT_TRUE(dlg.Create(static_cast<UINT>(kTemplate)));
        dlg.hostview = &view;
        dlg.ShowWindow(SW_SHOW);
        mxtest::pump();
    }
    void TearDown() override {
        // switchwindow is static and outlasts the dialog; left set, it could still be called in
        // the next test.
        cbaserepchart::switchwindow = nullptr;
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
};

// init reads the words as report, entity and graph modes, and the kind follows from the three:
// sr-me-gg gives 1, 2, 1 and so kind 5, while SR and ME in two fields give 1, 2, 0 and kind 4. The
// answer stays 0 even where an option is ignored or refused, so the kind has to be checked as
// well.
TEST_F(RepChartBase, TypeOptionsSetTheLayoutKind) {
    const struct {
        const char* text;
        int answer;
        int kind;  // from kind 3
    } rows[] = {
        {"-type{sr-me-gg}", 0, 5},
        {"-type{SR} -type{ME}", 0, 4},  // the modes carry over
        {"-type{SR-MR}", 0, 3},         // a conflict in one field
        {"-type{SR} -type{MR}", 0, 3},  // a conflict across fields
        {"-type{SE} -type{ME}", 0, 3},
        {"-type{SR-SE-GG-MR}", 0, 3},            // four words: ignored
        {"-type{}", 0, 3},                       // empty: ignored
        {"x-type{GG}", 0, 17},                   // found inside a word
        {"-type{MR} -type{SR-SE-GG-ME}", 0, 7},  // an ignored field after a read one
        {"-type{MR} -type{}", 0, 7},
        {"-type{MR} -type{ZZ}", 0, 3},  // the last field refused
        {"-type{sr-XX}", 0, 3},
        {"-type(SE)", 0, 13},
        {"reportcontainer -l{x}", 0, 3},  // no option
        {"", -1, 3},
        {nullptr, -1, 3},
    };
    for (const auto& r : rows) {
        // Back to modes 1, 1, 1, kind 3, before each row: an option that changes nothing shows as
        // 3, not as the kind left by the row before.
        dlg.setlayout(1, 1, 1);
        ASSERT_EQ(dlg.getlayout(), 3);
        EXPECT_EQ(dlg.init(r.text), r.answer) << (r.text ? r.text : "null");
        EXPECT_EQ(dlg.getlayout(), r.kind) << (r.text ? r.text : "null");
    }
    EXPECT_TRUE(dlg.lock.created);
    EXPECT_TRUE(::GetFocus() == dlg.m_hWnd || dlg.IsChild(CWnd::FromHandle(::GetFocus())))
        << "the dialog has the focus";
}

TEST_F(RepChartBase, LayoutKindsOfTheModes) {
    // Report, entity and graph mode, then the kind. Report and entity run from 0 to 2 and graph
    // from 0 to 1, which makes 18 combinations; without 0, 0, 0 the 17 kinds remain, each listed
    // once.
    const int rows[][4] = {{1, 0, 0, 1},  {1, 1, 0, 2},  {1, 1, 1, 3},  {1, 2, 0, 4},  {1, 2, 1, 5},
                           {1, 0, 1, 6},  {2, 0, 0, 7},  {2, 1, 0, 8},  {2, 1, 1, 9},  {2, 2, 0, 10},
                           {2, 2, 1, 11}, {2, 0, 1, 12}, {0, 1, 0, 13}, {0, 1, 1, 14}, {0, 2, 0, 15},
                           {0, 2, 1, 16}, {0, 0, 1, 17}};
    for (const auto& r : rows) {
        EXPECT_EQ(dlg.setlayout(r[0], r[1], r[2]), 0);
        EXPECT_EQ(dlg.getlayout(), r[3]) << r[0] << r[1] << r[2];
        // Entity mode 2 is the one with a list: kinds 4, 5, 10, 11, 15 and 16.
        EXPECT_EQ(cbaserepchart::hasentitylist(r[3]), r[1] == 2 ? 1 : 0) << r[3];
    }
    for (const auto& bad : {std::vector<int>{0, 0, 0}, {3, 0, 0}, {1, 3, 0}, {-1, 0, 1}, {0, 0, 2}}) {
        // Kind 11 is set first so that a refused call shows: it must leave 11 in place. The bad
        // sets have no mode at all, a mode past its range or a negative one.
        dlg.setlayout(2, 2, 1);
        dlg.setlayout(bad[0], bad[1], bad[2]);
        EXPECT_EQ(dlg.getlayout(), 11) << bad[0] << bad[1] << bad[2];
    }
}

// A caption is the prefix and then the parts the modes ask for, joined by commas. Mode 1 takes the
// text handed in and mode 2 the name of a list, so 2, 1, 1 reads Chart list, ACME, Chart display.
// Chart list and Chart display are arguments, but Entity list comes from setcaption itself. Kinds
// 1, 2 and 13, which have neither a list nor a graph, get no caption.
TEST_F(RepChartBase, CaptionsOfEveryKindGoToTheHostingView) {
    const struct {
        int report, entity, graph;
        const char* reporttext;
        const char* entitytext;
        const char* caption;  // null: none
    } rows[] = {
        {1, 0, 0, "Sales", "ACME", nullptr},
        {1, 1, 0, "Sales", "ACME", nullptr},
        {1, 1, 1, "Sales", "ACME", "Chart Plotter: Sales, ACME, Chart display"},
        {1, 2, 0, "Sales", "ACME", "Chart Plotter: Sales, Entity list"},
        {1, 2, 0, "", "ACME", "Chart Plotter: Entity list"},
        {1, 2, 1, "Sales", "ACME", "Chart Plotter: Sales, Entity list, Chart display"},
        {1, 0, 1, "Sales", "ACME", "Chart Plotter: Sales, Chart display"},
        {2, 0, 0, "Sales", "ACME", "Chart Plotter: Chart list"},
        {2, 1, 0, "Sales", "ACME", "Chart Plotter: Chart list, ACME"},
        {2, 1, 0, "Sales", "", "Chart Plotter: Chart list"},
        {2, 1, 1, "Sales", "ACME", "Chart Plotter: Chart list, ACME, Chart display"},
        {2, 2, 0, "Sales", "ACME", "Chart Plotter: Chart list, Entity list"},
        {2, 2, 1, "Sales", "ACME", "Chart Plotter: Chart list, Entity list, Chart display"},
        {2, 0, 1, "Sales", "ACME", "Chart Plotter: Chart list, Chart display"},
        {0, 1, 0, "Sales", "ACME", nullptr},
        {0, 1, 1, "Sales", "ACME", "Chart Plotter: ACME, Chart display"},
        {0, 2, 0, "Sales", "ACME", "Chart Plotter: Entity list"},
        {0, 2, 1, "Sales", "ACME", "Chart Plotter: Entity list, Chart display"},
        {0, 0, 1, "Sales", "ACME", "Chart Plotter: Chart display"},
    };
    for (const auto& r : rows) {
        viewer.titles.clear();
        dlg.setlayout(r.report, r.entity, r.graph);
        const int answer =
            dlg.setcaption("Chart Plotter:", "Chart list", "Chart display", r.reporttext, r.entitytext);
        if (!r.caption) {
            EXPECT_EQ(answer, -1) << dlg.getlayout();
            EXPECT_TRUE(viewer.titles.empty()) << dlg.getlayout();
            continue;
        }
        EXPECT_EQ(answer, 0) << dlg.getlayout();
        ASSERT_EQ(viewer.titles.size(), 1u) << dlg.getlayout();
        EXPECT_EQ(viewer.titles[0].first, &view);
        EXPECT_EQ(viewer.titles[0].second, r.caption);
    }
    // Written straight to the field, because setlayout refuses 0, 0, 0 and keeps the old kind.
    dlg.qvlayout = 0;
    viewer.titles.clear();
    EXPECT_EQ(dlg.setcaption("a", "b", "c", "d", "e"), -1) << "no layout, no caption";
    EXPECT_TRUE(viewer.titles.empty());
}

TEST_F(RepChartBase, ALongCaptionIsCutAndNoViewGetsNothing) {
    dlg.setlayout(1, 0, 1);
    const std::string longtext(300, 'r');
    ASSERT_EQ(dlg.setcaption("Chart Plotter:", "Chart list", "Chart display", longtext.c_str(), ""), 0);
    ASSERT_EQ(viewer.titles.size(), 1u);
    // The whole caption is cut at 199 characters: the prefix and its space take 15, which leaves
    // 184 of the 300 and nothing of the part for the chart display.
    EXPECT_EQ(viewer.titles[0].second, "Chart Plotter: " + longtext.substr(0, 184));
    viewer.titles.clear();
    dlg.hostview = nullptr;
    EXPECT_EQ(dlg.setcaption("Chart Plotter:", "Chart list", "Chart display", "Sales", ""), -1);
    EXPECT_TRUE(viewer.titles.empty());
    dlg.nextwindow();
    EXPECT_TRUE(viewer.nexts.empty()) << "no view to ask";
}

TEST_F(RepChartBase, HelpCodeKeeps199Characters) {
    EXPECT_EQ(dlg.sethelpcode(std::string(250, 'h').c_str()), 0);
    char buf[300];
    EXPECT_EQ(dlg.gethelpcode(buf, sizeof buf), 0);
    EXPECT_EQ(std::string(buf), std::string(199, 'h'));
    // A short buffer is filled to its size less one: 10 bytes hold 9 characters and the closing
    // null.
    char small[10];
    EXPECT_EQ(dlg.gethelpcode(small, sizeof small), 0);
    EXPECT_EQ(std::string(small), std::string(9, 'h'));
    EXPECT_EQ(dlg.sethelpcode(nullptr), -1);
    EXPECT_EQ(dlg.gethelpcode(nullptr, 10), -1);
    dlg.gethelpcode(buf, sizeof buf);
    EXPECT_EQ(std::string(buf).size(), 199u) << "a null text keeps the code";
}

TEST_F(RepChartBase, FunctionKeysOnAFocusedEdit) {
    keyedit edit;
    ASSERT_TRUE(edit.SubclassDlgItem(kEdit, &dlg));
    edit.SetFocus();
    cbaserepchart::switchwindow = [](int key) { switched().push_back(key); };
    switched().clear();

    mxtest::press_key(edit.m_hWnd, VK_F5);
    mxtest::pump();
    ASSERT_EQ(viewer.nexts.size(), 1u);
    EXPECT_EQ(viewer.nexts[0], &view);
    EXPECT_EQ(edit.keys, std::vector<UINT>{VK_F5}) << "F5 goes on to the edit";

    mxtest::press_key(edit.m_hWnd, VK_F4);
    mxtest::pump();
    EXPECT_EQ(switched(), std::vector<int>{0x73});
    EXPECT_EQ(edit.keys, std::vector<UINT>{VK_F5}) << "F4 is consumed";

    mxtest::press_key(edit.m_hWnd, 'F', MK_CONTROL);
    mxtest::pump();
    EXPECT_EQ(dlg.finds, 1);
    EXPECT_EQ(edit.keys.back(), static_cast<UINT>('F')) << "Ctrl+F goes on";
    mxtest::press_key(edit.m_hWnd, 'F');
    mxtest::pump();
    EXPECT_EQ(dlg.finds, 1) << "F alone finds nothing";
    EXPECT_EQ(viewer.nexts.size(), 1u);
}

TEST_F(RepChartBase, ClearListTakesOnlyTheSelection) {
    EXPECT_EQ(dlg.clearlist(), 0) << "no list yet";
    ASSERT_TRUE(dlg.entities.SubclassDlgItem(kList, &dlg));
    EXPECT_EQ(dlg.clearlist(), 0) << "an empty list";
    dlg.entities.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    for (int i = 0; i < 3; ++i) dlg.entities.InsertItem(i, "row");
    dlg.entities.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dlg.entities.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // Row 1 has the focus and no selection. clearlist must clear the selected bit alone; wiping
    // the whole item state would lose this focus.
    dlg.entities.SetItemState(1, LVIS_FOCUSED, LVIS_FOCUSED);
    EXPECT_EQ(dlg.clearlist(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(dlg.entities.GetItemState(i, LVIS_SELECTED), 0u) << i;
    EXPECT_EQ(dlg.entities.GetItemState(1, LVIS_FOCUSED), static_cast<UINT>(LVIS_FOCUSED));
}

TEST_F(RepChartBase, NamedCommandsCarryTheirArgumentsAndTheBaseRefusesThem) {
    int result = 7;
    EXPECT_EQ(dlg.cmd("OnViewLegendTop"), -1);
    EXPECT_EQ(dlg.cmdr(&result, "enablewindow", 1, 2), -1);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(dlg.calls, (std::vector<std::string>{"OnViewLegendTop", "enablewindow 1 2"}));
    EXPECT_EQ(dlg.addentities("x", 0, "m"), -1);
    EXPECT_EQ(dlg.refresh(), -1);
    EXPECT_EQ(dlg.upload(), 0);
    EXPECT_EQ(dlg.download(), 0);
    EXPECT_EQ(dlg.create(nullptr), 0);
}

TEST_F(RepChartBase, OverlayIsShapedPlacedAndShownWhileDisabled) {
    // 1920 / 2 - 16 = 944 and 1080 / 2 - 16 = 524 for a picture of 32 x 32. The same numbers count
    // here as places in the dialog's client area, which is why the overlay's rectangle is
    // converted before it is compared.
    const CRect place(944, 524, 976, 556);  // the middle of the 1920 x 1080 screen
    greenwnd green;
    ASSERT_TRUE(green.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, place, &dlg, 5000));
    ASSERT_EQ(dlg.init("-type{GG}"), 0);
    ASSERT_NE(dlg.lock.m_hWnd, nullptr);
    EXPECT_FALSE(dlg.lock.IsWindowVisible()) << "hidden after init";
    CRect r;
    dlg.lock.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r.left, place.left);
    EXPECT_EQ(r.top, place.top);
    EXPECT_EQ(r.Width(), 32);
    EXPECT_EQ(r.Height(), 32);

    dlg.calls.clear();
    EXPECT_EQ(dlg.enablewindow(0), 0);
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"enablewindow 0"});
    EXPECT_TRUE(dlg.lock.IsWindowVisible());
    dlg.RedrawWindow();
    mxtest::pump();
    const mxtest::image img = mxtest::grab(dlg.m_hWnd);
    const COLORREF red = RGB(204, 0, 0), greenc = RGB(0, 255, 0);
    EXPECT_EQ(img.at(place.left + 1, place.top + 1), greenc) << "through the magenta corner";
    EXPECT_EQ(img.at(place.left + 16, place.top + 3), red) << "the ring";
    EXPECT_EQ(img.at(place.left + 15, place.top + 15), red) << "the bar";
    EXPECT_EQ(img.at(place.left + 9, place.top + 22), greenc) << "inside the ring, off the bar";

    mxtest::click_inside(dlg.m_hWnd, place.left + 1, place.top + 1);
    mxtest::pump();
    EXPECT_EQ(green.clicks, 1) << "a click on the corner reaches the sibling";
    mxtest::click_inside(dlg.m_hWnd, place.left + 16, place.top + 3);
    mxtest::pump();
    EXPECT_EQ(green.clicks, 1) << "the ring takes its click";

    dlg.calls.clear();
    dlg.enablewindow(1);
    EXPECT_EQ(dlg.calls, std::vector<std::string>{"enablewindow 1"});
    EXPECT_FALSE(dlg.lock.IsWindowVisible());
}

TEST_F(RepChartBase, OverlayWithoutItsPictureSaysSoAndStaysRectangular) {
    dlg.lock.picture.DeleteObject();
    {
        // The box has to be expected before init opens it. init still answers 0 and sets kind 17:
        // a missing picture costs the overlay its shape and place, not the layout.
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Error loading bitmap", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg.init("-type{GG}"), 0);
        EXPECT_EQ(r.seen(), 1u);
    }
    EXPECT_EQ(dlg.getlayout(), 17);
    CRect r;
    dlg.lock.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(0, 0)) << "not placed";
    EXPECT_EQ(r.Width(), mx::mul_div(29, 6, 4)) << "the template's size";
    // Enter and Escape leave the overlay alone.
    dlg.lock.SendMessage(WM_COMMAND, IDOK, 0);
    dlg.lock.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(dlg.lock.m_hWnd));
}

}  // namespace
