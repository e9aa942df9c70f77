// The slot layouts of the client's kits and the function that hangs them.
#include "kits/kittree.h"

#include <initializer_list>

#include "kits/genkit.h"
#include "kits/kitarray.h"
#include "kits/kitrcs.h"

namespace mxkits {

namespace {

using cev::cbr;
using cev::kitdir_t;
using cev::kitkpd_t;
using cev::kitksn_t;
using cev::kitvrf_t;
using ckv::cv_t;
using ckv::kv_t;

// Each record head carries the size of its whole record, not of the head. The lists hold different
// record types but are all passed on as pointers to a head, so the size has to match the type it
// sits in.
constexpr std::int32_t kVrf = static_cast<std::int32_t>(sizeof(kitvrf_t));
constexpr std::int32_t kDir = static_cast<std::int32_t>(sizeof(kitdir_t));
constexpr std::int32_t kKsn = static_cast<std::int32_t>(sizeof(kitksn_t));
constexpr std::int32_t kKpd = static_cast<std::int32_t>(sizeof(kitkpd_t));
// Marks a directory record in use; an end marker has the kind flag alone.
constexpr std::uint32_t kLiveDir = cev::CBR_DIR | cev::CBR_USED;

// The name sits in the head, which is the last member of a function record, so a list is entered
// through &list[0].h and not through the address of the record.
#define MX_VRF(fn, name, spec)                                       \
    {                                                                \
        fn, spec, 0, 0, { name, cev::CBR_VRF | cev::CBR_USED, kVrf } \
    }
// An end marker keeps the kind and size of its list but has a null name and no CBR_USED. It has to
// stay the last record.
#define MX_VRFEND                                               \
    {                                                           \
        nullptr, nullptr, 0, 0, { nullptr, cev::CBR_VRF, kVrf } \
    }
#define MX_DIREND \
    { {nullptr, cev::CBR_DIR, kDir}, nullptr, 0, 0 }

// ---- "evk-array" ---------------------------------------------------------------------
constinit kitvrf_t gArray[] = {
    MX_VRF(ark::ariter, "ariter", "b..vvvv"),
    MX_VRF(ark::arsort, "arsort", "vvvb..v"),
    MX_VRF(ark::ariterindex, "ariterindex", "v"),
    MX_VRF(ark::arsortvalindex, "arsortvalindex", ".."),
    MX_VRF(ark::arsortrefindex, "arsortrefindex", ".."),
    MX_VRF(ark::arset, "arset", "vvv..v"),
    MX_VRF(ark::arget, "arget", "vv..v"),
    MX_VRF(ark::arnel, "arnel", "v.v"),
    MX_VRF(ark::armax, "armax", "vv.v"),
    MX_VRF(ark::arcreate, "arcreate", "v..v"),
    MX_VRF(ark::ardelete, "ardelete", "v"),
    MX_VRF(ark::frto, "frto", "vvvvb"),
    MX_VRF(ark::frto_ref, "frto_ref", ".."),
    MX_VRF(ark::frto_val, "frto_val", ".."),
    MX_VRFEND,
};
// The two numbers are the records including the end marker and the records in use: 14 functions
// make 15 and 14. They are written by hand, so adding or removing a function means changing both.
constinit kitdir_t gArrayList[2] = {{{"", kLiveDir, kDir}, &gArray[0].h, 15, 14}, MX_DIREND};
// The same counting one level up: gArrayList holds one directory and its end marker, hence 2 and
// 1.
constinit kitdir_t gArrayTop = {{"", kLiveDir, kDir}, &gArrayList[0].h, 2, 1};

// ---- "evk-01" ------------------------------------------------------------------------
constinit kitvrf_t gRcs[] = {
    MX_VRF(rck::openrcs, "openrcs", "v"),
    MX_VRF(rck::closercs, "closercs", "v"),
    MX_VRF(rck::rcsns, "rcsns", "v"),
    MX_VRF(rck::rcsne, "rcsne", "v"),
    MX_VRF(rck::getkeycols, "getkeycols", "v"),
    MX_VRF(rck::coltype, "coltype", "vv"),
    MX_VRF(rck::getfname, "getfname", "vv"),
    MX_VRF(rck::getunit, "getunit", "vv"),
    MX_VRF(rck::getexg, "getexg", "vv"),
    MX_VRF(rck::getfheader, "getfheader", "vv"),
    MX_VRF(rck::getcolof, "getcolof", "vv"),
    MX_VRF(rck::sortrcs, "sortrcs", "vvv"),
    MX_VRF(rck::getvalue, "getvalue", "vvvv"),
    MX_VRF(rck::isnextof, "isnextof", "vvv"),
    MX_VRF(rck::getrcsvalue, "getrcsvalue", "vvv"),
    MX_VRF(rck::get, "get", "vvv"),
    MX_VRF(rck::test, "test", "v"),
    MX_VRFEND,
};
// Here 17 functions and the end marker give 18 and 17.
constinit kitdir_t gRcsList[2] = {{{"", kLiveDir, kDir}, &gRcs[0].h, 18, 17}, MX_DIREND};
constinit kitdir_t gRcsTop = {{"", kLiveDir, kDir}, &gRcsList[0].h, 2, 1};

// ---- "evk-03" ------------------------------------------------------------------------
int typeof_(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    // The answer is an integer even for an error value: its kind number. A call without arguments,
    // or a kind outside the accepted ones, is reported as KV_KER.
    const int k = a && a->count > 0 ? a->items[0].kind : KV_KER;
    r->setsn_si(k == KV_KNA || k == KV_KNU || (k >= KV_KSN && k <= KV_KMB) ? k : KV_KER);
    return 0;
}
constinit kitvrf_t gTypeof[] = {MX_VRF(typeof_, "typeof", "v"), MX_VRFEND};

#define MX_KSN(name, v) \
    { {name, cev::CBR_KSN | cev::CBR_USED, kKsn}, v }
// These are the integers a program compares the result of typeof with, so they have to agree with
// the KV_K constants.
constinit kitksn_t gKinds[] = {
    MX_KSN("kvkstring", 9),
    MX_KSN("kvknumber", 4),
    MX_KSN("kvkdouble", 5),
    MX_KSN("kvkdate", 8),
    MX_KSN("kvknull", 2),
    MX_KSN("kvkerror", 3),
    MX_KSN("kvkna", 1),
    MX_KSN("kvkpdata", 6),
    MX_KSN("kvkpcode", 7),
    MX_KSN("kvkmemory", 10),
    {{nullptr, cev::CBR_KSN, kKsn}, 0},
};
#undef MX_KSN

// Filled by installtree, before any compile.
kitkpd_t gNullpd[3];

// One directory per list, because each list has its own record type: functions, integer constants
// and data pointers. The counts again include the end marker first, so ten constants give 11 and
// 10.
constinit kitdir_t gKindLists[4] = {
    {{"", kLiveDir, kDir}, &gTypeof[0].h, 2, 1},
    {{"", kLiveDir, kDir}, &gKinds[0].h, 11, 10},
    {{"", kLiveDir, kDir}, &gNullpd[0].h, 3, 2},
    MX_DIREND,
};
constinit kitdir_t gKindTop = {{"", kLiveDir, kDir}, &gKindLists[0].h, 4, 3};

#undef MX_VRF
#undef MX_VRFEND
#undef MX_DIREND

// Runs installtree during static initialization and ignores its result. The constinit tables are
// ready before any constructor runs, and gNullpd is defined above this object, so its own
// initialization cannot come later and wipe what installtree fills in.
struct installer {
    installer() noexcept { installtree(); }
} const install;

}  // namespace

int installtree() noexcept {
    // Once the tree is sealed nothing is touched, not even gNullpd.
    if (cev::kitsealed()) return -1;
    // A repeated call writes the same values again, so the directory that points at this list
    // stays valid.
    gNullpd[0] = {{"nullpd", cev::CBR_KPD | cev::CBR_USED, kKpd}, nullptr};
    gNullpd[1] = {{"nullpc", cev::CBR_KPD | cev::CBR_USED, kKpd}, nullptr};
    gNullpd[2] = {{nullptr, cev::CBR_KPD, kKpd}, nullptr};
    // Results are collected with |= so that one failing slot does not keep the others from being
    // installed; any nonzero result ends as -1.
    int rc = 0;
    rc |= cev::kitinstall(cev::kitslot("evk-array"), &gArrayTop.h);
    rc |= cev::kitinstall(cev::kitslot("evk-01"), &gRcsTop.h);
    rc |= cev::kitinstall(cev::kitslot("evk-03"), &gKindTop.h);
    for (const char* empty : {"evk-05", "evk-07", "evk-08", "evk-09"})
        rc |= cev::kitinstall(cev::kitslot(empty), nullptr);
    rc |= installgen();
    return rc ? -1 : 0;
}

}  // namespace mxkits
