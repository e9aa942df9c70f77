#pragma once
// caddrpindlg (address pincode page): the first page of "Address", a child
// dialog (template 30060) with one edit field (1000) of pincodes and
// pincode ranges, "400001,400050-400099". The field keeps only the
// characters "0123456789,-" before the caret (blanks stay while nothing
// foreign follows them); validate checks the shape of every entry and
// shows a box per wrong one; recall fills the field from a command's
// "-pin". The page holds no text of its own: the field is the pincode
// text. UI thread only; nothing throws.
#include "mfc/wnd/dialog.h"

class caddrpindlg : public CDialogEx {
public:
    enum : int { kidd = 30060, kpins = 1000, klabel = 1031 };
    static constexpr int kfieldmax = 200;     // characters the user may type
    static constexpr int ktextsize = 20000;   // the field as read and recalled
    static constexpr int kmaxentries = 1000;  // this many entries are too many
    static constexpr char kallowed[] = "0123456789,-";

    caddrpindlg();
    ~caddrpindlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    // The field's text (read up to 19999 characters) cut to size-1. 0.
    int getpins(char* buf, int size);
    // Empties the field. 0.
    int clear();
    // -2 for an empty field (no box); -1 after a box for 1000 entries or
    // more ("Please reduce the number of pincodes.") or after one box per
    // wrong entry ("Invalid Range of pincodes." for more than one "-",
    // "Pincode should not be more or less than 6 digits." for a part that
    // is not six characters); 0 when every entry is good. Ranges are not
    // checked for order. code is not used.
    int validate(const char* code);
    // The last "-pin" of text (at most 19999 characters); a non-empty one
    // becomes the field's text and, in description mode, adds " for the
    // stated pincode/s". A missing or empty one leaves the field. 0.
    int recall(const char* text, int flag);

protected:
    // The input filter on every change of the field.
    afx_msg void OnPinsChange();
    DECLARE_MESSAGE_MAP()

private:
    int filtering_ = 0;  // 1 while the filter writes the field
};
