// The clipboard through Qt: texts keep their bytes (invalid UTF-8 read as
// Windows-1252), CF_DIB images cross to and from other programs' images,
// text and image sit side by side, and bytes that are no DIB are refused.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "clipboard.h"
#include "support/testkit.h"

namespace {

using mxtest::clipboard_get;
using mxtest::clipboard_put;

// Builds the value from the highest byte down, so the byte at `at` ends up lowest: 28 00 00 00
// reads as 40. The cast to unsigned char keeps a byte of 0x80 or more from sign-extending over the
// bits already gathered. No length is checked, so the caller must have at + 4 bytes.
std::uint32_t u32(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
    return v;
}
// The inverse of u32, lowest byte first. It overwrites four existing bytes and never grows the
// string. A height of -2 passed as unsigned is stored as FE FF FF FF, which u32 and a cast to
// int32 turn back into -2.
void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

// A pixel of a 24- or 32-bit DIB, read from the bytes by the DIB rules
// (rows padded to 4 bytes, bottom-up unless the height is negative).
COLORREF dib_pixel(const std::string& dib, int x, int y) {
    std::uint32_t header = u32(dib, 0);
    auto width = static_cast<std::int32_t>(u32(dib, 4));
    auto height = static_cast<std::int32_t>(u32(dib, 8));
    // The bit count is a 16-bit field, so it is put together from two bytes instead of going
    // through u32.
    int bits = static_cast<unsigned char>(dib[14]) | static_cast<unsigned char>(dib[15]) << 8;
    std::uint32_t compression = u32(dib, 16);
    // Compression 3 (BI_BITFIELDS) with a 40-byte header puts three 4-byte colour masks between
    // header and pixels. Larger headers hold the masks themselves, so nothing is added for them.
    std::size_t offset = header + (header == 40 && compression == 3 ? 12 : 0);
    // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, (72 + 31) /
    // 32 = 3 words, so 12 bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // With height 2, y = 0 is stored row 1. With height -2 it is stored row 0.
    int row = height > 0 ? height - 1 - y : y;
    std::size_t at =
        offset + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(x) * (bits / 8);
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(dib[at + i]); };
    // The bytes lie blue, green, red, while RGB takes red first.
    return RGB(b(2), b(1), b(0));
}

// A 24-bit DIB of width × |height| whose pixel (x, y) is colour(x, y).
template <class F>
std::string make_dib24(int width, int height, F colour) {
    // Width 5 gives 120 bits, hence 4 words or 16 bytes: 15 of pixels and one of padding, which
    // stays zero.
    std::size_t stride = ((static_cast<std::size_t>(width) * 24 + 31) / 32) * 4;
    int rows = height < 0 ? -height : height;
    // The zero fill also sets the header fields not written below, compression among them, so the
    // pixels follow the 40-byte header directly.
    std::string dib(40 + stride * rows, '\0');
    put32(dib, 0, 40);
    put32(dib, 4, static_cast<std::uint32_t>(width));
    put32(dib, 8, static_cast<std::uint32_t>(height));
    // One plane and 24 bits per pixel. Both are 16-bit fields whose high bytes are already zero.
    dib[12] = 1;
    dib[14] = 24;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = colour(x, y);
            // Colours are asked for in top-down coordinates whichever way the rows are stored, so
            // the same function describes the same picture for either sign of height.
            int row = height > 0 ? rows - 1 - y : y;
            std::size_t at = 40 + row * stride + x * 3;
            dib[at] = static_cast<char>(GetBValue(c));
            dib[at + 1] = static_cast<char>(GetGValue(c));
            dib[at + 2] = static_cast<char>(GetRValue(c));
        }
    return dib;
}

// The clipboard is shared by the whole application, so it is cleared on both sides of a test;
// leftovers would upset the checks that a format is absent.
class ClipboardQt : public ::testing::Test {
protected:
    void SetUp() override { QGuiApplication::clipboard()->clear(); }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
};

TEST_F(ClipboardQt, TextsRoundTripAndReachOtherPrograms) {
    // bytes go in as set_as; back is what read_as must return, and qt is what Qt's own text must
    // hold as UTF-8.
    struct row {
        UINT set_as, read_as;
        std::string bytes, back, qt;
    };
    const row rows[] = {
        {CF_TEXT, CF_TEXT, "plain", "plain", "plain"},
        {CF_OEMTEXT, CF_TEXT, "caf\xc3\xa9", "caf\xc3\xa9", "caf\xc3\xa9"},
        {CF_TEXT, CF_OEMTEXT, "a\r\nb", "a\r\nb", "a\r\nb"},
        // A byte outside UTF-8 is Windows-1252 and comes back as UTF-8.
        {CF_TEXT, CF_TEXT, "caf\xe9", "caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.bytes);
        ASSERT_TRUE(clipboard_put(r.set_as, r.bytes));
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), r.qt);
        // Two rows read under the other text format than the one set, so CF_TEXT and CF_OEMTEXT
        // must both be served from one stored text.
        EXPECT_TRUE(IsClipboardFormatAvailable(r.read_as));
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
        std::string back;
        ASSERT_TRUE(clipboard_get(r.read_as, &back));
        EXPECT_EQ(back, r.back);
    }
    // Text another program put there.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("from outside \xe2\x82\xac"));
    std::string back;
    ASSERT_TRUE(clipboard_get(CF_OEMTEXT, &back));
    EXPECT_EQ(back, "from outside \xe2\x82\xac");
}

TEST_F(ClipboardQt, ImagesCrossAsDibs) {
    // Another program's image reads as a DIB with the same pixels.
    QImage img(3, 2, QImage::Format_RGB32);
    // Indexed [y][x]. The pixel (10, 20, 30) has three different channels, so a swap of red and
    // blue can't pass unnoticed.
    const COLORREF colours[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                    {RGB(10, 20, 30), RGB(255, 255, 255), RGB(0, 0, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            img.setPixel(x, y,
                         qRgb(GetRValue(colours[y][x]), GetGValue(colours[y][x]), GetBValue(colours[y][x])));
    QGuiApplication::clipboard()->setImage(img);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    std::string dib;
    ASSERT_TRUE(clipboard_get(CF_DIB, &dib));
    // u32 doesn't check bounds, so the full header must be there before its fields are read.
    ASSERT_GE(dib.size(), 40u);
    EXPECT_EQ(u32(dib, 0), 40u);
    EXPECT_EQ(static_cast<std::int32_t>(u32(dib, 4)), 3);
    // Either row order is accepted: the sign of the height only tells which one was used, and
    // dib_pixel follows it.
    EXPECT_EQ(std::abs(static_cast<std::int32_t>(u32(dib, 8))), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(dib_pixel(dib, x, y), colours[y][x]) << x << "," << y;

    // Our DIBs (bottom-up and top-down, rows padded) reach other programs.
    auto colour = [](int x, int y) { return RGB(40 * x, 100 + 50 * y, 7); };
    // Green is 100 in the top row and 150 in the bottom one, so an image turned upside down fails
    // for either sign.
    for (int height : {2, -2}) {
        SCOPED_TRACE(height);
        ASSERT_TRUE(clipboard_put(CF_DIB, make_dib24(5, height, colour)));
        QImage got = QGuiApplication::clipboard()->image();
        ASSERT_EQ(got.size(), QSize(5, 2));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x) {
                QRgb p = got.pixel(x, y);
                EXPECT_EQ(RGB(qRed(p), qGreen(p), qBlue(p)), colour(x, y)) << x << "," << y;
            }
    }
}

TEST_F(ClipboardQt, TextAndImageSideBySideAndBadDibsRefused) {
    auto white = [](int, int) { return RGB(255, 255, 255); };
    ASSERT_TRUE(clipboard_put(CF_DIB, make_dib24(2, 2, white)));
    ASSERT_TRUE(clipboard_put(CF_TEXT, "label"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB)) << "setting text keeps the image";
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(clipboard_put(CF_DIB, make_dib24(1, 1, white)));
    std::string back;
    EXPECT_TRUE(clipboard_get(CF_TEXT, &back) && back == "label") << "setting an image keeps the text";

    // Cut to 20 bytes, the block ends inside its own 40-byte header, though size and bit count can
    // still be read.
    std::string truncated = make_dib24(4, 4, white);
    truncated.resize(20);
    std::string bad_header = make_dib24(4, 4, white);
    // The whole block is 88 bytes: 40 of header and four rows of 12.
    put32(bad_header, 0, 4000);  // header larger than the block
    std::string palette_overflow = make_dib24(4, 4, white);
    // At 8 bits the pixels are palette indexes, so the colour count at offset 32 matters: 100000
    // entries of 4 bytes can't fit.
    palette_overflow[14] = 8;
    put32(palette_overflow, 32, 100000);  // colour table beyond the block
    for (const std::string* bad : {&truncated, &bad_header, &palette_overflow}) {
        EXPECT_FALSE(clipboard_put(CF_DIB, *bad));
        // A refused image must also leave the text set earlier in place.
        EXPECT_TRUE(clipboard_get(CF_TEXT, &back) && back == "label");
    }

    // EmptyClipboard needs the clipboard opened first. One call must drop image and text together.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

}  // namespace
