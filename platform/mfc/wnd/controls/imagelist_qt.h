#pragma once
// PRIVATE to plat_mfc: the image-list objects behind HIMAGELIST handles, as
// the list, tree and tab controls draw them.
#include <QImage>
#include <QPainter>
#include <QPoint>

#include <memory>
#include <vector>

#include "mfc/wnd/imagelist.h"
#include "win32/handles.h"

namespace mx {

struct image_list : win32::kobject {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF bk = CLR_NONE;
    std::vector<QImage> images;           // ARGB32, cx x cy
    std::unique_ptr<CImageList> wrapper;  // FromHandle's object
    ~image_list() override;
};

std::shared_ptr<image_list> imagelist_get(HIMAGELIST h);
// A new list holding the given images (drag images); null when empty.
HIMAGELIST imagelist_make(int cx, int cy, std::vector<QImage> images);
// Image size of the list; false (and 0 x 0) for none.
bool imagelist_size(HIMAGELIST h, int* cx, int* cy);
int imagelist_count(HIMAGELIST h);
// Draws image index at (x, y); nothing for a bad list or index.
void imagelist_draw(QPainter& p, HIMAGELIST h, int index, int x, int y);
// Cuts img into cells of cx x cy (top rows of a taller image), with pixels of
// mask (a COLORREF, or CLR_NONE) made transparent.
std::vector<QImage> imagelist_cut(const QImage& img, int cx, int cy, COLORREF mask);

// The drag image's state, for tests.
struct drag_status {
    bool dragging = false;  // BeginDrag ran and EndDrag did not
    bool shown = false;     // the drag window is visible
    bool entered = false;   // DragEnter ran and DragLeave did not
    QPoint screen;          // the image's top-left corner in screen pixels
    int index = -1;
};
drag_status drag_state();

}  // namespace mx
