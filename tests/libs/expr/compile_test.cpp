// The compiler: generated assembly, scanner tokens, literals, name
// resolution, errors, and compile-and-run results through cev::ccx.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "expr/cabsemi.h"
#include "expr/ccg.h"
#include "expr/ccx.h"
#include "expr/cdbi.h"
#include "expr/slots.h"
#include "linesink.h"
#include "testkit.h"
#include "textutil/logsink.h"
#include "textutil/strwarn.h"

namespace {

using namespace exprtest;

// Lines joined with "|", runs of blanks collapsed.
std::string collapse(const std::string& code) {
    std::string out;
    for (char c : code) {
        if (c == '\n') c = '|';
        // Only blanks collapse, and one stays: "$ggv 0   ; k" and a newline become "$ggv 0 ; k|".
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(c);
    }
    return out;
}

// A compiler and a machine wired to the same program, so that what cg writes is what ex runs. The
// tables and slots are declared before cg, ex and cx, which hold pointers to them: they are built
// first and destroyed last.
struct ctx {
    cev::tprog<2000> prog;
    cevsymtabs sc;
    cevslots data;
    cevslots xval;
    mxtest::LineSink msgs;
    cev::ccg cg{&prog, &sc, nullptr, nullptr};
    cev::cex ex{&prog, &data, &xval, nullptr};
    cev::ccx cx{&cg, &ex};
    ctx() { cg.setsink(&msgs); }
    // Gives the assembly text alone, in the collapsed form of the golden table, or "FAIL" when
    // translate refuses the source. Nothing is run.
    std::string text(const char* src) {
        cev::cabsemi in(src);
        std::string out;
        const int r = cg.translate(&out, cev::cabsnext, &in);
        return r == 0 ? collapse(out) : "FAIL";
    }
    const ckv::kv_t& run(const char* src) {
        // The mark -9999 stays when the text does not compile, so a failure cannot pass for a
        // computed value. The returned reference leads into ex and changes with the next run.
        ex.result.setsn_si(-9999);
        if (cx.compiletext(src) == 0) cx.run();
        return ex.result;
    }
};

// ---- golden assembly ------------------------------------------------------------

struct golden {
    const char* src;
    // The expected assembly as collapse gives it, each line ended by "|".
    const char* code;
};

class Golden : public KitTest, public ::testing::WithParamInterface<golden> {};

TEST_P(Golden, Assembly) {
    // A fresh context for each case lets labels and global slots count from 0 again, as the
    // expected texts assume.
    ctx c;
    EXPECT_EQ(c.text(GetParam().src), GetParam().code) << GetParam().src;
}

// A comment such as "b:g:2:1" names a variable, its kind, its slot and its size: in "gvar a 2, b"
// a takes slots 0 and 1, so b starts at 2. A loop leaves its number of turns as its value, begun
// by $zero and raised by $incr. Integers take a form by size: 127 uses $sci, 128 $ssi and 40000
// $sii, and a negative number is the positive one followed by $neg. Reals written with L are
// scaled by 10000, so 1.5 is L15000. Arguments are pushed last first.
INSTANTIATE_TEST_SUITE_P(
    Compiler, Golden,
    ::testing::Values(
        golden{"", "$zero|$stop|"},
        golden{"gvar k; if (k) 1 else 2",
               "$ggv 0 ; k:g:0:1|$mft|$jrf :0|$pone|$jr :1|:0|$sci 2|:1|$pope|$stop|"},
        golden{"gvar k; if (k) 1", "$ggv 0 ; k:g:0:1|$mft|$jrf :0|$pone|$jr :1|:0|$zero|:1|$pope|$stop|"},
        // elseif: the inner "if" takes its labels first
        golden{"if (0) 1 elseif (1) 2 else 3",
               "$zero|$mft|$jrf :2|$pone|$jr :3|:2|$pone|$mft|$jrf :0|$sci 2|$jr :1|:0|$sci "
               "3|:1|:3|$pope|$stop|"},
        golden{"gvar i; for (i = 0; i < 3; i++) 7",
               "$ggr 0 ; i:g:0:1|$zero|$asgn|$pop|$zero|:0|$ggv 0 ; i:g:0:1|$sci 3|$clt|$jrf :1|$incr|"
               "$sci 7|$pop|$ggr 0 ; i:g:0:1|$rinc|$pop|$jr :0|:1|$pope|$stop|"},
        golden{"while (0) 5, 6",
               "$zero|:0|$zero|$jrf :1|$incr|$sci 5|$pop|$sci 6|$pop|$jr :0|:1|$pope|$stop|"},
        golden{"do 5 while 0", "$zero|:0|$incr|$sci 5|$pop|$zero|$mft|$jrt :0|$pope|$stop|"},
        golden{"repeat 5; until 1", "$zero|:0|$incr|$sci 5|$pop|$pone|$mft|$jrf :0|$pope|$stop|"},
        golden{"2 ?? 3 :: 4 :: 5",
               ";---------- nzp :3 :4|$sci 2|$mcmp|$jrcmp :0 :1 :2 :3|:3|$zero|$jr :4|:0|$sci 3|$jr :4|"
               ":1|$sci 4|$jr :4|:2|$sci 5|$jr :4|:4|;---------- nzp :3 :4|$pope|$stop|"},
        golden{"2 ?? 3 :: 4 :: 5 :: 6",
               ";---------- nzp -- :4|$sci 2|$mcmp|$jrcmp :0 :1 :2 :3|:0|$sci 3|$jr :4|:1|$sci 4|$jr :4|"
               ":2|$sci 5|$jr :4|:3|$sci 6|$jr :4|:4|;---------- nzp -- :4|$pope|$stop|"},
        golden{"3 >= | <= 1 .. 5",
               "$sci 3|$dup|$pone|$cge|$mft|$jrf :0|$sci 5|$cle|$mft|$jr :1|:0|$pop|$false|:1|$pope|$stop|"},
        golden{"2 && 3", "$sci 2|$mft|$dup|$jrf :0|$pop|$sci 3|$mft|:0|$pope|$stop|"},
        golden{"2 || 3", "$sci 2|$mft|$dup|$jrt :0|$pop|$sci 3|$mft|:0|$pope|$stop|"},
        golden{"tblock(2 + 3)", "$zero|$ljr :0|$sci 2|$sci 3|$add|$stop|:0|$vrf1 tblock|$pope|$stop|"},
        golden{"tfunc(1,2,3,4,5,6,7,8,9,10)",
               "$zero|$sci 10|$sci 9|$sci 8|$sci 7|$sci 6|$sci 5|$sci 4|$sci 3|$sci 2|$pone|$vrf 10 "
               "tfunc|$pope|$stop|"},
        golden{"dupname", "$zero|$vrf0 dupname|$pope|$stop|"},
        golden{"{ var t; t = 4, t * t; }",
               "$lentr 1|$glr 0 ; t:l:0:1:-1|$sci 4|$asgn|$pop|$glv 0 ; t:l:0:1:-1|$glv 0 ; t:l:0:1:-1|$mul|"
               "$lquit 1 0|$pope|$stop|"},
        golden{"gvar a 2, b; b", "$ggv 2 ; b:g:2:1|$pope|$stop|"},
        golden{"gvar a; a", "$ggv 0 ; a:g:0:1|$pope|$stop|"},
        golden{"-1, 0, 1, 127, -128, 128, 40000",
               "$pone|$neg|$pop|$zero|$pop|$pone|$pop|$sci 127|$pop|$ssi 128|$neg|$pop|$ssi 128|$pop|$sii "
               "40000|$pope|$stop|"},
        golden{"1.5, 0.1", "$sfi L15000|$pop|$sdi L1000|$pope|$stop|"}, golden{"$#", "$parc|$pope|$stop|"},
        golden{"tnum3", "$sci 103|$pope|$stop|"}, golden{"tconst", "$nmc tconst|$pope|$stop|"},
        golden{"gvar x; x += 2", "$ggr 0 ; x:g:0:1|$sci 2|$aadd|$pope|$stop|"},
        golden{"gvar x; ++x, x--", "$ggr 0 ; x:g:0:1|$linc|$pop|$ggr 0 ; x:g:0:1|$rdec|$pope|$stop|"},
        golden{"1 ? 2 : 3", "$pone|$mft|$jrf :0|$sci 2|$jr :1|:0|$sci 3|:1|$pope|$stop|"},
        // Operands whose code goes after code already written: a range, a
        // step, an assignment and a parameter as right operands.
        golden{"1 & 3 >= | <= 1 .. 5",
               "$pone|$sci 3|$dup|$pone|$cge|$mft|$jrf :0|$sci 5|$cle|$mft|$jr :1|:0|$pop|$false|:1|$and|"
               "$pope|$stop|"},
        golden{"gvar k; 2 * k++ + k",
               "$sci 2|$ggr 0 ; k:g:0:1|$rinc|$mul|$ggv 0 ; k:g:0:1|$add|$pope|$stop|"},
        golden{"gvar k; 1 + k = 2 * k",
               "$pone|$ggr 0 ; k:g:0:1|$sci 2|$ggv 0 ; k:g:0:1|$mul|$asgn|$add|$pope|$stop|"},
        golden{"gvar k, m; k - m * k ? m : -k",
               "$ggv 0 ; k:g:0:1|$ggv 1 ; m:g:1:1|$ggv 0 ; k:g:0:1|$mul|$sub|$mft|$jrf :0|$ggv 1 ; m:g:1:1|"
               "$jr :1|:0|$ggv 0 ; k:g:0:1|$neg|:1|$pope|$stop|"},
        golden{"param q; 1 - q", "$pone|$gpv 0 ; q:p:0|$sub|$pope|$stop|"}));

// ---- syntax -------------------------------------------------------------------------

class Syntax : public KitTest {};

TEST_F(Syntax, RefusedTexts) {
    const char* bad[] = {"1+2;",  "{ 1 }", "{ }",      "gvar x; x < 1 .. 5", "for (;;) 1", "(1, 2)", "1 2",
                         "1 = 2", "loop",  "3; var a", "tfunc(1,",           "a.b",        "@",      "if 1"};
    for (const char* s : bad) {
        ctx c;
        EXPECT_EQ(c.cg.compiletext(s), -1) << s;
        // A refused text must leave an empty program, not the part translated before the error.
        EXPECT_EQ(c.prog.count, 0) << s;
        EXPECT_GT(c.cg.nerr, 0) << s;
    }
}

TEST_F(Syntax, SyntaxErrorMessageOnceWithPosition) {
    ctx c;
    EXPECT_EQ(c.cg.compiletext("1 2 3 4"), -1);
    // The 2, 3 and 4 are all out of place, yet only one message may come.
    ASSERT_EQ(c.msgs.lines.size(), 1u);
    EXPECT_EQ(c.msgs.lines[0].rfind("Error: (line 0, pos ", 0), 0u) << c.msgs.lines[0];
    EXPECT_NE(c.msgs.lines[0].find("syntax error"), std::string::npos);
    ctx d;
    EXPECT_EQ(d.cg.compiletext("1 +\n\n 2 3"), -1);
    ASSERT_FALSE(d.msgs.lines.empty());
    EXPECT_EQ(d.msgs.lines[0].rfind("Error: (line 2, ", 0), 0u) << d.msgs.lines[0];
}

TEST_F(Syntax, NestingLimit) {
    // 300 open parentheses must fail with the parser's own message and 100 must still compile;
    // where between them the limit lies is left open.
    std::string deep(300, '(');
    deep += "1";
    deep += std::string(300, ')');
    ctx c;
    EXPECT_EQ(c.cg.compiletext(deep.c_str()), -1);
    ASSERT_FALSE(c.msgs.lines.empty());
    EXPECT_NE(c.msgs.lines[0].find("memory exhausted"), std::string::npos);
    std::string ok(100, '(');
    ok += "1";
    ok += std::string(100, ')');
    ctx d;
    EXPECT_EQ(d.cg.compiletext(ok.c_str()), 0);
}

TEST_F(Syntax, StrayCharacterNamed) {
    ctx c;
    EXPECT_EQ(c.cg.compiletext("1 @ 2"), -1);
    ASSERT_FALSE(c.msgs.lines.empty());
    EXPECT_NE(c.msgs.lines[0].find("[@]"), std::string::npos) << c.msgs.lines[0];
}

// ---- scanner ------------------------------------------------------------------------

struct scancase {
    const char* src;
    // The token codes in order, without the 0 that ends the text.
    std::vector<int> codes;
};

// Runs the scanner without the parser and collects the token codes; the values that come with them
// are dropped, since v is reused for each token. The order matters: initpass and scanbegin come
// before the first token, scanend after the last.
std::vector<int> tokens(const char* src) {
    ctx c;
    cev::cabsemi in(src, "");
    c.cg.initpass(nullptr, nullptr, nullptr, 0);
    c.cg.scanbegin();
    std::vector<int> out;
    cev::tok_t v;
    // The cap keeps a scanner that never reports the end from looping for ever; the longest case
    // below expects 21 tokens.
    for (int i = 0; i < 50; ++i) {
        const int t = c.cg.evcgyylex(&v, nullptr, cev::cabsnext, &in);
        if (t == 0) break;
        out.push_back(t);
    }
    c.cg.scanend();
    return out;
}

class Scanner : public KitTest, public ::testing::WithParamInterface<scancase> {};

TEST_P(Scanner, Tokens) { EXPECT_EQ(tokens(GetParam().src), GetParam().codes) << GetParam().src; }

using cev::T_BOP_ADD, cev::T_BOP_AMOD, cev::T_BOP_AND, cev::T_BOP_APCE, cev::T_BOP_APWR, cev::T_BOP_ASHL,
    cev::T_BOP_ASHR, cev::T_BOP_ASUB, cev::T_BOP_CAT, cev::T_BOP_CMP, cev::T_BOP_CNE, cev::T_BOP_COE,
    cev::T_BOP_DIV, cev::T_BOP_PGE, cev::T_BOP_PWR, cev::T_QOP_COLON, cev::T_QOP_QMARK, cev::T_TOP_QMARK,
    cev::T_UOP_DEC, cev::T_UOP_INV, cev::T_BOP_IOR, cev::T_BOP_SUB, cev::T_BOP_XOR, cev::T_KEY_VAR,
    cev::T_KONST_DA, cev::T_KONST_NN, cev::T_KONST_SN, cev::T_KONST_SR, cev::T_KONST_ST, cev::T_LXPR,
    cev::T_PARC, cev::T_STRAY, cev::T_TOP_COLON, cev::T_TOP_DOTDOT, cev::T_UOP_INC, cev::T_UOP_NOT,
    cev::T_UOP_YES;
// The scanner takes the longest piece that fits and starts again behind it: "+++" is ++ and +,
// "1.5.2" is 1.5 and .2, "0b102" is 0b10 and 2, and "12:30:40" is the pair 12:30, a colon and 40.
// Dates depend on the separator: with slashes only the day may come first, so "2020/12/31" is two
// divisions, while "31.12.2020" gives a date and a number left over. A string or comment that is
// never closed gives no token, as in the cases that expect only the 1 before it.
INSTANTIATE_TEST_SUITE_P(
    Compiler, Scanner,
    ::testing::Values(
        scancase{"2020.12.31", {T_KONST_DA}}, scancase{"31.12.2020", {T_KONST_DA, T_KONST_SN}},
        scancase{"31/12/2020", {T_KONST_DA}}, scancase{"31-Dec-2020", {T_KONST_DA}},
        scancase{"31Dec2020", {T_KONST_DA}},
        scancase{"2020/12/31", {T_KONST_SN, T_BOP_DIV, T_KONST_SN, T_BOP_DIV, T_KONST_SN}},
        scancase{"31-12-2020", {T_KONST_SN, T_BOP_SUB, T_KONST_SN, T_BOP_SUB, T_KONST_SN}},
        scancase{"Jan2020 jan20 JANUARY2020", {T_KONST_SN, T_KONST_SN, T_KONST_SN}},
        // Words that begin as a month only in part, or not at all.
        scancase{"Ju2020 Jux2020 mayor2020 price2020 Sep2020x", {T_LXPR, T_LXPR, T_LXPR, T_LXPR, T_LXPR}},
        scancase{"12:30:40", {T_KONST_NN, T_TOP_COLON, T_KONST_SN}},
        scancase{"1.5e-3 1. .5 1e5", {T_KONST_SR, T_KONST_SR, T_KONST_SR, T_KONST_SR}},
        scancase{"1.5.2", {T_KONST_SR, T_KONST_SR}},
        scancase{"0d19 0x1F 0o17", {T_KONST_SN, T_KONST_SN, T_KONST_SN}},
        scancase{"0b102", {T_KONST_SN, T_KONST_SN}}, scancase{"1 //", {T_KONST_SN, T_BOP_DIV, T_BOP_DIV}},
        scancase{"1 // c\n2", {T_KONST_SN, T_KONST_SN}}, scancase{"1 /* x */ 2", {T_KONST_SN, T_KONST_SN}},
        scancase{"1 #! x\n2 ## p\n3 {# q #} 4", {T_KONST_SN, T_KONST_SN, T_KONST_SN, T_KONST_SN}},
        scancase{"1\n__END__\n2", {T_KONST_SN}},
        scancase{"and or not xor ior iand yes",
                 {T_BOP_CAT, T_BOP_COE, T_UOP_NOT, T_BOP_XOR, T_BOP_IOR, T_BOP_AND, T_UOP_YES}},
        scancase{"+++ ... %%%= <=> $# #",
                 {T_UOP_INC, T_BOP_ADD, T_TOP_DOTDOT, T_STRAY, T_BOP_APCE, T_BOP_CMP, T_PARC, T_KEY_VAR}},
        scancase{"<<= >>= ** **= ! != !! :: ? ?? || && & | ^ ~ -- -= %% %= ..",
                 {T_BOP_ASHL,  T_BOP_ASHR,  T_BOP_PWR,   T_BOP_APWR, T_UOP_NOT, T_BOP_CNE,  T_UOP_YES,
                  T_QOP_COLON, T_TOP_QMARK, T_QOP_QMARK, T_BOP_COE,  T_BOP_CAT, T_BOP_AND,  T_BOP_IOR,
                  T_BOP_XOR,   T_UOP_INV,   T_UOP_DEC,   T_BOP_ASUB, T_BOP_PGE, T_BOP_AMOD, T_TOP_DOTDOT}},
        scancase{"'a' '\\n' '\\x41' '\\0101' '\\<A>'",
                 {T_KONST_SN, T_KONST_SN, T_KONST_SN, T_KONST_SN, T_KONST_SN}},
        scancase{"\"ab\" \"c\\\"d\"m2", {T_KONST_ST, T_KONST_ST}}, scancase{"1 \"open", {T_KONST_SN}},
        scancase{"1 /* open", {T_KONST_SN}}, scancase{"\x0b", {T_STRAY}}));

// Values the recognisers give.
TEST_F(KitTest, LiteralValues) {
    struct lc {
        const char* src;
        int kind;
        long long v;
    };
    // Many rows fix how operators group. "3 > 2 > 1" is (3 > 2) > 1, thus 1 > 1, which is 0; "7 -
    // 2 - 1" also groups from the left, but "2 ** 3 ** 2" is 2 ** 9 = 512. A sign binds tighter
    // than **, so "-2 ** 2" is 4, and | binds tighter than ^, so "1 ^ 3 | 1" is 1 ^ 3 = 2. An else
    // belongs to the nearest if. The -5 gets 0 because its branch, the fourth, is not given.
    const lc cases[] = {
        {"'\\x41'", KV_KSN, 65},
        {"'\\0101'", KV_KSN, 65},
        {"'\\<A>'", KV_KSN, 65},
        {"'\\n'", KV_KSN, 10},
        {"'\\^A'", KV_KSN, 1},
        {"'''", KV_KSN, 39},
        {"'\\7'", KV_KSN, '7'},
        {"Jan2020", KV_KSN, 202001},
        {"jan20", KV_KSN, 202001},
        {"0b101", KV_KSN, 5},
        {"0x1f", KV_KSN, 31},
        {"2020.12.31", KV_KDA, 20201231},
        {"31/12/2020", KV_KDA, 20201231},
        {"31Dec2020", KV_KDA, 20201231},
        {"tnum9", KV_KSN, 109},
        {"1 ^ 3 | 1", KV_KSN, 2},
        {"3 > 2 > 1", KV_KSN, 0},
        {"-2 ** 2", KV_KSN, 4},
        {"if (0) 1, 2", KV_KSN, 2},
        {"1 + 2 * 3", KV_KSN, 7},
        {"2 && 3", KV_KSN, 1},
        {"0 || 0", KV_KSN, 0},
        {"(-5) ?? 10 :: 20 :: 30", KV_KSN, 0},
        {"0 ?? 10 :: 20 :: 30", KV_KSN, 20},
        {"gvar x; x = 3, x >= | <= 1 .. 5", KV_KSN, 1},
        {"gvar x; x = 7, x >= | <= 1 .. 5", KV_KSN, 0},
        {"gvar i; for (i = 0; i < 5; i++) 0", KV_KSN, 5},
        {"gvar i; i = 3, while (i) i--", KV_KSN, 3},
        {"do 0 while 0", KV_KSN, 1},
        {"gvar a, b; a = b = 4, a + b", KV_KSN, 8},
        {"{ var t; t = 4, t * t; }", KV_KSN, 16},
        {"if (0) 1 else if (0) 2 else 3", KV_KSN, 3},
        {"if (1) if (0) 5 else 6", KV_KSN, 6},
        {"tfunc(1, 2, 3)", KV_KSN, 6},
        {"2 ** 3 ** 2", KV_KSN, 512},
        {"7 - 2 - 1", KV_KSN, 4},
    };
    for (const auto& k : cases) {
        ctx c;
        const ckv::kv_t& r = c.run(k.src);
        // Only the low byte of kind is compared. A wrong kind ends the test here, as the payload
        // would then mean something else.
        ASSERT_EQ(r.kind & 0xFF, k.kind)
            << k.src << " msgs " << (c.msgs.lines.empty() ? "" : c.msgs.lines[0]);
        // Dates are read through the same member, as year, month and day in one number: 20201231.
        EXPECT_EQ(r.payload.sn, k.v) << k.src;
    }
}

TEST_F(KitTest, EmptyProgramLeavesNothing) {
    ctx c;
    c.run("");
    // The empty text compiles to $zero and $stop without $pope, so no value reaches the result.
    // Finding KNA instead of the -9999 set beforehand also shows that the machine ran.
    EXPECT_EQ(c.ex.result.kind & 0xFF, KV_KNA);
    ctx d;
    d.run("1.5 * 2");
    // A real times an integer gives a real, even where the product is whole.
    EXPECT_EQ(d.ex.result.kind & 0xFF, KV_KSR);
    EXPECT_DOUBLE_EQ(d.ex.result.payload.sr, 3.0);
}

// String literals: suffixes, widths and joins.
TEST_F(KitTest, StringLiterals) {
    struct sc {
        const char* src;
        // Characters left after the suffix is applied, not bytes.
        int count;
        // Bytes per character.
        int width;
        const char* bytes;  // first bytes of a one-byte value, or null
        int status;
    };
    // m multiplies the length and d divides it: "abcdef"d2 keeps 6 / 2 = 3 characters, from the
    // right end with an r. Both can join: "abc"3d2 gives 3 * 3 / 2 = 4 characters, the text
    // repeated to fill them, thus "abca". w and lL give characters of four bytes, u of two.
    // Division by 0 is refused unless the text is empty, and so is m300, which would need 600
    // characters.
    const sc cases[] = {
        {"\"abc\"m3", 9, 1, "abcabcabc", 0},
        {"\"abcdef\"d2", 3, 1, "abc", 0},
        {"\"abcdef\"d2r", 3, 1, "def", 0},
        {"\"ab\"w", 2, 4, nullptr, 0},
        {"\"ab\"lL", 2, 4, nullptr, 0},
        {"\"ab\"u", 2, 2, nullptr, 0},
        {"\"abc\"3d2", 4, 1, "abca", 0},
        {"\"\"d0", 0, 1, "", 0},
        {"\"ab\"d0", 0, 1, nullptr, -1},
        {"\"ab\"m300", 0, 1, nullptr, -1},
        {"\"ab\"m99999999999999", 0, 1, nullptr, -1},
        {"\"a\\tb\"", 3, 1, "a\tb", 0},
    };
    for (const auto& k : cases) {
        ctx c;
        cev::tok_t v;
        const int st = c.cg.litstr(&v, k.src, '$', 0);
        EXPECT_EQ(st, k.status) << k.src;
        // A refused literal must leave a message; its token is not looked at.
        if (st != 0) {
            ASSERT_FALSE(c.msgs.lines.empty()) << k.src;
            EXPECT_NE(c.msgs.lines[0].find("[string][st], rc[-1]"), std::string::npos);
            continue;
        }
        EXPECT_EQ(v.stcount, k.count) << k.src;
        EXPECT_EQ(v.stwidth, k.width) << k.src;
        if (k.bytes) {
            // The comparison reads up to the first zero byte, so a literal of one-byte characters
            // must end with one.
            EXPECT_EQ(std::string(reinterpret_cast<char*>(v.st)), k.bytes) << k.src;
        }
    }
    // Joined at the wider width, at most 399 characters.
    ctx c;
    cev::tok_t a, b;
    std::string s300 = "\"" + std::string(300, 'x') + "\"";
    c.cg.litstr(&a, s300.c_str(), '$', 0);
    c.cg.litstr(&b, s300.c_str(), '$', 0);
    // The target is also the left operand, so catstr must cope with writing over its own input.
    // The two texts have 600 characters together, of which 399 stay.
    c.cg.catstr(&a, &a, &b);
    EXPECT_EQ(a.stcount, 399);
    c.cg.litstr(&a, "\"ab\"", '$', 0);
    c.cg.litstr(&b, "\"cd\"u", '$', 0);
    c.cg.catstr(&a, &a, &b);
    EXPECT_EQ(a.stwidth, 2);
    EXPECT_EQ(a.stcount, 4);
    // st is indexed in bytes: at width 2 the second character starts at byte 2, and its low byte
    // comes first, as on a little-endian machine.
    EXPECT_EQ(a.st[2], 'b');
}

TEST_F(KitTest, NumberPairs) {
    ctx c;
    cev::tok_t v;
    // A leading 0 makes a part octal, so 010 is 8 while 12 stays decimal. In 08 below the 8 is no
    // octal digit, so reading stops after the 0.
    c.cg.litpair(&v, "12:010", ':', 0);
    EXPECT_EQ(v.nn1, 12);
    EXPECT_EQ(v.nn2, 8);
    c.cg.litpair(&v, "12:08", ':', 0);
    EXPECT_EQ(v.nn2, 0);
}

// ---- names --------------------------------------------------------------------------

struct coldbi : cev::cdbi {
    // A source of data with the single column price, number 4; -1 says that a name is no column.
    int colnum(const char* name) noexcept override { return std::strcmp(name, "price") == 0 ? 4 : -1; }
};

TEST_F(KitTest, NameResolutionOrder) {
    ctx c;
    coldbi d;
    c.cg.dbi = &d;
    // Both names are also declared as globals, so the expected code shows which meaning wins: the
    // column for price and the named constant for tconst, never the global.
    c.sc.addg("price", -1, 1);
    c.sc.addg("tconst", -1, 1);
    EXPECT_EQ(c.text("price"), "$gcol 4|$pope|$stop|");
    // For a column the value is computed first and $scol stores it, whereas a global has its
    // reference pushed before the value and is stored by $asgn.
    EXPECT_EQ(c.text("price = 2"), "$sci 2|$scol 4|$pope|$stop|");
    EXPECT_EQ(c.text("tconst"), "$nmc tconst|$pope|$stop|");
    // tnum10 is out of the numbered range: not resolved by the tree.
    EXPECT_EQ(c.text("tnum10"), "FAIL");
}

TEST_F(KitTest, UnknownNamesAllReportedAndCut) {
    ctx c;
    // 250 characters is more than a message shows: the name is cut to 200 and "..." is added.
    std::string longname(250, 'q');
    std::string src = "zz1 + zz2 + " + longname;
    EXPECT_EQ(c.cg.compiletext(src.c_str()), -1);
    // Each unknown name gets its own message in the order of the text, so translation goes on
    // after the first one.
    ASSERT_EQ(c.msgs.lines.size(), 3u);
    EXPECT_EQ(c.msgs.lines[0], "On closer look, [zz1] is not a good [identifier][id], rc[-1].");
    EXPECT_EQ(c.msgs.lines[2],
              "On closer look, [" + std::string(200, 'q') + "...] is not a good [identifier][id], rc[-1].");
}

TEST_F(KitTest, WrongArgumentCount) {
    ctx c;
    EXPECT_EQ(c.cg.compiletext("tblock(1, 2)"), -1);
    ASSERT_EQ(c.msgs.lines.size(), 1u);
    // The message names both the parameters the function declares and the number given.
    EXPECT_EQ(c.msgs.lines[0], "vrf [tblock]([b]) can not accept [2] parameter(s).");
}

TEST_F(KitTest, RefusedTokenFails) {
    ctx c;
    // The hook sees the text of each token, and its 0 refuses it. Here only "2" is refused, which
    // the parser then reports as a syntax error.
    c.cg.check = [](cev::tok_t*, const char* text, int) { return std::strcmp(text, "2") != 0 ? 1 : 0; };
    EXPECT_EQ(c.cg.compiletext("1 + 2"), -1);
    ASSERT_FALSE(c.msgs.lines.empty());
    EXPECT_NE(c.msgs.lines[0].find("syntax error"), std::string::npos);
    // The same compiler must work again after a failure, with no error carried over.
    EXPECT_EQ(c.cg.compiletext("1 + 3"), 0);
}

// Texts that are no operator, or whose entry has no token, are refused
// with a message; the longest operator of its first character is found.
TEST_F(KitTest, OperatorTexts) {
    ctx c;
    cev::tok_t v;
    // Each of the four texts must add one message, which the count below checks.
    for (const char* t : {"#$", "\xC3\xA9", "@", ""}) EXPECT_EQ(c.cg.litop(&v, t, '*', 0), -1) << t;
    EXPECT_EQ(c.msgs.lines.size(), 4u);
    EXPECT_EQ(c.cg.litop(&v, "%%%", '*', 0), 0);
    EXPECT_EQ(v.token, cev::T_BOP_PCE);
    EXPECT_STREQ(v.text, "%%%");
}

TEST_F(KitTest, InnerBlockLocalEndsWithOutermostBlock) {
    ctx c;
    EXPECT_EQ(c.cg.compiletext("{ var a; a = 1, { var b; b = 2; }; }"), 0);
    // The table of locals is empty again once the outermost block has closed, so a later text
    // starts without the old names.
    EXPECT_EQ(c.sc.l->count, 0);
    ctx d;
    // The b after the closing brace must be unknown, though the inner block declared it.
    EXPECT_EQ(d.cg.compiletext("{ var a; { var b; b = 2; }; }, b"), -1);
}

TEST_F(KitTest, FullTableFailsAtDeclaration) {
    ctx c;
    // 200 names fill the table of globals, after which addg answers -1 instead of a slot.
    for (int i = 0; i < 200; ++i) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        const std::string n = "g" + std::to_string(i);
        MX_STRING_WARNINGS_ON
        ASSERT_GE(c.sc.addg(n.c_str(), -1, 1), 0);
    }
    EXPECT_EQ(c.sc.addg("extra", -1, 1), -1);
    // The text never uses extra, so the failure must come from its declaration.
    EXPECT_EQ(c.cg.compiletext("gvar extra; 1"), -1);
    ASSERT_FALSE(c.msgs.lines.empty());
    EXPECT_NE(c.msgs.lines[0].find("[extra]"), std::string::npos);
}

TEST_F(KitTest, AssemblerRefusalIsAnError) {
    // A program of four units is too small for the sum, so the translation succeeds and the
    // assembler has to refuse. That must count as a failed compile with an empty program and one
    // message.
    cev::tprog<4> small;
    cevsymtabs sc;
    mxtest::LineSink s;
    cev::ccg cg(&small, &sc, nullptr, nullptr);
    cg.setsink(&s);
    EXPECT_EQ(cg.compiletext("1 + 2 + 3 + 4"), -1);
    EXPECT_EQ(small.count, 0);
    EXPECT_EQ(s.lines.size(), 1u);
}

TEST_F(KitTest, ContextGivesMachineTheCompiler) {
    ctx c;
    // ex was built with a null last argument and only cx was given both objects, so the link to
    // the compiler must come from the constructor of cx.
    EXPECT_EQ(c.ex.compiler(), &c.cg);
    char buf[2000];
    EXPECT_EQ(std::string(c.cx.vis(buf, sizeof buf)).rfind("{ cg ev.cg{ inch 0:0, maxlabel 0", 0), 0u);
}

// ---- input stream -----------------------------------------------------------------

TEST(Cabsemi, Reads) {
    cev::cabsemi a("1+2");
    std::string got;
    // c is an int so that the end, -1, stays apart from every character. The stream adds one ";"
    // behind the text and then keeps answering -1.
    for (int c; (c = a.getc()) >= 0;) got.push_back(static_cast<char>(c));
    EXPECT_EQ(got, "1+2;");
    EXPECT_EQ(a.getc(), -1);
    cev::cabsemi b("ab");
    char buf[10];
    // Fewer bytes than asked for is no error: the two characters and the added ";" make 3. At the
    // end read answers 0, where getc answers -1.
    EXPECT_EQ(b.read(buf, 10), 3);
    EXPECT_EQ(std::string(buf, 3), "ab;");
    EXPECT_EQ(b.read(buf, 10), 0);
    cev::cabsemi e("");
    // An empty text still gives its ";", while a stream built without a text, as n below, is at
    // its end at once.
    EXPECT_EQ(e.getc(), ';');
    EXPECT_EQ(e.getc(), -1);
    cev::cabsemi n;
    EXPECT_EQ(n.getc(), -1);
    // Without a stream the callback reports the end instead of reading through the null pointer.
    EXPECT_EQ(cev::cabsnext(nullptr, nullptr), -1);
    char vb[1000];
    // Nothing has been read yet, so the position shown is 0. The temporary stream lives until the
    // end of the statement, long enough for the search.
    EXPECT_NE(std::string(cev::cabsemi("x").vis(vb)).find("here 0 }"), std::string::npos);
    cev::cdbi base;
    char tb[20];
    EXPECT_STREQ(base.tag(tb, sizeof tb, ""), "ev.dbi");
}

}  // namespace
