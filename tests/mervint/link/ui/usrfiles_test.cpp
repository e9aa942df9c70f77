// The user files model: the listing reader over written files, both
// writers' round trips, the name rule, default folder names, the file
// filter and extension, and the command texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tempdir.h"
#include "link/ui/cusrfiles.h"

namespace {

using namespace usrfiles;

// "folder|file|fmark|lmark|treepic" per entry, joined by ";".
std::string show(const std::vector<entry>& es) {
    std::string out;
    // The ";" is put in only once out holds text, so an empty list shows as "" and nothing leads
    // the first entry. A folder entry has an empty file name, hence the "||" in the expected
    // texts.
    for (const entry& e : es)
        out += (out.empty() ? "" : ";") + e.folder + "|" + e.file + "|" + std::to_string(e.fmark) + "|" +
               std::to_string(e.lmark) + "|" + std::to_string(e.treepic);
    return out;
}

// Each row is written to a file and read back with "UserSets" as the root. The expected names are
// in lower case, so the rows also pin the folding of the root and of the entries.
TEST(UserFilesListing, ReadTable) {
    struct row {
        const char* text;
        const char* want;
        const char* pending;  // after reading, from "?"
    };
    // The reader derives treepic, which the text does not hold: marks 5 and 5 give 4, 2 and 2 or 3
    // and 5 give 2, and 0 and 3 give 0. In the rows "~0~1", "~1~0", "~~4" and "~2" both marks come
    // back as 0.
    const row rows[] = {
        {"", "usersets||0|0|0", "?"},
        {"usersets\n\n  UserSets/F1 \t\nusersets/f1/A.psu\n",
         "usersets||0|0|0;usersets/f1||0|0|0;usersets/f1|a.psu|0|0|0", "?"},
        {"status= notpending\nusersets", "usersets||0|0|0", "notpending"},
        {"  Status= Pending\nusersets", "usersets||0|0|0", "pending"},
        // A status text on a later line is an entry.
        {"usersets\nstatus= pending", "usersets||0|0|0;status= pending||0|0|0", "?"},
        // A "." anywhere makes a file.
        {"usersets\nusersets/f.x/b", "usersets||0|0|0;usersets/f.x|b|0|0|0", "?"},
        {"usersets/a~5~5", "usersets/a||5|5|4", "?"},
        {"usersets/a~2~2\nusersets/b~3~5\nusersets/c~0~3",
         "usersets/a||2|2|2;usersets/b||3|5|2;usersets/c||0|3|0", "?"},
        {"usersets/a~0~1\nusersets/b~1~0\nusersets/c~~4\nusersets/d~2",
         "usersets/a||0|0|0;usersets/b||0|0|0;usersets/c||0|0|0;usersets/d||0|0|0", "?"},
        // Only names without a folder: the root is added last.
        {"a.psu\n", "|a.psu|0|0|0;usersets||0|0|0", "?"},
    };
    mxtest::TempDir dir;
    for (const row& r : rows) {
        const std::string path = dir.write("l.lst", r.text);
        std::vector<entry> es;
        // The start value "?" shows whether the reader touched the string: it stays when the first
        // line holds no status.
        std::string pending = "?";
        ASSERT_EQ(readlisting(path.c_str(), "UserSets", es, pending), 0) << r.text;
        EXPECT_EQ(show(es), r.want) << r.text;
        EXPECT_EQ(pending, r.pending) << r.text;
    }
    std::vector<entry> es;
    std::string pending;
    // A path without a file gives -1 and no entries, unlike the empty file of the first row, which
    // gives 0 and the root entry.
    EXPECT_EQ(readlisting(dir.file("missing").c_str(), "usersets", es, pending), -1);
    EXPECT_TRUE(es.empty());
}

// The round trip is not exact: names come back in lower case, and a last mark of 1 beside a first
// mark of 0 is read as 0.
TEST(UserFilesListing, WritersRoundTrip) {
    std::vector<entry> es(4);
    es[0].folder = "usersets";
    es[1].folder = "usersets/F1", es[1].fmark = 2, es[1].lmark = 2;
    es[2].folder = "usersets/f1", es[2].file = "A.psu", es[2].lmark = 1;
    // With lmark 3 this entry is kept by the marked form and left out by the plain form below.
    es[3].folder = "usersets/f1", es[3].file = "gone.psu", es[3].lmark = 3;
    mxtest::TempDir dir;
    const std::string path = dir.file("l.lst");
    // The last argument picks the form: true writes the status line and both marks, false writes
    // bare names without a status.
    ASSERT_EQ(writelisting(path.c_str(), es, "pending", true), 0);
    EXPECT_EQ(
        mxtest::TempDir::read(path),
        "status= pending\nusersets~0~0\nusersets/f1~2~2\nusersets/f1/a.psu~0~1\nusersets/f1/gone.psu~0~3");
    std::vector<entry> back;
    std::string pending;
    ASSERT_EQ(readlisting(path.c_str(), "usersets", back, pending), 0);
    EXPECT_EQ(pending, "pending");
    EXPECT_EQ(show(back),
              "usersets||0|0|0;usersets/f1||2|2|2;usersets/f1|a.psu|0|0|0;usersets/f1|gone.psu|0|3|0");
    ASSERT_EQ(writelisting(path.c_str(), es, "pending", false), 0);
    EXPECT_EQ(mxtest::TempDir::read(path), "usersets\nusersets/f1\nusersets/f1/a.psu");
    // back still holds the four entries of the first read. Three are expected now, so the reader
    // must replace the list and not add to it.
    ASSERT_EQ(readlisting(path.c_str(), "usersets", back, pending), 0);
    EXPECT_EQ(show(back), "usersets||0|0|0;usersets/f1||0|0|0;usersets/f1|a.psu|0|0|0");
}

// The rows accept names that start with a small letter. A "." passes only when folder is 0, and
// capitals are refused, not folded.
TEST(UserFilesNames, CheckName) {
    struct row {
        const char* name;
        int folder;
        int want;
    };
    const row rows[] = {{"abc_1", 1, 0}, {"abc.psu", 1, -1}, {"abc.psu", 0, 0}, {"1abc", 0, -1},
                        {"_a", 1, -1},   {"Abc", 1, -1},     {"a-b", 0, -1},    {"", 0, -1},
                        {"a b", 1, -1},  {"z", 1, 0}};
    for (const row& r : rows) EXPECT_EQ(checkname(r.name, r.folder), r.want) << r.name << " " << r.folder;
}

// Numbers go on from the highest one and do not fill gaps: "newfolder" and "NewFolder_3" give
// "newfolder_4", though _1 is free. The int beside a name matters too: "newfolder_3" alone with 3
// or 5 leaves the plain name to be used. "newfolder_2_1" does not count as a 2, so the answer is
// _1.
TEST(UserFilesNames, DefaultFolder) {
    using list = std::vector<std::pair<std::string, int>>;
    struct row {
        list existing;
        int cutpic;
        const char* want;
    };
    const row rows[] = {
        {{}, 5, "newfolder"},
        {{{"newfolder", 0}}, 5, "newfolder_1"},
        {{{"newfolder", 0}, {"NewFolder_3", 0}}, 5, "newfolder_4"},
        {{{"newfolder_3", 3}}, 5, "newfolder"},
        {{{"newfolder_3", 5}}, 5, "newfolder"},
        {{{"newfolder_3", 4}, {"newfolder", 0}}, 4, "newfolder_4"},
        {{{"newfolder_2_1", 0}}, 5, "newfolder_1"},
        {{{"newfolder_9.psu", 1}, {"other", 0}}, 5, "newfolder"},
    };
    for (const row& r : rows) EXPECT_EQ(defaultfolder(r.existing, r.cutpic), r.want);
}

// filefilter drops "plain", which has no "(*.ext)" part, and closes each text and pattern with
// "|". extension gives "" without a star and for the text with two. The leading "|" makes no empty
// item in typeitems.
TEST(UserFilesNames, FilterAndExtension) {
    EXPECT_EQ(filefilter("|Userreps (*.rep)|Userreps (*.rpt)|plain"),
              "Userreps (*.rep)|*.rep|Userreps (*.rpt)|*.rpt|");
    EXPECT_EQ(filefilter(""), "");
    EXPECT_EQ(extension("Userreps (*.rpt)"), ".rpt");
    EXPECT_EQ(extension("no star"), "");
    EXPECT_EQ(extension("a*b*c)"), "");
    EXPECT_EQ(typeitems("|a|b"), (std::vector<std::string>{"a", "b"}));
}

// Both deletes name their target in -destpath, not -srcpath. cmdcopy takes the file name once and
// joins it to both folders, while cmdcutpaste passes its paths on as they are, with the trailing
// "/".
TEST(UserFilesNames, Commands) {
    EXPECT_EQ(cmdmakefolder("UserSetsCmd", "usersets/n"),
              "UserSetsCmd -op{makenewfolder} -destpath{usersets/n}");
    EXPECT_EQ(cmdrenamefolder("W", "a/b", "a/c"), "W -op{renamefolder} -srcpath{a/b} -destpath{a/c}");
    EXPECT_EQ(cmdrenamefile("W", "a", "x.psu", "y.psu"),
              "W -op{renamefile} -srcpath{a/x.psu} -destpath{a/y.psu}");
    EXPECT_EQ(cmddeletefolder("W", "a/b"), "W -op{deletefolder} -destpath{a/b}");
    EXPECT_EQ(cmddeletefile("W", "a", "x.psu"), "W -op{deletefile} -destpath{a/x.psu}");
    EXPECT_EQ(cmdcopy("W", "a", "x.psu", "b"), "W -op{copy} -srcpath{a/x.psu} -destpath{b/x.psu}");
    EXPECT_EQ(cmdcutpaste("W", "a/x", "b/"), "W -op{cutpaste} -srcpath{a/x} -destpath{b/}");
}

// atorbelow compares whole path parts without regard to case, so "f10" is not below "f1" although
// the text starts alike. plainpath lets a doubled "/" pass but refuses ".." and a backslash.
TEST(UserFilesNames, Paths) {
    EXPECT_TRUE(atorbelow("UserSets/F1/g", "usersets/f1"));
    EXPECT_TRUE(atorbelow("usersets/f1", "usersets/f1"));
    EXPECT_FALSE(atorbelow("usersets/f10", "usersets/f1"));
    EXPECT_TRUE(plainpath("usersets/f1//a.psu"));
    EXPECT_FALSE(plainpath("../x.psu"));
    EXPECT_FALSE(plainpath("usersets/.."));
    EXPECT_FALSE(plainpath("usersets/a\\b"));
    EXPECT_EQ(findkind("UBATCH")->word, std::string("UserBatchCmd"));
    EXPECT_EQ(findkind("other"), nullptr);
}

}  // namespace
