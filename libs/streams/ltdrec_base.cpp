/*
 * Writes and reads records of a four-byte length, a four-byte type and data through a stream it
 * does not own. Header fields go through put into wdata and come back through rdata, so those two
 * loops alone deal with short transfers. The record writers note the position first and, when a
 * step fails, seek back to it through rewindto.
 */
#include <cstdint>

#include "streams/credir.h"
#include "streams/ltdrec.h"
#include "textutil/clocale.h"
#include "textutil/dlog.h"

namespace cltdrec {

cbase::~cbase() = default;

int cbase::tell() noexcept { return ab_ ? ab_->tell() : -1; }
int cbase::wlen(int length) noexcept { return ab_ ? put(length) : -1; }
int cbase::wtype(int type) noexcept { return ab_ ? put(type) : -1; }

int cbase::whead(int length, int type) noexcept {
    if (!ab_) return -1;
    int r = wlen(length);
    return r != 0 ? r : wtype(type);
}

// One write may take fewer bytes than asked, so it repeats with the rest. A null pointer is
// accepted only with count 0, which succeeds without touching the stream.
int cbase::wdata(const void* bytes, int count) noexcept {
    if (!ab_ || count < 0 || (!bytes && count > 0)) return -1;
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        int r = ab_->write(p, count);
        // Zero counts as failure too; otherwise a stream that takes nothing would keep the loop
        // running forever.
        if (r <= 0) return -1;
        p += r;
        count -= r;
    }
    return 0;
}

int cbase::wtail(int where, int kind) noexcept {
    dlog("ltd.base.wtail(where %d, kind %d/%X): %d, not implementd", where, kind, static_cast<unsigned>(kind),
         -1);
    return -1;
}

// Hands result back unchanged so that a caller can undo and return in one statement. The seek's
// own outcome is not reported.
int cbase::rewindto(int pos, int result) noexcept {
    if (ab_) ab_->seek(pos, 0);
    return result;
}

// whead is virtual, so a derived layout gets its own header here without overriding wrec.
int cbase::wrec(int type, const void* bytes, int count) noexcept {
    if (!ab_) return -1;
    int pos = tell();
    int r = whead(count, type);
    if (r != 0) return rewindto(pos, r);
    r = wdata(bytes, count);
    if (r != 0) return rewindto(pos, r);
    return 0;
}

int cbase::wfill(int, int type, int fill, int count) noexcept {
    if (!ab_) return -1;
    int pos = tell();
    int r = wlen(count);
    if (r == 0) r = wtype(type);
    if (r != 0) return rewindto(pos, r);
    char piece[20];
    for (char& c : piece) c = static_cast<char>(fill);
    // A count of 45 goes out as pieces of 20, 20 and 5 bytes.
    for (int left = count; left > 0;) {
        int n = left < 20 ? left : 20;
        r = wdata(piece, n);
        if (r != 0) return rewindto(pos, r);
        left -= n;
    }
    return 0;
}

int cbase::rlen(int* length) noexcept {
    unsigned char b[4];
    bool ok = ab_ && rdata(b, 4) == 0;
    // The top byte is widened to unsigned before its shift, as a byte of 0x80 or more would not
    // fit a signed int. Bytes 2C 01 00 00 give 300.
    std::uint32_t v = ok ? (b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t{b[3]} << 24) : 0;
    if (length) *length = static_cast<int>(v);
    return ok ? 0 : -1;
}

int cbase::rtype(int* type) noexcept { return rlen(type); }

int cbase::rhead(int* length, int* type) noexcept {
    if (!ab_) return -1;
    int r = rlen(length);
    return r != 0 ? r : rtype(type);
}

// On failure the bytes already read stay in buf and the stream is not moved back.
int cbase::rdata(void* buf, int count) noexcept {
    if (!ab_ || count < 0 || (!buf && count > 0)) return -1;
    char* p = static_cast<char*>(buf);
    while (count > 0) {
        int r = ab_->read(p, count);
        if (r <= 0) return -1;
        p += r;
        count -= r;
    }
    return 0;
}

char* cbase::print(char* buf) noexcept {
    char work[cab::kPrintWork];
    cab::innerprint(work, ab_, "");
    tu::snprintf_c(buf, cab::kPrintWork + 32, "ltd.base{ ab %s }", work);
    return buf;
}

}  // namespace cltdrec
