// cagginddlg: the aggregation indicators page.
#include "aggregate/agginddlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aggregate/aggfindlg.h"
#include "aggregate/aggsplit.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "expr/cfenc.h"
#include "idialog/cqtedialog_tmpl.h"
#include "link/ui/clienthost.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/showqueryerr.h"
#include "streams/cfd.h"
#include "textutil/cursor.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"
#include "win32/files.h"

BEGIN_MESSAGE_MAP(cagginddlg, cidialog::cqtedialog)
    ON_BN_CLICKED(cagginddlg::kaddsort, &cagginddlg::OnAddSort)
    ON_BN_CLICKED(cagginddlg::kdelsort, &cagginddlg::OnDelSort)
    ON_NOTIFY(NM_DBLCLK, cagginddlg::kfunctree, &cagginddlg::OnFuncDblClk)
    ON_NOTIFY(NM_RCLICK, cagginddlg::kfunctree, &cagginddlg::OnFuncRClick)
END_MESSAGE_MAP()

namespace {

// Rows are given as the grid counts them: validateagg asks for row i + 1 for the expression at
// index i.
std::string celltext(cexpgrid& g, int r, int c) {
    return g.GetValueRowCol(static_cast<ROWCOL>(r), static_cast<ROWCOL>(c)).GetString();
}

// 1 when key holds "_" followed by a number above 0 ("sum_5").
bool hasperiod(const std::string& key) {
    // Each underscore is tried, because the number need not follow the first: in "sum_all_5" the
    // text after the first gives 0, the text after the second gives 5. "sum_0" does not count as a
    // period.
    for (std::size_t at = key.find('_'); at != std::string::npos; at = key.find('_', at + 1))
        if (std::atoi(key.c_str() + at + 1) > 0) return true;
    return false;
}

}  // namespace

// ---- the function tree's callbacks ----

int cagginddlg::caggtcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier,
                                     int, int) {
    // Only a press on an item's icon changes marks; modifier 1 carries the new state through the
    // whole subtree.
    if (!page_ || !item || !onicon) return 0;
    CWaitCursor wait;
    page_->toggleitem(&page_->functree, nullptr, item, modifier == 1 ? 1 : 0, 0);
    page_->functree.Invalidate();
    return 0;
}

// Answers -1 for an item with image 2, which fillfunctiontree gives to items whose level is not
// above 0.
int cagginddlg::caggtcb::maychangeimage(void*, HTREEITEM item, data_t, const char*, int) {
    int image = 0;
    if (page_ && page_->functree.getimage(&image, item) == 0 && image == 2) return -1;
    return 0;
}

// ---- the templates' reader ----

int cagginddlg::caggrdwt::onrecord(void* data, int, const char* text, int) {
    if (!text || !*text) return -1;
    // This record is the one savetemplate writes for the marked functions. Its keys are looked up
    // in funcitems, and a key the present function file does not have is passed over.
    if (const char* at = std::strstr(text, kaggfunc)) {
        for (const std::string& key : aggsplit::split(at + std::strlen(kaggfunc), "|", 40)) {
            auto it = page_->funcitems.find(key);
            if (it != page_->funcitems.end()) page_->functree.setimage(it->second, 1);
        }
        return 0;
    }
    const std::vector<std::string> f = aggsplit::split(text, "|", 11);
    auto* grid = static_cast<cexpgrid*>(data);
    // Only a record of exactly four fields becomes a grid row; others are skipped with 0, as if
    // read.
    if (f.size() == 4 && grid)
        grid->addexprtext(f[0].c_str(), f[1].c_str(), f[2].c_str(), std::atoi(f[3].c_str()), -1, -1);
    return 0;
}

// ---- life ----

cagginddlg::cagginddlg(caggfindlg* host, cev::vocabcheckfn check)
    : cidialog::cqtedialog(kidd, host, check, 0), agghost(host) {
    // Defaults for the expression type and the user expression file; the dialog's indfiles is the
    // place to set others before the masters load.
    setexprtype("finagg");
    char path[cglob::kfolder + 32];
    std::snprintf(path, sizeof path, "%s\\%s", glob.usermacdir, "aggfinu.uma");
    setumafile(path);
}

cagginddlg::~cagginddlg() {
    // The template dialog holds a pointer to aggreader, a member of this page, so it is taken back
    // before the member goes. tptdlg is tested first so that templates() is not called for a
    // dialog that was never made.
    if (tptdlg) templates()->ownreader = nullptr;
    // Done here while functree and sortcombo, which are attached to child windows, still exist.
    if (GetSafeHwnd()) DestroyWindow();
}

// Data exchange can run many times, but a control may be attached only once, hence the test for an
// existing window handle. The GetDlgItem test lets a template without the control pass.
void cagginddlg::DoDataExchange(CDataExchange* dx) {
    cidialog::cqtedialog::DoDataExchange(dx);
    if (GetDlgItem(kfunctree) && !functree.GetSafeHwnd()) DDX_Control(dx, kfunctree, functree);
    if (GetDlgItem(ksortcombo) && !sortcombo.GetSafeHwnd()) DDX_Control(dx, ksortcombo, sortcombo);
}

BOOL cagginddlg::OnInitDialog() {
    const BOOL rc = cidialog::cqtedialog::OnInitDialog();
    if (rc && host && host->tooltip.GetSafeHwnd()) {
        if (CWnd* w = GetDlgItem(kaddsort))
            host->tooltip.AddTool(w, "Adds expression to sort indicator dropdown");
        if (CWnd* w = GetDlgItem(kdelsort))
            host->tooltip.AddTool(w, "Deletes the selected indicator from the dropdown");
    }
    if (auto* b = static_cast<CButton*>(GetDlgItem(kaddsort))) b->SetIcon(AfxLoadIconRes(kaddicon));
    if (auto* b = static_cast<CButton*>(GetDlgItem(kdelsort))) b->SetIcon(AfxLoadIconRes(kdelicon));
    // From here on template records reach onrecord of this page; the destructor undoes it.
    if (cexptptdlg* t = templates()) t->ownreader = &aggreader;
    return rc;
}

// ---- masters and load ----

int cagginddlg::setaggmasters(const char* text) {
    // Reads "key value" pairs and only stores the function and sort files' paths, so it must run
    // before loadmasters, which reads those files.
    if (!text || !*text || !agghost) return 0;
    std::string copy(text);
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        int which = -1;
        static constexpr const char* kkeys[] = {"-afinc", "-expfinc", "-zanttmplmast", "-aggfinfunc",
                                                "-sortind"};
        // The index of the key found decides both the path limit and the setter below.
        for (int k = 0; k < 5 && which < 0; ++k)
            if (p.key(kkeys[k])) which = k;
        if (which < 0) {
            p.step();
            continue;
        }
        char value[2000] = "", path[2000] = "";
        p.field(value);
        // path holds 2000 characters, so both limits fit.
        agghost->getmasterfile(path, which < 3 ? 1024 : 2000, value);
        switch (which) {
        case 0: setaindfile(path); break;
        case 1: setexpfile(path); break;
        case 2:
            // The template master is set only while it has no path: the first one given stays.
            if (!agghost->tplmaster.getpath()[0]) agghost->tplmaster.reset(path);
            break;
        case 3: strncpyz(funcfile, path); break;
        default: strncpyz(sortfile, path); break;
        }
    }
    return 0;
}

int cagginddlg::loadmasters() {
    const int rc = cidialog::cqtedialog::loadmasters();
    // The count test keeps a second load from adding the arrow icon again.
    if (images.GetSafeHandle() && images.GetImageCount() < 5) images.Add(AfxLoadIconRes(karrowicon));
    if (functree.GetSafeHwnd()) {
        functree.SetImageList(&images, TVSIL_NORMAL);
        functree.bindudlr();
        // The sort types look up their rows in explist, so these fills come after the base's load.
        // A missing function or sort file does not change the result, which is the base's.
        fillfunctiontree();
        fillsorttypes();
        functree.expandtolevel(1);
    }
    return rc;
}

// Rebuilds the tree from funcfile. When the file is not named or does not open, the result is -1
// and the tree stays empty, since the old items are already gone.
int cagginddlg::fillfunctiontree() {
    if (!functree.GetSafeHwnd()) return -1;
    functree.DeleteAllItems();
    // Both maps hold item handles that DeleteAllItems has just made invalid, so they must be
    // emptied with the tree.
    funckeys.clear();
    funcitems.clear();
    HTREEITEM parents[20] = {};
    int rc = 0;
    {
        functree.SetRedraw(FALSE);
        cab::cfd file;
        std::FILE* probe = funcfile[0] ? win32::fopen(funcfile, "rb") : nullptr;
        if (probe) std::fclose(probe);
        if (!probe) {
            rc = -1;
        } else if (file.fopen(funcfile, "rb") == 0) {
            cfenc enc(&file);
            std::vector<char> line(2000);
            while (enc.readline(nullptr, line.data(), 2000, 's') >= 0) {
                line[std::strcspn(line.data(), "\r\n")] = 0;
                if (std::strstr(line.data(), "##_PROPERTY_##")) continue;
                if (std::strstr(line.data(), "##_REM_##")) {
                    // This line sets the code widths per level: "=2,3" puts 2 in levelw[0] and 3
                    // in levelw[1] and leaves the others. It must precede the items it applies to,
                    // because codelevel and codevalue read levelw. More than 10 widths are
                    // ignored.
                    const char* eq = std::strchr(line.data(), '=');
                    const std::vector<std::string> w = aggsplit::split(eq ? eq + 1 : "", ",", 11);
                    if (!w.empty() && w.size() <= 10)
                        for (std::size_t i = 0; i < w.size(); ++i) levelw[i] = std::atoi(w[i].c_str());
                    continue;
                }
                const std::vector<std::string> f = aggsplit::split(line.data(), "|", 200);
                // Used below are field 0, the code that gives level and value, field 1, the
                // caption, field 5, the function key, and field 6, the flags; a shorter line is no
                // item.
                if (f.size() < 7) continue;
                const int d = codelevel(f[0].c_str(), levelw);
                const int v = codevalue(f[0].c_str(), levelw);
                const int image = d > 0 ? 0 : 2;
                // parents holds the latest item of each level, so a parent must stand before its
                // children in the file. With levels 0, 1, 1, 2 the last item goes under the second
                // item of level 1.
                HTREEITEM parent = d > 0 && d < 20 ? parents[d - 1] : nullptr;
                HTREEITEM item = functree.insertitem(-1, parent, v, f[1].c_str(), image, image);
                if (!item) continue;
                if (d >= 0 && d < 20) parents[d] = item;
                if (!f[5].empty()) {
                    // Two directions are kept: from item to key for reading marks, from key to
                    // item for setting them. If a key occurs twice, setting a mark by key reaches
                    // the later item only.
                    funckeys[item] = f[5];
                    funcitems[f[5]] = item;
                }
                // Functions flagged in the file start out marked.
                if (f[6].find("ischecked{1}") != std::string::npos) functree.setimage(item, 1);
            }
            if (HTREEITEM first = functree.GetRootItem()) functree.Expand(first, TVE_EXPAND);
            file.close();
        }
        functree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
        functree.SetRedraw(TRUE);
        functree.Invalidate();
    }
    return rc;
}

// Entry 0 is the "none" entry; sortrow, validateagg and ondeletesortindicator all rely on index 0
// meaning that no sort indicator is chosen.
int cagginddlg::fillsorttypes() {
    if (!sortcombo.GetSafeHwnd()) return 0;
    sortcombo.ResetContent();
    sortcombo.AddString(knone);
    std::FILE* in = sortfile[0] ? win32::fopen(sortfile, "rb") : nullptr;
    if (in) {
        std::vector<char> line(8000);
        while (std::fgets(line.data(), static_cast<int>(line.size()), in)) {
            const std::string text = aggsplit::trim(line.data(), "\n\r\t ");
            const std::vector<std::string> f = aggsplit::split(text.c_str(), "|", 20);
            if (f.size() < 2) continue;
            const int row = explist.GetSafeHwnd() ? explist.search(f[0].c_str(), 1, 1, 0, 0) : -1;
            const int at = sortcombo.AddString(f[0].c_str());
            // The item data ties the entry to its explist row, and sortrow finds the row by it. A
            // name that explist does not hold is still listed, but without that tie.
            if (row >= 0 && at >= 0)
                sortcombo.SetItemData(at, static_cast<DWORD_PTR>(explist.getitemdata(row)));
        }
        std::fclose(in);
    }
    sortcombo.SetCurSel(0);
    return 0;
}

// ---- marks ----

int cagginddlg::itemimage(char* const* fields, int count) {
    // An "N" in the seventh field makes an item grey (image 2); everything else starts plain and
    // unmarked (image 0). plainitemtext uses the same test.
    return count >= 7 && fields[6] && strieq(fields[6], "N") ? 2 : 0;
}

int cagginddlg::plainitemtext(char* const* fields, int count) {
    return count >= 7 && fields[6] && strieq(fields[6], "N") ? 1 : 0;
}

// Images come in pairs: 0 and 1 are plain off and on, 2 and 3 grey off and on. A press swaps
// within the pair, so an item keeps its kind; an unknown image falls back to 0.
int cagginddlg::nextimage(int image) {
    switch (image) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return 0;
    }
}

// Changes one item or, with subtree, the item and all below it, and mirrors each change in the
// list l if one is given. force makes the new state "on" whatever it was.
void cagginddlg::toggleitem(ctreectrl* t, clistctrl* l, HTREEITEM item, int subtree, int force) {
    if (!t || !item || !t->GetSafeHwnd()) return;
    int image = 0;
    if (t->getimage(&image, item) != 0) return;
    CWaitCursor wait;
    const int n = force ? 1 : image == 0 ? 1 : nextimage(image);
    const bool on = n == 1 || n == 3;
    // nextitem is given the pressed item as its limit, so the walk ends with that subtree.
    // Pressing a grey item with image 2 gives n = 3, on: a plain child becomes 1 and a grey one 3.
    for (HTREEITEM it = item; it; it = subtree ? t->nextitem(it, item) : nullptr) {
        int s = 0;
        t->getimage(&s, it);
        // In a subtree each item keeps its kind (grey or plain) and takes
        // the state of the item pressed.
        const int img = !subtree ? n : (s == 2 || s == 3) ? (on ? 3 : 2) : (on ? 1 : 0);
        t->setimage(it, img);
        if (l && l->GetSafeHwnd() && l->findbydata(dataof(it)) >= 0) l->setimagebydata(dataof(it), img);
    }
}

int cagginddlg::unselectall() {
    if (!sellist.GetSafeHwnd() || sellist.GetItemCount() == 0 || !tree.GetSafeHwnd()) return 0;
    // bulk is 1 just while the marks change one by one; the loop has no way out that would leave
    // it set.
    bulk = 1;
    {
        CWaitCursor wait;
        for (HTREEITEM it = tree.GetRootItem(); it; it = tree.nextitem(it)) {
            int image = 0;
            if (tree.getimage(&image, it) != 0 || (image != 1 && image != 3)) continue;
            // Unmarks within the pair: plain 1 goes to 0, grey 3 to 2.
            const int to = image == 1 ? 0 : 2;
            tree.setimage(it, to);
            if (explist.GetSafeHwnd() && explist.findbydata(dataof(it)) >= 0)
                explist.setimagebydata(dataof(it), to);
        }
    }
    bulk = 0;
    return 0;
}

int cagginddlg::unselectfunctions() {
    if (!functree.GetSafeHwnd()) return 0;
    functree.setallimages(0);
    functree.Invalidate();
    return 0;
}

// The base does not know the function tree, so its marks are taken off here; the result is the
// base's.
int cagginddlg::clear() {
    const int rc = cidialog::cqtedialog::clear();
    unselectfunctions();
    return rc;
}

// The keys of items with image 1, in tree order and joined by "|", as in "sum|mean_5". Items
// without a key are left out and a key is cut to 199 characters. Both the command and saved
// templates use this form.
std::string cagginddlg::markedkeys() {
    std::string keys;
    if (!functree.GetSafeHwnd()) return keys;
    for (HTREEITEM it = functree.GetRootItem(); it; it = functree.nextitem(it)) {
        int image = 0;
        if (functree.getimage(&image, it) != 0 || image != 1) continue;
        auto k = funckeys.find(it);
        if (k == funckeys.end()) continue;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        keys += (keys.empty() ? "" : "|") + k->second.substr(0, 199);
        MX_STRING_WARNINGS_ON
    }
    return keys;
}

// ---- the sort combo ----

int cagginddlg::addsortindicators() {
    // Enters every marked explist row in the combo and returns the combo index of the last one, or
    // -1 when none is marked; recallaggopts selects the entry by that index.
    if (!explist.GetSafeHwnd() || !sortcombo.GetSafeHwnd()) return -1;
    int last = -1;
    for (int r = 0; r < explist.GetItemCount(); ++r) {
        const int image = explist.getimage(r);
        if (image != 1 && image != 3) continue;
        char text[2000] = "";
        explist.getitemtext(text, r, 0);
        std::string name(text);
        // Drops a bracketed suffix: "Sales[x]" is entered as "Sales". Without a bracket find gives
        // npos and the whole name stays.
        name = name.substr(0, name.find('['));
        int at = sortcombo.FindStringExact(-1, name.c_str());
        // A name already in the combo is not entered twice, but its data is renewed from the
        // current row.
        if (at < 0) at = sortcombo.AddString(name.c_str());
        if (at >= 0) sortcombo.SetItemData(at, static_cast<DWORD_PTR>(explist.getitemdata(r)));
        last = at;
    }
    return last;
}

int cagginddlg::ondeletesortindicator() {
    const int at = sortcombo.GetSafeHwnd() ? sortcombo.GetCurSel() : -1;
    // Above 0 leaves out both the "none" entry and the case of no selection (-1).
    if (at > 0) {
        sortcombo.DeleteString(static_cast<UINT>(at));
        sortcombo.SetCurSel(0);
    }
    return 0;
}

// The explist row of the chosen sort indicator; -1 when there is no selection or the "none" entry
// is chosen.
int cagginddlg::sortrow() {
    const int at = sortcombo.GetSafeHwnd() ? sortcombo.GetCurSel() : -1;
    if (at <= 0 || !explist.GetSafeHwnd()) return -1;
    return explist.findbydata(static_cast<clistctrl::data_t>(sortcombo.GetItemData(at)));
}

void cagginddlg::OnFuncRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CMenu menu;
    if (!menu.LoadMenu(kmenu)) return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return;
    // The menu resource also holds commands that are not offered on this tree, so they are removed
    // from this loaded copy before it is shown.
    popup->RemoveMenu(ID_SETS_COLLAPSEALL, MF_BYCOMMAND);
    popup->RemoveMenu(ID_SETS_SHOWCOS, MF_BYCOMMAND);
    CPoint pt;
    GetCursorPos(&pt);
    // With the page as the menu's owner, the chosen command arrives in OnCommand.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

BOOL cagginddlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A zero lp marks a menu command; a control's notification would carry its window handle
    // there.
    if (lp == 0 && LOWORD(wp) == kunselectfuncs) {
        unselectfunctions();
        return TRUE;
    }
    return cidialog::cqtedialog::OnCommand(wp, lp);
}

// ---- options, recall, validation ----

int cagginddlg::getaggoptions(char* buf, int size) {
    // Appends to the text already in buf, so buf must hold a terminated string, empty at least. On
    // -1 that text is unchanged.
    if (!buf || size <= 0) return -1;
    std::vector<char> cond(20000), head(80000);
    getexpr(cond.data(), 20000);
    getexprhead(head.data(), 80000, nullptr, 0, "@", "$");
    std::string text = std::string(" -expr{") + cond.data() + "} -exprhead{" + head.data() + "}";
    // Functions and sort indicator matter to an aggregation only, so an availability command goes
    // without them.
    if (!agghost || !agghost->ischeckingavailability()) {
        const std::string keys = markedkeys();
        if (!keys.empty()) text += " -aggfunc{" + keys + "}";
        const int row = sortrow();
        if (row >= 0) {
            char first[20000] = "", second[200] = "";
            explist.getitemtext(first, row, 0);
            explist.getitemtext(second, row, 1);
            // Name and second column are joined by "|"; recallaggopts uses the part before the bar
            // to find the row again.
            text += std::string(" -sortindic{") + first + "|" + second + "}";
        }
    }
    // Every piece is checked as the first two are: one that does not fit
    // fails the options, it is never cut.
    const std::size_t have = std::strlen(buf);
    // Twenty bytes stay in reserve: with an empty buf and size 20000, 19979 characters pass and
    // 19980 fail.
    if (have + text.size() + 20 >= static_cast<std::size_t>(size)) return -1;
    std::memcpy(buf + have, text.c_str(), text.size() + 1);
    return 0;
}

// Only adds marks and expressions to what the page holds, so the caller clears the page first, as
// recallcmd does. Keys of other pages are stepped over.
int cagginddlg::recallaggopts(const char* text, int) {
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        std::vector<char> v(80000);
        if (p.key("-aggfunc")) {
            p.field(v.data(), 80000);
            for (const std::string& key : aggsplit::split(aggsplit::trim(v.data()).c_str(), "|", 40)) {
                // The tree must be filled already; a key it does not know is ignored without a
                // message.
                auto it = funcitems.find(key);
                if (it != funcitems.end()) functree.setimage(it->second, 1);
            }
        } else if (p.key("-sortindic")) {
            p.field(v.data(), 80000);
            const std::vector<std::string> parts = aggsplit::split(aggsplit::trim(v.data()).c_str(), "|", 40);
            const int row =
                parts.empty() || !explist.GetSafeHwnd() ? -1 : explist.search(parts[0].c_str(), 1, 1, 0, 0);
            // An unknown indicator is reported, but the remaining options are still recalled.
            if (row < 0) {
                AfxMessageBox("Invalid Sort indicator type!");
                continue;
            }
            const int was = explist.getimage(row);
            const bool grey = was == 2 || was == 3;
            // addsortindicators works on marked rows, so the row is marked for that call and
            // unmarked after it within its own pair: 0 to 1 to 0, or grey 2 to 3 to 2.
            explist.setimage(row, grey ? 3 : 1);
            const int at = addsortindicators();
            if (at >= 0) sortcombo.SetCurSel(at);
            explist.setimage(row, grey ? 2 : 0);
        } else if (p.key("-exprhead")) {
            // The longer key is tested before "-expr", with which it begins, so a head is not
            // taken for an expression.
            p.field(v.data(), 80000);
            setexprhead(v.data(), nullptr, nullptr, "@", "$");
        } else if (p.key("-expr")) {
            p.field(v.data(), 80000);
            setexpr(v.data());
        } else {
            p.step();
        }
    }
    return 0;
}

// "GENAGG" first gets the tests for functions, sort indicator and condition; the expression tests
// after them run for every code. 0 means good; the first failure ends the check.
int cagginddlg::validateagg(const char* code) {
    int rc = 0;
    if (code && strieq(code, "GENAGG")) {
        std::vector<HTREEITEM> marked;
        for (HTREEITEM it = functree.GetSafeHwnd() ? functree.GetRootItem() : nullptr;
             it && marked.size() < 200; it = functree.nextitem(it)) {
            int image = 0;
            if (functree.getimage(&image, it) == 0 && image == 1) marked.push_back(it);
        }
        bool summean = false;
        for (HTREEITEM it : marked) {
            auto k = funckeys.find(it);
            const std::string key = k == funckeys.end() ? "" : k->second.substr(0, 19);
            // At least one marked function must have "sum" or "mean" in the first 19 characters of
            // its key, otherwise the aggregation is refused with message 37.
            if (key.find("sum") != std::string::npos || key.find("mean") != std::string::npos) summean = true;
        }
        if (!summean) {
            showqueryerr(37, 0, nullptr);
            return -1;
        }
        // A function with a period, such as "sum_5", needs a sort indicator. With none chosen, all
        // such functions are gathered, each as parent and name on its own line, and named together
        // in message 36.
        if (sortcombo.GetSafeHwnd() && sortcombo.GetCurSel() <= 0) {
            std::string lines;
            for (HTREEITEM it : marked) {
                auto k = funckeys.find(it);
                if (k == funckeys.end() || !hasperiod(k->second.substr(0, 199))) continue;
                char parent[2000] = "", name[2000] = "";
                functree.getitemtext(parent, functree.GetParentItem(it));
                functree.getitemtext(name, it);
                // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                MX_STRING_WARNINGS_OFF
                lines += (lines.empty() ? "" : "\n") + std::string(parent) + " " + name;
                MX_STRING_WARNINGS_ON
            }
            if (!lines.empty()) {
                showqueryerr(36, 0, lines.c_str());
                return -1;
            }
        }
        char cond[kcondmax + 1] = "";
        getexpr(cond, sizeof cond);
        // An empty condition is allowed and not checked.
        if (cond[0]) rc = validate(cond, 0, nullptr, 0, nullptr);
        if (rc != 0) return rc;
    }
    std::vector<char> head(80000), list(80000);
    getexprhead(head.data(), 80000, list.data(), 80000, "@", "$");
    // An empty head means that the grid holds no expressions; the tests below are then skipped and
    // message 31 is shown at the end.
    rc = head[0] ? 0 : -1;
    const int rows = static_cast<int>(expgrid.GetRowCount());
    if (rc == 0 && rows > kmaxrows) {
        showqueryerr(14, 0, "Indicator");
        return -2;
    }
    if (rc == 0) {
        if (!list[0]) {
            showqueryerr(14, 0, "Indicators");
            return -2;
        }
        const std::vector<std::string> exprs = aggsplit::split(list.data(), ",", 100000);
        for (std::size_t i = 0; i < exprs.size(); ++i) {
            // Expression i stands in grid row i + 1, and the messages name that row, so the first
            // expression is reported as row 1.
            const std::string row = std::to_string(i + 1);
            if (aggsplit::trim(exprs[i], " \r\n\t").empty()) {
                showqueryerr(33, 0, row.c_str());
                return -2;
            }
            // The head string is built with "@" and "$" and taken apart with the same two on
            // recall, so a header text must not hold them; "#" is refused as well.
            if (std::strpbrk(celltext(expgrid, static_cast<int>(i) + 1, cexpgrid::kheader).c_str(), "@#$")) {
                showqueryerr(35, 0, row.c_str());
                return -2;
            }
        }
        if (validate(list.data(), 0, nullptr, 0, nullptr) != 0) return -2;
        // The head is sent inside "-exprhead{...}", where a brace of its own would upset the end
        // of the field.
        if (std::strpbrk(head.data(), "{}")) {
            showqueryerr(32, 0, nullptr);
            return -2;
        }
    }
    // Here -1 can only come from the empty head, as the earlier failures have returned already.
    if (rc == -1) showqueryerr(31, 0, nullptr);
    return rc;
}

// ---- templates ----

int cagginddlg::savetemplate() {
    // The marked functions go first, as the record "aggfunc=" a load reads.
    const std::string keys = markedkeys();
    // With sum and mean_5 marked the record is "aggfunc=sum|mean_5", which onrecord splits at the
    // same bar. Without marks the head is empty.
    const std::string head = keys.empty() ? std::string() : std::string(kaggfunc) + keys;
    return savegridtemplate(*this, gettptlisting(), head.c_str());
}
