/*
 * Checks the text forms of a schema: single record, column and index lines, a whole record on one
 * line, and a sectioned file that is loaded and saved. The parsers append to the cschema they are
 * given, so order matters: a record first, then its columns, then the indexes that name those
 * columns. The tests of single lines call layrecs themselves before they use offsets, while
 * parseline and a successful load lay the records out on their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "recol/schemaload.h"
#include "tempdir.h"

namespace {

using crecol::cschema;

struct loadfix {
    alignas(8) char area[20000];
    cschema s;
    loadfix() { EXPECT_GT(s.layout(area, sizeof area, 0, 10, 6, 60, 8, 60, 4000, 0), 0); }
};

TEST(SchemaText, RecordHeaders) {
    loadfix f;
    const char* cur = nullptr;
    const char* text = " rates packed vbig3 A10 B0x20] rest";
    // The parser stops at the first character that is not part of the header and hands back its
    // position, here the bracket. The numbers take C notation: A10 gives 10, B0x20 gives 32 and,
    // further down, A017 gives 15.
    ASSERT_EQ(crecol::parserec(f.s, text, &cur), 0);
    EXPECT_STREQ(cur, "] rest");
    const cschema::recdesc_t* r = f.s.recat(0);
    EXPECT_STREQ(f.s.recname(0), "rates");
    EXPECT_EQ(r->pack, 1);
    EXPECT_EQ(r->vbig, 3);
    EXPECT_EQ(r->rl[0], 10);
    EXPECT_EQ(r->rl[1], 32);
    ASSERT_EQ(crecol::parserec(f.s, "oct A017 packedx vbig", nullptr), 0);
    EXPECT_EQ(f.s.recat(1)->rl[0], 15);
    EXPECT_EQ(f.s.recat(1)->pack, 0);  // "packed" must be the whole word
    EXPECT_EQ(crecol::parserec(f.s, "  9lives", nullptr), -1);
    EXPECT_EQ(crecol::parserec(f.s, "", nullptr), -1);
    // Identifiers keep 199 characters.
    const std::string longname(250, 'n');
    // The name is cut from 250 to 199 characters, yet cur reaches the end of the text: the surplus
    // is consumed and not left to be read as the next word.
    ASSERT_EQ(crecol::parserec(f.s, longname.c_str(), &cur), 0);
    EXPECT_EQ(std::strlen(f.s.recname(2)), 199u);
    EXPECT_EQ(*cur, '\0');
}

TEST(SchemaText, ColumnLinesAndDefaults) {
    loadfix f;
    crecol::parserec(f.s, "r", nullptr);
    // Defaults are given element by element, and ~ leaves one without: element 0 gets 1, element 1
    // nothing and element 2 gets 3. A column with only ~ stores no default text at all, which
    // shows as def -1 for q2.
    ASSERT_EQ(crecol::parsecol(f.s, "qty:3 si r10 (1) ~ (3)", nullptr), 0);
    ASSERT_EQ(crecol::parsecol(f.s, "q2 si r10 ~ ~", nullptr), 0);
    // Inside square brackets the round ones are plain text, so the default is a(b)c.
    ASSERT_EQ(crecol::parsecol(f.s, "nm string l12 [a(b)c]", nullptr), 0);
    ASSERT_EQ(crecol::parsecol(f.s, "p si", nullptr), 0);
    EXPECT_EQ(crecol::parsecol(f.s, "bad nosuchtype", nullptr), -1);
    EXPECT_EQ(crecol::parsecol(f.s, "nontype", nullptr), -1);
    f.s.layrecs();
    EXPECT_EQ(f.s.colnel(0), 3);
    EXPECT_EQ(f.s.colw(0), 10);
    EXPECT_EQ(f.s.cola(3), 2);  // right when no letter is given
    EXPECT_EQ(f.s.colat(1)->def, -1);
    char rec[64] = {};
    int len = 0;
    f.s.recdefault(rec, &len, sizeof rec, 0);
    int v[3];
    std::memcpy(v, rec + f.s.colbase(0), sizeof v);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 0);
    EXPECT_EQ(v[2], 3);
    EXPECT_STREQ(rec + f.s.colbase(2), "a(b)c");
}

TEST(SchemaText, IndexLines) {
    loadfix f;
    crecol::parserec(f.s, "r", nullptr);
    crecol::parsecol(f.s, "name string l8", nullptr);
    crecol::parsecol(f.s, "code:2 si", nullptr);
    crecol::parsecol(f.s, "pos si", nullptr);
    // The star makes the index unique where # does not, the minus makes it descending, ^ names the
    // index column and < marks a descending segment. The ^ column is not a segment itself, so
    // frseg to toseg, which is one past the last, spans two entries.
    ASSERT_EQ(crecol::parsendx(f.s, "*-byname ^pos name <code:1", nullptr), 0);
    const cschema::ndxdesc_t* x = f.s.ndxat(0);
    EXPECT_EQ(x->uniq, 1);
    EXPECT_EQ(x->asc, 0);
    EXPECT_EQ(x->colno, 2);
    EXPECT_EQ(x->subcolno, 0);
    ASSERT_EQ(x->toseg - x->frseg, 2);
    EXPECT_EQ(f.s.segat(0)->colno, 0);
    EXPECT_EQ(f.s.segat(0)->asc, 1);
    EXPECT_EQ(f.s.segat(1)->colno, 1);
    EXPECT_EQ(f.s.segat(1)->subcolno, 1);
    EXPECT_EQ(f.s.segat(1)->asc, 0);
    // An unknown index column: an index without one.
    ASSERT_EQ(crecol::parsendx(f.s, "#loose ^nope name", nullptr), 0);
    EXPECT_EQ(f.s.ndxat(1)->colno, -1);
    EXPECT_EQ(f.s.ndxat(1)->uniq, 0);
    // 20 segments: the first 19.
    std::string twenty = "#many";
    for (int i = 0; i < 20; ++i) twenty += " name";
    ASSERT_EQ(crecol::parsendx(f.s, twenty.c_str(), nullptr), 0);
    EXPECT_EQ(f.s.ndxat(2)->toseg - f.s.ndxat(2)->frseg, 19);
    const int nndx = f.s.nndx(), nseg = f.s.nseg();
    // In the last text name resolves before zz fails, so a segment already added has to be taken
    // back; the two counts after the loop would reveal a leftover.
    for (const char* bad : {"#x nope", "#x ^ name", "#x", "* name", "x name", "#x name zz"})
        EXPECT_EQ(crecol::parsendx(f.s, bad, nullptr), -1) << bad;
    EXPECT_EQ(f.s.nndx(), nndx);
    EXPECT_EQ(f.s.nseg(), nseg);
}

TEST(SchemaText, OneLineForm) {
    loadfix f;
    crecol::parseline(f.s, "|a|x si", "ld1");  // two fields: nothing
    EXPECT_EQ(f.s.nrec(), 0);
    crecol::parseline(f.s, "||x si|y si", "ld1");  // empty header: nothing
    EXPECT_EQ(f.s.nrec(), 0);
    // Failing fields are skipped, empty fields ignored.
    crecol::parseline(f.s, "|u|a si|bad nosuchtype||b sd|*k b|*k2 nope|#k3 a", "ld1");
    // Columns a and b and indexes k and k3 survive. a ends at 4 and b is aligned to 8, which makes
    // 16 bytes.
    ASSERT_EQ(f.s.nrec(), 1);
    EXPECT_EQ(f.s.ncol(), 2);
    EXPECT_EQ(f.s.nndx(), 2);
    EXPECT_EQ(f.s.recsize(0), 16);  // laid out
}

TEST(SchemaText, SectionedFile) {
    mxtest::TempDir dir;
    // 1abc is not a valid name, so that section is passed over with its lines and the load goes
    // on. The section end stops the reading, so late is not defined.
    const std::string path = dir.write("s.ini",
                                       "pdel |: | word 20 wosp 200|reccnt|2\n"
                                       "[rates packed vbig3 A10 B0x20]\n"
                                       "    code si\n"
                                       "  ; a comment\n"
                                       "    qty:3 si r10 (1) ~ (3)\n"
                                       "    * bycode code\n"
                                       "[1abc]\n"
                                       "    skipped si\n"
                                       "[other] x si\n"
                                       "    y sd\n"
                                       "[end]\n"
                                       "[late]\n"
                                       "    z si\n");
    loadfix f;
    ASSERT_EQ(crecol::load(f.s, path.c_str()), 0);
    ASSERT_EQ(f.s.nrec(), 2);
    EXPECT_STREQ(f.s.recname(1), "other");
    EXPECT_EQ(f.s.findrec("late"), -1);
    EXPECT_EQ(f.s.findcol("skipped"), -1);
    EXPECT_EQ(f.s.findcol("x"), 2);  // text after "]" is the section's first line
    // Packed, code and the three elements of qty take 4 + 12 bytes. In the second record x is
    // padded from 4 to 8 so that y is aligned.
    EXPECT_EQ(f.s.recsize(0), 16);
    EXPECT_EQ(f.s.recsize(1), 16);
    EXPECT_EQ(f.s.recat(0)->pack, 1);
    EXPECT_EQ(crecol::load(f.s, dir.file("missing.ini").c_str()), -1);
    // The first failing entry stops the load; the last layout is skipped.
    loadfix g;
    const std::string bad = dir.write("b.ini", "[r]\n a si\n b nosuchtype\n c si\n[q]\n d si\n");
    EXPECT_EQ(crecol::load(g.s, bad.c_str()), -1);
    EXPECT_EQ(g.s.nrec(), 1);
    EXPECT_EQ(g.s.ncol(), 1);
    // A layout would have made this 4 for the one si column; 1 shows that none took place.
    EXPECT_EQ(g.s.recsize(0), 1);
}

TEST(SchemaText, SaveFormatAndRoundTrip) {
    mxtest::TempDir dir;
    loadfix f;
    crecol::parseline(f.s,
                      "|rates packed vbig2|qty:3 si r10 (1) ~ (3)|nm string l12 [a(b)c]|"
                      "w string l4 {x(y)[z]}|all:2 string l4 <(a[b{c> (tail)|*-byname ^qty:1 nm <w",
                      "ld1");
    const std::string path = dir.file("out.ini");
    ASSERT_EQ(crecol::save(f.s, path.c_str()), 0);
    // nm is written in square brackets because its text holds round ones, and w in braces because
    // it holds both. Names are padded to the longest, five characters, and types to ten. Neither
    // vbig2 nor the default of all appears.
    const std::string want =
        "[rates packed]\n"
        "    qty:3 si         r10 (1) ~ (3)\n"
        "    nm    string     l12 [a(b)c]\n"
        "    w     string     l4 {x(y)[z]}\n"
        "    all:2 string     l4\n"
        "    * byname ^qty:1 nm <w\n";
    EXPECT_EQ(mxtest::TempDir::read(path), want);
    loadfix g;
    ASSERT_EQ(crecol::load(g.s, path.c_str()), 0);
    ASSERT_EQ(g.s.nrec(), 1);
    EXPECT_EQ(g.s.ncol(), 4);
    EXPECT_EQ(g.s.recsize(0), f.s.recsize(0));
    // The loop leaves out the column all, whose default did not reach the file and so cannot
    // compare equal.
    for (int c = 0; c < 3; ++c) {
        EXPECT_STREQ(g.s.colname(c), f.s.colname(c));
        EXPECT_EQ(g.s.colelsize(c), f.s.colelsize(c));
        EXPECT_STREQ(g.s.textat(g.s.colat(c)->def, "-"), f.s.textat(f.s.colat(c)->def, "-"));
    }
    EXPECT_EQ(g.s.ndxat(0)->asc, 1);  // the index's own direction is not written
    EXPECT_EQ(g.s.segat(1)->asc, 0);
    // A path in a directory that does not exist cannot be opened for writing, which save reports
    // as -1.
    EXPECT_EQ(crecol::save(f.s, dir.file("no/such/dir/x.ini").c_str()), -1);
}

}  // namespace
