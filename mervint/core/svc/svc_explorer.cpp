// The Expression Explorer service's slot and its null answer.
#include "core/svc/svcexplorer.h"

int svcexplorer::runexplorer(const char*, const char*, const char*, const char*, const char*, const char*,
                             int) {
    svc::pending("ceedlg");
    return -1;
}

namespace {

svcexplorer* installed = nullptr;

svcexplorer& none() noexcept {
    static svcexplorer s;
    return s;
}

}  // namespace

namespace svc {

svcexplorer& explorer() noexcept { return installed ? *installed : none(); }
void install(svcexplorer* impl) noexcept { installed = impl; }

}  // namespace svc
