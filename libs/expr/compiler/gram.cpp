// The parser and code generator: one token of lookahead, operator
// precedence from the loosest to the tightest
//   ,  assignments (right)  ?: ?? :: (right)  || or  && and  ^ xor  | ior
//   & iand  << >>  comparisons <=> range  + -  * / % %% %%%  ** (right)
//   unary operators
// Every construct leaves one value; each grammar symbol carries its
// "$"-assembly text, and a construct takes its labels from maxlabel once
// its parts are read, as a bottom-up parser would.
//
// The nesting limit is counted as the symbols a bottom-up parser would hold
// on its stack (at most 200); deeper texts fail with "memory exhausted".
// A syntax error is reported once; the tokens up to the next ";" are read
// (so that their own errors are reported) and the text is refused.
//
// Locals carry the block number -1: an inner block's locals stay visible
// up to the end of the outermost block, which frees the whole frame
// ("$lquit") and empties the local table.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "expr/ccg.h"
#include "expr/kit.h"
#include "expr/opdefs.h"
#include "expr/sfoe.h"
#include "textutil/clocale.h"
#include "values/kv.h"

namespace cev {

namespace {
// A hold fails as soon as the depth reaches this value. The limit also bounds the C++ recursion of
// the parser, because nested constructs take a hold before they descend.
constexpr int kMaxDepth = 200;
}

// Recursive descent parser for one text. The methods return their construct's code as lines of
// text, or append it to a string, and the caller puts these pieces together. Failure is kept in
// bad_ and not in the returned text: an empty string alone tells nothing, so callers test bad_ or
// use expect() before they go on.
class cgram {
public:
    cgram(ccg* cg, readfn rd, void* cx) noexcept : cg_(cg), rd_(rd), cx_(cx) {}

    // Returns 0 with the code, 2 when the nesting limit was hit and 1 for the other failures. On
    // failure the output is a small program that yields the error value, not the code gathered so
    // far. Only a syntax error reads on to the end of the statement.
    int run(std::string* out) noexcept {
        std::string code = program();
        if (bad_ == 1) skip();
        // A declaration that failed half-way returns without its endwto(), so the scopes are
        // closed here.
        if (bad_ && cg_->scopes) cg_->scopes->endwto();
        if (bad_) {
            if (out) *out = "$err\n$pope\n$stop\n";
            return bad_ == 2 ? 2 : 1;
        }
        if (out) *out = std::move(code);
        return 0;
    }

private:
    ccg* cg_;
    readfn rd_;
    void* cx_;
    tok_t la_;
    // -1 means that no token is waiting, and 0 is the end of the input. take() only sets this
    // mark: the fields of la_ stay valid until the next peek() scans over them, so whatever is
    // needed from a token must be copied before that.
    int lacode_ = -1;
    int depth_ = 1;
    int bad_ = 0;  // 1 syntax error, 2 stack exhausted, 3 scanner failure

    // ---- tokens ---------------------------------------------------------------
    int scan() noexcept {
        lacode_ = cg_->evcgyylex(&la_, nullptr, rd_, cx_);
        // An earlier failure is kept, since its kind decides the result of run() and whether
        // skip() is called.
        if (cg_->scanfault && !bad_) bad_ = 3;
        return lacode_;
    }
    // After a failure this answers 0, just like the end of the input, so that the parsing loops
    // run out. Code that gives 0 a meaning of its own must test bad_ as well, as program() does.
    int peek() noexcept {
        if (bad_) return 0;
        if (lacode_ < 0) scan();
        return bad_ ? 0 : lacode_;
    }
    void take() noexcept { lacode_ = -1; }
    // Only the first failure is reported. The callers further up may call this again while they
    // unwind.
    void syntax() noexcept {
        if (bad_) return;
        cg_->error("syntax error");
        bad_ = 1;
    }
    // Once bad_ is set peek() gives 0, which matches none of the codes asked for, so the answer is
    // 0 without a second message. Callers can therefore parse a part and let the following
    // expect() catch its failure too.
    int expect(int code) noexcept {
        if (peek() != code) {
            syntax();
            return 0;
        }
        take();
        return 1;
    }
    // The rest of the statement after a syntax error.
    void skip() noexcept {
        // The scanner is called directly because peek() no longer reads once bad_ is set. The
        // token that caused the error is looked at first: if it is the ";" itself, nothing more is
        // read. The guard bounds the loop.
        for (int guard = 0; guard < 1000000; ++guard) {
            if (lacode_ < 0) {
                lacode_ = cg_->evcgyylex(&la_, nullptr, rd_, cx_);
                if (cg_->scanfault) return;
            }
            if (lacode_ == T_SEMI || lacode_ == 0) return;
            lacode_ = -1;
        }
    }

    // Symbols held while a part is read.
    struct hold {
        cgram& g;
        int n;
        // Must be a named local, so that the symbols stay counted until the scope ends. The
        // message appears only if nothing has failed before.
        hold(cgram& gr, int k) noexcept : g(gr), n(k) {
            g.depth_ += n;
            if (g.depth_ >= kMaxDepth && !g.bad_) {
                g.cg_->error("memory exhausted");
                g.bad_ = 2;
            }
        }
        // Gives back what the constructor took, so the early returns of the parsing methods keep
        // the depth balanced.
        ~hold() { g.depth_ -= n; }
    };

    // The code of "cond ? yes : no" after the condition's own code in out:
    // yes runs when the condition holds, no otherwise.
    void either(std::string& out, const std::string& yes, const std::string& no) noexcept {
        // One call reserves two neighbouring labels, A and A + 1. With A = 3 the lines are $mft,
        // $jrf :3, yes, $jr :4, :3, no, :4. Both parts must leave exactly one value, or the stack
        // height at the last label would depend on the path taken.
        const int A = cg_->newlabels();
        ln(out, "$mft");
        ln(out, "$jrf :%d", A);
        out += yes;
        ln(out, "$jr :%d", A + 1);
        ln(out, ":%d", A);
        out += no;
        ln(out, ":%d", A + 1);
    }

    // ---- text helpers ----------------------------------------------------------
    // One code line of at most 599 characters. Most lines are a bare
    // mnemonic, "%s" of one or a mnemonic and "%s" of its operand: those
    // are copied without formatting, which is much of the compile's time
    // otherwise.
    static void ln(std::string& s, const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3))) {
        constexpr std::size_t kMax = 599;
        const char* pct = std::strchr(fmt, '%');
        if (!pct) {
            // Without a "%" the format is copied as it stands, so a text with "%%" does not come
            // this way.
            s.append(fmt, std::min(std::strlen(fmt), kMax));
            s.push_back('\n');
            return;
        }
        char buf[kMax + 1];
        va_list ap;
        va_start(ap, fmt);
        const std::size_t pre = static_cast<std::size_t>(pct - fmt);
        // Taken only when the first "%" begins a "%s" that ends the format. The limit covers the
        // whole line: for "$sci %s" the prefix takes 5 characters and leaves 594 for the operand.
        if (pct[1] == 's' && pct[2] == '\0' && pre <= kMax) {
            const char* a = va_arg(ap, const char*);
            va_end(ap);
            if (!a) a = "(null)";
            s.append(fmt, pre);
            s.append(a, std::min(std::strlen(a), kMax - pre));
            s.push_back('\n');
            return;
        }
        const int n = tu::vsnprintf_c(buf, sizeof buf, fmt, ap);
        va_end(ap);
        if (n > 0)
            s.append(buf, static_cast<std::size_t>(n < static_cast<int>(sizeof buf) ? n : sizeof buf - 1));
        s.push_back('\n');
    }

    // The tokens that can begin an expression. optlist() decides with this whether an optional
    // part is there, so it must agree with unary() and primary(): a token handled there but
    // missing here would make a loop body that starts with it look absent.
    static int canstart(int t) noexcept {
        switch (t) {
        case T_OP_ROUND:
        case T_OP_ARRAY:
        case T_OP_CURLY:
        case T_KEY_IF:
        case T_KEY_WHILE:
        case T_KEY_FOR:
        case T_KEY_DO:
        case T_KEY_REPEAT:
        case T_VRF:
        case T_LXPR:
        case T_PARC:
        case T_NMC:
        case T_DBICOLNO:
        case T_BOP_ADD:
        case T_BOP_SUB:
        case T_UOP_PARJ:
        case T_UOP_YES:
        case T_UOP_NOT:
        case T_UOP_INV:
        case T_UOP_INC:
        case T_UOP_DEC: return 1;
        default: return t >= T_KONST_NA && t <= T_KONST_NN;
        }
    }

    // Binding strength of a token after an operand: higher binds tighter, and 0 means it is no
    // binary operator and ends the expression. Comma and the assignments get 0 on purpose, as
    // list() and variableto() handle them.
    static int level(int t) noexcept {
        switch (t) {
        case T_TOP_QMARK:
        case T_QOP_QMARK: return 3;
        case T_BOP_COE: return 4;
        case T_BOP_CAT: return 5;
        case T_BOP_XOR: return 6;
        case T_BOP_IOR: return 7;
        case T_BOP_AND: return 8;
        case T_BOP_SHL:
        case T_BOP_SHR: return 9;
        case T_BOP_CMP:
        case T_BOP_CLT:
        case T_BOP_CLE:
        case T_BOP_CEQ:
        case T_BOP_CGE:
        case T_BOP_CGT:
        case T_BOP_CNE: return 10;
        case T_BOP_ADD:
        case T_BOP_SUB: return 11;
        case T_BOP_MUL:
        case T_BOP_DIV:
        case T_BOP_MOD:
        case T_BOP_PGE:
        case T_BOP_PCE: return 12;
        case T_BOP_PWR: return 13;
        default: return 0;
        }
    }

    // The mnemonic of an operator token, from the opcode lists of
    // expr/opdefs.h; "$ill" for a token that names no opcode.
    static const char* mnemonic(int t) noexcept {
        // Each entry of the two opcode lists becomes one case that returns "$" and the entry's
        // name. A token that appears twice in them would be a duplicate case and fail to build.
        switch (t) {
#define MX_EV_MNEMONIC(name, token, ...) \
    case token: return "$" #name;
            MX_EV_BINOPS(MX_EV_MNEMONIC)
            MX_EV_ASGNOPS(MX_EV_MNEMONIC)
#undef MX_EV_MNEMONIC
        case T_BOP_ASGN: return "$asgn";
        default: return "$ill";
        }
    }
    // Relies on the token numbers of the comparisons being contiguous from T_BOP_CLT to T_BOP_CNE.
    static int iscmp(int t) noexcept { return t >= T_BOP_CLT && t <= T_BOP_CNE; }

    // ---- program and statements -----------------------------------------------
    std::string program() noexcept {
        const int t = peek();
        if (t == 0 && !bad_) return "$zero\n$stop\n";
        // An empty text given to compiletext() arrives as a single ";", because the input stream
        // adds one. It counts as an empty program with the value zero.
        if (t == T_SEMI) {
            take();
            if (peek() == 0 && !bad_) return "$zero\n$stop\n";
            syntax();
            return {};
        }
        std::string s = statements(0);
        if (bad_) return {};
        if (peek() != 0) {
            syntax();
            return {};
        }
        s += "$pope\n$stop\n";
        return s;
    }

    // Declarations come first; one after the first statement is a syntax error. Each statement
    // ends with ";", and its value is popped before the next one, so "a; b;" gives the code of a,
    // $pop, the code of b, and one value remains.
    std::string statements(int inblock) noexcept {
        hold h(*this, 1);
        int ndecl = 0;
        for (;;) {
            const int t = peek();
            if (t != T_KEY_VAR && t != T_KEY_GVAR && t != T_KEY_PARAM) break;
            declaration(t);
            if (bad_) return {};
            ++ndecl;
        }
        const int endtok = inblock ? T_CL_CURLY : 0;
        std::string s;
        int n = 0;
        while (!bad_ && peek() != endtok) {
            if (n) s += "$pop\n";
            s += list();
            if (bad_ || !expect(T_SEMI)) return {};
            ++n;
        }
        if (bad_) return {};
        // Declarations alone are worth zero, so that a block still leaves its one value. A block
        // with nothing in it is refused.
        if (n == 0) {
            if (ndecl == 0) {
                syntax();
                return {};
            }
            s = "$zero\n";
        }
        return s;
    }

    // Produces no code and only enters names into the scopes. A parameter goes to 'p', a "var"
    // inside a block to 'l', and a "var" outside of blocks or a "gvar" to 'g'.
    void declaration(int head) noexcept {
        hold h(*this, 1);
        take();
        char letter = 'g';
        if (head == T_KEY_PARAM)
            letter = 'p';
        else if (head == T_KEY_VAR && cg_->slevel > 0)
            letter = 'l';
        scopes_t* sc = cg_->scopes;
        if (sc) sc->setwto(letter);
        for (;;) {
            if (peek() != T_IDENT) {
                syntax();
                return;
            }
            tok_t name;
            // The name must be saved now, because the peek() below may scan the next token into
            // la_.
            std::memcpy(name.text, la_.text, sizeof name.text);
            take();
            // An integer after the name gives its size and is optional: in "x 10, y" the sizes are
            // 10 and 1.
            std::int32_t size = 1;
            if (peek() == T_KONST_SN) {
                size = la_.sn;
                take();
            }
            // A name the scopes refuse (full table) fails the compile here.
            const int r = sc ? sc->declare(name.text, -1, size) : -1;
            if (r < 0) cg_->checklit(&name, name.text, 'i', 0, -1, "decl", "declaration");
            const int t = peek();
            if (t == T_BOP_COMMA) {
                take();
                continue;
            }
            if (t == T_SEMI) {
                take();
                if (sc) sc->endwto();
                return;
            }
            syntax();
            return;
        }
    }

    // The comma operator: the value on the left is popped before the right part runs, so "a, b" is
    // worth b. The hold ends with each round, so a long list does not use up the nesting limit.
    std::string list() noexcept {
        std::string s = expr();
        while (!bad_ && peek() == T_BOP_COMMA) {
            take();
            hold h(*this, 2);
            std::string e = expr();
            s += "$pop\n";
            s += e;
        }
        return s;
    }

    // Unlike the other constructs this leaves no value: either there is no code, or the list's
    // value is popped. The loops depend on it, since anything left over would cover their pass
    // counter.
    std::string optlist() noexcept {
        if (!canstart(peek())) return {};
        std::string s = list();
        s += "$pop\n";
        return s;
    }

    std::string expr() noexcept { return binary(3); }

    // ---- operators ------------------------------------------------------------------
    std::string binary(int minlev) noexcept {
        std::string s;
        binaryto(s, minlev);
        if (bad_) return {};
        return s;
    }

    // binary(minlev)'s code appended to out, so that an operand's code is
    // written where it stays instead of being copied there (what it
    // appended is of no use once bad_ is set).
    void binaryto(std::string& out, int minlev) noexcept {
        // The output may already hold code of the enclosing expression. This marks where the
        // present operand begins, so that only the operand is lifted out when an operator has to
        // wrap it.
        const std::size_t from = out.size();
        unaryto(out);
        for (;;) {
            if (bad_) return;
            const int t = peek();
            const int lev = level(t);
            // An operator looser than minlev is left for the caller. In "a + b * c" the right side
            // of "+" is read with minlev 12 and takes "*" with it. In "a - b - c" the second "-"
            // has level 11 and goes back, which groups to the left.
            if (lev == 0 || lev < minlev) return;
            take();
            hold h(*this, 2);
            if (t == T_TOP_QMARK) {
                // The middle part is bracketed by "?" and ":" and may be a whole expression. The
                // last part is read from level 3, so "a ? b : c ? d : e" groups as a ? b : (c ? d
                // : e).
                std::string a = expr();
                if (!expect(T_TOP_COLON)) return;
                hold h2(*this, 2);
                std::string b = binary(3);
                if (bad_) return;
                either(out, a, b);
            } else if (t == T_QOP_QMARK) {
                // nzp() writes a line ahead of the selector's code, so that code is taken out of
                // the output and handed over.
                std::string left = out.substr(from);
                out.resize(from);
                out += nzp(std::move(left));
            } else if (t == T_BOP_COE || t == T_BOP_CAT) {
                // Short circuit. The left value is made a truth value and duplicated, the jump
                // uses up the copy, and on the jump the original stays as the result. Otherwise it
                // is popped and the right side takes its place. The label stands after the second
                // $mft because the left value has already been through the first.
                std::string y = binary(lev + 1);
                if (bad_) return;
                const int A = cg_->newlabel();
                ln(out, "$mft");
                ln(out, "$dup");
                ln(out, "%s :%d", t == T_BOP_COE ? "$jrt" : "$jrf", A);
                ln(out, "$pop");
                out += y;
                ln(out, "$mft");
                ln(out, ":%d", A);
            } else if (iscmp(t) && peek() == T_BOP_IOR) {
                // A comparison followed directly by "|" begins a range test. range() needs the
                // left side as a string of its own to build on.
                std::string left = out.substr(from);
                out.resize(from);
                out += range(std::move(left), t);
            } else {
                // Power passes its own level on, so "a ** b ** c" groups as a ** (b ** c). The
                // other operators ask for one level more and group to the left.
                binaryto(out, t == T_BOP_PWR ? 13 : lev + 1);
                if (bad_) return;
                ln(out, "%s", mnemonic(t));
            }
        }
    }

    // x c1 | c2 lo .. hi
    std::string range(std::string x, int c1) noexcept {
        // "x > | <= 1 .. 5" tests x > 1 and x <= 5 while evaluating x once. The duplicate serves
        // the first comparison and the original the second. If the first fails, the upper bound is
        // not evaluated, and the original is popped and replaced by $false, so both paths leave
        // one value.
        take();  // "|"
        const int c2 = peek();
        if (!iscmp(c2)) {
            syntax();
            return {};
        }
        take();
        hold h(*this, 2);
        std::string lo = expr();
        if (!expect(T_TOP_DOTDOT)) return {};
        hold h2(*this, 2);
        // Read from the level of "+", so "1 .. n + 1" takes the sum as its upper bound, while a
        // comparison that follows applies to the result of the range test.
        std::string hi = binary(11);
        if (bad_) return {};
        const int A = cg_->newlabels();
        ln(x, "$dup");
        x += lo;
        ln(x, "%s", mnemonic(c1));
        ln(x, "$mft");
        ln(x, "$jrf :%d", A);
        x += hi;
        ln(x, "%s", mnemonic(c2));
        ln(x, "$mft");
        ln(x, "$jr :%d", A + 1);
        ln(x, ":%d", A);
        ln(x, "$pop");
        ln(x, "$false");
        ln(x, ":%d", A + 1);
        return x;
    }

    // s ?? b :: c :: d [:: e]: negative, zero, positive, other.
    std::string nzp(std::string s) noexcept {
        // The selector's code comes in as s; its operator has been read. The parts are all parsed
        // before a label is taken. Each part becomes a branch that leaves one value and jumps to
        // the common exit G.
        std::string b = expr();
        if (!expect(T_QOP_COLON)) return {};
        hold h(*this, 2);
        std::string c = expr();
        if (!expect(T_QOP_COLON)) return {};
        hold h2(*this, 2);
        std::string d = binary(3);
        if (bad_) return {};
        std::string e;
        int five = 0;
        if (peek() == T_QOP_COLON) {
            take();
            hold h3(*this, 2);
            e = binary(3);
            if (bad_) return {};
            five = 1;
        }
        // L4 is the target for "other" in both forms: it marks the part e when there is one and a
        // generated $zero when there is not.
        const int L1 = cg_->newlabel(), L2 = cg_->newlabel(), L3 = cg_->newlabel();
        const int L4 = cg_->newlabel();  // the default label when e is missing
        const int G = cg_->newlabel();
        char dl[24];
        if (five)
            std::strcpy(dl, "--");
        else
            tu::snprintf_c(dl, sizeof dl, ":%d", L4);
        std::string out;
        ln(out, ";---------- nzp %s :%d", dl, G);
        out += s;
        ln(out, "$mcmp");
        ln(out, "$jrcmp :%d :%d :%d :%d", L1, L2, L3, L4);
        // Without a fifth part the zero branch is placed right behind the jump table, and the loop
        // below then writes three branches and not four.
        if (!five) {
            ln(out, ":%d", L4);
            ln(out, "$zero");
            ln(out, "$jr :%d", G);
        }
        const std::string* parts[4] = {&b, &c, &d, &e};
        const int labels[4] = {L1, L2, L3, L4};
        for (int i = 0; i < (five ? 4 : 3); ++i) {
            ln(out, ":%d", labels[i]);
            out += *parts[i];
            ln(out, "$jr :%d", G);
        }
        ln(out, ":%d", G);
        ln(out, ";---------- nzp %s :%d", dl, G);
        return out;
    }

    // unary()'s code appended to out; a variable goes straight in.
    void unaryto(std::string& out) noexcept {
        // A variable is appended directly, which saves a temporary string for a very frequent
        // operand. For the rest, an empty output takes over the returned string without copying
        // its text.
        if (peek() == T_LXPR)
            variableto(out);
        else if (out.empty())
            out = unary();
        else
            out += unary();
    }

    std::string unary() noexcept {
        const int t = peek();
        const char* op = nullptr;
        switch (t) {
        // Unary plus is accepted but adds no code: the empty text is skipped below.
        case T_BOP_ADD: op = ""; break;
        case T_BOP_SUB: op = "$neg"; break;
        case T_UOP_PARJ: op = "$parj"; break;
        case T_UOP_YES: op = "$mft"; break;
        case T_UOP_NOT: op = "$not"; break;
        case T_UOP_INV: op = "$inv"; break;
        case T_UOP_INC:
        case T_UOP_DEC: {
            take();
            hold h(*this, 1);
            // The prefix forms need a variable right behind them, so "++(x)" is a syntax error.
            if (peek() != T_LXPR) {
                syntax();
                return {};
            }
            // The reference lines are used here and not the value lines, because the instruction
            // that follows has to store the new value.
            std::string s = la_.ref;
            take();
            ln(s, "%s", t == T_UOP_INC ? "$linc" : "$ldec");
            return s;
        }
        default: return primary();
        }
        take();
        hold h(*this, 1);
        // The operand is another unary expression and not a binary one, so "-a ** b" is (-a) ** b.
        // The operator's line follows its operand: in "-!x" the $not comes before the $neg.
        std::string x = unary();
        if (bad_) return {};
        if (*op) ln(x, "%s", op);
        return x;
    }

    std::string primary() noexcept {
        if (bad_) return {};
        const int t = peek();
        switch (t) {
        case T_OP_ROUND:
        case T_OP_ARRAY: {
            take();
            hold h(*this, 1);
            // Round and square brackets both only group, but must close with their own kind.
            // Inside is a single expression, so "(a, b)" is a syntax error.
            std::string e = expr();
            if (!expect(t == T_OP_ROUND ? T_CL_ROUND : T_CL_ARRAY)) return {};
            return e;
        }
        case T_OP_CURLY: return block();
        case T_KEY_IF: take(); return ifrest();
        case T_KEY_WHILE: return whileloop();
        case T_KEY_FOR: return forloop();
        case T_KEY_DO:
        case T_KEY_REPEAT: return doloop(t);
        case T_VRF: return call();
        case T_LXPR: return variable();
        case T_PARC: {
            take();
            return "$parc\n";
        }
        case T_NMC: return namedconst();
        case T_DBICOLNO: {
            // Saved before the peek() for "=" replaces the token. A plain "=" turns the column
            // into a store of the value on its right; otherwise it is read.
            const std::int32_t col = la_.col;
            take();
            std::string s;
            if (peek() == T_BOP_ASGN) {
                take();
                hold h(*this, 2);
                s = expr();
                if (bad_) return {};
                ln(s, "$scol %d", col);
            } else {
                ln(s, "$gcol %d", col);
            }
            return s;
        }
        default:
            if (t >= T_KONST_NA && t <= T_KONST_NN) return literal();
            syntax();
            return {};
        }
    }

    // After "if" or "elseif": (k) t [else part].
    std::string ifrest() noexcept {
        // The keyword is already taken. An "elseif" recurses and becomes the whole else part, so a
        // chain nests one level per link and counts against the depth limit. The condition may be
        // a comma list, of which the last value decides.
        hold h(*this, 2);
        if (!expect(T_OP_ROUND)) return {};
        std::string k = list();
        if (!expect(T_CL_ROUND)) return {};
        hold h2(*this, 2);
        // The then-branch (and an else-branch) ends at a comma.
        std::string th = expr();
        if (bad_) return {};
        std::string el;
        const int t = peek();
        if (t == T_KEY_ELSE) {
            take();
            hold h3(*this, 1);
            el = expr();
        } else if (t == T_KEY_ELSEIF) {
            take();
            hold h3(*this, 1);
            el = ifrest();
        } else {
            // A missing else is worth zero, as both paths must leave one value.
            el = "$zero\n";
        }
        if (bad_) return {};
        either(k, th, el);
        return k;
    }

    std::string whileloop() noexcept {
        take();
        hold h(*this, 2);
        if (!expect(T_OP_ROUND)) return {};
        std::string k = list();
        if (!expect(T_CL_ROUND)) return {};
        hold h2(*this, 2);
        std::string b = optlist();
        if (bad_) return {};
        // A while loop is a for loop with empty start, step and final parts.
        return loopcode({}, k, b, {}, {});
    }

    std::string forloop() noexcept {
        take();
        hold h(*this, 2);
        if (!expect(T_OP_ROUND)) return {};
        std::string i = optlist();
        if (!expect(T_SEMI)) return {};
        hold h2(*this, 2);
        std::string k = list();
        if (!expect(T_SEMI)) return {};
        hold h3(*this, 2);
        std::string s = optlist();
        std::string f;
        // An optional fourth part of the header. Its code stands behind the exit label, so it runs
        // once when the condition fails.
        if (!bad_ && peek() == T_SEMI) {
            take();
            f = optlist();
        }
        if (!expect(T_CL_ROUND)) return {};
        hold h4(*this, 2);
        std::string b = optlist();
        if (bad_) return {};
        return loopcode(i, k, b, s, f);
    }

    // i, $zero, A, k, $jrf B, $incr, b, s, $jr A, B, f
    std::string loopcode(const std::string& i, const std::string& k, const std::string& b,
                         const std::string& s, const std::string& f) noexcept {
        // The loop's value is its number of passes: $zero starts a counter and $incr raises it
        // before each body. The condition's value is used up by $jrf, and the other parts pop
        // theirs, so the counter is on top again at each $incr. Three passes leave 3, and a
        // condition that fails at once leaves 0.
        const int A = cg_->newlabels();
        std::string out = i;
        ln(out, "$zero");
        ln(out, ":%d", A);
        out += k;
        ln(out, "$jrf :%d", A + 1);
        ln(out, "$incr");
        out += b;
        out += s;
        ln(out, "$jr :%d", A);
        ln(out, ":%d", A + 1);
        out += f;
        return out;
    }

    std::string doloop(int t) noexcept {
        take();
        hold h(*this, 1);
        std::string b = list();
        if (bad_) return {};
        // A ";" between the body and the closing keyword is allowed but not needed.
        if (peek() == T_SEMI) take();
        if (!expect(t == T_KEY_DO ? T_KEY_WHILE : T_KEY_UNTIL)) return {};
        hold h2(*this, 3);
        std::string k = expr();
        if (bad_) return {};
        // One label is enough, as the loop is left by falling through the last jump. "do" goes
        // back while the condition is true and "repeat" while it is false. The body stands before
        // the test, so the pass count left as the value is at least 1.
        const int A = cg_->newlabel();
        std::string out;
        ln(out, "$zero");
        ln(out, ":%d", A);
        ln(out, "$incr");
        out += b;
        ln(out, "$pop");
        out += k;
        ln(out, "$mft");
        ln(out, "%s :%d", t == T_KEY_DO ? "$jrt" : "$jrf", A);
        return out;
    }

    std::string block() noexcept {
        take();
        // Raised before the statements are read, because declaration() looks at the level to tell
        // locals from globals. A failed block returns without lowering it, and initpass() sets it
        // to 0 before the next text.
        ++cg_->slevel;
        hold h(*this, 1);
        std::string s = statements(1);
        if (bad_) return {};
        if (peek() != T_CL_CURLY) {
            syntax();
            return {};
        }
        take();
        --cg_->slevel;
        // The number of the block just closed: 1 for an outermost block, 2 for one directly inside
        // it.
        const int n = cg_->slevel + 1;
        symtab_t* l = cg_->scopes ? cg_->scopes->l : nullptr;
        if (!l || !l->entries) return s;
        // The block's own locals: those with its block number.
        int first = -1, last = -1;
        for (int i = 0; i < l->count; ++i)
            if (l->entries[i].val3 == n) {
                if (first < 0) first = i;
                last = i;
            }
        std::string out;
        if (n == 1) {
            if (l->max <= 0) return s;
            // Taken after the body was parsed, when the locals of nested blocks have been declared
            // too. That is why $lentr is put in front of the finished code. $lquit must name the
            // same size.
            const int m = l->max;
            const int e = last >= 0 ? l->entries[last].val1 + l->entries[last].val2 : 0;
            ln(out, "$lentr %d", m);
            out += s;
            ln(out, "$lquit %d %d", m, e);
            // Done only after max and the entries were used. The next outermost block then starts
            // with an empty table.
            l->reset();
            return out;
        }
        if (first < 0) return s;
        const int b = l->entries[first].val1;
        const int e = l->entries[last].val1 + l->entries[last].val2;
        out = s;
        ln(out, "$lwipe %d %d", b, e);
        l->setcount(first);
        return out;
    }

    std::string call() noexcept {
        // The node must be fetched before the arguments are read, as their tokens replace la_.
        const cbr* node = la_.node;
        take();
        hold h(*this, 3);
        std::vector<std::string> args;
        int n = 0;
        int total = 0;
        // The brackets are optional: a bare name is a call without arguments, just like "name()".
        if (peek() == T_OP_ROUND) {
            take();
            if (peek() == T_CL_ROUND) {
                take();
            } else {
                for (;;) {
                    std::string a = expr();
                    if (bad_) return {};
                    args.push_back(std::move(a));
                    ++total;
                    if (peek() == T_BOP_COMMA) {
                        take();
                        continue;
                    }
                    if (!expect(T_CL_ROUND)) return {};
                    break;
                }
            }
        }
        n = total;
        const char* name = node && node->id ? node->id : "";
        const char* spec = node && (node->fl & CBR_VRF) ? kitvrf(node)->sfoe : "";
        if (!spec) spec = "";
        std::string out;
        // The refusal is counted as an error, so the compile fails in the end, but parsing goes on
        // with a zero as the call's value and later errors are reported too.
        if (sfoeaccept(spec, n) != 0) {
            cgprintf(cg_, "vrf [%s]([%s]) can not accept [%d] parameter(s).", name, spec, n);
            ln(out, "$zero");
            return out;
        }
        ln(out, "$zero");
        // Arguments are parsed from left to right but written from last to first, above a $zero
        // that is there even without arguments. A call f(a, b) gives $zero, b, a, $vrf2 f.
        for (int i = n - 1; i >= 0; --i) {
            // An argument of kind 'b' is not evaluated in line. $ljr leads past its code to the
            // label C, and the code ends with its own $stop, which makes it a separate piece.
            if (sfoekind(spec, i) == 'b') {
                const int C = cg_->newlabel();
                ln(out, "$ljr :%d", C);
                out += args[i];
                ln(out, "$stop");
                ln(out, ":%d", C);
            } else {
                out += args[i];
            }
        }
        // Counts up to 9 are part of the mnemonic, as in "$vrf3 name"; from 10 on the count is an
        // operand, as in "$vrf 12 name".
        if (n < 10)
            ln(out, "$vrf%d %s", n, name);
        else
            ln(out, "$vrf %d %s", n, name);
        return out;
    }

    std::string variable() noexcept {
        std::string s;
        variableto(s);
        return s;
    }

    // The variable's code appended to out.
    void variableto(std::string& out) noexcept {
        // The reference and value lines (each terminated in its field),
        // kept before the next token takes their place.
        char ref[sizeof la_.ref], val[sizeof la_.val];
        const std::size_t nref = std::strlen(la_.ref), nval = std::strlen(la_.val);
        std::memcpy(ref, la_.ref, nref);
        std::memcpy(val, la_.val, nval);
        take();
        const int t = peek();
        // Whether the variable is read or written shows only in the token after it, so both texts
        // were saved: the reference lines serve the postfix and assignment forms, the value lines
        // a plain read.
        if (t == T_UOP_INC || t == T_UOP_DEC) {
            take();
            out.append(ref, nref);
            ln(out, "%s", t == T_UOP_INC ? "$rinc" : "$rdec");
            return;
        }
        // Relies on the assignment tokens being contiguous in the enumeration. The right side is a
        // whole expression, so "a = b = 1" groups to the right. As this happens while an operand
        // is read, "a + b = 3" means a + (b = 3). The reference code must come before the value's
        // code.
        if (t >= T_BOP_ASGN && t <= T_BOP_APWR) {
            take();
            hold h(*this, 2);
            std::string x = expr();
            if (bad_) return;
            out.append(ref, nref);
            out += x;
            ln(out, "%s", mnemonic(t));
            return;
        }
        out.append(val, nval);
    }

    std::string namedconst() noexcept {
        const cbr* node = la_.node;
        take();
        std::string s;
        // Constants without a payload are written as their own short instruction, and a missing
        // value counts as nul. The others are referred to by name.
        if (node && (node->fl & CBR_KKV)) {
            const ckv::kv_t* kv = kitrec<kitkkv_t>(node)->kv;
            // Only the low byte of the kind is compared, so higher bits do not disturb the choice.
            const int k = kv ? (kv->kind & 0xFF) : KV_KNU;
            if (!kv || k == KV_KNU) return "$nul\n";
            if (k == KV_KNA) return "$nav\n";
            if (k == KV_KER) return "$err\n";
        }
        ln(s, "$nmc %s", node && node->id ? node->id : "");
        return s;
    }

    std::string literal() noexcept {
        tok_t v;
        // A copy is needed because the peek() for a following string overwrites la_.
        cg_->copykonst(&v, &la_);
        take();
        if (v.token == T_KONST_ST) {
            // Neighbouring string constants are joined into one, v being both the left part and
            // the target. Other constants are not joined.
            while (!bad_ && peek() == T_KONST_ST) {
                cg_->catstr(&v, &v, &la_);
                take();
            }
        }
        std::string s;
        char local[4000];
        char* ot = local;
        switch (v.kind) {
        case TK_NA: return "$nav\n";
        case TK_NU: return "$nul\n";
        case TK_ER: return "$err\n";
        case TK_SN:
            // The shortest instruction that holds the integer is chosen: -1, 0 and 1 have one
            // without an operand, 100 gives $sci, 1000 gives $ssi and 100000 gives $sii.
            if (v.sn == -1) return "$mone\n";
            if (v.sn == 0) return "$zero\n";
            if (v.sn == 1) return "$pone\n";
            cg_->operandtext(ot, sizeof local, &v);
            if (v.sn >= -128 && v.sn <= 127)
                ln(s, "$sci %s", ot);
            else if (v.sn >= -32768 && v.sn <= 32767)
                ln(s, "$ssi %s", ot);
            else
                ln(s, "$sii %s", ot);
            return s;
        case TK_SR: {
            cg_->operandtext(ot, sizeof local, &v);
            // The float form is used only if the value survives the way to float and back: 0.5
            // gives $sfi, while 0.1 would lose digits and gives $sdi.
            const float f = static_cast<float>(v.sr);
            ln(s, "%s %s", static_cast<double>(f) == v.sr ? "$sfi" : "$sdi", ot);
            return s;
        }
        case TK_PD: ln(s, "$pdi %s", cg_->operandtext(ot, sizeof local, &v)); return s;
        case TK_PC: ln(s, "$pci %s", cg_->operandtext(ot, sizeof local, &v)); return s;
        case TK_DA: ln(s, "$dai %s", cg_->operandtext(ot, sizeof local, &v)); return s;
        case TK_ST: {
            const char* m = v.stwidth == 2 ? "$sui" : v.stwidth == 4 ? "$swi" : "$sti";
            cg_->operandtext(ot, sizeof local, &v);
            // Put together by hand because ln() would cut the line at 599 characters, while the
            // operand text may fill the local buffer of 4000.
            s = m;
            s += ' ';
            s += ot;
            s += '\n';
            return s;
        }
        case TK_MB: ln(s, "$mbi %s", cg_->operandtext(ot, sizeof local, &v)); return s;
        case TK_NN: ln(s, "$nni %s", cg_->operandtext(ot, sizeof local, &v)); return s;
        default: syntax(); return {};
        }
    }
};

// The parser object lives for one text only, so lookahead, depth and failure state start afresh
// with each call. Anything but 0 makes checkpass() refuse the text.
int ccg::parse(std::string* out, readfn reader, void* context) noexcept {
    cgram g(this, reader, context);
    return g.run(out);
}

}  // namespace cev
