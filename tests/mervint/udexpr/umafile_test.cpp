// The ".uma" lookups through the scrambler: findnamevalue over records in
// any field order, with and without the mask, long lines, missing units;
// getbracketed's cases.
#include <gtest/gtest.h>

#include <string>

#include "tempdir.h"
#include "udexpr/umafile.h"

namespace {

// Writes lines through the scrambler.
std::string writeumafile(const mxtest::TempDir& dir, const std::string& name, const std::string& text) {
    // Creates the file under the test's temporary folder and hands back its path, so that a lookup
    // can open it by name afterwards. The checks are EXPECT and not ASSERT because a fatal
    // googletest check may stand only in a function returning void.
    std::string path = dir.file(name);
    umafile f;
    EXPECT_EQ(f.open(path.c_str(), "wb"), 0);
    EXPECT_EQ(f.write(text.c_str()), 0);
    return path;
}

TEST(UmaFile, FindNameValue) {
    mxtest::TempDir dir;
    // With its 7500 characters the value is longer than one 1999 byte read but still fits the 8000
    // byte buffer below, so the lookup can be compared with the whole of it.
    std::string longvalue(7500, 'v');
    // The last record repeats the first one's name in capitals with another value and unit. A
    // lookup that went on after its first match, or preferred the later record, would give "other"
    // and "z".
    std::string path = writeumafile(dir, "finu.uma",
                                    "-Desc{Growth} -Name{User_Growth} -Value{Sales/PY(Sales)} -Unit{%}\n"
                                    "-Unit{Rs} -maskcheck{BSE~NSE} -Value{A+B} -Name{user_masked} -Desc{m}\n"
                                    "-Desc{no unit} -Name{user_nounit} -Value{x}\n"
                                    "-Desc{d} -Name{user_long} -Value{" +
                                        longvalue +
                                        "} -Unit{u}\n"
                                        "-Desc{second} -Name{USER_GROWTH} -Value{other} -Unit{z}\n");
    struct row {
        const char* name;
        int rc;
        std::string value;
        const char* unit;
    };
    const row rows[] = {
        {"user_growth", 0, "sales/py(sales)", "%"},  // first match, value lower-cased
        {"USER_MASKED", 0, "a+b", "Rs"},             // fields in another order, mask passed over
        {"user_nounit", 0, "x", ""},
        {"user_long", 0, longvalue, "u"},  // a line longer than 1999 bytes read whole
        {"user_none", -1, "keep", "keep"},
        {"", -1, "keep", "keep"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Both buffers start as "keep" on each pass, so the rows with -1 prove that a failed
        // lookup leaves the caller's text as it was.
        char value[8000] = "keep";
        char unit[20] = "keep";
        EXPECT_EQ(findnamevalue(value, sizeof value, unit, sizeof unit, r.name, path.c_str()), r.rc);
        EXPECT_EQ(value, r.value);
        EXPECT_STREQ(unit, r.unit);
    }
    // Four bytes hold three characters and the terminator: "sales/py(sales)" is cut to "sal" and
    // the call still returns 0. A null unit buffer of size 0 is accepted.
    char small[4];
    EXPECT_EQ(findnamevalue(small, sizeof small, nullptr, 0, "user_growth", path.c_str()), 0);
    EXPECT_STREQ(small, "sal");
    EXPECT_EQ(findnamevalue(nullptr, 0, nullptr, 0, "user_growth", dir.file("missing.uma").c_str()), -1);
    // The file is scrambled: the plain text does not appear in it.
    EXPECT_EQ(mxtest::TempDir::read(path).find("-Name"), std::string::npos);
}

TEST(UmaFile, GetBracketed) {
    struct row {
        const char* text;
        int size;
        int rc;
        const char* out;
    };
    // A closing bracket is dropped only at the end of the text: "[[x]]" gives "x", but "a[b]c"
    // keeps it and gives "b]c". A size of 4 cuts "user_x" to "use" and still succeeds, while a
    // size of 0 is refused and leaves "keep".
    const row rows[] = {
        {"Sales growth[user_growth]", 2000, 0, "user_growth"},
        {"[[x]]", 2000, 0, "x"},
        {"a[b]c", 2000, 0, "b]c"},
        {"desc[]", 2000, 0, ""},
        {"desc[user_x]", 4, 0, "use"},
        {"no bracket", 2000, -1, "keep"},
        {"", 2000, -1, "keep"},
        {nullptr, 2000, -1, "keep"},
        {"a[b]", 0, -1, "keep"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text ? r.text : "(null)");
        char out[2000] = "keep";
        EXPECT_EQ(getbracketed(out, r.size, r.text), r.rc);
        EXPECT_STREQ(out, r.out);
    }
    EXPECT_EQ(getbracketed(nullptr, 10, "a[b]"), -1);
}

TEST(UmaFile, RecordFormatAndCleaning) {
    char line[200];
    // The last argument decides whether the mask field is written; it goes after the unit, at the
    // end of the record.
    formatumarec(line, sizeof line, "d", "user_a", "x+y", "u", 0);
    EXPECT_STREQ(line, "-Desc{d} -Name{user_a} -Value{x+y} -Unit{u}\n");
    formatumarec(line, sizeof line, "d", "user_a", "x+y", "u", 1);
    EXPECT_STREQ(line, "-Desc{d} -Name{user_a} -Value{x+y} -Unit{u} -maskcheck{BSE~NSE}\n");
    umarec plain{}, masked{};
    readumarec(plain, "-Desc{d} -Name{User_A} -Value{X+Y} -Unit{u}", 1);
    // The same record as the plain one with the fields reversed, the mask in front and extra
    // blanks, so only the mask flag may differ.
    readumarec(masked, " -maskcheck{BSE~NSE}  -Unit{u} -Value{X+Y} -Name{User_A} -Desc{d} ", 1);
    EXPECT_STREQ(masked.name, plain.name);
    EXPECT_STREQ(masked.value, "x+y");
    EXPECT_STREQ(masked.unit, plain.unit);
    EXPECT_STREQ(masked.desc, plain.desc);
    EXPECT_EQ(masked.mask, 1);
    EXPECT_EQ(plain.mask, 0);
    char clean[40];
    // Braces delimit the fields and a line end closes a record, so the cleaned text must hold
    // neither.
    EXPECT_STREQ(umaclean(clean, sizeof clean, "a{b}\r\nc"), "abc");
}

}  // namespace
