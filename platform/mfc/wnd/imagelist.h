#pragma once
// Image lists: equal-sized images, created empty or from a bitmap resource
// cut into images, with a mask colour that becomes transparent. List, tree
// and tab controls draw from them; the drag calls show one image in a small
// window that follows the pointer while something is dragged.
#include "mfc/wnd/gdi.h"
#include "mfc/wnd/wnd.h"

#ifndef ILC_MASK
#define ILC_MASK 0x0001
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020
#endif
#ifndef ILD_NORMAL
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_BLEND25 0x0002
#define ILD_BLEND50 0x0004
#define ILD_SELECTED ILD_BLEND50
#define ILD_FOCUS ILD_BLEND25
#endif
#ifndef CLR_NONE
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u
#endif

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList() = default;
    // Deletes the list it holds (Detach first to keep it).
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    operator HIMAGELIST() const noexcept { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const noexcept { return m_hImageList; }
    // A wrapper for a list held elsewhere (lives until the list is deleted).
    static CImageList* FromHandle(HIMAGELIST h);

    // An empty list of images cx x cy.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A list from bitmap resource id cut into images cx wide (as high as
    // the bitmap); pixels of the mask colour become transparent.
    BOOL Create(UINT bitmap_id, int cx, int grow, COLORREF mask);
    BOOL Attach(HIMAGELIST h);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const;
    BOOL SetImageCount(UINT count);
    // Adds an icon resource (scaled to the list's size); the new index or -1.
    int Add(HICON icon);
    // Cuts the bitmap into images of the list's width, using its top rows
    // when it is taller than the images; mask-coloured pixels are clear.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(CBitmap* bitmap, CBitmap* mask);
    int Replace(int index, HICON icon);
    BOOL Replace(int index, CBitmap* bitmap, CBitmap* mask);
    BOOL Remove(int index);
    BOOL GetIconSize(int* cx, int* cy) const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style);

    // Dragging: one drag at a time in the process.
    BOOL BeginDrag(int index, CPoint hotspot);
    static void EndDrag();
    // pt is relative to the window's upper-left corner.
    static BOOL DragEnter(CWnd* lock, CPoint pt);
    static BOOL DragMove(CPoint pt);
    static BOOL DragLeave(CWnd* lock);
    static BOOL DragShowNolock(BOOL show);
    BOOL SetDragCursorImage(int index, CPoint hotspot);

private:
    bool m_wrapper = false;
    friend struct MxImageListAccess;
};
