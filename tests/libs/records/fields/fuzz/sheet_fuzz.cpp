// Fuzz entry of the sheet file pair: two files, ".f" and ".v" (two-byte
// length before the first), written into the scratch folder and opened as
// the sheet opens them; every element (up to 3,000) is read back and
// shown, one element is set and the pair closed (written back in place).
#include <cstdint>
#include <string>

#include "fields/ffvf.h"
#include "fuzzinput.h"
#include "values/kv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    auto files = mxfuzz::blobs(data, size, 2);
    const std::string f = mxfuzz::scratch() + "/s.f", v = mxfuzz::scratch() + "/s.v";
    if (!mxfuzz::putfile(f, files[0].c(), files[0].size) || !mxfuzz::putfile(v, files[1].c(), files[1].size))
        return 0;
    chfvkv::cffvf store(f.c_str(), v.c_str());
    chfv::cowner owner{0, 0, 0};
    if (store.open(&owner) != 0) return 0;
    static char buf[chfv::kTextArea];
    const int n = store.fnel();
    for (int i = -1; i <= n && i < 3000; ++i) {
        ckv::kv_t out;
        store.get(&out, i);
        store.visf(buf, i, nullptr, "");
    }
    store.vnel();
    ckv::kv_t seven(7);
    store.set(n > 0 && n < 3000 ? n - 1 : 0, &seven);
    store.close(&owner);
    return 0;
}
