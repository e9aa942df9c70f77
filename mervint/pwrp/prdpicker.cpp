// prdpicker: the product classification picker.
#include "pwrp/prdpicker.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

constexpr UINT kiconunmarked = 151, kiconmarked = 156;
constexpr int kdepths = 20;  // parents by depth while filling

// The manager with its code master in reach, for the fill with aliases.
class prdmngr : public ctlmngr {
public:
    using ctlmngr::ctlmngr;
    crecol::cmaster* codes() noexcept { return master_; }
};

// An alias (of length n) equal to the name (of length namelen), case
// ignored.
bool sameignoringcase(const char* alias, std::size_t n, const char* name, std::size_t namelen) {
    return n == namelen && stricmpn(alias, name, static_cast<int>(n)) == 0;
}

// The code padded with "0" to n characters (longer codes cut there), as
// ctlmngr::padcode makes it; dst holds n + 1.
void padto(char* dst, const char* code, int n) {
    const std::size_t have = strnlen(code, static_cast<std::size_t>(n));
    std::memcpy(dst, code, have);
    std::memset(dst + have, '0', static_cast<std::size_t>(n) - have);
    dst[n] = 0;
}

// A code of len characters (len < 0: none, first of all) read as padded
// with "0" to n characters, against padded (n characters): below 0, 0 or
// above 0 as strcmp of the padded texts.
int cmppadded(const char* code, int len, const char* padded, int n) {
    if (len < 0) return -1;
    if (const int c = std::memcmp(code, padded, static_cast<std::size_t>(len < n ? len : n))) return c;
    for (int i = len; i < n; ++i)
        if (padded[i] != '0') return static_cast<unsigned char>(padded[i]) > '0' ? -1 : 1;
    return 0;
}

// The text trimmed of CR, LF, tab and blank at both ends and cut to the
// tree's 1999 characters, as insertitem keeps it: in place when nothing is
// cut off its end, else copied into cut; its length in *len.
const char* trimmed(const std::string& text, char (&cut)[ctreectrl::ktextsize], std::size_t* len) {
    auto trim = [](char c) { return c == '\r' || c == '\n' || c == '\t' || c == ' '; };
    const char* b = text.c_str();
    while (trim(*b)) ++b;
    // The text is made of C texts: it holds no terminator of its own.
    std::size_t n = text.size() - static_cast<std::size_t>(b - text.c_str());
    while (n > 0 && trim(b[n - 1])) --n;
    if (n > static_cast<std::size_t>(ctreectrl::ktextsize - 1)) n = ctreectrl::ktextsize - 1;
    *len = n;
    if (!b[n]) return b;
    std::memcpy(cut, b, n);
    cut[n] = 0;
    return cut;
}

// The text (n characters) holds a byte outside ASCII: read eight at a
// time.
bool hashigh(const char* s, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        if (w & 0x8080808080808080ULL) return true;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return true;
    return false;
}

// Where the first byte from `from` on that is a mark of the list view's
// row split ("{", "|", "}", "~") or outside ASCII stands in the text (n
// characters), n when none: those are the bytes above "z", tested eight at
// a time (from a word that may hold one on, byte by byte).
std::size_t markat(const char* s, std::size_t from, std::size_t n) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    std::size_t i = from;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s + i, 8);
        if (((w + ones * (127 - 'z')) | w) & highs) break;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(s[i]) > 'z') return i;
    return n;
}

// Holds a window's drawing off while the picker changes many items.
class hold {
public:
    explicit hold(CWnd& w) : w_(w.GetSafeHwnd() ? &w : nullptr) {
        if (w_) w_->SetRedraw(FALSE);
    }
    ~hold() {
        if (w_ && w_->GetSafeHwnd()) {
            w_->SetRedraw(TRUE);
            w_->Invalidate(TRUE);
        }
    }
    hold(const hold&) = delete;
    hold& operator=(const hold&) = delete;

private:
    CWnd* w_;
};

}  // namespace

cprdpicker::cprdpicker() noexcept = default;
cprdpicker::~cprdpicker() = default;

int cprdpicker::setup(CWnd* owner) {
    if (!tree.GetSafeHwnd() || !list.GetSafeHwnd() || !selected.GetSafeHwnd()) return -1;
    list.setqualifier(nullptr, owner);
    if (!images.GetSafeHandle() && images.Create(16, 16, ILC_COLOR32 | ILC_MASK, 2, 0)) {
        images.Add(AfxLoadIconRes(kiconunmarked));
        images.Add(AfxLoadIconRes(kiconmarked));
    }
    tree.SetImageList(&images, TVSIL_NORMAL);
    list.SetImageList(&images, LVSIL_SMALL);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    if (selected.GetHeaderCtrl() == nullptr || selected.GetHeaderCtrl()->GetItemCount() == 0)
        selected.insertcolumn(0, "Selected Products/Services: (0)", 'l', 400, 0);
    tree.bindudlr();
    return 0;
}

int cprdpicker::setaliasmaster(const char* path) {
    aliasndx_ = aliascol_ = aliascode_ = -1;
    extraset_ = 0;
    if (!path || !*path || aliases_.reset(path) != 0 || aliases_.load() != 0) return -1;
    aliasndx_ = aliases_.findndx("prdalk2");
    aliascol_ = aliases_.findcol("product_alias");
    aliascode_ = aliases_.findcol("prdally_product_code");
    return 0;
}

int cprdpicker::setcodemaster(const char* path) {
    if (!path || !*path) return -1;
    extraset_ = 0;
    mngr_ = std::make_unique<prdmngr>(path, "mrprkey", "product_code", "2|2|2|2|2|2|2|2|2|2",
                                      "product_name_mst", "product_alias");
    return mngr_->isloaded() ? 0 : -1;
}

int cprdpicker::setplainmaster(const char* path, const char* index, const char* codecol, const char* format,
                               const char* namecol) {
    if (!path || !*path) return -1;
    extraset_ = 0;
    mngr_ = std::make_unique<ctlmngr>(path, index, codecol, format, namecol, nullptr);
    plain_ = 1;
    return mngr_->isloaded() ? 0 : -1;
}

int cprdpicker::fill() {
    if (!mngr_ || !mngr_->isloaded() || (!plain_ && !aliases_.isloaded())) return -1;
    // The manager reads the alias master as its extra master once for the
    // masters set, not on every fill.
    if (!plain_ && !extraset_) extraset_ = mngr_->setextramaster(aliases_.getpath()) == 0 ? 1 : 0;
    // Into an empty tree the alias fill keeps what it inserted, and the list
    // view is filled from that instead of reading every item back.
    const bool fresh = !plain_ && tree.GetSafeHwnd() && tree.GetCount() == 0;
    // Its record and the list's rows are built in buffers kept from fill to
    // fill: no large block is asked of the heap while the fill runs.
    madelist& items = made_;
    const int rc =
        plain_ ? (tree.GetSafeHwnd() ? mngr_->filltree(&tree, 0) : -1) : filltree(fresh ? &items : nullptr);
    if (list.GetSafeHwnd()) {
        CRect r;
        list.GetClientRect(&r);
        if (list.GetHeaderCtrl() == nullptr || list.GetHeaderCtrl()->GetItemCount() == 0) {
            list.insertcolumn(0, "Products", 'l', r.Width() / 2, 0);
            list.insertcolumn(1, aliastitle, 'l', r.Width() / 2, 0);
        }
        if (fresh && rc == 0)
            fillrows(items, mngr_->getlevelcount());
        else
            mngr_->filllist(&list, &tree, mngr_->getlevelcount(), nullptr, 0);
        // The level kept is the one shown, so that "Expand Upto Levels" 1
        // refills the list right after the fill.
        listlevel_ = mngr_->getlevelcount() - 1;
        list.Invalidate();
    }
    updateselheader();
    return rc;
}

int cprdpicker::madelist::addtext(const char* t, std::size_t len) {
    // Split here as fillrows would split it when its only marks are none,
    // or one "{" and a last "}" closing it: the name, the aliases.
    const std::size_t mark = markat(t, 0, len);
    if (mark == len) {
        texts.append(t, len + 1);
        return 1;
    }
    if (t[mark] == '{' && markat(t, mark + 1, len) == len - 1 && t[len - 1] == '}') {
        // The two fields take the text's own room: "{" and the last "}"
        // become their terminators.
        const std::size_t at = texts.size();
        texts.append(t, len);
        texts[at + mark] = 0;
        texts[at + len - 1] = 0;
        return 2;
    }
    // The tree keeps plain ASCII as given; other bytes are converted, so
    // those texts are read back from it.
    if (hashigh(t, len)) return -1;
    texts.append(t, len + 1);
    return 0;
}

int cprdpicker::filltree() { return filltree(nullptr); }

// The steps of the alias fill over one pass of the code master: the
// product codes padded to the manager's length, the alias cursor that
// follows them through the alias master, and the tree's item of each depth.
struct cprdpicker::filling {
    cprdpicker& p;
    madelist* out;
    crecol::cmaster* codes = nullptr;
    int ndx = -1, codecol = -1, namecol = -1;
    int widths[ctlmngr::klevels];
    HTREEITEM parents[kdepths + 1] = {};
    int madeat[kdepths + 1];  // the index in out of parents[d]
    int skipped = 0;
    // Codes are compared padded with "0" to the manager's length, as
    // padcode makes them.
    int total = 0;
    // The product's padded code and the one before it, in turns.
    char codebuf[2][ctlmngr::kcodesize] = {};
    char* padded = codebuf[0];
    char* last = codebuf[1];
    std::string text;
    int arc = -1;  // 0 while the alias cursor stands on a record
    // That record's product code, read once, and its length (-1 for a
    // record without one, which sorts first and is passed).
    const char* at = nullptr;
    int atlen = -1;
    bool first = false;                    // the next item is the tree's first
    ctreectrl::appendrun* run_ = nullptr;  // the appends of run()
    char cut[ctreectrl::ktextsize];

    filling(cprdpicker& picker, madelist* o) : p(picker), out(o) {}
    filling(const filling&) = delete;
    filling& operator=(const filling&) = delete;

    // The code master with its columns bound and its index, the level
    // widths, the alias index opened and room in out: false when the code
    // master cannot be had or bound (nothing left open).
    bool open() {
        codes = static_cast<prdmngr*>(p.mngr_.get())->codes();
        if (!codes || p.mngr_->bindcolumns() != 0) return false;
        ndx = codes->findndx("mrprkey");
        codecol = codes->findcol("product_code");
        namecol = codes->findcol("product_name_mst");
        for (int i = 0; i < ctlmngr::klevels; ++i) widths[i] = p.mngr_->getwidth(i);
        p.aliases_.openndx(p.aliasndx_);
        if (out) {
            const std::size_t n = static_cast<std::size_t>(std::max(codes->datasize(), 0));
            out->items.reserve(n);
            out->texts.reserve(n * 48);
        }
        std::fill(std::begin(madeat), std::end(madeat), -1);
        return true;
    }

    // The alias cursor on the record rc answered (or off the master).
    void stand(int rc) {
        arc = rc;
        at = arc == 0 ? p.aliases_.readstr(p.aliascode_) : nullptr;
        atlen = at ? static_cast<int>(strnlen(at, static_cast<std::size_t>(total))) : -1;
    }

    // The alias cursor on the product's first alias, or past where it would
    // be. Both indexes run in code order, so the cursor moves on from the
    // previous product's aliases; a product that does not come after the
    // previous one is looked up afresh.
    void seekaliases(const char* code) {
        if (!last[0] || std::strcmp(padded, last) <= 0) {
            stand(p.aliases_.findge(p.aliasndx_, code));
        } else {
            while (arc == 0 && cmppadded(at, atlen, padded, total) < 0) stand(p.aliases_.next(p.aliasndx_));
        }
    }

    // The item text: the name, then " {" + the aliases joined by "," + "}"
    // (none when every alias is empty or the name itself); the cursor moves
    // past the product's aliases.
    void jointext(const char* name) {
        text.assign(name);
        const std::size_t namelen = text.size();
        bool any = false;
        for (; arc == 0 && cmppadded(at, atlen, padded, total) == 0; stand(p.aliases_.next(p.aliasndx_))) {
            const char* alias = p.aliascol_ >= 0 ? p.aliases_.readstr(p.aliascol_) : nullptr;
            const std::size_t n = alias ? std::strlen(alias) : 0;
            if (n == 0 || sameignoringcase(alias, n, name, namelen)) continue;
            if (any)
                text.push_back(',');
            else
                text.append(" {", 2);
            text.append(alias, n);
            any = true;
        }
        if (any) text.push_back('}');
    }

    // The text's item under the item of the depth above, recorded in out;
    // false when the tree refuses it. The first item sets the tree's
    // style; the rest are appended directly, trimmed as insertitem would.
    bool additem(int depth, int value) {
        HTREEITEM item = nullptr;
        const char* kept = nullptr;  // the text as given to the tree
        std::size_t keptlen = 0;
        if (first) {
            item = p.tree.insertitem(-1, parents[depth], value, text.c_str(), 0, 0);
            first = false;
        } else {
            kept = trimmed(text, cut, &keptlen);
            item = run_->append(parents[depth], value, kept, keptlen, 0);
        }
        if (!item) return false;
        parents[depth + 1] = item;
        if (out) {
            made m{item, parents[depth] ? madeat[depth] : -1, -1, 0};
            if (kept) {
                const long from = static_cast<long>(out->texts.size());
                if ((m.fields = out->addtext(kept, keptlen)) >= 0) m.text = from;
            }
            out->items.push_back(m);
            madeat[depth + 1] = static_cast<int>(out->items.size()) - 1;
        }
        return true;
    }

    // One product into the tree at the depth its code gives; a code of no
    // level is counted and passed.
    void addproduct(const char* code, const char* name) {
        std::swap(padded, last);
        padto(padded, code, total);
        seekaliases(code);
        jointext(name);
        int value = -1;
        const int depth = ctlmngr::paddedlevels(padded, total, widths, &value);
        if (depth < 0 || depth >= kdepths) {
            ++skipped;
            return;
        }
        additem(depth, value);
    }

    // Every product of the code master with a code, in code order, with
    // the tree's drawing held off.
    void run() {
        hold h(p.tree);
        total = std::min(p.mngr_->gettotallength(), ctlmngr::kcodesize - 1);
        first = p.tree.GetCount() == 0;
        ctreectrl::appendrun appends(p.tree);
        run_ = &appends;
        for (int rc = codes->first(ndx); rc == 0; rc = codes->next(ndx)) {
            const char* code = codes->readstr(codecol);
            const char* name = codes->readstr(namecol);
            if (code) addproduct(code, name ? name : "");
        }
        run_ = nullptr;
    }

    // The columns unbound, the alias index closed, the skipped products
    // logged.
    void close() {
        p.mngr_->unbindcolumns();
        p.aliases_.closendx(p.aliasndx_);
        if (skipped) dlog("cprdpicker::filltree: %d products without a level skipped", skipped);
    }
};

int cprdpicker::filltree(madelist* out) {
    if (out) {
        out->items.clear();
        out->texts.clear();
    }
    if (plain_ || aliasndx_ < 0 || aliascode_ < 0 || !mngr_ || !tree.GetSafeHwnd()) return -1;
    filling f(*this, out);
    if (!f.open()) return -1;
    f.run();
    f.close();
    return 0;
}

// Children in the order they were appended: the first top item.
int cprdpicker::rowlist::link(const std::vector<made>& items) {
    const int n = static_cast<int>(items.size());
    for (std::vector<int>* v : {&firstchild, &nextsibling, &lastchild})
        v->assign(static_cast<std::size_t>(n), -1);
    int firsttop = -1, lasttop = -1;
    for (int i = 0; i < n; ++i) {
        const int p = items[static_cast<std::size_t>(i)].parent;
        int& head = p < 0 ? firsttop : firstchild[static_cast<std::size_t>(p)];
        int& tail = p < 0 ? lasttop : lastchild[static_cast<std::size_t>(p)];
        if (tail < 0)
            head = i;
        else
            nextsibling[static_cast<std::size_t>(tail)] = i;
        tail = i;
    }
    return firsttop;
}

void cprdpicker::rowlist::clear(std::size_t n) {
    fields.clear();
    firstfield.clear();
    data.clear();
    fields.reserve(n * 2);
    firstfield.reserve(n + 1);
    data.reserve(n);
}

int cprdpicker::rowlist::addsplit(const made& m, const madelist& all) {
    data.push_back(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(m.item)));
    firstfield.push_back(static_cast<int>(fields.size()));
    const char* f = all.texts.c_str() + m.text;
    for (int k = 0; k < m.fields; ++k, f += std::strlen(f) + 1) fields.push_back(f);
    return m.fields;
}

int cprdpicker::rowlist::addtext(HTREEITEM item, char* text, std::deque<std::string>& parsed) {
    // The text split at its first "{" into name and aliases, the last "}"
    // taken off.
    data.push_back(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item)));
    firstfield.push_back(static_cast<int>(fields.size()));
    if (char* brace = std::strchr(text, '{')) {
        if (char* close = std::strrchr(text, '}')) *close = 0;
        *brace = '~';
    }
    // The record's fields end at its first "|".
    const std::size_t len = std::strcspn(text, "|");
    std::string& pool = parsed.emplace_back();
    std::vector<std::size_t> at;
    int count = 0;
    for (std::size_t from = 0;; ++count) {
        const char* tilde = static_cast<const char*>(std::memchr(text + from, '~', len - from));
        const std::size_t end = tilde ? static_cast<std::size_t>(tilde - text) : len;
        at.push_back(pool.size());
        pool.append(text + from, end - from);
        pool.push_back(0);
        if (!tilde || count + 1 >= clistctrl::kfields) break;
        from = end + 1;
    }
    for (std::size_t a : at) fields.push_back(pool.c_str() + a);
    return count + 1;
}

std::size_t cprdpicker::rowlist::lay(int columns) {
    firstfield.push_back(static_cast<int>(fields.size()));
    // rows x columns texts, a row's missing fields null.
    const std::size_t rows = data.size(), cols = static_cast<std::size_t>(columns);
    texts.assign(rows * cols, nullptr);
    for (std::size_t r = 0; r < rows; ++r)
        for (int f = firstfield[r]; f < firstfield[r + 1]; ++f)
            texts[r * cols + static_cast<std::size_t>(f - firstfield[r])] =
                fields[static_cast<std::size_t>(f)];
    return rows;
}

void cprdpicker::fillrows(const madelist& all, int level) {
    const std::vector<made>& items = all.items;
    const int firsttop = rows_.link(items);
    CWaitCursor wait;
    hold h(list);
    list.DeleteAllItems();
    char text[ctreectrl::ktextsize];
    // Each row's fields as the record "|~|data||name~aliases" holds them
    // (the text up to a "|", split at every "~"), each ended by a 0: split
    // as the fill made them, else here into parsed; the list takes them
    // all in one step.
    std::deque<std::string> parsed;
    rows_.clear(items.size());
    int columns = 1;
    // The tree's pre-order walk: (index, depth) pairs still to visit, the
    // next one on top.
    std::vector<std::pair<int, int>> stack;
    if (firsttop >= 0) stack.emplace_back(firsttop, 0);
    while (!stack.empty()) {
        const auto [i, depth] = stack.back();
        stack.pop_back();
        const made& m = items[static_cast<std::size_t>(i)];
        if (const int next = rows_.nextsibling[static_cast<std::size_t>(i)]; next >= 0)
            stack.emplace_back(next, depth);
        // An item below level is not listed, nor is anything under it.
        if (depth > level) continue;
        if (const int child = rows_.firstchild[static_cast<std::size_t>(i)]; child >= 0)
            stack.emplace_back(child, depth + 1);
        if (m.fields > 0) {
            columns = std::max(columns, rows_.addsplit(m, all));
            continue;
        }
        if (m.text < 0) {
            if (tree.getitemtext(text, m.item) != 0) continue;
        } else {
            strncpyz(text, all.texts.c_str() + m.text);
        }
        columns = std::max(columns, rows_.addtext(m.item, text, parsed));
    }
    const std::size_t rows = rows_.lay(columns);
    // A row starts with image 0, the mark of the tree's new items, as
    // filllist would copy it: no image is given, none asked for.
    list.appendrows(rows_.data.data(), rows_.texts.data(), static_cast<int>(rows), columns, 0, -2);
}

int cprdpicker::unselectall() {
    if (mngr_) {
        hold h(selected);
        mngr_->clearselection(&tree, &list, &state_);
    }
    return updateselheader();
}

int cprdpicker::unmarkrow(int row) {
    if (!mngr_ || !selected.GetSafeHwnd() || row < 0 || row >= selected.GetItemCount()) return -1;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(selected.getitemdata(row)));
    mngr_->selectitem(&tree, &list, item, &state_, 0, 0);
    updateselheader();
    return 0;
}

int cprdpicker::markselected(int branch) {
    HTREEITEM item = tree.GetSafeHwnd() ? tree.GetSelectedItem() : nullptr;
    if (!mngr_ || !item) return -1;
    {
        hold h(selected);
        mngr_->selectitem(&tree, &list, item, &state_, branch ? 1 : 0, 0);
    }
    updateselheader();
    return 0;
}

int cprdpicker::paste(const char* codes) {
    if (!mngr_ || !codes) return -1;
    int rc = 0;
    {
        hold h(selected);
        rc = mngr_->pastecodes(codes, &tree, &list, &state_);
    }
    updateselheader();
    return rc;
}

int cprdpicker::markcodes(const char* codes) {
    if (!mngr_ || !tree.GetSafeHwnd()) return -1;
    if (!codes || !*codes) return 0;
    std::unordered_set<std::string> exact;
    std::vector<std::string> prefixes;
    const std::string all(codes);
    for (std::size_t from = 0; from <= all.size();) {
        std::size_t at = all.find('|', from);
        if (at == std::string::npos) at = all.size();
        const std::string code = all.substr(from, at - from);
        from = at + 1;
        if (code.empty() || code.size() >= static_cast<std::size_t>(ctlmngr::kcodesize)) continue;
        if (const std::size_t star = code.find('*'); star != std::string::npos) {
            prefixes.push_back(code.substr(0, star));
        } else {
            char padded[ctlmngr::kcodesize];
            exact.insert(mngr_->padcode(padded, sizeof padded, code.c_str()));
        }
    }
    int marked = 0;
    char full[ctlmngr::kcodesize];
    hold h(selected);
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i)) {
        mngr_->itemcode(full, sizeof full, i, &tree, 1, nullptr);
        bool match = exact.count(full) > 0;
        for (std::size_t k = 0; !match && k < prefixes.size(); ++k)
            match = stricmpn(full, prefixes[k].c_str(), static_cast<int>(prefixes[k].size())) == 0;
        int image = 0;
        if (match && tree.getimage(&image, i) == 0 && image == 0) {
            mngr_->selectitem(&tree, &list, i, &state_, 0, 0);
            ++marked;
        }
    }
    return marked;
}

int cprdpicker::collect(char* work, int size, int* count, int limit) {
    if (count) *count = 0;
    if (!work || size <= 0) return -1;
    work[0] = 0;
    if (!mngr_) return 0;
    // Walked into room for every record the table holds, so that a text
    // too long for the caller is seen, not cut.
    std::vector<char> all(static_cast<size_t>(csegwalk::kcapacity) * (ctlmngr::kcodesize + 2) + 1);
    segcodes(*this, all.data(), static_cast<int>(all.size()));
    const int n = walk_.last + 1;
    if (walk_.overflowed || n >= limit || std::strlen(all.data()) >= static_cast<size_t>(size)) return -2;
    std::memcpy(work, all.data(), std::strlen(all.data()) + 1);
    if (count) *count = n;
    return 0;
}

int cprdpicker::updateselheader() {
    if (!selected.GetSafeHwnd()) return -1;
    CRect r;
    selected.GetClientRect(&r);
    char spec[200];
    std::snprintf(spec, sizeof spec, kheader, selected.GetItemCount(), r.Width());
    selected.setcolumns(spec);
    return 0;
}

int cprdpicker::selectlevel(int n, int leaves) {
    HTREEITEM item = tree.GetSafeHwnd() ? tree.GetSelectedItem() : nullptr;
    if (!mngr_ || !item || n < 1) return -1;
    {
        hold h(selected);
        mngr_->selectlevelin(&tree, &list, item, &state_, mngr_->itemdepth(item, &tree) + n - 1, leaves);
    }
    updateselheader();
    return 0;
}

int cprdpicker::selectlast() {
    HTREEITEM item = tree.GetSafeHwnd() ? tree.GetSelectedItem() : nullptr;
    if (!mngr_ || !item) return -1;
    {
        hold h(selected);
        mngr_->selectleaves(&tree, &list, item, &state_);
    }
    updateselheader();
    return 0;
}

int cprdpicker::selectsiblings() {
    HTREEITEM item = tree.GetSafeHwnd() ? tree.GetSelectedItem() : nullptr;
    if (!mngr_ || !item) return -1;
    CWaitCursor wait;
    mngr_->marksiblings(item, &tree, &list, 1, "");
    updateselheader();
    return 0;
}

int cprdpicker::expandlevel(int n) {
    if (n < 1 || n > ctlmngr::klevels / 2) return -1;
    CWaitCursor wait;
    if (!listview_) {
        if (!tree.GetSafeHwnd()) return -1;
        hold h(tree);
        collapsetree(&tree);
        tree.expandtolevel(n - 1);
        treelevel_ = n - 1;
        return 0;
    }
    if (!mngr_ || !list.GetSafeHwnd()) return -1;
    if (n - 1 != listlevel_) {
        mngr_->filllist(&list, &tree, n - 1, nullptr, 0);
        listlevel_ = n - 1;
    }
    return 0;
}

int cprdpicker::collapseall() { return tree.GetSafeHwnd() ? collapsetree(&tree) : -1; }

void cprdpicker::showview(int listview) {
    listview_ = listview ? 1 : 0;
    if (list.GetSafeHwnd()) list.ShowWindow(listview_ ? SW_SHOW : SW_HIDE);
    if (tree.GetSafeHwnd()) tree.ShowWindow(listview_ ? SW_HIDE : SW_SHOW);
}

int cprdpicker::search(const char* text, int aliascolumn) {
    if (!text) return -1;
    std::string t(text);
    const size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
    if (b == std::string::npos) return -1;
    t = t.substr(b, e - b + 1);
    CWaitCursor wait;
    if (listview_) return searchlist(&list, t.c_str(), aliascolumn ? 1 : 0, 0) >= 0 ? 0 : -1;
    return searchtree(&tree, t.c_str(), 0) ? 0 : -1;
}

int cprdpicker::autosearch(const char* text) {
    if (!listview_ || !text || !*text || !list.GetSafeHwnd()) return -1;
    return searchlist(&list, text, 0, 1) >= 0 ? 0 : -1;
}

int cprdpicker::follow() {
    if (!selected.GetSafeHwnd() || !tree.GetSafeHwnd()) return -1;
    const int row = selected.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return -1;
    HTREEITEM item = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(selected.getitemdata(row)));
    return item && tree.SelectItem(item) ? 0 : -1;
}
