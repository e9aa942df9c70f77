/*
 * Keeps one shared sink that falls back to lxlstdout while null.
 */
#include "expr/lister.h"

namespace cev {

namespace {
constinit clxl::cbase* gSink = nullptr;
}

clxl::cbase* listsink() noexcept { return gSink ? gSink : &lxlstdout; }

clxl::cbase* setlistsink(clxl::cbase* sink) noexcept {
    // An unset sink comes back as &lxlstdout, never null.
    clxl::cbase* old = listsink();
    gSink = sink;
    return old;
}

}  // namespace cev
