// Printer DCs: a CDC on a QPrinter (paper, PDF, a preview's printer) or on
// page images, at 600 dpi. A PDF job writes a temporary file beside its
// target and renames it when the document ends, so an aborted or failed
// job leaves no file and an existing one stays untouched until then.
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/printbridge.h"
#include "mfc/wnd/qtbridge.h"
#include "win32/log.h"
#include "win32/path.h"

namespace mx {

// The state behind a printer DC, in one of three forms: a printer it owns, a printer borrowed from
// the caller (owned stays empty), or image pages with no printer at all. The document calls move
// it from StartDoc through pairs of StartPage and EndPage to EndDoc, and the flags below refuse
// calls out of that order.
struct printer_device {
    std::unique_ptr<QPrinter> owned;
    QPrinter* printer = nullptr;
    bool pdf = false;
    // Image pages (tests).
    std::shared_ptr<std::vector<QImage>> image_pages;
    QImage page_image;
    QSize paper;
    QRect printable;
    int dpi = 600;

    std::unique_ptr<QPainter> painter;
    std::string target;  // the PDF's final path
    std::string temp;    // where it is written until EndDoc
    bool in_doc = false;
    bool in_page = false;
    bool began = false;    // the painter has started the printer's document
    HFONT font = nullptr;  // the DC's default font, deleted with the DC

    // A device destroyed in the middle of a document drops it, including its temporary file.
    ~printer_device() {
        abort();
        if (font) ::DeleteObject(font);
    }

    void abort() {
        if (painter && painter->isActive()) {
            // The printer is told to abort before the painter ends, since ending the painter would
            // otherwise complete the document. The final path is not touched; only the temporary
            // file is removed.
            if (printer && !image_pages) printer->abort();
            painter->end();
        }
        painter.reset();
        if (!temp.empty()) ::unlink(temp.c_str());
        temp.clear();
        in_doc = in_page = began = false;
    }
};

namespace {

// Ids start at 1, so a started document's answer is positive and distinct from SP_ERROR.
int next_job_id() {
    static int id = 0;
    return ++id;
}

bool& printers_visible() {
    static bool v = true;
    return v;
}
std::string& default_name() {
    static std::string n;
    return n;
}
std::function<HDC()>& job_hook() {
    static std::function<HDC()> f;
    return f;
}

HDC new_printer_dc(std::shared_ptr<printer_device> dev) {
    HDC h = dc_new(dc_kind::printer, nullptr);
    auto rec = dc_get(h);
    rec->printer = std::move(dev);
    // A printer's default font: 10 points at the device's resolution.
    LOGFONTA lf = default_logfont();
    // Adding 36, half of 72, rounds to the nearest pixel: at 600 dpi, -(6000 + 36) / 72 gives -83.
    // The negative sign asks for character height instead of cell height.
    lf.lfHeight = -(10 * rec->printer->dpi + 36) / 72;
    // The device keeps its own copy of the handle, so the font can be deleted even when another
    // one is selected into the DC by then.
    rec->st.font = rec->printer->font = CreateFontIndirectA(&lf);
    return h;
}

// Takes resolution, paper and printable area from the printer. Both rectangles are in pixels at
// that resolution, so dpi is read first.
void fill_geometry(printer_device& d) {
    if (!d.printer) return;
    QPageLayout layout = d.printer->pageLayout();
    d.dpi = d.printer->resolution();
    QRect full = layout.fullRectPixels(d.dpi);
    QRect paint = layout.paintRectPixels(d.dpi);
    d.paper = full.size();
    d.printable = paint;
}

// Null for an unknown handle or a DC of another kind, which the document calls below turn into
// SP_ERROR.
std::shared_ptr<printer_device> device_of(HDC h) {
    auto rec = dc_get(h);
    return rec && rec->kind == dc_kind::printer ? rec->printer : nullptr;
}

std::string cut_name(LPCSTR name) {
    std::string s = name ? name : "";
    if (s.size() > 31) s.resize(31);
    return s;
}

// "/tmp/a.pdf" gives "/tmp", "/a.pdf" gives "/" and a bare "a.pdf" gives ".".
std::string folder_of(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

// A PDF printer ignores the name and is available even while system printers are hidden. A paper
// printer is null when they are hidden or the name is unknown.
std::unique_ptr<QPrinter> make_qprinter(const std::string& name, bool pdf) {
    std::unique_ptr<QPrinter> p;
    if (pdf) {
        p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    } else {
        if (!printers_visible()) return nullptr;
        QPrinterInfo info =
            name.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(to_qstring(name));
        if (info.isNull()) return nullptr;
        p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::NativeFormat);
    }
    // The application's settings (GetPrinterDeviceDefaults) turn the page.
    const bool landscape = default_orientation() == DMORIENT_LANDSCAPE;
    // Set after the page layout above, which would put a PDF back to portrait.
    p->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    p->setResolution(600);
    // Without full page, the painter's origin is the corner of the printable area, which the image
    // pages imitate with a translation.
    p->setFullPage(false);
    return p;
}

// The painter is handed out only inside a page. On a printer it lives on between pages, so its
// existence alone does not prove that drawing is allowed.
QPainter* printer_page_painter(const dc_record& dc) {
    if (!dc.printer || !dc.printer->in_page || !dc.printer->painter) return nullptr;
    return dc.printer->painter.get();
}

QPainter* printer_page_painter(HDC h) {
    auto rec = dc_get(h);
    return rec ? printer_page_painter(*rec) : nullptr;
}

QSize printer_page_size(const dc_record& dc) {
    return dc.printer ? dc.printer->printable.size() : QSize(0, 0);
}

int printer_caps(const dc_record& dc, int index) {
    if (!dc.printer) return 0;
    const printer_device& d = *dc.printer;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return d.dpi;
    case HORZRES: return d.printable.width();
    case VERTRES: return d.printable.height();
    case PHYSICALWIDTH: return d.paper.width();
    case PHYSICALHEIGHT: return d.paper.height();
    case PHYSICALOFFSETX: return d.printable.left();
    case PHYSICALOFFSETY: return d.printable.top();
    // Millimetres are pixels * 25.4 / dpi, scaled by ten to stay in integers and rounded by adding
    // half the divisor. For 4960 pixels at 600 dpi: (1259840 + 3000) / 6000 = 210.
    case HORZSIZE: return static_cast<int>((d.printable.width() * 254LL + d.dpi * 5) / (d.dpi * 10LL));
    case VERTSIZE: return static_cast<int>((d.printable.height() * 254LL + d.dpi * 5) / (d.dpi * 10LL));
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case TECHNOLOGY: return DT_RASPRINTER;
    default: return 0;
    }
}

// The printer is borrowed and must outlive the DC. StartDoc sets only its document name; the
// output file remains the caller's business.
HDC printer_dc_over(QPrinter* printer) {
    if (!printer) return nullptr;
    auto d = std::make_shared<printer_device>();
    d->printer = printer;
    fill_geometry(*d);
    return new_printer_dc(std::move(d));
}

// Each finished page is appended to the shared vector, where the caller can read it. An empty
// printable area means the whole sheet, and a dpi of zero or less means 600.
HDC image_printer_dc(std::shared_ptr<std::vector<QImage>> pages, QSize paper_px, QRect printable, int dpi) {
    if (!pages || paper_px.isEmpty()) return nullptr;
    auto d = std::make_shared<printer_device>();
    d->image_pages = std::move(pages);
    d->paper = paper_px;
    d->printable = printable.isEmpty() ? QRect(QPoint(0, 0), paper_px) : printable;
    d->dpi = dpi > 0 ? dpi : 600;
    return new_printer_dc(std::move(d));
}

HDC create_printer_dc(const std::string& printer, const std::string& pdf_path) {
    const bool pdf = !pdf_path.empty();
    std::unique_ptr<QPrinter> p = make_qprinter(pdf ? std::string() : printer, pdf);
    if (!p) return nullptr;
    auto d = std::make_shared<printer_device>();
    d->printer = p.get();
    d->owned = std::move(p);
    d->pdf = pdf;
    if (pdf) d->target = win32::hostpath(pdf_path.c_str());
    fill_geometry(*d);
    return new_printer_dc(std::move(d));
}

void set_default_printer(const std::string& name) { default_name() = name; }
std::string default_printer() { return default_name(); }
bool has_default_printer() {
    // A name that was set counts without asking the system about it; make_qprinter looks it up
    // later and answers null if it is unknown.
    if (!default_name().empty()) return true;
    return printers_visible() && !QPrinterInfo::defaultPrinter().isNull();
}
void set_system_printers_visible(bool visible) { printers_visible() = visible; }
void set_job_printer_hook(std::function<HDC()> fn) { job_hook() = std::move(fn); }
HDC job_printer_from_hook() { return job_hook() ? job_hook()() : nullptr; }

}  // namespace mx

BOOL DeleteDC(HDC dc) {
    if (!mx::dc_get(dc)) return FALSE;
    mx::dc_delete(dc);
    return TRUE;
}

// ---- the CDC calls of printer DCs ------------------------------------------------

BOOL CDC::IsPrinting() const {
    auto rec = mx::dc_get(m_hDC);
    return rec && rec->kind == mx::dc_kind::printer ? TRUE : FALSE;
}

int CDC::StartDoc(LPCSTR doc_name) {
    DOCINFOA info;
    info.lpszDocName = doc_name;
    return StartDoc(&info);
}

int CDC::StartDoc(LPDOCINFO info) {
    auto d = mx::device_of(m_hDC);
    // One document at a time: a second StartDoc fails until EndDoc or AbortDoc has closed the
    // first.
    if (!d || d->in_doc) return SP_ERROR;
    const std::string name = mx::cut_name(info ? info->lpszDocName : nullptr);
    if (d->printer && d->owned) {
        if (info && info->lpszOutput && *info->lpszOutput) {
            if (!d->pdf) {
                // Printing to a file: the document becomes a PDF.
                d->printer->setOutputFormat(QPrinter::PdfFormat);
                d->pdf = true;
            }
            // An output path given here replaces the one the DC was created with.
            d->target = win32::hostpath(info->lpszOutput);
        }
        if (d->pdf) {
            if (d->target.empty()) return SP_ERROR;
            // The temporary file sits in the target's own folder so that the final rename stays
            // within one file system. mkstemp rewrites the X characters in place, hence the
            // writable copy with its terminating zero.
            std::string tmpl = mx::folder_of(d->target) + "/.print-XXXXXX";
            std::vector<char> buf(tmpl.begin(), tmpl.end());
            buf.push_back('\0');
            int fd = ::mkstemp(buf.data());
            if (fd < 0) {
                win32::logf("print: cannot write in the folder of %s\n", d->target.c_str());
                return SP_ERROR;
            }
            ::close(fd);
            // From here on abort and EndDoc know there is a file to remove or rename. Only its
            // name is passed on, as Qt opens the file itself.
            d->temp = buf.data();
            d->printer->setOutputFileName(mx::to_qstring(d->temp));
        }
        d->printer->setDocName(mx::to_qstring(name));
        d->printer->setCreator(QStringLiteral("Merovanix"));
    } else if (d->printer) {
        d->printer->setDocName(mx::to_qstring(name));
    }
    d->in_doc = true;
    return mx::next_job_id();
}

int CDC::StartPage() {
    auto d = mx::device_of(m_hDC);
    if (!d || !d->in_doc || d->in_page) return SP_ERROR;
    if (d->image_pages) {
        // Every image page gets a new white sheet and a painter of its own, unlike a printer,
        // whose one painter spans the document.
        d->page_image = QImage(d->paper, QImage::Format_RGB32);
        d->page_image.fill(Qt::white);
        d->painter = std::make_unique<QPainter>();
        if (!d->painter->begin(&d->page_image)) return SP_ERROR;
        d->painter->setRenderHint(QPainter::TextAntialiasing, false);
        // The device origin is the printable area's corner.
        d->painter->translate(d->printable.topLeft());
    } else if (!d->began) {
        // Beginning the painter starts the printer's document together with its first page, so
        // newPage is called only from the second page on.
        d->painter = std::make_unique<QPainter>();
        if (!d->painter->begin(d->printer)) {
            win32::logf("print: the printer did not start\n");
            d->painter.reset();
            return SP_ERROR;
        }
        d->began = true;
    } else if (!d->printer->newPage()) {
        return SP_ERROR;
    }
    // Paired with the restore in EndPage: transform, clip and pen changes made on one page do not
    // leak into the next.
    d->painter->save();
    d->in_page = true;
    return 1;
}

int CDC::EndPage() {
    auto d = mx::device_of(m_hDC);
    if (!d || !d->in_page) return SP_ERROR;
    d->painter->restore();
    d->in_page = false;
    if (d->image_pages) {
        // The painter ends before its image is copied into the list and replaced, since a painter
        // must not outlive what it paints on.
        d->painter->end();
        d->painter.reset();
        d->image_pages->push_back(d->page_image);
        d->page_image = QImage();
    }
    return 1;
}

int CDC::EndDoc() {
    auto d = mx::device_of(m_hDC);
    if (!d || !d->in_doc) return SP_ERROR;
    // A page left open is closed first, so that an image page still reaches the list.
    if (d->in_page) EndPage();
    bool ok = true;
    // Ending the painter completes the printer's output, and its result decides whether the
    // temporary file may replace the target. Image pages have no painter left here and count as
    // successful.
    if (d->painter && d->painter->isActive()) ok = d->painter->end();
    d->painter.reset();
    d->in_doc = false;
    d->began = false;
    if (!d->temp.empty()) {
        std::string temp = d->temp;
        // Cleared before the rename, so a later abort has no file to remove.
        d->temp.clear();
        // The rename replaces an existing target in one step. The process mask can be read only by
        // setting it, so it is set to 0 and put straight back; a mask of 022 then gives the
        // document 0644.
        if (ok && ::rename(temp.c_str(), d->target.c_str()) == 0) {
            // mkstemp made it 0600; a document gets the usual permissions.
            mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(d->target.c_str(), 0666 & ~mask);
        } else {
            ::unlink(temp.c_str());
            win32::logf("print: %s was not written\n", d->target.c_str());
            return SP_ERROR;
        }
    }
    return ok ? 1 : SP_ERROR;
}

// Succeeds even when no document is open. The device keeps its target, so a new StartDoc can
// follow.
int CDC::AbortDoc() {
    auto d = mx::device_of(m_hDC);
    if (!d) return SP_ERROR;
    d->abort();
    return 1;
}
