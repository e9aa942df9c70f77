// DCs of windows: CPaintDC inside WM_PAINT, CClientDC and GetDC on the
// window's overlay, the screen DC, window fonts and window regions.
#include <QPaintEvent>
#include <QPainter>

#include <map>

#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/screen.h"

// Creates and releases the DCs through which code draws on windows. Inside a Qt paint event
// BeginPaint gives a DC that paints the widget itself; a window DC from GetDC is of the overlay
// kind, kept in two images on a child widget above the window. Drawing code takes an image from
// overlay_layer, draws, then calls overlay_changed to show it; overlay_clear blanks both layers.
// The window table decides whether a handle is still alive, so the functions here look the record
// up again on each call instead of caching widgets.
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)

namespace mx {
namespace {

// Drawing made outside WM_PAINT, shown above the window's own painting:
// the copy layer as drawn, then the XOR mask combined with what is below.
class overlay_widget : public QWidget {
public:
    // Mouse input falls through to the window beneath, and without a system background that
    // window's painting stays visible wherever the layers are blank.
    explicit overlay_widget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    QImage copy;  // ARGB, transparent where nothing was drawn
    QImage mask;  // RGB, black where nothing was drawn

    // Resizes both layers together, which is why testing copy's size is enough. Old drawing keeps
    // its upper-left position: going from 200x100 to 300x100 adds 100 blank columns at the right,
    // and shrinking cuts off what lies outside.
    void fit(QSize size) {
        if (copy.size() == size) return;
        QImage c(size, QImage::Format_ARGB32_Premultiplied);
        c.fill(Qt::transparent);
        QImage m(size, QImage::Format_RGB32);
        // Black is the neutral value for XOR: a pixel combined with 0 stays as it was.
        m.fill(Qt::black);
        if (!copy.isNull()) {
            QPainter pc(&c);
            pc.drawImage(0, 0, copy);
            QPainter pm(&m);
            pm.drawImage(0, 0, mask);
        }
        copy = c;
        mask = m;
    }

protected:
    // The mask must come second so that it also inverts what the copy layer shows; a mask byte of
    // FF over 30 gives CF.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, copy);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.drawImage(0, 0, mask);
    }
};

// The map does not own the widgets: an overlay is deleted by Qt with its parent window, and its
// QPointer then reads null.
std::map<HWND, QPointer<overlay_widget>>& overlays() {
    static std::map<HWND, QPointer<overlay_widget>> o;
    return o;
}

// Accepts an entry only while the overlay is still a child of the widget now recorded for the
// handle; a stale entry is dropped, so the caller sees null and can create a new one.
overlay_widget* find_overlay(HWND w) {
    auto& all = overlays();
    auto it = all.find(w);
    if (it == all.end()) return nullptr;
    window_record* r = table_get(w);
    if (!it->second || !r || !r->widget || it->second->parentWidget() != r->widget.data()) {
        all.erase(it);
        return nullptr;
    }
    return it->second.data();
}

}  // namespace

// Creates the overlay on first use. The pointer refers to a member of the overlay widget, so it
// must not be kept beyond the drawing operation.
QImage* overlay_layer(HWND w, bool xor_layer) {
    window_record* r = table_get(w);
    if (!r || !r->widget) return nullptr;
    overlay_widget* ov = find_overlay(w);
    if (!ov) {
        // Forget overlays of windows that died.
        auto& all = overlays();
        // erase returns the next entry, so the loop never advances an iterator that was just
        // invalidated.
        for (auto it = all.begin(); it != all.end();)
            it = (!it->second || !table_get(it->first)) ? all.erase(it) : ++it;
        ov = new overlay_widget(r->widget.data());
        all[w] = ov;
    }
    // Done on every call, because nothing else here makes the overlay follow a resized window.
    ov->setGeometry(r->widget->rect());
    ov->fit(r->widget->size());
    return xor_layer ? &ov->mask : &ov->copy;
}

void overlay_changed(HWND w) {
    if (overlay_widget* ov = find_overlay(w)) {
        ov->show();
        ov->raise();
        ov->update();
    }
}

// Hiding alone is not enough: the images are reused, and old drawing would return with the next
// overlay_changed.
void overlay_clear(HWND w) {
    overlay_widget* ov = find_overlay(w);
    if (!ov) return;
    ov->copy.fill(Qt::transparent);
    ov->mask.fill(Qt::black);
    ov->hide();
}

// A handle that is not a live font clears the record's font and puts the widget back on Qt's
// default.
void set_window_font(HWND w, HFONT f, bool redraw) {
    window_record* r = table_get(w);
    if (!r) return;
    r->font = gdi_get(f, OBJ_FONT) ? f : nullptr;
    if (r->widget) {
        r->widget->setFont(r->font ? qfont_of(r->font) : QFont());
        if (redraw) r->widget->update();
    }
}

// Checks the handle again, since the font may have been deleted after it was set.
HFONT window_font(HWND w) {
    window_record* r = table_get(w);
    return r && gdi_get(r->font, OBJ_FONT) ? r->font : nullptr;
}

}  // namespace mx

// ---- window DCs -------------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    m_hDC = m_hAttribDC = BeginPaint(m_hWnd, &m_ps);
}

// EndPaint deletes the DC through m_ps.hdc, after which both members would name a deleted DC.
CPaintDC::~CPaintDC() {
    EndPaint(m_hWnd, &m_ps);
    m_hDC = m_hAttribDC = nullptr;
}

// Returns null for an unknown window and leaves ps untouched. Outside a paint event ps is reset,
// so rcPaint stays empty.
HDC BeginPaint(HWND w, PAINTSTRUCT* ps) {
    mx::window_record* r = mx::table_get(w);
    if (!r) return nullptr;
    // Only a window inside its own paint event can be painted; elsewhere
    // the DC has nothing to update and draws nowhere.
    bool painting = r->widget && r->widget->testAttribute(Qt::WA_WState_InPaintEvent);
    HDC dc = mx::dc_new(painting ? mx::dc_kind::paint : mx::dc_kind::screen, w);
    if (ps) {
        *ps = PAINTSTRUCT{};
        ps->hdc = dc;
        mx::dispatch_frame* f = mx::current_frame();
        const int top = painting ? mx::client_top(r->widget.data()) : 0;  // below a menu bar
        if (painting && f && f->event && f->event->type() == QEvent::Paint) {
            // Qt reports the rectangle from the widget's top, while client coordinates start below
            // the menu bar. With top 20, an event rectangle at (0, 20) of 100x50 becomes RECT 0,
            // 0, 100, 50.
            QRect u = static_cast<QPaintEvent*>(f->event)->rect().translated(0, -top);
            // RECT's right and bottom are exclusive, whereas QRect::right() is one less, hence
            // left plus width.
            ps->rcPaint = RECT{u.left(), u.top(), u.left() + u.width(), u.top() + u.height()};
        } else if (painting) {
            // Without a paint event to ask, the whole client area counts as needing paint.
            ps->rcPaint = RECT{0, 0, r->widget->width(), r->widget->height() - top};
        }
    }
    return dc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (ps) mx::dc_delete(ps->hdc);
    return TRUE;
}

// A null wnd leads to a DC of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = m_hAttribDC = GetDC(m_hWnd); }

CClientDC::~CClientDC() {
    ReleaseDC(m_hWnd, m_hDC);
    m_hDC = m_hAttribDC = nullptr;
}

HDC GetDC(HWND w) {
    if (!w || mx::is_desktop(w)) return mx::dc_new(mx::dc_kind::screen, nullptr);
    if (!mx::table_get(w)) return nullptr;
    return mx::dc_new(mx::dc_kind::overlay, w);
}

// A handle that names no live DC gives 0, so a second release of the same DC returns 0.
int ReleaseDC(HWND, HDC dc) {
    if (!mx::dc_get(dc)) return 0;
    mx::dc_delete(dc);
    return 1;
}

// ---- CWnd's drawing members ------------------------------------------------------

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->m_hDC) : 0; }

void CWnd::SetFont(CFont* font, BOOL redraw) {
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    return CFont::FromHandle(reinterpret_cast<HFONT>(const_cast<CWnd*>(this)->SendMessage(WM_GETFONT)));
}

BOOL CWnd::LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }

// Only the window holding the lock may release it; otherwise this would end another window's lock.
void CWnd::UnlockWindowUpdate() {
    if (mx::locked_window() == m_hWnd) ::LockWindowUpdate(nullptr);
}

int CWnd::SetWindowRgn(HRGN rgn, BOOL redraw) { return ::SetWindowRgn(m_hWnd, rgn, redraw); }

CWnd* CWnd::GetDesktopWindow() { return CWnd::FromHandle(::GetDesktopWindow()); }

BOOL CWnd::IsDialogMessage(LPMSG msg) { return ::IsDialogMessageA(m_hWnd, msg); }

// Any handle that is not a live region, null included, removes the mask and makes the window
// rectangular again.
int SetWindowRgn(HWND w, HRGN rgn, BOOL redraw) {
    mx::window_record* r = mx::table_get(w);
    if (!r || !r->widget) return 0;
    // The window keeps the region: the handle is used up, as on Windows.
    if (auto o = mx::gdi_get(rgn, OBJ_REGION)) {
        // The widget takes its own copy of the region first, so the handle can be deleted next.
        r->widget->setMask(o->region);
        DeleteObject(rgn);
    } else {
        r->widget->clearMask();
    }
    if (redraw) r->widget->update();
    return 1;
}
