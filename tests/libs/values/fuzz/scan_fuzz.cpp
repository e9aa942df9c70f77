// Fuzz entry of value scanning: the first byte picks the kind (every kind
// in turn when it is 0) and the store's size, then come the text, the
// show options and a show template, cut at zero bytes. The text is scanned
// tight and relaxed, read as a word, and the value written back as word and
// show text into sized buffers; values of every kind are shown by the
// template.
#include <cstdint>
#include <memory>

#include "fuzzinput.h"
#include "../cdmmake.h"
#include "values/cdm.h"
#include "values/kv.h"

namespace {

using namespace ckv::cdm;

using cdmtest::make;

void onekind(int kind, int storesize, int outsize, const char* text, const char* opts) {
    alignas(ckv::vst_t) unsigned char block[4096];
    for (int relax = 0; relax < 2; ++relax) {
        ckv::vst_t* store = storeinit(reinterpret_cast<ckv::vst_t*>(block), storesize);
        auto o = make(kind);
        char* end = nullptr;
        o->scanmode(nullptr, store, text, &end, relax);
        char out[600];
        o->show(out, outsize, opts);
        o->toword(out, outsize, o->payload(), store);
        auto w = make(kind);
        w->fromword(nullptr, store, text);
        w->show(out, outsize, opts);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    const int kind = data[0] % 13;
    static const int kStores[] = {static_cast<int>(sizeof(ckv::vst_t)), 64, 600, 4096};
    const int storesize = kStores[(data[0] >> 4) & 3];
    const int outsize = (data[0] & 0x40) ? 8 : 600;
    auto parts = mxfuzz::texts(data + 1, size - 1, 3);
    if (kind == 0) {
        for (int k = KV_KNA; k <= KV_KNP; ++k) onekind(k, storesize, outsize, parts[0].c(), parts[1].c());
    } else {
        onekind(kind, storesize, outsize, parts[0].c(), parts[1].c());
    }
    // Show templates over values of several kinds.
    ckv::kv_t vals[4];
    vals[1] = ckv::kv_t(12345);
    vals[2] = ckv::kv_t(2.5);
    vals[3].setst(parts[0].c());
    char buf[300];
    for (ckv::kv_t& v : vals) {
        v.vist(buf, outsize < 300 ? outsize : 300, parts[2].c());
        v.visc(buf, sizeof buf, parts[2].size ? parts[2].c()[0] : 'k');
    }
    return 0;
}
