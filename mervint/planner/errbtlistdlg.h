#pragma once
// cerrbtlistdlg (error batch list dialog, template 378 "Command Validation
// Status"): the server's verdict on commands the planner sent for
// checking. It reads the validation reply (planner/io/plreply.h), lists
// the rejected commands with their reasons and ends by itself with OK when
// nothing was rejected; otherwise the user closes it (Escape or the close
// box: Cancel; Enter does nothing). In mode 1 every accepted command goes
// to onvalidcmd as the reply is read; mode 2 (the default) keeps them.
// A missing reply leaves the dialog open with an empty list. A reply that
// cannot be read whole (out of memory) is never taken for "nothing
// rejected": the dialog says so ("kreadfailed") and stays open on what was
// read.
#include "core/clistctrl.h"
#include "mfc/wnd/dialog.h"

class cerrbtlistdlg : public CDialogEx {
public:
    enum { IDD = 378 };
    static constexpr int klist = 1201;
    static constexpr int kpath = 1024;

    // An empty or null path leaves the reply path empty.
    explicit cerrbtlistdlg(const char* path = nullptr, CWnd* parent = nullptr);
    ~cerrbtlistdlg() override;

    // 1 or 2; other values are ignored.
    void setmode(int mode) noexcept;
    int getmode() const noexcept { return mode_; }
    // Copies a non-empty path (at most 1023 characters); "" changes nothing.
    void setpath(const char* path) noexcept;
    const char* getpath() const noexcept { return path_; }

    static constexpr const char* kreadfailed =
        "The server's validation reply could not be read whole (out of memory).\nThe commands were not "
        "taken.";

    // Reads the reply into the list: -1 when something was rejected or the
    // file cannot be opened, -2 when it could not be read whole, else 0.
    int loadfile();
    // Each accepted command in mode 1; the base does nothing.
    virtual void onvalidcmd(const char* text);

    clistctrl list;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}

private:
    char path_[kpath] = {};
    int mode_ = 2;
};
