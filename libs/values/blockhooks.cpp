// The block hooks of the value memory over the process's allocator.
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
    return a->alloc(mut(p), count, size);
}

int blockshare(const void** dst, const vst_t* src) noexcept {
    cmrf::cbase* a = cmrf::gmrf;
    if (!a || !src) return -1;
    void* b = const_cast<void*>(src->chars);
    return a->share(mut(dst), &b, 0);
}

int blockshare(const void** dst, const vmb_t* src) noexcept {
    cmrf::cbase* a = cmrf::gmrf;
    if (!a || !src) return -1;
    void* b = const_cast<void*>(src->bytes);
    return a->share(mut(dst), &b, 0);
}

int blockrelease(const void** p) noexcept {
    cmrf::cbase* a = cmrf::gmrf;
    if (!a) return -1;
    return a->release(mut(p));
}

}  // namespace ckv
