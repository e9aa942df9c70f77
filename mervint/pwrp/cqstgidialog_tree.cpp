// cqstgidialog: code groups, loading the tree, the user-defined expression
// lines and the ticks that keep the tree and the grid in step.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "pwrp/cqstgidialog.h"
#include "pwrp/fields.h"
#include "pwrp/listlines.h"
#include "mfc/wnd/listappend.h"
#include "mfc/wnd/treeread.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string trimmed(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

// Holds a window's drawing off for its lifetime.
class holddraw {
public:
    explicit holddraw(CWnd* w) noexcept : w_(w && w->GetSafeHwnd() ? w : nullptr) {
        if (w_) w_->SetRedraw(FALSE);
    }
    ~holddraw() {
        if (w_ && w_->GetSafeHwnd()) {
            w_->SetRedraw(TRUE);
            w_->Invalidate(TRUE);
        }
    }
    holddraw(const holddraw&) = delete;
    holddraw& operator=(const holddraw&) = delete;

private:
    CWnd* w_;
};

}  // namespace

// ---- code groups ----

int cqstgidialog::setgroups(const char* text) {
    ngroups = 0;
    if (!text) return -1;
    std::vector<std::string_view> parts;
    pwrp::splitfields(parts, text, "|,", kmaxgroups + 2);
    if (parts.empty() || static_cast<int>(parts.size()) > kmaxgroups) return -1;
    int sum = 0;
    char widths[kmaxgroups][8] = {};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string w = trimmed(parts[i]);
        if (w.empty() || w.size() > 3) return -1;
        int n = 0;
        for (char c : w) {
            if (!tu::isdigit(static_cast<unsigned char>(c))) return -1;
            n = n * 10 + (c - '0');
        }
        if (n < 1) return -1;
        sum += n;
        strncpyz(widths[i], w.c_str());
    }
    // A code of 200 digits or more cannot be padded.
    if (sum >= kmaxwidth) return -1;
    std::memcpy(groups, widths, sizeof groups);
    ngroups = static_cast<int>(parts.size());
    for (int g = 0; g < ngroups; ++g) gw_[g] = std::atoi(groups[g]);
    return 0;
}

int cqstgidialog::codewidth() const noexcept {
    int sum = 0;
    for (int g = 0; g < ngroups; ++g) sum += gw_[g];
    return sum;
}

int cqstgidialog::padcode(char* buf, int size, const char* code) const {
    if (!buf || size <= 0) return -1;
    char c[kmaxwidth] = "";
    strncpyz(c, code ? code : "");
    const int w = width_ ? width_ : codewidth();
    int n = static_cast<int>(std::strlen(c));
    while (n < w && n + 1 < static_cast<int>(sizeof c)) c[n++] = '0';
    c[n] = 0;
    strncpyz(buf, c, size);
    return 0;
}

namespace {

// The value of the digits [at, at+width) of code (capped well above the
// item-data limit); 0 past the code's end.
long long groupvalue(const char* code, int at, int width) {
    long long v = 0;
    const int len = static_cast<int>(std::strlen(code));
    for (int k = at; k < at + width && k < len; ++k) {
        if (!tu::isdigit(static_cast<unsigned char>(code[k]))) continue;
        if (v < 1000000000LL) v = v * 10 + (code[k] - '0');
    }
    return v;
}

}  // namespace

int cqstgidialog::codelevel(const char* code) const {
    if (!code) return -1;
    int at = 0, lvl = -1;
    for (int g = 0; g < ngroups; ++g) {
        const int w = gw_[g];
        if (groupvalue(code, at, w) == 0) break;
        lvl = g;
        at += w;
    }
    return lvl;
}

int cqstgidialog::codevalue(const char* code) const {
    const int lvl = codelevel(code);
    if (lvl < 0) return -1;
    int at = 0;
    for (int g = 0; g < lvl; ++g) at += gw_[g];
    const long long v = groupvalue(code, at, gw_[lvl]);
    return v > 2000000000LL ? 2000000000 : static_cast<int>(v);
}

int cqstgidialog::makecode(char* buf, int size, int g) const {
    int w = codewidth();
    if (w > cexg::kmaxcode) w = cexg::kmaxcode;
    if (!buf || size <= w || g < 0 || g >= ngroups) return -1;
    int nines = 0;
    for (int k = 0; k <= g; ++k) nines += gw_[k];
    for (int k = 0; k < w; ++k) buf[k] = k < nines ? '9' : '0';
    buf[w] = 0;
    return nines > 0 && w > 0 ? 0 : -1;
}

// ---- loading ----

HTREEITEM cqstgidialog::addline(const char* line) {
    if (std::strchr(line, '#') && (stristr(line, "##_REM_##") || stristr(line, "##_PROPERTY_##"))) {
        std::vector<std::string_view> parts;
        if (pwrp::splitfields(parts, line, "=", 40) == 2) {
            const std::string value(parts[1]);
            if (stristr(line, "##_REM_##")) {
                setgroups(value.c_str());
            } else {
                std::vector<std::string_view> k;
                pwrp::splitfields(k, value, "|", 40);
                pgrid->setkind(std::string(k[0]).c_str());
            }
        }
        return nullptr;
    }
    if (!pstore->GetSafeHwnd()) return nullptr;
    // Lines go to the end of the store, appended as InsertItem at its end
    // would put them; the page's own hidden store has nobody following its
    // insertions.
    const LPCSTR texts[1] = {line};
    const int pos = ListAppendRow(*pstore, LVAPPENDROWA{texts, 1, 0, 0}, 0) + 1;
    if (pos <= 0) return nullptr;
    // Fields 0 and 1: the code and the text.
    const char* bar = std::strchr(line, '|');
    if (!bar) return nullptr;
    const char* textend = std::strchr(bar + 1, '|');
    if (!width_) width_ = codewidth();
    char code[kmaxwidth];
    std::size_t clen = static_cast<std::size_t>(bar - line);
    if (clen > kmaxwidth - 1) clen = kmaxwidth - 1;
    std::memcpy(code, line, clen);
    code[clen] = 0;
    // The code holds no NUL before the bar: its length is clen unless it
    // is padded.
    int len = static_cast<int>(clen);
    if (len < width_) {
        padcode(code, static_cast<int>(sizeof code), code);
        len = static_cast<int>(std::strlen(code));
    }
    // codelevel and codevalue in one pass over the code (a digit as
    // tu::isdigit has it: '0' to '9').
    int lvl = -1;
    long long own = 0;
    {
        const unsigned char* cp = reinterpret_cast<const unsigned char*>(code);
        int at = 0;
        for (int g = 0; g < ngroups; ++g) {
            const int w = gw_[g];
            const int end = at + w < len ? at + w : len;
            long long v = 0;
            for (int k = at; k < end; ++k) {
                const unsigned d = static_cast<unsigned>(cp[k]) - '0';
                if (d <= 9 && v < 1000000000LL) v = v * 10 + d;
            }
            if (v == 0) break;
            lvl = g;
            own = v;
            at += w;
        }
    }
    // A first group of zeros: the line's own data still.
    int value = lvl < 0 ? 0 : own > 2000000000LL ? 2000000000 : static_cast<int>(own);
    // The data name the line and the value: both must fit.
    if (value >= kdatastep || pos > kmaxlines) {
        ::dlog("cqstgidialog::loadtree(): line %d (code %s) cannot be told apart by its item data; left out",
               pos, code);
        return nullptr;
    }
    const char* a = bar + 1;
    const char* b = textend ? textend : a + std::strlen(a);
    if (b - a > ctreectrl::ktextsize - 1) b = a + ctreectrl::ktextsize - 1;
    while (a < b && (*a == ' ' || *a == '\t')) ++a;
    while (b > a && (b[-1] == ' ' || b[-1] == '\t')) --b;
    char text[ctreectrl::ktextsize];
    std::memcpy(text, a, static_cast<std::size_t>(b - a));
    text[b - a] = 0;
    HTREEITEM parent = lvl <= 0 ? nullptr : last_[lvl - 1 < klevelslots ? lvl - 1 : klevelslots - 1];
    HTREEITEM item =
        ptree->appenditem(parent, static_cast<ctreectrl::data_t>(pos) * kdatastep + value, text, 0);
    if (item && lvl >= 0 && lvl < klevelslots) last_[lvl] = item;
    return item;
}

int cqstgidialog::loadtree(int level, int reload) {
    if (!ptree->GetSafeHwnd()) return -1;
    CWaitCursor wait;
    int rc = 0;
    {
        holddraw hold(this);
        std::memset(last_, 0, sizeof last_);
        width_ = 0;
        static char line[pwrp::listlines::klinesize];
        if (reload) {
            ptree->deleteall();
            if (pstore->GetSafeHwnd()) pstore->DeleteAllItems();
            groupnode = nullptr;
            pwrp::listlines in(getindfile());
            while (in.next(line, sizeof line)) addline(line);
        } else if (groupnode) {
            ptree->deleteitem(groupnode);
            groupnode = nullptr;
        }
        pwrp::listlines uma(getumafile());
        if (!uma.ok()) rc = -1;
        static char made[pwrp::listlines::klinesize];
        while (uma.next(line, sizeof line)) {
            // The group node comes from the first record that names an
            // expression, so no expression lands under a list item.
            if (!groupnode && makeudeline(made, sizeof made, line, 1) == 0) {
                HTREEITEM g = addline(made);
                if (!g) break;
                groupnode = g;
            }
            if (groupnode && makeudeline(made, sizeof made, line, 0) == 0) addline(made);
        }
        ptree->expandtolevel(level);
        if (HTREEITEM first = ptree->GetRootItem()) ptree->EnsureVisible(first);
    }
    return rc;
}

int cqstgidialog::makeudeline(char* buf, int size, const char* record, int first) {
    if (!buf || size <= 0 || !record || !*record) return -1;
    static char copy[pwrp::listlines::klinesize];
    strncpyz(copy, record);
    pwrp::listlines::clean(copy);
    char name[2000] = "", mask[2000] = "", unit[20] = "";
    cparse p;
    p.set(copy);
    while (p.skip(" \t"), p.more())
        if (!p.keyfield("-Name", name) && !p.keyfield("-maskcheck", mask) && !p.keyfield("-Unit", unit))
            p.step();
    if (!name[0]) return -1;
    char code[cexg::kmaxcode + 1];
    std::string out;
    char head[cexg::kmaxcode + 2 * sizeof name + sizeof unit + 64];
    if (first) {
        if (makecode(code, sizeof code, 0) != 0) return -1;
        std::string masks;
        for (int c = cfqmacgrid::kfirstchk; c <= cfqmacgrid::klastchk; ++c) {
            if (c > cfqmacgrid::kfirstchk) masks += "~";
            masks += pgrid->cmdcode(c);
        }
        out = std::string(code) + "|User-defined Expressions|||||-nonclick{1} -readonly{1} -maskcheck{" +
              masks + "}";
    } else {
        if (makecode(code, sizeof code, 1) != 0) return -1;
        std::snprintf(head, sizeof head, "%s|%s|||%s|%s|-nonclick{0} -readonly{0}", code, name, unit, name);
        out = head;
        if (mask[0]) out += std::string(" -maskcheck{") + mask + "}";
    }
    strncpyz(buf, out.c_str(), size);
    return 0;
}

// ---- ticks ----

int cqstgidialog::storeindex(HTREEITEM item) const {
    ctreectrl::data_t d = 0;
    if (!item || ptree->getitemdata(&d, item) != 0) return -1;
    return d / kdatastep - 1;
}

int cqstgidialog::depth(HTREEITEM item) const {
    int d = 0;
    for (HTREEITEM p = item ? ptree->GetParentItem(item) : nullptr; p; p = ptree->GetParentItem(p)) ++d;
    return d;
}

int cqstgidialog::toggleitem(HTREEITEM item, int subtree, int forced) {
    if (!item) return -1;
    int image = 0;
    ptree->getimage(&image, item);
    applystate = forced || image == 0 ? 1 : 0;
    ptree->setimage(item, applystate);
    if (subtree)
        for (HTREEITEM x = ptree->nextitem(item, item); x; x = ptree->nextitem(x, item))
            ptree->setimage(x, applystate);
    return 0;
}

int cqstgidialog::unselectall() {
    for (HTREEITEM x = ptree->GetRootItem(); x; x = ptree->nextitem(x)) {
        int image = 0;
        if (ptree->getimage(&image, x) == 0 && image == 1) ptree->setimage(x, 0);
    }
    return 0;
}

int cqstgidialog::getitemcodes(char* buf, int size, HTREEITEM item, int subtree) {
    if (!buf || size <= 0) return -1;
    std::string out;
    auto take = [&](HTREEITEM x) {
        int image = -1;
        if (ptree->getimage(&image, x) != 0 || image != 0) return;
        const int index = storeindex(x);
        if (index < 0) return;
        if (!out.empty()) out += "|";
        out += std::to_string(index);
    };
    if (item) {
        take(item);
        if (subtree)
            for (HTREEITEM x = ptree->nextitem(item, item); x; x = ptree->nextitem(x, item)) take(x);
    }
    strncpyz(buf, out.c_str(), size);
    return 0;
}

int cqstgidialog::addgridrow(const char* line, int index) {
    if (!line) return -1;
    std::vector<std::string_view> f;
    if (pwrp::splitfields(f, line, "|", 10) < 6 || f[5].empty()) return -1;
    const std::string key(f[1]);
    if (key.empty()) return -1;
    if (gridnames_ ? gridnames_->count(lowered(key)) != 0 : pgrid->findrow(key.c_str()) >= 0) return -1;
    const char* rest = std::strchr(line, '|');
    // The store index in six digits ("%06d").
    char head[16];
    if (index >= 0 && index <= 999999) {
        for (int k = 5, v = index; k >= 0; --k, v /= 10) head[k] = static_cast<char>('0' + v % 10);
        head[6] = 0;
    } else {
        std::snprintf(head, sizeof head, "%06d", index);
    }
    const std::string row = std::string(head) + rest;
    const ROWCOL before = pgrid->GetRowCount();
    const int rc = pgrid->addrow(row.c_str(), "|");
    // The name set follows the name the new row holds.
    if (gridnames_ && pgrid->GetRowCount() > before)
        gridnames_->insert(
            lowered(pgrid->GetValueRowCol(pgrid->GetRowCount(), cfqmacgrid::kname).GetString()));
    return rc;
}

int cqstgidialog::addgridrows(HTREEITEM item, int subtree, int c) {
    if (item && !subtree && item == readitem_) {
        // The one item, as getitemcodes would read it: its line when its
        // image is 0.
        const int index = readdata_ / kdatastep - 1;
        if (readimage_ != 0 || index < 0) return 0;
        char line[2000] = "";
        if (pstore->GetItemText(index, 0, line, static_cast<int>(sizeof line)) < 0) return 0;
        if (addgridrow(line, index) == 0 && c >= 0)
            pgrid->setchecks(static_cast<int>(pgrid->GetRowCount()), c, 1, 1, "1");
        return 0;
    }
    static char codes[20000];
    getitemcodes(codes, sizeof codes, item, subtree);
    std::vector<std::string_view> list;
    if (!codes[0]) return 0;
    pwrp::splitfields(list, codes, "|", 20000);
    for (std::string_view v : list) {
        const int index = std::atoi(std::string(v).c_str());
        char line[2000] = "";
        if (pstore->GetItemText(index, 0, line, static_cast<int>(sizeof line)) < 0) continue;
        if (addgridrow(line, index) == 0 && c >= 0)
            pgrid->setchecks(static_cast<int>(pgrid->GetRowCount()), c, 1, 1, "1");
    }
    return 0;
}

int cqstgidialog::setitembytext(const char* text) {
    if (!text || !*text) return -1;
    char t[ctreectrl::ktextsize];
    for (HTREEITEM x = ptree->GetRootItem(); x; x = ptree->nextitem(x)) {
        if (ptree->getitemtext(t, x) != 0 || std::strcmp(t, text) != 0) continue;
        int image = 0;
        if (ptree->getimage(&image, x) == 0 && image == 1) ptree->setimage(x, 0);
        return 0;
    }
    return -1;
}

namespace {

// Wanted names looked up by a text of any case: the names (lower case) in
// an open table keyed by a hash of their folded bytes, so that a text is
// found by its hash and compared byte by byte as folded, without a folded
// copy of its own.
class foldednames {
public:
    explicit foldednames(const std::unordered_set<std::string>& lowered) {
        std::size_t size = 16;
        while (size < 2 * lowered.size()) size <<= 1;
        mask_ = size - 1;
        slots_.assign(size, slot{});
        names_.reserve(lowered.size());
        for (const std::string& name : lowered) {
            const std::uint32_t h = hash(name.data(), name.size());
            std::size_t i = h & mask_;
            while (slots_[i].name >= 0) i = (i + 1) & mask_;
            slots_[i] = {h, static_cast<int>(names_.size())};
            names_.push_back(name);
        }
    }
    // Folded as lowered() folds a byte: ASCII capitals to small letters.
    static unsigned fold(unsigned c) noexcept { return c - 'A' < 26u ? c + ('a' - 'A') : c; }
    // The same for eight bytes at once.
    static std::uint64_t fold8(std::uint64_t w) noexcept {
        const std::uint64_t b = w & 0x7f7f7f7f7f7f7f7fULL;
        const std::uint64_t atleast_a = b + 0x3f3f3f3f3f3f3f3fULL;  // high bit: b >= 'A'
        const std::uint64_t past_z = b + 0x2525252525252525ULL;     // high bit: b > 'Z'
        const std::uint64_t capital = atleast_a & ~past_z & ~w & 0x8080808080808080ULL;
        return w | (capital >> 2);
    }
    // A hash of the n bytes at s as folded: their length and their first
    // and last eight bytes.
    static std::uint32_t hash(const char* s, std::size_t n) noexcept {
        std::uint64_t a = 0, z = 0;
        if (n >= 8) {
            std::memcpy(&a, s, 8);
            std::memcpy(&z, s + n - 8, 8);
        } else {
            for (std::size_t k = 0; k < n; ++k)
                a |= static_cast<std::uint64_t>(static_cast<unsigned char>(s[k])) << (8 * k);
        }
        std::uint64_t h = (fold8(a) * 0x9E3779B97F4A7C15ULL) ^ ((fold8(z) + n) * 0xC2B2AE3D27D4EB4FULL);
        h ^= h >> 32;
        return static_cast<std::uint32_t>(h ^ (h >> 15));
    }
    // Whether the n bytes at s (any case), whose hash is h, are a name.
    bool has(std::uint32_t h, const char* s, std::size_t n) const noexcept {
        for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
            const slot& t = slots_[i];
            if (t.name < 0) return false;
            if (t.hash != h) continue;
            const std::string& name = names_[static_cast<std::size_t>(t.name)];
            if (name.size() != n) continue;
            std::size_t k = 0;
            while (k < n && fold(static_cast<unsigned char>(s[k])) == static_cast<unsigned char>(name[k]))
                ++k;
            if (k == n) return true;
        }
    }

private:
    struct slot {
        std::uint32_t hash = 0;
        int name = -1;  // into names_, -1 free
    };
    std::vector<slot> slots_;
    std::vector<std::string> names_;
    std::size_t mask_ = 0;
};

}  // namespace

std::vector<cqstgidialog::treeitem> cqstgidialog::readitems(
    const std::unordered_set<std::string>& want) const {
    std::vector<treeitem> items;
    if (!ptree->GetSafeHwnd()) return items;
    const foldednames names(want);
    struct readstate {
        std::vector<treeitem>* items;
        const foldednames* names;
    } state{&items, &names};
    // Every item in the walk's order (depth first), image and text read in
    // one pass over the tree instead of three requests per item.
    char t[ctreectrl::ktextsize];
    TVITEMA tv{};
    tv.mask = TVIF_IMAGE | TVIF_TEXT;
    tv.pszText = t;
    tv.cchTextMax = sizeof t;
    t[0] = 0;
    TreeReadItems(
        *ptree, tv,
        [](void* to, const TVITEMA& it) {
            auto* st = static_cast<readstate*>(to);
            // A text the control keeps elsewhere is cut to the buffer, as
            // ctreectrl::getitemtext cuts it.
            const char* text = it.pszText ? it.pszText : "";
            const std::size_t n = strnlen(text, std::size_t{ctreectrl::ktextsize - 1});
            // Only an item a caller acts on is kept: a ticked one (to be
            // unticked) or a wanted one.
            const bool wanted = st->names->has(foldednames::hash(text, n), text, n);
            if (wanted || it.iImage == 1) st->items->push_back({it.hItem, it.iImage, wanted});
            return true;
        },
        &state);
    return items;
}

void cqstgidialog::tickbytext(std::vector<treeitem>& items, int count) {
    if (count <= 0) return;
    // The grid's names, read once: a tick looks its name up instead of
    // reading every row.
    std::unordered_set<std::string> names;
    const int rows = pgrid->GetSafeHwnd() ? static_cast<int>(pgrid->GetRowCount()) : 0;
    for (int r = pgrid->GetSafeHwnd() ? pgrid->firstdatarow() : 1; r <= rows; ++r)
        names.insert(lowered(pgrid->GetValueRowCol(static_cast<ROWCOL>(r), cfqmacgrid::kname).GetString()));
    gridnames_ = &names;
    batchchanged_ = false;
    unlinedlo_ = unlinedhi_ = 0;
    int found = 0;
    for (treeitem& i : items) {
        if (found >= count) break;
        if (i.image != 0 || !i.wanted) continue;
        if (ptree->setimage(i.item, 1) == 0) i.image = 1;
        ++found;
    }
    gridnames_ = nullptr;
    unlinebatch();
    if (batchchanged_) lastrowdone();
    batchchanged_ = false;
}

void cqstgidialog::unlinebatch() {
    const ROWCOL lo = unlinedlo_, hi = unlinedhi_;
    unlinedlo_ = unlinedhi_ = 0;
    cfqmacgridex* g = pgrid;
    if (!hi || !g->GetSafeHwnd()) return;
    const ROWCOL cols = g->GetColCount();
    if (!cols) return;
    // The style lastrowline(PS_NULL) gives a last row, over all the rows at
    // once.
    const BOOL was = g->LockReadOnly(FALSE);
    g->SetStyleRange(CGXRange(lo, 1, std::min(hi, g->GetRowCount()), cols),
                     CGXStyle().SetBorders(gxBorderRight, CGXPen().SetStyle(static_cast<UINT>(PS_NULL))),
                     gxOverride);
    g->LockReadOnly(was);
}

int cqstgidialog::checkbytext(const char* names, int count) {
    if (!names || count <= 0) return 0;
    std::vector<std::string_view> list;
    pwrp::splitfields(list, names, "|", 1 << 20);
    std::unordered_set<std::string> want;
    for (std::string_view n : list) want.insert(lowered(n));
    std::vector<treeitem> items = readitems(want);
    tickbytext(items, count);
    return 0;
}

int cqstgidialog::recalltree(const char* text, const char* rowsep, const char* colsep) {
    if (!text || !*text || !rowsep || !*rowsep || !colsep || !*colsep) return -1;
    static char copy[20000];
    strncpyz(copy, text);
    // The names first: the one read of the tree then serves the unticking
    // (as unselectall) and the ticking by names.
    std::vector<std::string_view> entries, f;
    pwrp::splitfields(entries, copy, rowsep, 2000);
    std::string names;
    int n = 0;
    for (std::string_view e : entries) {
        pwrp::splitfields(f, e, colsep, 10);
        if (f[0].empty()) continue;
        if (n++) names += "|";
        names += f[0];
    }
    std::unordered_set<std::string> want;
    if (n > 0) {
        std::vector<std::string_view> list;
        pwrp::splitfields(list, names.c_str(), "|", 1 << 20);
        for (std::string_view v : list) want.insert(lowered(v));
    }
    std::vector<treeitem> items = readitems(want);
    for (treeitem& i : items)
        if (i.image == 1 && ptree->setimage(i.item, 0) == 0) i.image = 0;
    if (n <= 0) return 0;
    tickbytext(items, n);
    return 0;
}

int cqstgidialog::setindlist(const char* text, const char* rowsep, const char* colsep) {
    holddraw hold(this);
    recalltree(text, rowsep, colsep);
    return pgrid->recall(text, rowsep, colsep);
}

int cqstgidialog::reloaduma() {
    if (groupnode) {
        ptree->setimage(groupnode, 1);
        toggleitem(groupnode, 1, 0);
        ptree->deleteitem(groupnode);
        groupnode = nullptr;
    }
    return loadtree(0, 0);
}

// ---- the tree's qualifier ----

cqstgidialog::ctcb::~ctcb() = default;

int cqstgidialog::ctcb::lbuttondown(void*, HTREEITEM item, data_t, const char*, int onicon, int modifier, int,
                                    int) {
    if (onicon && page_) page_->toggleitem(item, modifier == 1 ? 1 : 0, 0);
    return 0;
}

int cqstgidialog::ctcb::maychangeimage(void*, HTREEITEM item, data_t data, const char* text, int image) {
    if (!page_) return 0;
    int now = -1;
    // Only a change moves a row: the grid follows the ticks, not the calls.
    const int read = page_->ptree->getimage(&now, item);
    if (read == 0 && now == image) return 0;
    cfqmacgridex* g = page_->pgrid;
    const bool shaped = g->GetSafeHwnd() && g->GetRowCount() && g->GetColCount();
    if (shaped) {
        if (!page_->gridnames_) {
            g->lastrowline(PS_NULL);
        } else {
            // While many items are ticked together the rows only grow: the
            // line each tick takes off the last row is taken off all those
            // rows at once when the batch ends.
            const ROWCOL last = g->GetRowCount();
            if (!page_->unlinedhi_) page_->unlinedlo_ = last;
            page_->unlinedhi_ = std::max(page_->unlinedhi_, last);
            page_->unlinedlo_ = std::min(page_->unlinedlo_, last);
        }
    }
    if (image == 0) {
        // Rows go: the ticking's name set no longer holds, and the lines
        // the batch owes are taken off before any row moves.
        page_->unlinebatch();
        page_->gridnames_ = nullptr;
        char t[2000];
        strncpyz(t, text ? text : "");
        g->removerow(t);
    } else if (image == 1) {
        // The image just read and the data the tree gave this call are the
        // item's own until the row is added.
        page_->readitem_ = item;
        page_->readimage_ = read == 0 ? now : -1;
        page_->readdata_ = data;
        page_->addgridrows(item, 0, kfirstcheck);
        page_->readitem_ = nullptr;
    }
    // While many items are ticked together the last row is lined once at
    // the end: each row's line would be taken off again by the next row.
    if (page_->gridnames_)
        page_->batchchanged_ = true;
    else
        page_->lastrowdone();
    return 0;
}

void cqstgidialog::lastrowdone() {
    cfqmacgridex* g = pgrid;
    if (g->GetSafeHwnd() && g->GetRowCount() && g->GetColCount()) g->lastrowline(PS_SOLID);
}
