// Drawing through a DC: lines, shapes, fills, text and block transfers.
#include <QFontMetrics>

#include <climits>
#include <cstring>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"

namespace {

using mx::dc_painter;
using mx::op_mode;

// Draws lines, shapes, text and bitmaps by turning each GDI call into one or more short QPainter
// operations. A method looks up the DC record, opens a local dc_painter and draws in logical
// coordinates; the painter closes when it goes out of scope. Shapes open it through begin_shape,
// which applies the ROP2 mode, pen and brush, while fills and text use begin_copy and ignore that
// mode. Current position, background colour and alignment live in the DC state and carry over
// between calls. Most methods report success even if no painter could be opened.
std::shared_ptr<mx::dc_record> rec(HDC h) { return mx::dc_get(h); }

// With no valid pen selected, falls back to a thin black one, matching the BLACK_PEN that
// SelectObject reports.
QPen pen_of(const mx::dc_state& s) {
    auto o = mx::gdi_get(s.pen, OBJ_PEN);
    return o ? mx::qpen(o->pen) : QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}
QBrush brush_of(const mx::dc_state& s) {
    auto o = mx::gdi_get(s.brush, OBJ_BRUSH);
    return o ? mx::qbrush(o->brush) : QBrush(Qt::white);
}
// True only for a selected PS_NULL pen; an empty slot means the default black pen.
bool null_pen(const mx::dc_state& s) {
    auto o = mx::gdi_get(s.pen, OBJ_PEN);
    return o && o->pen.lopnStyle == PS_NULL;
}

// The count is in bytes and a negative one means "up to the terminator". strnlen also stops at an
// earlier terminator, so a count that is too large doesn't read past the string's end.
QString text_of(LPCSTR text, int count) {
    if (!text) return QString();
    std::size_t n = count < 0 ? std::strlen(text) : static_cast<std::size_t>(count);
    return mx::to_qstring(std::string(text, strnlen(text, n)));
}

// Pen and brush drawing honour the ROP2 mode; fills and text do not.
bool begin_shape(mx::dc_record& dc, dc_painter& out) {
    if (!mx::begin_op(dc, out, mx::rop2_mode(dc.st.rop2))) return false;
    out.p->setPen(out.pen(pen_of(dc.st)));
    out.p->setBrush(out.brush(brush_of(dc.st)));
    return true;
}
bool begin_copy(mx::dc_record& dc, dc_painter& out) { return mx::begin_op(dc, out, op_mode::copy); }

// The text as shown: "&x" shows x, "&&" shows one "&".
QString shown(const QString& s) {
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // Skips the marker and then appends the character after it, so in "&&" the second "&" is
        // kept. An "&" at the very end has nothing to mark and is dropped.
        if (s[i] == QLatin1Char('&') && i + 1 < s.size())
            ++i;
        else if (s[i] == QLatin1Char('&'))
            continue;
        out += s[i];
    }
    return out;
}

// Converts RECT's exclusive right and bottom into a width and height. The rectangle is not
// normalised, so swapped edges give a negative size.
QRect qrect(LPCRECT r) { return QRect(r->left, r->top, r->right - r->left, r->bottom - r->top); }

}  // namespace

// ---- lines and shapes ----------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
    auto dc = rec(m_hDC);
    if (!dc) return CPoint();
    CPoint old(dc->st.pos);
    dc->st.pos = POINT{x, y};
    return old;
}

CPoint CDC::GetCurrentPosition() const {
    auto dc = rec(m_hDC);
    return dc ? CPoint(dc->st.pos) : CPoint();
}

BOOL CDC::LineTo(int x, int y) {
    auto dc = rec(m_hDC);
    if (!dc) return FALSE;
    POINT from = dc->st.pos;
    // The position moves before anything is drawn, so it is right even when no painter can be
    // opened.
    dc->st.pos = POINT{x, y};
    if (from.x == x && from.y == y) return TRUE;
    // Flat caps leave the end point itself undrawn, as on Windows.
    dc_painter out;
    if (!begin_shape(*dc, out)) return TRUE;
    out.p->drawLine(QPoint(from.x, from.y), QPoint(x, y));
    return TRUE;
}

BOOL CDC::Polyline(const POINT* pts, int count) {
    if (!pts || count < 2) return FALSE;
    CPoint keep = GetCurrentPosition();
    // Each segment is a LineTo that starts where the last one ended, so the current position
    // serves as scratch and is put back below.
    MoveTo(pts[0].x, pts[0].y);
    for (int i = 1; i < count; ++i) LineTo(pts[i].x, pts[i].y);
    MoveTo(keep.x, keep.y);  // Polyline leaves the current position alone
    return TRUE;
}

BOOL CDC::Polygon(const POINT* pts, int count) {
    auto dc = rec(m_hDC);
    if (!dc || !pts || count < 2) return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
    dc_painter out;
    // drawPolygon joins the last point to the first by itself. The odd-even rule leaves doubly
    // enclosed areas of a self-crossing outline unfilled.
    if (begin_shape(*dc, out)) out.p->drawPolygon(poly, Qt::OddEvenFill);
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
    auto dc = rec(m_hDC);
    if (!dc) return FALSE;
    // Corners may come in any order; the sizes below need l <= r and t <= b.
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    dc_painter out;
    if (!begin_shape(*dc, out)) return TRUE;
    QBrush brush = out.p->brush();
    QPen pen = out.p->pen();
    // With a null pen the filled area is one pixel smaller, as on Windows.
    int shrink = null_pen(dc->st) ? 1 : 0;
    if (brush.style() != Qt::NoBrush) out.p->fillRect(QRect(l, t, r - l - shrink, b - t - shrink), brush);
    if (pen.style() != Qt::NoPen && r - l > 0 && b - t > 0) {
        // The inside is already filled, so the brush is cleared or drawRect would fill it again.
        out.p->setBrush(Qt::NoBrush);
        int w = pen.width() > 1 ? pen.width() : 1;
        if (w == 1) {
            // Qt's outline reaches one pixel beyond the given width. For l = 10 and r = 20 a width
            // of 9 draws columns 10 to 19, which keeps the right edge exclusive.
            out.p->drawRect(QRect(l, t, r - l - 1, b - t - 1));
        } else {
            // Wide pens are centred on the edges.
            out.p->drawRect(QRectF(l + 0.5, t + 0.5, r - l - 1, b - t - 1));
        }
    }
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
    auto dc = rec(m_hDC);
    if (!dc) return FALSE;
    dc_painter out;
    // The size is one less because the outline adds a pixel, as in Rectangle.
    if (begin_shape(*dc, out)) out.p->drawEllipse(QRect(l, t, r - l - 1, b - t - 1));
    return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int w, int h) {
    auto dc = rec(m_hDC);
    if (!dc) return FALSE;
    dc_painter out;
    // w and h are the full width and height of the corner ellipse, while Qt wants radii, hence the
    // halves.
    if (begin_shape(*dc, out)) out.p->drawRoundedRect(QRect(l, t, r - l - 1, b - t - 1), w / 2.0, h / 2.0);
    return TRUE;
}

void CDC::FillRect(LPCRECT r, CBrush* brush) {
    auto dc = rec(m_hDC);
    if (!dc || !r || !brush) return;
    auto o = mx::gdi_get(brush->m_hObject, OBJ_BRUSH);
    if (!o) return;
    dc_painter out;
    // Uses the brush passed in; the one selected in the DC is neither used nor changed.
    if (begin_copy(*dc, out)) out.p->fillRect(qrect(r), mx::qbrush(o->brush));
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
    if (r) FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, c);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    auto dc = rec(m_hDC);
    if (!dc) return;
    // The colour stays behind as the DC's background colour, even if nothing gets painted. Callers
    // who need the old one must save it, as Draw3dRect does.
    dc->st.bk = c;
    dc_painter out;
    if (begin_copy(*dc, out)) out.p->fillRect(QRect(x, y, cx, cy).normalized(), mx::qcolor(c));
}

void CDC::FrameRect(LPCRECT r, CBrush* brush) {
    auto dc = rec(m_hDC);
    if (!dc || !r || !brush) return;
    auto o = mx::gdi_get(brush->m_hObject, OBJ_BRUSH);
    if (!o) return;
    QBrush b = mx::qbrush(o->brush);
    QRect q = qrect(r);
    if (q.isEmpty()) return;
    dc_painter out;
    if (!begin_copy(*dc, out)) return;
    // Four strips, one unit thick, drawn with the brush. QRect's bottom() and right() are the last
    // row and column inside, so the frame stays within r.
    out.p->fillRect(QRect(q.left(), q.top(), q.width(), 1), b);
    out.p->fillRect(QRect(q.left(), q.bottom(), q.width(), 1), b);
    out.p->fillRect(QRect(q.left(), q.top(), 1, q.height()), b);
    out.p->fillRect(QRect(q.right(), q.top(), 1, q.height()), b);
}

void CDC::InvertRect(LPCRECT r) {
    auto dc = rec(m_hDC);
    if (!dc || !r) return;
    dc_painter out;
    // White matters on an overlay, where inversion is done by XOR with the fill colour; elsewhere
    // the mode ignores the source.
    if (mx::begin_op(*dc, out, op_mode::not_dst)) out.p->fillRect(qrect(r), Qt::white);
}

void CDC::DrawFocusRect(LPCRECT r) {
    auto dc = rec(m_hDC);
    if (!dc || !r) return;
    dc_painter out;
    if (!mx::begin_op(*dc, out, op_mode::xor_src)) return;
    // A dotted rectangle drawn by XOR: drawing it again removes it.
    QPen pen(Qt::white, 1);
    pen.setDashPattern({1, 1});
    pen.setCapStyle(Qt::FlatCap);
    out.p->setPen(pen);
    out.p->setBrush(Qt::NoBrush);
    QRect q = qrect(r);
    // Shrinks by one because the outline adds a pixel on the right and bottom; an empty rectangle
    // draws nothing.
    if (q.width() > 0 && q.height() > 0) out.p->drawRect(q.adjusted(0, 0, -1, -1));
}

void CDC::Draw3dRect(LPCRECT r, COLORREF top_left, COLORREF bottom_right) {
    if (r) Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, top_left, bottom_right);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right) {
    auto dc = rec(m_hDC);
    if (!dc) return;
    // FillSolidRect changes the background colour, so it is saved here and restored at the end.
    COLORREF keep = dc->st.bk;
    // The top and left strips stop one short, which leaves the top-right and bottom-left corners
    // to the second colour.
    FillSolidRect(x, y, cx - 1, 1, top_left);
    FillSolidRect(x, y, 1, cy - 1, top_left);
    FillSolidRect(x + cx - 1, y, 1, cy, bottom_right);
    FillSolidRect(x, y + cy - 1, cx, 1, bottom_right);
    dc->st.bk = keep;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    auto dc = rec(m_hDC);
    if (!dc) return CLR_INVALID;
    dc_painter out;
    if (begin_copy(*dc, out)) out.p->fillRect(QRect(x, y, 1, 1), mx::qcolor(c));
    return c;
}

COLORREF CDC::GetPixel(int x, int y) const {
    auto dc = rec(m_hDC);
    // Pixels are read from a memory DC's bitmap; other kinds have no image to read here and return
    // CLR_INVALID.
    if (!dc || dc->kind != mx::dc_kind::memory) return CLR_INVALID;
    auto b = mx::gdi_get(dc->st.bitmap, OBJ_BITMAP);
    if (!b) return CLR_INVALID;
    // The image is indexed in device pixels, so the logical point is mapped first. A point outside
    // the bitmap returns CLR_INVALID.
    QPoint d = mx::dc_transform(dc->st).map(QPoint(x, y));
    if (!b->image.rect().contains(d)) return CLR_INVALID;
    return mx::colorref(b->image.pixel(d));
}

// ---- text -----------------------------------------------------------------------

namespace {

// Draws s with its top-left cell corner following the DC's alignment.
void draw_text_at(mx::dc_record& dc, dc_painter& out, int x, int y, const QString& s) {
    QFont f = mx::qfont_of(dc.st.font);
    QFontMetrics fm(f);
    int w = fm.horizontalAdvance(s);
    UINT a = dc.st.align;
    int x0 = x;
    // The alignment values share bits: TA_CENTER is 6 and includes TA_RIGHT, which is 2. Centre
    // must therefore be tested first and against its full mask.
    if ((a & TA_CENTER) == TA_CENTER)
        x0 = x - w / 2;
    else if (a & TA_RIGHT)
        x0 = x - w;
    int top = y;
    // TA_BASELINE is 24 and includes TA_BOTTOM, which is 8, so it too comes first with a full
    // comparison.
    if ((a & TA_BASELINE) == TA_BASELINE)
        top = y - fm.ascent();
    else if (a & TA_BOTTOM)
        top = y - fm.height();
    if (dc.st.bkmode == OPAQUE) out.p->fillRect(QRect(x0, top, w, fm.height()), mx::qcolor(dc.st.bk));
    out.p->setFont(f);
    out.p->setPen(mx::qcolor(dc.st.text));
    // drawText expects the baseline, so the ascent is added to the top of the cell.
    out.p->drawText(QPoint(x0, top + fm.ascent()), s);
}

}  // namespace

BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) {
    auto dc = rec(m_hDC);
    if (!dc || !text) return FALSE;
    dc_painter out;
    if (begin_copy(*dc, out)) draw_text_at(*dc, out, x, y, text_of(text, count));
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const int*) {
    auto dc = rec(m_hDC);
    if (!dc) return FALSE;
    dc_painter out;
    if (!begin_copy(*dc, out)) return TRUE;
    // The background rectangle is filled even without text, which lets callers use this as a plain
    // fill.
    if (rect && (options & ETO_OPAQUE)) out.p->fillRect(qrect(rect), mx::qcolor(dc->st.bk));
    // Intersecting keeps the DC's own clip in force as well. The clip ends with the local painter.
    if (rect && (options & ETO_CLIPPED)) out.p->setClipRect(qrect(rect), Qt::IntersectClip);
    if (text && count) draw_text_at(*dc, out, x, y, text_of(text, static_cast<int>(count)));
    return TRUE;
}

// Draws or, with DT_CALCRECT, only measures text in a rectangle. The DT_ flags become Qt flags,
// the text is shortened if an ellipsis is asked for, and then it is measured or painted. Returns
// the text height, or 0 for missing arguments.
int CDC::DrawText(LPCSTR text, int count, LPRECT rect, UINT format) {
    auto dc = rec(m_hDC);
    if (!dc || !text || !rect) return 0;
    QString s = text_of(text, count);
    QFont f = mx::qfont_of(dc->st.font);
    QFontMetrics fm(f);
    bool single = (format & DT_SINGLELINE) != 0;
    int flags = 0;
    if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
    // Single line takes precedence, so word wrap is ignored when both flags are given.
    if (single)
        flags |= Qt::TextSingleLine;
    else if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_EXPANDTABS) flags |= Qt::TextExpandTabs;
    if (format & DT_CENTER)
        flags |= Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    // Vertical placement applies to single lines only, as on Windows.
    if (single && (format & DT_VCENTER))
        flags |= Qt::AlignVCenter;
    else if (single && (format & DT_BOTTOM))
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    QRect box = qrect(rect);
    if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        // Wrapped text is not shortened, as eliding works on one line of the box's width.
        if (single || !(format & DT_WORDBREAK))
            s = fm.elidedText(s, (format & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight, box.width(),
                              flags & Qt::TextShowMnemonic);
    }
    if (format & DT_CALCRECT) {
        if (s.isEmpty()) {
            // Empty text collapses the rectangle to its top-left corner.
            rect->right = rect->left;
            rect->bottom = rect->top;
            return 0;
        }
        if (single) {
            // Whole-pixel advances, the same as GetTextExtent.
            QString t = (flags & Qt::TextShowMnemonic) ? shown(s) : s;
            rect->right = rect->left + fm.horizontalAdvance(t);
            rect->bottom = rect->top + fm.height();
            return fm.height();
        }
        // Without wrapping the width is made practically unlimited. A quarter of INT_MAX leaves
        // room to add the box's left and top without overflow.
        int width = (format & DT_WORDBREAK) ? std::max(box.width(), 1) : INT_MAX / 4;
        QRect need = fm.boundingRect(
            QRect(box.left(), box.top(), width, INT_MAX / 4),
            (flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom)) |
                Qt::AlignLeft | Qt::AlignTop,
            s);
        // Lines are the font's height apart, without Qt's extra leading.
        int lines = std::max(1, (need.height() + fm.leading()) / std::max(1, fm.lineSpacing()));
        int h = lines * fm.height();
        rect->right = rect->left + need.width();
        rect->bottom = rect->top + h;
        return h;
    }
    QRect used = fm.boundingRect(box, flags, s);
    dc_painter out;
    if (begin_copy(*dc, out)) {
        // Text is cut to the rectangle, within the DC's own clip, unless DT_NOCLIP is set.
        if (!(format & DT_NOCLIP)) out.p->setClipRect(box, Qt::IntersectClip);
        // Fills only the area the text covers, not the whole box.
        if (dc->st.bkmode == OPAQUE) out.p->fillRect(used, mx::qcolor(dc->st.bk));
        out.p->setFont(f);
        out.p->setPen(mx::qcolor(dc->st.text));
        out.p->drawText(box, flags | ((format & DT_NOCLIP) ? Qt::TextDontClip : 0), s);
    }
    // For text placed lower in the box, the result is the distance from the box's top to the
    // text's bottom. QRect::bottom() is the last row inside, hence the + 1.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return used.bottom() + 1 - box.top();
    return used.height();
}

// Measures the raw text, so an "&" counts as a character here. A negative count measures up to the
// terminator.
CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    auto dc = rec(m_hDC);
    if (!dc) return CSize();
    QFontMetrics fm(mx::qfont_of(dc->st.font));
    return CSize(fm.horizontalAdvance(text_of(text, count)), fm.height());
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC tm) const {
    auto dc = rec(m_hDC);
    if (!dc || !tm) return FALSE;
    auto fo = mx::gdi_get(dc->st.font, OBJ_FONT);
    // lf can refer to data inside the font object, so fo must stay in scope as long as lf is used.
    const LOGFONTA& lf = fo ? fo->font : mx::default_logfont();
    QFont f = mx::qfont(lf);
    QFontMetrics fm(f);
    std::memset(tm, 0, sizeof *tm);
    tm->tmHeight = fm.height();
    tm->tmAscent = fm.ascent();
    tm->tmDescent = fm.descent();
    // pixelSize() is -1 for a font set in points; the full height then stands in, which makes the
    // internal leading 0.
    int em = f.pixelSize() > 0 ? f.pixelSize() : fm.height();
    tm->tmInternalLeading = fm.height() > em ? fm.height() - em : 0;
    tm->tmExternalLeading = fm.leading() > 0 ? fm.leading() : 0;
    tm->tmAveCharWidth = fm.averageCharWidth();
    tm->tmMaxCharWidth = fm.maxWidth();
    tm->tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    // The low bit set means variable pitch, as on Windows.
    tm->tmPitchAndFamily =
        static_cast<BYTE>((fm.horizontalAdvance('i') == fm.horizontalAdvance('W') ? 0 : 1) |
                          (lf.lfPitchAndFamily & 0xF0) | TRUETYPE_FONTTYPE);
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}

int CDC::GetTextFace(int size, LPSTR face) const {
    auto dc = rec(m_hDC);
    if (!dc) return 0;
    auto fo = mx::gdi_get(dc->st.font, OBJ_FONT);
    const LOGFONTA& lf = fo ? fo->font : mx::default_logfont();
    std::size_t len = strnlen(lf.lfFaceName, LF_FACESIZE);
    // A null buffer asks for the size needed, terminator included: "Arial" gives 6.
    if (!face) return static_cast<int>(len) + 1;
    if (size <= 0) return 0;
    // One byte of the buffer is held back for the terminator, so a size of 1 yields an empty
    // string.
    std::size_t n = mx::utf8_cut(lf.lfFaceName, len, static_cast<std::size_t>(size) - 1);
    std::memcpy(face, lf.lfFaceName, n);
    face[n] = '\0';
    return static_cast<int>(n);
}

// ---- block transfers ------------------------------------------------------------

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
    auto dc = rec(m_hDC);
    if (!dc) return FALSE;
    op_mode mode;
    switch (rop) {
    case PATCOPY: mode = op_mode::copy; break;
    case PATINVERT: mode = op_mode::xor_src; break;
    case DSTINVERT: mode = op_mode::not_dst; break;
    case BLACKNESS: mode = op_mode::black; break;
    case WHITENESS: mode = op_mode::white; break;
    // Other raster codes are refused before a painter is opened.
    default: return FALSE;
    }
    dc_painter out;
    if (mx::begin_op(*dc, out, mode))
        out.p->fillRect(QRect(x, y, w, h).normalized(),
                        out.brush(mode == op_mode::not_dst ? QBrush(Qt::white) : brush_of(dc->st)));
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, int ws, int hs, DWORD rop) {
    auto dc = rec(m_hDC);
    if (!dc) return FALSE;
    // These codes use no source, so src may be null; they are handled before the source is
    // checked.
    if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(x, y, w, h, rop);
    auto sdc = src ? rec(src->m_hDC) : nullptr;
    if (!sdc || sdc->kind != mx::dc_kind::memory) return FALSE;  // only bitmaps are a source
    auto b = mx::gdi_get(sdc->st.bitmap, OBJ_BITMAP);
    if (!b) return FALSE;
    op_mode mode;
    switch (rop) {
    case SRCCOPY: mode = op_mode::copy; break;
    case SRCINVERT: mode = op_mode::xor_src; break;
    case SRCAND: mode = op_mode::and_src; break;
    case SRCPAINT: mode = op_mode::or_src; break;
    // The inversion is done on the copied pixels below, so the drawing itself is a plain copy.
    case NOTSRCCOPY: mode = op_mode::copy; break;
    default: return FALSE;
    }
    // Only the source's origin goes through its mapping; ws and hs are taken as bitmap pixels.
    QPoint s0 = mx::dc_transform(sdc->st).map(QPoint(xs, ys));
    // The copy is separate from the source, so inverting it leaves the source bitmap alone, and a
    // DC can be copied onto itself.
    QImage img = b->image.copy(QRect(s0, QSize(ws, hs)));
    if (rop == NOTSRCCOPY) img.invertPixels();
    dc_painter out;
    // Qt scales the image to the destination rectangle, which the destination DC's transform then
    // maps.
    if (mx::begin_op(*dc, out, mode)) out.p->drawImage(QRect(x, y, w, h), img);
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int xs, int ys, DWORD rop) {
    // Passing the same size for source and destination makes the stretch a one-to-one copy.
    return StretchBlt(x, y, w, h, src, xs, ys, w, h, rop);
}

int DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    // FromHandle returns a wrapper that the DC table owns, so nothing is freed here; an unknown
    // handle gives null.
    CDC* c = CDC::FromHandle(dc);
    return c ? c->DrawText(text, count, rect, format) : 0;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE* size) {
    CDC* c = CDC::FromHandle(dc);
    if (!c || !size) return FALSE;
    *size = c->GetTextExtent(text, count);
    return TRUE;
}
