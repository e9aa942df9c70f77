#pragma once
// What the suites of the client's server link share: the client's resources,
// a private working, temporary and configuration folder in the global
// state, the settings "Connections" at their defaults, the secret store's
// file backend, proxy discovery limited to the environment, and a stand-in
// server on 127.0.0.1 whose CA the client trusts ("<temp>/cacert.crt",
// 0600), named by the deployment values as the access point and the probe
// sites.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "envvar.h"
#include "link/net/downloader.h"
#include "link/net/host.h"
#include "link/net/user.h"
#include "secret/secret.h"
#include "server/standin.h"
#include "settings/cwini.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "link/ui/clienthost.h"
#include "win32/folders.h"
#include "xdg_env.h"

namespace uitest {

inline std::string setting(const char* section, const char* key) {
    char buf[2000] = "";
    if (cwini* item = winifind(section, key)) item->totext(buf);
    return buf;
}

inline int filemode(const std::string& path) {
    struct ::stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

inline bool exists(const std::string& path) {
    struct ::stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Writes bytes at dir/name, making the folders of name first.
inline std::string put(const mxtest::TempDir& dir, const std::string& name, const std::string& bytes) {
    for (std::size_t at = name.find('/'); at != std::string::npos; at = name.find('/', at + 1))
        ::mkdir(dir.file(name.substr(0, at)).c_str(), 0700);
    return dir.write(name, bytes);
}

class LinkUi : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::XdgEnv xdg;
    mxtest::EnvVar store{"MEROVANIX_SECRET_STORE", "file"};
    mxtest::EnvVar source{"MEROVANIX_PROXY_SOURCE", "env"};
    mxtest::EnvVar https{"https_proxy", nullptr};
    mxtest::EnvVar http{"http_proxy", nullptr};
    mxtest::EnvVar all{"all_proxy", nullptr};
    mxtest::TempDir work;
    mxtest::TempDir fix;
    mxtest::TempDir run;
    std::string tmp = work.file("tmp");
    std::unique_ptr<standin::Server> srv;

    void SetUp() override {
        saved_ = std::make_unique<globsave>();
        win32::set_secret_backend(win32::secret_backend::file);
        winidefaults("Connections");
        winidefaults("On_Merovanix_Start_Up");
        ::mkdir(tmp.c_str(), 0700);
        strncpyz(glob.workdir, work.path().c_str());
        strncpyz(glob.tmpdir, tmp.c_str());
        const std::string config = win32::config_dir();
        strncpyz(glob.uproxylog, (config + "/uproxy.log").c_str());
        strncpyz(glob.uproxy2log, (config + "/uproxy2.log").c_str());
        ::mkdir(work.file("masters").c_str(), 0700);
        strncpyz(glob.mastersdir, work.file("masters").c_str());
        mx::link::global_init();
        installclient();
    }
    void TearDown() override {
        srv.reset();
        winidefaults("Connections");
        winidefaults("On_Merovanix_Start_Up");
        saved_.reset();
        win32::set_secret_backend(win32::secret_backend::automatic);
    }

    // Starts the stand-in on the fixture folder as it is now; the client
    // trusts its CA and probes its https listener.
    void startserver() {
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        const std::string ca = tmp + "/cacert.crt";
        work.write("tmp/cacert.crt", mxtest::TempDir::read(srv->ca_path()));
        ::chmod(ca.c_str(), 0600);
        const std::string site = "127.0.0.1:" + std::to_string(srv->port("https"));
        strncpyz(glob.deploy.probes[0], site.c_str());
        strncpyz(glob.deploy.probes[1], site.c_str());
        strncpyz(glob.deploy.aphost, "127.0.0.1");
        glob.deploy.apport = srv->port("https");
    }
    // A logged-in session of "ann" on the stand-in's https worker.
    void login() {
        srv->brain().set_logged_in("ann");
        cuser& u = getclientuser();
        u.setloginid("ann");
        u.setuid("U1");
        u.setworker(("127.0.0.1:" + std::to_string(srv->port("https"))).c_str());
    }
    void logout() {
        cuser& u = getclientuser();
        u.setloginid("");
        u.setuid("");
    }
    int requests(const std::string& listener = "") const {
        int n = 0;
        for (const auto& r : srv->requests()) n += listener.empty() || r.listener == listener ? 1 : 0;
        return n;
    }

private:
    // The fields of the global state a test changes, put back afterwards.
    struct globsave {
        char workdir[cglob::kfolder], tmpdir[cglob::kfolder], mastersdir[cglob::kfolder];
        char uproxylog[cglob::kfolder], uproxy2log[cglob::kfolder], dbtimestamp[cglob::ktext];
        settings::cdeploy deploy;
        globsave() : deploy(glob.deploy) {
            strncpyz(workdir, glob.workdir);
            strncpyz(tmpdir, glob.tmpdir);
            strncpyz(mastersdir, glob.mastersdir);
            strncpyz(uproxylog, glob.uproxylog);
            strncpyz(uproxy2log, glob.uproxy2log);
            strncpyz(dbtimestamp, glob.dbtimestamp);
        }
        ~globsave() {
            strncpyz(glob.workdir, workdir);
            strncpyz(glob.tmpdir, tmpdir);
            strncpyz(glob.mastersdir, mastersdir);
            strncpyz(glob.uproxylog, uproxylog);
            strncpyz(glob.uproxy2log, uproxy2log);
            strncpyz(glob.dbtimestamp, dbtimestamp);
            glob.deploy = deploy;
        }
    };
    std::unique_ptr<globsave> saved_;
};

}  // namespace uitest
