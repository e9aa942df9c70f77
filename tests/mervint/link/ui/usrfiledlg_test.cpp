// The user files dialog against the stand-in's user-file store: set-up
// (pending status, a failed listing), each operation end to end, the edits
// and the commands the stand-in records, the menus, and the mends (a local
// path with capitals, an unknown kind, a listing entry that is no plain
// name).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/svc/svcquery.h"
#include "core/svc/svcserver.h"
#include "mfc/wnd/menu.h"
#include "streams/ckdf.h"
#include "support/testkit.h"
#include "link/ui/cusrfiledlg.h"
#include "uitest.h"
#include "win32/files.h"

namespace {

using mx::modal_kind;
using mxtest::answer;

// Runs the modal user files dialog from scripts. A responder lists the modal windows in the order
// they open, and the code for the dialog's entry selects rows, clicks and sends commands while
// DoModal waits. Results are then checked in several places: the returned path, the local listing
// file, the requests and commands the server recorded, and the files in its run folder. The cut
// buffer is static and outlives a dialog, so the fixture clears it before and after a test.
// Fixture files come first, then the server, the login and the dialog.
void setitem(HWND w, int id, const char* text) { ::SetWindowTextA(::GetDlgItem(w, id), text); }
// Returns at most 1999 characters, as the buffer also holds the closing zero.
std::string getitem(HWND w, int id) {
    char buf[2000] = "";
    ::GetWindowTextA(::GetDlgItem(w, id), buf, static_cast<int>(sizeof buf));
    return buf;
}

// Compared with the text of the box, so line breaks and wording must match the dialog's. Folder
// names edited in the list and in the tree are refused with this same text.
constexpr const char* kfoldermsg =
    "Naming a folder should only begin with a letter.\nUsage of special characters is not allowed.\nA folder "
    "can "
    "only be named using letters / numbers.";
// The refusal for a local file to upload whose name does not begin with a letter, such as
// "1q.psu".
constexpr const char* kuploadmsg =
    "A filename should only begin with a letter.\nA filename can only contain letters / numbers.";

// Enter focuses the tree and leaves the dialog open.
void press_enter_keeps(HWND w) {
    // In an ordinary dialog Enter acts as the default button and could end it, so the check is
    // that the window still exists afterwards.
    mxtest::press_key(w, VK_RETURN);
    EXPECT_TRUE(::IsWindow(w));
}

// The answer to a file dialog: OK with this one path as the choice.
mx::modal_reply file(const std::string& path) {
    mx::modal_reply r = answer(IDOK);
    r.paths = {path};
    return r;
}

// The query queue as the query framework keeps it: each command is put into
// a send file and posted at once.
class queuesvc : public svcquery {
public:
    // Only collects the command; nothing reaches the server until queuesend().
    int queueput(const char* cmd) override {
        cmds.push_back(cmd);
        return 0;
    }
    // Wraps the collected commands between a DATA0 and a DATA2 line, writes them to qqueue.que in
    // the temporary folder and has the server link post that file. One command "X" gives
    // "DATA0\nX\nDATA2\n", the form the tests compare with.
    int queuesend() override {
        std::string text = "DATA0\n";
        for (const std::string& c : cmds) text += c + "\n";
        text += "DATA2\n";
        // Emptied as soon as the text is built, so the next send file holds only commands put
        // after this point.
        cmds.clear();
        std::FILE* f = win32::fopen((std::string(glob.tmpdir) + "/qqueue.que").c_str(), "wb");
        if (!f) return -1;
        std::fputs(text.c_str(), f);
        std::fclose(f);
        char reply[200];
        return svc::server().sendquery(glob.tmpdir, "qqueue.que", reply, static_cast<int>(sizeof reply));
    }
    std::vector<std::string> cmds;
};

// Gives each test a logged-in session, a small tree of user files on the server and a query queue
// that posts at once. The helpers either drive an open dialog or count what the server has
// recorded.
class UserFiles : public uitest::LinkUi {
protected:
    std::string listing;
    queuesvc queue;
    void SetUp() override {
        LinkUi::SetUp();
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        // f1 holds the file a.psu and the folder g with two files, so that renaming g concerns
        // three entries. f2 holds newfolder_3, from which the next default folder name,
        // newfolder_4, follows. These names are repeated in the expected commands.
        uitest::put(fix, "userfiles/usersets/f1/a.psu", "set a");
        uitest::put(fix, "userfiles/usersets/f1/g/b.psu", "set b");
        uitest::put(fix, "userfiles/usersets/f1/g/c.psu", "set c");
        uitest::put(fix, "userfiles/usersets/f2/newfolder_3/d.psu", "set d");
        uitest::put(fix, "userfiles/ubatch/b1.bt", "batch one");
        startserver();
        login();
        listing = tmp + "/usersets.lst";
        cusrfiledlg::cutbuffer().clear();
        svc::install(&queue);
    }
    void TearDown() override {
        // The queue is a member of the fixture and is about to be destroyed, so the service must
        // stop pointing to it first.
        svc::install(static_cast<svcquery*>(nullptr));
        cusrfiledlg::cutbuffer().clear();
        logout();
        LinkUi::TearDown();
    }
    // The worker posts with a field of that value.
    int posts(const std::string& field, const std::string& value) const {
        // Counts all requests on record, so a value of 0 shows that such a request was not sent
        // since the server was started. For example, posts("work", "up") counts the uploads, query
        // send files included.
        int n = 0;
        for (const auto& r : srv->requests()) n += r.field(field) == value ? 1 : 0;
        return n;
    }
    // Commands queued inside query send files.
    std::vector<std::string> queued() const {
        // One element for each posted send file, with its whole text, so two commands sent
        // separately appear as two elements and not as two lines of one.
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
    // Selecting the tree item makes its folder the current one, so the list rows used next are
    // those of that folder. A path not in the tree ends this helper only, not the calling test.
    static void select(cusrfiledlg& d, const char* path) {
        HTREEITEM item = d.tree().finditem(path, 1);
        ASSERT_NE(item, nullptr) << path;
        d.tree().SelectItem(item);
    }
    // Selects and focuses the row, as a user's click would, and returns its index. A text not
    // found is reported and returned as a negative index, with nothing selected.
    static int row(cusrfiledlg& d, const char* text) {
        const int r = d.list().findbytext(text);
        EXPECT_GE(r, 0) << text;
        if (r >= 0) d.list().SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return r;
    }
    // Sends what a menu pick sends. SendMessage returns after the dialog has handled the command,
    // so its effects can be checked on the next line.
    static void command(HWND w, UINT id) { ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    // Each entry as its path, "~" and its folder and list marks written together: a path with
    // marks 0 and 1 gives "usersets/f1/q/q001.psu~01;".
    static std::string paths(const cusrfiledlg& d) {
        std::string out;
        for (const auto& e : d.entries())
            out += e.path() + "~" + std::to_string(e.fmark) + std::to_string(e.lmark) + ";";
        return out;
    }
    // Runs a dialog: the listing loaded at once, then drive.
    mxtest::expect opened(cusrfiledlg& d, std::function<void(HWND)> drive) {
        // The load timer is fired by hand so that the tree is full before drive starts. The dialog
        // object is held by reference and must outlive the responder's run; drive is copied.
        // Without a root item the script stops before drive.
        return {modal_kind::dialog, "", "", mxtest::run([&d, drive](HWND w) {
                    mxtest::fire_timer(w, cusrfiledlg::kloadtimer);
                    ASSERT_NE(d.tree().GetRootItem(), nullptr);
                    drive(w);
                }),
                cusrfiledlg::IDD};
    }
    // Opens the container and returns the member stored under key, with the result of the checksum
    // test in *md5. If the container cannot be opened, *md5 is left as it was, which is why
    // callers start it at -1 and expect 0.
    static std::string kdfmember(const std::string& path, const char* key, int* md5) {
        tkdf<100> k;
        char buf[200] = "";
        if (k.setpath(path.c_str()) != 0) return "<none>";
        *md5 = k.vmd5();
        k.extv(buf, static_cast<int>(sizeof buf), key, "<none>");
        return buf;
    }
};

TEST_F(UserFiles, SaveFileReturnsTheServerPath) {
    // The kind and the title are given in unusual case on purpose; together with the typed "Q"
    // they show that the returned path is in small letters with the kind's extension added:
    // usersets/f1/q.psu.
    cusrfiledlg dlg("save file", listing.c_str(), "UserSets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r({opened(dlg, [&](HWND w) {
        select(dlg, "usersets/f1");
        setitem(w, cusrfiledlg::kname, "Q");
        mxtest::click(w, cusrfiledlg::ksave);
    })});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.getpath(), "usersets/f1/q.psu");
    const std::string text = mxtest::TempDir::read(listing);
    // Saving writes the listing back with a pending line on top and the new file entered with
    // marks 0 and 1. No upload follows, since this dialog only hands the chosen server path to its
    // caller.
    EXPECT_EQ(text.rfind("status= pending\nusersets~0~0\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nusersets/f1/q.psu~0~1"), std::string::npos) << text;
    EXPECT_EQ(posts("work", "up"), 0);
}

// A name saved before the listing has filled the tree goes into the
// kind's own folder, not to "/q.psu".
TEST_F(UserFiles, SaveBeforeTheListingLoadsGoesIntoTheKindsFolder) {
    cusrfiledlg dlg("Save File", listing.c_str(), "UserSets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&dlg](HWND w) {
                              // The opened() helper is not used here because it would fire the
                              // load timer; the empty tree is the very state this test needs.
                              ASSERT_EQ(dlg.tree().GetRootItem(), nullptr);
                              setitem(w, cusrfiledlg::kname, "Q");
                              mxtest::click(w, cusrfiledlg::ksave);
                          }),
                          cusrfiledlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.getpath(), "usersets/q.psu");
    EXPECT_NE(mxtest::TempDir::read(listing).find("usersets/q.psu~0~1"), std::string::npos);
}

TEST_F(UserFiles, SaveRefusals) {
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r(
        {opened(dlg,
                [&](HWND w) {
                    select(dlg, "usersets/f1");
                    // Three refusals in the order of the boxes below: a foreign extension, no name
                    // at all, and "a", which becomes the existing a.psu. Answering No to the last
                    // keeps the dialog open, so it has to be closed by hand and ends with Cancel.
                    setitem(w, cusrfiledlg::kname, "q.txt");
                    mxtest::click(w, cusrfiledlg::ksave);
                    setitem(w, cusrfiledlg::kname, "");
                    mxtest::click(w, cusrfiledlg::ksave);
                    setitem(w, cusrfiledlg::kname, "a");
                    mxtest::click(w, cusrfiledlg::ksave);
                    mxtest::close_box(w);
                }),
         {modal_kind::message_box, "",
          "'.txt' extension is not allowed. To save this file, please specify extension as '.psu'.",
          answer(IDOK)},
         {modal_kind::message_box, "", "Please specify filename to save.", answer(IDOK)},
         {modal_kind::message_box, "", "This a.psu file already exist.\nDo you want to replace it?",
          answer(IDNO)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(UserFiles, SplitSaveMakesTheFolderAndParts) {
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r({opened(dlg, [&](HWND w) {
        select(dlg, "usersets/f1");
        // Turning the split on brings up the count box, and its second entry stands for three
        // parts.
        mxtest::click(w, cusrfiledlg::ksplit);
        EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(w, cusrfiledlg::ksplitcount)));
        ::SendMessageA(::GetDlgItem(w, cusrfiledlg::ksplitcount), CB_SETCURSEL, 1, 0);
        setitem(w, cusrfiledlg::kname, "q");
        mxtest::click(w, cusrfiledlg::ksave);
    })});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // For a split save the path is that of a folder, so it carries no extension. The folder's
    // entry comes first, followed by q001.psu to q003.psu, which are marked as new files while the
    // folder's marks stay 0.
    EXPECT_STREQ(dlg.getpath(), "usersets/f1/q");
    const std::string all = paths(dlg);
    EXPECT_NE(all.find("usersets/f1/q~00;usersets/f1/q/q001.psu~01;usersets/f1/q/q002.psu~01;usersets/f1/q/"
                       "q003.psu~01;"),
              std::string::npos)
        << all;
}

TEST_F(UserFiles, LoadMakesAKeyedContainer) {
    cusrfiledlg dlg("Load File", (tmp + "/ubatch.lst").c_str(), "ubatch", "|UserBatch Files (*.bt)", "batch",
                    1, 0);
    mxtest::responder r({opened(dlg, [&](HWND w) {
        // Selecting the row is enough to fill the path field, from which the load then takes its
        // file.
        const int at = row(dlg, "b1.bt");
        EXPECT_EQ(getitem(w, cusrfiledlg::kpath), "ubatch/b1.bt");
        EXPECT_GE(at, 0);
        mxtest::click(w, cusrfiledlg::kload);
    })});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The local name is built with a backslash and a fixed file name, tmp.bt, not the name on the
    // server. The container is opened below under this same path.
    EXPECT_EQ(std::string(dlg.getpath()), tmp + "\\tmp.bt");
    int md5 = -1;
    // The server keeps the bare bytes; the local file is a container that holds them under the
    // name of the kind, with a valid checksum.
    EXPECT_EQ(kdfmember(dlg.getpath(), "ubatch", &md5), "batch one");
    EXPECT_EQ(md5, 0);
}

// The seventh constructor argument is 1 here. The dialog then returns the server path as typed and
// leaves the file on the server, which the count of 0 requests for it confirms. The last argument
// replaces the window caption.
TEST_F(UserFiles, ExecuteWithPathOnlyDownloadsNothing) {
    cusrfiledlg dlg("Execute", (tmp + "/ubatch.lst").c_str(), "ubatch", "|UserBatch Files (*.bt)", "batch", 1,
                    1, nullptr, "Select file for batch execution");
    mxtest::responder r({opened(dlg, [&](HWND w) {
        char caption[100] = "";
        ::GetWindowTextA(w, caption, 100);
        EXPECT_STREQ(caption, "Select file for batch execution");
        setitem(w, cusrfiledlg::kpath, "ubatch/b1.bt");
        mxtest::click(w, cusrfiledlg::kload);
    })});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(dlg.getpath(), "ubatch/b1.bt");
    EXPECT_EQ(posts("filename", "ubatch/b1.bt"), 0);
}

TEST_F(UserFiles, DownloadButtonSavesWhereAnswered) {
    const std::string target = work.file("mine.bt");
    cusrfiledlg dlg("Download", (tmp + "/ubatch.lst").c_str(), "ubatch", "|UserBatch Files (*.bt)", "batch",
                    1, 0);
    mxtest::responder r({opened(dlg,
                                [&](HWND w) {
                                    // A path typed by hand does as well as a selected row. This
                                    // time the user's answer decides where the container goes, and
                                    // getpath() returns that local path instead of the server's.
                                    setitem(w, cusrfiledlg::kpath, "ubatch/b1.bt");
                                    mxtest::click(w, cusrfiledlg::kdownload);
                                }),
                         {modal_kind::file_dialog, "", "", file(target)}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(std::string(dlg.getpath()), target);
    int md5 = -1;
    EXPECT_EQ(kdfmember(target, "ubatch", &md5), "batch one");
    EXPECT_EQ(md5, 0);
}

// The upload keeps the chosen local path (capitals and all) and sends the
// member's bare bytes; the refresh then shows the file.
TEST_F(UserFiles, UploadFromAFolderWithCapitals) {
    ::mkdir(work.file("Ann").c_str(), 0700);
    ::mkdir(work.file("Ann/Sets").c_str(), 0700);
    const std::string raw = work.write("raw", "set q1 bytes");
    const std::string local = work.file("Ann/Sets/Q1.psu");
    {
        // Builds the container in order: create the file, add the member under the name of the
        // kind, then write the checksum over the finished content. The block ends the container
        // object before the dialog reads the file.
        tkdf<100> k;
        ASSERT_EQ(k.setpath(local.c_str()), 0);
        ASSERT_EQ(k.create(), 0);
        ASSERT_EQ(k.addf("usersets", raw.c_str()), 0);
        ASSERT_EQ(k.umd5(), 0);
    }
    cusrfiledlg dlg("Upload", listing.c_str(), "usersets", "|User Set Files (*.psu)", "", 1, 0);
    // The options name menu commands to leave out, here the upload in the tree menu and the
    // download in the list menu. The upload button is not affected.
    dlg.setoptions("T_USRVER|L_DNSRVER");
    // The file dialog stands first because pickupload() asks for the local file before it opens
    // the explorer.
    mxtest::responder r({{modal_kind::file_dialog, "Select File to Upload", "", file(local)},
                         opened(dlg,
                                [&](HWND w) {
                                    // The local path must keep its capitals, or the file would not
                                    // be found on a file system that tells case apart. Only the
                                    // name on the server is put into small letters, so Q1.psu
                                    // arrives as q1.psu.
                                    EXPECT_EQ(getitem(w, cusrfiledlg::kupfile), local);
                                    select(dlg, "usersets/f2");
                                    mxtest::click(w, cusrfiledlg::kupload);
                                }),
                         {modal_kind::message_box, "",
                          "File 'q1.psu' successfully uploaded to 'usersets/f2'.", answer(IDOK)}});
    EXPECT_EQ(dlg.pickupload(), 0);
    // The server received the member's content and not the container around it.
    EXPECT_EQ(mxtest::TempDir::read(run.file("userfiles/usersets/f2/q1.psu")), "set q1 bytes");
    // The target path was named in exactly one request, so the file was not sent twice.
    EXPECT_EQ(posts("guide", "usersets/f2/q1.psu"), 1);
    EXPECT_NE(mxtest::TempDir::read(listing).find("usersets/f2/q1.psu"), std::string::npos);
    // A new opening lists it.
    cusrfiledlg again("Upload", listing.c_str(), "usersets", "|User Set Files (*.psu)", "", 1, 0);
    mxtest::responder r2({opened(again, [&](HWND w) {
        select(again, "usersets/f2");
        EXPECT_GE(again.list().findbytext("q1.psu"), 0);
        mxtest::close_box(w);
    })});
    EXPECT_EQ(again.DoModal(), IDCANCEL);
}

// A kind outside the six sends nothing (no stale temporary file goes up).
TEST_F(UserFiles, UploadOfAnUnknownKindSendsNothing) {
    // With commands pending, the dialog reads the local listing instead of asking the server for
    // one, which lets this test supply a tree for a kind the server does not have.
    srv->brain().set_pending("UserSetsCmd", true);
    work.write("tmp/other.lst", "other\nother/f");
    const std::string local = work.write("q1.psu", "x");
    // Has the name that the bytes taken from the container would get in the temporary folder. If a
    // failed extraction were overlooked, this old content would be uploaded.
    work.write("tmp/q1.psu", "stale bytes");
    cusrfiledlg dlg("Upload", (tmp + "/other.lst").c_str(), "other", "|User Set Files (*.psu)", "", 0, 0);
    mxtest::responder r({{modal_kind::file_dialog, "Select File to Upload", "", file(local)},
                         opened(dlg,
                                [&](HWND w) {
                                    select(dlg, "other/f");
                                    mxtest::click(w, cusrfiledlg::kupload);
                                    mxtest::close_box(w);
                                }),
                         {modal_kind::message_box, "", "File 'q1.psu' failed to upload.", answer(IDOK)}});
    // The failure box leaves the dialog open, so the script closes it, and the call reports -1.
    EXPECT_EQ(dlg.pickupload(), -1);
    EXPECT_EQ(posts("work", "up"), 0);
}

TEST_F(UserFiles, CancelledPickRunsNoDialog) {
    cusrfiledlg dlg("Upload", listing.c_str(), "usersets", "|User Set Files (*.psu)", "", 1, 0);
    mxtest::responder r({{modal_kind::file_dialog, "Select File to Upload", "", answer(IDCANCEL)}});
    // Declining the file dialog is not an error, so the result is 0. No listing is requested,
    // which shows that the explorer was not started.
    EXPECT_EQ(dlg.pickupload(), 0);
    EXPECT_EQ(posts("guide", "listing"), 0);
}

// A listing entry whose last component is not a plain name never becomes a
// local file name.
TEST_F(UserFiles, ListingEntryThatIsNoPlainNameIsRefused) {
    // The pending state makes the dialog take the listing written below, the way to bring such
    // entries into it.
    srv->brain().set_pending("UserSetsCmd", true);
    work.write("tmp/ubatch.lst", "ubatch\nubatch/..\n../x.bt");
    cusrfiledlg dlg("Load File", (tmp + "/ubatch.lst").c_str(), "ubatch", "|UserBatch Files (*.bt)", "batch",
                    0, 0);
    mxtest::responder r(
        {opened(dlg,
                [&](HWND w) {
                    // Two forms are tried: a path that ends in "..", and one that begins with ".."
                    // but ends in an ordinary name. Both are refused with the download message,
                    // and the dialog stays open in between.
                    setitem(w, cusrfiledlg::kpath, "ubatch/..");
                    mxtest::click(w, cusrfiledlg::kload);
                    setitem(w, cusrfiledlg::kpath, "../x.bt");
                    mxtest::click(w, cusrfiledlg::kload);
                    mxtest::close_box(w);
                }),
         {modal_kind::message_box, "", "Failed to download " + tmp + "\\.. file.", answer(IDOK)},
         {modal_kind::message_box, "", "Failed to download " + tmp + "\\x.bt file.", answer(IDOK)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The question about pending commands is itself a "gd" request. If the two counts are equal,
    // there was no other such request, so neither path was asked for.
    EXPECT_EQ(posts("work", "gd") - posts("type", "pendstatus"), 0);
}

TEST_F(UserFiles, PendingStatusUsesTheLocalListing) {
    srv->brain().set_pending("UserSetsCmd", true);
    // The entry "local" does not exist on the server, so finding it in the tree proves which
    // listing was used.
    work.write("tmp/ubatch.lst", "status= pending\nubatch~0~0\nubatch/local~0~0");
    cusrfiledlg dlg("Load File", (tmp + "/ubatch.lst").c_str(), "ubatch", "|UserBatch Files (*.bt)", "batch",
                    0, 0);
    mxtest::responder r({opened(dlg, [&](HWND w) {
        EXPECT_NE(dlg.tree().finditem("ubatch/local", 1), nullptr);
        EXPECT_EQ(dlg.pending(), "pending");
        mxtest::close_box(w);
    })});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // One question about the pending state and no request for a listing. The file must also come
    // out unchanged after Cancel, with its status line still in place.
    EXPECT_EQ(posts("guide", "listing"), 0);
    EXPECT_EQ(posts("type", "pendstatus"), 1);
    EXPECT_EQ(mxtest::TempDir::read(tmp + "/ubatch.lst"), "status= pending\nubatch~0~0\nubatch/local~0~0");
}

TEST_F(UserFiles, FailedListingClosesAndDeletesTheFile) {
    std::string err;
    // Makes the server answer the listing request with 404 while its other answers stay as they
    // are.
    ASSERT_TRUE(srv->add_rules_text("rule\nfield guide listing\nstatus 404\n", &err)) << err;
    // An earlier listing, present so that its removal can be seen; otherwise the check at the end
    // would hold even if nothing was deleted. The dialog's script is empty because the dialog
    // closes by itself.
    work.write("tmp/usersets.lst", "usersets");
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r(
        {{modal_kind::dialog, "", "", mxtest::run([](HWND) {}), cusrfiledlg::IDD},
         {modal_kind::message_box, "",
          "Failed to display the usersets explorer.\nUnable to connect to Merovanix Server!", answer(IDOK)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(uitest::exists(listing));
}

// Each command as the stand-in records it, sent at once (client data) and
// through the command queue (inside a query send file).
TEST_F(UserFiles, CommandsAsTheServerRecordsThem) {
    // One operation: what the user does, the question box it raises if it has one, and the command
    // expected from it. The same text is expected for both ways of sending.
    struct cmdcase {
        const char* name;
        std::function<void(cusrfiledlg&, HWND)> drive;
        std::vector<mxtest::expect> boxes;
        const char* want;
        bool refreshes = true;  // a sent command reloads the listing
    };
    // A label edit of the list by the user.
    auto typein = [](cusrfiledlg& d, const char* text, UINT key) {
        // The edit control exists only while a label is being edited. Its old text is cleared
        // first, so the typed text is the whole new name and not an addition to it.
        CEdit* edit = d.list().GetEditControl();
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextA(edit->m_hWnd, "");
        mxtest::type_text(edit->m_hWnd, text);
        mxtest::press_key(edit->m_hWnd, key);
    };
    const std::vector<cmdcase> rows = {
        {"make folder (tree)",
         [](cusrfiledlg& d, HWND w) {
             // The label edit opens from a timer, not from the command itself, so the timer is
             // fired by hand. Escape then keeps the default name, newfolder_4 since newfolder_3 is
             // there, and the folder is still made.
             select(d, "usersets/f2");
             command(w, cusrfiledlg::T_MKFLDR);
             mxtest::fire_timer(w, cusrfiledlg::kedittimer);
             ASSERT_NE(d.tree().GetEditControl(), nullptr);
             mxtest::press_key(d.tree().GetEditControl()->m_hWnd, VK_ESCAPE);
         },
         {},
         "UserSetsCmd -op{makenewfolder} -destpath{usersets/f2/newfolder_4}"},
        {"rename file (list)",
         [typein](cusrfiledlg& d, HWND w) {
             // Typing "z" alone is enough: the file keeps its extension and the command names
             // z.psu.
             select(d, "usersets/f1");
             row(d, "a.psu");
             command(w, cusrfiledlg::L_RNFILE);
             typein(d, "z", VK_RETURN);
         },
         {},
         "UserSetsCmd -op{renamefile} -srcpath{usersets/f1/a.psu} -destpath{usersets/f1/z.psu}",
         false},
        {"rename folder (list)",
         [typein](cusrfiledlg& d, HWND w) {
             // A folder name gets no extension, so "nf" goes into the command as typed.
             select(d, "usersets/f2");
             row(d, "newfolder_3");
             command(w, cusrfiledlg::L_RNFLDR);
             typein(d, "nf", VK_RETURN);
         },
         {},
         "UserSetsCmd -op{renamefolder} -srcpath{usersets/f2/newfolder_3} -destpath{usersets/f2/nf}",
         false},
        {"delete file",
         [](cusrfiledlg& d, HWND w) {
             // A file is deleted without a question, so this case has no box; deleting a folder
             // always brings one in the two cases after it.
             select(d, "usersets/f1");
             row(d, "a.psu");
             command(w, cusrfiledlg::L_DELFILE);
         },
         {},
         "UserSetsCmd -op{deletefile} -destpath{usersets/f1/a.psu}"},
        {"delete folder (tree)",
         [](cusrfiledlg& d, HWND w) {
             select(d, "usersets/f1/g");
             command(w, cusrfiledlg::T_DELETE);
         },
         {{modal_kind::message_box, "",
           "Are you sure you want to permanently delete the folder:\nusersets/f1/g?", answer(IDYES)}},
         "UserSetsCmd -op{deletefolder} -destpath{usersets/f1/g}"},
        {"delete folder (list)",
         [](cusrfiledlg& d, HWND w) {
             // The question from the list has a blank before the question mark and the one from
             // the tree has none. The two texts are compared exactly, so they cannot share one
             // constant.
             select(d, "usersets/f1");
             row(d, "g");
             command(w, cusrfiledlg::L_DELFLDR);
         },
         {{modal_kind::message_box, "",
           "Are you sure you want to permanently delete the folder:\nusersets/f1/g ?", answer(IDYES)}},
         "UserSetsCmd -op{deletefolder} -destpath{usersets/f1/g}"},
        {"copy and paste",
         [](cusrfiledlg& d, HWND w) {
             // For a copy the destination is the full path of the new file, usersets/f2/a.psu, not
             // just the folder pasted into.
             select(d, "usersets/f1");
             row(d, "a.psu");
             command(w, cusrfiledlg::L_COPY);
             select(d, "usersets/f2");
             command(w, cusrfiledlg::L_PASTE);
         },
         {},
         "UserSetsCmd -op{copy} -srcpath{usersets/f1/a.psu} -destpath{usersets/f2/a.psu}"},
        {"cut and paste a folder",
         [](cusrfiledlg& d, HWND w) {
             // With no row selected after the change of folder, the paste goes into the tree's
             // folder, and the destination ends in a slash.
             select(d, "usersets/f1");
             row(d, "g");
             command(w, cusrfiledlg::L_CUT);
             select(d, "usersets/f2");
             command(w, cusrfiledlg::L_PASTE);
         },
         {},
         "UserSetsCmd -op{cutpaste} -srcpath{usersets/f1/g} -destpath{usersets/f2/}"},
        {"cut and paste a file onto a file row",
         [](cusrfiledlg& d, HWND w) {
             // Pasting while a file row is selected goes into the folder that holds this file. The
             // destination is then usersets/f1 without a slash at the end, unlike the case before.
             select(d, "usersets/f1/g");
             row(d, "b.psu");
             command(w, cusrfiledlg::L_CUT);
             select(d, "usersets/f1");
             row(d, "a.psu");
             command(w, cusrfiledlg::L_PASTE);
         },
         {},
         "UserSetsCmd -op{cutpaste} -srcpath{usersets/f1/g/b.psu} -destpath{usersets/f1}"},
    };
    for (int sendnow : {1, 0}) {
        for (const cmdcase& c : rows) {
            SCOPED_TRACE(std::string(c.name) + (sendnow ? " (at once)" : " (queued)"));
            // The old server is stopped before its user files are removed, and the new one starts
            // again from the fixture. Without this, a file deleted in one case would be missing in
            // the next, and the recorded commands would add up.
            srv.reset();
            std::filesystem::remove_all(run.file("userfiles"));
            startserver();
            login();
            // The cut buffer is static, so a cut made in the case before would otherwise be marked
            // in this dialog as well.
            cusrfiledlg::cutbuffer().clear();
            cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set",
                            sendnow, 0);
            std::vector<mxtest::expect> script = {opened(dlg, [&](HWND w) {
                c.drive(dlg, w);
                // Only a command sent at once that also reloads the listing brings the state back
                // to "notpending". After a rename, or with the queue, the local listing is ahead
                // of the server's and stays "pending".
                EXPECT_EQ(dlg.pending(), sendnow && c.refreshes ? "notpending" : "pending");
                mxtest::close_box(w);
            })};
            for (const auto& b : c.boxes) script.push_back(b);
            std::unique_ptr<mxtest::responder> r;
            // The responder takes an initializer list, whose length is fixed in the source, so
            // each possible length needs its own branch. There are two: the dialog alone, or the
            // dialog and one box. A case with a second box would need a further branch, as the
            // default passes on only the first.
            switch (script.size()) {
            case 1:
                r = std::make_unique<mxtest::responder>(std::initializer_list<mxtest::expect>{script[0]});
                break;
            default:
                r = std::make_unique<mxtest::responder>(
                    std::initializer_list<mxtest::expect>{script[0], script[1]});
                break;
            }
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
            // Ends this script before the next case installs its own responder.
            r.reset();
            // At once means one entry in the client data and no wrapping; through the queue the
            // same command arrives inside its own send file.
            if (sendnow) {
                EXPECT_EQ(srv->brain().client_data(), std::vector<std::string>{c.want});
            } else {
                EXPECT_EQ(queued(), std::vector<std::string>{std::string("DATA0\n") + c.want + "\nDATA2\n"});
            }
        }
    }
}

// A tree rename by the user (menu, Escape, F2, typing, Enter) sends one command per
// entry at or below the folder.
TEST_F(UserFiles, TreeRenameSendsOneCommandPerEntry) {
    cusrfiledlg dlg("Load File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 0, 0);
    mxtest::responder r({opened(dlg, [&](HWND w) {
        select(dlg, "usersets/f1/g");
        command(w, cusrfiledlg::T_RENAME);
        // Escape leaves the folder as it was; F2 edits it again.
        ASSERT_NE(dlg.tree().GetEditControl(), nullptr);
        // Cancelling must neither change the tree nor queue anything. F2 in the tree then starts
        // the edit without the menu, so both ways of starting it are covered.
        mxtest::press_key(dlg.tree().GetEditControl()->m_hWnd, VK_ESCAPE);
        EXPECT_NE(dlg.tree().finditem("usersets/f1/g", 1), nullptr);
        EXPECT_TRUE(queued().empty());
        mxtest::press_key(dlg.tree().m_hWnd, VK_F2);
        CEdit* edit = dlg.tree().GetEditControl();
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextA(edit->m_hWnd, "");
        mxtest::type_text(edit->m_hWnd, "h");
        mxtest::press_key(edit->m_hWnd, VK_RETURN);
        // The tree shows the new name as soon as the edit ends, although the command has only been
        // queued.
        EXPECT_NE(dlg.tree().finditem("usersets/f1/h", 1), nullptr);
        mxtest::close_box(w);
    })});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The folder g and its two files make three entries, and each sends the same folder rename in
    // a send file of its own, hence three equal elements.
    const std::string one =
        "UserSetsCmd -op{renamefolder} -srcpath{usersets/f1/g} -destpath{usersets/f1/h}\n";
    EXPECT_EQ(queued(), (std::vector<std::string>{"DATA0\n" + one + "DATA2\n", "DATA0\n" + one + "DATA2\n",
                                                  "DATA0\n" + one + "DATA2\n"}));
    // The children's paths follow the new folder name in the listing. The renamed folder itself
    // carries mark 2, while its files keep 0.
    const std::string text = mxtest::TempDir::read(listing);
    EXPECT_NE(text.find("\nusersets/f1/h~2~0\nusersets/f1/h/b.psu~0~0\n"), std::string::npos) << text;
}

// Make Folder in the tree: the default name after "newfolder_3", Escape
// keeps it, the command goes out at once.
TEST_F(UserFiles, TreeMakeFolderTakesTheNextDefaultName) {
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r({opened(dlg, [&](HWND w) {
        select(dlg, "usersets/f2");
        command(w, cusrfiledlg::T_MKFLDR);
        // There is no edit control until this timer has run, so asking for it directly after the
        // command would give null.
        mxtest::fire_timer(w, cusrfiledlg::kedittimer);
        CEdit* edit = dlg.tree().GetEditControl();
        ASSERT_NE(edit, nullptr);
        mxtest::press_key(edit->m_hWnd, VK_ESCAPE);
        mxtest::close_box(w);
    })});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(srv->brain().client_data(),
              std::vector<std::string>{"UserSetsCmd -op{makenewfolder} -destpath{usersets/f2/newfolder_4}"});
}

TEST_F(UserFiles, PasteRefusals) {
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r(
        {opened(dlg,
                [&](HWND w) {
                    // Copy without a row and no name held: move mode, nothing cut.
                    select(dlg, "usersets/f2");
                    // No row is selected and the cut buffer is empty, so this copy has nothing to
                    // hold and the paste that follows is refused with the first box.
                    command(w, cusrfiledlg::L_COPY);
                    command(w, cusrfiledlg::L_PASTE);
                    // A folder into its own subfolder.
                    select(dlg, "usersets");
                    row(dlg, "f1");
                    command(w, cusrfiledlg::L_CUT);
                    EXPECT_EQ(cusrfiledlg::cutbuffer(), "usersets/f1");
                    // g lies below the folder f1 that was just cut. Moving f1 into it would put
                    // the folder inside itself, so the paste is refused; the cut itself is kept.
                    select(dlg, "usersets/f1/g");
                    command(w, cusrfiledlg::L_PASTE);
                    // A second cut takes the first back.
                    select(dlg, "usersets/f1");
                    row(dlg, "a.psu");
                    command(w, cusrfiledlg::L_CUT);
                    EXPECT_EQ(cusrfiledlg::cutbuffer(), "usersets/f1/a.psu");
                    int pic = -1;
                    // The folder cut first must get its normal picture, 0, back when another entry
                    // is cut, because the buffer holds just one path. The file cut second shows
                    // picture 5 in the list.
                    dlg.tree().getimage(&pic, dlg.tree().finditem("usersets/f1", 1));
                    EXPECT_EQ(pic, 0);
                    EXPECT_EQ(dlg.list().getimage(dlg.list().findbytext("a.psu")), 5);
                    // Back into its own folder: the cut is taken back.
                    dlg.list().clearselection();
                    // With the selection cleared, the target is the tree's folder, usersets/f1,
                    // where a.psu already lies. Answering Yes therefore undoes the cut: the buffer
                    // is emptied and no command is sent.
                    command(w, cusrfiledlg::L_PASTE);
                    EXPECT_EQ(cusrfiledlg::cutbuffer(), "");
                    mxtest::close_box(w);
                }),
         {modal_kind::message_box, "", "No valid information to paste", answer(IDOK)},
         {modal_kind::message_box, "",
          "Cannot perform paste operation.\nThe destination folder is sub folder of source folder.",
          answer(IDOK)},
         {modal_kind::message_box, "",
          "This 'a.psu' file has already been marked for cut operation.\nAre you sure you want to paste "
          "here?",
          answer(IDYES)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(srv->brain().client_data().empty());
}

TEST(UserFilesMenus, EnableStates) {
    struct row {
        int picture;
        bool root;
        const char* kind;
        unsigned want;  // Rename, Delete, Upload, Make Folder
    };
    // The names beside want are bits counted from the lowest. 0xF enables all four; 0xB is 1011 in
    // binary and lacks Upload. The root gives 0xC, so it can be neither renamed nor deleted, and
    // the root of "usercht" gives 0x4, Upload alone.
    const row tree[] = {{0, false, "usersets", 0xF}, {1, false, "usersets", 0xF}, {2, false, "usersets", 0xB},
                        {3, false, "usersets", 0x0}, {4, false, "usersets", 0x0}, {0, true, "usersets", 0xC},
                        {0, true, "usercht", 0x4}};
    for (const row& r : tree)
        EXPECT_EQ(cusrfiledlg::treemenustate(r.picture, r.root, r.kind), r.want)
            << r.picture << r.root << r.kind;
    struct lrow {
        int picture;
        bool hasrow, held, selected;
        unsigned want;  // Cut, Copy, Paste, Make Folder, Rn Folder, Rn File, Del Folder, Del File, Up, Down
    };
    // Again the lowest bit is the first name, Cut. In the first row 0b0101011101 sets bits 0, 2,
    // 3, 4, 6 and 8: Cut, Paste, Make Folder, Rename Folder, Delete Folder and Upload. The second
    // row has nothing held and a selection, and loses Paste and Make Folder. Picture -1 goes with
    // no row at all.
    const lrow list[] = {
        {0, true, true, false, 0b0101011101},
        {0, true, false, true, 0b0101010001},
        {1, true, true, true, 0b1010100011},
        {2, true, true, false, 0b0101011000},
        {3, true, true, false, 0},
        {5, true, true, false, 0},
        {4, true, true, true, 0b1010100111},
        {-1, false, true, false, 0b1100},
        {-1, false, false, true, 0b1000},
    };
    for (const lrow& r : list)
        EXPECT_EQ(cusrfiledlg::listmenustate(r.picture, r.hasrow, r.held, r.selected), r.want) << r.picture;
}

// The shown menus: enable states by picture, the options' removals and the
// operation's removal; a picked command reaches the dialog.
TEST_F(UserFiles, MenusFollowOptionsAndOperation) {
    cusrfiledlg dlg("Download", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    // An empty option text is reported as an error. In the next call small letters are accepted
    // and the unknown word "nothing" is passed over without failing the call.
    EXPECT_EQ(dlg.setoptions(""), -1);
    EXPECT_EQ(dlg.setoptions("t_usrver|L_CUT|nothing"), 0);
    using items = std::vector<std::pair<UINT, bool>>;
    items tree, list;
    mxtest::responder r({opened(dlg,
                                [&](HWND w) {
                                    HTREEITEM g = dlg.tree().finditem("usersets/f1/g", 1);
                                    // Picture 2 is a folder state that does not allow Upload. In
                                    // this menu the item is missing altogether, because the option
                                    // T_USRVER takes it out.
                                    dlg.tree().setimage(g, 2);
                                    // The script answers this menu with command 0, so nothing is
                                    // picked; lastmenu() still holds the items it showed and
                                    // whether they were enabled.
                                    dlg.treemenu(g, CPoint(5, 5));
                                    tree = dlg.lastmenu();
                                    select(dlg, "usersets/f1");
                                    dlg.listmenu(row(dlg, "a.psu"), CPoint(5, 5));
                                    list = dlg.lastmenu();
                                    // Lets messages that are still waiting run, so that the picked
                                    // Copy has reached the dialog before the check. A copy does
                                    // not fill the cut buffer, which must stay empty.
                                    mxtest::pump();
                                    EXPECT_EQ(cusrfiledlg::cutbuffer(), "");
                                    mxtest::close_box(w);
                                }),
                         {modal_kind::popup_menu, "", "Rename", mxtest::command(0)},
                         {modal_kind::popup_menu, "", "Copy", mxtest::command(cusrfiledlg::L_COPY)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(
        tree,
        (items{{cusrfiledlg::T_RENAME, true}, {cusrfiledlg::T_DELETE, true}, {cusrfiledlg::T_MKFLDR, true}}));
    // Cut is gone because of the option, and Upload because the dialog was opened for a download.
    // Paste is listed but disabled since nothing is held, and the folder commands are disabled
    // because the row is a file.
    EXPECT_EQ(list, (items{{cusrfiledlg::L_COPY, true},
                           {cusrfiledlg::L_PASTE, false},
                           {cusrfiledlg::L_MKFLDR, false},
                           {cusrfiledlg::L_RNFLDR, false},
                           {cusrfiledlg::L_RNFILE, true},
                           {cusrfiledlg::L_DELFLDR, false},
                           {cusrfiledlg::L_DELFILE, true},
                           {cusrfiledlg::L_DNSRVER, true}}));
}

// Label edits in the list by the user: a file keeps its old extension, a
// taken name is refused, Escape cancels; the commands go out at once.
TEST_F(UserFiles, ListLabelEdits) {
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    // Replaces the text of the label being edited and ends the edit with the given key, Enter to
    // commit or Escape to cancel.
    auto typein = [&dlg](const char* text, UINT key) {
        CEdit* edit = dlg.list().GetEditControl();
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextA(edit->m_hWnd, "");
        mxtest::type_text(edit->m_hWnd, text);
        mxtest::press_key(edit->m_hWnd, key);
    };
    mxtest::responder r({opened(dlg,
                                [&](HWND w) {
                                    select(dlg, "usersets/f1");
                                    row(dlg, "a.psu");
                                    command(w, cusrfiledlg::L_RNFILE);
                                    // ".txt" does not replace the extension: the name is put into
                                    // small letters and the old ".psu" is added, giving x.txt.psu.
                                    // The name field follows the renamed row.
                                    typein("X.txt", VK_RETURN);
                                    EXPECT_GE(dlg.list().findbytext("x.txt.psu"), 0);
                                    EXPECT_EQ(dlg.list().getimage(dlg.list().findbytext("x.txt.psu")), 4);
                                    EXPECT_EQ(getitem(w, cusrfiledlg::kname), "x.txt.psu");
                                    row(dlg, "x.txt.psu");
                                    command(w, cusrfiledlg::L_RNFILE);
                                    typein("y", VK_RETURN);
                                    // A folder named like another row is refused and edited again.
                                    row(dlg, "g");
                                    command(w, cusrfiledlg::L_RNFLDR);
                                    // The name is taken by a file row, but the box that comes is
                                    // the one about letters and numbers, because a folder name may
                                    // not contain a dot. The timer then opens the edit again, and
                                    // Escape leaves the folder as g.
                                    typein("y.psu", VK_RETURN);
                                    mxtest::fire_timer(w, cusrfiledlg::kedittimer);
                                    typein("h", VK_ESCAPE);
                                    EXPECT_GE(dlg.list().findbytext("g"), 0);
                                    // Make Folder: the default name, a taken name, then a new one.
                                    dlg.list().clearselection();
                                    // In the list the new row is being edited as soon as the
                                    // command returns, so no timer is fired before the first
                                    // typing. The timer is needed after a refusal only. f1 has no
                                    // folder with a default name yet, so the name carries no
                                    // number.
                                    command(w, cusrfiledlg::L_MKFLDR);
                                    EXPECT_GE(dlg.list().findbytext("newfolder"), 0);
                                    typein("g", VK_RETURN);
                                    mxtest::fire_timer(w, cusrfiledlg::kedittimer);
                                    typein("new1", VK_RETURN);
                                    EXPECT_NE(dlg.tree().finditem("usersets/f1/new1", 1), nullptr);
                                    mxtest::close_box(w);
                                }),
                         {modal_kind::message_box, "", kfoldermsg, answer(IDOK)},
                         {modal_kind::message_box, "",
                          "This name already exists.Please specify a different name.", answer(IDOK)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Three commands for the whole session: the refused names and the cancelled edit sent nothing.
    // The second rename starts from x.txt.psu, the name that the first one gave.
    EXPECT_EQ(srv->brain().client_data(),
              (std::vector<std::string>{
                  "UserSetsCmd -op{renamefile} -srcpath{usersets/f1/a.psu} -destpath{usersets/f1/x.txt.psu}",
                  "UserSetsCmd -op{renamefile} -srcpath{usersets/f1/x.txt.psu} -destpath{usersets/f1/y.psu}",
                  "UserSetsCmd -op{makenewfolder} -destpath{usersets/f1/new1}"}));
}

// Make Folder in the tree refuses a taken name and a bad one, then commits.
TEST_F(UserFiles, TreeMakeFolderRefusals) {
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    auto typein = [&dlg](const char* text) {
        CEdit* edit = dlg.tree().GetEditControl();
        ASSERT_NE(edit, nullptr);
        ::SetWindowTextA(edit->m_hWnd, "");
        mxtest::type_text(edit->m_hWnd, text);
        mxtest::press_key(edit->m_hWnd, VK_RETURN);
    };
    mxtest::responder r(
        {opened(dlg,
                [&](HWND w) {
                    select(dlg, "usersets/f1");
                    command(w, cusrfiledlg::T_MKFLDR);
                    mxtest::fire_timer(w, cusrfiledlg::kedittimer);
                    // "G" collides with the existing g because names are compared in small
                    // letters. "9x" fails for its leading digit. After each refusal the timer
                    // opens the edit again for the same new folder, and only "Made" is committed,
                    // as "made".
                    typein("G");
                    mxtest::fire_timer(w, cusrfiledlg::kedittimer);
                    typein("9x");
                    mxtest::fire_timer(w, cusrfiledlg::kedittimer);
                    typein("Made");
                    mxtest::close_box(w);
                }),
         {modal_kind::message_box, "", "This folder already exists. Please specify a different folder name.",
          answer(IDOK)},
         {modal_kind::message_box, "", kfoldermsg, answer(IDOK)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(srv->brain().client_data(),
              std::vector<std::string>{"UserSetsCmd -op{makenewfolder} -destpath{usersets/f1/made}"});
    // The command was also carried out on the server, not merely recorded.
    EXPECT_TRUE(uitest::exists(run.file("userfiles/usersets/f1/made")));
}

TEST_F(UserFiles, SmallRefusalsAndQuestions) {
    const std::string local = work.write("1q.psu", "x");
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r({opened(dlg,
                                [&](HWND w) {
                                    // The blanks around the text are cut off before the search, so
                                    // the box quotes 'zz'.
                                    setitem(w, cusrfiledlg::ksearchtext, " zz ");
                                    mxtest::click(w, cusrfiledlg::ksearch);
                                    press_enter_keeps(w);
                                    select(dlg, "usersets/f2");
                                    // Starts an upload from the tree; the answer is the local file
                                    // 1q.psu, whose leading digit is refused before anything is
                                    // sent.
                                    command(w, cusrfiledlg::T_USRVER);
                                    select(dlg, "usersets/f1");
                                    const int at = row(dlg, "a.psu");
                                    // Set while the dialog is open, so the refresh finds commands
                                    // pending, says so in a box and keeps the state "pending".
                                    srv->brain().set_pending("UserSetsCmd", true);
                                    mxtest::click(w, cusrfiledlg::krefresh);
                                    // The row is selected again after the refresh, at the index
                                    // found before it. The double click lands five pixels inside
                                    // its label at half height, so it hits the text of the row.
                                    dlg.list().SetItemState(at, LVIS_SELECTED, LVIS_SELECTED);
                                    RECT rc{};
                                    dlg.list().GetItemRect(at, &rc, LVIR_LABEL);
                                    mxtest::double_click_at(dlg.list().m_hWnd, rc.left + 5,
                                                            (rc.top + rc.bottom) / 2);
                                }),
                         {modal_kind::message_box, "", "Could not find 'zz'!", answer(IDOK)},
                         {modal_kind::file_dialog, "", "", file(local)},
                         {modal_kind::message_box, "", kuploadmsg, answer(IDOK)},
                         {modal_kind::message_box, "",
                          "A few Userset commands are yet to be processed at server.", answer(IDOK)},
                         {modal_kind::message_box, "", "'a.psu' already exists.\nDo you want to replace it?",
                          answer(IDYES)}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Double clicking a file in a save dialog counts as saving under its name, with a question of
    // its own wording; Yes ends the dialog with OK.
    EXPECT_STREQ(dlg.getpath(), "usersets/f1/a.psu");
    EXPECT_EQ(dlg.pending(), "pending");
    EXPECT_EQ(posts("work", "up"), 0);
}

// The cut buffer holds a path of any length whole.
TEST_F(UserFiles, LongPathsAreKeptWhole) {
    srv->brain().set_pending("UserSetsCmd", true);
    std::string deep = "usersets";
    // Six folder names of 200 characters, each with its slash, after the 8 of "usersets" make 1214
    // characters; "/leaf" brings the cut path to 1219, above the 1024 checked at the end. The
    // listing is a local one, used because commands are pending.
    for (int i = 0; i < 6; ++i) deep += "/" + std::string(200, static_cast<char>('a' + i));
    work.write("tmp/usersets.lst", "usersets\n" + deep + "\n" + deep + "/leaf");
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 0, 0);
    mxtest::responder r({opened(dlg, [&](HWND w) {
        select(dlg, deep.c_str());
        row(dlg, "leaf");
        command(w, cusrfiledlg::L_CUT);
        mxtest::close_box(w);
    })});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Compares the whole path, so a cut buffer of fixed size that dropped the end would fail here.
    EXPECT_EQ(cusrfiledlg::cutbuffer(), deep + "/leaf");
    EXPECT_GT(cusrfiledlg::cutbuffer().size(), 1024u);
}

// The list menu's transfers end the dialog with Cancel and leave the
// listing file as downloaded.
TEST_F(UserFiles, ListMenuTransfersEndWithCancel) {
    const std::string target = work.file("got.psu");
    cusrfiledlg down("Download", listing.c_str(), "usersets", "|User Set Files (*.psu)", "set", 1, 0);
    mxtest::responder r({opened(down,
                                [&](HWND w) {
                                    // The command takes its file from the path field, with no row
                                    // selected.
                                    setitem(w, cusrfiledlg::kpath, "usersets/f1/a.psu");
                                    command(w, cusrfiledlg::L_DNSRVER);
                                }),
                         {modal_kind::file_dialog, "", "", file(target)}});
    // Cancel does not mean failure here: the file has been saved, as the next checks show. The
    // result tells the caller that no file was chosen for further use.
    EXPECT_EQ(down.DoModal(), IDCANCEL);
    int md5 = -1;
    EXPECT_EQ(kdfmember(target, "usersets", &md5), "set a");
    EXPECT_EQ(md5, 0);
    const std::string text = mxtest::TempDir::read(listing);
    // A listing written back by the dialog would begin with its status line. This one begins with
    // the root entry and ends in a line break, as the server sent it.
    EXPECT_EQ(text.rfind("usersets\n", 0), 0u);
    EXPECT_EQ(text.back(), '\n');  // the server's listing, not written back

    const std::string raw = work.write("raw", "set u");
    const std::string local = work.file("u.psu");
    {
        tkdf<100> k;
        ASSERT_EQ(k.setpath(local.c_str()), 0);
        ASSERT_EQ(k.create(), 0);
        ASSERT_EQ(k.addf("usersets", raw.c_str()), 0);
        ASSERT_EQ(k.umd5(), 0);
    }
    cusrfiledlg up("Upload", listing.c_str(), "usersets", "|User Set Files (*.psu)", "", 1, 0);
    mxtest::responder r2({{modal_kind::file_dialog, "Select File to Upload", "", file(local)},
                          opened(up,
                                 [&](HWND w) {
                                     select(up, "usersets/f1");
                                     // The upload goes into the selected folder row, g, and not
                                     // into the tree's folder f1, as the path in the success box
                                     // confirms.
                                     row(up, "g");
                                     command(w, cusrfiledlg::L_UPSRVER);
                                 }),
                          {modal_kind::message_box, "",
                           "File 'u.psu' successfully uploaded to 'usersets/f1/g'.", answer(IDOK)}});
    // The result is -1 although the file was uploaded, because the menu command ends the dialog
    // with Cancel. The upload button in the earlier test gives 0 for the same work, so a caller
    // cannot tell a failure from this value alone.
    EXPECT_EQ(up.pickupload(), -1);
    EXPECT_EQ(mxtest::TempDir::read(run.file("userfiles/usersets/f1/g/u.psu")), "set u");
}

// A cut made in one opening is marked again in the next.
TEST_F(UserFiles, CutSurvivesTheDialog) {
    cusrfiledlg first("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    mxtest::responder r({opened(first, [&](HWND w) {
        select(first, "usersets/f1");
        row(first, "g");
        command(w, cusrfiledlg::L_CUT);
        mxtest::close_box(w);
    })});
    EXPECT_EQ(first.DoModal(), IDCANCEL);
    // The path stays in the static buffer after the first dialog has closed, so the second dialog
    // can find it again.
    EXPECT_EQ(cusrfiledlg::cutbuffer(), "usersets/f1/g");
    cusrfiledlg next("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", "set", 1, 0);
    int pic = -1;
    mxtest::responder r2({opened(next, [&](HWND w) {
        // Read while the dialog is open, since the tree control exists only then. Picture 4 is the
        // one of a folder that has been cut.
        next.tree().getimage(&pic, next.tree().finditem("usersets/f1/g", 1));
        mxtest::close_box(w);
    })});
    EXPECT_EQ(next.DoModal(), IDCANCEL);
    EXPECT_EQ(pic, 4);
    // The mark is in the listing file too: the second dialog entered 5 for both marks of the
    // folder g when it loaded and wrote the listing.
    EXPECT_NE(mxtest::TempDir::read(listing).find("\nusersets/f1/g~5~5\n"), std::string::npos);
}

}  // namespace
