// GIF pictures through giflib: the image's colours as the palette when
// there are at most 256, else a fixed 6x7x6 colour cube.
#include <gif_lib.h>

#include <unordered_map>
#include <vector>

#include "chart/view/tcpicture.h"

namespace tcview {

namespace {

// Turns an image into GIF bytes held in memory. encode_gif first gives each pixel a palette index,
// exactly while the colours fit in 256 and otherwise through cube_index, then writes the lines
// with giflib. giflib sends its output to write_bytes, which finds the destination string in
// UserData, set by EGifOpen.
int write_bytes(GifFileType* gif, const GifByteType* data, int len) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(len));
    return len;
}

// Rounds each channel to its nearest cube step. The result must match the r, g, b nesting of the
// palette loops in encode_gif: (255, 128, 0) gives steps 5, 3, 0 and index (5 * 7 + 3) * 6 + 0 =
// 228, whose entry is (255, 127, 0).
int cube_index(QRgb c) {
    const int r = (qRed(c) * 5 + 127) / 255, g = (qGreen(c) * 6 + 127) / 255, b = (qBlue(c) * 5 + 127) / 255;
    return (r * 7 + g) * 6 + b;
}

}  // namespace

bool encode_gif(const QImage& source, std::string* out) {
    const QImage img = source.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    if (w <= 0 || h <= 0) return false;
    // The palette and each pixel's index.
    std::vector<QRgb> palette;
    std::unordered_map<QRgb, int> index;
    std::vector<GifByteType> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    bool exact = true;
    for (int y = 0; y < h && exact; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x] & 0xFFFFFF;
            auto it = index.find(c);
            if (it == index.end()) {
                // A 257th distinct colour has no index that fits a byte, so the exact attempt ends
                // here.
                if (palette.size() == 256) {
                    exact = false;
                    break;
                }
                it = index.emplace(c, static_cast<int>(palette.size())).first;
                palette.push_back(c);
            }
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                static_cast<GifByteType>(it->second);
        }
    }
    // Indices stored so far refer to the abandoned palette, so every pixel is assigned again.
    if (!exact) {
        palette.clear();
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b) palette.push_back(qRgb(r * 255 / 5, g * 255 / 6, b * 255 / 5));
        for (int y = 0; y < h; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(x)] = static_cast<GifByteType>(cube_index(row[x]));
        }
    }
    // giflib accepts only powers of two as map sizes: 1 colour gives 2, 5 give 8, and the cube's
    // 252 give 256. The spare entries are filled with black below.
    int size = 2;
    while (size < static_cast<int>(palette.size())) size *= 2;
    ColorMapObject* map = GifMakeMapObject(size, nullptr);
    if (!map) return false;
    for (int i = 0; i < size; ++i) {
        const QRgb c = i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : 0;
        map->Colors[i] = GifColorType{static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                                      static_cast<GifByteType>(qBlue(c))};
    }
    std::string bytes;
    int err = 0;
    GifFileType* gif = EGifOpen(&bytes, write_bytes, &err);
    if (!gif) {
        GifFreeMapObject(map);
        return false;
    }
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok =
            EGifPutLine(gif, &pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)], w) == GIF_OK;
    // Closing comes first in the condition so that it also happens after a failed line.
    ok = EGifCloseFile(gif, &err) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) return false;
    // The caller's string changes only on success.
    out->swap(bytes);
    return true;
}

}  // namespace tcview
