// The path guard of the kits' file functions.
#include "expr/pathguard.h"

namespace cev {

namespace {
pathguardfn gGuard = nullptr;
void* gContext = nullptr;
}  // namespace

void setpathguard(pathguardfn fn, void* context, pathguardfn* old, void** oldcontext) noexcept {
    if (old) *old = gGuard;
    if (oldcontext) *oldcontext = gContext;
    gGuard = fn;
    gContext = fn ? context : nullptr;
}

int pathallowed(const char* path, int write) noexcept {
    if (!gGuard) return 1;
    if (!path) return 0;
    return gGuard(gContext, path, write) ? 1 : 0;
}

}  // namespace cev
