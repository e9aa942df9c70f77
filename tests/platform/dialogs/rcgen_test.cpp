// The resource generator fails the build with the file and line of a
// broken source, and writes tables for a sound one.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/tempdir.h"

namespace {

// Runs the resource generator as a child process on small sources and judges it by its exit
// status, its printed output and the files it writes. run_rcgen puts the source in a temporary
// directory, runs the tool there and captures what it prints. The tests of broken sources look for
// the message and the line number, while those of sound sources read the generated header and
// tables back and search them for exact text.
struct run_result {
    int status;
    std::string output;
};

// The source is always named t.rcl and the set t, which is why error texts begin with t.rcl and
// the results are t_ids.h and t_resources.cpp in the same directory. A second run in one directory
// replaces the source. The extra text goes in before the source and may hold several arguments,
// such as "--other" and a path.
run_result run_rcgen(const mxtest::TempDir& dir, const std::string& source, const std::string& extra = "") {
    std::string rcl = dir.write("t.rcl", source);
    // Standard error is joined to standard output because popen reads only the latter, and the
    // tests need the error messages.
    std::string cmd =
        std::string(MX_RCGEN) + " --set t --out " + dir.path() + " " + extra + " " + rcl + " 2>&1";
    run_result r{0, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {-1, ""};
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    // The output is read to its end first, so the child cannot stall on a full pipe while pclose
    // waits for it. The status is the wait status, not the bare exit code, so tests only compare
    // it with 0.
    r.status = pclose(p);
    return r;
}

struct bad_case {
    const char* name;
    const char* source;
    const char* message;  // expected in the output, after "t.rcl:<line>:"
    int line;
};

TEST(Rcgen, BrokenSourcesFailWithFileAndLine) {
    const bad_case cases[] = {
        {"unknown kind", "dialog D=5 \"a\" 10x10\n  slider 1 \"\" 1,1,2,2\nend\n", "unknown kind 'slider'",
         2},
        {"unknown flag", "dialog D=5 \"a\" 10x10\n  edit 1 \"\" 1,1,2,2 shiny\nend\n", "unknown flag 'shiny'",
         2},
        {"flag of another kind", "dialog D=5 \"a\" 10x10\n  button 1 \"\" 1,1,2,2 password\nend\n",
         "unknown flag", 2},
        {"duplicate control id",
         "dialog D=5 \"a\" 10x10\n  button 7 \"\" 1,1,2,2\n  edit 7 \"\" 1,1,2,2\nend\n",
         "duplicate control id 7", 3},
        {"duplicate dialog id", "dialog 5 \"a\" 10x10\nend\ndialog 5 \"b\" 10x10\nend\n",
         "duplicate dialog id 5", 3},
        {"duplicate string", "strings\n  1 \"a\"\n  1 \"b\"\nend\n", "duplicate string id 1", 3},
        {"name with two values", "strings\n  A=1 \"a\"\n  A=2 \"b\"\nend\n", "name A has two values", 3},
        {"unknown name", "dialog D=5 \"a\" 10x10\n  button NOPE \"\" 1,1,2,2\nend\n",
         "unknown id name 'NOPE'", 2},
        {"missing asset", "icon 3 \"nothere.png\"\n", "missing asset 'nothere.png'", 1},
        {"unterminated text", "strings\n  1 \"abc\nend\n", "unterminated text", 2},
        {"missing end", "dialog D=5 \"a\" 10x10\n  button 1 \"\" 1,1,2,2\n", "missing 'end'", 2},
        {"bad geometry", "dialog D=5 \"a\" 10x10\n  button 1 \"\" 1,1,2\nend\n", "bad geometry", 2},
        {"unknown statement", "toolbar 5\n", "unknown statement 'toolbar'", 1},
        {"framework name with another value", "strings\n  ID_EDIT_COPY=5 \"a\"\nend\n",
         "name ID_EDIT_COPY is the framework's id 57634", 2},
        {"image strip without its bitmap", "ribbon 5\n  category \"C\" small=77\n  end\nend\n",
         "no bitmap 77 for the image strip", 2},
    };
    for (const bad_case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so nothing left by an earlier run can affect this one.
        mxtest::TempDir dir;
        run_result r = run_rcgen(dir, c.source);
        EXPECT_NE(r.status, 0);
        std::string where = "t.rcl:" + std::to_string(c.line) + ": error: ";
        EXPECT_NE(r.output.find(where), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
}

TEST(Rcgen, IdClashWithAnotherSetFails) {
    mxtest::TempDir other;
    std::string o = other.write("o.rcl", "strings\n  IDS_X=7 \"x\"\nend\n");
    mxtest::TempDir dir;
    // The clash here is by number alone: the other set has string 7 under a name, this one has 7
    // without any.
    run_result same_string = run_rcgen(dir, "strings\n  7 \"y\"\nend\n", "--other " + o);
    EXPECT_NE(same_string.status, 0);
    EXPECT_NE(same_string.output.find("string 7 clashes"), std::string::npos) << same_string.output;
    // Here the numbers differ, 7 against 8, and the clash is that one name would stand for both.
    run_result other_value = run_rcgen(dir, "strings\n  IDS_X=8 \"y\"\nend\n", "--other " + o);
    EXPECT_NE(other_value.status, 0);
    EXPECT_NE(other_value.output.find("has another value"), std::string::npos) << other_value.output;
    // Using the other set's name is fine.
    run_result uses =
        run_rcgen(dir, "dialog 9 \"d\" 10x10\n  button IDS_X \"\" 1,1,2,2\nend\n", "--other " + o);
    EXPECT_EQ(uses.status, 0) << uses.output;
}

TEST(Rcgen, FrameworkNamesAndImageStrips) {
    // The framework's commands are known by name and stay out of the ids
    // header; a category names its image strips by bitmap id.
    mxtest::TempDir dir;
    // The content is no real image, so the run succeeds only because the generator asks for the
    // file to exist and does not decode it.
    dir.write("s.png", "png");
    // The strip is given once by name and once by number, and both must come out as 30 in the
    // category's row. ID_EDIT_COPY is used without being defined, while ID_APP_EXIT is defined
    // with the value the framework already gives it, which is allowed.
    run_result r = run_rcgen(dir,
                             "bitmap IDB_S=30 \"s.png\"\n"
                             "strings\n  ID_APP_EXIT=57665 \"Quit\"\nend\n"
                             "ribbon 7\n"
                             "  category \"C\" small=IDB_S large=30\n"
                             "    panel \"P\"\n"
                             "      button ID_EDIT_COPY \"Copy\" small=2\n"
                             "    end\n"
                             "  end\n"
                             "end\n");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string ids = mxtest::TempDir::read(dir.file("t_ids.h"));
    EXPECT_NE(ids.find("IDB_S = 30;"), std::string::npos) << ids;
    EXPECT_EQ(ids.find("ID_APP_EXIT"), std::string::npos) << ids;
    std::string cpp = mxtest::TempDir::read(dir.file("t_resources.cpp"));
    EXPECT_NE(
        cpp.find(
            "{\"category\", 0, 0, \"C\", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 30, 30, 0U}"),
        std::string::npos)
        << cpp;
    // The 2 is the button's image index from small=2, and 57634 is the value the generator knows
    // for ID_EDIT_COPY.
    EXPECT_NE(cpp.find("{\"button\", 2, 57634, \"Copy\""), std::string::npos) << cpp;
    EXPECT_NE(cpp.find("{57665U, \"Quit\"}"), std::string::npos) << cpp;
}

// Checks that the flag words of the source turn into Windows style bits, written as eight hex
// digits after the class name. For the default button 0x40000000, 0x10000000, 0x00010000 and 0x1
// add up to 0x50010001.
TEST(Rcgen, WritesStylesIdsAndEscapes) {
    mxtest::TempDir dir;
    run_result r =
        run_rcgen(dir,
                  "# comment\n"
                  "dialog IDD_T=77 \"Caption \\\"q\\\"\" 100x50 font \"MS Sans Serif\" 8 popup caption\n"
                  "  defbutton IDOK \"&OK\" 1,2,3,4\n"
                  "  edit 10 \"\" 1,2,3,4 number readonly notabstop\n"
                  "  combo 11 \"\" 1,2,3,40 dropdown sort items=\"a|b\"\n"
                  "  listbox 12 \"\" 1,2,3,40 extendedsel\n"
                  "  combo 13 \"\" 1,2,3,40 dropdown uppercase\n"
                  "end\n");
    ASSERT_EQ(r.status, 0) << r.output;
    std::string ids = mxtest::TempDir::read(dir.file("t_ids.h"));
    EXPECT_NE(ids.find("inline constexpr int IDD_T = 77;"), std::string::npos) << ids;
    std::string cpp = mxtest::TempDir::read(dir.file("t_resources.cpp"));
    // WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_DEFPUSHBUTTON
    EXPECT_NE(cpp.find("{\"Button\", 0x50010001U, 0x00000000U, 1, \"&OK\""), std::string::npos) << cpp;
    // WS_CHILD|WS_VISIBLE|WS_BORDER|ES_NUMBER|ES_READONLY, tab stop removed
    EXPECT_NE(cpp.find("{\"Edit\", 0x50802800U"), std::string::npos) << cpp;
    // CBS_DROPDOWN|CBS_SORT, items split at '|'
    EXPECT_NE(cpp.find("{\"ComboBox\", 0x50010102U"), std::string::npos) << cpp;
    // The newline is written as an octal escape, which ends after three digits. A hex escape would
    // go on and take the following b as one more digit.
    EXPECT_NE(cpp.find("\"a\\012b\""), std::string::npos) << cpp;
    // CBS_DROPDOWN|CBS_UPPERCASE
    EXPECT_NE(cpp.find("{\"ComboBox\", 0x50012002U"), std::string::npos) << cpp;
    // LBS_NOTIFY|LBS_EXTENDEDSEL
    EXPECT_NE(cpp.find("{\"ListBox\", 0x50810801U"), std::string::npos) << cpp;
    // The quotes were escaped in the source and must be escaped again in the generated C++, or the
    // literal would end early.
    EXPECT_NE(cpp.find("\"Caption \\\"q\\\"\""), std::string::npos) << cpp;
}

}  // namespace
