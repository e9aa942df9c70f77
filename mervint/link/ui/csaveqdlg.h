#pragma once
// csaveqdlg (query send dialog): "SAVE QURIES", the query commands of a
// query send file (its "DATA0", command, "DATA2" records) in a grid with a
// check box per row; Send writes the ticked commands, last row first, into
// "qqueue.que" in the temporary folder and posts it to the server.
//
// The source file is left as it was until a send succeeds; then the sent
// file is deleted, the source keeps only the commands left unticked (one
// "DATA0", command, "DATA2" record each; deleted when none is left, so a
// queued command is never lost unsent) and the dialog ends with OK. A
// failed send says so and keeps the dialog open. Enter and Escape do
// nothing; the close box ends it with Cancel.
#include "core/cardialoglist.h"
#include "grid/view/gxwnd.h"
#include "mfc/wnd/dialog.h"

class csaveqdlg : public CDialogEx {
public:
    enum { IDD = 334 };
    static constexpr int kgrid = 1001;
    static constexpr int ksend = 1010;
    static constexpr int kpath = 1024;   // the source path: 1,023 characters
    static constexpr int kline = 20000;  // a line: 19,999 bytes
    static constexpr int kanchors = 16;
    static constexpr const char* ksendname = "qqueue.que";

    // path may be null (an empty grid).
    explicit csaveqdlg(const char* path, CWnd* parent = nullptr);
    ~csaveqdlg() override;

    BOOL OnInitDialog() override;

    // Reads the source into the grid (rows after the header). The rows read.
    int load();
    // Sends the ticked commands (button 1010).
    void send();
    // The column widths: 5, 75 and 20 per cent of the grid's client width.
    void setwidths();
    // The send file's path ("<temp>/qqueue.que") into dst.
    static void sendpath(char* dst, int size);
    // After a send: the source keeps the unticked commands, or goes.
    void keepunsent();

    CGXGridWnd& grid() noexcept { return grid_; }
    const char* source() const noexcept { return source_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSend();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CGXGridWnd grid_;
    char source_[kpath] = {};
    ardlgentry anchors_[kanchors] = {};
    int anchorcount_ = 0;
};
