#pragma once
// The data-master loader: reads one data master (".dt", delivered by the
// server) into memory and lets the application look rows up by key, walk
// them in index order and read column values of the current row.
//
// File format: text lines; a line counts only when it contains one of the
// markers, tested in this order: "!!dataline", "!!specline",
// "!!schemasize", "!!schema", "!!datasize". The payload begins one
// character after the marker. "!!schema", "!!specline" and "!!dataline"
// payloads are delimited lists whose first character is the separator:
//   !!schemasize nrec 1 ndx 1 ncol 2 nseg 1 nssp 200 ntyp 2
//   !!schema |unit|code si|name string l20|*byname name
//   !!datasize 2
//   !!specline |code|name
//   !!dataline |7|Tonnes
// A CR before the line end is dropped.
//
// Limits (the file comes from outside; a master beyond them is refused
// with -1 rather than read past a buffer): the schema tables fit 20,000
// bytes, a packed key 300 bytes, a record 20,000 bytes, a spec line 200
// columns, a line 19,999 characters, the rows' bytes 2^31 - 1; a second
// "!!datasize" (or a "!!schemasize" once the rows' area exists) is an
// error.
//
// Every operation except construction, reset, load, getpath, isloaded and
// datasize answers its failure value (-1, null, "?") while nothing is
// loaded.
#include <cstddef>
#include <cstdint>

#include "recol/dataict.h"
#include "recol/schema.h"
#include "textutil/logsink_fwd.h"

namespace crecol {

class cmaster {
public:
    static constexpr int kPath = 1024;
    static constexpr int kRecName = 200;
    static constexpr int kSchemaArea = 20000;
    static constexpr int kKey = 300;
    static constexpr int kLine = 20000;
    static constexpr int kMaxSpec = 200;
    static constexpr int kMaxRecord = 20000;
    static constexpr int kVis = 2000;

    explicit cmaster(const char* path = nullptr) noexcept;
    ~cmaster();
    cmaster(const cmaster&) = delete;
    cmaster& operator=(const cmaster&) = delete;

    // Frees the rows and the dictionary and takes a new path (at most 1023
    // characters).
    int reset(const char* path) noexcept;
    // 0, or -1 (the state stays as it was; reset before loading again).
    int load() noexcept;
    int isloaded() const noexcept { return state_ == 0 && dict_ ? 1 : 0; }
    const char* getpath() const noexcept { return path_; }
    int datasize() const noexcept { return rows_; }

    int colsize(int col) const noexcept;
    int ndxsize(int ndx) const noexcept;
    const char* recname(int rec) const noexcept;
    const char* colname(int col) const noexcept;
    const char* ndxname(int ndx) const noexcept;
    int findrec(const char* name) const noexcept;
    int findcol(const char* name) const noexcept;
    int findndx(const char* name) const noexcept;

    int openrec(int rec) noexcept;
    int closerec(int rec) noexcept;
    int openndx(int ndx) noexcept;
    int closendx(int ndx) noexcept;

    int firstrec(int rec) noexcept;
    int nextrec(int rec) noexcept;
    int prevrec(int rec) noexcept;
    int endrec(int rec) noexcept;
    int first(int ndx) noexcept { return seek(ndx, 0, 0); }
    int next(int ndx) noexcept { return seek(ndx, 1, 1); }
    int prev(int ndx) noexcept { return seek(ndx, -1, 1); }
    int endndx(int ndx) noexcept { return seek(ndx, 0, 2); }
    int seek(int ndx, int offset, int whence) noexcept;

    // Key searches: one argument per segment of the index, converted to
    // what the segment's column takes (a text, a real or an integer);
    // arguments past the segments are ignored.
    template <class... A>
    int find(int ndx, A... args) noexcept {
        return findmode(ndx, 2, args...);
    }
    template <class... A>
    int findeq(int ndx, A... args) noexcept {
        return findmode(ndx, 2, args...);
    }
    template <class... A>
    int findge(int ndx, A... args) noexcept {
        return findmode(ndx, 3, args...);
    }
    template <class... A>
    int findle(int ndx, A... args) noexcept {
        return findmode(ndx, 1, args...);
    }
    template <class... A>
    int findmode(int ndx, int mode, A... args) noexcept {
        const keyarg list[] = {keyarg(args)..., keyarg(0)};
        return findkeya(ndx, mode, list, static_cast<int>(sizeof...(A)));
    }
    int findkeya(int ndx, int mode, const keyarg* args, int nargs) noexcept;

    // Element 0 of the column in the current record: its address (a text
    // column's text in place), or null.
    char* getstr(int col) noexcept;
    // The same element, to read only: the row stays the master's own (key
    // searches need not check it again), so nothing may be written through
    // the address. For walks that only copy texts out.
    const char* readstr(int col) const noexcept {
        return colok(col) ? dict_->curelat(schema_.colat(col)->recno, col, 0) : nullptr;
    }
    // Converted by the column's type; "?" (getsc) or -1 when nothing is
    // loaded or there is no current record.
    char getsc(int col) noexcept;
    short getss(int col) noexcept;
    int getsi(int col) noexcept;
    long getsl(int col) noexcept;
    long long getsL(int col) noexcept;

    // The current row of the master's record as "[7|Tonnes]" to the sink;
    // 0, or -1 when nothing is loaded.
    int locvis(clxl::cbase* sink) noexcept;

    // For inspection. The dictionary handed on may change the rows or the
    // schema behind the master's back: from then on its key searches check
    // every landing against the rows and every kept key order against the
    // schema.
    const cschema& schema() const noexcept { return schema_; }
    cdataict* dict() noexcept {
        if (dict_) dict_->unseal();
        return dict_;
    }
    int masterrec() const noexcept { return masterrec_; }
    const char* mastername() const noexcept { return recname_; }

private:
    void release() noexcept;
    bool colok(int col) const noexcept { return isloaded() && schema_.colat(col) != nullptr; }
    bool ndxok(int ndx) const noexcept { return isloaded() && schema_.ndxat(ndx) != nullptr; }
    bool recok(int rec) const noexcept { return isloaded() && schema_.recat(rec) != nullptr; }
    int readlines(void* file) noexcept;
    // The reading of one file, a step per marker (master_load.cpp).
    struct linereader;

    cdataict* owner_ = nullptr;
    cschema schema_;
    cdataict* dict_ = nullptr;
    char path_[kPath] = {};
    char recname_[kRecName] = {};
    alignas(8) char area_[kSchemaArea];
    char* data_ = nullptr;
    int masterrec_ = -1;
    int rows_ = 0;
    int state_ = -1;
    int schemabytes_ = 0;
};

}  // namespace crecol
