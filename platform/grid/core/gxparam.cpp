// Properties, the styles map and the parameter object.
#include "grid/core/gxparam.h"

#include "grid/core/gxundo.h"

void CGXProperties::SetMargins(int top, int left, int bottom, int right) {
    margins_[0] = top;
    margins_[1] = left;
    margins_[2] = bottom;
    margins_[3] = right;
}

void CGXProperties::GetMargins(int& top, int& left, int& bottom, int& right) const {
    top = margins_[0];
    left = margins_[1];
    bottom = margins_[2];
    right = margins_[3];
}

CGXStylesMap::CGXStylesMap() { CreateStandardStyles(); }

void CGXStylesMap::CreateStandardStyles() {
    // The standard style sets every attribute, so a composed style is
    // always complete.
    standard_.Free();
    standard_.SetControl(GX_IDS_CTRL_EDIT)
        .SetChoiceList("")
        .SetReadOnly(FALSE)
        .SetEnabled(TRUE)
        .SetInterior(RGB(255, 255, 255))
        .SetTextColor(RGB(0, 0, 0))
        .SetFont(CGXFont().SetFaceName("Arial").SetSize(8).SetWeight(400).SetItalic(FALSE).SetUnderline(FALSE))
        .SetBorders(gxBorderAll, CGXPen(PS_NULL, 0, RGB(0, 0, 0)))
        .SetHorizontalAlignment(DT_LEFT)
        .SetVerticalAlignment(DT_VCENTER)
        .SetWrapText(FALSE)
        .SetFormat(GX_FMT_DEFAULT)
        .SetPlaces(0);
    // Headers: static text on the button face, centred.
    col_header_.Free();
    col_header_.SetControl(GX_IDS_CTRL_HEADER)
        .SetInterior(RGB(240, 240, 240))
        .SetHorizontalAlignment(DT_CENTER)
        .SetVerticalAlignment(DT_VCENTER);
    row_header_ = col_header_;
}

CGXGridParam::CGXGridParam() = default;

CGXGridParam::~CGXGridParam() {
    if (own_props_) delete props_;
    if (own_styles_) delete styles_;
}

void CGXGridParam::SetProperties(CGXProperties* p, BOOL must_delete) {
    if (own_props_ && props_ != p) delete props_;
    props_ = p;
    own_props_ = p && must_delete;
}

void CGXGridParam::SetStylesMap(CGXStylesMap* m, BOOL must_delete) {
    if (own_styles_ && styles_ != m) delete styles_;
    styles_ = m;
    own_styles_ = m && must_delete;
}

void CGXGridParam::EmptyUndoList() { undo_list_.clear(); }
void CGXGridParam::EmptyRedoList() { redo_list_.clear(); }
