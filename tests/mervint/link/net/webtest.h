#pragma once
// What the server-protocol suites share: a stand-in started on a fixture
// folder of the test's own (users.ini and whatever the test adds), a test
// host that names the stand-in as the access point, the worker and the
// article server, a session record, a downloader and a cwebtask over them.
#include <dirent.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "linktest.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "textutil/dlog.h"
#include "unzip/unzip.h"

namespace webtest {

// The parts of a recorded request: "name=value", "name@file=bytes" for a
// file part.
inline std::vector<std::string> parts(const standin::Recorded& r) {
    std::vector<std::string> out;
    for (const auto& p : r.parts)
        out.push_back(p.filename.empty() ? p.name + "=" + p.data : p.name + "@" + p.filename + "=" + p.data);
    return out;
}

// A zip written by libzip: members in order (name, bytes); a name ending in
// "@" is a symbolic link to the bytes.
inline std::string zipbytes(const mxtest::TempDir& dir,
                            const std::vector<std::pair<std::string, std::string>>& members) {
    const std::string path = dir.file("made.zip");
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za) return "";
    for (const auto& [name, bytes] : members) {
        const bool link = !name.empty() && name.back() == '@';
        const std::string n = link ? name.substr(0, name.size() - 1) : name;
        zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
        const zip_int64_t i = zip_file_add(za, n.c_str(), src, ZIP_FL_ENC_RAW);
        // Empty members are stored: a deflater per member makes a zip of
        // thousands of them slow to write.
        if (i >= 0 && bytes.empty())
            zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        if (i >= 0 && link)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
    }
    if (zip_close(za) != 0) return "";
    std::string out = mxtest::TempDir::read(path);
    ::unlink(path.c_str());
    return out;
}

// Names in a folder (no "." or "..").
inline std::vector<std::string> names(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.emplace_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class WebTest : public ::testing::Test {
protected:
    mxtest::TempDir tmp;  // the temporary folder of the host
    mxtest::TempDir run;
    mxtest::TempDir fix;
    mxtest::TempDir out;  // the caller's folders
    std::unique_ptr<standin::Server> srv;
    linktest::testhost host;
    linktest::msgboxes boxes;
    std::unique_ptr<cdownloader> dl;
    std::unique_ptr<cuser> user;
    std::unique_ptr<cwebtask> web;
    std::string users =
        "[ann]\npassword=pw\nuid=U1\naddprd=1|2\naboutus=About Ann\nmessage=Welcome\n"
        "errtitle=Hello\nmsgtype=Minor\nhas_agree_lisc= y \nagree_pdf_url= http://x/terms.pdf \n";

    // Adds files to the fixture folder before the server starts.
    virtual void fixture() {}

    void SetUp() override {
        mx::link::global_init();
        win32::unzip_register();
        cwebtask::multiplelogin = 0;
        fix.write("users.ini", users);
        fixture();
        srv = std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        host.temp = tmp.path();
        host.cabundle = mxtest::TempDir::read(srv->ca_path());
        host.primary = "127.0.0.1:" + std::to_string(srv->port("https"));
        host.fallback = host.primary;
        host.loginaddr = srv->url("https") + "/divuro/bin/sr.php";
        host.curaddr = host.loginaddr;
        host.article = srv->url("https") + "/divuro/bin/sr.php";
        host.messages = true;
        host.profiles = {{"Profile1", "-type{Direct}"}, {"Profile2", "-type{Direct}"}};
        dl = std::make_unique<cdownloader>(&host);
        user = std::make_unique<cuser>();
        web = std::make_unique<cwebtask>(*user, *dl);
    }

    // A session as after the login: the brain knows the user, the record
    // holds the login id, user id and worker host.
    void session() {
        srv->brain().set_logged_in("ann");
        user->setloginid("ann");
        user->setuid("U1");
        user->setworker(("127.0.0.1:" + std::to_string(srv->port("https"))).c_str());
    }

    // A fixture file under its folders (made as needed).
    void put(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(fix.file(rel)).parent_path());
        fix.write(rel, bytes);
    }

    void rules(const std::string& text) {
        std::string err;
        ASSERT_TRUE(srv->add_rules_text(text, &err)) << err;
    }

    // The requests to the worker path (the probe left out).
    std::vector<standin::Recorded> posts() const {
        std::vector<standin::Recorded> out;
        for (auto& r : srv->requests())
            if (r.path == "/divuro/bin/sr.php") out.push_back(r);
        return out;
    }

    // Reply files (prefix, tick number, extension) left in a folder.
    static std::vector<std::string> replyfiles(const std::string& dir) {
        static const std::regex reply("^[a-z]+-?[0-9]{8,}(\\..*)?$");
        std::vector<std::string> out;
        for (auto& n : names(dir))
            if (std::regex_match(n, reply)) out.push_back(n);
        return out;
    }

    // The files the operations left in the temporary folder (the CA bundle
    // is the downloader's own).
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (auto& n : names(tmp.path()))
            if (n != "cacert.crt") out.push_back(n);
        return out;
    }
};

}  // namespace webtest
