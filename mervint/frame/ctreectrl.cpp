#include "frame/ctreectrl.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace {

constexpr char kTrimSet[] = "\r\n\t ";
constexpr int kSbLeft = 6;  // WM_HSCROLL's request for the leftmost position

// Equal ignoring ASCII case.
bool sameicase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (tu::tolower(static_cast<unsigned char>(*a)) != tu::tolower(static_cast<unsigned char>(*b))) return false;
    return *a == *b;
}

}  // namespace

// ---- the qualifier's defaults ------------------------------------------------

using data_t = ctreectrl::data_t;

int ctreectrl::cqualifier::reserved0(void*, HTREEITEM, data_t, const char*, int, int) { return 0; }
int ctreectrl::cqualifier::begindrag(void*, HTREEITEM, data_t, const char*, int, int, int) { return 0; }
int ctreectrl::cqualifier::drop(void*, HTREEITEM, data_t, const char*, int, int, int) { return 0; }
int ctreectrl::cqualifier::lbuttondown(void*, HTREEITEM, data_t, const char*, int, int, int, int) { return 0; }
int ctreectrl::cqualifier::reserved4(void*, HTREEITEM, data_t, const char*, int, int) { return 0; }
int ctreectrl::cqualifier::reserved5(void*, HTREEITEM, data_t, const char*, int, int) { return 0; }
int ctreectrl::cqualifier::reserved6(void*, HTREEITEM, data_t, const char*, int, int) { return 0; }
int ctreectrl::cqualifier::rbuttondown(void*, HTREEITEM, data_t, const char*, int, int, int, int) { return 0; }
int ctreectrl::cqualifier::lbuttondblclk(void*, HTREEITEM, data_t, const char*, int, int, int, int) { return 0; }
int ctreectrl::cqualifier::rbuttondblclk(void*, HTREEITEM, data_t, const char*, int, int, int, int) { return 0; }
int ctreectrl::cqualifier::maychangeimage(void*, HTREEITEM, data_t, const char*, int) { return 0; }
ctreectrl::cqualifier::~cqualifier() = default;

// ---- construction ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(ctreectrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_TIMER()
    ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &ctreectrl::OnBeginDrag)
END_MESSAGE_MAP()

ctreectrl::ctreectrl() noexcept : qualifier_(&defq_) {}

ctreectrl::ctreectrl(cqualifier* qualifier, void* user) noexcept
    : qualifier_(qualifier ? qualifier : &defq_), user_(user) {}

ctreectrl::~ctreectrl() { enddragimage(); }

int ctreectrl::bindudlr() noexcept {
    udlr_.bind(m_hWnd);
    return 0;
}

int ctreectrl::setqualifier(cqualifier* qualifier, void* user) noexcept {
    if (qualifier) qualifier_ = qualifier;
    if (user) user_ = user;
    return 0;
}

// ---- insertion ---------------------------------------------------------------------

HTREEITEM ctreectrl::insertitem(int position, HTREEITEM parent, data_t data, const char* text, int image,
                                int selimage) {
    if (!m_hWnd) return nullptr;
    // Known top-level children mean a tree with items (the index is dropped
    // whenever items change elsewhere); otherwise ask the window.
    auto top = index_.find(nullptr);
    bool empty = top != index_.end() && !top->second.empty() ? false : GetCount() == 0;
    if (empty)
        ModifyStyle(TVS_EDITLABELS | TVS_DISABLEDRAGDROP | TVS_NOHSCROLL,
                    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    // Trimmed of CR, LF, tab and blank; at most 1999 characters.
    char trimmed[ktextsize];
    const char* b = text ? text : "";
    while (*b && std::strchr(kTrimSet, *b)) ++b;
    std::size_t n = strnlen(b, ktextsize - 1);
    while (n > 0 && std::strchr(kTrimSet, b[n - 1])) --n;
    std::memcpy(trimmed, b, n);
    trimmed[n] = 0;
    if (hasimages_ < 0) hasimages_ = GetImageList(TVSIL_NORMAL) ? 1 : 0;
    if (!hasimages_) image = selimage = -1;
    HTREEITEM under = parent ? parent : TVI_ROOT;
    HTREEITEM after = TVI_LAST;
    if (position == 0) {
        after = TVI_FIRST;
    } else if (position > 0) {
        HTREEITEM c = parent ? GetChildItem(parent) : GetRootItem();
        for (int i = 0; c && i < position; ++i) {
            HTREEITEM next = GetNextSiblingItem(c);
            if (!next) break;
            c = next;
        }
        if (c) after = c;
    }
    own_ = 1;
    HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE, trimmed, image, selimage,
                                0, 0, static_cast<LPARAM>(data), under, after);
    own_ = 0;
    auto known = index_.find(parent);
    if (item && known != index_.end()) {
        // Appended: it is first of its text only when none came before.
        if (after == TVI_LAST) known->second.emplace(foldkey(trimmed), item);
        else index_.erase(known);
    }
    return item;
}

std::string ctreectrl::foldkey(const char* trimmed) {
    std::string key;
    foldinto(key, trimmed);
    return key;
}

void ctreectrl::foldinto(std::string& key, const char* text) {
    // Trimmed of CR, LF, tab and blank, at most 1999 characters, lower case.
    key.clear();
    if (!text) return;
    const char* b = text;
    while (*b && std::strchr(kTrimSet, *b)) ++b;
    std::size_t n = std::strlen(b);
    if (n > static_cast<std::size_t>(ktextsize - 1)) n = ktextsize - 1;
    while (n > 0 && std::strchr(kTrimSet, b[n - 1])) --n;
    key.resize(n);
    for (std::size_t i = 0; i < n; ++i) key[i] = static_cast<char>(tu::tolower(static_cast<unsigned char>(b[i])));
}

ctreectrl::childmap& ctreectrl::children(HTREEITEM parent) const {
    auto known = index_.find(parent);
    if (known != index_.end()) return known->second;
    childmap& map = index_[parent];
    map.reserve(64);
    char have[ktextsize];
    for (HTREEITEM c = parent ? GetChildItem(parent) : GetRootItem(); c; c = GetNextSiblingItem(c)) {
        if (getitemtext(have, c) != 0) continue;
        strtrimlr(have, have, kTrimSet);
        map.emplace(foldkey(have), c);
    }
    return map;
}

LRESULT ctreectrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case TVM_INSERTITEM:
        if (!own_) index_.clear();
        break;
    case TVM_DELETEITEM: index_.clear(); break;
    case TVM_SETITEM: {
        auto* item = reinterpret_cast<const TVITEMA*>(lp);
        if (item && (item->mask & TVIF_TEXT)) index_.clear();
        break;
    }
    case TVM_SETIMAGELIST: hasimages_ = -1; break;
    case WM_DESTROY:
        index_.clear();
        hasimages_ = -1;
        break;
    default: break;
    }
    return CTreeCtrl::WindowProc(msg, wp, lp);
}

BOOL ctreectrl::OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    // A label edit may rename an item behind insertitem's back.
    if (msg == WM_NOTIFY && lp && reinterpret_cast<NMHDR*>(lp)->code == static_cast<UINT>(TVN_ENDLABELEDIT))
        index_.clear();
    return CTreeCtrl::OnChildNotify(msg, wp, lp, result);
}

namespace {

// The fields of a key text as the word splitter's "ld 1 word 20 wosp 2000"
// gives them: the first character is the delimiter, empty fields are kept,
// every field is counted, and the first 20 are kept while their copies
// (with terminators) fit into 2000 characters. Split by hand: a path key
// is split twice per item, and laying out the splitter's tables each time
// costs more than the whole insertion.
struct ldfields {
    static constexpr int kwords = 20;
    static constexpr int kspace = 2000;
    const char* at[kwords] = {};
    int len[kwords] = {};
    int stored = 0;
    int count = 0;
    explicit ldfields(const char* text) {
        if (text && *text) split(*text, text + 1, text + 1 + std::strlen(text + 1));
    }
    // The fields of [p, end) at delimiter d.
    ldfields(char d, const char* p, const char* end) { split(d, p, end); }
    void split(char d, const char* p, const char* end) {
        int used = 0;
        for (;;) {
            const char* e = static_cast<const char*>(std::memchr(p, d, static_cast<std::size_t>(end - p)));
            int n = e ? static_cast<int>(e - p) : static_cast<int>(end - p);
            if (count < kwords && stored == count && used + n + 1 <= kspace) {
                at[count] = p;
                len[count] = n;
                used += n + 1;
                ++stored;
            }
            ++count;
            if (!e) break;
            p = e + 1;
        }
    }
    // Field i copied into buf, or null when it was not kept.
    const char* word(int i, char* buf, int size) const {
        if (i < 0 || i >= stored) return nullptr;
        int n = len[i] < size - 1 ? len[i] : size - 1;
        std::memcpy(buf, at[i], static_cast<std::size_t>(n));
        buf[n] = 0;
        return buf;
    }
};

}  // namespace

HTREEITEM ctreectrl::additem(const char* key, int image, int selimage) {
    if (!key || !*key) return nullptr;
    ldfields f(key);
    if (f.count != 3 || f.stored != 3 || f.len[0] < 1) return nullptr;
    char datatext[ktextsize];
    f.word(1, datatext, sizeof datatext);
    ldfields levels(f.at[0][0], f.at[2], f.at[2] + f.len[2]);
    return addlevels(static_cast<data_t>(std::strtol(datatext, nullptr, 10)), &levels, image, selimage);
}

HTREEITEM ctreectrl::addpath(data_t data, const char* path, int image, int selimage) {
    if (!path || !*path) return nullptr;
    ldfields levels(path);
    return addlevels(data, &levels, image, selimage);
}

HTREEITEM ctreectrl::addlevels(data_t data, const void* fields, int image, int selimage) {
    const ldfields& f = *static_cast<const ldfields*>(fields);
    HTREEITEM parent = nullptr;
    char level[ktextsize];
    for (int i = 0; i < f.stored; ++i) {
        f.word(i, level, sizeof level);
        if (sameicase(level, "Error String")) continue;
        HTREEITEM found = findchild(parent, parent ? 1 : 0, level);
        if (!found) found = insertitem(-1, parent, data, level, image, selimage);
        if (!found) return nullptr;
        parent = found;
    }
    return parent;
}

// ---- lookups -------------------------------------------------------------------------

HTREEITEM ctreectrl::nextitem(HTREEITEM item, HTREEITEM root) const {
    if (!item) return nullptr;
    if (HTREEITEM c = GetChildItem(item)) return c;
    for (HTREEITEM p = item; p && p != root; p = GetParentItem(p))
        if (HTREEITEM s = GetNextSiblingItem(p)) return s;
    return nullptr;
}

HTREEITEM ctreectrl::findchild(HTREEITEM parent, int mode, const char* text) const {
    if (!m_hWnd || !text || (mode == 1 && !parent)) return nullptr;
    const childmap& map = children(mode == 1 ? parent : nullptr);
    foldinto(probe_, text);
    auto found = map.find(probe_);
    return found == map.end() ? nullptr : found->second;
}

HTREEITEM ctreectrl::finditem(const char* text, int bypath, const char* separator) const {
    if (!m_hWnd || !text) return nullptr;
    std::string have(bypath ? kpathsize : ktextsize, '\0');
    for (HTREEITEM i = GetRootItem(); i; i = nextitem(i)) {
        int rc = bypath ? getpath(have.data(), kpathsize, i, separator ? separator : "")
                        : getitemtext(have.data(), ktextsize, i);
        if (rc == 0 && sameicase(have.c_str(), text)) return i;
    }
    return nullptr;
}

HTREEITEM ctreectrl::findbydata(data_t data) const {
    if (!m_hWnd) return nullptr;
    for (HTREEITEM i = GetRootItem(); i; i = nextitem(i))
        if (static_cast<data_t>(GetItemData(i)) == data) return i;
    return nullptr;
}

int ctreectrl::getpath(char* buf, int size, HTREEITEM item, const char* separator) const {
    if (!item || !buf || size <= 0 || !m_hWnd) return -1;
    std::string path;
    char text[ktextsize];
    for (HTREEITEM p = item; p; p = GetParentItem(p)) {
        if (getitemtext(text, p) != 0) return -1;
        std::string level = text;
        if (p != item) level += separator ? separator : "";
        path.insert(0, level);
    }
    strncpyz(buf, path.c_str(), size);
    return 0;
}

int ctreectrl::getitemtext(char* buf, int size, HTREEITEM item) const {
    if (!item || !buf || size <= 0 || !m_hWnd) return -1;
    TVITEMA tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buf;
    tv.cchTextMax = size;
    buf[0] = 0;
    if (!GetItem(&tv)) return -1;
    if (tv.pszText && tv.pszText != buf) strncpyz(buf, tv.pszText, size);
    return 0;
}

int ctreectrl::setitemtext(HTREEITEM item, const char* text) {
    if (!item || !m_hWnd) return -1;
    return SetItemText(item, text ? text : "") ? 0 : -1;
}

int ctreectrl::setitemdata(HTREEITEM item, data_t data) {
    if (!item || !m_hWnd) return -1;
    return SetItemData(item, static_cast<DWORD_PTR>(static_cast<LPARAM>(data))) ? 0 : -1;
}

int ctreectrl::getitemdata(data_t* data, HTREEITEM item) const {
    if (!item || !m_hWnd) return -1;
    TVITEMA tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    if (!GetItem(&tv)) return -1;
    if (data) *data = static_cast<data_t>(tv.lParam);
    return 0;
}

int ctreectrl::getimage(int* image, HTREEITEM item) const {
    if (!item || !m_hWnd) return -1;
    int im = 0, sel = 0;
    if (!GetItemImage(item, im, sel)) return -1;
    if (image) *image = im;
    return 0;
}

int ctreectrl::getimagebydata(int* image, data_t data) const { return getimage(image, findbydata(data)); }

int ctreectrl::getiteminfo(data_t* data, char* buf, int size, int* image, HTREEITEM item) const {
    if (!item) return -1;
    getitemdata(data, item);
    if (buf && size > 0) {
        char text[ktextsize];
        if (getitemtext(text, item) == 0) strncpyz(buf, text, size);
    }
    getimage(image, item);
    return 0;
}

// ---- images ----------------------------------------------------------------------------

int ctreectrl::setimage(HTREEITEM item, int image) {
    if (!item || !m_hWnd) return -1;
    data_t data = 0;
    char text[ktextsize] = {};
    getitemdata(&data, item);
    getitemtext(text, item);
    if (qualifier_->maychangeimage(user_, item, data, text, image) != 0) return -1;
    return SetItemImage(item, image, image) ? 0 : -1;
}

int ctreectrl::setimagebydata(data_t data, int image) { return setimage(findbydata(data), image); }

int ctreectrl::setallimages(int image) {
    if (!m_hWnd) return 0;
    for (HTREEITEM i = GetRootItem(); i; i = nextitem(i)) setimage(i, image);
    return 0;
}

int ctreectrl::listbyimage(char* buf, int size, int image, int astext, const char* separator) const {
    if (!m_hWnd) return 0;
    // Collected in a growing text that stops at the cap: items that would
    // pass it are left out rather than written beyond it.
    std::string out;
    const std::string sep = separator ? separator : "|";
    char text[ktextsize];
    bool any = false;
    for (HTREEITEM i = GetRootItem(); i; i = nextitem(i)) {
        int im = 0;
        if (getimage(&im, i) != 0 || im != image) continue;
        if (astext) {
            if (getitemtext(text, i) != 0) continue;
        } else {
            std::snprintf(text, sizeof text, "%ld", static_cast<long>(reinterpret_cast<std::intptr_t>(i)));
        }
        std::size_t add = (any ? sep.size() : 0) + std::strlen(text);
        if (out.size() + add > static_cast<std::size_t>(klistcap)) break;
        if (any) out += sep;
        out += text;
        any = true;
    }
    if (any && buf && size > 0) strncpyz(buf, out.c_str(), size);
    return 0;
}

// ---- structure ---------------------------------------------------------------------------

int ctreectrl::deleteitem(HTREEITEM item) {
    if (!item || !m_hWnd) return -1;
    return DeleteItem(item) ? 0 : -1;
}

int ctreectrl::deleteall() {
    if (m_hWnd) DeleteAllItems();
    return 0;
}

int ctreectrl::expand(HTREEITEM item, int levels) {
    if (!item || !m_hWnd) return -1;
    struct walker {
        ctreectrl* t;
        int levels;
        void run(HTREEITEM i, int depth) {
            if (levels >= 0 && depth >= levels) return;
            t->Expand(i, TVE_EXPAND);
            for (HTREEITEM c = t->GetChildItem(i); c; c = t->GetNextSiblingItem(c)) run(c, depth + 1);
        }
    } w{this, levels};
    w.run(item, 0);
    return 0;
}

int ctreectrl::expandtolevel(int levels) {
    if (!m_hWnd) return 0;
    for (HTREEITEM i = GetRootItem(); i; i = GetNextSiblingItem(i)) expand(i, levels);
    return 0;
}

int ctreectrl::isancestor(HTREEITEM item, HTREEITEM other) const {
    if (!item || !other || !m_hWnd) return 0;
    for (HTREEITEM p = item; p; p = GetParentItem(p))
        if (p == other) return 1;
    return 0;
}

int ctreectrl::copysubtree(HTREEITEM item, HTREEITEM newparent) {
    if (!item || !m_hWnd) return 1;
    // The whole text travels (up to the lookup limit), not a short prefix:
    // a moved item keeps its name.
    char text[ktextsize] = {};
    getitemtext(text, item);
    int image = 0, sel = 0;
    GetItemImage(item, image, sel);
    LPARAM data = static_cast<LPARAM>(GetItemData(item));
    HTREEITEM copy = InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, sel, 0, 0,
                                data, newparent ? newparent : TVI_ROOT, TVI_LAST);
    if (!copy) return 1;
    while (HTREEITEM c = GetChildItem(item)) {
        copysubtree(c, copy);
        DeleteItem(c);
    }
    return 1;
}

// ---- mouse ----------------------------------------------------------------------------------

void ctreectrl::onclick(click which, UINT flags, CPoint pt) {
    int modifier = (flags & MK_CONTROL) ? 1 : (flags & MK_SHIFT) ? 2 : 0;
    UINT hitflags = 0;
    HTREEITEM item = HitTest(pt, &hitflags);
    lastx_ = pt.x;
    lasty_ = pt.y;
    if (!item) return;
    SelectItem(item);
    int onicon = (hitflags & TVHT_ONITEMICON) ? 1 : 0;
    data_t data = 0;
    char text[ktextsize] = {};
    getitemdata(&data, item);
    getitemtext(text, item);
    switch (which) {
    case click::ldown: qualifier_->lbuttondown(user_, item, data, text, onicon, modifier, pt.x, pt.y); break;
    case click::ldbl: qualifier_->lbuttondblclk(user_, item, data, text, onicon, modifier, pt.x, pt.y); break;
    case click::rdown: qualifier_->rbuttondown(user_, item, data, text, onicon, modifier, pt.x, pt.y); break;
    case click::rdbl: qualifier_->rbuttondblclk(user_, item, data, text, onicon, modifier, pt.x, pt.y); break;
    }
}

#define MX_TREE_CLICK(handler, kind)                         \
    void ctreectrl::handler(UINT flags, CPoint pt) {         \
        HWND self = m_hWnd;                                  \
        onclick(click::kind, flags, pt);                     \
        if (::IsWindow(self)) CTreeCtrl::handler(flags, pt); \
    }
MX_TREE_CLICK(OnLButtonDown, ldown)
MX_TREE_CLICK(OnLButtonDblClk, ldbl)
MX_TREE_CLICK(OnRButtonDown, rdown)
MX_TREE_CLICK(OnRButtonDblClk, rdbl)
#undef MX_TREE_CLICK

// ---- drag and drop ---------------------------------------------------------------------------

void ctreectrl::enddragimage() {
    if (!dragimage_) return;
    CImageList::DragLeave(this);
    CImageList::EndDrag();
    delete dragimage_;
    dragimage_ = nullptr;
    ShowCursor(TRUE);
    ReleaseCapture();
}

void ctreectrl::OnBeginDrag(NMHDR* nm, LRESULT* result) {
    if (result) *result = 0;
    auto* tv = reinterpret_cast<NMTREEVIEWA*>(nm);
    CPoint pt = tv ? CPoint(tv->ptDrag) : CPoint(lastx_, lasty_);
    if (!dragging_) {
        HTREEITEM hit = HitTest(pt, nullptr);
        dragitem_ = hit ? hit : (tv ? tv->itemNew.hItem : nullptr);
        droptarget_ = nullptr;
    }
    int refused = 1;
    if (dragitem_) {
        dragging_ = 1;
        data_t data = 0;
        char text[ktextsize] = {};
        getitemdata(&data, dragitem_);
        getitemtext(text, dragitem_);
        refused = qualifier_->begindrag(user_, dragitem_, data, text, 1, pt.x, pt.y);
    }
    if (refused) {
        dragitem_ = droptarget_ = nullptr;
        dragging_ = 0;
        SelectDropTarget(nullptr);
        return;
    }
    if (GetImageList(TVSIL_NORMAL)) {
        dragimage_ = CreateDragImage(dragitem_);
        if (dragimage_) {
            dragimage_->BeginDrag(0, CPoint(0, 0));
            CImageList::DragEnter(this, pt);
            ShowCursor(FALSE);
            SetCapture();
        }
    }
}

void ctreectrl::OnMouseMove(UINT flags, CPoint pt) {
    if (dragging_) {
        SendMessage(WM_HSCROLL, kSbLeft, 0);
        scrolltimer_ = SetTimer(kscrolltimer, kscrollms);
        if (dragimage_) CImageList::DragMove(pt);
        HTREEITEM hit = HitTest(pt, nullptr);
        if (hit) {
            SelectDropTarget(hit);
            droptarget_ = hit;
            HTREEITEM next = GetNextVisibleItem(hit);
            if (!next || !EnsureVisible(next))
                if (HTREEITEM prev = GetPrevVisibleItem(hit)) EnsureVisible(prev);
        } else {
            droptarget_ = nullptr;
        }
    }
    CTreeCtrl::OnMouseMove(flags, pt);
}

void ctreectrl::OnLButtonUp(UINT flags, CPoint pt) {
    HWND self = m_hWnd;
    if (dragging_) {
        enddragimage();
        dragging_ = 0;
        SelectDropTarget(nullptr);
        HTREEITEM item = dragitem_, target = droptarget_;
        dragitem_ = droptarget_ = nullptr;
        if (target && isancestor(target, item)) {
            MessageBeep(MB_OK);
        } else {
            int refused = 0;
            if (target) {
                data_t data = 0;
                char text[ktextsize] = {};
                getitemdata(&data, target);
                getitemtext(text, target);
                refused = qualifier_->drop(user_, target, data, text, 1, pt.x, pt.y);
            }
            if (!refused && ::IsWindow(self) && item) {
                copysubtree(item, target);
                DeleteItem(item);
                if (target) SelectItem(target);
            }
        }
        if (::IsWindow(self)) KillTimer(kscrolltimer);
        scrolltimer_ = 0;
    }
    if (::IsWindow(self)) CTreeCtrl::OnLButtonUp(flags, pt);
}

void ctreectrl::OnTimer(UINT_PTR id) {
    if (id != kscrolltimer) {
        CTreeCtrl::OnTimer(id);
        return;
    }
    Invalidate(TRUE);
    KillTimer(kscrolltimer);
    scrolltimer_ = 0;
}
