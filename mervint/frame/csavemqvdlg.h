#pragma once
// csavemqvdlg (save template dialog): "Save Template As" (336) asks a file
// name and a description. A name must be shorter than 200 characters,
// start with a lower-case letter and hold only a-z, 0-9 and "_"; an empty
// name is valid, so callers refuse it before they write a file. A refused
// name is explained in a message box with the stop icon and the focus
// returns to the name.
#include "mfc/wnd/dialog.h"

class csavemqvdlg : public CDialogEx {
public:
    enum { IDD = 336 };
    static constexpr int kname = 1000;
    static constexpr int kdesc = 1009;
    static constexpr int knamesize = 200;
    static constexpr int kdescsize = 20000;

    // The name is copied when given and not empty (at most 199 characters).
    explicit csavemqvdlg(const char* name = nullptr, CWnd* parent = nullptr);
    ~csavemqvdlg() override;

    // Before the run: 0 disables the description.
    void enabledesc(int flag) noexcept { descenabled = flag; }
    // 1 valid; 0 refused after the message box.
    int validate();
    // The message a name is refused with, or null when it is valid.
    static const char* refusal(const char* name) noexcept;

    int descenabled = 1;
    char filename[knamesize] = {};
    char description[kdescsize] = {};

    BOOL OnInitDialog() override;

protected:
    void OnOK() override;
};
