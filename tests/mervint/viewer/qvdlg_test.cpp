// The report viewer in real report windows: layout kinds and their panes,
// start sets from the option and the setting, names, the delegate's
// neutral answers, the split geometry, the report tree with classes,
// favourites and user reports, dragging and copying, the report search,
// the entity list with its start sets, the context menus and a picture.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cwinappex.h"
#include "core/ceab.h"
#include "core/cglob.h"
#include "mfc/wnd/winmsg.h"
#include "qvtest.h"
#include "settings/cwini.h"

namespace {

using mx::modal_kind;
using qvtest::QvTest;
using Qv = QvTest;

// Reads the control's own style bit instead of asking whether it is visible on screen, so a hidden
// parent window does not change the answer. A control that does not exist counts as not shown.
bool dlgshown(cqvdlg* q, int id) {
    CWnd* w = q->GetDlgItem(id);
    return w && (w->GetStyle() & WS_VISIBLE);
}

// The control's rectangle in the dialog's client coordinates, the system the split tests calculate
// in. The control must exist, since its pointer is used unchecked.
CRect dlgrectof(cqvdlg* q, int id) {
    CRect r;
    q->GetDlgItem(id)->GetWindowRect(&r);
    q->ScreenToClient(&r);
    return r;
}

// The favourites file as text with one "\n" after each line. A file that cannot be opened gives
// "(none)", which keeps it apart from an empty file, which gives "".
std::string favfile() {
    ceab f;
    std::string out;
    if (f.fopen((std::string(glob.userrepsdir) + "/" + glob.favreps).c_str(), "rb") != 0) return "(none)";
    char line[4001];
    int rc;
    do {
        // The buffer is cleared before each read and looked at before rc is tested. A last line
        // that arrives together with the end code is therefore kept, and an end without text adds
        // nothing. Blank lines are dropped.
        line[0] = 0;
        rc = f.readline(line);
        if (line[0]) (out += line) += "\n";
    } while (rc == 0);
    f.close();
    return out;
}

// Each row of the table gives a type string, the expected return code and kind, and which of the
// tree, entity list, grid and description panes must show.
TEST_F(Qv, LayoutKindsShowTheirPanes) {
    const struct {
        const char* line;
        int rc, kind;
        bool tree, list, grid, desc;
    } rows[] = {
        {"ReportContainer -type{SR}", 0, 6, false, false, true, false},
        {"ReportContainer -type{SE} -cocode{123} -iscompany{0}", 0, 14, false, false, true, false},
        {"ReportContainer -type{SR-SE} -cocode{123} -iscompany{0}", 0, 3, false, false, true, false},
        {"ReportContainer -type{MR}", 0, 7, true, false, false, false},
        {"ReportContainer -type{MR-SE}", 0, 8, true, false, false, false},
        {"ReportContainer -type{ME}", 0, 15, false, true, false, false},
        {"ReportContainer -type{SR-ME-GG}", 0, 5, false, true, true, true},
        {"ReportContainer -type{MR-GG}", 0, 12, true, false, true, true},
        {"ReportContainer -type{MR-ME}", 0, 10, true, true, false, false},
        {"ReportContainer -type{MR-ME-GG}", 0, 11, true, true, true, true},
        {"ReportContainer -type{XX}", -1, 0, false, false, false, false},
    };
    for (const auto& r : rows) {
        // Each row gets a window of its own, and the container is created by a direct call so that
        // its return code can be compared.
        ASSERT_EQ(open(nullptr), 0);
        crepview* host = views().back();
        EXPECT_EQ(host->createcontainer(r.line), r.rc) << r.line;
        // A viewer exists even after the failing type XX, then with kind 0 and no panes, so the
        // checks below hold for that row too.
        auto* q = dynamic_cast<cqvdlg*>(host->container());
        ASSERT_NE(q, nullptr) << r.line;
        EXPECT_EQ(q->getlayout(), r.kind) << r.line;
        EXPECT_EQ(dlgshown(q, cqvdlg::ktree), r.tree) << r.line;
        EXPECT_EQ(dlgshown(q, cqvdlg::krepsearch), r.tree) << r.line;
        EXPECT_EQ(dlgshown(q, cqvdlg::knext), r.tree) << r.line;
        EXPECT_EQ(dlgshown(q, cqvdlg::klist), r.list) << r.line;
        EXPECT_EQ(dlgshown(q, cqvdlg::kcosearch), r.list) << r.line;
        EXPECT_EQ(dlgshown(q, cqvdlg::kgrid), r.grid) << r.line;
        EXPECT_EQ(dlgshown(q, cqvdlg::kdesc), r.desc) << r.line;
        EXPECT_FALSE(dlgshown(q, cqvdlg::kfmtcombo)) << r.line;
        EXPECT_FALSE(dlgshown(q, cqvdlg::kstrip)) << r.line;
        // The layout's own delegate, owned by the viewer (none for a kind
        // without panes).
        EXPECT_EQ(q->delegate == &q->neutral, r.kind == 0) << r.line;
        EXPECT_EQ(q->delegate->owner, q) << r.line;
    }
}

// Uses viewers without a window, which is enough for the names, the starting values and the
// delegate.
TEST_F(Qv, NamesPlaceholdersAndNeutralAnswers) {
    // The counter behind the names is shared by all viewers, so it is reset here; otherwise the
    // numbers would depend on which tests ran before.
    cqvdlg::resetnames();
    cqvdlg a("", nullptr, nullptr, nullptr), b("", nullptr, nullptr, nullptr),
        c("", nullptr, nullptr, nullptr);
    EXPECT_STREQ(a.qvname, "1");
    EXPECT_STREQ(b.qvname, "2");
    EXPECT_STREQ(c.qvname, "3");
    // The name is the given prefix followed by the running number, so the fourth viewer is "x4"
    // and not "x1".
    cqvdlg d("x", nullptr, nullptr, nullptr);
    EXPECT_STREQ(d.qvname, "x4");
    EXPECT_STREQ(a.repplaceholder, "  < Search Report >   ");
    EXPECT_STREQ(a.coplaceholder, "  < Search Company / Index >    ");
    EXPECT_EQ(a.splitratio, -1);
    EXPECT_EQ(a.searchon, 1);
    EXPECT_STREQ(a.last.file, "");

    // A plain ccbqvdata is the neutral delegate. It is called here without a view.
    cqvdlg::ccbqvdata n;
    char buf[40], buf2[40];
    int mode = 0;
    // Calls that should fetch or set something answer -1, meaning nothing was done. The questions
    // and notifications in the next list answer 0, so a caller can tell the two groups apart.
    const int getters[] = {n.openmasters(nullptr, 1),
                           n.setreportkey(nullptr, "k"),
                           n.getreportkey(nullptr, buf, 40),
                           n.setreport(nullptr, "c", "s"),
                           n.getreport(nullptr, buf, 40, buf2, 40),
                           n.showreport(nullptr, "c", "s"),
                           n.getdocreport(nullptr, buf, 40, buf2, 40),
                           n.getentities(nullptr, buf, 40),
                           n.getreporttitle(nullptr, buf, 40),
                           n.getentityname(nullptr, buf, 40),
                           n.getentity(nullptr, buf, 40),
                           n.setentity(nullptr, "0|a|1"),
                           n.setprintcmd(nullptr, "p"),
                           n.printcmd(nullptr, buf, 40, 0),
                           n.exportcmd(nullptr, buf, 40, "p", ""),
                           n.exportmanycmd(nullptr, buf, 40, 0, "", "", ""),
                           n.parseexportcmd(nullptr, buf, 40, buf2, 40, ""),
                           n.parseexportmanycmd(nullptr, "", &mode, buf, 40, buf2, 40)};
    for (int rc : getters) EXPECT_EQ(rc, -1);
    const int questions[] = {
        n.isuserreport(nullptr),       n.shadedesc(buf, 40, "SA"),      n.entitychanged(nullptr, "x"),
        n.reportchanged(nullptr, "x"), n.init(nullptr, "-type{MR}"),    n.reset(nullptr),
        n.clearentity(nullptr),        n.reportfile(nullptr, "f", "s"), n.rememberreport(nullptr, nullptr),
        n.rememberentity(nullptr)};
    for (int rc : questions) EXPECT_EQ(rc, 0);
    // attach makes the viewer the owner; null gives the neutral one back.
    EXPECT_EQ(a.attach(&n, nullptr), 0);
    EXPECT_EQ(a.delegate, &n);
    EXPECT_EQ(n.owner, &a);
    // Also needed for the order of destruction: n is declared after a and goes first, so a must
    // not still point to it at the end of the test.
    a.attach(nullptr, nullptr);
    EXPECT_EQ(a.delegate, &a.neutral);
}

// The setting separates its fields with "~" and the start set with "|". "ZANT~a~Steel Set" becomes
// "ZANT|Steel Set", leaving out the middle field, while USER takes its file from the second field.
// A missing set name leaves "zant|", and USER alone gives an empty start set. An option on the
// line wins over the setting.
TEST_F(Qv, StartSetFromSettingAndOption) {
    const struct {
        const char* setting;
        const char* line;
        const char* set;
    } rows[] = {
        {"ZANT~a~Steel Set", "ReportContainer -type{ME}", "ZANT|Steel Set"},
        {"zant~a", "ReportContainer -type{ME}", "zant|"},
        {"USER~mine.psu", "ReportContainer -type{ME}", "USER|mine.psu"},
        {"USER", "ReportContainer -type{ME}", ""},
        {"ZANT~a~Steel Set", "ReportContainer -type{ME} -startset{USER|x.psu}", "USER|x.psu"},
    };
    for (const auto& r : rows) {
        // The setting is written before the viewer opens, because the start set is worked out
        // during opening.
        winisettext("Report_Viewer", "DefaultSetToLoad", r.setting);
        cqvdlg* q = openviewer(r.line);
        ASSERT_NE(q, nullptr) << r.line;
        EXPECT_STREQ(q->startset, r.set) << r.setting;
    }
}

// The ratio is in thousandths of the client width. With 300 and a width of 1000 the split lies at
// 300: the left panes end at 299, the grid starts at 301 and, being 691 wide, ends at 992.
TEST_F(Qv, SplitFollowsTheRatio) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    EXPECT_GT(q->splitratio, 0) << "set at init for a pane beside the grid";
    q->splitratio = 300;
    q->MoveWindow(0, 0, 1000, 500, TRUE);
    mxtest::pump();
    CRect c;
    q->GetClientRect(&c);
    // The pixel values below hold only for this client width, so it is asserted before they are
    // compared.
    ASSERT_EQ(c.Width(), 1000);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kgrid).left, 301);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kgrid).Width(), 691);
    EXPECT_EQ(dlgrectof(q, cqvdlg::ktree).right, 299);
    EXPECT_EQ(dlgrectof(q, cqvdlg::klist).right, 299);
    EXPECT_EQ(dlgrectof(q, cqvdlg::knext).right, 299);
    // The search box gives way to the Next button and ends one pixel before it.
    EXPECT_EQ(dlgrectof(q, cqvdlg::krepsearch).right, dlgrectof(q, cqvdlg::knext).left - 1);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kgrid).bottom, dlgrectof(q, cqvdlg::klist).bottom);
    // The format caption and the strip start right of the tree.
    EXPECT_EQ(dlgrectof(q, cqvdlg::kfmtcap).left, 303);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kstrip).left, 303);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kstrip).right, dlgrectof(q, cqvdlg::kgrid).right);
    // A resize keeps the share.
    q->MoveWindow(0, 0, 800, 500, TRUE);
    mxtest::pump();
    // 300 thousandths of 800 is 240, which puts the tree's right edge at 239 and the grid's left
    // edge at 241.
    EXPECT_EQ(dlgrectof(q, cqvdlg::ktree).right, 239);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kgrid).left, 241);
    // The pane hidden: grid and strip from the tree's left edge, the grid
    // 8 pixels short of the right edge.
    q->panehidden = 1;
    q->MoveWindow(0, 0, 1000, 500, TRUE);
    mxtest::pump();
    const int left = dlgrectof(q, cqvdlg::ktree).left;
    EXPECT_EQ(dlgrectof(q, cqvdlg::kgrid).left, left);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kgrid).right, 992);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kstrip).left, left);
    EXPECT_EQ(dlgrectof(q, cqvdlg::kfmtcap).left, left);
    // The lock overlay is centred where it is smaller than the dialog; in
    // a dialog narrower than the overlay its x stays where the anchors
    // put it.
    ASSERT_TRUE(q->lock.m_hWnd);
    CRect l;
    q->lock.GetWindowRect(&l);
    const int lw = l.Width(), lh = l.Height();
    // The narrow case below makes the dialog lw - 10 wide, so the overlay has to be wide enough
    // for that to remain a sensible size.
    ASSERT_GT(lw, 20);
    q->MoveWindow(0, 0, 1000, 500, TRUE);
    q->lock.GetWindowRect(&l);
    q->ScreenToClient(&l);
    EXPECT_EQ(l.left, (1000 - lw) / 2);
    EXPECT_EQ(l.top, (500 - lh) / 2);
    // Only the width is made too small. The height of 400 is still used for centring, so the two
    // directions are decided separately.
    q->MoveWindow(0, 0, lw - 10, 400, TRUE);
    q->lock.GetWindowRect(&l);
    q->ScreenToClient(&l);
    // Centring would give (lw - 10 - lw) / 2 = -5, and the overlay must not be there.
    EXPECT_NE(l.left, (lw - 10 - lw) / 2);
    EXPECT_EQ(l.top, (400 - lh) / 2);
}

// A report code is read in pairs of digits, one pair per level. The value is that of the last pair
// that is not 00, and the level is its position counted from 0. So 0102000000 has value 2 at level
// 1, and 0102030405 has value 5 at level 4. An empty or all-zero code gives -1 for both.
TEST_F(Qv, ReportTreeLevelsImagesClasses) {
    const struct {
        const char* code;
        long long value;
        int level;
    } codes[] = {{"0102000000", 2, 1}, {"0000000000", -1, -1}, {"0100000000", 1, 0},
                 {"0102030405", 5, 4}, {"01", 1, 0},           {"", -1, -1}};
    for (const auto& c : codes) {
        EXPECT_EQ(cqvdlg::levelvalue(c.code), c.value) << c.code;
        EXPECT_EQ(cqvdlg::levelof(c.code), c.level) << c.code;
    }
    cqvdlg* q = openviewer("ReportContainer -type{MR}");
    ASSERT_NE(q, nullptr);
    // The headings from the report master come first, and the two folders the viewer adds itself
    // follow them.
    EXPECT_EQ(children(q, nullptr),
              (std::vector<std::string>{"Financials", "Key Ratios", "Favourites", "User reports"}));
    // An item's data is the value of its own level only, which is why Financials and Balance Sheet
    // both carry 1. The two folders carry 98 and 99 in place of a report value.
    const struct {
        const char* text;
        int image;
        long long data;
    } items[] = {{"Financials", 4, 1},
                 {"Balance Sheet", 1, 1},
                 {"Key Ratios", 2, 11},
                 {"Favourites", 4, 98},
                 {"User reports", 4, 99}};
    for (const auto& i : items) {
        HTREEITEM h = item(q, i.text);
        ASSERT_NE(h, nullptr) << i.text;
        // Starting from -1 makes a call that fills in nothing show up as a mismatch.
        int image = -1, sel = -1;
        q->tree.GetItemImage(h, image, sel);
        EXPECT_EQ(image, i.image) << i.text;
        EXPECT_EQ(sel, i.image) << i.text;
        EXPECT_EQ(q->tree.getdata64(h), i.data) << i.text;
    }
    EXPECT_EQ(q->tree.GetParentItem(item(q, "Balance Sheet")), item(q, "Financials"));
    // Class 1 has the prefix "0101" and class 2 has "11". A code belongs to a class when it begins
    // with the class's prefix, so 0101020000 is in class 1 and 1100000000 in class 2. Anything
    // else, including an empty code, is class 0.
    ASSERT_EQ(cqvdlg::classcount(1), 1);
    EXPECT_STREQ(cqvdlg::classentry(1, 0), "0101");
    ASSERT_EQ(cqvdlg::classcount(2), 1);
    EXPECT_STREQ(cqvdlg::classentry(2, 0), "11");
    EXPECT_EQ(cqvdlg::classcount(3), 0);
    EXPECT_EQ(cqvdlg::reportclass("0101020000"), 1);
    EXPECT_EQ(cqvdlg::reportclass("1100000000"), 2);
    EXPECT_EQ(cqvdlg::reportclass("0011000000"), 0) << "an A prefix never matches a code beginning with 0";
    EXPECT_EQ(cqvdlg::reportclass(""), 0);
}

// A refill from another report master: a title longer than an item's
// buffer is cut there, a report whose file is blank is a heading, a file
// name wider than a title (the master's schema allows it) is read safely,
// a report under a class prefix takes the class's image, and every item
// carries its level's value under the item of the level above.
TEST_F(Qv, ReportTreeRefillCutsTitlesAndKnowsHeadings) {
    cqvdlg* q = openviewer("ReportContainer -type{MR}");
    ASSERT_NE(q, nullptr);
    // The title is longer than the item's title buffer, and the file name is within the 250
    // characters its column allows.
    const std::string longtitle(250, 'T'), longfile(240, 'f');
    mreptree.reset(
        dir.write("reptree2.dt",
                  "!!schemasize nrec 1 ndx 2 ncol 5 nseg 2 nssp 800 ntyp 3\n"
                  "!!schema |reptree|report_code string l24|report_title string l204|reptree_filename "
                  "string l250|reptree_type string l200|pos si|*reptk1 report_code|#reptk2 ^pos "
                  "reptree_filename\n"
                  "!!datasize 4\n!!specline |report_code|report_title|reptree_filename|reptree_type\n"
                  "!!dataline |0100000000|Heading||\n"
                  "!!dataline |0101000000|Classed|classed|\n"
                  "!!dataline |0102000000|" +
                      longtitle +
                      "|   |\n"
                      "!!dataline |0102030000|Deep|" +
                      longfile + "|\n")
            .c_str());
    ASSERT_EQ(mreptree.load(), 0);
    // The old items are removed first; the count of 4 below would otherwise include those of the
    // first fill.
    q->tree.DeleteAllItems();
    q->fillreporttree();
    // One character of the buffer is needed for the terminating null, so ktitle - 1 characters of
    // the title remain.
    const std::string cut(cqvdlg::ktitle - 1, 'T');
    // Deep has the code 0102030000, so it hangs under the item for 0102, which is the one with the
    // cut title, and carries the value 3. The item for 0102 has only blanks as its file name and
    // so gets the heading image.
    const struct {
        std::string text;
        std::string parent;
        int image;
        long long data;
    } items[] = {{"Heading", "", cqvdlg::kheading, 1},
                 {"Classed", "Heading", 1, 1},
                 {cut, "Heading", cqvdlg::kheading, 2},
                 {"Deep", cut, 0, 3}};
    ASSERT_EQ(q->tree.GetCount(), 4u);
    for (const auto& i : items) {
        HTREEITEM h = item(q, i.text.c_str());
        ASSERT_NE(h, nullptr) << i.text;
        int image = -1, sel = -1;
        q->tree.GetItemImage(h, image, sel);
        EXPECT_EQ(image, i.image) << i.text;
        EXPECT_EQ(sel, i.image) << i.text;
        EXPECT_EQ(q->tree.getdata64(h), i.data) << i.text;
        // A root item has no parent, and the null handle is turned into an empty string to fit the
        // table.
        HTREEITEM p = q->tree.GetParentItem(h);
        EXPECT_EQ(p ? std::string(q->tree.GetItemText(p).GetString()) : std::string(), i.parent) << i.text;
    }
}

// Runs in two viewers of different layouts, so that a favourite added in one can be checked in the
// other.
TEST_F(Qv, DragCopyAndFavourites) {
    cqvdlg* q = openviewer("ReportContainer -type{MR}");
    cqvdlg* other = openviewer("ReportContainer -type{MR-GG}");
    ASSERT_NE(q, nullptr);
    ASSERT_NE(other, nullptr);
    cqvtree& t = q->tree;
    const HTREEITEM fav = item(q, "Favourites");
    // What may not be dragged.
    for (const char* text : {"Financials", "Favourites", "User reports"}) {
        // Headings and the two folders are refused, as is a null drag item, which is the state
        // before any drag.
        t.dragitem = item(q, text);
        EXPECT_EQ(t.candrag(), 0) << text;
    }
    t.dragitem = nullptr;
    EXPECT_EQ(t.candrag(), 0);
    t.dragitem = item(q, "Balance Sheet");
    EXPECT_EQ(t.candrag(), 1);
    // A report may not be dropped on another report or on an ordinary heading.
    EXPECT_EQ(t.candrop(t.dragitem, item(q, "Key Ratios")), 0);
    EXPECT_EQ(t.candrop(t.dragitem, item(q, "Financials")), 0);
    // The drop, twice: one copy, the file written, the other viewer told.
    for (int i = 0; i < 2; ++i) {
        // The drag state is set by hand and then finished with a button-up message, so the drop
        // runs through the tree's own handler without real mouse movement. On the second pass the
        // report is already among the favourites and no further copy is made.
        t.dragging = 1;
        t.dragitem = item(q, "Balance Sheet");
        t.droptarget = fav;
        t.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        mxtest::pump();
    }
    EXPECT_EQ(children(q, fav), std::vector<std::string>{"Balance Sheet"});
    const HTREEITEM copy = t.GetChildItem(fav);
    // A favourite carries its whole code as a number, not just its own level's value: the pairs 01
    // and 01 give 101.
    EXPECT_EQ(t.getdata64(copy), 101);
    // The file stores the report's file name, not its title or code.
    EXPECT_EQ(favfile(), "balsheet\n");
    EXPECT_EQ(children(other, item(other, "Favourites")), std::vector<std::string>{"Balance Sheet"});
    t.dragitem = copy;
    EXPECT_EQ(t.candrag(), 0) << "nothing inside the favourites";

    // A level code of 1, 2 and 3 and a long title.
    const HTREEITEM a = t.InsertItem("a", 0, 0, TVI_ROOT, TVI_LAST);
    t.setdata64(a, 1);
    const HTREEITEM b = t.InsertItem("b", 0, 0, a, TVI_LAST);
    t.setdata64(b, 2);
    const std::string title(60, 'T');
    const HTREEITEM c = t.InsertItem(title.c_str(), 2, 2, b, TVI_LAST);
    t.setdata64(c, 3);
    char code[21];
    // The code is put together from the item's ancestors, two digits per level. The last argument
    // decides whether it is filled with zeros to the 10 digits asked for or left at the 6 digits
    // in use.
    EXPECT_STREQ(t.levelcode(code, sizeof code, c, 10, 1), "0102030000");
    EXPECT_STREQ(t.levelcode(code, sizeof code, c, 10, 0), "010203");
    EXPECT_EQ(t.copyitem(c, fav), 1);
    HTREEITEM last = nullptr;
    // Walks to the last child, because the copy is added behind the favourite that is already
    // there.
    for (HTREEITEM i = t.GetChildItem(fav); i; i = t.GetNextSiblingItem(i)) last = i;
    // The pairs 01, 02 and 03 read as one number lose the leading zero, leaving 10203.
    EXPECT_EQ(t.getdata64(last), 10203);
    // The copied title is cut to 49 characters from the 60 given.
    EXPECT_EQ(t.GetItemText(last), CString(std::string(49, 'T').c_str()));

    // Favourite codes: "0" before an odd number of digits.
    cqvdlg::favouritecode(code, sizeof code, 123);
    EXPECT_STREQ(code, "0123000000");
    cqvdlg::favouritecode(code, sizeof code, 1234);
    EXPECT_STREQ(code, "1234000000");

    // Add To Favorite of Key Ratios; a viewer opened later loads both.
    t.SelectItem(item(q, "Key Ratios"));
    // addfavourite works on the selected tree item, so the report is selected first.
    q->addfavourite();
    EXPECT_EQ(favfile(), "balsheet\nratios\n") << "the unknown 10203 is not written";
    cqvdlg* later = openviewer("ReportContainer -type{MR}");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(children(later, item(later, "Favourites")),
              (std::vector<std::string>{"Balance Sheet", "Key Ratios"}));

    // Clear Favourite Report, as the ribbon forwards it by name: the folder
    // is emptied and so is the file, and a viewer opened afterwards (the
    // next session's) finds no favourite.
    cvu::argcur none;
    EXPECT_EQ(later->vcmd(nullptr, "OnEditClearFavourite", none), 0);
    EXPECT_TRUE(children(later, item(later, "Favourites")).empty());
    // An empty text and not "(none)": the file is still there but has no lines.
    EXPECT_EQ(favfile(), "");
    cqvdlg* next = openviewer("ReportContainer -type{MR}");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(children(next, item(next, "Favourites")).empty());
}

// Searches once with a hit and once without, and checks the walk through the tree that both rely
// on.
TEST_F(Qv, ReportSearchHitAndWrap) {
    cqvdlg* q = openviewer("ReportContainer -type{MR}");
    ASSERT_NE(q, nullptr);
    CWnd* next = q->GetDlgItem(cqvdlg::knext);
    EXPECT_FALSE(next->IsWindowEnabled());
    // The search starts at the item after the selected one, so repeating it moves on instead of
    // finding the same item again.
    const HTREEITEM start = q->nextitem(q->tree.GetSelectedItem());
    // The flag is set by hand before each search, and the search clears it whether or not it finds
    // anything.
    q->searchon = 1;
    // "SHEET" finds "Balance Sheet", so case does not matter and the text may stand anywhere in
    // the title.
    q->searchtree(start, start, "SHEET", cqvdlg::krepsearch);
    EXPECT_EQ(q->tree.GetSelectedItem(), item(q, "Balance Sheet"));
    EXPECT_TRUE(next->IsWindowEnabled());
    EXPECT_EQ(q->searchon, 0);
    // The walk: depth first, after the last item the first root.
    EXPECT_EQ(q->nextitem(item(q, "Financials")), item(q, "Balance Sheet"));
    EXPECT_EQ(q->nextitem(item(q, "Balance Sheet")), item(q, "Key Ratios"));
    EXPECT_EQ(q->nextitem(item(q, "User reports")), item(q, "Financials"));
    // No hit: back at the start, the box turns light red, "&Next" off.
    q->SetDlgItemText(cqvdlg::krepsearch, "zzz");
    const HTREEITEM from = q->nextitem(q->tree.GetSelectedItem());
    q->searchon = 1;
    q->searchtree(from, from, "zzz", cqvdlg::krepsearch);
    // The box has to be repainted before its pixels are read.
    mxtest::pump();
    EXPECT_EQ(q->tree.GetSelectedItem(), item(q, "Balance Sheet"));
    EXPECT_FALSE(next->IsWindowEnabled());
    EXPECT_EQ(q->searchon, 0);
    const mxtest::image im = mxtest::grab(q->GetDlgItem(cqvdlg::krepsearch)->m_hWnd);
    ASSERT_GT(im.width, 10);
    // The sample is taken at mid-height near the right edge, where the short text "zzz" does not
    // reach, so the background colour is what is read.
    EXPECT_EQ(im.at(im.width - 6, im.height / 2), RGB(255, 128, 128));
}

// Calls the tree's click callback directly. A click does not run the report at once but sets a
// timer, and the test looks for that timer.
TEST_F(Qv, TreeClickArmsTheRun) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-GG}");
    ASSERT_NE(q, nullptr);
    // Cleared first, so that the 1 seen below can only come from the click.
    q->changed = 0;
    q->treecb.lbuttondown(q, item(q, "Financials"), 1, "Financials", 0, 0, 1, 1);
    EXPECT_EQ(q->changed, 1);
    EXPECT_FALSE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer)) << "a heading starts no run";
    q->treecb.lbuttondown(q, item(q, "Balance Sheet"), 1, "Balance Sheet", 0, 0, 1, 1);
    EXPECT_TRUE(mxtest::fire_timer(q->m_hWnd, cqvdlg::ktreetimer));
    // The timer is removed so that no run starts while the window is being closed.
    q->KillTimer(cqvdlg::ktreetimer);
}

TEST_F(Qv, EntityRows) {
    cqvdlg* q = openviewer("ReportContainer -type{ME}");
    ASSERT_NE(q, nullptr);
    clistctrl& l = q->entities;
    // The first field is the kind and is kept as the row's data. The second entry differs from the
    // first only in case and adds no row, while checkunique{0} lets the duplicate in. A code
    // missing from the masters still gets a row, labelled "?" and without an image.
    const struct {
        const char* text;
        const char* options;
        int rows;
        const char* name;
        const char* label;
        int image;
        int data;
    } adds[] = {
        {"0|TATA STEEL LTD.|123", "select{0}", 1, "Tata Steel Ltd.", "Company", 0, 0},
        {"0|tata steel ltd.|123", "", 1, "Tata Steel Ltd.", "Company", 0, 0},
        {"0|TATA STEEL LTD.|123", "checkunique{0}", 2, "Tata Steel Ltd.", "Company", 0, 0},
        {"1|STEEL SET|S01", "", 3, "Steel Set", "Set", 2, 1},
        {"0|SENSEX|5001", "", 4, "Sensex", "Index", 1, 0},
        {"0|NOBODY|777", "", 5, "Nobody", "?", -1, 0},
    };
    for (const auto& a : adds) {
        // The result is 1 even when a duplicate adds no row, so the row count is checked
        // separately.
        EXPECT_EQ(q->addentityrow(a.text, a.options), 1) << a.text;
        ASSERT_EQ(l.GetItemCount(), a.rows) << a.text;
        // The expected row is always the last one. For the ignored duplicate that is the row
        // already there.
        const int r = a.rows - 1;
        EXPECT_EQ(l.GetItemText(r, 0), a.name) << a.text;
        EXPECT_EQ(l.GetItemText(r, 2), a.label) << a.text;
        EXPECT_EQ(static_cast<int>(l.GetItemData(r)), a.data) << a.text;
        LVITEMA it{};
        it.mask = LVIF_IMAGE;
        it.iItem = r;
        l.GetItem(&it);
        EXPECT_EQ(it.iImage, a.image) << a.text;
    }
    // Column 1 holds the code; a width of 0 keeps it out of sight while the code can still be read
    // from the row.
    EXPECT_EQ(l.GetColumnWidth(1), 0);
    EXPECT_EQ(l.GetColumnWidth(2), 60);
    q->showcounts();
    CString caption;
    q->GetDlgItemText(cqvdlg::kcocap, caption);
    // Rows of kind 0 count as companies, including the repeated Tata row, the index and the
    // unknown one: four of the five rows, with one set left.
    EXPECT_EQ(caption, "Count in Report Viewer: Companies: 4   Sets: 1");
    // Rows 0 and 1 both match, and the first is returned.
    EXPECT_EQ(q->findentityrow("0|TATA STEEL LTD.|123"), 0);
    EXPECT_EQ(q->findentityrow("1|Steel Set|S01"), 2);
    EXPECT_EQ(q->findentityrow("0|TATA STEEL LTD.|123|x"), -1) << "field count must match";
    EXPECT_EQ(q->findentityrow("ongo"), -1);
    char text[200];
    // The text is rebuilt from the row as kind|name|code, with the name as it is displayed.
    EXPECT_EQ(q->entitytext(text, sizeof text, 3), 0);
    EXPECT_STREQ(text, "0|Sensex|5001");
    // Selected rows, without the names, joined by "@".
    for (int r : {0, 2}) l.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    q->selectedentities(text, sizeof text);
    EXPECT_STREQ(text, "0|123@1|S01");
    EXPECT_EQ(q->entitylisthasmany(), 1);
    // The full text is 11 characters long. With a size of 30 and 20 held back, 10 are left, so the
    // second entity does not fit. It is left out whole instead of being cut in the middle.
    q->selectedentities(text, 30);
    EXPECT_STREQ(text, "0|123") << "stops 20 short of the size";
    // Freeze Reports ignores what is sent.
    freezereports = 1;
    EXPECT_EQ(q->addentities("0|TATA STEEL LTD.|124", 1, "checkunique{0}"), -1);
    freezereports = 0;
    EXPECT_EQ(l.GetItemCount(), 5);
    // A line that names no entity (an output row whose layout names no
    // entity cells) adds no row and leaves the counts.
    for (const char* none : {"0||", "0| ~ |", "0", "1||"})
        EXPECT_EQ(q->addentities(none, 1, "select{1} visible{1} checkunique{1}"), -1) << none;
    EXPECT_EQ(l.GetItemCount(), 5);
    // Selected rows go; the list empty shows the watermark again.
    q->OnEditClearSelCpy();
    EXPECT_EQ(l.GetItemCount(), 3);
    q->OnEditClearAllCpy();
    EXPECT_EQ(l.GetItemCount(), 0);
    q->GetDlgItemText(cqvdlg::kcocap, caption);
    EXPECT_EQ(caption, "Count in Report Viewer: Companies: 0   Sets: 0");
}

TEST_F(Qv, StartSetsFromFiles) {
    // The file has one code per line. The line with ";" and the unknown 999 give no row, and the
    // blanks and the carriage return around 124 are removed, so two companies remain.
    dir.write("mine.psu", "123\n;\n999\n  124 \r\n");
    cqvdlg* q = openviewer("ReportContainer -type{ME} -startset{USER|mine.psu}");
    ASSERT_NE(q, nullptr);
    clistctrl& l = q->entities;
    ASSERT_EQ(l.GetItemCount(), 2) << "999 is not in the company master";
    EXPECT_EQ(l.GetItemText(0, 0), "Tata Steel Ltd.");
    EXPECT_EQ(l.GetItemText(1, 1), "124");
    // The first row is selected after loading, and its company becomes the document's title in the
    // form kind|code.
    EXPECT_EQ(l.GetItemState(0, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED));
    char title[200];
    doc()->gettitle(title, sizeof title);
    EXPECT_STREQ(title, "0|123") << "the first company handed on";
    // Names that are no plain file names are refused; nothing is read.
    dir.write("x", "123\n");
    // Covers names with a path in them, an empty file name, a missing file field and an empty set.
    // The row count afterwards shows that a refused set leaves the list as it was.
    for (const char* set : {"USER|../x", "USER|a/b/../../c", "USER|", "USER", ""})
        EXPECT_EQ(q->loadstartset(set), -1) << set;
    EXPECT_EQ(l.GetItemCount(), 2);
    // A maker set without its file (no server) gives -1 after deleting.
    dir.write("csS01.psc", "123\n");
    EXPECT_EQ(q->loadstartset("ZANT|Steel Set"), -1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("csS01.psc")));
    EXPECT_EQ(q->loadstartset("ZANT|No Such Set"), -1);
}

TEST_F(Qv, ContextMenus) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    q->addentityrow("0|TATA STEEL LTD.|123", "");
    // Static because cursorhook is given a lambda without captures, which can reach a static
    // variable but not an ordinary local one.
    static POINT cursor;
    // Replaces the position of the real mouse pointer, so the menu code sees the point that aim
    // has chosen.
    cqvdlg::cursorhook = [](POINT* p) {
        *p = cursor;
        return TRUE;
    };
    // Puts the pretended cursor in the middle of a control; it must be called before rclick on
    // that control.
    auto aim = [q](int id) {
        CRect r;
        q->GetDlgItem(id)->GetWindowRect(&r);
        cursor = {r.CenterPoint().x, r.CenterPoint().y};
    };
    // Sends the notification the control itself would send to its parent on a right click.
    auto rclick = [q](int id) {
        NMHDR nm{q->GetDlgItem(id)->m_hWnd, static_cast<UINT_PTR>(id), NM_RCLICK};
        q->SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&nm));
        mxtest::pump();
    };
    aim(cqvdlg::klist);
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "Clear Selected Companies\nClear All Companies\n",
                              mxtest::run([](HWND) {
                                  // pick_menu returns false for a greyed entry. The menu stays
                                  // open after that, so the next entry can still be picked.
                                  EXPECT_FALSE(mxtest::pick_menu(cqvdlg::kdelete)) << "no row selected";
                                  EXPECT_TRUE(mxtest::pick_menu(cqvdlg::kdeleteall));
                              })}});
        rclick(cqvdlg::klist);
    }
    EXPECT_EQ(q->entities.GetItemCount(), 0);

    // The tree: a favourite selected; Add To Favorite greyed, the delete on.
    q->tree.SelectItem(item(q, "Balance Sheet"));
    q->addfavourite();
    const HTREEITEM fav = item(q, "Favourites");
    q->tree.SelectItem(q->tree.GetChildItem(fav));
    aim(cqvdlg::ktree);
    {
        mxtest::responder r(
            {{modal_kind::popup_menu, "",
              "Add To Favorite\nClear Selected Favourite Report\nClear All Favourite Report's\n"
              "Collapse All\n",
              mxtest::run([](HWND) {
                  EXPECT_FALSE(mxtest::pick_menu(cqvdlg::kaddfav));
                  EXPECT_TRUE(mxtest::pick_menu(cqvdlg::kdelete));
              })}});
        rclick(cqvdlg::ktree);
    }
    // The deletion takes the item out of the tree and also rewrites the file, which is now empty.
    EXPECT_TRUE(children(q, fav).empty());
    EXPECT_EQ(favfile(), "");
    // A heading: Add To Favorite greyed, the selected delete too.
    q->tree.SelectItem(item(q, "Financials"));
    {
        mxtest::responder r({{modal_kind::popup_menu, "", "Collapse All", mxtest::run([](HWND) {
                                  EXPECT_FALSE(mxtest::pick_menu(cqvdlg::kaddfav));
                                  EXPECT_FALSE(mxtest::pick_menu(cqvdlg::kdelete));
                                  EXPECT_TRUE(mxtest::pick_menu(cqvdlg::kcollapse));
                              })}});
        rclick(cqvdlg::ktree);
    }
}

TEST_F(Qv, UserReportsFolder) {
    userfile("userreps.lst", "userreps\nuserreps/a\n  userreps/a/x.rpt\t\nuserreps/b.txt\nuserreps/C.CCR\n");
    cqvdlg* q = openviewer("ReportContainer -type{MR}");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->reloaduserreports(), 0);
    const HTREEITEM folder = q->userreportsroot();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(q->tree.GetItemText(folder), "User reports");
    EXPECT_EQ(children(q, folder), (std::vector<std::string>{"a", "C.CCR"}));
    // The subfolder comes first, so the first child is the one that holds x.rpt.
    const HTREEITEM a = q->tree.GetChildItem(folder);
    EXPECT_EQ(children(q, a), std::vector<std::string>{"x.rpt"});
    int image = -1, sel = -1;
    // Folders have image 4 and the reports in them image 5, and a report here carries 99, the same
    // value as the User reports folder.
    q->tree.GetItemImage(a, image, sel);
    EXPECT_EQ(image, 4);
    q->tree.GetItemImage(q->tree.GetChildItem(a), image, sel);
    EXPECT_EQ(image, 5);
    EXPECT_EQ(q->tree.getdata64(q->tree.GetChildItem(a)), 99);
    // A hint 99 rebuilds the folder of every viewer of the window.
    userfile("userreps.lst", "userreps/y.rpt\n");
    doc()->sethint(99, 1);
    // Puts the hint back to 0 so that later updates of the document do not rebuild the folder
    // again.
    doc()->sethint(0, 0);
    // The handle taken before the rebuild is still good: only the items below the folder are
    // replaced, not the folder itself.
    EXPECT_EQ(children(q, folder), std::vector<std::string>{"y.rpt"});
}

// Saves two pictures and compares the list with and without its watermark by counting pixels.
TEST_F(Qv, PictureOfTheViewer) {
    cqvdlg* q = openviewer("ReportContainer -type{MR-ME-GG}");
    ASSERT_NE(q, nullptr);
    // A fixed size keeps the saved pictures alike from run to run.
    q->MoveWindow(0, 0, 900, 540, TRUE);
    mxtest::pump();
    shot(q->m_hWnd, "qvdlg_empty");
    // The empty list shows its watermark; a list with a row does not.
    auto inked = [q] {
        const mxtest::image im = mxtest::grab(q->entities.m_hWnd);
        int n = 0;
        for (int y = im.height / 3; y < im.height - 5; ++y)
            for (int x = 5; x < im.width - 5; ++x)
                if (im.at(x, y) != RGB(255, 255, 255)) ++n;
        return n;
    };
    // The limits of 50 and 20 lie apart on purpose, so a few stray pixels do not decide whether
    // the watermark counts as shown.
    EXPECT_GT(inked(), 50);
    q->addentityrow("0|TATA STEEL LTD.|123", "");
    // Lets the list repaint before it is grabbed again; otherwise the old watermark could still be
    // in the picture.
    mxtest::pump();
    EXPECT_LT(inked(), 20);
    shot(q->m_hWnd, "qvdlg_row");
}

}  // namespace
