/*
 * Splits path texts into a directory part and a file part, through pathsplit and through pathdir
 * and pathfile, and expects both routes to agree. One table covers separators and empty parts. A
 * second test covers short buffers, shared buffers and null arguments.
 */
#include "textutil/paths.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* path;
    const char* dir;
    const char* file;
};

TEST(Pathsplit, DirectoryAndFileParts) {
    const PathCase cases[] = {
        {"a/b/c", "a/b", "c"}, {"a//b", "a", "b"}, {"a/b/", "a/b", ""},
        {"c", ".", "c"},       {"/x", ".", "x"},   {"//x", ".", "x"},
        {"", "", ""},          {"/", "", ""},      {"a\\b\\c.txt", "a\\b", "c.txt"},
        {"/x/y", "/x", "y"},   {"a/", "a", ""},    {"a\\/b", "a", "b"},
    };
    for (const PathCase& c : cases) {
        char dir[32], file[32];
        // The '#' fill leaves no terminator in either buffer, so an empty result, as for "/",
        // passes only if it was really written.
        std::memset(dir, '#', sizeof dir);
        std::memset(file, '#', sizeof file);
        EXPECT_EQ(pathsplit(dir, file, c.path), 0);
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(file, c.file) << c.path;
        EXPECT_STREQ(pathdir(dir, c.path), c.dir);
        EXPECT_STREQ(pathfile(file, c.path), c.file);
    }
}

TEST(Pathsplit, CutsAndSharesTheBuffer) {
    char dir[4];
    EXPECT_STREQ(pathdir(dir, "abcdef/x"), "abc");
    char path[] = "/x";
    EXPECT_STREQ(pathdir(path, sizeof path, path), ".");
    char path2[] = "dir/file";
    char d[8];
    // The file part overwrites its own source: "dir/file" becomes "file", while "dir" must still
    // reach d intact.
    pathsplit(d, sizeof d, path2, sizeof path2, path2);
    EXPECT_STREQ(d, "dir");
    EXPECT_STREQ(path2, "file");
    EXPECT_EQ(pathsplit(nullptr, 0, nullptr, 0, nullptr), 0);
}

}  // namespace
