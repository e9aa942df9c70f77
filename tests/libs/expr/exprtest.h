#pragma once
// A program, two value areas and a machine over them, for the tests.
#include <string>

#include "expr/asm.h"
#include "expr/cex.h"
#include "expr/slots.h"
#include "values/cdm.h"

namespace exprtest {

// A derived machine that replaces nothing: it runs the virtual handlers.
class handlermachine : public cev::cex {
public:
    using cev::cex::cex;
};

struct vm {
    cev::tprog<2000> prog;
    cevslots data;
    cevslots xval;
    cev::cex m{&prog, &data, &xval, nullptr};
    int load(const std::string& text, int maxlabel = 100) {
        return cev::assemble(&prog, text.c_str(), -1, maxlabel, 0);
    }
    // Assembles and runs; the result value.
    const ckv::kv_t& run(const std::string& text) {
        if (load(text) != 0)
            m.result.setnu();
        else
            m.run();
        return m.result;
    }
};

// The ST word of a one-byte text, as the compiler writes it.
inline std::string stword(const char* s) {
    ckv::payload_t p{};
    p.st = ckv::vst_t{s, static_cast<std::int32_t>(std::char_traits<char>::length(s)), 1};
    char buf[512];
    ckv::cdm::kindword(buf, sizeof buf, KV_KST, &p);
    return buf;
}

// The hexadecimal word of an address.
inline std::string addrword(const void* a) {
    ckv::payload_t p{};
    p.pd = const_cast<void*>(a);
    char buf[64];
    ckv::cdm::kindword(buf, sizeof buf, KV_KPD, &p);
    return buf;
}

}  // namespace exprtest
