// The kits' records and slot layouts, and the hooks behind the viewer
// service.
#include "repex.h"

#include <cstdint>

#include "core/svc/svcviewer.h"
#include "csectex.h"
#include "expr/kit.h"
#include "kitfile.h"
#include "kitgrid.h"
#include "kitsplit.h"

namespace crepex {

namespace {

using cev::kitdir_t;
using cev::kitklh_t;
using cev::kitksn_t;
using cev::kitvrf_t;

// Each record header carries the byte size of its own struct, taken from sizeof so that it follows
// any change of the layout.
constexpr std::int32_t kVrf = static_cast<std::int32_t>(sizeof(kitvrf_t));
constexpr std::int32_t kDir = static_cast<std::int32_t>(sizeof(kitdir_t));
constexpr std::int32_t kKsn = static_cast<std::int32_t>(sizeof(kitksn_t));
constexpr std::int32_t kKlh = static_cast<std::int32_t>(sizeof(kitklh_t));
constexpr std::uint32_t kLiveDir = cev::CBR_DIR | cev::CBR_USED;

// The function's identifier also becomes the record's name, so renaming a function renames it in
// the kit. For example MX_VRF(filek, strieq, "vv") gives the function filek::strieq, the argument
// layout "vv" and a header named "strieq".
#define MX_VRF(ns, name, spec)                                              \
    {                                                                       \
        ns::name, spec, 0, 0, { #name, cev::CBR_VRF | cev::CBR_USED, kVrf } \
    }
// End record of a function table: it has the kind bit but neither a name nor CBR_USED. It must
// stay last, and it counts as a slot but not as a used record.
#define MX_VRFEND                                               \
    {                                                           \
        nullptr, nullptr, 0, 0, { nullptr, cev::CBR_VRF, kVrf } \
    }
// Same idea for directory lists; here the header is the first member of the struct, while in
// kitvrf_t it is the last.
#define MX_DIREND \
    { {nullptr, cev::CBR_DIR, kDir}, nullptr, 0, 0 }

// ---- "evk-00" --------------------------------------------------------------------------
constinit kitvrf_t gGrid[] = {
    MX_VRF(gridk, setcolcount, "v"),
    MX_VRF(gridk, setrowcount, "v"),
    MX_VRF(gridk, setfrozenrows, "v"),
    MX_VRF(gridk, setfrozencols, "v"),
    MX_VRF(gridk, setrowbreakclear, "..."),
    MX_VRF(gridk, setcolbreakclear, "...."),
    MX_VRF(gridk, setrowbreak, "v"),
    MX_VRF(gridk, setcolbreak, "v"),
    MX_VRF(gridk, setcolwidth, "v..v"),
    MX_VRF(gridk, setrowheight, "v..v"),
    MX_VRF(gridk, setheight, "vv.v"),
    MX_VRF(gridk, setheighttofit, "vvvv"),
    MX_VRF(gridk, setwidth, "vv.v"),
    MX_VRF(gridk, setspan, "vvvv"),
    MX_VRF(gridk, setborder, "vvvv.vvv"),
    MX_VRF(gridk, settborder, "vvvv.vvv"),
    MX_VRF(gridk, setlborder, "vvvv.vvv"),
    MX_VRF(gridk, setrborder, "vvvv.vvv"),
    MX_VRF(gridk, setbborder, "vvvv.vvv"),
    MX_VRF(gridk, setaborder, "vvvv.vvv"),
    MX_VRF(gridk, setvalue, "vvv.vvvvvv"),
    MX_VRF(gridk, settcolor, "vvvvvvv"),
    MX_VRF(gridk, setfont, "vvvvv"),
    MX_VRF(gridk, setfontsize, "vvvvv"),
    MX_VRF(gridk, settablefont, "v"),
    MX_VRF(gridk, setbold, "vvvv"),
    MX_VRF(gridk, setitalic, "vvvv"),
    MX_VRF(gridk, setunderline, "vvvv"),
    MX_VRF(gridk, sethright, "vvvv"),
    MX_VRF(gridk, sethcenter, "vvvv"),
    MX_VRF(gridk, setvbottom, "vvvv"),
    MX_VRF(gridk, setvcenter, "vvvv"),
    MX_VRF(gridk, setvtop, "vvvv"),
    MX_VRF(gridk, setbcolor, "vvvvvvv"),
    MX_VRF(gridk, setbandloop, "vvvvvvvvvv[vv]"),
    MX_VRF(gridk, divtext, "vvvv"),
    MX_VRF(gridk, isdatafilled, "vv"),
    MX_VRF(gridk, sortrows, "vvvv"),
    MX_VRF(gridk, sortcols, "vvvv"),
    MX_VRF(gridk, dlog, "v"),
    MX_VRFEND,
};
// The functions without the end record: 41 array entries give 40. The assertion below makes adding
// or removing a function a deliberate change in two places.
constexpr int kGrid = static_cast<int>(sizeof gGrid / sizeof gGrid[0]) - 1;
static_assert(kGrid == 40);
// The two numbers are the slots with the end record and the used records, here 41 and 40. The
// pointer goes to the header inside the first record, not to the record itself, because the header
// is not at its start.
constinit kitdir_t gGridList[2] = {{{"", kLiveDir, kDir}, &gGrid[0].h, kGrid + 1, kGrid}, MX_DIREND};
// Top of three levels: this record leads to the directory list, whose one live entry leads to the
// functions. This is the header handed to kitinstall.
constinit kitdir_t gGridTop = {{"", kLiveDir, kDir}, &gGridList[0].h, 2, 1};

// ---- "evk-02" --------------------------------------------------------------------------
constinit kitvrf_t gStrieq[] = {MX_VRF(filek, strieq, "vv"), MX_VRFEND};
constinit kitdir_t gStrieqList[2] = {{{"", kLiveDir, kDir}, &gStrieq[0].h, 2, 1}, MX_DIREND};
constinit kitdir_t gStrieqTop = {{"", kLiveDir, kDir}, &gStrieqList[0].h, 2, 1};

// ---- "evk-04" --------------------------------------------------------------------------
constinit kitvrf_t gFile[] = {
    MX_VRF(filek, fopenab, "vv"),
    MX_VRF(filek, fwriteab, "vvv"),
    MX_VRF(filek, fcloseab, "v"),
    MX_VRF(filek, pathtodir, "v"),
    MX_VRF(filek, pathtobase, "v"),
    MX_VRF(filek, executesect, "v"),
    MX_VRF(filek, year, "v"),
    MX_VRF(filek, dateformat, "v.v"),
    MX_VRF(filek, proper, "v"),
    MX_VRF(filek, messagebox, "v"),
    MX_VRFEND,
};
constinit kitksn_t gMervksn[] = {
    {{"AP", cev::CBR_KSN | cev::CBR_USED, kKsn}, 123123123},
    {{"ALL", cev::CBR_KSN | cev::CBR_USED, kKsn}, 313131313},
    {{nullptr, cev::CBR_KSN, kKsn}, 0},
};
constinit kitklh_t gMervlh[] = {
    {{"L", cev::CBR_KLH | cev::CBR_USED, kKlh}, 912312312, 912315963},
    {{nullptr, cev::CBR_KLH, kKlh}, 0, 0},
};
// One list holds three directories with different record kinds. The counts are written by hand (3
// and 2, 2 and 1, 11 and 10), so a record added to one of these tables needs both of its numbers
// raised by one.
constinit kitdir_t gFileDirs[4] = {
    {{"D-mervksn", kLiveDir, kDir}, &gMervksn[0].h, 3, 2},
    {{"D-mervlh", kLiveDir, kDir}, &gMervlh[0].h, 2, 1},
    {{"", kLiveDir, kDir}, &gFile[0].h, 11, 10},
    MX_DIREND,
};
constinit kitdir_t gFileTop = {{"", kLiveDir, kDir}, &gFileDirs[0].h, 4, 3};

// ---- "evk-06" --------------------------------------------------------------------------
constinit kitvrf_t gSplit[] = {
    MX_VRF(splitk, mcv, "vv"),   MX_VRF(splitk, mcvc, "v"),
    MX_VRF(splitk, mcvv, "vv"),  MX_VRF(splitk, makmcv, "vvvv"),
    MX_VRF(splitk, delmcv, "v"), MX_VRF(splitk, makmldcv, "vvvv"),
    MX_VRF(splitk, mldcv, "vv"), MX_VRFEND,
};
// Also counted by hand: seven functions and the end record make 8 slots and 7 used.
constinit kitdir_t gSplitList[2] = {{{"", kLiveDir, kDir}, &gSplit[0].h, 8, 7}, MX_DIREND};
constinit kitdir_t gSplitTop = {{"", kLiveDir, kDir}, &gSplitList[0].h, 2, 1};

#undef MX_VRF
#undef MX_VRFEND
#undef MX_DIREND

// ---- the viewer service's hooks --------------------------------------------------------
csectex* makeone() { return csectex::one(); }
// Releases the shared executor only; any other pointer is left alone.
void freeone(csectex* ex) {
    if (ex == csectex::one()) csectex::destroyone();
}
// The mode is turned round on the way: 0 from the viewer becomes 1 for runtext, which selects
// "a+", and any other value becomes 0, which selects "w".
int textroad(const char* target, const char* report, const char* sheet, int mode) {
    csectex* ex = csectex::one();
    return ex ? ex->runtext(target, report, sheet, mode == 0 ? 1 : 0) : -1;
}
int worksheetroad(CGXGridCore* grid, const char* sheet, const char* report) {
    csectex* ex = csectex::one();
    return ex ? ex->runaws(grid, sheet, report) : -1;
}

// Installs the kits during static initialisation. The tables are constinit, so they are complete
// before this constructor runs, whatever the order of the other initialisers.
struct installer {
    installer() noexcept { installrepex(); }
} const install;

}  // namespace

int installrepex() noexcept {
    // Set before the seal check, so the viewer gets its hooks even when the kits can no longer be
    // installed.
    svcviewer::sectexhooks = {&makeone, &freeone, &textroad, &worksheetroad};
    if (cev::kitsealed()) return -1;
    // The statuses are or-ed together, so a failed kit does not keep the later ones from being
    // tried; a single failure still makes the answer -1.
    int rc = 0;
    rc |= cev::kitinstall(cev::kitslot("evk-00"), &gGridTop.h);
    rc |= cev::kitinstall(cev::kitslot("evk-02"), &gStrieqTop.h);
    rc |= cev::kitinstall(cev::kitslot("evk-04"), &gFileTop.h);
    rc |= cev::kitinstall(cev::kitslot("evk-06"), &gSplitTop.h);
    return rc ? -1 : 0;
}

}  // namespace crepex
