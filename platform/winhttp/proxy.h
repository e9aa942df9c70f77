#pragma once
// Proxy discovery behind WinHttpGetIEProxyConfigForCurrentUser. Sources, in
// order: KDE's settings ($XDG_CONFIG_HOME/kioslaverc), else GNOME's
// ("gsettings list-recursively org.gnome.system.proxy", started without a
// shell, given 2 seconds), else the environment (https_proxy, http_proxy,
// all_proxy, no_proxy, upper-case forms too). GNOME's is asked first on a
// GNOME desktop. MEROVANIX_PROXY_SOURCE=env limits discovery to the
// environment (tests never read the desktop's settings); "kde" and "gnome"
// name a single source. Credentials are stripped and nothing found is logged.
#include <string>

namespace win32 {

struct proxy_config {
    bool auto_detect = false;
    std::string script;  // auto-config script address
    std::string proxy;   // WinHTTP form, "" for none
    std::string bypass;  // ";"-separated hosts, "" for none
};

// Always answers a configuration (direct when no source names a proxy).
proxy_config discover_proxy();

namespace proxy_detail {

// "scheme://user:password@host:port/path", "host:port", "host port" (KDE)
// -> "host:port" with credentials dropped; "" for an unusable text (no host,
// a bad port, a SOCKS proxy). A missing port is 443 for https://, else 1080.
std::string host_port(const std::string& text);
// "host:port" when both are equal; "http=..;https=.." when they differ; one
// part when only one is set; "" when neither.
std::string winhttp_form(const std::string& http, const std::string& https);
// A list separated by commas, blanks or ";" into WinHTTP's ";" form.
std::string bypass_list(const std::string& list);
// Whether a bypass list (no_proxy) holds "*", which turns proxies off.
bool bypass_all(const std::string& list);

// The sources' parsers, on the texts of their files or tools. getenv is
// used for KDE's "take the environment" type. false: the source has no
// proxy settings.
bool from_kde(const std::string& kioslaverc, proxy_config* out);
bool from_gsettings(const std::string& listing, proxy_config* out);
bool from_environment(proxy_config* out);

// The same script address is logged once; the reset for tests.
void reset_script_log();
bool script_first_seen(const std::string& url);

}  // namespace proxy_detail
}  // namespace win32
