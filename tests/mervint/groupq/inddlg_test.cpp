// "Select Indices by Name": picks on both panes reach the queue from the
// navigator's row and come back by recall; the code lists, recall of codes
// and flags, the menus on the pane under the click, the selection list,
// the description, the code-table limit and a second index master.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "groupq/inddlg.h"
#include "indfix.h"
#include "query/qdesc.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

// Drives the dialog behind one navigator row with icon clicks, menu commands, radios and recalled
// commands, then compares the marks, headings, option strings and queued commands that result. A
// classification tree and a VORSA pane, shown as a tree or a list, hold their marks separately but
// feed one selection list and one code list. The fixture writes its masters before it begins and
// opens the row, so a test starts with the dialog already open. Sent commands pile up in the queue
// during a test, so later expectations include the earlier sends.
constexpr char krow[] = "Select Indices by Name";

// Spells out the expected command independently of the dialog's own code. The source is fixed at
// NONE, so this fits a test that leaves the domain alone; after a pick of kinos the dialog writes
// INDEX instead. Codes 0402 with flag EQUATED give -codes{0402} -flag{EQUATED} in the middle.
std::string indcommand(const char* codes, const char* flag) {
    return std::string("SelectIndices -l{o} -ol{x} -codes{") + codes + "} -flag{" + flag +
           "} -ot{INDEX} -source{NONE}";
}

class Ind : public groupqfix::road<cinddlg> {
protected:
    void SetUp() override { setup(groupqfix::indproj()); }
    // Takes the index master as text so that a derived fixture can change the data and keep the
    // same order of steps. The files must be in place before begin and openrow run.
    void setup(const std::string& indices) {
        road::SetUp();
        putmasters();
        put("masters/masters/qoutput.dt", groupqfix::indqoutput());
        put("masters/masters/indproj.dt", indices);
        begin();
        openrow(krow, 1);
    }
    ctreectrl& vtree() { return dlg->vorsa.tree; }
    ctreectrl& ctree() { return dlg->cls.tree; }
    // Looks in the classification tree first and in the VORSA tree only when that finds nothing.
    // The result is null when neither has the text, and the handle alone does not tell which tree
    // it belongs to.
    HTREEITEM item(const char* text) {
        HTREEITEM i = ctree().finditem(text, 0);
        return i ? i : vtree().finditem(text, 0);
    }
    // A failing getcodes is reported but does not stop the test, because EXPECT carries on; the
    // caller then compares whatever the buffer holds.
    std::string codes() {
        char buf[20000] = "";
        EXPECT_EQ(dlg->getcodes(buf, sizeof buf), 0);
        return buf;
    }
    // The marked items of both trees, the classification's first.
    std::string marks() {
        const std::string c = groupqfix::marked(ctree()), v = groupqfix::marked(vtree());
        // The comma goes in only when both sides have marks: "Bank Index" and "VORSA 200" give
        // "Bank Index,VORSA 200", while one empty side leaves no stray comma.
        return c + (c.empty() || v.empty() ? "" : ",") + v;
    }
    // The count of selected entries is part of the column header, so it is read back from column 0
    // of the selection list.
    std::string heading() {
        char text[200] = "";
        LVCOLUMN col{};
        col.mask = LVCF_TEXT;
        col.pszText = text;
        col.cchTextMax = sizeof text;
        dlg->vorsa.selected.GetColumn(0, &col);
        return text;
    }
    void send(int id) {
        // Both helpers are locals, so they exist just for the press and are gone before the caller
        // looks at the queue.
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        press(id);
    }
    // The button sends cmd; cleared, then recalled or pasted, it sends
    // cmd again.
    void sends(const std::string& cmd) {
        send(cqdialog::knew);
        // A failed ASSERT leaves this helper only, and the calling test goes on after it.
        ASSERT_EQ(queued(), std::vector<std::string>{cmd});
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(marks(), "");
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        send(cqdialog::knew);
        // Clearing again makes sure that the third send gets its codes from the pasted text and
        // not from the marks the recall left.
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        paste(cmd);
        send(cqdialog::knew);
        EXPECT_EQ(queued(), (std::vector<std::string>{cmd, cmd, cmd}));
    }
    // The right click on a window (a tree's item, a list's first row) and
    // the menu command chosen.
    void menu(CWnd& w, HTREEITEM at, UINT id) {
        CRect r;
        // The address decides how w is treated. The cast is valid only because w is then one of
        // the two trees; any other window is handled as the VORSA list, for which the item is
        // ignored.
        if (&w == &vtree() || &w == &ctree())
            static_cast<ctreectrl&>(w).GetItemRect(at, &r, TRUE);
        else
            dlg->vorsa.list.GetItemRect(0, &r, LVIR_LABEL);
        CPoint pt = r.CenterPoint();
        // GetItemRect gives client coordinates, while the menu handlers are passed a screen point.
        w.ClientToScreen(&pt);
        // The responder has to be in place before the menu opens, since it supplies the chosen
        // command in the user's stead.
        mxtest::responder resp({{modal_kind::popup_menu, "", "", mxtest::command(id)}});
        if (&w == &dlg->vorsa.list)
            dlg->listmenu(pt);
        else
            dlg->treemenu(static_cast<ctreectrl&>(w), pt);
        mxtest::pump();
    }
    // A click on a radio's label.
    void pick(int id) {
        CWnd* w = dlg->GetDlgItem(id);
        ASSERT_NE(w, nullptr);
        CRect r;
        w->GetClientRect(&r);
        // The point lies 20 pixels in, at half the height. The check below makes a click that
        // misses fail here and not later as a wrong flag or source.
        ASSERT_TRUE(mxtest::click_at(w->m_hWnd, 20, r.Height() / 2));
        mxtest::pump();
        ASSERT_EQ(radio(id), 1) << id;
    }
    // Returns exactly 1 or 0, so that several radios can be added up to prove that just one is
    // checked.
    int radio(int id) { return dlg->IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; }
};

TEST_F(Ind, TreePicksReachTheQueue) {
    ctree().Expand(item("Broad Indices"), TVE_EXPAND);
    groupqfix::clickicon(ctree(), item("Sensex"));
    groupqfix::clickicon(vtree(), item("VORSA Indices"), MK_CONTROL);
    // Sensex counts one, and the Ctrl click on VORSA Indices marks it with its two children: 1 + 3
    // = 4.
    EXPECT_EQ(heading(), "Selected Indices: (4)");
    // The wholly marked VORSA branch shrinks to 04*, although the heading counted its three
    // entries one by one.
    sends(indcommand("0201|04*", "MKTWTD"));
}

TEST_F(Ind, ListPickAndEquatedReachTheQueue) {
    pick(cinddlg::kequated);
    // This button switches the VORSA pane between tree and list; a second press switches it back.
    press(cinddlg::kvview);
    EXPECT_TRUE(dlg->GetDlgItem(cinddlg::kvedit)->IsWindowVisible());
    EXPECT_FALSE(vtree().IsWindowVisible());
    const std::vector<std::string> rows = groupqfix::column(dlg->vorsa.list, 0);
    const std::vector<std::string> want = {"VORSA Indices", "VORSA 100", "VORSA 200"};
    ASSERT_EQ(rows, want);
    // Rows count from 0, so row 2 is VORSA 200. The mark is then read from the trees, which shows
    // that a pick in the list reaches the tree as well.
    groupqfix::clickicon(dlg->vorsa.list, 2);
    EXPECT_EQ(marks(), "VORSA 200");
    sends(indcommand("0402", "EQUATED"));
}

TEST_F(Ind, NothingPickedIsRefused) {
    {
        // Pressing the button without marks must bring up message 6 with kword, and nothing may be
        // queued.
        mxtest::responder r({groupqfix::box(6, cinddlg::kword)});
        send(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
}

TEST_F(Ind, SourceFollowsTheDomain) {
    char caption[64] = "";
    dlg->GetDlgItemText(cqdialog::kinos, caption, sizeof caption);
    EXPECT_STREQ(caption, cinddlg::kosi);
    groupqfix::clickicon(ctree(), item("Sectoral Indices"));
    const struct {
        int domain;
        const char* options;
    } cases[] = {
        {cqdialog::kinos, " -codes{03} -flag{MKTWTD} -ot{INDEX} -source{INDEX}"},
        {cqdialog::kall, " -codes{03} -flag{MKTWTD} -ot{INDEX} -source{NONE}"},
    };
    // The pick and the flag stay the same through both passes, so the source is the one part that
    // may change. getoptions is called directly and therefore returns no command name.
    for (const auto& c : cases) {
        pick(c.domain);
        char opts[400] = "";
        ASSERT_EQ(dlg->getoptions(opts, sizeof opts), 0);
        EXPECT_STREQ(opts, c.options);
    }
}

TEST_F(Ind, CodeLists) {
    const struct {
        std::vector<const char*> clicks;  // "*" first: with Ctrl
        const char* codes;
    } cases[] = {
        {{"VORSA 100"}, "0401"},
        {{"Sensex", "Bank Index"}, "0201|0301"},
        {{"Bank Index", "VORSA 200"}, "0301|0402"},
        {{"*VORSA Indices"}, "04*"},
        {{"*Broad Indices", "VORSA 100"}, "02*|0401"},
        {{"Broad Indices", "VORSA Indices"}, "02|04"},
    };
    // A Ctrl click on a group gives its code with a star, a plain click the bare code: "*Broad
    // Indices" then "VORSA 100" becomes 02*|0401, whereas plain clicks on both groups give 02|04.
    // Classification codes stand before VORSA codes.
    for (const auto& c : cases) {
        // Marks would otherwise add up from case to case.
        dlg->clearall();
        for (const char* t : c.clicks) {
            const bool ctrl = t[0] == '*';
            HTREEITEM i = item(ctrl ? t + 1 : t);
            ASSERT_NE(i, nullptr) << t;
            // An item handle is valid only in its own tree, so holder finds the pane that owns it
            // before the click.
            groupqfix::clickicon(dlg->holder(i)->tree, i, ctrl ? MK_CONTROL : 0);
        }
        EXPECT_EQ(codes(), c.codes) << c.clicks[0];
    }
}

TEST_F(Ind, Recall) {
    groupqfix::clickicon(ctree(), item("Bank Index"));
    const struct {
        const char* cmd;
        const char* marks;
        int checked;
    } cases[] = {
        {"SelectIndices -flag{both}", "Bank Index", cinddlg::kboth},  // no codes: the picks stay
        {"SelectIndices -codes{04*}", "VORSA Indices,VORSA 100,VORSA 200", cinddlg::kboth},  // no flag
        {"SelectIndices -codes{0201|0402} -flag{EQUATED}", "Sensex,VORSA 200", cinddlg::kequated},
        {"SelectIndices -codes{0401} -flag{weighted}", "VORSA 100", cinddlg::kmktwtd},
        {"SelectIndices -codes{03*|02} -flag{Both}", "Broad Indices,Sectoral Indices,Bank Index",
         cinddlg::kboth},
    };
    // The cases build on each other and must keep their order. The first relies on the Bank Index
    // pick above, and the second, having no flag, on the Both radio that the first one set. Codes
    // replace the earlier picks, and flags match in either case of letters.
    for (const auto& c : cases) {
        EXPECT_EQ(dlg->recallcmd(c.cmd, 1), 0);
        EXPECT_EQ(marks(), c.marks) << c.cmd;
        EXPECT_EQ(radio(c.checked), 1) << c.cmd;
        // The sum proves that the other two radios were released.
        EXPECT_EQ(radio(cinddlg::kmktwtd) + radio(cinddlg::kequated) + radio(cinddlg::kboth), 1) << c.cmd;
    }
}

TEST_F(Ind, RecallDescribesIndices) {
    qdesc::start();
    // Seeds the opening that the recall has to turn into "Select indices ".
    qdesc::append("Select companies ");
    dlg->recallcmd("SelectIndices -codes{0201} -flag{BOTH}", 1);
    // Text and position belong to qdesc, not to this test, so both are copied before stop is
    // called.
    const std::string text(qdesc::text);
    const int pos = qdesc::pos;
    qdesc::stop();
    EXPECT_EQ(text,
              "Select indices  filtered using the selected indices having Zant Index Calculation type set "
              "as: Both");
    // The word "indices" is two letters shorter than "companies", so the write position must
    // follow the rewritten text; otherwise a later append would land in the wrong place.
    EXPECT_EQ(pos, static_cast<int>(text.size()));
}

TEST_F(Ind, MenusActOnThePaneUnderTheClick) {
    groupqfix::clickicon(ctree(), item("Broad Indices"), MK_CONTROL);
    groupqfix::clickicon(vtree(), item("VORSA Indices"), MK_CONTROL);
    // "&Unselect All" (32991) on the VORSA list: only its picks go.
    press(cinddlg::kvview);
    // No item is needed here, as the click goes to the list's first row.
    menu(dlg->vorsa.list, nullptr, 32991);
    EXPECT_EQ(marks(), "Broad Indices,Sensex,Nifty 50,Old Index");
    // Seven entries were marked, four in the Broad Indices branch and three in the VORSA branch; 7
    // - 3 leaves 4.
    EXPECT_EQ(heading(), "Selected Indices(s): (4)");
    // Brings the VORSA tree back, since the next menu needs the rectangle of one of its items.
    press(cinddlg::kvview);
    // "Select All Siblings" (32899) on a VORSA item.
    vtree().Expand(item("VORSA Indices"), TVE_EXPAND);
    menu(vtree(), item("VORSA 100"), 32899);
    // The clicked item is marked together with its sibling, but their parent is not.
    EXPECT_EQ(marks(), "Broad Indices,Sensex,Nifty 50,Old Index,VORSA 100,VORSA 200");
    // "&Unselect All" on the classification tree.
    menu(ctree(), item("Broad Indices"), 32991);
    EXPECT_EQ(marks(), "VORSA 100,VORSA 200");
    // "Select Level" (32878) on the classification tree.
    menu(ctree(), item("Sectoral Indices"), 32878);
    EXPECT_EQ(groupqfix::marked(ctree()), "Bank Index");
    // Bank Index plus the two VORSA siblings make 3, so the heading counts across both panes.
    EXPECT_EQ(heading(), "Selected Indices: (3)");
}

TEST_F(Ind, ExpandLevelIsSharedAndCollapseKeepsIt) {
    menu(ctree(), item("Broad Indices"), 32984);  // "&2"
    // The level counts from 0, so the menu's "&2" is stored as 1. The value is shared by the
    // panes, but only the clicked tree opens.
    EXPECT_EQ(dlg->level, 1);
    EXPECT_TRUE(ctree().GetItemState(item("Broad Indices"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_FALSE(vtree().GetItemState(item("VORSA Indices"), TVIS_EXPANDED) & TVIS_EXPANDED);
    menu(vtree(), item("VORSA Indices"), 32966);  // "&Collapse All" on the other tree
    EXPECT_TRUE(ctree().GetItemState(item("Broad Indices"), TVIS_EXPANDED) & TVIS_EXPANDED);
    menu(ctree(), item("Broad Indices"), 32966);
    EXPECT_FALSE(ctree().GetItemState(item("Broad Indices"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(dlg->level, 1);
}

TEST_F(Ind, SelectionListUnmarksInTheTreeThatHoldsTheEntry) {
    groupqfix::clickicon(ctree(), item("Sensex"));
    groupqfix::clickicon(vtree(), item("VORSA 100"));
    groupqfix::clickicon(ctree(), item("Bank Index"));
    clistctrl& sel = dlg->vorsa.selected;
    // Rows follow the order of the clicks: Sensex 0, VORSA 100 1, Bank Index 2. The row numbers
    // below depend on it.
    ASSERT_EQ(sel.GetItemCount(), 3);
    // A click selects the row's entry in its tree at once.
    sel.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = sel.m_hWnd;
    nm.hdr.idFrom = cinddlg::kselected;
    nm.hdr.code = NM_CLICK;
    nm.iItem = 2;
    // The notification is built by hand and sent to the dialog, so no real mouse click takes
    // place; iItem names the row.
    dlg->SendMessage(WM_NOTIFY, cinddlg::kselected, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(ctree().GetSelectedItem(), item("Bank Index"));
    sel.SetItemState(2, 0, LVIS_SELECTED);
    // A double click unmarks it there.
    nm.hdr.code = NM_DBLCLK;
    dlg->SendMessage(WM_NOTIFY, cinddlg::kselected, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(marks(), "Sensex,VORSA 100");
    // Marks Bank Index again, which puts it back in row 2. Rows 0 and 1 then belong to different
    // trees, so one delrows has to unmark in both.
    groupqfix::clickicon(ctree(), item("Bank Index"));
    sel.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    sel.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), 0);
    EXPECT_EQ(cvu::cmd(dlg, "delrows"), 0);
    EXPECT_EQ(marks(), "Bank Index");
    EXPECT_EQ(sel.GetItemCount(), 1);
    // With no row selected any more, the command reports itself unavailable.
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), -1);
}

TEST_F(Ind, SearchesEachPane) {
    dlg->SetDlgItemText(cinddlg::kclsedit, "bank");
    // "bank" finds "Bank Index", so the search ignores the case of letters.
    press(cinddlg::kclssearch);
    EXPECT_EQ(ctree().GetSelectedItem(), item("Bank Index"));
    dlg->SetDlgItemText(cinddlg::kvedit, "VORSA 2");
    press(cinddlg::kvsearch);
    EXPECT_EQ(vtree().GetSelectedItem(), item("VORSA 200"));
    dlg->SetDlgItemText(cinddlg::kclsedit, "VORSA");
    {
        // VORSA names exist only in the other pane; a search that crossed over would find one and
        // show no message.
        mxtest::responder r({{modal_kind::message_box, "", centpicker::knotfound, mxtest::answer(IDOK)}});
        press(cinddlg::kclssearch);
    }
    // Typing searches the VORSA list only while it is shown.
    char text[64] = "";
    dlg->SetDlgItemText(cinddlg::kvedit, "VORSA 2x");
    dlg->GetDlgItemText(cinddlg::kvedit, text, sizeof text);
    EXPECT_STREQ(text, "VORSA 2x");
    press(cinddlg::kvview);
    dlg->SetDlgItemText(cinddlg::kvedit, "VORSA 2x");
    dlg->GetDlgItemText(cinddlg::kvedit, text, sizeof text);
    // No entry starts with "VORSA 2x", so the text is cut back to the part that still matches, and
    // VORSA 200 in row 2 is selected.
    EXPECT_STREQ(text, "VORSA 2");
    EXPECT_EQ(dlg->vorsa.list.GetNextItem(-1, LVNI_SELECTED), 2);
}

// A second index master replaces the first: the trees hold its entries once
// (it names 0402 otherwise, so the list shows which one fills it).
TEST_F(Ind, LaterMasterReplacesTheManager) {
    // This mark belongs to the old entries and must be gone once the new master has filled the
    // trees.
    groupqfix::clickicon(vtree(), item("VORSA 100"));
    std::string second = groupqfix::indproj();
    const std::string::size_type at = second.find("|VORSA 200|");
    ASSERT_NE(at, std::string::npos);
    // The replaced text is 11 characters long with both bars, and so is the new one, so code and
    // flag stay as they were.
    second.replace(at, 11, "|VORSA 250|");
    link.work.write("masters/indproj2.dt", second);
    dlg->setmasters("-indproj{|masters~indproj2.dt}");
    ASSERT_NE(dlg->mngr.get(), nullptr);
    // Both panes must point at the new manager; one still holding the old pointer would use an
    // object the dialog has dropped.
    EXPECT_EQ(dlg->vorsa.manager(), dlg->mngr.get());
    EXPECT_EQ(dlg->cls.manager(), dlg->mngr.get());
    EXPECT_EQ(dlg->filltrees(), 0);
    EXPECT_EQ(groupqfix::column(dlg->vorsa.list, 0),
              (std::vector<std::string>{"VORSA Indices", "VORSA 100", "VORSA 250"}));
    EXPECT_EQ(dlg->vorsa.selected.GetItemCount(), 0);
    // Two groups with three and one children make 6; entries added a second time would make 12.
    EXPECT_EQ(ctree().GetCount(), 6u);
}

class IndBig : public Ind {
protected:
    // Replaces the base SetUp entirely, so the small master is not written first. The leaves hang
    // under 02, which puts them in the classification tree.
    void SetUp() override { setup(groupqfix::bigindproj(2001, "02", "Broad Indices")); }
};

// 2001 leaves marked one by one need more entries than a pane's table:
// the options fail and message 8 is shown; 2000 are sent.
TEST_F(IndBig, TwoThousandEntriesAPane) {
    std::string recalled;
    for (int i = 0; i < 2000; ++i) {
        char code[16];
        // Follows the master's numbering of 99 leaves a group: i = 0 gives 020101, i = 99 gives
        // 020201 and i = 1999 gives 022120. The next leaf, 022121, is "Leaf 21.21", which stays
        // unmarked for now.
        std::snprintf(code, sizeof code, "%s02%02d%02d", i ? "|" : "", i / 99 + 1, i % 99 + 1);
        recalled += code;
    }
    dlg->recallcmd(("SelectIndices -codes{" + recalled + "}").c_str(), 1);
    ASSERT_EQ(dlg->vorsa.selected.GetItemCount(), 2000);
    groupqfix::clickicon(ctree(), ctree().finditem("Leaf 21.21", 0));
    {
        mxtest::responder r({groupqfix::box(8, "")});
        send(cqdialog::knew);
    }
    EXPECT_TRUE(queued().empty());
    // The second click on the same leaf takes its mark away, which brings the count back to 2000.
    groupqfix::clickicon(ctree(), ctree().finditem("Leaf 21.21", 0));
    send(cqdialog::knew);
    ASSERT_EQ(queued().size(), 1u);
}

}  // namespace
