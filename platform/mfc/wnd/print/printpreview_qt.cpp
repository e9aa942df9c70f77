// The preview's page widget and tool bar, and the modal preview of a job
// without a view.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPrintPreviewWidget>
#include <QPointer>
#include <QPrinter>
#include <QTimer>

#include <cstdio>

#include "mfc/base/resources.h"
#include "mfc/wnd/printbridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/responder.h"
#include "mfc/wnd/winapp.h"

namespace mx {

// Previews a job by running its drawing code into a Qt preview widget. When the widget wants its
// pages, preview_pane wraps the printer in a CDC and calls render, which for a page job runs the
// ordinary page loop in preview mode. Commands go from the tool bar through preview_bar::OnCmdMsg
// to the preview window, which updates its page, layout and zoom state and applies it to pane and
// bar. Closing or printing only ends the modal loop; run() then takes the window down and starts a
// real print job if Print was chosen.
struct preview_pane::impl {
    std::unique_ptr<QPrinter> printer;
    QPointer<QPrintPreviewWidget> view;
    std::function<void(CDC& dc)> render;
};

preview_pane::preview_pane(QWidget* parent, std::function<void(CDC& dc)> render)
    : d_(std::make_unique<impl>()) {
    d_->printer = make_qprinter(default_printer(), false);
    // As in the print dialog, a printer without a name steps in, because the widget needs one to
    // lay out pages.
    if (!d_->printer) d_->printer = make_qprinter(std::string(), true);
    d_->render = std::move(render);
    d_->view = new QPrintPreviewWidget(d_->printer.get(), parent);
    d_->view->setZoomMode(QPrintPreviewWidget::FitInView);
    d_->view->setViewMode(QPrintPreviewWidget::SinglePageView);
    // The lambda keeps a plain pointer to the impl, so the destructor has to cut the connection
    // before the impl is freed.
    impl* d = d_.get();
    QObject::connect(d->view.data(), &QPrintPreviewWidget::paintRequested, d->view, [d](QPrinter* p) {
        // Each paint request gets its own DC over the widget's printer, deleted as soon as the
        // pages are drawn.
        HDC h = printer_dc_over(p);
        if (CDC* dc = CDC::FromHandle(h)) {
            if (d->render) d->render(*dc);
        }
        ::DeleteDC(h);
    });
}

// Kept apart from the constructor so that the owner can store the pane and set its geometry before
// the first pages are drawn.
void preview_pane::start() {
    if (!d_->view) return;
    d_->view->updatePreview();
    d_->view->show();
}

preview_pane::~preview_pane() {
    // The widget belongs to its parent, which may already have gone.
    if (d_->view) QObject::disconnect(d_->view.data(), nullptr, nullptr, nullptr);
}

QWidget* preview_pane::widget() const { return d_->view.data(); }
void preview_pane::set_geometry(const QRect& r) {
    if (d_->view) d_->view->setGeometry(r);
}
void preview_pane::refresh() {
    if (d_->view) d_->view->updatePreview();
}
int preview_pane::page_count() const { return d_->view ? d_->view->pageCount() : 0; }

// Pages count from 1. The view mode is set first, so the page is chosen in the layout that will
// show it.
void preview_pane::show_page(int page, bool two) {
    if (!d_->view) return;
    d_->view->setViewMode(two ? QPrintPreviewWidget::FacingPagesView : QPrintPreviewWidget::SinglePageView);
    d_->view->setCurrentPage(page);
}

// The step is absolute: each call starts again from the fitted size, so repeated calls don't add
// up. Step 2 enlarges by 1 + 0.25 * 2 = 1.5, and step -2 shrinks by the same factor.
void preview_pane::set_zoom(int step) {
    if (!d_->view) return;
    d_->view->setZoomMode(QPrintPreviewWidget::FitInView);
    if (step > 0) d_->view->zoomIn(1.0 + 0.25 * step);
    if (step < 0) d_->view->zoomOut(1.0 - 0.25 * step);
}

BOOL preview_bar::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    // The bar's own handlers come first, and target_ sees just what they leave.
    if (CDialog::OnCmdMsg(id, code, extra, info)) return TRUE;
    return target_ && target_->OnCmdMsg(id, code, extra, info);
}

namespace {

// Keeps the bar's Alt+letter keys from Qt's own button mnemonics (which
// click a moment later, when the window is the active one): its window
// then gets them as WM_SYSKEYDOWN, and the bar presses its button at once.
class mnemonic_keys : public QObject {
public:
    explicit mnemonic_keys(QWidget* bar) : QObject(bar), bar_(bar) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // Qt sends ShortcutOverride before it looks for a matching shortcut; accepting it makes
        // the key arrive as an ordinary key press instead.
        if (e->type() != QEvent::ShortcutOverride || !bar_) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (!(ke->modifiers() & Qt::AltModifier)) return false;
        const QKeySequence pressed(ke->keyCombination());
        // A key is claimed just when a button of this bar has it as its shortcut, so other Alt
        // keys keep their usual handling.
        for (QAbstractButton* b : bar_->findChildren<QAbstractButton*>())
            if (!b->shortcut().isEmpty() && b->shortcut() == pressed) {
                e->accept();
                break;
            }
        // False even after a match: the accepted flag does the work, and the event still goes on
        // to its receiver.
        return false;
    }

private:
    QPointer<QWidget> bar_;
};

}  // namespace

BOOL preview_bar::OnInitDialog() {
    BOOL focus = CDialog::OnInitDialog();
    if (window_record* r = table_get(m_hWnd); r && r->widget)
        r->widget->window()->installEventFilter(new mnemonic_keys(r->widget.data()));
    return focus;
}

// True means that the message is used up. The preview window offers its messages here before its
// own handling, so Escape and the mnemonics work while the pages have the focus.
bool preview_bar::take_key(MSG* msg) {
    if (!msg || !m_hWnd) return false;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
        OnCancel();
        return true;
    }
    if (msg->message != WM_SYSKEYDOWN) return false;
    // The bar's own mnemonics, as when one of its buttons had the focus.
    MSG own = *msg;
    own.hwnd = m_hWnd;
    return CDialog::PreTranslateMessage(&own) != FALSE;
}

// As the Close button: the bar and its preview may be gone afterwards.
void preview_bar::OnCancel() { OnCmdMsg(AFX_ID_PREVIEW_CLOSE, 0, nullptr, nullptr); }

void preview_bar::set_page_text(UINT first, UINT last, bool two) {
    std::string t =
        last > first ? print_text(61735, "Pages %u-%u", first, last) : print_text(61734, "Page %u", first);
    SetDlgItemText(AFX_IDC_PREVIEW_PAGETEXT, t.c_str());
    // The button names the mode it would switch to, so it reads "One Page" while two are shown.
    const char* label = find_string(two ? 61736 : 61737);
    SetDlgItemText(AFX_ID_PREVIEW_NUMPAGE, label ? label : (two ? "&One Page" : "&Two Page"));
}

namespace {

// The modal preview of a page job: the tool bar over the pages.
class preview_window : public CWnd {
public:
    preview_window(CWnd* owner, const page_job& job) : owner_(owner), job_(job), bar_(this) {}

    int run(const std::function<void(HWND)>& drive) {
        CRect r(0, 0, 900, 700);
        if (!CreateEx(0, nullptr, job_.doc_name.GetString(), WS_OVERLAPPEDWINDOW, r, nullptr, 0))
            return IDCANCEL;
        // The handle is copied because the window may be destroyed while the loop runs; the lookup
        // after the loop then tells whether there is still something to destroy.
        HWND self = m_hWnd;
        if (!bar_.Create(30723u, this)) {
            DestroyWindow();
            return IDCANCEL;
        }
        bar_.ShowWindow(SW_SHOW);
        QWidget* host = table_get(self)->widget.data();
        pane_ = std::make_unique<preview_pane>(host, [this](CDC& dc) { render(dc); });
        // The pane gets its place below the bar before start() draws the first pages.
        layout();
        pane_->start();
        update_texts();
        CWnd* owner = owner_ ? owner_->GetTopLevelParent() : AfxGetMainWnd();
        const bool disable = owner && owner->m_hWnd && owner->IsWindowEnabled();
        if (disable) owner->EnableWindow(FALSE);
        ShowWindow(SW_SHOW);
        // The callback waits for the loop to run and is dropped if the host widget goes first.
        if (drive) QTimer::singleShot(0, host, [drive, self] { drive(self); });
        int code = loop_.run();
        if (disable && owner->m_hWnd) owner->EnableWindow(TRUE);
        // The pane goes before its host window, while its widget can still be disconnected.
        pane_.reset();
        if (table_get(self)) ::DestroyWindow(self);
        // Printing begins after the preview is gone and the owner is enabled again, so the print
        // dialog has a usable owner. No page, a cancel or an error all count as IDCANCEL.
        if (code == AFX_ID_PREVIEW_PRINT) return print_page_job(owner_, job_, false) > 0 ? IDOK : IDCANCEL;
        return IDCANCEL;
    }

    BOOL OnCmdMsg(UINT id, int code, void* extra, void* info) override {
        if (code != 0) return FALSE;  // commands only, no update requests
        (void)extra;
        (void)info;
        const int count = pane_ ? pane_->page_count() : 0;
        switch (id) {
        case AFX_ID_PREVIEW_CLOSE: loop_.end(IDCANCEL); return TRUE;
        case AFX_ID_PREVIEW_PRINT: loop_.end(AFX_ID_PREVIEW_PRINT); return TRUE;
        case AFX_ID_PREVIEW_NUMPAGE: two_ = !two_; break;
        // A step is one page, or two in two-page mode, held within the page count: with 4 pages,
        // Next goes from 1 to 3 and then to 4. Before any pages exist the count is 0 and the page
        // stays 1.
        case AFX_ID_PREVIEW_NEXT: page_ = std::min(page_ + (two_ ? 2 : 1), std::max(1, count)); break;
        case AFX_ID_PREVIEW_PREV: page_ = std::max(1, page_ - (two_ ? 2 : 1)); break;
        // Nine levels, 0 to 8, where 0 fits the page to the view and 8 is three times that size.
        case AFX_ID_PREVIEW_ZOOMIN: zoom_ = std::min(zoom_ + 1, 8); break;
        case AFX_ID_PREVIEW_ZOOMOUT: zoom_ = std::max(zoom_ - 1, 0); break;
        default: return FALSE;
        }
        if (pane_) {
            pane_->show_page(page_, two_);
            pane_->set_zoom(zoom_);
        }
        update_texts();
        return TRUE;
    }

    BOOL PreTranslateMessage(MSG* msg) override {
        return bar_.take_key(msg) ? TRUE : CWnd::PreTranslateMessage(msg);
    }

    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_CLOSE) {
            // The window isn't destroyed here; run() does that after the loop has ended and the
            // owner is enabled.
            loop_.end(IDCANCEL);
            return 0;
        }
        LRESULT r = CWnd::WindowProc(msg, wp, lp);
        if (msg == WM_SIZE) layout();
        return r;
    }

private:
    void render(CDC& dc) {
        CPrintInfo info;
        // Preview mode keeps the status window and its message pumping out of the page loop, which
        // here runs inside a paint request.
        info.m_bPreview = TRUE;
        info.SetMinPage(1);
        info.SetMaxPage(std::max<UINT>(1, job_.pages));
        run_page_loop(owner_, dc, info, job_.doc_name.GetString(), nullptr, [this](CDC& d, CPrintInfo& i) {
            if (job_.draw) job_.draw(d, i);
        });
    }
    void layout() {
        if (!m_hWnd) return;
        CRect c;
        GetClientRect(&c);
        CRect b;
        bar_.GetWindowRect(&b);
        const int bh = b.Height();
        bar_.MoveWindow(0, 0, c.Width(), bh);
        // The pages take what the bar leaves; a client area lower than the bar gives height 0, not
        // a negative one.
        if (pane_) pane_->set_geometry(QRect(0, bh, c.Width(), std::max(0, c.Height() - bh)));
    }
    void update_texts() {
        const int count = pane_ ? pane_->page_count() : 0;
        // In two-page mode the last page of an odd count stands alone: of 5 pages, 3 shows "Pages
        // 3-4" with Next enabled, while 5 shows "Page 5" with Next disabled.
        const UINT last = two_ && page_ < count ? static_cast<UINT>(page_ + 1) : static_cast<UINT>(page_);
        bar_.set_page_text(static_cast<UINT>(page_), last, two_);
        if (CWnd* n = bar_.GetDlgItem(AFX_ID_PREVIEW_NEXT)) n->EnableWindow(static_cast<int>(last) < count);
        if (CWnd* p = bar_.GetDlgItem(AFX_ID_PREVIEW_PREV)) p->EnableWindow(page_ > 1);
    }

    CWnd* owner_;
    // Held by reference, so the job must outlive the window; preview_page_job ensures this by
    // returning after run() has finished.
    const page_job& job_;
    preview_bar bar_;
    std::unique_ptr<preview_pane> pane_;
    modal_loop loop_;
    int page_ = 1;
    bool two_ = false;
    int zoom_ = 0;
};

}  // namespace

int preview_page_job(CWnd* owner, const page_job& job) {
    modal_request req;
    req.kind = modal_kind::dialog;
    req.template_id = 30723;
    req.caption = job.doc_name.GetString();
    req.handle = owner ? owner->GetTopLevelParent()->m_hWnd : nullptr;
    modal_reply reply = ask_responder(req);
    // An answer from the responder replaces the whole preview: Print goes straight to the print
    // job, and other codes count as closing it.
    if (reply.mode == modal_reply::answer) {
        if (reply.code == AFX_ID_PREVIEW_PRINT)
            return print_page_job(owner, job, false) > 0 ? IDOK : IDCANCEL;
        return IDCANCEL;
    }
    preview_window w(owner, job);
    return w.run(reply.mode == modal_reply::run ? reply.drive : std::function<void(HWND)>());
}

}  // namespace mx
