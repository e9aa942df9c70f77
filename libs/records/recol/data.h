#pragma once
// Record data: the stored records of every record type of one schema, the
// current record of each record type and cursors over the schema's indexes.
//
// crecol::cdata is an interface: it keeps only its schema, and its virtual
// operations fail without side effects (tests 0, actions and getters -1,
// addresses null, counts 0). The record dictionary (recol/dataict.h) keeps
// the records in memory. On top of the virtual operations the class offers
// typed position overloads, record operations (a copy of the current record,
// a record built from column texts, a record from one text line), cursor
// and key-search shorthands, the shared column module and the typed element
// accessors.
//
// Positions: record positions are 0-based; -1 means no current record.
// Key-search modes: 0 lt, 1 le, 2 eq, 3 ge, 4 gt, 5 ne.
//
// Widths: "long" positions are 32-bit (sl/ul), "__int64" is long long.
//
// Typed element accessors: for column col and element idx the element is
// recaddr(rec of col) + base + idx * elsize. Three module forms: m (the
// caller's module), c (the column's own module, colmod) and plain (the
// descriptor's module-less conversions). With no current record nothing is
// handed to the descriptor: setters return their value without writing,
// value getters return 0 and leave *out unchanged, text-copy getters leave
// the buffer unchanged, address forms give null. Writes into a text column
// are bounded by the column's width (at most width-1 characters and a
// terminator), also for the plain and caller-module forms.
#include <cstddef>
#include <cstdint>

#include "recol/schema.h"
#include "textutil/logsink_fwd.h"
#include "types/ty.h"
#include "types/tymod.h"
#include "values/kvtypes.h"

namespace crecol {

// The typed accessors of one value kind (tag, C type): 18 members.
// Names made by MX_RECOL_FLD_DECLARE over MX_TY_NUMGROUPS (defined in data_fld.cpp);
// MX_RECOL_FLD_GENERIC below adds the untagged overloads fldmset, fldcset, fldset, fldmget, fldcget
// and fldget:
//   fldmsetsc fldmsetss fldmsetsi fldmsetsl fldmsetsL fldmsetuc fldmsetus fldmsetui fldmsetul
//   fldmsetuL fldmsetsf fldmsetsd fldmsetsq fldmsetpd fldmsetpc fldcsetsc fldcsetss fldcsetsi
//   fldcsetsl fldcsetsL fldcsetuc fldcsetus fldcsetui fldcsetul fldcsetuL fldcsetsf fldcsetsd
//   fldcsetsq fldcsetpd fldcsetpc fldsetsc fldsetss fldsetsi fldsetsl fldsetsL fldsetuc fldsetus
//   fldsetui fldsetul fldsetuL fldsetsf fldsetsd fldsetsq fldsetpd fldsetpc fldmgetsc fldmgetss
//   fldmgetsi fldmgetsl fldmgetsL fldmgetuc fldmgetus fldmgetui fldmgetul fldmgetuL fldmgetsf
//   fldmgetsd fldmgetsq fldmgetpd fldmgetpc fldcgetsc fldcgetss fldcgetsi fldcgetsl fldcgetsL
//   fldcgetuc fldcgetus fldcgetui fldcgetul fldcgetuL fldcgetsf fldcgetsd fldcgetsq fldcgetpd
//   fldcgetpc fldgetsc fldgetss fldgetsi fldgetsl fldgetsL fldgetuc fldgetus fldgetui fldgetul
//   fldgetuL fldgetsf fldgetsd fldgetsq fldgetpd fldgetpc
#define MX_RECOL_FLD_DECLARE(tag, T)                                            \
    T fldmset##tag(const ctymod::cmod* mod, int col, int idx, T v) noexcept;    \
    T fldmset##tag(const ctymod::cmod* mod, int col, T v) noexcept;             \
    T fldcset##tag(int col, int idx, T v) noexcept;                             \
    T fldcset##tag(int col, T v) noexcept;                                      \
    T fldset##tag(int col, int idx, T v) noexcept;                              \
    T fldset##tag(int col, T v) noexcept;                                       \
    T fldmget##tag(const ctymod::cmod* mod, T* out, int col, int idx) noexcept; \
    T fldmget##tag(const ctymod::cmod* mod, T* out, int col) noexcept;          \
    T fldmget##tag(const ctymod::cmod* mod, int col, int idx) noexcept;         \
    T fldmget##tag(const ctymod::cmod* mod, int col) noexcept;                  \
    T fldcget##tag(T* out, int col, int idx) noexcept;                          \
    T fldcget##tag(T* out, int col) noexcept;                                   \
    T fldcget##tag(int col, int idx) noexcept;                                  \
    T fldcget##tag(int col) noexcept;                                           \
    T fldget##tag(T* out, int col, int idx) noexcept;                           \
    T fldget##tag(T* out, int col) noexcept;                                    \
    T fldget##tag(int col, int idx) noexcept;                                   \
    T fldget##tag(int col) noexcept;

// Generic overloads by the caller's C type CT, forwarding to the coded
// member of the tag with the descriptor's C type T (narrowing where CT is
// the 64-bit "long" of the 32-bit "sl"/"ul" group).
#define MX_RECOL_FLD_GENERIC(CT, tag, T)                                                           \
    CT fldmset(const ctymod::cmod* mod, int col, int idx, CT v) noexcept {                         \
        fldmset##tag(mod, col, idx, static_cast<T>(v));                                            \
        return v;                                                                                  \
    }                                                                                              \
    CT fldmset(const ctymod::cmod* mod, int col, CT v) noexcept {                                  \
        fldmset##tag(mod, col, static_cast<T>(v));                                                 \
        return v;                                                                                  \
    }                                                                                              \
    CT fldcset(int col, int idx, CT v) noexcept {                                                  \
        fldcset##tag(col, idx, static_cast<T>(v));                                                 \
        return v;                                                                                  \
    }                                                                                              \
    CT fldcset(int col, CT v) noexcept {                                                           \
        fldcset##tag(col, static_cast<T>(v));                                                      \
        return v;                                                                                  \
    }                                                                                              \
    CT fldset(int col, int idx, CT v) noexcept {                                                   \
        fldset##tag(col, idx, static_cast<T>(v));                                                  \
        return v;                                                                                  \
    }                                                                                              \
    CT fldset(int col, CT v) noexcept {                                                            \
        fldset##tag(col, static_cast<T>(v));                                                       \
        return v;                                                                                  \
    }                                                                                              \
    CT fldmget(const ctymod::cmod* mod, CT* out, int col, int idx) noexcept {                      \
        return genget<CT, T>(out, col, idx, [&](T* o) { return fldmget##tag(mod, o, col, idx); }); \
    }                                                                                              \
    CT fldmget(const ctymod::cmod* mod, CT* out, int col) noexcept {                               \
        return genget<CT, T>(out, col, 0, [&](T* o) { return fldmget##tag(mod, o, col); });        \
    }                                                                                              \
    CT fldcget(CT* out, int col, int idx) noexcept {                                               \
        return genget<CT, T>(out, col, idx, [&](T* o) { return fldcget##tag(o, col, idx); });      \
    }                                                                                              \
    CT fldcget(CT* out, int col) noexcept {                                                        \
        return genget<CT, T>(out, col, 0, [&](T* o) { return fldcget##tag(o, col); });             \
    }                                                                                              \
    CT fldget(CT* out, int col, int idx) noexcept {                                                \
        return genget<CT, T>(out, col, idx, [&](T* o) { return fldget##tag(o, col, idx); });       \
    }                                                                                              \
    CT fldget(CT* out, int col) noexcept {                                                         \
        return genget<CT, T>(out, col, 0, [&](T* o) { return fldget##tag(o, col); });              \
    }

class cdata {
public:
    // Work area of a record built from texts, and the splitter's limits of a
    // record from one text line.
    static constexpr int kRecWork = 20000;
    static constexpr int kLineWords = 2000;
    static constexpr int kLineSpace = 20000;

    explicit cdata(cschema* s) noexcept : schema(s) {}
    virtual ~cdata();
    cdata(const cdata&) = delete;
    cdata& operator=(const cdata&) = delete;

    // ---- virtual operations ---------------------------------------------------------
    virtual int islocsi(int recno, int pos) noexcept;
    virtual int setlocsi(int recno, int pos) noexcept;
    virtual int getlocsi(int recno, int* out) noexcept;
    virtual int islocsl(int recno, std::int32_t pos) noexcept;
    virtual int setlocsl(int recno, std::int32_t pos) noexcept;
    virtual std::int32_t getlocsl(int recno, std::int32_t* out) noexcept;
    virtual int islocsL(int recno, long long pos) noexcept;
    virtual int setlocsL(int recno, long long pos) noexcept;
    virtual long long getlocsL(int recno, long long* out) noexcept;
    virtual int islocui(int recno, unsigned pos) noexcept;
    virtual int setlocui(int recno, unsigned pos) noexcept;
    virtual unsigned getlocui(int recno, unsigned* out) noexcept;
    virtual int islocul(int recno, std::uint32_t pos) noexcept;
    virtual int setlocul(int recno, std::uint32_t pos) noexcept;
    virtual std::uint32_t getlocul(int recno, std::uint32_t* out) noexcept;
    virtual int islocuL(int recno, unsigned long long pos) noexcept;
    virtual int setlocuL(int recno, unsigned long long pos) noexcept;
    virtual unsigned long long getlocuL(int recno, unsigned long long* out) noexcept;
    virtual int noloc(int recno) noexcept;
    virtual void* recaddr(int recno) noexcept;
    virtual int dimrec(int recno) noexcept;
    virtual int maxrec(int recno) noexcept;
    // The one process-wide column module, loaded with the column's settings
    // (-1 or a bad column: as it stands). The same object on every call: it
    // is valid until the next colmod.
    virtual ctymod::cmod* colmod(int col) noexcept;
    virtual int addrec(int recno, const void* src, int len) noexcept;
    virtual int putrec(int recno, const void* src, int len) noexcept;
    virtual int delrec(int recno) noexcept;
    virtual int seekrec(int recno, char** pptr, void* buf, int* plen, int reserved, int offset,
                        int whence) noexcept;
    virtual int findkey(int ndxno, char** pptr, void* buf, int* plen, int reserved, const void* key,
                        int mode) noexcept;
    virtual int seekndx(int ndxno, char** pptr, void* buf, int* plen, int reserved, int offset,
                        int whence) noexcept;
    virtual int openrec(int recno, const char* mode) noexcept;
    virtual int closerec(int recno) noexcept;
    // The index's record type, range-checked: ndxno, or -1.
    virtual int openndx(int ndxno, const char* mode) noexcept;
    virtual int closendx(int ndxno) noexcept;
    virtual int clearrec(int recno) noexcept;
    virtual int clearrec2(int recno) noexcept;
    virtual int sizerec(const char* spec) noexcept;
    virtual int spare1(int) noexcept;
    virtual int spare2(int) noexcept;
    // "recol.data" with its terminator (11 bytes); answers buf.
    virtual char* tag(char* buf) noexcept;
    virtual int dump(clxl::cbase* sink) noexcept;

    // ---- position overloads -------------------------------------------------------------
    int isloc(int r, int p) noexcept { return islocsi(r, p); }
    int isloc(int r, long p) noexcept { return islocsl(r, static_cast<std::int32_t>(p)); }
    int isloc(int r, long long p) noexcept { return islocsL(r, p); }
    int isloc(int r, unsigned p) noexcept { return islocui(r, p); }
    int isloc(int r, unsigned long p) noexcept { return islocul(r, static_cast<std::uint32_t>(p)); }
    int isloc(int r, unsigned long long p) noexcept { return islocuL(r, p); }
    int setloc(int r, int p) noexcept { return setlocsi(r, p); }
    int setloc(int r, long p) noexcept { return setlocsl(r, static_cast<std::int32_t>(p)); }
    int setloc(int r, long long p) noexcept { return setlocsL(r, p); }
    int setloc(int r, unsigned p) noexcept { return setlocui(r, p); }
    int setloc(int r, unsigned long p) noexcept { return setlocul(r, static_cast<std::uint32_t>(p)); }
    int setloc(int r, unsigned long long p) noexcept { return setlocuL(r, p); }
    int getloc(int r, int* out) noexcept { return getlocsi(r, out); }
    long getloc(int r, long* out) noexcept;
    long long getloc(int r, long long* out) noexcept { return getlocsL(r, out); }
    unsigned getloc(int r, unsigned* out) noexcept { return getlocui(r, out); }
    unsigned long getloc(int r, unsigned long* out) noexcept;
    unsigned long long getloc(int r, unsigned long long* out) noexcept { return getlocuL(r, out); }

    // ---- record operations ----------------------------------------------------------------
    // A copy of the current record at the end; -1 without a current record.
    int addrec(int recno) noexcept;
    // One record from the defaults and n texts of (column, element) pairs;
    // -1 for no pair or a record larger than the 20000-byte work area.
    int addrec(const colel_t* cols, const char* const* texts, int n) noexcept;
    // One record from the first n words of line split under opts; -1 when
    // the line has fewer than n words (at most 2000 words and 20000 bytes
    // of words are kept; further words are dropped).
    int addrec(const colel_t* cols, int n, const char* line, const char* opts) noexcept;

    // ---- shorthands ------------------------------------------------------------------------
    int backrec(int r, char** pptr, void* buf, int* plen, int reserved, int n) noexcept {
        return seekrec(r, pptr, buf, plen, reserved, -n, 1);
    }
    int skiprec(int r, char** pptr, void* buf, int* plen, int reserved, int n) noexcept {
        return seekrec(r, pptr, buf, plen, reserved, n, 1);
    }
    int atrec(int r, char** pptr, void* buf, int* plen, int reserved, int n) noexcept {
        return seekrec(r, pptr, buf, plen, reserved, n, 0);
    }
    int endrec(int r, char** pptr, void* buf, int* plen, int reserved, int n) noexcept {
        return seekrec(r, pptr, buf, plen, reserved, n, 2);
    }
    int seekrec(int r, int offset, int whence) noexcept {
        return seekrec(r, nullptr, nullptr, nullptr, -1, offset, whence);
    }
    int prevrec(int r) noexcept { return seekrec(r, nullptr, nullptr, nullptr, -1, -1, 1); }
    int nextrec(int r) noexcept { return seekrec(r, nullptr, nullptr, nullptr, -1, 1, 1); }

    int findlt(int x, char** pptr, void* buf, int* plen, int reserved, const void* key) noexcept {
        return findkey(x, pptr, buf, plen, reserved, key, 0);
    }
    int findle(int x, char** pptr, void* buf, int* plen, int reserved, const void* key) noexcept {
        return findkey(x, pptr, buf, plen, reserved, key, 1);
    }
    int findeq(int x, char** pptr, void* buf, int* plen, int reserved, const void* key) noexcept {
        return findkey(x, pptr, buf, plen, reserved, key, 2);
    }
    int findge(int x, char** pptr, void* buf, int* plen, int reserved, const void* key) noexcept {
        return findkey(x, pptr, buf, plen, reserved, key, 3);
    }
    int findgt(int x, char** pptr, void* buf, int* plen, int reserved, const void* key) noexcept {
        return findkey(x, pptr, buf, plen, reserved, key, 4);
    }
    int findne(int x, char** pptr, void* buf, int* plen, int reserved, const void* key) noexcept {
        return findkey(x, pptr, buf, plen, reserved, key, 5);
    }

    int backndx(int x, char** pptr, void* buf, int* plen, int reserved, int n) noexcept {
        return seekndx(x, pptr, buf, plen, reserved, -n, 1);
    }
    int curndx(int x, char** pptr, void* buf, int* plen, int reserved) noexcept {
        return seekndx(x, pptr, buf, plen, reserved, 0, 1);
    }
    int skipndx(int x, char** pptr, void* buf, int* plen, int reserved, int n) noexcept {
        return seekndx(x, pptr, buf, plen, reserved, n, 1);
    }
    int seekndx(int x, int offset, int whence) noexcept {
        return seekndx(x, nullptr, nullptr, nullptr, -1, offset, whence);
    }
    int prevndx(int x) noexcept { return seekndx(x, nullptr, nullptr, nullptr, -1, -1, 1); }
    int nextndx(int x) noexcept { return seekndx(x, nullptr, nullptr, nullptr, -1, 1, 1); }

    // colmod of the index's (segment's) column.
    ctymod::cmod* ndxmod(int ndxno) noexcept;
    ctymod::cmod* segmod(int segno) noexcept;

    // ---- typed element accessors ----------------------------------------------------------------
    MX_TY_NUMGROUPS(MX_RECOL_FLD_DECLARE)

    MX_RECOL_FLD_GENERIC(char, sc, signed char)
    MX_RECOL_FLD_GENERIC(signed char, sc, signed char)
    MX_RECOL_FLD_GENERIC(short, ss, short)
    MX_RECOL_FLD_GENERIC(int, si, int)
    MX_RECOL_FLD_GENERIC(long, sl, std::int32_t)
    MX_RECOL_FLD_GENERIC(long long, sL, std::int64_t)
    MX_RECOL_FLD_GENERIC(unsigned char, uc, unsigned char)
    MX_RECOL_FLD_GENERIC(unsigned short, us, unsigned short)
    MX_RECOL_FLD_GENERIC(unsigned, ui, unsigned)
    MX_RECOL_FLD_GENERIC(unsigned long, ul, std::uint32_t)
    MX_RECOL_FLD_GENERIC(unsigned long long, uL, std::uint64_t)
    MX_RECOL_FLD_GENERIC(float, sf, float)
    MX_RECOL_FLD_GENERIC(double, sd, double)
    MX_RECOL_FLD_GENERIC(long double, sq, long double)
    MX_RECOL_FLD_GENERIC(::ckv::vpd_t, pd, ::ckv::vpd_t)
    MX_RECOL_FLD_GENERIC(::ckv::vpc_t, pc, ::ckv::vpc_t)

    // Text setters: answer the element address (null without a record).
    char* fldmsetstr(const ctymod::cmod* mod, int col, int idx, const char* text) noexcept;
    char* fldmsetstr(const ctymod::cmod* mod, int col, const char* text) noexcept {
        return fldmsetstr(mod, col, 0, text);
    }
    char* fldcsetstr(int col, int idx, const char* text) noexcept;
    char* fldcsetstr(int col, const char* text) noexcept { return fldcsetstr(col, 0, text); }
    char* fldsetstr(int col, int idx, const char* text) noexcept;
    char* fldsetstr(int col, const char* text) noexcept { return fldsetstr(col, 0, text); }
    char* fldmset(const ctymod::cmod* mod, int col, int idx, const char* text) noexcept {
        return fldmsetstr(mod, col, idx, text);
    }
    char* fldmset(const ctymod::cmod* mod, int col, const char* text) noexcept {
        return fldmsetstr(mod, col, 0, text);
    }
    char* fldcset(int col, int idx, const char* text) noexcept { return fldcsetstr(col, idx, text); }
    char* fldcset(int col, const char* text) noexcept { return fldcsetstr(col, 0, text); }
    char* fldset(int col, int idx, const char* text) noexcept { return fldsetstr(col, idx, text); }
    char* fldset(int col, const char* text) noexcept { return fldsetstr(col, 0, text); }

    // Text getters. Address forms answer the element address (through out
    // as well; a null out is allowed). Copy forms write the element as text
    // into buf (at most size-1 characters, always terminated) and answer
    // buf, or the element address when buf is null; without a record buf
    // is left unchanged. The size is a std::size_t (sizeof); a char array
    // gives its own size, and its further int arguments are col and idx.
    char* fldmgetstr(const ctymod::cmod* mod, char** out, int col, int idx) noexcept;
    char* fldmgetstr(const ctymod::cmod* mod, char** out, int col) noexcept {
        return fldmgetstr(mod, out, col, 0);
    }
    char* fldmgetstr(const ctymod::cmod* mod, char* buf, std::size_t size, int col, int idx) noexcept;
    char* fldmgetstr(const ctymod::cmod* mod, char* buf, std::size_t size, int col) noexcept {
        return fldmgetstr(mod, buf, size, col, 0);
    }
    template <std::size_t N>
    char* fldmgetstr(const ctymod::cmod* mod, char (&buf)[N], int col, int idx) noexcept {
        return fldmgetstr(mod, static_cast<char*>(buf), N, col, idx);
    }
    template <std::size_t N>
    char* fldmgetstr(const ctymod::cmod* mod, char (&buf)[N], int col) noexcept {
        return fldmgetstr(mod, static_cast<char*>(buf), N, col, 0);
    }
    char* fldmgetstr(const ctymod::cmod*, int col, int idx) noexcept { return elemaddr(col, idx); }
    char* fldmgetstr(const ctymod::cmod*, int col) noexcept { return elemaddr(col, 0); }

    char* fldgetstr(char** out, int col, int idx) noexcept;
    char* fldgetstr(char** out, int col) noexcept { return fldgetstr(out, col, 0); }
    char* fldgetstr(char* buf, std::size_t size, int col, int idx) noexcept;
    char* fldgetstr(char* buf, std::size_t size, int col) noexcept { return fldgetstr(buf, size, col, 0); }
    template <std::size_t N>
    char* fldgetstr(char (&buf)[N], int col, int idx) noexcept {
        return fldgetstr(static_cast<char*>(buf), N, col, idx);
    }
    template <std::size_t N>
    char* fldgetstr(char (&buf)[N], int col) noexcept {
        return fldgetstr(static_cast<char*>(buf), N, col, 0);
    }
    char* fldgetstr(int col, int idx) noexcept { return elemaddr(col, idx); }
    char* fldgetstr(int col) noexcept { return elemaddr(col, 0); }

    // The element address, or null without a current record (or for a
    // column that is not in the schema).
    char* elemaddr(int col, int idx) noexcept;
    char* elemaddr(int col) noexcept { return elemaddr(col, 0); }

    cschema* const schema;

private:
    struct fldref {
        char* e;
        ctymod::cty* d;
        int elsize;
    };
    fldref fldat(int col, int idx) noexcept;
    // The module a setter hands on: for a text column one whose width does
    // not exceed the column's.
    static const ctymod::cmod* boundmod(const fldref& f, const ctymod::cmod* m, ctymod::cmawpm* tmp) noexcept;
    // A text made by a module-less setter copied into a text column, cut to
    // the column's width.
    static void boundcopy(const fldref& f, const char* text) noexcept;

    template <class CT, class T, class F>
    CT genget(CT* out, int col, int idx, F call) noexcept {
        if (!elemaddr(col, idx)) return CT{};
        T t = out ? static_cast<T>(*out) : T{};
        const T r = call(&t);
        if (out) *out = static_cast<CT>(t);
        return static_cast<CT>(r);
    }
};

}  // namespace crecol
