// cqvmulti: dialog 318, its report rows from the report masters, and the
// print and export buttons that hand the choice to the viewer.
#include "viewer/qvmulti.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "link/net/plainname.h"
#include "textutil/dlog.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"

// Fills a list with report rows and turns the chosen ones into one string of "code~shade" items
// joined by "|". OnInitDialog calls fillrows, which walks the viewer's tree or looks up a single
// report, and caption decides whether a shade gets a row. Columns 1 and 2 are inserted with width
// 0 and hold the code and shade, so the list itself is the store that selectedreports reads back.
// OnPrint and OnExport first pull the controls into the members, then build the string and hand it
// to the viewer.
BEGIN_MESSAGE_MAP(cqvmulti, CDialog)
    ON_BN_CLICKED(cqvmulti::kselectall, &cqvmulti::OnSelectAll)
    ON_BN_CLICKED(cqvmulti::kclearall, &cqvmulti::OnClearAll)
    ON_BN_CLICKED(cqvmulti::kauto, &cqvmulti::OnAuto)
    ON_EN_CHANGE(cqvmulti::kprefix, &cqvmulti::OnPrefixChange)
    ON_BN_CLICKED(cqvmulti::kprint, &cqvmulti::OnPrint)
    ON_BN_CLICKED(cqvmulti::kexport, &cqvmulti::OnExport)
END_MESSAGE_MAP()

namespace {

// An index of a master opened for the dialog's set-up; the reasons it
// cannot be used go to the debug log.
class ndx {
public:
    // n_ ends at 0 or above only when the index was both found and opened; ok() and the destructor
    // rest on that.
    ndx(crecol::cmaster& m, const char* name) noexcept : m_(m) {
        n_ = m_.findndx(name);
        if (n_ < 0) {
            dlog("Invalid index key %s= %d", name, n_);
        } else if (m_.openndx(n_) < 0) {
            dlog("Failed to open index '%s'", name);
            n_ = -1;
        }
    }
    ~ndx() {
        if (n_ >= 0) m_.closendx(n_);
    }
    // A copy would close the same index a second time.
    ndx(const ndx&) = delete;
    ndx& operator=(const ndx&) = delete;
    bool ok() const noexcept { return n_ >= 0; }
    int id() const noexcept { return n_; }

private:
    crecol::cmaster& m_;
    int n_ = -1;
};

// Reads the master's current row. A missing column (-1) or a null value gives "", so callers can
// compare the result without a null test.
const char* text(crecol::cmaster& m, int col) {
    const char* v = col >= 0 ? m.getstr(col) : nullptr;
    return v ? v : "";
}

}  // namespace

cqvmulti::cqvmulti(HTREEITEM item, cqvdlg* viewer)
    : CDialog(static_cast<UINT>(IDD), viewer), viewer_(viewer), item_(item) {}

// Null arguments become "". item_ stays null here, and single_ makes the buttons take the report
// from code_ and shade_ instead of from selected rows.
cqvmulti::cqvmulti(const char* code, const char* shade, cqvdlg* viewer)
    : CDialog(static_cast<UINT>(IDD), viewer), viewer_(viewer), single_(1) {
    strncpyz(code_, code ? code : "");
    strncpyz(shade_, shade ? shade : "");
}

cqvmulti::~cqvmulti() = default;

void cqvmulti::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
    DDX_Text(dx, kprefix, prefix);
    DDX_Check(dx, kauto, autocheck);
    DDX_Check(dx, kdirect, direct);
}

// "DEF" is settled before the master is touched, so it works even when mmrshade is not loaded. For
// title "Sales", group "Year" and option "Long" the result is "Sales(Year-Long)". A lookup moves
// the current row of mmrshade; after a failure buf holds "".
int cqvmulti::caption(char* buf, int size, const char* title, const char* shade) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    if (strieq(shade ? shade : "", "DEF")) {
        strncpyz(buf, title ? title : "", size);
        return 0;
    }
    if (!mmrshade.isloaded()) return -1;
    ndx sh(mmrshade, "mrshak1");
    const int flag = mmrshade.findcol("mrshade_flag"), group = mmrshade.findcol("report_option_gp_name"),
              option = mmrshade.findcol("report_option_name");
    if (!sh.ok() || flag < 0 || group < 0 || option < 0) return -1;
    if (mmrshade.find(sh.id(), shade ? shade : "") != 0 || !strieq(text(mmrshade, flag), shade ? shade : ""))
        return -1;
    std::snprintf(buf, static_cast<std::size_t>(size), "%s(%s-%s)", title ? title : "", text(mmrshade, group),
                  text(mmrshade, option));
    return 0;
}

// Uses the index InsertItem returns for the two stored columns, so they land on the same row as
// the caption.
void cqvmulti::addrow(const char* cap, const char* code, const char* shade) {
    const int row = list.InsertItem(list.GetItemCount(), cap);
    if (row < 0) return;
    list.SetItemText(row, 1, code);
    list.SetItemText(row, 2, shade);
}

BOOL cqvmulti::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches list to its control; fillrows needs that,
    // so this comes first.
    CDialog::OnInitDialog();
    // Without a live viewer window and all three masters the dialog still opens, with an empty
    // list.
    if (viewer_ && viewer_->m_hWnd && mreplist.isloaded() && mreptree.isloaded() && mmrshade.isloaded())
        fillrows();
    // Presets one of the four mode buttons, so OnExport finds mode 0 unless the user picks
    // another.
    CheckDlgButton(kcosheets, BST_CHECKED);
    if (CWnd* edit = GetDlgItem(kprefix)) edit->EnableWindow(FALSE);
    if (CWnd* browse = GetDlgItem(kbrowse)) browse->ShowWindow(SW_HIDE);
    if (viewer_) viewer_->autoname = 0;
    return TRUE;
}

// Returns before any column is inserted when an index or column is missing; the ndx objects close
// what they opened on each way out.
void cqvmulti::fillrows() {
    ndx rl(mreplist, "replk1");
    ndx sh(mmrshade, "mrshak1");
    const int rcode = mreplist.findcol("replist_report_code"), rflag = mreplist.findcol("replist_flag");
    if (!rl.ok() || !sh.ok() || rcode < 0 || rflag < 0 || mmrshade.findcol("mrshade_flag") < 0 ||
        mmrshade.findcol("report_option_gp_name") < 0 || mmrshade.findcol("report_option_name") < 0)
        return;
    CRect r;
    list.GetClientRect(&r);
    list.insertcolumn(0, "Report", 'l', r.Width(), 0);
    list.insertcolumn(1, "report_code", 'l', 0, 0);
    list.insertcolumn(2, "Shade", 'l', 0, 0);

    ndx rt(mreptree, "reptk1");
    const int tcode = mreptree.findcol("report_code"), ttitle = mreptree.findcol("report_title"),
              tfile = mreptree.findcol("reptree_filename");
    char cap[400];
    if (single_) {
        // The row found must carry the same code and the shade must have a caption. Otherwise the
        // list stays empty, which OnExport takes as nothing to export.
        if (rt.ok() && tcode >= 0 && ttitle >= 0 && mreptree.find(rt.id(), code_) == 0 &&
            strieq(text(mreptree, tcode), code_) &&
            caption(cap, sizeof cap, text(mreptree, ttitle), shade_) == 0)
            addrow(cap, code_, shade_);
    } else if (item_ && viewer_->tree.m_hWnd && rt.ok() && tfile >= 0) {
        cqvtree& tree = viewer_->tree;
        const int length =
            glob.replvlsum > 0 && glob.replvlsum < cqvtree::kcodesize ? glob.replvlsum : cqvtree::kcodesize;
        // Depth first from the item through its whole subtree.
        for (HTREEITEM i = item_; i;) {
            char code[cqvtree::kcodesize + 1] = "";
            tree.levelcode(code, sizeof code, i, length, 1);
            char file[200] = "";
            // An item without a code, master row or file name leaves file empty: it adds no rows
            // itself, but its children are still visited.
            if (code[0] && mreptree.find(rt.id(), code) == 0) strncpyz(file, text(mreptree, tfile));
            if (file[0]) {
                char base[100];
                strncpyz(base, tree.GetItemText(i).GetString());
                // replist rows are keyed by the report's file name, then by shade. findge with ""
                // starts at the file's first shade, and the loop ends when the file name changes:
                // three rows of "A" before one of "B" give three passes.
                for (int rc = mreplist.findge(rl.id(), file, "");
                     rc == 0 && strieq(text(mreplist, rcode), file); rc = mreplist.next(rl.id())) {
                    char shade[200];
                    strncpyz(shade, text(mreplist, rflag));
                    if (caption(cap, sizeof cap, base, shade) == 0) addrow(cap, code, shade);
                }
            }
            // The next item is the first child, else the next sibling of the nearest item on the
            // way up that has one. The climb stops at item_, so its own siblings stay out. If A
            // holds B (with child C) and D, the order is A, B, C, D.
            HTREEITEM next = tree.GetChildItem(i);
            for (HTREEITEM up = i; !next && up && up != item_; up = tree.GetParentItem(up))
                next = tree.GetNextSiblingItem(up);
            i = next;
        }
    }
    // Measured again after the rows are in, since a vertical scroll bar narrows the client area.
    CRect lr;
    list.GetClientRect(&lr);
    char header[200];
    std::snprintf(header, sizeof header, "|.|0.Total Reports: %d ..%d", list.GetItemCount(),
                  static_cast<int>(lr.Width()));
    list.setcolumns(header);
}

// ---- the buttons ----------------------------------------------------------------------------------------

void cqvmulti::selectall(bool on) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, on ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void cqvmulti::OnSelectAll() { selectall(true); }
void cqvmulti::OnClearAll() { selectall(false); }

// Keeps the edit field and the viewer's autoname in step with the box. autocheck itself follows at
// the next UpdateData(TRUE).
void cqvmulti::OnAuto() {
    const int on = IsDlgButtonChecked(kauto) == BST_CHECKED ? 1 : 0;
    if (CWnd* edit = GetDlgItem(kprefix)) edit->EnableWindow(on ? TRUE : FALSE);
    if (viewer_) viewer_->autoname = on;
}

void cqvmulti::OnPrefixChange() { UpdateData(TRUE); }

int cqvmulti::selectedreports(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    if (list.GetSelectedCount() == 0) {
        MessageBox("Please Select Some Item", nullptr, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    std::string out;
    for (int r = list.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = list.GetNextItem(r, LVNI_SELECTED)) {
        char code[200], shade[20];
        strncpyz(code, list.GetItemText(r, 1).GetString());
        strncpyz(shade, list.GetItemText(r, 2).GetString());
        // The separator is part of the item, so the size test below counts it. With 19990
        // characters collected, an item of 8 still fits and one of 9 is refused.
        const std::string one = std::string(out.empty() ? "" : "|") + code + "~" + shade;
        // A list that does not fit is refused whole, never cut.
        if (out.size() + one.size() >= static_cast<std::size_t>(klistsize - 1) ||
            out.size() + one.size() >= static_cast<std::size_t>(size)) {
            char text[300];
            std::snprintf(text, sizeof text, klisttoolong, klistsize - 1);
            MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return -1;
        }
        out += one;
    }
    strncpyz(buf, out.c_str(), size);
    return 0;
}

void cqvmulti::OnPrint() {
    UpdateData(TRUE);
    // Static to keep 20000 characters off the stack; it outlives the call, so it is emptied on
    // each use.
    static thread_local char reports[klistsize];
    reports[0] = 0;
    if (single_)
        std::snprintf(reports, sizeof reports, "%s~%s", code_, shade_);
    else if (selectedreports(reports, sizeof reports) != 0)
        return;
    if (reports[0] && viewer_) viewer_->printreports(direct, reports);
}

void cqvmulti::OnExport() {
    UpdateData(TRUE);
    int mode = -1;
    // The position in this array is the mode: 0 and 1 go to exportcompanywise, 2 and 3 to
    // exportreportwise. With no button checked mode stays -1 and neither runs.
    const int radios[4] = {kcosheets, kcoone, krepsheets, krepone};
    for (int i = 0; i < 4 && mode < 0; ++i)
        if (IsDlgButtonChecked(radios[i]) == BST_CHECKED) mode = i;
    char nameprefix[cglob::kfolder * 2] = "";
    if (autocheck) {
        const char* p = prefix.GetString();
        if (!p[0]) {
            MessageBox("Please enter a file prefix", nullptr, MB_OK | MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(kprefix)) edit->SetFocus();
            return;
        }
        // The prefix names a folder and its files in the documents folder:
        // one plain name without braces, so that it writes nowhere else and
        // cannot cut the command's path option.
        if (!mx::link::plainname(p) || std::strpbrk(p, "{}") || cqvdlg::badexportpath(p)) {
            char message[600];
            std::snprintf(
                message, sizeof message,
                "The specified filepath '%s' contains spaces or special characters.\nPlease correct "
                "appropriately and try again.",
                p);
            MessageBox(message, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        // The prefix "demo" gives the documents folder followed by \demo\demo.
        std::snprintf(nameprefix, sizeof nameprefix, "%s\\%s\\%s", glob.textdir, p, p);
    }
    static thread_local char reports[klistsize];
    reports[0] = 0;
    if (single_) {
        if (list.GetItemCount() < 1) return;
        std::snprintf(reports, sizeof reports, "%s~%s", code_, shade_);
    } else {
        // Tested before the list is built, so a selection over both limits is told about the
        // count. 150 reports pass, 151 do not.
        const int n = static_cast<int>(list.GetSelectedCount());
        if (n > kmaxreports) {
            char message[200];
            std::snprintf(message, sizeof message,
                          "Too many reports selected.\nYou have selected %d reports. Maximum allowed is 150",
                          n);
            MessageBox(message, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (selectedreports(reports, sizeof reports) != 0) return;
    }
    if (!viewer_) return;
    if (mode == 0 || mode == 1)
        viewer_->exportcompanywise(reports, mode, nameprefix);
    else if (mode == 2 || mode == 3)
        viewer_->exportreportwise(reports, mode, nameprefix);
}
