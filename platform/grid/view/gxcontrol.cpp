// Cell controls: drawing through the pass's painter, the mouse, keys and
// the current cell's text.
#include "grid/view/gxcontrol.h"

#include <cstdlib>

#include "grid/view/gxpainter.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/qtbridge.h"

namespace {
// Gives cell controls their default drawing, click handling and access to the current cell's text.
// Drawing goes through the paint pass behind the CDC; without one, nothing is painted. A check box
// or radio click stores the new value through the grid first, and only a successful store leads on
// to OnClickedButton, which forwards to the grid. Text calls go to the in-place editor while it is
// editing, otherwise to the stored cell value. Editing needs a CGXGridWnd, so the cast's null
// result for a null or windowless grid makes those calls fall back or do nothing.
CGXGridWnd* window_of(CGXGridCore* g) { return dynamic_cast<CGXGridWnd*>(g); }
}  // namespace

BOOL CGXControl::LButtonUp(ROWCOL, ROWCOL, UINT, CPoint) { return FALSE; }
void CGXControl::OnClickedButton(ROWCOL row, ROWCOL col) {
    if (grid_) grid_->OnClickedButtonRowCol(row, col);
}
BOOL CGXControl::KeyPressed(UINT, UINT, UINT, UINT) { return FALSE; }
BOOL CGXControl::GetControlText(CString&, ROWCOL, ROWCOL, LPCSTR, const CGXStyle&) { return FALSE; }

void CGXControl::Draw(CDC* dc, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style, const CGXStyle*) {
    gx::pass_dc* pass = gx::pass_of(dc);
    if (!pass) return;
    pass->flush();  // what an override drew through GDI first stays below
    // The text and state come from the pass, so the caller must set them for this cell before
    // calling Draw.
    gx::CellPainter::draw(pass->painter, QRect(rect.left, rect.top, rect.Width(), rect.Height()), style,
                          pass->shown, pass->state);
}

BOOL CGXControl::GetCurrentText(CString& text) {
    ROWCOL row, col;
    if (!grid_ || !grid_->GetCurrentCell(&row, &col)) return FALSE;
    if (CGXGridWnd* w = window_of(grid_); w && w->IsEditing()) {
        w->GetEditText(text);
        return TRUE;
    }
    text = grid_->GetValueRowCol(row, col);
    return TRUE;
}

void CGXControl::SetCurrentText(const CString& text) {
    ROWCOL row, col;
    if (!grid_ || !grid_->GetCurrentCell(&row, &col)) return;
    if (CGXGridWnd* w = window_of(grid_); w && w->IsEditing()) {
        w->SetEditText(text);
        return;
    }
    // An unchanged text is not stored, so it causes no user change.
    if (text != grid_->GetValueRowCol(row, col)) grid_->StoreValueByUser(row, col, text);
}

void CGXControl::SetActive(BOOL active) {
    CGXGridWnd* w = window_of(grid_);
    if (!w) return;
    if (active)
        w->StartEditing();
    else
        w->TransferCurrentCell();
}

BOOL CGXControl::IsActive() {
    CGXGridWnd* w = window_of(grid_);
    return w && w->IsEditing() ? TRUE : FALSE;
}

void CGXControl::Refresh() {
    ROWCOL row, col;
    if (grid_ && grid_->GetCurrentCell(&row, &col)) grid_->RedrawRowCol(CGXRange(row, col));
}

void CGXEditControl::SetSel(int start, int end) {
    if (CGXGridWnd* w = window_of(Grid())) w->SetEditSel(start, end);
}

BOOL CGXCheckBox::LButtonUp(ROWCOL row, ROWCOL col, UINT, CPoint) {
    CGXGridCore* g = Grid();
    if (!g) return FALSE;
    CString v = g->GetValueRowCol(row, col);
    double d = 0;
    // Text that does not parse as a number counts as unchecked, and any nonzero number as checked:
    // a click turns "2" into "0" and "abc" into "1".
    const bool checked = GXParseNumber(v.GetString(), &d) && d != 0;
    if (!g->StoreValueByUser(row, col, checked ? "0" : "1")) return FALSE;
    OnClickedButton(row, col);
    return TRUE;
}

void CGXCheckBox::OnClickedButton(ROWCOL row, ROWCOL col) { CGXControl::OnClickedButton(row, col); }

BOOL CGXPushbutton::LButtonUp(ROWCOL row, ROWCOL col, UINT, CPoint) {
    CGXGridCore* g = Grid();
    if (!g) return FALSE;
    CGXStyle s;
    g->ComposeStyleRowCol(row, col, &s);
    // Nothing is stored here that the grid could refuse, so the enabled state is tested directly.
    if (!s.GetEnabled()) return FALSE;
    OnClickedButton(row, col);
    return TRUE;
}

BOOL CGXPushbutton::GetControlText(CString& text, ROWCOL, ROWCOL, LPCSTR, const CGXStyle& style) {
    text = style.GetChoiceList();
    return TRUE;
}

BOOL CGXRadioButton::LButtonUp(ROWCOL row, ROWCOL col, UINT, CPoint pt) {
    CGXGridCore* g = Grid();
    if (!g) return FALSE;
    CGXStyle s;
    g->ComposeStyleRowCol(row, col, &s);
    const CString list = s.GetChoiceList();
    int n = list.IsEmpty() ? 0 : 1;
    // A newline at the very end starts no further choice: "A\nB\nC\n" gives 3.
    for (int i = 0; i < list.GetLength(); ++i)
        if (list.GetAt(i) == '\n' && i + 1 < list.GetLength()) ++n;
    RECT r;
    if (n == 0 || !g->GetCellRect(row, col, &r) || r.right <= r.left) return FALSE;
    // The cell is split into n equal strips. With left 100, right 190 and n = 3, a click at x =
    // 165 gives 65 * 3 / 90 = 2, the third choice. The product is taken in long long so that it
    // cannot overflow int.
    const int choice = static_cast<int>((static_cast<long long>(pt.x) - r.left) * n / (r.right - r.left));
    if (choice < 0 || choice >= n) return FALSE;
    char text[16];
    std::snprintf(text, sizeof text, "%d", choice);
    // Clicking the choice already set counts as handled, but neither stores nor notifies.
    if (g->GetValueRowCol(row, col) == text) return TRUE;
    if (!g->StoreValueByUser(row, col, text)) return FALSE;
    OnClickedButton(row, col);
    return TRUE;
}

BOOL CGXComboBox::LButtonUp(ROWCOL row, ROWCOL col, UINT, CPoint) {
    auto* w = window_of(Grid());
    return w ? w->OpenDropDown(row, col) : FALSE;
}

CGXWndWrapper::CGXWndWrapper(CGXGridCore* grid, CWnd* wnd, BOOL need_destroy, BOOL can_activate,
                             BOOL invert_borders) noexcept
    : CGXControl(grid),
      wnd_(wnd),
      need_destroy_(need_destroy),
      can_activate_(can_activate),
      invert_borders_(invert_borders) {}

CGXWndWrapper::~CGXWndWrapper() {
    // The grid must still be alive here, since the cast reads it; it is told to forget this
    // wrapper before the window goes.
    if (CGXGridWnd* w = window_of(Grid())) w->ForgetWrapper(this);
    if (need_destroy_ && wnd_) {
        // The window handle is destroyed before its CWnd object is deleted.
        if (wnd_->m_hWnd) wnd_->DestroyWindow();
        delete wnd_;
    }
}

BOOL CGXWndWrapper::OnGridWindowProc(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

BOOL CGXWndWrapper::LButtonUp(ROWCOL, ROWCOL, UINT, CPoint) {
    if (!can_activate_) return FALSE;
    SetActive(TRUE);
    return TRUE;
}

void CGXWndWrapper::SetActive(BOOL active) {
    const BOOL was = active_;
    // Activation without permission or a live window becomes FALSE. The state is set before the
    // focus moves, so code run by the focus change already sees the new value.
    active_ = active && can_activate_ && wnd_ && wnd_->m_hWnd ? TRUE : FALSE;
    if (active_ && !was) {
        wnd_->SetFocus();
    } else if (!active_ && was) {
        CGXGridWnd* g = window_of(Grid());
        // Focus returns to the grid only if the wrapped window itself holds it, so focus that has
        // moved elsewhere is not pulled back.
        if (g && g->m_hWnd && wnd_ && wnd_->m_hWnd && ::GetFocus() == wnd_->m_hWnd) g->SetFocus();
    }
}

void CGXWndWrapper::Draw(CDC* dc, CRect rect, ROWCOL row, ROWCOL col, const CGXStyle& style,
                         const CGXStyle* standard) {
    CGXControl::Draw(dc, rect, row, col, style, standard);
    gx::pass_dc* pass = gx::pass_of(dc);
    if (!pass || !dc->IsPrinting() || !wnd_ || !wnd_->m_hWnd) return;
    mx::window_record* r = mx::table_get(wnd_->m_hWnd);
    if (!r || !r->widget) return;
    const QPixmap picture = r->widget->grab();
    // The picture is scaled to the cell's rectangle and covers what the base Draw painted.
    pass->painter.drawPixmap(QRect(rect.left, rect.top, rect.Width(), rect.Height()), picture);
}

BOOL GXDrawBitmap(CDC* dc, const CRect& rect, LPCSTR bmp_text, DWORD dt_align) {
    gx::pass_dc* pass = gx::pass_of(dc);
    const int id = gx::CellPainter::bitmap_id(CString(bmp_text ? bmp_text : ""));
    if (!pass || id <= 0) return FALSE;
    // Pending GDI drawing is put down first so that the bitmap lands on top of it.
    pass->flush();
    return gx::CellPainter::draw_bitmap(pass->painter,
                                        QRect(rect.left, rect.top, rect.Width(), rect.Height()), id, dt_align)
               ? TRUE
               : FALSE;
}
