#pragma once
// The keyed store: a key/value store in three fixed areas of bytes (entry
// records, keys, data), each behind a store i/o object. Entries are kept
// sorted by key (shorter key first, then unsigned bytes: "ab" < "aaa") and
// found by binary search; appends are merged into the order lazily by one
// pack before the next search. Nothing is allocated: the areas' sizes are
// fixed by their owner, and a full area makes an operation fail.
//
// A store searched many times between two changes also finds its keys
// through a hash index of its entries, in a fourth fixed area its owner may
// give it (tasmb does). The index is built once enough searches have come
// since the last change and dropped at the next change. A key it does not
// hold exactly (or holds at an entry that no longer has it) is searched for
// as before, so in a store in key order both give the same answer.
//
// Entry record: 28 bytes, seven int32 (ticket; key seek, used, size; data
// seek, used, size); data seek -1 marks an entry without data (deleted).
// Key and data blocks are padded with '|' to a multiple of 4.
//
// Stores and i/o objects are held by value: as members, statics or locals,
// or built with placement new in an area their owner provides (and ended by
// calling the destructor). new and new[] of these classes do not compile, so
// no store is left behind a pointer that a delete does not free. A store too
// large for the stack is a member of its owner or built in the owner's area.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textutil/logsink.h"

namespace cas {

struct asentry {
    std::int32_t ticket;
    std::int32_t kseek, kused, ksize;
    std::int32_t dseek, dused, dsize;
};
static_assert(sizeof(asentry) == 28, "entry records are 28 bytes");

// The allocation rule of the store's classes (see above): plain and array
// new are refused at compile time; placement new builds in the caller's area.
struct byvalue {
    static void* operator new(std::size_t) = delete;
    static void* operator new[](std::size_t) = delete;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
};

// The store i/o interface. Positions and lengths are ints; 0 or -1.
class cio : public byvalue {
public:
    cio() noexcept = default;
    cio(const cio&) = delete;
    cio& operator=(const cio&) = delete;
    virtual int measure(int used, int scale) noexcept;  // 0
    virtual int check(int from, int to) noexcept;       // -1
    // Where the range lies (a medium that cannot point into itself reads
    // into buf and points there). -1 here.
    virtual int locate(char** out, void* buf, int pos, int len) noexcept;
    virtual int read(void* buf, int pos, int len) noexcept;
    virtual int write(int pos, const void* bytes, int len) noexcept;  // -1
    virtual int swap(int a, int b, int len) noexcept;
    virtual int rotate(int a, int b, int c, int len) noexcept;
    virtual int copy(int to, int from, int len) noexcept;
    virtual int create() noexcept { return 0; }
    virtual int truncate(int) noexcept { return 0; }
    virtual int release() noexcept { return 0; }
    virtual ~cio();
    // "as.io"; buf: 64 bytes.
    virtual char* print(char* buf) noexcept;
};

// A memory block.
class ciomb : public cio {
public:
    ciomb() noexcept = default;
    ciomb(void* block, int size) noexcept : block_(static_cast<char*>(block)), size_(size) {}
    ~ciomb() override;
    void setblock(void* block, int size) noexcept {
        block_ = static_cast<char*>(block);
        size_ = size;
    }
    char* block() const noexcept { return block_; }
    int size() const noexcept { return size_; }
    int measure(int used, int scale) noexcept override;
    int check(int from, int to) noexcept override;
    int locate(char** out, void* buf, int pos, int len) noexcept override;
    int write(int pos, const void* bytes, int len) noexcept override;
    // "%s:%d": "@" or "null", the block size.
    char* print(char* buf) noexcept override;

private:
    char* block_ = nullptr;
    int size_ = 0;
};

template <int N>
class tiomb : public ciomb {
public:
    tiomb() noexcept : ciomb(bytes_, N) {}
    ~tiomb() override = default;

private:
    alignas(8) char bytes_[N];
};

class cbase;
// Range check, then locate / copy out / write, on any store i/o object.
int asioloc(cio* io, char** out, void* buf, int pos, int len) noexcept;
int asioread(cio* io, void* buf, int pos, int len) noexcept;
int asiowrite(cio* io, int pos, const void* bytes, int len) noexcept;
// Rounds len up to a multiple of 4, writes the pad bytes ('|') at
// buf + len when buf is given, and answers the pad count.
int aspad(char* buf, int len) noexcept;
// Binary search over count elements at base + i * size; compare(store,
// context, position) < 0 when the searched key sorts before. The found
// position, stored through out; else notfound.
using asbcmp = int (*)(cbase* store, const void* context, int position);
int asbsearch(int* out, const void* context, cbase* store, int base, int count, int size, asbcmp compare,
              int notfound) noexcept;
// The self-print of an i/o object, "null" for none.
char* cioprint(char* buf, cio* io) noexcept;
// "{ t %s, k %s:%s:%s, d %s:%s:%s }"; buf: 120 bytes.
char* asentryprint(char* buf, const asentry* e) noexcept;

class cbase : public byvalue {
public:
    // Row callback of dump: the text it writes (at most 2000 bytes) follows
    // the row. The key is located only with flag 2, the data with flag 1.
    using rowproc = int (*)(void* user, char* text, cbase* store, int index, const asentry* e,
                            const char* key, int klen, const char* data, int dlen);
    // Walk callback: phase 0 (index -1), 1 for each entry, 2 (index = the
    // number of entries visited). The walk goes on while it answers user.
    using walkproc = void* (*)(void* user, cbase* store, int phase, int index, const char* key, int klen,
                               const char* data, int dlen);

    cbase() noexcept = default;
    cbase(cio* dir, cio* key, cio* dat) noexcept : dir_(dir), key_(key), dat_(dat) {}
    cbase(const cbase&) = delete;
    cbase& operator=(const cbase&) = delete;

    // Key order: the shorter key first, then unsigned bytes.
    virtual int cmplen(int la, int lb) noexcept { return la < lb ? -1 : la > lb ? 1 : 0; }
    virtual int cmpkey(const char* a, const char* b, int len) noexcept;
    virtual ~cbase();

    int clear() noexcept;
    int append(const void* key, int klen, const void* data, int dlen) noexcept;
    int appendnil(const void* key, int klen) noexcept;
    int appendst(const char* key, const char* value) noexcept;
    int find(int* idx, asentry** out, asentry* buf, const void* key, int klen) noexcept;
    int findst(const char* key) noexcept;
    int put(const void* key, int klen, const void* data, int dlen) noexcept;
    int putst(const char* key, const char* value) noexcept;
    // Copies the data (at most max bytes when max >= 0); -1 when absent or
    // deleted. buf must hold the value (or max bytes).
    int get(void* buf, int* outlen, int max, const void* key, int klen) noexcept;
    int get(void* buf, int max, const void* key, int klen) noexcept {
        return get(buf, nullptr, max, key, klen);
    }
    int get(void* buf, const void* key, int klen) noexcept { return get(buf, nullptr, -1, key, klen); }
    int get(void* buf, int* outlen, int max, const char* key) noexcept;
    // The whole value (a text value with its terminator); buf must hold it.
    int getst(char* buf, const char* key) noexcept;
    // Bounded: at most size-1 bytes, always terminated; -1 when absent.
    int getst(const char* key, char* buf, int size) noexcept;
    int del(const void* key, int klen) noexcept;
    int delst(const char* key) noexcept;
    int pack() noexcept;
    int compact(int flags) noexcept;
    int autocompact(int threshold, int scale) noexcept;
    int sortkeys() noexcept;
    int sortkeyseek() noexcept;
    int sortdatseek() noexcept;
    int compactkeys() noexcept;
    int compactdats() noexcept;

    int putentry(asentry** out, asentry* buf, int index) noexcept;
    int getentry(asentry* e, int index) noexcept;
    int setentry(int index, const asentry* e) noexcept;
    int addentry(int* idx, const asentry* e) noexcept;
    int putkey(char** out, void* buf, int pos, int len) noexcept { return asioloc(key_, out, buf, pos, len); }
    int putdat(char** out, void* buf, int pos, int len) noexcept { return asioloc(dat_, out, buf, pos, len); }
    int getkey(void* buf, int pos, int len) noexcept { return asioread(key_, buf, pos, len); }
    int getdat(void* buf, int pos, int len) noexcept { return asioread(dat_, buf, pos, len); }
    int addkey(int pos, asentry* e, const void* bytes, int len) noexcept;
    int adddat(int pos, asentry* e, const void* bytes, int len) noexcept;
    int addkey(asentry* e, const void* bytes, int len) noexcept;  // at key used: the position or -1
    int adddat(asentry* e, const void* bytes, int len) noexcept;  // at dat used: the position or -1
    int newticket() noexcept { return ticket_++; }
    int resetticket() noexcept { return ticket_ = 0; }

    // "as.base { dir %s:%s, key %s:%s, dat %s:%s, ticket %s, %s, %s }";
    // buf: 400 bytes.
    char* print(char* buf) noexcept;
    // Entries [from, to); to < 0: to the last.
    int dump(clxl::cbase* sink, int flags, rowproc row, void* user, int from, int to) noexcept;
    int dump(clxl::cbase* sink, int flags, rowproc row, void* user) noexcept {
        return dump(sink, flags, row, user, 0, -1);
    }
    // Bytes [from, to) of an area, 20 a line; to < 0: to its used count.
    int hexdump(clxl::cbase* sink, cio* io, int from, int to) noexcept;
    int hexdumpkeys(clxl::cbase* sink) noexcept { return hexdump(sink, key_, 0, keyused_); }
    int hexdumpdats(clxl::cbase* sink) noexcept { return hexdump(sink, dat_, 0, datused_); }
    // Phase 0, then phase 1 for the entries [first, last) in order (last < 0:
    // to the end) with key and data (deleted entries: data null, length 0),
    // then phase 2; stops when an answer differs from user. The last answer.
    void* walk(int first, int last, walkproc cb, void* user) noexcept;

    int count() const noexcept { return dirused_; }
    int keyused() const noexcept { return keyused_; }
    int datused() const noexcept { return datused_; }
    int ticket() const noexcept { return ticket_; }
    int dirty() const noexcept { return dirty_; }
    int created() const noexcept { return created_; }
    // Whether searches go through the hash index now.
    bool indexed() const noexcept { return hixbuilt_; }

protected:
    // Runs the release hooks of a created store and marks it not created.
    // An owner of the i/o objects calls it before they go.
    void releaseareas() noexcept;
    // The area of the hash index: cap slots, a power of two larger than the
    // entries the store can hold, at most 65536. None: no index.
    void setindexarea(std::uint32_t* area, int cap) noexcept {
        const bool fits = area && cap >= 2 && cap <= 65536 && (cap & (cap - 1)) == 0;
        hix_ = fits ? area : nullptr;
        hixcap_ = fits ? cap : 0;
        dropindex();
    }

private:
    friend struct cassort;
    int comparekey(const asentry& e, const char* key, int klen) noexcept;
    // keys: the key area's address when it lies in memory, else null.
    int entrykeyorder(const asentry& a, const asentry& b, const char* keys = nullptr) noexcept;
    // placed/nplaced: where a merge put the appended entries (-1: a full sort).
    int sortby(int mode, int* placed = nullptr, int* nplaced = nullptr) noexcept;
    int mergetail(asentry* arr, const char* keys, int* placed) noexcept;
    int compactarea(bool keys) noexcept;
    int putonce(const void* key, int klen, const void* data, int dlen, int* flags) noexcept;
    int writeblock(cio* io, int* used, int pos, const void* bytes, int len, std::int32_t* seek,
                   std::int32_t* usedf, std::int32_t* size) noexcept;
    asentry* entries() noexcept;
    const char* keyaddr(const asentry& e, char* buf, int bufsize) noexcept;
    // The key area's address when its medium points into itself, else null.
    const char* keybase() noexcept;
    // A key's address through keys when it lies inside the used area, else
    // through keyaddr with buf (kKeyBuf bytes).
    const char* keyat(const asentry& e, const char* keys, char* buf) noexcept;
    // The hash index: forgotten at a change; built after enough searches.
    void dropindex() noexcept {
        hixfinds_ = 0;
        hixbuilt_ = false;
    }
    void buildindex(const asentry* arr, const char* keys) noexcept;
    // The entry holding exactly this key by the index, or -1 (then the
    // binary search decides).
    int indexfind(const asentry* arr, const char* keys, const char* key, int klen) noexcept;

    cio* dir_ = nullptr;
    int dirused_ = 0;
    cio* key_ = nullptr;
    int keyused_ = 0;
    cio* dat_ = nullptr;
    int datused_ = 0;
    int ticket_ = 0;
    int dirty_ = 0;
    int created_ = 0;
    int sorted_ = 0;                // entries [0, sorted_) are in key order without repeats
    std::uint32_t* hix_ = nullptr;  // slot: hash tag << 16 | entry + 1; 0 empty
    int hixcap_ = 0;
    int hixused_ = 0;   // slots of the built index, a power of two
    int hixfinds_ = 0;  // searches since the last change
    bool hixbuilt_ = false;
};

// Index slots for E entries: a power of two at least 1.5 E, none when that
// is more than 65536 (a slot holds an entry in 16 bits).
constexpr int asindexslots(int entries) noexcept {
    if (entries <= 0 || entries > 43690) return 0;
    int cap = 16;
    while (cap < entries + entries / 2) cap *= 2;
    return cap;
}
static_assert(asindexslots(43690) == 65536 && asindexslots(43691) == 0 && asindexslots(20000) == 32768);

template <int E, int K, int D>
class tasmb : public cbase {
public:
    tasmb() noexcept : cbase(&dirmb_, &keymb_, &datmb_) { setindexarea(slots_, kSlots); }
    // The hooks run while the areas still exist.
    ~tasmb() override { releaseareas(); }

private:
    static constexpr int kSlots = asindexslots(E);
    tiomb<E * 28> dirmb_;
    tiomb<K> keymb_;
    tiomb<D> datmb_;
    std::uint32_t slots_[kSlots > 0 ? kSlots : 1];  // filled when the index is built
};

// A key reference: store, key bytes and length.
class ckey {
public:
    ckey(cbase* store, const void* key, int len) noexcept
        : store_(store), key_(static_cast<const char*>(key)), len_(len) {}
    int append(const void* data, int len) noexcept {
        return ok() ? store_->append(key_, len_, data, len) : -1;
    }
    int appendst(const char* text) noexcept { return append(text, text ? int(std::strlen(text)) + 1 : 0); }
    int appendnil() noexcept { return ok() ? store_->appendnil(key_, len_) : -1; }
    int put(const void* data, int len) noexcept { return ok() ? store_->put(key_, len_, data, len) : -1; }
    int putst(const char* text) noexcept { return put(text, text ? int(std::strlen(text)) + 1 : 0); }
    int del() noexcept { return ok() ? store_->del(key_, len_) : -1; }
    int get(void* buf, int* outlen, int max) noexcept {
        return ok() ? store_->get(buf, outlen, max, key_, len_) : -1;
    }
    int get(void* buf) noexcept { return get(buf, nullptr, -1); }
    // "%s/%s": printable copy (others '_') and upper-case hex; buf must hold
    // 3 * len + 2 bytes.
    char* print(char* buf) const noexcept;
    const char* bytes() const noexcept { return key_; }
    int length() const noexcept { return len_; }

private:
    bool ok() const noexcept { return store_ && key_ && len_ >= 0; }
    cbase* store_;
    const char* key_;
    int len_;
};

// A key builder: values of C types (1, 2, 4 or 8 bytes little-endian; long
// is 4 bytes, long double is stored as a double), texts with their
// terminator and byte blocks, appended into a 2000-byte buffer (or the
// caller's). An append that does not fit is refused and marks the builder
// failed; its put, get and del then answer -1.
class ckeybuf {
public:
    static constexpr int kSize = 2000;
    explicit ckeybuf(cbase* store) noexcept : store_(store), buf_(own_), size_(kSize) {}
    ckeybuf(cbase* store, char* buf, int size) noexcept
        : store_(store), buf_(buf ? buf : own_), size_(buf ? size : kSize) {}
    template <class T>
    ckeybuf(cbase* store, T first) noexcept : ckeybuf(store) {
        add(first);
    }

    ckeybuf& add(const void* bytes, int len) noexcept;
    ckeybuf& add(const char* text) noexcept {
        return text ? add(text, static_cast<int>(std::strlen(text)) + 1) : *this;
    }
    ckeybuf& add(char v) noexcept { return raw(&v, 1); }
    ckeybuf& add(signed char v) noexcept { return raw(&v, 1); }
    ckeybuf& add(unsigned char v) noexcept { return raw(&v, 1); }
    ckeybuf& add(short v) noexcept { return le(static_cast<std::uint16_t>(v), 2); }
    ckeybuf& add(unsigned short v) noexcept { return le(v, 2); }
    ckeybuf& add(int v) noexcept { return le(static_cast<std::uint32_t>(v), 4); }
    ckeybuf& add(unsigned v) noexcept { return le(v, 4); }
    ckeybuf& add(long v) noexcept { return le(static_cast<std::uint32_t>(v), 4); }
    ckeybuf& add(unsigned long v) noexcept { return le(static_cast<std::uint32_t>(v), 4); }
    ckeybuf& add(long long v) noexcept { return le(static_cast<std::uint64_t>(v), 8); }
    ckeybuf& add(unsigned long long v) noexcept { return le(v, 8); }
    ckeybuf& add(float v) noexcept {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return le(u, 4);
    }
    ckeybuf& add(double v) noexcept {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        return le(u, 8);
    }
    ckeybuf& add(long double v) noexcept { return add(static_cast<double>(v)); }

    ckey key() noexcept { return ckey(store_, buf_, failed_ ? -1 : len_); }
    int append(const void* data, int len) noexcept { return key().append(data, len); }
    int appendst(const char* text) noexcept { return key().appendst(text); }
    int appendnil() noexcept { return key().appendnil(); }
    int put(const void* data, int len) noexcept { return key().put(data, len); }
    int putst(const char* text) noexcept { return key().putst(text); }
    int del() noexcept { return key().del(); }
    int get(void* buf, int* outlen, int max) noexcept { return key().get(buf, outlen, max); }
    int length() const noexcept { return len_; }
    bool failed() const noexcept { return failed_; }
    const char* bytes() const noexcept { return buf_; }
    void reset() noexcept {
        len_ = 0;
        failed_ = false;
    }

private:
    ckeybuf& raw(const void* p, int n) noexcept { return add(p, n); }
    ckeybuf& le(std::uint64_t v, int n) noexcept {
        unsigned char b[8];
        for (int i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        return add(b, n);
    }
    cbase* store_;
    char own_[kSize];
    char* buf_;
    int size_;
    int len_ = 0;
    bool failed_ = false;
};

}  // namespace cas
