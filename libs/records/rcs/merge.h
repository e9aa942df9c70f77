#pragma once
// The merge engine. cdlrmerge walks two sorted sequences, left (l) and
// right (r), side by side and writes a data sequence (d) by union ("|",
// "or"), left extension ("+", "col"), difference ("-", "sub") or
// intersection ("&", "and"). It knows only positions and counts; it
// compares through `compare` and writes through the copy steps.
// crcs::cmerge binds it to three row/column tables (D receives key and data
// blocks of L and R); ckvrcsmerge compares key cells as tagged values.
//
// A merge's result is 0, or the first negative result of a copy step: the
// run itself goes on as described (a failed step only keeps d from
// advancing), but callers learn that the data sequence is incomplete.
#include <cstdint>

#include "rcs/memrecs.h"
#include "rcs/rcs.h"

class cwrcs;

class cdlrmerge {
public:
    cdlrmerge(int dbase, int dnel, int des, int lbase, int lnel, int les, int rbase, int rnel,
              int res) noexcept;
    cdlrmerge() noexcept;
    explicit cdlrmerge(const char* spec) noexcept;
    virtual ~cdlrmerge() = default;
    static void operator delete(void*) noexcept {}

    virtual int compare() noexcept { return 0; }
    virtual int lkcopy() noexcept { return 0; }
    virtual int ldcopy() noexcept { return 0; }
    virtual int rkcopy() noexcept { return 0; }
    virtual int rdcopy() noexcept { return 0; }
    virtual int dlzero() noexcept { return 0; }
    virtual int drzero() noexcept { return 0; }
    // lkcopy, rkcopy, ldcopy, rdcopy, stopping at the first non-zero; 0/-1.
    virtual int dlrcopy() noexcept;
    virtual int dlcopy() noexcept;
    virtual int drcopy() noexcept;
    virtual int begin() noexcept;
    virtual int end() noexcept { return 0; }
    // Reads spec words; each merge word runs its merge at once. 0, or the
    // first negative merge result; *stop (when given) receives where reading
    // stopped.
    virtual int spec(const char* text, const char** stop) noexcept;
    int spec(const char* text) noexcept { return spec(text, nullptr); }
    // "{ d %s, l %s, r %s }" with each sequence "%d:%d:%d:%d:%d"
    // (base:nel:es:count:position); at most size-1 characters.
    virtual char* tag(char* buf, int size, const char* opt) noexcept;
    char* tag(char* buf) noexcept { return tag(buf, crcs::kTagSize, ""); }

    void setd(int base, int nel, int es) noexcept;
    void setl(int base, int nel, int es) noexcept;
    void setr(int base, int nel, int es) noexcept;
    // The sign of compare (-1, 0, 1).
    int csign() noexcept;
    void advl() noexcept {
        ++lcnt;
        lpos += les;
    }
    void advr() noexcept {
        ++rcnt;
        rpos += res;
    }
    void advd() noexcept {
        ++dcnt;
        dpos += des;
    }
    // Single steps: the copy, the advances, d advanced unless the copy failed;
    // the copy's result.
    int stepdlr() noexcept;
    int stepdl(int zero) noexcept;
    int stepdr(int zero) noexcept;
    // "%d:%d:%d:%d:%d" of one sequence ('d', 'l' or 'r'); buf holds 80 bytes.
    char* seqtext(char* buf, char which) const noexcept;

    // The four merges (begin .. end); 0 or the first failed copy's result.
    int mergeor() noexcept;
    int mergecol() noexcept;
    int mergesub() noexcept;
    int mergeand() noexcept;

    std::int32_t dbase = 0, dnel = 0, des = 1;
    std::int32_t lbase = 0, lnel = 0, les = 1;
    std::int32_t rbase = 0, rnel = 0, res = 1;
    std::int32_t dcnt = 0, dpos = 0;
    std::int32_t lcnt = 0, lpos = 0;
    std::int32_t rcnt = 0, rpos = 0;

protected:
    // Reads one merge or sequence word at p; 1 when read (p advanced, *result
    // the merge result for a merge word), 0 when p holds none of them.
    int specword(const char*& p, int* result) noexcept;
    void note(int r, int* first) noexcept {
        if (r < 0 && *first == 0) *first = r;
    }
};

namespace crcs {

class cmerge : public cdlrmerge {
public:
    cmerge(cbase* D, int dlkr, int dlkc, int drkr, int drkc, int dldr, int dldc, int drdr, int drdc,
           int dbase, int dnel, int des, cbase* L, int lkr, int lkc, int lkrows, int lkcols, int ldr, int ldc,
           int ldrows, int ldcols, int lbase, int lnel, int les, cbase* R, int rkr, int rkc, int rkrows,
           int rkcols, int rdr, int rdc, int rdrows, int rdcols, int rbase, int rnel, int res,
           int order) noexcept;
    cmerge(cbase* D, cbase* L, cbase* R) noexcept;
    cmerge() noexcept;
    ~cmerge() override = default;

    // The first cells of the key blocks, read through the stores' own
    // values, compared as extension values (tagged values are converted by
    // kind, never reinterpreted).
    int compare() noexcept override;
    int lkcopy() noexcept override;
    int ldcopy() noexcept override;
    int rkcopy() noexcept override;
    int rdcopy() noexcept override;
    int begin() noexcept override;
    int end() noexcept override { return 0; }
    int spec(const char* text, const char** stop) noexcept override;
    using cdlrmerge::spec;
    char* tag(char* buf, int size, const char* opt) noexcept override;
    using cdlrmerge::tag;

    cbase* D = nullptr;
    addr dlk, drk, dld, drd;
    cbase* L = nullptr;
    block lk, ld;
    cbase* R = nullptr;
    block rk, rd;
    std::int32_t mode = 1;  // 1 rows, 0 columns

protected:
    // Copies block b of table t (shifted by pos) to place p of D (shifted by
    // the d position); 0 without copying when a coordinate is negative.
    int blockcopy(const addr& p, cbase* t, const block& b, int pos) noexcept;
    // Cell (row, col) shifted by a sequence position.
    int shr(int row, int pos) const noexcept { return mode ? row + pos : row; }
    int shc(int col, int pos) const noexcept { return mode ? col : col + pos; }
    // The records of L, R and D where they lie (rcs/memrecs.h), taken by
    // begin for the run that follows; empty before.
    memrecs ml{nullptr}, mr{nullptr}, md{nullptr};
};

}  // namespace crcs

// Key cells compared as tagged values with kvcmp (different kinds compare
// equal). Every cell of the key blocks takes part, in row order, the first
// non-zero comparison deciding: a merge by several key columns pairs rows
// only when all keys agree.
class ckvrcsmerge : public crcs::cmerge {
public:
    ckvrcsmerge(crcs::cbase* D, crcs::cbase* L, crcs::cbase* R) noexcept : cmerge(D, L, R) {}
    ~ckvrcsmerge() override = default;
    int compare() noexcept override;
};

// ---- sheet merges ---------------------------------------------------------------

// Runs a ckvrcsmerge over the sheets with the spec text; 0 (also for a null
// text) or the first failed copy's result.
int rcsmergespec(cwrcs* D, cwrcs* L, cwrcs* R, const char* spec) noexcept;
int rcsmergerowspec(cwrcs* D, cwrcs* L, cwrcs* R, int dlkrow, int dlkcol, int drkrow, int drkcol, int dldrow,
                    int dldcol, int drdrow, int drdcol, int lkrow, int lkcol, int lkcols, int rkrow,
                    int rkcol, int rkcols, int ldrow, int ldcol, int ldcols, int rdrow, int rdcol, int rdcols,
                    const char* word) noexcept;
int rcsmergecolspec(cwrcs* D, cwrcs* L, cwrcs* R, int dlkrow, int dlkcol, int drkrow, int drkcol, int dldrow,
                    int dldcol, int drdrow, int drdcol, int lkrow, int lkcol, int lkrows, int rkrow,
                    int rkcol, int rkrows, int ldrow, int ldcol, int ldrows, int rdrow, int rdcol, int rdrows,
                    const char* word) noexcept;
// The texts the two builders run (for inspection); buf holds 2,000 bytes.
char* rcsmergerowtext(char* buf, int size, cwrcs* L, cwrcs* R, const int place[8], const int blocks[12],
                      const char* word) noexcept;
char* rcsmergecoltext(char* buf, int size, cwrcs* L, cwrcs* R, const int place[8], const int blocks[12],
                      const char* word) noexcept;
// Merges the data rows of L and R by key columns ("|"-separated data
// column numbers; empty: the sheet's XC) into D; the merge's result.
int rcsmergerows(cwrcs* D, cwrcs* L, cwrcs* R, const char* word, const char* lkeys,
                 const char* rkeys) noexcept;
// The same for data columns by key rows (empty: XR).
int rcsmergecols(cwrcs* D, cwrcs* L, cwrcs* R, const char* word, const char* lkeys,
                 const char* rkeys) noexcept;
