#include "secret/secret.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "envvar.h"
#include "platformlog.h"
#include "tempdir.h"
#include "win32/folders.h"

namespace {

// The file store in a fresh configuration folder; every log line kept.
class SecretFile : public ::testing::Test {
protected:
    void SetUp() override {
        win32::set_secret_backend(win32::secret_backend::file);
        mxtest::PlatformLog::start();
    }
    void TearDown() override {
        mxtest::PlatformLog::stop();
        win32::set_secret_backend(win32::secret_backend::automatic);
    }
    static mode_t mode_of(const std::string& p) {
        struct stat st;
        return lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
    }
    mxtest::TempDir dir_;
    mxtest::EnvVar config_{"XDG_CONFIG_HOME", (dir_.path() + "/config").c_str()};
};

TEST_F(SecretFile, PutGetEraseTable) {
    struct step {
        char op;  // p put, g get, e erase
        const char* key;
        std::string value;  // put: value; get: expected ("" with found false)
        bool ok;
    } steps[] = {
        {'g', "proxy1", "", false},
        {'p', "proxy1", "s3cr3t", true},
        {'g', "proxy1", "s3cr3t", true},
        {'p', "proxy1", "changed", true},  // replaces
        {'g', "proxy1", "changed", true},
        {'p', "proxy2", std::string("a\0b\n c=d", 8), true},  // any byte survives
        {'g', "proxy2", std::string("a\0b\n c=d", 8), true},
        {'p', "key with = and\nline", "v", true},
        {'g', "key with = and\nline", "v", true},
        {'p', "empty", "", true},
        {'g', "empty", "", true},
        {'e', "proxy1", "", true},
        {'g', "proxy1", "", false},
        {'g', "proxy2", std::string("a\0b\n c=d", 8), true},  // others stay
        {'e', "never-stored", "", true},
        {'p', "", "x", false},  // no empty key
        {'g', "", "", false},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(std::string(1, s.op) + " " + s.key);
        std::string got = "junk";
        switch (s.op) {
        case 'p': EXPECT_EQ(win32::secret_put(s.key, s.value), s.ok); break;
        case 'e': EXPECT_EQ(win32::secret_erase(s.key), s.ok); break;
        case 'g':
            EXPECT_EQ(win32::secret_get(s.key, &got), s.ok);
            EXPECT_EQ(got, s.value);
            break;
        }
    }
}

TEST_F(SecretFile, FileIs0600InA0700Folder) {
    umask(022);
    std::string cfg = win32::config_dir();
    ASSERT_EQ(mkdir((dir_.path() + "/config").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(cfg.c_str(), 0755), 0);  // a folder made too wide before
    ASSERT_TRUE(win32::secret_put("k", "value"));
    EXPECT_EQ(mode_of(cfg), 0700u);
    EXPECT_EQ(mode_of(win32::secret_file_path()), 0600u);
    // A file someone widened is narrowed again when it is read.
    ASSERT_EQ(chmod(win32::secret_file_path().c_str(), 0644), 0);
    std::string v;
    EXPECT_TRUE(win32::secret_get("k", &v));
    EXPECT_EQ(mode_of(win32::secret_file_path()), 0600u);
    // Erasing the last secret leaves no file behind.
    EXPECT_TRUE(win32::secret_erase("k"));
    EXPECT_EQ(access(win32::secret_file_path().c_str(), F_OK), -1);
}

TEST_F(SecretFile, ALinkInPlaceOfTheFileIsNotFollowed) {
    ASSERT_TRUE(win32::ensure_private_dir(win32::config_dir()));
    std::string victim = dir_.write("victim.txt", "untouched");
    ASSERT_EQ(symlink(victim.c_str(), win32::secret_file_path().c_str()), 0);
    EXPECT_FALSE(win32::secret_put("k", "value"));
    std::string v;
    EXPECT_FALSE(win32::secret_get("k", &v));
    EXPECT_EQ(mxtest::TempDir::read(victim), "untouched");
}

TEST_F(SecretFile, SecretNeverReachesTheLogNorLiesInPlainText) {
    const std::string secret = "Pa55w0rd-that-must-not-leak";
    ASSERT_TRUE(win32::secret_put("proxy", secret));
    std::string v;
    ASSERT_TRUE(win32::secret_get("proxy", &v));
    // Failures log: a folder in the way of the file's new copy.
    ASSERT_EQ(mkdir((win32::secret_file_path() + ".new").c_str(), 0700), 0);
    EXPECT_FALSE(win32::secret_put("proxy", secret + "2"));
    EXPECT_FALSE(mxtest::PlatformLog::lines().empty());  // the failure was logged...
    for (const std::string& line : mxtest::PlatformLog::lines())
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
    EXPECT_EQ(mxtest::TempDir::read(win32::secret_file_path()).find(secret), std::string::npos);
    ASSERT_TRUE(win32::secret_get("proxy", &v));  // ...and the old value stands
    EXPECT_EQ(v, secret);
}

TEST_F(SecretFile, EnvironmentForcesTheFile) {
    // A bus address that leads nowhere would make the service fail; the
    // switch must keep the store away from it.
    mxtest::EnvVar bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    mxtest::EnvVar store("MEROVANIX_SECRET_STORE", "file");
    win32::set_secret_backend(win32::secret_backend::automatic);
    EXPECT_TRUE(win32::secret_put("k", "v"));
    EXPECT_EQ(access(win32::secret_file_path().c_str(), F_OK), 0);
    EXPECT_TRUE(win32::secret_erase("k"));
}

}  // namespace
