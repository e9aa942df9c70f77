/*
 * Walks a subtree depth first and lets a callback combine results from the leaves upwards. The
 * test picks the items that pass, and the aggregate runs for each of those after its children. One
 * record is shared by the whole recursion, so each level saves and restores what belongs to its
 * caller.
 */
#include "textutil/udlr.h"

namespace {

// The running record of a walk.
template <class T>
struct visitrec {
    const tudlrbase<T>* store;
    typename tudlrbase<T>::visittest test;
    void* tdata;
    typename tudlrbase<T>::visitaggregate aggregate;
    void* adata;
    int items;
    int passing;
    int first;
    int next;
};

template <class T>
void visit_item(visitrec<T>& r, T p) noexcept {
    // The counts restart for this subtree, so the aggregate sees its totals alone; the caller's
    // counts are added back at the end.
    int saved_items = r.items;
    int saved_passing = r.passing;
    int saved_first = r.first;
    bool real = r.store->isitem(p) != 0;
    bool passes = real && r.test && r.test(r.tdata, p) != 0;
    r.items = real ? 1 : 0;
    r.passing = passes ? 1 : 0;
    for (T c = r.store->down(p); !r.store->isnone(c); c = r.store->right(c)) {
        r.first = r.next;
        visit_item(r, c);
    }
    r.first = saved_first;
    // The result replaces the children's range instead of adding to it. With first = 0 and two
    // passing leaves returning 1 each, the parent gets first 0, next 2 and passing 3; returning 3
    // makes next 3. If the parent fails the test, next stays 2.
    if (passes && r.aggregate)
        r.next = r.first + r.aggregate(r.adata, r.first, r.next, p, 1, r.items, r.passing);
    r.items += saved_items;
    r.passing += saved_passing;
}

}  // namespace

template <class T>
int tudlrbase<T>::visit(T start, visittest test, void* tdata, visitaggregate aggregate, void* adata,
                        int first, int next) const noexcept {
    visitrec<T> r{this, test, tdata, aggregate, adata, 0, 0, first, next};
    visit_item(r, start);
    return r.next - first;
}

// The class instantiation in another source file cannot see this body, so visit is instantiated
// here for each handle type.
template int tudlrbase<std::int32_t>::visit(std::int32_t, visittest, void*, visitaggregate, void*, int,
                                            int) const noexcept;
template int tudlrbase<std::intptr_t>::visit(std::intptr_t, visittest, void*, visitaggregate, void*, int,
                                             int) const noexcept;
template int tudlrbase<HTREEITEM>::visit(HTREEITEM, visittest, void*, visitaggregate, void*, int,
                                         int) const noexcept;
