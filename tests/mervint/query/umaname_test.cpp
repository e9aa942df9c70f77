// The name lookup in user-defined expression files, through both
// scrambled streams.
#include <gtest/gtest.h>

#include <string>

#include "core/ceab.h"
#include "expr/cfenc.h"
#include "query/umaname.h"
#include "streams/cfd.h"
#include "tempdir.h"

namespace {

const char kLines[] =
    "-Name{Alpha} -Desc{first}\n"
    "\n"
    "  -Desc{d} -Value{x+1} -Name{Beta}\r\n"
    "x-Name{Gamma}\n"
    "-Name{Delta} -Name{Epsilon}\n"
    "-Name{"
    "Last}";  // no line feed at the end

std::string writeceab(const mxtest::TempDir& dir) {
    const std::string path = dir.file("mode0.uma");
    ceab f;
    EXPECT_EQ(f.fopen(path.c_str(), "wb"), 0);
    EXPECT_EQ(f.write(kLines, sizeof kLines - 1), static_cast<int>(sizeof kLines - 1));
    f.close();
    return path;
}

std::string writecfenc(const mxtest::TempDir& dir) {
    const std::string path = dir.file("mode1.uma");
    cab::cfd file;
    EXPECT_EQ(file.fopen(path.c_str(), "wb"), 0);
    cfenc enc(&file);
    enc.write(kLines, sizeof kLines - 1);
    file.close();
    return path;
}

TEST(UmaName, BothStreamsAndTheWalk) {
    mxtest::TempDir dir;
    const std::string files[] = {writeceab(dir), writecfenc(dir)};
    // The files are scrambled on the disk.
    EXPECT_EQ(mxtest::TempDir::read(files[0]).find("Alpha"), std::string::npos);
    EXPECT_EQ(mxtest::TempDir::read(files[1]).find("Alpha"), std::string::npos);
    const struct {
        const char* name;
        int found;
    } cases[] = {
        {"Alpha", 1}, {"Beta", 1},    {"Gamma", 1},
        {"Delta", 1}, {"Epsilon", 0},  // only the first "-Name" of a line is read
        {"alpha", 0},                  // case matters
        {"Last", 1},  {"Alp", 0},     {"first", 0},
    };
    for (int mode = 0; mode < 2; ++mode)
        for (const auto& c : cases)
            EXPECT_EQ(findumaname(c.name, files[mode].c_str(), mode), c.found) << c.name << " mode " << mode;
    // Each stream reads only its own form.
    EXPECT_EQ(findumaname("Alpha", files[0].c_str(), 1), 0);
    EXPECT_EQ(findumaname("Alpha", files[0].c_str(), 2), 0);
    EXPECT_EQ(findumaname("", files[0].c_str(), 0), 0);
    EXPECT_EQ(findumaname("Alpha", nullptr, 0), 0);
    EXPECT_EQ(findumaname("Alpha", dir.file("missing.uma").c_str(), 0), 0);
}

}  // namespace
