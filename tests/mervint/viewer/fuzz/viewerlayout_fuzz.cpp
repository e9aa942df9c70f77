// Fuzz entry of the layout file's readers: the bytes are a layout file in
// the scratch folder; the description reader takes it, and the lines the
// position writer keeps are read from it. The kept text followed by a
// position line holds that position line exactly once and nothing is
// written anywhere.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzinput.h"
#include "viewer/qvstyledlg.h"
#include "viewer/repdoc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/f.mqv";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    char desc[cqvstyledlg::kline];
    std::memset(desc, 'x', sizeof desc);
    cqvstyledlg::description(desc, sizeof desc, path.c_str());
    if (std::memchr(desc, 0, sizeof desc) == nullptr) std::abort();
    char small[4];
    cqvstyledlg::description(small, sizeof small, path.c_str());
    if (std::strlen(small) > 3) std::abort();

    std::string kept;
    if (crepdoc::keptlines(path.c_str(), kept) != 0) std::abort();
    if (kept.find("WINPOS=") != std::string::npos) std::abort();
    if (!kept.empty() && kept.back() != '\n') std::abort();
    const std::string out = kept + "WINPOS=1.000000|2.000000|3.000000|4.000000";
    if (out.find("WINPOS=") != out.rfind("WINPOS=")) std::abort();
    return 0;
}
