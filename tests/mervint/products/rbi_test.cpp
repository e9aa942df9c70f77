// "RBI Approval of ECB" in the main frame: opened from the navigator by its
// title with its field file on the stand-in; instruments and approval
// routes checked by their images, an expression with a range, the
// commands the stand-in queues byte for byte; the checks, paste, recall
// and clearing.
#include <string>
#include <vector>

#include "cofix.h"
#include "markfix.h"
#include "namesfix.h"
#include "products/rbidlg.h"
#include "shots.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;
using strings = std::vector<std::string>;

// The options after the route or the expressions. They come in another order than on the product
// pages, and M12 is the date the dialog also returns to when cleared.
constexpr char krbitail[] =
    " -refyear{M12} -outyear{AP} -awstmpl{ecb.rcs|1} -currency{INR} -annualise{0} -repeatcompinaws{0}";

// Fixture around the open dialog, with one expression, "Amount", in the field file. SetUp puts no
// file for the instruments or the routes, whose rows the first test checks before using them.
class RbiRoad : public cofix::road<crbidlg> {
protected:
    void SetUp() override {
        road::SetUp();
        put("masters/masters/qoutput.dt", cofix::qoutput({{crbidlg::ktitle, 1, "OSC", "ecb.rcs", ""}}));
        putfld("masters/dozivuv/ecb.fld", cofix::maclist({{"0100000", "Amount", "USD Mn"}}));
        start();
        open(crbidlg::ktitle);
    }
    // Clicks a button and pumps while both helper objects are alive. A failed ASSERT ends only
    // this function, not the test that called it.
    void press(int id) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, id)) << id;
        mxtest::pump();
    }
    // Clicks the row's image, which switches the check over: a second tick on the same row takes
    // it off again.
    void tick(clistctrl& list, const char* text) { fingovtest::clickicon(list, list.findbytext(text)); }
    std::string options() {
        std::vector<char> buf(cqdialog::kcmdmax);
        EXPECT_EQ(dlg->getoptions(buf.data(), cqdialog::kcmdmax), 0);
        return buf.data();
    }
    // The texts of the rows whose image is 1, in the order of the list. It reads the rows and not
    // the dialog's counters, so tests can compare the two.
    strings checked(clistctrl& list) {
        strings out;
        for (int r = 0; r < list.GetItemCount(); ++r)
            if (list.getimage(r) == 1) out.push_back(namesfix::rows(list)[static_cast<std::size_t>(r)]);
        return out;
    }
};

// The queue is compared whole after each press, so earlier commands must stay as they were. The
// three presses cover checks alone, checks with an expression, and nothing selected.
TEST_F(RbiRoad, SendsTheCommandsUsersAskFor) {
    ASSERT_EQ(namesfix::rows(dlg->instruments), (strings{"ECB", "FCCB"}));
    ASSERT_EQ(namesfix::rows(dlg->routes), (strings{"AUTOMATIC", "APPROVAL"}));
    tick(dlg->instruments, "FCCB");
    tick(dlg->routes, "AUTOMATIC");
    press(cqdialog::knew);
    // There is no -exprlist at all while no expression is chosen, unlike the instrument and route,
    // which are written even when empty.
    const std::string head = "QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{FCCB} -route{AUTOMATIC}";
    strings want{head + krbitail};
    EXPECT_EQ(queued(), want);

    ASSERT_TRUE(cofix::clickcell(dlg->exprgrid, 1, cmacgrid::kcheck));
    cofix::typecell(dlg->exprgrid, 1, cmacgrid::kfrom, "100");
    cofix::typecell(dlg->exprgrid, 1, cmacgrid::kto, "500");
    press(cqdialog::knew);
    // An expression is written as name, from, to and unit, placed between the route and the tail.
    want.push_back(head + " -exprlist{Amount|100|500|USD Mn}" + krbitail);
    EXPECT_EQ(queued(), want);

    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_TRUE(checked(dlg->instruments).empty());
    // This domain turns -l{o} into -l{a}, and with it a query with nothing selected is let
    // through.
    namesfix::clickradio(dlg, cqdialog::kinos);
    press(cqdialog::knew);
    want.push_back(std::string("QueryOnRBIApprovalOfECB -l{a} -ol{x} -instrument{} -route{}") + krbitail);
    EXPECT_EQ(queued(), want);
}

TEST_F(RbiRoad, ChecksAndTitles) {
    // Rows in their order, not the clicks'; counts and titles follow.
    tick(dlg->instruments, "FCCB");
    tick(dlg->instruments, "ECB");
    // FCCB was clicked first, yet ECB leads because the text is gathered from the rows.
    EXPECT_EQ(dlg->checkedtext(dlg->instruments), "ECB|FCCB");
    EXPECT_EQ(namesfix::header(dlg->instruments), "Select Instrument: (2/2)");
    tick(dlg->instruments, "ECB");
    EXPECT_EQ(dlg->instcount, 1);
    EXPECT_EQ(namesfix::header(dlg->instruments), "Select Instrument: (1/2)");
    // A click on the text beside the image changes nothing.
    CRect r;
    ASSERT_TRUE(dlg->routes.GetItemRect(0, &r, LVIR_LABEL));
    ASSERT_TRUE(mxtest::click_at(dlg->routes.m_hWnd, r.left + 20, r.CenterPoint().y));
    EXPECT_TRUE(checked(dlg->routes).empty());
    EXPECT_EQ(namesfix::header(dlg->routes), "Select Approval Route: (0/2)");
}

TEST_F(RbiRoad, ValidationTable) {
    // With nothing checked, kall is refused for each code tried, while kinos is refused only for a
    // capital "N". One checked instrument is enough for both domains.
    struct {
        int domain;
        const char* code;
        const char* instrument;  // checked first, or null
        int refused;
    } cases[] = {
        {cqdialog::kinos, "o", nullptr, 0},  {cqdialog::kinos, "x", nullptr, 0},
        {cqdialog::kinos, "r", nullptr, 0},  {cqdialog::kinos, "a", nullptr, 0},
        {cqdialog::kinos, "ao", nullptr, 0}, {cqdialog::kinos, "N", nullptr, 1},
        {cqdialog::kall, "o", nullptr, 1},   {cqdialog::kall, "a", nullptr, 1},
        {cqdialog::kinos, "n", "ECB", 0},    {cqdialog::kall, "x", "FCCB", 0},
    };
    for (const auto& c : cases) {
        // Clearing removes the last case's instrument but keeps the domain, so the domain has to
        // be set again for each case.
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        dlg->CheckRadioButton(cqdialog::kall, cqdialog::kinos, c.domain);
        if (c.instrument) tick(dlg->instruments, c.instrument);
        if (c.refused) {
            mxtest::responder r({cofix::querybox(13, crbidlg::knothing)});
            EXPECT_EQ(dlg->validate(c.code), -1) << c.code;
        } else {
            EXPECT_EQ(dlg->validate(c.code), 0) << c.code;
        }
    }
    // A chosen expression without a range is no selection.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    dlg->CheckRadioButton(cqdialog::kall, cqdialog::kinos, cqdialog::kall);
    ASSERT_TRUE(cofix::clickcell(dlg->exprgrid, 1, cmacgrid::kcheck));
    {
        mxtest::responder r({cofix::querybox(13, crbidlg::knothing)});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
    // A lower bound alone counts as a range and makes the expression a selection.
    cofix::typecell(dlg->exprgrid, 1, cmacgrid::kfrom, "5");
    EXPECT_EQ(dlg->validate("x"), 0);
}

TEST_F(RbiRoad, PasteRecallAndClear) {
    tick(dlg->instruments, "ECB");
    tick(dlg->routes, "APPROVAL");
    // Both values differ from what is checked, so the paste has to uncheck the old rows as well as
    // check the new ones.
    namesfix::setclip("QueryOnRBIApprovalOfECB -l{o} -ol{x} -instrument{FCCB} -route{AUTOMATIC}");
    EXPECT_EQ(dlg->paste(), 0);
    EXPECT_EQ(checked(dlg->instruments), (strings{"FCCB"}));
    EXPECT_EQ(checked(dlg->routes), (strings{"AUTOMATIC"}));
    EXPECT_EQ(namesfix::header(dlg->instruments), "Select Instrument: (1/2)");
    EXPECT_EQ(namesfix::header(dlg->routes), "Select Approval Route: (1/2)");
    // Recall of a command without a clear: the recalled values replace the
    // checks and the counts follow the rows; -purpose changes nothing.
    tick(dlg->instruments, "ECB");
    // FCCB and ECB are both checked at this point. The recall leaves ECB alone: NONE matches no
    // row and is not counted, and the empty -route unchecks AUTOMATIC.
    EXPECT_EQ(dlg->recallcmd("QueryOnRBIApprovalOfECB -l{a} -ol{x} -purpose{x} -instrument{ECB|NONE} "
                             "-route{} -refyear{M6} -exprlist{Amount|1|2|USD Mn}",
                             2),
              0);
    EXPECT_EQ(checked(dlg->instruments), (strings{"ECB"}));
    EXPECT_EQ(dlg->instcount, 1);
    EXPECT_TRUE(checked(dlg->routes).empty());
    EXPECT_EQ(dlg->routecount, 0);
    EXPECT_NE(options().find(" -exprlist{Amount|1|2|USD Mn} -refyear{M6}"), std::string::npos);
    // Clear keeps the domain, resets the dates.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    // The domain came from the -l{a} of the recall and outlives the clearing, whereas the date
    // goes from M6 back to M12.
    EXPECT_EQ(dlg->IsDlgButtonChecked(cqdialog::kinos), BST_CHECKED);
    char date[50] = "";
    dlg->refdate.GetWindowText(date, sizeof date);
    EXPECT_STREQ(date, "M12");
}

TEST_F(RbiRoad, IsDrawn) {
    dlg->ShowWindow(SW_SHOW);
    tick(dlg->instruments, "ECB");
    EXPECT_GT(prdshots::drawn(prdshots::shot(dlg->m_hWnd, "rbi")), 0.05);
}

}  // namespace
