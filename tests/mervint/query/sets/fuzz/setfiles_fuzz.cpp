// Fuzz entry of the set dialogs' file rules: the input is a user-set
// listing ("ubatch.lst"-like: a path and "~" fields a line) whose lines go
// through the listing reader, and whose first line is also read as a set
// file's description line. Every answer stays inside its buffer, a cleaned
// option is safe, and a path the plain-parts check passes has no "..".
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzzinput.h"
#include "query/sets/setfiles.h"

namespace {

void checkterminated(const char* buf, int size) {
    if (std::memchr(buf, 0, static_cast<std::size_t>(size)) == nullptr) std::abort();
}

void oneline(const std::string& line, int n) {
    static auto node = std::make_unique<qsets::listingnode>();
    *node = qsets::listingnode{};
    const int rc = qsets::readlistingline(line.c_str(), n, *node);
    if (rc == -1 && line.find("status=") == std::string::npos) std::abort();
    if (rc == 0) {
        checkterminated(node->line, sizeof node->line);
        checkterminated(node->path, sizeof node->path);
        if (node->fields < 0 || node->fields > 20) std::abort();
    }
    char buf[64];
    qsets::pathname(buf, sizeof buf, node->path);
    checkterminated(buf, sizeof buf);
    qsets::pathfolder(buf, sizeof buf, node->path);
    checkterminated(buf, sizeof buf);
    if (qsets::plainparts(line.c_str()) && line.find("..") != std::string::npos) {
        // ".." is allowed inside a name ("a..b"), never as a whole part.
        const std::string wrapped = "/" + line + "/";
        if (wrapped.find("/../") != std::string::npos) std::abort();
    }
    char clean[256];
    qsets::cleanoption(clean, sizeof clean, line.c_str());
    if (!qsets::optionsafe(clean)) std::abort();
    qsets::rewritestate(buf, sizeof buf, n % 3, node->data);
    checkterminated(buf, sizeof buf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const mxfuzz::part all = mxfuzz::makepart(data, size);
    const std::string text(all.c(), std::strlen(all.c()));
    std::size_t at = 0;
    int n = 0;
    while (at <= text.size() && n < 2000) {
        std::size_t nl = text.find('\n', at);
        if (nl == std::string::npos) nl = text.size();
        const std::string line = text.substr(at, nl - at);
        if (n == 0) {
            char desc[32];
            qsets::linedesc(desc, sizeof desc, line.c_str());
            checkterminated(desc, sizeof desc);
        }
        oneline(line, ++n);
        at = nl + 1;
    }
    return 0;
}
