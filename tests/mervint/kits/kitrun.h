#pragma once
// Compiles and runs small programs of the expression language over the
// installed name tree, for the kit tests.
#include <string>

#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/slots.h"
#include "linesink.h"
#include "textutil/clocale.h"

namespace kittest {

struct runner {
    cev::tprog<8000> prog;
    cevsymtabs sc;
    cevslots data;
    cevslots xval;
    mxtest::LineSink msgs;
    cev::ccg cg{&prog, &sc, nullptr, nullptr};
    cev::cex ex{&prog, &data, &xval, nullptr};
    cev::ccx cx{&cg, &ex};
    runner() { cg.setsink(&msgs); }
    // The program's value; -9999 when it does not compile.
    const ckv::kv_t& run(const std::string& src) {
        ex.result.setsn_si(-9999);
        if (cx.compiletext(src.c_str()) == 0) cx.run();
        return ex.result;
    }
};

// "sn:..", "sr:..", "st:..", "na", "nu", "er", "pd", "pd:null", "kind:N".
inline std::string show(const ckv::kv_t& v) {
    char b[64];
    switch (v.kind) {
    case KV_KSN: return "sn:" + std::to_string(v.payload.sn);
    case KV_KSR: tu::snprintf_c(b, sizeof b, "sr:%.10g", v.payload.sr); return b;
    case KV_KST:
        return "st:" + std::string(static_cast<const char*>(v.payload.st.chars),
                                   static_cast<std::size_t>(v.payload.st.length));
    case KV_KNA: return "na";
    case KV_KNU: return "nu";
    case KV_KER: return "er";
    case KV_KPD: return v.payload.pd ? "pd" : "pd:null";
    default: return "kind:" + std::to_string(v.kind);
    }
}

}  // namespace kittest
