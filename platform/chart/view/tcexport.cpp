// Exporting: pictures at a size, the clipboard copy, the chart as one value
// and loading it back.
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "chart/view/tchtchart.h"
#include "chart/view/tcpainter.h"
#include "chart/view/tcpicture.h"
#include "mfc/wnd/clipdib.h"
#include "win32/log.h"
#include "win32/path.h"
#include "win32/ui.h"

namespace tcview {

// Paints a chart off screen at a chosen pixel size and hands the result out as encoded bytes, a
// file or a clipboard bitmap. A picture's encode checks the size, paints through render_picture
// and picks the encoder by kind; saveToFile passes those bytes to write_file_atomic. The clipboard
// copy shares the painting but takes its size from the canvas. The last two methods pass the
// chart's saved value out and in, and a successful load repaints the window.
QImage render_picture(const tchart::Chart& chart, int width, int height, bool antialias) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    ChartPainter(chart).paint(p, chart.layoutAt(width, height, 1), antialias);
    p.end();
    return img;
}

// Fills a temporary file and renames it over the target as the last step, so a failed write leaves
// an existing file as it was. The temporary must sit in the target's directory because rename
// cannot cross file systems.
bool write_file_atomic(const char* path, const std::string& bytes) {
    if (!path || !*path) return false;
    const std::string target = win32::hostpath(path);
    const std::size_t slash = target.rfind('/');
    // "/a/b.gif" gives "/a", "/b.gif" gives "/", and a bare "b.gif" gives ".".
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    std::string tmp = dir + "/.mxchart-XXXXXX";
    const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // mkostemp creates the file readable by its owner alone; the rename would carry that mode over
    // to the target.
    bool ok = ::fchmod(fd, 0644) == 0;
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        // write may take fewer bytes than offered, so done advances by what was accepted and the
        // loop continues from there.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // close stands first in the condition so that the descriptor is released even after a failed
    // write; its own failure also counts.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace tcview

long CTCHTPicture::width() const {
    if (width_set_) return width_;
    return owner_->chart().canvas().width();
}

long CTCHTPicture::height() const {
    if (height_set_) return height_;
    return owner_->chart().canvas().height();
}

BOOL CTCHTPicture::encode(std::string* out) {
    const long w = width(), h = height();
    // Must precede the casts to int below and the image allocation.
    if (w < 1 || h < 1 || w > tcview::kMaxPictureSide || h > tcview::kMaxPictureSide) {
        win32::logf("chart: picture size %ld x %ld refused (1 to %ld pixels a side)", w, h,
                    tcview::kMaxPictureSide);
        return FALSE;
    }
    try {
        const QImage img =
            tcview::render_picture(owner_->chart(), static_cast<int>(w), static_cast<int>(h), kind_ != gif);
        if (img.isNull()) return FALSE;
        if (kind_ == gif) return tcview::encode_gif(img, out) ? TRUE : FALSE;
        QByteArray bytes;
        QBuffer buf(&bytes);
        buf.open(QIODevice::WriteOnly);
        QImageWriter writer(&buf, kind_ == bmp ? "BMP" : "JPEG");
        if (kind_ == jpeg) writer.setQuality(90);
        if (!writer.write(kind_ == bmp ? img.convertToFormat(QImage::Format_RGB888) : img)) return FALSE;
        out->assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return TRUE;
    } catch (const std::exception& e) {
        win32::logf("chart: picture failed: %s", e.what());
        return FALSE;
    }
}

BOOL CTCHTPicture::saveToFile(LPCSTR path) {
    std::string bytes;
    if (!encode(&bytes)) return FALSE;
    if (!tcview::write_file_atomic(path, bytes)) {
        win32::logf("chart: cannot write the picture %s", path ? path : "");
        return FALSE;
    }
    return TRUE;
}

BOOL CTCHTExport::copyToClipboardBitmap() {
    const tchart::Chart& c = owner_->chart();
    const int w = c.canvas().width(), h = c.canvas().height();
    if (w < 1 || h < 1 || w > tcview::kMaxPictureSide || h > tcview::kMaxPictureSide) return FALSE;
    const std::string dib = mx::dib_from_image(tcview::render_picture(c, w, h, true));
    if (dib.empty()) return FALSE;
    // The clipboard requires a movable block, which GHND gives.
    HGLOBAL block = GlobalAlloc(GHND, dib.size());
    if (!block) return FALSE;
    if (void* p = GlobalLock(block)) std::memcpy(p, dib.data(), dib.size());
    GlobalUnlock(block);
    if (!OpenClipboard(owner_->m_hWnd)) {
        // The clipboard has not taken the block yet, so it is still ours to free.
        GlobalFree(block);
        return FALSE;
    }
    EmptyClipboard();
    const bool ok = SetClipboardData(CF_DIB, block) != nullptr;
    CloseClipboard();
    return ok ? TRUE : FALSE;
}

tchart::ChartValue CTCHTNative::saveToStream(bool with_data) const {
    return owner_->chart().saveToStream(with_data);
}

BOOL CTCHTImport::loadFromStream(const tchart::ChartValue& value) {
    if (!owner_->chart().loadFromStream(value)) return FALSE;
    owner_->Repaint();
    return TRUE;
}
