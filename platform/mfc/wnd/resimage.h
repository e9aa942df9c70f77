#pragma once
// Icons and bitmaps from the registered resource sets. An icon handle
// holds its resource id (controls show it with STM_SETICON, BM_SETIMAGE);
// icons keep their own size, non-square ones too. Bitmaps are GDI bitmaps
// (select them into a memory DC, give them to a static or an image list).
#include "mfc/base/resfind.h"
#include "mfc/wnd/gdi.h"

#ifndef IMAGE_BITMAP
#define IMAGE_BITMAP 0
#endif
#ifndef IMAGE_ICON
#define IMAGE_ICON 1
#endif
#ifndef IMAGE_CURSOR
#define IMAGE_CURSOR 2
#endif
#ifndef LR_DEFAULTCOLOR
#define LR_DEFAULTCOLOR 0x0000
#define LR_LOADFROMFILE 0x0010
#define LR_LOADTRANSPARENT 0x0020
#define LR_DEFAULTSIZE 0x0040
#define LR_SHARED 0x8000
#endif

// The icon resource name names (a MAKEINTRESOURCE id, "#id", or a name),
// or null when the sets hold no such icon.
HICON LoadIconA(HINSTANCE module, LPCSTR name);
inline HICON LoadIcon(HINSTANCE m, LPCSTR n) { return LoadIconA(m, n); }
// A new GDI bitmap of the bitmap resource, or null.
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
inline HBITMAP LoadBitmap(HINSTANCE m, LPCSTR n) { return LoadBitmapA(m, n); }
// IMAGE_ICON as LoadIcon (cx, cy and LR_DEFAULTSIZE do not rescale: an icon
// shows at its own size), IMAGE_BITMAP as LoadBitmap, IMAGE_CURSOR as
// LoadCursor. Files (LR_LOADFROMFILE) are not read: null.
HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int cx, int cy, UINT flags);
inline HANDLE LoadImage(HINSTANCE m, LPCSTR n, UINT t, int cx, int cy, UINT f) {
    return LoadImageA(m, n, t, cx, cy, f);
}
// Icons are resource ids: nothing to free.
BOOL DestroyIcon(HICON icon);
// The width and height of an icon handle's image; FALSE for an unknown icon.
BOOL GetIconSize(HICON icon, int* cx, int* cy);
