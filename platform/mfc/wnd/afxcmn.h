#pragma once
// The item controls for client code: list view and header, tree view, tab
// bar and image lists. No Qt here.
#include "mfc/wnd/imagelist.h"
#include "mfc/wnd/listctrl.h"
#include "mfc/wnd/tabctrl.h"
#include "mfc/wnd/treectrl.h"
