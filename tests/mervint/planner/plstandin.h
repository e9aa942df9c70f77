#pragma once
// plstandin (planner stand-in link): what the queue and history page
// suites share to reach the stand-in: a test host naming the stand-in as
// the access point and the worker, a downloader, a session record of
// "alice" (uid U1) and a cwebtask over them. The fixture owns the
// stand-in; this only points at it, and installs the task in glob.
#include <memory>
#include <string>

#include "core/cglob.h"
#include "linktest.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "server/standin.h"
#include "tempdir.h"

namespace pltest {

struct standinweb {
    linktest::testhost nethost;
    std::unique_ptr<cdownloader> dl;
    std::unique_ptr<cuser> user;
    std::unique_ptr<cwebtask> web;

    // Points nethost at srv (temporaries in temp), logs "alice" in on srv
    // and in user, and installs web in glob. srv must be running.
    void login(standin::Server& srv, const std::string& temp) {
        nethost.temp = temp;
        nethost.cabundle = mxtest::TempDir::read(srv.ca_path());
        nethost.primary = "127.0.0.1:" + std::to_string(srv.port("https"));
        nethost.fallback = nethost.primary;
        nethost.loginaddr = srv.url("https") + "/divuro/bin/sr.php";
        nethost.curaddr = nethost.loginaddr;
        nethost.messages = false;
        nethost.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
        dl = std::make_unique<cdownloader>(&nethost);
        user = std::make_unique<cuser>();
        web = std::make_unique<cwebtask>(*user, *dl);
        srv.brain().set_logged_in("alice");
        user->setloginid("alice");
        user->setuid("U1");
        user->setworker(("127.0.0.1:" + std::to_string(srv.port("https"))).c_str());
        glob.install(web.get());
    }
};

}  // namespace pltest
