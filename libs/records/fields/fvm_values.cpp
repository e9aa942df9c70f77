// Values of the memory vectors, over either storage base.
#include <cstring>
#include <new>

#include "fields/ffvf.h"
#include "fields/fvm.h"
#include "textutil/clocale.h"

namespace chfvkv {

// Implements the element operations of a memory vector once for two storage bases, which supply
// the records, the text heap and the sizing of texts. A write turns a value into a 24-byte record
// through recmake, makes room, puts any text on the heap and stores the record with the text's
// position. A read loads the record, lets recscalar or recvis handle the scalar tags, and goes to
// the heap only for a text. The count nf_ bounds reads and grows when a write lands past it.
template <class B>
int tfvm<B>::initval(void* storage, int) noexcept {
    if (storage) new (storage) ckv::kv_t();
    return 0;
}

// Empties the value with clear but does not free the storage it stands in, which stays with the
// caller.
template <class B>
int tfvm<B>::finival(void* storage, int) noexcept {
    if (storage) static_cast<ckv::kv_t*>(storage)->clear();
    return 0;
}

template <class B>
int tfvm<B>::get(void* outp, int index) noexcept {
    auto* out = static_cast<ckv::kv_t*>(outp);
    if (!out || index < 0 || index >= this->nf_) return -1;
    rec_t r;
    this->loadrec(&r, index);
    const int rc = recscalar(&r, out);
    // 0 is a finished scalar and -1 an unknown tag, for which recscalar has already made out the
    // empty text; only 1 goes on to the heap.
    if (rc <= 0) return rc;
    const std::int32_t pos = recword(&r, 0);
    const std::int64_t bytes = B::textsize(recword(&r, 4), recword(&r, 8));
    // Besides the 20,000-byte limit, the text must lie inside the heap: a
    // skipped element of a block that was not zero-filled may hold any
    // bytes, and must not make the reader leave the block.
    const unsigned char* p = pos >= 0 && bytes <= chfv::kTextArea ? this->textat(pos, bytes) : nullptr;
    if (!p) {
        setempty(out);
        return -1;
    }
    setowned(out, reinterpret_cast<const char*>(p), static_cast<int>(bytes));
    return 0;
}

// A value recmake refuses returns -1 before any room is asked for. Each text set is put on the
// heap anew, and the element's former position is simply overwritten.
template <class B>
int tfvm<B>::set(int index, const void* inp) noexcept {
    const auto* in = static_cast<const ckv::kv_t*>(inp);
    if (index < 0) return -1;
    rec_t r;
    textout_t t{};
    bool istext = false;
    if (recmake(&r, in, &t, &istext) != 0) return -1;
    // With nf_ 3 and index 5, more is 3: elements 3 and 4 become part of the vector too, though
    // nothing is stored in them here. The sum is 64-bit so that index + 1 cannot overflow.
    const std::int64_t more = index >= this->nf_ ? static_cast<std::int64_t>(index) + 1 - this->nf_ : 0;
    const std::int64_t bytes = istext ? B::textsize(t.nel, t.elsize) : 0;
    if (more > INT32_MAX - 1) return -1;
    if ((more > 0 || bytes > 0) && this->room(static_cast<int>(more), static_cast<int>(bytes)) != 0)
        return -1;
    if (istext) setrecword(&r, 0, this->puttext(t, static_cast<int>(bytes)));
    this->storerec(&r, index);
    if (index >= this->nf_) this->nf_ = index + 1;
    return 0;
}

template <class B>
int tfvm<B>::setk(int index, int letter, va_list* args) noexcept {
    ckv::kv_t v;
    if (kvfromletter(&v, letter, args) != 0) return -1;
    const int rc = set(index, &v);
    // Cleared only after set, because the text that recmake describes points into v's own
    // characters.
    v.clear();
    return rc;
}

template <class B>
int tfvm<B>::reset(int index) noexcept {
    ckv::kv_t na;
    return set(index, &na);
}

template <class B>
int tfvm<B>::resetrange(int start, int count) noexcept {
    if (count <= 0) return 0;
    if (start < 0) return -1;
    // Taken in 64 bits, since start + count may pass the int range; such an end goes to the base
    // class version, as does a failed room.
    const std::int64_t end = static_cast<std::int64_t>(start) + count;
    if (end > this->nf_ && (end > INT32_MAX || this->room(static_cast<int>(end - this->nf_), 0) != 0))
        return chfv::cbase::resetrange(start, count);
    ckv::kv_t na;
    rec_t r;
    textout_t t{};
    bool istext = false;
    // One record serves the whole range: start 4 and count 3 store it at 4, 5 and 6, and nf_
    // becomes 7 if it was less.
    recmake(&r, &na, &t, &istext);
    for (std::int64_t i = start; i < end; ++i) this->storerec(&r, static_cast<int>(i));
    if (end > this->nf_) this->nf_ = static_cast<std::int32_t>(end);
    return 0;
}

template <class B>
int tfvm<B>::copy(int dst, int src) noexcept {
    // A source outside the records would be read from outside them.
    if (src < 0 || src >= this->nf_) return -1;
    // Resetting first makes room and raises nf_ when dst lies past the end, so the plain storerec
    // below has a place to write.
    if (reset(dst) != 0) return -1;
    rec_t r;
    this->loadrec(&r, src);
    // The record carries its text position along, so after copying a text both elements refer to
    // the same bytes on the heap.
    this->storerec(&r, dst);
    return 0;
}

template <class B>
int tfvm<B>::move(int dst, int src) noexcept {
    if (dst < 0 || dst >= this->nf_ || src < 0 || src >= this->nf_) return -1;
    rec_t r;
    this->loadrec(&r, src);
    this->storerec(&r, dst);
    return reset(src);
}

template <class B>
char* tfvm<B>::visf(char* buf, int index, const void*, const char*) noexcept {
    if (index < 0 || index >= this->nf_) {
        tu::snprintf_c(buf, chfv::kTextArea, "?%d", index);
        return buf;
    }
    rec_t r;
    this->loadrec(&r, index);
    const int rc = recvis(buf, &r);
    if (rc == 0) return buf;
    const std::int32_t pos = recword(&r, 0);
    const std::int64_t bytes = B::textsize(recword(&r, 4), recword(&r, 8));
    // A text that cannot fit the 20,000-byte work area, or that does not
    // lie inside the heap, is shown as "-" rather than read.
    const unsigned char* p =
        rc > 0 && pos >= 0 && bytes <= chfv::kTextArea ? this->textat(pos, bytes) : nullptr;
    if (!p) {
        std::strcpy(buf, "-");
        return buf;
    }
    const void* z = std::memchr(p, 0, static_cast<std::size_t>(bytes));
    std::int64_t len = z ? static_cast<const unsigned char*>(z) - p : bytes;
    // Leaves a place for the closing zero: 20,000 bytes with no zero among them are shown as
    // 19,999.
    if (len > chfv::kTextArea - 1) len = chfv::kTextArea - 1;
    std::memcpy(buf, p, static_cast<std::size_t>(len));
    buf[len] = '\0';
    return buf;
}

// The member bodies stand in this source file, so a further storage base needs its own line here
// to link.
template class tfvm<cfv::cfvmbase>;
template class tfvm<cfv::cfmvmbase>;

}  // namespace chfvkv
