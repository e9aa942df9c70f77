#pragma once
// cchartindir (chart, indirect): a chart that carries its commands out on
// another chart object. Its own interpreter splits a line, finds the command
// and converts the arguments; the implementation of each forwarded command
// (the list's forwarded flag, 274 of them) calls the target's implementation
// of the same command with the same arguments and answers the target's
// answer unchanged. The other 28 keep the base's -1 and never reach the
// target. The target is not owned and must outlive the forwarding chart;
// without one, every command answers the base's -1.
#include "chart/chartbase.h"

class cchartindir : public cchartbase {
public:
    explicit cchartindir(cchartbase* target) noexcept : target_(target) {}
    ~cchartindir() override = default;

    cchartbase* target() const noexcept { return target_; }

#define MXC_FORWARD_1(keyword, result, args) MXC_RESULT_##result keyword(MXC_PARAMS(args)) override;
#define MXC_FORWARD_0(keyword, result, args)
#define MXC_ROW(k, keyword, types, result, fwd, args) MXC_FORWARD_##fwd(keyword, result, args)
    MX_CHART_COMMANDS(MXC_ROW)
#undef MXC_ROW
#undef MXC_FORWARD_0
#undef MXC_FORWARD_1

private:
    cchartbase* target_;
};
