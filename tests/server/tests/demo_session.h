#pragma once
// The demo data set as scripts/run makes it, served by an in-process
// stand-in: the checked-in fixture copied into a folder of the test's own,
// mx-demo-fixture run over it, the stand-in started with the run's
// password, and the demo user's posts (login, downloads, the send file).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "helpers.h"
#include "server/standin.h"
#include "tempdir.h"

namespace sttest {

struct DemoSession : ::testing::Test {
    mxtest::TempDir fix, run;
    std::unique_ptr<standin::Server> srv;
    static constexpr char kPassword[] = "Demo-Run-42";

    void SetUp() override {
        std::filesystem::copy(
            MX_DEMO_FIXTURE, fix.path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        const std::string cmd = std::string(MX_DEMO_FIXTURE_PROGRAM) + " '" + fix.path() + "' >/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        srv =
            std::make_unique<standin::Server>(standin::Options{fix.path(), run.path(), true, {}}, kPassword);
        ASSERT_TRUE(srv->ok()) << srv->error();
    }
    Got post(const std::vector<FormPart>& parts) {
        return sttest::post(srv->url("http") + "/divuro/bin/sr.php", parts);
    }
    Got login(const std::string& work, const std::string& pw) {
        return post({{"kall", "receptionist", ""},
                     {"work", work, ""},
                     {"builddt", "20240101", ""},
                     {"product", "MERVINT", ""},
                     {"loginid", "demo", ""},
                     {"password", pw, ""}});
    }
    Got gd(const std::string& type, const std::string& filename, const std::string& ext,
           const std::string& guide) {
        return post({{"kall", "worker", ""},
                     {"work", "gd", ""},
                     {"loginid", "demo", ""},
                     {"filename", filename, ""},
                     {"type", type, ""},
                     {"ext", ext, ""},
                     {"uid", "D1", ""},
                     {"guide", guide, ""}});
    }
    // Sends commands as the query queue does ("DATA0", command, "DATA2").
    Got send(const std::vector<std::string>& commands) {
        std::string file;
        for (const std::string& c : commands) file += "DATA0\n" + c + "\nDATA2\n";
        return post({{"kall", "worker", ""},
                     {"loginid", "demo", ""},
                     {"uid", "D1", ""},
                     {"work", "up", ""},
                     {"type", "query", ""},
                     {"filename", file, "qqueue.que"},
                     {"guide", "", ""}});
    }
    // A member of a zip, or "<missing>".
    static std::string member(const std::string& zip, const std::string& name) {
        for (auto& [n, bytes] : zip_members(zip))
            if (n == name) return bytes;
        return "<missing>";
    }
};

}  // namespace sttest
