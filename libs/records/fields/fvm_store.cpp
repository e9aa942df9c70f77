// Storage of the memory vectors: records, heaps, room and record moves.
#include <cstring>

#include "fields/fvm.h"
#include "textutil/strings.h"
#include "textutil/texthelp.h"

namespace cfv {

namespace {

// Stores 24-byte records and their texts in memory supplied by the owner, in one block or in two.
// In one block the records grow up and the heap grows down towards them; in two, each has its own
// limit. room only checks space, puttext appends a text and returns the pos by which textat finds
// it again, and loadrec and storerec move raw records. The load, store and puttext helpers check
// no range, so room or an index check must come first. Both vcmd methods share this dispatcher for
// setn0 and getn0.
template <class V>
int n0cmd(V* v, int* result, const char* name, va_list* args) noexcept {
    if (!name || !*name) return 0;
    int rc;
    if (streq(name, "setn0")) {
        // Each argument is read in its own statement, since the order of evaluation inside a
        // single call would be unspecified.
        const int index = va_arg(*args, int);
        const int number = va_arg(*args, int);
        rc = v->setn0(index, number);
    } else if (streq(name, "getn0")) {
        const int index = va_arg(*args, int);
        int* out = va_arg(*args, int*);
        rc = v->getn0(out, index);
    } else {
        // An unknown name also returns 0, with *result untouched, so the return value does not
        // tell whether a command ran.
        return 0;
    }
    // The command's own outcome goes only through result; a failed setn0 still makes this function
    // return 0.
    if (result) *result = rc;
    return 0;
}

// Fills `bytes` bytes at dst from the text (its readable bytes, then zeros).
void filltext(unsigned char* dst, const chfvkv::textout_t& t, int bytes) noexcept {
    // Copies no more than the readable bytes: with 6 wanted and 4 readable, 4 are copied and 2
    // zeros follow.
    const int have = t.have < bytes ? t.have : bytes;
    std::memcpy(dst, t.chars, static_cast<std::size_t>(have));
    std::memset(dst + have, 0, static_cast<std::size_t>(bytes - have));
}

}  // namespace

// ---- one block ---------------------------------------------------------------------

int cfvmbase::vcmd(int* result, const char* name, va_list* args) noexcept {
    return n0cmd(this, result, name, args);
}

// Records and heap share one sum because they grow towards each other. With size 100, 2 records
// and 10 heap bytes, room(1, 5) needs 16 + 72 + 15 = 103 and fails. Nothing is reserved.
int cfvmbase::room(int morefixed, int morevariable) noexcept {
    const std::int64_t need = 16 + (static_cast<std::int64_t>(nf_) + morefixed) * 24 +
                              (static_cast<std::int64_t>(nv_) + morevariable);
    return need <= size_ ? 0 : -1;
}

int cfvmbase::truncate(int start, int count) noexcept {
    if (start < 0) return -1;
    // The elements are finished before nf_ drops, so they still count as inside the vector
    // meanwhile. count should be nf_ - start, as start becomes the new length whatever count says.
    // Heap bytes are not given back.
    const int rc = chfv::cbase::truncate(start, count);
    if (rc == 0) nf_ = start;
    return rc;
}

void cfvmbase::loadrec(rec_t* rec, int index) const noexcept {
    // memcpy is used because the owner's block need not be aligned for rec_t. Record 2 starts at
    // byte 64.
    std::memcpy(rec, block_ + 16 + static_cast<std::size_t>(index) * 24, 24);
}

void cfvmbase::storerec(const rec_t* rec, int index) noexcept {
    std::memcpy(block_ + 16 + static_cast<std::size_t>(index) * 24, rec, 24);
}

// Returns the distance from the block's end to the text's first byte. With size 100, a first text
// of 4 bytes gets pos 4 at byte 96, and a next one of 3 bytes gets pos 7 at byte 93.
std::int32_t cfvmbase::puttext(const chfvkv::textout_t& t, int bytes) noexcept {
    const std::int32_t pos = nv_ + bytes;
    filltext(block_ + size_ - pos, t, bytes);
    nv_ = pos;
    return pos;
}

// pos and bytes are checked on each lookup. With size 100, pos may be 1 to 84, and bytes may not
// exceed pos or the text would run past the block's end.
const unsigned char* cfvmbase::textat(std::int32_t pos, std::int64_t bytes) const noexcept {
    // The text lies in [size - pos, size - pos + bytes), after the 16 bytes
    // of header space.
    if (pos <= 0 || pos > static_cast<std::int64_t>(size_) - 16 || bytes < 1 || bytes > pos) return nullptr;
    return block_ + size_ - pos;
}

int cfvmbase::swap(int a, int b, int count) noexcept {
    if (count <= 0) return 0;
    // Ranges outside the records would reach outside the block.
    if (!inrange(a, count) || !inrange(b, count)) return -1;
    // Only records change places. Their texts stay put and remain reachable, because pos is
    // measured from the block's end and not from the record.
    memswap(block_ + 16 + static_cast<std::size_t>(a) * 24, block_ + 16 + static_cast<std::size_t>(b) * 24,
            count * 24);
    return 0;
}

int cfvmbase::getrecs(void* dst, int start, int count) noexcept {
    if (!inrange(start, count) || !dst) return -1;
    std::memcpy(dst, block_ + 16 + static_cast<std::size_t>(start) * 24,
                static_cast<std::size_t>(count) * 24);
    return 0;
}

// Overwrites existing records only and never raises nf_. src must not overlap the target, as
// memcpy requires.
int cfvmbase::putrecs(int start, int count, const void* src) noexcept {
    if (!inrange(start, count) || !src) return -1;
    std::memcpy(block_ + 16 + static_cast<std::size_t>(start) * 24, src,
                static_cast<std::size_t>(count) * 24);
    return 0;
}

int cfvmbase::rotate(int a, int b, int c, int count) noexcept {
    if (count <= 0) return 0;
    // All three ranges are checked before anything moves, so a bad one leaves the records
    // unchanged.
    if (!inrange(a, count) || !inrange(b, count) || !inrange(c, count)) return -1;
    memrot3(block_ + 16 + static_cast<std::size_t>(a) * 24, block_ + 16 + static_cast<std::size_t>(b) * 24,
            block_ + 16 + static_cast<std::size_t>(c) * 24, count * 24);
    return 0;
}

// Hands the kept counts to the owner, while close takes them back. A new vector gives 0 and 0
// until a close has stored others.
int cfvmbase::open(chfv::cowner* owner) noexcept {
    if (owner) {
        owner->rows = ns_;
        owner->cols = ne_;
    }
    return 0;
}

int cfvmbase::close(chfv::cowner* owner) noexcept {
    if (owner) {
        ns_ = owner->rows;
        ne_ = owner->cols;
    }
    return 0;
}

int cfvmbase::setn0(int index, int number) noexcept {
    if (index < 0 || index >= nf_) return -1;
    // Writes only the 4 bytes at offset 4 of the record, so its tag and value stay as they are.
    std::memcpy(block_ + 16 + static_cast<std::size_t>(index) * 24 + 4, &number, 4);
    return 0;
}

// The parameters run opposite to the command's arguments, which give the index first.
int cfvmbase::getn0(int* out, int index) noexcept {
    if (index < 0 || index >= nf_ || !out) return -1;
    std::memcpy(out, block_ + 16 + static_cast<std::size_t>(index) * 24 + 4, 4);
    return 0;
}

// ---- two blocks ----------------------------------------------------------------------

int cfmvmbase::vcmd(int* result, const char* name, va_list* args) noexcept {
    return n0cmd(this, result, name, args);
}

// Each block has its own limit, so free space in one does not help the other: with a fixed size of
// 72 and 3 records, room(1, 0) needs 96 and fails even if the heap is empty.
int cfmvmbase::room(int morefixed, int morevariable) noexcept {
    const std::int64_t f = (static_cast<std::int64_t>(nf_) + morefixed) * 24;
    const std::int64_t v = static_cast<std::int64_t>(nv_) + morevariable;
    return f <= fsize_ && v <= hsize_ ? 0 : -1;
}

int cfmvmbase::truncate(int start, int count) noexcept {
    if (start < 0) return -1;
    const int rc = chfv::cbase::truncate(start, count);
    if (rc == 0) nf_ = start;
    return rc;
}

void cfmvmbase::loadrec(rec_t* rec, int index) const noexcept {
    std::memcpy(rec, fixed_ + static_cast<std::size_t>(index) * 24, 24);
}

void cfmvmbase::storerec(const rec_t* rec, int index) noexcept {
    std::memcpy(fixed_ + static_cast<std::size_t>(index) * 24, rec, 24);
}

// Here pos is the offset from the heap's start, so the first text gets 0 and one after 4 bytes
// gets 4.
std::int32_t cfmvmbase::puttext(const chfvkv::textout_t& t, int bytes) noexcept {
    const std::int32_t pos = nv_;
    filltext(heap_ + pos, t, bytes);
    nv_ += bytes;
    return pos;
}

const unsigned char* cfmvmbase::textat(std::int32_t pos, std::int64_t bytes) const noexcept {
    // Unlike in the one-block form, pos 0 is valid. With a heap of 10, pos 6 allows 4 bytes and
    // refuses 5.
    if (pos < 0 || bytes < 1 || pos + bytes > hsize_) return nullptr;
    return heap_ + pos;
}

int cfmvmbase::swap(int a, int b, int count) noexcept {
    if (count <= 0) return 0;
    if (!inrange(a, count) || !inrange(b, count)) return -1;
    for (int i = 0; i < count; ++i) {
        rec_t kept;
        // The record at a + i is kept aside first because copy overwrites it. It returns through
        // storerec with its pos unchanged, so no text is appended again.
        loadrec(&kept, a + i);
        copy(a + i, b + i);
        storerec(&kept, b + i);
    }
    return 0;
}

int cfmvmbase::getrecs(void* dst, int start, int count) noexcept {
    if (!inrange(start, count) || !dst) return -1;
    std::memcpy(dst, fixed_ + static_cast<std::size_t>(start) * 24, static_cast<std::size_t>(count) * 24);
    return 0;
}

int cfmvmbase::putrecs(int start, int count, const void* src) noexcept {
    if (!inrange(start, count) || !src) return -1;
    // Records are copied raw, so a text's pos must already fit this heap.
    std::memcpy(fixed_ + static_cast<std::size_t>(start) * 24, src, static_cast<std::size_t>(count) * 24);
    return 0;
}

int cfmvmbase::open(chfv::cowner* owner) noexcept {
    if (owner) {
        owner->rows = ns_;
        owner->cols = ne_;
    }
    return 0;
}

int cfmvmbase::close(chfv::cowner* owner) noexcept {
    if (owner) {
        ns_ = owner->rows;
        ne_ = owner->cols;
    }
    return 0;
}

int cfmvmbase::setn0(int index, int number) noexcept {
    if (index < 0 || index >= nf_) return -1;
    std::memcpy(fixed_ + static_cast<std::size_t>(index) * 24 + 4, &number, 4);
    return 0;
}

int cfmvmbase::getn0(int* out, int index) noexcept {
    if (index < 0 || index >= nf_ || !out) return -1;
    std::memcpy(out, fixed_ + static_cast<std::size_t>(index) * 24 + 4, 4);
    return 0;
}

}  // namespace cfv
