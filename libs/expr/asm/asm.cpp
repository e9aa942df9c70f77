// The two passes of the assembler and the operand encoder.
#include "expr/asm.h"

#include <cstring>

#include "expr/ealloc.h"
#include "expr/kit.h"
#include "expr/lister.h"
#include "expr/optab.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "values/cdm.h"

namespace cev {

namespace {

struct span_t {
    const char* p;
    const char* e;
};

const char* skipbl(const char* p, const char* e) noexcept {
    while (p < e && tu::isblank(*p)) ++p;
    return p;
}

// The next word of the operand text (up to a blank, a tab or the line end).
span_t nextword(const char*& p, const char* e) noexcept {
    p = skipbl(p, e);
    const char* s = p;
    while (p < e && !tu::isblank(*p)) ++p;
    return {s, p};
}

// The word as a terminated text in buf (kAsmLine + 1 bytes).
const char* cword(const span_t& w, char* buf) noexcept {
    const std::size_t n = static_cast<std::size_t>(w.e - w.p);
    std::memcpy(buf, w.p, n);
    buf[n] = '\0';
    return buf;
}

// A decimal integer with optional sign, saturating at the 64-bit limits.
std::int64_t dec64(const char* p, const char* e, const char** stop = nullptr) noexcept {
    bool neg = false;
    if (p < e && (*p == '+' || *p == '-')) neg = *p++ == '-';
    std::uint64_t v = 0;
    bool over = false;
    while (p < e && tu::isdigit(*p)) {
        const unsigned d = static_cast<unsigned>(*p++ - '0');
        if (v > (UINT64_MAX - d) / 10) over = true;
        if (!over) v = v * 10 + d;
    }
    if (stop) *stop = p;
    const std::uint64_t lim = neg ? 0x8000000000000000ULL : 0x7FFFFFFFFFFFFFFFULL;
    if (over || v > lim) v = lim;
    return neg ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
}

// Label number of a jump word ":n"; -1 when it holds none.
std::int64_t labelof(const span_t& w) noexcept {
    const char* p = w.p;
    if (p < w.e && *p == ':') ++p;
    if (p >= w.e || !tu::isdigit(*p)) return -1;
    return dec64(p, w.e);
}

// Data units of a counted operand from its word: ST "<esc><bytes>...", MB
// "<count>:<width>:...".
std::int64_t countedunits(int kind, const span_t& w) noexcept {
    if (kind == ML_mb) {
        const char* q = w.p;
        std::int64_t count = dec64(q, w.e, &q);
        if (q < w.e) ++q;
        std::int64_t width = dec64(q, w.e);
        if (count < 0 || width < 0) count = width = 0;
        if (count > INT32_MAX || width > INT32_MAX) return -1;
        return 4 + (count * width + 1) / 2;
    }
    std::int64_t bytes = w.p < w.e ? dec64(w.p + 1, w.e) : 0;
    if (bytes < 0) bytes = 0;
    if (bytes > INT32_MAX) return -1;
    return 2 + (bytes + 1) / 2;
}

// Units of one instruction; -1 for a refused label or a counted operand
// too large to be real.
std::int64_t instsize(int op, const char* rest, const char* e, int maxlabel) noexcept {
    const opent_t& ent = optab[op];
    std::int64_t size = 1 + (ent.varlen ? 2 : ent.units);
    const char* p = rest;
    for (int i = 1; ent.kinds[i] != ML_end; ++i) {
        const int k = ent.kinds[i];
        const span_t w = nextword(p, e);
        if (k >= ML_j0 && k <= ML_j4) {
            const std::int64_t l = labelof(w);
            if (l >= maxlabel) return -1;
        } else if (ent.varlen) {
            const std::int64_t u = countedunits(k, w);
            if (u < 0) return -1;
            size += u;
        }
    }
    return size;
}

// ---- the operand encoders: one per operand kind, writing at o ---------------

// sc (the low byte of one unit), ss (one unit), si, sl and msj (int32).
void putint(unit_t* o, int k, const span_t& w, char* buf) noexcept {
    std::int32_t v = 0;
    // The compiler's operands are plain decimal numbers: those of up to
    // nine digits (with "-") read here, as the number reader reads them;
    // any other word goes to the number reader.
    const char* p = w.p;
    const bool neg = p < w.e && *p == '-';
    if (neg) ++p;
    const std::ptrdiff_t digits = w.e - p;
    bool plain = digits >= 1 && digits <= 9;
    for (const char* q = p; plain && q < w.e; ++q) plain = tu::isdigit(*q);
    if (plain) {
        for (; p < w.e; ++p) v = v * 10 + (*p - '0');
        if (neg) v = -v;
    } else {
        ckv::cdm::csn().fromword(&v, nullptr, cword(w, buf));
    }
    if (k == ML_sc)
        o[0] = static_cast<unit_t>(static_cast<unsigned char>(v));
    else if (k == ML_ss)
        o[0] = static_cast<unit_t>(v);
    else
        wr32(o, v);
}

void putdate(unit_t* o, const span_t& w, char* buf) noexcept {
    std::int32_t v = 0;
    ckv::cdm::cda().fromword(&v, nullptr, cword(w, buf));
    wr32(o, v);
}

// sf (a float), sd and sq (a double).
void putreal(unit_t* o, int k, const span_t& w, char* buf) noexcept {
    double v = 0;
    ckv::cdm::csr().fromword(&v, nullptr, cword(w, buf));
    if (k == ML_sf)
        wrf(o, static_cast<float>(v));
    else
        wrd(o, v);
}

void putdata(unit_t* o, const span_t& w, char* buf) noexcept {
    ckv::vpd_t v = nullptr;
    ckv::cdm::cpd().fromword(&v, nullptr, cword(w, buf));
    wrptr(o, v);
}

void putcode(unit_t* o, const span_t& w, char* buf) noexcept {
    ckv::vpc_t v = nullptr;
    ckv::cdm::cpc().fromword(&v, nullptr, cword(w, buf));
    void* a;
    std::memcpy(&a, &v, sizeof a);
    wrptr(o, a);
}

// A counted text in the units left up to next: n (characters + 1), then
// the characters with their terminator, read straight into that room.
void puttext(unit_t* o, int units, const span_t& w, char* buf) noexcept {
    const int room = (units - 2) * 2;
    std::memset(o, 0, static_cast<std::size_t>(units) * 2);
    ckv::vst_t v{nullptr, 0, 1};
    std::int32_t n = 1;
    if (room > 0) {
        ckv::vst_t store{o + 2, room, 1};
        if (ckv::cdm::cst().fromword(&v, &store, cword(w, buf)) == 0) n = v.length + 1;
    }
    wr32(o, n);
}

// A counted block in the units left up to next: count and width, then the
// bytes.
void putblock(unit_t* o, int units, const span_t& w, char* buf) noexcept {
    const int room = (units - 4) * 2;
    std::memset(o, 0, static_cast<std::size_t>(units) * 2);
    ckv::vmb_t v{nullptr, 0, 1};
    ckv::vst_t store{o + 4, room, 1};
    if (room >= 0 && ckv::cdm::cmb().fromword(&v, &store, cword(w, buf)) == 0) {
        wr32(o, v.length);
        wr32(o + 2, v.width);
    }
}

// "first:second", the first number whole 64 bits (low word first).
void putpair(unit_t* o, const span_t& w) noexcept {
    const char* c = w.p;
    const std::int64_t first = dec64(c, w.e, &c);
    if (c < w.e) ++c;
    const std::int64_t second = dec64(c, w.e);
    const ckv::vnn_t v{first, static_cast<std::int32_t>(static_cast<std::uint32_t>(second)), 0};
    const std::uint64_t f = static_cast<std::uint64_t>(v.first);
    wr32(o, static_cast<std::int32_t>(static_cast<std::uint32_t>(f)));
    wr32(o + 2, static_cast<std::int32_t>(static_cast<std::uint32_t>(f >> 32)));
    wr32(o + 4, v.second);
}

// A jump to a label, as an offset from the end of the instruction (the
// jump operand j<n> has n more int32 operands after it); 0 for an unknown
// label.
void putjump(unit_t* o, int k, int q, const span_t& w, const std::int32_t* labels, int maxlabel) noexcept {
    const std::int64_t l = labelof(w);
    const std::int32_t at = l >= 0 && l < maxlabel ? labels[l] : 0;
    wr32(o, at - q - (2 + 2 * (k - ML_j0)));
}

// The instruction of an opcode at pos, its operands read from the words of
// rest; next is the position after it.
void encode(unit_t* code, int pos, int next, int op, const char* rest, const char* e,
            const std::int32_t* labels, int maxlabel, char* buf) noexcept {
    const opent_t& ent = optab[op];
    code[pos] = static_cast<unit_t>(op);
    int q = pos + 1;
    if (ent.varlen) {
        wr32(code + q, next - pos - 3);
        q += 2;
    }
    const char* p = rest;
    for (int i = 1; ent.kinds[i] != ML_end; ++i) {
        const int k = ent.kinds[i];
        const span_t w = nextword(p, e);
        unit_t* o = code + q;
        switch (k) {
        case ML_sc:
        case ML_ss:
        case ML_si:
        case ML_sl:
        case ML_msj: putint(o, k, w, buf); break;
        case ML_sL: wr64(o, dec64(w.p, w.e)); break;
        case ML_da: putdate(o, w, buf); break;
        case ML_sf:
        case ML_sd:
        case ML_sq: putreal(o, k, w, buf); break;
        case ML_pd: putdata(o, w, buf); break;
        case ML_pc: putcode(o, w, buf); break;
        case ML_st:
        case ML_su:
        case ML_sw: puttext(o, next - q, w, buf); break;
        case ML_mb: putblock(o, next - q, w, buf); break;
        case ML_nn: putpair(o, w); break;
        case ML_j0:
        case ML_j1:
        case ML_j2:
        case ML_j3:
        case ML_j4: putjump(o, k, q, w, labels, maxlabel); break;
        case ML_cbr: wrptr(o, kitfind(cword(w, buf))); break;
        default: break;
        }
        q += ent.varlen ? 0 : mlunits(k);
    }
}

const char* kHead1 = ".------.------.------.-------.------------------------------------------.";
const char* kHead2 = "| line |  pos |  nel | label | source                                   |";
const char* kHead3 = "+------+------+------+-------+------------------------------------------+";
const char* kFoot = "'------'------'------'-------'------------------------------------------'";

void listhead(clxl::cbase* s) noexcept {
    s->wline(kHead1);
    s->wline(kHead2);
    s->wline(kHead3);
}

// One line of the text: [p, le) without the line end; next after it.
bool nextline(const char*& cur, const char* end, span_t& l) noexcept {
    if (cur >= end) return false;
    const void* nl = std::memchr(cur, '\n', static_cast<std::size_t>(end - cur));
    const char* p = nl ? static_cast<const char*>(nl) : end;
    l = {cur, p};
    if (l.e > l.p && l.e[-1] == '\r') --l.e;
    cur = p < end ? p + 1 : p;
    return true;
}

}  // namespace

void asmline(const char* line, int len, int* label, int* op, const char** rest) noexcept {
    const char* e = line + (len < 0 ? (line ? std::strlen(line) : 0) : static_cast<std::size_t>(len));
    int lab = -1, o = -1;
    const char* r = e;
    const char* p = line ? skipbl(line, e) : e;
    if (p < e && *p == ':') {
        ++p;
        const char* s = p;
        const std::int64_t n = dec64(p, e, &p);
        if (p > s && n >= 0 && n <= INT32_MAX) lab = static_cast<int>(n);
        while (p < e && tu::isdigit(*p)) ++p;
        p = skipbl(p, e);
    }
    if (p < e && *p == '$') {
        ++p;
        // The mnemonic must end inside the line.
        char name[8] = {};
        const std::size_t n = static_cast<std::size_t>(e - p) < 7 ? static_cast<std::size_t>(e - p) : 7;
        std::memcpy(name, p, n);
        o = opfind(name);
        if (o >= 0) r = p + optab[o].opnamelen;
    }
    if (label) *label = lab;
    if (op) *op = o;
    if (rest) *rest = r;
}

int assemble(cprog* prog, const char* text, int len, int maxlabel, int listing) noexcept {
    if (!prog || !prog->code || !text) return -1;
    const char* const end = text + (len < 0 ? std::strlen(text) : static_cast<std::size_t>(len));
    if (maxlabel < 0) maxlabel = 0;
    auto* labels = static_cast<std::int32_t*>(ecalloc(maxlabel > 0 ? maxlabel : 1, 4));
    if (!labels) return -1;
    clxl::cbase* sink = listsink();
    const int start = prog->count;

    // What pass 1 found on its first lines, which pass 2 takes again
    // instead of reading those lines a second time.
    struct seen_t {
        int lab, op;
        const char* rest;
        std::int64_t size;
    };
    constexpr int kSeen = 256;
    seen_t seen[kSeen];

    // Pass 1: label positions and sizes; every refusal is found here.
    bool refused = false;
    std::int64_t pos = start;
    if (listing & ASM_LISTPASS1) listhead(sink);
    span_t l;
    int lineno = 0;
    for (const char* cur = text; nextline(cur, end, l); ++lineno) {
        if (l.e - l.p > kAsmLine) {
            refused = true;
            break;
        }
        int lab, op;
        const char* rest;
        asmline(l.p, static_cast<int>(l.e - l.p), &lab, &op, &rest);
        char labtext[32] = "";
        if (lab >= 0) {
            if (lab >= maxlabel) {
                refused = true;
                break;
            }
            labels[lab] = static_cast<std::int32_t>(pos);
            tu::snprintf_c(labtext, sizeof labtext, "%d:%d", lab, static_cast<int>(pos));
        }
        std::int64_t size = 0;
        if (op >= 0) {
            size = instsize(op, rest, l.e, maxlabel);
            if (size < 0) {
                refused = true;
                break;
            }
        }
        if (lineno < kSeen) seen[lineno] = {lab, op, rest, size};
        if (listing & ASM_LISTPASS1)
            sink->printf("| %4d | %4d | %4d | %5s | %-40.*s |", lineno, static_cast<int>(pos),
                         static_cast<int>(size), labtext, static_cast<int>(l.e - l.p), l.p);
        pos += size;
        if (pos > prog->size) {
            refused = true;
            break;
        }
    }
    if (listing & ASM_LISTPASS1) sink->wline(kFoot);
    if (refused) {
        efree(labels);
        return -1;
    }

    // Pass 2: the code.
    static thread_local char buf[kAsmLine + 1];
    char hex[kListLine];
    pos = start;
    lineno = 0;
    if (listing & ASM_LISTPASS2) listhead(sink);
    for (const char* cur = text; nextline(cur, end, l); ++lineno) {
        int lab, op;
        const char* rest;
        std::int64_t size = 0;
        if (lineno < kSeen) {
            lab = seen[lineno].lab;
            op = seen[lineno].op;
            rest = seen[lineno].rest;
            size = seen[lineno].size;
        } else {
            asmline(l.p, static_cast<int>(l.e - l.p), &lab, &op, &rest);
            if (op >= 0) size = instsize(op, rest, l.e, maxlabel);
        }
        if (op >= 0) {
            encode(prog->code, static_cast<int>(pos), static_cast<int>(pos + size), op, rest, l.e, labels,
                   maxlabel, buf);
        }
        if (listing & ASM_LISTPASS2) {
            char labtext[32] = "";
            if (lab >= 0) tu::snprintf_c(labtext, sizeof labtext, "%d:%d", lab, labels[lab]);
            unitshex(hex, sizeof hex, prog->code + pos, static_cast<int>(size), 0);
            sink->printf("| %4d | %4d | %4d | %5s | %-40.*s |%s%s", lineno, static_cast<int>(pos),
                         static_cast<int>(size), labtext, static_cast<int>(l.e - l.p), l.p, size ? " " : "",
                         hex);
        }
        pos += size;
    }
    if (listing & ASM_LISTPASS2) sink->wline(kFoot);
    prog->count = static_cast<std::int32_t>(pos);
    if (listing & ASM_LISTCODE) codelist(sink, prog->code, start, prog->count, nullptr, kListTemplate);
    efree(labels);
    return 0;
}

}  // namespace cev
