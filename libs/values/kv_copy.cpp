// Copying one tagged value into another, and the truth of a value.
#include "values/kv.h"
#include "values/kvops.h"

namespace ckv {

kv_t& copy(kv_t& t, const kv_t& s) noexcept {
    if (&t == &s) return t;
    const bool owned = (s.flags & KV_FOWNED) != 0;
    switch (s.kind) {
    case KV_KNA: return t.setna();
    case KV_KNU: return t.setnu();
    case KV_KSN: return t.setsn_sl(s.payload.sn);
    case KV_KSR: return t.setsr_sd(s.payload.sr);
    case KV_KPD: return t.setpd_pd(s.payload.pd);
    case KV_KPC: return t.setpc_pc(s.payload.pc);
    case KV_KDA: return t.setda_sl(s.payload.da);
    // The share is taken before the target is reset (inside sharest), so
    // a target that held the same block keeps it alive.
    case KV_KST: return owned ? t.sharest(s.payload.st) : t.linkstv(s.payload.st);
    case KV_KMB: return owned ? t.sharemb(s.payload.mb) : t.linkmbv(s.payload.mb);
    case KV_KNN: return t.setnnv(s.payload.nn);
    case KV_KNP: return t.setnpv(s.payload.np);
    default: return t.seter();
    }
}

kv_t& kv_t::assign(const kv_t& src) noexcept { return copy(*this, src); }

int kv_t::istrue() const noexcept {
    switch (kind) {
    case KV_KSN:
    case KV_KDA: return payload.sn != 0;
    case KV_KPD: return payload.pd != nullptr;
    case KV_KPC: return payload.pc != nullptr;
    case KV_KSR: return zerorule(payload.sr) != 0.0;  // NaN is true
    case KV_KST: return payload.st.length != 0;
    case KV_KMB: return payload.mb.bytes != nullptr;
    case KV_KNN: return payload.nn.first != 0 || payload.nn.second != 0;
    case KV_KNP: return payload.np.number != 0 || payload.np.pointer != nullptr;
    default: return 0;  // NA, NU, ER, unknown kinds
    }
}

int kv_t::isfalse() const noexcept { return kind >= KV_KSN && kind <= KV_KNP && !istrue(); }

int isfalse(const kv_t& x) noexcept { return !x.istrue(); }

kv_t& settrue(kv_t& r, const kv_t& x) noexcept {
    const int t = x.istrue();
    return r.setsn_si(t);
}

kv_t& setnot(kv_t& r, const kv_t& x) noexcept {
    const int f = isfalse(x);
    return r.setsn_si(f);
}

}  // namespace ckv
