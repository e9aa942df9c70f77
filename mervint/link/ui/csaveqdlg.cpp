// csaveqdlg: listing, ticking and sending query commands.
#include "link/ui/csaveqdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/svc/svcserver.h"
#include "mfc/wnd/cursor.h"
#include "textutil/strings.h"
#include "win32/files.h"

// Shows the commands of a query file in a grid with a check box each and sends the ticked ones to
// the server. load turns each command line into a row; send writes the ticked rows to a separate
// file in the temporary folder and hands that to the server. Only after a successful send does
// keepunsent rewrite the source with the rows that were not ticked, and the dialog ends. The grid
// is the only copy of the list in between, so its row order and tick values drive both steps.
static_assert(csaveqdlg::IDD == IDD_SAVEQUERIES);

BEGIN_MESSAGE_MAP(csaveqdlg, CDialogEx)
    ON_BN_CLICKED(csaveqdlg::ksend, &csaveqdlg::OnSend)
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

csaveqdlg::csaveqdlg(const char* path, CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {
    strncpyz(source_, path ? path : "");
}

csaveqdlg::~csaveqdlg() = default;

void csaveqdlg::DoDataExchange(CDataExchange* dx) { CDialogEx::DoDataExchange(dx); }

BOOL csaveqdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    grid_.SubclassDlgItem(kgrid, this);
    grid_.Initialize();
    grid_.SetRowCount(0);
    grid_.SetColCount(2);
    CRect rc;
    GetClientRect(&rc);
    // OnSize leaves the controls alone while this is 0, so sizes that arrive before the anchors
    // are recorded do no harm to the layout.
    anchorcount_ = 0;
    ardlgonsize(anchors_, &anchorcount_, kanchors, m_hWnd, rc.Width(), rc.Height());
    // One pixel smaller on each side and back, so the resize handling lays
    // the controls out.
    CRect win;
    GetWindowRect(&win);
    MoveWindow(win.left + 1, win.top + 1, win.Width() - 2, win.Height() - 2, FALSE);
    MoveWindow(win.left, win.top, win.Width(), win.Height(), TRUE);
    grid_.SetValueRange(CGXRange(0, 1), "Command");
    grid_.SetValueRange(CGXRange(0, 2), "Query To Send");
    // Registered before load, whose rows refer to this control by its id.
    grid_.RegisterControl(GX_IDS_CTRL_CHECKBOX3D, new CGXCheckBox(&grid_, TRUE));
    load();
    return TRUE;
}

void csaveqdlg::setwidths() {
    if (!grid_.GetSafeHwnd()) return;
    CRect rc;
    grid_.GetClientRect(&rc);
    const int w = rc.Width();
    // The shares add up to 100: a client width of 800 gives 40, 600 and 160 pixels.
    grid_.SetColWidth(0, 0, w * 5 / 100);
    grid_.SetColWidth(1, 1, w * 75 / 100);
    grid_.SetColWidth(2, 2, w * 20 / 100);
}

int csaveqdlg::load() {
    CWaitCursor wait;
    int rows = 0;
    if (std::FILE* f = source_[0] ? win32::fopen(source_, "rb") : nullptr) {
        std::vector<char> buf(kline);
        char* line = buf.data();
        while (std::fgets(line, kline, f)) {
            // The rest of a line over 19,999 bytes is dropped, never read
            // as a command of its own.
            if (!std::strchr(line, '\n'))
                for (int c = std::fgetc(f); c != EOF && c != '\n';) c = std::fgetc(f);
            // Covers both line endings, which matters because the file is opened in binary mode
            // and keeps its CRs.
            line[std::strcspn(line, "\r\n")] = 0;
            strtrimlr(line, line, " \t");
            // DATA0 and DATA2 only frame the commands in the file; send and keepunsent write them
            // again.
            if (strieq(line, "DATA0") || strieq(line, "DATA2")) continue;
            // Row 0 holds the headings, so the first command lands in row 1.
            const ROWCOL row = grid_.GetRowCount() + 1;
            grid_.SetRowCount(row);
            grid_.SetValueRange(CGXRange(row, 1), line);
            grid_.SetStyleRange(CGXRange(row, 2),
                                CGXStyle().SetControl(GX_IDS_CTRL_CHECKBOX3D).SetValue("0"));
            ++rows;
        }
        std::fclose(f);
    }
    setwidths();
    return rows;
}

void csaveqdlg::sendpath(char* dst, int size) {
    // sendquery is given the same folder and name separately, so this path must stay built from
    // glob.tmpdir and ksendname.
    std::snprintf(dst, static_cast<std::size_t>(size), "%s/%s", glob.tmpdir, ksendname);
}

void csaveqdlg::send() {
    CWaitCursor wait;
    const ROWCOL rows = grid_.GetRowCount();
    bool any = false;
    // Counts down and stops at 0, the heading row; any ends the search at the first tick.
    for (ROWCOL r = rows; r >= 1 && !any; --r) any = grid_.GetValueRowCol(r, 2) == "1";
    if (!any) {
        MessageBox("Please Select Query to send", "Warning", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The send file lives in the temporary folder: the source (which may be
    // the queue file itself) stays untouched until the send succeeded.
    char path[cglob::kfolder + 20];
    sendpath(path, sizeof path);
    // The file is opened for appending, so commands left from a failed send would otherwise go out
    // again.
    if (win32::access(path, F_OK) == 0) win32::unlink(path);
    std::FILE* f = win32::fopen(path, "ab");
    if (f) {
        // All ticked commands share one frame, last row first: with rows 1 and 3 ticked the file
        // holds DATA0, command 3, command 1, DATA2.
        std::fputs("DATA0\n", f);
        for (ROWCOL r = rows; r >= 1; --r) {
            if (grid_.GetValueRowCol(r, 2) != "1") continue;
            const CString cmd = grid_.GetValueRowCol(r, 1);
            std::fputs(cmd.GetString(), f);
            std::fputc('\n', f);
        }
        std::fputs("DATA2\n", f);
        std::fclose(f);
    }
    char reply[200] = "";
    // On failure the dialog stays open with its ticks and the source unchanged, so the user can
    // simply send again.
    if (!f || svc::server().sendquery(glob.tmpdir, ksendname, reply, static_cast<int>(sizeof reply)) != 0) {
        AfxMessageBox("[CONNECTION ERROR]\nFailed to sync query command with server!", MB_OK);
        return;
    }
    win32::unlink(path);
    keepunsent();
    EndDialog(IDOK);
}

void csaveqdlg::keepunsent() {
    if (!source_[0]) return;
    std::string rest;
    for (ROWCOL r = 1; r <= grid_.GetRowCount(); ++r) {
        // Each row kept gets a frame of its own, in grid order, unlike the single frame of the
        // send file.
        if (grid_.GetValueRowCol(r, 2) == "1") continue;
        const CString cmd = grid_.GetValueRowCol(r, 1);
        // A blank line in the source became an empty row in load; it is not written back.
        if (cmd.IsEmpty()) continue;
        rest += "DATA0\n";
        rest += cmd.GetString();
        rest += "\nDATA2\n";
    }
    // With nothing left to keep the source is removed rather than left as an empty file.
    if (rest.empty()) {
        win32::unlink(source_);
        return;
    }
    // Written aside and renamed into place: a failure keeps the old file.
    const std::string aside = std::string(source_) + ".new";
    std::FILE* f = win32::fopen(aside.c_str(), "wb");
    if (!f) return;
    const bool ok = std::fwrite(rest.data(), 1, rest.size(), f) == rest.size();
    // fclose comes first so the file is closed before it is renamed or deleted, and a failed final
    // flush also counts as a failed write.
    if (std::fclose(f) != 0 || !ok || !::MoveFileExA(aside.c_str(), source_, MOVEFILE_REPLACE_EXISTING))
        win32::unlink(aside.c_str());
}

void csaveqdlg::OnSend() { send(); }

void csaveqdlg::OnOK() {}
void csaveqdlg::OnCancel() {}

void csaveqdlg::OnClose() {
    CDialogEx::OnClose();
    // The base handler ends in a cancel command, which the empty OnCancel swallows, so the dialog
    // has to be ended explicitly here.
    EndDialog(IDCANCEL);
}

void csaveqdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (m_hWnd && anchorcount_ > 0) ardlgonsize(anchors_, &anchorcount_, kanchors, m_hWnd, cx, cy);
    if (grid_.GetSafeHwnd()) setwidths();
}
