// cerrbtlistdlg: the command validation status list.
#include "planner/errbtlistdlg.h"

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "planner/io/plreply.h"
#include "textutil/strings.h"

// Lists the rejected commands in a three-column list while plio::readreply walks the reply file.
// OnInitDialog creates the columns, then loadfile fills them through a callback that gets the
// dialog as its context pointer. The path and mode must therefore be set before the dialog opens.
static_assert(cerrbtlistdlg::IDD == IDD_ERRBTLIST);

cerrbtlistdlg::cerrbtlistdlg(const char* path, CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent), list(0) {
    setpath(path);
}

cerrbtlistdlg::~cerrbtlistdlg() = default;

void cerrbtlistdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
}

void cerrbtlistdlg::setmode(int mode) noexcept {
    if (mode == 1 || mode == 2) mode_ = mode;
}

void cerrbtlistdlg::setpath(const char* path) noexcept {
    if (path && *path) strncpyz(path_, path);
}

void cerrbtlistdlg::onvalidcmd(const char*) {}

int cerrbtlistdlg::loadfile() {
    auto each = [](void* ctx, plio::plverdict v, const plio::plrecord& r) {
        auto* self = static_cast<cerrbtlistdlg*>(ctx);
        if (v == plio::plverdict::accepted) {
            if (self->mode_ == 1) self->onvalidcmd(r.command.c_str());
            return;
        }
        // The row is added at the current item count, so rows keep the order of the reply; a
        // negative result leaves no row to put the other two cells in.
        const int row = self->list.setcell(self->list.GetItemCount(), 0, 0, r.command.c_str(), -2);
        if (row < 0) return;
        self->list.setcell(row, 1, 0, r.status.c_str(), -2);
        self->list.setcell(row, 2, 0, r.errormsg.c_str(), -2);
    };
    const int rc = plio::readreply(path_, each, this);
    // Codes other than 0 and -2 become -1, on which OnInitDialog stays open without a message.
    return rc == 0 ? 0 : rc == -2 ? -2 : -1;
}

BOOL cerrbtlistdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    list.insertcolumn(0, "Command", 'l', 400, 0);
    list.insertcolumn(1, "Status", 'l', 100, 0);
    list.insertcolumn(2, "Error Message", 'l', 400, 0);
    const int rc = loadfile();
    if (rc == 0) EndDialog(IDOK);
    if (rc == -2) AfxMessageBox(kreadfailed, MB_ICONSTOP);
    return TRUE;
}
