// Fuzz entry of the keyed store: the bytes are a run of operations, each an
// operation byte, a key and a value (lengths from the input), played on a
// store with small fixed areas so that full areas, deleted entries, packs
// and compactions all happen; every entry is then walked and read back.
#include <cstdint>
#include <cstring>

#include "streams/cas.h"

namespace {

struct reader {
    const std::uint8_t* p;
    std::size_t n;
    int byte() noexcept {
        if (!n) return 0;
        --n;
        return *p++;
    }
    const char* take(int len) noexcept {  // len bytes, fewer at the end
        const char* at = reinterpret_cast<const char*>(p);
        const std::size_t k = static_cast<std::size_t>(len) < n ? static_cast<std::size_t>(len) : n;
        p += k;
        n -= k;
        return at;
    }
};

void* visit(void* user, cas::cbase*, int, int, const char* key, int klen, const char* data, int dlen) {
    unsigned sum = 0;
    for (int i = 0; i < klen; ++i) sum += static_cast<unsigned char>(key[i]);
    for (int i = 0; i < dlen; ++i) sum += static_cast<unsigned char>(data[i]);
    *static_cast<unsigned*>(user) += sum;
    return user;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    cas::tasmb<24, 512, 512> store;
    reader in{data, size};
    char buf[600];
    while (in.n) {
        const int op = in.byte();
        const int klen = in.byte() % 40;
        const std::size_t before = in.n;
        const char* key = in.take(klen);
        const int kgot = static_cast<int>(before - in.n);
        const int dlen = in.byte() % 80;
        const std::size_t before2 = in.n;
        const char* val = in.take(dlen);
        const int dgot = static_cast<int>(before2 - in.n);
        switch (op % 12) {
        case 0: store.append(key, kgot, val, dgot); break;
        case 1: store.put(key, kgot, val, dgot); break;
        case 2: store.appendnil(key, kgot); break;
        case 3: {
            int got = 0;
            store.get(buf, &got, static_cast<int>(op / 12) * 4, key, kgot);
            break;
        }
        case 4: store.del(key, kgot); break;
        case 5: store.pack(); break;
        case 6: store.compact(op >> 4); break;
        case 7: store.autocompact(op >> 4, 100); break;
        case 8: {
            int idx = -1;
            cas::asentry* e = nullptr;
            cas::asentry eb{};
            store.find(&idx, &e, &eb, key, kgot);
            break;
        }
        case 9: store.sortkeys(); break;
        case 10:
            store.compactkeys();
            store.compactdats();
            break;
        case 11: store.clear(); break;
        }
    }
    unsigned sum = 0;
    store.walk(0, -1, visit, &sum);
    store.print(buf);
    return 0;
}
