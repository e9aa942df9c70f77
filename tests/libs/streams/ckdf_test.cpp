/*
 * Checks a container file in which entries follow one another, each made of a key size, a data
 * size, the key and the data. The helpers build those bytes by hand, so tests can compare what the
 * container class writes with an expected image, or write an image themselves and read it through
 * the class. The fixture gives each test its own directory, path and table object. Appending,
 * checksums, lookups, damaged files, the byte key, command lines and the table dump are covered in
 * turn.
 */
#include "streams/ckdf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "streams/md5.h"
#include "tempdir.h"
#include "textutil/strwarn.h"

namespace {

// Builds container bytes the way the format lays them out (independent of
// the class under test).
std::string le32(std::int32_t v) {
    std::string s(4, '\0');
    // Low byte first on any host. The unsigned cast lets negative sizes through as well: -1
    // becomes four FF bytes, which the damaged-header cases rely on.
    for (int i = 0; i < 4; ++i)
        s[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
// The key size counts the terminator, but the data size is just what is passed in. An entry of "a"
// with text("x") takes 4 + 4 + 2 + 2 = 12 bytes.
std::string entry(const std::string& key, const std::string& data) {
    return le32(static_cast<std::int32_t>(key.size() + 1)) + le32(static_cast<std::int32_t>(data.size())) +
           key + std::string(1, '\0') + data;
}
// Values added as text are stored with their terminator, while file contents are stored without
// one.
std::string text(const std::string& t) { return t + std::string(1, '\0'); }
std::string md5of(const std::string& s) {
    // Room for 32 hex digits and the terminator.
    char out[33];
    return md5data(out, s.data(), static_cast<int>(s.size()));
}

class Kdf : public ::testing::Test {
protected:
    mxtest::TempDir dir;
    // Uses dir in its initializer, so it must stay declared after it.
    std::string path = dir.file("c.kdf");
    tkdf<200> k;
    void SetUp() override { ASSERT_EQ(k.setpath(path.c_str()), 0); }
};

TEST_F(Kdf, LayoutOfMembersAndChecksum) {
    // The zero byte in the middle shows that file data is copied by length and not as a string.
    std::string src = dir.write("src.bin", std::string("A\0B", 3));
    ASSERT_EQ(k.create(), 0);
    EXPECT_EQ(k.addv("a", "x"), 0);
    EXPECT_EQ(k.addf("file", src.c_str()), 0);
    EXPECT_EQ(k.umd5(), 0);
    std::string body = entry("a", text("x")) + entry("file", std::string("A\0B", 3));
    // Checksum over key bytes + data bytes of every non-checksum entry.
    std::string sumin = text("a") + text("x") + text("file") + std::string("A\0B", 3);
    // The checksum is an ordinary entry at the end, holding 32 hex digits and a terminator. The
    // size fields are not summed: the input here is 2 + 2 + 5 + 3 = 12 bytes.
    std::string want = body + entry("md5-csum", text(md5of(sumin)));
    EXPECT_EQ(mxtest::TempDir::read(path), want);
    EXPECT_EQ(k.vmd5(), 0);
    char sum[33];
    EXPECT_EQ(k.getmd5(sum), 0);
    EXPECT_EQ(std::string(sum), md5of(sumin));
    // Run twice: one checksum member, rewritten in place.
    EXPECT_EQ(k.addv("b", "y"), 0);
    // The append made the stored sum stale, and it stays so until umd5 runs again.
    EXPECT_EQ(k.vmd5(), -1);
    EXPECT_EQ(k.umd5(), 0);
    EXPECT_EQ(k.vmd5(), 0);
    // Only the 12 bytes of the new entry are added; a second checksum member would show up as
    // extra size.
    EXPECT_EQ(mxtest::TempDir::read(path).size(), want.size() + entry("b", text("y")).size());
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Kdf, LookupsFirstLastAndDefaults) {
    dir.write("c.kdf", entry("k", text("one")) + entry("k", text("two")) + entry("bin", "RAW"));
    // Neither an index nor the not-found value, so a find that leaves it unset is noticed.
    int i = -2;
    // The last argument selects the first match with 0 and the last match with 1.
    EXPECT_EQ(k.find(&i, "k", 0), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(k.find(&i, "k", 1), 0);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(k.find(&i, "none", 0), -1);
    EXPECT_EQ(i, -1);
    char v[16];
    // extv takes the last match, so a later entry with the same key overrides an earlier one
    // without rewriting the file.
    EXPECT_STREQ(k.extv(v, sizeof v, "k", "-"), "two");
    EXPECT_STREQ(k.extv(v, sizeof v, "none", "-"), "-");
    EXPECT_STREQ(k.extv(v, sizeof v, "bin", "-"), "RAW");  // file member gets a terminator
    EXPECT_STREQ(k.extv(v, 3, "k", "-"), "tw");            // bounded
    // The default is cut to the buffer in the same way as a stored value.
    EXPECT_STREQ(k.extv(v, 2, "none", "long default"), "l");
    std::string out = dir.file("out");
    EXPECT_EQ(k.extfpath(out.c_str(), "k", "d"), 0);
    EXPECT_EQ(mxtest::TempDir::read(out), text("two"));
    EXPECT_EQ(k.extfpath(out.c_str(), "missing", "dflt"), 0);
    EXPECT_EQ(mxtest::TempDir::read(out), "dflt");  // created, without terminator
    EXPECT_EQ(k.extf(out.c_str(), "bin", "d"), 0);
    EXPECT_EQ(mxtest::TempDir::read(out), "RAW");
    EXPECT_EQ(k.vmd5(), -1);  // no checksum member
    char buf[64];
    EXPECT_STREQ(k.print(buf), "{ list @:3/200 }");
    // The two entries before it take 8 + 2 + 4 = 14 bytes each, so this one starts at 28. Its key
    // follows the 8 size bytes at 36, and its data follows the 4 key bytes at 40.
    EXPECT_STREQ(ckdf::printentry(buf, k.row(2)), "{ kdpos 28, k 36.4, d 40.3, key bin }");
    EXPECT_STREQ(ckdf::printentry(buf, nullptr), "null");
}

TEST_F(Kdf, LongKeysMatchByFirst199) {
    std::string key(250, 'q');
    dir.write("c.kdf", entry(key, text("v")));
    int i;
    EXPECT_EQ(k.find(&i, key.c_str(), 0), 0);
    // Differs from the stored key only from the 200th character on, which is not compared.
    std::string longer(199, 'q');
    longer += 'Z';
    EXPECT_EQ(k.find(&i, longer.c_str(), 0), 0);
    // One character short of the compared length: a shorter key does not match as a prefix.
    EXPECT_EQ(k.find(&i, std::string(198, 'q').c_str(), 0), -1);
    // The size stays the one in the file, 250 and a terminator, although the key text in the row
    // is cut to 199.
    EXPECT_EQ(k.row(0)->ksize, 251);
    EXPECT_EQ(std::strlen(k.row(0)->key), 199u);
}

TEST_F(Kdf, DamagedHeadersEndTheTable) {
    std::string good = entry("a", text("1"));
    // Each tail follows one good entry. The oversized key comes with all its 20001 bytes, so only
    // the size limit can reject it and not the end of the file.
    struct {
        const char* name;
        std::string tail;
    } cases[] = {
        {"truncated header", std::string("\x02\x00", 2)},
        {"key size 0", le32(0) + le32(0)},
        {"negative key size", le32(-5) + le32(0) + "xxxxxxxx"},
        {"key size above 20000", le32(20001) + le32(0) + std::string(20001, 'k')},
        {"negative data size", le32(2) + le32(-1) + text("b")},
        {"data past the end", le32(2) + le32(100) + text("b") + "short"},
        {"key past the end", le32(50) + le32(0) + "b"},
    };
    for (auto& c : cases) {
        dir.write("c.kdf", good + c.tail);
        tkdf<200> t;
        t.setpath(path.c_str());
        // Damage is no error for makelist: it returns 0 and keeps the entries before the bad
        // header.
        EXPECT_EQ(t.makelist(), 0);
        EXPECT_EQ(t.count(), 1) << c.name;
        char v[8];
        EXPECT_STREQ(t.extv(v, sizeof v, "a", "-"), "1") << c.name;
    }
}

TEST_F(Kdf, CapacityLimitsTheTable) {
    std::string bytes;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (int n = 0; n < 5; ++n) bytes += entry("k" + std::to_string(n), text("v"));
    MX_STRING_WARNINGS_ON
    dir.write("c.kdf", bytes);
    tkdf<3> small;
    small.setpath(path.c_str());
    int i;
    // Five entries lie in the file but the table holds the first three, k0 to k2, so k3 is not
    // found.
    EXPECT_EQ(small.find(&i, "k2", 0), 0);
    EXPECT_EQ(small.find(&i, "k3", 0), -1);
}

TEST_F(Kdf, FailuresAreReported) {
    // No file: appends fail and write nothing.
    EXPECT_EQ(k.addv("a", "b"), -1);
    EXPECT_EQ(k.addf("a", path.c_str()), -1);
    EXPECT_EQ(k.umd5(), -1);
    EXPECT_EQ(k.vmd5(), -1);
    char sum[33];
    EXPECT_EQ(k.calcmd5(sum), -1);
    ASSERT_EQ(k.create(), 0);
    // An existing empty container is a valid input, unlike the missing file above; the expected
    // text is the MD5 of no bytes.
    EXPECT_EQ(k.calcmd5(sum), 0);
    EXPECT_STREQ(sum, "d41d8cd98f00b204e9800998ecf8427e");
    // An unreadable source leaves the container as it was.
    EXPECT_EQ(k.addv("a", "b"), 0);
    std::string before = mxtest::TempDir::read(path);
    EXPECT_EQ(k.addf("f", dir.file("missing").c_str()), -1);
    EXPECT_EQ(mxtest::TempDir::read(path), before);
    // A checksum member of the wrong size is not a checksum.
    dir.write("c.kdf", before + entry("md5-csum", text("short")));
    EXPECT_EQ(k.vmd5(), -1);
    // umd5 refuses too, instead of adding a second checksum member, and the file stays byte for
    // byte the same.
    EXPECT_EQ(k.umd5(), -1);
    EXPECT_EQ(mxtest::TempDir::read(path), before + entry("md5-csum", text("short")));
    // Paths longer than 1023 are refused, never cut.
    EXPECT_EQ(k.setpath(std::string(1024, 'p').c_str()), -1);
    EXPECT_STREQ(k.path(), path.c_str());
}

TEST_F(Kdf, XkeyTransformsEveryByte) {
    // Only the low eight bits of the hex number are kept, so 1A5 gives A5.
    ASSERT_EQ(k.command(nullptr, 0, ("kdpath {" + path + "} kdxkey 1A5 create").c_str(), nullptr), 0);
    EXPECT_EQ(k.stream().xkey(), 0xA5);
    EXPECT_EQ(k.addv("a", "x"), 0);
    EXPECT_EQ(k.umd5(), 0);
    std::string raw = mxtest::TempDir::read(path);
    std::string plain = entry("a", text("x"));
    for (std::size_t n = 0; n < plain.size(); ++n)
        EXPECT_EQ(static_cast<unsigned char>(raw[n]), static_cast<unsigned char>(plain[n]) ^ 0xA5) << n;
    EXPECT_EQ(k.vmd5(), 0);
    char v[8];
    EXPECT_STREQ(k.extv(v, sizeof v, "a", "-"), "x");
    // The checksum is over the bytes as they lie on disk.
    char sum[33];
    k.getmd5(sum);
    // Skips the 8 size bytes and takes the 2 key and 2 data bytes, still transformed.
    EXPECT_EQ(std::string(sum), md5of(raw.substr(8, 4)));
    k.stream().setrkey("x1F r3 zq");
    char p[1300];
    k.stream().print(p, "");
    EXPECT_NE(std::string(p).find("x-key A5, r-key x1Fr3zq }"), std::string::npos) << p;
    EXPECT_EQ(k.stream().transform(k.stream().transform(0x42, 100), 101), 0x42);
}

TEST_F(Kdf, CommandLines) {
    std::string src = dir.write("s.txt", "payload");
    // Braces hold an argument together when it contains blanks. The words run from left to right,
    // so create has to come before the appends and umd5 after them.
    std::string line = "kdpath {" + path + "} unlink create addv key1 1 addf {the file} {" + src + "} umd5";
    const char* rest = nullptr;
    char reply[200];
    EXPECT_EQ(k.command(reply, line.c_str(), &rest), 0);
    EXPECT_EQ(*rest, 0);
    EXPECT_EQ(k.vmd5(), 0);
    EXPECT_EQ(k.command(reply, "extv key1 - extv nokey - vmd5", &rest), 0);
    // Each extv adds a bar and its value or default; a successful vmd5 adds nothing.
    EXPECT_STREQ(reply, "|1|-");
    EXPECT_EQ(k.command(reply, "extv {the file} -"), 0);
    EXPECT_STREQ(reply, "|payload");
    // The reply is cut to its size.
    char small[6];
    EXPECT_EQ(k.command(small, "extv {the file} - extv key1 -"), 0);
    EXPECT_STREQ(small, "|payl");
    // An unknown word stops; nothing after it runs.
    std::string stop = "kdpath {" + path + "} bogus addv z z";
    // The result is still 0, so a caller has to look at rest to notice an unknown word.
    EXPECT_EQ(k.command(reply, stop.c_str(), &rest), 0);
    EXPECT_STREQ(rest, "bogus addv z z");
    int i;
    EXPECT_EQ(k.find(&i, "z", 0), -1);
    // Blank text: nothing; rest at the end.
    EXPECT_EQ(k.command(reply, "  \t ", &rest), 0);
    EXPECT_EQ(*rest, 0);
    EXPECT_EQ(k.command(reply, nullptr, &rest), 0);
    // vmd5 failure is the result; the reply stays empty.
    EXPECT_EQ(k.command(reply, "addv late 1 vmd5"), -1);
    EXPECT_STREQ(reply, "");
    // Appends to a missing file fail the line.
    std::string missing = "kdpath {" + dir.file("none") + "} addv a b";
    EXPECT_EQ(k.command(reply, missing.c_str()), -1);
    // A prefix is enough: "addvx" reads as addv with "x" opening its key.
    std::string pre = "kdpath {" + path + "} addvx 1";
    EXPECT_EQ(k.command(reply, pre.c_str()), 0);
    EXPECT_EQ(k.find(&i, "x", 0), 0);
    // Overlong arguments and paths are refused at their word.
    std::string longarg = "addv k " + std::string(2000, 'v') + " vmd5";
    // rest points at the refused word itself, so the vmd5 after it has not run.
    EXPECT_EQ(k.command(reply, longarg.c_str(), &rest), -1);
    EXPECT_EQ(std::strncmp(rest, "addv k", 6), 0);
    std::string longpath = "kdpath {" + std::string(1024, 'p') + "}";
    EXPECT_EQ(k.command(reply, longpath.c_str(), &rest), -1);
    EXPECT_STREQ(k.path(), path.c_str());
    // extf through a redirection text writes the member.
    std::string out = dir.file("o.txt");
    std::string ex = "extf {>" + out + "} key1 -";
    EXPECT_EQ(k.command(reply, ex.c_str()), 0);
    EXPECT_EQ(mxtest::TempDir::read(out), text("1"));
}

TEST_F(Kdf, DumpTable) {
    dir.write("c.kdf", entry("alpha", text("1")));
    std::string lines;
    // Without captures the lambda converts to a plain function pointer, so the target string
    // travels through the data argument.
    auto cb = [](void* d, const char* t) {
        *static_cast<std::string*>(d) += std::string(t) + "\n";
        return 0;
    };
    k.dump(cb, &lines);
    // The key follows the 8 size bytes, and its 6 bytes, terminator included, put the data at 14.
    EXPECT_EQ(lines,
              ".-----.----------.----------.----------.----------.----------.----------------------.\n"
              "| seq | kd-pos   | k-pos    | k-size   | d-pos    | d-size   | key                  |\n"
              "+-----+----------+----------+----------+----------+----------+----------------------+\n"
              "|   0 |        0 |        8 |        6 |       14 |        2 | alpha                |\n"
              ".-----.----------.----------.----------.----------.----------.----------------------.\n");
    char p[1300];
    k.stream().print(p, "");
    std::string expect = "{ path " + path + ", open-level 0, r-pos 0, DIRTY, x-key 00, r-key  }";
    EXPECT_STREQ(p, expect.c_str());
}

}  // namespace
