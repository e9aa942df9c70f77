// cscanfile over reply files written by the test.
#include <gtest/gtest.h>

#include <string>

#include "link/net/scanfile.h"
#include "tempdir.h"

namespace {

// Writes small reply files and runs the scanner over them, looking for marker lines, for key=value
// lines and for bytes that are not text. The scanner works on a stream the test supplies, so the
// test can ask that stream for its position and check which calls move it. Searching for a value
// moves the position and can start from it or from the beginning; the checks on markers and text
// put it back. The scanner has to be opened before any of these calls.
struct Case {
    const char* what;
    std::string file;
    const char* first;
    const char* second;
    int markers;
    const char* key;
    int found;
    // nullptr with found 0 means no value is expected; with found 1 it marks the long value,
    // compared with the 9,000 bytes from big instead.
    const char* value;
};

TEST(ScanFile, MarkersAndKeys) {
    const std::string big(29990, 'v');
    // The long rows pin the two read limits: getvalue takes a line in pieces of 19,999 bytes and
    // hasmarkers in pieces of 1,999. So "K=" behind 19,999 bytes starts a new piece and counts as
    // a key, and DATA0 behind 1,999 blanks counts as a marker line.
    const Case cases[] = {
        {"markers in lower case with blanks and CR LF", "  data0 \r\nSTATUS=OK\r\nDATA2\r\n", "DATA0",
         "DATA2", 1, "STATUS", 1, "OK"},
        {"markers in either order", "DATA2\nDATA0\n", "DATA0", "DATA2", 1, "STATUS", 0, nullptr},
        {"only the first marker", "DATA0\nSTATUS=OK\n", "DATA0", "DATA2", 0, "status", 1, "OK"},
        {"a marker with a word after it is no marker", "DATA0 x\nDATA2\n", "DATA0", "DATA2", 0, "x", 0,
         nullptr},
        {"keys ignore case", "status=ok\n", "DATA0", "DATA2", 0, "STATUS", 1, "ok"},
        {"a blank before the equals sign is part of the key", "STATUS =OK\n STATUS=OK\n", "DATA0", "DATA2", 0,
         "STATUS", 0, nullptr},
        {"the value is everything after the first equals sign", "message=a=b \n", "DATA0", "DATA2", 0,
         "message", 1, "a=b "},
        {"an empty value is found", "worker=\n", "DATA0", "DATA2", 0, "worker", 1, ""},
        {"the first occurrence wins", "uid=1\nuid=2\n", "DATA0", "DATA2", 0, "uid", 1, "1"},
        {"a line without equals sign defines nothing", "STATUS\nDATA0\nDATA2\n", "DATA0", "DATA2", 1,
         "STATUS", 0, nullptr},
        {"a value is cut to the buffer", "k=0123456789ABCDEF\n", "DATA0", "DATA2", 0, "k", 1, "0123456"},
        {"the last line needs no line end", "a=1\nb=2", "DATA0", "DATA2", 0, "b", 1, "2"},
        // Lines longer than the read limits come in pieces, each a line.
        {"a 30,000-byte line: its second piece is a line of its own",
         std::string(19999, 'x') + "K=" + big.substr(0, 9000) + "\nDATA0\nDATA2\n", "DATA0", "DATA2", 1, "K",
         1, nullptr},
        {"a marker behind 1,999 bytes of one line",
         std::string(1999, ' ') + "DATA0\n" + std::string(1999, '-') + "DATA2\n", "DATA0", "DATA2", 1,
         "DATA0", 0, nullptr},
    };
    mxtest::TempDir d;
    for (const auto& c : cases) {
        const std::string path = d.write("reply.txt", c.file);
        cab::cfh stream;
        cscanfile scan(stream, path.c_str());
        ASSERT_EQ(scan.open(), 0) << c.what;
        char small[8] = "same";
        char value[20000] = "same";
        // The one row that expects "0123456" uses the 8-byte buffer: seven characters of the value
        // and the closing NUL fit.
        char* dst = c.value && std::string(c.value) == "0123456" ? small : value;
        // dst is a pointer, so sizeof dst would give the size of the pointer; the size is taken
        // from the array it points to.
        int size = dst == small ? static_cast<int>(sizeof small) : static_cast<int>(sizeof value);
        EXPECT_EQ(scan.hasmarkers(c.first, c.second), c.markers) << c.what;
        // The marker search has read through the file, yet the position is back at the start.
        EXPECT_EQ(stream.tell(), 0) << c.what;
        EXPECT_EQ(scan.getvalue(dst, size, c.key, 1), c.found) << c.what;
        // A key that is not found must leave the caller's buffer alone, so a default put there
        // beforehand survives.
        if (!c.found) {
            EXPECT_STREQ(dst, "same") << c.what;
        }
        if (c.found && c.value) {
            EXPECT_STREQ(dst, c.value) << c.what;
        }
        if (c.found && !c.value) {
            EXPECT_EQ(std::string(dst), big.substr(0, 9000)) << c.what;
        }
        scan.close();
    }
}

// What tells a reply file from other bytes that hold its marker lines.
TEST(ScanFile, MarkersInOrderAndText) {
    // The row with the NUL byte gives its length, 23, because a string built from the bare literal
    // would end at the NUL. The last row has its control byte at offset 5000, so a check of the
    // opening bytes alone would miss it.
    const struct {
        const char* what;
        std::string file;
        int inorder, text;
    } cases[] = {
        {"a reply", "DATA0\r\nSTATUS=OK\r\nDATA2\r\n", 1, 1},
        {"markers in lower case with blanks", " data0 \n data2\t\n", 1, 1},
        {"the markers the wrong way round", "DATA2\nDATA0\n", 0, 1},
        {"a first marker after the second one counts", "DATA2\nDATA0\nx=1\nDATA2\n", 1, 1},
        {"only the first marker", "DATA0\nSTATUS=OK\n", 0, 1},
        {"a NUL byte", std::string("DATA0\nSTATUS\0=OK\nDATA2\n", 23), 1, 0},
        {"control bytes", "DATA0\n\x01\x02garbage\nDATA2\n", 1, 0},
        {"an escape byte", "DATA0\n\x1b[0m\nDATA2\n", 1, 0},
        {"tab, vertical tab, form feed and bytes above 0x7e are text",
         "DATA0\nmessage=caf\xe9\t\v\f\x7f\xff\nDATA2\n", 1, 1},
        {"an empty file", "", 0, 1},
        {"a control byte behind the first block", std::string(5000, 'x') + "\x04", 0, 0},
    };
    mxtest::TempDir d;
    for (const auto& c : cases) {
        const std::string path = d.write("reply.txt", c.file);
        cab::cfh stream;
        cscanfile scan(stream, path.c_str());
        ASSERT_EQ(scan.open(), 0) << c.what;
        char v[8];
        // A search for an absent key runs to the end of the file. The two checks below thus start
        // from there, and must still examine the file from its beginning.
        ASSERT_EQ(scan.getvalue(v, "none", 1), 0) << c.what;
        const int end = stream.tell();
        EXPECT_EQ(scan.inorder("DATA0", "DATA2"), c.inorder) << c.what;
        EXPECT_EQ(scan.istext(), c.text) << c.what;
        // Both leave the position where it was.
        EXPECT_EQ(stream.tell(), end) << c.what;
        scan.close();
    }
}

TEST(ScanFile, PositionsAndRewind) {
    mxtest::TempDir d;
    const std::string path = d.write("reply.txt", "DATA0\nuid=1\nx=y\nuid=2\nDATA2\n");
    cab::cfh stream;
    cscanfile scan(stream, path.c_str());
    ASSERT_EQ(scan.open(), 0);
    char v[20];
    ASSERT_EQ(scan.getvalue(v, "uid", 1), 1);
    EXPECT_STREQ(v, "1");
    // "DATA0\n" and "uid=1\n" are 6 bytes each, so the next read starts at 12.
    EXPECT_EQ(stream.tell(), 12);  // behind "uid=1\n"
    // The marker test leaves the position where it was.
    EXPECT_EQ(scan.hasmarkers("DATA0", "DATA2"), 1);
    EXPECT_EQ(stream.tell(), 12);
    // Without rewind the next occurrence, then nothing, the position at the end.
    ASSERT_EQ(scan.getvalue(v, "uid", 0), 1);
    EXPECT_STREQ(v, "2");
    EXPECT_EQ(scan.getvalue(v, "uid", 0), 0);
    // 28 is the length of the file: 6 + 6 + 4 + 6 + 6.
    EXPECT_EQ(stream.tell(), 28);
    // The position is at the end, so x can be found only because 1 rewinds first.
    ASSERT_EQ(scan.getvalue(v, "x", 1), 1);
    EXPECT_STREQ(v, "y");
    scan.close();

    cab::cfh none;
    cscanfile missing(none, d.file("absent.txt").c_str());
    // A missing file shows up as a nonzero result of open(), not earlier in the constructor.
    EXPECT_NE(missing.open(), 0);
}

}  // namespace
