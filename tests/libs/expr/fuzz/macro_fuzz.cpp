// Fuzz entry of the macro expander: a definitions file, a second (added)
// file and a text, cut at zero bytes. The files are written scrambled into
// the scratch folder, as the application keeps them, and read through the
// scrambling stream; the text is expanded into outputs of two sizes, and
// its first word looked up and searched for users.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "expr/cfenc.h"
#include "expr/macexp.h"
#include "fuzzinput.h"

namespace {

bool putscrambled(const std::string& path, const mxfuzz::part& p) {
    static unsigned char table[256];
    static const bool made = (cfenctable(table, kCfencSeed), true);
    (void)made;
    std::vector<unsigned char> bytes(p.size);
    for (std::size_t i = 0; i < p.size; ++i) bytes[i] = table[static_cast<unsigned char>(p.c()[i])];
    return mxfuzz::putfile(path, bytes.data(), bytes.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 32768) return 0;
    auto parts = mxfuzz::texts(data, size, 3);
    const std::string main = mxfuzz::scratch() + "/m.mac", added = mxfuzz::scratch() + "/a.mac";
    if (!putscrambled(main, parts[0]) || !putscrambled(added, parts[1])) return 0;
    auto m = std::make_unique<cmacexp>();
    m->open(main.c_str(), 1);
    m->loadfile(added.c_str(), 1);
    static char out[8192];
    m->expand(out, sizeof out, parts[2].c(), -1);
    m->expand(out, 12, parts[2].c(), 3);
    std::string word(parts[2].c(), parts[2].size);
    word = word.substr(0, word.find(' '));
    m->getvalue(out, 16, word.c_str());
    m->getuservalue(out, sizeof out, word.c_str());
    m->findusage(word.c_str(), 0, out, 16);
    m->findusage(word.c_str(), 1, out, sizeof out);
    m->remove(word.c_str());
    m->reload();
    return 0;
}
