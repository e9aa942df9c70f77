// Resource lookups by name and type. Handles are small ids (set number and
// asset index), never pointers, like every other handle of this layer.
#include "mfc/base/resfind.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "win32/lasterror.h"

namespace {

constexpr std::size_t kMaxSets = 16;
// A handle holds the tag in bit 30, the set number from bit 20 and the asset index in the low 20
// bits. Set 2, index 5 gives 0x40200005. The tag keeps set 0, index 0 from encoding as a null
// handle.
constexpr ULONG_PTR kIndexBits = 20;
constexpr ULONG_PTR kTag = ULONG_PTR(1) << 30;

// The asset type of a numeric resource type, or null when there is none.
const char* numeric_type(ULONG_PTR t) noexcept {
    // A group type shares its asset type with the plain one, so types 3 and 14 find the same icon.
    switch (t) {
    case 1:
    case 12: return "CURSOR";
    case 2: return "BITMAP";
    case 3:
    case 14: return "ICON";
    case 10: return "RCDATA";
    default: return nullptr;
    }
}

bool same_nocase(const char* a, const char* b) noexcept {
    for (; *a && *b; ++a, ++b) {
        char ca = *a, cb = *b;
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb - 'A' + 'a');
        if (ca != cb) return false;
    }
    // Equal only if both texts ended together; "ICON" and "ICONS" stop here with one character
    // left over.
    return *a == *b;
}

// A "#123" name is id 123; answers -1 for any other text.
int numbered_name(const char* name) noexcept {
    if (name[0] != '#' || !name[1]) return -1;
    long v = 0;
    for (const char* p = name + 1; *p; ++p) {
        // Testing v before it grows keeps it at 655359 or less, so the multiplication cannot
        // overflow. "#65536" passes the loop and is turned down by the final range check.
        if (*p < '0' || *p > '9' || v > 0xFFFF) return -1;
        v = v * 10 + (*p - '0');
    }
    return v <= 0xFFFF ? static_cast<int>(v) : -1;
}

HRSRC encode(std::size_t set, std::size_t index) noexcept {
    return reinterpret_cast<HRSRC>(kTag | (ULONG_PTR(set) << kIndexBits) | ULONG_PTR(index));
}

}  // namespace

namespace mx {

const asset_res* resource_asset(HRSRC res) noexcept {
    auto v = reinterpret_cast<ULONG_PTR>(res);
    // Null fails for lack of the tag, and a value with bits above it is refused before anything is
    // decoded.
    if ((v & ~((kTag << 1) - 1)) || !(v & kTag)) return nullptr;
    std::size_t set = (v & (kTag - 1)) >> kIndexBits;
    std::size_t index = v & ((ULONG_PTR(1) << kIndexBits) - 1);
    const resource_set* sets[kMaxSets];
    std::size_t n = resource_sets(sets, kMaxSets);
    // resource_sets may report more sets than the array holds, so the set number is checked
    // against both limits before the array is read.
    if (set >= n || set >= kMaxSets || index >= sets[set]->asset_count) return nullptr;
    return &sets[set]->assets[index];
}

}  // namespace mx

HRSRC FindResourceA(HMODULE, LPCSTR name, LPCSTR type) noexcept {
    if (!name || !type) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const char* want_type = type;
    // A numeric type is not a readable pointer, so it must become text before any comparison.
    if (IS_INTRESOURCE(type)) {
        want_type = numeric_type(reinterpret_cast<ULONG_PTR>(type));
        if (!want_type) {
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return nullptr;
        }
    }
    // From here an id of 0 or more means a numeric lookup; -1 means name is real text and may be
    // read.
    int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : numbered_name(name);
    const mx::resource_set* sets[kMaxSets];
    std::size_t n = mx::resource_sets(sets, kMaxSets);
    bool type_seen = false;
    for (std::size_t s = 0; s < n && s < kMaxSets; ++s) {
        for (std::size_t k = 0; k < sets[s]->asset_count; ++k) {
            const mx::asset_res& a = sets[s]->assets[k];
            if (!a.type || !same_nocase(a.type, want_type)) continue;
            // Remembered so that a failed search can tell a missing name from a type that no
            // searched set contains.
            type_seen = true;
            // A numeric lookup skips named assets, whose id field is no key; a text lookup skips
            // the unnamed ones.
            bool match = id >= 0 ? (!a.name && a.id == id) : (a.name && same_nocase(a.name, name));
            if (match) return encode(s, k);
        }
    }
    SetLastError(type_seen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC res) noexcept {
    if (!mx::resource_asset(res)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The same value serves as the memory handle, which is why LockResource can decode it with
    // resource_asset.
    return reinterpret_cast<HGLOBAL>(res);
}

DWORD SizeofResource(HMODULE, HRSRC res) noexcept {
    const mx::asset_res* a = mx::resource_asset(res);
    // An empty resource also answers 0, but only an unknown handle sets the last error.
    if (!a) SetLastError(ERROR_INVALID_HANDLE);
    return a ? static_cast<DWORD>(a->size) : 0;
}

LPVOID LockResource(HGLOBAL loaded) noexcept {
    const mx::asset_res* a = mx::resource_asset(reinterpret_cast<HRSRC>(loaded));
    if (!a || !a->size || !a->data) return nullptr;
    // Resource data are read-only on Windows too; callers only read them.
    return const_cast<unsigned char*>(a->data);
}

BOOL FreeResource(HGLOBAL) noexcept { return FALSE; }
