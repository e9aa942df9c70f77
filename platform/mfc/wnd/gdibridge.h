#pragma once
// PRIVATE to the platform targets: GDI objects and DCs over Qt. Objects
// live in the handle table of the Win32 layer, so handles are generation-
// checked ids and a deleted object's handle names nothing.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <vector>

#include "mfc/wnd/gdi.h"
#include "win32/handles.h"

namespace mx {

inline QColor qcolor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF colorref(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }

struct gdi_object : win32::kobject {
    int type = 0;  // OBJ_*
    bool stock = false;
    LOGPEN pen{};
    LOGBRUSH brush{};
    LOGFONTA font{};
    QImage image;  // bitmaps
    // A deferred bitmap's size: its image stays null until a drawing
    // operation begins on it, then is a transparent ARGB surface this big.
    QSize deferred;
    QRegion region;  // regions
};

std::shared_ptr<gdi_object> gdi_get(HGDIOBJ h, int type = 0);
HGDIOBJ gdi_new(std::shared_ptr<gdi_object> obj);
// A bitmap handle over an image (resources, icons, the chart's pictures).
HBITMAP bitmap_from_image(const QImage& image);
// A deferred bitmap (see gdi_object::deferred) of size; its owner resets
// image to null to clear it. Null when size is empty.
HBITMAP bitmap_deferred(QSize size);

QPen qpen(const LOGPEN& p);
QBrush qbrush(const LOGBRUSH& b);
QFont qfont(const LOGFONTA& f);
QFont qfont_of(HFONT h);
// The font of DCs and windows that have none of their own.
const LOGFONTA& default_logfont();

// ---- DCs --------------------------------------------------------------------
enum class dc_kind { paint, overlay, memory, screen, printer };
struct printer_device;  // print/printdc.cpp

struct dc_state {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF text = RGB(0, 0, 0);
    COLORREF bk = RGB(255, 255, 255);
    int bkmode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT align = TA_LEFT | TA_TOP;
    int mapmode = MM_TEXT;
    POINT worg{0, 0}, vorg{0, 0};
    SIZE wext{1, 1}, vext{1, 1};
    POINT pos{0, 0};
    bool clipped = false;
    QRegion clip;  // device coordinates
};

struct dc_record : win32::kobject {
    dc_kind kind = dc_kind::screen;
    HWND hwnd = nullptr;
    QPointer<QWidget> widget;
    dc_state st;
    std::vector<dc_state> saved;
    std::shared_ptr<printer_device> printer;  // printer DCs
};

HDC dc_new(dc_kind kind, HWND w);
std::shared_ptr<dc_record> dc_get(HDC h);
void dc_delete(HDC h);

// The logical-to-device transform of a DC state.
QTransform dc_transform(const dc_state& s);
// The device size the DC draws on.
QSize dc_device_size(const dc_record& dc);

// One drawing operation's painter, set up with the DC's transform, clip
// and raster mode; inactive when the DC draws nowhere or the mode draws
// nothing.
enum class op_mode { copy, xor_src, nxor_src, not_dst, and_src, or_src, black, white, nop };
op_mode rop2_mode(int rop2);
struct dc_painter {
    QPainter own;
    QPainter* p = &own;  // a printer DC's page painter, else own
    QImage scratch;
    HWND overlay = nullptr;
    bool force = false;   // draw in force_colour (R2_NOT, R2_BLACK, R2_WHITE...)
    bool invert = false;  // draw in the inverted colour (R2_NOTXORPEN on the overlay)
    QColor force_colour;
    ~dc_painter();
    bool active() const { return p->isActive(); }
    QPen pen(QPen pen) const;
    QBrush brush(QBrush brush) const;
};
bool begin_op(dc_record& dc, dc_painter& out, op_mode mode);

// ---- printer DCs (print/printdc.cpp) -------------------------------------
// The painter of the page being drawn (null outside StartPage..EndPage).
QPainter* printer_page_painter(const dc_record& dc);
QPainter* printer_page_painter(HDC h);
// The printable area's size in device pixels.
QSize printer_page_size(const dc_record& dc);
int printer_caps(const dc_record& dc, int index);

// ---- the overlay of client DCs ------------------------------------------
// copy: what ordinary drawing left; xor: the mask that XOR drawing toggles.
QImage* overlay_layer(HWND w, bool xor_layer);
void overlay_changed(HWND w);
// Clears and hides the overlay (the window was invalidated).
void overlay_clear(HWND w);

// ---- window fonts -----------------------------------------------------------
void set_window_font(HWND w, HFONT f, bool redraw);
HFONT window_font(HWND w);

// ---- screen -------------------------------------------------------------------
// The primary screen: 1920 x 1080 on the offscreen platform.
QRect screen_qrect();
// The work area (the screen less its panels) of the screen at a point
// (the primary screen when none is there): the whole 1920 x 1080 screen on
// the offscreen platform.
QRect work_area(QPoint near);
// A top-level window's rectangle (frame included) of that size moved, and
// shrunk when it is larger, so that it lies inside the area.
QRect fit_into(const QRect& r, const QRect& area);
// ShowWindow(SW_SHOWMAXIMIZED) of a top-level window: maximised, and
// filling the work area of its screen also where nothing maximises it.
void show_maximized_window(QWidget* q);
// A top-level window's normal (restored) rectangle, also while it is
// maximised or minimised; whether it is maximised (by the platform, or by
// filling the work area where the platform does not); SW_RESTORE of it.
QRect normal_rect(const QWidget* q);
bool is_maximized(const QWidget* q);
void restore_window(QWidget* q);
// The active top-level window went away (hidden or destroyed): its owner
// takes the activation when it is shown and enabled, as the system hands
// it on. Where no window manager picks the next window, the program would
// otherwise be left with none active and its focus nowhere.
void hand_on_activation(HWND owner);
bool is_desktop(HWND w);
void install_palette();

// Applies a registered class's traits to a new window's widget (pop-up
// flags and centring for top-level windows, cursor, background).
void apply_window_class(QWidget* w, const char* wndclass, bool top_level);

}  // namespace mx
