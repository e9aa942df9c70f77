// Instruction lister, operand texts and code listings.
#include "expr/lister.h"

#include <cinttypes>
#include <cstring>

#include "expr/kit.h"
#include "expr/optab.h"
#include "expr/textbuf.h"
#include "textutil/ascii.h"
#include "values/cdm.h"

namespace cev {

namespace {

// With zero set, a zero byte becomes "__" instead of "00".
void hexbyte(textbuf& t, unsigned b, bool zero, int lower) noexcept {
    static const char kU[] = "0123456789ABCDEF";
    static const char kL[] = "0123456789abcdef";
    const char* d = lower ? kL : kU;
    if (zero && b == 0) {
        t.put("__");
        return;
    }
    const char s[2] = {d[b >> 4], d[b & 15]};
    t.put(s, 2);
}

// A value kind's word of a payload into t.
void word(textbuf& t, int kind, const void* payload) noexcept {
    char w[2048];
    ckv::cdm::kindword(w, sizeof w, kind, payload);
    t.put(w);
}

// Operands of one instruction: opos the first operand unit, oend the end of
// the instruction (both within the code), next the next instruction.
void operands(textbuf& t, const unit_t* code, const opent_t* e, int opos, int oend) noexcept {
    // p moves through the operand units and must not pass oend. The text simply ends at the first
    // operand that does not fit, so a cut-off instruction still shows the ones before it.
    int p = opos;
    bool first = true;
    for (int i = 1; e->kinds[i] != ML_end && i < e->nkinds; ++i) {
        const int k = e->kinds[i];
        const int u = mlunits(k);
        // The counted kinds check their own room below, as their size depends on the data. The
        // test relies on ML_st to ML_mb being neighbours in the kind numbering.
        if (k < ML_st || k > ML_mb) {
            if (p + u > oend) return;
        }
        if (!first) t.putc(' ');
        first = false;
        const unit_t* q = code + p;
        ckv::payload_t pl{};
        switch (k) {
        // Only the low byte counts, and it is read as signed: the assembler stores -1 as 0x00FF,
        // which prints as -1 again, while 200 comes out as -56.
        case ML_sc: t.printf("%d", static_cast<int>(static_cast<signed char>(q[0] & 0xFF))); break;
        case ML_ss: t.printf("%d", static_cast<int>(q[0])); break;
        case ML_si:
        case ML_sl:
        case ML_da:
            pl.sn = rd32(q);
            word(t, k == ML_da ? KV_KDA : KV_KSN, &pl);
            break;
        case ML_sL: t.printf("%" PRId64, rd64(q)); break;
        case ML_sf:
            pl.sr = rdf(q);
            word(t, KV_KSR, &pl);
            break;
        case ML_sd:
        case ML_sq:
            pl.sr = rdd(q);
            word(t, KV_KSR, &pl);
            break;
        case ML_pd:
            pl.pd = rdptr(q);
            word(t, KV_KPD, &pl);
            break;
        case ML_pc: {
            void* a = rdptr(q);
            std::memcpy(&pl.pc, &a, sizeof a);
            word(t, KV_KPC, &pl);
            break;
        }
        case ML_st:
        case ML_su:
        case ML_sw: {
            const int w = k == ML_st ? 1 : k == ML_su ? 2 : 4;
            if (p + 2 > oend) return;
            std::int64_t n = rd32(q);
            // Characters that fit behind the two count units. With 4 units up to oend, 4 bytes are
            // left: room for 4 one-byte characters or a single four-byte one, terminator included.
            const std::int64_t room = (std::int64_t{oend} - p - 2) * 2 / w;
            // The stored count includes the terminator, so 1 is an empty text. A smaller count is
            // shown as empty too, unless there is no room even for the terminator.
            if (n < 1) n = 1;
            if (n > room) n = room;  // never past the instruction
            if (n < 1) return;
            // The characters keep their terminator inside the room, so
            // the word reads n characters at most.
            pl.st = ckv::vst_t{q + 2, static_cast<std::int32_t>(n - 1), w};
            word(t, KV_KST, &pl);
            // A counted text takes up the rest of the instruction, whatever its count says.
            p = oend;
            break;
        }
        case ML_mb: {
            if (p + 4 > oend) return;
            std::int32_t n = rd32(q);
            const std::int32_t w = rd32(q + 2);
            const std::int64_t room = (std::int64_t{oend} - p - 4) * 2;
            // A negative count or a width that is not positive gives an empty block, which also
            // keeps the division below from a zero width.
            if (n < 0 || w <= 0) n = 0;
            // The count is cut to whole elements: with 10 bytes of room, a width of 4 and a count
            // of 5, two elements are shown.
            if (w > 0 && std::int64_t{n} * w > room) n = static_cast<std::int32_t>(room / w);
            pl.mb = ckv::vmb_t{q + 4, n, w};
            word(t, KV_KMB, &pl);
            p = oend;
            break;
        }
        case ML_nn:
            // Joins the halves low word first, as the assembler's putpair writes them. The low
            // half passes through an unsigned type, or its sign bit would spread over the high
            // half.
            pl.nn =
                ckv::vnn_t{static_cast<std::int64_t>(
                               (static_cast<std::uint64_t>(static_cast<std::uint32_t>(rd32(q + 2))) << 32) |
                               static_cast<std::uint32_t>(rd32(q))),
                           rd32(q + 4), 0};
            word(t, KV_KNN, &pl);
            break;
        case ML_j0:
        case ML_j1:
        case ML_j2:
        case ML_j3:
        // The stored offset counts from the end of the instruction, so the target position is
        // printed: an instruction ending at 12 with offset -5 gives "=7". The sum is made in 64
        // bits so that a damaged offset cannot overflow it.
        case ML_j4: t.printf("=%" PRId64, std::int64_t{oend} + rd32(q)); break;
        case ML_msj: t.printf("%" PRId32, rd32(q)); break;
        case ML_cbr: {
            const cbr* n = static_cast<const cbr*>(rdptr(q));
            t.put(n && n->id ? n->id : "null");
            break;
        }
        default: break;
        }
        p += u;
    }
}

// Layout of the instruction at pos: its operand start and end; false when
// it does not fit before end.
bool locate(const unit_t* code, int pos, int end, const opent_t** e, int* opos, int* next) noexcept {
    // This failure leaves all three outputs untouched, whereas the one below sets them, with the
    // rest of the stretch as the instruction. Callers depend on that difference.
    if (!code || pos < 0 || pos >= end) return false;
    *e = opentry(code[pos]);
    const int len = oplength(code + pos, end - pos);
    if (len < 0) {
        *opos = pos + 1;
        *next = end;
        return false;
    }
    *opos = pos + ((*e)->varlen ? 3 : 1);
    *next = pos + len;
    return true;
}

}  // namespace

// Forms 0, 2 and the default write the bytes in memory order; form 1 writes the unit as a number.
// On a little-endian machine the unit 0x12 gives "12__" in form 0, "0012" in form 1, "12 00" in
// form 2 and "1200" in the default, which puts no blanks between units.
char* unitshex(char* buf, int size, const unit_t* units, int n, int form, int lower) noexcept {
    textbuf t(buf, size);
    if (!units) return buf;
    for (int i = 0; i < n; ++i) {
        unsigned char b[2];
        std::memcpy(b, units + i, 2);
        switch (form) {
        case 0:
            if (i) t.putc(' ');
            hexbyte(t, b[0], true, lower);
            hexbyte(t, b[1], true, lower);
            break;
        case 1:
            if (i) t.putc(' ');
            t.printf(lower ? "%04x" : "%04X", static_cast<unsigned>(static_cast<std::uint16_t>(units[i])));
            break;
        case 2:
            if (i) t.putc(' ');
            hexbyte(t, b[0], false, lower);
            t.putc(' ');
            hexbyte(t, b[1], false, lower);
            break;
        default: hexbyte(t, b[0], false, lower); hexbyte(t, b[1], false, lower);
        }
    }
    return buf;
}

char* opertext(char* buf, int size, const unit_t* code, int pos, int end) noexcept {
    textbuf t(buf, size);
    const opent_t* e;
    int opos, next;
    if (!code || pos < 0 || pos >= end) return buf;
    // The result can be ignored: the check above rules out the one failure that would leave e,
    // opos and next unset.
    locate(code, pos, end, &e, &opos, &next);
    operands(t, code, e, opos, next);
    return buf;
}

// Runs through the template: digits set a width for the next letter, letters insert a field and
// other characters are copied. At position 12, "6p 8m" gives the position right-aligned in 6
// columns, a blank, then "$" and the mnemonic padded to 7.
char* oplist(char* buf, int size, const unit_t* code, int pos, int end, int* next,
             const char* tmpl) noexcept {
    textbuf t(buf, size);
    const opent_t* e = opentry(-1);
    int opos = pos + 1, nx = end;
    // Gives up only when there is no instruction at pos at all. One that is cut off by end is
    // still listed, with nx at end.
    if (!locate(code, pos, end, &e, &opos, &nx) && (!code || pos < 0 || pos >= end)) {
        if (next) *next = end;
        return buf;
    }
    if (next) *next = nx;
    int width = -1;
    for (const char* c = tmpl ? tmpl : kListTemplate; *c; ++c) {
        if (tu::isdigit(*c)) {
            width = 0;
            while (tu::isdigit(*c)) width = width * 10 + (*c++ - '0');
            // The digit loop stops on the character after the number; stepping back lets the
            // loop's own increment land on it, and keeps a terminator there from being skipped.
            --c;
            continue;
        }
        switch (*c) {
        case 'p':
        case 'n': {
            const int v = *c == 'p' ? pos : nx;
            if (width >= 0)
                t.printf("%*d", width, v);
            else
                t.printf("%d", v);
            break;
        }
        case 'm': {
            const char* name = e->opname ? e->opname : "?";
            // The "$" appears only with a width of at least 2; otherwise the bare name is written.
            if (width >= 2)
                t.printf("$%-*s", width - 1, name);
            else
                t.put(name);
            break;
        }
        case 'o':
        case 'X':
        case 'x': {
            char tmp[kListLine];
            if (*c == 'o') {
                textbuf o(tmp, sizeof tmp);
                operands(o, code, e, opos, nx);
            } else {
                // The hex fields cover the whole instruction from its opcode, while 'o' starts at
                // the operands.
                unitshex(tmp, sizeof tmp, code + pos, nx - pos, 0, *c == 'x');
            }
            // The width cuts as well as pads here; the numbers and the mnemonic may run past
            // theirs.
            if (width >= 0)
                t.printf("%-*.*s", width, width, tmp);
            else
                t.put(tmp);
            break;
        }
        // Prints nothing but drops a pending width.
        case '~': break;
        // The continue skips the reset below, so a width stays in force across copied characters
        // until the next field letter.
        default: t.putc(*c); continue;
        }
        width = -1;
    }
    return buf;
}

int codelist(clxl::cbase* sink, const unit_t* code, int first, int end, int* next,
             const char* tmpl) noexcept {
    clxl::cbase* s = sink ? sink : listsink();
    int pos = first;
    int rc = 0;
    char line[kListLine];
    while (code && pos < end) {
        int nx = end;
        // Measured separately because oplist does not report a cut-off instruction. Such a one is
        // still listed, then the listing ends with -1 and next at end.
        const int len = oplength(code + pos, end - pos);
        oplist(line, sizeof line, code, pos, end, &nx, tmpl);
        s->wline(line);
        if (len < 0) {
            rc = -1;
            pos = end;
            break;
        }
        pos = nx;
    }
    // Equals first when code is null or the stretch is empty, and the result is then 0.
    if (next) *next = pos;
    return rc;
}

// Prints the opcode table and checks that each row's opnum equals its index, which matters because
// the assembler writes the row index as the opcode. A mismatch is only marked in the text; the
// result stays 0.
int optablist(clxl::cbase* sink) noexcept {
    clxl::cbase* s = sink ? sink : listsink();
    const char* rule =
        "+-----+-----+---------+--------+--------+---------+-----------------------------+-----------+";
    s->wline(rule);
    s->printf("| Seq | mop | sop     | varnel | fixnel | stack   | le           %3d%3d%3d | sorder    |", 2,
              4, 4);
    s->wline(rule);
    for (int i = 0; i < kOpCount; ++i) {
        const opent_t& e = optab[i];
        char kinds[200], units[16], nin[8], nout[8];
        mlkindsvis(kinds, sizeof kinds, e.kinds + 1);
        tu::snprintf_c(units, sizeof units, "%d", e.units);
        tu::snprintf_c(nin, sizeof nin, "%d", e.nin);
        tu::snprintf_c(nout, sizeof nout, "%d", static_cast<int>(e.nout));
        // An order outside the table falls back to the entry at kOpCount, so optab must hold one
        // more entry after the counted ones.
        const opent_t& o = optab[e.order >= 0 && e.order < kOpCount ? e.order : kOpCount];
        s->printf("| %3d | %3d%c| %d %-5s | %6s | %6s | %c %2s %2s | %d %-20s | %3d %-5s |%s", i, e.opnum,
                  e.opnum == i ? ' ' : '!', e.opnamelen, e.opname, e.varlen ? "var" : "-", units,
                  e.nfromop ? '+' : ' ', nin, nout, e.nkinds, kinds, e.order, o.opname ? o.opname : "",
                  e.opnum == i ? "" : " *** Error ***");
    }
    s->wline(rule);
    return 0;
}

}  // namespace cev
