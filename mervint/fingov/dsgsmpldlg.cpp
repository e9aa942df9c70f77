// cdsgsmpldlg: the designation page of the designation query.
#include "fingov/dsgsmpldlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "fingov/dsgpage.h"
#include "frame/ctlmngr.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/cqdialog.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Shows the designations of a master file as a list with a mark per row and turns the marked rows
// into the codes of a query. setmasters loads the file and load fills the list from it, in that
// order. A mark is simply the row's image, 1 or 0, and changing it runs onsetimage, which keeps
// markcount in step for the header. Clicks, recall and clearing all change marks through setimage,
// and getdesignations and validate read the images back.
IMPLEMENT_DYNAMIC(cdsgsmpldlg, CDialogEx)

BEGIN_MESSAGE_MAP(cdsgsmpldlg, CDialogEx)
    ON_WM_SIZE()
    ON_BN_CLICKED(cdsgsmpldlg::ksearch, &cdsgsmpldlg::OnSearch)
    ON_COMMAND(cdsgsmpldlg::kunselect, &cdsgsmpldlg::OnUnselect)
    ON_NOTIFY(NM_RCLICK, cdsgsmpldlg::klist, &cdsgsmpldlg::OnListRClick)
END_MESSAGE_MAP()

namespace {

constexpr char ktitle[] = "Director Designation: (0)";

// The braced value after the option name in text, whole; empty when the
// option is missing.
bool optionvalue(const char* text, const char* name, std::string& value) {
    // The parser reads from this copy, so the value is taken out as a string of its own before the
    // copy goes. The first option of that name wins.
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        if (p.key(name)) {
            const char* start = nullptr;
            int len = 0;
            p.fieldspan(&start, &len);
            value = start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
            return true;
        }
        p.step();
    }
    return false;
}

}  // namespace

// ---- the list's callbacks -----------------------------------------------------------------------

int cdsgsmpldlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int,
                                     int) {
    // Only a press on the icon flips the mark; a press on the text leaves it alone. The header is
    // written after setimage, because the count changes during that call.
    if (!page_ || row < 0 || !onimage) return 0;
    page_->list.setimage(row, page_->getmark(row) ? 0 : 1);
    page_->setheader();
    return 0;
}

int cdsgsmpldlg::clcb::onsetimage(CWnd*, int row, clistctrl::data_t, const char*, int image) {
    // This relies on being called while the row still has its old image; afterwards the two would
    // be equal and nothing would be counted.
    if (!page_) return 0;
    // Only a change counts.
    if (page_->list.getimage(row) == image) return 0;
    if (image == 1) ++page_->markcount;
    if (image == 0) --page_->markcount;
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

cdsgsmpldlg::cdsgsmpldlg() : CDialogEx(kidd) {}

cdsgsmpldlg::~cdsgsmpldlg() {
    // Done here while the list, its images and its callbacks still exist as members.
    if (GetSafeHwnd()) DestroyWindow();
}

void cdsgsmpldlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    if (GetDlgItem(klist) && !list.GetSafeHwnd()) DDX_Control(dx, klist, list);
}

cqdialog* cdsgsmpldlg::host() const { return dsgpage::host(*this); }

BOOL cdsgsmpldlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (list.GetSafeHwnd()) {
        list.insertcolumn(0, ktitle, 'l', 350, 0);
        // The zero-width second column holds the code of each row, which markcodes and
        // getdesignations read.
        list.insertcolumn(1, "", 'l', 0, 0);
    }
    dsgpage::makemarks(marks, kmarkoff, kmarkon);
    if (list.GetSafeHwnd()) list.SetImageList(&marks, LVSIL_SMALL);
    return TRUE;
}

BOOL cdsgsmpldlg::PreTranslateMessage(MSG* msg) {
    if (dsgpage::forwardkeys(*this, msg)) return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

void cdsgsmpldlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    Invalidate();
}

// ---- the master and the list --------------------------------------------------------------------

void cdsgsmpldlg::setmasters(const char* masters) {
    dsgpage::readmasters(*this, masters, "-desigmast", [this](const char* path) {
        // The file is loaded only when the host gave a path and reset accepted it.
        if (path[0] && master.reset(path) == 0) master.load();
    });
}

int cdsgsmpldlg::load() {
    // A name that is not found comes back negative and makes fill leave the list untouched; load
    // still returns 0.
    fill(master.findndx(kindex), master.findcol(ktypecol), master.findcol(kcodecol),
         master.findcol(knamecol));
    return 0;
}

int cdsgsmpldlg::fill(int ndx, int typecol, int codecol, int namecol) {
    if (ndx < 0 || typecol < 0 || codecol < 0 || namecol < 0 || !list.GetSafeHwnd()) return -1;
    if (const int rc = master.openndx(ndx); rc != 0) return rc;
    list.DeleteAllItems();
    // Deleting rows does not go through setimage, so the count has to be cleared by hand.
    markcount = 0;
    {
        CWaitCursor wait;
        list.SetRedraw(FALSE);
        list.beginbatch();
        std::string record;
        int n = 0;
        // n counts index records, not rows: with types D, X, D the two rows get the numbers 0 and
        // 2. A failed addrow leaves only the loop, so the batch, index and redraw state are still
        // closed below.
        for (int rc = master.first(ndx); rc == 0; rc = master.next(ndx), ++n) {
            const char* type = master.getstr(typecol);
            if (!type || !strieq(type, "D")) continue;
            const char* name = master.getstr(namecol);
            const char* code = master.getstr(codecol);
            // The third record, with name "Chairman" and code "01", becomes "|~|2||Chairman~01"; a
            // null name or code becomes empty text.
            record = "|~|" + std::to_string(n) + "||" + (name ? name : "") + "~" + (code ? code : "");
            if (list.addrow(record.c_str(), 0, 0, 0) != 0) break;
        }
        list.endbatch();
        master.closendx(ndx);
        list.lockcolumn(1, 1);
        list.SetRedraw(TRUE);
        list.Invalidate();
    }
    setheader();
    return 0;
}

void cdsgsmpldlg::setheader() {
    if (!list.GetSafeHwnd()) return;
    char title[200];
    // The present width is passed back so that a column the user has resized keeps its size. Three
    // marks at width 350 give "|.|0.Director Designation: (3)..350".
    std::snprintf(title, sizeof title, "|.|0.Director Designation: (%d)..%d", markcount,
                  list.GetColumnWidth(0));
    list.setcolumns(title);
}

// ---- marks --------------------------------------------------------------------------------------

int cdsgsmpldlg::unselectall() {
    for (int row = 0, n = list.GetSafeHwnd() ? list.GetItemCount() : 0; row < n; ++row)
        if (getmark(row)) list.setimage(row, 0);
    setheader();
    return 0;
}

int cdsgsmpldlg::clear() {
    unselectall();
    if (GetSafeHwnd() && GetDlgItem(ksearchtext)) SetDlgItemText(ksearchtext, "");
    return 0;
}

int cdsgsmpldlg::markcodes(const char* codes) {
    // Clearing comes first and happens for null or empty codes too, so the marks end up as exactly
    // what the text names.
    unselectall();
    if (codes && *codes && list.GetSafeHwnd()) {
        // The wanted codes (at most 2000 of the text's first 20000
        // characters); each marks the first row that holds it, so a row
        // pass that takes a code out of the set once it matched marks the
        // same rows as a search of the rows per code.
        const std::string text(codes, strnlen(codes, kcodessize - 1));
        std::unordered_set<std::string> wanted;
        std::size_t at = 0;
        for (int k = 0; k < kmaxcodes; ++k) {
            const std::size_t bar = text.find('|', at);
            // For "01|03" the first pass stores "01" and moves at to 3; the second finds no bar,
            // stores "03" and ends the loop.
            wanted.insert(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
            if (bar == std::string::npos) break;
            at = bar + 1;
        }
        char code[kcodesize];
        std::string key;
        for (int row = 0, n = list.GetItemCount(); row < n && !wanted.empty(); ++row) {
            list.getitemtext(code, row, 1);
            key.assign(code);
            auto hit = wanted.find(key);
            if (hit == wanted.end()) continue;
            wanted.erase(hit);
            if (!getmark(row)) list.setimage(row, 1);
        }
    }
    setheader();
    return 0;
}

int cdsgsmpldlg::getdesignations(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::string text;
    char code[kcodesize];
    int rc = 0;
    for (int row = 0, n = list.GetSafeHwnd() ? list.GetItemCount() : 0; row < n; ++row) {
        if (!getmark(row)) continue;
        // Room for more than 200 further characters is required before a code is read. With a size
        // of 1000, a text of 800 characters stops the loop: the result is -1 and buf holds the
        // codes joined so far.
        if (static_cast<int>(text.size()) + 200 >= size) {
            rc = -1;
            break;
        }
        list.getitemtext(code, row, 1);
        if (!text.empty()) text += "|";
        text += code;
    }
    strncpyz(buf, text.c_str(), size);
    return rc;
}

int cdsgsmpldlg::validate(const char* code, int inos) {
    const int n = list.GetSafeHwnd() ? list.countimage(1) : 0;
    if (n > kmaxmarks) {
        showqueryerr(14, 0, ksubject);
        return -1;
    }
    // An empty selection passes only when inos is set and the code is not "n"; a null code counts
    // as not "n".
    if (n == 0 && !(inos && !(code && std::strcmp(code, "n") == 0))) {
        showqueryerr(13, 0, ksubject);
        return -1;
    }
    return 0;
}

int cdsgsmpldlg::recall(const char* text, int) {
    CWaitCursor wait;
    std::string value;
    // A text without the option leaves the marks alone, while an empty "-designations{}" clears
    // them.
    if (optionvalue(text, "-designations", value)) {
        if (value.size() >= static_cast<std::size_t>(kcodessize)) value.resize(kcodessize - 1);
        markcodes(value.c_str());
    }
    return 0;
}

// ---- search and menu ----------------------------------------------------------------------------

int cdsgsmpldlg::onsearch() {
    if (!GetSafeHwnd() || !GetDlgItem(ksearchtext)) return -1;
    CString text;
    GetDlgItemText(ksearchtext, text);
    if (text.IsEmpty()) return -1;
    int rc = -1;
    {
        CWaitCursor wait;
        if (text.GetLength() > ksearchlimit) {
            AfxMessageBox(ktoolong, MB_OK);
        } else {
            // Old selections are removed first, so that what is selected afterwards comes from
            // this search alone.
            for (int row = 0, n = list.GetSafeHwnd() ? list.GetItemCount() : 0; row < n; ++row)
                list.SetItemState(row, 0, LVIS_SELECTED);
            if (searchlist(&list, text.GetString(), 0, 0) >= 0) {
                rc = 0;
            } else {
                MessageBeep(MB_ICONINFORMATION);
                AfxMessageBox(knotfound);
            }
        }
    }
    // After a text that is too long or not found, the focus returns to the search field so it can
    // be corrected.
    if (rc != 0)
        if (CWnd* edit = GetDlgItem(ksearchtext)) edit->SetFocus();
    return rc;
}

void cdsgsmpldlg::OnListRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // The cursor position is in screen coordinates, which TrackPopupMenu expects, so no conversion
    // is needed.
    CPoint pt;
    GetCursorPos(&pt);
    CMenu menu;
    if (!menu.LoadMenu(kmenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // Only "Unselect All" stays: the list has no levels to expand.
    popup->DeleteMenu(0, MF_BYPOSITION);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}
