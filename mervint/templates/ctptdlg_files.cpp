// ctptdlg: the user templates' listing, fetching templates, showing their
// contents and loading them into a grid; ctptcdlg, the contents dialog.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/client_ids.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "query/qgrid/cexpgrid.h"
#include "templates/ctptdlg.h"
#include "textutil/dlog.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"

// Fetches template files from the server into local folders, then either shows one in a contents
// dialog or feeds the records of the chosen ones to an expression grid. User templates come
// through downlfileas, maker templates through fetchmaker's checksum request, and both end as a
// local path for showcontent or for a record reader. A name taken from a listing or a list cell
// has to pass plainname before it is appended to a local folder. Both nested readers split a
// record with fields and ignore it unless it has exactly four words.
static_assert(ctptcdlg::IDD == IDD_TEMPLATECONTENT);

namespace {

constexpr int ktext = 2000;
constexpr int kline = 20000;

// A record split at "|" (at most 10 words): the count and the words.
struct fields {
    // 160 + 20000 + 256 = 20416 bytes handed to cwords as its working space, so a local fields
    // object takes over 20 KB of stack while a record is handled.
    alignas(4) char space[4 * 10 * 4 + kline + 256];
    cwords words{space, sizeof space, "pd | word 10 wosp 20000"};
    int count = 0;
    explicit fields(const char* text) { count = words.split(text); }
    // A word that is absent comes back as "", so callers can pass the result straight to atoi or
    // setcell.
    const char* at(int i) const {
        const char* w = words.word(i);
        return w ? w : "";
    }
};

}  // namespace

// ---- the user templates ----

int ctptdlg::refreshuser() {
    char listing[kfoldersize + 32];
    std::snprintf(listing, sizeof listing, "%s\\usertpt.lst", userfolder_);
    // A failed download returns before the list is touched, so the rows of the previous listing
    // stay on view.
    if (getclientwebtask().downlfileas(listing, "usertpt", "", "listing", nullptr) != 0) return -1;
    // Without a window the fresh listing on disk already counts as success; there are no rows to
    // fill.
    if (!m_hWnd) return 0;
    userlist.DeleteAllItems();
    std::FILE* f = win32::fopen(listing, "r");
    if (f) {
        char line[kline];
        long count = 0;
        while (std::fgets(line, sizeof line, f)) {
            line[std::strcspn(line, "\r\n")] = 0;
            if (std::strstr(line, "status=")) continue;
            strtrimlr(line, line, " \t");
            // What follows the first "~" is dropped: "sub/a.tpu~12" is handled as "sub/a.tpu".
            if (char* tilde = std::strchr(line, '~')) *tilde = 0;
            // Counted before the dot test, so the number passed on is the line's place among the
            // lines that are not status lines, not its row. After "status=1" and "sub", the line
            // "sub/a.tpu" gets 2.
            ++count;
            if (std::strchr(line, '.')) adduserrow(static_cast<int>(count), line);
        }
        std::fclose(f);
    }
    removekind(kuser);
    return 0;
}

// A listing path becomes a row only when its file part is a plain name.
void ctptdlg::adduserrow(int index, const char* path) {
    char name[ktext], folder[ktext];
    pathfile(name, path);
    pathdir(folder, path);
    if (!mx::link::plainname(name)) {
        dlog("ctptdlg::refreshuser: '%s' is no plain file name, skipped", path);
        return;
    }
    const int n = userlist.GetItemCount();
    int row = userlist.setcell(n, 0, index, name, 0);
    if (row < 0) return;
    // Name and folder sit in separate columns; showuserrow joins them again with "/" to form the
    // server path.
    userlist.setcell(row, 1, index, folder, -2);
}

// The same "usertpt" request as the listing's, with a server path in place of the word "listing".
// Callers take a result other than 0 as failure.
int ctptdlg::fetchuser(const char* serverpath, const char* local) {
    return getclientwebtask().downlfileas(local, "usertpt", serverpath, "", nullptr);
}

int ctptdlg::fetchmaker(const char* file) {
    if (!mx::link::plainname(file)) {
        dlog("ctptdlg: template file '%s' is no plain file name, skipped", file ? file : "");
        return -1;
    }
    char spec[ktext + 16];
    // The file is asked for as "zanttpt~name", for example "zanttpt~a.tpu".
    std::snprintf(spec, sizeof spec, "%s~%s", "zanttpt", file);
    int flag = 0;
    return getclientwebtask().dfileusingmd5(nullptr, makerfolder_, spec, &flag, 0) == 0 ? 0 : -1;
}

// ---- contents ----

void ctptdlg::showtreeitem(HTREEITEM item) {
    char file[ktext], text[ktext];
    // The local path is built only after fetchmaker has accepted the name and fetched the file;
    // otherwise nothing opens.
    if (makerfile(file, sizeof file, item) != 0 || fetchmaker(file) != 0) return;
    tree.getitemtext(text, item);
    std::string path = std::string(makerfolder_) + "\\" + file;
    showcontent(text, path.c_str());
}

void ctptdlg::showuserrow(int row) {
    char name[ktext], folder[ktext];
    userlist.getitemtext(name, row, 0);
    userlist.getitemtext(folder, row, 1);
    if (!mx::link::plainname(name)) return;
    std::string local = std::string(userfolder_) + "\\" + name;
    if (fetchuser((std::string(folder) + "/" + name).c_str(), local.c_str()) != 0) return;
    showcontent(name, local.c_str());
}

// A selected user row is downloaded as a double click on the user list
// does; a maker row is fetched by its checksum.
void ctptdlg::showselected(int row) {
    // Column 1 gives the kind, and with it the meaning of column 2: a bare file name for a maker
    // template, a whole server path for a user one. Of that path only the last part names the
    // local copy.
    char name[ktext], kind[ktext], file[ktext];
    selected.getitemtext(name, row, 0);
    selected.getitemtext(kind, row, 1);
    selected.getitemtext(file, row, 2);
    if (strieq(kind, kmaker)) {
        if (fetchmaker(file) != 0) return;
        showcontent(name, (std::string(makerfolder_) + "\\" + file).c_str());
        return;
    }
    char base[ktext];
    pathfile(base, file);
    if (!mx::link::plainname(base)) return;
    std::string local = std::string(userfolder_) + "\\" + base;
    if (fetchuser(file, local.c_str()) != 0) return;
    showcontent(name, local.c_str());
}

// The texts are set before the window exists, so refresh does nothing at that point; OnInitDialog
// shows them once DoModal has created the window.
int ctptdlg::showcontent(const char* name, const char* path) {
    ctptcdlg dlg(path, this);
    std::string text = std::string("Filename: ") + (path ? path : "");
    dlg.setnametext(name, text.c_str());
    return static_cast<int>(dlg.DoModal());
}

// ---- loading into a grid ----

int ctptdlg::crdwt::onrecord(void* data, int, const char* text, int) {
    auto* grid = static_cast<cexpgrid*>(data);
    fields f(text);
    if (!grid || f.count != 4) return 0;
    grid->addexprtext(f.at(0), f.at(1), f.at(2), std::atoi(f.at(3)), -1, -1);
    return 0;
}

// The result is the download code of the last user row, or 0 when no user row is selected. Maker
// fetches do not change it.
int ctptdlg::loadselected(cexpgrid* grid) {
    if (!m_hWnd || !grid || !grid->m_hWnd) return -1;
    CWaitCursor wait;
    // The earlier lock state is kept and put back at the end, so a caller's own lock survives this
    // call.
    BOOL locked = grid->LockUpdate(TRUE);
    int answer = 0;
    char kind[ktext], file[ktext];
    for (int r = 0; r < selected.GetItemCount(); ++r) {
        selected.getitemtext(kind, r, 1);
        selected.getitemtext(file, r, 2);
        crdwt own;
        ctmplrdwt& reader = ownreader ? *ownreader : own;
        if (strieq(kind, kmaker)) {
            if (!mx::link::plainname(file)) continue;
            fetchmaker(file);  // whatever copy is in the folder is read
            reader.setpath((std::string(makerfolder_) + "\\" + file).c_str());
            reader.read(grid, 0, 0);
            continue;
        }
        // User rows share this one temporary file, so each is read before the next download
        // replaces it. A failed download skips the read, which would otherwise meet an earlier
        // row's content.
        std::string local = std::string(userfolder_) + "\\tmpfile.tpu";
        answer = fetchuser(file, local.c_str());
        if (answer != 0) continue;
        reader.setpath(local.c_str());
        reader.read(grid, 0, 0);
    }
    grid->LockUpdate(locked);
    grid->Redraw();
    return answer;
}

// ---- ctptcdlg ----

ctptcdlg::ctptcdlg(const char* path, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), list(-1), reader_(this) {
    reader_.setpath(path);
}

ctptcdlg::~ctptcdlg() = default;

void ctptcdlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
}

void ctptcdlg::setpath(const char* path) { reader_.setpath(path); }
void ctptcdlg::settext(const char* text) {
    strncpyz(text_, text);
    refresh(1);
}
void ctptcdlg::setname(const char* name) { strncpyz(name_, name); }
// Both texts are stored before the single refresh.
void ctptcdlg::setnametext(const char* name, const char* text) {
    strncpyz(name_, name);
    strncpyz(text_, text);
    refresh(1);
}

BOOL ctptcdlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (name_[0]) {
        std::string caption = std::string("Content of ") + name_;
        SetWindowText(caption.c_str());
    }
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    CRect rc;
    list.GetClientRect(&rc);
    // These widths hold until refresh finds a path and sets its own shares of 30, 60 and 10 per
    // cent.
    list.insertcolumn(0, "Row Header", 'l', rc.Width() * 30 / 100, 0);
    list.insertcolumn(1, "Expression", 'l', rc.Width() * 54 / 100, 0);
    list.insertcolumn(2, "Unit", 'l', rc.Width() * 15 / 100, 0);
    refresh(3);
    return TRUE;
}

// The fourth word is required but not shown. The list is reached through dlg_, which is why
// refresh can pass a null data pointer to read.
int ctptcdlg::crdwt::onrecord(void*, int, const char* text, int) {
    fields f(text);
    if (f.count != 4) return 0;
    clistctrl& l = dlg_->list;
    const int n = l.GetItemCount();
    int row = l.setcell(n, 0, n, f.at(0), -2);
    if (row < 0) return 0;
    l.setcell(row, 1, n, f.at(1), -2);
    l.setcell(row, 2, n, f.at(2), -2);
    return 0;
}

void ctptcdlg::refresh(int kind) {
    if ((kind != 1 && kind != 3) || !m_hWnd) return;
    SetDlgItemText(ktext, text_);
    // Without a path only the text changes; rows already listed stay.
    if (!reader_.getpath()[0]) return;
    list.DeleteAllItems();
    reader_.read(nullptr, 0, 0);
    CRect rc;
    // Measured after the rows are in, because a vertical scroll bar takes its width off the client
    // area.
    list.GetClientRect(&rc);
    list.SetColumnWidth(0, rc.Width() * 30 / 100);
    list.SetColumnWidth(1, rc.Width() * 60 / 100);
    list.SetColumnWidth(2, rc.Width() * 10 / 100);
    list.RedrawWindow();
}
