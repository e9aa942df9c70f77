// The user profile: fourteen values of the section "PARTIAL" of
// "profile.txt" in the working folder.
#include <gtest/gtest.h>

#include <string>

#include "core/cprofile.h"
#include "tempdir.h"

namespace {

TEST(Profile, NoFileGivesZeros) {
    mxtest::TempDir dir;
    cprofile p;
    // Values set beforehand must be gone after init, which clears before it loads. A missing file
    // is no error: init still returns 0.
    p.setrstime(5).setodonrequest(6);
    EXPECT_EQ(p.init(dir.path().c_str()), 0);
    EXPECT_EQ(std::string(p.path()), dir.path() + "/profile.txt");
    EXPECT_STREQ(p.section(), "PARTIAL");
#define MX_EXPECT_ZERO(name) EXPECT_EQ(p.get##name(), 0) << #name;
    MX_PROFILE_VALUES(MX_EXPECT_ZERO)
#undef MX_EXPECT_ZERO
}

TEST(Profile, ValuesAreReadByTheirKeys) {
    mxtest::TempDir dir;
    // Section and key names match in any case, and spaces around the equals sign are ignored. The
    // rstime of another section must not be picked up. As -1 stands for a missing key, it cannot
    // be stored as a value, while -5 can.
    dir.write("profile.txt",
              "[OTHER]\nrstime=99\n"
              "[partial]\nRSTIME=20\nqstime = 30\nrssize=-5\nrdtime=abc\nodsize=-1\nodonrequest=7\n");
    cprofile p;
    p.setodsize(3);
    ASSERT_EQ(p.init(dir.path().c_str()), 0);
    const struct {
        const char* key;
        std::int32_t got;
        std::int32_t want;
    } cases[] = {
        {"rstime", p.getrstime(), 20},
        {"qstime", p.getqstime(), 30},
        {"rssize", p.getrssize(), -5},
        {"rdtime (not a number)", p.getrdtime(), 0},
        {"odsize (-1 reads as missing)", p.getodsize(), 0},
        {"odonrequest", p.getodonrequest(), 7},
        {"qssize (missing)", p.getqssize(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.key;

    // load on its own leaves values the file lacks.
    p.setqssize(4).setodsize(8);
    EXPECT_EQ(p.load(), 0);
    EXPECT_EQ(p.getqssize(), 4);
    // The file has odsize=-1, which load treats like an absent key, so the 8 set before stays.
    EXPECT_EQ(p.getodsize(), 8);
    EXPECT_EQ(p.getrstime(), 20);
}

}  // namespace
