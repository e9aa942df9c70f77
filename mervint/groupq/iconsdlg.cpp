// ciconsdlg: the "Index Constituents" query dialog, its tab callbacks and
// its factory entry.
#include "groupq/iconsdlg.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/recall.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "settings/cwini.h"
#include "settings/cwinitypes.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

// Runs three related queries from one window, with a tab for each. makepage creates a tab's child
// page the first time it is asked for it, and showtab then sets dates, date checks, interval lists
// and output types from that tab's table row. The page number is shared: it selects the table row,
// the command verb and the page object alike. setverb must run before a command is built or a
// state saved, because the command name follows the current tab. getoptions joins the page's own
// options with those of the shared controls; recallcmd hands the text to the page and then reads
// the shared options itself.
trtc<ciconsdlg> regciconsdlg(&rtcqd, "Index Constituents");

BEGIN_MESSAGE_MAP(ciconsdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &ciconsdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &ciconsdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &ciconsdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &ciconsdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &ciconsdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &ciconsdlg::OnAddData)
    ON_BN_CLICKED(cqdialog::kall, &ciconsdlg::OnDomainClick)
    ON_BN_CLICKED(cqdialog::kinos, &ciconsdlg::OnDomainClick)
END_MESSAGE_MAP()

namespace {

constexpr cpagetabs::tab ktablist[] = {
    {ciconsdlg::kpicker, "Query on Index Constituents"},
    {ciconsdlg::khistory, "Query on Changes in Index Constituents"},
    {ciconsdlg::kdata, "Query on Index Constituents Data"},
};

// What each tab sets when it is shown (null: unchanged).
struct tabrow {
    const char* suffix;  // the output types' title after "Index Constituents"
    // 0 shows no date, 1 the query date, 2 the output date and 3 both; getoptions sends just the
    // dates this mode shows.
    int datemode;
    const char* refdate;
    const char* outdate;
    // Unlike the date texts, the two checks are passed on even when null, so a tab without a check
    // does not keep the one of the tab before.
    cev::vocabcheckfn refcheck;
    cev::vocabcheckfn outcheck;
    // Nonzero shows the interval and proximity lists and makes getoptions send them.
    int freq;
    const char* helpkey;
};
// Indexed by page number, so the rows must stay in the order of the page constants.
const tabrow krows[] = {
    {"", 0, nullptr, nullptr, nullptr, nullptr, 0, nullptr},
    {", History", 1, "D15", nullptr, yrcheck_fqmwn, nullptr, 0, "iconshstname"},
    {", Data", 3, "L", "AP", yrcheck_fqmwn, yocheck_fqmwn, 1, "iconsname"},
};

constexpr char kfreqs[] = "Daily,Weekly,Monthly,Quarterly,Annual";
constexpr char kproxs[] = "Exact_Date,Latest";
constexpr char kdefaultfreq[] = "Daily";
constexpr char kdefaultprox[] = "Exact_Date";
// kdays is the highest day count offered in the proximity lists, after the two words.
constexpr int kmaxfreqs = 20, kmaxproxs = 40, kdays = 90;

// The interval and proximity lists with their options, in command order.
constexpr struct {
    int id;
    // Used both ways: getoptions writes "-reffreq{Daily}" with it, and recallcmd looks for the
    // same word.
    const char* option;
} klists[] = {
    {ciconsdlg::kreffreq, "-reffreq"},
    {ciconsdlg::koutfreq, "-outfreq"},
    {ciconsdlg::krefprox, "-refprox"},
    {ciconsdlg::koutprox, "-outprox"},
};

// The saved state's parts and the settings that restore them.
constexpr char ksection[] = "On_Merovanix_Start_Up";
constexpr char kselections[] = "QuerySelections";
constexpr char khistorykey[] = "QueryDatesHistory";
// Stands between a saved command and its dates history. The cast is explicit because 0xDE is above
// 127, the highest value of a signed char.
constexpr char kpartsep = static_cast<char>(0xDE);

// The value may be stored as either of two setting types, so each is tried in turn. A setting that
// is not found gives a null item, both casts give null as well, and the answer is 0.
int setting(const char* key) {
    cwini* item = winifind(ksection, key);
    if (auto* text = dynamic_cast<cwinica*>(item)) return static_cast<int>(text->getlong());
    if (auto* number = dynamic_cast<cwinisi*>(item)) return static_cast<int>(*number->getptr());
    return 0;
}
// A setting of 1 or 3 restores the part it stands for; 0, the answer for a missing setting, does
// not.
bool restores(int mode) { return mode == 1 || mode == 3; }

// The first entry of the list beginning with text (case ignored) chosen;
// none found: no choice.
void choosebyprefix(CComboBox& box, const char* text) {
    const int n = box.GetCount();
    // Only this many characters are compared, so "Quart" chooses "Quarterly". The first match
    // wins, which makes the order of the entries count: "1" stops at whichever entry beginning
    // with 1 comes first.
    const int len = static_cast<int>(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        CString entry;
        box.GetLBText(i, entry);
        if (stricmpn(entry.GetString(), text, len) == 0) {
            box.SetCurSel(i);
            return;
        }
    }
    box.SetCurSel(-1);
}

void addwords(CComboBox& box, const char* words, int most) {
    for (const std::string& w : groupq::splitlist(words, ',', most)) box.AddString(w.c_str());
}

}  // namespace

// ---- the tab callbacks --------------------------------------------------------------------------

ctabctrl& ciconsdlg::ctabcb::tabs() const { return dlg_->tabs; }

// Null as long as the page has not been made.
CWnd* ciconsdlg::ctabcb::pagewnd(LPARAM page) const { return dlg_->page(static_cast<int>(page)); }

// Makes a page once and keeps it, so its contents survive a change of tabs. The pointer is stored
// only after Create has worked; after a failure it stays null, the half-made page is freed, and a
// later call tries again.
bool ciconsdlg::ctabcb::makepage(LPARAM page) {
    switch (page) {
    case kpicker:
        if (!dlg_->pickerpage) {
            auto p = std::make_unique<cindsmpldlg>(dlg_);
            if (!p->Create(cindsmpldlg::kidd, dlg_)) return false;
            dlg_->pickerpage = std::move(p);
        }
        return true;
    case khistory:
        if (!dlg_->historypage) {
            auto p = std::make_unique<cindhistdlg>(dlg_);
            if (!p->Create(cindhistdlg::kidd, dlg_)) return false;
            dlg_->historypage = std::move(p);
        }
        return true;
    case kdata:
        if (!dlg_->datapage) {
            auto p = std::make_unique<cinddatadlg>(dlg_);
            if (!p->Create(cinddatadlg::kidd, dlg_)) return false;
            dlg_->datapage = std::move(p);
        }
        return true;
    default: return false;
    }
}

int ciconsdlg::ctabcb::show(int index, LPARAM page, const char* key) {
    // Hidden before the pages change; showtab runs last and shows it again for the data tab alone.
    if (CWnd* w = dlg_->GetDlgItem(ksortfriendly)) w->ShowWindow(SW_HIDE);
    cpagetabs::show(index, page, key);
    if (CWnd* w = pagewnd(page)) w->Invalidate();
    dlg_->showtab(static_cast<int>(page));
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

ciconsdlg::ciconsdlg() : cqdialog(kidd) {
    strncpyz(cmdname, kverbs[kpicker]);
    outputkind = 'D';
    cmdform = kcmdblank;
    cmdroom = kcmdmax - 1;  // with the blank execute adds
}

// The window is destroyed in the body, before the members go, so the page objects still exist
// while their windows are taken down.
ciconsdlg::~ciconsdlg() {
    // The pages are children: their windows go with the dialog's.
    if (GetSafeHwnd()) DestroyWindow();
}

void ciconsdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // The exchange runs more than once in a dialog's life, but a control may be attached only
    // once, hence the test for an existing handle.
    if (hasctl(ktab) && !tabs.GetSafeHwnd()) DDX_Control(dx, ktab, tabs);
    exchangedates(dx, &refdate, &outdate);
}

BOOL ciconsdlg::OnInitDialog() {
    if (!cqdialog::OnInitDialog()) return FALSE;
    tabs.setmargins(5, 5, 5, 5);
    cpagetabs::filltabs(tabs, tabimages, ktabicon, ktablist, static_cast<int>(std::size(ktablist)));
    for (int id : {kreffreq, koutfreq}) {
        if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) {
            addwords(*box, kfreqs, kmaxfreqs);
            // The -1 starts the search at the top of the list. clearall goes back to the same
            // default.
            box->SelectString(-1, kdefaultfreq);
        }
    }
    for (int id : {krefprox, koutprox}) {
        if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) {
            addwords(*box, kproxs, kmaxproxs);
            // Adds "1" to "90" as texts, so a proximity can also be given as a number.
            for (int d = 1; d <= kdays; ++d) box->AddString(std::to_string(d).c_str());
            box->SelectString(-1, kdefaultprox);
        }
    }
    return TRUE;
}

void ciconsdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // Size messages can arrive before the tab control is attached or while no tab is selected, and
    // there is no page to fit then.
    if (tabs.GetSafeHwnd() && tabs.GetCurSel() >= 0) tabs.fitpage(tabs.GetCurSel());
}

// Gives the page number stored with the tab and not its position on the strip. -1 means no control
// or no selection, and callers test for it before using the number as an index.
int ciconsdlg::curtab() const {
    if (!tabs.GetSafeHwnd()) return -1;
    const int sel = tabs.GetCurSel();
    return sel < 0 ? -1 : static_cast<int>(tabs.getpage(sel));
}

// Returns each page through the type they share, so callers can fill, check or clear it without
// knowing which it is. Null means an unknown number or a page not made yet.
cindsmpldlg* ciconsdlg::page(int tab) const {
    switch (tab) {
    case kpicker: return pickerpage.get();
    case khistory: return historypage.get();
    case kdata: return datapage.get();
    default: return nullptr;
    }
}

// Without a valid tab cmdname keeps its old verb and the answer is -1, at which execute,
// getoptions and savestate stop.
int ciconsdlg::setverb() {
    const int tab = curtab();
    if (tab < 0 || tab >= ktabs) return -1;
    strncpyz(cmdname, kverbs[tab]);
    return 0;
}

// ---- the tabs -----------------------------------------------------------------------------------

void ciconsdlg::setdatemode(int mode) {
    // Kept for getoptions, so that what is sent and what is shown follow the same mode.
    datemode = mode;
    const int ref = mode == 1 || mode == 3 ? SW_SHOW : SW_HIDE;
    const int out = mode == 2 || mode == 3 ? SW_SHOW : SW_HIDE;
    for (int id : {static_cast<int>(kreflabel), static_cast<int>(kqueryon)})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(ref);
    for (int id : {static_cast<int>(koutlabel), static_cast<int>(koutdates)})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(out);
    if (CWnd* w = GetDlgItem(kdatehelp)) w->ShowWindow(mode ? SW_SHOW : SW_HIDE);
}

void ciconsdlg::showfreq(int show) {
    // Remembered so that getoptions leaves the four lists out when they are hidden.
    freqflag = show ? 1 : 0;
    for (int id :
         {krefproxlabel, krefprox, koutproxlabel, koutprox, kreffreqlabel, kreffreq, koutfreqlabel, koutfreq})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void ciconsdlg::showtab(int tab) {
    if (tab < 0 || tab >= ktabs || !GetSafeHwnd()) return;
    const tabrow& row = krows[tab];
    const std::string name = std::string(ktitle) + row.suffix;
    setdatemode(row.datemode);
    // Puts the tab's default over whatever the box held. Dates from a recalled command must
    // therefore be set after the tab is shown, not before.
    if (row.refdate && refdate.GetSafeHwnd()) refdate.settext(row.refdate, 0);
    if (row.outdate && outdate.GetSafeHwnd()) outdate.settext(row.outdate, 0);
    setrefdatecheck(row.refcheck);
    setoutdatecheck(row.outcheck);
    showfreq(row.freq);
    if (tab == kdata)
        if (CWnd* w = GetDlgItem(ksortfriendly)) w->ShowWindow(SW_SHOW);
    if (row.helpkey) strncpyz(helpkey, row.helpkey);
    // The title selects the output types, for example "Index Constituents, Data". It comes last,
    // and the sortfriendly call inside it hides the box again unless the data tab is current.
    loadoutputtypes(name.c_str());
}

// Called after base class work on the output options, so that whatever that work did to the box,
// it ends hidden outside the data tab.
void ciconsdlg::sortfriendly() {
    if (curtab() == kdata) return;
    if (CWnd* w = GetDlgItem(ksortfriendly)) w->ShowWindow(SW_HIDE);
}

int ciconsdlg::loadoutputtypes(const char* name) {
    const int rc = cqdialog::loadoutputtypes(name);
    sortfriendly();
    return rc;
}

int ciconsdlg::initlayout(int row, int col, UINT flags, int x, int y) {
    const int rc = cqdialog::initlayout(row, col, flags, x, y);
    sortfriendly();
    return rc;
}

void ciconsdlg::OnDomainClick() {
    refreshoutputopts();
    sortfriendly();
}

// ---- masters ------------------------------------------------------------------------------------

void ciconsdlg::setmasters(const char* opt) {
    // The options go to the pages that exist at this moment; one made later does not receive them
    // from this call.
    if (!opt || !*opt) return;
    if (pickerpage) pickerpage->setmasters(opt);
    if (historypage) historypage->setmasters(opt);
    if (datapage) datapage->setmasters(opt);
}

int ciconsdlg::loadmasters() {
    CWaitCursor wait;
    const int rc = cqdialog::loadmasters();
    if (rc != 0) return rc;
    // The pages are filled only after the base class has loaded the masters without error; a page
    // not made yet is passed over.
    for (cindsmpldlg* p : {page(kpicker), page(khistory), page(kdata)})
        if (p) p->fill();
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int ciconsdlg::getoutputopts(char* buf, int size) {
    // The lower limit leaves room for the fixed text of the "OS" case, which has 27 characters.
    if (!buf || size <= 40) return -1;
    buf[0] = 0;
    // No grid is not an error: the option text is empty and the command goes on without it.
    if (!hasgrid()) return 0;
    char spec[ktextsize] = "", type[ktextsize] = "";
    char info[knamesize] = "";
    grid.getselspec(spec, sizeof spec);
    grid.getselinfo(info, sizeof info);
    grid.getseltype(type, sizeof type);
    std::string text;
    if (strieq(type, "OS")) {
        text = " -ot{COMPANY} -source{NONE}";
    } else {
        const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
        // Without a name from the grid both "-ot" and "-source" are left out, but "-awstmpl" still
        // follows. With one, the kall button decides the source: NONE when checked, COMPANY
        // otherwise.
        if (info[0]) text = " -ot{" + std::string(info) + "} -source{" + (all ? "NONE" : "COMPANY") + "}";
        text += " -awstmpl{" + std::string(spec) + "}";
    }
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

int ciconsdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1 || setverb() != 0) return -1;
    cindsmpldlg* pg = curpage();
    if (!pg) return -1;
    std::vector<char> part(kcmdmax, 0);
    // A page whose options do not fit fails the command: it is never sent
    // without its indices.
    if (pg->getoptions(part.data(), kcmdmax) != 0) return -1;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    std::string text = " " + std::string(part.data()) + " ";
    MX_STRING_WARNINGS_ON
    const auto fits = [&text](std::size_t value) { return text.size() + value + 20 < kcmdmax; };
    if (freqflag) {
        for (const auto& l : klists) {
            char value[ktextsize] = "";
            // A list without a choice still sends its option with an empty value, "-reffreq{}".
            if (auto* box = static_cast<CComboBox*>(GetDlgItem(l.id)); box && box->GetCurSel() >= 0) {
                CString t;
                box->GetLBText(box->GetCurSel(), t);
                strncpyz(value, t.GetString());
            }
            // The 20 bytes that fits adds cover the option around the value: " -reffreq{" and "}"
            // take 11.
            if (!fits(std::strlen(value))) return -1;
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            text += " " + std::string(l.option) + "{" + value + "}";
            MX_STRING_WARNINGS_ON
        }
    }
    // The date mode decides and not the box alone, so a date left in a hidden box is not sent.
    if ((datemode == 1 || datemode == 3) && refdate.GetSafeHwnd()) {
        const dateopts::dates dates = dateopts::readref(refdate);
        if (!fits(std::strlen(dates.ref))) return -1;
        text += dateopts::refoption(dates);
    }
    if ((datemode == 2 || datemode == 3) && outdate.GetSafeHwnd()) {
        const dateopts::dates dates = dateopts::readout(outdate);
        if (!fits(std::strlen(dates.out))) return -1;
        text += dateopts::outoption(dates);
    }
    char output[knamesize + 2 * ktextsize];
    if (getoutputopts(output, static_cast<int>(sizeof output)) != 0) return -1;
    // From here on the limit is the caller's size, while the steps before were held to kcmdmax.
    if (text.size() + std::strlen(output) + 20 >= static_cast<std::size_t>(size)) return -1;
    text += output;
    // Only the data query carries the common options; setverb has just set cmdname from the tab,
    // so this compares the current tab.
    if (streq(cmdname, kverbs[kdata])) {
        char common[2 * ktextsize] = "";
        if (addcommonopts(common, static_cast<int>(sizeof common), "ac") != 0) return -1;
        if (text.size() + std::strlen(common) + 20 >= static_cast<std::size_t>(size)) return -1;
        text += common;
    }
    // The visible state of the box decides whether the option is sent, which is why showtab and
    // sortfriendly must keep it right.
    if (CWnd* sort = GetDlgItem(ksortfriendly); sort && sort->IsWindowVisible()) {
        // " -repeatcompinaws{1}" has exactly 20 characters, and the >= leaves one more byte for
        // the ending null.
        if (text.size() + 20 >= static_cast<std::size_t>(size)) return -1;
        text += " -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    }
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

int ciconsdlg::execute(const char* code) {
    // The verb is set before makecmd builds the command, so a name left by an earlier tab is not
    // sent.
    if (setverb() != 0) return -1;
    std::string cmd;
    if (const int rc = makecmd(cmd, code); rc != 0) return rc;
    // The server reads the last option up to a blank.
    cmd += ' ';
    return trigger(cmd.c_str());
}

int ciconsdlg::validate(const char* code) {
    const int tab = curtab();
    cindsmpldlg* pg = curpage();
    if (!pg) return -1;
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // The page must approve its selection when kall is checked or for the code "n"; the further
    // test after this block does the same for kinos on the data tab.
    if (all || (code && streq(code, "n"))) {
        if (pg->validate(code) != 0) return -1;
        if (tab == kdata) {
            char ref[ktextsize] = "", out[ktextsize] = "";
            GetDlgItemText(krefprox, ref, ktextsize);
            GetDlgItemText(koutprox, out, ktextsize);
            // One filled proximity is enough; the command is refused only when both are empty.
            if (!ref[0] && !out[0]) {
                showqueryerr(26, 0, "");
                return -1;
            }
        }
    }
    if (tab == kdata && hasctl(kinos) && IsDlgButtonChecked(kinos) == BST_CHECKED && pg->validate(code) != 0)
        return -1;
    return cqdialog::validate(code);
}

int ciconsdlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb || !*verb) return -1;
    // Row deletion concerns the current page's list, so these two verbs go to the page and give -1
    // when there is none. Other verbs go to the base class.
    if (strieq(verb, "candelrows") || strieq(verb, "delrows")) {
        cindsmpldlg* pg = curpage();
        return pg ? pg->cmd(result, verb, args) : -1;
    }
    return cqdialog::exec(result, verb, args);
}

// Without a current tab the buffer is left as it was, though the answer is still 0.
int ciconsdlg::gettitle(char* buf, int size) {
    if (!buf || size <= 0) return 0;
    const int tab = curtab();
    if (tab == kpicker)
        strncpyz(buf, title, size);
    else if (tab == khistory)
        std::snprintf(buf, static_cast<std::size_t>(size), "%s, History", title);
    else if (tab == kdata)
        std::snprintf(buf, static_cast<std::size_t>(size), "%s, Data", title);
    return 0;
}

// ---- recall, paste, clearing, saved state -------------------------------------------------------

int ciconsdlg::recallcmd(const char* text, int mode) {
    cqdialog::recallcmd(text, mode);
    sortfriendly();
    const char* t = text ? text : "";
    // The verb may stand anywhere in the text, and the first of the three tests that succeeds
    // wins. A page not made yet gives null, and its options are then not recalled.
    cindsmpldlg* pg = std::strstr(t, kverbs[kdata])      ? page(kdata)
                      : std::strstr(t, kverbs[kpicker])  ? page(kpicker)
                      : std::strstr(t, kverbs[khistory]) ? page(khistory)
                                                         : nullptr;
    if (pg) pg->recall(t, mode);
    // The parser is given a writable pointer, so it walks a copy.
    std::string copy = t;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        bool listed = false;
        for (const auto& l : klists) {
            if (!p.key(l.option)) continue;
            listed = true;
            char value[ktextsize] = "";
            // A value that matches no entry clears the list's choice instead of leaving the old
            // one.
            if (groupq::recallfield(p, value, l.option) == 0)
                if (auto* box = static_cast<CComboBox*>(GetDlgItem(l.id))) choosebyprefix(*box, value);
            break;
        }
        if (listed) continue;
        if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else if (p.key("-ot")) {
            const char* at = nullptr;
            int len = 0;
            // The value is read past as a whole, so that its contents are not searched for
            // options.
            p.fieldspan(&at, &len);
        } else {
            p.step();
        }
    }
    Invalidate();
    return 0;
}

int ciconsdlg::paste() {
    if (!cmdname[0]) return -1;
    std::vector<char> line;
    if (groupq::pasteline(line) != 0 || !line[0]) return -1;
    int tab = -1;
    // Tests the verbs in the order recallcmd uses. A clipboard text with none of them is refused
    // before the tab or the command name changes.
    if (stristr(line.data(), kverbs[kdata]))
        tab = kdata;
    else if (stristr(line.data(), kverbs[kpicker]))
        tab = kpicker;
    else if (stristr(line.data(), kverbs[khistory]))
        tab = khistory;
    if (tab < 0) return -1;
    strncpyz(cmdname, kverbs[tab]);
    UpdateData(FALSE);
    // The tab changes before the base class pastes, because showtab writes default dates that
    // would otherwise cover the pasted ones.
    if (tabs.GetSafeHwnd()) tabs.selectitem(tab);
    return cqdialog::paste();
}

int ciconsdlg::clearall() noexcept {
    const int tab = curtab();
    cindsmpldlg* pg = curpage();
    // Without a page the answer is -1, but the shared controls are still cleared.
    const int rc = pg ? pg->clear() : -1;
    // These defaults repeat the date texts of krows, so the two places must change together.
    if (tab == khistory && refdate.GetSafeHwnd()) refdate.settext("D15", 0);
    if (tab == kdata) {
        if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
        if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
        for (int id : {kreffreq, koutfreq})
            if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) box->SelectString(-1, kdefaultfreq);
        for (int id : {krefprox, koutprox})
            if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) box->SelectString(-1, kdefaultprox);
    }
    cqdialog::clearall();
    sortfriendly();
    return rc;
}

int ciconsdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }

int ciconsdlg::savestate(char* name, int nsize, char* text, int tsize) {
    // The current tab's verb must be in cmdname first, since loadstate asks for a saved text verb
    // by verb.
    if (setverb() != 0) return -1;
    return cqdialog::savestate(name, nsize, text, tsize);
}

int ciconsdlg::loadstate() {
    // Nothing is cleared or recalled until the masters are loaded.
    if (!mastersloaded_) return -1;
    clearall();
    if (!qdhost.getsta) return 0;
    for (const char* verb : kverbs) {
        std::vector<char> saved(kcmdmax, 0);
        if (qdhost.getsta(verb, saved.data(), kcmdmax, nullptr) != 0 || !saved[0]) continue;
        // The verb, a blank and the saved text must together stay below kcmdmax; a longer state is
        // skipped and the next verb is tried.
        if (std::strlen(verb) + 1 + std::strlen(saved.data()) >= static_cast<std::size_t>(kcmdmax)) continue;
        std::string whole = std::string(verb) + " " + saved.data();
        std::string history;
        // The last separator splits the text: what follows it is the dates history, and what
        // stands before it is the command. Without a separator the whole text is the command.
        if (const std::size_t sep = whole.rfind(kpartsep); sep != std::string::npos) {
            history = whole.substr(sep + 1);
            whole.resize(sep);
        }
        if (!history.empty() && restores(setting(khistorykey))) {
            // The history is recalled first under mode 2 and the command afterwards under mode 1,
            // so where both are restored the command has the last word on the dates it names.
            restoremode = 2;
            recallcmd(history.c_str(), 0);
        }
        if (restores(setting(kselections))) {
            restoremode = 1;
            recallcmd(whole.c_str(), 0);
        }
        layoutoutputopts();
        sortfriendly();
        // Back to 0 after each verb, so that a later recall by the user is not taken for a
        // restore.
        restoremode = 0;
    }
    return 0;
}
