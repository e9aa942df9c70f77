// "Products & Raw Materials" in the main frame: opened from the navigator
// by its title with its masters and field files on the stand-in; codes
// marked by their images, names searched, pasted and added, the commands
// the stand-in queues byte for byte; tab and category switching, the six
// verbs recalled and pasted, the club mode, units, checks and the
// command's length limit.
#include <algorithm>
#include <string>
#include <vector>

#include "cofix.h"
#include "markfix.h"
#include "namesfix.h"
#include "products/prdrawdlg.h"
#include "shots.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;
using strings = std::vector<std::string>;

// The -unitinfo value written while each of the five quantities is left at "All Units": name@unit
// pairs joined by bars. The names test also recalls this same text to see "Show Units" untick
// itself.
constexpr char kunitsall[] =
    "Capacity@All Units|Production@All Units|Sales@All Units|OpStock@All Units|ClStock@All Units";
// What follows the closing brace of -unitinfo on the product and raw material pages alike. It
// begins with a space because it is appended straight after that brace, and prdraw.rcs is the name
// SetUp puts in the qoutput rows.
constexpr char kprdtail[] =
    " -refyear{L} -outyear{AP} -awstmpl{prdraw.rcs|1} -repeatcompinaws{0} -currency{INR} -annualise{0}";

// Fixture around one open dialog. The masters are small and tied together by their codes, so
// changing one row shifts the expected units, codes columns and commands of several tests.
class PrdRawRoad : public cofix::road<cprdrawdlg> {
protected:
    // The base is set up first, then the masters and field files are written, and only then does
    // start() run and open() look for the title. A file put after that point would come too late
    // for the dialog being opened.
    void SetUp() override {
        road::SetUp();
        // open() at the end of SetUp uses the first title, so that row must be there. The other
        // two titles differ only in nonclub and club, the two modes of the code pages.
        put("masters/masters/qoutput.dt",
            cofix::qoutput(
                {{cprdrawdlg::ktitle, 1, "OSC", "prdraw.rcs", ""},
                 {"Structured Search on Products & Raw Materials, nonclub", 1, "OSC", "prdraw.rcs", ""},
                 {"Structured Search on Products & Raw Materials, club", 1, "OSC", "prdraw.rcs", ""}}));
        // Codes nest by pairs of digits: 01 holds 0101 and 0102, and 0101 holds 010101. The raw
        // material tree shows these rows too, which is why marking "Long" there gives 0102.
        put("masters/masters/mrprcod.dt",
            cofix::master("mrprcod", "mrprkey", {"product_code", "product_name_mst"},
                          {"01|Steel", "0101|Flat", "010101|Flat Sheets", "0102|Long", "02|Cement"}));
        // The alias is keyed by the code filled up with zeros to the 20 characters of a code
        // field, so this row belongs to 0101. The tree then shows the alias in braces, and tests
        // must look for "Flat {Sheet}", not "Flat".
        put("masters/masters/prdally.dt",
            cofix::master("prdally", "prdalk2", {"prdally_product_code", "product_alias"},
                          {"01010000000000000000|Sheet"}));
        // Sales in Tonnes for every code, in Kg for 0102 only; the
        // sub-code 010101 is walked under 0101.
        put("masters/masters/mrprunit.dt",
            fingovtest::mastertext("mrprunit",
                                   {"*mrpruk1 mrprunit_prod_field mrprunit_product_code prod_unit_name"},
                                   {"mrprunit_prod_field string l10", "mrprunit_product_code string l20",
                                    "prod_unit_name string l60"},
                                   {"CAP|0101|TPA", "RQTY|0102|Tonnes", "SALES|0101|Tonnes",
                                    "SALES|010101|Tonnes", "SALES|0102|Kg", "SALES|0102|Tonnes"}));
        // Two names share the beginning "ST" and part at the seventh letter, so "ST" finds both
        // while "STEEL B" and "STEEL P" find one each. The third name shows that a search leaves
        // others out.
        put("masters/masters/mrprodnm.dt", cofix::master("mrprodnm", "mprdkey", {"products_mst"},
                                                         {"STEEL BARS", "STEEL PIPES", "ZINC RODS"}));
        // STEEL BARS has a code and its sub-code, which gives the codes column two entries. STEEL
        // PIPES has only 0102, the one code that is also sold in Kg.
        put("masters/masters/mrprnmcd.dt",
            fingovtest::mastertext("mrprnmcd", {"*mrprnmk1 mrpr_product_name mrpr_product_code"},
                                   {"mrpr_product_name string l60", "mrpr_product_code string l20"},
                                   {"STEEL BARS|0101", "STEEL BARS|010101", "STEEL PIPES|0102"}));
        put("masters/masters/mrrawnm.dt",
            cofix::master("mrrawnm", "mrawkey", {"rawmat_name_mst"}, {"IRON ORE"}));
        put("masters/masters/mrrawnmcd.dt",
            fingovtest::mastertext("mrrawnmcd", {"*mrrawnmk1 mrraw_mater_name mrraw_product_code"},
                                   {"mrraw_mater_name string l60", "mrraw_product_code string l20"},
                                   {"IRON ORE|0102"}));
        putfld("masters/dozivuv/prd.fld", cofix::maclist({{"0100000", "Sales", "Rs Cr"}}));
        // The only field whose unit is "Units". The club mode test needs it, because its refusal
        // comes from a ticked expression in that unit while "Show Units" is off.
        putfld("masters/dozivuv/prdc.fld", cofix::maclist({{"0100000", "Sold", "Units"}}));
        putfld("masters/dozivuv/raw.fld", cofix::maclist({{"0100000", "Consumed", "Rs Cr"}}));
        putfld("masters/dozivuv/rawc.fld", cofix::maclist({{"0100000", "Used", "Rs Cr"}}));
        start();
        open(cprdrawdlg::ktitle);
    }
    // Clicks a button and handles the messages that follow. Both helper objects live until the end
    // of the function, so they cover the click and the pumping. A failed ASSERT here leaves only
    // this function, and the calling test goes on.
    void press(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, id)) << id;
        mxtest::pump();
    }
    void category(int id) { namesfix::clickradio(dlg, id); }
    void tab(int n) {
        dlg->tabs.selectitem(n);
        mxtest::pump();
    }
    // The two product pages have short names here. Their raw material twins are reached as
    // dlg->rawstruct and dlg->rawname, and all four exist side by side whichever one is showing.
    cprdstructdlg& sp() { return *dlg->prdstruct; }
    cprdnamedlg& np() { return *dlg->prdname; }
    // Clicks the image of the first tree item with this text, since it is the image that carries
    // the mark. The text has to match the item as shown, alias included.
    void mark(cprdstructdlg& page, const char* text, UINT mods = 0) {
        fingovtest::clickicon(page.picker.tree, page.picker.tree.finditem(text, 0), mods);
    }
    // Auto search of the page for text, then every found row added.
    void findandadd(cprdnamedlg& page, const char* text) {
        // Typing only prepares the search, which runs when its timer fires. The timer is fired by
        // hand so that the test need not wait, and addall() must come after it because it adds the
        // rows found.
        namesfix::type(&page, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(page.m_hWnd, cfdialog::ksearchtimer));
        mxtest::pump();
        page.addall();
    }
    strings queued() const { return road::queued(); }
    // Lists a unit box as "text/image" for each row. Image 0 is the green one, a unit that all the
    // codes concerned have, and image 1 the red one, a unit that some of them lack. A missing box
    // gives an empty list, as the loop tests the pointer first.
    static strings boxitems(CWnd& page, int id) {
        strings out;
        CComboBoxEx* b = prdunits::box(page, id);
        for (int i = 0; b && i < b->GetCount(); ++i) {
            COMBOBOXEXITEM item{};
            char text[200] = "";
            // GetItem fills in only what the mask names, so both flags are needed to read the text
            // and the image in one call.
            item.mask = CBEIF_TEXT | CBEIF_IMAGE;
            item.iItem = i;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            b->GetItem(&item);
            out.push_back(std::string(text) + "/" + std::to_string(item.iImage));
        }
        return out;
    }
    // The options the current page would write, without the verb and the -l and -ol switches.
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    std::string options() {
        std::vector<char> buf(cqdialog::kcmdmax);
        EXPECT_EQ(dlg->getoptions(buf.data(), cqdialog::kcmdmax), 0);
        return buf.data();
    }
};

// The list of wanted commands grows with each press and is compared with the whole queue. So every
// press must add exactly one command and leave the earlier ones untouched.
TEST_F(PrdRawRoad, SendsTheCommandsOfEachPage) {
    mark(sp(), "Flat {Sheet}");
    press(cqdialog::knew);
    strings want{std::string("QueryOnProductDataNonClubbed -l{o} -ol{x} -category{1} -club{0} -codes{0101} "
                             "-exprlist{Sales value|||c} -unitinfo{") +
                 kunitsall + "}" + kprdtail};
    EXPECT_EQ(queued(), want);

    // Nothing is marked again after this click: the code 0101 has to survive the change of mode,
    // and only the verb and -club differ from the first command.
    ASSERT_TRUE(mxtest::click(sp().m_hWnd, cprdstructdlg::kclub));
    press(cqdialog::knew);
    want.push_back(std::string("QueryOnProductDataClubbed -l{o} -ol{x} -category{1} -club{1} -codes{0101} "
                               "-exprlist{Sales value|||c} -unitinfo{") +
                   kunitsall + "}" + kprdtail);
    EXPECT_EQ(queued(), want);

    // The category swaps the page under the same tab. The raw material page starts with no marks
    // of its own, so 0102 alone is expected, and its -unitinfo has the single entry Quantity.
    category(cprdrawdlg::kraws);
    ASSERT_TRUE(dlg->rawstruct->IsWindowVisible());
    ASSERT_FALSE(sp().IsWindowVisible());
    mark(*dlg->rawstruct, "Long");
    press(cqdialog::knew);
    want.push_back(
        std::string("QueryOnRawMaterialDataNonClubbed -l{o} -ol{x} -category{2} -club{0} "
                    "-codes{0102} -exprlist{Raw material value|||c} -unitinfo{Quantity@All Units}") +
        kprdtail);
    EXPECT_EQ(queued(), want);

    category(cprdrawdlg::kproducts);
    tab(1);
    ASSERT_TRUE(np().IsWindowVisible());
    findandadd(np(), "STEEL B");
    press(cqdialog::knew);
    // The two spaces before -category are part of the expected text, as the comparison is byte for
    // byte. No expression was chosen on this page, which gives the empty -exprlist.
    want.push_back(
        std::string("QueryOnProductNames -l{o} -ol{x}  -category{1} -names{STEEL BARS} -exprlist{} "
                    "-unitinfo{") +
        kunitsall + "}" + kprdtail);
    EXPECT_EQ(queued(), want);
}

// Each of the four pages keeps its own selection while hidden, and options() reads whichever page
// is current. The test marks 0101 for products and 0102 for raw materials and then moves between
// them.
TEST_F(PrdRawRoad, SwitchingKeepsEachPagesChoices) {
    mark(sp(), "Flat {Sheet}");
    category(cprdrawdlg::kraws);
    mark(*dlg->rawstruct, "Long");
    tab(1);
    EXPECT_TRUE(dlg->rawname->IsWindowVisible());
    EXPECT_FALSE(np().IsWindowVisible());
    // The output kind and the help key belong to the page showing, so they must change with the
    // tab: 'B' and "rawname" on the names tab, 'E' and "prdrawname" back on the first.
    EXPECT_EQ(dlg->outputkind, 'B');
    EXPECT_STREQ(dlg->helpkey, "rawname");
    tab(0);
    EXPECT_EQ(dlg->outputkind, 'E');
    EXPECT_STREQ(dlg->helpkey, "prdrawname");
    EXPECT_NE(options().find("-codes{0102}"), std::string::npos);
    category(cprdrawdlg::kproducts);
    EXPECT_NE(options().find("-codes{0101}"), std::string::npos);
    // Clearing clears only the current page.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    // The product page has lost 0101, while the raw material page must still answer with 0102
    // below.
    EXPECT_NE(options().find("-codes{}"), std::string::npos);
    category(cprdrawdlg::kraws);
    EXPECT_NE(options().find("-codes{0102}"), std::string::npos);
}

TEST_F(PrdRawRoad, RecallsAndPastesTheSixVerbs) {
    // Each case gives a command line, the tab and category it must lead to, and a piece of the
    // options written back. Two verbs are in all lower or all upper case, since the verb is
    // matched without regard to case.
    struct {
        const char* line;
        int tab;
        int raws;
        const char* check;  // what the page then writes
    } cases[] = {
        {"QueryOnProductDataNonClubbed -l{o} -ol{x} -category{1} -club{0} -codes{0102}", 0, 0,
         "-codes{0102}"},
        {"queryonproductdataclubbed -l{o} -ol{x} -category{1} -club{1} -codes{01*}", 0, 0,
         "-club{1} -codes{01*}"},
        {"QueryOnRawMaterialDataNonClubbed -l{o} -ol{x} -category{2} -club{0} -codes{02}", 0, 1,
         "-codes{02}"},
        {"QueryOnRawMaterialDataClubbed -l{o} -ol{x} -category{2} -club{1} -codes{0101}", 0, 1, "-club{1}"},
        {"QueryOnProductNames -l{o} -ol{x} -category{1} -names{STEEL PIPES}", 1, 0, "-names{STEEL PIPES}"},
        {"QUERYONRAWMATERIALNAMES -l{o} -ol{x} -category{2} -names{IRON ORE}", 1, 1, "-names{IRON ORE}"},
    };
    // Nothing is cleared between cases, so each paste starts from the tab, category and selection
    // the previous one left and has to replace them all.
    for (const auto& c : cases) {
        namesfix::setclip(c.line);
        EXPECT_EQ(dlg->paste(), 0) << c.line;
        EXPECT_EQ(dlg->curtab(), c.tab) << c.line;
        EXPECT_EQ(dlg->isproducts(), !c.raws) << c.line;
        EXPECT_NE(options().find(c.check), std::string::npos) << c.line << " | " << options();
    }
    // A verb without its category: products, the verb's tab, no page.
    EXPECT_EQ(dlg->recallcmd("QueryOnRawMaterialNames -l{a} -ol{x} -refyear{2005}", 2), -1);
    // The last case left the raw material names showing. Without -category the dialog goes back to
    // products although the verb speaks of raw materials, and the call reports -1.
    EXPECT_EQ(dlg->curtab(), 1);
    EXPECT_TRUE(dlg->isproducts());
    EXPECT_EQ(dlg->IsDlgButtonChecked(cqdialog::kinos), BST_CHECKED) << "the base's recall ran";
    // Something else changes nothing.
    namesfix::setclip("QueryOnSomethingElse -category{2}");
    // An unknown verb is no error for paste(), which returns 0. The -category{2} in the line must
    // not be acted on either, so the dialog stays on products.
    EXPECT_EQ(dlg->paste(), 0);
    EXPECT_TRUE(dlg->isproducts());
}

TEST_F(PrdRawRoad, ClubModeFollowsTheBox) {
    // The range is set before club mode is switched on, so that the date timer below has something
    // to cut down: "2005-2010" becomes "2005".
    dlg->refdate.settext("2005-2010", 0);
    // CheckDlgButton changes the box without sending a click notification, so the handler has to
    // be called by hand.
    sp().CheckDlgButton(cprdstructdlg::kshowunits, BST_CHECKED);
    sp().onshowunits();
    mark(sp(), "Flat {Sheet}");
    mark(sp(), "Long");
    // The two marks meet three codes: 0101, its sub-code 010101, and 0102. The timer that refills
    // the unit boxes is fired by hand after both marks.
    ASSERT_TRUE(mxtest::fire_timer(sp().m_hWnd, cprdstructdlg::kunittimer));
    // Tonnes for all three product codes met (green), Kg for one (red).
    EXPECT_EQ(boxitems(sp(), 1343), (strings{"All Units/0", "Tonnes/0", "Kg/1"}));
    ASSERT_TRUE(mxtest::click(sp().m_hWnd, cprdstructdlg::kclub));
    EXPECT_FALSE(sp().grid.IsWindowVisible());
    EXPECT_TRUE(sp().clubgrid.IsWindowVisible());
    // Clubbed, the box offers no "All Units" row; the units and their images stay the same. The
    // row comes back once club mode is left.
    EXPECT_EQ(boxitems(sp(), 1343), (strings{"Tonnes/0", "Kg/1"}));
    EXPECT_FALSE(dlg->GetDlgItem(cqdialog::ksortfriendly)->IsWindowEnabled());
    ASSERT_TRUE(mxtest::fire_timer(sp().m_hWnd, cprdstructdlg::kdatetimer));
    char date[200] = "";
    dlg->refdate.GetWindowText(date, sizeof date);
    EXPECT_STREQ(date, "2005");
    // A clubbed expression in "Units" needs "Show Units".
    ASSERT_TRUE(cofix::clickcell(sp().clubgrid, 1, cmacgrid::kcheck));
    sp().CheckDlgButton(cprdstructdlg::kshowunits, BST_UNCHECKED);
    {
        // The responder has to exist before validate() is called, because the box it answers is
        // modal and opens inside that call.
        mxtest::responder r({cofix::querybox(23, "")});
        EXPECT_EQ(sp().validate("x"), -1);
    }
    // The date filter is "!-" while clubbed and empty again after the second click on the club
    // box.
    EXPECT_STREQ(dlg->refdate.getfilter(), "!-");
    ASSERT_TRUE(mxtest::click(sp().m_hWnd, cprdstructdlg::kclub));
    EXPECT_STREQ(dlg->refdate.getfilter(), "");
    EXPECT_EQ(boxitems(sp(), 1343), (strings{"All Units/0", "Tonnes/0", "Kg/1"}));
    EXPECT_EQ(sp().validate("x"), 0) << "the non-clubbed grid is the one checked";
}

TEST_F(PrdRawRoad, ChecksOfThePages) {
    // Nothing is selected in any case. The domain kall is then refused on each page, with that
    // page's own message number and word. With kinos the code "a" passes on the first tab and "n"
    // on the names tab, but a capital "N" is refused on the first.
    struct {
        int tab;
        int raws;
        int domain;
        const char* code;
        int msg;  // 0: passes
        const char* arg;
    } cases[] = {
        {0, 0, cqdialog::kall, "x", 6, "product"},
        {0, 1, cqdialog::kall, "x", 6, "Raw Material"},
        {0, 0, cqdialog::kinos, "a", 0, ""},
        {0, 0, cqdialog::kinos, "N", 6, "product"},
        {1, 0, cqdialog::kall, "x", 13, "Product Name"},
        {1, 1, cqdialog::kall, "x", 6, "Raw material"},
        {1, 0, cqdialog::kinos, "n", 0, ""},
    };
    for (const auto& c : cases) {
        category(c.raws ? cprdrawdlg::kraws : cprdrawdlg::kproducts);
        tab(c.tab);
        // The domain is set after the page is chosen and before validate(), which reads it.
        // CheckRadioButton also clears the other buttons of the range, so no case inherits the
        // domain of the one before.
        dlg->CheckRadioButton(cqdialog::kall, cqdialog::kinos, c.domain);
        if (c.msg) {
            mxtest::responder r({cofix::querybox(c.msg, c.arg)});
            EXPECT_EQ(dlg->validate(c.code), -1) << c.tab << c.raws << c.code;
        } else {
            EXPECT_EQ(dlg->validate(c.code), 0) << c.tab << c.raws << c.code;
        }
    }
}

TEST_F(PrdRawRoad, CommandOf19999GoesAndOf20000IsRefused) {
    tab(1);
    // The part of the command that options() leaves out. It is used only to work out the full
    // length.
    const std::string head = "QueryOnProductNames -l{o} -ol{x}";
    // 150 names of 120 characters, stretched by up to 70 each (a recalled
    // name keeps at most 199) to the length asked for.
    auto recall = [&](int stretch) {
        std::string names;
        for (int i = 0; i < 150; ++i) {
            char lead[8];
            std::snprintf(lead, sizeof lead, "N%03d", i);
            // The stretch is used up from the first name on. A stretch of 150 gives the first
            // three names 70, 70 and 10 more characters, so 190, 190 and 130 in all, and the rest
            // stay at 120.
            const int more = std::min(stretch, 70);
            stretch -= more;
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            names +=
                (i ? "|" : "") + std::string(lead) + std::string(static_cast<std::size_t>(116 + more), 'X');
            MX_STRING_WARNINGS_ON
        }
        // The page is emptied first, so the length measured depends on these 150 names alone.
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        dlg->recallcmd(("QueryOnProductNames -l{o} -ol{x} -category{1} -names{" + names + "}").c_str(), 1);
        // The 1 stands for the space between the head and the options.
        return head.size() + 1 + options().size();
    };
    // The length without any stretch. Every character added to a name adds one to the command, so
    // a stretch of target minus base gives exactly the target. The ASSERT below keeps that
    // unsigned subtraction from wrapping.
    const std::size_t base = recall(0);
    ASSERT_LT(base, 19999u);
    recall(static_cast<int>(19999 - base));
    press(cqdialog::knew);
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_EQ(queued()[0].size(), 19999u);
    // One character more is refused with a message box, and the queue must still hold only the
    // first command.
    recall(static_cast<int>(20000 - base));
    {
        mxtest::responder r({{modal_kind::message_box, "",
                              "Command line contains too may parameters. Please reduce some parameters.",
                              mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    EXPECT_EQ(queued().size(), 1u);
    recall(static_cast<int>(20001 - base));
    {
        // At 20001 the refusal is a different one: execute() itself reports query message 8 and
        // returns -1.
        mxtest::responder r({cofix::querybox(8, "")});
        EXPECT_EQ(dlg->execute("x"), -1);
    }
    EXPECT_EQ(queued().size(), 1u);
}

// Goes through the ways names reach the page, which are typing, pattern, paste and recall, and
// then checks how the units follow the codes of the chosen names.
TEST_F(PrdRawRoad, NamePageSearchesPastesAndUnits) {
    tab(1);
    // Two letters: the names that begin with them, no progress window.
    namesfix::type(&np(), cfdialog::ksearch, "ST");
    ASSERT_TRUE(mxtest::fire_timer(np().m_hWnd, cfdialog::ksearchtimer));
    EXPECT_EQ(namesfix::rows(np().foundlist), (strings{"STEEL BARS", "STEEL PIPES"}));
    // The pattern anywhere, or as a wildcard over the whole name.
    for (const auto& [pattern, found] : std::vector<std::pair<const char*, strings>>{
             {"PIPE", {"STEEL PIPES"}}, {"*RODS", {"ZINC RODS"}}, {"STEEL ?ARS", {"STEEL BARS"}}}) {
        // "PIPE" has no wildcard and is looked for anywhere in a name. "*RODS" and "STEEL ?ARS"
        // must cover the whole name, with ? standing for one character.
        namesfix::type(&np(), cfdialog::kpattern, pattern);
        np().embsearch(0);
        EXPECT_EQ(namesfix::rows(np().foundlist), found) << pattern;
    }
    // Three lines pasted, one of them a name in lower case.
    np().SendMessage(WM_COMMAND, cnamesrch::kclear, 0);
    namesfix::setclip("steel pipes\nNO SUCH\n|");
    np().SendMessage(WM_COMMAND, cnamesrch::kpaste, 0);
    // The name comes back in the master's spelling, while the unknown line and the lone bar add no
    // row.
    EXPECT_EQ(namesfix::rows(np().foundlist), (strings{"STEEL PIPES"}));
    // The codes column and the units of a name with a code and a sub-code.
    findandadd(np(), "STEEL B");
    char codes[200] = "";
    np().sellist.getitemtext(codes, 0, 1);
    EXPECT_STREQ(codes, "0101|010101");
    np().CheckDlgButton(cprdnamedlg::kshowunits, BST_CHECKED);
    np().onshowunits();
    // STEEL BARS stands for 0101 and 010101, which are both sold in Tonnes, so the image is 0. Kg
    // belongs to 0102 only and is not listed until STEEL PIPES is added; it then shows image 1, as
    // one code of three has it.
    EXPECT_EQ(boxitems(np(), 1343), (strings{"All Units/0", "Tonnes/0"}));
    findandadd(np(), "STEEL P");
    ASSERT_TRUE(mxtest::fire_timer(np().m_hWnd, cprdnamedlg::kunittimer));
    EXPECT_EQ(boxitems(np(), 1343), (strings{"All Units/0", "Tonnes/0", "Kg/1"}));
    // TPA is expected with image 0 although 0101 is the only code with a CAP row.
    EXPECT_EQ(boxitems(np(), 1330), (strings{"All Units/0", "TPA/0"}));
    // A recall whose units are all "All Units" unticks "Show Units".
    dlg->recallcmd(
        (std::string("QueryOnProductNames -l{o} -ol{x} -category{1} -names{STEEL BARS} -unitinfo{") +
         kunitsall + "}")
            .c_str(),
        2);
    // The recall itself leaves the box ticked. It is unticked only when the recall timer fires,
    // and the unit boxes are disabled with it.
    EXPECT_EQ(np().IsDlgButtonChecked(cprdnamedlg::kshowunits), BST_CHECKED);
    ASSERT_TRUE(mxtest::fire_timer(np().m_hWnd, cprdnamedlg::krecalltimer));
    EXPECT_EQ(np().IsDlgButtonChecked(cprdnamedlg::kshowunits), BST_UNCHECKED);
    EXPECT_FALSE(np().GetDlgItem(1343)->IsWindowEnabled());
}

// The limit holds for adding by hand and for the query, but not for a recall, which may load more
// names than a query accepts.
TEST_F(PrdRawRoad, TwoHundredNamesAtMost) {
    tab(1);
    auto recall = [&](int n) {
        std::string names;
        // Gives N1000, N1001 and so on, joined by bars. None of them is in the names master, and
        // the recall takes them all the same.
        for (int i = 0; i < n; ++i) names += (i ? "|N" : "N") + std::to_string(1000 + i);
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        dlg->recallcmd(("QueryOnProductNames -l{o} -ol{x} -category{1} -names{" + names + "}").c_str(), 1);
    };
    recall(200);
    // Finds ZINC RODS, which would be the 201st name. addall() must then show its message and
    // leave the 200 as they are.
    namesfix::type(&np(), cfdialog::ksearch, "ZI");
    ASSERT_TRUE(mxtest::fire_timer(np().m_hWnd, cfdialog::ksearchtimer));
    {
        mxtest::responder r(
            {{modal_kind::message_box, "",
              "Your selections have not been added as maximum selections are restricted to 200",
              mxtest::answer(IDOK)}});
        np().addall();
    }
    EXPECT_EQ(np().sellist.GetItemCount(), 200);
    // Exactly 200 still passes; the refusal starts at 201.
    EXPECT_EQ(dlg->validate("x"), 0);
    // A recall may bring more; the query is then refused.
    recall(201);
    EXPECT_EQ(np().sellist.GetItemCount(), 201);
    mxtest::responder r({cofix::querybox(14, "Product Name")});
    EXPECT_EQ(dlg->validate("x"), -1);
}

TEST_F(PrdRawRoad, EachPageIsDrawn) {
    dlg->ShowWindow(SW_SHOW);
    struct {
        int tab;
        int category;
        const char* name;
    } cases[] = {{0, cprdrawdlg::kproducts, "prdraw_struct_products"},
                 {0, cprdrawdlg::kraws, "prdraw_struct_raws"},
                 {1, cprdrawdlg::kproducts, "prdraw_names_products"},
                 {1, cprdrawdlg::kraws, "prdraw_names_raws"}};
    for (const auto& c : cases) {
        category(c.category);
        tab(c.tab);
        CWnd* page = dlg->curpage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsWindowVisible()) << c.name;
        // The page fills the tab's page area, below the tab bar.
        CRect pr, tr;
        page->GetWindowRect(&pr);
        dlg->tabs.GetWindowRect(&tr);
        // PtInRect leaves out the right and bottom edges, so the last point inside the page is one
        // less in each direction.
        EXPECT_TRUE(tr.PtInRect(pr.TopLeft()) && tr.PtInRect(CPoint(pr.right - 1, pr.bottom - 1))) << c.name;
        EXPECT_GT(prdshots::drawn(prdshots::shot(dlg->m_hWnd, c.name)), 0.05) << c.name;
    }
}

}  // namespace
