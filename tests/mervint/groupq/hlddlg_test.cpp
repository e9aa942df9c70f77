// "Equity Holding of Promoters & Major Investors" on the stand-in: opened
// from its navigator row, owners searched for, pasted and recalled
// through the server's replies, the checks, and the commands queued byte
// for byte.
#include <algorithm>
#include <string>
#include <vector>

#include "qkit/cnamesrch.h"
#include "entfix.h"
#include "groupq/hlddlg.h"
#include "namesfix.h"
#include "textutil/strwarn.h"
#include "triggerrec.h"

namespace {

using strings = std::vector<std::string>;
using namesfix::rows;

// The server's owners: a search for "tata" (any type) finds TATA SONS; a
// check of pasted names answers two of them; a check of recalled codes
// answers TATA SONS under both types; a search for "many" is refused.
constexpr char krules[] =
    "rule\nfield type searcheqowners\nfield guide ~-searchstr{many}\ntype application/x-bz2\nbz2\n"
    "body Error:Too many\\n\n"
    "rule\nfield type searcheqowners\ntype application/x-bz2\nbz2\nbody Promoter|TATA SONS|501\\n\n"
    "rule\nfield type validateeqowners\nfield guide ~isvalidatecode\ntype text/txt\n"
    "body Promoter|TATA SONS|501\\r\\n\\nFII|TATA SONS|501\\n\n"
    "rule\nfield type validateeqowners\ntype text/txt\nbody Promoter|A LTD|0011\\r\\nFII|C LTD|33\\n\n";

// Fixture shared by the tests: each one starts with the dialog already open and the canned server
// rules loaded. The helpers drive the dialog by timers, clicks and menus, then read back what the
// server received or what was queued.
class HldRoad : public groupqfix::entroad<chlddlg> {
protected:
    void SetUp() override {
        entroad::SetUp();
        putentmasters();
        begin();
        std::string err;
        // The rules must be loaded before a test sends its first request. A search for "many" also
        // fits the general search rule, and a recall also fits the plain validate rule, so the
        // tests rely on the narrower rule, listed first, being the one that answers.
        ASSERT_TRUE(link.srv->add_rules_text(krules, &err)) << err;
        openrow(chlddlg::ktitle, 1);
    }
    // Fires the search timer by hand instead of waiting for it, then pumps messages so that the
    // request and its reply are handled before the caller looks. A failed ASSERT here leaves only
    // the helper, and the test goes on.
    void autosearch(const char* text) {
        namesfix::type(dlg, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cfdialog::ksearchtimer));
        mxtest::pump();
    }
    // Picks the row as a user would, with a click at the centre of its label, since the add button
    // takes the highlighted rows. The name must already be in the found list.
    void addrow(const char* name) {
        const int row = dlg->foundlist.findbytext(name);
        ASSERT_GE(row, 0) << name;
        CRect r;
        ASSERT_TRUE(dlg->foundlist.GetItemRect(row, &r, LVIR_LABEL));
        ASSERT_TRUE(mxtest::click_at(dlg->foundlist.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cfdialog::kaddsel));
    }
    // The requests of a type the stand-in received: guide, ext and the
    // uploaded file's text.
    struct request {
        // upload stays empty unless the request's work field is "ug" and it carries a filename
        // part.
        std::string guide, ext, upload;
    };
    // Reads the server's whole log for the test so far, oldest first, and returns copies. Counts
    // therefore grow through a test: compare with a count taken before, or use back() once a
    // request is known to exist.
    std::vector<request> requests(const char* type) const {
        std::vector<request> out;
        for (const auto& r : link.srv->requests())
            if (r.field("type") == type) {
                const auto* p = r.part("filename");
                out.push_back(
                    {r.field("guide"), r.field("ext"), p && r.field("work") == "ug" ? p->data : ""});
            }
        return out;
    }
    // Clicks the new-query button and expects exactly one more queued command, equal to cmd. The
    // selected list must be empty afterwards, so a test that wants a second command has to recall
    // or add its owners again.
    void sends(const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), cmd);
        EXPECT_TRUE(rows(dlg->sellist).empty());
    }
    void namesmenu(UINT command, std::vector<UINT> disabled = {}) {
        namesfix::menu([this] { dlg->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", disabled,
                       command);
    }
    // Fills the selected list directly, without the server. Numbering restarts at 0 on each call,
    // so a second call without clearing would offer the same keys again. For i = 7 the columns are
    // NAME 7, Promoter, 7 and the key 7@Promoter.
    void addselected(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string c = std::to_string(i);
            const std::string row = "|~|0||NAME " + c + "~Promoter~" + c + "~" + c + "@Promoter";
            dlg->sellist.addrow(row.c_str(), 0, -1, -2);
        }
    }
};

// Start and end of the expected commands; only -holderset and the optional -exprlist between them
// vary.
const std::string khead = "QueryOnEquityHoldersInformation -l{o} -ol{x} -codes{501,Promoter}";
const std::string khldend =
    " -refyear{L} -outyear{AP} -currency{INR} -annualise{0} -awstmpl{sheet.rcs|1} -repeatcompinaws{0}";

TEST_F(HldRoad, RowsSendTheirCommands) {
    EXPECT_STREQ(dlg->querytype.GetString(), "ALL");
    EXPECT_EQ(dlg->typecombo.GetCount(), 3);
    {
        triggerrec::msgwindows windows;
        autosearch("tata");
        EXPECT_EQ(windows.shown, strings{"Searching for Equity Owners starting with 'tata'..."});
    }
    ASSERT_EQ(requests("searcheqowners").size(), 1u);
    EXPECT_EQ(requests("searcheqowners")[0].guide, "-searchstr{tata} -eqownertype{ALL} -ispatternsrch{0}");
    EXPECT_EQ(requests("searcheqowners")[0].ext, "bz2");
    EXPECT_EQ(rows(dlg->foundlist), strings{"TATA SONS"});
    // Column 3 is the row's key, code@type: the reply line Promoter|TATA SONS|501 becomes
    // 501@Promoter. The type is needed in it because one code can occur under several types.
    EXPECT_EQ(groupqfix::column(dlg->foundlist, 3), strings{"501@Promoter"});
    addrow("TATA SONS");
    tick(dlg->exprgrid, 1);
    cofix::typecell(dlg->exprgrid, 1, cmacgrid::kfrom, "10");
    cofix::typecell(dlg->exprgrid, 1, cmacgrid::kto, "100");
    sends(khead + " -holderset{ALL} -exprlist{Holding Pct|10|100|%}" + khldend);
    // The recall brings the owner back through the server.
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    // One code went up but the server answers it under two types, and both are taken. Sorting
    // keeps the check free of the list's row order.
    strings owners = groupqfix::column(dlg->sellist, 3);
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, (strings{"501@FII", "501@Promoter"}));
    EXPECT_EQ(requests("validateeqowners").back().upload, "501,Promoter\n");

    // Drops both recalled owners, so that the next command again carries the single code
    // 501,Promoter.
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    autosearch("tata");
    addrow("TATA SONS");
    // The new-investors set takes no expression: the grid is hidden, the second date is disabled,
    // and the command below has no -exprlist.
    namesfix::clickradio(dlg, chlddlg::knewinvestors);
    EXPECT_FALSE(dlg->exprgrid.IsWindowVisible());
    EXPECT_FALSE(dlg->outdate.IsWindowEnabled());
    sends(khead + " -holderset{NEW}" + khldend);
    namesfix::clickradio(dlg, chlddlg::kinvestors);
    EXPECT_TRUE(dlg->exprgrid.IsWindowVisible());
    EXPECT_TRUE(dlg->outdate.IsWindowEnabled());
}

// The search texts: asterisks and blanks trimmed, braces and control
// characters taken out; nothing left: the box and no request.
TEST_F(HldRoad, SearchTexts) {
    // Braces delimit the guide's parameters, so a typed one would end -searchstr early. Trimming
    // has to come after their removal: "} -x{1" first becomes " -x1", whose leading blank is then
    // cut to give "-x1".
    const struct {
        const char* typed;
        const char* sent;  // null: refused
    } cases[] = {
        {"*steel*", "steel"}, {" tata  ", "tata"}, {"te}st{x", "testx"}, {"} -x{1", "-x1"}, {"**", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::size_t before = requests("searcheqowners").size();
        if (c.sent) {
            autosearch(c.typed);
            ASSERT_EQ(requests("searcheqowners").size(), before + 1);
            EXPECT_EQ(requests("searcheqowners").back().guide,
                      std::string("-searchstr{") + c.sent + "} -eqownertype{ALL} -ispatternsrch{0}");
        } else {
            // The responder must be in place before the search, because the box is modal and opens
            // while the timer is being handled.
            mxtest::responder r(
                {{mx::modal_kind::message_box, "", "Please provide proper Equity owner for auto search.",
                  mxtest::answer(IDOK)}});
            autosearch(c.typed);
            EXPECT_EQ(requests("searcheqowners").size(), before);
        }
    }
    // The pattern search with the chosen type.
    ASSERT_EQ(dlg->selecttype(dlg->typecombo.FindStringExact(-1, "FII")), 0);
    namesfix::type(dlg, cfdialog::kpattern, "*sons*");
    EXPECT_EQ(dlg->embsearch(0), 0);
    EXPECT_EQ(requests("searcheqowners").back().guide,
              "-searchstr{sons} -eqownertype{FII} -ispatternsrch{1}");
    // The rule ignores the type asked for and answers a Promoter, yet the row is listed: the reply
    // is not filtered again by the chosen type.
    EXPECT_EQ(rows(dlg->foundlist), strings{"TATA SONS"});
}

// An error line shows the server's text and ends the search.
TEST_F(HldRoad, ErrorLine) {
    {
        // The server's line is "Error:Too many"; the box shows it without the prefix.
        mxtest::responder r({{mx::modal_kind::message_box, "", "Too many", mxtest::answer(IDOK)}});
        autosearch("many");
    }
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    // ownerrow turns one reply line into a list row. It returns 1 when a row was written, 0 for
    // the error line and -1 when a field is missing.
    char row[200] = "";
    EXPECT_EQ(chlddlg::ownerrow("Error: a: b", row, sizeof row, 0), 0);  // no box: three parts
    EXPECT_EQ(chlddlg::ownerrow("FII|X", row, sizeof row, 0), -1);
    // With a last argument of 0 the code is taken as a number, so 007 becomes 7 in both the code
    // and the key; with 1 it is kept as written.
    EXPECT_EQ(chlddlg::ownerrow("FII|X LTD|007", row, sizeof row, 0), 1);
    EXPECT_STREQ(row, "X LTD~FII~7~7@FII");
    EXPECT_EQ(chlddlg::ownerrow("FII|X LTD|007", row, sizeof row, 1), 1);
    EXPECT_STREQ(row, "X LTD~FII~007~007@FII");
}

// Pasted names go to the server upper-cased, one a line; the owners it
// answers are appended with their codes as written.
TEST_F(HldRoad, PasteThroughTheServer) {
    // Bars and line ends both separate names, blanks around a name are cut and empty pieces are
    // skipped, leaving A, B and C.
    namesfix::setclip("a|b \r\n  c\n|");
    namesmenu(cnamesrch::kpaste, {cnamesrch::kcopy, cnamesrch::kclear, cnamesrch::kedit});
    ASSERT_EQ(requests("validateeqowners").size(), 1u);
    EXPECT_EQ(requests("validateeqowners")[0].upload, "A\nB\nC\n");
    EXPECT_EQ(requests("validateeqowners")[0].guide, "-eqownertype[ALL]");
    // The list shows the owners the server answered, not the names pasted: three went up and two
    // came back.
    EXPECT_EQ(rows(dlg->foundlist), (strings{"A LTD", "C LTD"}));
    EXPECT_EQ(groupqfix::column(dlg->foundlist, 3), (strings{"0011@Promoter", "33@FII"}));
    EXPECT_EQ(namesfix::header(dlg->foundlist), "Equity Owners: 2");
    // Copy: name and type of the highlighted rows.
    for (int r = 0; r < dlg->foundlist.GetItemCount(); ++r)
        dlg->foundlist.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    namesmenu(cnamesrch::kcopy);
    cclipboard c;
    ASSERT_EQ(c.open("r"), 0);
    std::string copied;
    for (int ch = c.getch(); ch >= 0; ch = c.getch()) copied += static_cast<char>(ch);
    c.close();
    EXPECT_EQ(copied, "A LTD|Promoter\nC LTD|FII\n");
    // Added twice: once in the selected list.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cfdialog::kaddall));
    // The second add finds both keys already selected and adds nothing.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cfdialog::kaddall));
    EXPECT_EQ(rows(dlg->sellist), (strings{"A LTD", "C LTD"}));
    // Too long: the box, no request.
    namesmenu(cnamesrch::kclear);
    namesfix::setclip(std::string(chlddlg::kpastemax - 199, 'A'));
    {
        // The answers are listed in the order the windows open: first the menu, then the box that
        // its Paste command raises.
        mxtest::responder r(
            {{mx::modal_kind::popup_menu, "", "Paste",
              mxtest::run([](HWND) { EXPECT_TRUE(mxtest::pick_menu(cnamesrch::kpaste)); })},
             {mx::modal_kind::message_box, "", cnamesrch::kpastetoolong, mxtest::answer(IDOK)}});
        dlg->foundmenu(CPoint(10, 10));
        mxtest::pump();
    }
    // Still the one request from the first paste.
    EXPECT_EQ(requests("validateeqowners").size(), 1u);
}

// Recalled codes: more than 199 are refused before any upload; the
// owners come back whatever the selection limit.
TEST_F(HldRoad, RecallOfCodes) {
    // Builds "0,Promoter|1,Promoter|..." with 200 codes, one more than is allowed.
    std::string codes;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int i = 0; i < 200; ++i) codes += (i ? "|" : "") + std::to_string(i) + ",Promoter";
    MX_STRING_WARNINGS_ON {
        mxtest::responder r({{mx::modal_kind::message_box, "", chlddlg::ktoomany, mxtest::answer(IDOK)}});
        ASSERT_EQ(dlg->recallcmd(("X -codes{" + codes + "} -holderset{dropped}").c_str(), 0), 0);
    }
    EXPECT_TRUE(requests("validateeqowners").empty());
    // The refusal drops only the codes: recallcmd still returns 0 and the rest of the command is
    // applied, so "dropped" selects the exited set and hides the grid.
    EXPECT_EQ(dlg->IsDlgButtonChecked(chlddlg::kexited), BST_CHECKED);
    EXPECT_FALSE(dlg->exprgrid.IsWindowVisible());
    // Codes 0 to 299 do not clash with the recalled 501, so its two owners are added to the 300
    // already there, giving 302.
    addselected(300);
    ASSERT_EQ(dlg->recallcmd("X -codes{501,Promoter} -holderset{ALL} -exprlist{Holding Pct|5||%}", 0), 0);
    EXPECT_EQ(requests("validateeqowners").size(), 1u);
    EXPECT_EQ(dlg->sellist.GetItemCount(), 302);
    EXPECT_EQ(namesfix::header(dlg->sellist), "Selected Equity Owners: (302/300)");
    EXPECT_EQ(dlg->IsDlgButtonChecked(chlddlg::kinvestors), BST_CHECKED);
    EXPECT_TRUE(dlg->exprgrid.IsWindowVisible());
    // An empty upper bound in "Holding Pct|5||%" is accepted, and the lower one lands in the
    // grid's first row.
    EXPECT_EQ(dlg->exprgrid.GetValueRowCol(1, cmacgrid::kfrom), "5");
}

// The checks in their order.
TEST_F(HldRoad, Checks) {
    // With the in-OS button set, owners may be missing for the codes a, o, x and r, but not for n.
    // The last two rows fix the limit: 600 pass and 601 do not, which is twice the 300 shown in
    // the list's header.
    const struct {
        const char* what;
        int owners;
        int set;  // radio
        bool expr;
        bool inos;
        const char* code;
        const char* box;  // null: accepted
    } cases[] = {
        {"no owner", 0, chlddlg::knewinvestors, false, false, "x", "No Promoter/Major Investor selected."},
        {"no owner, not", 0, chlddlg::knewinvestors, false, true, "n",
         "No Promoter/Major Investor selected."},
        {"in OS, and", 0, chlddlg::knewinvestors, false, true, "a", nullptr},
        {"in OS, or", 0, chlddlg::knewinvestors, false, true, "o", nullptr},
        {"in OS, new", 0, chlddlg::knewinvestors, false, true, "x", nullptr},
        {"in OS, replace", 0, chlddlg::knewinvestors, false, true, "r", nullptr},
        {"investors without expression", 1, chlddlg::kinvestors, false, false, "x", "[31]"},
        {"investors with expression", 1, chlddlg::kinvestors, true, false, "x", nullptr},
        {"600 owners", 600, chlddlg::kexited, false, false, "x", nullptr},
        {"601 owners", 601, chlddlg::kexited, false, false, "x", "Please reduce some selections."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog is shared by the cases, so what the previous one selected has to go first.
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        addselected(c.owners);
        dlg->CheckRadioButton(chlddlg::kinvestors, chlddlg::kexited, c.set);
        // CheckRadioButton only changes the button marks and sends no click, so the dialog has to
        // be told to follow the new set.
        dlg->applyholderset();
        if (c.expr) {
            tick(dlg->exprgrid, 1);
            cofix::typecell(dlg->exprgrid, 1, cmacgrid::kfrom, "1");
        }
        dlg->CheckRadioButton(cqdialog::kall, cqdialog::kinos, c.inos ? cqdialog::kinos : cqdialog::kall);
        if (c.box) {
            mxtest::responder r({{mx::modal_kind::message_box, "", c.box, mxtest::answer(IDOK)}});
            EXPECT_EQ(dlg->validate(c.code), -1);
        } else {
            EXPECT_EQ(dlg->validate(c.code), 0);
        }
    }
}

}  // namespace
