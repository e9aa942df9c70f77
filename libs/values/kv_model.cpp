// Values made from and assigned from data-model objects.
#include "values/cdm.h"
#include "values/kv.h"

namespace ckv {

// Makes tagged values from data-model objects, with a constructor and an assign method for each
// kind. Constructors start from init or a helper for fresh values, while the assign methods reset
// the old value themselves or through a setter. Texts and memory blocks are copied into an owned
// block on both paths, so the value does not depend on the object's buffer; pointers are stored as
// they are.
kv_t::kv_t(const cdm::cna&) noexcept { init(); }
kv_t::kv_t(const cdm::cnu&) noexcept { initkind(KV_KNU); }
kv_t::kv_t(const cdm::cer&) noexcept { initkind(KV_KER); }
kv_t::kv_t(const cdm::csn& o) noexcept { make_sn(o.v); }
kv_t::kv_t(const cdm::csr& o) noexcept { make_sr(o.v); }
kv_t::kv_t(const cdm::cpd& o) noexcept { initpd(o); }
kv_t::kv_t(const cdm::cpc& o) noexcept { initpc(o); }
kv_t::kv_t(const cdm::cda& o) noexcept {
    init();
    payload.da = o.v;
    kind = KV_KDA;
}
kv_t::kv_t(const cdm::cst& o) noexcept {
    init();
    // init has to come first: the assignment ends in adopt, which clears the value and so needs
    // valid fields.
    assign_cst(o);
}
kv_t::kv_t(const cdm::cmb& o) noexcept {
    init();
    assign_cmb(o);
}
kv_t::kv_t(const cdm::cnn& o) noexcept {
    init();
    payload.nn = o.v;
    kind = KV_KNN;
}

// No kind is set here, because clear already leaves the value as NA.
kv_t& kv_t::assign_cna(const cdm::cna&) noexcept {
    clear();
    zeropayload();
    return *this;
}
kv_t& kv_t::assign_cnu(const cdm::cnu&) noexcept {
    clear();
    zeropayload();
    kind = KV_KNU;
    return *this;
}
kv_t& kv_t::assign_cer(const cdm::cer&) noexcept {
    clear();
    zeropayload();
    kind = KV_KER;
    return *this;
}
kv_t& kv_t::assign_csn(const cdm::csn& o) noexcept { return setsn_si(o.v); }
kv_t& kv_t::assign_csr(const cdm::csr& o) noexcept { return setsr_sd(o.v); }
kv_t& kv_t::assign_cpd(const cdm::cpd& o) noexcept { return setpd_pd(o.v); }
kv_t& kv_t::assign_cpc(const cdm::cpc& o) noexcept { return setpc_pc(o.v); }
kv_t& kv_t::assign_cda(const cdm::cda& o) noexcept { return setda_si(o.v); }
kv_t& kv_t::assign_cst(const cdm::cst& o) noexcept {
    // One repetition from character 0 at the source's own width is a plain copy; if it fails, the
    // value becomes ER.
    return setstx(o.v.width, 1, o.v.chars, 0, o.v.length, o.v.width);
}
kv_t& kv_t::assign_cmb(const cdm::cmb& o) noexcept {
    return setmbx(o.v.width, 1, o.v.bytes, 0, o.v.length, o.v.width);
}
kv_t& kv_t::assign_cnn(const cdm::cnn& o) noexcept { return setnnv(o.v); }

}  // namespace ckv
