// "Industry-wise Exposure": the picks and a ranged expression reach the
// queue from the navigator's row; only the "01" industries show; the code
// lists, recall, the 300-entry limit, the industry-or-expression refusal,
// the search button, the expand levels and the menus.
#include <string>
#include <vector>

#include "fixture.h"
#include "groupq/iwxdlg.h"
#include "indfix.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// Drives ciwxdlg from its navigator row: the fixture writes the master files, opens the row, then
// clicks, types, recalls commands or picks menu entries. Results are read at three depths: marks
// in the tree and list, the strings from getcodes and getoptions, and the full command text in
// queued(). A pick in either view or a recall ends in the same code list, so the tests compare
// those strings. setup() takes the industry master as text, which lets the large-master fixture
// run the same steps on other data.
constexpr char kiwxrow[] = "Industry-wise Exposure of Banks";

// The tail holds the values an untouched dialog sends, so a changed default or option order breaks
// the tests comparing whole commands. command("-l{a} -ol{a}", "", "") gives "-l{a} -ol{a}
// -indcode{} -exprlist{}" followed by that tail.
std::string command(const char* head, const char* codes, const char* exprs) {
    return std::string("QueryOnBanksIndustrywiseExposure ") + head + " -indcode{" + codes + "} -exprlist{" +
           exprs +
           "} -awstmpl{sheet.rcs|1} -refyear{L} -outyear{AP} -repeatcompinaws{0} -currency{INR} "
           "-annualise{0}";
}

class Iwx : public groupqfix::road<ciwxdlg> {
protected:
    void SetUp() override { setup(groupqfix::indproj()); }
    // Separate from SetUp so that a derived fixture can swap the industry master. The files are
    // written before begin() and openrow(), since the dialog fills its tree from them.
    void setup(const std::string& industries) {
        road::SetUp();
        putmasters();
        put("masters/masters/qoutput.dt", groupqfix::indqoutput());
        put("masters/masters/indproj.dt", industries);
        putfld("masters/dozivuv/inx.fld", groupqfix::inxlist());
        begin();
        openrow(kiwxrow, 1);
    }
    ctreectrl& tree() { return dlg->picker.tree; }
    HTREEITEM item(const char* text) { return tree().finditem(text, 0); }
    std::string marked() { return groupqfix::marked(tree()); }
    std::string codes() {
        char buf[20000] = "";
        int entries = 0;
        EXPECT_EQ(dlg->getcodes(buf, sizeof buf, &entries), 0);
        return buf;
    }
    // The two recorders live on the stack and so cover this one press; a test that sends twice
    // gets fresh ones each time.
    void send(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        press(id);
    }
    // The pump lets the grid's messages be handled before the caller reads the result. A failed
    // ASSERT here leaves just this helper, and the test goes on.
    void tick(ROWCOL row) {
        ASSERT_TRUE(cofix::clickcell(dlg->exprgrid, row, cmacgrid::kcheck));
        mxtest::pump();
    }
    void menu(UINT id) {
        CRect r;
        HTREEITEM at = item("Manufacturing");
        // TRUE asks for the rectangle of the label alone, so its centre falls on the text and not
        // on the empty rest of the row.
        tree().GetItemRect(at, &r, TRUE);
        CPoint pt = r.CenterPoint();
        tree().ClientToScreen(&pt);
        // The responder has to exist before treemenu(), because the popup holds the thread until
        // an entry is chosen.
        mxtest::responder resp({{modal_kind::popup_menu, "", "", mxtest::command(id)}});
        dlg->treemenu(pt);
        mxtest::pump();
    }
    int expanded(const char* text) {
        return tree().GetItemState(item(text), TVIS_EXPANDED) & TVIS_EXPANDED ? 1 : 0;
    }
};

// The codes are joined with "|", and an expression is sent as name, from, to and unit: 100 typed
// with no upper end gives "Exposure Amount|100||Crore".
TEST_F(Iwx, PicksAndARangeReachTheQueue) {
    groupqfix::clickicon(tree(), item("Paints"));
    groupqfix::clickicon(tree(), item("Textiles"));
    ASSERT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kname), "Exposure Amount");
    tick(1);
    cofix::typecell(dlg->exprgrid, 1, cmacgrid::kfrom, "100");
    send(cqdialog::knew);
    EXPECT_EQ(queued(),
              std::vector<std::string>{command("-l{o} -ol{x}", "010102|0102", "Exposure Amount|100||Crore")});
    char heading[200] = "";
    LVCOLUMN col{};
    // GetColumn fills just what the mask asks for, into the caller's own buffer of the stated
    // size.
    col.mask = LVCF_TEXT;
    col.pszText = heading;
    col.cchTextMax = sizeof heading;
    dlg->picker.selected.GetColumn(0, &col);
    EXPECT_STREQ(heading, "Selected Industries: (2)");
}

// Neither an industry nor an expression is chosen, yet kand queues the command; knew refuses an
// empty choice in a later test.
TEST_F(Iwx, KeepCommonSendsWithoutChecks) {
    press(cqdialog::kinos);
    send(cqdialog::kand);
    EXPECT_EQ(queued(), std::vector<std::string>{command("-l{a} -ol{a}", "", "")});
}

TEST_F(Iwx, OnlyTheFirstClassificationShows) {
    std::vector<std::string> texts;
    // nextitem goes down into children before siblings, so the texts come in code order: 01, 0101,
    // 010101, 010102, 0102.
    for (HTREEITEM i = tree().GetRootItem(); i; i = tree().nextitem(i)) {
        char text[200] = "";
        tree().getitemtext(text, i);
        texts.emplace_back(text);
    }
    const std::vector<std::string> want = {"Manufacturing", "Chemicals", "Fertilisers", "Paints", "Textiles"};
    EXPECT_EQ(texts, want);
    EXPECT_EQ(groupqfix::column(dlg->picker.list, 0), want);
    EXPECT_EQ(expanded("Manufacturing"), 1);
    EXPECT_EQ(expanded("Chemicals"), 1);
}

// A control click marks the whole branch, which shrinks to "01*". Unticking Paints (010102) rules
// the star out, so the marked items are listed singly, children ahead of their parent: 010101,
// 0101, 0102, 01.
TEST_F(Iwx, CodeLists) {
    groupqfix::clickicon(tree(), item("Manufacturing"), MK_CONTROL);
    EXPECT_EQ(codes(), "01*");
    groupqfix::clickicon(tree(), item("Paints"));
    EXPECT_EQ(codes(), "010101|0101|0102|01");
    // A star takes the branch and a bare code just its own item. "010100" ends in an empty level
    // and so means 0101. Codes outside the tree mark nothing and are no error. Each recall
    // replaces the marks of the one before.
    const struct {
        const char* recalled;
        const char* marks;
    } cases[] = {
        {"0101*", "Chemicals,Fertilisers,Paints"},
        {"0101", "Chemicals"},
        {"010100", "Chemicals"},
        {"02*|0201", ""},
        {"01*", "Manufacturing,Chemicals,Fertilisers,Paints,Textiles"},
    };
    for (const auto& c : cases) {
        const std::string cmd = std::string("QueryOnBanksIndustrywiseExposure -indcode{") + c.recalled + "}";
        EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 1), 0);
        EXPECT_EQ(marked(), c.marks) << c.recalled;
    }
}

TEST_F(Iwx, RecallRestoresDatesAndExpressions) {
    dlg->recallcmd(
        "QueryOnBanksIndustrywiseExposure -indcode{0102} -exprlist{Exposure Amount|5|9|Crore} "
        "-refyear{L1} -outyear{Y2020} -repeatcompinaws{1}",
        1);
    char opts[4000] = "";
    ASSERT_EQ(dlg->getoptions(opts, sizeof opts), 0);
    EXPECT_STREQ(opts,
                 " -indcode{0102} -exprlist{Exposure Amount|5|9|Crore} -awstmpl{sheet.rcs|1} -refyear{L1} "
                 "-outyear{Y2020} -repeatcompinaws{1} -currency{INR} -annualise{0}");
    // The sort-friendly box is the base's output choice and stays.
    EXPECT_EQ(dlg->clearall(), 0);
    // The dates fall back to L and AP, and both lists are empty again.
    ASSERT_EQ(dlg->getoptions(opts, sizeof opts), 0);
    EXPECT_STREQ(opts,
                 " -indcode{} -exprlist{} -awstmpl{sheet.rcs|1} -refyear{L} -outyear{AP} "
                 "-repeatcompinaws{1} -currency{INR} -annualise{0}");
}

TEST_F(Iwx, IndustryOrExpressionUnderAllCompanies) {
    {
        mxtest::responder r({{modal_kind::message_box, "", ciwxdlg::knothing, mxtest::answer(IDOK)}});
        send(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    tick(1);  // an expression without a range is no choice
    {
        mxtest::responder r({{modal_kind::message_box, "", ciwxdlg::knothing, mxtest::answer(IDOK)}});
        send(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    // After kinos the same rangeless tick is enough, and the expression goes out with both ends
    // empty.
    press(cqdialog::kinos);
    send(cqdialog::knew);
    EXPECT_EQ(queued(), std::vector<std::string>{command("-l{a} -ol{x}", "", "Exposure Amount|||Crore")});
}

TEST_F(Iwx, SearchFromThreeCharacters) {
    CWnd* button = dlg->GetDlgItem(ciwxdlg::ksearch);
    EXPECT_FALSE(button->IsWindowEnabled());
    ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(ciwxdlg::ksearchedit)->m_hWnd, "pa"));
    EXPECT_FALSE(button->IsWindowEnabled());
    // The "i" joins the "pa" already typed; the third character enables the button, and "pai"
    // finds "Paints" whatever the case.
    ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(ciwxdlg::ksearchedit)->m_hWnd, "i"));
    EXPECT_TRUE(button->IsWindowEnabled());
    press(ciwxdlg::ksearch);
    EXPECT_EQ(tree().GetSelectedItem(), item("Paints"));
}

TEST_F(Iwx, ExpandLevelsNeverCollapse) {
    // The menu ids run with the levels: 32983 is level 0 and 32988 is level 5. Going back to 0
    // changes treelevel but leaves open branches open.
    menu(32988);
    EXPECT_EQ(dlg->picker.treelevel, 5);
    menu(32983);
    EXPECT_EQ(dlg->picker.treelevel, 0);
    EXPECT_EQ(expanded("Chemicals"), 1);
    // The flat list: "&6 && above", then "&1" lists the top level alone.
    press(ciwxdlg::kview);
    dlg->runcommand(32988);
    EXPECT_EQ(dlg->picker.list.GetItemCount(), 5);
    dlg->runcommand(32983);
    EXPECT_EQ(groupqfix::column(dlg->picker.list, 0), std::vector<std::string>{"Manufacturing"});
}

TEST_F(Iwx, ListMenuSelectsWhatTheListShows) {
    press(ciwxdlg::kview);
    // Level 1 lists Manufacturing, Chemicals and Textiles. Marking all that is listed must not
    // reach the hidden Fertilisers and Paints, which is why the codes below carry no star.
    dlg->runcommand(32984);  // two levels listed
    CRect r;
    dlg->picker.list.GetItemRect(0, &r, LVIR_LABEL);
    CPoint pt = r.CenterPoint();
    dlg->picker.list.ClientToScreen(&pt);
    {
        mxtest::responder resp({{modal_kind::popup_menu, "", "", mxtest::command(32900)}});
        dlg->listmenu(pt);
        mxtest::pump();
    }
    EXPECT_EQ(marked(), "Manufacturing,Chemicals,Textiles");
    EXPECT_EQ(codes(), "0101|0102|01");
    {
        mxtest::responder resp({{modal_kind::popup_menu, "", "", mxtest::command(32901)}});
        dlg->listmenu(pt);
        mxtest::pump();
    }
    EXPECT_EQ(marked(), "");
}

// Runs the same set-up on a master with 301 leaves, one more than can be sent singly.
class IwxBig : public Iwx {
protected:
    void SetUp() override { setup(groupqfix::bigindproj(301)); }
};

// 301 leaves marked one by one need 301 entries: refused; 300 are sent.
TEST_F(IwxBig, ThreeHundredEntriesAtMost) {
    std::string recalled;
    for (int i = 0; i < 301; ++i) {
        // Two-digit levels run from 01 to 99, so the group steps up after 99 leaves: i = 98 gives
        // 010199, i = 99 gives 010201 and i = 300 gives 010404. Parents stay unmarked, so no star
        // can shorten the list.
        char code[16];
        std::snprintf(code, sizeof code, "%s01%02d%02d", i ? "|" : "", i / 99 + 1, i % 99 + 1);
        recalled += code;
    }
    dlg->recallcmd(("QueryOnBanksIndustrywiseExposure -indcode{" + recalled + "}").c_str(), 1);
    {
        mxtest::responder r({groupqfix::box(14, ciwxdlg::kword)});
        send(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    // Leaf 4.4 is 010404, the last code recalled; the click unticks it and leaves 300.
    groupqfix::clickicon(tree(), item("Leaf 4.4"));
    send(cqdialog::knew);
    ASSERT_EQ(queued().size(), 1u);
}

}  // namespace
