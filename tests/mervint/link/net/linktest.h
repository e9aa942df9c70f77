#pragma once
// What the server link's suites share: a host whose inputs the test sets, a
// progress window that records what it is asked, the status lines of a
// download, the message boxes asked of the UI table, and a fixture with a
// fresh stand-in server on 127.0.0.1. Header only, so that the notifier
// suite (its own executable) uses the same helpers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/net/downloader.h"
#include "link/net/host.h"
#include "server/packing.h"
#include "server/standin.h"
#include "tempdir.h"
#include "win32/ui.h"

namespace linktest {

// The status lines a download sent, and the reply file as the callback saw
// it when it was handed the destination path.
struct lines {
    std::vector<std::string> got;
    std::string dest;
    std::string destbody;

    static int cb(void* ctx, const char* text) {
        auto* l = static_cast<lines*>(ctx);
        l->got.emplace_back(text);
        if (!l->dest.empty() && l->dest == text) l->destbody = mxtest::TempDir::read(text);
        return 0;
    }
};

// An expected line matches exactly, or by its start when it ends in "*".
inline bool linematch(const std::string& want, const std::string& got) {
    if (!want.empty() && want.back() == '*')
        return got.compare(0, want.size() - 1, want, 0, want.size() - 1) == 0;
    return want == got;
}

inline void expectlines(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    std::string all;
    for (const auto& g : got) all += "\n  " + g;
    ASSERT_EQ(want.size(), got.size()) << "lines:" << all;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_TRUE(linematch(want[i], got[i])) << i << ": " << got[i];
}

// The downloader's status lines of an attempt.
inline std::string profileline(const std::string& name, const std::string& type) {
    return "PROFILE$Download Data Using Connection Profile: \"" + name + "\" [" + type + "]";
}
inline std::string doneline(const std::string& name) {
    return "DOWNLOAD$Download Successful with: \"" + name + "\"";
}
inline std::string connerrline(int n, const std::string& name, const std::string& type) {
    return "count:" + std::to_string(n) + " CONNERR$Cannot establish connection with: \"" + name + "\" [" +
           type + "]";
}

// Replaces every {name} of the map in text.
inline std::string fill(std::string text, const std::map<std::string, std::string>& vars) {
    for (const auto& [k, v] : vars) {
        const std::string key = "{" + k + "}";
        for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), v);
    }
    return text;
}

// What a recording progress window was asked, one text per call.
struct progresslog {
    std::vector<std::string> calls;
    std::vector<std::int64_t> steps;
    std::vector<std::string> texts;  // type 5
    int stopstate = 0;
    // Called at every type-5 text (inside libcurl's progress callback).
    std::function<void()> ontext;
};

class recprogress : public mx::link::progress {
public:
    explicit recprogress(progresslog* log) : log_(log) {}
    int create() override { return note("create"), made_ = true, 1; }
    int exists() override { return made_ ? 1 : 0; }
    void setmsg(const char* text, int type) override {
        note("setmsg " + std::to_string(type) + " " + text);
        if (type == 5) {
            log_->texts.emplace_back(text);
            if (log_->ontext) log_->ontext();
        }
    }
    void hideitem(int id) override { note("hide " + std::to_string(id)); }
    void showanim(int show) override { note("showanim " + std::to_string(show)); }
    void show() override { note("show"); }
    void startanim(int type) override { note("startanim " + std::to_string(type)); }
    void lockparent(int lock) override { note("lockparent " + std::to_string(lock)); }
    void setrange(std::int64_t lo, std::int64_t hi, int type, std::int64_t pos) override {
        note("setrange " + std::to_string(lo) + " " + std::to_string(hi) + " " + std::to_string(type) + " " +
             std::to_string(pos));
    }
    void setpos(std::int64_t pos, int type) override {
        note("setpos " + std::to_string(pos) + " " + std::to_string(type));
    }
    void setstep(std::int64_t step, int type) override {
        log_->steps.push_back(step);
        note("setstep " + std::to_string(type));
    }
    void stepit(int type, std::int64_t delta) override {
        note("stepit " + std::to_string(type) + " " + std::to_string(delta));
    }
    int stopstate() override { return log_->stopstate; }
    void destroy() override {
        note("destroy");
        made_ = false;
    }

private:
    void note(const std::string& s) { log_->calls.push_back(s); }
    progresslog* log_;
    bool made_ = false;
};

// A host whose every input the test sets; the client's answers by default.
class testhost : public mx::link::host {
public:
    std::string temp;
    mx::link::connsettings cs;
    std::map<std::string, std::string> profiles;  // stored texts; a missing name is a missing setting
    std::vector<std::pair<std::string, std::string>> updates;
    std::string first;
    std::string user, password;           // saved proxy credentials
    std::vector<std::string> loginasked;  // profiles whose credentials were asked for
    int proxyrc = 0;
    std::string proxyanswer;
    std::string cabundle;  // what ensurecafile writes; "" fails
    int ensured = 0;
    std::string primary = "probe.merovanix.invalid", fallback = "probe2.merovanix.invalid";
    progresslog* progress = nullptr;  // null: no progress window
    bool messages = true;
    bool conntype = true;
    // The server protocol's inputs: the access points (an empty address is
    // none), the article server, and the local folder of each folder word
    // for the file check.
    std::string loginproduct = "MERVINT", loginaddr;
    std::string curproduct = "MERVINT", curaddr;
    std::string article;
    std::map<std::string, std::string> folders;

    int tempdir(char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", temp.c_str());
        return temp.empty() ? -1 : 0;
    }
    mx::link::connsettings settings() override { return cs; }
    int storedprofile(const char* name, char* buf, int size) override {
        auto it = profiles.find(name);
        if (it == profiles.end()) return -1;
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", it->second.c_str());
        return 0;
    }
    void updateprofile(const char* name, const char* stored) override { updates.emplace_back(name, stored); }
    void firstprofile(char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", first.c_str());
    }
    void proxylogin(const char* profile, char* u, int usize, char* p, int psize) override {
        loginasked.emplace_back(profile ? profile : "null");
        if (!profile || !*profile) return;
        std::snprintf(u, static_cast<std::size_t>(usize), "%s", user.c_str());
        std::snprintf(p, static_cast<std::size_t>(psize), "%s", password.c_str());
    }
    int proxyforurl(char* buf, int size, const char*) override {
        if (proxyrc == 0) std::snprintf(buf, static_cast<std::size_t>(size), "%s", proxyanswer.c_str());
        return proxyrc;
    }
    int ensurecafile(const char* path) override {
        ++ensured;
        if (cabundle.empty()) return -1;
        return writefile(path, cabundle, 0600) ? 0 : -1;
    }
    void probesites(char* p, int psize, char* f, int fsize) override {
        std::snprintf(p, static_cast<std::size_t>(psize), "%s", primary.c_str());
        std::snprintf(f, static_cast<std::size_t>(fsize), "%s", fallback.c_str());
    }
    std::unique_ptr<mx::link::progress> makeprogress() override {
        if (!progress) return nullptr;
        return std::make_unique<recprogress>(progress);
    }
    bool maymessage() override { return messages; }
    bool conntypeinerror() override { return conntype; }
    int loginpoint(char* product, int psize, char* address, int asize) override {
        return point(loginproduct, loginaddr, product, psize, address, asize);
    }
    int curpoint(char* product, int psize, char* address, int asize) override {
        return point(curproduct, curaddr, product, psize, address, asize);
    }
    void workerscheme(const char*, char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s",
                      curaddr.rfind("http:", 0) == 0 ? "http" : "https");
    }
    void articleserver(char* buf, int size) override {
        std::snprintf(buf, static_cast<std::size_t>(size), "%s", article.c_str());
    }
    // The file check against the folders map, the MD5 by the stand-in's
    // own helper.
    int checkfile(const char* line, mx::link::md5entry* e) override {
        std::string type = option(line, "-type");
        const std::string file = option(line, "-file"), csum = option(line, "-csum");
        while (!type.empty() && type[0] == '/') type.erase(0, 1);
        if (e) {
            std::snprintf(e->type, sizeof e->type, "%s", type.c_str());
            std::snprintf(e->file, sizeof e->file, "%s", file.c_str());
            std::snprintf(e->csum, sizeof e->csum, "%s", csum.c_str());
        }
        if (type.empty() || file.empty() || csum.empty()) return -1;
        auto it = folders.find(type);
        std::string bytes;
        if (it == folders.end() || !standin::read_file(it->second + "/" + file, bytes)) return 0;
        return standin::md5_hex(bytes) == csum ? 1 : 0;
    }
    char* mapmd5entry(char* dst, int size, const char* list) override {
        return mx::link::md5guide(dst, size, list);
    }

    // The bracketed value of an option ("-file{x}"), "" when absent.
    static std::string option(const char* line, const std::string& key) {
        const std::string text = line ? line : "";
        const std::size_t at = text.find(key + "{");
        if (at == std::string::npos) return "";
        const std::size_t from = at + key.size() + 1, to = text.find('}', from);
        return to == std::string::npos ? "" : text.substr(from, to - from);
    }
    static int point(const std::string& product, const std::string& address, char* p, int psize, char* a,
                     int asize) {
        if (address.empty()) return -1;
        std::snprintf(p, static_cast<std::size_t>(psize), "%s", product.c_str());
        std::snprintf(a, static_cast<std::size_t>(asize), "%s", address.c_str());
        return 0;
    }
    static bool writefile(const std::string& path, const std::string& bytes, mode_t mode) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return false;
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = std::fclose(f) == 0 && ok;
        return ok && ::chmod(path.c_str(), mode) == 0;
    }
};

// The message boxes asked of the UI table while an object lives.
class msgboxes {
public:
    msgboxes() {
        texts().clear();
        win32::ui_table t{};
        t.message_box = [](HWND, const char* text, const char*, UINT) {
            texts().emplace_back(text ? text : "");
            return 1;
        };
        win32::set_ui_table(&t);
    }
    ~msgboxes() { win32::set_ui_table(nullptr); }
    msgboxes(const msgboxes&) = delete;
    msgboxes& operator=(const msgboxes&) = delete;
    static std::vector<std::string>& texts() {
        static std::vector<std::string> t;
        return t;
    }
};

inline std::chrono::steady_clock::time_point in_ms(int ms) {
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
}

// A stand-in server and a test host with a private temporary folder that
// trusts the stand-in's CA.
class LinkTest : public ::testing::Test {
protected:
    mxtest::TempDir tmp;
    mxtest::TempDir run;
    std::unique_ptr<standin::Server> srv;
    testhost host;
    msgboxes boxes;

    void SetUp() override {
        mx::link::global_init();
        srv = std::make_unique<standin::Server>(standin::Options{"", run.path(), true, {}});
        ASSERT_TRUE(srv->ok()) << srv->error();
        host.temp = tmp.path();
        host.cabundle = mxtest::TempDir::read(srv->ca_path());
        host.primary = "127.0.0.1:" + std::to_string(srv->port("https"));
        host.fallback = host.primary;
    }

    std::string dest() const { return tmp.file("out.dat"); }
    std::string url(const std::string& listener, const std::string& path = "/favicon.ico") const {
        return srv->url(listener) + path;
    }
    std::string proxyport() const { return std::to_string(srv->port("proxy")); }
    std::map<std::string, std::string> vars() const {
        return {{"http", url("http")},
                {"https", url("https")},
                {"proxy", proxyport()},
                {"dest", dest()},
                {"gone", url("http", "/gone")}};
    }
    // Requests seen by the stand-in's own listeners / by its proxy.
    int served() const { return count(false); }
    int proxied() const { return count(true); }
    void rules(const std::string& text) {
        std::string err;
        ASSERT_TRUE(srv->add_rules_text(text, &err)) << err;
    }
    void proxymode(standin::ProxyAuth m, const std::string& user = "puser",
                   const std::string& password = "ppass") {
        standin::ProxyConfig c;
        c.mode = m;
        c.user = user;
        c.password = password;
        srv->set_proxy(c);
    }
    static bool exists(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0;
    }

private:
    int count(bool proxy) const {
        int n = 0;
        for (const auto& r : srv->requests()) n += (r.listener == "proxy") == proxy ? 1 : 0;
        return n;
    }
};

}  // namespace linktest
