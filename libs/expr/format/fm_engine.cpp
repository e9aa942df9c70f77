// The formatting engine's run: initialisation, the main loop, the output
// buffer and the final flush.
#include <cstring>

#include "expr/fm.h"

namespace fm {

namespace {

// Formats one source text into a sink: run calls init, loop and finish in that order, since loop
// relies on the widths and source handle that init sets. loop copies literal units and hands
// control to directive at each '%'. Output collects in c->buf, with c->used and c->cap counted in
// units of c->sinkwidth bytes, not in bytes. flush passes the buffer to the sink and sets c->full
// once the sink takes fewer units than offered; putc, puts and loop then store nothing more.
constexpr int kOwnBuf = 8192;

int fixwidth(int w, int def) noexcept { return (w == 1 || w == 2 || w == 4) ? w : def; }

void storeunit(unsigned char* at, int width, std::uint32_t u) noexcept {
    switch (width) {
    case 2: {
        const auto v = static_cast<std::uint16_t>(u);
        std::memcpy(at, &v, 2);
        break;
    }
    case 4: std::memcpy(at, &u, 4); break;
    default: *at = static_cast<unsigned char>(u);
    }
}

std::uint32_t loadunit(const unsigned char* at, int width) noexcept {
    switch (width) {
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, at, 2);
        return v;
    }
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, at, 4);
        return v;
    }
    default: return *at;
    }
}

}  // namespace

int readunit(void* cursor, int width) noexcept {
    auto** pp = static_cast<const unsigned char**>(cursor);
    if (!pp || !*pp) return 0;
    const std::uint32_t u = loadunit(*pp, width);
    // The cursor stays on the zero unit, so further reads keep returning 0.
    if (u == 0) return 0;
    *pp += width;
    return static_cast<int>(u);
}

int init(ctx_t* c, const ops_t* ops, spec_t* spec, const void* source, int srcwidth, void* args, void* sink,
         int sinkwidth, void* buf, int bufsize, int newline) noexcept {
    std::memset(c, 0, sizeof *c);
    c->ops = ops;
    c->spec = spec;
    c->cursor = static_cast<const unsigned char*>(source);
    c->srcwidth = fixwidth(srcwidth, 1);
    c->sinkwidth = fixwidth(sinkwidth, c->srcwidth);
    // Without a reader the handle is the address of this context's own cursor, which readunit
    // advances; a copy of the context would still move the first one's cursor.
    c->srchandle = (ops && ops->reader) ? const_cast<void*>(source) : static_cast<void*>(&c->cursor);
    c->args = args;
    c->sink = sink;
    c->buf = static_cast<unsigned char*>(buf);
    c->newline = newline;
    if (ops && ops->begin) ops->begin(c);  // may choose the sink width
    // Computed after begin because begin can change sinkwidth. 10 bytes at width 4 give a cap of 2
    // units, and the rest goes unused.
    c->cap = buf ? bufsize / c->sinkwidth : 0;
    if (ops && ops->sopen) ops->sopen(c->srchandle, c->srcwidth);
    if (ops && ops->kopen) ops->kopen(c->sink, c->sinkwidth);
    return 0;
}

int flush(ctx_t* c) noexcept {
    if (c->used <= 0) return 0;
    ++c->flushes;
    int took = c->used;
    // With no kwrite the whole buffer counts as taken, so total still measures the output.
    if (c->ops && c->ops->kwrite) took = c->ops->kwrite(c->sink, c->buf, c->used, c->sinkwidth);
    if (took < c->used) c->full = 1;
    if (took > 0) c->total += took;
    // Units the sink refused are dropped, not kept for another try.
    c->used = 0;
    return 0;
}

int putc(ctx_t* c, int ch, std::int64_t n) noexcept {
    // A sink that stopped taking units ends padding and repeat loops.
    for (std::int64_t i = 0; i < n && !c->full; ++i) {
        if (c->used >= c->cap) {
            flush(c);
            if (c->full) break;
        }
        storeunit(c->buf + static_cast<std::size_t>(c->used) * c->sinkwidth, c->sinkwidth,
                  static_cast<std::uint32_t>(ch));
        ++c->used;
    }
    return 0;
}

int puts(ctx_t* c, const void* text, int n, int width) noexcept {
    if (!text || n <= 0 || (width != 1 && width != 2 && width != 4)) return 0;
    const auto* p = static_cast<const unsigned char*>(text);
    for (int i = 0; i < n && !c->full; ++i) {
        if (c->used >= c->cap) {
            flush(c);
            if (c->full) break;
        }
        // A narrower sink keeps the low part of each unit; a wider one gets
        // it zero-extended.
        storeunit(c->buf + static_cast<std::size_t>(c->used) * c->sinkwidth, c->sinkwidth,
                  loadunit(p + static_cast<std::size_t>(i) * width, width));
        ++c->used;
    }
    return 0;
}

int loop(ctx_t* c) noexcept {
    alignas(4) unsigned char own[kOwnBuf];
    spec_t ownspec;
    // Covers a missing buffer and one too small for a single unit.
    if (!c->buf || c->cap <= 0) {
        c->buf = own;
        c->cap = kOwnBuf / c->sinkwidth;
    }
    const bool ownbuf = c->buf == own;
    if (!c->spec) c->spec = &ownspec;
    resetspec(c->spec);
    int (*reader)(void*, int) = (c->ops && c->ops->reader) ? c->ops->reader : readunit;
    while (!c->endflag) {
        const int u = reader(c->srchandle, c->srcwidth);
        if (u == 0) {
            c->endflag = 1;
        } else if (u == '%') {
            directive(c);
        } else {
            if (c->used >= c->cap) flush(c);
            // Once the sink is full, literals are dropped but reading goes on, so later directives
            // are still handed to directive.
            if (!c->full) {
                storeunit(c->buf + static_cast<std::size_t>(c->used) * c->sinkwidth, c->sinkwidth,
                          static_cast<std::uint32_t>(u));
                ++c->used;
            }
        }
    }
    if (c->newline) putc(c, '\n', 1);
    flush(c);
    // The local array and ownspec die with this call, so the context must not keep pointers to
    // them when finish runs the end hook.
    if (ownbuf) {
        c->buf = nullptr;
        c->cap = 0;
    }
    if (c->spec == &ownspec) c->spec = nullptr;
    return 0;
}

int finish(ctx_t* c) noexcept {
    if (c->ops && c->ops->kclose) c->ops->kclose(c->sink, c->sinkwidth);
    if (c->ops && c->ops->sclose) c->ops->sclose(c->srchandle, c->srcwidth);
    if (c->ops && c->ops->end) c->ops->end(c);
    return 0;
}

std::int64_t run(ctx_t* ctx, const ops_t* ops, spec_t* spec, const void* source, int srcwidth, void* args,
                 void* sink, int sinkwidth, void* buf, int bufsize, int newline) noexcept {
    ctx_t own;
    ctx_t* c = ctx ? ctx : &own;
    init(c, ops, spec, source, srcwidth, args, sink, sinkwidth, buf, bufsize, newline);
    loop(c);
    finish(c);
    // Only the local context's count is returned; a caller that passes its own context gets 0 and
    // finds the count in ctx->total.
    return ctx ? 0 : c->total;
}

}  // namespace fm
