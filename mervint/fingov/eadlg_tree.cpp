// eadlg_tree: the products and NIC classifications of ceadlg: their tree
// managers, the marks and the code lists.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "qkit/selcmds.h"
#include "fingov/eadlg.h"
#include "mfc/wnd/cursor.h"
#include "textutil/strings.h"

namespace {

constexpr int kdepths = 20;  // the last item inserted at each depth
constexpr char kblanks[] = " \t\r\n";

// The text without leading and trailing blanks, cut to what a tree item
// holds.
std::string trimmed(const char* s) {
    std::string t(s ? s : "");
    const std::size_t b = t.find_first_not_of(kblanks);
    if (b == std::string::npos) return {};
    t = t.substr(b, t.find_last_not_of(kblanks) - b + 1);
    if (t.size() > static_cast<std::size_t>(ctreectrl::ktextsize - 1)) t.resize(ctreectrl::ktextsize - 1);
    return t;
}

bool isblankc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The text without leading and trailing blanks, cut to what a tree item
// holds, as trimmed makes it but left in place: where it begins, and its
// length in *n.
const char* trimmedspan(const char* s, std::size_t* n) {
    if (!s) s = "";
    while (isblankc(*s)) ++s;
    std::size_t len = std::strlen(s);
    while (len > 0 && isblankc(s[len - 1])) --len;
    *n = len < static_cast<std::size_t>(ctreectrl::ktextsize - 1) ? len : ctreectrl::ktextsize - 1;
    return s;
}

// The alias code at, blanks around it dropped, padded with "0" to the n
// characters of padded (cut there), equals padded: padcode of the trimmed
// code compared, without making either. From zeros on padded holds only
// "0".
bool samepadded(const char* at, const char* padded, std::size_t n, std::size_t zeros) {
    while (isblankc(*at)) ++at;
    // The first i characters are padded's; the trimmed code's length len
    // decides, as k = min(len, n) compared characters would.
    std::size_t i = 0;
    while (i < n && at[i] && at[i] == padded[i]) ++i;
    const char* rest = at + i;
    while (isblankc(*rest)) ++rest;
    if (*rest) return i == n && n >= zeros;  // k past i: the texts differ at i unless i is n
    std::size_t len = i;                     // only blanks follow
    while (len > 0 && isblankc(at[len - 1])) --len;
    return len >= zeros;
}

// A code of digits only, whose order is the same under every text
// comparison an index uses (with or without case).
bool alldigits(const char* s) {
    if (!s || !*s) return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

// The code padded with "0" to n characters (longer codes cut there), as
// ctlmngr::padcode makes it; dst holds n + 1. Where its run of trailing
// "0" begins (n when there is none).
std::size_t padto(char* dst, const char* code, int n) {
    const std::size_t size = static_cast<std::size_t>(n), have = strnlen(code, size);
    std::memcpy(dst, code, have);
    std::memset(dst + have, '0', size - have);
    dst[size] = 0;
    std::size_t zeros = have;
    while (zeros > 0 && dst[zeros - 1] == '0') --zeros;
    return zeros;
}

// A tree item's text built in place: what is appended past what an item
// holds is dropped, as a longer text would be cut.
class itemtext {
public:
    void clear() noexcept { n_ = 0; }
    void add(const char* s, std::size_t n) noexcept {
        const std::size_t room = kmax - n_;
        if (n > room) n = room;
        std::memcpy(buf_ + n_, s, n);
        n_ += n;
    }
    void add(char c) noexcept {
        if (n_ < kmax) buf_[n_++] = c;
    }
    std::size_t size() const noexcept { return n_; }
    const char* c_str() noexcept {
        buf_[n_] = 0;
        return buf_;
    }

private:
    static constexpr std::size_t kmax = ctreectrl::ktextsize - 1;
    char buf_[ctreectrl::ktextsize];
    std::size_t n_ = 0;
};

// The level widths of a manager, for countlevels.
void widthsof(const ctlmngr& m, int (&widths)[ctlmngr::klevels + 1]) {
    for (int i = 0; i <= ctlmngr::klevels; ++i) widths[i] = i < ctlmngr::klevels ? m.getwidth(i) : 0;
}

// Inserts the item (its text of len bytes) as the last child of its parent
// level's slot; the first item of a tree (empty: the tree holds none yet)
// goes through insertitem (it sets the tree's style), the rest are
// appended in the fill's run. The item, or null.
HTREEITEM place(ctreectrl* tree, ctreectrl::appendrun& run, HTREEITEM (&slots)[kdepths + 1], int depth,
                int value, const char* text, std::size_t len, int image, bool& empty) {
    HTREEITEM parent = depth > 0 ? slots[depth - 1] : nullptr;
    if (depth > 0 && !parent) return nullptr;  // no item of the level above yet
    HTREEITEM item = empty ? tree->insertitem(-1, parent, value, text, image, image)
                           : run.append(parent, value, text, len, image);
    if (item) {
        empty = false;
        slots[depth] = item;
        for (int d = depth + 1; d <= kdepths; ++d) slots[d] = nullptr;
    }
    return item;
}

// Row text "|~|%ld||%s~%s" or "|~|%ld||%s" for a tree item.
std::string rowof(HTREEITEM item, const std::string& first, const std::string* second) {
    std::string row = "|~|" + std::to_string(selcmds::todata(item)) + "||" + first;
    if (second) row += "~" + *second;
    return row;
}

// The rows of parent's children while parentdepth < level (recursing
// while parentdepth + 1 < level), each row made by rowtext.
template <class F>
void addchildren(clistctrl* list, ctreectrl* tree, int level, int parentdepth, HTREEITEM parent, F rowtext) {
    if (parentdepth >= level) return;
    for (HTREEITEM c = parent ? tree->GetChildItem(parent) : tree->GetRootItem(); c;
         c = tree->GetNextSiblingItem(c)) {
        char text[ctreectrl::ktextsize] = "";
        tree->getitemtext(text, c);
        list->addrow(rowtext(c, std::string(text)).c_str(), 0, 1, -2);
        if (parentdepth + 1 < level) addchildren(list, tree, level, parentdepth + 1, c, rowtext);
    }
}

// Sets one mark in the tree and on the item's row of the list view.
void putmark(ctreectrl* tree, clistctrl* list, HTREEITEM item, int image) {
    tree->setimage(item, image);
    if (list && list->GetSafeHwnd()) list->setimagebydata(selcmds::todata(item), image);
}

bool unlinked(int image) { return image == 2 || image == 3; }

}  // namespace

// ---- products ------------------------------------------------------------------------------------

ceadlg::cprdtlmngr::cprdtlmngr(ceadlg* dlg, const char* path) noexcept
    : ctlmngr(path, "mrprkey", "product_code", kprdfmt, "product_name_mst", nullptr), dlg_(dlg) {}

ceadlg::cprdtlmngr::~cprdtlmngr() = default;

namespace {

// The walk of one product tree load: the code master in index order, the
// alias cursor that follows it through the alias master, and the last item
// made at each depth. Both masters are open (the code master's columns
// bound) while it runs.
class prdload {
public:
    prdload(const ctlmngr& m, crecol::cmaster& codes, crecol::cmaster& aliases, int andx, int acol, int acode,
            ctreectrl* tree)
        : codes_(codes),
          aliases_(aliases),
          andx_(andx),
          acol_(acol),
          acode_(acode),
          tree_(tree),
          ndx_(codes.findndx("mrprkey")),
          codecol_(codes.findcol("product_code")),
          namecol_(codes.findcol("product_name_mst")),
          paddedlen_(m.gettotallength() < ctlmngr::kcodesize - 1 ? m.gettotallength()
                                                                 : ctlmngr::kcodesize - 1),
          codewidth_(aliases.colsize(acode)),
          empty_(tree->GetCount() == 0) {
        widthsof(m, widths_);
    }
    prdload(const prdload&) = delete;
    prdload& operator=(const prdload&) = delete;

    // Every product of the code master with a code, with the tree's
    // drawing held off.
    void run() {
        selcmds::holddraw hold(tree_);
        ctreectrl::appendrun run(*tree_);
        run_ = &run;
        for (int rc = codes_.first(ndx_); rc == 0; rc = codes_.next(ndx_)) {
            const char* code = codes_.readstr(codecol_);
            if (code) addproduct(code, codes_.readstr(namecol_));
        }
        run_ = nullptr;
    }

private:
    // One product into the tree at the depth its code gives; a code of no
    // level is passed.
    void addproduct(const char* code, const char* rawname) {
        std::size_t namelen = 0;
        const char* name = trimmedspan(rawname, &namelen);
        zeros_ = padto(padded_, code, paddedlen_);
        int value = -1;
        const int depth = ctlmngr::paddedlevels(padded_, paddedlen_, widths_, &value);
        if (depth < 0 || depth >= kdepths) return;
        seekaliases(code);
        jointext(name, namelen);
        place(tree_, *run_, slots_, depth, value, text_.c_str(), text_.size(), 0, empty_);
    }

    // The alias cursor on the code's first alias, or past where it would
    // be. The aliases follow the code in the alias index, from where
    // findge(code, "") stands. A code of digits after the one looked up
    // before (another padded code) stands after that one's aliases: the
    // cursor moves on over the codes below it instead of a new search; any
    // other code is searched for.
    void seekaliases(const char* code) {
        const std::size_t codelen = std::strlen(code);
        const bool digits = alldigits(code);
        bool moved = !before_.empty() && arc_ == 0 && digits && beforedigits_ &&
                     static_cast<int>(codelen) + 1 < codewidth_ && std::strcmp(code, before_.c_str()) > 0 &&
                     std::memcmp(padded_, beforepadded_, static_cast<std::size_t>(paddedlen_)) != 0;
        while (moved && arc_ == 0) {
            const char* at = codeat();
            if (!at)
                moved = false;
            else if (std::strcmp(at, code) >= 0)
                break;
            else
                stand(aliases_.next(andx_));
        }
        if (!moved) stand(aliases_.findge(andx_, code, ""));
        before_.assign(code, codelen);
        beforedigits_ = digits;
        std::memcpy(beforepadded_, padded_, static_cast<std::size_t>(paddedlen_) + 1);
    }

    // The item text: name + " {" + the aliases joined by "," + "}", cut to
    // what an item holds; those equal to the name (case ignored) are left
    // out, and the blank goes for a product without a name. The cursor
    // moves past the product's aliases.
    void jointext(const char* name, std::size_t namelen) {
        text_.clear();
        text_.add(name, namelen);
        bool any = false;
        for (; arc_ == 0; stand(aliases_.next(andx_))) {
            const char* at = codeat();
            if (!at || !samepadded(at, padded_, static_cast<std::size_t>(paddedlen_), zeros_)) break;
            std::size_t n = 0;
            const char* alias = trimmedspan(aliases_.readstr(acol_), &n);
            if (n == 0 || (n == namelen && memieq(alias, name, static_cast<int>(n)))) continue;
            if (any) {
                text_.add(',');
            } else {
                if (namelen) text_.add(' ');
                text_.add('{');
                any = true;
            }
            text_.add(alias, n);
        }
        if (any) text_.add('}');
    }

    // The alias cursor on the record rc answered; its code is read once,
    // when first asked for.
    void stand(int rc) {
        arc_ = rc;
        known_ = false;
    }
    const char* codeat() {
        if (!known_) {
            atcode_ = aliases_.readstr(acode_);
            known_ = true;
        }
        return atcode_;
    }

    crecol::cmaster& codes_;
    crecol::cmaster& aliases_;
    const int andx_, acol_, acode_;
    ctreectrl* tree_;
    ctreectrl::appendrun* run_ = nullptr;  // the appends of run()
    const int ndx_, codecol_, namecol_;
    int widths_[ctlmngr::klevels + 1];
    // Codes are padded with "0" to the manager's length, as padcode makes
    // them.
    const int paddedlen_;
    const int codewidth_;
    bool empty_;  // the tree holds no item yet
    HTREEITEM slots_[kdepths + 1] = {};
    char padded_[ctlmngr::kcodesize];
    std::size_t zeros_ = 0;  // the padding's length
    itemtext text_;
    // The alias cursor (0 while it stands on a record) and that record's
    // code, read once while the cursor stays (known_).
    int arc_ = -1;
    const char* atcode_ = nullptr;
    bool known_ = false;
    // The product looked up before, with its padded code and whether it
    // is digits only.
    std::string before_;
    char beforepadded_[ctlmngr::kcodesize] = "";
    bool beforedigits_ = false;
};

}  // namespace

int ceadlg::cprdtlmngr::loadtree(ctreectrl* tree) {
    if (!tree || !tree->GetSafeHwnd() || !dlg_) return -1;
    crecol::cmaster& aliases = dlg_->aliasmast;
    const int andx = dlg_->aliasndx, acol = dlg_->aliascol, acode = dlg_->aliascodecol;
    if (!aliases.isloaded() || andx < 0 || acol < 0 || acode < 0) return -1;
    if (aliases.openndx(andx) < 0) return -1;
    if (bindcolumns() != 0) {
        aliases.closendx(andx);
        return -1;
    }
    prdload(*this, *master_, aliases, andx, acol, acode, tree).run();
    unbindcolumns();
    aliases.closendx(andx);
    return 0;
}

int ceadlg::cprdtlmngr::addrows(clistctrl* list, ctreectrl* tree, int level, int parentdepth,
                                HTREEITEM parent, const char*, int) {
    if (!list || !tree || !tree->GetSafeHwnd()) return -1;
    addchildren(list, tree, level, parentdepth, parent, [](HTREEITEM c, std::string text) {
        if (!text.empty() && text.back() == '}') text.pop_back();
        const std::size_t brace = text.find('{');
        if (brace == std::string::npos) return rowof(c, text, nullptr);
        const std::string aliases = text.substr(brace + 1);
        return rowof(c, text.substr(0, brace), &aliases);
    });
    return 0;
}

// ---- NIC -----------------------------------------------------------------------------------------

ceadlg::cnictlmngr::cnictlmngr(const char* path) noexcept
    : ctlmngr(path, "nickey", "nicmast_product_gp_code", knicfmt, "nic_name", "nic_prod_code") {}

ceadlg::cnictlmngr::~cnictlmngr() = default;

int ceadlg::cnictlmngr::loadtree(ctreectrl* tree) {
    if (!tree || !tree->GetSafeHwnd()) return -1;
    if (bindcolumns() != 0) return -1;
    const int ndx = master_->findndx("nickey"), codecol = master_->findcol("nicmast_product_gp_code"),
              namecol = master_->findcol("nic_name"), prodcol = master_->findcol("nic_prod_code"),
              linkcol = master_->findcol("nic_linked_to_pcode");
    int widths[klevels + 1];
    widthsof(*this, widths);
    HTREEITEM slots[kdepths + 1] = {};
    char padded[kcodesize];
    bool empty = tree->GetCount() == 0;
    {
        selcmds::holddraw hold(tree);
        ctreectrl::appendrun run(*tree);
        for (int rc = master_->first(ndx); rc == 0; rc = master_->next(ndx)) {
            const char* code = master_->readstr(codecol);
            if (!code) continue;
            padcode(padded, sizeof padded, code);
            const int depth = countlevels(padded, widths);
            if (depth < 0 || depth >= kdepths) continue;
            // A missing flag column counts every code as linked.
            const bool no = linkcol >= 0 && strieq(trimmed(master_->readstr(linkcol)).c_str(), "N");
            // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
            const std::string text =
                "{" + trimmed(master_->readstr(prodcol)) + "} " + trimmed(master_->readstr(namecol));
#pragma GCC diagnostic pop
            const std::string item = trimmed(text.c_str());
            place(tree, run, slots, depth, getlevel(padded), item.c_str(), item.size(), no ? 2 : 0, empty);
        }
    }
    unbindcolumns();
    return 0;
}

int ceadlg::cnictlmngr::addrows(clistctrl* list, ctreectrl* tree, int level, int parentdepth,
                                HTREEITEM parent, const char*, int) {
    if (!list || !tree || !tree->GetSafeHwnd()) return -1;
    addchildren(list, tree, level, parentdepth, parent, [](HTREEITEM c, const std::string& text) {
        const std::size_t open = text.find('{'), close = text.find('}');
        const std::string name = close == std::string::npos ? text : text.substr(close + 1);
        const std::string code = open != std::string::npos && close != std::string::npos && open < close
                                     ? text.substr(open + 1, close - open - 1)
                                     : std::string();
        return rowof(c, name, &code);
    });
    return 0;
}

int ceadlg::cnictlmngr::selectitem(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state, int subtree,
                                   int force) {
    if (!tree || !item) return -1;
    int image = 0;
    tree->getimage(&image, item);
    const int mark = force || !(image == 1 || image == 3) ? 1 : 0;
    for (HTREEITEM i = item; i; i = subtree ? tree->nextitem(i, item) : nullptr) {
        int now = 0;
        tree->getimage(&now, i);
        now = unlinked(now) ? 2 + mark : mark;
        putmark(tree, list, i, now);
        if (i == item && state) *state = now;
    }
    return 0;
}

int ceadlg::cnictlmngr::selectleaves(ctreectrl* tree, clistctrl* list, HTREEITEM item, int* state) {
    if (!tree || !tree->GetSafeHwnd()) return -1;
    if (state) *state = 1;
    for (HTREEITEM i = item ? item : tree->GetRootItem(); i; i = tree->nextitem(i, item)) {
        int image = 0;
        if (tree->GetChildItem(i) || tree->getimage(&image, i) != 0) continue;
        if (image == 0 || image == 2) putmark(tree, list, i, image + 1);
    }
    return 0;
}

int ceadlg::cnictlmngr::clearselection(ctreectrl* tree, clistctrl* list, int* state) {
    if (!tree || !tree->GetSafeHwnd()) return -1;
    {
        selcmds::holddraw htree(tree);
        selcmds::holddraw hlist(list);
        for (HTREEITEM i = tree->GetRootItem(); i; i = tree->nextitem(i)) {
            int image = 0;
            if (tree->getimage(&image, i) == 0 && (image == 1 || image == 3))
                putmark(tree, list, i, image - 1);
        }
    }
    if (state) *state = 0;
    return 0;
}

// ---- marks -----------------------------------------------------------------------------------------

int ceadlg::selectnic(HTREEITEM item, int branch, int force) {
    if (!nicmngr || !item) return -1;
    {
        CWaitCursor wait;
        selcmds::holddraw hold(&nicsel);
        cselmenu::tree* t = menus.gettree(knic);
        nicmngr->selectitem(&nictree, &nicview, item, t ? &t->state : nullptr, branch, force);
    }
    caption(knic);
    return 0;
}

int ceadlg::selectprd(HTREEITEM item, int branch, int force) {
    if (!prdmngr || !item) return -1;
    {
        CWaitCursor wait;
        selcmds::holddraw hold(&prdsel);
        cselmenu::tree* t = menus.gettree(kprd);
        prdmngr->selectitem(&prdtree, &prdview, item, t ? &t->state : nullptr, branch, force);
    }
    caption(kprd);
    return 0;
}

int ceadlg::unselectall(int side) {
    ctlmngr* m = mngr(side);
    if (!m) return 0;
    if (side == kprd && prdsel.GetSafeHwnd() && prdsel.GetItemCount() == 0) return 0;
    {
        CWaitCursor wait;
        selcmds::holddraw hold(&sel(side));
        cselmenu::tree* t = menus.gettree(side);
        m->clearselection(&tree(side), &view(side), t ? &t->state : nullptr);
    }
    caption(side);
    for (CWnd* w : {static_cast<CWnd*>(&tree(side)), static_cast<CWnd*>(&view(side))})
        if (w->GetSafeHwnd()) w->Invalidate();
    return 0;
}

void ceadlg::caption(int side) {
    clistctrl& l = sel(side);
    if (!l.GetSafeHwnd()) return;
    CRect r;
    l.GetClientRect(&r);
    char spec[200];
    std::snprintf(spec, sizeof spec, "|.|0.%s (%d)..%d", side == knic ? knicheader : kprdheader,
                  l.GetItemCount(), r.Width());
    l.setcolumns(spec);
}

// ---- code lists ------------------------------------------------------------------------------------

int ceadlg::ismarked(void* data, HTREEITEM item) {
    const auto* s = static_cast<const store*>(data);
    int image = 0;
    if (s->tree->getimage(&image, item) != 0) return 0;
    return s->nic ? (image == 1 ? 1 : 0) : (image != 0 ? 1 : 0);
}

// A marked item after its branch: a wholly marked branch becomes the item's
// one entry (whole when it holds more than the item); otherwise the item
// follows its descendants' entries. Entries past the table are not written:
// they only ever stand in a list long enough to be refused.
int ceadlg::record(void* data, int first, int next, HTREEITEM item, int, int items, int passing) {
    auto* s = static_cast<store*>(data);
    const bool all = items == passing;
    const int at = all ? first : next;
    if (at >= 0 && at < kstoresize) {
        s->items[at] = item;
        s->whole[at] = all && items > 1 ? 1 : 0;
    }
    s->last = at;
    return all ? 1 : next - first + 1;
}

int ceadlg::getcodes(int side, char* buf, int size) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    store& s = codes_[side == knic ? 0 : 1];
    s.last = -1;
    s.nic = side == knic ? 1 : 0;
    s.tree = &tree(side);
    ctlmngr* m = mngr(side);
    if (!m || !s.tree->GetSafeHwnd()) return 0;
    // Room for the codes of every entry a query takes; the join stops at
    // the limit, past which the list is refused anyway.
    std::vector<char> work(static_cast<std::size_t>(kcodelimit) * (ctlmngr::kcodesize + 2));
    m->selectedcodes(work.data(), static_cast<int>(work.size()), s.tree, ismarked, &s, record, &s, &s.last,
                     s.items, kstoresize, s.whole, kcodelimit, 0, nullptr);
    if (s.last >= kcodelimit - 1) return side == knic ? -2 : -3;
    const std::size_t len = std::strlen(work.data());
    if (len >= static_cast<std::size_t>(size)) return -1;
    std::memcpy(buf, work.data(), len + 1);
    return 0;
}

int ceadlg::markcodes(int side, const char* codes) {
    ctlmngr* m = mngr(side);
    ctreectrl& t = tree(side);
    if (!m || !codes || !*codes || !t.GetSafeHwnd()) return 0;
    std::vector<std::string> prefixes;
    std::unordered_set<std::string> exact;
    char padded[ctlmngr::kcodesize];
    int n = 0;
    for (const char *p = codes, *bar = nullptr; *p && n < kmarklimit; p = *bar ? bar + 1 : bar) {
        bar = std::strchr(p, '|');
        if (!bar) bar = p + std::strlen(p);
        const std::string code(p, static_cast<std::size_t>(bar - p));
        if (code.empty()) continue;
        ++n;
        if (const std::size_t star = code.find('*'); star != std::string::npos)
            prefixes.push_back(code.substr(0, star));
        else
            exact.insert(m->padcode(padded, sizeof padded, code.c_str()));
    }
    cselmenu::tree* state = menus.gettree(side);
    {
        CWaitCursor wait;
        selcmds::holddraw hold(&sel(side));
        for (HTREEITEM i = t.GetRootItem(); i; i = t.nextitem(i)) {
            m->itemcode(padded, sizeof padded, i, &t, 1, nullptr);
            bool hit = exact.count(padded) > 0;
            for (std::size_t k = 0; !hit && k < prefixes.size(); ++k)
                hit = stricmpn(padded, prefixes[k].c_str(), static_cast<int>(prefixes[k].size())) == 0;
            if (hit) m->selectitem(&t, &view(side), i, state ? &state->state : nullptr, 0, 0);
        }
    }
    caption(side);
    return 0;
}

int ceadlg::clearmarks() {
    unselectall(knic);
    unselectall(kprd);
    return 0;
}
