// Registrations of one file: a query dialog name, a grid name and a sheet.
#include "units.h"

namespace {
trtc<rtctest::unit> a1(&rtcqd, "Annual Financial Statements");
const int na1 = rtctest::note("Annual Financial Statements");
trtc<rtctest::unit> a2(&rtcaws, "WS Sheet");
const int na2 = rtctest::note("WS Sheet");
trtc<rtctest::otherunit> a3(&rtcout, "Company Sheet");
const int na3 = rtctest::note("Company Sheet");
}  // namespace
