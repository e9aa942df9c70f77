// csubdlg: the "Subsidiaries" query dialog, its tab callbacks and its
// factory entry.
#include "coinfo/csubdlg.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Makes the dialog available under "Subsidiaries" and runs a query whose shape depends on the
// current tab. Before sending, execute stores the tab's verb in cmdname and passes control to the
// base; validate and getoptions ask the first page for its part, then add the shared checks, dates
// and output settings. Recall goes the other way, from verb to tab to controls. On a tab change,
// showtab brings the shared controls in line, and most methods look up the current tab afresh
// instead of storing it.
trtc<csubdlg> regcsubdlg(&rtcqd, "Subsidiaries");

BEGIN_MESSAGE_MAP(csubdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &csubdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &csubdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &csubdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &csubdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &csubdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &csubdlg::OnAddData)
END_MESSAGE_MAP()

namespace {

// The tabs: page number and title, in the order they are added.
constexpr cpagetabs::tab ktabs[] = {{0, "All Subsidiaries"}, {1, "Subsidiaries which are Merovan companies"}};

}  // namespace

// ---- the tab callbacks --------------------------------------------------------------------------

ctabctrl& csubdlg::ctabcb::tabs() const { return dlg_->tabs; }

// The page numbers are those in ktabs. The answer is null until makepage has stored the page.
CWnd* csubdlg::ctabcb::pagewnd(LPARAM page) const {
    if (page == 0) return dlg_->allpage.get();
    if (page == 1) return dlg_->mervpage.get();
    return nullptr;
}

// A page is stored only after its window was created. A failed Create frees the new object and
// leaves the pointer null, so a later call can try again; a page that exists is kept.
bool csubdlg::ctabcb::makepage(LPARAM page) {
    if (page == 0 && !dlg_->allpage) {
        auto p = std::make_unique<csuballdlg>(dlg_);
        if (!p->Create(csuballdlg::kidd, dlg_)) return false;
        dlg_->allpage = std::move(p);
    } else if (page == 1 && !dlg_->mervpage) {
        auto p = std::make_unique<csubmervdlg>(dlg_);
        if (!p->Create(csubmervdlg::kidd, dlg_)) return false;
        dlg_->mervpage = std::move(p);
    }
    return true;
}

void csubdlg::ctabcb::shown(LPARAM page) { dlg_->showtab(static_cast<int>(page)); }

// ---- life ---------------------------------------------------------------------------------------

csubdlg::csubdlg() : cqdialog(kidd) {
    // Gives cmdname a valid verb from the start; execute replaces it with the current tab's verb.
    strncpyz(cmdname, csuballdlg::kverbs[0]);
    outputkind = 'E';
    cmdform = kcmdblank;
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

csubdlg::~csubdlg() {
    // The pages are children: their windows go first.
    if (GetSafeHwnd()) DestroyWindow();
}

void csubdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // DDX_Control fails on a control that the template lacks, hence the test.
    if (hasctl(ktab)) DDX_Control(dx, ktab, tabs);
    exchangedates(dx, &refdate, &outdate);
}

BOOL csubdlg::OnInitDialog() {
    const BOOL answer = cqdialog::OnInitDialog();
    tooltip.Activate(TRUE);
    cpagetabs::filltabs(tabs, tabimages, ktabicon, ktabs, static_cast<int>(std::size(ktabs)));
    strncpyz(helpkey, "barname");
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    return answer;
}

void csubdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive before DoDataExchange has attached the tab control.
    if (tabs.GetSafeHwnd()) tabs.fitpage(tabs.GetCurSel());
}

// The selected position serves as the page number too. This holds because ktabs lists pages 0 and
// 1 in that order.
int csubdlg::curtab() const { return tabs.GetSafeHwnd() ? tabs.GetCurSel() : -1; }

const char* csubdlg::otkey() const {
    const int tab = curtab();
    if (tab == 0 && allpage) return csuballdlg::kotkey;
    if (tab == 1 && mervpage) return csubmervdlg::kotkey;
    return "";
}

void csubdlg::showtab(int tab) {
    if (!GetSafeHwnd()) return;
    const int show = tab == 0 ? SW_SHOW : SW_HIDE;
    for (int id : std::initializer_list<int>{koutlabel, koutdates})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show);
    // A tab change brings other output types, but they are loaded only once the masters are there.
    // The null name does no harm, since loadoutputtypes takes its key from the tab.
    if (mastersloaded_) loadoutputtypes(nullptr);
    if (!hasctl(kall) || !hasctl(kinos)) return;
    // Tab 1 runs only over the companies of the output sheet, so the "All Companies" choice is
    // cleared and locked. Back on tab 0 it is unlocked, but a checked kinos stays and kall is
    // cleared, so that the two are not both on.
    if (tab == 1) {
        GetDlgItem(kall)->EnableWindow(FALSE);
        CheckDlgButton(kall, BST_UNCHECKED);
        CheckDlgButton(kinos, BST_CHECKED);
    } else {
        GetDlgItem(kall)->EnableWindow(TRUE);
        if (IsDlgButtonChecked(kinos) == BST_CHECKED) CheckDlgButton(kall, BST_UNCHECKED);
    }
    // The checks above send no click messages, so the dependent output options are refreshed by
    // hand.
    refreshoutputopts();
}

// ---- the command --------------------------------------------------------------------------------

int csubdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    const int tab = curtab();
    std::vector<char> page(kcmdmax);
    if (tab == 0) {
        if (!allpage || allpage->getoptions(page.data(), size) != 0) return -1;
    } else if (tab != 1) {
        return -1;
    }
    // On tab 1 the page buffer is still all zeros, so the text starts empty and only the reference
    // date is added. The caller's buffer is written at the very end, and a refusal on the way
    // leaves it untouched.
    std::string text = page.data();
    if (static_cast<int>(text.size()) + 20 >= size) return -1;
    if (tab == 0)
        text += dateopts::options(dateopts::read(refdate, outdate));
    else
        text += dateopts::refoption(dateopts::readref(refdate));
    if (static_cast<int>(text.size()) + 20 >= size) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    // A positive getrepeatcomp is written as 1, anything else as 0.
    text += " -awstmpl{" + std::string(spec) + "} -repeatcompinaws{" +
            std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    if (static_cast<int>(text.size()) >= size) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

// The verb has to be in cmdname before the base's execute runs, since that builds the command.
int csubdlg::execute(const char* code) {
    const int tab = curtab();
    if (tab == 0 && allpage)
        allpage->getverb(cmdname, ktextsize);
    else if (tab == 1)
        strncpyz(cmdname, kmervverb);
    else
        return -1;
    return cqdialog::execute(code);
}

int csubdlg::validate(const char* code) {
    const int tab = curtab();
    if (tab == 0) {
        // The page is asked first, and its refusal ends the check before the base can show a
        // second message.
        if (!allpage || allpage->validate(code) != 0) return -1;
    } else if (tab != 1) {
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, paste, masters, reset --------------------------------------------------------------

int csubdlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    int rc = -1;
    bool pageverb = false;
    // Verbs are looked for anywhere in the text and with exact case. "QueryOnNewSubsidiaries
    // -names{A}" sets pageverb, so tab 0 is selected and its page recalls the text; "-names{A}"
    // alone gets there through savednames.
    for (const char* verb : csuballdlg::kverbs)
        if (std::strstr(text, verb)) pageverb = true;
    const bool mervverb = std::strstr(text, kmervverb) != nullptr;
    // A saved state holds the options without a verb: its names belong to
    // page 0.
    const bool savednames = !pageverb && !mervverb && std::strstr(text, "-names{");
    if ((pageverb || savednames) && allpage) {
        tabs.selectitem(0);
        rc = allpage->recall(text);
    } else if (mervverb && mervpage) {
        tabs.selectitem(1);
        rc = 0;
    }
    std::vector<char> copy(kcmdmax), value(kcmdmax);
    strncpyz(copy.data(), text, kcmdmax);
    cparse p;
    p.set(copy.data());
    // The dates come after the page's recall, because that writes "AP" into the output date for
    // New and Dropped; a recalled date then replaces it. Fields that are not dates are stepped
    // over. This pass and the base's recall run even when no tab took the text and rc is -1.
    while (p.skip(" \t"), p.more()) {
        if (!dateopts::recall(p, &refdate, &outdate)) {
            p.step();
        }
    }
    cqdialog::recallcmd(text, mode);
    return rc;
}

int csubdlg::paste() {
    const int first = allpage ? allpage->paste() : 0;
    if (!mervpage) return first;
    return mervpage->paste();
}

void csubdlg::setmasters(const char* opt) {
    if (allpage) allpage->setmasters(opt);
    cqdialog::setmasters(opt);
}

// The argument is ignored in favour of the current tab's key. With no tab, or its page not yet
// made, the key is empty and the base is not called.
int csubdlg::loadoutputtypes(const char*) {
    const char* key = otkey();
    if (!*key) return -1;
    return cqdialog::loadoutputtypes(key);
}

int csubdlg::clearall() noexcept {
    cqdialog::clearall();
    if (!GetSafeHwnd()) return 0;
    const int tab = curtab();
    if (tab == 0 && allpage) {
        // Only the page on show is reset; the names on page 0 survive a reset made on tab 1.
        allpage->clearall();
    } else if (tab == 1) {
        tabs.selectitem(1);
        // Called outright to put back the fixed domain of tab 1 after the base's reset.
        showtab(1);
    }
    if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    return 0;
}

int csubdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
