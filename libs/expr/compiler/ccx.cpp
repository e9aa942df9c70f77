// The compile-and-run context.
#include "expr/ccx.h"

#include "expr/cabsemi.h"
#include "expr/textbuf.h"

namespace cev {

// The context keeps plain pointers and the destructor writes through ex, so the machine must
// outlive the context.
ccx::ccx(ccg* compiler, cex* machine) noexcept : cg(compiler), ex(machine) {
    if (ex) ex->attached = cg;
}

ccx::~ccx() {
    // Another context may have attached its own compiler to the machine since then, and that link
    // must stay.
    if (ex && ex->attached == cg) ex->attached = nullptr;
}

int ccx::compilestream(cab::cbase* stream) noexcept { return cg ? cg->compilestream(stream) : -1; }

int ccx::compile(readfn reader, void* context) noexcept { return cg ? cg->compile(reader, context) : -1; }

int ccx::compiletext(const char* text) noexcept {
    cabsemi in(text);
    return compile(cabsnext, &in);
}

// The count of globals is refreshed before each run, because a compile in between may have
// declared more of them.
int ccx::run() noexcept {
    if (!ex) return -1;
    // The stack may not take the globals the program declared.
    if (cg && cg->scopes && cg->scopes->g) ex->nglobals = cg->scopes->g->max;
    return ex->run();
}

char* ccx::vis(char* buf, int size) noexcept {
    char a[400], b[400];
    textbuf t(buf, size);
    t.printf("{ cg %s, ex %s }", cg ? cg->vis(a, sizeof a) : "null", ex ? ex->vis(b, sizeof b) : "null");
    return buf;
}

}  // namespace cev
