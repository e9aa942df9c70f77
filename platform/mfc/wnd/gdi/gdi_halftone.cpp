// The halftone brush of drag feedback: a pattern brush over an 8 x 8
// checker bitmap, made on first use and kept for the run.
#include "mfc/wnd/gdibridge.h"

CBrush* CDC::GetHalftoneBrush() {
    static CBrush* const brush = [] {
        QImage checker(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        LOGBRUSH pattern{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(mx::bitmap_from_image(checker))};
        auto* b = new CBrush;
        b->CreateBrushIndirect(&pattern);
        return b;
    }();
    return brush;
}
