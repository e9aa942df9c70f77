// The output sheet's commands on the wire: each change made on a grid sheet
// in the output view (sort, delete rows and columns, rename its tab, clear
// it, save it as a user set or split it into sets) goes through the real
// senders, the query queue and the client's server link to the stand-in,
// and arrives as its lines: "MakeOntopSheet -rcsname{...}" and the change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "cmdtest.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "envvar.h"
#include "frame/crgdlg.h"
#include "mfc/base/cmdids.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "output/outdvgrid.h"
#include "output/outputdlg.h"
#include "output/outview.h"
#include "query/cqmngr.h"
#include "secret/secret.h"
#include "server/standin.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"

namespace {

// The senders as the program has them, taken before any fixture puts its
// recorder in their place (both are constant-initialised).
const auto kgridsender = coutdvgrid::sendcmd;
const auto kviewsender = coutputdlg::sendcmd;

// The answer that answeruserset gives next. A row of the test fills it just before it runs
// ID_FILE_SET, because a plain function pointer can carry no captured values.
coutview::usersetreply g_reply;
int answeruserset(const char*, coutview::usersetreply* reply) {
    *reply = g_reply;
    return IDOK;
}

class SheetCommandsOnTheWire : public cmdtest::CmdTest {
protected:
    mxtest::EnvVar store{"MEROVANIX_SECRET_STORE", "file"};
    mxtest::EnvVar source{"MEROVANIX_PROXY_SOURCE", "env"};
    mxtest::EnvVar https{"https_proxy", nullptr};
    mxtest::EnvVar http{"http_proxy", nullptr};
    mxtest::EnvVar all{"all_proxy", nullptr};
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    settings::cdeploy deploy = glob.deploy;
    decltype(coutview::askuserset) asker = coutview::askuserset;

    void SetUp() override {
        CmdTest::SetUp();
        coutdvgrid::sendcmd = kgridsender;
        coutputdlg::sendcmd = kviewsender;
        coutview::askuserset = &answeruserset;
        win32::set_secret_backend(win32::secret_backend::file);
        winidefaults("Connections");
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        // The client trusts the stand-in's CA and finds it as its access point.
        const std::string ca = std::string(glob.tmpdir) + "/cacert.crt";
        // The file is written through dir but its mode is set through glob.tmpdir, so both paths
        // have to name the same file.
        dir.write("tmp/cacert.crt", mxtest::TempDir::read(srv->ca_path()));
        ::chmod(ca.c_str(), 0600);
        const std::string site = "127.0.0.1:" + std::to_string(srv->port("https"));
        strncpyz(glob.deploy.probes[0], site.c_str());
        strncpyz(glob.deploy.probes[1], site.c_str());
        strncpyz(glob.deploy.aphost, "127.0.0.1");
        glob.deploy.apport = srv->port("https");
        mx::link::global_init();
        installclient();
        // The login is set by hand on both sides with the same user, so a change can be sent
        // without a login exchange first.
        srv->brain().set_logged_in("ann");
        cuser& u = getclientuser();
        u.setloginid("ann");
        u.setuid("U1");
        u.setworker(site.c_str());
        ASSERT_EQ(getqmngr().init(), 0);
    }
    void TearDown() override {
        getqmngr().reset();
        getclientuser().setloginid("");
        getclientuser().setuid("");
        glob.install(static_cast<cwebtask*>(nullptr));
        glob.install(static_cast<cuser*>(nullptr));
        coutview::askuserset = asker;
        srv.reset();
        winidefaults("Connections");
        glob.deploy = deploy;
        win32::set_secret_backend(win32::secret_backend::automatic);
        CmdTest::TearDown();
    }
    // The send files the stand-in received, one per command.
    std::vector<std::string> files() const {
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const auto& rec : srv->brain().queue()) out.push_back(rec.command);
        return out;
    }
};

TEST_F(SheetCommandsOnTheWire, EachChangeArrivesAsItsLines) {
    coutdvgrid* g = addgrid("MS1");
    ASSERT_NE(g, nullptr);
    const std::string ontop = "MakeOntopSheet -rcsname{MS1}";
    // The old selection is dropped first, so the command acts on this range alone and not on what
    // an earlier row had selected.
    auto select = [&](const CGXRange& r) {
        g->SetSelection(nullptr);
        g->SelectRange(r, TRUE, FALSE);
    };
    auto rename = [&] {
        mxtest::responder r{{mx::modal_kind::dialog, "", "", mxtest::run([](HWND w) {
                                 ::SetWindowTextA(::GetDlgItem(w, crgdlg::kedit), "Q1");
                                 mxtest::press_key(w, VK_RETURN);
                             }),
                             crgdlg::IDD}};
        EXPECT_EQ(view->dlg.renametab(), 0);
    };
    struct row {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> lines;  // the record's lines between the markers
    };
    // The rows share one sheet, so their order counts: each change starts from what the one before
    // left, and clearing comes last. Command numbers differ from grid numbers: grid column 4 is
    // sent as scol 3. Renaming the tab leaves the sheet's name MS1 in the later commands.
    const row rows[] = {
        {"sort rows",
         [&] {
             select(CGXRange().SetCols(3, 3));
             command(ID_TOOLS_SORTRASC);
         },
         {ontop, "*SortRows -fromrow{1} -rows{3} -bycol{asc "}},
        {"delete a row",
         [&] {
             select(CGXRange().SetRows(4));
             command(ID_EDIT_DELROWS);
         },
         {ontop, "*DeleteRows -info{"}},
        {"delete a column",
         [&] {
             select(CGXRange().SetCols(4));
             command(ID_EDIT_DELCOLS);
         },
         {ontop, "*DeleteCols -scol{3} -ncols{1}"}},
        {"rename the tab", rename, {ontop, "RenameSheet -tabname{Q1}"}},
        {"save as a user set",
         [&] {
             g_reply = {"usersets/top50", "Top fifty", "UserSetsCmd", 0, 0};
             command(ID_FILE_SET);
         },
         {ontop, "UserSetsCmd -op{saveuserset} -destpath{usersets/top50} -filedesc{Top fifty}"}},
        {"split into sets",
         [&] {
             // With 1 and 4 in the last two fields the answer becomes SplitSet with four sets. The
             // path is cut at its slash, usersets/top giving destpath usersets and basename top,
             // and the command word UserSetsCmd is not sent.
             g_reply = {"usersets/top", "Top fifty", "UserSetsCmd", 1, 4};
             command(ID_FILE_SET);
         },
         {ontop, "SplitSet -noset{4} -destpath{usersets} -basename{top} -filedesc{Top fifty}"}},
        {"clear the sheet",
         [&] {
             select(CGXRange());
             command(ID_EDIT_CLEARALL);
         },
         {"ClearSheet -rcsname{MS1}"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        srv->clear();
        // The size is noted after srv->clear(), and the new commands are looked for from this
        // position on.
        const std::size_t before = srv->brain().queue().size();
        ASSERT_EQ(view->getontop(), g);
        r.act();
        mxtest::pump();
        const auto got = files();
        ASSERT_EQ(got.size(), 1u);
        // "*" at the start of an expected line matches by its start.
        std::vector<std::string> lines;
        for (std::size_t from = 0; from < got[0].size();) {
            const std::size_t lf = got[0].find('\n', from);
            // Without a further line feed lf is npos, and the huge length makes substr take the
            // rest. A closing line feed adds no empty line, as from then equals the size.
            lines.push_back(got[0].substr(from, lf - from));
            from = lf == std::string::npos ? got[0].size() : lf + 1;
        }
        ASSERT_EQ(lines.size(), r.lines.size() + 2) << got[0];
        EXPECT_EQ(lines.front(), "DATA0");
        EXPECT_EQ(lines.back(), "DATA2");
        EXPECT_EQ(got[0].back(), '\n');
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            const std::string& want = r.lines[i];
            if (want[0] == '*')
                EXPECT_EQ(lines[i + 1].rfind(want.substr(1), 0), 0u) << lines[i + 1];
            else
                EXPECT_EQ(lines[i + 1], want);
        }
        // The stand-in takes each line as a command of its own, in order.
        const auto q = queued();
        ASSERT_EQ(q.size(), before + r.lines.size());
        // Takes off one outer blank per pass, at the end before the front, and stops on an empty
        // text; blanks inside a command still have to match.
        auto trimmed = [](std::string t) {
            while (!t.empty() && (t.back() == ' ' || t.front() == ' '))
                t.erase(t.back() == ' ' ? t.size() - 1 : 0, 1);
            return t;
        };
        for (std::size_t i = 0; i < r.lines.size(); ++i)
            EXPECT_EQ(trimmed(q[before + i]), trimmed(lines[i + 1]));
    }
    EXPECT_EQ(glob.querysent, 1);
}

}  // namespace
