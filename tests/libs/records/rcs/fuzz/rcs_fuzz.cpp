// Fuzz entry of the row/column table's command texts: the first byte gives
// the table's size, then come up to eight commands cut at zero bytes, each
// a letter and its text: "i"/"d" insert or delete a band (position and
// counts from the next bytes, overridden by the text's words), "b" prints
// the box table by the text's spec words, "s" sorts by the sort words and
// "m" merges the table with two others by the merge words.
#include <cstdint>
#include <vector>

#include "fields/fvm.h"
#include "fuzzinput.h"
#include "rcs/csort.h"
#include "rcs/merge.h"
#include "rcs/rcs.h"
#include "rcs/wrcs.h"
#include "values/kv.h"

namespace {

struct nullsink : clxl::cbase {
    int write(const void*, int n) noexcept override { return n; }
    int wline(const char*, int) noexcept override { return 0; }
};

struct memstore {
    std::vector<unsigned char> fixed = std::vector<unsigned char>(24 * 2000, 0);
    std::vector<unsigned char> heap = std::vector<unsigned char>(40000, 0);
    chfvkv::cfmvm fv{fixed.data(), static_cast<int>(fixed.size()), heap.data(),
                     static_cast<int>(heap.size())};
};

void fill(crcs::cbase& t, int rows, int cols) {
    t.fit(0, 0, rows, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            ckv::kv_t v((i * 7 + j * 3) % 5);
            t.setcell(i, j, &v);
        }
}

int arg(const mxfuzz::part& p, std::size_t i) { return p.size > i ? static_cast<signed char>(p.c()[i]) : 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 4096) return 0;
    const int rows = data[0] & 15, cols = (data[0] >> 4) + 1;
    memstore m, ml, mr;
    crcs::cbase t(&m.fv);
    fill(t, rows, cols);
    nullsink quiet;
    auto cmds = mxfuzz::texts(data + 1, size - 1, 8);
    for (const mxfuzz::part& c : cmds) {
        if (!c.size) continue;
        const char* text = c.c() + (c.size > 5 ? 5 : c.size);
        switch (c.c()[0]) {
        case 'i': t.ins(arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4), text); break;
        case 'd': t.del(arg(c, 1), arg(c, 2), arg(c, 3), arg(c, 4), text); break;
        case 'b': t.box(&quiet, c.c() + 1); break;
        case 's': {
            crcs::csort s(&t);
            s.sort(c.c() + 1);
            char buf[crcs::kTagSize];
            s.tag(buf, sizeof buf, "");
            break;
        }
        case 'm': {
            crcs::cbase l(&ml.fv), r(&mr.fv);
            fill(l, rows, cols);
            fill(r, cols, rows);
            crcs::cmerge mg(&t, &l, &r);
            const char* stop = nullptr;
            mg.spec(c.c() + 1, &stop);
            char buf[crcs::kTagSize];
            mg.tag(buf, sizeof buf, "");
            break;
        }
        default: break;
        }
        if (t.rows() > 200 || t.cols() > 200) break;
    }
    crcs::box(&quiet, &t, "");
    return 0;
}
