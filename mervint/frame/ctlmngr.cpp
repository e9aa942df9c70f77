/*
 * Builds a tree of descriptions from records with hierarchical codes, and carries marks between
 * that tree, a list and texts of codes. The level widths fixed at construction govern both
 * directions: they cut a code into segments when the tree is filled, and they join the item data
 * of an item and its parents into a code again. The master is loaded at construction, while its
 * columns and index are bound only for the time of a fill. A mark is an item's image number; list
 * rows carry the item handle as their data, which is how a mark finds its row. The searches at the
 * end need only the control.
 */
#include "frame/ctlmngr.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/appobjects.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"
#include "textutil/words.h"

namespace {

constexpr char kBlanks[] = " \t";

// Redrawing is a flag of the window, not a counter: holds of one window
// nest here, and only the outermost switches the flag off and back on.
class redrawhold {
public:
    // A null pointer or an object without a window gives a hold that does nothing, so callers can
    // pass an optional list unchecked.
    explicit redrawhold(CWnd* w) : w_(w && w->m_hWnd ? w : nullptr) {
        // The count before the increment decides: an outer hold finds 0 and switches off, a nested
        // one finds 1 and only counts. On the way out 2 becomes 1 without effect, and 1 becomes 0
        // and switches on.
        if (w_ && depth()[w_->m_hWnd]++ == 0) w_->SetRedraw(FALSE);
    }
    ~redrawhold() {
        // The window may have been destroyed during the hold; then there is nothing left to switch
        // on.
        if (!w_ || !::IsWindow(hwnd_())) return;
        if (--depth()[w_->m_hWnd] == 0) {
            // Dropping the entry keeps the table to windows held at the moment, so a handle the
            // system reuses later starts from 0.
            depth().erase(w_->m_hWnd);
            w_->SetRedraw(TRUE);
        }
    }
    redrawhold(const redrawhold&) = delete;
    redrawhold& operator=(const redrawhold&) = delete;

private:
    HWND hwnd_() const { return w_->m_hWnd; }
    static std::unordered_map<HWND, int>& depth() {
        static std::unordered_map<HWND, int> d;
        return d;
    }
    CWnd* w_;
};

// Reads at most width digits of text from off as a number (a short text
// reads as what it has).
int segment(const char* code, int len, int off, int width) {
    int v = 0;
    for (int i = off; i < off + width && i < len; ++i) {
        // The first character that is no digit ends the number: "1a3" at width 3 reads as 1, and
        // "a13" as 0, which the level walks take as the end of the code.
        if (!tu::isdigit(static_cast<unsigned char>(code[i]))) break;
        v = v * 10 + (code[i] - '0');
    }
    return v;
}

// The text trimmed of CR, LF, tab and blank at both ends, then cut to
// 1999 characters: in place when the text ends there, else copied into cut.
const char* trimmed(const char* text, char (&cut)[ctreectrl::ktextsize]) {
    auto trim = [](char c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; };
    const char* b = text;
    while (trim(*b)) ++b;
    std::size_t n = std::strlen(b);
    while (n > 0 && trim(b[n - 1])) --n;
    if (n > static_cast<std::size_t>(ctreectrl::ktextsize - 1)) n = ctreectrl::ktextsize - 1;
    // No copy is needed when nothing follows the kept part. The result then points into the
    // caller's text and lasts only as long as that text.
    if (!b[n]) return b;
    std::memcpy(cut, b, n);
    cut[n] = 0;
    return cut;
}

// An empty prefix agrees with every text; a text shorter than the prefix does not agree.
bool prefixicase(const char* text, const char* prefix) {
    for (; *prefix; ++prefix, ++text)
        if (!*text || tu::tolower(static_cast<unsigned char>(*text)) !=
                          tu::tolower(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

HTREEITEM toitem(clistctrl::data_t data) {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}
// The row keeps the bare handle, so it is good only while the tree item exists; after the tree is
// refilled the list must be filled again.
clistctrl::data_t todata(HTREEITEM item) {
    return static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item));
}

}  // namespace

// ---- construction ------------------------------------------------------------------

ctlmngr::ctlmngr(const char* path, const char* index, const char* codecol, const char* defformat,
                 const char* desccol, const char* extracol) noexcept
    : master_(&own_), own_(path), extra_(&own_) {
    // Only the address of own_ went into master_, so the order of the two members does not matter.
    // Loading has to wait for this body, when own_ is constructed.
    setup(index, codecol, defformat, desccol, extracol);
}

ctlmngr::ctlmngr(crecol::cmaster* master, const char* index, const char* codecol, const char* defformat,
                 const char* desccol, const char* extracol) noexcept
    : master_(master), extra_(master) {
    // The caller's master is kept by pointer and not copied, so it must outlive this object. A
    // null one is accepted and makes bindcolumns answer -1.
    setup(index, codecol, defformat, desccol, extracol);
}

ctlmngr::~ctlmngr() {
    unbindcolumns();
    ndx_ = codecol_ = desccol_ = extracol_ = -1;
}

void ctlmngr::setup(const char* index, const char* codecol, const char* defformat, const char* desccol,
                    const char* extracol) noexcept {
    // A master that is already loaded is not loaded again, so one that is shared keeps its
    // contents.
    if (master_) loaded_ = master_->isloaded() || master_->load() == 0 ? 1 : 0;
    strncpyz(ndxname_, index ? index : "");
    strncpyz(codename_, codecol ? codecol : "");
    strncpyz(descname_, desccol ? desccol : "");
    strncpyz(extraname_, extracol ? extracol : "");
    // This must come last, because the lookup of the level format uses codename_ as its key.
    parseformat(defformat);
}

void ctlmngr::parseformat(const char* defformat) noexcept {
    char format[knamesize] = "";
    // The level master's text: trimmed, blanks dropped, "," read as "|".
    char ndxname[knamesize] = "", colname[knamesize] = "";
    formatcolumns(ndxname, sizeof ndxname, colname, sizeof colname);
    crecol::cmaster& lm = mtlvldata;
    if (lm.isloaded()) {
        int ndx = lm.findndx(ndxname), col = lm.findcol(colname);
        if (ndx >= 0 && col >= 0 && lm.openndx(ndx) >= 0) {
            // The level master is searched for the name of the code column, not for a code: each
            // code column has its own record of widths.
            if (lm.findeq(ndx, static_cast<const char*>(codename_)) == 0) {
                const char* v = lm.getstr(col);
                char trimmed[knamesize];
                strtrimlr(trimmed, strncpyz(trimmed, v ? v : ""), kBlanks);
                int n = 0;
                // "3, 2,2" becomes "3|2|2", the form in which the default format is also read.
                for (const char* p = trimmed; *p && n < knamesize - 1; ++p)
                    if (*p != ' ') format[n++] = *p == ',' ? '|' : *p;
                format[n] = 0;
            }
            lm.closendx(ndx);
        }
    }
    // The default applies when the level master is not loaded, has no record for the column, or
    // has only blanks in it.
    if (!format[0]) strncpyz(format, defformat ? defformat : "");
    alignas(4) char space[4 * klevels * 4 + 200 + 256];
    cwords w(space, sizeof space, "pd | word 20 wosp 200");
    int n = format[0] ? w.split(format) : 0;
    levels_ = n < klevels ? n : klevels;
    int k = 0;
    total_ = 0;
    for (int i = 0; i < levels_; ++i) {
        const char* f = w.word(i);
        int width = f ? static_cast<int>(std::strtol(f, nullptr, 10)) : 0;
        // Fields without a positive width are left out and the later ones move up: "3|0|2" gives
        // the widths 3 and 2 and a total of 5.
        if (width <= 0) continue;
        widths_[k++] = width;
        total_ += width;
    }
    // The walks over codes stop at the first width of 0, so the unused entries have to be cleared.
    for (; k < klevels; ++k) widths_[k] = 0;
}

int ctlmngr::bindcolumns() noexcept {
    if (!master_ || !loaded_) return -1;
    ndx_ = master_->findndx(ndxname_);
    codecol_ = master_->findcol(codename_);
    desccol_ = master_->findcol(descname_);
    extracol_ = extraname_[0] && extra_ ? extra_->findcol(extraname_) : -1;
    // A missing extra column is an error only when one was named.
    if (ndx_ < 0 || codecol_ < 0 || desccol_ < 0 || (extraname_[0] && extracol_ < 0)) return -1;
    if (master_->openndx(ndx_) < 0) {
        // Back at -1, ndx_ tells unbindcolumns that there is no open index to close.
        ndx_ = -1;
        return -1;
    }
    return 0;
}

int ctlmngr::unbindcolumns() noexcept {
    if (master_ && ndx_ >= 0) master_->closendx(ndx_);
    // Resetting the number makes a second call, such as the destructor's after a fill, close
    // nothing.
    ndx_ = -1;
    return 0;
}

int ctlmngr::setextramaster(const char* path) noexcept {
    if (!path || !*path) return -1;
    second_.reset(path);
    // The extra master is switched over even when the load fails; filltree asks isloaded before it
    // reads from it.
    extra_ = &second_;
    return second_.load();
}

// ---- codes ---------------------------------------------------------------------------

char* ctlmngr::padcode(char* buf, int size, const char* code) const noexcept {
    if (!buf || size <= 0) return buf;
    // Zeros up to the total length, however long it is (cut to size-1).
    int n = total_ < size - 1 ? total_ : size - 1;
    int i = 0;
    // With a total of 7, "12304" becomes "1230400", and a longer code is cut to its first 7
    // characters. A null code gives zeros only.
    for (; i < n && code && code[i]; ++i) buf[i] = code[i];
    for (; i < n; ++i) buf[i] = '0';
    buf[n] = 0;
    return buf;
}

// These fixed names tell parseformat where the level master keeps its formats. Either buffer may
// be null or have no size and is then skipped.
int ctlmngr::formatcolumns(char* index, int isize, char* column, int csize) {
    if (index && isize > 0) strncpyz(index, "tlvldtk1", isize);
    if (column && csize > 0) strncpyz(column, "trcode_lvl_format", csize);
    return 0;
}

// Counts segments up to the first that reads as 0 and answers a depth from 0. With widths 3, 2, 2
// the code "1230400" has the segments 123 and 4 and gives 1, while "0000000" gives -1.
int ctlmngr::countlevels(const char* code, const int* widths) {
    if (!code || !widths) return -1;
    int len = static_cast<int>(std::strlen(code)), off = 0, n = 0;
    for (int i = 0; i < klevels && widths[i] > 0; off += widths[i], ++i) {
        if (segment(code, len, off, widths[i]) == 0) break;
        ++n;
    }
    return n - 1;
}

// Walks the code as countlevels does but answers the value of the last segment that is not 0, not
// its depth: "1230400" with widths 3, 2, 2 gives 4.
int ctlmngr::getlevel(const char* code) {
    if (!code) return -1;
    int len = static_cast<int>(std::strlen(code)), off = 0, value = -1;
    for (int i = 0; i < klevels && widths_[i] > 0; off += widths_[i], ++i) {
        int v = segment(code, len, off, widths_[i]);
        if (v == 0) break;
        value = v;
    }
    return value;
}

int ctlmngr::itemdepth(HTREEITEM item, ctreectrl* tree) {
    if (!item || !tree) return -1;
    // Starting at -1 makes a root item depth 0, which is also its index into the widths.
    int d = -1;
    for (HTREEITEM p = item; p; p = tree->GetParentItem(p)) ++d;
    return d;
}

char* ctlmngr::itemcode(char* buf, int size, HTREEITEM item, ctreectrl* tree, int pad, const char* prefix) {
    if (!buf || size <= 0) return buf;
    buf[0] = 0;
    if (!item || !tree) return buf;
    std::string code;
    int level = itemdepth(item, tree);
    // Climbs from the item to its root and puts each segment in front of what it has, so the code
    // comes out in root-first order although it is read backwards.
    for (HTREEITEM p = item; p && level >= 0; p = tree->GetParentItem(p), --level) {
        ctreectrl::data_t data = 0;
        tree->getitemdata(&data, p);
        // Larger values keep their last three digits, so 12045 counts as 45.
        if (data > 999) data %= 1000;
        char part[32];
        // The leading zeros restore the segment's width: the value 4 at a level of width 2 gives
        // "04". Without them the later segments would slip to the left.
        std::snprintf(part, sizeof part, "%0*d", level < klevels ? widths_[level] : 0,
                      static_cast<int>(data));
        code.insert(0, part);
    }
    if (pad) {
        char padded[kcodesize];
        // Padding comes before the prefix, so the prefix does not count toward the total length.
        code = padcode(padded, sizeof padded, code.c_str());
    }
    if (prefix) code.insert(0, prefix);
    strncpyz(buf, code.c_str(), size);
    return buf;
}

// Goes down one level at a time, comparing only the characters the levels so far cover. With
// widths 3, 2, 2 and "1230400", a root must agree in 3 characters, then one of its children in 5.
// The code has to be padded to full length, because the final comparison is with a padded code.
HTREEITEM ctlmngr::findcode(const char* code, ctreectrl* tree) {
    if (!code || !tree || !tree->m_hWnd) return nullptr;
    int level = 0, off = 0;
    char have[kcodesize];
    HTREEITEM at = tree->GetRootItem();
    while (at && level < klevels) {
        int n = off + widths_[level];
        HTREEITEM agreeing = nullptr;
        for (; at; at = tree->GetNextSiblingItem(at)) {
            itemcode(have, sizeof have, at, tree, 1, nullptr);
            if (std::strncmp(have, code, static_cast<std::size_t>(n)) == 0) {
                agreeing = at;
                break;
            }
        }
        if (!agreeing) return nullptr;
        // The inner loop stopped at the agreeing item, so have still holds that item's code.
        if (std::strcmp(have, code) == 0) return agreeing;
        at = tree->GetChildItem(agreeing);
        off = n;
        ++level;
    }
    return nullptr;
}

// ---- filling ---------------------------------------------------------------------------

int ctlmngr::codelevels(const char* code, int len, const int* widths, int* value) noexcept {
    // At most len characters are looked at, so the field needs no terminator within them; a null
    // code counts as empty.
    const int have = code && len > 0 ? static_cast<int>(strnlen(code, static_cast<std::size_t>(len))) : 0;
    return levels(code, have, len, widths, value);
}

int ctlmngr::filltree(ctreectrl* tree, int expandlevels) {
    if (!tree || !tree->m_hWnd || !loaded_ || total_ <= 0) return -1;
    CWaitCursor wait;
    if (bindcolumns() != 0) return -1;
    // Holds the latest item of each depth, which is how a record finds its parent. This relies on
    // the index delivering a parent before its children.
    HTREEITEM last[klevels] = {};
    int skipped = 0;
    {
        // The hold ends with this block, so redrawing is on again when the tree is expanded below.
        redrawhold hold(tree);
        char cut[ctreectrl::ktextsize];
        const int len = total_ < kcodesize - 1 ? total_ : kcodesize - 1;
        const bool extra = extracol_ >= 0 && extra_ && extra_->isloaded();
        std::string text;
        bool first = tree->GetCount() == 0;
        int image = tree->GetImageList(TVSIL_NORMAL) ? 0 : -1;
        for (int rc = master_->first(ndx_); rc == 0; rc = master_->next(ndx_)) {
            const char* code = master_->getstr(codecol_);
            const char* desc = master_->getstr(desccol_);
            if (!desc) desc = "";
            if (extra) {
                const char* more = extra_->getstr(extracol_);
                // The extra text goes in braces behind the description, and addrowfor looks for
                // those braces to split the two again.
                text.assign(desc);
                text += " {";
                text += more ? more : "";
                text += "}";
                desc = text.c_str();
            }
            int v = -1;
            int d = codelevels(code, len, widths_, &v);
            // A code whose first segment is 0 has no level: it has no
            // place in the tree (and the table of last items no entry).
            if (d < 0 || d >= klevels) {
                ++skipped;
                continue;
            }
            // With widths 3, 2, 2, "1230000" becomes last[0], "1230400" hangs below it, and a
            // later "1240000" takes its place as last[0].
            HTREEITEM parent = d > 0 ? last[d - 1] : nullptr;
            HTREEITEM item = nullptr;
            if (first) {
                // The first item sets the tree's style and tells whether it
                // shows images; the rest go in directly.
                item = tree->insertitem(-1, parent, v, desc, 0, 0);
                image = tree->GetImageList(TVSIL_NORMAL) ? 0 : -1;
                first = false;
            } else {
                item = tree->appenditem(parent, v, trimmed(desc, cut), image);
            }
            if (item) last[d] = item;
        }
    }
    unbindcolumns();
    if (skipped) dlog("ctlmngr::filltree %s: %d records without a level skipped", ndxname_, skipped);
    tree->expandtolevel(expandlevels);
    // Expanding can leave the view scrolled down; this brings the first root back into sight.
    if (HTREEITEM first = tree->GetRootItem()) tree->EnsureVisible(first);
    return 0;
}

int ctlmngr::addrowfor(clistctrl* list, ctreectrl* tree, HTREEITEM item) {
    char text[ctreectrl::ktextsize];
    if (tree->getitemtext(text, item) != 0) return -1;
    std::string row = "|~|" + std::to_string(todata(item)) + "||";
    // Braces are looked for only when an extra column is configured, so a '{' in an ordinary
    // description stays part of it.
    char* brace = extraname_[0] ? std::strchr(text, '{') : nullptr;
    if (brace) {
        // The closing brace must be cut first, because once the opening one is 0 a search of the
        // text would end there. "Pumps {A7}" gives the fields "Pumps " and "A7".
        if (char* close = std::strrchr(text, '}')) *close = 0;
        *brace = 0;
        row += text;
        row += "~";
        row += brace + 1;
    } else {
        row += text;
    }
    return list->addrow(row.c_str(), 0, 0, -2);
}

int ctlmngr::addrows(clistctrl* list, ctreectrl* tree, int level, int parentdepth, HTREEITEM parent,
                     const char* header, int exact) {
    if (!list || !tree || !tree->m_hWnd) return -1;
    // The parent's depth is one less than that of the items listed, so a walk from the roots
    // starts at -1. A level of 1 then lists the roots and their children, each item ahead of its
    // own children.
    if (parentdepth < level) {
        for (HTREEITEM c = parent ? tree->GetChildItem(parent) : tree->GetRootItem(); c;
             c = tree->GetNextSiblingItem(c)) {
            addrowfor(list, tree, c);
            // The null header leaves the setting of the columns to the outermost call.
            if (parentdepth + 1 < level) addrows(list, tree, level, parentdepth + 1, c, nullptr, exact);
        }
    }
    if (header && list->m_hWnd) {
        CRect r;
        list->GetClientRect(&r);
        char columns[ctreectrl::ktextsize + 40];
        std::snprintf(columns, sizeof columns, "|.|0.%s..%d", header, r.Width() - 10);
        list->setcolumns(columns);
    }
    return 0;
}

int ctlmngr::filllist(clistctrl* list, ctreectrl* tree, int level, const char* header, int exact) {
    if (!list || !tree || !list->m_hWnd) return -1;
    CWaitCursor wait;
    redrawhold hold(list);
    list->DeleteAllItems();
    addrows(list, tree, level, -1, nullptr, header, exact);
    for (int r = 0, n = list->GetItemCount(); r < n; ++r) {
        int image = 0;
        // The row's data leads back to its tree item, so marks made before the list was filled
        // show up in it. A row whose item gives no image is left as it is.
        if (tree->getimage(&image, toitem(list->getitemdata(r))) == 0) list->setimage(r, image);
    }
    return 0;
}

int ctlmngr::addleafrows(clistctrl* list, ctreectrl* tree, HTREEITEM item) {
    if (!list || !tree || !tree->m_hWnd) return -1;
    // Only items without children become rows; a null item means the whole tree.
    for (HTREEITEM i = item ? item : tree->GetRootItem(); i; i = tree->nextitem(i, item))
        if (!tree->GetChildItem(i)) addrowfor(list, tree, i);
    return 0;
}

int ctlmngr::fillleaves(clistctrl* list, ctreectrl* tree) {
    if (!list || !tree || !list->m_hWnd) return -1;
    redrawhold hold(list);
    list->DeleteAllItems();
    addleafrows(list, tree, nullptr);
    if (list->GetItemCount() > 0) list->setimage(-1, 0);
    return 0;
}

// ---- marks -----------------------------------------------------------------------------------

void ctlmngr::setmark(ctreectrl* tree, clistctrl* list, HTREEITEM item, int image) {
    // The marking methods all come through here, which is what keeps the list in step with the
    // tree; a direct setimage on one of them would part the two.
    tree->setimage(item, image);
    // The list follows the requested mark even when the tree vetoed it.
    if (list && list->m_hWnd) list->setimagebydata(todata(item), image);
}

int ctlmngr::selectitem(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state, int subtree,
                        int force) {
    if (!tree || !item) return -1;
    CWaitCursor wait;
    redrawhold htree(tree);
    redrawhold hlist(list);
    int image = 0;
    tree->getimage(&image, item);
    // Without force this toggles: image 0 becomes 1 and any other image becomes 0. With force the
    // mark is 1 whatever was there.
    int mark = force || image == 0 ? 1 : 0;
    if (state) *state = mark;
    if (!subtree) {
        setmark(tree, list, item, mark);
        return 0;
    }
    // The whole branch takes the one mark worked out from its top item; the items below are not
    // toggled one by one.
    for (HTREEITEM i = item; i; i = tree->nextitem(i, item)) setmark(tree, list, i, mark);
    return 0;
}

int ctlmngr::selectlevel(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state, int level,
                         int subtree) {
    if (!tree || !tree->m_hWnd) return -1;
    // Any item stands for the whole branch it belongs to, since the walk starts at its root. A
    // null item means all roots.
    HTREEITEM top = item;
    while (top && tree->GetParentItem(top)) top = tree->GetParentItem(top);
    for (HTREEITEM i = top ? top : tree->GetRootItem(); i; i = tree->nextitem(i, top))
        if (itemdepth(i, tree) == level) selectitem(tree, list, i, state, subtree, 1);
    return 0;
}

int ctlmngr::selectlevelin(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state, int level,
                           int leaves) {
    if (!tree || !tree->m_hWnd) return -1;
    for (HTREEITEM i = item ? item : tree->GetRootItem(); i; i = tree->nextitem(i, item)) {
        int d = itemdepth(i, tree);
        // With leaves set, a branch that ends early is marked at its end: for level 2, a childless
        // item at depth 1 is marked too.
        if (d == level || (leaves && d < level && !tree->GetChildItem(i)))
            selectitem(tree, list, i, state, 0, 1);
    }
    return 0;
}

int ctlmngr::selectleaves(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state) {
    if (!tree || !tree->m_hWnd) return -1;
    for (HTREEITEM i = item ? item : tree->GetRootItem(); i; i = tree->nextitem(i, item))
        if (!tree->GetChildItem(i)) setmark(tree, list, i, 1);
    if (state) *state = 1;
    return 0;
}

int ctlmngr::clearselection(ctreectrl* tree, clistctrl* list, int* state) {
    if (!tree || !tree->m_hWnd) return -1;
    {
        redrawhold htree(tree);
        redrawhold hlist(list);
        for (HTREEITEM i = tree->GetRootItem(); i; i = tree->nextitem(i)) {
            int image = 0;
            // Only marks with image 1 are cleared; items with other images keep them.
            if (tree->getimage(&image, i) == 0 && image == 1) setmark(tree, list, i, 0);
        }
    }
    if (state) *state = 0;
    // The holds have ended by now, so these requests do reach the screen.
    tree->Invalidate(TRUE);
    if (list && list->m_hWnd) list->Invalidate(TRUE);
    return 0;
}

int ctlmngr::marksiblings(HTREEITEM item, ctreectrl* tree, clistctrl* list, int image, const char* keep) {
    if (!tree || !tree->m_hWnd) return -1;
    std::vector<int> kept;
    if (keep && *keep) {
        alignas(4) char space[4 * 20 * 4 + 200 + 256];
        cwords w(space, sizeof space, "pd | word 20 wosp 200");
        int n = w.split(keep);
        // The bound of 20 matches the word count in the options and the space above.
        for (int i = 0; i < n && i < 20; ++i)
            if (const char* f = w.word(i)) kept.push_back(static_cast<int>(std::strtol(f, nullptr, 10)));
    }
    auto visit = [&](HTREEITEM i) {
        int current = 0;
        tree->getimage(&current, i);
        // Items that already show one of the kept images are passed over: with keep "2|3", images
        // 2 and 3 survive.
        for (int k : kept)
            if (k == current) return;
        setmark(tree, list, i, image);
    };
    // The item is also met among its siblings below; the second visit merely asks for the same
    // mark again. A null item, or one without a parent, makes the roots the siblings.
    if (item) visit(item);
    HTREEITEM parent = item ? tree->GetParentItem(item) : nullptr;
    for (HTREEITEM c = parent ? tree->GetChildItem(parent) : tree->GetRootItem(); c;
         c = tree->GetNextSiblingItem(c))
        visit(c);
    return 0;
}

// ---- codes of the marks ----------------------------------------------------------------------

char* ctlmngr::selectedcodes(char* work, int worksize, ctreectrl* tree, visittest test, void* tdata,
                             visitaggregate aggregate, void* adata, int* last, HTREEITEM* items, int capacity,
                             const int* whole, int maximum, int pad, const char* prefix) {
    if (!work || worksize <= 0) return work;
    work[0] = 0;
    // The value -1 stands for no entries. It has to be set before the visit, whose callbacks must
    // fill last, items and whole, as nothing else here does.
    if (last) *last = -1;
    if (!tree || !last || !items || !whole) return work;
    tree->getudlr().visit(tree->getudlr().none(), test, tdata, aggregate, adata, 0, 0);
    std::string out;
    char code[kcodesize];
    // The entry at *last is included, since it is an index and not a count; capacity guards the
    // array and maximum limits the output.
    for (int i = 0; i <= *last && i < capacity && i < maximum; ++i) {
        out += itemcode(code, sizeof code, items[i], tree, pad, prefix);
        // pastecodes reads a star as "everything that begins so". For that to take in the branch
        // the code must be unpadded: "123*" covers "1230400", while "1230000*" covers only itself
        // at a total of 7.
        if (whole[i] == 1) out += "*";
        if (i != *last) out += "|";
    }
    strncpyz(work, out.c_str(), worksize);
    return work;
}

char* ctlmngr::selectedcodes(char* result, int rsize, char* work, int worksize, ctreectrl* tree,
                             visittest test, void* tdata, visitaggregate aggregate, void* adata, int* last,
                             HTREEITEM* items, int capacity, const int* whole, int maximum, int pad,
                             const char* prefix) {
    selectedcodes(work, worksize, tree, test, tdata, aggregate, adata, last, items, capacity, whole, maximum,
                  pad, prefix);
    // The full text stays in work, bounded by its own size, and result gets a copy cut to rsize.
    if (result && rsize > 0) strncpyz(result, work ? work : "", rsize);
    return result;
}

int ctlmngr::pastecodes(const char* text, ctreectrl* tree, clistctrl* list, int* state) {
    if (!text || !*text || !tree || !tree->m_hWnd) return 0;
    CWaitCursor wait;
    // The word space keeps its 40,000 characters: codes beyond it still
    // count toward the limit but are not stored.
    std::vector<char> space(4 * kpastelimit * 4 + 40000 + 4096);
    char options[64];
    std::snprintf(options, sizeof options, "pd |, word %d wosp 40000", kpastelimit);
    cwords w(space.data(), static_cast<int>(space.size()), options);
    int n = w.split(text);
    // The check comes before any marking, so a text with too many codes leaves the tree unchanged.
    if (n >= kpastelimit) {
        AfxMessageBox(kpastefailed);
        return -1;
    }
    std::unordered_set<std::string> exact;
    std::vector<std::string> prefixes;
    char trimmed[kcodesize], padded[kcodesize];
    for (int i = 0; i < n; ++i) {
        const char* f = w.word(i);
        if (!f) continue;
        strtrimlr(trimmed, strncpyz(trimmed, f), kBlanks);
        // What follows the star is ignored, and a lone "*" leaves an empty prefix that marks every
        // item. Codes without a star are padded, so that "123" can equal the tree's "1230000".
        if (const char* star = std::strchr(trimmed, '*'))
            prefixes.emplace_back(trimmed, static_cast<std::size_t>(star - trimmed));
        else
            exact.insert(padcode(padded, sizeof padded, trimmed));
    }
    char code[kcodesize];
    for (HTREEITEM i = tree->GetRootItem(); i; i = tree->nextitem(i)) {
        itemcode(code, sizeof code, i, tree, 1, nullptr);
        // Exact codes are found by hash and compared with case; prefixes are tried one after
        // another without regard to case, and only when no exact code matched.
        bool match = exact.count(code) > 0;
        for (std::size_t k = 0; !match && k < prefixes.size(); ++k)
            match = prefixicase(code, prefixes[k].c_str());
        // Marks are added to those already there, each on its item alone. The state is left
        // untouched when nothing matches.
        if (match) selectitem(tree, list, i, state, 0, 1);
    }
    return 0;
}

// ---- free functions -----------------------------------------------------------------------------

HTREEITEM searchtree(ctreectrl* tree, const char* text, int whole) {
    if (!tree || !tree->m_hWnd || !text) return nullptr;
    char want[ctreectrl::ktextsize];
    strtrimr(want, strncpyz(want, text), kBlanks);
    if (!want[0]) return nullptr;
    // The search begins behind the selected item, so calling again with the same text goes on to
    // the next hit.
    HTREEITEM start = tree->GetSelectedItem();
    if (!start) start = tree->GetRootItem();
    if (!start) return nullptr;
    char have[ctreectrl::ktextsize];
    HTREEITEM i = start;
    do {
        i = tree->nextitem(i);
        // Wrapping to the first root lets the loop come round to start, which is tested last; a
        // sole hit that is already selected is thus found again.
        if (!i) i = tree->GetRootItem();
        // In a do loop, continue goes to the condition, so an unreadable item is skipped and the
        // walk still ends at start.
        if (tree->getitemtext(have, i) != 0) continue;
        int hit = whole ? wildeq(have, want, 1) : strmatch(have, want, 1);
        if (hit) {
            tree->SelectItem(i);
            return i;
        }
    } while (i != start);
    return nullptr;
}

int searchlist(clistctrl* list, const char* text, int column, int prefix) {
    if (!list || !list->m_hWnd || !text) return -1;
    char want[ctreectrl::ktextsize];
    strtriml(want, strncpyz(want, text), kBlanks);
    if (!want[0] || column < 0 || column >= list->getcolumncount()) return -1;
    int n = list->GetItemCount();
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    int start = -1;
    // Only a search within the text goes on from the current row; a prefix search starts at the
    // top each time.
    if (!prefix)
        for (int r = 0; r < n && start < 0; ++r)
            if (list->GetItemState(r, LVIS_SELECTED | LVIS_FOCUSED)) start = r;
    // With five rows and start 2 the order is 3, 4, 0, 1, 2, so the current row comes last.
    // Without a start it is 0 to 4.
    for (int k = 1; k <= n; ++k) order.push_back(start < 0 ? k - 1 : (start + k) % n);
    char have[ctreectrl::ktextsize];
    for (int r : order) {
        list->getitemtext(have, r, column);
        bool hit = prefix ? prefixicase(have, want) : strmatch(have, want, 1) != 0;
        if (!hit) continue;
        list->SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->EnsureVisible(r, FALSE);
        return r;
    }
    return -1;
}

int collapsetree(ctreectrl* tree) {
    if (!tree || !tree->m_hWnd) return -1;
    CWaitCursor wait;
    // Collapsing each item and not just the roots means that a reopened root shows its children
    // closed.
    for (HTREEITEM i = tree->GetRootItem(); i; i = tree->nextitem(i)) tree->Expand(i, TVE_COLLAPSE);
    return 0;
}
