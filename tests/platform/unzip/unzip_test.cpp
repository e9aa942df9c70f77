/*
 * Runs the unzip entry point against archives built on the spot with libzip and checks the result
 * code, the names reported and the files left on disk. Each fixture test builds an archive in a
 * temporary root, calls the entry through one helper that fills the option and callback
 * structures, then compares a listing of the destination with the expected set. The callbacks
 * record into globals, and the size caps are global too, so the fixture resets both before a test
 * starts. A sibling folder outside the destination shows whether a write escaped.
 */
#include "unzip/unzip.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tempdir.h"
#include "win32/module.h"

namespace {

// One archive member as a test describes it. The defaults make a deflated regular file, so a plain
// row needs only a name and its data.
struct entry {
    std::string name;
    std::string data;
    mode_t type = S_IFREG;  // S_IFDIR, S_IFLNK (data = target), S_IFCHR
    zip_int32_t method = ZIP_CM_DEFLATE;
};

// Writes an archive of the entries, in order, and answers its path.
std::string make_zip(const mxtest::TempDir& dir, const std::string& file, const std::vector<entry>& entries) {
    std::string path = dir.file(file);
    int err = 0;
    // Truncating lets the same file name be reused, as the table of hostile archives does on each
    // round.
    zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    for (const entry& e : entries) {
        zip_int64_t i;
        if (e.type == S_IFDIR) {
            i = zip_dir_add(za, e.name.c_str(), ZIP_FL_ENC_RAW);
        } else {
            // The final 0 leaves the buffer with the caller: libzip reads it only in zip_close, so
            // the entries must outlive that call.
            zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
            i = zip_file_add(za, e.name.c_str(), src, ZIP_FL_ENC_RAW);
            if (i >= 0) zip_set_file_compression(za, static_cast<zip_uint64_t>(i), e.method, 0);
        }
        EXPECT_GE(i, 0) << e.name;
        // The Unix mode sits in the upper 16 bits of the external attributes. A link gives 0120777
        // octal, or 0xA1FF, stored as 0xA1FF0000. Without it the member would look like an
        // ordinary file holding the target's path.
        if (e.type != S_IFREG && e.type != S_IFDIR)
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(e.type | 0777) << 16);
    }
    EXPECT_EQ(zip_close(za), 0);
    return path;
}

// Every path under root, links not followed ("x/" for folders, "x@" for links).
std::set<std::string> tree(const std::string& root, const std::string& rel = "") {
    std::set<std::string> out;
    DIR* d = opendir((root + "/" + rel).c_str());
    // A folder that cannot be opened gives the same empty set as an empty folder.
    if (!d) return out;
    while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        std::string p = rel.empty() ? n : rel + "/" + n;
        struct stat st;
        // lstat describes a link itself, so a link to a folder is listed as "x@" and never
        // entered.
        lstat((root + "/" + p).c_str(), &st);
        if (S_ISDIR(st.st_mode)) {
            out.insert(p + "/");
            // The recursive call already answers paths relative to root, such as
            // "sub/deeper/c.txt", so they go in unchanged.
            for (const std::string& s : tree(root, p)) out.insert(s);
        } else {
            out.insert(S_ISLNK(st.st_mode) ? p + "@" : p);
        }
    }
    closedir(d);
    return out;
}

// The callbacks are plain functions without a context argument, so what they see, and the answer
// they give, must live in globals.
std::vector<std::string> g_listed;
std::vector<std::string> g_asked;
int g_answer = UZ_REPLACE_NO;
void on_message(LPCSTR name, std::uint64_t, std::uint64_t, std::int64_t) { g_listed.push_back(name); }
int on_replace(LPSTR path) {
    g_asked.push_back(path);
    return g_answer;
}
int on_print(LPSTR, unsigned long size) { return static_cast<int>(size); }

// Gives each test an empty "dest" and an "outside" folder whose single file reads "keep". The caps
// are reset at both ends, so a test that lowers them cannot affect the next.
class Unzip : public ::testing::Test {
protected:
    void SetUp() override {
        win32::unzip_reset_caps();
        g_listed.clear();
        g_asked.clear();
        g_answer = UZ_REPLACE_NO;
        dest_ = root_.file("dest");
        outside_ = root_.file("outside");
        mkdir(dest_.c_str(), 0700);
        mkdir(outside_.c_str(), 0700);
        root_.write("outside/target.txt", "keep");
    }
    void TearDown() override { win32::unzip_reset_caps(); }

    // The client's call: folders restored, overwrite, one pattern.
    int unzip(const std::string& zip, const char* pattern = nullptr, int list = 0, int test = 0,
              int overwrite = 1) {
        DCL dcl{};
        dcl.ntflag = test;
        dcl.nvflag = list;
        dcl.ndflag = 1;
        dcl.noflag = overwrite;
        // The structure takes writable char pointers, so the strings are copied into locals that
        // last until the call returns.
        std::string z = zip, d = dest_;
        dcl.lpszZipFN = z.data();
        dcl.lpszExtractDir = d.data();
        USERFUNCTIONS uf{};
        uf.print = &on_print;
        uf.replace = &on_replace;
        uf.message = &on_message;
        std::string p = pattern ? pattern : "";
        char* pats[1] = {p.data()};
        // A null pattern passes a count of 0 and no array, which selects every member.
        return Wiz_SingleEntryUnzip(pattern ? 1 : 0, pattern ? pats : nullptr, 0, nullptr, &dcl, &uf);
    }

    mxtest::TempDir root_;
    std::string dest_, outside_;
};

TEST_F(Unzip, ExtractsATreeThroughTheModuleTable) {
    ASSERT_TRUE(win32::unzip_register());
    HMODULE m = LoadLibraryA("UNZIP32.DLL");
    ASSERT_NE(m, nullptr);
    // The cast goes through void (*)() because compilers warn about a direct cast between unlike
    // function types.
    auto fn = reinterpret_cast<int (*)(int, char**, int, char**, LPDCL, LPUSERFUNCTIONS)>(
        reinterpret_cast<void (*)()>(GetProcAddress(m, "Wiz_SingleEntryUnzip")));
    ASSERT_EQ(fn, &Wiz_SingleEntryUnzip);

    // Seven members give nine paths: "sub/deeper/" and "d/" have no member of their own and must
    // be created for the files in them. A backslash counts as a separator, and a leading "./" is
    // dropped.
    std::string zip = make_zip(root_, "t.zip",
                               {{"a.txt", "alpha"},
                                {"sub/", "", S_IFDIR},
                                {"sub/b.txt", std::string(100000, 'b')},
                                {"sub/deeper/c.txt", "gamma", S_IFREG, ZIP_CM_STORE},
                                {"d\\e.txt", "backslash"},
                                {"./f.txt", "dot"},
                                {"empty.txt", ""}});
    EXPECT_EQ(unzip(zip), UZ_OK);
    EXPECT_EQ(tree(dest_),
              (std::set<std::string>{"a.txt", "sub/", "sub/b.txt", "sub/deeper/", "sub/deeper/c.txt", "d/",
                                     "d/e.txt", "f.txt", "empty.txt"}));
    EXPECT_EQ(mxtest::TempDir::read(dest_ + "/sub/b.txt"), std::string(100000, 'b'));
    EXPECT_EQ(mxtest::TempDir::read(dest_ + "/d/e.txt"), "backslash");
    EXPECT_EQ(mxtest::TempDir::read(dest_ + "/sub/deeper/c.txt"), "gamma");
    EXPECT_TRUE(g_listed.empty());  // names are reported in list mode only
}

TEST_F(Unzip, ListAndTestModesWriteNothing) {
    std::string zip =
        make_zip(root_, "t.zip", {{"z.txt", "1"}, {"A/b.TXT", "2"}, {"a\\c.dat", "3"}, {"m.txt", "4"}});
    EXPECT_EQ(unzip(zip, nullptr, 1), UZ_OK);
    EXPECT_EQ(g_listed, (std::vector<std::string>{"z.txt", "A/b.TXT", "a\\c.dat",
                                                  "m.txt"}));  // archive order, as stored
    g_listed.clear();
    EXPECT_EQ(unzip(zip, "*.txt", 1), UZ_OK);  // case ignored, "*" spans folders
    EXPECT_EQ(g_listed, (std::vector<std::string>{"z.txt", "A/b.TXT", "m.txt"}));
    EXPECT_EQ(unzip(zip, nullptr, 0, 1), UZ_OK);
    EXPECT_TRUE(tree(dest_).empty());
    EXPECT_EQ(unzip(zip, "*.none"), UZ_NOMATCH);
    // The pattern matches both "A/b.TXT" and "a\c.dat", since case and the kind of slash are
    // ignored, yet each folder keeps its stored case on disk, giving "A/" and "a/".
    EXPECT_EQ(unzip(zip, "a/*"), UZ_OK);
    EXPECT_EQ(tree(dest_), (std::set<std::string>{"A/", "A/b.TXT", "a/", "a/c.dat"}));
}

TEST_F(Unzip, ReplaceCallbackDecidesWithoutOverwrite) {
    std::string zip = make_zip(root_, "t.zip", {{"old.txt", "new"}, {"fresh.txt", "fresh"}});
    root_.write("dest/old.txt", "old");
    EXPECT_EQ(unzip(zip, nullptr, 0, 0, 0), UZ_OK);
    // Only the existing file is asked about, by its full path; fresh.txt is written without a
    // question.
    EXPECT_EQ(g_asked, (std::vector<std::string>{dest_ + "/old.txt"}));
    EXPECT_EQ(mxtest::TempDir::read(dest_ + "/old.txt"), "old");  // declined
    EXPECT_EQ(mxtest::TempDir::read(dest_ + "/fresh.txt"), "fresh");
    EXPECT_EQ(tree(dest_), (std::set<std::string>{"old.txt", "fresh.txt"}));  // no leftovers
    g_answer = UZ_REPLACE_YES;
    EXPECT_EQ(unzip(zip, nullptr, 0, 0, 0), UZ_OK);
    EXPECT_EQ(mxtest::TempDir::read(dest_ + "/old.txt"), "new");
    // The list is not cleared between runs: one question from the first and two from the second
    // make 3.
    EXPECT_EQ(g_asked.size(), 3u);  // both files exist now
}

// Each archive has a harmless member first: a refusal must write nothing at
// all, and nothing may appear outside the destination.
TEST_F(Unzip, HostileArchivesAreRefusedWhole) {
    // The bomb row runs only where libzip can write bzip2. Its deflate alternative just keeps the
    // table valid, as the loop skips the row then.
    bool bzip2 = zip_compression_method_supported(ZIP_CM_BZIP2, 1) != 0;
    struct {
        const char* what;
        entry bad;
        const char* link_in_dest;  // a link made in the destination first
        int want;
    } cases[] = {
        {"absolute", {"/tmp/abs.txt", "x"}, nullptr, UZ_UNSAFE},
        {"parent", {"../x", "x"}, nullptr, UZ_UNSAFE},
        {"backslash parent", {"a\\..\\..\\x", "x"}, nullptr, UZ_UNSAFE},
        {"drive", {"C:\\x", "x"}, nullptr, UZ_UNSAFE},
        {"unc", {"\\\\host\\share\\x", "x"}, nullptr, UZ_UNSAFE},
        {"symlink member", {"link", "../outside/target.txt", S_IFLNK}, nullptr, UZ_UNSAFE},
        {"device member", {"dev", "", S_IFCHR}, nullptr, UZ_UNSAFE},
        {"link folder in destination", {"sub/x.txt", "x"}, "sub", UZ_UNSAFE},
        {"link file in destination", {"over.txt", "x"}, "over.txt", UZ_UNSAFE},
        {"zip bomb",
         {"bomb.bin", std::string(4u << 20, '\0'), S_IFREG, bzip2 ? ZIP_CM_BZIP2 : ZIP_CM_DEFLATE},
         nullptr,
         UZ_CAP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "zip bomb" && !bzip2) continue;
        std::string zip = make_zip(root_, "h.zip", {{"ok.txt", "fine"}, c.bad});
        std::set<std::string> before = tree(dest_);
        if (c.link_in_dest) {
            // The two links test different places: "sub" is a folder on the way, where a followed
            // link would add outside/x.txt, and "over.txt" is the file itself, where it would
            // change "keep". The checks on the outside folder cover both.
            std::string target = std::string(c.link_in_dest) == "sub" ? outside_ : outside_ + "/target.txt";
            ASSERT_EQ(symlink(target.c_str(), (dest_ + "/" + c.link_in_dest).c_str()), 0);
            // The snapshot is taken again because the planted link is itself an entry, such as
            // "sub@".
            before = tree(dest_);
        }
        EXPECT_EQ(unzip(zip), c.want);
        // A link in the destination matters only to extraction. "sub/x.txt" is a harmless name and
        // lists with UZ_OK, while "../x" is refused in both modes.
        EXPECT_EQ(unzip(zip, nullptr, 1), c.link_in_dest ? UZ_OK : c.want);  // listing refuses the same names
        EXPECT_EQ(tree(dest_), before);
        EXPECT_EQ(tree(outside_), (std::set<std::string>{"target.txt"}));
        EXPECT_EQ(mxtest::TempDir::read(outside_ + "/target.txt"), "keep");
        // The destination is shared by all rows, so the link must go before the next one.
        if (c.link_in_dest) unlink((dest_ + "/" + c.link_in_dest).c_str());
    }
}

TEST_F(Unzip, CapsOnCountAndSize) {
    // Three members of 1, 1 and 100 bytes, 102 in total. Each cap below is set one short: 2
    // members, 99 bytes for a member, 101 bytes in all.
    std::string zip = make_zip(root_, "c.zip", {{"a", "1"}, {"b", "2"}, {"c", std::string(100, 'c')}});
    win32::unzip_caps caps;
    caps.members = 2;
    win32::unzip_set_caps(caps);
    EXPECT_EQ(unzip(zip), UZ_CAP);
    // Starting again from default caps leaves just one limit tight, so each refusal has a single
    // cause.
    caps = win32::unzip_caps();
    caps.member_bytes = 99;
    win32::unzip_set_caps(caps);
    EXPECT_EQ(unzip(zip), UZ_CAP);
    caps = win32::unzip_caps();
    caps.total_bytes = 101;
    win32::unzip_set_caps(caps);
    EXPECT_EQ(unzip(zip), UZ_CAP);
    EXPECT_TRUE(tree(dest_).empty());
    win32::unzip_reset_caps();
    EXPECT_EQ(unzip(zip), UZ_OK);
}

// Patches the uncompressed size of the only member in both headers.
void declare_size(const std::string& path, std::uint32_t size) {
    std::string z = mxtest::TempDir::read(path);
    auto patch = [&](const char* sig, std::size_t off) {
        std::size_t at = z.find(std::string(sig, 4));
        ASSERT_NE(at, std::string::npos);
        // The size is stored low byte first: 1000 is 0x3E8, written as E8 03 00 00.
        for (int k = 0; k < 4; ++k)
            z[at + off + static_cast<std::size_t>(k)] = static_cast<char>((size >> (8 * k)) & 0xFF);
    };
    // In the ZIP format the uncompressed size is at byte 22 of the local header and byte 24 of the
    // central one. Both get the same number, so the headers agree and only the data contradicts
    // them.
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(z.data(), 1, z.size(), f);
    fclose(f);
}

TEST_F(Unzip, MemberLargerThanDeclaredLeavesNoFile) {
    std::string data;
    // Each number adds at least two characters, so the text exceeds 40000 bytes, far over the 1000
    // declared.
    for (int i = 0; i < 20000; ++i) data += std::to_string(i * 7919) + ",";
    std::string zip = make_zip(root_, "o.zip", {{"big.txt", data}});
    declare_size(zip, 1000);
    int r = unzip(zip);
    EXPECT_TRUE(r == UZ_OVERRUN || r == UZ_CRC) << r;
    EXPECT_TRUE(tree(dest_).empty());         // neither the member nor a partial copy
    EXPECT_EQ(unzip(zip, nullptr, 0, 1), r);  // test mode finds the same
}

TEST_F(Unzip, BadCalls) {
    DCL dcl{};
    // Missing options and missing callbacks are each refused as a bad parameter, before any
    // archive is named.
    EXPECT_EQ(Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, nullptr, nullptr), UZ_PARAM);
    EXPECT_EQ(Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &dcl, nullptr), UZ_PARAM);
    // A path with no file and a file that is no archive have separate codes.
    EXPECT_EQ(unzip(root_.file("missing.zip")), UZ_NOZIP);
    EXPECT_EQ(unzip(root_.write("junk.zip", "not a zip at all")), UZ_BADZIP);
}

}  // namespace
