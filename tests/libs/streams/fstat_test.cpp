/*
 * Checks two things: fstatq, which runs a small postfix program of words against a path, and the
 * dirbuf functions, which keep a directory list inside one caller-supplied buffer. A program
 * pushes numbers, file fields and operator results on a stack, and the top value at the end is the
 * result, or 0 if the stack is empty. Fields are meaningful only after the word stat has run. In
 * the buffer, entries and their names share the fixed space; deleting only marks an entry, and
 * packing removes it.
 */
#include "streams/fstat.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "tempdir.h"

namespace {

TEST(Fstatq, StatusWordsAgainstStat) {
    mxtest::TempDir dir;
    std::string f = dir.write("a.bin", std::string(1234, 'x'));
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    struct {
        // stat itself pushes 0 on success, and a later field goes on top of it, so the result is
        // the field with or without pop. st_mode and st_ino are cut to their low 16 bits, hence
        // the masks in the expected values.
        const char* prog;
        int want;
    } cases[] = {
        {"stat st_size", 1234},
        {"stat pop st_size", 1234},
        {"fexist", 1},
        {"dexist", 0},
        {"stat", 0},
        {"stat statrc", 0},
        {"stat st_mtime", static_cast<int>(st.st_mtime)},
        {"stat st_mode", static_cast<int>(st.st_mode & 0xFFFF)},
        {"stat st_ino", static_cast<int>(st.st_ino & 0xFFFF)},
        {"stat IS_IFREG", 1},
        {"stat IS_IFDIR", 0},
        {"stat st_mode S_IFMT & S_IFREG ==", 1},
        {"stat S_IFSOCK", 0},
        {"stat IS_IFLNK", 0},
    };
    for (auto& c : cases) EXPECT_EQ(fstatq(f.c_str(), c.prog), c.want) << c.prog;
    // fexist does not count a directory as a file, so exactly one of the two words is 1 for an
    // existing path of either kind tested here.
    EXPECT_EQ(fstatq(dir.path().c_str(), "fexist"), 0);
    EXPECT_EQ(fstatq(dir.path().c_str(), "dexist"), 1);
}

TEST(Fstatq, MissingFileFailureValues) {
    mxtest::TempDir dir;
    std::string f = dir.file("none");
    struct {
        // The failure value differs by field: 0 for size, mode and time, -1 for device and inode
        // numbers, -2 for owner and group. A size of 0 alone therefore cannot tell an empty file
        // from a missing one.
        const char* prog;
        int want;
    } cases[] = {
        {"fexist", 0},        {"dexist", 0},       {"stat", 1},         {"stat statrc", -1},
        {"stat st_size", 0},  {"stat st_mode", 0}, {"stat st_dev", -1}, {"stat st_ino", -1},
        {"stat st_rdev", -1}, {"stat st_uid", -2}, {"stat st_gid", -2}, {"stat st_mtime", 0},
    };
    for (auto& c : cases) EXPECT_EQ(fstatq(f.c_str(), c.prog), c.want) << c.prog;
}

TEST(Fstatq, PathWord) {
    mxtest::TempDir dir;
    std::string f = dir.write("with blank.txt", "abc");
    // Braces or quotes let the path contain a blank. The path word replaces the one passed as
    // argument, so the file is found although "/nonexistent" was given.
    std::string braced = "path {" + f + "} fexist";
    EXPECT_EQ(fstatq("/nonexistent", braced.c_str()), 1);
    std::string quoted = "path '" + f + "' stat st_size";
    EXPECT_EQ(fstatq(quoted.c_str()), 3);
    // No closing character: the rest of the program is the path.
    std::string open = "path " + f;
    EXPECT_EQ(fstatq(open.c_str()), 0);  // nothing pushed
    std::string plain = dir.write("plain", "12345");
    std::string unclosed = "path {" + plain;
    EXPECT_EQ(fstatq((unclosed + "").c_str()), 0);
    // At the end of the text the path becomes empty.
    EXPECT_EQ(fstatq(f.c_str(), "path"), 0);
    EXPECT_EQ(fstatq(f.c_str(), "path fexist"), 0);  // "fexist" is the path
    // A path longer than 1023 fails as a missing file, without a crash.
    std::string longp = "path {" + std::string(1500, 'a') + "} stat statrc";
    EXPECT_EQ(fstatq(longp.c_str()), -1);
}

TEST(Fstatq, NumbersOperatorsAndLimits) {
    struct {
        // The left operand is pushed first: "7 2 /" is 7 / 2 = 3. Dividing by zero gives 0. An
        // unknown word or a missing operand ends the program with the top value so far, so "5
        // bogus 7" is 5. A minus sign is an operator, never part of a number; the lowest int is
        // therefore built as 0 - 2147483647 - 1. Sums wrap, but a literal that is too large stops
        // at 2147483647.
        const char* prog;
        int want;
    } cases[] = {
        {"2 3 -", -1},
        {"7 2 /", 3},
        {"7 0 %", 0},
        {"7 0 /", 0},
        {"5 u-", -5},
        {"0x10 1 +", 17},
        {"0X1f", 31},
        {"3 4 *", 12},
        {"6 3 &", 2},
        {"6 3 |", 7},
        {"6 3 ^", 5},
        {"0 !", 1},
        {"0 ~", -1},
        {"2 3 <", 1},
        {"3 3 >=", 1},
        {"3 3 ==", 1},
        {"3 4 !=", 1},
        {"4 3 >", 1},
        {"3 3 <= 9", 0},
        {"1 2 pop", 1},
        {"5 bogus 7", 5},
        {"", 0},
        {"+", 0},
        {"4 +", 4},
        {"-2147483648 1 -", 0},
        {"2147483647 1 +", -2147483647 - 1},
        {"99999999999", 2147483647},
        {"0 2147483647 - 1 - 1 u- /", -2147483647 - 1},  // INT_MIN / -1 wraps
        {"0 2147483647 - 1 - 1 u- %", 0},
        {"5 -1", 5},     // "-" without two operands ends the program
        {"st_size", 0},  // field before any status: failure value
        {"statrc", -1},
    };
    for (auto& c : cases) EXPECT_EQ(fstatq(nullptr, c.prog), c.want) << c.prog;
    // "statx" is not "stat" (whole word), and the unknown word ends it.
    EXPECT_EQ(fstatq(nullptr, "5 statx"), 5);
    // 21 pushes: the 21st ends the program, the 20th value stays on top.
    std::string many;
    for (int i = 1; i <= 21; ++i) many += std::to_string(i) + " ";
    EXPECT_EQ(fstatq(nullptr, many.c_str()), 20);
}

TEST(Fstatq, TimeWords) {
    int t = fstatq(nullptr, "time");
    EXPECT_NE(t, 0);
    int ymd = fstatq(nullptr, "time-to-yyyymmdd");
    // Dates written as yyyymmdd order like plain numbers, so a wide range can be checked without
    // knowing today's date.
    EXPECT_GT(ymd, 20200101);
    EXPECT_LT(ymd, 30000101);
}

class Dirbuf : public ::testing::Test {
protected:
    // A plain char array promises alignment 1 only, and this one serves as storage for a 24-byte
    // header and 16-byte entries.
    alignas(4) char buf[512];
};

TEST_F(Dirbuf, InsertDeletePack) {
    ASSERT_EQ(dirbufinit(buf, sizeof buf, 0, 0), buf);
    EXPECT_EQ(static_cast<unsigned char>(buf[0]) == 0xDB, false);  // header set over the fill
    EXPECT_EQ(dirbufadd(buf, "b", 1, 2), 0);
    EXPECT_EQ(dirbufadd(buf, "a", 3, 4), 0);
    EXPECT_EQ(dirbufadd(buf, "c", 5, 6), 0);
    EXPECT_EQ(dirbufdel(buf, 1), 0);
    EXPECT_EQ(dirbufisdel(buf, 1), 1);
    EXPECT_STREQ(dirbufname(buf, 1, "def"), "def");
    // Deleting left "a" in place at index 1. Packing drops it, moves "c" from index 2 to 1 and
    // renumbers the sequence, so DBSEQ of "c" is now 1 while its values 5 and 6 stay.
    EXPECT_EQ(dirbufpack(buf), 0);
    EXPECT_EQ(dirbufcount(buf), 2);
    EXPECT_STREQ(dirbufname(buf, 0, "?"), "b");
    EXPECT_STREQ(dirbufname(buf, 1, "?"), "c");
    EXPECT_EQ(dirbufget(buf, 0, DBSEQ), 0);
    EXPECT_EQ(dirbufget(buf, 1, DBSEQ), 1);
    EXPECT_EQ(dirbufget(buf, 1, DBVAL1), 5);
    // Texts stored contiguously behind the entries.
    EXPECT_EQ(dirbuftext(buf, 0), dirbufname(buf, 0, nullptr));
    // 2 is a byte offset into the texts, not an index: "b" and its terminator take bytes 0 and 1.
    EXPECT_EQ(dirbuftext(buf, 2), dirbufname(buf, 1, nullptr));
    EXPECT_EQ(dirbufused(buf), 24 + 2 * 16 + 4);
    char p[300];
    EXPECT_STREQ(dirbufprint(buf, p),
                 "{ b 60/512, nent 2, ntxt 4, dirx 0, entx 0 { b(0).0.1.2 c(2).1.5.6 } b_c_ }");
}

TEST_F(Dirbuf, InsertAtIndexAndSort) {
    dirbufinit(buf, sizeof buf, 4, 2);
    std::memcpy(dirbufhead(buf), "\x01\x02\x03\x04", 4);
    dirbufadd(buf, "m", 0, 0);
    dirbufadd(buf, "z", 0, 0);
    dirbufins(buf, 0, "a", 0, 0);
    EXPECT_STREQ(dirbufname(buf, 0, "?"), "a");
    std::memcpy(dirbufentx(buf, 0), "Q\x01", 2);
    char t[100];
    // The name starts at offset 4, behind "m" and "z" with their terminators. The sequence is 2
    // because "a" was added third, although it stands at index 0. The unprintable extra byte
    // appears as an underscore.
    EXPECT_STREQ(dirbufenttext(t, buf, 0), "a(4).2.0.0:Q_");
    dirbufdel(buf, 1);
    dirbufsort(buf, "n");
    EXPECT_STREQ(dirbufname(buf, 0, "?"), "a");
    EXPECT_STREQ(dirbufname(buf, 1, "?"), "z");
    EXPECT_EQ(dirbufisdel(buf, 2), 1);  // deleted last ascending
    dirbufsort(buf, "-n");
    EXPECT_EQ(dirbufisdel(buf, 0), 1);  // and first descending
    EXPECT_STREQ(dirbufname(buf, 1, "?"), "z");
    EXPECT_STREQ(dirbufenttext(t, buf, 0), "~");
    char p[300];
    dirbufprint(buf, p);
    // 88 is 24 for the header, 4 extra header bytes, 3 entries of 16 + 2, and 6 bytes of text. The
    // deleted entry still counts, as nothing has been packed.
    EXPECT_EQ(std::string(p).substr(0, 53), "{ b 88/512, nent 3, ntxt 6, dirx 4, entx 2 01020304 {");
    dirbufsort(buf, "k");  // insertion order: m (deleted), z, a
    EXPECT_EQ(dirbufisdel(buf, 0), 1);
    EXPECT_STREQ(dirbufname(buf, 2, "?"), "a");
}

TEST_F(Dirbuf, RoomAndRangeChecks) {
    EXPECT_EQ(dirbufinit(buf, 20, 0, 0), nullptr);
    EXPECT_EQ(dirbufinit(buf, 64, 0, 0), buf);
    // 24 + 16 + 24 = 64: exactly fits.
    EXPECT_EQ(dirbufadd(buf, std::string(23, 'x').c_str(), 0, 0), 0);
    // Even an empty name needs an entry and a terminator, so it fails in the full buffer, and the
    // failed calls leave the count at 1.
    EXPECT_EQ(dirbufadd(buf, "", 0, 0), -1);
    EXPECT_EQ(dirbufaddtext(buf, "y"), -1);
    EXPECT_EQ(dirbufcount(buf), 1);
    EXPECT_EQ(dirbufset(buf, 5, DBVAL1, 9), 0);
    EXPECT_EQ(dirbufget(buf, -1, DBVAL1), 0);
    EXPECT_EQ(dirbufset(buf, 0, DBVAL2, 9), 0);
    // dirbufset returns the value it replaces, here the 9 stored by the call before. An index out
    // of range gives 0 and changes nothing that is checked here.
    EXPECT_EQ(dirbufset(buf, 0, DBVAL2, 10), 9);
    dirbufreset(buf);
    EXPECT_EQ(dirbufaddtext(buf, "abc"), 0);
    // The result is the offset of the stored text: "abc" and its terminator fill bytes 0 to 3, so
    // "d" starts at 4.
    EXPECT_EQ(dirbufaddtext(buf, "d"), 4);
}

}  // namespace
