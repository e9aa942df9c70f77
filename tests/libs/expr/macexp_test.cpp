// The macro expander over definition files written through the scrambling
// stream.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "expr/cfenc.h"
#include "expr/macexp.h"
#include "streams/cfd.h"
#include "tempdir.h"

namespace {

// Checks how the macro expander reads definition files, replaces names in a text and reports what
// it could not do. The tests turn def pairs into definition text, store it in a temporary
// directory through the scrambling stream and hand the path to the expander. open fills the main
// definitions and loadfile the added ones, and expand works on whatever has been read by then. The
// fixture gives each test its own directory and expander, so no definitions carry over.
struct def {
    std::string name, value;
};

std::string line(const def& d) { return "-Desc{d} -Name{" + d.name + "} -Value{" + d.value + "} -Unit{u}\n"; }

// Uses EXPECT_EQ because ASSERT_EQ needs a function returning void. The file is closed before its
// path is handed out, so the expander reads complete text.
std::string writefile(const mxtest::TempDir& dir, const char* name, const std::string& text) {
    const std::string path = dir.path() + "/" + name;
    cab::cfd f;
    EXPECT_EQ(f.fopen(path.c_str(), "wb"), 0);
    cfenc e(&f);
    e.write(text.data(), static_cast<int>(text.size()));
    f.close();
    return path;
}

std::string defs(const std::vector<def>& v) {
    std::string s;
    for (const def& d : v) s += line(d);
    return s;
}

class Macro : public ::testing::Test {
protected:
    mxtest::TempDir dir;
    std::unique_ptr<cmacexp> m = std::make_unique<cmacexp>();
    // The text is copied out of the local buffer on return. A limit of -1 repeats passes, while a
    // positive limit stops after that many.
    std::string expand(const char* text, int limit = -1, int* rc = nullptr) {
        char out[4096];
        const int r = m->expand(out, sizeof out, text, limit);
        if (rc) *rc = r;
        return out;
    }
};

TEST_F(Macro, ExpandsInPassesWholeWordsExactCase) {
    const std::string p =
        writefile(dir, "m.mac",
                  defs({{"Margin", "Sales-Cost"}, {"Sales", "Gross+Tax"}, {"Ratio", " Margin/2 \t"}}) +
                      "-Name{NoValue}\n-Value{x}\n\n");
    ASSERT_EQ(m->open(p.c_str(), 1), 0);
    // NoValue has its name and value on separate lines, which makes no definition, so only the
    // three from defs count.
    EXPECT_EQ(m->total, 3);
    int rc;
    // No parentheses are added around a formula.
    EXPECT_EQ(expand("Margin/2", -1, &rc), "Gross+Tax-Cost/2");
    EXPECT_EQ(rc, 0);
    // The first pass makes Sales-Cost/2 and the second Gross+Tax-Cost/2: two replacements, two
    // passes deep.
    EXPECT_EQ(m->substcount, 2);
    EXPECT_EQ(m->depth(), 2);
    EXPECT_EQ(expand("Margin/2", 1), "Sales-Cost/2");
    EXPECT_EQ(expand("sales Sales2 Sales"), "sales Sales2 Gross+Tax");
    EXPECT_EQ(expand("Sales /* Sales */ // Sales"), "Gross+Tax /* Sales */ // Sales");
    // Ratio is stored with blanks and a tab around its formula, and they are gone from the result.
    EXPECT_EQ(expand("Ratio"), "Gross+Tax-Cost/2");
    EXPECT_EQ(expand("NoValue"), "NoValue");
    m->resetstatus();
    EXPECT_EQ(m->substcount, -1);
    char v[64];
    EXPECT_EQ(m->getvalue(v, sizeof v, "Sales"), 0);
    EXPECT_STREQ(v, "Gross+Tax");
    EXPECT_EQ(m->getsysdef(v, sizeof v, "Nope"), -1);
    EXPECT_EQ(m->getvalue(v, sizeof v, nullptr), -1);
}

TEST_F(Macro, SelfReferenceDoesNotConverge) {
    const std::string p = writefile(dir, "m.mac", defs({{"A", "A+1"}}));
    ASSERT_EQ(m->open(p.c_str(), 1), 0);
    int rc;
    // Each pass lengthens the text, A to A+1 to A+1+1, so no pass leaves it unchanged and the
    // expander has to give up with -1.
    const std::string out = expand("A", -1, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_NE(out.find('A'), std::string::npos);
    // A single pass keeps its meaning.
    EXPECT_EQ(expand("A", 1, &rc), "A+1");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(m->substcount, 1);
}

TEST_F(Macro, CutTextsAnswerMinusOne) {
    const std::string p = writefile(dir, "m.mac", defs({{"X", "long formula text"}}));
    ASSERT_EQ(m->open(p.c_str(), 1), 0);
    char small[8];
    // The formula has 17 characters and cannot fit into 8 bytes with its terminator.
    EXPECT_EQ(m->expand(small, sizeof small, "X", -1), -1);
    const std::string big(25000, 'y');
    char out[30000];
    EXPECT_EQ(m->expand(out, sizeof out, big.c_str(), -1), -1);
    // The caller's buffer could hold all 25000 characters, so the cut at 19999 comes from the
    // expander's own limit.
    EXPECT_EQ(std::string(out).size(), 19999u);
}

TEST_F(Macro, FindUsage) {
    const std::string p =
        writefile(dir, "m.mac", defs({{"Sales", "Gross"}, {"Avg", "(Sales+Tax)/2"}, {"Other", "Sales2*2"}}));
    ASSERT_EQ(m->open(p.c_str(), 1), 0);
    char out[64];
    // The name is matched without regard to case but as a whole word: Avg uses Sales, while Sales2
    // in Other does not count.
    EXPECT_EQ(m->findusage("sales", 0, out, sizeof out), 1);
    EXPECT_STREQ(out, "Avg");
    EXPECT_EQ(m->findusers("Gross", 0, out, sizeof out), 1);
    EXPECT_STREQ(out, "Sales");
    EXPECT_EQ(m->findusage("Tax2", 0, out, sizeof out), 0);
    EXPECT_EQ(m->findusage("", 0, out, sizeof out), 0);
}

TEST_F(Macro, AddedFileRemoveAndMainWins) {
    const std::string p = writefile(dir, "m.mac", defs({{"Dup", "main"}, {"M", "1"}}));
    const std::string u = writefile(dir, "u.mac", defs({{"Dup", "added"}, {"U", "2"}, {"Zz", "3"}}));
    ASSERT_EQ(m->open(p.c_str(), 1), 0);
    ASSERT_EQ(m->loadfile(u.c_str(), 1), 0);
    EXPECT_EQ(expand("Dup U M Zz"), "main 2 1 3");
    char v[32];
    // Reads the added store directly, so it sees the value that the main definition hides from
    // expand.
    EXPECT_EQ(m->getuservalue(v, sizeof v, "Dup"), 0);
    EXPECT_STREQ(v, "added");
    EXPECT_EQ(m->remove("U"), 0);
    EXPECT_EQ(m->remove("U"), -1);
    EXPECT_EQ(m->remove("M"), -1);  // not in the added store
    EXPECT_EQ(m->getuserdef(v, sizeof v, "U"), -1);
    EXPECT_EQ(expand("U"), "2");  // still expands until the next read
    EXPECT_EQ(m->loadfile((dir.path() + "/missing.mac").c_str(), 1), 0);
}

TEST_F(Macro, MissingFilesAndEmptyExpander) {
    EXPECT_EQ(expand("a b"), "a b");
    const std::string p = writefile(dir, "m.mac", defs({{"K", "9"}}));
    ASSERT_EQ(m->open(p.c_str(), 1), 0);
    // A missing file keeps the old definitions.
    EXPECT_EQ(m->open((dir.path() + "/gone.mac").c_str(), 1), 0);
    EXPECT_EQ(expand("K"), "9");
    // Mode 0 without a line reader.
    cmacexp zero(p.c_str(), 0);
    EXPECT_EQ(zero.reload(), -1);
}

TEST_F(Macro, DefinitionsThatDoNotFitAreReported) {
    std::string text;
    // The values alone come to 120 * 7000 = 840000 characters. The small main file is opened
    // first, so the -1 belongs to the added file.
    for (int i = 0; i < 120; ++i) {
        // The name is built by appending: GCC 12 warns falsely for "N" + std::to_string(i), and at the
        // test's closing brace, where no switch reaches.
        std::string name = "N";
        name += std::to_string(i);
        text += line({name, std::string(7000, 'v')});
    }
    const std::string u = writefile(dir, "u.mac", text);
    const std::string p = writefile(dir, "m.mac", defs({{"K", "9"}}));
    ASSERT_EQ(m->open(p.c_str(), 1), 0);
    EXPECT_EQ(m->loadfile(u.c_str(), 1), -1);
}

}  // namespace
