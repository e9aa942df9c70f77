// The window table: one record per window, named by a handle made of a slot
// and a generation (31 bits), so a stale handle never names a new window;
// and the widgets of destroyed windows until a pump frees them.
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/observe.h"

namespace mx {
namespace {

// The slot takes the low 16 bits and the generation the 15 above them: slot 3 in generation 2
// gives 0x20003.
constexpr unsigned kSlotBits = 16;
constexpr unsigned kSlotMask = (1u << kSlotBits) - 1;
constexpr unsigned kGenMask = 0x7FFF;

// The generation stays when the record is freed, so the slot's next window gets a different
// handle. The record is held by pointer, so a window_record* stays valid when the table grows and
// its entries move.
struct slot_entry {
    unsigned generation = 0;
    std::unique_ptr<window_record> rec;
};

std::vector<slot_entry>& slot_table() {
    static std::vector<slot_entry> s(1);  // slot 0 unused, so no handle is 0
    return s;
}
std::vector<unsigned>& free_slots() {
    static std::vector<unsigned> f;
    return f;
}

HWND make_handle(unsigned index, unsigned gen) {
    std::uintptr_t v = (static_cast<std::uintptr_t>(gen & kGenMask) << kSlotBits) | index;
    return reinterpret_cast<HWND>(v);
}

}  // namespace

QString to_qstring(const char* bytes) {
    return bytes ? QString::fromUtf8(bytes_to_utf8(bytes).c_str()) : QString();
}
QString to_qstring(const std::string& bytes) { return QString::fromUtf8(bytes_to_utf8(bytes).c_str()); }
std::string from_qstring(const QString& s) { return s.toUtf8().toStdString(); }

// Answers null when no slot is left. The new handle is also written into the widget, if it is a
// hosted one, and into the parent's list of children.
HWND table_add(QWidget* widget, const char* wndclass, DWORD style, DWORD exstyle, int id, HWND parent,
               HWND owner) {
    watch_keys();
    auto& s = slot_table();
    unsigned index;
    if (!free_slots().empty()) {
        // Freed slots are reused before the table grows, the latest freed first.
        index = free_slots().back();
        free_slots().pop_back();
    } else {
        // The highest index that fits the slot bits is 65535, so growth stops once the table has
        // 65536 entries, the unused slot 0 among them.
        if (s.size() > kSlotMask) return nullptr;
        index = static_cast<unsigned>(s.size());
        s.emplace_back();
    }
    slot_entry& sl = s[index];
    sl.generation = (sl.generation + 1) & kGenMask;
    // After 0x7FFF the masked counter wraps to 0, which is skipped: the generation that follows
    // 32767 is 1.
    if (!sl.generation) sl.generation = 1;
    sl.rec = std::make_unique<window_record>();
    window_record& r = *sl.rec;
    r.hwnd = make_handle(index, sl.generation);
    r.widget = widget;
    r.wndclass = wndclass ? wndclass : "";
    r.style = style;
    r.exstyle = exstyle;
    r.id = id;
    r.parent = parent;
    r.owner = owner;
    // A parent that does not resolve is still stored in the record, but no children list names
    // this window.
    if (window_record* p = table_get(parent)) p->children.push_back(r.hwnd);
    if (widget) set_hosted_hwnd(widget, r.hwnd);
    return r.hwnd;
}

window_record* table_get(HWND w) noexcept {
    auto v = reinterpret_cast<std::uintptr_t>(w);
    // Handles use 31 bits. Without this check the mask on the generation would drop higher bits,
    // and an oversized value could match a live window.
    if (!v || v > 0x7FFFFFFF) return nullptr;
    unsigned index = static_cast<unsigned>(v & kSlotMask);
    unsigned gen = static_cast<unsigned>(v >> kSlotBits) & kGenMask;
    auto& s = slot_table();
    if (index == 0 || index >= s.size()) return nullptr;
    slot_entry& sl = s[index];
    // Both tests are needed: an empty slot still carries its last generation, and a reused slot
    // has a record but a newer generation.
    if (!sl.rec || sl.generation != gen) return nullptr;
    return sl.rec.get();
}

// Takes one window out of the table. Its children are not removed here: their records stay and
// name a parent that no longer resolves.
void table_remove(HWND w) noexcept {
    window_record* r = table_get(w);
    if (!r) return;
    // The observer is told first, while the handle still resolves and the record can be read.
    observe_destroyed(w);
    if (window_record* p = table_get(r->parent)) std::erase(p->children, w);
    // Clears the widget's own copy of the handle, as the widget may live on until
    // free_destroyed_widgets gets to it.
    if (r->widget) set_hosted_hwnd(r->widget, nullptr);
    // A temporary object belongs to the record and is deleted with it; any other object is only
    // detached and stays its owner's. The handle is cleared before the delete, so the destructor
    // finds no window attached.
    if (r->object && r->temporary) {
        r->object->m_hWnd = nullptr;
        delete r->object;
    } else if (r->object) {
        r->object->m_hWnd = nullptr;
    }
    r->object = nullptr;
    unsigned index = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(w) & kSlotMask);
    slot_table()[index].rec.reset();
    free_slots().push_back(index);
}

HWND table_from_widget(const QWidget* w) noexcept {
    // Null for a widget that is not hosted, and also for one whose stored handle no longer
    // resolves.
    if (auto* h = dynamic_cast<const hosted_base*>(w)) return table_get(h->hwnd) ? h->hwnd : nullptr;
    return nullptr;
}

// In slot order, which is not creation order once slots have been reused.
std::vector<HWND> table_all() {
    std::vector<HWND> all;
    for (auto& sl : slot_table())
        if (sl.rec) all.push_back(sl.rec->hwnd);
    return all;
}

// ---- widgets of destroyed windows ---------------------------------------------

namespace {

std::vector<QPointer<QWidget>>& waiting_widgets() {
    static std::vector<QPointer<QWidget>> w;
    return w;
}

// True if the object or anything below it is busy. The whole subtree counts, because deleting a
// widget deletes its children too. A widget's QWindow is compared as well, since Qt can be
// delivering an event to that instead of the widget.
bool holds_any(const QObject* o, const std::vector<const QObject*>& busy) {
    if (std::find(busy.begin(), busy.end(), o) != busy.end()) return true;
    if (o->isWidgetType()) {
        const QWindow* handle = static_cast<const QWidget*>(o)->windowHandle();
        if (handle && std::find(busy.begin(), busy.end(), handle) != busy.end()) return true;
    }
    for (const QObject* c : o->children())
        if (holds_any(c, busy)) return true;
    return false;
}

}  // namespace

void table_defer_free(QWidget* widget) {
    if (widget) waiting_widgets().emplace_back(widget);
}

void free_destroyed_widgets() {
    static bool freeing = false;
    // The flag stops a handler that runs during a delete from starting a second pass inside this
    // one.
    if (waiting_widgets().empty() || freeing) return;
    freeing = true;
    // Only pointers are compared: an object on the stack may be gone.
    std::vector<const QObject*> busy;
    // Collects the objects that events or messages are being delivered to right now. Deleting one
    // of them would let the code further up the stack return into freed memory.
    receivers_in_delivery(&busy);
    for (const dispatch_frame* f = current_frame(); f; f = f->prev)
        if (f->widget) busy.push_back(f->widget);
    // Freeing a widget may run handlers that destroy more windows: they
    // join the list and wait for the next call.
    std::vector<QPointer<QWidget>> now;
    now.swap(waiting_widgets());
    std::vector<QPointer<QWidget>> kept;
    for (QPointer<QWidget>& w : now) {
        if (!w) continue;  // freed already, by Qt or with its parent
        if (holds_any(w.data(), busy))
            kept.push_back(w);
        else
            delete w.data();
    }
    auto& waiting = waiting_widgets();
    // Busy widgets go back on the list, behind those that joined during this pass, and are tried
    // again at the next call.
    waiting.insert(waiting.end(), kept.begin(), kept.end());
    freeing = false;
}

void set_hosted_hwnd(QWidget* widget, HWND w) noexcept {
    if (auto* h = dynamic_cast<hosted_base*>(widget)) h->hwnd = w;
}

}  // namespace mx
