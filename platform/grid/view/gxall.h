#pragma once
// The grid kit for client code: core, styles, ranges, properties, the grid
// window and its cell controls. No Qt here.
#include "grid/core/gxcore.h"
#include "grid/core/gxdefs.h"
#include "grid/core/gxformat.h"
#include "grid/core/gxinit.h"
#include "grid/core/gxparam.h"
#include "grid/core/gxrange.h"
#include "grid/core/gxstyle.h"
#include "grid/view/gxcontrol.h"
#include "grid/view/gxstylesheet.h"
#include "grid/view/gxwnd.h"
