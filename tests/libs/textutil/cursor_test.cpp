/*
 * Covers the scanners that take fields, words, keywords and numbers out of a text while moving a
 * caller-held cursor, and the cparse class, which keeps such a cursor itself. Nearly every check
 * looks at two results, the piece taken and the place where the cursor stops, because the next
 * call continues from there. The last test combines them into the usual option loop.
 */
#include "textutil/cursor.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

TEST(Cursor, FieldRules) {
    struct Case {
        const char* text;
        const char* field;
        const char* rest;  // text at the cursor afterwards
    } cases[] = {
        {"  {a b} x", "a b", " x"},
        {"(a)[b]", "a", "[b]"},
        {"[a(b)]", "a(b)", ""},
        {"{a{b}c}", "a{b", "c}"},  // no nesting
        {"{abc", "{abc", ""},      // no closer, no repeat: rest with the opener
        {"{ab{cd", "ab", "cd"},    // self-delimited up to the next '{'
        {"\"q r\" s", "q r", " s"},
        {"'q' s", "q", " s"},
        {"/a/b", "a", "b"},
        {"xyz", "xyz", ""},
        {"\t", "", ""},
        {"", "", ""},
        {"()", "", ""},
    };
    for (const Case& c : cases) {
        // The cursor type is char*, but these texts are literals, so the casts hold only while the
        // scanners do not write to the text.
        char* cur = const_cast<char*>(c.text);
        char buf[32];
        EXPECT_STREQ(scanfield(buf, &cur), c.field) << c.text;
        EXPECT_STREQ(cur, c.rest) << c.text;
        cur = const_cast<char*>(c.text);
        const char* pos = nullptr;
        int len = -1;
        // The span form must agree with the copying form on every row, though it returns a start
        // and a length instead of a terminated copy.
        scanfieldpos(&pos, &len, &cur);
        EXPECT_EQ(std::string(pos, static_cast<std::size_t>(len)), c.field) << c.text;
        EXPECT_STREQ(cur, c.rest) << c.text;
    }
}

// A field longer than the buffer is cut like strncpyz; the cursor still
// moves past the whole field.
TEST(Cursor, CopiesAreBoundedAndCursorMovesPastField) {
    char text[] = "{0123456789abcdef} tail";
    char* cur = text;
    char buf[8];
    // Filled with 'Z' so that a missing terminator would show: eight bytes hold seven characters
    // and the zero.
    std::memset(buf, 'Z', sizeof buf);
    EXPECT_STREQ(scanfield(buf, &cur), "0123456");
    EXPECT_STREQ(cur, " tail");
    cur = text;
    char tiny[1];
    EXPECT_STREQ(scanword(tiny, &cur), "");
    EXPECT_STREQ(cur, " tail");
    cur = text;
    // With a null buffer of size 0, the word is skipped without being copied.
    EXPECT_EQ(scanword(nullptr, 0, &cur), nullptr);
    EXPECT_STREQ(cur, " tail");
    char q[] = "'abcdefghij' x";
    cur = q;
    char qb[5];
    EXPECT_STREQ(scanquoted(qb, &cur), "abcd");
    EXPECT_STREQ(cur, " x");
    char conv[] = "  %-08.3lf rest";
    cur = conv;
    char cb[4];
    EXPECT_STREQ(scanconv(cb, &cur), "%-0");
    EXPECT_STREQ(cur, " rest");
    cparse p;
    p.set("-opt{a long value}");
    ASSERT_EQ(p.key("-opt"), 1);
    char small[3];
    EXPECT_STREQ(p.field(small), "a ");
    EXPECT_EQ(p.more(), 0);
}

TEST(Cursor, WordsRunsArgsAndQuoted) {
    char buf[32];
    char t1[] = "  alpha beta";
    char* cur = t1;
    EXPECT_STREQ(scanword(buf, &cur), "alpha");
    EXPECT_STREQ(scanword(buf, &cur), "beta");
    EXPECT_STREQ(scanword(buf, &cur), "");
    char t2[] = "ab12cd34";
    cur = t2;
    // Characters outside the set are skipped first, so "ab" is passed to reach "12", and the next
    // call passes "cd".
    EXPECT_STREQ(scanrun(buf, &cur, "0123456789"), "12");
    EXPECT_STREQ(scanrun(buf, &cur, "0123456789"), "34");
    char t3[] = " (x y) z {w";
    cur = t3;
    EXPECT_STREQ(scanarg(buf, &cur), "x y");
    EXPECT_STREQ(scanarg(buf, &cur), "z");
    EXPECT_STREQ(scanarg(buf, &cur), "{w");  // not closed later: a word
    // The text holds a backslash before the t and before the inner quote. The first pair becomes a
    // tab, and the second keeps that quote from ending the string.
    char t4[] = " \"a\\tb\\\"c\" d";
    cur = t4;
    EXPECT_STREQ(scanquoted(buf, &cur), "a\tb\"c");
    EXPECT_STREQ(cur, " d");
    char t5[] = "%5d%s";
    cur = t5;
    EXPECT_STREQ(scanconv(buf, &cur), "%5d");
    EXPECT_STREQ(scanconv(buf, &cur), "%s");
    EXPECT_STREQ(scanconv(buf, &cur), "");
}

TEST(Cursor, Keywords) {
    char text[] = "-sdcodes{1}";
    char* cur = text;
    const char* key = nullptr;
    EXPECT_EQ(scankeys(&cur, &key, "-sdcodes", "-sd", nullptr), 1);
    EXPECT_STREQ(key, "-sdcodes");
    cur = text;
    // List order decides, not length, so a longer keyword must be listed before its own prefix.
    EXPECT_EQ(scankeys(&cur, &key, "-sd", "-sdcodes"), 1);  // the prefix listed first wins
    EXPECT_STREQ(cur, "codes{1}");
    cur = text;
    EXPECT_EQ(scankeys(&cur, &key, "-x", "-y", "-z", "-w", "-v", "-sdc"), 1);
    EXPECT_STREQ(cur, "odes{1}");
    cur = text;
    EXPECT_EQ(scankeys(&cur, &key, "-x", nullptr, "-sd"), 0);  // null ends the list
    // The failed search above left the cursor in place, so this one starts at the beginning and
    // leaves "odes{1}" for the next.
    EXPECT_EQ(scankeysci(&cur, &key, "-SDC"), 1);
    EXPECT_EQ(scankeyci(&cur, &key, "ODES"), 1);
    EXPECT_EQ(scankey(&cur, &key, ""), 0);  // empty keyword only at the end
    char end[] = "";
    cur = end;
    EXPECT_EQ(scankey(&cur, &key, ""), 1);
    EXPECT_EQ(scankey(&cur, &key, nullptr), 0);
}

TEST(Cursor, Movement) {
    char text[] = "  abc";
    char* start = nullptr;
    char* cur = nullptr;
    char* match = text;
    const char* key = "k";
    EXPECT_EQ(scaninit(&start, &match, &key, &cur, text), text);
    EXPECT_EQ(match, nullptr);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(scanblanks(&cur), text + 2);
    EXPECT_EQ(scanskip(&cur, "ab"), text + 4);
    EXPECT_EQ(scanstep(&cur), text + 5);
    EXPECT_EQ(scanstep(&cur), text + 5);  // not past the terminator
    EXPECT_EQ(scanback(start, &cur), text + 4);
    // Each row starts at offset 3 in a text of length 5. Results are clamped to 0 through 5, so 5
    // + 3 gives 5, and the unknown whence 7 leaves the cursor alone.
    struct Seek {
        int offset, whence, expect;
    } seeks[] = {{2, 0, 2}, {99, 0, 5}, {-1, 0, 0}, {-2, 2, 3}, {3, 2, 5}, {1, 1, 4}, {9, 7, 3}};
    cur = text + 3;
    for (const Seek& s : seeks) {
        scanseek(start, &cur, s.offset, s.whence);
        EXPECT_EQ(cur - text, s.expect) << s.offset << "/" << s.whence;
        cur = text + 3;
    }
    cur = text;
    EXPECT_EQ(scanback(start, &cur), text);
    // The result tells whether the cursor changed: 0 when it already stood there, 1 when it moved.
    EXPECT_EQ(setcursor(&cur, text), 0);
    EXPECT_EQ(setcursor(&cur, text + 1), 1);
    char* out = nullptr;
    EXPECT_EQ(putpos(&out, text + 2), text + 2);
    EXPECT_EQ(out, text + 2);
    EXPECT_EQ(putpos(nullptr, text), text);
    EXPECT_EQ(strnonempty(""), 0);
    EXPECT_EQ(strnonempty(nullptr), 0);
    EXPECT_EQ(strnonempty("x"), 1);
}

TEST(Cursor, Numbers) {
    char text[] = "width=-12, height = 0x1F; r 2.5";
    char* cur = text;
    // Text before the number is passed over, so "width=" needs no separate step. Base 0 below lets
    // the 0x prefix select hexadecimal, giving 31.
    EXPECT_EQ(scanint(&cur, 10), -12);
    EXPECT_EQ(*cur, ',');
    EXPECT_EQ(scanint(&cur, 0), 31);
    EXPECT_EQ(strtodnum(&cur), 2.5);
    EXPECT_EQ(*cur, '\0');
    EXPECT_EQ(scanint(&cur, 10), 0);
}

TEST(Cursor, OptionReadingLoop) {
    const char* cmd = "find -header{Range From} -sd{x} -sdcodes{A,B} -n 42 -sd{q}";
    cparse p;
    p.set(cmd);
    std::string header, codes, sd;
    int n = 0;
    const char* lastkey = nullptr;
    char buf[64];
    // Blanks are skipped before the end test, so trailing blanks cannot start another round.
    while (p.skip(" \t"), p.more()) {
        if (p.key("-header")) {
            header = p.field(buf);
        } else if (p.keyfield("-sdcodes", buf)) {
            codes = buf;
            lastkey = p.lastkey();
        } else if (p.key("-sd")) {
            const char* s = nullptr;
            int len = 0;
            // The span points into the command text and is not terminated there, so the length
            // must go with it. The second "-sd" replaces the first value.
            p.fieldspan(&s, &len);
            sd.assign(s, static_cast<std::size_t>(len));
        } else if (p.key("-n")) {
            n = p.getint();
        } else {
            // Moves past text that no branch takes, such as "find". Without it the loop would
            // never end.
            p.step();
        }
    }
    EXPECT_EQ(header, "Range From");
    EXPECT_EQ(codes, "A,B");
    EXPECT_STREQ(lastkey, "-sdcodes");
    EXPECT_EQ(sd, "q");
    EXPECT_EQ(n, 42);
    EXPECT_EQ(p.pos(), cmd + std::strlen(cmd));
    p.set(nullptr);
    EXPECT_EQ(p.more(), 0);
    EXPECT_EQ(p.lastkey(), nullptr);
    EXPECT_EQ(p.key("x"), 0);
}
