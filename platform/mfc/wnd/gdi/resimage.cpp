// LoadIcon, LoadBitmap and LoadImage over the resource sets' assets.
#include "mfc/wnd/resimage.h"

#include <QImage>

#include "mfc/base/restables.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/screen.h"

namespace {

// Turns resource names into icons and bitmaps. A name is looked up as a resource and then as an
// asset, whose bytes Qt decodes into an image. Bitmaps become GDI objects, while an icon handle is
// merely the resource id, decoded again whenever its size is asked for. Failures travel as null
// assets and null images until the public function returns null or FALSE.
const mx::asset_res* find_image(LPCSTR name, const char* type) {
    if (!name) return nullptr;
    HRSRC res = FindResourceA(nullptr, name, type);
    return mx::resource_asset(res);
}

int asset_id(const mx::asset_res* a) { return a ? a->id : 0; }

QImage asset_image(const mx::asset_res* a) {
    QImage image;
    // Missing or undecodable data leaves the image null, which the callers test.
    if (a && a->data && a->size) image.loadFromData(a->data, static_cast<int>(a->size));
    return image;
}

}  // namespace

HICON AfxLoadIconRes(UINT id) { return LoadIconA(nullptr, MAKEINTRESOURCE(id)); }

HICON LoadIconA(HINSTANCE, LPCSTR name) {
    const mx::asset_res* a = find_image(name, RT_ICON);
    // Icon handles carry the resource id, so only numbered icons have one.
    int id = asset_id(a);
    // Icon 101 becomes the handle value 101; nothing is allocated, so DestroyIcon has nothing to
    // free.
    return id > 0 ? reinterpret_cast<HICON>(static_cast<ULONG_PTR>(id)) : nullptr;
}

HBITMAP LoadBitmapA(HINSTANCE, LPCSTR name) {
    QImage image = asset_image(find_image(name, RT_BITMAP));
    if (image.isNull()) return nullptr;
    return mx::bitmap_from_image(image.convertToFormat(QImage::Format_RGB32));
}

HANDLE LoadImageA(HINSTANCE module, LPCSTR name, UINT type, int, int, UINT flags) {
    if (flags & LR_LOADFROMFILE) return nullptr;
    switch (type) {
    case IMAGE_ICON: return LoadIconA(module, name);
    case IMAGE_BITMAP: return LoadBitmapA(module, name);
    case IMAGE_CURSOR: return LoadCursorA(module, name);
    default: return nullptr;
    }
}

BOOL DestroyIcon(HICON icon) { return icon ? TRUE : FALSE; }

BOOL GetIconSize(HICON icon, int* cx, int* cy) {
    auto id = reinterpret_cast<ULONG_PTR>(icon);
    // Resource ids fit in 16 bits, so a larger value cannot be one.
    if (!id || id > 0xFFFF) return FALSE;
    QImage image = asset_image(mx::find_asset("ICON", static_cast<int>(id)));
    if (image.isNull()) return FALSE;
    if (cx) *cx = image.width();
    if (cy) *cy = image.height();
    return TRUE;
}

BOOL CBitmap::LoadBitmap(UINT id) {
    // Refuses to load over a bitmap already held, which would lose its handle.
    if (m_hObject) return FALSE;
    HBITMAP b = LoadBitmapA(nullptr, MAKEINTRESOURCE(id));
    return b ? Attach(b) : FALSE;
}
