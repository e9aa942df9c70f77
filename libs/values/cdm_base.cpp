// The base of the data-model classes, kind names, the store and wellformed.
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/dates.h"
#include "textutil/strings.h"
#include "values/cdm.h"
#include "values/kv.h"
#include "values/textsink.h"

namespace ckv {

// Tests the pointer, the kind number and the flags, where KV_FOWNED is the one bit allowed; the
// payload itself is not looked at.
int wellformed(const kv_t* v) noexcept {
    return v && v->kind >= KV_KX0 && v->kind <= KV_KX2 && (v->flags & ~KV_FOWNED) == 0;
}

const char* kv_t::kindname() const noexcept { return cdm::kindname(kind); }

namespace cdm {

const char* kindname(int kind) noexcept {
    // The order of the names is the order of the kind numbers, because the index is kind - 1: kind
    // 1 gives "na". A new kind needs its name at the matching place.
    static const char* const kNames[] = {"na", "nu", "er", "sn", "sr", "pd",
                                         "pc", "da", "st", "mb", "nn", "np"};
    return kind >= KV_KX0 && kind <= KV_KX2 ? kNames[kind - 1] : "??";
}

// The header stands at the start of the block and the bytes follow it directly, so total counts
// both. With a 16-byte vst_t a block of 2000 leaves a length of 1984.
vst_t* storeinit(vst_t* store, int total) noexcept {
    if (!store) return nullptr;
    store->chars = store + 1;
    store->length = total - static_cast<int>(sizeof(vst_t));
    store->width = 1;
    return store;
}

vst_t* storeset(vst_t* store, const void* chars, int length, int width) noexcept {
    if (store) *store = vst_t{chars, length, width};
    return store;
}

// The buffer needs 48 bytes. A store whose bytes follow its own header shows "+" for the address,
// so a fresh one reads "+:1984:1".
char* storevis(char* buf, const vst_t* store) noexcept {
    if (!store) return strncpyz(buf, "null", 5);
    char where[24];
    if (!store->chars)
        strncpyz(where, "null", 5);
    else if (store->chars == static_cast<const void*>(store + 1))
        strncpyz(where, "+", 2);
    else
        ptrhex(where, store->chars);
    tu::snprintf_c(buf, 48, "%s:%d:%d", where, store->length, store->width);
    return buf;
}

// The defaults of a kind that cannot be read or written refuse with -1; toword also leaves an
// empty string when there is room.
int cbase::scan(void*, vst_t*, const char*, char**, int) noexcept { return -1; }
int cbase::fromword(void*, vst_t*, const char*) noexcept { return -1; }
int cbase::toword(char* out, int size, const void*, vst_t*) noexcept {
    if (out && size > 0) out[0] = '\0';
    return -1;
}
int cbase::toword(char* out, const void* p, vst_t* s) noexcept {
    return toword(out, ckv::detail::kUnbounded, p, s);
}
char* cbase::show(char* out, int size, const char* opts) noexcept {
    // The null payload makes showsink use its zero payload, so this default shows a zero value of
    // the kind.
    return kindshow(out, size, kind(), nullptr, opts);
}
char* cbase::show(char* out, const char* opts) noexcept { return show(out, ckv::detail::kUnbounded, opts); }
int cbase::selftest(const char**, const char**, const char**, const char**, int, int) noexcept { return -1; }

namespace {
// A fresh store over a block on the caller's stack.
struct freshstore {
    // The alignment is needed because storeinit places a vst_t at the front. Bytes written here
    // last only as long as the calling function's frame.
    alignas(vst_t) unsigned char block[2000];
    vst_t* get() noexcept { return storeinit(reinterpret_cast<vst_t*>(block), sizeof block); }
};
}  // namespace

int cbase::scanmode(void* p, vst_t* s, const char* text, char** end, int relax) noexcept {
    freshstore fs;
    // A null payload means the object's own, and a null store means the temporary one.
    return scan(p ? p : payload(), s ? s : fs.get(), text, end, relax);
}

int cbase::scanmode(void* p, const char* text, char** end, int relax) noexcept {
    freshstore fs;
    return scan(p, fs.get(), text, end, relax);
}

int cbase::fromword(void* p, const char* word) noexcept {
    freshstore fs;
    return fromword(p, fs.get(), word);
}
int cbase::fromword(vst_t* s, const char* word) noexcept { return fromword(payload(), s, word); }
int cbase::fromword(const char* word) noexcept {
    freshstore fs;
    return fromword(payload(), fs.get(), word);
}
int cbase::toword(char* out, const void* p) noexcept {
    freshstore fs;
    return toword(out, p, fs.get());
}
int cbase::toword(char* out, vst_t* s) noexcept { return toword(out, payload(), s); }
int cbase::totext(char* out) noexcept {
    freshstore fs;
    return toword(out, payload(), fs.get());
}

}  // namespace cdm
}  // namespace ckv
