#pragma once
// coutview::cview (forwarding view) and coutview::cppreview (preview view):
// the two classes of a grid sheet's print preview, the shared preview in a
// frame of its own (frame/cpreviewproxy.h) under the output view's names.
#include "frame/cpreviewproxy.h"
#include "output/outview.h"

class coutview::cview : public cpreviewproxy {
    DECLARE_DYNCREATE(cview)
};

class coutview::cppreview : public cpreviewprint {
    DECLARE_DYNCREATE(cppreview)
};
