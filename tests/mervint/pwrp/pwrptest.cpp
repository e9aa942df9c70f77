// The grouped picker's leaf in the query dialog factory.
#include "pwrptest.h"

namespace pwrptest {

trtc<grouped> reggrouped(&rtcqd, kgrouped);

}  // namespace pwrptest
