#pragma once
// Event sink maps: how a chart's events reach C++ handlers, written as in
// MFC:
//   DECLARE_EVENTSINK_MAP()                      in the class
//   BEGIN_EVENTSINK_MAP(cls, base)
//       ON_EVENT(cls, 1431, 3, onclick, VTS_NONE)
//   END_EVENTSINK_MAP()                          in its source file
// An entry names the control's id, the event number and the handler; the
// handler's parameters are checked at compile time against the event's
// (the VTS_ text is kept and ignored). A chart raises an event to its own
// object's map first (entries naming the chart's own id), then to its
// parent window's map; each matching entry runs, most-derived map first.
#include <initializer_list>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "mfc/wnd/wnd.h"

// The events and their argument counts (32-bit integers each).
// clang-format off
#define MX_CHART_EVENTS(X)                                                           \
    X(1, 0)  /* after a repaint that shows changed content (once per change) */      \
    X(3, 0)  /* click: after a left click */                                         \
    X(7, 6)  /* click on a series point: series, value index, button, shift, x, y */ \
    X(20, 3) /* mouse move: shift, x, y in client coordinates */                     \
    X(21, 4) /* mouse down: button (1, 2, 4), shift, x, y */                         \
    X(22, 0) /* after a zoom undone by the mouse */                                  \
    X(24, 0) /* after a zoom by the mouse */                                         \
    X(26, 0) /* after panning by the mouse */                                        \
    X(27, 0) /* after a resize the program did not ask for */
// clang-format on

namespace mx {

constexpr int chart_event_arity(int dispid) {
#define MX_ARITY(id, n) \
    if (dispid == (id)) return (n);
    MX_CHART_EVENTS(MX_ARITY)
#undef MX_ARITY
    return -1;
}

using sink_thunk = void (*)(CCmdTarget* self, const long* args);

struct sink_entry {
    UINT id;
    int dispid;
    sink_thunk thunk;
};

struct sink_map {
    const sink_map* (*base)();
    const sink_entry* entries;
};

// The map of the most-derived class of target that has one, or null.
const sink_map* sink_map_for(const CCmdTarget* target);

// Registers a class's map (done by BEGIN_EVENTSINK_MAP).
struct sink_registrar {
    sink_registrar(const std::type_info& type, const sink_map* (*get)(), bool (*is)(const CCmdTarget*));
};

// Runs every entry of target's map chain for control id and dispid;
// answers whether one ran.
bool dispatch_event(CCmdTarget* target, UINT id, int dispid, const long* args);

// Raises event dispid of the window (a chart): its own map first, then
// its parent's. Argument counts must match the event's.
void fire_event(CWnd* source, int dispid, std::initializer_list<long> args);

template <class F>
struct sink_traits;
template <class C, class R, class... A>
struct sink_traits<R (C::*)(A...)> {
    using cls = C;
    static constexpr int arity = sizeof...(A);
    static constexpr bool integral = (std::is_integral_v<A> && ...);
};

template <auto F, class C, class R, class... A, std::size_t... I>
void sink_invoke(CCmdTarget* self, const long* a, R (C::*)(A...), std::index_sequence<I...>) {
    (static_cast<C*>(self)->*F)(static_cast<A>(a[I])...);
}

template <int Disp, auto F>
struct sink_call {
    using T = sink_traits<decltype(F)>;
    static_assert(chart_event_arity(Disp) >= 0, "ON_EVENT: this event number is not raised by a chart");
    static_assert(T::arity == chart_event_arity(Disp),
                  "ON_EVENT: the handler's parameters do not match the event");
    static_assert(T::integral, "ON_EVENT: event parameters are integers");
    static void call(CCmdTarget* self, const long* a) {
        sink_invoke<F>(self, a, F, std::make_index_sequence<T::arity>{});
    }
};

// The base class's map, or null when it has none.
template <class B>
const sink_map* base_sink_map() {
    if constexpr (requires { B::GetThisEventSinkMap(); })
        return B::GetThisEventSinkMap();
    else
        return nullptr;
}

}  // namespace mx

#define MX_SINK_CAT2(a, b) a##b
#define MX_SINK_CAT(a, b) MX_SINK_CAT2(a, b)

#define DECLARE_EVENTSINK_MAP()                       \
public:                                               \
    static const mx::sink_map* GetThisEventSinkMap(); \
                                                      \
protected:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                          \
    static const mx::sink_registrar MX_SINK_CAT(mx_sink_registrar_, __COUNTER__){         \
        typeid(theClass), &theClass::GetThisEventSinkMap,                                 \
        [](const CCmdTarget* p) { return dynamic_cast<const theClass*>(p) != nullptr; }}; \
    const mx::sink_map* theClass::GetThisEventSinkMap() {                                 \
        typedef theClass ThisClass [[maybe_unused]];                                      \
        typedef baseClass TheBaseClass;                                                   \
        static const mx::sink_entry mx_sink_entries[] = {
#define ON_EVENT(theClass, id, dispid, memberFxn, vtsParams) \
    {static_cast<UINT>(id), (dispid), &mx::sink_call<(dispid), &theClass::memberFxn>::call},
#define END_EVENTSINK_MAP()                                                                      \
    { 0, 0, nullptr }                                                                            \
    }                                                                                            \
    ;                                                                                            \
    static const mx::sink_map mx_sink = {&mx::base_sink_map<TheBaseClass>, &mx_sink_entries[0]}; \
    return &mx_sink;                                                                             \
    }

// Parameter texts of ON_EVENT, kept for the reader.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_BOOL "\x0B"
