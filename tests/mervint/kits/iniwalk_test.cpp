// The section index of ini-style files (cappiniwalk, tiniwalk): head lines
// as the line parser reads them, bodies as byte ranges checked against the
// bytes of the file written by the test, lookups by name ignoring case, and
// the limits: the table's capacity, the name field, the line buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tempdir.h"
#include "kits/cappiniwalk.h"

namespace {

using mxkits::cappiniwalk;
using mxkits::inientry;

// A small index: four entries, the client's buffer sizes.
struct smallwalk : mxkits::tiniwalk<200, 4> {};

// The body of a section as the file's bytes.
std::string body(const std::string& file, cappiniwalk& w, const char* name) {
    int start = -1, end = -1;
    if (w.findsection(&start, &end, name) != 0) return "(none)";
    return file.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

TEST(IniWalk, HeadsBodiesAndLookups) {
    mxtest::TempDir dir;
    struct row {
        const char* what;
        std::string text;
        std::vector<std::pair<const char*, const char*>> found;  // name asked, body; "(none)" not found
        std::vector<std::string> names;
    };
    const std::vector<row> cases = {
        {"lines before the first head belong to none",
         "x=1\n\n[init]\na=1\nb=2\n[work]\nc=3\n",
         {{"init", "a=1\nb=2\n"}, {"work", "c=3\n"}, {"x", "(none)"}},
         {"init", "work"}},
        {"blanks inside the brackets are not part of the name",
         "[  init  ]\nv\n",
         {{"init", "v\n"}, {"  init  ", "(none)"}},
         {"init"}},
        {"empty brackets, brackets of blanks and an open bracket are no heads",
         "[a]\n[]\n[ ]\n[init\nend\n",
         {{"a", "[]\n[ ]\n[init\nend\n"}, {"", "(none)"}, {"init", "(none)"}},
         {"a"}},
        {"text after the bracket: the body begins on the next line",
         "[work] x\ny\n",
         {{"work", "y\n"}},
         {"work"}},
        {"two sections of one name: the first; any case",
         "[init]\n1\n[INIT]\n2\n[fini]\n",
         {{"init", "1\n"}, {"Init", "1\n"}, {"FINI", ""}},
         {"init", "INIT", "fini"}},
        {"CR LF lines keep their line ends in the body",
         "[init]\r\na=1\r\n[work]\r\nb\r\n\r\n",
         {{"INIT", "a=1\r\n"}, {"work", "b\r\n\r\n"}},
         {"init", "work"}},
        {"a last line without its line end", "[init]\nlast", {{"init", "last"}}, {"init"}},
        {"no heads at all", "a\nb\n", {{"a", "(none)"}}, {}},
    };
    for (const auto& c : cases) {
        const std::string path = dir.write("r.ini", c.text);
        smallwalk w;
        ASSERT_EQ(w.open(path.c_str()), 0) << c.what;
        EXPECT_EQ(w.indexsections(), 0) << c.what;
        ASSERT_EQ(w.count(), static_cast<int>(c.names.size())) << c.what;
        for (std::size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(w.entries()[i].name, c.names[i]) << c.what;
        for (const auto& [name, want] : c.found)
            EXPECT_EQ(body(c.text, w, name), want) << c.what << ": " << name;
        EXPECT_EQ(w.close(), 0);
    }
}

TEST(IniWalk, OpenRefusesWhatCannotBeRead) {
    mxtest::TempDir dir;
    smallwalk w;
    EXPECT_EQ(w.open(dir.file("missing.ini").c_str()), -1);
    EXPECT_EQ(w.open(""), -1);
    EXPECT_EQ(w.open(nullptr), -1);
    EXPECT_EQ(w.indexsections(), -1) << "nothing open";
    int start = 7;
    EXPECT_EQ(w.findsection(&start, nullptr, "init"), -1);
    EXPECT_EQ(start, 7);
}

// More sections than the table: the first ones indexed, -1; names of 250
// characters kept to 199; a line longer than the line buffer cannot hide a
// head in its middle.
TEST(IniWalk, LimitsAreKeptWithoutCutting) {
    mxtest::TempDir dir;
    {
        std::string text;
        for (int i = 0; i < 2001; ++i) text += "[s" + std::to_string(i) + "]\nv" + std::to_string(i) + "\n";
        const std::string path = dir.write("many.ini", text);
        auto w = std::make_unique<mxkits::appiniwalk_t>();
        ASSERT_EQ(w->open(path.c_str()), 0);
        EXPECT_EQ(w->indexsections(), -1);
        EXPECT_EQ(w->count(), 2000);
        EXPECT_EQ(body(text, *w, "s0"), "v0\n");
        EXPECT_EQ(body(text, *w, "S1999"), "v1999\n");
        EXPECT_EQ(body(text, *w, "s2000"), "(none)");
    }
    {
        const std::string longname(250, 'n');
        const std::string text = "[" + longname + "]\nbody\n[next]\n";
        const std::string path = dir.write("name.ini", text);
        smallwalk w;
        ASSERT_EQ(w.open(path.c_str()), 0);
        ASSERT_EQ(w.indexsections(), 0);
        EXPECT_EQ(std::string(w.entries()[0].name), longname.substr(0, 199));
        EXPECT_EQ(body(text, w, longname.substr(0, 199).c_str()), "body\n");
        EXPECT_EQ(body(text, w, "next"), "");
    }
    {
        // The second piece of the long line begins at its 199999th byte.
        const std::string text = "[a]\n" + std::string(199999, 'x') + "[fake]\n[b]\nend\n";
        const std::string path = dir.write("long.ini", text);
        smallwalk w;
        ASSERT_EQ(w.open(path.c_str()), 0);
        ASSERT_EQ(w.indexsections(), 0);
        EXPECT_EQ(w.count(), 2);
        EXPECT_EQ(body(text, w, "a"), std::string(199999, 'x') + "[fake]\n");
        EXPECT_EQ(body(text, w, "b"), "end\n");
        EXPECT_EQ(body(text, w, "fake"), "(none)");
    }
}

TEST(IniWalk, ClientIndexIsReachableAndReopens) {
    mxtest::TempDir dir;
    ASSERT_NE(mxkits::appiniwalk, nullptr);
    EXPECT_EQ(mxkits::appiniwalk->capacity(), 2000);
    const std::string one = dir.write("one.ini", "[init]\n1\n");
    const std::string two = dir.write("two.ini", "[work]\n22\n");
    ASSERT_EQ(mxkits::appiniwalk->open(one.c_str()), 0);
    ASSERT_EQ(mxkits::appiniwalk->indexsections(), 0);
    ASSERT_EQ(mxkits::appiniwalk->open(two.c_str()), 0);
    ASSERT_EQ(mxkits::appiniwalk->indexsections(), 0);
    EXPECT_EQ(mxkits::appiniwalk->findsection(nullptr, nullptr, "init"), -1)
        << "the earlier file's index is gone";
    int start = 0, end = 0;
    EXPECT_EQ(mxkits::appiniwalk->findsection(&start, &end, "work"), 0);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 10);
    mxkits::appiniwalk->close();
}

}  // namespace
