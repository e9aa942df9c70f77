// CRCombo: the history combo.
#include "query/crcombo.h"

#include "textutil/dlog.h"

BEGIN_MESSAGE_MAP(CRCombo, CComboBox)
    ON_CONTROL_REFLECT(CBN_SETFOCUS, &CRCombo::onsetfocus)
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

int CRCombo::addhistory() {
    char text[ktext] = {};
    GetWindowText(text, ktext);
#ifndef NDEBUG
    ::dlog("pre  addhistory::Windowtext(): %s\n", text);
#endif
    if (!text[0]) return 0;
    if (GetCount() > 0) {
        // Only the newest item is compared, so an older text is added again: with A, B in the
        // list, entering B gives B, A, B.
        CString first;
        GetLBText(0, first);
        if (first == text) return 0;
    }
    InsertString(0, text);
    if (history_) history_->insert(history_->begin(), text);
    // With limit 5 the sixth text makes the count 6 and index 5, the oldest, goes. The array is
    // shortened by the list's count, so fillhistory must have run first for both to stay equal.
    if (GetCount() > limit_) {
        DeleteString(static_cast<UINT>(limit_));
        if (history_ && !history_->empty()) history_->pop_back();
    }
    return 0;
}

int CRCombo::fillhistory() {
    if (!history_) return 0;
    int n = 0;
    for (const std::string& t : *history_) {
        if (n++ >= limit_) break;
        // Keeps newest first only in a combo without the CBS_SORT style.
        AddString(t.c_str());
    }
    return 0;
}

void CRCombo::onsetfocus() {
#ifndef NDEBUG
    ::dlog("\nSETFOCUS lo=%d hi=%d\n", selstart_, selend_);
#endif
    SetEditSel(selstart_, selend_);
}

void CRCombo::OnLButtonUp(UINT flags, CPoint pt) {
    sel_ = GetEditSel();
    selstart_ = LOWORD(sel_);
    selend_ = HIWORD(sel_);
    CComboBox::OnLButtonUp(flags, pt);
}
