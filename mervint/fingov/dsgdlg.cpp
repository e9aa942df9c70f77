// cdsgdlg: the "Designation of Director / Manager" query dialog, its tab
// callbacks and its factory entry.
#include "fingov/dsgdlg.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/rtc.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Builds the director designation query from a dialog whose two tabs each hold a page of marks.
// Adding a tab makes its page through the activate callback; setmasters and loadmasters then fill
// the pages and the expression grid. The selected tab steers the rest: validate checks its page,
// execute picks its verb, and getoptions joins its codes with the dates, the grid selection and
// the common options. recallcmd goes the other way and selects a tab from the verb in a command
// text before that page reads it.
IMPLEMENT_DYNAMIC(cdsgdlg, CDialogEx)

trtc<cdsgdlg> regcdsgdlg(&rtcqd, cdsgdlg::ktitle);

// The button ids belong to the base, but their clicks land in small handlers here that call the
// base's methods; messages not listed go on to the map of cqdialog.
BEGIN_MESSAGE_MAP(cdsgdlg, cqdialog)
    ON_WM_SIZE()
    ON_BN_CLICKED(cqdialog::kand, &cdsgdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &cdsgdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &cdsgdlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &cdsgdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &cdsgdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &cdsgdlg::OnAddData)
END_MESSAGE_MAP()

namespace {

// getoptions writes the grid's rows with these two separators and recallcmd reads them back with
// the same pair, so changing one also changes which stored commands can be recalled.
constexpr char krowsep[] = "@";
constexpr char kcolsep[] = "|";
constexpr char kdefref[] = "L";
constexpr char kdefout[] = "AP";

// The tabs: page number and title, in the order they are added.
constexpr struct {
    // This number goes into the tab's key and selects the window in pagewnd, while the command
    // methods compare the tab's index with 0 and 1. The entries must therefore stay in page order.
    int page;
    const char* title;
} ktabs[] = {{0, "Query by Director Designation Category"}, {1, "Query by Designation"}};

// Copies the whole field at the parser's position, with no length limit; a missing or empty field
// gives an empty string.
std::string fieldof(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

}  // namespace

// ---- the tab callbacks --------------------------------------------------------------------------

int cdsgdlg::ctabcb::gettabctrl(ctabctrl** control) {
    if (control) *control = &dlg_->tabs;
    return 0;
}

// The rectangle arrives in the tab control's client coordinates, but the page is a child of the
// dialog, so it is converted by way of the screen. With the control's client area at (10, 40) in
// the dialog, a left of 5 becomes 15.
int cdsgdlg::ctabcb::resize(int, LPARAM page, const char*, int left, int top, int right, int bottom) {
    CWnd* w = dlg_->pagewnd(page);
    if (!w || !w->GetSafeHwnd()) return 0;
    CRect r(left, top, right, bottom);
    dlg_->tabs.ClientToScreen(&r);
    dlg_->ScreenToClient(&r);
    w->MoveWindow(&r, TRUE);
    return 0;
}

// The selection is moved along with the page, because curtab reads it to decide which page a
// command uses.
int cdsgdlg::ctabcb::show(int index, LPARAM page, const char*) {
    CWnd* w = dlg_->pagewnd(page);
    if (!w || !w->GetSafeHwnd()) return 0;
    w->ShowWindow(SW_SHOW);
    if (dlg_->tabs.GetCurSel() != index) dlg_->tabs.SetCurSel(index);
    return 0;
}

int cdsgdlg::ctabcb::hide(int, LPARAM page, const char*) {
    CWnd* w = dlg_->pagewnd(page);
    if (!w || !w->GetSafeHwnd()) return 0;
    w->ShowWindow(SW_HIDE);
    dlg_->Invalidate();
    return 0;
}

// A page is stored only after its window was created; on failure the pointer stays null, which the
// other methods test for. The new page is hidden and placed first, and shown at once only while
// the control counts a single tab.
int cdsgdlg::ctabcb::activate(int index, LPARAM page, const char* key) {
    if (page == 0 && !dlg_->catpage) {
        auto p = std::make_unique<cdsgcatdlg>();
        if (!p->Create(cdsgcatdlg::kidd, dlg_)) return 0;
        dlg_->catpage = std::move(p);
    } else if (page == 1 && !dlg_->dsgpage) {
        auto p = std::make_unique<cdsgsmpldlg>();
        if (!p->Create(cdsgsmpldlg::kidd, dlg_)) return 0;
        dlg_->dsgpage = std::move(p);
    }
    CWnd* w = dlg_->pagewnd(page);
    if (!w) return 0;
    w->ShowWindow(SW_HIDE);
    int l = 0, t = 0, r = 0, b = 0;
    dlg_->tabs.getpagerect(&l, &t, &r, &b);
    resize(index, page, key, l, t, r, b);
    if (dlg_->tabs.getcount() == 1) show(index, page, key);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

cdsgdlg::cdsgdlg() : cqdialog(kidd) {
    // Only a starting value: execute overwrites it with the current tab's verb.
    strncpyz(cmdname, kdsgverb);
    outputkind = 'E';
    cmdform = kcmdblank;
    cmdroom = kcmdmax + 1;  // a command of kcmdmax characters meets trigger's box
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
}

// The window is destroyed here because the pages and controls are members, which still exist in
// this body but are gone after it.
cdsgdlg::~cdsgdlg() {
    // The pages are children: their windows go with the dialog's.
    if (GetSafeHwnd()) DestroyWindow();
}

void cdsgdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    // Data exchange can run more than once, so the control is attached only while it has no
    // window.
    if (hasctl(ktab) && !tabs.GetSafeHwnd()) DDX_Control(dx, ktab, tabs);
    exchangedates(dx, &refdate, &outdate);
}

BOOL cdsgdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    if (!tabimages.GetSafeHandle() && tabimages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 0))
        tabimages.Add(AfxLoadIconRes(ktabicon));
    if (tabs.GetSafeHwnd()) {
        tabs.SetImageList(&tabimages);
        for (const auto& t : ktabs) {
            char key[ctabctrl::kkeysize];
            // The second tab's key reads "|1||Query by Designation".
            std::snprintf(key, sizeof key, "|%ld||%s", static_cast<long>(t.page), t.title);
            tabs.additem(key);
            TCITEMA item{};
            item.mask = TCIF_IMAGE;
            item.iImage = 0;
            tabs.SetItem(tabs.getcount() - 1, &item);
        }
    }
    if (refdate.GetSafeHwnd()) refdate.settext(kdefref, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(kdefout, 0);
    strncpyz(helpkey, "designame");
    return TRUE;
}

// Sizing can happen before the controls exist, hence the guards. The grid is sent its own current
// size, which makes it handle a size message although its window was not changed here.
void cdsgdlg::OnSize(UINT type, int cx, int cy) {
    cqdialog::OnSize(type, cx, cy);
    if (tabs.GetSafeHwnd() && tabs.GetCurSel() >= 0) tabs.fitpage(tabs.GetCurSel());
    if (exprgrid.isready() && exprgrid.GetSafeHwnd()) {
        CRect r;
        exprgrid.GetWindowRect(&r);
        exprgrid.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
    }
}

int cdsgdlg::curtab() const { return tabs.GetSafeHwnd() ? tabs.GetCurSel() : -1; }

CWnd* cdsgdlg::pagewnd(LPARAM page) const {
    if (page == 0) return catpage.get();
    if (page == 1) return dsgpage.get();
    return nullptr;
}

// ---- masters ------------------------------------------------------------------------------------

void cdsgdlg::setmasters(const char* opt) {
    if (dsgpage) dsgpage->setmasters(opt);
    if (catpage) catpage->setmasters(opt);
}

int cdsgdlg::loadmasters() {
    // The base has to succeed first, since the pages load from the masters it hands over; on
    // failure pages and grid stay as they were.
    if (const int rc = cqdialog::loadmasters(); rc != 0) return rc;
    if (dsgpage) dsgpage->load();
    if (catpage) catpage->load();
    CWaitCursor wait;
    const std::string path = std::string(glob.dozivuvdir) + "/" + kfldfile;
    exprgrid.loadprops(path.c_str());
    exprgrid.init(kexprgrid);
    exprgrid.load(path.c_str(), nullptr, kcolsep);
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int cdsgdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    std::vector<char> codes(kcmdmax);
    std::string work;
    const int tab = curtab();
    if (tab == 0 && catpage) {
        if (catpage->getcategories(codes.data(), kcmdmax) != 0) return -1;
        work = std::string(" -categories{") + codes.data() + "} ";
    } else if (tab == 1 && dsgpage) {
        if (dsgpage->getdesignations(codes.data(), kcmdmax) != 0) return -1;
        work = std::string(" -designations{") + codes.data() + "} ";
    } else {
        return -1;
    }
    // A part goes in only while the work text is below the room and
    // only when it fits the work text.
    auto put = [&work](const std::string& part) {
        // The two limits act differently. Once work holds 19800 characters a further part is left
        // out and the call still succeeds; below that, a part that would bring the text to kcmdmax
        // or more makes getoptions return -1.
        if (static_cast<int>(work.size()) >= kworkroom) return true;
        if (static_cast<int>(work.size() + part.size()) >= kcmdmax) return false;
        work += part;
        return true;
    };
    char tmpl[ktextsize] = "";
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (hasgrid()) grid.getselspec(tmpl, sizeof tmpl);
    std::vector<char> list(kcmdmax);
    if (exprgrid.GetSafeHwnd()) exprgrid.getselbuf(list.data(), kcmdmax, krowsep, kcolsep, 1);
    if (!put(dateopts::refoption(dates)) || !put(dateopts::outoption(dates)) ||
        !put(std::string(" -awstmpl{") + tmpl + "}") || !put(std::string(" -exprlist{") + list.data() + "}"))
        return -1;
    // Added without the length test, so it is present however long the text is; a value above 0 is
    // written as 1, the others as 0.
    work += " -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    if (static_cast<int>(work.size()) < kworkroom) {
        char common[ktextsize] = "";
        if (addcommonopts(common, sizeof common, "ace") != 0) return -1;
        work += common;
    }
    strncpyz(buf, work.c_str(), size);
    return 0;
}

int cdsgdlg::execute(const char* code) {
    const int tab = curtab();
    if (tab != 0 && tab != 1) return -1;
    // The verb must be in place before the base runs, which puts it at the head of the command.
    strncpyz(cmdname, tab == 0 ? kcatverb : kdsgverb);
    return cqdialog::execute(code);
}

int cdsgdlg::validate(const char* code) {
    const int tab = curtab();
    auto checked = [this](int id) { return hasctl(id) && IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0; };
    if (tab == 1) {
        if (!dsgpage || dsgpage->validate(code, checked(kinos)) != 0) return -1;
    } else if (tab == 0) {
        // Missing category marks are refused only when the kall box is ticked or the code is "n";
        // in other cases the page is not asked. The designation page is asked each time and weighs
        // the kinos box itself.
        if (checked(kall) || (code && std::strcmp(code, "n") == 0))
            if (!catpage || catpage->validate(code) != 0) return -1;
    } else {
        return -1;
    }
    if (exprgrid.GetSafeHwnd() && exprgrid.validate(nullptr, 1) != 0) return -1;
    return cqdialog::validate(code);
}

// ---- recall, clearing, histories ----------------------------------------------------------------

int cdsgdlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    // The longer verb first: the shorter is its prefix.
    if (std::strstr(text, kcatverb))
        tabs.selectitem(0);
    else if (std::strstr(text, kdsgverb))
        tabs.selectitem(1);
    // Read only after the selection above, so the text reaches the page its verb names. A text
    // with neither verb goes to the tab already selected.
    const int tab = curtab();
    if (tab == 0 && catpage)
        catpage->recall(text, mode);
    else if (tab == 1 && dsgpage)
        dsgpage->recall(text, mode);
    else
        return -1;
    cqdialog::recallcmd(text, mode);
    std::string copy(text);
    cparse p;
    p.set(copy.c_str());
    // Each pass either consumes an option known here or steps over one word, so options meant for
    // the page or the base do not stop the loop.
    while (p.skip(" \t"), p.more()) {
        if (dateopts::recall(p, &refdate, &outdate)) continue;
        if (p.key("-exprlist")) {
            // Read whole: a cut list would tick a partial selection.
            const std::string rows = fieldof(p);
            if (exprgrid.GetSafeHwnd()) {
                // Old rows are cleared first, or their selection would mix with the recalled one.
                exprgrid.clearfrom(1);
                exprgrid.setcmd(rows.c_str(), krowsep, kcolsep, 1);
            }
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else {
            p.step();
        }
    }
    return 0;
}

// Without a current page the dates, the grid and the base's fields are still reset; only the
// result -1 tells the caller.
int cdsgdlg::clearall() noexcept {
    cqdialog::clearall();
    int rc = 0;
    const int tab = curtab();
    if (tab == 0 && catpage)
        catpage->unselectall();
    else if (tab == 1 && dsgpage)
        dsgpage->clear();
    else
        rc = -1;
    if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    if (exprgrid.GetSafeHwnd()) exprgrid.clearfrom(1);
    if (refdate.GetSafeHwnd()) refdate.settext(kdefref, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(kdefout, 0);
    cqdialog::clearall();
    return rc;
}

int cdsgdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
