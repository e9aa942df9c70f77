// Fuzz entry: the first line of the input as the last row, the rest as a
// command offered to the planner list; a taken command is plannable, not
// special, short enough and offered again after itself is refused.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "planner/io/plcmds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string in(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = in.find('\n');
    const std::string last = nl == std::string::npos ? std::string() : in.substr(0, nl);
    const std::string text = nl == std::string::npos ? in : in.substr(nl + 1);
    static char out[plio::kMaxCmd];
    int special = -1;
    const int took = plio::acceptcmd(text.c_str(), last.c_str(), out, sizeof out, &special);
    if (took) {
        const char* verb = out + std::strspn(out, " \t");
        if (special != 0 || !plio::isquerycmd(verb) || std::strlen(out) >= plio::kMaxCmd) std::abort();
        if (std::strstr(out, "\n\r")) std::abort();
        static char again[plio::kMaxCmd];
        // A command without comment marks offered after itself is a repeat.
        if (!std::strstr(out, "/*") && plio::acceptcmd(out, out, again, sizeof again, nullptr)) std::abort();
    }
    plio::planrows(text.c_str(), nullptr, nullptr);
    static char paste[1 << 17];
    if (size + 2 <= sizeof paste &&
        plio::pastetext(reinterpret_cast<const char*>(data), static_cast<int>(size), paste, sizeof paste) < 0)
        std::abort();
    return 0;
}
