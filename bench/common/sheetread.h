#pragma once
// The plain read of a sheet pair ("<base>.f" and "<base>.v") that the
// benchmarks loading sheets compare with: every cell read and formatted as
// a text (integers as they are, reals with two decimals). Only for
// programs that link the sheet records.
#include <cstdio>
#include <string>
#include <vector>

#include "common/benchutil.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "values/kv.h"

namespace mxbench {

inline std::vector<std::string> sheettexts(const std::string& base) {
    const std::string f = base + ".f", v = base + ".v";
    chfvkv::cffvf files(f.c_str(), v.c_str());
    cwrcs w(&files);
    std::vector<std::string> out;
    if (w.load() != 0) fail("cannot read %s", f.c_str());
    out.reserve(static_cast<std::size_t>(w.nrows()) * w.ncols());
    char buf[64];
    for (int r = 0; r < w.nrows(); ++r)
        for (int c = 0; c < w.ncols(); ++c) {
            ckv::kv_t k;
            w.getcell(&k, r, c);
            switch (k.kind) {
            case KV_KSN:
                std::snprintf(buf, sizeof buf, "%ld", static_cast<long>(k.payload.sn));
                out.emplace_back(buf);
                break;
            case KV_KSR:
                std::snprintf(buf, sizeof buf, "%.*f", 2, k.payload.sr);
                out.emplace_back(buf);
                break;
            case KV_KST:
                out.emplace_back(static_cast<const char*>(k.payload.st.chars),
                                 static_cast<std::size_t>(k.payload.st.length));
                break;
            default: out.emplace_back(); break;
            }
        }
    w.save(0);
    return out;
}

}  // namespace mxbench
