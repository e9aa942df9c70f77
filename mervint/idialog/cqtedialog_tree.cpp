// cidialog::cqtedialog: the expression tree and list (filled from the tree
// file and the user-expression file), checking items, the selection list,
// the tree or list view and the level commands of menu 413.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "expr/macexp.h"
#include "frame/ctlmngr.h"
#include "idialog/cqtedialog.h"
#include "mfc/wnd/cursor.h"
#include "textutil/natnum.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"
#include "udexpr/umafile.h"
#include "win32/files.h"

namespace {

// The tree's and the list's images 0 to 3 (the class's kicons are the tabs').
constexpr UINT ktreeicons[] = {151, 156, 353, 441};
// The length of loadexptree's line buffer, which readline is given as its limit; the user file has
// its own limit, kumaline.
constexpr int ktreeline = 2000;
// Level codes are cut to this length before they are split, so digits beyond it have no effect on
// an item's value or level.
constexpr int kcodemax = 199;
constexpr int kfieldmax = 200;
constexpr int kpartsmax = 20;
// A "##_REM_##" line with more widths than this is skipped whole, not cut, so the widths in force
// stay as they were.
constexpr int kwidthsmax = 10;

// Splits text at sep into at most max parts (the last keeps the rest).
std::vector<std::string> splitat(const std::string& text, char sep, int max) {
    // The result has at least one part, since the remainder is pushed even when it is empty.
    // "a|b|c" split at "|" with max 2 gives "a" and "b|c"; with max 3 or more it gives three
    // parts.
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (static_cast<int>(parts.size()) + 1 < max) {
        const std::size_t at = text.find(sep, from);
        if (at == std::string::npos) break;
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The segments of a level code, at most ten; the code cut to 199.
std::vector<std::int32_t> segments(const char* code, const int (&widths)[cidialog::cqtedialog::klevels]) {
    std::vector<std::int32_t> out;
    if (!code) return out;
    // Widths of 2 and 2 cut the code "0102" into "01" and "02". The last segment may be shorter
    // than its width when the code ends early.
    const std::string c = std::string(code).substr(0, kcodemax);
    std::size_t at = 0;
    for (int i = 0; i < cidialog::cqtedialog::klevels && at < c.size(); ++i) {
        const int w = widths[i] > 0 ? widths[i] : 0;
        // A width of zero, or a negative one taken as zero, adds a 0 segment and ends the loop,
        // because at could not move on. codevalue and codelevel both read a 0 segment as the end
        // of the code.
        out.push_back(w > 0 ? mtol(c.c_str() + at, w) : 0);
        at += static_cast<std::size_t>(w);
        if (w == 0) break;
    }
    return out;
}

}  // namespace

// A list row carries the handle of its tree item as its data, which is how the lists and the tree
// find each other. A row must therefore go whenever its item is deleted, or this would return a
// dead handle.
HTREEITEM cidialog::cqtedialog::itemof(clistctrl::data_t data) {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}
clistctrl::data_t cidialog::cqtedialog::dataof(HTREEITEM item) {
    return static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item));
}

// The value is the last segment before the first zero: segments 3, 12, 0 give 12. A null or empty
// code, or one that starts with a zero segment, gives -1.
int cidialog::cqtedialog::codevalue(const char* code, const int (&widths)[klevels]) {
    const std::vector<std::int32_t> segs = segments(code, widths);
    if (segs.empty() || segs[0] == 0) return -1;
    int value = segs[0];
    for (std::int32_t s : segs) {
        if (s == 0) break;
        value = s;
    }
    return value;
}

// Counts the segments before the first zero and takes one off: segments 3, 12, 0 give level 1 and
// a single segment gives level 0. A code without a usable first segment gives -1, which
// loadexptree treats as top level.
int cidialog::cqtedialog::codelevel(const char* code, const int (&widths)[klevels]) {
    int n = 0;
    for (std::int32_t s : segments(code, widths)) {
        if (s == 0) break;
        ++n;
    }
    return n - 1;
}

char* cidialog::cqtedialog::strdropchr(char* text, char c) {
    if (!text) return text;
    // The text is packed in place; out never gets ahead of p, so no character is overwritten
    // before it has been read.
    char* out = text;
    for (const char* p = text; *p; ++p)
        if (*p != c) *out++ = *p;
    *out = 0;
    return text;
}

// Just the direct children of usergroup count. The group item itself, the items of the tree file
// and a null handle all answer 0, and so does every item while there is no group.
int cidialog::cqtedialog::isuseritem(HTREEITEM item) {
    return item && usergroup && tree.GetSafeHwnd() && tree.GetParentItem(item) == usergroup ? 1 : 0;
}

// ---- hooks of the tree file ----

int cidialog::cqtedialog::skipfldline(char* const*, int) { return 0; }
// A non-zero answer makes loadexptree show the description alone, without "[name]". The double
// click and the selection list take the name from those brackets, so such an item offers them
// none.
int cidialog::cqtedialog::plainitemtext(char* const*, int) { return 0; }
int cidialog::cqtedialog::itemimage(char* const*, int) { return 0; }
// Asked by toggleitem for images other than 0, as 0 goes straight to 1. Here 1 goes back to 0 and
// everything else becomes 1.
int cidialog::cqtedialog::nextimage(int image) { return image == 1 ? 0 : 1; }

// ---- filling the views ----

int cidialog::cqtedialog::clearviews() {
    // The lists are emptied along with the tree because their rows hold handles of its items.
    if (explist.GetSafeHwnd()) explist.DeleteAllItems();
    if (sellist.GetSafeHwnd()) sellist.DeleteAllItems();
    if (tree.GetSafeHwnd()) tree.deleteall();
    // The tree's items are gone: the user group item is made again.
    usergroup = nullptr;
    // An edit in progress points at an item that no longer exists, so edit mode ends here.
    editeditem = nullptr;
    return 0;
}

// Makes the group on first need and returns the existing one after that, so callers may ask for it
// before each insertion. Null means that there is no tree window or the insertion failed.
static HTREEITEM makeusergroup(cidialog::cqtedialog* page) {
    if (!page->usergroup && page->tree.GetSafeHwnd())
        page->usergroup = page->tree.insertitem(-1, nullptr, cidialog::cqtedialog::kuseritem,
                                                cidialog::cqtedialog::kusergroup, 0, 0);
    return page->usergroup;
}

// The order matters: the tree file is loaded first because that clears all views, then the group
// is made, then userpath is set, and only then are the user's expressions refreshed, as their
// loading reads userpath and compares names with the rows already listed.
int cidialog::cqtedialog::initviews() {
    // The image list and the columns below are made only when absent, so a second call does not
    // add icons or columns twice.
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1))
        for (UINT icon : ktreeicons) images.Add(AfxLoadIconRes(icon));
    if (tree.GetSafeHwnd()) {
        tree.SetImageList(&images, TVSIL_NORMAL);
        tree.bindudlr();
    }
    if (explist.GetSafeHwnd()) {
        explist.SetImageList(&images, LVSIL_SMALL);
        if (explist.getcolumncount() == 0) {
            explist.insertcolumn(0, "Selected Expression(s): (0)", 'l', 400, 0);
            // The unit column has no width: the unit travels with the row without being shown.
            explist.insertcolumn(1, "Unit", 'l', 0, 0);
        }
    }
    if (sellist.GetSafeHwnd() && sellist.getcolumncount() == 0) {
        sellist.insertcolumn(0, "Selected Epression Names", 'l', 300, 0);
        sellist.insertcolumn(1, "Selected Expression Desc", 'l', 300, 0);
    }
    loadexptree(getaindfile());
    makeusergroup(this);
    if (!*userpath) strncpyz(userpath, getumafile());
    refreshuserexprs();
    if (explist.GetSafeHwnd()) {
        CRect r;
        explist.GetClientRect(&r);
        // The first column takes the full client width, as measured after the rows are in and a
        // scroll bar may have narrowed it.
        explist.SetColumnWidth(0, r.Width());
        explist.SetColumnWidth(1, 0);
    }
    return 0;
}

int cidialog::cqtedialog::loadexptree(const char* path) {
    if (!path) path = "";
    // Only the first path is remembered, even when its file then cannot be read; later loads leave
    // treepath alone.
    if (!*treepath) strncpyz(treepath, path);
    clearviews();
    // The latest item seen at each level, so that the next deeper line can be hung under it. The
    // file must therefore list a parent before its children.
    HTREEITEM parents[20] = {};
    if (!tree.GetSafeHwnd()) return -1;
    tree.SetRedraw(FALSE);
    // Stays -1 unless the file could be opened. No return follows until redrawing is switched on
    // again at the end.
    int rc = -1;
    ::umafile file;
    if (*path && win32::access(path, 4) == 0 && file.open(path, "rb") == 0) {
        rc = 0;
        std::vector<char> line(ktreeline);
        while (file.readline(line.data(), ktreeline) == 0) {
            const std::string text(line.data());
            if (text.find("##_PROPERTY_##") != std::string::npos) continue;
            if (strmatch(line.data(), "##_REM_##", 1, -1)) {
                // The text between the first and the second "=" holds the level widths: "2,2,3"
                // sets the first three and leaves the later entries as they were. They apply from
                // the next line on, so this line has to precede the codes it describes.
                const std::vector<std::string> eq = splitat(text, '=', kpartsmax);
                if (eq.size() < 2) continue;
                const std::vector<std::string> w = splitat(eq[1], ',', kpartsmax);
                if (static_cast<int>(w.size()) > kwidthsmax) continue;
                for (std::size_t i = 0; i < w.size(); ++i) levelw[i] = std::atoi(w[i].c_str());
                continue;
            }
            std::vector<std::string> f = splitat(text, '|', kfieldmax);
            // Fields 0, 1 and 4 are the code, the description and the unit and must be there;
            // field 5, the name, may be missing. The others are seen by the hooks alone.
            if (f.size() < 5) continue;
            std::vector<char*> ptrs;
            // The pointers lead into the strings of f, so f must not be resized or reassigned
            // while the hooks use them.
            for (std::string& s : f) ptrs.push_back(s.data());
            const int n = static_cast<int>(ptrs.size());
            if (skipfldline(ptrs.data(), n)) continue;
            const std::string& code = f[0];
            const std::string& desc = f[1];
            const std::string& unit = f[4];
            const std::string name = f.size() > 5 ? f[5] : "";
            const std::string itemtext =
                !name.empty() && plainitemtext(ptrs.data(), n) == 0 ? desc + "[" + name + "]" : desc;
            const int level = codelevel(code.c_str(), levelw);
            // A missing level parent puts the line at the top level.
            HTREEITEM parent = level > 0 && level - 1 < 20 ? parents[level - 1] : nullptr;
            const int image = itemimage(ptrs.data(), n);
            HTREEITEM item =
                tree.insertitem(-1, parent, codevalue(code.c_str(), levelw), itemtext.c_str(), image, image);
            if (!item) continue;
            if (level >= 0 && level < 20) {
                parents[level] = item;
                // Deeper entries belong to the previous branch. After levels 0, 1, 2 and then 1
                // again, a level 3 line finds no level 2 parent and goes to the top instead of
                // under the old branch.
                for (int deeper = level + 1; deeper < 20; ++deeper) parents[deeper] = nullptr;
            }
            // Lines without a name are headings: they appear in the tree but get no row in the
            // list.
            if (!name.empty() && explist.GetSafeHwnd()) {
                const std::string rec = "|~|" + std::to_string(dataof(item)) + "||" + itemtext + "~" + unit;
                explist.addrow(rec.c_str(), 0, 1, image);
            }
        }
        file.close();
        if (HTREEITEM first = tree.GetRootItem()) tree.Expand(first, TVE_EXPAND);
    }
    tree.SetRedraw(TRUE);
    tree.Invalidate();
    return rc;
}

void cidialog::cqtedialog::loaduserexprs(const char* text) {
    // The text is a mere switch: any non-empty string loads the file at userpath, and null or
    // empty does nothing.
    if (!text || !*text) return;
    ::umafile file;
    if (file.open(userpath, "rb") == 0) {
        std::vector<char> line(kumaline);
        auto rec = std::make_unique<umarec>();
        while (file.readline(line.data(), kumaline) == 0) {
            readumarec(*rec, line.data(), 1);
            // Punctuation other than "_" becomes a blank, then blanks go.
            for (char* p = rec->name; *p; ++p) {
                const unsigned char c = static_cast<unsigned char>(*p);
                if (c == '\r' || c == '\n' || c == '\f' || (c >= 33 && c <= 47) || (c >= 58 && c <= 64) ||
                    (c >= 91 && c <= 94) || c == 96 || (c >= 123 && c <= 126))
                    *p = ' ';
            }
            // A name such as "my-rate %1" ends up as "myrate1". Dropping the blanks can leave
            // nothing, hence the test that follows.
            strdropchr(rec->name, ' ');
            if (!*rec->name || !*rec->value) continue;
            const std::string key = std::string("[") + rec->name + "]";
            // The brackets make this a match of the whole name: "[rate]" is not found in a text
            // ending in "[rate2]". The first of two equal names wins, and a name from the tree
            // file wins over the user's.
            if (findinlist(&explist, key.c_str(), 0, 1, 0) >= 0) continue;
            HTREEITEM group = makeusergroup(this);
            if (!group) break;
            const std::string itemtext =
                std::string(*rec->desc ? rec->desc : "usermacro") + "[" + rec->name + "]";
            HTREEITEM item = tree.insertitem(-1, group, itemcounter, itemtext.c_str(), 0, 0);
            if (!item) continue;
            // Advanced only once the item exists, so a failed insertion uses up no number.
            // putexpritem draws from the same counter.
            ++itemcounter;
            if (explist.GetSafeHwnd()) {
                const std::string row =
                    "|~|" + std::to_string(dataof(item)) + "||" + itemtext + "~" + rec->unit;
                explist.addrow(row.c_str(), 0, 1, 0);
            }
            if (host) host->exprchanged = 1;
        }
        file.close();
    }
    // Done even when the user file could not be opened, so that the expander is told to read its
    // file on every reload.
    if (expander) expander->loadfile(getumafile(), 1);
}

// ---- checking ----

void cidialog::cqtedialog::toggleitem(ctreectrl* t, clistctrl* l, HTREEITEM item, int subtree, int force) {
    if (!t || !item || !t->GetSafeHwnd()) return;
    int image = 0;
    if (t->getimage(&image, item) != 0) return;
    CWaitCursor wait;
    // The new image is worked out once, from the item clicked, and given to the whole subtree. An
    // unchecked parent with some checked children thus ends with all of them checked, not with
    // each one flipped.
    const int next = force ? 1 : image == 0 ? 1 : nextimage(image);
    for (HTREEITEM it = item; it; it = subtree ? t->nextitem(it, item) : nullptr) {
        t->setimage(it, next);
        // The selection list is not touched here; maychangeimage adds and removes its rows
        // according to the image.
        if (l && l->GetSafeHwnd() && l->findbydata(dataof(it)) >= 0) l->setimagebydata(dataof(it), next);
    }
}

void cidialog::cqtedialog::updateselcount() {
    if (!explist.GetSafeHwnd()) return;
    CRect r;
    explist.GetClientRect(&r);
    char spec[100];
    // The count comes from the rows of sellist, so this has to be called after a row was added or
    // removed, not before.
    std::snprintf(spec, sizeof spec, "|.|0.Selected Expressions: (%d)..%d",
                  sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0, r.Width());
    explist.setcolumns(spec);
    explist.SetColumnWidth(0, r.Width());
    explist.SetColumnWidth(1, 0);
}

int cidialog::cqtedialog::unselectall() {
    if (!sellist.GetSafeHwnd() || sellist.GetItemCount() == 0 || !tree.GetSafeHwnd()) return 0;
    // Set for the length of the walk only; there is no return between this and the reset.
    bulk = 1;
    {
        CWaitCursor wait;
        for (HTREEITEM it = tree.GetRootItem(); it; it = tree.nextitem(it)) {
            int image = 0;
            // Only image 1 is taken back to 0; items with other images keep them.
            if (tree.getimage(&image, it) != 0 || image != 1) continue;
            tree.setimage(it, 0);
            if (explist.GetSafeHwnd() && explist.findbydata(dataof(it)) >= 0)
                explist.setimagebydata(dataof(it), 0);
        }
    }
    bulk = 0;
    return 0;
}

// ---- the callbacks ----

int cidialog::cqtedialog::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon,
                                            int modifier, int, int) {
    // Only a click on the icon checks the item; modifier 1 extends it to the whole subtree.
    if (item && onicon) page_->toggleitem(&page_->tree, &page_->explist, item, modifier == 1 ? 1 : 0, 0);
    return 0;
}

int cidialog::cqtedialog::ctcb::lbuttondblclk(void*, HTREEITEM item, data_t, const char* text, int, int, int,
                                              int) {
    char name[2000];
    if (item && getbracketed(name, text) == 0 && *name) page_->inserttext(name);
    return 0;
}

int cidialog::cqtedialog::ctcb::maychangeimage(void*, HTREEITEM item, data_t, const char* text, int image) {
    cqtedialog* p = page_;
    if (image == 0) {
        if (p->sellist.GetSafeHwnd()) p->sellist.deletebydata(dataof(item));
        p->updateselcount();
    } else if (image == 1) {
        char copy[2000];
        strncpyz(copy, text ? text : "");
        const std::vector<std::string> parts = splitat(copy, '[', kpartsmax);
        // Exactly two parts are needed: "Price[px]" gives the name "px" and the description
        // "Price". A heading without "[" or a text with a second "[" gets no row in the selection
        // list.
        if (parts.size() == 2 && p->sellist.GetSafeHwnd()) {
            std::string name = parts[1];
            if (!name.empty() && name.back() == ']') name.pop_back();
            const std::string rec = "|~|" + std::to_string(dataof(item)) + "||" + name + "~" + parts[0];
            // Giving image 1 to an item already selected must not add a second row for it.
            if (p->sellist.findbydata(dataof(item)) < 0) p->sellist.addrow(rec.c_str(), 0, 1, -2);
            p->updateselcount();
            // Opens every ancestor, so an item checked from the list can be seen in the tree as
            // well.
            for (HTREEITEM up = p->tree.GetParentItem(item); up; up = p->tree.GetParentItem(up))
                p->tree.Expand(up, TVE_EXPAND);
        }
    }
    if (p->explist.GetSafeHwnd()) p->explist.Invalidate();
    if (p->tree.GetSafeHwnd()) p->tree.Invalidate();
    return 0;
}

// The row's data leads to the tree item, so a click here does the same as one in the tree; with
// modifier 1 even the item's subtree is checked, although the list shows no levels.
int cidialog::cqtedialog::clcb::onlbuttondown(CWnd*, int row, clistctrl::data_t data, const char*,
                                              int onimage, int modifier, int, int) {
    if (row >= 0 && onimage)
        page_->toggleitem(&page_->tree, &page_->explist, itemof(data), modifier == 1 ? 1 : 0, 0);
    return 0;
}

int cidialog::cqtedialog::clcb::onlbuttondblclk(CWnd*, int row, clistctrl::data_t data, const char*, int, int,
                                                int, int) {
    // A row whose data is the list's "none" value has no tree item behind it, so it must not be
    // turned into a handle.
    if (row < 0 || data == page_->explist.nonevalue()) return 0;
    char text[2000], name[2000];
    if (page_->tree.getitemtext(text, itemof(data)) == 0 && getbracketed(name, text) == 0 && *name)
        page_->inserttext(name);
    return 0;
}

// ---- the view ----

void cidialog::cqtedialog::onchangeview() {
    if (!tree.GetSafeHwnd() || !explist.GetSafeHwnd()) return;
    // The tree's visibility is the only record of which view is active; the button's text names
    // the other view.
    if (tree.IsWindowVisible()) {
        explist.ShowWindow(SW_SHOW);
        tree.ShowWindow(SW_HIDE);
        SetDlgItemText(kchangeview, "Tree &View");
    } else {
        tree.ShowWindow(SW_SHOW);
        explist.ShowWindow(SW_HIDE);
        SetDlgItemText(kchangeview, "List &View");
    }
    // Delete stays off until updateexpbuttons has judged the new view's selection; with nothing
    // selected it remains off.
    if (CWnd* d = GetDlgItem(kdelete)) d->EnableWindow(FALSE);
    HTREEITEM item = nullptr;
    if (explist.IsWindowVisible()) {
        const int row = explist.GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0) item = itemof(explist.getitemdata(row));
    } else {
        item = tree.GetSelectedItem();
    }
    if (item) updateexpbuttons(item);
}

// ---- the level walks ----

int cidialog::cqtedialog::itemdepth(HTREEITEM item) {
    if (!item || !tree.GetSafeHwnd()) return -1;
    int depth = 0;
    for (HTREEITEM up = tree.GetParentItem(item); up; up = tree.GetParentItem(up)) ++depth;
    return depth;
}

void cidialog::cqtedialog::selectdepth(HTREEITEM item, int depth, int orleaves) {
    if (!item) return;
    CWaitCursor wait;
    for (HTREEITEM it = item; it; it = tree.nextitem(it, item)) {
        const int d = itemdepth(it);
        // The depth counts from the top of the tree, not from item. With orleaves, a branch that
        // ends early counts as reached: for depth 3, a childless item at depth 2 is toggled too.
        if (d == depth || (orleaves && d < depth && !tree.ItemHasChildren(it)))
            toggleitem(&tree, &explist, it, 0, 0);
    }
}

void cidialog::cqtedialog::selectleaves(HTREEITEM item) {
    if (!item) return;
    CWaitCursor wait;
    // An item without children is its own leaf. Each leaf flips by its own state, so a mixed
    // selection stays mixed.
    for (HTREEITEM it = item; it; it = tree.nextitem(it, item))
        if (!tree.ItemHasChildren(it)) toggleitem(&tree, &explist, it, 0, 0);
}

void cidialog::cqtedialog::selectalldepth(HTREEITEM item, int depth, int subtree) {
    CWaitCursor wait;
    std::vector<HTREEITEM> tops;
    if (!item || item == TVI_ROOT) {
        for (HTREEITEM t = tree.GetRootItem(); t; t = tree.GetNextSiblingItem(t)) tops.push_back(t);
    } else {
        // Any other item stands for its whole top level branch: the walk starts at its topmost
        // ancestor, not at the item.
        HTREEITEM top = item;
        while (HTREEITEM up = tree.GetParentItem(top)) top = up;
        tops.push_back(top);
    }
    for (HTREEITEM top : tops) {
        // Pre-order, not entering items deeper than the depth.
        std::vector<HTREEITEM> stack{top};
        while (!stack.empty()) {
            HTREEITEM it = stack.back();
            stack.pop_back();
            const int d = itemdepth(it);
            if (d == depth) toggleitem(&tree, &explist, it, subtree, 0);
            if (d >= depth) continue;
            std::vector<HTREEITEM> kids;
            for (HTREEITEM c = tree.GetChildItem(it); c; c = tree.GetNextSiblingItem(c)) kids.push_back(c);
            // Pushed in reverse so that the first child is popped first: for children A and B, B
            // goes on the stack before A.
            for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back(*k);
        }
    }
}

namespace {

// "Select Level" 2 to 6 and their "or Last" forms: the levels below.
constexpr UINT klevelcmds[] = {ID_SEL_LEVEL2, ID_SEL_LEVEL3, ID_SEL_LEVEL4, ID_SEL_LEVEL5, ID_SEL_LEVEL6};
// Must match klevelcmds index for index, because onlevelcmd uses one index for both and tells them
// apart only for the "or Last" flag.
constexpr UINT kleaflevelcmds[] = {ID_SEL_ORLAST2, ID_SEL_ORLAST3, ID_SEL_ORLAST4, ID_SEL_ORLAST5,
                                   ID_SEL_ORLAST6};
// The index is the depth itself, so the first command means the top level items.
constexpr UINT kalllevelcmds[] = {ID_SEL_ALLLEVELS1, ID_SEL_ALLLEVELS2, ID_SEL_ALLLEVELS3,
                                  ID_SEL_ALLLEVELS4, ID_SEL_ALLLEVELS5, ID_SEL_ALLLEVELS6};
// Used as a range, with the level taken from the distance to the first, so these ids have to be
// consecutive.
constexpr UINT kexpandfirst = ID_SEL_EXPAND1, kexpandlast = ID_SEL_EXPAND6;
constexpr UINT kleaves = ID_SEL_LAST, kcollapse = ID_SEL_COLLAPSEALL, kunselect = ID_SEL_UNSELECTALL;

}  // namespace

void cidialog::cqtedialog::onlevelcmd(UINT id) {
    if (!tree.GetSafeHwnd()) return;
    HTREEITEM sel = tree.GetSelectedItem();
    for (int i = 0; i < 5; ++i) {
        if (id == klevelcmds[i] || id == kleaflevelcmds[i]) {
            // The depth is relative to the selected item: with a selection at depth 1,
            // ID_SEL_LEVEL3 has index 1 and toggles items at depth 1 + 1 + 1 = 3.
            if (sel) selectdepth(sel, itemdepth(sel) + 1 + i, id == kleaflevelcmds[i] ? 1 : 0);
            return;
        }
    }
    for (int i = 0; i < 6; ++i)
        if (id == kalllevelcmds[i]) {
            selectalldepth(TVI_ROOT, i, 0);
            return;
        }
    if (id == kleaves) {
        if (sel) selectleaves(sel);
    } else if (id >= kexpandfirst && id <= kexpandlast) {
        expandlevel = static_cast<int>(id - kexpandfirst);
        tree.SetRedraw(FALSE);
        tree.expandtolevel(expandlevel);
        tree.SetRedraw(TRUE);
        tree.Invalidate();
    } else if (id == kcollapse) {
        {
            CWaitCursor wait;
            SetRedraw(FALSE);
            collapsetree(&tree);
            expandlevel = 0;
            SetRedraw(TRUE);
            Invalidate();
        }
        // Closing a branch can move the selection to a parent, so the buttons are set for whatever
        // is selected now.
        updateexpbuttons(tree.GetSelectedItem());
    } else if (id == kunselect) {
        unselectall();
    }
}
