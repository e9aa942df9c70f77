#pragma once
// PRIVATE to plat_web: the page viewer inside the "Internet Explorer_Server"
// window and the marquee emulation.
#include <QColor>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>
#include <string>

#include "mfc/wnd/qtbridge.h"

namespace web {

// What a <marquee> element asks for.
struct marquee_spec {
    bool present = false;
    QString html;   // the element's content
    QString style;  // its style attribute
    QColor color;   // from "color:" in the style (invalid: the page's)
    enum dir_t { left, right, up, down } direction = left;
    enum beh_t { scroll, slide, alternate } behavior = scroll;
    int amount = 6;  // pixels per step
    int delay = 85;  // milliseconds per step
    int height = 0;  // pixels (0: the content's)
};

// The page split into the part the text browser renders and the marquee:
// scripts and the marquee element are taken out; the body's background
// colour is reported.
struct page_parts {
    QString html;
    QColor background;  // invalid: none given
    marquee_spec marquee;
};
page_parts split_page(const QString& html);

class MarqueeStrip;

class PageView : public QTextBrowser {
public:
    explicit PageView(QWidget* parent);
    ~PageView() override;

    void show_html(const QString& html, const QUrl& base);
    void show_link(const QString& target);
    // One marquee step (the window timer's tick).
    void step();
    void set_location(const std::string& loc, const std::string& local_path) {
        location_ = loc;
        local_path_ = local_path;
    }
    const std::string& location() const noexcept { return location_; }
    const std::string& local_path() const noexcept { return local_path_; }
    // The text on show as a reader sees it: the page's, then its marquee's.
    QString shown_text() const;
    // An activated link: http(s) goes to the desktop opener, anything else
    // (javascript:, mailto:, file links) is ignored.
    static void follow(const QUrl& url);

protected:
    // Only local files are read; remote addresses answer nothing.
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void restart_marquee();
    MarqueeStrip* strip_ = nullptr;
    std::string location_;
    std::string local_path_;
};

// The marquee's content drawn at its scrolling offset over the page.
class MarqueeStrip : public QWidget {
public:
    explicit MarqueeStrip(QWidget* parent);
    void set(const marquee_spec& m, const QUrl& base);
    void reset_position();
    void step();
    bool active() const noexcept { return spec_.present; }
    QString text() const { return spec_.present ? doc_.toPlainText() : QString(); }
    int delay_ms() const noexcept;
    int offset_x() const noexcept { return x_; }
    int offset_y() const noexcept { return y_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    marquee_spec spec_;
    QTextDocument doc_;
    int x_ = 0, y_ = 0;
    int sign_ = 1;  // alternate: current sense
    bool stopped_ = false;
    bool wide_ = false;    // a vertical marquee's line wider than the strip
    bool across_ = false;  // that line now moving left, until its end shows
    // Tells where the text stands: the properties "mx_text" and
    // "mx_text_rect" (strip coordinates) that a test reads.
    void placed();
};

}  // namespace web
