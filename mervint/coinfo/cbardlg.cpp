// cbardlg: the "Select Company by Associates" query dialog and its factory
// entry.
#include "coinfo/cbardlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Lets the user collect names of one kind and turns them into a query command. The kind shown in
// the combo, found through current(), indexes both kassocs and masters_, so it decides which
// master is searched, which captions appear and which verb is sent. A change of kind empties the
// selected list, because its names would no longer match. For a command, execute picks the verb
// and getoptions writes names, kind letter, dates and grid selection; recallcmd reads such a text
// back into the controls.
trtc<cbardlg> regcbardlg(&rtcqd, "Select Company by Associates");

// The row order is fixed: kregistrar and kpartners are indexes into this table, and masters_ is
// built from the same rows. A new or moved row needs those changed with it.
const cbardlg::assoc cbardlg::kassocs[cbardlg::ktypes] = {
    {"Bankers", 'B', "Bankers", "-bankmast", "mrbankey", "banker_name_mst", "Banker Names", "Banker"},
    {"Auditors", 'A', "Auditors", "-auditmast", "mraudkey", "auditor_name_mst", "Auditor Names", "Auditor"},
    {"Auditor Partners", 'P', "AuditorPartners", "-auditorpartnermast", "mrpartk1", "partner_name_mst",
     "Auditor Partner Names", "Auditor Partner"},
    {"Registrar", 'R', nullptr, "-regnmast", "mrregnmk", "registrar_name_mst", "Registrar Names",
     "Registrar"},
};

BEGIN_MESSAGE_MAP(cbardlg, chdialog)
    ON_BN_CLICKED(cqdialog::kand, &cbardlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cbardlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cbardlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cbardlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cbardlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cbardlg::OnAddData)
    ON_BN_CLICKED(cbardlg::kallradio, &cbardlg::OnPeriod)
    ON_BN_CLICKED(cbardlg::knewradio, &cbardlg::OnPeriod)
    ON_BN_CLICKED(cbardlg::kdroppedradio, &cbardlg::OnPeriod)
END_MESSAGE_MAP()

namespace {

constexpr int kregistrar = 3;
constexpr int kpartners = 2;
// Same order as the words "All", "New", "Dropped" in updatefoundcount and execute, which pair the
// two arrays by index.
constexpr int kperiods[] = {cbardlg::kallradio, cbardlg::knewradio, cbardlg::kdroppedradio};
// The verb prefixes that choose the period radio when recalled.
constexpr struct {
    const char* prefix;
    int radio;
} kprefixes[] = {{"QueryOnAll", cbardlg::kallradio},
                 {"QueryOnNew", cbardlg::knewradio},
                 {"QueryOnDropped", cbardlg::kdroppedradio}};
constexpr int kdate = 200;

// The options' text with the room test of each part: the text so far plus
// room must stay below size.
class optwork {
public:
    explicit optwork(int size) : size_(size) {}
    // Both tests must pass, and a refused part leaves the text as it was. With size 100, 70
    // characters so far and room 20, the first test sees 90 and passes; the part may then have at
    // most 29 characters. Staying below size leaves a place for the terminating null.
    bool add(const std::string& part, int room) {
        if (static_cast<int>(text_.size()) + room >= size_ ||
            static_cast<int>(text_.size() + part.size()) >= size_)
            return false;
        text_ += part;
        return true;
    }
    const std::string& text() const { return text_; }

private:
    int size_;
    std::string text_;
};

}  // namespace

// ---- life ---------------------------------------------------------------------------------------

cbardlg::cbardlg() : chdialog(kidd) {
    // paste refuses to work while cmdname is empty, so a verb is there from the start.
    strncpyz(cmdname, kverb);
    outputkind = 'E';
    emptysel = 1;
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

cbardlg::~cbardlg() {
    // The members are destroyed only after this body, so the combos and masters still exist while
    // the window is torn down.
    if (GetSafeHwnd()) DestroyWindow();
}

void cbardlg::DoDataExchange(CDataExchange* dx) {
    chdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cbardlg::OnInitDialog() {
    chdialog::OnInitDialog();
    for (const auto& a : kassocs) addquerytype(a.type);
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    if (CWnd* w = GetDlgItem(kdirectors)) w->ShowWindow(SW_HIDE);
    // updoutdate changes nothing while none of the three period radios is checked, so one is
    // checked from the start.
    if (hasctl(kallradio)) CheckDlgButton(kallradio, BST_CHECKED);
    selecttype(0);
    refreshlists();
    strncpyz(helpkey, "barname");
    setmaxsel(kmaxnames);
    return TRUE;
}

// A null type or a text outside the table gives -1, which callers treat as "no kind" and must not
// use as an index.
int cbardlg::typeindex(const char* type) {
    for (int i = 0; i < ktypes; ++i)
        if (type && strieq(type, kassocs[i].type)) return i;
    return -1;
}

cnamesrch* cbardlg::names() {
    const int kind = current();
    // Kind -1 would index before masters_; the search methods turn the null returned here into
    // their own -1.
    return kind < 0 ? nullptr : &masters_[kind];
}

// ---- masters and output types -------------------------------------------------------------------

void cbardlg::setmasters(const char* opt) {
    if (opt && *opt) {
        std::vector<char> copy(kcmdmax);
        strncpyz(copy.data(), opt, kcmdmax);
        cparse p;
        p.set(copy.data());
        while (p.skip(" \t"), p.more()) {
            int kind = -1;
            // The loop ends at the first option that matches, since the parser then stands at that
            // option's value.
            for (int i = 0; i < ktypes && kind < 0; ++i)
                if (p.key(kassocs[i].option)) kind = i;
            if (kind < 0) {
                // Options of no interest here are stepped over; without this the parser would stay
                // on the same word for ever.
                p.step();
                continue;
            }
            char value[2000] = "", path[1024] = "";
            p.field(value);
            getmasterfile(path, static_cast<int>(sizeof path), value);
            // When no path comes back, the master of that kind is left as it was.
            if (path[0]) masters_[kind].load(path);
        }
    }
    // The base gets the whole text, including the options already handled above.
    chdialog::setmasters(opt);
}

int cbardlg::loadoutputtypes(const char* name) {
    if (!mastersloaded_ || !name || !*name) return 0;
    char key[2 * ktextsize];
    // The type becomes part of the key, as in "Select Company by Associates ,Bankers", so the base
    // is asked anew for each kind. onquerytype therefore calls this after every change of type.
    std::snprintf(key, sizeof key, "%s ,%s", name, querytype.GetString());
    return chdialog::loadoutputtypes(key);
}

// ---- the type -----------------------------------------------------------------------------------

int cbardlg::onquerytype(const char* type) {
    const int kind = typeindex(type);
    // An unknown type gives an empty word, so the labels and tips are still written, only without
    // the kind.
    const char* singular = kind < 0 ? "" : kassocs[kind].singular;
    const char* text = type ? type : "";
    if (CWnd* w = GetDlgItem(kfullload)) w->ShowWindow(strieq(text, "Directors") ? SW_SHOW : SW_HIDE);
    char line[2 * ktextsize];
    // The ampersand makes the letter after it the label's access key. For Bankers the label reads
    // "Start Typing Banker Name for Auto Search:".
    std::snprintf(line, sizeof line, "Start &Typing %s Name for Auto Search:", singular);
    if (hasctl(ksearchlabel)) SetDlgItemText(ksearchlabel, line);
    std::snprintf(line, sizeof line, "Enter &Pattern for Search within %s Names:", singular);
    if (hasctl(kpatternlabel)) SetDlgItemText(kpatternlabel, line);
    // The tips: the singular word, or the type as the combo shows it,
    // between the texts before and after it.
    const struct {
        int id;
        const char* before;
        const char* word;
        const char* after;
    } tips[] = {
        {ksearch, "Enter text here for auto search on ", singular, " names"},
        {kpattern, "Enter text here for embedded search on ", singular, " names"},
        {kfound, "List of matching ", singular, " names"},
        {kfullload, "Loads all the ", text, " from the database"},
        {ksel, "List of selected ", text, ""},
        {kaddsel, "Adds the selected ", text, ""},
        {kaddall, "Adds all the ", text, " from the list"},
        {kremsel, "Removes the selected ", text, ""},
        {kremall, "Removes all the ", text, ""},
        {koutdates, "Enter Output Year", "", ""},
        {kqueryon, "Enter Reference Year", "", ""},
    };
    // For Auditors the search field's tip ends in "auto search on Auditor names", while the remove
    // button's reads "Removes the selected Auditors". Controls the dialog does not have are passed
    // over.
    for (const auto& t : tips) {
        CWnd* w = GetDlgItem(t.id);
        if (!w || !tooltip.GetSafeHwnd()) continue;
        std::snprintf(line, sizeof line, "%s%s%s", t.before, t.word, t.after);
        tooltip.AddTool(w, line);
    }
    // Names of the former kind must not stay: getoptions would send them under the new kind's
    // letter.
    if (sellist.GetSafeHwnd()) sellist.DeleteAllItems();
    refreshlists();
    loadoutputtypes(kkind);
    return 0;
}

// ---- the lists ----------------------------------------------------------------------------------

int cbardlg::initfoundlist() {
    foundlist.insertcolumn(0, "Names", 'l', 360, 0);
    return 0;
}

int cbardlg::initsellist() {
    sellist.insertcolumn(0, "Names", 'l', 350, 0);
    return 0;
}

int cbardlg::onseladded() {
    // The same name can be added more than once, so duplicates are dropped here; the helper's
    // result is handed on.
    const int rc = dellistdups(&sellist, 0);
    if (sellist.GetSafeHwnd()) sellist.Invalidate();
    return rc;
}

int cbardlg::updatefoundcount() {
    const int kind = current();
    const char* caption = kind < 0 ? "" : kassocs[kind].caption;
    if (foundlist.GetSafeHwnd()) {
        char spec[2 * ktextsize];
        // With 12 bankers and a column 360 wide the text is "|.|0.Banker Names: 12..360". Passing
        // the present width back keeps a width the user has dragged.
        std::snprintf(spec, sizeof spec, "|.|0.%s: %d..%d", caption, foundlist.GetItemCount(),
                      foundlist.GetColumnWidth(0));
        foundlist.setcolumns(spec);
        foundlist.Invalidate();
    }
    // For registrars execute ignores the period radios and getoptions leaves out the dates, so
    // these controls are disabled and the rest is skipped.
    if (kind == kregistrar) {
        for (int id : std::initializer_list<int>{kallradio, knewradio, kdroppedradio, koutdates, kqueryon})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(FALSE);
        return 0;
    }
    const char* words[] = {"All", "New", "Dropped"};
    for (int i = 0; i < 3; ++i) {
        CWnd* w = GetDlgItem(kperiods[i]);
        if (!w) continue;
        char title[2 * ktextsize];
        // The radios carry the type in their captions, for example "New Auditors", and so are
        // rewritten with it.
        std::snprintf(title, sizeof title, "%s %s", words[i], querytype.GetString());
        w->EnableWindow(TRUE);
        w->SetWindowText(title);
    }
    if (CWnd* w = GetDlgItem(kqueryon)) w->EnableWindow(TRUE);
    // The output date may still be disabled from the registrar kind; it is not enabled above,
    // because that depends on the radio, which updoutdate reads.
    updoutdate();
    return 0;
}

int cbardlg::updateselcount() {
    if (!sellist.GetSafeHwnd()) return 0;
    const int kind = current();
    char spec[2 * ktextsize];
    // Three auditors in a column 350 wide give "|.|0.Selected Auditor Names: (3/200)..350", which
    // shows the user how much of the limit is used.
    std::snprintf(spec, sizeof spec, "|.|0.Selected %s: (%d/%d)..%d", kind < 0 ? "" : kassocs[kind].caption,
                  sellist.GetItemCount(), kmaxnames, sellist.GetColumnWidth(0));
    sellist.setcolumns(spec);
    return 0;
}

void cbardlg::updoutdate() {
    auto checked = [this](int id) { return hasctl(id) && IsDlgButtonChecked(id) == BST_CHECKED; };
    // -1 stands for "no radio checked", a third state beside TRUE and FALSE, in which the controls
    // are left alone.
    BOOL enable = -1;
    if (checked(knewradio) || checked(kdroppedradio)) {
        // The date is set before the field is disabled, so the value the user can no longer change
        // is the one getoptions reads.
        if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
        enable = FALSE;
    } else if (checked(kallradio)) {
        enable = TRUE;
    }
    if (enable == -1) return;
    for (int id : std::initializer_list<int>{koutlabel, koutdates})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

int cbardlg::resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) {
    // Only the first field is used, and further ones are ignored. Names carry no id or merge mark
    // in this dialog, so both come back as 0.
    if (nfields < 1 || !fields || !fields[0]) return -2;
    strncpyz(text, fields[0], size);
    *id = 0;
    *merge = 0;
    return 0;
}

// ---- the searches -------------------------------------------------------------------------------

int cbardlg::beginsearch(const char* pattern) {
    cnamesrch* n = names();
    return n ? n->beginsearch(pattern) : -1;
}

int cbardlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    cnamesrch* n = names();
    // Without a kind, text, id and merge are left unwritten, so the caller may use them only after
    // another result than -1.
    if (!n) return -1;
    *id = 0;
    *merge = 0;
    return n->nextsearch(text, size, pattern);
}

int cbardlg::endsearch() {
    cnamesrch* n = names();
    return n ? n->endsearch() : -1;
}

char* cbardlg::searchmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const int kind = current();
    // snprintf returns the length the full text needs, so a result of size or more means it was
    // cut; the short message then replaces the cut one.
    if (std::snprintf(buf, static_cast<std::size_t>(size), "Searching for %s beginning with '%s'",
                      kind < 0 ? "" : kassocs[kind].caption, searchtext.GetString()) >= size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Searching...");
    return buf;
}

char* cbardlg::foundmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const int kind = current();
    const int n = foundlist.GetSafeHwnd() ? foundlist.GetItemCount() : 0;
    // As in searchmsg, a cut text gives way to a shorter one, which here still holds the count.
    if (std::snprintf(buf, static_cast<std::size_t>(size), "Matching %s found: %d",
                      kind < 0 ? "" : kassocs[kind].caption, n) >= size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Found: %d", n);
    return buf;
}

int cbardlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    cnamesrch* n = names();
    // beginscan fills total_, which serves as the end of the range here and as the total in the
    // progress text of nextembsearch. A scan must therefore be begun before it is stepped.
    if (!n || n->beginscan(&total_) != 0) return -1;
    *start = 0;
    *end = static_cast<int>(total_);
    if (msg && msize > 0)
        std::snprintf(msg, static_cast<std::size_t>(msize), "Searching %s", querytype.GetString());
    return 0;
}

int cbardlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char* pattern, int steps,
                           int matches, long* id, int* merge) {
    cnamesrch* n = names();
    if (!n) return -1;
    *id = 0;
    *merge = 0;
    const int rc = n->nextscan(text, tsize, pattern, steps);
    // steps counts from 0 and matches does not yet include this step. With steps 41, matches 3 and
    // rc 0 the message gets 42 and 4; with another rc it gets 42 and 3. After -1 the old message
    // stays.
    if (rc != -1)
        cnamesrch::scanmsg(msg, msize, querytype.GetString(), static_cast<long>(steps) + 1, total_,
                           static_cast<long>(matches) + (rc == 0 ? 1 : 0));
    return rc;
}

int cbardlg::endembsearch() {
    cnamesrch* n = names();
    return n ? n->endscan() : -1;
}

// ---- the command --------------------------------------------------------------------------------

int cbardlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    const int kind = current();
    std::vector<char> list(knamessize);
    // 200 characters are held back for the options after the names: a size of 20000 leaves 19800
    // for the list, and a buffer of 200 or less is refused outright.
    const int room = std::min(size, knamessize) - 200;
    // recallcmd passes the same two separators to setsellist, so a change here has to be made
    // there too.
    if (room <= 0 || getsellist(list.data(), room, "0", "|", ",") != 0) return -1;
    optwork w(size);
    // The first letter of the type serves for Bankers, Auditors and Registrar, but "Auditor
    // Partners" also begins with A and so needs its own P. These letters must agree with kassocs,
    // where recallcmd looks them up.
    const char letter = kind == kpartners ? 'P' : querytype.IsEmpty() ? ' ' : querytype.GetString()[0];
    std::string part = " -names{" + std::string(list.data()) + "} -qt{" + std::string(1, letter) + "}";
    if (!w.add(part, 20)) return -1;
    if (kind != kregistrar) {
        const dateopts::dates dates = dateopts::read(refdate, outdate);
        if (!w.add(dateopts::refoption(dates), 20) || !w.add(dateopts::outoption(dates), 20)) return -1;
    }
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!w.add(" -awstmpl{" + std::string(spec) + "}", 20)) return -1;
    if (!w.add(" -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}", 20)) return -1;
    // buf is written only after every part has fitted, so a failure leaves it untouched. add keeps
    // the text shorter than size, which makes the extra byte for the null fit.
    std::memcpy(buf, w.text().c_str(), w.text().size() + 1);
    return 0;
}

int cbardlg::execute(const char* code) {
    const int kind = current();
    char verb[ktextsize] = "";
    // This kind must be taken first: its stem is null and may not reach the snprintf below.
    if (kind == kregistrar) {
        strncpyz(verb, "QueryOnRegistrars");
    } else if (kind >= 0) {
        const char* words[] = {"All", "New", "Dropped"};
        for (int i = 0; i < 3; ++i)
            if (hasctl(kperiods[i]) && IsDlgButtonChecked(kperiods[i]) == BST_CHECKED) {
                // The New radio with Auditor Partners gives "QueryOnNewAuditorPartners".
                std::snprintf(verb, sizeof verb, "QueryOn%s%s", words[i], kassocs[kind].stem);
                break;
            }
    }
    // With no kind or no checked radio the verb is empty, and cmdname becomes empty with it.
    strncpyz(cmdname, verb);
    return cqdialog::execute(code);
}

int cbardlg::optionsfailed(int rc) { return refuse(rc, {{-1, 0, "Please reduce some selections"}}, true); }

int cbardlg::validate(const char* code) {
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // A missing list counts as an empty one. Other codes go straight to the base's checks, even
    // with no name selected.
    if ((all || (code && streq(code, "n"))) && (!sellist.GetSafeHwnd() || sellist.GetItemCount() == 0)) {
        showqueryerr(6, 0, querytype.GetString());
        return -1;
    }
    return chdialog::validate(code);
}

// ---- recall, paste, reset, history --------------------------------------------------------------

int cbardlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    std::string kept;
    bool havenames = false;
    {
        CWaitCursor wait;
        // CheckDlgButton changes one button only and does not clear its neighbours, so all three
        // are cleared before one is set.
        for (int id : kperiods)
            if (hasctl(id)) CheckDlgButton(id, BST_UNCHECKED);
        // A verb that matches none of the prefixes, such as "QueryOnRegistrars", leaves the choice
        // at All.
        int radio = kallradio;
        for (const auto& p : kprefixes)
            if (stricmpn(text, p.prefix, static_cast<int>(std::strlen(p.prefix))) == 0) radio = p.radio;
        if (hasctl(radio)) CheckDlgButton(radio, BST_CHECKED);
        // The whole text: a cut one could end inside "-names" and give a
        // partial list.
        std::vector<char> copy(std::strlen(text) + 1);
        std::memcpy(copy.data(), text, copy.size());
        cparse p;
        p.set(copy.data());
        while (p.skip(" \t"), p.more()) {
            if (dateopts::recall(p, &refdate, &outdate)) continue;
            if (p.key("-names")) {
                const char* start = nullptr;
                int len = 0;
                p.fieldspan(&start, &len);
                // Names that are too long are dropped as a whole, not cut, and the parser goes on
                // with the next option.
                if (len >= knamessize) {
                    dlog("cbardlg: recalled names of %d characters are skipped", len);
                    continue;
                }
                kept.assign(start && len > 0 ? start : "", len > 0 ? static_cast<std::size_t>(len) : 0);
                havenames = true;
            } else if (p.key("-qt")) {
                char letter[kdate] = "";
                p.field(letter);
                int kind = 0;
                // The value must be exactly one known letter: "-qt{P}" gives kind 2, while
                // "-qt{PX}" or an unknown letter falls back to kind 0.
                for (int i = 0; i < ktypes; ++i)
                    if (letter[0] == kassocs[i].letter && letter[1] == 0) kind = i;
                selecttype(kind);
            } else if (p.key("-repeatcompinaws")) {
                setrepeatcomp(p.getint());
            } else {
                p.step();
            }
        }
    }
    chdialog::recallcmd(text, mode);
    // The names go in last: a recalled "-qt" empties the selected list.
    if (havenames && !kept.empty()) setsellist(kept.c_str(), "|", ",");
    // Checking a radio from code sends no click, so OnPeriod has not run and the output date is
    // brought into line here. For new or dropped this also puts "AP" over a recalled output date.
    updoutdate();
    return 0;
}

int cbardlg::paste() {
    if (!cmdname[0]) return -1;
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax);
    clip.getline(line.data(), kcmdmax);
    // strcspn gives the index of the first line end, or of the terminating null when there is
    // none, so the write stays inside the text either way.
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), " \t");
    int rc = 0;
    // An empty line changes nothing and leaves rc at 0.
    if (line[0]) rc = recallcmd(line.data(), 1);
    clip.close();
    if (GetSafeHwnd()) putdata();
    return rc;
}

int cbardlg::clearall() noexcept {
    cqdialog::clearall();
    // Without a window only the base's part of the reset is done; everything below works on
    // controls.
    if (!GetSafeHwnd()) return 0;
    selecttype(0);
    for (int id : std::initializer_list<int>{knewradio, kdroppedradio, ksortfriendly})
        if (hasctl(id)) CheckDlgButton(id, BST_UNCHECKED);
    if (hasctl(kallradio)) CheckDlgButton(kallradio, BST_CHECKED);
    chdialog::clearall();
    // The dates are set after both base resets, so they end with the same values as in
    // OnInitDialog whatever those resets do to them.
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    return 0;
}

int cbardlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }

// ---- menu 390 -----------------------------------------------------------------------------------

void cbardlg::foundmenu(CPoint screen) { cnamesrch::showmenu(this, foundlist, screen); }

BOOL cbardlg::OnCommand(WPARAM wp, LPARAM lp) {
    // Zero in both places marks a menu choice: a control's notification carries its window handle
    // in lp, and an accelerator has 1 in the high word. Thus a control whose id equals a menu id
    // is not taken for the menu. Whatever runcommand does not handle goes to the base.
    if (lp == 0 && HIWORD(wp) == 0 && cnamesrch::runcommand(LOWORD(wp), *this, names())) return TRUE;
    return chdialog::OnCommand(wp, lp);
}
