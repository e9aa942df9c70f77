// ckdf: the keyed data file's members, entry table, lookups, checksum and
// listings.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "streams/ckdf.h"
#include "streams/fdio.h"
#include "streams/md5.h"
#include "streams/oflags.h"
#include "textutil/clocale.h"
#include "textutil/logsink.h"
#include "win32/path.h"

namespace {

// The bytes are joined lowest first, whatever the byte order of the host: 2C 01 00 00 gives 300. A
// set top bit in the fourth byte gives a negative number, which makelist refuses as a size.
std::int32_t get32(const unsigned char* p) noexcept {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

// ksize counts the closing zero, so 9 stands for a key of eight characters. The size test matters
// because r.key ends at the first zero byte: a longer stored key with a zero inside could
// otherwise pass as the checksum key.
bool iscsum(const kdfentry& r) noexcept { return r.ksize == 9 && std::strcmp(r.key, ckdf::kCsumKey) == 0; }

}  // namespace

// count only tells how many leading rows are left untouched; count_ itself starts at 0 and is set
// by makelist. With capacity 10 and count 3, rows 3 to 9 are cleared.
ckdf::ckdf(kdfentry* table, int capacity, int count) noexcept
    : ab_(-1, 0), table_(table), cap_(table ? capacity : 0), count_(0) {
    if (cap_ < 0) cap_ = 0;
    if (table && count >= 0 && count < capacity)
        std::memset(table + count, 0, sizeof(kdfentry) * static_cast<std::size_t>(capacity - count));
}

ckdf::~ckdf() = default;

int ckdf::unlinkfile() noexcept {
    std::string host = win32::hostpath(ab_.path());
    if (host.empty()) return -1;
    // A file that does not exist counts as removed, so unlinking twice succeeds.
    if (::unlink(host.c_str()) == 0 || errno == ENOENT) return 0;
    return -1;
}

// start is the file's length before the append. The answer is -1 even when the cut succeeds, so
// callers can assign it straight to their result.
int ckdf::appendcut(int start) noexcept {
    // A member that could not be written whole is cut away again, so that
    // the container never holds a header that lies about what follows.
    int fh = ab_.handle();
    if (fh >= 0 && start >= 0) {
        if (::ftruncate(fh, start) != 0) {
            // nothing more can be done; the caller still reports the failure
        }
    }
    return -1;
}

int ckdf::addv(const char* key, const char* text) noexcept {
    if (!key) key = "";
    if (!text) text = "";
    // Both sizes count the closing zero. Key "ab" with text "xyz" gives 3 and 4, so the member
    // takes 8 + 3 + 4 = 15 bytes, and an empty text still has a data size of 1.
    long long klen = static_cast<long long>(std::strlen(key)) + 1;
    long long tlen = static_cast<long long>(std::strlen(text)) + 1;
    ab_.acquirew(0, 2);
    if (!ab_.isopen()) {
        ab_.release();
        return -1;
    }
    int start = ab_.seek(0, 2);
    int rc = 0;
    // Positions and sizes in the table are int, so the end of the new member must not pass
    // INT_MAX. The sum is formed in long long because it could overflow an int before the
    // comparison.
    if (start < 0 || start + 8 + klen + tlen > INT_MAX) {
        rc = -1;
    } else if (ab_.puthead(static_cast<int>(klen), static_cast<int>(tlen)) != 0 || ab_.puttext(key) != 0 ||
               ab_.puttext(text) != 0) {
        rc = appendcut(start);
    }
    ab_.release();
    return rc;
}

// Unlike addv, the data size here is the plain file size, with no closing zero counted. The source
// is opened and measured before the container is acquired, so an unreadable source leaves the
// container as it was.
int ckdf::addf(const char* key, const char* path) noexcept {
    if (!key) key = "";
    // The member is sized from the open source, never from its name, so the
    // header always matches the bytes copied.
    int src = path ? hostopen(path, cab::of::RDONLY | cab::of::BINARY, 0) : -1;
    if (src < 0) return -1;
    struct stat st;
    if (::fstat(src, &st) != 0 || st.st_size < 0 || st.st_size > INT_MAX) {
        ::close(src);
        return -1;
    }
    long long size = st.st_size;
    long long klen = static_cast<long long>(std::strlen(key)) + 1;
    ab_.acquirew(0, 2);
    int rc = 0;
    if (!ab_.isopen()) {
        rc = -1;
    } else {
        int start = ab_.seek(0, 2);
        if (start < 0 || start + 8 + klen + size > INT_MAX) {
            // The steps run left to right and stop at the first failure. The comma discards the
            // answer of seek, so only the result of putfd decides the last step.
            rc = -1;
        } else if (ab_.puthead(static_cast<int>(klen), static_cast<int>(size)) != 0 ||
                   ab_.puttext(key) != 0 || (ab_.seek(0, 1), ab_.putfd(src, static_cast<int>(size))) != 0) {
            rc = appendcut(start);
        }
    }
    ab_.release();
    ::close(src);
    return rc;
}

// The table is rebuilt only while the dirty flag is set, which makes the call cheap at the head of
// every lookup. Members beyond cap_ are not listed, and a container that cannot be acquired gives
// an empty table, still with answer 0.
int ckdf::makelist() noexcept {
    if (!ab_.dirty()) return 0;
    count_ = 0;
    if (ab_.acquire(0, 0) == 0) {
        int end = ab_.seek(0, 2);  // -1 for files of 2 GiB or more: refused
        long long p = 0;
        static thread_local char work[kWorkKey];
        while (end >= 0 && count_ < cap_) {
            unsigned char h[8];
            int got = 0;
            if (ab_.readat(h, 8, static_cast<int>(p), 0, &got) != 0) break;
            int ks = get32(h), ds = get32(h + 4);
            // A damaged or hostile header ends the table as a truncated file
            // does: the key must fit the work area and the entry the file.
            if (ks < 1 || ks > kWorkKey || ds < 0 || p + 8 + ks + static_cast<long long>(ds) > end) break;
            if (ab_.readat(work, ks, static_cast<int>(p + 8), 0) != 0) break;
            kdfentry& r = table_[count_];
            // Members lie back to back, so each position follows from the header. At p = 0 with ks
            // 3 and ds 4, the key is at 8, the data at 11 and the next header at 15.
            r.kdpos = static_cast<int>(p);
            r.kpos = static_cast<int>(p + 8);
            r.ksize = ks;
            // The copy ends at the first zero, at the end of the key or at 199 characters, so the
            // terminator lands at index 199 at the latest.
            int n = 0;
            while (n < ks && n < 199 && work[n]) ++n;
            std::memcpy(r.key, work, static_cast<std::size_t>(n));
            r.key[n] = 0;
            r.dpos = static_cast<int>(p + 8 + ks);
            r.dsize = ds;
            p = p + 8 + ks + ds;
            ++count_;
        }
    }
    ab_.release();
    ab_.setdirty(0);
    return 0;
}

bool ckdf::rowmatch(const kdfentry& r, const char* key) const noexcept {
    // The table holds the first 199 characters of each key; a longer lookup
    // key is compared by its first 199 characters.
    std::size_t n = strnlen(key, 199);
    // Equal lengths are required first, so "ab" does not match "abc". Keys that differ only after
    // their first 199 characters count as the same key.
    return std::strlen(r.key) == n && std::memcmp(r.key, key, n) == 0;
}

// Appending does not replace an older member of the same key, so duplicates can exist. A nonzero
// last searches from the end and finds the newest one; zero finds the oldest. A null key is not
// found, and idx then receives -1.
int ckdf::find(int* idx, const char* key, int last) noexcept {
    makelist();
    int found = -1;
    if (key) {
        if (last) {
            for (int i = count_ - 1; i >= 0; --i)
                if (rowmatch(table_[i], key)) {
                    found = i;
                    break;
                }
        } else {
            for (int i = 0; i < count_; ++i)
                if (rowmatch(table_[i], key)) {
                    found = i;
                    break;
                }
        }
    }
    if (idx) *idx = found;
    return found < 0 ? -1 : 0;
}

char* ckdf::extv(char* dst, int size, const char* key, const char* def) noexcept {
    if (!dst || size <= 0) return dst;
    int i = -1;
    if (find(&i, key, 1) == 0) {
        const kdfentry& r = table_[i];
        // One byte is kept for the closing zero: data of 10 bytes with size 8 gives n = 7. The
        // zero then goes after the bytes reported in got, not after n.
        int n = r.dsize < size - 1 ? r.dsize : size - 1;
        int got = 0;
        ab_.readat(dst, n, r.dpos, 0, &got);
        dst[got] = 0;
        return dst;
    }
    const char* t = def ? def : "";
    std::size_t n = std::strlen(t);
    if (n > static_cast<std::size_t>(size - 1)) n = static_cast<std::size_t>(size - 1);
    std::memcpy(dst, t, n);
    dst[n] = 0;
    return dst;
}

char* ckdf::extv(char* dst, const char* key, const char* def) noexcept {
    if (!dst) return dst;
    int i = -1;
    if (find(&i, key, 1) == 0) {
        ab_.readat(dst, table_[i].dsize, table_[i].dpos, 0);
        return dst;
    }
    std::strcpy(dst, def ? def : "");
    return dst;
}

// The result of find is not needed, since i stays -1 for a missing key. That case is handed on as
// size -1 together with def.
int ckdf::extf(const char* target, const char* key, const char* def) noexcept {
    int i = -1;
    find(&i, key, 1);
    if (i < 0) return ab_.extract(target, -1, 0, 0, def);
    return ab_.extract(target, table_[i].dsize, table_[i].dpos, 0, def);
}

// The lookup comes before the open, but "wb" empties an existing target whether or not the key was
// found.
int ckdf::extfpath(const char* path, const char* key, const char* def) noexcept {
    int i = -1;
    find(&i, key, 1);
    std::FILE* f = path ? hostfopen(path, "wb") : nullptr;
    if (!f) return -1;
    int rc =
        i < 0 ? ab_.extractto(f, -1, 0, 0, def) : ab_.extractto(f, table_[i].dsize, table_[i].dpos, 0, def);
    // Buffered bytes may reach the disk only at fclose, so its failure also fails the extraction.
    if (std::fclose(f) != 0) rc = -1;
    return rc;
}

// An existing member with the checksum key is kept, so repeated calls add no second one.
int ckdf::addmd5() noexcept {
    makelist();
    for (int i = 0; i < count_; ++i)
        if (rowmatch(table_[i], kCsumKey)) return 0;
    return addv(kCsumKey, kCsumPlaceholder);
}

// The sum covers key and data bytes in table order. Headers are left out, and so is the checksum
// member, because otherwise storing the sum would change it. dst needs 33 bytes: 32 digits and the
// zero.
int ckdf::calcmd5(char* dst) noexcept {
    makelist();
    if (ab_.acquire(0, 0) != 0) {
        ab_.release();
        return -1;
    }
    int fh = ab_.handle();  // raw bytes, as they lie on disk
    cmd5 c;
    for (int i = 0; i < count_; ++i) {
        const kdfentry& r = table_[i];
        if (iscsum(r)) continue;
        md5updatefd(&c, fh, r.kpos, 0, r.ksize);
        md5updatefd(&c, fh, r.dpos, 0, r.dsize);
    }
    md5final(&c);
    if (dst) std::memcpy(dst, c.txt, 33);
    ab_.release();
    return 0;
}

// The placeholder must exist before the sum is stored, since the write replaces 33 bytes in place
// and leaves the file length alone.
int ckdf::umd5() noexcept {
    if (addmd5() != 0) return -1;
    char sum[36];
    if (calcmd5(sum) != 0) return -1;
    int i = -1;
    makelist();
    for (int k = 0; k < count_; ++k)
        if (iscsum(table_[k])) {
            i = k;
            break;
        }
    // Only a checksum member of exactly 33 bytes is rewritten in place; any
    // other size would overwrite the entry behind it.
    if (i < 0 || table_[i].dsize != 33) return -1;
    ab_.acquirew(table_[i].dpos, 0);
    int rc = -1;
    if (ab_.isopen()) {
        ab_.seek(0, 1);
        rc = ab_.write(sum, 33) == 33 ? 0 : -1;
    }
    ab_.release();
    return rc;
}

// The answer is 0 only if the stored sum equals a freshly computed one; a missing member and a
// mismatch both give -1.
int ckdf::vmd5() noexcept {
    char now[36], stored[36];
    if (calcmd5(now) != 0) return -1;
    int i = -1;
    if (find(&i, kCsumKey, 1) != 0) return -1;
    // A checksum member of any other size is not a checksum.
    if (table_[i].dsize != 33) return -1;
    extv(stored, static_cast<int>(sizeof stored), kCsumKey, "?");
    // A hexadecimal sum cannot begin with '?', so the default text marks a missing key.
    if (stored[0] == '?') return -1;
    return std::strcmp(now, stored) == 0 ? 0 : -1;
}

// This answers the stored text without computing the sum anew; vmd5 does the comparison.
int ckdf::getmd5(char* dst) noexcept {
    char stored[36];
    extv(stored, static_cast<int>(sizeof stored), kCsumKey, "?");
    if (stored[0] == '?') return -1;
    if (dst) {
        std::memcpy(dst, stored, 32);
        dst[32] = 0;
    }
    return 0;
}

int ckdf::dump(cbline cb, void* data) noexcept {
    makelist();
    cbpair pair{cb, data};
    const char* sep = ".-----.----------.----------.----------.----------.----------.----------------------.";
    cbprintf(&pair, "%s", sep);
    cbprintf(&pair, "%s",
             "| seq | kd-pos   | k-pos    | k-size   | d-pos    | d-size   | key                  |");
    cbprintf(&pair, "%s",
             "+-----+----------+----------+----------+----------+----------+----------------------+");
    for (int i = 0; i < count_; ++i) {
        const kdfentry& r = table_[i];
        // The key column is padded and cut to 20 characters, so a longer key keeps the frame
        // straight but is shown only in part.
        cbprintf(&pair, "| %3d | %8d | %8d | %8d | %8d | %8d | %-20.20s |", i, r.kdpos, r.kpos, r.ksize,
                 r.dpos, r.dsize, r.key);
    }
    cbprintf(&pair, "%s", sep);
    return 0;
}

int ckdf::dumpout() noexcept { return dump(cbfputs, stdout); }

char* ckdf::print(char* buf) noexcept {
    tu::snprintf_c(buf, 64, "{ list %s:%d/%d }", table_ ? "@" : "null", count_, cap_);
    return buf;
}

// buf must hold 320 bytes.
char* ckdf::printentry(char* buf, const kdfentry* r) noexcept {
    if (!r) {
        std::strcpy(buf, "null");
        return buf;
    }
    tu::snprintf_c(buf, 320, "{ kdpos %d, k %d.%d, d %d.%d, key %.*s }", r->kdpos, r->kpos, r->ksize, r->dpos,
                   r->dsize, 200, r->key);
    return buf;
}
