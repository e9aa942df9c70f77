#pragma once
// The main of a benchmark program over the window layer: the platform
// started, the benchmarks run, the platform stopped. Programs that include
// it link the window layer themselves.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "mfc/base/resources.h"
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

// The same for programs over the client's dialogs: an application object
// for the run, and the resource sets added once the platform has started.
inline int appmain(int argc, char** argv, std::initializer_list<const mx::resource_set*> sets) {
    static CWinApp app("bench");
    mx::platform_start(argc, argv);
    for (const mx::resource_set* set : sets) mx::add_resource_set(set);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    mx::platform_stop();
    return 0;
}

}  // namespace mxbench
