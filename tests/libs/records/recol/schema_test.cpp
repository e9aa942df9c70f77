/*
 * Checks cschema, a description of records, columns, indexes and segments whose tables sit in one
 * area supplied by the caller. The usual path is that layout splits the area, the def calls append
 * entries to the latest record or index, and layrecs computes the offsets that the base, default
 * and key checks rely on. Entries are addressed by their number in order of definition, and
 * columns count on across records, so the expected numbers follow from the order of the def calls.
 * The fixtures named and keyed put ready-made records on top of schemafix.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "linesink.h"
#include "recol/schema.h"
#include "textutil/logsink.h"

namespace {

using crecol::colel_t;
using crecol::cschema;

// A schema over its own area.
struct schemafix {
    // The table bases of s point into this buffer, so it has to stay in place for as long as s is
    // used.
    alignas(8) char area[20000];
    cschema s;
    explicit schemafix(int nssp = 2000) {
        // After the scale flag 0 come the capacities in the order typ, rec, col, ndx, seg, ssp and
        // bsp.
        EXPECT_GT(s.layout(area, sizeof area, 0, 10, 4, 40, 4, 8, nssp, 100), 0);
    }
};

TEST(SchemaArea, LayoutSizesAndChecks) {
    alignas(8) char area[1000];
    cschema s;
    // The offsets checked below follow from the entry sizes: two typ entries of 20 bytes end at
    // 40, one rec of 72 at 112, three col of 52 at 268, one ndx of 56 at 324 and two seg of 28 at
    // 380; 100 bytes of ssp then make 480. A change to a descriptor's size shifts all that follow
    // it.
    EXPECT_EQ(cschema::areasize(2, 1, 3, 1, 2, 100, 0), 480);
    EXPECT_EQ(s.layout(area, sizeof area, 0, 2, 1, 3, 1, 2, 100, 0), 480);
    EXPECT_EQ(static_cast<char*>(s.rec.base) - area, 40);
    EXPECT_EQ(static_cast<char*>(s.col.base) - area, 112);
    EXPECT_EQ(static_cast<char*>(s.ndx.base) - area, 268);
    EXPECT_EQ(static_cast<char*>(s.seg.base) - area, 324);
    EXPECT_EQ(static_cast<char*>(s.ssp.base) - area, 380);
    EXPECT_EQ(s.col.dim, 3);
    // An area too small for the counts is refused, not overrun.
    EXPECT_EQ(s.layout(area, 479, 0, 2, 1, 3, 1, 2, 100, 0), -1);
    // The failed call also clears what the successful one before it had set, so an old base is not
    // mistaken for a valid table.
    EXPECT_EQ(s.typ.base, nullptr);
    // Scaled: weights over the area, bsp takes the rest.
    EXPECT_EQ(s.layout(area, 960, 1, 2, 1, 3, 1, 2, 100, 0), 960);
    // 960 is twice the 480 bytes the counts need, so typ grows from 2 to 4 entries and ssp from
    // 100 to 200 bytes, which leaves nothing for bsp.
    EXPECT_EQ(s.typ.dim, 4);
    EXPECT_EQ(s.ssp.dim, 200);
    EXPECT_EQ(s.bsp.dim, 0);
    // With zero for each count there is nothing to scale, and bsp gets the whole 100 bytes.
    EXPECT_EQ(s.layout(area, 100, 1, 0, 0, 0, 0, 0, 0, 0), 100);
    EXPECT_EQ(s.bsp.dim, 100);
}

TEST(SchemaLayout, AlignedAndPackedRecords) {
    schemafix f;
    cschema& s = f.s;
    // Both rounds define the same three columns, numbered 0-2 in the plain record and 3-5 in the
    // packed one. The column three is added after the loop and so joins the packed record as
    // number 6.
    for (int pack = 0; pack < 2; ++pack) {
        ASSERT_EQ(s.defrec(pack ? "packed" : "plain", pack), 0);
        ASSERT_EQ(s.defcol("c1", "sc", 2, 0, 0, 0), 0);
        ASSERT_EQ(s.defcol("c4", "si", 2, 0, 0, 0), 0);
        ASSERT_EQ(s.defcol("c8", "sd", 2, 0, 0, 0), 0);
    }
    ASSERT_EQ(s.defcol("three", "ss", 2, 0, 0, 0, 3), 0);
    s.layrecs();
    // Plain: c1 fills 1 byte and needs 3 of padding to bring c4 to 4; the pad is kept with the
    // column it follows, not the one it aligns. Packed: the columns start at 0, 1, 5 and 13
    // without gaps, and three elements of 2 bytes end the record at 19.
    struct Want {
        int col, base, pad;
    } want[] = {{0, 0, 3}, {1, 4, 0}, {2, 8, 0}, {3, 0, 0}, {4, 1, 0}, {5, 5, 0}, {6, 13, 0}};
    for (const Want& w : want) {
        EXPECT_EQ(s.colbase(w.col), w.base) << w.col;
        EXPECT_EQ(cschema::fillpad(s.colat(w.col)->fill), w.pad) << w.col;
    }
    EXPECT_EQ(s.recsize(0), 16);
    EXPECT_EQ(s.recat(0)->malign, 8);
    EXPECT_EQ(s.recsize(1), 19);
    EXPECT_EQ(s.recat(1)->malign, 1);
    EXPECT_EQ(cschema::fillend(s.colat(6)->fill), 13 + 6);
}

TEST(SchemaDefine, AllOrNothingAndUnknownTypes) {
    alignas(8) char area[2000];
    cschema s;
    // Room for three types, 40 bytes of names and a single record, column, index and segment, so
    // that each limit is reached within a few calls.
    s.layout(area, sizeof area, 0, 3, 1, 1, 1, 1, 40, 0);
    EXPECT_EQ(s.defcol("x", "si", 2, 0, 0, 0), -1);  // no record yet
    EXPECT_EQ(s.defndx("n"), -1);
    ASSERT_EQ(s.defrec("r"), 0);
    EXPECT_EQ(s.findtyp("nosuch"), -1);
    EXPECT_EQ(s.defcol("x", "nosuch", 2, 0, 0, 0), -1);
    EXPECT_EQ(s.findtyp("nosuch"), 0);  // the type entry stays, without descriptor
    EXPECT_EQ(s.typty(0), nullptr);
    EXPECT_EQ(s.ncol(), 0);
    EXPECT_EQ(s.defrec("second"), -1);  // rec full
    EXPECT_EQ(s.nrec(), 1);
    const int sspused = s.ssp.max;
    // The name has 46 characters and cannot fit in the 40 bytes of ssp. The failed call must give
    // back what it took, or repeated failures would use up the space.
    EXPECT_EQ(s.defcol("a_name_that_is_far_too_long_for_the_space_left", "si", 2, 0, 0, 0), -1);
    EXPECT_EQ(s.ssp.max, sspused);
    ASSERT_EQ(s.defcol("x", "si", 2, 0, 0, 0), 0);
    EXPECT_EQ(s.defcol("y", "si", 2, 0, 0, 0), -1);  // col full
    EXPECT_EQ(s.defseg(0), -1);                      // no index yet
}

TEST(SchemaDefine, OversizedRecordRefused) {
    schemafix f;
    ASSERT_EQ(f.s.defrec("big"), 0);
    // 0x10000000 elements of 8 bytes make 2^31 bytes, one more than the largest int. Half of that
    // is accepted once, but a second such column would bring the record to 2^31 again, so the
    // running sum has to be checked and not just the single column.
    EXPECT_EQ(f.s.defcol("huge", "sd", 2, 0, 0, 0, 0x10000000), -1);
    ASSERT_EQ(f.s.defcol("half", "sd", 2, 0, 0, 0, 0x08000000), 0);
    EXPECT_EQ(f.s.defcol("more", "sd", 2, 0, 0, 0, 0x08000000), -1);
    EXPECT_EQ(f.s.ncol(), 1);
}

// Columns are ab 0, abc 1 and qty 2 in rec_a, and b 3 in rec_b. Since ab is also the start of abc,
// a lookup that took the first matching prefix would return the wrong column.
struct named : schemafix {
    named() {
        s.defrec("rec_a");
        s.defcol("ab", "si", 2, 0, 0, 0);
        s.defcol("abc", "si", 2, 0, 0, 0, 2);
        s.defcol("qty", "si", 2, 0, 0, 0, 3);
        s.defrec("rec_b");
        s.defcol("b", "si", 2, 0, 0, 0);
        s.layrecs();
    }
};

TEST(SchemaLookup, WholeWordPrefixes) {
    named f;
    const char* text = "abc x";
    const char* cur = nullptr;
    EXPECT_EQ(f.s.scancol(text, &cur), 1);
    EXPECT_EQ(cur, text + 3);
    // An underscore or a digit continues the word, so ab does not match in these two; the point in
    // the third text ends the word and ab is found.
    EXPECT_EQ(f.s.scancol("ab_c", &cur), -1);
    EXPECT_EQ(f.s.scancol("ab9", &cur), -1);
    EXPECT_EQ(f.s.scancol("ab.", &cur), 0);
    EXPECT_EQ(f.s.scanrec("rec_b tail", &cur), 1);
    EXPECT_EQ(f.s.findcol("b"), 3);
    EXPECT_EQ(f.s.findcolr("b", 0), -1);
    EXPECT_EQ(f.s.findcolr("b", 7), 3);  // a bad record searches everything
    EXPECT_EQ(f.s.colrec(3), 1);
    EXPECT_STREQ(f.s.recname(1), "rec_b");
    EXPECT_EQ(f.s.recname(2), nullptr);
    EXPECT_STREQ(f.s.colname(9, "dflt"), "dflt");
}

TEST(SchemaLookup, ColumnElementWords) {
    named f;
    // A list resolves only if each word names a column of the same record and an element in range:
    // qty has elements 0-2, ab only 0, and ab together with b mixes two records in either order.
    struct Case {
        std::vector<const char*> words;
        int ok;
    } cases[] = {
        {{"qty", "abc:1"}, 1}, {{"qty:2"}, 1},      {{"qty:3"}, 0}, {{"ab", "b"}, 0},
        {{"b", "ab"}, 0},      {{"ab", "ab:1"}, 0}, {{"zz"}, 0},    {{"qty:x"}, 0},
    };
    for (const Case& c : cases) {
        colel_t pairs[8];
        EXPECT_EQ(f.s.colels(pairs, 8, c.words.data(), static_cast<int>(c.words.size())), c.ok) << c.words[0];
    }
    // With a count of -1 the list runs up to the null pointer. The output is closed in turn by a
    // pair whose column is -1.
    const char* words[] = {"qty:2", "abc:1", nullptr};
    colel_t pairs[4];
    ASSERT_EQ(f.s.colels(pairs, 4, words, -1), 1);
    EXPECT_EQ(pairs[0].col, 2);
    EXPECT_EQ(pairs[0].el, 2);
    EXPECT_EQ(pairs[1].col, 1);
    EXPECT_EQ(pairs[2].col, -1);
    int count = -1;
    EXPECT_EQ(f.s.colelstext(pairs, &count, 4, "qty|ab", "pd | word 20 wosp 200"), 1);
    EXPECT_EQ(count, 2);
    colel_t all[10];
    // ab, abc and qty give 1 + 2 + 3 = 6 pairs.
    EXPECT_EQ(f.s.recels(0, all, 10), 6);
    EXPECT_EQ(f.s.recels(0, all, 4), 2);  // at most n - 2 pairs and the terminator
    EXPECT_EQ(all[2].col, -1);
}

TEST(SchemaRecord, DefaultsTexts) {
    schemafix f;
    cschema& s = f.s;
    s.defrec("r");
    const std::string long120(120, 'x');
    // A default text is a run of items: a letter for the element with A as 0, a character that is
    // the text's length plus 33, and the text. Length 120 gives character 153, which is negative
    // in a signed char, so it has to be read as unsigned.
    std::string def = "A";
    def += static_cast<char>(120 + 33);
    def += long120;
    ASSERT_EQ(s.defcol("txt", "string", 0, 130, 0, 0, 1, def.c_str()), 0);
    std::string many;
    // Element 0 becomes the letter A, the character 34 for length 1, and the digit 0. Element 1
    // has a space, 32, which stands for length -1 and is followed by no text. From i = 26 on the
    // letters lie past Z.
    for (int i = 0; i < 30; ++i) {
        many += static_cast<char>('A' + i);
        many += i == 1 ? ' ' : static_cast<char>(1 + 33);
        if (i != 1) many += static_cast<char>('0' + i % 10);
    }
    ASSERT_EQ(s.defcol("n", "sc", 2, 0, 0, 0, 30, many.c_str()), 0);
    s.layrecs();
    std::vector<char> buf(400, 'Z');
    int len = 0;
    // A limit of 0 means the full record: 130 bytes of txt and 30 of n.
    EXPECT_EQ(s.recdefault(buf.data(), &len, 0, 0), 0);
    EXPECT_EQ(len, 160);
    EXPECT_EQ(std::string(buf.data()), long120);
    const signed char* n = reinterpret_cast<const signed char*>(buf.data() + s.colbase(1));
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[1], 0);  // no default
    EXPECT_EQ(n[2], 2);
    EXPECT_EQ(n[25], 5);
    EXPECT_EQ(n[26], 0);  // past Z: not read
    EXPECT_EQ(buf[160], 'Z');
    // A cut length writes nothing past it.
    std::vector<char> small(200, 'Z');
    s.recdefault(small.data(), &len, 10, 0);
    EXPECT_EQ(len, 10);
    EXPECT_EQ(small[10], 'Z');

    const colel_t pairs[] = {{1, 3}, {0, 0}};
    const char* texts[] = {"42", "\"hi\""};
    // n still points into buf, so the element that textrec writes is visible through it. The
    // quotes around hi are syntax and do not reach the field.
    EXPECT_EQ(s.textrec(buf.data(), &len, 0, pairs, texts, 2), 0);
    EXPECT_EQ(n[3], 42);
    EXPECT_STREQ(buf.data(), "hi");
    EXPECT_EQ(s.textrec(buf.data(), &len, 0, pairs, texts, 0), -1);
}

// One index with a segment for each column. price takes bytes 0-3 and name 4-9; two bytes of
// padding bring id to 12, big follows at 16, and the key is 24 bytes long.
struct keyed : schemafix {
    keyed() {
        s.defrec("item");
        s.defcol("price", "amt2", 2, 0, 0, 0);
        s.defcol("name", "string", 0, 6, 0, 0);
        s.defcol("id", "si", 2, 0, 0, 0);
        s.defcol("big", "sL", 2, 0, 0, 0);
        s.defndx("k");
        s.defsegc("price");
        s.defsegc("name");
        s.defsegc("id");
        s.defsegc("big");
        s.layrecs();
    }
};

TEST(SchemaKeys, ArgumentsFollowKindFlags) {
    keyed f;
    cschema& s = f.s;
    EXPECT_EQ(s.ndxsize(0), 24);
    EXPECT_EQ(s.segbase(1), 4);
    EXPECT_EQ(s.segbase(2), 12);
    EXPECT_EQ(s.segbase(3), 16);
    char key[24];
    int len = 0;
    // The amount segment takes a double.
    ASSERT_EQ(s.packkey(0, key, &len, 12.5, "widget", 7, 5000000000LL), 0);
    EXPECT_EQ(len, 24);
    std::int32_t price, id;
    std::int64_t big;
    std::memcpy(&price, key, 4);
    std::memcpy(&id, key + 12, 4);
    std::memcpy(&big, key + 16, 8);
    EXPECT_EQ(price, 1250);
    // The field holds 6 bytes including the terminator, so widget loses its last letter.
    EXPECT_STREQ(key + 4, "widge");
    EXPECT_EQ(id, 7);
    EXPECT_EQ(big, 5000000000LL);
    // The type-safe form converts: an int for the amount, a number for text.
    char key2[24];
    ASSERT_EQ(s.packkeyv(0, key2, &len, 12, 42, 7.9, "5000000000"), 0);
    std::memcpy(&price, key2, 4);
    std::memcpy(&id, key2 + 12, 4);
    std::memcpy(&big, key2 + 16, 8);
    EXPECT_EQ(price, 1200);
    EXPECT_STREQ(key2 + 4, "42");
    EXPECT_EQ(id, 7);
    EXPECT_EQ(big, 5000000000LL);
    char key3[24];
    ASSERT_EQ(s.packkeyt(0, key3, &len, "12.50|widget|7|5000000000", "pd | word 20 wosp 200"), 0);
    // All 24 bytes are compared and neither buffer was initialised, so packing must also set the
    // two padding bytes after name.
    EXPECT_EQ(std::memcmp(key, key3, 24), 0);
}

TEST(SchemaText, RecordsLabelsAndDescription) {
    schemafix f;
    cschema& s = f.s;
    s.defrec("load");
    s.defcol("qty", "si", 2, 0, 0, 0);
    s.defcol("unit", "string", 0, 8, 0, 0);
    s.defrec("empty");
    s.layrecs();
    char rec[12] = {};
    const std::int32_t seven = 7;
    std::memcpy(rec, &seven, 4);
    std::memcpy(rec + 4, "Tonnes", 7);
    char out[200];
    EXPECT_STREQ(s.fmtrec(out, sizeof out, 0, rec, "?", 0, -1, "[", "|", "]", "??"), "[7|Tonnes]");
    EXPECT_STREQ(s.fmtrec(out, sizeof out, 1, rec, "?", 0, -1, "[", "|", "]", "??"), "??");
    // The width of 6 right-justifies the 7, while Tonnes fills its six places exactly.
    EXPECT_STREQ(s.fmtrec(out, sizeof out, 0, rec, "?", 6, 6, "<", ",", ">", ""), "<     7,Tonnes>");
    EXPECT_STREQ(s.ellabel(out, sizeof out, 0, 2), "qty:2");
    EXPECT_STREQ(s.ellabel(out, sizeof out, 0, 0), "qty");
    EXPECT_STREQ(s.ellabel(out, sizeof out, -1, 3), "-1:3");
    const colel_t els[] = {{0, 0}, {1, 0}, {-1, -1}};
    EXPECT_STREQ(s.elslabel(out, sizeof out, els, -1), "qty unit");
    EXPECT_STREQ(s.elslabel(out, sizeof out, nullptr, 0), "null");
    EXPECT_STREQ(s.reclabel(out, sizeof out, 1), "1(empty)");
    // For a number out of range the label shows the table's state: @ for a base that is set or
    // null for one that is not, then entries used and capacity, here 2 of 4.
    EXPECT_STREQ(s.reclabel(out, sizeof out, 5), "5(?rec @:2/4)");

    alignas(8) char area[400];
    cschema t;
    t.layout(area, sizeof area, 0, 10, 0, 0, 0, 0, 40, 0);
    for (const char* n : {"a", "b", "c", "si", "foo"}) t.gettyp(n);
    // The entry's name is followed by that of its descriptor, hence si twice. foo has no
    // descriptor but keeps its entry, so the table counts 5.
    EXPECT_STREQ(t.typlabel(out, sizeof out, 3), "3(sisi)");
    EXPECT_STREQ(t.typlabel(out, sizeof out, 4), "4(foo?null)");
    EXPECT_STREQ(t.typlabel(out, sizeof out, 5), "5(?typ @:5/10)");
    EXPECT_STREQ(cschema::tablabel(out, sizeof out, t.rec), "@:0/0");
    cschema none;
    EXPECT_STREQ(cschema::tablabel(out, sizeof out, none.typ), "null:0/0");
    t.layout(area, sizeof area, 0, 0, 0, 5, 0, 0, 0, 0);
    EXPECT_STREQ(cschema::tablabel(out, sizeof out, t.col), "@:0/5");
    EXPECT_STREQ(
        none.describe(out, sizeof out),
        "typ null:0/0, rec null:0/0, col null:0/0, ndx null:0/0, seg null:0/0, ssp null:0/0, bsp null:0/0");
}

TEST(SchemaDump, MemoryUseAndTables) {
    cschema none;
    mxtest::LineSink out;
    none.dumpmem(&out);
    ASSERT_EQ(out.lines.size(), 13u);
    EXPECT_EQ(out.lines[3], "| typ    | 20 |        0 |        0 |        0 |        0 | -39 |");
    EXPECT_EQ(out.lines[11], "|        |    |          |        0 |          |        0 | -39 |");
    EXPECT_EQ(out.lines[0], ".--------.----.----------.----------.----------.----------.-----.");

    keyed f;
    mxtest::LineSink d;
    f.s.dump(&d);
    EXPECT_EQ(d.lines[0], ".-----.----------------------.----------------------.");
    EXPECT_EQ(d.lines[3], "|   0 | amt2                 | amt2                 |");
    bool seenseg = false;
    // rfind from position 0 is a test for the start of the line, which leaves the cells after the
    // column name open.
    for (const std::string& l : d.lines)
        if (l.rfind("|   0 |   0 |   1 | A | 1:0 name", 0) == 0) seenseg = true;
    EXPECT_TRUE(seenseg);

    mxtest::LineSink l;
    cschema::dumplayout(&l);
    ASSERT_FALSE(l.lines.empty());
    // The bar has one # for each byte: name covers bytes 0-15 and ty bytes 16-19 of the 20-byte
    // descriptor.
    EXPECT_EQ(l.lines[1], "| member    | pos | size |                      | crecol::cschema::typdesc_t 20");
    EXPECT_EQ(l.lines[3], "| name      |   0 |   16 | ################     |");
    EXPECT_EQ(l.lines[4], "| ty        |  16 |    4 |                 #### |");
}

}  // namespace
