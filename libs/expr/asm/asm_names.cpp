// Conversion of code stretches to and from the form that holds kit-entry
// operands as names.
#include <cstring>

#include "expr/asm.h"
#include "expr/kit.h"
#include "expr/optab.h"

namespace cev {

namespace {

// Copies n units; false when dst has no room.
bool put(unit_t* dst, int dstsize, int& d, const unit_t* src, int n) noexcept {
    // A refusal leaves d where it was, but units copied by earlier calls stay in dst, so after a
    // -1 the buffer holds a partial result.
    if (n < 0 || d + n > dstsize) return false;
    std::memcpy(dst + d, src, static_cast<std::size_t>(n) * 2);
    d += n;
    return true;
}

}  // namespace

// Steps through the source by oplength, so an instruction that does not fit before end refuses the
// whole stretch. Operands are copied kind by kind, because a name seldom takes as many units as
// the address it replaces. An empty stretch gives 0.
int codetonames(unit_t* dst, int dstsize, const unit_t* src, int first, int end) noexcept {
    if (!dst || !src) return -1;
    int d = 0;
    for (int pos = first; pos < end;) {
        const int len = oplength(src + pos, end - pos);
        if (len < 0) return -1;
        const opent_t* e = opentry(src[pos]);
        // Counted instructions go over whole, length units included; their operands are not
        // searched for kit entries.
        if (e->varlen) {
            if (!put(dst, dstsize, d, src + pos, len)) return -1;
            pos += len;
            continue;
        }
        if (!put(dst, dstsize, d, src + pos, 1)) return -1;
        int q = pos + 1;
        for (int i = 1; e->kinds[i] != ML_end; ++i) {
            const int k = e->kinds[i];
            if (k == ML_cbr) {
                // No entry: a count of 0 and no name.
                const cbr* node = static_cast<const cbr*>(rdptr(src + q));
                const char* name = node && node->id ? node->id : nullptr;
                // The bytes include the terminator: "ab" has 3 and takes 2 units, leaving one pad
                // byte, while "abs" has 4 and fills 2 units exactly.
                const int bytes = name ? static_cast<int>(std::strlen(name)) + 1 : 0;
                const int units = (bytes + 1) / 2;
                // The count has to fit in one unit as a non-negative number, since codefromnames
                // refuses a negative one.
                if (units > 0x7FFF || d + 1 + units > dstsize) return -1;
                dst[d++] = static_cast<unit_t>(units);
                auto* b = reinterpret_cast<unsigned char*>(dst + d);
                std::memset(b, 0xDB, static_cast<std::size_t>(units) * 2);
                if (name) std::memcpy(b, name, static_cast<std::size_t>(bytes));
                d += units;
            } else if (!put(dst, dstsize, d, src + q, mlunits(k))) {
                return -1;
            }
            // The source moves on by the size of the address, whatever number of units the name
            // took in dst.
            q += mlunits(k);
        }
        pos += len;
    }
    return d;
}

int codefromnames(unit_t* dst, int dstsize, const unit_t* src, int first, int end) noexcept {
    if (!dst || !src) return -1;
    int d = 0;
    for (int pos = first; pos < end;) {
        // For an instruction without a counted length, oplength would give the size with
        // addresses, not names. The end is therefore found by walking the operands, and each one
        // is checked against end on its own.
        const opent_t* e = opentry(src[pos]);
        if (e->varlen) {
            const int len = oplength(src + pos, end - pos);
            if (len < 0 || !put(dst, dstsize, d, src + pos, len)) return -1;
            pos += len;
            continue;
        }
        if (!put(dst, dstsize, d, src + pos, 1)) return -1;
        int q = pos + 1;
        for (int i = 1; e->kinds[i] != ML_end; ++i) {
            const int k = e->kinds[i];
            if (k == ML_cbr) {
                if (q >= end) return -1;
                const int units = src[q];
                if (units < 0 || q + 1 + units > end || d + kAddrUnits > dstsize) return -1;
                // The largest count codetonames writes, 0x7FFF, needs 65534 bytes and the closing
                // zero, which fits here.
                char name[2 * 0x8000 + 1];
                std::memcpy(name, src + q + 1, static_cast<std::size_t>(units) * 2);
                name[units * 2] = '\0';
                // A count of 0 turns back into a null address without a lookup, the reverse of
                // what codetonames writes for an operand without an entry.
                wrptr(dst + d, units ? kitfind(name) : nullptr);
                d += kAddrUnits;
                q += 1 + units;
            } else {
                if (q + mlunits(k) > end || !put(dst, dstsize, d, src + q, mlunits(k))) return -1;
                q += mlunits(k);
            }
        }
        pos = q;
    }
    return d;
}

}  // namespace cev
