// cdsgcatdlg: the designation category page of the designation query.
#include "fingov/dsgcatdlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "fingov/dsgpage.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/screen.h"
#include "query/cqdialog.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Lets the user mark designation categories in a tree and turns the marks into code text and back.
// A mark is the item's image, 0 or 1. Clicks and recalled codes both go through toggle, and the
// maychangeimage callback keeps markcount in step for validate. The menu entry for tree 0 shares
// the tree, the manager and the last mark state with the page. setmasters creates the manager, so
// it must come before load, getcategories or markcodes can do anything.
IMPLEMENT_DYNAMIC(cdsgcatdlg, CDialogEx)

BEGIN_MESSAGE_MAP(cdsgcatdlg, CDialogEx)
    ON_WM_SIZE()
    ON_NOTIFY(NM_RCLICK, cdsgcatdlg::ktree, &cdsgcatdlg::OnTreeRClick)
END_MESSAGE_MAP()

namespace {

constexpr int kcodesize = ctlmngr::kcodesize;

// Holds the tree's drawing off while marks change, then repaints it.
class freeze {
public:
    explicit freeze(CWnd& w) : w_(w) { w_.SetRedraw(FALSE); }
    ~freeze() {
        // Runs on every way out of the scope. Changes made while drawing was off were not painted,
        // so the whole tree is invalidated.
        w_.SetRedraw(TRUE);
        w_.Invalidate(TRUE);
    }
    // A copy would turn drawing back on while the first holder still counts on it being off.
    freeze(const freeze&) = delete;
    freeze& operator=(const freeze&) = delete;

private:
    CWnd& w_;
};

}  // namespace

// ---- the tree's callbacks -----------------------------------------------------------------------

int cdsgcatdlg::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                                  int) {
    // Only a click on the icon changes marks; modifier 1 takes the whole branch along.
    if (!page_ || !onicon) return 0;
    CWaitCursor wait;
    page_->toggle(item, modifier == 1 ? 1 : 0, 0);
    return 0;
}

int cdsgcatdlg::ctcb::maychangeimage(void*, HTREEITEM item, data_t, const char*, int image) {
    if (!page_) return 0;
    // Only a change counts: an item set to the image it shows (an
    // unmarked item of a branch being unmarked) leaves the count.
    int now = -1;
    // The old image is read here, so the count relies on this callback running before the tree
    // stores the new one.
    if (page_->tree.getimage(&now, item) == 0 && now == image) return 0;
    if (image == 1) ++page_->markcount;
    if (image == 0) --page_->markcount;
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

cdsgcatdlg::cdsgcatdlg() : CDialogEx(kidd) {
    menus.var.alllevels = 1;
    menus.var.collapsefirst = 1;
    menus.var.inside = 1;
    menus.var.resetlevel = 1;
}

cdsgcatdlg::~cdsgcatdlg() {
    // The window is destroyed while the tree and menus members still exist.
    if (GetSafeHwnd()) DestroyWindow();
}

void cdsgcatdlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    // The exchange can run more than once; the tree is attached only the first time, and only if
    // the control exists.
    if (GetDlgItem(ktree) && !tree.GetSafeHwnd()) DDX_Control(dx, ktree, tree);
}

cqdialog* cdsgcatdlg::host() const { return dsgpage::host(*this); }

int* cdsgcatdlg::stateptr() {
    // Callers write through the pointer, so without a menu entry they get this shared dummy
    // instead of null.
    static int none = 0;
    cselmenu::tree* t = menus.gettree(0);
    return t ? &t->state : &none;
}

BOOL cdsgcatdlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    dsgpage::makemarks(marks, kmarkoff, kmarkon);
    if (tree.GetSafeHwnd()) {
        tree.SetImageList(&marks, TVSIL_NORMAL);
        tree.bindudlr();
    }
    // The entry takes whatever manager exists now, perhaps none; setmasters puts a later one into
    // the same entry.
    cselmenu::tree t;
    t.ctl = &tree;
    t.mngr = mngr_.get();
    menus.settree(0, t);
    return TRUE;
}

BOOL cdsgcatdlg::PreTranslateMessage(MSG* msg) {
    if (dsgpage::forwardkeys(*this, msg)) return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

void cdsgcatdlg::OnSize(UINT type, int cx, int cy) {
    CDialogEx::OnSize(type, cx, cy);
    Invalidate();
}

// ---- the manager and the tree -------------------------------------------------------------------

void cdsgcatdlg::setmasters(const char* masters) {
    dsgpage::readmasters(*this, masters, "-dsgcat", [this](const char* path) {
        // The items of the earlier manager go with it.
        if (tree.GetSafeHwnd()) tree.DeleteAllItems();
        markcount = 0;
        mngr_ = std::make_unique<ctlmngr>(path, kindex, kcodecol, kformat, knamecol, nullptr);
        // Assigning mngr_ destroyed the earlier manager, so the raw pointer in the menu entry has
        // to be replaced as well.
        if (cselmenu::tree* t = menus.gettree(0)) t->mngr = mngr_.get();
    });
}

int cdsgcatdlg::load() {
    // Having no manager or no tree window is not an error: the page simply stays empty.
    if (!mngr_ || !tree.GetSafeHwnd()) return 0;
    if (cselmenu::tree* t = menus.gettree(0)) t->level = 1;
    mngr_->filltree(&tree, 2);
    tree.ModifyStyle(0, TVS_DISABLEDRAGDROP);
    return 0;
}

// ---- marks --------------------------------------------------------------------------------------

int cdsgcatdlg::toggle(HTREEITEM item, int branch, int force) {
    if (!item || !tree.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    int image = 0;
    tree.getimage(&image, item);
    int& state = *stateptr();
    // The given item decides for the whole branch, and force marks it whatever it shows. Take an
    // unmarked item with five items below it, two of them marked: all six end marked and markcount
    // rises by 4. As state is a reference, the result is also what the menu entry remembers.
    state = force || image == 0 ? 1 : 0;
    for (HTREEITEM i = item; i; i = branch ? tree.nextitem(i, item) : nullptr) tree.setimage(i, state);
    return 0;
}

int cdsgcatdlg::unselectall() {
    if (mngr_ && tree.GetSafeHwnd()) mngr_->clearselection(&tree, nullptr, stateptr());
    return 0;
}

int cdsgcatdlg::validate(const char*) {
    // Trusts the running count and does not walk the tree, so marks must change through setimage
    // and its callback.
    if (markcount > 0) return 0;
    showqueryerr(13, 0, ksubject);
    return -1;
}

int cdsgcatdlg::ismarked(void* page, HTREEITEM item) {
    int image = 0;
    static_cast<cdsgcatdlg*>(page)->tree.getimage(&image, item);
    return image;
}

int cdsgcatdlg::recordcode(void* page, int first, int next, HTREEITEM item, int, int items, int passing) {
    auto* self = static_cast<cdsgcatdlg*>(page);
    // A branch whose items all pass is recorded at first, in place of the slots used below it; a
    // partial one goes to next. With first 2 and next 5, 3 of 3 passing gives slot 2 and the
    // answer 1, while 2 of 3 gives slot 5 and the answer 4.
    const bool whole = items == passing;
    const int slot = whole ? first : next;
    // A slot outside the arrays is not stored, but last_ still takes its number, so getcategories
    // can see that there were too many.
    if (slot >= 0 && slot < kslots) {
        self->items_[slot] = item;
        // A single item is not flagged as a whole branch, though all of it passes.
        self->whole_[slot] = whole && items > 1 ? 1 : 0;
    }
    self->last_ = slot;
    return slot - first + 1;
}

int cdsgcatdlg::getcategories(char* buf, int size) {
    // -1 stands for no slot used, so last_ + 1 below is the number of slots.
    last_ = -1;
    std::vector<char> work(kcodessize);
    if (mngr_ && tree.GetSafeHwnd())
        mngr_->selectedcodes(work.data(), kcodessize, &tree, ismarked, this, recordcode, this, &last_, items_,
                             kslots, whole_, kslots, 0, nullptr);
    if (last_ + 1 >= kmaxslots) {
        showqueryerr(14, 0, ksubject);
        return -1;
    }
    if (buf && static_cast<int>(std::strlen(work.data())) < size) std::strcpy(buf, work.data());
    return 0;
}

int cdsgcatdlg::recall(const char* text, int) {
    CWaitCursor wait;
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        // Without this option the marks stay as they are; with it markcodes clears them first,
        // even when the value is empty.
        if (p.key("-categories")) {
            std::vector<char> value(kcodessize);
            p.field(value.data(), kcodessize);
            markcodes(value.data());
        } else {
            p.step();
        }
    }
    return 0;
}

int cdsgcatdlg::markcodes(const char* codes) {
    unselectall();
    if (!mngr_ || !tree.GetSafeHwnd() || !codes || !*codes) return 0;
    std::vector<char*> table(kmaxcodes);
    std::vector<char> space(krecallspace);
    int n = 0, used = 0;
    splitpd(table.data(), &n, kmaxcodes, space.data(), &used, krecallspace, codes, "|");
    // The wanted codes padded once: a "*" code by its part before the star.
    std::vector<std::string> want;
    std::vector<bool> prefix;
    char padded[kcodesize];
    for (int k = 0; k < n; ++k) {
        const char* c = table[static_cast<std::size_t>(k)] ? table[static_cast<std::size_t>(k)] : "";
        // "12*" is kept as "12" and marked as a prefix. It is not padded, since padding would keep
        // it from matching longer codes.
        if (const char* star = std::strchr(c, '*')) {
            want.emplace_back(c, static_cast<std::size_t>(star - c));
            prefix.push_back(true);
        } else {
            // padcode works in one buffer reused for every code, so the result is copied into want
            // at once.
            want.emplace_back(mngr_->padcode(padded, kcodesize, c));
            prefix.push_back(false);
        }
    }
    {
        freeze hold(tree);
        char mine[kcodesize];
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
            // Item codes are fetched in padded form to compare equal with the codes padded above.
            mngr_->itemcode(mine, kcodesize, i, &tree, 1, nullptr);
            for (std::size_t k = 0; k < want.size(); ++k) {
                const bool hit = prefix[k]
                                     ? stricmpn(mine, want[k].c_str(), static_cast<int>(want[k].size())) == 0
                                     : want[k] == mine;
                if (hit) {
                    toggle(i, 0, 0);
                    // toggle flips, so each item may be hit only once. With "12*" and "123" both
                    // wanted, a second hit on item 123 would unmark it again; for the same reason
                    // all marks are cleared before the walk.
                    break;
                }
            }
        }
    }
    return 0;
}

// ---- menus --------------------------------------------------------------------------------------

int cdsgcatdlg::treemenu(CPoint screen) {
    menus.setclickpoint(screen);
    return menus.treepopup(0, screen, this, cselmenu::kmenuitem, cselmenu::kmenulevels);
}

void cdsgcatdlg::OnTreeRClick(NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint pt;
    // The notification carries no position, so the menu opens at the cursor's present screen
    // position.
    GetCursorPos(&pt);
    treemenu(pt);
}

BOOL cdsgcatdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A menu choice has lp 0 and a high word of 0; controls send their window handle in lp, and
    // accelerators send 1 in the high word.
    if (lp == 0 && HIWORD(wp) == 0 && menus.treecommand(LOWORD(wp))) return TRUE;
    return CDialogEx::OnCommand(wp, lp);
}
