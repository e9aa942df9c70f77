// cqvstyledlg: the layout template lists, their descriptions, the start-up
// mark and the choice.
#include "viewer/qvstyledlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "client/client_ids.h"
#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/svc/svcpicker.h"
#include "link/net/plainname.h"
#include "mfc/wnd/controls.h"
#include "settings/cwini.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/find.h"

namespace {

// Fills a three-column list with template files from two sources, preselects the configured
// start-up template and keeps the row the user accepts. OnInitDialog fixes the order: the maker's
// rows, then the user's, then the start-up mark, which searches the rows already shown. Both
// sources add rows through addrow, which reads each description from disk. OnOK copies name and
// kind out of the list, and the picker at the end reads those copies once DoModal has returned.
constexpr int kicon = 414;

// The shown name: the file name less its last four characters when it
// contains ".mqv".
std::string shownname(const char* file) {
    // "sales.mqv" gives "sales", while "sales" passes through whole.
    std::string s(file);
    if (stristr(file, ".mqv") && s.size() >= 4) s.resize(s.size() - 4);
    return s;
}

}  // namespace

BEGIN_MESSAGE_MAP(cqvstyledlg, CDialogEx)
    ON_WM_HELPINFO()
    ON_NOTIFY(NM_DBLCLK, IDC_QVSTYLE_LIST, &cqvstyledlg::OnDblclk)
END_MESSAGE_MAP()

cqvstyledlg::cqvstyledlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent) {}

void cqvstyledlg::description(char* buf, int size, const char* path) {
    if (!buf || size < 1) return;
    // Emptied before the open, so a missing file leaves "" and addrow can show the result
    // unchecked.
    buf[0] = 0;
    std::FILE* f = path ? win32::fopen(path, "rb") : nullptr;
    if (!f) return;
    char line[kline];
    while (std::fgets(line, sizeof line, f)) {
        // fgets keeps the line end, which has to go before the compare or a bare "desc" would not
        // match.
        strtrimlr(line, line, " \r\n");
        // Only the first two "="-parts count.
        char* eq = std::strchr(line, '=');
        if (!eq) {
            if (!strieq(line, "desc")) continue;
            break;  // "desc" alone: an empty description
        }
        *eq = 0;
        if (!strieq(line, "desc")) continue;
        char* second = eq + 1;
        // "desc=Monthly sales=x" gives "Monthly sales".
        if (char* end = std::strchr(second, '=')) *end = 0;
        strncpyz(buf, second, size);
        break;
    }
    std::fclose(f);
}

BOOL cqvstyledlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    list.SubclassDlgItem(1201, this);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    list.InsertColumn(0, "Template Name", LVCFMT_LEFT, 200);
    list.InsertColumn(1, "ZANT / User", LVCFMT_LEFT, 100);
    list.InsertColumn(2, "Description", LVCFMT_LEFT, 400);
    // Ending the dialog during its own initialisation makes DoModal return IDCANCEL, so the user's
    // templates are not offered alone.
    if (makerrows() != 0) {
        AfxMessageBox("Failed to load ZANT templates!");
        EndDialog(IDCANCEL);
        return TRUE;
    }
    userrows();
    // Measured after the rows are in, so a vertical scroll bar they need is already taken off;
    // 1000 pixels split into 200, 150 and 650.
    CRect r;
    list.GetClientRect(&r);
    list.SetColumnWidth(0, r.Width() * 20 / 100);
    list.SetColumnWidth(1, r.Width() * 15 / 100);
    list.SetColumnWidth(2, r.Width() * 65 / 100);
    markstartup();
    if (HICON icon = AfxLoadIconRes(kicon)) SetIcon(icon, FALSE);
    return TRUE;
}

void cqvstyledlg::addrow(const char* name, const char* kind, const char* path) {
    char desc[kline];
    description(desc, sizeof desc, path);
    // The returned index is used for the other columns because the control decides where the row
    // really lands.
    const int row = list.InsertItem(list.GetItemCount(), name);
    list.SetItemText(row, 1, kind);
    list.SetItemText(row, 2, desc);
}

int cqvstyledlg::makerrows() {
    crecol::cmaster& m = mzantmqv;
    // Both lookups stay -1 without a loaded master, so one test covers every cause. A master
    // without records still returns 0 and raises no message.
    const int ndx = m.isloaded() ? m.findndx("zantmqk2") : -1;
    const int col = m.isloaded() ? m.findcol("mqv_template_filename") : -1;
    if (ndx < 0 || col < 0 || m.openndx(ndx) != 0) return -1;
    for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx)) {
        const char* file = m.getstr(col);
        if (!file || !*file) continue;
        // The name comes from the server: it must stay in its folder.
        if (!mx::link::plainname(file)) {
            dlog("layout template name refused: %s", file);
            continue;
        }
        char path[cglob::kfolder];
        std::snprintf(path, sizeof path, stristr(file, ".mqv") ? "%s/%s" : "%s/%s.mqv", glob.zantrepsdir,
                      file);
        addrow(shownname(file).c_str(), "ZANT", path);
    }
    m.closendx(ndx);
    return 0;
}

void cqvstyledlg::userrows() {
    char pattern[cglob::kfolder];
    const int n = std::snprintf(pattern, sizeof pattern, "%s/*.mqv", glob.userrepsdir);
    // snprintf returns the length it wanted; a cut pattern would search the wrong place.
    if (n >= static_cast<int>(sizeof pattern)) return;
    WIN32_FIND_DATAA fd;
    HANDLE h = glob.userrepsdir[0] ? ::FindFirstFileA(pattern, &fd) : INVALID_HANDLE_VALUE;
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        char path[cglob::kfolder];
        const int k = std::snprintf(path, sizeof path, "%s/%s", glob.userrepsdir, fd.cFileName);
        if (k >= static_cast<int>(sizeof path)) continue;
        std::string name(fd.cFileName);
        name.resize(name.size() >= 4 ? name.size() - 4 : 0);
        addrow(name.c_str(), "User", path);
    } while (::FindNextFileA(h, &fd));
    ::FindClose(h);
}

// The setting is split at its first dash: "User-North-East" gives kind "User" and name
// "North-East". Without a matching row the label is still set, but nothing is selected.
void cqvstyledlg::markstartup() {
    char ref[kline] = {};
    if (cwini* item = winifind("On_Merovanix_Start_Up", "ReportChartTemplate")) item->totext(ref);
    if (!ref[0]) return;
    char* dash = std::strchr(ref, '-');
    if (!dash) return;
    *dash = 0;
    const char* kind = ref;
    const char* name = dash + 1;
    // The fixed words take 28 characters and the two parts fit in kline, so 40 extra are enough.
    char text[kline + 40];
    std::snprintf(text, sizeof text, "Default Template set as: %s (%s)", name, kind);
    SetDlgItemText(1713, text);
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (!strieq(list.GetItemText(i, 1).GetString(), kind) ||
            !strieq(list.GetItemText(i, 0).GetString(), name))
            continue;
        list.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list.EnsureVisible(i, FALSE);
        break;
    }
}

void cqvstyledlg::OnOK() {
    const int row = list.GetNextItem(-1, LVNI_SELECTED);
    // The base OnOK is not reached, so the dialog stays open. A double-click on empty space can
    // also end here.
    if (row < 0) {
        AfxMessageBox("Please Select Template");
        return;
    }
    strncpyz(chosen, list.GetItemText(row, 0).GetString());
    // Rows carry "User", so this match relies on strieq ignoring case.
    user = strieq(list.GetItemText(row, 1).GetString(), "USER") ? 1 : 0;
    CDialogEx::OnOK();
}

BOOL cqvstyledlg::OnHelpInfo(HELPINFO*) { return TRUE; }

void cqvstyledlg::OnDblclk(NMHDR*, LRESULT* result) {
    OnOK();
    if (result) *result = 0;
}

namespace {

// The settings' picker "qvstyledlg": the chosen template's name and kind.
class qvstylepicker final : public svcpicker {
public:
    // The choice is written on OK only; cancelling leaves the caller's values untouched.
    int pick(CWnd* owner, const char*, svcchoice* choice) override {
        cqvstyledlg dlg(owner);
        if (dlg.DoModal() != IDOK) return IDCANCEL;
        if (choice) {
            strncpyz(choice->text, dlg.name());
            choice->user = dlg.kind();
        }
        return IDOK;
    }
} picker;

// picker is defined above, so it is constructed before this entry takes its address.
svcpickerentry entry("qvstyledlg", &picker);

}  // namespace
