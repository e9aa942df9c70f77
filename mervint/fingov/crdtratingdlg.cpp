// ccrdtratingdlg: the "Credit Ratings" query dialog and its factory entry.
#include "fingov/crdtratingdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

trtc<ccrdtratingdlg> regccrdtratingdlg(&rtcqd, ccrdtratingdlg::ktitle);

BEGIN_MESSAGE_MAP(ccrdtratingdlg, cqdialog)
    ON_BN_CLICKED(cqdialog::kor, &ccrdtratingdlg::OnOr)
    ON_BN_CLICKED(cqdialog::knew, &ccrdtratingdlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &ccrdtratingdlg::OnReplace)
    ON_BN_CLICKED(cqdialog::knot, &ccrdtratingdlg::OnNot)
    ON_BN_CLICKED(cqdialog::kand, &ccrdtratingdlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kaddcol, &ccrdtratingdlg::OnAddData)
    ON_BN_CLICKED(ccrdtratingdlg::klatest, &ccrdtratingdlg::OnLatest)
    ON_BN_CLICKED(ccrdtratingdlg::kallratings, &ccrdtratingdlg::OnAll)
    ON_BN_CLICKED(ccrdtratingdlg::ksearch, &ccrdtratingdlg::OnSearch)
    ON_NOTIFY(NM_RCLICK, ccrdtratingdlg::kinsttree, &ccrdtratingdlg::OnInstMenu)
    ON_NOTIFY(NM_RCLICK, ccrdtratingdlg::kstatustree, &ccrdtratingdlg::OnStatusMenu)
    ON_NOTIFY(NM_RCLICK, ccrdtratingdlg::kagencies, &ccrdtratingdlg::OnAgencyMenu)
    ON_NOTIFY(NM_RCLICK, ccrdtratingdlg::kgrades, &ccrdtratingdlg::OnGradeMenu)
END_MESSAGE_MAP()

namespace {

constexpr char kzeros[] = "0000000000000000000000";
constexpr char kpast[] = "zzzzz";  // above every grade and instrument text of an agency
constexpr char kblanks[] = " \t";
constexpr int kcodesize = ctlmngr::kcodesize;

constexpr struct {
    int id;
    const char* anchor;
} kanchors[] = {
    {ccrdtratingdlg::kmodelabel, "L *0 +1"},        {ccrdtratingdlg::kmodebox, "L *0 +14 R *1000 -2"},
    {ccrdtratingdlg::klatest, "L *0 +18 R *0 +30"}, {ccrdtratingdlg::kallratings, "L *0 +50 R *0 +70"},
    {ccrdtratingdlg::kbox, "L *0 +1 R *1000 -2"},   {ccrdtratingdlg::kfromlabel, "L *0 +2 R *0 +18"},
    {ccrdtratingdlg::kfrom, "L *0 +19 R *500 -0"},  {ccrdtratingdlg::ktolabel, "L *500 +2 R *500 +18"},
    {ccrdtratingdlg::kto, "L *500 +19 R *1000 -4"}, {ccrdtratingdlg::kcoperating, "L *0 +1 R *0 +20"},
};

std::string fieldof(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

// The parts of text between "|", empty ones dropped.
std::vector<std::string> splitbars(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    // "A||B" gives A and B: the part between the two bars has no length and is dropped. After the
    // last part, from is one past the size, which ends the loop.
    while (from <= text.size()) {
        std::size_t at = text.find('|', from);
        if (at == std::string::npos) at = text.size();
        if (at > from) out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    return out;
}

// The text cut of trailing blanks and tabs.
std::string trimmedright(const char* s) {
    std::string out(s ? s : "");
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    return out;
}

}  // namespace

// ---- callbacks ----------------------------------------------------------------------------------

ccrdtratingdlg::ctcb::~ctcb() = default;

int ccrdtratingdlg::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier,
                                      int, int) {
    if (onicon) dlg_->toggleitem(tree_, item, modifier == 1 ? 1 : 0, 0);
    return 0;
}

ccrdtratingdlg::clcb::~clcb() = default;

int ccrdtratingdlg::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t, const char*, int onimage, int, int,
                                        int) {
    // The marks are images: 1 is on, and other values turn to 1 on a click. The row test matters
    // because setimage takes -1 as all rows, as clearall uses it, and a click outside the rows
    // must not reach them.
    if (onimage && row >= 0) list_->setimage(row, list_->getimage(row) == 1 ? 0 : 1);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

ccrdtratingdlg::ccrdtratingdlg() : cqdialog(kidd) {
    // The verb and the two date checks set here are those of onall, so the dialog starts in the
    // all ratings mode before its window exists.
    strncpyz(cmdname, kallverb);
    outputkind = 'E';
    cmdform = kcmdblank;
    setrefdatecheck(yrcheck_fqmwln);
    setoutdatecheck(yocheck_fqmwln);
    menus.var.alllevels = 1;
    menus.var.inside = 1;
    menus.var.resetlevel = 1;
    menus.var.ownsiblings = 1;
    menus.var.plainunselect = 1;
    menus.var.exclude = "";
    cselmenu::tree t;
    t.ctl = &insttree;
    menus.settree(0, t);
    menus.setclickpoint(CPoint(-1, -1));
}

ccrdtratingdlg::~ccrdtratingdlg() {
    // The window has to go while this class's control members and overrides still exist; left to
    // the base destructors, it would be destroyed after them.
    if (GetSafeHwnd()) DestroyWindow();
}

void ccrdtratingdlg::DoDataExchange(CDataExchange* dx) {
    cqdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
    // Data exchange runs more than once in a dialog's life, so a control already attached is
    // passed over. One absent from the template stays without a window, which is why later code
    // tests GetSafeHwnd before using it.
    if (hasctl(kagencies) && !agencies.GetSafeHwnd()) DDX_Control(dx, kagencies, agencies);
    if (hasctl(kgrades) && !grades.GetSafeHwnd()) DDX_Control(dx, kgrades, grades);
    if (hasctl(kinsttree) && !insttree.GetSafeHwnd()) DDX_Control(dx, kinsttree, insttree);
    if (hasctl(kstatustree) && !statustree.GetSafeHwnd()) DDX_Control(dx, kstatustree, statustree);
}

BOOL ccrdtratingdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    if (hasctl(kallratings)) CheckRadioButton(klatest, kallratings, kallratings);
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        // The order of the two icons fixes their indexes, and the index is the mark itself: 0 is
        // off and 1 is on throughout the lists and trees.
        images.Add(AfxLoadIconRes(kiconoff));
        images.Add(AfxLoadIconRes(kiconon));
    }
    for (clistctrl* l : {&agencies, &grades})
        if (l->GetSafeHwnd()) l->SetImageList(&images, LVSIL_SMALL);
    for (ctreectrl* t : {&insttree, &statustree})
        if (t->GetSafeHwnd()) t->SetImageList(&images, TVSIL_NORMAL);
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.anchor);
    strncpyz(helpkey, "ratname");
    return TRUE;
}

// ---- masters ------------------------------------------------------------------------------------

void ccrdtratingdlg::setmasters(const char* opt) {
    if (!opt || !*opt) {
        dlog("No master files were specified!");
        return;
    }
    std::string copy(opt);
    cparse p;
    p.set(copy.c_str());
    // Whether the last master loaded before a tree option succeeded.
    int loaded = -1;
    while (p.skip(kblanks), p.more()) {
        const int agency = p.key("-agency"), grade = !agency && p.key("-grade");
        const int inst = !agency && !grade && p.key("-instcode");
        const int status = !agency && !grade && !inst && p.key("-status");
        if (!agency && !grade && !inst && !status) {
            p.step();
            continue;
        }
        char value[kvaluesize] = "", path[1024] = "";
        p.field(value);
        getmasterfile(path, sizeof path, value);
        if (!path[0]) continue;
        if (agency) {
            agencymast.reset(path);
            loaded = agencymast.load() == 0 && agencymast.isloaded() ? 0 : -1;
            const bool ok = loaded == 0;
            // After a failed load the index and column numbers are -1, and the load methods test
            // for that before they open an index.
            agencyndx = ok ? agencymast.findndx("mrasrk") : -1;
            agencygradendx = ok ? agencymast.findndx("mrasrk2") : -1;
            agencycol = ok ? agencymast.findcol("rating_agency_mst") : -1;
            agencygradecol = ok ? agencymast.findcol("rating_grade") : -1;
        } else if (grade) {
            grademast.reset(path);
            loaded = grademast.load() == 0 && grademast.isloaded() ? 0 : -1;
            gradendx = loaded == 0 ? grademast.findndx("mrgrdok1") : -1;
            ordercol = loaded == 0 ? grademast.findcol("mrgrdord_order") : -1;
        } else if (loaded == 0 && inst) {
            // The tree options depend on their place in the text: with "-instcode{a} -agency{b}"
            // loaded is still -1 at the first option, so no instrument manager is made. An agency
            // or grade master has to load before them.
            instmngr = std::make_unique<cmngr>(path, "mrseck1", "sectype_code", "2|2|2|2|2|2|2|2|2|2",
                                               "sectype_name", "sec_rating_flag");
        } else if (loaded == 0 && status) {
            statusmngr = std::make_unique<cmngr>(path, "mratstk1", "rating_status_code", "2|2|2|2|2|2|2",
                                                 "rating_status_name", nullptr);
        }
    }
}

// Needs setmasters to have run, as it uses the masters and managers made there. The results of the
// first three load methods are dropped, so a missing agency, instrument or grade master leaves its
// control empty and the dialog goes on. onall and the two default dates come last and settle the
// starting state.
int ccrdtratingdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    if (rc != 0) return rc;
    if (cselmenu::tree* t = menus.gettree(0)) {
        // The menu slot borrows the manager that instmngr owns, so loadmasters must run again
        // whenever setmasters has replaced that manager.
        t->mngr = instmngr.get();
        t->level = 1;
    }
    loadagencies();
    loadinstruments();
    loadgrades();
    const int result = loadstatuses();
    onall();
    if (refdate.GetSafeHwnd()) refdate.settext("D365", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    return result;
}

int ccrdtratingdlg::loadagencies() {
    if (!agencies.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    if (agencies.getcolumncount() == 0) agencies.insertcolumn(0, "Select Agency", 'l', 10, 0);
    if (!agencymast.isloaded()) return -1;
    if (agencyndx >= 0 && agencycol >= 0 && agencymast.openndx(agencyndx) >= 0) {
        agencies.beginbatch();
        long n = 0;
        int rc = agencymast.first(agencyndx);
        while (rc == 0) {
            // raw keeps its trailing blanks because it is compared with the stored text and used
            // as a search key below; just the text shown in the list is trimmed.
            const std::string raw = agencymast.getstr(agencycol) ? agencymast.getstr(agencycol) : "";
            const int row = agencies.setcell(agencies.GetItemCount(), 0, static_cast<clistctrl::data_t>(n++),
                                             trimmedright(raw.c_str()).c_str(), 0);
            (void)row;
            // Over the agency's other entries in one step; entries the
            // jump did not clear are passed one by one.
            if (agencymast.findle(agencyndx, raw.c_str(), kpast, kpast) != 0) break;
            // With entries (A,1), (A,2) and (B,1), the first pass adds A, the jump lands on (A,2),
            // and next moves to B, so each agency gets one row. A nonzero rc from next ends both
            // loops.
            do {
                rc = agencymast.next(agencyndx);
            } while (rc == 0 && agencymast.getstr(agencycol) && raw == agencymast.getstr(agencycol));
        }
        agencies.endbatch();
        agencymast.closendx(agencyndx);
    }
    CRect r;
    agencies.GetClientRect(&r);
    agencies.SetColumnWidth(0, r.Width());
    return 0;
}

int ccrdtratingdlg::loadinstruments() {
    if (!insttree.GetSafeHwnd()) return -1;
    insttree.bindudlr();
    if (!instmngr || instmngr->bindcolumns() != 0) return -1;
    crecol::cmaster* m = instmngr->data();
    const int ndx = m->findndx("mrseck1"), codecol = m->findcol("sectype_code"),
              namecol = m->findcol("sectype_name"), flagcol = m->findcol("sec_rating_flag");
    int widths[ctlmngr::klevels + 1] = {};
    for (int i = 0; i < instmngr->getlevelcount() && i < ctlmngr::klevels; ++i)
        widths[i] = instmngr->getwidth(i);
    const int total = instmngr->gettotallength();
    HTREEITEM recent[20] = {};
    insttree.SetRedraw(FALSE);
    for (int rc = m->first(ndx); rc == 0 && flagcol >= 0; rc = m->next(ndx)) {
        const char* flag = m->getstr(flagcol);
        // A record enters the tree when its flag is Y, with trailing blanks ignored; a missing
        // flag column leaves the tree empty.
        if (!flag || !strieq(trimmedright(flag).c_str(), "Y")) continue;
        char code[kcodesize];
        // Codes are filled up with zeros and then cut to the full length, so that levels are
        // counted on codes of one length. With a full length of 6, "12" becomes "120000".
        std::snprintf(code, sizeof code, "%s%s", m->getstr(codecol) ? m->getstr(codecol) : "", kzeros);
        if (total >= 0 && total < kcodesize) code[total] = 0;
        const int depth = instmngr->countlevels(code, widths);
        if (depth < 0 || depth >= 20) continue;
        // recent holds the last item added at each depth, so the parent is the entry one depth up.
        // This needs an index order in which a parent comes before its children; at depth 0 the
        // item becomes a root.
        HTREEITEM parent = depth > 0 ? recent[depth - 1] : nullptr;
        const char* name = m->getstr(namecol);
        if (HTREEITEM item =
                insttree.insertitem(-1, parent, instmngr->getlevel(code), name ? name : "", 0, 0))
            recent[depth] = item;
    }
    insttree.SetRedraw(TRUE);
    instmngr->unbindcolumns();
    insttree.expandtolevel(1);
    if (HTREEITEM root = insttree.GetRootItem()) insttree.EnsureVisible(root);
    insttree.Invalidate();
    return 0;
}

int ccrdtratingdlg::loadgrades() {
    if (!grades.GetSafeHwnd()) return -1;
    if (grades.getcolumncount() == 0) {
        grades.insertcolumn(0, "Select Rating Grade(s)", 'l', 40, 0);
        grades.insertcolumn(1, "", 'l', 0, 0);
    }
    if (!grademast.isloaded() || !agencymast.isloaded()) return -1;
    if (agencygradendx >= 0 && gradendx >= 0 && agencygradecol >= 0 && ordercol >= 0 &&
        agencymast.openndx(agencygradendx) >= 0) {
        if (grademast.openndx(gradendx) >= 0) {
            grades.beginbatch();
            int rc = agencymast.first(agencygradendx);
            while (rc == 0) {
                const std::string raw =
                    agencymast.getstr(agencygradecol) ? agencymast.getstr(agencygradecol) : "";
                char grade[kvaluesize];
                strtrimlr(grade, strncpyz(grade, raw.c_str()), kblanks);
                // A grade that is blank or absent from the grade master is left out. For the
                // others, the find has also placed the master on the record whose order number
                // goes into column 1.
                if (grade[0] && grademast.find(gradendx, grade) == 0) {
                    const int n = grades.GetItemCount();
                    const int row = grades.setcell(n, 0, n, grade, 0);
                    if (row >= 0)
                        grades.setcell(row, 1, n, std::to_string(grademast.getss(ordercol)).c_str(), 0);
                }
                // The jump works as in loadagencies, on the untrimmed grade and with one more
                // filler for this index. It also runs for grades left out above, so that their
                // repeated entries are skipped too.
                if (agencymast.findle(agencygradendx, raw.c_str(), kpast, kpast, kpast) != 0) break;
                do {
                    rc = agencymast.next(agencygradendx);
                } while (rc == 0 && agencymast.getstr(agencygradecol) &&
                         raw == agencymast.getstr(agencygradecol));
            }
            grades.endbatch();
            grademast.closendx(gradendx);
        }
        agencymast.closendx(agencygradendx);
    }
    CRect r;
    grades.GetClientRect(&r);
    char spec[128];
    std::snprintf(spec, sizeof spec, "|.|0.%s..%d", "Select Rating Grades", r.Width());
    grades.setcolumns(spec);
    // Column 1 holds the order number as a hidden sort key: its width goes back to 0 after
    // setcolumns, and the sort on it replaces the order in which the agency index gave the grades.
    grades.SetColumnWidth(1, 0);
    grades.setcolumnflag(1, 1);
    grades.sortbycolumn(1, 1, 0, -1);
    return 0;
}

int ccrdtratingdlg::loadstatuses() {
    // A missing status manager or tree counts as success, which matters because loadmasters
    // returns this result as its own.
    if (!statusmngr || !statustree.GetSafeHwnd()) return 0;
    statustree.bindudlr();
    statusmngr->filltree(&statustree, 0);
    return 0;
}

// ---- marks --------------------------------------------------------------------------------------

int ccrdtratingdlg::toggleitem(ctreectrl* tree, HTREEITEM item, int branch, int force) {
    if (!tree || !item) return -1;
    int image = 0;
    tree->getimage(&image, item);
    // The clicked item alone decides the new state. If it is off and two of its three children are
    // on, a branch toggle turns all four on; force turns marks on whatever the item shows.
    const int now = force || image == 0 ? 1 : 0;
    for (HTREEITEM i = item; i; i = branch ? tree->nextitem(i, item) : nullptr) tree->setimage(i, now);
    tree->Invalidate();
    return 0;
}

int ccrdtratingdlg::selectcodes(ctreectrl* tree, ctlmngr* mngr, const char* codes) {
    if (!tree || !mngr || !codes || !*codes || !tree->GetSafeHwnd()) return 0;
    std::vector<std::string> prefixes, exact;
    char padded[kcodesize];
    // In "12*|34" the 12 becomes a prefix that matches codes beginning with it, while 34 goes
    // through padcode first, since it is compared in full with the item's code. Text after a star
    // is ignored.
    for (const std::string& c : splitbars(codes)) {
        if (const std::size_t star = c.find('*'); star != std::string::npos)
            prefixes.push_back(c.substr(0, star));
        else
            exact.emplace_back(mngr->padcode(padded, sizeof padded, c.c_str()));
    }
    char mine[kcodesize];
    for (HTREEITEM i = tree->GetRootItem(); i; i = tree->nextitem(i)) {
        mngr->itemcode(mine, sizeof mine, i, tree, 1, nullptr);
        bool match = false;
        for (const auto& p : prefixes)
            if ((match = stricmpn(mine, p.c_str(), static_cast<int>(p.size())) == 0)) break;
        for (std::size_t k = 0; !match && k < exact.size(); ++k) match = exact[k] == mine;
        // Marks are added and never removed here, so a caller that wants these codes alone has to
        // clear the tree first, as paste does through clearall.
        if (match) tree->setimage(i, 1);
    }
    tree->Invalidate();
    return 0;
}

int ccrdtratingdlg::ismarked(void* tree, HTREEITEM item) {
    int image = 0;
    return static_cast<ctreectrl*>(tree)->getimage(&image, item) == 0 ? image : 0;
}

// A marked item after its subtree: a wholly marked subtree becomes the
// item's one entry (whole when it holds more than the item); otherwise
// the item follows its descendants' entries.
int ccrdtratingdlg::record(void* data, int first, int next, HTREEITEM item, int, int items, int passing) {
    // Suppose first is 4 and two children took entries 4 and 5. If all three items are marked, the
    // item overwrites entry 4 as whole and the return value is 1. If one child is unmarked, the
    // other holds 4, next is 5, the item goes to 5, and the return value is 2.
    auto* s = static_cast<store*>(data);
    const bool all = items == passing;
    const int at = all ? first : next;
    if (at >= 0 && at < kstoresize) {
        s->items[at] = item;
        s->whole[at] = all && items > 1 ? 1 : 0;
    } else {
        // An index out of range writes no entry and sets overflow, which treecodes turns into -1,
        // so a cut list of codes does not pass for a full one.
        s->overflow = 1;
    }
    // last marks the end of the valid entries; those beyond it are leftovers of children that a
    // whole entry replaced.
    s->last = at;
    return all ? 1 : next - first + 1;
}

int ccrdtratingdlg::treecodes(ctreectrl& tree, ctlmngr* mngr, store& s, char* buf, int size) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    s.last = -1;
    s.overflow = 0;
    // A missing manager or tree gives an empty text and 0, so the option is written without codes;
    // -1 is kept for an unusable buffer or codes that do not fit.
    if (!mngr || !tree.GetSafeHwnd()) return 0;
    std::vector<char> work(kcmdmax + 1);
    mngr->selectedcodes(work.data(), kcmdmax + 1, &tree, ismarked, &tree, record, &s, &s.last, s.items,
                        kstoresize, s.whole, kstoresize, 0, nullptr);
    const std::size_t len = std::strlen(work.data());
    // Text that reaches kcmdmax is refused, as it may have been cut at the end of the work buffer.
    // buf then stays empty.
    if (s.overflow || len >= static_cast<std::size_t>(kcmdmax) || len >= static_cast<std::size_t>(size))
        return -1;
    std::memcpy(buf, work.data(), len + 1);
    return 0;
}

std::string ccrdtratingdlg::checkedrows(const clistctrl& list) const {
    std::string out;
    if (!list.GetSafeHwnd()) return out;
    for (int r = 0, n = list.GetItemCount(); r < n; ++r) {
        if (list.getimage(r) != 1) continue;
        char text[kvaluesize];
        // The names in column 0 are joined by bars, as in "AA|AA-", which is the form that
        // recallcmd splits and looks up by text.
        list.getitemtext(text, r, 0);
        if (!out.empty()) out += '|';
        out += text;
    }
    return out;
}

// ---- mode, search, menus ------------------------------------------------------------------------

void ccrdtratingdlg::onlatest() {
    strncpyz(cmdname, klatestverb);
    if (hasctl(klatest)) CheckRadioButton(klatest, kallratings, klatest);
    for (int id : {int(koutlabel), int(koutdates)})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    setrefdatecheck(yrcheck_fqmwln);
    // The hidden out date must not hold up a query, so its check is taken away here and put back
    // by onall; getoptions leaves the date out in this mode too.
    setoutdatecheck(nullptr);
}

void ccrdtratingdlg::onall() {
    strncpyz(cmdname, kallverb);
    if (hasctl(kallratings)) CheckRadioButton(klatest, kallratings, kallratings);
    for (int id : {int(koutlabel), int(koutdates)})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    setrefdatecheck(yrcheck_fqmwln);
    setoutdatecheck(yocheck_fqmwln);
}

int ccrdtratingdlg::onsearch() {
    char typed[kvaluesize] = "", text[kvaluesize] = "";
    GetDlgItemText(ksearchtext, typed, static_cast<int>(sizeof typed));
    strtrimlr(text, typed, kblanks);
    if (!text[0]) return -1;
    if (static_cast<int>(std::strlen(text)) > ksearchlimit) {
        AfxMessageBox("Search string too long. Please reduce the search string.");
        return -1;
    }
    CWaitCursor wait;
    if (insttree.GetSafeHwnd() && searchtree(&insttree, text, 0)) return 0;
    MessageBeep(MB_ICONINFORMATION);
    AfxMessageBox("Search string not found");
    return -1;
}

void ccrdtratingdlg::OnInstMenu(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint pt;
    GetCursorPos(&pt);
    instmenu(pt);
}

void ccrdtratingdlg::listmenu(CWnd* ctl) {
    CPoint pt;
    GetCursorPos(&pt);
    menus.listpopup(ctl, pt, this, cselmenu::kmenumarks, 0);
}

void ccrdtratingdlg::OnStatusMenu(NMHDR*, LRESULT* result) {
    *result = 0;
    listmenu(&statustree);
}

void ccrdtratingdlg::OnAgencyMenu(NMHDR*, LRESULT* result) {
    *result = 0;
    listmenu(&agencies);
}

void ccrdtratingdlg::OnGradeMenu(NMHDR*, LRESULT* result) {
    *result = 0;
    listmenu(&grades);
}

BOOL ccrdtratingdlg::OnCommand(WPARAM wp, LPARAM lp) {
    if (lp == 0 && HIWORD(wp) == 0) {
        const UINT id = LOWORD(wp);
        if (id == cselmenu::kselectall || id == cselmenu::kunselectall) {
            if (CWnd* target = menus.listcontrol()) {
                // The two mark commands act on the control that menus names and count as handled
                // even when it names none; other ids are offered to the tree menu before the base
                // class.
                cselmenu::markall(target, id == cselmenu::kselectall ? 1 : 0);
                target->Invalidate();
            }
            return TRUE;
        }
        if (menus.treecommand(id)) return TRUE;
    }
    return cqdialog::OnCommand(wp, lp);
}

// ---- the command --------------------------------------------------------------------------------

int ccrdtratingdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    std::string all;
    // A part goes in while the text so far, its room and 20 stay below the
    // work text's size.
    auto put = [&all](const std::string& part, std::size_t room) {
        // room is the length of the value alone; the 20 covers the option's name and braces, such
        // as the 16 characters of " -ratingstatus{}".
        if (all.size() + room + 20 >= static_cast<std::size_t>(kcmdmax)) return false;
        all += part;
        return true;
    };
    std::vector<char> codes(kcmdmax);
    const std::string agencylist = checkedrows(agencies);
    if (!put(" -agency{" + agencylist + "}", agencylist.size())) return -1;
    // codes serves both trees in turn, which works because put has copied the instrument codes
    // into all before the status codes are written.
    if (getinstcodes(codes.data(), kcmdmax) != 0) return -1;
    if (!put(std::string(" -instcode{") + codes.data() + "}", std::strlen(codes.data()))) return -1;
    const std::string gradelist = checkedrows(grades);
    if (!put(" -ratinggrd{" + gradelist + "}", gradelist.size())) return -1;
    if (getstatuscodes(codes.data(), kcmdmax) != 0) return -1;
    if (!put(std::string(" -ratingstatus{") + codes.data() + "}", std::strlen(codes.data()))) return -1;
    if (hasctl(kcoperating) && IsDlgButtonChecked(kcoperating) == BST_CHECKED && !put(" -coperating{Y}", 0))
        return -1;
    const dateopts::dates dates = islatest() ? dateopts::readref(refdate) : dateopts::read(refdate, outdate);
    if (!put(dateopts::refoption(dates), std::strlen(dates.ref))) return -1;
    if (!islatest() && !put(dateopts::outoption(dates), std::strlen(dates.out))) return -1;
    char spec[ktextsize] = "";
    if (hasgrid()) grid.getselspec(spec, sizeof spec);
    if (!put(std::string(" -awstmpl{") + spec + "}", std::strlen(spec))) return -1;
    if (!put(" -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}", 20)) return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "c") != 0 || !put(common, std::strlen(common))) return -1;
    // buf is written after this test and not before, so each return of -1 leaves the caller's
    // buffer as it was. The >= keeps one byte for the closing zero.
    if (all.empty() || all.size() >= static_cast<std::size_t>(size)) return -1;
    std::memcpy(buf, all.c_str(), all.size() + 1);
    return 0;
}

int ccrdtratingdlg::validate(const char* code) {
    const bool all = hasctl(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    // At least one agency must be marked when kall is checked or the code is "n"; in other cases a
    // query without agencies passes this test.
    if ((all || (code && streq(code, "n"))) && (!agencies.GetSafeHwnd() || agencies.countimage(1) == 0)) {
        showqueryerr(6, 0, "agency");
        return -1;
    }
    char from[ktextsize] = "", to[ktextsize] = "";
    if (hasctl(kfrom)) GetDlgItemText(kfrom, from, static_cast<int>(sizeof from));
    if (hasctl(kto)) GetDlgItemText(kto, to, static_cast<int>(sizeof to));
    // The range is tested when both ends are filled in, and by number, so 9 to 10 passes although
    // "9" sorts after "10" as text. Equal ends pass as well.
    if (from[0] && to[0] && std::atol(to) < std::atol(from)) {
        char text[2 * ktextsize + 32];
        std::snprintf(text, sizeof text, "%s is greater than %s", from, to);
        showqueryerr(99, 0, text);
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, paste, clearing --------------------------------------------------------------------

int ccrdtratingdlg::recallcmd(const char* text, int mode) {
    // The mode is switched before the options are read, so that the out date is shown and checked
    // by the time its value is restored. Null text is taken as empty here and still handed to the
    // base class.
    if (text && stricmpn(text, kallverb, static_cast<int>(sizeof kallverb - 1)) == 0) onall();
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.c_str());
    // Rows named by a value, every name of it (the command holds them all).
    auto markrows = [](clistctrl& list, const std::string& value) {
        if (!list.GetSafeHwnd()) return;
        for (const std::string& name : splitbars(value))
            if (const int row = list.findbytext(name.c_str()); row >= 0) list.setimage(row, 1);
    };
    while (p.skip(kblanks), p.more()) {
        if (p.key("-agency")) {
            markrows(agencies, fieldof(p));
        } else if (p.key("-ratinggrd")) {
            markrows(grades, fieldof(p));
        } else if (p.key("-instcode")) {
            selectcodes(&insttree, instmngr.get(), fieldof(p).c_str());
        } else if (p.key("-ratingstatus")) {
            selectcodes(&statustree, statusmngr.get(), fieldof(p).c_str());
        } else if (p.key("-coperating")) {
            if (hasctl(kcoperating))
                CheckDlgButton(kcoperating, strieq(fieldof(p).c_str(), "Y") ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key("-from")) {
            if (hasctl(kfrom)) SetDlgItemText(kfrom, fieldof(p).c_str());
        } else if (p.key("-to")) {
            if (hasctl(kto)) SetDlgItemText(kto, fieldof(p).c_str());
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(std::atoi(fieldof(p).c_str()));
        } else if (!dateopts::recall(p, &refdate, &outdate)) {
            // Text that no test claims is stepped over, which keeps the loop from standing still;
            // the base class then gets the same text in full.
            p.step();
        }
    }
    cqdialog::recallcmd(text, mode);
    return 0;
}

int ccrdtratingdlg::paste() {
    if (!cmdname[0]) return -1;
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax, 0);
    clip.getline(line.data(), kcmdmax);
    clip.close();
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), kblanks);
    // Text that does not begin with kallverb returns 0 before clearall, so a foreign clipboard
    // leaves the dialog unchanged.
    if (stricmpn(line.data(), kallverb, static_cast<int>(sizeof kallverb - 1)) != 0) return 0;
    clearall();
    return recallcmd(line.data(), 1);
}

int ccrdtratingdlg::clearall() noexcept {
    cqdialog::clearall();
    for (clistctrl* l : {&agencies, &grades})
        if (l->GetSafeHwnd() && l->GetItemCount() > 0) {
            l->setimage(-1, 0);
            l->Invalidate();
        }
    for (ctreectrl* t : {&insttree, &statustree})
        if (t->GetSafeHwnd()) {
            t->setallimages(0);
            t->Invalidate();
        }
    for (int id : {int(kfrom), int(kto), int(ksearchtext)})
        if (hasctl(id)) SetDlgItemText(id, "");
    for (int id : {int(ksortfriendly), int(kcoperating)})
        if (hasctl(id)) CheckDlgButton(id, BST_UNCHECKED);
    if (refdate.GetSafeHwnd()) refdate.settext("D365", 0);
    // In the latest mode the out date is hidden and not read, so its default is not restored here.
    if (!islatest() && outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    return 0;
}

int ccrdtratingdlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
