// Where the desktop keeps its proxy settings: KDE's kioslaverc, GNOME's
// gsettings schema, and the proxy environment variables.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "win32/clock.h"
#include "win32/files.h"
#include "win32/folders.h"
#include "win32/handles.h"
#include "win32/log.h"
#include "win32/process.h"
#include "winhttp/proxy.h"

namespace win32 {
namespace proxy_detail {
namespace {

std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return s.substr(b, e - b);
}

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// The first of a lower-case variable and its upper-case form that is set.
std::string env_pair(const char* lower, const char* upper) {
    std::string v = env(lower);
    return v.empty() ? env(upper) : v;
}

void set_manual(const std::string& http_text, const std::string& https_text, const std::string& bypass,
                proxy_config* out) {
    if (bypass_all(bypass)) return;  // "*": no host goes through a proxy
    out->proxy = winhttp_form(host_port(http_text), host_port(https_text));
    out->bypass = bypass_list(bypass);
}

// GVariant text of a string: 'text' with backslash escapes.
std::string gv_string(const std::string& v, std::size_t* pos) {
    std::string out;
    std::size_t i = *pos;
    while (i < v.size() && v[i] != '\'' && v[i] != '"') ++i;
    if (i >= v.size()) {
        *pos = v.size();
        return out;
    }
    char q = v[i++];
    for (; i < v.size() && v[i] != q; ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        out += v[i];
    }
    *pos = i < v.size() ? i + 1 : i;
    return out;
}

std::string gv_one(const std::string& v) {
    std::size_t pos = 0;
    return gv_string(v, &pos);
}

std::string gv_list(const std::string& v) {
    std::string out;
    std::size_t pos = 0;
    while (pos < v.size()) {
        std::string item = gv_string(v, &pos);
        if (!item.empty()) out += (out.empty() ? "" : ",") + item;
    }
    return out;
}

std::string read_text_file(const std::string& path) {
    std::FILE* f = win32::fopen(path.c_str(), "rb");
    if (!f) return std::string();
    std::string text;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() < (1u << 20)) text.append(buf, n);
    std::fclose(f);
    return text;
}

// Runs gsettings without a shell and answers its output; "" when it cannot
// run or does not finish within two seconds (it is stopped then).
std::string run_gsettings() {
    int pipefd[2];
    if (pipe2(pipefd, O_CLOEXEC) != 0) return std::string();
    int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    spawn_options opt;
    opt.fds = {{1, pipefd[1]}};
    if (null_fd >= 0) {
        opt.fds.push_back({0, null_fd});
        opt.fds.push_back({2, null_fd});
    }
    HANDLE proc = spawn({"gsettings", "list-recursively", "org.gnome.system.proxy"}, opt);
    ::close(pipefd[1]);
    if (null_fd >= 0) ::close(null_fd);
    if (!proc) {
        ::close(pipefd[0]);
        return std::string();
    }
    const std::int64_t deadline = monotonic_usec() + 2000000;
    std::string out;
    bool complete = false;
    for (;;) {
        std::int64_t left = (deadline - monotonic_usec()) / 1000;
        if (left <= 0) break;
        pollfd pf{pipefd[0], POLLIN, 0};
        int r = ::poll(&pf, 1, static_cast<int>(left > 200 ? 200 : left));
        if (r < 0 && errno != EINTR) break;
        if (r <= 0) continue;
        char buf[4096];
        ssize_t n = ::read(pipefd[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        if (out.size() < (1u << 20)) out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipefd[0]);
    std::int64_t left_ms = (deadline - monotonic_usec()) / 1000;
    if (!complete ||
        WaitForSingleObject(proc, static_cast<DWORD>(left_ms > 0 ? left_ms : 0)) != WAIT_OBJECT_0) {
        logf("proxy discovery: gsettings did not answer within 2 seconds");
        TerminateProcess(proc, 1);
        WaitForSingleObject(proc, 1000);
        complete = false;
    }
    DWORD code = 1;
    if (complete && (!GetExitCodeProcess(proc, &code) || code != 0)) complete = false;
    CloseHandle(proc);
    return complete ? out : std::string();
}

std::string kioslaverc_path() {
    std::string base = env("XDG_CONFIG_HOME");
    if (base.empty() || base[0] != '/') base = home_dir() + "/.config";
    return base + "/kioslaverc";
}

}  // namespace

bool from_kde(const std::string& text, proxy_config* out) {
    std::map<std::string, std::string> keys;
    bool in_section = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            in_section = line == "[Proxy Settings]";
            continue;
        }
        if (!in_section) continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = trim(line.substr(0, eq));
        std::size_t flag = k.find('[');  // "httpProxy[$e]"
        if (flag != std::string::npos) k = trim(k.substr(0, flag));
        keys[k] = trim(line.substr(eq + 1));
    }
    auto type = keys.find("ProxyType");
    if (type == keys.end()) return false;
    *out = proxy_config();
    const std::string& t = type->second;
    if (t == "1") {
        std::string bypass = keys["ReversedException"] == "true" ? std::string() : keys["NoProxyFor"];
        set_manual(keys["httpProxy"], keys["httpsProxy"], bypass, out);
    } else if (t == "2") {
        out->script = keys["Proxy Config Script"];
    } else if (t == "3") {
        out->auto_detect = true;
    } else if (t == "4") {
        // The keys name the environment variables to read.
        auto var = [&](const char* key) {
            std::string name = keys[key];
            return name.empty() ? std::string() : env(name.c_str());
        };
        set_manual(var("httpProxy"), var("httpsProxy"), var("NoProxyFor"), out);
    }
    return true;
}

bool from_gsettings(const std::string& listing, proxy_config* out) {
    std::map<std::string, std::string> keys;  // "http host" -> value text
    const std::string root = "org.gnome.system.proxy";
    std::size_t pos = 0;
    while (pos < listing.size()) {
        std::size_t end = listing.find('\n', pos);
        if (end == std::string::npos) end = listing.size();
        std::string line = trim(listing.substr(pos, end - pos));
        pos = end + 1;
        if (line.compare(0, root.size(), root) != 0) continue;
        std::size_t sp1 = line.find(' ');
        if (sp1 == std::string::npos) continue;
        std::size_t sp2 = line.find(' ', sp1 + 1);
        if (sp2 == std::string::npos) continue;
        std::string schema = line.substr(root.size(), sp1 - root.size());  // "" or ".http"
        if (!schema.empty() && schema[0] == '.') schema = schema.substr(1) + " ";
        keys[schema + line.substr(sp1 + 1, sp2 - sp1 - 1)] = trim(line.substr(sp2 + 1));
    }
    auto mode = keys.find("mode");
    if (mode == keys.end()) return false;
    *out = proxy_config();
    std::string m = gv_one(mode->second);
    if (m == "manual") {
        auto server = [&](const char* proto) {
            std::string host = gv_one(keys[std::string(proto) + " host"]);
            std::string port = trim(keys[std::string(proto) + " port"]);
            if (host.empty() || port.empty() || port == "0") return std::string();
            return host + ":" + port;
        };
        set_manual(server("http"), server("https"), gv_list(keys["ignore-hosts"]), out);
    } else if (m == "auto") {
        out->script = gv_one(keys["autoconfig-url"]);
        if (out->script.empty()) out->auto_detect = true;
    }
    return true;
}

bool from_environment(proxy_config* out) {
    *out = proxy_config();
    std::string all = env_pair("all_proxy", "ALL_PROXY");
    std::string http = env_pair("http_proxy", "HTTP_PROXY");
    std::string https = env_pair("https_proxy", "HTTPS_PROXY");
    if (http.empty()) http = all;
    if (https.empty()) https = all;
    set_manual(http, https, env_pair("no_proxy", "NO_PROXY"), out);
    return !out->proxy.empty();
}

}  // namespace proxy_detail

proxy_config discover_proxy() {
    using namespace proxy_detail;
    proxy_config cfg;
    std::string source = env("MEROVANIX_PROXY_SOURCE");
    auto kde = [&] { return from_kde(read_text_file(kioslaverc_path()), &cfg); };
    auto gnome = [&] {
        std::string listing = run_gsettings();
        return !listing.empty() && from_gsettings(listing, &cfg);
    };
    if (source == "env") {
        from_environment(&cfg);
        return cfg;
    }
    if (source == "kde") {
        if (!kde()) cfg = proxy_config();
        return cfg;
    }
    if (source == "gnome") {
        if (!gnome()) cfg = proxy_config();
        return cfg;
    }
    bool gnome_desktop = env("XDG_CURRENT_DESKTOP").find("GNOME") != std::string::npos;
    if (gnome_desktop ? (gnome() || kde()) : (kde() || gnome())) return cfg;
    from_environment(&cfg);
    return cfg;
}

}  // namespace win32
