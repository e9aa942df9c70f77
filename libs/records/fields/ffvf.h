#pragma once
// The sheet file pair: a vector of tagged values kept in a fixed part
// (".f": a 16-byte header nf, nv, ns, ne, then one 24-byte record per
// element, see fields/fvrec.h) and a variable part (".v": the texts, each
// appended with its zero byte at offset nv and never moved or reused).
//
// cfv::cffvfbase holds the file-pair machinery (paths, handles, opening,
// closing, record copies); chfvkv::cffvf reads and writes the values.
// Writes gather in a write-behind buffer per part and the header is kept
// in memory; they reach the files at flush and close, before a read of a
// range still held, and before a size query (fnel, vnel), so the store
// itself always reads back what was set, and the bytes on disk after a
// flush are the same as if every set had been written at once. A write
// that fails on its way to the file makes that flush or close answer -1
// (and the next one tries again). Reads go through a write-through window
// so that reading cell by cell stays cheap.
#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "fields/fv.h"
#include "fields/fwbuf.h"
#include "fields/fwin.h"
#include "fields/fvrec.h"
#include "textutil/logsink.h"

namespace cfv {

class cffvfbase : public chfv::cbase {
public:
    static constexpr int kPathSize = 1024;

    // A path is recorded only when given, not empty and at most 1,023
    // characters (a longer one is refused, leaving the path empty, so that
    // the store never opens a different file than the one named).
    cffvfbase() noexcept;
    cffvfbase(const char* fpath, const char* vpath) noexcept;
    // Writes what is still held, then closes handles that are still open
    // (no delete).
    ~cffvfbase() override;
    cffvfbase(const cffvfbase&) = delete;
    cffvfbase& operator=(const cffvfbase&) = delete;

    // New paths; both handles closed after writing what they hold. For a
    // store that is not open. 0, or -1 when that write failed.
    int setpaths(const char* fpath, const char* vpath) noexcept;

    // "setn0" (int index, int number) and "getn0" (int index, int* out);
    // the outcome goes to *result; returns 0 for any name.
    int vcmd(int* result, const char* name, va_list* args) noexcept override;
    // The file's layout: one 16-byte header, 24-byte records (final, so
    // that a record's offset costs no call).
    int hnel() noexcept final { return 1; }
    int hes() noexcept final { return 16; }
    // Flush first (a failure stays held for the next flush or close).
    int fnel() noexcept override {
        flush();
        return hdr_.nf;
    }
    int fes() noexcept final { return 24; }
    int vnel() noexcept override {
        flush();
        return hdr_.nv;
    }
    int ves() noexcept override { return 1; }
    // Record copy; a copied text record shares the source's text.
    int copy(int dst, int src) noexcept override;
    // copy, then reset (src).
    int move(int dst, int src) noexcept override;
    int initel(int index) noexcept override { return reset(index); }
    int finiel(int index) noexcept override { return reset(index); }
    int room(int, int) noexcept override { return 0; }
    // finiel from the top down; on success nf becomes start.
    int truncate(int start, int count) noexcept override;
    int swap(int a, int b, int count) noexcept override;
    int getrecs(void* dst, int start, int count) noexcept override;
    int putrecs(int start, int count, const void* src) noexcept override;
    int open(chfv::cowner* owner) noexcept override;
    // Writes the header (rows and columns from the owner) and everything
    // held, then closes; -1, with the store left open, when a write fails.
    int close(chfv::cowner* owner) noexcept override;
    // Writes everything held and the header when it changed. 0, or -1 when
    // a write failed (what was not written stays held).
    int flush() noexcept;

    // Opens both parts read-write, creating a missing file (an existing file
    // is never truncated); openx does not create. A failure leaves neither
    // part open. 0 or -1.
    int create() noexcept;
    int openx() noexcept;
    // Closes both parts, deleting the files when asked (else what is held
    // is written first, without the header). -1 when the variable part was
    // not open, else the result of closing it.
    int shut(int deletefiles) noexcept;
    // Closes whatever is open and deletes both files.
    int remove() noexcept;
    // Reads the whole fixed part into memory for several passes over it
    // (cwindow::hold): 0, or -1 when it is not open, writes wait in memory
    // or it is larger than cwindow::kHoldMost.
    int holdfixed() noexcept;
    // The attached number of an element (its value is not touched).
    int setn0(int index, int number) noexcept;
    int getn0(int* out, int index) noexcept;

    const char* fpath() const noexcept { return fpath_; }
    const char* vpath() const noexcept { return vpath_; }
    int isopen() const noexcept { return open_; }
    int ns() const noexcept { return hdr_.ns; }
    int ne() const noexcept { return hdr_.ne; }

protected:
    using rec_t = chfvkv::rec_t;
    struct header_t {
        std::int32_t nf, nv, ns, ne;
    };
    // Offset of record i (through the size operations).
    std::int64_t recoff(int index) noexcept {
        return static_cast<std::int64_t>(hnel()) * hes() + static_cast<std::int64_t>(index) * fes();
    }
    // Positioned I/O on the parts, through the write buffers and the read
    // windows. Reads answer the bytes read (short at the end of the file) or
    // -1; writes 0 when every byte was taken, else -1 (*done, when given,
    // gets the count that reached the file).
    int readf(void* dst, int n, std::int64_t off) noexcept;
    int readv(void* dst, int n, std::int64_t off) noexcept;
    int writef(const void* src, int n, std::int64_t off) noexcept;
    int writev(const void* src, int n, std::int64_t off, int* done) noexcept;
    // Reads record index (missing bytes zero); 0 or -1.
    int readrec(rec_t* rec, int index) noexcept;
    // The 24 bytes at off (a record's offset, the fixed part open) where
    // the read window holds them and neither the write buffer nor the
    // header held in memory has newer ones: what readrec copies from there.
    // Null otherwise.
    const unsigned char* heldrec(std::int64_t off) const noexcept {
        if ((hdrdirty_ && off < 16) || buff_.holds(off, 24)) return nullptr;
        return winf_.held(off, 24);
    }
    // While no write waits in memory (the write buffer empty, the header
    // written), the run of the fixed part the read window holds: its bytes,
    // with [*from, *to) their offsets, from which heldrec answers for every
    // record inside it. Null otherwise.
    const unsigned char* heldrun(std::int64_t* from, std::int64_t* to) const noexcept {
        if (fhf_ < 0 || hdrdirty_ || buff_.pending()) return nullptr;
        return winf_.cached(from, to);
    }
    int writerec(const rec_t* rec, int index) noexcept;
    // writev for a sheet written element after element, inline: the bytes
    // (`have` from src, then zeros up to n) go to the end of what the write
    // buffer holds. False, with nothing written, where they do not follow it
    // or fit (the caller goes through writev then).
    bool appendv(const void* src, int have, int n, std::int64_t off) noexcept {
        return fhv_ >= 0 && bufv_.append(src, have, n, off);
    }
    // Places to write at for a sheet written element after element: where
    // record index goes, and where n bytes of text at nv go; null where
    // they do not follow what the write buffer holds or fit (the caller
    // goes through writerec or writev then). What was written there is
    // counted by tookrec and tooktext.
    unsigned char* rectail(int index) noexcept {
        return fhf_ >= 0 && index >= 0 ? buff_.tail(recoff(index), 24) : nullptr;
    }
    unsigned char* texttail(int n) noexcept { return fhv_ >= 0 ? bufv_.tail(hdr_.nv, n) : nullptr; }
    void tookrec(int index) noexcept { buff_.took(recoff(index), 24); }
    void tooktext(int n) noexcept {
        bufv_.took(hdr_.nv, n);
        hdr_.nv += n;
    }
    // Marks the header for the next flush; -1 when the fixed part is not open.
    int writehdr() noexcept {
        if (fhf_ < 0) return -1;
        marknewhdr();
        return 0;
    }
    // The same where the fixed part is known to be open.
    void marknewhdr() noexcept { hdrdirty_ = 1; }
    void dropwindows() noexcept;

    int fhf_ = -1;
    int fhv_ = -1;
    char fpath_[kPathSize];
    char vpath_[kPathSize];
    int open_ = 0;
    header_t hdr_{};

private:
    int openboth(bool creating) noexcept;
    static int closefh(int* fh) noexcept;
    static int flushpart(int fh, cwritebuf* buf, cwindow* win) noexcept;
    static int writepart(int fh, cwritebuf* buf, cwindow* win, const void* src, int n, std::int64_t off,
                         int* done) noexcept;
    // Drops what the buffers hold (the files are going away).
    void discard() noexcept;
    // The header the fixed part holds, as last read or written through this
    // store; unknown once anything else may have written it.
    header_t ondisk_{};
    bool ondiskknown_ = false;
    cwindow winf_;
    cwindow winv_;
    cwritebuf bufv_;
    cwritebuf buff_;
    int hdrdirty_ = 0;
};

}  // namespace cfv

namespace chfvkv {

class cffvf : public cfv::cffvfbase {
public:
    cffvf() noexcept = default;
    cffvf(const char* fpath, const char* vpath) noexcept : cffvfbase(fpath, vpath) {}

    // A ckv::kv_t built NA in caller storage; cleared by finival. 0.
    int initval(void* storage, int size) noexcept override;
    int finival(void* storage, int size) noexcept override;
    // out (ckv::kv_t*) := element index. -1 with out unchanged when the store
    // is not open or the index is outside 0 .. nf-1; an element with no tag,
    // or a text that cannot be read back, gives the empty text (not owned)
    // and -1. A text comes back as an owned copy.
    int get(void* out, int index) noexcept override;
    // The number get would give for element index, without building the
    // value: 0 and *out (an N or D element's int, an R element's double)
    // for those three kinds; -1, with *out unchanged, for any other element
    // and wherever get answers -1.
    int getnumber(double* out, int index) noexcept;
    // getnumber for each of the n elements index[k] in turn: rc[k] its
    // answer and, where that is 0, out[k] its number (else out[k] is left).
    // Records the read window holds are read where they lie.
    void getnumbers(double* out, signed char* rc, const int* index, int n) noexcept;
    // For each of the n elements index[k]: tag[k] the tag its record reads
    // (0 for bytes never written), or -1 where get answers -1 before looking
    // at the tag (the store not open, the index outside 0 .. nf-1, the
    // record unreadable). get gives a text for the tag 'S' only.
    void gettags(std::int32_t* tag, const int* index, int n) noexcept;
    // Writes in (const ckv::kv_t*) as element index: text appended to ".v",
    // record written, nf grown, header rewritten. -1 for MB, NN, NP, a text
    // with no characters or more than 19,999, a text that would carry nv past
    // 2,147,483,647, a negative index or a store that is not open.
    int set(int index, const void* in) noexcept override;
    // 'N' int, 'D' int, 'A' void*, 'F' code address, 'R' double, 'S' const
    // char* (copied), 'X' '~' 'E' nothing; any other letter -1.
    int setk(int index, int letter, va_list* args) noexcept override;
    // NA into the element.
    int reset(int index) noexcept override;
    // Element text (buf holds 20,000 bytes): "?%d" outside the store, "NA",
    // "NULL", "ERR", "%d", "%f", the text, "READ ERROR", "-" for no tag.
    char* visf(char* buf, int index, const void* element, const char* extra) noexcept override;

    // Dump of the whole store to a log sink; 0.
    int visfv(clxl::cbase* log) noexcept;

private:
    // set of the elements a sheet is mostly written with (a scalar, or a
    // text of 8 to 32 one-byte characters) when both go straight to the
    // ends of what the write buffers hold: the bytes set's long way
    // writes. False, with nothing written, in any other case.
    bool setappend(int index, const ckv::kv_t* in) noexcept;
    // set of any other element (in may be null: ER).
    [[gnu::noinline]] int setlong(int index, const ckv::kv_t* in) noexcept;
    // A text of set that does not go straight into the write buffer: its
    // nel bytes (have from chars, then zeros) through writev at nv, which
    // grows by what was written; writev's answer.
    [[gnu::noinline]] int puttext(const void* chars, int have, int nel) noexcept;
};

// Builds a value from a tag letter and a C value of the argument list into
// out; -1 for an unknown letter (out untouched).
int kvfromletter(ckv::kv_t* out, int letter, va_list* args) noexcept;

}  // namespace chfvkv
