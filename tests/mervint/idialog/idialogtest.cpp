// The test leaves in the query dialog factory, one per page set.
#include "idialogtest.h"

namespace idialogtest {

trtc<leaf<0>> regnone(&rtcqd, title(0));
trtc<leaf<1>> regquery(&rtcqd, title(1));
trtc<leaf<2>> regboth(&rtcqd, title(2));

}  // namespace idialogtest
