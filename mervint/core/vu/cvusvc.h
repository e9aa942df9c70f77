#pragma once
// cvusvc (view-unit service): the unit walk of the query output service
// (core/svc/svcoutput.h) over the global list of view units. A static
// object installs it while static objects are made; the output subsystem's
// full service derives from it to keep the walk. UI thread only.
#include "core/svc/svcoutput.h"

namespace cvu {

class unitsvc : public svcoutput {
public:
    // See svcoutput::walkunits. A walk whose fn destroyed the next unit as
    // well stops there.
    int walkunits(const char* list, unitvisit fn, void* data) override;
};

}  // namespace cvu
