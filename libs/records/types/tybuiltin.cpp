// The built-in descriptor set, made in table order on the first use of the
// type registry.
#include "types/tybuiltin.h"

#include "types/tyamt.h"
#include "types/tyctype.h"
#include "types/tyjymd.h"
#include "types/tystring.h"

namespace ctymod {

namespace {

// Members are constructed in declaration order, which sets the registry order and also lets later
// members use earlier ones. Moving an alias above its target would make it read the name of an
// object not yet built.
struct builtins {
    // "si32" is made further down, so the two dates refer to it by name instead of by address.
    ctyjymd jymd{"jymd", "si32", tycode("jymd")};
    ctyjymd ymd8{"ymd8", "si32", tycode("ymd8")};
    ctysc sc{"sc"};
    ctyss ss{"ss"};
    ctysi si{"si"};
    ctysl sl{"sl"};
    ctysL sL{"sL"};
    ctyuc uc{"uc"};
    ctyus us{"us"};
    ctyui ui{"ui"};
    ctyul ul{"ul"};
    ctyuL uL{"uL"};
    ctysf sf{"sf"};
    ctysd sd{"sd"};
    ctysq sq{"sq"};
    ctypd pd{"pd"};
    ctypc pc{"pc"};
    ctyhwnd hwnd{"hwnd"};
    ctyuniq uniq{"uniq"};
    ctyamt0 amt0{"amt0"};
    ctyamt1 amt1{"amt1"};
    ctyamt2 amt2{"amt2"};
    ctyamt3 amt3{"amt3"};
    ctyamt4 amt4{"amt4"};
    ctyamt5 amt5{"amt5"};
    ctyamt6 amt6{"amt6"};
    // The aliases take the target's address, so they are bound at once, and a descriptor
    // registered later under the same name cannot take the target's place.
    ctyredir schar{"schar", &sc, tycode("sc_t")};
    ctyredir sshort{"sshort", &ss, tycode("ss_t")};
    ctyredir sint{"sint", &si, tycode("si_t")};
    ctyredir slong{"slong", &sl, tycode("sl_t")};
    ctyredir sLong{"sLong", &sL, tycode("sL_t")};
    ctyredir uchar{"uchar", &uc, tycode("uc_t")};
    ctyredir ushort{"ushort", &us, tycode("us_t")};
    ctyredir uint{"uint", &ui, tycode("ui_t")};
    ctyredir ulong{"ulong", &ul, tycode("ul_t")};
    ctyredir uLong{"uLong", &uL, tycode("uL_t")};
    ctyredir float_{"float", &sf, tycode("sf_t")};
    ctyredir double_{"double", &sd, tycode("sd_t")};
    ctyredir ldouble{"ldouble", &sq, tycode("sq_t")};
    ctyredir si16{"si16", &ss, tycode("si16")};
    ctyredir ui16{"ui16", &us, tycode("ui16")};
    ctyredir si32{"si32", &si, tycode("si32")};
    ctyredir ui32{"ui32", &ui, tycode("ui32")};
    ctyredir si64{"si64", &sL, tycode("si64")};
    ctyredir ui64{"ui64", &uL, tycode("ui64")};
    // Must stand after the scalars it points to and before the two string descriptors that receive
    // it.
    const cty* scalars[kTyScalarCount] = {&sc, &ss, &si, &sl, &sL, &uc, &us, &ui,
                                          &ul, &uL, &sf, &sd, &sq, &pd, &pc};
    ctystring string{"string", scalars};
    ctystrign strign{"strign", scalars};

    // The rows repeat the declaration order: 0 is jymd, 26 is schar, 46 is strign. A new member
    // needs an entry here and a higher kTyBuiltinCount, or the initialiser no longer fits.
    cty* row(int i) noexcept {
        cty* const rows[kTyBuiltinCount] = {
            &jymd,  &ymd8,  &sc,     &ss,   &si,    &sl,     &sL,     &uc,      &us,      &ui,
            &ul,    &uL,    &sf,     &sd,   &sq,    &pd,     &pc,     &hwnd,    &uniq,    &amt0,
            &amt1,  &amt2,  &amt3,   &amt4, &amt5,  &amt6,   &schar,  &sshort,  &sint,    &slong,
            &sLong, &uchar, &ushort, &uint, &ulong, &uLong,  &float_, &double_, &ldouble, &si16,
            &ui16,  &si32,  &ui32,   &si64, &ui64,  &string, &strign,
        };
        return i >= 0 && i < kTyBuiltinCount ? rows[i] : nullptr;
    }
};

// 0 not made, 1 being made, 2 made. While the set is being made its own
// registrations come back here and must not start it again.
constinit int gstate = 0;

builtins* theset() noexcept {
    // Answered before the static is reached, because entering its initialisation again from its
    // own constructors is undefined behaviour.
    if (gstate == 1) return nullptr;
    // Must be set before the static is built: the registrations made by its members call
    // tybuiltins, which has to find a nonzero state and return.
    if (gstate == 0) gstate = 1;
    // Function-local: made once, destroyed at exit in reverse member order.
    static builtins set;
    gstate = 2;
    return &set;
}

}  // namespace

void tybuiltins() noexcept {
    // While the set is being made this returns at once, so a lookup in that time sees only the
    // descriptors linked so far.
    if (gstate == 0) theset();
}

const cty* const* tyscalars() noexcept {
    builtins* b = theset();
    // Null is possible only for a call made during the construction of the set; later calls give
    // the same array until exit.
    return b ? b->scalars : nullptr;
}

cty* tybuiltin(int row) noexcept {
    builtins* b = theset();
    return b ? b->row(row) : nullptr;
}

}  // namespace ctymod
