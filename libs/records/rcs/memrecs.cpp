// memrecs: direct record access to the memory vectors.
#include "rcs/memrecs.h"

namespace crcs {

memrecs::memrecs(chfv::cbase* fv) noexcept {
    if (!fv || fv->fes() != static_cast<int>(sizeof(chfvkv::rec_t))) return;
    base = fv->recblock();
    nf = base ? fv->fnel() : 0;
}

void memrecs::recount(chfv::cbase* fv) noexcept {
    if (base) nf = fv->fnel();
}

}  // namespace crcs
