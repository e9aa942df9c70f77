// "Insider Trading Transactions" on the stand-in: opened through a query
// kind the test adds (the navigator offers none), names found in the
// key-person master, the commands queued byte for byte, the checks in
// their order, recall, and the paste with its size limit.
#include <string>
#include <vector>

#include "entfix.h"
#include "groupq/ittdlg.h"
#include "namesfix.h"
#include "triggerrec.h"

namespace {

using strings = std::vector<std::string>;
using namesfix::rows;

class ItRoad : public groupqfix::entroad<cittdlg> {
protected:
    void SetUp() override {
        entroad::SetUp();
        putentmasters();
        begin();
        ASSERT_GE(
            groupqfix::addkind(cittdlg::ktitle, "-ittdir{|dozivuv~itt.fld} | -dirmast{|masters~bmst.dt}"), 0);
        openrow(cittdlg::ktitle, 0);
    }
    void autosearch(const char* text) {
        namesfix::type(dlg, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cfdialog::ksearchtimer));
        mxtest::pump();
    }
    // The found row with that name highlighted by a click.
    void highlight(const char* name) {
        const int row = dlg->foundlist.findbytext(name);
        ASSERT_GE(row, 0) << name;
        CRect r;
        ASSERT_TRUE(dlg->foundlist.GetItemRect(row, &r, LVIR_LABEL));
        ASSERT_TRUE(mxtest::click_at(dlg->foundlist.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    }
    void sends(UINT button, const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, button));
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), cmd);
    }
    void namesmenu(UINT command, std::vector<UINT> disabled = {}) {
        namesfix::menu([this] { dlg->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", disabled,
                       command);
    }
    void addselected(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string row = "|~|0||NAME " + std::to_string(i);
            dlg->sellist.addrow(row.c_str(), 0, -1, -2);
        }
    }
    std::string options() {
        std::vector<char> buf(cqdialog::kcmdmax);
        EXPECT_EQ(dlg->getoptions(buf.data(), cqdialog::kcmdmax), 0);
        return buf.data();
    }
};

const std::string kittend =
    " -refyear{ALL} -outyear{AP} -awstmpl{sheet.rcs|1} -currency{INR} -annualise{0} -repeatcompinaws{0}";

// The rows of the issue's table; after a send the selected list is empty
// and a recall of the sent command fills it again.
TEST_F(ItRoad, RowsSendTheirCommands) {
    autosearch("RAJ");
    EXPECT_EQ(rows(dlg->foundlist), (strings{"RAJ KUMAR", "RAJESH SHAH"}));
    highlight("RAJ KUMAR");
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cfdialog::kaddsel));
    EXPECT_EQ(namesfix::header(dlg->sellist), "Selected Acquirer/Seller names: (1/200)");
    sends(cqdialog::knew,
          "QueryOnInsidertradingtransaction -l{o} -ol{x} -aquire{RAJ KUMAR} -dealtype{BUY} -qtype{INSD}" +
              kittend);
    EXPECT_TRUE(rows(dlg->sellist).empty());
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_EQ(rows(dlg->sellist), strings{"RAJ KUMAR"});

    namesfix::clickradio(dlg, cittdlg::ksast);
    namesfix::clickradio(dlg, cittdlg::kboth);
    tick(dlg->exprgrid, 1);
    cofix::typecell(dlg->exprgrid, 1, cmacgrid::kfrom, "1000");
    sends(cqdialog::knew,
          "QueryOnInsidertradingtransaction -l{o} -ol{x} -aquire{RAJ KUMAR} -dealtype{BOTH} -qtype{SAST} "
          "-exprlist{Deal Qty|1000||Shares}" +
              kittend);
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cittdlg::kbuy), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cittdlg::kinsider), BST_CHECKED);
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cittdlg::kboth), BST_CHECKED);
    EXPECT_EQ(dlg->IsDlgButtonChecked(cittdlg::ksast), BST_CHECKED);
    EXPECT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kfrom), "1000");
}

// The checks stop at the first failure, in order.
TEST_F(ItRoad, ChecksInTheirOrder) {
    const struct {
        const char* what;
        int names;
        bool range;
        bool inos;
        const char* code;
        const char* refdate;
        const char* outdate;
        const char* box;  // null: accepted
    } cases[] = {
        {"nothing chosen", 0, false, false, "x", "ALL", "AP", "No Acquirer/Seller selected."},
        {"nothing chosen, not", 0, false, true, "N", "ALL", "AP", "No Acquirer/Seller selected."},
        {"a range alone", 0, true, false, "x", "ALL", "AP", nullptr},
        {"companies in OS", 0, false, true, "a", "", "AP", "Please enter Reference date"},
        {"200 names", 200, false, false, "x", "ALL", "AP", nullptr},
        {"201 names", 201, false, false, "x", "", "", "permissible selection limit"},
        {"no reference date", 1, false, false, "x", "", "", "Please enter Reference date"},
        {"no output date", 1, false, false, "x", "ALL", "", "Please enter Output date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        addselected(c.names);
        if (c.range) {
            tick(dlg->exprgrid, 1);
            cofix::typecell(dlg->exprgrid, 1, cmacgrid::kto, "5");
        }
        dlg->CheckRadioButton(cqdialog::kall, cqdialog::kinos, c.inos ? cqdialog::kinos : cqdialog::kall);
        dlg->refdate.settext(c.refdate, 0);
        dlg->outdate.settext(c.outdate, 0);
        if (c.box) {
            mxtest::responder r({{mx::modal_kind::message_box, "", c.box, mxtest::answer(IDOK)}});
            EXPECT_EQ(dlg->validate(c.code), -1);
        } else {
            EXPECT_EQ(dlg->validate(c.code), 0);
        }
    }
}

// Recall does not clear; the radios follow their values (an unknown one
// leaves none checked and sends an empty type); names come back
// unchecked against the master.
TEST_F(ItRoad, RecallOfRadiosAndNames) {
    addselected(1);
    ASSERT_EQ(dlg->recallcmd("QueryOnInsidertradingtransaction -l{o} -ol{x} -aquire{NOBODY|RAJ KUMAR} "
                             "-dealtype{HOLD} -qtype{sast} -refyear{LA} -outyear{L}",
                             0),
              0);
    EXPECT_EQ(rows(dlg->sellist), (strings{"NAME 0", "NOBODY", "RAJ KUMAR"}));
    EXPECT_EQ(options(),
              " -aquire{NAME 0|NOBODY|RAJ KUMAR} -dealtype{} -qtype{SAST} -refyear{LA} -outyear{L} "
              "-awstmpl{sheet.rcs|1} -currency{INR} -annualise{0} -repeatcompinaws{0}");
}

// A recalled expression list is read whole up to 1999 characters (a cut
// one would set a range other than the one sent); a longer one is
// skipped.
TEST_F(ItRoad, RecalledExpressionsWholeOrNotAtAll) {
    std::string pad;
    while (pad.size() < 300) pad += "Other " + std::to_string(pad.size()) + "|||@";
    std::string list = pad + "Deal Qty|10|2500|Shares";
    ASSERT_EQ(dlg->recallcmd(("X -exprlist{" + list + "}").c_str(), 0), 0);
    EXPECT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kcheck), "1");
    EXPECT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kto), "2500");
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    while (list.size() < 2000) list = "Other|||@" + list;
    ASSERT_EQ(dlg->recallcmd(("X -exprlist{" + list + "}").c_str(), 0), 0);
    EXPECT_NE(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kcheck), "1");
}

// Menu 390: names pasted over the master; a text whose length and 200
// reach the 200000-byte word space is refused with the box.
TEST_F(ItRoad, PasteOverTheMaster) {
    namesfix::setclip("raj kumar|NOBODY\n  rajesh shah \r\n|RAJ");
    namesmenu(cnamesrch::kpaste, {cnamesrch::kcopy, cnamesrch::kclear, cnamesrch::kedit});
    EXPECT_EQ(rows(dlg->foundlist), (strings{"RAJ KUMAR", "RAJESH SHAH"}));
    EXPECT_TRUE(dlg->GetDlgItem(cfdialog::kaddall)->IsWindowEnabled());
    namesmenu(cnamesrch::kclear);
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    for (std::size_t length : {std::size_t{199799}, std::size_t{199800}}) {
        SCOPED_TRACE(length);
        dlg->foundlist.DeleteAllItems();
        namesfix::setclip("RAJ KUMAR|" + std::string(length - 10, ' '));
        if (length + 200 >= cittdlg::kpastemax) {
            mxtest::responder r(
                {{mx::modal_kind::popup_menu, "", "Paste",
                  mxtest::run([](HWND) { EXPECT_TRUE(mxtest::pick_menu(cnamesrch::kpaste)); })},
                 {mx::modal_kind::message_box, "", cnamesrch::kpastetoolong, mxtest::answer(IDOK)}});
            dlg->foundmenu(CPoint(10, 10));
            mxtest::pump();
            EXPECT_TRUE(rows(dlg->foundlist).empty());
        } else {
            namesmenu(cnamesrch::kpaste);
            EXPECT_EQ(rows(dlg->foundlist), strings{"RAJ KUMAR"});
        }
    }
}

// The pattern search over every name; its progress texts.
TEST_F(ItRoad, PatternSearch) {
    namesfix::type(dlg, cfdialog::kpattern, "*SH*");
    EXPECT_EQ(dlg->embsearch(0), 0);
    EXPECT_EQ(rows(dlg->foundlist), strings{"RAJESH SHAH"});
    char msg[200] = "", text[200] = "";
    int start = -1, end = -1;
    long id = 0;
    int merge = 0;
    ASSERT_EQ(dlg->beginembsearch(msg, sizeof msg, "*", &start, &end), 0);
    EXPECT_STREQ(msg, "Searching Directors");
    EXPECT_EQ(end, 2);
    ASSERT_EQ(dlg->nextembsearch(msg, sizeof msg, text, sizeof text, "*", 0, 0, &id, &merge), 0);
    EXPECT_STREQ(msg, "Searching Directors 1 out of 2 Directors (Found: 1)");
    dlg->endembsearch();
}

}  // namespace
