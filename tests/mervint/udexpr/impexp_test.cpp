// The import dialog with a fake page: the file choice (extension in any
// case, others refused and the open list kept), locked rows, marking by
// click and Select All, a maker name refused, a replacement confirmed and
// declined, moving, deleting, Done's file in tree order with its server
// commands, and a Done that cannot write leaving everything as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/svc/svcquery.h"
#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "udexpr/cimpexpdlg.h"
#include "query/cqmngr.h"
#include "udexpr/umafile.h"
#include "uitest.h"

namespace {

using mx::modal_kind;

// Stands in for the page that opens the dialog. It supplies the mask flag, the expression type and
// the maker's file, and it records each reload, so a test can tell whether Done reached the page.
struct page : cimpexpowner {
    int mask = 0;
    std::string makerfile;
    std::vector<std::string> reloads;
    int getmaskflag() override { return mask; }
    // Comes back as -type{fin} in each server command, whatever the user file is called.
    const char* getexprtype() override { return "fin"; }
    const char* getmakerfile() override { return makerfile.c_str(); }
    // The fake has no tree of its own: tree and root are null and removequietly does nothing. The
    // tests look at the dialog's own tree instead.
    ctreectrl* getexprtree() override { return nullptr; }
    HTREEITEM getuserroot() override { return nullptr; }
    void removequietly(HTREEITEM) override {}
    void reloaduserfile(const char* path) override { reloads.emplace_back(path); }
};

// The commands handed to the query queue.
struct queue : svcquery {
    std::vector<std::string> cmds;
    // Returning 0 reports the command as accepted. It is only kept, in the order it came, and
    // nothing is sent.
    int queueput(const char* cmd) override {
        cmds.emplace_back(cmd);
        return 0;
    }
    int queuesend() override { return 0; }
};

// Writes through umafile, the class readuma reads with. The path is handed back so that a file can
// be made and named in one expression.
std::string writeuma(const std::string& path, const std::string& text) {
    umafile f;
    EXPECT_EQ(f.open(path.c_str(), "wb"), 0);
    EXPECT_EQ(f.write(text.c_str()), 0);
    return path;
}
// A file that cannot be opened gives (missing) and an empty one gives an empty string. The tests
// rely on the difference: Done removes the working copy but leaves an emptied user file in place.
std::string readuma(const std::string& path) {
    umafile f;
    std::string all;
    if (f.open(path.c_str(), "rb") != 0) return "(missing)";
    char line[kumaline + 1];
    while (f.readline(line, sizeof line) == 0) all += std::string(line) + "\n";
    return all;
}

// A file dialog closed with OK and one chosen path. The dialog under test then judges the
// extension itself.
mx::modal_reply pick(const std::string& path) {
    mx::modal_reply r = mxtest::answer(IDOK);
    r.paths = {path};
    return r;
}

// Walks the root's direct children from first to last, the same order in which Done writes the
// file. An item whose text cannot be read shows up as a question mark and so fails the comparison.
std::vector<std::string> labels(cimpexpdlg& dlg) {
    std::vector<std::string> out;
    char text[2000];
    for (HTREEITEM i = dlg.tree.GetChildItem(dlg.getroot()); i; i = dlg.tree.GetNextSiblingItem(i))
        out.emplace_back(dlg.tree.getitemtext(text, i) == 0 ? text : "?");
    return out;
}

// Gives null when no item has the label. Tests look an item up just before using it, since
// importing and deleting change the tree.
HTREEITEM labelled(cimpexpdlg& dlg, const char* label) {
    char text[2000];
    for (HTREEITEM i = dlg.tree.GetChildItem(dlg.getroot()); i; i = dlg.tree.GetNextSiblingItem(i))
        if (dlg.tree.getitemtext(text, i) == 0 && streq(text, label)) return i;
    return nullptr;
}

// The second record has no description, so its label falls back to Userexpression[user_b9].
const char kuser[] =
    "-Desc{Alpha} -Name{user_a} -Value{x+1} -Unit{Rs}\n"
    "-Desc{} -Name{user_b9} -Value{y} -Unit{%}\n";
// One record for each case: user_b9 is already in the user file and must be confirmed, User_C has
// capitals, braces in its text and its fields in another order, user_m is also in the maker's
// file, and other lacks the user_ prefix, which locks its row.
const char kimport[] =
    "-Desc{New b} -Name{user_b9} -Value{Z*2} -Unit{u}\n"
    "-maskcheck{BSE~NSE} -Unit{k} -Value{c} -Name{User_C} -Desc{C {x}}\n"
    "-Desc{m} -Name{user_m} -Value{q} -Unit{}\n"
    "-Desc{o} -Name{other} -Value{o} -Unit{}\n";

// Replaces two shared things for each test, the user folder and the query service, so that files
// stay in a temporary folder and commands end up in q.
class ImportDialog : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::TempDir dir;
    page owner;
    queue q;
    svcquery* realqueue = nullptr;
    char userdir[cglob::kfolder] = {};
    std::string userfile, importfile;

    void SetUp() override {
        strncpyz(userdir, glob.userdir);
        strncpyz(glob.userdir, dir.path().c_str());
        // The service in place is remembered before q is installed. TearDown installs it again
        // while q still exists, so no pointer to the dead fake is left behind.
        realqueue = &svc::query();
        svc::install(&q);
        userfile = writeuma(dir.file("finu.uma"), kuser);
        importfile = writeuma(dir.file("imp.UMA"), kimport);
        owner.makerfile = writeuma(dir.file("fin.uma"), "-Desc{maker} -Name{user_m} -Value{1} -Unit{}\n");
    }
    void TearDown() override {
        svc::install(realqueue);
        strncpyz(glob.userdir, userdir);
    }
    // The dialog with its user file and the import file chosen.
    void choose(cimpexpdlg& dlg) {
        dlg.setumafile(userfile.c_str());
        mxtest::responder r(
            {{modal_kind::file_dialog, "", "", pick(dir.write("notes.txt", "x"))},
             {modal_kind::message_box, "File Open error", "Unknown file format!", mxtest::answer(IDOK)},
             {modal_kind::file_dialog, "", "", pick(importfile)}});
        EXPECT_EQ(dlg.browse(), -1);
        EXPECT_EQ(dlg.browse(), 0);
        EXPECT_EQ(std::string(dlg.getimportfile()), importfile);
    }
    // The picture of each row is its state: 0 is unmarked, 1 marked and 2 locked.
    std::vector<int> images(cimpexpdlg& dlg) {
        std::vector<int> out;
        for (int i = 0; i < dlg.list.GetItemCount(); ++i) out.push_back(dlg.list.getimage(i));
        return out;
    }
};

TEST_F(ImportDialog, MarkImportReplaceMoveAndDone) {
    owner.mask = 1;
    cimpexpdlg dlg(&owner);
    choose(dlg);
    std::vector<int> loaded, clicked, all;
    std::vector<std::string> states, afterimport, aftermove;
    mxtest::responder r(
        {{modal_kind::dialog, "Import User-Defined Expressions", "", mxtest::run([&](HWND w) {
              // The tree is already filled when the dialog opens. The import list is read after
              // the timer has been fired by hand in the next step.
              EXPECT_EQ(labels(dlg), (std::vector<std::string>{"Alpha[user_a]", "Userexpression[user_b9]"}));
              mxtest::fire_timer(w, cimpexpdlg::ktimer);
              loaded = images(dlg);
              char s[8];
              for (int i = 0; i < dlg.list.GetItemCount(); ++i)
                  states.emplace_back(dlg.list.getitemtext(s, i, 3));
              CRect icon;
              dlg.list.GetItemRect(0, &icon, LVIR_ICON);
              // The click lands on the row's icon, which is what toggles the mark. The same click
              // on row 3 further down must change nothing, as that row is locked.
              mxtest::click_at(dlg.list.m_hWnd, icon.CenterPoint().x, icon.CenterPoint().y);
              dlg.list.GetItemRect(3, &icon, LVIR_ICON);
              mxtest::click_at(dlg.list.m_hWnd, icon.CenterPoint().x, icon.CenterPoint().y);
              clicked = images(dlg);
              // Marks the three rows that can be imported, among them the one just marked by hand,
              // and passes over the locked one.
              dlg.SendMessage(WM_COMMAND, cimpexpdlg::kselectall, 0);
              all = images(dlg);
              // Another extension while open: the list and the file stay.
              mxtest::click(w, cimpexpdlg::kbrowse);
              EXPECT_EQ(dlg.list.GetItemCount(), 4);
              EXPECT_EQ(std::string(dlg.getimportfile()), importfile);
              // Raises two requests, answered by the last two script entries: the message that
              // names user_m, then the question about replacing user_b9, answered with OK.
              mxtest::click(w, cimpexpdlg::kimport);
              afterimport = labels(dlg);
              // Alpha starts first of three. The first move puts it behind New b, the second
              // behind C x, and the third finds it at the end.
              dlg.tree.SelectItem(labelled(dlg, "Alpha[user_a]"));
              mxtest::click(w, cimpexpdlg::kdown);
              mxtest::click(w, cimpexpdlg::kdown);
              mxtest::click(w, cimpexpdlg::kdown);  // already last: nothing
              aftermove = labels(dlg);
              mxtest::click(w, IDOK);
          }),
          cimpexpdlg::IDD},
         {modal_kind::file_dialog, "", "", pick(dir.write("other.csv", "x"))},
         {modal_kind::message_box, "File Open error", "Unknown file format!", mxtest::answer(IDOK)},
         {modal_kind::message_box, "", "cannot be imported as it exists as ZANT Expression:\nuser_m,\n",
          mxtest::answer(IDOK)},
         {modal_kind::dialog, "Import User-Defined Expressions", "", mxtest::answer(IDOK), 30046}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(loaded, (std::vector<int>{0, 0, 0, 2}));
    // The fourth column tells the maker's names apart: user_m has 2 while its picture is still 0.
    // It can therefore be marked and is refused only on import.
    EXPECT_EQ(states, (std::vector<std::string>{"0", "0", "2", "0"}));
    EXPECT_EQ(clicked, (std::vector<int>{1, 0, 0, 2}));
    EXPECT_EQ(all, (std::vector<int>{1, 1, 1, 2}));
    // user_b9 replaced (removed, then imported last); user_c's braces gone.
    EXPECT_EQ(afterimport, (std::vector<std::string>{"Alpha[user_a]", "New b[user_b9]", "C x[user_c]"}));
    EXPECT_EQ(aftermove, (std::vector<std::string>{"New b[user_b9]", "C x[user_c]", "Alpha[user_a]"}));
    // The file follows the tree after the moves. Names and values are in lower case now, so Z*2 is
    // z*2, while descriptions and units keep their capitals. With the mask flag at 1 each record
    // ends in the maskcheck, even those that were read without one.
    EXPECT_EQ(readuma(userfile),
              "-Desc{New b} -Name{user_b9} -Value{z*2} -Unit{u} -maskcheck{BSE~NSE}\n"
              "-Desc{C x} -Name{user_c} -Value{c} -Unit{k} -maskcheck{BSE~NSE}\n"
              "-Desc{Alpha} -Name{user_a} -Value{x+1} -Unit{Rs} -maskcheck{BSE~NSE}\n");
    // The server's set is cleared first and then rebuilt, one add for each record in file order.
    // Put the other way round, the clear would wipe out what was just added.
    EXPECT_EQ(q.cmds, (std::vector<std::string>{
                          "UserExprCmd -op{clearall} -type{fin}",
                          "UserExprCmd -op{add} -macname{user_b9} -macdesc{New b} -macvalue{z*2} -macunit{u} "
                          "-maskcheck{BSE~NSE} -type{fin}",
                          "UserExprCmd -op{add} -macname{user_c} -macdesc{C x} -macvalue{c} -macunit{k} "
                          "-maskcheck{BSE~NSE} -type{fin}",
                          "UserExprCmd -op{add} -macname{user_a} -macdesc{Alpha} -macvalue{x+1} -macunit{Rs} "
                          "-maskcheck{BSE~NSE} -type{fin}",
                      }));
    EXPECT_EQ(owner.reloads, (std::vector<std::string>{userfile}));
    // A completed Done leaves no working copy behind.
    EXPECT_EQ(readuma(dlg.getworkfile()), "(missing)");
}

// Declining is all or nothing: user_c clashes with no name, yet it stays out together with
// user_b9. Leaving by Escape then drops the session with no change to the file, the server or the
// page.
TEST_F(ImportDialog, DeclinedReplacementImportsNothingAndEscapeStoresNothing) {
    cimpexpdlg dlg(&owner);
    choose(dlg);
    std::vector<std::string> after;
    std::string work;
    mxtest::responder r({{modal_kind::dialog, "Import User-Defined Expressions", "", mxtest::run([&](HWND w) {
                              mxtest::fire_timer(w, cimpexpdlg::ktimer);
                              // The marks are set directly on two rows. Row 2, the maker's name,
                              // stays unmarked, so the script expects no message about it, only
                              // the question about the replacement.
                              dlg.list.setimage(0, cimpexpdlg::kmarked);  // user_b9, held by the tree
                              dlg.list.setimage(1, cimpexpdlg::kmarked);
                              mxtest::click(w, cimpexpdlg::kimport);
                              after = labels(dlg);
                              work = readuma(dlg.getworkfile());
                              mxtest::press_key(w, VK_ESCAPE);
                          }),
                          cimpexpdlg::IDD},
                         {modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), 30046}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(after, (std::vector<std::string>{"Alpha[user_a]", "Userexpression[user_b9]"}));
    // The working copy, read while the dialog was still open, is the user file unchanged: a
    // declined import writes nothing to it either.
    EXPECT_EQ(work, kuser);
    EXPECT_EQ(readuma(userfile), kuser);
    EXPECT_TRUE(q.cmds.empty());
    EXPECT_TRUE(owner.reloads.empty());
}

TEST_F(ImportDialog, DeletingEverythingLeavesAnEmptyFileAndClearsTheServersSet) {
    cimpexpdlg dlg(&owner);
    choose(dlg);
    std::string work;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              dlg.tree.SetFocus();
                              // Each label is looked up again in its own round, after the previous
                              // deletion has changed the tree. No confirmation is in the script,
                              // so Delete must act at once.
                              for (const char* l : {"Alpha[user_a]", "Userexpression[user_b9]"}) {
                                  dlg.tree.SelectItem(labelled(dlg, l));
                                  mxtest::press_key(dlg.tree.m_hWnd, VK_DELETE);
                              }
                              // Read before Done is clicked: each deletion reaches the working
                              // copy straight away, while the user file still has both records.
                              work = readuma(dlg.getworkfile());
                              mxtest::click(w, IDOK);
                          }),
                          cimpexpdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(work, "");
    EXPECT_EQ(readuma(userfile), "");
    // With no record left there is nothing to add, but the clear must still go out, or the server
    // would keep the deleted expressions.
    EXPECT_EQ(q.cmds, (std::vector<std::string>{"UserExprCmd -op{clearall} -type{fin}"}));
    EXPECT_EQ(owner.reloads.size(), 1u);
}

// The value alone has 7000 characters. The second record proves that reading goes on at the next
// line and not somewhere inside the long one, which would give extra or broken rows.
TEST_F(ImportDialog, ALongRecordIsOneRow) {
    // Replaces the fixture's file before choose is called, because choose picks whatever
    // importfile names at that moment.
    importfile =
        writeuma(dir.file("long.uma"), "-Desc{d} -Name{user_long} -Value{" + std::string(7000, 'v') +
                                           "} -Unit{u}\n-Desc{e} -Name{user_next} -Value{n} -Unit{}\n");
    cimpexpdlg dlg(&owner);
    choose(dlg);
    std::vector<std::string> names;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              mxtest::fire_timer(w, cimpexpdlg::ktimer);
                              char t[200];
                              for (int i = 0; i < dlg.list.GetItemCount(); ++i)
                                  names.emplace_back(dlg.list.getitemtext(t, i, 0));
                              mxtest::press_key(w, VK_ESCAPE);
                          }),
                          cimpexpdlg::IDD}});
    dlg.DoModal();
    EXPECT_EQ(names, (std::vector<std::string>{"user_long", "user_next"}));
}

// Done tells the server and the page only after the user file is stored. When that fails, no
// command and no reload may follow, and the working copy stays so that the edits are not lost.
TEST_F(ImportDialog, DoneThatCannotWriteKeepsTheFileThePageAndTheWorkingCopy) {
    ::mkdir((userfile + ".new").c_str(), 0700);  // the new file cannot be created
    cimpexpdlg dlg(&owner);
    choose(dlg);
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) { mxtest::click(w, IDOK); }),
                          cimpexpdlg::IDD}});
    dlg.DoModal();
    EXPECT_EQ(readuma(userfile), kuser);
    EXPECT_EQ(readuma(dlg.getworkfile()), kuser);
    EXPECT_TRUE(q.cmds.empty());
    EXPECT_TRUE(owner.reloads.empty());
}

}  // namespace

namespace {

// Done's commands through the real query queue to the stand-in.
class ImportDone : public uitest::LinkUi {
protected:
    // Uses the folder that the base class owns, which is possible here because base members are
    // constructed before those of the derived class.
    std::string user = work.file("user");
    char saveduser[cglob::kfolder] = {};
    page owner;

    // The account file is written before the server starts, and the query manager is initialised
    // last, once the login has been made.
    void SetUp() override {
        LinkUi::SetUp();
        strncpyz(saveduser, glob.userdir);
        ::mkdir(user.c_str(), 0700);
        strncpyz(glob.userdir, user.c_str());
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        startserver();
        login();
        ASSERT_EQ(getqmngr().init(), 0);
    }
    // Undoes SetUp backwards: the queue is reset before the logout, and the base class comes last.
    void TearDown() override {
        getqmngr().reset();
        strncpyz(glob.userdir, saveduser);
        logout();
        LinkUi::TearDown();
    }
};

TEST_F(ImportDone, CommandsReachTheServerThroughTheQueue) {
    const std::string userfile =
        writeuma(user + "/itmu.uma", "-Desc{Alpha} -Name{user_a} -Value{x+1} -Unit{Rs}\n");
    cimpexpdlg dlg(&owner);
    // No import file is chosen in this test, so Done has to work with the user file alone.
    dlg.setumafile(userfile.c_str());
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) { mxtest::click(w, IDOK); }),
                          cimpexpdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    std::vector<std::string> queued;
    for (const auto& rec : srv->brain().queue()) queued.push_back(rec.command);
    // The type is fin although the file is itmu.uma, since it comes from the page. The page's mask
    // flag is 0 here, so the maskcheck is empty and two spaces stand before -type.
    EXPECT_EQ(
        queued,
        (std::vector<std::string>{
            "UserExprCmd -op{clearall} -type{fin}",
            "UserExprCmd -op{add} -macname{user_a} -macdesc{Alpha} -macvalue{x+1} -macunit{Rs}  -type{fin}",
        }));
}

// Every expression deleted: the empty file is stored and the server is
// told to clear its set, so the deleted ones do not come back.
TEST_F(ImportDone, DeletingEveryExpressionClearsTheServersSet) {
    const std::string userfile =
        writeuma(user + "/finu.uma", "-Desc{Alpha} -Name{user_a} -Value{x+1} -Unit{Rs}\n");
    cimpexpdlg dlg(&owner);
    dlg.setumafile(userfile.c_str());
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              dlg.tree.SetFocus();
                              HTREEITEM item = labelled(dlg, "Alpha[user_a]");
                              // Ends the callback if the record never reached the tree, before a
                              // null item could be selected.
                              ASSERT_NE(item, nullptr);
                              dlg.tree.SelectItem(item);
                              mxtest::press_key(dlg.tree.m_hWnd, VK_DELETE);
                              mxtest::click(w, IDOK);
                          }),
                          cimpexpdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(readuma(userfile), "");
    std::vector<std::string> queued;
    for (const auto& rec : srv->brain().queue()) queued.push_back(rec.command);
    EXPECT_EQ(queued, (std::vector<std::string>{"UserExprCmd -op{clearall} -type{fin}"}));
}

}  // namespace
