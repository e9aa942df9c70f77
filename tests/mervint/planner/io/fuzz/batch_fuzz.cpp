// Fuzz entry: any bytes as a batch text (lines, description, command rows)
// and as a user batch listing; decoding never loses a byte it should keep
// and no refused path reaches an entry.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "link/net/plainname.h"
#include "planner/io/plbatch.h"
#include "textutil/strwarn.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t bytes = 0, count = 0;
    plio::batchlines(text, [&](std::string_view l) {
        bytes += l.size();
        ++count;
        std::string d;
        if (plio::readdesc(l, d) && d.size() > l.size()) std::abort();
    });
    if (bytes > size) std::abort();
    // The codec keeps the length and turns every line feed back.
    const std::string dec = plio::descdecode(text);
    if (dec.size() != size) std::abort();
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    if (plio::descdecode(plio::descencode("\n" + std::string(text) + "\n")).front() != '\n') std::abort();
    MX_STRING_WARNINGS_ON
    for (const std::string& r : plio::cmdrows(text))
        if (r.empty() || r.size() > 20000 || plio::isdescline(r)) std::abort();
    std::vector<plio::lsentry> ls;
    plio::readlisting(text, ls, mx::link::plainname);
    for (const plio::lsentry& e : ls)
        if (e.path.empty() || ("/" + e.path + "/").find("/../") != std::string::npos ||
            e.path.find('~') != std::string::npos || e.path.find('\\') != std::string::npos)
            std::abort();
    std::string cmd;
    std::vector<std::string> paths;
    for (const plio::lsentry& e : ls) paths.push_back(e.path);
    if (plio::runbatchcmd(paths, {}, cmd) == plio::runresult::ok && cmd.size() >= plio::kmaxrun) std::abort();
    return 0;
}
