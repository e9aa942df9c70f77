// Fuzz entry of the clipboard stream: the clipboard holds the fuzzed text
// (through a backend of this program) and is read line by line into a
// buffer of the size the first byte picks, then byte by byte (kept open or
// not, as the first byte picks).
#include <cstdint>
#include <string>
#include <vector>

#include "rcs/clipboard.h"

namespace {

struct fuzzclip : cclipbackend {
    std::string text;
    int empty() noexcept override {
        text.clear();
        return 1;
    }
    int hastext() noexcept override { return 1; }
    int gettext(std::string* out) noexcept override {
        *out = text;
        return 1;
    }
    int settext(const std::string& t) noexcept override {
        text = t;
        return 1;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    static fuzzclip clip;
    static cclipbackend* old = setclipbackend(&clip);
    (void)old;
    clip.text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    static const int kSizes[] = {1, 2, 16, 2000};
    std::vector<char> line(kSizes[data[0] & 3]);
    cclipboard c;
    if (c.open((data[0] & 4) ? "lr" : "r") == 0) {
        int lines = 0;
        while (c.getline(line.data(), static_cast<int>(line.size())) >= 0 && ++lines < 100000) {}
        c.close();
    }
    // Byte by byte: kept open the text is taken once; otherwise every byte
    // takes it anew, so that road reads only the first few kilobytes.
    const bool keep = (data[0] & 8) != 0;
    if (c.open(keep ? "lr" : "r") == 0) {
        for (int n = 0; c.getch() >= 0 && (keep || ++n < 4096);) {}
        c.close();
    }
    if (c.open("a") == 0) {
        c.putline(line.data());
        c.close();
    }
    return 0;
}
