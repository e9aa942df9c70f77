// The texts of an availability check: the result record (the last record
// counts; the first command and cmdwork of a record, the last status and
// errormsg; sizes cut), the line breaks of a message and the sheets a work
// text names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aggregate/aggchkavl.h"
#include "tempdir.h"

namespace {

using aggchkavl::result;

TEST(AggChkAvl, ResultRecordTable) {
    // A key that does not occur gives empty text. The SOCU line is not required: a file with just
    // a status line is read as well. In the last row "status" and 193 blanks make exactly 199
    // characters, so "junk" falls outside the key and trimming leaves "status".
    const struct {
        const char* what;
        std::string file;
        const char* command;
        const char* cmdwork;
        const char* status;
        const char* errormsg;
    } cases[] = {
        {"the second record counts; first command and cmdwork, last status and errormsg",
         "SOCU\ncommand=one\ncmdwork=w1\nstatus=NOTOK\nerrormsg=old\nEOCU\n"
         "SOCU\ncommand=two\ncommand=three\ncmdwork=-datasheet{a|b|s1}\ncmdwork=w3\nstatus=RUNNING\n"
         "status=OK\nerrormsg=first\nerrormsg=last\nEOCU\n",
         "two", "-datasheet{a|b|s1}", "OK", "last"},
        {"keys ignore case, blanks and tabs around keys and values, CR LF lines",
         "\t SOCU \r\n  Command \t= x y \r\nCMDWORK=\t-outdata{o}\r\nStatus = ok\r\nERRORMSG= a=b "
         "\r\nEOCU\r\n",
         "x y", "-outdata{o}", "ok", "a=b"},
        {"lines without \"=\" and with an empty key are skipped",
         "SOCU\ncommand\n=status\n = x\nstatus=OK\nEOCU\n", "", "", "OK", ""},
        {"a line SOCU empties what an earlier record left", "status=OK\nerrormsg=e\nSOCU\ncommand=c\n", "c",
         "", "", ""},
        {"a status longer than 19 characters is cut", "status=" + std::string(30, 'S') + "\n", "", "",
         "SSSSSSSSSSSSSSSSSSS", ""},
        {"a key of 199 characters and more is cut to 199 before it is trimmed",
         "status" + std::string(193, ' ') + "junk=cut\n", "", "", "cut", ""},
    };
    mxtest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh result for each row keeps texts of the previous file from passing as read.
        result r{};
        ASSERT_EQ(aggchkavl::readresult(dir.write("r.txt", c.file).c_str(), r), 0);
        EXPECT_STREQ(r.command, c.command);
        EXPECT_STREQ(r.cmdwork, c.cmdwork);
        EXPECT_STREQ(r.status, c.status);
        EXPECT_STREQ(r.errormsg, c.errormsg);
    }
    result r{};
    // A missing file and a null path are reported alike with -1.
    EXPECT_EQ(aggchkavl::readresult(dir.file("missing.txt").c_str(), r), -1);
    EXPECT_EQ(aggchkavl::readresult(nullptr, r), -1);
}

TEST(AggChkAvl, LongTextsAreCut) {
    mxtest::TempDir dir;
    // A line beyond 19,999 characters is cut there; its rest never reads
    // as a line of its own.
    const std::string file = "errormsg=" + std::string(19990, 'e') +
                             "status=INJECTED\ncmdwork=" + std::string(30000, 'w') +
                             "\ncommand=" + std::string(50000, 'c') + "\n";
    result r{};
    // "errormsg=" and 19,990 letters fill the 19,999 characters of the line exactly, so the status
    // text that follows is dropped with the rest of it.
    ASSERT_EQ(aggchkavl::readresult(dir.write("r.txt", file).c_str(), r), 0);
    // Here the field is the tighter limit: 19,990 letters were read and 1,999 are kept.
    EXPECT_EQ(std::string(r.errormsg), std::string(1999, 'e'));
    EXPECT_STREQ(r.status, "");
    // Here the line is the tighter limit: 19,999 less the 8 characters of "cmdwork=" leaves
    // 19,991, and "command=" is just as long.
    EXPECT_EQ(std::string(r.cmdwork).size(), 19999u - 8u);  // the line, "cmdwork=" included, is cut
    EXPECT_EQ(std::string(r.command).size(), 19999u - 8u);
}

TEST(AggChkAvl, LineBreaks) {
    // Only a backslash followed by n becomes a line break. Of two backslashes before an n, the
    // first stays and the second forms the break; a backslash at the end, "\t" and "%s" pass
    // unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a\\nb", "a\nb"},           {"\\n\\n", "\n\n"},           {"a\\", "a\\"},
        {"a\\tb\\\\n", "a\\tb\\\n"}, {"100%s done", "100%s done"},
    };
    for (const auto& c : cases) {
        char out[100];
        aggchkavl::linebreaks(out, sizeof out, c.in);
        EXPECT_STREQ(out, c.out) << c.in;
    }
    // Four bytes hold three characters and the terminating zero; the rest is cut.
    char small[4];
    aggchkavl::linebreaks(small, sizeof small, "abcdef");
    EXPECT_STREQ(small, "abc");
}

TEST(AggChkAvl, SheetsOfAWorkText) {
    using list = std::vector<std::string>;
    // Each -datasheet gives one list, with empty items kept and blanks and line ends around the
    // value removed; square brackets work like braces. The names are items 3, 6 and so on, so
    // "a|b" has none and "a||s1||" has one. A name such as "../x" is still passed on here;
    // showavail is what turns it down.
    const struct {
        const char* work;
        std::vector<list> items;
        list names;  // of the first -datasheet
    } cases[] = {
        {"-datasheet{a|b|s1}", {{"a", "b", "s1"}}, {"s1"}},
        {"-outdata{x|y|z} -datasheet{ a|b|s1|c|d|s2 \r\n}", {{"a", "b", "s1", "c", "d", "s2"}}, {"s1", "s2"}},
        {"-outdata{x|y|z}", {}, {}},
        {"-datasheet{a|b}", {{"a", "b"}}, {}},
        {"-datasheet{a||s1||}", {{"a", "", "s1", "", ""}}, {"s1"}},
        {"junk -datasheet[a|b|../x] -datasheet{p|q|r}", {{"a", "b", "../x"}, {"p", "q", "r"}}, {"../x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        const auto got = aggchkavl::datasheets(c.work);
        EXPECT_EQ(got, c.items);
        // Without a -datasheet there is no first list to take names from.
        EXPECT_EQ(got.empty() ? list{} : aggchkavl::sheetnames(got[0]), c.names);
    }
    // The joined form is the one in which several sheets are asked for in a single request.
    EXPECT_EQ(aggchkavl::joined({"s1", "s2", "s3"}), "s1,s2,s3");
    // At most 200 items: the last keeps the rest.
    const auto got = aggchkavl::datasheets(("-datasheet{" + std::string(250, '|') + "}").c_str());
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 200u) << "199 delimiters of the value cut to 199 characters";
}

}  // namespace
