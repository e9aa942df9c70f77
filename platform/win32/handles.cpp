/*
 * Keeps a process-wide table that turns shared objects into handles and back. handle_new fills a
 * freed slot or adds one and packs slot and generation into the handle; handle_get and handle_drop
 * unpack it and go on only if the generation still matches. g_lock guards the slots and the free
 * list together. Dropping a handle gives up just the table's reference, so an object lives on
 * while a caller holds a pointer from handle_get.
 */
#include "win32/handles.h"

#include <mutex>
#include <vector>

#include "win32/lasterror.h"

namespace win32 {
namespace {

// id = generation << 20 | slot + 1: 20 bits of slot, 11 bits of generation.
constexpr std::uint32_t kSlotBits = 20;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;
constexpr std::uint32_t kGenMask = 0x7FF;

struct slot {
    std::shared_ptr<kobject> obj;
    std::uint32_t gen = 1;
};

std::mutex g_lock;
std::vector<slot> g_slots;
std::vector<std::uint32_t> g_free;

bool decode(HANDLE h, std::uint32_t* index, std::uint32_t* gen) {
    auto v = reinterpret_cast<std::uintptr_t>(h);
    // Ids fit in 31 bits, so null and INVALID_HANDLE_VALUE (all bits set) are turned away here.
    if (v == 0 || v > 0x7FFFFFFFu) return false;
    std::uint32_t id = static_cast<std::uint32_t>(v);
    std::uint32_t s = id & kSlotMask;
    if (s == 0) return false;
    *index = s - 1;
    *gen = id >> kSlotBits;
    return true;
}

}  // namespace

HANDLE handle_new(std::shared_ptr<kobject> obj) {
    if (!obj) return nullptr;
    std::lock_guard<std::mutex> guard(g_lock);
    std::uint32_t index;
    if (!g_free.empty()) {
        index = g_free.back();
        g_free.pop_back();
    } else {
        // slot + 1 must fit in 20 bits, or it would spill into the generation.
        if (g_slots.size() >= kSlotMask) return nullptr;
        index = static_cast<std::uint32_t>(g_slots.size());
        g_slots.emplace_back();
    }
    slot& s = g_slots[index];
    s.obj = std::move(obj);
    // Slot 0 in generation 1 gives 0x100001.
    std::uint32_t id = (s.gen << kSlotBits) | (index + 1);
    return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(id));
}

std::shared_ptr<kobject> handle_get(HANDLE h) {
    std::uint32_t index, gen;
    if (!decode(h, &index, &gen)) return nullptr;
    std::lock_guard<std::mutex> guard(g_lock);
    if (index >= g_slots.size() || g_slots[index].gen != gen) return nullptr;
    return g_slots[index].obj;
}

bool handle_drop(HANDLE h) {
    std::uint32_t index, gen;
    if (!decode(h, &index, &gen)) return false;
    std::shared_ptr<kobject> dead;  // destroyed outside the lock
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (index >= g_slots.size() || g_slots[index].gen != gen || !g_slots[index].obj) return false;
        dead = std::move(g_slots[index].obj);
        // A new generation makes old copies of the handle fail to match; after 0x7FF it goes back
        // to 1, skipping 0.
        g_slots[index].gen = (g_slots[index].gen + 1) & kGenMask;
        if (g_slots[index].gen == 0) g_slots[index].gen = 1;
        g_free.push_back(index);
    }
    return true;
}

}  // namespace win32

BOOL CloseHandle(HANDLE h) {
    if (!win32::handle_drop(h)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
