/*
 * Evaluates a condition or arithmetic text in a single pass, computing while it parses and keeping
 * no tree. holds calls evaluate, which starts a reader at its loosest rule; from there the rules
 * descend to atom, which goes back to the loosest one for brackets. They share the position and
 * the first error, and hand numbers back through v. A false return means the text did not read,
 * not that the condition is false.
 */
#include "server/demo/demo_cond.h"

#include <strings.h>

#include <cmath>
#include <cstdlib>

namespace democompute {

namespace {

// text in double quotes, built piece by piece (GCC 12 warns falsely of the
// bounds of a "\"" + text temporary in an optimised build).
std::string quoted(const std::string& text) {
    std::string q;
    q.reserve(text.size() + 2);
    return q.append(1, '"').append(text).append(1, '"');
}

// A recursive-descent reader: or ← and {"|" and}; and ← not {"&" not};
// not ← "!" not | cmp; cmp ← sum [op sum]; sum ← product {+- product};
// product ← unary {*/ unary}; unary ← "-" unary | atom; atom ← number |
// name | name "(" or ")" | "(" or ")". Truth is 1 or 0; NA is NaN.
struct reader {
    // evaluate fills these members by position, so their order matters. The first two are
    // references: text and lookup must outlive the reader.
    const std::string& s;
    const lookup& value;
    std::string error;
    std::size_t at = 0;

    void blanks() {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t')) ++at;
    }
    // Moves past the word only on a match, so callers can try one operator after another.
    bool take(const char* word) {
        blanks();
        const std::size_t n = std::char_traits<char>::length(word);
        if (s.compare(at, n, word) != 0) return false;
        at += n;
        return true;
    }
    static bool namechar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '.';
    }
    // A word operator ("and", "or", "not") standing alone.
    bool takeword(const char* word) {
        blanks();
        const std::size_t n = std::char_traits<char>::length(word);
        if (at + n > s.size() || strncasecmp(s.c_str() + at, word, n) != 0) return false;
        // Keeps names whole: in "notes > 5" the "not" is followed by "e", so it is no operator.
        if (at + n < s.size() && namechar(s[at + n])) return false;
        at += n;
        return true;
    }
    bool fail(const std::string& why) {
        // The first failure is the one reported; later ones do not overwrite it.
        if (error.empty()) error = why;
        return false;
    }

    bool disjunction(double& v) {
        if (!conjunction(v)) return false;
        for (;;) {
            // The longer sign goes first, or the second bar of "||" would stand where a value
            // belongs.
            if (!take("||") && !take("|") && !takeword("or")) return true;
            double w = 0;
            // The right side is read even when the left already decides, so an unknown name there
            // still fails the text.
            if (!conjunction(w)) return false;
            // Only exactly 1 is true: 5 | 0 gives 0, and NaN counts as false.
            v = (v == 1 || w == 1) ? 1 : 0;
        }
    }
    bool conjunction(double& v) {
        if (!negation(v)) return false;
        for (;;) {
            if (!take("&&") && !take("&") && !takeword("and")) return true;
            double w = 0;
            if (!negation(w)) return false;
            v = (v == 1 && w == 1) ? 1 : 0;
        }
    }
    bool negation(double& v) {
        blanks();
        if ((at + 1 >= s.size() || s[at + 1] != '=') && take("!")) {
            if (!negation(v)) return false;
            v = v == 1 ? 0 : 1;
            return true;
        }
        if (takeword("not")) {
            if (!negation(v)) return false;
            // A comparison with NA is 0, so !(pat > 0) gives 1 when pat is NA.
            v = v == 1 ? 0 : 1;
            return true;
        }
        return comparison(v);
    }
    bool comparison(double& v) {
        if (!sum(v)) return false;
        // Two-character signs precede their one-character beginnings; with ">" first, ">=" would
        // leave a stray "=".
        static const char* const ops[] = {">=", "<=", "<>", "!=", "==", ">", "<", "="};
        for (const char* op : ops) {
            if (!take(op)) continue;
            double w = 0;
            if (!sum(w)) return false;
            const std::string o = op;
            // Needed above all for "!=", which floating point makes true for NaN.
            if (std::isnan(v) || std::isnan(w))
                v = 0;
            else if (o == ">=")
                v = v >= w;
            else if (o == "<=")
                v = v <= w;
            else if (o == ">")
                v = v > w;
            else if (o == "<")
                v = v < w;
            else if (o == "<>" || o == "!=")
                v = v != w;
            else
                v = v == w;
            // One comparison per level: 1 < 2 < 3 stops here and evaluate reports "< 3" left over.
            return true;
        }
        return true;
    }
    bool sum(double& v) {
        if (!product(v)) return false;
        for (;;) {
            const bool plus = take("+");
            if (!plus && !take("-")) return true;
            double w = 0;
            if (!product(w)) return false;
            // Folding in the loop groups from the left: 10 - 3 - 2 is 7, then 5.
            v = plus ? v + w : v - w;
        }
    }
    bool product(double& v) {
        if (!unary(v)) return false;
        for (;;) {
            const bool times = take("*");
            if (!times && !take("/")) return true;
            double w = 0;
            if (!unary(w)) return false;
            // NaN rather than infinity, so a later comparison with the quotient is false.
            v = times ? v * w : (w == 0 ? NAN : v / w);
        }
    }
    bool unary(double& v) {
        if (take("-")) {
            if (!unary(v)) return false;
            v = -v;
            return true;
        }
        return atom(v);
    }
    bool atom(double& v) {
        blanks();
        if (take("(")) {
            if (!disjunction(v)) return false;
            return take(")") || fail("a \"(\" without its \")\"");
        }
        if (at < s.size() && ((s[at] >= '0' && s[at] <= '9') || s[at] == '.')) {
            char* end = nullptr;
            v = std::strtod(s.c_str() + at, &end);
            at = static_cast<std::size_t>(end - s.c_str());
            return true;
        }
        const std::size_t from = at;
        while (at < s.size() && namechar(s[at])) ++at;
        if (at == from)
            return fail(at < s.size() ? quoted(s.substr(at, 1)).append(" where a value belongs")
                                      : "a value missing at the end");
        const std::string name = s.substr(from, at - from);
        if (take("(")) {
            if (strcasecmp(name.c_str(), "abs") != 0) return fail("no function \"" + name + "\"");
            if (!disjunction(v)) return false;
            v = std::fabs(v);
            return take(")") || fail("a \"(\" without its \")\"");
        }
        bool known = false;
        // The lookup must set known, or the name is an error; NaN with known true passes as NA.
        v = value(name, &known);
        return known || fail("no value \"" + name + "\" in this query");
    }
};

}  // namespace

bool evaluate(const std::string& text, const lookup& value, double* out, std::string* error) {
    reader r{text, value, "", 0};
    double v = 0;
    bool ok = r.disjunction(v);
    r.blanks();
    // The rules stop at the first text they cannot use, so success alone does not prove that
    // everything was read.
    if (ok && r.at < text.size()) ok = r.fail(quoted(text.substr(r.at)).append(" left over"));
    if (!ok) {
        if (error) *error = r.error;
        return false;
    }
    if (out) *out = v;
    return true;
}

int holds(const std::string& text, const lookup& value, std::string* error) {
    double v = 0;
    if (!evaluate(text, value, &v, error)) return -1;
    // A bare value holds only when it is 1: "sales" at 500 gives 0.
    return v == 1 ? 1 : 0;
}

}  // namespace democompute
