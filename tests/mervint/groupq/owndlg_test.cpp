// "Ownership Classification": the refusals, a range in the date under
// each verb, the show-all box with the output types, paste of the change
// verb, the description phrase, values too long to recall, clearing and a
// second master.
#include <string>
#include <vector>

#include "fixture.h"
#include "groupq/owndlg.h"
#include "query/qdesc.h"
#include "settings/cwini.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

constexpr char ktitle[] = "Ownership Classification";

class Own : public groupqfix::road<cowndlg> {
protected:
    void SetUp() override {
        road::SetUp();
        putmasters();
        // Three output types here: the sheet, a worksheet and text.
        put("masters/masters/qoutput.dt", cofix::qoutput({{ktitle, 1, "OSC", "sheet.rcs", ""},
                                                          {ktitle, 2, "WS", "book.rcs", ""},
                                                          {ktitle, 3, "TXT", "text.txt", ""}}));
        begin();
        openrow(ktitle, 1);
    }
    HTREEITEM item(const char* text) { return dlg->picker.tree.finditem(text, 0); }
    std::string marked() { return groupqfix::marked(dlg->picker.tree); }
    std::string date() {
        char text[200] = "";
        dlg->GetDlgItemText(cqdialog::kqueryon, text, sizeof text);
        return text;
    }
    int showall() { return dlg->GetDlgItem(cowndlg::kshowall)->IsWindowVisible() ? 1 : 0; }
    void send(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, id));
        mxtest::pump();
    }
};

TEST_F(Own, NothingPickedIsRefusedOnlyForAllCompanies) {
    {
        mxtest::responder r({groupqfix::box(13, cowndlg::kword)});
        send(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    EXPECT_EQ(dlg->onand(), 0);
    {
        mxtest::responder r({groupqfix::box(13, cowndlg::kword)});
        EXPECT_EQ(dlg->onnot(), -1);
    }
    EXPECT_EQ(queued(), std::vector<std::string>{"QueryOnOwnerShip -l{a} -ol{a} -ownercodes{}  "
                                                 "-awstmpl{sheet.rcs|1} -refyear{L} -showall{0} "
                                                 "-repeatcompinaws{0}"});
}

// A list of dates (the date checks of this tree refuse "L1-L3" under
// both verbs, so the list stands for both kinds).
TEST_F(Own, RangeDateRefusedUnderTheFirstVerbOnly) {
    paste("QueryOnOwnerShip -l{o} -ol{x} -ownercodes{0202} -refyear{L1,L3}");
    EXPECT_EQ(date(), "L1,L3");
    {
        mxtest::responder r({groupqfix::box(30, "reference")});
        send(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    paste("QueryOnChangeInOwnerShip -l{o} -ol{x} -ownercodes{0202} -refyear{L1,L3}");
    EXPECT_EQ(dlg->IsDlgButtonChecked(cowndlg::kverbchange), BST_CHECKED);
    send(cqdialog::knew);
    EXPECT_EQ(queued(),
              std::vector<std::string>{"QueryOnChangeInOwnerShip -l{o} -ol{x} -ownercodes{020200000000}  "
                                       "-awstmpl{sheet.rcs|1} -refyear{L1,L3} -repeatcompinaws{0}"});
}

TEST_F(Own, ShowAllFollowsTheOutputType) {
    const struct {
        int verb;
        int col;
        int shown;
    } cases[] = {
        {cowndlg::kverbown, 2, 1},     // "WS"
        {cowndlg::kverbown, 1, 0},     // "OSC" hides it
        {cowndlg::kverbown, 3, 1},     // "TXT"
        {cowndlg::kverbchange, 3, 0},  // the change verb hides it
        {cowndlg::kverbchange, 2, 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, c.verb));
        choosetype(c.col);
        EXPECT_EQ(showall(), c.shown) << c.verb << " " << c.col;
    }
    // Hidden by "OSC", the box is still written with its state.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::kverbown));
    choosetype(2);
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cowndlg::kshowall));
    choosetype(1);
    EXPECT_EQ(showall(), 0);
    groupqfix::clickicon(dlg->picker.tree, item("Banks"));
    send(cqdialog::knew);
    EXPECT_EQ(queued(), std::vector<std::string>{"QueryOnOwnerShip -l{o} -ol{x} -ownercodes{020200000000}  "
                                                 "-awstmpl{sheet.rcs|1} -refyear{L} -showall{1} "
                                                 "-repeatcompinaws{0}"});
    // Recall sets the box; clearing unchecks and hides it.
    EXPECT_EQ(dlg->recallcmd("QueryOnOwnerShip -showall{0}", 0), 0);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cowndlg::kshowall), BST_UNCHECKED);
    dlg->CheckDlgButton(cowndlg::kshowall, BST_CHECKED);
    dlg->setrepeatcomp(1);
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cowndlg::kshowall), BST_UNCHECKED);
    EXPECT_EQ(dlg->getrepeatcomp(), 0);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cowndlg::kverbown), BST_CHECKED);
}

TEST_F(Own, PasteOfTheChangeVerb) {
    dlg->refdate.settext("L2", 0);
    groupqfix::clickicon(dlg->picker.tree, item("Banks"));
    paste("QueryOnChangeInOwnerShip -l{o} -ol{x} -ownercodes{0201*}  -awstmpl{sheet.rcs|1} -refyear{L}");
    EXPECT_EQ(dlg->IsDlgButtonChecked(cowndlg::kverbchange), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cowndlg::kverbown), BST_UNCHECKED);
    EXPECT_STREQ(dlg->cmdname, cowndlg::kchange);
    EXPECT_EQ(dlg->ownmode, 0);
    EXPECT_EQ(marked(), "Mutual Funds,Equity Funds");
    EXPECT_EQ(date(), "L");
    // Another verb: -1, the dialog cleared already.
    paste("QueryOnListingGroups -bseflag{A}", -1);
    EXPECT_EQ(marked(), "");
}

TEST_F(Own, DescriptionNamesTheCodes) {
    qdesc::start();
    EXPECT_EQ(dlg->recallcmd("QueryOnOwnerShip -l{o} -ol{x} -ownercodes{0202}", 0), 0);
    EXPECT_NE(std::string(qdesc::text).find(" for the stated owner code information"), std::string::npos)
        << qdesc::text;
    qdesc::stop();
    EXPECT_EQ(marked(), "Banks");
}

// The saved selections (the text of the options) recalled as the base's
// restore does: codes, show-all state and date come back, the verb not.
TEST_F(Own, SavedSelectionsComeBack) {
    groupqfix::clickicon(dlg->picker.tree, item("Mutual Funds"), MK_CONTROL);
    dlg->refdate.settext("L2", 0);
    dlg->CheckDlgButton(cowndlg::kshowall, BST_CHECKED);
    ASSERT_EQ(dlg->postloaded, 1);
    ASSERT_EQ(winisettext("On_Merovanix_Start_Up", "QuerySelections", "1"), 0);
    char name[200] = "", text[40000] = "";
    const int rc = dlg->savestate(name, sizeof name, text, sizeof text);
    winisettext("On_Merovanix_Start_Up", "QuerySelections", "0");
    ASSERT_EQ(rc, 0);
    EXPECT_STREQ(name, cowndlg::kown);
    std::string saved = text;
    saved = saved.substr(0, saved.find('\xDE'));
    EXPECT_NE(saved.find(" -ownercodes{0201*}  -awstmpl{sheet.rcs|1} -refyear{L2} -showall{1}"),
              std::string::npos)
        << saved;
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(marked(), "");
    dlg->restoremode = 1;
    EXPECT_EQ(dlg->recallcmd(saved.c_str(), 0), 0);
    dlg->restoremode = 0;
    EXPECT_EQ(marked(), "Mutual Funds,Equity Funds");
    EXPECT_EQ(date(), "L2");
    EXPECT_EQ(dlg->IsDlgButtonChecked(cowndlg::kshowall), BST_CHECKED);
}

// A recalled value longer than its buffer is passed over whole.
TEST_F(Own, OverlongValuesAreSkipped) {
    const std::string longdate(250, 'L');
    std::string codes = "0202";
    while (codes.size() < cowndlg::kcodessize) codes += "|0201";
    EXPECT_EQ(
        dlg->recallcmd(("QueryOnOwnerShip -ownercodes{" + codes + "} -refyear{" + longdate + "}").c_str(), 0),
        0);
    EXPECT_EQ(marked(), "");
    EXPECT_EQ(date(), "L");
}

TEST_F(Own, LaterMasterReplacesTheManager) {
    const ctlmngr* first = dlg->picker.manager();
    ASSERT_NE(first, nullptr);
    dlg->setmasters("-ownmast{|masters~mrown.dt} -ownmast{|masters~mrown.dt}");
    ASSERT_NE(dlg->picker.manager(), nullptr);
    EXPECT_EQ(dlg->picker.tree.GetCount(), 0u);
    EXPECT_EQ(dlg->picker.load(), 0);
    EXPECT_EQ(dlg->picker.tree.GetCount(), 7u);
    // An empty spec leaves the manager as it is.
    const ctlmngr* now = dlg->picker.manager();
    dlg->setmasters("");
    EXPECT_EQ(dlg->picker.manager(), now);
}

}  // namespace
