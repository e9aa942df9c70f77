#pragma once
// The compile-and-run context: one compiler and one machine (neither
// owned) used as one object. The machine learns the compiler (so that a
// running program can compile, as "eval" does) and, before each run, the
// size of the global table.
#include "expr/ccg.h"
#include "expr/cex.h"

namespace cev {

class ccx {
public:
    ccg* cg;
    cex* ex;

    ccx(ccg* compiler, cex* machine) noexcept;
    ccx(const ccx&) = delete;
    ccx& operator=(const ccx&) = delete;
    virtual int compilestream(cab::cbase* stream) noexcept;
    // 0 when compiled.
    virtual int compile(readfn reader, void* context) noexcept;
    // Runs the machine; its answer (0).
    virtual int run() noexcept;
    virtual ~ccx();
    // Compiles the text (followed by ";") through a cabsemi.
    int compiletext(const char* text) noexcept;
    // "{ cg %s, ex %s }"; buf holds size bytes.
    char* vis(char* buf, int size) noexcept;
};

}  // namespace cev
