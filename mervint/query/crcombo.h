#pragma once
// CRCombo (history combo): a combo box with an edit field whose drop list
// holds the last texts the user entered, newest first. The texts live in a
// history array that the owning dialog class keeps for the whole run (one
// static array per class), so a new dialog of the class shows the texts of
// earlier ones after fillhistory; the combo only refers to it. The list and
// the array hold the same texts in the same order, at most limit of them.
// The combo also restores the caret (the edit selection recorded at the
// last left-button release) when it gets the focus back.
#include <string>
#include <vector>

#include "mfc/wnd/controls.h"

class CRCombo : public CComboBox {
public:
    using history_t = std::vector<std::string>;
    static constexpr int ktext = 200;  // edit text read by addhistory: 199 characters

    // history: owned by the caller and outliving the combo (may be null:
    // then nothing is kept).
    explicit CRCombo(history_t* history) noexcept : history_(history) {}
    ~CRCombo() override = default;

    // Adds the edit text (at most 199 characters) at the top of the list and
    // the front of the array when it is not empty and differs exactly from
    // the first item; beyond the limit the item at position limit and the
    // array's last text go. 0.
    int addhistory();
    // The array's texts into the list in order, at most limit of them. 0.
    int fillhistory();
    void setlimit(int count) noexcept { limit_ = count; }
    int limit() const noexcept { return limit_; }
    // The recorded selection (start low word, end high word).
    DWORD selection() const noexcept { return sel_; }

protected:
    afx_msg void onsetfocus();
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    DECLARE_MESSAGE_MAP()

private:
    history_t* history_;
    int limit_ = 5;
    DWORD sel_ = 0;
    int selstart_ = 0;
    int selend_ = 0;
};
