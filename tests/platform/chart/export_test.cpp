// Pictures read back (Qt's readers for BMP and JPEG, giflib's decoder for
// GIF), refused sizes and folders leaving nothing behind, the clipboard's
// CF_DIB, drawing into a memory DC, printing to PDF (pdftotext reads the
// page back) and the preview request.
#include <gtest/gtest.h>
#include <gif_lib.h>

#include <QImage>
#include <QImageReader>

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chart/view/tchtchart.h"
#include "chart/view/tcpicture.h"
#include "common/clipboard.h"
#include "common/tempdir.h"
#include "mfc/wnd/clipdib.h"
#include "mfc/wnd/print.h"
#include "support/testkit.h"

namespace {

// Exports one small chart by file, clipboard, device context and printer, and judges each result
// from its bytes, pixels or text rather than from the return value alone. The ChartExport fixture
// gives each test its own window, a 600 by 400 chart with two series, and a temporary folder.
// Counting that folder's entries with names_in shows whether an export left anything extra; the
// dot entries are skipped, and a folder that cannot be opened gives an empty list. Print and
// preview tests put a responder in place first, because those calls open a modal dialog. The last
// test needs no window and feeds the GIF encoder directly.
std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) out.push_back(e->d_name);
        ::closedir(d);
    }
    return out;
}

struct ChartExport : ::testing::Test {
    CWnd top;
    CTCHTChart chart;
    mxtest::TempDir dir;
    void SetUp() override {
        ASSERT_TRUE(top.CreateEx(0, nullptr, "export host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(0, 0, 640, 440), nullptr, 0));
        ASSERT_TRUE(chart.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 400), &top, 1431));
        tchart::Chart& c = chart.chart();
        // Values cycle through 1 to 10: points 0, 1 and 2 get 1, 8 and 5.
        tchart::Series& s = c.series(c.addSeries(1));
        // Labels built by appending: GCC 12 warns falsely for "M" + std::to_string(i).
        for (int i = 0; i < 12; ++i) s.addXY(i, (i * 7) % 10 + 1, std::string("M").append(std::to_string(i)));
        tchart::Series& l = c.series(c.addSeries(0));
        for (int i = 0; i < 12; ++i) l.addXY(i, (i * 3) % 10 + 1);
        // The print test searches the page text for this title.
        c.header().text().setItem(0, "Exported");
    }
    // Runs even when a check in SetUp fails. The child window goes before its parent.
    void TearDown() override {
        chart.DestroyWindow();
        top.DestroyWindow();
    }
};

TEST_F(ChartExport, PicturesReadBackAtTheirSize) {
    // magic is the byte sequence the file must start with; its length is taken with strlen, so it
    // cannot contain a zero byte.
    struct Case {
        CTCHTPicture& picture;
        const char* name;
        const char* magic;
    };
    const Case cases[] = {
        {chart.exportObject().asBMP(), "c.bmp", "BM"},
        {chart.exportObject().asJPEG(), "c.jpg", "\xFF\xD8\xFF"},
        {chart.exportObject().asGIF(), "c.gif", "GIF89a"},
    };
    for (const Case& c : cases) {
        c.picture.setWidth(300);
        c.picture.setHeight(200);
        const std::string path = dir.file(c.name);
        ASSERT_TRUE(c.picture.saveToFile(path.c_str())) << c.name;
        const std::string bytes = mxtest::TempDir::read(path);
        EXPECT_EQ(bytes.compare(0, std::strlen(c.magic), c.magic), 0) << c.name;
        // An unreadable file gives an invalid size, so it fails the comparison as well.
        const QSize size = QImageReader(QString::fromStdString(path)).size();
        EXPECT_EQ(size, QSize(300, 200)) << c.name;
    }
    // The bitmap has 24 bits a pixel.
    const std::string bmp = mxtest::TempDir::read(dir.file("c.bmp"));
    // The bit count sits at byte 28: 14 bytes of file header, then 14 bytes into the info header.
    // The length is checked before the byte is read.
    ASSERT_GT(bmp.size(), 30u);
    EXPECT_EQ(static_cast<unsigned char>(bmp[28]), 24);
    // giflib's own decoder: the screen's size and at most 256 colours.
    int err = 0;
    GifFileType* gif = DGifOpenFileName(dir.file("c.gif").c_str(), &err);
    ASSERT_NE(gif, nullptr);
    // Slurping decodes every record, so a damaged image block fails here and not just a bad
    // header.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 300);
    EXPECT_EQ(gif->SHeight, 200);
    ASSERT_NE(gif->SColorMap, nullptr);
    EXPECT_LE(gif->SColorMap->ColorCount, 256);
    ASSERT_EQ(gif->ImageCount, 1);
    DGifCloseFile(gif, &err);
    // No temporary files stay behind.
    EXPECT_EQ(names_in(dir.path()).size(), 3u);
}

TEST_F(ChartExport, LargeSizesExportAndAbsurdOnesAreRefused) {
    CTCHTPicture& jpeg = chart.exportObject().asJPEG();
    jpeg.setWidth(5000);
    jpeg.setHeight(3333);
    ASSERT_TRUE(jpeg.saveToFile(dir.file("big.jpg").c_str()));
    EXPECT_EQ(QImageReader(QString::fromStdString(dir.file("big.jpg"))).size(), QSize(5000, 3333));

    const std::string kept = dir.write("old.gif", "previous picture");
    // Each pair has one unusable side: zero, negative or too large. The other side is ordinary, so
    // that one side alone must cause the refusal.
    const long sizes[][2] = {{0, 200}, {300, 0}, {-5, 10}, {16385, 10}, {10, 100000}};
    for (const auto& s : sizes) {
        CTCHTPicture& gif = chart.exportObject().asGIF();
        gif.setWidth(s[0]);
        gif.setHeight(s[1]);
        // Tried over an existing file and under a new name: the first must keep its old content,
        // the second must not appear.
        EXPECT_FALSE(gif.saveToFile(kept.c_str())) << s[0] << " x " << s[1];
        EXPECT_FALSE(gif.saveToFile(dir.file("new.gif").c_str()));
    }
    EXPECT_EQ(mxtest::TempDir::read(kept), "previous picture");
    CTCHTPicture& bmp = chart.exportObject().asBMP();
    // The folder does not exist and must not be created; the count below would include it.
    EXPECT_FALSE(bmp.saveToFile(dir.file("missing/c.bmp").c_str()));
    EXPECT_EQ(names_in(dir.path()).size(), 2u) << "only big.jpg and old.gif";
    // Without a size the canvas size is used.
    CTCHTPicture plain(&chart, CTCHTPicture::bmp);
    EXPECT_EQ(plain.width(), 600);
    EXPECT_EQ(plain.height(), 400);
}

TEST_F(ChartExport, ClipboardHoldsADibOfTheCanvasSize) {
    ASSERT_TRUE(chart.exportObject().copyToClipboardBitmap());
    std::string dib;
    ASSERT_TRUE(mxtest::clipboard_get(CF_DIB, &dib));
    // 40 bytes is the size of a BITMAPINFOHEADER, which holds the width at offset 4 and the height
    // at offset 8.
    ASSERT_GE(dib.size(), 40u);
    std::int32_t w = 0, h = 0;
    std::memcpy(&w, dib.data() + 4, 4);
    std::memcpy(&h, dib.data() + 8, 4);
    EXPECT_EQ(w, 600);
    // A negative height marks a DIB stored top row first, so either sign is accepted.
    EXPECT_EQ(h < 0 ? -h : h, 400);
    EXPECT_EQ(mx::image_from_dib(dib).size(), QSize(600, 400));
}

TEST_F(ChartExport, DrawToDcPaintsInsideTheRectangleOnly) {
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&mem, 300, 200));
    // A new memory DC holds only a one-pixel bitmap, so the real one must be selected before
    // anything is painted.
    mem.SelectObject(&bmp);
    // White differs from the panel's 240 grey, so any paint outside the rectangle shows up.
    mem.FillSolidRect(0, 0, 300, 200, RGB(255, 255, 255));
    chart.DrawToDC(mem.m_hDC, CRect(50, 40, 250, 160));
    EXPECT_EQ(mem.GetPixel(52, 42), RGB(240, 240, 240)) << "the chart's panel";
    // Right and bottom edges are exclusive: for 50 to 250 by 40 to 160, the nearest outside pixels
    // are x 49 and 250, y 39 and 160. Two corners of the bitmap are probed as well.
    for (POINT p :
         {POINT{49, 100}, POINT{250, 100}, POINT{150, 39}, POINT{150, 160}, POINT{0, 0}, POINT{299, 199}})
        EXPECT_EQ(mem.GetPixel(p.x, p.y), RGB(255, 255, 255)) << p.x << "," << p.y;
}

// Runs pdftotext on a file; false when the tool is missing.
bool pdf_text(const std::string& pdf, std::string* text) {
    // The dash sends the text to standard output, where popen reads it. The path stands in single
    // quotes, so it must not contain one.
    const std::string cmd = "pdftotext -layout '" + pdf + "' - 2>/dev/null";
    FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return false;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
    // The shell exits with 127 when it cannot find the command, so a missing tool gives false, as
    // does a failed conversion.
    return ::pclose(f) == 0;
}

TEST_F(ChartExport, PrintsOnePageWithTheFooterLine) {
    // Hiding the system's printers and clearing the default keeps the result independent of the
    // machine running the test.
    mx::set_system_printers_visible(false);
    mx::set_default_printer("");
    const std::string pdf = dir.file("chart.pdf");
    // This is the answer the print dialog will get: OK, with output going to the PDF path instead
    // of a printer.
    mx::modal_reply to_file;
    to_file.mode = mx::modal_reply::answer;
    to_file.code = IDOK;
    to_file.print_to_file = true;
    to_file.paths = {pdf};
    tchart::TextList& footer = chart.chart().footer().text();
    footer.add("SOURCE: Merovanix, Test Maker");
    chart.chart().footer().setAlignment(1);
    {
        // The responder lives only in this block and must exist before print() is called, since
        // print() waits for the dialog's answer.
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", to_file}});
        EXPECT_TRUE(chart.printer().print());
    }
    // Removes the line added above. The PDF is already written, so the text search below still
    // finds it.
    footer.remove(footer.count() - 1);
    std::string text;
    if (!pdf_text(pdf, &text)) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_NE(text.find("SOURCE: Merovanix, Test Maker"), std::string::npos) << text;
    EXPECT_NE(text.find("Exported"), std::string::npos);
    // pdftotext ends each page with a form feed, so counting them counts pages.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page";
}

TEST_F(ChartExport, PrintsOneSheetPerChartPageWithItsNumber) {
    mx::set_system_printers_visible(false);
    mx::set_default_printer("");
    const std::string pdf = dir.file("pages.pdf");
    mx::modal_reply to_file;
    to_file.mode = mx::modal_reply::answer;
    to_file.code = IDOK;
    to_file.print_to_file = true;
    to_file.paths = {pdf};
    tchart::Chart& c = chart.chart();
    tchart::Series& s = c.series(c.addSeries(0));
    for (int i = 0; i < 25; ++i) s.addXY(i, i % 7);
    // The longest series has 25 points, so 10 to a page makes three pages: 10, 10 and 5.
    c.pages().setPointsPerPage(10);
    c.pages().setCurrentPage(3);
    // The two placeholders take the page number and the page count, giving "Page 2 of 3" on the
    // second sheet.
    c.tools().tool(c.tools().add(12)).asPageNumber().setText("Page %d of %d");
    {
        mxtest::responder r({{mx::modal_kind::print_dialog, "", "", to_file}});
        EXPECT_TRUE(chart.printer().printPages(1, 3));
    }
    EXPECT_EQ(c.pages().currentPage(), 3) << "the page shown stays";
    std::string text;
    if (!pdf_text(pdf, &text)) GTEST_SKIP() << "pdftotext is missing";
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3) << text;
    const std::size_t second = text.find("Page 2 of 3");
    ASSERT_NE(second, std::string::npos) << text;
    // Exactly one form feed before the text means one finished page precedes it, so the label was
    // redrawn for each sheet and not printed with the page on screen.
    EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(second), '\f'), 1)
        << "on the second sheet";
}

TEST_F(ChartExport, PreviewAsksForThePreviewWindow) {
    // The reply cancels the preview at once, so showPreview() returns; the dialog is matched by
    // the preview toolbar's id.
    mxtest::responder r(
        {{mx::modal_kind::dialog, "", "", mxtest::answer(IDCANCEL), AFX_IDD_PREVIEW_TOOLBAR}});
    chart.printer().showPreview();
    EXPECT_EQ(r.seen(), 1u);
}

TEST(ChartGif, ManyColoursFallBackToAColourCube) {
    // Red follows x and green follows y, so all 64 * 64 = 4096 pixels differ in colour, far more
    // than the 256 a GIF palette can hold.
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.setPixel(x, y, qRgb(x * 4, y * 4, (x + y) * 2));
    std::string bytes;
    ASSERT_TRUE(tcview::encode_gif(img, &bytes));
    mxtest::TempDir dir;
    const std::string path = dir.write("cube.gif", bytes);
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 64);
    ASSERT_NE(gif->SColorMap, nullptr);
    EXPECT_LE(gif->SColorMap->ColorCount, 256);
    // Each pixel keeps its colour within the cube's steps.
    const SavedImage& frame = gif->SavedImages[0];
    // Samples 8 rows and 10 columns, including both edges, since 63 is a multiple of 9 and of 7.
    for (int y = 0; y < 64; y += 9)
        for (int x = 0; x < 64; x += 7) {
            // A raster byte is a palette index; rows are 64 bytes long because the frame is as
            // wide as the image.
            const GifColorType c = gif->SColorMap->Colors[frame.RasterBits[y * 64 + x]];
            const QRgb want = img.pixel(x, y);
            // Rounding to the nearest of evenly spaced levels errs by at most half a step, so 26
            // allows steps up to 52, and 22 for green up to 44.
            EXPECT_LE(std::abs(c.Red - qRed(want)), 26) << x << "," << y;
            EXPECT_LE(std::abs(c.Green - qGreen(want)), 22) << x << "," << y;
            EXPECT_LE(std::abs(c.Blue - qBlue(want)), 26) << x << "," << y;
        }
    DGifCloseFile(gif, &err);
}

}  // namespace
