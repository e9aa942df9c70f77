// cpdfviewdlg: the article viewer.
#include "core/cpdfviewdlg.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/checks/checks.h"
#include "streams/ckdf.h"
#include "textutil/strings.h"
#include "win32/files.h"

// Writes a document out of a container file and shows it in a browser control. extractdoc has to
// run before the dialog opens: it checks the container's result, the name and the type, then keeps
// either the path of the written file or a message. OnInitDialog applies the stored title, button
// text and path, and navigates only when there is a path. After that OnSize lays the controls out
// through ardlgonsize, with entries_ and count_ as the shared state.
static_assert(cpdfviewdlg::IDD == IDD_ARTICLEVIEWER);

namespace {

// The document types the viewer writes; the desktop opens them as documents.
constexpr const char* kdoctypes[] = {"pdf",  "htm", "html", "txt", "rtf", "csv",  "doc",
                                     "docx", "xls", "xlsx", "png", "jpg", "jpeg", "gif"};

bool doctype(const char* type) noexcept {
    for (const char* t : kdoctypes)
        if (strieq(t, type)) return true;
    return false;
}

constexpr const char* knodata = "Data File Information not available!";

}  // namespace

BEGIN_MESSAGE_MAP(cpdfviewdlg, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

cpdfviewdlg::cpdfviewdlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {}

cpdfviewdlg::~cpdfviewdlg() = default;

void cpdfviewdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kbrowser, browser_);
}

// Null or empty text keeps the former value, here and in the two setters below, so none of them
// can clear a text.
void cpdfviewdlg::settitle(const char* text) {
    if (text && *text) strncpyz(title_, text);
}
void cpdfviewdlg::setoktext(const char* text) {
    if (text && *text) strncpyz(oktext_, text);
}
void cpdfviewdlg::setdocpath(const char* text) {
    if (text && *text) strncpyz(docpath_, text);
}

int cpdfviewdlg::extractdoc(const char* name, const char* container, const char* folder) {
    if (!name || !*name || !container || !*container) return -1;
    // Cleared before the first check that can fail on the container, so a failure cannot leave an
    // older document to be shown.
    docpath_[0] = 0;
    message_[0] = 0;
    std::unique_ptr<tkdf<1000>> k(new (std::nothrow) tkdf<1000>());
    if (!k || k->setpath(container) != 0) {
        strncpyz(message_, knodata);
        return -1;
    }
    char dlrc[10], type[20] = {};
    // The last argument stands in for a missing member, so a container without "dlrc" counts as
    // failed.
    k->extv(dlrc, static_cast<int>(sizeof dlrc), "dlrc", "-1");
    const bool ok = std::strcmp(dlrc, "0") == 0;
    int at = -1;
    if (ok && k->find(&at, "filetype", 1) == 0) k->extv(type, static_cast<int>(sizeof type), "filetype", "");
    if (!ok) {
        k->extv(message_, static_cast<int>(sizeof message_), "dlmsg", "Invalid Key Information");
        return -1;
    }
    // Name and type are the server's: the file stays in the folder and is a document.
    if (!corechecks::plainfile(name) || (type[0] && !doctype(type))) {
        strncpyz(message_, knodata);
        return -1;
    }
    const char* dir = folder && *folder ? folder : glob.dldir;
    // The extra room lets an overlong path fail the length test below; in a buffer of docpath_'s
    // size it would be cut and pass.
    char out[sizeof docpath_ + 40];
    if (type[0])
        std::snprintf(out, sizeof out, "%s/%s.%s", dir, name, type);
    else
        std::snprintf(out, sizeof out, "%s/%s", dir, name);
    if (std::strlen(out) >= sizeof docpath_) {
        strncpyz(message_, knodata);
        return -1;
    }
    // "pdf" is preferred when the container holds both members.
    const char* member = k->find(&at, "pdf", 1) == 0    ? "pdf"
                         : k->find(&at, "blob", 1) == 0 ? "blob"
                                                        : nullptr;
    if (!member) {
        strncpyz(message_, knodata);
        return -1;
    }
    k->extfpath(out, member, "Invalid Data Format");
    strncpyz(docpath_, out);
    return 0;
}

BOOL cpdfviewdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    // Reset so that a dialog opened again does not start with the entries of its former window.
    count_ = 0;
    ardlgonsize(entries_, &count_, kentries, m_hWnd, 0, 0);
    if (title_[0]) SetWindowText(title_);
    if (oktext_[0]) SetDlgItemText(IDOK, oktext_);
    if (docpath_[0]) {
        browser_.Navigate(docpath_);
        browser_.ShowWindow(SW_SHOW);
    }
    CRect rc;
    GetClientRect(&rc);
    // SendMessage runs OnSize before this returns, so the first layout is done at opening; a
    // client area 400 high is passed as 380.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height() - 20));
    return TRUE;
}

void cpdfviewdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    if (!m_hWnd) return;
    ardlgonsize(entries_, &count_, kentries, m_hWnd, cx, cy);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}
