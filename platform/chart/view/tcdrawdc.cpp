// Drawing a chart into any DC within a rectangle: screen, memory and
// printer DCs alike, fonts and pens scaled to the DC's resolution.
#include "chart/view/tchtchart.h"
#include "chart/view/tcpainter.h"
#include "mfc/wnd/gdibridge.h"
#include "win32/log.h"

void CTCHTChart::DrawToDC(HDC dc, const RECT& rect) {
    guarded("drawing into a DC", [&] {
        std::shared_ptr<mx::dc_record> rec = mx::dc_get(dc);
        if (!rec) return;
        mx::dc_painter dp;
        if (!mx::begin_op(*rec, dp, mx::op_mode::copy)) return;
        QPainter& p = *dp.p;
        // The rectangle in device pixels; the chart is laid out there at
        // the DC's resolution.
        const QRectF dev = p.transform().mapRect(
            QRectF(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
        const int w = static_cast<int>(dev.width() + 0.5), h = static_cast<int>(dev.height() + 0.5);
        if (w <= 0 || h <= 0) return;
        const int dpi = ::GetDeviceCaps(dc, LOGPIXELSX);
        const double scale = dpi > 0 ? dpi / 96.0 : 1.0;
        p.save();
        p.setTransform(QTransform::fromTranslate(dev.left(), dev.top()));
        p.setClipRect(QRect(0, 0, w, h), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        tcview::ChartPainter(chart()).paint(p, chart().layoutAt(w, h, scale));
        p.restore();
    });
}
