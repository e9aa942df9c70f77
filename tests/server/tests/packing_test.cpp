// The stand-in's whole-file reads and its zips of stored members, the zips
// read back by libzip (which checks every member's CRC as it reads).
#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <utility>
#include <vector>

#include "server/packing.h"
#include "tempdir.h"

namespace {

// Repeatable bytes without a short visible cycle, so shifted or lost blocks show up in a
// comparison. With seed 1, byte 0 is 1 >> 13 = 0 and byte 1 is the low byte of 2654435762 >> 13 =
// 324027, which is 0xBB.
std::string pattern(std::size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 2654435761u + seed) >> 13);
    return s;
}

TEST(Packing, ReadFileGivesTheWholeFile) {
    mxtest::TempDir dir;
    // Nothing, one byte, 4096 bytes and 3 MiB (3145728 bytes).
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{3} << 20}) {
        const std::string path = dir.file("f" + std::to_string(n));
        const std::string bytes = pattern(n, static_cast<unsigned>(n));
        ASSERT_TRUE(standin::write_file(path, bytes));
        // Filled beforehand to prove that the read replaces the string rather than appending, also
        // for the empty file.
        std::string got = "left over";
        ASSERT_TRUE(standin::read_file(path, got)) << n;
        EXPECT_EQ(got, bytes) << n;
    }
    // A failed read must leave the caller's string as it was.
    std::string got = "kept";
    EXPECT_FALSE(standin::read_file(dir.file("missing"), got));
    EXPECT_EQ(got, "kept");
}

TEST(Packing, ZipOfStoredMembersReadsBackInLibzip) {
    mxtest::TempDir dir;
    const std::vector<standin::ZipMember> members = {
        {"big.f", pattern(5u << 20, 1)}, {"big.v", pattern(12345, 2)}, {"empty.txt", ""}, {"a.txt", "a\n"}};
    const std::string path = dir.file("out.zip");
    ASSERT_TRUE(standin::write_file(path, standin::zip_pack(members)));
    int err = 0;
    // ZIP_CHECKCONS has libzip run extra consistency checks on the archive's headers, so a sloppy
    // directory fails here, not just bad data.
    zip_t* z = zip_open(path.c_str(), ZIP_CHECKCONS | ZIP_RDONLY, &err);
    ASSERT_NE(z, nullptr) << "libzip error " << err;
    // Fatal on a mismatch, since the loop uses one index for both the archive and members.
    ASSERT_EQ(zip_get_num_entries(z, 0), static_cast<zip_int64_t>(members.size()));
    for (zip_uint64_t i = 0; i < members.size(); ++i) {
        EXPECT_STREQ(zip_get_name(z, i, 0), members[i].first.c_str());
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
        ASSERT_EQ(st.size, members[i].second.size()) << members[i].first;
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, i, 0);
        ASSERT_NE(f, nullptr) << members[i].first;
        EXPECT_EQ(zip_fread(f, data.data(), st.size), static_cast<zip_int64_t>(st.size)) << members[i].first;
        // The end of a member is where libzip checks its CRC.
        char more;
        EXPECT_EQ(zip_fread(f, &more, 1), 0) << members[i].first;
        zip_fclose(f);
        EXPECT_EQ(data, members[i].second) << members[i].first;
    }
    // Closes the archive without trying to write anything back.
    zip_discard(z);
}

}  // namespace
