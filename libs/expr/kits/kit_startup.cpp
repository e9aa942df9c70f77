// The start-up tables of the library kits: the standard streams of the
// stdio kit and the five constant values of the core kit. The streams are
// only known when the program runs, so both lists are filled on first use
// (before any compile looks them up) and are read-only afterwards.
#include <cstdio>

#include "expr/kit.h"
#include "values/cdm.h"

namespace cev {

namespace {

constexpr std::int32_t kPdSize = static_cast<std::int32_t>(sizeof(kitkpd_t));
constexpr std::int32_t kKvSize = static_cast<std::int32_t>(sizeof(kitkkv_t));

struct corevalues {
    ckv::kv_t v[5];
    corevalues() noexcept {
        v[0].initkind(KV_KNA);
        v[1].initkind(KV_KNU);
        v[2].initkind(KV_KER);
        v[3].initpd(ckv::cdm::cpd(ckv::vpd_t{nullptr}));
        v[4].initpc(ckv::cdm::cpc(ckv::vpc_t{nullptr}));
    }
};

}  // namespace

kitkpd_t* kitstdiopd() noexcept {
    static kitkpd_t list[4] = {
        {{"stdin", CBR_KPD | CBR_USED, kPdSize}, stdin},
        {{"stdout", CBR_KPD | CBR_USED, kPdSize}, stdout},
        {{"stderr", CBR_KPD | CBR_USED, kPdSize}, stderr},
        {{nullptr, CBR_KPD, kPdSize}, nullptr},
    };
    return list;
}

kitkkv_t* kitcorekv() noexcept {
    static corevalues values;
    static kitkkv_t list[6] = {
        {{"NAV", CBR_KKV | CBR_USED, kKvSize}, &values.v[0]},
        {{"NUL", CBR_KKV | CBR_USED, kKvSize}, &values.v[1]},
        {{"ERR", CBR_KKV | CBR_USED, kKvSize}, &values.v[2]},
        {{"NULPD", CBR_KKV | CBR_USED, kKvSize}, &values.v[3]},
        {{"NULPC", CBR_KKV | CBR_USED, kKvSize}, &values.v[4]},
        {{nullptr, CBR_KKV, kKvSize}, nullptr},
    };
    return list;
}

// Fills both lists during static initialisation, as the start-up steps do.
namespace {
[[maybe_unused]] const int gFilled = (kitstdiopd(), kitcorekv(), 0);
}

}  // namespace cev
