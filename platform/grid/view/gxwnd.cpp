// CGXGridWnd: the grid window over the grid core.
#include "grid/view/gxwnd.h"

#include <QFontMetrics>

#include <algorithm>

#include "grid/view/gxcanvas.h"
#include "grid/view/gxpainter.h"

#ifndef VK_F4
#define VK_F4 0x73
#endif

IMPLEMENT_DYNAMIC(CGXGridWnd, CWnd)

namespace gx {

void register_grid_window_class() {
    static bool done = false;
    if (done) return;
    done = true;
    mx::register_widget_factory("GXWND", [](QWidget* parent, DWORD) -> QWidget* {
        return new mx::Hosted<GridCanvas>(parent);
    });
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
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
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

void CGXGridWnd::OnInvalidate(const CGXRange*, BOOL) {
    if (gx::GridCanvas* c = gx::canvas_of(m_hWnd)) c->update();
}

void CGXGridWnd::Redraw(UINT flags, BOOL hint) {
    CGXGridCore::Redraw(flags, hint);
    if ((flags & GX_UPDATENOW) && m_hWnd) UpdateWindow();
}

int CGXGridWnd::CalcTextHeight(const CGXStyle& style, const CString& text, int width) {
    QFontMetrics fm(gx::CellPainter::font_of(style));
    int flags = style.GetWrapText() ? Qt::TextWordWrap : 0;
    QRect r = fm.boundingRect(QRect(0, 0, std::max(width - 4, 1), 100000), flags,
                              mx::to_qstring(text.GetString()));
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
    if (!GetCellRect(row, col, &r)) return FALSE;
    c->editor->setGeometry(r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2);
    c->editor->setFont(gx::CellPainter::font_of(s));
    c->editor->setText(mx::to_qstring(initial ? initial : GetValueRowCol(row, col).GetString()));
    c->editor->show();
    c->editor->setFocus();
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

// ---- mouse ------------------------------------------------------------------------------

void CGXGridWnd::OnLButtonDown(UINT, CPoint pt) {
    sync_geometry();
    CloseDropDown();
    SetFocus();
    ROWCOL row, col;
    press_row_ = press_col_ = GX_INVALID;
    if (HitTest(pt, &row, &col) != GX_CELLHIT) return;
    press_row_ = row;
    press_col_ = col;
    if (row >= 1 && col >= 1) SetCurrentCell(row, col);
}

void CGXGridWnd::OnLButtonUp(UINT flags, CPoint pt) {
    sync_geometry();
    ROWCOL row, col;
    const bool hit = HitTest(pt, &row, &col) == GX_CELLHIT;
    const ROWCOL pr = press_row_, pc = press_col_;
    press_row_ = press_col_ = GX_INVALID;
    if (!hit || row != pr || col != pc) return;
    // The program's hook first; TRUE lets the cell's control act.
    if (OnLButtonClickedRowCol(row, col, flags, pt) && row >= 1 && col >= 1 && m_hWnd)
        GetControl(row, col)->LButtonUp(row, col, flags, pt);
}

void CGXGridWnd::OnLButtonDblClk(UINT flags, CPoint pt) {
    sync_geometry();
    ROWCOL row, col;
    if (HitTest(pt, &row, &col) != GX_CELLHIT) return;
    // The release that follows is a click of its own (check boxes toggle
    // on each click).
    press_row_ = row;
    press_col_ = col;
    if (row >= 1 && col >= 1 && !IsCurrentCell(row, col)) SetCurrentCell(row, col);
    if (OnLButtonDblClkRowCol(row, col, flags, pt) && row >= 1 && col >= 1 && m_hWnd && IsCurrentCell(row, col))
        StartEditing();
}

void CGXGridWnd::OnRButtonUp(UINT flags, CPoint pt) {
    sync_geometry();
    ROWCOL row, col;
    if (HitTest(pt, &row, &col) == GX_CELLHIT) OnRButtonClickedRowCol(row, col, flags, pt);
}

BOOL CGXGridWnd::OnMouseWheel(UINT, short delta, CPoint) {
    if (!wheel_) return FALSE;
    sync_geometry();
    const long steps = -static_cast<long>(delta) / 120 * 3;
    long top = static_cast<long>(GetTopRow()) + steps;
    top = std::clamp<long>(top, 1, std::max<long>(static_cast<long>(GetRowCount()), 1));
    SetTopRow(static_cast<ROWCOL>(top));
    sync_geometry();
    return TRUE;
}

// ---- keys ------------------------------------------------------------------------------

void CGXGridWnd::OnKeyDown(UINT vk, UINT repeat, UINT flags) {
    if (!ProcessKeys(this, WM_KEYDOWN, vk, repeat, flags)) Default();
}

void CGXGridWnd::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (!ProcessKeys(this, WM_CHAR, ch, repeat, flags)) Default();
}

BOOL CGXGridWnd::ProcessKeys(CWnd*, UINT message, UINT ch, UINT repeat, UINT) {
    sync_geometry();
    gx::GridCanvas* c = gx::canvas_of(m_hWnd);
    if (message == WM_KEYDOWN && c && !c->list->isHidden()) {
        const int n = c->list->count();
        switch (ch) {
        case VK_UP: c->list->setCurrentRow(std::max(c->list->currentRow() - 1, 0)); return TRUE;
        case VK_DOWN: c->list->setCurrentRow(std::min(c->list->currentRow() + 1, n - 1)); return TRUE;
        case VK_RETURN: PickDropDown(c->list->currentRow()); return TRUE;
        case VK_ESCAPE: CloseDropDown(); return TRUE;
        default: return TRUE;
        }
    }
    ROWCOL row, col;
    const bool has_cur = GetCurrentCell(&row, &col);
    if (message == WM_KEYDOWN) {
        const bool ctrl = GetKeyState(VK_CONTROL) < 0;
        const UINT n = std::max<UINT>(repeat, 1);
        switch (ch) {
        case VK_UP: MoveCurrentCell(ctrl ? GX_TOP : GX_UP, n); return TRUE;
        case VK_DOWN: MoveCurrentCell(ctrl ? GX_BOTTOM : GX_DOWN, n); return TRUE;
        case VK_LEFT: MoveCurrentCell(GX_LEFT, n); return TRUE;
        case VK_RIGHT: MoveCurrentCell(GX_RIGHT, n); return TRUE;
        case VK_HOME: MoveCurrentCell(ctrl ? GX_TOP : GX_MOSTLEFT); return TRUE;
        case VK_END: MoveCurrentCell(ctrl ? GX_BOTTOM : GX_MOSTRIGHT); return TRUE;
        case VK_PRIOR: MoveCurrentCell(GX_PGUP); return TRUE;
        case VK_NEXT: MoveCurrentCell(GX_PGDOWN); return TRUE;
        case VK_F2: return has_cur && StartEditing();
        case VK_F4:
            return has_cur && GetControl(row, col)->GetLook() == CGXControl::lookDropDown && OpenDropDown(row, col);
        case VK_SPACE:
            if (has_cur && GetControl(row, col)->GetLook() == CGXControl::lookCheckBox) {
                GetControl(row, col)->LButtonUp(row, col, 0, CPoint(0, 0));
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
        }
    }
    if (message == WM_CHAR && has_cur && ch >= 32 && ch != 127) {
        const CGXControl::Look look = GetControl(row, col)->GetLook();
        if (look == CGXControl::lookCheckBox) return TRUE;  // Space was handled as a key
        char text[2] = {static_cast<char>(ch), 0};
        return StartEditing(text);
    }
    return FALSE;
}

BOOL CGXGridWnd::PreTranslateMessage(MSG* msg) { return CWnd::PreTranslateMessage(msg); }
