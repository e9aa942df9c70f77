#pragma once
// Argument readers shared by the library kits.
#include <string>

#include "values/kv.h"

namespace cev::kitargs {

// Argument i when it is present.
inline const ckv::kv_t* at(const ckv::cv_t* a, int i) noexcept {
    return a && i >= 0 && i < a->count ? &a->items[i] : nullptr;
}
// A text of one-byte characters: its characters and length.
inline bool text(const ckv::kv_t* v, const char** p, int* len) noexcept {
    if (!v || v->kind != KV_KST || v->payload.st.width != 1 || !v->payload.st.chars) {
        if (v && v->kind == KV_KST && v->payload.st.width == 1 && v->payload.st.length == 0) {
            *p = "";
            *len = 0;
            return true;
        }
        return false;
    }
    *p = static_cast<const char*>(v->payload.st.chars);
    *len = v->payload.st.length < 0 ? 0 : v->payload.st.length;
    return true;
}
// The text as a terminated copy of exactly its length (the C string
// functions then never read past the text).
inline bool textcopy(const ckv::kv_t* v, std::string* out) {
    const char* p;
    int n;
    if (!text(v, &p, &n)) return false;
    out->assign(p, static_cast<std::size_t>(n));
    return true;
}
// The integer of an SN.
inline bool sn(const ckv::kv_t* v, int* out) noexcept {
    if (!v || v->kind != KV_KSN) return false;
    *out = v->payload.sn;
    return true;
}
// The integer of an SN, a DA or a truncated SR.
inline bool integer(const ckv::kv_t* v, int* out) noexcept { return v && v->get_si(out) == 0; }
// The real of an SR, SN or DA.
inline bool real(const ckv::kv_t* v, double* out) noexcept { return v && v->get_sd(out) == 0; }
// A new owned text of n characters.
inline void settext(ckv::kv_t* r, const char* p, int n) noexcept { r->setstx(1, 1, p, 0, n < 0 ? 0 : n, 1); }

}  // namespace cev::kitargs
