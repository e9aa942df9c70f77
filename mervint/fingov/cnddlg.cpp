// ccnddlg: the "Committee Name & designation" query dialog and its factory
// entry.
#include "fingov/cnddlg.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "core/rtc.h"
#include "fingov/dirnames.h"
#include "fingov/namepaste.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// This static object enters the class in rtcqd under its title while the program starts.
trtc<ccnddlg> regccnddlg(&rtcqd, ccnddlg::ktitle);

// The two mark commands come from the popup menu, which names this dialog as its owner. What has
// no entry here goes on to cfdialog's map.
BEGIN_MESSAGE_MAP(ccnddlg, cfdialog)
    ON_BN_CLICKED(cqdialog::kand, &ccnddlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &ccnddlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &ccnddlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &ccnddlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &ccnddlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &ccnddlg::OnAddData)
    ON_EN_CHANGE(cfdialog::kpattern, &ccnddlg::OnPatternChange)
    ON_COMMAND(ccnddlg::kselectall, &ccnddlg::OnSelectAll)
    ON_COMMAND(ccnddlg::kunselectall, &ccnddlg::OnUnselectAll)
    ON_BN_CLICKED(ccnddlg::kcombutton, &ccnddlg::OnSearchCommittee)
    ON_BN_CLICKED(ccnddlg::kdesbutton, &ccnddlg::OnSearchDesignation)
    ON_NOTIFY(NM_RCLICK, ccnddlg::kcommittees, &ccnddlg::OnComRClick)
    ON_NOTIFY(NM_RCLICK, ccnddlg::kdesignations, &ccnddlg::OnDesRClick)
END_MESSAGE_MAP()

namespace {

constexpr int kdate = 200;
constexpr int kvalue = 2000;  // a row's text, a search text
// The buttons' icons (defined with the investment dialogs' in groupq.rcl).
constexpr int kicons[][2] = {
    {cfdialog::kaddsel, 425}, {cfdialog::kaddall, 424}, {cfdialog::kremsel, 429}, {cfdialog::kremall, 3578}};

int clientwidth(clistctrl& list) {
    CRect r;
    list.GetClientRect(&r);
    return r.Width();
}

}  // namespace

ccnddlg::clcb::~clcb() = default;

// A click off the icon, or on no row, changes nothing. Any image but 1 counts as unmarked. With
// image 1 and a count of 3 the click leaves count 2 and image 0; the next one brings back 3 and 1.
// The count and the image must change together, because validate() goes by the count and marked()
// by the images.
int ccnddlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int, int) {
    if (!owner_ || !onimage || row < 0) return 0;
    clistctrl& list = which_ ? owner_->designations : owner_->committees;
    int& count = which_ ? owner_->ndesignations : owner_->ncommittees;
    const int image = list.getimage(row);
    if (image == 1) {
        if (count > 0) --count;
    } else {
        ++count;
    }
    if (which_)
        owner_->updatedescount();
    else
        owner_->updatecomcount();
    list.setimage(row, image == 1 ? 0 : 1);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

ccnddlg::ccnddlg() : cfdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    emptysel = 1;
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

ccnddlg::~ccnddlg() {
    // The window goes down while this class's members and overrides still exist; left to a base
    // destructor, its last messages would find the lists already destroyed.
    if (GetSafeHwnd()) DestroyWindow();
}

void ccnddlg::DoDataExchange(CDataExchange* dx) {
    cfdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
    // This runs for every data exchange, but a list is attached once only: one that already has
    // its window is left alone, and one the dialog has no control for is skipped.
    if (hasctl(kcommittees) && !committees.GetSafeHwnd()) DDX_Control(dx, kcommittees, committees);
    if (hasctl(kdesignations) && !designations.GetSafeHwnd()) DDX_Control(dx, kdesignations, designations);
}

BOOL ccnddlg::OnInitDialog() {
    // The base call comes first: the data exchange it runs is what attaches the lists and combos
    // tested below.
    cfdialog::OnInitDialog();
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    for (const auto& b : kicons)
        if (auto* button = static_cast<CButton*>(GetDlgItem(b[0]))) button->SetIcon(AfxLoadIconRes(b[1]));
    char title[ktextsize];
    if (committees.GetSafeHwnd()) {
        std::snprintf(title, sizeof title, "Select Committee Names: %d/%d", 0, kmaxsel);
        committees.insertcolumn(0, title, 'l', 200, 0);
    }
    if (designations.GetSafeHwnd()) {
        std::snprintf(title, sizeof title, "Select Director Designation in Committee: (%d/%d)", 0, kmaxsel);
        designations.insertcolumn(0, title, 'l', 300, 0);
    }
    // Each marked list its own image list: image 0 unmarked, 1 marked.
    for (auto [list, marks] : {std::pair{&committees, &commarks}, std::pair{&designations, &desmarks}}) {
        if (!list->GetSafeHwnd()) continue;
        // The image list is made once and kept with the dialog object; a window made again only
        // has it set again. The order of the two Add calls fixes the numbers 0 and 1 that getimage
        // and setimage work with.
        if (!marks->GetSafeHandle() && marks->Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
            marks->Add(AfxLoadIconRes(kmarkoff));
            marks->Add(AfxLoadIconRes(kmarkon));
        }
        list->SetImageList(marks, LVSIL_SMALL);
    }
    strncpyz(helpkey, "cndname");
    // Stays off until OnPatternChange sees a pattern of four characters or more.
    if (CWnd* b = GetDlgItem(kpatternbtn)) b->EnableWindow(FALSE);
    setmaxsel(kmaxsel);
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void ccnddlg::setmasters(const char* opt) {
    // The number which is the place in the option list: 0 the designation master, 1 the committee
    // master, 2 the director master. An option without a path leaves its master as it is.
    idlgcmd::readmasters(this, opt, {"-desigmast", "-commast", "-dirmast"},
                         [this](int which, const char* path) {
                             if (!path || !*path) return;
                             if (which == 2) {
                                 names.load(path);
                                 return;
                             }
                             crecol::cmaster& m = which == 0 ? desmaster : commaster;
                             int& ndx = which == 0 ? desndx : comndx;
                             int& col = which == 0 ? descol : comcol;
                             m.reset(path);
                             // The numbers are cleared before the load, so a master that fails to
                             // load cannot be read with the index and column of the one before it.
                             ndx = col = -1;
                             if (which == 0) typecol = -1;
                             if (m.load() != 0) return;
                             if (which == 0) {
                                 ndx = m.findndx("mrdcdesk1");
                                 col = m.findcol("dc_designation_mst");
                                 typecol = m.findcol("dc_type");
                                 // The list is filled only when every number was found, as
                                 // filllist takes a negative type column to mean no filter and
                                 // would list all types.
                                 if (ndx >= 0 && col >= 0 && typecol >= 0)
                                     filllist(m, ndx, col, typecol, designations);
                             } else {
                                 ndx = m.findndx("mrcomk1");
                                 col = m.findcol("mr_committee_name");
                                 if (ndx >= 0 && col >= 0) filllist(m, ndx, col, -1, committees);
                             }
                         });
}

int ccnddlg::filllist(crecol::cmaster& m, int ndx, int col, int tcol, clistctrl& list) {
    if (!m.isloaded() || ndx < 0 || col < 0 || !list.GetSafeHwnd() || m.openndx(ndx) < 0) return -1;
    long read = 0;
    // The counter read takes in every entry passed, also those the type test skips, as continue
    // still runs the loop's step. Types C, D, C give two rows with item data 0 and 2, so the
    // number is the place in the index, not in the list.
    for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx), ++read) {
        if (tcol >= 0) {
            const char* t = m.getstr(tcol);
            if (!t || !strieq(t, "C")) continue;
        }
        const char* text = m.getstr(col);
        char row[kvalue + 40];
        std::snprintf(row, sizeof row, "|~|%ld||%s", read, text ? text : "");
        list.addrow(row, 0, -1, 0);
    }
    // Only reached once openndx has succeeded, so each open has its one close.
    m.closendx(ndx);
    return 0;
}

// ---- the director lists -------------------------------------------------------------------------

int ccnddlg::initfoundlist() {
    foundlist.insertcolumn(0, "Director Names", 'l', 360, 0);
    return 0;
}

int ccnddlg::initsellist() { return dirnames::initsellist(*this); }

int ccnddlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    return dirnames::resolvesetsel(text, size, nfields, fields, id, merge);
}

int ccnddlg::onseladded() { return dirnames::onseladded(*this); }

int ccnddlg::updatefoundcount() {
    if (!foundlist.GetSafeHwnd()) return 0;
    char spec[ktextsize];
    // The header is rewritten as a column spec: column 0, the title with the row count, then the
    // present width, so that a width the user has set is kept.
    std::snprintf(spec, sizeof spec, "|.|0.Director Names: (%d)..%d", foundlist.GetItemCount(),
                  foundlist.GetColumnWidth(0));
    foundlist.setcolumns(spec);
    foundlist.Invalidate();
    return 0;
}

int ccnddlg::updateselcount() { return dirnames::updateselcount(*this, kmaxsel); }

int ccnddlg::beginsearch(const char* pattern) { return names.beginsearch(pattern); }

int ccnddlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    return dirnames::nextsearch(names, text, size, pattern, id, merge);
}

int ccnddlg::endsearch() { return names.endsearch(); }

char* ccnddlg::searchmsg(char* buf, int size) { return dirnames::searchmsg(*this, buf, size); }

char* ccnddlg::foundmsg(char* buf, int size) { return dirnames::foundmsg(*this, buf, size); }

int ccnddlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    // total_ is filled here through its address and read by nextembsearch, so a scan must begin
    // here before its first step.
    return dirnames::beginembsearch(names, &total_, msg, msize, start, end);
}

int ccnddlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                           int matches, long* id, int* merge) {
    return dirnames::nextembsearch(names, total_, msg, msize, text, tsize, pattern, steps, matches, id,
                                   merge);
}

int ccnddlg::endembsearch() { return names.endscan(); }

void ccnddlg::OnPatternChange() {
    getdata();
    // getdata() must come first, since patterntext holds what it last fetched. Three characters
    // leave the button off, four turn it on.
    if (CWnd* b = GetDlgItem(kpatternbtn)) b->EnableWindow(patterntext.GetLength() > 3 ? TRUE : FALSE);
}

// ---- the marked lists ---------------------------------------------------------------------------

void ccnddlg::updatecomcount() {
    if (!committees.GetSafeHwnd()) return;
    char spec[ktextsize];
    std::snprintf(spec, sizeof spec, "|.|0.Select Committee Names: %d/%d..%d", ncommittees, kmaxsel,
                  clientwidth(committees));
    committees.setcolumns(spec);
}

void ccnddlg::updatedescount() {
    if (!designations.GetSafeHwnd()) return;
    char spec[ktextsize];
    std::snprintf(spec, sizeof spec, "|.|0.Select Director Designation in Committee: %d/%d..%d",
                  ndesignations, kmaxsel, clientwidth(designations));
    designations.setcolumns(spec);
}

std::string ccnddlg::marked(clistctrl& list) {
    std::string out;
    if (!list.GetSafeHwnd()) return out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        // Only the images are read, not the counts. Marks on rows 0 and 2 holding A and C give
        // A|C; a list without a window gives an empty string.
        if (list.getimage(r) != 1) continue;
        char text[kvalue] = "";
        list.getitemtext(text, r, 0);
        if (!out.empty()) out += '|';
        out += text;
    }
    return out;
}

void ccnddlg::markrows(clistctrl& list, int& count, const char* text) {
    if (!text || !*text || !list.GetSafeHwnd()) return;
    // The count restarts only once there is something to mark, so an empty text leaves the count
    // and the marks as they were.
    count = 0;
    int n = 0;
    // The limit of 200 counts names read, not rows marked, so names without a row use it up as
    // well. In A|B the first turn takes A, one character, and steps over the bar; B ends at the
    // terminator, which stops the loop.
    for (const char* at = text; *at && n < krecallnames; ++n) {
        const std::size_t len = std::strcspn(at, "|");
        const std::string name(at, len);
        at += len;
        if (*at) ++at;
        const int row = list.findbytext(name.c_str());
        if (row < 0) continue;
        list.setimage(row, 1);
        ++count;
    }
}

void ccnddlg::markall(int mark) {
    if (!menutarget || !menutarget->GetSafeHwnd()) return;
    const int rows = menutarget->GetItemCount();
    for (int r = 0; r < rows; ++r) menutarget->setimage(r, mark);
    if (menutarget == &committees) {
        ncommittees = mark ? rows : 0;
        updatecomcount();
    } else {
        // All 120 rows marked give a count of 120; nothing stops that here, and validate() refuses
        // it later.
        ndesignations = mark ? rows : 0;
        updatedescount();
    }
}

void ccnddlg::searchmarked(clistctrl& list, int edit) {
    char text[kvalue] = "";
    if (hasctl(edit)) GetDlgItemText(edit, text, kvalue);
    if (!text[0] || !list.GetSafeHwnd()) return;
    const int row = list.search(text, 1, 1, 0, 1);
    if (row < 0) {
        AfxMessageBox(knotfound);
        return;
    }
    list.EnsureVisible(row, FALSE);
    list.SetFocus();
}

void ccnddlg::markmenu(clistctrl& list, CPoint screen) {
    // Kept in a member because the chosen command comes back as a message to this dialog, and
    // markall has no other way to know the list.
    menutarget = &list;
    if (!list.GetSafeHwnd() || list.GetItemCount() == 0) return;
    CMenu menu;
    if (!menu.LoadMenu(kmarkmenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // Committees are marked one by one: their menu only unmarks.
    if (&list == &committees) popup->DeleteMenu(kselectall, MF_BYCOMMAND);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

void ccnddlg::foundmenu(CPoint screen) { cnamesrch::showmenu(this, foundlist, screen); }

void ccnddlg::OnComRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    markmenu(committees, pt);
}

void ccnddlg::OnDesRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    markmenu(designations, pt);
}

BOOL ccnddlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A command with no control handle and a zero high word comes from a menu; those are offered
    // to the paste menu first, and what it does not take goes on to the base class and the message
    // map.
    if (lp == 0 && HIWORD(wp) == 0 && namepaste::runcommand(LOWORD(wp), *this, names, kpastemax)) return TRUE;
    return cfdialog::OnCommand(wp, lp);
}

// ---- the command --------------------------------------------------------------------------------

int ccnddlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    std::vector<char> list(knamesroom);
    if (getsellist(list.data(), knamesroom, "0", "|", ",") != 0) return -1;
    idlgcmd::appender out(buf, size);
    // The marked committees and designations go whole, within the
    // command's room: a cut list would name other committees.
    if (!out.put("names", list.data()) || !out.put("committee", marked(committees).c_str()) ||
        !out.put("designations", marked(designations).c_str()))
        return -1;
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (!out.put(dateopts::refoption(dates)) || !out.put(dateopts::outoption(dates))) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!out.put("awstmpl", spec)) return -1;
    return out.put("repeatcompinaws", std::to_string(getrepeatcomp()).c_str()) ? 0 : -1;
}

int ccnddlg::validate(const char* code) {
    int rc = 0;
    // Exactly 100 marks pass and 101 are refused. The two mark checks and the empty check below do
    // not look at rc, so one call can show more than one message; the later checks run only while
    // rc is still 0.
    if (ncommittees > kmaxsel) {
        showqueryerr(14, 0, "Committee Names");
        rc = -1;
    }
    if (ndesignations > kmaxsel) {
        showqueryerr(14, 0, "Directors designation");
        rc = -1;
    }
    const int directors = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // An empty selection is refused only for the code n or with the kall box checked; other codes,
    // and a null one, pass this point without any selection.
    if ((all || (code && strieq(code, "n"))) && ncommittees == 0 && ndesignations == 0 && directors == 0) {
        showqueryerr(13, 0, "Committee Name or Director Name or Director designation");
        rc = -1;
    }
    if (rc == 0 && directors > kmaxsel) {
        showqueryerr(14, 0, "Director Names");
        rc = -1;
    }
    if (rc == 0) {
        char date[kdate] = "";
        if (hasctl(koutdates)) GetDlgItemText(koutdates, date, kdate);
        if (!date[0]) {
            AfxMessageBox(knooutdate);
            rc = -1;
        }
    }
    // The base checks run last, and only for a query that has passed here; their result is
    // narrowed to 0 or -1.
    if (rc == 0) rc = cfdialog::validate(code);
    return rc == 0 ? 0 : -1;
}

// ---- recall, reset, history ---------------------------------------------------------------------

int ccnddlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    CWaitCursor wait;
    cfdialog::recallcmd(text, mode);
    std::string kept[3];
    bool have[3] = {};
    static constexpr const char* keys[3] = {"-names", "-committee", "-designations"};
    const std::string copy(text);
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        if (dateopts::recall(p, &refdate, &outdate)) continue;
        int which = -1;
        for (int i = 0; i < 3 && which < 0; ++i)
            if (p.key(keys[i])) which = i;
        if (which >= 0) {
            const char* start = nullptr;
            int len = 0;
            p.fieldspan(&start, &len);
            // An option without a value is kept as an empty string and changes nothing below. If
            // an option comes twice, the last one counts, as the lists are only filled after the
            // whole text is read.
            kept[which].assign(start && len > 0 ? start : "", len > 0 ? static_cast<std::size_t>(len) : 0);
            have[which] = true;
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            p.step();
        }
    }
    if (have[0] && !kept[0].empty()) setsellist(kept[0].c_str(), "|", ",");
    if (have[1] && !kept[1].empty()) {
        markrows(committees, ncommittees, kept[1].c_str());
        updatecomcount();
    }
    if (have[2] && !kept[2].empty()) {
        markrows(designations, ndesignations, kept[2].c_str());
        updatedescount();
    }
    return 0;
}

int ccnddlg::clearall() noexcept {
    // The counts go to zero even when there is no window; the images are reset below only for
    // lists that exist, and the headers are rewritten after the counts so that they show 0.
    ncommittees = ndesignations = 0;
    if (!GetSafeHwnd()) return cfdialog::clearall();
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
    for (clistctrl* list : {&committees, &designations})
        if (list->GetSafeHwnd())
            for (int r = 0; r < list->GetItemCount(); ++r) list->setimage(r, 0);
    updatecomcount();
    updatedescount();
    return cfdialog::clearall();
}

int ccnddlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
