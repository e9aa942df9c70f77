// CF_DIB conversion. A DIB is a BMP file without its 14-byte file header,
// so Qt's BMP reader and writer do the pixel work; this file only adds or
// strips that header and checks the sizes before Qt sees the bytes.
#include "mfc/wnd/clipdib.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstring>

namespace mx {
namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kInfoHeader = 40;
constexpr std::uint32_t kBiBitfields = 3;

std::uint32_t le32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void put32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

}  // namespace

std::string dib_from_image(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray bmp;
    QBuffer buf(&bmp);
    buf.open(QIODevice::WriteOnly);
    if (!image.save(&buf, "BMP") || static_cast<std::size_t>(bmp.size()) <= kFileHeader) return {};
    return std::string(bmp.constData() + kFileHeader, static_cast<std::size_t>(bmp.size()) - kFileHeader);
}

QImage image_from_dib(const std::string& dib) {
    const auto* p = reinterpret_cast<const unsigned char*>(dib.data());
    if (dib.size() < kInfoHeader) return {};
    std::uint32_t header = le32(p);
    if (header < kInfoHeader || header > dib.size()) return {};
    std::uint16_t bits = le16(p + 14);
    std::uint32_t compression = le32(p + 16);
    std::uint32_t used = le32(p + 32);
    // The colour table follows the header: biClrUsed entries, or all the
    // colours of a palette format; bit-field masks follow a 40-byte header.
    std::uint64_t colours = used ? used : (bits <= 8 ? (1u << bits) : 0);
    if (colours > 256 && bits <= 8) return {};
    std::uint64_t offset = kFileHeader + header + colours * 4;
    if (header == kInfoHeader && compression == kBiBitfields) offset += 12;
    std::uint64_t total = kFileHeader + dib.size();
    if (offset > total || total > 0x7fffffffu) return {};
    QByteArray file(static_cast<int>(total), '\0');
    auto* f = reinterpret_cast<unsigned char*>(file.data());
    f[0] = 'B';
    f[1] = 'M';
    put32(f + 2, static_cast<std::uint32_t>(total));
    put32(f + 10, static_cast<std::uint32_t>(offset));
    std::memcpy(f + kFileHeader, dib.data(), dib.size());
    QImage image;
    if (!image.loadFromData(file, "BMP")) return {};
    return image;
}

}  // namespace mx
