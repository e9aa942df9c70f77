// Fuzz entry of keyed data files: the first byte is the x-key, the rest the
// file, written into the scratch folder and opened as the application
// does: the member list, every key read back (sized), found and extracted
// into a file of the scratch folder, the checksum checked and renewed.
#include <cstdint>
#include <string>

#include "fuzzinput.h"
#include "streams/ckdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 65536) return 0;
    const std::string path = mxfuzz::scratch() + "/in.kdf";
    const std::string out = mxfuzz::scratch() + "/out.bin";
    if (!mxfuzz::putfile(path, data + 1, size - 1)) return 0;
    tkdf<64> k;
    k.stream().setxkey(data[0]);
    if (k.setpath(path.c_str()) != 0) return 0;
    k.makelist();
    char value[64];
    for (int i = 0; i < k.count(); ++i) {
        const kdfentry* row = k.row(i);
        int idx = -1;
        k.find(&idx, row->key, i & 1);
        k.extv(value, sizeof value, row->key, "none");
        if (i < 4) k.extfpath(out.c_str(), row->key, "none");
    }
    char sum[33];
    k.calcmd5(sum);
    k.getmd5(sum);
    if (k.vmd5() != 0) k.umd5();
    char buf[400];
    k.print(buf);
    return 0;
}
