// Operand texts of constants (the value kinds' word forms) and the
// self-description of a token value.
#include <cstring>

#include "expr/ccg.h"
#include "expr/textbuf.h"
#include "values/cdm.h"

namespace cev {

namespace {
// Shared end of the text methods below. When kindword() reports failure the buffer is emptied, so
// no half-written operand gets into the code. The size test keeps the terminator out of a buffer
// without room.
char* word(char* buf, int size, int kind, const ckv::payload_t& p) noexcept {
    if (ckv::cdm::kindword(buf, size, kind, &p) != 0 && size > 0) buf[0] = '\0';
    return buf;
}
}  // namespace

// The kinds without a payload (this one, textnu and texter) ignore the token, so it may be null.
// The other text methods read it and need a real one.
char* ccg::textna(char* buf, int size, const tok_t*) noexcept {
    return word(buf, size, KV_KNA, ckv::payload_t{});
}
char* ccg::textnu(char* buf, int size, const tok_t*) noexcept {
    return word(buf, size, KV_KNU, ckv::payload_t{});
}
char* ccg::texter(char* buf, int size, const tok_t*) noexcept {
    return word(buf, size, KV_KER, ckv::payload_t{});
}
char* ccg::textsn(char* buf, int size, const tok_t* v) noexcept {
    ckv::payload_t p{};
    p.sn = v->sn;
    return word(buf, size, KV_KSN, p);
}
char* ccg::textsr(char* buf, int size, const tok_t* v) noexcept {
    ckv::payload_t p{};
    p.sr = v->sr;
    return word(buf, size, KV_KSR, p);
}
char* ccg::textpd(char* buf, int size, const tok_t* v) noexcept {
    ckv::payload_t p{};
    p.pd = v->pd;
    return word(buf, size, KV_KPD, p);
}
char* ccg::textpc(char* buf, int size, const tok_t* v) noexcept {
    ckv::payload_t p{};
    p.pc = v->pc;
    return word(buf, size, KV_KPC, p);
}
char* ccg::textda(char* buf, int size, const tok_t* v) noexcept {
    ckv::payload_t p{};
    // A date has no field of its own in the token: it travels in sn and only the payload names it
    // da.
    p.da = v->sn;
    return word(buf, size, KV_KDA, p);
}
char* ccg::textst(char* buf, int size, const tok_t* v) noexcept {
    ckv::payload_t p{};
    // Pointer, count and unit width must go together, because the width decides how the units
    // behind the pointer are read. textmb() uses the same three token fields for its kind.
    p.st = ckv::vst_t{v->st, v->stcount, v->stwidth};
    return word(buf, size, KV_KST, p);
}
char* ccg::textmb(char* buf, int size, const tok_t* v) noexcept {
    ckv::payload_t p{};
    p.mb = ckv::vmb_t{v->st, v->stcount, v->stwidth};
    return word(buf, size, KV_KMB, p);
}
char* ccg::textnn(char* buf, int size, const tok_t* v) noexcept {
    ckv::payload_t p{};
    p.nn = ckv::vnn_t{v->nn1, v->nn2, 0};
    return word(buf, size, KV_KNN, p);
}
char* ccg::textop(char* buf, int size, const tok_t* v) noexcept {
    textbuf(buf, size).put(v->text);
    return buf;
}
char* ccg::textkw(char* buf, int size, const tok_t* v) noexcept {
    textbuf(buf, size).put(v->text);
    return buf;
}
char* ccg::textid(char* buf, int size, const tok_t* v) noexcept {
    textbuf(buf, size).put(v->text);
    return buf;
}

// Gives the operand as the assembler text needs it, while tokentext() describes the token for a
// reader. It returns buf in each case, so literal() can pass the call straight to ln() as an
// argument. A null token and a kind without an operand put no text into the buffer.
char* ccg::operandtext(char* buf, int size, const tok_t* v) noexcept {
    if (!v) {
        textbuf(buf, size);
        return buf;
    }
    switch (v->kind) {
    case TK_NA: return textna(buf, size, v);
    case TK_NU: return textnu(buf, size, v);
    case TK_ER: return texter(buf, size, v);
    case TK_SN: return textsn(buf, size, v);
    case TK_SR: return textsr(buf, size, v);
    case TK_PD: return textpd(buf, size, v);
    case TK_PC: return textpc(buf, size, v);
    case TK_DA: return textda(buf, size, v);
    case TK_ST: return textst(buf, size, v);
    case TK_MB: return textmb(buf, size, v);
    case TK_NN: return textnn(buf, size, v);
    case TK_OP: return textop(buf, size, v);
    case TK_KW: return textkw(buf, size, v);
    case TK_ID: return textid(buf, size, v);
    default: textbuf(buf, size); return buf;
    }
}

// Unlike operandtext() this prefixes the kind: an integer 5 becomes "sn:5". A null token gives
// "null".
char* ccg::tokentext(char* buf, int size, const tok_t* v) noexcept {
    textbuf t(buf, size);
    if (!v) {
        t.put("null");
        return buf;
    }
    switch (v->kind) {
    case TK_NONE: t.put("NONE"); break;
    case TK_NA: t.put("NA"); break;
    case TK_NU: t.put("NU"); break;
    case TK_ER: t.put("ER"); break;
    case TK_SN: t.printf("sn:%d", v->sn); break;
    case TK_SR: t.printf("sr:%f", v->sr); break;
    case TK_PD:
        // The pointer goes through uintptr_t to unsigned long, the type that %lX takes, and is
        // shown as its address and not followed.
        t.printf("pd:%lX", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(v->pd)));
        break;
    case TK_PC:
        t.printf("pc:%lX", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(v->pc)));
        break;
    case TK_DA: t.printf("da:%d", v->sn); break;
    case TK_ST:
        t.printf("st:%d:%d:", v->stcount, v->stwidth);
        // Characters are shown for one-byte units only. "abc" gives "st:3:1:abc", while three
        // two-byte units give just "st:3:2:". The count is passed along, so the output does not
        // hang on a terminator.
        if (v->stwidth == 1) t.put(reinterpret_cast<const char*>(v->st), v->stcount);
        break;
    case TK_MB: t.put("MB"); break;
    case TK_NN: t.put("NN"); break;
    case TK_ID: t.printf("id:%s", v->text); break;
    case TK_OP: t.printf("op:%s", v->text); break;
    case TK_KW: t.printf("kw:%s", v->text); break;
    case TK_LAST: t.put("LAST"); break;
    // A kind not listed above shows its number, so 99 gives "99:?".
    default: t.printf("%d:?", v->kind); break;
    }
    return buf;
}

}  // namespace cev
