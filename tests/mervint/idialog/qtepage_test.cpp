// The "Advanced Query" page: the condition box (line feeds, inserting
// names, the 8000-character limit), validation of conditions, clauses
// added to the grid with headers and units, sending part of the
// condition, deleting rows, the search line, clearing, master loading,
// Enter and Escape, and the neutral operations.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/svc/svcviewer.h"
#include "expr/cdbi.h"
#include "idialogtest.h"
#include "tempdir.h"

namespace {

using idialogtest::made;
using page = cidialog::cqtedialog;

// Refuses the words "bad1" and "bad2" as the vocabulary checks do.
int refusebad(cev::tok_t*, const char* text, int) {
    // The comparison is exact, so "bad1" and "bad2" fail while "bad10" passes. A null text counts
    // as accepted, and 1 means accepted.
    if (!text || (std::strcmp(text, "bad1") != 0 && std::strcmp(text, "bad2") != 0)) return 1;
    char line[100];
    // The words go to the current context's sink behind a marker. The Validation test expects the
    // message box to show them without it, as "Unknown word [bad1]".
    std::snprintf(line, sizeof line, "##VOCAB_ERROR##Unknown word [%s]", text);
    glob.currentcc->sink->wline(line);
    return 0;
}

// The host's data fields: every name of lower-case letters.
struct advfields : cev::cdbi {
    int colnum(const char* name) noexcept override {
        // A null or empty name is answered with -1, no such field, before the loop reads a
        // character.
        if (!name || !*name) return -1;
        // One digit, capital or underscore is enough to refuse a name: "pat" is a field, "x1" is
        // not.
        for (const char* p = name; *p; ++p)
            if (*p < 'a' || *p > 'z') return -1;
        return 1;
    }
};
struct advviewer : svcviewer {
    advfields dbi;
    // Member initialisers run before the constructor's body, so this holds the viewer that was
    // installed before this one replaces it.
    svcviewer* old = &svc::viewer();
    advviewer() { svc::install(this); }
    // The earlier viewer comes back. Were it this object itself, null is installed instead, so
    // that no pointer to a destroyed viewer stays behind.
    ~advviewer() override { svc::install(old == this ? nullptr : old); }
    cev::cdbi* hostdbi() override { return &dbi; }
};

mxtest::expect advbox(const std::string& text, int reply = IDOK) {
    return {mx::modal_kind::message_box, "", text, mxtest::answer(reply)};
}

struct AdvancedPage : ::testing::Test {
    // Declared before the dialog, so it is installed before the dialog is built and removed only
    // after the dialog is destroyed.
    advviewer host;
    made<2> d;
    // Bound to the dialog's own page, so it must be declared after d.
    idialogtest::countadv& a = d->apage;
    void SetUp() override {
        d->selectpage(1);
        a.setvocabcheck(refusebad);
    }
    HWND w() const { return a.m_hWnd; }
    CEdit& cond() { return a.condbox; }
    std::string condtext() {
        CString text;
        cond().GetWindowText(text);
        return text.GetString();
    }
    void setcond(const char* text, int start, int end) {
        // The text goes in first because the positions given to SetSel count in the new text.
        // Equal start and end set a caret with nothing selected.
        cond().SetWindowText(text);
        cond().SetSel(start, end);
    }
    void names(const std::vector<std::string>& list) {
        // This removes the rows but not the columns, so a test may call names() twice. The column
        // is then added only if the header has none yet.
        a.sellist.DeleteAllItems();
        if (a.sellist.GetHeaderCtrl() == nullptr || a.sellist.GetHeaderCtrl()->GetItemCount() == 0)
            a.sellist.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
        for (std::size_t i = 0; i < list.size(); ++i)
            a.sellist.InsertItem(static_cast<int>(i), list[i].c_str());
    }
    // The expression list's rows: "description[name]" and the unit.
    void explist(const std::vector<std::pair<std::string, std::string>>& rows) {
        // As in names(), old rows go and the two columns are made once. The part in brackets is
        // the name that clauses are matched with.
        a.explist.DeleteAllItems();
        if (a.explist.GetHeaderCtrl() == nullptr || a.explist.GetHeaderCtrl()->GetItemCount() == 0) {
            a.explist.InsertColumn(0, "Expression", LVCFMT_LEFT, 200);
            a.explist.InsertColumn(1, "Unit", LVCFMT_LEFT, 60);
        }
        for (std::size_t i = 0; i < rows.size(); ++i) {
            a.explist.InsertItem(static_cast<int>(i), rows[i].first.c_str());
            a.explist.SetItemText(static_cast<int>(i), 1, rows[i].second.c_str());
        }
    }
    // Grid rows count from 1. The three cells are joined with bars, so an empty unit leaves a bar
    // at the end, as in "pat|pat|".
    std::string row(ROWCOL r) {
        cexpgrid& g = a.expgrid;
        return std::string(g.GetValueRowCol(r, cexpgrid::kexpr).GetString()) + "|" +
               g.GetValueRowCol(r, cexpgrid::kheader).GetString() + "|" +
               g.GetValueRowCol(r, cexpgrid::kunit).GetString();
    }
    ROWCOL rows() { return a.expgrid.GetRowCount(); }
};

TEST_F(AdvancedPage, PastedLineFeedsGoTheCarriageReturnStays) {
    const struct {
        const char* before;
        int at;
        const char* pasted;
        const char* after;
        int caret;
    } cases[] = {
        {"", 0, "a\r\nb", "a\rb", 3},      // the caret noted at 4, now the end
        {"xy", 1, "a\r\nb", "xa\rby", 4},  // still after the b
        {"q", 1, " two\r\nlines\r\n", "q two\rlines\r", 12},
    };
    for (const auto& c : cases) {
        setcond(c.before, c.at, c.at);
        // Nothing is selected, so this inserts at the caret. In the third case 13 characters go in
        // at 1, which would put the caret at 14; two line feeds are dropped, which leaves 12.
        cond().ReplaceSel(c.pasted);
        EXPECT_EQ(condtext(), std::string(c.after)) << c.pasted;
        int s = -1, e = -1;
        cond().GetSel(s, e);
        EXPECT_EQ(e, c.caret) << c.pasted;
        EXPECT_EQ(s, e);
    }
}

TEST_F(AdvancedPage, NamesGoIntoTheConditionWithBlanksAround) {
    const struct {
        const char* before;
        int start, end;
        const char* after;
    } cases[] = {
        {"a", 1, 1, "a x, y"},  // a blank before, none at the end
        {"", 0, 0, "x, y"},
        {"a", 0, 0, "x, y a"},          // none before position 0, one before the a
        {"a and b", 2, 5, "a x, y b"},  // the selection replaced
        {"(a)", 1, 2, "( x, y )"},
        {"a ", 2, 2, "a x, y"},  // a blank already there
    };
    names({"x", "y"});
    for (const auto& c : cases) {
        // With "a and b" and 2 to 5 the word "and" is replaced and its own blanks serve on both
        // sides. With "(a)" and 1 to 2 the neighbours are parentheses, so both blanks are added.
        setcond(c.before, c.start, c.end);
        const int unselects = a.unselects;
        ASSERT_TRUE(mxtest::click(w(), page::kaddcond));
        EXPECT_EQ(condtext(), c.after) << "'" << c.before << "' " << c.start << "-" << c.end;
        EXPECT_EQ(a.unselects, unselects + 1);
    }
    // Timer 200 (hands the focus back to the condition) runs once.
    EXPECT_TRUE(mxtest::fire_timer(w(), page::kfocustimer));
    // The six clicks above share one timer id, and the first run ends that timer, so a second
    // firing finds none.
    EXPECT_FALSE(mxtest::fire_timer(w(), page::kfocustimer));
}

TEST_F(AdvancedPage, JoinedNamesUpTo8000Characters) {
    // Joined with a comma and a blank this makes 3999 + 2 + 3999 = 8000 characters, the longest
    // text still accepted. The box is empty, so no blanks are added around it.
    names({std::string(3999, 'm'), std::string(3999, 'n')});
    setcond("", 0, 0);
    ASSERT_TRUE(mxtest::click(w(), page::kaddcond));
    EXPECT_EQ(condtext().size(), 8000u);
    // One character more makes 3999 + 2 + 4000 = 8001, which is refused as a whole rather than
    // cut.
    names({std::string(3999, 'm'), std::string(4000, 'n')});
    setcond("kept", 4, 4);
    const int unselects = a.unselects;
    {
        mxtest::responder r({advbox("Please reduce some selections")});
        ASSERT_TRUE(mxtest::click(w(), page::kaddcond));
    }
    EXPECT_EQ(condtext(), "kept");
    EXPECT_EQ(a.unselects, unselects) << "nothing inserted, nothing unselected";
}

TEST_F(AdvancedPage, Validation) {
    const std::string query5 = "[5]";
    // Empty text, and a null one below, count as valid: the answer is 0 and no message box
    // appears.
    EXPECT_EQ(a.validate("", 0, nullptr, 0, nullptr), 0);
    EXPECT_EQ(a.checkexpr(nullptr), 0);
    {
        mxtest::responder r(
            {advbox("The entered text is not a valid expression as it contains special characters!\n"
                    "It is recommended to type in the expression to avoid special characters")});
        // The last letter is two bytes in UTF-8, both above 127, and such bytes are refused with
        // this message.
        EXPECT_EQ(a.validate("sales > caf\xc3\xa9", 0, nullptr, 0, nullptr), -1);
    }
    {
        mxtest::responder r({advbox("Please enter a valid expression!")});
        // This clause has only constants on both sides and is refused as no valid expression.
        EXPECT_EQ(a.validate("1 > 2", 0, nullptr, 0, nullptr), -1);
    }
    {
        // The second clause does not compile: one message, with the
        // compiler's words.
        mxtest::responder r({advbox("Unknown word [bad1]")});
        // The first clause is good and only the second fails. All are checked before the first is
        // added, so the grid must stay empty.
        EXPECT_EQ(a.addexprs("netsales > 1, bad1 * 2"), -1);
    }
    EXPECT_EQ(rows(), 0u) << "nothing added unless every clause passed";
    {
        // A syntax error has no words: the clause stands for them.
        mxtest::responder r({advbox("pat +")});
        EXPECT_EQ(a.validate("pat +", 0, nullptr, 0, nullptr), -1);
    }
    char clauses[100] = "";
    int n = 0;
    // The condition is split at "and" and "or", and the comparisons are dropped: "netsales > 100"
    // leaves "netsales", "pat < 2" leaves "pat". The lone "nul" yields no clause, hence a count of
    // 2.
    EXPECT_EQ(a.validate("netsales > 100 and pat < 2 or nul", 0, clauses, sizeof clauses, &n), 0);
    ASSERT_EQ(n, 2);
    EXPECT_STREQ(clauses, "netsales");
    // The clauses lie one after the other, each with its own null. "netsales" takes 8 characters
    // and its null, so "pat" starts at offset 9.
    EXPECT_STREQ(clauses + std::strlen(clauses) + 1, "pat");
}

TEST_F(AdvancedPage, ExpansionsThroughTheSystemMacros) {
    mxtest::TempDir dir;
    // The name "huge" is short to type but expands to 7900 + 3 + 200 = 8103 characters, so its
    // length shows only on expansion. The names "ping" and "pong" stand for each other without
    // end.
    const std::string macros =
        "-Name{huge} -Value{" + std::string(7900, 'h') + " + hh}\n-Name{hh} -Value{" + std::string(200, 'k') +
        "}\n-Name{ping} -Value{pong}\n-Name{pong} -Value{ping}\n" + "-Name{net} -Value{netsales}\n";
    // Only the path is set here. The definitions can be used once loadmasters() has run, so the
    // order of the two calls matters.
    d->setexpfile(qgridtest::writelist(dir, "sinc.exp", macros).c_str());
    EXPECT_EQ(a.loadmasters(), 0);
    {
        mxtest::responder r({advbox("Expression too long")});
        EXPECT_EQ(a.validate("huge > 1", 0, nullptr, 0, nullptr), -1);
    }
    {
        // A definition that never settles stays short: the clause is named.
        mxtest::responder r({advbox("Expression ping too long")});
        EXPECT_EQ(a.validate("netsales > 1 and ping > 1", 0, nullptr, 0, nullptr), -1);
    }
    EXPECT_EQ(a.validate("net > 1", 0, nullptr, 0, nullptr), 0);
    char out[8000];
    EXPECT_EQ(a.expandexpr(out, sizeof out, "net + 1"), 0);
    EXPECT_STREQ(out, "netsales + 1");
    // A null buffer, a size of 0 and an empty text are each refused with -1.
    EXPECT_EQ(a.expandexpr(nullptr, 10, "net"), -1);
    EXPECT_EQ(a.expandexpr(out, 0, "net"), -1);
    EXPECT_EQ(a.expandexpr(out, sizeof out, ""), -1);
    // Room for four characters and the null, so "netsales" is cut to "nets". The answer is still
    // 0: a caller cannot tell from it that the text was cut.
    char small[5];
    EXPECT_EQ(a.expandexpr(small, sizeof small, "net"), 0);
    EXPECT_STREQ(small, "nets") << "copied bounded";
}

TEST_F(AdvancedPage, ClausesGetHeadersAndUnitsFromTheExpressionList) {
    // Two rows carry the name netsales in different case. The match ignores case and the first row
    // wins, so the header becomes "Net Sales" and not "Again".
    explist({{"Total Income[income]", "Rs Cr"}, {"Net Sales[NETSALES]", "Rs Cr"}, {"Again[netsales]", "x"}});
    const std::string longname(250, 'z');
    const std::string tooLong(2000, 'w');
    const std::string text = "netsales > 100, pat, " + longname + ", " + tooLong;
    // The answer is 0 although one of the four clauses is left out, so success does not mean that
    // each clause reached the grid.
    EXPECT_EQ(a.addexprs(text.c_str()), 0);
    ASSERT_EQ(rows(), 3u) << "2000 characters are skipped";
    EXPECT_EQ(row(1), "netsales|Net Sales|Rs Cr");
    // No row of the list has this name, so the clause serves as its own header and the unit stays
    // empty.
    EXPECT_EQ(row(2), "pat|pat|");
    // The expression keeps its 250 characters; only the header is cut, to 200.
    EXPECT_EQ(row(3), longname + "|" + longname.substr(0, 200) + "|");
    EXPECT_EQ(a.addexprs(""), 0);
    EXPECT_EQ(rows(), 3u);
    // The expression column stays read-only for the user.
    EXPECT_FALSE(a.expgrid.SetCurrentCell(1, cexpgrid::kexpr) && a.expgrid.StartEditing());
}

TEST_F(AdvancedPage, SendingTakesTheSelectedCharactersOfTheBox) {
    // Leading blanks: the positions are the box's own.
    setcond("   alpha, beta", 10, 14);
    // Three blanks, "alpha", a comma and a blank fill positions 0 to 9, so 10 to 14 is "beta".
    // Trimming before the cut would shift the text by three, and position 10 would then hold only
    // the last "a".
    EXPECT_EQ(a.sendtogrid(), 0);
    ASSERT_EQ(rows(), 1u);
    EXPECT_EQ(row(1), "beta|beta|");
    int s = 0, e = 0;
    cond().GetSel(s, e);
    EXPECT_EQ(s, 10);
    EXPECT_EQ(e, 14) << "the selected text stays selected";
    // Nothing selected: the whole condition, trimmed.
    setcond("  gamma > 1 ", 3, 3);
    ASSERT_TRUE(mxtest::click(w(), page::ksend));
    EXPECT_EQ(rows(), 2u);
    // The new row goes below "beta": sending adds to the grid and does not replace what is there.
    EXPECT_EQ(row(2), "gamma|gamma|");
    // Blanks only send nothing.
    setcond("   ", 0, 2);
    // Nothing is left of the two selected blanks after trimming, which gives -1 and leaves the
    // grid alone.
    EXPECT_EQ(a.sendtogrid(), -1);
    EXPECT_EQ(rows(), 2u);
}

TEST_F(AdvancedPage, DeletingSelectedRows) {
    for (const char* e : {"r1", "r2", "r3", "r4", "r5", "r6"}) a.expgrid.addexprtext(e, e, "", 0, -1, -1);
    // The old selection is cleared first, so that exactly rows 2 and 5 are selected before each
    // click.
    auto selectrows = [this] {
        a.expgrid.SetSelection(0);
        a.expgrid.SelectRange(CGXRange().SetRows(2), TRUE);
        a.expgrid.SelectRange(CGXRange().SetRows(5), TRUE);
    };
    selectrows();
    int changes = a.gridchanges;
    {
        mxtest::responder r({advbox("Delete selected rows?", IDNO)});
        ASSERT_TRUE(mxtest::click(w(), page::kdelrows));
    }
    EXPECT_EQ(rows(), 6u);
    EXPECT_EQ(a.gridchanges, changes + 1) << "No still runs the hook";
    selectrows();
    {
        mxtest::responder r({advbox("Delete selected rows?", IDYES)});
        ASSERT_TRUE(mxtest::click(w(), page::kdelrows));
    }
    // Both rows go by the numbers they had when selected. If row 2 went first and row 5 were then
    // counted anew, r6 would be lost instead of r5.
    ASSERT_EQ(rows(), 4u);
    EXPECT_EQ(row(1), "r1|r1|");
    EXPECT_EQ(row(2), "r3|r3|");
    EXPECT_EQ(row(3), "r4|r4|");
    EXPECT_EQ(row(4), "r6|r6|");
    // Without rows the button asks nothing.
    a.cleargrid();
    // No responder is set up here, as no question is expected for an empty grid.
    ASSERT_TRUE(mxtest::click(w(), page::kdelrows));
    EXPECT_EQ(a.candelrows(), -1);
}

TEST_F(AdvancedPage, SearchLineAndGridSearch) {
    a.expgrid.addexprtext("netsales", "Net Sales", "", 0, -1, -1);
    a.expgrid.addexprtext("pat", "Profit", "", 0, -1, -1);
    EXPECT_FALSE(dlgtest::enabled(w(), page::ksearch));
    a.SetDlgItemText(page::kexprtext, " ");
    EXPECT_TRUE(dlgtest::enabled(w(), page::ksearch)) << "any text";
    a.SetDlgItemText(page::kexprtext, "");
    EXPECT_FALSE(dlgtest::enabled(w(), page::ksearch));
    a.SetDlgItemText(page::kexprtext, "pat");
    ASSERT_TRUE(mxtest::click(w(), page::ksearch));
    ROWCOL r = 0, c = 0;
    ASSERT_TRUE(a.expgrid.GetCurrentCell(r, c));
    // The search matches the expression "pat" in row 2, whose header "Profit" does not contain the
    // text, and makes that row current.
    EXPECT_EQ(r, 2u);
    a.SetDlgItemText(page::kexprtext, "ebitda");
    mxtest::responder rsp({advbox("Expression 'ebitda' not found.")});
    ASSERT_TRUE(mxtest::click(w(), page::ksearch));
}

TEST_F(AdvancedPage, ClearEmptiesEverything) {
    a.SetDlgItemText(page::kexprtext, "pat");
    a.SetDlgItemText(page::klistsearch, "sales");
    a.setexpr("pat > 1");
    a.expgrid.addexprtext("pat", "Profit", "", 0, -1, -1);
    // A made-up handle that is merely not null; the test only checks that clearing sets it back to
    // null.
    a.editeditem = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(5));
    // The counters are read after the page has been filled, so that only the changes made by
    // resetpage() count.
    const int changes = a.gridchanges, unselects = a.unselects;
    EXPECT_EQ(a.resetpage(), 0);
    EXPECT_EQ(dlgtest::text_of(w(), page::kexprtext), "");
    EXPECT_EQ(dlgtest::text_of(w(), page::klistsearch), "");
    EXPECT_EQ(condtext(), "");
    EXPECT_EQ(rows(), 0u);
    EXPECT_EQ(a.editeditem, nullptr);
    EXPECT_GE(a.gridchanges, changes + 2) << "the condition's and the page's";
    EXPECT_EQ(a.unselects, unselects + 1);
}

TEST_F(AdvancedPage, InitialisationAndMasterLoading) {
    // The button names the view that a click leads to: the tree is showing, so it offers the list.
    EXPECT_EQ(dlgtest::text_of(w(), page::kchangeview), "List &View");
    EXPECT_TRUE(dlgtest::visible(w(), page::ktree));
    EXPECT_FALSE(dlgtest::visible(w(), page::klist));
    EXPECT_EQ(static_cast<CEdit*>(a.GetDlgItem(page::kexprtext))->GetLimitText(), 150u);
    EXPECT_EQ(static_cast<CEdit*>(a.GetDlgItem(page::klistsearch))->GetLimitText(), 150u);
    EXPECT_EQ(a.expgrid.GetColCount(), 3u);
    // The tooltips go to the host's tooltip control.
    const std::pair<int, const char*> tips[] = {{page::kcond, "List of selected Expressions"},
                                                {page::kgrid, "Selected Expressions grid"},
                                                {page::kdelrows, "Delete selected rows of grid"},
                                                {page::ksearch, "Search in the grid below"},
                                                {page::kfind, "Search an expression indicator"},
                                                {page::kchangeview, "Toggle Tree / List View of expression"}};
    for (const auto& [id, text] : tips) {
        CString tip;
        // The tooltip control belongs to the host dialog and finds each text by the window of the
        // page's control.
        d->tooltip.GetText(tip, a.GetDlgItem(id));
        EXPECT_STREQ(tip, text) << id;
    }
    EXPECT_TRUE(d->tooltip.IsActive());
    EXPECT_TRUE(dlgtest::enabled(w(), page::kdelete));
    EXPECT_EQ(a.loadmasters(), 0);
    // The delete button starts enabled and is disabled only by loadmasters(), so the check before
    // that call and this one belong together.
    EXPECT_FALSE(dlgtest::enabled(w(), page::kdelete));
    // No tree file was set for this page, so no line has given other widths and each level keeps
    // 2.
    for (int width : a.levelw) EXPECT_EQ(width, 2);
    // What the constructor set.
    EXPECT_EQ(page::itemcounter, 9000);
    EXPECT_STREQ(a.gettptsysext(), "tpc");
    EXPECT_STREQ(a.gettptuserext(), "tpu");
    EXPECT_STREQ(a.gettptsysdir(), glob.zanttptdir);
    // Both numbers are -1 until something sets them.
    EXPECT_EQ(a.gettptndx(), -1);
    EXPECT_EQ(a.gettptfilecol(), -1);
    EXPECT_EQ(a.settptcodecol(4), 0);
    EXPECT_EQ(a.gettptcodecol(), 4);
    a.settplname("sinc");
    // The name given to settplname() is read back as the expression type: both calls work on the
    // same text.
    EXPECT_STREQ(a.getexprtype(), "sinc");
}

TEST_F(AdvancedPage, NeutralOperationsAndEnterEscape) {
    // The templates have no window yet.
    EXPECT_EQ(a.showtemplates(), -1);
    EXPECT_EQ(a.hidetemplates(), -1);
    EXPECT_EQ(a.toggletemplates(0), -1);
    {
        mxtest::responder r({advbox("[19]")});  // the grid is empty
        EXPECT_EQ(a.savetemplate(), -1);
    }
    EXPECT_EQ(a.openaltexp(), -1);
    // The image number flips between 0 and 1.
    EXPECT_EQ(a.nextimage(1), 0);
    EXPECT_EQ(a.nextimage(0), 1);
    // With nothing loaded, selected or typed the buttons only say so.
    mxtest::responder r({advbox("[18]"),
                         advbox("No selection found to delete"),
                         {mx::modal_kind::file_dialog, "", "", mxtest::answer(IDCANCEL)},
                         advbox("Please select some user expressions"),
                         advbox("[19]")});
    // The order of the ids must match the responder's list: save brings "[18]", then delete,
    // import and export bring theirs, and saving the template brings "[19]". The other buttons
    // show no box.
    for (int id : {page::kfind, page::kview, page::kedit, page::kreload, page::ksave, page::kdelete,
                   page::kimport, page::kexport, page::kchangeview, page::ktemplates, page::ksavetpl,
                   page::kaddgrid, page::kcleargrid, page::kclearcond})
        EXPECT_TRUE(mxtest::click(w(), id)) << id;
    // By default MFC ends a dialog on these keys through OnOK and OnCancel. Pressed in the page's
    // text field they must leave both the page and its host open.
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        ASSERT_TRUE(mxtest::press_key(::GetDlgItem(w(), page::kexprtext), key));
        // Messages still waiting are handled first, so that a close that was only posted would
        // show in the checks below.
        mxtest::pump();
        EXPECT_TRUE(::IsWindowVisible(w()));
        EXPECT_TRUE(::IsWindow(d->m_hWnd));
    }
}

}  // namespace
