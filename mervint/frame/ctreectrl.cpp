/*
 * Builds and edits a tree control whose items can be addressed by paths of level texts, and passes
 * clicks, image changes and drags to a qualifier that may refuse some of them. A key is split into
 * levels, and each level is looked up below its parent in a hashed index of folded child texts, so
 * that just the missing ones are inserted. A parent's map is built on its first lookup and has to
 * match the window, so an insertion either updates the index or drops it, and messages that
 * insert, delete or rename items drop it too. Searches by text, data or image walk the tree in
 * preorder through nextitem. A drag runs from OnBeginDrag through OnMouseMove to OnLButtonUp on
 * shared state, and ends with the subtree copied and its source deleted.
 */
#include "frame/ctreectrl.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "mfc/wnd/treeread.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace {

// Must name the same characters as istrim: children trims window texts with this set, while the
// keys they are compared with are trimmed by istrim.
constexpr char kTrimSet[] = "\r\n\t ";
constexpr int kSbLeft = 6;  // WM_HSCROLL's request for the leftmost position

// One of kTrimSet (never the terminator).
inline bool istrim(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Equal ignoring ASCII case.
bool sameicase(const char* a, const char* b) {
    // Stops at the end of the shorter text, so the last comparison still has to tell "ab" from
    // "abc".
    for (; *a && *b; ++a, ++b)
        if (tu::tolower(static_cast<unsigned char>(*a)) != tu::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

// The first n characters equal ignoring ASCII case.
bool sameicasen(const char* a, const char* b, std::size_t n) {
    // Terminators are not looked for, so both texts need n readable characters; addlevels compares
    // the lengths before it calls this.
    for (std::size_t i = 0; i < n; ++i)
        if (tu::tolower(static_cast<unsigned char>(a[i])) != tu::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// ---- the qualifier's defaults ------------------------------------------------

using data_t = ctreectrl::data_t;

int ctreectrl::cqualifier::reserved0(void*, HTREEITEM, data_t, const char*, int, int) { return 0; }
// Zero lets the drag start; any other answer makes OnBeginDrag reset its state and give up.
int ctreectrl::cqualifier::begindrag(void*, HTREEITEM, data_t, const char*, int, int, int) { return 0; }
// Asked only when the button is released over an item. Zero lets the move go on, while a drop
// outside the items moves the subtree to the top level without this call.
int ctreectrl::cqualifier::drop(void*, HTREEITEM, data_t, const char*, int, int, int) { return 0; }
// The answers of the four click callbacks are ignored by onclick, so they can act on a click but
// not stop it.
int ctreectrl::cqualifier::lbuttondown(void*, HTREEITEM, data_t, const char*, int, int, int, int) {
    return 0;
}
int ctreectrl::cqualifier::reserved4(void*, HTREEITEM, data_t, const char*, int, int) { return 0; }
int ctreectrl::cqualifier::reserved5(void*, HTREEITEM, data_t, const char*, int, int) { return 0; }
int ctreectrl::cqualifier::reserved6(void*, HTREEITEM, data_t, const char*, int, int) { return 0; }
int ctreectrl::cqualifier::rbuttondown(void*, HTREEITEM, data_t, const char*, int, int, int, int) {
    return 0;
}
int ctreectrl::cqualifier::lbuttondblclk(void*, HTREEITEM, data_t, const char*, int, int, int, int) {
    return 0;
}
int ctreectrl::cqualifier::rbuttondblclk(void*, HTREEITEM, data_t, const char*, int, int, int, int) {
    return 0;
}
// Zero allows the change; with any other answer setimage leaves the item alone and returns -1.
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

// A null qualifier falls back to the default one, so qualifier_ is never null and the calls
// through it need no test. The tree does not delete the qualifier, which must therefore outlive
// its use here.
ctreectrl::ctreectrl(cqualifier* qualifier, void* user) noexcept
    : qualifier_(qualifier ? qualifier : &defq_), user_(user) {}

// A drag cut short by destruction would otherwise leak the drag image and leave the cursor hidden.
ctreectrl::~ctreectrl() { enddragimage(); }

int ctreectrl::bindudlr() noexcept {
    // Hands over the window handle as it is at this moment, so a call made before the window is
    // created binds a null handle.
    udlr_.bind(m_hWnd);
    return 0;
}

int ctreectrl::setqualifier(cqualifier* qualifier, void* user) noexcept {
    // Null arguments keep the present values. A user pointer can thus be replaced but not set back
    // to null through this call.
    if (qualifier) qualifier_ = qualifier;
    if (user) user_ = user;
    return 0;
}

// ---- insertion ---------------------------------------------------------------------

// The text from b trimmed of CR, LF, tab and blank, at most 1999
// characters (cut first, then trimmed at the right); its length.
std::size_t ctreectrl::trimspan(const char*& b) {
    while (istrim(*b)) ++b;
    // The limit counts from the first kept character, so leading blanks do not use up any of the
    // 1999.
    std::size_t n = strnlen(b, ktextsize - 1);
    while (n > 0 && istrim(b[n - 1])) --n;
    return n;
}

// Prepares an insertion: the first item of an empty tree switches the window styles, and without
// an image list both image numbers become -1. The appenditem functions skip this step, so they use
// the images as given and leave the styles alone.
void ctreectrl::beforeinsert(int& image, int& selimage) {
    // Known top-level children mean a tree with items (the index is dropped
    // whenever items change elsewhere); otherwise ask the window.
    auto top = index_.find(nullptr);
    bool empty = top != index_.end() && !top->second.empty() ? false : GetCount() == 0;
    if (empty)
        ModifyStyle(TVS_EDITLABELS | TVS_DISABLEDRAGDROP | TVS_NOHSCROLL,
                    TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS);
    // hasimages_ is -1 while unknown, then 0 or 1. Caching it saves a window message per
    // insertion, and noteitems sets it back to -1 when the image list changes or the window is
    // destroyed.
    if (hasimages_ < 0) hasimages_ = GetImageList(TVSIL_NORMAL) ? 1 : 0;
    if (!hasimages_) image = selimage = -1;
}

// Inserts without touching the index, so the caller must either add the item to its parent's map
// or drop what has gone stale.
HTREEITEM ctreectrl::rawinsert(HTREEITEM under, HTREEITEM after, LPARAM data, const char* trimmed, int image,
                               int selimage) {
    TVINSERTSTRUCTA ins{};
    ins.hParent = under;
    ins.hInsertAfter = after;
    ins.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<LPSTR>(trimmed);
    ins.item.iImage = image;
    ins.item.iSelectedImage = selimage;
    ins.item.lParam = data;
    return TreeInsertItem(*this, ins);
}

// The text is taken as it is, without trimming, and equal siblings are not looked for. The index
// is dropped rather than updated, which suits runs of appends with no lookups in between.
HTREEITEM ctreectrl::appenditem(HTREEITEM parent, data_t data, const char* trimmed, int image) {
    if (!m_hWnd) return nullptr;
    dropindex();
    return rawinsert(parent ? parent : TVI_ROOT, TVI_LAST, data, trimmed ? trimmed : "", image, image);
}

HTREEITEM ctreectrl::appenditem(HTREEITEM parent, LPARAM data, const char* text, int image, int selimage) {
    if (!m_hWnd) return nullptr;
    dropindex();
    return rawinsert(parent ? parent : TVI_ROOT, TVI_LAST, data, text ? text : "", image, selimage);
}

ctreectrl::appendrun::appendrun(ctreectrl& tree) noexcept : tree_(tree), run_(tree) { tree_.dropindex(); }

// Dropped a second time because a map built by a lookup during the run would lack the items
// appended after it.
ctreectrl::appendrun::~appendrun() { tree_.dropindex(); }

HTREEITEM ctreectrl::insertitem(int position, HTREEITEM parent, data_t data, const char* text, int image,
                                int selimage) {
    if (!m_hWnd) return nullptr;
    beforeinsert(image, selimage);
    char trimmed[ktextsize];
    const char* b = text ? text : "";
    std::size_t n = trimspan(b);
    std::memcpy(trimmed, b, n);
    trimmed[n] = 0;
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
    HTREEITEM item = rawinsert(under, after, data, trimmed, image, selimage);
    // An absent map needs no update, since children will read the new item from the window when it
    // builds one. The key here is the caller's parent, null for the top level, not TVI_ROOT.
    auto known = index_.find(parent);
    if (item && known != index_.end()) {
        // Appended: it is first of its text only when none came before.
        if (after == TVI_LAST)
            known->second.add(foldkey(trimmed), item);
        else
            dropentry(known);
    }
    return item;
}

// addlevels hashes while it folds, using the same seed and step. The two must stay alike, or
// entries added by one would not be found by the other.
std::uint64_t ctreectrl::childmap::hashof(std::string_view key) noexcept {
    std::uint64_t h = kseed;
    for (char c : key) h = hashstep(h, static_cast<unsigned char>(c));
    return h;
}

// The tag is compared first so that most mismatches never reach the text. A key lies in text_ as
// two length bytes, low one first, and then its characters: length 300 is stored as 44 and 1, read
// back as 44 + 1 * 256.
bool ctreectrl::childmap::same(const slot& s, std::uint32_t tag, std::string_view key) const noexcept {
    if (s.tag != tag) return false;
    const auto* at = reinterpret_cast<const unsigned char*>(text_.data()) + s.off;
    std::size_t len = at[0] | static_cast<std::size_t>(at[1]) << 8;
    return len == key.size() && std::memcmp(at + 2, key.data(), len) == 0;
}

// Linear probing from the home slot. The table size is a power of two, so the mask wraps from slot
// 127 to slot 0 in a table of 128. An empty slot ends the search, and add always leaves some
// because it grows the table beyond three quarters full.
HTREEITEM ctreectrl::childmap::find(std::string_view key, std::uint64_t h) const noexcept {
    if (slots_.empty()) return nullptr;
    std::uint32_t tag = tagof(h);
    for (std::size_t i = home(tag);; i = (i + 1) & (slots_.size() - 1)) {
        const slot& s = slots_[i];
        if (!s.item) return nullptr;
        if (same(s, tag, key)) return s.item;
    }
}

// The first item added under a text wins and later duplicates are ignored, so a lookup gives the
// topmost of equal siblings as long as items are added in window order. Null items are refused
// because a null item marks a free slot, and keys above 65535 characters because their length must
// fit two bytes.
void ctreectrl::childmap::add(std::string_view key, std::uint64_t h, HTREEITEM item) {
    if (!item || key.size() > 0xffff) return;
    // Keeps the table at most three quarters full: 128 slots take 96 entries, and the 97th gives
    // 97 * 4 = 388 > 384 and grows it first.
    if ((used_ + 1) * 4 > slots_.size() * 3) grow();
    std::uint32_t tag = tagof(h);
    std::size_t i = home(tag);
    for (; slots_[i].item; i = (i + 1) & (slots_.size() - 1))
        if (same(slots_[i], tag, key)) return;
    slots_[i] = {tag, static_cast<std::uint32_t>(text_.size()), item};
    text_.push_back(static_cast<char>(key.size() & 0xff));
    text_.push_back(static_cast<char>(key.size() >> 8));
    text_.append(key);
    ++used_;
}

// Makes room for n entries at three quarters load, doubling from 16 slots: n = 64 needs 256 / 3
// slots and ends at 128. The table never shrinks.
void ctreectrl::childmap::reserve(std::size_t n) {
    std::size_t want = 16;
    while (want * 3 < n * 4) want *= 2;
    if (want <= slots_.size()) return;
    std::vector<slot> old;
    old.swap(slots_);
    slots_.assign(want, slot{});
    // The stored tag is enough to place an entry again, and the texts are not compared because the
    // entries are already distinct. text_ is untouched, so the offsets stay valid.
    for (const slot& s : old) {
        if (!s.item) continue;
        std::size_t i = home(s.tag);
        while (slots_[i].item) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = s;
    }
}

// Asking for as many entries as there are slots always forces a doubling: 128 slots need 512 / 3,
// which gives 256. An empty table starts at 32.
void ctreectrl::childmap::grow() { reserve(slots_.empty() ? 16 : slots_.size()); }

// Empties the slots but keeps their number, which is what makes a cleared map worth keeping in
// spare_.
void ctreectrl::childmap::clear() noexcept {
    if (used_) std::fill(slots_.begin(), slots_.end(), slot{});
    text_.clear();
    used_ = 0;
}

std::string ctreectrl::foldkey(const char* trimmed) {
    std::string key;
    foldinto(key, trimmed);
    return key;
}

// This folding defines when two sibling texts count as the same, so " Apple" and "APPLE " share
// one key. addlevels folds its fields by hand and must give the same result. A null text gives an
// empty key.
void ctreectrl::foldinto(std::string& key, const char* text) {
    // Trimmed of CR, LF, tab and blank, at most 1999 characters, lower case.
    key.clear();
    if (!text) return;
    const char* b = text;
    while (istrim(*b)) ++b;
    std::size_t n = std::strlen(b);
    if (n > static_cast<std::size_t>(ktextsize - 1)) n = ktextsize - 1;
    while (n > 0 && istrim(b[n - 1])) --n;
    key.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        key[i] = static_cast<char>(tu::tolower(static_cast<unsigned char>(b[i])));
}

// Answers the map of parent's children, null meaning the top level, and builds it on first use by
// reading each child once. The reference holds until the index or this entry is dropped; further
// maps may be added meanwhile, since an unordered_map does not move its elements when it grows.
ctreectrl::childmap& ctreectrl::children(HTREEITEM parent) const {
    // Path keys alternate between the top level and one parent.
    if (!parent && topmap_) return *topmap_;
    if (parent && lastmap_ && lastparent_ == parent) return *lastmap_;
    auto known = index_.find(parent);
    if (known != index_.end()) {
        remember(parent, &known->second);
        return known->second;
    }
    childmap& map = index_[parent];
    if (spare_.empty()) {
        map.reserve(64);
    } else {
        // A spare map arrives cleared but with its slots in place, so it may already be large
        // enough for this parent.
        map = std::move(spare_.back());
        spare_.pop_back();
    }
    char have[ktextsize];
    for (HTREEITEM c = parent ? GetChildItem(parent) : GetRootItem(); c; c = GetNextSiblingItem(c)) {
        // A child whose text cannot be read is left out, so a lookup will not find it.
        if (getitemtext(have, c) != 0) continue;
        strtrimlr(have, have, kTrimSet);
        map.add(foldkey(have), c);
    }
    remember(parent, &map);
    return map;
}

void ctreectrl::remember(HTREEITEM parent, childmap* map) const {
    if (parent) {
        lastparent_ = parent;
        lastmap_ = map;
    } else {
        topmap_ = map;
    }
}

// The two shortcut pointers are cleared before the erase, since they point into the entry itself
// and children would otherwise return a destroyed map.
void ctreectrl::dropentry(std::unordered_map<HTREEITEM, childmap>::iterator at) {
    if (lastmap_ == &at->second) lastmap_ = nullptr;
    if (topmap_ == &at->second) topmap_ = nullptr;
    index_.erase(at);
}

// Forgets all maps, after which children reads the window again. With keep, up to kspares cleared
// maps are put aside for reuse; without it the spare ones are released as well, as on WM_DESTROY.
void ctreectrl::dropindex(bool keep) const {
    if (!keep) spare_.clear();
    if (index_.empty()) return;
    // The maps keep their tables for the next parents looked up: a tree
    // filled again after a clear does not grow them once more.
    for (auto& [parent, map] : index_) {
        if (!keep || spare_.size() >= kspares) break;
        map.clear();
        spare_.push_back(std::move(map));
    }
    index_.clear();
    lastmap_ = topmap_ = nullptr;
}

LRESULT ctreectrl::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    // Every message of the tree passes here: the few that touch the index
    // or the image list take their own path, the rest go straight on.
    bool settext = msg == TVM_SETITEM && lp && (reinterpret_cast<const TVITEMA*>(lp)->mask & TVIF_TEXT);
    if (msg == TVM_INSERTITEM || msg == TVM_DELETEITEM || settext || msg == TVM_SETIMAGELIST ||
        msg == WM_DESTROY)
        return noteitems(msg, wp, lp);
    return CTreeCtrl::WindowProc(msg, wp, lp);
}

// Forgets the cached facts before the message is passed on, so anything that runs while the window
// handles it cannot use old entries. A new image list leaves the texts as they were and therefore
// keeps the index.
LRESULT ctreectrl::noteitems(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == TVM_SETIMAGELIST || msg == WM_DESTROY) hasimages_ = -1;
    if (msg != TVM_SETIMAGELIST) dropindex(msg != WM_DESTROY);
    return CTreeCtrl::WindowProc(msg, wp, lp);
}

BOOL ctreectrl::OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    // A label edit may rename an item behind insertitem's back.
    if (msg == WM_NOTIFY && lp && reinterpret_cast<NMHDR*>(lp)->code == static_cast<UINT>(TVN_ENDLABELEDIT))
        dropindex();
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
    // Pointers into the caller's text, not terminated there: use them with len, and only while
    // that text lives.
    const char* at[kwords];  // only the first stored are set
    int len[kwords];
    int stored = 0;
    int count = 0;
    explicit ldfields(const char* text) {
        if (text && *text) split(*text, text + 1, text + 1 + std::strlen(text + 1));
    }
    // The fields of [p, end) at delimiter d.
    ldfields(char d, const char* p, const char* end) { split(d, p, end); }
    // Text without a further delimiter is one field, and empty text is one empty field. "a||b" at
    // '|' gives "a", "" and "b".
    void split(char d, const char* p, const char* end) {
        int used = 0;
        for (;;) {
            const char* e = static_cast<const char*>(std::memchr(p, d, static_cast<std::size_t>(end - p)));
            int n = e ? static_cast<int>(e - p) : static_cast<int>(end - p);
            // Requiring stored == count ends the storing at the first field that does not fit, so
            // a short field after it is not kept and the stored ones remain an unbroken run from
            // the start.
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
};

// The item data of a key: strtol's value, read by hand for the plain run
// of at most nine digits every generated key has.
data_t keydata(const char* p, int n) {
    // Nine digits cannot overflow a 32-bit long, as 999999999 is below 2147483647. Signs, blanks,
    // other characters, longer runs and the empty field, which reads as 0, go to strtol below.
    if (n > 0 && n <= 9) {
        long v = 0;
        int i = 0;
        for (; i < n && tu::isdigit(static_cast<unsigned char>(p[i])); ++i) v = v * 10 + (p[i] - '0');
        if (i == n) return static_cast<data_t>(v);
    }
    // The field is not terminated in the key, so it is copied out for strtol.
    char text[ctreectrl::ktextsize];
    int k = n < ctreectrl::ktextsize - 1 ? n : ctreectrl::ktextsize - 1;
    std::memcpy(text, p, static_cast<std::size_t>(k));
    text[k] = 0;
    return static_cast<data_t>(std::strtol(text, nullptr, 10));
}

}  // namespace

// Reads a key of exactly three fields: the level delimiter, the item data and the path.
// "~|~7~Fruit|Apple" splits at '~' into "|", "7" and "Fruit|Apple", then at '|' into the levels
// Fruit and Apple with data 7. Another number of fields, an empty first field or fields too long
// to be stored give null.
HTREEITEM ctreectrl::additem(const char* key, int image, int selimage) {
    if (!key || !*key) return nullptr;
    ldfields f(key);
    if (f.count != 3 || f.stored != 3 || f.len[0] < 1) return nullptr;
    ldfields levels(f.at[0][0], f.at[2], f.at[2] + f.len[2]);
    return addlevels(keydata(f.at[1], f.len[1]), &levels, image, selimage);
}

// The first character of the path is its delimiter, so "/Fruit/Apple" gives the levels Fruit and
// Apple. A path without a leading delimiter would lose its first character to that role.
HTREEITEM ctreectrl::addpath(data_t data, const char* path, int image, int selimage) {
    if (!path || !*path) return nullptr;
    ldfields levels(path);
    return addlevels(data, &levels, image, selimage);
}

// Walks down the levels, entering each child that exists and inserting each that does not, and
// answers the deepest item reached. New items all get the same data and images; items already
// there keep theirs. If an insertion fails the answer is null, but the levels made before it stay.
// fields must point to an ldfields whose text is still alive.
HTREEITEM ctreectrl::addlevels(data_t data, const void* fields, int image, int selimage) {
    if (!m_hWnd) return nullptr;
    const ldfields& f = *static_cast<const ldfields*>(fields);
    HTREEITEM parent = nullptr;
    char level[ktextsize];
    static constexpr char kerror[] = "Error String";
    for (int i = 0; i < f.stored; ++i) {
        // Read in place: the field cut to 1999 characters, then trimmed.
        const char* b = f.at[i];
        std::size_t n = static_cast<std::size_t>(f.len[i] < ktextsize - 1 ? f.len[i] : ktextsize - 1);
        // Such a level is skipped and the next one goes below the same parent. The test comes
        // before the trimming, so the text with a blank around it is an ordinary level.
        if (n == sizeof kerror - 1 && sameicasen(b, kerror, n)) continue;
        while (n > 0 && istrim(*b)) ++b, --n;
        while (n > 0 && istrim(b[n - 1])) --n;
        // Folded once: the same text serves the lookup and, when the level
        // is missing, its index entry.
        probe_.resize(n);
        std::uint64_t hash = childmap::kseed;
        for (std::size_t k = 0; k < n; ++k) {
            auto c = static_cast<unsigned char>(tu::tolower(static_cast<unsigned char>(b[k])));
            probe_[k] = static_cast<char>(c);
            hash = childmap::hashstep(hash, c);
        }
        // The map and probe_ are both used again after the insertion, so nothing between here and
        // map.add may drop the index or reuse probe_. That is why children folds the window's
        // texts into a string of its own.
        childmap& map = children(parent);
        if (HTREEITEM found = map.find(probe_, hash)) {
            parent = found;
            continue;
        }
        // beforeinsert may overwrite its arguments, so each level works on fresh copies of the
        // caller's images.
        int im = image, sel = selimage;
        beforeinsert(im, sel);
        std::memcpy(level, b, n);
        level[n] = 0;
        HTREEITEM item = rawinsert(parent ? parent : TVI_ROOT, TVI_LAST, data, level, im, sel);
        if (!item) return nullptr;
        map.add(probe_, hash, item);
        parent = item;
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

// Mode 1 searches the children of parent and needs one; any other mode searches the top level and
// ignores parent. The text is folded like the index keys, so case and outer blanks do not matter.
HTREEITEM ctreectrl::findchild(HTREEITEM parent, int mode, const char* text) const {
    if (!m_hWnd || !text || (mode == 1 && !parent)) return nullptr;
    const childmap& map = children(mode == 1 ? parent : nullptr);
    foldinto(probe_, text);
    return map.find(probe_);
}

// Gives the first match in preorder, ignoring case. Unlike findchild it does not trim, so outer
// blanks count. With bypath the full path is rebuilt for each item visited, which makes it much
// slower than a lookup through the index.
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

// Data need not be unique: addlevels gives the same value to all levels it creates, so after
// adding "/Fruit/Apple" with 7 to an empty tree, a search for 7 answers Fruit, not Apple.
HTREEITEM ctreectrl::findbydata(data_t data) const {
    if (!m_hWnd) return nullptr;
    for (HTREEITEM i = GetRootItem(); i; i = nextitem(i))
        if (static_cast<data_t>(GetItemData(i)) == data) return i;
    return nullptr;
}

// Climbs from the item to the top and puts each level in front: "Apple" becomes "Fruit/Apple" with
// separator "/". The separator follows each ancestor but not the item itself, and a null one joins
// the levels directly. buf is written only when all texts could be read.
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
    // The control may answer with a pointer to its own text instead of filling the buffer, so the
    // text is copied in that case.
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

// Answers 0 for any item given, even when a part cannot be read; that output then keeps its former
// value. Null outputs are skipped.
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

// Goes through setimage, so the qualifier is asked for each item. A refusal skips that item alone
// and does not show in the answer.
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
        // Uses any rather than out.empty(), because the first text may itself be empty: ""
        // followed by "A" has to give "|A".
        if (any) out += sep;
        out += text;
        any = true;
    }
    // Without a match buf keeps its former content, so a caller that needs an empty result must
    // clear it beforehand.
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

// Opens item and its descendants down to the given number of levels: 0 opens nothing, 1 only the
// item, a negative number the whole subtree.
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

// An item counts as its own ancestor here, which lets the drop code refuse a drop on the dragged
// item and one inside its subtree with a single test.
int ctreectrl::isancestor(HTREEITEM item, HTREEITEM other) const {
    if (!item || !other || !m_hWnd) return 0;
    for (HTREEITEM p = item; p; p = GetParentItem(p))
        if (p == other) return 1;
    return 0;
}

// Rebuilds item below newparent, or at the top level for null, and empties the source on the way;
// the caller deletes the source item itself. Appending at the end keeps the order of the children.
// The copies have new handles, so handles kept from before become invalid, and the expanded state
// is not carried over.
int ctreectrl::copysubtree(HTREEITEM item, HTREEITEM newparent) {
    if (!item || !m_hWnd) return 1;
    // The whole text travels (up to the lookup limit), not a short prefix:
    // a moved item keeps its name.
    char text[ktextsize] = {};
    getitemtext(text, item);
    int image = 0, sel = 0;
    GetItemImage(item, image, sel);
    LPARAM data = static_cast<LPARAM>(GetItemData(item));
    HTREEITEM copy = InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, sel, 0,
                                0, data, newparent ? newparent : TVI_ROOT, TVI_LAST);
    if (!copy) return 1;
    // Always takes the first remaining child, so the loop advances only because that child is
    // deleted after its copy.
    while (HTREEITEM c = GetChildItem(item)) {
        copysubtree(c, copy);
        DeleteItem(c);
    }
    return 1;
}

// ---- mouse ----------------------------------------------------------------------------------

void ctreectrl::onclick(click which, UINT flags, CPoint pt) {
    // Control wins when both keys are held: 1 for Control, 2 for Shift alone, 0 for neither.
    int modifier = (flags & MK_CONTROL) ? 1 : (flags & MK_SHIFT) ? 2 : 0;
    UINT hitflags = 0;
    HTREEITEM item = HitTest(pt, &hitflags);
    // Remembered even when no item is hit, as OnBeginDrag falls back on this point when it gets no
    // notification data.
    lastx_ = pt.x;
    lasty_ = pt.y;
    if (!item) return;
    // Selected before the callback, so the qualifier already finds the clicked item as the
    // selection.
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

// A callback may destroy the window, so the handle is kept in a local and tested before the
// default handling.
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
    // While a drag is already running, its item and target are kept instead of being taken again
    // from the mouse position.
    if (!dragging_) {
        HTREEITEM hit = HitTest(pt, nullptr);
        dragitem_ = hit ? hit : (tv ? tv->itemNew.hItem : nullptr);
        droptarget_ = nullptr;
    }
    // Starts as refused, so a drag that has no item under it takes the same way out as one the
    // qualifier turns down.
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
        // Keeps the tree at its leftmost position during the drag, where EnsureVisible might
        // otherwise shift it sideways.
        SendMessage(WM_HSCROLL, kSbLeft, 0);
        // Setting the timer again under the same id restarts it, so the repaint in OnTimer comes
        // once the mouse has rested for kscrollms.
        scrolltimer_ = SetTimer(kscrolltimer, kscrollms);
        if (dragimage_) CImageList::DragMove(pt);
        HTREEITEM hit = HitTest(pt, nullptr);
        if (hit) {
            SelectDropTarget(hit);
            droptarget_ = hit;
            HTREEITEM next = GetNextVisibleItem(hit);
            // Scrolls when the pointer nears an edge: EnsureVisible answers nonzero only if it
            // scrolled, so the item above is tried when the one below was already in view or does
            // not exist.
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
    // The drag image goes first, which also releases the capture, and the shared state is copied
    // to locals and reset before the qualifier is called. A callback that handles further messages
    // then finds no drag in progress.
    if (dragging_) {
        enddragimage();
        dragging_ = 0;
        SelectDropTarget(nullptr);
        HTREEITEM item = dragitem_, target = droptarget_;
        dragitem_ = droptarget_ = nullptr;
        // Moving an item below itself would have copysubtree copy into the very subtree it is
        // emptying, so such a drop only beeps.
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
            // The callback may have destroyed the window, so the handle is tested again. A null
            // target makes the subtree a new top-level item at the end.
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
    // Makes the timer fire once per rest of the mouse; the next move during a drag sets it again.
    KillTimer(kscrolltimer);
    scrolltimer_ = 0;
}
