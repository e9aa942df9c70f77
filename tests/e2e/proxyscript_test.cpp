// A network where only a proxy leads to the server, named by a proxy
// auto-config script: the client's first connection profile is of the type
// "Auto-Config Script" with the script the stand-in serves over http. The
// server's name (the access point and the worker) resolves nowhere, so
// every transfer of the client and of its notifier reaches it only when
// the script was run, was asked about the deployment's own address, and
// its proxy was taken. The user logs in, sends a query and sees the
// notifier's count of the queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client.h"

// A namespace of its own: the suites are built as one unit.
namespace proxyscript {

using e2e::StepLine;

std::string lines(const std::vector<std::string>& all) {
    std::string out;
    for (const std::string& l : all) out += l + "\n";
    return out;
}

// The script names the stand-in's proxy for the server's address only; a
// script asked about any other address (a placeholder) answers DIRECT,
// which cannot reach the server.
const char kRules[] =
    "rule\n"
    "listener http\n"
    "path /proxy.pac\n"
    "type application/x-ns-proxy-autoconfig\n"
    "body function FindProxyForURL(url, host) {\\n"
    "  if (dnsDomainIs(host, 'proxied.invalid') && !isResolvable(host) &&\\n"
    "      shExpMatch(url, 'https://proxied.invalid:{https}/*'))\\n"
    "    return 'PROXY 127.0.0.1:{proxy}; DIRECT';\\n"
    "  return 'DIRECT';\\n"
    "}\\n\n";

const char kResponder[] =
    "dialog 102 \"Merovanix Notification\" -> show\n"
    "dialog 333 \"\" -> show\n";

const char kDrive[] =
    "wait ready 150\n"
    "open \"Dividend Declarations\"\n"
    "wait ready 90\n"
    "click 1463\n"
    "wait ready 90\n"
    // The client starts the notifier every 30 seconds.
    "wait queuebox \"Queued: 1, Processing: 0</font>\" 100\n"
    "exit\n"
    "pause 10000\n"
    "mark \"still running after Exit\"\n"
    "close main\n";

class ProxyScript : public e2e::SharedRun<ProxyScript> {
protected:
    static void SetUpTestSuite() {
        e2e::RunSpec spec{"proxyscript", kResponder, kDrive, kRules, std::chrono::seconds(280), ""};
        spec.demo_delay_ms = 600000;  // the query stays queued
        spec.serverhost = standin::kProxiedHost;
        spec.profile1 =
            "-type{Auto-Config Script} -ip{} -port{0} -script{http://127.0.0.1:{http}/proxy.pac} -auth{0} "
            "-proxyauthtype{}";
        // The worker the login hands out has the same name.
        spec.prepare = [](const std::string& fixture) {
            const std::string users = fixture + "/users.ini";
            const std::string text = e2e::slurp(users);
            if (text.find("[demo]\n") == std::string::npos) return std::string("users.ini has no [demo]");
            return e2e::spill(users, e2e::replaced(text, "[demo]\n",
                                                   "[demo]\nworker=" + std::string(standin::kProxiedHost) +
                                                       ":{https}\n"))
                       ? std::string()
                       : std::string("cannot write users.ini");
        };
        start(spec);
    }
    // The stand-in's requests of a listener.
    static std::vector<standin::Recorded> of(const std::string& listener) {
        std::vector<standin::Recorded> out;
        for (const auto& r : run_->requests())
            if (r.listener == listener) out.push_back(r);
        return out;
    }
};

// The login, the query and the notifier's count all went through: the
// server's name is reachable through the script's proxy only.
TEST_F(ProxyScript, TheSessionRunsThroughTheScriptsProxy) {
    EXPECT_EQ(run_->failed_steps(), "") << run_->transcript();
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    int logins = 0, queries = 0;
    std::string received;
    for (const auto& r : of("https")) {
        if (r.field("kall") == "receptionist")
            received += r.field("work") + " " + std::to_string(r.status) + "\n";
        logins += r.field("kall") == "receptionist" && r.field("work") == "lg" && r.status == 200;
        queries += r.field("work") == "up" && r.field("type") == "query";
    }
    // One login.
    EXPECT_EQ(logins, 1) << received;
    EXPECT_EQ(queries, 1);
    // The queue box shows the notifier's page, which only its check of the
    // worker's queue, through the proxy too, can have counted.
    const StepLine* wait = run_->step("wait queuebox");
    ASSERT_NE(wait, nullptr);
    EXPECT_TRUE(wait->ok) << wait->detail;
    // Those counts are the stand-in's own: the records still waiting and
    // those being worked on.
    int queued = 0, processing = 0;
    for (const standin::QueueRecord& r : run_->server()->brain().queue()) {
        queued += r.status == "IN_QUEUE";
        processing += r.status == "PROCESSING";
    }
    const std::string shown =
        "Queued: " + std::to_string(queued) + ", Processing: " + std::to_string(processing) + "</font>";
    EXPECT_EQ(wait->words, "wait queuebox " + e2e::quoted(shown) + " 100");
}

// The proxy carried the tunnels to the server's name; the script was read
// from the stand-in and answered for the deployment's access point.
TEST_F(ProxyScript, TheProxySawTheTunnels) {
    const std::string server =
        std::string(standin::kProxiedHost) + ":" + std::to_string(run_->server()->port("https"));
    int tunnels = 0;
    std::string seen;
    for (const auto& r : of("proxy")) {
        seen += r.method + " " + r.target + " " + std::to_string(r.status) + "\n";
        tunnels += r.method == "CONNECT" && r.target == server && r.status == 200;
    }
    // Nothing else went through the proxy, and the client and each run of
    // its notifier took it (each opens a connection of its own; how many
    // more depends on how long each keeps one open).
    const int notifiers = static_cast<int>(run_->lines_matching("created 102").size());
    EXPECT_GE(notifiers, 1);
    EXPECT_EQ(static_cast<std::size_t>(tunnels), of("proxy").size()) << seen;
    EXPECT_GE(tunnels, 1 + notifiers) << seen;
    // The script was read by the client and by each notifier that showed
    // its window (one started as the client ends may read it and be gone
    // before it shows one).
    int scripts = 0;
    std::string asked;
    for (const auto& r : of("http")) {
        scripts += r.path == "/proxy.pac" && r.status == 200;
        asked += r.method + " " + r.target + " " + std::to_string(r.status) + "\n";
    }
    EXPECT_GE(scripts, 1 + notifiers) << asked;
    const std::string answered =
        "answers \"PROXY 127.0.0.1:" + std::to_string(run_->server()->port("proxy")) +
        "; DIRECT\" for https://" + server + "/";
    EXPECT_NE(run_->debuglog().find(answered), std::string::npos)
        << lines(run_->lines_matching("proxy")) << run_->debuglog().substr(0, 3000);
}

}  // namespace proxyscript
