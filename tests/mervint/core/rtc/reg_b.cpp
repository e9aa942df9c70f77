// Registrations of another file: names that contain or differ in case from
// the first file's, and one class under two names.
#include "units.h"

namespace {
trtc<rtctest::unit> b1(&rtcqd, "Annual Financial Statements - Ind AS");
const int nb1 = rtctest::note("Annual Financial Statements - Ind AS");
trtc<rtctest::unit> b2(&rtcqd, "Committee Name & designation");
const int nb2 = rtctest::note("Committee Name & designation");
trtc<rtctest::otherunit> b3(&rtcout, "Index Sheet");
const int nb3 = rtctest::note("Index Sheet");
}  // namespace
