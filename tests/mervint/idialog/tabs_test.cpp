// The tabbed base on a test leaf with both pages, with the Query page only
// and with none: tabs, titles, images, the pages' windows and ids, tab
// switching, the reload of user-defined expressions on the Query tab, the
// paths and years passed through, the pages' texts and the editing verbs.
#include <gtest/gtest.h>

#include <string>

#include "idialogtest.h"
#include "rcs/clipboard.h"
#include "tempdir.h"

namespace {

using idialogtest::made;

// The mask asks for the image alone, so the other fields of the item mean nothing here. A tab that
// does not exist fails the expectation and yields 0 from the zeroed item.
int tabimage(ctabctrl& tab, int i) {
    TCITEMA item{};
    item.mask = TCIF_IMAGE;
    EXPECT_TRUE(tab.GetItem(i, &item));
    return item.iImage;
}

// The buffer starts with a word that no title uses, so a call that answers 0 without writing can
// be told from one that writes an empty title.
std::string title(cidialog& d) {
    char buf[200] = "unchanged";
    EXPECT_EQ(d.gettitle(buf, sizeof buf), 0);
    return buf;
}

// Checks the handle first, so a page whose window was never created counts as not shown.
bool shown(CWnd& w) { return w.GetSafeHwnd() && w.IsWindowVisible(); }

TEST(TabbedDialog, BothPagesMakeTwoTabsAndSwitch) {
    made<2> d;
    ctabctrl& tab = d->tab;
    ASSERT_EQ(tab.getcount(), 2);
    char name[200];
    EXPECT_STREQ(tab.gettitle(name, 0), "Query");
    EXPECT_STREQ(tab.gettitle(name, 1), "Advanced Query");
    EXPECT_EQ(tab.getpage(0), 0);
    EXPECT_EQ(tab.getpage(1), 1);
    EXPECT_EQ(tabimage(tab, 0), 0);
    EXPECT_EQ(tabimage(tab, 1), 2);
    EXPECT_EQ(d->tabimages.GetImageCount(), 4);
    // Both pages exist after initialisation, with their ids; the first is
    // shown.
    EXPECT_EQ(d->qpage.pageid, 0);
    EXPECT_EQ(d->apage.pageid, 1);
    // isready answers 0 for a page that is ready and -1 for one that is not, so it must not be
    // read as a truth value.
    EXPECT_EQ(d->qpage.isready(), 0);
    EXPECT_EQ(d->apage.isready(), 0);
    EXPECT_TRUE(shown(d->qpage));
    EXPECT_FALSE(shown(d->apage));
    EXPECT_EQ(d->getcursel(), 0);
    // The part after the comma follows the current tab: "SQ" on the Query tab and "AQ" on the
    // Advanced one.
    EXPECT_EQ(title(*d.dlg), "Tabs Both, SQ");
    // Each page lies inside the tab control's page area.
    CRect tabrect, page;
    // Both rectangles are in screen coordinates and can be compared directly, although the two
    // windows have different parents or sizes.
    tab.GetWindowRect(&tabrect);
    d->apage.GetWindowRect(&page);
    EXPECT_TRUE(tabrect.PtInRect(page.TopLeft()));
    EXPECT_LE(page.right, tabrect.right);

    d->selectpage(1);
    EXPECT_EQ(d->getcursel(), 1);
    EXPECT_FALSE(shown(d->qpage));
    EXPECT_TRUE(shown(d->apage));
    EXPECT_EQ(title(*d.dlg), "Tabs Both, AQ");
    // A click on the first tab goes back.
    RECT r{};
    // The switch by mouse goes through the tab control's own notification instead of selectpage,
    // and must move the pages in the same way.
    ASSERT_TRUE(tab.GetItemRect(0, &r));
    mxtest::click_at(tab.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(d->getcursel(), 0);
    EXPECT_TRUE(shown(d->qpage));
    EXPECT_FALSE(shown(d->apage));
}

TEST(TabbedDialog, QueryPageOnlyAndNoPages) {
    {
        // Each dialog lives in its own block, so the first is destroyed before the one without
        // pages is made.
        made<1> d;
        EXPECT_EQ(d->tab.getcount(), 1);
        EXPECT_EQ(d->qpage.isready(), 0);
        EXPECT_EQ(d->apage.isready(), -1) << "never handed to the base";
        EXPECT_TRUE(shown(d->qpage));
        EXPECT_EQ(title(*d.dlg), "Tabs Query, SQ");
        // The Advanced page's forwarders answer 0 without that page.
        char buf[50] = "x";
        // The answer 0 does not mean that the buffer was filled: "x" is still there afterwards, so
        // a caller has to give the buffer a defined content first.
        EXPECT_EQ(d->getexpr(buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "x");
        EXPECT_EQ(d->setexpr("a > 1"), 0);
        EXPECT_EQ(d->getexprhead(buf, sizeof buf, nullptr, 0, "@", "$"), 0);
        EXPECT_EQ(d->setexprhead("a|b|||u", "", "", "@", "|"), 0);
        // The text given to setexprhead was dropped, not stored in the page that has no tab.
        EXPECT_EQ(d->apage.expgrid.GetRowCount(), 0u);
    }
    {
        made<0> d;
        EXPECT_EQ(d->tab.getcount(), 0);
        EXPECT_EQ(d->getcursel(), -1);
        EXPECT_EQ(title(*d.dlg), "unchanged") << "nothing written without a tab";
        char buf[50] = "x";
        EXPECT_EQ(d->getindlist(buf, sizeof buf, "@", "|"), 0);
        EXPECT_EQ(d->setindlist("a", "@", "|"), 0);
        // Without a page the getter answers an empty string and not null, so callers can use the
        // result directly.
        EXPECT_STREQ(d->getindfile(), "");
        cvu::argcur none("copy");
        EXPECT_EQ(d->editcmd(nullptr, "copy", none), -1);
        // Even the empty verb is refused here, whereas the Advanced tab answers it with 0.
        EXPECT_EQ(d->editcmd(nullptr, "", none), -1);
    }
}

TEST(TabbedDialog, TabNoticesSetTheImages) {
    made<2> d;
    // The answer depends on both arguments: kind 1 needs a page and gives -1 for null, kind 0
    // accepts null with 0, and kind 3 is refused even with a page.
    const struct {
        ctabwnd* page;
        int kind;
        int answer;
        int image1;  // tab 1's image afterwards
    } cases[] = {
        {&d->apage, 2, 0, 2}, {&d->apage, 1, 0, 2},  {&d->apage, 0, 0, 2},
        {nullptr, 1, -1, 2},  {&d->apage, 3, -1, 2}, {nullptr, 0, 0, 2},
    };
    // Set to a number other than the normal image 2, so that the checks after the loop can tell
    // which of the two was used.
    d->pages[1].selimage = 3;
    for (const auto& c : cases) {
        if (c.kind == 1) d->pages[1].image = 2;
        EXPECT_EQ(d->ontabnotify(c.page, c.kind), c.answer) << c.kind;
    }
    EXPECT_EQ(d->ontabnotify(&d->apage, 2), 0);
    EXPECT_EQ(tabimage(d->tab, 1), 3) << "the selected image";
    // Kind 2 put the selected image on the tab, and kind 1 puts the normal one back.
    EXPECT_EQ(d->ontabnotify(&d->apage, 1), 0);
    EXPECT_EQ(tabimage(d->tab, 1), 2);
    // Page id 7 matches neither tab. The notice is accepted all the same, and the first tab's
    // image must not change by mistake.
    ctabwnd stranger;
    stranger.pageid = 7;
    EXPECT_EQ(d->ontabnotify(&stranger, 1), 0) << "no record: nothing, 0";
    EXPECT_EQ(tabimage(d->tab, 0), 0);
}

// exprchanged is a pending mark: showing the Query tab runs the reload, and only a reload that
// answers 0 removes the mark.
TEST(TabbedDialog, ChangedExpressionsReachTheQueryGridOnce) {
    made<2> d;
    auto& q = d->qpage;
    // The dialog opens on the Query tab, so the mark is set while that tab is showing; the reload
    // waits until the user has left and come back.
    d->exprchanged = 1;
    d->selectpage(1);
    EXPECT_EQ(q.reloads, 0) << "never on the Advanced tab";
    EXPECT_EQ(d->exprchanged, 1);
    d->selectpage(0);
    EXPECT_EQ(q.reloads, 1);
    EXPECT_EQ(d->exprchanged, 0);
    d->selectpage(1);
    d->selectpage(0);
    EXPECT_EQ(q.reloads, 1) << "once only";
    // A failed reload is tried again at the next showing.
    d->exprchanged = 1;
    // Makes the test page's reload fail, so the mark must survive the next showing.
    q.reloadrc = -1;
    d->selectpage(1);
    d->selectpage(0);
    EXPECT_EQ(q.reloads, 2);
    EXPECT_EQ(d->exprchanged, 1);
    q.reloadrc = 0;
    d->selectpage(1);
    d->selectpage(0);
    // One reload from the first part, one that failed and one retry: 1 + 1 + 1 = 3.
    EXPECT_EQ(q.reloads, 3);
    EXPECT_EQ(d->exprchanged, 0);
}

TEST(TabbedDialog, LoadingMastersRunsThePagesInTurn) {
    made<2> d;
    mxtest::TempDir dir;
    d->setindfile(
        qgridtest::writelist(dir, "sinc.fld", qgridtest::head("mac") + "0100000|Net Sales|Rs|||x|\n")
            .c_str());
    // The shared output master counts as loaded and the kind names no
    // masters: the base's part asks the server nothing.
    cqdialog::outputloaded = 1;
    EXPECT_EQ(d->loadmasters(), 0);
    EXPECT_EQ(d->apage.loads, 1);
    EXPECT_EQ(d->qpage.layouts, 1);
    EXPECT_EQ(d->qpage.grid.GetRowCount(), 1u);
    EXPECT_FALSE(dlgtest::enabled(d->apage.m_hWnd, cidialog::cqtedialog::kdelete));
    // The first non-zero answer stops the chain.
    d->apage.loadrc = 5;
    EXPECT_EQ(d->loadmasters(), 5);
    EXPECT_EQ(d->apage.loads, 2);
    EXPECT_EQ(d->qpage.layouts, 1);
    // The flag is static and outlives the dialog; left at 1 it would make later tests in the same
    // run believe that the output master is loaded.
    cqdialog::outputloaded = 0;
}

TEST(TabbedDialog, PathsReachBothPagesAndLongOnesAreRefused) {
    made<2> d;
    using getter = const char* (cidialog::*)();
    using setter = int (cidialog::*)(const char*);
    using qget = const char* (cidialog::cqtidialog::*)();
    using eget = const char* (cidialog::cqtedialog::*)();
    // Each row ties the dialog's getter and setter for one path to the getters of both pages. A
    // new path needs one more row here and is then covered by all the checks in the loop.
    const struct {
        getter get;
        setter set;
        qget q;
        eget e;
    } pairs[] = {
        {&cidialog::getaindfile, &cidialog::setaindfile, &cidialog::cqtidialog::getaindfile,
         &cidialog::cqtedialog::getaindfile},
        {&cidialog::getindfile, &cidialog::setindfile, &cidialog::cqtidialog::getindfile,
         &cidialog::cqtedialog::getindfile},
        {&cidialog::getexpfile, &cidialog::setexpfile, &cidialog::cqtidialog::getexpfile,
         &cidialog::cqtedialog::getexpfile},
        {&cidialog::getfldfile, &cidialog::setfldfile, &cidialog::cqtidialog::getfldfile,
         &cidialog::cqtedialog::getfldfile},
        {&cidialog::getumafile, &cidialog::setumafile, &cidialog::cqtidialog::getumafile,
         &cidialog::cqtedialog::getumafile},
    };
    // 1023 characters is the longest path taken. One more is refused as a whole and not cut, since
    // a shortened path could name another file.
    const std::string fits(1023, 'p'), toolong(1024, 'q');
    int n = 0;
    for (const auto& p : pairs) {
        // The running number gives every row its own path (f0, f1 and so on), so a getter wired to
        // another row's setter would show.
        const std::string path = "/users/ann/usermac/f" + std::to_string(n++);
        EXPECT_EQ((d.dlg->*p.set)(path.c_str()), 0);
        EXPECT_EQ((d.dlg->*p.get)(), path);
        EXPECT_EQ((d->qpage.*p.q)(), path);
        EXPECT_EQ((d->apage.*p.e)(), path);
        (d.dlg->*p.set)(toolong.c_str());
        // This needs the short path set just before: the refusal can only be seen against a known
        // old value.
        EXPECT_EQ((d->qpage.*p.q)(), path) << "refused: the old path stays";
        EXPECT_EQ((d->apage.*p.e)(), path);
        (d.dlg->*p.set)(fits.c_str());
        EXPECT_EQ((d->qpage.*p.q)(), fits);
        EXPECT_EQ((d->apage.*p.e)(), fits);
    }
    // The aliases reach the same pairs.
    d->setfincfile("/a/sinc.fld");
    d->setexpfincfile("/a/sinc.exp");
    d->setpagefile("/a/finca.fld");
    EXPECT_STREQ(d->getindfile(), "/a/sinc.fld");
    EXPECT_STREQ(d->getexpfile(), "/a/sinc.exp");
    EXPECT_STREQ(d->apage.getaindfile(), "/a/finca.fld");
}

TEST(TabbedDialog, YearsAndTheirHistory) {
    made<2> d;
    char buf[100];
    // Reading is not neutral: each successful read also puts the year into the history, which is
    // where the "L" and "AP" further down come from.
    EXPECT_EQ(d->getrefyear(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "L");
    EXPECT_EQ(d->getoutyear(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "AP");
    d->setrefyear("2010");
    d->setoutyear("2011:2012");
    EXPECT_EQ(d->getrefyear(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "2010");
    EXPECT_EQ(d->getoutyear(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "2011:2012");
    // Reading remembered them (with the first reads).
    EXPECT_EQ(d->getrefyears(buf, sizeof buf, "|"), 0);
    // The newest entry comes first: "L" was read before "2010".
    EXPECT_STREQ(buf, "2010|L");
    EXPECT_EQ(d->getouthistory(buf, sizeof buf, "|"), 0);
    EXPECT_STREQ(buf, "2011:2012|AP");
    EXPECT_EQ(d->setrefyears("2001|2002", "|"), 0);
    EXPECT_EQ(d->getrefyears(buf, sizeof buf, "|"), 0);
    // The given years are put in front one after the other, so 2001 goes first, 2002 lands before
    // it, and the older entries keep their order behind them.
    EXPECT_STREQ(buf, "2002|2001|2010|L");
    char small[8];
    // The history is 16 characters long and cannot fit in 8 bytes. That is -2, a different answer
    // from the -1 for a null buffer.
    EXPECT_EQ(d->getrefyears(small, sizeof small, "|"), -2);
    EXPECT_EQ(d->getrefyear(nullptr, 5), -1);
    // Clearing puts the defaults back.
    EXPECT_EQ(d->clearall(), 0);
    // Read from the controls themselves, because getrefyear and getoutyear would also add to the
    // history.
    EXPECT_EQ(dlgtest::text_of(d->m_hWnd, cqdialog::kqueryon), "L");
    EXPECT_EQ(dlgtest::text_of(d->m_hWnd, cqdialog::koutdates), "AP");
}

TEST(TabbedDialog, ClearAllClearsTheCurrentPageOnly) {
    made<2> d;
    d->apage.SetDlgItemText(cidialog::cqtedialog::kcond, "a > 1");
    d->qpage.SetDlgItemText(cidialog::cqtidialog::ksearchtext, "sales");
    d->clearall();
    EXPECT_EQ(dlgtest::text_of(d->qpage.m_hWnd, cidialog::cqtidialog::ksearchtext), "");
    // Clearing the page also runs its selection notice, once, although no row was ticked.
    EXPECT_EQ(d->qpage.selchanges, 1);
    EXPECT_EQ(dlgtest::text_of(d->apage.m_hWnd, cidialog::cqtedialog::kcond), "a > 1");
    // Filled again so that the second clearall has something on the hidden Query page to leave
    // alone.
    d->qpage.SetDlgItemText(cidialog::cqtidialog::ksearchtext, "sales");
    d->selectpage(1);
    d->clearall();
    EXPECT_EQ(dlgtest::text_of(d->apage.m_hWnd, cidialog::cqtedialog::kcond), "");
    EXPECT_EQ(dlgtest::text_of(d->qpage.m_hWnd, cidialog::cqtidialog::ksearchtext), "sales");
}

TEST(TabbedDialog, EditingVerbsBelongToTheAdvancedTab) {
    made<2> d;
    cexpgrid& grid = d->apage.getexpgrid();
    // These become rows 1 and 2 of the grid; the selection below picks row 2, "pat".
    grid.addexprtext("netsales", "Net Sales", "Rs", 0, -1, -1);
    grid.addexprtext("pat", "Profit", "Rs", 0, -1, -1);
    cvu::argcur none("verb");
    // On the Query tab every editing verb answers -1 without asking a page.
    for (const char* verb : {"", "candelrows", "delrows", "cancopy", "copy"})
        EXPECT_EQ(d->editcmd(nullptr, verb, none), -1) << verb;
    // The page's counter shows that the refusal came from the dialog before the page was asked.
    EXPECT_EQ(d->apage.candels, 0);

    d->selectpage(1);
    EXPECT_EQ(d->editcmd(nullptr, "", none), 0);
    EXPECT_EQ(d->editcmd(nullptr, "cancopy", none), 0);
    // Drops any earlier selection first, so that row 2 is the only one the copy and delete verbs
    // find.
    grid.SetSelection(0);
    grid.SetCurrentCell(2, cexpgrid::kheader);
    grid.SelectRange(CGXRange(2, 1, 2, 3), TRUE);
    EXPECT_EQ(d->editcmd(nullptr, "candelrows", none), 0);
    EXPECT_EQ(d->apage.candels, 1);
    ASSERT_NE(clipbackend(), nullptr);
    // A known text on the clipboard makes sure that what is read back was put there by the copy
    // verb.
    clipbackend()->settext("before");
    EXPECT_EQ(d->editcmd(nullptr, "copy", none), 0);
    std::string copied;
    EXPECT_EQ(clipbackend()->gettext(&copied), 1);
    EXPECT_NE(copied.find("pat"), std::string::npos) << copied;
    EXPECT_NE(copied.find("Profit"), std::string::npos) << copied;
    EXPECT_EQ(copied.find("netsales"), std::string::npos) << copied;
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Delete selected rows?", mxtest::answer(IDYES)}});
        EXPECT_EQ(d->editcmd(nullptr, "delrows", none), 0);
    }
    // Answering Yes removes the selected row 2 and leaves one of the two.
    EXPECT_EQ(grid.GetRowCount(), 1u);
    // Other verbs are the dialog's own.
    EXPECT_EQ(d->editcmd(nullptr, "clear", none), d->exec(nullptr, "clear", none));
}

TEST(TabbedDialog, PagesTextsThroughTheHost) {
    made<2> d;
    d->selectpage(1);
    EXPECT_EQ(d->setexpr("  netsales > 100\t"), 0);
    char buf[200];
    EXPECT_EQ(d->getexpr(buf, sizeof buf), 0);
    // Blanks and tabs at both ends are dropped on the way through; those inside the condition
    // stay.
    EXPECT_STREQ(buf, "netsales > 100");
    EXPECT_EQ(d->setexprhead("netsales|Net Sales|||Rs@pat|Profit|||Rs", "", "", "@", "|"), 0);
    char list[100] = "";
    EXPECT_EQ(d->getexprhead(buf, sizeof buf, list, sizeof list, "@", "$"), 0);
    // The field separator is the caller's choice on each call: the rows went in with "|" and come
    // out with "$".
    EXPECT_STREQ(buf, "netsales$Net Sales$$$Rs@pat$Profit$$$Rs");
    // The second buffer gets the names alone, separated by commas whatever separators were passed.
    EXPECT_STREQ(list, "netsales,pat");
    // In the description mode the recall says what it put back.
    qdesc::start();
    d->setexpr("pat > 0");
    d->setexprhead("pat|Profit|||Rs", "", "", "@", "|");
    // A single phrase covers both calls, the condition and the headers, and not one phrase for
    // each.
    EXPECT_STREQ(qdesc::text, " with specified search condition for the selected headers");
    qdesc::stop();
}

}  // namespace
