#pragma once
// PRIVATE to the platform targets: printer DCs over Qt. A printer DC
// draws on a QPrinter (paper, PDF or a preview's printer) or, for tests,
// on page images; its device origin is the printable area's corner.
#include <QImage>
#include <QPrinter>
#include <QRect>

#include <memory>
#include <vector>

#include "mfc/wnd/print.h"

namespace mx {

// A printer DC over a printer it does not own (a preview's): StartDoc
// does not rename files; pages follow the printer's own paging.
HDC printer_dc_over(QPrinter* printer);

// A printer DC drawing each page into an image of paper_px (white),
// printable being the printable area inside it; EndPage appends the page
// to pages.
HDC image_printer_dc(std::shared_ptr<std::vector<QImage>> pages, QSize paper_px, QRect printable,
                     int dpi = 600);

// The QPrinter set up for printer name (empty: the default) at 600 dpi,
// or for a PDF on A4 when pdf is true; null when the printer is unknown.
std::unique_ptr<QPrinter> make_qprinter(const std::string& name, bool pdf);

// Framework text id (fallback when the sets lack it) with its "%u"s
// replaced by a, then b.
std::string print_text(UINT id, const char* fallback, UINT a, UINT b = 0);

// The preview's page widget (Qt's print preview widget on a printer laid
// out as prepare_printing's preview DC). render draws the whole document
// into the DC it is given (StartDoc, pages, EndDoc).
class preview_pane {
public:
    preview_pane(QWidget* parent, std::function<void(CDC& dc)> render);
    ~preview_pane();
    preview_pane(const preview_pane&) = delete;
    preview_pane& operator=(const preview_pane&) = delete;

    QWidget* widget() const;
    void set_geometry(const QRect& r);
    // Renders the pages and shows them (once, when the pane starts);
    // refresh renders them again.
    void start();
    void refresh();
    int page_count() const;
    // Shows page (1-based) first, with its neighbour when two is set.
    void show_page(int page, bool two);
    // 0 fits the page in the view; each step zooms in by a quarter.
    void set_zoom(int step);

private:
    struct impl;
    std::unique_ptr<impl> d_;
};

// The preview's tool bar (dialog 30723): its commands go to target.
class preview_bar : public CDialog {
public:
    explicit preview_bar(CCmdTarget* target) : target_(target) {}
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override;
    // The page field and the one/two page button's text.
    void set_page_text(UINT first, UINT last, bool two);
    // A key of the preview, wherever its focus is: Escape closes the
    // preview, Alt with the letter a button's text marks presses that
    // button. True when the key was taken.
    bool take_key(MSG* msg);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    // Escape on the bar closes the preview.
    void OnCancel() override;

private:
    CCmdTarget* target_;
};

}  // namespace mx
