// "Designation of Director / Manager" on its templates: the category page
// (marks by icon and branch, the code list, its limit, the recall, the
// menus), the designation page (the type filter, marks and their count in
// the header, the limits, the codes and their recall, the search) and the
// dialog (its tabs, the tab a recall chooses, the option of each tab, the
// reset of the current page only).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cofix.h"
#include "fingov/dsgdlg.h"
#include "fingovtest.h"
#include "marktest.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strwarn.h"

namespace {

using dsgmade = fingovtest::made<cdsgdlg>;

// Each row is one string, "code|name", with its fields in the order of the columns listed here.
// The rows stay in the order given, and kcats lists every parent before its children.
std::string categories(const std::vector<std::string>& rows) {
    return cofix::master("mrdsgcat", cdsgcatdlg::kindex, {cdsgcatdlg::kcodecol, cdsgcatdlg::knamecol}, rows);
}

// Three levels: 01 Board (0101, 0102), 02 Management (0203 Executives with
// 020301 and 020302), 03 Others.
const std::vector<std::string> kcats = {"01|Board",          "0101|Chairman",   "0102|Director",
                                        "02|Management",     "0203|Executives", "020301|Managing",
                                        "020302|Whole-time", "03|Others"};

// In index order (by code); the Chairman's record (type C) is not listed
// but counted.
std::string designations(const std::vector<std::string>& rows) {
    // Rows are "code|name|type". The type decides whether the page lists the record, so each row
    // needs all three fields.
    return cofix::master("mrdcdesig", cdsgsmpldlg::kindex,
                         {cdsgsmpldlg::kcodecol, cdsgsmpldlg::knamecol, cdsgsmpldlg::ktypecol}, rows);
}
// D02 carries a lower-case d and is still expected in the list, so the type filter has to take
// both cases. The position in this vector matters too: the tests expect it as the row's item data.
const std::vector<std::string> kdsgs = {"D01|Managing Director|D", "D02|Whole-time Director|d",
                                        "D05|Chairman|C", "D07|Nominee Director|D"};

// Every test gets a new dialog whose two masters are files in a temporary directory. The dialog is
// a member and so is built before SetUp redirects glob.mastersdir, which is why SetUp names the
// masters and loads both pages again itself.
struct Dsg : ::testing::Test {
    mxtest::TempDir dir;
    char savedmasters[cglob::kfolder] = {};
    dsgmade d{cdsgdlg::ktitle};

    void SetUp() override {
        // The old directory has to be saved before the next line overwrites the global. TearDown
        // runs even when a later assertion in SetUp fails, so the saved text must already be there
        // by then.
        strncpyz(savedmasters, glob.mastersdir);
        strncpyz(glob.mastersdir, dir.path().c_str());
        dir.write("mrdsgcat.dt", categories(kcats));
        dir.write("mrdcdesig.dt", designations(kdsgs));
        // A fatal failure here leaves SetUp at once, before the lines below use the page pointers.
        ASSERT_TRUE(d->catpage && d->dsgpage);
        // One string carries both options, and each page is to find its own master in it. The
        // files are named as masters~name but lie directly in the directory glob.mastersdir points
        // to, so that global has to be set before the loads.
        d->setmasters("-dsgcat{|masters~mrdsgcat.dt} | -desigmast{|masters~mrdcdesig.dt}");
        d->dsgpage->load();
        d->catpage->load();
    }
    // glob outlives the fixture, so without this the next test would start with the path of a
    // deleted directory.
    void TearDown() override { strncpyz(glob.mastersdir, savedmasters); }

    cdsgcatdlg& cat() { return *d->catpage; }
    cdsgsmpldlg& dsg() { return *d->dsgpage; }
    HTREEITEM item(const char* text) { return cat().tree.finditem(text, 0); }
    // This toggles: a second call on the same item takes the mark away, which the limit test uses
    // to leave single leaves out. With branch 1 the items below follow. A failed assertion returns
    // from this helper only, and the test runs on.
    void mark(const char* text, int branch = 0) { ASSERT_EQ(cat().toggle(item(text), branch, 0), 0) << text; }
    std::string codes() {
        char buf[cdsgcatdlg::kcodessize] = "";
        EXPECT_EQ(cat().getcategories(buf, sizeof buf), 0);
        return buf;
    }
    // The list shows its count of marks in the caption of column 0, so the caption is read back
    // from the control itself. LVCF_TEXT asks for the text, and cchTextMax bounds what is copied
    // into the buffer.
    std::string header() {
        char title[200] = "";
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        dsg().list.GetColumn(0, &col);
        return title;
    }
    // The result code is dropped on purpose of the return type: callers see only the text. The
    // vector starts zeroed, so a call that writes nothing yields an empty string.
    std::string dsgcodes(int size = 2000) {
        std::vector<char> buf(static_cast<std::size_t>(size));
        dsg().getdesignations(buf.data(), size);
        return buf.data();
    }
    // CheckDlgButton changes just the one button and leaves the rest of the group alone, so both
    // radios are set explicitly; otherwise both could end up checked.
    void domain(int radio) {
        d->CheckDlgButton(cqdialog::kall, radio == cqdialog::kall ? BST_CHECKED : BST_UNCHECKED);
        d->CheckDlgButton(cqdialog::kinos, radio == cqdialog::kinos ? BST_CHECKED : BST_UNCHECKED);
    }
    std::string options() {
        std::vector<char> buf(cqdialog::kcmdmax);
        EXPECT_EQ(d->getoptions(buf.data(), cqdialog::kcmdmax), 0);
        return buf.data();
    }
};

// ---- the dialog ---------------------------------------------------------------------------------

TEST_F(Dsg, OpensOnTheCategoryTab) {
    ASSERT_EQ(d->tabs.getcount(), 2);
    char title[200];
    EXPECT_STREQ(d->tabs.gettitle(title, 0), "Query by Director Designation Category");
    EXPECT_STREQ(d->tabs.gettitle(title, 1), "Query by Designation");
    EXPECT_EQ(d->curtab(), 0);
    EXPECT_TRUE(cat().IsWindowVisible());
    EXPECT_FALSE(dsg().IsWindowVisible());
    char date[20] = "";
    d->refdate.gettext(date, sizeof date);
    EXPECT_STREQ(date, "L");
    d->outdate.gettext(date, sizeof date);
    EXPECT_STREQ(date, "AP");
    EXPECT_STREQ(d->helpkey, "designame");
    EXPECT_STREQ(d->cmdname, "QueryOnDirectorDesig");
    // The pages lie inside the tab control.
    CRect tabs, page;
    d->tabs.GetWindowRect(&tabs);
    cat().GetWindowRect(&page);
    // PtInRect leaves out the right and bottom edges, and a rectangle's BottomRight already lies
    // one pixel outside it. Taking one off tests the last pixel of the page: with both right edges
    // at 400, 399 passes where 400 would fail.
    EXPECT_TRUE(tabs.PtInRect(page.TopLeft()) && tabs.PtInRect(page.BottomRight() - CSize(1, 1)));
}

// The longer verb chooses tab 0 even from tab 1; each page reads its own
// option; switching keeps both pages' marks.
TEST_F(Dsg, RecallChoosesTheTabByTheVerb) {
    d->tabs.selectitem(1);
    // "QueryOnDirectorDesig" is a prefix of this verb, so a plain prefix test for the shorter one
    // would match here as well and pick tab 1. The command also carries -designations, which must
    // leave the other page unmarked.
    ASSERT_EQ(d->recallcmd("QueryOnDirectorDesigCat -l{o} -ol{x}  -categories{01*}  -refyear{L1} "
                           "-designations{D02}",
                           0),
              0);
    EXPECT_EQ(d->curtab(), 0);
    EXPECT_TRUE(cat().IsWindowVisible());
    EXPECT_FALSE(dsg().IsWindowVisible());
    EXPECT_EQ(marktest::markeditems(cat().tree), "Board,Chairman,Director");
    EXPECT_EQ(marktest::markedrows(dsg().list), "");
    // This command has no -categories, and the marks made by the first recall have to survive it.
    ASSERT_EQ(d->recallcmd("QueryOnDirectorDesig -l{o} -ol{x}  -designations{D02}  -outyear{AP2}", 0), 0);
    EXPECT_EQ(d->curtab(), 1);
    EXPECT_TRUE(dsg().IsWindowVisible());
    EXPECT_EQ(marktest::markedrows(dsg().list), "Whole-time Director");
    EXPECT_EQ(marktest::markeditems(cat().tree), "Board,Chairman,Director");
    char date[20] = "";
    d->outdate.gettext(date, sizeof date);
    EXPECT_STREQ(date, "AP2");
}

TEST_F(Dsg, EachTabSendsOnlyItsOwnOption) {
    mark("Board", 1);
    // Image 1 is the marked state, set here without a click. Both pages now hold a mark, so an
    // option absent from the text below is absent because of the tab and not for want of marks.
    dsg().list.setimage(0, 1);
    const std::string zero = options();
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins with
    // this text"; what follows the prefix is left open.
    EXPECT_EQ(
        zero.rfind(" -categories{01*}  -refyear{L} -outyear{AP} -awstmpl{} -exprlist{} -repeatcompinaws{0}",
                   0),
        0u)
        << zero;
    EXPECT_EQ(zero.find("-designations"), std::string::npos);
    d->tabs.selectitem(1);
    const std::string one = options();
    EXPECT_EQ(one.rfind(" -designations{D01}  -refyear{L}", 0), 0u) << one;
    EXPECT_EQ(one.find("-categories"), std::string::npos);
    EXPECT_NE(one.find(" -exprlist{} "), std::string::npos);
}

// A reset clears the current page (and the search text) only.
TEST_F(Dsg, ResetClearsTheCurrentPageOnly) {
    mark("Executives");
    d->tabs.selectitem(1);
    dsg().list.setimage(1, 1);
    dsg().SetDlgItemText(cdsgsmpldlg::ksearchtext, "Director");
    // A date other than the default, so that the "L" read after the reset shows that the dialog's
    // own fields are reset along with the page.
    d->refdate.settext("D5", 0);
    EXPECT_EQ(cvu::cmd(d.dlg, "clearall"), 0);
    EXPECT_EQ(marktest::markedrows(dsg().list), "");
    CString text;
    dsg().GetDlgItemText(cdsgsmpldlg::ksearchtext, text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(marktest::markeditems(cat().tree), "Executives");
    char date[20] = "";
    d->refdate.gettext(date, sizeof date);
    EXPECT_STREQ(date, "L");
}

// Tab 0 asks for a category only under "All Companies" or for "n"; tab 1
// asks its page with the domain.
TEST_F(Dsg, ValidationFollowsTheTab) {
    // Nothing is marked on either page throughout, so each row asks only whether a mark is
    // required. Message 13 is the refusal for no mark, and 0 means the command passes without a
    // box.
    const struct {
        int tab;
        int radio;
        const char* code;
        int message;
        const char* subject;
    } cases[] = {
        {0, cqdialog::kinos, "o", 0, nullptr},
        {0, cqdialog::kinos, "n", 13, cdsgcatdlg::ksubject},
        {0, cqdialog::kall, "x", 13, cdsgcatdlg::ksubject},
        {1, cqdialog::kinos, "a", 0, nullptr},
        {1, cqdialog::kinos, "n", 13, cdsgsmpldlg::ksubject},
        {1, cqdialog::kall, "o", 13, cdsgsmpldlg::ksubject},
    };
    for (const auto& c : cases) {
        d->tabs.selectitem(c.tab);
        domain(c.radio);
        if (c.message) {
            // The responder has to exist before validate opens the box, and its scope ends with
            // this block so that it cannot answer for the next case.
            mxtest::responder box{fingovtest::box(c.message, c.subject)};
            EXPECT_EQ(d->validate(c.code), -1) << c.tab << c.code;
        } else {
            EXPECT_EQ(d->validate(c.code), 0) << c.tab << c.code;
        }
    }
}

TEST_F(Dsg, HistoriesOfBothDates) {
    // The two reference entries come back the other way round: L@L1 is read and L1@L is written.
    ASSERT_EQ(d->recallcmd("QueryOnDirectorDesig -refhistory{L@L1} -outhistory{AP}", 0), 0);
    char buf[100];
    ASSERT_EQ(d->gethistory(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, " -refhistory{L1@L} -outhistory{AP}");
    // The text has 34 characters, so a size of 34 leaves no room for the terminating null. The
    // length is taken before the call, while the buffer still holds the good text.
    EXPECT_EQ(d->gethistory(buf, static_cast<int>(std::strlen(buf))), -1);
    EXPECT_EQ(d->gethistory(nullptr, 100), -1);
}

// ---- the category page --------------------------------------------------------------------------

TEST_F(Dsg, CtrlOnAnIconMarksAndUnmarksTheBranch) {
    fingovtest::clickicon(cat().tree, item("Management"), MK_CONTROL);
    EXPECT_EQ(marktest::markeditems(cat().tree), "Management,Executives,Managing,Whole-time");
    EXPECT_EQ(cat().markcount, 4);
    // Without Ctrl only the clicked item changes: Executives loses its mark while Managing and
    // Whole-time below it keep theirs, and the count goes from 4 to 3.
    fingovtest::clickicon(cat().tree, item("Executives"));
    EXPECT_EQ(marktest::markeditems(cat().tree), "Management,Managing,Whole-time");
    // A click on the caption, unlike one on the icon, must leave the marks alone.
    marktest::clicktext(cat().tree, item("Board"));
    EXPECT_EQ(cat().markcount, 3);
    // Unmarking a branch with an unmarked item in it counts real changes
    // only, so one mark afterwards is one mark.
    fingovtest::clickicon(cat().tree, item("Management"), MK_CONTROL);
    EXPECT_EQ(marktest::markeditems(cat().tree), "");
    // Three of the four items were marked, so the count falls from 3 to 0. Taking off the branch
    // size of 4 would leave -1; the next mark would then give 0, and validate would refuse
    // although an item is marked.
    EXPECT_EQ(cat().markcount, 0);
    fingovtest::clickicon(cat().tree, item("Executives"));
    EXPECT_EQ(cat().markcount, 1);
    EXPECT_EQ(cat().validate("x"), 0);
    fingovtest::clickicon(cat().tree, item("Executives"));
    mxtest::responder box{fingovtest::box(13, cdsgcatdlg::ksubject)};
    EXPECT_EQ(cat().validate("x"), -1);
}

TEST_F(Dsg, CodesOfTheMarkedCategories) {
    // A parent shrinks to "code*" only when it and everything below it are marked; a leaf never
    // gets the star. Board alone gives 01, but with both children 01*. Otherwise each mark gives
    // its own code, a child before its parent (020301|0203). The order is that of the tree and not
    // of the marking: Others then Chairman gives 0101|03.
    const struct {
        std::vector<const char*> marks;  // toggled one by one, in order
        const char* codes;
    } cases[] = {
        {{"Chairman"}, "0101"},
        {{"Board", "Chairman", "Director"}, "01*"},
        {{"Managing", "Executives"}, "020301|0203"},
        {{"Executives", "Managing", "Whole-time"}, "0203*"},
        {{"Others", "Chairman"}, "0101|03"},
        {{"Management", "Executives", "Managing", "Whole-time", "Board"}, "01|02*"},
    };
    for (const auto& c : cases) {
        // mark toggles, so marks left from the previous row would be switched off or added to this
        // row's codes.
        cat().unselectall();
        for (const char* m : c.marks) mark(m);
        EXPECT_EQ(codes(), c.codes) << c.codes;
    }
}

// "*" codes match by prefix, others the padded code exactly.
TEST_F(Dsg, RecalledCategoriesMarkTheirItems) {
    // This mark must be gone after the first recall, since a recall replaces the marks instead of
    // adding to them. The empty option in the last row clears them all for the same reason.
    mark("Board");
    // 0203 without the star takes Executives and leaves its children, while 0203* takes all three.
    // The code 99 matches no item and is passed over without failing the recall.
    const struct {
        const char* option;
        const char* marked;
    } cases[] = {
        {"-categories{02*}", "Management,Executives,Managing,Whole-time"},
        {"-categories{0203}", "Executives"},
        {"-categories{0101|99|0203*}", "Chairman,Executives,Managing,Whole-time"},
        {"-categories{}", ""},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(cat().recall(c.option, 0), 0);
        EXPECT_EQ(marktest::markeditems(cat().tree), c.marked) << c.option;
    }
}

// 1000 code entries or more are refused; 999 pass.
TEST_F(Dsg, ThousandCodeEntriesAreTooMany) {
    std::vector<std::string> rows = {"03|Others"};
    // Eleven branches of 99 leaves each under Others. Two digits per level keep every code at the
    // width of its level, so 99 is the most leaves a branch can have.
    for (int b = 1; b <= 11; ++b) {
        char code[20];
        std::snprintf(code, sizeof code, "03%02d|B%d", b, b);
        rows.emplace_back(code);
        for (int l = 1; l <= 99; ++l) {
            std::snprintf(code, sizeof code, "03%02d%02d|L%d.%d", b, l, b, l);
            rows.emplace_back(code);
        }
    }
    dir.write("big.dt", categories(rows));
    cat().setmasters("-dsgcat{|masters~big.dt}");
    cat().load();
    // One root, 11 branches and 1089 leaves make 1101 items. Marked whole they still give a single
    // entry, so the limit concerns the entries written and not the items marked.
    ASSERT_EQ(cat().tree.GetCount(), 1u + 11u + 11u * 99u);
    mark("Others", 1);
    EXPECT_EQ(codes(), "03*");
    // One leaf out of each of ten branches: 98 leaves and the branch each.
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int b = 1; b <= 10; ++b) mark(("L" + std::to_string(b) + ".1").c_str());
    MX_STRING_WARNINGS_ON
    // Of the eleventh, 92 leaves out: 7 leaves and the branch; and Others.
    for (int l = 1; l <= 92; ++l) mark(("L11." + std::to_string(l)).c_str());
    char buf[cdsgcatdlg::kcodessize];
    EXPECT_EQ(cat().getcategories(buf, sizeof buf), 0);
    // Ten branches give 98 leaves and their own code, 99 entries each, so 990. The eleventh gives
    // 7 + 1 = 8 and Others 1, which makes 999 in all.
    EXPECT_EQ(cat().slotsused(), 999);
    // L11.92 was left out, so this toggle marks it again. The eleventh branch still lacks 91
    // leaves and cannot shrink to one entry, so the total rises to 1000.
    mark("L11.92");
    mxtest::responder box{fingovtest::box(14, cdsgcatdlg::ksubject)};
    EXPECT_EQ(cat().getcategories(buf, sizeof buf), -1);
}

// Menu 169 on an item, 168 beside the items; Collapse All after a click
// outside the tree does nothing but reset the level.
TEST_F(Dsg, TreeMenusOnAndBesideTheItems) {
    ctreectrl& tree = cat().tree;
    CRect r;
    tree.GetItemRect(item("Board"), &r, TRUE);
    // Item and client rectangles are in client coordinates while treemenu is given a screen point,
    // hence the conversions.
    CPoint on = r.CenterPoint();
    tree.ClientToScreen(&on);
    CRect client;
    tree.GetClientRect(&client);
    CPoint beside(client.right - 10, client.bottom - 10);
    tree.ClientToScreen(&beside);
    // The first entry's submenu tells the menus apart: "Select Level"
    // (169) or "Select &All Levels" (168).
    UINT first = 0;
    // Opens the menu at a point and chooses a command from it. The inner function runs while the
    // menu is showing, the only time its entries can be read, and stores the first submenu's first
    // id in first, or 0 if there is no submenu. The pump handles waiting messages before the
    // caller checks the result.
    auto look = [&](CPoint at, UINT pick) {
        mxtest::responder rsp({{mx::modal_kind::popup_menu, "", "&Unselect All", mxtest::run([&, pick](HWND) {
                                    CMenu* menu = CMenu::FromHandle(cat().menus.showing());
                                    ASSERT_NE(menu, nullptr);
                                    first = menu->GetSubMenu(0) ? menu->GetSubMenu(0)->GetMenuItemID(0) : 0;
                                    EXPECT_TRUE(mxtest::pick_menu(pick));
                                })}});
        EXPECT_EQ(cat().treemenu(at), 1);
        mxtest::pump();
    };
    look(on, 32878);  // Select Level 2 under Board: its children
    EXPECT_EQ(first, 32878u);
    EXPECT_EQ(marktest::markeditems(tree), "Chairman,Director");
    look(beside, 32984);  // Expand Upto Levels 2
    EXPECT_EQ(first, 32887u);
    // The level is kept counting from zero, so two levels are stored as 1: Management at the top
    // is open and Executives below it stays closed.
    EXPECT_EQ(cat().expandlevel(), 1);
    EXPECT_TRUE(tree.GetItemState(item("Management"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(tree.GetItemState(item("Executives"), TVIS_EXPANDED) & TVIS_EXPANDED);
    look(beside, 32991);
    EXPECT_EQ(marktest::markeditems(tree), "");
    // A click point outside the tree: Collapse All collapses nothing.
    CRect page;
    tree.GetWindowRect(&page);
    // The click point decides which item a tree command works on. 50 pixels beyond the lower right
    // corner of the window there can be none.
    cat().menus.setclickpoint(CPoint(page.right + 50, page.bottom + 50));
    EXPECT_EQ(cat().menus.treecommand(32966), 1);
    EXPECT_TRUE(tree.GetItemState(item("Management"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(cat().expandlevel(), 0);
}

// ---- the designation page -----------------------------------------------------------------------

TEST_F(Dsg, DirectorTypesOnlyWithTheirRecordNumbers) {
    ASSERT_EQ(dsg().list.GetItemCount(), 3);
    // data is the record's position in the master, not the row in the list. D05 is skipped at
    // position 2, so D07 stands in row 2 but keeps record number 3.
    const struct {
        const char* name;
        const char* code;
        int data;
    } rows[] = {
        {"Managing Director", "D01", 0}, {"Whole-time Director", "D02", 1}, {"Nominee Director", "D07", 3}};
    char text[100];
    for (int r = 0; r < 3; ++r) {
        EXPECT_STREQ(dsg().list.getitemtext(text, r, 0), rows[r].name);
        EXPECT_STREQ(dsg().list.getitemtext(text, r, 1), rows[r].code);
        EXPECT_EQ(dsg().list.getitemdata(r), rows[r].data);
    }
    // The code column has no width and so is not seen, yet its text can still be read, as the loop
    // above does.
    EXPECT_EQ(dsg().list.GetColumnWidth(1), 0);
    EXPECT_EQ(header(), "Director Designation: (0)");
}

TEST_F(Dsg, IconMarksCountInTheHeader) {
    // The page is hidden while tab 0 is current, so it has to be brought up before its list is
    // clicked.
    d->tabs.selectitem(1);
    for (int r = 0; r < 3; ++r) fingovtest::clickicon(dsg().list, r);
    EXPECT_EQ(header(), "Director Designation: (3)");
    marktest::clicktext(dsg().list, 1);
    EXPECT_EQ(header(), "Director Designation: (3)");
    EXPECT_EQ(dsgcodes(), "D01|D02|D07");
    CRect r;
    dsg().list.GetItemRect(0, &r, LVIR_LABEL);
    marktest::rightclick(dsg().list.m_hWnd, r.CenterPoint(), "Unselect All", cdsgsmpldlg::kunselect);
    EXPECT_EQ(header(), "Director Designation: (0)");
    EXPECT_EQ(marktest::markedrows(dsg().list), "");
    // The menu comes on an empty list too.
    dsg().list.DeleteAllItems();
    marktest::rightclick(dsg().list.m_hWnd, CPoint(40, 60), "Unselect All", cdsgsmpldlg::kunselect);
}

// Each code goes in only while the text so far and 200 stay below the size.
TEST_F(Dsg, DesignationCodesNeedTheirRoom) {
    for (int r = 0; r < 3; ++r) dsg().list.setimage(r, 1);
    std::vector<char> buf(300);
    // The buffer really holds 300 bytes; only the size passed in varies. With 200, 0 + 200 is not
    // below 200 and nothing goes in. With 201 D01 fits, but then 3 + 200 is too much. A refusal
    // leaves the codes written so far in the buffer.
    EXPECT_EQ(dsg().getdesignations(buf.data(), 200), -1);
    EXPECT_STREQ(buf.data(), "");
    EXPECT_EQ(dsg().getdesignations(buf.data(), 201), -1);
    EXPECT_STREQ(buf.data(), "D01");
    EXPECT_EQ(dsg().getdesignations(buf.data(), 204), -1);
    EXPECT_STREQ(buf.data(), "D01|D02");
    // After D01|D02 the text is 7 long, and 207 is below 208 but not below 207, so 208 is the
    // smallest size that takes the third code.
    EXPECT_EQ(dsg().getdesignations(buf.data(), 208), 0);
    EXPECT_STREQ(buf.data(), "D01|D02|D07");
}

// A repeated and an unknown code: each listed designation marked once.
TEST_F(Dsg, RecalledDesignationsMarkOnce) {
    // This mark must disappear, because the recalled command does not name D02.
    dsg().list.setimage(1, 1);
    ASSERT_EQ(dsg().recall("QueryOnDirectorDesig -designations{D07|D07|Z99|D01}", 0), 0);
    EXPECT_EQ(marktest::markedrows(dsg().list), "Managing Director,Nominee Director");
    // D07 stands twice in the option; adding one for each code read would show 3 here.
    EXPECT_EQ(header(), "Director Designation: (2)");
}

TEST_F(Dsg, DesignationLimitsByDomain) {
    std::vector<std::string> rows;
    for (int k = 0; k < 401; ++k)
        rows.push_back("D" + std::to_string(1000 + k) + "|Director " + std::to_string(k) + "|D");
    dir.write("many.dt", designations(rows));
    dsg().setmasters("-desigmast{|masters~many.dt}");
    dsg().load();
    ASSERT_EQ(dsg().list.GetItemCount(), 401);
    // With inos set, no mark is needed unless the code is "n", and a null code passes as well.
    // Without it at least one mark is required. The upper limit holds in both domains: 400 marks
    // pass and 401 bring message 14, even for "a" with inos set.
    const struct {
        int marks;
        int inos;
        const char* code;
        int message;
    } cases[] = {
        {0, 1, "a", 0}, {0, 1, nullptr, 0}, {0, 1, "n", 13},   {0, 0, "o", 13},
        {1, 0, "o", 0}, {400, 0, "x", 0},   {401, 0, "x", 14}, {401, 1, "a", 14},
    };
    for (const auto& c : cases) {
        dsg().unselectall();
        for (int r = 0; r < c.marks; ++r) dsg().list.setimage(r, 1);
        if (c.message) {
            mxtest::responder box{fingovtest::box(c.message, cdsgsmpldlg::ksubject)};
            EXPECT_EQ(dsg().validate(c.code, c.inos), -1) << c.marks;
        } else {
            EXPECT_EQ(dsg().validate(c.code, c.inos), 0) << c.marks;
        }
    }
}

TEST_F(Dsg, SearchFindsTheNextNameAndRefusesLongTexts) {
    d->tabs.selectitem(1);
    auto search = [&](const std::string& text) {
        dsg().SetDlgItemText(cdsgsmpldlg::ksearchtext, text.c_str());
        return dsg().onsearch();
    };
    // An empty text is refused without a box, so no responder is set up for it.
    EXPECT_EQ(search(""), -1);
    EXPECT_EQ(search("director"), 0);
    EXPECT_EQ(dsg().list.getselected(), 0);
    // The same text again goes on after the selected row, from Managing Director in row 0 to
    // Whole-time Director in row 1. The lower-case text matches, so case is ignored.
    EXPECT_EQ(search("director"), 0);
    EXPECT_EQ(dsg().list.getselected(), 1);
    {
        mxtest::responder box{
            {mx::modal_kind::message_box, "", cdsgsmpldlg::ktoolong, mxtest::answer(IDOK), -1, MB_OK}};
        // 197 characters are refused for their length. The 196 further down are accepted and
        // searched for, and fail only because no name matches.
        EXPECT_EQ(search(std::string(197, 'd')), -1);
    }
    // Counted after the refusal for length, so the one further beep expected below belongs to the
    // text that was not found.
    const auto beeps = mxtest::beeps().size();
    {
        mxtest::responder box{
            {mx::modal_kind::message_box, "", cdsgsmpldlg::knotfound, mxtest::answer(IDOK)}};
        EXPECT_EQ(search(std::string(196, 'd')), -1);
    }
    ASSERT_EQ(mxtest::beeps().size(), beeps + 1);
    EXPECT_EQ(mxtest::beeps().back(), static_cast<UINT>(MB_ICONINFORMATION));
}

}  // namespace
