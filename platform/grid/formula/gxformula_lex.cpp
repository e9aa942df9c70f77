// Formula tokens, column letters and the number texts.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "grid/formula/gxformula_impl.h"

namespace gxf {

namespace {

// Splits formula text into tokens and converts column letters, references and numbers to and from
// text. lex walks the text once and picks a scanner by the first character of each token;
// scannumber and scanref answer with the length they took, where 0 means no match. wholenumber
// shares scannumber with lex, so both accept the same unsigned forms. The scanners take no length
// and stop at the 0 that ends the text.
bool digit(char c) noexcept { return c >= '0' && c <= '9'; }
bool letter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool namechar(char c) noexcept { return letter(c) || digit(c) || c == '_' || c == '.'; }
bool blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
char upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

struct ErrName {
    const char* text;
    Err err;
};
constexpr ErrName kErrors[] = {
    {"#DIV/0!", Err::div0}, {"#NUM!", Err::num},   {"#VALUE!", Err::value},
    {"#REF!", Err::ref},    {"#NAME?", Err::name}, {"#CIRC!", Err::circ},
};

// A number at p: digits with an optional point and exponent ("1", "1.5",
// ".5", "1e3"); its length, or 0.
int scannumber(const char* p, double* v) noexcept {
    const char* q = p;
    while (digit(*q)) ++q;
    if (*q == '.') {
        ++q;
        while (digit(*q)) ++q;
    }
    // At least one digit is needed around the point: "1." and ".5" pass, a lone "." does not.
    if (q == p || (q == p + 1 && *p == '.')) return 0;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-') ++e;
        // The exponent counts when a digit follows it; "1e" and "1e+" give 1 with length 1, and
        // the rest is left to the caller.
        if (digit(*e)) {
            while (digit(*e)) ++e;
            q = e;
        }
    }
    const auto r = std::from_chars(p, q, *v);
    if (r.ec == std::errc::result_out_of_range)
        *v = HUGE_VAL;
    else if (r.ec != std::errc())
        return 0;
    return static_cast<int>(q - p);
}

// A reference at p ("A1", "$b$22"): its length and parts, or 0.
int scanref(const char* p, Token& t) noexcept {
    const char* q = p;
    t.abscol = *q == '$';
    if (t.abscol) ++q;
    const char* letters = q;
    while (letter(*q)) ++q;
    const int nletters = static_cast<int>(q - letters);
    if (nletters < 1 || nletters > 3) return 0;
    t.absrow = *q == '$';
    if (t.absrow) ++q;
    const char* digits = q;
    long long row = 0;
    while (digit(*q)) {
        row = row * 10 + (*q - '0');
        // Tested at each digit, so a long run of digits ends here before row can overflow.
        if (row > kMaxRow) return 0;
        ++q;
    }
    // What follows matters too: "A1B" is left to be a name, and "LOG10(" a function's name, though
    // it begins like column LOG, row 10. Row 0 is refused as well.
    if (q == digits || row < 1 || namechar(*q) || *q == '(' || *q == '$') return 0;
    t.col = colnumber(letters, nletters);
    if (t.col < 1) return 0;
    t.row = static_cast<int>(row);
    // The first letter speaks for all: reftext writes "aB1" back as "ab1".
    t.lower = letters[0] >= 'a' && letters[0] <= 'z';
    return static_cast<int>(q - p);
}

}  // namespace

const char* errtext(Err e) noexcept {
    for (const ErrName& n : kErrors)
        if (n.err == e) return n.text;
    return "";
}

std::string colname(int col) {
    if (col < 1 || col > kMaxCol) return {};
    std::string s;
    while (col > 0) {
        // The letters count from 1 to 26 with no zero, hence the step down before each division.
        // For 28: 27 gives "B" and carries 1, then 0 gives "A", so "AB".
        --col;
        s.insert(s.begin(), static_cast<char>('A' + col % 26));
        col /= 26;
    }
    return s;
}

// The inverse of colname, in either case: "AB" is 1 * 26 + 2 = 28. Null, a bad length or a
// character that is no letter gives 0.
int colnumber(const char* letters, int len) noexcept {
    if (!letters || len < 1 || len > 3) return 0;
    int n = 0;
    for (int i = 0; i < len; ++i) {
        if (!letter(letters[i])) return 0;
        n = n * 26 + (upper(letters[i]) - 'A' + 1);
    }
    return n <= kMaxCol ? n : 0;
}

std::string reftext(int row, int col, bool absrow, bool abscol, bool lower) {
    std::string s;
    if (abscol) s += '$';
    std::string letters = colname(col);
    if (lower)
        for (char& c : letters) c = static_cast<char>(c + 32);
    s += letters;
    if (absrow) s += '$';
    s += std::to_string(row);
    return s;
}

std::string numtext(double v) {
    // Negative zero compares equal to 0 and would otherwise print as "-0".
    if (v == 0) return "0";
    char buf[40];
    // Fifteen digits drop the binary remainder, so 0.1 + 0.2 reads "0.3".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Returns 1 when the whole text is one number, with blanks around it and a sign directly before it
// allowed. On failure *v is left alone; v may be null.
int wholenumber(const char* text, double* v) noexcept {
    if (!text) return 0;
    const char* p = text;
    while (blank(*p)) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    double x = 0;
    const int n = scannumber(p, &x);
    if (n == 0) return 0;
    p += n;
    while (blank(*p)) ++p;
    if (*p) return 0;
    if (v) *v = neg ? -x : x;
    return 1;
}

// Appends to out without clearing it. On success the last token is `end`, which lets the parser
// look at the current token without a bounds check.
bool lex(const std::string& text, int from, std::vector<Token>& out) {
    const char* s = text.c_str();
    int i = from;
    const int n = static_cast<int>(text.size());
    while (true) {
        while (i < n && blank(s[i])) ++i;
        Token t;
        t.pos = i;
        if (i >= n) {
            t.kind = Token::end;
            out.push_back(t);
            return true;
        }
        const char c = s[i];
        int len = 0;
        if (digit(c) || (c == '.' && digit(s[i + 1]))) {
            len = scannumber(s + i, &t.num);
            t.kind = Token::number;
        } else if (c == '"') {
            int j = i + 1;
            while (j < n) {
                if (s[j] == '"') {
                    // A doubled quote stands for one: "a""b" yields a"b. At the last character the
                    // look ahead reads the closing 0.
                    if (s[j + 1] == '"') {
                        t.str += '"';
                        j += 2;
                        continue;
                    }
                    break;
                }
                t.str += s[j++];
            }
            if (j >= n) {
                t.kind = Token::bad;
                out.push_back(t);
                return false;
            }
            len = j + 1 - i;
            t.kind = Token::string;
        } else if (c == '#') {
            for (const ErrName& e : kErrors) {
                const int el = static_cast<int>(std::strlen(e.text));
                if (i + el <= n && strncasecmp(s + i, e.text, el) == 0) {
                    len = el;
                    t.kind = Token::errlit;
                    t.err = e.err;
                    break;
                }
            }
        } else if (c == '$' || letter(c) || c == '_') {
            // A reference is tried before a name, since both can begin with a letter. A "$" cannot
            // begin a name, so when scanref refuses it len stays 0.
            if ((len = scanref(s + i, t)) > 0) {
                t.kind = Token::ref;
            } else if (c != '$') {
                int j = i;
                while (j < n && namechar(s[j])) ++j;
                len = j - i;
                t.kind = Token::name;
                t.str.assign(s + i, len);
            }
        } else {
            const char n1 = s[i + 1];  // the text ends in a 0
            // Pairs come first, or "<=" would split into "<" and "=". The test of c against 0
            // below is needed because strchr also finds the 0 that ends its list.
            if ((c == '<' && (n1 == '>' || n1 == '=')) || (c == '>' && n1 == '='))
                len = 2;
            else if (c != 0 && std::strchr("+-*/^&=<>(),:", c))
                len = 1;
            if (len > 0) {
                t.kind = Token::op;
                t.str.assign(s + i, len);
                t.opc = opcode(t.str.c_str());
            }
        }
        if (len == 0) {
            t.kind = Token::bad;
            out.push_back(t);
            return false;
        }
        t.len = len;
        out.push_back(std::move(t));
        i += len;
    }
}

}  // namespace gxf
