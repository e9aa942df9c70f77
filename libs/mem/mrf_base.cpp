// The reference-counted allocator: blocks with a hidden header.
#include <cstdlib>
#include <cstring>

#include "mem/mrf.h"
#include "textutil/clocale.h"
#include "textutil/dates.h"
#include "textutil/strings.h"

namespace cmrf {

void* cbase::make(int nel, int elsize, std::int32_t serial) noexcept {
    // A negative shape or a byte size beyond 32 bits would allocate too
    // little and let the caller write past the block: refuse it.
    if (nel < 0 || elsize < 0) return nullptr;
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits and pass the check
    // below.
    const std::int64_t bytes = std::int64_t{nel} * elsize;
    if (bytes > INT32_MAX) return nullptr;
    // One allocation holds header and user area, and calloc supplies the promised zeros. A shape
    // of 0 bytes still gets a header, so its block is not null.
    void* raw = std::calloc(1, static_cast<std::size_t>(bytes) + sizeof(header));
    if (!raw) return nullptr;
    auto* h = static_cast<header*>(raw);
    h->serial = serial;
    h->nel = nel;
    h->elsize = elsize;
    h->count = 1;
    return h + 1;
}

// Steps back to the header, which is the address calloc returned; block must be a non-null pointer
// from make.
void cbase::freeblock(void* block) noexcept { std::free(head(block)); }

int cbase::doalloc(void** p, int nel, int elsize) noexcept {
    if (!p) return -1;
    void* b = make(nel, elsize, 0);
    if (!b) return -1;
    *p = b;
    return 0;
}

int cbase::doresize(void** p, int nel, int elsize) noexcept {
    if (!p || !*p || head(*p)->count != 1) return -1;  // a shared block is never resized
    void* old = *p;
    const header oh = *head(old);
    void* fresh = nullptr;
    // A virtual call, so a derived allocator applies its own rules to the new block. If it is
    // refused, *p still holds the old block unchanged.
    const int rc = doalloc(&fresh, nel, elsize);
    if (rc != 0) return rc;
    // Copies no more than either shape holds. Going from 4 x 8 to 4 x 16 gives 64, cut to the old
    // 32 bytes, and the rest stays zero; going from 4 x 8 to 2 x 8 copies 16.
    std::int64_t bytes = std::int64_t{nel < oh.nel ? nel : oh.nel} * elsize;
    const std::int64_t oldbytes = std::int64_t{oh.nel} * oh.elsize;
    if (bytes > oldbytes) bytes = oldbytes;
    if (bytes > 0) std::memcpy(fresh, old, static_cast<std::size_t>(bytes));
    if (stat_) tally(stat_, &stat_->resize, nel, oh.nel, elsize);
    void* tmp = old;
    dorelease(&tmp);
    *p = fresh;
    return 0;
}

int cbase::doshare(void** dst, void** src, int rel) noexcept {
    if (!dst || !src || !*src) return -1;
    // Kept in a local because dst and src may be the same variable, and the release below sets
    // *dst to null. With a count of 1 that case goes to 2, back to 1, and stores b again.
    void* b = *src;
    ++head(b)->count;  // raised before the release: sharing into itself is safe
    if (rel && *dst) dorelease(dst);
    *dst = b;
    return 0;
}

int cbase::dorelease(void** p) noexcept {
    if (!p || !*p) return -1;
    // Only the last holder frees the block. The caller's pointer is cleared either way, while
    // other holders keep theirs.
    if (--head(*p)->count <= 0) freeblock(*p);
    *p = nullptr;
    return 0;
}

int cbase::donel(const void* b) const noexcept { return b ? head(b)->nel : 0; }
int cbase::doelsize(const void* b) const noexcept { return b ? head(b)->elsize : 0; }
int cbase::dosize(const void* b) const noexcept {
    return b ? head(b)->nel * head(b)->elsize : 0;  // fits: checked at creation
}
int cbase::docount(const void* b) const noexcept { return b ? head(b)->count : 0; }

const char* cbase::name() const noexcept { return "mrf"; }

char* cbase::blocktext(char* buf, const void* block) const noexcept {
    if (!block) return strncpyz(buf, "-", 2);
    char hex[24];
    tu::snprintf_c(buf, 64, "%s:%d", ptrhex(hex, block), docount(block));
    return buf;
}

char* cbase::ptrtext(char* buf, void* const* p) const noexcept {
    if (!p) return strncpyz(buf, "null:-", 7);
    char a[24], b[24];
    tu::snprintf_c(buf, 40, "%s:%s", ptrhex(a, p), ptrhex(b, *p));
    return buf;
}

char* cbase::tag(char* buf, const char*) const noexcept { return strncpyz(buf, "mrf.base", 9); }

char* cbase::tag(char* buf, char opt) const noexcept {
    const char opts[2] = {opt, '\0'};
    // Reaches the virtual overload, so a derived class's summary is used here too.
    return tag(buf, opts);
}

int cbase::alloc(void** p, int nel, int elsize) noexcept {
    if (!p) return -1;
    const int rc = doalloc(p, nel, elsize);
    // doalloc leaves the pointer untouched on refusal; this entry point makes it null instead. A
    // block that *p held before is not released in either case, so the caller must give it up
    // first.
    if (rc == -1) *p = nullptr;
    return rc;
}

int cbase::realloc(void** p, int nel, int elsize) noexcept {
    if (!p) return -1;
    // A null *p makes this a plain allocation. On failure the pointer keeps what it had: null, or
    // the old block.
    return *p ? doresize(p, nel, elsize) : doalloc(p, nel, elsize);
}

int cbase::share(void** dst, void** src, int rel) noexcept {
    if (!dst || !src) return -1;
    if (!*src) {
        *dst = nullptr;  // the old block is not released
        return 0;
    }
    return doshare(dst, src, rel);
}

// src is a by-value parameter, so share gets the address of this local copy and the caller's
// variable is not touched. A null src stores null in *dst and returns 0.
int shareother(cbase* a, void** dst, void* src) noexcept { return a ? a->share(dst, &src, 0) : -1; }

int cbase::release(void** p) noexcept {
    if (!p || !*p) return -1;
    return dorelease(p);
}

// The four tally entries differ only in the row they pass on; without a statistics record they
// answer -1 and count nothing.
int cbase::tallycreate(int n, int e, int b) noexcept {
    return stat_ ? tally(stat_, &stat_->create, n, e, b) : -1;
}
int cbase::tallyresize(int n, int e, int b) noexcept {
    return stat_ ? tally(stat_, &stat_->resize, n, e, b) : -1;
}
int cbase::tallyaddref(int n, int e, int b) noexcept {
    return stat_ ? tally(stat_, &stat_->addref, n, e, b) : -1;
}
int cbase::tallyunlink(int n, int e, int b) noexcept {
    return stat_ ? tally(stat_, &stat_->unlink, n, e, b) : -1;
}

}  // namespace cmrf
