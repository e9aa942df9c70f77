// The ribbon's widgets: the bar paints its tab row and panel frames;
// elements are Qt controls placed on it by the layout. Widgets are made
// when the bar lays itself out and follow the element's state.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <cstring>

#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/qtbridge.h"

namespace mx {

struct ribbon_ui {
    QPointer<QWidget> widget;
    QPointer<QLabel> label;  // an edit's or combo's label
};

void ribbon_ui_free(ribbon_ui* ui) noexcept {
    if (!ui) return;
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

CMFCRibbonBar* bar_of(const QWidget* w) {
    return DYNAMIC_DOWNCAST(CMFCRibbonBar, CWnd::FromHandlePermanent(table_from_widget(w)));
}

class RibbonWidget : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override {
        CMFCRibbonBar* b = bar_of(this);
        int h = CMFCRibbonBar::tab_row_height + (b && b->IsMinimized() ? 0 : CMFCRibbonBar::panel_area_height);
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

// The panel's frame: a transparent holder with its caption at the bottom,
// or one drop-down button when collapsed.
class PanelWidget : public QWidget {
public:
    PanelWidget(QWidget* parent, CMFCRibbonPanel* panel) : QWidget(parent), panel_(panel) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QRect cap(0, height() - kCaptionHeight, width(), kCaptionHeight);
        p.setPen(QColor(60, 60, 60));
        p.drawText(cap, Qt::AlignCenter, to_qstring(AfxRibbonDisplayText(panel_->GetName()).GetString()));
        if (panel_->IsCollapsed()) {
            p.setPen(kBorder);
            p.drawRect(QRect(4, 4, width() - 9, height() - kCaptionHeight - 8));
        }
    }

private:
    CMFCRibbonPanel* panel_;
};

QString tip_of(CMFCRibbonBaseElement* e) {
    // Key tips show in the tooltip.
    QString tip = to_qstring(e->GetToolTipText());
    if (tip.isEmpty()) tip = to_qstring(AfxRibbonDisplayText(e->GetText()).GetString());
    if (*e->GetDescription()) tip += "\n" + to_qstring(e->GetDescription());
    if (*e->GetKeys()) tip += (tip.isEmpty() ? "" : " ") + QString("(%1)").arg(to_qstring(e->GetKeys()));
    return tip;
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
        QObject::connect(w, QOverload<int>::of(&QComboBox::activated), w, [c](int i) { c->user_select(i); });
        if (w->lineEdit())
            QObject::connect(w->lineEdit(), &QLineEdit::textEdited, w,
                             [c](const QString& s) { c->user_text(from_qstring(s).c_str()); });
        ui->widget = w;
    } else if (auto* ed = DYNAMIC_DOWNCAST(CMFCRibbonEdit, e)) {
        auto* w = new QLineEdit(parent);
        QObject::connect(w, &QLineEdit::textEdited, w, [ed](const QString& s) { ed->user_text(from_qstring(s).c_str()); });
        QObject::connect(w, &QLineEdit::returnPressed, w, [ed] { ed->OnClick(); });
        ui->widget = w;
    } else if (k == "check") {
        auto* w = new QCheckBox(parent);
        QObject::connect(w, &QCheckBox::clicked, w, [e, w](bool) {
            w->setChecked(e->IsChecked());  // the update handler decides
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
        QObject::connect(w, &QToolButton::clicked, w, [e] { e->OnClick(); });
        if (e->GetSubItemCount() > 0) {
            auto* m = new QMenu(w);
            w->setMenu(m);
            w->setPopupMode(QToolButton::InstantPopup);
        }
        ui->widget = w;
    }
    if ((DYNAMIC_DOWNCAST(CMFCRibbonEdit, e)) && *e->GetText()) ui->label = new QLabel(parent);
    ribbon_sync(e);
}

void hide_tree(CMFCRibbonBaseElement* e) {
    if (e->m_ui) {
        if (e->m_ui->widget) e->m_ui->widget->hide();
        if (e->m_ui->label) e->m_ui->label->hide();
    }
    for (int i = 0; i < e->GetSubItemCount(); ++i) hide_tree(e->GetSubItem(i));
}

// Places e at (x, y) in a row of height kRowHeight; answers its width.
int place(CMFCRibbonBaseElement* e, QWidget* parent, int x, int y, bool show) {
    if (!e->IsVisible()) {
        hide_tree(e);
        return 0;
    }
    ensure_widget(e, parent);
    ribbon_ui* ui = e->m_ui;
    if (auto* g = DYNAMIC_DOWNCAST(CMFCRibbonButtonsGroup, e)) {
        ui->widget->hide();
        int w = 0;
        for (int i = 0; i < g->GetCount(); ++i) w += place(g->GetButton(i), parent, x + w, y, show) + 2;
        return std::max(w - 2, 0);
    }
    int label_w = 0;
    if (ui->label) {
        label_w = ribbon_text_width(AfxRibbonDisplayText(e->GetText())) + 6;
        ui->label->setGeometry(x, y, label_w, kRowHeight);
        ui->label->setVisible(show);
    }
    int w = e->default_width() - label_w;
    if (auto* ed = DYNAMIC_DOWNCAST(CMFCRibbonEdit, e)) w = ed->GetWidth() > 0 ? ed->GetWidth() : 80;
    ui->widget->setGeometry(x + label_w, y, w, kRowHeight);
    ui->widget->setVisible(show);
    return label_w + w;
}

}  // namespace

void ribbon_register() { register_widget_factory("MxRibbonBar", &make_ribbon); }

void ribbon_sync(CMFCRibbonBaseElement* e) {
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
        if (from_qstring(q->text()) != ed->GetEditText().GetString()) q->setText(to_qstring(ed->GetEditText().GetString()));
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        cb->setText(text);
        cb->setChecked(e->IsChecked());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(text);
    } else if (auto* b = qobject_cast<QToolButton*>(w)) {
        b->setText(text);
        b->setCheckable(e->IsChecked() || (DYNAMIC_DOWNCAST(CMFCRibbonButton, e) &&
                                           static_cast<CMFCRibbonButton*>(e)->is_toggle()));
        b->setChecked(e->IsChecked());
        if (QMenu* m = b->menu()) {
            m->clear();
            for (int i = 0; i < e->GetSubItemCount(); ++i) {
                CMFCRibbonBaseElement* s = e->GetSubItem(i);
                QAction* a = m->addAction(to_qstring(AfxRibbonDisplayText(s->GetText()).GetString()));
                a->setEnabled(!s->IsDisabled());
                QObject::connect(a, &QAction::triggered, m, [s] { s->OnClick(); });
            }
        }
    }
}

void ribbon_focus(CMFCRibbonBaseElement* e) {
    if (e && e->m_ui && e->m_ui->widget) e->m_ui->widget->setFocus(Qt::ShortcutFocusReason);
}

void ribbon_layout(CMFCRibbonBar* bar) {
    window_record* r = bar && bar->m_hWnd ? table_get(bar->m_hWnd) : nullptr;
    if (!r || !r->widget) return;
    QWidget* host = r->widget;
    const int width = host->width();
    const int n = bar->GetCategoryCount();
    bar->m_tabRects.assign(static_cast<std::size_t>(n), CRect(0, 0, 0, 0));

    // The application button, then the visible tabs.
    int x = 0;
    if (CMFCRibbonApplicationButton* app = bar->GetApplicationButton()) {
        ensure_widget(app, host);
        auto* b = static_cast<QToolButton*>(app->m_ui->widget.data());
        if (!b->menu()) {
            b->setMenu(new QMenu(b));
            b->setPopupMode(QToolButton::InstantPopup);
        }
        QMenu* m = b->menu();
        m->clear();
        if (CMFCRibbonCategory* main = bar->GetMainCategory())
            for (CMFCRibbonPanel* p : main->panels())
                for (CMFCRibbonBaseElement* e : p->elements()) {
                    if (e->GetID() == 0) continue;
                    QAction* a = m->addAction(to_qstring(AfxRibbonDisplayText(e->GetText()).GetString()));
                    a->setEnabled(!e->IsDisabled());
                    QObject::connect(a, &QAction::triggered, m, [e] { e->OnClick(); });
                }
        b->setStyleSheet("QToolButton { background: #1955a0; color: white; border: none; }");
        int w = ribbon_text_width(AfxRibbonDisplayText(app->GetText())) + 24;
        b->setGeometry(0, 0, w, CMFCRibbonBar::tab_row_height);
        b->show();
        x = w + 4;
    }
    for (int i = 0; i < n; ++i) {
        CMFCRibbonCategory* c = bar->GetCategory(i);
        if (c == bar->GetMainCategory() || !c->IsVisible()) continue;
        int w = ribbon_text_width(AfxRibbonDisplayText(c->GetName()).GetString()) + 20;
        bar->m_tabRects[static_cast<std::size_t>(i)] = CRect(x, 2, x + w, CMFCRibbonBar::tab_row_height);
        x += w;
    }
    // Elements of the tab row, right-aligned.
    int right = width - 2;
    for (auto it = bar->tab_elements().rbegin(); it != bar->tab_elements().rend(); ++it) {
        int w = (*it)->default_width();
        right -= w;
        place(*it, host, right, 1, true);
        right -= 2;
    }

    // Panels of the shown tab; the rest hide.
    const int top = CMFCRibbonBar::tab_row_height + 2;
    for (int i = 0; i < n; ++i) {
        CMFCRibbonCategory* c = bar->GetCategory(i);
        bool shown = c == bar->GetActiveCategory() && !bar->IsMinimized() && c != bar->GetMainCategory();
        int px = 2;
        for (CMFCRibbonPanel* p : c->panels()) {
            if (!shown) {
                if (p->m_ui && p->m_ui->widget) p->m_ui->widget->hide();
                for (CMFCRibbonBaseElement* e : p->elements()) hide_tree(e);
                continue;
            }
            if (!p->m_ui) p->m_ui = new ribbon_ui;
            if (!p->m_ui->widget) p->m_ui->widget = new PanelWidget(host, p);
            // Columns of up to three rows.
            std::vector<int> widths;
            int row = 0, col_w = 0, content = 0;
            for (CMFCRibbonBaseElement* e : p->elements()) {
                if (!e->IsVisible()) continue;
                int w = e->default_width();
                if (DYNAMIC_DOWNCAST(CMFCRibbonSeparator, e)) {
                    content += col_w + (col_w ? 4 : 0) + w;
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
            content += col_w;
            int caption = ribbon_text_width(AfxRibbonDisplayText(p->GetName()).GetString()) + 12;
            int pw = std::max(content + 8, caption);
            // A panel that does not fit collapses into one button.
            bool collapse = px + pw > width && width > 0;
            if (collapse) pw = std::max(caption, 48);
            p->set_collapsed(collapse);
            p->m_ui->widget->setGeometry(px, top, pw, CMFCRibbonBar::panel_area_height - 4);
            p->m_ui->widget->show();
            p->m_ui->widget->lower();
            if (collapse) {
                for (CMFCRibbonBaseElement* e : p->elements()) hide_tree(e);
            } else {
                int ex = px + 4, ey = top + 2;
                row = 0;
                col_w = 0;
                for (CMFCRibbonBaseElement* e : p->elements()) {
                    if (!e->IsVisible()) {
                        hide_tree(e);
                        continue;
                    }
                    if (DYNAMIC_DOWNCAST(CMFCRibbonSeparator, e)) {
                        ex += col_w + (col_w ? 4 : 0);
                        place(e, host, ex, top + 2, true);
                        ex += e->default_width();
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
            px += pw + 2;
        }
    }
    host->update();
}

}  // namespace mx
