#pragma once
// PRIVATE to plat_chart: pictures of a chart. The chart is painted at the
// picture's own size (not scaled from the screen), encoded in memory and
// written through a temporary file renamed over the target.
#include <QImage>

#include <string>

#include "chart/model/tcchart.h"

namespace tcview {

// The largest side of a picture in pixels.
inline constexpr long kMaxPictureSide = 16384;

// The chart painted at width x height (antialiased unless for GIF).
QImage render_picture(const tchart::Chart& chart, int width, int height, bool antialias);
// GIF89a bytes of an image, reduced to at most 256 colours (exact when the
// image has no more); false when giflib fails.
bool encode_gif(const QImage& image, std::string* out);
// Writes bytes to path through a temporary file in the same folder;
// false leaves no file and an existing file unchanged.
bool write_file_atomic(const char* path, const std::string& bytes);

}  // namespace tcview
