// savepicture: the grab's COLORREF pixels written through Qt's PNG writer.
#include "picture.h"

#include <QImage>

bool savepicture(const mxtest::image& shot, const char* path) {
    QImage out(shot.width, shot.height, QImage::Format_RGB32);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const COLORREF p = shot.at(x, y);
            out.setPixel(x, y, qRgb(GetRValue(p), GetGValue(p), GetBValue(p)));
        }
    return out.save(QString::fromUtf8(path), "PNG");
}
