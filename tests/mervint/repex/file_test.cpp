// The file, date, text and splitter kits: one table of small programs, a
// file written and read back byte for byte, and the message box.
#include <gtest/gtest.h>

#include <string>

#include "repextest.h"
#include "support/testkit.h"

namespace {

using repextest::onrunner;

// A program and the printed form of its last value: "sn:" for a number, "st:" for a text, "er" for
// an error and "pd:null" for a null handle.
struct row {
    std::string src;
    std::string want;
};

// "gvar s, v; s = <maker>; <use>; delmcv(s); v"
std::string withsplitter(const std::string& maker, const std::string& use) {
    // The result is parked in v because the splitter is gone before the last expression, v, is
    // shown.
    return "gvar s, v; s = " + maker + "; " + use + "; delmcv(s); v";
}

TEST(FileKit, TextsDatesPathsAndSplitters) {
    const std::string pd = "makmcv(10, 0, 2000, \",\")";
    // For the mldcv case, the first character of ";a;b" is the separator, so two fields are found
    // and field 1 is "b": 2 * 10 + 1 = 21. Field numbers start at 0; one outside the range gives
    // an empty text. In proper, a digit lets the next letter start a word, as in "2Nd", but an
    // underscore does not. A deleted splitter is recognised, so using or deleting it again answers
    // -1.
    const row rows[] = {
        {"strieq(\"Abc\", \"aBC\")", "sn:1"},
        {"strieq(\"Abc\", \"aBd\")", "sn:0"},
        {"strieq(\"Abc\", \"Abcd\")", "sn:0"},
        {"strieq(\"Abc\", 5)", "sn:2"},
        {"proper(\"hello world_x 2nd\")", "st:Hello World_x 2Nd"},
        {"proper(\"ÉCOLE mIxED\")", "st:ÉCole Mixed"},
        {"proper(5)", "sn:0"},
        {"year(20230315)", "st:Mar 2023"},
        {"year(0)", "st:Xxx XXXX"},
        {"year(\"x\")", "st:x"},
        {"dateformat(\"15/03/2023\")", "st:15 Mar 2023"},
        {"dateformat(20230315, \"yyyy-mm-dd\")", "st:2023-03-15"},
        {"dateformat(20231315)", "er"},
        {"dateformat(\"31/02/2023\")", "er"},
        {"dateformat(2.5)", "er"},
        {"dateformat(20230315, 5)", "er"},
        {"pathtodir(\"a/b/c.txt\")", "st:a/b"},
        {"pathtodir(\"c.txt\")", "st:."},
        {"pathtobase(\"a\\\\b\\\\c.txt\")", "st:c.txt"},
        {"pathtodir(5)", "er"},
        {"pathtobase(nullpd)", "er"},
        {withsplitter(pd, "mcv(s, \"a,b,c\"); v = mcvv(s, 1)"), "st:b"},
        {withsplitter(pd, "mcv(s, \"a,b,c\"); v = mcvv(s, 3)"), "st:"},
        {withsplitter(pd, "mcv(s, \"a,b,c\"); v = mcvv(s, -1)"), "st:"},
        {withsplitter(pd, "mcv(s, \"a,,c\"); v = mcvc(s)"), "sn:3"},
        {withsplitter(pd, "v = mcv(s, 5)"), "sn:-1"},
        {withsplitter("makmldcv(10, 2000, 4000, 1)",
                      "v = mldcv(s, \";a;b\") * 10 + strieq(mcvv(s, 1), \"b\")"),
         "sn:21"},
        // Two splitters side by side: deleting the first frees nothing of the second.
        {"gvar s, t, v; s = " + pd + "; t = " + pd +
             "; delmcv(s); mcv(t, \"x,y\"); v = mcvv(t, 1); delmcv(t); v",
         "st:y"},
        {"delmcv(nullpd)", "sn:-1"},
        {"gvar s; s = " + pd + "; delmcv(s); delmcv(s)", "sn:-1"},
        {"gvar s; s = " + pd + "; delmcv(s); mcvc(s)", "sn:-1"},
        {"mcv(stdout, \"a\")", "sn:-1"},
        {"mcvv(nullpd, 0)", "st:"},
        {"makmcv(10, 0, 2000000000, \",\")", "pd:null"},
        {"makmcv(200000, 0, 100, \",\")", "pd:null"},
        {"makmcv(10, -1, 100, \",\")", "pd:null"},
        {"makmcv(10, 0, 100, \"12345678901234567890\")", "pd:null"},
        {"makmcv(10, 0, 100, 5)", "pd:null"},
        {"makmldcv(10, 100, 20000000, 1)", "pd:null"},
        {"fwriteab(\"x\", \"a\", 1)", "er"},
        {"fwriteab(nullpd, \"a\", 1)", "er"},
        {"fwriteab(stdout, \"a\", 1)", "er"},
        {"fcloseab(stdout)", "sn:-1"},
        {"fcloseab(nullpd)", "sn:-1"},
        {"executesect(\"nosuch\")", "er"},
        {"messagebox(5)", "sn:-1"},
    };
    for (const row& r : rows) EXPECT_EQ(onrunner::show(r.src), r.want) << r.src;
}

// Streams write the text's bytes: "w" replaces, "a+" appends, a stream
// opened for reading refuses, a length beyond the text writes only the
// text and answers -1, a closed stream is no stream.
TEST(FileKit, StreamsWriteByteForByte) {
    mxtest::TempDir dir;
    const std::string p = dir.file("out.txt");
    // The write's answer counts tenfold and the close's is added, so -10 means that the write
    // failed and the close succeeded. Closing inside the program lets the test read the finished
    // file.
    auto write = [&](const std::string& mode, const std::string& data, int length) {
        return onrunner::show("gvar f, r; f = fopenab(\"" + p + "\", \"" + mode + "\"); r = fwriteab(f, \"" +
                              data + "\", " + std::to_string(length) + ") * 10 + fcloseab(f); r");
    };
    // The steps share one file, so each expected content builds on the step before: "x" survives
    // the refused write in mode "r" and then becomes "xab". The text " world\\t" reaches the
    // program as an escape and counts as seven bytes, six characters and a tab.
    const struct {
        const char* mode;
        const char* data;
        int length;
        const char* result;
        const char* file;
    } steps[] = {
        {"w", "hello", 5, "sn:0", "hello"}, {"a+", " world\\t", 7, "sn:0", "hello world\t"},
        {"wb", "x", 1, "sn:0", "x"},        {"r", "yz", 2, "sn:-10", "x"},
        {"ab", "ab", 5, "sn:-10", "xab"},   {"w", "", 0, "sn:0", ""},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(write(s.mode, s.data, s.length), s.result) << s.mode << " " << s.data;
        EXPECT_EQ(mxtest::TempDir::read(p), s.file) << s.mode << " " << s.data;
    }
    // An unknown mode gives a null handle, and so does a path whose folder does not exist.
    for (const char* bad : {"rw", "wx", "w++", "", "x"})
        EXPECT_EQ(onrunner::show("fopenab(\"" + p + "\", \"" + bad + "\")"), "pd:null") << bad;
    EXPECT_EQ(onrunner::show("fopenab(\"" + dir.file("no/such/dir") + "\", \"w\")"), "pd:null");
    // The first close answers 0 and the second -1, so 0 * 10 - 1 = -1.
    EXPECT_EQ(onrunner::show("gvar f; f = fopenab(\"" + p + "\", \"w\"); fcloseab(f) * 10 + fcloseab(f)"),
              "sn:-1");
    // Writing to a closed stream is an error value, not the -1 of a failed write.
    EXPECT_EQ(onrunner::show("gvar f; f = fopenab(\"" + p + "\", \"w\"); fcloseab(f); fwriteab(f, \"a\", 1)"),
              "er");
}

TEST(FileKit, MessageBoxWaitsForOk) {
    // The responder stands in for the user: it expects one box with this text and only an OK
    // button, and answers it. A non-text argument, as in the table above, gives -1 with no box
    // prepared.
    mxtest::responder box(
        {{mx::modal_kind::message_box, "", "Report done", mxtest::answer(IDOK), -1, MB_OK}});
    EXPECT_EQ(onrunner::show("messagebox(\"Report done\")"), "sn:0");
}

}  // namespace
