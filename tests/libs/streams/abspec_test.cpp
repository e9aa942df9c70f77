/*
 * Checks the text form of an open request, from its parts up to real files. Mode strings, flag
 * words and the packed close word are tested first as plain conversions; the parser then combines
 * such parts into an abspec, and the printer turns that record back into text. The later tests
 * hand specs to abspecfd, abspecfh and the copy functions and look at the files left in a
 * temporary directory. An open yields a handle and a close word, and the close call takes both,
 * since the word's letter tells an opened stream from a borrowed one such as stdout.
 */
#include "streams/abspec.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tempdir.h"
#include "streams/oflags.h"

using namespace cab::of;

// Entry i of the table is compared with row i, so the rows must stay in the table's order. The
// flags add up by bits: 0x810A for ab+ is 0x8000 binary, 0x100 create, 0x8 append and 0x2
// read-write. The append modes alone carry a start position, offset 0 from whence 2, the end of
// the file.
TEST(OpenFlags, ModeTable) {
    struct Row {
        const char* mode;
        int flags;
        int off, whence;
    } rows[] = {
        {"rb+", 0x8002, -1, -1}, {"rt+", 0x4002, -1, -1}, {"r+", 0x2, -1, -1},    {"wb+", 0x8302, -1, -1},
        {"wt+", 0x4302, -1, -1}, {"w+", 0x302, -1, -1},   {"ab+", 0x810A, 0, 2},  {"at+", 0x410A, 0, 2},
        {"a+", 0x10A, 0, 2},     {"rb", 0x8000, -1, -1},  {"rt", 0x4000, -1, -1}, {"r", 0, -1, -1},
        {"wb", 0x8301, -1, -1},  {"wt", 0x4301, -1, -1},  {"w", 0x301, -1, -1},   {"ab", 0x8109, 0, 2},
        {"at", 0x4109, 0, 2},    {"a", 0x109, 0, 2},
    };
    int n = 0;
    const abmoderow* t = abmodetable(&n);
    ASSERT_EQ(n, 18);
    for (int i = 0; i < n; ++i) {
        EXPECT_STREQ(t[i].mode, rows[i].mode);
        // Starting at 9 shows that the call really stores both values: a mode without a start
        // position must write -1, not leave the variables alone.
        int so = 9, sw = 9;
        EXPECT_EQ(modeflags(rows[i].mode, &so, &sw), rows[i].flags) << rows[i].mode;
        EXPECT_EQ(so, rows[i].off);
        EXPECT_EQ(sw, rows[i].whence);
        EXPECT_STREQ(flagsmode(rows[i].flags), rows[i].mode);
    }
    int so = 9, sw = 9;
    // An unknown mode gives flags 0, which is also the value of a plain r.
    EXPECT_EQ(modeflags("rw", &so, &sw), 0);
    EXPECT_EQ(sw, -1);
    // 0x8001 is the wb value 0x8301 without its 0x300 bits. The lookup wants an exact match, so
    // the answer is an empty string and not the nearest mode.
    EXPECT_STREQ(flagsmode(0x8001, &so, &sw), "");
    EXPECT_EQ(so, -1);
}

// The letter sits above the low 16 bits, which hold the permission. 4096 is one more than 07777
// and marks a permission that is out of range or not given, so both -1 and 5000 turn into it. The
// letters - and * are stored as _.
TEST(OpenFlags, CloseWord) {
    struct Case {
        int letter, perm, word, back, bperm;
    } cases[] = {
        {'f', -1, ('f' << 16) | 4096, 'f', 4096},
        {'h', 0644, ('h' << 16) | 0644, 'h', 0644},
        {'-', 5000, ('_' << 16) | 4096, '_', 4096},
        {'*', 0, ('_' << 16), '_', 0},
    };
    for (const Case& c : cases) {
        int w = clword(c.letter, c.perm);
        EXPECT_EQ(w, c.word);
        EXPECT_EQ(clwordletter(w), c.back);
        EXPECT_EQ(clwordperm(w), c.bperm);
    }
    EXPECT_EQ(clwordletter(1), '-');  // the default of an unopened cab::cfd
    // Words that clword did not build are bounded on reading too: a raw * comes back as -, and the
    // low bits 0xFFFF, being above 07777, come back as 4096.
    EXPECT_EQ(clwordletter('*' << 16), '-');
    EXPECT_EQ(clwordperm(0xFFFF), 4096);
}

TEST(OpenFlags, FlagNames) {
    int n = 0;
    const aboflagname* t = aboflagtable(&n);
    EXPECT_EQ(n, 34);
    for (int i = 1; i < n; ++i) {
        int f = 0;
        const char* rest = nullptr;
        // The name must be accepted behind the _O_ prefix, and the scan must stop at the blank and
        // leave it to the caller.
        std::string word = std::string("_O_") + t[i].name + " x";
        EXPECT_EQ(oflagsword1(&f, word.c_str(), &rest), 0) << t[i].name;
        EXPECT_EQ(f, t[i].value) << t[i].name;
        EXPECT_STREQ(rest, " x");
    }
    int f = 0;
    const char* rest = nullptr;
    EXPECT_EQ(oflagsword1(&f, "ACCMODE", &rest), -1);
    // With 0 as the last argument, words joined by _ are gathered in one call, with or without O_
    // in front. The x is no flag name, so rest goes back to the _ before it. With 1, as below,
    // only the first word is taken.
    EXPECT_EQ(oflagsword(&f, " RDWR_O_CREAT_TRUNC_x", &rest, 0), 0);
    EXPECT_EQ(f, RDWR | CREAT | TRUNC);
    EXPECT_STREQ(rest, "_x");
    f = 0;
    EXPECT_EQ(oflagsword(&f, "RDWR_CREAT", &rest, 1), 0);
    EXPECT_EQ(f, RDWR);
    EXPECT_EQ(oflagsword1(&f, "DIRECTX", &rest), -1);
    EXPECT_EQ(oflagsword1(&f, "_O_file", &rest), -1);
    // Even though the word was refused, rest has moved past the _O_ prefix. A caller that wants to
    // read the text again must keep its own pointer.
    EXPECT_STREQ(rest, "file");
}

// f1 and f2 are the flags of a first and a second open attempt. They differ where only the second
// may create the file: >>log.txt has CREAT in f2 alone. aoc joins aletter, oletter and cletter in
// that order.
struct ParseCase {
    const char* text;
    int sect;
    const char* aoc;
    int f1, f2;
    const char* m1;
    const char* m2;
    int whence;
    const char* path;
};

// The || mark ends the options and keeps the path whole: wb || Sfile names Sfile, while in wb
// Sfile the S becomes the aletter and the path is file. In BINARYx || y the options already end at
// the x, so the mark belongs to the path. A lone r is a path, but r x is a mode and a path. A mode
// without b or t gets TEXT.
TEST(OpenSpec, Parse) {
    const ParseCase cases[] = {
        {"=stdout", 3, "---", BINARY | WRONLY, BINARY | WRONLY, "r", "", -1, ""},
        {"&0", 2, "---", BINARY, BINARY, "r", "", -1, ""},
        {"&h2 x", 2, "---", BINARY | WRONLY, BINARY | WRONLY, "a", "", -1, "x"},
        {">>log.txt", 3, "-ff", BINARY | APPEND | RDWR, BINARY | APPEND | RDWR | CREAT, "a", "", 2,
         "log.txt"},
        {"h>out", 2, "-ff", BINARY | TRUNC | RDWR, BINARY | TRUNC | RDWR | CREAT, "w", "", -1, "out"},
        {"<in", 3, "-ff", BINARY, BINARY, "r", "", -1, "in"},
        {"wb || Sfile", 0, "-ff", BINARY | TRUNC | RDWR, BINARY | TRUNC | RDWR | CREAT, "wb", "wb", -1,
         "Sfile"},
        {"wb Sfile", 0, "Sff", BINARY | TRUNC | RDWR, BINARY | TRUNC | RDWR | CREAT, "wb", "wb", -1, "file"},
        {"RDWR CREAT || p", 2, "-hh", RDWR | CREAT, RDWR | CREAT, "r", "", -1, "p"},
        {"fx RDWR fy RDWR CREAT || p", 2, "-hh", RDWR, RDWR | CREAT, "r", "", -1, "p"},
        {"RDWR O_0 || p", 2, "-hh", 0, 0, "r", "", -1, "p"},
        {"EXCL || p", 2, "-ff", EXCL, EXCL, "r", "", -1, "p"},
        {"   ", 0, "-ff", 0, 0, "r", "", -1, ""},
        {"r+ a", 0, "-ff", TEXT | RDWR, TEXT | RDWR, "r+", "r+", -1, "a"},
        {"w+ x", 0, "-ff", TEXT | TRUNC | CREAT | RDWR, TEXT | TRUNC | CREAT | RDWR, "w+", "w+", -1, "x"},
        {"r", 0, "-ff", 0, 0, "r", "", -1, "r"},
        {"r x", 0, "-ff", TEXT, TEXT, "r", "r", -1, "x"},
        {"mx rb my wb || f", 0, "-ff", BINARY | TRUNC | RDWR, BINARY | TRUNC | RDWR | CREAT, "rb", "wb", -1,
         "f"},
        {"{wb} ab", 0, "-ff", BINARY | TRUNC | RDWR, BINARY | TRUNC | RDWR | CREAT, "wb", "wb", -1, "ab"},
        {"|< cmd", 3, "-pp", 0, 0, "r", "", -1, "cmd"},
        {"\tfile", 0, "-ff", 0, 0, "r", "", -1, "file"},
        {"BINARYx || y", 2, "-hh", BINARY, BINARY, "r", "", -1, "x || y"},
        {"Data.txt", 0, "Dff", 0, 0, "r", "", -1, "ata.txt"},
    };
    for (const ParseCase& c : cases) {
        abspec r;
        // The return value is 0 even for blank text, so what was understood shows in the fields
        // alone.
        EXPECT_EQ(abspecparse(&r, c.text), 0);
        char aoc[4] = {static_cast<char>(r.aletter), static_cast<char>(r.oletter),
                       static_cast<char>(r.cletter), 0};
        EXPECT_EQ(r.sect, c.sect) << c.text;
        EXPECT_STREQ(aoc, c.aoc) << c.text;
        EXPECT_EQ(r.flags1, c.f1) << c.text;
        EXPECT_EQ(r.flags2, c.f2) << c.text;
        EXPECT_STREQ(r.mode1, c.m1) << c.text;
        EXPECT_STREQ(r.mode2, c.m2) << c.text;
        EXPECT_EQ(r.startwhence, c.whence) << c.text;
        EXPECT_STREQ(r.path, c.path) << c.text;
    }
    abspec r;
    abspecparse(&r, "|0 x");
    EXPECT_EQ(r.nobuf, 1);
    EXPECT_EQ(abspecparse(nullptr, nullptr), 0);
}

// The third argument picks the form: empty for the whole record, {} for the same in braces, or a
// section name for that section alone; an unknown name gives an empty string. In ss the pair 0:2
// is offset and whence.
TEST(OpenSpec, Print) {
    abspec r;
    abspecparse(&r, ">>log");
    char buf[1400];
    EXPECT_STREQ(abspecprint(buf, &r, ""),
                 "sect 3, aoc -ff, fh -:RW_A_b:RW_A_C_b:-, fd null:a:, ss 0:2, path log, nobuf 0");
    abspecparse(&r, "=stderr");
    EXPECT_STREQ(abspecprint(buf, &r, "{}"),
                 "{ sect 3, aoc ---, fh 2:W_b:W_b:-, fd stderr:r:, ss --, path , nobuf 0 }");
    EXPECT_STREQ(abspecprint(buf, &r, "ss"), "--");
    EXPECT_STREQ(abspecprint(buf, &r, "oc"), "---");
    EXPECT_STREQ(abspecprint(buf, &r, "fd"), "stderr:r:");
    EXPECT_STREQ(abspecprint(buf, &r, "zz"), "");
    EXPECT_STREQ(abspecprint(buf, nullptr, ""), "null");
}

TEST(OpenSpec, Texts) {
    char buf[32];
    struct F {
        int flags;
        const char* text;
    } fl[] = {{0, "-"}, {0x8302, "RW_C_T_b"}, {0x4109, "W_A_C_t"}, {0x400, ""}};
    // Only the value 0 prints as -. A value such as 0x400, whose bit has no short text, gives an
    // empty string.
    for (const F& f : fl) EXPECT_STREQ(oflagstext(f.flags, buf), f.text);
    struct P {
        int perm;
        const char* text;
    } pl[] = {{0, "0"},       {0777, "rwx"}, {0666, "rw-"}, {0444, "r--"},
              {0644, "0644"}, {4096, "-"},   {9999, "-"}};
    // Three equal octal digits shrink to one triple, so 0666 is rw-, while the mixed 0644 stays
    // octal. 4096 and 9999 lie above 07777 and print as -.
    for (const P& p : pl) EXPECT_STREQ(permtext(p.perm, buf), p.text);
}

TEST(OpenSpec, Opens) {
    mxtest::TempDir dir;
    std::string path = dir.write("a.txt", "hello");
    // ">>" with a path: mode "a", positioned at the end.
    std::FILE* f = nullptr;
    int clw = 0;
    const char* rest = nullptr;
    std::string spec = ">>" + path;
    ASSERT_NE(abspecfd(&f, &clw, &rest, spec.c_str()), nullptr);
    EXPECT_STREQ(rest, path.c_str());
    EXPECT_EQ(clwordletter(clw), 'f');
    // Asked before any write, because the position must already be at the end of the 5 bytes of
    // hello.
    EXPECT_EQ(std::ftell(f), 5);
    std::fputs("!", f);
    // This close must flush the buffered ! before the file is read back, and it also clears the
    // caller's pointer.
    abspecfdclose(&f, clw, nullptr);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(mxtest::TempDir::read(path), "hello!");

    // "=stdout": nothing opened, closing leaves stdout open.
    EXPECT_EQ(abspecfd(&f, &clw, nullptr, "=stdout"), stdout);
    EXPECT_EQ(clwordletter(clw), '_');  // '-' is stored as '_'
    abspecfdclose(&f, clw, nullptr);
    EXPECT_NE(fileno(stdout), -1);

    // Flag words open a handle; the fd form opens nothing for them.
    std::string np = dir.file("n.bin");
    std::string hs = "RDWR CREAT || " + np;
    EXPECT_EQ(abspecfd(&f, &clw, nullptr, hs.c_str()), nullptr);
    // Any value but 0 will do here; it shows that the open resets it when no process is started.
    std::int32_t pid = 7;
    int h = abspecfh(nullptr, &clw, &pid, nullptr, hs.c_str());
    ASSERT_GE(h, 0);
    EXPECT_EQ(pid, 0);
    EXPECT_EQ(clwordletter(clw), 'h');
    // A fresh close word replaces the returned one: it carries 0600, and together with the path it
    // sets the file's permission at the close, which stat then confirms.
    abspecfhclose(&h, clword('h', 0600), 0, np.c_str());
    EXPECT_EQ(h, -1);
    struct stat st;
    ASSERT_EQ(stat(np.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // fx RDWR fy RDWR CREAT: the first try without CREAT fails, the second creates.
    std::string np2 = dir.file("m.bin");
    std::string fs = "fx RDWR fy RDWR CREAT || " + np2;
    h = abspecfh(nullptr, &clw, nullptr, nullptr, fs.c_str());
    EXPECT_GE(h, 0);
    abspecfhclose(&h, clw, 0, nullptr);
    EXPECT_EQ(access(np2.c_str(), F_OK), 0);
}

TEST(OpenSpec, LongPathIsRefusedNotCut) {
    mxtest::TempDir dir;
    // The first 1023 characters name an existing file; the whole text must
    // not open it.
    std::string existing = dir.path();
    // Each round adds 200 characters in a component short enough for the file system. The loop
    // ends between 822 and 1021, which leaves room for a slash and 1 to 200 letters p. From a
    // start of 20 it stops at 1020, and two letters complete 1023.
    while (existing.size() < 1023 - 201) {
        existing += "/" + std::string(199, 'd');
        ASSERT_EQ(mkdir(existing.c_str(), 0700), 0);
    }
    existing += "/" + std::string(1023 - existing.size() - 1, 'p');
    {
        std::FILE* w = std::fopen(existing.c_str(), "w");
        ASSERT_NE(w, nullptr);
        std::fclose(w);
    }
    ASSERT_EQ(existing.size(), 1023u);
    std::string longer = existing + "q";
    abspec r;
    abspecparse(&r, longer.c_str());
    EXPECT_EQ(r.pathtoolong, 1);
    EXPECT_STREQ(r.path, "");
    EXPECT_EQ(abspecfd(nullptr, nullptr, nullptr, longer.c_str()), nullptr);
    std::string h = "RDWR || " + longer;
    EXPECT_EQ(abspecfh(nullptr, nullptr, nullptr, nullptr, h.c_str()), -1);
    // The other side of the limit: exactly 1023 characters still open.
    std::FILE* f = abspecfd(nullptr, nullptr, nullptr, existing.c_str());
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST(OpenSpec, Copies) {
    mxtest::TempDir dir;
    std::string src = dir.write("s", "payload");
    std::string dst = dir.file("d");
    // The destination spec comes first. This copy creates the file, which the next one needs, as
    // RDWR APPEND has no CREAT.
    EXPECT_EQ(abspeccopyfd((">" + dst).c_str(), src.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(dst), "payload");
    EXPECT_EQ(abspeccopyfh(("RDWR APPEND || " + dst).c_str(), ("RDONLY || " + src).c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(dst), "payloadpayload");
    EXPECT_EQ(abspeccopyfd(dst.c_str(), dir.file("missing").c_str()), -1);
}
