// The output service's unit walk, installed while static objects are made.
#include "core/vu/cvu.h"
#include "core/vu/cvusvc.h"

namespace cvu {

int unitsvc::walkunits(const char* list, unitvisit fn, void* data) {
    if (!fn) return -1;
    cudlr walk(list);
    int visited = 0;
    for (std::intptr_t it = walk.down(cudlr::end); walk.isvalid(it);) {
        const std::intptr_t next = walk.right(it);
        ++visited;
        if (fn(data, tocv(it), tocv(it)->name()) != 0) break;
        if (!cv::islinked(tocv(next))) break;
        it = next;
    }
    return visited;
}

namespace {

struct installer {
    unitsvc service;
    installer() noexcept { svc::install(&service); }
    ~installer() {
        if (&svc::output() == &service) svc::install(static_cast<svcoutput*>(nullptr));
    }
};
// Made before the objects of default priority, so that a subsystem's own
// output service (derived from this walk) installed by a static object
// takes the slot whatever the link order.
installer theinstaller __attribute__((init_priority(1000)));

}  // namespace
}  // namespace cvu
