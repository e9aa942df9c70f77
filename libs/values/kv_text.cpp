// Texts and memory blocks of the tagged value: links, shares, builds and
// copies out.
#include <cstring>

#include "textutil/widetext.h"
#include "values/kv.h"
#include "values/stbuf.h"

namespace ckv {

// Gives a value its text or memory block and copies texts out to buffers. Shares and builds first
// produce a descriptor and a return code, then hand both to adopt, which resets the value and
// stores either an owned block or, for a nonzero code, ER. Links skip adopt and carry no
// ownership, so the caller's memory must outlive them. All copies out run through copyout,
// whatever the character width.
kv_t& kv_t::adopt(int k, const vst_t& v, int rc) noexcept {
    clear();
    if (rc != 0) {
        kind = KV_KER;
        return *this;
    }
    payload.st = v;  // st and mb share their layout
    flags |= KV_FOWNED;
    kind = k;
    return *this;
}

// The reset comes first, so chars must not point into a block that only this value holds; sharest
// is the way to take such a view.
kv_t& kv_t::linkst(const void* chars, int length, int width) noexcept {
    clear();
    payload.st = vst_t{chars, length, width};
    kind = KV_KST;
    return *this;
}

kv_t& kv_t::linkmb(const void* bytes, int length, int width) noexcept {
    clear();
    payload.mb = vmb_t{bytes, length, width};
    kind = KV_KMB;
    return *this;
}

// The share is taken before the reset, so that a view of the block this
// value holds (its only holder) stays alive.
kv_t& kv_t::sharest(const vst_t& v) noexcept {
    // A value given its own payload stays as it is: an owned text keeps its share and a link
    // remains a link.
    if (&v == &payload.st) return *this;
    vst_t out{};
    const int rc = stshare(&out, &v);
    return adopt(KV_KST, out, rc);
}

kv_t& kv_t::sharemb(const vmb_t& v) noexcept {
    if (&v == &payload.mb) return *this;
    vmb_t out{};
    const int rc = mbshare(&out, &v);
    // adopt takes the text layout, so the block is repacked field by field.
    return adopt(KV_KMB, vst_t{out.bytes, out.length, out.width}, rc);
}

// Builds run before the reset: the source may lie in the block that this
// value holds, which the reset would free.
kv_t& kv_t::setstx(int tw, int reps, const void* text, int start, int length, int sw) noexcept {
    vst_t out{};
    const int rc = strepeat(&out, tw, reps, text, start, length, sw);
    return adopt(KV_KST, out, rc);
}

// Joins r1 copies of the first piece and r2 copies of the second. Either piece may belong to this
// value, as adopt resets it only after the join.
kv_t& kv_t::setst2x(int tw, int r1, const void* p1, int s1, int l1, int w1, int r2, const void* p2, int s2,
                    int l2, int w2) noexcept {
    vst_t out{};
    const int rc = stjoin(&out, tw, r1, p1, s1, l1, w1, r2, p2, s2, l2, w2);
    return adopt(KV_KST, out, rc);
}

kv_t& kv_t::setmbx(int tw, int reps, const void* bytes, int start, int length, int sw) noexcept {
    vmb_t out{};
    const int rc = mbrepeat(&out, tw, reps, bytes, start, length, sw);
    return adopt(KV_KMB, vst_t{out.bytes, out.length, out.width}, rc);
}

kv_t& kv_t::setmb2x(int tw, int r1, const void* p1, int s1, int l1, int w1, int r2, const void* p2, int s2,
                    int l2, int w2) noexcept {
    vmb_t out{};
    const int rc = mbjoin(&out, tw, r1, p1, s1, l1, w1, r2, p2, s2, l2, w2);
    return adopt(KV_KMB, vst_t{out.bytes, out.length, out.width}, rc);
}

// Links to the string without copying it, so s must outlive the value. init precedes linkst
// because linkst clears the value.
kv_t::kv_t(const char* s) noexcept {
    init();
    linkst(s, strlenw(s, 1, 0), 1);
}

kv_t::kv_t(const char16_t* s) noexcept {
    init();
    linkst(s, strlen16(s), 2);
}

kv_t::kv_t(const void* bytes, int count, int width) noexcept {
    init();
    linkmb(bytes, count, width);
}

// The owncopy_t argument selects an owned copy, where the constructor above only links.
kv_t::kv_t(const void* bytes, int count, int width, owncopy_t) noexcept {
    init();
    setmbx(width, 1, bytes, 0, count, width);
}

kv_t& kv_t::refst(const char* s) noexcept { return linkst(s, strlenw(s, 1, 0), 1); }
kv_t& kv_t::refst16(const char16_t* s) noexcept { return linkst(s, strlen16(s), 2); }
kv_t& kv_t::refst32(const std::int32_t* s) noexcept { return linkst(s, strlen32(s), 4); }

// Returns 0 if the value is a text and -1 if not, even when the default fills the buffer, so the
// caller can tell the two apart.
template <class C>
int kv_t::copyout(C* buf, int size, const C* def, bool hasdef) const noexcept {
    constexpr int bw = static_cast<int>(sizeof(C));
    const void* src;
    int len, sw;
    int rc = 0;
    if (kind == KV_KST) {
        src = payload.st.chars;
        len = payload.st.length < 0 ? 0 : payload.st.length;
        sw = payload.st.width;
        // A null text counts as empty whatever its length field says.
        if (!src) len = 0;
    } else {
        // Without a default the buffer is left untouched, not even terminated.
        if (!hasdef || !def) return -1;
        // The default is cut to the size like the text: copying it whole
        // would overflow a sized buffer.
        src = def;
        len = strlenw(def, bw, 0);
        sw = bw;
        rc = -1;
    }
    // With a null buffer the call only reports whether the value is a text, or has no effect
    // beyond that.
    if (!buf) return rc;
    // size includes the terminator: 6 characters into size 4 are cut to 3 plus the terminator,
    // while 3 characters fit whole. A size below 1 sets no limit.
    if (size >= 1 && size <= len) len = size - 1;
    // Source and buffer widths may differ, so both are passed on. The terminator is written even
    // for an empty text.
    if (len > 0) memcpyw(buf, bw, src, sw, len);
    strtermw(buf, bw, len);
    return rc;
}

int kv_t::getstd(char* buf, int size, const char* def) const noexcept {
    return copyout(buf, size, def, true);
}
// The character type is spelled out because it cannot be deduced from a nullptr default.
int kv_t::getst(char* buf, int size) const noexcept { return copyout<char>(buf, size, nullptr, false); }
// Size 0 turns off the cut, so the buffer must hold the whole text or default plus its terminator.
int kv_t::copystd(char* buf, const char* def) const noexcept { return copyout(buf, 0, def, true); }
int kv_t::copyst(char* buf) const noexcept { return copyout<char>(buf, 0, nullptr, false); }
int kv_t::getstd16(char16_t* buf, int size, const char16_t* def) const noexcept {
    return copyout(buf, size, def, true);
}
int kv_t::getst16(char16_t* buf, int size) const noexcept {
    return copyout<char16_t>(buf, size, nullptr, false);
}
int kv_t::copystd16(char16_t* buf, const char16_t* def) const noexcept { return copyout(buf, 0, def, true); }
int kv_t::copyst16(char16_t* buf) const noexcept { return copyout<char16_t>(buf, 0, nullptr, false); }
int kv_t::getstd32(std::int32_t* buf, int size, const std::int32_t* def) const noexcept {
    return copyout(buf, size, def, true);
}
int kv_t::getst32(std::int32_t* buf, int size) const noexcept {
    return copyout<std::int32_t>(buf, size, nullptr, false);
}
int kv_t::copystd32(std::int32_t* buf, const std::int32_t* def) const noexcept {
    return copyout(buf, 0, def, true);
}
int kv_t::copyst32(std::int32_t* buf) const noexcept { return copyout<std::int32_t>(buf, 0, nullptr, false); }

}  // namespace ckv
