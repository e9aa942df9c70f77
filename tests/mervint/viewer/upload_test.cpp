// The user's own reports through the user files dialog against the
// stand-in's user-file store, reached through the program's own client
// connection and user: an upload picked in the dialog lands on the server
// and shows in the user reports folder of every viewer of the window; a
// download rebuilds no tree.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "envvar.h"
#include "link/net/user.h"
#include "qvtest.h"
#include "streams/ckdf.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "link/ui/cusrfiledlg.h"
#include "win32/files.h"

namespace {

using mx::modal_kind;
using mxtest::answer;
using qvtest::QvTest;
using Upload = QvTest;

void store(const mxtest::TempDir& fix) {
    std::filesystem::create_directories(fix.file("userfiles/userreps/a"));
    fix.write("userfiles/userreps/a/x.rpt", "report x");
}

// The program's client host, session record and protocol object pointed
// at the session's stand-in as the link suites' server set-up and login
// do: its CA in the temporary folder, its https listener as both probe
// sites and the access point, the session's user logged in, no proxy.
// Put back afterwards.
class programclient {
public:
    explicit programclient(const apptest::Session& s) : deploy_(glob.deploy) {
        installclient();
        ca_ = std::string(glob.tmpdir) + "/cacert.crt";
        std::ofstream(ca_, std::ios::binary) << mxtest::TempDir::read(s.srv->ca_path());
        ::chmod(ca_.c_str(), 0600);
        const std::string site = "127.0.0.1:" + std::to_string(s.srv->port("https"));
        strncpyz(glob.deploy.probes[0], site.c_str());
        strncpyz(glob.deploy.probes[1], site.c_str());
        strncpyz(glob.deploy.aphost, "127.0.0.1");
        glob.deploy.apport = s.srv->port("https");
        cuser& u = getclientuser();
        u.setloginid("demo");
        u.setuid("D1");
        u.setworker(site.c_str());
    }
    ~programclient() {
        cuser& u = getclientuser();
        u.setloginid("");
        u.setuid("");
        u.setworker("");
        glob.deploy = deploy_;
        win32::unlink(ca_.c_str());
    }

private:
    mxtest::EnvVar source_{"MEROVANIX_PROXY_SOURCE", "env"};
    mxtest::EnvVar https_{"https_proxy", nullptr};
    mxtest::EnvVar http_{"http_proxy", nullptr};
    mxtest::EnvVar all_{"all_proxy", nullptr};
    settings::cdeploy deploy_;
    std::string ca_;
};

// The dialog the viewer opened, its listing loaded, then drive.
mxtest::expect opened(std::function<void(cusrfiledlg&, HWND)> drive) {
    return {modal_kind::dialog, "", "", mxtest::run([drive](HWND w) {
                mxtest::fire_timer(w, cusrfiledlg::kloadtimer);
                auto* d = dynamic_cast<cusrfiledlg*>(CWnd::FromHandle(w));
                ASSERT_NE(d, nullptr);
                ASSERT_NE(d->tree().GetRootItem(), nullptr);
                drive(*d, w);
            }),
            cusrfiledlg::IDD};
}

TEST_F(Upload, UploadShowsInEveryViewerDownloadRebuildsNothing) {
    apptest::Session s(store);
    programclient client(s);
    cqvdlg* a = openviewer("ReportContainer -type{MR}");
    cqvdlg* b = openviewer("ReportContainer -type{MR-GG}");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->document(), b->document());
    // The local report file: the user files' keyed file holding the bytes.
    const std::string raw = dir.write("raw", "report y bytes");
    const std::string local = dir.file("y.rpt");
    {
        tkdf<100> k;
        ASSERT_EQ(k.setpath(local.c_str()), 0);
        ASSERT_EQ(k.create(), 0);
        ASSERT_EQ(k.addf("userreps", raw.c_str()), 0);
        ASSERT_EQ(k.umd5(), 0);
    }
    mx::modal_reply pick = answer(IDOK);
    pick.paths = {local};
    {
        mxtest::responder r({{modal_kind::file_dialog, "Select File to Upload", "", pick},
                             opened([](cusrfiledlg& d, HWND w) {
                                 HTREEITEM folder = d.tree().finditem("userreps/a", 1);
                                 ASSERT_NE(folder, nullptr);
                                 d.tree().SelectItem(folder);
                                 mxtest::click(w, cusrfiledlg::kupload);
                             }),
                             {modal_kind::message_box, "",
                              "File 'y.rpt' successfully uploaded to 'userreps/a'.", answer(IDOK)}});
        EXPECT_EQ(a->upload(), 0);
    }
    EXPECT_EQ(mxtest::TempDir::read(s.run.file("userfiles/userreps/a/y.rpt")), "report y bytes");
    // One upload, sent as the program's logged-in user.
    int uploads = 0;
    for (const auto& q : s.posts("userreps"))
        if (q.field("guide") == "userreps/a/y.rpt" && q.part("filename")) {
            ++uploads;
            EXPECT_EQ(q.field("loginid"), "demo");
            EXPECT_EQ(q.part("filename")->data, "report y bytes");
        }
    EXPECT_EQ(uploads, 1);
    for (cqvdlg* q : {a, b}) {
        HTREEITEM user = q->userreportsroot();
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(std::string(q->tree.GetItemText(user).GetString()), "User reports");
        HTREEITEM y = item(q, "y.rpt");
        ASSERT_NE(y, nullptr) << "every viewer of the window rebuilt its folder";
        EXPECT_EQ(q->tree.rootof(y), user);
        EXPECT_NE(item(q, "x.rpt"), nullptr);
    }

    // A download closed without a pick rebuilds no tree.
    b->tree.DeleteItem(item(b, "x.rpt"));
    {
        mxtest::responder r({opened([](cusrfiledlg&, HWND w) { mxtest::close_box(w); })});
        EXPECT_EQ(b->download(), 0);
    }
    EXPECT_EQ(item(b, "x.rpt"), nullptr);
    EXPECT_NE(item(a, "x.rpt"), nullptr);
}

}  // namespace
