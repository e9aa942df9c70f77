#pragma once
// Memory vectors: the element interface and record format of the sheet file
// pair (fields/fvrec.h) kept in memory blocks that the owner supplies and
// frees. Nothing is written to disk; open and close only exchange the
// owner's row and column counts (ns, ne).
//
// chfvkv::cfvm, one block: record i at block + 16 + 24 i (the first 16 bytes
// are never written); the text heap grows down from the end of the block, a
// text's pos being the distance from the block end to its first byte (the
// first 3-character text gets pos 4). Room: 16 + (nf + more) x 24 +
// (nv + bytes) <= size.
//
// chfvkv::cfmvm, two blocks: record i at fixed block + 24 i; the heap grows
// up from the start of the heap block and pos is the text's offset. Room:
// (nf + more) x 24 <= fixed size and nv + bytes <= heap size.
//
// Heaps are append-only: rewriting a text element appends its new text.
// Elements skipped over by a write beyond the end keep what the block held:
// the owner should zero-fill a fresh block so that they read as empty.
#include <cstdarg>
#include <cstdint>

#include "fields/fv.h"
#include "fields/fvrec.h"

namespace cfv {

// Storage of the one-block vector.
class cfvmbase : public chfv::cbase {
public:
    cfvmbase(void* block, int size) noexcept
        : block_(static_cast<unsigned char*>(block)), size_(block ? size : 0) {}
    ~cfvmbase() override = default;

    // "setn0" (int index, int number), "getn0" (int index, int* out); 0.
    int vcmd(int* result, const char* name, va_list* args) noexcept override;
    int hnel() noexcept override { return 1; }
    int hes() noexcept override { return 16; }
    int fnel() noexcept override { return nf_; }
    int fes() noexcept override { return 24; }
    int vnel() noexcept override { return nv_; }
    int ves() noexcept override { return 1; }
    int room(int morefixed, int morevariable) noexcept override;
    int truncate(int start, int count) noexcept override;
    // count x 24 bytes at records a and b exchanged in one step; -1 when a
    // range is not inside 0 .. nf-1.
    int swap(int a, int b, int count) noexcept override;
    int rotate(int a, int b, int c, int count) noexcept override;
    int getrecs(void* dst, int start, int count) noexcept override;
    int putrecs(int start, int count, const void* src) noexcept override;
    unsigned char* recblock() noexcept override { return block_ ? block_ + 16 : nullptr; }
    int open(chfv::cowner* owner) noexcept override;
    int close(chfv::cowner* owner) noexcept override;
    int setn0(int index, int number) noexcept;
    int getn0(int* out, int index) noexcept;

protected:
    using rec_t = chfvkv::rec_t;
    void loadrec(rec_t* rec, int index) const noexcept;
    void storerec(const rec_t* rec, int index) noexcept;
    // Bytes a text of nel characters of elsize bytes takes.
    static std::int64_t textsize(int nel, int elsize) noexcept {
        return static_cast<std::int64_t>(nel) * elsize;
    }
    // Appends a text (room already checked); its pos.
    std::int32_t puttext(const chfvkv::textout_t& t, int bytes) noexcept;
    // The text's bytes, or null when they do not lie inside the heap.
    const unsigned char* textat(std::int32_t pos, std::int64_t bytes) const noexcept;
    bool inrange(int a, int count) const noexcept {
        return a >= 0 && count >= 0 && static_cast<std::int64_t>(a) + count <= nf_;
    }

    unsigned char* block_;
    int size_;
    std::int32_t nf_ = 0, nv_ = 0, ns_ = 0, ne_ = 0;
};

// Storage of the two-block vector.
class cfmvmbase : public chfv::cbase {
public:
    cfmvmbase(void* fixedblock, int fixedsize, void* heapblock, int heapsize) noexcept
        : fixed_(static_cast<unsigned char*>(fixedblock)),
          heap_(static_cast<unsigned char*>(heapblock)),
          fsize_(fixedblock ? fixedsize : 0),
          hsize_(heapblock ? heapsize : 0) {}
    ~cfmvmbase() override = default;

    int vcmd(int* result, const char* name, va_list* args) noexcept override;
    int hnel() noexcept override { return 1; }
    int hes() noexcept override { return 16; }
    int fnel() noexcept override { return nf_; }
    int fes() noexcept override { return 24; }
    int vnel() noexcept override { return nv_; }
    int ves() noexcept override { return 1; }
    int room(int morefixed, int morevariable) noexcept override;
    int truncate(int start, int count) noexcept override;
    // Record by record: a+i kept aside, copy (a+i, b+i), the kept record
    // put at b+i. -1 when a range is not inside 0 .. nf-1.
    int swap(int a, int b, int count) noexcept override;
    int getrecs(void* dst, int start, int count) noexcept override;
    int putrecs(int start, int count, const void* src) noexcept override;
    unsigned char* recblock() noexcept override { return fixed_; }
    int open(chfv::cowner* owner) noexcept override;
    int close(chfv::cowner* owner) noexcept override;
    int setn0(int index, int number) noexcept;
    int getn0(int* out, int index) noexcept;

protected:
    using rec_t = chfvkv::rec_t;
    void loadrec(rec_t* rec, int index) const noexcept;
    void storerec(const rec_t* rec, int index) noexcept;
    static std::int64_t textsize(int nel, int) noexcept { return nel; }
    std::int32_t puttext(const chfvkv::textout_t& t, int bytes) noexcept;
    const unsigned char* textat(std::int32_t pos, std::int64_t bytes) const noexcept;
    bool inrange(int a, int count) const noexcept {
        return a >= 0 && count >= 0 && static_cast<std::int64_t>(a) + count <= nf_;
    }

    unsigned char* fixed_;
    unsigned char* heap_;
    int fsize_;
    int hsize_;
    std::int32_t nf_ = 0, nv_ = 0, ns_ = 0, ne_ = 0;
};

}  // namespace cfv

namespace chfvkv {

// The value operations of both memory vectors over their storage base.
template <class B>
class tfvm : public B {
public:
    using B::B;
    int initval(void* storage, int size) noexcept override;
    int finival(void* storage, int size) noexcept override;
    // -1 with out unchanged outside 0 .. nf-1; an element with no tag, a
    // text with a negative pos, a text of more than 20,000 bytes or one
    // that does not lie inside the heap gives the empty text and -1.
    int get(void* out, int index) noexcept override;
    // -1 with nothing changed for a negative index, MB, NN, NP, a text with
    // no characters or more than 19,999, or no room.
    int set(int index, const void* in) noexcept override;
    int setk(int index, int letter, va_list* args) noexcept override;
    int reset(int index) noexcept override;
    // reset (dst), then record src copied over it (the text is shared).
    int copy(int dst, int src) noexcept override;
    // dst must lie below nf; record copied, then reset (src).
    int move(int dst, int src) noexcept override;
    int initel(int index) noexcept override { return reset(index); }
    int finiel(int index) noexcept override { return reset(index); }
    // reset of each element in turn, as one pass when every element fits
    // (else element by element, stopping at the first that does not).
    int initrange(int start, int count) noexcept override { return resetrange(start, count); }
    int resetrange(int start, int count) noexcept override;
    // "?%d" outside the vector, "NA" "NULL" "ERR" "%d" "%f", the text, "-".
    char* visf(char* buf, int index, const void* element, const char* extra) noexcept override;

protected:
    using rec_t = chfvkv::rec_t;
};

class cfvm : public tfvm<cfv::cfvmbase> {
public:
    cfvm(void* block, int size) noexcept : tfvm(block, size) {}
};

class cfmvm : public tfvm<cfv::cfmvmbase> {
public:
    cfmvm(void* fixedblock, int fixedsize, void* heapblock, int heapsize) noexcept
        : tfvm(fixedblock, fixedsize, heapblock, heapsize) {}
};

extern template class tfvm<cfv::cfvmbase>;
extern template class tfvm<cfv::cfmvmbase>;

}  // namespace chfvkv
