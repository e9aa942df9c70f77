#pragma once
// cbtdescdlg (batch description page, template 366): the description line
// of the batch that the batch explorer shows, read-only until "Edit"; "Save"
// writes the batch again (the edited description, then the commands page's
// rows) and stores it on the server under its server path. The maker's
// batches come without a server path and are never stored.
//
// The explorer creates, places, fills and empties the page; the commands
// page it is given supplies the rows of a save. A failed upload is told in
// a message box; Enter and Escape do nothing. UI thread only.
#include <string>

#include "core/cardialoglist.h"
#include "mfc/wnd/dialog.h"

class cbtcmddlg;

class cbtdescdlg : public CDialogEx {
public:
    enum { IDD = 366 };
    static constexpr int ktext = 1000, kedit = 1006, ksave = 1038;
    static constexpr int kpath = 1024;    // the kept batch file: 1023 characters
    static constexpr int kserver = 2000;  // the kept server path: 1999 characters
    static constexpr int kline = 40000;   // the first line read: 39999 characters
    static constexpr int kdesc = 20000;   // the description saved: 19999 characters

    explicit cbtdescdlg(CWnd* parent = nullptr, cbtcmddlg* commands = nullptr);
    ~cbtdescdlg() override;

    // With a path (and the edit made): the path kept, a non-empty server
    // path kept too; a first line "batchdescription=..." (key exact) shows
    // its description with its line breaks; any other first line, or a
    // file that cannot be read, leaves the edit as it is.
    void load(const char* path, const char* server);
    // The edit emptied and read-only; "Edit" and "Save" disabled.
    void clear();
    // "Edit" enabled when flag is not 0, else disabled.
    void enableedit(int flag);
    // "Edit" off, "Save" on, the edit writable and focused.
    void edit();
    // With a kept path: the batch written to a working copy (the edit's
    // text trimmed, line feeds as 0x80, then the commands page's rows, each
    // line ended by a line feed), the buttons back; with a server path the
    // copy uploaded as a user batch: on success the cached copy (the
    // explorer's, when it named one) and the working copy deleted, on
    // failure "Failed to save description!" and both kept. 0 stored, 1
    // written without a server path, -1 failed or nothing kept.
    int save();
    // The cached copy deleted after a successful save ("" none).
    void setcache(const char* path) { cache_ = path ? path : ""; }
    const std::string& path() const noexcept { return path_; }
    const std::string& server() const noexcept { return server_; }
    // The working copy of the last save ("" before one).
    const std::string& workcopy() const noexcept { return work_; }

    BOOL OnInitDialog() override;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void onedit() { edit(); }
    afx_msg void onsave() { save(); }
    DECLARE_MESSAGE_MAP()

private:
    void setreadonly(bool on);
    void enable(int id, bool on);

    cbtcmddlg* commands_;
    tardialoglist<200> resizer_;
    std::string path_, server_, cache_, work_;
};
