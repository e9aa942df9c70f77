// Compiling a formula text into postfix nodes: precedence from high to low
// unary minus, "^", "*" "/", "+" "-", "&", comparisons; "^" and the rest
// group from the left ("=-2^2" is 4, "=2^3^2" is 64).
#include <strings.h>

#include <algorithm>
#include <initializer_list>

#include "grid/formula/gxformula_impl.h"

namespace gxf {

namespace {

// Turns the tokens of one formula into postfix nodes by recursive descent. Each binary level reads
// its operands through the next tighter level and emits its operator after them; primary goes back
// to expr for parentheses, and name does so for arguments. The methods share the position i_, the
// depth and the program being filled. A false from any of them ends the parse and may leave half a
// program behind, which compile does not copy out.
class Parser {
public:
    Parser(const std::vector<Token>& toks, Program& prog) : t_(toks), p_(prog) {}

    bool run() {
        if (!expr()) return false;
        return t_[i_].kind == Token::end;
    }

private:
    const std::vector<Token>& t_;
    Program& p_;
    size_t i_ = 0;
    int depth_ = 0;

    bool isop(const char* o) const { return t_[i_].kind == Token::op && t_[i_].opc == opcode(o); }
    void emit(Op op) {
        Node n;
        n.op = op;
        p_.nodes.push_back(n);
    }

    // One level deeper; false past the limit.
    struct Deeper {
        // Counts up on construction and down on destruction, even when the limit was passed, so
        // every return path leaves depth_ balanced. The limit bounds the recursion: "((1))"
        // reaches 3, one for the whole expression and one for each parenthesis.
        Parser& p;
        bool ok;
        explicit Deeper(Parser& x) : p(x), ok(++x.depth_ <= kMaxDepth) {}
        ~Deeper() { --p.depth_; }
    };

    // Emitting right after each right operand groups from the left: "8-3-2" becomes 8 3 sub 2 sub,
    // which is 3. The order of ops does not matter, as isop compares the whole operator and "<"
    // does not match "<=".
    template <typename Next>
    bool binary(Next next, std::initializer_list<std::pair<const char*, Op>> ops) {
        if (!(this->*next)()) return false;
        while (true) {
            Op op{};
            bool found = false;
            for (const auto& o : ops)
                if (isop(o.first)) {
                    op = o.second;
                    found = true;
                    break;
                }
            if (!found) return true;
            ++i_;
            if (!(this->*next)()) return false;
            emit(op);
        }
    }

    bool expr() {
        Deeper d(*this);
        return d.ok && binary(&Parser::concat, {{"=", Op::eq},
                                                {"<>", Op::ne},
                                                {"<=", Op::le},
                                                {">=", Op::ge},
                                                {"<", Op::lt},
                                                {">", Op::gt}});
    }
    bool concat() { return binary(&Parser::additive, {{"&", Op::cat}}); }
    bool additive() { return binary(&Parser::term, {{"+", Op::add}, {"-", Op::sub}}); }
    bool term() { return binary(&Parser::power, {{"*", Op::mul}, {"/", Op::div}}); }
    // The operands are unary, so a sign binds before the power: "-2^2" becomes 2 neg 2 pow. It
    // also lets "2^-1" through without parentheses.
    bool power() { return binary(&Parser::unary, {{"^", Op::pow}}); }

    bool unary() {
        if (isop("-") || isop("+")) {
            // Signs recurse without passing through expr, so a long row of them needs its own
            // count.
            Deeper d(*this);
            if (!d.ok) return false;
            // Read before i_ moves on. A plus is accepted and emits nothing.
            const bool neg = isop("-");
            ++i_;
            if (!unary()) return false;
            if (neg) emit(Op::neg);
            return true;
        }
        return primary();
    }

    bool primary() {
        const Token& t = t_[i_];
        Node n;
        switch (t.kind) {
        case Token::number:
            n.op = Op::num;
            n.num = t.num;
            ++i_;
            break;
        case Token::string:
            n.op = Op::str;
            // The index is taken before the push, so it is the place the string is about to get.
            n.idx = static_cast<int>(p_.strs.size());
            p_.strs.push_back(t.str);
            ++i_;
            break;
        case Token::errlit:
            n.op = Op::err;
            n.err = t.err;
            ++i_;
            break;
        case Token::ref: return reference();
        case Token::name: return name();
        case Token::op:
            if (isop("(")) {
                ++i_;
                // Parentheses emit no node of their own; the order of the nodes already holds the
                // grouping.
                if (!expr() || !isop(")")) return false;
                ++i_;
                return true;
            }
            return false;
        default: return false;
        }
        p_.nodes.push_back(n);
        return true;
    }

    bool reference() {
        const Token& a = t_[i_++];
        Node n;
        n.op = Op::ref;
        n.rc = {a.row, a.col, a.row, a.col};
        if (isop(":")) {
            // Looking one token further is within bounds: the current one is ":", so at least the
            // `end` token follows it.
            if (t_[i_ + 1].kind != Token::ref) return false;
            const Token& b = t_[i_ + 1];
            i_ += 2;
            n.op = Op::range;
            // The corners are put in order, so "B3:A1" gives rows 1 to 3 and columns 1 to 2, the
            // same as "A1:B3".
            n.rc = {std::min(a.row, b.row), std::min(a.col, b.col), std::max(a.row, b.row),
                    std::max(a.col, b.col)};
        }
        p_.nodes.push_back(n);
        return true;
    }

    bool name() {
        const Token& t = t_[i_++];
        Node n;
        // The parenthesis decides first: TRUE and FALSE are the numbers 1 and 0 when they stand
        // alone, but "TRUE(" is read as a call.
        if (!isop("(")) {
            if (strcasecmp(t.str.c_str(), "TRUE") == 0 || strcasecmp(t.str.c_str(), "FALSE") == 0) {
                n.op = Op::num;
                n.num = strcasecmp(t.str.c_str(), "TRUE") == 0 ? 1 : 0;
            } else {
                n.op = Op::name;
            }
            p_.nodes.push_back(n);
            return true;
        }
        ++i_;
        Deeper d(*this);
        if (!d.ok) return false;
        int argc = 0;
        if (!isop(")")) {
            while (true) {
                // An argument must follow each comma, so "F(1,)" fails while "F()" is a call with
                // argc 0.
                if (!expr()) return false;
                // argc is stored in 16 bits; a larger count would wrap.
                if (++argc > 65535) return false;
                if (isop(",")) {
                    ++i_;
                    continue;
                }
                break;
            }
        }
        if (!isop(")")) return false;
        ++i_;
        const int fn = findfn(t.str);
        n.op = Op::call;
        // An unknown function does not fail the parse: findfn's -1 is stored as 255, so no real
        // function may have that number.
        n.fn = static_cast<unsigned char>(fn < 0 ? 255 : fn);
        n.argc = static_cast<std::uint16_t>(argc);
        p_.nodes.push_back(n);
        return true;
    }
};

}  // namespace

// The tokens and the program are built in scratch kept by the thread, and
// the program is copied out at its exact size: a sheet keeps thousands of
// programs, and growing each one node by node would leave them half empty.
void compile(const std::string& text, Program& out) {
    // Reset first, so each early return and each failed parse leaves an empty program with ok
    // false.
    out = Program{};
    if (text.empty() || text[0] != '=' || text.size() > static_cast<size_t>(kMaxText)) return;
    static thread_local std::vector<Token> toks;
    static thread_local Program work;
    // The scratch still holds the last call's contents. clear() keeps the capacity, which is what
    // makes the reuse worthwhile.
    toks.clear();
    work.nodes.clear();
    work.strs.clear();
    if (lex(text, 1, toks)) {
        Parser p(toks, work);
        if (p.run()) {
            // The strings are copied in the same order, so the nodes' idx values stay valid in
            // out.
            out.nodes.assign(work.nodes.begin(), work.nodes.end());
            out.strs.assign(work.strs.begin(), work.strs.end());
            out.ok = true;
        }
    }
    // A rare long formula does not keep its scratch.
    constexpr size_t kKeep = 1024;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    if (toks.capacity() > kKeep) std::vector<Token>().swap(toks);
    if (work.nodes.capacity() > kKeep) std::vector<Node>().swap(work.nodes);
    if (work.strs.capacity() > kKeep) std::vector<std::string>().swap(work.strs);
}

}  // namespace gxf
