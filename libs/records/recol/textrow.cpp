// A record from texts, planned once for many rows.
#include "recol/textrow.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace crecol {

// Splits the building of a record from texts into a plan made once and a short run per row.
// prepare stores the default image and the resolved elements; fill copies the image and lets each
// type's scan overwrite its place. clear frees both and also undoes a prepare that ran out of
// memory.
ctextrow::~ctextrow() { clear(); }

void ctextrow::clear() noexcept {
    delete[] els_;
    els_ = nullptr;
    nels_ = 0;
    std::free(image_);
    image_ = nullptr;
    len_ = 0;
    recno_ = -1;
    ready_ = false;
}

int ctextrow::prepare(const cschema* schema, const colel_t* pairs, int count, int n) noexcept {
    clear();
    if (!schema || !pairs || count <= 0 || !schema->colat(pairs[0].col)) return -1;
    const int recno = schema->colat(pairs[0].col)->recno;
    int len = 0;
    // A first call without a buffer only obtains the length to allocate.
    schema->recdefault(nullptr, &len, n, recno);
    // At least one byte, as malloc(0) may answer null and would look like a failure.
    image_ = static_cast<char*>(std::malloc(static_cast<std::size_t>(len > 0 ? len : 1)));
    els_ = new (std::nothrow) element_t[static_cast<std::size_t>(count)];
    if (!image_ || !els_) {
        clear();
        return -1;
    }
    schema->recdefault(image_, &len, n, recno);
    // The elements textrec would scan, in its order, with what it skips left out.
    for (int i = 0; i < count; ++i) {
        const cschema::coldesc_t* cd = schema->colat(pairs[i].col);
        ctymod::cty* d = cd ? schema->typty(cd->ty) : nullptr;
        if (!d || pairs[i].el < 0 || pairs[i].el >= cd->nel) continue;
        // Computed in 64 bits so the product cannot overflow. With base 8, element 2 and size 4
        // the offset is 16, and the record must hold 20 bytes.
        const std::int64_t at = std::int64_t{cd->base} + std::int64_t{pairs[i].el} * cd->elsize;
        if (at + cd->elsize > len) continue;
        element_t& e = els_[nels_++];
        e.ty = d;
        e.mod = schema->colmod(pairs[i].col);
        e.at = static_cast<int>(at);
        e.text = i;
    }
    len_ = len;
    recno_ = recno;
    ready_ = true;
    return 0;
}

int ctextrow::fill(void* buffer, const char* const* texts) const noexcept {
    if (!ready_ || !buffer) return -1;
    char* rec0 = static_cast<char*>(buffer);
    std::memcpy(rec0, image_, static_cast<std::size_t>(len_));
    for (int k = 0; k < nels_; ++k) {
        const element_t& e = els_[k];
        const char* t = texts && texts[e.text] ? texts[e.text] : "";
        const int rc = e.ty->scan(&e.mod, rec0 + e.at, t, nullptr);
        if (rc != 0) return rc;
    }
    return 0;
}

}  // namespace crecol
