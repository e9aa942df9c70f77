#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "flockwait.h"
#include "secret/secret.h"
#include "win32/filelock.h"
#include "xdg_env.h"

namespace {

// A change of the file store waits while another holds "secrets.lock".
TEST(SecretLock, PutWaitsForTheStoreLock) {
    mxtest::XdgEnv xdg;
    win32::set_secret_backend(win32::secret_backend::file);
    ASSERT_TRUE(win32::secret_put("k", "1"));
    std::optional<win32::file_lock> lock(std::in_place, win32::secret_file_path() + ".lock");
    ASSERT_TRUE(lock->held());
    std::atomic<bool> written{false};
    std::thread writer([&] {
        win32::secret_put("k", "2");
        written = true;
    });
    // The writer waits on the lock, and has not written meanwhile.
    EXPECT_TRUE(mxtest::flock_waiter(win32::secret_file_path() + ".lock", [&] { return written.load(); }))
        << "the writer did not wait for the lock";
    std::string v;
    EXPECT_TRUE(win32::secret_get("k", &v));
    EXPECT_EQ(v, "1");
    lock.reset();
    writer.join();
    EXPECT_TRUE(win32::secret_get("k", &v));
    EXPECT_EQ(v, "2");
    win32::set_secret_backend(win32::secret_backend::automatic);
}

}  // namespace
