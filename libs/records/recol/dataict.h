#pragma once
// The record dictionary: record data kept in one flat caller area.
//
// Area layout (set by sizerec): the record table (room for the schema's rec
// dim slots of 24 bytes), the index table (room for its ndx dim slots of 20
// bytes), then each record type's array of dimrec x elsize bytes, in schema
// order. A record slot holds its array's offset from the area start.
//
// Each record type has a current record (loc; outside 0 .. maxrec-1 means
// none) and an open count; each index a cursor (here) and the landing of its
// last key search (pivot, llo, lhi, dir). An index without an index column
// orders the records themselves; an index with one keeps its order inside
// the records: element subcolno of the index column of record k holds the
// number of the k-th record in key order.
//
// Record and index numbers are those of the schema; numbers outside the
// tables laid out by sizerec are refused (-1, null, 0) rather than trusted.
//
// Key searches keep, per index, the key order built from the schema (the
// segments' descriptors, modules and offsets) and rebuild it only when the
// schema's entries behind it change. Segments and index columns of plain
// 32-bit signed integer types ("si", "sl" and aliases of them) are read and
// compared directly instead of through their descriptors; the results are
// those of the descriptors' own operations. For an index whose segments are
// all such integers, an index searched often under one change count also
// gets a compact copy of its keys in index order (dataict_keycopy.cpp):
// the bisection runs over the copy, and the landing is checked against the
// records themselves. A record changed behind the copy, by a typed
// accessor or through its address, that the check meets sends the search
// down the ordinary path; while the index is in key order the landing is
// always the one the records give. An owner that keeps the area and the
// schema to itself may seal the record types (seal): it then writes records
// only through the dictionary and reports every record address it hands on
// (exposeaddr), and the check reads the records only beside a record so
// handed on.
#include <cstdint>

#include "recol/data.h"

namespace crecol {

class cdataict : public cdata {
public:
    struct recslot_t {
        std::int32_t data;  // offset of the record array from the area start
        std::int32_t dimrec, maxrec, opl, dirty, loc;
    };
    struct ndxslot_t {
        std::int32_t here, pivot, llo, lhi, dir;
    };
    static_assert(sizeof(recslot_t) == 24);
    static_assert(sizeof(ndxslot_t) == 20);
    static constexpr int kRecSlot = 24, kNdxSlot = 20;

    // Everything a key search was asked, for finddesc.
    struct findctx_t {
        int ndxno = -1;
        char** pptr = nullptr;
        void* buf = nullptr;
        int* plen = nullptr;
        int reserved = -1;
        const void* key = nullptr;
        int mode = 0;
        int s = -1, here = 0, l = 0;
    };

    cdataict(cschema* s, void* area, int areasize) noexcept;
    ~cdataict() override;

    using cdata::addrec;
    using cdata::getloc;
    using cdata::isloc;
    using cdata::seekndx;
    using cdata::seekrec;
    using cdata::setloc;

    int islocsi(int recno, int pos) noexcept override;
    int setlocsi(int recno, int pos) noexcept override;
    int getlocsi(int recno, int* out) noexcept override;
    int islocsl(int recno, std::int32_t pos) noexcept override;
    int setlocsl(int recno, std::int32_t pos) noexcept override;
    std::int32_t getlocsl(int recno, std::int32_t* out) noexcept override;
    int islocsL(int recno, long long pos) noexcept override;
    int setlocsL(int recno, long long pos) noexcept override;
    long long getlocsL(int recno, long long* out) noexcept override;
    int islocui(int recno, unsigned pos) noexcept override;
    int setlocui(int recno, unsigned pos) noexcept override;
    unsigned getlocui(int recno, unsigned* out) noexcept override;
    int islocul(int recno, std::uint32_t pos) noexcept override;
    int setlocul(int recno, std::uint32_t pos) noexcept override;
    std::uint32_t getlocul(int recno, std::uint32_t* out) noexcept override;
    int islocuL(int recno, unsigned long long pos) noexcept override;
    int setlocuL(int recno, unsigned long long pos) noexcept override;
    unsigned long long getlocuL(int recno, unsigned long long* out) noexcept override;
    int noloc(int recno) noexcept override;
    void* recaddr(int recno) noexcept override;
    int dimrec(int recno) noexcept override;
    int maxrec(int recno) noexcept override;
    int addrec(int recno, const void* src, int len) noexcept override;
    int putrec(int recno, const void* src, int len) noexcept override;
    int delrec(int recno) noexcept override;
    int seekrec(int recno, char** pptr, void* buf, int* plen, int reserved, int offset,
                int whence) noexcept override;
    int findkey(int ndxno, char** pptr, void* buf, int* plen, int reserved, const void* key,
                int mode) noexcept override;
    int seekndx(int ndxno, char** pptr, void* buf, int* plen, int reserved, int offset,
                int whence) noexcept override;
    int openrec(int recno, const char* mode) noexcept override;
    int closerec(int recno) noexcept override;
    int clearrec(int recno) noexcept override;
    int clearrec2(int recno) noexcept override;
    // Pairs of a record name (whole-word prefix) and a count; the pairs end
    // at the first name that matches no record. -1 when the tables and the
    // arrays do not fit the area size given at construction (nothing laid
    // out then).
    int sizerec(const char* spec) noexcept override;
    char* tag(char* buf) noexcept override;  // "recol.dataict"
    int dump(clxl::cbase* sink) noexcept override;

    // ---- slots ---------------------------------------------------------------------------
    int isrec(int recno) const noexcept { return rectab_ && recno >= 0 && recno < reccnt_ ? 1 : 0; }
    int isndx(int ndxno) const noexcept { return ndxtab_ && ndxno >= 0 && ndxno < ndxcnt_ ? 1 : 0; }
    recslot_t* recslot(int recno) const noexcept { return isrec(recno) ? rectab_ + recno : nullptr; }
    ndxslot_t* ndxslot(int ndxno) const noexcept { return isndx(ndxno) ? ndxtab_ + ndxno : nullptr; }
    static recslot_t* recslotinit(recslot_t* r) noexcept;
    static ndxslot_t* ndxslotinit(ndxslot_t* x) noexcept;
    int getopl(int recno) const noexcept { return isrec(recno) ? rectab_[recno].opl : -1; }
    int getdirty(int recno) const noexcept { return isrec(recno) ? rectab_[recno].dirty : -1; }
    int gethere(int ndxno) const noexcept { return isndx(ndxno) ? ndxtab_[ndxno].here : -1; }
    int getpivot(int ndxno) const noexcept { return isndx(ndxno) ? ndxtab_[ndxno].pivot : -1; }
    int getllo(int ndxno) const noexcept { return isndx(ndxno) ? ndxtab_[ndxno].llo : -1; }
    int getlhi(int ndxno) const noexcept { return isndx(ndxno) ? ndxtab_[ndxno].lhi : -1; }
    int getdir(int ndxno) const noexcept { return isndx(ndxno) ? ndxtab_[ndxno].dir : -1; }
    int sethere(int ndxno, int here) noexcept;
    void* area() const noexcept { return area_; }
    int areasize() const noexcept { return areasize_; }

    // ---- records and elements -------------------------------------------------------------
    char* recat(int recno, int p) const noexcept;
    char* elat(int recno, int p, int col, int el) const noexcept;
    char* curaddr(int recno) noexcept { return static_cast<char*>(recaddr(recno)); }
    char* curelat(int recno, int col, int el) noexcept;

    // The record number at index position p (p itself for an index without
    // index column); -1 when p is not a position of the index.
    int ndxrecno(int ndxno, const ctymod::cmod* m, int p) const noexcept;
    int ndxrecno(int ndxno, int p) const noexcept;
    // The record under the index cursor becomes current.
    int ndxfetch(int ndxno, char** pptr, void* buf, int* plen, int reserved) noexcept;
    // Builds the indexes of the record type; 0, -1 for a bad record number.
    int mkndx(int recno) noexcept;

    int dumprecs(clxl::cbase* sink, int recno) noexcept;
    int dumprecs(clxl::cbase* sink, int from, int to) noexcept;
    char* finddesc(char* buf, int size, const findctx_t& ctx) const noexcept;
    // Key search with the key given as arguments, one per segment, packed as
    // cschema::packkeya packs them into a zeroed key of kMaxKey bytes; then
    // as findkey. An index whose key does not fit gives -1 (nothing moves).
    static constexpr int kMaxKey = 300;
    int findkeyargs(int ndxno, char** pptr, void* buf, int* plen, int reserved, const keyarg* args, int nargs,
                    int mode) noexcept;
    // 1 (the default) lets key searches and mkndx use the direct integer
    // reads and comparisons; 0 sends every element through its descriptor
    // (for comparing the two).
    void setfastpaths(int on) noexcept { fast_ = on ? 1 : 0; }
    int fastpaths() const noexcept { return fast_; }
    // An owner that keeps the area and the schema to itself seals the record
    // types laid out (0, -1 when none is or no room): from then on it changes
    // their records only through the dictionary's own calls, or through
    // addresses it reports with exposeaddr when it hands them on, and leaves
    // the schema as it is. Key searches over an integer key copy then read
    // the records to check a landing only beside a record whose address was
    // reported, and a kept key order is checked against the schema once per
    // seal. unseal() (also sizerec) goes back to checking every landing and
    // every use, for an owner that hands the area or the schema on.
    int seal() noexcept;
    // The record holding address a may be changed from now on behind the
    // dictionary; an address outside every record array unseals.
    void exposeaddr(const void* a) noexcept;
    void unseal() noexcept;
    int sealed() const noexcept { return seal_ ? 1 : 0; }
    // "C_XX" .. "C_NE", "Y_XX" .. "Y_NE", "X_XX" .. "X_NE" for codes 0-20,
    // "?" otherwise.
    static const char* findcode(int code) noexcept;

private:
    int elsize(int recno) const noexcept { return schema->recsize(recno); }
    int fetch(int recno, int p, char** pptr, void* buf, int* plen) noexcept;

    // The key order of an index, kept between searches (dataict_cache.cpp).
    struct keycache_t;
    keycache_t* keyorder(int ndxno) noexcept;
    void dropcache() noexcept;
    // The landing of a search with integer segment values on an index whose
    // segments are all integers (-1 for none). A landing found over the key
    // copy also gives the number of the record there (rnout, else -1).
    // exposed: for a sealed record type, its seal (below), else null.
    int intsearch(keycache_t* kc, const std::int32_t* ints, int n, int mode, const char* data,
                  std::int64_t es, int* rnout = nullptr, const std::uint64_t* exposed = nullptr) noexcept;
    // The seal of a sealed record type covering positions 0 .. n-1, else
    // null: word 0 the number of positions covered, word 1 the number of
    // positions handed on, then one bit per position (set when handed on).
    const std::uint64_t* sealof(int recno, int n) const noexcept {
        return seal_ && recno >= 0 && recno < sealcnt_ && n >= 0 &&
                       static_cast<std::uint64_t>(n) <= seal_[recno][0]
                   ? seal_[recno]
                   : nullptr;
    }
    // Records the landing of a search (p, or -1) in the index slot and
    // fetches the entry.
    // A kept key order (optional) reads the entry's record number directly;
    // rn >= 0 is that number as the search already read it.
    int landed(int ndxno, int p, int n, int mode, char** pptr, void* buf, int* plen, int reserved,
               const keycache_t* kc = nullptr, int rn = -1) noexcept;

    char* area_;
    int areasize_;
    recslot_t* rectab_ = nullptr;
    int recdim_ = 0, reccnt_ = 0;
    ndxslot_t* ndxtab_ = nullptr;
    int ndxdim_ = 0, ndxcnt_ = 0;
    keycache_t** cache_ = nullptr;  // ndxcnt_ entries, each made on first use
    int cachecnt_ = 0;
    int fast_ = 1;
    // Per record type while sealed: its seal (see sealof), covering the
    // dimrec positions it had when sealed.
    std::uint64_t** seal_ = nullptr;
    int sealcnt_ = 0;
    // Changes at every seal and unseal: a key order checked against the
    // schema under the current seal is not checked again.
    std::uint32_t sealid_ = 0;
    // Counts changes to the stored records made through the dictionary
    // (records added, overwritten, deleted, cleared, sorted); integer key
    // copies kept for the searches belong to one count.
    std::uint32_t gen_ = 1;
    void touch() noexcept { ++gen_; }
};

}  // namespace crecol
