// Batch texts, the description codec, the user's listing and the run command.
#include "planner/io/plbatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/net/plainname.h"
#include "streams/ckdf.h"
#include "tempdir.h"
#include "win32/files.h"

namespace {

using plio::eol;
using plio::runresult;

std::vector<std::string> lines(std::string_view text) {
    std::vector<std::string> out;
    plio::batchlines(text, [&](std::string_view l) { out.emplace_back(l); });
    return out;
}

// The planner writes CR LF, the description page LF alone; both read back
// into the same rows and description.
TEST(PlBatch, WriteReadRoundTrip) {
    const std::vector<std::string> rows = {"r2", "r4"};
    EXPECT_EQ(plio::batchtext(rows, nullptr, eol::crlf), "r2\r\nr4\r\n");
    EXPECT_EQ(plio::batchtext(rows, "a\nb", eol::lf),
              "batchdescription= a\x80"
              "b\nr2\nr4\n");
    const std::string desc = "Stahl \xC3\xA0 \xC3\x80\nzweite\r\nend\xE2\x82\xAC";
    for (eol e : {eol::crlf, eol::lf}) {
        const std::string text = plio::batchtext(rows, desc.c_str(), e);
        const std::vector<std::string> got = lines(text);
        ASSERT_EQ(got.size(), 3u);
        std::string back;
        ASSERT_EQ(plio::readdesc(got[0], back), 1);
        EXPECT_EQ(back, desc);
        EXPECT_EQ(plio::cmdrows(text), rows);
    }
}

// Every byte is data: 0xFF does not end the text; a CR only goes before a
// line feed; a last line without line feed counts when not empty.
TEST(PlBatch, LinesTable) {
    struct Case {
        std::string text;
        std::vector<std::string> want;
    } cases[] = {
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\xFF"
         "b\nc\xFF\n",
         {"a\xFF"
          "b",
          "c\xFF"}},
        {"a\rb\r\r\n", {"a\rb\r"}},
        {"\n", {""}},
        {"", {}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines(c.text), c.want) << c.text;
}

// A 0x80 that continues a valid UTF-8 sequence stays; any other is a break.
TEST(PlBatch, DescCodecTable) {
    struct Case {
        std::string stored, shown;
    } cases[] = {
        {"a\x80"
         "b",
         "a\nb"},
        {"\xC3\x80", "\xC3\x80"},                  // "À"
        {"\xC3\x80\x80", "\xC3\x80\n"},            // "À" then a break
        {"\xE2\x82\xAC\x80", "\xE2\x82\xAC\n"},    // "€" then a break
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four bytes ending in 0x80
        {"\xE0\x80\x80", "\xE0\n\n"},              // overlong: no sequence
        {"\xC3\x80\x80\x80\xC3\x80", "\xC3\x80\n\n\xC3\x80"},
        {"\x80\x80", "\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(plio::descdecode(c.stored), c.shown) << c.stored;
    EXPECT_EQ(plio::descencode("a\r\nb\n"),
              "a\r\x80"
              "b\x80");
}

TEST(PlBatch, DescLine) {
    std::string d = "kept";
    EXPECT_EQ(plio::readdesc("BATCHDESCRIPTION= x", d), 0);
    EXPECT_EQ(plio::readdesc("batchdescription = x", d), 0);
    EXPECT_EQ(plio::readdesc("QueryOnX -a{b=c}", d), 0);
    EXPECT_EQ(d, "kept");
    EXPECT_EQ(plio::readdesc("batchdescription=\t a\x80"
                             "b \r\n",
                             d),
              1);
    EXPECT_EQ(d, "a\nb");
    // The commands page skips description lines in any case, trims and drops empty lines.
    EXPECT_EQ(plio::cmdrows("BATCHDESCRIPTION= x\n\t c1 \r\n \t\nc2"),
              (std::vector<std::string>{"c1", "c2"}));
}

TEST(PlBatch, WriteText) {
    mxtest::TempDir dir;
    const std::string p = dir.file("b.txt");
    ASSERT_EQ(plio::writetext(p.c_str(), std::string("a\xFF\0b", 4)), 0);
    EXPECT_EQ(mxtest::TempDir::read(p), std::string("a\xFF\0b", 4));
    EXPECT_EQ(plio::writetext("", "x"), -1);
    EXPECT_EQ(plio::writetext(dir.file("no/such").c_str(), "x"), -1);
}

TEST(PlBatch, ListingTable) {
    const std::string text =
        "status=OK\r\n"
        "  reports/weekly.bt~1234~x \r\n"
        "projects\n"
        "daily.bt\n"
        "../x.bt~1\n"
        "a//b.bt\n"
        "\t\n"
        "dir\\evil.bt\n"
        "notes~v1.2\n"
        "sub/./x.bt\n" +
        std::string("ok.bt\0..\\evil.bt\n", 17);  // a zero byte hides the rest from a C-string check
    std::vector<plio::lsentry> got;
    plio::readlisting(text, got, mx::link::plainname);
    std::vector<plio::lsentry> all;
    plio::readlisting(text, all, nullptr);
    EXPECT_EQ(all.size(), 9u);
    std::vector<std::pair<std::string, int>> flat;
    for (const auto& e : got) flat.emplace_back(e.path, e.file);
    const std::vector<std::pair<std::string, int>> want = {
        {"reports/weekly.bt", 1}, {"projects", 0}, {"daily.bt", 1}, {"notes", 1}};
    EXPECT_EQ(flat, want);

    mxtest::TempDir dir;
    EXPECT_EQ(plio::readlistingfile(dir.file("none.lst").c_str(), got, mx::link::plainname), -1);
    EXPECT_EQ(got.size(), 4u);
    EXPECT_EQ(plio::readlistingfile(dir.write("u.lst", "a.bt\n").c_str(), got, mx::link::plainname), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "a.bt");
}

TEST(PlBatch, Codes) {
    EXPECT_EQ(plio::paddedcode("0105"), "0105" + std::string(16, '0'));
    EXPECT_EQ(plio::sentcode("0105" + std::string(16, '0')), "0105");
    EXPECT_EQ(plio::sentcode("0100" + std::string(16, '0')), "01");
    EXPECT_EQ(plio::sentcode("1000"), "10");
    EXPECT_EQ(plio::sentcode("0102"), "0102");
}

TEST(PlBatch, RunCommandTable) {
    struct Case {
        std::vector<std::string> user, codes;
        runresult r;
        std::string cmd;
    } cases[] = {
        {{"projects/steel.bt", "daily.bt"},
         {"0102", "03"},
         runresult::ok,
         "RunBatch -userbatch{projects/steel.bt|daily.bt} -zantbatch{0102|03}"},
        {{"a.bt"}, {}, runresult::ok, "RunBatch -userbatch{a.bt} -zantbatch{}"},
        {{}, {"01"}, runresult::ok, "RunBatch -zantbatch{01}"},
        {{"a}b.bt"}, {}, runresult::badpath, ""},
        {{"a.bt", "x|y"}, {}, runresult::badpath, ""},
        {{"a\nb.bt"}, {}, runresult::badpath, ""},
        {{std::string(19800, 'u')}, {}, runresult::toolong, ""},
        {{}, {std::string(19800, '1')}, runresult::none, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(plio::runbatchcmd(c.user, c.codes, out), c.r) << c.cmd;
        EXPECT_EQ(out, c.cmd);
    }
}

// At most 2000 maker batches are sent: the 2001st ticked one is left out.
TEST(PlBatch, MakerCap) {
    std::vector<std::string> codes;
    for (int i = 0; i < 2001; ++i) codes.push_back(std::to_string(i % 10));
    std::string out;
    ASSERT_EQ(plio::runbatchcmd({}, codes, out), runresult::ok);
    EXPECT_EQ(std::count(out.begin(), out.end(), '|'), 1999);
}

}  // namespace

namespace {

// The local file: a keyed file whose "ubatch" member is exactly the planner's
// text and whose checksum holds, with no working file left behind.
TEST(PlBatchFile, SaveBuildsContainer) {
    mxtest::TempDir dir;
    const std::string plain = dir.file("w1"), kdf = dir.file("w2"), target = dir.file("mine.bt");
    dir.write("mine.bt", "old");
    const std::string text = plio::batchtext({"r2", "r4"}, nullptr, eol::crlf);
    ASSERT_EQ(plio::savebtfile(text, plain.c_str(), kdf.c_str(), target.c_str()), 0);
    tkdf<8> k;
    ASSERT_EQ(k.setpath(target.c_str()), 0);
    EXPECT_EQ(k.vmd5(), 0);
    ASSERT_EQ(k.extfpath(dir.file("out").c_str(), "ubatch", nullptr), 0);
    EXPECT_EQ(mxtest::TempDir::read(dir.file("out")), "r2\r\nr4\r\n");
    int at = -1;
    EXPECT_EQ(k.find(&at, "md5-csum", 0), 0);
    EXPECT_EQ(win32::access(plain.c_str(), 0), -1);
    EXPECT_EQ(win32::access(kdf.c_str(), 0), -1);
}

// A failing step keeps the user's earlier file as it was.
TEST(PlBatchFile, FailureKeepsTarget) {
    mxtest::TempDir dir;
    const std::string target = dir.write("mine.bt", "earlier");
    const std::string plain = dir.file("w1");
    EXPECT_EQ(plio::savebtfile("a\r\n", plain.c_str(), dir.file("no/w2").c_str(), target.c_str()), -2);
    EXPECT_EQ(mxtest::TempDir::read(target), "earlier");
    EXPECT_EQ(win32::access(plain.c_str(), 0), -1);
    EXPECT_EQ(plio::savebtfile("a\r\n", dir.file("no/w1").c_str(), dir.file("w2").c_str(), target.c_str()),
              -1);
    EXPECT_EQ(mxtest::TempDir::read(target), "earlier");
}

}  // namespace
