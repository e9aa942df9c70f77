// Fuzz entry of what a proxy auto-config script gives back and is given:
// the first text, as the script's answer, to its reading as WinHTTP's
// proxy list (which must then hold no blank and no empty entry); the
// second, as an address, to the host FindProxyForURL is asked about.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzzinput.h"
#include "winhttp/pac.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    auto parts = mxfuzz::texts(data, size, 2);
    std::string list;
    if (win32::pac_winhttp_list(parts[0].str(), &list)) {
        if (list.find_first_of(" \t\r\n") != std::string::npos) std::abort();
        if (list.find(";;") != std::string::npos || (!list.empty() && (list[0] == ';' || list.back() == ';')))
            std::abort();
    }
    const std::string host = win32::pac_host(parts[1].str());
    if (host.size() > parts[1].str().size()) std::abort();
    return 0;
}
