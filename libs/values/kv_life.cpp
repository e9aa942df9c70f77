// Life cycle of the tagged value, the value arrays and the value vector.
#include <cstring>
#include <new>

#include "textutil/clocale.h"
#include "textutil/strings.h"
#include "values/cdm.h"
#include "values/kv.h"
#include "values/stbuf.h"

namespace ckv {

// Copies, starts, resets and finishes tagged values, singly and in arrays, and finds positions in
// a value vector. A text or memory block flagged KV_FOWNED is shared when copied; one without the
// flag is copied as a bare link, so its memory must outlive both values. Methods that replace a
// value call clear before storing, and so first secure whatever may lie in the old payload. The
// init forms start from init instead.
kv_t& kv_t::operator=(const kv_t& o) noexcept {
    if (this == &o) return *this;
    if ((o.flags & KV_FOWNED) && (o.kind == KV_KST || o.kind == KV_KMB)) {
        // Share first, then reset: the block may be the one this value holds.
        const void* p = nullptr;
        const int rc = o.kind == KV_KST ? blockshare(&p, &o.payload.st) : blockshare(&p, &o.payload.mb);
        clear();
        // The old value is already gone here, so a failed share leaves ER, not the previous
        // content.
        if (rc != 0) {
            kind = KV_KER;
            return *this;
        }
        payload = o.payload;
        payload.st.chars = p;  // st and mb share their layout
        flags = KV_FOWNED;
        kind = o.kind;
        return *this;
    }
    clear();
    payload = o.payload;
    flags = 0;
    kind = o.kind;
    return *this;
}

kv_t& kv_t::initkind(int k) noexcept {
    init();
    if (k < KV_KX0 || k > KV_KX2) {
        kind = KV_KER;
        return *this;
    }
    kind = k;
    // Width 1 keeps the empty text comparable, as stcompare accepts only widths 1, 2 and 4.
    if (k == KV_KST || k == KV_KMB) payload.st = vst_t{nullptr, 0, 1};
    return *this;
}

kv_t& kv_t::initpd(const cdm::cpd& o) noexcept {
    init();
    payload.pd = o.v;
    kind = KV_KPD;
    return *this;
}

kv_t& kv_t::initpc(const cdm::cpc& o) noexcept {
    init();
    payload.pc = o.v;
    kind = KV_KPC;
    return *this;
}

kv_t& kv_t::setnnv(const vnn_t& v) noexcept {
    // v may be this value's own payload, so it is saved before the reset.
    const vnn_t copy = v;
    clear();
    payload.nn = copy;
    kind = KV_KNN;
    return *this;
}

kv_t& kv_t::setnpv(const vnp_t& v) noexcept {
    const vnp_t copy = v;
    clear();
    payload.np = copy;
    kind = KV_KNP;
    return *this;
}

kv_t& kv_t::setnpv(const payload_t& p) noexcept {
    // The whole payload, the padding word after the number included.
    const payload_t copy = p;
    clear();
    payload = copy;
    kind = KV_KNP;
    return *this;
}

// Constructs in place without finishing what was there, so the storage must hold no live values.
kv_t* initarr(kv_t* values, int n) noexcept {
    if (!values || n <= 0) return values;
    for (int i = 0; i < n; ++i) new (&values[i]) kv_t();
    return values;
}

int finiarr(kv_t* values, int n) noexcept {
    if (!values) return 0;
    for (int i = n - 1; i >= 0; --i) values[i].fini();
    return 0;
}

// Mode 0 counts from the start, mode 1 from the position in *at, mode 2 from the end. With count 5
// and n = 2, mode 0 gives items + 2 and mode 2 gives items + 3. The position one past the last
// item is allowed, and the result is also written through at.
kv_t* cv_t::itemat(kv_t** at, int n, int mode) const noexcept {
    kv_t* local = nullptr;
    kv_t** pp = at ? at : &local;
    switch (mode) {
    case 0:
        assert(!items || (n >= 0 && n <= count));
        *pp = items + n;
        break;
    case 1:
        *pp = at && *pp ? *pp + n : nullptr;
        assert(!items || !*pp || (*pp >= items && *pp <= items + count));
        break;
    case 2:
        assert(!items || (n >= 0 && n <= count));
        *pp = items + (count - n);
        break;
    default: *pp = nullptr;
    }
    return *pp;
}

char* cv_t::vis(char* buf) const noexcept {
    // buf must have room for 40 characters.
    tu::snprintf_c(buf, 40, "kv.cv %s:%d", items ? "@" : "null", count);
    return buf;
}

}  // namespace ckv
