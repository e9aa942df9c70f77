// File checks: grouped checksum requests, checksum lines against md5sum,
// members of keyed data files.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "core/cglob.h"
#include "streams/ckdf.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace {

using mx::modal_kind;

// The reference digest of the md5sum tool.
std::string md5sum(const std::string& path) {
    // An empty result means that the tool could not be started or printed nothing on its standard
    // output, so a caller has to check for 32 characters before it compares.
    std::string out;
    // The path stands between single quotes for the shell, so folder names with blanks work but
    // the path itself must hold no single quote.
    if (FILE* p = popen(("md5sum '" + path + "'").c_str(), "r")) {
        char buf[200] = {};
        // The tool's line begins with the digest in 32 hex digits, followed by the file name; the
        // first 32 characters are all that is kept.
        if (fgets(buf, sizeof buf, p)) out.assign(buf, 32);
        pclose(p);
    }
    return out;
}

// Only a to f are changed, which is enough for a hex digest.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Entries are gathered under their word, and the words come out in a fixed order: CBATCH is first
// in the third list and last in its result. Words match without regard to case, and a word with no
// entry still leaves its blank, hence three blanks between dozivuv and zanttpt. An entry with two
// values (masters~a~b) or an unknown word adds nothing.
TEST(GroupMd5List, Table) {
    const struct {
        const char* list;
        const char* out;
    } cases[] = {
        {"dozivuv~a|zanttpt~b", "dozivuv \"a\"   zanttpt \"b\""},
        {"dozivuv~a|dozivuv~b|masters~c", "dozivuv \"a,b\" masters \"c\""},
        {"CBATCH~z|Revezov~y|zantreps~x", "zantreps \"x\"  revezov \"y\" cbatch \"z\""},
        {"masters~a~b|usermac~c|zantsets~d|masters~e", "masters \"e\""},
        {"", ""},
        {"|~|masters", ""},
    };
    for (const auto& c : cases) {
        // The old text shows that a list without usable entries writes an empty string instead of
        // leaving the buffer alone.
        char out[300] = "old";
        cglob::groupmd5list(out, sizeof out, c.list, "~", "|");
        EXPECT_STREQ(out, c.out) << c.list;
    }
    char out[20] = "kept";
    auto g = std::make_unique<cglob>();
    // A null list differs from an empty one: the buffer keeps its text and is still the return
    // value.
    EXPECT_EQ(g->groupmd5list(out, sizeof out, nullptr, "~", "|"), out);
    EXPECT_STREQ(out, "kept");
    // No separators are passed here, yet ~ splits the entry. The expected text has 7 letters, a
    // blank, a quote and 10 characters of the value: 19, plus the terminator, fill the 20 bytes,
    // so the closing quote is lost.
    g->mapmd5entry(out, sizeof out, "masters~abcdefghijklmnopqrstuvwxyz");
    EXPECT_STREQ(out, "masters \"abcdefghij") << "cut to the buffer";
    std::string many;
    // Entries 0 to 24 go in, and 0 to 19 come out; the rest are dropped although the buffer has
    // room.
    for (int i = 0; i < 25; ++i) many += "masters~" + std::to_string(i) + "|";
    char wide[300];
    g->mapmd5entry(wide, sizeof wide, many.c_str());
    EXPECT_STREQ(wide, "masters \"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19\"") << "20 items at most";
}

struct FileChecks : ::testing::Test {
    // Declared first because the initial value of masters below reads its path.
    mxtest::TempDir dir;
    std::unique_ptr<cglob> g = std::make_unique<cglob>();
    std::string masters = dir.path() + "/masters";
    std::string file;
    std::string sum;
    void SetUp() override {
        ASSERT_EQ(mkdir(masters.c_str(), 0700), 0);
        file = masters + "/unitmast.dt";
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(f);
        // Since 7 is odd, the low byte runs through all 256 values, zero included, so a reader
        // that stops at a zero byte or works in text mode would get another digest.
        for (int i = 0; i < 5000; ++i) std::fputc((i * 7) & 0xff, f);
        std::fclose(f);
        sum = md5sum(file);
        // Stops the test when the md5sum tool gave no digest; otherwise the cases would be built
        // around an empty checksum.
        ASSERT_EQ(sum.size(), 32u);
        // The key is the word as it stands in a checksum line, slash included. The second word is
        // known but has an empty folder, which the last case of the table uses.
        g->foldermap.putst("/masters", masters.c_str());
        g->foldermap.putst("/dozivuv", "");
    }
};

// Three results are told apart: 1 for a matching file, 0 when the line is complete but no match is
// found (wrong digest, missing file, unknown or empty folder), and -1 when an option is missing or
// the file name would lead out of its folder.
TEST_F(FileChecks, CheckFileAgainstMd5sum) {
    // The same digest in capitals gives 0, so the comparison is by exact case.
    const std::string up = upper(sum);
    const struct {
        std::string line;
        int rc;
    } cases[] = {
        {"-type {/masters} -file {unitmast.dt} -csum {" + sum + "} -size {5000}", 1},
        {"-type {/masters} -file {unitmast.dt} -csum {" + up + "}", 0},
        {"-type {/masters} -file {unitmast.dt} -csum {00000000000000000000000000000000}", 0},
        {"-type {/masters} -file {missing.dt} -csum {" + sum + "}", 0},
        {"-type {/masters} -file {unitmast.dt}", -1},
        {"-file {unitmast.dt} -csum {" + sum + "}", -1},
        {"", -1},
        {"-type {/masters} -file {../masters/unitmast.dt} -csum {" + sum + "}", -1},
        {"-type {/masters} -file {/etc/passwd} -csum {" + sum + "}", -1},
        {"-type {/unknown} -file {unitmast.dt} -csum {" + sum + "}", 0},
        {"-type {/dozivuv} -file {unitmast.dt} -csum {" + sum + "}", 0},
    };
    // The entry argument may be null when just the result is wanted.
    for (const auto& c : cases) EXPECT_EQ(g->checkfile(c.line.c_str(), nullptr), c.rc) << c.line;
    EXPECT_EQ(g->md5same("/masters", "unitmast.dt", sum.c_str()), 1);
    // An empty checksum counts as a missing one and gives -1, not the 0 of a mismatch.
    EXPECT_EQ(g->checkmd5("/masters", "unitmast.dt", ""), -1);
}

TEST_F(FileChecks, EntryIsFilled) {
    cglob::cmd5entry e;
    // The unknown option -other comes first to show that it is skipped and the options after it
    // are still read.
    const std::string line = "-other {x} -type {//masters} -file {unitmast.dt} -csum {" + sum +
                             "} -size {5000} -mtime {1700000000}";
    EXPECT_EQ(g->checkfile(line.c_str(), &e), 0) << "the word as written: //masters is unknown";
    // The entry holds the word without its leading slashes, while the folder lookup above used it
    // with them.
    EXPECT_STREQ(e.word, "masters");
    EXPECT_STREQ(e.file, "unitmast.dt");
    EXPECT_EQ(e.csum, sum);
    EXPECT_EQ(e.size, 5000);
    EXPECT_EQ(e.mtime, 1700000000);
    // The same entry is used again: the sizes and times missing from this line must go back to -1
    // and not keep 5000 and 1700000000 from the line before.
    EXPECT_EQ(g->checkfile("-type {/masters} -file {unitmast.dt} -csum {x}", &e), 0);
    EXPECT_EQ(e.size, -1);
    EXPECT_EQ(e.mtime, -1);
}

// A keyed data file with the given members and, when sealed, its checksum.
std::string makekdf(const mxtest::TempDir& dir, const char* name,
                    std::initializer_list<std::pair<const char*, const char*>> members, bool sealed) {
    const std::string path = dir.file(name);
    tkdf<50> k;
    EXPECT_EQ(k.setpath(path.c_str()), 0);
    EXPECT_EQ(k.create(), 0);
    for (const auto& m : members) EXPECT_EQ(k.addv(m.first, m.second), 0);
    if (sealed) {
        // Sealing comes after the last addv, because the checksum has to cover the members.
        EXPECT_EQ(k.umd5(), 0);
    }
    return path;
}

TEST_F(FileChecks, ExtractFromKdf) {
    // Both files hold the same member and differ only in the seal, so a different result can come
    // from the seal alone.
    const std::string good = makekdf(dir, "good.kdf", {{"report", "hello"}}, true);
    const std::string open = makekdf(dir, "open.kdf", {{"report", "hello"}}, false);
    const std::string out = dir.file("out.txt");
    EXPECT_EQ(g->extractfromkdf(out.c_str(), good.c_str(), "report"), 0);
    // The length 6 takes in the zero byte behind the five letters of the literal.
    EXPECT_EQ(mxtest::TempDir::read(out), std::string("hello", 6)) << "a text member keeps its terminator";
    EXPECT_EQ(g->extractfromkdf("", good.c_str(), "report"), -1);
    EXPECT_EQ(g->extractfromkdf(out.c_str(), "", "report"), -1);
    EXPECT_EQ(g->extractfromkdf(out.c_str(), good.c_str(), ""), -1);
    {
        // Each responder lives in its own block, so its expected message belongs to one call.
        mxtest::responder r(
            {{modal_kind::message_box, "", "Failed to extract file from KDF", mxtest::answer(IDOK)}});
        EXPECT_EQ(g->extractfromkdf(out.c_str(), good.c_str(), "other"), -1);
    }
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "File format is not valid!", mxtest::answer(IDOK)}});
        EXPECT_EQ(g->extractfromkdf(dir.file("x.txt").c_str(), open.c_str(), "report"), -1);
    }
    // A member changed after sealing fails the verification.
    FILE* f = std::fopen(good.c_str(), "r+b");
    ASSERT_TRUE(f);
    // One byte at offset 15 is overwritten in place, so the file keeps its length and all its
    // other bytes, the stored checksum among them.
    std::fseek(f, 8 + 7, SEEK_SET);
    std::fputc('J', f);
    // Closing writes the changed byte out before the extraction reads the file.
    std::fclose(f);
    {
        mxtest::responder r(
            {{modal_kind::message_box, "", "File format is not valid!", mxtest::answer(IDOK)}});
        EXPECT_EQ(g->extractfromkdf(dir.file("y.txt").c_str(), good.c_str(), "report"), -1);
    }
    // The refused member must not leave any of its bytes in the target.
    EXPECT_EQ(mxtest::TempDir::read(dir.file("y.txt")), "");
}

}  // namespace
