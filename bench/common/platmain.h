#pragma once
// The main of a benchmark program over the window layer: the platform
// started, the benchmarks run, the platform stopped. Programs that include
// it link the window layer themselves.
#include <benchmark/benchmark.h>

#include "mfc/wnd/winapp.h"

namespace mxbench {

inline int platformmain(int argc, char** argv) {
    mx::platform_start(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mx::platform_stop();
    return 0;
}

}  // namespace mxbench
