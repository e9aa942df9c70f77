// ccahdlg: the "Changes in Capital" query dialog and its factory entry.
#include "coinfo/ccahdlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Builds, checks and recalls the capital changes command, whose question comes from the ticked row
// of a grid. setmasters loads the two type masters and the question rows, and loadmasters then
// lists the issue types. The checked issue types decide which security types are listed: each
// change of a check leads to updsectypes, which looks the codes up in the security master and
// rebuilds the second list. Code that changes the issue list itself raises quiet_ first, so that
// its own notifications do not start that rebuild. getoptions writes the command and recallcmd
// reads one back into the controls.
trtc<ccahdlg> regccahdlg(&rtcqd, "Changes in Capital");

// OnAnd and OnAddData end in this class's onand and onadddata, which run execute with "a" and
// "ao". A click and an item change in the issue list share one handler, so one user action can
// rebuild the security types more than once; the rebuild starts from an empty list, so repeating
// it does no harm to the rows.
BEGIN_MESSAGE_MAP(ccahdlg, cidialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &ccahdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &ccahdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &ccahdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &ccahdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &ccahdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &ccahdlg::OnAddData)
    ON_NOTIFY(NM_CLICK, ccahdlg::kissuelist, &ccahdlg::OnIssueChange)
    ON_NOTIFY(LVN_ITEMCHANGED, ccahdlg::kissuelist, &ccahdlg::OnIssueChange)
    ON_NOTIFY(LVN_COLUMNCLICK, ccahdlg::kissuelist, &ccahdlg::OnIssueColumn)
    ON_NOTIFY(LVN_COLUMNCLICK, ccahdlg::kseclist, &ccahdlg::OnSecColumn)
END_MESSAGE_MAP()

namespace {

constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
constexpr int kcodecol = 6;  // the grid column holding a question's code

// The items of text split at the characters of sep (empty ones dropped),
// at most ccahdlg::kmaxitems.
std::vector<std::string> items(const char* text, const char* sep) {
    std::vector<std::string> out;
    std::string s = text ? text : "";
    std::size_t at = 0;
    // The test allows at to equal the size, which happens after a trailing separator: "A||B|"
    // gives A and B, and the empty pieces are dropped. The limit counts kept items only.
    while (at <= s.size() && static_cast<int>(out.size()) < ccahdlg::kmaxitems) {
        const std::size_t end = s.find_first_of(sep ? sep : "|", at);
        std::string item = s.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (!item.empty()) out.push_back(item);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return out;
}

}  // namespace

ccahdlg::ccahdlg() : cidialog(kidd, nullptr, &qpage, nullptr) {
    strncpyz(cmdname, kverb);
    outputkind = 'E';
}

ccahdlg::~ccahdlg() {
    // The window goes before the page does.
    if (GetSafeHwnd()) DestroyWindow();
}

void ccahdlg::DoDataExchange(CDataExchange* dx) {
    cidialog::DoDataExchange(dx);
    // Data exchange can run many times, but a control may be attached only once, hence the handle
    // test. A template without the control leaves the list without a window, which is why the
    // other methods test GetSafeHwnd before they use it.
    if (hasctl(kissuelist) && !issuelist.GetSafeHwnd()) DDX_Control(dx, kissuelist, issuelist);
    if (hasctl(kseclist) && !seclist.GetSafeHwnd()) DDX_Control(dx, kseclist, seclist);
}

BOOL ccahdlg::OnInitDialog() {
    cidialog::OnInitDialog();
    // The Query page is made by its tab and kept out of sight.
    for (int i = 0; i < pagecount; ++i)
        if (auto* w = dynamic_cast<CWnd*>(pages[i].page); w && w->GetSafeHwnd()) w->ShowWindow(SW_HIDE);
    if (qpage.GetSafeHwnd()) qpage.ShowWindow(SW_HIDE);
    struct {
        clistctrl* list;
        const char* title;
    } lists[] = {{&issuelist, "capital issue type (0)"}, {&seclist, "Security type (0)"}};
    for (auto& l : lists) {
        if (!l.list->GetSafeHwnd()) continue;
        CRect r;
        l.list->GetClientRect(&r);
        l.list->insertcolumn(0, l.title, 'l', r.Width(), 0);
        l.list->SetExtendedStyle(l.list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    }
    if (refyear.GetSafeHwnd()) refyear.settext("ALL", 0);
    setrefdatecheck(yrvocabcheck_noln);
    strncpyz(helpkey, "cahname");
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void ccahdlg::setmasters(const char* opt) {
    if (opt && *opt) {
        std::vector<char> copy(kcmdmax);
        strncpyz(copy.data(), opt, kcmdmax);
        cparse p;
        p.set(copy.data());
        char value[2000];
        while (p.skip(" \t"), p.more()) {
            // The path starts empty for every option, so a file that cannot be resolved does not
            // inherit the path of the option before it.
            char path[1024] = "";
            if (p.keyfield("-cahismast", value, static_cast<int>(sizeof value))) {
                getmasterfile(path, sizeof path, value);
                if (!path[0]) continue;
                // The positions are dropped before the reload. If the load fails they stay at -1,
                // and fillissuetypes then refuses to read the master instead of using positions
                // from the previous file.
                issuendx = issuecol = -1;
                issuemast.reset(path);
                if (issuemast.load() == 0 && issuemast.isloaded()) {
                    issuendx = issuemast.findndx("mrissk1");
                    issuecol = issuemast.findcol("cap_issue_type_mst");
                }
            } else if (p.keyfield("-cahumast", value, static_cast<int>(sizeof value))) {
                getmasterfile(path, sizeof path, value);
                if (!path[0]) continue;
                // All three go back to -1 for the same reason; getsectypes needs every one of them
                // to be valid.
                secndx = secissuecol = seccodecol = -1;
                secmast.reset(path);
                if (secmast.load() == 0 && secmast.isloaded()) {
                    secndx = secmast.findndx("mriseck1");
                    secissuecol = secmast.findcol("mrisec_cap_issue_type");
                    seccodecol = secmast.findcol("mrisec_security_type_code");
                }
            } else if (p.keyfield("-cahcdir", value, static_cast<int>(sizeof value))) {
                getmasterfile(path, sizeof path, value);
                questions.loadprops(path);
                questions.init(kquestions);
                questions.load(path, nullptr, kcolsep);
            } else {
                p.step();
            }
        }
    }
    // The base receives the whole option text, also when it is null or empty, because the loop
    // above picks out only this dialog's own options.
    cidialog::setmasters(opt);
}

int ccahdlg::loadmasters() {
    const int rc = cidialog::loadmasters();
    if (rc != 0) return rc;
    for (clistctrl* l : {&issuelist, &seclist}) {
        if (!l->GetSafeHwnd()) continue;
        CRect r;
        l->GetClientRect(&r);
        l->SetColumnWidth(0, r.Width());
    }
    // The result is not passed on: a dialog without an issue master still counts as loaded, just
    // with an empty type list.
    fillissuetypes();
    return rc;
}

int ccahdlg::postload() {
    const int rc = cidialog::postload();
    Invalidate();
    UpdateWindow();
    return rc;
}

void ccahdlg::settitle(clistctrl& list, const char* label) {
    if (!list.GetSafeHwnd()) return;
    char title[100];
    std::snprintf(title, sizeof title, "%s (%d)", label, list.GetItemCount());
    LVCOLUMNA col{};
    // Only the text is marked as valid, so the column keeps its width.
    col.mask = LVCF_TEXT;
    col.pszText = title;
    list.SetColumn(0, &col);
}

int ccahdlg::fillissuetypes() {
    int rc = -1;
    // The index is opened as the last condition, so it is open exactly when the block runs and the
    // closendx at its end always has a matching open.
    if (issuelist.GetSafeHwnd() && issuemast.isloaded() && issuendx >= 0 && issuecol >= 0 &&
        issuemast.openndx(issuendx) == 0) {
        // Inserting rows sends item change notifications at once, and without the counter each new
        // row would rebuild the security types. A counter rather than a flag lets such sections
        // nest.
        ++quiet_;
        issuelist.DeleteAllItems();
        for (int r = issuemast.first(issuendx); r == 0; r = issuemast.next(issuendx)) {
            const char* t = issuemast.getstr(issuecol);
            issuelist.InsertItem(issuelist.GetItemCount(), t ? t : "");
        }
        --quiet_;
        issuemast.closendx(issuendx);
        rc = 0;
    }
    settitle(issuelist, "Capital issue types");
    return rc;
}

void ccahdlg::mergeunique(std::string& text, const std::string& item) {
    if (item.empty()) return;
    // Text has the form "10|20|", with a separator after each item. Bounding both sides makes the
    // search exact: for item "1" it looks for "|1|" in "|10|20|", finds nothing and appends, while
    // a plain search would have found the 1 inside 10.
    const std::string bounded = "|" + item + "|";
    if (("|" + text).find(bounded) != std::string::npos) return;
    // An item that would bring the text to kmergesize is left out silently; a shorter one that
    // comes later may still be added.
    if (static_cast<int>(text.size() + item.size() + 1) >= kmergesize) return;
    text += item + "|";
}

int ccahdlg::getsectypes(const char* issuetype, std::string& text, const char* sep) {
    int rc = -1;
    if (secmast.isloaded() && secndx >= 0 && secissuecol >= 0 && seccodecol >= 0 && issuetype &&
        secmast.openndx(secndx) == 0) {
        // The search starts at the first entry not below the issue type and stops at the first
        // entry of another type, so the index must keep the entries of one type together.
        for (int r = secmast.findge(secndx, issuetype); r == 0; r = secmast.next(secndx)) {
            const char* type = secmast.getstr(secissuecol);
            if (!type || !strieq(type, issuetype)) break;
            const char* code = secmast.getstr(seccodecol);
            mergeunique(text, code ? code : "");
        }
        secmast.closendx(secndx);
        rc = 0;
    }
    (void)sep;
    // This counts the rows listed before the refill; updsectypes sets the heading again once the
    // new codes are in.
    settitle(seclist, "Security types");
    return rc;
}

void ccahdlg::setsectypes(const std::string& codes) {
    if (!seclist.GetSafeHwnd()) return;
    // The rebuild discards the checks on the security types as well as the rows. Since items stops
    // at kmaxitems, at most 200 codes are listed.
    seclist.DeleteAllItems();
    for (const auto& c : items(codes.c_str(), "|")) seclist.InsertItem(seclist.GetItemCount(), c.c_str());
}

void ccahdlg::updsectypes() {
    if (!issuelist.GetSafeHwnd()) return;
    std::string merged;
    for (int i = 0, n = issuelist.GetItemCount(); i < n; ++i) {
        if (!issuelist.GetCheck(i)) continue;
        const CString t = issuelist.GetItemText(i, 0);
        getsectypes(t.GetString(), merged, "|");
    }
    if (!merged.empty() && merged.back() == '|') merged.pop_back();
    setsectypes(merged);
    settitle(seclist, "Security types");
    // A single code is selected and focused, but its box is not checked.
    if (seclist.GetSafeHwnd() && seclist.GetItemCount() == 1)
        seclist.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int ccahdlg::checkissuetypes(const char* text, const char* sep) {
    if (!issuelist.GetSafeHwnd()) return 0;
    // Each SetCheck would otherwise start its own rebuild; with the notifications held back, one
    // updsectypes after the loop covers all changes. Empty text matches no row and so unchecks
    // everything.
    ++quiet_;
    const std::vector<std::string> wanted = items(text, sep);
    for (int i = 0, n = issuelist.GetItemCount(); i < n; ++i) {
        const CString t = issuelist.GetItemText(i, 0);
        bool on = false;
        for (const auto& w : wanted) on = on || w == t.GetString();
        issuelist.SetCheck(i, on ? TRUE : FALSE);
    }
    --quiet_;
    updsectypes();
    return 0;
}

int ccahdlg::checksectypes(const char* text, const char* sep) {
    if (!seclist.GetSafeHwnd()) return 0;
    // Only rows already listed can be checked, and a code without a row is ignored. The issue
    // types therefore have to be checked first, because their rebuild replaces these rows.
    const std::vector<std::string> wanted = items(text, sep);
    for (int i = 0, n = seclist.GetItemCount(); i < n; ++i) {
        const CString t = seclist.GetItemText(i, 0);
        bool on = false;
        for (const auto& w : wanted) on = on || w == t.GetString();
        seclist.SetCheck(i, on ? TRUE : FALSE);
    }
    return 0;
}

void ccahdlg::OnIssueChange(NMHDR*, LRESULT* result) {
    *result = 0;
    if (!quiet_) updsectypes();
}

void ccahdlg::OnIssueColumn(NMHDR* nm, LRESULT* result) {
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
    // The order flips before the sort, so the first click sorts with 1 and the second with 0.
    issuesort = issuesort ? 0 : 1;
    issuelist.sortbycolumn(column, issuesort, 0, -1);
}

void ccahdlg::OnSecColumn(NMHDR* nm, LRESULT* result) {
    *result = 0;
    const int column = reinterpret_cast<NMLISTVIEW*>(nm)->iSubItem;
    secsort = secsort ? 0 : 1;
    seclist.sortbycolumn(column, secsort, 0, -1);
}

// ---- the command --------------------------------------------------------------------------------

int ccahdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    char list[klistsize] = "";
    if (questions.getcmd(list, sizeof list, krowsep, kcolsep, 1) != 0) return -1;
    if (!list[0]) return -3;
    // getcmd joins rows with "@", so one of them in the list means that a second question is
    // ticked.
    if (std::strchr(list, '@')) return -2;
    int len = 0;
    auto put = [&](const std::string& part, int room) {
        // The first test keeps a reserve, the second makes sure that the part and its terminator
        // fit. With size 100, len 70 and a template of 14 characters, the part has 25 and would
        // end at 95, but the room is 34 and 70 + 34 reaches 100, so it is refused.
        if (len + room >= size || len + static_cast<int>(part.size()) >= size) return false;
        std::memcpy(buf + len, part.c_str(), part.size() + 1);
        len += static_cast<int>(part.size());
        return true;
    };
    if (!put(std::string(" -question{") + list + "}", static_cast<int>(std::strlen(list)) + 20)) return -1;
    const dateopts::dates dates = dateopts::readref(refyear);
    if (!put(dateopts::refoption(dates), static_cast<int>(std::strlen(dates.ref)) + 20)) return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ace") != 0) return -1;
    if (!put(common, static_cast<int>(std::strlen(common)) + 20)) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!put(std::string(" -awstmpl{") + spec + "}", static_cast<int>(std::strlen(spec)) + 20)) return -1;
    // Any value above 0 is sent as 1, and zero or a negative one as 0.
    if (!put(" -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}", 40)) return -1;
    return 0;
}

int ccahdlg::optionsfailed(int rc) {
    // The codes -2 and -3 have to stay in step with the returns of getoptions.
    return refuse(rc,
                  {{-2, 0, "Multiple questions are not allowed. \nSelect only one question !!!"},
                   {-3, 0, "Select one question"}},
                  true);
}

int ccahdlg::validate(const char* code) {
    if (const int rc = questions.validate(nullptr, 1); rc != 0) return rc;
    return cidialog::validate(code);
}

int ccahdlg::recallgrid(const char* text, const char* rowsep, const char* colsep) {
    if (!text || !*text || !questions.GetSafeHwnd() || questions.GetRowCount() == 0) return 0;
    // Empty text has returned above and leaves the ticks alone; from here on the old ticks are
    // gone even if no row matches.
    questions.clearfrom(1);
    if (std::strcmp(questions.kind(), "mac") != 0) return 0;
    std::string seps = std::string(rowsep ? rowsep : "@") + "\n";
    // The previous lock state is kept and put back after the loop, so a lock already held by a
    // caller survives.
    const BOOL locked = questions.LockUpdate(TRUE);
    for (const auto& row : items(text, seps.c_str())) {
        std::vector<std::string> fields;
        {
            std::string s = row;
            std::size_t at = 0;
            while (static_cast<int>(fields.size()) < cexg::kmaxfields) {
                const std::size_t end = s.find_first_of(colsep ? colsep : "|", at);
                // Empty fields are kept here, unlike in items, because position matters: "||X7"
                // must give three fields with the code in the third.
                fields.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
                if (end == std::string::npos) break;
                at = end + 1;
            }
        }
        const std::size_t n = fields.size();
        if (n != 1 && n != 3) continue;  // other shapes name no question
        const std::string& code = n == 1 ? fields[0] : fields[2];
        for (ROWCOL r = 1; r <= questions.GetRowCount(); ++r) {
            if (std::string(questions.GetValueRowCol(r, kcodecol).GetString()) != code) continue;
            macgrid::putcell(questions, r, cmacgrid::kcheck, "1");
            if (n > 1) {
                // The fields go in order into the row's in-command columns;
                // the column that names the question keeps its code.
                std::size_t f = 0;
                // Field f moves on only at in-command columns, and element e belongs to column e +
                // 1. If columns 3, 4 and 6 were in the command, "5|9|X7" would put 5 in column 3
                // and 9 in column 4, and X7 would be used up at column 6 without being written.
                for (int e = 0; e < questions.elementcount() && f < n; ++e) {
                    const cexge* el = questions.element(e);
                    if (!el || !el->incommand()) continue;
                    if (e + 1 != kcodecol)
                        macgrid::putcell(questions, r, static_cast<ROWCOL>(e + 1), fields[f].c_str());
                    ++f;
                }
            }
        }
    }
    questions.LockUpdate(locked);
    questions.Redraw();
    return 0;
}

int ccahdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // The call names cqdialog, so the tabbed base's level is passed over and the loop below
    // handles the options itself.
    cqdialog::recallcmd(text, mode);
    std::vector<char> copy(kcmdmax), value(kmergesize);
    strncpyz(copy.data(), text ? text : "", kcmdmax);
    cparse p;
    p.set(copy.data());
    const int vsize = static_cast<int>(value.size());
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-question", value.data(), vsize) || p.keyfield("-exprlist", value.data(), vsize)) {
            recallgrid(value.data(), krowsep, kcolsep);
        } else if (p.keyfield("-issuetype", value.data(), vsize)) {
            checkissuetypes(value.data(), "|");
        } else if (p.keyfield("-securitytype", value.data(), vsize)) {
            // This works on the rows that "-issuetype" has produced, so it takes effect only when
            // that option stands earlier in the command.
            checksectypes(value.data(), "|");
        } else if (p.keyfield("-exprhead", value.data(), vsize)) {
            setexprhead(value.data(), "", "", krowsep, kcolsep);
        } else if (p.keyfield("-expr", value.data(), vsize)) {
            setexpr(value.data());
        } else if (dateopts::recall(p, &refyear, &outyear)) {
            continue;
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            p.step();
        }
    }
    return 0;
}

int ccahdlg::clearall() noexcept {
    checksectypes("", "|");
    // With no issue type checked, the rebuild inside this call also empties the security type
    // list.
    checkissuetypes("", "|");
    if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    cidialog::clearall();
    questions.clearfrom(1);
    // Set after the base's reset, so that "ALL" is what remains in the combo.
    if (refyear.GetSafeHwnd()) refyear.settext("ALL", 0);
    return 0;
}

int ccahdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refyear, &outyear); }

int ccahdlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    if (!verb || !*verb) return 0;
    return cqdialog::exec(result, verb, args);
}

void ccahdlg::OnSize(UINT type, int cx, int cy) {
    cidialog::OnSize(type, cx, cy);
    if (!questions.GetSafeHwnd()) return;
    CRect r;
    // Only the width and height are used, so it does not matter that the rectangle is in screen
    // coordinates.
    questions.GetWindowRect(&r);
    questions.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
}
