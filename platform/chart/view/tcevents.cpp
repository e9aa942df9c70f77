// Event sink maps: the registry of maps by class, dispatch along a map's
// chain, and raising an event to the chart's own object and its parent.
#include "chart/view/tcevents.h"

#include <vector>

namespace mx {

namespace {

struct registration {
    const std::type_info* type;
    const sink_map* (*get)();
    bool (*is)(const CCmdTarget*);
};

std::vector<registration>& registry() {
    static std::vector<registration> r;
    return r;
}

int depth(const sink_map* m) {
    int d = 0;
    for (; m; m = m->base ? m->base() : nullptr) ++d;
    return d;
}

}  // namespace

sink_registrar::sink_registrar(const std::type_info& type, const sink_map* (*get)(),
                               bool (*is)(const CCmdTarget*)) {
    registry().push_back(registration{&type, get, is});
}

const sink_map* sink_map_for(const CCmdTarget* target) {
    if (!target) return nullptr;
    const std::type_info& t = typeid(*target);
    const sink_map* best = nullptr;
    int best_depth = -1;
    for (const registration& r : registry()) {
        if (*r.type == t) return r.get();
        // A class without a map of its own takes its deepest base's.
        if (!r.is(target)) continue;
        const sink_map* m = r.get();
        const int d = depth(m);
        if (d > best_depth) {
            best = m;
            best_depth = d;
        }
    }
    return best;
}

bool dispatch_event(CCmdTarget* target, UINT id, int dispid, const long* args) {
    bool ran = false;
    for (const sink_map* m = sink_map_for(target); m; m = m->base ? m->base() : nullptr)
        for (const sink_entry* e = m->entries; e && e->thunk; ++e)
            if (e->id == id && e->dispid == dispid) {
                e->thunk(target, args);
                ran = true;
            }
    return ran;
}

void fire_event(CWnd* source, int dispid, std::initializer_list<long> args) {
    if (!source || !source->m_hWnd) return;
    if (static_cast<int>(args.size()) != chart_event_arity(dispid)) return;
    long a[8] = {};
    int i = 0;
    for (long v : args) a[i++] = v;
    const UINT id = static_cast<UINT>(source->GetDlgCtrlID());
    const HWND self = source->m_hWnd;
    dispatch_event(source, id, dispid, a);
    // A handler may have destroyed the chart.
    if (!::IsWindow(self)) return;
    if (CWnd* parent = source->GetParent())
        if (CWnd* p = CWnd::FromHandlePermanent(parent->m_hWnd)) dispatch_event(p, id, dispid, a);
}

}  // namespace mx
