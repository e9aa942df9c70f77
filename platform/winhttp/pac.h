#pragma once
// Proxy auto-config (PAC) scripts, as WinHttpGetProxyForUrl runs them. A
// script is read (http://, https:// or file:// address, or a plain path;
// never through a proxy), run in a fresh duktape heap beside the standard
// helper functions (isPlainHostName, dnsDomainIs, localHostOrDomainIs,
// isResolvable, isInNet, dnsResolve, myIpAddress, dnsDomainLevels,
// shExpMatch, weekdayRange, dateRange, timeRange), and its answer to
// FindProxyForURL(url, host) becomes WinHTTP's proxy list. Each run has a
// budget of time and memory: a script that overruns it, throws, or answers
// nothing usable is a failure with its reason, never a hang or a crash.
// Read scripts are kept for a while (pac_script); nothing else is kept.
#include <cstddef>
#include <cstdint>
#include <string>

namespace win32 {

struct pac_limits {
    std::size_t script_bytes = 1u << 20;  // a longer script is refused
    int fetch_ms = 20000;                 // reading a script over the network (10 s to connect)
    int run_ms = 5000;                    // the script's top level and the call, together
    std::size_t heap_bytes = 64u << 20;   // the engine's memory
    std::int64_t now_ms = -1;             // the date helpers' clock (ms since 1970); -1: the system's
};

// Reads the script at url into *text. false with the reason in *why (a
// bad address, no answer, an HTTP status of 400 or more, too long).
bool pac_fetch(const std::string& url, const pac_limits& lim, std::string* text, std::string* why) noexcept;
// pac_fetch with its answers kept: a script read for 5 minutes, a failure
// for 30 seconds, so a script server that is down does not delay every
// transfer. pac_forget empties the store (tests, a changed setting).
bool pac_script(const std::string& url, const pac_limits& lim, std::string* text, std::string* why) noexcept;
void pac_forget() noexcept;

// Runs the script text and calls FindProxyForURL(url, host); its answer,
// as text, into *answer. false with the reason in *why: the script does
// not compile, throws, defines no FindProxyForURL, answers no string, or
// overruns its budget.
bool pac_run(const std::string& text, const std::string& url, const std::string& host, const pac_limits& lim,
             std::string* answer, std::string* why) noexcept;

// The host of an address, as FindProxyForURL gets it: no scheme, user
// information, port or path; an IPv6 literal without its brackets; ""
// when there is none.
std::string pac_host(const std::string& url);
// A script's answer ("PROXY a:1; SOCKS b:2; DIRECT") in WinHTTP's proxy
// form, entries in order and separated by ";", up to the first DIRECT:
// PROXY and HTTP give "host:port" (port 80 when missing), HTTPS
// "https://host:port" (443), SOCKS and SOCKS4 "socks4://host:port"
// (1080), SOCKS5 "socks5://host:port" (1080). Unknown or malformed
// entries are skipped. *list "" means a direct connection. false when the
// answer names neither a proxy nor DIRECT.
bool pac_winhttp_list(const std::string& answer, std::string* list);

namespace pac_detail {

// The helper functions in JavaScript, run before each script.
extern const char kHelpers[];
// The first IPv4 address of host in dotted form; "" when it has none.
// Names under ".invalid" never resolve (RFC 6761) and are not looked up.
std::string resolve4(const std::string& host);
// The IPv4 address of the interface that leads out of this machine,
// "127.0.0.1" when there is none.
std::string my_address();

}  // namespace pac_detail
}  // namespace win32
