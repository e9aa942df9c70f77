// The "Templates" dialog with a test owner over a template master written
// by the test, against the loopback stand-in ("usertpt" listing and
// downloads, "zanttpt" files by checksum): the tree filtered by type, maker
// and user rows selected by their marks (twice never), a refresh dropping
// the "User" rows, the header count, contents without three-field records,
// loading into a real expression grid, a search that finds nothing, a
// listing name that is no plain name.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "query/qgrid/cexpgrid.h"
#include "templates/ctptdlg.h"
#include "uitest.h"

namespace {

using mx::modal_kind;

// Four template rows, each with a code, description, type and file name. The type filter used
// below leaves out only the "itm" row. Code 0101 extends 01, so "Ratios" hangs under "Financials"
// in the tree, and the "../evil" file name is there to be refused.
const char kmaster[] =
    "!!schemasize nrec 1 ndx 1 ncol 4 nseg 1 nssp 400 ntyp 2\n"
    "!!schema |zanttmk|template_code string l20|template_description string l60|template_name string l20|"
    "template_filename string l40|*zanttmk1 template_code\n"
    "!!datasize 4\n"
    "!!specline |template_code|template_description|template_name|template_filename\n"
    "!!dataline |01|Financials|fin|fin01\n"
    "!!dataline |0101|Ratios|FIN|fin0101\n"
    "!!dataline |02|Items|itm|itm02\n"
    "!!dataline |03|Bad name|fin|../evil\n";

// The owner: file names from the master's "template_filename".
class owner : public ctptdlg {
public:
    using ctptdlg::ctptdlg;
    // Set by the fixture after construction and before the window is created; getfilename uses it
    // without a null test.
    crecol::cmaster* m = nullptr;
    // Walks the master in index order until a row's code, filled up to 16 characters, equals the
    // one asked for, then copies that row's file name within the given size. Returns -1 when no
    // row matches.
    int getfilename(char* buf, int size, const char* code) override {
        const int ndx = m->findndx("zanttmk1"), col = m->findcol("template_filename"),
                  codecol = m->findcol("template_code");
        for (int rc = m->first(ndx); rc == 0; rc = m->next(ndx)) {
            char padded[40];
            std::snprintf(padded, sizeof padded, "%s", m->getstr(codecol));
            std::string p = padded;
            // The codes to match are 16 characters long, so a master code is filled with zeros on
            // the right: "0101" becomes "0101000000000000" and "01" becomes "0100000000000000".
            p.resize(16, '0');
            if (p == code) {
                strncpyz(buf, m->getstr(col), size);
                return 0;
            }
        }
        return -1;
    }
};

// Gives each test a logged-in user, a loaded master and an open dialog. The members' order
// matters: the dialog holds a pointer to master and the grid one to top, so both are declared
// after what they point to and are destroyed before it.
class Templates : public uitest::LinkUi {
protected:
    crecol::cmaster master;
    std::string users;
    CWnd top;
    cexpgrid grid{&top, 1, 1};
    std::unique_ptr<owner> dlg;

    // The server's files are in place before it starts, and the dialog has its type, folders and
    // extensions before Create builds the window from them.
    void SetUp() override {
        LinkUi::SetUp();
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        // The first record has four fields and the second only three, so contents and loading
        // should give one row for this file.
        uitest::put(fix, "userfiles/usertpt/f1/a.tpu", ":Type= fin\n!sales|Sales|Rs|1\n!x|y|z\n");
        uitest::put(fix, "userfiles/usertpt/f1/b.tpu", ":Type= fin\n!cost|Cost|Rs|2\n");
        uitest::put(fix, "userfiles/usertpt/c.tpu", ":Type= fin\n!pat|Profit|Rs|3\n");
        // The control character in the name makes this listing entry one the user list must leave
        // out.
        uitest::put(fix, "userfiles/usertpt/f1/bad\x01.tpu", "x");
        uitest::put(fix, "masters/zanttpt/fin0101.tpc", ":Type= fin\n!a/b|Ratio|%|1\n!short|row|u\n");
        startserver();
        login();
        users = work.file("user");
        ::mkdir(users.c_str(), 0700);
        ASSERT_EQ(master.reset(work.write("zanttmk.dt", kmaster).c_str()), 0);
        ASSERT_EQ(master.load(), 0);
        dlg = std::make_unique<owner>(&master);
        dlg->m = &master;
        // Written in a third case on purpose: the master holds "fin" and "FIN", and both rows are
        // expected in the tree.
        dlg->settype("Fin");
        dlg->setlistword("fin");
        dlg->setmakerfolder(glob.mastersdir);
        dlg->setmakerext("tpc");
        dlg->setuserfolder(users.c_str());
        dlg->setuserext("tpu");
        ASSERT_TRUE(dlg->Create(ctptdlg::IDD, nullptr));
        dlg->show(1);
    }
    // Runs even when an ASSERT in SetUp has failed, so dlg may still be null. The host and grid
    // windows exist only in the loading test, hence the handle checks; the child grid goes before
    // its host.
    void TearDown() override {
        if (dlg && dlg->m_hWnd) dlg->DestroyWindow();
        dlg.reset();
        if (grid.m_hWnd) grid.DestroyWindow();
        if (top.m_hWnd) top.DestroyWindow();
        LinkUi::TearDown();
    }
    // Collects one column of a list from top to bottom. The buffer is reused for each row because
    // emplace_back makes its own copy of the text.
    std::vector<std::string> rows(clistctrl& l, int col) {
        std::vector<std::string> out;
        char t[2000];
        for (int i = 0; i < l.GetItemCount(); ++i) out.emplace_back(l.getitemtext(t, i, col));
        return out;
    }
    // Clicks the middle of a row's icon, which toggles its mark; the label is what a double click
    // for the contents aims at.
    void clickicon(clistctrl& l, int row) {
        CRect r;
        l.GetItemRect(row, &r, LVIR_ICON);
        mxtest::click_at(l.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    }
    int userrow(const char* name) { return dlg->userlist.findbytext(name); }
};

TEST_F(Templates, TreeByTypeAndMakerSelection) {
    std::vector<std::string> items;
    char t[2000];
    // The walk goes down into children before siblings, so "Ratios" comes between the two
    // top-level items.
    for (HTREEITEM i = dlg->tree.GetRootItem(); i; i = dlg->tree.nextitem(i))
        items.emplace_back(dlg->tree.getitemtext(t, i) == 0 ? t : "?");
    EXPECT_EQ(items, (std::vector<std::string>{"Financials", "Ratios", "Bad name"}));
    HTREEITEM ratios = dlg->tree.GetChildItem(dlg->tree.GetRootItem());
    dlg->tree.SelectItem(ratios);
    ASSERT_EQ(dlg->tree.setimage(ratios, 1), 0);  // the mark adds the row
    // The row shows the master's file name with the maker extension added: "fin0101" gives
    // "fin0101.tpc".
    EXPECT_EQ(rows(dlg->selected, 2), (std::vector<std::string>{"fin0101.tpc"}));
    EXPECT_EQ(rows(dlg->selected, 1), (std::vector<std::string>{"ZANT"}));
    // A master file name that is no plain name never becomes a row.
    for (HTREEITEM i = dlg->tree.GetRootItem(); i; i = dlg->tree.GetNextSiblingItem(i))
        if (dlg->tree.getitemtext(t, i) == 0 && std::string(t) == "Bad name") dlg->tree.setimage(i, 1);
    char files[200];
    dlg->getselectedfiles(files, sizeof files, "ZANT", ",");
    EXPECT_STREQ(files, "fin0101.tpc");
    dlg->tree.setimage(ratios, 0);
    EXPECT_EQ(dlg->find(1, "zant", "FIN0101.TPC"), -1);
    // A click on an item's icon marks it through the manager.
    dlg->tree.Expand(dlg->tree.GetRootItem(), TVE_EXPAND);
    CRect r;
    dlg->tree.GetItemRect(ratios, &r, TRUE);
    mxtest::click_at(dlg->tree.m_hWnd, r.left - 8, r.CenterPoint().y);
    EXPECT_EQ(dlg->find(1, "ZANT", "fin0101.tpc"), 0);
    // Its contents: fetched by checksum into the maker folder, then shown.
    std::vector<std::string> shown;
    // The contents dialog is modal, so its reply has to be set up before the double click: it
    // reads the list and then presses OK, without which the click would not return.
    mxtest::responder resp({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                 auto* c = static_cast<ctptcdlg*>(CWnd::FromHandlePermanent(w));
                                 char a[200];
                                 for (int i = 0; c && i < c->list.GetItemCount(); ++i)
                                     shown.emplace_back(c->list.getitemtext(a, i, 1));
                                 mxtest::click(w, IDOK);
                             }),
                             ctptcdlg::IDD}});
    mxtest::double_click_at(dlg->tree.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    EXPECT_EQ(shown, (std::vector<std::string>{"Ratio"}));
    EXPECT_TRUE(uitest::exists(std::string(glob.mastersdir) + "/fin0101.tpc"));
}

TEST_F(Templates, TreeMenus) {
    struct row {
        bool onitem;
        UINT command;
        std::vector<std::string> files;
        int expand;
    };
    // Each case gives the place of the right click, the menu command picked, the files then
    // selected and the expand level then reported. That level counts from zero: the entry for 3
    // levels gives 2.
    const row cases[] = {
        {false, 32887, {"fin01.tpc"}, 0},   // Select All Levels 1 (Bad name is skipped)
        {true, 32878, {"fin0101.tpc"}, 0},  // Select Level 2 below Financials
        {false, 32985, {}, 2},              // Expand Upto Levels 3
    };
    for (const row& t : cases) {
        SCOPED_TRACE(t.command);
        // Clears what the case before selected, so that each list of files stands for its own
        // command alone.
        dlg->reset();
        HTREEITEM first = dlg->tree.GetRootItem();
        CRect r;
        dlg->tree.GetItemRect(first, &r, TRUE);
        // Sixty pixels under the first item is past the last visible one, so the click lands on
        // empty tree and brings up the menu for the whole tree.
        const int y = t.onitem ? r.CenterPoint().y : r.bottom + 60;
        mx::modal_reply pick = mxtest::command(t.command);
        mxtest::responder resp({{modal_kind::popup_menu, "", "", pick}});
        mxtest::click_at(dlg->tree.m_hWnd, r.CenterPoint().x, y, MK_RBUTTON);
        // Lets messages still queued by the menu choice be handled before the results are read.
        mxtest::pump();
        EXPECT_EQ(rows(dlg->selected, 2), t.files);
        EXPECT_EQ(dlg->getexpandlevel(), t.expand);
    }
}

TEST_F(Templates, UserRowsRefreshAndHeader) {
    ASSERT_EQ(dlg->refreshuser(), 0);
    EXPECT_EQ(rows(dlg->userlist, 0), (std::vector<std::string>{"c.tpu", "a.tpu", "b.tpu"}));
    // The second column is the server folder: c.tpu lies directly in "usertpt", the other two in
    // its "f1" subfolder.
    EXPECT_EQ(rows(dlg->userlist, 1), (std::vector<std::string>{"usertpt", "usertpt/f1", "usertpt/f1"}));
    ASSERT_GE(userrow("a.tpu"), 0);
    EXPECT_EQ(userrow("bad\x01.tpu"), -1);
    // Checking twice never gives two rows.
    clickicon(dlg->userlist, userrow("a.tpu"));
    // A user row carries folder and name together, "usertpt/f1/a.tpu", where a maker row has the
    // bare file name.
    EXPECT_EQ(rows(dlg->selected, 2), (std::vector<std::string>{"usertpt/f1/a.tpu"}));
    clickicon(dlg->userlist, userrow("a.tpu"));
    EXPECT_TRUE(rows(dlg->selected, 2).empty());
    clickicon(dlg->userlist, userrow("a.tpu"));
    // With a null file name the path is taken from the user list's row. It matches the row just
    // marked, although "user" is in lower case here, so the second add is refused.
    EXPECT_EQ(dlg->add(userrow("a.tpu"), "a.tpu", "user", nullptr), -1);
    clickicon(dlg->userlist, userrow("b.tpu"));
    // Row -1 means the template does not come from the user list, so the file name has to be
    // given.
    dlg->add(-1, "Ratios", "ZANT", "fin0101.tpc");
    EXPECT_EQ(dlg->selected.GetItemCount(), 3);
    LVCOLUMNA col{};
    char title[100];
    // GetColumn writes the heading into title through this structure, so the same one serves again
    // after the refresh.
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    dlg->selected.GetColumn(0, &col);
    EXPECT_STREQ(title, "Template (3)");
    // A refresh drops both "User" rows.
    ASSERT_EQ(dlg->refreshuser(), 0);
    // Of the three rows a.tpu and b.tpu go and the maker's row stays, and the heading count
    // follows from 3 to 1.
    EXPECT_EQ(rows(dlg->selected, 1), (std::vector<std::string>{"ZANT"}));
    dlg->selected.GetColumn(0, &col);
    EXPECT_STREQ(title, "Template (1)");
}

TEST_F(Templates, ContentsAndLoadingIntoAGrid) {
    ASSERT_EQ(dlg->refreshuser(), 0);
    std::vector<std::string> shown;
    std::string caption, below;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              caption = dlgtest::text_of(w, 0);
                              auto* c = static_cast<ctptcdlg*>(CWnd::FromHandlePermanent(w));
                              // One buffer for each column: the three texts are joined in a single
                              // expression, where a shared buffer would be overwritten before it
                              // is used.
                              char a[200], b[200], u[200];
                              for (int i = 0; c && i < c->list.GetItemCount(); ++i)
                                  shown.emplace_back(std::string(c->list.getitemtext(a, i, 0)) + "|" +
                                                     c->list.getitemtext(b, i, 1) + "|" +
                                                     c->list.getitemtext(u, i, 2));
                              below = dlgtest::text_of(w, ctptcdlg::ktext);
                              mxtest::click(w, IDOK);
                          }),
                          ctptcdlg::IDD}});
    CRect rc;
    dlg->userlist.GetItemRect(userrow("a.tpu"), &rc, LVIR_LABEL);
    mxtest::double_click_at(dlg->userlist.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
    EXPECT_EQ(caption, "Content of a.tpu");
    EXPECT_EQ(shown, (std::vector<std::string>{"sales|Sales|Rs"}));  // x|y|z is not shown
    // The download is kept under its bare name in the user folder; the server's "f1" is not
    // repeated there.
    EXPECT_EQ(below, "Filename: " + users + "\\a.tpu");

    // A selected user row downloads its file as the user list does.
    shown.clear();
    dlg->add(userrow("b.tpu"), "b.tpu", "User", nullptr);
    mxtest::responder again({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                  auto* c = static_cast<ctptcdlg*>(CWnd::FromHandlePermanent(w));
                                  char a[200];
                                  for (int i = 0; c && i < c->list.GetItemCount(); ++i)
                                      shown.emplace_back(c->list.getitemtext(a, i, 0));
                                  below = dlgtest::text_of(w, ctptcdlg::ktext);
                                  mxtest::click(w, IDOK);
                              }),
                              ctptcdlg::IDD}});
    dlg->selected.GetItemRect(0, &rc, LVIR_LABEL);
    mxtest::double_click_at(dlg->selected.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
    EXPECT_EQ(shown, (std::vector<std::string>{"cost"}));
    EXPECT_EQ(below, "Filename: " + users + "\\b.tpu");
    // Drops the b.tpu row, whose record would otherwise be loaded into the grid as well.
    dlg->reset();

    ASSERT_TRUE(
        top.CreateEx(0, nullptr, "grid host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 640, 400), nullptr, 0));
    ASSERT_TRUE(grid.Create(WS_VISIBLE, CRect(0, 0, 600, 300), &top, 1331));
    ASSERT_EQ(grid.init(), 0);
    dlg->add(-1, "Ratios", "ZANT", "fin0101.tpc");
    dlg->add(userrow("c.tpu"), "c.tpu", "User", nullptr);
    EXPECT_EQ(dlg->loadselected(&grid), 0);
    // One row from each file, in the order they were added: the three-field record of fin0101.tpc
    // is not loaded. Columns 1 and 2 hold a record's first two fields.
    ASSERT_EQ(grid.GetRowCount(), 2u);
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 1).GetString()), "a/b");
    EXPECT_EQ(std::string(grid.GetValueRowCol(1, 2).GetString()), "Ratio");
    EXPECT_EQ(std::string(grid.GetValueRowCol(2, 1).GetString()), "pat");
    EXPECT_EQ(dlg->loadselected(nullptr), -1);
    // A user template the server lacks: the download's failure is the answer.
    dlg->add(-1, "gone.tpu", "User", "usertpt/gone.tpu");
    EXPECT_NE(dlg->loadselected(&grid), 0);
}

TEST_F(Templates, SearchNotFoundNamesTheTextAsTyped) {
    ASSERT_EQ(dlg->refreshuser(), 0);
    // The find button is disabled while the search field is empty and comes on as soon as it has
    // text.
    EXPECT_FALSE(dlgtest::enabled(dlg->m_hWnd, ctptdlg::klistfind));
    dlg->SetDlgItemText(ctptdlg::klistsearch, "Zz Top");
    EXPECT_TRUE(dlgtest::enabled(dlg->m_hWnd, ctptdlg::klistfind));
    dlg->SetDlgItemText(ctptdlg::ktreesearch, "Ratio");
    // Only the list search needs a reply. The tree search succeeds on part of a name, "Ratio"
    // selecting "Ratios", and opens no message box.
    mxtest::responder r(
        {{modal_kind::message_box, "", "Search string 'Zz Top' not found.", mxtest::answer(IDOK)}});
    mxtest::click(dlg->m_hWnd, ctptdlg::klistfind);
    mxtest::click(dlg->m_hWnd, ctptdlg::ktreefind);
    char t[200];
    // The buffer is read only when getitemtext answers 0; otherwise the empty text makes the check
    // fail without touching unset memory.
    EXPECT_STREQ(dlg->tree.getitemtext(t, dlg->tree.GetSelectedItem()) == 0 ? t : "", "Ratios");
    dlg->reset();
    EXPECT_EQ(dlgtest::text_of(dlg->m_hWnd, ctptdlg::klistsearch), "");
}

}  // namespace
