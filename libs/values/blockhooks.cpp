// The block hooks of the value memory over the process's allocator. Share
// and release go through cmrf::shareheld/releaseheld, which skip the virtual
// call while the allocator is the static cmrf::gcaf.
#include "mem/mrf.h"
#include "values/kv.h"

namespace ckv {

namespace {
void** mut(const void** p) noexcept { return const_cast<void**>(p); }
}  // namespace

int blockalloc(const void** p, int count, int size) noexcept {
    cmrf::cbase* a = cmrf::gmrf;
    if (!a) {
        if (p) *p = nullptr;
        return -1;
    }
    if (a == &cmrf::gcaf) [[likely]]
        return cmrf::gcaf.allocheld(mut(p), count, size);
    return a->alloc(mut(p), count, size);
}

int blockshare(const void** dst, const vst_t* src) noexcept {
    return src ? cmrf::shareheld(mut(dst), const_cast<void*>(src->chars)) : -1;
}

int blockshare(const void** dst, const vmb_t* src) noexcept {
    return src ? cmrf::shareheld(mut(dst), const_cast<void*>(src->bytes)) : -1;
}

int blockrelease(const void** p) noexcept { return cmrf::releaseheld(mut(p)); }

}  // namespace ckv
