// Fuzz entry of the proxy settings parser: five texts cut at zero bytes go
// to the environment variables (https_proxy, http_proxy, all_proxy,
// no_proxy and the upper-case HTTPS_PROXY) and, whole, to the KDE and
// GNOME readers and the text helpers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"
#include "winhttp/proxy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    auto parts = mxfuzz::texts(data, size, 5);
    static const char* const kVars[] = {"https_proxy", "http_proxy", "all_proxy", "no_proxy", "HTTPS_PROXY"};
    for (int i = 0; i < 5; ++i) ::setenv(kVars[i], parts[i].c(), 1);
    win32::proxy_config cfg;
    win32::proxy_detail::from_environment(&cfg);
    const std::string whole(reinterpret_cast<const char*>(data), size);
    win32::proxy_config k, g;
    win32::proxy_detail::from_kde(whole, &k);
    win32::proxy_detail::from_gsettings(whole, &g);
    win32::proxy_detail::host_port(parts[0].str());
    win32::proxy_detail::winhttp_form(parts[1].str(), parts[0].str());
    win32::proxy_detail::bypass_list(parts[3].str());
    win32::proxy_detail::bypass_all(parts[3].str());
    return 0;
}
