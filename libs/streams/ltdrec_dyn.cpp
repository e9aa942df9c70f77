/*
 * Gives records a header whose field order and widths are chosen at construction, either from a
 * layout text or from numbers. The field methods pass their width to wfield or rfield, and whead
 * and rhead call them in the chosen order. Record writing is inherited and reaches this header
 * through the virtual whead. Widths are not checked at construction; an unsupported one shows up
 * as -1 when the field is written or read.
 */
#include <cstdint>

#include "streams/credir.h"
#include "streams/ltdrec.h"
#include "textutil/clocale.h"

namespace cltdrec {

// A letter selects a field, and a width fills it and moves on to the other field, so the second
// letter may be left out: "L2 4" gives length 2 and type 4. Unknown characters are skipped.
cltdyn::cltdyn(cab::cbase* stream, const char* layout) noexcept : cbase(stream) {
    if (!layout || !*layout) layout = "L*T*";
    int order = 2;           // unset
    int widths[2] = {0, 0};  // 0: length, 1: type; 0 is unset
    int cur = -1;            // the field being set
    for (const char* p = layout; *p;) {
        char c = *p;
        if (c == 'L' || c == 'l' || c == 'T' || c == 't') {
            cur = (c == 'L' || c == 'l') ? 0 : 1;
            // Only the first letter decides the order; later ones just select a field.
            if (order == 2) order = cur == 0 ? 1 : 0;
            ++p;
        } else if (c == '*') {
            // A width before any letter has no field to go to and is dropped.
            if (cur >= 0) {
                widths[cur] = 4;
                cur = 1 - cur;
            }
            ++p;
        } else if (c >= '0' && c <= '9') {
            long long v = 0;
            while (*p >= '0' && *p <= '9') {
                // Stops growing once v reaches 1000000, so it stays at or below 9999999 and fits
                // an int, while the remaining digits are still consumed.
                if (v < 1000000) v = v * 10 + (*p - '0');
                ++p;
            }
            if (cur >= 0) {
                widths[cur] = static_cast<int>(v);
                cur = 1 - cur;
            }
        } else {
            ++p;
        }
    }
    order_ = order == 2 ? 1 : order;
    // Zero means unset, so an explicit "L0" also ends up as 4.
    lenwidth_ = widths[0] ? widths[0] : 4;
    typewidth_ = widths[1] ? widths[1] : 4;
}

// The widths come in stream order, not by field: (stream, 0, 2, 4) makes a 2-byte type followed by
// a 4-byte length. Zero is kept here and does not become 4.
cltdyn::cltdyn(cab::cbase* stream, int lengthfirst, int firstwidth, int secondwidth) noexcept
    : cbase(stream),
      order_(lengthfirst ? 1 : 0),
      lenwidth_(lengthfirst ? firstwidth : secondwidth),
      typewidth_(lengthfirst ? secondwidth : firstwidth) {}

cltdyn::~cltdyn() = default;

// The cast picks the put overload and with it the number of bytes. A value too large for its field
// loses its high bytes: 300 in one byte is stored as 2C and reads back as 44.
int cltdyn::wfield(int value, int width) noexcept {
    if (!ab_) return -1;
    switch (width) {
    case 1: return put(static_cast<char>(value));
    case 2: return put(static_cast<short>(value));
    case 4: return put(value);
    case 8: return put(static_cast<long long>(value));
    default: return -1;
    }
}

int cltdyn::rfield(int* value, int width) noexcept {
    int v = 0;
    bool ok = false;
    if (ab_) {
        unsigned char b[8];
        // The width is checked before the read because b holds only eight bytes. An 8-byte field
        // is read whole, though only its low half is used, so that the stream stands at the next
        // field.
        if ((width == 1 || width == 2 || width == 4 || width == 8) && rdata(b, width) == 0) {
            ok = true;
            if (width == 1)
                v = static_cast<signed char>(b[0]);
            else if (width == 2)
                v = static_cast<std::int16_t>(b[0] | b[1] << 8);
            else
                v = static_cast<int>(b[0] | b[1] << 8 | b[2] << 16 | std::uint32_t{b[3]} << 24);
        }
    }
    if (value) *value = ok ? v : 0;
    return ok ? 0 : -1;
}

int cltdyn::wlen(int length) noexcept { return wfield(length, lenwidth_); }
int cltdyn::wtype(int type) noexcept { return wfield(type, typewidth_); }

// Unlike the base version, a failing step's own result is replaced by -1.
int cltdyn::whead(int length, int type) noexcept {
    if (!ab_) return -1;
    int r = order_ ? wlen(length) : wtype(type);
    if (r != 0) return -1;
    r = order_ ? wtype(type) : wlen(length);
    return r != 0 ? -1 : 0;
}

// The header goes through whead, in the layout's order: writing the length
// first whatever the layout says would give a type-first record that rhead
// cannot read back.
int cltdyn::wfill(int, int type, int fill, int count) noexcept {
    if (!ab_) return -1;
    int pos = tell();
    int r = whead(count, type);
    if (r != 0) return rewindto(pos, r);
    char piece[20];
    for (char& c : piece) c = static_cast<char>(fill);
    for (int left = count; left > 0;) {
        int n = left < 20 ? left : 20;
        r = wdata(piece, n);
        if (r != 0) return rewindto(pos, r);
        left -= n;
    }
    return 0;
}

int cltdyn::rlen(int* length) noexcept { return rfield(length, lenwidth_); }
int cltdyn::rtype(int* type) noexcept { return rfield(type, typewidth_); }

// Without a stream both outputs become 0. When the first field fails, the second is not attempted
// and its output keeps its old value.
int cltdyn::rhead(int* length, int* type) noexcept {
    if (!ab_) {
        if (length) *length = 0;
        if (type) *type = 0;
        return -1;
    }
    int r = order_ ? rlen(length) : rtype(type);
    if (r != 0) return -1;
    return order_ ? rtype(type) : rlen(length);
}

// Shows the fields in stream order, so a 2-byte type before a 4-byte length prints as T2L4. buf
// must have room for kPrintWork + 64 bytes.
char* cltdyn::print(char* buf) noexcept {
    char work[cab::kPrintWork];
    cab::innerprint(work, ab_, "");
    char c1 = order_ ? 'L' : 'T', c2 = order_ ? 'T' : 'L';
    int w1 = order_ ? lenwidth_ : typewidth_, w2 = order_ ? typewidth_ : lenwidth_;
    tu::snprintf_c(buf, cab::kPrintWork + 64, "ltdyn{ %c%d%c%d, ab %s }", c1, w1, c2, w2, work);
    return buf;
}

}  // namespace cltdrec
