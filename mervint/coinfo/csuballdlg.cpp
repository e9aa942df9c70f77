// csuballdlg: the all, new and dropped subsidiaries page of "Subsidiaries".
#include "coinfo/csuballdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Turns a list of picked subsidiary names and one of three radios into the verb and options of a
// query, and a recalled or pasted command back into the same controls. The search, scan and load
// callbacks are thin calls into one name master, so setmasters has to run before they can find
// names. Radios, option words and verbs are tied by a common index from 0 to 2. The host dialog
// keeps the date fields and sends the command; paste goes through the host, which calls back into
// recall here.
BEGIN_MESSAGE_MAP(csuballdlg, chdialog)
    ON_BN_CLICKED(csuballdlg::kallradio, &csuballdlg::OnOption)
    ON_BN_CLICKED(csuballdlg::knewradio, &csuballdlg::OnOption)
    ON_BN_CLICKED(csuballdlg::kdroppedradio, &csuballdlg::OnOption)
END_MESSAGE_MAP()

namespace {

// The position links this array to kwords and to kverbs: 1 is knewradio, "New" and
// "QueryOnNewSubsidiaries". Reordering one of the three without the others sends the wrong verb or
// option.
constexpr int kradios[] = {csuballdlg::kallradio, csuballdlg::knewradio, csuballdlg::kdroppedradio};
constexpr const char* kwords[] = {"All", "New", "Dropped"};

}  // namespace

csuballdlg::csuballdlg(cqdialog* owner) : chdialog(kidd), host(owner) {}

// The window goes while the members of this class still exist. Left to the base destructor,
// messages sent during destruction would come after the name master is gone.
csuballdlg::~csuballdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL csuballdlg::OnInitDialog() {
    chdialog::OnInitDialog();
    // One radio is checked from the start, because getverb answers -1 and onoption does nothing
    // while none is.
    if (hasctl(kallradio)) CheckDlgButton(kallradio, BST_CHECKED);
    addquerytype(kentity);
    selecttype(0);
    refreshlists();
    setmaxsel(kmaxnames);
    return TRUE;
}

void csuballdlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), opt, kcmdmax);
    cparse p;
    p.set(copy.data());
    // Blanks are skipped before the test for more text, so trailing blanks end the loop. Fields
    // other than "-sbsdmast" are stepped over; without that step the loop would stay on the same
    // spot.
    while (p.skip(" \t"), p.more()) {
        char value[2000] = "";
        if (!p.keyfield("-sbsdmast", value)) {
            p.step();
            continue;
        }
        char path[1024] = "";
        getmasterfile(path, static_cast<int>(sizeof path), value);
        // The path starts empty, and load is tried only when getmasterfile has filled it. Each
        // "-sbsdmast" in the text loads into the same master object.
        if (path[0]) subs.load(path);
    }
}

// ---- the radios and the verb --------------------------------------------------------------------

namespace {

// The index of the checked radio, -1 for none.
int checkedradio(const CWnd& page) {
    // The control is looked up first, so a template without one of the radios counts as that radio
    // being unchecked.
    for (int i = 0; i < 3; ++i)
        if (page.GetDlgItem(kradios[i]) && page.IsDlgButtonChecked(kradios[i]) == BST_CHECKED) return i;
    return -1;
}

}  // namespace

int csuballdlg::getverb(char* buf, int size) {
    const int r = checkedradio(*this);
    if (!buf || size <= 0 || r < 0) return -1;
    strncpyz(buf, kverbs[r], size);
    return 0;
}

int csuballdlg::getotkey(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    strncpyz(buf, kotkey, size);
    return 0;
}

// Called on a radio click and from recall. Without a host window, or with no radio checked, the
// date fields stay as they are.
void csuballdlg::onoption() {
    if (!host || !host->GetSafeHwnd()) return;
    const int r = checkedradio(*this);
    if (r < 0) return;
    // The text is set as well as disabled because the host's getoptions still reads this combo.
    // Going back to All enables the field but leaves "AP" in it.
    if (r > 0) host->SetDlgItemText(koutdates, "AP");
    for (int id : std::initializer_list<int>{koutlabel, koutdates})
        if (CWnd* w = host->GetDlgItem(id)) w->EnableWindow(r == 0 ? TRUE : FALSE);
}

// ---- the command --------------------------------------------------------------------------------

int csuballdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    std::vector<char> names(knamessize);
    // 200 characters are held back for the words and braces put around the names. A size of 5000
    // leaves 4800 for the names, and a size of 200 or less is refused at once.
    const int room = std::min(size, knamessize) - 200;
    if (room <= 0 || getsellist(names.data(), room, "0", "|", ",") != 0) return -1;
    const int len = static_cast<int>(std::strlen(names.data()));
    if (len + 20 >= size) return -1;
    const int r = checkedradio(*this);
    // With no radio checked, r is -1 and the option falls back to "All". The "|" and "," given to
    // getsellist above are the same ones recall gives to setsellist, and have to change together.
    const std::string text =
        " -names{" + std::string(names.data()) + "} -option{" + kwords[r < 0 ? 0 : r] + "} -qt{S}";
    // The length leaves out the ending zero, so equality is a failure too: 500 characters need a
    // size of 501. The buffer is written only after this test, so a refusal leaves it unchanged.
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

int csuballdlg::validate(const char* code) {
    // The number of names matters only for a query over all companies or for the code "n". Other
    // queries go straight to the base's checks, even with an empty list.
    const bool all = host && host->hasctl(kall) && host->IsDlgButtonChecked(kall) == BST_CHECKED;
    if (all || (code && streq(code, "n"))) {
        const int n = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
        if (n == 0) {
            showqueryerr(6, 0, kentity);
            return -1;
        }
        if (n > kmaxnames) {
            showqueryerr(14, 0, kentity);
            return -1;
        }
    }
    return chdialog::validate(code);
}

int csuballdlg::recall(const char* text) {
    if (!text) text = "";
    CWaitCursor wait;
    int radio = -1;
    // The case of the verb is ignored, and the loop stops at the first match.
    for (int i = 0; i < 3 && radio < 0; ++i)
        if (stricmpn(text, kverbs[i], static_cast<int>(std::strlen(kverbs[i]))) == 0) radio = i;
    // The whole text: a cut one could end inside "-names" and give a
    // partial list.
    std::vector<char> copy(std::strlen(text) + 1);
    std::memcpy(copy.data(), text, copy.size());
    cparse p;
    p.set(copy.data());
    std::string names;
    bool havenames = false;
    int option = -1;
    while (p.skip(" \t"), p.more()) {
        if (p.key("-names")) {
            const char* start = nullptr;
            // The names are taken as a span inside the copy, because a list can be far longer than
            // a fixed local buffer. When "-names" occurs twice, the later accepted one replaces
            // the earlier.
            int len = 0;
            p.fieldspan(&start, &len);
            if (len >= knamessize) {
                dlog("csuballdlg: recalled names of %d characters are skipped", len);
                continue;
            }
            names.assign(start && len > 0 ? start : "", len > 0 ? static_cast<std::size_t>(len) : 0);
            havenames = true;
        } else if (p.key("-option")) {
            char value[64] = "";
            p.field(value);
            for (int i = 0; i < 3; ++i)
                if (strieq(value, kwords[i])) option = i;
        } else {
            p.step();
        }
    }
    // A saved state holds the options without the verb: "-option" tells.
    if (radio < 0) radio = option < 0 ? 0 : option;
    // Each radio is set by hand, because CheckDlgButton does not clear the others of the group.
    // For a text without a verb but with "-option{New}", option is 1 and only knewradio ends up
    // checked.
    for (int i = 0; i < 3; ++i)
        if (hasctl(kradios[i])) CheckDlgButton(kradios[i], i == radio ? BST_CHECKED : BST_UNCHECKED);
    // CheckDlgButton sends no click message, so the output date has to be brought in line here.
    onoption();
    if (havenames && !names.empty()) setsellist(names.c_str(), "|", ",");
    refreshlists();
    return 0;
}

int csuballdlg::paste() {
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax);
    clip.getline(line.data(), kcmdmax);
    // Only the first line counts, cut at its line break and trimmed in place before the verbs are
    // compared with its beginning.
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), " \t");
    int rc = 0;
    for (const char* verb : kverbs)
        if (host && stricmpn(line.data(), verb, static_cast<int>(std::strlen(verb))) == 0) {
            // The host clears the current tab only: this page's names go
            // too, so that the pasted ones are not added to old ones.
            host->clearall();
            clearall();
            // The host selects tab 0 and calls recall on this page, then reads the dates from the
            // same line. The break, not a return, leads on to closing the clipboard.
            rc = host->recallcmd(line.data(), 1);
            break;
        }
    clip.close();
    return rc;
}

// ---- the lists ----------------------------------------------------------------------------------

int csuballdlg::initfoundlist() {
    foundlist.insertcolumn(0, "Names", 'l', 360, 0);
    return 0;
}

int csuballdlg::initsellist() {
    sellist.insertcolumn(0, "Names", 'l', 350, 0);
    return 0;
}

// Names have no id of their own, so id and merge are 0 here and in the search and load callbacks.
// The first field is the name; without one the answer is -2 and nothing is written.
int csuballdlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    if (nfields < 1 || !fields || !fields[0]) return -2;
    strncpyz(text, fields[0], size);
    *id = 0;
    *merge = 0;
    return 0;
}

int csuballdlg::onseladded() {
    // Runs after names were added, on column 0, the only column initsellist inserts.
    const int rc = dellistdups(&sellist, 0);
    if (sellist.GetSafeHwnd()) sellist.Invalidate();
    return rc;
}

int csuballdlg::updatefoundcount() {
    if (foundlist.GetSafeHwnd()) {
        char spec[200];
        // The count is shown in the column heading. The current width is read back and passed on,
        // so a column the user has resized keeps its width: 12 names at width 360 give
        // "|.|0.Subsidiary Names: 12..360".
        std::snprintf(spec, sizeof spec, "|.|0.Subsidiary Names: %d..%d", foundlist.GetItemCount(),
                      foundlist.GetColumnWidth(0));
        foundlist.setcolumns(spec);
        foundlist.Invalidate();
    }
    for (int i = 0; i < 3; ++i)
        if (CWnd* w = GetDlgItem(kradios[i])) {
            char title[64];
            std::snprintf(title, sizeof title, "%s %s", kwords[i], kentity);
            w->EnableWindow(TRUE);
            w->SetWindowText(title);
        }
    return 0;
}

int csuballdlg::updateselcount() {
    if (!sellist.GetSafeHwnd()) return 0;
    char spec[200];
    // Shows the count against the limit that validate checks, for example "(3/200)".
    std::snprintf(spec, sizeof spec, "|.|0.Selected Subsidiary Names: (%d/%d)..%d", sellist.GetItemCount(),
                  kmaxnames, sellist.GetColumnWidth(0));
    sellist.setcolumns(spec);
    sellist.Invalidate();
    return 0;
}

// ---- the searches and the full load -------------------------------------------------------------

int csuballdlg::beginsearch(const char* pattern) { return subs.beginsearch(pattern); }

int csuballdlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    return subs.nextsearch(text, size, pattern);
}

int csuballdlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    // total_ is kept for the progress text of nextembsearch. The full load uses the same field, so
    // each begin call overwrites the total of the other run.
    if (subs.beginscan(&total_) != 0) return -1;
    *start = 0;
    *end = static_cast<int>(total_);
    if (msg && msize > 0) std::snprintf(msg, static_cast<std::size_t>(msize), "Searching %s", kentity);
    return 0;
}

int csuballdlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                              int matches, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    const int rc = subs.nextscan(text, tsize, pattern, steps);
    // On -1 the message is left alone. Steps count from 0 and the matches do not yet include this
    // one: with steps 9, matches 2 and rc 0, the text is given 10 and 3.
    if (rc != -1)
        cnamesrch::scanmsg(msg, msize, kentity, static_cast<long>(steps) + 1, total_,
                           static_cast<long>(matches) + (rc == 0 ? 1 : 0));
    return rc;
}

int csuballdlg::beginfullload(int* start, int* end, char* msg, int msize) {
    if (subs.beginwalk(&total_) != 0) return -1;
    *start = 0;
    *end = static_cast<int>(total_);
    if (msg && msize > 0) std::snprintf(msg, static_cast<std::size_t>(msize), "Loading %s", kentity);
    return 0;
}

int csuballdlg::nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) {
    *id = 0;
    *merge = 0;
    const int rc = subs.nextwalk(index, text, tsize);
    // The index counts from 0, so index 0 of 50 names shows "Loading Subsidiaries 1 out of 50".
    if (rc == 0 && msg && msize > 0)
        std::snprintf(msg, static_cast<std::size_t>(msize), "Loading %s %d out of %ld", kentity, index + 1,
                      total_);
    return rc;
}

int csuballdlg::endfullload() { return subs.endwalk(); }

int csuballdlg::getsearchcol(int* column) {
    if (column) *column = 0;
    return 0;
}

// ---- menu 390 -----------------------------------------------------------------------------------

BOOL csuballdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A menu choice arrives with no control handle and a zero high word; an accelerator has 1
    // there. Whatever runcommand does not take goes on to the base, which the radio clicks need to
    // reach the message map.
    if (lp == 0 && HIWORD(wp) == 0 && cnamesrch::runcommand(LOWORD(wp), *this, &subs)) return TRUE;
    return chdialog::OnCommand(wp, lp);
}
