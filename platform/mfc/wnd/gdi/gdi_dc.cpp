// Device contexts: the DC table, selection, colours and modes, mapping,
// clipping, saved states and the painter of one drawing operation.
#include <QTransform>

#include <cmath>
#include <cstdint>
#include <map>

#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"

// Keeps the state behind each device context and opens a QPainter that follows it. An HDC resolves
// through the handle table to a dc_record, whose dc_state holds the selected objects, colours,
// mapping, clip and pen position; the CDC methods read and change that state without drawing. When
// something is drawn, begin_op picks the target, applies clip, transform and raster mode, and the
// dc_painter destructor closes the painter again. Clip regions are kept in device pixels while
// callers pass logical coordinates, so dc_transform links the two.
IMPLEMENT_DYNAMIC(CDC, CObject)

namespace mx {
namespace {

// Owns the CDC wrappers that FromHandle creates. An entry lasts until dc_delete removes it, so
// those pointers must not be used after the DC is gone.
std::map<HDC, std::unique_ptr<CDC>>& dc_temporaries() {
    static std::map<HDC, std::unique_ptr<CDC>> t;
    return t;
}

// Rounds halves away from zero, so both signs behave alike: 2.5 gives 3 and -2.5 gives -3.
double round_half_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

// Scale of a fixed mapping mode: device pixels per logical unit (y grows
// upwards in the metric and English modes).
double fixed_scale(int mode) {
    // The scale assumes 96 pixels per inch. In MM_LOMETRIC an inch is 254 units of 0.1 mm, so 254
    // units cover 96 pixels; in MM_TWIPS it takes 1440 units.
    switch (mode) {
    case MM_LOMETRIC: return 96.0 / 254.0;
    case MM_HIMETRIC: return 96.0 / 2540.0;
    case MM_LOENGLISH: return 96.0 / 100.0;
    case MM_HIENGLISH: return 96.0 / 1000.0;
    case MM_TWIPS: return 96.0 / 1440.0;
    default: return 1.0;
    }
}

// The 1 x 1 bitmap a memory DC starts with.
HBITMAP default_bitmap() {
    static HBITMAP h = nullptr;
    // The shared handle is created on first use, and again if it no longer resolves to a bitmap.
    if (!gdi_get(h, OBJ_BITMAP)) {
        auto o = std::make_shared<gdi_object>();
        o->type = OBJ_BITMAP;
        o->stock = true;
        o->image = QImage(1, 1, QImage::Format_RGB32);
        o->image.fill(Qt::black);
        h = static_cast<HBITMAP>(gdi_new(o));
    }
    return h;
}

}  // namespace

HDC dc_new(dc_kind kind, HWND w) {
    auto dc = std::make_shared<dc_record>();
    dc->kind = kind;
    dc->hwnd = w;
    // A memory DC needs a bitmap from the start, as SelectObject must be able to hand back an old
    // one.
    if (kind == dc_kind::memory) dc->st.bitmap = default_bitmap();
    if (window_record* r = table_get(w)) {
        dc->widget = r->widget;
        // A window's own font becomes the initial font; with none, the state keeps its default.
        if (r->font) dc->st.font = r->font;
    }
    return static_cast<HDC>(win32::handle_new(dc));
}

std::shared_ptr<dc_record> dc_get(HDC h) { return win32::handle_as<dc_record>(h); }

// Drops the wrapper first and then the handle. An unknown handle is ignored, so deleting twice
// does nothing.
void dc_delete(HDC h) {
    if (!dc_get(h)) return;
    auto& t = dc_temporaries();
    auto it = t.find(h);
    if (it != t.end()) {
        // Erasing the entry runs ~CDC. With the handle cleared, the destructor can't call DeleteDC
        // and come back here while the map is being changed.
        it->second->m_hDC = nullptr;
        t.erase(it);
    }
    win32::handle_drop(h);
}

// Builds the logical-to-device transform: subtract the window origin, scale, add the viewport
// origin. MM_TEXT keeps scale 1, the fixed modes use fixed_scale with y negated, and the scalable
// modes divide viewport by window extent.
QTransform dc_transform(const dc_state& s) {
    double sx = 1.0, sy = 1.0;
    if (s.mapmode == MM_ISOTROPIC || s.mapmode == MM_ANISOTROPIC) {
        // A zero window extent falls back to scale 1 instead of dividing by zero.
        sx = s.wext.cx ? static_cast<double>(s.vext.cx) / s.wext.cx : 1.0;
        sy = s.wext.cy ? static_cast<double>(s.vext.cy) / s.wext.cy : 1.0;
        if (s.mapmode == MM_ISOTROPIC) {
            // The same scale on both axes (the smaller), signs kept.
            double m = std::min(std::fabs(sx), std::fabs(sy));
            sx = sx < 0 ? -m : m;
            sy = sy < 0 ? -m : m;
        }
    } else if (s.mapmode != MM_TEXT) {
        sx = fixed_scale(s.mapmode);
        sy = -sx;
    }
    // With scale 2, window origin 10 and viewport origin 5 the offset is 5 - 10 * 2 = -15, so
    // logical 10 lands on device 2 * 10 - 15 = 5, the viewport origin.
    return QTransform(sx, 0, 0, sy, s.vorg.x - s.worg.x * sx, s.vorg.y - s.worg.y * sy);
}

QSize dc_device_size(const dc_record& dc) {
    switch (dc.kind) {
    case dc_kind::paint:
    case dc_kind::overlay:
        // The menu bar's height is left out, since device row 0 lies just below the bar.
        return dc.widget ? dc.widget->size() - QSize(0, client_top(dc.widget.data())) : QSize(0, 0);
    case dc_kind::memory: {
        auto b = gdi_get(dc.st.bitmap, OBJ_BITMAP);
        if (!b) return QSize(1, 1);
        // A deferred bitmap has a size but no pixels yet; begin_op allocates them on the first
        // drawing.
        return b->image.isNull() && !b->deferred.isEmpty() ? b->deferred : b->image.size();
    }
    case dc_kind::printer: return printer_page_size(dc);
    default: return screen_qrect().size();
    }
}

op_mode rop2_mode(int rop2) {
    switch (rop2) {
    case R2_XORPEN: return op_mode::xor_src;
    case R2_NOTXORPEN: return op_mode::nxor_src;
    case R2_NOT: return op_mode::not_dst;
    case R2_MASKPEN: return op_mode::and_src;
    case R2_MERGEPEN: return op_mode::or_src;
    case R2_BLACK: return op_mode::black;
    case R2_WHITE: return op_mode::white;
    case R2_NOP: return op_mode::nop;
    // Modes without an entry here are drawn as a plain copy.
    default: return op_mode::copy;
    }
}

// Ends the drawing operation. A borrowed printer page painter must stay active for the next call,
// so it is only restored to the state begin_op saved; the own painter is ended.
dc_painter::~dc_painter() {
    if (p != &own)
        p->restore();
    else if (own.isActive())
        own.end();
    // Comes after the layer's painter has ended, so the layer is complete when the overlay is told
    // of the change.
    if (overlay) overlay_changed(overlay);
}

// Callers pass their pen through here so that the raster mode can replace or invert its colour.
// Forcing wins over inverting, and an absent pen stays absent.
QPen dc_painter::pen(QPen pen) const {
    if (pen.style() == Qt::NoPen) return pen;
    if (force)
        pen.setColor(force_colour);
    else if (invert)
        pen.setColor(QColor(255 - pen.color().red(), 255 - pen.color().green(), 255 - pen.color().blue()));
    return pen;
}

// Does for brushes what pen() does for pens; a NoBrush must stay one, or hollow shapes would be
// filled.
QBrush dc_painter::brush(QBrush brush) const {
    if (brush.style() == Qt::NoBrush) return brush;
    if (force)
        brush.setColor(force_colour);
    else if (invert)
        brush.setColor(
            QColor(255 - brush.color().red(), 255 - brush.color().green(), 255 - brush.color().blue()));
    return brush;
}

// Opens out.p on the DC's target and sets clip, transform and mode. False means nothing may be
// drawn. After true the painter stays open until out is destroyed, so callers keep out local to
// one operation. For black, white and the overlay's XOR modes, colours must go through out.pen()
// and out.brush() to take effect.
bool begin_op(dc_record& dc, dc_painter& out, op_mode mode) {
    if (mode == op_mode::nop) return false;
    bool xor_like = mode == op_mode::xor_src || mode == op_mode::nxor_src || mode == op_mode::not_dst;
    switch (dc.kind) {
    case dc_kind::paint:
        if (!dc.widget || !out.p->begin(dc.widget.data())) return false;
        break;
    case dc_kind::overlay: {
        // An overlay has separate layers for XOR-like and ordinary drawing, since they are
        // combined with the window differently.
        QImage* layer = overlay_layer(dc.hwnd, xor_like);
        if (!layer || !out.p->begin(layer)) return false;
        // Set once the painter is open, so the destructor reports a change only for a layer that
        // was really opened.
        out.overlay = dc.hwnd;
        break;
    }
    case dc_kind::memory: {
        auto b = gdi_get(dc.st.bitmap, OBJ_BITMAP);
        // Pixels for a deferred bitmap are allocated here, on first use, and start out
        // transparent.
        if (b && b->image.isNull() && !b->deferred.isEmpty()) {
            b->image = QImage(b->deferred, QImage::Format_ARGB32_Premultiplied);
            b->image.fill(Qt::transparent);
        }
        if (b && !b->image.isNull()) {
            if (!out.p->begin(&b->image)) return false;
            break;
        }
        [[fallthrough]];
    }
    case dc_kind::printer:
        if (QPainter* page = printer_page_painter(dc)) {
            out.p = page;
            // The page painter is shared between operations. Saving it lets the destructor undo
            // the clip, transform, pen and mode set for this one.
            page->save();
            page->resetTransform();
            page->setClipping(false);
            break;
        }
        [[fallthrough]];
    default:
        // Nowhere to draw: a scratch image keeps the calls harmless.
        out.scratch = QImage(1, 1, QImage::Format_RGB32);
        if (!out.p->begin(&out.scratch)) return false;
        break;
    }
    // A window with a menu bar paints its client area below the bar.
    const int top =
        dc.kind == dc_kind::paint || dc.kind == dc_kind::overlay ? client_top(dc.widget.data()) : 0;
    if (top) {
        // Shifts the origin so that the two clips below, given in client pixels, land under the
        // menu bar.
        out.p->translate(0, top);
        out.p->setClipRect(QRect(0, 0, dc.widget->width(), dc.widget->height() - top));
    }
    // Must come before setTransform: the stored clip is in device pixels and would otherwise be
    // scaled by the mapping. With a menu bar it is intersected, which keeps the bar protected.
    if (dc.st.clipped) out.p->setClipRegion(dc.st.clip, top ? Qt::IntersectClip : Qt::ReplaceClip);
    // setTransform replaces the shift made above, so it is added again after the mapping. With top
    // 20, device row 0 is painted on widget row 20.
    out.p->setTransform(dc_transform(dc.st) * QTransform::fromTranslate(0, top));
    if (dc.kind == dc_kind::overlay) {
        // The XOR layer is a mask combined with the window by XOR when shown.
        if (xor_like) {
            out.p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            // XOR with white flips all colour bits, which is what inverting the destination means.
            if (mode == op_mode::not_dst) {
                out.force = true;
                out.force_colour = Qt::white;
            }
            // NOT (S xor D) equals (NOT S) xor D, so inverting the source colour gives NOTXORPEN
            // with the plain XOR mode.
            out.invert = mode == op_mode::nxor_src;
        }
        if (mode == op_mode::black || mode == op_mode::white) {
            out.force = true;
            out.force_colour = mode == op_mode::black ? Qt::black : Qt::white;
        }
        return true;
    }
    switch (mode) {
    case op_mode::xor_src: out.p->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case op_mode::nxor_src: out.p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case op_mode::and_src: out.p->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case op_mode::or_src: out.p->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case op_mode::not_dst: out.p->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    case op_mode::black:
    case op_mode::white:
        // Black and white have no composition mode here; the shape is painted normally with a
        // forced colour.
        out.force = true;
        out.force_colour = mode == op_mode::black ? Qt::black : Qt::white;
        break;
    default: break;
    }
    return true;
}

}  // namespace mx

namespace {
// Returns a pointer into the record, or null for an unknown handle. It stays valid only as long as
// the handle table holds the DC, so use it at once and don't store it.
mx::dc_state* state(HDC h) {
    auto dc = mx::dc_get(h);
    return dc ? &dc->st : nullptr;
}
}  // namespace

// ---- CDC: handles ---------------------------------------------------------------

CDC::~CDC() {
    // Deletes the DC only if this object owns it; a CDC that merely refers to a handle leaves it
    // alone.
    if (m_owned && m_hDC) DeleteDC();
}

// Returns the same wrapper for a handle until the DC is deleted. The map owns the wrapper, so
// callers must not delete it.
CDC* CDC::FromHandle(HDC h) {
    if (!mx::dc_get(h)) return nullptr;
    auto& t = mx::dc_temporaries();
    auto it = t.find(h);
    if (it != t.end()) return it->second.get();
    auto dc = std::make_unique<CDC>();
    dc->m_hDC = dc->m_hAttribDC = h;
    CDC* raw = dc.get();
    t.emplace(h, std::move(dc));
    return raw;
}

// Takes ownership: the DC is deleted with this object unless Detach is called first. Fails if a DC
// is already attached or the handle is unknown.
BOOL CDC::Attach(HDC h) {
    if (m_hDC || !mx::dc_get(h)) return FALSE;
    m_hDC = m_hAttribDC = h;
    m_owned = true;
    return TRUE;
}

// Hands the DC to the caller, who must delete it from then on.
HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    m_owned = false;
    return h;
}

// The argument is ignored: the new memory DC takes nothing from the reference DC and starts with
// the 1 x 1 default bitmap.
BOOL CDC::CreateCompatibleDC(CDC*) {
    if (m_hDC) return FALSE;
    m_hDC = m_hAttribDC = mx::dc_new(mx::dc_kind::memory, nullptr);
    m_owned = m_hDC != nullptr;
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // Detaching first leaves this object empty, so its destructor has nothing left to delete.
    HDC h = Detach();
    mx::dc_delete(h);
    return TRUE;
}

CWnd* CDC::GetWindow() const {
    auto dc = mx::dc_get(m_hDC);
    return dc ? CWnd::FromHandle(dc->hwnd) : nullptr;
}

// ---- selection ----------------------------------------------------------------------

HGDIOBJ SelectObject(HDC h, HGDIOBJ obj) {
    mx::dc_state* s = state(h);
    // The object's own type decides which slot of the state it goes into. An unknown DC or object
    // returns null and changes nothing.
    auto o = mx::gdi_get(obj);
    if (!s || !o) return nullptr;
    HGDIOBJ old = nullptr;
    switch (o->type) {
    case OBJ_PEN:
        // An empty slot stands for the stock default. Returning that stock object lets the
        // caller's usual "select the old one back" work on a fresh DC.
        old = s->pen ? static_cast<HGDIOBJ>(s->pen) : GetStockObject(BLACK_PEN);
        s->pen = static_cast<HPEN>(obj);
        break;
    case OBJ_BRUSH:
        old = s->brush ? static_cast<HGDIOBJ>(s->brush) : GetStockObject(WHITE_BRUSH);
        s->brush = static_cast<HBRUSH>(obj);
        break;
    case OBJ_FONT:
        old = s->font ? static_cast<HGDIOBJ>(s->font) : GetStockObject(SYSTEM_FONT);
        s->font = static_cast<HFONT>(obj);
        break;
    case OBJ_BITMAP: {
        auto dc = mx::dc_get(h);
        if (dc->kind != mx::dc_kind::memory) return nullptr;  // bitmaps go into memory DCs only
        old = s->bitmap;
        s->bitmap = static_cast<HBITMAP>(obj);
        break;
    }
    case OBJ_REGION:
        // The region is copied into the state, so later changes to the region object don't move
        // the clip. The result is the region's kind, not an old handle.
        s->clipped = true;
        s->clip = o->region;
        return reinterpret_cast<HGDIOBJ>(
            static_cast<std::uintptr_t>(o->region.rectCount() > 1 ? COMPLEXREGION : SIMPLEREGION));
    default: return nullptr;
    }
    return old;
}

CPen* CDC::SelectObject(CPen* pen) {
    return pen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
    return font ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject)))
                  : nullptr;
}
int CDC::SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }
HGDIOBJ CDC::SelectObject(HGDIOBJ h) { return ::SelectObject(m_hDC, h); }
CGdiObject* CDC::SelectStockObject(int index) {
    HGDIOBJ stock = GetStockObject(index);
    return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}
CPen* CDC::GetCurrentPen() const {
    mx::dc_state* s = state(m_hDC);
    return s ? CPen::FromHandle(s->pen ? s->pen : static_cast<HPEN>(GetStockObject(BLACK_PEN))) : nullptr;
}
CBrush* CDC::GetCurrentBrush() const {
    mx::dc_state* s = state(m_hDC);
    return s ? CBrush::FromHandle(s->brush ? s->brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)))
             : nullptr;
}
CFont* CDC::GetCurrentFont() const {
    mx::dc_state* s = state(m_hDC);
    return s ? CFont::FromHandle(s->font ? s->font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)))
             : nullptr;
}
CBitmap* CDC::GetCurrentBitmap() const {
    mx::dc_state* s = state(m_hDC);
    return s ? CBitmap::FromHandle(s->bitmap) : nullptr;
}

// ---- colours and modes ------------------------------------------------------------

#define MX_DC_SET(field, value, fail) \
    mx::dc_state* s = state(m_hDC);   \
    if (!s) return fail;              \
    auto old = s->field;              \
    s->field = value;                 \
    return old;

// The setters built on MX_DC_SET return the previous value, or the given failure value if the DC
// is unknown.
COLORREF CDC::SetTextColor(COLORREF c){MX_DC_SET(text, c, CLR_INVALID)} COLORREF CDC::GetTextColor() const {
    mx::dc_state* s = state(m_hDC);
    return s ? s->text : CLR_INVALID;
}
COLORREF CDC::SetBkColor(COLORREF c){MX_DC_SET(bk, c, CLR_INVALID)} COLORREF CDC::GetBkColor() const {
    mx::dc_state* s = state(m_hDC);
    return s ? s->bk : CLR_INVALID;
}
int CDC::SetBkMode(int mode) {
    // An invalid mode returns 0 and leaves the current one in place.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    MX_DC_SET(bkmode, mode, 0)
}
int CDC::GetBkMode() const {
    mx::dc_state* s = state(m_hDC);
    return s ? s->bkmode : 0;
}
int CDC::SetROP2(int mode) {
    if (mode < R2_BLACK || mode > R2_WHITE) return 0;
    MX_DC_SET(rop2, mode, 0)
}
int CDC::GetROP2() const {
    mx::dc_state* s = state(m_hDC);
    return s ? s->rop2 : 0;
}
UINT CDC::SetTextAlign(UINT flags){MX_DC_SET(align, flags, 0xFFFFFFFFu)} UINT CDC::GetTextAlign() const {
    mx::dc_state* s = state(m_hDC);
    return s ? s->align : 0xFFFFFFFFu;
}

// ---- mapping -------------------------------------------------------------------------

int CDC::SetMapMode(int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    mx::dc_state* s = state(m_hDC);
    if (!s) return 0;
    int old = s->mapmode;
    s->mapmode = mode;
    // Leaving the scalable modes resets both extents to 1 x 1. A switch between isotropic and
    // anisotropic keeps them.
    if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
        s->wext = SIZE{1, 1};
        s->vext = SIZE{1, 1};
    }
    return old;
}
int CDC::GetMapMode() const {
    mx::dc_state* s = state(m_hDC);
    return s ? s->mapmode : 0;
}
CPoint CDC::SetWindowOrg(int x, int y) {
    mx::dc_state* s = state(m_hDC);
    if (!s) return CPoint();
    CPoint old(s->worg);
    s->worg = POINT{x, y};
    return old;
}
CPoint CDC::GetWindowOrg() const {
    mx::dc_state* s = state(m_hDC);
    return s ? CPoint(s->worg) : CPoint();
}
CPoint CDC::SetViewportOrg(int x, int y) {
    mx::dc_state* s = state(m_hDC);
    if (!s) return CPoint();
    CPoint old(s->vorg);
    s->vorg = POINT{x, y};
    return old;
}
CPoint CDC::GetViewportOrg() const {
    mx::dc_state* s = state(m_hDC);
    return s ? CPoint(s->vorg) : CPoint();
}
// Moves relative to the current origin: from (10, 5), an offset of (3, -2) gives (13, 3). Returns
// the origin before the move.
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    CPoint o = GetViewportOrg();
    return SetViewportOrg(o.x + dx, o.y + dy);
}
// Extents only change in the scalable modes, as on Windows.
CSize CDC::SetWindowExt(int cx, int cy) {
    mx::dc_state* s = state(m_hDC);
    if (!s) return CSize();
    CSize old(s->wext);
    // A zero extent is ignored because the window extent is a divisor in dc_transform. The old
    // extent is returned whether or not anything changed.
    if ((s->mapmode == MM_ISOTROPIC || s->mapmode == MM_ANISOTROPIC) && cx && cy) s->wext = SIZE{cx, cy};
    return old;
}
CSize CDC::GetWindowExt() const {
    mx::dc_state* s = state(m_hDC);
    return s ? CSize(s->wext) : CSize();
}
CSize CDC::SetViewportExt(int cx, int cy) {
    mx::dc_state* s = state(m_hDC);
    if (!s) return CSize();
    CSize old(s->vext);
    // Zero is refused here too: it would make the scale 0, and DPtoLP could not invert the
    // transform.
    if ((s->mapmode == MM_ISOTROPIC || s->mapmode == MM_ANISOTROPIC) && cx && cy) s->vext = SIZE{cx, cy};
    return old;
}
CSize CDC::GetViewportExt() const {
    mx::dc_state* s = state(m_hDC);
    return s ? CSize(s->vext) : CSize();
}

// Converts the points in place; an unknown DC or a null array leaves them untouched.
void CDC::LPtoDP(LPPOINT pts, int count) const {
    mx::dc_state* s = state(m_hDC);
    if (!s || !pts) return;
    QTransform t = mx::dc_transform(*s);
    for (int i = 0; i < count; ++i) {
        QPointF d = t.map(QPointF(pts[i].x, pts[i].y));
        pts[i].x = static_cast<LONG>(mx::round_half_away(d.x()));
        pts[i].y = static_cast<LONG>(mx::round_half_away(d.y()));
    }
}
// A RECT has the layout of two POINTs. The corners are converted separately and not reordered, so
// in a mode where y grows upwards top can end up greater than bottom.
void CDC::LPtoDP(LPRECT r) const { LPtoDP(reinterpret_cast<LPPOINT>(r), 2); }
void CDC::DPtoLP(LPPOINT pts, int count) const {
    mx::dc_state* s = state(m_hDC);
    if (!s || !pts) return;
    // The inverse exists because the mapping has non-zero scales on both axes.
    QTransform t = mx::dc_transform(*s).inverted();
    for (int i = 0; i < count; ++i) {
        QPointF d = t.map(QPointF(pts[i].x, pts[i].y));
        pts[i].x = static_cast<LONG>(mx::round_half_away(d.x()));
        pts[i].y = static_cast<LONG>(mx::round_half_away(d.y()));
    }
}
void CDC::DPtoLP(LPRECT r) const { DPtoLP(reinterpret_cast<LPPOINT>(r), 2); }

// ---- saved states and clipping ------------------------------------------------------

int CDC::SaveDC() {
    auto dc = mx::dc_get(m_hDC);
    if (!dc) return 0;
    // The whole state is copied: objects, colours, mapping, clip and position. The returned level
    // counts from 1, which leaves 0 free for failure.
    dc->saved.push_back(dc->st);
    return static_cast<int>(dc->saved.size());
}

BOOL CDC::RestoreDC(int n) {
    auto dc = mx::dc_get(m_hDC);
    if (!dc || n == 0) return FALSE;
    // A positive n is an absolute level, a negative one counts back from the newest. With three
    // saved states, -1 gives level 3 and -3 gives level 1; -4 gives 0 and is refused below.
    int level = n > 0 ? n : static_cast<int>(dc->saved.size()) + 1 + n;
    if (level < 1 || level > static_cast<int>(dc->saved.size())) return FALSE;
    dc->st = dc->saved[static_cast<std::size_t>(level - 1)];
    // Drops the restored level and those above it. Restoring level 2 of 3 reads saved[1] and
    // leaves one saved state.
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

namespace {
int clip_kind(const mx::dc_state& s) {
    if (s.clip.isEmpty()) return NULLREGION;
    return s.clip.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
// Converts a logical rectangle to device pixels. mapRect returns a normalised rectangle, so modes
// with y upwards still give a proper region.
QRegion device_rect(const mx::dc_state& s, int l, int t, int r, int b) {
    QRectF d = mx::dc_transform(s).mapRect(QRectF(QPointF(l, t), QPointF(r, b)));
    return QRegion(d.toRect());
}
}  // namespace

// The clip is stored in device pixels, so changing the mapping afterwards does not move it.
// Without a clip, the rectangle itself becomes the clip.
int CDC::IntersectClipRect(int l, int t, int r, int b) {
    auto dc = mx::dc_get(m_hDC);
    if (!dc) return RGN_ERROR;
    QRegion area = device_rect(dc->st, l, t, r, b);
    dc->st.clip = dc->st.clipped ? dc->st.clip.intersected(area) : area;
    dc->st.clipped = true;
    return clip_kind(dc->st);
}

int CDC::ExcludeClipRect(int l, int t, int r, int b) {
    auto dc = mx::dc_get(m_hDC);
    if (!dc) return RGN_ERROR;
    // Without a clip there is nothing to subtract from, so the whole device area is the starting
    // point.
    QRegion base = dc->st.clipped ? dc->st.clip : QRegion(QRect(QPoint(0, 0), mx::dc_device_size(*dc)));
    dc->st.clip = base.subtracted(device_rect(dc->st, l, t, r, b));
    dc->st.clipped = true;
    return clip_kind(dc->st);
}

int CDC::SelectClipRgn(CRgn* rgn) {
    auto dc = mx::dc_get(m_hDC);
    if (!dc) return RGN_ERROR;
    if (!rgn) {
        // A null region removes the clip, which differs from an empty region: that one blocks all
        // drawing.
        dc->st.clipped = false;
        dc->st.clip = QRegion();
        return SIMPLEREGION;
    }
    auto o = mx::gdi_get(rgn->m_hObject, OBJ_REGION);
    if (!o) return RGN_ERROR;
    dc->st.clipped = true;
    dc->st.clip = o->region;
    return clip_kind(dc->st);
}

int CDC::GetClipBox(LPRECT r) const {
    auto dc = mx::dc_get(m_hDC);
    if (!dc || !r) return RGN_ERROR;
    QRect box = dc->st.clipped ? dc->st.clip.boundingRect() : QRect(QPoint(0, 0), mx::dc_device_size(*dc));
    // QRect::right() is the last pixel inside, while a RECT's right lies one past it, so the edge
    // is computed from left + width.
    RECT d{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    // The box goes back to the caller in logical units, like the rectangles it passes in.
    DPtoLP(&d);
    *r = d;
    if (!dc->st.clipped) return SIMPLEREGION;
    return clip_kind(dc->st);
}

int CDC::GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

int GetDeviceCaps(HDC h, int index) {
    auto dc = mx::dc_get(h);
    if (!dc) return 0;
    // Printers answer for themselves; the values below describe a 96 dpi, 32-bit raster display.
    if (dc->kind == mx::dc_kind::printer) return mx::printer_caps(*dc, index);
    QSize size = mx::dc_device_size(*dc);
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return size.width();
    case VERTRES: return size.height();
    // Pixels to millimetres at 96 per inch, as 25.4 / 96 = 254 / 960: 1920 pixels give 508 mm.
    case HORZSIZE: return static_cast<int>(size.width() * 254 / 960);
    case VERTSIZE: return static_cast<int>(size.height() * 254 / 960);
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case TECHNOLOGY: return DT_RASDISPLAY;
    default: return 0;
    }
}
