// The ribbon's widgets: the bar paints its tab row and panel frames;
// elements are Qt controls placed on it by the layout. Widgets are made
// when the bar lays itself out and follow the element's state.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "mfc/base/restables.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {

struct ribbon_ui {
    QPointer<QWidget> widget;
    QPointer<QLabel> label;   // an edit's or combo's label
    QPointer<QWidget> popup;  // a collapsed panel's drop-down
};

namespace {
void forget_panel(QWidget* popup) noexcept;
}  // namespace

void ribbon_ui_free(ribbon_ui* ui) noexcept {
    if (!ui) return;
    // The drop-down goes first, without touching its panel (which is
    // being deleted), and with it the widgets of elements it holds.
    if (ui->popup) forget_panel(ui->popup);
    delete ui->popup.data();
    delete ui->label.data();
    delete ui->widget.data();
    delete ui;
}

int ribbon_text_width(LPCSTR text) {
    if (!text || !*text) return 0;
    if (!qApp) return static_cast<int>(std::strlen(text)) * 7;
    return QFontMetrics(QApplication::font()).horizontalAdvance(to_qstring(text));
}

namespace {

// Fixed colours, so pictures of the ribbon are the same everywhere.
const QColor kTabRow(240, 240, 240);
const QColor kPanelArea(219, 229, 241);
const QColor kActiveTab(219, 229, 241);
const QColor kBorder(160, 176, 196);
const QColor kAppButton(25, 85, 160);

constexpr int kRowHeight = 22;
constexpr int kCaptionHeight = 16;
// A large button stands as tall as three rows.
constexpr int kLargeHeight = 3 * kRowHeight + 4;

CMFCRibbonBar* bar_of(const QWidget* w) {
    return DYNAMIC_DOWNCAST(CMFCRibbonBar, CWnd::FromHandlePermanent(table_from_widget(w)));
}

class RibbonWidget : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override {
        CMFCRibbonBar* b = bar_of(this);
        int h =
            CMFCRibbonBar::tab_row_height + (b && b->IsMinimized() ? 0 : CMFCRibbonBar::panel_area_height);
        return QSize(400, h);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        CMFCRibbonBar* b = bar_of(this);
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), CMFCRibbonBar::tab_row_height), kTabRow);
        if (!b) return;
        if (!b->IsMinimized())
            p.fillRect(QRect(0, CMFCRibbonBar::tab_row_height, width(), CMFCRibbonBar::panel_area_height),
                       kPanelArea);
        p.setPen(Qt::black);
        for (int i = 0; i < b->GetCategoryCount(); ++i) {
            CRect r = b->GetTabRect(i);
            if (r.IsRectEmpty()) continue;
            QRect q(r.left, r.top, r.Width(), r.Height());
            CMFCRibbonCategory* c = b->GetCategory(i);
            if (c == b->GetActiveCategory()) {
                p.fillRect(q, kActiveTab);
                p.setPen(kBorder);
                p.drawLine(q.topLeft(), q.bottomLeft());
                p.drawLine(q.topLeft(), q.topRight());
                p.drawLine(q.topRight(), q.bottomRight());
            }
            p.setPen(Qt::black);
            p.drawText(q, Qt::AlignCenter, to_qstring(AfxRibbonDisplayText(c->GetName()).GetString()));
        }
        if (b->IsMinimized() || !b->GetActiveCategory()) return;
        for (CMFCRibbonPanel* panel : b->GetActiveCategory()->panels()) {
            if (!panel->m_ui || !panel->m_ui->widget) continue;
            QRect g = panel->m_ui->widget->geometry();
            p.setPen(kBorder);
            p.drawRect(g.adjusted(0, 0, -1, -1));
        }
    }
};

QWidget* make_ribbon(QWidget* parent, DWORD) { return new Hosted<RibbonWidget>(parent); }

QPixmap picture(CMFCRibbonBaseElement* e, bool large);
void open_panel(CMFCRibbonPanel* panel);

// The panel's frame: a transparent holder with its caption at the bottom,
// or, when collapsed, one drop-down button (the picture of its first
// element that has one, and an arrow) that opens the panel's elements
// below it.
class PanelWidget : public QWidget {
public:
    PanelWidget(QWidget* parent, CMFCRibbonPanel* panel) : QWidget(parent), panel_(panel) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRect cap(0, height() - kCaptionHeight, width(), kCaptionHeight);
        p.setPen(QColor(60, 60, 60));
        p.drawText(cap, Qt::AlignCenter, to_qstring(AfxRibbonDisplayText(panel_->GetName()).GetString()));
        if (!panel_->IsCollapsed()) return;
        QRect box(4, 4, width() - 9, height() - kCaptionHeight - 8);
        if (down_ || underMouse()) p.fillRect(box, QColor(236, 242, 250));
        p.setPen(kBorder);
        p.drawRect(box);
        QPixmap pic = first_picture(true);
        if (pic.isNull()) pic = first_picture(false);
        const int arrow_y = box.bottom() - 12;
        if (!pic.isNull()) {
            QSize size = pic.size().boundedTo(QSize(32, 32));
            p.drawPixmap(QRect(QPoint(box.center().x() - size.width() / 2, box.top() + 8), size), pic);
        }
        // The drop-down arrow.
        const int cx = box.center().x();
        QPolygon arrow;
        arrow << QPoint(cx - 4, arrow_y) << QPoint(cx + 4, arrow_y) << QPoint(cx, arrow_y + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        p.drawPolygon(arrow);
    }
    void mousePressEvent(QMouseEvent* ev) override {
        if (!panel_->IsCollapsed()) {
            ev->ignore();  // the bar hears it
            return;
        }
        ev->accept();
        open_panel(panel_);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

public:
    bool down_ = false;

private:
    // The first picture of the panel's shown elements (a group's buttons
    // too), large or small.
    QPixmap first_picture(bool large) const {
        for (CMFCRibbonBaseElement* e : panel_->elements()) {
            if (!e->IsVisible()) continue;
            QPixmap pic = picture(e, large);
            for (int i = 0;
                 pic.isNull() && DYNAMIC_DOWNCAST(CMFCRibbonButtonsGroup, e) && i < e->GetSubItemCount(); ++i)
                pic = picture(e->GetSubItem(i), large);
            if (!pic.isNull()) return pic;
        }
        return {};
    }
    CMFCRibbonPanel* panel_;
};

void hide_tree(CMFCRibbonBaseElement* e);

// Hides w. A widget that holds the keyboard focus (or holds the widget that
// does) lets it go first: hidden with it, Qt hands the focus on to the next
// widget of the chain, which may lie in a window behind (a query window
// under the output view), whose activation then takes the front and the
// ribbon's tab from the window the user picked.
void hide_unfocused(QWidget* w) {
    if (!w) return;
    if (QWidget* f = QApplication::focusWidget(); f && (f == w || w->isAncestorOf(f))) f->clearFocus();
    w->hide();
}

// A collapsed panel's drop-down: the panel's elements laid out as in the
// open panel, on the panel's colours with its caption at the bottom. It
// closes when the user clicks outside it or runs one of its commands.
class PanelPopup : public QFrame {
public:
    PanelPopup(QWidget* host, CMFCRibbonPanel* panel) : QFrame(host, Qt::Popup), panel_(panel) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        setFont(host->font());
    }
    CMFCRibbonPanel* panel() const { return panel_; }
    void forget() { panel_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kPanelArea);
        p.setPen(kBorder);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (!panel_) return;
        p.setPen(QColor(60, 60, 60));
        p.drawText(QRect(0, height() - kCaptionHeight, width(), kCaptionHeight), Qt::AlignCenter,
                   to_qstring(AfxRibbonDisplayText(panel_->GetName()).GetString()));
    }
    void showEvent(QShowEvent* ev) override {
        QFrame::showEvent(ev);
        if (auto* frame =
                panel_ && panel_->m_ui ? dynamic_cast<PanelWidget*>(panel_->m_ui->widget.data()) : nullptr) {
            frame->down_ = true;
            frame->update();
        }
    }
    void mousePressEvent(QMouseEvent* ev) override {
        // A click on the panel's own button closes the drop-down and does
        // not open it again.
        QWidget* button = panel_ && panel_->m_ui ? panel_->m_ui->widget.data() : nullptr;
        if (!rect().contains(ev->position().toPoint()) && button &&
            button->rect().contains(button->mapFromGlobal(ev->globalPosition().toPoint())))
            setAttribute(Qt::WA_NoMouseReplay);
        QFrame::mousePressEvent(ev);
    }
    void hideEvent(QHideEvent* ev) override {
        QFrame::hideEvent(ev);
        if (!panel_) return;
        // Its elements are shown nowhere now.
        for (CMFCRibbonBaseElement* e : panel_->elements()) hide_tree(e);
        if (auto* frame = panel_->m_ui ? dynamic_cast<PanelWidget*>(panel_->m_ui->widget.data()) : nullptr) {
            frame->down_ = false;
            frame->update();
        }
        // Key tips choosing among its elements end with it.
        CMFCRibbonCategory* c = panel_->GetParentCategory();
        if (CMFCRibbonBar* bar = c ? c->GetParentRibbonBar() : nullptr) bar->panel_closed(panel_);
    }

private:
    CMFCRibbonPanel* panel_;
};

void forget_panel(QWidget* popup) noexcept {
    if (auto* p = dynamic_cast<PanelPopup*>(popup)) p->forget();
}

// The panel's open drop-down, or null.
PanelPopup* open_popup_of(const CMFCRibbonPanel* panel) {
    if (!panel || !panel->m_ui || !panel->m_ui->popup || !panel->m_ui->popup->isVisible()) return nullptr;
    return static_cast<PanelPopup*>(panel->m_ui->popup.data());
}

// Closes the drop-down that holds w, if any: a command run from it
// closes it first.
void close_popup_holding(QWidget* w) {
    for (QWidget* up = w; up; up = up->parentWidget())
        if (auto* p = dynamic_cast<PanelPopup*>(up)) {
            p->hide();
            return;
        }
}

// ---- pictures ------------------------------------------------------------------

// The square images of a strip (as tall as the strip, side by side), cut
// once per bitmap resource.
const std::vector<QImage>& strip_images(UINT id) {
    static std::map<const void*, std::vector<QImage>> cut;
    static const std::vector<QImage> none;
    const asset_res* a = id ? find_asset("BITMAP", static_cast<int>(id)) : nullptr;
    if (!a || !a->data || !a->size) return none;
    auto it = cut.find(a->data);
    if (it != cut.end()) return it->second;
    std::vector<QImage> cells;
    QImage img;
    img.loadFromData(a->data, static_cast<int>(a->size));
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int s = img.height(), x = 0; s > 0 && x + s <= img.width(); x += s)
        cells.push_back(img.copy(x, 0, s, s));
    return cut.emplace(a->data, std::move(cells)).first->second;
}

// A button's picture: its icon at its own size, else its large or small
// image from its category's strip; null when it has none.
QPixmap picture(CMFCRibbonBaseElement* e, bool large) {
    auto* b = DYNAMIC_DOWNCAST(CMFCRibbonButton, e);
    if (!b) return {};
    if (HICON icon = b->GetIcon()) {
        const asset_res* a = find_asset("ICON", static_cast<int>(reinterpret_cast<UINT_PTR>(icon)));
        QPixmap p;
        if (a && a->data) p.loadFromData(a->data, static_cast<uint>(a->size));
        return large ? QPixmap() : p;
    }
    const int index = b->GetImageIndex(large);
    CMFCRibbonCategory* c = e->GetParentCategory();
    if (index < 0 || !c) return {};
    const std::vector<QImage>& cells = strip_images(c->image_strip(large));
    return index < static_cast<int>(cells.size()) ? QPixmap::fromImage(cells[static_cast<std::size_t>(index)])
                                                  : QPixmap();
}

// A picture as an icon whose disabled form is greyed: its colours made
// grey and faded to a third.
QIcon icon_of(const QPixmap& pic) {
    QImage grey = pic.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            int g = (qGray(row[x]) + 2 * 160) / 3;
            row[x] = qRgba(g, g, g, qAlpha(row[x]) / 3);
        }
    }
    QIcon icon(pic);
    icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
    return icon;
}

// How a button shows: a large picture above its label (a column of its
// own), a small picture before it, the picture alone (in a group of
// buttons, or without a label), or the label alone.
enum class look { text, small, large, picture_only };

bool in_group(CMFCRibbonBaseElement* e) {
    CMFCRibbonBaseElement* p = e->GetParentElement();
    return p && p->IsKindOf(RUNTIME_CLASS(CMFCRibbonButtonsGroup));
}

look look_of(CMFCRibbonBaseElement* e) {
    if (!DYNAMIC_DOWNCAST(CMFCRibbonButton, e) || (e->GetParentElement() && !in_group(e))) return look::text;
    if (!in_group(e) && !picture(e, true).isNull()) return look::large;
    if (picture(e, false).isNull()) return look::text;
    return in_group(e) || !*e->GetText() ? look::picture_only : look::small;
}

bool is_large(CMFCRibbonBaseElement* e) { return look_of(e) == look::large; }

// A large button's label on two lines when it is wider than its picture.
QString large_label(const QString& text, const QFontMetrics& fm) {
    if (fm.horizontalAdvance(text) <= 48) return text;
    int best = -1;
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == ' ' && (best < 0 || std::abs(2 * i - text.size()) < std::abs(2 * best - text.size())))
            best = i;
    return best < 0 ? text : text.left(best) + "\n" + text.mid(best + 1);
}

QString tip_of(CMFCRibbonBaseElement* e) {
    // Key tips show in the tooltip.
    QString tip = to_qstring(e->GetToolTipText());
    if (tip.isEmpty()) tip = to_qstring(AfxRibbonDisplayText(e->GetText()).GetString());
    if (*e->GetDescription()) tip += "\n" + to_qstring(e->GetDescription());
    if (*e->GetKeys()) tip += (tip.isEmpty() ? "" : " ") + QString("(%1)").arg(to_qstring(e->GetKeys()));
    return tip;
}

// Keys typed into the ribbon's own edits and combos reach the main frame
// first, as those of its windows do: its key tips (Alt, a tip's keys,
// Escape) and its accelerators. A key the frame takes goes no further.
class FrameKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* ev) override {
        if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::KeyRelease) return false;
        auto* k = static_cast<QKeyEvent*>(ev);
        const int key = k->key();
        UINT vk = 0;
        if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
            vk = static_cast<UINT>(key);
        else if (key == Qt::Key_Alt)
            vk = VK_MENU;
        else if (key == Qt::Key_Escape)
            vk = VK_ESCAPE;
        CWnd* main = AfxGetMainWnd();
        if (!vk || !main || !main->m_hWnd) return false;
        const bool alt = (k->modifiers() & Qt::AltModifier) || vk == VK_MENU;
        const bool down = ev->type() == QEvent::KeyPress;
        MSG m{};
        m.hwnd = main->m_hWnd;
        m.message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        m.wParam = vk;
        m.lParam = 1;
        return pretranslate(m);
    }
};

QObject* frame_keys() {
    static QPointer<FrameKeys> keys;
    if (!keys) keys = new FrameKeys(qApp);
    return keys;
}

// Makes the element's widget (and its label) on parent.
void ensure_widget(CMFCRibbonBaseElement* e, QWidget* parent) {
    if (!e->m_ui) e->m_ui = new ribbon_ui;
    ribbon_ui* ui = e->m_ui;
    if (ui->widget && ui->widget->parentWidget() != parent) {
        ui->widget->setParent(parent);
        if (ui->label) ui->label->setParent(parent);
    }
    if (ui->widget) return;
    std::string k = e->kind();
    if (auto* c = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, e)) {
        auto* w = new QComboBox(parent);
        w->setEditable(c->HasEditBox());
        QObject::connect(w, QOverload<int>::of(&QComboBox::activated), w, [c, w](int i) {
            close_popup_holding(w);
            c->user_select(i);
        });
        if (w->lineEdit())
            QObject::connect(w->lineEdit(), &QLineEdit::textEdited, w,
                             [c](const QString& s) { c->user_text(from_qstring(s).c_str()); });
        w->installEventFilter(frame_keys());
        if (w->lineEdit()) w->lineEdit()->installEventFilter(frame_keys());
        ui->widget = w;
    } else if (auto* ed = DYNAMIC_DOWNCAST(CMFCRibbonEdit, e)) {
        auto* w = new QLineEdit(parent);
        QObject::connect(w, &QLineEdit::textEdited, w,
                         [ed](const QString& s) { ed->user_text(from_qstring(s).c_str()); });
        QObject::connect(w, &QLineEdit::returnPressed, w, [ed, w] {
            close_popup_holding(w);
            ed->OnClick();
        });
        w->installEventFilter(frame_keys());
        ui->widget = w;
    } else if (k == "check") {
        auto* w = new QCheckBox(parent);
        QObject::connect(w, &QCheckBox::clicked, w, [e, w](bool) {
            w->setChecked(e->IsChecked());  // the update handler decides
            close_popup_holding(w);
            e->OnClick();
        });
        ui->widget = w;
    } else if (k == "label") {
        ui->widget = new QLabel(parent);
    } else if (k == "separator") {
        auto* f = new QFrame(parent);
        f->setFrameShape(QFrame::VLine);
        ui->widget = f;
    } else if (k == "group") {
        ui->widget = new QWidget(parent);  // holds nothing; the items sit on the panel
    } else {
        auto* w = new QToolButton(parent);
        w->setAutoRaise(true);
        w->setToolButtonStyle(Qt::ToolButtonTextOnly);  // so its size hint holds the label
        QObject::connect(w, &QToolButton::clicked, w, [e, w] {
            close_popup_holding(w);
            e->OnClick();
        });
        if (e->GetSubItemCount() > 0) {
            auto* m = new QMenu(w);
            w->setMenu(m);
            // A split button runs its own command; the arrow drops its items.
            auto* b = DYNAMIC_DOWNCAST(CMFCRibbonButton, e);
            w->setPopupMode(b && b->is_split() ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
        }
        ui->widget = w;
    }
    if ((DYNAMIC_DOWNCAST(CMFCRibbonEdit, e)) && *e->GetText()) ui->label = new QLabel(parent);
    ribbon_sync(e);
}

void hide_tree(CMFCRibbonBaseElement* e) {
    e->set_rect(CRect(0, 0, 0, 0));
    if (e->m_ui) {
        hide_unfocused(e->m_ui->widget);
        hide_unfocused(e->m_ui->label);
    }
    for (int i = 0; i < e->GetSubItemCount(); ++i) hide_tree(e->GetSubItem(i));
}

// An edit's or combo's label: its text and a gap before the box.
int label_width(const ribbon_ui* ui) { return ui->label ? ui->label->sizeHint().width() + 6 : 0; }

// The width e needs in a row, from its widget in the widget's own font:
// the whole label with its check box, menu arrow or picture and margins;
// an edit or combo adds its label to the box's own width.
int fit_width(CMFCRibbonBaseElement* e, QWidget* parent) {
    if (!e->IsVisible()) return 0;
    ensure_widget(e, parent);
    ribbon_ui* ui = e->m_ui;
    if (auto* g = DYNAMIC_DOWNCAST(CMFCRibbonButtonsGroup, e)) {
        int w = 0;
        for (int i = 0; i < g->GetCount(); ++i)
            if (int b = fit_width(g->GetButton(i), parent)) w += b + 2;
        return std::max(w - 2, 0);
    }
    if (auto* ed = DYNAMIC_DOWNCAST(CMFCRibbonEdit, e))
        return label_width(ui) + (ed->GetWidth() > 0 ? ed->GetWidth() : 80);
    if (DYNAMIC_DOWNCAST(CMFCRibbonSeparator, e)) return e->default_width();
    int w = ui->widget->sizeHint().width();
    if (auto* b = DYNAMIC_DOWNCAST(CMFCRibbonButton, e)) {
        // A picture the widget shows is in its size hint; one the strips
        // lack keeps room before the label all the same.
        bool shown = !static_cast<QToolButton*>(ui->widget.data())->icon().isNull();
        if (!shown && (b->GetIcon() || b->GetImageIndex(FALSE) >= 0 || b->GetImageIndex(TRUE) >= 0)) w += 20;
        if (b->GetSubItemCount() > 0 && !b->is_split()) w += 12;
        w = std::max(w, 24);
    }
    return w;
}

// Places e at (x, y) in a row of height kRowHeight, fit_width wide;
// answers that width.
int place(CMFCRibbonBaseElement* e, QWidget* parent, int x, int y, bool show) {
    if (!e->IsVisible()) {
        hide_tree(e);
        return 0;
    }
    const int width = fit_width(e, parent);
    ribbon_ui* ui = e->m_ui;
    if (auto* g = DYNAMIC_DOWNCAST(CMFCRibbonButtonsGroup, e)) {
        hide_unfocused(ui->widget);
        int w = 0;
        for (int i = 0; i < g->GetCount(); ++i)
            if (int b = place(g->GetButton(i), parent, x + w, y, show)) w += b + 2;
        g->set_rect(show ? CRect(x, y, x + width, y + kRowHeight) : CRect(0, 0, 0, 0));
        return width;
    }
    int label_w = label_width(ui);
    if (ui->label) {
        ui->label->setGeometry(x, y, label_w, kRowHeight);
        ui->label->setVisible(show);
    }
    const int height = is_large(e) ? kLargeHeight : kRowHeight;
    ui->widget->setGeometry(x + label_w, y, width - label_w, height);
    ui->widget->setVisible(show);
    e->set_rect(show ? CRect(x, y, x + width, y + height) : CRect(0, 0, 0, 0));
    return width;
}

}  // namespace

void ribbon_register() { register_widget_factory("MxRibbonBar", &make_ribbon); }

void ribbon_sync(CMFCRibbonBaseElement* e) {
    // An item of a drop-down menu has no widget of its own: its button
    // makes its menu again, with the item's new state.
    if (e && (!e->m_ui || !e->m_ui->widget) && e->GetParentElement()) e = e->GetParentElement();
    if (!e || !e->m_ui || !e->m_ui->widget) return;
    QWidget* w = e->m_ui->widget;
    QString text = to_qstring(AfxRibbonDisplayText(e->GetText()).GetString());
    w->setEnabled(!e->IsDisabled());
    w->setToolTip(tip_of(e));
    if (e->m_ui->label) {
        e->m_ui->label->setText(text);
        e->m_ui->label->setEnabled(!e->IsDisabled());
    }
    if (auto* c = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, e)) {
        auto* q = static_cast<QComboBox*>(w);
        QSignalBlocker block(q);
        q->clear();
        for (INT_PTR i = 0; i < c->GetCount(); ++i)
            q->addItem(to_qstring(AfxRibbonDisplayText(c->GetItem(static_cast<int>(i))).GetString()));
        q->setCurrentIndex(c->GetCurSel());
        if (q->isEditable()) q->setEditText(to_qstring(c->GetEditText().GetString()));
        q->setMaxVisibleItems(std::max(1, c->GetDropDownHeight() / kRowHeight));
    } else if (auto* ed = DYNAMIC_DOWNCAST(CMFCRibbonEdit, e)) {
        auto* q = static_cast<QLineEdit*>(w);
        if (from_qstring(q->text()) != ed->GetEditText().GetString())
            q->setText(to_qstring(ed->GetEditText().GetString()));
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        cb->setText(text);
        cb->setChecked(e->IsChecked());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* b = qobject_cast<QToolButton*>(w)) {
        const look how = look_of(e);
        QPixmap pic = picture(e, how == look::large);
        b->setIcon(pic.isNull() ? QIcon() : icon_of(pic));
        if (!pic.isNull()) b->setIconSize(pic.size());
        b->setToolButtonStyle(how == look::large          ? Qt::ToolButtonTextUnderIcon
                              : how == look::small        ? Qt::ToolButtonTextBesideIcon
                              : how == look::picture_only ? Qt::ToolButtonIconOnly
                                                          : Qt::ToolButtonTextOnly);
        b->setText(how == look::large ? large_label(text, b->fontMetrics()) : text);
        b->setCheckable(e->IsChecked() || (DYNAMIC_DOWNCAST(CMFCRibbonButton, e) &&
                                           static_cast<CMFCRibbonButton*>(e)->is_toggle()));
        b->setChecked(e->IsChecked());
        if (QMenu* m = b->menu()) {
            m->clear();
            for (int i = 0; i < e->GetSubItemCount(); ++i) {
                CMFCRibbonBaseElement* s = e->GetSubItem(i);
                QAction* a = m->addAction(to_qstring(AfxRibbonDisplayText(s->GetText()).GetString()));
                a->setData(static_cast<qulonglong>(s->GetID()));  // the command, as menus carry it
                QPixmap pic = picture(s, false);
                if (!pic.isNull()) a->setIcon(icon_of(pic));
                // A button shows the check its update handler gives it.
                a->setCheckable(s->IsKindOf(RUNTIME_CLASS(CMFCRibbonCheckBox)) || s->IsChecked());
                a->setChecked(s->IsChecked());
                a->setEnabled(!s->IsDisabled());
                QObject::connect(a, &QAction::triggered, m, [s, m] {
                    close_popup_holding(m->parentWidget());
                    s->OnClick();
                });
            }
        }
    }
}

void ribbon_focus(CMFCRibbonBaseElement* e) {
    if (!e) return;
    // An element of a collapsed panel: its drop-down opens first.
    CMFCRibbonPanel* panel = e->GetParentPanel();
    for (CMFCRibbonBaseElement* up = e; !panel && up; up = up->GetParentElement())
        panel = up->GetParentPanel();
    if (panel && panel->IsCollapsed() && !open_popup_of(panel)) open_panel(panel);
    if (e->m_ui && e->m_ui->widget) e->m_ui->widget->setFocus(Qt::ShortcutFocusReason);
}

namespace {

// An item of the application menu runs its command as a menu's command
// arrives: posted, after the menu's own handling of the click has
// returned. Run from inside that handling, a command that closes the frame
// (Exit) frees the menu, and one that runs a dialog lets the ribbon lay
// itself out meanwhile, which fills the menu anew; either way the action
// the menu is still activating is freed under it.
void post_command(const CMFCRibbonBaseElement* e) {
    if (!e || e->GetID() == 0 || e->IsDisabled()) return;
    CMFCRibbonBar* bar = e->GetTopLevelRibbonBar();
    CFrameWnd* f = bar ? bar->target_frame() : nullptr;
    if (f && f->m_hWnd) ::PostMessage(f->m_hWnd, WM_COMMAND, MAKEWPARAM(e->GetID(), 0), 0);
}

// The application menu's items from the main category, with their
// pictures and the states of their last update.
void fill_application_menu(CMFCRibbonBar* bar, QMenu* m) {
    m->clear();
    if (CMFCRibbonCategory* main = bar->GetMainCategory())
        for (CMFCRibbonPanel* p : main->panels())
            for (CMFCRibbonBaseElement* e : p->elements()) {
                if (e->GetID() == 0) continue;
                QAction* a = m->addAction(to_qstring(AfxRibbonDisplayText(e->GetText()).GetString()));
                QPixmap pic = picture(e, false);
                if (pic.isNull()) pic = picture(e, true);
                if (!pic.isNull()) a->setIcon(icon_of(pic));
                a->setEnabled(!e->IsDisabled());
                QObject::connect(a, &QAction::triggered, m, [e] { post_command(e); });
            }
}

// The application button at the left of the tab row, its menu made from
// the main category; answers where the tabs start.
int layout_application_button(CMFCRibbonBar* bar, QWidget* host) {
    CMFCRibbonApplicationButton* app = bar->GetApplicationButton();
    if (!app) return 0;
    ensure_widget(app, host);
    auto* b = static_cast<QToolButton*>(app->m_ui->widget.data());
    if (!b->menu()) {
        auto* m = new QMenu(b);
        b->setMenu(m);
        b->setPopupMode(QToolButton::InstantPopup);
        // Opened: the items as their update handlers left them.
        QObject::connect(m, &QMenu::aboutToShow, m, [bar, m] { fill_application_menu(bar, m); });
    }
    // An open menu keeps its items: they fill anew when it opens next.
    if (!b->menu()->isVisible()) fill_application_menu(bar, b->menu());
    b->setStyleSheet(
        QString("QToolButton { background: %1; color: white; border: none; }").arg(kAppButton.name()));
    int w = b->fontMetrics().horizontalAdvance(b->text()) + 24;
    b->setGeometry(0, 0, w, CMFCRibbonBar::tab_row_height);
    b->show();
    return w + 4;
}

// The rectangles of the visible tabs, from x on.
void layout_tabs(CMFCRibbonBar* bar, QWidget* host, int x) {
    const int n = bar->GetCategoryCount();
    bar->m_tabRects.assign(static_cast<std::size_t>(n), CRect(0, 0, 0, 0));
    for (int i = 0; i < n; ++i) {
        CMFCRibbonCategory* c = bar->GetCategory(i);
        if (c == bar->GetMainCategory() || !c->IsVisible()) continue;
        int w = host->fontMetrics().horizontalAdvance(
                    to_qstring(AfxRibbonDisplayText(c->GetName()).GetString())) +
                20;
        bar->m_tabRects[static_cast<std::size_t>(i)] = CRect(x, 2, x + w, CMFCRibbonBar::tab_row_height);
        x += w;
    }
}

constexpr int kMdiButton = 22;

// The buttons of a maximised MDI child: minimise, restore and close, in a
// strip made once per bar.
QWidget* mdi_strip(CMFCRibbonBar* bar, QWidget* host) {
    if (!bar->m_mdi_ui) bar->m_mdi_ui = new ribbon_ui;
    if (QWidget* strip = bar->m_mdi_ui->widget) return strip;
    static const struct {
        QStyle::StandardPixmap icon;
        const char* tip;
    } kButtons[CMFCRibbonBar::mdi_button_count] = {
        {QStyle::SP_TitleBarMinButton, "Minimize"},
        {QStyle::SP_TitleBarNormalButton, "Restore"},
        {QStyle::SP_TitleBarCloseButton, "Close"},
    };
    auto* strip = new QWidget(host);
    for (int i = 0; i < CMFCRibbonBar::mdi_button_count; ++i) {
        auto* b = new QToolButton(strip);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIcon(host->style()->standardIcon(kButtons[i].icon, nullptr, b));
        b->setToolTip(kButtons[i].tip);
        b->setAccessibleName(kButtons[i].tip);
        b->setGeometry(i * kMdiButton, 0, kMdiButton, CMFCRibbonBar::tab_row_height - 4);
        QObject::connect(b, &QToolButton::clicked, b, [bar, i] { bar->on_mdi_button(i); });
    }
    strip->resize(CMFCRibbonBar::mdi_button_count * kMdiButton, CMFCRibbonBar::tab_row_height - 4);
    bar->m_mdi_ui->widget = strip;
    return strip;
}

// The right end of the tab row: the maximised child's buttons, then the
// bar's own tab-row elements right-aligned before them.
void layout_tab_row_right(CMFCRibbonBar* bar, QWidget* host) {
    int right = host->width() - 2;
    for (CRect& rc : bar->m_mdiRects) rc.SetRectEmpty();
    if (bar->maximized_child()) {
        QWidget* strip = mdi_strip(bar, host);
        right -= strip->width();
        strip->move(right, 2);
        strip->show();
        strip->raise();
        for (int i = 0; i < CMFCRibbonBar::mdi_button_count; ++i)
            bar->m_mdiRects[i] = CRect(right + i * kMdiButton, 2, right + (i + 1) * kMdiButton,
                                       CMFCRibbonBar::tab_row_height - 2);
        right -= 4;
    } else if (bar->m_mdi_ui && bar->m_mdi_ui->widget) {
        bar->m_mdi_ui->widget->hide();
    }
    for (auto it = bar->tab_elements().rbegin(); it != bar->tab_elements().rend(); ++it) {
        right -= fit_width(*it, host);
        place(*it, host, right, 1, true);
        right -= 2;
    }
}

// The width of a panel's elements: columns of up to three rows, each as
// wide as its widest element; a separator ends a column, and a large
// button stands in a column of its own.
int panel_content_width(CMFCRibbonPanel* p, QWidget* host) {
    int row = 0, col_w = 0, content = 0;
    for (CMFCRibbonBaseElement* e : p->elements()) {
        if (!e->IsVisible()) continue;
        int w = fit_width(e, host);
        if (DYNAMIC_DOWNCAST(CMFCRibbonSeparator, e) || is_large(e)) {
            content += col_w + (col_w ? 4 : 0) + w + (is_large(e) ? 4 : 0);
            row = 0;
            col_w = 0;
            continue;
        }
        col_w = std::max(col_w, w);
        if (++row == 3) {
            content += col_w + 4;
            row = 0;
            col_w = 0;
        }
    }
    return content + col_w;
}

// Moves the shown rectangles of e's tree by (dx, dy).
void shift_rects(CMFCRibbonBaseElement* e, int dx, int dy) {
    CRect rc = e->GetRect();
    if (!rc.IsRectEmpty()) {
        rc.OffsetRect(dx, dy);
        e->set_rect(rc);
    }
    for (int i = 0; i < e->GetSubItemCount(); ++i) shift_rects(e->GetSubItem(i), dx, dy);
}

// Places the panel's elements column by column from (x, top).
void place_panel_elements(CMFCRibbonPanel* p, QWidget* host, int x, int top) {
    int ex = x + 4, ey = top + 2;
    int row = 0, col_w = 0;
    for (CMFCRibbonBaseElement* e : p->elements()) {
        if (!e->IsVisible()) {
            hide_tree(e);
            continue;
        }
        if (DYNAMIC_DOWNCAST(CMFCRibbonSeparator, e) || is_large(e)) {
            ex += col_w + (col_w ? 4 : 0);
            ex += place(e, host, ex, top + 2, true) + (is_large(e) ? 4 : 0);
            row = 0;
            col_w = 0;
            ey = top + 2;
            continue;
        }
        col_w = std::max(col_w, place(e, host, ex, ey, true));
        ey += kRowHeight + 2;
        if (++row == 3) {
            ex += col_w + 4;
            row = 0;
            col_w = 0;
            ey = top + 2;
        }
    }
}

// The panel's caption with its margins, and the width of a collapsed
// panel's button at least.
int caption_width(CMFCRibbonPanel* p, const QWidget* w) {
    return w->fontMetrics().horizontalAdvance(to_qstring(AfxRibbonDisplayText(p->GetName()).GetString())) +
           12;
}
constexpr int kCollapsedWidth = 48;

// The width of the open panel: its elements (measured on parent, where
// their widgets live) or its caption, whichever is wider.
int panel_width(CMFCRibbonPanel* p, QWidget* parent) {
    return std::max(panel_content_width(p, parent) + 8, caption_width(p, parent));
}

// The drop-down's elements laid out on it, the drop-down sized to them and
// placed below the panel's button, kept inside the screen's work area.
// The elements' rectangles stay in the bar's client coordinates.
void place_popup(CMFCRibbonBar* bar, CMFCRibbonPanel* p, PanelPopup* popup, QWidget* host) {
    (void)bar;
    const QSize size(panel_width(p, popup), CMFCRibbonBar::panel_area_height - 4);
    const CRect rc = p->GetRect();
    QPoint at = host->mapToGlobal(QPoint(rc.left, rc.bottom + 1));
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) screen = host->screen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        at.setX(std::max(area.left(), std::min(at.x(), area.right() + 1 - size.width())));
        if (at.y() + size.height() > area.bottom() + 1)
            at.setY(host->mapToGlobal(QPoint(0, rc.top)).y() - size.height());
        at.setY(std::max(area.top(), at.y()));
    }
    popup->setGeometry(QRect(at, size));
    place_panel_elements(p, popup, 0, 0);
    const QPoint origin = at - host->mapToGlobal(QPoint(0, 0));
    for (CMFCRibbonBaseElement* e : p->elements()) shift_rects(e, origin.x(), origin.y());
}

// The panels of category c: shown from left to right when it is the
// shown tab (a panel that does not fit collapses into one button),
// hidden otherwise.
void layout_panels(CMFCRibbonBar* bar, CMFCRibbonCategory* c, QWidget* host) {
    bool shown = c == bar->GetActiveCategory() && !bar->IsMinimized() && c != bar->GetMainCategory();
    const std::vector<CMFCRibbonPanel*>& panels = c->panels();
    if (!shown) {
        for (CMFCRibbonPanel* p : panels) {
            p->set_rect(CRect(0, 0, 0, 0));
            if (p->m_ui && p->m_ui->widget) hide_unfocused(p->m_ui->widget);
            if (PanelPopup* popup = open_popup_of(p)) hide_unfocused(popup);
            for (CMFCRibbonBaseElement* e : p->elements()) hide_tree(e);
        }
        return;
    }
    // Each panel's width open and folded; when they do not all fit open,
    // panels fold from the right, as few as need to (one that gains nothing
    // by folding stays open).
    const std::size_t n = panels.size();
    std::vector<int> open_w(n), folded_w(n);
    std::vector<bool> fold(n, false);
    int total = 2;
    for (std::size_t i = 0; i < n; ++i) {
        CMFCRibbonPanel* p = panels[i];
        if (!p->m_ui) p->m_ui = new ribbon_ui;
        if (!p->m_ui->widget) p->m_ui->widget = new PanelWidget(host, p);
        // An open drop-down keeps its elements while they are measured.
        PanelPopup* popup = open_popup_of(p);
        open_w[i] = panel_width(p, popup ? static_cast<QWidget*>(popup) : host);
        folded_w[i] = std::max(caption_width(p, p->m_ui->widget), kCollapsedWidth);
        total += open_w[i] + 2;
    }
    for (std::size_t i = n; i-- > 0 && host->width() > 0 && total > host->width();) {
        if (open_w[i] <= folded_w[i]) continue;
        fold[i] = true;
        total -= open_w[i] - folded_w[i];
    }
    const int top = CMFCRibbonBar::tab_row_height + 2;
    int px = 2;
    for (std::size_t i = 0; i < n; ++i) {
        CMFCRibbonPanel* p = panels[i];
        QWidget* frame = p->m_ui->widget;
        PanelPopup* popup = open_popup_of(p);
        const bool collapse = fold[i];
        const int pw = collapse ? folded_w[i] : open_w[i];
        p->set_collapsed(collapse);
        frame->setGeometry(px, top, pw, CMFCRibbonBar::panel_area_height - 4);
        p->set_rect(CRect(px, top, px + pw, top + CMFCRibbonBar::panel_area_height - 4));
        frame->show();
        frame->lower();
        frame->update();
        if (popup && !collapse) popup->hide();
        if (popup && collapse)
            place_popup(bar, p, popup, host);
        else if (collapse)
            for (CMFCRibbonBaseElement* e : p->elements()) hide_tree(e);
        else
            place_panel_elements(p, host, px, top);
        px += pw + 2;
    }
}

}  // namespace

namespace {

// Opens the collapsed panel's drop-down below its button; a panel that is
// not collapsed (or not shown) opens nothing.
void open_panel(CMFCRibbonPanel* panel) {
    CMFCRibbonCategory* c = panel ? panel->GetParentCategory() : nullptr;
    CMFCRibbonBar* bar = c ? c->GetParentRibbonBar() : nullptr;
    window_record* r = bar && bar->m_hWnd ? table_get(bar->m_hWnd) : nullptr;
    if (!r || !r->widget || !panel->IsCollapsed() || panel->GetRect().IsRectEmpty()) return;
    QWidget* host = r->widget;
    if (!panel->m_ui) panel->m_ui = new ribbon_ui;
    if (!panel->m_ui->popup) {
        panel->m_ui->popup = new PanelPopup(host, panel);
        // The drop-down holds the keyboard while it is open: the frame's
        // key tips still hear the keys typed.
        panel->m_ui->popup->installEventFilter(frame_keys());
    }
    auto* popup = static_cast<PanelPopup*>(panel->m_ui->popup.data());
    place_popup(bar, panel, popup, host);
    popup->show();
    popup->raise();
    // The elements show the states of the last update.
    bar->update_cmd_ui();
}

}  // namespace

void ribbon_layout(CMFCRibbonBar* bar) {
    window_record* r = bar && bar->m_hWnd ? table_get(bar->m_hWnd) : nullptr;
    if (!r || !r->widget) return;
    QWidget* host = r->widget;
    layout_tabs(bar, host, layout_application_button(bar, host));
    layout_tab_row_right(bar, host);
    for (int i = 0; i < bar->GetCategoryCount(); ++i) layout_panels(bar, bar->GetCategory(i), host);
    host->update();
}

void ribbon_show_keytips(CMFCRibbonBar* bar) {
    window_record* r = bar && bar->m_hWnd ? table_get(bar->m_hWnd) : nullptr;
    if (!r || !r->widget) return;
    QWidget* host = r->widget;
    // The tips on the bar and on its drop-downs.
    for (QLabel* old : host->findChildren<QLabel*>(QStringLiteral("mx_keytip"))) delete old;
    for (const CMFCRibbonBar::keytip& k : bar->GetShownKeyTips()) {
        // Where the tip's element, collapsed panel or tab shows: in the bar,
        // or in the drop-down that holds the element (a window of its own
        // over the bar); none while it is not shown.
        QRect at;
        QWidget* holder = host;
        if (k.panel) {
            const CRect rc = k.panel->GetRect();
            at = QRect(rc.left, rc.top, rc.Width(), std::max(0, rc.Height() - kCaptionHeight));
        } else if (!k.element) {
            const CRect rc = bar->GetTabRect(k.category);
            at = QRect(rc.left, rc.top, rc.Width(), rc.Height());
        } else if (k.element->m_ui && k.element->m_ui->widget && k.element->m_ui->widget->isVisible()) {
            QWidget* w = k.element->m_ui->widget;
            if (dynamic_cast<PanelPopup*>(w->window())) holder = w->window();
            at = QRect(w->mapTo(holder, QPoint(0, 0)), w->size());
        } else if (!k.element->GetRect().IsRectEmpty()) {
            const CRect rc = k.element->GetRect();
            at = QRect(rc.left, rc.top, rc.Width(), rc.Height());
        }
        if (at.isEmpty()) continue;
        auto* tip = new QLabel(to_qstring(k.keys.GetString()), holder);
        tip->setObjectName(QStringLiteral("mx_keytip"));
        tip->setAttribute(Qt::WA_TransparentForMouseEvents);
        tip->setStyleSheet(
            QStringLiteral("QLabel { background: #fff8c8; color: black; border: 1px solid #606060;"
                           " padding: 0px 3px; font-weight: bold; }"));
        tip->adjustSize();
        const QSize sz = tip->size();
        int x = at.center().x() - sz.width() / 2, y = at.bottom() - sz.height() / 2;
        x = std::clamp(x, 0, std::max(0, holder->width() - sz.width()));
        y = std::clamp(y, 0, std::max(0, holder->height() - sz.height()));
        tip->move(x, y);
        tip->show();
        tip->raise();
    }
}

void ribbon_open_application_menu(CMFCRibbonBar* bar) {
    CMFCRibbonApplicationButton* app = bar ? bar->GetApplicationButton() : nullptr;
    if (!app || !app->m_ui || !app->m_ui->widget) return;
    QPointer<QToolButton> b = static_cast<QToolButton*>(app->m_ui->widget.data());
    // The menu's own loop starts after the key's handling, as after a click.
    QTimer::singleShot(0, b, [b] {
        if (b && b->isVisible()) b->showMenu();
    });
}

void ribbon_open_panel(CMFCRibbonPanel* panel) { open_panel(panel); }
void ribbon_close_panel(CMFCRibbonPanel* panel) {
    if (PanelPopup* popup = open_popup_of(panel)) popup->hide();
}
bool ribbon_panel_dropped(const CMFCRibbonPanel* panel) { return open_popup_of(panel) != nullptr; }

void ribbon_host_mdi_buttons(CMFCRibbonBar* bar, bool on) {
    // A maximised child leaves its caption to the frame: its buttons move
    // to the tab row and its title to the frame's ("title - [child]").
    window_record* r = bar && bar->m_hWnd ? table_get(bar->m_hWnd) : nullptr;
    if (r && r->widget) r->widget->window()->setAttribute(Qt::WA_CanHostQMdiSubWindowTitleBar, on);
}

}  // namespace mx
