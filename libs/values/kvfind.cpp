// Search of a key-value node tree for the name that begins a text as a
// whole word.
#include "textutil/ascii.h"
#include "textutil/texthelp.h"
#include "values/kvnode.h"

namespace ckv {

namespace {
// Finds the name that begins a text by handing the tree's nodes to findcb through nkwalk, until
// one matches as a whole word. findstate carries the text in and brings the match and its end out.
// nkfind goes through nkfindx, which prefers an accelerator registered for the same root and
// otherwise walks.
struct findstate {
    const char* text;
    int mode;
    const nk_t* found;
    const char* end;
    int best;
};

bool wordchar(char c) noexcept { return tu::isalnum(c) || c == '_'; }

int findcb(void* u, const nk_t* node, int, int phase, int v) noexcept {
    if (phase != 1 || !node->id) return v;
    findstate& s = *static_cast<findstate*>(u);
    const int p = s.mode ? strcommonci(s.text, node->id) : strcommon(s.text, node->id);
    // The node's whole name has to match, not just its beginning.
    if (p != node->il) return v;
    if (!wordchar(s.text[p])) {
        s.found = node;
        s.best = p;
        s.end = s.text + p;
        return 1;
    }
    // No whole word, but the longest such name sets the end: "sinx" fails with the end after
    // "sin".
    if (p > s.best) {
        s.best = p;
        s.end = s.text + p;
    }
    return v;
}

// Registered accelerators (one per tree; set at start-up by the tree's owner).
struct accel {
    const nk_t* root;
    nkfind_accel_t f;
};
// Zeroed before any constructor runs, so start-up registration works in any order.
accel g_accel[4];
}  // namespace

int nkfindwalk(const nk_t** found, const nk_t* root, const char* text, const char** end, int mode) noexcept {
    findstate s{text, mode, nullptr, text, -1};
    int r = 0;
    if (text) r = nkwalk(root, 1, 0, -1, findcb, &s, 0) == 1 && s.found ? 1 : 0;
    if (found) *found = r ? s.found : nullptr;
    if (end) *end = s.end;
    return r;
}

void nksetaccel(const nk_t* root, nkfind_accel_t f) noexcept {
    for (accel& a : g_accel)
        if (a.root == root) {
            a.f = f;
            if (!f) a.root = nullptr;
            return;
        }
    if (!f) return;
    for (accel& a : g_accel)
        if (!a.root) {
            a = {root, f};
            return;
        }
}

int nkfindx(const nk_t** found, const nk_t* root, const char* text, const char** end, int mode) noexcept {
    // An accelerator that falls back must call nkfindwalk; nkfindx would call it again without
    // end.
    if (root && text)
        for (const accel& a : g_accel)
            if (a.root == root && a.f) return a.f(found, root, text, end, mode);
    return nkfindwalk(found, root, text, end, mode);
}

int nkfind(const nk_t** found, const nk_t* root, const char* text, int mode) noexcept {
    return nkfindx(found, root, text, nullptr, mode);
}

}  // namespace ckv
