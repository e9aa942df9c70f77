// "Mergers & Acquisitions": the choices reach the queue from the
// navigator's row; the deal table read from the deal file, the deal
// buttons, the cash range, the lead-manager and industry limits, a recall
// that keeps the marks, both searches and the expand levels.
#include <memory>
#include <string>
#include <vector>

#include "common/tempdir.h"
#include "fixture.h"
#include "groupq/mnadlg.h"
#include "indfix.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// Opens cmnadlg from its navigator row on written masters and a deal file, makes choices by click,
// typing, menu or recall, and compares marks, option strings and queued commands. The deal type
// and company side picked decide which expressions follow the cash range, and a merger also shuts
// off the lead managers. The deal table is static and shared by all dialogs, so it is reset around
// each test that fills it. One test reads deal files straight into that table without a dialog.
constexpr char krow[] = "Mergers & Acquisitions";

// The choices go between the fixed company options and the values of an untouched dialog. Tests
// that change a date or another default compare getoptions directly instead.
std::string command(const char* choices) {
    return std::string("QueryOnMergerAndAcquisition -l{o} -ol{x} ") + choices +
           " -refyear{D365} -outyear{AP} -awstmpl{sheet.rcs|1} -repeatcompinaws{0} -currency{INR} "
           "-annualise{0}";
}

class Mna : public groupqfix::road<cmnadlg> {
protected:
    void SetUp() override { setup(groupqfix::indproj(), groupqfix::mgtkaslm()); }
    // Takes both masters as text so that the limit tests can pass longer ones through the same
    // steps.
    void setup(const std::string& industries, const std::string& managers) {
        // Table rows left by an earlier test would otherwise pass for rows read from this test's
        // deal file.
        cmnadlg::resetdeals();
        road::SetUp();
        putmasters();
        put("masters/masters/qoutput.dt", groupqfix::indqoutput());
        put("masters/masters/indproj.dt", industries);
        put("masters/masters/mgtkaslm.dt", managers);
        putfld("masters/dozivuv/mnac.fld", groupqfix::mnaclist());
        put("masters/dozivuv/mnaq.dat", groupqfix::mnaq());
        begin();
        // The main frame's suites register a stand-in under this title:
        // the dialog's own entry goes in front of it.
        savedhead = rtcqd;
        // savedhead is taken first because this constructor is given the list head to link itself
        // in. The entry must stand before openrow(), which looks the title up.
        entry = std::make_unique<trtc<cmnadlg>>(&rtcqd, krow);
        openrow(krow, 1);
    }
    // The base tears down first, so the table is not reset under a dialog still open; the reset
    // then keeps the rows from later tests.
    void TearDown() override {
        road::TearDown();
        cmnadlg::resetdeals();
    }
    HTREEITEM item(const char* text) { return dlg->tree.finditem(text, 0); }
    // A radio clicked on its caption, as the user does.
    void pick(int id) {
        CWnd* radio = dlg->GetDlgItem(id);
        ASSERT_NE(radio, nullptr);
        CRect r;
        radio->GetClientRect(&r);
        // An x of 20 lies right of the radio's circle, on the caption, and half the height is the
        // middle of the line.
        ASSERT_TRUE(mxtest::click_at(radio->m_hWnd, 20, r.Height() / 2));
        mxtest::pump();
        ASSERT_EQ(dlg->IsDlgButtonChecked(id), BST_CHECKED) << id;
    }
    std::string marked() { return groupqfix::marked(dlg->tree); }
    // Used for refused choices too: the caller then puts a responder in place first, since the
    // message box opens during the press.
    void send() {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        press(cqdialog::knew);
    }
    // Typed characters join the text already in the field, so it is emptied first.
    void type(int id, const char* text) {
        dlg->SetDlgItemText(id, "");
        ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(id)->m_hWnd, text));
    }
    std::string options() {
        char buf[20000] = "";
        EXPECT_EQ(dlg->getoptions(buf, sizeof buf), 0);
        return buf;
    }
    // One image index per row in row order; the tests meet 0 for an unticked row and 2 for a row
    // shut off by a merger.
    std::vector<int> images() {
        std::vector<int> out;
        for (int r = 0; r < dlg->managers.GetItemCount(); ++r) out.push_back(dlg->managers.getimage(r));
        return out;
    }
    // The point is turned into screen coordinates for treemenu(), and the responder stands ready
    // before the popup opens and waits.
    void menu(UINT id) {
        CRect r;
        dlg->tree.GetItemRect(item("Manufacturing"), &r, TRUE);
        CPoint pt = r.CenterPoint();
        dlg->tree.ClientToScreen(&pt);
        mxtest::responder resp({{modal_kind::popup_menu, "", "", mxtest::command(id)}});
        dlg->treemenu(pt);
        mxtest::pump();
    }
    // The mask leaves the flag's own bit value, not 1, so it is turned into 1 or 0 for the
    // comparisons.
    int expanded(const char* text) {
        return dlg->tree.GetItemState(item(text), TVIS_EXPANDED) & TVIS_EXPANDED ? 1 : 0;
    }
};

TEST_F(Mna, ChoicesReachTheQueue) {
    // Chemicals is a child item, and its icon can be clicked only while the branch above it is
    // open.
    dlg->tree.Expand(item("Manufacturing"), TVE_EXPAND);
    groupqfix::clickicon(dlg->tree, item("Chemicals"), MK_CONTROL);
    groupqfix::clickicon(dlg->managers, dlg->managers.findbytext("Alpha Capital"));
    type(cmnadlg::kfrom, "100");
    type(cmnadlg::kto, "500");
    send();
    // The industry and the cash range carry over to the second command. The merger empties -mngr
    // and puts "Merger Ratio" in place of the two share expressions. "@" parts one expression from
    // the next, "|" the fields within one.
    pick(cmnadlg::keither);
    pick(cmnadlg::kmerger);
    send();
    EXPECT_EQ(queued(), (std::vector<std::string>{
                            command("-indcode{0101*} -mngr{Alpha Capital} -cotype{Acquire} -dealtype{AS} "
                                    "-exprlist{Cash Consideration|100|500|C@Deal Value|||Crore@Stake "
                                    "Acquired|||%}"),
                            command("-indcode{0101*} -mngr{} -cotype{Either} -dealtype{M} "
                                    "-exprlist{Cash Consideration|100|500|C@Merger Ratio|||}")}));
}

// Pins what a fresh dialog sends: acquirer, shares, an open cash range and D365. The changed
// buttons are then sent with no industry or manager, which this dialog accepts.
TEST_F(Mna, NewDialogChoices) {
    EXPECT_EQ(options(),
              " -indcode{} -mngr{} -cotype{Acquire} -dealtype{AS} -exprlist{Cash Consideration|||C@Deal "
              "Value|||Crore@Stake Acquired|||%} -refyear{D365} -outyear{AP} -awstmpl{sheet.rcs|1} "
              "-repeatcompinaws{0} -currency{INR} -annualise{0}");
    pick(cmnadlg::keither);
    pick(cmnadlg::kmerger);
    send();
    EXPECT_EQ(queued(),
              std::vector<std::string>{command("-indcode{} -mngr{} -cotype{Either} -dealtype{M} "
                                               "-exprlist{Cash Consideration|||C@Merger Ratio|||}")});
}

TEST_F(Mna, DealButtonsGoverTheLeadManagers) {
    groupqfix::clickicon(dlg->managers, 1);
    EXPECT_EQ(dlg->selmgr.GetItemCount(), 1);
    pick(cmnadlg::kmerger);
    EXPECT_EQ(dlg->selmgr.GetItemCount(), 0);
    // The master has two managers, and both rows take the shut-off image, the ticked one included.
    EXPECT_EQ(images(), (std::vector<int>{2, 2}));
    EXPECT_FALSE(dlg->managers.IsWindowEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(cmnadlg::kmgrsearch)->IsWindowEnabled());
    EXPECT_EQ(dlg->managers.GetTextColor(), RGB(192, 192, 192));
    EXPECT_NE(options().find(" -mngr{} "), std::string::npos);
    // Going back to shares enables the list again but does not bring the lost tick back.
    pick(cmnadlg::kshares);
    EXPECT_EQ(images(), (std::vector<int>{0, 0}));
    EXPECT_TRUE(dlg->managers.IsWindowEnabled());
    EXPECT_EQ(dlg->managers.GetTextColor(), RGB(0, 0, 0));
}

TEST_F(Mna, CashRange) {
    // Only a lower end above the upper one is refused. An empty upper end leaves the range open,
    // and equal ends are allowed.
    const struct {
        const char* from;
        const char* to;
        bool sent;
    } cases[] = {{"100", "50", false}, {"50", "", true}, {"50", "50", true}};
    // The queue keeps the commands of earlier cases, so its size is compared with a running count;
    // a refusal must leave it unchanged.
    std::size_t sent = 0;
    for (const auto& c : cases) {
        dlg->SetDlgItemText(cmnadlg::kfrom, c.from);
        dlg->SetDlgItemText(cmnadlg::kto, c.to);
        if (c.sent) {
            send();
            ++sent;
        } else {
            mxtest::responder r({{modal_kind::message_box, "", cmnadlg::kcashorder, mxtest::answer(IDOK)}});
            send();
        }
        EXPECT_EQ(queued().size(), sent) << c.from << "/" << c.to;
    }
}

// A recall marks what it names; recalling the same command again keeps
// the marks.
TEST_F(Mna, RecallMarksAndKeeps) {
    const char* cmd =
        "QueryOnMergerAndAcquisition -indcode{0101*|0102} -mngr{Beta Advisors} -cotype{Target} "
        "-dealtype{as} -exprlist{Cash Consideration|5|9|C@Deal Value|||Crore} -refyear{L1}";
    // A recall that toggled the ticks would clear them in the second round.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(dlg->recallcmd(cmd, 1), 0);
        EXPECT_EQ(marked(), "Chemicals,Fertilisers,Paints,Textiles") << round;
    }
    // "as" comes back as "AS", and the outyear the command leaves out stays AP. The recalled Deal
    // Value is not sent back: for Target with AS the list holds just the cash range.
    EXPECT_EQ(options(),
              " -indcode{0101*|0102} -mngr{Beta Advisors} -cotype{Target} -dealtype{AS} "
              "-exprlist{Cash Consideration|5|9|C} -refyear{L1} -outyear{AP} -awstmpl{sheet.rcs|1} "
              "-repeatcompinaws{0} -currency{INR} -annualise{0}");
    EXPECT_EQ(dlg->clearall(), 0);
    EXPECT_EQ(marked(), "");
    EXPECT_EQ(dlg->selmgr.GetItemCount(), 0);
    // "Other" is no known side, so the acquirer button stays checked, while the deal type in the
    // same command still takes effect and moves the choice from shares to assets.
    dlg->recallcmd("QueryOnMergerAndAcquisition -cotype{Other} -dealtype{A}", 1);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cmnadlg::kacquirer), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cmnadlg::kassets), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cmnadlg::kshares), BST_UNCHECKED);
}

// A second industry master replaces the manager (the first is freed; it
// names 010102 otherwise, so the tree shows which one fills it); a
// recalled code list longer than its room is left out whole.
TEST_F(Mna, LaterMasterAndOverlongRecall) {
    ASSERT_NE(dlg->tree.finditem("Paints", 0), nullptr);
    std::string second = groupqfix::indproj();
    // The bars on both sides make the match a whole field; with them "|Paints|" is the 8
    // characters replaced.
    const std::string::size_type at = second.find("|Paints|");
    ASSERT_NE(at, std::string::npos);
    second.replace(at, 8, "|Varnishes|");
    link.work.write("masters/indproj2.dt", second);
    // "~" stands for the path separator, so this names the masters/indproj2.dt just written. The
    // tree changes only once fillindustries() has run.
    dlg->setmasters("-indproj{|masters~indproj2.dt}");
    ASSERT_NE(dlg->manager(), nullptr);
    ASSERT_EQ(dlg->fillindustries(), 0);
    EXPECT_NE(dlg->tree.finditem("Varnishes", 0), nullptr);
    EXPECT_EQ(dlg->tree.finditem("Paints", 0), nullptr);
    dlg->recallcmd("QueryOnMergerAndAcquisition -indcode{0102}", 1);
    // The list starts with a valid "0101*", so a value cut to fit would mark Chemicals. Textiles
    // alone shows that nothing of it was used and that the earlier mark was kept.
    const std::string overlong = "QueryOnMergerAndAcquisition -indcode{0101*|" + std::string(2000, '9') + "}";
    dlg->recallcmd(overlong.c_str(), 1);
    EXPECT_EQ(marked(), "Textiles");
}

TEST_F(Mna, Searches) {
    {
        mxtest::responder r({{modal_kind::message_box, "", cmnadlg::knotext, mxtest::answer(IDOK)}});
        press(cmnadlg::kindsearch);
    }
    // The blank and the tab around the text are dropped, and the case is ignored, so this finds
    // "Paints".
    dlg->SetDlgItemText(cmnadlg::kindedit, " paint\t");
    press(cmnadlg::kindsearch);
    EXPECT_EQ(dlg->tree.GetSelectedItem(), item("Paints"));
    {
        mxtest::responder r({{modal_kind::message_box, "", cmnadlg::knotfound, mxtest::answer(IDOK)}});
        dlg->SetDlgItemText(cmnadlg::kindedit, "zzz");
        press(cmnadlg::kindsearch);
    }
    // One beep for the empty text and one for the text not found.
    EXPECT_EQ(mxtest::beeps(), (std::vector<UINT>{MB_ICONINFORMATION, MB_ICONINFORMATION}));
    // Lead managers: from the row after the selected one, round again.
    dlg->SetDlgItemText(cmnadlg::kmgredit, "a");
    // Both names hold an "a", so the search goes to row 0, then row 1, then round to row 0.
    for (int want : {0, 1, 0}) {
        press(cmnadlg::kmgrsearch);
        EXPECT_EQ(dlg->managers.GetNextItem(-1, LVNI_FOCUSED), want);
    }
    dlg->SetDlgItemText(cmnadlg::kmgredit, "zzz");
    press(cmnadlg::kmgrsearch);
    // A manager search that finds nothing adds no beep to the two from the industry search.
    EXPECT_EQ(mxtest::beeps().size(), 2u);
}

TEST_F(Mna, ExpandLevelsNeverCollapse) {
    // 32985 opens the tree to level 2, and 32983 sets level 0 without closing anything. 32966 is
    // the entry that does collapse, and the level still reads 0 after it.
    menu(32985);
    EXPECT_EQ(expanded("Chemicals"), 1);
    menu(32983);
    EXPECT_EQ(dlg->expandlevel, 0);
    EXPECT_EQ(expanded("Chemicals"), 1);
    menu(32966);
    EXPECT_EQ(expanded("Manufacturing"), 0);
    EXPECT_EQ(dlg->expandlevel, 0);
}

TEST(MnaDeals, FileFillsTheTable) {
    // An ATM line wins over an AM line in either order, so the result does not hang on which comes
    // last. Lower case, a leading blank and CR LF ends are accepted. In the last case the
    // expressions stand on a line of their own without a deal, so nothing is stored.
    const struct {
        const char* file;
        const char* either;  // the list of "Either" with "Merger"
    } cases[] = {
        {"-deal{AM} -exprlist{Merger Ratio}\n", "Merger Ratio"},
        {"-deal{am} -exprlist{Merger Ratio}\n-deal{ATM} -exprlist{Swap Ratio}\n", "Swap Ratio"},
        {" -deal{ATM} -exprlist{Swap Ratio}\r\n-deal{AM} -exprlist{Merger Ratio}\n", "Swap Ratio"},
        {"-deal{AM}\n-exprlist{Merger Ratio}\n", ""},
    };
    mxtest::TempDir dir;
    for (const auto& c : cases) {
        // Without this reset the "Swap Ratio" of the third case would still be there for the
        // fourth, which expects an empty list.
        cmnadlg::resetdeals();
        ASSERT_EQ(cmnadlg::readdeals(dir.write("mnaq.dat", c.file).c_str()), 0);
        EXPECT_STREQ(cmnadlg::deals[8].exprs, c.either) << c.file;
        EXPECT_STREQ(cmnadlg::deals[5].exprs, "") << c.file;
    }
    // A missing file is reported by -1; the reset below does the work of the tear-down this plain
    // TEST lacks.
    EXPECT_EQ(cmnadlg::readdeals(dir.file("none.dat").c_str()), -1);
    cmnadlg::resetdeals();
}

// 199 extra managers on top of the usual two make 201 rows, and the industry master has 200
// leaves, so each limit can be passed by exactly one.
class MnaMany : public Mna {
protected:
    void SetUp() override { setup(groupqfix::bigindproj(200), groupqfix::mgtkaslm(199)); }
};

// 201 lead managers are refused, 200 sent; 199 code entries are sent, 200
// refused.
TEST_F(MnaMany, Limits) {
    // 32900 ticks all the lead managers at once; clicking row 0 afterwards unticks one and leaves
    // the 200 that are allowed.
    dlg->runcommand(32900);
    ASSERT_EQ(dlg->selmgr.GetItemCount(), 201);
    {
        mxtest::responder r({{modal_kind::message_box, "", cmnadlg::kmanymanagers, mxtest::answer(IDOK)}});
        send();
    }
    EXPECT_TRUE(queued().empty());
    groupqfix::clickicon(dlg->managers, 0);
    send();
    EXPECT_EQ(queued().size(), 1u);
    // Clears the ticks, so that the manager limit plays no part in the industry half.
    dlg->runcommand(32901);
    std::string codes;
    for (int i = 0; i < 200; ++i) {
        char code[16];
        // Same numbering as the leaves of the master: i = 0 gives 010101, i = 99 gives 010201 and
        // i = 199 gives 010302.
        std::snprintf(code, sizeof code, "%s01%02d%02d", i ? "|" : "", i / 99 + 1, i % 99 + 1);
        codes += code;
    }
    dlg->recallcmd(("QueryOnMergerAndAcquisition -indcode{" + codes + "}").c_str(), 1);
    {
        mxtest::responder r({groupqfix::box(14, cmnadlg::kword)});
        send();
    }
    // Still the one command from the manager half, so the 200 codes were not queued.
    EXPECT_EQ(queued().size(), 1u);
    // Leaf 1.1 is 010101, the first code recalled; unticking it leaves 199 entries.
    groupqfix::clickicon(dlg->tree, item("Leaf 1.1"));
    send();
    EXPECT_EQ(queued().size(), 2u);
}

}  // namespace
