// cbtdescdlg: the batch explorer's description page.
#include "planner/btdescdlg.h"

#include <string>
#include <string_view>
#include <vector>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "planner/btcmddlg.h"
#include "planner/io/plbatch.h"
#include "textutil/ascii.h"
#include "win32/files.h"

// Ties the header's template number to the resource id at build time.
static_assert(cbtdescdlg::IDD == IDD_VDESCOP);

BEGIN_MESSAGE_MAP(cbtdescdlg, CDialogEx)
    ON_WM_SIZE()
    ON_BN_CLICKED(cbtdescdlg::kedit, &cbtdescdlg::onedit)
    ON_BN_CLICKED(cbtdescdlg::ksave, &cbtdescdlg::onsave)
END_MESSAGE_MAP()

namespace {

constexpr char kfailed[] = "Failed to save description!";

// Line feeds without a carriage return before them get one, as the
// multi-line edit shows line breaks.
std::string editbreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is, so text that already has full
        // line breaks is not doubled.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Only the two ends are trimmed; blanks and line breaks inside the description stay. Text of
// nothing but blanks gives an empty view.
std::string_view trimeol(std::string_view v) {
    auto blank = [](char c) { return tu::isblankoreol(static_cast<unsigned char>(c)); };
    while (!v.empty() && blank(v.front())) v.remove_prefix(1);
    while (!v.empty() && blank(v.back())) v.remove_suffix(1);
    return v;
}

}  // namespace

cbtdescdlg::cbtdescdlg(CWnd* parent, cbtcmddlg* commands)
    : CDialogEx(IDD, parent), commands_(commands), resizer_(this) {}

cbtdescdlg::~cbtdescdlg() = default;

BOOL cbtdescdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    resizer_.relayout();
    // Both buttons start disabled; enableedit turns on "Edit", and only edit turns on "Save".
    enable(kedit, false);
    enable(ksave, false);
    return TRUE;
}

void cbtdescdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    resizer_.onsize(cx, cy);
}

void cbtdescdlg::enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
}

void cbtdescdlg::setreadonly(bool on) {
    if (auto* e = static_cast<CEdit*>(GetDlgItem(ktext))) e->SetReadOnly(on);
}

void cbtdescdlg::load(const char* path, const char* server) {
    if (!GetSafeHwnd() || !GetDlgItem(ktext) || !path || !*path) return;
    // The path is kept before the file is read, so it stays set even when the read fails.
    path_.assign(path, 0, kpath - 1);
    if (server && *server) server_.assign(server, 0, kserver - 1);
    std::string text;
    if (plio::readbtfile(path, text) != 0) return;
    std::string_view first = text;
    // Without a line feed find gives npos, and substr then takes the whole text as the first line.
    first = first.substr(0, first.find('\n'));
    if (first.size() > kline - 1) first = first.substr(0, kline - 1);
    std::string desc;
    if (plio::readdesc(first, desc)) SetDlgItemText(ktext, editbreaks(desc).c_str());
}

void cbtdescdlg::clear() {
    if (!GetSafeHwnd()) return;
    SetDlgItemText(ktext, "");
    setreadonly(true);
    enable(kedit, false);
    enable(ksave, false);
}

void cbtdescdlg::enableedit(int flag) { enable(kedit, flag != 0); }

// The state set here lasts until save or clear makes the text read-only again.
void cbtdescdlg::edit() {
    enable(kedit, false);
    enable(ksave, true);
    setreadonly(false);
    if (CWnd* e = GetDlgItem(ktext)) e->SetFocus();
}

// The batch is written to a local working copy first and uploaded from there. The whole file is
// rebuilt from the edit and the commands page, not patched in place.
int cbtdescdlg::save() {
    if (!GetSafeHwnd() || path_.empty()) return -1;
    CWaitCursor wait;
    CString shown;
    GetDlgItemText(ktext, shown);
    std::string_view raw(shown.GetString());
    // The cut comes before the trimming, so blanks at the front count towards the 19999
    // characters.
    if (raw.size() > kdesc - 1) raw = raw.substr(0, kdesc - 1);
    const std::string desc(trimeol(raw));
    const std::vector<std::string> rows = commands_ ? commands_->rows() : std::vector<std::string>{};
    // The working copy has a name of its own: a batch named like one of
    // the program's files cannot overwrite it.
    char work[cglob::kfolder];
    glob.uniquetmpname(work, "btdesc", "bt");
    if (plio::writetext(work, plio::batchtext(rows, desc.c_str(), plio::eol::lf)) != 0) {
        // A failed write returns before the buttons change, so the text stays editable and "Save"
        // can be pressed again.
        win32::remove(work);
        return -1;
    }
    work_ = work;
    // The page goes back to read-only before the upload, so after a failed upload "Edit" must be
    // pressed again to retry.
    enable(kedit, true);
    enable(ksave, false);
    setreadonly(true);
    // Without a server path there is nowhere to store the batch; the working copy is removed and 1
    // tells this apart from a stored save.
    if (server_.empty()) {
        win32::remove(work);
        return 1;
    }
    cwebtask* web = glob.webtask();
    // No web task counts as a failed upload. The working copy then stays on disk, and workcopy
    // gives its name.
    if (!web || web->uploadfile(work, "ubatch", server_.c_str()) != 0) {
        AfxMessageBox(kfailed);
        return -1;
    }
    // The next showing fetches the stored version from the server.
    if (!cache_.empty()) win32::remove(cache_.c_str());
    win32::remove(work);
    return 0;
}
