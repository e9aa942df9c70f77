// entpicker: the controls, marks, views, codes and recall of the entity
// picker (its searches, menus and events are in entpicker_cmds.cpp).
#include "groupq/entpicker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include "qkit/selcmds.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/cqdialog.h"
#include "textutil/ascii.h"

// Keeps one set of picks in step across three controls: the tree image is the mark, and the flat
// list's icons and the selection list's rows follow it. Clicks in both views go through togglemark
// to mark, and the tree's image callback keeps the selection rows current before the heading is
// rewritten from their count. recordrange and getcodes turn marks into a code list; selectcodes
// turns such a list back into marks. The controls are bound first, then setup runs, and load needs
// a manager to fill them.
centpicker::ctcb::~ctcb() = default;
centpicker::clcb::~clcb() = default;

int centpicker::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                                  int) {
    if (!onicon) return 0;
    CWaitCursor wait;
    // Modifier 1 widens the click to the subtree, whose items all take the clicked item's new
    // state instead of flipping one by one.
    picker_->togglemark(item, modifier == 1 ? 1 : 0, 0);
    return 0;
}

int centpicker::ctcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    selcmds::followtick(picker_->tree, picker_->selected, item, text, image, -2);
    return 0;
}

int centpicker::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*, int onimage,
                                    int modifier, int, int) {
    if (!onimage || row < 0) return 0;
    CWaitCursor wait;
    // A row's data is its tree item, so a click here takes the same path as one in the tree.
    picker_->togglemark(selcmds::toitem(data), modifier == 1 ? 1 : 0, 0);
    return 0;
}

// ---- life ---------------------------------------------------------------------------------------

centpicker::centpicker(cqdialog* dlg, const conf& c) noexcept : cf(c), dlg_(dlg) {}

centpicker::~centpicker() = default;

void centpicker::bind(CDataExchange* dx) {
    // A dialog may lack any of the three controls; one that is not bound has no window, which is
    // why the other methods test GetSafeHwnd first.
    if (dlg_->hasctl(cf.tree)) DDX_Control(dx, cf.tree, tree);
    if (dlg_->hasctl(cf.list)) DDX_Control(dx, cf.list, list);
    if (dlg_->hasctl(cf.selected)) DDX_Control(dx, cf.selected, selected);
}

int centpicker::setup() {
    treelevel = listlevel = 0;
    // Made once, so a second setup adds no further icons. The order of adding makes index 0 the
    // unmarked icon and 1 the marked one.
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1)) {
        images.Add(AfxLoadIconRes(kiconoff));
        images.Add(AfxLoadIconRes(kiconon));
    }
    if (tree.GetSafeHwnd()) {
        tree.SetImageList(&images, TVSIL_NORMAL);
        tree.bindudlr();
    }
    if (list.GetSafeHwnd()) {
        list.setqualifier(&lcb, dlg_);
        list.SetImageList(&images, LVSIL_SMALL);
    }
    for (int id : {cf.autoedit, cf.searchedit})
        if (auto* edit = static_cast<CEdit*>(dlg_->GetDlgItem(id))) edit->SetLimitText(ktextsize - 1);
    showtree();
    return 0;
}

// The controls are emptied before the assignment frees the earlier manager. Clearing lent_ matters
// as well: manager() falls back to it when mngr_ is null.
void centpicker::setmanager(std::unique_ptr<ctlmngr> m) {
    if (tree.GetSafeHwnd()) tree.DeleteAllItems();
    if (list.GetSafeHwnd()) list.DeleteAllItems();
    if (selected.GetSafeHwnd()) selected.DeleteAllItems();
    mngr_ = std::move(m);
    lent_ = nullptr;
}

void centpicker::lendmanager(ctlmngr* m) {
    setmanager(nullptr);
    // Must follow setmanager, which sets lent_ to null.
    lent_ = m;
}

int centpicker::load() {
    // Columns are added only while there are none, so load can run again without doubling them.
    if (list.GetSafeHwnd() && list.getcolumncount() == 0) {
        CRect r;
        list.GetWindowRect(&r);
        list.insertcolumn(0, cf.listtitle, 'l', r.Width() * 51 / 100, 0);
        list.insertcolumn(1, cf.codetitle, 'l', 0, 0);
    }
    if (selected.GetSafeHwnd() && selected.getcolumncount() == 0)
        selected.insertcolumn(0, cf.firstcaption, 'l', 400, 0);
    treelevel = listlevel = 1;
    if (!manager() || !tree.GetSafeHwnd()) return -1;
    manager()->filltree(&tree, 1);
    if (list.GetSafeHwnd()) {
        // Filled after the tree, because the rows stand for tree items and carry their handles.
        manager()->filllist(&list, &tree, manager()->getlevelcount(), cf.listtitle, 0);
        CRect r;
        list.GetClientRect(&r);
        // Set after the filling, from the client width, which leaves out a vertical scroll bar
        // that the rows may have brought.
        list.SetColumnWidth(0, r.Width());
        list.SetColumnWidth(1, 0);
    }
    return 0;
}

// ---- marks --------------------------------------------------------------------------------------

int centpicker::mark(HTREEITEM item, int subtree, int force) {
    if (!item || !tree.GetSafeHwnd()) return -1;
    int image = 0;
    tree.getimage(&image, item);
    // The first item decides for the whole walk: an unmarked parent with some marked children ends
    // with all of them marked, and a marked parent clears them all unless force is set.
    markstate = force || image != 1 ? 1 : 0;
    for (HTREEITEM i = item; i; i = subtree ? tree.nextitem(i, item) : nullptr) {
        tree.setimage(i, markstate);
        if (list.GetSafeHwnd()) list.setimagebydata(selcmds::todata(i), markstate);
    }
    return 0;
}

int centpicker::togglemark(HTREEITEM item, int subtree, int force) {
    if (!item || !tree.GetSafeHwnd()) return -1;
    CWaitCursor wait;
    {
        // The block ends the hold before the heading is written and the controls are redrawn.
        selcmds::holddraw hold(&selected);
        mark(item, subtree, force);
    }
    caption(cf.togglecaption);
    redraw();
    return 0;
}

int centpicker::unselectall() {
    // Each marked item has a selection row, so an empty selection list means there is nothing to
    // clear and the tree walk is spared.
    if (!tree.GetSafeHwnd() || !selected.GetSafeHwnd() || selected.GetItemCount() == 0) return 0;
    CWaitCursor wait;
    {
        selcmds::holddraw hold(&selected);
        for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
            int image = 0;
            // Items whose image cannot be read, or is not 1, are passed over.
            if (tree.getimage(&image, i) != 0 || image != 1) continue;
            tree.setimage(i, 0);
            if (list.GetSafeHwnd()) list.setimagebydata(selcmds::todata(i), 0);
        }
        markstate = 0;
    }
    caption(cf.unselectcaption);
    redraw();
    return 0;
}

int centpicker::delrows() {
    if (!selected.GetSafeHwnd()) return 0;
    // The items are collected first because unmarking deletes selection rows, which would shift
    // the row numbers GetNextItem goes by.
    std::vector<HTREEITEM> picked;
    for (int r = selected.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = selected.GetNextItem(r, LVNI_SELECTED))
        picked.push_back(selcmds::toitem(selected.getitemdata(r)));
    for (HTREEITEM i : picked) togglemark(i, 0, 0);
    return 0;
}

// The format must take two ints, the row count and then the width of column 0. Passing the present
// width back keeps the column as wide as it is. Call this after the rows have changed, or the
// count is stale.
void centpicker::caption(const char* format) {
    if (!selected.GetSafeHwnd() || !format) return;
    char spec[ktextsize + 64];
    // The formats are the dialogs' fixed headings: a count and a width.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(spec, sizeof spec, format, selected.GetItemCount(), selected.GetColumnWidth(0));
#pragma GCC diagnostic pop
    selected.setcolumns(spec);
}

void centpicker::redraw() {
    if (tree.GetSafeHwnd()) tree.Invalidate();
    if (list.GetSafeHwnd()) list.Invalidate();
    if (selected.GetSafeHwnd()) selected.Invalidate();
}

// ---- views --------------------------------------------------------------------------------------

void centpicker::showtree() {
    for (int id : {cf.autoedit, cf.autolabel, cf.list})
        if (CWnd* w = dlg_->GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (int id : {cf.treelabel, cf.tree})
        if (CWnd* w = dlg_->GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    // The button names the view a press leads to, not the one on show.
    if (CWnd* b = dlg_->GetDlgItem(cf.viewbutton)) b->SetWindowText("&List View");
    viewflag = 1;
}

void centpicker::showlist() {
    for (int id : {cf.treelabel, cf.tree})
        if (CWnd* w = dlg_->GetDlgItem(id)) w->ShowWindow(SW_HIDE);
    for (int id : {cf.autoedit, cf.autolabel, cf.list})
        if (CWnd* w = dlg_->GetDlgItem(id)) w->ShowWindow(SW_SHOW);
    if (CWnd* b = dlg_->GetDlgItem(cf.viewbutton)) b->SetWindowText("&Tree View");
    viewflag = 0;
}

// ---- codes --------------------------------------------------------------------------------------

int centpicker::widths(int (&w)[ctlmngr::klevels]) const {
    // Chosen here again because manager() is not const. Without a manager the widths and the total
    // are all 0, and a total of 0 cuts padded codes to nothing.
    ctlmngr* m = mngr_ ? mngr_.get() : lent_;
    for (int i = 0; i < ctlmngr::klevels; ++i) w[i] = m ? m->getwidth(i) : 0;
    return m ? m->gettotallength() : 0;
}

namespace {

// One level's piece of a code: the item's data (modulo 1000 from 1000 up)
// zero-padded to the width; its length.
int segment(char* out, int size, ctreectrl::data_t data, int width) {
    // Data 12007 with width 3 becomes 7 and is written as "007".
    if (data >= 1000) data %= 1000;
    const int n = std::snprintf(out, static_cast<std::size_t>(size), "%0*ld", width, static_cast<long>(data));
    // snprintf gives the length the text would have had, so a piece that was cut counts as size -
    // 1, the characters really in out.
    return n < 0 ? 0 : (n < size ? n : size - 1);
}

}  // namespace

char* centpicker::itemcode(char* buf, int size, HTREEITEM item, const int* w, int total, int pad) {
    if (!buf || size <= 0) return buf;
    buf[0] = 0;
    if (!item || !w || !tree.GetSafeHwnd()) return buf;
    HTREEITEM chain[ctlmngr::klevels];
    int depth = 0;
    // Climbs from the item to its root, so the loop below runs backwards to start with the top
    // level and w[0].
    for (HTREEITEM i = item; i && depth < ctlmngr::klevels; i = tree.GetParentItem(i)) chain[depth++] = i;
    std::string code;
    char piece[32];
    for (int k = depth - 1, level = 0; k >= 0; --k, ++level) {
        ctreectrl::data_t data = 0;
        tree.getitemdata(&data, chain[k]);
        // append takes piece as a pointer, so segment has filled the buffer before it is read,
        // whichever argument is evaluated first.
        code.append(piece, static_cast<std::size_t>(segment(piece, sizeof piece, data, w[level])));
    }
    if (pad) {
        code += cf.padding ? cf.padding : "";
        // With a total of 8, "001002" followed by the padding "0000" is cut to "00100200".
        if (total >= 0 && static_cast<int>(code.size()) > total) code.resize(static_cast<std::size_t>(total));
    }
    std::snprintf(buf, static_cast<std::size_t>(size), "%s", code.c_str());
    return buf;
}

int centpicker::ismarked(void* picker, HTREEITEM item) {
    int image = 0;
    return static_cast<centpicker*>(picker)->tree.getimage(&image, item) == 0 && image == 1 ? 1 : 0;
}

// After a marked item's children: a wholly marked subtree becomes one
// entry at the start of its children's range (their entries dropped);
// otherwise the item's own entry follows its children's. An entry past
// the table is not written; the walk still counts it, so the caller sees
// how many the marks need.
int centpicker::record(void* picker, int first, int next, HTREEITEM item, int, int count, int marked) {
    auto* p = static_cast<centpicker*>(picker);
    // The count includes the item itself. For a parent with two marked leaves, 3 of 3 are marked:
    // the parent overwrites the entry at first and 1 is returned. With a third leaf unmarked, 3 of
    // 4 are: the parent goes to next, after the two leaves, and 3 is returned.
    const bool all = count == marked;
    const int at = all ? first : next;
    if (at >= 0 && at < static_cast<int>(p->items.size())) {
        p->items[static_cast<std::size_t>(at)] = item;
        // A lone leaf is also wholly marked, but its count of 1 keeps it from being flagged as a
        // subtree.
        p->whole[static_cast<std::size_t>(at)] = all && count > 1 ? 1 : 0;
        p->lastentry = at;
    }
    return all ? 1 : next - first + 1;
}

int centpicker::recordrange() {
    const int cap = cf.capacity > 0 ? cf.capacity : 0;
    // Refilled on every call, so no item from an earlier walk stays in the table.
    items.assign(static_cast<std::size_t>(cap), nullptr);
    whole.assign(static_cast<std::size_t>(cap), 0);
    lastentry = -1;
    if (!tree.GetSafeHwnd()) return 0;
    CWaitCursor wait;
    cudlrwtv& u = tree.getudlr();
    return u.visit(u.none(), ismarked, this, record, this, 0, 0);
}

int centpicker::getcodes(char* buf, int size) {
    if (buf && size > 0) buf[0] = 0;
    const int n = recordrange();
    // A count equal to the capacity is refused too, so a capacity of 2000 gives at most 1999
    // codes. The test also keeps the loop below inside items and whole.
    if (n >= cf.capacity) return -2;
    int w[ctlmngr::klevels];
    const int total = widths(w);
    std::string out;
    char code[kcodesize];
    for (int i = 0; i < n; ++i) {
        // A flagged entry is written short with a star, as in "001*"; any other entry gets the
        // padding and the cut to the total.
        const int flagged = whole[static_cast<std::size_t>(i)];
        if (i) out += '|';
        out += itemcode(code, kcodesize, items[static_cast<std::size_t>(i)], w, total, flagged ? 0 : 1);
        if (flagged) out += '*';
    }
    // The test is >= because the terminator needs a place. On -1 a given buf stays the empty
    // string set at the start.
    if (!buf || static_cast<int>(out.size()) >= size) return -1;
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return 0;
}

namespace {

std::string folded(std::string_view s) {
    std::string f(s);
    // Goes through unsigned char so that bytes above 127 do not reach tolower as negative numbers.
    for (char& c : f) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    return f;
}

// The codes of a recall, ready for lookups: whole padded codes, and the
// parts before "*" of subtree codes, folded and grouped by length.
struct recallset {
    // Whole codes are compared with their case as it stands; only prefixes are folded.
    std::unordered_set<std::string> exact;
    std::vector<std::unordered_set<std::string>> prefixes;  // by length
    int anyprefix = 0;

    bool matches(const std::string& code) const {
        if (exact.count(code)) return true;
        if (!anyprefix) return false;
        // Prefixes longer than the code cannot match. The + 1 admits one as long as the code
        // itself, so a code of 8 characters tries lengths 0 to 8. Length 0 comes from a bare "*"
        // and matches every item.
        const std::size_t top = std::min(prefixes.size(), code.size() + 1);
        for (std::size_t len = 0; len < top; ++len)
            if (!prefixes[len].empty() && prefixes[len].count(folded(std::string_view(code).substr(0, len))))
                return true;
        return false;
    }
};

}  // namespace

// Every code of the list is tried against every item, as the codes' order
// does not change which items match: a whole code and a prefix of each
// subtree code's length are looked up per item instead.
int centpicker::selectcodes(const char* codes) {
    if (!codes || !*codes || !tree.GetSafeHwnd()) return 0;
    int w[ctlmngr::klevels];
    const int total = widths(w);
    const std::string pad = cf.padding ? cf.padding : "";
    recallset set;
    int n = 0;
    // n counts the codes taken and stops at the capacity. A "|" at the end adds no code, but an
    // empty one in the middle of the list becomes the padding alone.
    for (const char* p = codes; *p && n < cf.capacity; ++n) {
        const char* end = std::strchr(p, '|');
        std::string_view c(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        p = end ? end + 1 : p + c.size();
        if (const std::size_t star = c.find('*'); star != std::string_view::npos) {
            // The star's position is the prefix length and so the index of its set; what follows
            // the star is ignored.
            if (set.prefixes.size() <= star) set.prefixes.resize(star + 1);
            set.prefixes[star].insert(folded(c.substr(0, star)));
            set.anyprefix = 1;
        } else {
            std::string e(c);
            e += pad;
            // Padded and cut just as the items' codes are below; otherwise the two would not
            // compare equal.
            if (total >= 0 && static_cast<int>(e.size()) > total) e.resize(static_cast<std::size_t>(total));
            set.exact.insert(std::move(e));
        }
    }
    std::vector<HTREEITEM> hits;
    {
        // Pre-order with each level's piece appended to its parent's code.
        std::string code;
        // One entry per level on the current path, holding the code's length up to there. After
        // "001002" the lengths are 3 and 6; for a sibling at depth 1 the code is cut back to "001"
        // and its own "003" gives "001003".
        std::vector<std::size_t> lengths;
        char piece[32];
        HTREEITEM i = tree.GetRootItem();
        int depth = 0;
        while (i) {
            lengths.resize(static_cast<std::size_t>(depth));
            code.resize(depth ? lengths.back() : 0);
            ctreectrl::data_t data = 0;
            tree.getitemdata(&data, i);
            code.append(piece, static_cast<std::size_t>(segment(piece, sizeof piece, data,
                                                                depth < ctlmngr::klevels ? w[depth] : 0)));
            lengths.push_back(code.size());
            std::string full = code + pad;
            if (total >= 0 && static_cast<int>(full.size()) > total)
                full.resize(static_cast<std::size_t>(total));
            // Only collected here and marked after the walk. The walk meets an item once, so one
            // named by several codes is still toggled once.
            if (set.matches(full)) hits.push_back(i);
            if (HTREEITEM c = tree.GetChildItem(i)) {
                i = c;
                ++depth;
                continue;
            }
            // Climbs until an item has a next sibling. Climbing past the top level leaves i null,
            // which ends the outer loop.
            while (i && !tree.GetNextSiblingItem(i)) {
                i = tree.GetParentItem(i);
                --depth;
            }
            if (i) i = tree.GetNextSiblingItem(i);
        }
    }
    // Without a match the heading and the controls are left as they are.
    if (hits.empty()) return 0;
    CWaitCursor wait;
    {
        selcmds::holddraw htree(&tree);
        selcmds::holddraw hsel(&selected);
        // With force 0 an item already marked is unmarked. mark is used instead of togglemark so
        // that the heading and the redraw come once, after all the hits.
        for (HTREEITEM i : hits) mark(i, 0, 0);
    }
    caption(cf.togglecaption);
    redraw();
    return 0;
}
