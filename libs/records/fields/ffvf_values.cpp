// The sheet file pair: reading and writing values.
#include <cstring>
#include <new>

#include "fields/ffvf.h"
#include "textutil/clocale.h"

namespace chfvkv {

int kvfromletter(ckv::kv_t* out, int letter, va_list* args) noexcept {
    switch (letter) {
    case 'N': out->setsn_si(va_arg(*args, int)); return 0;
    case 'D': out->setda_si(va_arg(*args, int)); return 0;
    case 'A': out->setpd_pd(va_arg(*args, void*)); return 0;
    case 'F': out->setpc_pc(va_arg(*args, ckv::vpc_t)); return 0;
    case 'R': out->setsr_sd(va_arg(*args, double)); return 0;
    case 'S': out->setst(va_arg(*args, const char*)); return 0;
    case 'X': out->setna(); return 0;
    case '~': out->setnu(); return 0;
    case 'E': out->seter(); return 0;
    default: return -1;
    }
}

int cffvf::initval(void* storage, int) noexcept {
    if (storage) new (storage) ckv::kv_t();
    return 0;
}

int cffvf::finival(void* storage, int) noexcept {
    if (storage) static_cast<ckv::kv_t*>(storage)->clear();
    return 0;
}

int cffvf::get(void* outp, int index) noexcept {
    auto* out = static_cast<ckv::kv_t*>(outp);
    if (!out || !open_ || index < 0 || index >= hdr_.nf) return -1;
    rec_t r;
    if (readrec(&r, index) != 0) return -1;
    const int rc = recscalar(&r, out);
    if (rc <= 0) return rc;
    const int nel = recword(&r, 4);
    if (nel < 1 || nel > chfv::kTextArea) {
        setempty(out);
        return -1;
    }
    char buf[chfv::kTextArea];
    const int got = readv(buf, nel, recword(&r, 0));
    if (got < 0) return -1;
    setowned(out, buf, got);
    return 0;
}

int cffvf::getnumber(double* out, int index) noexcept {
    if (!open_ || index < 0 || index >= hdr_.nf) return -1;
    rec_t r;
    if (readrec(&r, index) != 0) return -1;
    switch (r.typ) {
    case 'N':
    case 'D': *out = static_cast<double>(recword(&r, 0)); return 0;
    case 'R': std::memcpy(out, r.val, 8); return 0;
    default: return -1;
    }
}

void cffvf::getnumbers(double* out, signed char* rc, const int* index, int n) noexcept {
    if (n <= 0) return;
    // The record offsets of readrec, with the sizes asked once: they are
    // the store's constants. Records inside the window's run are read where
    // they lie; any other goes through getnumber, after which the window
    // may hold another run.
    const std::int64_t head = static_cast<std::int64_t>(hnel()) * hes();
    const std::int64_t size = fes();
    std::int64_t from = 0, to = 0;
    const unsigned char* run = heldrun(&from, &to);
    for (int k = 0; k < n; ++k) {
        const int i = index[k];
        if (!open_ || i < 0 || i >= hdr_.nf) {
            rc[k] = -1;
            continue;
        }
        const std::int64_t off = head + i * size;
        const unsigned char* p = nullptr;
        if (run)
            p = off >= from && off + 24 <= to ? run + (off - from) : nullptr;
        else if (fhf_ >= 0)
            p = heldrec(off);
        if (!p) {
            rc[k] = static_cast<signed char>(getnumber(&out[k], i));
            run = heldrun(&from, &to);
            continue;
        }
        std::int32_t typ;
        std::memcpy(&typ, p, 4);
        if (typ == 'N' || typ == 'D') {
            std::int32_t v;
            std::memcpy(&v, p + 8, 4);
            out[k] = static_cast<double>(v);
            rc[k] = 0;
        } else if (typ == 'R') {
            std::memcpy(&out[k], p + 8, 8);
            rc[k] = 0;
        } else {
            rc[k] = -1;
        }
    }
}

void cffvf::gettags(std::int32_t* tag, const int* index, int n) noexcept {
    if (n <= 0) return;
    const std::int64_t head = static_cast<std::int64_t>(hnel()) * hes();
    const std::int64_t size = fes();
    for (int k = 0; k < n; ++k) {
        const int i = index[k];
        if (!open_ || i < 0 || i >= hdr_.nf) {
            tag[k] = -1;
            continue;
        }
        if (const unsigned char* p = fhf_ >= 0 ? heldrec(head + i * size) : nullptr) {
            std::memcpy(&tag[k], p, 4);
            continue;
        }
        rec_t r;
        tag[k] = readrec(&r, i) != 0 ? -1 : r.typ;
    }
}

int cffvf::puttext(const void* chars, int have, int nel) noexcept {
    char bytes[chfv::kTextArea];
    std::memcpy(bytes, chars, static_cast<std::size_t>(have));
    std::memset(bytes + have, 0, static_cast<std::size_t>(nel - have));
    int done = 0;
    const int rc = writev(bytes, nel, hdr_.nv, &done);
    hdr_.nv += done;
    return rc;
}

// The road of a sheet written element after element, kept short: the
// record is built in registers and stored where it goes, and every check is
// one that passes on this road.
[[gnu::always_inline]] inline bool cffvf::setappend(int index, const ckv::kv_t* in) noexcept {
    unsigned char* rec = rectail(index);
    // nf is index + 1 afterwards: the last index cannot be written.
    if (!rec || index == INT32_MAX) return false;
    const int kind = in->kind;
    std::uint64_t tag, lo, hi = 0;
    if (kind == KV_KST) {
        const ckv::vst_t& st = in->payload.st;
        const int length = st.length;
        // A width of 0 is taken as 1, as recmake does.
        if (static_cast<unsigned>(length - 8) > 24u || st.width > 1 || !st.chars) return false;
        const int nel = length + 1;
        const std::int64_t nv = hdr_.nv;
        if (nv + nel > INT32_MAX) return false;
        unsigned char* to = texttail(nel);
        if (!to) return false;
        cfv::copyshort(to, static_cast<const unsigned char*>(st.chars), length);
        to[length] = 0;
        tag = 'S';
        lo = static_cast<std::uint64_t>(static_cast<std::uint32_t>(nel)) << 32 |
             static_cast<std::uint32_t>(nv);
        hi = 1;
        tooktext(nel);
    } else {
        const auto k = static_cast<unsigned>(kind);
        if (k >= sizeof kScalarForms / sizeof kScalarForms[0] || kScalarForms[k].tag == 0) return false;
        tag = kScalarForms[k].tag;
        __builtin_memcpy(&lo, in->payload.raw, 8);
        lo &= kScalarForms[k].keep;
    }
    __builtin_memcpy(rec, &tag, 8);
    __builtin_memcpy(rec + 8, &lo, 8);
    __builtin_memcpy(rec + 16, &hi, 8);
    tookrec(index);
    if (index >= hdr_.nf) hdr_.nf = index + 1;
    marknewhdr();
    return true;
}

int cffvf::set(int index, const void* inp) noexcept {
    const auto* in = static_cast<const ckv::kv_t*>(inp);
    if (in && setappend(index, in)) return 0;
    return setlong(index, in);
}

int cffvf::setlong(int index, const ckv::kv_t* in) noexcept {
    rec_t r;
    textout_t t{};
    bool istext = false;
    if (recmake(&r, in, &t, &istext) != 0) return -1;
    // nf is index + 1 afterwards: the last index cannot be written.
    if (index < 0 || index == INT32_MAX || fhf_ < 0) return -1;
    if (istext) {
        // nv is a 32-bit offset: a text that would carry it past the limit
        // is refused rather than written where nothing can address it.
        if (static_cast<std::int64_t>(hdr_.nv) + t.nel > INT32_MAX) return -1;
        const int have = t.have < t.nel ? t.have : t.nel;
        // The position goes into the record's first payload word as a
        // whole word (see recmake).
        std::uint64_t word;
        std::memcpy(&word, r.val, 8);
        word = (word & 0xFFFFFFFF00000000u) | static_cast<std::uint32_t>(hdr_.nv);
        std::memcpy(r.val, &word, 8);
        // Sheets are written element after element: the text goes straight
        // to the end of what the write buffer holds, where it fits.
        if (appendv(t.chars, have, t.nel, hdr_.nv))
            hdr_.nv += t.nel;
        else if (puttext(t.chars, have, t.nel) != 0)
            return -1;
    }
    // So does the record, after the one before it.
    if (unsigned char* at = rectail(index)) {
        std::memcpy(at, &r, sizeof r);
        tookrec(index);
    } else if (writerec(&r, index) != 0) {
        return -1;
    }
    if (index >= hdr_.nf) hdr_.nf = index + 1;
    return writehdr() == 0 ? 0 : -1;
}

int cffvf::setk(int index, int letter, va_list* args) noexcept {
    ckv::kv_t v;
    if (kvfromletter(&v, letter, args) != 0) return -1;
    const int rc = set(index, &v);
    v.clear();
    return rc;
}

int cffvf::reset(int index) noexcept {
    ckv::kv_t na;
    return set(index, &na);
}

char* cffvf::visf(char* buf, int index, const void*, const char*) noexcept {
    if (index < 0 || index >= hdr_.nf) {
        tu::snprintf_c(buf, chfv::kTextArea, "?%d", index);
        return buf;
    }
    rec_t r;
    if (readrec(&r, index) != 0) return buf;
    const int rc = recvis(buf, &r);
    if (rc < 0) {
        std::strcpy(buf, "-");
    } else if (rc > 0) {
        // A text record whose length cannot fit the 20,000-byte work area
        // is not read (it would overflow it): shown as a read error.
        const int nel = recword(&r, 4);
        char text[chfv::kTextArea];
        const int got = nel >= 1 && nel <= chfv::kTextArea ? readv(text, nel, recword(&r, 0)) : -1;
        if (got < 0) {
            std::strcpy(buf, "READ ERROR");
        } else {
            const void* z = std::memchr(text, 0, static_cast<std::size_t>(got));
            int len = z ? static_cast<int>(static_cast<const char*>(z) - text) : got;
            if (len > chfv::kTextArea - 1) len = chfv::kTextArea - 1;
            std::memcpy(buf, text, static_cast<std::size_t>(len));
            buf[len] = '\0';
        }
    }
    return buf;
}

}  // namespace chfvkv
