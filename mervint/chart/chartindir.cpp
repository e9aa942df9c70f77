// The forwarding chart: each forwarded command calls the target's
// implementation directly, so the target's own scanners are not involved.
#include "chart/chartindir.h"

#define MXC_FORWARD_1(keyword, result, args)                                                       \
    MXC_RESULT_##result cchartindir::keyword(MXC_PARAMS(args)) {                                   \
        return target_ ? target_->keyword(MXC_NAMES(args)) : cchartbase::keyword(MXC_NAMES(args)); \
    }
#define MXC_FORWARD_0(keyword, result, args)
#define X(k, keyword, types, result, fwd, args) MXC_FORWARD_##fwd(keyword, result, args)
MX_CHART_COMMANDS(X)
#undef X
