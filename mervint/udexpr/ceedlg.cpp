// ceedlg: the explorer's data, its requests and information files, the
// lists, the level tabs and the constituents with their documents.
#include "udexpr/ceedlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "shared/frameutil.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "link/net/user.h"
#include "link/net/webtask.h"
#include "textutil/dates.h"
#include "textutil/natnum.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"
#include "win32/shellexec.h"

// Sends each choice of indicator, year, level or "A" mark to the server as an option string and
// reads the answer back from an information file of "key: value" lines. requestinto removes the
// old file and request adds the report, shade, code and currency; infoget then fetches one key at
// a time. setdata has to succeed before the window opens, because its texts go into the requests
// and lists. The tab callbacks create the level pages and keep them in pages_. The first page
// takes its texts from the answer that built the tabs, the others ask for theirs when shown.
static_assert(ceedlg::IDD == IDD_EEDLG);
static_assert(ceedlg::kicons[0] == IDI_EE_ROW && ceedlg::kicons[1] == IDI_EE_INFO);

#ifndef LVS_EX_ONECLICKACTIVATE
// Supplied only where the SDK headers in use do not define it.
#define LVS_EX_ONECLICKACTIVATE 0x00000040
#endif

BEGIN_MESSAGE_MAP(ceedlg, CDialogEx)
    ON_WM_SIZE()
    ON_NOTIFY(LVN_ITEMCHANGING, ceedlg::kindicators, &ceedlg::onindchanging)
    ON_NOTIFY(LVN_KEYDOWN, ceedlg::kindicators, &ceedlg::onindkey)
    ON_NOTIFY(LVN_KEYDOWN, ceedlg::kyears, &ceedlg::onyearkey)
END_MESSAGE_MAP()

namespace {

// The session's server link, the one the report viewer fetched the report
// through; the client's own before one is installed.
cwebtask& sessionweb() noexcept {
    cwebtask* web = glob.webtask();
    return web ? *web : getclientwebtask();
}

constexpr char kblanks[] = " \t";
// Tells the callback class, which the three lists share, which of them was clicked.
enum { kindlist, kyearlist, kconstlist };
constexpr int kconstwidths[4] = {15, 57, 8, 20};  // per cent of the client width

// A buffer on the heap (the information values are large).
std::unique_ptr<char[]> heapbuf(int size) {
    // A failed allocation gives null instead of an exception, so callers test the result. A new
    // buffer starts as "", which is what remains when infoget finds nothing.
    std::unique_ptr<char[]> b(new (std::nothrow) char[size]);
    if (b) b[0] = 0;
    return b;
}

// The words of a list whose first character is its separator: at most
// max, the last keeping the rest. The words point into space.
struct ldlist {
    std::vector<char*> word;
    std::unique_ptr<char[]> space;
    int count = 0;
    ldlist(const char* text, int max) : word(static_cast<std::size_t>(max)) {
        // The text itself, a terminator for each possible word and two bytes over.
        const int size = static_cast<int>(std::strlen(text)) + max + 2;
        space.reset(new (std::nothrow) char[size]);
        int used = 0;
        // An empty text or a failed allocation leaves count at 0, and at() then answers "" for
        // each index.
        if (space && *text) splitld(word.data(), &count, max, space.get(), &used, size, text, 1);
        if (count > max) count = max;
    }
    const char* at(int i) const { return i >= 0 && i < count && word[i] ? word[i] : ""; }
};

bool fileexists(const char* path) {
    struct ::stat st {};
    return win32::stat(path, &st) == 0;
}

}  // namespace

ceedlg::ceedlg(CWnd* parent)
    : CDialogEx(static_cast<UINT>(IDD), parent),
      indicators(&indcb_, this, -1),
      years(&yearcb_, this, -1),
      consts(&constcb_, this, -1),
      tabs("BFLYTAB", &tabcb_, nullptr, -1, 5, 5, 5, 5),
      indcb_(this, kindlist),
      yearcb_(this, kyearlist),
      constcb_(this, kconstlist),
      tabcb_(this),
      resizer_(this),
      viewer_(this) {}

ceedlg::~ceedlg() { deletepages(); }

void ceedlg::deletepages() {
    for (cbflydlg*& p : pages_) {
        // The window goes before its object, and the emptied slot lets activate create a new page.
        if (p && p->m_hWnd) p->DestroyWindow();
        delete p;
        p = nullptr;
    }
}

int ceedlg::setdata(const char* code, const char* name, const char* report, const char* shade,
                    const char* years, const char* peer, int hasyears) {
    // Checked before anything is stored, so a refused call leaves the earlier data whole.
    if (!code || !*code || !name || !*name || !report || !*report || !shade || !*shade) return -1;
    char work[klist];
    strncpyz(work, code);
    strtrimlr(code_, work, kblanks);
    strncpyz(name_, name);
    strncpyz(work, report);
    strtrimlr(report_, work, kblanks);
    strncpyz(work, shade);
    strtrimlr(shade_, work, kblanks);
    strncpyz(yearlist_, years);
    strncpyz(peer_, peer);
    hasyears_ = hasyears;
    year_ = -1;
    if (*yearlist_) {
        // Only the first entry matters here, so the second word may keep all the rest:
        // "|202303|202203" sets year_ to 202303. Without a list year_ stays -1.
        const ldlist first(yearlist_, 2);
        if (first.count > 0 && *first.at(0)) year_ = mtol(first.at(0), -1);
    }
    return 0;
}

// ---- the server and the information files ----

std::string ceedlg::temppath(const char* name) const { return std::string(glob.tmpdir) + "\\" + name; }

int ceedlg::request(const char* path, const char* options) {
    if (!path || !*path || !options || !*options) return -1;
    std::string guide;
    guide.reserve(std::strlen(options) + 1200);
    char head[1400];
    // This prefix goes before each set of options, so callers name only what differs, such as year
    // and indicator.
    std::snprintf(head, sizeof head,
                  "-report_code{%s} -report_shade{%s} -cocode{%s} -currency{%s} -isannualise{%d} ", report_,
                  shade_, code_, glob.curcurrency.id, glob.annualise);
    guide = head;
    guide += options;
    // drcodfile takes folder and file name separately, so the path is split again here.
    char folder[cglob::kfolder], file[cglob::kfolder];
    pathdir(folder, path);
    pathfile(file, path);
    CWaitCursor wait;
    return sessionweb().drcodfile(folder, file, guide.c_str(), "genee");
}

int ceedlg::requestinto(const char* name, const char* options) {
    const std::string path = temppath(name);
    // Without this a failed request could leave the previous answer in place to be read as the new
    // one.
    win32::remove(path.c_str());
    return request(path.c_str(), options);
}

// Returns 0 for the first line whose key matches, with the value trimmed and cut to size. On -1
// buf is left as it was, so callers that go on without the value set it to "" themselves.
int ceedlg::infoget(char* buf, int size, const char* key, const char* path) {
    if (!buf || size <= 0 || !key || !path) return -1;
    std::FILE* f = win32::fopen(path, "r");
    if (!f) return -1;
    // Two bytes more than the longest accepted line, for its newline and the terminator.
    auto line = heapbuf(kline + 2);
    int found = -1;
    char wanted[kfield], have[kfield];
    strncpyz(wanted, key);
    while (line && std::fgets(line.get(), kline + 2, f)) {
        std::size_t n = std::strlen(line.get());
        // A buffer without a newline is a whole line only at the end of the file; otherwise the
        // line was too long for it.
        const bool ended = n > 0 && line[n - 1] == '\n';
        if (!ended && !std::feof(f)) {
            // Longer than a line may be: the rest of it goes too, so that
            // its tail is never taken for a line of its own.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {}
            continue;
        }
        line[std::strcspn(line.get(), "\r\n")] = 0;
        if (std::strlen(line.get()) > static_cast<std::size_t>(kline)) continue;
        // Split at the first colon, so a value may contain others: "TE: a:b" has the key "TE" and
        // the value "a:b".
        char* colon = std::strchr(line.get(), ':');
        if (!colon) continue;
        *colon = 0;
        char keypart[kfield];
        strncpyz(keypart, line.get());
        strtrimlr(have, keypart, kblanks);
        if (!strieq(have, wanted)) continue;
        char* value = colon + 1;
        while (*value == ' ' || *value == '\t') ++value;
        for (std::size_t end = std::strlen(value);
             end > 0 && (value[end - 1] == ' ' || value[end - 1] == '\t');)
            value[--end] = 0;
        strncpyz(buf, value, size);
        found = 0;
        break;
    }
    std::fclose(f);
    return found;
}

int ceedlg::openpage(const std::vector<std::pair<std::string, std::string>>& query) {
    const char* worker = getclientuser().getworker();
    // The worker is the host part of the address, so without one no page can be opened.
    if (!worker || !*worker) return -1;
    const std::string url = win32::build_url(std::string("https://") + worker + "/divuro/bin/sr.php", query);
    const auto rc =
        reinterpret_cast<std::intptr_t>(ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, 1));
    // ShellExecute reports success with a value above 32; smaller ones are error codes.
    return rc > 32 ? 0 : -1;
}

// ---- the window ----

void ceedlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, kindicators, indicators);
    DDX_Control(dx, kyears, years);
    DDX_Control(dx, kconsts, consts);
    DDX_Control(dx, ktab, tabs);
}

BOOL ceedlg::OnInitDialog() {
    // The base class runs DoDataExchange, which binds the lists and tabs to their windows; the
    // calls below need that.
    CDialogEx::OnInitDialog();
    resizer_.relayout();
    resizer_.setanchor(kcaption, "L *0 +1 R *995 -1");
    resizer_.setanchor(kyearlabel, "L *255 +1 R *750 +1");
    resizer_.setanchor(kyears, "L *255 +1 R *750 +1");
    resizer_.setanchor(kconstlabel, "L *755 +1 R *995 -1");
    resizer_.setanchor(kindicators, "L *0 +1 R *250 +1 B *1000 -1");
    resizer_.setanchor(ktab, "L *255 +1 R *750 +1 B *1000 -1");
    resizer_.setanchor(kconsts, "L *755 +1 R *995 -1 B *1000 -1");
    SetIcon(AfxLoadIconRes(IDR_MAINFRAME), TRUE);

    indicators.SetExtendedStyle(indicators.GetExtendedStyle() | LVS_EX_FULLROWSELECT |
                                LVS_EX_ONECLICKACTIVATE);
    years.SetExtendedStyle(years.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE);
    years.SetTextColor(RGB(0, 0, 255));
    years.SetTextBkColor(CLR_NONE);
    consts.SetExtendedStyle(consts.GetExtendedStyle() | LVS_EX_ONECLICKACTIVATE);
    images_.Create(16, 16, ILC_COLOR32, 2, 0);
    // Added in the order of kicons, which makes the information icon image 1, the one
    // loadindicators gives its rows.
    for (int icon : kicons) images_.Add(AfxLoadIconRes(static_cast<UINT>(icon)));
    indicators.SetImageList(&images_, LVSIL_SMALL);
    indicators.insertcolumn(0, "Indicator", 'l', 50, 0);
    years.insertcolumn(0, "Year", 'l', 50, 0);
    const char* titles[4] = {"Page", "Prompt", "O", "Value"};
    for (int c = 0; c < 4; ++c) consts.insertcolumn(c, titles[c], c == 3 ? 'r' : 'l', 50, 0);

    char caption[3 * kfield];
    std::snprintf(caption, sizeof caption, kcaptionformat, name_, glob.curcurrency.name,
                  glob.annualise ? "Yes" : "No");
    propercase(caption);
    SetDlgItemText(kcaption, caption);

    char options[200];
    // With years one request brings the indicators, the tabs and the first level together. Without
    // them only the indicator list is asked for, and no tabs are built.
    if (hasyears_)
        std::snprintf(options, sizeof options, "-year{%d} -toplist -tablist -butterfly -botlist -topexpr",
                      year_);
    else
        strncpyz(options, "-toplist -isee{0}");
    const bool ok = requestinto(kinfofile, options) == 0;
    if (ok) loadindicators();
    if (hasyears_) {
        // The years come from setdata and not from the answer, so they are listed even when the
        // request failed.
        loadyears();
        if (ok) buildtabs();
    }
    CRect wr;
    GetWindowRect(&wr);
    // Runs OnSize once by hand, so that the anchors and column widths are applied to the filled
    // lists.
    SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(wr.Width(), wr.Height() - 20));
    return TRUE;
}

void ceedlg::loadindicators() {
    int row = 0;
    // The peer row goes first, and row counts on from it. When the answer has no "TL" value this
    // row stands alone.
    if (*peer_)
        indicators.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, row++, kpeerrow, 0, 0, 1, kpeerdata);
    auto tl = heapbuf(kbig);
    if (tl && infoget(tl.get(), kbig, "TL", temppath(kinfofile).c_str()) == 0)
        for (const indicatorrow& r : indicatorlist(tl.get()))
            indicators.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, row++, r.text.c_str(), 0, 0, 1,
                                  r.field);
    fitcolumns();
    if (row > 0) {
        highlight(indicators, indrow_, 0);
        // The first row becomes the current indicator, the name that later level requests send.
        strncpyz(indicator_, indicators.GetItemText(0, 0).GetString());
    }
}

// The words come in pairs of name and field number: "|Sales|120|Cost|121" gives two rows. A last
// name without a number is dropped.
std::vector<ceedlg::indicatorrow> ceedlg::indicatorlist(const char* tl) {
    std::vector<indicatorrow> out;
    if (!tl) return out;
    const ldlist words(tl, kbig / 2);
    for (int i = 0; i + 1 < words.count; i += 2) out.push_back({words.at(i), mtol(words.at(i + 1), -1)});
    return out;
}

// Entries are returned whether they are dates or not; loadyears leaves out those that get no
// label.
std::vector<std::int32_t> ceedlg::yeardates(const char* years) {
    std::vector<std::int32_t> out;
    if (!years) return out;
    const ldlist words(years, kyearsmax);
    for (int i = 0; i < words.count; ++i) out.push_back(mtol(words.at(i), -1));
    return out;
}

// Two lists in one: the text's first character separates the rows, and each row's own first
// character separates its fields. In "#|7|12.5|Sales|3|P" the row's data is 7 and its value 12.5.
std::vector<ceedlg::constrow> ceedlg::constituentlist(const char* jt) {
    std::vector<constrow> out;
    if (!jt) return out;
    const ldlist rows(jt, ktablerows);
    for (int i = 0; i < rows.count; ++i) {
        const ldlist f(rows.at(i), ktablefields);
        // Field 4 is read below, so a row with fewer than five fields is skipped.
        if (f.count <= 4) continue;
        constrow r{mtol(f.at(0), -1), f.at(3), f.at(2), f.at(4), {}};
        std::string value = f.at(1);
        const auto from = value.find_first_not_of(kblanks);
        value = from == std::string::npos ? std::string()
                                          : value.substr(from, value.find_last_not_of(kblanks) - from + 1);
        // A plain figure gets two decimals, so "12.5" becomes "12.50". The set has no minus sign,
        // so "-3" stays as it was sent.
        if (!value.empty() && strallinset(value.c_str(), "0123456789.")) {
            char shown[64];
            std::snprintf(shown, sizeof shown, "%.2f", std::strtod(value.c_str(), nullptr));
            value = shown;
        }
        r.value = value;
        out.push_back(std::move(r));
    }
    return out;
}

// Accepts a full date, a year with month, or a bare year: 20230331 and 202303 both give "Mar
// 2023", the latter by way of 20230301, and 2023 gives "2023". Other numbers give an empty label.
std::string ceedlg::yearlabel(std::int32_t date) {
    char label[kfield] = "";
    if (ymdvalid(date))
        formatdate(label, "%b %Y", date);
    else if (date >= 175301 && date <= 274012 && ymdvalid(date * 100 + 1))
        formatdate(label, "%b %Y", date * 100 + 1);
    else if (date >= 1753 && date <= 2740)
        std::snprintf(label, sizeof label, "%d", static_cast<int>(date));
    return label;
}

void ceedlg::loadyears() {
    int row = 0;
    for (const std::int32_t date : yeardates(yearlist_)) {
        // An entry that is no date shows no row (never a made-up "0000").
        const std::string label = yearlabel(date);
        if (label.empty()) continue;
        // The date is stored with the row just as it was sent, because clickyear passes it back to
        // the server as the year. row moves on only for an entry that is shown.
        years.InsertItem(LVIF_TEXT | LVIF_PARAM, row++, label.c_str(), 0, 0, 0, date);
    }
    if (row > 0) {
        years.SetColumnWidth(0, LVSCW_AUTOSIZE);
        highlight(years, yearrow_, 0);
    }
}

void ceedlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    resizer_.onsize(cx, cy);
    fitcolumns();
}

void ceedlg::fitcolumns() {
    // A size message can arrive before the lists are bound to their windows; there is nothing to
    // fit then.
    if (!indicators.m_hWnd) return;
    CRect r;
    if (indicators.GetItemCount() > 0) {
        indicators.GetClientRect(&r);
        indicators.SetColumnWidth(0, r.Width());
    }
    consts.GetClientRect(&r);
    // A list 400 pixels wide gets columns of 60, 228, 32 and 80.
    for (int c = 0; c < 4; ++c) consts.SetColumnWidth(c, r.Width() * kconstwidths[c] / 100);
}

int ceedlg::rowcount(const clistctrl& list) const { return list.GetItemCount(); }

// Marks the current choice with the drop highlight, which is separate from the list's selection.
// remembered is the caller's own row variable: the old row is cleared, the new one marked and
// stored. A row outside the list changes nothing, and passing the remembered row again simply
// restores its mark.
void ceedlg::highlight(clistctrl& list, int& remembered, int row) {
    if (row < 0 || row >= list.GetItemCount()) return;
    if (remembered != row && remembered >= 0 && remembered < list.GetItemCount())
        list.SetItemState(remembered, 0, LVIS_DROPHILITED);
    list.SetItemState(row, LVIS_DROPHILITED, LVIS_DROPHILITED);
    remembered = row;
    list.EnsureVisible(row, FALSE);
}

// The indicator list keeps its selection: the highlight marks the choice.
void ceedlg::onindchanging(NMHDR* nm, LRESULT* result) {
    // A nonzero result makes the list refuse the change. Only a row about to become selected is
    // refused; clearing a selection and other changes go through.
    const auto* lv = reinterpret_cast<const NMLISTVIEW*>(nm);
    *result =
        (lv->uChanged & LVIF_STATE) && (lv->uNewState & LVIS_SELECTED) && !(lv->uOldState & LVIS_SELECTED);
}

void ceedlg::onindkey(NMHDR*, LRESULT* result) {
    // Sets the mark on the current row again and scrolls it into view; the choice itself does not
    // change.
    highlight(indicators, indrow_, indrow_);
    *result = 0;
}

void ceedlg::onyearkey(NMHDR*, LRESULT* result) {
    highlight(years, yearrow_, yearrow_);
    *result = 0;
}

// ---- clicks ----

int ceedlg::clistcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int,
                                   int) {
    switch (which_) {
    case kindlist: dlg_->clickindicator(row, onimage); break;
    case kyearlist: dlg_->clickyear(row); break;
    default: dlg_->clickconstituent(row); break;
    }
    return 0;
}

// Asks for the first level of the current indicator and year together with the tab count. On
// success buildtabs throws the old pages away; on failure the old tabs stay.
int ceedlg::levelrequest() {
    char options[kfield + 120];
    std::snprintf(options, sizeof options,
                  "-year{%d} -indicator{%s} -tabnum{0} -tablist -butterfly -botlist -topexpr", year_,
                  indicator_);
    const int rc = requestinto(kinfofile, options);
    if (rc == 0) buildtabs();
    return rc;
}

void ceedlg::clickindicator(int row, int onimage) {
    // A click beside the rows keeps the current choice and only restores its mark.
    if (row < 0 || row >= indicators.GetItemCount()) {
        highlight(indicators, indrow_, indrow_);
        return;
    }
    // A click on the icon opens a description page and leaves the chosen indicator, the tabs and
    // the constituents alone.
    if (onimage) {
        if (indicators.GetItemText(row, 0) == kpeerrow)
            openpage({{"kall", "wmerv_peercat"}, {"value", peer_}});
        else
            openpage({{"kall", "wdbinfo"},
                      {"vname", "mervint"},
                      {"fldno", std::to_string(static_cast<std::int32_t>(indicators.GetItemData(row)))}});
        indicators.SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
        return;
    }
    // The listed constituents belong to the level being left.
    consts.DeleteAllItems();
    // Stored before levelrequest, which sends indicator_ to the server.
    strncpyz(indicator_, indicators.GetItemText(row, 0).GetString());
    levelrequest();
    highlight(indicators, indrow_, row);
}

void ceedlg::clickyear(int row) {
    if (row < 0 || row >= years.GetItemCount()) {
        highlight(years, yearrow_, yearrow_);
        return;
    }
    consts.DeleteAllItems();
    // levelrequest reads year_, so the new year has to be in place first.
    year_ = static_cast<std::int32_t>(years.GetItemData(row));
    levelrequest();
    highlight(years, yearrow_, row);
}

void ceedlg::clickconstituent(int row) {
    if (row < 0 || row >= consts.GetItemCount()) return;
    char page[kfield], trimmed[kfield];
    strncpyz(page, consts.GetItemText(row, 0).GetString());
    strtrimlr(trimmed, page, kblanks);
    const std::string doc = temppath(kdocfile);
    if (*trimmed && row != lastdocrow_) {
        // With the old document gone, the file test after the download shows that this request
        // delivered one.
        win32::remove(doc.c_str());
        int rc;
        {
            // The inner block ends the wait cursor before a message box can appear.
            CWaitCursor wait;
            rc = sessionweb().downloadcff(doc.c_str(), trimmed, document_, "");
        }
        if (rc != 0 || !fileexists(doc.c_str())) {
            AfxMessageBox(kfaileddownload, MB_OK);
            return;
        }
        lastdocrow_ = row;
    }
    if (viewer_.extractdoc(document_, doc.c_str(), nullptr) == 0)
        viewer_.DoModal();
    else
        AfxMessageBox(kfailedload, MB_OK);
}

// Fetches the constituents of one computed figure. The list is cleared first, so it stays empty
// when the request fails, the status is not "1" or no document is named.
void ceedlg::exploreexpr(const char* expr) {
    consts.DeleteAllItems();
    std::string options = "-year{" + std::to_string(year_) + "} -indicator{" + indicator_ + "} -expr{" +
                          (expr ? expr : "") + "} -justtbl -pdfpath";
    if (requestinto(kexprfile, options.c_str()) != 0) return;
    const std::string path = temppath(kexprfile);
    auto st = heapbuf(ktable), pd = heapbuf(ktable), jt = heapbuf(ktable);
    if (!st || !pd || !jt) return;
    if (infoget(st.get(), ktable, "ST", path.c_str()) != 0 || std::strcmp(st.get(), "1") != 0) return;
    if (infoget(pd.get(), ktable, "PD", path.c_str()) != 0 || !*pd.get()) return;
    // A new list gives the row numbers a new meaning, so the remembered row must not pass for a
    // document already fetched.
    lastdocrow_ = -1;
    strncpyz(document_, pd.get());
    // A missing table is no failure: the list is then filled from an empty text and shows no rows.
    if (infoget(jt.get(), ktable, "JT", path.c_str()) != 0) *jt.get() = 0;
    fillconstituents(jt.get());
}

void ceedlg::fillconstituents(const char* jt) {
    int added = 0;
    for (const constrow& r : constituentlist(jt)) {
        consts.InsertItem(LVIF_TEXT | LVIF_PARAM, added, r.page.c_str(), 0, 0, 0, r.data);
        consts.SetItemText(added, 1, r.prompt.c_str());
        consts.SetItemText(added, 2, r.o.c_str());
        consts.SetItemText(added, 3, r.value.c_str());
        ++added;
    }
    // Fitted again after the rows are in, since a scroll bar may have narrowed the client area.
    fitcolumns();
    if (added > 0) consts.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// ---- the level tabs ----

void ceedlg::buildtabs() {
    // The pages belong to the previous indicator or year and go before their tabs do; the tab
    // callbacks test for a page that is not there.
    deletepages();
    if (tabs.m_hWnd) tabs.DeleteAllItems();
    char ta[20];
    // "TA" holds the number of levels. Without it the window is left with no tabs.
    if (infoget(ta, sizeof ta, "TA", temppath(kinfofile).c_str()) != 0) return;
    const int n = mtol(ta, -1);
    char key[64];
    // Limited to kpages, the range activate accepts as an index into pages_.
    for (int i = 0; i < n && i < kpages; ++i) {
        // The number counts from 0 and the title from 1: the third tab is "|2||Level 3".
        std::snprintf(key, sizeof key, "|%d||Level %d", i, i + 1);
        tabs.additem(key);
    }
}

// Shows one level, asking the server only while the page still lacks its rows or its text. Once
// they are there, going back to the tab uses what the page keeps. The result is 0 in each case,
// also when an answer was incomplete and nothing was shown.
int ceedlg::showlevel(int index) {
    cbflydlg* p = getpage(index);
    if (!p || !p->m_hWnd) return 0;
    int failed = 0;
    char error[kfield] = "";
    if (!*p->rowstext() || !*p->exprtext()) {
        char options[kfield + 120];
        // No "-tablist" here: the tabs already stand, and only this level's content is wanted.
        std::snprintf(options, sizeof options,
                      "-year{%d} -indicator{%s} -tabnum{%d} -butterfly -botlist -topexpr", year_, indicator_,
                      index);
        if (requestinto(kinfofile, options) != 0) return 0;
        const std::string path = temppath(kinfofile);
        auto st = heapbuf(ktable);
        if (!st || infoget(st.get(), ktable, "ST", path.c_str()) != 0) return 0;
        // Status "1" brings the three texts, and a missing line for one of them stops the showing.
        // Another status brings an error text under "ER", which the page displays in place of its
        // views.
        if (std::strcmp(st.get(), "1") == 0) {
            auto bf = heapbuf(kbig), te = heapbuf(kbig), bl = heapbuf(kbig);
            if (!bf || !te || !bl) return 0;
            if (infoget(bf.get(), kbig, "BF", path.c_str()) != 0 ||
                infoget(te.get(), kbig, "TE", path.c_str()) != 0 ||
                infoget(bl.get(), kbig, "BL", path.c_str()) != 0)
                return 0;
            p->settexts(bf.get(), te.get(), bl.get());
        } else {
            if (infoget(error, sizeof error, "ER", path.c_str()) != 0) return 0;
            failed = 1;
        }
    }
    // The page state is set before the page is shown. loadlinks comes ahead of starttimer because
    // the layout that the timer starts takes its marks from the link store.
    p->setstate(failed, error);
    p->ShowWindow(SW_SHOW);
    tabs.SetCurSel(index);
    p->loadlinks();
    p->starttimer();
    p->showtext();
    return 0;
}

int ceedlg::ctabcb::gettabctrl(ctabctrl** control) {
    if (control) *control = &dlg_->tabs;
    return 0;
}

int ceedlg::ctabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    cbflydlg* p = dlg_->getpage(static_cast<int>(page));
    if (!p || !p->m_hWnd) return 0;
    // The rectangle arrives in the tab control's coordinates, but the page is a child of the
    // dialog, so it is converted by way of the screen.
    CRect r(left, top, right, bottom);
    dlg_->tabs.ClientToScreen(&r);
    dlg_->ScreenToClient(&r);
    p->MoveWindow(&r);
    return 0;
}

int ceedlg::ctabcb::show(int index, LPARAM, const char*) { return dlg_->showlevel(index); }

int ceedlg::ctabcb::hide(int, LPARAM page, const char*) {
    // A tab may have no page yet, for instance when its creation failed, and then there is nothing
    // to hide.
    if (cbflydlg* p = dlg_->getpage(static_cast<int>(page)); p && p->m_hWnd) p->ShowWindow(SW_HIDE);
    return 0;
}

// Creates the page when its tab is first activated and keeps it in pages_ until the tabs are
// rebuilt. If the window cannot be created, the object is deleted and the slot stays empty.
int ceedlg::ctabcb::activate(int index, LPARAM page, const char* key) {
    const int i = static_cast<int>(page);
    if (i < 0 || i >= kpages) return 0;
    if (!dlg_->pages_[i]) {
        auto* p = new (std::nothrow) cbflydlg(dlg_, dlg_);
        if (!p) return 0;
        if (!p->Create(cbflydlg::IDD, dlg_)) {
            delete p;
            return 0;
        }
        dlg_->pages_[i] = p;
        // The answer that built the tabs was asked for with the first level's content, so page 0
        // is filled from that file without another request. A value that is missing becomes "",
        // and showlevel asks again when the rows or the text are empty.
        if (i == 0) {
            const std::string path = dlg_->temppath(kinfofile);
            auto bf = heapbuf(kbig), te = heapbuf(kbig), bl = heapbuf(kbig);
            if (bf && te && bl) {
                if (infoget(bf.get(), kbig, "BF", path.c_str()) != 0) *bf.get() = 0;
                if (infoget(te.get(), kbig, "TE", path.c_str()) != 0) *te.get() = 0;
                if (infoget(bl.get(), kbig, "BL", path.c_str()) != 0) *bl.get() = 0;
                p->settexts(bf.get(), te.get(), bl.get());
            }
        }
    }
    dlg_->tabs.fitpage(index);
    // A lone tab is shown at once. Pages activated while there are more tabs start hidden, so they
    // do not cover the one on view.
    if (dlg_->tabs.getcount() == 1)
        show(index, page, key);
    else
        hide(index, page, key);
    return 0;
}
