// Fuzz entry of the expression selection dialog's code lists: the bytes are
// the code-list file, loaded into the dialog's tree and list as the dialog
// loads it when it opens; each line also goes through the levels, depth,
// label and chosen-text readers.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzzinput.h"
#include "fuzzwindow.h"
#include "udexpr/cmacta.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool up = udxfuzz::start("codelist_fuzz");
    if (!up || size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/codes.txt";
    if (!mxfuzz::putfile(path, data, size)) return 0;
    {
        // No window outlives the input: the platform's tables end before
        // the exit handlers run.
        cmacta dlg(nullptr, nullptr, nullptr, path.c_str());
        if (!dlg.Create(cmacta::IDD, nullptr)) return 0;
        dlg.DestroyWindow();
    }
    int widths[cmacta::klevels] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t nl = text.find('\n', at);
        const std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        const char* l = line.c_str();
        cmacta::readlevels(l, widths);
        if (cmacta::codedepth(l, widths) > cmacta::klevels) __builtin_trap();
        char code[64], chosen[64];
        cmacta::labelcode(code, l);
        cmacta::chosentext(chosen, sizeof chosen, l);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return 0;
}
