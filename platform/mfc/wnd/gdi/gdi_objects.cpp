// GDI objects: pens, brushes, fonts, bitmaps and regions in the handle
// table, their wrappers and their Qt equivalents.
#include <QFontMetrics>

#include <cstring>
#include <map>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/screen.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

namespace mx {
namespace {

// Wrappers FromHandle made for handles without a permanent object; they
// go when their handle is deleted.
std::map<HGDIOBJ, std::unique_ptr<CGdiObject>>& temporaries() {
    // Built on the first call and keyed by handle, so repeated FromHandle calls for one handle
    // return the same pointer. The map owns the wrappers; callers must not delete them.
    static std::map<HGDIOBJ, std::unique_ptr<CGdiObject>> t;
    return t;
}

// Zeroing the whole field first and copying at most LF_FACESIZE - 1 bytes keeps the last byte
// zero, so the name is terminated even when it is cut. A null face leaves an empty name, which
// qfont replaces with the dialog face.
void copy_face(LOGFONTA& f, const char* face) {
    std::memset(f.lfFaceName, 0, sizeof f.lfFaceName);
    if (face) {
        std::size_t n = utf8_cut(face, std::strlen(face), LF_FACESIZE - 1);
        std::memcpy(f.lfFaceName, face, n);
    }
}

// Makes a fresh object on each call; GetStockObject calls it once per valid index and keeps the
// handle. The stock flag is what makes DeleteObject leave the object alone. An unknown index
// returns null before anything enters the handle table.
HGDIOBJ make_stock(int index) {
    auto o = std::make_shared<gdi_object>();
    o->stock = true;
    switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH: {
        // Indexed directly by the stock constant, which works because WHITE_BRUSH to BLACK_BRUSH
        // are 0 to 4 in this order: DKGRAY_BRUSH is 3 and gives grey 64.
        static const COLORREF kGrey[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                         RGB(64, 64, 64), RGB(0, 0, 0)};
        o->type = OBJ_BRUSH;
        o->brush = LOGBRUSH{BS_SOLID, kGrey[index], 0};
        break;
    }
    case NULL_BRUSH:
        o->type = OBJ_BRUSH;
        o->brush = LOGBRUSH{BS_NULL, 0, 0};
        break;
    case WHITE_PEN:
        o->type = OBJ_PEN;
        o->pen = LOGPEN{PS_SOLID, {1, 0}, RGB(255, 255, 255)};
        break;
    case BLACK_PEN:
        o->type = OBJ_PEN;
        o->pen = LOGPEN{PS_SOLID, {1, 0}, RGB(0, 0, 0)};
        break;
    case NULL_PEN:
        o->type = OBJ_PEN;
        o->pen = LOGPEN{PS_NULL, {0, 0}, 0};
        break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        o->type = OBJ_FONT;
        // Starts from the dialog font to keep its height, weight and charset, then replaces face
        // and pitch. The order matters, as the assignment overwrites the whole structure.
        o->font = default_logfont();
        copy_face(o->font, "Courier New");
        o->font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        break;
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
        o->type = OBJ_FONT;
        o->font = default_logfont();
        break;
    default: return nullptr;
    }
    return gdi_new(o);
}

}  // namespace

// Type 0 accepts an object of any kind. Otherwise a handle of the wrong kind gives null just as an
// unknown one does, so callers need one test. The returned pointer keeps the object alive while it
// is held, even if the handle is dropped meanwhile.
std::shared_ptr<gdi_object> gdi_get(HGDIOBJ h, int type) {
    auto o = win32::handle_as<gdi_object>(h);
    if (o && type && o->type != type) return nullptr;
    return o;
}

HGDIOBJ gdi_new(std::shared_ptr<gdi_object> obj) { return win32::handle_new(std::move(obj)); }

HBITMAP bitmap_from_image(const QImage& image) {
    auto o = std::make_shared<mx::gdi_object>();
    o->type = OBJ_BITMAP;
    // One pixel format for all images made here: GetObjectA relies on it when it reports 32 bits
    // per pixel and four bytes per pixel in a row.
    o->image = image.convertToFormat(QImage::Format_RGB32);
    return static_cast<HBITMAP>(gdi_new(o));
}

// Stores only the wanted size and allocates no pixels here. A size with a zero or negative side
// gives null.
HBITMAP bitmap_deferred(QSize size) {
    if (size.isEmpty()) return nullptr;
    auto o = std::make_shared<mx::gdi_object>();
    o->type = OBJ_BITMAP;
    o->deferred = size;
    return static_cast<HBITMAP>(gdi_new(o));
}

const LOGFONTA& default_logfont() {
    // The dialog font: "MS Shell Dlg" 8, 11 pixels (Liberation Sans).
    static const LOGFONTA f = [] {
        LOGFONTA d{};
        d.lfHeight = -11;
        d.lfWeight = FW_NORMAL;
        d.lfCharSet = DEFAULT_CHARSET;
        // 13 bytes are the 12 characters of the name and its terminator; the rest of the field is
        // already zero.
        std::memcpy(d.lfFaceName, "MS Shell Dlg", 13);
        return d;
    }();
    return f;
}

QPen qpen(const LOGPEN& p) {
    if (p.lopnStyle == PS_NULL) return QPen(Qt::NoPen);
    QPen pen(qcolor(p.lopnColor));
    // Widths of 0 and below become 1. Qt would otherwise treat 0 as a cosmetic pen, which ignores
    // scaling.
    int w = p.lopnWidth.x > 1 ? p.lopnWidth.x : 1;
    pen.setWidth(w);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // Wide pens are solid, as on Windows.
    if (w == 1) {
        // Only a one pixel pen reaches this switch: PS_DASH with width 1 is dashed, with width 3
        // it stays solid. Styles not listed also stay solid.
        switch (p.lopnStyle) {
        case PS_DASH: pen.setStyle(Qt::DashLine); break;
        case PS_DOT: pen.setStyle(Qt::DotLine); break;
        case PS_DASHDOT: pen.setStyle(Qt::DashDotLine); break;
        case PS_DASHDOTDOT: pen.setStyle(Qt::DashDotDotLine); break;
        default: break;
        }
    }
    return pen;
}

QBrush qbrush(const LOGBRUSH& b) {
    if (b.lbStyle == BS_NULL) return QBrush(Qt::NoBrush);
    if (b.lbStyle == BS_PATTERN) {
        // For a pattern brush lbHatch holds a bitmap handle, not a hatch number. It is looked up
        // at each conversion, so once the bitmap is deleted the brush paints nothing.
        auto bitmap = gdi_get(reinterpret_cast<HGDIOBJ>(b.lbHatch), OBJ_BITMAP);
        return bitmap && !bitmap->image.isNull() ? QBrush(bitmap->image) : QBrush(Qt::NoBrush);
    }
    if (b.lbStyle == BS_HATCHED) {
        // The order follows the Windows hatch constants, HS_HORIZONTAL 0 to HS_DIAGCROSS 5. Larger
        // values fall back to solid, and so does a negative hatch given to CreateHatchBrush, since
        // the cast to unsigned makes it huge.
        static const Qt::BrushStyle kHatch[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        return QBrush(qcolor(b.lbColor), b.lbHatch < 6 ? kHatch[b.lbHatch] : Qt::SolidPattern);
    }
    return QBrush(qcolor(b.lbColor));
}

QFont qfont(const LOGFONTA& f) {
    // One byte longer than the field, so a name that fills all of lfFaceName without a terminator
    // still ends in a zero here.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, f.lfFaceName, LF_FACESIZE);
    QFont q(face[0] ? to_qstring(face) : QStringLiteral("MS Shell Dlg"));
    LONG h = f.lfHeight;
    if (h == 0) h = default_logfont().lfHeight;
    // A negative height is the character height itself and maps straight to Qt's pixel size.
    // Height 0 has just been turned into the default of -11.
    if (h < 0) {
        q.setPixelSize(static_cast<int>(-h));
    } else {
        // A positive height is the cell height (character plus internal
        // leading): scale the character height to fit.
        q.setPixelSize(static_cast<int>(h));
        // The font must already have size h for this measurement. With h = 16 and a measured cell
        // of 19, the size becomes (256 + 9) / 19 = 13. A cell that already fits is not enlarged,
        // and the lower bound of 1 is there because Qt rejects pixel sizes of 0 and below.
        int cell = QFontMetrics(q).height();
        if (cell > h) q.setPixelSize(std::max(1, static_cast<int>((h * h + cell / 2) / cell)));
    }
    // Weight 0 means no preference and becomes normal. Others are held within 100 to 900, so 1000
    // becomes 900.
    LONG w = f.lfWeight ? f.lfWeight : FW_NORMAL;
    q.setWeight(static_cast<QFont::Weight>(std::clamp<LONG>(w, 100, 900)));
    q.setItalic(f.lfItalic != 0);
    q.setUnderline(f.lfUnderline != 0);
    q.setStrikeOut(f.lfStrikeOut != 0);
    // The pitch sits in the low two bits and the family above them; without the mask FIXED_PITCH |
    // FF_MODERN would not compare equal.
    if ((f.lfPitchAndFamily & 3) == FIXED_PITCH) q.setFixedPitch(true);
    if (f.lfQuality == ANTIALIASED_QUALITY || f.lfQuality == CLEARTYPE_QUALITY)
        q.setStyleStrategy(QFont::PreferAntialias);
    else if (f.lfQuality == 3 /* NONANTIALIASED_QUALITY */)
        q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

// An unknown handle, or one that is not a font, gives the dialog font instead of an error.
QFont qfont_of(HFONT h) {
    auto o = gdi_get(h, OBJ_FONT);
    return qfont(o ? o->font : default_logfont());
}

}  // namespace mx

// ---- CGdiObject -------------------------------------------------------------

CGdiObject::~CGdiObject() { DeleteObject(); }

// Returns the wrapper already made for the handle or makes one of the class that fits its type.
// The typed FromHandle functions rely on that match for their casts. The pointer is valid until
// the handle is deleted.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
    auto o = mx::gdi_get(h);
    if (!o) return nullptr;
    auto& t = mx::temporaries();
    auto it = t.find(h);
    if (it != t.end()) return it->second.get();
    std::unique_ptr<CGdiObject> w;
    switch (o->type) {
    case OBJ_PEN: w = std::make_unique<CPen>(); break;
    case OBJ_BRUSH: w = std::make_unique<CBrush>(); break;
    case OBJ_FONT: w = std::make_unique<CFont>(); break;
    case OBJ_BITMAP: w = std::make_unique<CBitmap>(); break;
    case OBJ_REGION: w = std::make_unique<CRgn>(); break;
    default: w = std::make_unique<CGdiObject>(); break;
    }
    w->m_hObject = h;
    CGdiObject* raw = w.get();
    t.emplace(h, std::move(w));
    return raw;
}

// Takes ownership: the destructor will delete the handle. It refuses when this object already
// holds one, which would otherwise be lost, and when the handle is not in the table.
BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (m_hObject || !mx::gdi_get(h)) return FALSE;
    m_hObject = h;
    return TRUE;
}

// Gives the handle up without deleting it; from here on the caller has to delete it.
HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // The handle is cleared first and kept in a local. If this object is itself a temporary
    // wrapper, the global DeleteObject may destroy it, so no member may be touched after that
    // call.
    HGDIOBJ h = Detach();
    return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int index) {
    if (m_hObject) return FALSE;
    // The handle is shared with other users of the same stock index. The destructor still calls
    // DeleteObject, which leaves stock objects in place.
    m_hObject = GetStockObject(index);
    return m_hObject != nullptr;
}

int CGdiObject::GetObject(int size, LPVOID buf) const { return GetObjectA(m_hObject, size, buf); }

UINT CGdiObject::GetObjectType() const {
    auto o = mx::gdi_get(m_hObject);
    return o ? static_cast<UINT>(o->type) : 0;
}

HGDIOBJ GetStockObject(int index) {
    static std::map<int, HGDIOBJ> stock;
    auto it = stock.find(index);
    if (it != stock.end()) return it->second;
    HGDIOBJ h = mx::make_stock(index);
    // Only successes are remembered, so an index always maps to one handle, while an unknown index
    // is tried again and gives null each time.
    if (h) stock.emplace(index, h);
    return h;
}

BOOL DeleteObject(HGDIOBJ h) {
    auto o = mx::gdi_get(h);
    if (!o) return FALSE;
    if (o->stock) return TRUE;  // stock objects are never deleted
    auto& t = mx::temporaries();
    auto it = t.find(h);
    if (it != t.end()) {
        // Must come before the erase: the wrapper's destructor calls DeleteObject, and with the
        // handle still set it would re-enter this function for the same handle in the middle of
        // the erase.
        it->second->m_hObject = nullptr;
        t.erase(it);
    }
    return win32::handle_drop(h) ? TRUE : FALSE;
}

int GetObjectA(HGDIOBJ h, int size, LPVOID buf) {
    auto o = mx::gdi_get(h);
    if (!o) return 0;
    // A null buffer asks for the size needed. A buffer that is too small gets nothing and the
    // result is 0; a larger one is filled only up to the structure's size.
    auto give = [&](const void* src, int n) {
        if (!buf) return n;
        if (size < n) return 0;
        std::memcpy(buf, src, static_cast<std::size_t>(n));
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: return give(&o->pen, sizeof(LOGPEN));
    case OBJ_BRUSH: return give(&o->brush, sizeof(LOGBRUSH));
    case OBJ_FONT: return give(&o->font, sizeof(LOGFONTA));
    case OBJ_BITMAP: {
        // The values describe the stored image, not the depth it was created with: a 1 bit bitmap
        // 10 pixels wide reports 32 bits and 40 bytes per row. The null pointer means the pixels
        // cannot be reached this way.
        BITMAP b{0, o->image.width(), o->image.height(), o->image.width() * 4, 1, 32, nullptr};
        return give(&b, sizeof(BITMAP));
    }
    default: return 0;
    }
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    auto o = std::make_shared<mx::gdi_object>();
    o->type = OBJ_FONT;
    o->font = *font;
    return static_cast<HFONT>(mx::gdi_new(o));
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    auto o = std::make_shared<mx::gdi_object>();
    o->type = OBJ_PEN;
    // The width is kept as given, so GetLogPen returns it unchanged; qpen raises it to 1 only for
    // drawing.
    o->pen = LOGPEN{static_cast<UINT>(style), {width, 0}, colour};
    return static_cast<HPEN>(mx::gdi_new(o));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto o = std::make_shared<mx::gdi_object>();
    o->type = OBJ_BRUSH;
    o->brush = LOGBRUSH{BS_SOLID, colour, 0};
    return static_cast<HBRUSH>(mx::gdi_new(o));
}

HRGN CreateRectRgn(int l, int t, int r, int b) {
    auto o = std::make_shared<mx::gdi_object>();
    o->type = OBJ_REGION;
    // The corners may come in any order. Right and bottom are exclusive, but a QRect made from two
    // points includes both, hence the - 1: l = 10, r = 4 covers columns 4 to 9. Equal edges give
    // an empty region.
    o->region = QRegion(
        QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1)));
    return static_cast<HRGN>(mx::gdi_new(o));
}

// ---- pens, brushes, fonts -------------------------------------------------------

CPen::CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
CPen* CPen::FromHandle(HPEN h) {
    // The type is checked before the cast; a brush handle would otherwise come back as a CPen
    // pointer. The other typed FromHandle functions do the same.
    return static_cast<CPen*>(mx::gdi_get(h, OBJ_PEN) ? CGdiObject::FromHandle(h) : nullptr);
}
BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
    // An object that already holds a handle refuses a new one, as overwriting it would leave the
    // old handle without an owner. The other Create functions of the wrappers keep this rule too.
    if (m_hObject) return FALSE;
    m_hObject = ::CreatePen(style, width, colour);
    return m_hObject != nullptr;
}
BOOL CPen::CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : FALSE;
}
int CPen::GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }

CBrush::CBrush(COLORREF colour) { CreateSolidBrush(colour); }
CBrush::CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }
CBrush* CBrush::FromHandle(HBRUSH h) {
    return static_cast<CBrush*>(mx::gdi_get(h, OBJ_BRUSH) ? CGdiObject::FromHandle(h) : nullptr);
}
BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (m_hObject) return FALSE;
    m_hObject = ::CreateSolidBrush(colour);
    return m_hObject != nullptr;
}
BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour) {
    LOGBRUSH b{BS_HATCHED, colour, static_cast<ULONG_PTR>(hatch)};
    return CreateBrushIndirect(&b);
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush) {
    if (m_hObject || !brush) return FALSE;
    auto o = std::make_shared<mx::gdi_object>();
    o->type = OBJ_BRUSH;
    // The structure is copied, but a bitmap handle in lbHatch is not duplicated. For a pattern
    // brush the bitmap has to outlive the brush, and deleting the brush does not delete it.
    o->brush = *brush;
    m_hObject = mx::gdi_new(o);
    return m_hObject != nullptr;
}
// The colour is read once, at creation; a later change of the system colour does not reach this
// brush.
BOOL CBrush::CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }
int CBrush::GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }

CFont* CFont::FromHandle(HFONT h) {
    return static_cast<CFont*>(mx::gdi_get(h, OBJ_FONT) ? CGdiObject::FromHandle(h) : nullptr);
}
BOOL CFont::CreateFontIndirect(const LOGFONT* font) {
    if (m_hObject || !font) return FALSE;
    m_hObject = CreateFontIndirectA(font);
    return m_hObject != nullptr;
}
BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeout, BYTE charset, BYTE out_precision, BYTE clip_precision,
                       BYTE quality, BYTE pitch_family, LPCSTR face) {
    // The values follow the field order of LOGFONTA. The face starts empty and is filled by
    // copy_face, which bounds its length.
    LOGFONTA f{height,    width,   escapement,    orientation,    weight,  italic,       underline,
               strikeout, charset, out_precision, clip_precision, quality, pitch_family, {}};
    mx::copy_face(f, face);
    return CreateFontIndirect(&f);
}
BOOL CFont::CreatePointFont(int tenths, LPCSTR face, CDC* dc) {
    LOGFONTA f{};
    // Holds tenths of a point for the moment; CreatePointFontIndirect turns it into pixels.
    f.lfHeight = tenths;
    f.lfWeight = FW_NORMAL;
    f.lfCharSet = DEFAULT_CHARSET;
    mx::copy_face(f, face);
    return CreatePointFontIndirect(&f, dc);
}
BOOL CFont::CreatePointFontIndirect(const LOGFONT* font, CDC*) {
    if (!font) return FALSE;
    LOGFONTA f = *font;
    // Tenths of a point to pixels at 96 per inch, rounded.
    LONG tenths = f.lfHeight < 0 ? -f.lfHeight : f.lfHeight;
    // 720 tenths of a point make an inch, and 360 rounds to nearest: 80 (8 points) gives 8040 /
    // 720 = 11, stored as -11. The minus sign marks a character height for qfont. A height of 0
    // stays 0 and ends up as the dialog font's height.
    f.lfHeight = -static_cast<LONG>((tenths * 96 + 360) / 720);
    return CreateFontIndirect(&f);
}
int CFont::GetLogFont(LOGFONT* font) const { return GetObject(sizeof(LOGFONTA), font); }

// ---- bitmaps and regions -----------------------------------------------------------

CBitmap* CBitmap::FromHandle(HBITMAP h) {
    return static_cast<CBitmap*>(mx::gdi_get(h, OBJ_BITMAP) ? CGdiObject::FromHandle(h) : nullptr);
}
BOOL CBitmap::CreateCompatibleBitmap(CDC*, int width, int height) {
    // The device context plays no part: the bitmap is 32 bit and starts out black.
    return CreateBitmap(width, height, 1, 32, nullptr);
}
BOOL CBitmap::CreateBitmap(int width, int height, UINT, UINT bpp, const void* bits) {
    if (m_hObject || width <= 0 || height <= 0 || width > 32767 || height > 32767) return FALSE;
    QImage img(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so without this a bitmap created with no bits would show
    // garbage.
    img.fill(Qt::black);
    if (bits) {
        auto* src = static_cast<const unsigned char*>(bits);
        std::size_t row_bits = static_cast<std::size_t>(width) * bpp;
        // For 10 pixels at 1 bit, (10 + 15) / 16 * 2 gives 2 bytes a row; for 3 pixels at 24 bits,
        // (72 + 15) / 16 * 2 gives 10, one of them padding.
        std::size_t stride = ((row_bits + 15) / 16) * 2;  // rows padded to 16 bits
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = src + stride * static_cast<std::size_t>(y);
            for (int x = 0; x < width; ++x) {
                QRgb px;
                // In 1 bit rows the leftmost pixel is the highest bit: x = 10 tests 0x20 in byte
                // 1, and a set bit is white. The 24 and 32 bit rows store blue, green, red, so the
                // indexes run backwards. Any other depth fails before a handle is made.
                if (bpp == 1)
                    px = (row[x / 8] & (0x80 >> (x % 8))) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                else if (bpp == 24)
                    px = qRgb(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
                else if (bpp == 32)
                    px = qRgb(row[x * 4 + 2], row[x * 4 + 1], row[x * 4]);
                else
                    return FALSE;
                img.setPixel(x, y, px);
            }
        }
    }
    m_hObject = mx::bitmap_from_image(img);
    return m_hObject != nullptr;
}
int CBitmap::GetBitmap(BITMAP* info) const { return GetObject(sizeof(BITMAP), info); }
CSize CBitmap::GetBitmapDimension() const {
    auto o = mx::gdi_get(m_hObject, OBJ_BITMAP);
    return o ? CSize(o->image.width(), o->image.height()) : CSize();
}

namespace {
int region_kind(const QRegion& r) {
    // Tested first because an empty region has no rectangles and would otherwise count as complex.
    if (r.isEmpty()) return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
}  // namespace

CRgn* CRgn::FromHandle(HRGN h) {
    return static_cast<CRgn*>(mx::gdi_get(h, OBJ_REGION) ? CGdiObject::FromHandle(h) : nullptr);
}
BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) {
    if (m_hObject) return FALSE;
    m_hObject = ::CreateRectRgn(l, t, r, b);
    return m_hObject != nullptr;
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : FALSE;
}
BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) {
    if (!CreateRectRgn(l, t, r, b)) return FALSE;
    // CreateRectRgn has done the ownership check and made the handle; only the shape is replaced,
    // by the ellipse inside the same box.
    mx::gdi_get(m_hObject)->region = QRegion(QRect(l, t, r - l, b - t), QRegion::Ellipse);
    return TRUE;
}
// Writes the result into this region, which must already exist. Either source may be this same
// region, since the result is complete before it is assigned. RGN_COPY ignores b, and on an error
// the old shape stays.
int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    auto self = mx::gdi_get(m_hObject, OBJ_REGION);
    auto ra = a ? mx::gdi_get(a->m_hObject, OBJ_REGION) : nullptr;
    auto rb = b ? mx::gdi_get(b->m_hObject, OBJ_REGION) : nullptr;
    if (!self || !ra || (mode != RGN_COPY && !rb)) return RGN_ERROR;
    switch (mode) {
    case RGN_AND: self->region = ra->region.intersected(rb->region); break;
    case RGN_OR: self->region = ra->region.united(rb->region); break;
    case RGN_XOR: self->region = ra->region.xored(rb->region); break;
    case RGN_DIFF: self->region = ra->region.subtracted(rb->region); break;
    case RGN_COPY: self->region = ra->region; break;
    default: return RGN_ERROR;
    }
    return region_kind(self->region);
}
BOOL CRgn::PtInRegion(int x, int y) const {
    auto o = mx::gdi_get(m_hObject, OBJ_REGION);
    // Right and bottom edges are outside: a region made from 0, 0, 10, 10 contains 9, 9 but not
    // 10, 10.
    return o && o->region.contains(QPoint(x, y));
}
int CRgn::GetRgnBox(LPRECT r) const {
    auto o = mx::gdi_get(m_hObject, OBJ_REGION);
    if (!o || !r) return RGN_ERROR;
    // The far edges are rebuilt from left plus width because QRect::right() is one less than the
    // exclusive edge RECT needs. An empty region gives a box of zeros and NULLREGION.
    QRect b = o->region.boundingRect();
    *r = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return region_kind(o->region);
}
BOOL CRgn::SetRectRgn(int l, int t, int r, int b) {
    auto o = mx::gdi_get(m_hObject, OBJ_REGION);
    if (!o) return FALSE;
    // Changes the shape under the same handle, so everyone holding that handle sees the new
    // rectangle.
    o->region = QRegion(QRect(l, t, r - l, b - t));
    return TRUE;
}
