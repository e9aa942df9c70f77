// The root "evk-root" with its 18 kit slots, kit installation and the
// language's lookup.
#include <atomic>
#include <cstring>

#include "expr/kit.h"
#include "expr/kits.h"
#include "textutil/strings.h"

namespace cev {

namespace {

// Holds the tree in which the language looks up names: a root over 18 slots, each leading to a
// library kit or to an empty directory. kitinstall swaps the child of a slot and advances a
// counter, by which a caller can notice the change. kitfind seals the tree before it searches, and
// from then on installs are refused until kitunseal is called.
constexpr std::int32_t kDirSize = static_cast<std::int32_t>(sizeof(kitdir_t));
constexpr std::uint32_t kLiveDir = CBR_DIR | CBR_USED;

// The empty unnamed directory each unused slot holds (its own record per
// slot, so that a slot's child is never shared).
constinit kitdir_t gEmpty[kKitSlots] = {
#define MX_EMPTY \
    { {"", kLiveDir, kDirSize}, nullptr, 1, 0 }
    MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY,
    MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY, MX_EMPTY,
#undef MX_EMPTY
};

#define MX_SLOT(name, i) \
    { {name, kLiveDir, kDirSize}, &gEmpty[i].h, 1, 1 }
// Slots 2-7 hold the library's own kits.
#define MX_KIT(name, top) \
    { {name, kLiveDir, kDirSize}, &top.h, 1, 1 }
constinit kitdir_t gSlots[kKitSlots + 1] = {
    MX_SLOT("evk-array", 0),
    MX_KIT("evk-core", kittopcore),
    MX_KIT("evk-ctrl", kittopctrl),
    MX_KIT("evk-math", kittopmath),
    MX_KIT("evk-stdio", kittopstdio),
    MX_KIT("evk-swatch", kittopswatch),
    MX_KIT("evk-string", kittopstring),
    MX_SLOT("evk-00", 7),
    MX_SLOT("evk-01", 8),
    MX_SLOT("evk-02", 9),
    MX_SLOT("evk-03", 10),
    MX_SLOT("evk-04", 11),
    MX_SLOT("evk-05", 12),
    MX_SLOT("evk-06", 13),
    MX_SLOT("evk-07", 14),
    MX_SLOT("evk-08", 15),
    MX_SLOT("evk-09", 16),
    MX_SLOT("evk-main", 17),
    {{nullptr, CBR_DIR, kDirSize}, nullptr, 0, 0},
};
#undef MX_KIT
#undef MX_SLOT

constinit kitdir_t gRoot = {{"evk-root", kLiveDir, kDirSize}, &gSlots[0].h, kKitSlots + 1, kKitSlots};

constinit int gSealed = 0;
constinit std::atomic<unsigned> gGeneration{0};

}  // namespace

cbr* kitroot() noexcept { return &gRoot.h; }

int kitslot(const char* name) noexcept {
    if (!name) return -1;
    // The result counts from 1, as kitinstall expects: "evk-array" gives 1.
    for (int i = 0; i < kKitSlots; ++i)
        if (streq(gSlots[i].h.id, name)) return i + 1;
    return -1;
}

int kitinstall(int slot, cbr* top, cbr** old) noexcept {
    // A refused call leaves *old unwritten.
    if (slot < 1 || slot > kKitSlots || gSealed) return -1;
    kitdir_t& s = gSlots[slot - 1];
    if (old) *old = s.dir;
    // A null top gives the slot its own empty directory, so for slot 4 gEmpty[3] replaces the math
    // kit.
    s.dir = top ? top : &gEmpty[slot - 1].h;
    s.dimdir = s.maxdir = 1;
    // Relaxed order keeps the count exact but does not publish the slot change to other threads.
    gGeneration.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

unsigned kitgeneration() noexcept { return gGeneration.load(std::memory_order_relaxed); }

void kitseal() noexcept { gSealed = 1; }
int kitsealed() noexcept { return gSealed; }
void kitunseal() noexcept { gSealed = 0; }

cbr* kitfind(const char* name) noexcept {
    // Even a lookup that finds nothing leaves the tree sealed.
    kitseal();
    cbr* hit = nullptr;
    return cbrfindone(kitroot(), &hit, name, 2) ? hit : nullptr;
}

}  // namespace cev
