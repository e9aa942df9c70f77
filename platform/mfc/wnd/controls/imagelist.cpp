// Image lists over the handle table: equal cells cut from bitmaps and icons,
// a mask colour made transparent, and the process's one drag image shown in
// a small frameless window that follows DragMove.
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/controls/imagelist_qt.h"

// Stores each image list as a shared object behind a handle, while CImageList holds only that
// handle and looks the object up on each use, so a dead handle yields a failure value. Bitmaps are
// cut into cells and icons scaled to the cell size before they join the list. Dragging runs on one
// state record: BeginDrag must come first, DragEnter makes the image visible, DragMove places it,
// and EndDrag releases everything. Each change in between goes through drag_update, which shows or
// hides the window to match the flags.
IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace mx {

// The wrapper goes with the list, so a pointer from FromHandle is dead once the list is destroyed.
image_list::~image_list() = default;

std::shared_ptr<image_list> imagelist_get(HIMAGELIST h) {
    return win32::handle_as<image_list>(reinterpret_cast<HANDLE>(h));
}

// The images are taken as they are, so they must already measure cx by cy. A size of zero or less
// gives a null handle.
HIMAGELIST imagelist_make(int cx, int cy, std::vector<QImage> images) {
    if (cx <= 0 || cy <= 0) return nullptr;
    auto l = std::make_shared<image_list>();
    l->cx = cx;
    l->cy = cy;
    l->flags = ILC_COLOR32 | ILC_MASK;
    l->images = std::move(images);
    return reinterpret_cast<HIMAGELIST>(win32::handle_new(l));
}

// Either pointer may be null; for an unknown handle the sizes are set to 0.
bool imagelist_size(HIMAGELIST h, int* cx, int* cy) {
    auto l = imagelist_get(h);
    if (cx) *cx = l ? l->cx : 0;
    if (cy) *cy = l ? l->cy : 0;
    return l != nullptr;
}

int imagelist_count(HIMAGELIST h) {
    auto l = imagelist_get(h);
    return l ? static_cast<int>(l->images.size()) : 0;
}

void imagelist_draw(QPainter& p, HIMAGELIST h, int index, int x, int y) {
    auto l = imagelist_get(h);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return;
    // The background goes under the image, so it shows through the transparent pixels.
    if (l->bk != CLR_NONE) p.fillRect(x, y, l->cx, l->cy, qcolor(l->bk));
    p.drawImage(x, y, l->images[static_cast<std::size_t>(index)]);
}

// Cuts a single row of cells from left to right. Columns left over are dropped: a width of 70 with
// cx 16 gives 4 cells and loses the last 6 columns. An image narrower than cx gives none.
std::vector<QImage> imagelist_cut(const QImage& src, int cx, int cy, COLORREF mask) {
    std::vector<QImage> out;
    if (src.isNull() || cx <= 0 || cy <= 0) return out;
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    if (mask != CLR_NONE) {
        // COLORREF and QRgb order their bytes differently, so RGB(255,128,0), stored as
        // 0x000080FF, becomes 0xFFFF8000. The alpha byte is left out of the comparison, and a
        // match is set to 0, fully transparent.
        QRgb m = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
        for (int y = 0; y < img.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((row[x] & 0xFFFFFF) == (m & 0xFFFFFF)) row[x] = 0;
        }
    }
    int n = img.width() / cx;
    for (int i = 0; i < n; ++i) {
        QImage cell(cx, cy, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and a source shorter than the cell does not cover
        // it: with height 10 and cy 16 the lower 6 rows stay transparent.
        cell.fill(Qt::transparent);
        QPainter p(&cell);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // A bitmap taller than the cells gives its top rows.
        p.drawImage(0, 0, img, i * cx, 0, cx, std::min(cy, img.height()));
        // The painter must release the cell before it is copied; its destructor would run only
        // after push_back.
        p.end();
        out.push_back(cell);
    }
    return out;
}

namespace {

// The image shows only while dragging, entered and shown are all true. The QPointers turn null
// when their widgets are destroyed, so a window closed in mid-drag leaves no dangling pointer.
struct drag_data {
    HIMAGELIST list = nullptr;  // a private copy of the dragged image
    int index = -1;
    QPoint hotspot;
    QPoint cursor_hot;
    bool dragging = false;
    bool entered = false;
    bool shown = false;
    QPoint screen;  // of the hot spot
    QPointer<QWidget> lock;
    QPointer<QLabel> window;
};

drag_data& drag() {
    static drag_data d;
    return d;
}

void drag_update() {
    drag_data& d = drag();
    bool visible = d.dragging && d.entered && d.shown;
    if (!visible) {
        if (d.window) d.window->hide();
        return;
    }
    auto l = imagelist_get(d.list);
    if (!l || l->images.empty()) return;
    if (!d.window) {
        // Letting input pass through keeps mouse events going to the windows below the image, and
        // showing without activation leaves the focus where it was.
        auto* w = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        w->setAttribute(Qt::WA_ShowWithoutActivating);
        d.window = w;
    }
    d.window->setPixmap(QPixmap::fromImage(l->images.front()));
    d.window->resize(l->cx, l->cy);
    // The hot spot, not the corner, sits at the stored point: screen (200,150) with hot spot (8,8)
    // puts the window at (192,142).
    d.window->move(d.screen - d.hotspot);
    d.window->show();
}

// With a lock window the point is relative to it; without one it already counts as a screen
// position.
QPoint to_screen(QWidget* lock, CPoint pt) {
    QPoint p(pt.x, pt.y);
    if (lock) return lock->mapToGlobal(p);
    return p;
}

}  // namespace

drag_status drag_state() {
    drag_data& d = drag();
    drag_status s;
    s.dragging = d.dragging;
    s.entered = d.entered;
    // Reports the window's real visibility, not the flag: after BeginDrag the flag is true, but
    // this stays false until DragEnter.
    s.shown = d.window && d.window->isVisible();
    s.screen = d.screen - d.hotspot;
    s.index = d.index;
    return s;
}

}  // namespace mx

// Marks an object as borrowing its handle, which keeps its destructor from dropping the list.
struct MxImageListAccess {
    static void mark_wrapper(CImageList* l) { l->m_wrapper = true; }
};

CImageList::~CImageList() {
    // A wrapper is owned by the list itself, so it must not drop that list in turn.
    if (!m_wrapper) DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST h) {
    auto l = mx::imagelist_get(h);
    if (!l) return nullptr;
    // The wrapper is made once and kept in the list, so repeated calls return the same pointer.
    // Callers must not delete it.
    if (!l->wrapper) {
        l->wrapper = std::make_unique<CImageList>();
        l->wrapper->m_hImageList = h;
        MxImageListAccess::mark_wrapper(l->wrapper.get());
    }
    return l->wrapper.get();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int, int) {
    if (m_hImageList || cx <= 0 || cy <= 0) return FALSE;
    m_hImageList = mx::imagelist_make(cx, cy, {});
    // Replaces the default flags. Without ILC_MASK, Add with a mask colour ignores that colour.
    if (auto l = mx::imagelist_get(m_hImageList)) l->flags = flags;
    return m_hImageList != nullptr;
}

BOOL CImageList::Create(UINT bitmap_id, int cx, int, COLORREF mask) {
    if (m_hImageList || cx <= 0) return FALSE;
    QPixmap p = mx::load_resource_pixmap("BITMAP", static_cast<int>(bitmap_id));
    if (p.isNull()) return FALSE;
    QImage img = p.toImage();
    // The cell height is the whole bitmap height, so a 64 by 16 bitmap with cx 16 gives four 16 by
    // 16 images.
    m_hImageList = mx::imagelist_make(cx, img.height(), mx::imagelist_cut(img, cx, img.height(), mask));
    return m_hImageList != nullptr;
}

// Takes over ownership, so a handle must not be attached to two objects: each destructor would try
// to drop it. An object already holding a list refuses.
BOOL CImageList::Attach(HIMAGELIST h) {
    if (m_hImageList || !mx::imagelist_get(h)) return FALSE;
    m_hImageList = h;
    return TRUE;
}

// The caller now has to see to the list, as the destructor finds no handle to drop.
HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList) return FALSE;
    HIMAGELIST h = m_hImageList;
    m_hImageList = nullptr;
    if (m_wrapper) return FALSE;
    return win32::handle_drop(reinterpret_cast<HANDLE>(h)) ? TRUE : FALSE;
}

int CImageList::GetImageCount() const { return mx::imagelist_count(m_hImageList); }

BOOL CImageList::SetImageCount(UINT count) {
    auto l = mx::imagelist_get(m_hImageList);
    if (!l) return FALSE;
    QImage blank(l->cx, l->cy, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    // A smaller count cuts images off the end; a larger one adds transparent ones.
    l->images.resize(count, blank);
    return TRUE;
}

namespace {
QImage icon_image(HICON icon, int cx, int cy) {
    // The icon handle's value is itself used as the resource number.
    int id = static_cast<int>(reinterpret_cast<UINT_PTR>(icon));
    QPixmap p = mx::load_resource_pixmap("ICON", id);
    if (p.isNull()) return {};
    QImage img = p.toImage().convertToFormat(QImage::Format_ARGB32);
    if (img.width() != cx || img.height() != cy)
        img = img.scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return img;
}
QImage bitmap_image(CBitmap* b) {
    if (!b) return {};
    auto o = mx::gdi_get(b->GetSafeHandle(), OBJ_BITMAP);
    return o ? o->image : QImage();
}
}  // namespace

int CImageList::Add(HICON icon) {
    auto l = mx::imagelist_get(m_hImageList);
    if (!l) return -1;
    QImage img = icon_image(icon, l->cx, l->cy);
    if (img.isNull()) return -1;
    l->images.push_back(img);
    return static_cast<int>(l->images.size()) - 1;
}

// Returns the index of the first new cell: a bitmap 48 wide added to a list of two 16-wide images
// returns 2 and leaves five.
int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    auto l = mx::imagelist_get(m_hImageList);
    QImage img = bitmap_image(bitmap);
    if (!l || img.isNull()) return -1;
    auto cells = mx::imagelist_cut(img, l->cx, l->cy, (l->flags & ILC_MASK) ? mask : CLR_NONE);
    if (cells.empty()) return -1;
    int first = static_cast<int>(l->images.size());
    l->images.insert(l->images.end(), cells.begin(), cells.end());
    return first;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask) {
    auto l = mx::imagelist_get(m_hImageList);
    QImage img = bitmap_image(bitmap);
    if (!l || img.isNull()) return -1;
    auto cells = mx::imagelist_cut(img, l->cx, l->cy, CLR_NONE);
    QImage m = bitmap_image(mask);
    if (!m.isNull()) {
        // White mask pixels are transparent.
        auto mcells = mx::imagelist_cut(m, l->cx, l->cy, CLR_NONE);
        // Mask cell i belongs to image cell i, as both are cut alike. Image cells beyond the end
        // of the mask stay unmasked.
        for (std::size_t i = 0; i < cells.size() && i < mcells.size(); ++i)
            for (int y = 0; y < l->cy; ++y)
                for (int x = 0; x < l->cx; ++x)
                    if ((mcells[i].pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) cells[i].setPixel(x, y, 0);
    }
    if (cells.empty()) return -1;
    int first = static_cast<int>(l->images.size());
    l->images.insert(l->images.end(), cells.begin(), cells.end());
    return first;
}

int CImageList::Replace(int index, HICON icon) {
    auto l = mx::imagelist_get(m_hImageList);
    if (!l) return -1;
    // Index -1 appends instead of replacing.
    if (index == -1) return Add(icon);
    if (index < 0 || index >= static_cast<int>(l->images.size())) return -1;
    QImage img = icon_image(icon, l->cx, l->cy);
    if (img.isNull()) return -1;
    l->images[static_cast<std::size_t>(index)] = img;
    return index;
}

BOOL CImageList::Replace(int index, CBitmap* bitmap, CBitmap*) {
    auto l = mx::imagelist_get(m_hImageList);
    QImage img = bitmap_image(bitmap);
    if (!l || img.isNull() || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    auto cells = mx::imagelist_cut(img, l->cx, l->cy, CLR_NONE);
    if (cells.empty()) return FALSE;
    l->images[static_cast<std::size_t>(index)] = cells.front();
    return TRUE;
}

BOOL CImageList::Remove(int index) {
    auto l = mx::imagelist_get(m_hImageList);
    if (!l) return FALSE;
    if (index == -1) {
        l->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    // Later images move down by one, so indexes kept elsewhere change: after removing 1, image 3
    // is image 2.
    l->images.erase(l->images.begin() + index);
    return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const { return mx::imagelist_size(m_hImageList, cx, cy); }

COLORREF CImageList::SetBkColor(COLORREF colour) {
    auto l = mx::imagelist_get(m_hImageList);
    if (!l) return CLR_NONE;
    COLORREF old = l->bk;
    l->bk = colour;
    return old;
}

COLORREF CImageList::GetBkColor() const {
    auto l = mx::imagelist_get(m_hImageList);
    return l ? l->bk : CLR_NONE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT) {
    // A dead handle counts 0 images, so the range test covers that case too.
    if (!dc || index < 0 || index >= GetImageCount()) return FALSE;
    auto rec = mx::dc_get(dc->GetSafeHdc());
    if (!rec) return FALSE;
    mx::dc_painter painter;
    if (!mx::begin_op(*rec, painter, mx::op_mode::copy)) return FALSE;
    mx::imagelist_draw(*painter.p, m_hImageList, index, pt.x, pt.y);
    return TRUE;
}

BOOL CImageList::BeginDrag(int index, CPoint hotspot) {
    auto l = mx::imagelist_get(m_hImageList);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size())) return FALSE;
    mx::drag_data& d = mx::drag();
    if (d.dragging) return FALSE;
    if (d.list) win32::handle_drop(reinterpret_cast<HANDLE>(d.list));
    // The drag gets its own one-image list, so the source may change or be destroyed meanwhile.
    // The original index is kept just for drag_state.
    d.list = mx::imagelist_make(l->cx, l->cy, {l->images[static_cast<std::size_t>(index)]});
    d.index = index;
    d.hotspot = QPoint(hotspot.x, hotspot.y);
    d.dragging = true;
    d.entered = false;
    d.shown = true;
    return TRUE;
}

void CImageList::EndDrag() {
    mx::drag_data& d = mx::drag();
    d.dragging = false;
    d.entered = false;
    if (d.window) {
        d.window->hide();
        // Deleting the window nulls the QPointer, and the next drag makes a new one.
        delete d.window.data();
    }
    if (d.list) win32::handle_drop(reinterpret_cast<HANDLE>(d.list));
    d.list = nullptr;
    d.index = -1;
}

BOOL CImageList::DragEnter(CWnd* lock, CPoint pt) {
    mx::drag_data& d = mx::drag();
    if (!d.dragging) return FALSE;
    mx::window_record* r = lock ? mx::table_get(lock->m_hWnd) : nullptr;
    d.lock = r ? r->widget.data() : nullptr;
    d.entered = true;
    // Entering also undoes an earlier DragShowNolock(FALSE).
    d.shown = true;
    d.screen = mx::to_screen(d.lock, pt);
    mx::drag_update();
    return TRUE;
}

BOOL CImageList::DragMove(CPoint pt) {
    mx::drag_data& d = mx::drag();
    if (!d.dragging) return FALSE;
    // The position is stored even while the image is hidden, so it reappears in the right place.
    d.screen = mx::to_screen(d.lock, pt);
    mx::drag_update();
    return TRUE;
}

BOOL CImageList::DragLeave(CWnd*) {
    mx::drag_data& d = mx::drag();
    if (!d.dragging) return FALSE;
    // Only the image goes away; the drag itself runs on, and DragEnter brings it back.
    d.entered = false;
    mx::drag_update();
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL show) {
    mx::drag_data& d = mx::drag();
    if (!d.dragging) return FALSE;
    // Unlike DragLeave this keeps the entered state, so a later TRUE is enough to show the image
    // again.
    d.shown = show != FALSE;
    mx::drag_update();
    return TRUE;
}

BOOL CImageList::SetDragCursorImage(int index, CPoint hotspot) {
    mx::drag_data& d = mx::drag();
    if (!d.dragging || !mx::imagelist_get(m_hImageList) || index < 0 || index >= GetImageCount())
        return FALSE;
    d.cursor_hot = QPoint(hotspot.x, hotspot.y);
    return TRUE;
}
