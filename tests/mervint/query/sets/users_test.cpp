// The user's sets and the companies of a set against the stand-in: the
// listing and its states, checks in the user tree and list, the user-set
// list for a command and its recall, showing companies (fetched only when
// needed), descriptions, saving, splitting and deleting sets, and the
// names and texts that are refused.
#include <algorithm>
#include <string>
#include <vector>

#include "setstest.h"
#include "envvar.h"
#include "textutil/dlog.h"

namespace {

using mx::modal_kind;
using setstest::Sets;
using strings = std::vector<std::string>;

TEST_F(Sets, UserSetsFromTheListing) {
    open();
    // The stand-in's listing: the kind, then every folder and file.
    EXPECT_EQ(typed("usersets"), 1);
    ASSERT_NE(usernode("a.psu"), nullptr);
    EXPECT_EQ(dlg->usertree.GetParentItem(usernode("a.psu")), usernode("f1"));
    int image = -1;
    dlg->usertree.getimage(&image, usernode("f1"));
    EXPECT_EQ(image, 2);
    strings rows;
    char a[200], b[200];
    for (int r = 0; r < dlg->userlist.GetItemCount(); ++r)
        rows.push_back(std::string(dlg->userlist.getitemtext(a, r, 0)) + "|" +
                       dlg->userlist.getitemtext(b, r, 1));
    EXPECT_EQ(rows, (strings{"a.psu|usersets/f1", "b.psu|usersets/f1", "top.psu|usersets"}));
}

TEST_F(Sets, ListingStatesAndHiddenLines) {
    open();
    const std::string listing = work.write("tmp/mine.lst",
                                           "status= pending\n"
                                           "usersets~0~0\n"
                                           "usersets/f1~0~0\n"
                                           "usersets/f1/a.psu~0~3\n"  // deleted: hidden
                                           "usersets/f1/b.psu~0~4\n"  // -99
                                           "usersets/f2~3~0\n"        // deleted folder: hidden
                                           "usersets/f3~0~4\n"        // -98
                                           "usersets/f3/c.psu~3\n");  // two fields: shown
    ASSERT_EQ(dlg->loaduserlist(listing.c_str()), 0);
    EXPECT_EQ(usernode("a.psu"), nullptr);
    EXPECT_EQ(usernode("f2"), nullptr);
    ctreectrl::data_t data = 0;
    struct {
        const char* text;
        int data;
    } cases[] = {{"usersets", 0}, {"f1", 1}, {"b.psu", -99}, {"f3", -98}, {"c.psu", 6}};
    for (const auto& c : cases) {
        ASSERT_NE(usernode(c.text), nullptr) << c.text;
        dlg->usertree.getitemdata(&data, usernode(c.text));
        EXPECT_EQ(data, c.data) << c.text;
    }
    EXPECT_EQ(readwin(dlg->delnodes), "usersets/f1/a.psu~0~3\nusersets/f2~3~0\n");
    // Each load writes the hidden lines of that load only.
    const std::string plain = work.write("tmp/plain.lst", "usersets\nusersets/x.psu\n");
    ASSERT_EQ(dlg->loaduserlist(plain.c_str()), 0);
    EXPECT_EQ(readwin(dlg->delnodes), "");
}

TEST_F(Sets, CheckingUserSets) {
    open();
    dlg->usertree.expandtolevel(3);
    // A folder's icon changes nothing.
    clickicon(dlg->usertree, usernode("f1"));
    EXPECT_TRUE(selected().empty());
    // A set checked in the tree: its name, folders and root, typed USER;
    // its list row follows.
    clickicon(dlg->usertree, usernode("a.psu"));
    EXPECT_EQ(selected(), (strings{"a.psu > f1 > usersets|USER"}));
    EXPECT_EQ(dlg->userlist.getimage(dlg->userrowof(usernode("a.psu"))), 1);
    // From the list: a press on the row's icon flips row and tree item.
    dlg->OnCommand(MAKEWPARAM(csdialog::kuserview, BN_CLICKED), 0);
    const int row = dlg->userrowof(usernode("top.psu"));
    CRect r;
    dlg->userlist.GetItemRect(row, &r, LVIR_ICON);
    ASSERT_TRUE(mxtest::click_at(dlg->userlist.m_hWnd, r.CenterPoint().x, r.CenterPoint().y));
    EXPECT_EQ(selected(), (strings{"a.psu > f1 > usersets|USER", "top.psu > usersets|USER"}));
    char buf[200] = "";
    EXPECT_EQ(dlg->getusersets(buf, sizeof buf, 0, "|"), 0);
    EXPECT_STREQ(buf, "usersets/f1/a.psu|usersets/top.psu");
    // Unchecking removes the rows; a recall naming a set twice checks it
    // once.
    dlg->unselectusersets();
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(dlg->recallusersets("usersets/F1/b.psu|usersets/f1/b.psu|nothere/top.psu", "|"), 0);
    EXPECT_EQ(selected(), (strings{"b.psu > f1 > usersets|USER"}));
}

TEST_F(Sets, CompaniesOfAMakerSet) {
    open();
    // A local set file: read, no request. A description line and a later
    // line holding ";" are not companies.
    work.write("zantsets/agri.psc", ";Farm companies\n500010\n500020;x\n500030\n");
    dlg->makertree.SelectItem(maker("Agriculture"));
    const int before = static_cast<int>(srv->requests().size());
    EXPECT_EQ(dlg->showsetcos(nullptr), 0);
    EXPECT_EQ(companies(), (strings{"Alpha Mills|500010", "Gamma Power|500030"}));
    EXPECT_EQ(static_cast<int>(srv->requests().size()), before);
    EXPECT_TRUE(dlg->GetDlgItem(cssdialog::ksave)->IsWindowEnabled());
    // A missing file: fetched as "getcofromcset" into cs<code>.txt; a
    // second showing finds the file and asks nothing.
    dlg->makertree.SelectItem(maker("Rice"));
    EXPECT_EQ(dlg->showsetcos(nullptr), 0);
    EXPECT_EQ(typed("getcofromcset"), 1);
    EXPECT_TRUE(uitest::exists(tmp + "/cs0101010000000000.txt"));
    EXPECT_EQ(companies(), (strings{"Delta Foods|500040", "Gamma Power|500030"}));
    EXPECT_EQ(dlg->showsetcos(nullptr), 0);  // rice.psc is still missing locally...
    EXPECT_EQ(typed("getcofromcset"), 2);    // ...so the server is asked again
    work.write("zantsets/rice.psc", "500020\n");
    EXPECT_EQ(dlg->showsetcos(nullptr), 0);
    EXPECT_EQ(typed("getcofromcset"), 2);
    EXPECT_EQ(companies(), (strings{"Beta Steel|500020"}));
    // Nothing selected in the maker pane's list: -1.
    dlg->makertree.ShowWindow(SW_HIDE);
    dlg->makerlist.ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg->showsetcos(nullptr), -1);
}

TEST_F(Sets, NamesThatAreNotPlainAreNotFetched) {
    work.write("masters/indproj.dt",
               "!!schemasize nrec 1 ndx 1 ncol 3 nseg 1 nssp 300 ntyp 2\n"
               "!!schema |indset|industry_gp_code string l18|industry_name string l60|has_co string l20|"
               "*indprk1 industry_gp_code\n!!datasize 1\n!!specline |industry_gp_code|industry_name|has_co\n"
               "!!dataline |0100000000000000|Escape|../../x\n");
    open();
    dlg->makertree.SelectItem(maker("Escape"));
    const int before = static_cast<int>(srv->requests().size());
    EXPECT_EQ(dlg->showsetcos(nullptr), -1);
    // A listing line whose name climbs out of the user-sets folder.
    const std::string listing = work.write("tmp/bad.lst", "usersets\nusersets/..\\..\\evil.psu\n");
    ASSERT_EQ(dlg->loaduserlist(listing.c_str()), 0);
    dlg->userlist.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dlg->OnCommand(MAKEWPARAM(csdialog::kuserview, BN_CLICKED), 0);
    EXPECT_EQ(dlg->showusercos(nullptr), 0);
    EXPECT_EQ(static_cast<int>(srv->requests().size()), before);
    EXPECT_EQ(dlg->companylist.GetItemCount(), 0);
}

TEST_F(Sets, CompaniesAndDescriptionOfAUserSet) {
    open();
    dlg->usertree.expandtolevel(3);
    dlg->usertree.SelectItem(usernode("a.psu"));
    EXPECT_EQ(dlg->showusercos(nullptr), 0);
    EXPECT_EQ(companies(), (strings{"Alpha Mills|500010", "Beta Steel|500020"}));
    EXPECT_TRUE(uitest::exists(usersets + "/a.psu"));
    // Fetched again at every show.
    EXPECT_EQ(dlg->showusercos(nullptr), 0);
    EXPECT_EQ(typed("usersets"), 3);
    {
        mxtest::responder r({{modal_kind::message_box, "", "Description of 'usersets/f1/a.psu':\nTwo mills",
                              mxtest::answer(IDOK)}});
        dlg->viewdescription();
    }
    dlg->usertree.SelectItem(usernode("b.psu"));
    {
        mxtest::responder r({{modal_kind::message_box, "", "No description found!", mxtest::answer(IDOK)}});
        dlg->viewdescription();
    }
    // A set the server does not have yet.
    srv->add_rules_text(
        "rule\nfield type usersets\nfield filename usersets/top.psu\ntype text/error\n"
        "body DATA0\\nmessage=no such file\\nDATA2\\n\n");
    dlg->usertree.SelectItem(usernode("top.psu"));
    {
        mxtest::responder r({{modal_kind::message_box, "", "", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->showusercos(nullptr), 0);
    }
}

TEST_F(Sets, SavingAUserSet) {
    open();
    const struct {
        int rows;
        const char* message;
    } refusals[] = {{0, "No Companies To Save"}, {2001, "Please reduce some selections."}};
    for (const auto& c : refusals) {
        dlg->companylist.DeleteAllItems();
        for (int i = 0; i < c.rows; ++i) dlg->companylist.addrow("|~|1||x~1", 0, 0, -2);
        mxtest::responder r({{modal_kind::message_box, "", c.message, mxtest::answer(IDOK)}});
        dlg->saveuserset();
    }
    // 2000 companies may be saved.
    dlg->companylist.DeleteItem(0);
    dlg->answer = 0;
    dlg->saveuserset();
    EXPECT_EQ(dlg->companylist.GetItemCount(), 0);  // reset after the dialog in every case
    dlg->makertree.SelectItem(maker("Agriculture"));
    ASSERT_EQ(dlg->showsetcos(nullptr), 0);
    dlg->answer = 1;
    dlg->choice = {"usersets/f1/new.psu", "My {best}\r\nset", 0, 0, "UserSetsCmd"};
    dlg->saveuserset();
    dlg->choice = {"usersets/f1/parts", "Split", 1, 3, "UserSetsCmd"};
    ASSERT_EQ(dlg->showsetcos(nullptr), 0);
    dlg->saveuserset();
    // A path that would end the option early is not sent.
    dlg->choice = {"usersets/f1/x}.psu", "", 0, 0, "UserSetsCmd"};
    ASSERT_EQ(dlg->showsetcos(nullptr), 0);
    dlg->saveuserset();
    EXPECT_EQ(queued(),
              (strings{"UserSetsCmd -op{saveuserset} -destpath{usersets/f1/new.psu} -codes{500010|500020} "
                       "-filedesc{My bestset}",
                       "SplitSet -noset{3} -destpath{usersets/f1} -basename{parts} -cocode{500010|500020} "
                       "-filedesc{Split}"}));
    EXPECT_FALSE(dlg->GetDlgItem(cssdialog::ksave)->IsWindowEnabled());
}

TEST_F(Sets, DeletingTwoUserSets) {
    open();
    dlg->usertree.expandtolevel(3);
    // Nothing checked: nothing asked, nothing sent.
    dlg->deleteusersets();
    clickicon(dlg->usertree, usernode("a.psu"));
    clickicon(dlg->usertree, usernode("top.psu"));
    // Not confirmed: nothing sent, the tree unchanged.
    {
        mxtest::responder r({{modal_kind::message_box, "", "Are you sure you want to delete 2 usersets?",
                              mxtest::answer(IDNO)}});
        dlg->deleteusersets();
    }
    EXPECT_NE(usernode("a.psu"), nullptr);
    const int listings = typed("usersets");
    {
        mxtest::responder r({{modal_kind::message_box, "", "Are you sure you want to delete 2 usersets?",
                              mxtest::answer(IDYES)}});
        dlg->deleteusersets();
    }
    EXPECT_EQ(mxtest::TempDir::read(tmp + "/cmddelnodefile"),
              "DATA0\nUserSetsCmd -op{deletefile} -destpath{usersets/f1/a.psu}\n"
              "UserSetsCmd -op{deletefile} -destpath{usersets/top.psu}\nDATA2\n");
    // Carried out on the server's store.
    EXPECT_FALSE(uitest::exists(run.file("userfiles/usersets/f1/a.psu")));
    EXPECT_TRUE(uitest::exists(run.file("userfiles/usersets/f1/b.psu")));
    // The local listing is the rewrite: the deleted sets hidden, without a
    // new download.
    EXPECT_EQ(mxtest::TempDir::read(tmp + "/usersets.lst"),
              "status= pending\nusersets~0~0\nusersets/f1~0~0\nusersets/f1/a.psu~0~3\nusersets/f1/b.psu~0~1\n"
              "usersets/top.psu~0~3\n");
    EXPECT_FALSE(uitest::exists(tmp + "/ustreenodes"));
    EXPECT_EQ(typed("usersets"), listings);
    EXPECT_EQ(usernode("a.psu"), nullptr);
    EXPECT_EQ(usernode("top.psu"), nullptr);
    EXPECT_NE(usernode("b.psu"), nullptr);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(readwin(dlg->delnodes), "usersets/f1/a.psu~0~3\nusersets/top.psu~0~3\n");
}

TEST_F(Sets, DeletingASetWhosePathHoldsABrace) {
    open();
    const std::string listing =
        work.write("tmp/usersets.lst", "usersets\nusersets/a}x.psu\nusersets/b.psu\n");
    ASSERT_EQ(dlg->loaduserlist(listing.c_str()), 0);
    dlg->usertree.setimage(usernode("a}x.psu"), 1);
    dlg->usertree.setimage(usernode("b.psu"), 1);
    {
        mxtest::responder r({{modal_kind::message_box, "", "Are you sure you want to delete 1 usersets?",
                              mxtest::answer(IDYES)}});
        dlg->deleteusersets();
    }
    EXPECT_EQ(mxtest::TempDir::read(tmp + "/cmddelnodefile"),
              "DATA0\nUserSetsCmd -op{deletefile} -destpath{usersets/b.psu}\nDATA2\n");
    EXPECT_NE(usernode("a}x.psu"), nullptr);  // kept, as on the server
}

TEST_F(Sets, AFailedDeleteKeepsTheListing) {
    open();
    dlg->usertree.expandtolevel(3);
    const std::string before = mxtest::TempDir::read(tmp + "/usersets.lst");
    clickicon(dlg->usertree, usernode("b.psu"));
    srv->add_rules_text("rule\nfield type query\ntype text/error\nbody DATA0\\nmessage=refused\\nDATA2\\n\n");
    {
        mxtest::responder r({{modal_kind::message_box, "", "Are you sure you want to delete 1 usersets?",
                              mxtest::answer(IDYES)}});
        dlg->deleteusersets();
    }
    EXPECT_EQ(mxtest::TempDir::read(tmp + "/usersets.lst"), before);
    EXPECT_NE(usernode("b.psu"), nullptr);
}

}  // namespace

namespace {

TEST_F(Sets, SetDescriptions) {
    open();
    struct {
        const char* text;
        const char* desc;
    } cases[] = {{";Farm companies\n500010\n", "Farm companies"},
                 {"500010;later part\n500020\n", "later part"},
                 {"500010\n;second line\n", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        const std::string path = work.write("zantsets/d.psc", c.text);
        char buf[100] = "unchanged";
        EXPECT_EQ(dlg->readsetdesc(buf, sizeof buf, path.c_str()), 0);
        EXPECT_STREQ(buf, c.desc) << c.text;
    }
    char buf[20] = "unchanged";
    EXPECT_EQ(dlg->readsetdesc(buf, sizeof buf, work.file("zantsets/none.psc").c_str()), 0);
    EXPECT_STREQ(buf, "unchanged");
    // A file with only its description: no companies, the header names
    // the set.
    work.write("zantsets/agri.psc", ";Farm companies\n");
    dlg->makertree.SelectItem(maker("Agriculture"));
    EXPECT_EQ(dlg->showsetcos(nullptr), 0);
    EXPECT_TRUE(companies().empty());
    char head[100] = "";
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = head;
    col.cchTextMax = sizeof head;
    dlg->companylist.GetColumn(0, &col);
    EXPECT_STREQ(head, "Companies in Agriculture:");
}

TEST_F(Sets, LocalSetNodes) {
    mxtest::EnvVar tz{"TZ", "UTC"};
    ::tzset();
    open();
    ASSERT_EQ(dlg->addsetnode("/base", "/base/usersets/f9", "x.psu", 86400 + 13 * 3600 + 5, "mine", 1), 0);
    const int row = dlg->userrowof(usernode("x.psu"));
    ASSERT_GE(row, 0);
    char text[100];
    const char* want[] = {"x.psu", "usersets/f9", "mine", "02/01/1970 01:00:05 PM"};
    for (int c = 0; c < 4; ++c) EXPECT_STREQ(dlg->userlist.getitemtext(text, row, c), want[c]) << c;
    int image = -1;
    dlg->usertree.getimage(&image, usernode("x.psu"));
    EXPECT_EQ(image, 0);
    // A file that cannot be examined is not added.
    EXPECT_EQ(dlg->addlocalset("/base", usersets.c_str(), "missing.psu", ""), -1);
    work.write("user/usersets/here.psu", "500010\n");
    EXPECT_EQ(dlg->addlocalset(user.c_str(), usersets.c_str(), "here.psu", "d"), 0);
    EXPECT_GE(dlg->userrowof(usernode("here.psu")), 0);
}

}  // namespace
