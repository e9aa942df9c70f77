#pragma once
// The window layer for client code: windows, message maps, the queue,
// timers, the application object, menus, message boxes, cursors and the
// modal responder. No Qt here.
#include "mfc/base/afx.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/gdi.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/msgmap.h"
#include "mfc/wnd/responder.h"
#include "mfc/wnd/resimage.h"
#include "mfc/wnd/screen.h"
#include "mfc/wnd/winapp.h"
#include "mfc/wnd/winmsg.h"
#include "mfc/wnd/wnd.h"
#include "win32/ui.h"
