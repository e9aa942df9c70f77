// cpanedlg: one navigator page, its rows, marks and clicks, and the trigger
// history.
#include "mainwnd/cpanedlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "mainwnd/cmainfrm.h"
#include "mainwnd/cqdview.h"
#include "mainwnd/cquerytabcombo.h"
#include "mainwnd/navbar.h"
#include "mainwnd/querykinds.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

namespace {
// Runs a navigator page from filling to clicking. When the dialog starts, fillitems copies the
// page's share of the fixed query table into the list and registers those rows with the query
// kinds. A click comes back through the callback object as a record text, which onclick splits and
// selectitem turns into a marked row, a history entry and a call to the query view. The history
// position triggerpos is shared: recordtrigger moves it, and the view's previous and next commands
// step it over the same entries.
constexpr COLORREF kBackground = RGB(203, 207, 239);
constexpr int kRecordWords = 10;
// A clicked record is read up to 199 characters; fillitems writes into a buffer twice this size.
constexpr int kRecordBytes = 200;
}  // namespace

cpanedlg::clcb::~clcb() = default;

int cpanedlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char* record, int, int, int, int) {
    if (pane_) pane_->onclick(row, record);
    return 0;
}

BEGIN_MESSAGE_MAP(cpanedlg, cbasedlg)
    ON_WM_SIZE()
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

cpanedlg::cpanedlg(cmfcoutlookbar* owner, int page)
    : cbasedlg(IDD, nullptr), pageindex(page), bar(owner), cb_(this), list_(&cb_, this, -1) {}

cpanedlg::~cpanedlg() = default;

void cpanedlg::DoDataExchange(CDataExchange* dx) {
    cbasedlg::DoDataExchange(dx);
    DDX_Control(dx, klist, list_);
}

BOOL cpanedlg::OnInitDialog() {
    cbasedlg::OnInitDialog();
    if (images_.Create(310u, 33, 0, RGB(255, 255, 255))) list_.SetImageList(&images_, LVSIL_SMALL);
    list_.insertcolumn(0, "Queries", 'l', kcolumnwidth, 0);
    list_.SetBkColor(kBackground);
    list_.SetTextBkColor(kBackground);
    fillitems();
    LOGFONT lf = {};
    // When the list reports no font, the zeroed LOGFONT remains and just face and height are set.
    // The positive height 18 is a cell height, not a character height.
    if (CFont* font = list_.GetFont()) font->GetLogFont(&lf);
    strncpyz(lf.lfFaceName, "MS Sans Serif");
    lf.lfHeight = 18;
    // The list does not own the font, so it is kept in a member for as long as the list uses it.
    if (font_.CreateFontIndirect(&lf)) list_.SetFont(&font_);
    return TRUE;
}

void cpanedlg::OnSize(UINT type, int cx, int cy) {
    cbasedlg::OnSize(type, cx, cy);
    // WM_SIZE can arrive before the data exchange has attached the list.
    if (!list_.GetSafeHwnd()) return;
    CRect r;
    list_.GetClientRect(&r);
    // A client area 180 pixels wide still gets a 250 pixel column; one of 400 gets 400.
    list_.SetColumnWidth(0, r.Width() > kcolumnwidth ? r.Width() : kcolumnwidth);
}

void cpanedlg::OnContextMenu(CWnd*, CPoint) {}

void cpanedlg::fillitems() {
    cmainfrm* frame = cmainfrm::get();
    cquerytabcombo* titles = frame ? frame->getquerytabs() : nullptr;
    if (!titles || pageindex < 0 || pageindex >= titles->GetCount()) return;
    const std::string group = titles->GetItem(pageindex);
    // pageindex is the title's place in the combo, page its place in kquerypagetitles. The two can
    // differ, so rows are chosen by page but registered under pageindex.
    const int page = qkinds::pageoftitle(group.c_str());
    if (page < 0) return;
    int n = 0;
    for (int i = 0; i < kqueryrowcount; ++i) {
        const queryrow& row = kqueryrows[i];
        if (std::strcmp(row.group, kquerypagetitles[page]) != 0) continue;
        char record[2 * kRecordBytes];
        // The leading character declares the separator. The third row reads "|~|2|2|title", which
        // onclick splits into the four words it asks for, the title being the fourth.
        std::snprintf(record, sizeof record, "|~|%d|%d|%s", n, n, row.display);
        list_.addrow(record, 0, 1, 0);
        qkinds::mapput(row.display, qkinds::itemof(row));
        qkinds::append(row, pageindex, group.c_str());
        ++n;
    }
}

void cpanedlg::onclick(int row, const char* record) {
    if (!glob.uiready || !record || !record[0]) return;
    // The record's first character separates its words.
    const char sep = record[0];
    std::string words[kRecordWords];
    int count = 0;
    const std::string text(record, strnlen(record, kRecordBytes - 1));
    std::size_t at = 1;
    while (at <= text.size() && count < kRecordWords) {
        std::size_t end = text.find(sep, at);
        if (end == std::string::npos) end = text.size();
        words[count++] = text.substr(at, end - at);
        at = end + 1;
    }
    // Empty words count too, and a title holding the separator would give five words, so such a
    // click does nothing.
    if (count == 4) selectitem(words[3].c_str(), row, 1);
}

void cpanedlg::selectitem(const char* name, int row, int display) {
    if (!name) return;
    cqdview* view = cqdview::get();
    if (!view) return;
    const std::string given = name;
    const char* disp = display ? given.c_str() : qkinds::itemtodisp(given.c_str());
    if (row == -1 && disp && list_.GetSafeHwnd()) row = list_.findbytext(disp);
    // Runs before currentrow changes, so the old row's number is still there while the marks are
    // taken off.
    if (bar) bar->unmarkall();
    if (list_.GetSafeHwnd() && row >= 0 && row < list_.GetItemCount()) {
        list_.setimage(row, 1);
        list_.SetItemState(row, LVIS_DROPHILITED, LVIS_DROPHILITED);
        currentrow = row;
    } else {
        currentrow = -1;
    }
    const char* item = display ? qkinds::disptoitem(given.c_str()) : given.c_str();
    const std::string itemname = item ? item : "";
    if (!itemname.empty()) {
        recordtrigger(itemname.c_str());
        view->showquery(itemname.c_str());
    } else {
        view->showquery("Dummy");
    }
    if (CWnd* main = AfxGetMainWnd()) main->Invalidate();
}

// currentrow keeps its number: the row stays the pane's last chosen one, now with image 2 in place
// of image 1.
void cpanedlg::unmark() {
    if (currentrow == -1 || !list_.GetSafeHwnd()) return;
    list_.SetItemState(currentrow, 0, LVIS_DROPHILITED);
    list_.setimage(currentrow, 2);
    list_.Invalidate();
}

void cpanedlg::recordtrigger(const char* item) {
    cmainfrm* frame = cmainfrm::get();
    cquerytabcombo* box = frame ? frame->gethistory() : nullptr;
    const char* disp = item ? qkinds::itemtodisp(item) : nullptr;
    if (!box || !disp) return;
    std::string entry;
    for (const char* p = disp; *p; ++p) {
        entry += *p;
        // Ribbon text reads a single ampersand as a key mark, so "R&D" is stored as "R&&D"; the
        // comparison below relies on entries being stored in this form.
        if (*p == '&') entry += '&';
    }
    const int cur = box->GetCurSel();
    if (cur >= 0 && entry == box->GetItem(cur)) return;
    if (recordtriggers == 1) {
        // A new entry cuts off what lay ahead: with ten entries and triggerpos 4, entries 5 to 9
        // go and the new one follows entry 4. The deletion repeats at one index because later
        // entries move down.
        if (triggerpos >= 0 && triggerpos < box->GetCount())
            while (box->GetCount() > triggerpos + 1) box->DeleteItem(triggerpos + 1);
        // At 30 entries the oldest one goes, which shifts the rest, so the new position is taken
        // from additem and not worked out from the old triggerpos.
        if (box->GetCount() >= khistorymax) box->DeleteItem(0);
        triggerpos = box->additem(entry.c_str(), 0, 0);
    }
    // Also reached when recording is off; the box then goes back to the entry at the unchanged
    // triggerpos.
    box->selectquiet(triggerpos);
}

void cpanedlg::addtoquerycombo(const char* display) {
    if (const char* item = display ? qkinds::disptoitem(display) : nullptr) recordtrigger(item);
}
