#pragma once
// casview::cview (forwarding view) and casview::cppreview (preview view):
// the worksheet's print preview, the shared preview in a frame of its own
// (frame/cpreviewproxy.h) under the worksheet view's names.
#include "frame/cpreviewproxy.h"
#include "worksheet/asview.h"

class casview::cview : public cpreviewproxy {
    DECLARE_DYNCREATE(cview)
};

class casview::cppreview : public cpreviewprint {
    DECLARE_DYNCREATE(cppreview)
};
