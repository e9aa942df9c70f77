// The cell painter and the painting of a grid's visible window.
#include "grid/view/gxpainter.h"

#include <QFontMetrics>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "grid/view/gxwnd.h"
#include "mfc/wnd/ctl_qt.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"

namespace gx {
namespace {

// Paints single grid cells with Qt from a composed style, the text to show and a cell_state,
// turning GDI-style colours, DT_ alignments and PS_ pens into their Qt forms on the way.
// CellPainter::draw builds a cell in layers: interior, edges, control look, text, borders and the
// selection tint. A pass_dc carries the painter through code that expects a CDC; off paper,
// begin_cell sets up a surface for GDI calls and flush lays it over the painter before the next
// cell starts. CGXFont::GetLogFont gives GDI code the same font at the same zoom.
QColor qc(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Only exact white survives in black and white; every other colour turns black, so even (254, 254,
// 254) prints as black.
QColor bw(const QColor& c, bool black_white) {
    if (!black_white) return c;
    return c == Qt::white ? c : QColor(Qt::black);
}

// Left and top are the zero DT_ values, so they have no bit to test and come out of the default
// branches. A style with both DT_CENTER and DT_RIGHT set matches neither case and also ends up
// left-aligned.
Qt::Alignment alignment_of(const CGXStyle& s) {
    Qt::Alignment a;
    switch (s.GetHorizontalAlignment() & (DT_CENTER | DT_RIGHT)) {
    case DT_CENTER: a |= Qt::AlignHCenter; break;
    case DT_RIGHT: a |= Qt::AlignRight; break;
    default: a |= Qt::AlignLeft; break;
    }
    switch (s.GetVerticalAlignment() & (DT_VCENTER | DT_BOTTOM)) {
    case DT_VCENTER: a |= Qt::AlignVCenter; break;
    case DT_BOTTOM: a |= Qt::AlignBottom; break;
    default: a |= Qt::AlignTop; break;
    }
    return a;
}

Qt::PenStyle pen_style(UINT s) {
    switch (s) {
    case PS_DASH: return Qt::DashLine;
    case PS_DOT: return Qt::DotLine;
    case PS_DASHDOT: return Qt::DashDotLine;
    case PS_DASHDOTDOT: return Qt::DashDotDotLine;
    case PS_NULL: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// A value that does not parse as a number counts as unchecked, the same as zero.
bool checked(const CString& v) {
    double d = 0;
    return GXParseNumber(v.GetString(), &d) && d != 0;
}

// The lines of a choice list.
std::vector<CString> choice_lines(const CString& list) {
    std::vector<CString> out;
    int start = 0;
    // Empty lines inside the list are kept, so a line's position stays usable as its choice
    // number, while a trailing newline adds no entry: "a\n\nb\n" gives "a", "" and "b".
    while (start < list.GetLength()) {
        int nl = list.Find('\n', start);
        if (nl < 0) nl = list.GetLength();
        out.push_back(list.Mid(start, nl - start));
        start = nl + 1;
    }
    return out;
}

}  // namespace

int CellPainter::bitmap_id(const CString& v) {
    if (v.Left(5) != "#BMP(") return 0;
    // atoi stops at the closing bracket, so "#BMP(12)" gives 12. Without digits it gives 0, which
    // callers read as no bitmap.
    return std::atoi(v.GetString() + 5);
}

bool CellPainter::draw_bitmap(QPainter& p, const QRect& rect, int id, DWORD dt_align) {
    if (id <= 0) return false;
    QPixmap pm = mx::load_resource_pixmap("BITMAP", id);
    if (pm.isNull()) return false;
    QRect pr(QPoint(0, 0), pm.size());
    int x = rect.left(), y = rect.top();
    // QRect::right() is the last pixel inside, hence the + 1 for right alignment: in a rectangle
    // covering 10 to 109, a picture 16 wide starts at 109 + 1 - 16 = 94 and ends on 109.
    if (dt_align & DT_CENTER)
        x = rect.left() + (rect.width() - pm.width()) / 2;
    else if (dt_align & DT_RIGHT)
        x = rect.right() + 1 - pm.width();
    if (dt_align & DT_VCENTER)
        y = rect.top() + (rect.height() - pm.height()) / 2;
    else if (dt_align & DT_BOTTOM)
        y = rect.bottom() + 1 - pm.height();
    p.save();
    // Intersecting keeps the clip the caller has already set; replacing it would let a picture
    // larger than its cell spill past that clip.
    p.setClipRect(rect, Qt::IntersectClip);
    p.drawPixmap(QPoint(x, y), pm);
    p.restore();
    return true;
}

QFont CellPainter::font_of(const CGXStyle& style, int zoom) {
    const CGXFont& f = style.GetFont();
    QFont q(mx::to_qstring(f.GetFaceName().GetString()));
    // Points at 96 pixels an inch, as the screen of the dialogs.
    q.setPixelSize(f.GetPixelHeight(zoom));
    q.setBold(f.GetBold());
    q.setItalic(f.GetItalic());
    q.setUnderline(f.GetUnderline());
    q.setStrikeOut(f.GetStrikeOut());
    return q;
}

Qt::Alignment CellPainter::alignment(const CGXStyle& style) { return alignment_of(style); }
Qt::PenStyle CellPainter::line_style(UINT s) { return pen_style(s); }

void CellPainter::draw_text(QPainter& p, const QRect& rect, const CGXStyle& style, const QString& text,
                            int flags) {
    // The orientation is in tenths of a degree, so 900 is a quarter turn. Whole turns reduce to 0
    // and take the direct path, which needs no picture.
    const LONG tenths = style.GetFont().GetOrientation() % 3600;
    if (tenths == 0) {
        p.drawText(rect, flags, text);
        return;
    }
    // Turned counter-clockwise about the rectangle's centre, in a frame
    // whose width runs along the text: a steep text gets the rectangle's
    // height as its line length, so a left-aligned text at 90 degrees
    // starts at the bottom and reads upwards.
    const double degrees = tenths / 10.0;
    const double rad = degrees * 3.14159265358979323846 / 180.0;
    const bool steep = std::abs(std::sin(rad)) > std::abs(std::cos(rad));
    // A cell 30 wide and 120 high with text at 90 degrees gets a picture 120 wide and 30 high, so
    // wrapping and alignment work along the reading direction.
    const int w = steep ? rect.height() : rect.width(), h = steep ? rect.width() : rect.height();
    if (w <= 0 || h <= 0) return;
    // Glyphs drawn turned are not cached by the painter, so the text is
    // drawn straight into a picture once and the picture is turned; the
    // pictures are kept for the next paints (headers repeat on every one).
    using key = std::tuple<QString, QString, QRgb, int, int, int>;
    static std::map<key, QImage> pictures;
    // The key holds what is baked into the picture: text, font, colour, size and flags. The angle
    // is left out because the picture is stored unturned and rotated only when it is drawn.
    const key k{text, p.font().key(), p.pen().color().rgba(), w, h, flags};
    auto it = pictures.find(k);
    if (it == pictures.end()) {
        // The whole cache is dropped at 512 pictures, which bounds its memory. This comes before
        // the insertion, so the iterator used below always points at a live entry.
        if (pictures.size() >= 512) pictures.clear();
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            // The inner scope ends this painter before the image is moved into the map; an image
            // must not be moved while a painter is active on it.
            QPainter ip(&img);
            ip.setFont(p.font());
            ip.setPen(p.pen());
            ip.drawText(QRect(0, 0, w, h), flags, text);
        }
        it = pictures.emplace(k, std::move(img)).first;
    }
    p.save();
    p.translate(QPointF(rect.left() + rect.width() / 2.0, rect.top() + rect.height() / 2.0));
    // QPainter turns clockwise for positive angles, while the font's orientation counts
    // counter-clockwise, hence the minus sign.
    p.rotate(-degrees);
    p.drawImage(QPoint(-w / 2, -h / 2), it->second);
    p.restore();
}

bool null_borders(const CGXStyle& base) {
    for (int side = gxBorderTop; side <= gxBorderRight; ++side) {
        const auto b = static_cast<GXBorderType>(side);
        // A side the base style does not set fails the test as well, so a header loses its button
        // face only when all four sides are explicitly null.
        if (!base.GetIncludeBorders(b) || base.GetBorders(b).GetStyle() != PS_NULL) return false;
    }
    return true;
}

void CellPainter::draw(QPainter& p, const QRect& rect, const CGXStyle& style, const CString& shown,
                       const cell_state& st) {
    // Leaving before save() keeps the painter's save and restore calls paired; each later exit
    // restores first.
    if (rect.width() <= 0 || rect.height() <= 0) return;
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    const CGXBrush& brush = style.GetInterior();
    if (brush.GetStyle() == BS_HATCHED || brush.GetStyle() == BS_PATTERN) {
        // Lines (or our numbered 8 x 8 patterns) in the foreground colour
        // over the background colour.
        static const Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        static const Qt::BrushStyle kPatterns[] = {Qt::Dense1Pattern, Qt::Dense2Pattern, Qt::Dense3Pattern,
                                                   Qt::Dense4Pattern, Qt::Dense5Pattern, Qt::Dense6Pattern,
                                                   Qt::Dense7Pattern};
        const LONG n = brush.GetHatch();
        // The hatch tables are indexed by the brush's hatch number; a number outside the table
        // falls back to its first entry. HS_CROSS, for example, is 4 and picks Qt::CrossPattern.
        const Qt::BrushStyle bs = brush.GetStyle() == BS_HATCHED ? kHatches[n >= 0 && n < 6 ? n : 0]
                                                                 : kPatterns[n >= 0 && n < 7 ? n : 0];
        // A Qt pattern brush paints only its marks, so the background has to be filled first to
        // show between them.
        p.fillRect(rect, st.black_white ? QColor(Qt::white) : qc(brush.GetBkColor()));
        p.fillRect(rect, QBrush(st.black_white ? QColor(Qt::black) : qc(brush.GetColor()), bs));
    } else if (brush.GetStyle() != BS_NULL) {
        p.fillRect(rect, st.black_white ? QColor(Qt::white) : qc(brush.GetColor()));
    }

    if (st.look != CGXControl::lookHeader && style.GetDraw3dFrame() != 0) {
        // Raised: light top-left and dark bottom-right edges; inset: the reverse.
        const bool raised = style.GetDraw3dFrame() == 1;
        const QColor light(255, 255, 255), dark(128, 128, 128);
        p.setPen(raised ? light : dark);
        p.drawLine(rect.topLeft(), QPoint(rect.right(), rect.top()));
        p.drawLine(rect.topLeft(), QPoint(rect.left(), rect.bottom()));
        // The top-right and bottom-left corner pixels belong to both pairs of lines, so they keep
        // the colour of this second pair.
        p.setPen(raised ? dark : light);
        p.drawLine(QPoint(rect.left(), rect.bottom()), rect.bottomRight());
        p.drawLine(QPoint(rect.right(), rect.top()), rect.bottomRight());
    }
    if (st.look == CGXControl::lookHeader && !st.flat) {
        // A raised button face.
        p.setPen(QColor(255, 255, 255));
        p.drawLine(rect.topLeft(), QPoint(rect.right(), rect.top()));
        p.drawLine(rect.topLeft(), QPoint(rect.left(), rect.bottom()));
        p.setPen(QColor(160, 160, 160));
        p.drawLine(QPoint(rect.left(), rect.bottom()), rect.bottomRight());
        p.drawLine(QPoint(rect.right(), rect.top()), rect.bottomRight());
    }

    QRect text_rect = rect.adjusted(2, 1, -2, -1);
    const QColor text_colour =
        style.GetEnabled() ? bw(qc(style.GetTextColor()), st.black_white) : QColor(128, 128, 128);
    // The box is 13 pixels at 100 % and follows the zoom, but never goes below 5: zoom 50 gives 6,
    // and zoom 30 would give 3 and is raised to 5.
    const int box = std::max(13 * st.zoom / 100, 5);

    if (st.look == CGXControl::lookCheckBox) {
        int x = rect.left() + 3;
        const CString label = style.GetChoiceList();
        if (label.IsEmpty()) {
            if (style.GetHorizontalAlignment() & DT_CENTER) x = rect.left() + (rect.width() - box) / 2;
            // This mirrors the left gap of 3 pixels: in a cell covering 0 to 99 with a box of 13,
            // x is 84, the box ends on 96 and 97 to 99 stay free. A labelled box skips this and
            // stays at the left.
            if (style.GetHorizontalAlignment() & DT_RIGHT) x = rect.right() - box - 2;
        }
        QRect b(x, rect.top() + (rect.height() - box) / 2, box, box);
        p.fillRect(b, style.GetEnabled() && !style.GetReadOnly() ? QColor(Qt::white) : QColor(240, 240, 240));
        p.setPen(QColor(128, 128, 128));
        // A one-pixel outline from drawRect reaches one pixel beyond the rectangle's size, so the
        // rectangle is shrunk to keep the line on the box's own edge.
        p.drawRect(b.adjusted(0, 0, -1, -1));
        if (checked(style.GetValue())) {
            QPen pen(text_colour, std::max(2 * st.zoom / 100, 1));
            p.setPen(pen);
            // The tick's points are laid out on a 13 x 13 grid and scaled to the real box: at a
            // box of 26, k is 2 and the point (3, 6) moves to (6, 12).
            const double k = box / 13.0;
            p.drawLine(QPointF(b.left() + 3 * k, b.top() + 6 * k),
                       QPointF(b.left() + 5 * k, b.top() + 9 * k));
            p.drawLine(QPointF(b.left() + 5 * k, b.top() + 9 * k),
                       QPointF(b.left() + 10 * k, b.top() + 3 * k));
        }
        if (!label.IsEmpty()) {
            // The label right of the box.
            p.setFont(font_of(style, st.zoom));
            p.setPen(text_colour);
            QRect lr(b.right() + 4, rect.top(), rect.right() - b.right() - 4, rect.height());
            p.drawText(lr, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                       mx::to_qstring(label.GetString()));
        }
        p.restore();
        // The check box, button and radio looks finish here or in their own branches, so the
        // style's borders and the selection tint further down are drawn for the other looks only.
        return;
    }

    if (st.look == CGXControl::lookButton) {
        // A raised button face over the cell, its caption centred.
        const QRect b = rect.adjusted(1, 1, -1, -1);
        p.fillRect(b, st.black_white ? QColor(Qt::white) : QColor(225, 225, 225));
        p.setPen(QColor(255, 255, 255));
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(QColor(100, 100, 100));
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
        p.setFont(font_of(style, st.zoom));
        p.setPen(text_colour);
        p.drawText(b, static_cast<int>(Qt::AlignCenter), mx::to_qstring(shown.GetString()));
        p.restore();
        return;
    }

    if (st.look == CGXControl::lookRadio) {
        // The choices side by side, each a circle and its label.
        const std::vector<CString> choices = choice_lines(style.GetChoiceList());
        const int n = std::max<int>(static_cast<int>(choices.size()), 1);
        // The value is the zero-based number of the choice, so "2" marks the third. An empty value
        // is tested first because atoi would turn it into 0 and mark the first choice.
        const int chosen = style.GetValue().IsEmpty() ? -1 : std::atoi(style.GetValue().GetString());
        p.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
            // Multiplying before dividing spreads the rounding over the slots: three choices in
            // 100 pixels start at 0, 33 and 66.
            const int x0 = rect.left() + rect.width() * i / n;
            QRect c(x0 + 3, rect.top() + (rect.height() - box) / 2, box, box);
            p.setPen(QColor(128, 128, 128));
            p.setBrush(style.GetEnabled() && !style.GetReadOnly() ? QColor(Qt::white)
                                                                  : QColor(240, 240, 240));
            p.drawEllipse(c.adjusted(0, 0, -1, -1));
            if (i == chosen) {
                p.setPen(Qt::NoPen);
                p.setBrush(text_colour);
                // With a box of 13 the inset is 13 / 4 + 1 = 4 on each side, which leaves a dot 5
                // pixels wide.
                p.drawEllipse(c.adjusted(box / 4 + 1, box / 4 + 1, -box / 4 - 1, -box / 4 - 1));
            }
            p.setBrush(Qt::NoBrush);
            p.setFont(font_of(style, st.zoom));
            p.setPen(text_colour);
            QRect lr(c.right() + 4, rect.top(), x0 + rect.width() / n - c.right() - 4, rect.height());
            p.drawText(lr, static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter),
                       mx::to_qstring(choices[static_cast<std::size_t>(i)].GetString()));
        }
        p.restore();
        return;
    }

    if (st.look == CGXControl::lookDropDown && st.current) {
        // The drop-down button on the current cell.
        QRect b(rect.right() - 15, rect.top() + 1, 15, rect.height() - 2);
        p.fillRect(b, QColor(240, 240, 240));
        p.setPen(QColor(160, 160, 160));
        p.drawRect(b.adjusted(0, 0, -1, -1));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0));
        const QPoint c = b.center();
        const QPoint tri[3] = {QPoint(c.x() - 3, c.y() - 1), QPoint(c.x() + 4, c.y() - 1),
                               QPoint(c.x(), c.y() + 3)};
        p.drawPolygon(tri, 3);
        p.setBrush(Qt::NoBrush);
        // Ends the text before the button so that it is not written over it: in a cell ending at
        // 99 the button starts at 84 and the text stops at 82.
        text_rect.setRight(b.left() - 2);
    }

    // Once a bitmap number is found the text branch is skipped, so the "#BMP(n)" text itself is
    // not shown even when the bitmap cannot be loaded.
    if (int id = (st.look == CGXControl::lookStatic ? bitmap_id(shown) : 0)) {
        draw_bitmap(p, rect, id, DT_CENTER | DT_VCENTER);
    } else if (!shown.IsEmpty() && st.look != CGXControl::lookWindow) {
        p.setFont(font_of(style, st.zoom));
        p.setPen(text_colour);
        int flags = static_cast<int>(alignment_of(style));
        if (style.GetWrapText()) flags |= Qt::TextWordWrap;
        draw_text(p, text_rect, style, mx::to_qstring(shown.GetString()), flags);
    }

    // Borders the style sets.
    for (int side = 0; side < 4; ++side) {
        const CGXPen& pen = style.GetBorders(static_cast<GXBorderType>(side));
        if (pen.GetStyle() == PS_NULL) continue;
        // The width is at least 1 because Qt treats a pen of width 0 as cosmetic: it would stay
        // one device pixel thin on a scaled page instead of growing with the mapping.
        p.setPen(QPen(bw(qc(pen.GetColor()), st.black_white), std::max(1, pen.GetWidth()),
                      pen_style(pen.GetStyle())));
        switch (side) {
        case gxBorderTop: p.drawLine(rect.topLeft(), rect.topRight()); break;
        case gxBorderLeft: p.drawLine(rect.topLeft(), rect.bottomLeft()); break;
        case gxBorderBottom: p.drawLine(rect.bottomLeft(), rect.bottomRight()); break;
        default: p.drawLine(rect.topRight(), rect.bottomRight()); break;
        }
    }
    // The tint is mostly transparent (alpha 56 of 255) and comes last, so text and borders stay
    // readable beneath it.
    if (st.selected) p.fillRect(rect, QColor(0, 0, 128, 56));
    p.restore();
}

// Gives code that was handed a plain CDC the pass's painter, shown text and state; a null dc gives
// null.
pass_dc* pass_of(CDC* dc) { return dynamic_cast<pass_dc*>(dc); }

pass_dc::pass_dc(QPainter& p) : painter(p) {
    static QImage none;  // stands for the surface when the DC could not be made
    surface_ = &none;
    HDC h = mx::dc_new(mx::dc_kind::memory, nullptr);
    hbitmap_ = mx::bitmap_deferred(QSize(1, 1));
    record_ = mx::dc_get(h);
    bitmap_ = mx::gdi_get(hbitmap_, OBJ_BITMAP);
    // On failure record_ stays null and surface_ keeps pointing at the empty image, so begin_cell
    // and flush do nothing while the painter itself remains usable.
    if (!record_ || !bitmap_) {
        mx::dc_delete(h);
        record_.reset();
        return;
    }
    m_hDC = m_hAttribDC = h;
    record_->st.bitmap = hbitmap_;
    // Points into the object bitmap_ holds, so bitmap_ must be kept as long as surface_ is used.
    surface_ = &bitmap_->image;
}

pass_dc::pass_dc(QPainter& p, HDC printer) : painter(p), borrowed_(true) {
    static QImage none;  // no surface: GDI calls reach the page directly
    surface_ = &none;
    m_hDC = m_hAttribDC = printer;
}

pass_dc::~pass_dc() {
    if (borrowed_) {
        // The printer's handle is given up without being deleted, because its owner goes on using
        // it after the pass.
        m_hDC = m_hAttribDC = nullptr;
        return;
    }
    // The DC goes first, since GDI does not delete a bitmap that is still selected into a DC.
    // Nothing is flushed here, so the last cell's drawing must be flushed before the pass ends.
    if (HDC h = Detach()) mx::dc_delete(h);
    if (hbitmap_) DeleteObject(hbitmap_);
}

void pass_dc::begin_cell(const QRect& rect) {
    if (!record_) return;
    // Must run before origin_ changes, as composite() places the old drawing at the old origin.
    flush();  // normally empty: the last cell's drawing was laid over already
    bitmap_->deferred = rect.size().isEmpty() ? QSize(1, 1) : rect.size();
    origin_ = rect.topLeft();
    // A control may have left another bitmap selected while drawing the previous cell.
    record_->st.bitmap = hbitmap_;
    // For a cell at (200, 40) the origin becomes (-200, -40), so a call drawing at (205, 43)
    // reaches pixel (5, 3) of the surface.
    record_->st.vorg = POINT{-rect.left(), -rect.top()};
}

void pass_dc::composite() {
    // Clearing the image afterwards makes the next flush() a no-op until something is drawn again,
    // and stops this drawing from being laid over the next cell.
    painter.drawImage(origin_, *surface_);
    *surface_ = QImage();
}

}  // namespace gx

// ---- CGXFont as a GDI font -------------------------------------------------------

void CGXFont::GetLogFont(LOGFONTA& font, int zoom) const {
    font = LOGFONTA{};
    // A negative lfHeight asks GDI for the character height rather than the cell height, matching
    // the pixel size font_of gives Qt.
    font.lfHeight = -GetPixelHeight(zoom);
    // Attributes the font does not include fall back to plain defaults, here normal weight (400),
    // instead of whatever the getter returns.
    font.lfWeight = GetIncludeWeight() ? (GetBold() ? 700 : 400) : 400;
    font.lfItalic = GetIncludeItalic() && GetItalic() ? 1 : 0;
    font.lfUnderline = GetIncludeUnderline() && GetUnderline() ? 1 : 0;
    font.lfStrikeOut = GetIncludeStrikeOut() && GetStrikeOut() ? 1 : 0;
    // Both angles are in tenths of a degree and are kept equal, so the glyphs turn together with
    // their line.
    font.lfEscapement = font.lfOrientation = GetIncludeOrientation() ? GetOrientation() : 0;
    const char* face = GetIncludeFaceName() ? GetFaceName().GetString() : "Arial";
    // Copies at most one character less than the field holds; the structure was zeroed above, so a
    // longer face name is cut and still ends in a zero.
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
}
