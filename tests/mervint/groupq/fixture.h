#pragma once
// The group dialogs' fixture: their data masters written small and in
// code, icon clicks on tree items and list rows as the user makes them, a
// query kind for dialogs the navigator has no row for, and road<D>: a
// dialog of kind D opened from its navigator row in the main frame, with
// its masters on the stand-in, a logged-in user and the query queue ready
// (currency "INR", annualise off, exchange "BSE"), the first load done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cofix.h"
#include "core/clistctrl.h"
#include "frame/ctreectrl.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/navbar.h"
#include "query/showqueryerr.h"
#include "support/testkit.h"

namespace groupqfix {

// The three query dialogs of the stand-in's output master.
inline const char* const ktitles[] = {"Ownership Classification", "Listing Classification",
                                      "Year of Incorporation"};

// A data master: cols are "name type" ("mrlst_order si", "cat_name string
// l60"), the index on its listed columns, one "!!dataline" per row.
std::string master(const std::string& table, const std::string& index, const std::string& indexcols,
                   const std::vector<std::string>& cols, const std::vector<std::string>& rows);
// "qoutput.dt": for every title an "OSC" type 1 ("sheet.rcs") and a "TXT"
// type 2 ("text.txt").
std::string qoutput();
// "mrown.dt": 01 Promoters (0101 Indian, 0102 Foreign Promoters), 02
// Institutions (0201 Mutual Funds with 020101 Equity Funds, 0202 Banks).
std::string ownmaster();
// "mrown.dt" of n top-level groups of 99 leaves each (as many as needed
// for `leaves`), named "Group g" and "Leaf g.l".
std::string bigownmaster(int leaves);
// "mrlst.dt": BSE A, B and T Groups and the NSE.
std::string lstmaster();
// "mrcatmst.dt": (0400 Age Groups, when group), 0401 Up to 5 years, 0402
// 5 to 25 years, 0403 Above 25 years, (0501 Others, when others).
std::string catmaster(bool group = true, bool others = true);
// "indbkgrd.dt": Sensex 1, Nifty 50 2, Bank Index 7, Bank Index 9; with
// noname its name column is called otherwise.
std::string indmaster(bool noname = false);

// A click on the icon of a tree item or of a list row (with MK_CONTROL
// or MK_SHIFT as mods).
void clickicon(ctreectrl& tree, HTREEITEM item, UINT mods = 0);
void clickicon(clistctrl& list, int row, UINT mods = 0);
// The query kind of a dialog the navigator lists no row for, appended to
// the table under the first page. Its index.
int addkind(const char* item, const char* masters);

// The message box of numbered query message code with its word.
mxtest::expect box(int code, const char* word);

// The texts of the marked items of the tree (image 1) in tree order,
// joined by ",".
std::string marked(ctreectrl& tree);
// The texts in column col of the marked rows of the list (image 1), joined
// by ",".
std::string marked(clistctrl& list, int col);
// The texts in column col of every row of the list.
std::vector<std::string> column(clistctrl& list, int col);
// The clipboard holding line alone.
void putclip(const std::string& line);

// A group dialog D in the main frame; SetUp puts the masters, logs in and
// opens the dialog from its navigator row (display text) or, for a
// dialog without one, as the pane does for an item name.
template <class D>
class road : public cofix::road<D> {
protected:
    using base = cofix::road<D>;
    cglob::cexchange savedexchange = glob.curexchange;

    // Masters of every dialog; a suite may put its own before start().
    void putmasters() {
        this->put("masters/masters/qoutput.dt", qoutput());
        this->put("masters/masters/mrown.dt", ownmaster());
        this->put("masters/masters/mrlst.dt", lstmaster());
        this->put("masters/masters/mrcatmst.dt", catmaster());
    }
    void begin() {
        glob.curexchange = cglob::exchanges[0];
        this->start();
    }
    void TearDown() override {
        glob.curexchange = savedexchange;
        base::TearDown();
    }
    // The navigator's click on a row (display text, display 1) or on an
    // item name (display 0), then the first load's timer.
    void openrow(const char* name, int display) {
        cchildfrm* child = this->openquery();
        ASSERT_NE(child, nullptr);
        const int group = cqdview::findquerygroup(name);
        const int page = group >= 0 ? group : 0;
        child->navbar.panes[page]->selectitem(name, -1, display);
        this->dlg = this->find();
        ASSERT_NE(this->dlg, nullptr) << name;
        ASSERT_TRUE(mxtest::fire_timer(this->dlg->m_hWnd, cqdialog::kloadtimer));
        ASSERT_EQ(this->dlg->mastersloaded(), 1);
    }
    void press(int id) {
        ASSERT_TRUE(this->dlg->GetDlgItem(id)->IsWindowVisible()) << id;
        ASSERT_TRUE(mxtest::click(this->dlg->m_hWnd, id));
        mxtest::pump();
    }
    // The dialog's "paste" of line from the clipboard, answering answer.
    void paste(const std::string& line, int answer = 0) {
        putclip(line);
        EXPECT_EQ(cvu::cmd(this->dlg, "paste"), answer);
    }
    // The output type of the grid's header column col (1 "OSC", 2 "TXT").
    void choosetype(int col) {
        coutputgrid& g = this->dlg->grid;
        RECT r{};
        ASSERT_TRUE(g.GetCellRect(0, col, &r));
        ASSERT_TRUE(mxtest::click_at(g.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
        mxtest::pump();
    }
};

}  // namespace groupqfix
