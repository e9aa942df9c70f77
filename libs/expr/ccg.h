#pragma once
// The compiler of the expression language: source text -> tokens (scanner
// and literal recognisers) -> "$"-assembly text (parser and code
// generator) -> code units of a cev::cprog (assembler).
//
// One object serves one compile at a time; all scanner and parser state
// lives in the object, so compiles on different objects (an "eval" inside
// a running program) do not disturb each other. Every step is a virtual
// operation so that a host can refine it.
//
// The source is read one character per getchar call through a reader
// callback (cabsnext over a cabsemi, which appends ";"). Errors are message
// lines "Error: (line %d, pos %d) %s" or recogniser reports; every error is
// counted in nerr and the compile then fails with nothing written into the
// program.
#include <cstdint>
#include <string>

#include "expr/kit.h"
#include "expr/prog.h"
#include "expr/scope.h"
#include "textutil/logsink_fwd.h"
#include "values/kvtypes.h"

namespace cmrf {
class cbase;
}
namespace cab {
class cbase;
}

namespace cev {

class ccg;
class cdbi;
struct tok_t;

// Token check callback: (token value, token text, token code); 0 refuses.
using vocabcheckfn = int (*)(tok_t* value, const char* text, int token);
// Reader: (context, compiler) -> next character, 0 or -1 at the end.
using readfn = int (*)(void* context, ccg* cg);

// Token codes.
enum : int {
    T_SEMI = 258,
    T_KEY_IF,
    T_KEY_WHILE,
    T_KEY_DO,
    T_KEY_REPEAT,
    T_KEY_LOOP,
    T_KEY_UNTIL,
    T_KEY_FOR,
    T_KEY_FORLOOP,
    T_KEY_SWITCH,
    T_KEY_THEN,
    T_KEY_ELSE,
    T_KEY_ELSEIF,
    T_KEY_CASE,
    T_KEY_DEFAULT,
    T_BOP_COMMA = 273,
    T_BOP_ASGN,
    T_BOP_AADD,
    T_BOP_ASUB,
    T_BOP_AMUL,
    T_BOP_ADIV,
    T_BOP_AMOD,
    T_BOP_APGE,
    T_BOP_APCE,
    T_BOP_AAND,
    T_BOP_AIOR,
    T_BOP_AXOR,
    T_BOP_ASHL,
    T_BOP_ASHR,
    T_BOP_APWR,
    T_QOP_QMARK = 288,
    T_TOP_QMARK,
    T_QOP_COLON,
    T_TOP_COLON,
    T_BOP_COE = 292,
    T_BOP_CAT,
    T_BOP_XOR,
    T_BOP_IOR,
    T_BOP_AND,
    T_TOP_DOTDOT,
    T_BOP_SHL = 298,
    T_BOP_SHR,
    T_BOP_CMP,
    T_BOP_CLT = 301,
    T_BOP_CLE,
    T_BOP_CEQ,
    T_BOP_CGE,
    T_BOP_CGT,
    T_BOP_CNE,
    T_BOP_ADD = 307,
    T_BOP_SUB,
    T_BOP_MUL,
    T_BOP_DIV,
    T_BOP_MOD,
    T_BOP_PGE,
    T_BOP_PCE,
    T_BOP_PWR,
    T_UOP_INC = 315,
    T_UOP_DEC,
    T_UOP,
    T_UOP_YES,
    T_UOP_NOT,
    T_UOP_INV,
    T_UOP_PARJ,
    T_KONST = 322,
    T_NMC,
    T_KONST_NA = 324,
    T_KONST_NU,
    T_KONST_ER,
    T_KONST_SN,
    T_KONST_SR,
    T_KONST_PD,
    T_KONST_PC,
    T_KONST_DA,
    T_KONST_ST,
    T_KONST_MB,
    T_KONST_NN,
    T_OP_ROUND = 335,
    T_CL_ROUND,
    T_OP_ARRAY,
    T_CL_ARRAY,
    T_OP_CURLY,
    T_CL_CURLY,
    T_PARC = 341,
    T_IDENT = 342,
    T_DBICOLNO,
    T_VRF,
    T_LXPR,
    T_KEY_SUB = 346,
    T_KEY_GVAR,
    T_KEY_PARAM,
    T_KEY_VAR,
    // A character that starts no token; the parser refuses it.
    T_STRAY = 350,
};

// Kinds of a token value.
enum : int {
    TK_NONE = 0,
    TK_NA,
    TK_NU,
    TK_ER,
    TK_SN,
    TK_SR,
    TK_PD,
    TK_PC,
    TK_DA,
    TK_ST,
    TK_MB,
    TK_NN,
    TK_ID = 12,
    TK_OP = 13,
    TK_KW = 14,
    TK_REF = 15,
    TK_LAST = 16,
};

// Bytes of a string value, terminating zero character included.
inline constexpr int kTokSt = 400;
// Longest kept identifier, operator or keyword text.
inline constexpr int kTokText = 119;

// The token value record: one per token and per grammar symbol.
struct tok_t {
    int token = 0;
    int kind = TK_NONE;
    std::int32_t sn = 0;      // SN, DA
    double sr = 0;            // SR
    void* pd = nullptr;       // PD
    ckv::vpc_t pc = nullptr;  // PC
    std::int64_t nn1 = 0;     // NN
    std::int32_t nn2 = 0;
    std::int32_t stcount = 0;  // ST, MB: characters and their width
    std::int32_t stwidth = 1;
    unsigned char st[kTokSt] = {};
    char text[kTokText + 1] = {};  // identifier, operator, keyword
    std::int32_t col = -1;         // host column
    const cbr* node = nullptr;     // name-tree node (constant or function)
    // A variable: reference and value lines (each ending with a newline),
    // scope letter and index.
    char ref[420] = {};
    char val[420] = {};
    char scope = '?';
    std::int32_t index = -1;
};

class ccg {
public:
    // ---- fields ----------------------------------------------------------------
    int line = 0;    // newlines read in this compile
    int column = 0;  // characters since the last newline or return
    int maxlabel = 0;
    int slevel = 0;
    clxl::cbase* sink = nullptr;  // message sink; null: standard output
    int nerr = 0;
    cprog* prog;
    scopes_t* scopes;
    cdbi* dbi;
    vocabcheckfn check;
    int listing = 0;  // 0x1 code listing, 0x2/0x4 assembler pass tables

    ccg(cprog* prog, scopes_t* scopes, cdbi* dbi, vocabcheckfn check) noexcept;
    ccg(const ccg&) = delete;
    ccg& operator=(const ccg&) = delete;
    virtual ~ccg();

    // ---- characters ---------------------------------------------------------
    virtual int prechar(int* cell, readfn reader, void* context) noexcept;
    virtual int readchar(int* cell, readfn reader, void* context) noexcept;
    virtual int postchar(int* cell, readfn reader, void* context) noexcept;
    virtual int getchar(readfn reader, void* context) noexcept;

    // ---- token values and recognisers ------------------------------------
    // Joins two strings at the wider width (at most 399 / width characters).
    virtual int catstr(tok_t* target, const tok_t* first, const tok_t* second) noexcept;
    virtual int copykonst(tok_t* target, const tok_t* source) noexcept;
    virtual int settoken(tok_t* v, int code, int kind) noexcept;
    // Reports a failed literal "On closer look, ..." when status is not 0.
    virtual int checklit(tok_t* v, const char* text, int cls, std::intptr_t extra, int status,
                         const char* sname, const char* lname) noexcept;
    virtual int litna(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litnu(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int liter(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litint(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litreal(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litdate(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litmonth(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litstr(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litpair(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litop(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litident(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int litpragma(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;
    virtual int classify(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept;

    // ---- operand texts (buf of size bytes; return buf) ----------------------
    virtual char* textna(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textnu(char* buf, int size, const tok_t* v) noexcept;
    virtual char* texter(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textsn(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textsr(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textpd(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textpc(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textda(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textst(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textmb(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textnn(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textop(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textkw(char* buf, int size, const tok_t* v) noexcept;
    virtual char* textid(char* buf, int size, const tok_t* v) noexcept;
    virtual char* operandtext(char* buf, int size, const tok_t* v) noexcept;
    // "NONE", "sn:%ld", "st:%ld:%ld:%s", ...; "null" for no record.
    virtual char* tokentext(char* buf, int size, const tok_t* v) noexcept;

    // ---- scanner ------------------------------------------------------------
    virtual int scanbegin() noexcept;
    // The next token code (0 at the end, 1 for a refused token).
    virtual int evcgyylex(tok_t* value, void* location, readfn reader, void* context) noexcept;
    virtual int scanend() noexcept;
    virtual int scanwrap() noexcept;

    // ---- passes -------------------------------------------------------------------
    virtual int error(const char* text) noexcept;
    // 0 accepted, 1 refused, 2 parser stack exhausted.
    virtual int parse(std::string* out, readfn reader, void* context) noexcept;
    virtual int initpass(std::string* out, readfn reader, void* context, int result) noexcept;
    virtual int parsepass(std::string* out, readfn reader, void* context, int result) noexcept;
    virtual int checkpass(std::string* out, readfn reader, void* context, int result) noexcept;
    virtual int translate(std::string* out, readfn reader, void* context) noexcept;
    // 1 when the token is accepted (no callback, or the callback said so).
    virtual int tokencheck(tok_t* value, const char* text, int token) noexcept;
    virtual int compilestream(cab::cbase* stream) noexcept;
    // 0 when compiled into prog, -1 on any failure (prog untouched).
    virtual int compile(readfn reader, void* context) noexcept;
    virtual int write(const char* text, int length) noexcept;
    virtual int writeline(const char* text, int length) noexcept;
    virtual cmrf::cbase* memmgr() noexcept;
    virtual void* alloc(int count, int size) noexcept;
    virtual void* realloc(void* block, int count, int size) noexcept;
    virtual int free(void* block) noexcept;

    // ---- helpers --------------------------------------------------------------
    int newlabel() noexcept { return maxlabel++; }
    int newlabels() noexcept {
        const int l = maxlabel;
        maxlabel += 2;
        return l;
    }
    // Compiles a text (followed by ";").
    int compiletext(const char* text) noexcept;
    // "ev.cg{ inch %ld:%ld, maxlabel %ld, slevel %ld, nerr %ld, prog %s, mrf %s }";
    // buf holds size bytes.
    char* vis(char* buf, int size) noexcept;
    // Sets the message sink (null: standard output); the old one.
    clxl::cbase* setsink(clxl::cbase* s) noexcept {
        clxl::cbase* o = sink;
        sink = s;
        return o;
    }

    // Names other parts of the system use.
    int checkword(tok_t* value, const char* text, int token) noexcept {
        return tokencheck(value, text, token);
    }
    int recogid(tok_t* v, const char* text, int cls, std::intptr_t extra) noexcept {
        return litident(v, text, cls, extra);
    }
    int wline(const char* text, int length) noexcept { return writeline(text, length); }

    // Set when the scanner met a failure it cannot continue from.
    int scanfault = 0;

private:
    friend class cgram;
    struct scanstate* scan_ = nullptr;
};

// Counts an error and writes the formatted message (at most 1999
// characters) through writeline.
int cgprintf(ccg* cg, const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));
// The same without counting.
int cgprintfq(ccg* cg, const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));

}  // namespace cev
