// caggcosdlg: the aggregation company-set page.
#include "aggregate/aggcosdlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "aggregate/aggfindlg.h"
#include "aggregate/aggsplit.h"
#include "core/cglob.h"
#include "link/net/webtask.h"
#include "link/ui/clienthost.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/menu.h"
#include "mfc/wnd/screen.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/paths.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

// Runs a page on which the user marks industry, ownership and index codes in three trees, or
// chooses one saved user set in a fourth. A mark is an item's image number, and the trees'
// callback turns an image change into a row added to or dropped from the host's set list, with a
// running row count. Codes and a user set exclude each other, so marking on one side clears the
// other. The trees are filled from loaded master files and a downloaded listing; getoptions then
// writes the marks as command options, and recallopts reads such options back into marks. Filling
// must come before recalling, which looks for items already in the trees.
BEGIN_MESSAGE_MAP(caggcosdlg, cqdialog)
    ON_BN_CLICKED(caggcosdlg::kfilters, &caggcosdlg::onfilters)
    ON_BN_CLICKED(caggcosdlg::kusersets, &caggcosdlg::onusersets)
    ON_CONTROL_RANGE(BN_CLICKED, caggcosdlg::kindsearch, caggcosdlg::kusersearch, &caggcosdlg::onsearch)
    ON_BN_CLICKED(caggcosdlg::krefresh, &caggcosdlg::onrefreshusersets)
    ON_NOTIFY(NM_RCLICK, caggcosdlg::kindtree, &caggcosdlg::OnTreeRClick)
    ON_NOTIFY(NM_RCLICK, caggcosdlg::kowntree, &caggcosdlg::OnTreeRClick)
    ON_NOTIFY(NM_RCLICK, caggcosdlg::kidxtree, &caggcosdlg::OnTreeRClick)
END_MESSAGE_MAP()

namespace {

// Tail of zeros that brings a short code towards full length. paddedcode and recallcodes append
// the same tail before they compare, so a change here must serve both.
constexpr char kpad[] = "000000000000";

// Holds a tree's drawing off while it changes, then repaints it.
class freeze {
public:
    // A tree without a window is passed over, so callers need not test for one first.
    explicit freeze(CWnd& w) : w_(w) {
        if (w_.GetSafeHwnd()) w_.SetRedraw(FALSE);
    }
    // Drawing is switched on again before the repaint is asked for, since the changes made in
    // between were not painted. The window is tested anew because it may have gone while the
    // object lived.
    ~freeze() {
        if (!w_.GetSafeHwnd()) return;
        w_.SetRedraw(TRUE);
        w_.Invalidate(TRUE);
    }
    freeze(const freeze&) = delete;
    freeze& operator=(const freeze&) = delete;

private:
    CWnd& w_;
};

bool istrim(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A tree item's text: trimmed of blank, tab, CR and LF, cut to 1999
// characters and trimmed again at its end. In place when the text ends
// there, else copied into buf.
const char* trimmedtext(const char* s, char (&buf)[ctreectrl::ktextsize]) {
    // A null column value counts as empty text.
    if (!s) s = "";
    while (istrim(*s)) ++s;
    std::size_t n = std::strlen(s);
    while (n > 0 && istrim(s[n - 1])) --n;
    // One place of the buffer is kept for the closing zero. The cut can leave a blank at the new
    // end, hence the second trim after it.
    if (n > ctreectrl::ktextsize - 1) n = ctreectrl::ktextsize - 1;
    while (n > 0 && istrim(s[n - 1])) --n;
    // The result may point into the caller's own string, so it is valid no longer than that string
    // or buf.
    if (!s[n]) return s;
    std::memcpy(buf, s, n);
    buf[n] = 0;
    return buf;
}

std::string itemtext(ctreectrl& tree, HTREEITEM item) {
    char text[2000] = "";
    tree.getitemtext(text, item);
    return text;
}

// The set-list key of an item: item data, text and category.
std::string setkey(ctreectrl& tree, HTREEITEM item, const char* category) {
    // The item handle goes in as a signed 32-bit number: handle 4660 with text Steel in category
    // Industry gives "|~|4660||Steel~Industry". Adding and dropping a row both build the key here,
    // so an item's text must not change while it is marked, or the row would not be found under
    // the new key.
    char key[2400];
    std::snprintf(key, sizeof key, "|~|%ld||%s~%s",
                  static_cast<long>(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(item))),
                  itemtext(tree, item).c_str(), category);
    return key;
}

}  // namespace

// ---- the trees' callbacks ----

caggcosdlg::ctcb::ctcb(caggcosdlg* page, const char* name) noexcept : page_(page) { setname(name); }

void caggcosdlg::ctcb::setname(const char* name) noexcept { strncpyz(name_, name ? name : ""); }

// Handles a press on an item's icon; a press elsewhere on the item changes nothing here. In the
// three code trees modifier 1 extends the mark to the whole subtree, while in the user-set tree
// the press chooses one set in place of the former one.
int caggcosdlg::ctcb::lbuttondown(void* user, HTREEITEM item, data_t, const char*, int onicon, int modifier,
                                  int, int) {
    auto* tree = static_cast<ctreectrl*>(user);
    if (!page_ || !tree || !item || !onicon) return 0;
    int image = 0;
    tree->getimage(&image, item);
    // Image 2 stands for an item that cannot be marked: an index entry flagged as having no
    // companies, or a folder among the user sets.
    if (image == 2) return 0;
    CWaitCursor wait;
    if (tree != &page_->usertree) {
        page_->toggleset(tree, item, modifier == 1 ? 1 : 0, 0);
        return 0;
    }
    // The chosen set first gets 4, so a press on it chooses it again.
    if (page_->chosenset) tree->setimage(page_->chosenset, 4);
    // chosenset is replaced after the new image is set, because the callback run by that change
    // may still have to work with the old state.
    page_->chooseuserset(item);
    page_->chosenset = item;
    if (caggfindlg* h = page_->host()) h->enableindselection(1);
    return 0;
}

// Keeps the row count and the host's set list in step with the images. It reads the item's present
// image and compares it with the coming one, so it has to run before the tree stores the change.
// Without a host nothing is counted.
int caggcosdlg::ctcb::maychangeimage(void* user, HTREEITEM item, data_t, const char*, int image) {
    auto* tree = static_cast<ctreectrl*>(user);
    caggcosdlg* p = page_;
    caggfindlg* h = p ? p->host() : nullptr;
    if (!h || !tree) return 0;
    // Only a change moves the count: an item set to the image it shows
    // (an unmarked item of a subtree being cleared) adds or drops no row,
    // so the count stays the number of rows the page put in the list.
    int now = -1;
    if (tree->getimage(&now, item) == 0 && now == image) return 0;
    const std::string key = setkey(*tree, item, name_);
    switch (image) {
    case 0:
    case 4:
        // The count stops at zero, so a surplus removal cannot make it negative and leave tellhost
        // seeing a non-zero count.
        if (p->rowcount > 0) --p->rowcount;
        h->updatesetlist(key.c_str(), 0);
        break;
    case 3:
        // The first user set chosen clears the marks of the three code trees. Those changes come
        // back through this callback with image 0 and take their rows off before the new row is
        // counted.
        if (!p->usermode) {
            p->indtree.setallimages(0);
            p->owntree.setallimages(0);
            p->unmarkindex();
            p->usermode = 1;
        }
        ++p->rowcount;
        h->updatesetlist(key.c_str(), 1);
        break;
    case 1:
        // The reverse switch: the first code marked puts the chosen set back to image 4, which
        // drops its row, and leaves user mode. Only then is the new code counted.
        if (p->usermode) {
            if (p->chosenset) p->usertree.setimage(p->chosenset, 4);
            p->chosenset = nullptr;
            p->usermode = 0;
        }
        ++p->rowcount;
        h->updatesetlist(key.c_str(), 1);
        break;
    // Other images, such as 2, stand for no row, so neither the count nor the host is touched.
    default: return 0;
    }
    p->tellhost();
    return 0;
}

// ---- the managers ----

caggcosdlg::caggtlmngr::caggtlmngr(caggcosdlg* page, crecol::cmaster* master, const char* index,
                                   const char* codecol, const char* format, const char* desccol,
                                   const char* extracol) noexcept
    : ctlmngr(master, index, codecol, format, desccol, extracol), page_(page) {
    // The names are copied into the object and a null becomes an empty string; fillaggtree reads
    // an empty extra_ as "no such column".
    strncpyz(ndx_, index ? index : "");
    strncpyz(code_, codecol ? codecol : "");
    strncpyz(desc_, desccol ? desccol : "");
    strncpyz(extra_, extracol ? extracol : "");
}

caggcosdlg::caggtlmngr::~caggtlmngr() = default;

// Fills the industry or the index tree from the same master, telling them apart by the address of
// the tree. It walks the master in index order and hangs an item under the latest item one level
// up, so a parent's record has to come before its children. Returns -1 without a tree window, a
// page or bound columns.
int caggcosdlg::caggtlmngr::fillaggtree(ctreectrl* tree) {
    if (!tree || !tree->GetSafeHwnd() || !page_) return -1;
    CWaitCursor wait;
    if (bindcolumns() != 0) return -1;
    const bool isindex = tree == &page_->idxtree;
    const int ndx = master_->findndx(ndx_);
    const int codecol = master_->findcol(code_);
    const int desccol = master_->findcol(desc_);
    const int extracol = extra_[0] ? master_->findcol(extra_) : -1;
    const int aggcol = isindex ? master_->findcol("indproj_for_agg") : -1;
    // Holds the latest item added at each depth; an item of depth 2 is hung under parents[1].
    HTREEITEM parents[20] = {};
    const int total = gettotallength();
    int widths[klevels] = {};
    for (int i = 0; i < klevels; ++i) widths[i] = getwidth(i);
    {
        freeze hold(*tree);
        // The code cut to 199 characters, then padded with 22 zeros and
        // cut to the manager's length.
        char padded[240];
        // A negative or too large total length means no cut. The buffer still suffices: 199
        // characters, 22 zeros and the closing zero make 222 of its 240 places.
        const std::size_t cut = total >= 0 && total < static_cast<int>(sizeof padded)
                                    ? static_cast<std::size_t>(total)
                                    : sizeof padded;
        char text[ctreectrl::ktextsize];
        // The first item goes through insertitem (it sets the style of an
        // empty tree and tells whether images show); the rest are appended.
        bool first = true, images = true;
        for (int rc = master_->first(ndx); rc == 0; rc = master_->next(ndx)) {
            const char* c = master_->getstr(codecol);
            if (!c) c = "";
            const std::size_t n = strnlen(c, 199);
            std::memcpy(padded, c, n);
            std::memset(padded + n, '0', 22);
            // With a total length of 16, the code "0102" becomes 26 characters and is cut to
            // "0102000000000000".
            const std::size_t len = n + 22 < cut ? n + 22 : cut;
            padded[len] = 0;
            bool take = false;
            // Codes starting with 01 belong to the industry tree. The index tree takes 02, 03, 04
            // and 06, and those only when the record's indproj_for_agg column says Y; if that
            // column is not found it stays empty.
            if (!isindex) {
                take = std::strncmp(padded, "01", 2) == 0;
            } else if (aggcol >= 0) {
                const char* flag = master_->getstr(aggcol);
                take = (std::strncmp(padded, "02", 2) == 0 || std::strncmp(padded, "03", 2) == 0 ||
                        std::strncmp(padded, "04", 2) == 0 || std::strncmp(padded, "06", 2) == 0) &&
                       flag && strieq(aggsplit::trim(flag).c_str(), "Y");
            }
            if (!take) continue;
            int value = -1;
            const int d = ctlmngr::codelevels(padded, static_cast<int>(len), widths, &value);
            // A code without a usable depth is left out; the upper bound protects the parents
            // array.
            if (d < 0 || d >= 20) continue;
            const char* desc = trimmedtext(master_->getstr(desccol), text);
            int image = 0;
            if (isindex && extracol >= 0) {
                const char* has = master_->getstr(extracol);
                // An index entry whose extra column says N gets image 2, so lbuttondown will not
                // mark it. In the industry tree the column has no effect.
                if (has && strieq(aggsplit::trim(has).c_str(), "N")) image = 2;
            }
            HTREEITEM parent = d > 0 ? parents[d - 1] : nullptr;
            HTREEITEM item = nullptr;
            if (first) {
                item = tree->insertitem(-1, parent, value, desc, image, image);
                images = tree->GetImageList(TVSIL_NORMAL) != nullptr;
                // If the insertion failed, the next record is again treated as the first, so the
                // set-up done by insertitem is not lost.
                first = item == nullptr;
            } else {
                item = tree->appenditem(parent, value, desc, images ? image : -1);
            }
            if (item) parents[d] = item;
        }
    }
    // Pairs with bindcolumns above; the early returns come before the binding has succeeded, so
    // they need no release.
    unbindcolumns();
    return 0;
}

// ---- life ----

caggcosdlg::caggcosdlg() : cqdialog(kidd, nullptr) {
    // A page of its host: no navigator row of its own (none, not row 0).
    kindindex = -1;
    strncpyz(helpkey, "aggcosname");
}

// The window is destroyed here because the trees and their callbacks are members, and C++ destroys
// members before it runs the base class destructor.
caggcosdlg::~caggcosdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

// Attaches the trees and search fields to their controls. The window tests let the exchange run
// repeatedly without attaching a control twice, and a control absent from the dialog simply stays
// without a window, which is why the other methods test GetSafeHwnd.
void caggcosdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    ctreectrl* trees[4] = {&indtree, &owntree, &idxtree, &usertree};
    const int treeids[4] = {kindtree, kowntree, kidxtree, kusertree};
    const int findids[4] = {kindfind, kownfind, kidxfind, kuserfind};
    for (int i = 0; i < 4; ++i) {
        if (GetDlgItem(treeids[i]) && !trees[i]->GetSafeHwnd()) DDX_Control(dx, treeids[i], *trees[i]);
        if (GetDlgItem(findids[i]) && !finds[i].GetSafeHwnd()) DDX_Control(dx, findids[i], finds[i]);
    }
}

// Gives null when the page has no window or its parent is of another class, so callers must allow
// for null.
caggfindlg* caggcosdlg::host() const {
    return GetSafeHwnd() ? dynamic_cast<caggfindlg*>(GetParent()) : nullptr;
}

BOOL caggcosdlg::OnInitDialog() {
    cqdialog::OnInitDialog();
    ctreectrl* trees[4] = {&indtree, &owntree, &idxtree, &usertree};
    for (ctreectrl* t : trees)
        if (t->GetSafeHwnd()) t->bindudlr();
    // Image numbers are positions in kicons, since the icons are added in that order. Reordering
    // kicons would change what the numbers 0 to 4 show throughout the page.
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
        for (UINT icon : kicons) images.Add(AfxLoadIconRes(icon));
    for (ctreectrl* t : trees)
        if (t->GetSafeHwnd()) t->SetImageList(&images, TVSIL_NORMAL);
    SetDlgItemText(kfilters, kfilterstext);
    SetDlgItemText(kusersets, kuserstext);
    SetDlgItemText(kallyears, kallyearstext);
    SetDlgItemText(klatestyear, klatesttext);
    CheckDlgButton(kfilters, BST_CHECKED);
    CheckDlgButton(kallyears, BST_CHECKED);
    if (auto* b = static_cast<CButton*>(GetDlgItem(krefresh))) b->SetIcon(AfxLoadIconRes(krefreshicon));
    onfilters();
    static constexpr struct {
        int id;
        const char* anchor;
    } kanchors[] = {
        {1117, "L *0    +0 R *1000 +0"}, {1031, "L *0    +1 R *500  -1"}, {1024, "L *750  +0 R *1000 -1"},
        {1108, "L *0    +0 R *250  -1"}, {1000, "L *0    +0 R *250  -6"}, {1006, "L *250  -6 R *250  -1"},
        {1107, "L *0    +0 R *250  -1"}, {1103, "L *0    +0 R *250  -1"}, {1110, "L *250  +0 R *500  -1"},
        {1020, "L *250  +0 R *500  -6"}, {1007, "L *500  -6 R *500  -1"}, {1109, "L *250  +0 R *500  -1"},
        {1104, "L *250  +0 R *500  -1"}, {1112, "L *500  +0 R *750  -1"}, {1002, "L *500  +0 R *750  -6"},
        {1008, "L *750  -6 R *750  -1"}, {1111, "L *500  +0 R *750  -1"}, {1105, "L *500  +0 R *750  -1"},
        {1113, "L *750  +0 R *1000 +0"}, {1116, "L *750  +1 R *1000 -1"}, {1004, "L *750  +1 R *1000 -7"},
        {1010, "L *1000 -7 R *1000 -1"}, {1115, "L *750  +1 R *1000 -5"}, {1106, "L *750  +1 R *1000 -1"},
        {1169, "L *1000 -4 R *1000 -1"}, {1114, "L *0    +0 R *750  -1"}, {1042, "L *0    +4 R *750  -4"},
        {1032, "L *0    +4 R *750  -4"},
    };
    for (const auto& a : kanchors) resizer.setanchor(a.id, a.anchor);
    return TRUE;
}

// ---- masters ----

int caggcosdlg::parsemasters(const char* text) {
    if (!text || !*text) {
        dlog("No master files were specified!");
        return 0;
    }
    std::string copy(text);
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        // The second key is tried only when the first did not match, so one turn of the loop
        // handles one option.
        const bool ind = p.key("-indproj") != 0;
        const bool own = !ind && p.key("-ownmast") != 0;
        if (!ind && !own) {
            p.step();
            continue;
        }
        char value[2000] = "", path[1024] = "";
        p.field(value);
        getmasterfile(path, static_cast<int>(sizeof path), value);
        if (!path[0]) continue;
        crecol::cmaster& m = ind ? indmaster : ownmaster;
        m.reset(path);
        if (m.load() != 0) continue;
        // The manager gets eight levels of two digits, 16 for a whole code; the ownership manager
        // below gets six, 12 in total. Whichever master is loaded last becomes current, and its
        // widths are the ones used by paddedcode, recallcodes and codelist.
        if (ind) {
            indmngr = std::make_unique<caggtlmngr>(this, &indmaster, "indprk1", "industry_gp_code",
                                                   "2|2|2|2|2|2|2|2", "industry_name", "has_co");
            current = indmngr.get();
        } else {
            ownmngr = std::make_unique<caggtlmngr>(this, &ownmaster, "mrowncd", "owner_gp_code",
                                                   "2|2|2|2|2|2", "owner_gp_name", nullptr);
            current = ownmngr.get();
            // The ownership tree is filled as soon as its master is loaded, while the industry and
            // index trees wait for loadmasters.
            fillownershiptree();
        }
    }
    return 0;
}

// Unlike the other two, this tree is filled by the manager's general filltree, without the choice
// by code prefix that fillaggtree makes.
int caggcosdlg::fillownershiptree() {
    if (!ownmngr || !owntree.GetSafeHwnd()) return -1;
    owntree.DeleteAllItems();
    return ownmngr->filltree(&owntree, 0);
}

int caggcosdlg::fillindustrytree() {
    if (!indmngr || !indtree.GetSafeHwnd()) return -1;
    indtree.DeleteAllItems();
    return indmngr->fillaggtree(&indtree);
}

// Uses the industry manager too, because index codes stand in the same master; fillaggtree picks
// them out by their prefix.
int caggcosdlg::fillindextree() {
    if (!indmngr || !idxtree.GetSafeHwnd()) return -1;
    idxtree.DeleteAllItems();
    return indmngr->fillaggtree(&idxtree);
}

// The result tells about the masters alone: a failed download of the user sets is not reported, so
// the page remains usable for codes.
int caggcosdlg::loadmasters() {
    const int rc = cqdialog::loadmasters();
    if (rc == 0) {
        fillindustrytree();
        fillindextree();
        loadusersets();
    }
    ctreectrl* trees[4] = {&indtree, &owntree, &idxtree, &usertree};
    for (ctreectrl* t : trees)
        if (t->GetSafeHwnd()) t->expandtolevel(1);
    return rc;
}

// ---- user sets ----

int caggcosdlg::loadusersets() {
    char path[cglob::kfolder + 32];
    std::snprintf(path, sizeof path, "%s\\%s", glob.userdir, "usersets.lst");
    const int rc = getclientwebtask().downlfileas(path, "usersets", "", "listing", nullptr);
    if (rc != 0) return rc;
    return fillusertree(path);
}

// Rebuilds the user-set tree from listing lines of the form path~field~field. Paths with a dot are
// sets, others are folders. Lines marked 3 go to the file delnodes instead of the tree. Returns -1
// without a window or a readable listing; in the second case the tree has already been emptied.
int caggcosdlg::fillusertree(const char* path) {
    if (!usertree.GetSafeHwnd() || !path || !*path) return -1;
    usertree.DeleteAllItems();
    // The old items are gone, so a kept handle would point to a deleted item.
    chosenset = nullptr;
    std::FILE* in = win32::fopen(path, "rb");
    if (!in) return -1;
    char delpath[cglob::kfolder + 32];
    std::snprintf(delpath, sizeof delpath, "%s\\%s", glob.userdir, "delnodes");
    std::FILE* del = win32::fopen(delpath, "wb");
    std::vector<char> line(20000);
    // Counts listing lines, including empty, refused and deleted ones, but not status lines. A
    // folder's item data therefore gives its place in the listing, not in the tree.
    long n = 0;
    {
        freeze hold(usertree);
        while (std::fgets(line.data(), static_cast<int>(line.size()), in)) {
            line[std::strcspn(line.data(), "\r\n")] = 0;
            if (std::strstr(line.data(), "status=")) continue;
            const std::string text = aggsplit::trim(line.data(), " \t");
            const std::vector<std::string> f = aggsplit::split(text.c_str(), "~", 20);
            if (f.empty() || f[0].empty()) {
                ++n;
                continue;
            }
            // A path goes into the command between braces: one that could
            // end the option or start another is not offered.
            if (!aggsplit::bracesafe(f[0].c_str())) {
                dlog("caggcosdlg: user set '%s' skipped: its path holds a brace or a control character",
                     f[0].c_str());
                ++n;
                continue;
            }
            const bool three = f.size() == 3;
            const bool isset = f[0].find('.') != std::string::npos;
            // The state is in the third field for a set and in the second for a folder:
            // "a/b.psu~1~3" and "a~3~0" both count as deleted. A line without exactly three fields
            // does not.
            const bool deleted = three && std::atoi((isset ? f[2] : f[1]).c_str()) == 3;
            if (deleted) {
                // Failing to open delnodes does not stop the filling; the deleted lines are then
                // just left out of the tree.
                if (del) std::fprintf(del, "%s\n", line.data());
            } else {
                char key[20100];
                std::snprintf(key, sizeof key, "|/|%ld|%s", n, f[0].c_str());
                // Sets start with 4, not chosen; folders get 2, which lbuttondown refuses.
                const int image = isset ? 4 : 2;
                HTREEITEM item = usertree.additem(key, image, image);
                // Folder data is the line number, or -98 when the third field is 4.
                if (item && !isset)
                    usertree.setitemdata(item, three && std::atoi(f[2].c_str()) == 4 ? -98 : n);
            }
            ++n;
        }
    }
    std::fclose(in);
    if (del) std::fclose(del);
    usertree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    return 0;
}

// ---- modes and marks ----

void caggcosdlg::tellhost() {
    if (caggfindlg* h = host()) h->enableindselection(rowcount != 0 ? 1 : 0);
}

// The index tree is cleared through the current manager, not with setallimages(0) as the industry
// and ownership trees are, since its items may carry image 2. With no manager loaded nothing is
// cleared.
void caggcosdlg::unmarkindex() {
    if (!idxtree.GetSafeHwnd()) return;
    if (current) {
        int state = 0;
        current->clearselection(&idxtree, nullptr, &state);
    }
}

// Ids without a control in the dialog are skipped.
static void enable(CWnd* dlg, std::initializer_list<int> ids, BOOL on) {
    for (int id : ids)
        if (CWnd* w = dlg->GetDlgItem(id)) w->EnableWindow(on);
}

// Switches between the filter pane and the user-set pane: the chosen
// pane's controls are enabled before the other's are disabled, and the
// host's indicator selection goes off while the set list is empty.
static void showpane(caggcosdlg* dlg, bool users) {
    caggfindlg* h = dlg->host();
    if (h && h->setlist.GetSafeHwnd() && h->setlist.GetItemCount() == 0 && h->hasctl(caggfindlg::kindsel))
        h->enableindselection(0);
    const std::initializer_list<int> filterids = {caggcosdlg::kindtree,
                                                  caggcosdlg::kowntree,
                                                  caggcosdlg::kidxtree,
                                                  caggcosdlg::kallyears,
                                                  caggcosdlg::klatestyear,
                                                  1112,
                                                  1110,
                                                  1108,
                                                  1111,
                                                  1109,
                                                  1107,
                                                  caggcosdlg::kidxfind,
                                                  caggcosdlg::kownfind,
                                                  caggcosdlg::kindfind,
                                                  caggcosdlg::kidxsearch,
                                                  caggcosdlg::kownsearch,
                                                  caggcosdlg::kindsearch};
    const std::initializer_list<int> userids = {
        caggcosdlg::kusertree,  1116, 1115, caggcosdlg::krefresh, caggcosdlg::kuserfind,
        caggcosdlg::kusersearch};
    enable(dlg, users ? userids : filterids, TRUE);
    enable(dlg, users ? filterids : userids, FALSE);
    // validate reads the state of this button to choose its message, so the buttons must follow
    // the pane shown.
    dlg->CheckDlgButton(caggcosdlg::kfilters, users ? BST_UNCHECKED : BST_CHECKED);
    dlg->CheckDlgButton(caggcosdlg::kusersets, users ? BST_CHECKED : BST_UNCHECKED);
}

// Shows the filter pane and gives up a chosen set. Setting image 4 lets the callback drop the
// set's row while its handle is still known.
int caggcosdlg::onfilters() {
    if (usermode) {
        if (chosenset) usertree.setimage(chosenset, 4);
        chosenset = nullptr;
        usermode = 0;
    }
    showpane(this, false);
    return 0;
}

// Shows the pane without entering user mode or clearing codes. That happens in maychangeimage once
// a set is really chosen, so merely looking at the sets loses no marks.
int caggcosdlg::onusersets() {
    showpane(this, true);
    return 0;
}

// Sets one new image on an item, or on its whole subtree. The image is worked out once from the
// top item, so the items below follow it and are not flipped one by one.
int caggcosdlg::toggleset(ctreectrl* tree, HTREEITEM item, int subtree, int force) {
    if (!tree || !item || !tree->GetSafeHwnd()) return -1;
    CWaitCursor wait;
    auto* cb = static_cast<ctcb*>(tree == &indtree   ? static_cast<ctreectrl::cqualifier*>(&indcb)
                                  : tree == &owntree ? &owncb
                                  : tree == &idxtree ? &idxcb
                                                     : &usercb);
    int image = 0;
    tree->getimage(&image, item);
    // Without force, 0 becomes 1, 1 becomes 0, and 2 stays 2; with force the result is 1 whatever
    // the item showed.
    cb->pending = force ? 1 : image == 0 ? 1 : image == 2 ? 2 : 0;
    for (HTREEITEM i = item; i; i = subtree ? tree->nextitem(i, item) : nullptr)
        tree->setimage(i, cb->pending);
    return 0;
}

// Flips a set between 3, chosen, and 4. lbuttondown puts the former choice back to 4 beforehand,
// so there the result is 3. The caller has to update chosenset.
int caggcosdlg::chooseuserset(HTREEITEM item) {
    int image = 0;
    usertree.getimage(&image, item);
    usertree.setimage(item, image == 3 ? 4 : 3);
    return 0;
}

// onfilters comes first, so a chosen set is released and user mode ended before the code trees are
// cleared.
int caggcosdlg::clearpage() {
    onfilters();
    if (indtree.GetSafeHwnd()) indtree.setallimages(0);
    if (owntree.GetSafeHwnd()) owntree.setallimages(0);
    unmarkindex();
    return 0;
}

ctreectrl* caggcosdlg::treeof(const char* category) {
    if (!category) return nullptr;
    if (strieq(category, "Industry")) return &indtree;
    if (strieq(category, "Ownership")) return &owntree;
    if (strieq(category, "Index")) return &idxtree;
    if (strieq(category, "User")) return &usertree;
    return nullptr;
}

int caggcosdlg::showsetitem(HTREEITEM item, const char* category) {
    ctreectrl* t = treeof(category);
    if (t && t != &usertree && t->GetSafeHwnd() && item) t->SelectItem(item);
    return 0;
}

// Takes back the mark of a row dropped from the set list. For a user set the handle is forgotten
// but usermode stays on; getoptions asks for both, so it then writes code lists.
int caggcosdlg::dropsetitem(HTREEITEM item, const char* category) {
    ctreectrl* t = treeof(category);
    if (!t || !item || !t->GetSafeHwnd()) return 0;
    if (t == &usertree) {
        t->setimage(item, 4);
        if (chosenset == item) chosenset = nullptr;
    } else {
        t->setimage(item, 0);
    }
    return 0;
}

// ---- options ----

int caggcosdlg::ismarked(void* tree, HTREEITEM item) {
    int image = 0;
    static_cast<ctreectrl*>(tree)->getimage(&image, item);
    return image == 1 ? 1 : 0;
}

// Called back during the walk over marked items to record them in the table. If everything under
// an item is marked, the item replaces its descendants in the first slot; otherwise it goes into
// the next one. With first 5 and next 8, 3 of 3 marked uses slot 5 and returns 1, while 3 of 4
// uses slot 8 and returns 4.
int caggcosdlg::collectcode(void* table, int first, int next, HTREEITEM item, int, int items, int marked) {
    auto* t = static_cast<codetable*>(table);
    const bool whole = items == marked;
    const int slot = whole ? first : next;
    // The table holds 2000 entries; a walk that would go past them is
    // stopped at its end (the list is refused later in any case).
    if (slot >= 0 && slot < kslots) {
        t->items[slot] = item;
        t->whole[slot] = whole && items > 1 ? 1 : 0;
        t->last = slot;
    } else {
        t->last = kslots - 1;
    }
    return slot - first + 1;
}

// Writes the marked codes of one tree into out, using a table per tree that is made on first use
// and kept. Without a manager or a window the list is empty, which is not an error.
int caggcosdlg::codelist(ctreectrl* tree, std::string& out, const char* word) {
    const int which = tree == &indtree ? 0 : tree == &owntree ? 1 : 2;
    if (!tables_[which]) tables_[which] = std::make_unique<codetable>();
    codetable& t = *tables_[which];
    // An empty table has last at -1, so last + 1 below is the number of entries; at klimit the
    // list is refused.
    t.last = -1;
    std::vector<char> work(kworksize);
    if (current && tree->GetSafeHwnd())
        current->selectedcodes(work.data(), kworksize, tree, ismarked, tree, collectcode, &t, &t.last,
                               t.items, kslots, t.whole, kslots, 0, nullptr);
    if (t.last + 1 >= klimit) {
        showqueryerr(14, 0, word);
        return -1;
    }
    out = work.data();
    return 0;
}

// Writes the choice as option text: the path of the chosen set, or the code lists with the year
// option. On a list or text that is too long it shows a message and returns -1, leaving buf
// untouched.
int caggcosdlg::getoptions(char* buf, int size) {
    std::string text;
    if (usermode && chosenset) {
        std::vector<char> path(kworksize);
        usertree.getpath(path.data(), kworksize, chosenset, "/");
        text = std::string(" -usersets{") + path.data() + "}";
    } else {
        std::string ind, own, idx;
        if (codelist(&indtree, ind, "Industry code") != 0) return -1;
        if (codelist(&owntree, own, "Ownership code") != 0) return -1;
        if (codelist(&idxtree, idx, "Index code") != 0) return -1;
        text = " -indcode{" + ind + "} -ownercodes{" + own + "}";
        std::string lists[3];  // indexcode, cospicode, perlistedcode
        std::string traded;
        // Index codes are shared out by prefix: "0201|0405|0601" gives -indexcode{0201},
        // -cospicode{0405} and -perlistedcode{0601}, and the last also adds -tradedcos{bse}.
        for (const std::string& c : aggsplit::split(idx.c_str(), "|", 10000)) {
            const int k = c.compare(0, 2, "04") == 0 ? 1 : c.compare(0, 2, "06") == 0 ? 2 : 0;
            lists[k] += (lists[k].empty() ? "" : "|") + c;
            if (k == 2)
                traded = strieq(c.c_str(), "0601") ? "bse" : strieq(c.c_str(), "0602") ? "nse" : "bse|nse";
        }
        // Each index list has 4000 characters: one that does not fit is
        // refused, never cut.
        for (const std::string& l : lists)
            if (static_cast<int>(l.size()) >= kindexsize) {
                showqueryerr(8, 0, nullptr);
                return -1;
            }
        // The order must match the index k used above. Empty index lists are left out, whereas
        // -indcode and -ownercodes are written even when empty.
        const char* names[3] = {" -indexcode{", " -cospicode{", " -perlistedcode{"};
        for (int k = 0; k < 3; ++k)
            if (!lists[k].empty()) text += names[k] + lists[k] + "}";
        if (!traded.empty()) text += " -tradedcos{" + traded + "}";
        text += IsDlgButtonChecked(kallyears) ? " -yrwise{all_year}" : " -yrwise{latest_year}";
    }
    // A text as long as size is refused too, because the closing zero needs a place.
    if (static_cast<int>(text.size()) >= kworksize || static_cast<int>(text.size()) >= size) {
        showqueryerr(8, 0, nullptr);
        return -1;
    }
    // With a null buf the call just checks whether the choice can be written, but size must still
    // be large enough.
    if (buf) std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}

// The host's set list decides, not the trees: one row in it is enough. Without a host, or with an
// empty list, the message follows the pane shown and the result is -1.
int caggcosdlg::validate(const char* code) {
    caggfindlg* h = host();
    if (h && h->setlist.GetSafeHwnd() && h->setlist.GetItemCount() > 0) return 0;
    if (IsDlgButtonChecked(kfilters))
        showqueryerr(13, 0, "Industry or Ownership or Index code");
    else
        showqueryerr(29, 0, "User set");
    (void)code;
    return -1;
}

// ---- recall ----

std::string caggcosdlg::paddedcode(ctreectrl* tree, HTREEITEM item) {
    std::vector<HTREEITEM> chain;
    for (HTREEITEM i = item; i; i = tree->GetParentItem(i)) chain.insert(chain.begin(), i);
    std::string code;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        ctreectrl::data_t v = 0;
        tree->getitemdata(&v, chain[k]);
        // A level is at most a whole code wide: a wider format is held to
        // that, so the segment always fits and is never cut short.
        const int w = current ? current->getwidth(static_cast<int>(k)) : 2;
        // A missing or zero width is taken as 2, as when no manager is loaded.
        const int width = w <= 0 ? 2 : w < ctlmngr::kcodesize ? w : ctlmngr::kcodesize;
        char seg[ctlmngr::kcodesize + 24];
        std::snprintf(seg, sizeof seg, "%0*ld", width, static_cast<long>(v));
        code += seg;
    }
    code += kpad;
    const int len = current ? current->gettotallength() : static_cast<int>(code.size());
    if (len >= 0 && len < static_cast<int>(code.size())) code.resize(static_cast<std::size_t>(len));
    return code;
}

// Marks the items whose codes are in a list separated by bars. It expects the tree to be unmarked,
// since toggleset would clear an item already marked.
int caggcosdlg::recallcodes(const char* codes, ctreectrl* tree) {
    if (!codes || !*codes || !tree || !tree->GetSafeHwnd()) return 0;
    const std::vector<std::string> list = aggsplit::split(codes, "|", 200);
    const int len = current ? current->gettotallength() : 0;
    freeze hold(*tree);
    for (HTREEITEM i = tree->GetRootItem(); i; i = tree->nextitem(i)) {
        const std::string mine = paddedcode(tree, i);
        for (const std::string& c : list) {
            bool hit;
            // A star compares just the characters before it, so "0102*" hits 0102 and what lies
            // below it. A code without a star is padded and cut like the item's own and must match
            // in full.
            if (const std::size_t star = c.find('*'); star != std::string::npos) {
                hit = stricmpn(mine.c_str(), c.c_str(), static_cast<int>(star)) == 0;
            } else {
                std::string want = c + kpad;
                if (len >= 0 && len < static_cast<int>(want.size()))
                    want.resize(static_cast<std::size_t>(len));
                hit = want == mine;
            }
            if (hit) {
                toggleset(tree, i, 0, 0);
                // One toggle per item: a second matching code, such as "0102*" after "0102", would
                // otherwise remove the mark again.
                break;
            }
        }
    }
    return 0;
}

// Restores the page from option text. Marks are cleared first, because recallcodes toggles, and
// unknown options are stepped over. Returns -1 when a named user set is not in the tree.
int caggcosdlg::recallopts(const char* text, int size) {
    CWaitCursor wait;
    cqdialog::recallcmd(text, size);
    clearpage();
    std::string copy(text ? text : "");
    std::string kept;
    bool keptset = false;
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        ctreectrl* tree = nullptr;
        if (p.key("-indcode")) {
            tree = &indtree;
        } else if (p.key("-ownercodes")) {
            tree = &owntree;
        } else if (p.key("-indexcode") || p.key("-cospicode") || p.key("-perlistedcode")) {
            tree = &idxtree;
        } else if (p.key("-usersets")) {
            // The set is just remembered here, as code options may still follow; whether both were
            // given is known after the loop.
            std::vector<char> v(kworksize);
            p.field(v.data(), kworksize);
            kept = v.data();
            keptset = true;
            continue;
        } else if (p.key("-yrwise")) {
            char v[200] = "";
            p.field(v);
            const std::string w = aggsplit::trim(v);
            if (strieq(w.c_str(), "all_year")) {
                CheckDlgButton(kallyears, BST_CHECKED);
                CheckDlgButton(klatestyear, BST_UNCHECKED);
            } else if (strieq(w.c_str(), "latest_year")) {
                CheckDlgButton(kallyears, BST_UNCHECKED);
                CheckDlgButton(klatestyear, BST_CHECKED);
            }
            continue;
        } else {
            p.step();
            continue;
        }
        std::vector<char> v(kworksize);
        p.field(v.data(), kworksize);
        onfilters();
        recallcodes(v.data(), tree);
    }
    if (!keptset) return 0;
    // A non-zero count means codes were marked, and a set cannot stand beside them: the codes stay
    // and the set is dropped with a message.
    if (rowcount != 0) {
        AfxMessageBox(kclash);
        return 0;
    }
    onusersets();
    HTREEITEM found = usertree.GetSafeHwnd() ? usertree.finditem(kept.c_str(), 1, "/") : nullptr;
    if (!found) return -1;
    if (chosenset && chosenset != found) usertree.setimage(chosenset, 4);
    // The change to 3 goes through the callback, which adds the row and turns user mode on;
    // getoptions also needs the handle stored next.
    usertree.setimage(found, 3);
    chosenset = found;
    return 0;
}

// Takes the first line of the clipboard as a command to recall. An empty line is no error and
// changes nothing; a clipboard that cannot be opened gives -1.
int caggcosdlg::paste() {
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax);
    clip.getline(line.data(), kcmdmax);
    line[std::strcspn(line.data(), "\r\n")] = 0;
    const std::string text = aggsplit::trim(line.data(), " \t");
    return text.empty() ? 0 : cqdialog::recallcmd(text.c_str(), 1);
}

// ---- search, menus, refresh ----

int caggcosdlg::onsearch(int button) {
    static constexpr struct {
        int button, edit, tree;
    } kmap[] = {{kindsearch, kindfind, kindtree},
                {kownsearch, kownfind, kowntree},
                {kidxsearch, kidxfind, kidxtree},
                {kusersearch, kuserfind, kusertree}};
    for (const auto& m : kmap) {
        if (m.button != button) continue;
        char text[20000] = "";
        GetDlgItemText(m.edit, text, sizeof text);
        if (!text[0]) return 0;
        ctreectrl* tree = m.tree == kindtree   ? &indtree
                          : m.tree == kowntree ? &owntree
                          : m.tree == kidxtree ? &idxtree
                                               : &usertree;
        if (!searchtree(tree, text, 0)) {
            MessageBeep(MB_ICONINFORMATION);
            AfxMessageBox("Search string not found");
            if (CWnd* e = GetDlgItem(m.edit)) e->SetFocus();
        }
        return 0;
    }
    return 0;
}

int caggcosdlg::treemenu(ctreectrl* tree, CPoint screen) {
    // The menu's command reaches OnCommand without saying which tree it was opened on, so the tree
    // is remembered here for oncollapseall and onunselectall.
    menutree = tree;
    CMenu menu;
    if (!menu.LoadMenu(kmenu)) return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup) return 0;
    // Positions count from 0, so this takes out the third entry.
    popup->RemoveMenu(2, MF_BYPOSITION);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    return 0;
}

void caggcosdlg::OnTreeRClick(NMHDR* nm, LRESULT* result) {
    *result = 0;
    // The message map sends right clicks from three trees here, so what is neither industry nor
    // ownership is the index tree.
    ctreectrl* tree = nm->idFrom == static_cast<UINT_PTR>(kindtree)   ? &indtree
                      : nm->idFrom == static_cast<UINT_PTR>(kowntree) ? &owntree
                                                                      : &idxtree;
    CPoint pt;
    // TrackPopupMenu expects screen coordinates, and that is what GetCursorPos delivers.
    GetCursorPos(&pt);
    treemenu(tree, pt);
}

BOOL caggcosdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // For WM_COMMAND a zero lp means a menu or accelerator rather than a control, so a control
    // with the same id is still passed to the base class.
    if (lp == 0 && LOWORD(wp) == kcollapse) {
        oncollapseall();
        return TRUE;
    }
    if (lp == 0 && LOWORD(wp) == kunselect) {
        onunselectall();
        return TRUE;
    }
    return cqdialog::OnCommand(wp, lp);
}

int caggcosdlg::oncollapseall() {
    if (menutree) collapsetree(menutree);
    return 0;
}

int caggcosdlg::onunselectall() {
    if (!menutree) return 0;
    // The index tree takes the same separate way as in clearpage, through the manager.
    if (menutree == &idxtree)
        unmarkindex();
    else
        menutree->setallimages(0);
    return 0;
}

// The chosen set is released before the listing is fetched, while its item still exists. Reloading
// deletes the items, and the set's row and count would otherwise stay behind. If the download
// fails, the old sets remain with none chosen.
int caggcosdlg::onrefreshusersets() {
    if (usermode) {
        if (chosenset) usertree.setimage(chosenset, 4);
        chosenset = nullptr;
        usermode = 0;
    }
    return loadusersets();
}
