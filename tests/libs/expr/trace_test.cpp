// Golden texts: trace lines, the instruction lister, code listings, pass
// listings and self-descriptions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/cdbi.h"
#include "expr/codewalk.h"
#include "expr/lister.h"
#include "exprtest.h"

namespace {

using exprtest::vm;

// Captures the listing sink's lines.
class capture {
public:
    // The sink holds this object's address, so a capture must stay where it was built and must not
    // be copied. Nested captures have to end in reverse order, since each one puts back the sink
    // it found.
    capture() : sink_(&capture::line, this) { old_ = cev::setlistsink(&sink_); }
    ~capture() { cev::setlistsink(old_); }
    std::vector<std::string> lines;

private:
    static int line(void* self, const char* text) {
        static_cast<capture*>(self)->lines.push_back(text);
        return 0;
    }
    clxl::cback sink_;
    clxl::cbase* old_;
};

// The third column follows the stack, which grows downwards from 200: the two pushes give 199 and
// 198, $add takes two values and leaves one (199), and $pope empties it again (200). The left
// column shows what an instruction takes, top first, hence 7 5, and the next one what it leaves.
TEST(Trace, Lines) {
    vm v;
    ASSERT_EQ(v.load("$sii 5\n$sii 7\n$add\n$pope\n$stop"), 0);
    v.m.trace = 1;
    capture c;
    v.m.run();
    const std::vector<std::string> want = {
        "                      - |                       5 |    199 |        0: $sii   5                    "
        "0D__ 05__ ____",
        "                      - |                       7 |    198 |        3: $sii   7                    "
        "0D__ 07__ ____",
        "                    7 5 |                      12 |    199 |        6: $add                        "
        "2A__",
        "                     12 |                       - |    200 |        7: $pope                       "
        "1D__",
        "                      - |                       - |    200 |        8: $stop                       "
        "01__",
    };
    EXPECT_EQ(c.lines, want);
}

TEST(Trace, LongValuesAreCut) {
    vm v;
    ASSERT_EQ(v.load("$sti " + exprtest::stword("abcdefghijklmnopqrstuvwxyz") + "\n$pop\n$stop"), 0);
    v.m.trace = 1;
    capture c;
    v.m.run();
    ASSERT_EQ(c.lines.size(), 3u);
    // The left column is 23 characters wide and the separator three, so the value column starts at
    // 26 and must end at 49. The 26 letters do not fit into its 23 characters, and a blank at 49
    // shows that the text was cut and did not push the rest aside.
    EXPECT_EQ(c.lines[0].find(" | "), 23u);
    EXPECT_EQ(c.lines[0].substr(26, 23).size(), 23u);
    EXPECT_EQ(c.lines[0][26 + 23], ' ');
}

TEST(Lister, CodeListingShowsJumpTargets) {
    vm v;
    // Jump operands are stored relative to the end of their own instruction. $jr at 3 ends at 6,
    // where :1 stands, so it stores 0. $jrft at 7 ends at 12: :1 becomes 6 - 12 = -6, shown as
    // FAFF FFFF, and :2 becomes 0. The lister turns both back into the absolute targets =6 and
    // =12.
    ASSERT_EQ(v.load("$sii 5\n$jr :1\n:1 $stop\n$jrft :1 :2\n:2 $op0"), 0);
    capture c;
    int next = -1;
    EXPECT_EQ(cev::codelist(nullptr, v.prog.code, 0, v.prog.count, &next, cev::kListTemplate), 0);
    EXPECT_EQ(next, v.prog.count);
    const std::vector<std::string> want = {
        "       0: $sii   5                    0D__ 05__ ____",
        "       3: $jr    =6                   34__ ____ ____",
        "       6: $stop                       01__",
        "       7: $jrft  =6 =12               37__ FAFF FFFF ____ ____",
        "      12: $op0                        ____",
    };
    EXPECT_EQ(c.lines, want);
    char buf[200];
    int nx;
    // The template's letters are replaced one by one and its other characters are copied: p gives
    // 3, n the following position 6, m the mnemonic, o the operand and x the units.
    EXPECT_STREQ(cev::oplist(buf, sizeof buf, v.prog.code, 3, v.prog.count, &nx, "p-n m o x"),
                 "3-6 jr =6 34__ ____ ____");
    // A damaged count ends the listing at the end position.
    cev::tprog<8> p;
    // 22 is 0x16, the code of $sti, whose 32-bit count follows it. A count of 90 reaches far
    // beyond the 8 units given, so the walk must stop instead of reading on.
    p.code[0] = 22;
    cev::wr32(p.code + 1, 90);
    EXPECT_EQ(cev::codelist(nullptr, p.code, 0, 8, &next, nullptr), -1);
    EXPECT_EQ(next, 8);
}

// Form 0 writes each unit low byte first and a zero byte as two underscores, so 0x1200 becomes
// __12. Form 1 writes the unit as a number, and forms 2 and 3 write plain bytes with and without
// blanks.
TEST(Lister, HexForms) {
    const cev::unit_t u[2] = {0x0D, 0x1200};
    char buf[64];
    EXPECT_STREQ(cev::unitshex(buf, sizeof buf, u, 2, 0), "0D__ __12");
    EXPECT_STREQ(cev::unitshex(buf, sizeof buf, u, 2, 1), "000D 1200");
    EXPECT_STREQ(cev::unitshex(buf, sizeof buf, u, 2, 2), "0D 00 00 12");
    EXPECT_STREQ(cev::unitshex(buf, sizeof buf, u, 2, 3), "0D000012");
}

// Each pass prints a complete table, and only the second adds the units, after the closing bar.
// The label line takes no units, so both lines stand at position 0; 3:0 is label 3 at position 0.
TEST(Lister, PassListings) {
    cev::tprog<100> p;
    capture c;
    ASSERT_EQ(cev::assemble(&p, ":3\n$sii 5 ; x", -1, 10, cev::ASM_LISTPASS1 | cev::ASM_LISTPASS2), 0);
    const std::vector<std::string> want = {
        ".------.------.------.-------.------------------------------------------.",
        "| line |  pos |  nel | label | source                                   |",
        "+------+------+------+-------+------------------------------------------+",
        "|    0 |    0 |    0 |   3:0 | :3                                       |",
        "|    1 |    0 |    3 |       | $sii 5 ; x                               |",
        "'------'------'------'-------'------------------------------------------'",
        ".------.------.------.-------.------------------------------------------.",
        "| line |  pos |  nel | label | source                                   |",
        "+------+------+------+-------+------------------------------------------+",
        "|    0 |    0 |    0 |   3:0 | :3                                       |",
        "|    1 |    0 |    3 |       | $sii 5 ; x                               | 0D__ 05__ ____",
        "'------'------'------'-------'------------------------------------------'",
    };
    EXPECT_EQ(c.lines, want);
}

// In the second line the code 0x16 is followed by the 32-bit count 3 and then by three units of
// data. It starts at 3 because $sii took one unit for its code and two for its number.
TEST(Codewalk, DefaultLine) {
    vm v;
    ASSERT_EQ(v.load("$sii 5\n$sti " + exprtest::stword("a")), 0);
    capture c;
    EXPECT_EQ(cev::codewalk(v.prog.code, 0, v.prog.count, nullptr, nullptr, nullptr), 0);
    const std::vector<std::string> want = {
        "     0:  1  2 F  2 0D00         05000000",
        "     3:  3  0 V  3 160003000000 020000006100",
    };
    EXPECT_EQ(c.lines, want);
}

// A flag's word is in capitals when the flag is set: a fresh machine reads STOP trace, and the one
// below, with stop cleared and trace set, reads stop TRACE. Missing parts print as null.
TEST(Vis, SelfDescriptions) {
    vm v;
    char buf[400];
    EXPECT_STREQ(v.m.vis(buf),
                 "ev.ex{ prog @:0/2000, data kv.cv @:200, xval kv.cv @:200, dbi null, sp 200, STOP trace }");
    cev::cdbi dbi;
    cev::cex m(nullptr, nullptr, nullptr, &dbi);
    m.trace = 1;
    m.stop = 0;
    EXPECT_STREQ(m.vis(buf), "ev.ex{ prog null, data null, xval null, dbi ev.dbi, sp 0, stop TRACE }");
    cev::cprog none;
    EXPECT_STREQ(none.vis(buf), "null:0/0");
    int n = 0x2A;
    EXPECT_STREQ(cev::hexvis(buf, &n), "2A");
    n = 0;
    // A pointer to a zero value and a null pointer give different texts, ^null and null.
    EXPECT_STREQ(cev::hexvis(buf, &n), "^null");
    EXPECT_STREQ(cev::hexvis(buf, nullptr), "null");
}

}  // namespace
