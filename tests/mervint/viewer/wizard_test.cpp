// The viewer template wizard: the kinds it offers are the viewer's own,
// the container lines and arrangements, a layout composed on the pages
// from the ribbon command, saved, read back by the layout reader and
// opened by Load Layout Template; bad input refused with a message and
// nothing written; names the layout resolver finds again; its pictures.
#include <QImage>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/cwinappex.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "settings/cwini.h"
#include "viewer/cqvstcreatedlg.h"
#include "viewer/qvstyledlg.h"
#include "viewertest.h"

namespace wizardtest {

using mx::modal_kind;
using viewertest::ViewerTest;
using win = cqvstcreatedlg::window;
using dlg = cqvstcreatedlg;

constexpr UINT kselect = 32841;  // Select Layout Template
constexpr UINT kload = 32842;    // Load Layout Template

// Joins with a forward slash, and SavedNamesResolve compares the result as text with what
// layoutpath answers, so the separator must stay the one the resolver writes.
std::string userfile(const std::string& name) { return std::string(glob.userrepsdir) + "/" + name; }

// A snapshot of the user layout folder, one "name=size" entry per file, so two snapshots differ
// when a file appears, goes or changes its length. The set sorts the entries, as
// directory_iterator promises no order. A rewrite of equal length leaves the snapshot the same, so
// BadInputWritesNothing also compares the text of Taken.mqv.
std::set<std::string> userfiles() {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(glob.userrepsdir))
        out.insert(e.path().filename().string() + "=" + std::to_string(e.file_size()));
    return out;
}

// Sets every field a container line is made from and leaves place at its default. The report goes
// out as -report_code in a report container and as -template in a chart container (chart 1);
// entitykind is the number in -iscompany.
win makewin(int chart, int kind, const char* report, const char* entity, int entitykind,
            const char* startset) {
    win w;
    w.chart = chart;
    w.kind = kind;
    w.report = report;
    w.entity = entity;
    w.entitykind = entitykind;
    w.startset = startset;
    return w;
}

// The helpers are static, so the lambdas that run inside the modal wizard can call them without
// the fixture object. An ASSERT in a helper leaves that helper alone; the calling test goes on, so
// later failures may follow from the first one.
struct Wizard : ViewerTest {
    // The user's moves on a page: a combo's choice, an item of a combo by
    // its data, typing into an edit (emptied first), a button.
    static void pick(CWnd* page, int id, int index) {
        auto* c = static_cast<CComboBox*>(page->GetDlgItem(id));
        ASSERT_NE(c, nullptr) << id;
        // SetCurSel sends no CBN_SELCHANGE, so the notification is sent by hand as the combo would
        // send it to its parent. Without it the page would not learn of the choice.
        c->SetCurSel(index);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(c->m_hWnd));
    }
    // Finds the row by its item data, so the tests name kinds and do not depend on the order of
    // the rows. The page must be page 0, which holds the panes combo; its pointer is not checked
    // here.
    static void pickkind(CWnd* page, int kind) {
        auto* c = static_cast<CComboBox*>(page->GetDlgItem(dlg::kpanes));
        for (int i = 0; i < c->GetCount(); ++i)
            if (static_cast<int>(c->GetItemData(i)) == kind) return pick(page, dlg::kpanes, i);
        // Reached when no row carries the kind. The failure is not fatal and the combo keeps its
        // former choice.
        ADD_FAILURE() << "no panes of kind " << kind;
    }
    static void type(CWnd* page, int id, const char* text) {
        CWnd* e = page->GetDlgItem(id);
        ASSERT_NE(e, nullptr) << id;
        // Emptied before typing, since typed characters are added to what the field already holds.
        // An empty text stops after this step and so leaves the field blank, which the cases
        // without a name or description rely on.
        e->SetWindowText("");
        e->SetFocus();
        if (*text) {
            ASSERT_TRUE(mxtest::type_text(e->m_hWnd, text)) << id;
        }
        mxtest::pump();
    }
    // Takes any window that owns the button: the tests pass a page for its buttons and the wizard
    // itself for OK.
    static void press(CWnd* page, int id) {
        ASSERT_TRUE(mxtest::click(page->m_hWnd, id)) << id;
        mxtest::pump();
    }
    // Clicks tab n of the wizard.
    static void tab(dlg* d, int n) {
        // A real click is used because setting the current tab by program sends no selection
        // notice, and the page would not change. GetItemRect answers in the tab control's own
        // coordinates, which is why the click goes to its window and not to the dialog.
        auto* t = static_cast<CTabCtrl*>(d->GetDlgItem(dlg::ktab));
        CRect r;
        ASSERT_TRUE(t->GetItemRect(n, &r));
        ASSERT_TRUE(mxtest::click_at(t->m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        mxtest::pump();
        ASSERT_TRUE(d->page(n)->IsWindowVisible()) << "tab " << n;
    }
    // Answers null, with a failure already noted, when the window is not the wizard; callers still
    // have to stop on null before using it.
    static dlg* wizard(HWND h) {
        auto* d = dynamic_cast<dlg*>(CWnd::FromHandle(h));
        EXPECT_NE(d, nullptr);
        return d;
    }
    // The maker's list the template switch needs, with no maker layout (a
    // row without a file name shows none).
    mxtest::TempDir dir;
    // The table has one row, with the code 01 and an empty file name. reset gives the table its
    // file and load reads the row, so they run in this order, after the file is written.
    void SetUp() override {
        ViewerTest::SetUp();
        const std::string master = dir.file("zantmqv.dt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before reset and load use it.
        std::ofstream(master)
            << "!!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2\n"
               "!!schema |mqv|mqv_code string l40|mqv_template_filename string l200|*zantmqk2 mqv_code\n"
               "!!datasize 1\n"
               "!!specline |mqv_code|mqv_template_filename\n"
               "!!dataline |01|\n";
        ASSERT_EQ(mzantmqv.reset(master.c_str()), 0);
        ASSERT_EQ(mzantmqv.load(), 0);
    }
    void TearDown() override {
        // Drops the table before the base fixture is torn down. dir is a member and outlives
        // TearDown, so the table has let go of its file by the time dir is destroyed.
        mzantmqv.reset(nullptr);
        ViewerTest::TearDown();
    }
    // Renders the window into MX_RENDER_DIR when it is set.
    static void render(HWND h, const char* file) {
        const char* out = std::getenv("MX_RENDER_DIR");
        if (!out) return;
        // Lets pending paint messages run first, so the picture shows the state after the last
        // move.
        mxtest::pump();
        const mxtest::image im = mxtest::grab(h);
        ASSERT_GT(im.width, 0);
        QImage q(im.width, im.height, QImage::Format_RGB32);
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                // A COLORREF keeps red in its lowest byte while Format_RGB32 keeps blue there, so
                // the channels are taken apart and not copied as one number.
                const COLORREF c = im.at(x, y);
                q.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
            }
        EXPECT_TRUE(q.save((std::string(out) + "/" + file).c_str()));
    }
};

// Every kind offered opens a viewer of that kind from its container line.
TEST_F(Wizard, KindsAreTheViewersOwn) {
    // The count is fixed on purpose of the loop below: an empty or shortened list would otherwise
    // pass without checking the kinds that are gone.
    ASSERT_EQ(dlg::kinds().size(), 14u);
    for (const dlg::kindrow& k : dlg::kinds()) {
        // Empty fields give a line of just the container word and -type. The windows stay open
        // through the loop, so the one just opened is the last of views().
        ASSERT_EQ(open(dlg::containerline(makewin(0, k.kind, "", "", 0, "")).c_str()), 0) << k.type;
        EXPECT_EQ(views().back()->getlayout(), k.kind) << k.type;
    }
}

// The rows fix the order of the options: report or template, cocode, iscompany, startset, type. In
// them -iscompany stands where a cocode or a start set is written and is left out otherwise. Kind
// 11 drops the report and the entity "5" but keeps the start set, kind 3 drops the start set, and
// kind 17 drops all of them.
TEST_F(Wizard, ContainerLines) {
    const struct {
        win w;
        const char* line;
    } cases[] = {
        {makewin(0, 11, "", "", 0, ""), "ReportContainer -type{MR-ME-GG}"},
        // Options stand only where the kind uses them.
        {makewin(0, 11, "ZANT|R1|DEF", "5", 0, "USER|mine"),
         "ReportContainer -iscompany{0} -startset{USER|mine} -type{MR-ME-GG}"},
        {makewin(0, 3, "ZANT|R1|DEF", "500325", 0, "USER|mine"),
         "ReportContainer -report_code{ZANT|R1|DEF} -cocode{500325} -iscompany{0} -type{SR-SE-GG}"},
        {makewin(1, 3, "USER|c/t.tpl", "USER|set", 2, ""),
         "ChartContainer -template{USER|c/t.tpl} -cocode{USER|set} -iscompany{2} -type{SR-SE-GG}"},
        {makewin(0, 14, "", "nifty", 1, ""), "ReportContainer -cocode{nifty} -iscompany{1} -type{SE-GG}"},
        {makewin(0, 5, "ZANT|R2|S1", "", 0, "ZANT|Banks"),
         "ReportContainer -report_code{ZANT|R2|S1} -iscompany{0} -startset{ZANT|Banks} -type{SR-ME-GG}"},
        {makewin(1, 17, "ZANT|T", "1", 0, "USER|x"), "ChartContainer -type{GG}"},
    };
    for (const auto& c : cases) EXPECT_EQ(dlg::containerline(c.w), c.line);
}

// A place is left, top, right and bottom in percent of the area. Two columns with an odd count let
// the last window span the full width, so the third of three gets 0, 50, 100, 100. Large first
// gives the first window 60 percent of the width and shares the rest by height: two others get 50
// each. A single window takes everything.
TEST_F(Wizard, Arrangements) {
    using places = std::vector<std::array<double, 4>>;
    const struct {
        int n, how;
        places want;
    } cases[] = {
        {2, dlg::aviewer, {{0, 0, 100, 50}, {0, 50, 100, 100}}},
        {3,
         dlg::astacked,
         {{0, 0, 100, 100.0 / 3}, {0, 100.0 / 3, 100, 200.0 / 3}, {0, 200.0 / 3, 100, 100}}},
        {2, dlg::asidebyside, {{0, 0, 50, 100}, {50, 0, 100, 100}}},
        {3, dlg::atwocolumns, {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 100, 100}}},
        {4, dlg::atwocolumns, {{0, 0, 50, 50}, {50, 0, 100, 50}, {0, 50, 50, 100}, {50, 50, 100, 100}}},
        {1, dlg::alargefirst, {{0, 0, 100, 100}}},
        {3, dlg::alargefirst, {{0, 0, 60, 100}, {60, 0, 100, 50}, {60, 50, 100, 100}}},
    };
    for (const auto& c : cases) {
        std::vector<win> w(static_cast<std::size_t>(c.n));
        dlg::arrange(w, c.how);
        for (std::size_t i = 0; i < w.size(); ++i)
            for (int k = 0; k < 4; ++k)
                EXPECT_DOUBLE_EQ(w[i].place[k], c.want[i][k]) << c.how << " " << i << " " << k;
    }
    // The user's own places stay.
    std::vector<win> w(1);
    w[0].place[0] = 7;
    dlg::arrange(w, dlg::acustom);
    EXPECT_EQ(w[0].place[0], 7);
}

// The road a user takes: the ribbon command opens the wizard, three windows
// are composed and placed, the file is saved; the layout reader reads back
// what was composed, and Load Layout Template opens the three windows where
// they were placed.
TEST_F(Wizard, ComposeSaveAndLoad) {
    // The file as it must be byte for byte: CR LF between the lines and none after the last,
    // places with six decimals, a bar between the edges and an @ between the windows. The 90 of
    // the third window is the edge typed by hand where the arrangement gave 100.
    const char* want =
        "DESC=Desk of three\r\n"
        "ReportContainer -iscompany{0} -startset{USER|mine} -type{MR-ME-GG}\r\n"
        "ChartContainer -template{ZANT|T1} -cocode{500325} -iscompany{0} -type{SR-SE-GG}\r\n"
        "ReportContainer -type{ME}\r\n"
        "WINPOS=0.000000|0.000000|60.000000|100.000000@60.000000|0.000000|100.000000|50.000000@"
        "60.000000|50.000000|90.000000|100.000000";
    // The lambda runs while the SendMessage below is still inside the wizard's modal loop, so the
    // responder must exist before the command is sent. It captures by reference, which holds
    // because the test's locals outlive that call.
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                              dlg* d = wizard(h);
                              ASSERT_NE(d, nullptr);
                              CWnd* p0 = d->page(0);
                              type(p0, dlg::kstartset, "USER|mine");
                              // Add makes the new window the current one, so the moves that follow
                              // edit the second window and leave the first as it stands.
                              press(p0, dlg::kadd);
                              pick(p0, dlg::kcontainer, 1);
                              pickkind(p0, 3);
                              type(p0, dlg::kreport, "ZANT|T1");
                              // The spaces are typed on purpose: the expected line holds
                              // -cocode{500325}, so the value is trimmed before it is written.
                              type(p0, dlg::kentity, " 500325 ");
                              pick(p0, dlg::kentitykind, 0);
                              press(p0, dlg::kadd);
                              // No container is picked for the third window, yet its expected line
                              // is a ReportContainer: a new window does not take over the chart
                              // choice of the one before it.
                              pickkind(p0, 15);
                              tab(d, 1);
                              CWnd* p1 = d->page(1);
                              pick(p1, dlg::karrange, dlg::alargefirst);
                              pick(p1, dlg::kwhich, 2);
                              // The four edge fields have consecutive ids in the order left, top,
                              // right, bottom, so kleft + 2 is the right edge. Changing one edge
                              // by hand turns the arrangement to custom, and the other windows
                              // keep the places that large first gave them.
                              type(p1, dlg::kleft + 2, "90");
                              EXPECT_EQ(d->arrangementof(), dlg::acustom);
                              tab(d, 2);
                              CWnd* p2 = d->page(2);
                              type(p2, dlg::kname, "my-desk");
                              type(p2, dlg::kdesc, "Desk of three");
                              CString shown;
                              // The preview text is read before OK, so the same string checks both
                              // what the user is shown and what is later found on disk.
                              d->GetDlgItemText(dlg::ktext, shown);
                              EXPECT_EQ(std::string(shown.GetString()), want) << "the preview is the file";
                              render(h, "wizard_compose.png");
                              press(d, IDOK);
                          }),
                          dlg::IDD}});
    // Select Layout Template is the viewer's own command, enabled on the
    // frame's route without the application mapping it.
    CCmdUI ui;
    ui.m_nID = kselect;
    ui.DoUpdate(frame, TRUE);
    EXPECT_TRUE(ui.m_enabled);
    frame->SendMessage(WM_COMMAND, kselect);
    // One window seen means the wizard alone came up and no message box followed the save.
    ASSERT_EQ(r.seen(), 1u);
    const std::string path = userfile("my-desk.mqv");
    EXPECT_EQ(readfile(path), want);

    layoutlines back;
    ASSERT_EQ(readlayoutlines(path.c_str(), back), 0);
    const std::vector<std::string> lines = {
        "ReportContainer -iscompany{0} -startset{USER|mine} -type{MR-ME-GG}",
        "ChartContainer -template{ZANT|T1} -cocode{500325} -iscompany{0} -type{SR-SE-GG}",
        "ReportContainer -type{ME}",
    };
    EXPECT_EQ(back.containers, lines);
    // The reader hands back the places without their key, so the key is put in front again before
    // the comparison with the tail of the file's text.
    EXPECT_EQ("WINPOS=" + back.winpos, std::string(want).substr(std::string(want).find("WINPOS=")));
    char desc[200];
    cqvstyledlg::description(desc, sizeof desc, path.c_str());
    EXPECT_STREQ(desc, "Desk of three");

    // Load Layout Template lists it among the user's layouts and opens it.
    mxtest::responder load({{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                                 auto* s = dynamic_cast<cqvstyledlg*>(CWnd::FromHandle(h));
                                 ASSERT_NE(s, nullptr);
                                 // One row, because the maker's row has no file name and the user
                                 // folder holds just the file saved above. The first column shows
                                 // the name without its extension.
                                 ASSERT_EQ(s->list.GetItemCount(), 1);
                                 EXPECT_EQ(std::string(s->list.GetItemText(0, 0).GetString()), "my-desk");
                                 EXPECT_EQ(std::string(s->list.GetItemText(0, 2).GetString()),
                                           "Desk of three");
                                 s->list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
                                 mxtest::click(h, IDOK);
                             }),
                             cqvstyledlg::IDD}});
    frame->SendMessage(WM_COMMAND, kload);
    mxtest::pump();
    std::vector<crepview*> v = views();
    ASSERT_EQ(v.size(), 3u);
    // inits gathers the text of every container in the order they are made, so this also checks
    // that the windows open in the order of the file's lines and that nothing opened a container
    // earlier in the test.
    EXPECT_EQ(viewertest::reccontainer::inits, lines);
    const int kinds[] = {11, 3, 15};
    const int boxes[] = {crepview::kreport, crepview::kchart, crepview::kreport};
    CRect client;
    frame->GetClientRect(&client);
    const double pct[3][4] = {{0, 0, 60, 100}, {60, 0, 100, 50}, {60, 50, 90, 100}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i]->getlayout(), kinds[i]) << i;
        EXPECT_EQ(v[i]->containerkind(), boxes[i]) << i;
        CRect fr;
        v[i]->GetParentFrame()->GetWindowRect(&fr);
        // GetWindowRect answers in screen coordinates, while the places are relative to the area
        // that holds the report windows, so the rectangle is converted first. With a client width
        // of 1000, the third window's edges 60 and 90 must lie at 600 and 900, give or take the
        // one pixel that rounding may cost.
        v[i]->GetParentFrame()->GetParent()->ScreenToClient(&fr);
        EXPECT_NEAR(fr.left, pct[i][0] * client.Width() / 100, 1) << i;
        EXPECT_NEAR(fr.top, pct[i][1] * client.Height() / 100, 1) << i;
        EXPECT_NEAR(fr.right, pct[i][2] * client.Width() / 100, 1) << i;
        EXPECT_NEAR(fr.bottom, pct[i][3] * client.Height() / 100, 1) << i;
    }
    char name[200] = {};
    // The document keeps the file name with its extension, while the start-up setting checked
    // below holds the id form, the prefix USER- and the name without extension.
    doc()->getlayoutname(name, sizeof name);
    EXPECT_STREQ(name, "my-desk.mqv");
    char setting[300] = {};
    winifind("On_Merovanix_Start_Up", "ReportChartTemplate")->totext(setting);
    EXPECT_STREQ(setting, "USER-my-desk");
}

// Bad input: a message that says what is wrong, the wizard stays open on
// the tab concerned, and no file is written or changed.
TEST_F(Wizard, BadInputWritesNothing) {
    // Must be written before the snapshot below, or the file would count as a change. It serves
    // the rows "taken" and "Taken.MQV", which are both refused: names are compared without regard
    // to case and with the extension taken off.
    layoutfile("Taken.mqv", "DESC=old\r\nReportContainer -type{SR}\r\n");
    // One character over the limit; 195 and the four of ".mqv" make a file name of 199.
    const std::string toolong(196, 'n');
    // The name ".mqv" gets the message for an empty name and not the one about a leading dot, so
    // the extension comes off before the other checks. Rows that type a report use kind 6, since
    // kind 11 disables that field. Braces enclose the values of a container line, so a value
    // holding one could not be read back.
    const struct {
        const char* name;
        const char* desc;
        int kind;            // the first window's panes
        const char* report;  // its report
        const char* left;    // its left place ("" the viewer tiles)
        const char* message;
        int tab;
    } cases[] = {
        {"", "", 11, "", "", "Please enter a name for the layout template.", 2},
        {"   ", "", 11, "", "", "Please enter a name for the layout template.", 2},
        {".mqv", "", 11, "", "", "Please enter a name for the layout template.", 2},
        {"../escape", "", 11, "", "", "cannot hold \\ / : * ? \" < > | or begin with a dot.", 2},
        {"a\\b", "", 11, "", "", "cannot hold", 2},
        {"c:x", "", 11, "", "", "cannot hold", 2},
        {".hidden", "", 11, "", "", "cannot hold", 2},
        {"a.mqv.b", "", 11, "", "", "may end in \".mqv\" but not hold it elsewhere.", 2},
        {toolong.c_str(), "", 11, "", "", "at most 195 characters.", 2},
        {"taken", "", 11, "", "",
         "A layout template named \"taken\" already exists. Please choose another name.", 2},
        {"Taken.MQV", "", 11, "", "", "already exists", 2},
        {"fine", "a=b", 11, "", "", "A description is one line of at most 1000 characters without \"=\".", 2},
        {"fine", "", 6, "R1", "", "Window 1: a report is written ZANT|name|shade or USER|file|shade.", 0},
        {"fine", "", 6, "ZANT|{R1}|DEF", "", "Window 1: a value is one line", 0},
        {"fine", "", 6, "ZANT|DESC=x|DEF", "", "Window 1: a value is one line", 0},
        {"fine", "", 11, "", "120", "Window 1: its place needs numbers from 0 to 100", 1},
        {"fine", "", 11, "", "x", "Window 1: its place needs numbers from 0 to 100", 1},
    };
    const std::set<std::string> before = userfiles();
    for (const auto& c : cases) {
        const std::string name = c.name;
        bool open = false;
        int shown = -1;
        // Two answers are queued: the wizard and then the message box, which comes up inside the
        // press of OK. The message column may hold just a part of the full text.
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                                  dlg* d = wizard(h);
                                  ASSERT_NE(d, nullptr);
                                  pickkind(d->page(0), c.kind);
                                  if (*c.report) type(d->page(0), dlg::kreport, c.report);
                                  // The fields of the other pages are filled without clicking
                                  // their tabs, so the tab found afterwards is the one the wizard
                                  // turned to by itself when it refused the input.
                                  if (*c.left) type(d->page(1), dlg::kleft, c.left);
                                  type(d->page(2), dlg::kname, name.c_str());
                                  type(d->page(2), dlg::kdesc, c.desc);
                                  press(d, IDOK);
                                  // Read after the message box has been answered and before
                                  // EndDialog, as that call would close the window whatever the
                                  // wizard had done.
                                  open = ::IsWindow(h) && d->savedpath().empty();
                                  for (int i = 0; i < 3; ++i)
                                      if (d->page(i)->IsWindowVisible()) shown = i;
                                  // Ends the modal loop, which the refused OK left running;
                                  // without it createlayouttemplate would not return. The IDCANCEL
                                  // expected below is this one.
                                  d->EndDialog(IDCANCEL);
                              }),
                              dlg::IDD},
                             {modal_kind::message_box, "", c.message, mxtest::answer(IDOK)}});
        EXPECT_EQ(svc::viewer().createlayouttemplate(frame), IDCANCEL) << c.message;
        EXPECT_TRUE(open) << c.message;
        EXPECT_EQ(shown, c.tab) << c.message;
        EXPECT_EQ(userfiles(), before) << c.message;
    }
    EXPECT_EQ(readfile(userfile("Taken.mqv")), "DESC=old\r\nReportContainer -type{SR}\r\n");
}

// The names the wizard takes are the names the layout resolver finds.
TEST_F(Wizard, SavedNamesResolve) {
    // Outer spaces go and inner ones stay, dashes and the case of the name are kept, and an
    // extension typed in any case is written as ".mqv". The names with dashes matter because the
    // id puts one more after USER, so the resolver must not split at a later one.
    const struct {
        const char* typed;
        const char* file;
    } cases[] = {
        {"plain", "plain.mqv"}, {"  spaced name  ", "spaced name.mqv"}, {"with-dash-es", "with-dash-es.mqv"},
        {"ext.MQV", "ext.mqv"}, {"Mixed_Case9", "Mixed_Case9.mqv"},
    };
    // One window with its defaults gives a MR-ME-GG report container. Arrangement 0 writes no
    // WINPOS line, so the expected text ends after the container line.
    const std::vector<win> wins(1);
    for (const auto& c : cases) {
        std::string why;
        ASSERT_EQ(dlg::save(glob.userrepsdir, c.typed, "d", wins, 0, why), 0) << c.typed << ": " << why;
        EXPECT_EQ(why, "");
        const std::string path = userfile(c.file);
        EXPECT_EQ(readfile(path), "DESC=d\r\nReportContainer -type{MR-ME-GG}\r\n") << c.typed;
        char resolved[1000];
        // Starts at -1 so that the 0 checked below can only come from layoutpath, which reports a
        // user layout that way.
        int maker = -1;
        const std::string id = "USER-" + dlg::plainname(c.typed);
        ASSERT_EQ(layoutpath(resolved, sizeof resolved, &maker, id.c_str()), 0) << id;
        EXPECT_EQ(std::string(resolved), path);
        EXPECT_EQ(maker, 0);
        // The same name again is refused and leaves the file.
        EXPECT_EQ(dlg::save(glob.userrepsdir, c.typed, "other", wins, 0, why), -1) << c.typed;
        EXPECT_NE(why.find("already exists"), std::string::npos) << why;
        // The refused save carried the description "other", so an overwritten file would show here
        // although its name is unchanged.
        EXPECT_EQ(readfile(path), "DESC=d\r\nReportContainer -type{MR-ME-GG}\r\n") << c.typed;
    }
    // A folder that takes no file: a message, nothing left behind.
    std::string why;
    // The folder "none" does not exist and save does not create it, so the write itself fails,
    // after the name has passed its checks.
    EXPECT_EQ(dlg::save((std::string(glob.userrepsdir) + "/none").c_str(), "x", "", wins, 0, why), -1);
    EXPECT_NE(why.find("could not be written"), std::string::npos) << why;
}

// The pages keep what the kind uses: fields a kind does not use are
// disabled, and the buttons follow the count; the preview draws the window
// being edited in its caption colour.
TEST_F(Wizard, PagesAndPreview) {
    mxtest::responder r(
        {{modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
              dlg* d = wizard(h);
              ASSERT_NE(d, nullptr);
              CWnd* p0 = d->page(0);
              auto enabled = [&](int id) { return p0->GetDlgItem(id)->IsWindowEnabled() != FALSE; };
              // The flags follow the options each kind writes: kind 3 takes a report and an
              // entity, kind 11 a start set, kind 17 nothing. The entity's kind is enabled
              // together with the entity.
              const struct {
                  int kind;
                  bool report, entity, startset;
              } kinds[] = {{11, false, false, true},
                           {3, true, true, false},
                           {4, true, false, true},
                           {14, false, true, false},
                           {17, false, false, false}};
              for (const auto& k : kinds) {
                  pickkind(p0, k.kind);
                  EXPECT_EQ(enabled(dlg::kreport), k.report) << k.kind;
                  EXPECT_EQ(enabled(dlg::kentity), k.entity) << k.kind;
                  EXPECT_EQ(enabled(dlg::kentitykind), k.entity) << k.kind;
                  EXPECT_EQ(enabled(dlg::kstartset), k.startset) << k.kind;
              }
              EXPECT_FALSE(enabled(dlg::kremove)) << "one window stays";
              // Starts at 1 because the wizard opens with one window: seven presses make eight,
              // and Add is then disabled.
              for (int i = 1; i < dlg::kmaxwindows; ++i) press(p0, dlg::kadd);
              EXPECT_EQ(d->windows().size(), 8u);
              EXPECT_FALSE(enabled(dlg::kadd));
              EXPECT_FALSE(enabled(dlg::kdown));
              // The window added last is current, at index 7, which is why Down is disabled;
              // moving it up takes the selection along to index 6.
              press(p0, dlg::kup);
              EXPECT_EQ(d->current(), 6);
              press(p0, dlg::kremove);
              EXPECT_EQ(d->windows().size(), 7u);
              EXPECT_TRUE(enabled(dlg::kadd));
              render(h, "wizard_windows.png");
              tab(d, 1);
              pick(d->page(1), dlg::karrange, dlg::atwocolumns);
              render(h, "wizard_places.png");
              const mxtest::image im = mxtest::grab(h);
              int caption = 0;
              // Counts exact matches of the caption colour. The limit is far below a full caption,
              // so text drawn over it does not matter.
              for (COLORREF c : im.pixels) caption += c == RGB(0, 84, 166);
              EXPECT_GT(caption, 20) << "the edited window's caption";
              // Made larger, the preview grows with it.
              CRect small, wide, box, bigbox;
              d->GetWindowRect(&small);
              d->GetDlgItem(dlg::kpreview)->GetWindowRect(&box);
              // Multiplies before dividing: in whole numbers 8 / 5 alone would be 1 and the width
              // would not grow, while 500 * 8 / 5 gives 800.
              d->MoveWindow(small.left, small.top, small.Width() * 8 / 5, small.Height() * 3 / 2);
              mxtest::pump();
              d->GetDlgItem(dlg::kpreview)->GetWindowRect(&bigbox);
              EXPECT_GT(bigbox.Width(), box.Width());
              EXPECT_GT(bigbox.Height(), box.Height());
              render(h, "wizard_large.png");
              d->EndDialog(IDCANCEL);
          }),
          dlg::IDD}});
    EXPECT_EQ(svc::viewer().createlayouttemplate(frame), IDCANCEL);
    // Cancelling drops the seven composed windows; the folder is as empty as before the wizard
    // opened.
    EXPECT_TRUE(userfiles().empty());
}

}  // namespace wizardtest
