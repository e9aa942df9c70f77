// Template record files: the writers' order byte for byte, record numbers,
// type-only reads, a lone "!", a type line without its blank, long lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tempdir.h"
#include "templates/ctmplrdwt.h"

namespace {

class collect : public ctmplrdwt {
public:
    std::vector<std::string> texts;
    std::vector<int> numbers;
    // Records of the test's own reads (gettype's type-only read passes none).
    int onrecord(void* data, int arg, const char* text, int number) override {
        if (data != this) return 0;
        EXPECT_EQ(arg, 7);
        texts.push_back(text);
        numbers.push_back(number);
        return 0;
    }
};

TEST(TemplateRecords, WritersOrderGivesTheFileByteForByte) {
    mxtest::TempDir dir;
    std::string path = dir.file("tmp.tpu");
    {
        ctmplrdwt w;
        w.setpath(path.c_str());
        ASSERT_EQ(w.open("a"), 0);
        w.settype("finagg");
        EXPECT_EQ(w.writerec("a|b|c|1"), 0);
        EXPECT_EQ(w.writerec(""), -1);
        EXPECT_EQ(w.writerec(nullptr), -1);
        EXPECT_EQ(w.writerec("d|e|f|2"), 0);
        w.close();
        EXPECT_EQ(w.writerec("x"), -1);  // no file open
    }
    EXPECT_EQ(mxtest::TempDir::read(path), ":Type= finagg\n!a|b|c|1\n!d|e|f|2\n");

    collect r;
    r.setpath(path.c_str());
    ASSERT_EQ(r.read(&r, 7, 0), 0);
    EXPECT_EQ(r.texts, (std::vector<std::string>{"a|b|c|1", "d|e|f|2"}));
    EXPECT_EQ(r.numbers, (std::vector<int>{1, 2}));
    EXPECT_STREQ(r.gettype(), "finagg");
}

TEST(TemplateRecords, ReadingCases) {
    struct row {
        const char* file;
        int typeonly;
        const char* type;
        std::vector<std::string> texts;
        std::vector<int> numbers;
    };
    const row rows[] = {
        // Record numbers count record lines only; other lines are skipped.
        {":Type= fin\r\n# note\n!one\r\nplain\n!\n!three", 0, "fin", {"one", "", "three"}, {1, 2, 3}},
        // A type-only read stops at the type line.
        {"!early\n:Type= itm\n!late\n", 1, "itm", {"early"}, {1}},
        // Without the blank the type loses its first character.
        {":Type=finagg\n!x\n", 0, "inagg", {"x"}, {1}},
        // An empty type keeps the one stored; no type line at all too.
        {":Type= \n!x\n", 0, "", {"x"}, {1}},
        {"!x\n", 0, "", {"x"}, {1}},
    };
    mxtest::TempDir dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.file);
        collect c;
        c.setpath(dir.write("t.tpc", r.file).c_str());
        ASSERT_EQ(c.read(&c, 7, r.typeonly), 0);
        EXPECT_EQ(c.texts, r.texts);
        EXPECT_EQ(c.numbers, r.numbers);
        EXPECT_STREQ(c.gettype(), r.type);
    }
}

TEST(TemplateRecords, GettypeReadsTheFileAndFailuresAnswerMinusOne) {
    mxtest::TempDir dir;
    ctmplrdwt t;
    EXPECT_EQ(t.read(nullptr, 0, 0), -1);  // no path
    t.setpath(dir.file("missing.tpu").c_str());
    EXPECT_EQ(t.read(nullptr, 0, 0), -1);
    EXPECT_EQ(t.open(""), -1);
    EXPECT_EQ(t.open(nullptr), -1);
    EXPECT_STREQ(t.gettype(), "");

    t.setpath(dir.write("a.tpu", ":Type= rparty\n!a|b|c|1\n").c_str());
    t.setpath("");  // null or empty changes nothing
    t.setpath(nullptr);
    EXPECT_STREQ(t.gettype(), "rparty");
    t.settype("");
    EXPECT_STREQ(t.gettype(), "rparty");
}

TEST(TemplateRecords, ALineLongerThanTheBufferIsOneRecord) {
    mxtest::TempDir dir;
    std::string longtext(25000, 'x');
    collect c;
    c.setpath(dir.write("l.tpu", "!" + longtext + "\n!next\n").c_str());
    ASSERT_EQ(c.read(&c, 7, 0), 0);
    ASSERT_EQ(c.texts.size(), 2u);
    EXPECT_EQ(c.texts[0], std::string(ctmplrdwt::ktext - 2, 'x'));
    EXPECT_EQ(c.texts[1], "next");
    EXPECT_EQ(c.numbers[1], 2);
}

}  // namespace
