// The page viewer: local HTML in a text browser, links handed to the
// desktop opener, and the <marquee> emulation stepped by a window timer.
#include "web/webview.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>

#include "web/webbrowser.h"
#include "win32/ui.h"

namespace web {

namespace {

// name= 'v', name="v" or name=v (blanks allowed around '=').
QString attribute(const QString& attrs, const char* name) {
    // The blank or start of text required before the name keeps "color" from matching inside
    // "bgcolor". One of three groups takes the value: single-quoted, double-quoted or bare.
    QRegularExpression re(QStringLiteral("(?:^|\\s)%1\\s*=\\s*(?:'([^']*)'|\"([^\"]*)\"|([^\\s>]+))")
                              .arg(QString::fromLatin1(name)),
                          QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m = re.match(attrs);
    if (!m.hasMatch()) return QString();
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0) return m.captured(i);
    return QString();
}

bool has_word(const QString& attrs, const char* name) {
    QRegularExpression re(QStringLiteral("(?:^|\\s)%1(?:\\s|=|$)").arg(QString::fromLatin1(name)),
                          QRegularExpression::CaseInsensitiveOption);
    return re.match(attrs).hasMatch();
}

// "120" gives 120, while "50%", "6px" and an empty string are not whole numbers and give the
// fallback.
int number_or(const QString& s, int fallback) {
    bool ok = false;
    int v = s.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

}  // namespace

// Takes the page apart in a fixed order: paired scripts go first, so a body or marquee tag written
// inside one is not picked up, and the marquee is cut out last, from the same text it was matched
// in.
page_parts split_page(const QString& source) {
    page_parts out;
    QString html = source;
    // Scripts never run, and their text is not shown either.
    html.remove(QRegularExpression(
        QStringLiteral("<script\\b[^>]*>.*?</script\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption));
    // Runs after the paired form: stripping opening tags first would leave the script text behind
    // as page text.
    html.remove(
        QRegularExpression(QStringLiteral("<script\\b[^>]*/?>"), QRegularExpression::CaseInsensitiveOption));

    QRegularExpression body(QStringLiteral("<body\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch bm = body.match(html);
    if (bm.hasMatch()) {
        QString bg = attribute(bm.captured(1), "bgcolor").trimmed();
        if (!bg.isEmpty()) out.background = QColor(bg);
    }

    // The shortest match ends at the first closing tag, or at the end of the page when there is
    // none. Only the first marquee is lifted out; later ones stay in the page's html.
    QRegularExpression mq(
        QStringLiteral("<marquee\\b([^>]*)>(.*?)(?:</marquee\\s*>|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    QRegularExpressionMatch mm = mq.match(html);
    if (mm.hasMatch()) {
        marquee_spec& m = out.marquee;
        QString attrs = mm.captured(1);
        m.present = true;
        m.html = mm.captured(2);
        m.style = attribute(attrs, "style");
        // The word must follow the start, a semicolon or a blank, so
        // "background-color:red;color:blue" gives blue.
        QRegularExpression colour(QStringLiteral("(?:^|[;\\s])color\\s*:\\s*([^;]+)"),
                                  QRegularExpression::CaseInsensitiveOption);
        QRegularExpressionMatch cm = colour.match(m.style);
        if (cm.hasMatch()) m.color = QColor(cm.captured(1).trimmed());
        QString dir = attribute(attrs, "direction").trimmed().toLower();
        if (dir == QLatin1String("right"))
            m.direction = marquee_spec::right;
        else if (dir == QLatin1String("up"))
            m.direction = marquee_spec::up;
        else if (dir == QLatin1String("down"))
            m.direction = marquee_spec::down;
        QString beh = attribute(attrs, "behavior").trimmed().toLower();
        if (beh == QLatin1String("slide"))
            m.behavior = marquee_spec::slide;
        else if (beh == QLatin1String("alternate"))
            m.behavior = marquee_spec::alternate;
        m.amount = std::max(1, number_or(attribute(attrs, "scrollamount"), 6));
        // A scrolldelay of 10 ends as 60 below, or stays 10 when truespeed is present.
        m.delay = std::max(1, number_or(attribute(attrs, "scrolldelay"), 85));
        // As browsers do, a delay below 60 ms is raised to 60 unless the
        // page asks for its true speed.
        if (m.delay < 60 && !has_word(attrs, "truespeed")) m.delay = 60;
        // 0 means no fixed height; reset_position then uses the height of the content.
        m.height = std::max(0, number_or(attribute(attrs, "height"), 0));
        html.remove(mm.capturedStart(0), mm.capturedLength(0));
    }
    out.html = html;
    return out;
}

// ---- the marquee --------------------------------------------------------------

MarqueeStrip::MarqueeStrip(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAutoFillBackground(false);
    setObjectName(QStringLiteral("mx_marquee"));
    hide();
}

// Publishes the strip's text and rectangle as widget properties. It must run after a change of x_
// or y_, as reset_position and step do, or the properties go stale.
void MarqueeStrip::placed() {
    setProperty("mx_text", doc_.toPlainText().simplified());
    setProperty("mx_text_rect", QRect(x_, y_, static_cast<int>(doc_.idealWidth() + 0.5),
                                      static_cast<int>(doc_.size().height() + 0.5)));
}

int MarqueeStrip::delay_ms() const noexcept { return spec_.delay; }

void MarqueeStrip::set(const marquee_spec& m, const QUrl& base) {
    spec_ = m;
    doc_.setBaseUrl(base);
    doc_.setDocumentMargin(0);
    doc_.setDefaultFont(font());
    QString css = m.style;
    // The emulation places the strip itself: positions in the style would
    // only fight it.
    doc_.setHtml(QStringLiteral("<div style=\"%1\">%2</div>").arg(css.toHtmlEscaped(), m.html));
    // The document has been replaced by now, so a page without a marquee does not keep the
    // previous page's text here.
    if (!m.present) {
        hide();
        return;
    }
    reset_position();
    show();
    raise();
}

void MarqueeStrip::reset_position() {
    QWidget* p = parentWidget();
    int w = p ? p->width() : width();
    bool vertical = spec_.direction == marquee_spec::up || spec_.direction == marquee_spec::down;
    // A vertical marquee wraps at the strip's width, unless its line is
    // wider: then it stays one line and, once it is in, moves left until
    // its end shows.
    doc_.setTextWidth(-1);
    // The width was just measured without wrapping. In a strip 200 wide, a vertical line of 300
    // sets wide_ and stays unwrapped, while one of 150 gets the text width 200.
    wide_ = vertical && doc_.idealWidth() > w;
    if (vertical && !wide_) doc_.setTextWidth(std::max(1, w));
    across_ = false;
    int cw = static_cast<int>(doc_.idealWidth() + 0.5);
    int ch = static_cast<int>(doc_.size().height() + 0.5);
    int h = spec_.height > 0 ? spec_.height : ch;
    // Must come before the switch, since the up case starts from the new height().
    setGeometry(0, 0, w, std::max(1, h));
    stopped_ = false;
    sign_ = 1;
    x_ = y_ = 0;
    // The text starts just outside the edge it enters from: with w 200 and cw 50, left starts at
    // 200 and right at -50.
    switch (spec_.direction) {
    case marquee_spec::left: x_ = w; break;
    case marquee_spec::right: x_ = -cw; break;
    case marquee_spec::up: y_ = height(); break;
    case marquee_spec::down: y_ = -ch; break;
    }
    placed();
    update();
}

void MarqueeStrip::step() {
    // The timer keeps ticking after a slide has ended; those ticks stop here until reset_position
    // clears stopped_.
    if (!spec_.present || stopped_) return;
    int w = width(), h = height();
    int cw = static_cast<int>(doc_.idealWidth() + 0.5);
    int ch = static_cast<int>(doc_.size().height() + 0.5);
    int a = spec_.amount;
    if (across_) {
        // Right to left until the line's end shows at the right edge, in
        // about 24 steps whatever its length, and there it stays.
        x_ -= std::max(a, (cw - w) / 24 + 1);
        // With cw 680, w 200 and amount 6 the step is 480 / 24 + 1 = 21, so the 23rd step passes
        // -480 and is set back to it.
        if (x_ <= w - cw) x_ = w - cw, across_ = false, stopped_ = true;
        placed();
        update();
        return;
    }
    switch (spec_.direction) {
    case marquee_spec::left:
        // With w 200, cw 50 and amount 6, a scroll reaches -52 on its 42nd step, is wholly out of
        // view and returns to 200; a slide stops at 0.
        x_ -= a * sign_;
        if (spec_.behavior == marquee_spec::slide && x_ <= 0)
            x_ = 0, stopped_ = true;
        else if (spec_.behavior == marquee_spec::alternate && (x_ <= 0 || x_ >= w - cw))
            sign_ = -sign_;
        else if (spec_.behavior == marquee_spec::scroll && x_ + cw < 0)
            x_ = w;
        break;
    case marquee_spec::right:
        // A slide ends flush with the right edge, at 150 for w 200 and cw 50. Text wider than the
        // strip ends at 0, so its beginning shows.
        x_ += a * sign_;
        if (spec_.behavior == marquee_spec::slide && x_ >= w - cw)
            x_ = std::max(0, w - cw), stopped_ = true;
        else if (spec_.behavior == marquee_spec::alternate && (x_ <= 0 || x_ >= w - cw))
            sign_ = -sign_;
        else if (spec_.behavior == marquee_spec::scroll && x_ > w)
            x_ = -cw;
        break;
    case marquee_spec::up:
        // A slide that reaches the top ends the vertical move. A wide line then sets across_
        // instead of stopped_, and the next tick takes the sideways branch above.
        y_ -= a * sign_;
        if (spec_.behavior == marquee_spec::slide && y_ <= 0)
            y_ = 0, stopped_ = !wide_, across_ = wide_;
        else if (spec_.behavior == marquee_spec::alternate && (y_ <= 0 || y_ >= h - ch))
            sign_ = -sign_;
        else if (spec_.behavior == marquee_spec::scroll && y_ + ch < 0)
            y_ = h;
        break;
    case marquee_spec::down:
        // A slide rests on the bottom edge: h 100 and ch 20 give 80. Without a height attribute
        // the strip is as high as its text, and the slide rests at 0.
        y_ += a * sign_;
        if (spec_.behavior == marquee_spec::slide && y_ >= h - ch)
            y_ = std::max(0, h - ch), stopped_ = !wide_, across_ = wide_;
        else if (spec_.behavior == marquee_spec::alternate && (y_ <= 0 || y_ >= h - ch))
            sign_ = -sign_;
        else if (spec_.behavior == marquee_spec::scroll && y_ > h)
            y_ = -ch;
        break;
    }
    placed();
    update();
}

void MarqueeStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setClipRect(rect());
    p.translate(x_, y_);
    QAbstractTextDocumentLayout::PaintContext ctx;
    if (spec_.color.isValid()) ctx.palette.setColor(QPalette::Text, spec_.color);
    doc_.documentLayout()->draw(&p, ctx);
}

void MarqueeStrip::mousePressEvent(QMouseEvent* e) {
    // Undoes the shift paintEvent applies, so the two must change together: with x_ at -40, a
    // press at 10 falls on document position 50.
    QPointF at = e->position() - QPointF(x_, y_);
    QString href = doc_.documentLayout()->anchorAt(at);
    if (!href.isEmpty()) PageView::follow(doc_.baseUrl().resolved(QUrl(href)));
    e->accept();
}

// ---- the page --------------------------------------------------------------------

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
    // QTextBrowser then only reports a clicked link instead of loading it, and follow decides what
    // happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& u) { PageView::follow(u); });
    strip_ = new MarqueeStrip(viewport());
}

PageView::~PageView() = default;

// Links of the page and of the marquee both end here, so one filter covers them; a URL without a
// scheme is dropped too.
void PageView::follow(const QUrl& url) {
    QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return;
    std::string target = mx::from_qstring(url.toString());
    win32::ui().shell_open(target.c_str());
}

QVariant PageView::loadResource(int type, const QUrl& name) {
    // Nothing remote is fetched while rendering: only local files (plain
    // paths, "file:" URLs and names relative to a local page) are read.
    QUrl u = name.isRelative() ? source().resolved(name) : name;
    if (!u.isEmpty() && !u.isLocalFile() && !u.scheme().isEmpty() && !u.isRelative()) return QVariant();
    if (u.isRelative()) {
        if (local_path_.empty()) return QVariant();
        QFileInfo base(QString::fromStdString(local_path_));
        // For the page "/a/b/page.htm" the name "img/x.png" becomes "/a/b/img/x.png". Only the
        // path part of the name is used, so a query is dropped.
        u = QUrl::fromLocalFile(base.absoluteDir().filePath(name.path()));
    }
    return QTextBrowser::loadResource(type, u);
}

void PageView::show_html(const QString& source, const QUrl& base) {
    page_parts parts = split_page(source);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, parts.background.isValid() ? parts.background : QColor(Qt::white));
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(true);
    document()->setBaseUrl(base);
    document()->setMetaInformation(QTextDocument::DocumentUrl, base.toString());
    setHtml(parts.html);
    // The font must be in place before set(), which copies it into the marquee's document;
    // restart_marquee comes last because it reads the state and delay that set() stored.
    strip_->setFont(font());
    strip_->set(parts.marquee, base);
    restart_marquee();
}

void PageView::show_link(const QString& target) {
    QString esc = target.toHtmlEscaped();
    show_html(QStringLiteral("<html><body><p><a href=\"%1\">%1</a></p></body></html>").arg(esc), QUrl());
}

void PageView::restart_marquee() {
    HWND self = mx::table_from_widget(this);
    if (!self) return;
    // SetTimer with an id already in use replaces that timer, so a new page's delay takes over; a
    // page without a marquee ends the timer the last one left.
    if (strip_->active())
        ::SetTimer(self, mx::kMarqueeTimer, static_cast<UINT>(strip_->delay_ms()), nullptr);
    else
        ::KillTimer(self, mx::kMarqueeTimer);
}

void PageView::step() { strip_->step(); }

QString PageView::shown_text() const {
    const QString marquee = strip_->text();
    return marquee.isEmpty() ? toPlainText() : toPlainText() + QLatin1Char('\n') + marquee;
}

void PageView::resizeEvent(QResizeEvent* e) {
    QTextBrowser::resizeEvent(e);
    // The edges and the wrapping depend on the width, so the marquee starts again from its entry
    // side, and a finished slide plays anew.
    if (strip_->active()) strip_->reset_position();
}

}  // namespace web
