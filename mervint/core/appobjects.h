#pragma once
// appobjects (application objects): the application-wide objects of the
// client, made before start-up in this order (core/glob/appobjects.cpp): the
// type alias "vstring", the global state glob (core/cglob.h), the twelve data
// masters and the keyed store of dimension names. No constructor reads
// another static object, so objects of other files may be made before or
// after these. The masters are constructed without a file and hold nothing
// until the start-up loads them (crecol::cmaster answers its failure values
// until then).
#include "recol/master.h"
#include "streams/cas.h"
#include "types/ty.h"

// The twelve data masters with the master file each holds once loaded
// (a file of the masters folder), in the order they are made.
// clang-format off
#define MX_APP_MASTERS(X)        \
    X(mreptree, "reptree.dt")    \
    X(mmrshade, "mrshade.dt")    \
    X(mreplist, "replist.dt")    \
    X(mzanttmpl, "zanttmpl.dt")  \
    X(mzantmqv, "zantmqv.dt")    \
    X(mindproj, "indproj.dt")    \
    X(mindbkgrd, "indbkgrd.dt")  \
    X(mcobkstk, "cobkstk.dt")    \
    X(mcurrlist, "currlist.dt")  \
    X(mtlvldata, "tlvldata.dt")  \
    X(mcoindtype, "coindtype.dt") \
    X(mqhlpdlg, "qhlpdlg.dt")
// clang-format on

#define MX_APP_MASTER_DECLARE(name, file) extern crecol::cmaster name;
MX_APP_MASTERS(MX_APP_MASTER_DECLARE)
#undef MX_APP_MASTER_DECLARE

// Another name of the industry master.
inline crecol::cmaster& indprojmaster = mindproj;

// The type alias "vstring" (type code "vstr"): answers every operation as
// the type "pd", which it finds by name when first used (the type modules
// register "pd" later than this alias is made).
extern ctymod::ctyredir vstringtype;

// Dimension names of query output: short code -> display name (200
// entries, 2000 bytes of keys, 2000 of data); empty until the first query
// dialog fills it.
extern cas::tasmb<200, 2000, 2000> dimnames;

// The company master ("masters~cobkgrd.dt") and the alias master
// ("masters~alliases.dt"): null until the first dialog that needs one makes
// and loads it, then shared for the run.
extern crecol::cmaster* commaster;
extern crecol::cmaster* aliasmaster;

// The maker's name, and the source line that printed charts, grid sheets
// and reports carry in their footers.
inline constexpr char makername[] = "ZANT";
inline constexpr char sourcecaption[] = "SOURCE: Merovanix, ZANT";
