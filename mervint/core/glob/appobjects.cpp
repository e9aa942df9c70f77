// The application-wide objects, made in this order before start-up and
// destroyed in the reverse order after the application's exit routine.
#include "core/appobjects.h"

#include "core/cglob.h"

ctymod::ctyredir vstringtype("vstring", "pd", ctymod::tycode("vstr"));

cglob glob;

#define MX_APP_MASTER_DEFINE(name, file) crecol::cmaster name;
MX_APP_MASTERS(MX_APP_MASTER_DEFINE)
#undef MX_APP_MASTER_DEFINE

cas::tasmb<200, 2000, 2000> dimnames;

constinit crecol::cmaster* commaster = nullptr;
constinit crecol::cmaster* aliasmaster = nullptr;
