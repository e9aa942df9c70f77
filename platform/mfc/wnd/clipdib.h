#pragma once
// PRIVATE to the platform targets: clipboard images as device-independent
// bitmaps (a BITMAPINFOHEADER, its colour table or masks, then the pixel
// rows) and back, for the CF_DIB clipboard format and the chart's copy.
#include <QImage>

#include <string>

namespace mx {

// The DIB bytes of an image; empty for a null image.
std::string dib_from_image(const QImage& image);
// The image of DIB bytes; a null image when the bytes are not a DIB this
// layer reads (a short or inconsistent header, an unknown compression).
QImage image_from_dib(const std::string& dib);

}  // namespace mx
