// Walk and name search over the kit tree.
#include <cstring>

#include "expr/kit.h"
#include "textutil/strings.h"

namespace cev {

namespace {

struct walkstate {
    cbrwalkfn fn;
    void* handler;
    cbr* start;
    int mode;
};

// Steps 2-4 of the walk for one node and its subtree.
int walknode(const walkstate& w, cbr* node, int depth, int seq) noexcept {
    // A nonzero answer to CBR_VISIT skips the children but still reaches CBR_AFTER, whose answer
    // is what the parent sees. A handler that passes acc through there ends the whole walk,
    // because each sibling loop stops on nonzero.
    int acc = w.fn(w.handler, w.start, node, depth, seq, CBR_VISIT, 0);
    if (acc == 0 && cbrisdir(node)) {
        const kitdir_t* d = kitrec<kitdir_t>(node);
        const int n = d->maxdir;
        if (n > 0 && d->dir) {
            const int es = d->dir->es;
            if (w.mode == 2) {
                // Mode 2 goes from the last child to the first and numbers them from 1: with three
                // children, indexes 2, 1, 0 get seq 1, 2, 3. The forward branch numbers from 0.
                // Children lie es bytes apart, taken from the first child's record.
                cbr* c = cbrnext(d->dir, n - 1);
                for (int i = 0; i < n && acc == 0; ++i) {
                    acc = walknode(w, c, depth + 1, i + 1);
                    c = reinterpret_cast<cbr*>(reinterpret_cast<unsigned char*>(c) - es);
                }
            } else {
                cbr* c = d->dir;
                for (int i = 0; i < n && acc == 0; ++i) {
                    acc = walknode(w, c, depth + 1, i);
                    c = reinterpret_cast<cbr*>(reinterpret_cast<unsigned char*>(c) + es);
                }
            }
        }
    }
    return w.fn(w.handler, w.start, node, depth, seq, CBR_AFTER, acc);
}

struct findstate {
    cbr** out;
    int count;
    int max;
    const char* name;
};

int findcb(void* handler, cbr*, cbr* node, int, int, int event, int acc) noexcept {
    if (event != CBR_VISIT) return acc;
    auto* f = static_cast<findstate*>(handler);
    // Closing rows have a null id and must be passed over before the compare.
    if (!node->id || !streq(node->id, f->name)) return 0;
    if (f->count < f->max && f->out) f->out[f->count] = node;
    // Matches beyond max are still counted though not stored: max 2 with five matches stores 2 and
    // counts 5. With max 1 the answer 100 ends the walk at the first hit.
    ++f->count;
    return f->max == 1 ? 100 : 0;
}

}  // namespace

int cbrwalk(cbrwalkfn fn, void* handler, cbr* node, int mode) noexcept {
    if (!fn || !node) return 0;
    const walkstate w{fn, handler, node, mode};
    int acc = fn(handler, node, node, 0, 0, CBR_BEGIN, 0);
    acc = walknode(w, node, 0, 0);
    return fn(handler, node, node, 0, 0, CBR_END, acc);
}

int cbrfind(cbr* node, cbr** out, int* count, int max, const char* name, int mode) noexcept {
    findstate f{out, 0, max < 1 ? 1 : max, name ? name : ""};
    if (count) *count = 0;
    cbrwalk(findcb, &f, node, mode);
    if (count) *count = f.count;
    return f.count > 0;
}

// Leaves *out untouched when nothing matches, so test the answer before using it.
int cbrfindone(cbr* node, cbr** out, const char* name, int mode) noexcept {
    return cbrfind(node, out, nullptr, 1, name, mode);
}

}  // namespace cev
