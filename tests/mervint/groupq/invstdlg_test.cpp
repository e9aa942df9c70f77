// "Schedule of Investments" on the stand-in: opened from its navigator
// row, companies found in the investment master by typing, recalled by
// code and pasted by name, security types marked in the tree and recalled
// by code, the checks, and the commands queued byte for byte.
#include <string>
#include <vector>

#include "qkit/cnamesrch.h"
#include "entfix.h"
#include "groupq/invstdlg.h"
#include "namesfix.h"
#include "triggerrec.h"

namespace {

using strings = std::vector<std::string>;
using groupqfix::marked;
using namesfix::rows;

// Drives the investment schedule dialog through its window, with typed text, clicks, timers and
// menu commands, and compares its lists, tree marks and queued command text. SetUp writes the
// masters, starts the server and opens the dialog anew for each test. A company travels from
// foundlist to sellist and then into -invscos, while a type travels from a tree mark into -type.
// Recall runs the same path backwards, so sends() can check both directions against one expected
// string. InvManyTypes swaps in a larger type master through putown() to reach the limit on codes.
class InvRoad : public groupqfix::entroad<cinvstdlg> {
protected:
    // The order matters: the masters must be written before begin(), and putown() follows
    // putentmasters() so that a suite's own file is written last. The dialog can be opened only
    // after begin().
    void SetUp() override {
        entroad::SetUp();
        putentmasters();
        putown();
        begin();
        openrow(cinvstdlg::ktitle, 1);
    }
    // A suite's own masters before the server starts.
    virtual void putown() {}
    // The search hangs on a timer, so the helper fires it by hand instead of waiting, then pumps
    // messages so that foundlist is filled on return. A failed ASSERT in here leaves only the
    // helper; the calling test runs on.
    void autosearch(const char* text) {
        namesfix::type(dlg, cfdialog::ksearch, text);
        ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cfdialog::ksearchtimer));
        mxtest::pump();
    }
    // Picks a row as a user would: it clicks the middle of the row's label to highlight it, then
    // presses the button that adds the selection. The row must already be in foundlist, so call
    // autosearch() first.
    void addrow(const char* name) {
        const int row = dlg->foundlist.findbytext(name);
        ASSERT_GE(row, 0) << name;
        CRect r;
        ASSERT_TRUE(dlg->foundlist.GetItemRect(row, &r, LVIR_LABEL));
        ASSERT_TRUE(mxtest::click_at(dlg->foundlist.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cfdialog::kaddsel));
    }
    HTREEITEM item(const char* text) { return dlg->picker.tree.finditem(text, 0); }
    // Sends the command, clears the dialog, recalls and sends again. The second command must equal
    // the first, so a value lost by recall shows up as a difference. On return the recalled
    // choices are still in the dialog, and two commands have been added to the queue.
    void sends(const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), cmd);
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        // These two checks prove that clearall really emptied the dialog; without them a recall
        // that did nothing would still pass.
        EXPECT_TRUE(rows(dlg->sellist).empty());
        EXPECT_EQ(marked(dlg->picker.tree), "");
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        ASSERT_EQ(queued().size(), before + 2);
        EXPECT_EQ(queued().back(), cmd);
    }
    // Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. The
    // buffer suits the small shared master only; the test with thousands of marks brings its own.
    std::string types() {
        char codes[2000] = "";
        EXPECT_EQ(dlg->typecodes(codes, sizeof codes), 0);
        return codes;
    }
    void namesmenu(UINT command, std::vector<UINT> disabled = {}) {
        namesfix::menu([this] { dlg->foundmenu(CPoint(10, 10)); }, "Copy\nPaste\n&Clear\n", disabled,
                       command);
    }
    // Puts rows straight into the selected list, past the search and the master, so thousands can
    // be added quickly. Each gets a different name and number.
    void addselected(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string row = "|~|0||NAME " + std::to_string(i) + "~" + std::to_string(i);
            dlg->sellist.addrow(row.c_str(), 0, -1, -2);
        }
    }
};

// The trailing space is part of the expected bytes: the callers append text that starts with a
// space, so two spaces stand before -type. The double spaces in kmiddle count in the same way.
const std::string kinvhead = "QueryOnInvestmentSchedule -l{o} -ol{x} ";
const std::string kmiddle =
    " -refyear{L}  -outyear{AP}  -exprlist{} -awstmpl{sheet.rcs|1} -repeatcompinaws{0}";
const std::string kinvstend = " -exchange{BSE} -currency{INR} -annualise{0}";

TEST_F(InvRoad, RowsSendTheirCommands) {
    autosearch("AB");
    addrow("ABC LTD");
    ctreectrl& t = dlg->picker.tree;
    // The leaf must be visible before its icon can be clicked, so its parent is opened first.
    ASSERT_TRUE(t.Expand(item("Equity"), TVE_EXPAND));
    groupqfix::clickicon(t, item("Equity Shares"));
    EXPECT_EQ(namesfix::header(dlg->picker.selected), "Selected Security Type(s): (1)");
    sends(kinvhead + " -type{0101}" + kmiddle + " -invscos{1234}" + kinvstend);
    EXPECT_EQ(marked(t), "Equity Shares");
    EXPECT_EQ(rows(dlg->sellist), strings{"ABC LTD"});

    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    autosearch("*");
    // This row carries the code "*", which goes into -invscos as it is. The type list is empty
    // because clearall also removed the mark set above.
    addrow(cinvstdlg::kallrow);
    sends(kinvhead + " -type{}" + kmiddle + " -invscos{*}" + kinvstend);
}

// Typed text finds the names that begin with it, in name order; "*"
// alone stands for every invested-in company.
TEST_F(InvRoad, AutoSearch) {
    const struct {
        const char* typed;
        strings names;
        strings codes;
    } cases[] = {
        {"AB", {"ABC LTD", "ABD CORP"}, {"1234", "2345"}},
        {"ab", {"ABC LTD", "ABD CORP"}, {"1234", "2345"}},
        {"X", {"XYZ LTD"}, {"5678"}},
        {"*", {"All invested in companies"}, {"*"}},
        {"ABE", {}, {}},
    };
    // Case does not matter, and the count in the header follows the result down to 0 for "ABE",
    // which also shows that a search replaces the rows of the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        autosearch(c.typed);
        EXPECT_EQ(rows(dlg->foundlist), c.names);
        EXPECT_EQ(groupqfix::column(dlg->foundlist, 1), c.codes);
        EXPECT_EQ(namesfix::header(dlg->foundlist),
                  "Companies Invested In: " + std::to_string(c.names.size()));
    }
}

// Recalled codes are looked up by code; "*" gives its row alone.
TEST_F(InvRoad, RecallOfCompanies) {
    const struct {
        const char* codes;
        strings names;
        std::vector<long> data;
    } cases[] = {
        {"*|1234", {"All invested in companies"}, {0}},
        {"1234|*", {"ABC LTD", "All invested in companies"}, {1234, 0}},
        {"5678|9999|1234", {"ABC LTD", "XYZ LTD"}, {1234, 5678}},
    };
    // A leading "*" ends the lookup, so "*|1234" gives one row, while "1234|*" keeps the company
    // read before it. In the last case 9999 is not in the master and is dropped, and the rows do
    // not keep the recalled order. No clearall runs between cases, so recall itself must replace
    // the list.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        ASSERT_EQ(dlg->recallcmd((kinvhead + " -invscos{" + c.codes + "}").c_str(), 0), 0);
        EXPECT_EQ(rows(dlg->sellist), c.names);
        // Item data holds the company code as a number, with 0 for the row that stands for all
        // companies.
        std::vector<long> data;
        for (int r = 0; r < dlg->sellist.GetItemCount(); ++r)
            data.push_back(static_cast<long>(dlg->sellist.getitemdata(r)));
        EXPECT_EQ(data, c.data);
    }
}

// Recalled type codes: an exact code marks its type, "x*" every type
// below x too; the command writes a wholly marked subtree once.
TEST_F(InvRoad, RecallOfTypes) {
    const struct {
        const char* recalled;
        const char* marks;
        const char* codes;
    } cases[] = {
        {"0102", "Preference Shares", "0102"},
        {"0102*", "Preference Shares", "0102"},
        {"01", "Equity", "01"},
        {"01*", "Equity,Equity Shares,Preference Shares", "01*"},
        {"0101|0102|02", "Equity Shares,Preference Shares,Debt", "0101|0102|02"},
        {"0102000000", "Preference Shares", "0102"},
        {"09", "", ""},
    };
    // "01" marks the parent alone and comes back without a star, while "01*" marks three items and
    // comes back as one entry. "0102*" has nothing below it, so the star is dropped on writing.
    // Trailing zeros are padding, so "0102000000" equals "0102", and the unknown "09" marks
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recalled);
        ASSERT_EQ(dlg->recallcmd((kinvhead + " -type{" + c.recalled + "}").c_str(), 0), 0);
        EXPECT_EQ(marked(dlg->picker.tree), c.marks);
        EXPECT_EQ(types(), c.codes);
    }
    // A double click on a marked type unmarks it.
    ASSERT_EQ(dlg->recallcmd((kinvhead + " -type{0101|02}").c_str(), 0), 0);
    clistctrl& l = dlg->picker.selected;
    CRect r;
    ASSERT_TRUE(l.GetItemRect(l.findbytext("Debt"), &r, LVIR_LABEL));
    ASSERT_TRUE(mxtest::double_click_at(l.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    mxtest::pump();
    EXPECT_EQ(marked(dlg->picker.tree), "Equity Shares");
    EXPECT_EQ(namesfix::header(l), "Selected Security Type(s): (1)");
}

// Menu 390: names pasted over the master, the enabling, the limit.
TEST_F(InvRoad, PasteOverTheMaster) {
    // Pieces are split at bars and line ends, trimmed, and matched as whole names without regard
    // to case. "xyz" and "AB" only begin names, so they find nothing here, although typing them
    // would.
    namesfix::setclip("abc ltd|xyz\n\tABD CORP \r\n|AB");
    namesmenu(cnamesrch::kpaste, {cnamesrch::kcopy, cnamesrch::kclear, cnamesrch::kedit});
    EXPECT_EQ(rows(dlg->foundlist), (strings{"ABC LTD", "ABD CORP"}));
    EXPECT_EQ(groupqfix::column(dlg->foundlist, 1), (strings{"1234", "2345"}));
    EXPECT_TRUE(dlg->GetDlgItem(cfdialog::kaddsel)->IsWindowEnabled());
    namesmenu(cnamesrch::kclear);
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    EXPECT_FALSE(dlg->GetDlgItem(cfdialog::kaddall)->IsWindowEnabled());
    // A piece longer than 1999 characters is no name.
    namesfix::setclip("XYZ LTD" + std::string(1993, ' ') + "|ABC LTD");
    // The first piece is 7 + 1993 = 2000 characters, one over the limit. It is skipped even though
    // trimming would leave a valid name, and the piece after it is still found.
    namesmenu(cnamesrch::kpaste);
    EXPECT_EQ(rows(dlg->foundlist), strings{"ABC LTD"});
    dlg->foundlist.DeleteAllItems();
    // The 8 characters of "ABC LTD|" and the padding add up to kpastemax - 200, so length plus 200
    // just reaches the limit and the whole paste is refused, valid name included.
    namesfix::setclip("ABC LTD|" + std::string(cinvstdlg::kpastemax - 200 - 8, ' '));
    {
        // The responder must exist before foundmenu() is called, since the menu and then the
        // message box are modal and wait for an answer.
        mxtest::responder r(
            {{mx::modal_kind::popup_menu, "", "Paste",
              mxtest::run([](HWND) { EXPECT_TRUE(mxtest::pick_menu(cnamesrch::kpaste)); })},
             {mx::modal_kind::message_box, "", cnamesrch::kpastetoolong, mxtest::answer(IDOK)}});
        dlg->foundmenu(CPoint(10, 10));
        mxtest::pump();
    }
    EXPECT_TRUE(rows(dlg->foundlist).empty());
    // An empty clipboard greys Paste.
    autosearch("AB");
    namesfix::setclip("");
    namesmenu(cnamesrch::kclear, {cnamesrch::kpaste});
    EXPECT_TRUE(rows(dlg->foundlist).empty());
}

// The checks: something chosen under "All Companies" or "n", at most 2000
// companies.
TEST_F(InvRoad, Checks) {
    const struct {
        const char* what;
        int companies;
        const char* type;  // a recalled type or ""
        bool inos;
        const char* code;
        int msg;  // 0: accepted
        const char* word;
    } cases[] = {
        {"nothing", 0, "", false, "x", 13, "company"},
        {"nothing, not", 0, "", true, "n", 13, "company"},
        {"nothing in OS", 0, "", true, "x", 0, ""},
        {"a type", 0, "02", false, "x", 0, ""},
        {"a company", 1, "", false, "x", 0, ""},
        {"2000 companies", 2000, "", false, "x", 0, ""},
        {"2001 companies", 2001, "", false, "x", 14, "company"},
        {"2001 companies in OS", 2001, "", true, "o", 14, "company"},
    };
    // Code "n" needs a choice even with the kinos radio set, while "x" with that radio passes with
    // nothing chosen. The upper limit holds in either case: 2000 rows pass, and 2001 are refused
    // even in OS.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        if (c.type[0]) {
            ASSERT_EQ(dlg->selectcodes(c.type), 0);
        }
        addselected(c.companies);
        dlg->CheckRadioButton(cqdialog::kall, cqdialog::kinos, c.inos ? cqdialog::kinos : cqdialog::kall);
        if (c.msg) {
            mxtest::responder r({groupqfix::box(c.msg, c.word)});
            EXPECT_EQ(dlg->validate(c.code), -1);
        } else {
            EXPECT_EQ(dlg->validate(c.code), 0);
        }
    }
}

// The type search over the tree: the next match each time, the refusals.
TEST_F(InvRoad, TypeSearch) {
    ctreectrl& t = dlg->picker.tree;
    dlg->SetDlgItemText(cinvstdlg::ktypeedit, "shares");
    // The search matches part of a name without regard to case and goes on from the selected item,
    // so the same click finds Equity Shares first and Preference Shares next.
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cinvstdlg::ktypesearch));
    EXPECT_EQ(t.GetSelectedItem(), item("Equity Shares"));
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cinvstdlg::ktypesearch));
    EXPECT_EQ(t.GetSelectedItem(), item("Preference Shares"));
    dlg->SetDlgItemText(cinvstdlg::ktypeedit, "bonds");
    {
        mxtest::responder r({{mx::modal_kind::message_box, "", centpicker::knotfound, mxtest::answer(IDOK)}});
        const std::size_t beeps = mxtest::beeps().size();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cinvstdlg::ktypesearch));
        EXPECT_EQ(mxtest::beeps().size(), beeps + 1);
    }
    // After a failed search the focus is back in the edit box, ready for another text.
    EXPECT_EQ(GetFocus(), dlg->GetDlgItem(cinvstdlg::ktypeedit)->m_hWnd);
    dlg->SetDlgItemText(cinvstdlg::ktypeedit, std::string(197, 'a').c_str());
    {
        mxtest::responder r({{mx::modal_kind::message_box, "", centpicker::ktoolong, mxtest::answer(IDOK)}});
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cinvstdlg::ktypesearch));
    }
}

// The menu commands that differ from the picker's: unselect all and
// siblings wherever the click was; the expansions never collapse.
TEST_F(InvRoad, TypeMenuCommands) {
    ctreectrl& t = dlg->picker.tree;
    // With the click point off the tree, the siblings command has to work from the selected item.
    // Debt is at the top level, so Equity is marked with it, but the children of Equity are not.
    dlg->picker.rpoint = CPoint(-100, -100);  // outside the tree
    t.SelectItem(item("Debt"));
    dlg->SendMessage(WM_COMMAND, 32899, 0);
    EXPECT_EQ(marked(t), "Equity,Debt");
    dlg->SendMessage(WM_COMMAND, 32991, 0);
    EXPECT_EQ(marked(t), "");
    EXPECT_EQ(namesfix::header(dlg->picker.selected), "Selected Security Type(s): (0)");
    dlg->SendMessage(WM_COMMAND, 32988, 0);
    EXPECT_EQ(dlg->picker.treelevel, 5);
    EXPECT_TRUE(t.GetItemState(item("Equity"), TVIS_EXPANDED) & TVIS_EXPANDED);
    // The level drops to 0, yet Equity stays open: these commands change treelevel without closing
    // what is already expanded.
    dlg->SendMessage(WM_COMMAND, 32983, 0);
    EXPECT_EQ(dlg->picker.treelevel, 0);
    EXPECT_TRUE(t.GetItemState(item("Equity"), TVIS_EXPANDED) & TVIS_EXPANDED);
    dlg->SendMessage(WM_COMMAND, 32966, 0);
    EXPECT_EQ(dlg->picker.treelevel, 0);
    EXPECT_TRUE(t.GetItemState(item("Equity"), TVIS_EXPANDED) & TVIS_EXPANDED);
}

// Without a type master the type operations give an empty list and
// change nothing; the companies still go.
TEST_F(InvRoad, WithoutTypeMaster) {
    dlg->picker.setmanager(nullptr);
    ASSERT_EQ(dlg->recallcmd((kinvhead + " -type{01*|02} -invscos{1234}").c_str(), 0), 0);
    EXPECT_EQ(dlg->picker.tree.GetCount(), 0u);
    EXPECT_EQ(types(), "");
    for (UINT id : {32899u, 32991u, 32887u, 32988u, 32966u}) dlg->SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(dlg->picker.selected.GetItemCount(), 0);
    // Accepted because of the recalled company alone; no type can be marked here.
    EXPECT_EQ(dlg->validate("x"), 0);
    sends(kinvhead + " -type{}" + kmiddle + " -invscos{1234}" + kinvstend);
}

// A master of 2100 types in 22 groups, all but the first leaf of each
// marked one by one: more entries than the command takes.
class InvManyTypes : public InvRoad {
protected:
    void putown() override {
        std::vector<std::string> rows;
        char line[80];
        // Only leaves count towards 2100: 21 groups take 99 each, which makes 2079, and group 22
        // takes the last 21.
        for (int g = 1, left = 2100; left > 0; ++g) {
            std::snprintf(line, sizeof line, "%02d000000000000000000|Group %d", g, g);
            rows.emplace_back(line);
            // Leaves start at 1 because leaf 00 would have the same padded code as its group.
            for (int l = 1; l <= 99 && left > 0; ++l, --left) {
                std::snprintf(line, sizeof line, "%02d%02d0000000000000000|Leaf %d.%d", g, l, g, l);
                rows.emplace_back(line);
            }
        }
        put("masters/masters/mrsectype.dt",
            groupqfix::master("mrsectype", "mrseck1", "sectype_code",
                              {"sectype_code string l24", "sectype_name string l60"}, rows));
    }
};

TEST_F(InvManyTypes, MoreThan2000CodesAreRefused) {
    ctreectrl& t = dlg->picker.tree;
    int marks = 0;
    // Neither the group nor its first leaf is marked, so no subtree is wholly marked and can
    // shrink to one starred entry. That leaves 21 * 98 + 20 = 2078 separate codes.
    for (HTREEITEM g = t.GetRootItem(); g; g = t.GetNextSiblingItem(g))
        for (HTREEITEM l = t.GetNextSiblingItem(t.GetChildItem(g)); l; l = t.GetNextSiblingItem(l)) {
            t.setimage(l, 1);
            ++marks;
        }
    ASSERT_GT(marks, 2000);
    // Large enough for 2078 codes of four digits with their bars, about 10400 bytes, so the -2
    // comes from the number of entries and not from a full buffer.
    char codes[20000];
    EXPECT_EQ(dlg->typecodes(codes, sizeof codes), -2);
    {
        mxtest::responder r({groupqfix::box(14, "security type")});
        EXPECT_EQ(dlg->validate("x"), -1);
    }
    // Back within the table: accepted.
    int left = marks;
    // Removes 78 marks, all within the first group, and stops at exactly 2000, the largest number
    // accepted.
    for (HTREEITEM g = t.GetRootItem(); g && left > 2000; g = t.GetNextSiblingItem(g))
        for (HTREEITEM l = t.GetNextSiblingItem(t.GetChildItem(g)); l && left > 2000;
             l = t.GetNextSiblingItem(l)) {
            t.setimage(l, 0);
            --left;
        }
    EXPECT_EQ(dlg->typecodes(codes, sizeof codes), 0);
    EXPECT_EQ(dlg->validate("x"), 0);
}

}  // namespace
