// cifcsdlg: the "Financial Statements - Combined" query dialog, its tab
// pages and its factory entry.
#include "coinfo/cifcsdlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/ddx.h"
#include "pwrp/outputopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Runs a dialog of three tab pages, each standing for one command verb; ktabs ties title, page
// kind and verb together by index. ctabcb::makepage creates a page and shown puts its verb in
// cmdname, while getoptions and validate work on the page in view. A recall goes the other way:
// the verb in the text picks the tab, then the list and year are written back. setmasters hands
// file paths only to pages that already exist, and loadmasters has each page lay itself out.
trtc<cifcsdlg> regcifcsdlg(&rtcqd, cifcsdlg::ktitle);

// The en dash of the second title is the Windows-1252 byte 0x96.
const cifcsdlg::tabdef cifcsdlg::ktabs[kpages] = {
    {"Annual Finance", 0, "QueryOnCSFinanceStatements"},
    {"Annual Finance \x96 Ind AS", 0, "QueryOnCSINDASStatements"},
    {"Interim Finance", 1, "QueryOnCSInterimStatements"},
};

BEGIN_MESSAGE_MAP(cifcsdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &cifcsdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cifcsdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cifcsdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cifcsdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cifcsdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cifcsdlg::OnAddData)
END_MESSAGE_MAP()

namespace {

// getoptions writes the expression list with these separators and recallcmd reads it back with
// them, so a change to one side breaks the recall.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
constexpr char kblanks[] = " \t";

// The field at the cursor into dst when it fits (size - 1 characters): 1;
// a longer value is skipped with a log line and 0.
int takefield(cparse& p, char* dst, int size, const char* key) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    // Emptied before the length test, so a skipped value reads as if the option were absent.
    dst[0] = 0;
    // Equal is already too long because of the terminator: a size of 5 takes 4 characters. The
    // value is dropped whole, since a cut list could end in half an expression.
    if (len >= size) {
        dlog("cifcsdlg: a recalled %s of %d characters is skipped", key, len);
        return 0;
    }
    if (start && len > 0) std::memcpy(dst, start, static_cast<std::size_t>(len));
    dst[len > 0 ? len : 0] = 0;
    return 1;
}

// The data rows of the grid with at least one ticked check cell.
int tickedrows(cqstgidialog::cfqmacgridex& grid) {
    if (!grid.GetSafeHwnd()) return 0;
    const int rows = static_cast<int>(grid.GetRowCount());
    const int cols = static_cast<int>(grid.GetColCount());
    int count = 0;
    // Row and column numbers run up to and including the counts, hence <= in both loops.
    for (int r = grid.firstdatarow(); r <= rows; ++r)
        for (int c = cqstgidialog::kfirstcheck; c <= cqstgidialog::klastcheck && c <= cols; ++c)
            if (grid.GetValueRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c)) == "1") {
                ++count;
                // Leaves the column loop, so a row with three ticked cells still counts once.
                break;
            }
    return count;
}

int startswithi(const char* text, const char* word) {
    const std::size_t n = std::strlen(word);
    return std::strlen(text) >= n && stricmpn(text, word, static_cast<int>(n)) == 0;
}

}  // namespace

// ---- the tab callbacks --------------------------------------------------------------------------

ctabctrl& cifcsdlg::ctabcb::tabs() const { return dlg_->tabs; }

CWnd* cifcsdlg::ctabcb::pagewnd(LPARAM page) const {
    // Null for a page out of range and for one not made yet.
    return page >= 0 && page < kpages ? dlg_->pages[page].get() : nullptr;
}

bool cifcsdlg::ctabcb::makepage(LPARAM page) {
    if (page < 0 || page >= kpages) return false;
    // A page is made once; later calls find it and succeed at once.
    if (dlg_->pages[page]) return true;
    auto p = std::make_unique<cifcstabdlg>(dlg_);
    // The kind is set before create, so it is known while the page's window is built.
    p->setkind(ktabs[page].kind);
    if (p->create() != 0) return false;
    // Stored only after create succeeded. On failure p frees the page and the slot stays empty, so
    // a later call can try again.
    dlg_->pages[page] = std::move(p);
    return true;
}

void cifcsdlg::ctabcb::shown(LPARAM page) {
    if (page < 0 || page >= kpages) return;
    // The command name follows the visible tab; paste refuses to work while it is empty.
    strncpyz(dlg_->cmdname, ktabs[page].verb);
    cifcstabdlg::hidedatehelp();
}

// ---- life ---------------------------------------------------------------------------------------

cifcsdlg::cifcsdlg() : cqdialog(kidd) { outputkind = 'D'; }

cifcsdlg::~cifcsdlg() {
    // The pages are children: their windows go first.
    if (GetSafeHwnd()) DestroyWindow();
}

void cifcsdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // MFC calls DoDataExchange at every UpdateData; the handle test binds each control just once.
    if (hasctl(ktab) && !tabs.GetSafeHwnd()) DDX_Control(dx, ktab, tabs);
    if (hasctl(kyear) && !year.GetSafeHwnd()) DDX_Control(dx, kyear, year);
}

BOOL cifcsdlg::OnInitDialog() {
    const BOOL answer = cqdialog::OnInitDialog();
    if (year.GetSafeHwnd()) year.settext("ALL", 0);
    setrefdatecheck(yrvocabcheck_noln);
    cpagetabs::tab list[kpages];
    // i is the tab's page number as well as the index into ktabs and pages, so all three must keep
    // one order.
    for (int i = 0; i < kpages; ++i) list[i] = {i, ktabs[i].title};
    cpagetabs::filltabs(tabs, tabimages, ktabicon, list, kpages);
    return answer;
}

void cifcsdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    // WM_SIZE can arrive while the dialog is being created, before the tab control is bound.
    if (tabs.GetSafeHwnd()) tabs.fitpage(tabs.GetCurSel());
}

int cifcsdlg::curtab() const { return tabs.GetSafeHwnd() ? tabs.GetCurSel() : -1; }

cifcstabdlg* cifcsdlg::curpage() const {
    const int tab = curtab();
    // The lower bound also covers the -1 that curtab gives without a control or a selection. The
    // result can still be null, so callers test it.
    return tab >= 0 && tab < kpages ? pages[tab].get() : nullptr;
}

void cifcsdlg::loadguihelp() {
    // The interim page has a help key for each of its two periods, where 1 is quarterly. The key
    // is set before the base's loadguihelp runs.
    const cifcstabdlg* page = curpage();
    if (curtab() == kinterim && page)
        strncpyz(helpkey, page->getperiod() == 1 ? "csitmqname" : "csitmaname");
    else
        strncpyz(helpkey, "csfinname");
    cqdialog::loadguihelp();
}

// ---- masters ------------------------------------------------------------------------------------

int cifcsdlg::loadmasters() {
    if (tabs.GetSafeHwnd()) tabs.selectitem(0);
    cqdialog::loadmasters();
    int rc = 0;
    for (auto& page : pages)
        if (page) rc = page->initlayout();
    return rc;
}

void cifcsdlg::setmasters(const char* opt) {
    if (!opt || !*opt) return;
    std::vector<char> copy(kcmdsize);
    strncpyz(copy.data(), opt, kcmdsize);
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t|"), p.more()) {
        char value[2000] = "";
        char path[cidialog::kpathsize] = "";
        // Null until the interim page is made; a path that comes for it before then is dropped.
        cifcstabdlg* interim = pages[kinterim].get();
        if (p.keyfield("-scitmcqtr", value)) {
            getmasterfile(path, sizeof path, value);
            if (interim) interim->setqtrfile(path);
        } else if (p.keyfield("-scitmcann", value)) {
            getmasterfile(path, sizeof path, value);
            if (interim) interim->setannfile(path);
        } else if (p.keyfield("-expitmc", value)) {
            getmasterfile(path, sizeof path, value);
            if (interim) interim->setexpfile(path);
        } else if (p.keyfield("-finc", value)) {
            getmasterfile(path, sizeof path, value);
            if (pages[0]) pages[0]->setindfile(path);
        } else if (p.keyfield("-indfinc", value)) {
            getmasterfile(path, sizeof path, value);
            if (pages[1]) pages[1]->setindfile(path);
        } else if (p.keyfield("-expfinc", value)) {
            getmasterfile(path, sizeof path, value);
            // Both annual pages share this one file, whereas "-finc" goes to the first alone and
            // "-indfinc" to the second.
            for (int i : {0, 1})
                if (pages[i]) pages[i]->setexpfile(path);
        } else {
            p.step();
        }
    }
}

// ---- the command --------------------------------------------------------------------------------

const char* cifcsdlg::getentitykind() { return "Cos"; }

int cifcsdlg::getoutputopts(char* buf, int size) {
    if (!buf || size <= 40) return -1;
    std::vector<char> text(kcmdsize);
    if (const int rc = outputopts(*this, getentitykind(), text.data(), kcmdsize); rc != 0) return rc;
    const int len = static_cast<int>(std::strlen(text.data()));
    // The text is built in a large buffer and refused whole when it exceeds either limit, so no
    // option is sent cut off.
    if (len >= koutsize || len >= size) {
        dlog("cifcsdlg: output options of %d characters are refused", len);
        return -1;
    }
    // An empty text leaves buf untouched, so the caller must empty it beforehand, as getoptions
    // does with v[0].
    if (len > 0) std::memcpy(buf, text.data(), static_cast<std::size_t>(len) + 1);
    return 0;
}

int cifcsdlg::getoptions(char* buf, int size) {
    cifcstabdlg* page = curpage();
    if (!page || !buf || size <= 0) return -1;
    // The parts are appended in a fixed order and the first that does not fit ends the call with
    // -1.
    idlgcmd::appender out(buf, size);
    std::vector<char> v(kcmdsize);
    page->getlist(v.data(), kcmdsize, krowsep, kcolsep);
    if (!out.put("ficexprlist", v.data())) return -1;
    if (!out.put(dateopts::refoption(dateopts::readref(year)))) return -1;
    v[0] = 0;
    if (getoutputopts(v.data(), kcmdsize) != 0 || !out.put(v.data())) return -1;
    if (!idlgcmd::putcommon(this, out, "ace")) return -1;
    // Written for the interim tab only. recallcmd maps "Q" and "A" back to the quarterly and
    // annual choice.
    if (curtab() == kinterim && !out.put("type", page->getperiod() == 1 ? "Q" : "A")) return -1;
    return 0;
}

int cifcsdlg::validate(const char* code) {
    cifcstabdlg* page = curpage();
    if (!page) return -1;
    cqstgidialog::cfqmacgridex& g = *page->pgrid;
    if (g.GetSafeHwnd()) {
        int badrow = -1;
        // The grid's own check comes before the counting, and its code is returned unchanged.
        if (const int rc = g.validate(&badrow, 1); rc != 0) return rc;
    }
    const int count = tickedrows(g);
    dlog("count %d", count);
    if (count == 0) {
        showqueryerr(31, 0, "");
        return -1;
    }
    if (count > kmaxsel) {
        showqueryerr(14, 0, "Indicator");
        return -1;
    }
    std::vector<char> list(kcmdsize);
    page->getlist(list.data(), kcmdsize, krowsep, kcolsep);
    // Ticks alone are not enough: rows that yield no expression text get the same message as no
    // ticks.
    if (!list[0]) {
        showqueryerr(31, 0, "");
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, paste, reset -----------------------------------------------------------------------

int cifcsdlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    for (int i = 0; i < kpages; ++i)
        if (std::strstr(text, ktabs[i].verb)) {
            // The tab is switched before anything else, because curpage, used below, must give the
            // page this verb belongs to.
            if (tabs.GetSafeHwnd()) tabs.selectitem(i);
            break;
        }
    std::vector<char> copy(kcmdsize), list(kcmdsize);
    char yeartext[kyearsize] = "", type[ktypesize] = "";
    strncpyz(copy.data(), text, kcmdsize);
    cparse p;
    p.set(copy.data());
    // The values are only gathered here and applied after the loop, so their order in the text
    // does not matter.
    while (p.skip(kblanks), p.more()) {
        if (p.key("-ficexprlist"))
            takefield(p, list.data(), kcmdsize, "-ficexprlist");
        else if (p.key("-refyear"))
            dateopts::take(p, yeartext, "-refyear");
        else if (p.key("-type"))
            takefield(p, type, ktypesize, "-type");
        else
            p.step();
    }
    if (cifcstabdlg* page = curpage()) {
        // The period is chosen before the list is set, so the list is filled in under the right
        // period.
        if (curtab() == kinterim && type[0]) {
            if (strieq(type, "Q"))
                page->selectquarterly();
            else if (strieq(type, "A"))
                page->selectannual();
        }
        // Must precede setlist and the year: it clears the page and resets the year to "ALL",
        // which would wipe the recalled values.
        clearall();
        page->setlist(list.data(), krowsep, kcolsep);
        if (year.GetSafeHwnd()) year.settext(yeartext, 0);
    }
    cqdialog::recallcmd(text, mode);
    if (GetSafeHwnd()) RedrawWindow();
    return 0;
}

int cifcsdlg::paste() {
    if (!cmdname[0]) return -1;
    cclipboard clip;
    if (clip.open("r") != 0) {
        clip.close();
        return -1;
    }
    std::vector<char> line(kcmdsize);
    // Only the first line of the clipboard is looked at.
    clip.getline(line.data(), kcmdsize);
    clip.close();
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), kblanks);
    // A line that starts with none of the three verbs changes nothing, and the answer is then 0.
    for (const auto& t : ktabs)
        if (startswithi(line.data(), t.verb)) return recallcmd(line.data(), 1);
    return 0;
}

int cifcsdlg::clearall() noexcept {
    const int rc = cqdialog::clearall();
    if (!GetSafeHwnd()) return rc;
    // Clears the page in view only; the other tabs keep their entries.
    if (cifcstabdlg* page = curpage()) page->clear();
    if (year.GetSafeHwnd()) year.settext("ALL", 0);
    return rc;
}
