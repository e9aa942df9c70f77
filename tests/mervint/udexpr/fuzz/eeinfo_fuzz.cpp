// Fuzz entry of the explorer's information files: the bytes are the file
// the server sends; every key the explorer reads is looked up as it looks
// it up, and the indicator list, the constituents table and a year list are
// split as it splits them.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzzinput.h"
#include "udexpr/ceedlg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 1 << 20) return 0;
    const std::string path = mxfuzz::scratch() + "/eefile.info";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    static std::unique_ptr<char[]> big(new char[ceedlg::kbig]);
    for (const char* key : {"ST", "ER", "TA", "PD", "BF", "TE", "BL"})
        ceedlg::infoget(big.get(), ceedlg::kbig, key, path.c_str());
    if (ceedlg::infoget(big.get(), ceedlg::kbig, "TL", path.c_str()) == 0) ceedlg::indicatorlist(big.get());
    if (ceedlg::infoget(big.get(), ceedlg::ktable, "JT", path.c_str()) == 0) {
        for (const auto& r : ceedlg::constituentlist(big.get()))
            if (r.value.size() > ceedlg::ktable) __builtin_trap();
    }
    char years[ceedlg::klist];
    if (ceedlg::infoget(years, sizeof years, "YL", path.c_str()) == 0 &&
        ceedlg::yeardates(years).size() > static_cast<std::size_t>(ceedlg::kyearsmax))
        __builtin_trap();
    return 0;
}
