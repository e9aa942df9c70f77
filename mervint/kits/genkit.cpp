// The general kit "DL-evkgen": its ranges, its integer constants, its
// directories and the static object that installs it.
#include "kits/genkit.h"

#include "kits/kitgen.h"

namespace mxkits {

namespace {

using cev::cbr;
using cev::kitdir_t;
using cev::kitklh_t;
using cev::kitksn_t;

// The size in a record's head is that of the whole record type, not of the head alone. Taking it
// with sizeof keeps the heads right when a record type changes.
constexpr std::int32_t kLhSize = static_cast<std::int32_t>(sizeof(kitklh_t));
constexpr std::int32_t kSnSize = static_cast<std::int32_t>(sizeof(kitksn_t));
constexpr std::int32_t kDirSize = static_cast<std::int32_t>(sizeof(kitdir_t));
// Records in use carry their kind bit together with CBR_USED. The end markers are written with the
// kind bit alone, so they differ from a record in use by both the bit and the null name.
constexpr std::uint32_t kLh = cev::CBR_KLH | cev::CBR_USED;
constexpr std::uint32_t kSn = cev::CBR_KSN | cev::CBR_USED;
constexpr std::uint32_t kDir = cev::CBR_DIR | cev::CBR_USED;

// lo is the first number of the range and hi is one past its last, so hi must be lo + 3651: "L"
// runs from 912312312 up to, but not including, 912315963. Within a column the starts lie 6000
// apart, which leaves a gap between neighbours and keeps the ranges from overlapping.
#define MX_LH(name, lo, hi) \
    { {name, kLh, kLhSize}, lo, hi }
// "L-genlh": (name, first, end).
constinit kitklh_t lgenlh[kgenlh + 1] = {
    MX_LH("L", 912312312, 912315963),    MX_LH("LO", 718273623, 718277274),
    MX_LH("LA", 812345318, 812348969),   MX_LH("LC", 1092837492, 1092841143),
    MX_LH("AA", 812351318, 812354969),   MX_LH("AO", 718279623, 718283274),
    MX_LH("AC", 1092843492, 1092847143), MX_LH("A", 912318312, 912321963),
    MX_LH("U", 1101231234, 1101234885),  MX_LH("T", 912324312, 912327963),
    MX_LH("TA", 812357318, 812360969),   MX_LH("TO", 718285623, 718289274),
    MX_LH("TC", 1092849492, 1092853143), MX_LH("F", 912330312, 912333963),
    MX_LH("FA", 812363318, 812366969),   MX_LH("FO", 718291623, 718295274),
    MX_LH("FC", 1092855492, 1092859143), MX_LH("Q", 912336312, 912339963),
    MX_LH("QA", 812369318, 812372969),   MX_LH("QO", 718297623, 718301274),
    MX_LH("QC", 1092861492, 1092865143), MX_LH("M", 912342312, 912345963),
    MX_LH("MA", 812375318, 812378969),   MX_LH("MO", 718303623, 718307274),
    MX_LH("MC", 1092867492, 1092871143), MX_LH("W", 912348312, 912351963),
    MX_LH("WA", 812381318, 812384969),   MX_LH("WO", 718309623, 718313274),
    MX_LH("WC", 1092873492, 1092877143), MX_LH("D", 912354312, 912357963),
    MX_LH("DA", 812387318, 812390969),   MX_LH("DO", 718315623, 718319274),
    MX_LH("DC", 1092879492, 1092883143), MX_LH("N", 912360312, 912363963),
    MX_LH("NA", 812393318, 812396969),   MX_LH("NO", 718321623, 718325274),
    MX_LH("NC", 1092885492, 1092889143), {{nullptr, cev::CBR_KLH, kLhSize}, 0, 0},
};
#undef MX_LH

// One name with one fixed value; unlike the ranges above, no digits are added to it. The list
// length comes from kgensn, so a new entry needs that constant raised too, or the initializer no
// longer fits the array.
#define MX_SN(name, v) \
    { {name, kSn, kSnSize}, v }
// "L-gensn", in list order.
constinit kitksn_t lgensn[kgensn + 1] = {
    MX_SN("CHT_TITLE", 110),
    MX_SN("CHT_SERIESIN", 104),
    MX_SN("CHT_C", 67),
    MX_SN("CHT_XSCALE", 103),
    MX_SN("CHT_LEGEND", 106),
    MX_SN("CHT_A", 65),
    MX_SN("ALL", 313131313),
    MX_SN("CHT_TYPE", 102),
    MX_SN("AP", 123123123),
    MX_SN("X", 44444444),
    MX_SN("CHT_UNIT", 105),
    MX_SN("CHT_FLDSORT", 109),
    MX_SN("B", 22222222),
    MX_SN("CHT_RCLICK_NAME", 101),
    MX_SN("CHT_XDATA", 107),
    MX_SN("CHT_D", 68),
    MX_SN("CHT_B", 66),
    MX_SN("CHT_YDATA", 108),
    {{nullptr, cev::CBR_KSN, kSnSize}, 0},
};
#undef MX_SN

// "D-genlh", "D-genvrf", "D-genksn" and "D-genkkv", then the end marker.
constinit kitdir_t gendirs[5] = {
    {{"D-genlh", kDir, kDirSize}, &lgenlh[0].h, kgenlh + 1, kgenlh},
    {{"D-genvrf", kDir, kDirSize}, &lgenvrf[0].h, kgenvrf + 1, kgenvrf},
    {{"D-genksn", kDir, kDirSize}, &lgensn[0].h, kgensn + 1, kgensn},
    {{"D-genkkv", kDir, kDirSize}, &lgenkkv[0].h, kgenkkv + 1, kgenkkv},
    {{nullptr, cev::CBR_DIR, kDirSize}, nullptr, 0, 0},
};

// The top directory points at gendirs: 5 records with the end marker, 4 in use. A fifth directory
// would change the array size and both of these numbers.
constinit kitdir_t evkgen = {{"DL-evkgen", kDir, kDirSize}, &gendirs[0].h, 5, 4};

// Installs the kit while static objects are made.
struct installer {
    // The tables above are constinit, so they are complete before any constructor runs, in
    // whatever order the static objects of the program are made.
    installer() noexcept { installgen(); }
} const install;

}  // namespace

// Points at the first record; a reader walks on to the end marker or counts kgenlh records.
const kitklh_t* genlh() noexcept { return lgenlh; }
const kitksn_t* gensn() noexcept { return lgensn; }
// This is the same object that installgen hangs into the tree, not a copy, so a change made
// through the pointer changes the installed kit.
kitdir_t* gendir() noexcept { return &evkgen; }

// The slot is looked up by name on each call, and the answer of kitinstall is passed on unchanged.
int installgen() noexcept { return cev::kitinstall(cev::kitslot("evk-main"), &evkgen.h); }

}  // namespace mxkits
