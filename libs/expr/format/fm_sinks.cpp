// The sinks of the formatting engine (memory area, stdio stream, file
// descriptor) and the argument source over tagged values, "fmkvaa".
#include <unistd.h>

#include <cstring>

#include "expr/fm.h"

namespace fm {

namespace {

// ---- memory sink: priv[0] start, priv[1] current, priv[2] end (room for
// the zero unit kept back) ----
int membegin(ctx_t* c) noexcept {
    auto* d = static_cast<memdest*>(c->sink);
    c->sinkwidth = c->srcwidth;
    auto* start = static_cast<unsigned char*>(d ? d->buf : nullptr);
    const int units = (d && start && d->size > 0) ? d->size / c->sinkwidth : 0;
    if (units <= 0) start = nullptr;  // no room even for the terminator
    c->priv[0] = start;
    c->priv[1] = start;
    // The last unit of the area is the terminator's.
    c->priv[2] = start ? start + static_cast<std::size_t>(units - 1) * c->sinkwidth : nullptr;
    c->priv[3] = c;
    c->sink = c->priv;
    return 0;
}
int memend(ctx_t*) noexcept { return 0; }
int memopen(void*, int) noexcept { return 0; }
// Copies the units that fit; units beyond the area are dropped and not
// counted.
int memwrite(void* sink, const void* units, int count, int width) noexcept {
    auto** p = static_cast<void**>(sink);
    auto* cur = static_cast<unsigned char*>(p[1]);
    auto* end = static_cast<unsigned char*>(p[2]);
    if (!cur || count <= 0) return 0;
    const std::ptrdiff_t room = (end - cur) / width;
    const int n = count < room ? count : static_cast<int>(room);
    if (n > 0) {
        std::memcpy(cur, units, static_cast<std::size_t>(n) * width);
        p[1] = cur + static_cast<std::size_t>(n) * width;
    }
    return n;
}
int memclose(void* sink, int width) noexcept {
    auto** p = static_cast<void**>(sink);
    if (p[1]) std::memset(p[1], 0, static_cast<std::size_t>(width));
    return 0;
}

int filewrite(void* sink, const void* units, int count, int width) noexcept {
    if (!sink) return count;
    return static_cast<int>(std::fwrite(units, static_cast<std::size_t>(width),
                                        static_cast<std::size_t>(count), static_cast<std::FILE*>(sink)));
}

int fdwrite(void* sink, const void* units, int count, int width) noexcept {
    const int* fd = static_cast<const int*>(sink);
    if (!fd || *fd < 0) return count;
    const ssize_t n = ::write(*fd, units, static_cast<std::size_t>(count) * width);
    return static_cast<int>(n);
}

// ---- tagged-value argument source ----
const ckv::kv_t* nextitem(void* src) noexcept {
    auto* a = static_cast<argcursor*>(src);
    if (!a || !a->items) return nullptr;
    // A fetch past the argument count gives no value.
    if (a->next < a->first || a->next >= a->count) {
        ++a->next;
        return nullptr;
    }
    return &a->items[a->next++];
}
// The item the next fetch takes, without taking it.
const ckv::kv_t* peekitem(void* src) noexcept {
    auto* a = static_cast<argcursor*>(src);
    if (!a || !a->items || a->next < a->first || a->next >= a->count) return nullptr;
    return &a->items[a->next];
}
std::int32_t num(void* src) noexcept {
    const ckv::kv_t* v = nextitem(src);
    int n = 0;
    if (v) v->getnumd(&n, 0);
    return n;
}
double realof(void* src) noexcept {
    const ckv::kv_t* v = nextitem(src);
    double d = 0;
    if (v) v->getreald(&d, 0);
    return d;
}
int kvreserved(void*) noexcept { return -1; }
signed char kvsc(void* s) noexcept { return static_cast<signed char>(num(s)); }
short kvss(void* s) noexcept { return static_cast<short>(num(s)); }
int kvsi(void* s) noexcept { return num(s); }
std::int32_t kvsl(void* s) noexcept { return num(s); }
std::int64_t kvsL(void* s) noexcept { return num(s); }
unsigned char kvuc(void* s) noexcept { return static_cast<unsigned char>(num(s)); }
unsigned short kvus(void* s) noexcept { return static_cast<unsigned short>(num(s)); }
unsigned int kvui(void* s) noexcept { return static_cast<unsigned int>(num(s)); }
std::uint32_t kvul(void* s) noexcept { return static_cast<std::uint32_t>(num(s)); }
std::uint64_t kvuL(void* s) noexcept { return static_cast<std::uint64_t>(static_cast<std::int64_t>(num(s))); }
float kvsf(void* s) noexcept { return static_cast<float>(realof(s)); }
double kvsd(void* s) noexcept { return realof(s); }
long double kvsq(void* s) noexcept { return realof(s); }
const void* kvpd(void* s) noexcept {
    const ckv::kv_t* v = nextitem(s);
    if (!v) return nullptr;
    switch (v->kind) {
    case KV_KST: return v->payload.st.chars;
    case KV_KPD: return v->payload.pd;
    case KV_KMB: return v->payload.mb.bytes;
    case KV_KSN: return "-";
    case KV_KSR: return "-.-";
    default: return nullptr;
    }
}
void (*kvpc(void* s))() {
    const ckv::kv_t* v = nextitem(s);
    return v && v->kind == KV_KPC ? v->payload.pc : nullptr;
}
// A text whose memory is read: the characters of a text, the bytes of a
// block that holds its own terminator, the marks of numbers. A PD is only
// an address (arithmetic can forge it), so its memory is never read; nor
// is a block without a zero byte, which would be read past its end.
const void* kvtext(void* s) noexcept {
    const ckv::kv_t* v = nextitem(s);
    if (!v) return nullptr;
    switch (v->kind) {
    case KV_KST: return v->payload.st.chars;
    case KV_KMB: {
        const auto& mb = v->payload.mb;
        const long bytes = static_cast<long>(mb.length) * mb.width;
        return mb.bytes && bytes > 0 && std::memchr(mb.bytes, 0, static_cast<std::size_t>(bytes)) ? mb.bytes
                                                                                                  : nullptr;
    }
    case KV_KSN: return "-";
    case KV_KSR: return "-.-";
    default: return nullptr;
    }
}
// kvtext with the whole units of `width` bytes that its memory holds: the
// characters and terminator of a text, the bytes of a block, the mark.
const void* kvtextn(void* s, int width, int* units) noexcept {
    *units = 0;
    const ckv::kv_t* v = peekitem(s);
    const void* p = kvtext(s);
    if (!p || !v || width <= 0) return p;
    long bytes = 0;
    switch (v->kind) {
    case KV_KST: bytes = (static_cast<long>(v->payload.st.length) + 1) * v->payload.st.width; break;
    case KV_KMB: bytes = static_cast<long>(v->payload.mb.length) * v->payload.mb.width; break;
    default: bytes = static_cast<long>(std::strlen(static_cast<const char*>(p))) + 1; break;
    }
    *units = bytes > 0 ? static_cast<int>(bytes / width) : 0;
    return p;
}
// An array whose elements are read: tagged values carry no array with a
// known element count, so nothing is read.
const void* kvarray(void* s) noexcept {
    nextitem(s);
    return nullptr;
}

}  // namespace

const fetch_t fmkvaa = {"fmkvaa", kvreserved, kvsc, kvss, kvsi, kvsl, kvsL, kvuc,   kvus,    kvui,
                        kvul,     kvuL,       kvsf, kvsd, kvsq, kvpd, kvpc, kvtext, kvarray, kvtextn};

const ops_t memsink = {membegin, memend, nullptr, nullptr, nullptr, memopen, memwrite, memclose, &fmkvaa};
const ops_t filesink = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, filewrite, nullptr, &fmkvaa};
const ops_t fdsink = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, fdwrite, nullptr, &fmkvaa};

}  // namespace fm
