// CGXGridWnd: the grid window over the grid core: the window class, the
// controls, measuring, editing and the drop-down list. The mouse is in
// gxwnd_mouse.cpp, keys, scrolling and window cells in gxwnd_keys.cpp.
#include "grid/view/gxwnd.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "grid/view/gxcanvas.h"
#include "grid/view/gxpainter.h"

IMPLEMENT_DYNAMIC(CGXGridWnd, CWnd)

namespace gx {

void register_grid_window_class() {
    static bool done = false;
    if (done) return;
    done = true;
    mx::register_widget_factory(
        "GXWND", [](QWidget* parent, DWORD) -> QWidget* { return new mx::Hosted<GridCanvas>(parent); });
    set_init_hook(&register_grid_window_class);
}

namespace {
// Grids made from templates need the class before the first grid object.
struct registrar {
    registrar() { register_grid_window_class(); }
} g_registrar;
}  // namespace

}  // namespace gx

BEGIN_MESSAGE_MAP(CGXGridWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CGXGridWnd::CGXGridWnd() { gx::register_grid_window_class(); }

CGXGridWnd::~CGXGridWnd() {
    // The window goes first, so no paint reaches a half-destroyed grid.
    if (m_hWnd) DestroyWindow();
    for (auto& [id, reg] : controls_)
        if (reg.owned) delete reg.ctl;
}

BOOL CGXGridWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create("GXWND", "", style | WS_CHILD, rect, parent, id);
}

void CGXGridWnd::Initialize() {
    OnGridInitialUpdate();
    ensure_controls();
    sync_geometry();
    Redraw();
}

// ---- controls ----------------------------------------------------------------

void CGXGridWnd::ensure_controls() {
    if (!controls_.empty()) return;
    auto add = [this](WORD id, CGXControl* c) { controls_[id] = registered{c, true}; };
    add(GX_IDS_CTRL_EDIT, new CGXEditControl(this));
    add(GX_IDS_CTRL_STATIC, new CGXStatic(this));
    add(GX_IDS_CTRL_HEADER, new CGXHeader(this));
    add(GX_IDS_CTRL_CHECKBOX, new CGXCheckBox(this, FALSE));
    add(GX_IDS_CTRL_CHECKBOX3D, new CGXCheckBox(this, TRUE));
    add(GX_IDS_CTRL_CBS_DROPDOWNLIST, new CGXComboBox(this));
    add(GX_IDS_CTRL_RADIOBTN, new CGXRadioButton(this, FALSE));
    add(GX_IDS_CTRL_RADIOBTN3D, new CGXRadioButton(this, TRUE));
    add(GX_IDS_CTRL_PUSHBTN, new CGXPushbutton(this));
}

void CGXGridWnd::RegisterControl(WORD id, CGXControl* ctl, BOOL, BOOL can_delete) {
    ensure_controls();
    auto it = controls_.find(id);
    if (it != controls_.end()) {
        if (it->second.ctl == ctl) {
            it->second.owned = can_delete != FALSE;
            return;
        }
        if (it->second.owned) delete it->second.ctl;
        controls_.erase(it);
    }
    if (ctl) controls_[id] = registered{ctl, can_delete != FALSE};
}

CGXControl* CGXGridWnd::GetRegisteredControl(WORD id) {
    ensure_controls();
    auto it = controls_.find(id);
    if (it != controls_.end()) return it->second.ctl;
    return controls_[GX_IDS_CTRL_EDIT].ctl;
}

CGXControl* CGXGridWnd::GetControl(ROWCOL row, ROWCOL col) {
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    return GetRegisteredControl(s.GetControl());
}

// ---- painting and geometry -----------------------------------------------

void CGXGridWnd::sync_geometry() {
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update_bars();
}

void CGXGridWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    sync_geometry();
}

void CGXGridWnd::OnInvalidate(const CGXRange*, BOOL) {
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
}

void CGXGridWnd::Redraw(UINT flags, BOOL hint) {
    CGXGridCore::Redraw(flags, hint);
    if ((flags & GX_UPDATENOW) && m_hWnd) UpdateWindow();
}

int CGXGridWnd::CalcCellWidth(const CGXStyle& style, const CString& shown) {
    // As the painter lays them out at 100 %: a box of 13 and 4 before its
    // label; radio choices side by side, each with the margins; a button's
    // caption inside its face.
    constexpr int kBox = 13, kGap = 4, kChoiceMargins = 5, kFace = 8;
    const CString& label = style.GetChoiceList();
    switch (GetRegisteredControl(style.GetControl())->GetLook()) {
    case CGXControl::lookCheckBox: return kBox + (label.IsEmpty() ? 0 : kGap + CalcTextWidth(style, label));
    case CGXControl::lookRadio: {
        // One choice a line, as the painter reads them.
        int widest = 0, n = 0;
        for (int start = 0; start < label.GetLength(); ++n) {
            int end = label.Find('\n', start);
            if (end < 0) end = label.GetLength();
            widest = std::max(widest, CalcTextWidth(style, label.Mid(start, end - start)));
            start = end + 1;
        }
        // Choices share the width equally, so the widest decides.
        return n == 0 ? 0 : n * (kBox + kGap + widest + kChoiceMargins) - kChoiceMargins;
    }
    case CGXControl::lookButton: return label.IsEmpty() ? 0 : CalcTextWidth(style, label) + kFace;
    default: return CGXGridCore::CalcCellWidth(style, shown);
    }
}

namespace {

// The widths of one font. Laying a text out costs microseconds, and fitting
// the columns of a long sheet measures every cell: a text of printable
// ASCII characters is measured from the advances of its characters and
// the adjustment of each pair of neighbours (kerning, or a ligature of two
// characters), each asked of the font once, as a layout adds them up; its
// width is that sum rounded as a layout rounds it. Texts with an "f" (the
// ligatures of three characters) and other texts are laid out.
struct fontwidths {
    static constexpr int kfirst = 0x20, kcount = 0x7f - 0x20;

    std::size_t key = 0;
    std::unique_ptr<QFontMetrics> metrics;
    std::unique_ptr<QFontMetricsF> exact;
    std::vector<qreal> advance;  // a character's advance; -1 not asked yet
    std::vector<qreal> pair;     // a pair's adjustment; NaN not asked yet

    void reset(const QFont& font, std::size_t k) {
        key = k;
        metrics = std::make_unique<QFontMetrics>(font);
        exact = std::make_unique<QFontMetricsF>(font);
        advance.assign(kcount, -1);
        pair.assign(static_cast<std::size_t>(kcount) * kcount, std::numeric_limits<qreal>::quiet_NaN());
    }
    qreal adv(int c) {
        qreal& a = advance[static_cast<std::size_t>(c - kfirst)];
        if (a < 0) a = exact->horizontalAdvance(QLatin1Char(static_cast<char>(c)));
        return a;
    }
    qreal adjust(int a, int b) {
        qreal& p = pair[static_cast<std::size_t>(a - kfirst) * kcount + static_cast<std::size_t>(b - kfirst)];
        if (std::isnan(p)) {
            QString two(QLatin1Char(static_cast<char>(a)));
            two += QLatin1Char(static_cast<char>(b));
            p = exact->horizontalAdvance(two) - adv(a) - adv(b);
        }
        return p;
    }
    // The width of a text of printable characters without an "f"; -1 for
    // any other text.
    int sum(const char* text, int n) {
        qreal w = 0;
        int prev = -1;
        for (int i = 0; i < n; ++i) {
            const int c = static_cast<unsigned char>(text[i]);
            if (c < kfirst || c >= kfirst + kcount || c == 'f' || c == 'F') return -1;
            w += adv(c);
            if (prev >= 0) w += adjust(prev, c);
            prev = c;
        }
        return qRound(w);
    }
};

}  // namespace

int CGXGridWnd::CalcTextWidth(const CGXStyle& style, const CString& text) {
    // One set of widths per font, kept while the fonts repeat.
    static thread_local fontwidths w;
    const std::size_t key = style.GetFont().Hash() + 1;
    if (!w.metrics || key != w.key) w.reset(gx::CellPainter::font_of(style), key);
    if (const int n = w.sum(text.GetString(), text.GetLength()); n >= 0) return n;
    const QString q = mx::to_qstring(text.GetString());
    if (text.Find('\n') < 0) return w.metrics->horizontalAdvance(q);
    int width = 0;
    for (const QString& line : q.split(QLatin1Char('\n')))
        width = std::max(width, w.metrics->horizontalAdvance(line));
    return width;
}

int CGXGridWnd::CalcTextHeight(const CGXStyle& style, const CString& text, int width) {
    QFontMetrics fm(gx::CellPainter::font_of(style));
    int flags = style.GetWrapText() ? Qt::TextWordWrap : 0;
    QRect r =
        fm.boundingRect(QRect(0, 0, std::max(width - 4, 1), 100000), flags, mx::to_qstring(text.GetString()));
    return std::max(r.height(), fm.height()) + 4;
}

// ---- editing ---------------------------------------------------------------------

BOOL CGXGridWnd::StartEditing(const char* initial) {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    ROWCOL row, col;
    if (!c || !GetCurrentCell(&row, &col) || IsReadOnly()) return FALSE;
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    if (s.GetReadOnly() || !s.GetEnabled() || !GetRegisteredControl(s.GetControl())->CanEdit()) return FALSE;
    if (c->editor->isVisible()) return TRUE;
    if (!OnStartEditing(row, col)) return FALSE;
    sync_geometry();
    ScrollCellInView(row, col);
    RECT r;
    if (!GetCoveredRect(row, col, &r)) return FALSE;
    c->editor->setGeometry(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2);
    c->editor->setFont(gx::CellPainter::font_of(s, GetZoom()));
    c->editor->setText(mx::to_qstring(initial ? initial : GetValueRowCol(row, col).GetString()));
    c->editor->show();
    c->editor->setFocus();
    // A typed character that starts the edit changes the text.
    if (initial && CString(initial) != GetValueRowCol(row, col)) OnModifyCell(row, col);
    return TRUE;
}

BOOL CGXGridWnd::IsEditing() const noexcept {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    return c && !c->editor->isHidden();
}

bool CGXGridWnd::ActiveEditText(CString* text) {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    if (!c || c->editor->isHidden()) return false;
    if (text) *text = CString(mx::from_qstring(c->editor->text()).c_str());
    return true;
}

void CGXGridWnd::CloseActiveEdit() {
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd); c && !c->editor->isHidden()) {
        c->editor->hide();
        c->update();
    }
}

BOOL CGXGridWnd::GetEditText(CString& text) const {
    return const_cast<CGXGridWnd*>(this)->ActiveEditText(&text) ? TRUE : FALSE;
}

BOOL CGXGridWnd::SetEditText(const CString& text) {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    if (!c || c->editor->isHidden()) return FALSE;
    const QString q = mx::to_qstring(text.GetString());
    // setText is a program change: the editor reports only the user's.
    if (c->editor->text() != q) c->editor->setText(q);
    return TRUE;
}

void CGXGridWnd::SetEditSel(int start, int end) {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    if (!c || c->editor->isHidden()) return;
    const int n = c->editor->text().size();
    start = std::clamp(start, 0, n);
    end = end < 0 ? n : std::clamp(end, 0, n);
    c->editor->setSelection(start, end - start);
}

void CGXGridWnd::OnValuesWritten(const CGXRange& range) {
    ROWCOL row, col;
    if (IsEditing() && GetCurrentCell(&row, &col) && range.IsCellInRange(row, col))
        SetEditText(GetValueRowCol(row, col));
}

void CGXGridWnd::on_editor_edited() {
    ROWCOL row, col;
    if (GetCurrentCell(&row, &col)) OnModifyCell(row, col);
}

// ---- drop-down lists ---------------------------------------------------------------

BOOL CGXGridWnd::OpenDropDown(ROWCOL row, ROWCOL col) {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    if (!c || IsReadOnly()) return FALSE;
    CGXStyle s;
    ComposeStyleRowCol(row, col, &s);
    if (s.GetReadOnly() || !s.GetEnabled()) return FALSE;
    if (!IsCurrentCell(row, col) && !SetCurrentCell(row, col)) return FALSE;
    sync_geometry();
    RECT r;
    if (!GetCellRect(row, col, &r)) return FALSE;
    c->list->clear();
    const CString value = GetValueRowCol(row, col);
    int selected = -1;
    CString choices = s.GetChoiceList();
    int start = 0;
    while (start <= choices.GetLength() && !choices.IsEmpty()) {
        int nl = choices.Find('\n', start);
        CString item = choices.Mid(start, (nl < 0 ? choices.GetLength() : nl) - start);
        if (!(nl < 0 && item.IsEmpty())) {
            if (item == value && selected < 0) selected = c->list->count();
            c->list->addItem(mx::to_qstring(item.GetString()));
        }
        if (nl < 0) break;
        start = nl + 1;
    }
    list_row_ = row;
    list_col_ = col;
    const int line = QFontMetrics(c->list->font()).height() + 2;
    const int h = std::min(c->list->count(), 8) * line + 4;
    const QSize area = c->cell_area();
    int top = r.bottom;
    if (top + h > area.height() && r.top - h >= 0) top = r.top - h;
    c->list->setGeometry(r.left, top, std::max<int>(r.right - r.left, 60), std::max(h, line + 4));
    c->list->setCurrentRow(selected);
    c->list->show();
    c->list->raise();
    return TRUE;
}

BOOL CGXGridWnd::IsDropDownOpen() const noexcept {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    return c && !c->list->isHidden();
}

int CGXGridWnd::GetDropDownCount() const {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    return c && !c->list->isHidden() ? c->list->count() : 0;
}

void CGXGridWnd::CloseDropDown() {
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd); c && !c->list->isHidden()) {
        c->list->hide();
        c->update();
    }
    list_row_ = list_col_ = GX_INVALID;
}

BOOL CGXGridWnd::PickDropDown(int index) {
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    if (!c || c->list->isHidden() || index < 0 || index >= c->list->count()) return FALSE;
    const CString text(mx::from_qstring(c->list->item(index)->text()).c_str());
    const ROWCOL row = list_row_, col = list_col_;
    CloseDropDown();
    if (text != GetValueRowCol(row, col)) return StoreValueByUser(row, col, text);
    return TRUE;
}
