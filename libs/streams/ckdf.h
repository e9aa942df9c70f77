#pragma once
// The keyed data file (KDF): one file holding a run of named members, each
// a key text and a block of data, protected by an "md5-csum" member.
//
// File format (no header; all integers signed 32-bit little-endian):
//   [key size, terminator included][data size][key bytes + NUL][data] ...
// Text members (addv) store their terminator; file members (addf) store the
// file's exact bytes. Keys may repeat; entries stay in append order.
// Every byte on disk passes through the x-key transform: XOR with the x-key
// byte (default 0x00, so default files are the plain format).
// The checksum member has key "md5-csum" and 33 bytes of data (32 lower-case
// hexadecimal digits and NUL): the MD5 of, for every other entry in file
// order, its key bytes and then its data bytes as they lie on disk.
//
// Names that come from users or from the server (paths, keys, targets) must
// go through the typed operations (setpath, create, unlinkfile, addv, addf,
// the sized extv, extfpath, umd5, vmd5): the command interpreter `command`
// gives "}" and leading "<", ">", "=" or "&" a meaning and is meant for
// fixed templates only.
//
// Files of 2 GiB or more are refused: positions are 32-bit.
#include <cstddef>
#include <cstdint>

#include "streams/cfh.h"
#include "textutil/logsink.h"

// One row of the entry table.
struct kdfentry {
    std::int32_t kdpos;  // position of the entry
    std::int32_t kpos;   // position of the key (kdpos + 8)
    std::int32_t ksize;  // key size as stored
    char key[200];       // the first 199 characters of the key
    std::int32_t dpos;   // position of the data
    std::int32_t dsize;  // data size as stored
};

class ckdf {
public:
    // The file's stream: a file-handle stream whose reads and writes pass
    // through the x-key transform, with the open level that lets nested
    // operations share one open.
    class ckdab : public cab::cfh {
    public:
        using cab::cfh::print;
        using cab::cfh::read;
        using cab::cfh::seek;
        using cab::cfh::write;

        static constexpr int kPathSize = 1024;
        static constexpr int kRkeySteps = 20;

        explicit ckdab(int handle = -1, int xkey = 0) noexcept;
        ~ckdab() override;

        int read(void* buf, int n) noexcept override;
        int write(const void* data, int n) noexcept override;
        int seek(int offset, int whence) noexcept override;
        // "{ path %s, open-level %d, r-pos %ld, %s, x-key %02X, r-key %s }";
        // buf must hold 1300 bytes.
        char* print(char* buf, const char* opt) noexcept override;
        // A byte through the r-key steps (direction 100 forward, 101 back),
        // or through the x-key when there are no steps. No read or write
        // path of the keyed data file calls it.
        virtual int transform(int byte, int direction) noexcept;

        // Raise the open level; at level 0 open read-only (acquire) or
        // read-write without create (acquirew). acquire answers the open's
        // failure (the level stays raised: the caller releases).
        int acquire(int offset, int whence) noexcept;
        int acquirew(int offset, int whence) noexcept;
        // Lowers the level, closes at 0, sets dirty. 0.
        int release() noexcept;
        // Creates or truncates the file (mode 0600) and closes it; dirty. 0,
        // or -1 when it cannot be created.
        int create() noexcept;
        int puthead(const char* key, const char* text) noexcept;
        int puthead(int ksize, int dsize) noexcept;
        // Seeks, reads the two sizes and stores each that is not negative;
        // -1 when either read is short.
        int gethead(int* ksize, int* dsize, int offset, int whence) noexcept;
        int puttext(const char* text) noexcept;
        // Copies exactly n bytes from the open handle src, in blocks of 512;
        // -1 when the source delivers fewer or a write fails.
        int putfd(int src, int n) noexcept;
        // Opens the path, copies exactly the size it has when opened; -1 on
        // failure.
        int putfile(const char* path) noexcept;
        // Reads n bytes at (offset, whence); 0 when all were read, else -1
        // (or the open failure). got (may be null) receives the count read.
        int readat(void* dst, int n, int offset, int whence, int* got = nullptr) noexcept;
        // Writes n bytes from (offset, whence) into the open file f, in reads
        // of 200 bytes; n < 0 writes the default text without terminator
        // instead. 0, or -1 when the member could not be copied whole.
        int extractto(std::FILE* f, int n, int offset, int whence, const char* def) noexcept;
        // The same into a target opened with fdredir (a path or redirection
        // text) in "wb"; -1 when the target cannot be opened.
        int extract(const char* target, int n, int offset, int whence, const char* def) noexcept;

        // Path (at most 1023 characters; a longer path is refused with -1
        // and leaves the old one).
        int setpath(const char* path) noexcept;
        const char* path() const noexcept { return path_; }
        int level() const noexcept { return level_; }
        int xkey() const noexcept { return xkey_; }
        void setxkey(int key) noexcept { xkey_ = key & 0xFF; }
        // Compiles the r-key: each character other than a blank, a tab or a
        // hexadecimal digit is a step, the hexadecimal digits that follow it
        // its argument; at most 20 steps are kept.
        int setrkey(const char* text) noexcept;
        int rkeysteps() const noexcept { return nsteps_; }
        int dirty() const noexcept { return dirty_; }
        void setdirty(int v) noexcept { dirty_ = v; }

    private:
        struct step {
            char ch;
            int (*fn)(int byte, int arg, int dir);
            std::uint32_t arg;
        };
        char path_[kPathSize];
        int level_;
        std::int32_t rpos_;
        int xkey_;
        step steps_[kRkeySteps];
        int nsteps_;
        int dirty_;
    };

    static constexpr int kArgSize = 2000;
    static constexpr int kWorkKey = 20000;
    static constexpr const char* kCsumKey = "md5-csum";
    static constexpr const char* kCsumPlaceholder = "IS MADE OF EXACTLY 32 CHARACTERS";

    ckdf(kdfentry* table, int capacity, int count) noexcept;
    virtual ~ckdf();
    ckdf(const ckdf&) = delete;
    ckdf& operator=(const ckdf&) = delete;

    // ---- typed operations (safe for outside names) ----
    int setpath(const char* path) noexcept { return ab_.setpath(path); }
    const char* path() const noexcept { return ab_.path(); }
    int create() noexcept { return ab_.create(); }
    // Removes the file; a missing file is not a failure. 0 or -1.
    int unlinkfile() noexcept;
    // Appends a text member; -1 (nothing appended) when the file cannot be
    // opened or written.
    int addv(const char* key, const char* text) noexcept;
    // Appends a file member with the file's exact bytes, sized from the open
    // source; -1 (the container cut back) when the source cannot be opened
    // or read whole, or the container cannot be written.
    int addf(const char* key, const char* path) noexcept;
    // Rebuilds the entry table when dirty. 0.
    int makelist() noexcept;
    // The first (last flag 0) or last row with the key: 0 and the index, or
    // -1 and -1 through idx (may be null).
    int find(int* idx, const char* key, int last) noexcept;
    // The data of the last entry with the key, or the default text. At most
    // size-1 bytes, always terminated (file members included). Returns dst.
    char* extv(char* dst, int size, const char* key, const char* def) noexcept;
    // Unbounded form: dst must hold the member's whole data size (callers
    // check d-size first) or the default text.
    char* extv(char* dst, const char* key, const char* def) noexcept;
    // Writes the last entry with the key (or the default text, without
    // terminator) to a target given as a path or redirection text. The
    // target is created or truncated whenever it can be opened. 0 or -1.
    int extf(const char* target, const char* key, const char* def) noexcept;
    // The same with a plain path that has no redirection meaning.
    int extfpath(const char* path, const char* key, const char* def) noexcept;
    int addmd5() noexcept;
    // The checksum text into dst (33 bytes, may be null); 0 or -1.
    int calcmd5(char* dst) noexcept;
    int umd5() noexcept;
    int vmd5() noexcept;
    int getmd5(char* dst) noexcept;
    int dump(cbline cb, void* data) noexcept;
    int dumpout() noexcept;
    // "{ list %s:%d/%d }".
    char* print(char* buf) noexcept;
    // "{ kdpos %ld, k %ld.%ld, d %ld.%ld, key %.*s }"; buf: 320 bytes.
    static char* printentry(char* buf, const kdfentry* row) noexcept;

    // One line of command words (kdpath kdxkey kdrkey create unlink addf addv
    // makelist lxlprintf extf extv umd5 vmd5). The reply (size bytes, may be
    // null) is emptied, each extv appends "|value" (cut to the reply's
    // size). rest (may be null) receives where processing stopped. 0, or -1
    // for the first failure of create, unlink (other than a missing file),
    // addf, addv, umd5, extf or vmd5, or a refused argument (longer than
    // 1999 characters, or a path longer than 1023), which also stops.
    int command(char* reply, int size, const char* text, const char** rest) noexcept;
    template <std::size_t N>
    int command(char (&reply)[N], const char* text, const char** rest = nullptr) noexcept {
        return command(reply, static_cast<int>(N), text, rest);
    }

    ckdab& stream() noexcept { return ab_; }
    int count() const noexcept { return count_; }
    int capacity() const noexcept { return cap_; }
    const kdfentry* row(int i) const noexcept {
        return (table_ && i >= 0 && i < count_) ? &table_[i] : nullptr;
    }

private:
    bool rowmatch(const kdfentry& r, const char* key) const noexcept;
    int appendcut(int start) noexcept;

    ckdab ab_;
    kdfentry* table_;
    int cap_;
    int count_;
};

template <int N>
class tkdf : public ckdf {
public:
    tkdf() noexcept : ckdf(rows_, N, 0) {}
    ~tkdf() override = default;

private:
    kdfentry rows_[N];
};
