/*
 * Makes one uniquely named folder in the constructor and keeps its path, from which file and write
 * build theirs; read takes a full path instead.
 */
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace mxtest {

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/mxtest.XXXXXX";
    // mkdtemp replaces the X's inside base's own buffer; on failure path_ stays empty and the
    // destructor removes nothing.
    if (char* made = mkdtemp(base.data())) path_ = made;
    EXPECT_FALSE(path_.empty()) << "cannot make a temporary folder";
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ec;
    // With ec a failed removal is reported there, not thrown out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    std::string full = file(name);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string TempDir::read(const std::string& fullpath) {
    std::ifstream in(fullpath, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace mxtest
