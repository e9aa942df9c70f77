// The report-code reader's block road against reading the same file line by
// line with the stream's line reader and cutting each line with readerline:
// the same lines reach the interpreter and the same metadata is kept, also
// for long lines, stored 0 bytes, missing final line feeds and lines across
// the reader's blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "streams/cfd.h"
#include "tempdir.h"
#include "viewer/qvdlg.h"

namespace {

struct reading {
    std::vector<std::string> lines;
    cqvdlg::lastrun record{};
};

// What the line-by-line road gives.
reading bylines(const std::string& path) {
    reading r;
    cab::cfd file;
    EXPECT_EQ(file.fopen(path.c_str(), "rb"), 0);
    static char line[20000];
    while (file.readline(nullptr, line, sizeof line, 's') >= 0)
        if (!cqvdlg::readerline(line, r.record)) r.lines.emplace_back(line);
    file.close();
    return r;
}

reading byblocks(const std::string& path) {
    reading r;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    EXPECT_NE(f, nullptr);
    cqvdlg::readerlines(
        f, r.record, [](void* ctx, const char* line) { static_cast<reading*>(ctx)->lines.emplace_back(line); }, &r);
    std::fclose(f);
    return r;
}

std::string manylines(int n, int width) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "setst R" + std::to_string(i) + " " + std::string(width, 'v') + "\n";
    return s;
}

TEST(QvReader, BlocksGiveTheLinesOfTheLineReader) {
    const std::string cases[] = {
        "",
        "\n",
        "a\nb\n",
        "a\r\nb",
        "\r\n\n\r",
        "setst R1C1 'x'  \t\nlast  \t",
        "a\fb\nc\rd\n",
        std::string("ab\0cd  \nef\0\n", 13),
        "YearList:2021:2022\r\nx\npeercategory:steel\nyearlist no colon\nPEERcategory:a:b",
        std::string(19998, 'x') + "\n" + std::string(19999, 'y') + "\n" + std::string(20000, 'z') + "\nend",
        std::string(19995, 'x') + "     y\n",
        std::string(45000, 'w'),
        // Lines across the 64 KiB blocks, short and long.
        manylines(9000, 3),
        manylines(6, 15000) + "yearlist:" + std::string(3000, '9') + "\n" + manylines(3, 14000),
    };
    mxtest::TempDir dir;
    int i = 0;
    for (const std::string& text : cases) {
        const std::string path = dir.write("r" + std::to_string(i++) + ".rcod", text);
        const reading want = bylines(path), got = byblocks(path);
        EXPECT_EQ(got.lines, want.lines) << "case " << i - 1;
        EXPECT_STREQ(got.record.yearlist, want.record.yearlist) << "case " << i - 1;
        EXPECT_STREQ(got.record.peercategory, want.record.peercategory) << "case " << i - 1;
    }
}

}  // namespace
