// Cell controls' mouse behaviour.
#include "grid/view/gxcontrol.h"

#include "grid/view/gxwnd.h"

BOOL CGXControl::LButtonUp(ROWCOL, ROWCOL, UINT, CPoint) { return FALSE; }
void CGXControl::OnClickedButton(ROWCOL row, ROWCOL col) {
    if (grid_) grid_->OnClickedButtonRowCol(row, col);
}

BOOL CGXCheckBox::LButtonUp(ROWCOL row, ROWCOL col, UINT, CPoint) {
    CGXGridCore* g = Grid();
    if (!g) return FALSE;
    CString v = g->GetValueRowCol(row, col);
    double d = 0;
    const bool checked = GXParseNumber(v.GetString(), &d) && d != 0;
    if (!g->StoreValueByUser(row, col, checked ? "0" : "1")) return FALSE;
    OnClickedButton(row, col);
    return TRUE;
}

void CGXCheckBox::OnClickedButton(ROWCOL row, ROWCOL col) { CGXControl::OnClickedButton(row, col); }

BOOL CGXComboBox::LButtonUp(ROWCOL row, ROWCOL col, UINT, CPoint) {
    auto* w = dynamic_cast<CGXGridWnd*>(Grid());
    return w ? w->OpenDropDown(row, col) : FALSE;
}
