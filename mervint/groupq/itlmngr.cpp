/*
 * Fills a tree control with the part of an index-code hierarchy whose codes begin with given
 * prefixes. The work is one pass over the master in index order: a row's code is padded, tested
 * against the prefixes and measured for its depth, which picks the parent from an array holding
 * the latest item of each level. The base class's column binding brackets the whole pass, and the
 * tree's painting is suspended inside it.
 */
#include "groupq/itlmngr.h"

#include <cstring>
#include <string>

#include "textutil/ascii.h"
#include "textutil/strings.h"

namespace {

constexpr char kindex[] = "indprk1";
constexpr char kcodecol[] = "industry_gp_code";
constexpr char kformat[] = "2|2|2|2|2|2|2|2";
constexpr char kdesccol[] = "industry_name";

// The non-empty parts of a "|"-joined list, at most max of them.
int splitprefixes(const char* list, std::string* out, int max) {
    // Empty parts take no slot, so "04||02" gives "04" and "02" and answers 2; a null list answers
    // 0.
    int n = 0;
    for (const char* p = list ? list : ""; *p && n < max;) {
        const char* bar = std::strchr(p, '|');
        const std::size_t len = bar ? static_cast<std::size_t>(bar - p) : std::strlen(p);
        if (len > 0) out[n++].assign(p, len);
        if (!bar) break;
        p = bar + 1;
    }
    return n;
}

bool haspre(const char* code, const std::string* prefixes, int n) {
    if (n == 0) return true;
    for (int i = 0; i < n; ++i)
        if (std::strncmp(code, prefixes[i].c_str(), prefixes[i].size()) == 0) return true;
    return false;
}

// The depth of a padded code (leading non-zero segments less one) and the
// value of its deepest non-zero segment (-1 without one), in one pass.
int depthof(const char* code, const int* widths, int* value) {
    int off = 0, n = 0;
    *value = -1;
    // With widths of two, "04010000" reads 04 and 01 and stops at 00: the value is 1 and the
    // answer 1. A code whose first segment is zero answers -1.
    for (int i = 0; i < ctlmngr::klevels && widths[i] > 0; off += widths[i], ++i) {
        int v = 0;
        for (int k = off; k < off + widths[i] && code[k]; ++k) {
            if (!tu::isdigit(static_cast<unsigned char>(code[k]))) break;
            v = v * 10 + (code[k] - '0');
        }
        if (v == 0) break;
        *value = v;
        ++n;
    }
    return n - 1;
}

// Keeps the tree from painting while it fills.
class nodraw {
public:
    explicit nodraw(CWnd* w) : w_(w) { w_->SetRedraw(FALSE); }
    ~nodraw() {
        // Windows does not repaint by itself what changed while redraw was off, so the window is
        // invalidated as well.
        w_->SetRedraw(TRUE);
        w_->Invalidate();
    }
    nodraw(const nodraw&) = delete;
    nodraw& operator=(const nodraw&) = delete;

private:
    CWnd* w_;
};

}  // namespace

citlmngr::citlmngr(const char* path, CWnd* owner) noexcept
    : ctlmngr(path, kindex, kcodecol, kformat, kdesccol, nullptr), owner_(owner) {}

citlmngr::~citlmngr() = default;

int citlmngr::fillbyprefix(ctreectrl* tree, const char* prefixes) {
    if (!tree || !tree->m_hWnd) return -1;
    CWaitCursor wait;
    if (bindcolumns() != 0) return -1;
    // bindcolumns has found them; the manager keeps its own numbers private.
    const int ndx = master_->findndx(kindex);
    const int codecol = master_->findcol(kcodecol);
    const int desccol = master_->findcol(kdesccol);
    std::string pre[kprefixes];
    const int npre = splitprefixes(prefixes, pre, kprefixes);
    int widths[klevels + 1] = {};
    for (int i = 0; i < klevels; ++i) widths[i] = getwidth(i);
    HTREEITEM parents[klevels] = {};
    {
        nodraw hold(tree);
        char code[kcodesize];
        char text[ctreectrl::ktextsize];
        // When the tree already holds items, every new row takes the direct path below.
        bool first = tree->GetCount() == 0;
        for (int rc = master_->first(ndx); rc == 0; rc = master_->next(ndx)) {
            padcode(code, sizeof code, master_->getstr(codecol));
            if (!haspre(code, pre, npre)) continue;
            const char* desc = master_->getstr(desccol);
            strncpyz(text, desc ? desc : "");
            int value = -1;
            const int depth = depthof(code, widths, &value);
            // Relies on the index giving a parent before its children: once 0400 is stored in
            // parents[0], 0401 has depth 1 and finds it there. A code without a non-zero segment
            // has depth -1 and goes to the top level.
            HTREEITEM parent = depth > 0 ? parents[depth - 1] : nullptr;
            HTREEITEM item = nullptr;
            if (first) {
                // The first item sets the tree's style; the rest go in directly.
                item = tree->insertitem(-1, parent, value, text, 0, 0);
                first = false;
            } else {
                strtrimlr(text, text, " \t\r\n");
                item = tree->appenditem(parent, value, text, 0);
            }
            if (item && depth >= 0 && depth < klevels) parents[depth] = item;
        }
    }
    unbindcolumns();
    return 0;
}
