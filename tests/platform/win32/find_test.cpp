/*
 * Runs the Windows-style file functions against real files in temporary folders and compares
 * names, attributes, contents and error codes. Wildcard matching is tested alone first, then
 * through folder searches that go through the list helper. The file tests are sequences: each step
 * works on what the earlier ones left on disk, so their order matters. Modes and links are set up
 * with POSIX calls, which lets the tests see how the Windows attributes map to permission bits.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tempdir.h"
#include "win32/files.h"
#include "win32/find.h"
#include "win32/lasterror.h"

namespace {

TEST(Wildcard, WindowsMatching) {
    // Matching ignores case, and a final ".*" also accepts a name without a dot, so "data.*" takes
    // "data" but not "datab". The last row is a long run of "a" with no "b": a matcher that
    // retries every split between the stars would take very long to answer false.
    struct {
        const char* pat;
        const char* name;
        bool want;
    } cases[] = {
        {"*", "abc", true},
        {"*.*", "noext", true},
        {"*.*", "a.b", true},
        {"*.TXT", "notes.txt", true},
        {"MS*.dat", "ms12.DAT", true},
        {"MS*.dat", "xms1.dat", false},
        {"?.f", "a.f", true},
        {"?.f", "ab.f", false},
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*.rcod", "x.rcod", true},
        {"*.rcod", "x.rcodx", false},
        {"data.*", "data", true},
        {"data.*", "data.bin", true},
        {"data.*", "datab", false},
        {"*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (auto& c : cases) EXPECT_EQ(win32::wildmatch_name(c.pat, c.name), c.want) << c.pat << " ~ " << c.name;
}

// Collects the names a search yields, in the order it yields them. A search that cannot start
// gives an empty list; one that starts must end with ERROR_NO_MORE_FILES, and its handle must
// close exactly once.
std::vector<std::string> list(const std::string& pattern) {
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return out;
    // FindFirstFileA has already filled fd with the first match, so the name is stored before the
    // next one is asked for.
    do out.push_back(fd.cFileName);
    while (FindNextFileA(h, &fd));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));  // a closed handle names nothing
    return out;
}

TEST(FindFiles, SortedCaseIgnoredWithAttributes) {
    mxtest::TempDir td;
    td.write("b.f", "12345");
    td.write("A.F", "");
    td.write("c.v", "");
    td.write(".hidden", "");
    mkdir(td.file("Sub").c_str(), 0755);
    std::string base = td.path();
    EXPECT_EQ(list(base + "\\*.f"), (std::vector<std::string>{"A.F", "b.f"}));
    // "*.*" also takes names without a dot, such as "Sub". Its place at the end shows that case is
    // ignored in sorting: by plain byte order "Sub" would come before "b.f".
    EXPECT_EQ(list(base + "/*.*"),
              (std::vector<std::string>{".", "..", ".hidden", "A.F", "b.f", "c.v", "Sub"}));

    WIN32_FIND_DATAA fd;
    // A pattern without wildcards is looked up ignoring case too, and the result carries the
    // spelling on disk, "b.f", with the 5 bytes written above.
    HANDLE h = FindFirstFileA((base + "/B.F").c_str(), &fd);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(fd.cFileName, "b.f");
    EXPECT_EQ(fd.nFileSizeLow, 5u);
    EXPECT_EQ(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    FindClose(h);

    // An existing folder with no match and a folder that does not exist both give an invalid
    // handle; only the error code tells them apart.
    EXPECT_EQ(FindFirstFileA((base + "/*.zzz").c_str(), &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileA((base + "/nodir/*").c_str(), &fd), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    EXPECT_NE(GetFileAttributesA(td.file("Sub").c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(GetFileAttributesA(td.file(".hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(GetFileAttributesA(td.file("none").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Files, CopyMoveDeleteAndReadOnly) {
    mxtest::TempDir td;
    std::string a = td.write("a.txt", "data");
    std::string b = td.file("b.txt");
    // TRUE as the last argument makes the copy fail when the target exists, so the same call
    // succeeds once and then fails.
    EXPECT_TRUE(CopyFileA(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ(mxtest::TempDir::read(b), "data");
    EXPECT_FALSE(CopyFileA(a.c_str(), b.c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_FALSE(CopyFileA(a.c_str(), a.c_str(), FALSE));  // never truncates its own source
    EXPECT_EQ(mxtest::TempDir::read(a), "data");

    EXPECT_FALSE(MoveFileA(a.c_str(), b.c_str()));  // target exists
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Replacing must be asked for by flag. The refused move above left a.txt in place, so this one
    // still has a source.
    EXPECT_TRUE(MoveFileExA(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetFileAttributesA(a.c_str()), INVALID_FILE_ATTRIBUTES);

    EXPECT_TRUE(SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_NE(GetFileAttributesA(b.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    // POSIX lets a file be unlinked whatever its own mode, so this refusal has to come from
    // DeleteFileA itself.
    EXPECT_FALSE(DeleteFileA(b.c_str()));  // read-only files are not deleted
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFileA(b.c_str()));
    EXPECT_FALSE(DeleteFileA(b.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    std::string d = td.file("d1");
    EXPECT_TRUE(CreateDirectoryA(d.c_str(), nullptr));
    EXPECT_FALSE(CreateDirectoryA(d.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The parent "x" is missing, and only the last part of a path is created, hence the path error
    // and not the file error.
    EXPECT_FALSE(CreateDirectoryA(td.file("x/y").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // DeleteFileA does not remove folders, so d1 is still there for RemoveDirectoryA.
    EXPECT_FALSE(DeleteFileA(d.c_str()));
    EXPECT_TRUE(RemoveDirectoryA(d.c_str()));

    // win32::rename refuses an existing target, as on Windows.
    std::string x = td.write("x", "1"), y = td.write("y", "2");
    EXPECT_NE(win32::rename(x.c_str(), y.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(y), "2");
}

TEST(Files, ClearReadOnlyWalksWithoutFollowingLinks) {
    mxtest::TempDir td, outside;
    std::string ext = outside.write("keep.txt", "x");
    chmod(ext.c_str(), 0444);
    mkdir(td.file("sub").c_str(), 0755);
    std::string f1 = td.write("top.txt", "x"), f2 = td.write("sub/in.txt", "x");
    chmod(f1.c_str(), 0444);
    chmod(f2.c_str(), 0400);
    symlink(ext.c_str(), td.file("link").c_str());
    symlink(outside.path().c_str(), td.file("dirlink").c_str());
    // Only the owner's write bit is added, at every depth: 0444 becomes 0644 and 0400 becomes
    // 0600, so a private file does not become readable to others.
    EXPECT_EQ(win32::clearreadonly(td.path().c_str()), 0);
    struct stat st;
    stat(f1.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    stat(f2.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    stat(ext.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);  // behind a link: untouched
    EXPECT_EQ(win32::clearreadonly(td.file("missing").c_str()), 2);
    // Links met during the walk are skipped without an error, but a link given as the starting
    // folder is refused with a nonzero result.
    EXPECT_EQ(win32::clearreadonly(td.file("dirlink").c_str()), 5);
    chmod(ext.c_str(), 0644);
}

}  // namespace
