#pragma once
// What the office suites share: private XDG folders per test, LibreOffice
// as the independent reader (a fresh profile per conversion, so parallel
// tests do not collide), and a package member read straight with libzip.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <zip.h>

#include <string>
#include <vector>

#include "tempdir.h"
#include "xdg_env.h"
#include "envvar.h"
#include "win32/ui.h"

extern char** environ;

namespace officetest {

// Runs soffice --convert-to; answers the converted file's path, or "".
inline std::string convert(const std::string& file, const std::string& filter, const std::string& ext,
                           const mxtest::TempDir& dir) {
    static int serial = 0;
    const std::string profile = "file://" + dir.path() + "/lo-profile-" + std::to_string(++serial);
    const std::string out = dir.path() + "/converted-" + std::to_string(serial);
    std::vector<std::string> args = {
        "soffice",  "--headless", "--norestore", "-env:UserInstallation=" + profile, "--convert-to", filter,
        "--outdir", out,          file};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, "soffice", nullptr, nullptr, argv.data(), environ) != 0) return "";
    int status = 0;
    waitpid(pid, &status, 0);
    const std::size_t slash = file.rfind('/');
    std::string base = file.substr(slash + 1);
    base = base.substr(0, base.rfind('.')) + "." + ext;
    const std::string result = out + "/" + base;
    return mxtest::TempDir::read(result).empty() ? "" : result;
}

// Runs a program with arguments and answers its standard output.
inline std::string run_output(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t n;
    while (rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    return out;
}

// A member of a zip package, or "" when missing.
inline std::string member(const std::string& zipfile, const char* name) {
    int err = 0;
    zip_t* z = zip_open(zipfile.c_str(), ZIP_RDONLY, &err);
    if (!z) return "";
    std::string out;
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            out.resize(st.size);
            zip_fread(f, out.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return out;
}

// The names of a package's members.
inline std::vector<std::string> members(const std::string& zipfile) {
    int err = 0;
    std::vector<std::string> out;
    zip_t* z = zip_open(zipfile.c_str(), ZIP_RDONLY, &err);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out.push_back(zip_get_name(z, i, 0));
    zip_discard(z);
    return out;
}

// Private XDG folders (Documents too) and a clean null UI backend.
class OfficeTest : public ::testing::Test {
protected:
    void SetUp() override { win32::reset_null_backend(); }
    mxtest::XdgEnv xdg_;
    mxtest::EnvVar docs_{"XDG_DOCUMENTS_DIR", (xdg_.dir().path() + "/Documents").c_str()};
    const mxtest::TempDir& dir() const { return xdg_.dir(); }
};

}  // namespace officetest

#include <dirent.h>
#include <algorithm>

namespace officetest {

// The sorted names in a folder (no "." and "..").
inline std::vector<std::string> dir_names(const std::string& path) {
    std::vector<std::string> out;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace officetest
